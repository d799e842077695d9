// Print in the browser: the host prints a page as a PDF on the seat's workstation; the page maker
// gets it here, to look at in a tab of its own or to download. The server hands the file only to
// this seat, for a page its own host printed, under a name the server makes: the browser names the
// printed document, never a file.
import { el } from './text.js';

// The host's transcript line of a page printed: print "NAME.lyd" -> "c:\...\NAME.pdf".
const PRINTED = /^print "((?:[^"\\]|\\.)*)" -> "/;

// The address of a printed page's PDF; `download` asks for it as a file to keep.
export function printedAddress(document, download = false) {
  const query = new URLSearchParams({ document });
  if (download) query.set('download', '1');
  return `/print?${query}`;
}

export class PrintNote {
  constructor({ state, layer }) {
    this.layer = layer;
    this.note = null;
    state.subscribe((changed, answer) => {
      for (const line of answer.transcript || []) {
        const m = PRINTED.exec(line);
        if (m) this.show(m[1]);
      }
    });
  }

  // A note over the page with the printed page's PDF: open it in a new tab or download it. The
  // document is named to the server as the host's transcript quoted it.
  show(document) {
    this.note?.remove();
    const name = document.replace(/\\(.)/g, '$1').replace(/\.lyd$/i, '');
    const open = el('a', { href: printedAddress(document), target: '_blank', rel: 'noopener', class: 'button', id: 'print-open' }, 'Open the PDF');
    const save = el('a', { href: printedAddress(document, true), download: `${name}.pdf`, class: 'button', id: 'print-download' }, 'Download');
    const close = el('button', { type: 'button', 'aria-label': 'Close' }, '\u00d7');
    this.note = el('div', { id: 'print-note', role: 'status', dataset: { document } },
      el('span', {}, `${name} printed.`), ' ', open, ' ', save, ' ', close);
    close.addEventListener('click', () => { this.note?.remove(); this.note = null; });
    this.layer.append(this.note);
  }
}
