// The page's side of the browser build, run before the game starts: the launch flags from the
// page's address, the data folder in the browser's persistent storage, a page that neither zooms nor
// scrolls, the first tap (motion access, sound), and window.sip for the page's own checks.
(function () {
  var params = new URLSearchParams(location.search);
  // ?args=--start%20boba%20--recipe%201 : the desktop's flags; ?script=TEXT : a script to run. Both
  // are for trying things and for tests: taken only from a page served by this machine (loopback)
  // or from a test build, never from a link to the published page.
  var linksAllowed = servedFromLoopback() || (typeof sipTestBuild !== 'undefined' && sipTestBuild === true);
  if (!linksAllowed && (params.has('args') || params.has('script')))
    console.warn('sipstudio: this page takes no args or script from its address (only from loopback or a test build)');
  var args = linksAllowed ? (params.get('args') || '').split(/\s+/).filter(function (a) { return a.length > 0; }) : [];
  var script = linksAllowed ? params.get('script') : null;
  // The player's saves live in the browser's storage; a scripted page plays on a data folder of its
  // own in memory, which nothing copies there.
  var DATA = '/data';
  var persistent = script === null;

  // The game's screen: the page's size in device pixels, upright, at most the desktop's width
  // (more pixels would cost fill without showing more).
  if (args.indexOf('--screen') < 0) {
    var ratio = window.devicePixelRatio || 1;
    var w = Math.round(window.innerWidth * ratio), h = Math.round(window.innerHeight * ratio);
    if (w > h) { var t = w; w = h; h = t; }
    if (w > 1080) { h = Math.round(h * 1080 / w); w = 1080; }
    if (w >= 64 && h >= 64) args.push('--screen', w + 'x' + h);
    capCanvas(w);
    // A phone's notch and home bar, in the same pixels.
    if (args.indexOf('--insets') < 0 && document.body) {
      var probe = document.createElement('div');
      probe.style.cssText = 'position:fixed;visibility:hidden;padding:env(safe-area-inset-top) ' +
          'env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
      document.body.appendChild(probe);
      var style = getComputedStyle(probe), scale = w / Math.max(1, Math.min(window.innerWidth, window.innerHeight));
      var inset = function (side) { return Math.round((parseFloat(style['padding' + side]) || 0) * scale); };
      var insets = [inset('Left'), inset('Top'), inset('Right'), inset('Bottom')];
      document.body.removeChild(probe);
      if (insets.some(function (v) { return v > 0; })) args.push('--insets', insets.join(','));
    }
  }
  if (script !== null) args.push('--script', '/page/script.txt');

  // The canvas holds no more pixels than the game's screen: SDL sizes it by the device pixel ratio,
  // so the page tells it the game's pixels per page pixel where that is less than the phone's own
  // (the browser scales the canvas the rest of the way).
  function capCanvas(gameWidth) {
    var own = window.devicePixelRatio || 1;
    var capped = gameWidth / Math.max(1, Math.min(window.innerWidth, window.innerHeight));
    if (!(capped > 0) || capped >= own) return;
    Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: function () { return capped; } });
  }
  Module.arguments = args;

  var sip = window.sip = {
    ended: null,       // the exit status once the game has ended
    firstFrameMs: null,  // milliseconds from the page's start to the first frame
    saves: 0,          // copies into persistent storage completed
    saving: false,
    photosOffered: 0,  // photos handed to the share sheet or downloaded
    input: function () { return JSON.parse(Module.ccall('sip_page_input', 'string', [], [])); },
    dump: function () { return JSON.parse(Module.ccall('sip_page_dump', 'string', [], [])); },
    locate: function (name) { return JSON.parse(Module.ccall('sip_page_locate', 'string', ['string'], [name])); },
    frameTimes: function () { return JSON.parse(Module.ccall('sip_page_frame_times', 'string', [], [])); },
  };

  // The data folder lives in IndexedDB: read back before the game starts, written after every
  // flush of the preference store (one copy at a time; a flush during a copy asks for another).
  // IndexedDB writes each copy in one transaction: a page left during a copy keeps the one before.
  var again = false;
  Module.sipPersist = function () {
    if (!persistent) return;
    if (sip.saving) { again = true; return; }
    sip.saving = true;
    FS.syncfs(false, function (error) {
      sip.saving = false;
      if (error) console.warn('sipstudio: could not save to the browser storage:', error);
      else sip.saves++;
      if (again) { again = false; Module.sipPersist(); }
    });
  };
  Module.sipSaveAtOnce = saveFileAtOnce;
  Module.sipOfferPhoto = offerPhoto;
  Module.print = function (text) { toConsole(text); };
  Module.printErr = function (text) { toConsole(text); };
  window.addEventListener('pagehide', function () {
    if (sip.firstFrameMs !== null && sip.ended === null) Module.ccall('sip_page_leave', null, [], []);
  });
  Module.sipFirstFrame = function () { sip.firstFrameMs = performance.now(); };
  Module.sipEnded = function (status) { sip.ended = status; };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA);
    if (persistent) {
      FS.mount(IDBFS, {}, DATA);
      addRunDependency('sip-data');
      FS.syncfs(true, function (error) {
        if (error) console.warn('sipstudio: could not read the browser storage:', error);
        removeRunDependency('sip-data');
      });
    }
    if (script !== null) {
      FS.mkdir('/page');
      FS.writeFile('/page/script.txt', script);
    }
  });

  // No zooming, scrolling, pull-to-refresh or long-press menus: every touch is the game's.
  var stop = function (e) { e.preventDefault(); };
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });

  // The first tap: some browsers give motion events only after the player allows them from a tap;
  // the sound starts then too (SDL resumes the page's audio on the same tap).
  var firstTap = function () {
    document.removeEventListener('touchend', firstTap, true);
    document.removeEventListener('click', firstTap, true);
    if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function')
      DeviceMotionEvent.requestPermission().catch(function (e) { console.warn('sipstudio: no motion access:', e); });
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock('portrait').catch(function () {});
  };
  document.addEventListener('touchend', firstTap, true);
  document.addEventListener('click', firstTap, true);

  function servedFromLoopback() {
    var host = location.hostname;
    return host === 'localhost' || /\.localhost$/.test(host) || /^127(\.\d{1,3}){3}$/.test(host) ||
        host === '[::1]' || host === '::1';
  }

  // One file of the data folder into IndexedDB in a single request, made now: the page is being
  // hidden or left and may get no more callbacks, so the copy of the whole folder may never come.
  // The request replaces the stored file whole or not at all. Nothing is made of a file outside
  // the stored folder.
  function saveFileAtOnce(path) {
    if (!persistent || path.indexOf(DATA + '/') !== 0) return;
    var db = IDBFS.dbs[DATA];
    if (!db) return;
    IDBFS.loadLocalEntry(path, function (error, entry) {
      if (error) return;
      try {
        var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        transaction.objectStore(IDBFS.DB_STORE_NAME).put(entry, path);
        if (transaction.commit) transaction.commit();
      } catch (e) {
        console.warn('sipstudio: could not save to the browser storage:', e);
      }
    });
  }

  // A new photo, besides staying in the data folder: the share sheet where the browser has one,
  // else a download of the PNG.
  function offerPhoto(path) {
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) { return; }
    var name = path.split('/').pop();
    var blob = new Blob([bytes], { type: 'image/png' });
    var download = function () {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      document.body.appendChild(link);
      link.click();
      document.body.removeChild(link);
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    };
    sip.photosOffered++;
    var file = typeof File === 'function' ? new File([blob], name, { type: 'image/png' }) : null;
    if (file && navigator.share && navigator.canShare && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: 'Sip Studio' }).catch(function (e) {
        // The player closing the sheet is an answer; a sheet the browser would not open is not.
        if (!e || e.name !== 'AbortError') download();
      });
    } else {
      download();
    }
  }

  // The game's log lines, by level, without the colour markup some messages carry for a viewer
  // that draws it (the console shows it raw). game.log keeps them as written.
  function toConsole(text) {
    var line = String(text).replace(/<\/?(color|b|i|size)(=[^<>]*)?>/g, '');
    if (line.indexOf('[error] ') === 0) console.error(line);
    else if (line.indexOf('[warning] ') === 0) console.warn(line);
    else console.log(line);
  }
})();
