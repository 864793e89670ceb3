#!/usr/bin/python3
"""Writes a copy of a font file holding only the characters the game can show: every character of
its string tables, the fonts' must-draw texts, and printable ASCII and Latin-1 for what does not
come from a table (numbers, names, the test ads). The browser build downloads these copies."""
import argparse
import json
import pathlib

from fontTools import subset


def characters(content):
    chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    chars |= set("\u2018\u2019\u201c\u201d\u2026\u2013\u2014\u2022")
    for table in sorted((content / "data" / "texts").glob("*.json")):
        chars |= set(table.read_text(encoding="utf-8"))
    fonts = json.loads((content / "settings" / "fonts.json").read_text(encoding="utf-8"))
    for language in fonts.get("languages", {}).values():
        chars |= set(language.get("mustDraw", ""))
    return "".join(sorted(c for c in chars if c >= " "))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--content", required=True, type=pathlib.Path)
    parser.add_argument("font", type=pathlib.Path)
    parser.add_argument("out", type=pathlib.Path)
    args = parser.parse_args()
    options = subset.Options()
    options.name_IDs = ["*"]  # the family and style names the lookup reads
    options.name_languages = ["*"]
    options.notdef_outline = True
    font = subset.load_font(str(args.font), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters(args.content))
    subsetter.subset(font)
    args.out.parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, str(args.out), options)


if __name__ == "__main__":
    main()
