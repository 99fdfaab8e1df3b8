"""24 bottle faces, each in eight parts that share one 120 x 90 canvas.

Parts are pre-registered: drawn at the same rectangle they line up.  The face
rules show the iris together with the open, sad *and* happy eyes, so every face
is checked here: the iris disc, pushed DRIFT units along each axis, must sit
inside the open and sad eye whites and under the opaque part of the happy eyes
(happy eyes are drawn above the iris)."""
import json
import math

from svgkit import (OUT, WHITE, GOLD, GOLD_DARK, PINK, RED, BLUE, SILVER, SILVER_DARK, CREAM,
                    arc_pts, circle, clip_line_side, ellipse, group, heart_path, inside, line, path,
                    polygon, polyline, rect, rounded_poly, save, star_points, f)

FW, FH = 120, 90
DRIFT = 4.0
SW = 4.5
MOUTH_IN = "#6b2240"
TONGUE = "#ff7a9c"
BLUSH = "#ff7f9f"
CYAN = "#4ff0ff"


def ell_poly(cx, cy, rx, ry, n=48):
    return [(cx + rx * math.cos(2 * math.pi * k / n), cy + ry * math.sin(2 * math.pi * k / n)) for k in range(n)]


def almond_poly(cx, cy, rx, ry, n=20):
    top = [(cx - rx + 2 * rx * k / n, cy - ry * math.sin(math.pi * k / n) ** 0.8) for k in range(n + 1)]
    bot = [(cx + rx - 2 * rx * k / n, cy + ry * math.sin(math.pi * k / n) ** 0.8) for k in range(1, n)]
    return top + bot


def sparkle(cx, cy, s, fill=WHITE):
    pts = []
    for i in range(8):
        r = s if i % 2 == 0 else s * 0.32
        a = math.radians(-90 + i * 45)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts, fill=fill)


def smile(cx, cy, w, h, sw=SW):
    return path(f"M{f(cx - w / 2)},{f(cy)} Q{f(cx)},{f(cy + h)} {f(cx + w / 2)},{f(cy)}", sw=sw)


def frown(cx, cy, w, h, sw=SW):
    return path(f"M{f(cx - w / 2)},{f(cy + h / 2)} Q{f(cx)},{f(cy - h)} {f(cx + w / 2)},{f(cy + h / 2)}", sw=sw)


def open_mouth(cx, cy, w, h, tongue=True, teeth=False):
    d = (f"M{f(cx - w / 2)},{f(cy)} Q{f(cx)},{f(cy + 2)} {f(cx + w / 2)},{f(cy)} "
         f"Q{f(cx + w / 2 - 1)},{f(cy + h)} {f(cx)},{f(cy + h)} Q{f(cx - w / 2 + 1)},{f(cy + h)} {f(cx - w / 2)},{f(cy)} Z")
    items = [path(d, fill=MOUTH_IN)]
    if tongue:
        items.append(ellipse(cx, cy + h * 0.78, w * 0.24, h * 0.2, fill=TONGUE))
    if teeth:
        items.append(rect(cx - w * 0.3, cy + 0.5, w * 0.6, h * 0.22, 2, fill=WHITE))
    items.append(path(d, sw=SW))
    return items


def blush(cx, cy, rx=7, ry=4):
    return ellipse(cx, cy, rx, ry, fill=BLUSH, opacity=0.55)


