'use strict';
// The local server of `make serve-web` and the tests: the folder's own regular files only.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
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
  { what: 'a type it does not serve', url: '/notes.txt', status: 404 },
  { what: 'a broken escape', url: '/%zz.js', status: 400 },
  { what: 'a write', url: '/index.html', method: 'POST', status: 405 },
];

// The path goes out as written: no client tidies its dots away first.
function get(rawPath, method = 'GET') {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port: server.address().port, path: rawPath, method }, (response) => {
      let body = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => { body += chunk; });
      response.on('end', () => resolve({ status: response.statusCode, type: response.headers['content-type'], body }));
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
  });
}
