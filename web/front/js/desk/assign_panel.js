// Approving a story and assigning it to a page of an edition with a priority, with the page's
// stories and their total size against the page's room shown; taking it off again; the older story
// it replaces (a pair of similar stories). Approving and assigning are the desk chiefs' rights.
import { el } from '../text.js';
import { get, post } from './desk_api.js';

export class AssignPanel {
  constructor({ desk, say, onChange }) {
    Object.assign(this, { desk, say, onChange });
    this.story = null;
  }

  get root() { return document.getElementById('desk-assign'); }

  show(story) {
    this.story = story;
    const root = this.root;
    if (!root || !story.code) { root?.replaceChildren(); return; }
    const may = this.desk.me.mayApprove;
    const editions = el('select', { name: 'assign-edition', onchange: () => this.showPage() },
      ...this.desk.editions.map((e) => el('option', { value: e.code, selected: String(e.code) === this.desk.edition.value }, e.name)));
    const page = el('input', { name: 'assign-page', type: 'number', min: 1, max: 999, size: 4, onchange: () => this.showPage() });
    const priority = el('select', { name: 'assign-priority' }, el('option', {}, 'High'), el('option', { selected: true }, 'Low'));
    const similar = el('input', { name: 'assign-similar', size: 12, placeholder: 'story code' });
    const pairs = (story.similar || []).map((p) => (p.new === story.code ? `replaces ${p.old}` : `replaced by ${p.new}`));
    const placed = story.assignments.map((a) => `${this.desk.editionName(a.edition)} p. ${a.page}${a.flow === 'Y' ? ' (flown)' : ''}`);
    root.replaceChildren(
      el('h3', {}, 'Approve and assign'),
      el('p', {}, story.approved ? `Version ${story.version} is approved.` : `Version ${story.version} is a draft.`,
        placed.length ? ` On ${placed.join(', ')}.` : ' Not on a page.',
        pairs.length ? ` Similar stories: ${pairs.join(', ')} (the flow sets only one of them).` : ''),
      may ? el('div', { class: 'desk-buttons' },
        el('button', { type: 'button', id: 'desk-approve', disabled: story.approved, onclick: () => this.approve() }, 'Approve'),
        el('label', {}, ' Edition ', editions), el('label', {}, ' Page ', page), el('label', {}, ' Priority ', priority),
        el('label', {}, ' Replaces ', similar),
        el('button', { type: 'button', id: 'desk-assign-button', onclick: () => this.assign() }, 'Assign'),
        el('button', { type: 'button', id: 'desk-unassign', onclick: () => this.unassign() }, 'Unassign'))
        : el('p', { class: 'note' }, 'Approving and assigning is for the desk\'s chiefs.'),
      el('div', { id: 'desk-page' }));
  }

  field(name) { return this.root.querySelector(`[name="${name}"]`); }

  async showPage() {
    const target = document.getElementById('desk-page');
    const page = this.field('assign-page')?.value;
    if (!target || !page) { target?.replaceChildren(); return; }
    try {
      const p = await get('/desk/page', { edition: this.field('assign-edition').value, page, date: this.desk.day.value });
      const over = p.used > p.room;
      target.replaceChildren(
        el('p', { class: over ? 'over' : '' }, `Page ${p.page} ${p.title}: ${p.stories.length} stories, `
          + `${p.used} of ${p.room} column-lines (${p.columns} columns × ${p.linesPerColumn} lines)`),
        el('ul', {}, ...p.stories.map((s) => el('li', {},
          `${s.code} ${s.headline} — ${s.size.columns} × ${s.size.lines}${s.flow === 'Y' ? ', flown' : ''}, ${s.priority}`))));
    } catch (e) {
      target.replaceChildren(el('p', { class: 'over' }, e.message));
    }
  }

  async act(path, body, done) {
    try {
      await post(path, body);
      const page = this.field('assign-page')?.value;
      await this.desk.editor.open(this.story.code);
      // The panel is drawn again with the story: the page asked for stays shown.
      if (page) this.field('assign-page').value = page;
      await this.showPage();
      this.say(done);
      this.onChange();
    } catch (e) { this.say(e.message, true); }
  }

  approve() { return this.act('/desk/approve', { code: this.story.code }, `Approved ${this.story.code}.`); }

  assign() {
    const edition = Number(this.field('assign-edition').value);
    const page = Number(this.field('assign-page').value);
    return this.act('/desk/assign', { code: this.story.code, edition, page, priority: this.field('assign-priority').value,
      similarTo: this.field('assign-similar').value.trim() }, `Assigned ${this.story.code} to page ${page}.`);
  }

  unassign() {
    return this.act('/desk/unassign', { code: this.story.code, edition: Number(this.field('assign-edition').value) },
      `Took ${this.story.code} off the edition.`);
  }
}
