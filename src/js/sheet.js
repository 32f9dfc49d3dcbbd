// Technical sheet tab.
function renderFicha() {}
