// The story desk end to end: a reporter (demo) writes a story with an italic word and a picture (a
// file that is no picture refused; an imported .docx keeps its italic) at the desk, the
// desk's chief approves it and assigns it to City page 2, then opens the page as its page maker and
// drags the story from the palette onto it, where it sets with its italic; the desk's list shows it
// flown on page 2. A second editor finds the story held, and a save the other's overtook is refused.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { artefacts, item, launch, login, newSeat, openPage, settled, shot, url } from '../support.mjs';

let browser, reporter, chief;
let code = '';
let fitLines = 0;  // the lines the desk's copy fit said the body sets

before(async () => {
  fs.mkdirSync(artefacts, { recursive: true });
  browser = await launch();
});
after(async () => { await browser?.close(); });

// A seat logged in at the workstation, and the desk opened from its link.
async function deskOf(user) {
  const seat = await newSeat(browser);
  await login(seat.page, user, user);
  await item(seat.page, 30000, 1).waitFor({ state: 'detached' });
  await settled(seat.page);
  const [desk] = await Promise.all([seat.context.waitForEvent('page'), seat.page.locator('#desk-link').click()]);
  desk.on('pageerror', (e) => console.error('desk error:', e.message));
  await desk.locator('#desk-user').filter({ hasText: /\S/ }).waitFor();
  return { ...seat, desk };
}

const status = (desk) => desk.locator('#desk-status');

