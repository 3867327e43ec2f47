// Opens the served page in Debian's chromium at a phone's size (390 x 844, pixel ratio 3),
// saves a screenshot of the intro and one of the home screen, and prints what it measured.
//   node tests/web/shoot.mjs URL OUTDIR
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { openPage } from "./browser.mjs";

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error("usage: node tests/web/shoot.mjs URL OUTDIR");
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const { browser, page, log } = await openPage(url, { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
try {
  await page.waitForFunction(() => window.ripenPage && window.ripenPage.firstFrameAt !== null, null, { timeout: 30000 });
  const firstFrame = await page.evaluate(() => window.ripenPage.firstFrameAt);
  await page.waitForTimeout(1500);
  await page.screenshot({ path: join(outDir, "intro.png") });
  await page.waitForFunction(() => window.ripenPage.scene === "main_scene", null, { timeout: 20000 });
  await page.waitForTimeout(1500);
  await page.screenshot({ path: join(outDir, "home.png") });
  console.log(JSON.stringify({ firstFrameMs: Math.round(firstFrame) }));
} finally {
  for (const line of log) console.error(line);
  await browser.close();
}
