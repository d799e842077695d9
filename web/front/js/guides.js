// The page's guides over its picture: the margins and the columns of the page's own grid (as the
// host has it from the page's row), shown or hidden with a toolbar button that the browser remembers;
// and, while a box is dragged, where the host would snap it with the line it snaps to (a column, a
// margin or another box's edge). The host answers the snap itself (`snap-preview`, the same rule a
// drop follows), so the ghost shows where the box will land.
import { ShownSwitch } from './shownswitch.js';
import { svg } from './text.js';

// The page's columns [left, right] and live area [t, l, b, r] from the model's grid (page points).
export function gridShapes(model) {
  const g = model?.grid;
  if (!g) return null;
  return {
    live: [g.top, g.left, model.pageHeight - g.bottom, model.pageWidth - g.right],
    columns: g.columnEdges || [],
  };
}

export class Guides {
  constructor({ pageView, state, send, toolbar }) {
    this.pageView = pageView;
    this.state = state;
    this.send = send;
    this.snap = null;     // {x: [...], y: [...]}: the lines the dragged box snaps to (document points)
    this.asking = false;  // a snap question is with the host
    this.next = null;     // the drag's latest point, asked when the host has answered
    this.ghosts = null;   // the dragged boxes where the host last said they would land
    this.switch = new ShownSwitch({ toolbar, id: 'guides-toggle', label: 'Guides', key: 'folio.guides',
      title: "Show or hide the page's margins and column guides", onChange: () => pageView.drawLayer() });
    pageView.overlays.push((layer) => this.draw(layer));
    pageView.dragWatchers.push((drag, dx, dy) => this.dragged(drag, dx, dy));
  }

  draw(layer) {
    const m = this.state.model;
    const shapes = gridShapes(m);
    if (shapes && this.switch.shown) {
      const g = svg('g', { class: 'page-guides', 'data-source': m.grid.page ? 'page' : 'host' });
      const [t, l, b, r] = shapes.live;
      g.append(svg('rect', { x: l, y: t, width: r - l, height: b - t, class: 'margin-guide' }));
      for (const [cl, cr] of shapes.columns) {
        for (const x of [cl, cr]) g.append(svg('line', { x1: x, x2: x, y1: t, y2: b, class: 'column-guide' }));
      }
      layer.append(g);
    }
    if (this.snap) {
      const g = svg('g', { class: 'snap-guides' });
      for (const x of this.snap.x) g.append(svg('line', { x1: x, x2: x, y1: 0, y2: m.pageHeight, class: 'snap-guide', 'data-axis': 'x' }));
      for (const y of this.snap.y) {
        const py = this.pageView.toPage(y);
        g.append(svg('line', { x1: 0, x2: m.pageWidth, y1: py, y2: py, class: 'snap-guide', 'data-axis': 'y' }));
      }
      layer.append(g);
    }
  }

  // Lines a drag of another kind lands on (a palette story's column), drawn with the layer's next
  // drawing; null takes them away.
  showLines(lines) {
    this.snap = lines;
  }

  // A drag goes on: the host is asked where it would snap (one question at a time, the latest point).
  dragged(drag, dx, dy) {
    if (!drag) {
      this.next = null;
      this.drag = null;
      this.ghosts = null;
      if (this.snap) { this.snap = null; this.pageView.drawLayer(); }
      return;
    }
    if (drag !== this.drag) this.ghosts = null;
    this.drag = drag;
    // Until the host answers for this point, the ghost stays where it last snapped (no flicker).
    if (this.ghosts) this.pageView.setGhosts(this.ghosts);
    this.next = { x: drag.start.x, y: drag.start.y, x2: drag.start.x + dx, y2: drag.start.y + dy };
    if (!this.asking) this.ask();
  }

  async ask() {
    const point = this.next;
    if (!point) return;
    this.next = null;
    this.asking = true;
    const drag = this.drag;
    let answer = null;
    try {
      answer = await this.send({ cmd: 'snap-preview', ...point });
    } catch { /* the drop asks again */ }
    this.asking = false;
    // The drag ended (or another began) meanwhile: its answer is of no use.
    if (drag !== this.pageView.drag || !drag?.dragging) return;
    const s = answer?.ok ? answer.snap : null;
    if (s) {
      this.snap = { x: s.x || [], y: s.y || [] };
      const rects = drag.handle ? [s.bounds]
        : drag.moving.map((b) => [b.bounds[0] + s.dy, b.bounds[1] + s.dx, b.bounds[2] + s.dy, b.bounds[3] + s.dx]);
      this.ghosts = rects;
      this.pageView.setGhosts(rects);
    }
    if (this.next) this.ask();
  }
}