test('a reporter writes a story with italic at the desk', async () => {
  reporter = await deskOf('demo');
  const { desk } = reporter;
  assert.match(await desk.locator('#desk-user').textContent(), /Dana Demo \(reporter\)/);
  await desk.locator('.desk-stories tr[data-code="CTY-1001"]').waitFor();
  await desk.locator('#desk-new').click();
  await desk.locator('[name="headline0"]').fill('Night ferry returns to the harbour');
  await desk.locator('[name="byline"]').fill('By Dana Demo');
  await desk.locator('[name="columns"]').selectOption('2');
  // An imported .docx keeps its italic; a file no reader can read is refused by its name.
  const source = path.join(artefacts, 'desk-import.md');
  fs.writeFileSync(source, 'An *imported* ferry story.\n');
  execFileSync('pandoc', ['-o', path.join(artefacts, 'desk-import.docx'), source]);
  await desk.locator('[name="import-file"]').setInputFiles(path.join(artefacts, 'desk-import.docx'));
  await desk.locator('.desk-body i', { hasText: 'imported' }).waitFor();
  await desk.locator('[name="import-file"]').setInputFiles({ name: 'notes.docx', mimeType: 'application/octet-stream',
    buffer: Buffer.from('no word processor file') });
  await status(desk).filter({ hasText: /^notes\.docx cannot be read: / }).waitFor();
  const body = desk.locator('.desk-body');
  await body.click();
  await desk.keyboard.press('Control+a');
  await desk.keyboard.press('Delete');
  await desk.keyboard.type('The night ferry is back, and it is ');
  await desk.keyboard.press('Control+i');
  await desk.keyboard.type('very');
  await desk.keyboard.press('Control+i');
  await desk.keyboard.type(' fast. Passengers cheered as it left the fish market berth at nine.');
  // A second paragraph long enough that a column's width, the body's style and its byline decide
  // where its lines break.
  await desk.keyboard.press('Enter');
  await desk.keyboard.type('The crossing to the island takes forty minutes, twenty less than on the old boat, '
    + 'and the first sailing leaves at half past six every weekday morning from the east quay.');
  await desk.keyboard.press('Enter');
  await desk.keyboard.insertText('Fares stay as they were for the first month: a single crossing costs four pounds '
    + 'twenty for adults and half that for children, pensioners and students with a card. Season tickets bought '
    + 'before the refit are valid until they run out, the harbour office said, and cyclists travel free on the '
    + 'lower deck. Islanders had waited two winters for the service to return, making do with the small launch '
    + 'that carried twelve passengers and no freight, and the shop on the island had its goods brought over by '
    + 'the fishing boats. The council will review the timetable in the spring, once the summer visitors come.');
  // The copy fit follows the typing: as long as it sets, then against a format of 3 lines a column.
  await desk.locator('#desk-fit', { hasText: /^Sets \d+ lines, \d+ a column in 2 \(as long as it sets\)$/ }).waitFor();
  await desk.locator('[name="lines"]').fill('3');
  await desk.locator('#desk-fit', { hasText: /^Sets \d+ lines, \d+ a column in 2: (\d+ (over|short)|fits)$/ }).waitFor();
  await desk.locator('[name="lines"]').fill('');
  await desk.locator('#desk-fit', { hasText: /as long as it sets/ }).waitFor();
  fitLines = Number(await desk.locator('#desk-fit').getAttribute('data-lines'));
  await desk.locator('#desk-save').click();
  await status(desk).filter({ hasText: /^Saved D\d{6}-\d+, version 1\.$/ }).waitFor();
  code = (await status(desk).textContent()).match(/D\d{6}-\d+/)[0];
  // A file that is not a picture is refused by name, and nothing is kept of it.
  const photos = path.join(process.env.FOLIO_WORK, 'server', 'Photos');
  const kept = () => (fs.existsSync(photos) ? fs.readdirSync(photos, { recursive: true }).length : 0);
  await desk.locator('[name="picture-file"]').setInputFiles({ name: 'ferry.jpg', mimeType: 'image/jpeg',
    buffer: Buffer.from('this is a letter, not a photograph') });
  await desk.locator('#desk-picture-add').click();
  await status(desk).filter({ hasText: 'ferry.jpg: The file is not a picture: the desk takes JPEG, PNG or TIFF files.' }).waitFor();
  assert.equal(kept(), 0, 'nothing of the refused file is on the server drive');
  await desk.locator('[name="picture-file"]').setInputFiles(path.join(process.env.FOLIO_WORK, 'workstation', 'c', 'folioset', 'harbour.png'));
  await desk.locator('[name="picture-position"]').selectOption('BOTTOM');
  await desk.locator('[name="picture-caption"]').fill('The ferry at the fish market berth.');
  await desk.locator('#desk-picture-add').click();
  await status(desk).filter({ hasText: 'Added the picture harbour.png.' }).waitFor();
  await desk.locator('#desk-pictures li', { hasText: /\.tif: BOTTOM, 2 col\. — The ferry at the fish market berth\./ }).waitFor();
  assert.equal(kept(), 3, 'the original and its processed copy (in its folder) are on the server drive');
  const row = desk.locator(`.desk-stories tr[data-code="${code}"]`);
  await row.waitFor();
  assert.match(await row.textContent(), /Night ferry returns.*Draft/);
  assert.equal(await desk.locator('#desk-approve').count(), 0, 'a reporter does not approve');
  await shot(desk, 'desk-01-reporter-wrote');
});

test('the chief finds the story held, then approves and assigns it to City page 2', async () => {
  chief = await deskOf('chief');
  const { desk } = chief;
  await desk.locator(`.desk-stories tr[data-code="${code}"]`).click();
  await status(desk).filter({ hasText: /^Held by Dana Demo since \d\d:\d\d: shown read-only\.$/ }).waitFor();
  assert.equal(await desk.locator('#desk-save').isDisabled(), true);
  // The reporter closes the story; the chief opens it again and may work on it.
  await reporter.desk.locator('#desk-editor button', { hasText: 'Close' }).click();
  await desk.locator(`.desk-stories tr[data-code="${code}"]`).click();
  await desk.waitForFunction(() => !document.getElementById('desk-save').disabled);
  assert.equal(await desk.locator('.desk-body i').textContent(), 'very', 'the italic is read back from the story file');
  await desk.locator('#desk-approve').click();
  await status(desk).filter({ hasText: `Approved ${code}.` }).waitFor();
  await desk.locator('[name="assign-edition"]').selectOption({ label: 'City Edition' });
  await desk.locator('[name="assign-page"]').fill('2');
  await desk.locator('[name="assign-page"]').dispatchEvent('change');
  await desk.locator('#desk-page', { hasText: /Page 2 City: \d+ stories, \d+ of 1160 column-lines/ }).waitFor();
  await desk.locator('#desk-assign-button').click();
  await status(desk).filter({ hasText: `Assigned ${code} to page 2.` }).waitFor();
  await desk.locator('#desk-page li', { hasText: code }).waitFor();
  await desk.locator(`.desk-stories tr[data-code="${code}"] td.state`, { hasText: 'Assigned p. 2' }).waitFor();
  await shot(desk, 'desk-02-chief-assigned');
});

