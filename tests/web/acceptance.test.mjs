// A page made in the browser is the page a session script makes with the same steps: log in as
// demo, open City page 2, drag two stories from the palette onto it, move one, undo, save, pass. The
// browser's commands are replayed by `layouthost run` on a second newsroom database and workstation;
// the page files and every table's rows must be the same.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  answerMessages, artefacts, build, databaseRows, dialog, item, launch, login, lydFiles, menu, newSeat, openPage, pageBoxes,
  mouseDrag, scriptOf, screenPoint, settled, shot, work,
} from './support.mjs';

let browser, seat;
before(async () => { fs.mkdirSync(artefacts, { recursive: true }); browser = await launch(); seat = await newSeat(browser); });
after(async () => { await browser?.close(); });


test('the browser\'s page and rows equal the session script\'s', async () => {
  const { page } = seat;
  await login(page, 'demo', 'demo');
  await dialog(page, 30000).waitFor({ state: 'detached' });
  await openPage(page, 'City', 1);
  const rows = page.locator('#dock [data-dialog="32000"] [data-item="11"] tr.row');
  await rows.first().waitFor();
  for (const [row, x, y] of [[0, 40, 150], [1, 36, 700]]) {
    const n = await page.evaluate(() => window.folio.state.model.boxes.length);
    const from = await rows.nth(row).boundingBox();
    const to = await screenPoint(page, x, y);
    await mouseDrag(page, { x: from.x + 20, y: from.y + from.height / 2 }, to);
    await page.waitForFunction((k) => window.folio.state.model.boxes.length > k, n);
    await settled(page);
  }
  // The first story's group moved down with the mouse (the item tool), then undone.
  await page.locator('#tools [data-tool="0"]').click();
  await page.waitForFunction(() => window.folio.state.model.tool === 0);
  const m = await page.evaluate(() => window.folio.state.model);
  const body = m.boxes.find((b) => b.tag === 'BODY' || /BODY/.test(b.tag || ''));
  assert.ok(body, 'a flowed story has its body box');
  const centre = await screenPoint(page, (body.bounds[1] + body.bounds[3]) / 2, (body.bounds[0] + body.bounds[2]) / 2);
  await mouseDrag(page, centre, { x: centre.x, y: centre.y + 80 * (await page.evaluate(() => window.folio.pageView.zoom)) });
  await page.waitForFunction(() => window.folio.state.model.undo > 0);
  await settled(page);
  await page.keyboard.press('Control+z');
  await settled(page);
  await page.keyboard.press('Control+s');
  await answerMessages(page);
  await menu(page, 'Folioset Pagination', 'Ory Utilities', 'Page Pass');
  await dialog(page, 31400).waitFor();
  await item(page, 31400, 31408).click();
  await answerMessages(page);
  await dialog(page, 31500).waitFor();
  await item(page, 31500, 31502).click();
  await answerMessages(page);
  await shot(page, 'acceptance-passed');
  const sent = await page.evaluate(() => window.folio.sent);
  const table = await page.evaluate(() => window.folio.commands.table);
  await page.locator('#logout').click();
  await page.locator('.notice', { hasText: 'Logged out' }).waitFor();

  // The same steps as a script, on a database and workstation of their own.
  const script = scriptOf(sent, table);
  fs.writeFileSync(path.join(artefacts, 'acceptance.session'), script);
  const root = path.join(work, 'scripted');
  const server = path.join(work, 'scripted-server');
  fs.rmSync(root, { recursive: true, force: true });
  fs.rmSync(server, { recursive: true, force: true });
  fs.mkdirSync(server, { recursive: true });
  fs.cpSync(path.join(work, 'workstation'), root, { recursive: true });
  const ini = path.join(root, 'c', 'WINDOWS', 'system32', 'LayoutINI', 'KqVmrDezu_Flow.ini');
  fs.writeFileSync(ini, fs.readFileSync(ini, 'latin1').replace(/^DSN=.*$/m, `DSN=${process.env.FOLIO_SCRIPT_DB}`), 'latin1');
  const transcript = execFileSync(path.join(build, 'layouthost'), ['--plugin', path.join(build, 'libfolioset.so'),
    '--root', root, '--machine', 'WEB-01', '--clock', process.env.FOLIO_CLOCK, 'run', path.join(artefacts, 'acceptance.session')],
  { env: { ...process.env, FOLIO_DRIVES: `s=${server}` } }).toString();
  fs.writeFileSync(path.join(artefacts, 'acceptance.transcript'), transcript);

  const webFiles = lydFiles(path.join(work, 'seats', 'seat-1'));
  const scriptFiles = lydFiles(root);
  assert.deepEqual([...webFiles.keys()].sort(), [...scriptFiles.keys()].sort(), 'the same page files');
  assert.ok(webFiles.size > 0, 'a page file was written');
  for (const [name, file] of webFiles) {
    assert.equal(pageBoxes(file), pageBoxes(scriptFiles.get(name)), `page ${name}`);
  }
  assert.equal(databaseRows(process.env.FOLIO_TEST_DB), databaseRows(process.env.FOLIO_SCRIPT_DB), 'the database rows');
});
