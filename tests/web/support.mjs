// What the page's tests share: the native program as the reference, a local
// server for the built page, and Debian's chromium driven by puppeteer-core.
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, existsSync, statSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, extname, normalize, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const pageDir = process.env.BRACKWEN_PAGE || join(root, 'build-web/page');
export const nativeProgram = process.env.BRACKWEN_NATIVE || join(root, 'build/menu/brackwen');

export function freshDir(name) {
  return mkdtempSync(join(tmpdir(), `brackwen-web-${name}-`));
}

// Runs the native program headless in `dir` with the script on its standard
// input, writing its pictures there; returns the transcript. A script that
// stops before X ends the run at the end of its input, as it should.
export function runNative(script, dir) {
  const run = spawnSync(nativeProgram, ['--headless', '--snapshots', dir],
    { cwd: dir, input: Buffer.from(script, 'latin1'), stdio: ['pipe', 'pipe', 'ignore'] });
  if (run.error) throw run.error;
  return run.stdout.toString('utf8');
}

export function snapshotPath(dir, n) {
  return join(dir, `screen-${String(n).padStart(4, '0')}.png`);
}

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm',
};

// Serves the page's folder on the loopback address; resolves to its URL.
export async function servePage() {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    const file = join(pageDir, path === '/' ? 'index.html' : path);
    if (!file.startsWith(pageDir)) return res.writeHead(403).end();
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'content-type': types[extname(file)] || 'application/octet-stream' }).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export async function launchBrowser() {
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.BRACKWEN_CHROMIUM || '/usr/bin/chromium',
    headless: true, args, userDataDir: freshDir('profile'),
  });
}

// Opens the page (with a key script in its address, if given), downloads
// going into `downloads`; resolves once the program waits for the user.
export async function openPage(browser, url, downloads, keys = '') {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.goto(url + (keys ? `#keys=${keys}` : ''));
  await page.waitForFunction(() => window.brackwen && window.brackwen.waits > 0);
  page.errors = errors;
  return page;
}

export const state = (page) => page.evaluate(() => {
  const { waits, graphics, generation, line, ended, status } = window.brackwen;
  return { waits, graphics, generation, line, ended, status };
});

// Types keys (names such as 'Enter', or text) and resolves when the program
// waits for the user again.
export async function step(page, ...keys) {
  const before = (await state(page)).waits;
  for (const k of keys) {
    if (k.length > 1 && !/^[A-Z][a-z]/.test(k)) await page.keyboard.type(k);
    else await page.keyboard.press(k);
  }
  await page.waitForFunction((n) => window.brackwen.waits > n || window.brackwen.ended, {}, before);
  return state(page);
}

// Compares the page's canvas with a PNG picture, pixel by pixel; '' when equal.
export function canvasDiffers(page, pngPath) {
  return page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const ref = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    ref.drawImage(bitmap, 0, 0);
    const want = ref.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const screen = document.getElementById('screen');
    if (screen.width !== bitmap.width || screen.height !== bitmap.height)
      return `canvas ${screen.width}x${screen.height}, picture ${bitmap.width}x${bitmap.height}`;
    const got = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    let differing = 0;
    for (let i = 0; i < got.length; i++) if (got[i] !== want[i]) differing++;
    return differing ? `${differing} of ${got.length} bytes differ` : '';
  }, readFileSync(pngPath).toString('base64'));
}

// Steps through a session, comparing every new picture the program waits
// on with the native snapshot of the same number. Returns how many it compared.
export async function comparePictures(page, steps, nativeDir, assert) {
  let compared = 0;
  let lastGeneration = null;
  for (const keys of steps) {
    const s = await step(page, ...keys);
    if (!s.graphics) {
      lastGeneration = null;
      continue;
    }
    if (s.generation === lastGeneration) continue;
    lastGeneration = s.generation;
    compared += 1;
    const png = snapshotPath(nativeDir, compared);
    assert.ok(existsSync(png), `the native run has no picture ${compared} (after ${keys.join(' ')})`);
    assert.equal(await canvasDiffers(page, png), '', `picture ${compared}, after ${keys.join(' ')}`);
  }
  return compared;
}

// Waits for a download to arrive whole; resolves to its bytes.
export async function downloaded(path, size) {
  for (let k = 0; k < 100; k++) {
    if (existsSync(path) && statSync(path).size === size) return readFileSync(path);
    await new Promise((ok) => setTimeout(ok, 50));
  }
  return existsSync(path) ? readFileSync(path) : null;
}
