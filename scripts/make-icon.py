#!/usr/bin/env python3
"""Draws the game's icon into desktop/icons/: a sand board with three lavender pentagon tiles
that ripen into the teal hexagon tile beside them, in the colours of the play scene
(content/PlayPalette.h). It writes a PNG for each size of the desktop's hicolor theme and an SVG
of the same drawing:

    hicolor/<N>x<N>/apps/<ID>.png    N = 16, 22, 24, 32, 48, 64, 128, 256, 512
    hicolor/scalable/apps/<ID>.svg

Every edge of the layout lies on a whole pixel at every size, so the small icons stay sharp;
below 48 pixels the drawing leaves out the cells, the shadows and the sparkle, which would only
blur there. Plain Python 3, no packages; the output is the same on every run.

    scripts/make-icon.py [OUTPUT_FOLDER]
"""

import math
import struct
import sys
import zlib
from pathlib import Path

APP_ID = "games.quillmoor.ripen"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
SVG_SIZE = 256
DETAILED_FROM = 48

# content/PlayPalette.h
BOARD = (214, 204, 186)
CELL = (229, 222, 208)
SHADOW = (60, 50, 40)
PENTAGON_TILE = (183, 166, 211)
PENTAGON_INK = (48, 38, 66)
HEXAGON_TILE = (111, 168, 160)
HEXAGON_INK = (28, 50, 48)
SPARKLE = (242, 210, 122)


# ---- shapes: each has a signed distance in pixels (negative inside) and an SVG element ----

class RoundedRect:
    def __init__(self, left, top, right, bottom, radius):
        self.cx, self.cy = (left + right) / 2, (top + bottom) / 2
        self.hw, self.hh = (right - left) / 2, (bottom - top) / 2
        self.r = min(radius, self.hw, self.hh)
        self.box = (left, top, right, bottom)

    def distance(self, x, y):
        qx = abs(x - self.cx) - self.hw + self.r
        qy = abs(y - self.cy) - self.hh + self.r
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - self.r

    def svg(self, fill, extra=""):
        left, top, right, bottom = self.box
        return (f'<rect x="{num(left)}" y="{num(top)}" width="{num(right - left)}" height="{num(bottom - top)}" '
                f'rx="{num(self.r)}" fill="{hex_colour(fill)}" stroke="none"{extra}/>')


class Polygon:
    """A simple polygon (a star too), its points in order around it."""

    def __init__(self, points):
        self.points = points
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.box = (min(xs), min(ys), max(xs), max(ys))

    @staticmethod
    def regular(cx, cy, radius, corners):
        step = 2 * math.pi / corners
        return Polygon([(cx + radius * math.sin(i * step), cy - radius * math.cos(i * step)) for i in range(corners)])

    @staticmethod
    def sparkle(cx, cy, radius):
        """A four-pointed star: long points up, down, left and right, a narrow waist between."""
        points = []
        for i in range(8):
            r = radius if i % 2 == 0 else radius * 0.3
            points.append((cx + r * math.sin(i * math.pi / 4), cy - r * math.cos(i * math.pi / 4)))
        return Polygon(points)

    def distance(self, x, y):
        # The distance to the nearest edge, negative when an odd number of edges cross the ray
        # to the right of the point.
        best = float("inf")
        inside = False
        n = len(self.points)
        for i in range(n):
            ax, ay = self.points[i]
            bx, by = self.points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best

    def svg(self, fill, extra=""):
        points = " ".join(f"{num(x)},{num(y)}" for x, y in self.points)
        return f'<polygon points="{points}" fill="{hex_colour(fill)}" stroke="none"{extra}/>'


def num(value):
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return text if text != "-0" else "0"


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


# ---- the drawing ----

