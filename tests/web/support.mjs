// What the browser scenarios share: Debian's chromium through playwright-core (no browser is ever
// downloaded), the workstation's address, logging in through the plug-in's own login dialog,
// choosing menu items as a person does, screenshots kept as artefacts, and the host's own PNG export
// of a page for the pixel comparison.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(`${process.env.FOLIO_NODE_MODULES}/`);
const { chromium } = require('playwright-core');

export const url = process.env.FOLIO_WEB_URL;
export const work = process.env.FOLIO_WORK;
export const build = process.env.FOLIO_BUILD;
export const artefacts = path.join(work, 'artefacts');

export async function launch() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    // playwright gives every launch a fresh profile folder (--user-data-dir) of its own.
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// A folio-web of a scenario's own, started with these arguments: the process and the address it
// prints once it listens. stopFolioWeb ends it as an operator does (SIGTERM: the seats' pages saved).
export async function startFolioWeb(args, { env = process.env, stderr = 'inherit' } = {}) {
  const web = spawn(path.join(build, 'folio-web'), args, { env, stdio: ['ignore', 'pipe', stderr] });
  const address = await new Promise((resolve, reject) => {
    let out = '';
    web.stdout.on('data', (d) => {
      out += d;
      const m = /^folio-web: open (\S+)/m.exec(out);
      if (m) resolve(m[1]);
    });
    web.on('exit', () => reject(new Error(`folio-web ${args.join(' ')} ended`)));
  });
  return { web, url: address };
}

export async function stopFolioWeb(web) {
  if (!web || web.exitCode !== null) return;
  const ended = new Promise((resolve) => web.on('exit', resolve));
  web.kill('SIGTERM');
  await ended;
}

export async function newSeat(browser) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(url);
  return { context, page };
}

export async function shot(page, name) {
  await page.screenshot({ path: path.join(artefacts, `${name}.png`) });
}

export const dialog = (page, id) => page.locator(`[data-dialog="${id}"]`);
export const item = (page, id, itemId) => dialog(page, id).locator(`[data-item="${itemId}"]`);

// Waits until the host has answered everything sent so far.
export async function settled(page) {
  await page.evaluate(() => window.folio.send({ cmd: 'state' }));
}

// Answers every message box the page shows (its first button) until none is left; their texts, added
// to `seen`.
export async function answerMessages(page, seen = []) {
  for (let i = 0; i < 10; i++) {
    await settled(page);
    const box = page.locator('[role="alertdialog"]');
    if (!(await box.count())) return seen;
    seen.push(await box.locator('.text').textContent());
    await box.locator('.buttons button').first().click();
  }
  return seen;
}

// Logs the seat out as a page maker does (its pages saved and given back) and waits for the word.
export async function logOut(page) {
  await page.locator('#logout').click();
  await page.locator('.notice', { hasText: 'Logged out' }).waitFor();
}

export async function login(page, user, password) {
  await dialog(page, 30000).waitFor();
  await item(page, 30000, 10).fill(user);
  await item(page, 30000, 20).fill(password);
  await item(page, 30000, 1).click();
}

// A menu item chosen with the mouse: its top menu, then the item (texts as shown, without &).
export async function menu(page, top, ...items) {
  await page.locator('#menubar .top > button', { hasText: top }).first().click();
  let scope = page.locator('#menubar .top.open');
  for (const [i, text] of items.entries()) {
    const button = scope.locator('.item', { hasText: text }).first();
    if (i < items.length - 1) {
      await button.hover();
      scope = button.locator('xpath=..');
    } else {
      await button.click();
    }
  }
}

// Opens a page through the page dialog: the edition's row (by its name) and the page's row.
export async function choosePage(page, edition, pageRow) {
  await menu(page, 'Folioset Pagination', 'Folioset Pagination', 'Open Page');
  await dialog(page, 26000).waitFor();
  await item(page, 26000, 4).locator('tr.row', { hasText: edition }).first().click();
  await item(page, 26000, 6).locator('tr.row').nth(pageRow).click();
  await item(page, 26000, 1).click();
}

