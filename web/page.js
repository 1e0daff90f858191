// The page around the game: what a tablet's browser needs so the game plays as it does on its own
// screen. The game itself (tumblebrook.js and .wasm) draws, plays and keeps progress; this file
// keeps the browser's history in step with the game's screens, starts sound on the first touch,
// keeps the screen awake, shows loading and errors, and installs the offline copy.
'use strict';

(function () {
  const BUILD = '@BUILD@';
  const statusBox = document.getElementById('status');
  const fill = statusBox.querySelector('.fill');
  const message = statusBox.querySelector('.message');
  // What the page measured, for whoever looks (the browser test's benchmark reads it).
  const page = (window.tumblebrook = { build: BUILD, firstFrameAt: null });

  function stopped(text) {
    message.textContent = text;
    statusBox.classList.remove('hidden');
    statusBox.classList.add('stopped');
  }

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
  if (startedAt === null) {
    history.replaceState({ tumblebrook: 0 }, '');
  } else if (startedAt > 0) {
    // Reloaded inside the game: the game starts on the main menu again, so does the history.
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
  // Browsers keep sound off until the player touches the page. Every touch, click or key tries
  // to start it until it runs; none of them is held back, so the first touch is a normal tap.
  const audioContext = () => Module.SDL2 && Module.SDL2.audioContext;
  let soundStarted = false;
  function startSound() {
    const ctx = audioContext();
    if (!ctx || document.hidden) return;
    if (ctx.state === 'running') {
      soundStarted = true;
      return;
    }
    ctx.resume().then(() => { soundStarted = true; }, () => {});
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
      if (ctx && soundStarted) ctx.resume().catch(() => {});
      holdWakeLock();
    }
  });

  // --- Nothing but the game moves ------------------------------------------------------------
  // The canvas's CSS already stops panning and zooming; these cover what some browsers still do
  // (pinch and double-tap zoom, the long-press menu, the page bouncing under a drag).
  const cancel = (event) => event.preventDefault();
  document.addEventListener('gesturestart', cancel, { passive: false });
  document.addEventListener('dblclick', cancel, { passive: false });
  document.addEventListener('contextmenu', cancel, { passive: false });
  document.addEventListener('touchmove', cancel, { passive: false });

  // --- The offline copy ---------------------------------------------------------------------
  // The service worker keeps every file of one build. The page looks for a newer build once
  // the game runs, and whenever it is shown again, since a tablet may keep it open for days.
  // (A worker that looked for its own successor would be made to wait longer each time.)
  let offlineCopy = null;
  let running = false;
  function lookForNewBuild() {
    if (running && offlineCopy && !document.hidden) offlineCopy.update().catch(() => {});
  }
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').then(
        (registration) => {
          offlineCopy = registration;
          lookForNewBuild();
        },
        (error) => console.warn('no offline copy: ' + error));
    });
    document.addEventListener('visibilitychange', lookForNewBuild);
  }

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
    // The game's files carry the build's id in their names.
    locateFile: (file, prefix) => prefix + file.replace(/^tumblebrook\./, 'tumblebrook.' + BUILD + '.'),
    setStatus(text) {
      // "Downloading data... (done/total)" while the assets arrive.
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) fill.style.width = Math.round((100 * Number(m[1])) / Number(m[2])) + '%';
    },
    onScreen: screenShown,
    progressTurn: askProgressTurn,
    keepAwake(on) {
      wantAwake = on;
      if (on) holdWakeLock();
      else if (wakeLock) wakeLock.release();
    },
    onFirstFrame() {
      page.firstFrameAt = performance.now();
      fill.style.width = '100%';
      statusBox.classList.add('hidden');
      running = true;
      lookForNewBuild();
    },
    onStopped(text) {
      stopped('The game stopped (' + text + '). Reload the page to play again.');
    },
    onAbort(what) {
      stopped('The game could not start in this browser (' + what + ').');
    },
  };
})();
