'use strict';
// The page as a publisher puts it on a server: on a plain static host (Last-Modified only,
// no Cache-Control), under a path and at a site's root beside other pages; a new version
// reaching a returning visitor; a first visit's download.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { openProfile, site } = require('./browser.js');
const { startServer, types } = require('./server.js');

let root, host;

// A static host of `root` as most are: Last-Modified and If-Modified-Since, nothing else; a
// folder's index.html; a 404 page of its own.
function startStaticHost(folder) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://x');
    let file = path.join(folder, decodeURIComponent(url.pathname));
    if (!file.startsWith(folder)) file = folder;
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    fs.stat(file, (err, stat) => {
      if (err || !stat.isFile()) {
        response.writeHead(404, { 'content-type': 'text/html' });
        return response.end('<!doctype html><title>Not found</title><h1>Not found on this site</h1>');
      }
      const modified = stat.mtime.toUTCString();
      const since = Date.parse(request.headers['if-modified-since'] || '');
      if (!Number.isNaN(since) && Math.floor(stat.mtimeMs / 1000) * 1000 <= since) {
        response.writeHead(304, { 'last-modified': modified });
        return response.end();
      }
      response.writeHead(200, { 'content-type': types[path.extname(file)] || 'text/html', 'last-modified': modified, 'content-length': stat.size });
      fs.createReadStream(file).pipe(response);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Publishes a build of the page in `into`, replacing what was there: the built site with its
// page, script and worker made a build of their own (`tag`), the files dated `daysAgo`.
function publish(into, tag, daysAgo) {
  fs.rmSync(into, { recursive: true, force: true });
  fs.mkdirSync(into, { recursive: true });
  const names = fs.readdirSync(site);
  const scriptName = names.find((n) => /^index\.[0-9a-f]{12}\.js$/.test(n));
  const script = `${fs.readFileSync(path.join(site, scriptName), 'utf8')}\n// build ${tag}\n`;
  const newScript = `index.${crypto.createHash('sha256').update(script).digest('hex').slice(0, 12)}.js`;
  for (const name of names) {
    let content = name === scriptName ? script : fs.readFileSync(path.join(site, name));
    if (name === 'index.html')
      content = String(content).replace(scriptName, newScript).replace('<head>', `<head>\n<meta name="build" content="${tag}">`);
    if (name === 'sw.js')
      content = String(content).replace(scriptName, newScript).replace(/const version = '([0-9a-f]+)'/, `const version = '$1-${tag}'`);
    const file = path.join(into, name === scriptName ? newScript : name);
    fs.writeFileSync(file, content);
    const when = new Date(Date.now() - daysAgo * 86400e3);
    fs.utimesSync(file, when, when);
  }
}

before(async () => {
  root = fs.mkdtempSync(path.join(os.tmpdir(), 'lumenta-site-'));
  host = await startStaticHost(root);
});
after(async () => {
  await new Promise((resolve) => { host.closeAllConnections(); host.close(resolve); });
  fs.rmSync(root, { recursive: true, force: true });
});

const titleShown = () => Module.page && Module.page.idle && Module.page.frames > 0;

// A visitor's browser with a profile of its own.
async function visitor(t) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lumenta-profile-'));
  const context = await openProfile(profile);
  t.after(async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  });
  return context;
}

