// Lint for the page logic (classic scripts joined in src/page.manifest order into one inline
// script) and the Node test suites.
//
// The page files share one global scope, so each file may use the top-level names of the files
// loaded before it, and nothing else: a misspelt name, or a name whose file loads later, fails
// `no-undef`. A top-level name counts as used when a later file uses it, or when it is an entry
// point named below; anything else unused fails `no-unused-vars`.
const fs = require('node:fs');
const path = require('node:path');
const js = require('@eslint/js');
const espree = require('espree');
const globals = require('globals');

const PAGE = path.join(__dirname, 'src');
const PARSE = { ecmaVersion: 2020, sourceType: 'script', tokens: true };

// Names the page uses from outside the scripts: inline handlers of index.html.
const ENTRY_POINTS = ['switchSection'];

function escapeRegExp(name) {
  return name.replace(/[$.*+?^()[\]{}|\\]/g, '\\$&');
}

function pageScripts() {
  return fs
    .readFileSync(path.join(PAGE, 'page.manifest'), 'utf8')
    .split('\n')
    .map((line) => line.trim().split(/\s+/))
    .filter(([kind]) => kind === 'script')
    .map(([, file]) => file);
}

function topLevelNames(program) {
  const names = [];
  for (const node of program.body) {
    if (node.type === 'FunctionDeclaration' || node.type === 'ClassDeclaration') names.push(node.id.name);
    if (node.type === 'VariableDeclaration') {
      for (const d of node.declarations) if (d.id.type === 'Identifier') names.push(d.id.name);
    }
  }
  return names;
}

function pageConfigs() {
  const files = pageScripts().map((file) => {
    const parsed = espree.parse(fs.readFileSync(path.join(PAGE, file), 'utf8'), PARSE);
    return {
      file,
      names: topLevelNames(parsed),
      used: new Set(parsed.tokens.filter((tok) => tok.type === 'Identifier').map((tok) => tok.value)),
    };
  });
  const known = { I18N: 'readonly' };
  return files.map(({ file, names }, i) => {
    const usedLater = new Set(ENTRY_POINTS);
    files.slice(i + 1).forEach((later) => later.used.forEach((n) => usedLater.add(n)));
    const exported = names.filter((n) => usedLater.has(n));
    const config = {
      files: ['src/' + file],
      languageOptions: { globals: { ...known } },
      rules: {
        'no-unused-vars': [
          'error',
          {
            vars: 'all',
            args: 'none',
            varsIgnorePattern: exported.length ? '^(' + exported.map(escapeRegExp).join('|') + ')$' : '^$',
          },
        ],
      },
    };
    names.forEach((n) => {
      known[n] = 'writable';
    });
    return config;
  });
}

module.exports = [
  { ignores: ['build/**', 'node_modules/**', 'test-results/**'] },
  js.configs.recommended,
  {
    files: ['src/js/**/*.js'],
    languageOptions: {
      ecmaVersion: 2020,
      sourceType: 'script',
      globals: { ...globals.browser },
    },
    rules: {
      'no-undef': 'error',
      // Markup reaches the document only through setMarkup (src/js/markup.js), which takes what
      // the escaping `html` tag builds.
      'no-restricted-properties': [
        'error',
        { property: 'insertAdjacentHTML', message: 'Build markup with html`` and place it with setMarkup.' },
      ],
      'no-restricted-syntax': [
        'error',
        {
          selector: 'AssignmentExpression > MemberExpression.left[property.name=/^(innerHTML|outerHTML)$/]',
          message: 'Build markup with html`` and place it with setMarkup.',
        },
        {
          selector: 'CallExpression[callee.property.name=/^(write|writeln)$/][callee.object.name="document"]',
          message: 'Build markup with html`` and place it with setMarkup.',
        },
      ],
    },
  },
  ...pageConfigs(),
  {
    files: ['src/js/markup.js'],
    rules: { 'no-restricted-syntax': 'off' },
  },
  {
    files: ['tests/**/*.js', 'eslint.config.js', 'scripts/bench'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'commonjs',
      globals: { ...globals.node, ...globals.browser },
    },
    rules: { 'no-unused-vars': ['error', { args: 'none' }] },
  },
  {
    files: ['tests/**/*.mjs'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'module',
      globals: { ...globals.node, ...globals.browser },
    },
  },
];
