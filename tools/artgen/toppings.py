"""Toppings and ice (bubble tea), pivot at the centre. Sizes are 0.5 to 1.2 world units.

Each returns (svg body, defs, half extent in user units, collider in world units).
"""

import math

from svg import num, rounded_poly, poly_path, smooth_path, star_points, heart_path, darker, lighter, lin_grad, rad_grad
import palette as P


def circle_collider(r):
    return {"shape": "circle", "radius": round(r / 100, 3)}


def box_collider(w, h):
    return {"shape": "box", "size": [round(w / 100, 3), round(h / 100, 3)]}


def poly_collider(points):
    return {"shape": "polygon", "points": [[round(x / 100, 3), round(-y / 100, 3)] for x, y in points]}


def shine(x, y, rx, ry, op=0.85, rot=-35):
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" fill-opacity="%.2f" '
            'transform="rotate(%s %s %s)"/>' % (num(x), num(y), num(rx), num(ry), op, rot, num(x), num(y)))


def ball(g, r, light, dark, edge, op=1.0):
    defs = rad_grad(g, [(0, light, op), (0.7, dark, op), (1, darker(dark, 0.15), op)], cx=0.4, cy=0.38, r=0.62)
    body = '<circle r="%s" fill="url(#%s)" stroke="%s" stroke-width="5"/>' % (num(r), g, edge)
    return body, defs


def cube(g, s, face, edge, op=1.0, top_light=0.35, rx=14):
    """A soft cube in a slight three-quarter view: front face, top face and right face."""
    h = s / 2
    d = s * 0.24
    # Front face is offset down-left, the back face up-right.
    fx0, fy0, fx1, fy1 = -h - d / 2, -h + d / 2, h - d / 2, h + d / 2
    sil = [(fx0, fy0), (fx0 + d, fy0 - d), (fx1 + d, fy0 - d), (fx1 + d, fy1 - d), (fx1, fy1), (fx0, fy1)]
    clip = '<clipPath id="%sk"><path d="%s"/></clipPath>' % (g, rounded_poly(sil, rx * 0.8))
    top = [(fx0, fy0), (fx0 + d, fy0 - d), (fx1 + d, fy0 - d), (fx1, fy0)]
    side = [(fx1, fy0), (fx1 + d, fy0 - d), (fx1 + d, fy1 - d), (fx1, fy1)]
    body = ['<g clip-path="url(#%sk)">' % g,
            '<path d="%s" fill="%s" fill-opacity="%.2f"/>' % (rounded_poly(sil, rx * 0.8), face, op),
            '<path d="%s" fill="%s" fill-opacity="%.2f"/>' % (poly_path(top), lighter(face, top_light), op),
            '<path d="%s" fill="%s" fill-opacity="%.2f"/>' % (poly_path(side), darker(face, 0.14), op),
            '<path d="M%s,%s L%s,%s L%s,%s" fill="none" stroke="%s" stroke-opacity="0.35" stroke-width="3" '
            'stroke-linejoin="round"/>' % (num(fx0 + 4), num(fy0), num(fx1), num(fy0), num(fx1), num(fy1 - 4),
                                           lighter(face, 0.7)),
            '</g>',
            '<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (
                rounded_poly(sil, rx * 0.8), edge)]
    return "".join(body), clip, h + d / 2


def t_pearl(g):
    r = 30
    b, d = ball(g, r, "#7a4a36", "#3a2218", "#24140e")
    b += shine(-10, -11, 8, 5) + '<circle cx="8" cy="-15" r="2.5" fill="#ffffff" fill-opacity="0.7"/>'
    return b, d, r + 4, circle_collider(r)


def t_jelly(g):
    s = 72
    body, clip, h = cube(g, s, "#f47b96", darker("#f47b96", 0.3), op=0.85)
    body += shine(-24, -6, 10, 6, 0.8) + '<rect x="-34" y="14" width="9" height="14" rx="4.5" fill="#ffffff" fill-opacity="0.4"/>'
    return body, clip, h + 4, box_collider(s * 1.2, s * 1.2)


