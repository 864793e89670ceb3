"""Fruit-juice pictures: glasses (back and front, like the cups), fruits, toppings, decorations
and straws. Every pivot is the picture's centre except the glasses (bottom centre)."""

import math

from svg import num, poly_path, smooth_path, rounded_poly, star_points, heart_path, darker, lighter, lin_grad, \
    rad_grad
import palette as P
from cups import Cup, lerp_profile, belly, tulip, deco_jar, deco_frost, deco_stripes, deco_dots, deco_sparkles, \
    deco_star
from straws import Straw
from toppings import shine, ball, circle_collider, box_collider, cube


def juice_glasses():
    def hurricane(y):
        u = max(0.0, min(1.0, (y - 1.0) / 5.2))
        return 1.35 + 0.75 * math.sin(u * math.pi * 0.62) ** 2 + 0.35 * u ** 3

    def sundae(y):
        u = max(0.0, min(1.0, (y - 1.6) / 4.4))
        return 1.2 + 1.3 * u ** 1.6

    def goblet(y):
        u = max(0.0, min(1.0, (y - 1.5) / 4.8))
        return 1.3 + 0.95 * math.sin(min(1.0, u * 1.25) * math.pi / 2) - 0.1 * u

    return [
        Cup(1, 6.8, lambda y: 1.9, corner=0.45, deco=[deco_stripes([(5.9, 6.05, P.HONEY), (5.65, 5.75, P.CORAL)])]),
        Cup(2, 6.3, goblet, stem=(1.5, 1.2), curvy=True, corner=0.9, inner_corner=0.8, base=0.25,
            deco=[deco_sparkles([(-0.7, 4.6, 20, P.BUTTER), (0.8, 3.6, 24, P.PINK)])]),
        Cup(3, 6.3, lambda y: 2.2, corner=0.4, base=0.36, deco=[deco_jar], extra_w=1.0),
        Cup(4, 6.2, hurricane, stem=(1.0, 1.1), curvy=True, corner=0.7, inner_corner=0.6, base=0.25,
            deco=[deco_frost(1.9)]),
        Cup(5, 5.2, lerp_profile(2.2, 2.45, 5.2), corner=0.35, base=0.5,
            deco=[deco_dots([P.MINT, P.BUTTER, P.CORAL], [(4.3, [-1.5, -0.5, 0.5, 1.5])])]),
        Cup(6, 6.0, sundae, stem=(1.6, 1.15), curvy=True, corner=0.6, inner_corner=0.55, base=0.25,
            deco=[deco_star(0.0, 3.6, 0.42, P.CORAL)]),
        Cup(7, 6.5, belly(1.6, 2.45, 1.95, 6.5, 0.38), curvy=True, corner=0.7, inner_corner=0.6,
            deco=[deco_stripes([(5.7, 5.85, P.MINT)])]),
        Cup(8, 6.6, tulip(6.6), curvy=True, corner=0.5, inner_corner=0.45,
            deco=[deco_dots([P.PINK, P.SKY], [(5.2, [-1.2, 0.0, 1.2]), (4.6, [-0.6, 0.6])])]),
    ]


def juice_straws():
    return [
        Straw(1, P.HONEY, "#ffffff", "diag"),
        Straw(2, "#6cc5b0", "#ffffff", "bands", bent=True),
        Straw(3, P.CORAL, "#fff1e6", "dots", width=0.5),
        Straw(4, "#b59bdc", None, "bands", bent=True, bands=["#b59bdc", "#f7a8b8", "#ffe29a"]),
    ]


def leaf(x, y, length, angle, colour="#72c26d"):
    a = math.radians(angle)
    tx, ty = x + math.sin(a) * length, y - math.cos(a) * length
    nx, ny = math.cos(a) * length * 0.32, math.sin(a) * length * 0.32
    mx, my = (x + tx) / 2, (y + ty) / 2
    return ('<path d="M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" fill="%s" stroke="%s" stroke-width="5" '
            'stroke-linejoin="round"/><path d="M%s,%s L%s,%s" stroke="%s" stroke-width="3" stroke-opacity="0.7"/>' % (
                num(x), num(y), num(mx + nx), num(my + ny), num(tx), num(ty), num(mx - nx), num(my - ny), num(x), num(y),
                colour, darker(colour, 0.35), num(x), num(y), num(mx + (tx - mx) * 0.6), num(my + (ty - my) * 0.6),
                darker(colour, 0.25)))


