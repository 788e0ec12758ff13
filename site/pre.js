// Runs inside the game's module before main: the data folder on IndexedDB,
// the fallback fonts fetched on their own, and the first tap's requests.
// Everything the page says goes to the console in one line each.
(function () {
  var DATA = "/data";
  // Fonts only some languages draw with, kept out of the content pack: the
  // pages whose language starts with one of the codes fetch the font before
  // the game starts; every other page after the first frame, ready for
  // whenever a text needs it.
  var LATER_FONTS = [
    { file: "DroidSansFallbackFull.ttf", what: "the CJK font", langs: /^(zh|ja|ko)/ },
    { file: "DejaVuSans.ttf", what: "the Cyrillic and Greek font", langs: /^(ru|uk|be|bg|sr|mk|kk|el)/ },
  ];
  var storage = true;  // false once the browser refused: progress stays in memory
  var syncing = false, again = false, told = false;

  function say(line) { console.log("Fablewick: " + line); }

  // Copies the data folder to IndexedDB; one copy at a time, and one more
  // when something changed during it.
  function persist() {
    if (!storage) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err && !told) {
        told = true;
        say("the browser's storage refused the saved data (" + err +
            "); progress is kept while the page is open");
      }
      if (again) { again = false; persist(); }
    });
  }
  Module.fablewickPersist = persist;
  var queued = false;
  function changed(path) {
    if (!storage || queued || typeof path !== "string" || path.indexOf(DATA + "/") !== 0) return;
    queued = true;
    // After the task that wrote: a save of several files is copied once.
    Promise.resolve().then(function () { queued = false; persist(); });
  }

  // Every change to the data folder: a file written and closed, renamed or removed.
  function watch() {
    var close = FS.close, rename = FS.rename, unlink = FS.unlink, rmdir = FS.rmdir;
    FS.close = function (stream) {
      var wrote = stream && (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
      var path = stream && stream.path;
      var r = close.apply(this, arguments);
      if (wrote) changed(path);
      return r;
    };
    FS.rename = function (from, to) { var r = rename.apply(this, arguments); changed(to); return r; };
    FS.unlink = function (p) { var r = unlink.apply(this, arguments); changed(p); return r; };
    FS.rmdir = function (p) { var r = rmdir.apply(this, arguments); changed(p); return r; };
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA);
    addRunDependency("fablewick-data");
    var done = function () { watch(); removeRunDependency("fablewick-data"); };
    try {
      if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("no IndexedDB");
      FS.mount(IDBFS, {}, DATA);
      FS.syncfs(true, function (err) {
        if (err) {
          storage = false;
          say("the browser's storage cannot be used (" + err + "); progress is kept while the page is open");
        }
        done();
      });
    } catch (e) {
      storage = false;
      say("the browser's storage cannot be used (" + e.message + "); progress is kept while the page is open");
      done();
    }
    var lang = (new URLSearchParams(location.search).get("lang") ||
                (navigator.languages && navigator.languages[0]) || navigator.language || "").toLowerCase();
    LATER_FONTS.forEach(function (f) {
      if (!f.langs.test(lang)) return;
      addRunDependency("fablewick-" + f.file);
      fetchFont(f, function () { removeRunDependency("fablewick-" + f.file); });
    });
  });

  function fetchFont(f, then) {
    if (f.asked) { if (then) then(); return; }
    f.asked = true;
    fetch("fonts/" + f.file).then(function (r) {
      if (!r.ok) throw new Error("HTTP " + r.status);
      return r.arrayBuffer();
    }).then(function (b) {
      FS.writeFile("/content/fonts/" + f.file, new Uint8Array(b));
    }).catch(function (e) {
      say(f.what + " could not be fetched (" + e.message + ")");
    }).then(function () { if (then) then(); });
  }

  var firstFrame = Module.onFirstFrame;
  Module.onFirstFrame = function () {
    if (firstFrame) firstFrame();
    setTimeout(function () { LATER_FONTS.forEach(function (f) { fetchFont(f, null); }); }, 0);
  };

  // The first tap: sound may start, and the page asks for the whole screen
  // turned sideways where the browser lets it (phones; refused elsewhere).
  var tapped = false;
  function firstTap() {
    if (tapped) return;
    tapped = true;
    if (typeof AL !== "undefined" && AL.contexts) {
      for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state === "suspended") c.audioCtx.resume();
      }
    }
    if (Module.fullscreenOnTap !== false) {
      var el = document.documentElement;
      var ask = el.requestFullscreen || el.webkitRequestFullscreen;
      if (ask && !document.fullscreenElement) {
        try {
          var p = ask.call(el, { navigationUI: "hide" });
          var lock = function () {
            if (screen.orientation && screen.orientation.lock)
              screen.orientation.lock("landscape").catch(function () {});
          };
          if (p && p.then) p.then(lock).catch(function () {}); else lock();
        } catch (e) {}
      }
    }
  }
  ["touchend", "mouseup", "keydown"].forEach(function (t) {
    window.addEventListener(t, firstTap, { capture: true, passive: true });
  });
  // Page hidden: the game saves (its background handler); copied at once.
  document.addEventListener("visibilitychange", function () {
    if (document.hidden) setTimeout(persist, 0);
  });
  window.addEventListener("pagehide", function () { persist(); });
})();
