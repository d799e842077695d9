// The palette dock beside the page: its edge is dragged to narrow or widen it, and its button folds
// it away and brings it back. The width and the fold are kept in this browser for the seat (the
// workstation's machine name), so that a page maker who sits down at it again finds the page as large
// as they left it.
import { el } from './text.js';

// Until the page maker sets a width the dock is as wide as the story palette (its last column, the
// headline, is what a story is chosen by), but never more than DEFAULT_SHARE of the window.
export const DEFAULT_WIDTH = 460;  // px
const DEFAULT_SHARE = 0.45;
const MIN_WIDTH = 160;
const MAX_SHARE = 0.6;             // of the window's width, for a width dragged by hand

export class Dock {
  constructor({ dock, edge }) {
    this.dock = dock;
    this.edge = edge;
    this.key = '';
    this.width = null;  // the default
    this.folded = false;
    this.fold = el('button', { type: 'button', id: 'dock-fold' });
    this.fold.addEventListener('click', () => this.setFolded(!this.folded));
    this.grip = el('div', { class: 'grip', role: 'separator', 'aria-orientation': 'vertical', title: 'Drag to narrow or widen the palettes' });
    this.edge.replaceChildren(this.fold, this.grip);
    this.grip.addEventListener('pointerdown', (e) => this.onDown(e));
    this.grip.addEventListener('dblclick', () => this.setWidth(null));
    addEventListener('resize', () => this.apply());
    this.apply();
  }

  // The seat's own width and fold, once its machine name is known.
  useSeat(machine) {
    this.key = machine ? `folio-dock:${machine}` : '';
    let kept = null;
    try { kept = JSON.parse(localStorage.getItem(this.key) || 'null'); } catch { kept = null; }
    if (kept) this.width = Number.isFinite(kept.width) ? kept.width : null;
    if (kept) this.folded = !!kept.folded;
    this.apply();
  }

  setWidth(px) {
    this.width = px === null ? null : Math.round(px);
    this.folded = false;
    this.apply();
    this.keep();
  }

  setFolded(folded) {
    this.folded = folded;
    this.apply();
    this.keep();
  }

  limit(px) { return Math.max(MIN_WIDTH, Math.min(px, Math.floor(innerWidth * MAX_SHARE))); }

  shown() {
    if (this.width !== null) return this.limit(this.width);
    return this.limit(Math.min(DEFAULT_WIDTH, Math.floor(innerWidth * DEFAULT_SHARE)));
  }

  apply() {
    this.dock.classList.toggle('folded', this.folded);
    this.dock.style.width = `${this.shown()}px`;
    this.edge.classList.toggle('folded', this.folded);
    this.fold.textContent = this.folded ? '\u2039' : '\u203a';
    this.fold.title = this.folded ? 'Show the palettes' : 'Fold the palettes away: the page gets the room';
    this.fold.setAttribute('aria-label', this.fold.title);
    this.fold.setAttribute('aria-expanded', String(!this.folded));
    this.grip.hidden = this.folded;
  }

  keep() {
    if (!this.key) return;
    try { localStorage.setItem(this.key, JSON.stringify({ width: this.width, folded: this.folded })); } catch { /* private mode */ }
  }

  onDown(e) {
    if (e.button !== 0) return;
    e.preventDefault();
    this.grip.setPointerCapture(e.pointerId);
    const right = this.dock.getBoundingClientRect().right;
    const move = (m) => {
      this.width = this.limit(right - m.clientX);
      this.apply();
    };
    const up = () => {
      this.grip.removeEventListener('pointermove', move);
      this.grip.removeEventListener('pointerup', up);
      this.keep();
    };
    this.grip.addEventListener('pointermove', move);
    this.grip.addEventListener('pointerup', up);
  }
}
