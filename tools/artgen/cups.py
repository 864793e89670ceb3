"""Cups (bubble tea) and glasses (fruit juice), each split into a back and a front picture.

Pivot: the bottom centre of the cup, where it stands. The back picture (inner wall, far rim, shadow)
is drawn behind the liquid, the front picture (walls, near rim, highlights, prints) over it.
"""

import math

from svg import (UNITS, num, w2s, pts, poly_path, quad, ellipse_arc, star_points, heart_path, mix,
                 darker, lighter, lin_grad, rad_grad, document)
import palette as P


class Cup:
    def __init__(self, cid, height, profile, base=0.32, wall=0.1, corner=0.35, inner_corner=0.3,
                 sag=0.1, rim_ry=0.16, lip=0.05, curvy=False, deco=None, stem=None, extra_w=0.0,
                 extra_top=0.0, rim_color=None):
        self.id = cid
        self.H = height
        self.wo = profile
        self.b = base
        self.t = wall
        self.rc = corner
        self.ri = inner_corner
        self.sag = sag
        self.ry = rim_ry
        self.lip = lip
        self.curvy = curvy
        self.deco = deco or []
        self.stem = stem            # (stem_height, foot_half_width) for stemmed glasses
        self.extra_w = extra_w      # picture room beside the cup (handles)
        self.extra_top = extra_top  # picture room above the rim (ears, lids)
        self.rim_color = rim_color

    def wi(self, y):
        return self.wo(y) - self.t

    # --- outlines in world units -------------------------------------------------------------

    def outer_world(self, step=0.08):
        H, rc, sag = self.H, self.rc, self.sag
        y0 = self.stem[0] if self.stem else 0.0
        yc = y0 + sag + rc
        n = max(2, int((H - yc) / step)) if self.curvy else 1
        left = [(-self.wo(H - (H - yc) * i / n), H - (H - yc) * i / n) for i in range(n + 1)]
        corner = quad((-self.wo(yc), yc), (-self.wo(y0 + sag), y0 + sag),
                      (-self.wo(y0 + sag) + rc, y0 + sag), 8)[1:]
        xb = self.wo(y0 + sag) - rc
        bottom = quad((-xb, y0 + sag), (0, y0 - sag), (xb, y0 + sag), 12)[1:-1]
        right = [(-x, y) for x, y in reversed(left + corner)]
        return left + corner + bottom + right

    def inner_world(self, step=0.08, coarse=False):
        H, b, ri = self.H, self.b + (self.stem[0] if self.stem else 0.0), self.ri
        yc = b + ri
        if coarse or not self.curvy:
            n = 8 if self.curvy else 1
        else:
            n = max(2, int((H - yc) / step))
        left = [(-self.wi(H - (H - yc) * i / n), H - (H - yc) * i / n) for i in range(n + 1)]
        corner = quad((-self.wi(yc), yc), (-self.wi(b), b), (-self.wi(b) + ri, b), 3 if coarse else 8)[1:]
        right = [(-x, y) for x, y in reversed(left + corner)]
        return left + corner + right

    def inner_floor(self):
        return self.b + (self.stem[0] if self.stem else 0.0)

    def liquid_world(self, level):
        """The cavity cut at height level (world), as a closed outline."""
        inner = self.inner_world()
        out = [(-self.wi(level), level)]
        out += [p for p in inner if p[1] < level]
        out.append((self.wi(level), level))
        return out

    def half_width_max(self):
        return max(self.wo(self.H * i / 50) for i in range(51)) + self.lip

    def view(self):
        w = self.half_width_max() + self.extra_w + 0.3
        w = max(w, (self.wo(0) if not self.stem else self.stem[1]) * 1.3 + 0.1)
        top = self.H + self.ry + self.extra_top + 0.12
        bottom = -0.4
        return (-w * UNITS, -top * UNITS, 2 * w * UNITS, (top - bottom) * UNITS)

    # --- pictures ------------------------------------------------------------------------------

    def shadow(self, g):
        rx = (self.stem[1] if self.stem else self.wo(0)) * 1.25
        return ('<ellipse cx="0" cy="-3" rx="%s" ry="30" fill="url(#%sshadow)"/>' % (num(rx * UNITS), g),
                rad_grad(g + "shadow", [(0, P.SHADOW, 0.30), (0.6, P.SHADOW, 0.14), (1, P.SHADOW, 0)]))

    def back(self, g=""):
        defs, body = [], []
        s, d = self.shadow(g)
        body.append(s)
        defs.append(d)
        H = self.H
        body += [x(self, "back", g, defs) for x in self.deco if x]
        # Inner wall: the cavity closed over the top by the far half of the opening.
        inner = [w2s(*p) for p in self.inner_world()]
        wi_top = self.wi(H)
        far = ellipse_arc(0, -H * UNITS, wi_top * UNITS, self.ry * UNITS * 0.9, 0, -180, 24)
        cavity = inner + far[1:-1]
        defs.append(lin_grad(g + "inner", 0, 0, 1, 0, [(0, "#c9e3ee", 0.75), (0.35, "#eef8fb", 0.55),
                                                       (0.7, "#e3f2f8", 0.5), (1, "#bcdbe8", 0.8)]))
        body.append('<path d="%s" fill="url(#%sinner)"/>' % (poly_path(cavity), g))
        # The floor of the cavity seen from slightly above.
        fb = self.inner_floor()
        body.append('<ellipse cx="0" cy="%s" rx="%s" ry="%s" fill="#ffffff" fill-opacity="0.45" '
                    'stroke="%s" stroke-opacity="0.5" stroke-width="3"/>' %
                    (num(-fb * UNITS), num((self.wi(fb) - self.ri * 0.4) * UNITS),
                     num(self.ry * UNITS * 0.7), P.GLASS_LINE_SOFT))
        # Far half of the rim.
        rx = (self.wo(H) + self.lip) * UNITS
        far_rim = ellipse_arc(0, -H * UNITS, rx, self.ry * UNITS, 180, 360, 28)
        rim = self.rim_color or P.GLASS_LINE
        body.append('<path d="%s" fill="none" stroke="%s" stroke-width="15" stroke-linecap="round"/>' %
                    (poly_path(far_rim, False), rim))
        body.append('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.85" stroke-width="7" '
                    'stroke-linecap="round"/>' % poly_path(far_rim, False))
        return "".join(defs), "\n".join(body)

    def front(self, g=""):
        defs, body = [], []
        H = self.H
        outer = [w2s(*p) for p in self.outer_world()]
        inner = [w2s(*p) for p in self.inner_world()]
        # A faint sheen over everything inside, so the glass reads over liquid and toppings too.
        body.append('<path d="%s" fill="#ffffff" fill-opacity="0.10"/>' % poly_path(inner))
        # Wall and base: outer outline minus the cavity.
        defs.append(lin_grad(g + "wall", 0, 0, 1, 0, [(0, "#ffffff", 0.75), (0.5, "#ffffff", 0.35),
                                                      (1, "#e4f3f9", 0.8)]))
        body.append('<path d="%s %s" fill="url(#%swall)" fill-rule="evenodd"/>' %
                    (poly_path(outer), poly_path(inner), g))
        if self.stem:
            body.append(self.stem_svg(g, defs))
        # Thick base: a lighter disc on its top face.
        fb = self.inner_floor()
        base_mid = (fb + (self.stem[0] if self.stem else 0.0)) / 2
        body.append('<ellipse cx="0" cy="%s" rx="%s" ry="%s" fill="#ffffff" fill-opacity="0.35"/>' %
                    (num(-base_mid * UNITS), num((self.wi(fb) - 0.15) * UNITS), num(self.ry * 0.8 * UNITS)))
        body += [x(self, "front", g, defs) for x in self.deco if x]
        # Outlines.
        body.append('<path d="%s" fill="none" stroke="%s" stroke-width="3" stroke-opacity="0.7" '
                    'stroke-linejoin="round"/>' % (poly_path(inner[1:-1], False), P.GLASS_LINE_SOFT))
        body.append('<path d="%s" fill="none" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' %
                    (poly_path(outer), P.GLASS_LINE))
        # Highlights: a long soft streak on the left, a thin one on the right, a glint on the base.
        hl = [w2s(-self.wo(y) + self.t + 0.22, y) for y in frange(H - 0.55, fb + 0.55, 12)]
        body.append('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="20" '
                    'stroke-linecap="round"/>' % poly_path(hl, False))
        hl2 = [w2s(-self.wo(y) + self.t + 0.52, y) for y in frange(H - 0.75, H - 2.0, 6)]
        body.append('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="8" '
                    'stroke-linecap="round"/>' % poly_path(hl2, False))
        hr = [w2s(self.wo(y) - self.t - 0.2, y) for y in frange(H * 0.62, fb + 0.8, 8)]
        body.append('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="8" '
                    'stroke-linecap="round"/>' % poly_path(hr, False))
        # Near half of the rim.
        rx = (self.wo(H) + self.lip) * UNITS
        near = ellipse_arc(0, -H * UNITS, rx, self.ry * UNITS, 180, 0, 28)
        rim = self.rim_color or P.GLASS_LINE
        body.append('<path d="%s" fill="none" stroke="%s" stroke-width="16" stroke-linecap="round"/>' %
                    (poly_path(near, False), rim))
        body.append('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.9" stroke-width="7" '
                    'stroke-linecap="round"/>' % poly_path(near, False))
        glint = ellipse_arc(0, -H * UNITS, rx, self.ry * UNITS, 160, 120, 8)
        body.append('<path d="%s" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>' %
                    poly_path([(x, y - 1) for x, y in glint], False))
        return "".join(defs), "\n".join(body)

    def stem_svg(self, g, defs):
        sh, foot = self.stem
        # Stem from the bowl down to a flat foot.
        w_top, w_bot = 0.16, 0.12
        path = [w2s(-w_top, sh + 0.05), w2s(-w_bot, 0.3), w2s(-foot, 0.12), w2s(-foot + 0.05, 0.0),
                w2s(foot - 0.05, 0.0), w2s(foot, 0.12), w2s(w_bot, 0.3), w2s(w_top, sh + 0.05)]
        return ('<path d="%s" fill="#ffffff" fill-opacity="0.55" stroke="%s" stroke-width="6" '
                'stroke-linejoin="round"/>' % (poly_path(path), P.GLASS_LINE) +
                '<ellipse cx="0" cy="-12" rx="%s" ry="7" fill="#ffffff" fill-opacity="0.7"/>' %
                num((foot - 0.15) * UNITS))

    def geometry(self):
        view = self.view()
        return {
            "inner": [[round(x, 3), round(y, 3)] for x, y in self.inner_world(coarse=True)],
            "opening": round(2 * self.wi(self.H), 3),
            "height": round(self.H, 3),
            "floor": round(self.inner_floor(), 3),
            "size": [round(view[2] / UNITS, 3), round(view[3] / UNITS, 3)],
            "pivot": [round(-view[0] / view[2], 4), round((view[1] + view[3]) / view[3], 4)],
        }

    def files(self):
        view = self.view()
        bd, bb = self.back("b")
        fd, fb = self.front("f")
        return document(view, bb, bd), document(view, fb, fd), view


