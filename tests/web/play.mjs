// Playing the page as a player would: touches and the mouse at the places the running game
// names (window.ripenPage.ask answers in device pixels; the page's events are in CSS pixels).
export async function reachScene(page, name, timeout = 30000) {
  await page.waitForFunction((scene) => window.ripenPage?.scene === scene, name, { timeout });
}

export const ask = (page, question) => page.evaluate((q) => window.ripenPage.ask(q), question);

// Until the answer to `question` matches `pattern` (a slow machine takes more frames).
export async function answered(page, question, pattern, timeout = 15000) {
  await page.waitForFunction(([q, p]) => new RegExp(p).test(window.ripenPage.ask(q)), [question, pattern.source],
                             { timeout, polling: 50 });
}

async function cssPoint(page, question) {
  const answer = await ask(page, question);
  if (answer.startsWith("error")) throw new Error(`${question}: ${answer}`);
  const [x, y] = answer.split(" ").map(Number);
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  return { x: x / ratio, y: y / ratio };
}

export const objectAt = (page, path) => cssPoint(page, `object ${path}`);
export const worldAt = (page, x, y) => cssPoint(page, `world ${x} ${y}`);

// Touches through the DevTools protocol, as a phone's screen sends them.
export class Finger {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }
  static async on(page) {
    return new Finger(page, await page.context().newCDPSession(page));
  }
  async touch(type, at) {
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: at ? [{ x: at.x, y: at.y, id: 1 }] : [] });
  }
  async tap(at) {
    await this.touch("touchStart", at);
    await this.page.waitForTimeout(60);
    await this.touch("touchEnd");
  }
  // Down at `from`, then along to `to` over about `ms`, held there a moment, then lifted.
  async drag(from, to, ms = 600) {
    const steps = 20;
    await this.touch("touchStart", from);
    for (let i = 1; i <= steps; i++) {
      await this.page.waitForTimeout(ms / steps);
      await this.touch("touchMove", { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
    }
    await this.page.waitForTimeout(100);
    await this.touch("touchEnd");
  }
}

// Until the play scene has no merge under way and the stored game has been written back.
export async function settle(page) {
  await page.waitForTimeout(1500);
  await page.evaluate(() => window.ripenPage.stored());
}

// The first game's tutorial, by touch, from the home screen: the three guided moves.
export async function playTutorial(page) {
  const finger = await Finger.on(page);
  await finger.tap(await objectAt(page, "Canvas/HomeScreen/PlayButton"));
  await answered(page, "screens", /^screens game tutorial\n/);
  await page.waitForTimeout(500);
  const holder = await worldAt(page, 2, -6.5);
  await finger.drag(holder, await worldAt(page, 2, -3));
  await answered(page, "stats", /moves 1,/);
  await page.waitForTimeout(500);
  await finger.drag(holder, await worldAt(page, 1.5, -4));
  await answered(page, "stats", /moves 2,/);
  await page.waitForTimeout(500);
  await finger.tap(await worldAt(page, 2, -7));
  await answered(page, "next", /pieceAngle 0\n/);
  await finger.drag(holder, await worldAt(page, 3, -3.5));
  await answered(page, "stats", /moves 3,/);
  await settle(page);
  return finger;
}

// The model's side of "board" (the views may still be moving).
export const modelBoard = (board) => board.split("\n").slice(1).filter(Boolean).map((row) => row.split(" ")[0]);

// Plays a headless script in the page (its script mode, "run OPTIONS" and the script's lines)
// and, with `read`, reads the canvas back at once, before the page's next frame steps the game
// on: { exit, out, err } as `ripen run --headless` gives them, and the frame's RGBA bytes.
export async function playScript(page, options, text, { read = true } = {}) {
  const question = ["run", ...options].join(" ") + "\n" + text;
  const { answer, frame } = await page.evaluate(([q, readBack]) => {
    const answer = window.ripenPage.ask(q);
    if (!readBack) return { answer };
    const canvas = document.getElementById("game");
    const bytes = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return { answer, frame: { width: canvas.width, height: canvas.height, rgba: btoa(binary) } };
  }, [question, read]);
  if (answer.startsWith("error")) throw new Error(answer);
  const run = JSON.parse(answer);
  if (frame) run.frame = { ...frame, rgba: Buffer.from(frame.rgba, "base64") };
  return run;
}
