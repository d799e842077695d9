// The edition at a glance: every page of an edition for a paper day as a thumbnail in page order,
// spreads side by side, with who holds it, whether it is released, stories flown of those assigned,
// ads flowed against the plan, its last save on the server and the duplicate check. The server reads
// it from the newsroom database and the previews; it is asked again every few seconds while shown.
// A click on a page that is free and that the user may compose opens it in this workstation.
// Without a choice of the user's the server shows an edition the user composes pages of. Which user
// that is the server knows from the seat's own login, so a reload changes nothing.
import { clockOf, dayAfter, isDay, timeOf } from './stamps.js';
import { el } from './text.js';

const REFRESH_MS = 4000;
const OPEN_PAGE = 'page';

export class Overview {
  constructor({ root, toggle, state, send }) {
    this.root = root;
    this.toggle = toggle;
    this.state = state;
    this.send = send;
    this.edition = '';  // the user's choice ('' none yet: the server's)
    this.date = '';     // the same for the work day
    this.timer = null;
    this.data = null;
    this.stamp = 0;
    this.note = '';  // what the last click could not do
    toggle.addEventListener('click', () => (this.shown() ? this.hide() : this.show()));
  }

  shown() { return !this.root.hidden; }

  show() {
    this.root.hidden = false;
    this.toggle.setAttribute('aria-pressed', 'true');
    this.refresh();
  }

  hide() {
    document.querySelector('.ov-lightbox')?.remove();
    this.root.hidden = true;
    this.note = '';
    this.toggle.setAttribute('aria-pressed', 'false');
    clearTimeout(this.timer);
    this.timer = null;
  }

  async refresh() {
    clearTimeout(this.timer);
    if (!this.shown()) return;
    const q = new URLSearchParams();
    if (this.edition) q.set('edition', this.edition);
    if (this.date) q.set('date', this.date);
    try {
      const r = await fetch(`/overview/data?${q}`, { credentials: 'same-origin', cache: 'no-store' });
      const body = await r.json();
      if (!r.ok) throw new Error(body.error || r.statusText);
      this.data = body;
      this.stamp = Date.now();
      this.draw();
    } catch (error) {
      this.drawError(error.message);
    }
    if (this.shown()) this.timer = setTimeout(() => this.refresh(), REFRESH_MS);
  }

  drawError(text) {
    let bar = this.root.querySelector('.ov-error');
    if (!bar) { bar = el('p', { class: 'ov-error', role: 'alert' }); this.root.prepend(bar); }
    bar.textContent = `The overview could not be read: ${text}`;
  }

  // The head is made once and its parts brought up to date at each reading, so that a list the user
  // has open or a day being typed stays as it is while the pages are read again.
  head(d) {
    const h = this.parts || this.makeHead();
    const list = JSON.stringify(d.editions);
    if (h.editions.dataset.list !== list) {
      h.editions.replaceChildren(...d.editions.map((e) => el('option', { value: String(e.code) }, e.name)));
      h.editions.dataset.list = list;
    }
    if (h.editions.value !== String(d.edition)) h.editions.value = String(d.edition);
    h.viewOnly.hidden = !!d.editions.find((e) => e.code === d.edition)?.mayCompose;
    if (document.activeElement !== h.day) h.day.value = d.workDate;
    h.issue.textContent = `Issue ${d.issueDate}`;
    const counts = this.counts(d.pages);
    h.summary.textContent = `${d.pages.length} pages \u00b7 ${counts.held} in work \u00b7 ${counts.passed} passed \u00b7 ${counts.released} released`;
    h.stamp.textContent = `updated ${timeOf(new Date(this.stamp))}`;
    return h.root;
  }

  makeHead() {
    const h = {
      editions: el('select', { 'aria-label': 'Edition', class: 'ov-edition' }),
      viewOnly: el('span', { class: 'ov-view-only', title: 'You have no composing right on its pages.' }, 'view only'),
      // The work day written as every day of the workstation is (a date field would write it in the
      // browser's language), with a step to the day before and after.
      day: el('input', { type: 'text', 'aria-label': 'Work day', class: 'ov-date', size: 10, maxlength: 10,
        spellcheck: 'false', autocomplete: 'off', placeholder: 'yyyy-mm-dd' }),
      issue: el('span', { class: 'ov-issue' }),
      summary: el('span', { class: 'ov-summary' }),
      stamp: el('span', { class: 'ov-stamp' }),
    };
    h.editions.addEventListener('change', () => { this.edition = h.editions.value; this.refresh(); });
    h.day.addEventListener('change', () => this.goToDay(h.day.value.trim()));
    const step = (days, label, text) => {
      const b = el('button', { type: 'button', class: 'ov-day-step', 'aria-label': label, title: label }, text);
      b.addEventListener('click', () => this.goToDay(dayAfter(this.data.workDate, days)));
      return b;
    };
    h.root = el('div', { class: 'ov-head' }, el('h2', {}, 'Edition at a glance'), h.editions, h.viewOnly,
      el('span', { class: 'ov-day' }, el('label', {}, 'Work day ', h.day),
        step(-1, 'The day before', '\u2039'), step(1, 'The day after', '\u203a')),
      h.issue, h.summary, h.stamp);
    this.parts = h;
    return h;
  }

