"""Scene pictures: café wall backgrounds (11.25 x 20, pivot at the centre) and the counter strip
(pivot on the line where cups stand, at the horizontal centre)."""

import math

from svg import UNITS, num, w2s, poly_path, rounded_poly, heart_path, star_points, darker, lighter, mix, \
    lin_grad, rad_grad, document
import palette as P

W, H = 11.25, 20.0


def background(theme):
    """theme: dict with wall colours and accent colours."""
    hw, hh = W / 2 * UNITS, H / 2 * UNITS
    view = (-hw, -hh, W * UNITS, H * UNITS)
    wall_top, wall_bot, stripe = theme["wall"]
    defs, body = [], []
    defs.append(lin_grad("wall", 0, 0, 0, 1, [(0, wall_top, 1), (1, wall_bot, 1)]))
    body.append('<rect x="%s" y="%s" width="%s" height="%s" fill="url(#wall)"/>' % (
        num(-hw), num(-hh), num(W * UNITS), num(H * UNITS)))
    # Wallpaper: broad soft stripes with a tiny dot between them.
    n = 9
    sw = W * UNITS / n
    for i in range(0, n, 2):
        body.append('<rect x="%s" y="%s" width="%s" height="%s" fill="%s" fill-opacity="0.5"/>' % (
            num(-hw + i * sw + sw * 0.5), num(-hh), num(sw * 0.9), num(H * UNITS), stripe))
    for i in range(n):
        for j in range(13):
            x = -hw + (i + 1) * sw
            y = -hh + 80 + j * 150 + (75 if i % 2 else 0)
            if y < 300:
                body.append('<circle cx="%s" cy="%s" r="7" fill="%s" fill-opacity="0.45"/>' % (
                    num(x), num(y), theme["dot"]))
    # A soft glow where the drink is made.
    defs.append(rad_grad("glow", [(0, "#ffffff", 0.55), (0.6, "#ffffff", 0.18), (1, "#ffffff", 0)]))
    body.append('<ellipse cx="0" cy="-80" rx="520" ry="700" fill="url(#glow)"/>')
    # Side decorations, muted so that they stay behind the play.
    body.append('<g opacity="0.8">%s</g>' % frame_picture(-430, -250, theme))
    body.append('<g opacity="0.8">%s</g>' % shelf(-430, 40, theme))
    body.append('<g opacity="0.85">%s</g>' % garland(theme))
    # Wainscot below the chair rail.
    rail = 330
    body.append('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (
        num(-hw), rail, num(W * UNITS), num(hh - rail), theme["panel"]))
    for i in range(6):
        x = -hw + 30 + i * (W * UNITS - 60) / 6
        body.append('<rect x="%s" y="%s" width="%s" height="%s" rx="16" fill="none" stroke="%s" stroke-width="6" '
                    'stroke-opacity="0.7"/>' % (num(x + 14), rail + 50, num((W * UNITS - 60) / 6 - 28), 420,
                                                darker(theme["panel"], 0.12)))
    body.append('<rect x="%s" y="%s" width="%s" height="34" fill="%s"/>' % (num(-hw), rail - 17, num(W * UNITS),
                                                                          lighter(theme["panel"], 0.45)))
    body.append('<rect x="%s" y="%s" width="%s" height="8" fill="%s" fill-opacity="0.6"/>' % (
        num(-hw), rail + 17, num(W * UNITS), darker(theme["panel"], 0.2)))
    return document(view, "\n".join(body), "".join(defs)), view


def frame_picture(cx, cy, theme):
    """A small framed drawing of a drink."""
    out = ['<rect x="%s" y="%s" width="190" height="240" rx="26" fill="%s" stroke="%s" stroke-width="10"/>' % (
        num(cx - 95), num(cy - 120), lighter(theme["accent"], 0.75), darker(P.WOOD, 0.1))]
    out.append('<path d="M%s,%s L%s,%s L%s,%s L%s,%s Z" fill="#ffffff" fill-opacity="0.8" stroke="%s" '
               'stroke-width="6" stroke-linejoin="round"/>' % (
                   num(cx - 45), num(cy - 50), num(cx + 45), num(cy - 50), num(cx + 33), num(cy + 80),
                   num(cx - 33), num(cy + 80), P.GLASS_LINE))
    out.append('<path d="M%s,%s L%s,%s L%s,%s L%s,%s Z" fill="%s"/>' % (
        num(cx - 41), num(cy - 15), num(cx + 41), num(cy - 15), num(cx + 31), num(cy + 75), num(cx - 31),
        num(cy + 75), theme["accent"]))
    for dx in (-18, 0, 18, -9, 9):
        out.append('<circle cx="%s" cy="%s" r="8" fill="%s"/>' % (num(cx + dx), num(cy + 62 - (10 if dx in (-9, 9) else 0)), P.INK))
    out.append('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="14" stroke-linecap="round"/>' % (
        num(cx + 8), num(cy + 40), num(cx + 24), num(cy - 92), P.ROSE))
    return "".join(out)


