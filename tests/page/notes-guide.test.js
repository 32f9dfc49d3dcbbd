// Installer notes and quick guide: gathering levels, scope labels, tab buttons, guide source,
// introduction and item forms.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { useFixtureAndShipped } = require('./harness');
const { chooseModel, isShown } = require('./drive');

const FIXTURE = path.join(__dirname, 'fixtures', 'sheet-kb.json');

const sites = useFixtureAndShipped(FIXTURE);

function noteCards(page) {
  return page.$$eval('#notas-content .nota-card', (cards) =>
    cards.map((c) => ({
      cls: c.className,
      title: c.querySelector('.nota-titulo').textContent,
      scope: c.querySelector('.nota-scope').textContent,
      figure: c.querySelector('figure.nota-media figcaption')?.textContent ?? null,
    })),
  );
}

// A language switch rebuilds the tabs off screen once the new frame is painted: wait for that.
async function switchLang(page, lang) {
  await page.click(`.lang-btn[data-lang="${lang}"]`);
  await page.evaluate(() => new Promise((done) => window.requestIdleCallback(() => done(), { timeout: 1000 })));
}

test('notes come from technology, family and model, each kept once with its first scope', async () => {
  const page = await sites.fx.open({ lang: 'es' });
  await chooseModel(page, 'M-RACK');
  assert.ok(await isShown(page, '#tab-btn-notas'));
  assert.deepEqual(await noteCards(page), [
    { cls: 'nota-card icon-power', title: 'Pulsación larga', scope: 'Aplica a tecnología Online Doble', figure: null },
    { cls: 'nota-card icon-fan', title: 'Ventiladores siempre en marcha', scope: 'Aplica a tecnología Online Doble', figure: null },
    { cls: 'nota-card icon-battery', title: 'Conectar baterías', scope: 'Aplica a toda la familia (Alfa <X>)', figure: 'Pasos' },
    { cls: 'nota-card icon-constructor', title: 'Nota rara', scope: 'Específico de este modelo (M-RACK)', figure: null },
  ]);
  // An unknown icon keeps its own class but gets the power drawing; data text stays text.
  const odd = await page.$eval('#notas-content .nota-card:last-child', (c) => ({
    d: c.querySelector('.nota-icon svg path').getAttribute('d'),
    text: c.querySelector('.nota-texto').textContent,
    bold: !!c.querySelector('.nota-texto b'),
  }));
  assert.deepEqual(odd, { d: 'M12 3v9', text: 'Texto <b>raro</b> & más', bold: false });
  assert.match(await page.$eval('.notas-intro', (e) => e.textContent), /^Información operativa importante/);

  await switchLang(page, 'en');
  assert.deepEqual(
    (await noteCards(page)).map((c) => [c.title, c.scope, c.figure]),
    [
      ['Long press', 'Applies to technology Online Double', null],
      ['Fans always running', 'Applies to technology Online Double', null],
      ['Connect batteries', 'Applies to the whole family (Alpha Family)', 'Steps'],
      ['Nota rara', 'Specific to this model (M-RACK)', null],
    ],
  );
  await switchLang(page, 'pt');
  assert.deepEqual(
    (await noteCards(page)).map((c) => c.scope),
    [
      'Aplica-se à tecnologia Online Dupla',
      'Aplica-se à tecnologia Online Dupla',
      'Aplica-se a toda a família (Alfa)',
      'Específico deste modelo (M-RACK)',
    ],
  );
  assert.deepEqual(page.pageErrors, []);
});

test('the family scope drops only a leading family word followed by a blank', async () => {
  const page = await sites.fx.open({ lang: 'es' });
  const cases = [
    ['M-LEDS', 'nota-card icon-power', 'Aplica a toda la familia (Leds)'], // "FAMILIA Leds": any case
    ['M-ODD', 'nota-card icon-power', 'Aplica a toda la familia (Familias Raras)'], // "Familias" is another word
  ];
  for (const [ref, cls, scope] of cases) {
    await chooseModel(page, ref);
    const [card] = await noteCards(page);
    assert.deepEqual([card.cls, card.scope], [cls, scope], ref);
  }
});

