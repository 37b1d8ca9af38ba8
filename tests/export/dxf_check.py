#!/usr/bin/python3
"""Reads DXF layouts back with ezdxf and checks them.

Usage: dxf_check.py FILE [options] [FILE [options] ...]; options apply to the file before them:
  --bbox XMIN YMIN XMAX YMAX   the entities' bounding box (vertices and circle extents)
  --radial N                   some polyline has exactly N vertices
  --vias N                     the number of circles
  --entities N                 the number of entities
  --layer NAME                 the conductor name (default Lossless)
  --rects FILE TOL             every polyline is one of the axis-aligned rectangles of FILE (one
                               "x0 y0 x1 y1" line each, drawing units) and every rectangle is
                               drawn, corners within TOL

Every file must open, read as R12 (AC1009), audit without errors, declare the layer
"<name>_0" (and "VIA_<name>_GND_0" when it has circles) and hold only closed POLYLINEs on the
metal layer and CIRCLEs on the via layer. Exit status 0 when every check passes.
"""
import sys

import ezdxf


def parse(argv):
    files = []
    k = 0
    while k < len(argv):
        a = argv[k]
        if not a.startswith("--"):
            files.append({"path": a, "layer": "Lossless"})
            k += 1
            continue
        f = files[-1]
        if a == "--bbox":
            f["bbox"] = [float(v) for v in argv[k + 1:k + 5]]
            k += 5
        elif a in ("--radial", "--vias", "--entities"):
            f[a[2:]] = int(argv[k + 1])
            k += 2
        elif a == "--layer":
            f["layer"] = argv[k + 1]
            k += 2
        elif a == "--rects":
            with open(argv[k + 1]) as r:
                f["rects"] = [[float(v) for v in line.split()] for line in r if line.strip()]
            f["tol"] = float(argv[k + 2])
            k += 3
        else:
            raise SystemExit("unknown option " + a)
    return files


def check(f):
    errors = []
    doc = ezdxf.readfile(f["path"])
    if doc.dxfversion != "AC1009":
        errors.append("version %s, not AC1009" % doc.dxfversion)
    auditor = doc.audit()
    if auditor.has_errors:
        errors.append("audit errors: %s" % [str(e.message) for e in auditor.errors])
    metal = f["layer"] + "_0"
    via = "VIA_" + f["layer"] + "_GND_0"
    if metal not in doc.layers:
        errors.append("no layer " + metal)
    msp = doc.modelspace()
    entities = list(msp)
    circles = [e for e in entities if e.dxftype() == "CIRCLE"]
    if circles and via not in doc.layers:
        errors.append("circles without layer " + via)
    xs, ys = [], []
    counts = []
    drawn = []
    for e in entities:
        kind = e.dxftype()
        if kind == "POLYLINE":
            if not e.is_closed:
                errors.append("open polyline")
            if e.dxf.layer != metal:
                errors.append("polyline on layer " + e.dxf.layer)
            points = [v.dxf.location for v in e.vertices]
            counts.append(len(points))
            if len(points) < 3:
                errors.append("polyline of %d vertices" % len(points))
            xs += [p.x for p in points]
            ys += [p.y for p in points]
            drawn.append(points)
        elif kind == "CIRCLE":
            if e.dxf.layer != via:
                errors.append("circle on layer " + e.dxf.layer)
            c, r = e.dxf.center, e.dxf.radius
            if not r > 0:
                errors.append("circle of radius %g" % r)
            xs += [c.x - r, c.x + r]
            ys += [c.y - r, c.y + r]
        else:
            errors.append("unexpected entity " + kind)
    if "entities" in f and len(entities) != f["entities"]:
        errors.append("%d entities, expected %d" % (len(entities), f["entities"]))
    if "vias" in f and len(circles) != f["vias"]:
        errors.append("%d circles, expected %d" % (len(circles), f["vias"]))
    if "radial" in f and f["radial"] not in counts:
        errors.append("no polyline of %d vertices in %s" % (f["radial"], counts))
    if "rects" in f:
        tol = f["tol"]
        unmatched = list(f["rects"])
        for points in drawn:
            if len(points) != 4:
                errors.append("polyline of %d vertices, not a rectangle" % len(points))
                continue
            x0, x1 = min(p.x for p in points), max(p.x for p in points)
            y0, y1 = min(p.y for p in points), max(p.y for p in points)
            if any(min(abs(p.x - x0), abs(p.x - x1)) > tol or min(abs(p.y - y0), abs(p.y - y1)) > tol
                   for p in points):
                errors.append("polyline not axis-aligned: %s" % [(p.x, p.y) for p in points])
                continue
            hit = next((r for r in unmatched
                        if max(abs(r[0] - x0), abs(r[1] - y0), abs(r[2] - x1), abs(r[3] - y1)) <= tol), None)
            if hit is None:
                errors.append("rectangle %s is none of the layout's" % [x0, y0, x1, y1])
            else:
                unmatched.remove(hit)
        if unmatched:
            errors.append("%d rectangles of the layout not drawn: %s" % (len(unmatched), unmatched[:3]))
    if "bbox" in f:
        got = [min(xs), min(ys), max(xs), max(ys)]
        for g, w in zip(got, f["bbox"]):
            if abs(g - w) > 1e-9 * max(1.0, abs(w)):
                errors.append("bounding box %s, expected %s" % (got, f["bbox"]))
                break
    return errors


def main():
    failed = False
    for f in parse(sys.argv[1:]):
        try:
            errors = check(f)
        except Exception as exc:  # a file ezdxf refuses is a failure, reported by name
            errors = ["%s: %s" % (type(exc).__name__, exc)]
        for e in errors:
            print("%s: %s" % (f["path"], e))
        failed = failed or bool(errors)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
