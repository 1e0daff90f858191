// What the browser test and the start-up benchmark share: Debian's Chromium started headless and
// driven over its DevTools protocol, the build served as tools/web.sh --serve serves it, and a
// game page that is touched like a tablet and read through the game's own trace.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');
const chromium = process.env.TB_CHROMIUM || '/usr/bin/chromium';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The checks of a test, one line each: `ok` with the time it took, or `FAIL` and the error.
class Checks {
  constructor() {
    this.passed = 0;
    this.run = async (what, body) => {
      const started = Date.now();
      try {
        await body();
      } catch (e) {
        console.log(`FAIL ${what}`);
        throw e;
      }
      ++this.passed;
      console.log(`ok   ${what} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    };
  }
}

// A fresh profile every time: no service worker, storage or cache from an earlier run.
async function launchChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tumblebrook-chromium-'));
  const args = [
    '--headless=new',
    '--disable-gpu',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox cannot start as root; as any other user it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    // Driven over a pipe: no port of its own.
    pipe: true,
    args,
  });
  browser.profile = profile;
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Serves a folder with the game's own server on 127.0.0.1; resolves once it listens. The port is
// any free one unless given (or set in TB_WEB_PORT, for a machine that keeps to a range of ports).
function serve(folder, port = Number(process.env.TB_WEB_PORT) || 0) {
  return new Promise((resolve, reject) => {
    const server = spawn(
      'python3',
      [path.join(root, 'tools', 'web-serve.py'), folder, '--port', String(port), '--bind', '127.0.0.1', '--quiet'],
      { stdio: ['ignore', 'pipe', 'inherit'] },
    );
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const m = /http:\/\/localhost:(\d+)\//.exec(said);
      if (m && !server.url) {
        server.url = `http://127.0.0.1:${m[1]}/`;
        server.port = Number(m[1]);
        resolve(server);
      }
    });
    server.on('exit', (code) => {
      if (!server.url) reject(new Error(`the server stopped (${code}) before it listened`));
    });
    server.stop = () =>
      new Promise((done) => {
        if (server.exitCode !== null || server.signalCode !== null) return done();
        server.once('exit', () => done());
        server.kill('SIGTERM');
      });
  });
}

// Headless Chromium lets any page play sound at once; a tablet's browser does not until the
// player touches the page. This puts the tablet's rule into the test page, at its strictest:
// sound starts only when asked while a touch or click is being handled.
function holdSoundUntilTouched() {
  const Real = window.AudioContext || window.webkitAudioContext;
  if (!Real) return;
  class TabletAudioContext extends Real {
    constructor(...args) {
      super(...args);
      super.suspend();
    }
    resume() {
      if (!navigator.userActivation.isActive)
        return Promise.reject(new DOMException('no touch yet', 'NotAllowedError'));
      return super.resume();
    }
  }
  window.AudioContext = window.webkitAudioContext = TabletAudioContext;
}

// One tab of the game, seen the way a tablet shows it and read through the game's trace.
class Game {
  constructor(page) {
    this.page = page;
    this.trace = []; // {t, kind, detail}
    this.console = []; // every console line
    this.errors = [];
    page.on('console', (m) => {
      const text = m.text();
      this.console.push(text);
      const e = /^t=(\d+\.\d+) (\S+) ?(.*)$/.exec(text);
      if (e) this.trace.push({ t: Number(e[1]), kind: e[2], detail: e[3] });
    });
    page.on('pageerror', (e) => this.errors.push(String(e)));
  }

  // `prepare(game)` runs before the page is first asked for (network conditions, say).
  static async open(browser, url, viewport = { width: 1180, height: 820, deviceScaleFactor: 2 }, prepare) {
    const page = await browser.newPage();
    await page.setViewport({ ...viewport, hasTouch: true, isMobile: true, isLandscape: true });
    const game = new Game(page);
    game.cdp = await page.createCDPSession();
    // The service workers' states as the browser keeps them: asking the page instead would wait
    // on the page's own thread, which the running game keeps busy.
    game.workers = new Map();
    game.cdp.on('ServiceWorker.workerVersionUpdated', ({ versions }) => {
      for (const v of versions) game.workers.set(v.versionId, v);
    });
    await game.cdp.send('ServiceWorker.enable');
    await page.evaluateOnNewDocument(holdSoundUntilTouched);
    if (prepare) await prepare(game);
    await game.load(() => page.goto(url, { waitUntil: 'load' }));
    return game;
  }

  // Loads (or reloads) the page and waits for the game's first frame.
  async load(navigate) {
    this.trace = [];
    const from = this.console.length;
    await navigate();
    await this.page
      .waitForFunction(() => window.tumblebrook && window.tumblebrook.firstFrameAt, { timeout: 60000 })
      .catch(async (e) => {
        const seen = await Promise.race([
          this.page.evaluate(() => ({
            state: document.readyState,
            game: typeof Module === 'object' && typeof Module._main === 'function',
            loaded: performance.getEntriesByType('resource').map((r) => `${r.name.split('/').pop()} ${Math.round(r.duration)} ms`),
          })),
          sleep(5000).then(() => 'the page does not answer'),
        ]);
        throw new Error(`no first frame: ${e.message}\n${JSON.stringify(seen)}\nthe page said:\n  ` +
          [...this.console.slice(from), ...this.errors].join('\n  '));
      });
  }

