// The served folder's service worker: the program's own files, kept for working offline, and
// nothing else (no other origin, no other file of this one).
'use strict';
const CACHE = '@CACHE@';
const FILES = @FILES@;
const OWN = new Set(FILES.map((file) => new URL(file, self.registration.scope).href));

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  // Earlier versions' caches go.
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('korvella-') && name !== CACHE)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  if (request.method !== 'GET' || !OWN.has(url.href)) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(url.href).then((kept) => kept ||
    fetch(request).then((response) => {
      if (response.ok && response.type === 'basic') cache.put(url.href, response.clone());
      return response;
    }))));
});
