// The offline copy of the game: every file of one build, kept in a cache of its own and served
// from it, so the game opens and plays without a network after the first visit.
//
// tools/web.sh writes the build's id and every file with its SHA-256 into this file, so each build
// has a service worker of its own. A new one fetches all its files and checks them against
// those sums before it counts as installed (a half-copied server never gets cached); it takes
// over when the page says it has loaded everything it needs, or when no page of the old build is
// open any more; then it deletes the old build's cache. No page ever mixes two builds.
'use strict';

const BUILD = '@BUILD@';
const FILES = @FILES@;
const PREFIX = 'tumblebrook-';
const CACHE = PREFIX + BUILD;

const hex = (buffer) =>
  Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

async function keepBuild() {
  const cache = await caches.open(CACHE);
  await Promise.all(
    FILES.map(async ([path, sum]) => {
      // Asked of the server, never of the browser's own cache, which may hold an older file.
      const response = await fetch(new Request(path, { cache: 'no-cache' }));
      if (!response.ok) throw new Error(path + ': ' + response.status);
      const got = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
      if (got !== sum) throw new Error(path + ' is not the file of build ' + BUILD);
      await cache.put(path, response);
    }),
  );
}

self.addEventListener('install', (event) => {
  event.waitUntil(keepBuild().catch(async (error) => {
    await caches.delete(CACHE);
    throw error;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys())
        if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
      await self.clients.claim();
    })(),
  );
});

// A page of the old build has everything it needs loaded: the new build may take over. With
// other pages open (one may still be loading the old build's files) it waits for them to close.
self.addEventListener('message', (event) => {
  if (event.data !== 'take-over') return;
  event.waitUntil(
    self.clients.matchAll({ type: 'window' }).then((pages) => {
      if (pages.length <= 1) return self.skipWaiting();
    }),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      // The page itself, however it was asked for (with a query, as "./" or "index.html").
      const asked = request.mode === 'navigate' ? new Request('index.html') : request;
      const kept = await cache.match(asked, { ignoreSearch: true });
      return kept || fetch(request);
    })(),
  );
});
