// The views that follow the chosen model and the language, with when each is on screen. What is
// on screen is redrawn at once; the rest is marked stale and caught up once the frame is painted
// or when it comes into view.
import { renderModelCard } from './card.js';
import { renderConnected } from './connected.js';
import { renderHelp } from './help.js';
import { renderGuiaRapida, renderNotasInstalador } from './notes.js';
import { renderRecent } from './recent.js';
import { renderSearch } from './search-view.js';
import { renderFicha } from './sheet.js';
import { state } from './state.js';

function innerTabShown(tab) {
  return state.section === 'diagnostico' && state.model !== null && state.tab === tab;
}

// Every view that is rebuilt when the model or the language changes, with when it is on screen;
// `inPlace`, a view that can keep its elements and write only its words (see refreshViews).
export const VIEWS = Object.freeze([
  { render: renderModelCard, model: true, shown: () => state.section === 'diagnostico', inPlace: true },
  { render: renderFicha, model: true, shown: () => innerTabShown('info') },
  { render: renderNotasInstalador, model: true, shown: () => innerTabShown('notas') },
  { render: renderGuiaRapida, model: true, shown: () => innerTabShown('guia') },
  { render: renderHelp, model: false, shown: () => state.section === 'ayuda' },
  { render: renderConnected, model: false, shown: () => state.section === 'conectados' },
  { render: renderRecent, model: false, shown: () => state.section === 'diagnostico', inPlace: true },
  { render: renderSearch, model: false, shown: () => state.search.open },
]);

// Views whose text is out of date because they were off screen at a language switch, and whether
// their catch-up is scheduled.
const deferred = { stale: new Set(), flushPending: false };

export function renderStaleShown() {
  for (const view of VIEWS) {
    if (deferred.stale.has(view) && view.shown()) {
      deferred.stale.delete(view);
      view.render();
    }
  }
}

export function flushStaleViews() {
  deferred.flushPending = false;
  for (const view of VIEWS) {
    if (deferred.stale.delete(view)) view.render();
  }
}

// Off-screen views catch up once the new frame is painted: in an idle period where the engine has
// them, else in a task queued from the next animation frame, which runs after that frame's paint.
function scheduleStaleFlush() {
  if (deferred.flushPending || deferred.stale.size === 0) return;
  deferred.flushPending = true;
  if (typeof window.requestIdleCallback === 'function') {
    window.requestIdleCallback(flushStaleViews, { timeout: 250 });
  } else {
    window.requestAnimationFrame(() => setTimeout(flushStaleViews, 0));
  }
}

// Rebuilds the views given that are on screen now and defers the rest. `inPlace`, for the language
// switch, which renews the names afterwards: the views that can keep their elements do.
export function refreshViews(views, inPlace = false) {
  for (const view of views) {
    if (view.shown()) {
      deferred.stale.delete(view);
      if (inPlace && view.inPlace) view.render(true);
      else view.render();
    } else {
      deferred.stale.add(view);
    }
  }
  scheduleStaleFlush();
}

// The model's own views, drawn now whether on screen or not (a model change shows its tabs at once).
export function renderModelViews() {
  for (const view of VIEWS) {
    if (view.model) {
      deferred.stale.delete(view);
      view.render();
    }
  }
}
