#!/usr/bin/env python3
"""Writes a lab file that is another one with a few fields changed.

usage: derive-lab.py BASE OUT NAME [PATH=JSON ...]

Each setting replaces (or adds) the field at PATH, a dotted path of object keys and list
indices ("meters.0.fail_at_reading", "gpus.0.outputs.0.monitor.ddcci"), with the JSON value
after "=" ("[]", "false", "1003", "[{...}]"). The derived lab is named NAME. A path that
leads nowhere (a missing list entry, a key under a value that is no object) is an error.
"""
import json
import sys


def fail(text):
    print("derive-lab: " + text, file=sys.stderr)
    sys.exit(2)


def step(node, key, path):
    if isinstance(node, list):
        if not key.isdigit() or int(key) >= len(node):
            fail(f"{path}: no list entry {key}")
        return int(key)
    if isinstance(node, dict):
        return key
    fail(f"{path}: {key} lies under a value that is no object or list")


def apply(lab, setting):
    path, sep, text = setting.partition("=")
    if not sep or not path:
        fail(f"'{setting}' is not PATH=JSON")
    try:
        value = json.loads(text)
    except json.JSONDecodeError as e:
        fail(f"{path}: the value is no JSON ({e})")
    keys = path.split(".")
    node = lab
    for key in keys[:-1]:
        index = step(node, key, path)
        if isinstance(node, dict) and index not in node:
            fail(f"{path}: no field {key}")
        node = node[index]
    node[step(node, keys[-1], path)] = value


def main(argv):
    if len(argv) < 4:
        fail("usage: derive-lab.py BASE OUT NAME [PATH=JSON ...]")
    base, out, name = argv[1:4]
    try:
        with open(base, encoding="utf-8") as f:
            lab = json.load(f)
    except (OSError, json.JSONDecodeError) as e:
        fail(f"{base}: {e}")
    for setting in argv[4:]:
        apply(lab, setting)
    lab["name"] = name
    lab["comment"] = f"{base} with " + (", ".join(argv[4:]) or "no change")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(lab, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv)
