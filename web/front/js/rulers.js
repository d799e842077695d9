// Rulers along the top and the left of the page view, in the house's unit (points or inches), their
// zero at the page's top-left corner; the part inside the page's margins is white and each column of
// the page's grid is marked on the top ruler. Shown or hidden with a toolbar button the browser
// remembers. Drawn on canvases over the page view's top and left edges (which make room for them).
import { gridShapes } from './guides.js';
import { ShownSwitch } from './shownswitch.js';
import { el } from './text.js';
import { houseUnit, onUnitChange, pointsPerUnit } from './units.js';

export const RULER_PX = 18;

// Steps between labelled ticks, in the unit, and how many small ticks each step holds.
const STEPS = {
  inches: [[0.25, 2], [0.5, 4], [1, 8], [2, 4], [5, 5], [10, 10]],
  points: [[6, 6], [12, 4], [36, 6], [72, 6], [144, 4], [360, 5], [720, 4]],
};

// The first step whose labels stand at least `minPx` apart at this zoom (points have the longer labels).
export function rulerStep(unit, zoom, minPx = unit === 'inches' ? 34 : 48) {
  const per = unit === 'inches' ? 72 : 1;
  const steps = STEPS[unit];
  return steps.find(([step]) => step * per * zoom >= minPx) || steps[steps.length - 1];
}

export class Rulers {
  constructor({ pageView, state, host, toolbar }) {
    this.pageView = pageView;
    this.state = state;
    this.host = host;  // the element the page view stands in (positioned)
    this.top = el('canvas', { class: 'ruler', id: 'ruler-top', 'aria-hidden': 'true' });
    this.left = el('canvas', { class: 'ruler', id: 'ruler-left', 'aria-hidden': 'true' });
    this.corner = el('div', { class: 'ruler-corner', id: 'ruler-corner', title: 'Ruler unit' });
    host.append(this.top, this.left, this.corner);
    this.switch = new ShownSwitch({ toolbar, id: 'rulers-toggle', label: 'Rulers', key: 'folio.rulers',
      title: 'Show or hide the rulers', onChange: () => this.apply() });
    const again = () => this.schedule();
    pageView.root.addEventListener('scroll', again, { passive: true });
    new ResizeObserver(again).observe(pageView.root);
    new ResizeObserver(again).observe(pageView.sheet);
    state.subscribe((changed) => { if (changed.has('model')) again(); });
    onUnitChange(again);
    this.apply();
  }

  // The page view makes room along its top and left while the rulers show.
  apply() {
    document.body.classList.toggle('with-rulers', this.switch.shown);
    this.pageView.layout?.(false);
    this.schedule();
  }

  schedule() {
    if (this.pending) return;
    this.pending = requestAnimationFrame(() => { this.pending = 0; this.draw(); });
  }

  draw() {
    const m = this.state.model;
    const visible = this.switch.shown && m && this.pageView.sheet.isConnected;
    for (const node of [this.top, this.left, this.corner]) node.hidden = !visible;
    if (!visible) return;
    const view = this.pageView.root;
    const hostBox = this.host.getBoundingClientRect();
    const viewBox = view.getBoundingClientRect();
    const page = this.pageView.layer.getBoundingClientRect();
    const x0 = viewBox.left - hostBox.left, y0 = viewBox.top - hostBox.top;
    const zoom = this.pageView.zoom;
    const unit = houseUnit();
    this.corner.textContent = unit === 'inches' ? 'in' : 'pt';
    Object.assign(this.corner.style, { left: `${x0}px`, top: `${y0}px`, width: `${RULER_PX}px`, height: `${RULER_PX}px` });
    const across = view.clientWidth, down = view.clientHeight;
    this.place(this.top, x0 + RULER_PX, y0, across, RULER_PX);
    this.place(this.left, x0, y0 + RULER_PX, RULER_PX, down);
    const shapes = gridShapes(m);
    // Screen offset of the page's zero from each ruler's start.
    const zeroX = page.left - (viewBox.left + RULER_PX), zeroY = page.top - (viewBox.top + RULER_PX);
    const live = shapes?.live || [0, 0, m.pageHeight, m.pageWidth];
    this.paint(this.top, 'x', across, zeroX, zoom, unit, [live[1], live[3]], m.pageWidth, shapes?.columns || []);
    this.paint(this.left, 'y', down, zeroY, zoom, unit, [live[0], live[2]], m.pageHeight, []);
    this.top.dataset.unit = this.left.dataset.unit = unit;
    this.top.dataset.zero = String(Math.round(zeroX));
    this.left.dataset.zero = String(Math.round(zeroY));
  }

