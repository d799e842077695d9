// Every dialog and palette of the plug-in, built as HTML from the same templates the host builds
// them from (/dialogs.json): statics, edits, lists with columns and icons (one or many rows
// selected), check boxes, combos, buttons, tab pages. What a control shows comes from the host's
// answer; what the user does goes back as the session commands (set, pick, dpick, check, press).
// Modal dialogs sit over a veil; palettes dock at the side. Message boxes show with their buttons.
import { el, labelNodes } from './text.js';
import { iconElement, iconOf } from './icons.js';
import { NOTHING_LISTED } from './refusals.js';

const UNIT = 1.75;  // pixels per dialog unit

// What an empty list says instead of nothing, by dialog and item.
const emptyLists = new Map([['palette.stories', NOTHING_LISTED]]);

export class Dialogs {
  constructor({ layer, dock, state, send }) {
    this.layer = layer;
    this.dock = dock;
    this.state = state;
    this.send = send;
    this.templates = new Map();
    this.views = new Map();  // instance -> {root, controls: Map(id -> control)}
    this.activeTab = new Map();  // parent instance -> shown page instance (view state)
    this.messageView = null;
    this.notes = null;  // message -> lines shown under its text (set by the workstation)
    state.subscribe((changed) => {
      if (changed.has('dialogs')) this.draw();
      if (changed.has('message')) this.drawMessage();
    });
  }

  async load() {
    const reply = await fetch('/dialogs.json');
    const doc = await reply.json();
    for (const t of doc.dialogs) this.templates.set(t.resource, t);
  }

  // Commands for a dialog: the host acts on the dialog the user types into (the newest open one).
  act(command) { return this.send(command); }

  draw() {
    const open = this.state.dialogs || [];
    const live = new Set(open.map((d) => d.instance));
    for (const [instance, view] of this.views) {
      if (!live.has(instance)) { view.root.remove(); this.views.delete(instance); }
    }
    for (const d of open.filter((d) => d.parent == null)) this.drawDialog(d, open);
    this.layer.querySelector('.veil')?.remove();
    if (open.some((d) => d.modal && d.parent == null)) this.layer.prepend(el('div', { class: 'veil' }));
    // The host gives a dialog's commands to the newest open dialog; the others wait behind it (the
    // palette too) until it closes, so that nothing meant for one lands in another.
    const tops = open.filter((d) => d.parent == null);
    const newest = tops.at(-1);
    for (const d of tops) this.views.get(d.instance)?.root.classList.toggle('waiting', !!newest && d !== newest);
  }

  drawDialog(dialog, open) {
    const tpl = this.templates.get(dialog.id);
    if (!tpl) return;
    let view = this.views.get(dialog.instance);
    if (!view) {
      view = this.build(dialog, tpl);
      this.views.set(dialog.instance, view);
    }
    this.update(view, dialog);
    // Tab pages: dialogs shown inside this one.
    const pages = open.filter((d) => d.parent === dialog.instance);
    for (const page of pages) {
      const ptpl = this.templates.get(page.id);
      if (!ptpl) continue;
      let pview = this.views.get(page.instance);
      if (!pview) {
        pview = this.buildBody(page, ptpl);
        this.views.set(page.instance, pview);
        view.tabHost?.append(pview.root);
      }
      this.update(pview, page);
    }
    if (view.tabHost) this.drawTabs(view, dialog, pages);
  }

  build(dialog, tpl) {
    const body = this.buildBody(dialog, tpl);
    const title = el('div', { class: 'title' }, tpl.title || dialog.title || '');
    const root = el('div', {
      class: `window dialog${tpl.palette ? ' palette' : ''}`, role: 'dialog',
      'aria-label': dialog.title || tpl.title, 'aria-modal': dialog.modal ? 'true' : false,
      dataset: { dialog: String(dialog.id), name: tpl.name, instance: String(dialog.instance) },
    }, title, body.root);
    const view = { ...body, root };
    if (tpl.palette) {
      root.style.position = 'relative';
      root.classList.remove('window');
      title.replaceWith(el('h2', {}, tpl.title));
      this.dock.append(root);
    } else {
      const w = tpl.width * UNIT, h = tpl.height * UNIT;
      root.style.width = `${w}px`;
      root.style.left = `${Math.max(10, (innerWidth - w) / 2)}px`;
      root.style.top = `${Math.max(40, (innerHeight - h) / 3)}px`;
      this.movable(root, title);
      this.layer.append(root);
      root.addEventListener('keydown', (e) => this.dialogKeys(e, tpl));
    }
    return view;
  }

