// Lint for the page's modules (src/js, joined by the bundler into the document's one script) and
// the Node test suites and tools.
const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  { ignores: ['build/**', 'node_modules/**', 'test-results/**'] },
  js.configs.recommended,
  {
    files: ['src/js/**/*.js'],
    languageOptions: {
      ecmaVersion: 'latest',
      sourceType: 'module',
      globals: { ...globals.browser },
    },
    rules: {
      'no-undef': 'error',
      'no-unused-vars': ['error', { vars: 'all', args: 'none' }],
      // Markup reaches the document only through setMarkup (src/js/dom.js), which takes what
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
        {
          selector: 'Program > VariableDeclaration[kind="let"]',
          message: 'Keep state in `state` (state.js) or in the one exported object of its feature.',
        },
      ],
    },
  },
  {
    files: ['src/js/dom.js'],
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
    files: ['tests/**/*.mjs', 'tools/**/*.mjs'],
    languageOptions: {
      ecmaVersion: 'latest',
      sourceType: 'module',
      globals: { ...globals.node, ...globals.browser },
    },
  },
];
