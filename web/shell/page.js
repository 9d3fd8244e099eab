// The page around the game: fits the canvas to the phone's visible screen, picks the
// drawing resolution, shows a loading bar while the files come, goes full screen on
// the first tap, and starts the game module (slowfire.js). For tests and the curious,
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

  var started = false;
  var saves = 0;
  window.Module = {
    canvas: canvas,
    slowfirePixelRatio: pixelRatio,
    slowfireStarted: function () { started = true; loading.classList.add("done"); },
    slowfireFailed: function (message) { showFailure(message); },
    slowfireSaved: function () { saves++; },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // The runtime reports downloads as "Downloading data... (done/total)".
    setStatus: function (text) {
      var m = /\(([\d.]+)\/([\d.]+)\)/.exec(text || "");
      if (m && +m[2] > 0) {
        var share = Math.min(1, +m[1] / +m[2]);
        fill.style.width = (share * 100).toFixed(1) + "%";
        loadingText.textContent = "Loading… " + Math.round(share * 100) + "%";
      } else if (text) {
        loadingText.textContent = text.replace(/\.\.\.$/, "…");
      }
    },
    onAbort: function (what) { showFailure(String(what)); },
  };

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
    flushSaves: function () { if (Module.slowfireFlushSaves) Module.slowfireFlushSaves("asked"); },
  };

  if (typeof WebAssembly !== "object") {
    showFailure("This browser has no WebAssembly.");
    return;
  }
  var script = document.createElement("script");
  script.src = "slowfire.js";
  script.async = true;
  script.onerror = function () { showFailure("slowfire.js did not load."); };
  document.body.appendChild(script);
})();