test('a save another editor overtook is refused with their change kept', async () => {
  // The reporter opened the story before the chief's version; the chief's save came first.
  const answer = await reporter.desk.evaluate(async (c) => {
    const r = await fetch('/desk/save', { method: 'POST', headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ revision: 0, story: { code: c, headlines: ['Overwritten'], columns: 2, body: [] } }) });
    return { status: r.status, body: await r.json() };
  }, code);
  assert.equal(answer.status, 409);
  assert.match(answer.body.error, /changed this story at \d\d:\d\d after you opened it\. Your change was not saved/);
  await chief.desk.locator('#desk-editor button', { hasText: 'Close' }).click();
});

test('the page maker drags the story from City page 2\'s palette onto the page and it sets', async () => {
  const { page } = chief;
  await page.bringToFront();
  await openPage(page, 'City', 1);
  const row = page.locator('#dock [data-dialog="32000"] [data-item="11"] tr.row', { hasText: 'Night ferry returns' });
  await row.waitFor();
  await settled(page);
  const from = await row.boundingBox();
  const to = await page.evaluate(() => {
    const v = window.folio.pageView, r = document.getElementById('page-layer').getBoundingClientRect();
    return { x: r.left + 400 * v.zoom, y: r.top + (300 - v.model.pageTops[v.page - 1]) * v.zoom };
  });
  const before = await page.evaluate(() => window.folio.state.model.boxes.length);
  await page.mouse.move(from.x + 20, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(to.x - 30, to.y - 30, { steps: 4 });
  await page.mouse.move(to.x, to.y, { steps: 2 });
  await page.mouse.up();
  await page.waitForFunction((n) => window.folio.state.model.boxes.length > n, before);
  await settled(page);
  const body = await page.evaluate(() => window.folio.state.model.boxes.find((b) => b.tag === 'BODYTEXT'
    && b.text.includes('The night ferry is back')));
  assert.ok(body, 'the body box holds the story');
  // The byline comes first, a paragraph of its own (the flow puts the house's special character
  // before it; the model keeps a paragraph's end as "\r").
  assert.match(body.text, /^(\S {2})?By Dana Demo\rThe night ferry is back, and it is very fast\./,
    JSON.stringify(body.text.slice(0, 60)));
  assert.equal(body.overflow, false, 'the body sets without overflow');
  const picture = await page.evaluate((c) => window.folio.state.model.boxes.find((b) => b.kind === 'picture'
    && (b.picture || '').includes(`processed\\${c}-`)), code);
  assert.ok(picture, 'the story\'s picture is set with it from the processed copy');
  assert.ok(fitLines > 0);
  assert.equal(body.lines, fitLines, 'the body sets in the lines the desk\'s copy fit said');
  await shot(page, 'desk-03-flown-on-city-2');
  // The desk's list shows it flown at its next reading (the window coming to the front reads it).
  await chief.desk.bringToFront();
  await chief.desk.evaluate(() => window.dispatchEvent(new Event('focus')));
  await chief.desk.locator(`.desk-stories tr[data-code="${code}"] td.state`, { hasText: 'Flown p. 2' }).waitFor();
  await shot(chief.desk, 'desk-04-list-flown');
  for (const seat of [reporter, chief]) {
    await seat.page.bringToFront();
    await seat.page.locator('#logout').click();
    await seat.context.close();
  }
  void path;
  void url;
});
