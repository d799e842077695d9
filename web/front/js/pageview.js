// The page as the host renders it (a PNG from `render`, drawn into a canvas, asked for again when
// the host names a region of the page dirty), with an SVG layer over it: box outlines,
// selection handles, column guides, overset marks and the ghosts of drags. The mouse goes to the
// host as clicks and drags in document points; zoom is the view's own. While the page has changed
// and its new picture is on its way, the old one is shown faded under "Drawing the page…": a picture
// of an older state is never shown as the page.
import { caretShapes } from './textcaret.js';
import { el, svg } from './text.js';

const HANDLE_PX = 7;
const MARGIN = 12;  // px around the sheet (its shadow)

// The width of a scroll bar on this screen (0 where scroll bars float over the content).
let scrollBar = null;
function scrollBarWidth() {
  if (scrollBar === null) {
    const probe = el('div', { style: 'position:absolute;top:-200px;width:100px;height:100px;overflow:scroll' });
    document.body.append(probe);
    scrollBar = probe.offsetWidth - probe.clientWidth;
    probe.remove();
  }
  return scrollBar;
}

export class PageView {
  constructor({ root, state, send, zoomLabel, pagesBar }) {
    this.root = root;
    this.state = state;
    this.send = send;
    this.zoomLabel = zoomLabel;
    this.pagesBar = pagesBar;
    this.zoomMode = 'page';
    this.zoom = 1;
    this.page = 1;
    this.shown = null;      // {document, page, scale} of the picture in the canvas
    this.rendering = false;
    this.pendingRender = null;
    this.wanted = 0;         // changes of the page seen: the picture shown is current when it was asked after the last
    this.drawn = 0;
    this.dirty = null;       // the page's region [t, l, b, r] changed since the picture shown was asked for
    this.drag = null;
    this.ghosts = [];
    this.highlight = null;    // {id, label}: a box a refusal is about, outlined until the next command
    this.holdGhosts = false;  // a drag is in progress: a picture arriving meanwhile keeps its ghost
    this.onShown = [];       // callbacks after the next picture is shown (timing, tests)
    this.overlays = [];      // drawers of the layer's own marks under the boxes' outlines (guides, overset counts)
    this.dragWatchers = [];  // told of a box drag as it goes (drag, dx, dy), and of its end (null)
    this.across = 1;         // pages side by side in the view (a spread: 2), for the fitting zooms
    this.onLayout = [];      // callbacks after the zoom and the sheet's size were set
    this.sheet = el('div', { class: 'sheet' });
    this.canvas = el('canvas', { id: 'page-image' });
    this.layer = svg('svg', { id: 'page-layer' });
    this.sheet.append(this.canvas, this.layer);
    this.drawing = el('div', { id: 'drawing', role: 'status', hidden: true },
      el('span', { class: 'spinner' }), el('span', { class: 'label' }, 'Drawing the page\u2026'));
    this.root.append(el('div', { class: 'empty' }, 'No page open'));
    state.subscribe((changed, answer) => this.onState(changed, answer));
    new ResizeObserver(() => this.layout()).observe(root);
    root.addEventListener('wheel', (e) => this.onWheel(e), { passive: false });
    this.layer.addEventListener('pointerdown', (e) => this.onDown(e));
    this.layer.addEventListener('pointermove', (e) => this.onMove(e));
    this.layer.addEventListener('pointerup', (e) => this.onUp(e));
    this.layer.addEventListener('dblclick', (e) => this.onDoubleClick(e));
  }

  // The item tool's double-click on a group takes the box under the pointer itself, with its handles,
  // as desktop layout programs do (Esc goes back to the group).
  onDoubleClick(e) {
    if (!this.model || this.model.tool !== 0) return;
    const p = this.point(e);
    const inner = this.hit(p, true);
    if (inner && inner.group != null) this.send({ cmd: 'select-inside', x: p.x, y: p.y });
  }

