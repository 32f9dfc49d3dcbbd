// Help section: structure of the five panes, tab switching, language switch keeping the tab, and
// the help strings themselves.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { createHarness, ROOT } = require('./harness');

const STRINGS = JSON.parse(fs.readFileSync(path.join(ROOT, 'src', 'i18n', 'strings.json'), 'utf8'));
const TABS = ['intro', 'howto', 'cases', 'glossary', 'faq'];

let h;
before(async () => {
  h = await createHarness();
});
after(() => h.close());

async function openHelp(lang) {
  const page = await h.open({ lang });
  await page.click('.topbar-tab[data-section="ayuda"]');
  return page;
}

function tabState(page) {
  return page.evaluate(() => ({
    active: [...document.querySelectorAll('.help-tab.active')].map((b) => b.getAttribute('data-help-tab')),
    shown: [...document.querySelectorAll('.help-content')].filter((p) => !p.hidden).map((p) => p.id),
    visible: [...document.querySelectorAll('.help-content')].filter((p) => p.getClientRects().length).map((p) => p.id),
  }));
}

test('a fresh start shows the intro tab; clicking a tab shows only its pane', async () => {
  const page = await openHelp('es');
  assert.deepEqual(await tabState(page), { active: ['intro'], shown: ['help-content-intro'], visible: ['help-content-intro'] });
  assert.deepEqual(
    await page.$$eval('.help-tabs[role="tablist"] > button.help-tab[type="button"]', (bs) =>
      bs.map((b) => [b.getAttribute('data-help-tab'), b.textContent]),
    ),
    [
      ['intro', '🩺 ¿Qué es?'],
      ['howto', '🧭 Cómo usarlo'],
      ['cases', '💡 Casos típicos'],
      ['glossary', '📚 Glosario'],
      ['faq', '❓ FAQ'],
    ],
  );
  for (const tab of TABS) {
    await page.click(`.help-tab[data-help-tab="${tab}"]`);
    const id = 'help-content-' + tab;
    assert.deepEqual(await tabState(page), { active: [tab], shown: [id], visible: [id] }, tab);
  }
  assert.deepEqual(page.pageErrors, []);
});

test('a language switch rebuilds the section on the same tab', async () => {
  const page = await openHelp('es');
  await page.click('.help-tab[data-help-tab="faq"]');
  await page.click('.lang-btn[data-lang="en"]');
  assert.deepEqual(await tabState(page), { active: ['faq'], shown: ['help-content-faq'], visible: ['help-content-faq'] });
  assert.equal(await page.$eval('#help-content-faq h2', (e) => e.textContent), 'Frequently asked questions');
  assert.equal(await page.$eval('.help-section-intro h1', (e) => e.textContent), 'Orvane SAI Velquor Guide');
  // Leaving and coming back to the help section keeps the tab too.
  await page.click('.topbar-tab[data-section="diagnostico"]');
  await page.click('.topbar-tab[data-section="ayuda"]');
  assert.deepEqual((await tabState(page)).active, ['faq']);
});

test('the panes have their fixed structure', async () => {
  const page = await openHelp('es');
  const counts = await page.evaluate(() => {
    const n = (sel) => document.querySelectorAll(sel).length;
    const gloss = document.getElementById('help-content-glossary');
    const groups = [];
    for (const el of gloss.children) {
      if (el.tagName === 'H3') groups.push(0);
      else if (el.classList.contains('help-faq-item')) groups[groups.length - 1] += 1;
    }
    return {
      tabs: n('.help-tab'),
      cards: n('#help-content-intro .help-grid > .help-card'),
      audience: n('#help-content-intro > ul > li'),
      steps: n('#help-content-howto .help-step'),
      axes: n('#help-content-howto .help-step:nth-of-type(2) .help-step-body > ul > li'),
      ficha: n('#help-content-howto > ul > li'),
      cases: n('#help-content-cases .help-faq-item'),
      glossary: groups,
      faq: n('#help-content-faq > .help-faq-item'),
      contact: n('#help-content-faq > .help-faq-item ~ .help-tip'),
      tips: ['intro', 'howto', 'faq'].map((t) => n(`#help-content-${t} > .help-tip`)),
      icons: [...document.querySelectorAll('.help-card-icon')].map((e) => e.textContent),
    };
  });
  assert.deepEqual(counts, {
    tabs: 5,
    cards: 5,
    audience: 4,
    steps: 5,
    axes: 5,
    ficha: 5,
    cases: 6,
    glossary: [5, 5, 4],
    faq: 8,
    contact: 1,
    tips: [1, 1, 1],
    icons: ['🗂', '🛠', '🔍', '📋', '📖'],
  });
  // The head and the intro pane open with the same paragraph.
  const [head, first] = await page.evaluate(() => [
    document.querySelector('.help-section-intro p').textContent,
    document.querySelector('#help-content-intro > p').textContent,
  ]);
  assert.equal(head, first);
  assert.match(head, /^Una herramienta de diagnóstico interactivo/);
  // A case answer ends with the path label, a colon and the tag.
  const c1 = await page.$eval('#help-content-cases .help-faq-item .help-faq-a', (a) => ({
    text: a.textContent,
    tag: a.lastElementChild.outerHTML,
  }));
  assert.match(c1.text, / Camino: Patrón de pitido$/);
  assert.equal(c1.tag, '<span class="help-tag brand">Patrón de pitido</span>');
});

