// The web page in a real browser (Debian's chromium, headless): it loads and the intro leads
// home, at a phone's size played by touch and at a desktop's with the mouse; the tutorial; the
// game in progress kept across a reload and a killed browser; storage that cannot keep the
// game said on screen; the offline start.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { keepLog, launch, launchOnProfile, openPage, pageDir, root, serve } from "./browser.mjs";
import { answered, ask, Finger, modelBoard, objectAt, playScript, playTutorial, reachScene, settle, worldAt } from "./play.mjs";
import { readPng, writePng } from "./png.mjs";

const phone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const desktop = { width: 1280, height: 800, deviceScaleFactor: 1 };
const kFreshStore = "no readable progress stored";
const kNotKept = "This game's progress will not be kept: ";
// The board after the tutorial's three moves: three 1s have ripened into a 2 (tests/e2e/play.expected).
const kTutorialBoard = ["00000", "00000", "00020", "02020", "00000"];

const pageErrors = (log) => log.filter((line) => line.startsWith("page exception"));

// The page hidden or shown, as a phone's home button and coming back do.
const setHidden = (page, hidden) => page.evaluate((value) => {
  Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (value ? "hidden" : "visible") });
  document.dispatchEvent(new Event("visibilitychange"));
}, hidden);

// What a reload or a new start must give back: the game's score and moves, the piece and its turn.
async function gameInProgress(page) {
  return { stats: await ask(page, "stats"), next: await ask(page, "next"), board: modelBoard(await ask(page, "board")) };
}

// After a start the home screen shows; its play button resumes the stored game.
async function resumed(page) {
  await reachScene(page, "main_scene");
  await page.waitForTimeout(300);
  const finger = await Finger.on(page);
  await finger.tap(await objectAt(page, "Canvas/HomeScreen/PlayButton"));
  await page.waitForTimeout(800);
  return gameInProgress(page);
}

let server;
let browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});


// The tiles of the next piece, from the page's "next" dump ("piece board(10/02)").
function tilesOfPiece(next) {
  return ((next.match(/board\(([^)]*)\)/) ?? [])[1] ?? "").replace(/[^1-9]/g, "").length;
}

describe("a phone's screen, played by touch", () => {
  test("the page loads, is cross-origin isolated, fills the screen and the intro leads home", async () => {
    const { context, page, log } = await openPage(server.address, phone, browser);
    try {
      assert.equal(await page.evaluate(() => window.crossOriginIsolated), true);
      await reachScene(page, "intro");
      await reachScene(page, "main_scene");
      const size = await page.evaluate(() => [document.getElementById("game").width, document.getElementById("game").height]);
      assert.deepEqual(size, [1170, 2532], "the canvas has the screen's device pixels");
      assert.match(await ask(page, "screens"), /^screens home\n/);
      assert.ok(log.some((line) => line.includes(kFreshStore)), "the first visit starts a new store");
      assert.deepEqual(pageErrors(log), []);
    } finally {
      await context.close();
    }
  });

  test("the tutorial played by touch, and a reload resumes the game with its score, piece and turn", async () => {
    const { context, page, log } = await openPage(server.address, phone, browser);
    try {
      await reachScene(page, "main_scene");
      const finger = await playTutorial(page);
      assert.deepEqual(modelBoard(await ask(page, "board")), kTutorialBoard, await ask(page, "board"));
      assert.match(await ask(page, "stats"), /^status STARTED\nscore 3, moves 3,/);
      // One more turn of the piece: the turn is stored on its own (a small record beside the game).
      // (A tap while the next piece is still flying in is not a turn: tap again, as a player would.)
      // The pieces after the tutorial are dealt at random, and a piece of one tile does not turn.
      const turns = tilesOfPiece(await ask(page, "next")) > 1;
      for (let taps = 0; turns && taps < 3 && /pieceAngle -1\n/.test(await ask(page, "next")); taps++) {
        await finger.tap(await worldAt(page, 2, -7));
        await page.waitForTimeout(500);
      }
      await settle(page);
      const before = await gameInProgress(page);
      if (turns) assert.match(before.next, /pieceAngle [^-]/, before.next);

      log.length = 0;
      await page.reload();
      assert.deepEqual(await resumed(page), before, log.join("\n"));
      assert.ok(!log.some((line) => line.includes(kFreshStore)), log.join("\n"));
      assert.deepEqual(pageErrors(log), []);
    } finally {
      await context.close();
    }
  });
});