def shelf(cx, cy, theme):
    out = []
    # Two jars on a little shelf.
    out.append('<rect x="%s" y="%s" width="200" height="26" rx="10" fill="%s" stroke="%s" stroke-width="6"/>' % (
        num(cx - 100), num(cy), P.WOOD, darker(P.WOOD, 0.3)))
    out.append('<path d="M%s,%s l0,46 l34,-46 Z" fill="%s"/>' % (num(cx - 70), num(cy + 24), darker(P.WOOD, 0.2)))
    out.append('<path d="M%s,%s l0,46 l-34,-46 Z" fill="%s"/>' % (num(cx + 70), num(cy + 24), darker(P.WOOD, 0.2)))
    jar = ('<rect x="%s" y="%s" width="%s" height="%s" rx="18" fill="#ffffff" fill-opacity="0.75" stroke="%s" '
           'stroke-width="6"/><rect x="%s" y="%s" width="%s" height="22" rx="8" fill="%s" stroke="%s" stroke-width="5"/>')
    out.append(jar % (num(cx - 85), num(cy - 110), 80, 110, P.GLASS_LINE, num(cx - 90), num(cy - 128), 90,
                      theme["accent"], darker(theme["accent"], 0.3)))
    for dx, dy in ((-62, -20), (-45, -22), (-28, -20), (-54, -38), (-36, -38), (-45, -56)):
        out.append('<circle cx="%s" cy="%s" r="9" fill="%s"/>' % (num(cx + dx), num(cy + dy), P.INK))
    out.append(jar % (num(cx + 10), num(cy - 80), 70, 80, P.GLASS_LINE, num(cx + 5), num(cy - 96), 80,
                      P.BUTTER, darker(P.BUTTER, 0.3)))
    out.append('<path d="%s" fill="%s"/>' % (heart_path(cx + 45, cy - 42, 18), P.ROSE))
    return "".join(out)


def garland(theme):
    """Bunting across the wall, behind where the dispenser hangs and above the menu's subtitle."""
    out = []
    y0 = -800
    pts_ = []
    for i in range(41):
        x = -W / 2 * UNITS + i * W * UNITS / 40
        pts_.append((x, y0 + 60 * math.sin(math.pi * i / 40) - 0))
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="5"/>' % (poly_path(pts_, False), darker(P.WOOD, 0.2)))
    cols = theme["flags"]
    for k, i in enumerate(range(2, 40, 4)):
        x, y = pts_[i]
        c = cols[k % len(cols)]
        out.append('<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (
            num(x - 34), num(y - 2), num(x + 34), num(y + 2), num(x), num(y + 70), c, darker(c, 0.25)))
    return "".join(out)


def counter():
    """The counter the cup stands on; the pivot is on the standing line."""
    hw = W / 2 * UNITS
    top_back, top_front, lip = 0.55, -0.3, -0.62
    bottom = -5.2
    view = (-hw, -(top_back + 1.6) * UNITS, W * UNITS, (top_back + 1.6 - bottom) * UNITS)
    defs, body = [], []
    defs.append(lin_grad("ctop", 0, 0, 0, 1, [(0, "#f6e2c8", 1), (1, "#ecd0ae", 1)]))
    defs.append(lin_grad("clip_", 0, 0, 0, 1, [(0, P.WOOD, 1), (1, P.WOOD_DARK, 1)]))
    defs.append(lin_grad("cfront", 0, 0, 0, 1, [(0, "#f3a7b4", 1), (1, "#e98c9e", 1)]))
    yb, yf, yl, ybot = -top_back * UNITS, -top_front * UNITS, -lip * UNITS, -bottom * UNITS
    body.append('<rect x="%s" y="%s" width="%s" height="%s" fill="url(#cfront)"/>' % (num(-hw), num(yl), num(W * UNITS),
                                                                                   num(ybot - yl)))
    # Front boards.
    for i in range(1, 12):
        x = -hw + i * W * UNITS / 12
        body.append('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="6" stroke-opacity="0.55"/>' % (
            num(x), num(yl + 10), num(x), num(ybot), darker("#e98c9e", 0.15)))
        body.append('<path d="M%s,%s L%s,%s" stroke="#ffffff" stroke-width="4" stroke-opacity="0.35"/>' % (
            num(x + 6), num(yl + 10), num(x + 6), num(ybot)))
    # Shadow under the lip.
    defs.append(lin_grad("lipshade", 0, 0, 0, 1, [(0, P.SHADOW, 0.28), (1, P.SHADOW, 0)]))
    body.append('<rect x="%s" y="%s" width="%s" height="40" fill="url(#lipshade)"/>' % (num(-hw), num(yl), num(W * UNITS)))
    # Top surface and its front edge.
    body.append('<rect x="%s" y="%s" width="%s" height="%s" fill="url(#ctop)"/>' % (num(-hw), num(yb), num(W * UNITS),
                                                                                 num(yf - yb)))
    body.append('<rect x="%s" y="%s" width="%s" height="%s" fill="url(#clip_)"/>' % (num(-hw), num(yf), num(W * UNITS),
                                                                                  num(yl - yf)))
    body.append('<path d="M%s,%s L%s,%s" stroke="#ffffff" stroke-opacity="0.7" stroke-width="6"/>' % (
        num(-hw), num(yf + 4), num(hw), num(yf + 4)))
    body.append('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="6"/>' % (num(-hw), num(yb), num(hw), num(yb),
                                                                          darker("#ecd0ae", 0.15)))
    body.append('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="6"/>' % (num(-hw), num(yl), num(hw), num(yl),
                                                                          darker(P.WOOD_DARK, 0.25)))
    # Soft speckles on the top.
    for x, y in ((-480, -20), (-300, 10), (-120, -30), (150, 15), (340, -25), (470, 5), (-40, 20), (250, -5)):
        body.append('<ellipse cx="%s" cy="%s" rx="14" ry="4" fill="#ffffff" fill-opacity="0.5"/>' % (x, y))
    # A potted plant on the left end and a jar of straws on the right end.
    body.append(plant(-455, 5))
    body.append(straw_jar(455, 5))
    return document(view, "\n".join(body), "".join(defs)), view


