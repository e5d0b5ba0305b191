'use strict';
// The lesson on a phone's touch screen, held upright and on its side, and at the narrowest
// window a phone has.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { openBrowser } = require('./browser.js');
const path = require('node:path');
const { openLesson, typeKey, readCount, canvasPixels, walkStoryboard, assertSamePicture, golden, phone, phoneOnItsSide } = require('./harness.js');

let web;
before(async () => { web = await openBrowser(); });
after(async () => { await web.close(); });

const tapPicture = (page) => () => page.tap('#screen');
const tapKey = (page, key) => page.tap(`#bar [data-key="${key}"]`);
const box = (page, selector) => page.locator(selector).evaluate((e) => {
  const r = e.getBoundingClientRect();
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
});
const viewport = (page) => page.evaluate(() => ({ width: innerWidth, height: innerHeight }));

// Every control of the bar inside the window and at least 44 CSS px each way.
async function assertBarReachable(page) {
  const { width, height } = await viewport(page);
  for (const button of await page.locator('#bar button').all()) {
    const r = await button.evaluate((e) => e.getBoundingClientRect().toJSON());
    const name = await button.textContent();
    assert.ok(r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height, `${name} is in the window`);
    assert.ok(r.width >= 44 && r.height >= 44, `${name} is ${r.width} x ${r.height}`);
  }
}