def f_orange(g):
    b, d = ball(g, 68, "#ffc266", "#ff9f1c", darker("#ff9f1c", 0.35))
    for x, y in ((-20, -10), (10, 20), (25, -25), (-30, 25), (0, -35), (35, 5)):
        b += '<circle cx="%s" cy="%s" r="2.5" fill="%s" fill-opacity="0.5"/>' % (x, y, darker("#ff9f1c", 0.2))
    b += leaf(6, -66, 40, 40) + shine(-26, -26, 16, 9, 0.7)
    return b, d, 100, circle_collider(68)


def f_apple(g):
    path = "M0,-48 C30,-70 78,-50 72,0 C68,48 36,72 0,62 C-36,72 -68,48 -72,0 C-78,-50 -30,-70 0,-48 Z"
    d = rad_grad(g, [(0, "#dff07a", 1), (0.7, "#b5d33d", 1), (1, "#93b52a", 1)], cx=0.4, cy=0.35, r=0.7)
    b = '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="6"/>' % (path, g, darker("#93b52a", 0.4))
    b += '<path d="M0,-44 Q4,-66 12,-78" fill="none" stroke="#8a5a3b" stroke-width="8" stroke-linecap="round"/>'
    b += leaf(8, -64, 38, 60) + shine(-34, -22, 14, 9, 0.7)
    return b, d, 92, circle_collider(70)


def f_strawberry(g):
    berry = "M0,70 C-40,60 -66,16 -60,-16 C-54,-44 -24,-48 0,-40 C24,-48 54,-44 60,-16 C66,16 40,60 0,70 Z"
    d = rad_grad(g, [(0, "#ff8a8f", 1), (0.7, "#e8394c", 1), (1, "#c92a40", 1)], cx=0.4, cy=0.35, r=0.7)
    b = '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (
        berry, g, darker("#c92a40", 0.3))
    for x, y in ((-30, -10), (0, -16), (30, -10), (-18, 16), (18, 16), (0, 44), (-38, 14), (38, 14), (-10, 36), (12, 36)):
        b += '<ellipse cx="%s" cy="%s" rx="4" ry="6" fill="#ffe6a0"/>' % (x, y)
    b += ('<path d="M0,-40 L-36,-56 L-14,-44 L-20,-70 L0,-50 L20,-70 L14,-44 L36,-56 Z" fill="#6cc36b" stroke="%s" '
          'stroke-width="5" stroke-linejoin="round"/>' % darker("#6cc36b", 0.35))
    b += shine(-30, -20, 12, 7, 0.6)
    return b, d, 82, circle_collider(60)


def f_banana(g):
    path = "M-84,-20 C-60,40 40,56 84,-6 C88,-12 80,-20 74,-14 C30,24 -40,20 -66,-30 Z"
    d = lin_grad(g, 0, 0, 0, 1, [(0, "#fff0a0", 1), (1, "#f7cf3a", 1)])
    b = '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (
        path, g, darker("#f7cf3a", 0.4))
    b += '<path d="M-66,-30 L-84,-20 L-88,-32 Z" fill="#7a5a2a" stroke="#5b4220" stroke-width="4" stroke-linejoin="round"/>'
    b += '<path d="M-50,6 C-20,30 30,32 64,4" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="7" stroke-linecap="round"/>'
    return b, d, 96, box_collider(170, 70)


def f_kiwi(g):
    b = '<ellipse rx="70" ry="58" fill="#9a6b43" stroke="%s" stroke-width="6"/>' % darker("#9a6b43", 0.4)
    b += '<ellipse rx="60" ry="49" fill="url(#%s)"/>' % g
    d = rad_grad(g, [(0, "#f4f8d6", 1), (0.3, "#c9e36b", 1), (1, "#7cb342", 1)])
    b += '<ellipse rx="17" ry="13" fill="#fbfde8"/>'
    for i in range(14):
        a = 2 * math.pi * i / 14
        x, y = 30 * math.cos(a), 24 * math.sin(a)
        b += '<ellipse cx="%s" cy="%s" rx="3" ry="6" fill="#2e2a1e" transform="rotate(%s %s %s)"/>' % (
            num(x), num(y), num(math.degrees(a) + 90), num(x), num(y))
    b += shine(-30, -28, 12, 6, 0.5)
    return b, d, 80, circle_collider(64)


