// The offline copy of the game: every file of one build, kept in a cache of its own and served
// from it, so the game opens and plays without a network after the first visit.
//
// tools/web-site.py writes the build's id, the time it was made and every file with its SHA-256
// into this file, so each build has a service worker of its own. A new one fetches all its
// files and checks them against those sums before it counts as installed (a server caught
// half-way through a copy never gets cached), then takes over at once. That is safe because
// the game's files carry the build's id in their names: a page of the old build still asks for
// the old names, which the previous build's cache still holds, and a page of the new build asks
// for the new ones. So no page ever mixes two builds, and the next start is wholly the new one.
// Builds older than the previous one are deleted.
'use strict';

const BUILD = '@BUILD@';
const MADE = @MADE@;
const FILES = @FILES@;
const PREFIX = 'tumblebrook-';
// Cache names sort by the time the build was made.
const CACHE = PREFIX + String(MADE).padStart(12, '0') + '-' + BUILD;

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
  event.waitUntil(
    keepBuild().then(
      () => self.skipWaiting(),
      async (error) => {
        await caches.delete(CACHE);
        throw error;
      },
    ),
  );
});

const builds = async () => (await caches.keys()).filter((n) => n.startsWith(PREFIX)).sort();

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      const older = (await builds()).filter((n) => n < CACHE);
      for (const name of older.slice(0, -1)) await caches.delete(name);
      for (const name of await builds()) if (name > CACHE) await caches.delete(name);
      await self.clients.claim();
    })(),
  );
});

async function answer(request) {
  const own = await caches.open(CACHE);
  // The page itself, however it was asked for (with a query, as "./" or "index.html").
  if (request.mode === 'navigate') return (await own.match('index.html')) || fetch(request);
  const kept = await own.match(request, { ignoreSearch: true });
  if (kept) return kept;
  // A page of the previous build that was still loading when this one took over.
  for (const name of (await builds()).reverse()) {
    if (name === CACHE) continue;
    const old = await (await caches.open(name)).match(request, { ignoreSearch: true });
    if (old) return old;
  }
  return fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