const walks = [
  { what: 'upright', device: phone, adapter: 'vga' },
  { what: 'on its side', device: phoneOnItsSide, adapter: 'cga' },
];
for (const walk of walks) {
  test(`taps walk the storyboard on a phone ${walk.what} (${walk.adapter}), the picture at 4:3 filling it`, async () => {
    const { page, context, errors } = await openLesson(web.browser, web.base, `adapter=${walk.adapter}`, walk.device);
    await page.evaluate(() => window.lumentaTest.advance(0));
    const { width, height } = await viewport(page);
    const screen = await box(page, '#screen');
    assert.ok(Math.abs(screen.width / screen.height - 4 / 3) < 0.01, `${screen.width} x ${screen.height}`);
    // Upright it takes the whole width, on its side the whole height.
    if (width < height) assert.equal(Math.round(screen.width), width);
    else assert.equal(Math.round(screen.height), height);
    await assertBarReachable(page);
    await walkStoryboard(page, walk.adapter, tapPicture(page));
    await page.waitForFunction(() => window.lumentaTest.finished);
    assert.equal(await page.locator('#again').isVisible(), true);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('the first tap starts the sound, as the first key does', async () => {
  const context = await web.browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(web.base);
  await page.waitForFunction(() => Module.page && Module.page.idle && Module.page.frames > 0);
  assert.equal(await page.evaluate(() => lumentaSound.playing), false);
  await page.tap('#screen');
  // The opening siren plays.
  await page.waitForFunction(() => lumentaSound.playing);
  await context.close();
});

test('turning the phone lays the picture out again at once', async () => {
  const { page, context } = await openLesson(web.browser, web.base, '', phone);
  await page.evaluate(() => window.lumentaTest.advance(0));
  await page.setViewportSize(phoneOnItsSide.viewport);
  await page.waitForFunction(() => Math.round(document.getElementById('screen').getBoundingClientRect().height) === innerHeight);
  await assertBarReachable(page);
  await page.setViewportSize(phone.viewport);
  await page.waitForFunction(() => Math.round(document.getElementById('screen').getBoundingClientRect().width) === innerWidth);
  await context.close();
});


test('a long press and a touch of two fingers are one key each', async () => {
  const { page, context } = await openLesson(web.browser, web.base, '', phone);
  await page.evaluate(() => window.lumentaTest.advance(0));
  const r = await box(page, '#screen');
  const at = (dx, id) => ({ x: r.left + r.width / 2 + dx, y: r.top + r.height / 2, id });
  // Touches through the browser's own input, as a finger gives them.
  const session = await context.newCDPSession(page);
  const touch = (page, type, touchPoints) => session.send('Input.dispatchTouchEvent', { type, touchPoints });
  // Two fingers, moved while held, lifted one after the other.
  await touch(page, 'touchStart', [at(0, 1)]);
  await touch(page, 'touchStart', [at(0, 1), at(60, 2)]);
  await touch(page, 'touchMove', [at(5, 1), at(65, 2)]);
  await touch(page, 'touchEnd', [at(65, 2)]);
  await touch(page, 'touchEnd', []);
  // The lesson reads one key and then waits for another, which never came.
  await page.evaluate(() => window.lumentaTest.release(2));
  assert.equal(await readCount(page), 1);
  // A press held long enough for the browser's own long-press, and its menu.
  await page.evaluate(() => window.lumentaTest.advance(0));
  await touch(page, 'touchStart', [at(0, 3)]);
  await page.locator('#screen').dispatchEvent('contextmenu');
  await touch(page, 'touchEnd', []);
  await page.evaluate(() => window.lumentaTest.release(3));
  assert.equal(await readCount(page), 2);
  await context.close();
});

test('the on-screen keys answer the display warning and the early-exit dialog', async () => {
  // Y goes on with the show on a display that distorts it.
  let { page, context } = await openLesson(web.browser, web.base, 'adapter=herc', phone);
  await page.evaluate(() => window.lumentaTest.advance(0));
  assert.match(await page.locator('#said').textContent(), /Continue \(Y\/N\)/);
  await tapKey(page, 'y');
  await page.waitForFunction(() => !document.getElementById('screen').hidden);
  await context.close();

  // Esc asks, N takes the dialog away and the show goes on as after any key: the picture at
  // the key after N is the storyboard's at its third key.
  ({ page, context } = await openLesson(web.browser, web.base, '', phone));
  await typeKey(page, 1, { key: '', after: 0 }, tapPicture(page));
  await typeKey(page, 2, { key: 'Escape', after: 0 }, (k) => tapKey(page, k));
  assert.match(await page.locator('#said').textContent(), /You have not finished yet/);
  await typeKey(page, 3, { key: 'n', after: 0 }, (k) => tapKey(page, k));
  await typeKey(page, 4, { key: '', after: 0 }, tapPicture(page));
  assertSamePicture(await canvasPixels(page), path.join(golden, 'vga', '0003.png'));
  assert.equal(await page.evaluate(() => document.documentElement.dataset.exitCode), undefined);
  await context.close();
});

// Nothing wider than the window, and the text at a size one reads.
async function assertReadableAt320(page) {
  const fits = await page.evaluate(() => {
    const wide = document.documentElement.scrollWidth;
    const spans = [...document.querySelectorAll('#text pre, #text span')];
    const outside = spans.filter((s) => s.getBoundingClientRect().right > innerWidth + 0.5).length;
    const size = parseFloat(getComputedStyle(document.getElementById('page')).fontSize);
    return { wide, outside, size, width: innerWidth };
  });
  assert.equal(fits.width, 320);
  assert.ok(fits.wide <= 320, `the page is ${fits.wide} px wide`);
  assert.equal(fits.outside, 0);
  assert.ok(fits.size >= 14, `text at ${fits.size} px`);
}

const narrow = { viewport: { width: 320, height: 640 }, hasTouch: true, isMobile: true };

// No row's letters under another's colour: the rendered boxes of each row's runs lie below
// those of the row above.
async function assertRowsApart(page) {
  const overlaps = await page.evaluate(() => {
    const rows = [...document.querySelectorAll('#page .row')].map((row) => [...row.children]
      .flatMap((span) => [...span.getClientRects()]).filter((r) => r.width > 0));
    const found = [];
    for (let i = 1; i < rows.length; ++i) {
      const above = Math.max(...rows[i - 1].map((r) => r.bottom));
      const top = Math.min(...rows[i].map((r) => r.top));
      if (rows[i].length && rows[i - 1].length && top < above - 0.5) found.push(`row ${i}: ${top} < ${above}`);
    }
    return found;
  });
  assert.deepEqual(overlaps, []);
}

for (const [width, height] of [[390, 844], [320, 640]]) {
  test(`at ${width}x${height} the notice reads whole, and its link is in view and a finger's size`, async () => {
    const device = { viewport: { width, height }, hasTouch: true, isMobile: true };
    const { page, context } = await openLesson(web.browser, web.base, '', device);
    await typeKey(page, 1, { key: '', after: 0 }, tapPicture(page));
    await typeKey(page, 2, { key: 'Escape', after: 0 }, (k) => tapKey(page, k));
    await typeKey(page, 3, { key: 'y', after: 0 }, (k) => tapKey(page, k));
    await page.evaluate(() => window.lumentaTest.advance(8000));
    await typeKey(page, 4, { key: '', after: 0 }, tapPicture(page));
    await page.waitForFunction(() => window.lumentaTest.finished);
    assert.match(await page.locator('#page').textContent(), /TALVEN is a self-running lesson/);
    if (width === 320) await assertReadableAt320(page);
    await assertRowsApart(page);
    // No blank of a row's padding wraps onto a line of its own.
    assert.equal(await page.evaluate(() => [...document.querySelectorAll('#page .pad')].filter((s) => s.getClientRects().length).length), 0);
    for (const end of ['top', 'bottom']) {
      await page.locator('#scroll').evaluate((e, to) => { e.scrollTop = to === 'top' ? 0 : e.scrollHeight; }, end);
      const link = await box(page, '#again');
      assert.ok(link.left >= 0 && link.right <= width && link.top >= 0 && link.bottom <= height, `${end}: ${JSON.stringify(link)}`);
      assert.ok(link.height >= 44, `the link is ${link.height} px tall`);
    }
    await context.close();
  });
}

test('at 320 px a failure message wraps inside the window', async () => {
  const { page, context } = await openLesson(web.browser, web.base, 'adapter=bogus', narrow);
  await page.waitForFunction(() => window.lumentaTest.finished);
  assert.match(await page.locator('#messages').textContent(), /LUMENTA_ADAPTER/);
  await assertReadableAt320(page);
  await context.close();
});