  reload() {
    return this.load(() => this.page.reload({ waitUntil: 'load' }));
  }

  // The first trace event of that kind (and detail) at or after `from` (an index in the trace).
  find(kind, detail, from = 0) {
    for (let i = from; i < this.trace.length; ++i) {
      const e = this.trace[i];
      if (e.kind === kind && (detail === undefined || e.detail === detail)) return i;
    }
    return -1;
  }

  async waitFor(kind, detail, { from = 0, timeout = 15000 } = {}) {
    const until = Date.now() + timeout;
    for (;;) {
      const i = this.find(kind, detail, from);
      if (i >= 0) return i;
      if (Date.now() > until)
        throw new Error(`no "${kind} ${detail ?? ''}" in the trace after ${timeout} ms; it has:\n` +
          this.trace.slice(from).map((e) => `  t=${e.t} ${e.kind} ${e.detail}`).join('\n'));
      await sleep(20);
    }
  }

  async waitForConsole(text, timeout = 10000) {
    const until = Date.now() + timeout;
    while (!this.console.some((l) => l.includes(text))) {
      if (Date.now() > until) throw new Error(`the console never said "${text}"`);
      await sleep(20);
    }
  }

  mark() {
    return this.trace.length;
  }

  // Where an active object is on the canvas (canvas pixels), or null.
  async canvasPoint(name) {
    const answer = await this.page.evaluate(
      (n) => Module.ccall('tb_locate', 'string', ['string'], [n]), name);
    if (!answer) return null;
    const [x, y] = answer.split(' ').map(Number);
    return { x, y };
  }

  // A canvas point as a point on the page: the 1024 x 768 picture fills the canvas's box as
  // far as it can at 4:3, centred. Worked out here on its own, so a game that mapped touches
  // wrongly would miss.
  async pagePoint({ x, y }) {
    const box = await this.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    const scale = Math.min(box.width / 1024, box.height / 768);
    return {
      x: box.left + (box.width - 1024 * scale) / 2 + x * scale,
      y: box.top + (box.height - 768 * scale) / 2 + y * scale,
    };
  }

  // Waits until an active object of that name is on the screen.
  async waitShown(name, timeout = 10000) {
    const until = Date.now() + timeout;
    while (!(await this.canvasPoint(name))) {
      if (Date.now() > until) throw new Error(`"${name}" did not show within ${timeout} ms`);
      await sleep(50);
    }
  }

  async at(name) {
    const c = await this.canvasPoint(name);
    if (!c) throw new Error(`no active object "${name}" to touch`);
    return this.pagePoint(c);
  }

  // Raw touches, one or more fingers: [{x, y, id}].
  touch(type, points) {
    return this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id ?? 0, radiusX: 8, radiusY: 8, force: 1 })),
    });
  }

  async tap(name) {
    const p = await this.at(name);
    await this.touch('touchStart', [p]);
    await sleep(80);
    await this.touch('touchEnd', []);
  }

  // A finger's drag from one object to another, in small moves over half a second.
  async drag(from, to) {
    const a = await this.at(from);
    const b = await this.at(to);
    await this.touch('touchStart', [a]);
    const steps = 24;
    for (let i = 1; i <= steps; ++i) {
      await sleep(20);
      await this.touch('touchMove', [{ x: a.x + ((b.x - a.x) * i) / steps, y: a.y + ((b.y - a.y) * i) / steps }]);
    }
    await sleep(60);
    await this.touch('touchEnd', []);
  }

  // The offline copy is settled: one service worker, activated, and no other on its way.
  offlineCopySettled() {
    const live = [...this.workers.values()].filter((v) => v.status !== 'redundant');
    return live.length === 1 && live[0].status === 'activated';
  }

  // The names of the page's caches, read by the browser (not by the busy page).
  async cacheNames() {
    const origin = new URL(this.page.url()).origin;
    const { caches } = await this.cdp.send('CacheStorage.requestCacheNames', { securityOrigin: origin });
    return caches.map((c) => c.cacheName).sort();
  }

  async waitUntil(what, test, timeout = 60000) {
    const until = Date.now() + timeout;
    while (!(await test())) {
      if (Date.now() > until) throw new Error(`${what}: not within ${timeout} ms`);
      await sleep(200);
    }
  }

  pref(key) {
    return this.page.evaluate((k) => Module.ccall('tb_read_pref', 'number', ['string'], [k]), key);
  }

  storedProgress() {
    return this.page.evaluate(() => {
      const text = localStorage.getItem('tumblebrook.progress');
      return text === null ? null : JSON.parse(text);
    });
  }
}

module.exports = { Checks, Game, launchChromium, root, serve, sleep };
