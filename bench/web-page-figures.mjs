// The web page's figures (bench/web-page-figures runs it). Each run starts its own chromium
// (tests/web/browser.mjs), the page served by scripts/serve-web on a free port of 127.0.0.1, in
// a fresh context (no HTTP cache, no service worker, no stored game):
//  - phone (390 x 844 CSS pixels, pixel ratio 3, touch): the first frame (the page's own
//    `ripenPage.firstFrameAt`, performance.now() at its first putImageData), the animation
//    frames around the intro's switch to the home screen, then the page at rest on the home
//    screen for 10 s: DevTools' Performance.getMetrics TaskDuration (the page's main thread)
//    and the CPU of every renderer process from /proc (all its threads: the game's workers too);
//  - 540 x 960 at a pixel ratio of 1 (the game's own size, touch): the intro's changed frames,
//    then those of a drag of the tutorial's first piece on the game screen;
//  - phone again: a whole game played by touches (tests/web/play.mjs), the tutorial, then a
//    drop by drag on the first free place until the game is over, and its end-of-game screens:
//    the longest frame from the intro's switch to 3 s after the game's end, and the longest of
//    each part (the switch, the tutorial, the game, its end).
// A frame is one animation-frame callback of the page, timed from outside: the page's
// requestAnimationFrame is wrapped before the page's scripts run, and a callback in which the
// page put a picture on the canvas is a changed frame. Its time is the game's step, drawing and
// the copy into the canvas; the browser's own compositing afterwards is not in it.
import { readFileSync, readdirSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { join } from "node:path";
import { launch, openPage, serve, pageDir } from "../tests/web/browser.mjs";
import { answered, Finger, objectAt, playToTheEnd, playTutorial, worldAt } from "../tests/web/play.mjs";

const runs = Number(process.env.RIPEN_FIGURE_RUNS || 3);
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const kGameSize = { width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true };
const kRestSeconds = 10;
const kTicks = 100;  // /proc's clock ticks a second (USER_HZ on Linux)

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Before any script of the page: times every animation-frame callback and counts the pictures
// put in it.
function frameRecorder() {
  const record = { on: true, frames: [], puts: 0, longTasks: [] };
  window.ripenFigures = record;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((time) => {
    if (!record.on) return callback(time);
    const puts = record.puts;
    const start = performance.now();
    try {
      return callback(time);
    } finally {
      const end = performance.now();
      const scene = window.ripenPage ? window.ripenPage.scene : "";
      record.frames.push({ start, ms: end - start, changed: record.puts > puts, scene });
    }
  });
  let page;
  Object.defineProperty(window, "ripenPage", {
    configurable: true,
    get: () => page,
    set: (value) => {
      page = value;
      const put = value.putFrame;
      value.putFrame = function (...args) {
        record.puts++;
        return put.apply(this, args);
      };
    },
  });
  try {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) if (record.on) record.longTasks.push({ start: entry.startTime, ms: entry.duration });
    }).observe({ type: "longtask", buffered: true });
  } catch {}
}

async function openRecorded(browser, url, viewport) {
  const { width, height, ...device } = viewport;
  const context = await browser.newContext({ viewport: { width, height }, ...device });
  await context.addInitScript(frameRecorder);
  const page = await context.newPage();
  await page.goto(url);
  return { context, page };
}

const reach = (page, scene, timeout = 30000) =>
  page.waitForFunction((name) => window.ripenPage && window.ripenPage.scene === name, scene, { timeout });

// Every process under `pid` with its command line.
function descendants(pid) {
  const children = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch {}
  }
  const found = [];
  const pending = [pid];
  while (pending.length) {
    const next = pending.pop();
    for (const child of children.get(next) || []) {
      found.push(child);
      pending.push(child);
    }
  }
  return found;
}

function cpuTicks(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    return Number(fields[11]) + Number(fields[12]);  // utime + stime, all threads
  } catch {
    return 0;
  }
}

// The renderers of the chromium this node process started.
function renderers() {
  return descendants(process.pid).filter((pid) => {
    try {
      return readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("--type=renderer");
    } catch {
      return false;
    }
  });
}

// The page's CPU over kRestSeconds: DevTools' TaskDuration (its main thread) and the renderer
// processes' from /proc (every thread).
async function atRest(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  const metric = async () => {
    const { metrics } = await cdp.send("Performance.getMetrics");
    return Object.fromEntries(metrics.map((entry) => [entry.name, entry.value]));
  };
  const pids = renderers();
  const before = await metric();
  const each = pids.map(cpuTicks);
  const startedAt = process.hrtime.bigint();
  await new Promise((resolve) => setTimeout(resolve, kRestSeconds * 1000));
  const after = await metric();
  const eachRenderer = pids.map((pid, index) => cpuTicks(pid) - each[index]);
  const seconds = Number(process.hrtime.bigint() - startedAt) / 1e9;
  return {
    taskPercent: (100 * (after.TaskDuration - before.TaskDuration)) / seconds,
    rendererPercent: (100 * eachRenderer.reduce((sum, ticks) => sum + ticks, 0)) / kTicks / seconds,
    eachRenderer,
  };
}

