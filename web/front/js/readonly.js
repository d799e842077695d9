// A page this workstation does not hold (given back, or taken by another workstation) is read-only
// here: the lock row decides (lockstatus.js), and every command that would change the page is
// refused with one message before it reaches the host, so no work is kept on the workstation that
// the server copy will never get. Looking, selecting, opening pages and the palette stay.

// Menu items that change no page (their leaf text as the plug-in builds it).
const VIEW_MENUS = new Set(['Open &Page', '&Open Story Palette', '&Import Page', 'P&rint Document', 'Scriba',
  'Page Transfer', '&Copy Center Page', '&Copy Page', '&Page Release', '&Center Desk Page Release', '&Save', '&Modify']);
// Keys that change the page: deleting, nudging, the colour schemes (Shift+arrows), typing breaks.
const EDIT_KEYS = new Set(['Delete', 'Backspace', 'Left', 'Right', 'Up', 'Down', 'Enter', 'Tab']);
const EDITS = new Set(['drag', 'move', 'resize-from', 'resize', 'type', 'paragraph', 'paste-text', 'undo', 'redo', 'save-held', 'save']);

// True when the command would change the page in front.
export function changesPage(command) {
  if (EDITS.has(command.cmd)) return true;
  if (command.cmd === 'key') return EDIT_KEYS.has(String(command.key).split('+').pop());
  if (command.cmd === 'menu') return !VIEW_MENUS.has(String(command.path).split('/').pop());
  return false;
}

// The one message of a refused change, or '' when the page may be changed here.
export function readOnlyReason(lock) {
  if (lock.kind === 'elsewhere') {
    return `Read-only: this page is held by ${lock.holder}. Your change was not made.`;
  }
  if (lock.kind === 'free') {
    return 'Read-only: this page was given back. Your change was not made; open it again with Open Page to work on it.';
  }
  return '';
}
