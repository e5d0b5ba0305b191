'use strict';
// The local server of `make serve-web` and the tests: the folder's own regular files only.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const zlib = require('node:zlib');
const { startServer } = require('./server.js');

let dir, server;

before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lumenta-serve-'));
  fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html>');
  fs.writeFileSync(path.join(dir, 'index.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
  fs.writeFileSync(path.join(dir, 'index.js'), '"use strict";');
  fs.mkdirSync(path.join(dir, 'sub'));
  fs.writeFileSync(path.join(dir, 'sub', 'inner.js'), 'inner');
  fs.writeFileSync(path.join(os.tmpdir(), `${path.basename(dir)}-outside.js`), 'outside');
  fs.symlinkSync(path.join(os.tmpdir(), `${path.basename(dir)}-outside.js`), path.join(dir, 'link.js'));
  fs.mkdirSync(path.join(dir, 'folder.js'));
  // Larger than what the sockets hold on both sides, so that a download that is cut or not
// read is still sending.
  fs.writeFileSync(path.join(dir, 'big.wasm'), Buffer.alloc(32 << 20, 7));
  execFileSync('mkfifo', [path.join(dir, 'pipe.js')]);
  server = await startServer(dir, 0);
});

after(async () => {
  await new Promise((resolve) => server.close(resolve));
  fs.rmSync(dir, { recursive: true, force: true });
  fs.rmSync(path.join(os.tmpdir(), `${path.basename(dir)}-outside.js`), { force: true });
});

test('it listens on the loopback address only', () => {
  assert.equal(server.address().address, '127.0.0.1');
});

const requests = [
  { what: 'the page at the root', url: '/', status: 200, type: 'text/html; charset=utf-8', body: '<!doctype html>' },
  { what: 'WebAssembly with its own type', url: '/index.wasm', status: 200, type: 'application/wasm' },
  { what: 'a script', url: '/index.js?x=1', status: 200, type: 'text/javascript; charset=utf-8' },
  { what: 'a missing file', url: '/gone.js', status: 404 },
  { what: 'a link, even to a file beside the folder', url: '/link.js', status: 404 },
  { what: 'a folder', url: '/folder.js', status: 404 },
  { what: 'a file in a sub-folder', url: '/sub/inner.js', status: 404 },
  { what: 'a way out by dots', url: () => `/../${path.basename(dir)}-outside.js`, status: 404 },
  { what: 'a way out by encoded dots', url: () => `/%2e%2e/${path.basename(dir)}-outside.js`, status: 404 },
  { what: 'a way out by an encoded slash', url: '/sub%2finner.js', status: 404 },
  { what: 'a FIFO, which no one writes', url: '/pipe.js', status: 404 },
  { what: 'a type it does not serve', url: '/notes.txt', status: 404 },
  { what: 'a broken escape', url: '/%zz.js', status: 400 },
  { what: 'a write, with what it allows', url: '/index.html', method: 'POST', status: 405, allow: 'GET, HEAD' },
];

// The path goes out as written: no client tidies its dots away first.
function get(rawPath, method = 'GET', headers = {}, to = server) {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port: to.address().port, path: rawPath, method, headers, agent: false }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => {
        const bytes = Buffer.concat(chunks);
        resolve({ status: response.statusCode, type: response.headers['content-type'], headers: response.headers, bytes, body: bytes.toString('utf8') });
      });
    });
    request.on('error', reject);
    request.end();
  });
}

for (const r of requests) {
  test(`the server answers ${r.what}`, async () => {
    const response = await get(typeof r.url === 'function' ? r.url() : r.url, r.method);
    assert.equal(response.status, r.status);
    if (r.type) assert.equal(response.type, r.type);
    if (r.body) assert.equal(response.body, r.body);
    if (r.allow) assert.equal(response.headers.allow, r.allow);
  });
}

