// Figures of the browser build: download size (gzip, as a web server would send it), time from
// page load to the first frame the player can touch, and the frame rate of room 8 under the
// built-in player, in Debian's headless Chromium.
//
// usage: node bench.js BUILD_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { launch, startServer } = require('./chromium');

const buildDir = path.resolve(process.argv[2] || 'build/web');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function downloadSize() {
  let raw = 0, packed = 0;
  for (const f of ['tidyrooms.html', 'tidyrooms.js', 'tidyrooms.wasm', 'tidyrooms.data']) {
    const data = fs.readFileSync(path.join(buildDir, f));
    raw += data.length;
    packed += zlib.gzipSync(data, { level: 9 }).length;
  }
  return { raw, packed };
}

async function firstFrame(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.tidyFirstFrameMs, { timeout: 30000 });
  const ms = await page.evaluate(() => Module.tidyFirstFrameMs);
  await page.close();
  return ms;
}

async function roomFrameRate(browser, url, room, seconds) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  // The tutorial is marked seen: the built-in player plays the room itself.
  await page.goto(url + '?room=' + room + '&autoplay&seed=1&set=TUTORIAL=1', { waitUntil: 'load' });
  const frames = () => page.evaluate(() => (Module.calledRun ? JSON.parse(UTF8ToString(Module._tidy_state())) : null));
  for (let s = await frames(); !(s && s.scene === 'Room'); s = await frames()) await sleep(100);
  await sleep(3000); // the room's opening
  const a = await frames(), t0 = Date.now();
  await sleep(seconds * 1000);
  const b = await frames(), t1 = Date.now();
  await page.close();
  return ((b.frames - a.frames) * 1000) / (t1 - t0);
}

async function main() {
  const size = downloadSize();
  console.log('web download: ' + (size.packed / 1e6).toFixed(2) + ' MB gzip (' + (size.raw / 1e6).toFixed(2) +
    ' MB as built; aim under 3 MB)');
  const { server, url } = await startServer(buildDir);
  const { browser, done } = await launch();
  try {
    const times = [];
    for (let i = 0; i < 3; i++) times.push(await firstFrame(browser, url));
    times.sort((x, y) => x - y);
    console.log('web first frame: ' + Math.round(times[1]) + ' ms after the page starts loading (median of 3; aim under 1500)');
    console.log('web room 8 under autoplay: ' + (await roomFrameRate(browser, url, 8, 10)).toFixed(1) + ' frames a second (aim 60)');
  } finally {
    await done();
    server.kill('SIGTERM');
  }
}

main().catch((e) => {
  console.error('FAILED: ' + e.stack);
  process.exit(1);
});