class Face:
    tag = ""
    title = ""
    eyes = [(38, 38), (82, 38)]
    rx, ry = 14, 17
    pr = 6.0
    rest = (0, 3)          # pupil rest relative to the eye centre
    mouth = (60, 70)
    happy_blush = True

    # ----- geometry -----
    def eye_poly(self, i):
        cx, cy = self.eyes[i]
        return ell_poly(cx, cy, self.rx, self.ry)

    sad_slope = 0.45

    def sad_poly(self, i):
        """Eye white under a droopy lid: the lid line falls towards the outer corner and
        is placed as low as it can go while the drifting iris still fits under it."""
        cx, cy = self.eyes[i]
        px, py = cx + self.rest[0], cy + self.rest[1]
        outer = 0 if len(self.eyes) == 1 else (-1 if cx < 60 else 1)
        k = self.sad_slope * outer
        y0 = 1e9
        r = self.pr + 1.0
        for ox, oy in ((0, 0), (DRIFT, 0), (-DRIFT, 0), (0, DRIFT), (0, -DRIFT)):
            for a in range(36):
                sx = px + ox + r * math.cos(a * math.pi / 18)
                sy = py + oy + r * math.sin(a * math.pi / 18)
                y0 = min(y0, sy - k * (sx - px))
        y0 = max(y0, cy - self.ry * 0.8) if y0 > cy - self.ry * 0.8 else y0
        a = (px - 40, y0 - k * 40)
        b = (px + 40, y0 + k * 40)
        return clip_line_side(self.eye_poly(i), a, b, keep_left=True)

    def iris_centres(self):
        return [(cx + self.rest[0], cy + self.rest[1]) for cx, cy in self.eyes]

    def happy_cover(self):
        return [self.eye_poly(i) for i in range(len(self.eyes))]

    # ----- drawing -----
    def white(self, poly):
        return polygon(poly, fill=WHITE, sw=SW)

    def pupil(self, cx, cy):
        return [circle(cx, cy, self.pr, fill=OUT), circle(cx - self.pr * 0.35, cy - self.pr * 0.4, self.pr * 0.34, fill=WHITE)]

    def acc(self, state):
        """Accessories drawn in every eye file (glasses, brows, horns...)."""
        return []

    def under(self, state):
        return []

    def eye_open(self):
        return self.under("open") + [self.white(self.eye_poly(i)) for i in range(len(self.eyes))] + self.acc("open")

    def iris(self):
        items = []
        for cx, cy in self.iris_centres():
            items += self.pupil(cx, cy)
        return items

    def closed_one(self, cx, cy):
        return [path(f"M{f(cx - self.rx)},{f(cy + 1)} Q{f(cx)},{f(cy + 11)} {f(cx + self.rx)},{f(cy + 1)}", sw=SW + 0.5)]

    def eye_closed(self):
        items = self.under("closed")
        for cx, cy in self.eyes:
            items += self.closed_one(cx, cy)
        return items + self.acc("closed")

    def happy_one(self, i, cx, cy):
        """Opaque shiny eye: big dark pupil that covers the drifting iris."""
        px, py = cx + self.rest[0], cy + self.rest[1]
        r = self.pr + DRIFT + 1.5
        return [self.white(self.eye_poly(i)), circle(px, py, r, fill=OUT),
                circle(px - r * 0.38, py - r * 0.4, r * 0.3, fill=WHITE),
                circle(px + r * 0.35, py + r * 0.35, r * 0.14, fill=WHITE),
                sparkle(px + r * 0.55, py - r * 0.7, 5.5)]

    def eye_happy(self):
        items = self.under("happy")
        for i, (cx, cy) in enumerate(self.eyes):
            items += self.happy_one(i, cx, cy)
        if self.happy_blush:
            for cx, cy in self.eyes:
                items.append(blush(cx + (-4 if cx < 60 else 4), cy + self.ry + 5))
        return items + self.acc("happy")

    def sad_brow(self, cx, cy):
        inner = 1 if cx < 60 else -1
        return [line(cx - inner * 10, cy - self.ry - 2, cx + inner * 8, cy - self.ry - 9, SW)]

    def eye_sad(self):
        items = self.under("sad")
        for i, (cx, cy) in enumerate(self.eyes):
            items.append(self.white(self.sad_poly(i)))
            items += self.sad_brow(cx, cy)
        return items + self.acc("sad")

    def macc(self, state):
        """Accessories drawn in every mouth file (moustache, freckles, nose...)."""
        return []

    def mouth_idle(self):
        mx, my = self.mouth
        return [smile(mx, my - 2, 20, 9)] + self.macc("idle")

    def mouth_happy(self):
        mx, my = self.mouth
        return open_mouth(mx, my - 4, 28, 16) + self.macc("happy")

    def mouth_sad(self):
        mx, my = self.mouth
        return [frown(mx, my + 2, 18, 7)] + self.macc("sad")


# ---------------------------------------------------------------- the cast

class Buddy(Face):
    title = "buddy: round eyes, plain smile"


class Sleepy(Face):
    title = "sleepy: heavy lids"
    rx, ry = 15, 18
    rest = (0, 7)
    pr = 5.5

    def lid_line(self, cx, cy):
        return (cx - self.rx - 2, cy - 3), (cx + self.rx + 2, cy - 3)

    def eye_poly(self, i):
        cx, cy = self.eyes[i]
        a, b = self.lid_line(cx, cy)
        return clip_line_side(ell_poly(cx, cy, self.rx, self.ry), a, b, keep_left=True)

    def acc(self, state):
        items = []
        for cx, cy in self.eyes:
            if state in ("open", "happy"):
                items.append(line(cx - self.rx - 2, cy - 3, cx + self.rx + 2, cy - 3, SW + 1))
        if state == "closed":
            items += [path("M92,14 L100,14 L92,22 L100,22", sw=3), path("M102,4 L108,4 L102,10 L108,10", sw=2.5)]
        return items

    def mouth_idle(self):
        return [ellipse(60, 70, 5, 4, fill=MOUTH_IN, sw=SW)]


