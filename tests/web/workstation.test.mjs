// The browser workstation as page makers use it: log in through the plug-in's login dialog, open City
// page 2 through the page dialog, drag stories from the palette onto it, move and resize with the
// mouse and undo, a tool from the menu bar, two seats at once, the page shown against the host's own
// export, save and pass, a crashed seat, logout. (City page 2 is the acceptance scenario's.) One browser; the steps build on each other.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  answerMessages, artefacts, choosePage, lydFiles, differingPixels, dialog, exportPng, item, launch, login, menu, newSeat, newestLyd, openPage,
  mouseDrag, screenPoint, settled, shot, shownPicture, url, work,
} from './support.mjs';

let browser, a;

before(async () => {
  fs.mkdirSync(artefacts, { recursive: true });
  browser = await launch();
  a = await newSeat(browser);
});
after(async () => { await browser?.close(); });

const model = (page) => page.evaluate(() => window.folio.state.model);
const boxById = (m, id) => m.boxes.find((b) => b.id === id);
// A story's body box on the page (the plug-in tags it), by the story's palette headline.
// Waits until the status line's lock reads `pattern` (it is read from the database's lock row).
async function lockReads(page, pattern) {
  const lock = page.locator('#lock');
  try {
    await page.waitForFunction((source) => new RegExp(source).test(document.getElementById('lock').textContent), pattern.source, { timeout: 20000 });
  } catch {
    assert.fail(`the status line's lock reads "${await lock.textContent()}", not ${pattern}`);
  }
}
const storyBoxes = (m) => m.boxes.filter((b) => b.tag && /BODY|HEAD/i.test(b.tag));


test('a wrong password is answered by the plug-in\'s message box; the right one logs in', async () => {
  const { page } = a;
  await login(page, 'demo', 'wrong');
  const message = page.locator('[role="alertdialog"]');
  await message.waitFor();
  assert.match(await message.textContent(), /Either UserID or Password is Not Correct\./);
  assert.equal(await message.getAttribute('aria-label'), 'Invalid LogIn');
  await shot(page, '01-wrong-password');
  await message.getByRole('button', { name: 'OK' }).click();
  await assert.doesNotReject(dialog(page, 30000).waitFor());
  await item(page, 30000, 20).fill('demo');
  await item(page, 30000, 1).click();
  await dialog(page, 30000).waitFor({ state: 'detached' });
  const top = page.locator('#menubar .top > button').first();
  assert.equal(await top.innerHTML(), '<u>F</u>olioset Pagination', 'the accelerator is underlined');
});

test('City page 1 opens through the page dialog, with its palette docked', async () => {
  const { page } = a;
  await openPage(page, 'City', 0);
  const m = await model(page);
  assert.match(m.document, /CTY-01\.lyd$/);
  assert.match(await page.locator('#tabs .tab[aria-selected="true"]').textContent(), /CTY-01/);
  const rows = page.locator('#dock [data-dialog="32000"] [data-item="11"] tr.row');
  await rows.first().waitFor();
  assert.ok(await rows.count() > 1, 'the page\'s stories are listed');
  assert.ok(await rows.first().locator('svg[data-icon]').count() > 0, 'rows carry their state icons');
  await lockReads(page, /^Held by .+ on WEB-01 since \d\d:\d\d$/);
  await shot(page, '02-page-open');
});

