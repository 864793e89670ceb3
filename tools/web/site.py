#!/usr/bin/env python3
"""Lays out the browser build's site folder from the linked page: the game's files in two packs (what
the first frame needs, then the rest), every file but the page itself named by its content hash so
browsers may keep it for good, the page told those names, and a service worker that keeps them all
for offline starts.

  site.py --build DIR --out DIR [--map SRC=DEST]... [--exclude GLOB]... [--later GLOB]...
          [--first GLOB]... [--static FILE]... [--hashed-static FILE]...

--map puts a file, or a folder's files, at DEST in the game's file system; --exclude leaves out the
files whose DEST matches; --later sends the files whose DEST matches to the second pack (in the order
of the patterns: the first pattern's files first) unless it also matches a --first pattern; --static copies a file beside the page as it is
named; --hashed-static copies it under a hashed name (the page and the static files name it by its
plain name: the map in the page, and @name@ in a static file, are replaced)."""
import argparse
import fnmatch
import hashlib
import json
import os
import re
import shutil
import struct
import sys

PAGE = "sipstudio.html"
HASHED_RE = re.compile(r"\.[0-9a-f]{16}\.")


class Failure(Exception):
    pass


def digest(data):
    return hashlib.sha256(data).hexdigest()[:16]


def hashed_name(name, data):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{digest(data)}{ext}"


def collect(maps, excludes):
    """(dest, source) for every mapped file, dest-sorted, excluded ones left out."""
    files = {}
    for entry in maps:
        source, sep, dest = entry.partition("=")
        if not sep:
            raise Failure(f"--map {entry}: want SRC=DEST")
        if os.path.isdir(source):
            for folder, dirs, names in os.walk(source):
                dirs.sort()
                for name in names:
                    path = os.path.join(folder, name)
                    files[dest.rstrip("/") + "/" + os.path.relpath(path, source).replace(os.sep, "/")] = path
        elif os.path.isfile(source):
            files[dest] = source
        else:
            raise Failure(f"--map {entry}: {source} does not exist")
    return sorted((d, s) for d, s in files.items() if not any(fnmatch.fnmatch(d, g) for g in excludes))


def split(files, later, early):
    """The first pack's files and the later one's, the later ordered by pattern."""
    first, rest = [], [[] for _ in later]
    for dest, source in files:
        if any(fnmatch.fnmatch(dest, g) for g in early):
            first.append((dest, source))
            continue
        for i, pattern in enumerate(later):
            if fnmatch.fnmatch(dest, pattern):
                rest[i].append((dest, source))
                break
        else:
            first.append((dest, source))
    return first, [f for group in rest for f in group]


def pack(files):
    """A pack: the little-endian length of a JSON index [[path, size], ...], the index, then the
    files' bytes one after another in index order."""
    index, blobs = [], []
    for dest, source in files:
        with open(source, "rb") as f:
            data = f.read()
        index.append([dest, len(data)])
        blobs.append(data)
    head = json.dumps(index, separators=(",", ":")).encode()
    return struct.pack("<I", len(head)) + head + b"".join(blobs)


def write(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="the folder with the linked sipstudio.html, .js, .wasm")
    parser.add_argument("--out", required=True)
    parser.add_argument("--map", action="append", default=[])
    parser.add_argument("--exclude", action="append", default=[])
    parser.add_argument("--later", action="append", default=[])
    parser.add_argument("--first", action="append", default=[])
    parser.add_argument("--static", action="append", default=[])
    parser.add_argument("--hashed-static", action="append", default=[])
    parser.add_argument("--service-worker", required=True, help="the service worker's source")
    args = parser.parse_args()
    try:
        files = collect(args.map, args.exclude)
        first, later = split(files, args.later, args.first)
        os.makedirs(args.out, exist_ok=True)
        names, sizes, out = {}, {}, {}

        def add(name, data):
            hashed = hashed_name(name, data)
            names[name] = hashed
            sizes[name] = len(data)
            out[hashed] = data

        for name in ("sipstudio.js", "sipstudio.wasm"):
            with open(os.path.join(args.build, name), "rb") as f:
                add(name, f.read())
        add("first.data", pack(first))
        if later:
            add("later.data", pack(later))
        for path in args.hashed_static:
            with open(path, "rb") as f:
                add(os.path.basename(path), f.read())

        def fill(text):
            for name, hashed in names.items():
                text = text.replace(f"@{name}@", hashed)
            return text

        plain = {}
        for path in args.static:
            with open(path, encoding="utf-8") as f:
                plain[os.path.basename(path)] = fill(f.read()).encode()
        with open(os.path.join(args.build, PAGE), encoding="utf-8") as f:
            page = f.read()
        script = 'src="sipstudio.js"'
        if script not in page or "/*sip-files*/null" not in page:
            raise Failure(f"{PAGE} has no {script} or no /*sip-files*/null to fill in")
        page = page.replace(script, f'src="{names["sipstudio.js"]}"')
        # What the first frame waits for, asked for as soon as the page is read rather than once its
        # script runs.
        early = (f'<link rel="preload" href="{names["sipstudio.js"]}" as="script">\n'
                 f'<link rel="preload" href="{names["sipstudio.wasm"]}" as="fetch" crossorigin>\n'
                 f'<link rel="preload" href="{names["first.data"]}" as="fetch" crossorigin>\n')
        if "</head>" not in page:
            raise Failure(f"{PAGE} has no </head>")
        page = page.replace("</head>", early + "</head>", 1)
        page = page.replace("/*sip-files*/null", json.dumps({"names": names, "sizes": sizes}, sort_keys=True))
        plain[PAGE] = page.encode()
        # The worker keeps every file of this version; a new page brings a new worker (its text
        # names the new files), which replaces the old version's copies.
        cached = sorted(out) + sorted(n for n in plain)
        with open(args.service_worker, encoding="utf-8") as f:
            worker = f.read()
        version = digest("\n".join(cached).encode() + b"".join(plain[n] for n in sorted(plain)))
        worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(cached))
        plain["sw.js"] = worker.encode()

        keep = set(out) | set(plain)
        for name in os.listdir(args.out):
            if name not in keep:
                os.remove(os.path.join(args.out, name))
        for name, data in out.items():
            path = os.path.join(args.out, name)
            if not os.path.exists(path):
                write(path, data)
        for name, data in plain.items():
            write(os.path.join(args.out, name), data)
        total = sum(len(d) for d in out.values()) + sum(len(d) for d in plain.values())
        print(f"site: {len(first)} files first ({sizes['first.data']} bytes), {len(later)} later "
              f"({sizes.get('later.data', 0)} bytes), {total} bytes in all")
    except (Failure, OSError) as e:
        sys.exit(f"site: {e}")


if __name__ == "__main__":
    main()
