// Model card in the side column.
function updateModelSidebar() {
  const box = document.getElementById('model-info');
  if (box) box.innerHTML = '';
}
