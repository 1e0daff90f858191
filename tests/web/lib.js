// What the browser test and the start-up benchmark share: the three browser engines behind one
// small interface (engines/), the build served as tools/web-serve.py serves it, and a game page
// that is touched like a tablet and read through the game's own trace.
'use strict';

const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const root = path.resolve(__dirname, '..', '..');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// Every server and browser started ends with the process: one 'exit' listener each.
process.setMaxListeners(100);

// chromium, firefox, webkit: each `launch()`es a fresh browser whose `open(viewport)` gives a
// tab with evaluate, goto, reload, back, forward, screenshot, setViewport, onConsole and
// touch(start|move|end, fingers). What an engine's driver cannot do, and why, is in `cannot`.
function engine(name) {
  if (name === 'webkit') {
    return {
      ...require('./engines/webkit').webkit,
      key: 'webkit',
      cannot: {
        touch: 'WebKitGTK\'s WebDriver delivers touch actions as a mouse, so the game is played with the pointer',
        fingers: 'WebKitGTK\'s WebDriver has one pointer (a mouse): no second finger',
        density: 'WebKitGTK\'s WebDriver cannot make a high-density screen',
        throttle: 'WebKitGTK\'s WebDriver cannot slow its network: the server is the slow line',
        installability: 'only Chromium\'s DevTools say whether the browser would install the page',
      },
    };
  }
  const e = require('./engines/puppeteer').engines[name];
  if (!e) throw new Error(`no browser engine "${name}" (chromium, firefox, webkit)`);
  const cannot = name === 'firefox' ? {
    throttle: 'Firefox\'s WebDriver BiDi cannot slow its network: the server is the slow line',
    installability: 'only Chromium\'s DevTools say whether the browser would install the page',
  } : {};
  return { ...e, key: name, cannot };
}

// Serves a folder with the game's own server on 127.0.0.1; resolves once it listens. The port is
// any free one unless given (or set in TB_WEB_PORT, for a machine that keeps to a range of ports).
// `line` makes it a slow line: { rate: Mbit/s, latency: ms }.
function serve(folder, port = Number(process.env.TB_WEB_PORT) || 0, line = null) {
  return new Promise((resolve, reject) => {
    const args = [path.join(root, 'tools', 'web-serve.py'), folder, '--port', String(port), '--bind', '127.0.0.1', '--quiet'];
    if (line) args.push('--rate', String(line.rate), '--latency', String(line.latency));
    const server = spawn('python3', args, { stdio: ['ignore', 'pipe', 'inherit'] });
    process.once('exit', () => server.kill('SIGTERM'));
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

// The next build of the same program: the site made again from the files of this one under
// another id, as tools/web.sh makes every build. `change(folder)` may alter the copy before it
// is served.
function makeNextBuild(from) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tumblebrook-next-'));
  const program = path.join(scratch, 'program');
  fs.mkdirSync(program);
  for (const name of fs.readdirSync(from)) {
    const m = /^tumblebrook\.[a-z0-9]+\.(js|wasm)$/.exec(name);
    if (m) fs.copyFileSync(path.join(from, name), path.join(program, 'tumblebrook.' + m[1]));
  }
  const build = 'next' + Date.now();
  const folder = path.join(scratch, 'site');
  execFileSync('python3', [path.join(root, 'tools', 'web-site.py'), program, path.join(root, 'web'),
    path.join(root, 'dist', 'com.wexlorin.tumblebrook.svg'), path.join(root, 'assets'), folder, '--build-id', build],
  { stdio: ['ignore', 'ignore', 'inherit'] });
  return { folder, build, scratch, remove: () => fs.rmSync(scratch, { recursive: true, force: true }) };
}

// A screenshot's pixels (8-bit RGB or RGBA PNG, as browsers write them): pixel(x, y) -> [r, g, b].
function readPng(file) {
  const data = fs.readFileSync(file);
  let width = 0, height = 0, channels = 0;
  const packed = [];
  for (let at = 8; at < data.length;) {
    const length = data.readUInt32BE(at);
    const type = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels) throw new Error(`${file}: not an 8-bit RGB(A) PNG`);
    } else if (type === 'IDAT') {
      packed.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(packed));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? pixels[(y - 1) * stride + i - channels] : 0;
      const paeth = () => {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      };
      const add = [0, a, b, (a + b) >> 1, paeth()][filter];
      pixels[y * stride + i] = (line[i] + add) & 255;
    }
  }
  return {
    width,
    height,
    pixel: (x, y) => [...pixels.subarray(y * stride + x * channels, y * stride + x * channels + 3)],
  };
}

