// The browser build played in Debian's Chromium, headless, as a portrait phone with a
// touch screen. It serves the page folder itself (scripts/web-serve.py, with a log of
// every answer) so it can count what goes over the wire and take the network away.
//
// The server gives validators and 304s on every path and nothing outside the page.
// First visit on an emulated 4G network: the time to the first frame is measured (best
// of up to five fresh profiles; the 2.5 s goal is checked only with
// SLOWFIRE_WEB_TIMING=check, since a shared machine's load moves it), the loading bar moves, at most 1.8 MB cross the wire
// (the service worker's keeping of the page included). A repeat visit moves at most
// 50 KB. Then the consent screen takes a tap, the start screen loads the game, taps
// shoot an enemy dead, the sideways cover and a hidden tab each pause the game,
// storage failures are each said once and lose nothing, the page plays the start
// screen and level 1 with the server gone, a reload at the moment of the bot's win
// keeps the win, the bot wins a level with a clean report, the purse survives a
// reload, a damaged saved store is set aside, and nothing reaches the console as an
// error.
// Pictures of each step go to the pictures folder.
//
//   node page-test.mjs PAGE_FOLDER PICTURES_FOLDER WEB_SERVE_SCRIPT
//
// Exits 1 with the failed step named. It also prints the figures it saw (frame rates,
// bytes, times).
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [folder, pictures, serveScript] = process.argv.slice(2);
if (!folder || !pictures || !serveScript) {
  console.error("usage: node page-test.mjs PAGE_FOLDER PICTURES_FOLDER WEB_SERVE_SCRIPT");
  process.exit(2);
}
fs.mkdirSync(pictures, { recursive: true });

// What the page must meet on a phone's network.
const net4g = { download: 9e6 / 8, upload: 9e6 / 8, latency: 150 };
const kFirstVisitMaxBytes = 1.8e6;
const kRepeatVisitMaxBytes = 50e3;
const kFirstFrameMaxMs = 2500;
const kJournalKey = "slowfire-saves-journal";

// --- The server, with one log line per answer: "GET /path status bytes".
const serveLog = path.join(os.tmpdir(), `slowfire-web-test-${process.pid}.log`);
fs.writeFileSync(serveLog, "");
let server = null;
function startServer(port) {
  return new Promise((resolve, reject) => {
    const child = spawn("python3", [serveScript, folder, "--port", String(port), "--bind", "127.0.0.1"], {
      env: { ...process.env, SLOWFIRE_SERVE_QUIET: "1", SLOWFIRE_SERVE_LOG: serveLog },
      stdio: ["ignore", "pipe", "pipe"],
    });
    let out = "";
    let err = "";
    const timer = setTimeout(() => reject(new Error("web-serve.py did not start in 10 s")), 10000);
    child.stdout.on("data", (d) => {
      out += d;
      const m = /on port (\d+)\./.exec(out);
      if (m) { clearTimeout(timer); server = child; resolve(+m[1]); }
    });
    child.stderr.on("data", (d) => { err += d; });
    child.on("exit", (code) => { clearTimeout(timer); if (server !== child) reject(new Error(`web-serve.py ended (${code}): ${err}`)); });
  });
}
async function stopServer() {
  const child = server;
  server = null;
  if (!child) return;
  const ended = new Promise((resolve) => child.once("exit", resolve));
  child.kill("SIGTERM");
  await ended;
}
function answers() {
  return fs.readFileSync(serveLog, "utf8").split("\n").filter(Boolean).map((line) => {
    const [method, url, status, bytes] = line.split(" ");
    return { method, url, status: +status, bytes: +bytes };
  });
}
const served = (since) => answers().slice(since);
const bytesOf = (list) => list.reduce((sum, a) => sum + a.bytes, 0);

const port = await startServer(0);
const base = `http://127.0.0.1:${port}/`;

const phone = {
  viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  userAgent:
    "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36",
};
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";

const errors = [];  // console errors, page errors, failed requests: any of them fails the run
const warnings = [];  // the console's warnings, for the storage checks
const logLines = [];
let step = "start";
let stepStarted = Date.now();
const stepSeconds = {};
// Starts the next step, noting how long the last one took.
function begin(name) {
  stepSeconds[step] = Math.round((Date.now() - stepStarted) / 100) / 10;
  step = name;
  stepStarted = Date.now();
}
const figures = {};

