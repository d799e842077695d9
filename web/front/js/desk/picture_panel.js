// A story's pictures: those it has (file, position, width in columns, caption) and a new one uploaded
// from a JPEG, PNG or TIFF file with its caption, position and width. The server checks the file by
// reading it as a picture; what it refuses is said in words.
import { el } from '../text.js';

const POSITIONS = ['TOP', 'BOTTOM', 'LEFT', 'RIGHT', 'CAPTION'];

export function picturePanel(story, { say, reopen }) {
  const listed = (story.pictures || []).map((p) => el('li', {},
    `${p.file.split('\\').pop()}: ${p.position}, ${p.columns} col.${p.caption ? ` — ${p.caption}` : ''}`));
  const file = el('input', { type: 'file', name: 'picture-file', accept: 'image/jpeg,image/png,image/tiff' });
  const position = el('select', { name: 'picture-position' }, ...POSITIONS.map((p) => el('option', {}, p)));
  const columns = el('input', { type: 'number', name: 'picture-columns', min: 1, max: 8, value: story.columns || 2, size: 3 });
  const caption = el('input', { name: 'picture-caption', size: 50, placeholder: 'caption' });
  const add = async () => {
    const chosen = file.files[0];
    if (!chosen) { say('Choose a picture file first.', true); return; }
    const q = new URLSearchParams({ code: story.code, position: position.value, columns: columns.value, caption: caption.value });
    try {
      const r = await fetch(`/desk/picture?${q}`, { method: 'POST', credentials: 'same-origin', body: chosen });
      const body = await r.json().catch(() => ({ error: r.statusText }));
      if (!r.ok) throw new Error(`${chosen.name}: ${body.error || r.statusText}`);
      await reopen();
      say(`Added the picture ${chosen.name}.`);
    } catch (e) { say(e.message, true); }
  };
  return el('div', { id: 'desk-pictures' },
    el('h3', {}, 'Pictures'),
    listed.length ? el('ul', {}, ...listed) : el('p', { class: 'note' }, 'No picture yet.'),
    el('div', { class: 'desk-buttons' }, file, el('label', {}, ' Position ', position),
      el('label', {}, ' Columns ', columns), caption,
      el('button', { type: 'button', id: 'desk-picture-add', onclick: add }, 'Add picture')));
}