describe("a phone's buttons and its home screen", () => {
  const popups = async (page) => (await ask(page, "screens")).split("\n")[1];

  test("a hidden page pauses the game at once, and the browser's back button is the back key", async () => {
    const { context, page, log } = await openPage(server.address, phone, browser);
    try {
      await reachScene(page, "main_scene");
      await playTutorial(page);
      assert.equal(await popups(page), "popups none");
      await setHidden(page, true);
      assert.equal(await popups(page), "popups pausePopUp", "paused before any frame is drawn");
      await setHidden(page, false);
      await page.waitForTimeout(500);
      assert.equal(await popups(page), "popups pausePopUp", "showing the page again keeps the pause up");
      await page.goBack();
      await page.waitForTimeout(800);
      assert.equal(await popups(page), "popups none", "back closes the pause popup");
      await page.goBack();
      await page.waitForTimeout(800);
      assert.match(await ask(page, "screens"), /^screens home\npopups none\n/, "back in a game goes home, keeping the game");
      assert.equal(new URL(page.url()).origin, new URL(server.address).origin, "the page was not left");
      assert.deepEqual(pageErrors(log), []);
    } finally {
      await context.close();
    }
  });
});

// Before the page's scripts: each animation frame the page asks for, each callback (when it ran
// and whether it put a picture) and the last pointer down, in performance.now() time.
function watchFrames() {
  const watch = { asked: [], frames: [], puts: 0, downAt: null };
  window.frameWatch = watch;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    watch.asked.push(performance.now());
    return raf((time) => {
      const puts = watch.puts;
      const at = performance.now();
      try {
        return callback(time);
      } finally {
        watch.frames.push({ at, put: watch.puts > puts });
      }
    });
  };
  window.addEventListener("pointerdown", () => { watch.downAt = performance.now(); }, true);
  let page;
  Object.defineProperty(window, "ripenPage", {
    configurable: true,
    get: () => page,
    set: (value) => {
      page = value;
      const put = value.putFrame;
      value.putFrame = function (...args) {
        watch.puts++;
        return put.apply(this, args);
      };
    },
  });
}

describe("the page at rest", () => {
  // One animation frame at 60 Hz, with room for a busy machine.
  const kFrameSlack = 50;
  let context;
  let page;
  let log;
  before(async () => {
    const { width, height, ...device } = phone;
    context = await browser.newContext({ viewport: { width, height }, ...device });
    await context.addInitScript(watchFrames);
    page = await context.newPage();
    log = keepLog(page);
    await page.goto(server.address);
    await reachScene(page, "main_scene");
    // At rest once no frame has been asked for during a second.
    await page.waitForFunction(() => performance.now() - window.frameWatch.asked.at(-1) > 1000, null,
                               { timeout: 15000, polling: 100 });
  });
  after(async () => context?.close());

  test("on the home screen no frame is asked for, and a touch is answered at the next animation frame", async () => {
    const before = await page.evaluate(() => window.frameWatch.asked.length);
    await page.waitForTimeout(3000);
    assert.equal(await page.evaluate(() => window.frameWatch.asked.length), before, "frames asked for at rest");

    const finger = await Finger.on(page);
    await finger.touch("touchStart", await objectAt(page, "Canvas/HomeScreen/PlayButton"));
    await page.waitForTimeout(300);
    const { asked, frames, downAt } = await page.evaluate(() => window.frameWatch);
    assert.ok(downAt !== null, "the touch reached the page");
    const firstAsked = asked.find((at) => at >= downAt);
    assert.ok(firstAsked !== undefined && firstAsked - downAt < 5, "the touch asks for a frame at once");
    const answer = frames.find((frame) => frame.at >= downAt);
    assert.ok(answer && answer.at - downAt < kFrameSlack, `answered at ${answer && answer.at - downAt} ms`);
    // A finger held down keeps the game stepping: the frame took it.
    const held = frames.filter((frame) => frame.at >= downAt);
    assert.ok(held.length >= 5, `${held.length} frames while the finger is down`);
    await finger.touch("touchEnd");
    await answered(page, "screens", /^screens game tutorial\n/);
    assert.deepEqual(pageErrors(log), []);
  });
});