// The same at a phone's size for a page of nothing but a canvas and an animation-frame loop
// that does nothing: what the browser itself spends on a page that asks for every frame.
async function baselineRun(browser) {
  const { width, height, ...device } = kPhone;
  const context = await browser.newContext({ viewport: { width, height }, ...device });
  const page = await context.newPage();
  await page.setContent("<canvas width=1170 height=2532></canvas><script>const f = () => requestAnimationFrame(f); f();</script>");
  await page.waitForTimeout(3000);
  const rest = await atRest(context, page);
  await context.close();
  return rest;
}

// The switch: from the last frame of the intro to 1 s into the home screen.
function theSwitch(frames) {
  const firstHome = frames.findIndex((frame) => frame.scene === "main_scene");
  const from = frames[Math.max(0, firstHome - 1)].start;
  const switchFrames = frames.filter((frame) => frame.start >= from && frame.start < from + 1000);
  return { from, switchFrames, longestSwitch: Math.max(...switchFrames.map((frame) => frame.ms)) };
}

async function phoneRun(browser, url) {
  const { context, page } = await openRecorded(browser, url, kPhone);
  await page.waitForFunction(() => window.ripenPage && window.ripenPage.firstFrameAt !== null, null, { timeout: 30000 });
  const firstFrame = await page.evaluate(() => window.ripenPage.firstFrameAt);
  await reach(page, "main_scene");
  await page.waitForTimeout(1500);
  const recorded = await page.evaluate(() => {
    window.ripenFigures.on = false;
    return { frames: window.ripenFigures.frames, longTasks: window.ripenFigures.longTasks };
  });
  const { from, switchFrames, longestSwitch } = theSwitch(recorded.frames);
  const switchLongTasks = recorded.longTasks.filter((task) => task.start >= from - 50 && task.start < from + 1000);
  const longestTask = switchLongTasks.length ? Math.max(...switchLongTasks.map((task) => task.ms)) : 0;

  // At rest: the service worker's install and the first write-back are over by now.
  await page.waitForTimeout(3000);
  const putsBefore = await page.evaluate(() => window.ripenFigures.puts);
  const rest = await atRest(context, page);
  const putsAtRest = (await page.evaluate(() => window.ripenFigures.puts)) - putsBefore;
  const scene = await page.evaluate(() => window.ripenPage.scene);
  await context.close();
  return {
    firstFrame,
    longestSwitch,
    longestTask,
    switchFrames: switchFrames.filter((frame) => frame.changed).length,
    restTaskPercent: rest.taskPercent,
    restRendererPercent: rest.rendererPercent,
    eachRenderer: rest.eachRenderer,
    putsAtRest,
    sceneAtRest: scene,
  };
}

// The median and 90th centile of frame times.
function spread(times) {
  const sorted = [...times].sort((a, b) => a - b);
  return { median: times.length ? median(times) : NaN, p90: sorted[Math.floor(sorted.length * 0.9)], count: times.length };
}

async function gameSizeRun(browser, url) {
  const { context, page } = await openRecorded(browser, url, kGameSize);
  await reach(page, "main_scene");
  await page.waitForTimeout(1000);
  const frames = await page.evaluate(() => window.ripenFigures.frames);
  const { longestSwitch } = theSwitch(frames);
  // The intro's changed frames after its first five (the first frames carry the start).
  const intro = frames.filter((frame) => frame.changed && frame.scene === "intro").slice(5).map((frame) => frame.ms);
  // The tutorial's first piece dragged over the board: the changed frames from the finger's
  // first move to its lifting.
  const finger = await Finger.on(page);
  await finger.tap(await objectAt(page, "Canvas/HomeScreen/PlayButton"));
  await answered(page, "screens", /^screens game tutorial\n/);
  await page.waitForTimeout(1000);
  const from = await worldAt(page, 2, -6.5);
  const to = await worldAt(page, 2, -3);
  const startedAt = await page.evaluate(() => performance.now());
  await finger.drag(from, to, 1000);
  const endedAt = await page.evaluate(() => performance.now());
  const all = await page.evaluate(() => window.ripenFigures.frames);
  await context.close();
  const drag = all.filter((frame) => frame.changed && frame.start > startedAt + 50 && frame.start < endedAt).map((frame) => frame.ms);
  return { intro: spread(intro), drag: spread(drag), longestSwitch };
}

