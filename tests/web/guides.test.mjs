// The page's aids as a page maker uses them, on City page 8 (this scenario's): rulers and the page's
// own margins and columns (switched off and on, remembered over a reload); a palette story's ghost
// the size of the story as it flows, on the page's grid, red over a box that refuses it; the line a
// dragged story snaps to, shown while it is dragged; a story made overset shows its lines left over
// on the page and in the status line. A house that measures in inches (a server of its own, City
// page 7) has its rulers and measures in inches.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  artefacts, dialog, frontModel, launch, login, logOut, newSeat, openPage, paletteRows, screenPoint, settled, shot,
  startWebServer, stopFolioWeb, work,
} from './support.mjs';

let browser, page;

before(async () => {
  fs.mkdirSync(artefacts, { recursive: true });
  browser = await launch();
  ({ page } = await newSeat(browser));
});
after(async () => {
  if (page) await logOut(page);
  await browser?.close();
});

const model = () => frontModel(page);
const rows = () => paletteRows(page);
const attrs = (selector, names) => page.evaluate(([s, n]) => [...document.querySelectorAll(s)]
  .map((node) => n.map((a) => Number(node.getAttribute(a)))), [selector, names]);
const near = (a, b, within, what) => assert.ok(Math.abs(a - b) <= within, `${what}: ${a} and ${b} differ by more than ${within}`);

test("rulers and the page's own margins and columns show, switch off and stay off over a reload", async () => {
  await login(page, 'demo', 'demo');
  await dialog(page, 30000).waitFor({ state: 'detached' });
  await openPage(page, 'City', 7);
  await rows().first().waitFor();
  const m = await model();
  assert.equal(m.grid.page, true, "the grid is the page row's");
  assert.equal(m.grid.columnEdges.length, 8);
  const lines = await attrs('#page-layer .page-guides .column-guide', ['x1']);
  assert.deepEqual(lines.map(([x]) => x), m.grid.columnEdges.flat(), 'a guide at each edge of each column');
  const [margin] = await attrs('#page-layer .page-guides .margin-guide', ['x', 'y', 'width', 'height']);
  assert.deepEqual(margin, [m.grid.left, m.grid.top, m.pageWidth - m.grid.left - m.grid.right, m.pageHeight - m.grid.top - m.grid.bottom]);
  // The rulers' zero stands at the page's corner; their unit is the house's (points here).
  const top = page.locator('#ruler-top');
  assert.ok(await top.isVisible() && await page.locator('#ruler-left').isVisible());
  assert.equal(await top.getAttribute('data-unit'), 'points');
  const [ruler, sheet] = await Promise.all([top.boundingBox(), page.locator('#page-layer').boundingBox()]);
  near(ruler.x + Number(await top.getAttribute('data-zero')), sheet.x, 1, 'the top ruler\'s zero and the page\'s left edge');
  assert.equal(await page.locator('#measures').getAttribute('data-unit'), 'pt');
  await shot(page, 'guides-01-rulers-and-guides');

  await page.locator('#guides-toggle').click();
  await page.locator('#rulers-toggle').click();
  assert.equal(await page.locator('#page-layer .page-guides').count(), 0, 'the guides are hidden');
  await top.waitFor({ state: 'hidden' });
  await shot(page, 'guides-02-hidden');
  await page.reload();
  await page.waitForFunction(() => window.folio.state.model?.document && document.querySelector('#page-image')?.dataset.document);
  assert.equal(await page.locator('#guides-toggle').getAttribute('aria-pressed'), 'false', 'remembered over a reload');
  assert.equal(await page.locator('#page-layer .page-guides').count(), 0);
  assert.equal(await page.locator('#rulers-toggle').getAttribute('aria-pressed'), 'false');
  await page.locator('#ruler-top').waitFor({ state: 'hidden' });
  await page.locator('#guides-toggle').click();
  await page.locator('#rulers-toggle').click();
  assert.equal(await page.locator('#page-layer .page-guides .column-guide').count(), 16);
  await page.locator('#ruler-top').waitFor();
});