test('the notes tab button shows only when some note applies', async () => {
  const page = await sites.fx.open({ lang: 'es' });
  await chooseModel(page, 'M-RACK');
  assert.ok(await isShown(page, '#tab-btn-notas'));
  // Lists that are not lists (technology text, family object) contribute nothing.
  await chooseModel(page, 'M-NOKIND');
  assert.equal(await isShown(page, '#tab-btn-notas'), false);
  assert.equal(await page.$eval('#notas-content', (e) => e.innerHTML), '');
  // Back to the placeholder: the next language switch empties both tabs and hides their buttons.
  await chooseModel(page, 'M-RACK');
  await chooseModel(page, '');
  await switchLang(page, 'en');
  const state = await page.evaluate(() =>
    ['notas', 'guia'].map((id) => [
      document.getElementById(id + '-content').innerHTML,
      document.getElementById('tab-btn-' + id).style.display,
    ]),
  );
  assert.deepEqual(state, [
    ['', 'none'],
    ['', 'none'],
  ]);
});

function guide(page) {
  return page.$eval('#guia-content', (box) => ({
    intro: box.querySelector('.guia-intro').textContent,
    steps: [...box.querySelectorAll('.guia-step')].map((s) => ({
      num: s.querySelector('.guia-step-num').textContent,
      title: s.querySelector('.guia-step-title').textContent,
      items: [...s.querySelectorAll('.guia-step-items > li')].map((li) => {
        const sub = li.querySelector(':scope > ul.guia-step-subitems');
        const own = [...li.childNodes]
          .filter((n) => n.nodeType === 3)
          .map((n) => n.textContent)
          .join('');
        return sub ? [own, [...sub.children].map((c) => c.textContent)] : own;
      }),
    })),
  }));
}

test('the guide comes whole from the model or its family, with the introduction of that source', async () => {
  const page = await sites.fx.open({ lang: 'es' });
  const I18N_INTRO = {
    es: 'Puntos clave para la instalación, puesta en marcha y uso diario de este modelo. Sigue cada paso en orden para una operación segura y fiable.',
    pt: 'Pontos-chave para a instalação, colocação em serviço e utilização diária deste modelo. Siga os passos pela ordem indicada para um funcionamento seguro e fiável.',
  };
  const cases = [
    // Own guide and own introduction; the family's steps are not mixed in.
    ['M-OWNGUIDE', 'es', 'Intro propia', [['1', 'Paso propio', ['uno']]]],
    ['M-OWNGUIDE', 'en', 'Own intro', [['1', 'Own step', ['one']]]],
    // Family guide whose introduction exists only in English: the string table elsewhere.
    [
      'M-TOWER',
      'es',
      I18N_INTRO.es,
      [
        ['1', 'Conexión', ['Texto simple', ['Conectar', ['Cable A', 'Cable B']]]],
        ['2', 'Uso', ['a', 'b']],
      ],
    ],
    [
      'M-TOWER',
      'en',
      'Family intro only in English',
      [
        ['1', 'Connection', ['Plain text', ['Connect', ['Cable A en', 'Cable B en']]]],
        ['2', 'Use', ['a en', 'b en']],
      ],
    ],
    [
      'M-TOWER',
      'pt',
      I18N_INTRO.pt,
      [
        ['1', 'Ligação', ['Texto simples', ['Ligar', ['Cabo A', 'Cabo B']]]],
        ['2', 'Uso', ['a pt', 'b pt']],
      ],
    ],
    // Items stored as one object per language; an empty sub list gives no nested list.
    [
      'M-NOKIND',
      'en',
      'Key points for installation, commissioning and daily use of this model. Follow each step in order for safe and reliable operation.',
      [['1', 'Paso', ['x en', ['Record', ['s1 en', 's2 en']]]]],
    ],
    ['M-NOKIND', 'pt', I18N_INTRO.pt, [['1', 'Paso', ['x pt', 'Registo']]]],
  ];
  for (const [ref, lang, intro, steps] of cases) {
    await switchLang(page, lang);
    await chooseModel(page, ref);
    assert.ok(await isShown(page, '#tab-btn-guia'), ref);
    const g = await guide(page);
    assert.equal(g.intro, intro, `${ref} ${lang}`);
    assert.deepEqual(
      g.steps.map((s) => [s.num, s.title, s.items]),
      steps,
      `${ref} ${lang}`,
    );
  }
  await chooseModel(page, 'M-NOFAM');
  assert.equal(await isShown(page, '#tab-btn-guia'), false);
  assert.equal(await page.$eval('#guia-content', (e) => e.innerHTML), '');
});

