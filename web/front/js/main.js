// The browser workstation: claims a seat, connects to its host and puts the panels together (menu
// bar, tabs, page view, dialogs and palettes, status line). Keys that are not typed into a control
// go to the host as the desktop would deliver them.
import { Commands } from './commands.js';
import { Connection } from './connection.js';
import { ContextMenu } from './contextmenu.js';
import { Dialogs } from './dialogs.js';
import { Dock } from './dock.js';
import { StoryEditor } from './galley.js';
import { Guides } from './guides.js';
import { LockStatus } from './lockstatus.js';
import { Measures } from './measures.js';
import { MenuBar } from './menubar.js';
import { MessageNotes } from './messagenotes.js';
import { Overset } from './overset.js';
import { Overview } from './overview.js';
import { PageView } from './pageview.js';
import { PaletteDrag } from './palette.js';
import { PrintNote } from './print.js';
import { readOnlyReason } from './readonly.js';
import { inWords, Said } from './refusals.js';
import { Rulers } from './rulers.js';
import { Shortcuts } from './shortcuts.js';
import { Spread } from './spread.js';
import { HostState } from './state.js';
import { TextKeys } from './textkeys.js';
import { Progress, Tabs } from './tabs.js';
import { el } from './text.js';
import { useHouseUnit } from './units.js';
import { Viewer } from './viewer.js';

const $ = (id) => document.getElementById(id);

const state = new HostState();
const progress = new Progress($('progress'));
const said = new Said($('transcript'));
const NO_PAGE = 'No page is open: open one with Open Page.';
let connection;
const sent = [];
// The commands this browser may send, from the server's command table (taken when the seat is claimed).
const commands = new Commands();

// Commands after which the page's lock row may have changed (open, save, pass, release, close, log in,
// a message box's answer or a dialog's button that finishes one of them).
const lockCommands = new Set(['menu', 'press', 'dpick', 'answer', 'key', 'save', 'save-held', 'close', 'revert', 'front', 'open']);

const labels = { menu: (c) => c.path.replace(/&/g, ''), save: () => 'Giving back', 'save-held': () => 'Saving', press: () => 'Working', dpick: () => 'Working' };

// The page in front is read-only here while another workstation holds it or it was given back.
const readOnly = () => (state.model ? readOnlyReason(lockStatus.lock()) : '');

// What the views ask of the host (a picture, the state, where a drag would snap): no act of the page maker's.
const VIEW_ASKS = new Set(['render', 'render-document', 'state', 'snap-preview']);

// Every command goes through here: progress for slow ones, what was refused in words.
function send(command) {
  const unknown = commands.refusal(command);
  if (unknown) {
    if (!VIEW_ASKS.has(command.cmd)) said.refused(inWords(unknown), unknown);
    return Promise.resolve({ ok: false, error: unknown });
  }
  // What this browser asked of its host, in order (kept for tests and for a support question).
  if (!VIEW_ASKS.has(command.cmd)) {
    sent.push(command);
    if (sent.length > 5000) sent.shift();
    // The page maker acts again: the box a refusal was about is no longer outlined.
    if (command.cmd !== 'answer') pageView?.setHighlight(null);
  }
  const answer = connection.send(command);
  const label = labels[command.cmd];
  const tracked = label ? progress.track(answer, label(command)) : answer;
  if (lockCommands.has(command.cmd)) tracked.then(() => lockStatus.refresh()).catch(() => {});
  // What the page maker asked for and the host refused is said in words; the views' own asks are not.
  if (!VIEW_ASKS.has(command.cmd)) {
    tracked.then((a) => (a.ok === false ? said.refused(inWords(a.error), a.error) : said.clear()),
      (e) => said.refused(inWords(e.message), e.message));
  }
  tracked.catch(() => {});
  return tracked;
}

