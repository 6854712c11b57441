// Plays the browser build in Debian's headless Chromium: a first start (tutorial and all) to room 1 by touch on a
// phone-sized landscape page, each scene filling the page to its edges (a 4:3 tablet's too), a
// tool dragged by finger and one by mouse on a desktop-sized page, each seen in the game's task
// counter; a reload that keeps the progress; sound started by one
// tap under the browser's own autoplay rule and hushed in a hidden tab; a phone turned upright
// pausing the room; a failed save said on screen; flags smuggled in the address refused on the
// page; a replay saved from the options menu; the page and the game in the browser's language; two tabs never lowering the stored progress; a link's testers' flags never reaching the save; play without a network, and a new build
// taken whole or not at all; no page error.
//
// usage: node browser_test.js BUILD_DIR [SCREENSHOT_DIR]
'use strict';
const { execFileSync } = require('child_process');
const zlib = require('zlib');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromiumPath, startServer, launch } = require('./chromium');

const buildDir = path.resolve(process.argv[2] || 'build/web');
const shotDir = process.argv[3] ? path.resolve(process.argv[3]) : null;
const PHONE = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const UPRIGHT = { ...PHONE, width: 390, height: 844 };
const DESKTOP = { width: 1280, height: 720 };
const TABLET = { width: 1024, height: 768, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }; // 4:3

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class Failure extends Error {}
function check(ok, message) {
  if (!ok) throw new Failure(message);
  console.log('ok: ' + message);
}

// Runs a function in the page as its own script would. Puppeteer's evaluate runs it as a user
// gesture, which would let the page start its sound without the player: never used here.
const sessions = new WeakMap();
async function run(page, fn, ...args) {
  let cdp = sessions.get(page);
  if (!cdp) sessions.set(page, (cdp = await page.createCDPSession()));
  const expression = '(' + fn.toString() + ')(...' + JSON.stringify(args) + ')';
  const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) {
    const e = r.exceptionDetails;
    throw new Error('in the page: ' + (e.exception && e.exception.description ? e.exception.description : e.text));
  }
  return r.result.value;
}

async function until(page, what, fn, seconds, ...args) {
  const end = Date.now() + seconds * 1000;
  while (!(await run(page, fn, ...args).catch(() => false))) {
    if (Date.now() > end) throw new Failure('timed out waiting for ' + what);
    await sleep(100);
  }
}

// The game's state, or null before it starts (and while a page is being replaced).
async function state(page) {
  return run(page, () => (window.Module && Module.calledRun ? JSON.parse(UTF8ToString(Module._tidy_state())) : null))
    .catch(() => null);
}

async function waitFor(page, what, test, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    last = await state(page);
    if (last && test(last)) return last;
    await sleep(100);
  }
  throw new Failure('timed out waiting for ' + what + ' (scene ' + (last && last.scene) + ')');
}

// An object's centre in page pixels: its reference-screen point through the canvas's letterbox.
async function pagePoint(page, target) {
  const p = await run(page, (t) => {
    const at = JSON.parse(Module.ccall('tidy_screen_point', 'string', ['string'], [t]));
    if (!at) return null;
    const r = Module.canvas.getBoundingClientRect();
    const s = Math.min(r.width / 1920, r.height / 1080);
    return { x: r.left + (r.width - 1920 * s) / 2 + at[0] * s, y: r.top + (r.height - 1080 * s) / 2 + (1080 - at[1]) * s };
  }, target);
  if (!p) throw new Failure('no object ' + target + ' on the screen');
  return p;
}

async function tap(page, target) {
  const p = await pagePoint(page, target);
  await page.touchscreen.tap(p.x, p.y);
}

async function click(page, target) {
  const p = await pagePoint(page, target);
  await page.mouse.click(p.x, p.y);
}

// A finger (or the mouse) held on `from`, moved over a second to `to`, lifted there.
async function drag(page, from, to, useTouch) {
  const a = await pagePoint(page, from);
  const b = await pagePoint(page, to);
  const steps = 30;
  if (useTouch) await page.touchscreen.touchStart(a.x, a.y);
  else {
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
  }
  for (let i = 1; i <= steps; i++) {
    const x = a.x + ((b.x - a.x) * i) / steps, y = a.y + ((b.y - a.y) * i) / steps;
    if (useTouch) await page.touchscreen.touchMove(x, y);
    else await page.mouse.move(x, y);
    await sleep(33);
  }
  await sleep(300);
  if (useTouch) await page.touchscreen.touchEnd();
  else await page.mouse.up();
}

