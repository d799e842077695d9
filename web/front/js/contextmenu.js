// The right-click menu on a box: the plug-in's menu items that act on the selected box (Change
// Column, the layout tools, fitting, Continue Story, the story's removal), taken from the menu bar as
// the host last gave it, so each is enabled or greyed as it is there, and chosen the same way.
import { el } from './text.js';

// The menu bar's entries that act on a box (texts as shown, without &).
const FOR_A_BOX = /^(Change Column|Adjust Column|Create (Top|Bottom|Left|Right) Line|Create Cabinet|Create Caption Photo|Fit Box To (Text|Image)|Continue Story|Discontinue News|Create Box News)$/;

const plainText = (t) => String(t).replace(/&&/g, '\u0000').replace(/&/g, '').replace(/\u0000/g, '&');

// The entries for a box, each with the path of its parent menus: [{entry, path}].
export function boxEntries(menus) {
  const out = [];
  const walk = (items, path) => {
    for (const item of items || []) {
      if (item.separator) continue;
      if (FOR_A_BOX.test(plainText(item.text))) out.push({ entry: item, path });
      else if (item.items) walk(item.items, [...path, item.text]);
    }
  };
  for (const top of menus || []) walk(top.items, [top.text]);
  return out;
}

export class ContextMenu {
  constructor({ pageView, menuBar, state, send, host }) {
    this.pageView = pageView;
    this.menuBar = menuBar;
    this.state = state;
    this.send = send;
    this.host = host;  // where the menu is shown (the menu bar, whose styles and items it shares)
    this.view = null;
    pageView.layer.addEventListener('contextmenu', (e) => this.onContext(e));
    addEventListener('pointerdown', (e) => { if (this.view && !this.view.contains(e.target)) this.close(); }, true);
    addEventListener('keydown', (e) => { if (this.view && e.key === 'Escape') { e.stopPropagation(); this.close(); } }, true);
  }

  async onContext(e) {
    const m = this.state.model;
    if (!m) return;
    e.preventDefault();
    const p = this.pageView.point(e);
    const box = this.pageView.hit(p);
    if (!box) { this.close(); return; }
    // The box under the pointer becomes the selection (without a click, which the plug-in would take
    // for a flow): the box itself with the content tool, its outermost group with the item tool.
    if (!box.selected) {
      await this.send({ cmd: 'select-inside', x: p.x, y: p.y });
      if (m.tool === 0 && box.kind === 'group') await this.send({ cmd: 'select-outer' });
    }
    this.show(e.clientX, e.clientY);
  }

  show(x, y) {
    this.close();
    const entries = boxEntries(this.state.menus);
    const menu = el('div', { class: 'menu', role: 'menu' });
    for (const { entry, path } of entries) menu.append(...this.menuBar.menu([entry], path).children);
    if (!entries.length) menu.append(el('div', { class: 'item', 'aria-disabled': 'true' }, 'Nothing of FolioSet acts on this box'));
    this.view = el('div', { class: 'top open context-menu' }, menu);
    Object.assign(this.view.style, { position: 'fixed', left: `${x}px`, top: `${y}px`, zIndex: 40 });
    // A chosen item closes the menu (the menu bar sends its command).
    this.view.addEventListener('click', (e) => { if (e.target.closest('.item:not(.sub)')) setTimeout(() => this.close(), 0); });
    this.host.append(this.view);
    // Inside the window: a menu near the bottom or the right edge opens up or to the left.
    const r = menu.getBoundingClientRect();
    if (r.bottom > innerHeight) this.view.style.top = `${Math.max(0, y - r.height)}px`;
    if (r.right > innerWidth) this.view.style.left = `${Math.max(0, x - r.width)}px`;
  }

  close() {
    this.view?.remove();
    this.view = null;
  }
}