export async function openPage(page, edition, pageRow) {
  await choosePage(page, edition, pageRow);
  await page.waitForFunction(() => window.folio.state.model?.document && document.querySelector('#page-image')?.dataset.document);
}

// The picture the page view shows, as PNG bytes, with the scale it was drawn at.
export async function shownPicture(page) {
  return page.evaluate(() => {
    const c = document.getElementById('page-image');
    return { png: c.toDataURL('image/png').split(',')[1], scale: Number(c.dataset.scale), document: c.dataset.document };
  });
}

// A copy of a folder a live host writes in: its scratch files (".~NAME...", replaced into place a moment
// later) are left out, and a copy that met a file going away is made again.
function copyLiveFolder(from, to) {
  for (let attempt = 1; ; ++attempt) {
    fs.rmSync(to, { recursive: true, force: true });
    try {
      fs.cpSync(from, to, { recursive: true, filter: (src) => !path.basename(src).startsWith('.~') });
      return;
    } catch (error) {
      if (error.code !== 'ENOENT' || attempt === 5) throw error;
    }
  }
}

// The host's own export of a page file at a scale, by a layout host of its own on a scratch copy of
// the seat's workstation (its pictures are there; login cancelled: only the host opens the file and
// draws it).
export function exportPng(lydPath, scale, seatRoot) {
  const root = path.join(work, 'check');
  copyLiveFolder(seatRoot, root);
  fs.copyFileSync(lydPath, path.join(root, 'c', 'page.lyd'));
  const script = path.join(root, 'export.session');
  fs.writeFileSync(script, `dialog 30000\npress 2\nopen c:\\page.lyd\nexport png c:\\page.png ${scale}\n`);
  execFileSync(path.join(build, 'layouthost'), ['--plugin', path.join(build, 'libfolioset.so'), '--root', root,
    '--clock', process.env.FOLIO_CLOCK, 'run', script], { stdio: ['ignore', 'ignore', 'inherit'] });
  return fs.readFileSync(path.join(root, 'c', 'page.png'));
}

// Compares two PNGs pixel by pixel in the browser's own decoder; the count of differing pixels.
export async function differingPixels(page, pngA, pngB) {
  return page.evaluate(async ([a, b]) => {
    const load = async (b64) => {
      const image = new Image();
      image.src = `data:image/png;base64,${b64}`;
      await image.decode();
      const bitmap = await createImageBitmap(image, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const ctx = c.getContext('2d');
      ctx.drawImage(bitmap, 0, 0);
      return { w: bitmap.width, h: bitmap.height, data: ctx.getImageData(0, 0, bitmap.width, bitmap.height).data };
    };
    const [x, y] = [await load(a), await load(b)];
    if (x.w !== y.w || x.h !== y.h) return { sizes: [x.w, x.h, y.w, y.h], count: -1 };
    let count = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      if (x.data[i] !== y.data[i] || x.data[i + 1] !== y.data[i + 1] || x.data[i + 2] !== y.data[i + 2] || x.data[i + 3] !== y.data[i + 3]) count++;
    }
    return { count, sizes: [x.w, x.h] };
  }, [pngA.toString('base64'), pngB.toString('base64')]);
}

// The newest page file under a folder.
export function newestLyd(dir) {
  let best = null;
  const walk = (d) => {
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const p = path.join(d, e.name);
      if (e.isDirectory()) walk(p);
      else if (/\.lyd$/i.test(e.name) && !/templates/i.test(d)) {
        const t = fs.statSync(p).mtimeMs;
        if (!best || t > best.t) best = { p, t };
      }
    }
  };
  walk(dir);
  return best?.p;
}

export function sql(query) {
  return execFileSync('bash', ['-c', `$FOLIO_MARIADB -N -e "use ${process.env.FOLIO_TEST_DB}; ${query}"`]).toString();
}

