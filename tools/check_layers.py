#!/usr/bin/env python3
"""Fails when a header or source includes a layer above its own.

Layers, lowest first; each may include itself and the layers it names:
  engine     src/platform/engine and the platform interfaces in src/platform
  toolkit    src/platform/toolkit
  sdl, desktop, simulated ads: the backends
  features   catalogue, core, navigation, install, screens, ads, ui
  scene      src/scene
  app        src/app
Backends never include feature code and feature code never includes a
backend.

The feature folders are ordered too, so that no circle forms between them:
  catalogue, ui       the catalogue types; layout and effect components
  navigation          page stack, screen framework, window manager: reaches
                      sound, ads and the screens only through the narrow
                      interfaces it declares (screen_services.h,
                      screen_roles.h)
  ads                 the ads facade, its units and screens
  install             installer bridge and install screens
  core                composition root (app core, bindings), sound manager
  screens             the app's screens
A folder may include the folders listed above it, never one below.

Usage: check_layers.py SRC_DIR
       check_layers.py --self-test
"""
import pathlib
import re
import sys
import tempfile

ALLOWED = {
    "engine": {"engine"},
    "toolkit": {"engine", "toolkit"},
    "sdl": {"engine", "toolkit", "sdl"},
    "desktop": {"engine", "toolkit", "desktop"},
    "simulated_ads": {"engine", "toolkit", "desktop", "simulated_ads"},
    "features": {"engine", "toolkit", "features"},
    "scene": {"engine", "toolkit", "features", "scene"},
    "app": {"engine", "toolkit", "sdl", "desktop", "simulated_ads", "features", "scene", "app"},
}
# Each feature folder with the feature folders it may include besides itself.
FEATURE_BELOW = {
    "catalogue": set(),
    "ui": set(),
    "navigation": {"catalogue", "ui"},
    "ads": {"catalogue", "ui", "navigation"},
    "install": {"catalogue", "ui", "navigation", "ads"},
    "core": {"catalogue", "ui", "navigation", "ads", "install"},
    "screens": {"catalogue", "ui", "navigation", "ads", "install", "core"},
}
FEATURES = set(FEATURE_BELOW)


def layer_of(relative: str) -> str | None:
    parts = relative.split("/")
    if parts[0] == "platform":
        if len(parts) == 2:
            return "engine"
        if parts[1] == "desktop" and len(parts) > 3 and parts[2] == "simulated_ads":
            return "simulated_ads"
        return {"engine": "engine", "toolkit": "toolkit", "sdl": "sdl", "desktop": "desktop"}.get(parts[1])
    if parts[0] in FEATURES:
        return "features"
    if parts[0] in ("scene", "app"):
        return parts[0]
    return None


def problems_in(src: pathlib.Path) -> list[str]:
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(src).as_posix()
        own = layer_of(relative)
        if own is None:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            if not match:
                continue
            included = match.group(1)
            target = layer_of(included)
            if target is None:
                continue
            where = f"{relative}:{number}"
            if target not in ALLOWED[own]:
                problems.append(f"{where}: {own} includes {target}: {included}")
            elif own == "features" and target == "features":
                mine, theirs = relative.split("/")[0], included.split("/")[0]
                if theirs != mine and theirs not in FEATURE_BELOW[mine]:
                    problems.append(f"{where}: {mine} includes {theirs}, which lies above it: "
                                    f"{included}")
    return problems


def self_test() -> int:
    """The check passes a tree that points down and names each wrong include."""
    cases = [
        ("a screen on the framework", {"screens/menu.cpp": "navigation/base.h"}, 0),
        ("the framework on a screen", {"navigation/windows.cpp": "screens/menu.h"}, 1),
        ("the framework on the sound manager", {"navigation/base.cpp": "core/sounds.h"}, 1),
        ("the ads facade on the sound manager", {"ads/offer.cpp": "core/sounds.h"}, 1),
        ("the core on the install bridge", {"core/app_core.cpp": "install/plugin.h"}, 0),
        ("the install screens on the core", {"install/screen.cpp": "core/app_core.h"}, 1),
        ("a feature on a backend", {"screens/menu.cpp": "platform/sdl/window.h"}, 1),
        ("the engine on the toolkit", {"platform/engine/loop.cpp": "platform/toolkit/ui.h"}, 1),
    ]
    failures = 0
    for name, files, expected in cases:
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            for path, include in files.items():
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(f'#include "{include}"\n', encoding="utf-8")
            found = len(problems_in(root))
        if found != expected:
            failures += 1
            print(f"self-test: {name}: {found} problems, expected {expected}")
    print("self-test OK" if not failures else f"self-test: {failures} failed")
    return 1 if failures else 0


def main() -> int:
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    problems = problems_in(pathlib.Path(sys.argv[1]))
    for problem in problems:
        print(problem)
    if not problems:
        print("layers OK")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