// One tab of the game, seen the way a tablet shows it and read through the game's trace.
class Game {
  constructor(tab) {
    this.tab = tab;
    this.trace = []; // {t, kind, detail}
    this.console = []; // every console line
    this.errors = [];
    tab.onConsole((text) => {
      this.console.push(text);
      if (text.startsWith('page error: ')) this.errors.push(text);
      const e = /^t=(\d+\.\d+) (\S+) ?(.*)$/.exec(text);
      if (e) this.trace.push({ t: Number(e[1]), kind: e[2], detail: e[3] });
    });
  }

  // A new tab of the browser at that size, showing the game at `url`.
  static async open(browser, url, viewport = { width: 1180, height: 820, deviceScaleFactor: 2 }) {
    const game = new Game(await browser.open(viewport));
    await game.load(() => game.tab.goto(url));
    return game;
  }

  evaluate(fn, ...args) {
    return this.tab.evaluate(fn, ...args);
  }

  // Loads (or reloads) the page and waits for the game's first frame.
  async load(navigate) {
    this.trace = [];
    const from = this.console.length;
    await navigate();
    try {
      await this.until('the first frame', () =>
        this.evaluate(() => !!(window.tumblebrook && window.tumblebrook.firstFrameAt)), 60000, 50);
    } catch (e) {
      const seen = await Promise.race([
        this.evaluate(() => ({
          state: document.readyState,
          loaded: performance.getEntriesByType('resource').map((r) => `${r.name.split('/').pop()} ${Math.round(r.duration)} ms`),
        })),
        sleep(5000).then(() => 'the page does not answer'),
      ]).catch((x) => String(x));
      throw new Error(`no first frame: ${e.message}\n${JSON.stringify(seen)}\nthe page said:\n  ` +
        this.console.slice(from).join('\n  '));
    }
  }

  reload() {
    return this.load(() => this.tab.reload());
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

  // The trace's details after a mark, of one kind.
  since(mark, kind) {
    return this.trace.slice(mark).filter((e) => e.kind === kind).map((e) => e.detail);
  }

  // Where an active object is on the canvas (canvas pixels), or null.
  async canvasPoint(name) {
    const answer = await this.evaluate((n) => Module.ccall('tb_locate', 'string', ['string'], [n]), name);
    if (!answer) return null;
    const [x, y] = answer.split(' ').map(Number);
    return { x, y };
  }

  // A canvas point as a point on the page: the 1024 x 768 picture fills the canvas's box as
  // far as it can at 4:3, centred. Worked out here on its own, so a game that mapped touches
  // wrongly would miss.
  async pagePoint({ x, y }) {
    const box = await this.evaluate(() => {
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
    await this.until(`"${name}" shown`, async () => !!(await this.canvasPoint(name)), timeout, 50);
  }

  async at(name) {
    const c = await this.canvasPoint(name);
    if (!c) throw new Error(`no active object "${name}" to touch`);
    return this.pagePoint(c);
  }

  // Fingers on the glass (or the mouse, where the engine's driver has no touch): [{x, y, id}].
  touch(type, points) {
    return this.tab.touch(type, points);
  }

  async tap(name) {
    const p = await this.at(name);
    await this.touch('start', [p]);
    await sleep(80);
    await this.touch('end', []);
  }

  // A finger's drag from one object to another, in small moves over half a second.
  async drag(from, to) {
    const a = await this.at(from);
    const b = await this.at(to);
    await this.touch('start', [a]);
    const steps = 24;
    for (let i = 1; i <= steps; ++i) {
      await sleep(20);
      await this.touch('move', [{ x: a.x + ((b.x - a.x) * i) / steps, y: a.y + ((b.y - a.y) * i) / steps }]);
    }
    await sleep(60);
    await this.touch('end', []);
  }

  // The offline copy is settled: a service worker active, in control, and no other on its way.
  offlineCopySettled() {
    return this.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !!(r && r.active && r.active.state === 'activated' && !r.installing && !r.waiting &&
        navigator.serviceWorker.controller);
    });
  }

  // The names of the page's caches.
  async cacheNames() {
    return (await this.evaluate(() => caches.keys())).sort();
  }

  async until(what, test, timeout = 60000, every = 200) {
    const end = Date.now() + timeout;
    while (!(await test())) {
      if (Date.now() > end) throw new Error(`${what}: not within ${timeout} ms`);
      await sleep(every);
    }
  }

  pref(key) {
    return this.evaluate((k) => Module.ccall('tb_read_pref', 'number', ['string'], [k]), key);
  }

  storedProgress() {
    return this.evaluate(() => {
      const text = localStorage.getItem('tumblebrook.progress');
      return text === null ? null : JSON.parse(text);
    });
  }
}

module.exports = { Game, engine, makeNextBuild, readPng, root, serve, sleep };
