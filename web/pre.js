// Runs inside the game's module before it starts (linked with --pre-js, after
// saves.js): the command line from the page's address, and the sound unlock.
(function () {
  var params = new URLSearchParams(location.search);
  var args = [];
  ["scene", "seed", "levels"].forEach(function (name) {
    var value = params.get(name);
    if (value !== null && value !== "") args.push("--" + name, value);
  });
  if (params.get("autoplay") === "1") args.push("--autoplay");
  Module["arguments"] = args;

  // Browsers start sound suspended until the player touches the page; iOS Safari
  // wants the resume inside touchend as well.
  Module.slowfireResumeAudio = function () {
    if (typeof AL === "undefined" || !AL.contexts) return "none";
    var state = "none";
    for (var id in AL.contexts) {
      var context = AL.contexts[id];
      if (!context || !context.audioCtx) continue;
      if (context.audioCtx.state !== "running") context.audioCtx.resume();
      state = context.audioCtx.state;
    }
    return state;
  };
  Module.slowfireAudioState = function () {
    if (typeof AL === "undefined" || !AL.contexts) return "none";
    for (var id in AL.contexts)
      if (AL.contexts[id] && AL.contexts[id].audioCtx) return AL.contexts[id].audioCtx.state;
    return "none";
  };
  ["touchstart", "touchend", "mousedown", "keydown"].forEach(function (type) {
    document.addEventListener(type, function () { Module.slowfireResumeAudio(); }, { capture: true, passive: true });
  });
})();
