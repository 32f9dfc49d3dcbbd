// Installer notes and quick guide tabs.
function renderNotasInstalador() {}
function renderGuiaRapida() {}
