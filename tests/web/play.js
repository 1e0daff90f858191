// The browser build played the way a child plays it on a tablet, in one browser engine: real
// touch events on the page (the pointer where the engine's driver has no touch), the game's own
// trace read from the console, progress read back after reloads, offline after the first
// visit, and a newer build taking over from an older one. The checks are in checks.js.
//
//   node tests/web/play.js SITE-FOLDER REPORT-FOLDER ENGINE     (chromium, firefox or webkit)
//
// Prints one line per check (ok, FAIL, or skip with the reason) and a count; exits 1 when a
// check failed. After a failure the checks after it are not run (they build on its state).
'use strict';

// Stopped from outside, the browsers and servers this started go too (their 'exit' handlers).
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(130));

const fs = require('node:fs');
const path = require('node:path');
const { engine, serve } = require('./lib');
const { checks } = require('./checks');

const site = path.resolve(process.argv[2] || 'build/web');
const report = path.resolve(process.argv[3] || 'build/web-report');
const which = process.argv[4] || 'chromium';
fs.mkdirSync(report, { recursive: true });

async function main() {
  const e = engine(which);
  const t = { engine: e, site, report, cleanups: [] };
  t.server = await serve(site);
  t.browser = await e.launch();
  console.log(`${e.name}: ${await t.browser.version()}`);
  let passed = 0;
  let failed = 0;
  let skipped = 0;
  try {
    for (const check of checks) {
      if (failed) {
        console.log(`--   ${check.name} (not run after the failure)`);
        continue;
      }
      const missing = (check.needs || []).filter((n) => e.cannot[n]);
      if (missing.length) {
        ++skipped;
        console.log(`skip ${check.name}: ${missing.map((n) => e.cannot[n]).join('; ')}`);
        continue;
      }
      const started = Date.now();
      try {
        await check.run(t);
        ++passed;
        console.log(`ok   ${check.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (err) {
        ++failed;
        console.log(`FAIL ${check.name}`);
        console.error(err && err.stack ? err.stack : err);
        if (t.game) await t.game.tab.screenshot(path.join(report, `${e.key}-failed.png`)).catch(() => {});
      }
    }
  } finally {
    await t.browser.close().catch(() => {});
    await t.server.stop();
    for (const c of t.cleanups) c();
  }
  // The pointer stands in for touch where the driver has none: said once, with the reason.
  if (e.cannot.touch) console.log(`note: ${e.cannot.touch}`);
  if (e.cannot.density) console.log(`note: ${e.cannot.density}; the page is checked at one pixel per point`);
  console.log(`${e.name}: ${passed} passed, ${failed} failed, ${skipped} skipped`);
  return failed ? 1 : 0;
}

main().then((code) => process.exit(code), (err) => {
  console.error(err && err.stack ? err.stack : err);
  process.exit(1);
});