  buildBody(dialog, tpl) {
    const root = el('div', { class: 'dialog-body', dataset: { instance: String(dialog.instance) } });
    root.style.width = `${tpl.width * UNIT}px`;
    root.style.height = `${tpl.height * UNIT}px`;
    const controls = new Map();
    let tabHost = null;
    for (const item of tpl.items) {
      const control = this.control(item, tpl.name);
      if (!control) continue;
      const [x, y, w, h] = item.rect;
      Object.assign(control.node.style, { left: `${x * UNIT}px`, top: `${y * UNIT}px`, width: `${w * UNIT}px`, height: `${h * UNIT}px` });
      if (item.visible === false) control.node.hidden = true;
      control.node.dataset.item = String(item.id);
      if (item.name) control.node.dataset.name = `${tpl.name}.${item.name}`;
      controls.set(item.id, control);
      root.append(control.node);
      if (item.type === 'tab' && item.pages?.length && !tabHost) tabHost = control.node.querySelector('.tabpages');
    }
    return { root, controls, tabHost };
  }

  control(item, dialog) {
    const id = item.id;
    const make = {
      static: () => {
        const node = el('div', { class: 'ctl static' });
        return { node, set: (s) => { node.replaceChildren(labelNodes(s.text ?? item.text)); } };
      },
      edit: () => this.editControl(item, 'text'),
      password: () => this.editControl(item, 'password'),
      multiline: () => this.editControl(item, 'multiline'),
      button: () => {
        const node = el('button', { type: 'button', class: 'ctl button' }, labelNodes(item.text));
        node.addEventListener('click', () => this.act({ cmd: 'press', item: id }));
        if (item.default) node.dataset.default = '';
        return { node, set: (s) => { node.disabled = s.enabled === false; if (s.text != null) node.replaceChildren(labelNodes(s.text)); } };
      },
      check: () => this.checkControl(item, 'checkbox'),
      radio: () => this.checkControl(item, 'radio'),
      list: () => this.listControl(item, emptyLists.get(`${dialog}.${item.name}`)),
      combo: () => {
        const node = el('select', { class: 'ctl combo' });
        node.addEventListener('change', () => this.act({ cmd: 'pick', item: id, row: node.selectedIndex }));
        return {
          node,
          set: (s) => {
            const rows = s.rows || [];
            if (node.options.length !== rows.length || [...node.options].some((o, i) => o.text !== rows[i])) {
              node.replaceChildren(...rows.map((r) => el('option', {}, r)));
            }
            node.selectedIndex = s.selected?.length ? s.selected[0] : -1;
            node.disabled = s.enabled === false;
          },
        };
      },
      group: () => {
        const node = el('fieldset', { class: 'ctl group' }, el('legend', {}, labelNodes(item.text)));
        return { node, set: () => {} };
      },
      progress: () => {
        const node = el('progress', { class: 'ctl progress', max: '100' });
        return { node, set: (s) => { const v = parseFloat(s.text); if (!Number.isNaN(v)) node.value = v; } };
      },
      tab: () => {
        const node = el('div', { class: 'ctl tab' }, el('div', { class: 'tabheads', role: 'tablist' }), el('div', { class: 'tabpages' }));
        return { node, set: () => {} };
      },
    }[item.type];
    return make ? make() : null;
  }

  editControl(item, kind) {
    const node = kind === 'multiline' ? el('textarea', { class: 'ctl edit' })
      : el('input', { class: 'ctl edit', type: kind === 'password' ? 'password' : 'text', autocomplete: 'off', spellcheck: 'false' });
    let sent = null;
    const commit = () => {
      if (node.value === sent) return;
      sent = node.value;
      this.act({ cmd: 'set', item: item.id, text: node.value });
    };
    node.addEventListener('change', commit);
    node.addEventListener('keydown', (e) => { if (e.key === 'Enter' && kind !== 'multiline') commit(); });
    return {
      node,
      set: (s) => {
        if (document.activeElement !== node && s.text != null) { node.value = s.text; sent = s.text; }
        node.disabled = s.enabled === false;
      },
    };
  }

