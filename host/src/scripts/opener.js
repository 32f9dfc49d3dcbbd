// Opener operations of the page API: open a URL with the system's default handler, reveal items
// in the file manager, open a file or folder (refused by the main window's permissions).
(function () {
  'use strict';
  const host = window.saiHost;
  if (!host || host.opener) return;
  host.opener = Object.freeze({
    openUrl: (url, withProgram) => host.invoke('plugin:opener|open_url', { url, with: withProgram === undefined ? null : withProgram }),
    revealItemInDir: (path) => host.invoke('plugin:opener|reveal_item_in_dir', Array.isArray(path) ? { paths: path } : { path }),
    openPath: (path, withProgram) => host.invoke('plugin:opener|open_path', { path, with: withProgram === undefined ? null : withProgram }),
  });
})();