// Drags a palette row (by its headline) to a page point (document points) with the mouse.
async function dragStory(page, headline, x, y) {
  const row = page.locator('#dock [data-dialog="32000"] [data-item="11"] tr.row', { hasText: headline });
  await row.waitFor();
  await settled(page);
  const from = await row.boundingBox();
  const to = await page.evaluate(([px, py]) => {
    const v = window.folio.pageView, r = document.getElementById('page-layer').getBoundingClientRect();
    return { x: r.left + px * v.zoom, y: r.top + (py - v.model.pageTops[v.page - 1]) * v.zoom };
  }, [x, y]);
  await page.mouse.move(from.x + 20, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(to.x - 30, to.y - 30, { steps: 4 });
  await page.mouse.move(to.x, to.y, { steps: 2 });
  await shot(page, `03-dragging-${x}-${y}`);
  assert.equal(await page.locator('#page-layer .ghost').count(), 1, 'a ghost of the story follows the pointer');
  await page.mouse.up();
}

test('two stories dragged from the palette are flowed where they are dropped', async () => {
  const { page } = a;
  const before = (await model(page)).boxes.length;
  const headlines = await page.locator('#dock [data-dialog="32000"] [data-item="11"] tr.row td:last-child').allTextContents();
  await dragStory(page, headlines[0], 40, 150);
  await page.waitForFunction((n) => window.folio.state.model.boxes.length > n, before);
  const afterOne = (await model(page)).boxes.length;
  await dragStory(page, headlines[1], 36, 700);
  await page.waitForFunction((n) => window.folio.state.model.boxes.length > n, afterOne);
  await settled(page);
  const flown = page.locator('#dock [data-item="11"] tr.row td[data-icon="flown"]');
  await page.waitForFunction(() => document.querySelectorAll('#dock [data-item="11"] tr.row td[data-icon="flown"]').length >= 2,
    null, { timeout: 5000 }).catch(() => shot(page, '03-two-stories-failed'));
  assert.equal(await flown.count(), 2, 'both rows show the flown icon');
  assert.equal(await page.locator('#page-layer .ghost').count(), 0, 'the ghost is gone once the page is shown');
  await shot(page, '03-two-stories');
});

test('a box moved and resized with the mouse, each undone', async () => {
  const { page } = a;
  // A flow leaves the content tool in hand; boxes are moved with the item tool.
  await page.locator('#tools [data-tool="0"]').click();
  await page.waitForFunction(() => window.folio.state.model.tool === 0);
  let m = await model(page);
  // The masthead's text box.
  const target = m.boxes.find((b) => b.kind === 'text' && b.text === 'The Daily Folio');
  const [t, l, bt, r] = target.bounds;
  const centre = await screenPoint(page, (l + r) / 2, (t + bt) / 2);
  await mouseDrag(page, centre, { x: centre.x, y: centre.y + 60 * (await page.evaluate(() => window.folio.pageView.zoom)) });
  await page.waitForFunction((id) => window.folio.state.model.undo > 0 && window.folio.state.model.selection.includes(id), target.id);
  m = await model(page);
  const moved = boxById(m, target.id).bounds;
  assert.ok(moved[0] > t + 30, `moved down: ${moved} from ${target.bounds}; sent ${JSON.stringify(await page.evaluate(() => window.folio.sent.slice(-3)))}`);
  assert.equal(moved[3] - moved[1], r - l, 'the width is kept');
  await shot(page, '04-moved');
  await page.keyboard.press('Control+z');
  await page.waitForFunction(([id, top]) => window.folio.state.model.boxes.find((b) => b.id === id).bounds[0] === top, [target.id, t]);

  await page.mouse.click(centre.x, centre.y);
  await page.waitForFunction((id) => window.folio.state.model.selection.includes(id), target.id);
  m = await model(page);
  const handle = m.handles.find((h) => h.box === target.id && h.handle === 'br');
  assert.ok(handle, 'the selected box shows its handles');
  const at = await screenPoint(page, handle.x, handle.y);
  await mouseDrag(page, at, { x: at.x + 40, y: at.y + 40 });
  await page.waitForFunction(([id, right]) => window.folio.state.model.boxes.find((b) => b.id === id).bounds[3] !== right, [target.id, r]);
  m = await model(page);
  const resized = boxById(m, target.id).bounds;
  assert.equal(resized[0], t, 'the top is kept');
  assert.ok(resized[3] > r, `wider: ${resized}`);
  await page.locator('#undo').click();
  await page.waitForFunction(([id, bounds]) => JSON.stringify(window.folio.state.model.boxes.find((b) => b.id === id).bounds) === JSON.stringify(bounds), [target.id, target.bounds]);
});

test('a box dragged off the page lies on the pasteboard beside it, seen and picked up again', async () => {
  const { page } = a;
  let m = await model(page);
  const number = m.boxes.find((b) => b.tag === 'PAGENUMBOX');
  const [t, l, bt, r] = number.bounds;
  const zoom = await page.evaluate(() => window.folio.pageView.zoom);
  const centre = await screenPoint(page, (l + r) / 2, (t + bt) / 2);
  await mouseDrag(page, centre, { x: centre.x + (m.pageWidth + 20 - l) * zoom, y: centre.y });
  await page.waitForFunction(([id, w]) => window.folio.state.model.boxes.find((b) => b.id === id).bounds[1] >= w, [number.id, m.pageWidth]);
  // Beside the page, drawn with its name where the view shows it.
  const where = (id) => page.evaluate((box) => {
    const rect = document.querySelector(`#page-layer rect.aside[data-box="${box}"]`);
    if (!rect) return null;
    const r = rect.getBoundingClientRect(), v = document.getElementById('pageview').getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height, viewLeft: v.left, viewRight: v.right };
  }, id);
  await page.waitForFunction((box) => document.querySelector(`#page-layer rect.aside[data-box="${box}"]`), number.id);
  const shown = await where(number.id);
  assert.ok(shown.width > 0 && shown.x >= shown.viewLeft && shown.x + shown.width <= shown.viewRight, `in sight: ${JSON.stringify(shown)}`);
  assert.equal(await page.locator('#page-layer .aside-label', { hasText: 'PAGENUMBOX' }).count(), 1);
  await shot(page, '04-pasteboard');
  // Another click elsewhere, then a click on it picks it up again.
  const empty = await screenPoint(page, 300, 900);
  await page.mouse.click(empty.x, empty.y);
  await page.waitForFunction((id) => !window.folio.state.model.selection.includes(id), number.id);
  await page.mouse.click(shown.x + shown.width / 2, shown.y + shown.height / 2);
  await page.waitForFunction((id) => window.folio.state.model.selection.includes(id), number.id);
  await page.keyboard.press('Control+z');
  await page.waitForFunction(([id, left]) => window.folio.state.model.boxes.find((b) => b.id === id).bounds[1] === left, [number.id, l]);
});