test('the server sends brotli, else gzip, to a client that takes it, and the bytes unchanged to one that does not', async () => {
  const wasm = fs.readFileSync(path.join(dir, 'index.wasm'));
  const unpack = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync };
  for (const [asked, coding] of [['br, gzip;q=0.8', 'br'], ['gzip, deflate', 'gzip'], ['br;q=0, *', 'gzip'], ['*', 'br']]) {
    const packed = await get('/index.wasm', 'GET', { 'accept-encoding': asked });
    assert.equal(packed.headers['content-encoding'], coding, asked);
    assert.equal(packed.headers.vary, 'accept-encoding');
    assert.deepEqual(unpack[coding](packed.bytes), wasm, asked);
    assert.equal(Number(packed.headers['content-length']), packed.bytes.length, asked);
    const head = await get('/index.wasm', 'HEAD', { 'accept-encoding': asked });
    assert.equal(head.headers['content-length'], packed.headers['content-length'], `HEAD, ${asked}`);
    assert.equal(head.bytes.length, 0);
  }
  for (const refused of [undefined, 'identity', 'gzip;q=0', 'br;q=0, gzip;q=0']) {
    const plain = await get('/index.wasm', 'GET', refused ? { 'accept-encoding': refused } : {});
    assert.equal(plain.headers['content-encoding'], undefined, String(refused));
    assert.deepEqual(plain.bytes, wasm);
  }
});

const openDescriptors = () => fs.readdirSync('/proc/self/fd').length;

// Starts a download of big.wasm and cuts it after its first bytes; resolves once the server
// has closed the connection and has no file open.
function abortedDownload(to) {
  return new Promise((resolve, reject) => {
    let closed = false;
    const done = () => {
      if (!closed || to.openFiles !== 0) return;
      to.off('released', done);
      resolve();
    };
    to.on('released', done);
    to.once('connection', (socket) => socket.on('close', () => { closed = true; done(); }));
    const request = http.get({ host: '127.0.0.1', port: to.address().port, path: '/big.wasm', agent: false }, (response) => {
      response.on('error', () => {});
      response.once('data', () => request.destroy());
    });
    request.on('error', (e) => { if (e.code !== 'ECONNRESET') reject(e); });
  });
}

test('FIFOs and 200 cut downloads leave the server answering, with no descriptor left open', { timeout: 60000 }, async () => {
  // More FIFO requests at once than the file system's worker threads.
  const fifos = await Promise.all(Array.from({ length: 16 }, () => get('/pipe.js')));
  assert.deepEqual(fifos.map((r) => r.status), Array(16).fill(404));
  await abortedDownload(server);
  const before = openDescriptors();
  for (let i = 0; i < 200; ++i) await abortedDownload(server);
  assert.equal(server.openFiles, 0);
  assert.equal(openDescriptors(), before);
  assert.equal((await get('/')).status, 200);
});

test('streamed downloads beyond the bound are told to come back, and served once one ends; the small files meanwhile', { timeout: 60000 }, async () => {
  const small = await startServer(dir, 0, { maxStreams: 2 });
  try {
    // Two downloads held open: their clients read nothing.
    const held = [];
    for (let i = 0; i < 2; ++i) {
      const opened = new Promise((resolve) => {
        const request = http.get({ host: '127.0.0.1', port: small.address().port, path: '/big.wasm', agent: false }, (response) => {
          response.pause();
          resolve(request);
        });
        request.on('error', () => {});
      });
      held.push(await opened);
    }
    const refused = await get('/big.wasm', 'HEAD', {}, small);
    assert.equal(refused.status, 503);
    assert.equal(refused.headers['retry-after'], '1');
    assert.equal((await get('/index.html', 'GET', {}, small)).status, 200);
    const released = new Promise((resolve) => small.once('released', resolve));
    held[0].destroy();
    await released;
    assert.equal((await get('/big.wasm', 'HEAD', {}, small)).status, 200);
    held[1].destroy();
  } finally {
    await new Promise((resolve) => { small.closeAllConnections(); small.close(resolve); });
  }
});

test('content-named files are kept a year, the page and the worker checked each time, and a copy one has is not sent again', async () => {
  fs.writeFileSync(path.join(dir, 'index.0123456789ab.js'), 'named');
  fs.writeFileSync(path.join(dir, 'sw.js'), 'worker');
  for (const [url, cache] of [['/index.0123456789ab.js', 'public, max-age=31536000, immutable'], ['/', 'no-cache'], ['/sw.js', 'no-cache']]) {
    const first = await get(url);
    assert.equal(first.headers['cache-control'], cache, url);
    assert.ok(first.headers.etag, url);
    assert.ok(first.headers['last-modified'], url);
    for (const asks of [{ 'if-none-match': first.headers.etag }, { 'if-none-match': `"x", W/${first.headers.etag}` },
      { 'if-modified-since': first.headers['last-modified'] }]) {
      const again = await get(url, 'GET', asks);
      assert.equal(again.status, 304, `${url} ${JSON.stringify(asks)}`);
      assert.equal(again.bytes.length, 0);
      assert.equal(again.headers.etag, first.headers.etag);
    }
    const other = await get(url, 'GET', { 'if-none-match': '"another"', 'if-modified-since': first.headers['last-modified'] });
    assert.equal(other.status, 200, `${url}: a tag that does not match wins over the date`);
  }
  // A new version under the same name has a new tag.
  const before = await get('/sw.js');
  fs.writeFileSync(path.join(dir, 'sw.js'), 'worker, version two');
  const after = await get('/sw.js', 'GET', { 'if-none-match': before.headers.etag });
  assert.equal(after.status, 200);
  assert.equal(after.body, 'worker, version two');
  assert.notEqual(after.headers.etag, before.headers.etag);
});

