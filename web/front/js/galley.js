// The story editor: the whole text of the story selected on the page (headlines, body, crossers,
// caption) as a galley beside the page, each part editable, with its copy fit: the lines it sets and
// how many are over or short of its box, as the host's own layout counts them. An edit goes to the
// host as the page maker's own typing does: the part's box selected, the changed range taken at the
// caret and the new text typed over it (paragraph marks with it), so that the page changes at once
// and one edit is one undo step. The galley keeps no text of its own: it shows the host's.
import { el } from './text.js';

// The parts of a story in galley order, by the element name of their box's tag, and what they are
// called here.
const PARTS = [
  [/^Headline(\d)$/i, (m) => `Headline ${m[1]}`],
  [/^ShoulderHead$/i, () => 'Shoulder head'],
  [/^BODYTEXT$/i, () => 'Body'],
  [/^Slug(\d)Head$/i, (m) => `Crosser head ${m[1]}`],
  [/^Slug(\d)$/i, (m) => `Crosser ${m[1]}`],
  [/caption/i, () => 'Caption'],
];

// Where a tag stands in the galley and its name there.
function partOf(tag) {
  for (const [i, [pattern, name]] of PARTS.entries()) {
    const m = pattern.exec(tag || '');
    if (m) return { rank: i, name: name(m) };
  }
  return { rank: PARTS.length, name: tag || 'Text' };
}

// The host's text as a text field holds it: paragraph marks as line ends (one character each way).
const shown = (text) => String(text || '').replace(/\r/g, '\n');

// The copy fit of a box in words: the lines its text sets and how it stands against the box.
export function copyFit(box) {
  const over = box.overLines || 0;
  const set = (box.lines || 0) + over;
  const lines = `${set} line${set === 1 ? '' : 's'}`;
  if (over > 0) return { set, over, short: 0, words: `${lines} set, ${over} over` };
  const short = box.shortLines || 0;
  return { set, over: 0, short, words: short > 0 ? `${lines} set, ${short} short` : `${lines} set, fits` };
}

// The one change between the text the host had and the text now in the field: the range
// [start, end) of the old text replaced by `text`; null when they are the same.
export function changeBetween(before, after) {
  if (before === after) return null;
  let start = 0;
  while (start < before.length && start < after.length && before[start] === after[start]) start++;
  let tail = 0;
  while (tail < before.length - start && tail < after.length - start &&
    before[before.length - 1 - tail] === after[after.length - 1 - tail]) tail++;
  return { start, end: before.length - tail, text: after.slice(start, after.length - tail) };
}

// Typing pauses this long before the edit goes to the page.
const PAUSE_MS = 600;

export class StoryEditor {
  constructor({ toolbar, main, before, state, send, said }) {
    this.state = state;
    this.send = send;
    this.said = said;
    this.story = null;   // the story code shown
    this.parts = new Map();  // box id -> {box, area, fit, base, timer}
    this.toggle = el('button', { type: 'button', id: 'story-editor-toggle', 'aria-pressed': 'false',
      title: 'The selected story\'s whole text as a galley, editable, with its copy fit' }, 'Story');
    this.toggle.addEventListener('click', () => this.setOpen(this.panel.hidden));
    toolbar.append(el('span', { class: 'group' }, this.toggle));
    this.title = el('h2', {}, 'Story');
    this.summary = el('p', { class: 'summary', role: 'status' });
    this.list = el('div', { class: 'parts' });
    this.panel = el('aside', { id: 'story-editor', 'aria-label': 'Story editor', hidden: true }, this.title, this.summary, this.list);
    main.insertBefore(this.panel, before);
    state.subscribe((changed) => { if (changed.has('model') && !this.panel.hidden) this.draw(); });
  }

  setOpen(open) {
    this.panel.hidden = !open;
    this.toggle.setAttribute('aria-pressed', String(open));
    if (open) this.draw();
    else this.flushAll();
  }

  // The story of the selection (a box or a group of the story); the one shown stays while nothing
  // of another story is selected.
  selectedStory() {
    const m = this.state.model;
    if (!m) return null;
    const byId = new Map(m.boxes.map((b) => [b.id, b]));
    for (const id of m.selection || []) {
      const box = byId.get(id);
      if (box?.story) return box.story;
      for (const member of box?.members || []) if (byId.get(member)?.story) return byId.get(member).story;
    }
    return this.story && m.boxes.some((b) => b.story === this.story) ? this.story : null;
  }

  // The story's text boxes in galley order (on the page, top to bottom within a kind).
  storyBoxes(code) {
    return (this.state.model?.boxes || [])
      .filter((b) => b.kind === 'text' && b.story === code)
      .map((b) => ({ box: b, part: partOf(b.tag) }))
      .sort((a, b) => a.part.rank - b.part.rank || a.box.bounds[0] - b.box.bounds[0] || a.box.bounds[1] - b.box.bounds[1]);
  }

