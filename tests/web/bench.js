// How big the browser build is and how long a page takes to its first frame, in each browser
// engine. Reported, never asserted: the figures depend on the machine.
//
//   node tests/web/bench.js SITE-FOLDER REPORT-FOLDER [ENGINE...] [--runs N]
//
// Sizes are what the server sends a browser that takes brotli (tools/web-serve.py sends the
// .br beside a file), for the whole site and for what the first frame needs (the page, the
// game's script and WebAssembly, the first screen's pack). Times run from the start of the
// page's navigation to the game's first frame on the canvas: cold (a fresh browser profile:
// nothing cached, no offline copy) from the local server, cold over a 20 Mbit/s line with a
// 40 ms round trip, and offline (the server stopped, the page opened again from the offline
// copy). Chromium slows its own network (DevTools); the other engines cannot, so for them the
// server itself is the slow line, and Chromium is measured that way too for comparison.
'use strict';

// Stopped from outside, the browsers and servers this started go too (their 'exit' handlers).
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(130));

const fs = require('node:fs');
const path = require('node:path');
const { Game, engine, serve } = require('./lib');

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args.splice(runsAt, 2)[1]) : 3;
const site = path.resolve(args[0] || 'build/web');
const report = path.resolve(args[1] || 'build/web-report');
const engines = args.length > 2 ? args.slice(2) : ['chromium', 'firefox', 'webkit'];
fs.mkdirSync(report, { recursive: true });

const tablet = { width: 1180, height: 820, deviceScaleFactor: 2 };
const line = { rate: 20, latency: 40 };
const devtoolsLine = { offline: false, latency: line.latency, downloadThroughput: (line.rate * 1e6) / 8, uploadThroughput: (5e6) / 8 };

function sizes() {
  const sent = (name) => {
    const br = path.join(site, name + '.br');
    return fs.statSync(fs.existsSync(br) ? br : path.join(site, name)).size;
  };
  const names = fs.readdirSync(site).filter((n) => !/\.(br|gz)$/.test(n)).sort();
  const firstPack = names.find((n) => /^assets-menu\./.test(n));
  const first = names.filter((n) => n === 'index.html' || n === firstPack || /^(page|tumblebrook)\.[a-z0-9]+\.(js|wasm)$/.test(n));
  const files = {};
  for (const n of names) files[n.replace(/\.[a-z0-9]+\.(js|wasm|pack)$/, '.$1')] = { bytes: fs.statSync(path.join(site, n)).size, sent: sent(n) };
  const sum = (list) => list.reduce((s, n) => s + sent(n), 0);
  return { files, sent: sum(names), firstFrameSent: sum(first) };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// One cold start in a fresh browser: the first frame's time, and (with `offline`) the time of
// a second start from the offline copy with the server stopped.
async function start(e, { devtools, slowServer, offline } = {}) {
  const server = await serve(site, 0, slowServer ? line : null);
  const browser = await e.launch();
  try {
    const tab = await browser.open(tablet);
    if (devtools) {
      await tab.cdp.send('Network.enable');
      await tab.cdp.send('Network.emulateNetworkConditions', devtools);
    }
    const game = new Game(tab);
    await game.load(() => tab.goto(server.url));
    if (!offline) return await game.evaluate(() => window.tumblebrook.firstFrameAt);
    await game.until('the offline copy', () => game.offlineCopySettled());
    await server.stop();
    await game.reload();
    return await game.evaluate(() => window.tumblebrook.firstFrameAt);
  } finally {
    await browser.close();
    await server.stop();
  }
}

async function main() {
  const result = { sizes: sizes(), firstFrameMs: {} };
  const kb = (n) => (n / 1024).toFixed(0) + ' KiB';
  console.log('browser build sizes (as stored / as sent with brotli):');
  for (const [name, s] of Object.entries(result.sizes.files))
    console.log(`  ${name.padEnd(24)} ${kb(s.bytes).padStart(10)} ${kb(s.sent).padStart(10)}`);
  console.log(`  ${'in all'.padEnd(24)} ${''.padStart(10)} ${kb(result.sizes.sent).padStart(10)}`);
  console.log(`  ${'for the first frame'.padEnd(24)} ${''.padStart(10)} ${kb(result.sizes.firstFrameSent).padStart(10)}`);
  console.log(`time from page load to first frame (median of ${runs}, ${tablet.width}x${tablet.height} at ${tablet.deviceScaleFactor}x where the engine can):`);
  for (const key of engines) {
    const e = engine(key);
    const plans = { local: {} };
    if (!e.cannot.throttle) plans['20 Mbit/s (DevTools)'] = { devtools: devtoolsLine };
    plans['20 Mbit/s (server)'] = { slowServer: true };
    plans.offline = { offline: true };
    const times = (result.firstFrameMs[e.name] = {});
    for (const [name, plan] of Object.entries(plans)) {
      const ms = [];
      try {
        for (let i = 0; i < runs; ++i) ms.push(await start(e, plan));
        times[name] = { median: Math.round(median(ms)), runs: ms.map(Math.round) };
      } catch (err) {
        // Said, and the other figures still taken: a benchmark asserts nothing.
        times[name] = { error: String(err.message).split('\n')[0] };
      }
      const t = times[name];
      console.log(`  ${e.name.padEnd(12)} ${name.padEnd(22)} ` +
        (t.error ? `not measured: ${t.error}` : `${String(t.median).padStart(6)} ms   (${t.runs.join(', ')})`));
    }
  }
  fs.writeFileSync(path.join(report, 'bench.json'), JSON.stringify(result, null, 2) + '\n');
}

main().catch((e) => {
  console.error(e && e.stack ? e.stack : e);
  process.exit(1);
});
