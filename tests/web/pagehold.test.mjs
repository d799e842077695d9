// The page stays held while it is worked on, undo gives a story back, and the pass is of the
// server's copy. Two seats: maya makes Metro page 2 (saves with Ctrl+S and keeps it, undoes a flow and
// flows the story again, passes the page); demo is refused the page meanwhile, and a page given back
// is read-only.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  answerMessages, artefacts, choosePage, dialog, item, launch, login, lydFiles, menu, mouseDrag, newSeat, openPage,
  pageBoxes, screenPoint, settled, shot, sql, work,
} from './support.mjs';

let browser, maya, seatRoot;
before(async () => {
  fs.mkdirSync(artefacts, { recursive: true });
  browser = await launch();
  maya = await newSeat(browser);
});
after(async () => {
  if (maya?.page) {
    await maya.page.locator('#logout').click();
    await maya.page.locator('.notice', { hasText: 'Logged out' }).waitFor();
  }
  await browser?.close();
});

const METRO = 2;
const flowOnPage = () => sql(`select storycode, flow from storypageassignmentdetails where edsupcode=${METRO} and pageno=2 order by storycode`)
  .trim().split('\n').filter(Boolean).map((l) => l.split('\t'));
const flagOf = (code) => (flowOnPage().find(([c]) => c === code) || [])[1];
const lockRow = () => sql(`select concat(userid, '/', status1) from pagerelease where EduOrSupCode=${METRO} and PageNo=2`).trim();
const rows = (page) => page.locator('#dock [data-dialog="32000"] [data-item="11"] tr.row');
const bodies = (page) => page.evaluate(() => window.folio.state.model.boxes.filter((b) => /BODY/.test(b.tag || '')).length);
const said = (page) => page.locator('#transcript').textContent();

// The first palette row dragged onto the page; waits for the flow's boxes.
async function dragStory(page, x, y) {
  const n = await page.evaluate(() => window.folio.state.model.boxes.length);
  const from = await rows(page).first().boundingBox();
  await mouseDrag(page, { x: from.x + 20, y: from.y + from.height / 2 }, await screenPoint(page, x, y));
  await page.waitForFunction((k) => window.folio.state.model.boxes.length > k, n);
  await answerMessages(page);
}

// The palette, at its next tick, shows no story of the page flown.
const paletteShowsNoneFlown = (page) => page.waitForFunction(() => {
  const list = document.querySelector('#dock [data-dialog="32000"] [data-item="11"]');
  return !list.querySelector('td[data-icon="flown"]') && list.querySelector('tr.row td[data-icon="open"]');
}, null, { timeout: 20000 });

// The server drive's copy of Metro page 2.
const serverCopy = () => [...lydFiles(path.join(work, 'server')).values()].find((f) => /MET-02\.lyd$/i.test(f));

let story, machine;

test('Ctrl+S saves the page to the server and keeps it held; another seat is refused it', async () => {
  const { page } = maya;
  await login(page, 'maya', 'maya');
  await dialog(page, 30000).waitFor({ state: 'detached' });
  machine = (await page.locator('#seat').textContent()).replace(/^Workstation /, '');
  seatRoot = path.join(work, 'seats', `seat-${Number(machine.match(/(\d+)$/)[1])}`);
  await openPage(page, 'Metro', 1);
  await rows(page).first().waitFor();
  await dragStory(page, 40, 150);
  [[story]] = flowOnPage().filter(([, f]) => f === 'Y');
  assert.ok(story, 'the story dropped is marked flown on the page');
  await page.keyboard.press('Control+s');
  await settled(page);
  assert.deepEqual(await answerMessages(page), [], 'no message box after a save');
  assert.equal(lockRow(), `E003/${machine}`, 'the lock row still names maya at her seat');
  assert.ok(serverCopy(), 'the page has its copy on the server');
  assert.match(pageBoxes(serverCopy()), new RegExp(story), 'the server copy has the story');
  await page.waitForFunction(() => /^Held by /.test(document.getElementById('lock').textContent), null, { timeout: 20000 });
  await shot(page, 'pagehold-01-saved-held');

  const demo = await newSeat(browser);
  try {
    await login(demo.page, 'demo', 'demo');
    await dialog(demo.page, 30000).waitFor({ state: 'detached' });
    await choosePage(demo.page, 'Metro', 1);
    const refused = await answerMessages(demo.page);
    await shot(demo.page, 'pagehold-02-demo-refused');
    assert.ok(refused.some((t) => /This Page Already Opened From Machine/.test(t)), `demo is refused: ${refused}`);
    assert.ok(!(await demo.page.evaluate(() => window.folio.state.model?.document || '')).includes('MET-02'));
  } finally {
    await demo.page.locator('#logout').click();
    await demo.page.locator('.notice', { hasText: 'Logged out' }).waitFor();
    await demo.context.close();
  }
});

