"""Fruit-juice blender and the juice flow's hint pictures.

World pictures of the blender all share one pivot, the blender's origin, where the fruits are drawn
to: the jar (back and front, so the fruits show inside it), the motor base with its spout, the
blade (pivot: its hub) and the chopper above it (pivot: its hub). The hints and the
again icon are UI squares.
"""

from svg import num, lin_grad, rad_grad, document
import palette as P
import ui

INK = P.INK
OUT = 'stroke="%s" stroke-width="7" stroke-linejoin="round" stroke-linecap="round"' % INK

# Geometry in world units (y up), shared with the scene through blender.json.
JAR_INNER = 1.8        # half-width inside the walls
JAR_FLOOR = -1.9       # the jar's floor
JAR_TOP = 2.6          # the open rim
WALL = 0.16
BASE_BOTTOM = -4.2
SPOUT = (0.0, -4.45)   # where the juice comes out
BLADE_AT = (0.0, -1.55)
CHOPPER_AT = (0.0, -0.9)


def s(v):
    """World length or coordinate to SVG units (x); negate y yourself."""
    return num(v * 100)


def jar_back():
    w, top, floor = JAR_INNER * 100, -JAR_TOP * 100, -JAR_FLOOR * 100
    defs = lin_grad("jb", 0, 0, 1, 0, [(0, P.GLASS_TINT, 0.75), (0.5, "#ffffff", 0.35), (1, P.GLASS_TINT, 0.75)])
    body = ['<path d="M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" fill="url(#jb)"/>' % (
                num(-w), num(top), num(-w), num(floor - 20), num(-w), num(floor), num(-w + 24), num(floor),
                num(w - 24), num(floor), num(w), num(floor), num(w), num(floor - 20)) + "",
            '<ellipse cx="0" cy="%s" rx="%s" ry="18" fill="%s" fill-opacity="0.5"/>' % (num(top), num(w), P.GLASS_LINE_SOFT)]
    view = (-(w + 40), top - 40, 2 * (w + 40), floor - top + 80)
    return "".join(body), defs, view


def jar_front():
    w, top, floor = JAR_INNER * 100, -JAR_TOP * 100, -JAR_FLOOR * 100
    t = WALL * 100
    body = [
        # Walls with a soft outline, a handle on the right.
        '<path d="M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s" fill="none" stroke="%s" '
        'stroke-width="%s" stroke-linejoin="round" stroke-opacity="0.9"/>' % (
            num(-w - t / 2), num(top), num(-w - t / 2), num(floor - 20), num(-w - t / 2), num(floor + t / 2),
            num(-w + 24), num(floor + t / 2), num(w - 24), num(floor + t / 2), num(w + t / 2), num(floor + t / 2),
            num(w + t / 2), num(floor - 20), num(w + t / 2), num(top), P.GLASS_LINE, num(t)),
        '<path d="M%s,%s C%s,%s %s,%s %s,%s" fill="none" stroke="%s" stroke-width="26" stroke-linecap="round"/>' % (
            num(w + t), num(top + 50), num(w + 120), num(top + 60), num(w + 120), num(floor - 90), num(w + t),
            num(floor - 70), P.GLASS_LINE),
        '<path d="M%s,%s C%s,%s %s,%s %s,%s" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round" '
        'stroke-opacity="0.7"/>' % (num(w + t), num(top + 50), num(w + 110), num(top + 62), num(w + 110),
                                    num(floor - 92), num(w + t), num(floor - 70)),
        # Rim, highlights and measuring marks.
        '<ellipse cx="0" cy="%s" rx="%s" ry="18" fill="none" stroke="%s" stroke-width="8"/>' % (
            num(top), num(w + t / 2), P.GLASS_LINE),
        '<path d="M%s,%s L%s,%s" stroke="#ffffff" stroke-width="18" stroke-linecap="round" stroke-opacity="0.6"/>' % (
            num(-w + 40), num(top + 40), num(-w + 40), num(floor - 60)),
        '<path d="M%s,%s L%s,%s" stroke="#ffffff" stroke-width="8" stroke-linecap="round" stroke-opacity="0.5"/>' % (
            num(-w + 78), num(top + 60), num(-w + 78), num(top + 160)),
    ]
    for i in range(1, 4):
        y = floor + (top - floor) * i / 4.0
        body.append('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % (
            num(w - 60), num(y), num(w - 16), num(y), P.GLASS_LINE))
    view = (-(w + 40), top - 40, 2 * (w + 40) + 110, floor - top + 80)
    return "".join(body), "", view