class Cat(Face):
    title = "cat: almond eyes, slit pupils, whiskers"
    rx, ry = 16, 14
    rest = (0, 0)
    pr = 8.5

    def eye_poly(self, i):
        cx, cy = self.eyes[i]
        return almond_poly(cx, cy, self.rx, self.ry)

    def pupil(self, cx, cy):
        return [ellipse(cx, cy, 3.2, 8.5, fill=OUT), circle(cx - 1, cy - 4, 1.4, fill=WHITE)]

    def happy_one(self, i, cx, cy):
        return [self.white(self.eye_poly(i)), circle(cx, cy, 10.5, fill=OUT),
                circle(cx - 4, cy - 4, 3.2, fill=WHITE), circle(cx + 3.5, cy + 3.5, 1.5, fill=WHITE)]

    def acc(self, state):
        return [polygon([(14, 20), (22, 2), (32, 16)], fill=PINK, sw=SW),
                polygon([(88, 16), (98, 2), (106, 20)], fill=PINK, sw=SW)]

    def macc(self, state):
        items = [polygon([(55, 58), (65, 58), (60, 63)], fill=PINK, sw=3)]
        for y, dy in ((62, -3), (67, 1)):
            items.append(line(36, y, 16, y + dy, 2.5))
            items.append(line(84, y, 104, y + dy, 2.5))
        return items

    def mouth_idle(self):
        return [path("M50,66 Q55,72 60,66 Q65,72 70,66", sw=SW)] + self.macc("idle")

    def mouth_happy(self):
        return open_mouth(60, 66, 22, 14) + self.macc("happy")

    def mouth_sad(self):
        return [path("M50,72 Q55,66 60,70 Q65,66 70,72", sw=SW)] + self.macc("sad")


class Starry(Face):
    title = "starry: star pupils"
    pr = 8.5
    rest = (0, 2)

    def pupil(self, cx, cy):
        return [polygon(star_points(cx, cy, self.pr, self.pr * 0.47), fill=GOLD, sw=2.5)]

    def happy_one(self, i, cx, cy):
        px, py = cx + self.rest[0], cy + self.rest[1]
        return [self.white(self.eye_poly(i)), circle(px, py, 12.5, fill=OUT),
                polygon(star_points(px, py, 10.5, 4.8), fill=GOLD, stroke=GOLD_DARK, sw=1.5),
                sparkle(px + 9, py - 11, 5)]

    def mouth_idle(self):
        return [smile(60, 66, 24, 10)]


class Specs(Face):
    title = "specs: round glasses"
    rx, ry = 13, 14
    pr = 5.5
    rest = (0, 2)

    def acc(self, state):
        items = []
        for cx, cy in self.eyes:
            items.append(circle(cx, cy, 19, fill="none", sw=SW + 0.5))
            items.append(path(f"M{f(cx - 12)},{f(cy - 9)} Q{f(cx - 8)},{f(cy - 14)} {f(cx - 3)},{f(cy - 14)}",
                              sw=3, stroke=WHITE, opacity=0.8))
        items.append(path("M54,34 Q60,29 66,34", sw=SW))
        items.append(line(19, 34, 4, 30, SW))
        items.append(line(101, 34, 116, 30, SW))
        return items

    def sad_brow(self, cx, cy):
        inner = 1 if cx < 60 else -1
        return [line(cx - inner * 10, cy - 22, cx + inner * 8, cy - 28, SW)]


class Brows(Face):
    title = "brows: bold eyebrows"
    rx, ry = 13, 16
    pr = 5.5

    def brow(self, cx, cy, tilt, lift):
        inner = 1 if cx < 60 else -1
        x0, x1 = cx - inner * 13, cx + inner * 12
        y0, y1 = cy - 25 - lift + tilt, cy - 25 - lift - tilt
        return [line(x0, y0, x1, y1, 8)]

    def acc(self, state):
        items = []
        for cx, cy in self.eyes:
            if state == "open":
                items += self.brow(cx, cy, 0, 0)
            elif state == "closed":
                items += self.brow(cx, cy, 0, -3)
            elif state == "happy":
                items += self.brow(cx, cy, -1, 5)
        return items

    def sad_brow(self, cx, cy):
        return self.brow(cx, cy, 5, 1)

    def mouth_idle(self):
        return [line(52, 69, 68, 68, SW)]


class Freckles(Face):
    title = "freckles: freckled cheeks, toothy grin"
    rx, ry = 12, 15
    pr = 5.0
    eyes = [(40, 36), (80, 36)]

    def macc(self, state):
        items = []
        for bx in (26, 94):
            for dx, dy in ((-5, 0), (0, 4), (5, 0), (0, -3)):
                items.append(circle(bx + dx, 60 + dy, 1.6, fill="#c87a4a"))
        return items

    def mouth_idle(self):
        return [path("M48,66 Q60,76 72,66 Z", fill=WHITE, sw=SW), line(60, 67, 60, 71.5, 2)] + self.macc("idle")

    def mouth_happy(self):
        return open_mouth(60, 64, 30, 17, teeth=True) + self.macc("happy")


