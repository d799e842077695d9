// The content tool's caret and text selection over the page, drawn where the host says they are
// (the caret's edge and line, the selected range's rectangles, in document points). The caret blinks
// while the page maker pauses and stays solid while typing.
import { svg } from './text.js';

// SVG nodes for the caret of the model (`onPage`: it is on the page shown), mapped by `toPage`.
export function caretShapes(caret, toPage, onPage) {
  if (!caret || !onPage) return [];
  const g = svg('g', { class: 'text-caret', 'data-box': caret.box, 'data-start': caret.start, 'data-end': caret.end });
  for (const [t, l, b, r] of caret.rects || []) {
    g.append(svg('rect', { x: l, y: toPage(t), width: r - l, height: b - t, class: 'text-selection' }));
  }
  if (caret.at && caret.start === caret.end) {
    const [x, top, bottom] = caret.at;
    g.append(svg('line', { x1: x, x2: x, y1: toPage(top), y2: toPage(bottom), class: 'caret' }));
  }
  return [g];
}