def base():
    top, bottom = -JAR_FLOOR * 100 - 10, -BASE_BOTTOM * 100
    w_top, w_bottom = 205, 235
    defs = lin_grad("bb", 0, 0, 0, 1, [(0, P.CORAL, 1), (1, "#e86f5c", 1)])
    defs += lin_grad("bs", 0, 0, 1, 0, [(0, "#d9d2c8", 1), (0.5, "#ffffff", 1), (1, "#c9c0b4", 1)])
    sx, sy = SPOUT[0] * 100, -SPOUT[1] * 100
    body = [
        '<path d="M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z" fill="url(#bb)" %s/>' % (
            num(-w_top), num(top), num(-w_bottom), num(bottom - 30), num(-w_bottom), num(bottom),
            num(-w_bottom + 30), num(bottom), num(w_bottom - 30), num(bottom), num(w_bottom), num(bottom),
            num(w_bottom), num(bottom - 30), num(w_top), num(top), OUT),
        '<rect x="%s" y="%s" width="%s" height="26" rx="13" fill="%s" %s/>' % (
            num(-w_top - 12), num(top - 14), num(2 * w_top + 24), P.CREAM, OUT),
        # A dial and two buttons.
        '<circle cx="-120" cy="%s" r="34" fill="%s" %s/>' % (num(top + 110), P.CREAM, OUT),
        '<path d="M-120,%s L-120,%s" stroke="%s" stroke-width="8" stroke-linecap="round"/>' % (
            num(top + 110), num(top + 84), INK),
        '<circle cx="105" cy="%s" r="18" fill="%s" %s/>' % (num(top + 92), P.MINT, OUT),
        '<circle cx="150" cy="%s" r="18" fill="%s" %s/>' % (num(top + 92), P.BUTTER, OUT),
        # The spout the juice runs from.
        '<path d="M%s,%s L%s,%s L%s,%s L%s,%s Z" fill="url(#bs)" %s/>' % (
            num(sx - 46), num(bottom - 40), num(sx + 46), num(bottom - 40), num(sx + 26), num(sy),
            num(sx - 26), num(sy), OUT),
        '<path d="M%s,%s L%s,%s" stroke="#ffffff" stroke-width="6" stroke-opacity="0.6" '
        'stroke-linecap="round"/>' % (num(-w_top + 30), num(top + 40), num(-w_top + 14), num(bottom - 40)),
    ]
    view = (-w_bottom - 20, top - 30, 2 * w_bottom + 40, sy - top + 40)
    return "".join(body), defs, view


def blade():
    defs = lin_grad("bl", 0, 0, 1, 0, [(0, "#c9d3da", 1), (0.5, "#ffffff", 1), (1, "#aab7c0", 1)])
    body = ['<path d="M-80,0 Q-40,-26 0,0 Q40,26 80,0 Q40,-8 0,0 Q-40,8 -80,0 Z" fill="url(#bl)" %s/>'
            % OUT.replace("7", "5"),
            '<circle cx="0" cy="0" r="14" fill="%s" %s/>' % (P.GLASS_LINE, OUT.replace("7", "5"))]
    return "".join(body), defs, (-90, -36, 180, 72)


def chopper():
    """A second cutter above the blade that chops up and down while the blender runs."""
    defs = lin_grad("ch", 0, 0, 1, 0, [(0, "#c9d3da", 1), (0.5, "#ffffff", 1), (1, "#aab7c0", 1)])
    body = ['<rect x="-8" y="-10" width="16" height="60" rx="8" fill="%s" %s/>' % (P.GLASS_LINE, OUT.replace("7", "4")),
            '<path d="M-62,-8 L-14,-20 L0,-44 L14,-20 L62,-8 L14,4 L0,28 L-14,4 Z" fill="url(#ch)" %s/>'
            % OUT.replace("7", "5"),
            '<circle cx="0" cy="-8" r="10" fill="%s"/>' % P.TEAL]
    return "".join(body), defs, (-72, -54, 144, 114)


