// Keeps the page's files for visits without a network. Every file but the page and this
// worker is named by its content, and each build's files go into a cache of that build's
// own: a page is always served whole from one build, and a new build replaces the old cache
// once it is installed whole.
'use strict';
const version = '@VERSION@';
const files = @FILES@;
const cacheName = `talven-${version}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('talven-') && n !== cacheName).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page itself whatever its query string (the settings), every other file by its name;
// what this build does not have comes from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  const lookup = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(lookup, { ignoreSearch: request.mode === 'navigate' }))
    .then((hit) => hit || fetch(request)));
});
