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

// Until the tile views show the model's board: the merges of the last drop have played.
export async function boardAtRest(page, timeout = 15000) {
  await page.waitForFunction(() => window.ripenPage.ask("board").split("\n").slice(1).filter(Boolean)
                                     .every((row) => { const [model, views] = row.split(/\s+/); return model === views; }),
                             null, { timeout, polling: 50 });
}

// The next piece's tiles, from the piece board of "next" (`board(21/00)`: two rows of two
// cells, 0 where the piece has no tile), as cell offsets from its top left tile's row and column.
function pieceTiles(next) {
  const found = next.match(/board\((\d+)\/(\d+)\)/);
  if (!found) return [];
  const tiles = [];
  [found[1], found[2]].forEach((row, dy) => [...row].forEach((value, dx) => { if (value !== "0") tiles.push({ dx, dy }); }));
  const left = Math.min(...tiles.map((tile) => tile.dx));
  const top = Math.min(...tiles.map((tile) => tile.dy));
  return tiles.map((tile) => ({ dx: tile.dx - left, dy: tile.dy - top }));
}

// The first place of the board (rows of digits, 0 for a free cell) where the piece fits as it is
// turned now: the world point to let the finger go there, or null. The piece's middle stands one
// unit above the finger, and cell (x, y) is at world (x, -y).
function placeFor(cells, tiles) {
  if (!tiles.length) return null;
  const width = Math.max(...tiles.map((tile) => tile.dx)) + 1;
  const height = Math.max(...tiles.map((tile) => tile.dy)) + 1;
  for (let y = 0; y < cells.length; y++) {
    for (let x = 0; x < cells[y].length; x++) {
      if (tiles.every((tile) => cells[y + tile.dy]?.[x + tile.dx] === "0")) {
        return { x: x + (width - 1) / 2, y: -(y + (height - 1) / 2) - 1 };
      }
    }
  }
  return null;
}

const movesOf = (stats) => Number((stats.match(/moves (\d+),/) || [0, 0])[1]);

// Plays the running game to its end as a player would: each piece dropped by a drag on the first
// place it fits, turned by taps below the board where it fits no other way. The moves played.
export async function playToTheEnd(page, finger, maxMoves = 500) {
  const holder = await worldAt(page, 2, -6.5);
  for (let played = 0; played < maxMoves; played++) {
    const stats = await ask(page, "stats");
    if (/^status FINISHED/m.test(stats)) return played;
    let place = null;
    for (let turn = 0; turn < 4 && !place; turn++) {
      if (turn > 0) {
        await finger.tap(await worldAt(page, 2, -7));
        await page.waitForTimeout(300);  // the holder's turn
      }
      place = placeFor(modelBoard(await ask(page, "board")), pieceTiles(await ask(page, "next")));
    }
    if (!place) {
      await answered(page, "stats", /^status FINISHED/m);  // fits nowhere: the game ends
      return played;
    }
    // A piece still coming into the holder is not taken yet: the drag is tried again until the
    // move counts.
    const target = await worldAt(page, place.x, place.y);
    const counted = new RegExp(`moves ${movesOf(stats) + 1},|^status FINISHED`, "m");
    for (let attempt = 1; ; attempt++) {
      await finger.drag(holder, target);
      try {
        await answered(page, "stats", counted, 2000);
        break;
      } catch (error) {
        if (attempt === 5) throw error;
      }
    }
    await boardAtRest(page);
  }
  throw new Error(`the game did not end in ${maxMoves} moves`);
}
