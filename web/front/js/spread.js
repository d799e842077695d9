// Two facing pages side by side (a spread) when this workstation holds both: the page in front as
// always, with its outlines and tools, and beside it the facing page as the host draws it. A click on
// the facing page brings it to the front, so each page keeps its own commands. Whether a page is
// held here is the newsroom's lock row's word, read as the status line reads it; a page not held here
// is never shown as part of a spread.
import { el } from './text.js';

// The bare file name of a document.
const baseName = (name) => String(name || '').split(/[\\/]/).pop();

// The page facing a page of a paper: even pages stand on the left, the odd page after them on the
// right; the front page faces none.
export function facingPage(number) {
  const n = Number(number);
  if (!Number.isInteger(n) || n < 2) return null;
  return n % 2 === 0 ? n + 1 : n - 1;
}

export class Spread {
  constructor({ toolbar, pageView, state, send, said, machine, lockStatus }) {
    this.pageView = pageView;
    this.state = state;
    this.send = send;
    this.said = said;
    this.machine = machine;
    this.on = false;
    this.facing = null;     // {name, left} of the facing page shown
    this.shownAt = null;    // {name, scale} of its picture
    this.asking = 0;
    this.toggle = el('button', { type: 'button', id: 'spread-toggle', 'aria-pressed': 'false',
      title: 'Show the facing page beside this one when this workstation holds both' }, 'Spread');
    this.toggle.addEventListener('click', () => this.setOn(!this.on));
    toolbar.append(el('span', { class: 'group' }, this.toggle));
    this.image = el('img', { alt: '' });
    this.label = el('span', { class: 'label' });
    this.sheet = el('div', { class: 'sheet facing', title: 'Click to work on this page' }, this.image, this.label);
    this.sheet.addEventListener('click', () => { if (this.facing) this.send({ cmd: 'front', name: this.facing.name }); });
    state.subscribe((changed) => { if (this.on && changed.has('documents')) this.update(); });
    lockStatus.onChange.push(() => { if (this.on) this.update(); });
    pageView.onLayout.push(() => this.place());
  }

  setOn(on) {
    this.on = on;
    this.toggle.setAttribute('aria-pressed', String(on));
    this.update();
  }

  // The lock row of an open page: its edition, day, printed number and holder.
  async lockOf(doc) {
    const file = baseName(doc.path || doc.name);
    const r = await fetch(`/overview/lock?${new URLSearchParams({ file })}`, { credentials: 'same-origin', cache: 'no-store' });
    if (!r.ok) return null;
    return r.json();
  }

  heldHere(row) {
    const machine = this.machine();
    return !!row?.holder && !!machine && String(row.holderMachine || '').toUpperCase() === machine.toUpperCase();
  }

  // The open page facing the one in front, when this workstation holds both; else null and why.
  async findFacing() {
    const docs = this.state.documents || { open: [] };
    const front = (docs.open || []).find((d) => d.name === docs.front);
    if (!front) return { why: 'No page is open.' };
    const rows = await Promise.all(docs.open.map((d) => this.lockOf(d).catch(() => null)));
    const frontRow = rows[docs.open.indexOf(front)];
    if (!frontRow) return { why: 'The page in front is not a page of the day\'s editions.' };
    if (!this.heldHere(frontRow)) return { why: 'This workstation does not hold the page in front.' };
    const number = frontRow.logical || frontRow.page;
    const wanted = facingPage(number);
    if (wanted == null) return { why: `Page ${number} faces no other page.` };
    const at = docs.open.findIndex((d, i) => d !== front && rows[i] && rows[i].edition === frontRow.edition &&
      rows[i].workDate === frontRow.workDate && Number(rows[i].logical || rows[i].page) === wanted);
    if (at < 0) return { why: `Page ${wanted}, facing this one, is not open here.` };
    if (!this.heldHere(rows[at])) return { why: `Page ${wanted}, facing this one, is not held by this workstation.` };
    return { name: docs.open[at].name, left: wanted < number, number: wanted };
  }

  async update() {
    const ask = ++this.asking;
    const found = this.on ? await this.findFacing() : { why: '' };
    if (ask !== this.asking) return;  // a later look is under way
    if (!found.name) {
      this.facing = null;
      this.toggle.title = found.why || 'Show the facing page beside this one when this workstation holds both';
      if (this.on && found.why) this.said.refused(`No spread: ${found.why}`);
    } else {
      this.facing = found;
      this.toggle.title = `Page ${found.number} stands beside this one`;
    }
    this.place();
  }

  // Puts the facing page beside the page in front (or takes it away), at the page view's zoom.
  place() {
    const view = this.pageView, root = view.root;
    const across = this.facing ? 2 : 1;
    root.classList.toggle('spread', !!this.facing);
    if (!this.facing || !view.sheet.isConnected) {
      this.sheet.remove();
      this.shownAt = null;
      if (view.across !== 1) { view.across = 1; view.layout(); }
      return;
    }
    if (view.across !== across) { view.across = across; view.layout(); return; }  // layout comes back here
    this.sheet.classList.toggle('left', this.facing.left);
    this.sheet.dataset.document = this.facing.name;
    this.label.textContent = `Page ${this.facing.number}`;
    if (!this.sheet.isConnected || this.sheet.parentNode !== root) root.append(this.sheet);
    const m = this.state.model;
    Object.assign(this.sheet.style, { width: `${m.pageWidth * view.zoom}px`, height: `${m.pageHeight * view.zoom}px` });
    const scale = view.scale();
    if (this.shownAt?.name !== this.facing.name || this.shownAt?.scale !== scale) this.draw(this.facing.name, scale);
  }

  // The facing page as the host draws it, whole, at the page view's scale.
  async draw(name, scale) {
    this.shownAt = { name, scale };
    const answer = await this.send({ cmd: 'render-document', name, page: 1, scale });
    if (this.shownAt?.name !== name || this.shownAt?.scale !== scale) return;
    if (answer.ok && answer.png) {
      this.image.src = `data:image/png;base64,${answer.png}`;
      this.image.dataset.scale = String(scale);
      // The facing page's own size (pixels at the scale) at the view's zoom.
      const zoom = this.pageView.zoom;
      Object.assign(this.sheet.style, { width: `${(answer.width / scale) * zoom}px`, height: `${(answer.height / scale) * zoom}px` });
    } else {
      this.shownAt = null;
    }
  }
}
