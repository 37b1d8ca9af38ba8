#!/usr/bin/env python3
"""Writes the glyph-advance tables that measure text without Qt.

For every face the program's fonts resolve to (Debian's fonts-dejavu-core, fonts-dejavu-extra
and fonts-liberation), the table holds the face's units per em, its ascender and descender
(the 'hhea' line metrics) and the advance width, in font units, of every character from
U+0020 to U+00FF (0 where the face has no glyph). The values are read straight from the
TrueType files ('head', 'hhea', 'hmtx' and the Unicode 'cmap'), with the standard library only.

Qt's offscreen and X11 font engines advance text by the unhinted advances scaled to the pixel
size, and without kerning (the program turns kerning off, as the form library draws text), so
the width of a text is the sum of these advances times pixel size / units per em.

  tools/gen_text_metrics_table.py                 print the table source to stdout
  tools/gen_text_metrics_table.py --write FILE    write it to FILE
  tools/gen_text_metrics_table.py --check FILE    exit 1 when FILE differs from a fresh table
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generated_table import emit  # noqa: E402

FONT_DIRS = ["/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation"]

# (family as the program resolves it, bold, italic, file)
FACES = [
    ("DejaVu Sans Condensed", False, False, "DejaVuSansCondensed.ttf"),
    ("DejaVu Sans Condensed", True, False, "DejaVuSansCondensed-Bold.ttf"),
    ("DejaVu Sans Condensed", False, True, "DejaVuSansCondensed-Oblique.ttf"),
    ("DejaVu Sans Condensed", True, True, "DejaVuSansCondensed-BoldOblique.ttf"),
    ("DejaVu Sans", False, False, "DejaVuSans.ttf"),
    ("DejaVu Sans", True, False, "DejaVuSans-Bold.ttf"),
    ("Liberation Sans", False, False, "LiberationSans-Regular.ttf"),
    ("Liberation Sans", True, False, "LiberationSans-Bold.ttf"),
    ("Liberation Sans", False, True, "LiberationSans-Italic.ttf"),
    ("Liberation Sans", True, True, "LiberationSans-BoldItalic.ttf"),
    ("Liberation Sans Narrow", False, False, "LiberationSansNarrow-Regular.ttf"),
    ("Liberation Mono", False, False, "LiberationMono-Regular.ttf"),
    ("Liberation Mono", True, False, "LiberationMono-Bold.ttf"),
    ("Liberation Serif", False, False, "LiberationSerif-Regular.ttf"),
    ("Liberation Serif", True, False, "LiberationSerif-Bold.ttf"),
]

FIRST, LAST = 0x20, 0xFF


def find(name):
    for d in FONT_DIRS:
        path = os.path.join(d, name)
        if os.path.exists(path):
            return path
    raise SystemExit(f"font file {name} not found (install fonts-dejavu-core, fonts-dejavu-extra, fonts-liberation)")


def tables(data):
    num = struct.unpack_from(">H", data, 4)[0]
    out = {}
    for i in range(num):
        tag, _, offset, length = struct.unpack_from(">4sIII", data, 12 + 16 * i)
        out[tag.decode("latin-1")] = (offset, length)
    return out


def cmap_format4(data, offset):
    """Code point -> glyph id from a format 4 subtable."""
    seg2 = struct.unpack_from(">H", data, offset + 6)[0]
    n = seg2 // 2
    ends = struct.unpack_from(f">{n}H", data, offset + 14)
    starts = struct.unpack_from(f">{n}H", data, offset + 16 + seg2)
    deltas = struct.unpack_from(f">{n}h", data, offset + 16 + 2 * seg2)
    range_at = offset + 16 + 3 * seg2
    ranges = struct.unpack_from(f">{n}H", data, range_at)
    glyphs = {}
    for cp in range(FIRST, LAST + 1):
        for k in range(n):
            if ends[k] >= cp:
                if starts[k] > cp:
                    break
                if ranges[k] == 0:
                    gid = (cp + deltas[k]) & 0xFFFF
                else:
                    at = range_at + 2 * k + ranges[k] + 2 * (cp - starts[k])
                    gid = struct.unpack_from(">H", data, at)[0]
                    if gid:
                        gid = (gid + deltas[k]) & 0xFFFF
                if gid:
                    glyphs[cp] = gid
                break
    return glyphs


def face_metrics(path):
    with open(path, "rb") as f:
        data = f.read()
    t = tables(data)
    units_per_em = struct.unpack_from(">H", data, t["head"][0] + 18)[0]
    hhea = t["hhea"][0]
    ascender, descender = struct.unpack_from(">hh", data, hhea + 4)
    metrics_count = struct.unpack_from(">H", data, hhea + 34)[0]
    hmtx = t["hmtx"][0]

    def advance(gid):
        gid = min(gid, metrics_count - 1)  # the last advance repeats for the glyphs after it
        return struct.unpack_from(">H", data, hmtx + 4 * gid)[0]

    cmap = t["cmap"][0]
    count = struct.unpack_from(">H", data, cmap + 2)[0]
    glyphs = None
    for i in range(count):
        platform, encoding, sub = struct.unpack_from(">HHI", data, cmap + 4 + 8 * i)
        fmt = struct.unpack_from(">H", data, cmap + sub)[0]
        if platform == 3 and encoding in (1, 10) and fmt == 4:
            glyphs = cmap_format4(data, cmap + sub)
            break
    if glyphs is None:
        raise SystemExit(f"{path}: no Unicode format 4 cmap")
    advances = [advance(glyphs[cp]) if cp in glyphs else 0 for cp in range(FIRST, LAST + 1)]
    return units_per_em, ascender, -descender, advances


def source():
    lines = [
        "// Generated by tools/gen_text_metrics_table.py from Debian's DejaVu and Liberation fonts;",
        "// do not edit. Per face: family, bold, italic, units per em, ascender, descender and the",
        f"// advances in font units of U+{FIRST:04X}..U+{LAST:04X} (0: no glyph).",
    ]
    for family, bold, italic, name in FACES:
        upem, asc, desc, adv = face_metrics(find(name))
        lines.append(f'FACE("{family}", {str(bold).lower()}, {str(italic).lower()}, {upem}, {asc}, {desc},')
        for i in range(0, len(adv), 16):
            chunk = ", ".join(str(a) for a in adv[i:i + 16])
            end = "" if i + 16 >= len(adv) else ","
            lines.append(f"     {chunk}{end}")
        lines[-1] += ")"
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    sys.exit(emit(source(), sys.argv))
