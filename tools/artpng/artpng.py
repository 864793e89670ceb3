#!/usr/bin/env python3
"""Pre-renders the game's SVG pictures to PNG with Debian's rsvg-convert (package librsvg2-bin).

  artpng.py plan --art DIR --config FILE             one line per picture: "PATH DENSITY..."
  artpng.py render SVG OUTBASE DENSITY...            OUTBASE@<density>x.png for each density
  artpng.py manifest --art DIR --config FILE --out DIR
                                                     OUT/manifest.json (with the pictures left out as
                                                     "omitted"); removes files it does not name
  plan and manifest take --only PICTURE... to keep to those pictures (tests render a few).

A picture drawn at density d (device pixels per SVG pixel) is exactly round(size * d) pixels on each
axis, as the game rasterises an SVG at that density, and manifest.json keeps each picture's natural
size (its SVG size in pixels) so the game draws it at the same size either way.
"""
import argparse
import fnmatch
import json
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

FORMAT = 1
# CSS pixels per unit, as librsvg converts them (96 per inch).
UNITS = {"": 1.0, "px": 1.0, "in": 96.0, "cm": 96.0 / 2.54, "mm": 96.0 / 25.4, "pt": 96.0 / 72.0, "pc": 16.0}


class Failure(Exception):
    pass


def natural_size(svg):
    """The SVG's size in pixels: its width and height, else its viewBox's."""
    try:
        for _, root in ET.iterparse(svg, events=("start",)):
            break
    except (ET.ParseError, OSError) as e:
        raise Failure(f"{svg}: {e}")

    def length(name):
        m = re.fullmatch(r"\s*([0-9.eE+-]+)\s*([a-z]*)\s*", root.get(name, ""))
        if not m or m.group(2) not in UNITS:
            return None
        return float(m.group(1)) * UNITS[m.group(2)]

    w, h = length("width"), length("height")
    if w is None or h is None:
        box = root.get("viewBox", "").replace(",", " ").split()
        if len(box) != 4:
            raise Failure(f"{svg}: no width and height, and no viewBox")
        w, h = float(box[2]), float(box[3])
    if not (w > 0 and h > 0):
        raise Failure(f"{svg}: the picture has no size")
    return w, h


def pixels(size, density):
    # Half away from zero, as the game's std::lround.
    return max(1, int(math.floor(size * density + 0.5)))


def density_name(d):
    return f"{d:g}x"


def read_config(path):
    try:
        with open(path) as f:
            config = json.load(f)
    except (OSError, ValueError) as e:
        raise Failure(f"{path}: {e}")
    known = {"densities", "maxDensity", "unused"}
    if not isinstance(config, dict) or set(config) - known:
        raise Failure(f"{path}: an object with the fields {sorted(known)} only")
    densities = config.get("densities")
    if not isinstance(densities, list) or not densities or not all(
            isinstance(d, (int, float)) and d > 0 for d in densities):
        raise Failure(f"{path}: field 'densities': a list of positive numbers")
    caps = config.get("maxDensity", {})
    if not isinstance(caps, dict) or not all(isinstance(v, (int, float)) and v > 0 for v in caps.values()):
        raise Failure(f"{path}: field 'maxDensity': pattern to a positive number")
    unused = config.get("unused", [])
    if not isinstance(unused, list) or not all(isinstance(u, str) for u in unused):
        raise Failure(f"{path}: field 'unused': a list of pictures")
    return sorted(set(densities)), caps, unused


def omitted(config_path):
    return sorted(read_config(config_path)[2])


def plan(art, config_path, only=None):
    """[(picture, [densities])] for every picture of art.json the game uses."""
    densities, caps, unused = read_config(config_path)
    try:
        with open(os.path.join(art, "art.json")) as f:
            pictures = json.load(f)["pictures"]
    except (OSError, ValueError, KeyError) as e:
        raise Failure(f"{art}/art.json: {e}")
    for u in unused:
        if u not in pictures:
            raise Failure(f"{config_path}: field 'unused': '{u}' is not in art.json")
    for pattern in caps:
        if not any(fnmatch.fnmatchcase(p, pattern) for p in pictures):
            raise Failure(f"{config_path}: field 'maxDensity': '{pattern}' matches no picture")
    for picture in only or []:
        if picture not in pictures or picture in unused:
            raise Failure(f"--only: '{picture}' is not a picture the game uses")
    out = []
    for picture in sorted(pictures):
        if picture in unused or (only and picture not in only):
            continue
        ds = densities
        cap = next((v for pattern, v in caps.items() if fnmatch.fnmatchcase(picture, pattern)), None)
        if cap is not None:
            ds = [d for d in densities if d < cap] + [cap]
        out.append((picture, ds))
    return out