  // Esc with a box chosen inside its group: the group again. False when there is nothing to go back to.
  backToGroup() {
    const m = this.model;
    if (!m || m.tool !== 0 || m.selection?.length !== 1) return false;
    const box = m.boxes.find((b) => b.id === m.selection[0]);
    if (!box || box.group == null) return false;
    this.send({ cmd: 'select-outer' });
    return true;
  }

  get model() { return this.state.model; }

  // The zoom buttons keep the page point at the centre of the view where it is.
  setZoom(mode) {
    const r = this.root.getBoundingClientRect();
    this.zoomAbout(mode, r.left + this.root.clientWidth / 2, r.top + this.root.clientHeight / 2);
  }

  // Ctrl+wheel zooms about the pointer: the page point under it stays under it.
  onWheel(e) {
    if (!e.ctrlKey || !this.model) return;
    e.preventDefault();
    const factor = e.deltaY < 0 ? 1.1 : 1 / 1.1;
    this.zoomAbout(Math.min(8, Math.max(0.1, this.zoom * factor)), e.clientX, e.clientY);
  }

  // A new zoom, scrolled so that the page point at the screen point (x, y) stays there (as far as the
  // page can be scrolled: a page smaller than the view is centred).
  zoomAbout(mode, x, y) {
    const before = this.layer.getBoundingClientRect();
    const px = (x - before.left) / this.zoom, py = (y - before.top) / this.zoom;
    this.zoomMode = mode;
    this.layout();
    if (!this.model || !this.sheet.isConnected) return;
    const after = this.layer.getBoundingClientRect();
    this.root.scrollLeft += after.left + px * this.zoom - x;
    this.root.scrollTop += after.top + py * this.zoom - y;
  }

  onState(changed, answer) {
    const m = this.model;
    if (changed.has('model')) {
      if (!m) {
        this.root.replaceChildren(el('div', { class: 'empty' }, 'No page open'));
        this.shown = null;
        this.setDrawing(false);
        this.drawPagesBar();
        return;
      }
      if (!this.sheet.isConnected) this.root.replaceChildren(this.drawing, this.sheet);
      if (this.shown && this.shown.document !== m.document) {
        // Another page in front: nothing of the last one's picture stays on its sheet.
        this.page = 1;
        this.canvas.getContext('2d').clearRect(0, 0, this.canvas.width, this.canvas.height);
      }
      if (this.page > m.pages) this.page = 1;
      this.drawPagesBar();
      this.layout(false);
      this.drawLayer();
    }
    const touched = (answer.dirty || []).filter((d) => d.page === this.page);
    for (const d of touched) this.dirty = unite(this.dirty, d.rect);
    const dirty = touched.length > 0;
    if (m && (dirty || !this.shown || this.shown.document !== m.document || this.shown.page !== this.page)) {
      this.changed();
      this.render();
    }
  }

  // The page changed (or another page is in front): the picture shown is no longer the page's.
  changed() {
    this.wanted++;
    this.setDrawing(true);
  }

  setDrawing(on, text = 'Drawing the page\u2026') {
    this.drawing.hidden = !on;
    this.drawing.querySelector('.label').textContent = text;
    this.sheet.classList.toggle('drawing', on);
    this.canvas.dataset.current = String(!on);
  }

  drawPagesBar() {
    const m = this.model;
    this.pagesBar.replaceChildren();
    if (!m || m.pages <= 1) return;
    for (let p = 1; p <= m.pages; p++) {
      const b = el('button', { type: 'button', 'aria-pressed': p === this.page ? 'true' : 'false' }, `Page ${p}`);
      b.addEventListener('click', () => { this.page = p; this.shown = null; this.changed(); this.drawPagesBar(); this.layout(); });
      this.pagesBar.append(b);
    }
  }

