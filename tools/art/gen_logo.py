"""The splash: the game's logo (the icon's popping bottle over the word CAPSHOT drawn as thick rounded
strokes, since the art holds no text), a row of stars under it, and the sky behind them."""
from gen_icon import build_items as icon_items
from gen_objects import star_shape
from svgkit import (OUT, WHITE, GOLD, ORANGE, RED, PINK, PURPLE, BLUE, GREEN, Grad, arc_pts, circle, ellipse,
                    group, path, polyline, rect, save)

LOGO_W, LOGO_H = 900, 900
OUTLINE = 34   # the letters' dark edge
FILL = 20      # their colour inside it

# Each letter in a 60 x 90 box, as the strokes a pen would draw.
LETTERS = {
    "C": [("pts", arc_pts(32, 45, 27, 41, 42, 318, 24))],
    "A": [("pts", [(3, 90), (30, 2), (57, 90)]), ("pts", [(15, 60), (45, 60)])],
    "P": [("pts", [(8, 90), (8, 3), (32, 3)] + arc_pts(32, 25, 22, 22, -90, 90, 12) + [(8, 47)])],
    "S": [("d", "M53,14 C45,-3 7,0 7,23 C7,45 53,41 53,66 C53,92 12,94 5,74")],
    "H": [("pts", [(6, 2), (6, 90)]), ("pts", [(54, 2), (54, 90)]), ("pts", [(6, 46), (54, 46)])],
    "O": [("ellipse", (30, 46, 25, 42))],
    "T": [("pts", [(2, 4), (58, 4)]), ("pts", [(30, 4), (30, 90)])],
}
COLOURS = [GOLD, ORANGE, RED, PINK, PURPLE, BLUE, GREEN]


def letter(ch, sw, colour):
    items = []
    for kind, data in LETTERS[ch]:
        if kind == "pts":
            items.append(polyline(data, sw, stroke=colour))
        elif kind == "d":
            items.append(path(data, sw=sw, stroke=colour))
        else:
            cx, cy, rx, ry = data
            items.append(ellipse(cx, cy, rx, ry, fill="none", sw=sw, stroke=colour))
    return items


def word(text, x0, y0, scale, advance):
    """The word twice over: every outline first, so no letter's edge cuts into its neighbour."""
    outlines, fills, shine = [], [], []
    for i, ch in enumerate(text):
        at = f"translate({x0 + i * advance} {y0}) scale({scale})"
        outlines.append(group(letter(ch, OUTLINE / scale, OUT), transform=at))
        fills.append(group(letter(ch, FILL / scale, COLOURS[i % len(COLOURS)]), transform=at))
        shine.append(group(letter(ch, FILL / scale * 0.3, WHITE), transform=at + " translate(-2 -3)",
                           opacity=0.35))
    return outlines + fills + shine


def logo(root):
    grad = Grad()
    items = [ellipse(450, 520, 330, 60, fill=OUT, opacity=0.18)]  # soft shadow under the badge
    items.append(group(icon_items(grad), transform="translate(170 10) scale(2.2)"))
    scale, advance = 1.32, 106
    width = 6 * advance + 60 * scale
    items += word("CAPSHOT", (LOGO_W - width) / 2, 620, scale, advance)
    save(root, "app/logo.svg", LOGO_W, LOGO_H, items, grad)


def logo_stars(root):
    items = []
    for i, (x, r) in enumerate(((80, 44), (210, 56), (340, 44))):
        items += star_shape(x, 62, r, 9)
    save(root, "app/logo_stars.svg", 420, 120, items)


def splash_background(root):
    grad = Grad()
    sky = grad.linear([(0, "#6ec8ff"), (0.55, "#8f9bff"), (1, "#8a6cff")], 0, 0, 0, 1)
    items = [rect(0, 0, 1080, 1920, fill=sky)]
    # Soft bubbles rising, the game's fizz.
    for x, y, r in ((140, 260, 70), (930, 420, 110), (820, 1500, 80), (210, 1650, 120), (560, 1820, 60),
                    (80, 1100, 40), (1010, 1080, 50), (470, 120, 36)):
        items.append(circle(x, y, r, fill=WHITE, opacity=0.14))
        items.append(circle(x - r * 0.35, y - r * 0.35, r * 0.22, fill=WHITE, opacity=0.22))
    save(root, "backgrounds/splash.svg", 1080, 1920, items, grad)


def build(root):
    logo(root)
    logo_stars(root)
    splash_background(root)