def f_blueberry(g):
    out, defs = "", ""
    for i, (x, y, r) in enumerate(((-26, 12, 34), (28, 14, 32), (0, -24, 34))):
        bb, dd = ball("%s%d" % (g, i), r, "#8a9ae0", "#5c6bc0", "#3b4687")
        out += '<g transform="translate(%s %s)">%s%s%s</g>' % (
            x, y, bb, '<path d="%s" fill="#3b4687"/>' % poly_path(star_points(0, -r + 10, 10, 4)),
            shine(-10, -4, 7, 4, 0.7))
        defs += dd
    return out, defs, 66, circle_collider(56)


def f_watermelon(g):
    rind = "M-88,-30 A88,88 0 0 0 88,-30 Z"
    flesh = "M-76,-30 A76,76 0 0 0 76,-30 Z"
    b = '<path d="%s" fill="#5fb35a" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (rind, darker("#5fb35a", 0.4))
    b += '<path d="M-82,-30 A82,82 0 0 0 82,-30 Z" fill="#e9f7d0"/>'
    b += '<path d="%s" fill="#ff6b6b"/>' % flesh
    for x, y in ((-40, -6), (-14, 4), (14, 4), (40, -6), (-24, 22), (0, 28), (24, 22)):
        b += '<ellipse cx="%s" cy="%s" rx="4" ry="7" fill="#3a2a24"/>' % (x, y)
    b += '<path d="M-60,-24 L60,-24" stroke="#ffffff" stroke-opacity="0.5" stroke-width="6" stroke-linecap="round"/>'
    return b, "", 96, box_collider(176, 90)


def f_mango(g):
    path = "M-70,8 C-74,-40 -20,-62 24,-52 C70,-42 82,6 58,38 C34,66 -60,60 -70,8 Z"
    d = rad_grad(g, [(0, "#ffe08a", 1), (0.6, "#ffb300", 1), (1, "#f08a24", 1)], cx=0.4, cy=0.35, r=0.7)
    b = '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="6"/>' % (path, g, darker("#f08a24", 0.35))
    b += '<path d="M40,36 C60,20 66,0 60,-20" fill="none" stroke="#ff7a4a" stroke-opacity="0.6" stroke-width="14" stroke-linecap="round"/>'
    b += leaf(24, -52, 36, 50) + shine(-36, -18, 14, 8, 0.7)
    return b, d, 92, circle_collider(66)


def f_grape(g):
    out, defs = "", ""
    spots = [(-30, -30), (0, -36), (30, -30), (-15, -4), (15, -4), (-28, 22), (28, 22), (0, 26), (-12, 50), (12, 50), (0, 74)]
    for i, (x, y) in enumerate(spots):
        bb, dd = ball("%s%d" % (g, i), 22, "#c38be0", "#8e44ad", "#6a2f86")
        out += '<g transform="translate(%s %s)">%s%s</g>' % (x, y - 14, bb, shine(-7, -7, 5, 3, 0.7))
        defs += dd
    out = ('<path d="M0,-54 Q4,-70 14,-80" fill="none" stroke="#8a5a3b" stroke-width="8" stroke-linecap="round"/>' +
           leaf(6, -62, 34, 70, "#7cc36b") + out)
    return out, defs, 92, circle_collider(60)


def f_pineapple(g):
    body = '<ellipse cx="0" cy="26" rx="54" ry="66" fill="url(#%s)" stroke="%s" stroke-width="6"/>' % (
        g, darker("#e8a322", 0.4))
    d = rad_grad(g, [(0, "#ffe27a", 1), (1, "#f2b13a", 1)], cx=0.4, cy=0.4, r=0.7)
    lines = ""
    for k in range(-3, 4):
        lines += '<path d="M%s,-36 L%s,90" stroke="%s" stroke-width="4" stroke-opacity="0.55"/>' % (
            num(k * 26 - 40), num(k * 26 + 40), darker("#f2b13a", 0.3))
        lines += '<path d="M%s,-36 L%s,90" stroke="%s" stroke-width="4" stroke-opacity="0.55"/>' % (
            num(k * 26 + 40), num(k * 26 - 40), darker("#f2b13a", 0.3))
    clip = '<clipPath id="%sc"><ellipse cx="0" cy="26" rx="52" ry="64"/></clipPath>' % g
    crown = "".join(leaf(0, -34, l, a, "#5fb35a") for a, l in ((-40, 50), (40, 50), (-18, 66), (18, 66), (0, 74)))
    return (crown + body + '<g clip-path="url(#%sc)">%s</g>' % (g, lines) + shine(-24, 0, 12, 18, 0.45, 15),
            d + clip, 112, box_collider(108, 150))