  // The zoom for the mode, the sheet's size, and a new picture when the scale changed.
  layout(renderNow = true) {
    const m = this.model;
    if (!m) return;
    // The room without the scroll bar the view shows now (a fitted page needs none across) and
    // without the view's borders (the rulers' room along its top and left).
    const cs = getComputedStyle(this.root);
    const availW = this.root.offsetWidth - parseFloat(cs.borderLeftWidth) - parseFloat(cs.borderRightWidth) - 2 * MARGIN;
    const availH = this.root.offsetHeight - parseFloat(cs.borderTopWidth) - parseFloat(cs.borderBottomWidth) - 2 * MARGIN;
    const round = (z) => Math.floor(z * 1000) / 1000;
    const across = m.pageWidth * this.across;
    if (this.zoomMode === 'page') {
      this.zoom = round(Math.min(availW / across, availH / m.pageHeight));
    } else if (this.zoomMode === 'width') {
      this.zoom = round(availW / across);
      // Taller than the view: the scroll bar down the side takes its width from the page.
      if (m.pageHeight * this.zoom > availH) this.zoom = round((availW - scrollBarWidth()) / across);
    } else {
      this.zoom = Math.round(Number(this.zoomMode) * 1000) / 1000;
    }
    this.zoom = Math.max(0.05, this.zoom);
    const w = m.pageWidth * this.zoom, h = m.pageHeight * this.zoom;
    Object.assign(this.sheet.style, { width: `${w}px`, height: `${h}px` });
    Object.assign(this.canvas.style, { width: `${w}px`, height: `${h}px` });
    this.layer.setAttribute('width', w);
    this.layer.setAttribute('height', h);
    this.layer.setAttribute('viewBox', `0 0 ${m.pageWidth} ${m.pageHeight}`);
    this.zoomLabel.textContent = `${Math.round(this.zoom * 100)}%`;
    this.drawLayer();
    if (renderNow && (!this.shown || this.shown.scale !== this.scale() || this.shown.page !== this.page)) this.render();
    for (const f of this.onLayout) f();
  }

  // Pixels per point of the picture: the zoom on this screen's pixel density.
  scale() { return Math.round(this.zoom * (window.devicePixelRatio || 1) * 1000) / 1000; }

  // Asks the host for the page at the view's scale. The host keeps its picture and draws again only
  // the regions a change touched. The picture shown is the same page at the same scale: only the
  // region changed since is asked for and put in its place (the host cuts it from its own picture,
  // so the canvas stays the host's picture pixel for pixel); else the whole page.
  async render() {
    const m = this.model;
    if (!m) return;
    if (this.rendering) { this.pendingRender = true; return; }
    this.rendering = true;
    try {
      const page = this.page, document = m.document, scale = this.scale(), wanted = this.wanted;
      const same = this.shown && this.shown.document === document && this.shown.page === page && this.shown.scale === scale;
      const rect = same && this.dirty ? clip(this.dirty, m.pageWidth, m.pageHeight) : null;
      this.dirty = null;
      const answer = await this.send(rect ? { cmd: 'render', page, scale, rect } : { cmd: 'render', page, scale });
      if (answer.ok && answer.png) {
        const image = await decode(answer.png);
        const ctx = this.canvas.getContext('2d');
        // A zoom whose picture would be too large is drawn at a smaller scale, stretched here.
        const drawn = answer.scale ?? scale;
        if (rect) {
          // The region's pixels replace the old ones (its picture may have see-through pixels).
          const x = Math.floor(rect[1] * drawn), y = Math.floor(rect[0] * drawn);
          ctx.clearRect(x, y, answer.width, answer.height);
          ctx.drawImage(image, x, y);
        } else {
          this.canvas.width = answer.width;
          this.canvas.height = answer.height;
          ctx.clearRect(0, 0, answer.width, answer.height);
          ctx.drawImage(image, 0, 0);
        }
        this.shown = { document, page, scale };
        this.canvas.dataset.scale = String(drawn);
        this.canvas.dataset.page = String(page);
        this.canvas.dataset.document = document;
        // Asked after every change seen so far: the page as it is (a later change waits its turn).
        this.drawn = wanted;
        if (this.drawn === this.wanted && this.model?.document === document && this.page === page) this.setDrawing(false);
      } else if (rect) {
        // The region could not be had: the whole page next.
        this.shown = null;
        this.pendingRender = true;
      } else if (!this.pendingRender) {
        this.setDrawing(true, `The page could not be drawn${answer.error ? `: ${answer.error}` : ''}`);
      }
      if (!this.holdGhosts) this.clearGhosts();
      for (const f of this.onShown.splice(0)) f();
    } catch (error) {
      console.warn('render', error);
    } finally {
      this.rendering = false;
      if (this.pendingRender) {
        this.pendingRender = false;
        this.render();
      }
    }
  }

