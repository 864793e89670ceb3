"""UI pictures on a 128 x 128 square: toolbar and menu icons, button and panel backgrounds.

Object icons are coloured; control glyphs (back, play, next, close) are white so that they sit on
any coloured button. Every outline is the soft cocoa ink of the game.
"""

import math

from svg import num, poly_path, rounded_poly, star_points, heart_path, darker, lighter, lin_grad, rad_grad, \
    document
import palette as P

INK = P.INK
OUT = 'stroke="%s" stroke-width="7" stroke-linejoin="round" stroke-linecap="round"' % INK


def icon_cup():
    defs = lin_grad("liq", 0, 0, 0, 1, [(0, "#f7a8b8", 1), (1, "#ee7f98", 1)])
    body = ['<path d="M78,8 L62,74" stroke="%s" stroke-width="20" stroke-linecap="round"/>' % INK,
            '<path d="M78,8 L62,74" stroke="#7fd1b9" stroke-width="10" stroke-linecap="round"/>',
            '<path d="M32,44 L96,44 L88,116 L40,116 Z" fill="url(#liq)"/>',
            '<path d="M34,44 L94,44 L92,60 L36,60 Z" fill="#ffffff" fill-opacity="0.45"/>']
    for x, y in ((50, 104), (64, 106), (78, 104), (57, 92), (71, 92)):
        body.append('<circle cx="%s" cy="%s" r="7" fill="%s"/>' % (x, y, P.INK_DARK))
    body += ['<path d="M28,36 L100,36 L90,118 L38,118 Z" fill="#ffffff" fill-opacity="0.25" %s/>' % OUT,
             '<rect x="22" y="28" width="84" height="14" rx="7" fill="#ffffff" %s/>' % OUT,
             '<path d="M40,54 L46,106" stroke="#ffffff" stroke-width="6" stroke-linecap="round" stroke-opacity="0.8"/>']
    return "".join(body), defs


def icon_straw():
    body = ['<path d="M38,118 L62,44 Q66,30 80,26 L104,18" fill="none" stroke="%s" stroke-width="26" '
            'stroke-linecap="round" stroke-linejoin="round"/>' % INK,
            '<path d="M38,118 L62,44 Q66,30 80,26 L104,18" fill="none" stroke="%s" stroke-width="13" '
            'stroke-linecap="round" stroke-linejoin="round"/>' % P.ROSE,
            '<path d="M38,118 L62,44 Q66,30 80,26 L104,18" fill="none" stroke="#ffffff" stroke-width="13" '
            'stroke-dasharray="9 11"/>',
            '<path d="M58,60 L62,48" stroke="%s" stroke-width="3"/>' % INK]
    return "".join(body), ""


def icon_topping():
    defs = rad_grad("pearl", [(0, "#7a4a36", 1), (1, "#2e1a12", 1)], cx=0.4, cy=0.35, r=0.65)
    body = []
    for x, y, r in ((42, 84, 24), (86, 84, 24), (64, 50, 24)):
        body.append('<circle cx="%s" cy="%s" r="%s" fill="url(#pearl)" %s/>' % (x, y, r, OUT))
        body.append('<ellipse cx="%s" cy="%s" rx="8" ry="5" fill="#ffffff" fill-opacity="0.85" '
                    'transform="rotate(-35 %s %s)"/>' % (x - 8, y - 9, x - 8, y - 9))
    return "".join(body), defs


def icon_ice():
    defs = lin_grad("ice", 0, 0, 1, 1, [(0, "#ffffff", 1), (1, "#bfe3f4", 1)])
    body = ['<rect x="22" y="30" width="76" height="76" rx="18" fill="url(#ice)" %s/>' % OUT.replace(INK, "#4f88a3"),
            '<rect x="36" y="44" width="48" height="48" rx="10" fill="none" stroke="#ffffff" stroke-width="5"/>',
            '<path d="M32,90 L32,44" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>',
            '<path d="%s" fill="#ffffff" stroke="#4f88a3" stroke-width="5" stroke-linejoin="round"/>' %
            poly_path(star_points(100, 28, 20, 7, 4))]
    return "".join(body), defs