  // A day that is not one is said, and the pages of the day shown stay.
  goToDay(text) {
    if (!isDay(text)) {
      this.note = `"${text}" is not a day: write the work day as yyyy-mm-dd, e.g. ${this.data.workDate}.`;
      this.draw();
      return;
    }
    this.note = '';
    this.date = text;
    this.refresh();
  }

  counts(pages) {
    const n = (state) => pages.filter((p) => p.state === state).length;
    return { held: n('held'), passed: n('passed'), released: n('released') };
  }

  draw() {
    const d = this.data;
    const spreads = [];
    let current = null;
    for (const p of d.pages) {
      // The first page stands alone; an even page opens a spread with the odd page after it (by the
      // number printed on the page: a supplement's 34-35 face each other).
      if (!current || p.logical % 2 === 0) { current = el('div', { class: 'ov-spread' }); spreads.push(current); }
      current.append(this.card(d, p));
    }
    const note = this.note ? el('p', { class: 'ov-error', role: 'alert' }, this.note) : '';
    // The head stays in place (taken out, a list open in it would close and the day box lose its caret).
    const head = this.head(d);
    for (const n of [...this.root.childNodes]) if (n !== head) n.remove();
    if (head.parentNode !== this.root) this.root.prepend(head);
    this.root.append(note, el('div', { class: 'ov-grid' }, ...spreads));
  }

  card(d, p) {
    const st = { cls: p.state, text: p.stateLabel };
    const free = !p.holder;
    const openable = free && p.mayCompose;
    const thumb = p.preview
      ? el('img', { alt: `Page ${p.page}`, width: p.thumbWidth, height: p.thumbHeight,
          src: `/overview/preview?edition=${d.edition}&date=${d.workDate}&page=${p.page}&v=${encodeURIComponent(p.lastServerSave)}` })
      : el('div', { class: 'ov-blank', title: 'No preview yet' }, 'no preview');
    const count = (a, b) => `${a < 0 ? '?' : a} / ${b < 0 ? '?' : b}`;
    const holder = p.holder ? `${p.holderName || p.holder}${p.holderMachine ? ` (${p.holderMachine})` : ''}` : freeText(p);
    const why = openable ? 'Open this page' : !free ? `Held by ${holder}` : 'You may not compose this page';
    const card = el('button', {
      type: 'button', class: `ov-page ${st.cls}`, disabled: !openable, title: why,
      dataset: { page: String(p.page), state: st.cls }, 'aria-label': `Page ${p.page} ${p.title}: ${st.text}, ${holder}`,
    },
    // The state beside the page number, off the picture: a thumbnail's masthead is read.
    el('div', { class: 'ov-thumb' }, thumb),
    el('div', { class: 'ov-title' }, el('b', {}, String(p.logical)), el('span', { class: 'ov-name' }, p.title),
      el('span', { class: `ov-badge ${st.cls}` }, st.text)),
    el('dl', {},
      el('dt', {}, 'Holder'), el('dd', { class: `ov-holder${p.holder ? '' : p.lockRow ? ' given-back' : ' untaken'}`, title: holderTitle(p) },
        p.holder ? p.holderName || p.holder : freeText(p)),
      el('dt', {}, 'Stories'), el('dd', { class: 'ov-stories' }, count(p.storiesFlown, p.storiesAssigned)),
      el('dt', {}, 'Ads'), el('dd', { class: `ov-ads${p.adsPlanned >= 0 && p.adsFlowed >= 0 && p.adsFlowed < p.adsPlanned ? ' short' : ''}` },
        count(p.adsFlowed, p.adsPlanned)),
      el('dt', {}, 'Saved'), el('dd', { class: 'ov-saved' }, p.lastServerSave ? clockOf(p.lastServerSave) : '\u2013'),
      el('dt', {}, 'Dup. check'), el('dd', { class: 'ov-check', title: p.checkedAt ? `text stored at the pass, ${p.checkedAt}` : 'not passed yet' },
        p.checkedBoxes > 0 ? `${clockOf(p.checkedAt)}, ${p.checkedBoxes} box${p.checkedBoxes === 1 ? '' : 'es'}` : '\u2013'),
      // What the day's last check found and how the user answered it (empty when none is recorded).
      el('dd', { class: `ov-dups${p.duplicateHits > 0 ? ' found' : ''}` }, p.duplicates || '')));
    if (openable) card.addEventListener('click', () => this.open(d, p));
    if (!p.preview) return el('div', { class: 'ov-card' }, card);
    // Anyone may look at a page at screen size, held or not.
    const zoom = el('button', { type: 'button', class: 'ov-zoom', title: `Page ${p.logical} at screen size`,
      'aria-label': `Page ${p.logical} at screen size` }, '\u2922');
    zoom.addEventListener('click', () => this.enlarge(d, p));
    return el('div', { class: 'ov-card' }, card, zoom);
  }

