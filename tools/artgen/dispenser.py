"""Dispenser assemblies: a shelf beam (pivot at its top centre) with one or two taps hanging below.

Each tap is two pictures with the same pivot, the nozzle tip: tap_*_tint.svg (white and grey, the
liquid in the tank, tinted by the game) drawn first and tap_*.svg (glass, lid, spout) over it.
"""

from svg import UNITS, num, w2s, poly_path, rounded_poly, ellipse_arc, heart_path, darker, lighter, lin_grad, \
    rad_grad, document
import palette as P

BEAM_H = 0.9         # beam height, from the pivot down
NOZZLE_Y = -4.0      # nozzle tips, below the pivot
WIDTH = 11.0


class Tap:
    def __init__(self, name, tank_w, offset, lid_color):
        self.name = name
        self.w = tank_w          # tank width
        self.off = offset        # tank centre x relative to the nozzle
        self.lid = lid_color
        self.top = -NOZZLE_Y - BEAM_H   # tap height above its nozzle
        self.tank_bottom = 0.78
        self.tank_top = self.top - 0.32

    def view(self):
        x0 = self.off - self.w / 2 - 0.25
        x1 = self.off + self.w / 2 + 0.25
        x0 = min(x0, -0.9)
        x1 = max(x1, 0.9)
        return (x0 * UNITS, -(self.top + 0.05) * UNITS, (x1 - x0) * UNITS, (self.top + 0.2) * UNITS)

    def tank_outline(self, inset=0.0):
        c, hw = self.off, self.w / 2 - inset
        y0, y1 = self.tank_bottom + inset, self.tank_top - inset * 0.5
        r = 0.45 - inset
        pts = [w2s(c - hw, y1), w2s(c + hw, y1), w2s(c + hw, y0), w2s(c - hw, y0)]
        return rounded_poly(pts, r * UNITS)

    def collider(self):
        x0 = self.off - self.w / 2
        x1 = self.off + self.w / 2
        return {"shape": "box", "center": [round((x0 + x1) / 2, 3), round(self.top / 2, 3)],
                "size": [round(x1 - x0, 3), round(self.top, 3)]}

    def tint_svg(self):
        """The liquid in the tank, white with grey shading so that a multiply tint keeps the shading."""
        c, hw = self.off, self.w / 2 - 0.09
        level = self.tank_bottom + (self.tank_top - self.tank_bottom) * 0.78
        defs = [lin_grad("tint", 0, 0, 1, 0, [(0, "#d9d9d9", 1), (0.25, "#ffffff", 1), (0.6, "#f2f2f2", 1),
                                              (1, "#bdbdbd", 1)]),
                '<clipPath id="tank"><path d="%s"/></clipPath>' % self.tank_outline(0.09)]
        # Wavy surface.
        n = 16
        wave = []
        for i in range(n + 1):
            x = c - hw - 0.1 + (2 * hw + 0.2) * i / n
            y = level + (0.05 if i % 2 else -0.02)
            wave.append(w2s(x, y))
        body = ['<g clip-path="url(#tank)">',
                '<path d="M%s,%s %s L%s,%s L%s,%s Z" fill="url(#tint)"/>' % (
                    num(wave[0][0]), num(wave[0][1]), " ".join("L%s,%s" % (num(x), num(y)) for x, y in wave[1:]),
                    num(w2s(c + hw + 0.2, 0)[0]), num(w2s(0, self.tank_bottom - 0.1)[1]),
                    num(w2s(c - hw - 0.2, 0)[0]), num(w2s(0, self.tank_bottom - 0.1)[1])),
                # Lighter band under the surface and a few rising bubbles.
                '<path d="%s" fill="none" stroke="#ffffff" stroke-width="10" stroke-linejoin="round"/>' % poly_path(
                    [(x, y + 6) for x, y in wave], False),
                '</g>']
        for bx, by, br in ((-0.45, 1.3, 0.09), (-0.25, 1.75, 0.06), (0.35, 1.1, 0.07), (0.5, 1.9, 0.05)):
            cx, cy = w2s(c + bx * self.w / 2.4, by)
            body.append('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" stroke="#d0d0d0" stroke-width="3"/>' % (
                num(cx), num(cy), num(br * UNITS)))
        # The stream mouth of the nozzle shows the liquid too.
        body.append('<rect x="-11" y="-10" width="22" height="12" rx="5" fill="#e6e6e6"/>')
        return document(self.view(), "\n".join(body), "".join(defs))

    def svg(self):
        c, hw = self.off, self.w / 2
        defs, body = [], []
        # Glass tank.
        defs.append(lin_grad("glass", 0, 0, 1, 0, [(0, "#ffffff", 0.55), (0.3, "#ffffff", 0.12), (0.8, "#ffffff", 0.08),
                                                   (1, "#e3f1f7", 0.5)]))
        body.append('<path d="%s" fill="url(#glass)" stroke="%s" stroke-width="7"/>' % (self.tank_outline(), P.GLASS_LINE))
        body.append('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="4"/>' %
                    self.tank_outline(0.07))
        # Shine streaks.
        x = c - hw + 0.28
        a, b = w2s(x, self.tank_top - 0.35), w2s(x, self.tank_bottom + 0.45)
        body.append('<path d="M%s,%s L%s,%s" stroke="#ffffff" stroke-opacity="0.8" stroke-width="18" '
                    'stroke-linecap="round"/>' % (num(a[0]), num(a[1]), num(b[0]), num(b[1])))
        a, b = w2s(x + 0.25, self.tank_top - 0.4), w2s(x + 0.25, self.tank_top - 0.9)
        body.append('<path d="M%s,%s L%s,%s" stroke="#ffffff" stroke-opacity="0.7" stroke-width="8" '
                    'stroke-linecap="round"/>' % (num(a[0]), num(a[1]), num(b[0]), num(b[1])))
        # Measuring ticks on the right.
        for i in range(4):
            y = self.tank_bottom + 0.45 + i * 0.38
            a, b = w2s(c + hw - 0.2, y), w2s(c + hw - (0.42 if i % 2 == 0 else 0.32), y)
            body.append('<path d="M%s,%s L%s,%s" stroke="#ffffff" stroke-opacity="0.85" stroke-width="6" '
                        'stroke-linecap="round"/>' % (num(a[0]), num(a[1]), num(b[0]), num(b[1])))
        # Lid: a rounded pastel cap with a rim.
        lid_y0, lid_y1 = self.tank_top - 0.12, self.top
        defs.append(lin_grad("lid", 0, 0, 0, 1, [(0, lighter(self.lid, 0.35), 1), (1, self.lid, 1)]))
        lid = [w2s(c - hw - 0.1, lid_y1), w2s(c + hw + 0.1, lid_y1), w2s(c + hw + 0.14, lid_y0),
               w2s(c - hw - 0.14, lid_y0)]
        body.append('<path d="%s" fill="url(#lid)" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' %
                    (rounded_poly(lid, 12), darker(self.lid, 0.35)))
        a, b = w2s(c - hw + 0.05, lid_y1 - 0.1), w2s(c + hw - 0.05, lid_y1 - 0.1)
        body.append('<path d="M%s,%s L%s,%s" stroke="#ffffff" stroke-opacity="0.6" stroke-width="6" '
                    'stroke-linecap="round"/>' % (num(a[0]), num(a[1]), num(b[0]), num(b[1])))
        # Spout: a chrome block under the tank and a short nozzle.
        defs.append(lin_grad("chrome", 0, 0, 1, 0, [(0, "#9fb2bd", 1), (0.3, "#f4f8fa", 1), (0.55, "#c9d6dd", 1),
                                                    (1, "#8aa0ac", 1)]))
        block = [w2s(-0.42, self.tank_bottom + 0.12), w2s(0.42, self.tank_bottom + 0.12), w2s(0.34, 0.4),
                 w2s(-0.34, 0.4)]
        edge = "#6f8794"
        # Neck from the tank to the block when the tank sits off the nozzle.
        if abs(c) > 0.01:
            neck = [w2s(min(c, 0) - 0.1, self.tank_bottom + 0.12), w2s(max(c, 0) + 0.1, self.tank_bottom + 0.12),
                    w2s(max(c, 0) + 0.1, self.tank_bottom - 0.12), w2s(min(c, 0) - 0.1, self.tank_bottom - 0.12)]
            body.insert(0, '<path d="%s" fill="url(#chrome)" stroke="%s" stroke-width="6"/>' % (rounded_poly(neck, 8), edge))
        body.append('<path d="%s" fill="url(#chrome)" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' %
                    (rounded_poly(block, 10), edge))
        nozzle = [w2s(-0.17, 0.44), w2s(0.17, 0.44), w2s(0.14, 0.0), w2s(-0.14, 0.0)]
        body.append('<path d="%s" fill="url(#chrome)" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' %
                    (rounded_poly(nozzle, 6), edge))
        body.append('<ellipse cx="0" cy="-2" rx="14" ry="5" fill="%s"/>' % darker(edge, 0.3))
        # Lever with a candy knob, leaning towards the outside of the tank.
        side = 1 if c <= 0 else -1
        if abs(c) < 0.01:
            side = 1
        lx0, ly0 = w2s(0.22 * side, 0.58)
        lx1, ly1 = w2s(0.62 * side, 0.98)
        body.append('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="16" stroke-linecap="round"/>' % (
            num(lx0), num(ly0), num(lx1), num(ly1), edge))
        body.append('<path d="M%s,%s L%s,%s" stroke="#eef3f6" stroke-width="8" stroke-linecap="round"/>' % (
            num(lx0), num(ly0), num(lx1), num(ly1)))
        defs.append(rad_grad("knob", [(0, "#ffb3b8", 1), (1, P.ROSE, 1)], cx=0.4, cy=0.35, r=0.6))
        body.append('<circle cx="%s" cy="%s" r="17" fill="url(#knob)" stroke="%s" stroke-width="5"/>' % (
            num(lx1), num(ly1), darker(P.ROSE, 0.35)))
        body.append('<circle cx="%s" cy="%s" r="5" fill="#ffffff" fill-opacity="0.85"/>' % (num(lx1 - 5), num(ly1 - 5)))
        return document(self.view(), "\n".join(body), "".join(defs))