// Opens the page at `url` in a new tab; resolves with the tab once the title is shown,
// and with which build it is.
async function visit(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(titleShown);
  const build = await page.evaluate(() => document.querySelector('meta[name=build]')?.content);
  return { page, build };
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

// Polls `check` until it holds (the worker's work in the background has no event the page
// sees), up to a generous deadline.
async function until(check, what) {
  for (const deadline = Date.now() + 30000; !(await check());) {
    if (Date.now() > deadline) throw new Error(`never: ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

test('on a static host under a path, a new version reaches a returning visitor, never a blank page', async (t) => {
  const folder = path.join(root, 'lumenta');
  // Published long ago: the host's dates let the browser keep its copies for weeks.
  publish(folder, 'one', 365);
  const base = `http://127.0.0.1:${host.address().port}/lumenta/`;
  const context = await visitor(t);
  let { page, build } = await visit(context, base);
  assert.equal(build, 'one');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await until(async () => (await cacheNames(page)).length === 1, 'one cache');
  const [first] = await cacheNames(page);
  await page.close();

  publish(folder, 'two', 30);
  // The visit after the publication is still the old version, served whole from its cache;
  // meanwhile the new worker installs the new set and takes over.
  ({ page, build } = await visit(context, `${base}?adapter=cga`));
  assert.equal(build, 'one');
  await until(async () => { const names = await cacheNames(page); return names.length === 1 && names[0] !== first; }, 'the new cache alone');
  await page.close();

  ({ page, build } = await visit(context, base));
  assert.equal(build, 'two');
  const script = await page.evaluate(() => [...document.scripts].map((s) => s.src).join(' '));
  assert.ok(fs.existsSync(path.join(folder, path.basename(new URL(script).pathname))), script);
  assert.deepEqual((await cacheNames(page)).filter((n) => n === first), []);
  // And offline, the new version still.
  await context.setOffline(true);
  ({ page, build } = await visit(context, base));
  assert.equal(build, 'two');
});

test('published at the root, the worker leaves the rest of the site to the network', async (t) => {
  const siteRoot = fs.mkdtempSync(path.join(root, 'root-'));
  const rootHost = await startStaticHost(siteRoot);
  t.after(() => new Promise((resolve) => { rootHost.closeAllConnections(); rootHost.close(resolve); }));
  publish(siteRoot, 'one', 1);
  fs.mkdirSync(path.join(siteRoot, 'blog'));
  fs.writeFileSync(path.join(siteRoot, 'blog', 'index.html'), '<!doctype html><title>Blog</title><h1>The blog</h1>');
  const base = `http://127.0.0.1:${rootHost.address().port}/`;
  const context = await visitor(t);
  const { page } = await visit(context, `${base}index.html?adapter=ega`);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  for (const [url, heading, status] of [['blog/', 'The blog', 200], ['nosuch.html', 'Not found on this site', 404]]) {
    const response = await page.goto(base + url);
    assert.equal(response.status(), status, url);
    assert.equal(response.fromServiceWorker(), false, url);
    assert.equal(await page.locator('h1').textContent(), heading, url);
  }
  // The page itself, any query, still comes from the worker.
  const again = await page.goto(`${base}?adapter=cga`);
  assert.equal(again.fromServiceWorker(), true);
});

test('a first visit downloads each file once: the worker takes the page\'s copies', async (t) => {
  const server = await startServer(site, 0);
  const sockets = [];
  server.on('connection', (s) => sockets.push(s));
  t.after(() => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const context = await visitor(t);
  const { page } = await visit(context, base);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const files = fs.readdirSync(site);
  await until(() => page.evaluate(async (n) => {
    const names = await caches.keys();
    return names.length === 1 && (await (await caches.open(names[0])).keys()).length === n;
  }, files.length - 1), 'every file in the cache');
  const sent = sockets.reduce((sum, s) => sum + s.bytesWritten, 0);
  // One set: each file once, as the browser asks for it, counted the same way.
  const browserSockets = sockets.length;
  for (const name of files) {
    await new Promise((resolve, reject) => {
      http.get({ host: '127.0.0.1', port: server.address().port, path: `/${name}`, agent: false, headers: { 'accept-encoding': 'gzip, deflate, br' } }, (response) => {
        response.resume();
        response.on('end', resolve);
      }).on('error', reject);
    });
  }
  const ours = sockets.slice(browserSockets);
  await until(() => ours.every((s) => s.destroyed), 'the set sent');
  const set = ours.reduce((sum, s) => sum + s.bytesWritten, 0);
  t.diagnostic(`${sent} bytes sent on a first visit, ${set} for one set`);
  assert.ok(sent <= 1.1 * set, `${sent} bytes sent for a set of ${set}`);
});

test('a page whose files are gone says so, with a way to reload', async (t) => {
  const folder = path.join(root, 'broken');
  publish(folder, 'one', 1);
  const context = await visitor(t);
  const base = `http://127.0.0.1:${host.address().port}/broken/`;
  for (const gone of [/\.wasm$/, /^index\.[0-9a-f]{12}\.js$/]) {
    for (const name of fs.readdirSync(folder).filter((n) => gone.test(n))) fs.rmSync(path.join(folder, name));
    const page = await context.newPage();
    await page.goto(base);
    await page.locator('#broken').waitFor({ state: 'visible' });
    assert.match(await page.locator('#broken').textContent(), /could not be loaded/);
    assert.equal(await page.locator('#broken a').getAttribute('href'), '');
    await page.close();
  }
});