const shortcuts = new Shortcuts({ layer: $('modal-layer') });
const textKeys = new TextKeys({ state, send: (c) => send(c) });
const dialogs = new Dialogs({ layer: $('modal-layer'), dock: $('dock'), state, send });
const dock = new Dock({ dock: $('dock'), edge: $('dock-edge') });
const menuBar = new MenuBar($('menubar'), state, send, said, [
  { text: 'Pa&ge', items: [{ text: '&Save to server (Ctrl+S)', act: () => save() }, { text: '&Give back', act: () => giveBack() }] },
]);
const pageView = new PageView({ root: $('pageview'), state, send, zoomLabel: $('zoom-level'), pagesBar: $('pages') });
new ContextMenu({ pageView, menuBar, state, send, host: $('menubar') });
const guides = new Guides({ pageView, state, send, toolbar: $('toolbar') });
new Rulers({ pageView, state, host: document.querySelector('main'), toolbar: $('toolbar') });
new Overset({ pageView, state, send, status: $('status') });
const palette = new PaletteDrag({ dock: $('dock'), pageView, send, said, readOnly: () => readOnly(), guides });
const messageNotes = new MessageNotes({ state, pageView, palette });
dialogs.notes = (m) => messageNotes.notes(m);
new Measures({ toolbar: $('toolbar'), state, send, said });
const tabs = new Tabs({ root: $('tabs'), state, send, readOnly: () => readOnly(), lockKnown: () => lockStatus.refresh() });
let machine = '';
const lockStatus = new LockStatus({ root: $('lock'), serverSave: $('server-save'), state, machine: () => machine });
// The banner over the page says whose the page is while it is read-only here.
lockStatus.onChange.push(() => {
  const why = readOnly();
  $('readonly').hidden = !why;
  $('readonly').textContent = why ? why.replace(/ Your change was not made.*$/, '') : '';
  document.body.classList.toggle('read-only', !!why);
  toolbarState();
});
new Viewer({ state });
new StoryEditor({ toolbar: $('toolbar'), main: document.querySelector('main'), before: $('dock-edge'), state, send, said });
new PrintNote({ state, layer: document.body });
new Spread({ toolbar: $('toolbar'), pageView, state, send, said, machine: () => machine, lockStatus });
const overview = new Overview({ root: $('overview'), toggle: $('overview-toggle'), state, send });

state.subscribe((changed, answer) => {
  // The host's own transcript lines ("dialog open 32000 ...") say nothing to a page maker: they are
  // kept on hover for a support question; a command refused is said in words.
  const lines = answer.transcript || [];
  if (lines.length && !$('transcript').classList.contains('refused')) $('transcript').title = lines[lines.length - 1];
  if (changed.has('model')) toolbarState();
  // The workstation found its page taken (its lock watch): the lock is read now, so the page turns
  // read-only with the message, not at the next timed read.
  if (changed.has('message') && state.message?.title === 'Page Taken Over') lockStatus.refresh();
});

// Toolbar buttons that cannot act now look greyed out, yet a click on one says why.
function available(button, why) {
  button.setAttribute('aria-disabled', String(!!why));
  button.dataset.why = why || '';
}

function toolbarState() {
  const m = state.model;
  for (const b of document.querySelectorAll('#zoom [data-zoom], #tools [data-tool], #save, #give-back')) available(b, m ? '' : NO_PAGE);
  for (const b of document.querySelectorAll('#tools [data-tool]')) b.setAttribute('aria-pressed', String(m?.tool === Number(b.dataset.tool)));
  available($('undo'), !m ? NO_PAGE : m.undo ? '' : 'Nothing to undo on this page.');
  available($('redo'), !m ? NO_PAGE : m.redo ? '' : 'Nothing to redo on this page.');
  // A page not held here: the buttons that would change it look greyed and say why.
  const why = readOnly();
  if (why) for (const id of ['save', 'give-back', 'undo', 'redo']) available($(id), why);
}

function onClick(button, act) {
  button.addEventListener('click', () => {
    if (button.dataset.why) said.refused(button.dataset.why);
    else act();
  });
}

for (const b of document.querySelectorAll('#zoom [data-zoom]')) onClick(b, () => pageView.setZoom(b.dataset.zoom));
// Save copies the page to the server and keeps it held; Give back is the host's own save, which
// copies the page and gives it back to the newsroom (the page stays open, read-only).
const save = () => send({ cmd: 'save-held' });
const giveBack = () => send({ cmd: 'save' });
onClick($('save'), save);
onClick($('give-back'), giveBack);
for (const b of document.querySelectorAll('#tools [data-tool]')) onClick(b, () => send({ cmd: 'tool', value: Number(b.dataset.tool) }));
onClick($('undo'), () => send({ cmd: 'undo' }));
onClick($('redo'), () => send({ cmd: 'redo' }));
toolbarState();
$('logout').addEventListener('click', () => {
  notice('Saving the pages and ending the workstation\u2026');
  connection.logout();
});

