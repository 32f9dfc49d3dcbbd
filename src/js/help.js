// Help section.
let HELP_ACTIVE_TAB = 'intro';
function renderHelp() {}
function switchHelpTab(name) {
  HELP_ACTIVE_TAB = name;
}
