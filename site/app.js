// The installable app around the game: the loading screen with its progress
// bar, the service worker that keeps the site for offline starts, the
// screen's safe area handed to the engine, the "turn me" picture for a phone
// held upright, and the request that the browser keep the child's data.
// Loaded by index.html before the game; FablewickApp.start(Module) fetches
// and starts the game. Everything it says goes to the console in one line.
(function () {
  "use strict";
  var PROGRAM = "fablewick.wasm", PACK = "fablewick.data", SCRIPT = "fablewick.js";
  function say(line) { console.log("Fablewick: " + line); }

  // ------------------------------------------------------------ the screens
  // The start curtain's sky, so the loading screen, the "turn me" picture
  // and the curtain's first frame are one picture with no flash between.
  var SKY = "linear-gradient(#73b8fa, #fae6d1)";
  var loading, bar, fill, probe;

  function element(tag, id, parent) {
    var e = document.createElement(tag);
    if (id) e.id = id;
    (parent || document.body).appendChild(e);
    return e;
  }

  // The screens are made when the game starts (not for a browser that cannot draw it).
  function screens() {
    var style = document.createElement("style");
    style.textContent =
      "#fw-loading, #fw-turn { position: fixed; inset: 0; display: flex; flex-direction: column;" +
      " align-items: center; justify-content: center; background: " + SKY + "; z-index: 10;" +
      " transition: opacity 0.25s; }" +
      "#fw-loading.fw-gone { opacity: 0; pointer-events: none; }" +
      "#fw-loading img { width: min(22vmin, 160px); height: auto; filter: drop-shadow(0 4px 6px #0002); }" +
      "#fw-bar { width: min(60vw, 420px); height: 22px; margin-top: 5vmin; border-radius: 11px;" +
      " background: #ffffffb0; box-shadow: inset 0 0 0 3px #40384733; overflow: hidden; visibility: hidden; }" +
      "#fw-bar.fw-shown { visibility: visible; }" +
      "#fw-fill { height: 100%; width: 0%; min-width: 22px; border-radius: 11px; background: #f06a5c;" +
      " box-shadow: inset 0 -5px 0 #c7404888; transition: width 0.15s; }" +
      "#fw-loading p { font: 1.2em/1.4 'Comic Neue', 'Comic Sans MS', sans-serif; color: #403847;" +
      " text-align: center; margin: 1.5em 2em 0; }" +
      "#fw-turn { display: none; z-index: 20; }" +
      "#fw-turn img { width: min(70vw, 60vh); height: auto; }" +
      // Only where the device can turn: a tall window on a computer is no phone.
      "@media (orientation: portrait) and (pointer: coarse) { #fw-turn { display: flex; } }" +
      "#fw-safe { position: fixed; inset: 0; pointer-events: none; visibility: hidden;" +
      " padding: env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom)" +
      " env(safe-area-inset-left); }";
    document.head.appendChild(style);
    loading = element("div", "fw-loading");
    var icon = element("img", null, loading);
    icon.src = "icons/icon-192.png";
    icon.alt = "";
    bar = element("div", "fw-bar", loading);
    fill = element("div", "fw-fill", bar);
    var turn = element("div", "fw-turn");
    var turnPicture = element("img", null, turn);
    turnPicture.src = "icons/turn-me.png";
    turnPicture.alt = "";
    probe = element("div", "fw-safe");
  }

  function fail(sentence, why) {
    say(why);
    bar.classList.remove("fw-shown");
    element("p", null, loading).textContent = sentence;
  }

  // ------------------------------------------------------------ the service worker
  // Registers the worker; resolves false at once, or true when a version
  // downloaded earlier is taking over (the page then starts again with it).
  function serviceWorker() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return Promise.resolve(false);
    return navigator.serviceWorker.register("sw.js").then(function (reg) {
      var waiting = reg.waiting;
      if (!waiting || !navigator.serviceWorker.controller) return false;
      // A new version waits since an earlier visit: taken now, before the game runs.
      return new Promise(function (resolve) {
        navigator.serviceWorker.addEventListener("controllerchange", function () {
          say("a new version is ready: starting it");
          location.reload();
          resolve(true);
        }, { once: true });
        waiting.postMessage("fablewick-activate");
      });
    }).catch(function (e) {
      say("the offline copy could not be set up (" + e.message + ")");
      return false;
    });
  }

  function fromCache(files) {
    if (!navigator.serviceWorker || !navigator.serviceWorker.controller || !window.caches)
      return Promise.resolve(false);
    return Promise.all(files.map(function (f) { return caches.match(new URL(f, location.href).href); }))
      .then(function (hits) { return hits.every(Boolean); }, function () { return false; });
  }

  // ------------------------------------------------------------ downloads
  // Fetches the files together; the bar shows the bytes received of the sizes
  // the server gave (each file counts only once its size is known).
  function download(files, showBar) {
    var total = {}, got = {};
    if (showBar) bar.classList.add("fw-shown");
    function update() {
      var t = 0, g = 0;
      for (var f in total) { t += total[f]; g += Math.min(got[f] || 0, total[f]); }
      if (t > 0) fill.style.width = (100 * g / t).toFixed(1) + "%";
    }
    return Promise.all(files.map(function (f) {
      return fetch(f).then(function (r) {
        if (!r.ok) throw new Error(f + ": HTTP " + r.status);
        var size = Number(r.headers.get("Content-Length")) || 0;
        if (!r.body || !size) return r.arrayBuffer();
        total[f] = size;
        var reader = r.body.getReader(), parts = [], n = 0;
        function pump() {
          return reader.read().then(function (step) {
            if (step.done) {
              var out = new Uint8Array(n), at = 0;
              parts.forEach(function (p) { out.set(p, at); at += p.length; });
              return out.buffer;
            }
            parts.push(step.value);
            n += step.value.length;
            got[f] = n;
            update();
            return pump();
          });
        }
        return pump();
      });
    }));
  }

  // ------------------------------------------------------------ the safe area
  // The page's safe-area insets in CSS pixels, in the canvas's pixels for the
  // engine; again after every resize or turn, once the canvas has followed.
  function safeArea(Module) {
    var last = "";
    function send() {
      if (!Module._fablewick_safe_area || !Module.canvas) return;
      var cs = getComputedStyle(probe);
      var box = Module.canvas.getBoundingClientRect();
      var k = box.width > 0 ? Module.canvas.width / box.width : 1;
      var v = [cs.paddingLeft, cs.paddingTop, cs.paddingRight, cs.paddingBottom].map(function (p) {
        return Math.round((parseFloat(p) || 0) * k);
      });
      var key = v.join(",");
      if (key === last) return;
      last = key;
      Module._fablewick_safe_area(v[0], v[1], v[2], v[3]);
    }
    function soon() { requestAnimationFrame(function () { requestAnimationFrame(send); }); }
    window.addEventListener("resize", soon);
    window.addEventListener("orientationchange", soon);
    return send;
  }

  // ------------------------------------------------------------ storage
  // Asked once a start, told once: so the browser does not clear the child's
  // pictures and progress when it runs short of space.
  function keepStorage() {
    if (!navigator.storage || !navigator.storage.persist) {
      say("this browser cannot be asked to keep the saved data");
      return;
    }
    navigator.storage.persisted().then(function (already) {
      return already ? "already" : navigator.storage.persist();
    }).then(function (granted) {
      say(granted === "already" ? "the browser keeps the saved data (granted before)"
        : granted ? "the browser keeps the saved data (granted)"
        : "the browser may clear the saved data under storage pressure (not granted)");
    }, function (e) {
      say("keeping the saved data could not be asked for (" + e.message + ")");
    });
  }

  // ------------------------------------------------------------ start
  window.FablewickApp = {
    start: function (Module) {
      screens();
      var files = [PROGRAM, PACK];
      var sendSafeArea = safeArea(Module);
      var firstFrame = Module.onFirstFrame;
      Module.onFirstFrame = function () {
        if (firstFrame) firstFrame();
        sendSafeArea();
        loading.classList.add("fw-gone");
        setTimeout(function () { loading.style.display = "none"; }, 300);
        keepStorage();
      };
      var runtime = Module.onRuntimeInitialized;
      Module.onRuntimeInitialized = function () {
        sendSafeArea();
        if (runtime) runtime();
      };
      serviceWorker().then(function (restarting) {
        if (restarting) return;
        return fromCache(files).then(function (cached) {
          say(cached ? "starting from the offline copy" : "downloading the game");
          return download(files, !cached);
        }).then(function (buffers) {
          Module.wasmBinary = buffers[0];
          Module.getPreloadedPackage = function (name) {
            return name.slice(-PACK.length) === PACK ? buffers[1] : null;
          };
          var s = document.createElement("script");
          s.src = SCRIPT;
          s.onerror = function () {
            fail("The game could not be loaded. Please check the connection and open it again.",
                 "the game could not be loaded (" + SCRIPT + ")");
          };
          document.body.appendChild(s);
        }, function (e) {
          fail("The game could not be downloaded. Please check the connection and open it again.",
               "the game could not be downloaded (" + e.message + ")");
        });
      });
    },
  };
})();