test('a byte range is answered with its bytes, a range past the end refused, others with the whole file', async () => {
  fs.writeFileSync(path.join(dir, 'ten.js'), '0123456789');
  const tag = (await get('/ten.js')).headers.etag;
  const cases = [
    { range: 'bytes=0-1', status: 206, body: '01', contentRange: 'bytes 0-1/10' },
    { range: 'bytes=7-', status: 206, body: '789', contentRange: 'bytes 7-9/10' },
    { range: 'bytes=-3', status: 206, body: '789', contentRange: 'bytes 7-9/10' },
    { range: 'bytes=8-100', status: 206, body: '89', contentRange: 'bytes 8-9/10' },
    { range: 'bytes=10-', status: 416, contentRange: 'bytes */10' },
    { range: 'bytes=0-1,4-5', status: 200, body: '0123456789' },
    { range: 'bytes=5-2', status: 200, body: '0123456789' },
    { range: 'items=0-1', status: 200, body: '0123456789' },
    { range: 'bytes=0-1', ifRange: '"old"', status: 200, body: '0123456789' },
    { range: 'bytes=0-1', ifRange: tag, status: 206, body: '01', contentRange: 'bytes 0-1/10' },
  ];
  for (const c of cases) {
    const headers = { range: c.range, 'accept-encoding': 'gzip', ...(c.ifRange ? { 'if-range': c.ifRange } : {}) };
    const response = await get('/ten.js', 'GET', headers);
    const what = JSON.stringify(headers);
    assert.equal(response.status, c.status, what);
    if (c.contentRange) assert.equal(response.headers['content-range'], c.contentRange, what);
    if (c.status === 206) assert.equal(response.headers['content-encoding'], undefined, what);
    if (c.body && response.headers['content-encoding'] === 'gzip') assert.equal(zlib.gunzipSync(response.bytes).toString(), c.body, what);
    else if (c.body) assert.equal(response.body, c.body, what);
  }
  // A streamed file's range is its bytes too.
  const big = await get('/big.wasm', 'GET', { range: 'bytes=100-103' });
  assert.equal(big.status, 206);
  assert.deepEqual(big.bytes, Buffer.alloc(4, 7));
});

// A client that asks for a file and reads none of it: resolves once the answer has begun.
function stalledClient(to, url) {
  return new Promise((resolve, reject) => {
    const request = http.get({ host: '127.0.0.1', port: to.address().port, path: url, agent: false }, (response) => {
      response.pause();
      resolve(request);
    });
    request.on('error', (e) => { if (e.code !== 'ECONNRESET') reject(e); });
  });
}

test('64 clients that never read lock no one out, and are dropped once idle', { timeout: 60000 }, async () => {
  fs.writeFileSync(path.join(dir, 'large.wasm'), Buffer.alloc(4 << 20, 3));
  const idle = await startServer(dir, 0, { idleMs: 1500 });
  const sockets = [];
  idle.on('connection', (socket) => sockets.push(socket));
  try {
    await Promise.all(Array.from({ length: 64 }, (_, i) => stalledClient(idle, i % 2 ? '/big.wasm' : '/large.wasm')));
    const probe = await get('/index.html', 'GET', {}, idle);
    assert.equal(probe.status, 200);
    assert.equal(sockets.slice(0, 64).filter((s) => s.destroyed).length, 0, 'the probe was answered once stalled clients had gone');
    // The server drops every stalled client (they never end), and its files with them.
    await Promise.all(sockets.map((socket) => (socket.destroyed ? null : new Promise((resolve) => socket.once('close', resolve)))));
    await new Promise((resolve) => { const check = () => (idle.openFiles === 0 ? resolve() : idle.once('released', check)); check(); });
  } finally {
    await new Promise((resolve) => { idle.closeAllConnections(); idle.close(resolve); });
  }
});
