// Tells the host which language the page shows, so that the host's own texts (the bar offered
// when the page stops answering) speak it too. Runs in the host's isolated world of the top
// document of the private origin: it shares the page's DOM, not its scripts.
(function () {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.saiPageLanguage;
  if (!handler) return;
  let told = '';
  function tell() {
    const root = document.documentElement;
    const lang = root ? root.lang : '';
    if (!lang || lang === told) return;
    told = lang;
    handler.postMessage(lang).catch(() => {});
  }
  function watch() {
    if (!document.documentElement) return false;
    new MutationObserver(tell).observe(document.documentElement, { attributes: true, attributeFilter: ['lang'] });
    tell();
    return true;
  }
  if (!watch()) document.addEventListener('readystatechange', watch, { once: true });
  document.addEventListener('DOMContentLoaded', tell, { once: true });
})();
