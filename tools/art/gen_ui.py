"""Screen-space UI pieces: panels, buttons, round icon buttons, result stars, lock,
hint hand, tutorial arrow, ribbon and the currency counter pill."""
import math

from svgkit import (OUT, WHITE, CREAM, GOLD, GOLD_DARK, PINK, RED, GREEN, BLUE, ORANGE, PURPLE, SILVER,
                    SILVER_DARK, circle, ellipse, group, line, path, polygon, polyline, rect, rounded_poly,
                    save, star_verts, f)
from gen_objects import star_shape

BUTTON_COLOURS = {
    "green": ("#5ed37a", "#3aa857", "#9af0ad"),
    "blue": ("#4aa8ff", "#2a7fd6", "#9cd2ff"),
    "orange": ("#ffa13d", "#e0761c", "#ffd08f"),
    "pink": ("#ff6fa5", "#d94a82", "#ffb3cf"),
    "purple": ("#9b6cff", "#7448d6", "#cbb3ff"),
    "red": ("#ff5a5f", "#d63a40", "#ffa7aa"),
    "grey": ("#aeb6c6", "#848da0", "#dde2ea"),
    "yellow": ("#ffd23f", "#e0a91c", "#fff0a8"),
}


def glyph(d, w=10):
    """White glyph with a dark rim: a thick dark stroke under a white one."""
    return [path(d, sw=w + 8), path(d, sw=w, stroke=WHITE)]


def glyph_fill(d):
    return [path(d, fill=WHITE, sw=5)]


def round_button(colour, content):
    face, dark, light = BUTTON_COLOURS[colour]
    return ([circle(56, 60, 50, fill=dark, sw=6), circle(56, 54, 48, fill=face),
             path("M24,40 Q32,20 54,16", sw=7, stroke=light, opacity=0.9),
             circle(56, 57, 50, fill="none", sw=6)] + content)


def speaker(x=0):
    return glyph_fill(f"M{28 + x},46 L40,46 L54,34 L54,80 L40,68 L{28 + x},68 Z")


def note():
    return (glyph("M52,74 L52,34 L78,28 L78,66", 7) +
            [circle(46, 76, 9, fill=WHITE, sw=5), circle(72, 68, 9, fill=WHITE, sw=5)])


def slash():
    return [line(26, 84, 86, 28, 16), line(26, 84, 86, 28, 7, stroke=RED)]


def gear():
    pts = []
    for i in range(16):
        r = 34 if i % 2 == 0 else 26
        a = math.radians(i * 22.5)
        pts.append((56 + r * math.cos(a), 57 + r * math.sin(a), 3))
    d, _ = rounded_poly(pts)
    return [path(d, fill=WHITE, sw=5), circle(56, 57, 11, fill="#7448d6", sw=5)]