test("a palette story's ghost has the flowed story's size on the page's grid, amber over what stands there, red over a box that refuses it", async () => {
  await rows().first().waitFor();
  const m = await model();
  const pageNumber = m.boxes.find((b) => b.tag === 'PAGENUMBOX');
  assert.ok(pageNumber, 'the page has its page number box');
  const from = await rows().first().boundingBox();
  const at = async (x, y) => { const p = await screenPoint(page, x, y); await page.mouse.move(p.x, p.y, { steps: 2 }); };
  await page.mouse.move(from.x + 20, from.y + from.height / 2);
  await page.mouse.down();
  await at((pageNumber.bounds[1] + pageNumber.bounds[3]) / 2, (pageNumber.bounds[0] + pageNumber.bounds[2]) / 2);
  await page.locator('#page-layer .ghost.refused').waitFor();
  await shot(page, 'guides-03-ghost-refused');
  // Just under the page's head the story would cover its rule: the flow would move it.
  const column = m.grid.columnEdges[2];
  await at(column[0] + 20, 58);
  await page.locator('#page-layer .ghost.moves').waitFor();
  assert.match(await page.locator('.drag-ghost').textContent(), /goes to the nearest free place/);
  await shot(page, 'guides-03-ghost-moves');
  // Dropped a little right of the third column's start: the story lands on that column.
  await at(column[0] + 20, 700);
  await page.locator('#page-layer .ghost:not(.refused):not(.moves)').waitFor();
  await page.locator(`#page-layer .snap-guide[data-axis="x"][x1="${column[0]}"]`).waitFor({ state: 'attached' });
  const [[x, y, w, h]] = await attrs('#page-layer .ghost', ['x', 'y', 'width', 'height']);
  await shot(page, 'guides-04-ghost');
  const before = new Set(m.boxes.map((b) => b.id));
  await page.mouse.up();
  await page.waitForFunction((n) => window.folio.state.model.boxes.length > n, m.boxes.length);
  await settled(page);
  const made = (await model()).boxes.filter((b) => !before.has(b.id) && b.kind !== 'group');
  assert.ok(made.some((b) => b.tag === 'BODYTEXT'), 'the story was flowed');
  const [t, l, b, r] = made.map((b) => b.bounds).reduce((u, v) => [Math.min(u[0], v[0]), Math.min(u[1], v[1]), Math.max(u[2], v[2]), Math.max(u[3], v[3])]);
  near(l, column[0], 0.01, 'the story starts on the column');
  for (const [ghost, flowed, what] of [[x, l, 'left'], [y, t, 'top'], [x + w, r, 'right'], [y + h, b, 'bottom']]) near(ghost, flowed, 4, `the ghost's ${what}`);
  await shot(page, 'guides-05-flowed');
});

test('a dragged story shows the column line it snaps to, and lands on it', async () => {
  await page.locator('#tools [data-tool="0"]').click();
  await settled(page);
  const m = await model();
  const body = m.boxes.find((b) => b.tag === 'BODYTEXT' && b.page === 1);
  const group = m.boxes.find((b) => b.id === body.group);
  const column = m.grid.columnEdges[5];
  const [t, l, bt, r] = group.bounds;
  // Grabbed in its middle and let go 7 points short of the sixth column's start.
  const grab = { x: (l + r) / 2, y: (t + bt) / 2 };
  const dx = column[0] - 7 - l;
  const from = await screenPoint(page, grab.x, grab.y);
  const to = await screenPoint(page, grab.x + dx, grab.y + 150);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move((from.x + to.x) / 2, (from.y + to.y) / 2, { steps: 3 });
  await page.mouse.move(to.x, to.y, { steps: 3 });
  const guide = page.locator(`#page-layer .snap-guide[data-axis="x"][x1="${column[0]}"]`);
  await guide.waitFor({ state: 'attached' });
  const [[gx]] = await attrs('#page-layer .ghost', ['x']);
  near(gx, column[0], 0.01, 'the ghost stands on the column it snaps to');
  await shot(page, 'guides-06-snap-guide');
  await page.mouse.up();
  await page.waitForFunction(([id, x]) => window.folio.state.model.boxes.find((b) => b.id === id).bounds[1] === x, [group.id, column[0]]);
  assert.equal(await page.locator('#page-layer .snap-guide').count(), 0, 'the guide goes with the drop');
});

