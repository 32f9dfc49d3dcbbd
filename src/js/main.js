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
import { bindWorkspace } from './workspace.js';

state.lang = readStoredLang();
bindFlow();
bindWorkspace();
bindQuerySteps();
bindSearch();
bindConnected();
document.addEventListener('click', onBeepButtonClick);
bindPrint();
updateStepStates();
// Draws the first screen; the views off screen (the help, the connected units, the search) are
// built once it is painted.
applyLang(state.lang, true);
performance.mark('startup-end');
checkProfile();
startConnected();
