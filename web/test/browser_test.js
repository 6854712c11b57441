// Plays the browser build in Debian's headless Chromium: a first start (tutorial and all) to room 1 by touch on a
// phone-sized landscape page, a tool dragged by finger and one by mouse on a desktop-sized page,
// each seen in the game's task counter; a reload that keeps the progress; no page error.
//
// usage: node browser_test.js BUILD_DIR [SCREENSHOT_DIR]
'use strict';
const fs = require('fs');
const path = require('path');
const { chromiumPath, startServer, launch } = require('./chromium');

const buildDir = path.resolve(process.argv[2] || 'build/web');
const shotDir = process.argv[3] ? path.resolve(process.argv[3]) : null;
const PHONE = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const DESKTOP = { width: 1280, height: 720 };

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class Failure extends Error {}
function check(ok, message) {
  if (!ok) throw new Failure(message);
  console.log('ok: ' + message);
}

async function state(page) {
  return page.evaluate(() => (window.Module && Module.calledRun ? JSON.parse(UTF8ToString(Module._tidy_state())) : null));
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
  const p = await page.evaluate((t) => {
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
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// A hidden tab pauses the game and stops its clock; shown again, it goes on.
async function hiddenTabPauses(page) {
  await setHidden(page, true);
  await sleep(300);
  const a = await state(page);
  await sleep(1500);
  const b = await state(page);
  check(b.frames === a.frames && b.classState.GameData.TimeLeft === a.classState.GameData.TimeLeft,
    'a hidden tab stops the game (frames ' + a.frames + ' -> ' + b.frames + ', time left ' +
      a.classState.GameData.TimeLeft + ' -> ' + b.classState.GameData.TimeLeft + ')');
  await setHidden(page, false);
  await waitFor(page, 'frames after the tab is shown again', (s) => s.frames > b.frames + 10, 5);
  check(true, 'the game goes on when the tab is shown again');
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

    await tap(phone, 'Canvas/BtnSound');
    s = await waitFor(phone, 'sound off', (st) => st.settings.SoundOn === 0, 5);
    check(true, 'sound switched off by a tap');

    await tap(phone, 'BtnPlay');
    await waitFor(phone, 'the map', (st) => st.scene === 'Map');
    await sleep(1000);
    await shot(phone, 'phone-map');
    // The back key from the map: Escape, then the browser's own back.
    for (const [how, press] of [['Escape', () => phone.keyboard.press('Escape')], ['the browser back', () => phone.evaluate(() => history.back())]]) {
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
    // The tutorial's first move: the hand shows the duster, then the player may use it.
    await waitFor(phone, "the tutorial's first tool", (st) => st.classState.Tutorial.TutorialPhase === 2, 20);
    await settled(phone, 'Canvas/ToolSlot1/Tool01Mask/Duster'); // the demonstrated duster flies home first
    await dragToolToDirt(phone, 'Canvas/ToolSlot1/Tool01Mask/Duster', 'ImageBG/Room1/A2/Cobweb', true);

    // Saved progress survives a reload: the sound choice and the start count.
    await phone.reload({ waitUntil: 'load' });
    s = await waitFor(phone, 'the home scene after the reload', (st) => st.scene === 'Home', 30);
    check(s.settings.SoundOn === 0 && s.settings.appStartedNumber === 2,
      'the reload kept the progress (SoundOn ' + s.settings.SoundOn + ', appStartedNumber ' + s.settings.appStartedNumber + ')');

    // A damaged settings file in the browser's storage is kept aside and the game starts afresh.
    await phone.evaluate(() => {
      Module.FS.writeFile('/save/settings.json', '{"SoundOn": 0, "appStar');
      Module.tidySyncSaves();
    });
    await sleep(500);
    await phone.reload({ waitUntil: 'load' });
    s = await waitFor(phone, 'the home scene after a damaged save', (st) => st.scene === 'Home', 30);
    const kept = await phone.evaluate(() => Module.FS.readdir('/save').filter((f) => f.includes('damaged')));
    check(s.settings.appStartedNumber === 1 && kept.length === 1,
      'a damaged save is kept aside (' + kept.join(', ') + ') and the game starts afresh');
    const expected = errors.findIndex((e) => e.includes('settings file /save/settings.json is not valid JSON'));
    if (expected >= 0) errors.splice(expected, 1); // the game's own report of it

    // Room 1 again from the address, the tutorial marked seen, so that any thing may be carried.
    await phone.goto(url + '?room=1&set=TUTORIAL=1', { waitUntil: 'load' });
    await waitFor(phone, 'room 1 from the address', (st) => st.scene === 'Room' && st.classState.GameData.TotalTasks > 0, 30);
    await sleep(3000);
    await pickSmallThingBesideIt(phone);
    await phone.close();

    const desktop = await browser.newPage();
    watchErrors(desktop, errors);
    await desktop.setViewport(DESKTOP);
    const warnings = [];
    desktop.on('console', (m) => { if (m.type() === 'warn' || m.type() === 'warning') warnings.push(m.text()); });
    // A flag naming a folder is refused from the address: the saves stay in the browser's storage.
    await desktop.goto(url + '?room=1&set=TUTORIAL=1&save-dir=/elsewhere', { waitUntil: 'load' });
    await waitFor(desktop, 'room 1 from the address', (st) => st.scene === 'Room' && st.classState.GameData.TotalTasks > 0, 30);
    await sleep(3000);
    check(warnings.some((w) => w.includes('--save-dir cannot be given in the address')) &&
      (await desktop.evaluate(() => Module.FS.readdir('/save').includes('settings.json') && !Module.FS.analyzePath('/elsewhere').exists)),
      'a folder flag in the address is refused');
    await dragToolToDirt(desktop, 'Canvas/ToolSlot2/Tool02Mask/Brush', 'ImageBG/Room1/A8/Dirt', false);
    await shot(desktop, 'desktop-room1');
    await hiddenTabPauses(desktop);
    await desktop.close();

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
