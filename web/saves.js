// The saves in the browser (linked with --pre-js, before pre.js): the preference store
// is a SQLite file under /saves, kept in IndexedDB between visits.
//
// IndexedDB is asynchronous and a page that is reloaded or closed loses the
// transactions it has not finished, so the copy alone would lose a win made just
// before a reload. Every write the store makes is therefore also noted, at the end of
// the task that wrote it (before the game goes on to its next frame), in a small
// journal in localStorage, which is synchronous. The journal holds the writes since
// the last copy IndexedDB finished; a start replays it over what IndexedDB holds.
// Replaying a write that IndexedDB already has changes nothing, so an IndexedDB copy
// that finished just before the journal was trimmed is harmless.
//
// The copy to IndexedDB uses the same database and records as emscripten's IDBFS
// (which reads the saves back at start), with its outcome checked: an aborted or
// refused copy, or one that never finishes, is said once per kind of failure, and the
// journal keeps the writes until a later copy finishes.
//
// A stored store that is not a SQLite file at all (empty, one byte, anything without
// the header) is set aside beside it under a ".damaged-<time>" name with one line
// saying so, and the game starts a fresh store, as the desktop game does with a
// damaged file.
(function () {
  "use strict";
  var kDir = "/saves";
  var kStore = kDir + "/prefs.sqlite";
  var kJournalKey = "slowfire-saves-journal";
  var kStuckMs = 15000;  // an IndexedDB copy not finished after this long is taken as lost
  // SQLite's shared-memory index is rebuilt from the log when the store opens, and the
  // page changes it through memory, not through writes: it is not kept.
  function isKept(name) { return !/-shm$/.test(name); }

  var warned = {};
  function warnOnce(kind, text) {
    if (warned[kind]) return;
    warned[kind] = true;
    console.warn("slowfire: " + text);
  }

  // Bytes to text for localStorage and back.
  function toBase64(bytes) {
    var text = "";
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    var raw = atob(text);
    var bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  function keptFiles() {
    return FS.readdir(kDir).filter(function (name) {
      if (name === "." || name === ".." || !isKept(name)) return false;
      return FS.isFile(FS.stat(kDir + "/" + name).mode);
    }).map(function (name) { return kDir + "/" + name; });
  }

  // --- The journal: the writes IndexedDB may not have yet, oldest first. Each entry is
  // {n, path, at, data} for a write of data (base64) at byte `at`, or {n, files} for the
  // whole folder as it was (after a rename, removal or truncation, which are rare).
  var journal = [];
  var counter = 0;        // number of the last entry
  var noted = false;      // the journal is to be written at the end of this task

  function noteWrite(path, at, bytes) {
    journal.push({ n: ++counter, path: path, at: at, data: toBase64(bytes) });
    changed[path] = true;
    endOfTask();
  }
  function noteFolder() {
    var files = {};
    keptFiles().forEach(function (path) { files[path] = toBase64(FS.readFile(path)); changed[path] = true; });
    journal.push({ n: ++counter, files: files });
    endOfTask();
  }
  function endOfTask() {
    if (noted) return;
    noted = true;
    queueMicrotask(function () {
      noted = false;
      keepJournal();
      copyToIndexedDb();
    });
  }
  function keepJournal() {
    try {
      if (journal.length) localStorage.setItem(kJournalKey, JSON.stringify(journal));
      else localStorage.removeItem(kJournalKey);
    } catch (e) {
      warnOnce("journal " + e.name, "cannot keep the quick copy of the saves in localStorage (" + e.name +
               "); until IndexedDB has them, a reload may lose the last writes");
    }
  }
  function storedJournal() {
    try {
      var text = localStorage.getItem(kJournalKey);
      var entries = text ? JSON.parse(text) : [];
      return Array.isArray(entries) ? entries : [];
    } catch (e) {
      warnOnce("journal read", "the quick copy of the saves in localStorage cannot be read (" + e.name + "); it is left out");
      return [];
    }
  }

  // Writes the journal's entries over the files read back from IndexedDB.
  function replay(entries) {
    entries.forEach(function (entry) {
      if (entry.files) {
        keptFiles().forEach(function (path) { if (!(path in entry.files)) FS.unlink(path); });
        for (var path in entry.files) FS.writeFile(path, fromBase64(entry.files[path]));
        return;
      }
      var bytes = fromBase64(entry.data);
      var stream = FS.open(entry.path, FS.analyzePath(entry.path).exists ? "r+" : "w");
      FS.write(stream, bytes, 0, bytes.length, entry.at);
      FS.close(stream);
    });
  }

  // --- The copy to IndexedDB: the files changed since the last one, and the removal of
  // records whose file is gone. One at a time; writes during one make another.
  var changed = {};       // path -> true: to be put in the next copy
  var copying = null;     // the transaction under way
  var again = false;

  function fail(kind, text) {
    warnOnce("copy " + kind, "saving to IndexedDB failed (" + text + "); the saves are kept in localStorage " +
             "and copied again at the next write");
  }

  function copyToIndexedDb() {
    if (copying) { again = true; return; }
    var upTo = counter;
    var paths = keptFiles();
    var records = {};
    paths.forEach(function (path) {
      if (!changed[path]) return;
      var node = FS.lookupPath(path).node;
      records[path] = { timestamp: new Date(node.timestamp), mode: node.mode, contents: FS.readFile(path) };
    });
    var sent = changed;
    changed = {};
    var retry = function () { for (var p in sent) changed[p] = true; };
    copying = {};
    var self = copying;
    var finish = function (ok, kind, text) {
      if (copying !== self) return;  // already given up as stuck
      clearTimeout(self.timer);
      copying = null;
      if (ok) {
        journal = journal.filter(function (entry) { return entry.n > upTo; });
        keepJournal();
        if (Module.slowfireSaved) Module.slowfireSaved();
      } else {
        retry();
        fail(kind, text);
      }
      if (again) { again = false; copyToIndexedDb(); }
    };
    self.timer = setTimeout(function () { finish(false, "unfinished", "a copy did not finish in " + kStuckMs / 1000 + " s"); }, kStuckMs);
    IDBFS.getDB(kDir, function (error, db) {
      if (error) return finish(false, "open", "cannot open the database: " + describe(error));
      try {
        var tx = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
        tx.oncomplete = function () { finish(true); };
        tx.onabort = function () {
          var e = tx.error;
          finish(false, e ? e.name : "AbortError", e ? describe(e) : "AbortError: the write was aborted");
        };
        var store = tx.objectStore(IDBFS.DB_STORE_NAME);
        for (var path in records) store.put(records[path], path);
        // Records of files that are gone (a log removed, a store set aside).
        store.getAllKeys().onsuccess = function (event) {
          event.target.result.forEach(function (key) {
            if (typeof key === "string" && key.indexOf(kDir + "/") === 0 && isKept(key) && paths.indexOf(key) < 0 &&
                !FS.analyzePath(key).exists)
              store.delete(key);
          });
        };
      } catch (e) {
        if (tx) try { tx.abort(); } catch (ignored) { /* already over */ }
        finish(false, e.name || "Error", describe(e));
      }
    });
  }
  function describe(e) {
    return e && e.name ? e.name + (e.message ? ": " + e.message : "") : String(e);
  }

  // --- A stored store that is not a SQLite file is set aside.
  function stamp() {
    return new Date().toISOString().replace(/[-:]/g, "").replace("T", "-").replace(/\.\d+Z$/, "Z");
  }
  function setAsideDamaged() {
    if (!FS.analyzePath(kStore).exists) return;
    var bytes = FS.readFile(kStore);
    var header = "SQLite format 3\0";
    var isStore = bytes.length >= 512;
    for (var i = 0; isStore && i < header.length; i++) isStore = bytes[i] === header.charCodeAt(i);
    if (isStore) return;
    var base = kStore + ".damaged-" + stamp();
    var aside = base;
    for (var n = 2; FS.analyzePath(aside).exists || FS.analyzePath(aside + "-wal").exists; n++) aside = base + "-" + n;
    FS.rename(kStore, aside);
    if (FS.analyzePath(kStore + "-wal").exists) FS.rename(kStore + "-wal", aside + "-wal");
    console.warn("slowfire: the saved game " + kStore + " in IndexedDB is " + bytes.length + " byte" +
                 (bytes.length === 1 ? "" : "s") + ", not a store; set aside as " + aside + ", starting a fresh one");
    return true;
  }

  // Every write, truncation, rename and removal of a kept file is noted. Watched only
  // once the saves are read back: reading them writes the files too.
  function isWatched(path) {
    return typeof path === "string" && path.indexOf(kDir + "/") === 0 && isKept(path);
  }
  function watchSaveWrites() {
    var write = FS.write;
    FS.write = function (stream, buffer, offset, length, position) {
      var written = write.apply(this, arguments);
      if (stream && isWatched(stream.path) && written > 0) {
        var at = typeof position === "number" ? position : stream.position - written;
        // The page's memory is signed bytes; the journal wants them plain.
        noteWrite(stream.path, at, new Uint8Array(buffer.buffer, buffer.byteOffset + offset, written).slice());
      }
      return written;
    };
    var folderChange = function (original, touches) {
      return function () {
        var result = original.apply(this, arguments);
        if (touches.apply(null, arguments)) noteFolder();
        return result;
      };
    };
    FS.truncate = folderChange(FS.truncate, function (path) {
      return isWatched(typeof path === "string" ? path : FS.getPath(path));
    });
    FS.unlink = folderChange(FS.unlink, function (path) { return isWatched(path); });
    FS.rename = folderChange(FS.rename, function (from, to) { return isWatched(from) || isWatched(to); });
  }

  // The database is opened while the code still downloads: a first visit creates it,
  // which takes a while, and the game waits for the saves before it starts. (The
  // runtime's IDBFS is defined once this whole script has run.)
  setTimeout(function () { IDBFS.getDB(kDir, function () {}); }, 0);

  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(function () {
    FS.mkdir(kDir);
    FS.mount(IDBFS, {}, kDir);
    // The game starts once the saves are read back.
    addRunDependency("slowfire-saves");
    FS.syncfs(true, function (error) {
      if (error) warnOnce("read", "reading the saves from IndexedDB failed (" + describe(error) + ")");
      journal = storedJournal();
      try {
        replay(journal);
      } catch (e) {
        warnOnce("replay", "the quick copy of the saves in localStorage could not be applied (" + describe(e) + ")");
      }
      counter = journal.reduce(function (n, entry) { return Math.max(n, entry.n | 0); }, 0);
      setAsideDamaged();
      // What was read back goes to IndexedDB whole: the journal's writes and a store
      // set aside are then kept there too.
      keptFiles().forEach(function (path) { changed[path] = true; });
      if (journal.length || Object.keys(changed).length) copyToIndexedDb();
      watchSaveWrites();
      removeRunDependency("slowfire-saves");
    });
  });

  // A phone may kill a hidden tab without another word: copy now.
  function copyNow() {
    if (Object.keys(changed).length) copyToIndexedDb();
  }
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") copyNow();
  });
  window.addEventListener("pagehide", copyNow);
  Module.slowfireFlushSaves = copyNow;
})();
