// The story desk: the day's stories of an edition beside the story open for writing, approving and
// assigning. It works as the user logged in at this browser's workstation seat.
import { get } from './desk_api.js';
import { AssignPanel } from './assign_panel.js';
import { StoryEditor } from './story_editor.js';
import { StoryList } from './story_list.js';

const $ = (id) => document.getElementById(id);
const status = $('desk-status');

function say(text, refused = false) {
  status.textContent = text;
  status.classList.toggle('refused', refused);
}

const desk = { me: null, editions: [], edition: $('desk-edition'), day: $('desk-day') };
desk.editionName = (code) => desk.editions.find((e) => e.code === code)?.name || `Edition ${code}`;
const list = new StoryList({ root: $('desk-list'), edition: desk.edition, day: desk.day, state: $('desk-state'),
  search: $('desk-search'), say, onOpen: (code) => desk.editor.open(code) });
desk.assign = new AssignPanel({ desk, say, onChange: () => list.refresh() });
desk.editor = new StoryEditor({ root: $('desk-editor'), say, desk, onChange: () => list.refresh() });
$('desk-new').addEventListener('click', () => desk.editor.create());
window.addEventListener('pagehide', () => desk.editor.close(false));

async function start() {
  try {
    desk.me = await get('/desk/me');
    const e = await get('/desk/editions');
    desk.editions = e.editions;
    desk.edition.replaceChildren(...e.editions.map((x) => new Option(x.name, x.code)));
    desk.day.value = e.workDate;
    $('desk-user').textContent = `${desk.me.name} (${desk.me.mayApprove ? 'desk chief' : 'reporter'})`;
    await list.refresh();
  } catch (error) {
    say(error.status === 403 ? `${error.message} The desk works as the user logged in at this browser's workstation.` : error.message, true);
  }
}

window.folioDesk = desk;
start();
