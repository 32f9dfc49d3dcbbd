// The page as shipped, plus a window into a few of its modules for the suites that check what the
// page keeps (its state) or drive it in ways a user cannot in one step. Bundled only by the test
// harness (tests/assemble-page.js with `inspect`), never by the build.
import '../../src/js/main.js';
import { cadenceSegments, scheduleBeeps } from '../../src/js/cadence.js';
import { connected } from '../../src/js/connected.js';
import { openDiagnosis } from '../../src/js/flow.js';
import { formatNumber } from '../../src/js/i18n.js';
import { DATA } from '../../src/js/kb.js';
import { currentResults } from '../../src/js/search-view.js';
import { state } from '../../src/js/state.js';

window.pageInternals = Object.freeze({
  DATA,
  state,
  connected,
  openDiagnosis,
  currentResults,
  formatNumber,
  scheduleBeeps,
  cadenceSegments,
});
