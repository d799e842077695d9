// Days and times as the workstation writes them everywhere, whatever the browser's language: days
// yyyy-mm-dd and times on the 24-hour clock, as the newsroom's server sends its stamps
// ("2026-12-05 14:07"). Never the browser's locale, which would put "12/5/2026" or "2:07 PM" beside them.

const two = (n) => String(n).padStart(2, '0');

// The time of a server stamp "yyyy-mm-dd hh:mm[:ss]" ("14:07"); '' for none.
export const clockOf = (stamp) => String(stamp || '').slice(11);

// A moment of this browser's clock as "hh:mm:ss".
export const timeOf = (date) => `${two(date.getHours())}:${two(date.getMinutes())}:${two(date.getSeconds())}`;

// Whether text is a real calendar day written yyyy-mm-dd.
export function isDay(text) {
  const m = /^(\d{4})-(\d\d)-(\d\d)$/.exec(String(text));
  if (!m) return false;
  const d = new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])));
  return d.getUTCFullYear() === Number(m[1]) && d.getUTCMonth() === Number(m[2]) - 1 && d.getUTCDate() === Number(m[3]);
}

// The day `days` after a day written yyyy-mm-dd (before it when negative), written the same way.
export function dayAfter(day, days) {
  const [y, m, d] = day.split('-').map(Number);
  const t = new Date(Date.UTC(y, m - 1, d + days));
  return `${t.getUTCFullYear()}-${two(t.getUTCMonth() + 1)}-${two(t.getUTCDate())}`;
}
