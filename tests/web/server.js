'use strict';
// A small static server for the web page's folder: loopback only, the folder's own regular
// files only, with validators, ranges and compression, and no client able to hold it.
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { pipeline } = require('node:stream');
const zlib = require('node:zlib');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};
// PNGs are compressed already.
const compressible = new Set(['.html', '.js', '.css', '.wasm', '.webmanifest']);
// A file named by its content (index.1747bf2d8584.wasm) never changes; the page and the
// worker are checked at every load.
const contentNamed = /\.[0-9a-f]{12}\.[a-z]+$/;
// Files up to this size are sent from memory, so that a client that reads slowly holds no
// descriptor; the copies kept (plain and compressed) are bounded as a whole.
const heldFileLimit = 8 << 20;
const heldLimit = 64 << 20;
// A client that has taken nothing for this long (headers or body) is dropped.
const defaultIdleMs = 30000;

// The open never waits (a FIFO with no writer opens at once and is then turned away by its
// type) and never follows a link.
const openFlags = fs.constants.O_RDONLY | fs.constants.O_NOFOLLOW | fs.constants.O_NONBLOCK |
  fs.constants.O_NOCTTY | (fs.constants.O_CLOEXEC || 0);

const codings = {
  br: { compress: zlib.brotliCompress, stream: () => zlib.createBrotliCompress({ params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 5 } }) },
  gzip: { compress: zlib.gzip, stream: () => zlib.createGzip() },
};

// The coding to send: brotli, else gzip, where the client takes it (a q of 0 refuses it).
function chooseCoding(header) {
  const taken = new Map();
  for (const part of String(header || '').split(',')) {
    const [coding, ...params] = part.trim().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    taken.set(coding.trim().toLowerCase(), !q || Number(q.slice(2)) > 0);
  }
  for (const coding of ['br', 'gzip'])
    if (taken.has(coding) ? taken.get(coding) : taken.get('*')) return coding;
  return null;
}

// One byte range of `size` ("bytes=a-b", "a-", "-n"): {start, end}, 'unsatisfiable', or null
// for a header to ignore (none, several ranges, another unit, bad syntax).
function byteRange(header, size) {
  const m = /^bytes=(\d*)-(\d*)$/.exec(String(header || '').trim());
  if (!m || (m[1] === '' && m[2] === '')) return null;
  let start, end;
  if (m[1] === '') {
    const suffix = Number(m[2]);
    if (suffix === 0) return 'unsatisfiable';
    start = Math.max(0, size - suffix);
    end = size - 1;
  } else {
    start = Number(m[1]);
    end = m[2] === '' ? size - 1 : Math.min(Number(m[2]), size - 1);
    if (m[2] !== '' && Number(m[2]) < start) return null;
  }
  return start >= size ? 'unsatisfiable' : { start, end };
}

