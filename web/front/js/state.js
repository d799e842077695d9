// The host's state as its answers last told it: each section (model, documents, menus, dialogs,
// message) replaced whole when an answer carries it. Panels subscribe and draw from it; nothing here
// is page state of the browser's own.

const sections = ['model', 'documents', 'menus', 'dialogs', 'message'];

export class HostState {
  constructor() {
    this.model = null;
    this.documents = { front: null, open: [] };
    this.menus = [];
    this.dialogs = [];
    this.message = null;
    this.waiting = 'command';
    this.listeners = [];
  }

  subscribe(listener) { this.listeners.push(listener); }

  // Takes an answer; tells the listeners which sections changed (and `dirty` regions).
  take(answer) {
    const changed = new Set();
    for (const name of sections) {
      if (name in answer) {
        this[name] = answer[name];
        changed.add(name);
      }
    }
    if (answer.waiting) this.waiting = answer.waiting;
    const dirty = answer.dirty || [];
    if (changed.size || dirty.length || answer.transcript?.length) {
      for (const l of this.listeners) l(changed, answer);
    }
  }
}
