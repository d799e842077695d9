// Text through the browser's clipboard at the content tool's caret: copy and cut take the selected
// range of the host's text (paragraph marks as line ends), and the host keeps it with its local
// styles; paste types the clipboard's text at the caret as one step (line ends as paragraph marks),
// with those styles when it is the text copied, so the host's own typing and Delete do the change.
export class TextKeys {
  constructor({ state, send }) {
    this.state = state;
    this.send = send;
    // The browser makes a paste event only where text can be typed: Ctrl+V is caught in a hidden
    // text field for the moment of the key.
    this.catcher = Object.assign(document.createElement('textarea'), { className: 'clipboard-catcher', tabIndex: -1 });
    this.catcher.setAttribute('aria-hidden', 'true');
    document.body.append(this.catcher);
    document.addEventListener('copy', (e) => this.copy(e));
    document.addEventListener('cut', (e) => this.copy(e, true));
    document.addEventListener('paste', (e) => this.paste(e));
  }

  // The caret is in a text box and the event is not for a control of a dialog.
  active(e) {
    const t = e.target;
    return !!this.state.model?.caret && !this.state.message && (t === this.catcher || !t?.closest?.('.dialog, input, textarea, select'));
  }

  // Ctrl+C and Ctrl+X copy the range the host has once it answered the keys before them (a range
  // just extended with Shift is on its way); Ctrl+V is left to the browser, which makes it a paste
  // event, and the text typed goes after the keys before it.
  lets(e) {
    if (!this.active(e) || !e.ctrlKey || e.altKey || e.shiftKey || !['c', 'x', 'v'].includes(e.key.toLowerCase())) return false;
    const key = e.key.toLowerCase();
    if (key !== 'v') {
      e.preventDefault();
      this.copyWhenAnswered(key === 'x');
      return true;
    }
    const back = document.activeElement;
    this.catcher.value = '';
    this.catcher.focus();
    setTimeout(() => { this.catcher.blur(); if (back?.focus && back !== document.body) back.focus(); }, 0);
    return true;
  }

  async copyWhenAnswered(cut) {
    await this.send({ cmd: 'state' }).catch(() => null);
    const text = this.selected();
    if (!text) return;
    try {
      await navigator.clipboard.writeText(text.replace(/\r/g, '\n'));
    } catch {
      // No clipboard for the page (not focused, not allowed): the text stays, nothing is cut.
      return;
    }
    this.send({ cmd: 'copy-text' });
    if (cut) this.send({ cmd: 'key', key: 'Delete' });
  }

  selected() {
    const m = this.state.model, c = m?.caret;
    const box = c && m.boxes.find((b) => b.id === c.box);
    return box ? (box.text || '').slice(c.start, c.end) : '';
  }

  copy(e, cut = false) {
    if (!this.active(e)) return;
    const text = this.selected();
    if (!text) return;
    e.preventDefault();
    e.clipboardData.setData('text/plain', text.replace(/\r/g, '\n'));
    this.send({ cmd: 'copy-text' });
    if (cut) this.send({ cmd: 'key', key: 'Delete' });
  }

  paste(e) {
    if (!this.active(e)) return;
    const text = e.clipboardData.getData('text/plain');
    e.preventDefault();
    // One command, one undo step: the host makes each line end a paragraph mark.
    if (text) this.send({ cmd: 'paste-text', text });
  }
}
