'use strict';
// The lesson's page in headless Chromium, on the real clock: the size of its files, the time
// from the load event to the title on the canvas, what the page costs while the lesson waits
// at a slide, and how long the opening siren lasts.
// usage: node bench/web/page.js   (LUMENTA_WEB_BUILD: the web build's folder, else build-web)
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { openBrowser, root } = require('../../tests/web/browser.js');

const folder = process.env.LUMENTA_WEB_BUILD || path.join(root, 'build-web');
const pageFiles = ['index.html', 'index.js', 'index.wasm', 'speaker-worklet.js'];
const idleSeconds = 10;

const kb = (n) => `${(n / 1024).toFixed(1)} KB`;

async function cpuSeconds(session) {
  const { processInfo } = await session.send('SystemInfo.getProcessInfo');
  const byType = {};
  for (const p of processInfo) byType[p.type] = (byType[p.type] || 0) + p.cpuTime;
  return byType;
}

async function main() {
  let raw = 0, gzipped = 0;
  for (const name of pageFiles) {
    const bytes = fs.readFileSync(path.join(folder, name));
    raw += bytes.length;
    gzipped += zlib.gzipSync(bytes, { level: 9 }).length;
    console.log(`  ${name}: ${kb(bytes.length)}`);
  }
  console.log(`page files: ${kb(raw)} (limit 1024 KB), gzip -9: ${kb(gzipped)} (limit 400 KB)`);

  const web = await openBrowser(folder);
  try {
    const page = await web.browser.newPage({ viewport: { width: 960, height: 760 } });
    await page.goto(web.base, { waitUntil: 'load' });
    await page.waitForFunction(() => Module.page && Module.page.idle && Module.page.frames > 0);
    const title = await page.evaluate(() => {
      const nav = performance.getEntriesByType('navigation')[0];
      return { frame: Module.page.lastFrameAt, load: nav.loadEventStart };
    });
    console.log(`title on the canvas ${(title.frame - title.load).toFixed(1)} ms after the load event ` +
      `(${title.frame.toFixed(1)} ms after navigation; limit 300 ms)`);

    // Every block of samples handed to the worklet, with the time it was handed.
    await page.evaluate(() => {
      const hand = Module.page.samples;
      window.handed = [];
      Module.page.samples = (samples, first, fresh) => {
        let last = -1;
        // Audible as the sound file has it: at least half a step of 16 bits.
        for (let i = samples.length - 1; i >= 0; --i) if (Math.abs(samples[i]) * 32767 >= 0.5) { last = i; break; }
        window.handed.push({ at: performance.now(), first, count: samples.length, last });
        hand(samples, first, fresh);
      };
    });
    await page.keyboard.press('x');
    await page.waitForFunction(() => Module.page.idle && window.handed.length > 0, null, { timeout: 20000 });
    const blocks = await page.evaluate(() => window.handed);
    const sounding = blocks.filter((b) => b.last >= 0);
    const first = blocks[0], end = sounding[sounding.length - 1];
    const stampedMs = (end.first + end.last + 1 - first.first) / 48;
    const wallMs = end.at - first.at;
    const within = (ms) => `${(100 * (ms - 4800) / 4800).toFixed(2)}%`;
    let stall = 0, stallAt = 0;
    for (let i = 1; i < blocks.length && blocks[i - 1] !== end; ++i)
      if (blocks[i].at - blocks[i - 1].at > stall) {
        stall = blocks[i].at - blocks[i - 1].at;
        stallAt = blocks[i - 1].at - first.at;
      }
    console.log(`opening siren: ${stampedMs.toFixed(1)} ms of samples (${within(stampedMs)} of 4.8 s), ` +
      `handed over ${wallMs.toFixed(1)} ms of real time (${within(wallMs)}; limit 0.5%); ` +
      `longest time between two waits ${stall.toFixed(1)} ms, ${stallAt.toFixed(0)} ms into it`);

    // At the slide after the siren: the lesson sleeps in its key wait.
    const session = await web.browser.newBrowserCDPSession();
    const framesBefore = await page.evaluate(() => Module.page.frames);
    const before = await cpuSeconds(session);
    const started = Date.now();
    await new Promise((resolve) => setTimeout(resolve, idleSeconds * 1000));
    const after = await cpuSeconds(session);
    const seconds = (Date.now() - started) / 1000;
    const framesAfter = await page.evaluate(() => Module.page.frames);
    const shares = Object.keys(after).map((type) =>
      `${type} ${(100 * (after[type] - (before[type] || 0)) / seconds).toFixed(2)}%`);
    console.log(`waiting at a slide for ${seconds.toFixed(1)} s: ${framesAfter - framesBefore} frames presented; ` +
      `CPU by process type: ${shares.join(', ')} (limit 1% for the renderer)`);
  } finally {
    await web.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