def layers(size):
    """The icon at `size` pixels as a list of (shape, colour, opacity, softness in pixels)."""
    detailed = size >= DETAILED_FROM
    unit = size / 64.0
    snap = lambda v: float(round(v * unit))  # noqa: E731 - a coordinate of the 64-unit grid, on a pixel
    margin = snap(3) if size >= 32 else (1.0 if size >= 22 else 0.0)
    board = RoundedRect(margin, margin, size - margin, size - margin, max(2.0, 12 * unit))
    # Two columns and rows of tiles, equal borders, the gap between them as wide as a border.
    inner = size - 2 * margin
    border = max(2.0, float(round(inner * 0.11)))
    gap = border if size < DETAILED_FROM else max(2.0, float(round(inner * 0.06)))
    tile = math.floor((inner - 2 * border - gap) / 2)
    gap += (inner - 2 * tile - gap) % 2  # whole borders
    border = (inner - 2 * tile - gap) / 2
    starts = [margin + border, margin + border + tile + gap]
    out = []
    if detailed:
        shadow = RoundedRect(board.box[0], board.box[1] + 1.5 * unit, board.box[2], board.box[3] + 1.5 * unit, board.r)
        out.append((shadow, SHADOW, 0.28, 2.0 * unit))
    out.append((board, BOARD, 1.0, 0))
    tile_radius = max(1.0, 4 * unit) if detailed else (1.0 if size >= 22 else 0.0)
    for row in range(2):
        for column in range(2):
            left, top = starts[column], starts[row]
            cell = RoundedRect(left, top, left + tile, top + tile, tile_radius)
            cx, cy = left + tile / 2, top + tile / 2
            if row == 1 and column == 1:
                continue
            if detailed:
                out.append((cell, CELL, 1.0, 0))
            out.append((cell, PENTAGON_TILE, 1.0, 0))
            out.append((symbol(cx, cy, tile, 5), PENTAGON_INK, 1.0, 0))
    # The ripened tile: a little larger than its cell when there is room to show it.
    left, top = starts[1], starts[1]
    grow = snap(2) if detailed else 0.0
    ripe = RoundedRect(left - grow, top - grow, left + tile + grow, top + tile + grow, tile_radius + grow / 2)
    cx, cy = left + tile / 2, top + tile / 2
    if detailed:
        out.append((RoundedRect(ripe.box[0], ripe.box[1] + 2 * unit, ripe.box[2], ripe.box[3] + 2 * unit, ripe.r),
                    SHADOW, 0.32, 2.5 * unit))
    out.append((ripe, HEXAGON_TILE, 1.0, 0))
    out.append((symbol(cx, cy, tile + 2 * grow, 6), HEXAGON_INK, 1.0, 0))
    if detailed:
        corner = 0.17 * (tile + 2 * grow)
        out.append((Polygon.sparkle(ripe.box[2] - corner, ripe.box[1] + corner, 5.5 * unit), SPARKLE, 1.0, 0))
    return out


def symbol(cx, cy, tile, corners):
    """The symbol of a tile of `tile` pixels: its polygon, or where that would be a blur of three
    or four pixels, a square on whole pixels (the tile's colour tells the value there)."""
    if tile >= 10:
        return Polygon.regular(cx, cy + (tile * 0.03 if corners == 5 else 0.0), tile * 0.28, corners)
    half = (tile - 2 * round(tile * 0.25)) / 2
    return RoundedRect(cx - half, cy - half, cx + half, cy + half, 0.75)


def render(size):
    """RGBA rows of the icon at `size` pixels, edges smoothed by their distance to each pixel."""
    drawn = layers(size)
    rows = []
    for py in range(size):
        row = bytearray()
        y = py + 0.5
        for px in range(size):
            x = px + 0.5
            r = g = b = a = 0.0  # premultiplied
            for shape, colour, opacity, softness in drawn:
                left, top, right, bottom = shape.box
                reach = softness + 1.0
                if x < left - reach or x > right + reach or y < top - reach or y > bottom + reach:
                    continue
                d = shape.distance(x, y)
                if softness:
                    cover = min(1.0, max(0.0, 0.5 - d / (2 * softness)))
                    cover = cover * cover * (3 - 2 * cover)
                else:
                    cover = min(1.0, max(0.0, 0.5 - d))
                alpha = cover * opacity
                if alpha <= 0:
                    continue
                r = colour[0] * alpha + r * (1 - alpha)
                g = colour[1] * alpha + g * (1 - alpha)
                b = colour[2] * alpha + b * (1 - alpha)
                a = alpha + a * (1 - alpha)
            if a > 0:
                row += bytes((round(r / a), round(g / a), round(b / a), round(a * 255)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(rows):
    size = len(rows)
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def svg():
    size = SVG_SIZE
    elements = []
    filters = []
    for index, (shape, colour, opacity, softness) in enumerate(layers(size)):
        extra = ""
        if opacity < 1:
            extra += f' fill-opacity="{num(opacity)}"'
        if softness:
            filters.append(f'<filter id="soft{index}" x="-10%" y="-10%" width="120%" height="120%">'
                           f'<feGaussianBlur stdDeviation="{num(softness / 2)}"/></filter>')
            extra += f' filter="url(#soft{index})"'
        elements.append("  " + shape.svg(colour, extra))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">\n'
            + "  <defs>\n" + "".join(f"    {f}\n" for f in filters) + "  </defs>\n"
            + "\n".join(elements) + "\n</svg>\n")


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "desktop" / "icons"
    for size in SIZES:
        folder = out / "hicolor" / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / f"{APP_ID}.png").write_bytes(png(render(size)))
    folder = out / "hicolor" / "scalable" / "apps"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / f"{APP_ID}.svg").write_text(svg())


if __name__ == "__main__":
    main()
