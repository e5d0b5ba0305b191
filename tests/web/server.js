'use strict';
// A small static server for the web build: loopback only, the folder's own files only.
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
};

// Serves the regular files directly in `folder` (the build has no sub-folders): a name with
// a slash or a leading dot is not found, and a link is never followed.
function handler(folder) {
  return (request, response) => {
    const fail = (status) => {
      response.writeHead(status, { 'content-type': 'text/plain' });
      response.end(`${status}\n`);
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') return fail(405);
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://x').pathname.slice(1)) || 'index.html';
    } catch {
      return fail(400);
    }
    const type = types[path.extname(name)];
    if (!type || !/^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(name)) return fail(404);
    fs.open(path.join(folder, name), fs.constants.O_RDONLY | fs.constants.O_NOFOLLOW, (err, fd) => {
      if (err) return fail(404);
      fs.fstat(fd, (err, stat) => {
        if (err || !stat.isFile()) {
          fs.close(fd, () => {});
          return fail(404);
        }
        response.writeHead(200, { 'content-type': type, 'content-length': stat.size, 'cache-control': 'no-cache' });
        if (request.method === 'HEAD') {
          fs.close(fd, () => {});
          return response.end();
        }
        fs.createReadStream(null, { fd }).pipe(response);
      });
    });
  };
}

// Resolves to the listening server once it is bound to 127.0.0.1:port (0: a free port).
function startServer(folder, port) {
  const server = http.createServer(handler(path.resolve(folder)));
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { startServer };
