'use strict';
// The page around the lesson: offline and installable, what screen readers and keyboard users
// get, the settings a page refuses, and the published page without the test harness.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const os = require('node:os');
const { openBrowser, openProfile, site } = require('./browser.js');
const { openLesson, typeKey, readCount } = require('./harness.js');

let web;
before(async () => { web = await openBrowser(); });
after(async () => { await web.close(); });

const titleShown = () => Module.page && Module.page.idle && Module.page.frames > 0;

test('the folder to publish holds the page, its named files and nothing of the build', () => {
  const names = fs.readdirSync(site).sort();
  const patterns = [/^icon-192\.[0-9a-f]{12}\.png$/, /^icon-512\.[0-9a-f]{12}\.png$/, /^icon-maskable-512\.[0-9a-f]{12}\.png$/, /^index\.[0-9a-f]{12}\.js$/,
    /^index\.[0-9a-f]{12}\.wasm$/, /^index\.html$/, /^page\.[0-9a-f]{12}\.css$/, /^manifest\.[0-9a-f]{12}\.webmanifest$/,
    /^speaker-worklet\.[0-9a-f]{12}\.js$/, /^sw\.js$/];
  assert.equal(names.length, patterns.length, names.join(' '));
  for (const p of patterns) assert.ok(names.some((n) => p.test(n)), `${p} in ${names.join(' ')}`);
  // The worker keeps every file of the folder but itself.
  const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  for (const name of names.filter((n) => n !== 'sw.js')) assert.ok(worker.includes(`'${name}'`), name);
});

test('after one visit the lesson opens and runs its title offline, and Chromium finds it installable', async (t) => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lumenta-profile-'));
  const context = await openProfile(profile);
  t.after(async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  });
  const page = context.pages()[0] || await context.newPage();
  await page.goto(web.base);
  await page.waitForFunction(titleShown);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const session = await context.newCDPSession(page);
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  // The maskable icon: opaque, and its picture inside the circle a launcher keeps.
  const maskable = await page.evaluate(async () => {
    const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    const icon = manifest.icons.find((i) => i.purpose === 'maskable');
    const image = new Image();
    image.src = icon.src;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, image.width, image.height);
    let translucent = 0, outside = 0, drawn = 0;
    const centre = image.width / 2;
    for (let i = 0; i < data.length; i += 4) {
      const x = (i / 4) % image.width + 0.5, y = Math.floor(i / 4 / image.width) + 0.5;
      if (data[i + 3] !== 255) ++translucent;
      if (data[i] + data[i + 1] + data[i + 2] === 0) continue;
      ++drawn;
      if (Math.hypot(x - centre, y - centre) > 0.4 * image.width) ++outside;
    }
    return { size: icon.sizes, translucent, outside, drawn };
  });
  assert.deepEqual({ ...maskable, drawn: maskable.drawn > 0 }, { size: '512x512', translucent: 0, outside: 0, drawn: true });
  await context.setOffline(true);
  await page.goto(`${web.base}?adapter=cga`);
  await page.waitForFunction(titleShown);
  assert.equal(await page.evaluate(() => document.getElementById('screen').width), 640);
});

test('the published page has no test harness: ?test is a setting like any other', async () => {
  const page = await web.browser.newPage();
  await page.goto(`${web.base}?test`);
  await page.waitForFunction(titleShown);
  assert.equal(await page.evaluate(() => typeof window.lumentaTest), 'undefined');
  await page.close();
});

const refused = [
  { name: 'sound_file', value: 'siren.wav', variable: 'LUMENTA_SOUND_FILE' },
  { name: 'snapshots', value: 'shots', variable: 'LUMENTA_SNAPSHOTS' },
  { name: 'keys', value: 'x x', variable: 'LUMENTA_KEYS' },
  { name: 'drives', value: 'C=.', variable: 'LUMENTA_DRIVES' },
  { name: 'speech', value: 'on', variable: 'LUMENTA_SPEECH' },
];
for (const r of refused) {
  test(`?${r.name}= is refused in one line, on the page and to the reader`, async () => {
    const { page, context } = await openLesson(web.browser, web.base, `${r.name}=${encodeURIComponent(r.value)}`);
    await page.waitForFunction(() => window.lumentaTest.finished);
    const line = `${r.variable}: "${r.value}" has no meaning in a web page`;
    assert.equal(await page.locator('#messages').textContent(), `${line}\n`);
    assert.equal(await page.locator('#said').textContent(), line);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.exitCode), '2');
    await context.close();
  });
}

test('after a refused setting, the link runs the lesson again without it', async () => {
  const { page, context } = await openLesson(web.browser, web.base, 'text_mode=3&adapter=bogus');
  await page.waitForFunction(() => window.lumentaTest.finished);
  const again = new URL(await page.locator('#again').evaluate((a) => a.href));
  assert.equal(again.search, '?text_mode=3');
  await context.close();
});

