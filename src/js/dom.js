// Document helpers shared by every view: lookups, the one way markup enters the document, texts
// rewritten in place, the tab-selection state of WAI-ARIA tabs, the motion the user asked for and
// the live region.
import { Markup, html } from './markup.js';

export function $(selector) {
  return document.querySelector(selector);
}

export function $$(selector) {
  return Array.from(document.querySelectorAll(selector));
}

// The one way markup enters the document. Anything that is not Markup is placed as text.
export function setMarkup(box, markup) {
  const m = markup instanceof Markup ? markup : html`${markup}`;
  box.innerHTML = m.text;
  if (!m.pictures) return;
  // A template's content is looked at through the template itself.
  const root = box instanceof HTMLTemplateElement ? box.content : box;
  root.querySelectorAll('img[data-pic]').forEach((img, i) => {
    img.removeAttribute('data-pic');
    if (i < m.pictures.length) img.setAttribute('src', m.pictures[i]);
  });
}

// Whether two trees have the same elements with the same attributes, in the same places.
function sameElements(a, b) {
  if (a.childNodes.length !== b.childNodes.length) return false;
  for (let i = 0; i < a.childNodes.length; i++) {
    const x = a.childNodes[i];
    const y = b.childNodes[i];
    if (x.nodeType !== y.nodeType) return false;
    if (x.nodeType !== Node.ELEMENT_NODE) continue;
    if (x.tagName !== y.tagName || x.attributes.length !== y.attributes.length) return false;
    for (const { name, value } of y.attributes) if (x.getAttribute(name) !== value) return false;
    if (!sameElements(x, y)) return false;
  }
  return true;
}

// Writes the texts of `b` into `a`, whose elements are the same (sameElements): the elements, the
// focus and the layout around them stay, and only the texts that differ are touched.
function patchTexts(a, b) {
  for (let i = 0; i < a.childNodes.length; i++) {
    const x = a.childNodes[i];
    const y = b.childNodes[i];
    if (x.nodeType === Node.ELEMENT_NODE) patchTexts(x, y);
    else if (x.nodeValue !== y.nodeValue) x.nodeValue = y.nodeValue;
  }
}

// Writes `text` into `el`, and nothing when it is there already: a lone text node takes the new
// words in place, which spares the engine a node taken out and another put in.
export function writeText(el, text) {
  const only = el.firstChild;
  if (text !== '' && only && only === el.lastChild && only.nodeType === Node.TEXT_NODE) {
    if (only.nodeValue !== text) only.nodeValue = text;
  } else if (el.textContent !== text) {
    el.textContent = text;
  }
}

// Fills a list with options given as [value, text] pairs and selects the one of `value`, else the
// first. An option already in its place with its value stays, with only its words written (a
// language switch, a redraw from state, the skeleton's own first option); the others are made.
export function fillOptions(sel, entries, value) {
  const opts = sel.options;
  if (opts.length === entries.length && entries.every(([v], i) => opts[i].value === v)) {
    entries.forEach(([, text], i) => writeText(opts[i], text));
  } else {
    const kept = [...opts];
    sel.replaceChildren(
      ...entries.map(([v, text], i) => {
        const opt = kept[i] && kept[i].value === v ? kept[i] : document.createElement('option');
        opt.value = v;
        writeText(opt, text);
        return opt;
      }),
    );
  }
  const chosen = Math.max(0, value ? entries.findIndex(([v]) => v === value) : -1);
  if (sel.selectedIndex !== chosen) sel.selectedIndex = chosen;
}

// Redraws `box` with `markup`: when the new markup has the same elements as the drawn one (the
// pictures compared by their sources), only the texts that differ are written and the elements,
// their listeners and the focus stay. Says whether they stayed; if not, the box is drawn anew.
export function redrawTexts(box, markup) {
  const m = markup instanceof Markup ? markup : html`${markup}`;
  const fresh = document.createElement('template');
  setMarkup(fresh, m);
  if (sameElements(box, fresh.content)) {
    patchTexts(box, fresh.content);
    return true;
  }
  box.replaceChildren(fresh.content);
  return false;
}

// Selected state of a WAI-ARIA tab: only the selected tab of a row is in the tab order.
export function markTab(button, on) {
  button.classList.toggle('active', on);
  button.setAttribute('aria-selected', on ? 'true' : 'false');
  button.setAttribute('tabindex', on ? '0' : '-1');
}

export function reducedMotion() {
  return typeof window.matchMedia === 'function' && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
}

// How the page scrolls to what it shows: glides, unless the user asked for less motion.
export function scrollMotion() {
  return reducedMotion() ? 'auto' : 'smooth';
}

// Says something to screen readers without moving focus: a polite live region that is emptied
// first, so that the same words said twice are announced twice.
export function announce(text) {
  const box = $('#announcer');
  if (!box) return;
  box.textContent = '';
  window.setTimeout(() => {
    box.textContent = text;
  }, 50);
}

// The JSON a data element of the document carries (the knowledge base, the UI strings).
export function readDataElement(id) {
  return JSON.parse(document.getElementById(id).textContent);
}

// What carries a name or a role a screen reader says: controls, headings, tabs and their panels,
// labelled groups and regions.
const NAMED =
  'button, select, input, textarea, a[href], label, h1, h2, h3, h4, h5, h6, [role="tab"], [role="tablist"], [role="tabpanel"], [role="radiogroup"], [role="group"], [role="region"], [role="status"], [aria-label], [aria-labelledby]';

// Some engines (WebKitGTK) tell assistive technology nothing when the words of a name change, so a
// screen reader goes on saying the old ones from its cache. An object that leaves the tree and
// comes back is a new one to the reader, read afresh: each named element is taken out and put back
// at once (its listeners, value and state stay; the page is laid out once, after). Returns the element that had the focus if the focus was lost on the
// way, for the caller to give it back.
export function renewNames(root = document.body) {
  const focused = document.activeElement;
  // Only the outermost: a named element inside another goes out and back with it. In document
  // order an element's descendants follow it, so the last one kept is the only one to ask.
  const outermost = [];
  for (const el of root.querySelectorAll(NAMED)) {
    if (outermost.length === 0 || !outermost[outermost.length - 1].contains(el)) outermost.push(el);
  }
  for (const el of outermost) el.parentNode.insertBefore(el, el.nextSibling);
  return focused && focused !== document.body && document.activeElement !== focused ? focused : null;
}
