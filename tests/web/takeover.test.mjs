// A page held by a workstation that is gone, in the browser. The seat working on a page learns at
// once (its lock watch, within half a minute) that another took it, and turns read-only; the chief is
// offered a page only from a holder silent for long, with No the button Enter gives, and takes it on
// Yes. The gone workstation is played by the lock row: the page handed to a machine no seat has.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, test } from 'node:test';

import { artefacts, choosePage, dialog, launch, login, newSeat, openPage, settled, shot, sql } from './support.mjs';

let browser;
const seats = [];
before(async () => {
  fs.mkdirSync(artefacts, { recursive: true });
  browser = await launch();
});
after(async () => {
  for (const { page } of seats) {
    await page.locator('#logout').click().catch(() => {});
  }
  await browser?.close();
});

const CITY = 1, PAGE = 7;
const where = `EduOrSupCode=${CITY} and PageNo=${PAGE} and pagedate='2026-12-06'`;
const lockRow = () => sql(`select concat(userid, '/', status1) from pagerelease where ${where}`).trim();
const messageBox = (page) => page.locator('[role="alertdialog"]');

test('the seat that loses its page is told and turns read-only; the chief takes a silent holder\'s page, No first', async () => {
  const demo = await newSeat(browser);
  seats.push(demo);
  await login(demo.page, 'demo', 'demo');
  await dialog(demo.page, 30000).waitFor({ state: 'detached' });
  await openPage(demo.page, 'City', PAGE - 1);
  assert.match(lockRow(), /^E001\//, 'demo holds the page');

  // Another workstation (GONE) takes the page, and then goes silent for ten minutes.
  sql(`update pagerelease set userid='', status1='' where ${where}`);
  sql(`update pagerelease set userid='E001', status1='GONE', HolderAlive='2026-12-05 09:50:00' where ${where}`);
  await messageBox(demo.page).waitFor({ timeout: 90000 });
  assert.equal(await messageBox(demo.page).locator('.title').textContent(), 'Page Taken Over');
  assert.match(await messageBox(demo.page).locator('.text').textContent(), /was taken over by GONE By user Dana {2}Demo\. .*read-only here/);
  await demo.page.locator('#readonly').waitFor({ state: 'visible', timeout: 5000 });
  await shot(demo.page, 'takeover-01-lost');
  await messageBox(demo.page).locator('.buttons button').first().click();
  assert.equal(lockRow(), 'E001/GONE', 'the lost seat never stamps the new holder away');

  const chief = await newSeat(browser);
  seats.push(chief);
  await login(chief.page, 'chief', 'chief');
  await dialog(chief.page, 30000).waitFor({ state: 'detached' });
  await choosePage(chief.page, 'City', PAGE - 1);
  await messageBox(chief.page).waitFor();
  assert.match(await messageBox(chief.page).locator('.text').textContent(),
    /From Machine GONE By user Dana {2}Demo since .*no sign of life for 10 minutes .*Take the page over\?/);
  assert.equal(await chief.page.evaluate(() => document.activeElement?.textContent), 'No', 'No has the focus');
  await shot(chief.page, 'takeover-02-offered');
  await messageBox(chief.page).locator('.buttons button', { hasText: 'Yes' }).click();
  await chief.page.waitForFunction(() => window.folio.state.model?.document);
  await settled(chief.page);
  assert.match(lockRow(), /^E002\//, 'the chief holds the page');
  await shot(chief.page, 'takeover-03-taken');
});
