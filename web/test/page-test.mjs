// The browser build played in Debian's Chromium, headless, as a portrait phone with a
// touch screen: the page loads (with its loading bar), the consent screen takes a tap,
// the start screen loads the game, taps shoot an enemy dead, a hidden tab pauses the
// game, the bot wins a level inside the page, the purse survives a reload, and nothing
// reaches the console as an error. Pictures of each step go to the pictures folder.
//
//   node page-test.mjs URL PICTURES_FOLDER
//
// Exits 1 with the failed step named. It also prints the frame rates it saw; they are
// figures for the record, not checks.
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [base, pictures] = process.argv.slice(2);
if (!base || !pictures) {
  console.error("usage: node page-test.mjs URL PICTURES_FOLDER");
  process.exit(2);
}
fs.mkdirSync(pictures, { recursive: true });

const phone = {
  viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  userAgent:
    "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36",
};
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";

const errors = [];  // console errors, page errors, failed requests: any of them fails the run
const logLines = [];
let step = "start";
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
  });

  step = "loading";
  // A slow network, so the loading bar is seen filling.
  await page.emulateNetworkConditions({ download: (3 * 1024 * 1024) / 8, upload: 1e6, latency: 40 });
  await page.goto(base, { waitUntil: "domcontentloaded" });
  const partway = await waitFor(page, "the loading bar to move", () =>
    page.evaluate(() => {
      const w = parseFloat(document.getElementById("loading-fill").style.width || "0");
      return w > 5 && w < 95 ? w : 0;
    }), 60000, 50);
  await shot(page, "01-loading.png");
  await page.emulateNetworkConditions(null);
  await waitReady(page);
  figures.loadingBarSeenAt = `${partway}%`;

  step = "consent";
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

  step = "start screen";
  await sleep(800);
  await shot(page, "03-start.png");
  await tapWidget(page, "Canvas/Start");
  await waitFor(page, "the game scene", async () => (await state(page)).scene === "GameScene", 30000);
  await sleep(1500);
  await shot(page, "04-game.png");

  step = "taps shoot";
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

  step = "hidden tab";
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

  step = "vibration";
  // The pause screen's switch turns vibration on; the next kill or hit vibrates the phone.
  await tapWidget(page, "Hub/GamePanel/PauseButton");
  await tapWidget(page, "Hub/PauseScreen/Column/Vibration/Switch");
  await tapWidget(page, "Hub/PauseScreen/Column/Resume");
  await waitFor(page, "the game to resume", async () => (await state(page)).timeScale > 0, 5000);
  await shootUntil("a pulse the browser was asked to vibrate", (s) => s.pulses > 0);
  figures.vibrationCalls = await waitFor(page, "the browser's vibration call",
    () => page.evaluate(() => window.__vibrations), 5000);

  step = "a level won by the bot in the page";
  await page.goto(`${base}?autoplay=1&levels=1&seed=1&dpr=1`, { waitUntil: "domcontentloaded" });
  await waitReady(page);
  const reportLine = await waitFor(page, "the bot's report on the console",
    () => logLines.find((l) => l.includes("slowfire autoplay report ")), 8 * 60 * 1000, 500);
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

  step = "purse kept after a reload";
  await page.goto(base, { waitUntil: "domcontentloaded" });
  await waitReady(page);
  const reloaded = await waitFor(page, "the start screen", async () => {
    const s = await state(page);
    return s.scene === "StartScreen" ? s : null;
  }, 10000);
  check(reloaded.purse === purse, `the purse after the reload is ${reloaded.purse}, was ${purse}`);
  await sleep(800);
  await shot(page, "08-reloaded.png");

  step = "frame rate held on a 120 Hz screen";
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

  step = "held sideways";
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true });
  await waitFor(page, "the hint to turn the phone upright",
    () => page.evaluate(() => getComputedStyle(document.getElementById("rotate")).display === "flex"), 5000);
  await shot(page, "09-sideways.png");
  await page.setViewport(phone.viewport);

  step = "frame rates";
  for (const ratio of [1, 2]) {
    await page.goto(`${base}?scene=GameScene&dpr=${ratio}`, { waitUntil: "domcontentloaded" });
    await waitReady(page);
    figures[`fpsAtPixelRatio${ratio}`] = await settledFps(page);
    const s = await state(page);
    figures[`canvasAtPixelRatio${ratio}`] = `${s.width}x${s.height}`;
  }

  step = "console";
  check(errors.length === 0, `errors reached the console:\n  ${errors.join("\n  ")}`);
  console.log("web test passed");
} catch (e) {
  console.error(`web test FAILED at ${e.message}`);
  if (errors.length) console.error(`errors seen:\n  ${errors.join("\n  ")}`);
  console.error("last console lines:\n  " + logLines.slice(-15).join("\n  "));
  exitCode = 1;
} finally {
  // Warnings other than the game's own start-up lines, for the record.
  figures.otherWarnings = logLines.filter((l) => l.startsWith("warn:") && !/^warn: (scene '|graphics: )/.test(l));
  console.log("figures: " + JSON.stringify(figures, null, 2));
  await browser.close();
}
process.exit(exitCode);
