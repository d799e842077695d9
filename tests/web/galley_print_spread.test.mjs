// Around the page: the story editor shows a story's whole text as a galley with its copy fit as the
// host counts it, and an edit there changes the page at once as one undo step; Ctrl+B and Ctrl+I
// style the selected text at the caret; Print hands the page's PDF to this browser and to no other
// seat; two facing pages held here stand side by side, each with its own commands, and a page given
// back leaves the spread.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, test } from 'node:test';

import {
  answerMessages, artefacts, dialog, launch, logOut, login, menu, mouseDrag, newSeat, openPage, screenPoint, settled, shot, url,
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
const bodyOf = (m, code) => m.boxes.find((b) => b.story === code && /^BODYTEXT$/i.test(b.tag || ''));

// Drags the palette's first story onto a page point; the code of the story flowed.
async function flowFirstStory(x, y) {
  await rows().first().waitFor();
  await settled(page);
  const before = new Set((await model()).boxes.map((b) => b.story).filter(Boolean));
  const from = await rows().first().boundingBox();
  await mouseDrag(page, { x: from.x + 20, y: from.y + from.height / 2 }, await screenPoint(page, x, y));
  await page.waitForFunction((had) => window.folio.state.model.boxes.some((b) => b.story && !had.includes(b.story)), [...before]);
  await answerMessages(page);
  return (await model()).boxes.find((b) => b.story && !before.has(b.story)).story;
}

test('the story editor: the whole story with the host\'s copy fit; an edit changes the page as one undo step', async () => {
  await login(page, 'demo', 'demo');
  await dialog(page, 30000).waitFor({ state: 'detached' });
  await openPage(page, 'City', 2);
  const code = await flowFirstStory(40, 150);
  await page.locator('#story-editor-toggle').click();
  const editor = page.locator('#story-editor');
  await editor.locator('h2', { hasText: code }).waitFor();
  // Every text box of the story is a part of the galley, the headline before the body.
  let m = await model();
  const parts = await editor.locator('.part').evaluateAll((nodes) => nodes.map((n) => ({
    box: Number(n.dataset.box), name: n.querySelector('.name').textContent, text: n.querySelector('textarea').value,
    set: Number(n.querySelector('.fit').dataset.set), over: Number(n.querySelector('.fit').dataset.over) })));
  const storyText = m.boxes.filter((b) => b.story === code && b.kind === 'text');
  assert.deepEqual(parts.map((p) => p.box).sort(), storyText.map((b) => b.id).sort(), 'every text box of the story is in the galley');
  for (const p of parts) assert.equal(p.text, storyText.find((b) => b.id === p.box).text.replace(/\r/g, '\n'));
  assert.ok(parts.findIndex((p) => /^Headline/.test(p.name)) < parts.findIndex((p) => p.name === 'Body'), JSON.stringify(parts));
  await shot(page, 'galley-01-story');

  // The copy fit is the host's: a body box made too short says how many lines are over, and those
  // are the lines the host then shows in a box deep enough for all of them.
  const body = bodyOf(m, code);
  await page.evaluate(([c, depth]) => window.folio.send({ cmd: 'resize', element: 'BODYTEXT', code: c, height: depth }),
    [code, (body.bounds[2] - body.bounds[0]) / 3]);
  const fit = editor.locator(`.part[data-box="${body.id}"] .fit`);
  await page.waitForFunction((id) => document.querySelector(`#story-editor .part[data-box="${id}"] .fit`).dataset.state === 'over', body.id);
  const over = Number(await fit.getAttribute('data-over'));
  const set = Number(await fit.getAttribute('data-set'));
  const shown = bodyOf(await model(), code).lines;
  assert.ok(over > 0 && set === shown + over, `set ${set} = shown ${shown} + over ${over}`);
  assert.match(await fit.textContent(), new RegExp(`^${set} lines set, ${over} over$`));
  await shot(page, 'galley-02-over');
  await page.evaluate(([c, depth]) => window.folio.send({ cmd: 'resize', element: 'BODYTEXT', code: c, height: depth }),
    [code, (body.bounds[2] - body.bounds[0]) * 3]);
  await page.waitForFunction((id) => document.querySelector(`#story-editor .part[data-box="${id}"] .fit`).dataset.state === 'short', body.id);
  m = await model();
  assert.equal(bodyOf(m, code).overflow, false);
  assert.equal(bodyOf(m, code).lines, set, 'all the lines show in a deep box: the count the galley gave');
  assert.ok(Number(await fit.getAttribute('data-short')) > 0);

  // An edit in the galley: a word typed into the body and a paragraph split there, on the page at once.
  const undoBefore = m.undo;
  const area = editor.locator(`.part[data-box="${body.id}"] textarea`);
  const original = await area.inputValue();
  const at = original.indexOf(' ') + 1;
  await area.click();
  await area.evaluate((a, i) => a.setSelectionRange(i, i), at);
  await page.keyboard.type('Galley ');
  await page.keyboard.press('Enter');
  await area.evaluate((a) => a.blur());
  const edited = `${original.slice(0, at)}Galley \n${original.slice(at)}`;
  await page.waitForFunction(([id, want]) => window.folio.state.model.boxes.find((b) => b.id === id)?.text.replace(/\r/g, '\n') === want,
    [body.id, edited]);
  m = await model();
  assert.equal(m.undo, undoBefore + 1, 'the edit is one undo step');
  await page.waitForFunction(() => document.querySelector('#page-image').dataset.current === 'true');
  await shot(page, 'galley-03-edited');

  // Undo in the galley is the page's: the text comes back whole, on the page and in the galley.
  await area.focus();
  await page.keyboard.press('Control+z');
  await page.waitForFunction(([id, want]) => window.folio.state.model.boxes.find((b) => b.id === id)?.text.replace(/\r/g, '\n') === want,
    [body.id, original]);
  await page.waitForFunction(([id, want]) => document.querySelector(`#story-editor .part[data-box="${id}"] textarea`).value === want,
    [body.id, original]);
  assert.equal((await model()).undo, undoBefore);
});

test('Ctrl+B and Ctrl+I at the caret style the selected word, one undo step each; copied, it keeps its bold', async () => {
  await page.evaluate(() => document.activeElement?.blur());
  await page.locator('#tools [data-tool="1"]').click();
  const body = (await model()).boxes.find((b) => /^BODYTEXT$/i.test(b.tag || '') && b.story);
  // A word of the running text (the byline above it is bold by its style sheet).
  const last = body.text.lastIndexOf('\r') + 1;
  const word = / ([a-z]{4,}) /.exec(body.text.slice(last));
  const start = last + word.index + 1;
  await page.evaluate(async ([id, from, to]) => {
    await window.folio.send({ cmd: 'select-box', box: id });
    await window.folio.send({ cmd: 'caret', start: from, end: to });
  }, [body.id, start, start + word[1].length]);
  for (const [key, style] of [['Control+b', 'bold'], ['Control+i', 'italic']]) {
    const before = await model();
    assert.equal(before.caret[style], false, `${word[1]} is not ${style} yet`);
    await page.keyboard.press(key);
    await page.waitForFunction((s) => window.folio.state.model.caret?.[s] === true, style);
    assert.equal((await model()).undo, before.undo + 1, `${style}: one undo step`);
    await shot(page, `styles-${style}`);
    await page.keyboard.press('Control+z');
    await page.waitForFunction((s) => window.folio.state.model.caret?.[s] === false, style);
    assert.equal((await model()).undo, before.undo);
  }

  // The word made bold, copied and pasted at the start of the caption: there as one step, bold.
  await page.keyboard.press('Control+b');
  await page.waitForFunction(() => window.folio.state.model.caret?.bold === true);
  await page.keyboard.press('Control+c');
  await page.waitForFunction((w) => navigator.clipboard.readText().then((t) => t === w), word[1]);
  const caption = (await model()).boxes.find((b) => /caption/i.test(b.tag || '') && b.story === body.story);
  await page.evaluate(async (id) => {
    await window.folio.send({ cmd: 'select-box', box: id });
    await window.folio.send({ cmd: 'caret', start: 0 });
  }, caption.id);
  const undo = (await model()).undo;
  await page.keyboard.press('Control+v');
  await page.waitForFunction(([id, w]) => window.folio.state.model.boxes.find((b) => b.id === id).text.startsWith(w),
    [caption.id, word[1]]);
  assert.equal((await model()).undo, undo + 1, 'the paste is one undo step');
  await page.evaluate((n) => window.folio.send({ cmd: 'caret', start: 0, end: n }), word[1].length);
  assert.equal((await model()).caret.bold, true, 'the pasted word is bold');
  assert.equal((await model()).boxes.find((b) => b.id === caption.id).text, `${word[1]}${caption.text}`);
  await shot(page, 'styles-pasted-bold');
});

test('Print gives the page\'s PDF to this browser only', async () => {
  await settled(page);
  await menu(page, 'Folioset Pagination', 'Print', 'Print Document');
  const note = page.locator('#print-note');
  await note.waitFor();
  await shot(page, 'print-01-note');
  const document = await note.getAttribute('data-document');
  const href = await note.locator('#print-open').getAttribute('href');
  const pdf = await page.evaluate(async (h) => {
    const r = await fetch(h);
    return { status: r.status, type: r.headers.get('content-type'), bytes: [...new Uint8Array(await r.arrayBuffer())] };
  }, href);
  assert.equal(pdf.status, 200);
  assert.equal(pdf.type, 'application/pdf');
  const text = Buffer.from(pdf.bytes).toString('latin1');
  assert.ok(text.startsWith('%PDF'), 'a PDF');
  assert.equal((text.match(/\/Type\s*\/Page\b(?!s)/g) || []).length, 1, 'one page');

  // Another seat, a browser without one, and a name this seat did not print are refused.
  const other = await browser.newContext();
  const stranger = await other.newPage();
  await stranger.goto(url);
  await stranger.waitForFunction(() => window.folio?.state?.dialogs?.length);
  const cases = [
    ['another seat', stranger, href, 404],
    ['no seat', null, href, 403],
    ['a document not printed here', page, `/print?document=${encodeURIComponent(`x${document}`)}`, 404],
    ['a path for a document', page, `/print?document=${encodeURIComponent('..\\..\\c\\folioset\\print\\x.pdf')}`, 404],
  ];
  for (const [what, who, address, status] of cases) {
    const got = who
      ? await who.evaluate(async (h) => (await fetch(h)).status, address)
      : (await fetch(new URL(address, url))).status;
    assert.equal(got, status, what);
  }
  await other.close();
});

test('two facing pages held here stand side by side; each keeps its commands; one given back leaves', async () => {
  await settled(page);
  const third = (await model()).document;
  await openPage(page, 'City', 1);
  await page.waitForFunction((d) => window.folio.state.model.document !== d, third);
  const second = (await model()).document;
  await page.locator('#spread-toggle').click();
  const facing = page.locator('#pageview .sheet.facing');
  await page.waitForFunction((d) => document.querySelector('#pageview .sheet.facing img')?.dataset.scale
    && document.querySelector('#pageview .sheet.facing').dataset.document === d, third);
  // Page 2 on the left in front, page 3 beside it on the right, at the same zoom.
  const left = await page.locator('#pageview .sheet:not(.facing)').boundingBox();
  const right = await facing.boundingBox();
  assert.ok(Math.abs(left.x + left.width - right.x) <= 2 && Math.abs(left.width - right.width) <= 2, JSON.stringify({ left, right }));
  await shot(page, 'spread-01-pages-2-3');

  // A click on the facing page brings it to the front: its own commands, page 2 now beside it.
  await facing.click();
  await page.waitForFunction((d) => window.folio.state.model.document === d, third);
  await page.waitForFunction((d) => document.querySelector('#pageview .sheet.facing')?.dataset.document === d
    && document.querySelector('#pageview .sheet.facing.left'), second);
  await shot(page, 'spread-02-page-3-in-front');

  // Page 2 given back is no longer held here: no spread.
  await page.evaluate((d) => window.folio.send({ cmd: 'front', name: d }), second);
  await page.locator('#give-back').click();
  await answerMessages(page);
  await page.waitForFunction(() => !document.querySelector('#pageview .sheet.facing'));
  assert.match(await page.locator('#spread-toggle').getAttribute('title'), /does not hold|not held/);
  await shot(page, 'spread-03-given-back');
});
