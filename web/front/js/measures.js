// The selection's measures in the toolbar: X and Y of its top-left corner on the page, W and H, and
// a text box's columns, in the house's unit (points or inches). A value typed (Enter or Tab) moves the selection or
// drags a side of the box by the difference, with the host's own move and handle commands, so it is
// one undo step and snapped as a drag would be when snapping is on.
import { el } from './text.js';
import { onUnitChange, readLength, showLength, unitLabel } from './units.js';

const FIELDS = [['x', 'X'], ['y', 'Y'], ['w', 'W'], ['h', 'H']];

// The bounds [t, l, b, r] around the selected boxes.
export function selectionBounds(model) {
  const chosen = (model?.boxes || []).filter((b) => b.selected);
  if (!chosen.length) return null;
  return chosen.map((b) => b.bounds).reduce((u, [t, l, b, r]) => [Math.min(u[0], t), Math.min(u[1], l), Math.max(u[2], b), Math.max(u[3], r)]);
}

const round = (v) => Math.round(v * 1000) / 1000;

export class Measures {
  constructor({ toolbar, state, send, said }) {
    this.state = state;
    this.send = send;
    this.said = said;
    this.inputs = new Map();
    const group = el('span', { class: 'group measures', id: 'measures' });
    this.group = group;
    for (const [name, label] of FIELDS) {
      const input = el('input', { type: 'text', inputmode: 'decimal', size: '7', 'aria-label': label, dataset: { measure: name } });
      // Enter or Tab takes the value (once: the host's answer redraws the fields); Esc or leaving
      // the field otherwise shows the selection's value again.
      input.addEventListener('keydown', (e) => {
        if (e.key === 'Enter' || e.key === 'Tab') {
          this.commit(name, input);
          // Enter gives the keys back to the page (the arrows nudge again).
          if (e.key === 'Enter') { e.preventDefault(); input.blur(); }
        }
        if (e.key === 'Escape') { e.preventDefault(); this.draw(); input.blur(); }
      });
      input.addEventListener('blur', () => setTimeout(() => this.draw(), 0));
      this.inputs.set(name, input);
      group.append(el('label', {}, label, input));
    }
    this.columns = el('span', { class: 'columns', title: 'Columns of the text box' });
    group.append(this.columns);
    toolbar.append(group);
    state.subscribe((changed) => { if (changed.has('model')) this.draw(); });
    onUnitChange(() => this.draw());
    this.draw();
  }

  // The selection's values as the host last told them (a field being typed in is left alone).
  draw() {
    const m = this.state.model;
    const u = selectionBounds(m);
    const top = u ? m.pageTops?.[m.boxes.find((b) => b.selected).page - 1] ?? 0 : 0;
    const values = u ? { x: u[1], y: u[0] - top, w: u[3] - u[1], h: u[2] - u[0] } : null;
    this.group.setAttribute('aria-label', `Measures of the selection (${unitLabel()})`);
    this.group.dataset.unit = unitLabel();
    for (const [name, input] of this.inputs) {
      input.disabled = !values;
      if (document.activeElement !== input) input.value = values ? showLength(values[name]) : '';
    }
    const one = m?.boxes.filter((b) => b.selected);
    this.columns.textContent = one?.length === 1 && one[0].kind === 'text' ? `${one[0].cols} col` : '';
  }

  commit(name, input) {
    const m = this.state.model;
    const u = selectionBounds(m);
    const value = readLength(input.value);
    if (!u || !Number.isFinite(value)) { this.draw(); return; }
    const top = m.pageTops?.[m.boxes.find((b) => b.selected).page - 1] ?? 0;
    const now = { x: u[1], y: u[0] - top, w: u[3] - u[1], h: u[2] - u[0] }[name];
    // The value as shown, typed again, is no move (an inch shown to four places is not the point it was).
    if (showLength(now) === String(input.value).trim()) return;
    const d = round(value - now);
    if (Math.abs(d) < 0.001) return;
    if (name === 'x' || name === 'y') {
      this.send({ cmd: 'move', dx: name === 'x' ? d : 0, dy: name === 'y' ? d : 0 });
      return;
    }
    const chosen = m.boxes.filter((b) => b.selected);
    if (chosen.length !== 1 || chosen[0].kind === 'group') {
      this.said.refused('A group is sized through its boxes: double-click the box to size it.');
      this.draw();
      return;
    }
    this.send({ cmd: 'resize-from', handle: name === 'w' ? 'r' : 'b', dx: name === 'w' ? d : 0, dy: name === 'h' ? d : 0 });
  }
}
