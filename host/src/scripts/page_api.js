// Page API of the host, injected into the main window's top document before the page's own
// scripts. Calls travel as window messages to the bridge relay, which runs in a script world of
// its own and is the only script that can reach the host.
(function () {
  'use strict';
  if (window.saiHost) return;
  const REQUEST = 'sai-host:request';
  const REPLY = 'sai-host:reply';
  const pending = new Map();
  let nextId = 1;

  window.addEventListener('message', (event) => {
    const data = event.data;
    if (event.source !== window || !data || data.type !== REPLY || !pending.has(data.id)) return;
    const call = pending.get(data.id);
    pending.delete(data.id);
    if (data.ok) call.resolve(data.value);
    else call.reject(new Error(data.error));
  });

  function invoke(command, args) {
    return new Promise((resolve, reject) => {
      const id = nextId++;
      pending.set(id, { resolve, reject });
      try {
        window.postMessage({ type: REQUEST, id, cmd: String(command), args: args === undefined ? {} : args }, '*');
      } catch (error) {
        pending.delete(id);
        reject(new Error(`command "${command}": arguments cannot be sent (${error.message})`));
      }
    });
  }

  const host = {
    invoke,
    app: Object.freeze({
      getName: () => invoke('plugin:app|name'),
      getVersion: () => invoke('plugin:app|version'),
    }),
  };
  Object.defineProperty(window, 'saiHost', { value: host, enumerable: false, configurable: false, writable: false });
})();