def frange(a, b, n):
    return [a + (b - a) * i / n for i in range(n + 1)]


def lerp_profile(bottom, top, height):
    return lambda y: bottom + (top - bottom) * max(0.0, min(1.0, y / height))


# --- decorations: each is f(cup, side, gradient_prefix, defs) -> svg text -------------------------

def band_path(cup, y0, y1, grow=0.03):
    """Outline of a band around the cup between heights y0 < y1 (world), slightly proud of the wall."""
    n = 10
    left = [w2s(-(cup.wo(y) + grow), y) for y in frange(y1, y0, n)]
    right = [w2s(cup.wo(y) + grow, y) for y in frange(y0, y1, n)]
    # Bands curve with the perspective of the rim.
    bot = ellipse_arc(0, -y0 * UNITS, (cup.wo(y0) + grow) * UNITS, cup.ry * UNITS, 180, 0, 16)
    top = ellipse_arc(0, -y1 * UNITS, (cup.wo(y1) + grow) * UNITS, cup.ry * UNITS, 0, 180, 16)
    return poly_path(left + bot[1:-1] + right + top[1:-1])


def deco_heart(y=2.6, x=0.0, s=0.42, color=P.ROSE):
    def f(cup, side, g, defs):
        if side != "front":
            return ""
        cx, cy = w2s(x, y)
        return ('<path d="%s" fill="#ffffff" stroke="#ffffff" stroke-width="14" stroke-linejoin="round"/>'
                '<path d="%s" fill="%s"/>'
                '<ellipse cx="%s" cy="%s" rx="7" ry="5" fill="#ffffff" fill-opacity="0.8" '
                'transform="rotate(-30 %s %s)"/>' %
                (heart_path(cx, cy, s * UNITS), heart_path(cx, cy, s * UNITS), color,
                 num(cx - s * 45), num(cy - s * 30), num(cx - s * 45), num(cy - s * 30)))
    return f


