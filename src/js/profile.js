// Whether the host keeps what the page stores. A profile that cannot be written loses the
// language, the text size and the recent diagnoses at every close without a word, so the page
// says so once, in view and to screen readers. Without a host (a browser) nothing is asked.
import { $ } from './dom.js';
import { t } from './i18n.js';
import { announce } from './workspace.js';

export async function checkProfile() {
  if (!window.saiHost || typeof window.saiHost.invoke !== 'function') return;
  let answer;
  try {
    answer = await window.saiHost.invoke('plugin:app|profile');
  } catch {
    return;
  }
  if (!answer || answer.kept !== false) return;
  $('#profile-notice').hidden = false;
  announce(t('profile.not_kept'));
}
