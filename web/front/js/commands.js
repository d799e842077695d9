// The commands this browser may send its host, as the server's command table gives them when the
// seat is claimed: each command's words by name, in a script line's order. A command the table does
// not have, or a word its command does not take, is refused here before anything is sent (the
// server would refuse it too).
export class Commands {
  constructor() {
    this.table = null;  // {name: [{name, type, optional?, array?}, ...]}
  }

  take(table) {
    if (table && typeof table === 'object' && !Array.isArray(table)) this.table = table;
  }

  // Why the command cannot be sent, or '' when it can.
  refusal(command) {
    if (!this.table) return 'not connected';
    const words = Object.hasOwn(this.table, command.cmd) ? this.table[command.cmd] : null;
    if (!Array.isArray(words)) return `the command "${command.cmd}" is not taken from a browser`;
    for (const key of Object.keys(command)) {
      if (key !== 'cmd' && key !== 'args' && !words.some((w) => w.name === key)) return `"${key}" is no word of "${command.cmd}"`;
    }
    return '';
  }
}
