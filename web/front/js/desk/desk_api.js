// The desk's requests to the server: reads as GET, changes as POST with a JSON body. A refusal
// comes back as an Error carrying the server's words.
export async function get(path, params = {}) {
  const q = new URLSearchParams(Object.entries(params).filter(([, v]) => v !== '' && v != null));
  const r = await fetch(`${path}?${q}`, { credentials: 'same-origin', cache: 'no-store' });
  return answer(r);
}

export async function post(path, body) {
  const r = await fetch(path, {
    method: 'POST', credentials: 'same-origin', cache: 'no-store',
    headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body),
  });
  return answer(r);
}

async function answer(r) {
  let body = {};
  try { body = await r.json(); } catch { body = { error: r.statusText }; }
  if (!r.ok) {
    const e = new Error(body.error || r.statusText);
    e.status = r.status;
    throw e;
  }
  return body;
}