def deco_stripes(bands):
    def f(cup, side, g, defs):
        if side != "front":
            return ""
        out = []
        for y0, y1, c in bands:
            out.append('<path d="%s" fill="%s" fill-opacity="0.9"/>' % (band_path(cup, y0, y1, 0.0), c))
        return "".join(out)
    return f


def deco_dots(colors, rows):
    def f(cup, side, g, defs):
        if side != "front":
            return ""
        out = []
        for j, (y, xs) in enumerate(rows):
            for i, x in enumerate(xs):
                cx, cy = w2s(x, y)
                out.append('<circle cx="%s" cy="%s" r="13" fill="%s" fill-opacity="0.9"/>' %
                           (num(cx), num(cy), colors[(i + j) % len(colors)]))
        return "".join(out)
    return f


def deco_frost(y1=1.4):
    def f(cup, side, g, defs):
        if side != "front":
            return ""
        defs.append(lin_grad(g + "frost", 0, 1, 0, 0, [(0, "#ffffff", 0.55), (1, "#ffffff", 0)]))
        pts_ = [p for p in cup.outer_world() if p[1] <= y1]
        pts_ = [(-cup.wo(y1), y1)] + pts_ + [(cup.wo(y1), y1)]
        return '<path d="%s" fill="url(#%sfrost)"/>' % (poly_path([w2s(*p) for p in pts_]), g)
    return f