describe("frames put in changed rectangles", () => {
  // The pixels of the canvas (at a pixel ratio of 1 the frame fills it) that differ from the
  // current frame drawn whole.
  const differing = (page) => page.evaluate(() => {
    const canvas = document.getElementById("game");
    const shown = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const at = Module._ripen_whole_frame();
    const whole = Module.HEAPU8.subarray(at, at + shown.length);
    let count = 0;
    for (let i = 0; i < shown.length; i += 4) {
      if (shown[i] !== whole[i] || shown[i + 1] !== whole[i + 1] || shown[i + 2] !== whole[i + 2]) count++;
    }
    return count;
  });

  test("the canvas shows the frame drawn whole: after the intro, during a drag and after its merge", async () => {
    const { context, page, log } = await openPage(server.address, { width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true }, browser);
    try {
      await reachScene(page, "main_scene");
      await page.waitForTimeout(1000);
      assert.equal(await differing(page), 0, "the home screen");
      const finger = await Finger.on(page);
      await finger.tap(await objectAt(page, "Canvas/HomeScreen/PlayButton"));
      await answered(page, "screens", /^screens game tutorial\n/);
      await page.waitForTimeout(500);
      const from = await worldAt(page, 2, -6.5);
      const to = await worldAt(page, 2, -3);
      await finger.touch("touchStart", from);
      for (let step = 1; step <= 4; step++) {
        await finger.touch("touchMove", { x: from.x + ((to.x - from.x) * step) / 4, y: from.y + ((to.y - from.y) * step) / 4 });
        await page.waitForTimeout(80);
        assert.equal(await differing(page), 0, `the drag, step ${step}`);
      }
      await finger.touch("touchEnd");
      await answered(page, "stats", /moves 1,/);
      await page.waitForTimeout(1500);
      assert.equal(await differing(page), 0, "after the move");
      assert.deepEqual(pageErrors(log), []);
    } finally {
      await context.close();
    }
  });
});

describe("storage", () => {
  test("a browser killed right after a commit keeps it", async () => {
    const profile = mkdtempSync(join(tmpdir(), "ripen-profile-"));
    try {
      let run = await launchOnProfile(profile);
      let page = await run.context.newPage();
      await page.setViewportSize({ width: 540, height: 960 });
      await page.goto(server.address);
      await reachScene(page, "main_scene");
      await playTutorial(page);
      const kept = await gameInProgress(page);
      assert.deepEqual(kept.board, kTutorialBoard);
      await run.kill();  // no pagehide, no unload: only what was written back after the commits

      run = await launchOnProfile(profile);
      page = await run.context.newPage();
      const log = keepLog(page);
      await page.setViewportSize({ width: 540, height: 960 });
      await page.goto(server.address);
      assert.deepEqual(await resumed(page), kept, log.join("\n"));
      const stored = await page.evaluate(() => [...window.ripenPage.storage.stored.keys()]);
      assert.ok(stored.includes("/data/ripen/ripen.db"), stored.join(" "));
      assert.ok(!stored.some((path) => path.endsWith("-wal") || path.endsWith("-journal")),
                "a commit leaves the database file alone holding it: " + stored.join(" "));
      await run.kill();
    } finally {
      rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    }
  });

  const refusals = [
    {
      name: "no IndexedDB at all (a private window that gives none)",
      prepare: (context) => context.addInitScript(() => Object.defineProperty(window, "indexedDB", { value: undefined })),
      reason: /the browser gives this page no storage/,
    },
    {
      name: "a full quota",
      prepare: async (context, page) => {
        const cdp = await context.newCDPSession(page);
        await cdp.send("Storage.overrideQuotaForOrigin", { origin: new URL(server.address).origin, quotaSize: 1 });
      },
      reason: /the browser's storage refused the game \(QuotaExceededError/,
    },
  ];
  for (const refusal of refusals) {
    test(`storage that cannot keep the game says so on screen from the start: ${refusal.name}`, async () => {
      const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
      const page = await context.newPage();
      const log = keepLog(page);
      try {
        await refusal.prepare(context, page);
        await page.goto(server.address);
        await reachScene(page, "intro");
        const notice = page.locator("#notice");
        await notice.waitFor({ state: "visible", timeout: 10000 });
        const text = await notice.textContent();
        assert.ok(text.startsWith(kNotKept), text);
        assert.match(text, refusal.reason);
        assert.ok(log.some((line) => line.includes(`warning: ${kNotKept}`)), log.join("\n"));
        await reachScene(page, "main_scene");  // the game still plays
        assert.deepEqual(pageErrors(log), []);
      } finally {
        await context.close();
      }
    });
  }

  test("a second tab waits until the first is closed, then starts with the game it kept", async () => {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    try {
      const first = await context.newPage();
      await first.goto(server.address);
      await reachScene(first, "main_scene");
      await playTutorial(first);
      const kept = await gameInProgress(first);

      const second = await context.newPage();
      const log = keepLog(second);
      await second.goto(server.address);
      await second.locator("#status", { hasText: "open in another tab" }).waitFor({ state: "visible", timeout: 10000 });
      await second.waitForTimeout(1500);
      assert.equal(await second.evaluate(() => window.ripenPage.firstFrameAt), null, "the second tab does not play");

      await first.close();  // its write-back at pagehide, and the lock is free
      assert.deepEqual(await resumed(second), kept, log.join("\n"));
      assert.deepEqual(pageErrors(log), []);
    } finally {
      await context.close();
    }
  });
});