class Moustache(Face):
    title = "moustache: big curly moustache"
    rx, ry = 12, 14
    pr = 5.0
    eyes = [(40, 34), (80, 34)]
    happy_blush = False

    def stache(self, lift=0):
        d = (f"M60,{f(60 - lift)} Q50,{f(52 - lift)} 40,{f(58 - lift)} Q30,{f(64 - lift)} 22,{f(56 - lift)} "
             f"Q22,{f(68 - lift)} 38,{f(70 - lift)} Q52,{f(72 - lift)} 60,{f(65 - lift)} "
             f"Q68,{f(72 - lift)} 82,{f(70 - lift)} Q98,{f(68 - lift)} 98,{f(56 - lift)} "
             f"Q90,{f(64 - lift)} 80,{f(58 - lift)} Q70,{f(52 - lift)} 60,{f(60 - lift)} Z")
        return [path(d, fill="#6b4226", sw=SW)]

    def mouth_idle(self):
        return [smile(60, 74, 14, 5)] + self.stache()

    def mouth_happy(self):
        return open_mouth(60, 68, 24, 16) + self.stache(3)

    def mouth_sad(self):
        return [frown(60, 78, 14, 6)] + self.stache(-2)


class Cheeky(Face):
    title = "cheeky: tongue out"
    rest = (0, 3)

    def mouth_idle(self):
        return [path("M62,68 L62,76 Q66,84 71,76 L71,68 Z", fill=TONGUE, sw=SW),
                line(66.5, 70, 66.5, 75, 2, stroke="#d94d73"),
                path("M46,66 Q60,74 76,64", sw=SW)]

    def mouth_happy(self):
        d = "M44,62 Q60,66 76,62 Q74,80 60,80 Q46,80 44,62 Z"
        return [path(d, fill=MOUTH_IN), path("M54,72 L54,82 Q60,92 66,82 L66,72 Z", fill=TONGUE, sw=SW),
                line(60, 74, 60, 82, 2, stroke="#d94d73"), path(d, sw=SW)]

    def mouth_sad(self):
        return [path("M48,72 Q54,66 60,72 Q66,78 72,72", sw=SW)]


class Vampire(Face):
    title = "vampire: fangs and a sharp brow"
    rx, ry = 13, 15
    pr = 5.5

    def pupil(self, cx, cy):
        return [circle(cx, cy, self.pr, fill="#b3123a"), circle(cx, cy, self.pr * 0.5, fill=OUT),
                circle(cx - 2, cy - 2.3, 1.8, fill=WHITE)]

    def acc(self, state):
        if state == "sad":
            return []
        items = []
        for cx, cy in self.eyes:
            inner = 1 if cx < 60 else -1
            items.append(path(f"M{f(cx - inner * 13)},{f(cy - 19)} Q{f(cx)},{f(cy - 26)} {f(cx + inner * 12)},{f(cy - 17)}",
                              sw=SW + 1))
        return items

    def fangs(self, y):
        return [polygon([(52, y), (58, y), (55, y + 8)], fill=WHITE, sw=3),
                polygon([(62, y), (68, y), (65, y + 8)], fill=WHITE, sw=3)]

    def mouth_idle(self):
        return self.fangs(68) + [path("M44,67 Q60,72 76,67", sw=SW)]

    def mouth_happy(self):
        d = "M44,64 Q60,68 76,64 Q73,80 60,80 Q47,80 44,64 Z"
        return [path(d, fill=MOUTH_IN), polygon([(51, 65.5), (57, 66.5), (54, 74)], fill=WHITE),
                polygon([(63, 66.5), (69, 65.5), (66, 74)], fill=WHITE), path(d, sw=SW)]

    def mouth_sad(self):
        return self.fangs(71) + [path("M46,74 Q60,64 74,74", sw=SW)]


class Robot(Face):
    title = "robot: screen eyes, antenna, grille mouth"
    eyes = [(38, 40), (82, 40)]
    pr = 5.0
    rest = (0, 0)
    happy_blush = False

    def eye_poly(self, i):
        cx, cy = self.eyes[i]
        _, pts = rounded_poly([(cx - 16, cy - 15, 5), (cx + 16, cy - 15, 5), (cx + 16, cy + 15, 5), (cx - 16, cy + 15, 5)])
        return pts

    def sad_poly(self, i):
        return self.eye_poly(i)

    def white(self, poly):
        return polygon(poly, fill="#243447", sw=SW)

    def pupil(self, cx, cy):
        return [rect(cx - 5, cy - 5, 10, 10, 1.5, fill=CYAN), rect(cx - 3.5, cy - 3.5, 3, 3, 0, fill=WHITE)]

    def closed_one(self, cx, cy):
        return [self.white(self.eye_poly(0 if cx < 60 else 1)), rect(cx - 11, cy - 1.5, 22, 3, 1.5, fill=CYAN)]

    def happy_one(self, i, cx, cy):
        return [self.white(self.eye_poly(i)), path(f"M{f(cx - 9)},{f(cy + 4)} L{f(cx)},{f(cy - 5)} L{f(cx + 9)},{f(cy + 4)}",
                                                   sw=4.5, stroke=CYAN)]

    def sad_brow(self, cx, cy):
        inner = 1 if cx < 60 else -1
        return [line(cx - inner * 10, cy - 8, cx + inner * 9, cy - 12, 3, stroke=CYAN)]

    def acc(self, state):
        return [line(60, 22, 60, 8, SW), circle(60, 7, 4.5, fill=RED if state != "sad" else BLUE, sw=3.5),
                rect(54, 35, 12, 8, 2, fill=SILVER, sw=3)]

    def grille(self, y, w, h):
        items = [rect(60 - w / 2, y, w, h, 4, fill="#243447", sw=SW)]
        for k in range(1, 4):
            x = 60 - w / 2 + w * k / 4
            items.append(line(x, y + 2.5, x, y + h - 2.5, 2.5, stroke=CYAN))
        return items

    def mouth_idle(self):
        return self.grille(64, 28, 10)

    def mouth_happy(self):
        return self.grille(62, 36, 14)

    def mouth_sad(self):
        return [rect(46, 66, 28, 8, 3, fill="#243447", sw=SW),
                path("M50,72 Q60,66 70,72", sw=2.5, stroke=CYAN)]