// A whole game on the phone; each part from its first frame to the next part's.
async function gameRun(browser, url) {
  const { context, page } = await openRecorded(browser, url, kPhone);
  await reach(page, "main_scene");
  await page.waitForTimeout(1000);
  const now = () => page.evaluate(() => performance.now());
  const parts = [{ name: "switch", from: null }];
  parts.push({ name: "tutorial", from: await now() });
  const finger = await playTutorial(page);
  parts.push({ name: "game", from: await now() });
  const moves = await playToTheEnd(page, finger);
  parts.push({ name: "end", from: await now() });
  await answered(page, "screens", /losePopUp/);
  await page.waitForTimeout(3000);
  const frames = await page.evaluate(() => {
    window.ripenFigures.on = false;
    return window.ripenFigures.frames;
  });
  await context.close();
  const firstHome = frames.findIndex((frame) => frame.scene === "main_scene");
  parts[0].from = frames[Math.max(0, firstHome - 1)].start;
  const longest = {};
  for (const [i, part] of parts.entries()) {
    const to = i + 1 < parts.length ? parts[i + 1].from : Infinity;
    longest[part.name] = Math.max(0, ...frames.filter((frame) => frame.start >= part.from && frame.start < to).map((frame) => frame.ms));
  }
  return { longest: Math.max(...Object.values(longest)), parts: longest, moves };
}

function sizes() {
  return ["ripen.wasm", "ripen.data", "ripen.js"].map((name) => {
    const bytes = readFileSync(join(pageDir, name));
    return { name, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  });
}

const server = await serve();
const results = [];
const sizeRows = sizes();
try {
  for (let run = 0; run < runs; run++) {
    const browser = await launch();
    try {
      const phone = await phoneRun(browser, server.address);
      const game = await gameSizeRun(browser, server.address);
      const baseline = await baselineRun(browser);
      const whole = await gameRun(browser, server.address);
      results.push({ phone, game, baseline, whole });
      console.error(`run ${run + 1}: ${JSON.stringify({ phone, game, baseline, whole })}`);
    } finally {
      await browser.close();
    }
  }
} finally {
  server.stop();
}

const mb = (bytes) => (bytes / 1e6).toFixed(2);
const totalGzip = sizeRows.reduce((sum, row) => sum + row.gzip, 0);
const of = (pick) => median(results.map(pick));
const met = (ok) => (ok ? "met" : "NOT met");
const rows = [
  ["page opened to first frame, phone, 127.0.0.1", "< 1 s", `${of((r) => r.phone.firstFrame).toFixed(0)} ms`, met(of((r) => r.phone.firstFrame) < 1000)],
  ...sizeRows.map((row) => [`${row.name}`, "", `${mb(row.raw)} MB (${mb(row.gzip)} MB gzip -9)`, ""]),
  ["download, gzip -9 (wasm + data + js)", "< 4 MB", `${mb(totalGzip)} MB`, met(totalGzip < 4e6)],
  [`at rest on home ${kRestSeconds} s: page main thread (TaskDuration)`, "< 1 % of a core", `${of((r) => r.phone.restTaskPercent).toFixed(2)} %`, met(of((r) => r.phone.restTaskPercent) < 1)],
  [`at rest on home ${kRestSeconds} s: renderer processes, all threads (/proc)`, "< 1 % of a core", `${of((r) => r.phone.restRendererPercent).toFixed(2)} %`, met(of((r) => r.phone.restRendererPercent) < 1)],
  ["the same for an empty page asking for every animation frame (reference)", "", `${of((r) => r.baseline.taskPercent).toFixed(2)} % main thread, ${of((r) => r.baseline.rendererPercent).toFixed(2)} % renderers`, ""],
  ["changed frame while the intro moves, 540 x 960 (median frame; 90th centile)", "< 4 ms", `${of((r) => r.game.intro.median).toFixed(2)} ms; ${of((r) => r.game.intro.p90).toFixed(2)} ms`, met(of((r) => r.game.intro.median) < 4)],
  ["changed frame during a drag on the game screen, 540 x 960 (median frame; 90th centile)", "< 4 ms", `${of((r) => r.game.drag.median).toFixed(2)} ms; ${of((r) => r.game.drag.p90).toFixed(2)} ms`, met(of((r) => r.game.drag.median) < 4)],
  ["longest frame of the intro's switch to home, phone", "< 50 ms", `${of((r) => r.phone.longestSwitch).toFixed(1)} ms`, met(of((r) => r.phone.longestSwitch) < 50)],
  ["longest long task in that switch (PerformanceObserver)", "", `${of((r) => r.phone.longestTask).toFixed(0)} ms`, ""],
  ["the same at 540 x 960 (a pixel ratio of 1)", "", `${of((r) => r.game.longestSwitch).toFixed(1)} ms`, ""],
  ["longest frame of a whole game by touches, from the switch to 3 s after its end, phone", "< 50 ms", `${of((r) => r.whole.longest).toFixed(1)} ms`, met(of((r) => r.whole.longest) < 50)],
  ...["switch", "tutorial", "game", "end"].map((part) => [`  its longest in the ${part}`, "", `${of((r) => r.whole.parts[part]).toFixed(1)} ms`, ""]),
  ["  moves of that game", "", `${of((r) => r.whole.moves)}`, ""],
];
console.log(`web page figures, medians of ${runs} runs (headless chromium, ${pageDir})`);
const widths = [0, 1, 2].map((column) => Math.max(...rows.map((row) => row[column].length)));
for (const row of rows) console.log(row.slice(0, 3).map((cell, column) => cell.padEnd(widths[column])).join("  ") + "  " + row[3]);
