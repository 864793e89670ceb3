"""Straws: about 0.5 x 9 world units, pivot at the middle of the straight shaft's centre line.

The colliders given beside them are boxes relative to the pivot: the straight shaft, and for bent
straws a second box along the bent end.
"""

import math

from svg import UNITS, num, w2s, poly_path, star_points, heart_path, darker, lighter, document
import palette as P

HALF = 4.5  # half the length of a straight straw


class Straw:
    def __init__(self, sid, base, stripe=None, pattern="diag", width=0.42, bent=False, tip=False,
                 topper=None, bands=None):
        self.id = sid
        self.base = base
        self.stripe = stripe or "#ffffff"
        self.pattern = pattern
        self.w = width
        self.bent = bent
        self.tip = tip
        self.topper = topper
        self.bands = bands

    def centreline(self):
        """Sampled centre line in world units from the bottom end up, with unit direction."""
        pts = []
        top = HALF if not self.bent else HALF - 1.2
        n = 60
        for i in range(n + 1):
            y = -HALF + (top + HALF) * i / n
            pts.append(((0.0, y), (0.0, 1.0)))
        if self.bent:
            bell = 0.5
            for i in range(1, 9):
                pts.append(((0.0, top + bell * i / 8), (0.0, 1.0)))
            y0 = top + bell
            r, ang = 0.4, 55.0
            for i in range(1, 13):
                a = math.radians(ang * i / 12)
                x = r - r * math.cos(a)
                y = y0 + r * math.sin(a)
                pts.append(((x, y), (math.sin(a), math.cos(a))))
            a = math.radians(ang)
            ex, ey = pts[-1][0]
            d = (math.sin(a), math.cos(a))
            for i in range(1, 9):
                s = 0.85 * i / 8
                pts.append(((ex + d[0] * s, ey + d[1] * s), d))
        return pts

    def view(self):
        line = self.centreline()
        xs = [p[0][0] for p in line]
        ys = [p[0][1] for p in line]
        m = self.w / 2 + 0.12
        x0 = min(min(xs) - m, -m - (0.45 if self.topper else 0))
        x1 = max(max(xs) + m, m + (0.45 if self.topper else 0))
        y0 = min(ys) - m
        y1 = max(ys) + m + (0.55 if self.topper else 0)
        # Keep the pivot on the vertical centre line of the picture for the straight straws.
        hw = max(-x0, x1) if not self.bent else None
        if hw:
            x0, x1 = -hw, hw
        return (x0 * UNITS, -y1 * UNITS, (x1 - x0) * UNITS, (y1 - y0) * UNITS)

    def colliders(self):
        boxes = [{"shape": "box", "center": [0.0, round(((HALF if not self.bent else HALF - 0.7) - HALF) / 2, 3)],
                  "size": [self.w, round((HALF if not self.bent else HALF - 0.7) + HALF, 3)], "angle": 0}]
        if self.bent:
            line = self.centreline()
            (ex, ey), _ = line[-1]
            (bx, by), _ = line[-21]
            boxes.append({"shape": "box", "center": [round((ex + bx) / 2, 3), round((ey + by) / 2, 3)],
                          "size": [self.w, round(math.hypot(ex - bx, ey - by), 3)],
                          "angle": round(-math.degrees(math.atan2(ex - bx, ey - by)), 1)})
        return boxes

    def svg(self):
        g = "s%d" % self.id
        w = self.w * UNITS
        line = self.centreline()
        cl = [w2s(*p) for p, _ in line]
        d = poly_path(cl, False)

        def offset(k):
            return poly_path([w2s(p[0] + dv[1] * k, p[1] - dv[0] * k) for p, dv in line], False)

        defs, body = [], []
        edge = darker(self.base, 0.35)
        body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' %
                    (d, edge, num(w + 10)))
        # Cap the bottom end with the outline too.
        body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' %
                    (d, self.base, num(w)))
        if self.pattern == "diag":
            defs.append('<clipPath id="%sc"><path d="%s"/></clipPath>' % (g, poly_path(
                [w2s(-self.w / 2, -HALF), w2s(self.w / 2, -HALF), w2s(self.w / 2, HALF), w2s(-self.w / 2, HALF)])))
            stripes = []
            step, thick = 0.5, 0.2
            y = -HALF - 0.6
            while y < HALF + 0.6:
                quad_ = [w2s(-self.w, y), w2s(-self.w, y + thick), w2s(self.w, y + thick + 0.35),
                         w2s(self.w, y + 0.35)]
                stripes.append(poly_path(quad_))
                y += step
            body.append('<g clip-path="url(#%sc)"><path d="%s" fill="%s"/></g>' % (g, " ".join(stripes), self.stripe))
        elif self.pattern == "bands":
            colours = self.bands or [self.stripe]
            band = 0.3 if self.bands else 0.22
            period = band * len(colours) if self.bands else 0.5
            for i, c in enumerate(colours):
                off = i * band
                body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-dasharray="%s %s" '
                            'stroke-dashoffset="%s"/>' % (d, c, num(w), num(band * UNITS),
                                                          num((period - band) * UNITS), num(-off * UNITS)))
        elif self.pattern == "dots":
            dots = []
            y = -HALF + 0.35
            k = 0
            while y < HALF - 0.2:
                x = (-0.1 if k % 2 else 0.1) * self.w / 0.42
                cx, cy = w2s(x, y)
                dots.append('<circle cx="%s" cy="%s" r="%s"/>' % (num(cx), num(cy), num(w * 0.16)))
                y += 0.42
                k += 1
            body.append('<g fill="%s">%s</g>' % (self.stripe, "".join(dots)))
        # Roundness: shade on the right, shine on the left.
        body.append('<path d="%s" fill="none" stroke="%s" stroke-opacity="0.18" stroke-width="%s"/>' %
                    (offset(self.w * 0.3), P.INK_DARK, num(w * 0.3)))
        body.append('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.65" stroke-width="%s" '
                    'stroke-linecap="round"/>' % (offset(-self.w * 0.24), num(w * 0.16)))
        if self.bent:
            # Ridges of the bendable neck.
            top = HALF - 1.2
            for i in range(7):
                y = top + 0.04 + i * 0.07
                a, b = w2s(-self.w / 2 - 0.02, y), w2s(self.w / 2 + 0.02, y)
                body.append('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="4" stroke-opacity="0.55"/>' %
                            (num(a[0]), num(a[1]), num(b[0]), num(b[1]), edge))
        # Openings: the top end shows the inside of the tube.
        (tx, ty), (dx, dy) = line[-1]
        cx, cy = w2s(tx, ty)
        ang = -math.degrees(math.atan2(dx, dy))
        body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" stroke="%s" stroke-width="5" '
                    'transform="rotate(%s %s %s)"/>' % (num(cx), num(cy), num(w / 2 + 2), num(w / 6 + 2),
                                                        darker(self.base, 0.5), edge, num(ang), num(cx), num(cy)))
        if self.tip:
            # A slanted cut at the bottom for piercing sealed cups.
            bx, by = w2s(0, -HALF)
            body.insert(0, "")
            tri = [(bx - w / 2 - 8, by + 2), (bx + w / 2 + 8, by - w * 0.9), (bx + w / 2 + 8, by + 8),
                   (bx - w / 2 - 8, by + 8)]
            defs.append('<clipPath id="%st"><path d="M-400,-1000 L400,-1000 L%s,%s L%s,%s Z"/></clipPath>' % (
                g, num(tri[1][0]), num(tri[1][1]), num(tri[0][0]), num(tri[0][1])))
            body = ['<g clip-path="url(#%st)">' % g] + body + ['</g>']
            (x0, y0), (x1, y1) = tri[0], tri[1]

            def cut(x):
                return y0 + (x - x0) * (y1 - y0) / (x1 - x0)
            xa, xb = bx - w / 2 - 4, bx + w / 2 + 4
            body.append('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="7" stroke-linecap="round"/>' %
                        (num(xa), num(cut(xa)), num(xb), num(cut(xb)), edge))
        if self.topper:
            tx, ty = w2s(0, HALF + 0.35)
            if self.topper == "star":
                s = star_points(tx, ty, 52, 25)
                body.append('<path d="%s" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' %
                            (poly_path(s), P.HONEY, darker(P.HONEY, 0.35)))
                body.append('<ellipse cx="%s" cy="%s" rx="9" ry="6" fill="#ffffff" fill-opacity="0.85"/>' %
                            (num(tx - 14), num(ty - 12)))
            else:
                hp = heart_path(tx, ty, 42)
                body.append('<path d="%s" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' %
                            (hp, P.ROSE, darker(P.ROSE, 0.35)))
        view = self.view()
        return document(view, "\n".join(body), "".join(defs)), view


def boba_straws():
    return [
        Straw(1, P.ROSE, "#ffffff", "diag"),
        Straw(2, "#7fd1b9", "#ffffff", "dots", width=0.52, tip=True),
        Straw(3, P.HONEY, "#fff4cc", "bands", bent=True),
        Straw(4, "#b59bdc", "#ffffff", "diag", width=0.55, tip=True),
        Straw(5, "#fff1f4", P.ROSE, "diag", width=0.46, topper="heart"),
        Straw(6, "#7cc3e6", "#ffffff", "bands", bent=True),
        Straw(7, P.CORAL, "#ffe3d6", "bands", topper="star"),
        Straw(8, "#f49ac1", None, "bands", bent=True, bands=["#f49ac1", "#ffe08a", "#9fe0c3", "#9ccfee"]),
    ]
