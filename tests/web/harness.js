'use strict';
// Drives the lesson's page through its test harness (?test): keys typed with the page's
// keyboard at exact program times, the canvas read at every key the lesson reads.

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

// Opens the page at a fixed time of day in a fixed zone (the starfield seeds its random
// numbers from it, as the storyboard's headless run does).
async function openLesson(browser, base, query = '') {
  const context = await browser.newContext({ timezoneId: 'UTC', viewport: { width: 960, height: 760 } });
  const page = await context.newPage();
  await page.clock.setFixedTime(new Date('2026-01-01T12:00:00Z'));
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${base}?test${query ? '&' + query : ''}`);
  await page.waitForFunction(() => window.lumentaTest !== undefined);
  return { page, context, errors };
}

// Types key number n (1-based) `after` ms of program time after the last key was read, and
// returns once the lesson has read it (or ended).
async function typeKey(page, n, { key, after }) {
  await page.evaluate((ms) => window.lumentaTest.advance(ms), after);
  await page.keyboard.press(key);
  await page.evaluate((count) => window.lumentaTest.release(count), n);
}

const readCount = (page) => page.evaluate(() => window.lumentaTest.reads);
const canvasPixels = (page) => page.evaluate(() => window.lumentaTest.pixels());

// The text panel's rows without their trailing blanks, the trailing empty rows dropped.
async function panelRows(page) {
  const text = await page.evaluate(() => document.getElementById('page').textContent);
  const rows = text.split('\n').map((r) => r.replace(/\s+$/, ''));
  while (rows.length && rows[rows.length - 1] === '') rows.pop();
  return rows;
}

module.exports = { parseKeys, openLesson, typeKey, readCount, canvasPixels, panelRows };
