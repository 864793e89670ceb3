// The page's service worker: keeps every file of this version of the game so the next start needs
// no network. Files named by their content never change: served from the copy. The page and its
// manifest are asked for anew (a revalidation, a few hundred bytes) and the copy serves only when
// the network does not answer.
var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'sipstudio-' + VERSION;
var HASHED = /\.[0-9a-f]{16}\./;
var NETWORK_WAIT_MS = 4000;

self.addEventListener('install', function (event) {
  // The page registers the worker once it has every file, so these come from the browser's cache.
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('sipstudio-') === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  var name = url.pathname.split('/').pop() || 'sipstudio.html';
  if (HASHED.test(name)) {
    event.respondWith(caches.match(name, { cacheName: CACHE }).then(function (hit) {
      return hit || fetch(request);
    }));
    return;
  }
  if (request.mode === 'navigate' || FILES.indexOf(name) >= 0) {
    var key = request.mode === 'navigate' ? 'sipstudio.html' : name;
    var kept = function () { return caches.match(key, { cacheName: CACHE }); };
    var asked = fetch(request);
    // A network that does not answer within a few seconds is as good as none, when there is a copy.
    var slow = new Promise(function (resolve) { setTimeout(resolve, NETWORK_WAIT_MS); }).then(kept);
    event.respondWith(Promise.race([asked.catch(kept), slow.then(function (hit) { return hit || asked; })])
      .then(function (response) { return response || asked; })
      .catch(function () { return kept().then(function (hit) { return hit || Response.error(); }); }));
  }
});