test('a story made overset shows its lines left over on the page and in the status line', async () => {
  const body = (await model()).boxes.find((b) => b.tag === 'BODYTEXT' && b.page === 1);
  assert.equal(body.overLines, 0);
  assert.equal(await page.locator('#overset').isVisible(), false, 'nothing listed while every text fits');
  // The body chosen inside its group, thirty points less deep through the measures bar.
  const middle = await screenPoint(page, (body.bounds[1] + body.bounds[3]) / 2, (body.bounds[0] + body.bounds[2]) / 2);
  await page.mouse.dblclick(middle.x, middle.y);
  await page.waitForFunction((id) => window.folio.state.model.selection.join() === String(id), body.id);
  const height = page.locator('#measures [data-measure="h"]');
  await height.fill(String(body.bounds[2] - body.bounds[0] - 30));
  await height.press('Enter');
  await page.waitForFunction((id) => window.folio.state.model.boxes.find((b) => b.id === id).overLines > 0, body.id);
  const shorter = (await model()).boxes.find((b) => b.id === body.id);
  const over = shorter.overLines;
  assert.ok(over >= 2, `thirty points less leave two lines or more over (${over})`);
  assert.equal(shorter.lines + over, body.lines, 'the lines shown and those left over are the lines the story set');
  const mark = page.locator(`#page-layer .overset-count[data-box="${body.id}"]`);
  assert.equal(await mark.locator('text').textContent(), `+${over} lines`);
  const entry = page.locator(`#overset .overset-entry[data-box="${body.id}"]`);
  assert.equal(await entry.textContent(), `BODYTEXT box of story CTY-1009 +${over} lines`);
  await shot(page, 'guides-07-overset');
  // The status line's entry chooses the box.
  await page.locator('#tools [data-tool="0"]').click();
  await page.keyboard.press('Escape');
  await settled(page);
  await entry.click();
  await page.waitForFunction((id) => window.folio.state.model.selection.join() === String(id), body.id);
  await page.keyboard.press('Control+Z');
  await page.waitForFunction((id) => window.folio.state.model.boxes.find((b) => b.id === id).overLines === 0, body.id);
  assert.equal(await mark.count(), 0, 'the mark goes when the text fits again');
  assert.equal(await page.locator('#overset').isVisible(), false);
});

test('a house that measures in inches has its rulers and measures in inches, and takes a value typed in inches', async () => {
  const here = path.join(work, 'inches');
  fs.rmSync(here, { recursive: true, force: true });
  fs.cpSync(path.join(work, 'workstation'), path.join(here, 'workstation'), { recursive: true });
  const ini = path.join(here, 'workstation/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini');
  fs.writeFileSync(ini, fs.readFileSync(ini, 'latin1').replace(/^Units=.*$/m, 'Units=Inches'), 'latin1');
  const { url, web } = await startWebServer(path.join(here, 'workstation'), path.join(here, 'seats'));
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const inches = await context.newPage();
  try {
    await inches.goto(url);
    await login(inches, 'demo', 'demo');
    await dialog(inches, 30000).waitFor({ state: 'detached' });
    await openPage(inches, 'City', 6);
    await inches.locator('#ruler-top[data-unit="inches"]').waitFor();
    assert.equal(await inches.locator('#ruler-corner').textContent(), 'in');
    const box = (await frontModel(inches)).boxes.find((b) => b.tag === 'PAGENUMBOX');
    const [t, l, b, r] = box.bounds;
    await inches.locator('#tools [data-tool="0"]').click();
    const middle = await screenPoint(inches, (l + r) / 2, (t + b) / 2);
    await inches.mouse.click(middle.x, middle.y);
    await inches.waitForFunction((id) => window.folio.state.model.selection.join() === String(id), box.id);
    const x = inches.locator('#measures [data-measure="x"]');
    assert.equal(await x.inputValue(), String(l / 72), 'X in inches');
    assert.equal(await inches.locator('#measures').getAttribute('data-unit'), 'in');
    await x.fill('1.5');
    await x.press('Enter');
    await inches.waitForFunction((id) => window.folio.state.model.boxes.find((k) => k.id === id).bounds[1] === 108, box.id);
    assert.equal(await x.inputValue(), '1.5');
    await shot(inches, 'guides-08-inches');
  } finally {
    await logOut(inches);
    await context.close();
    await stopFolioWeb(web);
  }
});

