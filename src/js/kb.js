// Knowledge base: parsed once from the data element and read-only afterwards.
const DATA = JSON.parse(document.getElementById('data').textContent);

function hasOwn(obj, key) {
  return obj !== null && typeof obj === 'object' && Object.prototype.hasOwnProperty.call(obj, key);
}

// Distinct technology ids of the models, in order of first appearance, with their model counts.
function techsOffered() {
  const counts = new Map();
  for (const m of DATA.modelos || []) counts.set(m.tec, (counts.get(m.tec) || 0) + 1);
  return Array.from(counts, ([id, count]) => ({ id, count }));
}

// Localised technology name; the bare id when the record or its name is missing.
function techName(id) {
  const rec = hasOwn(DATA.tecnologias, id) ? DATA.tecnologias[id] : null;
  return (rec && tField(rec, 'nombre')) || String(id);
}

function modelByRef(ref) {
  if (!ref) return null;
  return (DATA.modelos || []).find((m) => m.ref === ref) || null;
}

// Models of the technology filter (if any) whose reference, localised name, VA or W contains the text.
function modelsMatching(tech, text) {
  const needle = String(text || '')
    .trim()
    .toLowerCase();
  return (DATA.modelos || []).filter((m) => {
    if (tech && m.tec !== tech) return false;
    if (!needle) return true;
    return (
      String(m.ref).toLowerCase().includes(needle) ||
      tField(m, 'nombre').toLowerCase().includes(needle) ||
      String(m.va).includes(needle) ||
      String(m.w).includes(needle)
    );
  });
}

function techRecordOf(model) {
  return model && hasOwn(DATA.tecnologias, model.tec) ? DATA.tecnologias[model.tec] : null;
}

// A model's format (TORRE, RACK-TORRE, ...) in words of the current language; unknown ones as stored.
function formatName(format) {
  const key = 'format.' + format;
  return hasOwn(I18N, key) ? t(key) : String(format);
}

function familyOf(model) {
  const id = model && model.familia_fallos;
  return id && hasOwn(DATA.familias_fallos, id) ? DATA.familias_fallos[id] : null;
}

function modelsWithData() {
  return (DATA.modelos || []).filter((m) => m.familia_fallos).length;
}

// Shared picture and its localised caption, or null when the key names nothing.
function mediaByRef(key) {
  const media = DATA.media;
  if (!key || !hasOwn(media, key) || !media[key]) return null;
  return { src: String(media[key]), caption: tField(media, key + '_caption') };
}

// Key of a diagnosable row: its cod, else its id, else its position in the table.
function rowKey(row, index) {
  if (row && typeof row.cod === 'string' && row.cod !== '') return row.cod;
  if (row && typeof row.id === 'string' && row.id !== '') return row.id;
  return String(index);
}

function findRow(table, key) {
  if (!Array.isArray(table)) return null;
  const i = table.findIndex((row, idx) => rowKey(row, idx) === key);
  return i < 0 ? null : table[i];
}
