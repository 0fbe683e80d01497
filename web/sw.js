// Keeps the game's files for offline play. The build stamps VERSION (a hash of every file below)
// and FILES (cmake/WebPage.cmake), so a new build is a new worker with its own cache: it
// installs beside the running one, waits until the page asks it to take over (or until no page
// of the old version is open), then drops the old caches.
'use strict';

const VERSION = '@CS_WEB_VERSION@';
const FILES = @CS_WEB_FILES@;
const PREFIX = 'cardsmith-';
const CACHE = PREFIX + VERSION;
const INDEX = new URL('index.html', self.registration.scope).href;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE).then((cache) =>
      // no-cache: revalidate with the server, so an unchanged file is not downloaded twice.
      cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(
        keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data && event.data.type === 'skip-waiting') self.skipWaiting();
});

function isPage(url) {
  const scope = self.registration.scope;
  return url.href.split(/[?#]/)[0] === scope || url.href.split(/[?#]/)[0] === INDEX;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then(async (cache) => {
      // Every file of one version comes from that version's cache, so a page never mixes
      // a script of one build with the wasm of another.
      const key = request.mode === 'navigate' && isPage(url) ? INDEX : request;
      const hit = await cache.match(key, { ignoreSearch: true, ignoreVary: true });
      return hit || fetch(request);
    }));
});
