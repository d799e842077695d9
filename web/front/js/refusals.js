// What the workstation could not do, said in a page maker's words in the status line: a command the
// host refused (its own reason, written for scripts, is kept on hover), and an action of the browser
// that has nothing to act on (a button greyed out, an empty palette, a story dropped off the page).

// The story palette with no story for the page.
export const NOTHING_LISTED = 'No stories are assigned to this page today: there is nothing to drag.';

// The host's reasons, most specific first; $1 is the reason's first group.
const reasons = [
  // A change of a page not held here, refused by the server in a page maker's words already.
  [/^Read-only: /, (m) => m.input],
  [/^nothing to (undo|redo)$/, (m) => `Nothing to ${m[1]} on this page.`],
  [/^no document is open$/, () => 'No page is open: open one with Open Page.'],
  [/^no box is selected/, () => 'Select a box first.'],
  [/^nothing is selected$/, () => 'Select a box first.'],
  [/^the selected box takes no text$/, () => 'The selected box takes no text: select a text box.'],
  [/wants points within the pages$/, () => 'That point is off the page.'],
  [/^dialog \d+ is open/, () => 'Finish or close the open dialog first.'],
  [/^no dialog is open/, () => 'That dialog is already closed.'],
  [/^item \d+ is disabled$/, () => 'That is not available in the dialog now.'],
  [/has no row/, () => 'That row is no longer listed: the list changed meanwhile.'],
  [/^no menu item "([^"]*)"/, (m) => `The menu has no "${plain(m[1])}" now.`],
  [/^cannot save (.*)$/, (m) => `The page could not be saved to ${m[1]}.`],
  [/^cannot render/, () => 'The page could not be drawn.'],
  [/^no open document is named (.*)$/, (m) => `${m[1]} is no longer open.`],
  [/^not connected$|^connection lost$/, () => 'Not connected to the workstation: reconnecting\u2026'],
];

// A menu text as shown ("&Flow Ad Dummy" -> "Flow Ad Dummy").
export function plain(text) { return String(text).replace(/&&/g, '\u0000').replace(/&/g, '').replace(/\u0000/g, '&'); }

// A host's reason in words; an unknown one is shown as the host gave it.
export function inWords(error) {
  for (const [pattern, words] of reasons) {
    const m = pattern.exec(error || '');
    if (m) return words(m);
  }
  return `Not done: ${error}`;
}

export class Said {
  constructor(node) {
    this.node = node;
  }

  // A refusal or an empty action, with the host's own words (if any) on hover.
  refused(text, detail = '') {
    this.node.textContent = text;
    this.node.title = detail;
    this.node.classList.remove('noted');
    this.node.classList.add('refused');
  }

  // What a command that went through did beyond what was asked (a story moved to fit), in words.
  noted(text) {
    this.node.textContent = text;
    this.node.title = '';
    this.node.classList.remove('refused');
    this.node.classList.add('noted');
  }

  // A command went through: what the last one could not do no longer stands.
  clear(detail) {
    this.node.textContent = '';
    this.node.classList.remove('refused', 'noted');
    if (detail != null) this.node.title = detail;
  }
}
