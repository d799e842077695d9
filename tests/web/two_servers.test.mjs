// Two folio-web servers on one newsroom and one server drive, neither given a machine prefix: their
// seats' machine names differ, so the same user logged in at both is refused at the second the page
// the first holds (the lock knows workstations by machine name and user). City page 4 is this
// scenario's.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  answerMessages, choosePage, dialog, launch, login, openPage, shot, startWebServer, stopWebServer, work,
} from './support.mjs';

const here = path.join(work, 'two-servers');
const servers = [];
let browser;

async function startServer(name) {
  const { url, web } = await startWebServer(path.join(work, 'workstation'), path.join(here, name));
  servers.push(web);
  return url;
}

async function seatAt(url) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const page = await context.newPage();
  await page.goto(url);
  await dialog(page, 30000).waitFor();
  const machine = (await page.locator('#seat').textContent()).replace(/^Workstation /, '');
  return { context, page, machine };
}

async function logOut(seat) {
  await seat.page.locator('#logout').click();
  await seat.page.locator('.notice', { hasText: 'Logged out' }).waitFor();
  await seat.context.close();
}

before(async () => {
  fs.rmSync(here, { recursive: true, force: true });
  browser = await launch();
});

after(async () => {
  await browser?.close();
  for (const web of servers) await stopWebServer(web);
});

test('two servers name their seats apart; the same user at the second is refused the page the first holds', async () => {
  const a = await seatAt(await startServer('one'));
  const b = await seatAt(await startServer('two'));
  try {
    for (const { machine } of [a, b]) {
      assert.match(machine, /^[A-Z0-9]{1,6}-[0-9A-F]{5}-01$/, 'host name, server mark, seat');
      assert.ok(machine.length <= 16, `${machine} fits the plug-in's machine name`);
    }
    assert.notEqual(a.machine, b.machine, 'two servers, two machine names');

    await login(a.page, 'demo', 'demo');
    await dialog(a.page, 30000).waitFor({ state: 'detached' });
    await openPage(a.page, 'City', 3);
    await answerMessages(a.page);

    await login(b.page, 'demo', 'demo');
    await dialog(b.page, 30000).waitFor({ state: 'detached' });
    await choosePage(b.page, 'City', 3);
    const message = b.page.locator('[role="alertdialog"]');
    await message.waitFor();
    await shot(b.page, '20-second-server-refused');
    const text = await message.textContent();
    assert.ok(text.includes(`This Page Already Opened From Machine ${a.machine} By user`), text);
    assert.ok(!(await b.page.evaluate(() => window.folio.state.model?.document || '')).includes('CTY-04'), `not opened: ${text}`);
    await answerMessages(b.page);
  } finally {
    await logOut(b);
    await logOut(a);
  }
});