def t_pudding(g):
    # A little custard pudding with a caramel top.
    body = ('<path d="M-46,34 L-34,-20 Q0,-30 34,-20 L46,34 Q0,44 -46,34 Z" fill="url(#%sp)" stroke="%s" '
            'stroke-width="5" stroke-linejoin="round"/>' % (g, darker("#f3b94a", 0.35)))
    body += ('<path d="M-35,-16 Q0,-36 35,-16 L33,-4 Q22,6 14,-2 Q4,12 -6,0 Q-16,10 -24,-2 Q-32,4 -34,-6 Z" '
             'fill="#b8662a" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % darker("#b8662a", 0.3))
    body += shine(-16, -20, 9, 4, 0.7, -10) + '<path d="M-32,14 L-28,-2" stroke="#ffffff" stroke-opacity="0.6" stroke-width="6" stroke-linecap="round"/>'
    defs = lin_grad(g + "p", 0, 0, 1, 0, [(0, "#f7c65e", 1), (0.45, "#ffe08f", 1), (1, "#efb043", 1)])
    return body, defs, 52, poly_collider([(-46, 34), (-34, -26), (34, -26), (46, 34)])


def t_redbean(g):
    beans = [(-16, 8, 20), (16, 10, -25), (0, -14, 80)]
    body = ""
    for x, y, a in beans:
        body += ('<g transform="translate(%s %s) rotate(%s)"><ellipse rx="22" ry="14" fill="#8e2f3c" stroke="%s" '
                 'stroke-width="4"/><path d="M-8,-7 Q0,-10 8,-7" fill="none" stroke="#f1c9b8" stroke-width="4" '
                 'stroke-linecap="round"/>%s</g>' % (x, y, a, darker("#8e2f3c", 0.35), shine(-8, -4, 6, 3, 0.55, 0)))
    return body, "", 42, circle_collider(34)


def t_coconut(g):
    s = 64
    body, clip, h = cube(g, s, "#fffaf0", "#cdbb9c", op=0.92, top_light=0.6)
    for x in (-22, -8, 6):
        body += '<path d="M%s,-4 L%s,30" stroke="#e8dcc4" stroke-width="3" stroke-linecap="round"/>' % (x - 3, x)
    body += shine(-24, -4, 8, 5, 0.9)
    return body, clip, h + 4, box_collider(s * 1.2, s * 1.2)


def t_aloe(g):
    s = 64
    body, clip, h = cube(g, s, "#d5efb8", "#8fbf6a", op=0.75, top_light=0.5)
    body += shine(-24, -4, 9, 5, 0.9) + shine(6, 22, 5, 3, 0.5)
    return body, clip, h + 4, box_collider(s * 1.2, s * 1.2)


def t_popping(g):
    r = 33
    b, d = ball(g, r, "#ffd08a", "#ff9838", "#e07a22", op=0.9)
    b += '<circle r="%s" fill="none" stroke="#ffffff" stroke-opacity="0.4" stroke-width="3"/>' % (r - 6)
    b += shine(-11, -12, 10, 6, 0.9) + '<circle cx="12" cy="14" r="4" fill="#ffffff" fill-opacity="0.45"/>'
    return b, d, r + 4, circle_collider(r)


def t_lychee(g):
    r = 42
    bumps = []
    for i in range(18):
        a = 2 * math.pi * i / 18
        rr = r + (2.5 if i % 2 else -1.5)
        bumps.append((rr * math.cos(a), rr * math.sin(a)))
    d = rad_grad(g, [(0, "#ffffff", 0.95), (0.75, "#f4ecdf", 0.92), (1, "#e3d4bf", 0.95)], cx=0.42, cy=0.4, r=0.6)
    body = '<path d="%s" fill="url(#%s)" stroke="#cbb79b" stroke-width="5"/>' % (smooth_path(bumps), g)
    body += ('<path d="M-18,12 Q-6,0 -10,-18 M6,20 Q14,4 24,-4" fill="none" stroke="#e6d8c3" stroke-width="4" '
             'stroke-linecap="round"/>')
    body += shine(-14, -16, 11, 6, 0.9)
    return body, d, r + 6, circle_collider(r)


def t_mango(g):
    s = 66
    body, clip, h = cube(g, s, "#ffb53d", darker("#ffb53d", 0.35), top_light=0.4)
    body += shine(-24, -4, 8, 5, 0.75)
    return body, clip, h + 4, box_collider(s * 1.2, s * 1.2)


def t_strawberry(g):
    berry = "M0,46 C-30,40 -48,10 -44,-12 C-40,-32 -18,-34 0,-28 C18,-34 40,-32 44,-12 C48,10 30,40 0,46 Z"
    d = rad_grad(g, [(0, "#ff8a8f", 1), (0.7, "#ec3f55", 1), (1, "#cf2c44", 1)], cx=0.4, cy=0.35, r=0.7)
    body = '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (
        berry, g, darker("#cf2c44", 0.3))
    for x, y in ((-22, -6), (0, -10), (22, -6), (-12, 14), (12, 14), (0, 32), (-28, 10), (28, 10)):
        body += '<ellipse cx="%s" cy="%s" rx="3" ry="4.5" fill="#ffe6a0"/>' % (x, y)
    leaves = ("M0,-28 L-26,-40 L-10,-30 L-14,-48 L0,-34 L14,-48 L10,-30 L26,-40 Z")
    body += '<path d="%s" fill="#6cc36b" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (leaves, darker("#6cc36b", 0.35))
    body += shine(-22, -14, 9, 5, 0.6)
    return body, d, 54, circle_collider(44)


