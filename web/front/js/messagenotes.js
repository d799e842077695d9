// What the workstation knows beside a message box that the plug-in's own text leaves out, so that a
// page maker can act on it: the box in the way of a story (highlighted on the page, with its element
// and story), and the picture file a story's flow did not find. The plug-in's text stays as it is;
// these notes go under it.

// Messages about the box a story was dropped on: that box is the selection the click made.
const BOX_IN_THE_WAY = /not a matter box|not a Text Box|cannot be flowed here/i;
// Messages about a file that is not there: the host names the file the command looked for.
const FILE_MISSING = /file is missing|not found|does not exist/i;

// A box in words: its element and story when the plug-in tagged it, else its kind and first words.
export function describeBox(box, boxes) {
  if (!box) return '';
  if (box.kind === 'group') {
    const tagged = boxes.filter((b) => (box.members || []).includes(b.id)).find((b) => b.story || b.tag);
    return tagged ? `a group with ${describeBox(tagged, boxes)}` : 'a group of boxes';
  }
  if (box.tag) return `the ${box.tag} box${box.story ? ` of story ${box.story}` : ''}`;
  const words = (box.text || '').trim().split(/\s+/).slice(0, 5).join(' ');
  const kind = box.kind === 'text' ? 'text box' : box.kind === 'picture' ? 'picture box' : box.kind;
  return words ? `the ${kind} "${words}"` : `a ${kind} without a tag`;
}

export class MessageNotes {
  constructor({ state, pageView, palette }) {
    this.state = state;
    this.pageView = pageView;
    this.palette = palette;
  }

  // The lines to show under a message box's text; highlights the box in the way on the page (until
  // the page maker's next command).
  notes(message) {
    const model = this.state.model;
    const lines = [];
    if (!message || !model) return lines;
    const text = message.text || '';
    if (BOX_IN_THE_WAY.test(text)) {
      const box = model.boxes.find((b) => b.id === model.selection?.[0]);
      if (box) {
        const words = describeBox(box, model.boxes);
        lines.push(`In the way: ${words} (outlined in red on the page).`);
        this.pageView.setHighlight(box.id, words);
      }
    }
    if (FILE_MISSING.test(text)) {
      if (message.missing) lines.push(`File looked for: ${message.missing}`);
      const story = this.storyBeingFlowed(model);
      if (story) lines.push(`Story: ${story}`);
    }
    return lines;
  }

  // The story a flow is making: the newest body box's story, with the headline of the row dragged.
  storyBeingFlowed(model) {
    const body = [...model.boxes].reverse().find((b) => b.story && /^BODYTEXT$/i.test(b.tag || ''));
    const headline = this.palette?.last?.headline;
    if (body && headline) return `${body.story}, "${headline}"`;
    return body?.story || (headline ? `"${headline}"` : '');
  }
}
