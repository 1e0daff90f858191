// The page around the game: what a tablet's browser needs so the game plays as it does on its own
// screen. The game itself (tumblebrook.js and .wasm) draws, plays and keeps progress; this file
// brings its assets in packs, keeps the browser's history in step with the game's screens,
// starts sound on the first touch, keeps the screen awake, shows loading, errors and what a
// grown-up should know about the progress, and installs the offline copy.
'use strict';

(function () {
  const BUILD = '@BUILD@';
  // The asset packs in the order they are fetched, and which packs each screen needs
  // (tools/web-site.py writes them in).
  const PACKS = @PACKS@;
  const ASSETS = '/assets/';
  const statusBox = document.getElementById('status');
  const fill = statusBox.querySelector('.fill');
  const message = statusBox.querySelector('.message');
  // What the page measured, for whoever looks (the browser test's benchmark reads it).
  const page = (window.tumblebrook = { build: BUILD, firstFrameAt: null, packsHereAt: null });

  // The game's last lines (its trace and its warnings), for whoever looks: a test driver that
  // cannot read the browser's console reads them here.
  const lines = (page.lines = []);
  page.linesSeen = 0;
  function said(text) {
    lines.push(text);
    if (lines.length > 2000) lines.shift();
    ++page.linesSeen;
  }

  function stopped(text) {
    message.textContent = text;
    statusBox.classList.remove('hidden', 'waiting');
    statusBox.classList.add('stopped');
  }

  // --- The game's files, fetched at once ----------------------------------------------------
  // The WebAssembly and the first screen's pack are asked for before the game's script has
  // even arrived, so the three come side by side.
  const wasmFile = 'tumblebrook.' + BUILD + '.wasm';
  const wasmResponse = fetch(wasmFile, { credentials: 'same-origin' });

  // --- The asset packs ----------------------------------------------------------------------
  // Each pack is one file holding several assets end to end. The first is written into the
  // game's file system before the game starts; the others after its first frame, one at a
  // time in order, and sooner the one that a screen waits for. The game asks through
  // Module.assetPacks which files are still on their way and whether a screen can be shown.
  const packs = new Map(PACKS.packs.map((p) => [p.name, { ...p, here: false, fetching: null }]));
  const packOfFile = new Map();
  for (const p of packs.values()) for (const [file] of p.files) packOfFile.set(file, p);
  const firstPack = PACKS.packs[0].name;
  let queue = PACKS.packs.slice(1).map((p) => p.name);
  let fetchingInBackground = false;
  let waitingFor = null; // the packs a screen waits for, while it waits

  function fetchPack(pack) {
    if (!pack.fetching) {
      pack.fetching = fetch(pack.file, { credentials: 'same-origin' }).then((r) => {
        if (!r.ok) throw new Error(pack.file + ': ' + r.status);
        return r.arrayBuffer();
      });
      // A failed fetch (the network gone for a moment) is tried again later.
      pack.fetching.catch(() => { pack.fetching = null; });
    }
    return pack.fetching;
  }

  function writePack(pack, buffer) {
    if (buffer.byteLength !== pack.bytes) throw new Error(pack.file + ' is not the whole pack');
    const FS = Module.FS;
    let at = 0;
    for (const [file, size] of pack.files) {
      const path = ASSETS + file;
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(buffer, at, size));
      at += size;
    }
    pack.here = true;
  }

  const firstPackData = fetchPack(packs.get(firstPack));

  async function fetchTheRest() {
    if (fetchingInBackground) return;
    fetchingInBackground = true;
    let pause = 1000;
    while (queue.length) {
      const pack = packs.get(queue[0]);
      if (pack.here) {
        queue.shift();
        continue;
      }
      try {
        writePack(pack, await fetchPack(pack));
        queue = queue.filter((n) => n !== pack.name);
        pause = 1000;
        Module._tb_pack_arrived();
        if (waitingFor && waitingFor.every((n) => packs.get(n).here)) screenWaitOver();
      } catch (e) {
        console.warn('the game\'s pictures and sounds did not arrive (' + e.message + '); trying again');
        await new Promise((resolve) => setTimeout(resolve, pause));
        pause = Math.min(pause * 2, 15000);
      }
    }
    fetchingInBackground = false;
    page.packsHereAt = performance.now();
    everythingHere();
  }

  // While a screen waits for its pack, a thin bar shows after a moment that something comes.
  let waitTimer = null;
  function screenWaitOver() {
    waitingFor = null;
    clearTimeout(waitTimer);
    statusBox.classList.remove('waiting');
    statusBox.classList.add('hidden');
  }

  const assetPacks = {
    coming: (file) => {
      const pack = packOfFile.get(file);
      return !!pack && !pack.here;
    },
    arrived: (screen) => (PACKS.screens[screen] || []).every((n) => packs.get(n).here),
    askFirst(screen) {
      const wanted = (PACKS.screens[screen] || []).filter((n) => !packs.get(n).here);
      if (!wanted.length) return;
      queue = [...wanted, ...queue.filter((n) => !wanted.includes(n))];
      waitingFor = wanted;
      clearTimeout(waitTimer);
      waitTimer = setTimeout(() => {
        if (!waitingFor) return;
        statusBox.classList.remove('hidden', 'stopped');
        statusBox.classList.add('waiting');
      }, 400);
      fetchTheRest();
    },
  };

  // --- Back: one history entry per screen depth --------------------------------------------
  // The main menu is the page's own entry, the selection (or the parents' corner) one above it
  // and a level one above that. The browser's back button or gesture walks down these entries, and each step down is
  // the game's back key; at the main menu the next back leaves the page, as it should. When the
  // game goes back by itself (a level's home button) the page walks the history down to match.
  const depthOf = (screen) =>
    screen === 'MAINMENU' ? 0 : screen === 'SELECTION' || screen === 'PARENTS' ? 1 : 2;
  const depthIn = (state) =>
    state && typeof state.tumblebrook === 'number' ? state.tumblebrook : null;
  let depth = 0;
  let settling = null; // the entry a history.go() of the page's own is on its way to

  const startedAt = depthIn(history.state);
  if (startedAt === null) history.replaceState({ tumblebrook: 0 }, '');
  // Reloaded inside the game: the game starts on the main menu again, so does the history. Not
  // before the first frame: WebKit stops the page's downloads when the history moves while the
  // page still loads.
  function settleHistory() {
    if (startedAt === null || startedAt === 0) return;
    settling = 0;
    history.go(-startedAt);
  }

  function screenShown(screen) {
    const want = depthOf(screen);
    if (want > depth) {
      for (let d = depth + 1; d <= want; ++d) history.pushState({ tumblebrook: d }, '');
    } else if (want < depth && settling === null) {
      settling = want;
      history.go(want - depth);
    }
    depth = want;
  }

  window.addEventListener('popstate', (event) => {
    const at = depthIn(event.state) ?? 0;
    if (settling !== null) {
      if (at === settling) settling = null;
      return;
    }
    if (at < depth) {
      for (let d = at; d < depth; ++d) Module._tb_press_back();
      depth = at;
    } else if (at > depth) {
      // Forward: the game has no forward step, so the page goes back to where the game is.
      settling = depth;
      history.go(depth - at);
    }
  });

  // --- Sound starts on the first touch -------------------------------------------------------
  // Browsers keep sound off until the player touches the page, and the tablet's browser counts
  // only the end of a touch (touchend), not its start. Every touch, click or key tries to start
  // it until it runs; none of them is held back, so the first touch is a normal tap. Playing a
  // moment of silence in the same handler is what older tablets need to let sound out.
  const audioContext = () => Module.SDL2 && Module.SDL2.audioContext;
  let soundStarted = false;
  function startSound() {
    const ctx = audioContext();
    if (!ctx || document.hidden || soundStarted) return;
    if (ctx.state === 'running') {
      soundStarted = true;
      return;
    }
    try {
      const silence = ctx.createBufferSource();
      silence.buffer = ctx.createBuffer(1, 1, ctx.sampleRate);
      silence.connect(ctx.destination);
      silence.start(0);
    } catch (e) {
      // Only a help for older browsers; resume() below is what counts.
    }
    ctx.resume().then(() => { soundStarted = ctx.state === 'running'; }, () => {});
  }
  for (const type of ['pointerdown', 'pointerup', 'touchstart', 'touchend', 'mousedown', 'keydown', 'click'])
    window.addEventListener(type, startSound, { capture: true, passive: true });

  // --- The screen stays awake while the game shows ------------------------------------------
  let wantAwake = false;
  let wakeLock = null;
  async function holdWakeLock() {
    if (!wantAwake || wakeLock || document.hidden || !('wakeLock' in navigator)) return;
    try {
      wakeLock = await navigator.wakeLock.request('screen');
      wakeLock.addEventListener('release', () => { wakeLock = null; });
    } catch (e) {
      // Refused (battery saver, no permission): the screen may sleep, the game goes on.
    }
  }

  document.addEventListener('visibilitychange', () => {
    const ctx = audioContext();
    if (document.hidden) {
      if (ctx && ctx.state === 'running') ctx.suspend();
    } else {
      // The tablet may have interrupted it meanwhile (a call, another app): the next touch
      // starts it again.
      if (ctx && soundStarted) ctx.resume().catch(() => {});
      soundStarted = false;
      holdWakeLock();
    }
  });

  // --- Nothing but the game moves ------------------------------------------------------------
  // The page's CSS already stops panning, zooming, selecting and the long-press menu; these
  // cover what some browsers still do (pinch and double-tap zoom, the long-press menu, the
  // page bouncing under a drag).
  const cancel = (event) => event.preventDefault();
  for (const type of ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu', 'touchmove', 'selectstart'])
    document.addEventListener(type, cancel, { passive: false });

  // --- What a grown-up should know about the progress ---------------------------------------
  // A small sign in a corner while the browser refuses to store the progress (storage blocked
  // or full): the game plays on from memory. A tap on it says what it means, for the grown-up.
  const sign = document.getElementById('unsaved');
  const signText = document.getElementById('unsaved-text');
  function progressKept(kept) {
    sign.hidden = kept;
    if (kept) signText.hidden = true;
    page.progressKept = kept;
  }
  sign.addEventListener('click', () => {
    signText.hidden = !signText.hidden;
  });

  // The browser may clear a site's storage after some days without a visit, unless it keeps it
  // for good: the page asks for that once the game runs. When the browser says no, the grown-up
  // sees, once, that the game keeps progress best from the home screen (where browsers keep it).
  const NOTICE_SHOWN = 'tumblebrook.homeScreenNotice';
  const installed = () =>
    matchMedia('(display-mode: standalone), (display-mode: fullscreen)').matches ||
    navigator.standalone === true;
  async function askToKeepProgress() {
    let kept = false;
    try {
      if (navigator.storage && navigator.storage.persist)
        kept = (await navigator.storage.persisted()) || (await navigator.storage.persist());
    } catch (e) {
      // Refused outright: the same as no.
    }
    page.storageKept = kept;
    if (kept || installed() || page.progressKept === false) return;
    try {
      if (localStorage.getItem(NOTICE_SHOWN)) return;
      localStorage.setItem(NOTICE_SHOWN, '1');
    } catch (e) {
      return; // storage refused: the sign says more than the notice would
    }
    const notice = document.getElementById('notice');
    notice.hidden = false;
    const close = () => { notice.hidden = true; };
    notice.addEventListener('click', close, { once: true });
    setTimeout(close, 15000);
  }

  // --- The offline copy ---------------------------------------------------------------------
  // The service worker keeps every file of one build. It is set up once every pack has
  // arrived, so it takes what the browser has just fetched instead of fetching it all a second
  // time beside the game. The page looks for a newer build once the game runs, and whenever it
  // is shown again, since a tablet may keep it open for days. (A worker that looked for its own
  // successor would be made to wait longer each time.)
  let offlineCopy = null;
  let running = false;
  function lookForNewBuild() {
    if (running && offlineCopy && !document.hidden) offlineCopy.update().catch(() => {});
  }
  function everythingHere() {
    if (!('serviceWorker' in navigator) || offlineCopy) return;
    navigator.serviceWorker.register('sw.js').then(
      (registration) => {
        offlineCopy = registration;
        lookForNewBuild();
      },
      (error) => console.warn('no offline copy: ' + error));
  }
  document.addEventListener('visibilitychange', lookForNewBuild);

  // --- Progress shared by the game's tabs --------------------------------------------------
  // Every tab writes progress merged over what is stored, so that one tab keeps what another
  // stored. Two tabs storing at the same moment must take turns, and a turn must start from what
  // the last one stored; local storage alone cannot promise that, since each tab reads its own
  // copy of it, which another tab's write reaches a moment later. So a turn runs under a Web Lock
  // where the browser has one (the copies in local storage are then written in turn order), inside
  // an IndexedDB transaction that reads what the last turn of any tab stored and keeps what this
  // one stores: the transaction alone orders turns where there is no Web Lock. Where IndexedDB
  // cannot be used (storage blocked, a private window), the Web Lock alone orders them.
  const progressKey = 'tumblebrook.progress';
  let progressDb = null; // a promise of the database, or of null when there is none
  let turnAsked = false;

  function openProgressDb() {
    return new Promise((resolve) => {
      try {
        const open = indexedDB.open('tumblebrook', 1);
        open.onupgradeneeded = () => open.result.createObjectStore('progress');
        open.onsuccess = () => resolve(open.result);
        open.onerror = open.onblocked = () => resolve(null);
      } catch (e) {
        resolve(null);
      }
    });
  }

  // The game's half of a turn: it stores its changes over `last` and says what it stored.
  const gameTurn = (last) => Module.ccall('tb_progress_turn', 'string', ['string'], [last]);

  function turnInTransaction(db) {
    return new Promise((resolve) => {
      let tx;
      try {
        tx = db.transaction('progress', 'readwrite');
      } catch (e) {
        resolve(false);
        return;
      }
      const records = tx.objectStore('progress');
      const last = records.get(progressKey);
      last.onsuccess = () => {
        const stored = gameTurn(typeof last.result === 'string' ? last.result : null);
        if (stored) records.put(stored, progressKey);
      };
      tx.oncomplete = () => resolve(true);
      tx.onabort = () => resolve(false);
    });
  }

  async function takeProgressTurn() {
    turnAsked = false;
    const db = await (progressDb = progressDb || openProgressDb());
    if (db && (await turnInTransaction(db))) return;
    // A database that fails once is not trusted again: local storage is then the record.
    progressDb = Promise.resolve(null);
    gameTurn(null);
  }

  // Asked by the game when it has progress to store; the turn comes later, never in this call.
  function askProgressTurn() {
    if (turnAsked) return;
    turnAsked = true;
    if (navigator.locks && navigator.locks.request)
      navigator.locks.request(progressKey, takeProgressTurn).catch(takeProgressTurn);
    else Promise.resolve().then(takeProgressTurn);
  }

  // What another tab stored shows here at once, and when this tab comes to the front.
  const takeInProgress = () => Module._tb_progress_reload && Module._tb_progress_reload();
  window.addEventListener('storage', (event) => {
    if (event.key === progressKey || event.key === null) takeInProgress();
  });
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden) takeInProgress();
  });

  // --- The game -----------------------------------------------------------------------------
  window.Module = {
    canvas: document.getElementById('canvas'),
    print(text) {
      console.log(text);
      said(text);
    },
    printErr(text) {
      console.warn(text);
      said(text);
    },
    assetPacks,
    // The game's files carry the build's id in their names.
    locateFile: (file, prefix) => prefix + file.replace(/^tumblebrook\./, 'tumblebrook.' + BUILD + '.'),
    // The WebAssembly compiles while it arrives.
    instantiateWasm(imports, receive) {
      (async () => {
        const response = await wasmResponse;
        if (!response.ok) throw new Error(wasmFile + ': ' + response.status);
        try {
          return await WebAssembly.instantiateStreaming(response.clone(), imports);
        } catch (e) {
          // A server that names the file's type wrongly: compiled once it is all here.
          return WebAssembly.instantiate(await response.arrayBuffer(), imports);
        }
      })().then(
        (result) => {
          performance.mark('tumblebrook: compiled');
          receive(result.instance, result.module);
        },
        (error) => stopped('The game could not start in this browser (' + error.message + ').'));
      return {};
    },
    preRun: [() => {
      Module.addRunDependency('assets-' + firstPack);
      firstPackData.then(
        (data) => {
          writePack(packs.get(firstPack), data);
          performance.mark('tumblebrook: first pack written');
          Module.removeRunDependency('assets-' + firstPack);
        },
        (error) => stopped('The game could not load its pictures (' + error.message + '). Reload the page to try again.'));
    }],
    onScreen: screenShown,
    progressTurn: askProgressTurn,
    keepAwake(on) {
      wantAwake = on;
      if (on) holdWakeLock();
      else if (wakeLock) wakeLock.release();
    },
    onProgressKept: progressKept,
    onRuntimeInitialized() {
      performance.mark('tumblebrook: main starts');
    },
    onFirstFrame() {
      page.firstFrameAt = performance.now();
      fill.style.width = '100%';
      statusBox.classList.add('hidden');
      running = true;
      // After the first frame, not before: nothing of it should wait for these.
      settleHistory();
      setTimeout(() => {
        fetchTheRest();
        askToKeepProgress();
      }, 0);
    },
    onStopped(text) {
      stopped('The game stopped (' + text + '). Reload the page to play again.');
    },
    onAbort(what) {
      stopped('The game could not start in this browser (' + what + ').');
    },
  };
})();
