// Tabs for the open documents (a click brings one to the front), and the status line: who holds the
// page in front, when it was last saved to the server, and progress while the host works.
import { el } from './text.js';

export class Tabs {
  constructor({ root, lock, serverSave, state, send }) {
    this.root = root;
    this.lock = lock;
    this.serverSave = serverSave;
    this.state = state;
    this.send = send;
    this.user = '';
    this.machine = '';
    this.saved = new Map();  // document name -> time of its last save
    state.subscribe((changed, answer) => {
      for (const line of answer.transcript || []) this.noteSave(line);
      if (changed.has('documents') || changed.has('model')) this.draw();
    });
  }

  // The transcript names saves to the server drive (the plug-in's, and the host's own).
  noteSave(line) {
    const front = this.state.documents?.front;
    if (front && /save|server|s:\\/i.test(line) && !/message/i.test(line)) {
      this.saved.set(front, new Date());
    }
  }

  savedNow(name) { if (name) { this.saved.set(name, new Date()); this.draw(); } }

  draw() {
    const docs = this.state.documents || { open: [] };
    this.root.replaceChildren(...(docs.open || []).map((d) => {
      const tab = el('div', { class: 'tab', role: 'tab', 'aria-selected': d.name === docs.front ? 'true' : 'false', title: d.path || d.name },
        d.name, d.dirty ? el('span', { class: 'dirty', title: 'changed since the last save' }, ' \u2022') : '');
      tab.addEventListener('click', () => { if (d.name !== docs.front) this.send({ cmd: 'front', name: d.name }); });
      return tab;
    }));
    const front = docs.front;
    this.lock.textContent = front && this.user ? `Held by ${this.user} on ${this.machine}` : '';
    const at = front && this.saved.get(front);
    this.serverSave.textContent = at ? `Last server save ${at.toLocaleTimeString()}` : front ? 'Not saved to the server yet' : '';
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