def beam_svg(tap_xs, taps):
    """The shelf the taps hang from, with hangers at the taps' places."""
    hw = WIDTH / 2
    defs, body = [], []
    view = (-hw * UNITS - 10, -10, WIDTH * UNITS + 20, 1.45 * UNITS + 10)
    # Hangers first so that the beam covers their tops.
    for x, tap in zip(tap_xs, taps):
        cx = x + tap.off
        for dx in (-tap.w / 2 + 0.35, tap.w / 2 - 0.35):
            a, b = w2s(cx + dx, -0.5), w2s(cx + dx, -BEAM_H - 0.2)
            body.append('<path d="M%s,%s L%s,%s" stroke="#8aa0ac" stroke-width="16" stroke-linecap="round"/>'
                        '<path d="M%s,%s L%s,%s" stroke="#e6edf1" stroke-width="6" stroke-linecap="round"/>' %
                        (num(a[0]), num(a[1]), num(b[0]), num(b[1]), num(a[0] - 2), num(a[1]), num(b[0] - 2), num(b[1])))
    # Scalloped fabric trim under the beam.
    n = 16
    step = WIDTH / n
    for i in range(n):
        x0 = -hw + i * step
        col = P.PINK if i % 2 == 0 else P.CREAM
        p = "M%s,%s L%s,%s L%s,%s Q%s,%s %s,%s Z" % (
            num(x0 * UNITS), num(BEAM_H * UNITS - 5), num((x0 + step) * UNITS), num(BEAM_H * UNITS - 5),
            num((x0 + step) * UNITS), num((BEAM_H + 0.22) * UNITS), num((x0 + step / 2) * UNITS),
            num((BEAM_H + 0.62) * UNITS), num(x0 * UNITS), num((BEAM_H + 0.22) * UNITS))
        body.append('<path d="%s" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' %
                    (p, col, darker(P.PINK, 0.3)))
    # Wooden beam.
    defs.append(lin_grad("wood", 0, 0, 0, 1, [(0, lighter(P.WOOD, 0.3), 1), (0.5, P.WOOD, 1), (1, P.WOOD_DARK, 1)]))
    body.append('<rect x="%s" y="0" width="%s" height="%s" rx="22" fill="url(#wood)" stroke="%s" stroke-width="7"/>' %
                (num(-hw * UNITS), num(WIDTH * UNITS), num(BEAM_H * UNITS), darker(P.WOOD_DARK, 0.3)))
    body.append('<path d="M%s,16 L%s,16" stroke="#ffffff" stroke-opacity="0.45" stroke-width="7" stroke-linecap="round"/>'
                % (num(-hw * UNITS + 30), num(hw * UNITS - 30)))
    for gx, gy, gl in ((-4.3, 0.42, 1.2), (-1.2, 0.58, 1.6), (2.1, 0.36, 1.1), (3.9, 0.62, 0.9)):
        body.append('<path d="M%s,%s q%s,-8 %s,0" fill="none" stroke="%s" stroke-opacity="0.5" stroke-width="5" '
                    'stroke-linecap="round"/>' % (num(gx * UNITS), num(gy * UNITS), num(gl * 50), num(gl * 100),
                                                   P.WOOD_DARK))
    # A little sign plate with a heart in the middle.
    body.append('<rect x="-70" y="14" width="140" height="62" rx="24" fill="%s" stroke="%s" stroke-width="6"/>' %
                (P.CREAM, darker(P.WOOD_DARK, 0.2)))
    body.append('<path d="%s" fill="%s"/>' % (heart_path(0, 44, 20), P.ROSE))
    for sx in (-1, 1):
        body.append('<circle cx="%s" cy="45" r="7" fill="%s"/>' % (sx * 50, darker(P.WOOD, 0.2)))
    return document(view, "\n".join(body), "".join(defs)), view


def assemblies():
    one = Tap("tap_one", 2.5, 0.0, P.MINT)
    left = Tap("tap_two_left", 1.9, -0.28, P.MINT)
    right = Tap("tap_two_right", 1.9, 0.28, P.PEACH)
    return {
        "TubeOne": ("dispenser_one", [(0.0, one, "TubeOneTapOne")]),
        "TubeTwo": ("dispenser_two", [(-1.05, left, "TubeTwoTapOne"), (1.05, right, "TubeTwoTapTwo")]),
    }