  checkControl(item, kind) {
    const box = el('input', { type: kind });
    const node = el('label', { class: 'ctl check' }, box, el('span', {}, labelNodes(item.text)));
    box.addEventListener('change', () => this.act({ cmd: 'check', item: item.id, value: box.checked ? 1 : 0 }));
    return { node, set: (s) => { box.checked = !!s.checked; box.disabled = s.enabled === false; node.classList.toggle('disabled', s.enabled === false); } };
  }

  listControl(item, emptyText) {
    const node = el('div', { class: 'ctl list', role: 'listbox', 'aria-multiselectable': item.multiple ? 'true' : false });
    const table = el('table');
    if (item.columns?.length) table.append(el('thead', {}, el('tr', {}, ...item.columns.map((c) => el('th', {}, c)))));
    const body = el('tbody');
    table.append(body);
    node.append(table);
    let shown = null;
    let shownSelection = '';
    const pick = (cmd) => (e) => {
      const row = e.target.closest('tr.row');
      if (row) this.act({ cmd, item: item.id, row: rowWord(row) });
    };
    body.addEventListener('click', pick('pick'));
    body.addEventListener('dblclick', pick('dpick'));
    return {
      node,
      set: (s) => {
        const rows = s.rows || [];
        const notes = s.notes || {};
        const key = JSON.stringify([rows, notes]);
        if (key !== shown) {
          shown = key;
          const span = Math.max(1, item.columns?.length || 1);
          if (!rows.length && emptyText) body.replaceChildren(el('tr', { class: 'none' }, el('td', { colspan: String(span) }, emptyText)));
          else body.replaceChildren(...rows.map((text, r) => listRow(text, r, notes[r])));
        }
        const selected = new Set(s.selected || []);
        for (const tr of body.children) {
          const on = selected.has(Number(tr.dataset.row));
          tr.classList.toggle('selected', on);
          tr.setAttribute('aria-selected', on ? 'true' : 'false');
        }
        // A row the host selects (the page dialog's day, month and year) is brought into sight, as
        // the desktop's list does; a list the user scrolled stays where it is until the selection changes.
        const selection = JSON.stringify(s.selected || []);
        if (selection !== shownSelection) {
          shownSelection = selection;
          const first = body.querySelector('tr.selected');
          if (first) showRow(node, first, table.tHead);
        }
        node.classList.toggle('disabled', s.enabled === false);
      },
    };
  }

  update(view, dialog) {
    for (const s of dialog.items || []) {
      const control = view.controls.get(s.id);
      if (!control) continue;
      if (s.visible != null) control.node.hidden = !s.visible;
      control.set(s);
    }
  }

  drawTabs(view, dialog, pages) {
    const tpl = this.templates.get(dialog.id);
    const tabItem = tpl.items.find((i) => i.type === 'tab' && i.pages?.length);
    const heads = view.tabHost.parentElement.querySelector('.tabheads');
    let shown = this.activeTab.get(dialog.instance);
    if (!pages.some((p) => p.instance === shown)) shown = pages[0]?.instance;
    this.activeTab.set(dialog.instance, shown);
    heads.replaceChildren(...pages.map((p) => {
      const t = this.templates.get(p.id);
      const b = el('button', { type: 'button', role: 'tab', 'aria-selected': p.instance === shown ? 'true' : 'false' }, t?.title || p.title || String(p.id));
      b.addEventListener('click', () => { this.activeTab.set(dialog.instance, p.instance); this.drawTabs(view, dialog, pages); });
      return b;
    }));
    for (const p of pages) {
      const pv = this.views.get(p.instance);
      if (pv) { pv.root.hidden = p.instance !== shown; pv.root.style.position = 'relative'; }
    }
    void tabItem;
  }

