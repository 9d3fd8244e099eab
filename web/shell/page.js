// The page around the game: fits the canvas to the phone's visible screen, picks the
// drawing resolution, shows a loading bar while the files come, goes full screen on
// the first tap, starts the game module (slowfire.js), pauses it behind the sideways
// cover, and has the page kept for offline play. For tests and the curious,
// window.slowfire reads the running game.
(function () {
  "use strict";
  var params = new URLSearchParams(location.search);
  var stage = document.getElementById("stage");
  var canvas = document.getElementById("canvas");
  var probe = document.getElementById("safe-area-probe");
  var loading = document.getElementById("loading");
  var fill = document.getElementById("loading-fill");
  var loadingText = document.getElementById("loading-text");
  var failed = document.getElementById("failed");

  // Drawing pixels per CSS pixel: the device's ratio, at most 2, and no more than a
  // million drawing pixels in all; fill rate is what a phone's GPU runs out of first.
  // ?dpr=N sets it (measurements, slow devices).
  var kMaxRatio = 2;
  var kMaxPixels = 1.0e6;
  function pixelRatio() {
    var asked = parseFloat(params.get("dpr"));
    if (asked > 0) return asked;
    var ratio = Math.min(window.devicePixelRatio || 1, kMaxRatio);
    var area = canvas.clientWidth * canvas.clientHeight;
    if (area > 0 && area * ratio * ratio > kMaxPixels) ratio = Math.sqrt(kMaxPixels / area);
    return Math.max(ratio, 0.5);
  }

  // The stage covers the visual viewport (what is on screen with the browser's bars
  // and an open keyboard taken away) less the safe-area insets.
  function layout() {
    var vv = window.visualViewport;
    var width = vv ? vv.width : window.innerWidth;
    var height = vv ? vv.height : window.innerHeight;
    var left = vv ? vv.offsetLeft : 0;
    var top = vv ? vv.offsetTop : 0;
    var inset = getComputedStyle(probe);
    var insetTop = parseFloat(inset.paddingTop) || 0;
    var insetRight = parseFloat(inset.paddingRight) || 0;
    var insetBottom = parseFloat(inset.paddingBottom) || 0;
    var insetLeft = parseFloat(inset.paddingLeft) || 0;
    stage.style.left = left + insetLeft + "px";
    stage.style.top = top + insetTop + "px";
    stage.style.width = Math.max(1, width - insetLeft - insetRight) + "px";
    stage.style.height = Math.max(1, height - insetTop - insetBottom) + "px";
  }
  layout();
  window.addEventListener("resize", layout);
  window.addEventListener("orientationchange", layout);
  if (window.visualViewport) {
    window.visualViewport.addEventListener("resize", layout);
    window.visualViewport.addEventListener("scroll", layout);
  }

  // Full screen, held upright, on the first tap (browsers allow both only inside a
  // tap), and again on the next tap once something took it away (a page opened in
  // another tab). Touches only: a desktop browser's clicks leave the window alone.
  // Refusals (iOS Safari has no full screen for pages) leave the page as it is.
  function goFullscreen() {
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request || document.fullscreenElement || document.webkitFullscreenElement) return;
    var lockPortrait = function () {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock("portrait").catch(function () {});
    };
    try {
      var done = request.call(root, { navigationUI: "hide" });
      if (done && done.then) done.then(lockPortrait, function () {});
    } catch (e) { /* not allowed here */ }
  }
  document.addEventListener("touchend", goFullscreen, { passive: true });

  // SDL cancels every touch so the browser makes no mouse clicks or scrolling of it.
  // Chrome sometimes hands a touch over as one that cannot be cancelled (while it is
  // busy with the page's drawing) and logs an error for each attempt; the attempt is
  // passed on only where it can work.
  if (window.TouchEvent) {
    var cancelTouch = TouchEvent.prototype.preventDefault;
    TouchEvent.prototype.preventDefault = function () {
      if (this.cancelable) cancelTouch.call(this);
    };
  }

  function showFailure(text) {
    failed.textContent = "Slowfire cannot run here.\n\n" + text;
    failed.style.display = "block";
    loading.classList.add("done");
  }

  // The build's files under their hashed names (scripts/web-page.py writes them in).
  var files = { "slowfire.js": "{{slowfire.js}}", "slowfire.wasm": "{{slowfire.wasm}}", "slowfire.data": "{{slowfire.data}}" };
  var sizes = { wasm: {{size:slowfire.wasm}}, data: {{size:slowfire.data}} };

  // The loading bar follows both big files: the code and the content.
  var progress = { wasm: 0, data: 0 };
  function showProgress() {
    var share = (progress.wasm * sizes.wasm + progress.data * sizes.data) / (sizes.wasm + sizes.data);
    fill.style.width = (share * 100).toFixed(1) + "%";
    loadingText.textContent = "Loading… " + Math.round(share * 100) + "%";
  }
  function countBytes(stream) {
    var reader = stream.getReader();
    var done = 0;
    var next = function () {
      reader.read().then(function (part) {
        if (part.done) return;
        done += part.value.length;
        progress.wasm = Math.min(1, done / sizes.wasm);
        showProgress();
        next();
      }, function () { /* the compile side reports the failure */ });
    };
    next();
  }
  // The code is compiled while it downloads, as the runtime would, with its bytes
  // counted on the way for the loading bar.
  function instantiateWasm(imports, receive) {
    fetch(files["slowfire.wasm"], { credentials: "same-origin" }).then(function (response) {
      if (!response.ok) throw new Error("HTTP " + response.status);
      var source = response;
      if (response.body && response.body.tee) {
        var branches = response.body.tee();
        countBytes(branches[1]);
        source = new Response(branches[0], { headers: { "Content-Type": "application/wasm" } });
      }
      if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(source, imports);
      return source.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).then(function (result) {
      progress.wasm = 1;
      showProgress();
      performance.mark("slowfire-code-ready");
      receive(result.instance, result.module);
    }).catch(function (e) {
      showFailure("slowfire.wasm did not load: " + e.message);
    });
    return {};
  }

  var started = false;
  var saves = 0;
  var startedMs = 0;     // when the game was ready, after the page's start
  var firstFrameMs = 0;  // when the browser drew its first frame
  window.Module = {
    canvas: canvas,
    locateFile: function (name) { return files[name] || name; },
    slowfirePixelRatio: pixelRatio,
    slowfireStarted: function () {
      started = true;
      loading.classList.add("done");
      startedMs = performance.now();
      performance.mark("slowfire-started");
      requestAnimationFrame(function () { firstFrameMs = performance.now(); });
      watchCover();
      keepForOffline();
    },
    slowfireFailed: function (message) { showFailure(message); },
    slowfireSaved: function () { saves++; },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    instantiateWasm: instantiateWasm,
    // Moments of the start, for the browser test's record.
    preRun: [function () { performance.mark("slowfire-files-ready"); }],
    onRuntimeInitialized: function () { performance.mark("slowfire-saves-ready"); },
    // The runtime reports the content's download as "Downloading data... (done/total)".
    setStatus: function (text) {
      var m = /\(([\d.]+)\/([\d.]+)\)/.exec(text || "");
      if (m && +m[2] > 0) {
        progress.data = Math.min(1, +m[1] / +m[2]);
        showProgress();
      } else if (text) {
        loadingText.textContent = text.replace(/\.\.\.$/, "…");
      }
    },
    onAbort: function (what) { showFailure(String(what)); },
  };

  // Held sideways, the phone shows the cover asking to turn it upright (page.css); the
  // game stops behind it as it does on a hidden tab, and shows its pause screen after.
  function watchCover() {
    var cover = document.getElementById("rotate");
    var covered = function () { return getComputedStyle(cover).display !== "none"; };
    var last = null;
    var update = function () {
      var now = covered();
      if (now === last) return;
      last = now;
      Module.ccall("slowfire_set_covered", null, ["number"], [now ? 1 : 0]);
    };
    update();
    window.addEventListener("resize", update);
    window.addEventListener("orientationchange", update);
  }

  // The service worker keeps the page's files for the next visit and for offline play.
  // Registered once the game runs, so it never competes with the first load; browsers
  // allow it only on https:// and on this machine (a phone on http://<address> plays
  // without it).
  function keepForOffline() {
    if (!("serviceWorker" in navigator) || params.get("sw") === "0") return;
    navigator.serviceWorker.register("sw.js").catch(function (e) {
      console.log("slowfire: the page is not kept for offline play (" + e.message + ")");
    });
  }

  // Reading the running game (the browser test uses it): the game's state, and where
  // on the page to touch for a widget or a point of the game's screen.
  function toPage(point) {
    if (!point) return null;
    var s = state();
    var r = canvas.getBoundingClientRect();
    return { x: r.left + (point[0] / s.width) * r.width, y: r.top + (1 - point[1] / s.height) * r.height };
  }
  function state() {
    if (!started) return { ready: false };
    return JSON.parse(Module.ccall("slowfire_state", "string", [], []));
  }
  window.slowfire = {
    state: state,
    widget: function (path) {
      if (!started) return null;
      return toPage(JSON.parse(Module.ccall("slowfire_widget", "string", ["string"], [path])));
    },
    toPage: toPage,
    audio: function () { return Module.slowfireAudioState ? Module.slowfireAudioState() : "none"; },
    saves: function () { return saves; },
    firstFrameMs: function () { return firstFrameMs; },
    startedMs: function () { return startedMs; },
    flushSaves: function () { if (Module.slowfireFlushSaves) Module.slowfireFlushSaves("asked"); },
  };

  if (typeof WebAssembly !== "object") {
    showFailure("This browser has no WebAssembly.");
    return;
  }
  var script = document.createElement("script");
  script.src = files["slowfire.js"];
  script.async = true;
  script.onerror = function () { showFailure("slowfire.js did not load."); };
  document.body.appendChild(script);
})();
