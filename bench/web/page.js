'use strict';
// The lesson's page in headless Chromium, on the real clock: what a visitor downloads, the time
// from the load event to the title on the canvas on a first visit and on a visit from the
// service worker's cache, what the page costs while the opening siren plays, how long the
// siren lasts, and what the page costs while the lesson waits at a slide.
// usage: node bench/web/page.js   (LUMENTA_WEB_BUILD: the web build's folder, else build-web)
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { openBrowser, openProfile, site } = require('../../tests/web/browser.js');
const { startServer } = require('../../tests/web/server.js');

const idleSeconds = 10;
const visits = 5;

const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The bytes the server sends for `name` to a client that takes `coding`.
function downloaded(port, name, coding) {
  return new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port, path: `/${name}`, headers: { 'accept-encoding': coding } }, (response) => {
      let n = 0;
      response.on('data', (chunk) => { n += chunk.length; });
      response.on('end', () => resolve(n));
    }).on('error', reject);
  });
}

async function cpuSeconds(session) {
  const { processInfo } = await session.send('SystemInfo.getProcessInfo');
  const byType = {};
  for (const p of processInfo) byType[p.type] = (byType[p.type] || 0) + p.cpuTime;
  return byType;
}

// The time the page's main thread, where the lesson runs, spent in tasks.
async function mainThreadSeconds(session) {
  const { metrics } = await session.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

// What a running audio context costs the renderer by itself (Chromium's audio threads), on a
// blank page with an oscillator: the floor under any page that sounds.
async function audioFloor(browser, session, seconds) {
  const page = await browser.newPage();
  await page.evaluate(async () => {
    const context = new AudioContext({ sampleRate: 48000 });
    context.createOscillator().connect(context.destination);
    await context.resume();
  });
  const before = await cpuSeconds(session);
  const started = Date.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = await cpuSeconds(session);
  await page.close();
  return (after.renderer - before.renderer) / ((Date.now() - started) / 1000);
}

const shares = (before, after, seconds) => Object.keys(after).map((type) =>
  `${type} ${(100 * (after[type] - (before[type] || 0)) / seconds).toFixed(2)}%`).join(', ');

const titleShown = () => Module.page && Module.page.idle && Module.page.frames > 0;

// The title's first frame, in ms after the load event.
async function titleAfterLoad(page) {
  await page.waitForFunction(titleShown);
  return page.evaluate(() => Module.page.lastFrameAt - performance.getEntriesByType('navigation')[0].loadEventStart);
}

async function main() {
  const server = await startServer(site, 0);
  const port = server.address().port;
  const base = `http://127.0.0.1:${port}/`;
  let raw = 0, brotli = 0, gzip = 0;
  for (const name of fs.readdirSync(site).sort()) {
    const bytes = fs.statSync(path.join(site, name)).size;
    const [b, g] = [await downloaded(port, name, 'br, gzip'), await downloaded(port, name, 'gzip')];
    raw += bytes;
    brotli += b;
    gzip += g;
    console.log(`  ${name}: ${kb(bytes)}, sent ${kb(b)} with brotli, ${kb(g)} with gzip`);
  }
  console.log(`the page's files: ${kb(raw)}; a visitor downloads ${kb(brotli)} with brotli, ${kb(gzip)} with gzip (limit 400 KB)`);
  // The README's figures, in its words, to copy there.
  const about = (n) => `${Math.round(n / 1024 / 5) * 5} KB`;
  console.log(`README: the files are about ${about(raw)}, of which a visitor downloads about ${about(brotli)} with brotli ` +
    `(${about(gzip)} with gzip)`);

  const first = [], cached = [];
  for (let i = 0; i < visits; ++i) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lumenta-bench-'));
    const context = await openProfile(profile, { viewport: { width: 960, height: 760 } });
    try {
      const page = context.pages()[0] || await context.newPage();
      await page.goto(base, { waitUntil: 'load' });
      first.push(await titleAfterLoad(page));
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.goto(base, { waitUntil: 'load' });
      if (!await page.evaluate(() => navigator.serviceWorker.controller !== null)) throw new Error('not served by the worker');
      cached.push(await titleAfterLoad(page));
    } finally {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  }
  const list = (xs) => xs.map((x) => x.toFixed(1)).join(' ');
  console.log(`title on the canvas after the load event, median of ${visits}: first visit ${median(first).toFixed(1)} ms ` +
    `(${list(first)}), from the cache ${median(cached).toFixed(1)} ms (${list(cached)}); limit 300 ms`);
  console.log(`README: the title shows about ${Math.round(median(first) / 10) * 10} ms after the page has loaded ` +
    `(${Math.round(median(cached) / 10) * 10} ms from the cache)`);

  await new Promise((resolve) => server.close(resolve));

  const web = await openBrowser();
  try {
    const page = await web.browser.newPage({ viewport: { width: 960, height: 760 } });
    await page.goto(web.base, { waitUntil: 'load' });
    await page.waitForFunction(titleShown);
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
    const session = await web.browser.newBrowserCDPSession();
    const pageSession = await page.context().newCDPSession(page);
    await pageSession.send('Performance.enable');
    // The renderer's share while the siren sounds: from its first samples to 4 s into it.
    await page.keyboard.press('x');
    await page.waitForFunction(() => window.handed.length > 0, null, { timeout: 20000, polling: 100 });
    const sirenBefore = await cpuSeconds(session);
    const mainBefore = await mainThreadSeconds(pageSession);
    const sirenStarted = Date.now();
    await page.waitForFunction(() => {
      const last = window.handed[window.handed.length - 1];
      return last.first + last.count - window.handed[0].first >= 4 * 48000;
    }, null, { timeout: 20000, polling: 100 });
    const sirenAfter = await cpuSeconds(session);
    const mainAfter = await mainThreadSeconds(pageSession);
    const sirenSeconds = (Date.now() - sirenStarted) / 1000;
    await page.waitForFunction(() => Module.page.idle, null, { timeout: 20000 });
    const blocks = await page.evaluate(() => window.handed);
    const sounding = blocks.filter((b) => b.last >= 0);
    const start = blocks[0], end = sounding[sounding.length - 1];
    const stampedMs = (end.first + end.last + 1 - start.first) / 48;
    const wallMs = end.at - start.at;
    const within = (ms) => `${(100 * (ms - 4800) / 4800).toFixed(2)}%`;
    let stall = 0, stallAt = 0;
    for (let i = 1; i < blocks.length && blocks[i - 1] !== end; ++i)
      if (blocks[i].at - blocks[i - 1].at > stall) {
        stall = blocks[i].at - blocks[i - 1].at;
        stallAt = blocks[i - 1].at - start.at;
      }
    console.log(`opening siren: ${stampedMs.toFixed(1)} ms of samples (${within(stampedMs)} of 4.8 s), ` +
      `handed over ${wallMs.toFixed(1)} ms of real time (${within(wallMs)}; limit 0.5%) in ${blocks.length} blocks; ` +
      `longest time between two hand-overs ${stall.toFixed(1)} ms, ${stallAt.toFixed(0)} ms into it`);
    const renderer = (sirenAfter.renderer - sirenBefore.renderer) / sirenSeconds;
    const floor = await audioFloor(web.browser, session, sirenSeconds);
    console.log(`while the siren sounds (${sirenSeconds.toFixed(1)} s): the page's main thread ` +
      `${(100 * (mainAfter - mainBefore) / sirenSeconds).toFixed(2)}% of a core (limit 5%); the renderer ` +
      `${(100 * renderer).toFixed(2)}% (a blank page with a running audio context: ${(100 * floor).toFixed(2)}%); ` +
      `CPU by process type: ${shares(sirenBefore, sirenAfter, sirenSeconds)}`);

    // At the slide after the siren: the lesson sleeps in its key wait.
    const framesBefore = await page.evaluate(() => Module.page.frames);
    const before = await cpuSeconds(session);
    const started = Date.now();
    await new Promise((resolve) => setTimeout(resolve, idleSeconds * 1000));
    const after = await cpuSeconds(session);
    const seconds = (Date.now() - started) / 1000;
    const framesAfter = await page.evaluate(() => Module.page.frames);
    console.log(`waiting at a slide for ${seconds.toFixed(1)} s: ${framesAfter - framesBefore} frames presented; ` +
      `CPU by process type: ${shares(before, after, seconds)} (limit 1% for the renderer)`);
  } finally {
    await web.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
