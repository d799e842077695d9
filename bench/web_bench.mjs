// Run by bench/web_bench.sh (through tests/web/run.sh, which starts the database and folio-web).
import fs from 'node:fs';

import { dialog, item, launch, login, menu, newSeat } from '../tests/web/support.mjs';

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

const browser = await launch();
const { page } = await newSeat(browser);
await dialog(page, 30000).waitFor();
const t0 = Date.now();
await login(page, 'demo', 'demo');
await dialog(page, 30000).waitFor({ state: 'detached' });
const loggedIn = Date.now();
await menu(page, 'Folioset Pagination', 'Folioset Pagination', 'Open Page');
await dialog(page, 26000).waitFor();
await item(page, 26000, 4).locator('tr.row').nth(0).click();
await item(page, 26000, 6).locator('tr.row').nth(1).click();
const okAt = Date.now();
await item(page, 26000, 1).click();
await page.waitForFunction(() => document.querySelector('#page-image')?.dataset.document);
const shown = Date.now();
console.log(`login (OK to logged in): ${loggedIn - t0} ms`);
console.log(`first page after login (menus and page dialog driven without pause): ${shown - t0} ms`);
console.log(`page dialog OK to page shown: ${shown - okAt} ms`);

// Drags of the masthead box at fit page, down and back up again.
const target = await page.evaluate(() => window.folio.state.model.boxes.filter((b) => b.kind === 'text' && b.group == null).at(-1));
const at = async (x, y) => page.evaluate(([px, py]) => {
  const v = window.folio.pageView, r = document.getElementById('page-layer').getBoundingClientRect();
  return { x: r.left + px * v.zoom, y: r.top + py * v.zoom };
}, [x, y]);
const zoom = await page.evaluate(() => window.folio.pageView.zoom);
await page.evaluate(() => { window.folioTimings = []; });
for (let i = 0; i < 20; i++) {
  const b = await page.evaluate((id) => window.folio.state.model.boxes.find((x) => x.id === id).bounds, target.id);
  const from = await at((b[1] + b[3]) / 2, (b[0] + b[2]) / 2);
  const dy = (i % 2 ? -72 : 72) * zoom;
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x, from.y + dy / 2, { steps: 2 });
  await page.mouse.move(from.x, from.y + dy, { steps: 2 });
  await page.mouse.up();
  await page.waitForFunction((n) => (window.folioTimings || []).length > n, i);
}
const drags = await page.evaluate(() => window.folioTimings.map((t) => t.ms));
console.log(`mouse-up to updated page shown, fit page (zoom ${zoom}), ${drags.length} drags: median ${median(drags).toFixed(1)} ms, max ${Math.max(...drags).toFixed(1)} ms`);

// Keys typed at a caret at 100 %: each keystroke until the caret and the text are shown again.
await page.locator('#zoom [data-zoom="1"]').click();
await page.locator('#tools [data-tool="1"]').click();
await page.waitForFunction(() => window.folio.state.model.tool === 1);
const box = await page.evaluate((id) => window.folio.state.model.boxes.find((x) => x.id === id).bounds, target.id);
await page.evaluate(([x, y]) => window.folio.send({ cmd: 'click', x, y }), [box[1] + 4, box[0] + 6]);
await page.waitForFunction(() => window.folio.state.model.caret && document.getElementById('page-image').dataset.current === 'true');
const keys = [];
for (const ch of 'correction typed here') {
  keys.push(await page.evaluate(async (key) => {
    const t0 = performance.now();
    const caret = window.folio.state.model.caret.start;
    const shown = new Promise((resolve) => window.folio.pageView.onShown.push(resolve));
    document.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
    await shown;
    if (window.folio.state.model.caret.start !== caret + 1) throw new Error('the caret did not move');
    return performance.now() - t0;
  }, ch));
}
console.log(`keystroke to caret and text shown, 100 %, ${keys.length} keys: median ${median(keys).toFixed(1)} ms, max ${Math.max(...keys).toFixed(1)} ms`);

// Every zoom level, up and down (the buttons and Ctrl+wheel steps), then the seat's memory below.
for (const z of ['page', 'width', '1', '2', '1', 'page']) {
  await page.locator(`#zoom [data-zoom="${z}"]`).click();
  await page.waitForFunction(() => document.getElementById('page-image').dataset.current === 'true');
}
const pageBox = await page.locator('#pageview').boundingBox();
await page.mouse.move(pageBox.x + pageBox.width / 2, pageBox.y + pageBox.height / 2);
await page.keyboard.down('Control');
for (const dy of [...Array(12).fill(-100), ...Array(12).fill(100)]) {
  await page.mouse.wheel(0, dy);
  await page.waitForFunction(() => document.getElementById('page-image').dataset.current === 'true');
}
await page.keyboard.up('Control');
console.log('zoomed through fit page, fit width, 100 %, 200 % and 12 Ctrl+wheel steps up and down');

const server = process.env.FOLIO_WEB_PID;
const children = fs.readdirSync(`/proc/${server}/task`).flatMap((t) =>
  fs.readFileSync(`/proc/${server}/task/${t}/children`, 'utf8').trim().split(/\s+/).filter(Boolean));
for (const pid of children) {
  const rss = fs.readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+)/)[1];
  console.log(`seat host ${pid}: ${(Number(rss) / 1024).toFixed(1)} MB resident`);
}
const serverRss = fs.readFileSync(`/proc/${server}/status`, 'utf8').match(/VmRSS:\s+(\d+)/)[1];
console.log(`folio-web itself: ${(Number(serverRss) / 1024).toFixed(1)} MB resident`);
await browser.close();
