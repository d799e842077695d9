// The edition at a glance after the demo's steps: the demo session runs in the layout host on a
// newsroom database and server drive of its own (the plug-in starts the page images program, set up
// by the workstation), the program's pass makes the previews of the pages saved, and a browser
// workstation on that newsroom shows City pages 1-8 with thumbnails and states. A click on a free
// page opens it; the overview then shows it in work. The duplicate check's hit opens in the text viewer,
// and the check's result (none, found and passed, found and cancelled) stands on each card. A page
// maker who composes only Metro opens the overview on Metro, after a reload too, whatever user a
// request names.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { artefacts, build, dialog, item, launch, login, menu, settled, shot, startFolioWeb, stopFolioWeb, work } from './support.mjs';

const here = path.join(work, 'overview');
const root = path.join(here, 'workstation');
const server = path.join(here, 'server');
const env = { ...process.env, FOLIO_DRIVES: `s=${server}` };
let browser, web, url;

function pageImages(...args) {
  return execFileSync(path.join(build, 'pageimages'), ['--root', root, ...args], { env }).toString();
}

before(async () => {
  fs.mkdirSync(artefacts, { recursive: true });
  fs.rmSync(here, { recursive: true, force: true });
  fs.mkdirSync(server, { recursive: true });
  fs.cpSync(path.join(work, 'workstation'), root, { recursive: true });
  const ini = path.join(root, 'c', 'WINDOWS', 'system32', 'LayoutINI', 'KqVmrDezu_Flow.ini');
  fs.writeFileSync(ini, fs.readFileSync(ini, 'latin1').replace(/^DSN=.*$/m, `DSN=${process.env.FOLIO_OVERVIEW_DB}`), 'latin1');
  const transcript = execFileSync(path.join(build, 'layouthost'), ['--plugin', path.join(build, 'libfolioset.so'),
    '--root', root, '--machine', 'DEMO-PC', '--clock', process.env.FOLIO_CLOCK,
    'run', path.join(process.env.FOLIO_SOURCE, 'scripts', 'demo-session.txt')], { env }).toString();
  fs.writeFileSync(path.join(artefacts, 'overview-demo.transcript'), transcript);
  // The workstation set the program up where the plug-in starts it.
  assert.match(transcript, /^process "c:\\folioset\\foliosetR2\\pageimages\.exe"$/m);
  assert.doesNotMatch(transcript, /pageimages\.exe" \(not started\)/);

  ({ web, url } = await startFolioWeb(['--workstation', root, '--seats-dir', path.join(here, 'seats'),
    '--port', '0', '--seats', '2', '--machine-prefix', 'WEB', '--clock', process.env.FOLIO_CLOCK], { env }));
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await stopFolioWeb(web);
});

test('previews are made only for the pages whose server copy changed', () => {
  // The plug-in's own start of the program may still be at work: a pass waits its turn.
  pageImages('--once');
  const again = pageImages('--once');
  assert.match(again, /0 made, 3 unchanged, 0 removed, 0 failed/);
  const records = JSON.parse(fs.readFileSync(path.join(server, 'Previews', '2026-12-05', 'previews.json'), 'utf8'));
  assert.deepEqual(Object.keys(records.pages).sort(), ['06122026-CTY-01.lyd', '06122026-CTY-02.lyd', '06122026-CTY-03.lyd']);

  const html = path.join(artefacts, 'overview-static.html');
  pageImages('--html', html);
  const text = fs.readFileSync(html, 'utf8');
  assert.equal((text.match(/<section class="page">/g) || []).length, 8);
  assert.equal((text.match(/src="data:image\/png;base64,/g) || []).length, 3);
  assert.match(text, /<dd class="dups">Duplicates: none<\/dd>/);
  assert.match(text, /<dd class="dups found">Duplicates: \d+ found, passed<\/dd>/);
});

test('the overview shows City pages 1-8 with their states; a click opens a free page', async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(url);
  await login(page, 'demo', 'demo');
  await dialog(page, 30000).waitFor({ state: 'detached' });
  await page.locator('#overview-toggle').click();
  const cards = page.locator('#overview .ov-page');
  await cards.nth(7).waitFor();
  await page.waitForFunction(() => [...document.querySelectorAll('#overview .ov-thumb img')].every((i) => i.complete && i.naturalWidth > 0));
  await shot(page, 'overview');
  // The state badge and the zoom button hide nothing of a thumbnail (its masthead is read).
  const covered = await page.evaluate(() => [...document.querySelectorAll('#overview .ov-card')].flatMap((card) => {
    const img = card.querySelector('.ov-thumb img')?.getBoundingClientRect();
    if (!img) return [];
    return [...card.querySelectorAll('.ov-badge, .ov-zoom')].filter((b) => {
      const r = b.getBoundingClientRect();
      return r.left < img.right && r.right > img.left && r.top < img.bottom && r.bottom > img.top;
    }).map((b) => `${card.querySelector('.ov-page').dataset.page} ${b.className}`);
  }));
  assert.deepEqual(covered, []);

  const shown = await cards.evaluateAll((nodes) => nodes.map((n) => ({
    page: Number(n.dataset.page), state: n.dataset.state, img: !!n.querySelector('img'), disabled: n.disabled,
    holder: n.querySelector('.ov-holder').textContent, stories: n.querySelector('.ov-stories').textContent,
    ads: n.querySelector('.ov-ads').textContent, saved: n.querySelector('.ov-saved').textContent,
    check: n.querySelector('.ov-check').textContent, dups: n.querySelector('.ov-dups').textContent,
    found: n.querySelector('.ov-dups').classList.contains('found'),
  })));
  assert.deepEqual(shown.map((p) => p.page), [1, 2, 3, 4, 5, 6, 7, 8]);
  // The demo flowed six stories and both ads onto page 1, passed pages 2 and 3 (page 3 with its
  // stories and ads), and ended with every page given back.
  // Page 2's check found nothing; page 3's found page 2's paragraph and was passed anyway.
  const expected = {
    1: { state: 'saved', img: true, stories: '6 / 6', ads: '2 / 2', dups: '' },
    2: { state: 'passed', img: true, stories: '0 / 7', dups: 'Duplicates: none', found: false },
    3: { state: 'passed', img: true, stories: '2 / 2', ads: '5 / 5', found: true },
  };
  for (const p of shown) {
    // Pages 1-3 were worked on and given back; the others nobody has taken yet.
    if (p.page <= 3) assert.match(p.holder, /^given back \d\d:\d\d$/, `page ${p.page} holder`);
    else assert.equal(p.holder, 'not taken yet', `page ${p.page} holder`);
    assert.equal(p.disabled, false, `page ${p.page} can be opened`);
    const want = expected[p.page] || { state: 'empty', img: false, saved: '\u2013', check: '\u2013', dups: '' };
    for (const [k, v] of Object.entries(want)) assert.equal(p[k], v, `page ${p.page} ${k}`);
    if (p.state !== 'empty') assert.match(p.saved, /^\d\d:\d\d$/, `page ${p.page} saved`);
  }
  assert.match(shown[2].check, /boxes?$/);
  assert.match(shown[2].dups, /^Duplicates: \d+ found, passed$/);
  // Spreads: page 1 alone, then 2-3, 4-5, 6-7, and 8.
  const spreads = await page.locator('#overview .ov-spread').evaluateAll((nodes) =>
    nodes.map((n) => [...n.querySelectorAll('.ov-page')].map((c) => Number(c.dataset.page))));
  assert.deepEqual(spreads, [[1], [2, 3], [4, 5], [6, 7], [8]]);

  // The status line's lock row of a page file is read on the day the file's name says, whichever day
  // the server is at.
  const lockOf = (file) => page.evaluate(async (f) => {
    const r = await fetch(`/overview/lock?file=${encodeURIComponent(f)}`);
    return { status: r.status, body: await r.json() };
  }, file);
  for (const [file, day, logical] of [['06122026-CTY-03.lyd', '2026-12-05', 3], ['07122026-CTY-02.lyd', '2026-12-06', 2]]) {
    const { status, body } = await lockOf(file);
    assert.equal(status, 200, `${file}: ${JSON.stringify(body)}`);
    assert.deepEqual([body.workDate, body.logical], [day, logical], file);
  }
  assert.equal((await lockOf('06122026-XYZ-01.lyd')).status, 404, 'a file no edition has is not found');

  // Any page with a preview can be seen at screen size.
  await page.locator('#overview .ov-card:has([data-page="1"]) .ov-zoom').click();
  const large = page.locator('.ov-lightbox img');
  await page.waitForFunction(() => document.querySelector('.ov-lightbox img')?.naturalWidth > 0);
  assert.equal(await large.evaluate((i) => i.naturalWidth), 900);
  await shot(page, 'overview-large');
  await page.keyboard.press('Escape');
  await large.waitFor({ state: 'detached' });

  // A click on page 3 opens it in this workstation; the overview then shows it held.
  await cards.nth(2).click();
  await page.waitForFunction(() => /CTY-03/.test(window.folio.state.model?.document || ''));
  await settled(page);
  await page.locator('#overview-toggle').click();
  await page.waitForFunction(() => document.querySelector('#overview .ov-page[data-page="3"]')?.dataset.state === 'held');
  const held = page.locator('#overview .ov-page[data-page="3"]');
  assert.equal(await held.isDisabled(), true);
  assert.equal(await held.locator('.ov-holder').textContent(), 'Dana Demo');
  assert.match(await held.getAttribute('aria-label'), /In work, Dana Demo \(WEB-01\)/);
  await shot(page, 'overview-held');
  await page.locator('#overview-toggle').click();

  // Passed again: the duplicate check lists the paragraph page 2 holds; a double-click on its page
  // opens the stored text in the viewer.
  await menu(page, 'Folioset Pagination', 'Ory Utilities', 'Page Pass');
  await dialog(page, 31400).waitFor();
  await item(page, 31400, 31408).click();
  await dialog(page, 31500).waitFor();
  const hit = page.locator('[data-item="15102"] tr.row').first();
  await hit.waitFor();
  await hit.dblclick();
  const viewer = page.locator('.viewer');
  await viewer.waitFor();
  assert.match(await viewer.locator('.viewer-text').textContent(), /harbour bridge will reopen to traffic on Monday/);
  await shot(page, 'overview-viewer');
  await viewer.locator('.close').click();
  // Cancelled this time: the card says so.
  await item(page, 31500, 31503).click();
  await dialog(page, 31500).waitFor({ state: 'detached' });
  await item(page, 31400, 31409).click();
  await dialog(page, 31400).waitFor({ state: 'detached' });
  await page.locator('#overview-toggle').click();
  await page.waitForFunction(() =>
    /^Duplicates: \d+ found, cancelled$/.test(document.querySelector('#overview .ov-page[data-page="3"] .ov-dups')?.textContent));
  await shot(page, 'overview-cancelled');
  await context.close();
});

test('a page maker who composes only Metro opens on Metro and may look at City; days and times as the workstation writes them', async () => {
  // A browser in another language writes dates and times its own way; the overview does not.
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 }, locale: 'en-US' });
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(url);
  await login(page, 'maya', 'maya');
  await dialog(page, 30000).waitFor({ state: 'detached' });
  await page.locator('#overview-toggle').click();
  await page.locator('#overview .ov-page').nth(7).waitFor();
  const seen = () => page.evaluate(() => {
    const head = document.querySelector('#overview .ov-head'), day = head.querySelector('.ov-date');
    return {
      edition: head.querySelector('.ov-edition').selectedOptions[0]?.textContent,
      open: [...document.querySelectorAll('#overview .ov-page')].filter((c) => !c.disabled).map((c) => Number(c.dataset.page)),
      viewOnly: !!head.querySelector('.ov-view-only:not([hidden])'),
      // What the day box shows: its text, unless it is a date field, which writes the browser's way.
      day: day.type === 'text' ? day.value : `a ${day.type} field`,
      issue: head.querySelector('.ov-issue').textContent, stamp: head.querySelector('.ov-stamp').textContent,
      note: document.querySelector('#overview .ov-error')?.textContent || '',
    };
  });
  let s = await seen();
  await shot(page, 'overview-maya');
  assert.deepEqual({ ...s, stamp: undefined }, { edition: 'Metro Edition', open: [1, 2, 3, 4], viewOnly: false,
    day: '2026-12-05', issue: 'Issue 2026-12-06', stamp: undefined, note: '' });
  assert.match(s.stamp, /^updated \d\d:\d\d:\d\d$/);

  // Who she is the server knows from the seat's login: after a reload the overview is still hers, and
  // a request that names another user (demo composes every page of City) gets her view all the same.
  await page.reload();
  await page.waitForFunction(() => window.folio.state.menus?.length);
  await page.locator('#overview-toggle').click();
  await page.waitForFunction(() => window.folio.overview.data && document.querySelectorAll('#overview .ov-page').length === 8);
  s = await seen();
  assert.deepEqual([s.edition, s.open, s.viewOnly], ['Metro Edition', [1, 2, 3, 4], false]);
  const claimed = await page.evaluate(async () => {
    const ask = async (q) => (await fetch(`/overview/data?${q}`)).json();
    const [own, city] = [await ask('login=demo'), await ask('edition=1&login=demo')];
    return { edition: own.editionName, open: city.pages.filter((p) => p.mayCompose).length,
      composes: city.editions.filter((e) => e.mayCompose).map((e) => e.name) };
  });
  assert.deepEqual(claimed, { edition: 'Metro Edition', open: 0, composes: ['Metro Edition'] });

  // City: hers to look at, not to compose; her choice stays when the pages are read again and when
  // the overview is shown again.
  await page.locator('#overview .ov-edition').selectOption({ label: 'City Edition' });
  await page.waitForFunction(() => window.folio.overview.data?.edition === 1);
  await page.evaluate(() => window.folio.overview.refresh());
  await page.locator('#overview-toggle').click();
  await page.locator('#overview-toggle').click();
  await page.waitForFunction(() => window.folio.overview.data?.edition === 1 && document.querySelector('#overview .ov-page'));
  s = await seen();
  assert.deepEqual([s.edition, s.open, s.viewOnly], ['City Edition', [], true]);
  await shot(page, 'overview-maya-city');

  // The day box: a day being typed stays while the pages are read again; what is not a day is said
  // and the day shown stays; the steps go to the day after and back.
  const day = page.locator('#overview .ov-date');
  await day.fill('2026-12');
  await page.evaluate(() => window.folio.overview.refresh());
  assert.equal(await day.inputValue(), '2026-12');
  await day.fill('2026-12-32');
  await day.press('Enter');
  await page.locator('#overview .ov-error').waitFor();
  s = await seen();
  assert.match(s.note, /^"2026-12-32" is not a day: write the work day as yyyy-mm-dd/);
  assert.equal(await page.evaluate(() => window.folio.overview.data.workDate), '2026-12-05');
  await shot(page, 'overview-bad-day');
  await page.locator('#overview [aria-label="The day after"]').click();
  await page.waitForFunction(() => window.folio.overview.data?.workDate === '2026-12-06');
  s = await seen();
  assert.deepEqual([s.day, s.issue, s.note], ['2026-12-06', 'Issue 2026-12-07', '']);
  await page.locator('#overview [aria-label="The day before"]').click();
  await page.waitForFunction(() => window.folio.overview.data?.workDate === '2026-12-05');
  await context.close();
});
