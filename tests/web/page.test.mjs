// BRACKWEN's page in Debian's chromium: the same pictures and files as the
// native program, files put in and taken out of the page's folder, the key
// script of the address.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import {
  freshDir, runNative, snapshotPath, servePage, launchBrowser, openPage, state, step,
  canvasDiffers, comparePictures, downloaded, pageDir,
} from './support.mjs';

let server, url, browser;

before(async () => {
  ({ server, url } = await servePage());
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
});

const nonEmptyLines = (text) => text.split('\n').map((l) => l.trimEnd()).filter((l) => l.trim());

// The native screen text just before the program waited at a pause prompt.
function nativeScreenBefore(transcript, marker) {
  const screens = transcript.split(/^-{80}$/m);
  return screens.find((s) => s.includes(marker));
}

test('an EGA session: pictures and the written file are the native ones', async () => {
  const native = freshDir('native-ega');
  runNative('T1RBcL8\ncPcWlow.grd\nX', native);
  const downloads = freshDir('downloads');
  const page = await openPage(browser, url, downloads);

  const steps = [['T'], ['1'], ['R'], ['B'], ['c'], ['L'], ['8', 'Enter'], ['c'], ['P'], ['c'], ['W'],
    ['low.grd', 'Enter']];
  const compared = await comparePictures(page, steps, native, assert);
  assert.equal(compared, readdirSync(native).filter((f) => f.startsWith('screen-')).length);

  const want = readFileSync(join(native, 'low.grd'));
  await page.click('#files li[data-name="low.grd"] a');
  const got = await downloaded(join(downloads, 'low.grd'), want.length);
  assert.ok(got, 'low.grd was not downloaded');
  assert.ok(got.equals(want), 'the downloaded low.grd differs from the native one');

  const end = await step(page, 'X');
  assert.deepEqual([end.ended, end.status], [true, 0]);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a DSAA file put in the page\'s folder is read with N', async () => {
  const native = freshDir('native-upload');
  runNative('T1cWgrid.grd\nX', native);
  const grid = join(native, 'grid.grd');
  const reread = freshDir('native-reread');
  writeFileSync(join(reread, 'mine.grd'), readFileSync(grid));
  runNative('Nmine.grd\n1', reread);

  const page = await openPage(browser, url, freshDir('downloads'));
  const input = await page.$('#open');
  const upload = join(freshDir('upload'), 'mine.grd');
  writeFileSync(upload, readFileSync(grid));
  await input.uploadFile(upload);
  await page.waitForFunction(() => document.querySelector('#files li[data-name="mine.grd"]'));

  await step(page, 'N');
  await step(page, 'mine.grd', 'Enter');
  const s = await step(page, '1');
  assert.ok(s.graphics);
  assert.equal(await canvasDiffers(page, snapshotPath(reread, 1)), '');
  await page.close();
});

test('refused files: a bad grid at N, and a name N cannot take', async () => {
  const native = freshDir('native-bad');
  const bad = 'DSAA\r\n4 4\r\n0 3\r\n0 3\r\n0 1\r\n1 2 x 4\r\n';
  writeFileSync(join(native, 'bad.grd'), bad);
  const transcript = runNative('Nbad.grd\n\nX', native);
  const refusal = nonEmptyLines(nativeScreenBefore(transcript, 'there was an error reading'));

  const page = await openPage(browser, url, freshDir('downloads'));
  const files = freshDir('upload');
  const long = 'a-grid-name-longer-than-the-prompt-takes.grd';
  writeFileSync(join(files, 'bad.grd'), bad);
  writeFileSync(join(files, long), bad);
  await (await page.$('#open')).uploadFile(join(files, 'bad.grd'), join(files, long));
  await page.waitForFunction(() => document.querySelector('#files li[data-name="bad.grd"]'));
  assert.match(await page.$eval('#notice', (n) => n.textContent), /longer than the 32 characters/);
  assert.equal(await page.$(`#files li[data-name="${long}"]`), null);

  await step(page, 'N');
  const atPause = await step(page, 'bad.grd', 'Enter');
  assert.ok(atPause.line, 'the pause prompt reads a line');
  const screen = await page.evaluate(() => window.brackwen.screenText());
  for (const line of refusal) assert.ok(screen.includes(line), `missing on the page: ${line}`);
  assert.match(screen, /A web page has no command interpreter\. The page's folder holds:\n.*\bbad\.grd\b/);

  // A command is answered with the listing, and Enter alone goes on.
  await step(page, 'DIR/W', 'Enter');
  const after = await page.evaluate(() => window.brackwen.screenText());
  assert.equal(after.split("The page's folder holds:").length, 3);
  const menu = await step(page, 'Enter');
  assert.ok(!menu.line && !menu.ended);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the sample grid ships in the page\'s folder, and N reads it as natively', async () => {
  const sample = readFileSync(join(pageDir, 'sample.grd'));
  assert.match(sample.subarray(0, 16).toString(), /^DSAA\r?\n64 64\r?\n/);
  const native = freshDir('native-sample');
  writeFileSync(join(native, 'sample.grd'), sample);
  runNative('Nsample.grd\n1', native);

  const page = await openPage(browser, url, freshDir('downloads'));
  await page.waitForFunction(() => document.querySelector('#files li[data-name="sample.grd"]'));
  // The page says what it is, the first keys, and N's limits before any file is opened.
  const intro = await page.$eval('#intro', (n) => n.textContent);
  assert.match(intro, /gravity or magnetic grid/);
  assert.match(intro.replace(/\s+/g, ' '), /N, sample\.grd Enter/);
  const limits = await page.$eval('#limits', (n) => n.textContent.replace(/\s+/g, ' '));
  assert.match(limits, /DSAA.*4, 8, 16, 32 or 64 nodes each way.*brackwen menugrid/);

  await step(page, 'N');
  await step(page, 'sample.grd', 'Enter');
  const s = await step(page, '1');
  assert.ok(s.graphics);
  assert.equal(await canvasDiffers(page, snapshotPath(native, 1)), '');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a GeoTIFF or netCDF file is refused at the door, naming menugrid and the workbench', async () => {
  const page = await openPage(browser, url, freshDir('downloads'));
  const files = freshDir('upload-foreign');
  writeFileSync(join(files, 'survey.tif'), Buffer.from('II*\0\x08\0\0\0\0\0', 'latin1'));
  writeFileSync(join(files, 'survey.nc'), Buffer.from('CDF\x01\0\0\0\0\0\0\0\x0a', 'latin1'));
  await (await page.$('#open')).uploadFile(join(files, 'survey.tif'), join(files, 'survey.nc'));
  await page.waitForFunction(() => /survey\.nc/.test(document.querySelector('#notice').textContent));
  const said = await page.$eval('#notice', (n) => n.textContent);
  assert.match(said, /survey\.tif is a GeoTIFF \(TIFF\) file, not a DSAA grid/);
  assert.match(said, /survey\.nc is a netCDF file, not a DSAA grid/);
  assert.match(said, /brackwen menugrid survey\.nc grid\.grd makes one of it; the workbench \(brackwen filter\)/);
  assert.equal(await page.$('#files li[data-name="survey.tif"]'), null);
  assert.equal(await page.$('#files li[data-name="survey.nc"]'), null);
  await page.close();
});

test('on a phone held upright the text screen takes the width, with a hint and the folder below', async () => {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
  await page.goto(url);
  await page.waitForFunction(() => window.brackwen && window.brackwen.waits > 0);
  const width = await page.$eval('#screen', (c) => c.getBoundingClientRect().width);
  assert.ok(width >= 380, `the screen is ${width} px wide of 390`);
  assert.ok(await page.$eval('#turn-hint', (n) => n.offsetParent !== null), 'no hint to turn the phone');
  // The folder list is reached by scrolling, above the row of touch keys.
  await page.$eval('#files', (n) => n.scrollIntoView({ block: 'center' }));
  const files = await page.$eval('#files', (n) => n.getBoundingClientRect().toJSON());
  const keys = await page.$eval('#touch-row', (n) => n.getBoundingClientRect().top);
  assert.ok(files.top >= 0 && files.top < keys, `the folder list is at ${files.top}, the touch keys at ${keys}`);
  await page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true });
  assert.ok(await page.$eval('#turn-hint', (n) => n.offsetParent === null), 'the hint stays when turned');
  await page.close();
});

test('the CGA look from a key script in the address, shown at 4:3', async () => {
  const native = freshDir('native-cga');
  runNative('T2', native);
  const page = await openPage(browser, url, freshDir('downloads'), 'T2');
  await page.waitForFunction(() => window.brackwen.graphics);
  assert.equal(await canvasDiffers(page, snapshotPath(native, 1)), '');
  const shape = await page.$eval('#screen', (c) => c.clientWidth / c.clientHeight);
  assert.ok(Math.abs(shape - 4 / 3) < 0.01, `the screen is shown at ${shape}, not 4:3`);
  await page.close();
});

test('every filter, the profile and the documentation run from the address as natively', async () => {
  const script = 'T1cB16\n4\ncR16\n4\ncA0\n90\ncC2\ncV2\ncH8\ncS\rD\rE\n1,1\n32,32\nX';
  const native = freshDir('native-all');
  const transcript = runNative(script, native);
  const page = await openPage(browser, url, freshDir('downloads'), encodeURIComponent(script));
  await page.waitForFunction(() => window.brackwen.ended, { timeout: 60000 });
  assert.deepEqual(await state(page).then((s) => [s.ended, s.status]), [true, 0]);
  const profile = await page.evaluate(() => Array.from(Module.FS.readFile('OUTPUT.GRD')));
  assert.ok(Buffer.from(profile).equals(readFileSync(join(native, 'OUTPUT.GRD'))), 'the profile differs');
  assert.match(transcript, /Writing to: OUTPUT\.GRD/);
  assert.match(await page.evaluate(() => window.brackwen.screenText()), /Execution terminated : 0/);
  assert.deepEqual(page.errors, []);
  await page.close();
});
