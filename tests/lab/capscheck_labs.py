#!/usr/bin/env python3
"""Feeds capscheck the capability strings the lab monitors serve and checks what it prints.

  capscheck_labs.py CAPSCHECK LABS_DIR

Every capability string of every lab file goes in, one per line; each must come back as one
line of JSON. The lab monitor "EV2456" of the default lab must parse into its fields and VCP
records, and a few lines of the tool's own (a long line, escaped characters, an empty line)
must come back as the tool promises.
"""

import glob
import json
import os
import subprocess
import sys


def capability_strings(node):
    if isinstance(node, dict):
        for key, value in node.items():
            if key == "capabilities" and isinstance(value, str):
                yield value
            else:
                yield from capability_strings(value)
    elif isinstance(node, list):
        for value in node:
            yield from capability_strings(value)


def lab_strings(labs_dir):
    strings = {}
    for path in sorted(glob.glob(os.path.join(labs_dir, "*.json"))):
        with open(path, encoding="utf-8") as f:
            for text in capability_strings(json.load(f)):
                strings.setdefault(os.path.basename(path), []).append(text)
    return strings


def run(capscheck, lines):
    result = subprocess.run([capscheck], input="".join(line + "\n" for line in lines).encode(),
                            capture_output=True, timeout=60, check=True)
    return [json.loads(line) for line in result.stdout.decode("ascii").splitlines()], \
        result.stderr.decode()


EV2456 = {
    "fields": {"protocol": "monitor", "model": "EV2456", "type": "LCD", "mccs_ver": "2.2",
               "mpu_ver": "1.02", "asset_eep": "40", "mswhql": "1"},
    "discrete": [{"code": 0x14, "values": [1, 5, 6, 8, 11]},
                 {"code": 0x60, "values": [1, 3, 0x11]},
                 {"code": 0x86, "values": [2, 5]}],
    "continuous": [0x02, 0x04, 0x05, 0x08, 0x0B, 0x0C, 0x10, 0x12, 0x16, 0x18, 0x1A, 0x52, 0x62,
                   0x6C, 0x6E, 0x70, 0x87, 0xAC, 0xAE, 0xB2, 0xB6, 0xC6, 0xC8, 0xC9, 0xDF],
    "code00": 0,
    "discrete_array_size": 3,
    "continuous_array_size": 25,
}

NO_FIELDS = {"protocol": "", "model": "", "type": "", "mccs_ver": "n/a", "mpu_ver": "n/a",
             "asset_eep": "n/a", "mswhql": ""}


def check(what, got, expected, failures):
    if got != expected:
        failures.append("%s: got %r, expected %r" % (what, got, expected))


def main(argv):
    capscheck, labs_dir = argv[1:3]
    failures = []
    strings = lab_strings(labs_dir)
    lines = [text for texts in strings.values() for text in texts]
    check("lab strings found", len(lines) > 0, True, failures)
    outputs, _ = run(capscheck, lines)
    check("one output line per input line", len(outputs), len(lines), failures)
    for (name, text), output in zip([(n, t) for n, ts in strings.items() for t in ts], outputs):
        if "model(EV2456)" in text:
            check(name, output, EV2456, failures)
    check("default lab serves EV2456", any("model(EV2456)" in t for t in strings["default.json"]),
          True, failures)

    own = ["", "model(a\"b\\c\x01)vcp(00 10)", "vcp(10 " + "1" * 1100]
    outputs, errors = run(capscheck, own)
    check("own lines", len(outputs), 3, failures)
    if len(outputs) == 3:
        check("empty line", outputs[0]["fields"], NO_FIELDS, failures)
        check("empty line sizes", (outputs[0]["discrete_array_size"],
                                   outputs[0]["continuous_array_size"]), (0, 1), failures)
        check("escaped model", outputs[1]["fields"]["model"], "a\"b\\c\x01", failures)
        check("code 00", (outputs[1]["code00"], outputs[1]["continuous"]), (1, [0x10]), failures)
        check("long line: 10 and 508 codes 11", outputs[2]["continuous"], [0x10] + [0x11] * 508,
              failures)
    check("long line noted", "line 3: 1107 characters cut to 1023" in errors, True, failures)

    for failure in failures:
        print("capscheck_labs: " + failure)
    print("capscheck_labs: %d lab string(s) from %d lab file(s), %d failure(s)"
          % (len(lines), len(strings), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
