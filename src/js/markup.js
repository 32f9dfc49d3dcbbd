// Shared DOM and markup helpers, loaded before every other page script. Markup is built with the
// `html` tag, which escapes every value it is given unless that value is markup itself, and it
// reaches the document only through `setMarkup`: a forgotten escape cannot happen.

function $(selector) {
  return document.querySelector(selector);
}

function $$(selector) {
  return Array.from(document.querySelectorAll(selector));
}

const HTML_ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

// Text made safe for markup, in element content and in quoted attributes alike.
function escapeHtml(value) {
  if (value === undefined || value === null) return '';
  return String(value).replace(/[&<>"']/g, (c) => HTML_ESCAPES[c]);
}

// Markup text, with the pictures it refers to (see pictureTag).
class Markup {
  constructor(text, pictures) {
    this.text = text;
    this.pictures = pictures || null;
  }

  toString() {
    return this.text;
  }
}

// The page's own markup that is not built by `html`: UI strings that carry tags and fixed drawings.
function trustedMarkup(text) {
  return new Markup(String(text));
}

function markupText(value, pictures) {
  if (value instanceof Markup) {
    if (value.pictures) value.pictures.forEach((src, id) => pictures.set(id, src));
    return value.text;
  }
  if (Array.isArray(value)) return value.map((v) => markupText(v, pictures)).join('');
  if (value === undefined || value === null || value === false) return '';
  return escapeHtml(value);
}

// Tagged template: html`<p>${text}</p>`. Arrays are joined; nothing, null and false give nothing.
function html(strings, ...values) {
  const pictures = new Map();
  let text = strings[0];
  values.forEach((v, i) => {
    text += markupText(v, pictures) + strings[i + 1];
  });
  return new Markup(text, pictures.size ? pictures : null);
}

// Pictures are data URIs of tens of kilobytes. Written into markup, each one goes through the
// HTML parser character by character, which made it the largest part of a redraw; set on the
// element it is taken as it is. The tag carries a placeholder id, and setMarkup gives the source.
let pictureSeq = 0;

function pictureTag(src, alt) {
  pictureSeq += 1;
  const id = String(pictureSeq);
  const tag = html`<img data-pic="${id}" alt="${alt}" loading="lazy">`;
  tag.pictures = new Map([[id, String(src)]]);
  return tag;
}

// The one way markup enters the document. Anything that is not Markup is placed as text.
function setMarkup(box, markup) {
  const m = markup instanceof Markup ? markup : html`${markup}`;
  box.innerHTML = m.text;
  if (!m.pictures) return;
  box.querySelectorAll('img[data-pic]').forEach((img) => {
    const src = m.pictures.get(img.getAttribute('data-pic'));
    img.removeAttribute('data-pic');
    if (src !== undefined) img.src = src;
  });
}

// Selected state of a WAI-ARIA tab: only the selected tab of a row is in the tab order.
function markTab(button, on) {
  button.classList.toggle('active', on);
  button.setAttribute('aria-selected', on ? 'true' : 'false');
  button.setAttribute('tabindex', on ? '0' : '-1');
}

function isNonEmptyList(v) {
  return Array.isArray(v) && v.length > 0;
}

function reducedMotion() {
  return typeof window.matchMedia === 'function' && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
}

// How the page scrolls to what it shows: glides, unless the user asked for less motion.
function scrollMotion() {
  return reducedMotion() ? 'auto' : 'smooth';
}