  // Document point of a pointer event.
  point(e) {
    const r = this.layer.getBoundingClientRect();
    const top = this.model.pageTops?.[this.page - 1] ?? 0;
    return { x: round3((e.clientX - r.left) / this.zoom), y: round3((e.clientY - r.top) / this.zoom + top) };
  }

  toPage(y) { return y - (this.model.pageTops?.[this.page - 1] ?? 0); }

  boxesOnPage() { return (this.model?.boxes || []).filter((b) => b.page === this.page); }

  // Whether bounds [t, l, b, r] lie wholly beside the page shown (on the pasteboard).
  offPage([t, l, bt, r]) {
    const top = this.model.pageTops?.[this.page - 1] ?? 0;
    return r <= 0 || l >= this.model.pageWidth || bt <= top || t >= top + this.model.pageHeight;
  }

  drawLayer() {
    const m = this.model;
    this.layer.replaceChildren();
    if (!m) return;
    for (const draw of this.overlays) draw(this.layer);
    const g = svg('g', {});
    for (const b of this.boxesOnPage()) {
      if (b.kind === 'group' && !b.selected) continue;
      const [t, l, bt, r] = b.bounds;
      // A box wholly off the page lies on the pasteboard: the page's picture does not show it, so it
      // is drawn here as a sheet of its own with its name, to be seen and picked up again.
      const aside = this.offPage(b.bounds);
      const rect = svg('rect', { x: l, y: this.toPage(t), width: r - l, height: bt - t,
        class: `box${aside ? ' aside' : ''}${b.selected ? ' selected' : ''}` });
      rect.dataset.box = String(b.id);
      if (b.tag) rect.dataset.tag = b.tag;
      g.append(rect);
      if (aside && b.kind !== 'group') {
        const label = svg('text', { x: l + 3 / this.zoom, y: this.toPage(t) + 12 / this.zoom, class: 'aside-label', 'font-size': 10 / this.zoom });
        label.textContent = b.tag || b.text || b.kind;
        g.append(label);
      }
      if (b.kind === 'text' && b.cols > 1) {
        const inset = b.inset || [0, 0, 0, 0];
        const inner = r - l - inset[1] - inset[3];
        const col = (inner - b.gutter * (b.cols - 1)) / b.cols;
        for (let c = 1; c < b.cols; c++) {
          const x = l + inset[1] + c * col + (c - 1) * b.gutter;
          for (const gx of [x, x + b.gutter]) {
            g.append(svg('line', { x1: gx, x2: gx, y1: this.toPage(t), y2: this.toPage(bt), class: 'guide' }));
          }
        }
      }
      if (b.overflow) {
        const s = 8 / this.zoom;
        const mark = svg('g', { class: 'overset-mark', 'data-box': b.id });
        mark.append(svg('rect', { x: r - s, y: this.toPage(bt) - s, width: s, height: s, class: 'overset' }),
          svg('path', { d: `M${r - s / 2} ${this.toPage(bt) - s * 0.8}v${s * 0.6}M${r - s * 0.8} ${this.toPage(bt) - s / 2}h${s * 0.6}`, class: 'overset-plus' }));
        g.append(mark);
      }
    }
    const hs = HANDLE_PX / this.zoom;
    for (const h of m.handles || []) {
      const page = this.pageOfY(h.y);
      if (page !== this.page) continue;
      const node = svg('rect', { x: h.x - hs / 2, y: this.toPage(h.y) - hs / 2, width: hs, height: hs, class: 'handle' });
      node.dataset.handle = h.handle;
      node.dataset.box = String(h.box);
      g.append(node);
    }
    this.layer.append(g);
    if (m.caret) this.layer.append(...caretShapes(m.caret, (y) => this.toPage(y), this.pageOfY(m.caret.at?.[1] ?? m.caret.rects?.[0]?.[0] ?? -1) === this.page));
    this.drawHighlight();
    for (const ghost of this.ghosts) this.layer.append(ghost);
  }

