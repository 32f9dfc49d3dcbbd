// The whole knowledge base as a page holds it, read inside the page by the suites: the catalogue
// from the document's data element and each fault family from families.js beside it.
const PAGE_DATA = `(() => {
  const data = JSON.parse(document.getElementById('data').textContent);
  for (const [id, text] of globalThis.kbFamilies || []) data.familias_fallos[id] = JSON.parse(text);
  return data;
})()`;

module.exports = { PAGE_DATA };
