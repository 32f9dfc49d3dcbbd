// Start-up, run once when the parser reaches this script (the knowledge base is already in DATA).
state = createState(readStoredLang());
$$('.lang-btn').forEach((b) => b.addEventListener('click', () => applyLang(b.dataset.lang)));
$('#tech-select').addEventListener('change', onTechChange);
$('#model-search').addEventListener('input', onModelSearch);
$('#model-select').addEventListener('change', onModelChange);
$$('.tab-btn').forEach((b) => b.addEventListener('click', () => switchTab(b.dataset.tab)));
$$('input[name="qtype"]').forEach((r) => r.addEventListener('change', onQueryTypeChange));
$('#value-select').addEventListener('change', onValueChange);
$('#btn-diag').addEventListener('click', onDiagnose);
$('#btn-reset').addEventListener('click', resetDiagnosis);
window.addEventListener('beforeprint', renderPrintHead);
bindSearch();
initTech();
populateModels();
updateStepStates();
applyLang(state.lang);
// The help is built at start-up even while hidden, as every later language switch may defer it.
flushStaleViews();
performance.mark('startup-end');
