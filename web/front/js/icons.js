// The plug-in's list icons ("20006 flown" in a row's cell), drawn as small SVGs.
const shapes = {
  flown: '<rect x="2" y="2" width="12" height="12" rx="2" fill="#2e8b3d"/><path d="M4.5 8.2l2.3 2.3 4.7-5" stroke="#fff" stroke-width="1.8" fill="none"/>',
  open: '<rect x="2.5" y="2.5" width="11" height="11" rx="2" fill="#fff" stroke="#1f5fbf" stroke-width="1.4"/>',
  elsewhere: '<rect x="2" y="2" width="12" height="12" rx="2" fill="#c98a12"/><path d="M5 8h6M9 5.5L11.5 8 9 10.5" stroke="#fff" stroke-width="1.5" fill="none"/>',
  held: '<rect x="3" y="7" width="10" height="7" rx="1" fill="#8a2be2"/><path d="M5 7V5a3 3 0 0 1 6 0v2" stroke="#8a2be2" stroke-width="1.5" fill="none"/>',
  picture: '<rect x="1.5" y="3" width="13" height="10" rx="1" fill="#fff" stroke="#555"/><circle cx="5.5" cy="6.5" r="1.4" fill="#d9a400"/><path d="M2 12.5l4-4 3 3 2-2 3.5 3" stroke="#2e6fa8" stroke-width="1.3" fill="none"/>',
  unscanned: '<rect x="1.5" y="3" width="13" height="10" rx="1" fill="#eee" stroke="#999" stroke-dasharray="2 1"/><path d="M4 5l8 6M12 5l-8 6" stroke="#c33" stroke-width="1.3"/>',
  information: '<circle cx="8" cy="8" r="7" fill="#1f5fbf"/><path d="M8 7v5" stroke="#fff" stroke-width="2"/><circle cx="8" cy="4.5" r="1.1" fill="#fff"/>',
  warning: '<path d="M8 1.5L15 14H1z" fill="#e2a500"/><path d="M8 6v4" stroke="#000" stroke-width="1.6"/><circle cx="8" cy="12" r="1" fill="#000"/>',
  error: '<circle cx="8" cy="8" r="7" fill="#c62828"/><path d="M5 5l6 6M11 5l-6 6" stroke="#fff" stroke-width="1.8"/>',
  question: '<circle cx="8" cy="8" r="7" fill="#1f5fbf"/><text x="8" y="12" text-anchor="middle" font-size="11" font-weight="bold" fill="#fff">?</text>',
};

// A cell "NNNNN name" of an icon: {id, name}; else null.
export function iconOf(cell) {
  const m = /^(\d{5}) ([a-z]+)$/.exec(cell);
  return m ? { id: m[1], name: m[2] } : null;
}

export function iconElement(name, title) {
  const span = document.createElement('span');
  span.innerHTML = `<svg class="icon" viewBox="0 0 16 16" role="img"><title></title>${shapes[name] || shapes.open}</svg>`;
  span.querySelector('title').textContent = title || name;
  const svg = span.firstChild;
  svg.dataset.icon = name;
  return svg;
}