describe("remote configuration over the browser's fetch", () => {
  // The build's own address, answered by the test (the page's fetch goes through the browser).
  const kConfig = "https://config.quillmoor.games/ripen/remote-config.json";
  const cors = { "Access-Control-Allow-Origin": "*", "Cross-Origin-Resource-Policy": "cross-origin" };
  const answers = [
    { name: "a configuration", reply: { status: 200, body: '{"multipliers_change_level_1": 700}' }, thresholds: "700 1000" },
    { name: "a refusal", reply: { status: 404, body: "no" }, failure: "the server answered 404" },
    { name: "a redirect", reply: { status: 302, headers: { Location: "https://elsewhere.invalid/x.json" }, body: "" },
      failure: "the server answered with a redirect, which is not followed" },
    { name: "a body over the cap", reply: { status: 200, body: " ".repeat(300 * 1024) + "{}" },
      failure: "the answer is larger than 256 KiB" },
  ];
  for (const answer of answers) {
    test(answer.name, async () => {
      const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
      const page = await context.newPage();
      const log = keepLog(page);
      try {
        await page.route(kConfig, (route) => route.fulfill({ ...answer.reply, headers: { ...cors, ...answer.reply.headers } }));
        await page.goto(server.address);
        await reachScene(page, "main_scene");
        await page.waitForTimeout(500);
        const config = await ask(page, "config");
        if (answer.thresholds) {
          assert.match(config, new RegExp(`thresholds ${answer.thresholds}\n`), config + log.join("\n"));
        } else {
          assert.match(config, /thresholds 500 1000\n/, "the defaults stay");
          assert.ok(log.some((line) => line.includes(`the fetch failed (${answer.failure}`)), log.join("\n"));
        }
      } finally {
        await context.close();
      }
    });
  }
});