def plant(cx, cy):
    out = []
    for a, l, c in ((-40, 120, "#7cc48a"), (-12, 150, "#8fd19a"), (20, 135, "#6db57c"), (48, 110, "#86cc92")):
        r = math.radians(a)
        tx, ty = cx + math.sin(r) * l, cy - 60 - math.cos(r) * l
        mx, my = cx + math.sin(r) * l * 0.5 - 20 * math.cos(r), cy - 60 - math.cos(r) * l * 0.5 - 10
        out.append('<path d="M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" fill="%s" stroke="%s" stroke-width="5" '
                   'stroke-linejoin="round"/>' % (num(cx), num(cy - 60), num(mx - 25), num(my), num(tx), num(ty),
                                                  num(mx + 30), num(my + 10), num(cx), num(cy - 60), c, darker(c, 0.35)))
    out.append('<path d="M%s,%s L%s,%s L%s,%s L%s,%s Z" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (
        num(cx - 62), num(cy - 80), num(cx + 62), num(cy - 80), num(cx + 48), num(cy), num(cx - 48), num(cy),
        P.CORAL, darker(P.CORAL, 0.35)))
    out.append('<rect x="%s" y="%s" width="140" height="26" rx="10" fill="%s" stroke="%s" stroke-width="6"/>' % (
        num(cx - 70), num(cy - 96), lighter(P.CORAL, 0.2), darker(P.CORAL, 0.35)))
    out.append('<ellipse cx="%s" cy="%s" rx="70" ry="10" fill="%s" fill-opacity="0.18"/>' % (num(cx), num(cy + 2), P.SHADOW))
    return "".join(out)


def straw_jar(cx, cy):
    out = ['<ellipse cx="%s" cy="%s" rx="62" ry="10" fill="%s" fill-opacity="0.18"/>' % (num(cx), num(cy + 2), P.SHADOW)]
    for dx, a, c in ((-22, -14, P.ROSE), (0, 4, "#7fd1b9"), (18, 16, P.HONEY), (-8, -4, "#b59bdc")):
        r = math.radians(a)
        x0, y0 = cx + dx, cy - 20
        x1, y1 = x0 + math.sin(r) * 230, y0 - math.cos(r) * 230
        out.append('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="22" stroke-linecap="round"/>' % (
            num(x0), num(y0), num(x1), num(y1), darker(c, 0.3)))
        out.append('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="14" stroke-linecap="round"/>' % (
            num(x0), num(y0), num(x1), num(y1), c))
    out.append('<rect x="%s" y="%s" width="104" height="120" rx="24" fill="#ffffff" fill-opacity="0.55" stroke="%s" '
               'stroke-width="6"/>' % (num(cx - 52), num(cy - 120), P.GLASS_LINE))
    out.append('<path d="M%s,%s L%s,%s" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>' % (
        num(cx - 32), num(cy - 96), num(cx - 32), num(cy - 30)))
    return "".join(out)


THEMES = [
    # The café of the bubble-tea mode.
    {"wall": ("#fff1e0", "#fde3cb", "#fbe0c6"), "dot": "#f3b8a6", "panel": "#bfe6d4", "accent": "#f7a8b8",
     "flags": [P.PINK, P.BUTTER, P.MINT, P.LAVENDER, P.SKY]},
    {"wall": ("#f1f9ec", "#dff1dc", "#e3f3dc"), "dot": "#a9d9a0", "panel": "#ffd7a8", "accent": "#ffb53d",
     "flags": [P.BUTTER, P.CORAL, P.MINT]},
    {"wall": ("#fdeef4", "#f8dbe6", "#f9dfe9"), "dot": "#eaa5bd", "panel": "#c9b6e4", "accent": "#f27a93",
     "flags": [P.ROSE, P.CREAM, P.LAVENDER]},
    {"wall": ("#eef6fd", "#d9ebf8", "#deedf8"), "dot": "#9ecbe8", "panel": "#ffe29a", "accent": "#7cc3e6",
     "flags": [P.SKY, P.BUTTER, P.PINK]},
]
