// Start-up, run once when the parser reaches this script (the knowledge base is already in DATA).
state = createState(readStoredLang());
$$('.lang-btn').forEach((b) => b.addEventListener('click', () => applyLang(b.dataset.lang)));
$$('.text-size-btn').forEach((b) => b.addEventListener('click', () => applyTextSize(b.dataset.textSize, true)));
document.addEventListener('keydown', onTabKey);
document.addEventListener('focusin', keepFocusInView);
window.addEventListener('beforeprint', preparePrint);
$('#tech-select').addEventListener('change', onTechChange);
$('#model-search').addEventListener('input', onModelSearch);
$('#model-select').addEventListener('change', onModelChange);
$$('.tab-btn').forEach((b) => b.addEventListener('click', () => switchTab(b.dataset.tab)));
$$('input[name="qtype"]').forEach((r) => r.addEventListener('change', onQueryTypeChange));
$('#value-select').addEventListener('change', onValueChange);
$('#btn-diag').addEventListener('click', onDiagnose);
$('#btn-reset').addEventListener('click', resetDiagnosis);
document.addEventListener('click', onBeepButtonClick);
bindLedPicker($('#led-picker-panel'), refreshValueStep);
bindSearch();
initTech();
populateModels();
updateStepStates();
applyTextSize(readStored(TEXT_SIZE_STORAGE_KEY), false);
trackTopbarHeight();
applyLang(state.lang, true);
// The help is built at start-up even while hidden, as every later language switch may defer it.
flushStaleViews();
performance.mark('startup-end');