describe("installable and offline", () => {
  const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  const cacheNames = (page) => page.evaluate(() => caches.keys());

  test("the manifest names the game, in portrait and standalone, with its icons", async () => {
    const manifest = await (await fetch(new URL("manifest.webmanifest", server.address))).json();
    assert.equal(manifest.name, "Ripen");
    assert.equal(manifest.display, "standalone");
    assert.equal(manifest.orientation, "portrait");
    for (const icon of manifest.icons) {
      const answer = await fetch(new URL(icon.src, server.address));
      assert.equal(answer.status, 200, icon.src);
    }
  });

  test("once loaded, the page starts and plays with the network gone", async () => {
    const { context, page, log } = await openPage(server.address, phone, browser);
    try {
      await reachScene(page, "main_scene");
      await controlled(page);
      await context.setOffline(true);
      await page.reload();
      await reachScene(page, "main_scene");
      assert.equal(await page.evaluate(() => window.crossOriginIsolated), true, "the kept files keep their headers");
      const finger = await Finger.on(page);
      await finger.tap(await objectAt(page, "Canvas/HomeScreen/PlayButton"));
      await page.waitForTimeout(800);
      assert.match(await ask(page, "screens"), /^screens game tutorial\n/);
      assert.deepEqual(pageErrors(log), []);
    } finally {
      await context.close();
    }
  });

  // A new build found while a page of the old one is still loading (held here until the new
  // worker is installed): the page runs on its own build's files alone, the new worker takes
  // over once it has started, and the next start is the new build.
  test("a new build replaces the old one and its cache, and a loading page never mixes the two", async () => {
    const folder = mkdtempSync(join(tmpdir(), "ripen-page-"));
    cpSync(pageDir, folder, { recursive: true });
    const copy = await serve(folder);
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    try {
      const page = await context.newPage();
      const log = keepLog(page);
      await page.goto(copy.address);
      await reachScene(page, "main_scene");
      await controlled(page);
      const [first] = await cacheNames(page);
      assert.match(first, /^ripen-[0-9a-f]{16}$/);
      assert.deepEqual(await cacheNames(page), [first]);

      // The next build: another worker, a page and a program that say which build they are
      // (the program in every thread that loads it), made later (the server's times have whole
      // seconds: a change within the same second would be "not modified").
      const rewrite = (file, change) => {
        writeFileSync(join(folder, file), change(readFileSync(join(folder, file), "utf8")));
        const later = new Date(Date.now() + 60000);
        utimesSync(join(folder, file), later, later);
      };
      rewrite("sw.js", (text) => text.replace(first, "ripen-nextbuild0000"));
      rewrite("index.html", (text) => text.replace("<title>Ripen</title>", '<title>Ripen</title><meta name="ripen-build" content="next">'));
      rewrite("ripen.js", (text) => text + '\n;new BroadcastChannel("ripen-build").postMessage("next");\n');

      await context.addInitScript(() => {
        window.ripenBuildsHeard = [];
        new BroadcastChannel("ripen-build").onmessage = (event) => window.ripenBuildsHeard.push(event.data);
        if (sessionStorage.getItem("ripen-held")) return;
        sessionStorage.setItem("ripen-held", "1");
        // The program is compiled only once the new build's worker has been installed.
        const held = (async () => {
          const registration = await navigator.serviceWorker.getRegistration();
          const old = registration.active;
          registration.update();
          for (let tries = 0; tries < 600 && (registration.installing || !(registration.waiting || registration.active !== old)); tries++) {
            await new Promise((resolve) => setTimeout(resolve, 100));
          }
          await new Promise((resolve) => setTimeout(resolve, 1000));
        })();
        for (const name of ["instantiate", "instantiateStreaming"]) {
          const original = WebAssembly[name];
          WebAssembly[name] = async (...args) => {
            await held;
            return original.apply(WebAssembly, args);
          };
        }
      });
      await page.reload();
      await reachScene(page, "main_scene", 90000);
      // Once the old build's page has started, the new worker takes over and deletes the old cache.
      // (waitForFunction takes a promise for a true answer: the asynchronous question is asked here.)
      const tookOver = () => page.evaluate(async () => (await caches.keys()).join() === "ripen-nextbuild0000" &&
                                                       navigator.serviceWorker.controller?.state === "activated");
      for (const start = Date.now(); !(await tookOver()); await page.waitForTimeout(200)) {
        assert.ok(Date.now() - start < 60000, "the new worker takes over within a minute: " + (await cacheNames(page)).join());
      }
      assert.equal(await page.evaluate(() => document.querySelector('meta[name="ripen-build"]')), null);
      assert.deepEqual(await page.evaluate(() => window.ripenBuildsHeard), [], "no thread of the old page loaded the new program");
      assert.equal(await ask(page, "screens").then((screens) => screens.split("\n")[0]), "screens home", "the old page still plays");

      await page.reload();
      await reachScene(page, "main_scene");
      assert.equal(await page.evaluate(() => document.querySelector('meta[name="ripen-build"]')?.content), "next");
      assert.ok((await page.evaluate(() => window.ripenBuildsHeard)).includes("next"), "the new program runs");
      assert.deepEqual(pageErrors(log), []);
    } finally {
      await context.close();
      copy.stop();
      rmSync(folder, { recursive: true, force: true });
    }
  });
});

