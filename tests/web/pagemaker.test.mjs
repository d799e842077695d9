// A page maker's day on a small screen (1024 x 768): the page gets the room (the dock narrowed or
// folded away, kept for the seat), the page says it is being drawn until its picture arrives, and
// what cannot be done is said in words. City page 5: ads planned, no story assigned.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, test } from 'node:test';

import { answerMessages, artefacts, dialog, item, launch, login, menu, mouseDrag, openPage, screenPoint, settled, shot, url } from './support.mjs';

let browser, context, page;

before(async () => {
  fs.mkdirSync(artefacts, { recursive: true });
  browser = await launch();
  context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  page = await context.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(url);
});
after(async () => {
  if (page) {
    await page.locator('#logout').click();
    await page.locator('.notice', { hasText: 'Logged out' }).waitFor();
  }
  await browser?.close();
});

const said = () => page.locator('#transcript').textContent();
const view = () => page.evaluate(() => {
  const root = document.getElementById('pageview'), sheet = root.querySelector('.sheet');
  return { zoom: window.folio.pageView.zoom, width: root.clientWidth, height: root.clientHeight, scrollWidth: root.scrollWidth,
    scrollHeight: root.scrollHeight, sheet: sheet?.getBoundingClientRect().width, dock: document.getElementById('dock').getBoundingClientRect().width,
    rulers: parseFloat(getComputedStyle(root).borderLeftWidth) };
});

test('the page gets the room: a narrow dock, folded away or narrowed by hand and kept for the seat', async () => {
  await login(page, 'demo', 'demo');
  await dialog(page, 30000).waitFor({ state: 'detached' });
  // No page yet: the toolbar says so instead of doing nothing (a greyed button still takes a click).
  await page.locator('#zoom [data-zoom="width"]').click({ force: true });
  assert.match(await said(), /^No page is open/);
  await openPage(page, 'City', 4);
  await page.locator('#dock [data-dialog="32000"]').waitFor();
  await shot(page, 'pagemaker-01-open');
  let v = await view();
  assert.ok(v.dock <= 1024 * 0.45 + 1, `the dock leaves the page the room: ${v.dock}px`);
  // ... and shows the palette's headlines, which a story is chosen by.
  const headline = await page.locator('#dock [data-dialog="32000"] th', { hasText: 'Headline' }).boundingBox();
  const dockBox = await page.locator('#dock').boundingBox();
  assert.ok(headline && headline.x + 60 <= dockBox.x + dockBox.width, `the headline column is in sight: ${JSON.stringify({ headline, dockBox })}`);
  assert.ok(v.scrollWidth <= v.width && v.scrollHeight <= v.height, `the fitted page needs no scrolling: ${JSON.stringify(v)}`);

  // Fit width: as wide as the view, with no scroll bar across.
  await page.locator('#zoom [data-zoom="width"]').click();
  v = await view();
  assert.ok(v.scrollWidth <= v.width, `no scrolling across: ${JSON.stringify(v)}`);
  assert.ok(v.sheet >= v.width - 2 * 12 - 1, `the page fills the width: ${JSON.stringify(v)}`);
  const docked = v.zoom;

  await page.locator('#dock-fold').click();
  await page.waitForFunction((z) => window.folio.pageView.zoom > z, docked);
  v = await view();
  assert.equal(v.dock, 0);
  assert.ok(v.width + v.rulers >= 1024 - 30, `the page view takes the window beside its ruler: ${v.width}px`);
  await shot(page, 'pagemaker-02-folded');

  // The seat keeps it: a reload finds the dock folded; unfolded and narrowed by its edge, kept again.
  await page.reload();
  await page.waitForFunction(() => window.folio.state.model?.document && document.getElementById('dock').classList.contains('folded'));
  await page.locator('#dock-fold').click();
  const grip = await page.locator('#dock-edge .grip').boundingBox();
  await mouseDrag(page, { x: grip.x + 3, y: grip.y + 200 }, { x: 1024 - 200, y: grip.y + 200 });
  await page.reload();
  await page.waitForFunction(() => window.folio.state.model?.document && !document.getElementById('dock').classList.contains('folded'));
  v = await view();
  assert.ok(Math.abs(v.dock - 200) <= 8, `the narrowed width is kept: ${v.dock}px`);
});

