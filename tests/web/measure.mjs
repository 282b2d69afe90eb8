// The page's weight and load time: the size of each of its files as served,
// gzip- and brotli-compressed, and the time from navigation to the program's
// first wait for a key in chromium, from a local server (median of runs).
//
//   node measure.mjs [RUNS]        (after scripts/web.sh --build-only)
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import { pageDir, servePage, launchBrowser } from './support.mjs';

const runs = Number(process.argv[2] || 9);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

let total = { raw: 0, gzip: 0, brotli: 0 };
console.log('file              bytes     gzip   brotli');
for (const name of readdirSync(pageDir).sort()) {
  const data = readFileSync(join(pageDir, name));
  const sizes = {
    raw: data.length,
    gzip: gzipSync(data, { level: 9 }).length,
    brotli: brotliCompressSync(data, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
  };
  for (const k of Object.keys(total)) total[k] += sizes[k];
  console.log(`${name.padEnd(16)}${String(sizes.raw).padStart(7)}  ${String(sizes.gzip).padStart(7)}  ${String(sizes.brotli).padStart(7)}`);
}
console.log(`${'total'.padEnd(16)}${String(total.raw).padStart(7)}  ${String(total.gzip).padStart(7)}  ${String(total.brotli).padStart(7)}`);

const { server, url } = await servePage();
const browser = await launchBrowser();
const cold = [], warm = [];
for (let k = 0; k < runs; k++) {
  for (const [cache, list] of [[false, cold], [true, warm]]) {
    const page = await browser.newPage();
    await page.setCacheEnabled(cache);
    await page.goto(url);
    await page.waitForFunction(() => window.brackwen && window.brackwen.firstWaitMs !== null);
    list.push(await page.evaluate(() => window.brackwen.firstWaitMs));
    await page.close();
  }
}
await browser.close();
server.close();
console.log(`load to the first key wait, median of ${runs}: ${median(cold).toFixed(0)} ms without the cache, ` +
  `${median(warm).toFixed(0)} ms with it`);
