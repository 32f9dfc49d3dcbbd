// Start-up, run once when the parser reaches this script (the knowledge base is already in DATA).
CURRENT_LANG = readStoredLang();
$$('.lang-btn').forEach((b) => b.addEventListener('click', () => applyLang(b.dataset.lang)));
state = createState();
$('#tech-select').addEventListener('change', onTechChange);
$('#model-search').addEventListener('input', onModelSearch);
$('#model-select').addEventListener('change', onModelChange);
$$('.tab-btn').forEach((b) => b.addEventListener('click', () => switchTab(b.dataset.tab)));
$$('input[name="qtype"]').forEach((r) => r.addEventListener('change', onQueryTypeChange));
$('#value-select').addEventListener('change', onValueChange);
$('#btn-diag').addEventListener('click', onDiagnose);
$('#btn-reset').addEventListener('click', resetDiagnosis);
initTech();
populateModels();
updateStepStates();
applyLang(CURRENT_LANG);
performance.mark('startup-end');
