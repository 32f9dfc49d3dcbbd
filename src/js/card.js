// Model card in the side column, and two helpers the sheet and the notes share: the model's
// technology record and the texts that are fixed per language.

function techRecordOf(model) {
  return model && hasOwn(DATA.tecnologias, model.tec) ? DATA.tecnologias[model.tec] : null;
}

// A few texts are fixed per language instead of living in I18N; Spanish serves any other code.
function pickLang(es, en, pt) {
  if (CURRENT_LANG === 'en') return en;
  if (CURRENT_LANG === 'pt') return pt;
  return es;
}

const MODEL_PLACEHOLDER_ICON =
  '<svg viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="1.5">' +
  '<rect x="3" y="6" width="18" height="12" rx="1"/><circle cx="12" cy="12" r="2"/><path d="M7 9v6M17 9v6"/></svg>';

// Product photograph for the card: the rack photo for RACK-TORRE models when the family has one,
// else the unit photo, else none.
function modelCardPhoto(model, fam) {
  if (!fam) return '';
  if (model.formato === 'RACK-TORRE' && fam.sai_imagen_rack) return fam.sai_imagen_rack;
  return fam.sai_imagen || '';
}

function updateModelSidebar() {
  const box = document.getElementById('model-info');
  if (!box) return;
  const model = state.model;
  if (!model) {
    box.innerHTML =
      '<div class="model-placeholder">' + MODEL_PLACEHOLDER_ICON + '<p>' + t('sidebar.placeholder') + '</p></div>';
    return;
  }
  const fam = familyOf(model);
  const name = escapeHtml(tField(model, 'nombre'));
  const photo = modelCardPhoto(model, fam);
  const hasData = Boolean(model.familia_fallos);
  const row = (label, value, valClass, style) =>
    '<div class="spec-row"><span class="spec-label">' + label + '</span><span class="spec-val' +
    (valClass ? ' ' + valClass : '') + '"' + (style ? ' style="' + style + '"' : '') + '>' + value + '</span></div>';

  let html = '';
  if (photo) {
    html +=
      '<div class="model-card-image"><span class="model-card-image-caption">' + t('sidebar.image_default') +
      '</span>' + pictureTag(photo, name) + '</div>';
  }
  html +=
    '<div class="model-card-hero"><div class="model-ref">REF · ' + escapeHtml(model.ref) + '</div>' +
    '<h3 class="model-name">' + name + '</h3>' +
    '<span class="model-tech">' + escapeHtml(techName(model.tec)) + ' · ' + escapeHtml(model.formato) + '</span></div>';
  html +=
    '<div class="model-specs">' +
    row(t('sidebar.spec.va'), escapeHtml(formatNumber(model.va)) + ' VA', 'big') +
    row(t('sidebar.spec.w'), escapeHtml(formatNumber(model.w)) + ' W', 'big') +
    row(t('sidebar.spec.bat_n'), escapeHtml(model.bat_n)) +
    row(t('sidebar.spec.bat_each'), '12 V · ' + escapeHtml(model.bat_ah) + ' Ah') +
    row(t('sidebar.spec.bat_ref'), escapeHtml(model.bat_ref)) +
    row(
      pickLang('Datos de fallos', 'Fault data', 'Dados de avarias'),
      hasData
        ? pickLang('● Disponibles', '● Available', '● Disponíveis')
        : pickLang('○ Pendientes', '○ Pending', '○ Pendentes'),
      '',
      hasData ? 'color:var(--ok)' : 'color:var(--warn)'
    ) +
    '</div>';
  setMarkup(box, html);
}