test('undo gives the story back (row N, palette unflown); it flows again; no message box after half a minute', async () => {
  const { page } = maya;
  await page.keyboard.press('Control+z');
  await settled(page);
  assert.equal(flagOf(story), 'N', 'the undone story is not flown');
  assert.equal(await bodies(page), 0, 'its boxes are gone');
  // The palette shows it unflown at its next tick.
  await paletteShowsNoneFlown(page);
  await shot(page, 'pagehold-03-undone');
  // Dropped again near the page's foot, where it does not fit whole: it is moved up inside the
  // margins, and the status line says so.
  await dragStory(page, 40, 1500);
  assert.equal(flagOf(story), 'Y', 'flown again');
  assert.ok(await bodies(page) > 0);
  const outside = await page.evaluate(() => window.folio.state.model.boxes.filter((b) => b.story)
    .filter((b) => { const [t, l, btm, r] = b.bounds; return t < 54 || l < 36 || btm > 1512 || r > 900; }).map((b) => b.bounds));
  await shot(page, 'pagehold-03-moved-to-fit');
  assert.deepEqual(outside, [], 'every box of the story inside the margins');
  assert.match(await said(page), /^"[^"]+" was moved \d+ pt up to fit: it did not fit whole where it was dropped/);
  // The palette's timed save of the held page comes and goes without a word.
  await page.waitForTimeout(30000);
  assert.deepEqual(await answerMessages(page), [], 'no message box by itself');
});

test('the pass saves first and passes the server copy: printed, collected and server copy hold the same boxes', async () => {
  const { page } = maya;
  // A last change not saved by hand: the pass saves it.
  await page.keyboard.press('Control+z');
  await settled(page);
  await paletteShowsNoneFlown(page);
  await dragStory(page, 40, 150);
  await menu(page, 'Folioset Pagination', 'Ory Utilities', 'Page Pass');
  await dialog(page, 31400).waitFor();
  await item(page, 31400, 31408).click();
  await answerMessages(page);
  await dialog(page, 31500).waitFor();
  await item(page, 31500, 31502).click();
  await answerMessages(page);
  await shot(page, 'pagehold-04-passed');
  const server = pageBoxes(serverCopy());
  assert.match(server, new RegExp(story), 'the server copy holds the story');
  const collected = [...lydFiles(path.join(seatRoot, 'unc')).values()].find((f) => /MET-02\.lyd$/i.test(f));
  assert.ok(collected, 'the page was collected for output');
  assert.equal(pageBoxes(collected), server, 'the collected copy is the server copy');
  const local = [...lydFiles(path.join(seatRoot, 'c')).values()].find((f) => /MET-02\.lyd$/i.test(f));
  assert.equal(pageBoxes(local), server, 'the page printed (the saved page) is the server copy');
  const printed = path.join(seatRoot, 'c', 'folioset', 'print');
  const pdf = fs.readdirSync(printed).find((f) => /MET-02\.pdf$/i.test(f));
  assert.ok(pdf, 'the passed page was printed');
  assert.ok(fs.statSync(path.join(printed, pdf)).mtimeMs >= fs.statSync(serverCopy()).mtimeMs - 1000, 'printed after the save');
});