class Pirate(Face):
    title = "pirate: eyepatch and a gold tooth"
    tag = "eyepatch"
    eyes = [(38, 38)]
    rx, ry = 14, 16
    pr = 6.0

    def under(self, state):
        return [line(8, 22, 112, 30, 3.5)]

    def acc(self, state):
        items = [path("M68,26 L98,26 Q100,46 83,54 Q66,46 68,26 Z", fill=OUT, sw=SW),
                 line(74, 31, 80, 31, 2, stroke=WHITE, opacity=0.5)]
        if state != "sad":
            items.append(line(26, 17, 48, 14, SW + 1))
        return items

    def mouth_idle(self):
        return [path("M46,66 Q60,74 74,64", sw=SW), rect(62, 67.5, 5, 5, 1, fill=GOLD, sw=2)]

    def mouth_happy(self):
        return open_mouth(60, 64, 28, 16) + [rect(63, 64.5, 6, 5, 1, fill=GOLD, sw=2)]


class Beard(Face):
    title = "beard: thick beard"
    tag = "thickbeard"
    rx, ry = 12, 14
    pr = 5.0
    eyes = [(40, 32), (80, 32)]
    happy_blush = False

    def beard(self):
        d = ("M6,44 Q10,60 20,68 Q26,88 44,86 Q52,92 60,88 Q68,92 76,86 Q94,88 100,68 Q110,60 114,44 "
             "Q104,54 92,56 Q86,54 78,58 Q60,50 42,58 Q34,54 28,56 Q16,54 6,44 Z")
        return [path(d, fill="#7a4a2a", sw=SW), path("M30,70 Q34,78 38,74", sw=2, stroke="#a26a40"),
                path("M80,74 Q86,78 90,70", sw=2, stroke="#a26a40")]

    def mouth_idle(self):
        return self.beard() + [path("M50,66 Q60,72 70,66 Q60,78 50,66 Z", fill=MOUTH_IN, sw=SW - 1)]

    def mouth_happy(self):
        return self.beard() + [path("M46,62 Q60,66 74,62 Q72,80 60,80 Q48,80 46,62 Z", fill=MOUTH_IN, sw=SW - 1),
                               ellipse(60, 76, 6, 3, fill=TONGUE)]

    def mouth_sad(self):
        return self.beard() + [path("M50,72 Q60,62 70,72 Q60,68 50,72 Z", fill=MOUTH_IN, sw=SW - 1)]


class Reindeer(Face):
    title = "reindeer: antlers and a red nose"
    tag = "reindeer"
    eyes = [(40, 40), (80, 40)]
    rx, ry = 12, 14
    pr = 5.5

    def acc(self, state):
        brown = "#9a6233"
        items = []
        for s in (-1, 1):
            cx = 60 + s * 34
            pts = [(cx, 26), (cx + s * 4, 14), (cx + s * 14, 6)]
            items.append(polyline(pts, 9, stroke=OUT))
            items.append(polyline([(cx + s * 3, 17), (cx - s * 6, 6)], 9, stroke=OUT))
            items.append(polyline([(cx + s * 8, 10), (cx + s * 12, 0)], 9, stroke=OUT))
            items.append(polyline(pts, 4.5, stroke=brown))
            items.append(polyline([(cx + s * 3, 17), (cx - s * 6, 6)], 4.5, stroke=brown))
            items.append(polyline([(cx + s * 8, 10), (cx + s * 12, 0)], 4.5, stroke=brown))
        return items

    def macc(self, state):
        return [circle(60, 58, 7, fill=RED, sw=SW), circle(57.5, 55.5, 2, fill=WHITE, opacity=0.8)]

    def mouth_idle(self):
        return [smile(60, 70, 20, 8)] + self.macc("idle")

    def mouth_happy(self):
        return open_mouth(60, 68, 26, 14) + self.macc("happy")

    def mouth_sad(self):
        return [frown(60, 74, 16, 6)] + self.macc("sad")


