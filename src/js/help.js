// Help section: five tabs of explanations, all texts from the help.* UI strings.

const HELP_TABS = ['intro', 'howto', 'cases', 'glossary', 'faq'];

// Shown tab; it survives every rebuild of the section.
let HELP_ACTIVE_TAB = 'intro';

function helpItem(qKey, answer) {
  return '<div class="help-faq-item"><div class="help-faq-q">' + t(qKey) + '</div><div class="help-faq-a">' + answer + '</div></div>';
}

function helpTip(hKey, pKey, style) {
  return '<div class="help-tip"' + (style ? ' style="' + style + '"' : '') + '><strong>' + t(hKey) + '</strong><p>' + t(pKey) + '</p></div>';
}

function helpList(keys, style) {
  return '<ul' + (style ? ' style="' + style + '"' : '') + '>' + keys.map((k) => '<li>' + t(k) + '</li>').join('') + '</ul>';
}

function numberedKeys(prefix, suffix, n) {
  return Array.from({ length: n }, (_, i) => prefix + (i + 1) + suffix);
}

function helpPaneIntro() {
  const cards = [
    ['🗂', 1],
    ['🛠', 2],
    ['🔍', 3],
    ['📋', 4],
    ['📖', 5],
  ]
    .map(
      ([icon, n]) =>
        '<div class="help-card"><div class="help-card-icon">' + icon + '</div><strong>' + t('help.intro.card' + n + '_h') +
        '</strong><p>' + t('help.intro.card' + n + '_p') + '</p></div>'
    )
    .join('');
  return (
    '<h3>' + t('help.intro.welcome') + '</h3><p>' + t('help.intro') + '</p>' +
    helpTip('help.intro.tip_h', 'help.intro.tip_p') +
    '<h4>' + t('help.intro.coverage_h') + '</h4><div class="help-grid">' + cards + '</div>' +
    '<h4>' + t('help.intro.target_h') + '</h4>' + helpList(numberedKeys('help.intro.target_li', '', 4))
  );
}

function helpPaneHowto() {
  const steps = [1, 2, 3, 4, 5]
    .map(
      (n) =>
        '<div class="help-step"><div class="help-step-num">' + n + '</div><div class="help-step-body"><strong>' +
        t('help.howto.s' + n + '_h') + '</strong><p>' + t('help.howto.s' + n + '_p') + '</p>' +
        (n === 2 ? helpList(numberedKeys('help.howto.s2_li', '', 5), 'margin-top:6px;font-size:13px;') : '') +
        '</div></div>'
    )
    .join('');
  return (
    '<h3>' + t('help.howto.h') + '</h3><p>' + t('help.howto.intro') + '</p>' + steps +
    helpTip('help.howto.tip_h', 'help.howto.tip_p') +
    '<h4>' + t('help.howto.ficha_h') + '</h4><p>' + t('help.howto.ficha_p') + '</p>' +
    helpList(numberedKeys('help.howto.ficha_li', '', 5))
  );
}

function helpPaneCases() {
  const items = [1, 2, 3, 4, 5, 6]
    .map((n) => {
      const k = 'help.cases.c' + n;
      return helpItem(
        k + '_q',
        t(k + '_a') + ' ' + t('help.cases.path') + ': <span class="help-tag brand">' + t(k + '_path') + '</span>'
      );
    })
    .join('');
  return '<h3>' + t('help.cases.h') + '</h3><p>' + t('help.cases.intro') + '</p>' + items;
}

function helpPaneGlossary() {
  const group = (keys) => keys.map((k) => helpItem(k + '_q', t(k + '_a'))).join('');
  return (
    '<h3>' + t('help.gloss.h') + '</h3><p>' + t('help.gloss.intro') + '</p>' +
    '<h4>' + t('help.gloss.sec_modes') + '</h4>' +
    group(['ac', 'bat', 'byp', 'eco', 'cvcf'].map((m) => 'help.gloss.mode_' + m)) +
    '<h4>' + t('help.gloss.sec_tech') + '</h4>' +
    group(['offline', 'li', 'dc', 'online', 'tri'].map((m) => 'help.tec.' + m)) +
    '<h4>' + t('help.gloss.sec_comp') + '</h4>' +
    group(['epo', 'pfc', 'igbt', 'bus'].map((m) => 'help.gloss.' + m))
  );
}

function helpPaneFaq() {
  const items = numberedKeys('help.faq.q', '', 8)
    .map((k) => helpItem(k + '_q', t(k + '_a')))
    .join('');
  return '<h3>' + t('help.faq.h') + '</h3>' + items + helpTip('help.faq.contact_h', 'help.faq.contact_p', 'margin-top:24px;');
}

const HELP_PANES = {
  intro: helpPaneIntro,
  howto: helpPaneHowto,
  cases: helpPaneCases,
  glossary: helpPaneGlossary,
  faq: helpPaneFaq,
};

function renderHelp() {
  const root = document.getElementById('help-root');
  if (!root) return;
  const tabs = HELP_TABS.map(
    (id) =>
      '<button type="button" class="help-tab' + (id === HELP_ACTIVE_TAB ? ' active' : '') + '" data-help-tab="' + id + '">' +
      t('help.tab.' + id) + '</button>'
  ).join('');
  const panes = HELP_TABS.map(
    (id) =>
      '<div class="help-content" id="help-content-' + id + '"' + (id === HELP_ACTIVE_TAB ? '' : ' hidden') + '>' +
      HELP_PANES[id]() + '</div>'
  ).join('');
  root.innerHTML =
    '<div class="help-section"><div class="help-section-intro"><h1>' + t('help.h1') + '</h1><p>' + t('help.intro') + '</p></div>' +
    '<div class="help-tabs" role="tablist">' + tabs + '</div>' + panes + '</div>';
  root.querySelectorAll('.help-tab').forEach((btn) =>
    btn.addEventListener('click', () => switchHelpTab(btn.getAttribute('data-help-tab')))
  );
}

function switchHelpTab(name) {
  HELP_ACTIVE_TAB = name;
  document.querySelectorAll('.help-tab').forEach((b) => b.classList.toggle('active', b.getAttribute('data-help-tab') === name));
  HELP_TABS.forEach((id) => {
    const pane = document.getElementById('help-content-' + id);
    if (pane) pane.hidden = id !== name;
  });
}