test('a page given back is read-only here: each change refused with one message, nothing kept', async () => {
  const { page } = maya;
  await page.waitForFunction(() => document.getElementById('lock').dataset.lock === 'free', null, { timeout: 20000 });
  await page.locator('#readonly').waitFor();
  // After the pass the status line and the banner say so.
  assert.match(await page.locator('#lock').textContent(), /^Passed at \d\d:\d\d(:\d\d)?: given back/);
  assert.match(await page.locator('#readonly').textContent(), /passed and given back/);
  const before = await page.evaluate(() => window.folio.state.model.boxes.length);
  const cases = [
    ['Ctrl+Z', () => page.keyboard.press('Control+z')],
    ['a story dragged onto the page', async () => {
      const from = await rows(page).first().boundingBox();
      await mouseDrag(page, { x: from.x + 20, y: from.y + from.height / 2 }, await screenPoint(page, 300, 700));
    }],
    ['Ctrl+S', () => page.keyboard.press('Control+s')],
    // The server refuses what the front end sends as it is: the rule is not the browser's to keep.
    ['text sent to the host as it is', () => page.evaluate(() => window.folio.send({ cmd: 'type', text: 'kept?' }).catch(() => null))],
    ['a box dragged by a message of its own', () => page.evaluate(() => window.folio.send({ cmd: 'drag', x: 300, y: 700, x2: 320, y2: 720 }).catch(() => null))],
  ];
  for (const [what, act] of cases) {
    await page.evaluate(() => { document.getElementById('transcript').textContent = ''; });
    await act();
    await settled(page);
    assert.match(await said(page), /^Read-only: this page was passed and given back\. Your change was not made/, what);
  }
  assert.equal(await page.evaluate(() => window.folio.state.model.boxes.length), before, 'nothing changed');
  assert.deepEqual(await answerMessages(page), [], 'no message box');
  await shot(page, 'pagehold-05-read-only');
  // Reading stays: with the content tool the arrows move the caret in a story's text.
  await page.locator('#tools [data-tool="1"]').click();
  const body = await page.evaluate(() => window.folio.state.model.boxes.find((b) => /BODY/.test(b.tag || '')).bounds);
  const inBody = await screenPoint(page, body[1] + 30, body[0] + 20);
  await page.mouse.click(inBody.x, inBody.y);
  await page.waitForFunction(() => window.folio.state.model.caret);
  const caret = () => page.evaluate(() => window.folio.state.model.caret.start);
  const from = await caret();
  await page.evaluate(() => { document.getElementById('transcript').textContent = ''; });
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction((at) => window.folio.state.model.caret?.start !== at, from);
  assert.doesNotMatch(await said(page), /Read-only/, 'the caret moved without a refusal');
  await page.locator('#tools [data-tool="0"]').click();
});

test('closing a page\'s tab asks, then saves it to the server and gives it back', async () => {
  const { page } = maya;
  await openPage(page, 'Metro', 2);
  await page.waitForFunction(() => /^Held by /.test(document.getElementById('lock').textContent), null, { timeout: 20000 });
  const held = () => sql(`select concat(userid, '/', status1) from pagerelease where EduOrSupCode=${METRO} and PageNo=3`).trim();
  assert.equal(held(), `E003/${machine}`);
  await page.locator('#tabs .tab', { hasText: 'MET-03' }).locator('.tab-close').click();
  const question = page.locator('[role="alertdialog"][aria-label="Close page"]');
  await question.waitFor();
  await shot(page, 'pagehold-06-close-question');
  assert.match(await question.textContent(), /Save .*MET-03.* to the server and give it back/);
  await question.locator('button', { hasText: 'Save and give back' }).click();
  await page.waitForFunction(() => !window.folio.state.documents.open.some((d) => /MET-03/.test(d.name)));
  assert.equal(held(), '/', 'given back');
  assert.ok([...lydFiles(path.join(work, 'server')).values()].some((f) => /MET-03\.lyd$/i.test(f)), 'saved on the server');
});
