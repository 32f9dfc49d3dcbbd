// A real NUT server for the suites: Debian's upsd with one dummy-ups unit per entry of `units`
// ({ name: [description, variables] }), started by serve.py in a temporary directory.
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const path = require('node:path');
const readline = require('node:readline');

// The server, with "PORT n" once it serves and "OK" after each change it has taken.
function startNutServer(units) {
  const child = spawn('python3', [path.join(__dirname, 'serve.py'), JSON.stringify(units)], {
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const lines = readline.createInterface({ input: child.stdout });
  const waiting = [];
  lines.on('line', (line) => waiting.length && waiting.shift()(line));
  const next = () => new Promise((resolve) => waiting.push(resolve));
  return {
    port: next().then((line) => Number(/^PORT (\d+)$/.exec(line)[1])),
    async set(unit, variables) {
      const answer = next();
      child.stdin.write(`SET ${unit} ${JSON.stringify(variables)}\n`);
      assert.equal(await answer, 'OK');
    },
    stop: () =>
      new Promise((resolve) => {
        child.on('exit', resolve);
        child.stdin.end();
      }),
  };
}

module.exports = { startNutServer };
