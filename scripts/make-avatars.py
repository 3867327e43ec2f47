#!/usr/bin/env python3
"""Draws the local social account into assets/social/: the account file with the player's
profile and contacts, and for every profile a 150 x 150 PNG avatar (a head and shoulders on a
coloured disc, ours) with the graph service's description of it beside it:

    graph/v2.1/<id>/picture      {"data": {"url": "picture.png", ...}}
    graph/v2.1/<id>/picture.png  the avatar

The output is the same on every run, so regenerating changes no file unless this script did.

    scripts/make-avatars.py [OUTPUT_FOLDER]
"""

import json
import struct
import sys
import zlib
from pathlib import Path

EDGE = 150

# id, name, background, figure
PLAYER = ("1000001", "Robin Ashgrove", (111, 168, 160), (246, 238, 222))
FRIENDS = [
    ("1000002", "Mara Vell", (226, 172, 64), (255, 247, 228)),
    ("1000003", "Tobin Reyes", (122, 108, 140), (236, 228, 246)),
    ("1000004", "Ilse Marrow", (214, 110, 96), (255, 236, 230)),
    ("1000005", "Kofi Brandt", (88, 132, 190), (232, 240, 252)),
    ("1000006", "Nell Ostrander", (150, 180, 92), (242, 250, 226)),
    ("1000007", "Pim Calloway", (190, 120, 170), (252, 236, 248)),
]


def avatar(background, figure):
    """RGBA rows: a disc of the background with a head and shoulders of the figure colour."""
    centre = (EDGE - 1) / 2
    rows = []
    for y in range(EDGE):
        row = bytearray()
        for x in range(EDGE):
            dx, dy = x - centre, y - centre
            if dx * dx + dy * dy > (EDGE / 2) ** 2:
                row += bytes((0, 0, 0, 0))
                continue
            head = dx * dx + (y - 58) ** 2 <= 27 ** 2
            shoulders = y >= 96 and (dx / 52) ** 2 + ((y - 150) / 58) ** 2 <= 1
            colour = figure if head or shoulders else background
            row += bytes(colour) + b"\xff"
        rows.append(bytes(row))
    return rows


def png(rows):
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", EDGE, EDGE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "social"
    for profile_id, _, background, figure in [PLAYER] + FRIENDS:
        folder = out / "graph" / "v2.1" / profile_id
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "picture.png").write_bytes(png(avatar(background, figure)))
        description = {"data": {"height": EDGE, "is_silhouette": False, "url": "picture.png", "width": EDGE}}
        (folder / "picture").write_text(json.dumps(description) + "\n")
    account = {
        "profile": {"id": PLAYER[0], "name": PLAYER[1]},
        "contacts": {"data": [{"id": i, "name": n} for i, n, _, _ in FRIENDS]},
    }
    (out / "local-account.json").write_text(json.dumps(account, indent=2) + "\n")


if __name__ == "__main__":
    main()
