// Tabs for the open documents (a click brings one to the front), and progress in the status line while
// the host works (the page's lock and server copy: lockstatus.js).
import { el } from './text.js';

export class Tabs {
  constructor({ root, state, send }) {
    this.root = root;
    this.state = state;
    this.send = send;
    state.subscribe((changed) => {
      if (changed.has('documents') || changed.has('model')) this.draw();
    });
  }

  draw() {
    const docs = this.state.documents || { open: [] };
    this.root.replaceChildren(...(docs.open || []).map((d) => {
      const tab = el('div', { class: 'tab', role: 'tab', 'aria-selected': d.name === docs.front ? 'true' : 'false', title: d.path || d.name },
        d.name, d.dirty ? el('span', { class: 'dirty', title: 'changed since the last save' }, ' \u2022') : '');
      tab.addEventListener('click', () => { if (d.name !== docs.front) this.send({ cmd: 'front', name: d.name }); });
      return tab;
    }));
  }
}

// Shows progress while a command's answer is awaited longer than a moment (a page pass, a duplicate
// check, an ad flow).
export class Progress {
  constructor(root) {
    this.root = root;
    this.bar = root.querySelector('progress');
    this.label = root.querySelector('.label');
    this.pending = 0;
    this.timer = null;
  }

  async track(promise, what) {
    this.pending++;
    clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.root.hidden = false;
      this.bar.removeAttribute('value');
      this.label.textContent = `${what}\u2026`;
    }, 250);
    try {
      return await promise;
    } finally {
      if (--this.pending === 0) {
        clearTimeout(this.timer);
        this.root.hidden = true;
      }
    }
  }
}
