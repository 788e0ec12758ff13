#!/usr/bin/env python3
"""Makes a built site (build/web) an installable, offline app: writes its
service worker's version (a hash of every file the site holds) and the list
of files to keep, into the sw.js the site's sources carry:

    python3 tools/web_app.py build/web

Run by the web build as its last step. Every file is listed but the service
worker itself and the CJK font, which is fetched on first need and cached
by the worker when it is."""
import hashlib
import json
import os
import re
import sys

# Fetched by the page only when a CJK language needs it: left to the network
# (and then the cache) rather than downloaded by every first visit.
LATER = {"fonts/DroidSansFallbackFull.ttf"}


def site_files(root):
    out = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for f in sorted(files):
            rel = os.path.relpath(os.path.join(folder, f), root).replace(os.sep, "/")
            if rel != "sw.js" and rel not in LATER:
                out.append(rel)
    return out


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print("usage: web_app.py SITE_FOLDER", file=sys.stderr)
        return 2
    root = argv[1]
    sw = os.path.join(root, "sw.js")
    try:
        with open(sw, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        print("web_app: %s: %s" % (sw, e.strerror), file=sys.stderr)
        return 1
    files = site_files(root)
    h = hashlib.sha256()
    for rel in files:
        h.update(rel.encode() + b"\0")
        with open(os.path.join(root, rel), "rb") as f:
            h.update(hashlib.sha256(f.read()).digest())
    version = h.hexdigest()[:16]
    # The page is "./"; index.html is the same file under its own name.
    listed = ["./"] + [f for f in files if f != "index.html"]
    text, n1 = re.subn(r'^const VERSION = .*;$', "const VERSION = %s;" % json.dumps(version),
                       text, count=1, flags=re.M)
    text, n2 = re.subn(r'^const FILES = .*;$', "const FILES = %s;" % json.dumps(listed), text,
                       count=1, flags=re.M)
    if n1 != 1 or n2 != 1:
        print("web_app: %s has no VERSION or FILES line to fill in" % sw, file=sys.stderr)
        return 1
    tmp = sw + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, sw)
    print("web: the service worker keeps %d files, version %s" % (len(listed), version))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
