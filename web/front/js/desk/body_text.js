// The story's body between the editing field and the desk's paragraphs of runs: bold, italic,
// superscript, subscript and the roman font (the story's own face is the script font) as local
// styles. The field is the browser's own editing (contenteditable); its marks are read back here.
const ROMAN = 'Roman';

export function runsToNodes(body) {
  const out = document.createDocumentFragment();
  for (const paragraph of body.length ? body : [[]]) {
    const p = document.createElement('p');
    for (const run of paragraph) {
      let node = document.createTextNode(run.text);
      const wrap = (tag, attrs = {}) => {
        const w = document.createElement(tag);
        for (const [k, v] of Object.entries(attrs)) w.setAttribute(k, v);
        w.append(node);
        node = w;
      };
      if (run.bold) wrap('b');
      if (run.italic) wrap('i');
      if (run.superscript) wrap('sup');
      if (run.subscript) wrap('sub');
      if (run.roman) wrap('font', { face: ROMAN });
      p.append(node);
    }
    if (!p.childNodes.length) p.append(document.createElement('br'));
    out.append(p);
  }
  return out;
}

const BLOCKS = new Set(['P', 'DIV', 'LI', 'H1', 'H2', 'H3', 'BLOCKQUOTE']);

export function nodesToRuns(root) {
  const body = [];
  let paragraph = null;
  const start = () => { paragraph = []; body.push(paragraph); };
  const add = (text, style) => {
    if (!text) return;
    if (!paragraph) start();
    const last = paragraph[paragraph.length - 1];
    const same = last && ['bold', 'italic', 'superscript', 'subscript', 'roman'].every((k) => !!last[k] === !!style[k]);
    if (same) last.text += text;
    else paragraph.push({ text, ...Object.fromEntries(Object.entries(style).filter(([, v]) => v)) });
  };
  const walk = (node, style) => {
    if (node.nodeType === Node.TEXT_NODE) {
      add(node.data.replace(/[\s\u00a0]+/g, ' '), style);
      return;
    }
    if (node.nodeType !== Node.ELEMENT_NODE) return;
    const tag = node.tagName;
    if (tag === 'BR') { start(); return; }
    const s = { ...style };
    if (tag === 'B' || tag === 'STRONG' || /bold|[6-9]00/.test(node.style?.fontWeight || '')) s.bold = true;
    if (tag === 'I' || tag === 'EM' || node.style?.fontStyle === 'italic') s.italic = true;
    if (tag === 'SUP') { s.superscript = true; s.subscript = false; }
    if (tag === 'SUB') { s.subscript = true; s.superscript = false; }
    if (tag === 'FONT' && node.getAttribute('face') === ROMAN) s.roman = true;
    const block = BLOCKS.has(tag) && node !== root;
    if (block) start();
    for (const child of node.childNodes) walk(child, s);
    if (block) paragraph = null;
  };
  walk(root, {});
  // Paragraphs the field keeps only for the caret are no paragraphs of the story.
  while (body.length && body[body.length - 1].length === 0) body.pop();
  return body;
}

export function bodyText(body) {
  return body.map((p) => p.map((r) => r.text).join('')).join('\n');
}