def icons(root):
    b = {
        "home": ("blue", glyph_fill("M56,26 L86,52 L78,52 L78,84 L62,84 L62,66 L50,66 L50,84 L34,84 L34,52 L26,52 Z")),
        "replay": ("orange", glyph("M80,60 A24,24 0 1,1 70,38", 10) + glyph_fill("M62,24 L84,34 L66,50 Z")),
        "next": ("green", glyph_fill("M40,30 L80,57 L40,84 Z")),
        "back": ("blue", glyph_fill("M78,46 L56,46 L56,32 L28,57 L56,82 L56,68 L78,68 Z")),
        "settings": ("purple", gear()),
        "sound_on": ("blue", speaker() + glyph("M64,44 Q72,57 64,70", 6) + glyph("M74,36 Q88,57 74,78", 6)),
        "sound_off": ("grey", speaker(4) + slash()),
        "music_on": ("blue", note()),
        "music_off": ("grey", note() + slash()),
        "shop": ("pink", glyph_fill("M30,44 L82,44 L76,82 L36,82 Z") + glyph("M42,46 Q42,26 56,26 Q70,26 70,46", 6)),
        "close": ("red", glyph("M38,39 L74,75 M74,39 L38,75", 11)),
        "play": ("green", glyph_fill("M44,30 L82,57 L44,84 Z")),
        "pause": ("blue", glyph_fill("M36,32 L50,32 L50,82 L36,82 Z") + glyph_fill("M62,32 L76,32 L76,82 L62,82 Z")),
        "share": ("blue", [line(40, 58, 72, 40, 14), line(40, 58, 72, 76, 14),
                            line(40, 58, 72, 40, 5, stroke=WHITE), line(40, 58, 72, 76, 5, stroke=WHITE),
                            circle(38, 58, 10, fill=WHITE, sw=5), circle(74, 38, 10, fill=WHITE, sw=5),
                            circle(74, 78, 10, fill=WHITE, sw=5)]),
        "hint": ("yellow", glyph_fill("M56,24 Q80,24 80,48 Q80,60 69,69 L67,76 L45,76 L43,69 Q32,60 32,48 "
                                       "Q32,24 56,24 Z") + glyph("M46,86 L66,86", 6) +
                 [path("M46,40 Q50,32 58,32", sw=5, stroke="#e0a91c")]),
        "video": ("orange", glyph_fill("M26,40 Q26,34 32,34 L68,34 Q74,34 74,40 L74,76 Q74,82 68,82 L32,82 "
                                        "Q26,82 26,76 Z") + glyph_fill("M74,52 L90,42 L90,74 L74,64 Z")),
    }
    for name, (colour, content) in b.items():
        save(root, f"ui/btn_{name}.svg", 112, 112, round_button(colour, content))


def panels(root):
    # Panel: 128 x 128; nine-slice insets left/right 40, top/bottom 44.
    save(root, "ui/panel.svg", 128, 128,
         [rect(4, 8, 120, 116, 34, fill="#e5c99b"), rect(4, 4, 120, 114, 34, fill=CREAM),
          rect(14, 14, 100, 96, 26, fill="none", sw=3, stroke="#f0dcb8"),
          rect(4, 4, 120, 120, 34, fill="none", sw=8)])
    save(root, "ui/panel_dark.svg", 128, 128,
         [rect(4, 4, 120, 120, 34, fill="#3a3158", opacity=0.92), rect(4, 4, 120, 120, 34, fill="none", sw=8)])
    # A locked card: the dark panel, opaque, so the scene behind a list does not show through it.
    save(root, "ui/panel_locked.svg", 128, 128,
         [rect(4, 8, 120, 116, 34, fill="#2f2848"), rect(4, 4, 120, 114, 34, fill="#3a3158"),
          rect(14, 14, 100, 96, 26, fill="none", sw=3, stroke="#4a4070"),
          rect(4, 4, 120, 120, 34, fill="none", sw=8)])
    # Buttons: 128 x 80; rows 30..46 and columns 28..100 are uniform, so nine-slice
    # insets are left/right 28, top 30, bottom 34.
    for name, (face, dark, light) in BUTTON_COLOURS.items():
        save(root, f"ui/button_{name}.svg", 128, 80,
             [rect(4, 10, 120, 66, 20, fill=dark), rect(4, 4, 120, 62, 20, fill=face),
              rect(18, 12, 92, 8, 4, fill=light, opacity=0.9),
              rect(4, 4, 120, 72, 20, fill="none", sw=6)])
    # Counter pill: 200 x 64, three-slice: left 64 (icon slot), right 32; no vertical stretch.
    save(root, "ui/counter_pill.svg", 200, 64,
         [rect(20, 10, 176, 46, 23, fill="#3a3158", opacity=0.85, sw=5),
          rect(52, 17, 124, 5, 2.5, fill=WHITE, opacity=0.18),
          circle(32, 32, 28, fill=CREAM, sw=5)])
    save(root, "ui/counter_plus.svg", 56, 56,
         [circle(28, 30, 24, fill="#3aa857", sw=5), circle(28, 27, 22, fill=GREEN),
          line(28, 16, 28, 38, 7, stroke=WHITE), line(17, 27, 39, 27, 7, stroke=WHITE),
          circle(28, 28, 24, fill="none", sw=5)])
    # Ribbon: 320 x 110, three-slice: left 64, right 64, stretch the middle horizontally.
    save(root, "ui/ribbon.svg", 320, 110,
         [polygon([(4, 40), (60, 40), (60, 96), (4, 96), (24, 68)], fill="#c93a4d", sw=6),
          polygon([(316, 40), (260, 40), (260, 96), (316, 96), (296, 68)], fill="#c93a4d", sw=6),
          polygon([(40, 84), (60, 96), (60, 84)], fill="#8f2233", sw=4),
          polygon([(280, 84), (260, 96), (260, 84)], fill="#8f2233", sw=4),
          rect(40, 12, 240, 72, 10, fill=RED, sw=6), rect(52, 22, 216, 6, 3, fill=WHITE, opacity=0.45),
          rect(40, 12, 240, 72, 10, fill="none", sw=6)])