// Whether the client's copy, named by If-None-Match (else dated by If-Modified-Since), is
// this one.
function notModified(request, etag, mtime) {
  const match = request.headers['if-none-match'];
  if (match !== undefined)
    return match.trim() === '*' || match.split(',').some((t) => t.trim().replace(/^W\//, '') === etag);
  const since = Date.parse(request.headers['if-modified-since'] || '');
  return !Number.isNaN(since) && Math.floor(mtime / 1000) * 1000 <= since;
}

function readAll(fd, size, done) {
  const buffer = Buffer.alloc(size);
  const step = (at) => {
    if (at === size) return done(null, buffer);
    fs.read(fd, buffer, at, size - at, at, (err, n) => {
      if (err) return done(err);
      if (n === 0) return done(null, buffer.subarray(0, at));  // shortened meanwhile
      step(at + n);
    });
  };
  step(0);
}

// Serves the regular files directly in `folder` (the page has no sub-folders): a name with a
// slash or a leading dot is not found, and a link is never followed. A small file is read
// once per version and answered from memory; a larger one is streamed from its descriptor,
// at most `maxStreams` at once (beyond that, 503). Every stream is destroyed, and its
// descriptor closed, when its client goes away. The server emits 'released' each time a
// file's descriptor is closed.
function handler(folder, server, maxStreams) {
  let open = 0;  // descriptors
  let streams = 0;
  const released = () => {
    --open;
    server.emit('released');
  };
  const release = (fd) => fs.close(fd, released);
  Object.defineProperty(server, 'openFiles', { get: () => open });
  // name -> { etag, bytes: { identity, gzip, br } } (the copies made so far)
  const held = new Map();
  let heldBytes = 0;
  const hold = (entry, coding, bytes) => {
    if (heldBytes + bytes.length > heldLimit) {
      held.clear();
      heldBytes = 0;
    }
    entry.bytes[coding] = bytes;
    heldBytes += bytes.length;
  };

  return (request, response) => {
    const fail = (status, headers = {}) => {
      response.writeHead(status, { 'content-type': 'text/plain', ...headers });
      response.end(`${status}\n`);
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') return fail(405, { allow: 'GET, HEAD' });
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://x').pathname.slice(1)) || 'index.html';
    } catch {
      return fail(400);
    }
    const extension = path.extname(name);
    const type = types[extension];
    if (!type || !/^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(name)) return fail(404);
    ++open;
    fs.open(path.join(folder, name), openFlags, (err, fd) => {
      if (err) {
        --open;
        return fail(404);
      }
      fs.fstat(fd, (err, stat) => {
        if (err || !stat.isFile()) {
          release(fd);
          return fail(404);
        }
        if (response.destroyed) return release(fd);
        const etag = `"${stat.size.toString(36)}-${Math.floor(stat.mtimeMs).toString(36)}-${stat.ino.toString(36)}"`;
        const headers = {
          'content-type': type,
          'cache-control': contentNamed.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache',
          etag,
          'last-modified': stat.mtime.toUTCString(),
          'accept-ranges': 'bytes',
        };
        if (compressible.has(extension)) headers.vary = 'accept-encoding';
        if (notModified(request, etag, stat.mtimeMs)) {
          release(fd);
          response.writeHead(304, headers);
          return response.end();
        }
        const ifRange = request.headers['if-range'];
        const range = ifRange === undefined || ifRange.trim() === etag ? byteRange(request.headers.range, stat.size) : null;
        if (range === 'unsatisfiable') {
          release(fd);
          return fail(416, { 'content-range': `bytes */${stat.size}` });
        }
        // A range is of the plain bytes; otherwise the client's coding where it takes one.
        const coding = !range && compressible.has(extension) ? chooseCoding(request.headers['accept-encoding']) : null;
        if (coding) headers['content-encoding'] = coding;
        const send = (status, bytes) => {
          headers['content-length'] = bytes.length;
          response.writeHead(status, headers);
          response.end(request.method === 'HEAD' ? undefined : bytes);
        };
        const sendHeld = (bytes) => {
          if (range) {
            headers['content-range'] = `bytes ${range.start}-${range.end}/${stat.size}`;
            return send(206, bytes.subarray(range.start, range.end + 1));
          }
          send(200, bytes);
        };

        if (stat.size <= heldFileLimit) {
          let entry = held.get(name);
          if (!entry || entry.etag !== etag) {
            entry = { etag, bytes: {} };
            held.set(name, entry);
          }
          const withCoding = (plain) => {
            if (!coding) return sendHeld(plain);
            if (entry.bytes[coding]) return sendHeld(entry.bytes[coding]);
            codings[coding].compress(plain, (err, packed) => {
              if (err) return fail(500);
              hold(entry, coding, packed);
              sendHeld(packed);
            });
          };
          if (entry.bytes.identity) {
            release(fd);
            return withCoding(entry.bytes.identity);
          }
          return readAll(fd, stat.size, (err, plain) => {
            release(fd);
            if (err) return fail(500);
            hold(entry, 'identity', plain);
            if (!response.destroyed) withCoding(plain);
          });
        }

        if (streams >= maxStreams) {
          release(fd);
          return fail(503, { 'retry-after': '1' });
        }
        if (range) {
          headers['content-range'] = `bytes ${range.start}-${range.end}/${stat.size}`;
          headers['content-length'] = range.end - range.start + 1;
        } else if (!coding) {
          headers['content-length'] = stat.size;
        }
        response.writeHead(range ? 206 : 200, headers);
        if (request.method === 'HEAD') {
          release(fd);
          return response.end();
        }
        // The stream owns the descriptor from here: it closes it at the end, and when a client
        // that goes away ends the pipeline with an error, which destroys every stage.
        const file = fs.createReadStream(null, { fd, ...(range || {}) });
        ++streams;
        file.once('close', () => {
          --streams;
          released();
        });
        pipeline(...(coding ? [file, codings[coding].stream(), response] : [file, response]), () => {});
      });
    });
  };
}

// Resolves to the listening server once it is bound to 127.0.0.1:port (0: a free port). A
// connection that takes or sends nothing for `idleMs` is closed.
function startServer(folder, port, { maxStreams = 64, idleMs = defaultIdleMs } = {}) {
  const server = http.createServer({ requestTimeout: idleMs, headersTimeout: idleMs });
  server.setTimeout(idleMs);
  server.on('request', handler(path.resolve(folder), server, maxStreams));
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { startServer, types };
