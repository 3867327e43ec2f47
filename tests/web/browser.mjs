// Starts Debian's chromium (or RIPEN_CHROMIUM) headless through playwright-core and opens a
// page in a fresh profile, keeping the page's console lines.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";

function chromiumPath() {
  if (process.env.RIPEN_CHROMIUM) return process.env.RIPEN_CHROMIUM;
  try {
    return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  } catch {
    throw new Error("chromium is not on PATH (scripts/install-deps --web installs it)");
  }
}

export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
}

export async function openPage(url, viewport, browser = null) {
  browser = browser || (await launch());
  const { width, height, ...device } = viewport;
  const context = await browser.newContext({ viewport: { width, height }, ...device });
  const page = await context.newPage();
  const log = [];
  page.on("console", (message) => log.push(`page ${message.type()}: ${message.text()}`));
  page.on("pageerror", (error) => log.push(`page error: ${error.message}`));
  await page.goto(url);
  return { browser, context, page, log };
}
