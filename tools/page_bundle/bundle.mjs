// Joins the page's modules into the document's one script with esbuild, and refuses an import
// cycle: the modules must form layers.
//
//   node tools/page_bundle/bundle.mjs --entry src/js/main.js --out FILE [--minify] [--sourcemap]
//                                      [--depfile FILE]
//
// --minify shortens the code as every build ships it; --sourcemap writes FILE.map beside the
// bundle (it is not packed) and points the bundle at it, for the web inspector while developing.
// --depfile writes a make-style list of every module read, for the build's dependencies.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { build } from 'esbuild';

function parseArgs(argv) {
  const args = { minify: false, sourcemap: false };
  for (let i = 0; i < argv.length; i += 1) {
    const flag = argv[i];
    if (flag === '--minify' || flag === '--sourcemap') args[flag.slice(2)] = true;
    else if (['--entry', '--out', '--depfile'].includes(flag) && i + 1 < argv.length) args[flag.slice(2)] = argv[++i];
    else throw new Error(`unknown or incomplete option ${flag}`);
  }
  if (!args.entry || !args.out) throw new Error('usage: bundle.mjs --entry FILE --out FILE [--minify] [--sourcemap] [--depfile FILE]');
  return args;
}

// The first import cycle of the module graph, as a list of files that starts and ends with the
// same one, or null.
export function findCycle(inputs) {
  const state = new Map();
  const trail = [];
  const visit = (file) => {
    state.set(file, 'open');
    trail.push(file);
    for (const { path: next } of inputs[file].imports) {
      if (!(next in inputs)) continue;
      if (state.get(next) === 'open') return [...trail.slice(trail.indexOf(next)), next];
      if (!state.has(next)) {
        const found = visit(next);
        if (found) return found;
      }
    }
    trail.pop();
    state.set(file, 'done');
    return null;
  };
  for (const file of Object.keys(inputs)) {
    if (state.has(file)) continue;
    const found = visit(file);
    if (found) return found;
  }
  return null;
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const out = path.resolve(args.out);
  const result = await build({
    entryPoints: [args.entry],
    bundle: true,
    format: 'iife',
    target: ['es2022'],
    minify: args.minify,
    sourcemap: args.sourcemap ? 'external' : false,
    outfile: out,
    write: false,
    metafile: true,
    logLevel: 'warning',
    legalComments: 'none',
  });
  const cycle = findCycle(result.metafile.inputs);
  if (cycle) throw new Error('import cycle: ' + cycle.join(' -> '));
  mkdirSync(path.dirname(out), { recursive: true });
  for (const file of result.outputFiles) {
    let text = file.text;
    if (args.sourcemap && file.path === out)
      text = text.replace(/\/\/# sourceMappingURL=.*\n?$/, '') + `//# sourceMappingURL=${pathToFileURL(out + '.map').href}\n`;
    writeFileSync(file.path, text);
  }
  if (args.depfile) {
    const escape = (p) => p.replace(/([ #])/g, '\\$1').replace(/\$/g, '$$$$');
    const deps = Object.keys(result.metafile.inputs).map((p) => ' \\\n  ' + escape(path.resolve(p)));
    writeFileSync(args.depfile, escape(out) + ':' + deps.join('') + '\n');
  }
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  main().catch((error) => {
    console.error('page bundle: error: ' + error.message);
    process.exit(1);
  });
}
