// The browser build played in Debian's headless Chromium the way a child plays it on a tablet:
// real touch events on the page, the game's own trace read from the console, progress read back
// after reloads, offline after the first visit, and a newer build taking over from an older one.
//
//   node tests/web/play.js SITE-FOLDER REPORT-FOLDER
//
// Prints one line per check and exits 1 at the first that fails.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Game, launchChromium, root, serve, sleep } = require('./lib');

const site = path.resolve(process.argv[2] || 'build/web');
const report = path.resolve(process.argv[3] || 'build/web-report');
fs.mkdirSync(report, { recursive: true });

// A tablet held sideways, at its own pixel density and at one pixel per point.
const tabletHighDensity = { width: 1180, height: 820, deviceScaleFactor: 2 };
const tabletPlain = { width: 1024, height: 700, deviceScaleFactor: 1 };

let checks = 0;
async function check(what, body) {
  const started = Date.now();
  try {
    await body();
  } catch (e) {
    console.log(`FAIL ${what}`);
    throw e;
  }
  ++checks;
  console.log(`ok   ${what} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
}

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

// The trace's details after a mark, of one kind.
const since = (game, mark, kind) => game.trace.slice(mark).filter((e) => e.kind === kind).map((e) => e.detail);

async function main() {
  let server = await serve(site);
  const browser = await launchChromium();
  let game;
  try {
    await check('the page loads, shows the main menu, and installs', async () => {
      game = await Game.open(browser, server.url, tabletHighDensity);
      await game.waitFor('screen', 'MAINMENU');
      const page = await game.page.evaluate(() => ({
        backing: [canvas.width, canvas.height],
        css: [innerWidth, innerHeight],
        ratio: devicePixelRatio,
      }));
      // Sharp on a high-density screen: one canvas pixel per device pixel.
      assert.deepEqual(page.backing, [page.css[0] * page.ratio, page.css[1] * page.ratio]);
      const { installabilityErrors } = await game.cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, [], 'the browser would not install the page');
      assert.deepEqual(game.errors, []);
    });

    await check('sound waits for the first touch, which also picks a character', async () => {
      assert.equal(await game.page.evaluate(() => Module.SDL2.audioContext.state), 'suspended');
      await sleep(1000);
      const mark = game.mark();
      await game.tap('Jenny');
      await game.waitFor('pref', 'Jenny 1', { from: mark });
      await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 });
      assert.ok(since(game, mark, 'cue').length > 0, 'the choice played no cue');
      await game.waitFor('screen', 'SELECTION', { from: mark });
    });

    await check('a level button opens the cake kitchen', async () => {
      // Without a graphics processor the browser draws the high-density page slowly, so the
      // rest plays at one pixel per point (in a window of another shape, letterboxed as well).
      await game.page.close();
      game = await Game.open(browser, server.url, tabletPlain);
      await game.waitFor('screen', 'MAINMENU');
      await sleep(1000);
      let mark = game.mark();
      await game.tap('Jenny');
      await game.waitFor('screen', 'SELECTION', { from: mark });
      mark = game.mark();
      await game.tap('cookingfun');
      await game.waitFor('screen', 'LEVEL0', { from: mark });
      await game.waitFor('cue', 'PlayhelpSound', { from: mark });
      await sleep(3500); // the kitchen hands over its first tool four seconds in
    });

    await check('a second finger changes nothing', async () => {
      const mark = game.mark();
      const free = await game.pagePoint({ x: 512, y: 700 });
      const home = await game.at('homeButton');
      await game.touch('touchStart', [{ ...free, id: 1 }]);
      await sleep(50);
      await game.touch('touchStart', [{ ...free, id: 1 }, { ...home, id: 2 }]);
      await sleep(80);
      await game.touch('touchEnd', [{ ...free, id: 1 }]);
      await sleep(50);
      await game.touch('touchEnd', []);
      await sleep(300);
      assert.deepEqual(since(game, mark, 'click'), []);
      assert.deepEqual(since(game, mark, 'screen'), []);
    });

    await check('a tool dragged by touch lands on its target, and the page stays put', async () => {
      const mark = game.mark();
      await game.drag('flour', 'bowl');
      await game.waitFor('contact', 'flour bowl', { from: mark });
      await sleep(400);
      await game.page.screenshot({ path: path.join(report, 'cake-kitchen.png') });
      const view = await game.page.evaluate(() => ({
        scroll: [scrollX, scrollY],
        zoom: visualViewport ? visualViewport.scale : 1,
      }));
      assert.deepEqual(view, { scroll: [0, 0], zoom: 1 });
    });

    await check('back leaves the level for the selection and the selection for the menu', async () => {
      let mark = game.mark();
      await game.page.goBack();
      await game.waitFor('screen', 'SELECTION', { from: mark });
      assert.equal(await game.pref('cookingfun'), 0, 'back marked the level as finished');
      mark = game.mark();
      await game.page.goBack();
      await game.waitFor('screen', 'MAINMENU', { from: mark });
      // Forward has no meaning in the game: it stays on the menu.
      mark = game.mark();
      await game.page.goForward();
      await sleep(500);
      assert.deepEqual(since(game, mark, 'screen'), []);
      assert.equal(await game.page.evaluate(() => history.state.tumblebrook), 0);
    });

    await check('the home button finishes the level, and back then goes to the menu', async () => {
      let mark = game.mark();
      await game.tap('Jenny');
      await game.waitFor('screen', 'SELECTION', { from: mark });
      await finishByHome(game, 'cookingfun', 'LEVEL0');
      await sleep(300);
      mark = game.mark();
      await game.page.goBack();
      await game.waitFor('screen', 'MAINMENU', { from: mark });
      const stored = await game.storedProgress();
      assert.equal(stored.Jenny, 1);
      assert.equal(stored.cookingfun, 1);
    });

    await check('a reload keeps the chosen character and the finished level', async () => {
      await game.reload();
      await game.waitFor('screen', 'MAINMENU');
      assert.equal(await game.pref('Jenny'), 1);
      assert.equal(await game.pref('cookingfun'), 1);
      assert.deepEqual(since(game, 0, 'pref'), [], 'the start wrote progress');
      await sleep(1000);
      const mark = game.mark();
      await game.tap('Jenny');
      await game.waitFor('screen', 'SELECTION', { from: mark });
      await game.waitShown('cookingfun/1');
    });

    await check('every level opens on the page, draws its pictures and says nothing is wrong', async () => {
      const levels = ['cookingfun', 'doghouseRepairing', 'fridgeCleaning', 'dinnerTime', 'plantingTime',
        'roomCleaning', 'dogFeeding', 'toiletCleaning', 'dishesCleanup'];
      for (const [n, button] of levels.entries()) {
        const said = game.console.length;
        let mark = game.mark();
        await game.tap(button);
        await game.waitFor('screen', `LEVEL${n}`, { from: mark });
        await sleep(1500);
        await game.page.screenshot({ path: path.join(report, `level${n}.png`) });
        const wrong = game.console.slice(said).filter((l) => /warning|error|cannot/i.test(l));
        assert.deepEqual(wrong, [], `${button} said something is wrong`);
        mark = game.mark();
        await game.page.goBack();
        await game.waitFor('screen', 'SELECTION', { from: mark });
      }
      assert.deepEqual(game.errors, []);
    });

    await check('a refused write leaves the game playing and the last progress stored', async () => {
      await game.page.evaluate(() => {
        Storage.prototype.setItem = function () {
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        };
      });
      await finishByHome(game, 'doghouseRepairing', 'LEVEL1');
      await game.waitForConsole('did not store the progress');
      assert.equal(await game.pref('doghouseRepairing'), 1, 'the game forgot what it played');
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
    });

    await check('stored progress with a bad value keeps every other key; unusable progress is kept aside', async () => {
      const good = await game.storedProgress();
      const store = (text) => game.page.evaluate((t) => localStorage.setItem('tumblebrook.progress', t), text);
      await store(JSON.stringify({ ...good, Jenny: 'lots' }));
      await game.reload();
      await game.waitForConsole('"Jenny" is not a 32-bit whole number');
      assert.equal(await game.pref('cookingfun'), 1);
      assert.equal(await game.pref('Jenny'), 0);
      await store('{"cookingfun": 1');
      await game.reload();
      await game.waitForConsole('it was kept aside as tumblebrook.progress.broken');
      assert.equal(await game.pref('cookingfun'), 0);
      assert.equal(await game.page.evaluate(() => localStorage.getItem('tumblebrook.progress.broken')),
        '{"cookingfun": 1');
      await store(JSON.stringify(good));
      await game.reload();
      assert.equal(await game.pref('cookingfun'), 1);
    });

    await check('a new build replaces the old one whole, and older builds go', async () => {
      const builds = [await game.page.evaluate(() => window.tumblebrook.build)];
      for (let n = 0; n < 2; ++n) {
        const next = makeNextBuild(site);
        await server.stop();
        server = await serve(next.folder, server.port);
        // Opening the game finds the new build; this page is still the one before it.
        await game.reload();
        assert.equal(await game.page.evaluate(() => window.tumblebrook.build), builds.at(-1));
        builds.push(next.build);
        const kept = builds.slice(-2).map((b) => '-' + b);
        await game.waitUntil(`the build ${next.build} taking over`, async () => {
          const names = await game.cacheNames();
          return game.offlineCopySettled() && names.length === kept.length &&
            names.every((n, i) => n.endsWith(kept[i]));
        });
        await game.reload();
        assert.equal(await game.page.evaluate(() => window.tumblebrook.build), next.build);
        await game.waitFor('screen', 'MAINMENU');
        fs.rmSync(next.scratch, { recursive: true, force: true });
      }
      assert.deepEqual(game.errors, []);
    });
    await check('after the first visit the game opens and plays with no server', async () => {
      await game.waitUntil('the offline copy', () => game.offlineCopySettled());
      await server.stop();
      await game.reload();
      await game.waitFor('screen', 'MAINMENU');
      await sleep(1000);
      const mark = game.mark();
      await game.tap('John');
      await game.waitFor('screen', 'SELECTION', { from: mark });
      assert.deepEqual(game.errors, []);
    });

  } finally {
    await browser.close();
    await server.stop();
  }
  console.log(`${checks} checks passed`);
}

// The next build of the same program: the site made again from the files of this one under
// another id, as tools/web.sh makes every build.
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
    path.join(root, 'dist', 'com.wexlorin.Tumblebrook.svg'), path.join(root, 'assets'), folder, '--build-id', build],
  { stdio: ['ignore', 'ignore', 'inherit'] });
  return { folder, build, scratch };
}

main().catch((e) => {
  console.error(e && e.stack ? e.stack : e);
  process.exit(1);
});
