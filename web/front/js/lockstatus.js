// The status line's lock and server copy: what the newsroom database's lock row says of the page in
// front (who holds it on which machine since when, or that it is free or was given back) and when its
// copy on the server drive was last written, never what this browser believes (a save of a page given
// back stays on the workstation). It is read again after every command that can take or give back a page, and every few
// seconds while a page is open, since another workstation may take a page this one gave back.
import { clockOf } from './stamps.js';

const REFRESH_MS = 5000;

// The bare file name of a document ("c:\...\06122026-CTY-01.lyd" -> "06122026-CTY-01.lyd").
const baseName = (name) => String(name || '').split(/[\\/]/).pop();

export class LockStatus {
  constructor({ root, serverSave, state, machine }) {
    this.root = root;
    this.serverSave = serverSave;
    this.state = state;
    this.machine = machine;  // this workstation's machine name ('' before the seat is attached)
    this.file = '';
    this.busy = false;
    this.again = false;
    this.timer = null;
    this.holder = '';
    this.onChange = [];
    state.subscribe((changed) => {
      if (changed.has('documents') && this.frontFile() !== this.file) this.refresh();
    });
  }

  frontFile() {
    const docs = this.state.documents || {};
    const front = (docs.open || []).find((d) => d.name === docs.front);
    return front ? baseName(front.path || front.name) : '';
  }

  // Reads the lock row of the page in front; a read asked for while one is under way follows it.
  // Settles once the row of the page now in front has been read.
  refresh() {
    if (this.busy) { this.again = true; return this.cycle; }
    clearTimeout(this.timer);
    this.busy = true;
    this.cycle = (async () => {
      try {
        do {
          this.again = false;
          this.file = this.frontFile();
          await this.read(this.file);
        } while (this.again);
      } finally {
        this.busy = false;
      }
      if (this.file) this.timer = setTimeout(() => this.refresh(), REFRESH_MS);
    })();
    return this.cycle;
  }

  async read(file) {
    if (!file) { this.show('', '', ''); this.serverSave.textContent = ''; return; }
    let body;
    try {
      const r = await fetch(`/overview/lock?${new URLSearchParams({ file })}`, { credentials: 'same-origin', cache: 'no-store' });
      body = await r.json();
      if (r.status === 404) {
        this.show('unknown', 'Lock: not a page of the day\'s editions', body.error);
        this.serverSave.textContent = '';
        return;
      }
      if (!r.ok) throw new Error(body.error || r.statusText);
    } catch (error) {
      this.show('unknown', 'Lock not known: the newsroom database could not be read', error.message);
      this.serverSave.textContent = '';
      return;
    }
    if (file !== this.frontFile()) return;  // another page came to the front meanwhile; read again
    this.readOnly = body.readOnly || '';
    this.show(...this.describe(body));
    this.serverSave.textContent = body.lastServerSave ? `Last server save ${clockOf(body.lastServerSave)}` : 'Not saved to the server yet';
  }

  describe(p) {
    const page = `Page ${p.logical} of ${p.editionName}`;
    const released = p.released ? ` \u00b7 released ${clockOf(p.releasedAt)}` : '';
    if (!p.holder) {
      if (p.state === 'passed') {
        const at = p.checkedAt ? ` at ${clockOf(p.checkedAt)}` : '';
        return ['free', `Passed${at}: given back${released}`, `${page}: passed and given back to the newsroom.`];
      }
      return p.lockRow
        ? ['free', `Not held: given back${released}`, `${page}: nobody holds it; it was given back to the newsroom.`]
        : ['free', 'Not held', `${page}: nobody has taken it yet.`];
    }
    const who = p.holderName || p.holder;
    const since = p.heldSince ? ` since ${clockOf(p.heldSince)}` : '';
    const mine = p.holderMachine && this.machine() && p.holderMachine.toUpperCase() === this.machine().toUpperCase();
    if (mine) return ['mine', `Held by ${who} on ${p.holderMachine}${since}${released}`, `${page}: held at this workstation.`];
    return ['elsewhere', `Held elsewhere: ${who} on ${p.holderMachine || 'another machine'}${since}`,
      `${page}: another workstation holds it.`];
  }

  // What the page's lock row said last: kind ('mine', 'free', 'elsewhere', 'unknown' or '' before it
  // was read), when held elsewhere who holds it, and the server's message for a change refused here.
  lock() { return { kind: this.root.dataset.lock || '', holder: this.holder || '', readOnly: this.readOnly || '' }; }

  show(kind, text, title) {
    this.holder = kind === 'elsewhere' ? text.replace(/^Held elsewhere: /, '') : '';
    this.root.dataset.lock = kind;
    for (const f of this.onChange || []) f();
    this.root.textContent = text;
    this.root.title = title || '';
  }
}
