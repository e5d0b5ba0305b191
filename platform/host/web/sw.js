// Keeps the page's files for visits without a network. Every file but the page and this
// worker is named by its content, and each build's files go into a cache of that build's
// own: a page is always served whole from one build, and a new build replaces the old cache
// only once its whole set is in the new one. It answers for its own files only: the rest of
// the site is the network's, as if there were no worker.
'use strict';
const version = '@VERSION@';
// The page first, then its script, WebAssembly and the rest.
const files = @FILES@;
const scope = self.registration.scope;
const prefix = `talven ${new URL(scope).pathname} `;
const cacheName = prefix + version;
const published = new Set(files.map((name) => new URL(name, scope).href));
const pageUrls = new Set([scope, new URL('index.html', scope).href]);

// The page from the server, never from the HTTP cache (a static host's cached copy may be
// the last build's); the named files from wherever they are, as their name is their content.
// The set goes in only when it is whole and its page and script name its script and
// WebAssembly; else the install fails and the old build stays.
async function fetchSet() {
  const responses = await Promise.all(files.map(async (name) => {
    const response = await fetch(name, { cache: name === 'index.html' ? 'no-cache' : 'default' });
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    return response;
  }));
  const [page, script] = await Promise.all(responses.slice(0, 2).map((r) => r.clone().text()));
  if (!page.includes(files[1]) || !script.includes(files[2]))
    throw new Error('the server sent another build\'s page or script');
  const cache = await caches.open(cacheName);
  try {
    await Promise.all(files.map((name, i) => cache.put(name, responses[i])));
  } catch (e) {
    await caches.delete(cacheName);
    throw e;
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(fetchSet().then(() => self.skipWaiting()));
});

// This build's cache replaces the older builds' of the same place (and those of the builds
// that named their caches by version alone).
self.addEventListener('activate', (event) => {
  const older = (n) => n !== cacheName && (n.startsWith(prefix) || /^talven-[0-9a-f]{12}$/.test(n));
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter(older).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page itself whatever its query string (the settings), every other published file by
// its name; what the cache does not have comes from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  const page = request.mode === 'navigate' && pageUrls.has(url.href);
  if (!page && !published.has(url.href)) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(page ? 'index.html' : url.href))
    .then((hit) => hit || fetch(request)));
});
