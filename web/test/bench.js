// Figures of the browser build: download size (the bytes the page's server sends, and gzip of the
// files as built), time from page load to the first frame the player can touch, and the frame rate
// of room 8 under the built-in player, in Debian's headless Chromium: on a desktop page and on a
// phone held sideways (844 x 390 at 3x) with the processor as is and slowed four times.
//
// usage: node bench.js BUILD_DIR
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const { launch, startServer } = require('./chromium');

const buildDir = path.resolve(process.argv[2] || 'build/web');
const FILES = ['tidyrooms.html', 'tidyrooms.js', 'tidyrooms.wasm', 'tidyrooms.data'];
const DESKTOP = { width: 1280, height: 720 };
const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function gzipSize() {
  let raw = 0, packed = 0;
  for (const f of FILES) {
    const data = fs.readFileSync(path.join(buildDir, f));
    raw += data.length;
    packed += zlib.gzipSync(data, { level: 9 }).length;
  }
  return { raw, packed };
}

// The bytes of the body as the server sends it to a browser that takes gzip.
function servedBytes(url) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers: { 'Accept-Encoding': 'gzip' } }, (res) => {
      let n = 0;
      res.on('data', (d) => { n += d.length; });
      res.on('end', () => resolve({ bytes: n, encoding: res.headers['content-encoding'] || 'none' }));
    }).on('error', reject);
  });
}

async function firstFrame(browser, url) {
  const page = await browser.newPage();
  await page.setViewport(DESKTOP);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.tidyFirstFrameMs, { timeout: 30000 });
  const ms = await page.evaluate(() => Module.tidyFirstFrameMs);
  await page.close();
  return ms;
}

// Frames a second of the game and the 99th percentile of the page's frame times, with the size
// of the canvas's drawing in pixels.
async function roomFrameRate(browser, url, room, viewport, throttle, seconds) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const cdp = await page.createCDPSession();
  // The tutorial is marked seen: the built-in player plays the room itself.
  await page.goto(url + '?room=' + room + '&autoplay&seed=1&set=TUTORIAL=1', { waitUntil: 'load' });
  const frames = () => page.evaluate(() => (Module.calledRun ? JSON.parse(UTF8ToString(Module._tidy_state())) : null));
  for (let s = await frames(); !(s && s.scene === 'Room'); s = await frames()) await sleep(100);
  await sleep(3000); // the room's opening
  if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.evaluate(() => {
    window.benchGaps = [];
    let last = performance.now();
    const tick = (t) => { window.benchGaps.push(t - last); last = t; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const a = await frames(), t0 = Date.now();
  await sleep(seconds * 1000);
  const b = await frames(), t1 = Date.now();
  const { gaps, canvas } = await page.evaluate(() => ({
    gaps: window.benchGaps.slice(1), canvas: Module.canvas.width + 'x' + Module.canvas.height }));
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await page.close();
  gaps.sort((x, y) => x - y);
  const p99 = gaps.length ? gaps[Math.min(gaps.length - 1, Math.floor(gaps.length * 0.99))] : 0;
  return { fps: ((b.frames - a.frames) * 1000) / (t1 - t0), p99, canvas };
}

function report(what, r) {
  console.log('web room 8 under autoplay, ' + what + ': ' + r.fps.toFixed(1) + ' frames a second, p99 frame ' +
    Math.round(r.p99) + ' ms, canvas ' + r.canvas + ' pixels');
}

async function main() {
  const size = gzipSize();
  console.log('web files: ' + (size.raw / 1e6).toFixed(2) + ' MB as built, ' + (size.packed / 1e6).toFixed(2) +
    ' MB gzipped');
  const { server, url } = await startServer(buildDir);
  const { browser, done } = await launch();
  try {
    let sent = 0;
    const encodings = new Set();
    for (const f of FILES) {
      const got = await servedBytes(new URL(f, url).href);
      sent += got.bytes;
      encodings.add(got.encoding);
    }
    console.log('web download: ' + (sent / 1e6).toFixed(2) + ' MB sent by the page\'s server (encoding ' +
      [...encodings].join(', ') + '; aim under 3 MB)');
    const times = [];
    for (let i = 0; i < 3; i++) times.push(await firstFrame(browser, url));
    times.sort((x, y) => x - y);
    console.log('web first frame: ' + Math.round(times[1]) + ' ms after the page starts loading (median of 3; aim under 1500)');
    report('desktop 1280x720', await roomFrameRate(browser, url, 8, DESKTOP, 1, 10));
    report('phone 844x390 at 3x', await roomFrameRate(browser, url, 8, PHONE, 1, 10));
    report('phone 844x390 at 3x, processor slowed 4x', await roomFrameRate(browser, url, 8, PHONE, 4, 10));
  } finally {
    await done();
    server.kill('SIGTERM');
  }
}

main().catch((e) => {
  console.error('FAILED: ' + e.stack);
  process.exit(1);
});
