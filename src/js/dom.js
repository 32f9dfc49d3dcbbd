// Document helpers shared by every view: lookups, the one way markup enters the document, the
// tab-selection state of WAI-ARIA tabs, the motion the user asked for and the live region.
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
  box.querySelectorAll('img[data-pic]').forEach((img, i) => {
    img.removeAttribute('data-pic');
    if (i < m.pictures.length) img.src = m.pictures[i];
  });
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
