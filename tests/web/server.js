'use strict';
// A small static server for the web page's folder: loopback only, the folder's own regular
// files only, compressed where the client asks.
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { pipeline } = require('node:stream');
const zlib = require('node:zlib');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};
// PNGs are compressed already.
const compressible = new Set(['.html', '.js', '.wasm', '.webmanifest']);

// The open never waits (a FIFO with no writer opens at once and is then turned away by its
// type) and never follows a link.
const openFlags = fs.constants.O_RDONLY | fs.constants.O_NOFOLLOW | fs.constants.O_NONBLOCK |
  fs.constants.O_NOCTTY | (fs.constants.O_CLOEXEC || 0);

// Whether the client takes gzip (a q of 0 refuses it).
function takesGzip(header) {
  return String(header || '').split(',').some((part) => {
    const [coding, ...params] = part.trim().split(';');
    if (coding.trim().toLowerCase() !== 'gzip' && coding.trim() !== '*') return false;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    return !q || Number(q.slice(2)) > 0;
  });
}

// Serves the regular files directly in `folder` (the page has no sub-folders): a name with a
// slash or a leading dot is not found, and a link is never followed. At most `maxStreams`
// files are sent at once; a request beyond that is told to come back (503). Every stream is
// destroyed, and its descriptor closed, when its client goes away. The server emits
// 'released' each time a file's descriptor is closed.
function handler(folder, server, maxStreams) {
  let open = 0;
  const released = () => {
    --open;
    server.emit('released');
  };
  const release = (fd) => fs.close(fd, released);
  Object.defineProperty(server, 'openFiles', { get: () => open });

  return (request, response) => {
    const fail = (status, headers = {}) => {
      response.writeHead(status, { 'content-type': 'text/plain', ...headers });
      response.end(`${status}\n`);
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') return fail(405);
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://x').pathname.slice(1)) || 'index.html';
    } catch {
      return fail(400);
    }
    const extension = path.extname(name);
    const type = types[extension];
    if (!type || !/^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(name)) return fail(404);
    if (open >= maxStreams) return fail(503, { 'retry-after': '1' });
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
        const gzip = compressible.has(extension) && takesGzip(request.headers['accept-encoding']);
        const headers = { 'content-type': type, 'cache-control': 'no-cache', vary: 'accept-encoding' };
        if (gzip) headers['content-encoding'] = 'gzip';
        else headers['content-length'] = stat.size;
        response.writeHead(200, headers);
        if (request.method === 'HEAD') {
          release(fd);
          return response.end();
        }
        // The stream owns the descriptor from here: it closes it at the end, and when a client
        // that goes away ends the pipeline with an error, which destroys every stage.
        const file = fs.createReadStream(null, { fd });
        file.once('close', released);
        pipeline(...(gzip ? [file, zlib.createGzip(), response] : [file, response]), () => {});
      });
    });
  };
}

// Resolves to the listening server once it is bound to 127.0.0.1:port (0: a free port).
function startServer(folder, port, { maxStreams = 64 } = {}) {
  const server = http.createServer();
  server.on('request', handler(path.resolve(folder), server, maxStreams));
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { startServer };