async function shot(page, name) {
  if (!shotDir) return;
  fs.mkdirSync(shotDir, { recursive: true });
  await page.screenshot({ path: path.join(shotDir, name + '.png') });
  console.log('screenshot: ' + path.join(shotDir, name + '.png'));
}

// An 8-bit RGB or RGBA PNG (what the browser's screenshots are) as its width, height and pixels.
function decodePng(png) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error('an unexpected PNG');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') data.push(body);
    else if (type === 'IEND') break;
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data)), stride = width * channels, px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1);
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? px[y * stride + x - channels] : 0, b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? px[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const add = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      px[y * stride + x] = (line[x] + add) & 255;
    }
  }
  return { width, height, at: (x, y) => px.subarray((y * width + x) * channels, (y * width + x) * channels + 3) };
}

// The page's outer rows and columns show the scene to every edge: no pixel of a bar, black or the
// game's own screen colour, is left where the scene does not reach.
async function edgeToEdge(page, what) {
  const image = decodePng(await page.screenshot());
  const bar = ([r, g, b]) => (r < 6 && g < 6 && b < 6) ||
    (Math.abs(r - 0x2b) <= 3 && Math.abs(g - 0x22) <= 3 && Math.abs(b - 0x33) <= 3);
  let bars = 0;
  for (let x = 0; x < image.width; x++) bars += bar(image.at(x, 0)) + bar(image.at(x, image.height - 1));
  for (let y = 0; y < image.height; y++) bars += bar(image.at(0, y)) + bar(image.at(image.width - 1, y));
  check(bars === 0, what + ' fills the page edge to edge (' + bars + ' bar pixels at its edges)');
}

function watchErrors(page, errors) {
  page.on('pageerror', (e) => errors.push('page error: ' + e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push('console error: ' + m.text());
  });
}

// A drag of the room's first tool to its dirt must raise the task counter.
async function dragToolToDirt(page, tool, dirt, useTouch) {
  const before = (await state(page)).classState.GameData.CompletedTasks;
  await drag(page, tool, dirt, useTouch);
  const after = await waitFor(page, 'the task counter to rise', (s) => s.classState.GameData.CompletedTasks > before, 10);
  check(after.classState.GameData.CompletedTasks === before + 1,
    (useTouch ? 'touch' : 'mouse') + ' drag of ' + tool + ' cleaned ' + dirt + ' (tasks ' + before + ' -> ' +
      after.classState.GameData.CompletedTasks + ')');
}

function findObject(nodes, suffix) {
  for (const n of nodes || []) {
    if (n.path.endsWith(suffix)) return n;
    const found = findObject(n.children, suffix);
    if (found) return found;
  }
  return null;
}

// Room 1's smallest thing to carry (0.63 world units across) pressed by a finger beside it, off
// its own area: the finger's reach still picks it up and it follows that finger, while a second
// finger put down, moved and lifted elsewhere changes nothing.
async function pickSmallThingBesideIt(page) {
  const name = 'ImageBG/Room1/A12/BabyMonitor';
  const before = findObject((await state(page)).objects, name);
  if (!before) throw new Failure('no ' + name + ' in the room');
  const [x, y] = before.position;
  const a = await pagePoint(page, '@' + (x + 0.45) + ',' + y);
  const other = await pagePoint(page, '@' + (x + 4) + ',' + (y + 2));
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 5, radiusY: 5, force: 1 })) });
  const first = (i) => ({ x: a.x, y: a.y - 6 * i, id: 1 });
  await touch('touchStart', [first(0)]);
  for (let i = 1; i <= 10; i++) {
    const points = [first(i)];
    if (i >= 3 && i < 8) points.push({ x: other.x - 20 * i, y: other.y, id: 2 }); // the second finger
    await touch(i === 3 ? 'touchStart' : 'touchMove', points);
    await sleep(33);
  }
  await sleep(200);
  const held = findObject((await state(page)).objects, name);
  await touch('touchEnd', []);
  await cdp.detach();
  check(held.position[1] > y + 0.3 && Math.abs(held.position[0] - x) < 1,
    'a touch 0.45 beside ' + name + ' picked it up and a second finger did not take it (' + x.toFixed(2) + ', ' +
      y.toFixed(2) + ' -> ' + held.position[0].toFixed(2) + ', ' + held.position[1].toFixed(2) + ')');
}

