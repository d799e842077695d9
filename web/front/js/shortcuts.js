// The keys of the workstation and of the plug-in, in a panel opened with F1 or "?" (closed with Esc,
// F1 or its button). The plug-in's keys are what its raw-message handler acts on; the workstation's
// are the browser's habits built on the host's commands.
import { el } from './text.js';

export const SHORTCUTS = [
  ['The page', [
    ['Ctrl+S', 'Save the page'],
    ['Ctrl+Z / Ctrl+Y (Ctrl+Shift+Z)', 'Undo / Redo'],
    ['Ctrl+wheel', 'Zoom'],
  ]],
  ['Item tool', [
    ['Arrows', 'Nudge the selection 1 pt'],
    ['Alt+arrows', 'Nudge the selection 10 pt'],
    ['Double-click on a story', 'Select the box under the pointer inside its group, with its handles'],
    ['Esc', 'Back from a box to its group'],
    ['Delete, Backspace', 'Delete the selected box (a story asks first)'],
  ]],
  ['Content tool', [
    ['Click, drag', 'Put the caret, select text'],
    ['Double-click, triple-click', 'Select the word, the paragraph'],
    ['Left, Right / Ctrl+Left, Ctrl+Right', 'Move the caret a character / a word'],
    ['Up, Down / Home, End', 'The line above, below / the line\'s start, end'],
    ['Shift with any of these', 'Extend the selection'],
    ['Enter', 'New paragraph'],
    ['Backspace, Delete', 'Delete before / after the caret or the selection'],
    ['Ctrl+C, Ctrl+X, Ctrl+V', 'Copy, cut, paste (the browser\'s clipboard; bold and italic kept between boxes)'],
    ['Ctrl+B, Ctrl+I', 'Bold, italic over the selected text (local styles)'],
    ['Typing', 'One undo step a word, or up to a pause'],
  ]],
  ['Story editor', [
    ['Typing, then a pause or leaving the part', 'The edit goes to the page, one undo step'],
    ['Ctrl+Z / Ctrl+Y', 'Undo / Redo on the page'],
  ]],
  ['FolioSet', [
    ['Ctrl+F2', 'Open the story palette'],
    ['F2', 'Close the story palette'],
    ['Ctrl+Down', 'Switch between the two pages of "Multiple Page" (item tool)'],
    ['Shift+arrows', 'Step the colour scheme of the selected box (item tool, once a scheme is set up)'],
  ]],
];

export class Shortcuts {
  constructor({ layer }) {
    this.layer = layer;
    this.view = null;
  }

  get open() { return !!this.view; }

  toggle() {
    if (this.view) { this.close(); return; }
    const close = el('button', { type: 'button' }, 'Close');
    close.addEventListener('click', () => this.close());
    const sections = SHORTCUTS.map(([title, keys]) => el('section', {},
      el('h3', {}, title),
      el('table', {}, ...keys.map(([k, what]) => el('tr', {}, el('th', {}, k), el('td', {}, what))))));
    this.view = el('div', { class: 'window shortcuts', role: 'dialog', 'aria-label': 'Keys' },
      el('div', { class: 'title' }, 'Keys'), el('div', { class: 'body' }, ...sections), el('div', { class: 'buttons' }, close));
    this.layer.append(this.view);
  }

  close() {
    this.view?.remove();
    this.view = null;
  }
}