def f_lemon(g):
    path = "M-70,0 C-66,-30 -36,-52 0,-52 C36,-52 66,-30 70,0 C66,30 36,52 0,52 C-36,52 -66,30 -70,0 Z"
    d = rad_grad(g, [(0, "#fffac0", 1), (0.7, "#fff176", 1), (1, "#f5dc3c", 1)], cx=0.4, cy=0.35, r=0.7)
    b = '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="6"/>' % (path, g, darker("#f5dc3c", 0.4))
    b += ('<path d="M-70,0 L-82,-4 L-80,6 Z M70,0 L82,-4 L80,6 Z" fill="#f5dc3c" stroke="%s" stroke-width="4" '
          'stroke-linejoin="round"/>' % darker("#f5dc3c", 0.4))
    b += shine(-28, -20, 16, 8, 0.7, -15)
    return b, d, 90, box_collider(150, 104)


def f_peach(g):
    path = "M0,-52 C40,-74 78,-30 70,12 C62,54 30,68 0,64 C-30,68 -62,54 -70,12 C-78,-30 -40,-74 0,-52 Z"
    d = rad_grad(g, [(0, "#ffe0c8", 1), (0.6, "#ffab91", 1), (1, "#f2816a", 1)], cx=0.38, cy=0.38, r=0.7)
    b = '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="6"/>' % (path, g, darker("#f2816a", 0.35))
    b += '<path d="M0,-50 C-10,-10 -6,30 4,60" fill="none" stroke="%s" stroke-width="5" stroke-opacity="0.5"/>' % darker("#f2816a", 0.2)
    b += leaf(4, -54, 40, 35) + shine(-34, -20, 14, 9, 0.7)
    return b, d, 92, circle_collider(68)


FRUITS = [f_orange, f_apple, f_strawberry, f_banana, f_kiwi, f_blueberry, f_watermelon, f_mango, f_grape,
          f_pineapple, f_lemon, f_peach]


def citrus_wheel(g, r, peel, flesh):
    b = '<circle r="%s" fill="%s" stroke="%s" stroke-width="5"/>' % (r, peel, darker(peel, 0.35))
    b += '<circle r="%s" fill="#fffbe8"/>' % num(r - 6)
    for i in range(8):
        a0 = 2 * math.pi * i / 8 + 0.06
        a1 = 2 * math.pi * (i + 1) / 8 - 0.06
        rr = r - 11
        b += '<path d="M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z" fill="%s" stroke-linejoin="round"/>' % (
            num(4 * math.cos((a0 + a1) / 2)), num(4 * math.sin((a0 + a1) / 2)), num(rr * math.cos(a0)),
            num(rr * math.sin(a0)), num(rr), num(rr), num(rr * math.cos(a1)), num(rr * math.sin(a1)), flesh)
    b += shine(-r * 0.4, -r * 0.45, r * 0.2, r * 0.1, 0.6)
    return b


def jt_mint(g):
    b = leaf(-10, 30, 70, -30, "#6cc36b") + leaf(6, 30, 76, 25, "#7fd17a") + leaf(0, 34, 50, 0, "#5fb35a")
    return b, "", 56, circle_collider(40)


def jt_lemon(g):
    return citrus_wheel(g, 48, "#f5dc3c", "#fff176"), "", 54, circle_collider(48)


def jt_orange(g):
    return citrus_wheel(g, 50, "#ff9f1c", "#ffc266"), "", 56, circle_collider(50)


def jt_chia(g):
    b = '<circle r="40" fill="#f3f0ff" fill-opacity="0.5" stroke="#c9c1e8" stroke-width="4"/>'
    for i in range(22):
        a = 2.4 * i
        r = 6 + 30 * math.sqrt(i / 22)
        b += '<ellipse cx="%s" cy="%s" rx="3.5" ry="2.5" fill="#3a3540" transform="rotate(%s %s %s)"/>' % (
            num(r * math.cos(a)), num(r * math.sin(a)), num(math.degrees(a)), num(r * math.cos(a)), num(r * math.sin(a)))
    return b + shine(-16, -18, 9, 5, 0.8), "", 46, circle_collider(40)