def icon_camera():
    defs = lin_grad("cam", 0, 0, 0, 1, [(0, lighter(P.CORAL, 0.2), 1), (1, P.CORAL, 1)])
    body = ['<rect x="44" y="22" width="40" height="20" rx="8" fill="%s" %s/>' % (lighter(P.CORAL, 0.3), OUT),
            '<rect x="14" y="36" width="100" height="74" rx="20" fill="url(#cam)" %s/>' % OUT,
            '<circle cx="64" cy="73" r="26" fill="#ffffff" %s/>' % OUT,
            '<circle cx="64" cy="73" r="15" fill="%s"/>' % P.SKY,
            '<circle cx="58" cy="67" r="5" fill="#ffffff"/>',
            '<circle cx="97" cy="52" r="6" fill="%s"/>' % P.BUTTER]
    return "".join(body), defs


def glyph(d, extra=""):
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="30" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="%s" fill="none" stroke="#ffffff" stroke-width="16" stroke-linecap="round" stroke-linejoin="round"/>'
            % (d, INK, d)) + extra


def icon_back():
    return glyph("M70,30 L36,64 L70,98 M38,64 L96,64"), ""


def icon_next():
    return glyph("M58,30 L92,64 L58,98 M90,64 L32,64"), ""


def icon_close():
    return glyph("M38,38 L90,90 M90,38 L38,90"), ""


def icon_play():
    tri = rounded_poly([(42, 26), (104, 64), (42, 102)], 14)
    return ('<path d="%s" fill="#ffffff" stroke="%s" stroke-width="8" stroke-linejoin="round"/>' % (tri, INK), "")


def icon_lock():
    defs = lin_grad("gold", 0, 0, 0, 1, [(0, "#ffe08a", 1), (1, "#f2b33d", 1)])
    body = ['<path d="M40,60 L40,42 Q40,18 64,18 Q88,18 88,42 L88,60" fill="none" stroke="%s" stroke-width="22" '
            'stroke-linecap="round"/>' % INK,
            '<path d="M40,60 L40,42 Q40,18 64,18 Q88,18 88,42 L88,60" fill="none" stroke="#cfd8de" stroke-width="9" '
            'stroke-linecap="round"/>',
            '<rect x="24" y="54" width="80" height="62" rx="16" fill="url(#gold)" %s/>' % OUT,
            '<circle cx="64" cy="80" r="9" fill="%s"/>' % INK,
            '<path d="M64,84 L64,98" stroke="%s" stroke-width="8" stroke-linecap="round"/>' % INK,
            '<path d="M34,66 L34,100" stroke="#ffffff" stroke-width="6" stroke-linecap="round" stroke-opacity="0.7"/>']
    return "".join(body), defs


def speaker():
    return ('<path d="M18,50 L38,50 L62,28 L62,100 L38,78 L18,78 Z" fill="#ffffff" stroke="%s" stroke-width="8" '
            'stroke-linejoin="round"/>' % INK)


def icon_sound_on():
    waves = ('<path d="M76,48 Q86,64 76,80 M88,36 Q106,64 88,92" fill="none" stroke="%s" stroke-width="20" '
             'stroke-linecap="round"/><path d="M76,48 Q86,64 76,80 M88,36 Q106,64 88,92" fill="none" stroke="#ffffff" '
             'stroke-width="8" stroke-linecap="round"/>' % INK)
    return speaker() + waves, ""


def icon_sound_off():
    cross = glyph("M78,50 L106,78 M106,50 L78,78").replace('stroke-width="30"', 'stroke-width="24"').replace(
        'stroke-width="16"', 'stroke-width="10"')
    return speaker() + cross, ""


def phone():
    return ('<rect x="40" y="18" width="48" height="92" rx="12" fill="#ffffff" stroke="%s" stroke-width="8"/>'
            '<rect x="48" y="30" width="32" height="58" rx="4" fill="%s"/>'
            '<circle cx="64" cy="98" r="4" fill="%s"/>' % (INK, P.SKY, INK))