  place(canvas, left, top, width, height) {
    const dpr = window.devicePixelRatio || 1;
    Object.assign(canvas.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px` });
    canvas.width = Math.max(1, Math.round(width * dpr));
    canvas.height = Math.max(1, Math.round(height * dpr));
    canvas.getContext('2d').setTransform(dpr, 0, 0, dpr, 0, 0);
  }

  // One ruler: grey off the page, light inside the page, white inside the margins, the columns marked,
  // ticks and labels in the unit. `length` is the ruler's screen length, `zero` the page's zero on it.
  paint(canvas, axis, length, zero, zoom, unit, [liveFrom, liveTo], pageLength, columns) {
    const ctx = canvas.getContext('2d');
    const across = axis === 'x';
    const rect = (from, to, colour) => {
      ctx.fillStyle = colour;
      const a = zero + from * zoom, b = zero + to * zoom;
      if (across) ctx.fillRect(a, 0, b - a, RULER_PX); else ctx.fillRect(0, a, RULER_PX, b - a);
    };
    ctx.fillStyle = '#c9c9c4';
    ctx.fillRect(0, 0, across ? length : RULER_PX, across ? RULER_PX : length);
    rect(0, pageLength, '#e6e6e1');
    rect(liveFrom, liveTo, '#fdfdfb');
    for (const [from, to] of columns) rect(from, to, '#ffffff');
    ctx.strokeStyle = 'rgba(0, 140, 180, .55)';
    for (const [from, to] of columns) {
      for (const at of [from, to]) {
        const p = Math.round(zero + at * zoom) + 0.5;
        ctx.beginPath();
        if (across) { ctx.moveTo(p, RULER_PX - 6); ctx.lineTo(p, RULER_PX); } else { ctx.moveTo(RULER_PX - 6, p); ctx.lineTo(RULER_PX, p); }
        ctx.stroke();
      }
    }
    const per = pointsPerUnit();
    const [step, parts] = rulerStep(unit, zoom);
    const stepPx = step * per * zoom;
    const first = Math.floor(-zero / stepPx) - 1, last = Math.ceil((length - zero) / stepPx) + 1;
    ctx.strokeStyle = '#55554f';
    ctx.fillStyle = '#2d2d29';
    ctx.font = '9px system-ui, "DejaVu Sans", sans-serif';
    ctx.textBaseline = 'top';
    ctx.beginPath();
    for (let k = first; k <= last; k++) {
      for (let part = 0; part < parts; part++) {
        const p = Math.round(zero + (k + part / parts) * stepPx) + 0.5;
        if (p < 0 || p > length) continue;
        const tick = part === 0 ? RULER_PX : part * 2 === parts ? 7 : 4;
        if (across) { ctx.moveTo(p, RULER_PX - tick); ctx.lineTo(p, RULER_PX); } else { ctx.moveTo(RULER_PX - tick, p); ctx.lineTo(RULER_PX, p); }
      }
    }
    ctx.stroke();
    for (let k = first; k <= last; k++) {
      const p = Math.round(zero + k * stepPx);
      if (p < -20 || p > length + 20) continue;
      const label = String(Math.round(k * step * 100) / 100);
      if (across) {
        ctx.fillText(label, p + 2, 1);
      } else {
        ctx.save();
        // Turned a quarter to the right: the letters' tops face the page.
        ctx.translate(RULER_PX - 1, p + 2);
        ctx.rotate(Math.PI / 2);
        ctx.fillText(label, 0, 0);
        ctx.restore();
      }
    }
  }
}