test('every help string resolves in the three languages, with markup only where it belongs', async () => {
  const MARKUP = new Set([
    'help.tec.dc_a',
    'help.tec.tri_a',
    'help.intro.welcome',
    'help.intro.target_li1',
    'help.intro.target_li2',
    'help.intro.target_li3',
    'help.intro.target_li4',
    'help.howto.s1_p',
    'help.howto.s2_li1',
    'help.howto.s2_li2',
    'help.howto.s2_li3',
    'help.howto.s2_li4',
    'help.howto.s2_li5',
    'help.howto.s4_p',
    'help.howto.s5_p',
    'help.howto.tip_p',
    'help.howto.ficha_p',
    'help.cases.c1_a',
    'help.cases.c5_a',
    'help.gloss.mode_byp_a',
    'help.gloss.mode_eco_a',
    'help.gloss.epo_a',
    'help.gloss.pfc_a',
    'help.faq.q2_a',
    'help.faq.q3_a',
    'help.faq.q4_a',
    'help.faq.q5_a',
    'help.faq.q8_a',
  ]);
  const helpKeys = Object.keys(STRINGS).filter((k) => k.startsWith('help.'));
  // The 125 of the original help, and the heading and two paragraphs on playing beeps and picking LEDs.
  assert.equal(helpKeys.length, 128);
  for (const k of helpKeys) {
    for (const lang of ['es', 'en', 'pt']) {
      const text = STRINGS[k][lang];
      assert.ok(typeof text === 'string' && text.trim() !== '', `${k} ${lang}`);
      assert.equal(/<[a-z]/.test(text), MARKUP.has(k), `${k} ${lang} markup`);
      const tags = text.match(/<\/?([a-z]+)/g) || [];
      for (const tag of tags) assert.ok(/^<\/?(em|strong|code|ul|li)$/.test(tag), `${k} ${lang} ${tag}`);
    }
  }
  // The page uses every one of them: no key is left unresolved in any language.
  for (const lang of ['es', 'en', 'pt']) {
    const page = await openHelp(lang);
    const text = await page.$eval('#help-root', (e) => e.textContent);
    assert.doesNotMatch(text, /help\.[a-z]/, lang);
    const html = await page.$eval('#help-root', (e) => e.innerHTML);
    // A label's leading symbol sits in a span of its own: the text holds the string whole.
    const used = helpKeys.filter((k) => html.includes(STRINGS[k][lang]) || text.includes(STRINGS[k][lang]));
    assert.deepEqual(
      helpKeys.filter((k) => !used.includes(k)),
      [],
      lang,
    );
  }
});

test('the help tabs are a named tab list, and symbols before a control name are drawn but not read', async () => {
  const expected = {
    es: ['tablist "Temas de la ayuda"', 'tab "¿Qué es?"', 'Reiniciar diagnóstico'],
    en: ['tablist "Help topics"', 'tab "What is it?"', 'Reset diagnostic'],
    pt: ['tablist "Temas da ajuda"', 'tab "O que é?"', 'Reiniciar diagnóstico'],
  };
  for (const [lang, [list, tab, reset]] of Object.entries(expected)) {
    const page = await openHelp(lang);
    const tabs = await page.locator('.help-tabs').ariaSnapshot();
    assert.ok(tabs.includes(list) && tabs.includes(tab), `${lang}: ${tabs}`);
    assert.doesNotMatch(tabs, /🩺|🧭/u, lang);
    // The reset button is out of view until a diagnosis: its symbol is marked in the markup.
    const button = await page.$eval('#btn-reset', (b) => [
      b.querySelector('span[aria-hidden="true"]').textContent,
      b.lastChild.textContent.trim(),
    ]);
    assert.deepEqual(button, ['↺', reset], lang);
    assert.deepEqual(page.pageErrors, []);
  }
});