  enlarge(d, p) {
    const src = `/overview/preview?edition=${d.edition}&date=${d.workDate}&page=${p.page}&size=screen&v=${encodeURIComponent(p.lastServerSave)}`;
    const close = el('button', { type: 'button', class: 'close', 'aria-label': 'Close' }, '\u00d7');
    const box = el('div', { class: 'ov-lightbox', role: 'dialog', 'aria-label': `Page ${p.logical} ${p.title}` },
      el('figure', {}, el('img', { src, alt: `Page ${p.logical} ${p.title}` }),
        el('figcaption', {}, `${p.logical} ${p.title} \u00b7 ${p.stateLabel}${p.lastServerSave ? ` \u00b7 saved ${p.lastServerSave}` : ''}`)),
      close);
    const done = () => box.remove();
    box.addEventListener('click', (e) => { if (e.target === box || e.target === close) done(); });
    // Its keys are its own (Escape closes it), not the host's; it stays while the overview refreshes.
    box.addEventListener('keydown', (e) => { e.stopPropagation(); if (e.key === 'Escape') done(); });
    document.body.append(box);
    close.focus();
  }

  // Opens the page as the page dialog does: the edition, the page, OK. A page the dialog does not
  // list (the edition's page set changed meanwhile) closes the dialog again and says so.
  async open(d, p) {
    this.hide();
    await this.send({ cmd: 'menu', path: 'Open &Page' });
    const dialog = () => this.state.dialogs?.find((x) => x.name === OPEN_PAGE);
    const rows = (item) => dialog()?.items?.find((i) => i.name === item)?.rows || [];
    if (!dialog()) return;
    const notListed = async (what) => {
      await this.send({ cmd: 'press', item: 'page.cancel' });
      this.note = `${what} is not in the page dialog's list; open it from Open Page.`;
      this.show();
    };
    const editionRow = rows('page.edition').findIndex((r) => r === d.editionName || r.startsWith(d.editionName));
    if (editionRow < 0) return notListed(d.editionName);
    await this.send({ cmd: 'pick', item: 'page.edition', row: editionRow });
    // The list shows the pages' titles; the hidden list beside it holds their numbers, row for row.
    let pageRow = rows('page.page-numbers').findIndex((r) => String(r).trim() === String(p.page));
    if (pageRow < 0) pageRow = rows('page.page').findIndex((r) => r === p.title);
    if (pageRow < 0) return notListed(`Page ${p.page}`);
    await this.send({ cmd: 'pick', item: 'page.page', row: pageRow });
    await this.send({ cmd: 'press', item: 'page.ok' });
  }
}

// A free page as its lock row tells it: given back (when) after someone worked on it, or never taken.
function freeText(p) {
  if (!p.lockRow) return 'not taken yet';
  return p.givenBackAt ? `given back ${clockOf(p.givenBackAt)}` : 'given back';
}

function holderTitle(p) {
  if (p.holder) return `held since ${p.heldSince || '?'} at ${p.holderMachine || '?'}`;
  if (!p.lockRow) return 'Nobody has opened this page today.';
  return `Free: given back to the newsroom${p.givenBackAt ? ` at ${p.givenBackAt}` : ''}${p.heldSince ? `; last taken ${p.heldSince}` : ''}.`;
}
