"""Small helpers for writing hand-tuned SVG text.

World pictures use 100 user units per world unit with the pivot at the user-space origin; world y
points up while SVG y points down, so a world point (x, y) is written as (100 x, -100 y).
"""

import math
import os

UNITS = 100.0


def num(v):
    """Compact number text: at most one decimal, no trailing zeros."""
    r = round(v, 1)
    if r == int(r):
        return str(int(r))
    return ("%.1f" % r).rstrip("0")


def w2s(x, y):
    """World point to SVG user point."""
    return (x * UNITS, -y * UNITS)


def pts(points):
    """SVG point list text from SVG-space points."""
    return " ".join("%s,%s" % (num(x), num(y)) for x, y in points)


def poly_path(points, close=True):
    """Path data through SVG-space points."""
    if not points:
        return ""
    d = "M" + "%s,%s" % (num(points[0][0]), num(points[0][1]))
    for x, y in points[1:]:
        d += " L%s,%s" % (num(x), num(y))
    return d + (" Z" if close else "")


def smooth_path(points, close=True, tension=1.0):
    """Catmull-Rom spline through SVG-space points, written as cubic Beziers."""
    n = len(points)
    if n < 3:
        return poly_path(points, close)
    d = "M%s,%s" % (num(points[0][0]), num(points[0][1]))
    count = n if close else n - 1
    for i in range(count):
        p0 = points[(i - 1) % n] if (close or i > 0) else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (close or i + 2 < n) else points[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        d += " C%s,%s %s,%s %s,%s" % (num(c1[0]), num(c1[1]), num(c2[0]), num(c2[1]), num(p2[0]),
                                       num(p2[1]))
    return d + (" Z" if close else "")


def quad(p0, p1, p2, n):
    """n+1 points of a quadratic Bezier, ends included."""
    out = []
    for i in range(n + 1):
        t = i / n
        a, b, c = (1 - t) ** 2, 2 * (1 - t) * t, t * t
        out.append((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1]))
    return out


def ellipse_arc(cx, cy, rx, ry, a0, a1, n):
    """Points on an ellipse from angle a0 to a1 (degrees, SVG orientation)."""
    out = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def star_points(cx, cy, r_out, r_in, spikes=5, rot=-90):
    out = []
    for i in range(spikes * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / spikes)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def heart_path(cx, cy, s):
    """A heart of width about 2 s centred on (cx, cy)."""
    return ("M{x},{y1} C{xl2},{y2} {xl},{y3} {x},{y4} C{xr},{y3} {xr2},{y2} {x},{y1} Z".format(
        x=num(cx), y1=num(cy + 0.9 * s), xl2=num(cx - 1.05 * s), y2=num(cy + 0.15 * s),
        xl=num(cx - 1.05 * s), y3=num(cy - 0.95 * s), y4=num(cy - 0.35 * s), xr=num(cx + 1.05 * s),
        xr2=num(cx + 1.05 * s)))


def mix(c1, c2, t):
    """Blend two #rrggbb colours, t=0 gives c1."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def darker(c, t=0.2):
    return mix(c, "#3a2418", t)


def lighter(c, t=0.4):
    return mix(c, "#ffffff", t)


def lin_grad(gid, x1, y1, x2, y2, stops, units="objectBoundingBox"):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' %
                (num(o) if o in (0, 1) else "%.2f" % o, c,
                 "" if op is None or op == 1 else ' stop-opacity="%.2f"' % op) for o, c, op in stops)
    extra = ' gradientUnits="userSpaceOnUse"' if units == "userSpaceOnUse" else ""
    if units == "userSpaceOnUse":
        return '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>' % (
            gid, num(x1), num(y1), num(x2), num(y2), extra, s)
    return '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (
        gid, x1, y1, x2, y2, s)


def rad_grad(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    s = "".join('<stop offset="%.2f" stop-color="%s"%s/>' %
                (o, c, "" if op is None or op == 1 else ' stop-opacity="%.2f"' % op) for o, c, op in stops)
    f = ""
    if fx is not None:
        f = ' fx="%s" fy="%s"' % (fx, fy)
    return '<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>' % (gid, cx, cy, r, f, s)


def document(view, body, defs=""):
    """A whole SVG file; view is (min_x, min_y, width, height) in user units."""
    x, y, w, h = view
    head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s %s %s %s">' %
            (num(w), num(h), num(x), num(y), num(w), num(h)))
    d = "<defs>%s</defs>" % defs if defs else ""
    return head + "\n" + d + ("\n" if d else "") + body + "\n</svg>\n"


def write(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as fh:
        fh.write(text)


class Manifest:
    """Collects size and pivot of every world picture for art.json."""

    def __init__(self):
        self.pictures = {}

    def add(self, rel, view, kind="world"):
        x, y, w, h = view
        entry = {"kind": kind, "viewBox": [round(x, 1), round(y, 1), round(w, 1), round(h, 1)]}
        if kind == "world":
            entry["size"] = [round(w / UNITS, 3), round(h / UNITS, 3)]
            # Pivot as a fraction of the picture from its left and from its bottom edge.
            entry["pivot"] = [round(-x / w, 4), round((y + h) / h, 4)]
        self.pictures[rel] = entry


def rounded_poly(points, r):
    """Closed path through points with every corner rounded by about r."""
    n = len(points)
    d = ""
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        a = _toward(p1, p0, r)
        b = _toward(p1, p2, r)
        d += ("M" if i == 0 else " L") + "%s,%s Q%s,%s %s,%s" % (num(a[0]), num(a[1]), num(p1[0]), num(p1[1]),
                                                                 num(b[0]), num(b[1]))
    return d + " Z"


def _toward(p, q, r):
    dx, dy = q[0] - p[0], q[1] - p[1]
    length = math.hypot(dx, dy) or 1.0
    k = min(r, length / 2) / length
    return (p[0] + dx * k, p[1] + dy * k)
