#!/usr/bin/env python3
"""A copy of a folder of pictures for the page, each PNG cut to a palette of at most 256 colours
with Debian's pngquant (less than half the bytes; the flat art shows no difference), same pixel
size, same names. A picture pngquant cannot hold to its quality floor is copied as it is; other
files are copied. Only what changed is done again; what the source no longer has is removed.

  smallpng.py SRC DST [--stamp FILE] [--jobs N]"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys

QUALITY = "80-100"


def smaller(source, dest):
    tmp = dest + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    run = subprocess.run(["pngquant", "--quality", QUALITY, "--speed", "1", "--strip", "--output", tmp, source],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    # 98 and 99: the result would be larger, or under the quality floor.
    if run.returncode == 0 and os.path.getsize(tmp) < os.path.getsize(source):
        os.replace(tmp, dest)
    elif run.returncode in (0, 98, 99):
        if os.path.exists(tmp):
            os.remove(tmp)
        shutil.copyfile(source, dest)
    else:
        raise RuntimeError(f"pngquant {source}: {run.stderr.strip()}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("src")
    parser.add_argument("dst")
    parser.add_argument("--stamp")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    wanted, work = set(), []
    for folder, _, names in os.walk(args.src):
        for name in names:
            rel = os.path.relpath(os.path.join(folder, name), args.src)
            wanted.add(rel)
            source, dest = os.path.join(args.src, rel), os.path.join(args.dst, rel)
            if os.path.exists(dest) and os.path.getmtime(dest) >= os.path.getmtime(source):
                continue
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            work.append((source, dest))
    for folder, _, names in os.walk(args.dst):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.relpath(path, args.dst) not in wanted:
                os.remove(path)
    try:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for future in [pool.submit(smaller if s.endswith(".png") else shutil.copyfile, s, d) for s, d in work]:
                future.result()
    except (RuntimeError, OSError) as e:
        sys.exit(f"smallpng: {e}")
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write(f"{len(wanted)} files\n")


if __name__ == "__main__":
    main()
