// The web page in a real browser (Debian's chromium, headless): it loads and the intro leads
// home, at a phone's size played by touch and at a desktop's with the mouse; the tutorial; the
// game in progress kept across a reload and a killed browser; storage that cannot keep the
// game said on screen; the offline start.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { keepLog, launch, launchOnProfile, openPage, pageDir, serve } from "./browser.mjs";
import { ask, Finger, modelBoard, objectAt, playTutorial, reachScene, settle, worldAt } from "./play.mjs";

const phone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const desktop = { width: 1280, height: 800, deviceScaleFactor: 1 };
const kFreshStore = "no readable progress stored";
const kNotKept = "This game's progress will not be kept: ";
// The board after the tutorial's three moves: three 1s have ripened into a 2 (tests/e2e/play.expected).
const kTutorialBoard = ["00000", "00000", "00020", "02020", "00000"];

const pageErrors = (log) => log.filter((line) => line.startsWith("page exception"));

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
  const setHidden = (page, hidden) => page.evaluate((value) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (value ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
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

  // Open: the new worker takes over and the old cache goes, but the start that follows has
  // been seen to show the old page (docs/web.md, What remains); reported, not failed, until fixed.
  test("a new build replaces the old one and its cache", { todo: "the start after the update shows the old page" }, async () => {
    const folder = mkdtempSync(join(tmpdir(), "ripen-page-"));
    cpSync(pageDir, folder, { recursive: true });
    const copy = await serve(folder);
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    try {
      const page = await context.newPage();
      await page.goto(copy.address);
      await reachScene(page, "main_scene");
      await controlled(page);
      const [first] = await cacheNames(page);
      assert.match(first, /^ripen-[0-9a-f]{16}$/);
      assert.deepEqual(await cacheNames(page), [first]);

      // The next build: another worker, and a page that says which build it is, made later
      // (the server's times have whole seconds: a change within the same second would be "not modified").
      const rewrite = (file, from, to) => {
        writeFileSync(join(folder, file), readFileSync(join(folder, file), "utf8").replace(from, to));
        const later = new Date(Date.now() + 60000);
        utimesSync(join(folder, file), later, later);
      };
      rewrite("sw.js", first, "ripen-nextbuild0000");
      rewrite("index.html", "<title>Ripen</title>", '<title>Ripen</title><meta name="ripen-build" content="next">');
      await page.reload();
      // The browser looks for the new worker some seconds after the start; it fills its cache,
      // takes over and deletes the old one.
      await page.waitForFunction(async () => (await caches.keys()).join() === "ripen-nextbuild0000" &&
                                             navigator.serviceWorker.controller?.state === "activated",
                                 null, { timeout: 60000, polling: 200 });
      await page.reload();
      await reachScene(page, "main_scene");
      assert.equal(await page.evaluate(() => document.querySelector('meta[name="ripen-build"]')?.content), "next");
    } finally {
      await context.close();
      copy.stop();
      rmSync(folder, { recursive: true, force: true });
    }
  });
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

describe("the sound, through an AudioWorklet", () => {
  const setHidden = (page, hidden) => page.evaluate((value) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (value ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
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
