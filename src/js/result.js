// Diagnosis result: severity presentation, result panel, no-match panel and figures.
function sevLevel(key, cls, colour, needsSvc) {
  return Object.freeze({
    get label() { return t('sev.label.' + key); },
    cls, hero: cls, colour, needsSvc,
  });
}

const SEV = Object.freeze({
  CRITICO: sevLevel('CRITICO', 'crit', '--critico', true),
  GRAVE: sevLevel('GRAVE', 'grave', '--grave', false),
  WARN: sevLevel('WARN', 'warn', '--warn', false),
  INFO: sevLevel('INFO', 'info', '--info', false),
  OK: sevLevel('OK', 'ok', '--ok', false),
});

// Severity record of a level; anything outside the vocabulary reads as INFO.
function sevOf(level) {
  return hasOwn(SEV, level) ? SEV[level] : SEV.INFO;
}

function needsService(row) {
  return row.servicio === true || sevOf(row.criticidad).needsSvc;
}

function renderMediaFromRef(key) {
  const img = mediaByRef(key);
  if (!img) return '';
  const cap = escapeHtml(img.caption);
  return '<figure class="nota-media">' + pictureTag(img.src, cap) +
    (cap ? '<figcaption>' + cap + '</figcaption>' : '') + '</figure>';
}

// The row's own figure; else, for code NC, the battery-connection steps when the chosen
// model's own installer notes say its batteries ship disconnected.
function resolveResultMedia(row) {
  if (isPresent(row.imagen_ref)) return renderMediaFromRef(row.imagen_ref);
  const notes = state.model && state.model.notas_instalador;
  if (row.cod === 'NC' && Array.isArray(notes) &&
      notes.some((n) => n && n.imagen_ref === 'battery_connect_steps' && n.icono === 'battery')) {
    return renderMediaFromRef('battery_connect_steps');
  }
  return '';
}

function resBlock(headKey, inner) {
  return '<div class="res-block"><div class="res-block-head">' + t(headKey) + '</div>' + inner + '</div>';
}

function listItems(list) {
  return list.map((x) => '<li>' + escapeHtml(x) + '</li>').join('');
}

function ledStrip(row) {
  const fam = familyOf(state.model);
  const dots = familyLedList(fam).map((c) =>
    '<span class="led-labeled"><span class="led-dot ' + escapeHtml(ledClass(ledEstadoDe(row, c), ledCssColour(c))) + '"></span>' +
    escapeHtml(ledLabel(c)) + '</span>').join('');
  const alarm = isPresent(row.alarma) ? '<span class="res-led-alarm">♪ ' + escapeHtml(tField(row, 'alarma')) + '</span>' : '';
  return '<div class="res-leds"><span class="res-leds-cap">' + t('res.front_panel') + '</span>' + dots + alarm + '</div>';
}

function resultHero(row, sev) {
  let ref = '';
  if (isPresent(row.cod)) {
    ref += '<span class="lcd blink amber" data-ghost="88">' + escapeHtml(row.cod) + '</span>' +
      '<span class="res-code-label">' + t('res.code_on_screen') + '</span>';
  }
  if (isPresent(row.significado)) ref += '<span class="res-meaning">' + escapeHtml(tField(row, 'significado')) + '</span>';
  let html = '<div class="result-hero ' + sev.hero + '">' +
    '<span class="sev-badge"><span class="dot"></span>' + escapeHtml(sev.label) + '</span>' +
    '<h2 class="result-title">' + escapeHtml(tField(row, 'titulo')) + '</h2>' +
    '<div class="result-ref">' + ref + '</div>';
  if (Array.isArray(row.iconos) && row.iconos.length) {
    html += '<div class="icon-chip-row">' +
      row.iconos.map((i) => '<span class="icon-chip blink"><span class="sym">' + escapeHtml(i) + '</span></span>').join('') + '</div>';
  }
  if (['led_verde', 'led_amarillo', 'led_rojo'].some((f) => hasOwn(row, f))) html += ledStrip(row);
  return html + '</div>';
}

function renderResult(row) {
  const sev = sevOf(row.criticidad);
  const svc = needsService(row);
  const ref = state.model ? state.model.ref : '';
  let body = '<div class="res-meta">' +
    '<div class="res-meta-item"><div class="k">' + t('res.modelo') + '</div><div class="v">' + escapeHtml(ref) + '</div></div>' +
    '<div class="res-meta-item"><div class="k">' + t('res.criticidad') + '</div><div class="v" style="color:var(' + sev.colour + ')">' + escapeHtml(sev.label) + '</div></div>' +
    '<div class="res-meta-item"><div class="k">' + t('res.svc_required') + '</div><div class="v">' + t(svc ? 'res.svc_yes' : 'res.svc_no') + '</div></div>' +
    '</div>';
  if (row.criticidad === 'CRITICO') {
    body += '<div class="alert-box crit"><div class="alert-box-icon">⛔</div><div><strong>' + t('res.crit_title') +
      '</strong><p>' + t('res.crit_text') + '</p></div></div>';
  }
  body += resBlock('res.description', '<p>' + escapeHtml(tField(row, 'desc')) + '</p>');
  if (isPresent(row.pitido)) body += resBlock('res.audible_alarm', '<p>' + escapeHtml(tField(row, 'pitido')) + '</p>');
  const causes = tFieldList(row, 'causas');
  if (causes.length) body += resBlock('res.causes_likely', '<ul>' + listItems(causes) + '</ul>');
  const steps = tFieldList(row, 'soluciones');
  if (steps.length) body += resBlock('res.solutions', '<ol>' + listItems(steps) + '</ol>');
  body += resolveResultMedia(row);
  if (isPresent(row.nota)) {
    body += '<div class="alert-box info"><div class="alert-box-icon">ℹ</div><div><strong>' + t('res.note') +
      '</strong><p>' + escapeHtml(tField(row, 'nota')) + '</p></div></div>';
  }
  if (svc) {
    // A function replacement, so that "$&" and the like in a reference are taken literally.
    const text = t('res.svc_text').replace('REF', () => escapeHtml(ref));
    body += '<div class="service-banner"><div class="icon">🛠</div><div><strong>' + t('res.svc_required_h') +
      '</strong><p>' + text + '</p></div></div>';
  }
  body += '<div class="actions-row"><button class="btn btn-ghost">' + t('res.btn_print') +
    '</button><button class="btn btn-primary" id="btn-new">' + t('res.btn_new') + '</button></div>';

  const section = $('#result-section');
  setMarkup(section, '<div class="panel result">' + resultHero(row, sev) + '<div class="result-body">' + body + '</div></div>');
  section.querySelector('.actions-row .btn-ghost').addEventListener('click', () => window.print());
  $('#btn-new').addEventListener('click', () => {
    resetDiagnosis();
    $('#step-select').scrollIntoView({ behavior: 'smooth', block: 'start' });
  });
  section.scrollIntoView({ behavior: 'smooth', block: 'start' });
}

function renderNoMatch() {
  const section = $('#result-section');
  section.innerHTML = '<div class="panel result"><div class="result-hero info">' +
    '<span class="sev-badge"><span class="dot"></span>' + t('res.no_match.badge') + '</span>' +
    '<h2 class="result-title">' + t('res.no_match.title') + '</h2></div>' +
    '<div class="result-body"><p class="res-no-match">' + t('res.no_match.body') + '</p>' +
    '<div class="service-banner"><div class="icon">☎</div><div><strong>' + t('res.no_match.svc_h') +
    '</strong><p>' + t('res.no_match.svc_p') + '</p></div></div></div></div>';
  section.scrollIntoView({ behavior: 'smooth', block: 'start' });
}
