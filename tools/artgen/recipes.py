"""Recipe button pictures: the recipe's cup filled with its colours, on a soft round badge (256 x 256)."""

import math

from svg import UNITS, num, w2s, poly_path, darker, lighter, mix, lin_grad, rad_grad, document
import palette as P

STRAW_COLOURS = [P.ROSE, "#7fd1b9", P.HONEY, "#b59bdc", "#7cc3e6", P.CORAL]


def recipe_svg(rid, colours, cup):
    size = 256
    H = cup.H
    straw_top = H + 1.7
    vx, vy, vw, vh = cup.view()
    top = max(-vy / UNITS, straw_top + 0.3)
    height = top + 0.4
    s = 222 / (height * UNITS)
    s = min(s, 214 / vw)
    ox = size / 2
    oy = size / 2 + (height * UNITS * s) / 2 - 0.4 * UNITS * s
    main = colours[0]
    defs, body = [], []
    defs.append(rad_grad("badge", [(0, lighter(main, 0.85), 1), (0.8, lighter(main, 0.7), 1),
                                   (1, lighter(main, 0.6), 1)], cx=0.5, cy=0.42, r=0.6))
    body.append('<circle cx="128" cy="128" r="124" fill="url(#badge)"/>')
    body.append('<circle cx="128" cy="128" r="120" fill="none" stroke="#ffffff" stroke-opacity="0.8" '
                'stroke-width="6"/>')
    bd, bb = cup.back("b")
    fd, fb = cup.front("f")
    defs += [bd, fd]
    g = ['<g transform="translate(%s %s) scale(%s)">' % (num(ox), num(oy), "%.4f" % s), bb]
    level = cup.inner_floor() + (H - cup.inner_floor()) * 0.84
    liq = poly_path([w2s(*p) for p in cup.liquid_world(level)])
    if len(colours) >= 2:
        c1, c2 = colours[0], colours[1]
        stops = [(0, darker(c1, 0.08), 1), (0.38, c1, 1), (0.62, c2, 1), (1, c2, 1)]
    else:
        c1 = c2 = colours[0]
        stops = [(0, darker(c1, 0.12), 1), (1, lighter(c1, 0.08), 1)]
    y_top, y_bot = -level * UNITS, -cup.inner_floor() * UNITS
    defs.append(lin_grad("liq", 0, y_bot, 0, y_top, stops, units="userSpaceOnUse"))
    g.append('<path d="%s" fill="url(#liq)"/>' % liq)
    g.append('<ellipse cx="0" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (
        num(y_top), num(cup.wi(level) * UNITS), num(cup.ry * UNITS * 0.8), lighter(c2, 0.25)))
    # Pearls resting on the floor.
    floor = cup.inner_floor()
    r = 0.3
    xs = []
    half = cup.wi(floor + r) - r - 0.05
    n = int(2 * half / (2 * r + 0.04))
    for i in range(n):
        xs.append(-half + r + i * (2 * half - 2 * r) / max(1, n - 1))
    pearl = ('<circle cx="%s" cy="%s" r="30" fill="#3a2218" stroke="#24140e" stroke-width="5"/>'
             '<circle cx="%s" cy="%s" r="8" fill="#ffffff" fill-opacity="0.7"/>')
    for i, x in enumerate(xs):
        cx, cy = w2s(x, floor + r + 0.02)
        g.append(pearl % (num(cx), num(cy), num(cx - 9), num(cy - 10)))
    for i, x in enumerate(xs[1:-1]):
        if i % 2 == 0:
            cx, cy = w2s((x + xs[i + 2]) / 2 if i + 2 < len(xs) else x, floor + 3 * r - 0.02)
            g.append(pearl % (num(cx), num(cy), num(cx - 9), num(cy - 10)))
    # A straw leaning in the drink.
    sc = STRAW_COLOURS[(rid - 1) % len(STRAW_COLOURS)]
    a = math.radians(12)
    x0, y0 = 0.35, floor + 0.5
    x1, y1 = x0 + math.sin(a) * (straw_top - y0), straw_top
    p0, p1 = w2s(x0, y0), w2s(x1, y1)
    line = "M%s,%s L%s,%s" % (num(p0[0]), num(p0[1]), num(p1[0]), num(p1[1]))
    g.append('<path d="%s" stroke="%s" stroke-width="56" stroke-linecap="round"/>' % (line, darker(sc, 0.35)))
    g.append('<path d="%s" stroke="%s" stroke-width="44" stroke-linecap="round"/>' % (line, sc))
    g.append('<path d="%s" stroke="#ffffff" stroke-width="44" stroke-dasharray="22 34"/>' % line)
    g.append('<path d="M%s,%s L%s,%s" stroke="#ffffff" stroke-opacity="0.6" stroke-width="8" '
             'stroke-linecap="round"/>' % (num(p0[0] - 12), num(p0[1]), num(p1[0] - 12), num(p1[1] + 20)))
    g.append(fb)
    g.append('</g>')
    body += g
    return document((0, 0, size, size), "\n".join(body), "".join(defs))
