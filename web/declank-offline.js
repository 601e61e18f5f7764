// The page's service worker: it keeps the page's files, so that the page opens and converts with the
// server gone. Every request still goes to the server first, so that a new build is seen as soon as it
// is there; the kept copy answers only when the server cannot be reached.
'use strict';

const CACHE = 'declank-page';
const FILES = [
  './', 'index.html', 'declank.js', 'declank.css', 'declank-worker.js', 'declank-engine.js',
  'declank-engine.wasm', 'declank.webmanifest', 'declank-icon.svg',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

async function answer(request) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (error) {
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