describe("reminders through the browser's notifications", () => {
  const kToggle = "Canvas/SettingsPopUp/Card/NotificationsToggle";
  // Every notification the page asks the browser for, seen before the browser shows it.
  const watchNotifications = (context) => context.addInitScript(() => {
    window.ripenNotified = [];
    const show = ServiceWorkerRegistration.prototype.showNotification;
    ServiceWorkerRegistration.prototype.showNotification = function (title, options) {
      window.ripenNotified.push({ title, body: options?.body });
      return show.call(this, title, options);
    };
    const Shown = window.Notification;
    window.Notification = Object.assign(function (title, options) {
      window.ripenNotified.push({ title, body: options?.body, direct: true });
      return new Shown(title, options);
    }, { requestPermission: Shown.requestPermission.bind(Shown), get permission() { return Shown.permission; } });
  });
  const openSettings = async (page) => {
    await reachScene(page, "main_scene");
    await page.waitForTimeout(300);
    const settings = await objectAt(page, "Canvas/HomeScreen/SettingsButton");
    await page.mouse.click(settings.x, settings.y);
    await page.waitForTimeout(800);
  };
  const clickToggle = async (page) => {
    const toggle = await objectAt(page, kToggle);
    await page.mouse.click(toggle.x, toggle.y);
    await page.waitForTimeout(600);
  };
  const scheduledAt = (log) => (log.map((line) => line.match(/TimeToNotify:\d+ - IOS Notify: (.*)$/)).filter(Boolean).pop() ?? [])[1];

  const cases = [
    { name: "allowed: switching reminders on schedules one, shown at its time through the service worker", setting: "granted" },
    { name: "refused: switching reminders on leaves them off, says so, and nothing is shown", setting: "denied" },
  ];
  for (const { name, setting } of cases) {
    test(name, async () => {
      const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
      const page = await context.newPage();
      const log = keepLog(page);
      try {
        const origin = new URL(server.address).origin;
        if (setting === "granted") {
          await context.grantPermissions(["notifications"], { origin });
        } else {
          // Playwright grants only; the browser is told of the refusal itself.
          const cdp = await context.newCDPSession(page);
          const { targetInfo } = await cdp.send("Target.getTargetInfo");
          await cdp.send("Browser.setPermission", { permission: { name: "notifications" }, setting, origin,
                                                    browserContextId: targetInfo.browserContextId });
        }
        await watchNotifications(context);
        await page.goto(server.address);
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
        await openSettings(page);
        if (setting === "granted") await clickToggle(page);  // on from the start: off first
        log.length = 0;
        await clickToggle(page);
        const due = scheduledAt(log);
        if (setting === "granted") {
          assert.ok(due, "a reminder is scheduled: " + log.join("\n"));
          assert.equal(await ask(page, `clock ${due}`), "shown 1");
          await page.waitForFunction(() => window.ripenNotified.length > 0, null, { timeout: 10000 });
          const [shown, ...more] = await page.evaluate(() => window.ripenNotified);
          assert.equal(shown.title, "Ripen");
          assert.ok(shown.body && !shown.direct, JSON.stringify(shown));
          assert.deepEqual(more, []);
        } else {
          assert.equal(due, undefined, "no reminder is scheduled: " + log.join("\n"));
          assert.ok(log.some((line) => line.includes("the browser does not let this page show notifications; reminders stay off")),
                    log.join("\n"));
          assert.equal(await ask(page, "clock 2099-01-01 12:00:00"), "shown 0");
          await page.waitForTimeout(500);
          assert.deepEqual(await page.evaluate(() => window.ripenNotified), []);
        }
        assert.deepEqual(pageErrors(log), []);
      } finally {
        await context.close();
      }
    });
  }
});

describe("a desktop's screen, played with the mouse", () => {
  test("the intro leads home and the mouse starts a game", async () => {
    const { context, page, log } = await openPage(server.address, desktop, browser);
    try {
      await reachScene(page, "main_scene");
      const size = await page.evaluate(() => [document.getElementById("game").width, document.getElementById("game").height]);
      assert.deepEqual(size, [1280, 800]);
      const play = await objectAt(page, "Canvas/HomeScreen/PlayButton");
      await page.mouse.click(play.x, play.y);
      await page.waitForTimeout(800);
      assert.match(await ask(page, "screens"), /^screens game tutorial\n/);
      assert.deepEqual(pageErrors(log), []);
    } finally {
      await context.close();
    }
  });
});

// The scripts of tests/web/frames, played by the page (its script mode, through ripenPage.ask)
// and by the native build's headless runner, on fresh data folders with the same options.
const kScriptOptions = ["--scene", "main_scene", "--seed", "7"];
const framesDir = join(root, "tests", "web", "frames");
const nativeRipen = process.env.RIPEN_NATIVE || join(root, "build", "default", "app", "ripen");
const scriptText = (file) => readFileSync(join(framesDir, file), "utf8");
// The page's pictures: the frames that differ from the native ones, and the README's pictures.
const picturesDir = join(pageDir, "..", "pictures");
// How far the page's frame may be from the native one (see the test): 7 pixels one level off
// were seen on the home screen, 1 in the settings popup, none in the game.
const kFrameTolerance = { level: 1, pixels: 16 };

