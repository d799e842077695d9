// Dragging a story palette row onto the page: the story is flowed where it is dropped, by the
// host's drop-story (the plug-in's own pick and click, one command and one undo step). While
// dragging, a ghost of the story's size follows the pointer on the page: its columns on the page's own
// grid, its depth from its lines, placed where the flow puts it (the body on the nearest column start,
// under the top margin, inside the margins), amber where it would cover what stands on the page (the
// flow then moves it to the nearest free place) and red where the drop would be refused (on a box the
// story cannot flow into, or a story larger than the room inside the margins). A drag that cannot
// flow (nothing listed, a drop off the page) says so in the status line.
import { gridShapes } from './guides.js';
import { rowWord } from './dialogs.js';
import { NOTHING_LISTED } from './refusals.js';
import { el } from './text.js';

const STORY_LIST = 'palette.stories';
const LEADING = 12;   // points a line of the house's body text takes once flowed, for the ghost only
const HEADLINE = 40;  // points the headline takes above the body, for the ghost only

export class PaletteDrag {
  constructor({ dock, pageView, send, said, readOnly, guides }) {
    this.readOnly = readOnly;
    this.guides = guides;  // shows the column the story's body lands on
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
    this.guides?.showLines(null);
    if (!p) { this.pageView.clearGhosts(); return; }
    const ghost = landing(this.pageView, p, d.size);
    const kind = ghost.refused ? 'refused' : ghost.moves ? 'moves' : '';
    if (!ghost.refused) this.guides?.showLines({ x: [ghost.bounds[1]], y: [] });
    this.pageView.setGhosts([ghost.bounds], kind);
    d.label.className = `drag-ghost ${kind}`.trim();
    d.label.textContent = ghost.why ? `${d.headline} \u2014 ${ghost.why}` : d.headline;
  }

  async onUp(e) {
    const d = this.drag;
    this.drag = null;
    if (!d?.label) return;
    d.label.remove();
    this.pageView.holdGhosts = false;
    this.guides?.showLines(null);
    const p = this.pageView.pointAt(e.clientX, e.clientY);
    if (!p) {
      this.pageView.clearGhosts();
      this.said.refused(`"${d.headline}" was dropped off the page: drop it on the page to flow it there.`);
      return;
    }
    const refusal = this.readOnly();
    if (refusal) { this.pageView.clearGhosts(); this.said.refused(refusal); return; }
    this.last = { headline: d.headline };
    const before = new Set((this.pageView.model?.boxes || []).map((b) => b.id));
    const flowed = await this.send({ cmd: 'drop-story', story: d.row, x: p.x, y: p.y }).catch(() => null);
    // Refused (a message box instead of a flow, or nothing changed): no ghost stays on the page.
    if (!flowed?.ok || flowed.waiting === 'message' || !(flowed.dirty || []).length) { this.pageView.clearGhosts(); return; }
    const moved = movedToFit(p, (this.pageView.model?.boxes || []).filter((b) => !before.has(b.id) && b.kind !== 'group'),
      columnOf(this.pageView.model));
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

// One of the page's columns: its width and the gutter to the next, from the page's own grid.
function columnOf(model) {
  const columns = gridShapes(model)?.columns || [];
  if (!columns.length) return { width: model?.pageWidth || 0, gutter: 0 };
  const width = columns[0][1] - columns[0][0];
  return { width, gutter: columns.length > 1 ? columns[1][0] - columns[0][1] : 0 };
}

// A palette row's size cell "lines*columns*words": lines and columns (20 x 2 when there is none).
function parseSize(cells) {
  for (const cell of cells) {
    const m = /^(\d+)\*(\d+)\*\d+$/.exec(cell);
    if (m) return { lines: Number(m[1]), columns: Math.max(1, Math.min(12, Number(m[2]))) };
  }
  return { lines: 20, columns: 2 };
}

// Where a story of this size dropped at page point p lands, in document bounds [t, l, b, r], and
// whether the drop is refused (with why). The flow starts the body on the column nearest the drop,
// no higher than the top margin, and moves the story inside the margins when it reaches past them.
// A drop on a box flows into it only when it is a body box and the content tool is held; on any other
// box it is refused.
export function landing(pageView, p, size) {
  const m = pageView.model;
  const top = m.pageTops?.[pageView.page - 1] ?? 0;
  const shapes = gridShapes(m);
  const live = shapes?.live || [0, 0, m.pageHeight, m.pageWidth];
  const columns = shapes?.columns?.length ? shapes.columns : [[live[1], live[3]]];
  const span = Math.min(size.columns, columns.length);
  const width = columns[span - 1][1] - columns[0][0];
  const depth = HEADLINE + size.lines * LEADING;
  const on = pageView.hit(p);
  if (on) {
    if (m.tool === 1 && on.kind === 'text' && /^BODYTEXT$/i.test(on.tag || '')) return { bounds: on.bounds, refused: false };
    return { bounds: [p.y, p.x, p.y + depth, p.x + width], refused: true, why: 'the spot is taken' };
  }
  if (width > live[3] - live[1] + 0.5 || depth > live[2] - live[0] + 0.5) {
    return { bounds: [p.y, p.x, p.y + depth, p.x + width], refused: true, why: 'larger than the room inside the margins' };
  }
  // The nearest column start, the first and the last column being as far as it goes.
  let start = 0;
  for (let i = 0; i < columns.length; i++) if (Math.abs(columns[i][0] - p.x) < Math.abs(columns[start][0] - p.x)) start = i;
  start = Math.min(start, columns.length - span);
  const left = columns[start][0];
  const y = Math.min(Math.max(p.y - top, live[0]), live[2] - depth) + top;
  const bounds = [y, left, y + depth, left + width];
  // Over what stands there the flow moves the story to the nearest free place (not drawn here).
  const covers = pageView.boxesOnPage().some((b) => b.kind !== 'group' && !pageView.offPage(b.bounds) && overlaps(bounds, b.bounds));
  return covers ? { bounds, refused: false, moves: true, why: 'goes to the nearest free place' } : { bounds, refused: false };
}

// Whether two bounds share some area (a rule, without depth or width, still stands in the way).
function overlaps([t, l, b, r], [bt, bl, bb, br]) {
  return l < Math.max(br, bl + 1) && r > bl && t < Math.max(bb, bt + 1) && b > bt;
}