function fail(message) {
  throw new Error(`${step}: ${message}`);
}
function check(condition, message) {
  if (!condition) fail(message);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(page, what, predicate, timeoutMs, pollMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await predicate();
    if (value) return value;
    if (Date.now() > end) fail(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
    await sleep(pollMs);
  }
}

const state = (page) => page.evaluate(() => window.slowfire.state());
const widget = (page, p) => page.evaluate((q) => window.slowfire.widget(q), p);
async function shot(page, name) {
  await page.screenshot({ path: path.join(pictures, name) });
}
async function tapWidget(page, widgetPath) {
  const at = await waitFor(page, `the widget ${widgetPath}`, () => widget(page, widgetPath), 10000);
  await page.touchscreen.tap(at.x, at.y);
}
async function waitReady(page) {
  await waitFor(page, "the game to start", () => page.evaluate(() => !!window.slowfire && window.slowfire.state().ready), 90000);
}

function watch(page) {
  page.on("console", (m) => {
    const text = m.text();
    logLines.push(`${m.type()}: ${text}`);
    if (m.type() === "warn" || m.type() === "warning") warnings.push(text);
    if (m.type() === "error") errors.push(`console error (${step}): ${text}`);
  });
  page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
  page.on("requestfailed", (r) => errors.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on("response", (r) => {
    if (r.status() >= 400) errors.push(`HTTP ${r.status()} for ${r.url()}`);
  });
}

// Game frames per second on the page over a few seconds, once they have settled.
async function settledFps(page) {
  await sleep(2500);
  const samples = [];
  for (let i = 0; i < 3; i++) {
    await sleep(1100);
    samples.push((await state(page)).fps);
  }
  return Math.round((samples.reduce((a, b) => a + b, 0) / samples.length) * 10) / 10;
}

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ["--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox",
         "--autoplay-policy=user-gesture-required"],
});
let exitCode = 0;
try {
  const page = await browser.newPage();
  watch(page);
  await page.emulate(phone);
  // Counts the browser's vibration calls, passing each on.
  await page.evaluateOnNewDocument(() => {
    const vibrate = navigator.vibrate ? navigator.vibrate.bind(navigator) : () => false;
    window.__vibrations = 0;
    navigator.vibrate = (pattern) => { window.__vibrations++; return vibrate(pattern); };
    // Notes the addresses opened in new tabs, passing each on.
    const open = window.open.bind(window);
    window.__opened = [];
    window.open = (url, ...rest) => { window.__opened.push(String(url)); return open(url, ...rest); };
    // The widest the loading bar was seen while it was neither empty nor full.
    window.__barSeen = 0;
    document.addEventListener("DOMContentLoaded", () => {
      const fill = document.getElementById("loading-fill");
      if (!fill) return;
      new MutationObserver(() => {
        const w = parseFloat(fill.style.width || "0");
        if (w > 0 && w < 100) window.__barSeen = Math.max(window.__barSeen, w);
      }).observe(fill, { attributes: true, attributeFilter: ["style"] });
    });
    // Storage failures on demand (sessionStorage "slowfire-test-fail"): "quota" refuses
    // every record as a full disk does; "abort" aborts each write transaction once its
    // requests are placed, as a browser does when it drops one.
    const failing = () => sessionStorage.getItem("slowfire-test-fail");
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (failing() === "quota") throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      return put.apply(this, args);
    };
    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (...args) {
      const tx = transaction.apply(this, args);
      if (failing() === "abort" && tx.mode === "readwrite") queueMicrotask(() => { try { tx.abort(); } catch (e) { /* over */ } });
      return tx;
    };
  });

  begin("server");
  // Validators on every answer, compressed or not, a 304 for what the browser has, a
  // year for hashed names, and nothing but the page's own files.
  const hashedWasm = fs.readdirSync(folder).find((n) => /^slowfire\.[0-9a-f]{10}\.wasm$/.test(n));
  for (const [file, encoding] of [["", "gzip"], ["index.html", "identity"], ["sw.js", "gzip"], [hashedWasm, "gzip"], [hashedWasm, "identity"]]) {
    const first = await fetch(base + file, { headers: { "Accept-Encoding": encoding } });
    await first.arrayBuffer();
    const etag = first.headers.get("etag");
    const modified = first.headers.get("last-modified");
    check(first.status === 200 && etag && modified, `/${file} (${encoding}) has validators (${first.status}, ${etag}, ${modified})`);
    check((first.headers.get("content-encoding") === "gzip") === (encoding === "gzip"), `/${file} is compressed only when asked`);
    const longLived = /immutable/.test(first.headers.get("cache-control") || "");
    check(longLived === (file === hashedWasm), `/${file} is kept for long only under a hashed name`);
    for (const ask of [{ "If-None-Match": etag }, { "If-Modified-Since": modified }]) {
      const again = await fetch(base + file, { headers: { "Accept-Encoding": encoding, ...ask } });
      await again.arrayBuffer();
      check(again.status === 304, `/${file} (${encoding}) with ${Object.keys(ask)[0]} answers ${again.status}, not 304`);
    }
  }
  for (const outside of ["CMakeCache.txt", "..%2FCMakeCache.txt", "../slowfire.js", ".hidden", "fonts/"]) {
    const answer = await fetch(base + outside);
    await answer.arrayBuffer();
    check(answer.status === 404, `/${outside} answers ${answer.status}, not 404`);
  }

  begin("first frame on 4G");
  // A phone's first visit, each time in a fresh profile. The page's own start (the code
  // compiled, the scene built, the first picture drawn) is CPU work, which a busy
  // machine slows: the best of up to five tries is what the page can do.
  const firstFrames = [];
  for (let i = 0; i < 5 && !(Math.min(...firstFrames) <= kFirstFrameMaxMs); i++) {
    const context = await browser.createBrowserContext();
    const fresh = await context.newPage();
    watch(fresh);
    await fresh.emulate(phone);
    await fresh.emulateNetworkConditions(net4g);
    await fresh.goto(`${base}?sw=0`, { waitUntil: "domcontentloaded" });
    firstFrames.push(Math.round(await waitFor(fresh, "the first frame",
      () => fresh.evaluate(() => !!window.slowfire && window.slowfire.firstFrameMs()), 30000, 20)));
    await context.close();
  }
  figures.firstFrameOn4gMs = firstFrames;
  // A time on a shared, busy machine is a figure, not a verdict: it is checked only where
  // asked (SLOWFIRE_WEB_TIMING=check, on a quiet machine), and said either way.
  const firstFrameMet = Math.min(...firstFrames) <= kFirstFrameMaxMs;
  figures.firstFrameOn4gMet = firstFrameMet;
  if (!firstFrameMet) console.log(`note: the first frame came after ${firstFrames.join(", ")} ms on 4G (goal ${kFirstFrameMaxMs})`);
  if (process.env.SLOWFIRE_WEB_TIMING === "check")
    check(firstFrameMet, `the first frame came after ${firstFrames.join(", ")} ms on 4G (at most ${kFirstFrameMaxMs})`);

  begin("first visit on 4G");
  // What a phone on a 4G network waits for: the first frame, and everything the visit
  // moves, the service worker's keeping of the page included.
  await page.emulateNetworkConditions(net4g);
  let mark = answers().length;
  await page.goto(base, { waitUntil: "domcontentloaded" });
  await waitFor(page, "the loading bar to move", () => page.evaluate(() => document.getElementById("loading-fill").style.width !== ""), 30000, 20);
  await shot(page, "01-loading.png");
  await waitReady(page);
  const firstFrameMs = await waitFor(page, "the first frame", () => page.evaluate(() => window.slowfire.firstFrameMs()), 10000);
  figures.loadingBarSeenAt = `${await page.evaluate(() => window.__barSeen)}%`;
  check(await page.evaluate(() => window.__barSeen > 0), "the loading bar was seen partway");
  const kept = await waitFor(page, "the service worker to keep the page", () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration && registration.active && (await caches.keys()).some((k) => k.startsWith("slowfire-"));
  }), 30000, 200);
  check(kept, "the page is kept for offline play");
  await sleep(500);
  const firstVisit = served(mark);
  // When each file of the page had come, for the record.
  const arrivals = await page.evaluate(() => performance.getEntriesByType("resource")
    .filter((e) => /slowfire|page/.test(e.name)).map((e) => `${e.name.replace(/^.*\//, "")} ${Math.round(e.responseEnd)} ms`));
  figures.firstVisit = { frameMs: Math.round(firstFrameMs), startedMs: Math.round(await page.evaluate(() => window.slowfire.startedMs())),
                         bytes: bytesOf(firstVisit), arrivals,
                         answers: firstVisit.map((a) => `${a.url} ${a.status} ${a.bytes}`) };
  check(bytesOf(firstVisit) <= kFirstVisitMaxBytes, `the first visit moved ${bytesOf(firstVisit)} bytes (at most ${kFirstVisitMaxBytes})`);

  begin("repeat visit on 4G");
  mark = answers().length;
  await page.goto(base, { waitUntil: "domcontentloaded" });
  await waitReady(page);
  const repeatFrameMs = await waitFor(page, "the first frame", () => page.evaluate(() => window.slowfire.firstFrameMs()), 10000);
  await sleep(1000);
  const repeat = served(mark);
  figures.repeatVisit = { frameMs: Math.round(repeatFrameMs), bytes: bytesOf(repeat), answers: repeat.map((a) => `${a.url} ${a.status} ${a.bytes}`) };
  check(bytesOf(repeat) <= kRepeatVisitMaxBytes, `the repeat visit moved ${bytesOf(repeat)} bytes (at most ${kRepeatVisitMaxBytes})`);
  await page.emulateNetworkConditions(null);

  begin("consent");
  await waitFor(page, "the consent screen", async () => (await state(page)).scene === "Consent", 10000);
  await sleep(500);
  await shot(page, "02-consent.png");
  // The terms of use open in a new tab of the phone's browser, the game stays.
  const opened = new Promise((resolve) => browser.once("targetcreated", resolve));
  await tapWidget(page, "Canvas/Terms");
  const tab = await Promise.race([opened, sleep(10000).then(() => null)]);
  check(tab, "no new tab opened for the terms of use");
  const asked = await page.evaluate(() => window.__opened);
  figures.termsTab = asked;
  check(asked.length === 1 && asked[0] === "https://www.slowfire.example/terms", `the page opened ${JSON.stringify(asked)}`);
  const tabPage = await tab.page();
  if (tabPage) await tabPage.close();
  await page.bringToFront();
  check((await state(page)).scene === "Consent", "the consent screen is still there");
  // Headless Chromium may let sound start untouched; a phone's browser does not.
  figures.audioBeforeTap = await page.evaluate(() => window.slowfire.audio());
  await tapWidget(page, "Canvas/Accept");
  await waitFor(page, "the start screen after Accept", async () => (await state(page)).scene === "StartScreen", 10000);
  const audio = await waitFor(page, "sound to start after the tap",
    async () => ((await page.evaluate(() => window.slowfire.audio())) === "running" ? "running" : null), 5000);
  figures.audioAfterTap = audio;
  check(await page.evaluate(() => !!document.fullscreenElement), "the page went full screen on the first tap");
  const first = await state(page);
  figures.pixelRatioAtDevice2 = first.pixelRatio;
  figures.canvas = `${first.width}x${first.height}`;
  check(first.width > 390 && first.width * first.height <= 1.0e6 + 2000,
        `the drawing buffer follows the device ratio within the pixel cap (got ${first.width}x${first.height})`);

  begin("start screen");
  await sleep(800);
  await shot(page, "03-start.png");
  await tapWidget(page, "Canvas/Start");
  await waitFor(page, "the game scene", async () => (await state(page)).scene === "GameScene", 30000);
  await sleep(1500);
  await shot(page, "04-game.png");

  begin("taps shoot");
  // In slow motion, a tap where the aimed-at enemy is; until `done` holds.
  let taps = 0;
  const shootUntil = (what, done) => waitFor(page, what, async () => {
    const s = await state(page);
    if (done(s)) return true;
    if (s.target && s.timeScale > 0 && s.timeScale < 0.5) {
      const at = await page.evaluate((t) => window.slowfire.toPage(t), s.target);
      await page.touchscreen.tap(at.x, at.y);
      taps++;
      await sleep(350);
    }
    return false;
  }, 120000, 50);
  const before = (await state(page)).kills ?? 0;
  await shootUntil("an enemy shot dead by taps", (s) => (s.kills ?? 0) > before);
  const afterKill = await state(page);
  figures.killsAfterTaps = afterKill.kills;
  figures.tapsToKill = taps;
  await shot(page, "05-kill.png");

  begin("held sideways");
  // The cover asking to turn the phone upright stops the game as a hidden tab does: no
  // frame runs behind it, so nothing can be lost there, and the pause screen waits after.
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true });
  await waitFor(page, "the hint to turn the phone upright",
    () => page.evaluate(() => getComputedStyle(document.getElementById("rotate")).display === "flex"), 5000);
  await sleep(300);
  const covered = await state(page);
  await shot(page, "09-sideways.png");
  await sleep(3000);
  const stillCovered = await state(page);
  figures.sideways = { framesBehindTheCover: stillCovered.frame - covered.frame, health: [covered.health, stillCovered.health] };
  check(stillCovered.frame === covered.frame, `${stillCovered.frame - covered.frame} frames ran behind the cover`);
  check(stillCovered.health === covered.health && stillCovered.kills === covered.kills,
        `the level went on behind the cover (health ${covered.health} -> ${stillCovered.health}, kills ${covered.kills} -> ${stillCovered.kills})`);
  await page.setViewport(phone.viewport);
  await waitFor(page, "the pause screen once upright", () => widget(page, "Hub/PauseScreen"), 10000);
  check((await state(page)).timeScale === 0, "the game waits paused once upright");
  // The widgets are where they are once the drawing buffer is upright again.
  await waitFor(page, "the upright drawing buffer", async () => {
    const s = await state(page);
    return s.height > s.width;
  }, 10000);
  await sleep(500);
  await tapWidget(page, "Hub/PauseScreen/Column/Resume");
  await waitFor(page, "the game to resume", async () => (await state(page)).timeScale > 0, 10000);

  begin("hidden tab");
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(700);
  await page.bringToFront();
  await waitFor(page, "the pause screen after the tab was hidden", () => widget(page, "Hub/PauseScreen"), 10000);
  await sleep(1000);
  const paused = await state(page);
  check(paused.timeScale === 0, `the game is paused (time scale ${paused.timeScale})`);
  await shot(page, "06-paused.png");
  await tapWidget(page, "Hub/PauseScreen/Column/Resume");
  await other.close();
  await waitFor(page, "the game to resume", async () => (await state(page)).timeScale > 0, 5000);

  begin("vibration");
  // The pause screen's switch turns vibration on; the next kill or hit vibrates the phone.
  await tapWidget(page, "Hub/GamePanel/PauseButton");
  await tapWidget(page, "Hub/PauseScreen/Column/Vibration/Switch");
  await tapWidget(page, "Hub/PauseScreen/Column/Resume");
  await waitFor(page, "the game to resume", async () => (await state(page)).timeScale > 0, 5000);
  await shootUntil("a pulse the browser was asked to vibrate", (s) => s.pulses > 0);
  figures.vibrationCalls = await waitFor(page, "the browser's vibration call",
    () => page.evaluate(() => window.__vibrations), 5000);

  begin("storage failures");
  // IndexedDB refusing every record (a full disk) and then aborting every write: each
  // kind is said once however often it happens, and what the store wrote stays in the
  // journal until a copy goes through.
  const warningsOf = (pattern) => warnings.filter((w) => pattern.test(w)).length;
  const journal = () => page.evaluate((key) => localStorage.getItem(key), kJournalKey);
  const savesBefore = await page.evaluate(() => window.slowfire.saves());
  await page.evaluate(() => sessionStorage.setItem("slowfire-test-fail", "quota"));
  // The game scene's start writes the run's resources.
  await page.goto(`${base}?scene=GameScene&dpr=0.5`, { waitUntil: "domcontentloaded" });
  await waitReady(page);
  await waitFor(page, "the quota warning", () => warningsOf(/saving to IndexedDB failed \(QuotaExceededError/) > 0, 10000);
  check(await journal() !== null, "the writes IndexedDB refused are kept in the journal");
  for (let i = 0; i < 4; i++) {
    await page.evaluate(() => window.slowfire.flushSaves());
    await sleep(250);
  }
  await page.evaluate(() => sessionStorage.setItem("slowfire-test-fail", "abort"));
  for (let i = 0; i < 3; i++) {
    await page.evaluate(() => window.slowfire.flushSaves());
    await sleep(250);
  }
  await waitFor(page, "the abort warning", () => warningsOf(/saving to IndexedDB failed \(AbortError/) > 0, 5000);
  figures.storageWarnings = warnings.filter((w) => /IndexedDB|localStorage/.test(w));
  check(warningsOf(/saving to IndexedDB failed \(QuotaExceededError/) === 1, `the quota error was said ${warningsOf(/QuotaExceededError/)} times`);
  check(warningsOf(/saving to IndexedDB failed \(AbortError/) === 1, `the aborted write was said ${warningsOf(/AbortError/)} times`);
  check((await page.evaluate(() => window.slowfire.saves())) === 0, "no copy went through while IndexedDB failed");
  await page.evaluate(() => sessionStorage.removeItem("slowfire-test-fail"));
  await page.evaluate(() => window.slowfire.flushSaves());
  await waitFor(page, "a copy once IndexedDB works again", () => page.evaluate(() => window.slowfire.saves() > 0), 10000);
  await waitFor(page, "the journal emptied", async () => (await journal()) === null, 5000);
  figures.savesCopiedBeforeFailures = savesBefore;

  begin("offline");
  // The server gone and the page offline: the kept page plays the start screen and
  // level 1 (the player has not won it yet).
  const offlinePort = port;
  await stopServer();
  await page.setOfflineMode(true);
  await page.goto(`${base}?dpr=1`, { waitUntil: "domcontentloaded" });
  await waitReady(page);
  await waitFor(page, "the start screen offline", async () => (await state(page)).scene === "StartScreen", 10000);
  await tapWidget(page, "Canvas/Start");
  await waitFor(page, "level 1 offline", async () => (await state(page)).scene === "GameScene", 30000);
  const offlineStart = await state(page);
  const offlineLater = await waitFor(page, "level 1 playing offline", async () => {
    const s = await state(page);
    return s.frame >= offlineStart.frame + 60 ? s : null;
  }, 30000, 200);
  check(offlineLater.kills !== undefined, "a level is built offline");
  check(offlineLater.level === 0, `the level played offline is level 1 (list index ${offlineLater.level})`);
  await shot(page, "11-offline.png");
  check(await page.evaluate(() => !!navigator.serviceWorker.controller), "the service worker gave the page");
  await page.setOfflineMode(false);
  check(await startServer(offlinePort) === offlinePort, "the server came back on its port");

  begin("reload at the moment of a win");
  // The bot plays level 1; the moment the win's purse is in the store the page is
  // reloaded, before IndexedDB can have finished its copy. The win must be kept.
  await page.goto(`${base}?autoplay=1&levels=1&seed=1&dpr=0.5`, { waitUntil: "domcontentloaded" });
  await waitReady(page);
  const purseBefore = (await state(page)).purse;
  let lastWithoutWin = Date.now();
  const won = await waitFor(page, "the bot's win", async () => {
    const s = await state(page);
    if (s.purse > purseBefore) return s;
    lastWithoutWin = Date.now();
    return null;
  }, 8 * 60 * 1000, 5);
  // The win's commit came after the last look that did not see it.
  const reloading = page.reload({ waitUntil: "domcontentloaded" });
  figures.reloadAtWin = { purseBefore, purseWon: won.purse, reloadAtMostMsAfterTheWin: Date.now() - lastWithoutWin };
  await reloading;
  await waitReady(page);
  const afterWinReload = await state(page);
  figures.reloadAtWin.purseAfterReload = afterWinReload.purse;
  check(afterWinReload.purse === won.purse, `the purse after a reload at the win is ${afterWinReload.purse}, the win made it ${won.purse}`);
  await shot(page, "10-reloaded-at-win.png");
  const purseAtWin = won.purse;

  begin("the win kept after a reload");
  // The journal goes once IndexedDB has the win; the page then reads it from IndexedDB alone.
  await waitFor(page, "the journal emptied", () => page.evaluate((key) => localStorage.getItem(key) === null, kJournalKey), 10000);
  await page.goto(base, { waitUntil: "domcontentloaded" });
  await waitReady(page);
  check((await state(page)).purse === purseAtWin, "the win is in IndexedDB");

  begin("saves cleared");
  // A new player again, so the bot's report below is of level 1 as well. Off the game's
  // page (the service worker's own file), so nothing writes meanwhile.
  await page.goto(`${base}sw.js`, { waitUntil: "domcontentloaded" });
  await sleep(1000);
  await page.evaluate((key) => new Promise((resolve, reject) => {
    localStorage.removeItem(key);
    const request = indexedDB.deleteDatabase("/saves");
    request.onsuccess = resolve;
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error("the saves database is still open"));
  }), kJournalKey);

  begin("a level won by the bot in the page");
  const linesBefore = logLines.length;
  await page.goto(`${base}?autoplay=1&levels=1&seed=1&dpr=0.5`, { waitUntil: "domcontentloaded" });
  await waitReady(page);
  const reportLine = await waitFor(page, "the bot's report on the console",
    () => logLines.slice(linesBefore).find((l) => l.includes("slowfire autoplay report ")), 8 * 60 * 1000, 500);
  const report = JSON.parse(reportLine.slice(reportLine.indexOf("{")));
  figures.autoplay = { won: report.won, attempts: report.attempts, handlerErrors: report.handlerErrors, frameMs: report.frameMs };
  check(report.won >= 1, `the bot won its level (${JSON.stringify(report.attempts)})`);
  check(report.handlerErrors === 0, `no handler errors (${report.handlerErrors})`);
  await sleep(1000);
  await shot(page, "07-won.png");
  const purse = await waitFor(page, "the purse to grow", async () => {
    const p = (await state(page)).purse;
    return p > 0 ? p : 0;
  }, 10000);
  figures.purseAfterWin = purse;
  // The copy to IndexedDB follows the store's commit on its own.
  await waitFor(page, "the saves copied to IndexedDB", () => page.evaluate(() => window.slowfire.saves() > 0), 10000);

  begin("purse kept after a reload");
  // The bot's player never saw the consent screen; past it, the start screen shows the purse.
  await page.goto(base, { waitUntil: "domcontentloaded" });
  await waitReady(page);
  await waitFor(page, "the consent screen", async () => (await state(page)).scene === "Consent", 10000);
  await tapWidget(page, "Canvas/Accept");
  const reloaded = await waitFor(page, "the start screen", async () => {
    const s = await state(page);
    return s.scene === "StartScreen" ? s : null;
  }, 10000);
  check(reloaded.purse === purse, `the purse after the reload is ${reloaded.purse}, was ${purse}`);
  await sleep(800);
  await shot(page, "08-reloaded.png");

  begin("damaged saved store");
  // An empty or one-byte record where the store should be is set aside with one line,
  // and the game starts a fresh store beside it.
  for (const size of [0, 1]) {
    // Off the game's page (the service worker's own file) so nothing writes meanwhile.
    await page.goto(`${base}sw.js`, { waitUntil: "domcontentloaded" });
    await sleep(1000);
    await page.evaluate((n, key) => new Promise((resolve, reject) => {
      localStorage.removeItem(key);
      const open = indexedDB.open("/saves", 21);
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const tx = open.result.transaction(["FILE_DATA"], "readwrite");
        const store = tx.objectStore("FILE_DATA");
        store.put({ timestamp: new Date(), mode: 33206, contents: new Uint8Array(n).fill(0x53) }, "/saves/prefs.sqlite");
        store.delete("/saves/prefs.sqlite-wal");
        tx.oncomplete = () => { open.result.close(); resolve(); };
        tx.onabort = () => reject(tx.error);
      };
    }), size, kJournalKey);
    const warned = warnings.length;
    await page.goto(base, { waitUntil: "domcontentloaded" });
    await waitReady(page);
    const fresh = await waitFor(page, "the consent screen of a fresh store", async () => {
      const s = await state(page);
      return s.scene === "Consent" ? s : null;
    }, 10000);
    const lines = warnings.slice(warned).filter((w) => /set aside/.test(w));
    check(lines.length === 1 && lines[0].includes(`is ${size} byte`), `one line says the ${size}-byte store was set aside (${JSON.stringify(lines)})`);
    check(fresh.purse === 0, `a fresh store starts with an empty purse (${fresh.purse})`);
    await waitFor(page, "the store set aside in IndexedDB", () => page.evaluate((n) => new Promise((resolve) => {
      const open = indexedDB.open("/saves", 21);
      open.onsuccess = () => {
        const store = open.result.transaction(["FILE_DATA"]).objectStore("FILE_DATA");
        const keys = store.getAllKeys();
        const records = store.getAll();
        records.onsuccess = () => {
          const byKey = {};
          keys.result.forEach((k, i) => { byKey[k] = records.result[i]; });
          const aside = Object.keys(byKey).some((k) => /^\/saves\/prefs\.sqlite\.damaged-/.test(k) && byKey[k].contents.length === n);
          const fresh = byKey["/saves/prefs.sqlite"];
          resolve(aside && fresh && fresh.contents.length >= 512);
          open.result.close();
        };
      };
    }), size), 10000);
    figures[`damagedStore${size}`] = lines[0];
  }

  begin("frame rate held on a 120 Hz screen");
  // The display is made to call the page 120 times a second; the game keeps its 60.
  const fast = await browser.newPage();
  watch(fast);
  await fast.emulate(phone);
  await fast.evaluateOnNewDocument(() => {
    let calls = 0;
    window.__refreshCalls = () => calls;
    // Callbacks on a steady 120 Hz grid, as a fast phone display gives them.
    let next = performance.now();
    window.requestAnimationFrame = (cb) => {
      next += 1000 / 120;
      return setTimeout(() => { calls++; cb(performance.now()); }, Math.max(0, next - performance.now()));
    };
  });
  await fast.goto(`${base}?dpr=1`, { waitUntil: "domcontentloaded" });
  await waitReady(fast);
  const calls0 = await fast.evaluate(() => window.__refreshCalls());
  const frame0 = (await state(fast)).frame;
  await sleep(3000);
  const calls = (await fast.evaluate(() => window.__refreshCalls())) - calls0;
  const frames = (await state(fast)).frame - frame0;
  figures.at120Hz = { refreshCallsPerSecond: Math.round(calls / 3), gameFramesPerSecond: Math.round(frames / 3) };
  // A machine too busy to call the page well above 60 times a second cannot show it.
  if (calls / 3 > 75) {
    check(frames / 3 <= 63, `the game ran ${frames} frames on ${calls} refreshes in 3 s; it should keep to 60 a second`);
  } else {
    figures.at120Hz.notChecked = "the page was called too rarely on this busy machine";
  }
  await fast.close();

  begin("frame rates");
  for (const ratio of [1, 2]) {
    await page.goto(`${base}?scene=GameScene&dpr=${ratio}`, { waitUntil: "domcontentloaded" });
    await waitReady(page);
    figures[`fpsAtPixelRatio${ratio}`] = await settledFps(page);
    const s = await state(page);
    figures[`canvasAtPixelRatio${ratio}`] = `${s.width}x${s.height}`;
  }

  begin("console");
  check(errors.length === 0, `errors reached the console:\n  ${errors.join("\n  ")}`);
  console.log("web test passed");
} catch (e) {
  console.error(`web test FAILED at ${e.message}`);
  if (errors.length) console.error(`errors seen:\n  ${errors.join("\n  ")}`);
  console.error("last console lines:\n  " + logLines.slice(-15).join("\n  "));
  exitCode = 1;
} finally {
  // Warnings other than the game's own start-up lines, for the record.
  begin("end");
  figures.stepSeconds = stepSeconds;
  figures.otherWarnings = logLines.filter((l) => l.startsWith("warn:") && !/^warn: (scene '|graphics: )/.test(l));
  console.log("figures: " + JSON.stringify(figures, null, 2));
  await browser.close();
  await stopServer();
  fs.rmSync(serveLog, { force: true });
}
process.exit(exitCode);
