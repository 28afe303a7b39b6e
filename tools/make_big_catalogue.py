#!/usr/bin/env python3
"""Writes an assets folder whose catalogue holds N mods, for measuring how the
app's cost grows with the catalogue.

Every entry is one of the shipped mods under a new name: its add-on file and
its gallery pictures are linked (or copied, across file systems) under names
of their own, its title carries its number, and every language's mods table
gets its "versions_<n>" text. Everything else (config, texts, icons, ads, sounds) is
the shipped assets' own.

    python3 tools/make_big_catalogue.py 10000 /tmp/assets-10000
    build/release/addonshelf --assets /tmp/assets-10000

The output folder is replaced. With --check the app's own asset check runs on
the result.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHIPPED = os.path.join(ROOT, "assets")
# Folders taken over unchanged.
SHARED = ("ui", "ads", "sounds")


def link_or_copy(source, target):
    try:
        os.link(source, target)
    except OSError:
        shutil.copyfile(source, target)


def split_file_name(name):
    """'01_Castle_Builder.mcaddon' -> ('Castle_Builder', '.mcaddon')."""
    stem, ext = os.path.splitext(name)
    _, _, rest = stem.partition("_")
    return (rest or stem), ext


def numbered(entry, index, width):
    """The shipped entry as mod number index (0-based)."""
    tag = str(index + 1).zfill(width)
    out = dict(entry)
    rest, ext = split_file_name(entry["fileName"])
    out["fileName"] = f"{tag}_{rest}{ext}"
    out["gallery"] = [f"{tag}_{picture}" for picture in entry.get("gallery", [])]
    title = entry.get("title")
    if isinstance(title, str):
        out["title"] = f"{title} {tag}"
    elif isinstance(title, dict):  # one text per language
        out["title"] = {code: f"{text} {tag}" for code, text in title.items()}
    return out


def build(count, out_dir, shipped=SHIPPED):
    with open(os.path.join(shipped, "catalogue.json"), encoding="utf-8") as f:
        catalogue = json.load(f)
    mods = catalogue["data"]
    if not mods:
        raise SystemExit("the shipped catalogue has no mods")

    if os.path.exists(out_dir):
        shutil.rmtree(out_dir)
    os.makedirs(os.path.join(out_dir, "addons"))
    os.makedirs(os.path.join(out_dir, "gallery"))
    os.makedirs(os.path.join(out_dir, "locales"))
    for folder in SHARED:
        shutil.copytree(os.path.join(shipped, folder), os.path.join(out_dir, folder))
    shutil.copyfile(os.path.join(shipped, "config.json"), os.path.join(out_dir, "config.json"))

    width = max(2, len(str(count)))
    data = []
    for i in range(count):
        source = mods[i % len(mods)]
        entry = numbered(source, i, width)
        link_or_copy(os.path.join(shipped, "addons", source["fileName"]),
                     os.path.join(out_dir, "addons", entry["fileName"]))
        for old, new in zip(source.get("gallery", []), entry["gallery"]):
            link_or_copy(os.path.join(shipped, "gallery", old),
                         os.path.join(out_dir, "gallery", new))
        data.append(entry)

    # Sub-mods keep their names; they are files of their own in the list.
    for sub in catalogue.get("subMods", []):
        link_or_copy(os.path.join(shipped, "addons", sub["fileName"]),
                     os.path.join(out_dir, "addons", sub["fileName"]))
        for picture in sub.get("gallery", []):
            target = os.path.join(out_dir, "gallery", picture)
            if not os.path.exists(target):
                link_or_copy(os.path.join(shipped, "gallery", picture), target)

    out = dict(catalogue)
    out["data"] = data
    with open(os.path.join(out_dir, "catalogue.json"), "w", encoding="utf-8") as f:
        # Compact, as a shipped catalogue of this size would be.
        json.dump(out, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")

    # The string tables are the shipped ones; each mod's versions text, in
    # the mods' tables, is the one of the mod it copies.
    locales_in = os.path.join(shipped, "locales")
    for name in sorted(os.listdir(locales_in)):
        path = os.path.join(locales_in, name)
        if os.path.isfile(path):
            shutil.copyfile(path, os.path.join(out_dir, "locales", name))
    mods_in = os.path.join(locales_in, "mods")
    os.makedirs(os.path.join(out_dir, "locales", "mods"))
    for name in sorted(os.listdir(mods_in)):
        with open(os.path.join(mods_in, name), encoding="utf-8") as f:
            shipped_texts = json.load(f)
        texts = {}
        for i in range(count):
            key = f"versions_{i % len(mods) + 1}"
            if key in shipped_texts:
                texts[f"versions_{i + 1}"] = shipped_texts[key]
        with open(os.path.join(out_dir, "locales", "mods", name), "w", encoding="utf-8") as f:
            json.dump(texts, f, ensure_ascii=False, separators=(",", ":"))
            f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("count", type=int, help="mods in the catalogue's main list")
    parser.add_argument("out", help="assets folder to write (replaced)")
    parser.add_argument("--check", metavar="ADDONSHELF",
                        help="run this addonshelf binary's --check-assets on the result")
    args = parser.parse_args()
    if args.count < 1:
        parser.error("count must be at least 1")
    build(args.count, args.out)
    print(f"{args.out}: {args.count} mods")
    if args.check:
        return subprocess.call([args.check, "--check-assets", "--assets", args.out])
    return 0


if __name__ == "__main__":
    sys.exit(main())
