// The seat's line to its host: claims the seat (the session cookie), opens the WebSocket, sends
// commands with ids and hands every answer and every note of the server to the listeners. A dropped
// connection is opened again to the same seat; the host's `state` then brings the panels up to date.

export class Connection {
  constructor({ onAnswer, onServer, onLink }) {
    this.onAnswer = onAnswer;
    this.onServer = onServer;
    this.onLink = onLink;
    this.nextId = 1;
    this.waiters = new Map();
    this.ws = null;
    this.ended = false;
    this.retry = 0;
  }

  // Claims the seat; resolves with {seat, machine} or rejects with the server's reason.
  async claim() {
    const reply = await fetch('/seat', { method: 'POST', credentials: 'same-origin' });
    const body = await reply.json().catch(() => ({}));
    if (!reply.ok) throw new Error(body.error || `the server answered ${reply.status}`);
    return body;
  }

  open() {
    const scheme = location.protocol === 'https:' ? 'wss:' : 'ws:';
    const ws = new WebSocket(`${scheme}//${location.host}/ws`);
    this.ws = ws;
    ws.onopen = () => {
      this.retry = 0;
      this.onLink('open');
      this.send({ cmd: 'state' });
    };
    ws.onmessage = (event) => this.receive(event.data);
    ws.onclose = () => {
      if (this.ws !== ws) return;
      this.ws = null;
      for (const [, w] of this.waiters) w.reject(new Error('connection lost'));
      this.waiters.clear();
      if (this.ended) return;
      this.onLink('lost');
      // Back to the same seat: its cookie still holds; a seat that is gone claims a new one.
      const delay = Math.min(5000, 250 * 2 ** this.retry++);
      setTimeout(() => this.reconnect(), delay);
    };
  }

  async reconnect() {
    try {
      await this.claim();
      this.open();
    } catch (error) {
      this.onServer({ seat: 'refused', message: error.message });
    }
  }

  receive(text) {
    let message;
    try { message = JSON.parse(text); } catch { return; }
    if (message.server) { this.onServer(message.server); return; }
    this.onAnswer(message);
    const waiter = this.waiters.get(message.id);
    if (waiter) {
      this.waiters.delete(message.id);
      waiter.resolve(message);
    }
  }

  // Sends a command; resolves with its answer.
  send(command) {
    if (!this.ws || this.ws.readyState !== WebSocket.OPEN) return Promise.reject(new Error('not connected'));
    const id = this.nextId++;
    this.ws.send(JSON.stringify({ id, ...command }));
    return new Promise((resolve, reject) => this.waiters.set(id, { resolve, reject }));
  }

  logout() {
    this.ended = true;
    if (this.ws) this.ws.send(JSON.stringify({ server: 'logout' }));
  }
}