test('the page says it is being drawn from a change until its picture arrives', async () => {
  await settled(page);
  // Each change of the model as the page view had it when the change came, and the pictures slowed
  // down a little so that the screenshot catches one on its way.
  await page.evaluate(() => {
    window.seen = [];
    window.folio.state.subscribe((changed) => {
      if (!changed.has('model')) return;
      window.seen.push({ boxes: window.folio.state.model?.boxes.length, drawing: !window.folio.pageView.drawing.hidden,
        current: document.getElementById('page-image').dataset.current });
    });
    const view = window.folio.pageView, send = view.send;
    view.send = (c) => (c.cmd === 'render' ? new Promise((r) => setTimeout(r, 1500)).then(() => send(c)) : send(c));
  });
  const boxes = await page.evaluate(() => window.folio.state.model.boxes.length);
  await menu(page, 'Folioset Pagination', 'AD Dummy', 'Flow Ad Dummy');
  await page.waitForFunction(() => !window.folio.pageView.drawing.hidden);
  await shot(page, 'pagemaker-03-drawing');
  await answerMessages(page);
  await page.waitForFunction(() => document.getElementById('drawing').hidden);
  const seen = await page.evaluate(() => window.seen);
  assert.ok(seen.some((s) => s.drawing && s.current === 'false'), `a change is shown as being drawn: ${JSON.stringify(seen)} (${boxes} boxes before)`);
  assert.equal(await page.locator('#page-image').getAttribute('data-current'), 'true');
  await shot(page, 'pagemaker-04-drawn');
});

test('what cannot be done is said in words: an empty palette, nothing to redo', async () => {
  await settled(page);
  const list = page.locator('#dock [data-dialog="32000"] [data-item="11"]');
  assert.match(await list.textContent(), /No stories are assigned to this page today/);
  const cases = [
    ['a drag from the empty palette', async () => {
      const box = await list.boundingBox();
      await mouseDrag(page, { x: box.x + 30, y: box.y + 40 }, await screenPoint(page, 300, 300));
    }, /there is nothing to drag/],
    ['Redo with nothing undone', () => page.locator('#redo').click({ force: true }), /^Nothing to redo on this page\.$/],
    ['Ctrl+Y with nothing undone (the host refuses)', () => page.keyboard.press('Control+y'), /^Nothing to redo on this page\.$/],
  ];
  for (const [what, act, words] of cases) {
    await page.evaluate(() => { document.getElementById('transcript').textContent = ''; });
    await act();
    await page.waitForFunction(() => document.getElementById('transcript').textContent !== '').catch(() => {});
    assert.match(await said(), words, what);
    assert.equal(await page.locator('#transcript').getAttribute('class'), 'refused', what);
  }
  await shot(page, 'pagemaker-05-refused');
});

test('the page dialog shows the day it has chosen: its day, month and year lists scrolled to their rows', async () => {
  await settled(page);
  await menu(page, 'Folioset Pagination', 'Folioset Pagination', 'Open Page');
  await dialog(page, 26000).waitFor();
  await settled(page);
  const sight = await page.evaluate(() => [11, 12, 15].map((id) => {
    const list = document.querySelector(`[data-dialog="26000"] [data-item="${id}"]`);
    const row = list.querySelector('tr.selected');
    if (!row) return { id, selected: null };
    const l = list.getBoundingClientRect(), r = row.getBoundingClientRect();
    return { id, selected: row.textContent, inSight: r.top >= l.top - 0.5 && r.bottom <= l.top + list.clientTop + list.clientHeight + 0.5 };
  }));
  await shot(page, 'pagemaker-06-page-dialog');
  assert.deepEqual(sight.map((s) => s.selected), ['05', 'Dec', '2026'], JSON.stringify(sight));
  for (const s of sight) assert.ok(s.inSight, `the chosen row of list ${s.id} is in sight: ${JSON.stringify(sight)}`);
  await item(page, 26000, 2).click();
  await dialog(page, 26000).waitFor({ state: 'detached' });
});
