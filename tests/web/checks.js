// The browser test's checks, in the order they run in each engine. Each one is
//   { name, needs: [...], run: async (t) => {} }
// where `needs` names what an engine's driver must be able to do (keys of `cannot` in lib.js:
// fingers, density, installability, throttle); an engine that cannot skips the check and says
// why. `t` holds the engine, the browser, the server, the site and report folders and `t.game`,
// the tab most checks share, in whatever state the check before left it. A check that needs a
// fresh start opens its own tab with t.browser (WebKitGTK's driver has one window only: a check
// that needs a second tab lists 'tabs' in `needs`). To add a check, add it to this list where
// the state it needs is there.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Game, makeNextBuild, readPng, serve, sleep } = require('./lib');

// A tablet held sideways, at its own pixel density and at one pixel per point.
const tabletHighDensity = { width: 1180, height: 820, deviceScaleFactor: 2 };
const tabletPlain = { width: 1024, height: 700, deviceScaleFactor: 1 };
const tabletUpright = { width: 768, height: 1024, deviceScaleFactor: 1 };
const LEVELS = ['cookingfun', 'doghouseRepairing', 'fridgeCleaning', 'dinnerTime', 'plantingTime',
  'roomCleaning', 'dogFeeding', 'toiletCleaning', 'dishesCleanup'];

// From the selection: opens a level by its button and leaves it by the home button, which
// marks it finished.
async function finishByHome(game, button, screen) {
  let mark = game.mark();
  await game.tap(button);
  await game.waitFor('screen', screen, { from: mark });
  await sleep(1200);
  mark = game.mark();
  await game.tap('homeButton');
  await game.waitFor('screen', 'SELECTION', { from: mark });
  await game.waitFor('pref', `${button} 1`, { from: mark });
}

async function toSelection(game) {
  await sleep(1000);
  const mark = game.mark();
  await game.tap('Jenny');
  await game.waitFor('screen', 'SELECTION', { from: mark });
}

const shown = (game, id) => game.evaluate((i) => {
  const e = document.getElementById(i);
  return !e.hidden && getComputedStyle(e).display !== 'none' && getComputedStyle(e).visibility !== 'hidden';
}, id);

