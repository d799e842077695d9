// Dragging a story palette row onto the page: the story is flowed where it is dropped, by the
// plug-in's own pick and click. While dragging, a ghost of the story's size (its columns on the
// page's column width, its lines) follows the pointer on the page. A drag that cannot flow (nothing
// listed, a drop off the page) says so in the status line.
import { rowWord } from './dialogs.js';
import { NOTHING_LISTED } from './refusals.js';
import { el } from './text.js';

const STORY_LIST = 'palette.stories';
const LEADING = 11.5;  // points a line of body text takes, for the ghost only
const HEADLINE = 40;  // points the headline takes above the body, for the ghost only

export class PaletteDrag {
  constructor({ dock, pageView, send, said, readOnly }) {
    this.readOnly = readOnly;
    this.pageView = pageView;
    this.send = send;
    this.said = said;
    this.drag = null;
    this.last = null;  // the story last dropped on the page: {headline}
    dock.addEventListener('pointerdown', (e) => this.onDown(e));
    addEventListener('pointermove', (e) => this.onMove(e));
    addEventListener('pointerup', (e) => this.onUp(e));
  }

  onDown(e) {
    const list = e.target.closest(`[data-name="${STORY_LIST}"]`);
    if (!list || e.button !== 0) return;
    const row = e.target.closest('tr.row');
    if (!row) {
      if (!list.querySelector('tr.row')) this.said.refused(NOTHING_LISTED);
      return;
    }
    // No text selection while a row is dragged; the row's click still picks it.
    e.preventDefault();
    const cells = [...row.children].map((td) => td.textContent);
    const headline = cells[cells.length - 1];
    this.drag = { row: rowWord(row), headline, size: parseSize(cells), x: e.clientX, y: e.clientY, label: null };
  }

  onMove(e) {
    const d = this.drag;
    if (!d) return;
    if (!d.label && Math.hypot(e.clientX - d.x, e.clientY - d.y) < 5) return;
    e.preventDefault();
    if (!d.label) {
      this.pageView.holdGhosts = true;
      d.label = el('div', { class: 'drag-ghost' }, d.headline);
      document.body.append(d.label);
    }
    Object.assign(d.label.style, { left: `${e.clientX + 12}px`, top: `${e.clientY + 8}px` });
    const p = this.pageView.pointAt(e.clientX, e.clientY);
    if (!p) { this.pageView.clearGhosts(); return; }
    const col = columnWidth(this.pageView.model);
    const w = d.size.columns * col.width + (d.size.columns - 1) * col.gutter;
    const h = HEADLINE + d.size.lines * LEADING;
    const x = snap(p.x, col);
    this.pageView.setGhosts([[p.y, x, p.y + h, x + w]]);
  }

  async onUp(e) {
    const d = this.drag;
    this.drag = null;
    if (!d?.label) return;
    d.label.remove();
    this.pageView.holdGhosts = false;
    const p = this.pageView.pointAt(e.clientX, e.clientY);
    if (!p) {
      this.pageView.clearGhosts();
      this.said.refused(`"${d.headline}" was dropped off the page: drop it on the page to flow it there.`);
      return;
    }
    const refusal = this.readOnly();
    if (refusal) { this.pageView.clearGhosts(); this.said.refused(refusal); return; }
    this.last = { headline: d.headline };
    const picked = await this.send({ cmd: 'pick', item: STORY_LIST, row: d.row });
    if (!picked.ok) { this.pageView.clearGhosts(); return; }
    const before = new Set((this.pageView.model?.boxes || []).map((b) => b.id));
    const flowed = await this.send({ cmd: 'click', x: p.x, y: p.y }).catch(() => null);
    // Refused (a message box instead of a flow, or nothing changed): no ghost stays on the page.
    if (!flowed?.ok || flowed.waiting === 'message' || !(flowed.dirty || []).length) { this.pageView.clearGhosts(); return; }
    const moved = movedToFit(p, (this.pageView.model?.boxes || []).filter((b) => !before.has(b.id) && b.kind !== 'group'),
      columnWidth(this.pageView.model));
    if (moved) this.said.noted(`"${d.headline}" was moved ${moved} to fit: it did not fit whole where it was dropped (inside the margins, clear of what stands on the page).`);
  }
}

// How far the story a flow made stands from its drop point, in words ("120 pt up and 208 pt left"),
// or '' when it stands there (a body put on its column start by less than a column is not moved).
// The story's text starts at the drop; a picture placed over it stands higher by its own design.
export function movedToFit(drop, boxes, col) {
  if (!boxes.length) return '';
  const text = boxes.filter((b) => b.kind === 'text' && !/^CAPTION$/i.test(b.tag || ''));
  const top = Math.min(...(text.length ? text : boxes).map((b) => b.bounds[0]));
  const left = Math.min(...boxes.map((b) => b.bounds[1]));
  const dy = top - drop.y, dx = left - drop.x;
  const ways = [];
  if (Math.abs(dy) > 1) ways.push(`${Math.round(Math.abs(dy))} pt ${dy < 0 ? 'up' : 'down'}`);
  if (Math.abs(dx) > (col.width + col.gutter) * 0.75) ways.push(`${Math.round(Math.abs(dx))} pt ${dx < 0 ? 'left' : 'right'}`);
  return ways.join(' and ');
}

// A palette row's size cell "lines*columns*words": lines and columns (20 x 2 when there is none).
function parseSize(cells) {
  for (const cell of cells) {
    const m = /^(\d+)\*(\d+)\*\d+$/.exec(cell);
    if (m) return { lines: Number(m[1]), columns: Math.max(1, Math.min(12, Number(m[2]))) };
  }
  return { lines: 20, columns: 2 };
}

// The page's column: the narrowest one-column text box's width, else a sixth of the page.
function columnWidth(model) {
  const widths = (model?.boxes || []).filter((b) => b.kind === 'text' && b.cols === 1)
    .map((b) => b.bounds[3] - b.bounds[1]).filter((w) => w > 40).sort((a, b) => a - b);
  const width = widths[0] || (model ? model.pageWidth / 6 : 100);
  return { width, gutter: 12, origin: 0 };
}

function snap(x, col) {
  const step = col.width + col.gutter;
  return Math.round((x - col.origin) / step) * step + col.origin;
}