def deco_jar(cup, side, g, defs):
    """Screw band round the top and a glass handle on the right."""
    H = cup.H
    if side == "back":
        return ""
    out = []
    # Handle: a thick glass loop.
    x0 = cup.wo(H - 1.2)
    hp = [w2s(x0 - 0.05, H - 1.0), w2s(x0 + 0.75, H - 1.15), w2s(x0 + 0.95, H - 2.3),
          w2s(x0 + 0.6, H - 3.6), w2s(x0 - 0.05, H - 3.9)]
    d = "M%s,%s C%s,%s %s,%s %s,%s" % (num(hp[0][0]), num(hp[0][1]), num(hp[1][0] + 40), num(hp[1][1]),
                                       num(hp[3][0] + 55), num(hp[3][1]), num(hp[4][0]), num(hp[4][1]))
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="34" stroke-linecap="round"/>' %
               (d, P.GLASS_LINE))
    out.append('<path d="%s" fill="none" stroke="#eef8fb" stroke-width="22" stroke-linecap="round"/>' % d)
    out.append('<path d="%s" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" '
               'transform="translate(-5,0)"/>' % d)
    # Screw band.
    defs.append(lin_grad(g + "band", 0, 0, 1, 0, [(0, "#e9b949", 1), (0.3, "#ffe7a3", 1),
                                                  (0.6, "#f6c453", 1), (1, "#d29b2e", 1)]))
    out.append('<path d="%s" fill="url(#%sband)" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' %
               (band_path(cup, H - 0.55, H, 0.06), g, darker("#d29b2e", 0.3)))
    for y in (H - 0.2, H - 0.38):
        arc = ellipse_arc(0, -y * UNITS, (cup.wo(y) + 0.06) * UNITS, cup.ry * UNITS, 175, 5, 16)
        out.append('<path d="%s" fill="none" stroke="%s" stroke-opacity="0.55" stroke-width="4"/>' %
                   (poly_path(arc, False), darker("#d29b2e", 0.2)))
    return "".join(out)