def icon_vibration_on():
    w = ('<path d="M26,40 L18,52 L28,64 L18,76 L26,88 M102,40 L110,52 L100,64 L110,76 L102,88" fill="none" '
         'stroke="%s" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>' % INK)
    return phone() + w, ""


def icon_vibration_off():
    slash = ('<path d="M22,106 L106,22" stroke="%s" stroke-width="22" stroke-linecap="round"/>'
             '<path d="M22,106 L106,22" stroke="%s" stroke-width="10" stroke-linecap="round"/>' % (INK, P.ROSE))
    return phone() + slash, ""


def icon_star():
    defs = lin_grad("st", 0, 0, 0, 1, [(0, "#ffe58f", 1), (1, "#f5b731", 1)])
    s = star_points(64, 68, 56, 26)
    body = ['<path d="%s" fill="url(#st)" %s/>' % (rounded_poly(s, 8), OUT),
            '<path d="M46,52 L56,44" stroke="#ffffff" stroke-width="8" stroke-linecap="round" stroke-opacity="0.85"/>']
    return "".join(body), defs


def button_bg(colour):
    """Plain rounded button; 9-slice borders of 40 units keep the corners and the lip intact."""
    defs = lin_grad("bt", 0, 0, 0, 1, [(0, lighter(colour, 0.25), 1), (1, colour, 1)])
    body = ['<rect x="4" y="8" width="120" height="116" rx="34" fill="%s"/>' % darker(colour, 0.28),
            '<rect x="4" y="4" width="120" height="110" rx="34" fill="url(#bt)"/>',
            '<rect x="4" y="4" width="120" height="120" rx="34" fill="none" stroke="%s" stroke-width="6"/>' % darker(colour, 0.45),
            '<path d="M38,20 L90,20" stroke="#ffffff" stroke-opacity="0.6" stroke-width="8" stroke-linecap="round"/>']
    return "".join(body), defs


def panel_bg():
    body = ['<rect x="4" y="6" width="120" height="118" rx="36" fill="%s"/>' % darker(P.CREAM_2, 0.2),
            '<rect x="4" y="4" width="120" height="114" rx="36" fill="%s" stroke="%s" stroke-width="6"/>' % (P.CREAM, darker(P.CREAM_2, 0.35)),
            '<rect x="16" y="16" width="96" height="90" rx="26" fill="none" stroke="%s" stroke-width="4" '
            'stroke-dasharray="10 8" stroke-opacity="0.8"/>' % P.PEACH]
    return "".join(body), ""


def slot_bg():
    body = ['<rect x="6" y="6" width="116" height="116" rx="30" fill="#ffffff" stroke="%s" stroke-width="6"/>' % P.PEACH,
            '<rect x="14" y="84" width="100" height="30" rx="15" fill="%s" fill-opacity="0.5"/>' % P.CREAM_2]
    return "".join(body), ""


ICONS = {
    "icon_cup": icon_cup, "icon_straw": icon_straw, "icon_topping": icon_topping, "icon_ice": icon_ice,
    "icon_camera": icon_camera, "icon_back": icon_back, "icon_next": icon_next, "icon_close": icon_close,
    "icon_play": icon_play, "icon_lock": icon_lock, "icon_sound_on": icon_sound_on,
    "icon_sound_off": icon_sound_off, "icon_vibration_on": icon_vibration_on,
    "icon_vibration_off": icon_vibration_off, "icon_star": icon_star,
    "button_bg": lambda: button_bg("#ffffff"), "button_pink": lambda: button_bg(P.PINK),
    "button_mint": lambda: button_bg(P.TEAL), "button_yellow": lambda: button_bg(P.HONEY),
    "panel_bg": panel_bg, "slot_bg": slot_bg,
}