def level_file(picture, density):
    return picture[: -len(".svg")] + "@" + density_name(density) + ".png"


def recompress(path):
    """Deflates the PNG's image data again at zlib's best level: the same pixels, smaller files for
    the browser's download (rsvg-convert writes at libpng's default level)."""
    with open(path, "rb") as f:
        data = f.read()
    signature = b"\x89PNG\r\n\x1a\n"
    if not data.startswith(signature):
        raise Failure(f"{path}: not a PNG")
    # PNG keeps its image data in consecutive IDAT chunks: joined into one at the first one's place.
    chunks, idat, at = [], b"", len(signature)
    while at < len(data):
        if at + 12 > len(data):
            raise Failure(f"{path}: cut short")
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IDAT":
            if not idat:
                chunks.append((kind, None))
            idat += body
        else:
            chunks.append((kind, body))
    smaller = zlib.compress(zlib.decompress(idat), 9)
    if len(smaller) >= len(idat):
        return
    out = [signature]
    for kind, body in chunks:
        body = smaller if kind == b"IDAT" else body
        out.append(struct.pack(">I", len(body)) + kind + body +
                   struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    with open(path, "wb") as f:
        f.write(b"".join(out))


def render(svg, outbase, densities):
    w, h = natural_size(svg)
    os.makedirs(os.path.dirname(os.path.abspath(outbase)), exist_ok=True)
    for d in densities:
        out = f"{outbase}@{density_name(d)}.png"
        # Written beside and renamed, so an interrupted build never leaves half a file.
        fd, tmp = tempfile.mkstemp(dir=os.path.dirname(os.path.abspath(out)), suffix=".tmp")
        os.close(fd)
        try:
            # Both sides given: the picture fills exactly that many pixels, as the game draws it.
            cmd = ["rsvg-convert", "-w", str(pixels(w, d)), "-h", str(pixels(h, d)), "-o", tmp, svg]
            r = subprocess.run(cmd, capture_output=True, text=True)
            if r.returncode != 0:
                raise Failure(f"{svg}: rsvg-convert failed: {r.stderr.strip()}")
            recompress(tmp)
            os.replace(tmp, out)
        finally:
            if os.path.exists(tmp):
                os.remove(tmp)


def manifest(art, config_path, out, only=None):
    entries = {}
    for picture, ds in plan(art, config_path, only):
        w, h = natural_size(os.path.join(art, picture))
        entries[picture] = {
            "size": [w, h],
            "levels": [{"density": d, "file": level_file(picture, d), "width": pixels(w, d),
                        "height": pixels(h, d)} for d in ds],
        }
    named = {level["file"] for e in entries.values() for level in e["levels"]}
    for picture, e in entries.items():
        for level in e["levels"]:
            if not os.path.isfile(os.path.join(out, level["file"])):
                raise Failure(f"{out}/{level['file']}: missing (render it first)")
    # Pictures no longer rendered leave no files behind.
    for folder, _, files in os.walk(out):
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), out).replace(os.sep, "/")
            if rel != "manifest.json" and rel not in named:
                os.remove(os.path.join(folder, name))
    text = json.dumps({"format": FORMAT, "pictures": entries, "omitted": omitted(config_path)}, indent=1,
                      sort_keys=True) + "\n"
    with open(os.path.join(out, "manifest.json.tmp"), "w") as f:
        f.write(text)
    os.replace(os.path.join(out, "manifest.json.tmp"), os.path.join(out, "manifest.json"))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("plan")
    p.add_argument("--art", required=True)
    p.add_argument("--config", required=True)
    p.add_argument("--only", nargs="+")
    r = sub.add_parser("render")
    r.add_argument("svg")
    r.add_argument("outbase")
    r.add_argument("densities", nargs="+", type=float)
    m = sub.add_parser("manifest")
    m.add_argument("--art", required=True)
    m.add_argument("--config", required=True)
    m.add_argument("--out", required=True)
    m.add_argument("--only", nargs="+")
    args = parser.parse_args(argv)
    try:
        if args.command == "plan":
            for picture, ds in plan(args.art, args.config, args.only):
                print(picture, *(f"{d:g}" for d in ds))
        elif args.command == "render":
            render(args.svg, args.outbase, args.densities)
        else:
            manifest(args.art, args.config, args.out, args.only)
    except Failure as e:
        print(f"artpng: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
