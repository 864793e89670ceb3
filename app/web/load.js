// How the page's files arrive: under the hashed names the site's build gave them, with the bytes
// counted on the page's status line; the content in two packs, the first (texts, fonts, sounds)
// before the game starts, the second (the pictures, the music) while the boot and loading screens
// run: the scenes that need it wait for it (sip_page_content_arrived). Once everything is here, a
// service worker keeps it for the next start, offline too.
(function () {
  var files = Module.sipFiles;
  if (!files) return;  // the bare link output, not laid out as a site
  var sip = window.sip;
  var names = files.names, sizes = files.sizes;
  Module.locateFile = function (path, prefix) { return names[path] || prefix + path; };

  // A run that enters a mode at once or plays a script has its pictures from the first frame on.
  var args = Module.arguments || [];
  var later = !!names['later.data'];
  var streamed = later && args.indexOf('--script') < 0 && args.indexOf('--start') < 0;
  // Read by the game at its start: the second pack is still on its way.
  Module.sipLaterPending = streamed;

  // When each part was in (page milliseconds), for the page's benchmark.
  sip.loaded = {};
  var got = {}, shown = true;
  var before = ['sipstudio.wasm', 'first.data'].concat(later && !streamed ? ['later.data'] : []);
  var total = before.reduce(function (sum, n) { return sum + (sizes[n] || 0); }, 0);
  var megabytes = function (b) { return (b / 1e6).toFixed(1); };
  var status = function () {
    if (!shown) return;
    var el = document.getElementById('status');
    if (!el) return;
    var sum = before.reduce(function (s, n) { return s + (got[n] || 0); }, 0);
    el.textContent = 'Loading… ' + megabytes(Math.min(sum, total)) + ' of ' + megabytes(total) + ' MB';
  };
  var setStatus = Module.setStatus;
  Module.setStatus = function (text) {
    if (!text) shown = false;
    if (setStatus) setStatus(text);
  };
  status();

  // The response with its body counted as it streams in (the decoded bytes, as `sizes` has them).
  var counted = function (response, name) {
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    if (!response.body || typeof ReadableStream === 'undefined') return response;
    var reader = response.body.getReader();
    got[name] = 0;
    var body = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (part) {
          if (part.done) { sip.loaded[name] = performance.now(); controller.close(); fetched(name); return; }
          got[name] += part.value.byteLength;
          status();
          controller.enqueue(part.value);
        });
      },
    });
    return new Response(body, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
  };

  Module.instantiateWasm = function (imports, receive) {
    var url = names['sipstudio.wasm'];
    var fromBytes = function () {
      return fetch(url).then(function (r) { return counted(r, 'sipstudio.wasm').arrayBuffer(); })
        .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    };
    var started = typeof WebAssembly.instantiateStreaming === 'function'
      ? fetch(url).then(function (r) { return WebAssembly.instantiateStreaming(counted(r, 'sipstudio.wasm'), imports); })
          .catch(fromBytes)
      : fromBytes();
    started.then(function (result) {
      sip.loaded.compiled = performance.now();
      fetched('sipstudio.wasm');
      receive(result.instance, result.module);
    }, function (error) {
      console.error('sipstudio: could not load the game:', error);
      var el = document.getElementById('status');
      if (el) el.textContent = 'The game could not be loaded. Reload the page to try again.';
      shown = false;
    });
    return {};
  };

  // A pack: the little-endian length of a JSON index [[path, size], ...], the index, the files.
  var unpack = function (buffer) {
    var head = new DataView(buffer).getUint32(0, true);
    var index = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, head)));
    var at = 4 + head;
    index.forEach(function (entry) {
      var path = entry[0], size = entry[1];
      var folder = path.substring(0, path.lastIndexOf('/'));
      if (folder) FS.mkdirTree(folder);
      FS.writeFile(path, new Uint8Array(buffer, at, size), { canOwn: true });
      at += size;
    });
  };
  var fetchPack = function (name) {
    return fetch(names[name]).then(function (r) { return counted(r, name).arrayBuffer(); });
  };

  var offline = function () {
    if (!('serviceWorker' in navigator)) return;
    sip.offlineReady = false;
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      var worker = registration.installing || registration.waiting || registration.active;
      var check = function () { if (worker.state === 'activated') sip.offlineReady = true; };
      worker.addEventListener('statechange', check);
      check();
    }).catch(function (e) { console.warn('sipstudio: no offline copy:', e); });
  };

  var arrived = function () {
    sip.loaded.unpacked = performance.now();
    Module.sipLaterPending = false;
    if (Module.calledRun) Module.ccall('sip_page_content_arrived', null, [], []);
    offline();
  };
  var failed = function (name) {
    return function (error) {
      console.error('sipstudio: could not load ' + name + ':', error);
      var el = document.getElementById('status');
      shown = false;
      if (el) el.textContent = 'The game could not be loaded. Reload the page to try again.';
    };
  };

  // The second pack starts once the first and the game's code are in, so it takes no bandwidth
  // from what the first frame waits for.
  var waiting = { 'sipstudio.wasm': true, 'first.data': true };
  var fetched = function (name) {
    if (!waiting[name]) return;
    delete waiting[name];
    if (streamed && Object.keys(waiting).length === 0)
      fetchPack('later.data').then(function (rest) { unpack(rest); arrived(); }, failed('later.data'));
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    var wanted = ['first.data'].concat(later && !streamed ? ['later.data'] : []);
    wanted.forEach(function (name) {
      addRunDependency('sip-' + name);
      fetchPack(name).then(function (buffer) {
        unpack(buffer);
        removeRunDependency('sip-' + name);
        if (name === 'first.data') fetched(name);
        if (!streamed && name === wanted[wanted.length - 1]) offline();
      }, failed(name));
    });
  });
})();