  // Enter presses the default button, Escape the Cancel button (item 2), as on the desktop.
  dialogKeys(e, tpl) {
    if (e.target.tagName === 'TEXTAREA') return;
    if (e.key === 'Enter') {
      const def = tpl.items.find((i) => i.type === 'button' && i.default);
      if (def) { e.target.dispatchEvent(new Event('change')); this.act({ cmd: 'press', item: def.id }); e.preventDefault(); }
    } else if (e.key === 'Escape' && tpl.items.some((i) => i.id === 2 && i.type === 'button')) {
      this.act({ cmd: 'press', item: 2 });
      e.preventDefault();
    }
    e.stopPropagation();
  }

  movable(root, handle) {
    handle.addEventListener('pointerdown', (e) => {
      const x0 = e.clientX - root.offsetLeft, y0 = e.clientY - root.offsetTop;
      const move = (m) => { root.style.left = `${m.clientX - x0}px`; root.style.top = `${m.clientY - y0}px`; };
      const up = () => { removeEventListener('pointermove', move); removeEventListener('pointerup', up); };
      addEventListener('pointermove', move);
      addEventListener('pointerup', up);
    });
  }

  drawMessage() {
    this.messageView?.remove();
    this.messageView = null;
    const m = this.state.message;
    if (!m) return;
    const icon = /error|not|invalid|cannot|fail/i.test(m.title + m.text) ? 'error'
      : m.buttons?.includes('Yes') ? 'question' : 'information';
    // The box's default button has the focus (Enter gives it): No where Yes cannot be undone.
    const offered = m.buttons?.length ? m.buttons : ['OK'];
    const first = Math.max(0, offered.indexOf(m.default));
    const buttons = offered.map((b, i) => {
      const button = el('button', { type: 'button', autofocus: i === first }, b);
      button.addEventListener('click', () => this.send({ cmd: 'answer', button: b }));
      return button;
    });
    // What the workstation knows beside the plug-in's text (the box in the way, the file missing).
    const notes = this.notes ? this.notes(m) : [];
    this.messageView = el('div', { class: 'window message', role: 'alertdialog', 'aria-label': m.title },
      el('div', { class: 'title' }, m.title || ''),
      el('div', { class: 'body' }, iconElement(m.icon || icon), el('div', { class: 'text' }, m.text || '')),
      notes.length ? el('div', { class: 'notes' }, ...notes.map((n) => el('p', {}, n))) : '',
      el('div', { class: 'buttons' }, ...buttons));
    const veil = el('div', { class: 'veil message-veil' });
    this.layer.append(veil, this.messageView);
    const remove = this.messageView.remove.bind(this.messageView);
    this.messageView.remove = () => { veil.remove(); remove(); };
    buttons[first].focus();
  }
}

// A list row, a cell a column; a row the host notes (a story whose file is damaged) carries the
// note in its last cell, where its blank text would be.
function listRow(text, r, note) {
  const cells = text.split('\t').map((cell) => {
    const icon = iconOf(cell);
    // A cell cut by the list's width shows its whole text on hover.
    return el('td', icon ? { dataset: { icon: icon.name } } : { title: cell }, icon ? iconElement(icon.name, cell) : cell);
  });
  const tr = el('tr', { class: 'row', role: 'option', dataset: { row: String(r), text } }, ...cells);
  if (note) {
    tr.classList.add('noted');
    const last = cells[cells.length - 1];
    last.title = note;
    last.append(el('span', { class: 'row-note' }, note));
  }
  return tr;
}

// Scrolls a list just enough that a row is in sight below its sticky column heads.
function showRow(list, tr, head) {
  const box = list.getBoundingClientRect(), row = tr.getBoundingClientRect();
  const top = box.top + list.clientTop + (head?.offsetHeight || 0), bottom = box.top + list.clientTop + list.clientHeight;
  if (row.top < top) list.scrollTop -= top - row.top;
  else if (row.bottom > bottom) list.scrollTop += row.bottom - bottom;
}

// A list row as the host is asked for it: by its whole text, not its place, so that a list the
// plug-in fills again meanwhile (the palette on its timer) cannot turn a click into a pick of another
// row. By its place when its text is a number (the host reads a number as a place) or is not the
// only row with that text (the host takes the first).
export function rowWord(tr) {
  const text = tr.dataset.text;
  const twins = [...tr.parentElement.children].filter((r) => r.dataset.text === text).length;
  return /^\s*[-+]?\d+\s*$/.test(text) || twins > 1 ? Number(tr.dataset.row) : text;
}