const checks = [
  {
    name: 'the page loads, shows the main menu, and is a home-screen web app',
    run: async (t) => {
      t.game = await Game.open(t.browser, t.server.url, tabletHighDensity);
      const { game } = t;
      await game.waitFor('screen', 'MAINMENU');
      const page = await game.evaluate(() => ({
        backing: [canvas.width, canvas.height],
        css: [canvas.clientWidth, canvas.clientHeight],
        ratio: devicePixelRatio,
      }));
      // Sharp on a high-density screen: one canvas pixel per device pixel, where the browser
      // draws with WebGL (without it the canvas keeps the page's size and the browser scales it).
      const gl = await game.evaluate(() => !!document.createElement('canvas').getContext('webgl'));
      assert.deepEqual(page.backing, page.css.map((n) => Math.round(n * (gl ? page.ratio : 1))));
      // The game's picture fills the canvas's 4:3 middle, up to its corners.
      await sleep(500);
      const shot = path.join(t.report, `${t.engine.key}-menu.png`);
      await game.tab.screenshot(shot);
      const png = readPng(shot);
      const scale = png.width / (await game.evaluate(() => innerWidth));
      for (const [x, y] of [[20, 20], [1004, 20], [20, 748], [1004, 748]]) {
        const at = await game.pagePoint({ x, y });
        const rgb = png.pixel(Math.round(at.x * scale), Math.round(at.y * scale));
        assert.ok(rgb.some((v) => v > 40), `the canvas is black at the game's point ${x}, ${y}: ${rgb}`);
      }
      const app = await game.evaluate(async () => {
        const link = (rel) => document.querySelector(`link[rel="${rel}"]`);
        const meta = (name) => (document.querySelector(`meta[name="${name}"]`) || {}).content;
        const manifest = await (await fetch(link('manifest').href)).json();
        const picture = async (href) => {
          const r = await fetch(new URL(href, link('manifest').href));
          return r.ok && r.headers.get('content-type');
        };
        return {
          display: manifest.display,
          start: [manifest.start_url, manifest.scope],
          icons: await Promise.all(manifest.icons.map(async (i) => [i.sizes, i.purpose, await picture(i.src)])),
          touchIcon: [link('apple-touch-icon').sizes.value, await picture(link('apple-touch-icon').href)],
          capable: meta('apple-mobile-web-app-capable'),
          statusBar: meta('apple-mobile-web-app-status-bar-style'),
          viewport: meta('viewport'),
        };
      });
      assert.equal(app.display, 'standalone');
      assert.deepEqual(app.start, ['./', './']);
      for (const want of [['192x192', 'any', 'image/png'], ['512x512', 'any', 'image/png'], ['512x512', 'maskable', 'image/png']])
        assert.ok(app.icons.some((i) => i.join() === want.join()), `no icon ${want.join(' ')}: ${JSON.stringify(app.icons)}`);
      assert.deepEqual(app.touchIcon, ['180x180', 'image/png']);
      assert.equal(app.capable, 'yes');
      assert.equal(app.statusBar, 'black-translucent');
      assert.match(app.viewport, /viewport-fit=cover/);
      if (!t.engine.cannot.installability) {
        const { installabilityErrors } = await game.tab.cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, [], 'the browser would not install the page');
      }
      assert.deepEqual(game.errors, []);
    },
  },
  {
    name: 'the page keeps still: no zoom, no scrolling, no selection, no long-press menu, the safe area kept',
    run: async ({ game }) => {
      const still = await game.evaluate(() => {
        const style = getComputedStyle(document.body);
        const cancelled = (type, Kind = Event) => {
          const e = new Kind(type, { bubbles: true, cancelable: true });
          canvas.dispatchEvent(e);
          return e.defaultPrevented;
        };
        const rules = [...document.styleSheets].flatMap((s) => [...s.cssRules].map((r) => r.cssText)).join('\n');
        return {
          touchAction: [getComputedStyle(document.documentElement).touchAction, getComputedStyle(canvas).touchAction],
          select: style.userSelect || style.webkitUserSelect,
          callout: CSS.supports('-webkit-touch-callout', 'none') ? style.webkitTouchCallout : 'none',
          cancelled: [cancelled('dblclick', MouseEvent), cancelled('contextmenu', MouseEvent), cancelled('selectstart'),
            cancelled('gesturestart')],
          safeArea: ['left', 'top', 'right', 'bottom'].every((side) => rules.includes(`safe-area-inset-${side}`)),
        };
      });
      assert.deepEqual(still, {
        touchAction: ['none', 'none'], select: 'none', callout: 'none', cancelled: [true, true, true, true], safeArea: true,
      });
    },
  },
  {
    name: 'sound waits for the end of the first touch, then plays, and the touch picks a character',
    run: async (t) => {
      const { game } = t;
      const state = () => game.evaluate(() => Module.SDL2.audioContext.state);
      assert.equal(await state(), 'suspended');
      await sleep(1000);
      const mark = game.mark();
      const jenny = await game.at('Jenny');
      await game.touch('start', [jenny]);
      await sleep(150);
      // A mouse button counts as soon as it is down; a finger only when it lifts.
      if (!t.engine.cannot.touch) assert.equal(await state(), 'suspended', 'sound started at the start of a touch');
      await game.touch('end', []);
      await game.until('sound running', async () => (await state()) === 'running', 5000, 50);
      await game.waitFor('pref', 'Jenny 1', { from: mark });
      assert.ok(game.since(mark, 'cue').length > 0, 'the choice played no cue');
      await game.waitFor('screen', 'SELECTION', { from: mark });
      const time = () => game.evaluate(() => Module.SDL2.audioContext.currentTime);
      const before = await time();
      await sleep(300);
      assert.ok((await time()) > before, 'the sound clock stands still');
    },
  },
  {
    name: 'a grown-up is told once that the game keeps progress best from the home screen',
    run: async (t) => {
      const { game } = t;
      await game.until('the page asked to keep its storage',
        () => game.evaluate(() => window.tumblebrook.storageKept !== undefined), 10000);
      t.storageKept = await game.evaluate(() => window.tumblebrook.storageKept);
      // Headless browsers keep no site's storage for good unless it is installed.
      assert.equal(t.storageKept, false, 'the browser promised to keep the storage: nothing to show');
      assert.ok(await shown(game, 'notice'), 'no notice for the grown-up');
      assert.equal(await game.evaluate(() => localStorage.getItem('tumblebrook.homeScreenNotice')), '1');
    },
  },
  {
    name: 'a level played by touch: the cake kitchen opens, a tool dragged lands on its target, the page stays put',
    run: async (t) => {
      const { game } = t;
      // Without a graphics processor the browser draws the high-density page slowly, so the
      // rest plays at one pixel per point (in a window of another shape, letterboxed as well).
      await game.tab.setViewport(tabletPlain);
      await sleep(300);
      let mark = game.mark();
      await game.tap('cookingfun');
      await game.waitFor('screen', 'LEVEL0', { from: mark });
      await game.waitFor('cue', 'PlayhelpSound', { from: mark });
      await sleep(3500); // the kitchen hands over its first tool four seconds in
      mark = game.mark();
      await game.drag('flour', 'bowl');
      await game.waitFor('contact', 'flour bowl', { from: mark });
      await sleep(400);
      await game.tab.screenshot(path.join(t.report, `${t.engine.key}-cake-kitchen.png`));
      const view = await game.evaluate(() => ({
        scroll: [scrollX, scrollY],
        zoom: visualViewport ? visualViewport.scale : 1,
      }));
      assert.deepEqual(view, { scroll: [0, 0], zoom: 1 });
    },
  },
  {
    name: 'a second finger changes nothing',
    needs: ['fingers'],
    run: async ({ game }) => {
      const mark = game.mark();
      const free = await game.pagePoint({ x: 512, y: 700 });
      const home = await game.at('homeButton');
      await game.touch('start', [{ ...free, id: 1 }]);
      await sleep(50);
      await game.touch('start', [{ ...free, id: 1 }, { ...home, id: 2 }]);
      await sleep(80);
      await game.touch('end', [{ ...free, id: 1 }]);
      await sleep(50);
      await game.touch('end', []);
      await sleep(300);
      assert.deepEqual(game.since(mark, 'click'), []);
      assert.deepEqual(game.since(mark, 'screen'), []);
    },
  },
  {
    name: 'back leaves the level for the selection and the selection for the menu',
    run: async ({ game }) => {
      let mark = game.mark();
      await game.tab.back();
      await game.waitFor('screen', 'SELECTION', { from: mark });
      assert.equal(await game.pref('cookingfun'), 0, 'back marked the level as finished');
      mark = game.mark();
      await game.tab.back();
      await game.waitFor('screen', 'MAINMENU', { from: mark });
      // Forward has no meaning in the game: it stays on the menu.
      mark = game.mark();
      await game.tab.forward();
      await sleep(500);
      assert.deepEqual(game.since(mark, 'screen'), []);
      assert.equal(await game.evaluate(() => history.state.tumblebrook), 0);
    },
  },
  {
    name: 'the home button finishes the level; a reload keeps the character and the level, and says nothing again',
    run: async ({ game }) => {
      await toSelection(game);
      await finishByHome(game, 'cookingfun', 'LEVEL0');
      // Stored in the tab's turn, a moment after the game wrote it.
      await game.until('the progress stored', async () => {
        const stored = await game.storedProgress();
        return !!stored && stored.Jenny === 1 && stored.cookingfun === 1;
      }, 5000);
      await game.reload();
      await game.waitFor('screen', 'MAINMENU');
      assert.equal(await game.pref('Jenny'), 1);
      assert.equal(await game.pref('cookingfun'), 1);
      assert.deepEqual(game.since(0, 'pref'), [], 'the start wrote progress');
      await toSelection(game);
      await game.waitShown('cookingfun/1');
      await game.until('the page asked to keep its storage',
        () => game.evaluate(() => window.tumblebrook.storageKept !== undefined), 10000);
      assert.equal(await shown(game, 'notice'), false, 'the notice came again');
    },
  },
  {
    name: 'a level whose pictures have not arrived opens once they have, the selection playing meanwhile',
    run: async (t) => {
      // A copy of the site whose one level's pack the server does not have yet.
      const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tumblebrook-held-'));
      const site = path.join(scratch, 'site');
      fs.cpSync(t.site, site, { recursive: true });
      const held = fs.readdirSync(site).filter((n) => n.startsWith('assets-level3.'));
      assert.ok(held.length > 0, 'no pack of the dinner table');
      for (const n of held) fs.renameSync(path.join(site, n), path.join(scratch, n));
      const server = await serve(site, 0);
      const game = t.game;
      try {
        await game.load(() => game.tab.goto(server.url));
        await toSelection(game);
        let mark = game.mark();
        await game.tap('dinnerTime');
        await game.waitFor('screen-waits', 'LEVEL3', { from: mark });
        await sleep(1500);
        assert.deepEqual(game.since(mark, 'screen'), [], 'the level opened without its pictures');
        assert.ok(await game.canvasPoint('dinnerTime'), 'the selection went away');
        for (const n of held) fs.renameSync(path.join(scratch, n), path.join(site, n));
        await game.waitFor('screen', 'LEVEL3', { from: mark, timeout: 30000 });
        await sleep(800);
        const wrong = game.console.filter((l) => /error|cannot|tumblebrook:/i.test(l));
        assert.deepEqual(wrong, []);
      } finally {
        await server.stop();
        fs.rmSync(scratch, { recursive: true, force: true });
      }
      await game.load(() => game.tab.goto(t.server.url));
    },
  },
  {
    name: 'every level opens on the page, draws its pictures and says nothing is wrong',
    run: async (t) => {
      const { game } = t;
      await toSelection(game);
      for (const [n, button] of LEVELS.entries()) {
        const said = game.console.length;
        let mark = game.mark();
        await game.tap(button);
        await game.waitFor('screen', `LEVEL${n}`, { from: mark });
        await sleep(1000);
        if (t.engine.key === 'chromium') await game.tab.screenshot(path.join(t.report, `level${n}.png`));
        const wrong = game.console.slice(said).filter((l) => /warning|error|cannot/i.test(l));
        assert.deepEqual(wrong, [], `${button} said something is wrong`);
        mark = game.mark();
        await game.tab.back();
        await game.waitFor('screen', 'SELECTION', { from: mark });
      }
      assert.deepEqual(game.errors, []);
    },
  },
  {
    name: 'a refused write leaves the game playing and the last progress stored, and a grown-up sees a sign',
    run: async ({ game }) => {
      assert.equal(await shown(game, 'unsaved'), false, 'the sign shows while progress is stored');
      await game.evaluate(() => {
        Storage.prototype.setItem = function () {
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        };
      });
      await finishByHome(game, 'doghouseRepairing', 'LEVEL1');
      await game.waitForConsole('did not store the progress');
      assert.equal(await game.pref('doghouseRepairing'), 1, 'the game forgot what it played');
      assert.ok(await shown(game, 'unsaved'), 'no sign for the grown-up');
      const stored = await game.storedProgress();
      assert.equal(stored.cookingfun, 1);
      assert.equal(stored.doghouseRepairing, undefined);
      // Still playing.
      const mark = game.mark();
      await game.tap('cookingfun');
      await game.waitFor('screen', 'LEVEL0', { from: mark });
      await game.reload();
      assert.equal(await game.pref('cookingfun'), 1);
      assert.equal(await game.pref('doghouseRepairing'), 0);
      assert.equal(await shown(game, 'unsaved'), false);
    },
  },
  {
    name: 'stored progress with a bad value keeps every other key; unusable progress is kept aside',
    run: async ({ game }) => {
      const good = await game.storedProgress();
      const store = (text) => game.evaluate((s) => localStorage.setItem('tumblebrook.progress', s), text);
      await store(JSON.stringify({ ...good, Jenny: 'lots' }));
      await game.reload();
      await game.waitForConsole('"Jenny" is not a 32-bit whole number');
      assert.equal(await game.pref('cookingfun'), 1);
      assert.equal(await game.pref('Jenny'), 0);
      await store('{"cookingfun": 1');
      await game.reload();
      await game.waitForConsole('it was kept aside as tumblebrook.progress.broken');
      assert.equal(await game.pref('cookingfun'), 0);
      assert.equal(await game.evaluate(() => localStorage.getItem('tumblebrook.progress.broken')), '{"cookingfun": 1');
      await store(JSON.stringify(good));
      await game.reload();
      assert.equal(await game.pref('cookingfun'), 1);
    },
  },
  {
    name: 'held upright, the page shows a tablet turning instead of a small game',
    run: async (t) => {
      const { game } = t;
      await game.tab.setViewport(tabletUpright);
      await game.until('the page upright', () => game.evaluate(() => innerHeight > innerWidth), 5000);
      await sleep(300);
      assert.ok(await shown(game, 'turn'), 'no turning tablet');
      assert.equal(await shown(game, 'canvas'), false, 'the game still shows');
      const picture = await game.evaluate(() => {
        const img = document.querySelector('#turn img');
        return [img.complete && img.naturalWidth > 0, document.getElementById('turn').innerText.trim()];
      });
      assert.deepEqual(picture, [true, ''], 'the turning tablet is no picture, or says something');
      await game.tab.screenshot(path.join(t.report, `${t.engine.key}-upright.png`));
      await game.tab.setViewport(tabletPlain);
      await game.until('the page sideways', () => game.evaluate(() => innerWidth > innerHeight), 5000);
      await sleep(300);
      assert.equal(await shown(game, 'turn'), false);
      assert.ok(await shown(game, 'canvas'));
    },
  },
  {
    name: 'a new build replaces the old one whole, and older builds go',
    run: async (t) => {
      const { game } = t;
      await game.until('the offline copy', () => game.offlineCopySettled());
      const builds = [await game.evaluate(() => window.tumblebrook.build)];
      for (let n = 0; n < 2; ++n) {
        const next = makeNextBuild(t.site);
        await t.server.stop();
        t.server = await serve(next.folder, t.server.port);
        try {
          // Opening the game finds the new build; this page is still the one before it. Unless
          // the new build took over first: the browser and the running page both look for one,
          // and on a slow machine (WebKit on two busy cores) that look can finish before the
          // reloaded page is answered, which is then rightly the new build, whole.
          await game.reload();
          const opened = await game.evaluate(() => window.tumblebrook.build);
          assert.ok(opened === builds.at(-1) || opened === next.build,
            `the page opened build ${opened}, neither ${builds.at(-1)} nor ${next.build}`);
          builds.push(next.build);
          const kept = builds.slice(-2).map((b) => '-' + b);
          await game.until(`the build ${next.build} taking over`, async () => {
            const names = await game.cacheNames();
            return (await game.offlineCopySettled()) && names.length === kept.length &&
              names.every((name, i) => name.endsWith(kept[i]));
          });
          await game.reload();
          assert.equal(await game.evaluate(() => window.tumblebrook.build), next.build);
          await game.waitFor('screen', 'MAINMENU');
        } finally {
          t.cleanups.push(next.remove);
        }
      }
      // A pack still on its way when the new build takes over may be refused once by the
      // worker that is being replaced (Firefox says so in the console); the page asks again.
      const intercepted = /A ServiceWorker intercepted the request and encountered an unexpected error/;
      assert.deepEqual(game.errors.filter((e) => !intercepted.test(e)), []);
    },
  },
  {
    name: 'after the first visit the game opens and plays with no server',
    run: async (t) => {
      const { game } = t;
      await game.until('the offline copy', () => game.offlineCopySettled());
      // Nothing of this page may still be on its way: a reload aborts what is in flight, and
      // Firefox reports each aborted request its worker was answering as a page error.
      await game.until('every pack here', () => game.evaluate(() => !!window.tumblebrook.packsHereAt));
      const errorsBefore = game.errors.length;
      await t.server.stop();
      await game.reload();
      await game.waitFor('screen', 'MAINMENU');
      await sleep(1000);
      let mark = game.mark();
      await game.tap('John');
      await game.waitFor('screen', 'SELECTION', { from: mark });
      // A level's pictures come from the offline copy too.
      mark = game.mark();
      await game.tap('dishesCleanup');
      await game.waitFor('screen', 'LEVEL8', { from: mark });
      assert.deepEqual(game.errors.slice(errorsBefore), []);
    },
  },
];

module.exports = { checks };
