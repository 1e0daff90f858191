// Chromium and Firefox ESR, both Debian's, driven by puppeteer-core: Chromium over its DevTools
// protocol, Firefox over WebDriver BiDi. Neither downloads a browser: each starts the one that
// Debian installed, with a fresh profile every time (no service worker, storage or cache from
// an earlier run).
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

// Sound starts only when asked while the end of a touch (or a click, a key, a mouse button)
// is being handled: the strictest rule a tablet's browser has. Headless browsers let any page
// play at once, so the test page gets this rule before any script of its own runs.
function holdSoundUntilTouched() {
  const Real = window.AudioContext || window.webkitAudioContext;
  if (!Real) return;
  const startsSound = (e) =>
    !!e && (e.type === 'touchend' || e.type === 'click' || e.type === 'keydown' || e.type === 'mousedown' ||
      (e.type === 'pointerup' && e.pointerType !== 'mouse') || (e.type === 'pointerdown' && e.pointerType === 'mouse'));
  class TabletAudioContext extends Real {
    constructor(...args) {
      super(...args);
      super.suspend();
    }
    // Asked too early, the browser leaves the answer pending: a later resume in a gesture
    // settles them all.
    resume() {
      if (!startsSound(window.event)) return new Promise((resolve) => (this.asked = this.asked || []).push(resolve));
      return super.resume().then(() => {
        for (const r of this.asked || []) r();
        this.asked = [];
      });
    }
  }
  window.AudioContext = window.webkitAudioContext = TabletAudioContext;
}

class PuppeteerTab {
  constructor(browser, page, engine) {
    this.browser = browser;
    this.page = page;
    this.engine = engine;
    this.listeners = [];
    page.on('console', (m) => { for (const l of this.listeners) l(m.text()); });
    page.on('pageerror', (e) => { for (const l of this.listeners) l('page error: ' + e); });
  }

  onConsole(listener) { this.listeners.push(listener); }
  evaluate(fn, ...args) { return this.page.evaluate(fn, ...args); }
  goto(url) { return this.page.goto(url, { waitUntil: 'load' }); }
  reload() { return this.page.reload({ waitUntil: 'load' }); }
  back() { return this.page.goBack(); }
  forward() { return this.page.goForward(); }
  screenshot(file) { return this.page.screenshot({ path: file }); }
  close() { return this.page.close(); }
}

class ChromiumTab extends PuppeteerTab {
  async setViewport(v) {
    await this.page.setViewport({ ...v, hasTouch: true, isMobile: true, isLandscape: v.width > v.height });
  }
  // Raw touches through the DevTools protocol, any number of fingers: [{x, y, id}].
  touch(type, points) {
    return this.cdp.send('Input.dispatchTouchEvent', {
      type: { start: 'touchStart', move: 'touchMove', end: 'touchEnd' }[type],
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id ?? 0, radiusX: 8, radiusY: 8, force: 1 })),
    });
  }
}

class FirefoxTab extends PuppeteerTab {
  constructor(...args) {
    super(...args);
    this.fingers = new Map(); // id -> puppeteer's touch handle
  }
  setViewport(v) { return this.page.setViewport(v); }
  // WebDriver BiDi's touch actions: `points` are the fingers on the glass after this step, as
  // with the DevTools protocol.
  async touch(type, points) {
    if (type === 'start') {
      for (const p of points)
        if (!this.fingers.has(p.id ?? 0)) this.fingers.set(p.id ?? 0, await this.page.touchscreen.touchStart(p.x, p.y));
    } else if (type === 'move') {
      for (const p of points) await this.fingers.get(p.id ?? 0).move(p.x, p.y);
    } else {
      const staying = new Set(points.map((p) => p.id ?? 0));
      for (const [id, finger] of [...this.fingers]) {
        if (staying.has(id)) continue;
        await finger.end();
        this.fingers.delete(id);
      }
    }
  }
}

const engines = {
  chromium: {
    name: 'Chromium',
    executable: process.env.TB_CHROMIUM || '/usr/bin/chromium',
    async launch() {
      const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tumblebrook-chromium-'));
      const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
      // Chromium's sandbox cannot start as root; as any other user it stays on.
      if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
      // Driven over a pipe: no port of its own.
      const browser = await puppeteer.launch({ executablePath: this.executable, headless: true, pipe: true, args });
      return wrap(browser, profile, async (page) => {
        const tab = new ChromiumTab(browser, page, 'chromium');
        tab.cdp = await page.createCDPSession();
        return tab;
      });
    },
  },
  firefox: {
    name: 'Firefox ESR',
    executable: process.env.TB_FIREFOX || '/usr/bin/firefox-esr',
    async launch() {
      const browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath: this.executable,
        headless: true,
        extraPrefsFirefox: {
          // No sound card here: Firefox's own stand-in device plays in real time into nothing.
          'media.cubeb.force_mock_context': true,
          // Asked to keep storage for good, Firefox would show a prompt; the test answers no.
          'dom.storageManager.prompt.testing': true,
          'dom.storageManager.prompt.testing.allow': false,
        },
      });
      return wrap(browser, null, async (page) => new FirefoxTab(browser, page, 'firefox'));
    },
  },
};

function wrap(browser, profile, makeTab) {
  return {
    // puppeteer's own browser, for a test that needs more of it (windows of its own).
    puppeteer: browser,
    tabOf: makeTab,
    async open(viewport) {
      const page = await browser.newPage();
      const tab = await makeTab(page);
      await tab.setViewport(viewport);
      await page.evaluateOnNewDocument(holdSoundUntilTouched);
      return tab;
    },
    version: () => browser.version(),
    async close() {
      await browser.close();
      if (profile) fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

module.exports = { engines };