  // The box a refusal is about, outlined in red with its name over it.
  setHighlight(id, label = '') {
    const was = this.highlight;
    this.highlight = id == null ? null : { id, label };
    if (was || this.highlight) this.drawLayer();
  }

  drawHighlight() {
    const box = this.highlight && this.boxesOnPage().find((b) => b.id === this.highlight.id);
    if (!box) return;
    const [t, l, bt, r] = box.bounds;
    const g = svg('g', { class: 'in-the-way', 'data-box': box.id });
    const size = 12 / this.zoom;
    const label = svg('text', { x: l, y: Math.max(size, this.toPage(t) - size / 3), 'font-size': size });
    label.textContent = this.highlight.label;
    g.append(svg('rect', { x: l, y: this.toPage(t), width: r - l, height: bt - t }), label);
    this.layer.append(g);
  }

  pageOfY(y) {
    const tops = this.model.pageTops || [0];
    let page = 1;
    for (let i = 0; i < tops.length; i++) if (y >= tops[i]) page = i + 1;
    return page;
  }

  // The box under a document point the way the host's tools pick it: the item tool takes the
  // outermost group, the content tool the box itself; the topmost box wins.
  // A box chosen inside its group (a double-click) is taken as it is, so that a drag moves it alone.
  hit(p, inside = false) {
    const boxes = this.boxesOnPage().filter((b) => b.kind !== 'group');
    for (let i = boxes.length - 1; i >= 0; i--) {
      const [t, l, bt, r] = boxes[i].bounds;
      if (p.x >= l && p.x <= r && p.y >= t && p.y <= bt) {
        let box = boxes[i];
        if (this.model.tool === 0 && !inside) {
          const byId = new Map(this.model.boxes.map((b) => [b.id, b]));
          while (!box.selected && box.group != null && byId.has(box.group)) box = byId.get(box.group);
        }
        return box;
      }
    }
    return null;
  }

  handleAt(p) {
    const reach = HANDLE_PX / this.zoom;
    return (this.model.handles || []).find((h) => Math.abs(h.x - p.x) <= reach && Math.abs(h.y - p.y) <= reach) || null;
  }

  mods(e) { return [e.shiftKey && 'Shift', e.ctrlKey && 'Ctrl', e.altKey && 'Alt'].filter(Boolean); }

  onDown(e) {
    if (e.button !== 0 || !this.model) return;
    this.layer.setPointerCapture(e.pointerId);
    const p = this.point(e);
    const handle = this.handleAt(p);
    const target = handle ? null : this.hit(p);
    let moving = [];
    if (!handle && target) {
      moving = target.selected ? this.model.boxes.filter((b) => b.selected && b.page === this.page) : [target];
      if (e.shiftKey && !target.selected) moving = [...this.model.boxes.filter((b) => b.selected), target];
    }
    this.drag = { start: p, now: p, handle, moving, mods: this.mods(e), dragging: false };
    this.holdGhosts = true;
  }

