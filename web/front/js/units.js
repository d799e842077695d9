// Lengths as the house measures them: points or inches, as the house's settings choose ("PAGE
// SETTINGS"/"Units", told by the server when the seat is attached). The rulers and the measures bar
// show and read lengths in this unit; the host always takes points.

const UNITS = {
  points: { label: 'pt', perUnit: 1, decimals: 3 },
  inches: { label: 'in', perUnit: 72, decimals: 4 },
};

let current = 'points';
const listeners = [];

export const houseUnit = () => current;
export const unitLabel = () => UNITS[current].label;
export const pointsPerUnit = () => UNITS[current].perUnit;

// Any word but "inches" (or its short forms) keeps points: a house that says nothing measures in points.
export function useHouseUnit(name) {
  const next = /^(in|inch|inches)$/i.test(String(name || '').trim()) ? 'inches' : 'points';
  if (next === current) return;
  current = next;
  for (const f of listeners) f(current);
}

export function onUnitChange(f) { listeners.push(f); }

// Points shown in the house's unit, without trailing zeros.
export function showLength(points) {
  const u = UNITS[current];
  const f = 10 ** u.decimals;
  return String(Math.round((points / u.perUnit) * f) / f);
}

// A typed length in points: a plain number is in the house's unit; "pt", "in" or '"' after it names
// its own. NaN when it is no length.
export function readLength(text) {
  const m = /^\s*(-?\d*(?:[.,]\d*)?)\s*(pt|in|"|)\s*$/i.exec(String(text));
  if (!m || !/\d/.test(m[1])) return NaN;
  const value = Number(m[1].replace(',', '.'));
  const unit = m[2].toLowerCase();
  const per = unit === 'pt' ? 1 : unit === 'in' || unit === '"' ? 72 : UNITS[current].perUnit;
  return Math.round(value * per * 1000) / 1000;
}