test('a language switch redraws both tabs and keeps the active one', async () => {
  const page = await sites.fx.open({ lang: 'es' });
  await chooseModel(page, 'M-TOWER');
  await page.click('#tab-btn-guia');
  await switchLang(page, 'en');
  assert.equal(await page.$eval('#tab-guia', (e) => e.classList.contains('active')), true);
  assert.equal(await page.$eval('#guia-content .guia-step-title', (e) => e.textContent), 'Connection');
  assert.equal(await page.$eval('#notas-content .nota-scope', (e) => e.textContent), 'Applies to technology Online Double');
});

test('shipped notes: own battery note on the rack models, family notes on the TNS and DC models', async () => {
  const page = await sites.shipped.open({ lang: 'es' });
  await chooseModel(page, 'OV-VF-1K-RACK-V.10');
  const rack = await noteCards(page);
  assert.deepEqual(
    rack.map((c) => [c.cls, c.scope, c.figure !== null]),
    [
      ['nota-card icon-power', 'Aplica a tecnología Online Doble Conversión', false],
      ['nota-card icon-fan', 'Aplica a tecnología Online Doble Conversión', false],
      ['nota-card icon-battery', 'Específico de este modelo (OV-VF-1K-RACK-V.10)', true],
    ],
  );
  await chooseModel(page, 'OV-TNS-2000-LCD-V.09');
  assert.deepEqual(
    (await noteCards(page)).map((c) => [c.scope, c.figure !== null]),
    [['Aplica a toda la familia (OV-TNS V.09 (Line Interactive Sinusoidal LCD · 1.1K / 2K / 3K))', true]],
  );
  await switchLang(page, 'en');
  assert.deepEqual(
    (await noteCards(page)).map((c) => c.scope),
    ['Applies to the whole family (OV-TNS V.09 Family (Sinusoidal Line Interactive LCD · 1.1K / 2K / 3K))'],
  );
  await chooseModel(page, 'OV-VF-DC');
  assert.deepEqual(
    (await noteCards(page)).map((c) => [c.cls, c.figure]),
    [['nota-card icon-battery', null]],
  );
});

test('shipped tabs: 20 models with notes, every model with a guide from the right source', async () => {
  const page = await sites.shipped.open({ lang: 'es' });
  const GENERIC =
    'Puntos clave para la instalación, puesta en marcha y uso diario de este modelo. Sigue cada paso en orden para una operación segura y fiable.';
  const OWN =
    'Este SAI es un equipo profesional de alta potencia. La instalación, cableado y conexión de baterías debe realizarla personal cualificado.';
  const FAMILY =
    'Este SAI debe ser instalado por personal cualificado. Antes de encenderlo, comprueba que el equipo no presenta daños, que está en un lugar seco, ventilado y con espacio libre alrededor.';
  const refs = await page.$$eval('#model-select option', (os) => os.map((o) => o.value).filter(Boolean));
  const withNotes = [];
  const guides = {};
  for (const ref of refs) {
    await chooseModel(page, ref);
    if (await isShown(page, '#tab-btn-notas')) withNotes.push(ref);
    assert.ok(await isShown(page, '#tab-btn-guia'), ref);
    const g = await guide(page);
    guides[ref] = [
      g.intro === OWN ? 'own' : g.intro === FAMILY ? 'family' : g.intro === GENERIC ? 'generic' : g.intro,
      g.steps.length,
      g.steps[0].title,
    ];
  }
  assert.equal(refs.length, 31);
  assert.equal(withNotes.length, 20);
  for (const ref of ['OV-KBX-600', 'OV-MRV-650', 'OV-MRV-850LCD', 'OV-TNS-1000SH']) assert.ok(!withNotes.includes(ref), ref);
  assert.deepEqual(guides['OV-VF-6K-RACK-V.10'], ['own', 8, 'Antes de instalar']);
  assert.deepEqual(guides['OV-VF-10K-RACK-V.10'], ['own', 8, 'Antes de instalar']);
  assert.deepEqual(guides['OV-VF-6K-LCD-V.10'], ['family', 7, 'Instalación inicial']);
  assert.deepEqual(guides['OV-VF-10K-LCD-V.10'], ['family', 7, 'Instalación inicial']);
  const others = refs.filter((r) => !/^OV-VF-(6|10)K-/.test(r));
  assert.deepEqual(
    others.filter((r) => guides[r][0] !== 'generic'),
    [],
  );
  assert.deepEqual(guides['OV-VF-1K-RACK-V.10'], ['generic', 7, 'Antes de encender']);
});