def jt_ice(g):
    d = lin_grad(g, 0, 0, 1, 1, [(0, "#ffffff", 0.9), (0.5, "#dff3fc", 0.68), (1, "#bfe3f4", 0.8)])
    b = '<rect x="-40" y="-40" width="80" height="80" rx="16" fill="url(#%s)" stroke="%s" stroke-width="5"/>' % (g, P.ICE_EDGE)
    b += '<path d="M-28,22 L-28,-24 L20,-28" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>'
    return b, d, 46, box_collider(80, 80)


def jt_strawberry_slice(g):
    path = "M0,46 C-34,40 -52,6 -46,-18 C-40,-40 -14,-42 0,-32 C14,-42 40,-40 46,-18 C52,6 34,40 0,46 Z"
    b = '<path d="%s" fill="#e8394c" stroke="%s" stroke-width="5"/>' % (path, darker("#e8394c", 0.3))
    b += '<path d="M0,38 C-26,32 -40,6 -36,-12 C-30,-30 -12,-30 0,-22 C12,-30 30,-30 36,-12 C40,6 26,32 0,38 Z" fill="#ff9aa6"/>'
    b += '<path d="M0,-20 C-8,0 -6,20 0,32 C6,20 8,0 0,-20 Z" fill="#fff0f2"/>'
    for x, y in ((-24, -6), (24, -6), (-14, 18), (14, 18)):
        b += '<ellipse cx="%s" cy="%s" rx="2.5" ry="4" fill="#fff2b0"/>' % (x, y)
    return b, "", 52, circle_collider(44)


def jt_blueberries(g):
    out, d = f_blueberry(g)[:2]
    return '<g transform="scale(0.7)">%s</g>' % out, d, 48, circle_collider(40)


def jt_cherry(g):
    bb, dd = ball(g, 34, "#ff7a86", "#d7263d", "#a51d30")
    b = ('<path d="M0,-30 Q6,-60 26,-72" fill="none" stroke="#6b8e3a" stroke-width="6" stroke-linecap="round"/>' +
         '<g transform="translate(0 6)">%s%s</g>' % (bb, shine(-12, -12, 9, 5, 0.85)))
    return b, dd, 78, circle_collider(36)


def jt_pomegranate(g):
    b = ""
    for i in range(9):
        a = 2.4 * i
        r = 4 + 24 * math.sqrt(i / 9)
        x, y = r * math.cos(a), r * math.sin(a)
        b += ('<path d="%s" fill="#e53950" fill-opacity="0.9" stroke="#a51d30" stroke-width="3" stroke-linejoin="round"/>'
              '<circle cx="%s" cy="%s" r="3" fill="#ffffff" fill-opacity="0.8"/>' % (
                  rounded_poly([(x, y - 12), (x + 10, y - 2), (x + 6, y + 11), (x - 6, y + 11), (x - 10, y - 2)], 4),
                  num(x - 3), num(y - 4)))
    return b, "", 44, circle_collider(36)


def jt_coconut(g):
    b = ""
    for x, y, a in ((-18, -8, 20), (14, -14, -30), (0, 14, 70), (22, 12, 10), (-22, 18, -50)):
        b += ('<g transform="translate(%s %s) rotate(%s)"><path d="M-18,-6 Q0,-14 18,-6 L16,6 Q0,0 -16,6 Z" '
              'fill="#ffffff" stroke="#c9b89e" stroke-width="4" stroke-linejoin="round"/></g>' % (x, y, a))
    return b, "", 46, circle_collider(36)


JUICE_TOPPINGS = [jt_mint, jt_lemon, jt_orange, jt_chia, jt_ice, jt_strawberry_slice, jt_blueberries, jt_cherry,
                  jt_pomegranate, jt_coconut]


