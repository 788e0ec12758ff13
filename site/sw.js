// The service worker: the whole site is kept in one cache per version, taken
// at the first visit, so every later start works without a network. A new
// version (a new sw.js, checked by the browser at each start) is fetched in
// the background into its own cache and waits; the page lets it take over at
// its next start, before the game runs, never in the middle of a level.
//
// The build writes the two lines below (tools/web_app.py): the version (a
// hash of every file) and the files, relative to this script.
const VERSION = "dev";
const FILES = ["./"];

const CACHE = "fablewick-" + VERSION;
const PREFIX = "fablewick-";

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Fresh from the server, not from the browser's HTTP cache: a stale file
    // kept under a new version would stay until the next one.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" })));
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    // The first visit's page is controlled at once, so it is offline-ready.
    await self.clients.claim();
  })());
});

// The page asks a waiting version to take over at its start.
self.addEventListener("message", (event) => {
  if (event.data === "fablewick-activate") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const req = event.request;
  if (req.method !== "GET") return;
  const url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // A navigation is the page itself, whatever its query (?lang=...).
    const key = req.mode === "navigate" ? new URL("./", self.location).href : url.href.split("#")[0];
    const hit = await cache.match(key, { ignoreSearch: req.mode === "navigate" });
    if (hit) return hit;
    // What the page fetches later (the CJK font) is kept too, once fetched.
    const answer = await fetch(req);
    if (answer.ok && answer.type === "basic") await cache.put(key, answer.clone());
    return answer;
  })());
});