test('a setting\'s value is in its error line as typed: UTF-8 decoded, a byte that is none as U+FFFD once', async () => {
  const cases = [['%C3%A9', '\u00e9'], ['%E2%82%AC', '\u20ac'], ['%F0%9F%98%80', '\u{1f600}'], ['%ff', '\ufffd'],
    ['a%01b', 'a?b']];
  for (const [typed, shown] of cases) {
    const { page, context } = await openLesson(web.browser, web.base, `adapter=${typed}`);
    await page.waitForFunction(() => window.lumentaTest.finished);
    const line = await page.locator('#messages').textContent();
    assert.ok(line.startsWith(`LUMENTA_ADAPTER: bad value "${shown}"; it takes cga, `), `${typed}: ${line}`);
    await context.close();
  }
});

test('every text phase reaches the reader: the display warning and the notice', async () => {
  let { page, context } = await openLesson(web.browser, web.base, 'adapter=herc');
  await page.evaluate(() => window.lumentaTest.advance(0));
  assert.match(await page.locator('#said').textContent(), /Detected Hercules Monochrome graphics display\..*Continue \(Y\/N\)/);
  await context.close();
  ({ page, context } = await openLesson(web.browser, web.base));
  for (const [n, key] of [[1, 'x'], [2, 'Escape'], [3, 'y']]) await typeKey(page, n, { key, after: 0 });
  await page.evaluate(() => window.lumentaTest.advance(8000));
  await typeKey(page, 4, { key: 'x', after: 0 });
  await page.waitForFunction(() => window.lumentaTest.finished);
  assert.match(await page.locator('#said').textContent(), /TALVEN is a self-running lesson/);
  await context.close();
});

// axe-core's rules on the page as it stands.
async function violations(page) {
  // From the test's side: the page's own policy admits no script but its own.
  await page.evaluate(fs.readFileSync(require.resolve('axe-core'), 'utf8'));
  const found = await page.evaluate(async () => (await axe.run(document)).violations);
  return found.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

test('axe-core finds nothing at the title, a slide, the dialog, the notice and an error', async () => {
  const { page, context } = await openLesson(web.browser, web.base);
  await page.evaluate(() => window.lumentaTest.advance(0));
  assert.deepEqual(await violations(page), [], 'the title');
  await typeKey(page, 1, { key: 'x', after: 0 });
  await page.evaluate(() => window.lumentaTest.advance(1e9));
  assert.deepEqual(await violations(page), [], 'a slide');
  await typeKey(page, 2, { key: 'Escape', after: 0 });
  assert.deepEqual(await violations(page), [], 'the dialog');
  await typeKey(page, 3, { key: 'y', after: 0 });
  await page.evaluate(() => window.lumentaTest.advance(8000));
  await typeKey(page, 4, { key: 'x', after: 0 });
  await page.waitForFunction(() => window.lumentaTest.finished);
  assert.deepEqual(await violations(page), [], 'the notice');
  await context.close();

  const failed = await openLesson(web.browser, web.base, 'adapter=bogus');
  await failed.page.waitForFunction(() => window.lumentaTest.finished);
  assert.deepEqual(await violations(failed.page), [], 'an error');
  await failed.context.close();
});

test('Tab reaches the bar, whose buttons Space and Enter press without the lesson seeing them', async () => {
  const { page, context } = await openLesson(web.browser, web.base);
  await page.evaluate(() => window.lumentaTest.advance(0));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'stage');
  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.textContent);
  const order = [];
  for (let i = 0; i < 5; ++i) {
    await page.keyboard.press('Tab');
    order.push(await focused());
  }
  assert.deepEqual(order, ['Esc', 'Y', 'N', 'mute', 'full']);
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(), 'mute');
  await page.keyboard.press('Space');
  assert.equal(await page.locator('#mute').getAttribute('aria-pressed'), 'true');
  await page.keyboard.press('Enter');
  assert.equal(await page.locator('#mute').getAttribute('aria-pressed'), 'false');
  assert.equal(await readCount(page), 0);
  // Back on the stage, keys are the lesson's again.
  await page.locator('#stage').focus();
  await typeKey(page, 1, { key: 'Enter', after: 0 });
  assert.equal(await readCount(page), 1);
  await context.close();
});

test('a held F11 or Alt+M acts once, and neither reaches the lesson', async () => {
  const { page, context } = await openLesson(web.browser, web.base);
  await page.evaluate(() => window.lumentaTest.advance(0));
  await page.evaluate(() => {
    window.fullScreenCalls = 0;
    const request = Element.prototype.requestFullscreen;
    Element.prototype.requestFullscreen = function () { ++window.fullScreenCalls; return request.call(this); };
  });
  // The second and later downs of a held key come as repeats.
  for (let i = 0; i < 5; ++i) await page.keyboard.down('F11');
  await page.keyboard.up('F11');
  assert.equal(await page.evaluate(() => window.fullScreenCalls), 1);
  await page.keyboard.down('Alt');
  for (let i = 0; i < 5; ++i) await page.keyboard.down('KeyM');
  await page.keyboard.up('KeyM');
  await page.keyboard.up('Alt');
  assert.equal(await page.locator('#mute').getAttribute('aria-pressed'), 'true');
  assert.equal(await page.locator('#mute').textContent(), 'Sound off');
  await page.evaluate(() => window.lumentaTest.release(1));
  assert.equal(await readCount(page), 0);
  await context.close();
});