def d_umbrella(g):
    """A paper cocktail umbrella: a fan of coloured panels over a wooden stick."""
    cols = [P.ROSE, P.BUTTER, P.MINT, P.SKY, P.LAVENDER, P.CORAL]
    apex = (0, -72)
    n = 6
    rim = [(100 * math.cos(math.pi * (1 - i / n)), -8 + 26 * math.sin(math.pi * i / n)) for i in range(n + 1)]
    canopy = ""
    for i in range(n):
        (x0, y0), (x1, y1) = rim[i], rim[i + 1]
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2 + 14
        canopy += ('<path d="M%s,%s L%s,%s Q%s,%s %s,%s Z" fill="%s" stroke="%s" stroke-width="4" '
                   'stroke-linejoin="round"/>' % (num(apex[0]), num(apex[1]), num(x0), num(y0), num(mx), num(my),
                                                  num(x1), num(y1), cols[i], darker(cols[i], 0.3)))
    b = ('<g transform="rotate(-14)"><path d="M0,-72 L0,118" stroke="#c48a5a" stroke-width="8" stroke-linecap="round"/>'
         '%s<circle cx="0" cy="-74" r="7" fill="#ffffff" stroke="%s" stroke-width="4"/>'
         '<path d="M-60,-30 Q-30,-56 -6,-66" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="6" '
         'stroke-linecap="round"/></g>' % (canopy, P.INK))
    return b, "", 124, box_collider(200, 100)


def d_lemon_wheel(g):
    b = citrus_wheel(g, 70, "#f5dc3c", "#fff176")
    return b + '<path d="M0,0 L0,74" stroke="#ffffff" stroke-width="10"/>', "", 78, circle_collider(70)


def d_orange_wheel(g):
    b = citrus_wheel(g, 72, "#ff9f1c", "#ffc266")
    return b + '<path d="M0,0 L0,76" stroke="#ffffff" stroke-width="10"/>', "", 80, circle_collider(72)


def d_cherry_pick(g):
    bb, dd = ball(g, 34, "#ff7a86", "#d7263d", "#a51d30")
    b = ('<path d="M-70,70 L60,-60" stroke="#c48a5a" stroke-width="8" stroke-linecap="round"/>'
         '<path d="M50,-60 L70,-80 M60,-50 L80,-70" stroke="%s" stroke-width="8" stroke-linecap="round"/>' % P.ROSE +
         '<g transform="translate(10 -10)">%s%s</g>' % (bb, shine(-12, -12, 9, 5, 0.85)) +
         '<g transform="translate(-28 28)">%s%s</g>' % (bb, shine(-12, -12, 9, 5, 0.85)))
    return b, dd, 92, circle_collider(60)


def d_pineapple_wedge(g):
    b = ('<path d="M-80,40 L80,40 L0,-70 Z" fill="#ffe27a" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' %
         darker("#f2b13a", 0.4))
    b += '<path d="M-80,40 L80,40 L72,56 L-72,56 Z" fill="#c9a03a" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % darker("#c9a03a", 0.4)
    b += '<path d="M-40,20 L40,20 M-20,-10 L20,-10" stroke="#f2c94c" stroke-width="5" stroke-linecap="round"/>'
    b += '<path d="M0,40 L0,60" stroke="#ffffff" stroke-width="10"/>'
    b += "".join(leaf(0, -66, l, a, "#5fb35a") for a, l in ((-30, 40), (30, 40), (0, 54)))
    return b, "", 96, box_collider(160, 120)


def d_mint_sprig(g):
    b = '<path d="M0,70 L0,-40" stroke="#4f9a4a" stroke-width="7" stroke-linecap="round"/>'
    for y, s in ((40, 54), (10, 48), (-18, 40), (-42, 30)):
        b += leaf(0, y, s, -55, "#6cc36b") + leaf(0, y, s, 55, "#7fd17a")
    return b, "", 80, box_collider(100, 140)


def d_flower(g):
    b = ""
    for i in range(5):
        a = 72 * i
        b += ('<ellipse cx="0" cy="-38" rx="26" ry="40" fill="%s" stroke="%s" stroke-width="5" transform="rotate(%s)"/>' %
              (P.PINK, darker(P.ROSE, 0.25), a))
    b += '<circle r="20" fill="%s" stroke="%s" stroke-width="5"/>' % (P.BUTTER, darker(P.HONEY, 0.3))
    for i in range(6):
        a = math.radians(60 * i)
        b += '<circle cx="%s" cy="%s" r="3" fill="%s"/>' % (num(9 * math.cos(a)), num(9 * math.sin(a)), darker(P.HONEY, 0.3))
    return b, "", 84, circle_collider(70)


def d_strawberry_rim(g):
    body, d, ext, _ = f_strawberry(g)
    return body + '<path d="M0,30 L0,72" stroke="#ffffff" stroke-width="10"/>', d, ext, circle_collider(60)


DECORS = [d_umbrella, d_lemon_wheel, d_orange_wheel, d_cherry_pick, d_pineapple_wedge, d_mint_sprig, d_flower,
          d_strawberry_rim]
