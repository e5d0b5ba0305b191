'use strict';
// Drives the lesson's page through the test harness that page-harness.js puts on it: keys
// typed with the page's keyboard (or tapped) at exact program times, the canvas read at every
// key the lesson reads.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { readIndexedPng } = require('./png.js');

const golden = path.join(__dirname, '../golden/storyboard');

// The storyboard's key script: single characters and +MS pauses are all it uses.
function parseKeys(script) {
  const keys = [];
  let after = 0;
  for (const token of script.split(/\s+/).filter(Boolean)) {
    if (/^\+\d+$/.test(token)) after += Number(token.slice(1));
    else if (token.length === 1) {
      keys.push({ key: token, after });
      after = 0;
    } else if (token === 'esc') {
      keys.push({ key: 'Escape', after });
      after = 0;
    } else throw new Error(`key token the harness does not type: ${token}`);
  }
  return keys;
}

// A phone held upright and on its side, with a touch screen.
const phone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
const phoneOnItsSide = { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true };

// Opens the page at a fixed time of day in a fixed zone (the starfield seeds its random
// numbers from it, as the storyboard's headless run does), with the harness on it.
async function openLesson(browser, base, query = '', device = { viewport: { width: 960, height: 760 } }) {
  const context = await browser.newContext({ timezoneId: 'UTC', ...device });
  await context.addInitScript({ path: path.join(__dirname, 'page-harness.js') });
  const page = await context.newPage();
  await page.clock.setFixedTime(new Date('2026-01-01T12:00:00Z'));
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  // What the page's Content-Security-Policy refused: the page keeps to its own policy.
  page.on('console', (m) => { if (m.type() === 'error' && /Content Security Policy/.test(m.text())) errors.push(m.text()); });
  await page.goto(`${base}${query ? '?' + query : ''}`);
  await page.waitForFunction(() => window.lumentaTest.ready);
  return { page, context, errors };
}

// Types key number n (1-based) `after` ms of program time after the last key was read, and
// returns once the lesson has read it (or ended).
// `press` types it; a tap on the picture or an on-screen key does instead where given.
async function typeKey(page, n, { key, after }, press = (k) => page.keyboard.press(k)) {
  await page.evaluate((ms) => window.lumentaTest.advance(ms), after);
  await press(key);
  await page.evaluate((count) => window.lumentaTest.release(count), n);
}

const readCount = (page) => page.evaluate(() => window.lumentaTest.reads);
const canvasPixels = (page) => page.evaluate(() => window.lumentaTest.pixels());

function assertSamePicture(actual, file) {
  const expected = readIndexedPng(fs.readFileSync(file));
  assert.equal(`${actual.width}x${actual.height}`, `${expected.width}x${expected.height}`, file);
  let differ = 0, first = -1;
  for (let i = 0; i < expected.pixels.length; ++i)
    if (actual.pixels[i] !== expected.pixels[i]) {
      if (first < 0) first = i;
      ++differ;
    }
  const where = first < 0 ? '' : ` (first at ${first % expected.width},${Math.floor(first / expected.width)})`;
  assert.equal(differ, 0, `${path.basename(file)}: ${differ} pixels differ${where}`);
}

// Types the storyboard's keys (with `press`) and compares the canvas with its picture at
// every key read; returns what the reader's region held at each.
async function walkStoryboard(page, adapter, press) {
  const keys = parseKeys(fs.readFileSync(path.join(golden, 'keys'), 'utf8'));
  const said = [];
  for (let i = 0; i < keys.length; ++i) {
    await typeKey(page, i + 1, keys[i], press);
    assert.equal(await readCount(page), i + 1, `key ${i + 1} was read`);
    assertSamePicture(await canvasPixels(page), path.join(golden, adapter, `${String(i + 1).padStart(4, '0')}.png`));
    said.push(await page.locator('#said').textContent());
  }
  return said;
}

// The text panel's rows without their trailing blanks, the trailing empty rows dropped.
async function panelRows(page) {
  const text = await page.evaluate(() => document.getElementById('page').textContent);
  const rows = text.split('\n').map((r) => r.replace(/\s+$/, ''));
  while (rows.length && rows[rows.length - 1] === '') rows.pop();
  return rows;
}

module.exports = { parseKeys, openLesson, typeKey, readCount, canvasPixels, panelRows, walkStoryboard, assertSamePicture, golden, phone, phoneOnItsSide };