// Waits until an object has stood still for half a second.
async function settled(page, name, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    const o = findObject((await state(page)).objects, name);
    const at = o && o.position.join(',');
    if (at && at === last) return;
    last = at;
    await sleep(500);
  }
  throw new Failure(name + ' did not come to rest');
}

async function setHidden(page, hidden) {
  await run(page, (h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function audioState(page) {
  return run(page, () => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
}

async function waitForAudio(page, wanted, seconds = 5) {
  const end = Date.now() + seconds * 1000;
  let now = await audioState(page);
  while (now !== wanted && Date.now() < end) {
    await sleep(100);
    now = await audioState(page);
  }
  return now;
}

// A hidden tab pauses the game, stops its clock and hushes its sound; shown again, it goes on.
async function hiddenTabPauses(page) {
  check((await waitForAudio(page, 'running')) === 'running', 'the sound runs after the mouse played');
  await setHidden(page, true);
  await sleep(300);
  const a = await state(page);
  await sleep(1500);
  const b = await state(page);
  check(b.frames === a.frames && b.classState.GameData.TimeLeft === a.classState.GameData.TimeLeft,
    'a hidden tab stops the game (frames ' + a.frames + ' -> ' + b.frames + ', time left ' +
      a.classState.GameData.TimeLeft + ' -> ' + b.classState.GameData.TimeLeft + ')');
  check((await audioState(page)) === 'suspended', 'a hidden tab hushes the sound');
  await setHidden(page, false);
  await waitFor(page, 'frames after the tab is shown again', (s) => s.frames > b.frames + 10, 5);
  check(true, 'the game goes on when the tab is shown again');
  check((await waitForAudio(page, 'running')) === 'running', 'the sound comes back with the tab');
}

async function shown(page, id) {
  return run(page, (i) => getComputedStyle(document.getElementById(i)).display !== 'none', id);
}

// Held upright the phone shows "Turn your phone to play" and the room stands still; turned back,
// the pause pop-up waits for the player.
async function uprightPauses(page) {
  await page.setViewport(UPRIGHT);
  await sleep(500);
  const a = await state(page);
  await sleep(2000);
  const b = await state(page);
  check((await shown(page, 'turn')) && b.frames === a.frames &&
    b.classState.GameData.TimeLeft === a.classState.GameData.TimeLeft,
    'upright, the phone asks to be turned and the room stands still (time left ' + a.classState.GameData.TimeLeft +
      ' -> ' + b.classState.GameData.TimeLeft + ')');
  await shot(page, 'phone-upright');
  await page.setViewport(PHONE);
  const c = await waitFor(page, 'the pause pop-up after turning back', (st) => st.classState.MenuManager.activeMenu === 'PopUpPause', 5);
  check(c.classState.RoomScene.bPause && c.classState.GameData.TimeLeft === a.classState.GameData.TimeLeft,
    'turned back, the room waits under its pause pop-up');
  await sleep(700);
  await shot(page, 'phone-turned-back');
}

// The site's storage cleared under the game while it cannot be opened again: the save fails and
// the game says so; once the storage opens again the progress is written whole, notice gone.
async function failedSaveIsShown(page, origin, errors) {
  const cdp = await page.createCDPSession();
  await run(page, () => {
    window.testOpen = IDBFactory.prototype.open;
    IDBFactory.prototype.open = () => { throw new DOMException('storage refused by the test', 'UnknownError'); };
  });
  await cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
  const before = (await state(page)).settings.SoundOn;
  await tap(page, 'Canvas/BtnSound');
  await waitFor(page, 'the save notice', (st) => findObject(st.objects, 'SaveNotice') && st.settings.SoundOn !== before, 10);
  check(true, 'a failed save shows "progress cannot be saved"');
  await shot(page, 'phone-save-notice');
  await run(page, () => { IDBFactory.prototype.open = window.testOpen; });
  await waitFor(page, 'the notice to go', (st) => !findObject(st.objects, 'SaveNotice'), 15);
  check(true, 'the notice goes once the storage takes the saves again');
  await cdp.detach();
  for (let i = errors.length - 1; i >= 0; i--)
    if (errors[i].includes('progress could not be written to the browser storage')) errors.splice(i, 1);
  await page.reload({ waitUntil: 'load' });
  const s = await waitFor(page, 'the home scene after the storage came back', (st) => st.scene === 'Home', 30);
  check(s.settings.SoundOn !== before && s.settings.appStartedNumber === 3,
    'the progress made while the storage was gone was kept (SoundOn ' + s.settings.SoundOn + ', appStartedNumber ' +
      s.settings.appStartedNumber + ')');
}

// Flags with "=" or "--" hidden in their names, and one left empty: none reaches the game, the
// page names each, and the save stays a save.
async function smuggledFlagsRefused(page, url) {
  const cases = [
    ['?dump%3D%2Fsave%2Fsettings.json&frames=60', 'dump=/save/settings.json'],
    ['?headless%3Dtrue', 'headless=true'],
    ['?--dump=/save/settings.json', '--dump=/save/settings.json'],
    ['?room=1&set=TUTORIAL=1&save-dir=/elsewhere', 'save-dir=/elsewhere'],
  ];
  for (const [address, named] of cases) {
    await page.goto(url + address, { waitUntil: 'load' });
    await until(page, 'the game to start', () => window.Module && Module.calledRun && Module.FS.analyzePath('/save/settings.json').exists, 30);
    await sleep(2000); // a dump would be written when the 60 frames are over
    const seen = await run(page, () => ({
      notice: document.getElementById('notice').textContent,
      saved: JSON.parse(new TextDecoder().decode(Module.FS.readFile('/save/settings.json'))),
      files: Module.FS.readdir('/save'),
      elsewhere: Module.FS.analyzePath('/elsewhere').exists,
    }));
    check(seen.notice.includes('"' + named + '"') && !seen.saved.objects && seen.saved.appStartedNumber > 0 &&
      !seen.elsewhere && seen.files.every((f) => f === '.' || f === '..' || f.startsWith('settings.json')),
      address + ' is refused on the page and the save stays the game\'s settings');
  }
  await shot(page, 'desktop-refused-flag');
  // A flag left empty is blamed itself, not a flag nobody typed.
  await page.goto(url + '?room=', { waitUntil: 'load' });
  await until(page, 'the page to say why', () => /could not start/.test(document.getElementById('status').textContent), 30);
  const why = await run(page, () => document.getElementById('status').textContent);
  check(why.includes('--room') && !why.includes('save-dir'), 'an empty ?room= names --room (' + why.replace(/\n/g, ' ') + ')');
}

// "Save a replay" in the room's options menu downloads the run so far; the desktop program plays it
// to the same end (when the native build is named: TIDY_NATIVE=path/to/tidyrooms).
async function replaySaved(page) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tidyrooms-replay-'));
  try {
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await click(page, 'Canvas/HUD/BtnMenu');
    await sleep(800);
    await shot(page, 'desktop-options-menu');
    await click(page, 'Canvas/HUD/MoreOptionsMenu/ReplayPanel/BtnSaveReplay');
    await until(page, 'the page to say the replay is saved', () => /replay/i.test(document.getElementById('notice').textContent), 10);
    let files = [];
    for (let i = 0; i < 50 && !(files = fs.readdirSync(folder).filter((f) => f.endsWith('.json'))).length; i++) await sleep(100);
    await cdp.detach();
    check(files.length === 1 && /^tidyrooms-replay-[\d-]+\.json$/.test(files[0]), 'the options menu saved a replay (' + files.join(', ') + ')');
    const file = path.join(folder, files[0]);
    const recording = JSON.parse(fs.readFileSync(file, 'utf8'));
    check(recording.format === 'tidyrooms-replay' && recording.frames > 0 && recording.events.length > 0 &&
      recording.end.scene === 'Room' && recording.flags.room === 1,
      'the replay holds the run: ' + recording.frames + ' frames, ' + recording.events.length + ' events, ' +
        fs.statSync(file).size + ' bytes');
    const native = process.env.TIDY_NATIVE;
    if (!native || !fs.existsSync(native)) return;
    const played = require('child_process').spawnSync(native, ['--headless', '--replay', file], { encoding: 'utf8' });
    check(played.status === 0 && /ends as the recorded run did/.test(played.stdout),
      'the desktop program replays it to the same end (' + (played.stdout + played.stderr).trim().split('\n').filter((l) => l.startsWith('replay')).join(' ') + ')');
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// Tab A plays with progress; tab B, opened meanwhile, says the game is elsewhere and takes it over
// with one tap; A stops and, even closed, writes nothing more; the progress is the one A made.
async function oneTabPlays(browser, url, errors) {
  const a = await browser.newPage();
  watchErrors(a, errors);
  await a.setViewport(DESKTOP);
  await a.goto(url, { waitUntil: 'load' });
  await waitFor(a, 'tab A at home', (st) => st.scene === 'Home', 30);
  // Progress written where the game keeps it (a link's ?set= would be a tester's run, never saved).
  await run(a, () => {
    const saved = JSON.parse(new TextDecoder().decode(Module.FS.readFile('/save/settings.json')));
    Module.FS.writeFile('/save/settings.json', JSON.stringify({ ...saved, TUTORIAL: 1, LastLevel: 3 }));
    Module.tidySyncSaves();
  });
  await sleep(500);
  await a.reload({ waitUntil: 'load' });
  await waitFor(a, 'tab A at home with its progress',
    (st) => st.scene === 'Home' && st.settings.LastLevel === 3 && st.settings.TUTORIAL === 1, 30);
  const b = await browser.newPage();
  watchErrors(b, errors);
  await b.setViewport(PHONE);
  await b.goto(url, { waitUntil: 'load' });
  await until(b, 'the second tab to say where the game is', () => getComputedStyle(document.getElementById('elsewhere')).display !== 'none', 15);
  check((await state(b)) === null, 'a second tab says "The game is open in another tab" and does not start');
  await shot(b, 'phone-elsewhere');
  const reloaded = b.waitForNavigation({ waitUntil: 'load' });
  await b.tap('#play-here');
  await reloaded;
  let s = await waitFor(b, 'tab B at home', (st) => st.scene === 'Home', 30);
  check(s.settings.LastLevel === 3 && s.settings.TUTORIAL === 1, 'tab B took the game over with tab A\'s progress');
  const frames = (await run(a, () => JSON.parse(UTF8ToString(Module._tidy_state())).frames));
  await sleep(1000);
  check((await shown(a, 'elsewhere')) && (await run(a, () => JSON.parse(UTF8ToString(Module._tidy_state())).frames)) === frames,
    'tab A stopped and says the game is open in another tab');
  // A's stale copy must not come back: not from its own copying, nor as it closes.
  await run(a, () => {
    Module.FS.writeFile('/save/settings.json', '{"LastLevel": 1, "TUTORIAL": 0}');
    Module.tidySyncSaves();
  });
  await a.close();
  await sleep(1500);
  // B's own change, which A's memory does not have: its start counted (and its rate pop-up's
  // count started over, every sixth start).
  const started = (await state(b)).settings.appStartedNumber;
  await b.close();
  const c = await browser.newPage();
  watchErrors(c, errors);
  await c.setViewport(DESKTOP);
  await c.goto(url, { waitUntil: 'load' });
  s = await waitFor(c, 'a new tab at home', (st) => st.scene === 'Home', 30);
  check(s.settings.LastLevel === 3 && s.settings.TUTORIAL === 1 && s.settings.appStartedNumber === started + 1,
    'a new tab finds the progress of both tabs, none lowered (LastLevel ' + s.settings.LastLevel + ', TUTORIAL ' +
      s.settings.TUTORIAL + ', appStartedNumber ' + started + ' -> ' + s.settings.appStartedNumber + ')');
  return c;
}

// A link with testers' flags (here one that would lock the rooms again) is a tester's run: the page
// says so, and neither its flags nor a change made in it reach the save.
async function linkLeavesTheSave(page, url) {
  const before = (await state(page)).settings;
  await page.goto(url + '?set=LastLevel=1&set=TUTORIAL=0&set=alreadyRated=1', { waitUntil: 'load' });
  await waitFor(page, 'home from the link', (st) => st.scene === 'Home' && st.settings.LastLevel === 1, 30);
  const notice = await run(page, () => document.getElementById('notice').textContent);
  check(/tester/.test(notice), 'a link with ?set= says it is a tester\'s run (' + notice + ')');
  await shot(page, 'desktop-tester-run');
  await sleep(1000);
  await click(page, 'Canvas/BtnSound');
  await waitFor(page, 'the sound switch in the link\'s run', (st) => st.settings.SoundOn !== before.SoundOn, 10);
  await sleep(1500); // time for a copy to the browser storage, were one made
  await page.goto(url, { waitUntil: 'load' });
  const s = await waitFor(page, 'home after a plain start', (st) => st.scene === 'Home', 30);
  check(s.settings.LastLevel === before.LastLevel && s.settings.TUTORIAL === before.TUTORIAL &&
    s.settings.SoundOn === before.SoundOn && s.settings.alreadyRated === before.alreadyRated,
    'a plain start after the link and a saved change keeps the progress (LastLevel ' + s.settings.LastLevel +
      ', TUTORIAL ' + s.settings.TUTORIAL + ', SoundOn ' + s.settings.SoundOn + ')');
}

// The page is installable and plays with no network once loaded: its manifest and icons, its
// service worker, and a reload offline reaching home with the progress.
async function playsOffline(page) {
  const made = await run(page, async () => {
    const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    const sizes = [];
    for (const icon of manifest.icons) {
      const img = new Image();
      img.src = icon.src;
      await img.decode();
      sizes.push(icon.sizes + '=' + img.naturalWidth + 'x' + img.naturalHeight);
    }
    await navigator.serviceWorker.ready;
    return { manifest, sizes, caches: await caches.keys(), build: document.querySelector('meta[name=tidy-build]').content };
  });
  const m = made.manifest;
  check(m.name === 'Tidy Rooms' && m.short_name && m.display === 'fullscreen' && m.orientation === 'landscape' &&
    m.theme_color && made.sizes.includes('192x192=192x192') && made.sizes.includes('512x512=512x512'),
    'the page links its manifest (' + made.sizes.join(', ') + ')');
  check(made.caches.length === 1 && made.caches[0] === 'tidyrooms-' + made.build, 'the service worker keeps build ' + made.build);
  const before = (await state(page)).settings;
  await page.setOfflineMode(true);
  try {
    await page.reload({ waitUntil: 'load' });
    const s = await waitFor(page, 'the home scene with no network', (st) => st.scene === 'Home', 30);
    check(s.settings.LastLevel === before.LastLevel && s.settings.appStartedNumber === before.appStartedNumber + 1,
      'a reload with no network reaches home with its progress (LastLevel ' + s.settings.LastLevel + ')');
  } finally {
    await page.setOfflineMode(false);
  }
}

// A new build is kept only when all of its files are of that build, and then replaces the old one
// whole: served from a copy of the build, changed the way a rebuild changes it.
async function newBuildTakenWhole(browser, errors) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tidyrooms-build-'));
  const web = fs.mkdtempSync(path.join(os.tmpdir(), 'tidyrooms-web-'));
  const { server, url } = await startServer(dir);
  const page = await browser.newPage();
  try {
    for (const f of fs.readdirSync(buildDir))
      if (/\.(html|js|wasm|data|webmanifest|png)$/.test(f)) fs.copyFileSync(path.join(buildDir, f), path.join(dir, f));
    watchErrors(page, errors);
    await page.setViewport(DESKTOP);
    const build = async () => run(page, () => document.querySelector('meta[name=tidy-build]').content);
    const kept = async () => run(page, async () => { await navigator.serviceWorker.ready; return caches.keys(); });
    // Asks the worker to look for a new build and waits until it has taken it or given it up.
    const update = async () => run(page, async () => {
      const r = await navigator.serviceWorker.ready;
      const answer = await r.update().then(() => 'fetched', (e) => e.message);
      for (let i = 0; i < 100 && r.installing; i++) await new Promise((f) => setTimeout(f, 100));
      return answer;
    });
    await page.goto(url, { waitUntil: 'load' });
    await waitFor(page, 'the home scene of the first build', (st) => st.scene === 'Home', 30);
    const first = await build();
    check((await kept()).join() === 'tidyrooms-' + first, 'the first build is kept');

    // The next build (its manifest changed), on the server but for one file still of the first.
    const source = path.join(__dirname, '..');
    fs.mkdirSync(path.join(web, 'icons'));
    for (const f of ['sw.js', 'tidyrooms.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png']) fs.copyFileSync(path.join(source, f), path.join(web, f));
    const manifest = fs.readFileSync(path.join(web, 'tidyrooms.webmanifest'), 'utf8');
    fs.writeFileSync(path.join(web, 'tidyrooms.webmanifest'), manifest.replace('against the clock', 'against the clock, again'));
    execFileSync('cmake', ['-DOUT=' + dir, '-DWEB=' + web, '-P', path.join(source, 'Finish.cmake')], { stdio: 'ignore' });
    const next = fs.readFileSync(path.join(dir, 'tidyrooms.webmanifest'));
    fs.writeFileSync(path.join(dir, 'tidyrooms.webmanifest'), manifest);
    const mixed = await update();
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'the home scene while the next build is half there', (st) => st.scene === 'Home', 30);
    check((await build()) === first && (await kept()).join() === 'tidyrooms-' + first,
      'a build with a file of another is not kept (' + mixed + ')');

    fs.writeFileSync(path.join(dir, 'tidyrooms.webmanifest'), next);
    await update();
    const second = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/const BUILD = '(\w+)'/)[1];
    await until(page, 'only the next build kept', (k) => caches.keys().then((c) => c.join() === k), 15, 'tidyrooms-' + second);
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'the home scene of the next build', (st) => st.scene === 'Home', 30);
    check((await build()) === second && second !== first, 'the next build replaced the first whole (' + first + ' -> ' + second + ')');
  } finally {
    await page.close();
    server.kill('SIGTERM');
    fs.rmSync(dir, { recursive: true, force: true });
    fs.rmSync(web, { recursive: true, force: true });
  }
}

// The game and the page speak the browser's language, or the one the address asks for.
async function languages(browser, url) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  await page.evaluateOnNewDocument(() => Object.defineProperty(navigator, 'languages', { get: () => ['de-AT', 'en-GB'] }));
  await page.goto(url, { waitUntil: 'load' });
  check(await run(page, () => document.getElementById('status').textContent) === 'Wird geladen…',
    'the page says it is loading in German');
  let s = await waitFor(page, 'the home scene in German', (st) => st.scene === 'Home', 30);
  check(s.language === 'de' && (await run(page, () => document.documentElement.lang)) === 'de',
    'a German browser gets the game and the page in German (' + s.language + ')');
  await sleep(1000);
  await shot(page, 'phone-home-de');
  // A code in any case, with its region written either way; the language alone is no tester's run.
  for (const [code, language] of [['fr', 'fr'], ['es-ES', 'es'], ['DE_at', 'de']]) {
    await page.goto(url + '?lang=' + code, { waitUntil: 'load' });
    s = await waitFor(page, 'the home scene for ?lang=' + code, (st) => st.scene === 'Home', 30);
    check(s.language === language && !(await shown(page, 'notice')),
      '?lang=' + code + ' chooses ' + language + ' over the browser\'s German (' + s.language + '), saving as usual');
  }
  await page.close();
}

