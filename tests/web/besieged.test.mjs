// A page maker works as usual while another client tries to starve the server: from another address
// it claims seats it never logs in to, opens socket after socket of one seat and never answers their
// close, and holds idle and half-sent connections (starvation.py), round after round. The page maker
// logs in, opens a page, flows a story onto it and looks at the edition overview; every request and
// every command of theirs is answered, none later than 2 s. The server is one of its own, on a newsroom
// of its own.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  artefacts, dialog, launch, login, mouseDrag, openPage, screenPoint, settled, shot, startFolioWeb, stopFolioWeb, work,
} from './support.mjs';

const here = path.join(work, 'besieged');
const root = path.join(here, 'workstation');
const env = { ...process.env, FOLIO_DRIVES: `s=${path.join(here, 'server')}` };
// An answer that never comes is what starvation looks like; anything near the bound is far off it.
const kBoundMs = 2000;
let browser, web, url, attacker, rounds = [];

before(async () => {
  fs.mkdirSync(artefacts, { recursive: true });
  fs.rmSync(here, { recursive: true, force: true });
  fs.mkdirSync(path.join(here, 'server'), { recursive: true });
  fs.cpSync(path.join(work, 'workstation'), root, { recursive: true });
  const ini = path.join(root, 'c', 'WINDOWS', 'system32', 'LayoutINI', 'KqVmrDezu_Flow.ini');
  fs.writeFileSync(ini, fs.readFileSync(ini, 'latin1').replace(/^DSN=.*$/m, `DSN=${process.env.FOLIO_BUSY_DB}`), 'latin1');
  ({ web, url } = await startFolioWeb(['--workstation', root, '--seats-dir', path.join(here, 'seats'), '--port', '0',
    '--seats', '2', '--machine-prefix', 'WEB', '--clock', process.env.FOLIO_CLOCK],
  { env, stderr: fs.openSync(path.join(artefacts, 'besieged-folio-web.log'), 'w') }));
  browser = await launch();
});

after(async () => {
  attacker?.stdin.end();
  await browser?.close();
  await stopFolioWeb(web);
});

// Starts the other client's rounds and resolves once the first has run (the server is under way), with
// the promise of its end.
function startAttack() {
  const host = new URL(url).host;
  attacker = spawn('python3',
    [path.join(process.env.FOLIO_SOURCE, 'tests', 'web', 'starvation.py'), host, '127.0.0.2', '600'],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  const done = new Promise((resolve) => attacker.on('exit', resolve));
  return new Promise((resolve, reject) => {
    let out = '';
    attacker.stdout.on('data', (d) => {
      out += d;
      const lines = out.split('\n');
      out = lines.pop();
      for (const line of lines.filter(Boolean)) {
        rounds.push(JSON.parse(line));
        if (rounds.length === 1) resolve({ done });
      }
    });
    attacker.on('exit', () => reject(new Error('the other client ended before its first round')));
  });
}

test('every page, overview and command of a page maker is answered within 2 s beside a starving client', async () => {
  const { done: attackEnded } = await startAttack();
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  // Each command's answer time, from its send to the answer with its id, as the page sees it.
  await context.addInitScript(() => {
    const Native = window.WebSocket;
    const timings = { waiting: new Map(), answered: [] };
    window.folioTimings = timings;
    window.WebSocket = class extends Native {
      constructor(...args) {
        super(...args);
        this.addEventListener('message', (event) => {
          let m;
          try { m = JSON.parse(event.data); } catch { return; }
          const sent = m && m.id != null ? timings.waiting.get(m.id) : null;
          if (!sent) return;
          timings.waiting.delete(m.id);
          timings.answered.push({ cmd: sent.cmd, ms: performance.now() - sent.at });
        });
      }
      send(data) {
        try {
          const m = JSON.parse(data);
          if (m.id != null) timings.waiting.set(m.id, { cmd: m.cmd, at: performance.now() });
        } catch { /* not a command */ }
        return super.send(data);
      }
    };
  });
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
  const requests = [], failed = [];
  page.on('requestfinished', (r) => requests.push({ url: r.url(), ms: r.timing().responseEnd }));
  page.on('requestfailed', (r) => { if (!r.url().endsWith('/ws')) failed.push(`${r.url()}: ${r.failure()?.errorText}`); });

  await page.goto(url);
  await login(page, 'demo', 'demo');
  await dialog(page, 30000).waitFor({ state: 'detached' });
  await openPage(page, 'City', 2);
  const rows = page.locator('#dock [data-dialog="32000"] [data-item="11"] tr.row');
  await rows.first().waitFor();
  const n = await page.evaluate(() => window.folio.state.model.boxes.length);
  const from = await rows.first().boundingBox();
  await mouseDrag(page, { x: from.x + 20, y: from.y + from.height / 2 }, await screenPoint(page, 40, 150));
  await page.waitForFunction((k) => window.folio.state.model.boxes.length > k, n);
  await settled(page);
  await page.locator('#overview-toggle').click();
  await page.locator('#overview .ov-page').nth(7).waitFor();
  await page.waitForFunction(() => [...document.querySelectorAll('#overview .ov-thumb img')].every((i) => i.complete));
  await shot(page, 'besieged-overview');
  await page.locator('#overview-toggle').click();
  await settled(page);
  const timings = await page.evaluate(() => ({ answered: window.folioTimings.answered, waiting: [...window.folioTimings.waiting.values()] }));
  await page.locator('#logout').click();
  await page.locator('.notice', { hasText: 'Logged out' }).waitFor();
  await context.close();

  attacker.stdin.end();
  await attackEnded;
  const slowest = (list) => list.reduce((a, b) => (b.ms > a.ms ? b : a), { ms: 0 });
  fs.writeFileSync(path.join(artefacts, 'besieged-timings.json'), JSON.stringify({ rounds, requests, commands: timings.answered }, null, 1));
  console.log(`besieged: ${rounds.length} rounds of the other client; ${requests.length} requests (slowest ` +
    `${JSON.stringify(slowest(requests))}), ${timings.answered.length} commands (slowest ${JSON.stringify(slowest(timings.answered))})`);
  // The other client was at it the whole time, and got claims and sockets.
  assert.ok(rounds.length >= 2 && rounds.some((r) => r.claims > 0) && rounds.every((r) => r.sockets > 0), JSON.stringify(rounds));
  assert.deepEqual(failed, [], 'every request answered');
  assert.deepEqual(timings.waiting, [], 'every command answered');
  assert.ok(requests.some((r) => r.url.includes('/overview/data')), 'the overview was asked for');
  for (const r of requests) assert.ok(r.ms <= kBoundMs, `${r.url} answered after ${Math.round(r.ms)} ms`);
  for (const c of timings.answered) assert.ok(c.ms <= kBoundMs, `${c.cmd} answered after ${Math.round(c.ms)} ms`);
});