// The session script of what a browser sent (window.folio.sent): one line a command, its words in
// the order the browser's command table (window.folio.commands.table) has them.
export function scriptOf(commands, table) {
  const word = (w) => {
    const text = Array.isArray(w) ? w.join('+') : String(w);
    return /[\s"]/.test(text) || text === '' ? `"${text}"` : text;
  };
  return commands.map((c) => {
    const words = table[c.cmd];
    if (!words) throw new Error(`no script line for ${c.cmd}`);
    if (words.some((w) => w.type === 'line')) return `${c.cmd} ${c[words[0].name]}`;
    const given = c.args ? c.args : words.flatMap((w) => (w.array && Array.isArray(c[w.name]) ? c[w.name] : [c[w.name]]))
      .filter((v) => v != null && !(Array.isArray(v) && !v.length));
    return [c.cmd, ...given.map(word)].join(' ');
  }).join('\n') + '\n';
}

// Every table of a database as text, one row a line, times masked (they follow the clock).
export function databaseRows(db) {
  const tables = execFileSync('bash', ['-c', `$FOLIO_MARIADB -N -e "select table_name from information_schema.tables where table_schema='${db}' and table_type='BASE TABLE' order by table_name"`]).toString().trim().split('\n').filter(Boolean);
  let out = '';
  for (const t of tables) {
    const rows = execFileSync('bash', ['-c', `$FOLIO_MARIADB -N -e "use ${db}; select * from \\\`${t}\\\`"`]).toString()
      .replace(/\d{4}-\d\d-\d\d \d\d:\d\d:\d\d(\.\d+)?/g, '<time>').split('\n').filter(Boolean).sort();
    out += `${t}\n${rows.map((r) => `  ${r}`).join('\n')}\n`;
  }
  return out;
}

// The boxes of a page file as the host dumps them (the document line's times masked).
export function pageBoxes(lydPath) {
  const root = path.join(work, 'check-dump');
  fs.rmSync(root, { recursive: true, force: true });
  fs.mkdirSync(path.join(root, 'c'), { recursive: true });
  fs.copyFileSync(lydPath, path.join(root, 'c', 'page.lyd'));
  const script = path.join(root, 'dump.session');
  fs.writeFileSync(script, 'dialog 30000\npress 2\nopen c:\\page.lyd\ndump boxes\n');
  return execFileSync(path.join(build, 'layouthost'), ['--plugin', path.join(build, 'libfolioset.so'), '--root', root,
    '--clock', process.env.FOLIO_CLOCK, 'run', script]).toString()
    .split('\n').filter((l) => /^(document|box) /.test(l)).join('\n')
    .replace(/\d{4}-\d\d-\d\d \d\d:\d\d:\d\d/g, '<time>');
}

// The page files under a folder, by name.
export function lydFiles(dir) {
  const found = new Map();
  const walk = (d) => {
    if (!fs.existsSync(d)) return;
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const p = path.join(d, e.name);
      if (e.isDirectory()) walk(p);
      else if (/\.lyd$/i.test(e.name) && !/templates/i.test(d)) found.set(path.relative(dir, p), p);
    }
  };
  walk(dir);
  return found;
}

// A page point (points, as the host's model gives it) in screen pixels of the page shown.
export async function screenPoint(page, x, y) {
  return page.evaluate(([px, py]) => {
    const v = window.folio.pageView, r = document.getElementById('page-layer').getBoundingClientRect();
    return { x: r.left + px * v.zoom, y: r.top + (py - v.model.pageTops[v.page - 1]) * v.zoom };
  }, [x, y]);
}

// A mouse drag as a hand makes it: down, a few moves, up.
export async function mouseDrag(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move((from.x + to.x) / 2, (from.y + to.y) / 2, { steps: 3 });
  await page.mouse.move(to.x, to.y, { steps: 3 });
  await page.mouse.up();
}

// Another folio-web on the same newsroom and server drive: its seats laid out from `workstation`
// under `seatsDir`, one seat. Answers its address and its process (end it with stopFolioWeb).
export const startWebServer = (workstation, seatsDir) => startFolioWeb(['--workstation', workstation,
  '--seats-dir', seatsDir, '--port', '0', '--seats', '1', '--clock', process.env.FOLIO_CLOCK]);

// The host's front document as the page's state last told it, and the story palette's rows.
export const frontModel = (page) => page.evaluate(() => window.folio.state.model);
export const paletteRows = (page) => page.locator('#dock [data-dialog="32000"] [data-item="11"] tr.row');
