#!/usr/bin/env python3
r"""Writes the fonts of assets/fonts.json cut down to what the web page can show, for its
download: scripts/subset-fonts.py FONTS_JSON PHRASES_JSON OUT_DIR SOURCE...

Every font keeps the characters of every phrase in every language, the ranges a player's name
or a typed text can bring, and the characters the code draws: the \uXXXX escapes of the
SOURCE files (the interface's icons, the arrows of the key help). OUT_DIR gets each font file
at its path below the fonts' root. Then it checks that every character of the phrases and of
the code has a glyph in the fonts written, for each weight, and fails naming those that have
none. Needs fontTools (Debian's fonttools package)."""

import json
import logging
import re
import sys
from pathlib import Path

try:
    from fontTools import subset
    from fontTools.ttLib import TTFont
except ImportError:
    print("subset-fonts: fontTools is missing (Debian's fonttools package; scripts/install-deps --web)",
          file=sys.stderr)
    sys.exit(77)  # a test's "skipped"

# Basic Latin, Latin-1, Latin Extended-A, Greek and Coptic, Cyrillic, general punctuation.
TYPED_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x100, 0x17F), (0x370, 0x3FF), (0x400, 0x4FF), (0x2000, 0x206F)]


def strings_of(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from strings_of(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings_of(item)


def is_control(code):
    return code < 0x20 or 0x7F <= code <= 0x9F


def phrase_characters(path):
    # The phrase table may hold raw line feeds and tabs inside its strings.
    table = json.loads(Path(path).read_text(encoding="utf-8"), strict=False)
    return {ord(c) for text in strings_of(table) for c in text if not is_control(ord(c))}


def code_characters(paths):
    codes = set()
    for path in paths:
        text = Path(path).read_text(encoding="utf-8")
        codes.update(int(code, 16) for code in re.findall(r"\\u([0-9a-fA-F]{4})", text))
    return {code for code in codes if not is_control(code)}


def font_files(fonts_json):
    """(root, {weight: [files, the fallback's first]})."""
    table = json.loads(Path(fonts_json).read_text(encoding="utf-8"))
    files = {}
    for weight in ("regular", "bold"):
        files[weight] = [table["fallback"][weight]] + [font[weight] for font in table["fonts"].values()]
    return Path(table["root"]), files


def write_subset(source, target, characters):
    options = subset.Options()
    options.legacy_kern = True  # the text renderer kerns by the 'kern' table only
    options.notdef_outline = True  # a missing glyph is drawn as the full font draws it
    font = subset.load_font(str(source), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=characters)
    subsetter.subset(font)
    target.parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, str(target), options)


def covered(path):
    return set(TTFont(str(path)).getBestCmap())


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: subset-fonts.py FONTS_JSON PHRASES_JSON OUT_DIR SOURCE...")
    fonts_json, phrases_json, out = sys.argv[1:4]
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    drawn = phrase_characters(phrases_json) | code_characters(sys.argv[4:])
    wanted = set(drawn)
    for first, last in TYPED_RANGES:
        wanted.update(range(first, last + 1))

    root, files = font_files(fonts_json)
    out = Path(out)
    cmaps = {}
    for file in sorted({f for weight in files.values() for f in weight}):
        write_subset(root / file, out / file, wanted)
        cmaps[file] = covered(out / file)
        lost = (covered(root / file) & wanted) - cmaps[file]
        if lost:
            sys.exit(f"subset-fonts: {file} lost {' '.join(f'U+{c:04X}' for c in sorted(lost))}")

    failed = False
    for weight, weight_files in files.items():
        missing = drawn - set().union(*(cmaps[f] for f in weight_files))
        if missing:
            failed = True
            print(f"subset-fonts: no {weight} font has a glyph for " +
                  " ".join(f"U+{c:04X} {chr(c)}" for c in sorted(missing)), file=sys.stderr)
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    main()
