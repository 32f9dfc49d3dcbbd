// Bridge relay, in the host's own script world of the top document of the private origin only:
// the message handler that reaches the host exists in this world alone, so pages elsewhere and
// frames of other origins cannot talk to the host.
(function () {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.saiHost;
  if (!handler) return;
  // The host's cap (kMaxBridgeMessageBytes). A UTF-16 unit is at least one byte of UTF-8, so a
  // longer text is over it: refused here, it never crosses to the host process at all.
  const MAX_MESSAGE_LENGTH = 1 << 20;

  function reply(id, ok, payload) {
    const message = ok
      ? { type: 'sai-host:reply', id, ok: true, value: payload }
      : { type: 'sai-host:reply', id, ok: false, error: payload };
    window.postMessage(message, '*');
  }

  window.addEventListener('message', (event) => {
    const data = event.data;
    if (event.source !== window || !data || data.type !== 'sai-host:request') return;
    let text;
    try {
      text = JSON.stringify({ cmd: data.cmd, args: data.args });
    } catch (error) {
      reply(data.id, false, `command "${data.cmd}": arguments cannot be sent (${error.message})`);
      return;
    }
    if (text.length > MAX_MESSAGE_LENGTH) {
      reply(data.id, false, 'bridge message is too large');
      return;
    }
    handler.postMessage(text).then(
      (result) => reply(data.id, true, JSON.parse(result)),
      (error) => reply(data.id, false, error && error.message !== undefined ? error.message : String(error)),
    );
  });
})();
