// Dragging a story palette row onto the page: the story is flowed where it is dropped, by the
// host's drop-story (the plug-in's own pick and click, one command and one undo step). While
// dragging, a ghost of the story's size (its columns on the page's column width, its lines) follows
// the pointer on the page. A drag that cannot flow (nothing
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
    const flowed = await this.send({ cmd: 'drop-story', story: d.row, x: p.x, y: p.y }).catch(() => null);
    // Refused (a message box instead of a flow, or nothing changed): no ghost stays on the page.
    if (!flowed?.ok || flowed.waiting === 'message' || !(flowed.dirty || []).length) this.pageView.clearGhosts();
  }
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
