'use strict';
// The lesson in headless Chromium against the headless host's record of the same show.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { openBrowser, root } = require('./browser.js');
const { parseKeys, openLesson, typeKey, readCount, panelRows, walkStoryboard } = require('./harness.js');

const golden = path.join(root, 'tests/golden/storyboard');
const talven = process.env.LUMENTA_TALVEN || path.join(root, 'build/talven/talven');
let web;

before(async () => { web = await openBrowser(); });
after(async () => { await web.close(); });

// The headless host's text snapshot: its rows of characters, trimmed as the panel's are.
function snapshotRows(file) {
  const lines = fs.readFileSync(file, 'utf8').split('\n').slice(1, 26).map((r) => r.replace(/\s+$/, ''));
  while (lines.length && lines[lines.length - 1] === '') lines.pop();
  return lines;
}

for (const adapter of ['vga', 'cga']) {
  test(`the storyboard on ${adapter}: the canvas at every key read, then the notice`, async () => {
    const { page, context, errors } = await openLesson(web.browser, web.base, `adapter=${adapter}`);
    const said = await walkStoryboard(page, adapter);
    // The reader's texts in reading order, without the drawing: the title's star, the nose.
    assert.equal(said[0], 'Lumenta Need MATH ???');
    assert.ok(said.includes('MATH IS HARD, RIGHT !? Press Key, or ESC To Quit'), said[1]);
    assert.ok(said.some((t) => t.startsWith('The computer instruction statements : 10 FOR')));
    assert.ok(!said.some((t) => t.includes('\u00bf')), 'the nose was said');
    assert.ok(!said.some((t) => t.includes('\ufffd')), said.find((t) => t.includes('\ufffd')));
    await page.waitForFunction(() => window.lumentaTest.finished);
    assert.deepEqual(await panelRows(page), snapshotRows(path.join(golden, adapter, 'final.txt')));
    assert.equal(await page.locator('#again').isVisible(), true);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('Esc then Y leaves for the credits, a key then for the notice', async () => {
  const { page, context } = await openLesson(web.browser, web.base);
  const keys = parseKeys('x esc y x');
  for (let i = 0; i < 3; ++i) await typeKey(page, i + 1, keys[i]);
  // The closing siren, then the credits, which wander until a key.
  await page.evaluate(() => window.lumentaTest.advance(8000));
  assert.equal(await page.locator('#said').textContent(),
    'Produced by: Vostrel Post Box 1187 4410 Fenwick Falls Published \u00a9 1992 by Vostrel. All rights reserved.');
  assert.equal(await page.locator('#screen').isVisible(), true);
  await typeKey(page, 4, keys[3]);
  await page.waitForFunction(() => window.lumentaTest.finished);
  const rows = await panelRows(page);
  assert.ok(rows.some((r) => r.includes('TALVEN is a self-running lesson')), rows.join('\n'));
  assert.equal(await page.locator('#screen').isVisible(), false);
  assert.equal(await page.locator('#again').evaluate((a) => a.href), page.url(), 'the same page again');
  assert.equal(await page.evaluate(() => document.documentElement.dataset.exitCode), '0');
  await context.close();
});

test('a bad adapter in the query string gets the same one-line error as in the environment', async () => {
  const native = spawnSync(talven, [], { env: { ...process.env, LUMENTA_HOST: 'headless', LUMENTA_ADAPTER: 'foo' }, encoding: 'utf8' });
  assert.equal(native.status, 2);
  const { page, context } = await openLesson(web.browser, web.base, 'adapter=foo');
  await page.waitForFunction(() => window.lumentaTest.finished);
  assert.equal(await page.locator('#messages').textContent(), native.stderr);
  assert.equal(await page.locator('#text').isVisible(), true);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.exitCode), '2');
  await context.close();
});

// The text phases on the page, against the headless host's last snapshot of the same run.
const textPhases = [
  { what: 'a display that distorts the show, declined', adapter: 'herc', keys: 'n', code: 1 },
  { what: 'a driver file that is missing', adapter: 'ibm8514', keys: '', code: 1 },
  { what: 'no adapter at all', adapter: 'none', keys: '', code: 1 },
];
for (const phase of textPhases) {
  test(`the text panel shows what the console shows: ${phase.what}`, async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lumenta-web-'));
    try {
      const native = spawnSync(talven, [], {
        env: { ...process.env, LUMENTA_HOST: 'headless', LUMENTA_ADAPTER: phase.adapter, LUMENTA_KEYS: phase.keys, LUMENTA_SNAPSHOTS: dir },
        encoding: 'utf8',
      });
      assert.equal(native.status, phase.code, native.stderr);
      const { page, context } = await openLesson(web.browser, web.base, `adapter=${phase.adapter}`);
      const keys = parseKeys(phase.keys);
      for (let i = 0; i < keys.length; ++i) await typeKey(page, i + 1, keys[i]);
      await page.evaluate(() => window.lumentaTest.release(1e9));
      await page.waitForFunction(() => window.lumentaTest.finished);
      assert.deepEqual(await panelRows(page), snapshotRows(path.join(dir, 'final.txt')));
      assert.equal(await page.evaluate(() => document.documentElement.dataset.exitCode), String(phase.code));
      await context.close();
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
}

test("the screen reader's region holds the slide's text, each slide's replacing the last", async () => {
  const { page, context } = await openLesson(web.browser, web.base);
  const said = page.locator('#said');
  assert.equal(await said.getAttribute('aria-live'), 'polite');
  // Each key, then program time on until the lesson waits for the next one.
  await typeKey(page, 1, { key: 'x', after: 0 });
  await page.evaluate(() => window.lumentaTest.advance(1e9));
  assert.match(await said.textContent(), /MATH IS HARD, RIGHT !\?/);
  await typeKey(page, 2, { key: 'x', after: 0 });
  await page.evaluate(() => window.lumentaTest.advance(1e9));
  const second = await said.textContent();
  assert.doesNotMatch(second, /MATH IS HARD, RIGHT/);
  assert.notEqual(second.trim(), '');
  await context.close();
});

test('F11, Alt+Enter and the button switch the page full screen, its bar with it, and never reach the lesson', async () => {
  const { page, context } = await openLesson(web.browser, web.base);
  const state = () => page.evaluate(() => ({
    whole: document.fullscreenElement === document.documentElement,
    pressed: document.getElementById('full').getAttribute('aria-pressed'),
    label: document.getElementById('full').textContent,
  }));
  const on = { whole: true, pressed: 'true', label: 'Leave full screen' };
  const off = { whole: false, pressed: 'false', label: 'Full screen' };
  await page.evaluate(() => window.lumentaTest.advance(0));
  // The button follows the page's state, which changes after the call.
  const until = (pressed) => page.waitForFunction((p) => document.getElementById('full').getAttribute('aria-pressed') === p, pressed);
  await page.keyboard.press('F11');
  await until('true');
  assert.deepEqual(await state(), on);
  await page.keyboard.press('Alt+Enter');
  await until('false');
  assert.deepEqual(await state(), off);
  await page.click('#full');
  await until('true');
  assert.deepEqual(await state(), on);
  // The title, which reads any key, still waits; in full screen the bar's keys reach it.
  assert.equal(await readCount(page), 0);
  assert.equal(await page.locator('#bar .key').first().isVisible(), true);
  await page.click('#bar .key[data-key="n"]');
  await page.evaluate(() => window.lumentaTest.release(1));
  assert.equal(await readCount(page), 1);
  await page.click('#full');
  await until('false');
  assert.deepEqual(await state(), off);
  await context.close();
});

test('a lesson waiting for a key presents nothing, refresh after refresh', async () => {
  const page = await web.browser.newPage();
  await page.goto(web.base);
  await page.waitForFunction(() => Module.page && Module.page.idle && Module.page.frames > 0);
  const drawn = await page.evaluate(async () => {
    const before = Module.page.frames;
    for (let i = 0; i < 10; ++i) await new Promise((resolve) => requestAnimationFrame(resolve));
    return Module.page.frames - before;
  });
  assert.equal(drawn, 0);
  await page.close();
});

test('keys typed ahead are all kept', async () => {
  const { page, context } = await openLesson(web.browser, web.base);
  await page.evaluate(() => window.lumentaTest.advance(0));
  for (const key of ['x', 'x', 'x']) await page.keyboard.press(key);
  // Every read holds the lesson; the keys were all typed before the second was read.
  for (const n of [2, 3]) await page.evaluate((count) => window.lumentaTest.release(count), n);
  assert.equal(await readCount(page), 3);
  await context.close();
});

test("the samples handed to the audio worklet for the opening siren are the sound file's", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lumenta-web-'));
  try {
    const wav = path.join(dir, 'siren.wav');
    const native = spawnSync(talven, [], {
      env: { ...process.env, LUMENTA_HOST: 'headless', LUMENTA_KEYS: 'x', LUMENTA_SOUND_FILE: wav },
      encoding: 'utf8',
    });
    assert.equal(native.status, 3, native.stderr);
    const bytes = fs.readFileSync(wav);
    const recorded = new Int16Array(bytes.buffer.slice(bytes.byteOffset + 44, bytes.byteOffset + bytes.length));

    const { page, context } = await openLesson(web.browser, web.base);
    await typeKey(page, 1, { key: 'x', after: 0 });
    // The siren and the slide after it: program time runs on until the lesson waits for a key.
    await page.evaluate(() => window.lumentaTest.advance(1e9));
    const blocks = await page.evaluate(() => window.lumentaTest.samples());
    assert.ok(blocks.length > 0, 'samples were handed to the worklet');
    let next = blocks[0].first, sounding = 0, differ = 0;
    for (const b of blocks) {
      assert.equal(b.first, next, 'the blocks follow one another');
      b.samples.forEach((x, i) => {
        // As the sound file does: the exact product in double precision, halves away from zero.
        const scaled = x * 32767;
        const v = Math.sign(scaled) * Math.round(Math.abs(scaled));
        if (v !== recorded[b.first + i]) ++differ;
        if (v !== 0) ++sounding;
      });
      next += b.samples.length;
    }
    assert.equal(differ, 0, `${differ} of ${next - blocks[0].first} samples differ`);
    // The siren is 4.8 s at 48 kHz: nearly all of it sounds.
    assert.ok(sounding > 0.95 * 4.8 * 48000, `${sounding} samples sound`);
    await context.close();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
