// Start-up: the remembered language, every control bound by the module that owns it, the first
// screen drawn, and the mark that says the page is ready.
import { onBeepButtonClick } from './beeps.js';
import { bindConnected, startConnected } from './connected.js';
import { applyLang, bindFlow } from './flow.js';
import { readStoredLang } from './i18n.js';
import { bindPrint } from './print.js';
import { checkProfile } from './profile.js';
import { bindQuerySteps } from './query.js';
import { bindSearch } from './search-box.js';
import { state } from './state.js';
import { updateStepStates } from './steps.js';
import { flushStaleViews } from './views.js';
import { bindWorkspace, populateModels, renderTechSelect } from './workspace.js';

state.lang = readStoredLang();
bindFlow();
bindWorkspace();
bindQuerySteps();
bindSearch();
bindConnected();
document.addEventListener('click', onBeepButtonClick);
bindPrint();
renderTechSelect();
populateModels();
updateStepStates();
applyLang(state.lang, true);
// The help is built at start-up even while hidden, as every later language switch may defer it.
flushStaleViews();
performance.mark('startup-end');
checkProfile();
startConnected();