  onMove(e) {
    if (!this.drag) return;
    const p = this.point(e);
    this.drag.now = p;
    const dx = p.x - this.drag.start.x, dy = p.y - this.drag.start.y;
    if (!this.drag.dragging && Math.hypot(dx, dy) * this.zoom < 3) return;
    this.drag.dragging = true;
    if (this.drag.handle) {
      const box = this.model.boxes.find((b) => b.id === this.drag.handle.box);
      if (box) this.setGhosts([resized(box.bounds, this.drag.handle.handle, dx, dy)]);
    } else if (this.drag.moving.length) {
      this.setGhosts(this.drag.moving.map((b) => [b.bounds[0] + dy, b.bounds[1] + dx, b.bounds[2] + dy, b.bounds[3] + dx]));
    }
    for (const f of this.dragWatchers) f(this.drag, dx, dy);
  }

  async onUp(e) {
    const drag = this.drag;
    this.drag = null;
    this.holdGhosts = false;
    if (!drag) return;
    if (drag.dragging) for (const f of this.dragWatchers) f(null);
    const p = this.point(e);
    if (!drag.dragging) {
      // A second click on the same spot selects the word, a third the paragraph (content tool).
      const t = performance.now(), last = this.lastClick;
      const count = last && t - last.t < 450 && Math.hypot(p.x - last.x, p.y - last.y) * this.zoom < 5 ? last.count + 1 : 1;
      this.lastClick = { t, x: p.x, y: p.y, count };
      if (count > 1 && this.model.tool === 1 && this.model.caret) {
        this.send({ cmd: 'select-text', unit: count === 2 ? 'word' : 'paragraph' });
        return;
      }
      this.send({ cmd: 'click', x: p.x, y: p.y, mods: drag.mods });
      return;
    }
    const t0 = performance.now();
    const shown = new Promise((resolve) => this.onShown.push(resolve));
    const answer = await this.send({ cmd: 'drag', x: drag.start.x, y: drag.start.y, x2: p.x, y2: p.y, mods: drag.mods })
      .catch(() => null);
    if (!answer?.ok || !(answer.dirty || []).length) this.clearGhosts();
    else await shown;
    window.folioTimings = window.folioTimings || [];
    window.folioTimings.push({ kind: 'drag', ms: performance.now() - t0 });
  }

  // Ghosts: rectangles in document bounds [t, l, b, r] shown until the next picture arrives.
  // `kind` names what the ghost says beside its shape ('refused': the drop would not be taken).
  setGhosts(rects, kind = '') {
    this.ghosts = rects.map(([t, l, b, r]) => svg('rect', {
      x: Math.min(l, r), y: this.toPage(Math.min(t, b)), width: Math.abs(r - l), height: Math.abs(b - t), class: `ghost ${kind}`.trim(),
    }));
    this.drawLayer();
  }

  clearGhosts() {
    if (!this.ghosts.length) return;
    this.ghosts = [];
    this.drawLayer();
  }

  // The document point under a screen point, or null off the page.
  pointAt(clientX, clientY) {
    if (!this.model || !this.sheet.isConnected) return null;
    const r = this.layer.getBoundingClientRect();
    if (clientX < r.left || clientX > r.right || clientY < r.top || clientY > r.bottom) return null;
    return this.point({ clientX, clientY });
  }
}

function resized([t, l, b, r], handle, dx, dy) {
  if (handle.includes('t')) t += dy;
  if (handle.includes('b')) b += dy;
  if (handle.includes('l')) l += dx;
  if (handle.includes('r')) r += dx;
  return [t, l, b, r];
}

function round3(v) { return Math.round(v * 1000) / 1000; }

// The region holding both (either may be null).
function unite(a, b) {
  if (!a) return [...b];
  if (!b) return a;
  return [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[2], b[2]), Math.max(a[3], b[3])];
}

// A region cut to the page; null when nothing of it is on the page.
function clip([t, l, b, r], width, height) {
  const c = [Math.max(0, t), Math.max(0, l), Math.min(height, b), Math.min(width, r)];
  return c[2] > c[0] && c[3] > c[1] ? c : null;
}

function decode(base64) {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = reject;
    image.src = `data:image/png;base64,${base64}`;
  });
}