def misc(root):
    save(root, "ui/result_star_filled.svg", 128, 128,
         star_shape(64, 68, 58, 7))
    d, _ = rounded_poly(star_verts(64, 68, 58, 29, 9, 4.6))
    di, _ = rounded_poly(star_verts(64, 70, 40, 20, 6, 3))
    save(root, "ui/result_star_empty.svg", 128, 128,
         [path(d, fill="#6d6a86", sw=7), path(di, fill="#4f4b69")])
    save(root, "ui/lock.svg", 96, 112,
         [path("M28,52 L28,36 Q28,12 48,12 Q68,12 68,36 L68,52", sw=20),
          path("M28,52 L28,36 Q28,12 48,12 Q68,12 68,36 L68,52", sw=9, stroke=SILVER),
          rect(12, 48, 72, 58, 14, fill=GOLD, sw=6), rect(20, 56, 10, 34, 5, fill=WHITE, opacity=0.5),
          circle(48, 72, 8, fill=OUT), rect(45, 74, 6, 16, 3, fill=OUT)])
    # Hint hand: white glove, index finger pointing up; the fingertip is the hot spot.
    hand = ("M42,10 Q52,8 54,18 L54,52 Q58,46 66,48 Q72,50 72,58 Q78,52 86,56 Q92,60 90,68 Q98,66 100,74 "
            "L100,100 Q100,130 76,136 L52,136 Q34,134 26,116 L12,86 Q8,76 16,72 Q24,70 30,78 L34,84 L34,18 "
            "Q34,10 42,10 Z")
    save(root, "ui/hand_pointer.svg", 112, 144,
         [path(hand, fill=WHITE, sw=6), path("M54,56 L54,72 M72,60 L72,76 M90,70 L90,82", sw=4),
          rect(34, 122, 60, 14, 6, fill=BLUE, sw=5), path("M40,24 L40,48", sw=4, stroke="#dfe6f5")])
    save(root, "ui/tutorial_arrow.svg", 96, 128,
         [path("M32,8 L64,8 L64,72 L88,72 L48,122 L8,72 L32,72 Z", fill=ORANGE, sw=6),
          path("M42,18 L42,62", sw=6, stroke="#ffd08f")])
    # Tab: 128 x 96, rounded top, flat bottom; nine-slice insets left/right 34, top 34, bottom 8.
    tab, _ = rounded_poly([(4, 4, 26), (124, 4, 26), (124, 93, 0), (4, 93, 0)])
    save(root, "ui/tab.svg", 128, 96,
         [path(tab, fill=CREAM), rect(18, 12, 92, 7, 3.5, fill=WHITE, opacity=0.8), path(tab, sw=6)])
    save(root, "ui/check.svg", 64, 64,
         [circle(32, 32, 28, fill=GREEN, sw=5), path("M18,33 L28,43 L46,23", sw=14),
          path("M18,33 L28,43 L46,23", sw=6, stroke=WHITE)])
    save(root, "ui/badge_new.svg", 96, 48,
         [rect(4, 4, 88, 40, 20, fill=RED, sw=5), rect(16, 11, 40, 5, 2.5, fill=WHITE, opacity=0.6)])


def build(root):
    icons(root)
    panels(root)
    misc(root)