def t_kiwi(g):
    r = 52
    body = '<circle r="%s" fill="#9a6b43" stroke="%s" stroke-width="5"/>' % (r, darker("#9a6b43", 0.35))
    body += '<circle r="%s" fill="url(#%s)"/>' % (r - 7, g)
    d = rad_grad(g, [(0, "#f4f8d6", 1), (0.3, "#c9e36b", 1), (1, "#86c23c", 1)])
    body += '<circle r="13" fill="#fbfde8"/>'
    for i in range(12):
        a = 2 * math.pi * i / 12
        x, y = 23 * math.cos(a), 23 * math.sin(a)
        body += '<ellipse cx="%s" cy="%s" rx="2.8" ry="5" fill="#2e2a1e" transform="rotate(%s %s %s)"/>' % (
            num(x), num(y), num(math.degrees(a) + 90), num(x), num(y))
    for i in range(24):
        a = 2 * math.pi * (i + 0.5) / 24
        body += '<path d="M%s,%s L%s,%s" stroke="#e7f2b0" stroke-width="2" stroke-opacity="0.8"/>' % (
            num(15 * math.cos(a)), num(15 * math.sin(a)), num(38 * math.cos(a)), num(38 * math.sin(a)))
    body += shine(-22, -24, 10, 5, 0.55)
    return body, d, r + 4, circle_collider(r)


def t_blueberry(g):
    r = 28
    b, d = ball(g, r, "#8a9ae0", "#4b5ea8", "#34427a")
    crown = star_points(0, -r + 9, 9, 4, 5)
    b += '<path d="%s" fill="#34427a"/>' % poly_path(crown)
    b += '<ellipse cx="0" cy="%s" rx="26" ry="24" fill="#ffffff" fill-opacity="0.12"/>' % 2
    b += shine(-10, -4, 6, 4, 0.7)
    return b, d, r + 4, circle_collider(r)


def ice_defs(g):
    return lin_grad(g, 0, 0, 1, 1, [(0, "#ffffff", 0.9), (0.5, "#dff3fc", 0.68), (1, "#bfe3f4", 0.8)])


def t_ice_cube(g):
    s = 86
    h = s / 2
    d = 18
    body = ('<rect x="%s" y="%s" width="%s" height="%s" rx="16" fill="url(#%s)" stroke="%s" stroke-width="5"/>' %
            (num(-h), num(-h), s, s, g, P.ICE_EDGE))
    body += ('<rect x="%s" y="%s" width="%s" height="%s" rx="10" fill="#ffffff" fill-opacity="0.35" stroke="#ffffff" '
             'stroke-opacity="0.7" stroke-width="3"/>' % (num(-h + d), num(-h + d), s - 2 * d, s - 2 * d))
    body += '<path d="M%s,%s L%s,%s" stroke="#ffffff" stroke-width="7" stroke-linecap="round" stroke-opacity="0.9"/>' % (
        num(-h + 12), num(h - 22), num(-h + 12), num(-h + 14))
    body += '<path d="M%s,%s L%s,%s" stroke="#ffffff" stroke-width="7" stroke-linecap="round" stroke-opacity="0.9"/>' % (
        num(-h + 22), num(-h + 11), num(h - 30), num(-h + 11))
    body += '<circle cx="%s" cy="%s" r="4" fill="#ffffff"/>' % (num(h - 16), num(h - 16))
    return body, ice_defs(g), h + 4, box_collider(s, s)


def t_ice_crushed(g):
    pts_ = [(-36, -22), (-8, -40), (28, -30), (40, 2), (22, 34), (-12, 38), (-40, 14)]
    body = '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (
        poly_path(pts_), g, P.ICE_EDGE)
    body += ('<path d="M-8,-40 L-2,-6 L28,-30 M-2,-6 L22,34 M-2,-6 L-40,14" fill="none" stroke="#ffffff" '
             'stroke-opacity="0.7" stroke-width="3" stroke-linejoin="round"/>')
    body += '<path d="M-30,-16 L-10,-32" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>'
    return body, ice_defs(g), 46, poly_collider(pts_)


def t_ice_heart(g):
    hp = heart_path(0, 2, 50)
    body = '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (hp, g, P.ICE_EDGE)
    body += '<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="3"/>' % heart_path(0, 2, 33)
    body += '<path d="M-29,-8 Q-30,-22 -19,-27" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>'
    return body, ice_defs(g), 56, poly_collider([(0, 47), (-48, 0), (-46, -32), (-22, -46), (0, -18), (22, -46),
                                               (46, -32), (48, 0)])


def t_ice_star(g):
    s = star_points(0, 4, 58, 28)
    body = '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (
        poly_path(s), g, P.ICE_EDGE)
    body += '<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="3" stroke-linejoin="round"/>' % (
        poly_path(star_points(0, 4, 36, 17)))
    body += '<path d="M-6,-38 L-14,-18" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>'
    return body, ice_defs(g), 62, circle_collider(40)


