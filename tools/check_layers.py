#!/usr/bin/env python3
"""The one table of who may include whom under src/, and the check that holds the tree to it.

Every room (a top-level folder of src/, or a folder of src/backends/) belongs to one layer; a
file may include its own room, the rooms of the layers its layer names, and, inside the feature
layer, the feature rooms listed before its own. Both include forms are read: "x.h" and <x.h>
alike, whenever the path resolves to a file under src/. A folder the table does not know fails
the check, so nothing is skipped by being new.

docs/ARCHITECTURE.md carries the same table between the markers below; --table prints it and
--check-doc FILE fails when the document's copy differs.

Usage: check_layers.py SRC_DIR
       check_layers.py --self-test
       check_layers.py --table
       check_layers.py --check-doc docs/ARCHITECTURE.md
"""
import pathlib
import re
import sys
import tempfile

# Layers, lowest first: (layer, its rooms, the layers below it that it may include, what it holds).
LAYERS = [
    ("engine", ["engine"], [],
     "scene objects and components, the frame, input events, services, tasks, the main-thread "
     "queue, actions and events, injection, log, clocks, random, JSON readers, SHA-256"),
    ("platform", ["platform"], ["engine"],
     "the platform interfaces only, one header per kind; they use the engine's small value "
     "types (actions) and nothing else of it"),
    ("toolkit", ["toolkit"], ["engine", "platform"],
     "the UI toolkit (rect transforms, graphics, labels, controls, scroll views, layout, "
     "pointer and focus dispatch, tween, localized text) and the audio source component"),
    ("addon", ["addon"], ["engine", "platform"],
     "the add-on file format: the checked archive reader, what an add-on holds (packs, worlds, "
     "templates), the manifest parser, the uuid rule, the no-replace rename"),
    ("sdl", ["backends/sdl"], ["engine", "platform", "toolkit"],
     "the SDL2 backend: window, renderer, textures, pictures, fonts, input, audio, screen"),
    ("desktop", ["backends/desktop"], ["engine", "platform", "addon"],
     "the desktop services: java/ (JVM and bridges), install/ (launchers, openers, game "
     "folder), storage/ (atomic files, settings, temporaries), config, HTTP, paths, texts"),
    ("simulated_ads", ["backends/simulated_ads"], ["engine", "platform", "toolkit", "desktop"],
     "the simulated ad networks, their surfaces and config"),
    ("features", ["catalogue", "ui", "ads", "navigation", "install", "core", "screens"],
     ["engine", "platform", "toolkit", "addon"],
     "the app's behaviour: catalogue, layout components, the ads facade, screen framework, "
     "install, the composition root, the screens (each room may include the rooms listed before it)"),
    ("scene", ["scene"], ["engine", "platform", "toolkit", "addon", "features"],
     "assembles the one scene: a builder file per screen group, the palette, layout constants"),
    ("app", ["app"], ["engine", "platform", "toolkit", "addon", "sdl", "desktop", "simulated_ads",
                      "features", "scene"],
     "the host: command line, choice of backends, the loop, automation; main.cpp"),
]
# Folders that only group rooms.
GROUPS = {"backends"}

ALLOWED = {layer: set(below) | {layer} for layer, _, below, _ in LAYERS}
ROOM_LAYER = {room: layer for layer, rooms, _, _ in LAYERS for room in rooms}
FEATURE_ORDER = next(rooms for layer, rooms, _, _ in LAYERS if layer == "features")