class Unicorn(Face):
    title = "unicorn: horn and long lashes"
    tag = "unicorn"
    eyes = [(40, 42), (80, 42)]
    rx, ry = 12, 14
    pr = 5.5

    def acc(self, state):
        items = [polygon([(52, 22), (68, 22), (60, 1.5)], fill=GOLD, sw=SW - 0.5),
                 line(54, 16, 65, 13, 2.5, stroke=GOLD_DARK), line(56, 9, 63, 7, 2.5, stroke=GOLD_DARK)]
        for cx, cy in self.eyes:
            out = -1 if cx < 60 else 1
            top = cy - self.ry if state != "closed" else cy + 3
            for k in range(3):
                x = cx + out * (4 + k * 5)
                items.append(line(x, top + k * 2.5, x + out * 4, top + k * 2.5 - 6, 3))
        return items

    def macc(self, state):
        return [blush(24, 60), blush(96, 60)]

    def mouth_idle(self):
        return [smile(60, 68, 16, 7)] + self.macc("idle")

    def mouth_happy(self):
        return open_mouth(60, 66, 24, 14) + self.macc("happy")

    def mouth_sad(self):
        return [frown(60, 72, 14, 6)] + self.macc("sad")


class Lovey(Face):
    title = "lovey: heart pupils"
    pr = 8.0
    rest = (0, 2)

    def pupil(self, cx, cy):
        return [path(heart_path(cx, cy, 7.5), fill=RED, sw=2.5), circle(cx - 3.2, cy - 3, 1.6, fill=WHITE)]

    def happy_one(self, i, cx, cy):
        px, py = cx + self.rest[0], cy + self.rest[1]
        return [self.white(self.eye_poly(i)), circle(px, py, 11.5, fill=OUT),
                path(heart_path(px, py + 0.5, 7.5), fill=RED), circle(px - 3.5, py - 3.5, 1.8, fill=WHITE),
                sparkle(px + 8, py - 11, 5)]

    def mouth_idle(self):
        return [smile(60, 66, 16, 8), blush(26, 60), blush(94, 60)]


class Lashes(Face):
    title = "lashes: lashes, pink lips, beauty mark"
    rx, ry = 13, 16
    pr = 6.0

    def acc(self, state):
        items = []
        for cx, cy in self.eyes:
            out = -1 if cx < 60 else 1
            base_y = cy - self.ry + 3 if state not in ("closed",) else cy + 6
            if state == "sad":
                base_y = cy - self.ry * 0.45
            for k in range(3):
                x = cx + out * (6 + k * 3.5)
                y = base_y + k * 3.2
                items.append(line(x, y, x + out * 6, y - 5, 3.2))
        return items

    def lips(self, d):
        return [path(d, fill="#ff5c8a", sw=SW - 0.5)]

    def macc(self, state):
        return [circle(84, 66, 1.8, fill=OUT)]

    def mouth_idle(self):
        return self.lips("M50,67 Q55,63 60,66 Q65,63 70,67 Q60,75 50,67 Z") + self.macc("idle")

    def mouth_happy(self):
        return open_mouth(60, 64, 26, 15) + [path("M47,64 Q60,60 73,64", sw=4, stroke="#ff5c8a")] + self.macc("happy")

    def mouth_sad(self):
        return self.lips("M50,72 Q60,64 70,72 Q60,70 50,72 Z") + self.macc("sad")


class Nerd(Face):
    title = "nerd: square glasses, buck teeth"
    rx, ry = 12, 13
    pr = 5.0
    rest = (0, 1.5)

    def acc(self, state):
        items = []
        for cx, cy in self.eyes:
            items.append(rect(cx - 19, cy - 17, 38, 34, 7, fill="none", sw=SW + 1.5))
        items.append(line(57, 34, 63, 34, SW + 1))
        items.append(rect(20, 24, 8, 3, 1.5, fill=WHITE, opacity=0.8))
        items.append(rect(64, 24, 8, 3, 1.5, fill=WHITE, opacity=0.8))
        return items

    def sad_brow(self, cx, cy):
        return []

    def teeth(self, y):
        return [rect(54, y, 6, 7, 1.5, fill=WHITE, sw=2.5), rect(60, y, 6, 7, 1.5, fill=WHITE, sw=2.5)]

    def mouth_idle(self):
        return [path("M46,66 Q60,72 74,66", sw=SW)] + self.teeth(67.5)

    def mouth_happy(self):
        d = "M44,63 Q60,66 76,63 Q73,80 60,80 Q47,80 44,63 Z"
        return [path(d, fill=MOUTH_IN), ellipse(60, 76, 6, 3, fill=TONGUE)] + self.teeth(64.5) + [path(d, sw=SW)]

    def mouth_sad(self):
        return [path("M48,72 Q60,64 72,72", sw=SW)] + self.teeth(68.5)