def t_ice_round(g):
    r = 48
    d = rad_grad(g, [(0, "#ffffff", 0.9), (0.6, P.ICE, 0.55), (1, "#bfe2f2", 0.75)], cx=0.38, cy=0.35, r=0.65)
    body = '<circle r="%s" fill="url(#%s)" stroke="%s" stroke-width="5"/>' % (r, g, P.ICE_EDGE)
    body += '<path d="M-30,-10 Q-26,-30 -6,-34" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>'
    body += '<circle cx="22" cy="20" r="6" fill="#ffffff" fill-opacity="0.6"/>'
    return body, d, r + 4, circle_collider(r)


def t_cream(g):
    # A piped swirl of whipped cream.
    base = ("M-58,30 Q-62,8 -40,6 Q-46,-16 -20,-18 Q-20,-40 2,-40 Q10,-56 16,-58 Q14,-40 26,-34 "
            "Q44,-24 36,-4 Q60,2 56,28 Q40,40 0,40 Q-40,42 -58,30 Z")
    body = '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (
        base, g, "#d9c6b4")
    body += ('<path d="M-40,8 Q-10,18 36,-2 M-20,-16 Q6,-8 26,-32" fill="none" stroke="#e9dccf" stroke-width="5" '
             'stroke-linecap="round"/>')
    body += shine(-30, 18, 10, 5, 0.9, 0) + shine(-6, -24, 8, 4, 0.9, -20)
    d = lin_grad(g, 0, 0, 0, 1, [(0, "#ffffff", 1), (1, "#f6ede3", 1)])
    return body, d, 64, poly_collider([(-58, 30), (-44, 2), (-20, -30), (10, -50), (40, -16), (56, 28), (0, 40)])


def t_cookie(g):
    body = ('<ellipse cx="0" cy="16" rx="48" ry="22" fill="#3d2a24" stroke="#1f1410" stroke-width="5"/>'
            '<rect x="-48" y="2" width="96" height="14" fill="#fff8ee"/>'
            '<path d="M-48,2 L-48,16 M48,2 L48,16" stroke="#1f1410" stroke-width="5"/>'
            '<ellipse cx="0" cy="0" rx="48" ry="22" fill="url(#%s)" stroke="#1f1410" stroke-width="5"/>' % g)
    for i in range(12):
        a = 2 * math.pi * i / 12
        body += '<circle cx="%s" cy="%s" r="3.2" fill="#2a1c17"/>' % (num(34 * math.cos(a)), num(15 * math.sin(a)))
    body += '<ellipse cx="0" cy="0" rx="20" ry="8" fill="none" stroke="#2a1c17" stroke-width="3"/>'
    body += shine(-22, -8, 9, 3, 0.35, -8)
    d = rad_grad(g, [(0, "#5a3f35", 1), (1, "#3d2a24", 1)])
    return body, d, 54, box_collider(100, 72)


def t_mochi(g):
    path = "M-44,20 C-50,-14 -28,-40 0,-40 C28,-40 50,-14 44,20 C40,38 -40,38 -44,20 Z"
    d = rad_grad(g, [(0, "#fff1f5", 1), (0.7, "#ffc4d3", 1), (1, "#f7a8bc", 1)], cx=0.42, cy=0.35, r=0.65)
    body = '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="5"/>' % (path, g, darker("#f7a8bc", 0.3))
    body += ('<circle cx="-14" cy="4" r="4" fill="%s"/><circle cx="14" cy="4" r="4" fill="%s"/>'
             '<path d="M-5,12 Q0,17 5,12" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>'
             '<ellipse cx="-24" cy="14" rx="7" ry="4" fill="%s" fill-opacity="0.8"/>'
             '<ellipse cx="24" cy="14" rx="7" ry="4" fill="%s" fill-opacity="0.8"/>' %
             (P.INK_DARK, P.INK_DARK, P.INK_DARK, P.ROSE, P.ROSE))
    for x, y in ((-20, -24), (6, -30), (24, -18), (-30, -6)):
        body += '<circle cx="%s" cy="%s" r="2.2" fill="#ffffff" fill-opacity="0.9"/>' % (x, y)
    body += shine(-18, -22, 11, 6, 0.8)
    return body, d, 52, box_collider(92, 74)


BOBA_TOPPINGS = [t_pearl, t_jelly, t_pudding, t_redbean, t_coconut, t_aloe, t_popping, t_lychee, t_mango,
                 t_strawberry, t_kiwi, t_blueberry, t_ice_cube, t_ice_crushed, t_ice_heart, t_ice_star,
                 t_ice_round, t_cream, t_cookie, t_mochi]
