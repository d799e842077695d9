// A page maker's hands on the page: a refused drop says what is in the way (the box outlined on the
// page with its name, the plug-in's own text kept) and leaves no ghost; a double-click takes one box
// of a story's group with its handles, a drag moves it alone, Esc goes back to the group and
// Alt+arrows nudge the group ten points; the keys panel lists them.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, test } from 'node:test';

import {
  answerMessages, artefacts, dialog, launch, logOut, login, mouseDrag, newestLyd, newSeat, openPage, pageBoxes, screenPoint, settled, shot, work,
} from './support.mjs';

let browser, page;

before(async () => {
  fs.mkdirSync(artefacts, { recursive: true });
  browser = await launch();
  ({ page } = await newSeat(browser));
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
});
after(async () => {
  if (page) await logOut(page);
  await browser?.close();
});

const model = () => page.evaluate(() => window.folio.state.model);
const rows = () => page.locator('#dock [data-dialog="32000"] [data-item="11"] tr.row');
const centreOf = ([t, l, b, r]) => screenPoint(page, (l + r) / 2, (t + b) / 2);

// Drags a palette row onto a page point (document points), the mouse held until `hold` has run.
async function dropRow(row, x, y, hold = async () => {}) {
  await settled(page);
  const from = await row.boundingBox();
  const to = await screenPoint(page, x, y);
  await page.mouse.move(from.x + 20, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(to.x - 30, to.y - 30, { steps: 4 });
  await page.mouse.move(to.x, to.y, { steps: 2 });
  await hold();
  await page.mouse.up();
}

test('a story dropped on the masthead is refused naming the box in the way, outlined, with no ghost left', async () => {
  await login(page, 'demo', 'demo');
  await dialog(page, 30000).waitFor({ state: 'detached' });
  await openPage(page, 'City', 0);
  await rows().first().waitFor();
  const masthead = (await model()).boxes.find((b) => b.kind === 'text' && b.text === 'The Daily Folio');
  assert.ok(masthead, 'City page 1 has its masthead');
  const [t, l, b, r] = masthead.bounds;
  const boxes = (await model()).boxes.length;
  await dropRow(rows().first(), (l + r) / 2, (t + b) / 2, async () => {
    assert.equal(await page.locator('#page-layer .ghost').count(), 1, 'the ghost follows the pointer');
  });
  const message = page.locator('[role="alertdialog"]');
  await message.waitFor();
  // The plug-in's own text as it is, and beside it what is in the way.
  assert.equal(await message.locator('.text').textContent(), 'Selected Box is not a matter box');
  assert.match(await message.locator('.notes').textContent(), /In the way: the text box "The Daily Folio"/);
  const outlined = page.locator('#page-layer .in-the-way');
  assert.equal(await outlined.getAttribute('data-box'), String(masthead.id));
  assert.equal(await page.locator('#page-layer .ghost').count(), 0, 'a refused drop leaves no ghost');
  await shot(page, 'craft-01-in-the-way');
  await message.getByRole('button', { name: 'OK' }).click();
  await settled(page);
  assert.equal(await page.locator('#page-layer .ghost').count(), 0, 'no ghost after the answer either');
  assert.equal(await outlined.count(), 1, 'the box stays outlined until the next command');
  assert.equal((await model()).boxes.length, boxes, 'nothing was flowed');
  await page.locator('#tools [data-tool="0"]').click();
  await settled(page);
  assert.equal(await outlined.count(), 0, 'the next command takes the outline away');
});

test('a double-click takes one box of a story with its handles; Esc and Alt+arrows act on the group', async () => {
  await openPage(page, 'Metro', 0);
  await rows().first().waitFor();
  const before = (await model()).boxes.length;
  await dropRow(rows().first(), 40, 300);
  await page.waitForFunction((n) => window.folio.state.model.boxes.length > n, before);
  await answerMessages(page);
  await page.locator('#tools [data-tool="0"]').click();
  await page.waitForFunction(() => window.folio.state.model.tool === 0);
  let m = await model();
  const body = m.boxes.find((x) => x.tag === 'BODYTEXT' && x.group != null);
  assert.ok(body, `the flowed story is a group with its body box: ${JSON.stringify(m.boxes.map((x) => [x.tag, x.group]))}`);
  const siblings = m.boxes.filter((x) => x.group === body.group && x.id !== body.id);
  const at = await centreOf(body.bounds);

  await page.mouse.dblclick(at.x, at.y);
  await page.waitForFunction((id) => window.folio.state.model.selection.join() === String(id), body.id);
  m = await model();
  assert.equal(m.handles.filter((h) => h.box === body.id).length, 8, 'the box shows its eight handles');
  await shot(page, 'craft-02-box-in-group');
  const zoom = await page.evaluate(() => window.folio.pageView.zoom);
  await mouseDrag(page, at, { x: at.x, y: at.y + 50 * zoom });
  await page.waitForFunction(([id, top]) => window.folio.state.model.boxes.find((x) => x.id === id).bounds[0] > top + 20, [body.id, body.bounds[0]]);
  m = await model();
  for (const s of siblings) assert.deepEqual(m.boxes.find((x) => x.id === s.id).bounds, s.bounds, `${s.tag} stays where it was`);
  assert.deepEqual(m.selection, [body.id], 'the box stays chosen after its drag');

  await page.keyboard.press('Escape');
  await page.waitForFunction((g) => window.folio.state.model.selection.join() === String(g), body.group);
  const group = (await model()).boxes.find((x) => x.id === body.group);
  await page.keyboard.press('Alt+ArrowRight');
  await page.waitForFunction(([g, left]) => window.folio.state.model.boxes.find((x) => x.id === g).bounds[1] === left + 10,
    [group.id, group.bounds[1]]);

  // X typed in the measures bar: the group moves there (a column start of the page's grid), one undo step.
  const undoSteps = (await model()).undo;
  const x = page.locator('#measures [data-measure="x"]');
  assert.equal(Number(await x.inputValue()), group.bounds[1] + 10);
  await x.fill('254.538');
  await x.press('Enter');
  await page.waitForFunction(([g, left]) => window.folio.state.model.boxes.find((b) => b.id === g).bounds[1] !== left, [group.id, group.bounds[1] + 10]);
  m = await model();
  assert.equal(m.boxes.find((b) => b.id === group.id).bounds[1], 254.538, JSON.stringify(m.boxes.find((b) => b.id === group.id)));
  assert.equal(m.undo, undoSteps + 1);
  await shot(page, 'craft-03-measures');

  await page.keyboard.press('F1');
  const keys = page.locator('.shortcuts');
  await keys.waitFor();
  assert.match(await keys.textContent(), /Alt\+arrows\s*Nudge the selection 10 pt/);
  assert.match(await keys.textContent(), /Shift\+arrows\s*Step the colour scheme/);
  await shot(page, 'craft-03-keys');
  await page.keyboard.press('Escape');
  await keys.waitFor({ state: 'detached' });
});

test('a correction typed at a caret moved with the keys: drawn, one undo step a word, saved as typed', async () => {
  await page.locator('#zoom [data-zoom="1"]').click();
  await page.locator('#tools [data-tool="1"]').click();
  await page.waitForFunction(() => window.folio.state.model.tool === 1);
  let m = await model();
  const body = m.boxes.find((x) => x.tag === 'BODYTEXT' && x.text?.length > 40);
  const [t, l] = body.bounds;
  const start = await screenPoint(page, l + 3, t + 6);
  await page.locator('#pageview').evaluate((v, y) => { v.scrollTop = y; }, Math.max(0, start.y - 300));
  const at = await screenPoint(page, l + 3, t + 6);
  await page.mouse.click(at.x, at.y);
  await page.waitForFunction((id) => window.folio.state.model.caret?.box === id, body.id);
  // Home, then two words on with Ctrl+Right and one character back and forth: the caret after two words.
  for (const key of ['Home', 'Control+ArrowRight', 'Control+ArrowRight', 'ArrowRight', 'ArrowLeft']) await page.keyboard.press(key);
  await settled(page);
  m = await model();
  const caret = m.caret.start;
  const words = body.text.slice(0, caret).split(/\s+/).filter(Boolean);
  assert.equal(words.length, 2, `the caret stands after two words: ${JSON.stringify(body.text.slice(0, caret))}`);
  await page.waitForFunction(() => document.getElementById('page-image').dataset.current === 'true');
  const drawn = page.locator('#page-layer .text-caret .caret');
  assert.equal(await drawn.count(), 1, 'the caret is drawn');
  const drawnAt = async () => [Number(await drawn.getAttribute('x1')), Number(await drawn.getAttribute('y1'))];
  const [caretX, caretY] = await drawnAt();
  assert.ok(caretX > l && caretX < body.bounds[3], `the caret is drawn in the box: ${caretX}`);

  const undoBefore = m.undo;
  await page.keyboard.type('very old ', { delay: 30 });
  await settled(page);
  m = await model();
  const want = `${body.text.slice(0, caret)}very old ${body.text.slice(caret)}`;
  assert.equal(m.boxes.find((x) => x.id === body.id).text, want);
  assert.equal(m.undo - undoBefore, 2, 'two words typed, two undo steps');
  assert.equal(m.caret.start, caret + 'very old '.length, 'the caret is after the words typed');
  assert.notDeepEqual(await drawnAt(), [caretX, caretY], 'the caret is drawn where it moved to');
  await shot(page, 'craft-04-caret');

  // Shift+Ctrl+Left selects the word just typed ("old "), drawn; typing replaces it.
  await page.keyboard.press('Control+Shift+ArrowLeft');
  await page.waitForFunction(() => document.querySelectorAll('#page-layer .text-selection').length > 0);
  await shot(page, 'craft-05-selection');
  await page.keyboard.type('new ', { delay: 30 });
  await settled(page);
  const corrected = `${body.text.slice(0, caret)}very new ${body.text.slice(caret)}`;
  assert.equal((await model()).boxes.find((x) => x.id === body.id).text, corrected);
  // The last word back with one undo, forward with one redo.
  await page.keyboard.press('Control+z');
  await settled(page);
  assert.equal((await model()).boxes.find((x) => x.id === body.id).text, `${body.text.slice(0, caret)}very old ${body.text.slice(caret)}`);
  await page.keyboard.press('Control+y');
  await settled(page);
  assert.equal((await model()).boxes.find((x) => x.id === body.id).text, corrected);

  // Through the browser's clipboard: "very " cut and pasted after "new ".
  for (const key of ['Control+ArrowLeft', 'Control+ArrowLeft', 'Control+Shift+ArrowRight', 'Control+x']) await page.keyboard.press(key);
  await page.waitForFunction(([id, text]) => window.folio.state.model.boxes.find((x) => x.id === id).text === text,
    [body.id, `${body.text.slice(0, caret)}new ${body.text.slice(caret)}`]);
  for (const key of ['Control+ArrowRight', 'Control+v']) await page.keyboard.press(key);
  await settled(page);
  const moved = `${body.text.slice(0, caret)}new very ${body.text.slice(caret)}`;
  assert.equal((await model()).boxes.find((x) => x.id === body.id).text, moved);

  // Saved as typed: the page file holds the corrected text.
  await page.keyboard.press('Control+s');
  await answerMessages(page);
  const saved = pageBoxes(newestLyd(`${work}/seats`));
  assert.ok(saved.includes('new very ') && !saved.includes('very old'), `the saved page has the correction: ${saved.slice(0, 600)}`);

  // A tool from the right-click menu: the plug-in's items for a box, greyed as the menu bar has them.
  m = await model();
  const now = m.boxes.find((x) => x.id === body.id);
  const centre = await centreOf(now.bounds);
  await page.mouse.click(centre.x, centre.y, { button: 'right' });
  const context = page.locator('.context-menu');
  await context.locator('.menu').first().waitFor();
  const texts = await context.locator(':scope > .menu > .entry > .item').allTextContents();
  assert.ok(texts.includes('Fit Box To Text') && texts.includes('Change Column'), JSON.stringify(texts));
  await shot(page, 'craft-06-context-menu');
  const undoSteps = m.undo;
  await context.locator('.item', { hasText: 'Fit Box To Text' }).first().click();
  await context.waitFor({ state: 'detached' });
  await answerMessages(page);
  await page.waitForFunction((n) => window.folio.state.model.undo > n, undoSteps);
  assert.notDeepEqual((await model()).boxes.find((x) => x.id === body.id).bounds, now.bounds, 'the box was fitted to its text');
});

test('a story whose picture file is missing: the plug-in\'s message names the file looked for and the story', async () => {
  await page.locator('#zoom [data-zoom="page"]').click();
  await openPage(page, 'City', 1);
  await answerMessages(page);
  const row = rows().filter({ hasText: 'Water rates to rise' });
  await row.waitFor();
  await dropRow(row, 500, 1000);
  const message = page.locator('[role="alertdialog"]', { hasText: 'Picture File is Missing' });
  await message.waitFor();
  assert.equal(await message.locator('.text').textContent(), 'Picture File is Missing');
  const notes = await message.locator('.notes').textContent();
  assert.match(notes, /File looked for: c:\\folioset\\photos\\processed\\missing\.jpg/);
  assert.match(notes, /Story: CTY-1008, "Water rates to rise/);
  await shot(page, 'craft-07-picture-missing');
  await answerMessages(page);
});

test('a damaged story\'s palette row names the story and what is wrong with its file', async () => {
  const row = rows().filter({ hasText: 'CTY-1013' });
  await row.waitFor();
  assert.equal(await row.locator('.row-note').textContent(), 'CTY-1013: no %Storyformat section; control characters in its headline');
  await shot(page, 'craft-07-damaged-story');
});

test('zoom keeps what one looks at: Ctrl+wheel about the pointer, the buttons about the centre of the view', async () => {
  await page.locator('#zoom [data-zoom="1"]').click();
  await settled(page);
  const under = (x, y) => page.evaluate(([cx, cy]) => window.folio.pageView.pointAt(cx, cy), [x, y]);
  const view = await page.locator('#pageview').boundingBox();
  const at = { x: view.x + view.width * 0.3, y: view.y + view.height * 0.6 };
  const before = await under(at.x, at.y);
  await page.mouse.move(at.x, at.y);
  await page.keyboard.down('Control');
  for (let i = 0; i < 3; i++) await page.mouse.wheel(0, -100);
  await page.keyboard.up('Control');
  await page.waitForFunction(() => window.folio.pageView.zoom > 1.2);
  const zoom = await page.evaluate(() => window.folio.pageView.zoom);
  const after = await under(at.x, at.y);
  // Within two screen pixels.
  assert.ok(Math.abs(after.x - before.x) * zoom <= 2 && Math.abs(after.y - before.y) * zoom <= 2,
    `the point under the pointer stays: ${JSON.stringify({ before, after, zoom })}`);
  const centre = { x: view.x + (await page.locator('#pageview').evaluate((v) => v.clientWidth)) / 2,
    y: view.y + (await page.locator('#pageview').evaluate((v) => v.clientHeight)) / 2 };
  const middle = await under(centre.x, centre.y);
  await page.locator('#zoom [data-zoom="2"]').click();
  const again = await under(centre.x, centre.y);
  assert.ok(Math.abs(again.x - middle.x) * 2 <= 2 && Math.abs(again.y - middle.y) * 2 <= 2,
    `200 % keeps the centre of the view: ${JSON.stringify({ middle, again })}`);
  await shot(page, 'craft-08-zoomed');
  await page.locator('#zoom [data-zoom="page"]').click();
});