def deco_face(y=2.7):
    def f(cup, side, g, defs):
        if side != "front":
            return ""
        cx, cy = w2s(0, y)
        e = 62
        out = []
        for sx in (-1, 1):
            out.append('<ellipse cx="%s" cy="%s" rx="16" ry="20" fill="%s"/>' % (num(cx + sx * e), num(cy), P.INK_DARK))
            out.append('<circle cx="%s" cy="%s" r="6" fill="#ffffff"/>' % (num(cx + sx * e - 5), num(cy - 7)))
            out.append('<ellipse cx="%s" cy="%s" rx="22" ry="11" fill="%s" fill-opacity="0.75"/>' %
                       (num(cx + sx * (e + 34)), num(cy + 30), P.PINK))
        out.append('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="8" '
                   'stroke-linecap="round"/>' % (num(cx - 20), num(cy + 18), num(cx), num(cy + 40),
                                                 num(cx + 20), num(cy + 18), P.INK_DARK))
        return "".join(out)
    return f


def deco_sleeve(y0=1.6, y1=3.5):
    def f(cup, side, g, defs):
        if side != "front":
            return ""
        defs.append(lin_grad(g + "sleeve", 0, 0, 1, 0, [(0, darker(P.KRAFT, 0.12), 1), (0.35, lighter(P.KRAFT, 0.2), 1),
                                                        (0.75, P.KRAFT, 1), (1, darker(P.KRAFT, 0.18), 1)]))
        out = ['<path d="%s" fill="url(#%ssleeve)" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' %
               (band_path(cup, y0, y1, 0.05), g, darker(P.KRAFT, 0.35))]
        # Stitched edges and a stamped heart.
        for y in (y0 + 0.14, y1 - 0.14):
            arc = ellipse_arc(0, -y * UNITS, (cup.wo(y) - 0.05) * UNITS, cup.ry * UNITS, 172, 8, 20)
            out.append('<path d="%s" fill="none" stroke="%s" stroke-width="4" stroke-dasharray="12 9" '
                       'stroke-linecap="round"/>' % (poly_path(arc, False), lighter(P.KRAFT, 0.55)))
        cx, cy = w2s(0, (y0 + y1) / 2 - 0.05)
        out.append('<circle cx="%s" cy="%s" r="52" fill="%s"/>' % (num(cx), num(cy), P.CREAM))
        out.append('<path d="%s" fill="%s"/>' % (heart_path(cx, cy + 2, 30), P.CORAL))
        return "".join(out)
    return f


def deco_cat(cup, side, g, defs):
    H = cup.H
    out = []
    if side == "back":
        for sx in (-1, 1):
            xa = sx * (cup.wo(H) - 0.15)
            xb = sx * (cup.wo(H) - 1.15)
            tip = (sx * (cup.wo(H) - 0.35), H + 0.95)
            ear = [w2s(xa, H - 0.05), w2s(*tip), w2s(xb, H + 0.1)]
            out.append('<path d="M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" fill="%s" stroke="%s" stroke-width="6" '
                       'stroke-linejoin="round"/>' % (
                           num(ear[0][0]), num(ear[0][1]), num(ear[1][0] + sx * 8), num(ear[1][1] + 20),
                           num(ear[1][0]), num(ear[1][1]), num((ear[1][0] + ear[2][0]) / 2), num(ear[1][1] + 30),
                           num(ear[2][0]), num(ear[2][1]), P.CREAM, P.INK))
            inner = [w2s(sx * (cup.wo(H) - 0.4), H + 0.1), w2s(tip[0] - sx * 0.02, tip[1] - 0.3),
                     w2s(sx * (cup.wo(H) - 0.9), H + 0.18)]
            out.append('<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s" stroke="%s" stroke-width="10" '
                       'stroke-linejoin="round"/>' % (num(inner[0][0]), num(inner[0][1]), num(inner[1][0]),
                                                      num(inner[1][1]), num(inner[2][0]), num(inner[2][1]),
                                                      P.PINK, P.PINK))
        return "".join(out)
    # Paw print sticker.
    cx, cy = w2s(0.0, 2.4)
    out.append('<circle cx="%s" cy="%s" r="62" fill="#ffffff" fill-opacity="0.92"/>' % (num(cx), num(cy)))
    out.append('<ellipse cx="%s" cy="%s" rx="24" ry="19" fill="%s"/>' % (num(cx), num(cy + 12), P.ROSE))
    for dx, dy in ((-26, -16), (-9, -30), (9, -30), (26, -16)):
        out.append('<ellipse cx="%s" cy="%s" rx="8" ry="10" fill="%s"/>' % (num(cx + dx), num(cy + dy), P.ROSE))
    # Whiskers on the rim band.
    for sx in (-1, 1):
        for k, dy in enumerate((-8, 8)):
            x1 = sx * (cup.wo(H - 0.6) - 0.15) * UNITS
            x2 = x1 - sx * 55
            y = -(H - 0.7) * UNITS + dy
            out.append('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="5" stroke-linecap="round" '
                       'stroke-opacity="0.8"/>' % (num(x1), num(y + dy * 0.6), num(x2), num(y), P.INK))
    return "".join(out)


