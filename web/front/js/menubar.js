// The plug-in's menus as a menu bar: accelerators underlined, disabled items grey, checked items
// ticked. Choosing an item sends the host `menu` with its path of texts (as built, with their &).
// A grey item still answers a click: the status line says that it cannot be chosen now.
import { plain } from './refusals.js';
import { accelerator, el, labelNodes } from './text.js';

export class MenuBar {
  // own: the workstation's own menus after the plug-in's ({ text, items: [{ text, act }] }).
  constructor(root, state, send, said, own = []) {
    this.own = own;
    this.root = root;
    this.said = said;
    this.state = state;
    this.send = send;
    this.open = null;
    state.subscribe((changed) => { if (changed.has('menus')) this.draw(); });
    document.addEventListener('mousedown', (e) => { if (!root.contains(e.target)) this.close(); });
    document.addEventListener('keydown', (e) => this.onKey(e), true);
  }

  draw() {
    this.close();
    this.root.replaceChildren();
    for (const top of this.state.menus || []) {
      const entry = el('div', { class: 'top' });
      const head = el('button', { type: 'button', role: 'menuitem' }, labelNodes(top.text));
      head.addEventListener('mousedown', (e) => {
        e.preventDefault();
        if (this.open === entry) this.close(); else this.show(entry);
      });
      head.addEventListener('mouseenter', () => { if (this.open && this.open !== entry) this.show(entry); });
      entry.append(head, this.menu(top.items || [], [top.text]));
      entry.dataset.accel = accelerator(top.text) || '';
      this.root.append(entry);
    }
    for (const top of this.own) {
      const entry = el('div', { class: 'top own' });
      const head = el('button', { type: 'button', role: 'menuitem' }, labelNodes(top.text));
      head.addEventListener('mousedown', (e) => {
        e.preventDefault();
        if (this.open === entry) this.close(); else this.show(entry);
      });
      const box = el('div', { class: 'menu', role: 'menu' });
      for (const item of top.items) {
        const button = el('button', { type: 'button', role: 'menuitem', class: 'item' }, labelNodes(item.text));
        button.addEventListener('click', () => { this.close(); item.act(); });
        box.append(el('div', { class: 'entry' }, button));
      }
      entry.append(head, box);
      entry.dataset.accel = accelerator(top.text) || '';
      this.root.append(entry);
    }
  }

  menu(items, path) {
    const box = el('div', { class: 'menu', role: 'menu' });
    for (const item of items) {
      if (item.separator) { box.append(el('hr')); continue; }
      const itemPath = [...path, item.text];
      const button = el('button', {
        type: 'button', role: 'menuitem', class: 'item',
        'aria-disabled': item.enabled === false ? 'true' : false, 'aria-checked': item.checked ? 'true' : false,
      }, labelNodes(item.text));
      if (item.checked) button.classList.add('checked');
      const wrap = el('div', { class: 'entry' }, button);
      if (item.items) {
        button.classList.add('sub');
        wrap.style.position = 'relative';
        wrap.append(this.menu(item.items, itemPath));
        wrap.addEventListener('mouseenter', () => wrap.classList.add('open'));
        wrap.addEventListener('mouseleave', () => wrap.classList.remove('open'));
      } else {
        button.addEventListener('click', () => {
          this.close();
          if (item.enabled === false) {
            const why = this.state.model ? 'not available on this page now' : 'not available while no page is open: open one with Open Page';
            this.said.refused(`"${plain(item.text)}" is ${why}.`);
            return;
          }
          this.send({ cmd: 'menu', path: this.pathFor(itemPath) });
        });
      }
      box.append(wrap);
    }
    return box;
  }

  // The host finds an item by its text where it is unique, else by its path from the menu bar.
  pathFor(itemPath) {
    const leaf = itemPath[itemPath.length - 1];
    let count = 0;
    const walk = (items) => { for (const i of items || []) { if (i.text === leaf && !i.items) count++; walk(i.items); } };
    walk(this.state.menus.flatMap((m) => m.items || []));
    return count > 1 ? itemPath.join('/') : leaf;
  }

  show(entry) {
    this.close();
    entry.classList.add('open');
    this.open = entry;
  }

  close() {
    if (this.open) this.open.classList.remove('open');
    this.open = null;
  }

  // Alt+letter opens a menu; a letter in an open menu chooses its item.
  onKey(e) {
    if (e.altKey && !e.ctrlKey && e.key.length === 1) {
      const entry = [...this.root.children].find((c) => c.dataset.accel === e.key.toLowerCase());
      if (entry) { e.preventDefault(); e.stopPropagation(); this.show(entry); }
      return;
    }
    if (!this.open) return;
    if (e.key === 'Escape') { this.close(); e.preventDefault(); e.stopPropagation(); return; }
    if (e.key.length === 1 && !e.ctrlKey) {
      const items = [...this.open.querySelectorAll(':scope > .menu > .entry > .item:not([aria-disabled="true"])')];
      const hit = items.find((b) => b.querySelector('u')?.textContent.toLowerCase() === e.key.toLowerCase());
      if (hit) { e.preventDefault(); e.stopPropagation(); hit.click(); }
    }
  }
}
