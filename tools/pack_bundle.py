#!/usr/bin/env python3
"""Packs a content folder into an asset bundle (the format engine/bundle reads).

    tools/pack_bundle.py SOURCE_DIR OUT.bundle [--first NAME ...]

Every file of a kind a bundle may hold (".prefab" templates, ".material.json"
materials, ".png" textures, ".wav"/".ogg"/".flac" sounds) is packed under
"assets/<path relative to SOURCE_DIR>"; other files are left out and named.
The asset list is sorted by path, with the --first names moved to its front
in the order given (the main template first: readers take the first name
holding ".prefab"). The bundle is written to a temporary file and renamed.
"""
import argparse
import json
import os
import sys
import zipfile

KINDS = (".prefab", ".material.json", ".png", ".wav", ".ogg", ".flac")


def safe(name):
    return (name and not name.startswith("/") and "\\" not in name and ":" not in name
            and ".." not in name.split("/") and all(ord(c) >= 0x20 for c in name))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("source")
    ap.add_argument("out")
    ap.add_argument("--first", action="append", default=[])
    args = ap.parse_args()
    names = []
    for dirpath, _, files in os.walk(args.source):
        for f in files:
            rel = os.path.relpath(os.path.join(dirpath, f), args.source).replace(os.sep, "/")
            if not rel.endswith(KINDS) or not safe(rel):
                print("left out: " + rel)
                continue
            names.append(rel)
    names.sort()
    for first in reversed(args.first):
        if first not in names:
            sys.exit("--first %s: no such asset" % first)
        names.remove(first)
        names.insert(0, first)
    manifest = {"format": "fablewick.bundle", "version": 1, "assets": names}
    tmp = args.out + ".tmp"
    with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("bundle.json", json.dumps(manifest, indent=2))
        for n in names:
            z.write(os.path.join(args.source, n), "assets/" + n)
    os.replace(tmp, args.out)
    print("%s: %d assets" % (args.out, len(names)))


if __name__ == "__main__":
    main()
