"""Backgrounds and the eleven theme decorations.

Every theme is a 1080 x 1920 (9:16) overlay: pieces along the top and bottom
edges, the play area in the middle left clear.  Suggested background gradients
per theme go to backgrounds/themes.json."""
import json
import math
import random

from svgkit import (SKY_GRADIENTS, OUT, WHITE, GOLD, GOLD_DARK, PINK, RED, GREEN, BLUE, ORANGE, PURPLE, SILVER, CREAM,
                    Grad, circle, ellipse, group, line, path, polygon, polyline, rect, rounded_poly, save,
                    star_points, f)

W, H = 1080, 1920
S = 8  # outline width for decor

THEMES = [
    ("kitchen", "#ffe9c7", "#ffc9a3"),
    ("beach", "#7fd8ff", "#fff1c4"),
    ("space", "#1d1b4a", "#4b2c7a"),
    ("forest", "#bdf0c3", "#5fb878"),
    ("candy", "#ffd1ea", "#c7b8ff"),
    ("snow", "#d9f1ff", "#ffffff"),
    ("city_night", "#243a73", "#6c4fa3"),
    ("desert", "#ffd38a", "#ff9f6b"),
    ("underwater", "#5fd4f0", "#1f5fa6"),
    ("party", "#ffb8d9", "#ffe08a"),
    ("lab", "#d6f5ef", "#a9c9f0"),
]


def wave_band(y, amp, n, fill, bottom=H, phase=0, sw=S):
    pts = [(0, bottom + 10)]
    for i in range(n * 8 + 1):
        x = W * i / (n * 8)
        pts.append((x, y + amp * math.sin(phase + 2 * math.pi * n * i / (n * 8))))
    pts.append((W, bottom + 10))
    return polygon(pts, fill=fill, sw=sw)


def sparkle(cx, cy, s, fill=WHITE, opacity=None):
    pts = []
    for i in range(8):
        r = s if i % 2 == 0 else s * 0.3
        a = math.radians(-90 + i * 45)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts, fill=fill, opacity=opacity)


def cloud(x, y, s, fill=WHITE):
    d = (f"M{f(x - 70 * s)},{f(y + 30 * s)} Q{f(x - 100 * s)},{f(y + 30 * s)} {f(x - 96 * s)},{f(y + 4 * s)} "
         f"Q{f(x - 90 * s)},{f(y - 20 * s)} {f(x - 58 * s)},{f(y - 14 * s)} Q{f(x - 44 * s)},{f(y - 50 * s)} {f(x)},{f(y - 46 * s)} "
         f"Q{f(x + 40 * s)},{f(y - 48 * s)} {f(x + 52 * s)},{f(y - 14 * s)} Q{f(x + 96 * s)},{f(y - 20 * s)} {f(x + 98 * s)},{f(y + 10 * s)} "
         f"Q{f(x + 100 * s)},{f(y + 30 * s)} {f(x + 70 * s)},{f(y + 30 * s)} Z")
    return path(d, fill=fill, sw=S)