// Keys for the host: F-keys, Ctrl and Alt combinations, arrows (nudge), Delete, page switching.
const named = { ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down', ' ': 'Space' };
document.addEventListener('keydown', (e) => {
  if (e.defaultPrevented || state.message) return;
  const t = e.target;
  if (t.closest?.('.dialog, input, textarea, select')) return;
  if (['Control', 'Shift', 'Alt', 'Meta'].includes(e.key)) return;
  // The keys panel: F1 anywhere, "?" when no text is being typed; Esc closes it.
  if (e.key === 'F1' || (e.key === '?' && !state.model?.caret) || (e.key === 'Escape' && shortcuts.open)) {
    e.preventDefault();
    if (e.key === 'Escape') shortcuts.close(); else shortcuts.toggle();
    return;
  }
  if (textKeys.lets(e)) return;
  const key = named[e.key] || (e.key.length === 1 ? e.key.toUpperCase() : e.key);
  const mods = [e.ctrlKey && 'Ctrl', e.shiftKey && 'Shift', e.altKey && 'Alt'].filter(Boolean);
  if (e.ctrlKey && !e.altKey && key === 'Z') { e.preventDefault(); send({ cmd: e.shiftKey ? 'redo' : 'undo' }); return; }
  if (e.ctrlKey && !e.altKey && key === 'Y') { e.preventDefault(); send({ cmd: 'redo' }); return; }
  if (e.ctrlKey && !e.altKey && !e.shiftKey && key === 'S') { e.preventDefault(); save(); return; }
  if (key === 'Escape' && !mods.length && pageView.backToGroup()) { e.preventDefault(); return; }
  const typed = e.key.length === 1 && !e.ctrlKey && !e.altKey;
  if (typed && state.model?.caret) { e.preventDefault(); send({ cmd: 'type', text: e.key }); return; }
  const special = /^F\d+$/.test(key) || ['Left', 'Right', 'Up', 'Down', 'Delete', 'Backspace', 'PageUp', 'PageDown', 'Tab', 'Enter', 'Escape', 'Home', 'End'].includes(key);
  if (!special && !e.ctrlKey && !e.altKey) return;
  e.preventDefault();
  send({ cmd: 'key', key: [...mods, key].join('+') });
});

function notice(text, action) {
  document.querySelector('.notice')?.remove();
  const box = el('div', { class: 'notice', role: 'alert' }, el('div', {}, el('p', {}, text), action || ''));
  document.body.append(box);
  return box;
}

function again(label) {
  const b = el('button', { type: 'button' }, label);
  b.addEventListener('click', () => location.reload());
  return b;
}

async function start() {
  await dialogs.load();
  connection = new Connection({
    onAnswer: (a) => state.take(a),
    onServer: (s) => {
      if (s.seat === 'attached') {
        $('seat').textContent = `Workstation ${s.machine}`;
        machine = s.machine;
        useHouseUnit(s.units);
        dock.useSeat(machine);
        $('logout').hidden = false;
        document.querySelector('.notice')?.remove();
      } else if (s.seat === 'crashed') {
        notice(s.message || 'The workstation stopped.', again('Log in again'));
      } else if (s.seat === 'ended') {
        connection.ended = true;
        notice(s.message || 'Logged out. The pages were saved and given back.', again('Log in again'));
      } else if (s.seat === 'moved') {
        connection.ended = true;
        notice(s.message, again('Use it here'));
      } else if (s.seat === 'refused') {
        notice(s.message, again('Try again'));
      }
    },
    onLink: (how) => {
      if (how === 'lost') notice('Connection lost; reconnecting to the same workstation\u2026');
    },
  });
  try {
    commands.take((await connection.claim()).commands);
  } catch (error) {
    notice(error.message === 'all seats busy' ? 'All seats busy. Try again in a few minutes.' : error.message, again('Try again'));
    return;
  }
  connection.open();
}

window.folio = { state, pageView, shortcuts, overview, lockStatus, dock, sent, commands, send: (c) => send(c) };
start();
