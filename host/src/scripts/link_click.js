// Links that ask for a new window (target "_blank", or Ctrl or Shift held) go to the system's
// handler for their scheme instead of the web view.
(function () {
  'use strict';
  const SCHEMES = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = event.composedPath().find((node) => node.localName === 'a');
    if (!anchor || !anchor.hasAttribute('href')) return;
    if (anchor.getAttribute('target') !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(anchor.getAttribute('href'), document.baseURI);
    } catch (error) {
      return;
    }
    const opener = window.saiHost && window.saiHost.opener;
    if (!opener || !SCHEMES.includes(url.protocol)) return;
    event.preventDefault();
    opener.openUrl(url.href).catch(() => {});
  });
})();
