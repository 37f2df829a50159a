"""Reads a drawing in ground coordinates with ezdxf and prints what a CAD program sees.

usage: read_ground_dxf.py FILE.dxf

One fact per line: "version V", "encoding E", "units N" ($INSUNITS), "count LAYER TYPE N"
for each layer and entity type of the model space, "vertex LAYER X Y" for each vertex of
each polyline, "insert BLOCK X Y SCALE", "block BLOCK TYPE N" for the entities of each
block, "hatch LAYER PATTERN SOLID RGB", "text LAYER T", and "audit-errors N" and
"recover-errors N" with each error on a line of its own. Exit status 1 when the file
cannot be read at all.
"""
import collections
import sys

import ezdxf

from read_dxf import print_audits


def main(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception as e:  # noqa: BLE001 - any refusal is the finding
        print(f"readfile-error {type(e).__name__}: {e}")
        return 1
    msp = doc.modelspace()
    print(f"version {doc.dxfversion}")
    print(f"encoding {doc.encoding}")
    print(f"units {doc.header.get('$INSUNITS', 0)}")
    counts = collections.Counter((e.dxf.layer, e.dxftype()) for e in msp)
    for (layer, kind), n in sorted(counts.items()):
        print(f"count {layer} {kind} {n}")
    for p in msp.query("LWPOLYLINE"):
        for x, y in p.vertices():
            print(f"vertex {p.dxf.layer} {x:.4f} {y:.4f}")
    for i in msp.query("INSERT"):
        print(f"insert {i.dxf.name} {i.dxf.insert.x:.4f} {i.dxf.insert.y:.4f} {i.dxf.xscale:g}")
    for b in doc.blocks:
        if b.name.startswith("*"):
            continue
        for kind, n in sorted(collections.Counter(e.dxftype() for e in b).items()):
            print(f"block {b.name} {kind} {n}")
    for h in msp.query("HATCH"):
        rgb = h.rgb
        colour = "%02x%02x%02x" % rgb if rgb else "none"
        print(f"hatch {h.dxf.layer} {h.dxf.pattern_name} {h.dxf.solid_fill} {colour}")
    for t in msp.query("TEXT"):
        print(f"text {t.dxf.layer} {t.dxf.text}")
    return print_audits(doc, path)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
