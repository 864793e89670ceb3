#!/usr/bin/env python3
"""Every quoted #include of our own sources points down: a layer includes only itself and lower
layers, and inside engine/ each folder includes only the folders its row allows. An arrow that
runs upward today and is not mended yet is a named exception below, so it stays visible.

Usage: include_arrows.py [SOURCE_DIR]   (exit status 1 and one line per wrong arrow)
"""
import re
import sys
from pathlib import Path

# Layer -> the layers it may include (itself always). Tools, benches, fuzzers and tests sit on top.
LAYERS = {
    "engine": set(),
    "sdk": {"engine"},
    "game": {"engine", "sdk"},
    "content": {"engine", "sdk", "game"},
    "app": {"engine", "sdk", "game", "content"},
    "tools": {"engine"},
    "bench": {"engine", "sdk", "game", "content", "app"},
    "fuzz": {"engine", "sdk", "game", "content", "app"},
    "tests": {"engine", "sdk", "game", "content", "app", "tools"},
}

# Engine folder -> the engine folders it may include (itself always).
ENGINE = {
    "core": set(),
    # The solver is a library of its own: arrays in, arrays out.
    "liquid": set(),
    "platform": {"core"},
    "audio": {"core"},
    "timer": {"core"},
    "tween": {"core"},
    "haptics": {"core", "platform"},
    "physics": {"core", "liquid"},
    "liquidscene": {"core", "liquid", "physics"},
    "render": {"core", "platform", "liquid", "liquidscene", "physics"},
    "input": {"core", "platform", "render"},
    "ui": {"core", "platform", "render", "input", "tween"},
    "automation": {"core", "platform", "audio", "haptics", "physics", "liquid", "liquidscene",
                   "render", "input", "ui", "timer", "tween"},
    "harness": {"core", "platform", "audio", "haptics", "physics", "liquid", "liquidscene",
                "render", "input", "ui", "timer", "tween", "automation"},
}

# (including file, included file): why it still runs upward.
EXCEPTIONS = {
}

# Headers only their own folder includes.
PRIVATE = {"engine/liquid/LiquidSolverDetail.h"}

DIRECTIVE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".c", ".inc")


def resolve(root, source, name):
    """The repository path of what `source` includes as `name`, or None."""
    # Beside the file, then the include folders the build gives: the tree, tests/, the outline tool.
    for base in (source.parent, root, root / "tests", root / "tools" / "autopolygon"):
        candidate = (base / name).resolve()
        if candidate.is_file() and root in candidate.parents:
            return candidate.relative_to(root).as_posix()
    return None


def place(path):
    """(layer, engine folder or None) of a repository path."""
    parts = path.split("/")
    folder = parts[1] if parts[0] == "engine" and len(parts) > 2 else None
    return parts[0], folder


def wrong_arrow(source, target):
    """Why source may not include target, or None."""
    if target in PRIVATE and target.rsplit("/", 1)[0] != source.rsplit("/", 1)[0]:
        return "a private header of its folder"
    (layer, folder), (to_layer, to_folder) = place(source), place(target)
    if to_layer not in LAYERS:
        return f"{to_layer}/ is no layer"
    if layer != to_layer and to_layer not in LAYERS[layer]:
        return f"{layer} may include only {sorted(LAYERS[layer] | {layer})}"
    if layer == "engine" and to_layer == "engine" and folder != to_folder:
        if folder not in ENGINE or to_folder not in ENGINE:
            return f"engine/{folder or to_folder} has no row in the engine table"
        if to_folder not in ENGINE[folder]:
            return f"engine/{folder} may include only {sorted(ENGINE[folder] | {folder})}"
    return None


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parents[2]).resolve()
    faults, arrows, used = [], 0, set()
    for layer in LAYERS:
        for source in sorted((root / layer).rglob("*")):
            if source.suffix not in SOURCES or not source.is_file():
                continue
            rel = source.relative_to(root).as_posix()
            for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
                match = DIRECTIVE.match(line)
                if not match:
                    continue
                arrows += 1
                target = resolve(root, source, match.group(1))
                if target is None:
                    faults.append(f"{rel}:{number}: includes {match.group(1)}, which is no file of ours")
                    continue
                why = wrong_arrow(rel, target)
                if why and (rel, target) in EXCEPTIONS:
                    used.add((rel, target))
                elif why:
                    faults.append(f"{rel}:{number}: includes {target}: {why}")
    for stale in sorted(set(EXCEPTIONS) - used):
        faults.append(f"{stale[0]} no longer includes {stale[1]}: drop its exception")
    # A tree that moved or a pattern that reads nothing would pass any table.
    if arrows < 100:
        faults.append(f"only {arrows} includes found under {root}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
