// Help section: five tabs of explanations. Every text is a help.* UI string, which may carry
// markup of the page's own (strong, code, lists), so each goes in through tHtml.
import { $$, markTab, setMarkup } from './dom.js';
import { t, tHtml, tLabel } from './i18n.js';
import { html, trustedMarkup } from './markup.js';
import { state } from './state.js';

const HELP_TABS = ['intro', 'howto', 'cases', 'glossary', 'faq'];

function helpItem(qKey, answer) {
  return html`<div class="help-faq-item"><div class="help-faq-q">${tHtml(qKey)}</div><div class="help-faq-a">${answer}</div></div>`;
}

function helpTip(hKey, pKey, style) {
  return html`<div class="help-tip"${style && html` style="${style}"`}><strong>${tHtml(hKey)}</strong><p>${tHtml(pKey)}</p></div>`;
}

function helpList(keys, style) {
  return html`<ul${style && html` style="${style}"`}>${keys.map((k) => html`<li>${tHtml(k)}</li>`)}</ul>`;
}

function numberedKeys(prefix, suffix, n) {
  return Array.from({ length: n }, (_, i) => prefix + (i + 1) + suffix);
}

function helpPaneIntro() {
  const cards = ['🗂', '🛠', '🔍', '📋', '📖'].map(
    (icon, i) =>
      html`<div class="help-card"><div class="help-card-icon">${icon}</div><strong>${tHtml('help.intro.card' + (i + 1) + '_h')}</strong><p>${tHtml('help.intro.card' + (i + 1) + '_p')}</p></div>`,
  );
  return html`<h2>${tHtml('help.intro.welcome')}</h2><p>${tHtml('help.intro')}</p>${helpTip('help.intro.tip_h', 'help.intro.tip_p')}<h3>${tHtml('help.intro.coverage_h')}</h3><div class="help-grid">${cards}</div><h3>${tHtml('help.intro.target_h')}</h3>${helpList(numberedKeys('help.intro.target_li', '', 4))}`;
}

function helpPaneHowto() {
  const steps = [1, 2, 3, 4, 5].map(
    (n) =>
      html`<div class="help-step"><div class="help-step-num">${n}</div><div class="help-step-body"><strong>${tHtml('help.howto.s' + n + '_h')}</strong><p>${tHtml('help.howto.s' + n + '_p')}</p>${
        n === 2 && helpList(numberedKeys('help.howto.s2_li', '', 5), 'margin-top:6px;font-size:13px;')
      }</div></div>`,
  );
  return html`<h2>${tHtml('help.howto.h')}</h2><p>${tHtml('help.howto.intro')}</p>${steps}${helpTip('help.howto.tip_h', 'help.howto.tip_p')}<h3>${tHtml('help.howto.ficha_h')}</h3><p>${tHtml('help.howto.ficha_p')}</p>${helpList(numberedKeys('help.howto.ficha_li', '', 5))}<h3>${tHtml('help.howto.aids_h')}</h3><p>${tHtml('help.howto.beep_p')}</p><p>${tHtml('help.howto.leds_p')}</p><h3>${t('search.help_h')}</h3><p>${t('search.help_p')}</p><h3 id="help-nut" tabindex="-1">${t('nut.help.h')}</h3><p>${tHtml('nut.help.p')}</p><ol>${numberedKeys('nut.help.li', '', 4).map((k) => html`<li>${tHtml(k)}</li>`)}</ol><p>${tHtml('nut.help.cli')}</p>`;
}

function helpPaneCases() {
  const items = [1, 2, 3, 4, 5, 6].map((n) => {
    const k = 'help.cases.c' + n;
    return helpItem(
      k + '_q',
      html`${tHtml(k + '_a')} ${tHtml('help.cases.path')}: <span class="help-tag brand">${tHtml(k + '_path')}</span>`,
    );
  });
  return html`<h2>${tHtml('help.cases.h')}</h2><p>${tHtml('help.cases.intro')}</p>${items}`;
}

function helpPaneGlossary() {
  const group = (keys) => keys.map((k) => helpItem(k + '_q', tHtml(k + '_a')));
  return html`<h2>${tHtml('help.gloss.h')}</h2><p>${tHtml('help.gloss.intro')}</p><h3>${tHtml('help.gloss.sec_modes')}</h3>${group(
    ['ac', 'bat', 'byp', 'eco', 'cvcf'].map((m) => 'help.gloss.mode_' + m),
  )}<h3>${tHtml('help.gloss.sec_tech')}</h3>${group(['offline', 'li', 'dc', 'online', 'tri'].map((m) => 'help.tec.' + m))}<h3>${tHtml(
    'help.gloss.sec_comp',
  )}</h3>${group(['epo', 'pfc', 'igbt', 'bus'].map((m) => 'help.gloss.' + m))}`;
}

function helpPaneFaq() {
  const items = numberedKeys('help.faq.q', '', 8).map((k) => helpItem(k + '_q', tHtml(k + '_a')));
  return html`<h2>${tHtml('help.faq.h')}</h2>${items}${helpTip('help.faq.contact_h', 'help.faq.contact_p', 'margin-top:24px;')}`;
}

const HELP_PANES = {
  intro: helpPaneIntro,
  howto: helpPaneHowto,
  cases: helpPaneCases,
  glossary: helpPaneGlossary,
  faq: helpPaneFaq,
};

export function renderHelp() {
  const root = document.getElementById('help-root');
  if (!root) return;
  const active = state.helpTab;
  const tabs = HELP_TABS.map(
    (id) =>
      html`<button type="button" class="help-tab${id === active ? ' active' : ''}" role="tab" id="help-tab-${id}" aria-controls="help-content-${id}" aria-selected="${id === active ? 'true' : 'false'}" tabindex="${id === active ? '0' : '-1'}" data-help-tab="${id}">${tLabel('help.tab.' + id)}</button>`,
  );
  const panes = HELP_TABS.map(
    (id) =>
      html`<div class="help-content" id="help-content-${id}" role="tabpanel" aria-labelledby="help-tab-${id}"${id !== active && trustedMarkup(' hidden')}>${HELP_PANES[id]()}</div>`,
  );
  setMarkup(
    root,
    html`<div class="help-section"><div class="help-section-intro"><h1>${tHtml('help.h1')}</h1><p>${tHtml('help.intro')}</p></div><div class="help-tabs" role="tablist" aria-label="${t('a11y.help_tabs')}">${tabs}</div>${panes}</div>`,
  );
  root
    .querySelectorAll('.help-tab')
    .forEach((btn) => btn.addEventListener('click', () => switchHelpTab(btn.getAttribute('data-help-tab'))));
}

// A help tab opened at one of its headings, which takes the focus so that reading starts there.
export function showHelpTopic(tab, id) {
  switchHelpTab(tab);
  const heading = document.getElementById(id);
  if (heading) heading.focus();
}

function switchHelpTab(name) {
  state.helpTab = name;
  $$('.help-tab').forEach((b) => markTab(b, b.getAttribute('data-help-tab') === name));
  HELP_TABS.forEach((id) => {
    const pane = document.getElementById('help-content-' + id);
    if (pane) pane.hidden = id !== name;
  });
}