class Cool(Face):
    title = "cool: sunglasses (the iris is the lens glint)"
    eyes = [(37, 38), (83, 38)]
    pr = 6.5
    rest = (-2, -2)
    happy_blush = False

    def eye_poly(self, i):
        cx, cy = self.eyes[i]
        _, pts = rounded_poly([(cx - 19, cy - 13, 6), (cx + 19, cy - 13, 6), (cx + 17, cy + 10, 12), (cx - 17, cy + 10, 12)])
        return pts

    def sad_poly(self, i):
        return self.eye_poly(i)

    def white(self, poly):
        return polygon(poly, fill="#2f3a56", sw=SW)

    def frame(self):
        return [line(56, 32, 64, 32, SW + 1), line(18, 30, 4, 26, SW), line(102, 30, 116, 26, SW)]

    def pupil(self, cx, cy):
        return [path(f"M{f(cx - 8)},{f(cy + 3)} L{f(cx - 2)},{f(cy - 5)}", sw=3.5, stroke=WHITE, opacity=0.85),
                circle(cx + 3, cy - 4, 1.8, fill=WHITE, opacity=0.85)]

    def eye_open(self):
        return [self.white(self.eye_poly(i)) for i in range(2)] + self.frame()

    def eye_closed(self):
        # Shades slid down the nose: the closed lids peek over them.
        items = []
        for cx, cy in self.eyes:
            items.append(path(f"M{f(cx - 10)},{f(cy - 14)} Q{f(cx)},{f(cy - 8)} {f(cx + 10)},{f(cy - 14)}", sw=SW))
        return items + [group([self.white(self.eye_poly(i)) for i in range(2)] + self.frame(), transform="translate(0,6)")]

    def happy_one(self, i, cx, cy):
        return [self.white(self.eye_poly(i)), sparkle(cx - 5, cy - 2, 8), sparkle(cx + 7, cy + 3, 4)]

    def eye_happy(self):
        items = []
        for i, (cx, cy) in enumerate(self.eyes):
            items += self.happy_one(i, cx, cy)
        return items + self.frame()

    def eye_sad(self):
        return ([self.white(self.eye_poly(i)) for i in range(2)] + self.frame() +
                [path("M86,50 Q82,58 86,61 Q90,58 86,50 Z", fill=BLUE, sw=2.5)])

    def mouth_idle(self):
        return [path("M50,68 Q62,72 72,64", sw=SW)]

    def mouth_happy(self):
        d = "M46,62 Q60,66 76,60 Q74,78 60,78 Q48,78 46,62 Z"
        return [path(d, fill=WHITE, sw=SW), line(47, 67, 75, 65, 2.5)]


class Cyclops(Face):
    title = "cyclops: one big eye"
    eyes = [(60, 36)]
    rx, ry = 22, 22
    pr = 9.0
    rest = (0, 2)

    def sad_brow(self, cx, cy):
        return [path(f"M{f(cx - 20)},{f(cy - 14)} Q{f(cx)},{f(cy - 24)} {f(cx + 20)},{f(cy - 14)}", sw=SW)]

    def closed_one(self, cx, cy):
        return [path(f"M{f(cx - 20)},{f(cy)} Q{f(cx)},{f(cy + 14)} {f(cx + 20)},{f(cy)}", sw=SW + 1),
                line(cx - 10, cy + 8, cx - 13, cy + 13, 3), line(cx, cy + 10, cx, cy + 15, 3),
                line(cx + 10, cy + 8, cx + 13, cy + 13, 3)]

    def eye_happy(self):
        return self.happy_one(0, 60, 36) + [blush(30, 58), blush(90, 58)]

    def mouth_idle(self):
        return [smile(60, 68, 22, 8)]

    def mouth_happy(self):
        return open_mouth(60, 66, 30, 16, teeth=True)


class Dizzy(Face):
    title = "dizzy: spiral pupils"
    pr = 7.8
    rest = (0, 2)

    def pupil(self, cx, cy):
        pts = []
        for k in range(40):
            a = k * 0.36
            r = 0.6 + k * 0.185
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return [circle(cx, cy, self.pr, fill="#ffe36e"), polyline(pts, 2.6)]

    def mouth_idle(self):
        return [path("M46,68 Q51,64 56,68 Q61,72 66,68 Q71,64 76,68", sw=SW)]


class Grumpy(Face):
    title = "grumpy: frown brows, flat mouth"
    rx, ry = 14, 16
    pr = 5.5
    rest = (0, 5)
    happy_blush = False

    def eye_poly(self, i):
        cx, cy = self.eyes[i]
        inner = 1 if cx < 60 else -1
        a = (cx - inner * (self.rx + 2), cy - 9)
        b = (cx + inner * (self.rx + 2), cy - 3)
        return clip_line_side(ell_poly(cx, cy, self.rx, self.ry), a, b, keep_left=(inner > 0))

    def acc(self, state):
        items = []
        if state in ("open", "closed", "happy"):
            for cx, cy in self.eyes:
                inner = 1 if cx < 60 else -1
                d = 4 if state != "happy" else 0
                items.append(line(cx - inner * 15, cy - 12 - d, cx + inner * 13, cy - 4 - d, 7))
        return items

    def mouth_idle(self):
        return [line(50, 70, 70, 70, SW)]

    def mouth_happy(self):
        return [path("M46,66 Q62,74 76,62", sw=SW), line(74, 60, 78, 64, 3)]

    def mouth_sad(self):
        return [frown(60, 72, 22, 9)]


