// Two windows of the game on one browser, as a family with the page open twice (a second
// window, a tab left open from yesterday): levels finished in both at the same moment are all
// kept, and a tab shows what another window did as soon as it comes to the front.
//
//   node tests/web/tabs.js SITE-FOLDER
//
// Prints one line per check and exits 1 at the first that fails.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { Game, engine, serve, sleep } = require('./lib');

const site = path.resolve(process.argv[2] || 'build/web');
const viewport = { width: 1024, height: 700, deviceScaleFactor: 1 };

let passed = 0;
async function check(what, body) {
  const started = Date.now();
  try {
    await body();
  } catch (e) {
    console.log(`FAIL ${what}`);
    throw e;
  }
  ++passed;
  console.log(`ok   ${what} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
}

// The page opened in the browser since `known` was taken.
async function newPageSince(browser, known) {
  const target = await browser.waitForTarget((t) => t.type() === 'page' && !known.has(t));
  return target.page();
}

// Game.open makes its tab with `open()`; this one makes each in a window of its own, so both
// games are shown and play at once (a tab behind another gets no frames).
function windows(chromium) {
  const browser = chromium.puppeteer;
  return {
    async open(viewport) {
      const known = new Set(browser.targets());
      const session = await browser.target().createCDPSession();
      await session.send('Target.createTarget', { url: 'about:blank', newWindow: true });
      await session.detach();
      const tab = await chromium.tabOf(await newPageSince(browser, known));
      await tab.setViewport(viewport);
      return tab;
    },
  };
}

// From the main menu: a character is chosen and the selection is up.
async function toSelection(game, character) {
  await game.waitFor('screen', 'MAINMENU');
  await sleep(1000);
  const mark = game.mark();
  await game.tap(character);
  await game.waitFor('screen', 'SELECTION', { from: mark });
}

async function openLevel(game, button, screen) {
  const mark = game.mark();
  await game.tap(button);
  await game.waitFor('screen', screen, { from: mark });
  await sleep(1200);
}

// What the game in that window knows of the levels, keyed by level.
async function finished(game, buttons) {
  const out = {};
  for (const b of buttons) out[b] = await game.pref(b);
  return out;
}

async function main() {
  const server = await serve(site);
  const chromium = await engine('chromium').launch();
  const browser = chromium.puppeteer;
  try {
    // One window with the first game, a second window with the other.
    const a = await Game.open(chromium, server.url, viewport);
    const b = await Game.open(windows(chromium), server.url, viewport);
    await Promise.all([toSelection(a, 'John'), toSelection(b, 'Malica')]);

    // Three rounds, each with two levels left by their home buttons at the same moment.
    const rounds = [
      ['cookingfun', 'LEVEL0', 'doghouseRepairing', 'LEVEL1'],
      ['fridgeCleaning', 'LEVEL2', 'dinnerTime', 'LEVEL3'],
      ['plantingTime', 'LEVEL4', 'dogFeeding', 'LEVEL6'],
    ];
    const done = [];
    for (const [buttonA, screenA, buttonB, screenB] of rounds) {
      await check(`${buttonA} and ${buttonB}, finished at the same moment in two windows, are both kept`, async () => {
        await Promise.all([openLevel(a, buttonA, screenA), openLevel(b, buttonB, screenB)]);
        const marks = [a.mark(), b.mark()];
        await Promise.all([a.tap('homeButton'), b.tap('homeButton')]);
        await Promise.all([
          a.waitFor('pref', `${buttonA} 1`, { from: marks[0] }),
          b.waitFor('pref', `${buttonB} 1`, { from: marks[1] }),
        ]);
        done.push(buttonA, buttonB);
        // What is stored, read by a page that played none of it, once every write has reached it.
        await sleep(1000);
        const reader = await browser.newPage();
        await reader.goto(server.url + 'manifest.webmanifest');
        const stored = JSON.parse(await reader.evaluate(() => localStorage.getItem('tumblebrook.progress')));
        await reader.close();
        for (const button of done) assert.equal(stored[button], 1, `${button} was lost: ${JSON.stringify(stored)}`);
      });
    }

    await check('a tab shows the level another window finished when it comes to the front', async () => {
      // Something else is opened in front of the first game, in its window.
      const known = new Set(browser.targets());
      await a.tab.page.evaluate((address) => window.open(address), server.url + 'manifest.webmanifest');
      const cover = await newPageSince(browser, known);
      assert.equal(await a.tab.page.evaluate(() => document.visibilityState), 'hidden');
      assert.equal(await b.tab.page.evaluate(() => document.visibilityState), 'visible');
      await openLevel(b, 'toiletCleaning', 'LEVEL7');
      const mark = b.mark();
      await b.tap('homeButton');
      await b.waitFor('pref', 'toiletCleaning 1', { from: mark });
      done.push('toiletCleaning');
      await sleep(500);
      await a.tab.page.bringToFront();
      await cover.close();
      const all = Object.fromEntries(done.map((button) => [button, 1]));
      await a.until('the first game knowing every level', async () =>
        JSON.stringify(await finished(a, done)) === JSON.stringify(all), 5000);
      for (const button of done) await a.waitShown(`${button}/1`);
      assert.deepEqual(await finished(b, done), all);
      assert.deepEqual([...a.errors, ...b.errors], []);
    });
  } finally {
    await chromium.close();
    await server.stop();
  }
  console.log(`${passed} checks passed`);
}

main().catch((e) => {
  console.error(e && e.stack ? e.stack : e);
  process.exit(1);
});
