// The day's stories of an edition: code, headline, author, state (and on which page), size, pictures,
// last change, who has it open. Filtered by state and searched in the browser; read again every few
// seconds and whenever the window comes back to the front, so a flow on a page shows at once.
import { el } from '../text.js';
import { get } from './desk_api.js';

const REFRESH_MS = 5000;
const STATES = { draft: 'Draft', approved: 'Approved', assigned: 'Assigned', flown: 'Flown' };

export function stateText(story) {
  const pages = story.pages.map((p) => p.page);
  const on = story.state === 'flown' ? story.pages.filter((p) => p.flow === 'Y' || p.flow === 'y').map((p) => p.page) : pages;
  return STATES[story.state] + (on.length ? ` p. ${on.join(', ')}` : '');
}

export class StoryList {
  constructor({ root, edition, day, state, search, onOpen, say }) {
    Object.assign(this, { root, edition, day, state, search, onOpen, say });
    this.stories = [];
    this.selected = '';
    this.timer = null;
    for (const input of [state, search]) input.addEventListener('input', () => this.draw());
    for (const input of [edition, day]) input.addEventListener('change', () => this.refresh());
    window.addEventListener('focus', () => this.refresh());
    document.addEventListener('visibilitychange', () => { if (!document.hidden) this.refresh(); });
  }

  async refresh() {
    clearTimeout(this.timer);
    try {
      const body = await get('/desk/stories', { edition: this.edition.value, date: this.day.value });
      this.stories = body.stories;
      if (!this.day.value) this.day.value = body.date;
      this.draw();
    } catch (e) {
      this.say(e.message, true);
    }
    this.timer = setTimeout(() => this.refresh(), REFRESH_MS);
  }

  visible() {
    const want = this.state.value;
    const words = this.search.value.trim().toLowerCase();
    return this.stories.filter((s) => (!want || s.state === want) &&
      (!words || `${s.code} ${s.headline} ${s.author}`.toLowerCase().includes(words)));
  }

  draw() {
    const rows = this.visible().map((s) => el('tr', {
      class: `st-${s.state}${s.code === this.selected ? ' selected' : ''}`, dataset: { code: s.code },
      onclick: () => { this.selected = s.code; this.draw(); this.onOpen(s.code); },
    },
    el('td', { class: 'code' }, s.code),
    el('td', { class: 'headline' }, s.headline),
    el('td', {}, s.author),
    el('td', { class: 'state' }, stateText(s)),
    el('td', { class: 'size' }, `${s.size.columns} × ${s.size.lines}`),
    el('td', { class: 'pictures' }, s.pictures ? String(s.pictures) : ''),
    el('td', {}, s.changed.slice(11)),
    el('td', { class: 'held' }, s.heldBy)));
    const head = el('tr', {}, ...['Code', 'Headline', 'Author', 'State', 'Size', 'Pictures', 'Changed', 'Open by']
      .map((t) => el('th', {}, t)));
    const table = el('table', { class: 'desk-stories' }, el('thead', {}, head), el('tbody', {}, ...rows));
    const empty = rows.length ? [] : [el('p', { class: 'empty' }, this.stories.length ? 'No story fits the filter.' : 'No story for this day yet.')];
    this.root.replaceChildren(table, ...empty);
  }
}
