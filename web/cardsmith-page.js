// The page around the game: checks what the browser offers, makes sure one tab plays the save,
// mounts the save folder on IndexedDB and writes it back after each save, starts cardsmith.js,
// and reports frames and scenes for the smoke test (tests/web/smoke.mjs).
'use strict';

(function () {
  const LOG_LINES = 500;
  const SAVE_DIR = '/save';
  const LOCK_NAME = 'cardsmith-save';
  // A reload takes the lock again while the browser may not yet have released the old page's.
  const LOCK_TRIES = 12;
  const LOCK_RETRY_MS = 250;

  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');

  const csLog = (window.csLog = []);
  // frameAt and frameMs: when each of the last frames ran (performance.now()) and the game's own
  // work in it, for the frame-pacing figures; contextMs: how long the game's WebGL context took.
  const csStats = (window.csStats =
    { firstFrameMs: null, frames: 0, gameMs: 0, frameAt: [], frameMs: [], scene: '', sceneTimes: {}, contextMs: null });

  function keep(line) {
    csLog.push(String(line));
    if (csLog.length > LOG_LINES) csLog.splice(0, csLog.length - LOG_LINES);
  }
  function print(line) {
    console.log(line);
    keep(line);
  }
  function printErr(line) {
    console.warn(line);
    keep(line);
  }

  // ---- screens ------------------------------------------------------------------------------

  let started = false; // cardsmith.js was asked for
  let firstFrame = false;

  function showMessage(text, button, detail) {
    $('loading').hidden = true;
    $('message-text').textContent = text;
    $('message-detail').textContent = detail || '';
    $('message-detail').hidden = !detail;
    const b = $('message-button');
    b.hidden = !button;
    if (button) {
      b.textContent = button.label;
      b.onclick = button.action;
    }
    $('message').hidden = false;
  }
  function hideMessage() {
    $('message').hidden = true;
  }
  // A note at the bottom that leaves the game playing.
  function showNotice(text) {
    $('notice-text').textContent = text;
    $('notice-button').onclick = () => ($('notice').hidden = true);
    $('notice').hidden = false;
  }
  const NOT_SAVED = 'This browser keeps no saved game here (its storage is unavailable): ' +
                    'progress is lost when the page closes.';
  const reload = { label: 'Reload', action: () => location.reload() };

  function showProgress(text) {
    // emscripten's file packager reports "Downloading data... (loaded/total)".
    const m = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (!m || Number(m[2]) <= 0) return;
    const part = Math.min(1, Number(m[1]) / Number(m[2]));
    $('loading').classList.remove('waiting');
    $('loading-fill').style.width = (part * 100).toFixed(1) + '%';
    $('loading-text').textContent = 'Loading… ' + Math.floor(part * 100) + '%';
  }

  function loadFailed(what) {
    printErr('cardsmith: ' + what);
    if (firstFrame) {
      flushSave();
      showMessage('Cardsmith stopped because of an error. Your progress up to the last action is saved.',
                  reload, what);
    } else if (/fetch|network|load/i.test(what)) {
      showMessage('Cardsmith could not start: its files did not load completely. ' +
                  'Check the connection and reload.', reload, what);
    } else {
      showMessage('Cardsmith could not start because of an error.', reload, what);
    }
  }

  window.addEventListener('error', (e) => {
    // Before the first frame an uncaught error means the game could not start (the data
    // package, for one, throws from its request handler when it does not arrive).
    if (started && !firstFrame) loadFailed(e.message || 'a script error');
  });
  window.addEventListener('unhandledrejection', (e) => {
    if (started && !firstFrame) loadFailed(String(e.reason));
  });

  // ---- the game's files, fetched early ------------------------------------------------------

  // The downloads and the WebAssembly compile start at once and go on beside the checks below
  // (the one-tab lock among them).
  const early = { wasm: null, data: null, dataFetched: Promise.resolve() };
  function fetchEarly() {
    if (early.wasm) return;
    const get = (file) => fetch(new URL(file, location.href).href, { credentials: 'same-origin' });
    early.wasm = typeof WebAssembly === 'object' && WebAssembly.compileStreaming
      ? WebAssembly.compileStreaming(get('cardsmith.wasm')).catch(() => null)
      : Promise.resolve(null);
    early.dataFetched = get('cardsmith.data')
      .then((r) => (r.ok ? r.arrayBuffer() : null))
      .then((b) => { early.data = b; }, () => {});
  }

  // emscripten's hook for making the instance: from the early compile, or (when that failed)
  // from a fetch of its own, whose failure is reported as a file that did not load.
  function instantiateWasm(imports, receive) {
    const wasmUrl = new URL('cardsmith.wasm', location.href).href;
    (early.wasm || Promise.resolve(null))
      .then((module) => module
        ? WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module))
        : fetch(wasmUrl, { credentials: 'same-origin' })
            .then((r) => {
              if (!r.ok) throw new Error('cardsmith.wasm did not load (HTTP ' + r.status + ')');
              return WebAssembly.instantiateStreaming(r, imports);
            })
            .then((r) => receive(r.instance, r.module)))
      .catch((e) => loadFailed(String(e.message || e)));
    return {};
  }

  // ---- what the browser offers --------------------------------------------------------------

  // WebGL 2 is asked for by the game itself, when its window opens after its save and content
  // are read. In a browser that has just started, the first context waits for the browser's GPU
  // process (half a second in headless Chromium, measured); the page must not wait for it
  // beforehand, as the wasm download and compile and the game's start go on meanwhile.
  // A context the browser refuses is told as a missing WebGL 2.
  const NEEDS_WEBGL2 = 'Cardsmith needs WebGL 2, which this browser does not offer (or it is turned off). ' +
                       'Try a current Chrome, Firefox or Safari, or turn on hardware acceleration.';
  function watchWebGL2() {
    const get = canvas.getContext;
    canvas.getContext = function (kind, ...rest) {
      let context = null;
      const asked = performance.now();
      try {
        context = get.call(this, kind, ...rest);
      } finally {
        if (kind === 'webgl2' && csStats.contextMs === null) csStats.contextMs = performance.now() - asked;
        if (kind === 'webgl2' && !context) showMessage(NEEDS_WEBGL2);
      }
      return context;
    };
  }
  watchWebGL2();

  function seedArguments() {
    const seed = new URLSearchParams(location.search).get('seed');
    if (seed === null) return [];
    if (!/^\d{1,19}$/.test(seed)) {
      printErr('cardsmith: ignoring ?seed=' + seed + ' (not a whole number)');
      return [];
    }
    return ['--seed', seed];
  }

  // ---- the save folder on IndexedDB ---------------------------------------------------------

  let saveMounted = false; // synced in: only then may the folder be written back
  let syncing = false;
  let syncAgain = false;
  const whenSynced = [];

  function fs() {
    return Module.FS || window.FS;
  }

  function mountSave() {
    const FS = fs();
    const IDBFS = (FS.filesystems && FS.filesystems.IDBFS) || window.IDBFS;
    try {
      FS.mkdir(SAVE_DIR);
      FS.mount(IDBFS, {}, SAVE_DIR);
    } catch (e) {
      printErr('cardsmith: cannot mount the save folder: ' + e);
      showNotice(NOT_SAVED);
      return;
    }
    const addDependency = Module.addRunDependency || window.addRunDependency;
    const removeDependency = Module.removeRunDependency || window.removeRunDependency;
    addDependency('csSave');
    FS.syncfs(true, (err) => {
      if (err) {
        // Never write an empty folder over a save that could not be read.
        printErr('cardsmith: the saved game could not be read from browser storage (' + err +
                 '); this session will not be saved');
        showNotice(NOT_SAVED);
      } else {
        saveMounted = true;
      }
      removeDependency('csSave');
    });
  }

  // Writes the save folder back; a call during a write runs one more write after it.
  function flushSave() {
    if (!saveMounted) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    fs().syncfs(false, (err) => {
      syncing = false;
      if (err) printErr('cardsmith: saving to browser storage failed: ' + err);
      if (syncAgain) {
        syncAgain = false;
        flushSave();
        return;
      }
      while (whenSynced.length) whenSynced.shift()();
    });
  }
  window.csSavePending = () => syncing || syncAgain;
  function afterSave() {
    return new Promise((resolve) => (window.csSavePending() ? whenSynced.push(resolve) : resolve()));
  }

  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') flushSave();
  });
  window.addEventListener('pagehide', flushSave);

  // ---- the game -----------------------------------------------------------------------------

  const Module = (window.Module = {
    canvas,
    arguments: ['--save', SAVE_DIR + '/save.db', ...seedArguments()],
    noInitialRun: false,
    print,
    printErr,
    locateFile: (path) => new URL(path, location.href).href,
    preRun: [mountSave],
    setStatus: showProgress,
    onAbort: (what) => loadFailed(String(what)),
    instantiateWasm,
    // The data package, when the early fetch has it already (null: the package fetches it).
    getPreloadedPackage: () => {
      const data = early.data;
      early.data = null; // handed over once
      return data;
    },
    csFlushSave: flushSave,
    csOnFrame(n, ms) {
      csStats.frames = n;
      csStats.frameAt.push(performance.now());
      csStats.frameMs.push(ms);
      if (csStats.frameAt.length > 4096) {
        csStats.frameAt.splice(0, 2048);
        csStats.frameMs.splice(0, 2048);
      }
      csStats.gameMs += ms; // the game's own work per frame, summed (see the smoke test's figures)
      if (firstFrame) return;
      firstFrame = true;
      csStats.firstFrameMs = performance.now();
      // The game draws its own loading overlay from here on.
      $('loading').hidden = true;
      canvas.classList.remove('starting');
      // The worker's install downloads every file again: not while the game starts.
      registerWorker();
    },
    csOnExit(code) {
      flushSave();
      showMessage(code === 0 ? 'Cardsmith has closed.' : 'Cardsmith stopped (exit code ' + code + ').',
                  { label: 'Play again', action: () => location.reload() });
    },
    csOnScene(name) {
      csStats.scene = name;
      if (!(name in csStats.sceneTimes)) csStats.sceneTimes[name] = performance.now();
    },
  });

  function startGame() {
    if (started) return;
    started = true;
    hideMessage();
    $('loading').hidden = false;
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(
        (granted) => print('cardsmith: persistent storage ' + (granted ? 'granted' : 'not granted')),
        () => {});
    }
    // The data package asks for its file at once: before the early download is in, it would
    // download it a second time. (A failed early download leaves the package to fetch and report.)
    early.dataFetched.then(() => {
      const script = document.createElement('script');
      script.src = 'cardsmith.js';
      script.async = true;
      script.onerror = () => loadFailed('cardsmith.js did not load');
      document.body.appendChild(script);
    });
  }

  // ---- one tab at a time --------------------------------------------------------------------

  const alreadyOpen = {
    text: 'Cardsmith is already open in another tab or window.',
    retry: { label: 'Try again', action: () => start() },
  };

  function takeLock(triesLeft) {
    navigator.locks
      .request(LOCK_NAME, { ifAvailable: true }, (lock) => {
        if (!lock) {
          if (triesLeft > 1) {
            setTimeout(() => takeLock(triesLeft - 1), LOCK_RETRY_MS);
          } else {
            showMessage(alreadyOpen.text, alreadyOpen.retry);
          }
          return undefined;
        }
        startGame();
        return new Promise(() => {}); // held for the page's life
      })
      .catch((err) => {
        printErr('cardsmith: Web Locks failed (' + err + '); starting without the one-tab guard');
        startGame();
      });
  }

  // Without Web Locks (an insecure origin): ask the other pages on a broadcast channel.
  let channel = null;
  function askOtherPages() {
    if (!('BroadcastChannel' in window)) {
      printErr('cardsmith: no Web Locks nor BroadcastChannel; a second tab is not detected');
      startGame();
      return;
    }
    if (!channel) {
      channel = new BroadcastChannel(LOCK_NAME);
      channel.onmessage = (e) => {
        if (e.data === 'open?' && started) channel.postMessage('open');
        if (e.data === 'open') channel.answered = true;
      };
    }
    channel.answered = false;
    channel.postMessage('open?');
    setTimeout(() => {
      if (channel.answered) showMessage(alreadyOpen.text, alreadyOpen.retry);
      else startGame();
    }, 300);
  }

  function start() {
    hideMessage();
    fetchEarly();
    if (typeof WebGL2RenderingContext === 'undefined') {
      showMessage(NEEDS_WEBGL2);
      return;
    }
    if (typeof WebAssembly !== 'object') {
      showMessage('Cardsmith needs WebAssembly, which this browser does not offer.');
      return;
    }
    $('loading').hidden = false;
    if (navigator.locks && navigator.locks.request) takeLock(LOCK_TRIES);
    else askOtherPages();
  }

  // ---- offline copy and new versions --------------------------------------------------------

  let updateAsked = false;
  function offerUpdate(worker) {
    // A first install takes control quietly; only a worker waiting behind a running one is news.
    if (!worker || !navigator.serviceWorker.controller) return;
    $('update').hidden = false;
    $('update-button').onclick = () => {
      updateAsked = true;
      $('update-button').disabled = true;
      flushSave();
      afterSave().then(() => {
        worker.postMessage({ type: 'skip-waiting' });
        // The controller change reloads; this covers a worker that never takes over.
        setTimeout(() => location.reload(), 4000);
      });
    };
  }

  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) {
      print('cardsmith: no service worker here (needs https or localhost): no offline play');
      return;
    }
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (updateAsked) location.reload();
    });
    navigator.serviceWorker.register('sw.js').then(
      (reg) => {
        if (reg.waiting) offerUpdate(reg.waiting);
        reg.addEventListener('updatefound', () => {
          const worker = reg.installing;
          if (!worker) return;
          worker.addEventListener('statechange', () => {
            if (worker.state === 'installed') offerUpdate(worker);
          });
        });
        document.addEventListener('visibilitychange', () => {
          if (document.visibilityState === 'visible') reg.update().catch(() => {});
        });
      },
      (err) => printErr('cardsmith: service worker registration failed: ' + err));
  }

  // ---- touch --------------------------------------------------------------------------------

  // A long press must not open the callout menu, nor a pinch zoom the page (iOS ignores
  // user-scalable=no).
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('gesturestart', (e) => e.preventDefault());

  start();
})();
