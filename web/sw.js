// The game without a network: the page, the program, its content and icons of one build, kept
// together under the build's key (web/Finish.cmake writes it in here and into the page). A new
// build is kept only once all of its files have come and are all of that build; it then replaces
// the old one whole, so that a page never gets old and new files mixed.
'use strict';
const BUILD = '@TIDY_BUILD@';
const BLANK = '@TIDY_' + 'BUILD@'; // the page's key blanked, as the build digests it
const PREFIX = 'tidyrooms-';
const PAGE = 'tidyrooms.html';
const FILES = [PAGE, 'tidyrooms.js', 'tidyrooms.wasm', 'tidyrooms.data', 'tidyrooms.webmanifest', 'icon-192.png',
  'icon-512.png'];
const TYPES = { html: 'text/html', js: 'text/javascript', wasm: 'application/wasm', data: 'application/octet-stream',
  webmanifest: 'application/manifest+json', png: 'image/png' };

async function hex(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// The files as the server has them now; refused unless they are all of this build (a new build
// may land on the server while they come).
async function fetchBuild() {
  const bodies = await Promise.all(FILES.map(async (file) => {
    const response = await fetch(file, { cache: 'no-cache' });
    if (!response.ok) throw new Error(file + ': ' + response.status);
    return response.arrayBuffer();
  }));
  const page = new TextDecoder().decode(bodies[0]).split(BUILD).join(BLANK);
  let digests = await hex(new TextEncoder().encode(page));
  for (const body of bodies.slice(1)) digests += await hex(body);
  const key = (await hex(new TextEncoder().encode(digests))).slice(0, 16);
  if (key !== BUILD) throw new Error('the files on the server are not all of build ' + BUILD + ' (' + key + ')');
  return bodies;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const bodies = await fetchBuild();
    const cache = await caches.open(PREFIX + BUILD);
    try {
      await Promise.all(FILES.map((file, i) => cache.put(file, new Response(bodies[i], {
        headers: { 'Content-Type': TYPES[file.slice(file.lastIndexOf('.') + 1)] } }))));
    } catch (e) {
      await caches.delete(PREFIX + BUILD); // never half a build
      throw e;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== PREFIX + BUILD) await caches.delete(name);
  })());
});

// The page takes a new build once its own files have all arrived.
self.addEventListener('message', (event) => {
  if (event.data === 'take-new-build') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  const file = FILES.find((f) => new URL(f, self.registration.scope).pathname === url.pathname);
  if (!file) return;
  // The page's other files are asked for with its key: they come from that build's files only.
  const build = file === PAGE ? BUILD : url.searchParams.get('b') || BUILD;
  event.respondWith((async () => {
    const cache = (await caches.has(PREFIX + build)) && (await caches.open(PREFIX + build));
    const kept = cache && (await cache.match(file));
    if (kept) return kept;
    if (build !== BUILD)
      return new Response('', { status: 409, statusText: 'the game was updated: reload the page' });
    return fetch(event.request);
  })());
});