def kitchen():
    items = [rect(0, 1780, W, 160, 0, fill="#e8d3b5", sw=S)]
    for i in range(0, W, 90):
        for j, y in enumerate(range(1790, 1920, 90)):
            if (i // 90 + j) % 2 == 0:
                items.append(rect(i, y, 90, 90, 0, fill="#d9bf9c"))
    items += [rect(-10, 1700, W + 20, 44, 10, fill="#c98b52", sw=S), line(20, 1712, W - 20, 1712, 6, stroke="#e6b07a"),
              polygon([(120, 1744), (170, 1744), (120, 1790)], fill="#a06838", sw=S),
              polygon([(960, 1744), (910, 1744), (960, 1790)], fill="#a06838", sw=S)]
    # jars on the shelf
    for x, h, lid in ((110, 120, RED), (230, 90, BLUE), (880, 140, GREEN)):
        items += [rect(x - 40, 1700 - h, 80, h, 16, fill="#fff6e6", sw=S), rect(x - 44, 1700 - h - 22, 88, 28, 10, fill=lid, sw=S),
                  rect(x - 26, 1700 - h + 30, 14, h - 50, 7, fill=WHITE, opacity=0.7)]
    items += [rect(700, 1610, 90, 90, 12, fill="#ff9f43", sw=S), path("M745,1610 Q740,1560 770,1540", sw=S),
              ellipse(780, 1548, 26, 14, fill=GREEN, sw=S)]
    # utensil rail
    items += [rect(140, 40, 800, 24, 12, fill=SILVER, sw=S)]
    for x, kind in ((260, "ladle"), (420, "spatula"), (640, "whisk"), (820, "ladle")):
        items.append(line(x, 64, x, 90, 6))
        items += [rect(x - 10, 90, 20, 150, 10, fill="#c98b52", sw=S)]
        if kind == "ladle":
            items.append(circle(x, 270, 40, fill=SILVER, sw=S))
        elif kind == "spatula":
            items.append(rect(x - 36, 232, 72, 86, 14, fill=SILVER, sw=S))
        else:
            items.append(ellipse(x, 290, 30, 60, fill="none", sw=S))
            items.append(ellipse(x, 290, 12, 60, fill="none", sw=S))
    return items


def beach():
    items = [circle(920, 170, 110, fill="#ffd84d", sw=S)]
    for k in range(12):
        a = math.radians(k * 30)
        items.append(line(920 + 140 * math.cos(a), 170 + 140 * math.sin(a), 920 + 185 * math.cos(a),
                          170 + 185 * math.sin(a), 12, stroke="#ffb938"))
    items += [cloud(260, 180, 1.2), cloud(620, 330, 0.8)]
    items += [wave_band(1660, 18, 5, "#59c7f0", phase=0.5), wave_band(1700, 14, 4, "#8fe1ff", phase=1.7),
              wave_band(1760, 22, 2, "#ffe1a1")]
    items += [polygon(star_points(180, 1850, 46, 20), fill="#ff8a65", sw=S),
              path("M860,1870 Q860,1800 900,1800 Q940,1800 940,1870 Z", fill="#ffb3c1", sw=S),
              line(900, 1804, 900, 1866, 5), line(878, 1812, 870, 1866, 5), line(922, 1812, 930, 1866, 5)]
    # palm leaves from the top-left corner
    for a, ln in ((10, 380), (35, 330), (60, 260), (-15, 300)):
        r = math.radians(a)
        ex, ey = ln * math.cos(r), ln * math.sin(r) + 40
        items.append(path(f"M-10,20 Q{f(ex * 0.5)},{f(ey * 0.5 - 90)} {f(ex)},{f(ey)} Q{f(ex * 0.5)},{f(ey * 0.5 + 40)} -10,60 Z",
                          fill="#4cc36d", sw=S))
    return items


def space():
    rng = random.Random(2)
    items = []
    for _ in range(40):
        x, y = rng.uniform(20, W - 20), rng.choice([rng.uniform(20, 420), rng.uniform(1450, 1700)])
        items.append(sparkle(x, y, rng.uniform(6, 16), fill="#fff6c8", opacity=0.85))
    items += [circle(850, 230, 120, fill="#ff9f6b", sw=S), path("M745,205 Q850,170 955,205", sw=10, stroke="#ffc49f"),
              path("M700,270 Q850,200 1000,190 Q1080,185 1000,230 Q850,300 700,310 Q620,312 700,270 Z",
                   fill="none", sw=S + 10),
              path("M700,270 Q850,200 1000,190 Q1080,185 1000,230 Q850,300 700,310 Q620,312 700,270 Z",
                   fill="none", sw=10, stroke="#ffe08a"),
              circle(180, 160, 60, fill="#7fd3ff", sw=S), circle(160, 140, 14, fill="#b9e9ff")]
    items.append(wave_band(1740, 30, 2, "#8a84b8"))
    items += [ellipse(230, 1830, 70, 24, fill="#6d689c", sw=S), ellipse(760, 1800, 50, 18, fill="#6d689c", sw=S),
              ellipse(960, 1880, 40, 14, fill="#6d689c", sw=S)]
    # a small rocket
    items += [path("M540,1560 Q580,1600 580,1680 L500,1680 Q500,1600 540,1560 Z", fill=WHITE, sw=S),
              circle(540, 1625, 18, fill="#7fd3ff", sw=6), polygon([(500, 1650), (470, 1700), (500, 1690)], fill=RED, sw=6),
              polygon([(580, 1650), (610, 1700), (580, 1690)], fill=RED, sw=6),
              path("M515,1684 Q540,1740 565,1684 Z", fill="#ffb938", sw=6)]
    return items


def pine(x, base, h, fill="#3f9e5a"):
    items = [rect(x - 14, base - 40, 28, 44, 6, fill="#8a5a33", sw=S)]
    for k in range(3):
        w = h * (0.55 - k * 0.12)
        y0 = base - 30 - k * h * 0.26
        items.append(polygon([(x - w, y0), (x + w, y0), (x, y0 - h * 0.42)], fill=fill, sw=S))
    return items


def forest():
    items = [wave_band(1700, 26, 2, "#7cc98a")]
    for x, h in ((80, 320), (250, 240), (850, 300), (1010, 360)):
        items += pine(x, 1760, h)
    items += [wave_band(1800, 18, 3, "#59b36b", phase=1)]
    for x in (420, 640):
        items.append(path(f"M{x - 70},1830 Q{x - 80},1780 {x - 30},1780 Q{x},1740 {x + 40},1776 Q{x + 90},1780 {x + 76},1830 Z",
                          fill="#4cae62", sw=S))
    items += [circle(520, 1860, 14, fill="#ff7aa2", sw=5), circle(700, 1880, 12, fill="#ffd84d", sw=5)]
    # leafy branch from the top-right
    items.append(path("M1090,60 Q900,120 700,90", sw=18, stroke="#8a5a33"))
    for x, y, a in ((980, 90, 40), (880, 108, -30), (800, 100, 50), (720, 90, -20)):
        items.append(group([ellipse(0, 40, 26, 50, fill="#5fc46f", sw=S), line(0, 0, 0, 80, 4, stroke="#3f9e5a")],
                           transform=f"translate({x},{y}) rotate({a})"))
    return items


def candy():
    items = [wave_band(1720, 30, 3, "#ff9fc9"), wave_band(1790, 22, 4, "#c9a8ff", phase=1)]
    for x, h, c in ((130, 260, "#ff5fa2"), (930, 300, "#5fc4ff")):
        items += [rect(x - 8, 1760 - h, 16, h, 8, fill=WHITE, sw=6), circle(x, 1760 - h, 70, fill=c, sw=S)]
        items.append(path(f"M{x},{1760 - h} m-40,0 a40,40 0 1,1 40,40 a26,26 0 1,1 -26,-26", sw=10, stroke=WHITE))
    for x in range(160, 1000, 140):
        items.append(line(x, 0, x, 60 + (x % 3) * 30, 5))
        yy = 60 + (x % 3) * 30
        items += [polygon([(x - 50, yy - 18), (x - 30, yy), (x - 50, yy + 18)], fill="#ffd84d", sw=6),
                  polygon([(x + 50, yy - 18), (x + 30, yy), (x + 50, yy + 18)], fill="#ffd84d", sw=6),
                  ellipse(x, yy, 34, 24, fill="#ff7aa2" if x % 280 else "#9b6cff", sw=6)]
    rng = random.Random(4)
    for _ in range(30):
        x, y = rng.uniform(20, W - 20), rng.choice([rng.uniform(200, 380), rng.uniform(1560, 1700)])
        a = rng.uniform(0, 180)
        c = rng.choice(["#ff5fa2", "#5fc4ff", "#ffd84d", "#5ed37a"])
        items.append(group([rect(-12, -4, 24, 8, 4, fill=c)], transform=f"translate({f(x)},{f(y)}) rotate({f(a)})"))
    return items


def snow():
    items = [polygon([(0, 0), (W, 0), (W, 26), (0, 26)], fill=WHITE, sw=S)]
    for x in range(30, W, 70):
        h = 40 + (x * 37 % 50)
        items.append(polygon([(x - 18, 24), (x + 18, 24), (x, 24 + h)], fill="#cdefff", sw=6))
    rng = random.Random(5)
    for _ in range(26):
        x, y = rng.uniform(30, W - 30), rng.choice([rng.uniform(120, 420), rng.uniform(1420, 1640)])
        s = rng.uniform(10, 22)
        for k in range(3):
            a = math.radians(k * 60)
            items.append(line(x - s * math.cos(a), y - s * math.sin(a), x + s * math.cos(a), y + s * math.sin(a), 5,
                              stroke=WHITE))
    items += [wave_band(1720, 30, 2, "#eaf7ff"), wave_band(1800, 20, 3, WHITE, phase=2)]
    # snowman
    items += [circle(900, 1740, 80, fill=WHITE, sw=S), circle(900, 1620, 56, fill=WHITE, sw=S),
              circle(882, 1610, 7, fill=OUT), circle(918, 1610, 7, fill=OUT),
              polygon([(900, 1622), (940, 1632), (900, 1636)], fill=ORANGE, sw=5),
              rect(850, 1656, 100, 18, 9, fill=RED, sw=6)]
    return items


def city_night():
    items = [circle(880, 200, 90, fill="#fff3c4", sw=S), circle(850, 180, 16, fill="#ffe08a"), circle(905, 230, 10, fill="#ffe08a")]
    rng = random.Random(6)
    for _ in range(24):
        items.append(sparkle(rng.uniform(20, W - 20), rng.uniform(30, 420), rng.uniform(5, 12), fill="#fff6c8", opacity=0.8))
    x = -10
    k = 0
    while x < W:
        w = rng.choice([110, 140, 170])
        h = rng.choice([220, 300, 380, 260])
        col = ["#3a3d7a", "#4b3f86", "#2f3568"][k % 3]
        items.append(rect(x, 1920 - h, w, h + 20, 6, fill=col, sw=S))
        for wy in range(1920 - h + 30, 1900, 56):
            for wx in range(int(x) + 22, int(x + w) - 30, 40):
                lit = rng.random() < 0.55
                items.append(rect(wx, wy, 22, 30, 4, fill="#ffd84d" if lit else "#262a55"))
        x += w + 8
        k += 1
    return items


def cactus(x, base, h):
    d = (f"M{x - 26},{base} L{x - 26},{base - h + 26} Q{x - 26},{base - h} {x},{base - h} Q{x + 26},{base - h} {x + 26},{base - h + 26} "
         f"L{x + 26},{base} Z")
    arm = (f"M{x + 20},{base - h * 0.45} L{x + 60},{base - h * 0.45} Q{x + 76},{base - h * 0.45} {x + 76},{base - h * 0.6} "
           f"L{x + 76},{base - h * 0.75} Q{x + 76},{base - h * 0.85} {x + 64},{base - h * 0.85} Q{x + 52},{base - h * 0.85} {x + 52},{base - h * 0.75} "
           f"L{x + 52},{base - h * 0.58} L{x + 20},{base - h * 0.58} Z")
    return [path(arm, fill="#4cae62", sw=S), path(d, fill="#5fc46f", sw=S),
            line(x - 6, base - h + 40, x - 6, base - 30, 5, stroke="#3f9e5a")]


def desert():
    items = [circle(200, 220, 130, fill="#fff0b3", sw=S), circle(200, 220, 96, fill="#ffe08a")]
    for x, y in ((640, 180), (720, 240), (800, 170)):
        items.append(path(f"M{x - 24},{y} Q{x - 12},{y - 14} {x},{y} Q{x + 12},{y - 14} {x + 24},{y}", sw=6))
    items += [wave_band(1680, 40, 1, "#f5b36b", phase=0.3), wave_band(1780, 30, 2, "#ffcf8a", phase=2.1)]
    items += cactus(860, 1800, 260) + cactus(150, 1840, 180)
    items += [ellipse(520, 1860, 60, 18, fill="#c98b52", sw=S)]
    return items


def underwater():
    items = []
    for x, w in ((160, 90), (420, 60), (700, 110), (920, 70)):
        items.append(polygon([(x - w / 2, -10), (x + w / 2, -10), (x + w, 700), (x - w * 0.2, 700)], fill=WHITE, opacity=0.12))
    rng = random.Random(8)
    for _ in range(22):
        x, y = rng.uniform(40, W - 40), rng.choice([rng.uniform(120, 460), rng.uniform(1380, 1620)])
        r = rng.uniform(8, 22)
        items += [circle(x, y, r, fill=WHITE, opacity=0.25), circle(x, y, r, fill="none", sw=4, stroke=WHITE, opacity=0.8)]
    items += [wave_band(1780, 20, 2, "#f3d9a4")]
    for x in (90, 200, 960):
        items.append(path(f"M{x},1800 Q{x - 40},1700 {x},1620 Q{x + 40},1540 {x},1460", sw=S + 18))
        items.append(path(f"M{x},1800 Q{x - 40},1700 {x},1620 Q{x + 40},1540 {x},1460", sw=18, stroke="#3fbf7a"))
    items += [path("M760,1800 L760,1690 M760,1730 L720,1660 M760,1720 L805,1640 M720,1660 L700,1620 M805,1640 L830,1610",
                   sw=S + 22), path("M760,1800 L760,1690 M760,1730 L720,1660 M760,1720 L805,1640 M720,1660 L700,1620 "
                                    "M805,1640 L830,1610", sw=22, stroke="#ff7a8a")]
    # a fish
    items += [polygon([(420, 1560), (380, 1530), (380, 1590)], fill=ORANGE, sw=S),
              ellipse(470, 1560, 60, 38, fill="#ffb938", sw=S), circle(495, 1552, 8, fill=OUT),
              circle(493, 1549, 2.5, fill=WHITE)]
    return items


def party():
    items = [path("M-10,60 Q270,220 540,80 Q810,220 1090,60", sw=6)]
    cols = ["#ff5fa2", "#5fc4ff", "#ffd84d", "#5ed37a", "#9b6cff"]
    for i in range(14):
        t = (i + 0.5) / 14
        half = 0 if t < 0.5 else 1
        tt = (t - 0.5 * half) * 2
        x0 = -10 + half * 550
        x = x0 + (550 if half == 0 else 540) * tt
        y = 60 + (1 - (2 * tt - 1) ** 2) * 75 + (5 if half else 10)
        items.append(polygon([(x - 28, y - 6), (x + 28, y - 6), (x, y + 52)], fill=cols[i % 5], sw=6))
    rng = random.Random(9)
    for _ in range(40):
        x, y = rng.uniform(20, W - 20), rng.choice([rng.uniform(260, 460), rng.uniform(1420, 1600)])
        items.append(group([rect(-10, -5, 20, 10, 3, fill=rng.choice(cols))],
                           transform=f"translate({f(x)},{f(y)}) rotate({f(rng.uniform(0, 180))})"))
    for x, y, c in ((90, 1560, "#ff5fa2"), (190, 1500, "#5fc4ff"), (990, 1540, "#ffd84d")):
        items += [path(f"M{x},{y + 80} Q{x + 20},{y + 160} {x - 10},{y + 260}", sw=4),
                  ellipse(x, y, 60, 74, fill=c, sw=S), path(f"M{x - 30},{y - 30} Q{x - 20},{y - 50} {x},{y - 56}", sw=8, stroke=WHITE,
                                                            opacity=0.6),
                  polygon([(x - 10, y + 84), (x + 10, y + 84), (x, y + 72)], fill=c, sw=5)]
    for x, w, c in ((420, 150, "#5ed37a"), (620, 120, "#9b6cff")):
        items += [rect(x, 1920 - w - 20, w, w, 10, fill=c, sw=S), rect(x + w / 2 - 12, 1920 - w - 20, 24, w, 0, fill="#ffd84d", sw=5),
                  path(f"M{x + w / 2},{1920 - w - 20} Q{x + w / 2 - 50},{1920 - w - 70} {x + w / 2 - 20},{1920 - w - 20} "
                       f"M{x + w / 2},{1920 - w - 20} Q{x + w / 2 + 50},{1920 - w - 70} {x + w / 2 + 20},{1920 - w - 20}",
                       sw=S, fill="#ffd84d")]
    return items


def flask(x, base, w, h, liquid):
    neck = w * 0.28
    d = (f"M{f(x - neck)},{f(base - h)} L{f(x - neck)},{f(base - h * 0.55)} L{f(x - w)},{f(base - 16)} Q{f(x - w)},{f(base)} {f(x - w + 16)},{f(base)} "
         f"L{f(x + w - 16)},{f(base)} Q{f(x + w)},{f(base)} {f(x + w)},{f(base - 16)} L{f(x + neck)},{f(base - h * 0.55)} L{f(x + neck)},{f(base - h)} Z")
    liq = (f"M{f(x - w * 0.72)},{f(base - h * 0.3)} L{f(x + w * 0.72)},{f(base - h * 0.3)} L{f(x + w)},{f(base - 16)} "
           f"Q{f(x + w)},{f(base)} {f(x + w - 16)},{f(base)} L{f(x - w + 16)},{f(base)} Q{f(x - w)},{f(base)} {f(x - w)},{f(base - 16)} Z")
    return [path(d, fill="#eefcff"), path(liq, fill=liquid), path(d, sw=S),
            rect(x - neck - 8, base - h - 14, neck * 2 + 16, 18, 8, fill=SILVER, sw=6),
            circle(x - w * 0.2, base - h * 0.18, 8, fill=WHITE, opacity=0.8), circle(x + w * 0.25, base - h * 0.1, 5, fill=WHITE, opacity=0.8)]


def lab():
    items = [rect(-10, 1760, W + 20, 40, 8, fill="#8f9bb3", sw=S), rect(-10, 1800, W + 20, 140, 0, fill="#c9d1de", sw=S)]
    items += flask(140, 1760, 80, 220, "#5ed37a") + flask(900, 1760, 66, 180, "#ff5fa2")
    items += [rect(330, 1690, 200, 20, 8, fill="#a06838", sw=S)]
    for k, c in enumerate(("#5fc4ff", "#ffd84d", "#9b6cff", "#ff7a8a")):
        x = 360 + k * 46
        items += [rect(x - 14, 1590, 28, 150, 14, fill="#eefcff", sw=6), rect(x - 9, 1660, 18, 72, 9, fill=c)]
    items += [rect(330, 1740, 200, 20, 8, fill="#a06838", sw=S)]
    items += [rect(-10, 90, W + 20, 36, 0, fill=SILVER, sw=S), rect(200, 120, 36, 160, 0, fill=SILVER, sw=S),
              rect(180, 270, 76, 30, 10, fill="#8f9bb3", sw=S), rect(760, 120, 36, 90, 0, fill=SILVER, sw=S),
              circle(778, 250, 56, fill=WHITE, sw=S), line(778, 250, 806, 218, 6, stroke=RED), circle(778, 250, 8, fill=OUT)]
    for x, y, r in ((150, 1480, 14), (176, 1420, 10), (906, 1520, 12), (890, 1460, 8)):
        items.append(circle(x, y, r, fill=WHITE, opacity=0.7, sw=5))
    return items


DRAW = [kitchen, beach, space, forest, candy, snow, city_night, desert, underwater, party, lab]


def build(root):
    g = Grad()
    fill = g.linear([(0, "#8ad7ff"), (1, "#d9c2ff")])
    bokeh = [circle(x, y, r, fill=WHITE, opacity=0.14) for x, y, r in
             ((160, 300, 120), (900, 520, 180), (300, 1200, 150), (820, 1500, 110), (540, 900, 90))]
    save(root, "backgrounds/bg_gradient.svg", W, H, [rect(0, 0, W, H, 0, fill=fill)] + bokeh, grad=g)
    soft = [circle(x, y, r, fill="#eef0f6") for x, y, r in
            ((160, 300, 120), (900, 520, 180), (300, 1200, 150), (820, 1500, 110), (540, 900, 90))]
    save(root, "backgrounds/bg_tint.svg", W, H, [rect(0, 0, W, H, 0, fill=WHITE)] + soft)
    meta = []
    for i, (name, top, bottom) in enumerate(THEMES):
        save(root, f"backgrounds/theme_{i:02d}.svg", W, H, DRAW[i]())
        g = Grad()
        fill = g.linear([(0, top), (1, bottom)])
        save(root, f"backgrounds/theme_{i:02d}_thumb.svg", 256, 256,
             [rect(4, 4, 248, 248, 40, fill=fill), group(DRAW[i](), transform="translate(20,-148) scale(0.2)"),
              rect(4, 4, 248, 248, 40, fill="none", sw=6)], grad=g)
        meta.append({"id": i, "name": name, "colorTop": top, "colorBottom": bottom,
                     "file": f"theme_{i:02d}.svg", "thumb": f"theme_{i:02d}_thumb.svg"})
    with open(f"{root}/backgrounds/themes.json", "w") as fh:
        json.dump({"size": [W, H], "themes": meta}, fh, indent=1)
    # The play background multiplies bg_tint by one of these each time it is shown.
    with open(f"{root}/backgrounds/gradients.json", "w") as fh:
        json.dump({"gradients": [{"colorTop": top, "colorBottom": bottom} for top, bottom in SKY_GRADIENTS]}, fh,
                  indent=1)