def deco_sparkles(spots):
    def f(cup, side, g, defs):
        if side != "front":
            return ""
        out = []
        for x, y, r, c in spots:
            cx, cy = w2s(x, y)
            out.append('<path d="%s" fill="%s" stroke="#ffffff" stroke-width="5" stroke-linejoin="round"/>' %
                       (poly_path(star_points(cx, cy, r, r * 0.45, 4, -90)), c))
        return "".join(out)
    return f


def deco_bow(y=None):
    def f(cup, side, g, defs):
        if side != "front":
            return ""
        yy = cup.H - 0.9 if y is None else y
        out = ['<path d="%s" fill="%s" stroke="%s" stroke-width="4"/>' %
               (band_path(cup, yy - 0.14, yy + 0.14, 0.03), P.PINK, darker(P.PINK, 0.25))]
        cx, cy = w2s(cup.wo(yy) * 0.45, yy)
        col, edge = P.ROSE, darker(P.ROSE, 0.3)
        for sx in (-1, 1):
            out.append('<path d="M%s,%s C%s,%s %s,%s %s,%s Z" fill="%s" stroke="%s" stroke-width="5" '
                       'stroke-linejoin="round"/>' % (num(cx), num(cy), num(cx + sx * 70), num(cy - 60),
                                                      num(cx + sx * 80), num(cy + 45), num(cx), num(cy), col, edge))
            out.append('<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s" stroke="%s" stroke-width="5" '
                       'stroke-linejoin="round"/>' % (num(cx), num(cy), num(cx + sx * 28), num(cy + 75),
                                                      num(cx + sx * 48), num(cy + 62), col, edge))
        out.append('<circle cx="%s" cy="%s" r="14" fill="%s" stroke="%s" stroke-width="5"/>' %
                   (num(cx), num(cy), lighter(P.ROSE, 0.2), edge))
        return "".join(out)
    return f


def deco_lid(cup, side, g, defs):
    """A clear dome lid propped behind the cup."""
    if side != "back":
        return ""
    H = cup.H
    r = cup.wo(H) + 0.08
    defs.append(lin_grad(g + "lid", 0, 0, 1, 0, [(0, "#ffffff", 0.85), (1, "#dcedf4", 0.7)]))
    dome = ellipse_arc(0, 0, r * UNITS, r * 0.62 * UNITS, 180, 360, 30)
    d = poly_path(dome)
    cx, cy = w2s(-0.35, H + 0.3)
    t = 'transform="translate(%s,%s) rotate(-13)"' % (num(cx), num(cy))
    return ('<g %s><path d="%s" fill="url(#%slid)" stroke="%s" stroke-width="6" stroke-linejoin="round"/>'
            '<rect x="%s" y="-8" width="%s" height="16" rx="8" fill="#ffffff" stroke="%s" stroke-width="6"/>'
            '<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>'
            '<circle cx="0" cy="%s" r="16" fill="#ffffff" stroke="%s" stroke-width="5"/></g>' %
            (t, d, g, P.GLASS_LINE, num(-r * UNITS - 6), num(2 * r * UNITS + 12), P.GLASS_LINE,
             num(-r * 60), num(-r * 25), num(-r * 45), num(-r * 52), num(-r * 10), num(-r * 60),
             num(-r * 0.62 * UNITS), P.GLASS_LINE))


