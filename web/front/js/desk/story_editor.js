// One story open for writing: headlines, crosser and its head, byline, dateline, the body with its
// local styles, and the format (columns, and lines per column or as long as it sets). The story is
// held while it is open here (others see who has it); Save writes it, and a save another editor's
// change overtook is refused with their change kept. Close gives the story back.
import { el } from '../text.js';
import { get, post } from './desk_api.js';
import { nodesToRuns, runsToNodes } from './body_text.js';
import { picturePanel } from './picture_panel.js';

const HOLD_MS = 60000;  // the hold is renewed while the story is open
const FIT_MS = 250;     // the copy fit is asked for once typing pauses this long

export class StoryEditor {
  constructor({ root, say, onChange, desk }) {
    Object.assign(this, { root, say, onChange, desk });
    this.story = null;
    this.revision = 0;
    this.readOnly = false;
    this.timer = null;
    this.fitTimer = null;
    this.fitAsked = 0;
    // Every change to the story's text or format sets it again.
    root.addEventListener('input', (e) => { if (!e.target.closest('#desk-assign')) this.scheduleFit(); });
    root.addEventListener('change', (e) => { if (!e.target.closest('#desk-assign')) this.scheduleFit(); });
  }

  // Where the story is set: the page it is assigned to in the desk's edition, else that edition's first.
  target() {
    const edition = Number(this.desk.edition.value) || 0;
    const on = (this.story?.assignments || []).find((a) => a.edition === edition);
    return { edition, page: on ? on.page : 0 };
  }

  scheduleFit() {
    clearTimeout(this.fitTimer);
    this.fitTimer = setTimeout(() => this.fit(), FIT_MS);
  }

  async fit() {
    const shown = this.root.querySelector('#desk-fit');
    if (!this.story || !shown) return;
    const asked = ++this.fitAsked;
    try {
      const f = await post('/desk/fit', { story: this.collect(), ...this.target() });
      if (asked !== this.fitAsked) return;  // a later keystroke's answer is on its way
      const per = `${f.lines} lines, ${f.linesPerColumn} a column in ${f.columns}`;
      const over = f.over === undefined ? ' (as long as it sets)' : f.over > 0 ? `: ${f.over} over` : f.over < 0 ? `: ${-f.over} short` : ': fits';
      shown.textContent = `Sets ${per}${over}`;
      shown.dataset.lines = f.lines;
      shown.classList.toggle('over', f.over > 0);
    } catch (e) {
      if (asked === this.fitAsked) shown.textContent = e.message;
    }
  }

  async open(code) {
    await this.close(false);
    let story;
    try {
      story = await get('/desk/story', { code });
    } catch (e) { this.say(e.message, true); return; }
    this.readOnly = false;
    if (story.holder && story.holder.code !== this.desk.me.code) {
      this.readOnly = true;
      this.say(`Held by ${story.holder.name} since ${story.holder.since}: shown read-only.`);
    } else {
      try {
        const held = await post('/desk/hold', { code });
        story.revision = held.revision;
      } catch (e) { this.readOnly = true; this.say(e.message, true); }
    }
    this.show(story);
  }

  create() {
    this.close(false);
    this.readOnly = false;
    this.show({ code: '', version: 1, revision: 0, headlines: [''], crosserHead: '', crosser: '', byline: '',
      dateline: '', body: [], columns: 2, lines: 0, setLines: 0, assignments: [], approved: false, status: 'Draft' });
  }

  async close(announce = true) {
    clearInterval(this.timer);
    this.timer = null;
    if (this.story?.code && !this.readOnly) await post('/desk/release', { code: this.story.code }).catch(() => {});
    this.story = null;
    this.root.hidden = true;
    if (announce) this.onChange();
  }