// `ripen run --headless` of a script in a fresh folder (its data folder and its screenshots):
// the dumps and the screenshot `frame.png` the script takes.
function nativeRun(file) {
  const folder = mkdtempSync(join(tmpdir(), "ripen-frame-"));
  try {
    const out = execFileSync(nativeRipen, ["run", "--headless", ...kScriptOptions, "--data-dir", join(folder, "data"),
                                           "--script", join(framesDir, file)],
                             { cwd: folder, encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
    return { out, frame: readPng(join(folder, "frame.png")) };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The pixels of two RGBA frames of one size that differ, and where.
function differences(a, b, width) {
  let count = 0;
  let most = 0;
  let first = null;
  for (let i = 0; i < a.length; i += 4) {
    const worst = Math.max(...[0, 1, 2, 3].map((c) => Math.abs(a[i + c] - b[i + c])));
    if (!worst) continue;
    count++;
    most = Math.max(most, worst);
    first ??= { x: (i / 4) % width, y: Math.floor(i / 4 / width) };
  }
  return { count, most, first };
}

describe("a headless script played in the page gives the native run's frame", () => {
  const noNative = existsSync(nativeRipen) ? false : `no native build at ${nativeRipen}`;
  const scripts = [
    { name: "the home screen", file: "home.script" },
    { name: "a game with merges, photographed during one", file: "game.script" },
    { name: "the settings popup over the home screen, in German", file: "settings.script" },
  ];
  for (const script of scripts) {
    test(script.name, { skip: noNative }, async () => {
      const native = nativeRun(script.file);
      // At a pixel ratio of 1 and the native run's size, the canvas is the game's frame.
      const { context, page, log } = await openPage(server.address, { width: 540, height: 960, deviceScaleFactor: 1 }, browser);
      try {
        // The desktop needs no permission for its reminders: without it the page turns the
        // settings' reminder switch off.
        await context.grantPermissions(["notifications"]);
        await reachScene(page, "intro");
        const run = await playScript(page, kScriptOptions, scriptText(script.file));
        assert.equal(run.exit, 0, run.err);
        assert.equal(run.out, native.out, "the same dumps");
        assert.deepEqual([run.frame.width, run.frame.height], [native.frame.width, native.frame.height]);
        const found = differences(run.frame.rgba, native.frame.rgba, native.frame.width);
        if (found.count) {
          mkdirSync(picturesDir, { recursive: true });
          const name = script.file.replace(/\.script$/, "");
          writePng(join(picturesDir, `${name}-page.png`), run.frame);
          writePng(join(picturesDir, `${name}-native.png`), native.frame);
        }
        // The tolerance: a few pixels one level off. The title's clip and the transforms call
        // sinf, cosf and powf, whose last bit differs between glibc's (native) and musl's (the
        // page's) for some angles: a glyph drawn at such a scale or place covers an edge pixel
        // by one level more or less. The canvas itself is exact (putImageData of opaque pixels).
        assert.ok(found.most <= kFrameTolerance.level && found.count <= kFrameTolerance.pixels,
                  `${found.count} pixels differ (by up to ${found.most}, the first at ${JSON.stringify(found.first)}); ` +
                  `both frames are in ${picturesDir}`);
        assert.deepEqual(pageErrors(log), []);
      } finally {
        await context.close();
      }
    });
  }

  test("a bad script or option is refused and the game plays on", async () => {
    const { context, page } = await openPage(server.address, { width: 540, height: 960, deviceScaleFactor: 1 }, browser);
    try {
      await reachScene(page, "intro");
      const refusals = [
        ["run --data-dir /data\nframes 1", /^error: unknown option '--data-dir'/],
        ["run --scene main_scene\nframes many", /^error: line 1: /],
        ["run --size 300x400\nframes 1", /^error: the page draws 540x960 frames, not 300x400/],
        ["run --scene nowhere\nframes 1", /^error: no scene named 'nowhere'/],
      ];
      for (const [question, answer] of refusals) assert.match(await ask(page, question), answer, question);
      await reachScene(page, "intro");
      await reachScene(page, "main_scene");
    } finally {
      await context.close();
    }
  });
});

// The page's pictures for the README, saved in the build folder at every run;
// RIPEN_UPDATE_IMAGES=1 copies them to docs/images as well.
describe("pictures of the page", () => {
  const sizes = [
    { name: "phone", viewport: phone, canvas: [1170, 2532] },
    { name: "desktop", viewport: desktop, canvas: [1280, 800] },
  ];
  for (const size of sizes) {
    test(`${size.name}: the home screen and a game in progress`, async () => {
      const { context, page, log } = await openPage(server.address, size.viewport, browser);
      mkdirSync(picturesDir, { recursive: true });
      try {
        await reachScene(page, "intro");
        for (const [what, file] of [["home", "home.script"], ["game", "game.script"]]) {
          const run = await playScript(page, kScriptOptions, scriptText(file), { read: false });
          assert.equal(run.exit, 0, run.err);
          await page.waitForTimeout(1500);  // the page plays on: the merges end
          const picture = join(picturesDir, `web-${size.name}-${what}.png`);
          await page.screenshot({ path: picture });
          const { width, height } = readPng(picture);
          assert.deepEqual([width, height], size.canvas, "the screen's own pixels");
          if (process.env.RIPEN_UPDATE_IMAGES === "1") copyFileSync(picture, join(root, "docs", "images", `web-${size.name}-${what}.png`));
        }
        assert.deepEqual(pageErrors(log), []);
      } finally {
        await context.close();
      }
    });
  }
});

describe("the sound, through an AudioWorklet", () => {
  const counters = (page) => page.evaluate(() => window.ripenPage.sound.counters());
  // More frames played (and heard) than `since`: the music goes on.
  const playsOn = (page, since) => page.waitForFunction(
    (before) => {
      const now = window.ripenPage.sound.counters();
      return now.state === "running" && now.played > before.played + 4800 && now.audible > before.audible + 4800;
    }, since, { timeout: 15000, polling: 100 });

  test("a tap starts it, a hidden page stops it and a shown one plays on, and no ScriptProcessorNode is made", async () => {
    const context = await browser.newContext({ viewport: { width: phone.width, height: phone.height }, ...phone });
    await context.addInitScript(() => {
      window.scriptProcessorsMade = 0;
      const made = BaseAudioContext.prototype.createScriptProcessor;
      BaseAudioContext.prototype.createScriptProcessor = function (...args) {
        window.scriptProcessorsMade++;
        return made.apply(this, args);
      };
    });
    try {
      const page = await context.newPage();
      const log = keepLog(page);
      await page.goto(server.address);
      await reachScene(page, "main_scene");
      assert.equal((await counters(page)).state, "none", "no AudioContext before the player's first touch");

      const finger = await Finger.on(page);
      await finger.tap(await objectAt(page, "Canvas/HomeScreen/PlayButton"));
      await playsOn(page, { played: 0, audible: 0 });
      const playing = await counters(page);
      assert.equal(playing.rate, 48000, "the game's rate; the browser resamples to the device's");

      // The page's thread busy for half a second: the ring is filled and played without it.
      const busy = await page.evaluate(() => {
        const before = window.ripenPage.sound.counters();
        const from = performance.now();
        while (performance.now() - from < 500);
        const after = window.ripenPage.sound.counters();
        return { ms: performance.now() - from, played: after.played - before.played, audible: after.audible - before.audible };
      });
      assert.ok(busy.played >= 0.8 * busy.ms * 48 && busy.audible >= 0.8 * busy.ms * 48, JSON.stringify(busy));

      await setHidden(page, true);
      await page.waitForFunction(() => window.ripenPage.sound.counters().state === "suspended", null, { timeout: 5000 });
      const hidden = await counters(page);
      await page.waitForTimeout(500);
      assert.equal((await counters(page)).played, hidden.played, "a hidden page plays nothing");

      await setHidden(page, false);
      await playsOn(page, hidden);
      assert.equal(await page.evaluate(() => window.scriptProcessorsMade), 0);
      assert.deepEqual(pageErrors(log), []);
      assert.ok(!log.some((line) => line.includes("without sound")), log.join("\n"));
    } finally {
      await context.close();
    }
  });

  // The worklet's processor alone, on a ring made here: what it plays, what it counts, and
  // when it wakes the program's thread.
  test("the worklet reads across the ring's end, and an empty ring plays silence and counts an underrun", async () => {
    const source = readFileSync(join(pageDir, "sound-worklet.js"), "utf8");
    let Player;
    new Function("AudioWorkletProcessor", "registerProcessor", source)(class {}, (name, type) => { Player = type; });
    const frames = 8;
    const memory = new SharedArrayBuffer(64 + frames * 8);
    const header = new Int32Array(memory, 0, 5);
    const samples = new Float32Array(memory, 64, frames * 2);
    const player = new Player({ processorOptions: { memory, header: 0, samples: 64, frames } });
    const play = (length) => {
      const out = [new Float32Array(length).fill(9), new Float32Array(length).fill(9)];
      assert.equal(player.process([], [out]), true);
      return out.map((channel) => [...channel]);
    };
    // Six frames queued across the end of the ring; the counters about to wrap.
    const start = 0xFFFFFFFE | 0;
    header[0] = (start + 6) | 0;
    header[1] = start;
    for (let i = 0; i < 6; i++) {
      const at = ((start + i) & (frames - 1)) * 2;
      samples[at] = i + 1;
      samples[at + 1] = -(i + 1);
    }
    samples[((start + 1) & (frames - 1)) * 2] = 0;
    samples[((start + 1) & (frames - 1)) * 2 + 1] = 0;
    assert.deepEqual(play(4), [[1, 0, 3, 4], [-1, 0, -3, -4]]);
    assert.equal(header[1], (start + 4) | 0);
    assert.deepEqual(play(4), [[5, 6, 0, 0], [-5, -6, 0, 0]], "the rest of a short block is silence");
    assert.deepEqual(play(4), [[0, 0, 0, 0], [0, 0, 0, 0]]);
    assert.equal(header[1], (start + 6) | 0, "nothing is read that was not written");
    assert.deepEqual([header[2], header[3], header[4]], [6, 5, 2], "played, audible, underruns");
  });
});