def icon_star_off():
    s = star_points(64, 68, 56, 26)
    body = ['<path d="%s" fill="#efe3d6" %s/>' % (rounded_poly(s, 8), OUT.replace(INK, "#c9b3a2")),
            '<path d="M46,52 L56,44" stroke="#ffffff" stroke-width="8" stroke-linecap="round" stroke-opacity="0.7"/>']
    return "".join(body), ""


def globe(fill):
    return ('<circle cx="64" cy="64" r="44" fill="%s" %s/>'
            '<ellipse cx="64" cy="64" rx="18" ry="44" fill="none" stroke="%s" stroke-width="6"/>'
            '<path d="M22,50 L106,50 M22,78 L106,78 M64,20 L64,108" stroke="%s" stroke-width="6" fill="none"/>'
            % (fill, OUT, INK, INK))


def icon_language_on():
    return globe(P.SKY), ""


def icon_language_off():
    return globe("#e9e1d8"), ""


# Pictures that are not square: drawn at their own proportions, so nothing is stretched out of shape.
def wide_button(colour, w, h):
    r = h * 0.42
    defs = lin_grad("wb", 0, 0, 0, 1, [(0, lighter(colour, 0.3), 1), (1, colour, 1)])
    body = ['<rect x="8" y="14" width="%s" height="%s" rx="%s" fill="%s"/>' % (w - 16, h - 20, r, darker(colour, 0.3)),
            '<rect x="8" y="6" width="%s" height="%s" rx="%s" fill="url(#wb)" stroke="%s" stroke-width="6"/>'
            % (w - 16, h - 22, r, darker(colour, 0.42)),
            '<path d="M%s,26 L%s,26" stroke="#ffffff" stroke-opacity="0.55" stroke-width="12" stroke-linecap="round"/>'
            % (r + 10, w - r - 10)]
    return "".join(body), defs


