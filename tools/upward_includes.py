#!/usr/bin/env python3
"""Lists every include that runs upward between the engine's folders.

The engine is layered: a folder may include itself and the folders below it
in LAYERS, never one above it, and nothing under engine/ includes the game
(src/) or the program (app/). Prints one line per upward include and exits 1
when there is any, so ./test catches a new one.
"""
import pathlib
import re
import sys

# Lowest first.
LAYERS = [
    "math",       # vectors, curves
    "core",       # objects, scenes, the frame, time, input, random, logging
    "services",   # folders, settings, safe files, language, analytics
    "assets",     # content reading, the type registry
    "scene",      # scene loading by name
    "render",
    "audio",
    "animation",
    "physics",
    "particles",
    "ui",
    "platform",   # windows, events, replays, loaded libraries
    "bundle",
    "video",
    "net",
    "app",        # composition: the standard modules, the app's lifecycle
    "testing",    # the headless test world
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent
    engine = root / "engine"
    rank = {name: i for i, name in enumerate(LAYERS)}
    faults = []
    for path in sorted(engine.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(engine).parts
        if len(rel) < 2:
            continue
        here = rel[0]
        if here not in rank:
            faults.append(f"{path.relative_to(root)}: folder engine/{here} is not in the layer list")
            continue
        for n, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1).split("/")
            if target[0] in ("src", "app"):
                faults.append(f"{path.relative_to(root)}:{n}: engine includes {m.group(1)}")
            elif target[0] == "engine" and len(target) > 2:
                there = target[1]
                if there not in rank:
                    faults.append(f"{path.relative_to(root)}:{n}: {m.group(1)} is in no layer")
                elif rank[there] > rank[here]:
                    faults.append(f"{path.relative_to(root)}:{n}: engine/{here} includes "
                                  f"engine/{there} above it ({m.group(1)})")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