  show(story) {
    this.story = story;
    this.revision = story.revision;
    this.root.hidden = false;
    const ro = this.readOnly;
    const field = (name, label, value, size = 60) => el('label', { class: 'field' }, label,
      el('input', { name, value: value || '', size, disabled: ro }));
    const heads = [0, 1, 2].map((i) => field(`headline${i}`, i ? `Headline ${i + 1}` : 'Headline', story.headlines[i], 70));
    this.body = el('div', { class: 'desk-body', contenteditable: ro ? 'false' : 'true', spellcheck: 'true',
      'aria-label': 'Body' });
    this.body.append(runsToNodes(story.body));
    const styleButton = (command, label, title) => el('button', { type: 'button', title, disabled: ro,
      onmousedown: (e) => e.preventDefault(),
      onclick: () => { this.body.focus(); document.execCommand(command === 'roman' ? 'fontName' : command, false, command === 'roman' ? 'Roman' : null); } }, label);
    const tools = el('div', { class: 'desk-styles' },
      styleButton('bold', el('b', {}, 'B'), 'Bold'), styleButton('italic', el('i', {}, 'I'), 'Italic'),
      styleButton('superscript', 'x²', 'Superscript'), styleButton('subscript', 'x₂', 'Subscript'),
      styleButton('roman', 'Roman', 'The roman font (the story is in its script font)'));
    const columns = el('select', { name: 'columns', disabled: ro },
      ...[1, 2, 3, 4, 5, 6, 7, 8].map((n) => el('option', { value: n, selected: n === story.columns }, String(n))));
    const lines = el('input', { name: 'lines', type: 'number', min: 1, max: 1000, value: story.lines || '', disabled: ro,
      placeholder: 'as long as it sets', size: 6 });
    const state = story.code
      ? `${story.code}, version ${story.version}${story.approved ? ', approved' : ', draft'}`
      : 'New story';
    const importFile = el('input', { type: 'file', name: 'import-file', disabled: ro,
      accept: '.docx,.odt,.html,.htm,.md,.txt', onchange: () => this.importBody(importFile) });
    const buttons = el('div', { class: 'desk-buttons' },
      el('button', { type: 'button', id: 'desk-save', disabled: ro, onclick: () => this.save() }, 'Save'),
      el('button', { type: 'button', onclick: () => this.close() }, 'Close'),
      el('label', { class: 'import' }, ' Body from a file ', importFile));
    this.root.replaceChildren(
      el('h2', {}, state),
      ...heads,
      field('crosserHead', 'Crosser head', story.crosserHead, 30),
      field('crosser', 'Crosser', story.crosser, 70),
      field('byline', 'Byline', story.byline, 35),
      field('dateline', 'Dateline', story.dateline, 20),
      el('div', { class: 'desk-format' }, el('label', {}, 'Columns ', columns),
        el('label', {}, ' Lines per column ', lines), el('span', { id: 'desk-fit', 'aria-live': 'polite' })),
      tools, this.body, buttons,
      story.code && !ro ? picturePanel(story, { say: this.say, reopen: () => this.open(story.code) }) : '',
      el('div', { id: 'desk-assign' }));
    this.desk.assign.show(story);
    this.fit();
    if (!ro && story.code) this.timer = setInterval(() => post('/desk/hold', { code: story.code }).catch(() => {}), HOLD_MS);
  }

  // The body read from a .docx, .odt, .html, .md or .txt file takes the place of the one in the field.
  async importBody(input) {
    const chosen = input.files[0];
    if (!chosen) return;
    try {
      const r = await fetch(`/desk/import?${new URLSearchParams({ name: chosen.name })}`,
        { method: 'POST', credentials: 'same-origin', body: chosen });
      const answer = await r.json().catch(() => ({ error: r.statusText }));
      if (!r.ok) throw new Error(answer.error || r.statusText);
      this.body.replaceChildren(runsToNodes(answer.body));
      this.say(`The body is read from ${chosen.name}; save to keep it.`);
      this.scheduleFit();
    } catch (e) { this.say(e.message, true); }
    input.value = '';
  }

  value(name) { return this.root.querySelector(`[name="${name}"]`).value; }

  collect() {
    return {
      code: this.story.code,
      headlines: [0, 1, 2].map((i) => this.value(`headline${i}`).trim()).filter((h, i) => i === 0 || h),
      crosserHead: this.value('crosserHead').trim(),
      crosser: this.value('crosser').trim(),
      byline: this.value('byline').trim(),
      dateline: this.value('dateline').trim(),
      columns: Number(this.value('columns')),
      lines: Number(this.value('lines')) || 0,
      body: nodesToRuns(this.body),
    };
  }

  async save() {
    try {
      const saved = await post('/desk/save', { story: this.collect(), revision: this.revision, ...this.target() });
      const wasNew = !this.story.code;
      this.story.code = saved.code;
      this.revision = saved.revision;
      if (wasNew || saved.version !== this.story.version) await this.open(saved.code);
      this.say(`Saved ${saved.code}, version ${saved.version}.`);
      this.onChange();
    } catch (e) {
      this.say(e.message, true);
    }
  }
}
