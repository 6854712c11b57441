// The page's side of the game: flags from the address, one tab playing at a time, saves in the
// browser's storage (IndexedDB), sound that starts with the first touch, the game's log at its own
// console level, the back gesture, a hidden tab, a phone held upright and its safe area.
(function () {
  // The testers' flags an address may carry. Anything else (a flag naming a file, --headless, a
  // name with "=" in it) is left out, and the page says so.
  var allowed = ['room', 'seed', 'autoplay', 'set', 'fps', 'clock', 'ads-fill', 'frames', 'seconds', 'monkey', 'lang'];
  // A run that takes any of them but the language is a tester's run: it reads the saves but
  // copies nothing back, so that a link cannot change a player's progress (?set=LastLevel=1).
  var args = ['--save-dir=/save'], refused = [], tester = false;
  new URLSearchParams(location.search).forEach(function (value, name) {
    if (allowed.indexOf(name) < 0) {
      refused.push((value === '' ? name : name + '=' + value).slice(0, 80));
      return;
    }
    if (name !== 'lang') tester = true;
    // One word per flag: a flag left empty cannot take the next word as its value.
    args.push(value === '' ? '--' + name : '--' + name + '=' + value);
  });
  Module.arguments = args;
  if (refused.length) {
    console.warn('tidyrooms: not taken from the address: ' + refused.join(', '));
    if (Module.tidyOnRefused) Module.tidyOnRefused(refused);
  }
  if (tester) {
    console.info('tidyrooms: a tester\'s run: nothing is written to the browser storage');
    if (Module.tidyOnTesterRun) Module.tidyOnTesterRun();
  }

  var started = false;
  function call(name, value) {
    if (started && Module[name]) Module[name](value);
  }

  // One tab plays at a time: each tab's game holds the whole saved file in memory and writes it
  // whole, so a second tab would put its older copy over the first one's progress. The tab that
  // holds the lock plays; another one says so and may take the game over ("Play here"), after the
  // playing tab has written its last changes and stopped.
  var LOCK = 'tidyrooms-game', TAKE_OVER = 'tidyrooms-take-over', ANSWER_MS = 10000;
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('tidyrooms') : null;
  var ours = false, left = false, release = null, waiting = null, gaveWay = false;

  function hold() {
    return new Promise(function (resolve) {
      release = resolve;
      gotGame();
    });
  }
  // Asks for the lock for at most `ms`; `otherwise` when it did not come.
  function ask(ms, otherwise) {
    var stop = new AbortController(), timer = setTimeout(function () { stop.abort(); }, ms);
    waiting = stop;
    navigator.locks.request(LOCK, { signal: stop.signal }, function () {
      clearTimeout(timer);
      waiting = null;
      return hold();
    }).catch(function () {
      clearTimeout(timer);
      waiting = null;
      if (release) lostGame();
      else if (gaveWay) elsewhere();
      else otherwise();
    });
  }
  function elsewhere() {
    if (Module.tidyOnElsewhere) Module.tidyOnElsewhere(function () {
      sessionStorage.setItem(TAKE_OVER, '1');
      location.reload();
    });
  }
  function takeOver() {
    if (channel) channel.postMessage('take-over');
    // Time for the playing tab's last copy, which gives up after ANSWER_MS.
    ask(ANSWER_MS + 1000, function () {
      // The playing tab did not answer (frozen, or stopped in a debugger): the game is taken from it.
      navigator.locks.request(LOCK, { steal: true }, hold).catch(function () { if (release) lostGame(); });
    });
  }
  function claim() {
    if (!navigator.locks) {
      console.warn('tidyrooms: this page cannot keep a second tab from playing (no Web Locks without https)');
      gotGame();
    } else if (sessionStorage.getItem(TAKE_OVER)) {
      sessionStorage.removeItem(TAKE_OVER);
      takeOver();
    } else {
      ask(1500, elsewhere); // the same tab, reloading, may hold the game a moment longer
    }
  }
  // Another tab takes the game over: this one's last changes reach the storage, then it stops.
  function leave() {
    left = true;
    hush();
    call('_tidy_leave');
    elsewhere();
    var letGo = function () { if (release) release(); };
    if (!started || readFailed) return letGo();
    copy(false, function (err) {
      if (err) console.error('tidyrooms: the last progress could not be written to the browser storage: ' + err);
      letGo();
    });
  }
  // The game was taken by a tab that could not wait: this one stops writing at once.
  function lostGame() {
    left = true;
    hush();
    call('_tidy_leave');
    elsewhere();
  }
  if (channel) channel.onmessage = function (e) {
    if (e.data !== 'take-over') return;
    if (waiting) {
      gaveWay = true;
      waiting.abort();
    }
    if (ours && !left) leave();
  };

  // The saves: the game's folder /save, copied from the browser's storage before the game starts
  // and back after every change. A copy the storage never answers counts as failed.
  var MOUNT = '/save', mounted = false, reading = false, readFailed = false;
  function copy(populate, done) {
    if (tester && !populate) return done(null); // its changes stay in this page's memory
    var over = false;
    var timer = setTimeout(function () { finish(new Error('the browser storage did not answer')); }, ANSWER_MS);
    function finish(err) {
      if (over) return;
      over = true;
      clearTimeout(timer);
      if (err) forgetDatabase();
      else watchDatabase();
      done(err);
    }
    try {
      FS.syncfs(populate, finish);
    } catch (e) {
      finish(e);
    }
  }
  // A database closed under the game (the site's data cleared) is opened anew by the next copy.
  function forgetDatabase() {
    var db = IDBFS.dbs[MOUNT];
    delete IDBFS.dbs[MOUNT];
    try {
      if (db) db.close();
    } catch (e) {}
  }
  function watchDatabase() {
    var db = IDBFS.dbs[MOUNT];
    if (!db || db.tidyWatched) return;
    db.tidyWatched = true;
    db.onclose = function () { if (IDBFS.dbs[MOUNT] === db) delete IDBFS.dbs[MOUNT]; };
    db.onversionchange = function () {
      db.close();
      if (IDBFS.dbs[MOUNT] === db) delete IDBFS.dbs[MOUNT];
    };
  }
  function gotGame() {
    ours = true;
    if (mounted) readSaves(3);
  }
  function readSaves(tries) {
    if (reading && tries === 3) return;
    reading = true;
    copy(true, function (err) {
      if (err && tries > 1) return setTimeout(function () { readSaves(tries - 1); }, 300);
      if (err) {
        // Nothing is written over what the storage may still hold: this visit plays from memory.
        readFailed = true;
        console.error('tidyrooms: saved progress could not be read from the browser storage: ' + err);
      }
      if (!left) removeRunDependency('saves');
    });
  }
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // The browser's languages, most wanted first, where the game looks for the system's.
    ENV.LANGUAGE = (navigator.languages || [navigator.language]).filter(Boolean).join(':');
    FS.mkdir(MOUNT);
    FS.mount(IDBFS, {}, MOUNT);
    addRunDependency('saves');
    mounted = true;
    if (ours) readSaves(3);
  });
  claim();

  // One copy to the browser's storage at a time; a change during a copy is copied after it. After
  // a failure the game shows "progress cannot be saved" and the copy is tried again after 1, 2, 4
  // ... 30 s until it works.
  var copying = false, again = false, failures = 0, retry = null;
  function failing(yes) { call('_tidy_storage_failing', yes ? 1 : 0); }
  Module.tidySyncSaves = function () {
    if (left || !ours) return;
    if (readFailed) return failing(true);
    if (copying) {
      again = true;
      return;
    }
    clearTimeout(retry);
    copying = true;
    copy(false, function (err) {
      copying = false;
      failing(!!err);
      if (err) {
        if (!failures++) console.error('tidyrooms: progress could not be written to the browser storage: ' + err);
        retry = setTimeout(Module.tidySyncSaves, 1000 * Math.min(30, Math.pow(2, failures - 1)));
      } else {
        if (failures) console.info('tidyrooms: progress is written to the browser storage again');
        failures = 0;
      }
      if (again) {
        again = false;
        if (!err) Module.tidySyncSaves();
      }
    });
  };

  // Sound: browsers start it only from a player's gesture, and a touch counts once it ends
  // (touchend, pointerup, click), not as it begins. It is asked for at every gesture until it
  // runs and again when the game is seen again; it is hushed while nobody can see the game.
  var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)'); // as the page's card
  function audio() { return Module.SDL2 && Module.SDL2.audioContext; }
  function wake() {
    var ctx = audio();
    if (!ctx || ctx.state !== 'suspended' || document.hidden || upright.matches || left) return;
    var resumed = ctx.resume();
    if (resumed && resumed.catch) resumed.catch(function () {});
  }
  function hush() {
    var ctx = audio();
    if (ctx && ctx.state === 'running') ctx.suspend();
  }
  ['pointerup', 'touchend', 'click', 'keydown', 'mousedown'].forEach(function (type) {
    document.addEventListener(type, wake, true);
  });

  // A phone held upright shows "Turn your phone to play" over the game: the game pauses as for a
  // hidden tab, and shows its pause pop-up when turned back.
  function turned() {
    call('_tidy_covered', upright.matches ? 1 : 0);
    if (upright.matches) hush();
    else wake();
  }
  if (upright.addEventListener) upright.addEventListener('change', turned);
  else upright.addListener(turned);

  // The phone's safe area (notch, rounded corners, home bar) in CSS pixels, [left, right, top,
  // bottom]: the game keeps its buttons inside it and lets the room's walls run under it. A hidden
  // probe padded by env(safe-area-inset-*) measures it, again at each resize and turn.
  var probe = null;
  function measureSafeArea() {
    if (!document.body) return;
    if (!probe) {
      probe = document.createElement('div');
      probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
      document.body.appendChild(probe);
    }
    var s = getComputedStyle(probe);
    Module.tidySafeArea = [s.paddingLeft, s.paddingRight, s.paddingTop, s.paddingBottom].map(function (v) {
      return parseFloat(v) || 0;
    });
  }
  window.addEventListener('resize', measureSafeArea);
  window.addEventListener('orientationchange', measureSafeArea);
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', measureSafeArea);
  else measureSafeArea();

  // spdlog writes "[info] ...", "[warning] ...", "[error] ..." lines.
  var levels = { info: 'info', warning: 'warn', error: 'error', debug: 'debug' };
  function toConsole(text, otherwise) {
    var m = /^\[(\w+)\]/.exec(text);
    console[(m && levels[m[1]]) || otherwise](text);
  }
  var errorLines = [];
  Module.print = function (text) { toConsole(text, 'log'); };
  Module.printErr = function (text) {
    errorLines.push(text);
    toConsole(text, 'warn');
  };

  // The program ended before its first scene (a bad flag in the address, no content): say why.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    // (The desktop's pointer to --help is no use here: the address cannot ask for it.)
    var why = errorLines.filter(function (line) { return line.indexOf('--help') < 0; }).slice(-3).join('\n');
    if (!started && Module.tidyOnFail) Module.tidyOnFail(why || 'the game stopped');
  });

  function hiddenFrame() { call('_tidy_hidden_frame'); }
  document.addEventListener('visibilitychange', function () {
    if (!document.hidden) return wake();
    hush();
    setTimeout(hiddenFrame, 0);
  });
  window.addEventListener('pagehide', function () {
    hiddenFrame();
    Module.tidySyncSaves();
  });

  // "Save a replay" in the game's options: the run so far as a file the player can send.
  Module.tidySaveReplay = function (text) {
    var now = new Date(), two = function (n) { return (n < 10 ? '0' : '') + n; };
    var name = 'tidyrooms-replay-' + now.getFullYear() + '-' + two(now.getMonth() + 1) + '-' + two(now.getDate()) +
      '-' + two(now.getHours()) + two(now.getMinutes()) + '.json';
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    if (Module.tidyOnReplaySaved) Module.tidyOnReplaySaved(name);
  };

  // The browser's back gesture is the game's back key: a history entry is kept to catch it.
  Module.tidyStarted = function () {
    started = true;
    if (readFailed) failing(true);
    turned();
    history.pushState({ tidy: 1 }, '');
    window.addEventListener('popstate', function () {
      call('_tidy_back');
      history.pushState({ tidy: 1 }, '');
    });
    if (Module.tidyOnStart) Module.tidyOnStart();
  };
})();
