// WebKitGTK, Debian's, the engine family of the tablets' browsers, driven through its own
// WebDriver (WebKitWebDriver from webkit2gtk-driver) with WebKit's MiniBrowser, under a display:
// the DISPLAY given, or a private Xvfb. The driver speaks classic WebDriver over HTTP, which
// this file talks directly. Its touch actions arrive as a mouse (GTK has no touch emulation),
// so the game is played with the pointer here. MiniBrowser turns on two things the tablets'
// browser has and WebKitGTK leaves off by default: the Storage API (navigator.storage), and
// sound that waits for a gesture. Its driver has no way to the console, so the game's lines are
// read from the page's own record of them (window.tumblebrook.lines).
'use strict';

const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');

const miniBrowser = () => {
  if (process.env.TB_MINIBROWSER) return process.env.TB_MINIBROWSER;
  const arch = execFileSync('dpkg-architecture', ['-qDEB_HOST_MULTIARCH'], { encoding: 'utf8' }).trim();
  return `/usr/lib/${arch}/webkit2gtk-4.1/MiniBrowser`;
};

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// A display for the browser: the one given, or Xvfb on a free number (or on TB_XVFB_DISPLAY).
function startDisplay() {
  if (process.env.DISPLAY) return Promise.resolve({ display: process.env.DISPLAY, stop: async () => {} });
  return new Promise((resolve, reject) => {
    const fixed = process.env.TB_XVFB_DISPLAY;
    const args = [...(fixed ? [`:${fixed}`] : ['-displayfd', '3']), '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'];
    const xvfb = spawn('Xvfb', args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    process.once('exit', () => xvfb.kill('SIGTERM'));
    let said = '';
    let err = '';
    xvfb.stderr.on('data', (c) => { err += c; });
    const ready = (n) => resolve({
      display: `:${n}`,
      stop: () => new Promise((done) => {
        if (xvfb.exitCode !== null) return done();
        xvfb.once('exit', () => done());
        xvfb.kill('SIGTERM');
      }),
    });
    if (fixed) setTimeout(() => (xvfb.exitCode === null ? ready(fixed) : reject(new Error('Xvfb: ' + err))), 500);
    else xvfb.stdio[3].on('data', (c) => {
      said += c;
      if (said.includes('\n')) ready(said.trim());
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb stopped (${code}): ${err}`)));
  });
}

class WebDriver {
  constructor(base) { this.base = base; }
  async send(method, where, body) {
    const r = await fetch(this.base + where, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await r.json();
    if (answer.value && answer.value.error) throw new Error(`WebDriver ${where}: ${answer.value.error}: ${answer.value.message}`);
    return answer.value;
  }
}

class WebKitTab {
  constructor(driver, session) {
    this.session = session;
    this.wd = driver;
    this.engine = 'webkit';
    this.listeners = [];
    this.page = null; // the page's time origin, and how many of its lines were heard
    this.heard = 0;
    this.polling = setInterval(() => this.poll(), 100);
  }

  async poll() {
    if (this.busy) return;
    this.busy = true;
    try {
      // A look asked while a page is being replaced may never be answered: the next one is
      // asked anyway after a while.
      const r = await Promise.race([this.evaluate((seen) => {
        const p = window.tumblebrook;
        if (!p || !p.lines) return null;
        const fresh = Math.min(p.linesSeen - seen, p.lines.length);
        return { origin: performance.timeOrigin, total: p.linesSeen, lines: fresh > 0 ? p.lines.slice(-fresh) : [] };
      }, this.page === null ? 0 : this.heard), new Promise((resolve) => setTimeout(resolve, 2000, null))]);
      if (!r) return;
      if (r.origin !== this.page) {
        // Another page since the last look: its lines from the start.
        this.page = r.origin;
        this.heard = 0;
        return;
      }
      this.heard = r.total;
      for (const line of r.lines) for (const l of this.listeners) l(line);
    } catch (e) {
      // Between two pages: the next look finds the new one.
    } finally {
      this.busy = false;
    }
  }
  cmd(method, what, body) { return this.wd.send(method, `/session/${this.session}${what}`, body); }
  onConsole(listener) { this.listeners.push(listener); }

  async evaluate(fn, ...args) {
    const script = `const args = Array.prototype.slice.call(arguments, 0, -1);
      const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn}).apply(null, args)).then(
        (v) => done({ value: v === undefined ? null : v }),
        (e) => done({ error: String((e && e.stack) || e) }));`;
    const r = await this.cmd('POST', '/execute/async', { script, args });
    if (r.error) throw new Error(r.error);
    return r.value;
  }

  // The driver is told not to wait for pages to load (it sometimes never saw a loaded page
  // finish): a new page is waited for here, until it is another document and loaded.
  async newDocument(navigate) {
    const before = await this.evaluate(() => performance.timeOrigin).catch(() => null);
    await navigate();
    const until = Date.now() + 60000;
    for (;;) {
      const now = await this.evaluate(() => (document.readyState === 'complete' ? performance.timeOrigin : null))
        .catch(() => null);
      if (now !== null && now !== before) return;
      if (Date.now() > until) throw new Error('the page did not load within 60 s');
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  goto(url) { return this.newDocument(() => this.cmd('POST', '/url', { url })); }
  reload() { return this.newDocument(() => this.cmd('POST', '/refresh', {})); }
  // Within the game's own history entries: the same document, nothing to wait for.
  back() { return this.cmd('POST', '/back', {}); }
  forward() { return this.cmd('POST', '/forward', {}); }

  async screenshot(file) {
    fs.writeFileSync(file, Buffer.from(await this.cmd('GET', '/screenshot'), 'base64'));
  }

  // The window's outer size holds MiniBrowser's own bar: it is made as much larger as that.
  async setViewport({ width, height }) {
    await this.cmd('POST', '/window/rect', { width, height });
    const inner = await this.evaluate(() => [innerWidth, innerHeight]).catch(() => [width, height]);
    if (inner[0] !== width || inner[1] !== height)
      await this.cmd('POST', '/window/rect', { width: 2 * width - inner[0], height: 2 * height - inner[1] });
  }

  // One finger as the mouse: pressed at the first point, moved, let go.
  async touch(type, points) {
    const step = (actions) => this.cmd('POST', '/actions', {
      actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }],
    });
    const p = points[0];
    if (type === 'start')
      await step([{ type: 'pointerMove', x: Math.round(p.x), y: Math.round(p.y), duration: 0 }, { type: 'pointerDown', button: 0 }]);
    else if (type === 'move')
      await step([{ type: 'pointerMove', x: Math.round(p.x), y: Math.round(p.y), duration: 0 }]);
    else
      await step([{ type: 'pointerUp', button: 0 }]);
  }

  close() {
    clearInterval(this.polling);
  }
}

const webkit = {
  name: 'WebKitGTK',
  async launch() {
    const display = await startDisplay();
    const port = Number(process.env.TB_WEBDRIVER_PORT) || (await freePort());
    const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
      env: { ...process.env, DISPLAY: display.display },
      stdio: 'ignore',
      detached: true,
    });
    // Gone with this process, however it ends (the driver runs in a process group of its own).
    const stopDriver = () => {
      try { process.kill(-driver.pid, 'SIGTERM'); } catch (e) { /* gone already */ }
    };
    process.once('exit', stopDriver);
    const wd = new WebDriver(`http://127.0.0.1:${port}`);
    let session;
    for (let tries = 0; !session; ++tries) {
      try {
        session = (await wd.send('POST', '/session', {
          capabilities: {
            alwaysMatch: {
              pageLoadStrategy: 'none',
              'webkitgtk:browserOptions': {
                binary: miniBrowser(),
                args: ['--automation', '--features=+StorageAPI,+RequiresUserGestureForAudioPlayback'],
              },
            },
          },
        })).sessionId;
      } catch (e) {
        if (tries > 50) throw e;
        await new Promise((r) => setTimeout(r, 100));
      }
    }
    await wd.send('POST', `/session/${session}/timeouts`, { script: 120000, pageLoad: 120000 });
    let opened = false;
    let tab = null;
    return {
      async open(viewport) {
        // MiniBrowser under the driver has one window: the one tab there is.
        if (opened) throw new Error('WebKitGTK\'s driver here has one window');
        opened = true;
        tab = new WebKitTab(wd, session);
        await tab.setViewport(viewport);
        return tab;
      },
      version: async () => 'WebKitGTK ' + execFileSync('dpkg-query', ['-W', '-f=${Version}', 'webkit2gtk-driver'], { encoding: 'utf8' }),
      async close() {
        if (tab) tab.close();
        await wd.send('DELETE', `/session/${session}`).catch(() => {});
        stopDriver();
        await display.stop();
      },
    };
  },
};

module.exports = { webkit };