  draw() {
    const code = this.selectedStory();
    if (code !== this.story) {
      this.flushAll();
      this.story = code;
      this.parts.clear();
      this.list.replaceChildren();
    }
    if (!code) {
      this.title.textContent = 'Story';
      this.summary.textContent = 'Select a story on the page to see its whole text here.';
      this.list.replaceChildren();
      return;
    }
    this.title.textContent = `Story ${code}`;
    const boxes = this.storyBoxes(code);
    const seen = new Set();
    for (const { box, part } of boxes) {
      seen.add(box.id);
      let p = this.parts.get(box.id);
      if (!p) p = this.addPart(box, part);
      p.box = box;
      p.label.textContent = part.name;
      const fit = copyFit(box);
      p.fit.textContent = fit.words;
      p.fit.dataset.state = fit.over ? 'over' : fit.short ? 'short' : 'fits';
      Object.assign(p.fit.dataset, { set: fit.set, over: fit.over, short: fit.short });
      // The host's text is shown unless the page maker's edit of this part is still on its way.
      const host = shown(box.text);
      if (!p.timer && !p.sending && host !== p.base) {
        const focused = document.activeElement === p.area;
        const [s, e] = [p.area.selectionStart, p.area.selectionEnd];
        p.area.value = host;
        p.base = host;
        if (focused) p.area.setSelectionRange(Math.min(s, host.length), Math.min(e, host.length));
      }
      this.list.append(p.node);  // in galley order
      grow(p.area);
    }
    for (const [id, p] of this.parts) {
      if (!seen.has(id)) { clearTimeout(p.timer); p.node.remove(); this.parts.delete(id); }
    }
    const body = boxes.filter(({ part }) => part.name === 'Body').map(({ box }) => copyFit(box));
    const set = body.reduce((n, f) => n + f.set, 0), over = body.reduce((n, f) => n + f.over, 0);
    const short = body.reduce((n, f) => n + f.short, 0);
    this.summary.textContent = body.length
      ? `Body sets ${set} lines: ${over ? `${over} over` : short ? `${short} short` : 'it fits'}`
      : 'This story has no body on the page.';
  }

  addPart(box, part) {
    const area = el('textarea', { spellcheck: 'true', rows: '2', 'aria-label': part.name, dataset: { box: box.id } });
    const label = el('span', { class: 'name' });
    const fit = el('span', { class: 'fit' });
    const node = el('section', { class: 'part', dataset: { box: box.id } }, el('header', {}, label, fit), area);
    const p = { box, node, area, label, fit, base: shown(box.text), timer: 0, sending: null };
    area.value = p.base;
    area.addEventListener('input', () => {
      grow(area);
      clearTimeout(p.timer);
      p.timer = setTimeout(() => this.commit(p), PAUSE_MS);
    });
    area.addEventListener('blur', () => this.commit(p));
    area.addEventListener('keydown', (e) => this.onKey(e, p));
    this.parts.set(box.id, p);
    return p;
  }

  // Undo and redo in the galley are the page's: the edit typed so far goes first.
  async onKey(e, p) {
    const key = e.key.toLowerCase();
    if (!e.ctrlKey || e.altKey || !['z', 'y'].includes(key)) return;
    e.preventDefault();
    await this.commit(p);
    await p.sending;
    this.send({ cmd: key === 'y' || e.shiftKey ? 'redo' : 'undo' });
  }

  flushAll() {
    for (const p of this.parts.values()) if (p.timer) this.commit(p);
  }

  // Sends the part's edit: its box selected, the changed range at the caret, the new text typed.
  commit(p) {
    clearTimeout(p.timer);
    p.timer = 0;
    const before = p.base, after = p.area.value;
    const change = changeBetween(before, after);
    if (!change) return p.sending;
    p.base = after;
    const run = async () => {
      await p.sending;
      // The page changed this part meanwhile (an undo, a flow): the edit is not made over it.
      const now = this.state.model?.boxes.find((b) => b.id === p.box.id);
      if (!now || shown(now.text) !== before) {
        this.said?.refused('The story changed on the page meanwhile: the galley shows it again; make your edit once more.');
        return false;
      }
      for (const command of [{ cmd: 'select-box', box: p.box.id }, { cmd: 'caret', start: change.start, end: change.end },
        { cmd: 'type', text: change.text }]) {
        const answer = await this.send(command).catch(() => ({ ok: false }));
        if (answer.ok === false) return false;
      }
      return true;
    };
    // Edits of a part go in turn; the host's text is shown again once the last one is answered.
    const mine = run().then((made) => {
      if (p.sending === mine) p.sending = null;
      if (!made) p.base = null;  // the host's text is shown again
      this.draw();
    });
    p.sending = mine;
    return mine;
  }
}

// A text field as tall as its text.
function grow(area) {
  area.style.height = 'auto';
  area.style.height = `${area.scrollHeight + 2}px`;
}
