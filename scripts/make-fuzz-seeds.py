#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: tests/fuzz/corpus/<target>/<seed>.

  scripts/make-fuzz-seeds.py          rewrites every corpus folder from the seeds below
  scripts/make-fuzz-seeds.py --check  exits 1 when a folder differs from what it would write

Every seed is built here from invented values in the layout its target reads (see the comment
at the top of each tests/fuzz/*_fuzz.cpp); none is a dump of a real monitor. The output depends
on nothing but this file, so the checked-in corpora can be compared with it.
"""

import os
import struct
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
CORPUS = os.path.join(ROOT, "tests", "fuzz", "corpus")


def doubles(*values):
    return struct.pack("<%dd" % len(values), *values)


# --- EDID blocks ---------------------------------------------------------------------------

def pnp_letters(code):
    a, b, c = (ord(ch) - 64 for ch in code)
    return struct.pack(">H", (a << 10) | (b << 5) | c)


def chromaticity(red, green, blue, white):
    bits = [round(v * 1024) & 0x3FF for xy in (red, green, blue, white) for v in xy]
    low = [b & 3 for b in bits]
    return bytes([
        (low[0] << 6) | (low[1] << 4) | (low[2] << 2) | low[3],
        (low[4] << 6) | (low[5] << 4) | (low[6] << 2) | low[7],
    ]) + bytes(b >> 2 for b in bits)


def text_descriptor(tag, text):
    body = text.encode("ascii")[:13]
    if len(body) < 13:
        body += b"\n" + b" " * (12 - len(body))
    return bytes([0, 0, 0, tag, 0]) + body


# 1920 x 1080 at 60 Hz, the common CEA/VESA timing.
TIMING_1080P = bytes([0x02, 0x3A, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 0x58, 0x2C, 0x45, 0x00,
                      0x13, 0x2B, 0x21, 0x00, 0x00, 0x1E])
RANGE_LIMITS = bytes([0, 0, 0, 0xFD, 0, 0x38, 0x4C, 0x1E, 0x53, 0x11, 0, 0x0A]) + b" " * 6
NO_DESCRIPTOR = bytes([0, 0, 0, 0x10, 0]) + bytes(13)


def edid(maker, product, serial, week, year, video, size_cm, gamma, features, xy, descriptors,
         version=(1, 4), extensions=0):
    block = bytes([0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0])
    block += pnp_letters(maker) if maker else b"\0\0"
    block += struct.pack("<HIBB", product, serial, week, year - 1990)
    block += bytes(version) + bytes([video, size_cm[0], size_cm[1], gamma, features])
    block += chromaticity(*xy)
    block += bytes([0x21, 0x08, 0x00]) + b"\x01\x01" * 8
    for d in descriptors:
        block += d
    block += bytes([extensions])
    block += bytes([(-sum(block)) & 0xFF])
    assert len(block) == 128, len(block)
    return block


SRGB_XY = ((0.640, 0.330), (0.300, 0.600), (0.150, 0.060), (0.3127, 0.3290))
WIDE_XY = ((0.680, 0.320), (0.265, 0.690), (0.150, 0.060), (0.3127, 0.3290))


def mccs_packed(major, minor):
    """The packed Get VCP value of VCP 0xDF as edid_fuzz reads it: (maximum << 16) + current."""
    return struct.pack("<I", (minor << 16) | (major << 8) | minor)


def edid_seeds():
    digital = edid("JXA", 0x2401, 0x00010203, 12, 2019, 0xA5, (53, 30), 120, 0x0A, SRGB_XY,
                   [TIMING_1080P, text_descriptor(0xFC, "JX SEED 24"), text_descriptor(0xFF, "SEED0001"),
                    RANGE_LIMITS])
    analog = edid("GSM", 0x5A10, 0, 7, 2011, 0x2E, (47, 26), 140, 0x00, WIDE_XY,
                  [TIMING_1080P, RANGE_LIMITS, text_descriptor(0xFC, "JX ANALOG"), NO_DESCRIPTOR],
                  version=(1, 3))
    texts = edid("QQZ", 0xFFFF, 0xFFFFFFFF, 0xFF, 2245, 0x80, (0, 0), 0xFF, 0x02, WIDE_XY,
                 [text_descriptor(0xFE, "JX TEXT LINE"), text_descriptor(0xFF, "ABCDEFGHIJKLM"),
                  NO_DESCRIPTOR, NO_DESCRIPTOR], extensions=1)
    unknown_maker = edid("", 0, 0, 0, 1990, 0, (0, 0), 0, 0, ((0, 0),) * 4, [NO_DESCRIPTOR] * 4,
                         version=(0, 0))
    return {
        "digital-named-mccs22": digital + mccs_packed(2, 2),
        "analog-gsm-dates-mccs30": analog + mccs_packed(3, 0),
        "texts-no-name": texts + mccs_packed(0xFF, 0xFF),
        "unknown-maker": unknown_maker,
        "header-only": digital[:8],
    }


# --- colour mathematics --------------------------------------------------------------------

D65 = (0.95047, 1.0, 1.08883)
D50 = (0.96422, 1.0, 0.82521)
ILLUMINANT_A = (1.09850, 1.0, 0.35585)


def colour_values(xy, source, target, temperature_xyz, gamma):
    """The 18 doubles of color_math_fuzz: primaries and white (8), one more matrix entry, the
    source and target whites of the adaptation, then the XYZ of the temperature, whose Z is
    also the gamma."""
    flat = [v for pair in xy for v in pair]
    return doubles(*flat, 1.0, *source, *target, *temperature_xyz[:2], gamma)


def colour_seeds():
    return {
        "srgb-d65-to-d50": colour_values(SRGB_XY, D65, D50, D65, 2.2) + b"0.3127",
        "wide-a-to-d65": colour_values(WIDE_XY, ILLUMINANT_A, D65, ILLUMINANT_A, 1.8) + b" -4.5e39",
        "collinear-primaries": colour_values(((0.2, 0.2), (0.4, 0.4), (0.6, 0.6), (0.3, 0.3)),
                                             D65, D65, (0, 0, 0), 0.0),
        "not-finite": doubles(float("nan"), float("inf"), -float("inf"), 0.0, -0.0, 1e308, 5e-324,
                              -1.0, 1.0, float("nan"), 0, 0, 1e-300, 0, 0, 0, 0, -2.4),
        "text-first": b"  .6645e0 and then some text",
    }


# --- colour engine rules ---------------------------------------------------------------------

def floats(*values):
    return struct.pack("<%df" % len(values), *values)


def engine_rules(xy, text):
    """The input of color_engine_rules_fuzz: the eight floats of a native gamut, then a text read
    as a chromaticity text, a monitor device id and an adapter name."""
    return floats(*[v for pair in xy for v in pair]) + text.encode("ascii")


def engine_rules_seeds():
    return {
        "srgb-red-text": engine_rules(SRGB_XY, "Rx 0.640 - Ry 0.330"),
        "wide-white-text": engine_rules(WIDE_XY, "Wx 0.320 - Wy 0.331"),
        "monitor-id": engine_rules(SRGB_XY, "MONITOR\\ABC1234&REV01\\{guid}\\0001"),
        "adapter-name": engine_rules(((0.0, 0.0),) * 4, "\\\\.\\DISPLAY4"),
        "collinear-short-key": engine_rules(((0.1, 0.1), (0.2, 0.2), (0.3, 0.3), (0.3, 0.0)), "Bx"),
    }


# --- ct.dat images ---------------------------------------------------------------------------

CT_SIZE = 25208
CT_RECORDS = 106
CT_RECORD = 2282


def ct_record(name, first, matrix=None):
    """One 2282-byte record: the name field, nine matrix doubles (column by column; first,
    first + 1, ... unless `matrix` gives them), 96 bytes not read, 15 profile slots and the
    ramp."""
    body = name.encode("ascii")[:518].ljust(518, b"\0")
    body += doubles(*(matrix or [first + i for i in range(9)])) + bytes(96)
    body += b"".join(struct.pack("<HH", 100 * i + 1, 0xFFFF) for i in range(15))
    body += struct.pack("<768H", *[(257 * (i % 256)) & 0xFFFF for i in range(768)])
    return body


def ct_image(code, xy, names, size=CT_SIZE, matrices=None):
    """The input of color_table_fuzz: a ct.dat file, cut to `size` bytes (or padded with zeros
    to it). `matrices` (by record index) replaces some records' matrix doubles."""
    head = code.encode("ascii")[:58].ljust(58, b"\0")
    for x, y in xy:
        head += floats(x, y) + bytes(4)
    matrices = matrices or {}
    image = head + b"".join(
        ct_record(name, 10 * k, matrices.get(k)) for k, name in enumerate(names))
    return image.ljust(size, b"\0")[:size]


CT_NAMES = ["Native", "sRGB", "Adobe", "Rec709", "DCI-P3", "Rec601", "A", "B", "C", "D", "E"]


def color_table_seeds():
    return {
        "full": ct_image("ABC1234", SRGB_XY, CT_NAMES),
        "duplicate-names": ct_image("abc1234", WIDE_XY, ["sRGB", "sRGB"] + CT_NAMES[2:]),
        "short": ct_image("ABC1234", SRGB_XY, CT_NAMES, size=CT_RECORDS + CT_RECORD + 600),
        "fields-without-nul": ct_image("C" * 70, WIDE_XY, ["n" * 600] * 11),
        "not-finite-matrices": ct_image("ABC1234", SRGB_XY, CT_NAMES, matrices={
            1: [float("nan")] + [0.0] * 8,
            2: [0.0] * 4 + [float("inf")] + [0.0] * 4,
            3: [0.0] * 8 + [1e300],
        }),
        "longer": ct_image("ABC1234", SRGB_XY, CT_NAMES, size=CT_SIZE + 64),
    }


# --- splines -------------------------------------------------------------------------------

def spline(x, y, slopes=()):
    return bytes([len(x), len(y)]) + doubles(*x, *y, *slopes)


def spline_seeds():
    x = [0.0, 0.25, 0.5, 0.75, 1.0]
    gamma = [v ** 2.2 for v in x]
    return {
        "five-points-with-slopes": spline(x, gamma, [0.0, 0.65, 1.2, 1.7, 2.2]),
        "two-points": spline([0.0, 1.0], [0.0, 1.0], [1.0, 1.0]),
        "many-points": spline([i / 15 for i in range(16)], [(i / 15) ** 0.45 for i in range(16)]),
        "unsorted-x": spline([0.0, 0.5, 0.4, 1.0], [0.0, 0.2, 0.3, 1.0], [1.0, 1.0, 1.0, 1.0]),
        "count-mismatch": spline([0.0, 1.0, 2.0], [0.0, 1.0]),
    }


# --- lab files -----------------------------------------------------------------------------

LAB_FULL = """{"name":"seed","trace":"trace.txt","gpus":[{"vendor":"nvidia","name":"JX GPU",
"pci_vendor":4318,"pci_device":"0x1C03","outputs":[{"id":0,"monitor":{"edid":{"pnp_id":"JXA",
"product_code":9216,"serial_number":66051,"name":"JX SEED 24","serial_text":"SEED0001",
"week":12,"year":2019,"red":[0.64,0.33],"green":[0.3,0.6],"blue":[0.15,0.06],
"white":[0.3127,0.329]},"mccs_version":"2.2","vcp":[{"code":"0x10","type":0,"maximum":100,
"current":80},{"code":"0x12","maximum":100,"current":50}],
"capabilities":"(prot(monitor)type(lcd)vcp(10 12 DF)mccs_ver(2.2))",
"tables":[{"code":"0xA0","text":"SEED0001"},{"code":"0x73","bytes":"00 01 02 FF"}],
"faults":{"bad_checksum":"once","answer_from_attempt":2},
"panel":{"gamma":[2.2,2.3,2.1],"black_luminance":0.3,"white_luminance":180,
"overrides":[{"rgb":[255,0,0],"xyz":[41.2,21.3,1.9]}],"noise":{"seed":7,"amplitude":0.01}}}},
{"id":1}]}],"meters":[{"type":59,"serial":"M0001","integration_ms":20,"monitor":0}],
"service_panels":[{"port":1,"monitor":0}]}"""

LAB_BYTES = """{"gpus":[{"vendor":"amd","outputs":[{"id":3,"monitor":{"edid_bytes":"00FFFFFFFFFFFF00",
"ddcci":false,"faults":{"no_answer":true,"wrong_code":true,"result_code_1":true,
"corrupt_length":true,"endless_capabilities":true,"bad_checksum":"always"},
"panel":{"gamma":2.4}}}]}]}"""


def lab_seeds():
    return {
        "full": LAB_FULL.replace("\n", "").encode(),
        "edid-bytes-and-faults": LAB_BYTES.replace("\n", "").encode(),
        "minimal": b'{"name":"empty","comment":"no hardware"}',
        "unknown-field": b'{"gpus":[{"vendor":"intel","colour":1}]}',
        "not-json": b'{"gpus":[',
    }


# --- DDC/CI replies ------------------------------------------------------------------------

def reply_frame(payload, length=None, checksum_ok=True):
    """0x6E, 0x80 | length, payload, checksum (0x50 XOR every byte before it)."""
    length = len(payload) if length is None else length
    frame = bytes([0x6E, 0x80 | (length & 0x7F)]) + bytes(payload)
    checksum = 0x50
    for b in frame:
        checksum ^= b
    return frame + bytes([checksum if checksum_ok else checksum ^ 0xFF])


def get_vcp_reply(code, result=0, vcp_type=0, maximum=100, current=50, **frame):
    payload = [0x02, result, code, vcp_type, maximum >> 8, maximum & 0xFF, current >> 8, current & 0xFF]
    return reply_frame(payload, **frame)


def ddcci_seeds():
    # The code asked for, then the reply.
    return {
        "brightness-accepted": bytes([0x10]) + get_vcp_reply(0x10, maximum=100, current=80),
        "version-accepted": bytes([0xDF]) + get_vcp_reply(0xDF, maximum=2, current=0x0202),
        "unsupported": bytes([0x14]) + get_vcp_reply(0x14, result=1, maximum=0, current=0),
        "another-code": bytes([0x12]) + get_vcp_reply(0x13),
        "null-message": bytes([0x10]) + reply_frame([]),
        "read-address-echoed": bytes([0x10, 0x6F, 0xFF, 0x02, 0x00, 0x10]),
        "length-off-by-one": bytes([0x10]) + get_vcp_reply(0x10, length=9),
        "bad-checksum": bytes([0x10]) + get_vcp_reply(0x10, checksum_ok=False),
        "unknown-result-code": bytes([0x10]) + get_vcp_reply(0x10, result=2),
    }


def caps_seeds():
    # The offset asked for (high byte first), then the bytes the read delivered.
    def caps(offset, data, length=None, checksum_ok=True, filler=0):
        frame = reply_frame([0xE3, offset >> 8, offset & 0xFF] + list(data), length=length,
                            checksum_ok=checksum_ok)
        return struct.pack(">H", offset) + frame + bytes(filler)

    segment = b"(prot(monitor)type(lcd)model(EV2"
    return {
        "first-segment": caps(0, segment, filler=22),
        "later-segment": caps(0x120, b"vcp(02 04 10 12 14(05 06 08 0B))"),
        "end-reply": caps(0x40, b"", filler=54),
        "bad-checksum": caps(0x20, b"456)", checksum_ok=False),
        "length-beyond-read": caps(0, segment, length=0x7C),
        "another-offset": struct.pack(">H", 0x20) + reply_frame([0xE3, 0x00, 0x40] + list(b"ab")),
        "probe-unchanged": struct.pack(">H", 0) + bytes([0x6F]) + bytes(59),
    }


def nv_seeds():
    # The read size (little endian), then the buffer as the read left it.
    def read(size, data):
        return struct.pack("<H", size) + bytes(data)

    version = get_vcp_reply(0xDF, maximum=2, current=0x0202)
    capabilities = reply_frame([0xE3, 0x00, 0x00] + list(b"(prot(monitor)type(lcd))"))
    return {
        "probe-reply": read(28, version + bytes(28 - len(version))),
        "probe-reply-too-short": read(28, reply_frame([0x02, 0x00, 0xDF])),
        "unmarked-length": read(11, bytes([0x6E, 0x08]) + version[2:]),
        "claim-above-read": read(4, bytes([0x6E, 0xFF, 0x02, 0x00, 0xDF])),
        "capabilities-segment": read(38, capabilities),
        "get-vcp-request": read(0, bytes([0x6E, 0x51, 0x82, 0x01, 0x10])),
        "largest-read": read(1022, bytes([0x51, 0x6E, 0x81, 0x00])),
    }


def vendor_frame_seeds():
    # Options (bit 0: AMD, bit 1: with checksum), a driver's count and a read size (little
    # endian), then the message.
    def case(options, count, requested, message):
        return bytes([options]) + struct.pack("<HH", count, requested) + bytes(message)

    get_vcp = [0x51, 0x82, 0x01, 0x10]
    set_vcp = [0x51, 0x84, 0x03, 0x10, 0x00, 0x32]
    return {
        "intel-get-vcp": case(0, 11, 11, get_vcp),
        "intel-count-above-read": case(0, 200, 12, set_vcp[1:]),
        "intel-largest": case(0, 131, 131, [0x51] + [0x20] * 130),
        "amd-get-vcp-checksum": case(3, 0, 0, get_vcp),
        "amd-addressed": case(3, 0, 0, [0x6E, 0x51, 0x82, 0x01, 0xDF]),
        "amd-no-checksum": case(1, 0, 0, [0x6E] + set_vcp[1:]),
    }


def port_list_seeds():
    # The meter SDK's list: serial, blank, type code, per meter.
    return {
        "one-meter": b"J1000123 59",
        "two-meters": b"J1000123 59\nK2000456 67\n",
        "type-twice": b"A 59 B 59 C",
        "signs-and-letters": b"X -7 Y +61 Z 5x",
        "nul-inside": b"J1 59\0K2 67",
    }


def capstring_seeds():
    # The text of a cache slot as the parser reads it.
    texts = {
        "full": "(prot(monitor)type(lcd)model(JX2401)cmds(01 02 03 0C E3 F3)"
                "vcp(02 04 05 10 12 14(05 06 08 0B) 16 18 1A 60(01 03 0F) 62 86(01 02) DF)"
                "mswhql(1)asset_eep(40)mccs_ver(2.2)mpu_ver(1.04))",
        "lower-case": "(prot(monitor)vcp(10 c8 14(05 0b) e0(01 02))mccs_ver(2.1))",
        "nested-values": "(vcp(E0(01(02 03) 04) 10 00)model(ABC",
        "binary-block": "(prot(display)edid bin(008(model(X)))model(REAL)vcp(10 12))",
        "upper-keyword": "(port(monitor)VCP(02 10 12 14(1 2 3))))type(crt)",
    }
    return {name: text.encode("ascii") for name, text in texts.items()}


def service_seeds():
    # An "EnumDisplays" reply, or a Table Read reply of 16 bytes followed by a panel's serial.
    def table(text, serial):
        reply = bytes([0x6E, 0x80 | (3 + len(text)), 0xE4, 0, 0]) + text.encode("ascii")
        return (reply + bytes(16))[:16] + serial.encode("ascii")

    return {
        "count-two": b"2",
        "count-nine": b"9",
        "count-letters": b"ab",
        "count-unterminated": b"1" * 128,
        "table-prefix": table("CN012345678", "CN0123456789"),
        "table-blank": table("", "CN0123456789"),
        "write-header": bytes([0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0x51, 0x82, 0x01, 0xDF, 0x63]),
    }


def intel_mccs_seeds():
    # Two MCCS capability query records (1112 bytes each): the supported-code answer, whose
    # value bytes hold the version, then the allowed-value answer. A seed may stop early.
    def record(count, codes=(), values=(), version=(0, 0), operation=8):
        head = struct.pack("<6I", operation, 1, 0x100, 0, 2, 255)
        head += bytes([version[1], version[0], 0, 0]) + struct.pack("<I", count)
        codes_area = struct.pack("<255I", *(list(codes) + [0] * (255 - len(codes))))
        values_area = struct.pack("<15I", *(list(values) + [0] * (15 - len(values))))
        return head + codes_area + values_area

    example = record(3, [0x10, 0x14, 0xDF], version=(2, 1))
    return {
        "example": example + record(2, values=[0x01, 0x05], operation=9),
        "repeated-code": record(3, [0x10, 0x10, 0x12], version=(2, 2)) + record(0, operation=9),
        "counts-beyond-room": record(256, list(range(255)), version=(3, 0))
        + record(16, values=list(range(15)), operation=9),
        "huge-count": record(0xFFFFFFFF, [0xAC, 0xC8]) + record(0xFFFFFFFF, operation=9),
        "list-only": example,
        "short": example[:40],
    }


TARGETS = {
    "edid_fuzz": edid_seeds,
    "color_math_fuzz": colour_seeds,
    "spline_fuzz": spline_seeds,
    "lab_file_fuzz": lab_seeds,
    "ddcci_reply_fuzz": ddcci_seeds,
    "ddcci_caps_fuzz": caps_seeds,
    "nv_ddc_frame_fuzz": nv_seeds,
    "capstring_parse_fuzz": capstring_seeds,
    "color_engine_rules_fuzz": engine_rules_seeds,
    "color_table_fuzz": color_table_seeds,
    "service_wire_fuzz": service_seeds,
    "vendor_ddc_frame_fuzz": vendor_frame_seeds,
    "sensor_port_list_fuzz": port_list_seeds,
    "intel_mccs_caps_fuzz": intel_mccs_seeds,
}


def wanted():
    return {target: make() for target, make in TARGETS.items()}


def differences(seeds):
    found = []
    for target, files in seeds.items():
        folder = os.path.join(CORPUS, target)
        present = set(os.listdir(folder)) if os.path.isdir(folder) else set()
        for name in sorted(present - set(files)):
            found.append("%s/%s: not made by this script" % (target, name))
        for name, data in sorted(files.items()):
            path = os.path.join(folder, name)
            if name not in present:
                found.append("%s/%s: missing" % (target, name))
            else:
                with open(path, "rb") as f:
                    if f.read() != data:
                        found.append("%s/%s: differs" % (target, name))
    return found


def write(seeds):
    for target, files in seeds.items():
        folder = os.path.join(CORPUS, target)
        os.makedirs(folder, exist_ok=True)
        for name in os.listdir(folder):
            if name not in files:
                os.remove(os.path.join(folder, name))
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


def main(argv):
    seeds = wanted()
    if argv[1:] == ["--check"]:
        found = differences(seeds)
        for line in found:
            print("make-fuzz-seeds: " + line)
        if found:
            print("make-fuzz-seeds: run scripts/make-fuzz-seeds.py and commit tests/fuzz/corpus")
            return 1
        print("make-fuzz-seeds: %d corpora up to date" % len(seeds))
        return 0
    if argv[1:]:
        print(__doc__.strip())
        return 2
    write(seeds)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
