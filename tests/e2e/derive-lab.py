#!/usr/bin/env python3
"""Writes a lab file that is another one with a few fields changed.

usage: derive-lab.py BASE OUT NAME [PATH=JSON ...]

Each setting replaces (or adds) the field at PATH, a dotted path of object keys and list
indices ("meters.0.fail_at_reading", "gpus.0.outputs.0.monitor.ddcci"), with the JSON value
after "=" ("[]", "false", "1003", "[{...}]"), or with "@LAB:PATH", the value at PATH of
another lab file LAB of the base lab's folder ("gpus.1=@amd.json:gpus.0" adds that lab's GPU).
A list index one past the end appends. The derived lab is named NAME. A path that leads
nowhere (a missing list entry, a key under a value that is no object) is an error.
"""
import json
import os
import sys


def fail(text):
    print("derive-lab: " + text, file=sys.stderr)
    sys.exit(2)


def step(node, key, path, last=False):
    if isinstance(node, list):
        if not key.isdigit() or int(key) > len(node) or (int(key) == len(node) and not last):
            fail(f"{path}: no list entry {key}")
        if int(key) == len(node):
            node.append(None)
        return int(key)
    if isinstance(node, dict):
        return key
    fail(f"{path}: {key} lies under a value that is no object or list")


def load(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, json.JSONDecodeError) as e:
        fail(f"{path}: {e}")


def walk(node, keys, path):
    for key in keys:
        index = step(node, key, path)
        if isinstance(node, dict) and index not in node:
            fail(f"{path}: no field {key}")
        node = node[index]
    return node


def value_of(text, path, folder):
    if text.startswith("@"):
        other, sep, inner = text[1:].partition(":")
        if not sep or not other or not inner or os.path.basename(other) != other:
            fail(f"{path}: '{text}' is not @LAB:PATH with LAB a file of the base lab's folder")
        return walk(load(os.path.join(folder, other)), inner.split("."), text)
    try:
        return json.loads(text)
    except json.JSONDecodeError as e:
        fail(f"{path}: the value is no JSON ({e})")


def apply(lab, setting, folder):
    path, sep, text = setting.partition("=")
    if not sep or not path:
        fail(f"'{setting}' is not PATH=JSON")
    value = value_of(text, path, folder)
    keys = path.split(".")
    node = walk(lab, keys[:-1], path)
    node[step(node, keys[-1], path, last=True)] = value


def main(argv):
    if len(argv) < 4:
        fail("usage: derive-lab.py BASE OUT NAME [PATH=JSON ...]")
    base, out, name = argv[1:4]
    lab = load(base)
    for setting in argv[4:]:
        apply(lab, setting, os.path.dirname(os.path.abspath(base)))
    lab["name"] = name
    lab["comment"] = f"{base} with " + (", ".join(argv[4:]) or "no change")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(lab, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv)
