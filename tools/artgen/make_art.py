#!/usr/bin/env python3
"""Writes every SVG picture under content/art and the geometry files beside them.

Usage: make_art.py [content/art directory]
"""

import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svg import Manifest, write  # noqa: E402
import cups  # noqa: E402
import straws  # noqa: E402
import toppings  # noqa: E402
import recipes  # noqa: E402
import dispenser  # noqa: E402
import scene  # noqa: E402
import ui  # noqa: E402
import juice  # noqa: E402
import blender  # noqa: E402
from svg import document  # noqa: E402


def to_json(value, indent=0):
    """JSON text with objects spread over lines and lists of numbers kept on one line."""
    pad = "  " * (indent + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = ['%s%s: %s' % (pad, json.dumps(k), to_json(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + "  " * indent + "}"
    if isinstance(value, list):
        flat = all(not isinstance(v, (dict, list)) for v in value)
        flat_pairs = all(isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v) for v in value)
        if flat or flat_pairs:
            return "[" + ", ".join(to_json(v, indent + 1) for v in value) + "]"
        return "[\n" + ",\n".join(pad + to_json(v, indent + 1) for v in value) + "\n" + "  " * indent + "]"
    return json.dumps(value)


def numbered(stem, number, suffix=""):
    """A file name whose number is zero-padded, so that text order is id order (lists sort by name)."""
    return "%s_%02d%s.svg" % (stem, number, suffix)


def dump(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as fh:
        fh.write(to_json(data) + "\n")


def make_straws(root, man, items, folder):
    geo = {}
    for st in items:
        text, view = st.svg()
        rel = "%s/%s" % (folder, numbered("straw", st.id))
        write(root, rel, text)
        man.add(rel, view)
        geo[str(st.id)] = {"picture": rel, "colliders": st.colliders()}
    dump(root, folder + "/straws.json", {
        "units": "world units, y up, relative to the pivot (middle of the straight shaft)",
        "straws": geo,
    })


def make_cups(root, man, items, folder, stem):
    geo = {}
    for cup in items:
        back, front, view = cup.files()
        back_rel = "%s/%s" % (folder, numbered(stem, cup.id, "_back"))
        front_rel = "%s/%s" % (folder, numbered(stem, cup.id))
        write(root, back_rel, back)
        write(root, front_rel, front)
        man.add(back_rel, view)
        man.add(front_rel, view)
        # The whole empty cup in one picture, for item buttons.
        bd, bb = cup.back("b")
        fd, fb = cup.front("f")
        icon = "%s/%s" % (folder, numbered(stem, cup.id, "_icon"))
        write(root, icon, document(view, bb + "\n" + fb, bd + fd))
        man.add(icon, view)
        g = cup.geometry()
        g["front"] = front_rel
        g["back"] = back_rel
        g["icon"] = icon
        geo[str(cup.id)] = g
    return geo


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content", "art")
    root = os.path.abspath(root)
    man = Manifest()

    geo = make_cups(root, man, cups.boba_cups(), "boba/cups", "cup")
    dump(root, "boba/cups/cups.json", {
        "units": "world units, y up, relative to the pivot (bottom centre of the cup)",
        "cups": geo,
    })

    make_straws(root, man, straws.boba_straws(), "boba/straws")

    tgeo = {}
    for i, fn in enumerate(toppings.BOBA_TOPPINGS, start=1):
        body, defs, ext, coll = fn("t%d" % i)
        view = (-ext, -ext, 2 * ext, 2 * ext)
        rel = "boba/toppings/" + numbered("topping", i)
        write(root, rel, document(view, body, defs))
        man.add(rel, view)
        tgeo[str(i)] = {"picture": rel, "ice": 13 <= i <= 17, "collider": coll}
    dump(root, "boba/toppings/toppings.json", {
        "units": "world units, y up, relative to the pivot (centre of the picture)",
        "toppings": tgeo,
    })

    catalogue = os.path.join(root, "..", "catalogue", "boba_recipes.json")
    with open(catalogue) as fh:
        recipe_items = json.load(fh)["items"]
    by_id = {c.id: c for c in cups.boba_cups()}
    for item in recipe_items:
        rel = item["sprite"]
        write(root, rel, recipes.recipe_svg(item["id"], item["tapperColors"], by_id[item["additionalCup"]]))
        man.add(rel, (0, 0, 256, 256), kind="ui")

    dgeo = {}
    for name, (pic, taps) in dispenser.assemblies().items():
        text, view = dispenser.beam_svg([x for x, _, _ in taps], [t for _, t, _ in taps])
        rel = "boba/dispenser/%s.svg" % pic
        write(root, rel, text)
        man.add(rel, view)
        entry = {"picture": rel, "taps": []}
        for x, tap, field in taps:
            prel = "boba/dispenser/%s.svg" % tap.name
            trel = "boba/dispenser/%s_tint.svg" % tap.name
            write(root, prel, tap.svg())
            write(root, trel, tap.tint_svg())
            man.add(prel, tap.view())
            man.add(trel, tap.view())
            entry["taps"].append({"name": field, "position": [x, dispenser.NOZZLE_Y], "picture": prel,
                                  "tint": trel, "nozzle": [0.0, 0.0], "collider": tap.collider()})
        dgeo[name] = entry
    dump(root, "boba/dispenser/dispensers.json", {
        "units": "world units, y up; assembly pivot = top centre of the beam, tap pivot = its nozzle tip",
        "assemblies": dgeo,
    })

    for i, theme in enumerate(scene.THEMES, start=1):
        text, view = scene.background(theme)
        rel = "backgrounds/background_%d.svg" % i
        write(root, rel, text)
        man.add(rel, view)
    text, view = scene.counter()
    write(root, "boba/counter.svg", text)
    man.add("boba/counter.svg", view)

    for name, fn in ui.ICONS.items():
        body, defs = fn()
        rel = "ui/%s.svg" % name
        write(root, rel, document((0, 0, 128, 128), body, defs))
        man.add(rel, (0, 0, 128, 128), kind="ui")
    for name, (w, h, fn) in ui.PANELS.items():
        body, defs = fn()
        rel = "ui/%s.svg" % name
        write(root, rel, document((0, 0, w, h), body, defs))
        man.add(rel, (0, 0, w, h), kind="ui")

    # Fruit-juice mode.
    geo = make_cups(root, man, juice.juice_glasses(), "juice/glasses", "glass")
    dump(root, "juice/glasses/glasses.json", {
        "units": "world units, y up, relative to the pivot (bottom centre of the glass)",
        "glasses": geo,
    })
    make_straws(root, man, juice.juice_straws(), "juice/straws")
    for folder, stem, fns, key in (("juice/fruits", "fruit", juice.FRUITS, "fruits"),
                                   ("juice/toppings", "topping", juice.JUICE_TOPPINGS, "toppings"),
                                   ("juice/decors", "decor", juice.DECORS, "decors")):
        geo = {}
        for i, fn in enumerate(fns, start=1):
            body, defs, ext, coll = fn("%s%d" % (stem[0], i))
            view = (-ext, -ext, 2 * ext, 2 * ext)
            rel = "%s/%s" % (folder, numbered(stem, i))
            write(root, rel, document(view, body, defs))
            man.add(rel, view)
            geo[str(i)] = {"picture": rel, "collider": coll}
        dump(root, "%s/%s.json" % (folder, key), {
            "units": "world units, y up, relative to the pivot (centre of the picture)",
            key: geo,
        })

    for name, fn in blender.WORLD.items():
        body, defs, view = fn()
        rel = "juice/blender/%s.svg" % name
        write(root, rel, document(view, body, defs))
        man.add(rel, view)
    dump(root, "juice/blender/blender.json", {
        "units": "world units, y up, relative to the blender's origin (where fruits are drawn to)",
        "blender": blender.geometry(),
    })
    for name, fn in blender.HINTS.items():
        body, defs = fn()
        rel = "juice/hints/%s.svg" % name
        write(root, rel, document((0, 0, 256, 256), body, defs))
        man.add(rel, (0, 0, 256, 256), kind="ui")
    body, defs = blender.icon_again()
    write(root, "ui/icon_again.svg", document((0, 0, 128, 128), body, defs))
    man.add("ui/icon_again.svg", (0, 0, 128, 128), kind="ui")

    dump(root, "art.json", {
        "unitsPerWorldUnit": 100,
        "pivotNote": "pivot = SVG user-space origin; pivot fraction measured from the left and bottom edge",
        "pictures": dict(sorted(man.pictures.items())),
    })


if __name__ == "__main__":
    main()
