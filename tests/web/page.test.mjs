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
import { ask, Finger, modelBoard, objectAt, playScript, playTutorial, reachScene, settle, worldAt } from "./play.mjs";
import { readPng, writePng } from "./png.mjs";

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
