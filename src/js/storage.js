// What the page keeps across runs lives in the web view's local storage. Storage may be
// unavailable or full: a read then gives null and a write is lost, and the page carries on.

export function readStored(key) {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

// Stores the text, or forgets the key when the text is null.
export function writeStored(key, text) {
  try {
    if (text === null) window.localStorage.removeItem(key);
    else window.localStorage.setItem(key, text);
  } catch {
    // Unavailable or full: the value holds until the page closes.
  }
}