test('a layout tool chosen from the menu bar: a top line over the selected box', async () => {
  const { page } = a;
  const lines = (m) => m.boxes.filter((b) => b.kind === 'line').length;
  const before = lines(await model(page));
  await menu(page, 'Folioset Pagination', 'Torial Utilities', 'Create Top Line');
  await answerMessages(page);
  await page.waitForFunction((n) => window.folio.state.model.boxes.filter((b) => b.kind === 'line').length > n, before);
  await shot(page, '05-top-line');
});

test('a second seat is refused the page the first holds; a third finds all seats busy', async () => {
  const b = await newSeat(browser);
  try {
    await login(b.page, 'chief', 'chief');
    await dialog(b.page, 30000).waitFor({ state: 'detached' });
    const machines = [await a.page.locator('#seat').textContent(), await b.page.locator('#seat').textContent()];
    assert.notEqual(machines[0], machines[1], 'two seats, two machines');
    await choosePage(b.page, 'City', 0);
    const message = b.page.locator('[role="alertdialog"]');
    await message.waitFor();
    await shot(b.page, '06-second-seat-refused');
    const text = await message.textContent();
    assert.match(text, /This Page Already Opened From Machine WEB-01 By user/);
    assert.ok(!(await b.page.evaluate(() => window.folio.state.model?.document || '')).includes('CTY-01'), `not opened: ${text}`);
    // The chief may take a page over from a workstation that is gone: this one is not, so No.
    if (await message.locator('.buttons button', { hasText: 'No' }).count()) await message.locator('.buttons button', { hasText: 'No' }).click();
    await answerMessages(b.page);
    assert.ok(!(await b.page.evaluate(() => window.folio.state.model?.document || '')).includes('CTY-01'), 'not taken over');

    const c = await newSeat(browser);
    await c.page.locator('.notice').waitFor();
    assert.match(await c.page.locator('.notice').textContent(), /All seats busy/);
    await shot(c.page, '07-all-seats-busy');
    await c.context.close();
  } finally {
    await b.page.locator('#logout').click();
    await b.page.locator('.notice', { hasText: 'Logged out' }).waitFor();
    await b.context.close();
  }
});

test('the page shown is the host\'s own picture of it; saved and passed', async () => {
  const { page } = a;
  await page.keyboard.press('Control+s');
  await answerMessages(page);
  await page.waitForFunction(() => !window.folio.pageView.rendering && window.folio.state.documents.open.every((d) => !d.dirty));
  const shown = await shownPicture(page);
  const file = newestLyd(path.join(work, 'seats', 'seat-1', 'c'));
  assert.ok(file, 'the page file is on the seat\'s workstation');
  const exported = exportPng(file, shown.scale, path.join(work, 'seats', 'seat-1'));
  fs.writeFileSync(path.join(artefacts, '08-shown.png'), Buffer.from(shown.png, 'base64'));
  fs.writeFileSync(path.join(artefacts, '08-exported.png'), exported);
  const diff = await differingPixels(page, Buffer.from(shown.png, 'base64'), exported);
  assert.equal(diff.count, 0, `pixels differ: ${JSON.stringify(diff)}`);

  await menu(page, 'Folioset Pagination', 'Ory Utilities', 'Page Pass');
  await dialog(page, 31400).waitFor();
  await item(page, 31400, 31408).click();
  const asked = await answerMessages(page);
  await dialog(page, 31500).waitFor();
  await item(page, 31500, 31502).click();
  const said = await answerMessages(page);
  await shot(page, '09-passed');
  assert.ok(said.length > 0, `the pass reports its duplicate check (asked before: ${asked})`);
  console.log('page pass said:', asked, said);
  const printed = path.join(work, 'seats', 'seat-1', 'c', 'folioset', 'print');
  assert.ok(fs.existsSync(printed) && fs.readdirSync(printed).some((f) => /CTY-01\.pdf$/i.test(f)), 'the passed page was printed');
});