class Baby(Face):
    title = "baby: big glossy eyes, curl and pacifier"
    rx, ry = 15, 17
    pr = 7.0
    rest = (0, 2)
    eyes = [(38, 40), (82, 40)]

    def pupil(self, cx, cy):
        return [circle(cx, cy, self.pr, fill=OUT), circle(cx - 2.6, cy - 2.8, 2.6, fill=WHITE),
                circle(cx + 2.6, cy + 2.6, 1.1, fill=WHITE)]

    def acc(self, state):
        return [path("M56,14 Q50,4 60,2 Q70,2 66,10 Q62,14 60,9", sw=SW)]

    def pacifier(self):
        return [ellipse(60, 70, 13, 8, fill="#7fd3ff", sw=SW), circle(60, 70, 4, fill=WHITE, sw=3),
                path("M52,76 Q60,86 68,76", sw=3.5, stroke=OUT)]

    def mouth_idle(self):
        return self.pacifier()

    def mouth_happy(self):
        return open_mouth(60, 64, 24, 16) + [blush(24, 60), blush(96, 60)]

    def mouth_sad(self):
        return [path("M48,74 Q52,66 56,72 Q60,66 64,72 Q68,66 72,74", sw=SW),
                path("M24,46 Q20,54 24,57 Q28,54 24,46 Z", fill=BLUE, sw=2.5)]


class Gentleman(Face):
    title = "gentleman: monocle and a thin moustache"
    rx, ry = 12, 14
    pr = 5.0
    eyes = [(40, 38), (80, 38)]
    happy_blush = False

    def acc(self, state):
        return [circle(80, 38, 18, fill="none", sw=SW + 1), circle(80, 38, 18, fill="none", sw=2, stroke=GOLD),
                polyline([(96, 46), (104, 60), (100, 76), (108, 88)], 2, stroke=GOLD_DARK),
                path("M70,28 Q74,24 78,24", sw=2.5, stroke=WHITE, opacity=0.8)]

    def stache(self):
        return [path("M60,62 Q50,58 44,62 Q40,66 36,62 Q38,68 46,67 Q54,66 60,64 Q66,66 74,67 Q82,68 84,62 "
                     "Q80,66 76,62 Q70,58 60,62 Z", fill=OUT)]

    def mouth_idle(self):
        return [smile(60, 70, 12, 4)] + self.stache()

    def mouth_happy(self):
        return open_mouth(60, 68, 20, 12) + self.stache()

    def mouth_sad(self):
        return [frown(60, 74, 12, 5)] + self.stache()


CAST = [Buddy, Sleepy, Cat, Starry, Specs, Brows, Freckles, Moustache, Cheeky, Vampire, Robot, Pirate,
        Beard, Reindeer, Unicorn, Lovey, Lashes, Nerd, Cool, Cyclops, Dizzy, Grumpy, Baby, Gentleman]

PARTS = ["eye_open", "eye_closed", "eye_happy", "eye_sad", "iris", "mouth_idle", "mouth_happy", "mouth_sad"]


def disc_ok(polys, cx, cy, r):
    """Every sample of the disc (rest pushed along each axis) lies in one of polys."""
    for ox, oy in ((0, 0), (DRIFT, 0), (-DRIFT, 0), (0, DRIFT), (0, -DRIFT)):
        for k in range(24):
            a = 2 * math.pi * k / 24
            for rr in (r, r * 0.5):
                x, y = cx + ox + rr * math.cos(a), cy + oy + rr * math.sin(a)
                if not any(inside(p, x, y) for p in polys):
                    return False
    return True


def build(root):
    problems = []
    meta = {"w": FW, "h": FH, "iris_drift": DRIFT, "faces": []}
    for i, cls in enumerate(CAST):
        fc = cls()
        for part in PARTS:
            save(root, f"faces/face_{i:02d}/{part}.svg", FW, FH, getattr(fc, part)())
        opens = [fc.eye_poly(k) for k in range(len(fc.eyes))]
        sads = [fc.sad_poly(k) for k in range(len(fc.eyes))]
        covers = fc.happy_cover()
        for cx, cy in fc.iris_centres():
            if not disc_ok(opens, cx, cy, fc.pr):
                problems.append(f"face_{i:02d}: iris leaves the open eye")
            if not disc_ok(sads, cx, cy, fc.pr):
                problems.append(f"face_{i:02d}: iris leaves the sad eye")
            if not disc_ok(covers, cx, cy, fc.pr):
                problems.append(f"face_{i:02d}: happy eyes do not hide the iris")
        meta["faces"].append({"id": i, "name": cls.__name__.lower(), "title": fc.title, "tag": fc.tag,
                              "iris": [{"x": round(x, 1), "y": round(y, 1), "r": fc.pr} for x, y in fc.iris_centres()]})
    with open(f"{root}/faces/faces.json", "w") as fh:
        json.dump(meta, fh, indent=1)
    return problems
