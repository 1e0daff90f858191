// How big the browser build is and how long a page takes to its first frame, in Debian's
// headless Chromium. Reported, never asserted: the figures depend on the machine.
//
//   node tests/web/bench.js SITE-FOLDER REPORT-FOLDER [RUNS]
//
// Sizes are the files as served and gzip-compressed (what a server that compresses sends).
// Times run from the start of the page's navigation to the game's first frame on the canvas:
// cold (a fresh browser profile: nothing cached, no offline copy), cold over a line of a
// tablet's typical speed, and warm (started again from the offline copy).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { Game, launchChromium, serve } = require('./lib');

const site = path.resolve(process.argv[2] || 'build/web');
const report = path.resolve(process.argv[3] || 'build/web-report');
const runs = Number(process.argv[4] || 3);
fs.mkdirSync(report, { recursive: true });

const tablet = { width: 1180, height: 820, deviceScaleFactor: 2 };
// 20 Mbit/s down, 40 ms round trip.
const line = { offline: false, latency: 40, downloadThroughput: (20e6 / 8), uploadThroughput: (5e6 / 8) };

function sizes() {
  const out = { files: {}, total: 0, totalGzip: 0 };
  for (const name of fs.readdirSync(site).sort()) {
    const data = fs.readFileSync(path.join(site, name));
    const gzip = zlib.gzipSync(data, { level: 9 }).length;
    const kind = name.replace(/\.[a-z0-9]+\.(js|wasm|pack)$/, '.$1');
    out.files[kind] = { bytes: data.length, gzip };
    out.total += data.length;
    out.totalGzip += gzip;
  }
  return out;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function firstFrame(url, { conditions, warm } = {}) {
  const browser = await launchChromium();
  try {
    const game = await Game.open(browser, url, tablet, async (g) => {
      await g.cdp.send('Network.enable');
      if (conditions) await g.cdp.send('Network.emulateNetworkConditions', conditions);
    });
    if (warm) {
      await game.waitUntil('the offline copy', () => game.offlineCopySettled());
      await game.reload();
    }
    return await game.page.evaluate(() => window.tumblebrook.firstFrameAt);
  } finally {
    await browser.close();
  }
}

async function main() {
  const server = await serve(site);
  const result = { sizes: sizes(), firstFrameMs: {} };
  try {
    const plans = {
      cold: {},
      coldOver20Mbit: { conditions: line },
      warmFromOfflineCopy: { warm: true },
    };
    for (const [name, plan] of Object.entries(plans)) {
      const times = [];
      for (let i = 0; i < runs; ++i) times.push(await firstFrame(server.url, plan));
      result.firstFrameMs[name] = { median: Math.round(median(times)), runs: times.map(Math.round) };
    }
  } finally {
    await server.stop();
  }
  const kb = (n) => (n / 1024).toFixed(0) + ' KiB';
  console.log('browser build sizes (as served / gzip):');
  for (const [name, s] of Object.entries(result.sizes.files))
    console.log(`  ${name.padEnd(22)} ${kb(s.bytes).padStart(10)} ${kb(s.gzip).padStart(10)}`);
  console.log(`  ${'in all'.padEnd(22)} ${kb(result.sizes.total).padStart(10)} ${kb(result.sizes.totalGzip).padStart(10)}`);
  console.log(`time from page load to first frame (median of ${runs}, ${tablet.width}x${tablet.height} at ${tablet.deviceScaleFactor}x):`);
  for (const [name, t] of Object.entries(result.firstFrameMs))
    console.log(`  ${name.padEnd(22)} ${String(t.median).padStart(6)} ms   (${t.runs.join(', ')})`);
  fs.writeFileSync(path.join(report, 'bench.json'), JSON.stringify(result, null, 2) + '\n');
}

main().catch((e) => {
  console.error(e && e.stack ? e.stack : e);
  process.exit(1);
});