INCLUDE = re.compile(r'\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
DOC_BEGIN = "<!-- layers: begin (tools/check_layers.py --table) -->"
DOC_END = "<!-- layers: end -->"


def room_of(relative: str) -> str | None:
    parts = relative.split("/")
    for depth in (2, 1):
        room = "/".join(parts[:depth])
        if len(parts) > depth and room in ROOM_LAYER:
            return room
    return None


def problems_in(src: pathlib.Path) -> list[str]:
    problems = []
    for top in sorted(p for p in src.iterdir() if p.is_dir()):
        if top.name in GROUPS:
            problems += [f"{child.relative_to(src).as_posix()}/: a folder the layer table does not know"
                         for child in sorted(top.iterdir())
                         if child.is_dir() and f"{top.name}/{child.name}" not in ROOM_LAYER]
        elif top.name not in ROOM_LAYER:
            problems.append(f"{top.name}/: a folder the layer table does not know")
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(src).as_posix()
        room = room_of(relative)
        if room is None:
            problems.append(f"{relative}: outside every room of the layer table")
            continue
        own = ROOM_LAYER[room]
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = match.group(1) or match.group(2)
            # Only a path under src/ is one of ours; <vector> or <SDL.h> are not.
            if not (src / included).is_file():
                continue
            target_room = room_of(included)
            where = f"{relative}:{number}"
            if target_room is None:
                problems.append(f"{where}: includes {included}, outside every room")
                continue
            target = ROOM_LAYER[target_room]
            if target not in ALLOWED[own]:
                problems.append(f"{where}: {own} includes {target}: {included}")
            elif own == target == "features" and target_room != room:
                if FEATURE_ORDER.index(target_room) > FEATURE_ORDER.index(room):
                    problems.append(f"{where}: {room} includes {target_room}, which lies above "
                                    f"it: {included}")
    return problems


def table() -> str:
    rows = ["| layer | rooms under src/ | may include | holds |", "|---|---|---|---|"]
    for layer, rooms, below, holds in reversed(LAYERS):
        rows.append(f"| {layer} | {', '.join(r + '/' for r in rooms)} | "
                    f"{', '.join(below) if below else '(nothing)'} | {holds} |")
    return "\n".join(rows)


def check_doc(path: pathlib.Path) -> int:
    text = path.read_text(encoding="utf-8")
    if DOC_BEGIN not in text or DOC_END not in text:
        print(f"{path}: the layer table's markers are missing")
        return 1
    copy = text.split(DOC_BEGIN, 1)[1].split(DOC_END, 1)[0].strip()
    if copy != table():
        print(f"{path}: the layer table differs from tools/check_layers.py --table")
        return 1
    print("document OK")
    return 0


def self_test() -> int:
    """The check passes a tree that points down and names each wrong include and unknown folder."""
    quoted = '#include "{}"\n'
    angled = "#include <{}>\n"
    cases = [
        ("a screen on the framework", {"screens/menu.cpp": quoted.format("navigation/base.h"),
                                       "navigation/base.h": ""}, 0),
        ("the framework on a screen", {"navigation/windows.cpp": quoted.format("screens/menu.h"),
                                       "screens/menu.h": ""}, 1),
        ("the ads facade on the sound manager", {"ads/offer.cpp": quoted.format("core/sounds.h"),
                                                 "core/sounds.h": ""}, 1),
        ("the core on the install bridge", {"core/app_core.cpp": quoted.format("install/plugin.h"),
                                            "install/plugin.h": ""}, 0),
        ("a feature on a backend", {"screens/menu.cpp": quoted.format("backends/sdl/window.h"),
                                    "backends/sdl/window.h": ""}, 1),
        ("a feature on a backend, angled", {"screens/menu.cpp": angled.format("backends/sdl/window.h"),
                                            "backends/sdl/window.h": ""}, 1),
        ("the engine on the toolkit, angled", {"engine/loop.cpp": angled.format("toolkit/ui.h"),
                                               "toolkit/ui.h": ""}, 1),
        ("an interface on the toolkit", {"platform/render.h": quoted.format("toolkit/ui.h"),
                                         "toolkit/ui.h": ""}, 1),
        ("a system header is not ours", {"engine/loop.cpp": angled.format("vector")}, 0),
        ("a backend on another", {"backends/sdl/a.cpp": quoted.format("backends/desktop/b.h"),
                                  "backends/desktop/b.h": ""}, 1),
        ("an unknown folder", {"util/helper.h": ""}, 2),
        ("a backend laundered through an unknown folder",
         {"util/helper.h": quoted.format("backends/sdl/window.h"), "backends/sdl/window.h": "",
          "screens/menu.cpp": quoted.format("util/helper.h")}, 3),
        ("an unknown backend", {"backends/web/page.cpp": ""}, 2),
    ]
    failures = 0
    for name, files, expected in cases:
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            for path, text in files.items():
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(text, encoding="utf-8")
            found = problems_in(root)
        if len(found) != expected:
            failures += 1
            print(f"self-test: {name}: {len(found)} problems, expected {expected}: {found}")
    print("self-test OK" if not failures else f"self-test: {failures} failed")
    return 1 if failures else 0


def main() -> int:
    args = sys.argv[1:]
    if args == ["--self-test"]:
        return self_test()
    if args == ["--table"]:
        print(table())
        return 0
    if len(args) == 2 and args[0] == "--check-doc":
        return check_doc(pathlib.Path(args[1]))
    if len(args) != 1:
        print(__doc__)
        return 2
    problems = problems_in(pathlib.Path(args[0]))
    for problem in problems:
        print(problem)
    if not problems:
        print("layers OK")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
