// A page this workstation does not hold (given back, or taken by another workstation) is read-only
// here. The server decides, from the page's lock row: it refuses every command that would change the
// page with one message (folio-web's page hold), and its lock answer carries that message, which the
// banner, the greyed buttons and the palette's drop say before anything is sent.

// The one message of a refused change, or '' when the page may be changed here.
export function readOnlyReason(lock) {
  return lock.kind === 'free' || lock.kind === 'elsewhere' ? lock.readOnly || '' : '';
}
