// Small helpers for the host's texts: "&File" shows F underlined ("&&" is a plain &).

export function labelNodes(text) {
  const out = document.createDocumentFragment();
  let plain = '';
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === '&' && text[i + 1] === '&') { plain += '&'; i++; continue; }
    if (c === '&' && i + 1 < text.length) {
      if (plain) out.append(plain);
      plain = '';
      const u = document.createElement('u');
      u.textContent = text[++i];
      out.append(u);
      continue;
    }
    plain += c;
  }
  if (plain) out.append(plain);
  return out;
}

// The accelerator letter of "&File" ("f"), or null.
export function accelerator(text) {
  const m = /(?:^|[^&])&([^&])/.exec(text);
  return m ? m[1].toLowerCase() : null;
}

export function el(tag, props = {}, ...children) {
  const node = document.createElement(tag);
  for (const [k, v] of Object.entries(props)) {
    if (k === 'class') node.className = v;
    else if (k === 'dataset') Object.assign(node.dataset, v);
    else if (k.startsWith('on')) node.addEventListener(k.slice(2), v);
    else if (v === true) node.setAttribute(k, '');
    else if (v !== false && v != null) node.setAttribute(k, v);
  }
  node.append(...children);
  return node;
}

const SVG = 'http://www.w3.org/2000/svg';

// An SVG element with its attributes.
export function svg(tag, attrs) {
  const node = document.createElementNS(SVG, tag);
  for (const [k, v] of Object.entries(attrs)) node.setAttribute(k, v);
  return node;
}
