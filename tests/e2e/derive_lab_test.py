#!/usr/bin/env python3
"""Cases of derive-lab.py: each setting's effect on the derived lab, or the refusal it earns.

usage: derive_lab_test.py SIM_LABS_DIR
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# (settings, path in the derived lab, expected value) ; expected None: derive-lab refuses (exit 2).
CASES = [
    (['meters.0.fail_at_reading=19'], 'meters.0.fail_at_reading', 19),
    (['drivers=["amd","nvidia"]'], 'drivers', ['amd', 'nvidia']),
    (['gpus.0.adapter_description=""'], 'gpus.0.adapter_description', ''),
    # A value taken from another lab of the folder; an index one past the end appends.
    (['gpus.1=@amd-dell.json:gpus.0'], 'gpus.1.vendor', 'amd'),
    (['gpus.1=@amd-dell.json:gpus.0', 'gpus.1.adapter_description=""'],
     'gpus.1.adapter_description', ''),
    (['meters.0.monitor=@intel-benq.json:meters.0.monitor'], 'meters.0.monitor', 0),
    # Refusals: past the end, under a missing entry, a lab outside the folder or missing, no JSON.
    (['gpus.2=1'], None, None),
    (['gpus.1.name="x"'], None, None),
    (['gpus.1=@../default.json:gpus.0'], None, None),
    (['gpus.1=@no-such-lab.json:gpus.0'], None, None),
    (['gpus.1=@amd-dell.json:gpus.5'], None, None),
    (['meters.0.type=fifty'], None, None),
]


def at(node, path):
    for key in path.split('.'):
        node = node[int(key)] if isinstance(node, list) else node[key]
    return node


def main(labs):
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, 'derived.json')
        for settings, path, want in CASES:
            if os.path.exists(out):
                os.remove(out)
            run = subprocess.run([sys.executable, os.path.join(HERE, 'derive-lab.py'),
                                  os.path.join(labs, 'nvidia-nec.json'), out, 'derived'] + settings,
                                 capture_output=True, text=True)
            if path is None:
                ok = run.returncode == 2 and not os.path.exists(out) and 'derive-lab:' in run.stderr
                got = f'exit {run.returncode}, {run.stderr.strip()}'
            elif run.returncode != 0:
                ok, got = False, f'exit {run.returncode}, {run.stderr.strip()}'
            else:
                with open(out, encoding='utf-8') as f:
                    got = at(json.load(f), path)
                ok = got == want
            if not ok:
                failures += 1
                print(f'FAIL {settings}: got {got!r}, expected {"a refusal" if path is None else repr(want)}')
    print(f'derive_lab_test: {len(CASES) - failures} of {len(CASES)} cases hold')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
