// Markup is built with the `html` tag, which escapes every value it is given unless that value is
// markup itself, and it reaches the document only through `setMarkup` (dom.js): a forgotten escape
// cannot happen. Nothing here touches the document, so it runs under Node as well.

const HTML_ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

// Text made safe for markup, in element content and in quoted attributes alike.
export function escapeHtml(value) {
  if (value === undefined || value === null) return '';
  return String(value).replace(/[&<>"']/g, (c) => HTML_ESCAPES[c]);
}

// Markup text, with the sources of the pictures it holds in the order their tags appear (see
// pictureTag).
export class Markup {
  constructor(text, pictures) {
    this.text = text;
    this.pictures = pictures && pictures.length ? pictures : null;
  }

  toString() {
    return this.text;
  }
}

// The page's own markup that is not built by `html`: UI strings that carry tags and fixed drawings.
export function trustedMarkup(text) {
  return new Markup(String(text));
}

function markupText(value, pictures) {
  if (value instanceof Markup) {
    if (value.pictures) pictures.push(...value.pictures);
    return value.text;
  }
  if (Array.isArray(value)) return value.map((v) => markupText(v, pictures)).join('');
  if (value === undefined || value === null || value === false) return '';
  return escapeHtml(value);
}

// Tagged template: html`<p>${text}</p>`. Arrays are joined; nothing, null and false give nothing.
export function html(strings, ...values) {
  const pictures = [];
  let text = strings[0];
  values.forEach((v, i) => {
    text += markupText(v, pictures) + strings[i + 1];
  });
  return new Markup(text, pictures);
}

// Pictures are data URIs of tens of kilobytes. Written into markup, each one goes through the
// HTML parser character by character, which made it the largest part of a redraw; set on the
// element it is taken as it is. The tag is marked, and setMarkup gives the marked tags their
// sources in document order, which is the order in which the markup was joined.
export function pictureTag(src, alt) {
  const tag = html`<img data-pic alt="${alt}" loading="lazy">`;
  return new Markup(tag.text, [String(src)]);
}