def deco_star(x, y, r, color=P.HONEY):
    def f(cup, side, g, defs):
        if side != "front":
            return ""
        cx, cy = w2s(x, y)
        s = star_points(cx, cy, r * UNITS, r * UNITS * 0.5)
        return ('<path d="%s" fill="#ffffff" stroke="#ffffff" stroke-width="16" stroke-linejoin="round"/>'
                '<path d="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' %
                (poly_path(s), poly_path(s), color, darker(color, 0.2)))
    return f


def belly(bottom, mid, top, height, peak=0.42):
    """Half width that swells from bottom to a widest point and narrows again to the top."""
    def f(y):
        u = max(0.0, min(1.0, y / height))
        if u <= peak:
            return bottom + (mid - bottom) * math.sin(u / peak * math.pi / 2)
        v = (u - peak) / (1 - peak)
        return mid + (top - mid) * (1 - math.cos(v * math.pi / 2))
    return f


def tulip(height):
    def f(y):
        u = max(0.0, min(1.0, y / height))
        return 1.75 + 0.9 * u ** 2.2 - 0.08 * math.sin(u * math.pi)
    return f


def bottle(height):
    def f(y):
        u = max(0.0, min(1.0, y / height))
        return 2.55 - 0.55 * (0.5 - 0.5 * math.cos(min(1.0, max(0.0, (u - 0.35) / 0.45)) * math.pi))
    return f


def boba_cups():
    return [
        Cup(1, 6.4, lerp_profile(1.7, 2.3, 6.4), deco=[deco_heart(2.5)]),
        Cup(2, 6.9, lambda y: 2.05, corner=0.6, inner_corner=0.5, base=0.38,
            deco=[deco_stripes([(5.75, 5.95, P.PINK), (5.45, 5.6, P.MINT)])]),
        Cup(3, 5.6, lerp_profile(2.0, 2.7, 5.6), corner=0.45,
            deco=[deco_frost(1.3), deco_dots([P.MINT, P.PINK, P.BUTTER],
                                             [(4.7, [-1.6, -0.55, 0.55, 1.6]), (4.1, [-1.05, 0.0, 1.05])])]),
        Cup(4, 6.3, lambda y: 2.2, corner=0.4, base=0.36, deco=[deco_jar], extra_w=1.0),
        Cup(5, 6.6, belly(1.85, 2.55, 2.15, 6.6), curvy=True, corner=0.55, inner_corner=0.5,
            deco=[deco_face(2.7)]),
        Cup(6, 6.6, lerp_profile(1.8, 2.4, 6.6), deco=[deco_sleeve(1.6, 3.4)]),
        Cup(7, 6.2, lerp_profile(1.9, 2.25, 6.2), deco=[deco_cat], extra_top=1.0),
        Cup(8, 6.0, tulip(6.0), curvy=True, corner=0.5, inner_corner=0.45,
            deco=[deco_frost(1.6), deco_sparkles([(-1.0, 3.6, 22, P.BUTTER), (0.9, 2.5, 28, P.PINK),
                                                  (-0.2, 1.9, 18, P.MINT), (1.3, 4.3, 18, P.LAVENDER)])]),
        Cup(9, 6.8, bottle(6.8), curvy=True, corner=0.8, inner_corner=0.7, base=0.36, deco=[deco_bow()]),
        Cup(10, 6.7, lerp_profile(1.85, 2.45, 6.7), deco=[deco_lid, deco_star(0.0, 2.7, 0.55)],
            extra_top=2.0, extra_w=0.45, rim_color="#e0a93b"),
    ]
