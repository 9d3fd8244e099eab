// Runs inside the game's module before it starts (linked with --pre-js): the command
// line from the page's address, the saves in IndexedDB, and the sound unlock.
//
// Saves: the preference store is a SQLite file under /saves, an IndexedDB-backed
// folder. The browser keeps only what is copied to IndexedDB, and copying is
// asynchronous, so it is done after every write the store commits (at the end of the
// task that wrote, so one commit's several writes go in one copy) and again when the
// page is hidden or left, before a phone may kill the tab.
(function () {
  var params = new URLSearchParams(location.search);
  var args = [];
  ["scene", "seed", "levels"].forEach(function (name) {
    var value = params.get(name);
    if (value !== null && value !== "") args.push("--" + name, value);
  });
  if (params.get("autoplay") === "1") args.push("--autoplay");
  Module["arguments"] = args;

  var savesDir = "/saves";
  var flushing = false;   // a copy to IndexedDB is under way
  var again = false;      // another write came during it
  var queued = false;     // a copy is asked for at the end of this task

  function flushSaves(why) {
    if (flushing) { again = true; return; }
    flushing = true;
    FS.syncfs(false, function (error) {
      flushing = false;
      if (error) console.warn("slowfire: saving to IndexedDB failed (" + why + "): " + error);
      else if (Module.slowfireSaved) Module.slowfireSaved(why);
      if (again) { again = false; flushSaves(why); }
    });
  }
  Module.slowfireFlushSaves = flushSaves;

  function isSaveFile(stream) {
    return stream && stream.path && stream.path.indexOf(savesDir + "/prefs.sqlite") === 0;
  }

  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(function () {
    FS.mkdir(savesDir);
    FS.mount(IDBFS, {}, savesDir);
    // The game starts once the saves are read back from IndexedDB.
    addRunDependency("slowfire-saves");
    FS.syncfs(true, function (error) {
      if (error) console.warn("slowfire: reading the saves from IndexedDB failed: " + error);
      watchSaveWrites();
      removeRunDependency("slowfire-saves");
    });
  });

  // Every write to the store's files (the database, its write-ahead log) asks for a
  // copy once the current task is done. Watched only once the saves are read back:
  // reading them writes the files too, and needs no copy.
  function watchSaveWrites() {
    var write = FS.write;
    FS.write = function (stream) {
      var written = write.apply(this, arguments);
      if (isSaveFile(stream) && !queued) {
        queued = true;
        setTimeout(function () { queued = false; flushSaves("write"); }, 0);
      }
      return written;
    };
  }

  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") flushSaves("hidden");
  });
  window.addEventListener("pagehide", function () { flushSaves("pagehide"); });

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