async function main() {
  if (!chromiumPath()) {
    console.log('SKIPPED: no chromium on PATH (install Debian\'s chromium package to run the browser test)');
    return 0;
  }
  if (!fs.existsSync(path.join(buildDir, 'tidyrooms.html'))) throw new Error('no browser build in ' + buildDir + ' (make web)');

  const { server, url } = await startServer(buildDir);
  let chromium = null;
  const errors = [];
  try {
    chromium = await launch();
    const browser = chromium.browser;
    const phone = await browser.newPage();
    watchErrors(phone, errors);
    await phone.setViewport(PHONE);
    // A fresh store, through the intro, as a new player meets it.
    await phone.goto(url, { waitUntil: 'load' });
    let s = await waitFor(phone, 'the home scene', (st) => st.scene === 'Home', 30);
    check(s.settings.appStartedNumber === 1, 'a fresh start (appStartedNumber 1)');
    await sleep(1000);
    await shot(phone, 'phone-home');
    await edgeToEdge(phone, 'the phone\'s home scene');
    const canvas = await run(phone, () => [Module.canvas.width, Module.canvas.height]);
    check(canvas[0] <= 1920 && canvas[1] <= 1080 && canvas[0] > PHONE.width,
      'the phone\'s canvas is drawn at ' + canvas.join('x') + ', within 1920x1080');

    // The browser's own autoplay rule: no sound before the player's first gesture, then one tap.
    const silent = await audioState(phone);
    check(silent === 'suspended', 'no sound before the first gesture (' + silent + ')');
    await tap(phone, 'Canvas/BtnSound');
    s = await waitFor(phone, 'sound off', (st) => st.settings.SoundOn === 0, 5);
    check(true, 'sound switched off by a tap');
    check((await waitForAudio(phone, 'running')) === 'running', 'one tap by touch started the sound');

    await tap(phone, 'BtnPlay');
    await waitFor(phone, 'the map', (st) => st.scene === 'Map');
    await sleep(1000);
    await shot(phone, 'phone-map');
    await edgeToEdge(phone, 'the phone\'s map');
    // The back key from the map: Escape, then the browser's own back.
    for (const [how, press] of [['Escape', () => phone.keyboard.press('Escape')], ['the browser back', () => run(phone, () => history.back())]]) {
      await press();
      await waitFor(phone, 'home after ' + how, (st) => st.scene === 'Home', 10);
      check(true, how + ' on the map is the back key');
      await sleep(500);
      await tap(phone, 'BtnPlay');
      await waitFor(phone, 'the map', (st) => st.scene === 'Map');
      await sleep(1000);
    }
    await tap(phone, 'ButtonPlayRoom1');
    s = await waitFor(phone, 'room 1', (st) => st.scene === 'Room' && st.classState.GameData.TotalTasks > 0);
    check(s.classState.GameData.CurrentLevel === 1, 'room 1 reached by touch');
    await sleep(3000); // the room's opening
    await shot(phone, 'phone-room1');
    await edgeToEdge(phone, 'room 1 on the phone');
    // The tutorial's first move: the hand shows the duster, then the player may use it.
    await waitFor(phone, "the tutorial's first tool", (st) => st.classState.Tutorial.TutorialPhase === 2, 20);
    await settled(phone, 'Canvas/ToolSlot1/Tool01Mask/Duster'); // the demonstrated duster flies home first
    await dragToolToDirt(phone, 'Canvas/ToolSlot1/Tool01Mask/Duster', 'ImageBG/Room1/A2/Cobweb', true);

    // Saved progress survives a reload: the sound choice and the start count.
    await phone.reload({ waitUntil: 'load' });
    s = await waitFor(phone, 'the home scene after the reload', (st) => st.scene === 'Home', 30);
    check(s.settings.SoundOn === 0 && s.settings.appStartedNumber === 2,
      'the reload kept the progress (SoundOn ' + s.settings.SoundOn + ', appStartedNumber ' + s.settings.appStartedNumber + ')');
    await sleep(1000);
    await failedSaveIsShown(phone, new URL(url).origin, errors);

    // A damaged settings file in the browser's storage is kept aside and the game starts afresh.
    await run(phone, () => {
      Module.FS.writeFile('/save/settings.json', '{"SoundOn": 0, "appStar');
      Module.tidySyncSaves();
    });
    await sleep(500);
    await phone.reload({ waitUntil: 'load' });
    s = await waitFor(phone, 'the home scene after a damaged save', (st) => st.scene === 'Home', 30);
    const kept = await run(phone, () => Module.FS.readdir('/save').filter((f) => f.includes('damaged')));
    check(s.settings.appStartedNumber === 1 && kept.length === 1,
      'a damaged save is kept aside (' + kept.join(', ') + ') and the game starts afresh');
    const expected = errors.findIndex((e) => e.includes('settings file /save/settings.json is not valid JSON'));
    if (expected >= 0) errors.splice(expected, 1); // the game's own report of it

    // Room 1 again from the address, the tutorial marked seen, so that any thing may be carried.
    await phone.goto(url + '?room=1&set=TUTORIAL=1', { waitUntil: 'load' });
    await waitFor(phone, 'room 1 from the address', (st) => st.scene === 'Room' && st.classState.GameData.TotalTasks > 0, 30);
    await sleep(3000);
    await pickSmallThingBesideIt(phone);
    await uprightPauses(phone);
    await phone.setViewport(TABLET);
    await sleep(700);
    await shot(phone, 'tablet-room1');
    await edgeToEdge(phone, 'room 1 on a 4:3 tablet');
    await phone.close();

    const desktop = await browser.newPage();
    watchErrors(desktop, errors);
    await desktop.setViewport(DESKTOP);
    await smuggledFlagsRefused(desktop, url);
    // The last address above: room 1, the tutorial marked seen.
    await desktop.goto(url + '?room=1&set=TUTORIAL=1', { waitUntil: 'load' });
    await waitFor(desktop, 'room 1 from the address', (st) => st.scene === 'Room' && st.classState.GameData.TotalTasks > 0, 30);
    await sleep(3000);
    await dragToolToDirt(desktop, 'Canvas/ToolSlot2/Tool02Mask/Brush', 'ImageBG/Room1/A8/Dirt', false);
    await shot(desktop, 'desktop-room1');
    await replaySaved(desktop);
    await hiddenTabPauses(desktop);
    await desktop.close();
    await languages(browser, url);

    const last = await oneTabPlays(browser, url, errors);
    await linkLeavesTheSave(last, url);
    await playsOffline(last);
    await last.close();
    await newBuildTakenWhole(browser, errors);

    check(errors.length === 0, 'no page errors' + (errors.length ? ':\n  ' + errors.join('\n  ') : ''));
    return 0;
  } catch (e) {
    if (errors.length) console.error(errors.join('\n'));
    console.error('FAILED: ' + (e instanceof Failure ? e.message : e.stack));
    return 1;
  } finally {
    if (chromium) await chromium.done();
    server.kill('SIGTERM');
  }
}

main().then((code) => process.exit(code), (e) => {
  console.error('FAILED: ' + e.stack);
  process.exit(1);
});
