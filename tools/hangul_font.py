#!/usr/bin/env python3
"""Writes content/fonts/FablewickHangul-Bold.ttf: Nanum Gothic Bold (Debian's
fonts-nanum) cut down to the Hangul the game's texts use, so Korean reads
without shipping a whole Korean font (the CJK fallback has no Hangul). The
licence (SIL OFL 1.1) reserves the Nanum names for the unmodified fonts, so
the cut-down font carries a name of its own; the licence goes beside it:

    python3 tools/hangul_font.py

Run it again after the translations change (a test checks that every text of
every language has its glyphs). Needs fonts-nanum and python3-fonttools.
"""
import json
import os
import sys

try:
    from fontTools import subset
except ImportError:  # another python3 first on PATH: use Debian's, which has it
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
SOURCE = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf"
OUT = os.path.join(ROOT, "fonts", "FablewickHangul-Bold.ttf")
LICENCE = os.path.join(ROOT, "fonts", "FablewickHangul-LICENSE.txt")
FAMILY = "Fablewick Hangul"


def hangul(c):
    o = ord(c)
    return 0xAC00 <= o <= 0xD7A3 or 0x1100 <= o <= 0x11FF or 0x3130 <= o <= 0x318F


def texts(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from texts(v)
    elif isinstance(value, list):
        for v in value:
            yield from texts(v)


def main():
    with open(os.path.join(ROOT, "resources", "TranslationsAsset.json"), encoding="utf-8") as f:
        asset = json.load(f)
    used = sorted({c for t in texts(asset) for c in t if hangul(c)})
    if not used:
        sys.exit("hangul_font: the translations hold no Hangul")
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False  # smaller; FreeType's autohinter does the rest
    font = subset.load_font(SOURCE, options)
    sub = subset.Subsetter(options)
    sub.populate(text="".join(used))
    sub.subset(font)
    font.flavor = None
    names = font["name"]
    for record in names.names:
        if record.nameID in (1, 16):
            record.string = FAMILY
        elif record.nameID in (3, 4):
            record.string = FAMILY + " Bold"
        elif record.nameID == 6:
            record.string = FAMILY.replace(" ", "") + "-Bold"
        elif record.nameID == 2 or record.nameID == 17:
            record.string = "Bold"
    # A fixed modification time, so a re-run writes the same bytes.
    font["head"].modified = font["head"].created
    tmp = OUT + ".tmp"
    subset.save_font(font, tmp, options)
    os.replace(tmp, OUT)
    write_licence()
    print("%s: %d Hangul characters, %d bytes" % (os.path.relpath(OUT), len(used), os.path.getsize(OUT)))


def write_licence():
    """The licence text from Debian's copyright file, with where the font came from."""
    with open("/usr/share/doc/fonts-nanum/copyright", encoding="utf-8") as f:
        lines = f.read().split("License: OFL-1.1", 1)[1].split("\n")[1:]
    body = []
    for line in lines:
        if line and not line.startswith(" "):
            break
        body.append("" if line.strip() == "." else line[1:])
    text = ("Fablewick Hangul is Nanum Gothic Bold, cut down to the Hangul the game's\n"
            "texts use (tools/hangul_font.py), from Debian's fonts-nanum package.\n\n"
            + "\n".join(body).strip() + "\n")
    with open(LICENCE, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
