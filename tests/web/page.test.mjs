// The web page in a real browser: it reaches the home screen at a phone's size, and the game
// stored on the first visit is read back after a reload.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { once } from "node:events";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { dirname, join } from "node:path";
import { openPage } from "./browser.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const pageDir = process.env.RIPEN_WEB_PAGE || join(root, "build", "web", "page");
const phone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const kFreshStore = "no readable progress stored";

async function serve() {
  const server = spawn("python3", [join(root, "scripts", "serve-web"), "--port", "0", pageDir],
                       { env: { ...process.env, RIPEN_SERVE_QUIET: "1" }, stdio: ["ignore", "pipe", "inherit"] });
  const [address] = await once(createInterface({ input: server.stdout }), "line");
  return { server, address };
}

async function reachHome(page) {
  await page.waitForFunction(() => window.ripenPage?.scene === "main_scene", null, { timeout: 30000 });
}

test("the page reaches the home screen and keeps the game across a reload", async () => {
  const { server, address } = await serve();
  const { browser, page, log } = await openPage(address, phone);
  try {
    assert.equal(await page.evaluate(() => window.crossOriginIsolated), true);
    await reachHome(page);
    const size = await page.evaluate(() => [document.getElementById("game").width, document.getElementById("game").height]);
    assert.deepEqual(size, [1170, 2532], "the canvas has the screen's device pixels");
    assert.ok(log.some((line) => line.includes(kFreshStore)), "the first visit starts a new store");

    await page.waitForTimeout(3000);  // the page writes the data folder back every 2 s
    log.length = 0;
    await page.reload();
    await reachHome(page);
    assert.ok(!log.some((line) => line.includes(kFreshStore)), "the reload reads the stored game:\n" + log.join("\n"));
    assert.ok(!log.some((line) => line.startsWith("page error")), log.join("\n"));
  } finally {
    await browser.close();
    server.kill();
  }
});
