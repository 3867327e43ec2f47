// Starts Debian's chromium (or RIPEN_CHROMIUM) headless through playwright-core, serves the
// built page on 127.0.0.1, and opens it, keeping the page's console lines.
import { chromium } from "playwright-core";
import { execFileSync, spawn } from "node:child_process";
import { once } from "node:events";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { dirname, join } from "node:path";

export const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
export const pageDir = process.env.RIPEN_WEB_PAGE || join(root, "build", "web", "page");

const kFlags = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];

function chromiumPath() {
  if (process.env.RIPEN_CHROMIUM) return process.env.RIPEN_CHROMIUM;
  try {
    return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  } catch {
    throw new Error("chromium is not on PATH (scripts/install-deps --web installs it)");
  }
}

export async function launch() {
  return chromium.launch({ executablePath: chromiumPath(), args: kFlags });
}

// Chromium as its own process on a profile folder, reached over the DevTools protocol, so
// that a test can kill it (SIGKILL: no unload, no shutdown) and start it again on the profile.
export async function launchOnProfile(profile) {
  // Without the sandbox, as playwright starts it (the tests may run as root).
  const child = spawn(chromiumPath(), ["--headless=new", "--no-sandbox", "--remote-debugging-port=0",
                                        `--user-data-dir=${profile}`, ...kFlags, "about:blank"],
                      { stdio: ["ignore", "ignore", "pipe"], detached: true });
  const lines = createInterface({ input: child.stderr });
  const address = await new Promise((resolve, reject) => {
    lines.on("line", (line) => {
      const found = line.match(/DevTools listening on (ws:\/\/\S+)/);
      if (found) resolve(found[1]);
    });
    child.on("exit", (code) => reject(new Error(`chromium ended (${code}) before it listened`)));
  });
  const browser = await chromium.connectOverCDP(address);
  // The whole browser at once: its process group (the renderers and helpers too).
  const kill = async () => {
    process.kill(-child.pid, "SIGKILL");
    if (child.exitCode === null && child.signalCode === null) await once(child, "exit");
  };
  return { browser, context: browser.contexts()[0], kill };
}

export function keepLog(page) {
  const log = [];
  page.on("console", (message) => log.push(`page ${message.type()}: ${message.text()}`));
  page.on("pageerror", (error) => log.push(`page exception: ${error.message}`));
  return log;
}

export async function openPage(url, viewport, browser = null) {
  browser = browser || (await launch());
  const { width, height, ...device } = viewport;
  const context = await browser.newContext({ viewport: { width, height }, ...device });
  const page = await context.newPage();
  const log = keepLog(page);
  await page.goto(url);
  return { browser, context, page, log };
}

// scripts/serve-web on a free port of 127.0.0.1; stop() ends it.
export async function serve(folder = pageDir) {
  const server = spawn("python3", [join(root, "scripts", "serve-web"), "--port", "0", folder],
                       { env: { ...process.env, RIPEN_SERVE_QUIET: "1" }, stdio: ["ignore", "pipe", "inherit"] });
  const [address] = await once(createInterface({ input: server.stdout }), "line");
  return { address, stop: () => server.kill() };
}
