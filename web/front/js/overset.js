// Overset told clearly: each text box on the page with text left over carries the number of lines
// left over under its corner mark (the host sets the rest of the text to count them), and the status
// line lists the page's overset boxes; a click on one selects that box.
import { describeBox } from './messagenotes.js';
import { el, svg } from './text.js';

const lines = (n) => `${n} line${n === 1 ? '' : 's'}`;

// The text boxes of the page shown that have text left over, with how many lines.
export function oversetBoxes(pageView) {
  return pageView.boxesOnPage().filter((b) => b.kind === 'text' && b.overflow);
}

export class Overset {
  constructor({ pageView, state, send, status }) {
    this.pageView = pageView;
    this.state = state;
    this.send = send;
    this.list = el('span', { id: 'overset', role: 'status', hidden: true });
    status.insertBefore(this.list, status.querySelector('#transcript'));
    pageView.overlays.push((layer) => this.mark(layer));
    state.subscribe((changed) => { if (changed.has('model')) this.tell(); });
    // Another page of the document shown: its own boxes are listed.
    pageView.pagesBar.addEventListener('click', () => setTimeout(() => this.tell(), 0));
  }

  // The count under each overset box's corner mark, outside the box so that it hides none of its text.
  mark(layer) {
    const z = this.pageView.zoom;
    for (const b of oversetBoxes(this.pageView)) {
      const [, , bt, r] = b.bounds;
      const size = 10 / z;
      const text = b.overLines > 0 ? `+${lines(b.overLines)}` : 'overset';
      const width = (text.length * 5.6 + 8) / z;
      const y = this.pageView.toPage(bt) + 2 / z;
      const g = svg('g', { class: 'overset-count', 'data-box': b.id, 'data-lines': b.overLines ?? '' });
      const title = svg('title', {});
      title.textContent = b.overLines > 0 ? `${lines(b.overLines)} of text left over` : 'Text left over';
      const label = svg('text', { x: r - 4 / z, y: y + size * 1.05, 'font-size': size, 'text-anchor': 'end' });
      label.textContent = text;
      g.append(title, svg('rect', { x: r - width, y, width, height: size * 1.4, rx: 2 / z }), label);
      layer.append(g);
    }
  }

  tell() {
    const m = this.state.model;
    const boxes = m ? oversetBoxes(this.pageView) : [];
    this.list.hidden = !boxes.length;
    this.list.replaceChildren();
    if (!boxes.length) return;
    this.list.append(el('span', { class: 'label' }, `Overset (${boxes.length}):`));
    for (const b of boxes) {
      const name = describeBox(b, m.boxes);
      const button = el('button', { type: 'button', class: 'overset-entry', dataset: { box: String(b.id) },
        title: `Select ${name}` }, `${name.replace(/^the /, '')} +${b.overLines > 0 ? lines(b.overLines) : '?'}`);
      button.addEventListener('click', () => {
        // A story's box by its tag (a crosser may stand over its middle), any other by its middle.
        if (b.tag) { this.send(b.story ? { cmd: 'select', element: b.tag, code: b.story } : { cmd: 'select', element: b.tag }); return; }
        const [t, l, bt, r] = b.bounds;
        this.send({ cmd: 'select-inside', x: (l + r) / 2, y: (t + bt) / 2 });
      });
      this.list.append(button);
    }
  }
}
