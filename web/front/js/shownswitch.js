// A toolbar button that shows or hides one of the page's aids (guides, rulers), pressed while it
// shows; the browser remembers the choice. The buttons stand together in the toolbar's view group.
import { el } from './text.js';

export class ShownSwitch {
  constructor({ toolbar, id, label, title, key, onChange }) {
    let kept = null;
    try { kept = localStorage.getItem(key); } catch { /* private mode */ }
    this.shown = kept !== 'off';
    this.button = el('button', { type: 'button', id, 'aria-pressed': String(this.shown), title }, label);
    this.button.addEventListener('click', () => {
      this.shown = !this.shown;
      this.button.setAttribute('aria-pressed', String(this.shown));
      try { localStorage.setItem(key, this.shown ? 'on' : 'off'); } catch { /* private mode */ }
      onChange(this.shown);
    });
    let group = toolbar.querySelector('#view-aids');
    if (!group) toolbar.append(group = el('span', { class: 'group', id: 'view-aids' }));
    group.append(this.button);
  }
}
