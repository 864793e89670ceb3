#!/usr/bin/env python3
"""Numbers and fills a catalogue's records from parallel lists.

  autodata.py fill CATALOGUE --sprites LIST [--templates LIST] [--type TYPE] [--out FILE]
      For each record i of CATALOGUE's "items" (null: a missing record, skipped but still using up its
      id): "type" of the catalogue (or TYPE) for the list, "id" i + 1, "sprite" line i of the sprites
      list and "template" line i of the templates list, where those lines are not empty. The lists
      must be at least as long as the records. Writes the catalogue (to FILE or standard output).
  autodata.py lists CATALOGUE --sprites LIST [--templates LIST]
      Writes a catalogue's sprites and templates as parallel lists, one line per record.

Errors give one line and status 2.
"""
import argparse
import json
import sys

TYPES = ["Cup", "Straw", "Topping", "Boba", "Fruit", "Decor"]
# Where a filled field goes among a record's fields.
ORDER = ["name", "id", "locked", "sprite", "template"]


def fail(message):
    print(f"autodata: {message}", file=sys.stderr)
    sys.exit(2)


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        fail(f"{path}: {e}")


def read_list(path):
    if path is None:
        return None
    try:
        with open(path, encoding="utf-8") as f:
            return [line.rstrip("\n") for line in f]
    except OSError as e:
        fail(f"{path}: {e}")


def put(record, key, value):
    """Sets `key`, placing a new one after the fields that come before it in ORDER."""
    if key in record:
        record[key] = value
        return record
    before = set(ORDER[: ORDER.index(key)])
    out, placed = {}, False
    for k, v in record.items():
        if not placed and k not in before:
            out[key] = value
            placed = True
        out[k] = v
    if not placed:
        out[key] = value
    return out


def fill_data(items, sprites, templates):
    for name, values in (("sprites", sprites), ("templates", templates)):
        if values is not None and len(values) < len(items):
            fail(f"the {name} list has {len(values)} lines for {len(items)} records")
    filled = []
    for i, record in enumerate(items):
        if record is None:
            filled.append(None)
            continue
        record = put(dict(record), "id", i + 1)
        if sprites is not None and sprites[i]:
            record = put(record, "sprite", sprites[i])
        if templates is not None and templates[i]:
            record = put(record, "template", templates[i])
        filled.append(record)
    return filled


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["fill", "lists"])
    parser.add_argument("catalogue")
    parser.add_argument("--sprites", required=True)
    parser.add_argument("--templates")
    parser.add_argument("--type", choices=TYPES)
    parser.add_argument("--out")
    args = parser.parse_args()
    catalogue = read_json(args.catalogue)
    if not isinstance(catalogue, dict) or not isinstance(catalogue.get("items"), list):
        fail(f"{args.catalogue}: field 'items': missing or not a list")

    if args.command == "lists":
        for path, key in ((args.sprites, "sprite"), (args.templates, "template")):
            if path:
                with open(path, "w", encoding="utf-8") as f:
                    for record in catalogue["items"]:
                        f.write(((record or {}).get(key) or "") + "\n")
        return

    list_type = args.type or catalogue.get("type")
    if list_type not in TYPES:
        fail(f"{args.catalogue}: field 'type': not one of {', '.join(TYPES)}")
    catalogue["type"] = list_type
    catalogue["items"] = fill_data(catalogue["items"], read_list(args.sprites), read_list(args.templates))
    text = json.dumps(catalogue, indent=2, ensure_ascii=False) + "\n"
    if args.out:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
