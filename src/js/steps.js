// The step markers of the diagnosis: the step to take now, and the steps already taken.
import { $ } from './dom.js';
import { state } from './state.js';

function setStep(id, word) {
  $('#' + id).className = 'step-num' + (word ? ' ' + word : '');
}

export function updateStepStates() {
  setStep('snum-1', state.model ? 'done' : 'active');
  setStep('snum-2', state.queryType ? 'done' : state.model ? 'active' : '');
  setStep('snum-3', state.value ? 'done' : state.queryType ? 'active' : '');
}
