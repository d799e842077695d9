// The text viewer: a file the plug-in asks the system's text viewer to show (the duplicate check's
// stored matter of a box) opens in a panel over the workstation, one panel a file, until closed.
import { el } from './text.js';

export class Viewer {
  constructor({ state }) {
    state.subscribe((changed, answer) => {
      for (const v of answer.viewer || []) this.show(v);
    });
  }

  show(v) {
    const name = v.path.split(/[\\/]/).pop();
    document.querySelector(`.viewer[data-path="${CSS.escape(v.path)}"]`)?.remove();
    const close = el('button', { type: 'button', class: 'close', title: 'Close', 'aria-label': 'Close' }, '\u00d7');
    const body = v.found
      ? el('pre', { class: 'viewer-text' }, v.text + (v.cut ? '\n\u2026 (the rest of the file is not shown)' : ''))
      : el('p', { class: 'viewer-missing' }, `The file ${v.path} is not there.`);
    const panel = el('section', { class: 'viewer', role: 'dialog', 'aria-label': `Text of ${name}`, dataset: { path: v.path } },
      el('div', { class: 'title' }, el('span', {}, name), close), el('div', { class: 'viewer-path' }, v.path), body);
    close.addEventListener('click', () => panel.remove());
    panel.addEventListener('keydown', (e) => { if (e.key === 'Escape') { e.stopPropagation(); panel.remove(); } });
    const open = document.querySelectorAll('.viewer').length;
    panel.style.right = `${24 + open * 18}px`;
    panel.style.top = `${70 + open * 18}px`;
    document.body.append(panel);
    close.focus();
  }
}
