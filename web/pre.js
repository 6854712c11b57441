// The page's side of the game: flags from the address, saves in the browser's storage (IndexedDB),
// the game's log at its own console level, the back gesture and the hidden tab.
(function () {
  // Flags that name files would point the game at places a link must not choose.
  var refused = { 'save-dir': 1, assets: 1, script: 1, dump: 1, screenshot: 1, headless: 1, 'check-content': 1 };
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, name) {
    if (refused[name]) { console.warn('tidyrooms: the flag --' + name + ' cannot be given in the address'); return; }
    args.push('--' + name);
    if (value !== '') args.push(value);
  });
  Module.arguments = args.concat(['--save-dir', '/save']);

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('saves');
    FS.syncfs(true, function (err) {
      if (err) console.error('tidyrooms: saved progress could not be read from the browser storage: ' + err);
      removeRunDependency('saves');
    });
  });

  // One copy to the browser's storage at a time; a change during a copy is copied after it.
  var syncing = false, again = false;
  Module.tidySyncSaves = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('tidyrooms: progress could not be written to the browser storage: ' + err);
      if (again) { again = false; Module.tidySyncSaves(); }
    });
  };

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
  var started = false;
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    if (!started && Module.tidyOnFail) Module.tidyOnFail(errorLines.slice(-3).join('\n') || 'the game stopped');
  });

  function hiddenFrame() {
    if (Module._tidy_hidden_frame) Module._tidy_hidden_frame();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) setTimeout(hiddenFrame, 0);
  });
  window.addEventListener('pagehide', function () { hiddenFrame(); Module.tidySyncSaves(); });

  // The browser's back gesture is the game's back key: a history entry is kept to catch it.
  Module.tidyStarted = function () {
    started = true;
    history.pushState({ tidy: 1 }, '');
    window.addEventListener('popstate', function () {
      if (Module._tidy_back) Module._tidy_back();
      history.pushState({ tidy: 1 }, '');
    });
    if (Module.tidyOnStart) Module.tidyOnStart();
  };
})();
