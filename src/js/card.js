// Model card in the side column.
import { redrawTexts, setMarkup } from './dom.js';
import { formatNumber, t, tField } from './i18n.js';
import { familyOf, formatName, techName } from './kb.js';
import { html, pictureTag, trustedMarkup } from './markup.js';
import { state } from './state.js';

const MODEL_PLACEHOLDER_ICON = trustedMarkup(
  '<svg viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="1.5">' +
    '<rect x="3" y="6" width="18" height="12" rx="1"/><circle cx="12" cy="12" r="2"/><path d="M7 9v6M17 9v6"/></svg>',
);

// Product photograph for the card: the rack photo for RACK-TORRE models when the family has one,
// else the unit photo, else none.
function modelCardPhoto(model, fam) {
  if (!fam) return '';
  if (model.formato === 'RACK-TORRE' && fam.sai_imagen_rack) return fam.sai_imagen_rack;
  return fam.sai_imagen || '';
}

function specRow(label, value, valClass, style) {
  return html`<div class="spec-row"><span class="spec-label">${label}</span><span class="spec-val${valClass ? ' ' + valClass : ''}"${style && html` style="${style}"`}>${value}</span></div>`;
}

// `inPlace`: the card keeps its elements, and its picture, when only its words change.
export function renderModelCard(inPlace = false) {
  const box = document.getElementById('model-info');
  if (!box) return;
  const draw = inPlace ? redrawTexts : setMarkup;
  const model = state.model;
  if (!model) {
    draw(box, html`<div class="model-placeholder">${MODEL_PLACEHOLDER_ICON}<p>${t('sidebar.placeholder')}</p></div>`);
    return;
  }
  const fam = familyOf(model);
  const name = tField(model, 'nombre');
  const photo = modelCardPhoto(model, fam);
  const hasData = Boolean(model.familia_fallos);
  draw(
    box,
    html`${photo && html`<div class="model-card-image"><span class="model-card-image-caption">${t('sidebar.image_default')}</span>${pictureTag(photo, name)}</div>`}<div class="model-card-hero"><div class="model-ref">REF · ${model.ref}</div><h3 class="model-name">${name}</h3><span class="model-tech">${techName(model.tec)} · ${formatName(model.formato)}</span></div><div class="model-specs">${[
      specRow(t('sidebar.spec.va'), formatNumber(model.va) + ' VA', 'big'),
      specRow(t('sidebar.spec.w'), formatNumber(model.w) + ' W', 'big'),
      specRow(t('sidebar.spec.bat_n'), model.bat_n),
      specRow(t('sidebar.spec.bat_each'), html`12 V · ${model.bat_ah} Ah`),
      specRow(t('sidebar.spec.bat_ref'), model.bat_ref),
      specRow(
        t('sidebar.spec.fault_data'),
        t(hasData ? 'sidebar.spec.fault_data_yes' : 'sidebar.spec.fault_data_no'),
        '',
        hasData ? 'color:var(--ok)' : 'color:var(--warn)',
      ),
    ]}</div>`,
  );
}
