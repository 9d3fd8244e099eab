// The page's service worker: keeps this build's files (their list and version are
// written in by scripts/web-page.py) so a second visit loads from the phone and the
// game plays without a network. Every kept file but the page itself has a name that
// changes with its content, so keeping them can never mix two builds. A new build
// brings a new sw.js; the browser notices it on the next visit, keeps the new files
// and drops the old ones, and the visit after plays the new build.
"use strict";
const VERSION = "{{version}}";
const FILES = {{files}};
const CACHE = "slowfire-" + VERSION;

self.addEventListener("install", (event) => {
  // The files come from the browser's HTTP cache when the visit just loaded them.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("slowfire-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== location.origin) return;
  // The page under any address (?scene=…, ?autoplay=1) is the one kept page.
  const root = new URL(self.registration.scope).pathname;
  const page = request.mode === "navigate" && (url.pathname === root || url.pathname === root + "index.html");
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(page ? "./" : request, { ignoreSearch: page }))
    .then((kept) => kept || fetch(request)));
});