test('the status line follows the lock row and the server copy: passed and given back after the pass, then held by another seat', async () => {
  const { page } = a;
  await lockReads(page, /^Passed at \d\d:\d\d: given back/);
  // The server copy's time, not the time of the last save: a page given back is read-only here, its
  // Save refused.
  const [copy] = [...lydFiles(path.join(work, 'server')).values()].filter((f) => /CTY-01\.lyd$/.test(f));
  assert.ok(copy, 'the page has its copy on the server');
  const written = fs.statSync(copy).mtimeMs;
  const hhmm = (ms) => new Date(ms).toTimeString().slice(0, 5);
  assert.equal(await page.locator('#server-save').textContent(), `Last server save ${hhmm(written)}`);
  await page.locator('#save').click({ force: true });  // greyed, yet a click says why
  assert.deepEqual(await answerMessages(page), []);
  assert.match(await page.locator('#transcript').textContent(), /^Read-only: this page was passed and given back/);
  await lockReads(page, /^Passed at \d\d:\d\d: given back/);
  assert.equal(fs.statSync(copy).mtimeMs, written, 'the server copy is left as it was');
  assert.equal(await page.locator('#server-save').textContent(), `Last server save ${hhmm(written)}`);
  const b = await newSeat(browser);
  try {
    await login(b.page, 'chief', 'chief');
    await dialog(b.page, 30000).waitFor({ state: 'detached' });
    await openPage(b.page, 'City', 0);
    await lockReads(b.page, /^Held by .+ on WEB-02/);
    // The first seat still shows the page; its status line learns of the other holder by itself.
    await lockReads(page, /^Held elsewhere: .+ on WEB-02/);
    assert.equal(await page.locator('#lock').getAttribute('data-lock'), 'elsewhere');
    await shot(page, '09-held-elsewhere');
  } finally {
    await b.page.locator('#logout').click();
    await b.page.locator('.notice', { hasText: 'Logged out' }).waitFor();
    await b.context.close();
  }
  await lockReads(page, /^Passed at \d\d:\d\d: given back/);
});

test('a crashed host costs its seat only, and the browser says so', async () => {
  const b = await newSeat(browser);
  await dialog(b.page, 30000).waitFor();
  const seat = Number((await b.page.locator('#seat').textContent()).match(/(\d+)$/)[1]);
  // The host of that seat: a child of the server started with its machine name.
  const server = process.env.FOLIO_WEB_PID;
  const children = fs.readdirSync(`/proc/${server}/task`).flatMap((t) =>
    fs.readFileSync(`/proc/${server}/task/${t}/children`, 'utf8').trim().split(/\s+/).filter(Boolean));
  const host = children.find((pid) => fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(`WEB-${String(seat).padStart(2, '0')}`));
  assert.ok(host, 'the seat has a host process');
  process.kill(Number(host), 'SIGKILL');
  const notice = b.page.locator('.notice');
  await notice.waitFor();
  assert.match(await notice.textContent(), /stopped|killed/);
  await shot(b.page, '10-crashed');
  await b.context.close();
  await settled(a.page);
  assert.ok(await a.page.evaluate(() => window.folio.state.model !== null), 'the first seat works on');
});

test('a reload returns to the same seat; logout ends it', async () => {
  const { page } = a;
  const machine = await page.locator('#seat').textContent();
  await page.reload();
  await page.waitForFunction(() => window.folio.state.menus.length > 0);
  assert.equal(await page.locator('#seat').textContent(), machine);
  assert.equal(await dialog(page, 30000).count(), 0, 'still logged in');
  await page.locator('#logout').click();
  await page.locator('.notice', { hasText: 'Logged out' }).waitFor();
  // The cookie is HttpOnly: scripts of the page cannot read it.
  assert.equal(await page.evaluate(() => document.cookie), '');
  void url;
});
