#!/usr/bin/env python3
"""Generates everything under assets/: the catalogue, the add-on files, gallery
pictures, UI icons, test ad creatives, translations and the click sound.

    python3 tools/generate_content.py            # writes ./assets
    python3 tools/generate_content.py --out DIR  # writes somewhere else

The output is deterministic: seeds come from fixed keys, zip entries carry a
fixed timestamp, so two runs give byte-identical files.
"""
import argparse
import hashlib
import io
import json
import os
import re
import shutil
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))

try:
    import PIL  # noqa: F401
except ImportError:
    # python3-pil is a Debian package, so it lives in the system interpreter;
    # a pyenv or venv python3 earlier on PATH won't see it.
    system_python = "/usr/bin/python3"
    if os.path.exists(system_python) and os.path.realpath(sys.executable) != os.path.realpath(system_python):
        os.execv(system_python, [system_python] + sys.argv)
    sys.exit("generate_content: needs Pillow (Debian package python3-pil, installed by scripts/setup)")

sys.path.insert(0, HERE)

from contentgen import ads, icons, locales, mods, sound  # noqa: E402
from contentgen import gallery as G  # noqa: E402
from contentgen.common import quantized, save_png, write_json, write_zip  # noqa: E402

# Folders this generator owns; they are emptied before writing so files of
# removed mods don't linger.
OWNED = ["addons", "gallery", "locales", "sounds", "ui", "ads"]
FILE_NAME = re.compile(r"^[^/\\_]+_[^/\\]*\.[^/\\]*$")


def check_file_name(name):
    if not FILE_NAME.match(name) or ".." in name:
        raise SystemExit("bad fileName %r: want PREFIX_Display.ext without / \\ or .." % name)


def sha256_of(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def write_catalogue(out):
    """Needs the add-on files written: every entry carries its file's SHA-256."""
    cat = mods.catalogue()
    seen = set()
    for entry in cat["data"] + cat["subMods"]:
        check_file_name(entry["fileName"])
        if entry["fileName"] in seen:
            raise SystemExit("duplicate fileName %s" % entry["fileName"])
        seen.add(entry["fileName"])
        entry["sha256"] = sha256_of(os.path.join(out, "addons", entry["fileName"]))
    write_json(os.path.join(out, "catalogue.json"), cat)
    return cat


def write_addons(out):
    for m in mods.MODS + mods.SUB_MODS:
        write_zip(os.path.join(out, "addons", m["fileName"]), m["files"](m["fileName"]))


def write_gallery(out):
    for key, shots in G.GALLERIES.items():
        for name, fn in shots:
            save_png(quantized(fn()), os.path.join(out, "gallery", name))


def write_locales(out, mod_count):
    write_json(os.path.join(out, "locales", "index.json"), locales.INDEX)
    for loc in locales.INDEX["locales"]:
        write_json(os.path.join(out, "locales", loc["code"] + ".json"), locales.table(loc["code"]))
        write_json(os.path.join(out, "locales", "mods", loc["code"] + ".json"),
                   locales.mod_texts(loc["code"], mod_count))


def write_ui(out):
    for name, img in icons.ui_icons().items():
        save_png(img, os.path.join(out, "ui", name))
    save_png(icons.logo(), os.path.join(out, "ui", "logo.png"))
    save_png(icons.spinner(), os.path.join(out, "ui", "spinner.png"))
    save_png(icons.switch(False), os.path.join(out, "ui", "switch_off.png"))
    save_png(icons.switch(True), os.path.join(out, "ui", "switch_on.png"))


def write_ads(out):
    for name, img in ads.all_ads().items():
        save_png(quantized(img) if img.mode == "RGB" else img, os.path.join(out, "ads", name))


def write_sound(out):
    path = os.path.join(out, "sounds", "click.wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(sound.click())


def verify(out, cat):
    """Cheap sanity pass over what was just written."""
    from PIL import Image
    for entry in cat["data"]:
        sizes = []
        for g in entry["gallery"]:
            with Image.open(os.path.join(out, "gallery", g)) as im:
                sizes.append(im.size)
        if not 3 <= len(sizes) <= 5 or any(max(s) != 1280 for s in sizes):
            raise SystemExit("gallery of %s: %s" % (entry["fileName"], sizes))
    for entry in cat["data"] + cat["subMods"]:
        path = os.path.join(out, "addons", entry["fileName"])
        with zipfile.ZipFile(path) as zf:
            bad = zf.testzip()
            if bad:
                raise SystemExit("%s: corrupt member %s" % (path, bad))
            manifests = [n for n in zf.namelist() if n.endswith("manifest.json")]
            if not manifests:
                raise SystemExit("%s has no manifest.json" % path)
            for n in zf.namelist():
                if n.endswith(".json"):
                    json.loads(zf.read(n).decode("utf-8"))
                elif n.endswith(".png"):
                    Image.open(io.BytesIO(zf.read(n))).verify()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", default=os.path.join(os.path.dirname(HERE), "assets"),
                    help="output folder (default: the repository's assets/)")
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    for d in OWNED:
        shutil.rmtree(os.path.join(out, d), ignore_errors=True)

    write_addons(out)
    cat = write_catalogue(out)
    write_gallery(out)
    write_locales(out, len(cat["data"]))
    write_ui(out)
    write_ads(out)
    write_sound(out)
    verify(out, cat)
    print("generate_content: %d mods, %d sub-mods written to %s" % (len(cat["data"]), len(cat["subMods"]), out))


if __name__ == "__main__":
    main()
