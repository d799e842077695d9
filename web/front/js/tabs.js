// Tabs for the open documents (a click brings one to the front), and progress in the status line while
// the host works (the page's lock and server copy: lockstatus.js).
import { el } from './text.js';

export class Tabs {
  // readOnly(): the refusal when the page in front is not held here ('' when it is); lockKnown(): a
  // promise settled once the lock row of the page in front has been read.
  constructor({ root, state, send, readOnly, lockKnown }) {
    this.root = root;
    this.state = state;
    this.send = send;
    this.readOnly = readOnly;
    this.lockKnown = lockKnown;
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
      const close = el('button', { type: 'button', class: 'tab-close', title: 'Close this page', 'aria-label': `Close ${d.name}` }, '\u00d7');
      close.addEventListener('click', (e) => { e.stopPropagation(); this.closePage(d.name); });
      tab.append(close);
      return tab;
    }));
  }

  // Closing a page's tab: a page held here is saved to the server and given back after a question
  // (the host's save, then its close); one not held here is closed without a save.
  async closePage(name) {
    if (this.state.documents?.front !== name) {
      const front = await this.send({ cmd: 'front', name });
      if (front.ok === false) return;
      await this.lockKnown();
    }
    const held = !this.readOnly();
    const yes = await ask(held
      ? { text: `Save ${name} to the server and give it back to the newsroom?`, ok: 'Save and give back' }
      : { text: `Close ${name}? This workstation does not hold it: nothing is saved.`, ok: 'Close' });
    if (!yes) return;
    if (held) {
      const saved = await this.send({ cmd: 'save' });
      if (saved.ok === false) return;
    }
    await this.send({ cmd: 'close' });
  }
}

// A question with its answer button and Cancel; resolves true for the answer.
function ask({ text, ok }) {
  return new Promise((resolve) => {
    const answer = (value) => { box.remove(); resolve(value); };
    const yes = el('button', { type: 'button', class: 'default' }, ok);
    const no = el('button', { type: 'button' }, 'Cancel');
    yes.addEventListener('click', () => answer(true));
    no.addEventListener('click', () => answer(false));
    const box = el('div', { class: 'notice', role: 'alertdialog', 'aria-label': 'Close page' },
      el('div', {}, el('p', {}, text), el('div', { class: 'buttons' }, yes, ' ', no)));
    document.body.append(box);
    yes.focus();
  });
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