def round_button(colour, size):
    c = size / 2.0
    defs = lin_grad("rb", 0, 0, 0, 1, [(0, lighter(colour, 0.35), 1), (1, colour, 1)])
    body = ['<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (c, c + 6, c - 8, darker(colour, 0.3)),
            '<circle cx="%s" cy="%s" r="%s" fill="url(#rb)" stroke="%s" stroke-width="6"/>' % (c, c - 2, c - 10, darker(colour, 0.42)),
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" fill-opacity="0.45"/>' % (c, c * 0.45, c * 0.45, c * 0.16)]
    return "".join(body), defs


def card(w, h, fill, edge, dashed):
    body = ['<rect x="8" y="14" width="%s" height="%s" rx="56" fill="%s" fill-opacity="0.35"/>' % (w - 16, h - 20, P.SHADOW),
            '<rect x="8" y="6" width="%s" height="%s" rx="56" fill="%s" stroke="%s" stroke-width="8"/>' % (w - 16, h - 22, fill, edge)]
    if dashed:
        body.append('<rect x="32" y="30" width="%s" height="%s" rx="40" fill="none" stroke="%s" stroke-width="5" '
                    'stroke-dasharray="16 12" stroke-opacity="0.8"/>' % (w - 64, h - 70, P.PEACH))
    return "".join(body), ""


def ribbon(w, h):
    """The banner behind a popup's or the menu's title."""
    m = h * 0.3
    body = ['<path d="M0,%s L%s,%s L%s,%s L0,%s L%s,%s Z" fill="%s" %s/>' % (m, m * 1.6, m, m * 1.6, h, h, m * 0.8, (m + h) / 2, P.ROSE, OUT),
            '<path d="M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" fill="%s" %s/>'
            % (w, m, w - m * 1.6, m, w - m * 1.6, h, w, h, w - m * 0.8, (m + h) / 2, P.ROSE, OUT),
            '<rect x="%s" y="6" width="%s" height="%s" rx="%s" fill="%s" %s/>' % (m, w - 2 * m, h - m - 6, (h - m) * 0.3, P.PINK, OUT),
            '<path d="M%s,%s L%s,%s" stroke="#ffffff" stroke-opacity="0.5" stroke-width="10" stroke-linecap="round"/>'
            % (m + 40, 26, w - m - 40, 26)]
    return "".join(body), ""


def icon_made():
    """The mark on a recipe's tile once it has been drunk to the end: a rosette with a tick."""
    body = ['<circle cx="64" cy="64" r="50" fill="%s" %s/>' % (P.ROSE, OUT),
            '<circle cx="64" cy="64" r="36" fill="none" stroke="#ffffff" stroke-width="5" stroke-opacity="0.6"/>',
            '<path d="M42,66 L58,82 L88,48" fill="none" stroke="#ffffff" stroke-width="13" stroke-linecap="round" '
            'stroke-linejoin="round"/>']
    return "".join(body), ""


def sparkles():
    """A burst of little stars and dots for the moments worth a cheer."""
    colours = [P.HONEY, P.ROSE, "#ffffff", P.TEAL, P.SKY]
    body = []
    for k in range(10):
        a = 2 * math.pi * k / 10 + 0.3
        r = 40 + 14 * (k % 3)
        x, y = 64 + r * math.cos(a), 64 + r * math.sin(a)
        size = 9 + 4 * (k % 2)
        c = colours[k % len(colours)]
        body.append('<path d="%s" fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>'
                    % (rounded_poly(star_points(x, y, size, size * 0.42), 1.5), c, darker(c, 0.3)))
    for k in range(8):
        a = 2 * math.pi * (k + 0.5) / 8
        body.append('<circle cx="%s" cy="%s" r="3.5" fill="%s"/>'
                    % (num(64 + 26 * math.cos(a)), num(64 + 26 * math.sin(a)), colours[(k + 2) % len(colours)]))
    return "".join(body), ""


def hint_hand():
    """A pointing hand, for the first-time hint over the taps."""
    body = ['<path d="M54,22 Q54,12 63,12 Q72,12 72,22 L72,58 L92,62 Q106,65 104,80 L100,104 Q97,118 82,118 '
            'L60,118 Q50,118 44,110 L26,86 Q20,78 27,73 Q34,68 41,75 L54,88 Z" fill="#ffffff" %s/>' % OUT,
            '<path d="M72,62 L72,80 M86,66 L86,82" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % INK,
            '<path d="M40,20 L30,10 M86,20 L96,10" stroke="%s" stroke-width="6" stroke-linecap="round" '
            'stroke-opacity="0.7"/>' % P.ROSE]
    return "".join(body), ""


ICONS.update({"icon_star_off": icon_star_off, "icon_language_on": icon_language_on,
              "icon_language_off": icon_language_off, "icon_made": icon_made, "sparkles": sparkles,
              "hint_hand": hint_hand})

PANELS = {
    "button_wide_pink": (720, 200, lambda: wide_button(P.ROSE, 720, 200)),
    "button_wide_mint": (720, 200, lambda: wide_button(P.TEAL, 720, 200)),
    "button_wide_yellow": (720, 200, lambda: wide_button(P.HONEY, 720, 200)),
    "button_small_pink": (400, 150, lambda: wide_button(P.ROSE, 400, 150)),
    "button_small_mint": (400, 150, lambda: wide_button(P.TEAL, 400, 150)),
    "button_round_white": (180, 180, lambda: round_button("#ffffff", 180)),
    "button_round_pink": (180, 180, lambda: round_button(P.PINK, 180)),
    "card_cream": (900, 1300, lambda: card(900, 1300, P.CREAM, darker(P.CREAM_2, 0.35), True)),
    "card_square": (900, 900, lambda: card(900, 900, P.CREAM, darker(P.CREAM_2, 0.35), True)),
    "card_tall": (260, 1000, lambda: card(260, 1000, P.CREAM, darker(P.CREAM_2, 0.35), False)),
    "pill_note": (600, 140, lambda: wide_button(P.INK, 600, 140)),
    "card_wide": (1000, 320, lambda: card(1000, 320, P.CREAM, darker(P.CREAM_2, 0.35), False)),
    "ribbon": (760, 200, lambda: ribbon(760, 200)),
}
