"""Reads a DXF drawing with ezdxf, as another CAD program would, and prints what it saw.

usage: read_dxf.py FILE.dxf

Prints one fact per line: "version V", "encoding E", "entities N", "type T N" for each
entity type of the model space, "layer NAME" for each layer of the layer table, "text T"
for each text entity, "audit-errors N" of the document read normally and audited, and
"recover-errors N" of the document read in recover mode and audited. Exit status 1 when
the file cannot be read at all.
"""
import collections
import sys

import ezdxf
from ezdxf import recover


def main(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception as e:  # noqa: BLE001 - any refusal is the finding
        print(f"readfile-error {type(e).__name__}: {e}")
        return 1
    msp = doc.modelspace()
    print(f"version {doc.dxfversion}")
    print(f"encoding {doc.encoding}")
    print(f"entities {len(msp)}")
    for kind, n in sorted(collections.Counter(e.dxftype() for e in msp).items()):
        print(f"type {kind} {n}")
    for layer in doc.layers:
        print(f"layer {layer.dxf.name}")
    for t in msp.query("TEXT"):
        print(f"text {t.dxf.text}")
    return print_audits(doc, path)


def print_audits(doc, path):
    """Prints the errors of `doc` audited and of the file read in recover mode and audited;
    1 when recover mode cannot read it at all."""
    auditor = doc.audit()
    print(f"audit-errors {len(auditor.errors)}")
    for err in auditor.errors:
        print(f"audit-error {err.message}")
    try:
        _, rec = recover.readfile(path)
    except Exception as e:  # noqa: BLE001
        print(f"recover-error {type(e).__name__}: {e}")
        return 1
    # recover.readfile gives the recovered document and the auditor that checked it.
    print(f"recover-errors {len(rec.errors)}")
    for err in rec.errors:
        print(f"recover-error {err.message}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