# Hint pictures, 256 x 256: a hand that holds, a hand that taps, a phone to tilt.
def hand(x, y, scale=1.0):
    g = '<g transform="translate(%s %s) scale(%s)">' % (num(x), num(y), num(scale))
    return (g + '<path d="M0,0 L0,-70 Q0,-86 16,-86 Q32,-86 32,-70 L32,-22 Q34,-36 50,-34 Q64,-32 64,-16 '
            'Q68,-28 82,-26 Q96,-22 94,-6 Q100,-14 112,-10 Q124,-4 122,12 L118,60 Q112,100 70,108 L30,108 '
            'Q6,104 -10,80 L-44,30 Q-52,14 -38,6 Q-24,0 -12,14 Z" fill="%s" %s/>'
            '<path d="M32,-20 L32,10 M64,-14 L64,12 M94,-4 L94,16" stroke="%s" stroke-width="5" '
            'stroke-linecap="round" fill="none"/></g>' % (P.PEACH, OUT, INK))


def hint_hold():
    rings = "".join('<circle cx="104" cy="86" r="%s" fill="none" stroke="%s" stroke-width="8" stroke-opacity="%s"/>'
                    % (r, P.ROSE, op) for r, op in ((30, 0.9), (52, 0.55), (74, 0.3)))
    return rings + hand(88, 112, 1.0), ""


def hint_tap():
    burst = "".join('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="10" stroke-linecap="round"/>' % (
        104 + dx * 40, 70 + dy * 40, 104 + dx * 62, 70 + dy * 62, P.HONEY) for dx, dy in
        ((-1, 0), (1, 0), (0, -1), (-0.7, -0.7), (0.7, -0.7)))
    return burst + '<circle cx="104" cy="70" r="18" fill="%s"/>' % P.HONEY + hand(88, 100, 1.0), ""


def hint_tilt():
    defs = lin_grad("screen", 0, 0, 0, 1, [(0, P.SKY, 1), (1, P.MINT, 1)])
    phone = ('<g transform="rotate(-24 128 134)"><rect x="78" y="40" width="100" height="180" rx="22" fill="%s" %s/>'
             '<rect x="90" y="60" width="76" height="136" rx="10" fill="url(#screen)"/>'
             '<path d="M104,150 Q128,120 152,150 L148,186 L108,186 Z" fill="%s" %s/></g>'
             % (P.CREAM, OUT, P.CORAL, OUT.replace("7", "5")))
    arrow = ('<path d="M40,120 Q30,60 86,30" fill="none" stroke="%s" stroke-width="12" stroke-linecap="round"/>'
             '<path d="M70,22 L92,28 L82,50" fill="none" stroke="%s" stroke-width="12" stroke-linecap="round" '
             'stroke-linejoin="round"/>' % (P.ROSE, P.ROSE))
    drops = "".join('<path d="M%s,%s q-12,18 0,26 q12,-8 0,-26 Z" fill="%s" %s/>' % (x, y, P.CORAL,
                                                                                    OUT.replace("7", "4"))
                    for x, y in ((206, 176), (222, 206)))
    return arrow + phone + drops, defs


def icon_again():
    return ui.glyph("M92,44 A36,36 0 1 0 98,76 M92,22 L92,46 L68,46"), ""


WORLD = {"blender_jar_back": jar_back, "blender_jar": jar_front, "blender_base": base, "blender_blade": blade,
         "blender_chopper": chopper}
HINTS = {"hint_hold": hint_hold, "hint_tap": hint_tap, "hint_tilt": hint_tilt}


def geometry():
    """What the scene needs of the blender, in world units relative to the blender's origin."""
    return {
        "jarInnerHalfWidth": JAR_INNER, "jarFloor": JAR_FLOOR, "jarTop": JAR_TOP, "wall": WALL,
        "baseBottom": BASE_BOTTOM, "spout": list(SPOUT), "blade": list(BLADE_AT), "chopper": list(CHOPPER_AT),
    }
