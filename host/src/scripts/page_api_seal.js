// Runs after the plug-ins' scripts have added their operations: from here on no page script can
// replace, add or remove any part of the page API, invoke included.
(function () {
  'use strict';
  if (window.saiHost) Object.freeze(window.saiHost);
})();
