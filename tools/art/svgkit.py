"""Small SVG writing kit for the Capshot art generators.

Only emits what nanosvg (SDL2_image) draws: path, rect, circle, ellipse, line,
polyline, polygon, g with transform, presentation attributes and gradients.
"""
import math
import os

# Palette shared by every generator: one outline colour, friendly flat fills.
OUT = "#2b2340"          # outline / pupils / dark details
WHITE = "#ffffff"
SHADE = "#d9d9e6"        # light neutral shade that still tints well
HI = "#ffffff"           # highlight colour (drawn with opacity)
GOLD = "#ffc93c"
GOLD_DARK = "#f29e1f"
GEM = "#35d0e8"
GEM_DARK = "#1f8fd6"
GEM_LIGHT = "#a8f0ff"
PINK = "#ff7aa2"
RED = "#ff5a5f"
GREEN = "#5ed37a"
BLUE = "#4aa8ff"
ORANGE = "#ff9f43"
PURPLE = "#9b6cff"
CREAM = "#fff4dc"
SILVER = "#c9d1de"
SILVER_DARK = "#8e9aae"

# Skies of the play background as (top, bottom): light tints of the fills above, pale enough that the
# outlined bottles, platforms and pickups stand out on every one. Written to backgrounds/gradients.json.
SKY_GRADIENTS = [
    ("#8ad7ff", "#fff4dc"),  # clear day: sky blue over cream
    ("#a8f0ff", "#e3d4ff"),  # gem light over lavender
    ("#ffc4d8", "#fff1c4"),  # dawn: pink over pale gold
    ("#b4efc3", "#f3ffe6"),  # mint morning
    ("#c9b6ff", "#ffdcb8"),  # dusk: purple over apricot
    ("#9fd0ff", "#e9f6ff"),  # high noon: pale blue
]


def f(v):
    """Compact number text."""
    s = f"{v:.2f}"
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = f(v)
        out.append(f'{k}="{v}"')
    return " ".join(out)


def el(tag, **kw):
    return f"<{tag} {attrs(**kw)}/>"


def stroke_kw(sw, color=OUT):
    return dict(stroke=color, stroke_width=sw, stroke_linejoin="round", stroke_linecap="round")


def path(d, fill="none", sw=None, stroke=OUT, **kw):
    if sw:
        kw.update(stroke_kw(sw, stroke))
    return el("path", d=d, fill=fill, **kw)


def circle(cx, cy, r, fill=WHITE, sw=None, stroke=OUT, **kw):
    if sw:
        kw.update(stroke_kw(sw, stroke))
    return el("circle", cx=float(cx), cy=float(cy), r=float(r), fill=fill, **kw)


def ellipse(cx, cy, rx, ry, fill=WHITE, sw=None, stroke=OUT, **kw):
    if sw:
        kw.update(stroke_kw(sw, stroke))
    return el("ellipse", cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), fill=fill, **kw)


def rect(x, y, w, h, rx=0, fill=WHITE, sw=None, stroke=OUT, **kw):
    if sw:
        kw.update(stroke_kw(sw, stroke))
    return el("rect", x=float(x), y=float(y), width=float(w), height=float(h),
              rx=float(rx) if rx else None, ry=float(rx) if rx else None, fill=fill, **kw)


def line(x1, y1, x2, y2, sw, stroke=OUT, **kw):
    kw.update(stroke_kw(sw, stroke))
    return el("line", x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2), **kw)


def pts_text(pts):
    return " ".join(f"{f(x)},{f(y)}" for x, y in pts)


def polygon(pts, fill=WHITE, sw=None, stroke=OUT, **kw):
    if sw:
        kw.update(stroke_kw(sw, stroke))
    return el("polygon", points=pts_text(pts), fill=fill, **kw)


def polyline(pts, sw, stroke=OUT, fill="none", **kw):
    kw.update(stroke_kw(sw, stroke))
    return el("polyline", points=pts_text(pts), fill=fill, **kw)


def group(items, transform=None, **kw):
    head = f"<g {attrs(transform=transform, **kw)}>" if (transform or kw) else "<g>"
    return head + "".join(items) + "</g>"


def poly_path(pts, closed=True):
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts)
    return d + (" Z" if closed else "")


class Grad:
    """Gradient definitions collected per file (nanosvg wants them before use)."""

    def __init__(self):
        self.defs = []
        self.n = 0

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        self.n += 1
        gid = f"g{self.n}"
        s = "".join(f'<stop offset="{f(o)}" stop-color="{c}"' +
                    (f' stop-opacity="{f(a)}"' if a is not None else "") + "/>"
                    for o, c, a in [(st + (None,))[:3] for st in stops])
        # nanosvg reads bare numbers as user-space lengths even for bounding-box
        # gradients; percentages are read as fractions of the box, as intended.
        self.defs.append(f'<linearGradient id="{gid}" x1="{f(x1 * 100)}%" y1="{f(y1 * 100)}%" '
                         f'x2="{f(x2 * 100)}%" y2="{f(y2 * 100)}%">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        self.n += 1
        gid = f"g{self.n}"
        s = "".join(f'<stop offset="{f(o)}" stop-color="{c}"' +
                    (f' stop-opacity="{f(a)}"' if a is not None else "") + "/>"
                    for o, c, a in [(st + (None,))[:3] for st in stops])
        self.defs.append(f'<radialGradient id="{gid}" cx="{f(cx * 100)}%" cy="{f(cy * 100)}%" '
                         f'r="{f(r * 100)}%">{s}</radialGradient>')
        return f"url(#{gid})"


def svg_text(w, h, items, grad=None, x0=0, y0=0):
    defs = ("<defs>" + "".join(grad.defs) + "</defs>") if grad and grad.defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(w)}" height="{f(h)}" '
            f'viewBox="{f(x0)} {f(y0)} {f(w)} {f(h)}">' + defs + "".join(items) + "</svg>\n")


WRITTEN = []


def save(root, rel, w, h, items, grad=None, x0=0, y0=0):
    p = os.path.join(root, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w") as fh:
        fh.write(svg_text(w, h, items, grad, x0, y0))
    WRITTEN.append(rel)


# ---------- geometry ----------

def rounded_poly(verts, samples=8):
    """verts: [(x, y, r)], corner radius measured along the edges.
    Returns (svg path d, sampled polygon points)."""
    n = len(verts)
    starts, ends = [], []
    for i in range(n):
        x, y, r = verts[i]
        px, py, _ = verts[i - 1]
        nx, ny, _ = verts[(i + 1) % n]
        lp = math.hypot(px - x, py - y) or 1
        ln = math.hypot(nx - x, ny - y) or 1
        tp = min(r / lp, 0.5)
        tn = min(r / ln, 0.5)
        starts.append((x + (px - x) * tp, y + (py - y) * tp))
        ends.append((x + (nx - x) * tn, y + (ny - y) * tn))
    d = f"M{f(ends[0][0])},{f(ends[0][1])}"
    pts = [ends[0]]
    order = list(range(1, n)) + [0]
    for i in order:
        x, y, r = verts[i]
        s, e = starts[i], ends[i]
        d += f" L{f(s[0])},{f(s[1])}"
        if r > 0:
            d += f" Q{f(x)},{f(y)} {f(e[0])},{f(e[1])}"
            for k in range(samples + 1):
                t = k / samples
                qx = (1 - t) ** 2 * s[0] + 2 * (1 - t) * t * x + t * t * e[0]
                qy = (1 - t) ** 2 * s[1] + 2 * (1 - t) * t * y + t * t * e[1]
                pts.append((qx, qy))
        else:
            pts.append((x, y))
    d += " Z"
    return d, pts[:-1]


def mirror_verts(verts, w):
    return [(w - x, y, r) for x, y, r in reversed(verts)]


def clip_half(poly, a, b, c):
    """Keep the part of poly where a*x + b*y + c >= 0 (Sutherland-Hodgman)."""
    out = []
    n = len(poly)
    for i in range(n):
        p, q = poly[i], poly[(i + 1) % n]
        dp = a * p[0] + b * p[1] + c
        dq = a * q[0] + b * q[1] + c
        if dp >= 0:
            out.append(p)
        if (dp >= 0) != (dq >= 0):
            t = dp / (dp - dq)
            out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out


def clip_line_side(poly, p1, p2, keep_left=True):
    """Clip by the line p1->p2; keep the left side (in SVG y-down coords: the side
    where the cross product is positive)."""
    dx, dy = p2[0] - p1[0], p2[1] - p1[1]
    a, b = -dy, dx
    c = -(a * p1[0] + b * p1[1])
    if not keep_left:
        a, b, c = -a, -b, -c
    return clip_half(poly, a, b, c)


def bbox(pts):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def area(poly):
    s = 0
    for i in range(len(poly)):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % len(poly)]
        s += x1 * y2 - x2 * y1
    return abs(s) / 2


def inside(poly, x, y):
    c = False
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            xi = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
            if xi > x:
                c = not c
    return c


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star_verts(cx, cy, ro, ri, rr_out, rr_in, n=5, rot=-90):
    return [(x, y, rr_out if i % 2 == 0 else rr_in)
            for i, (x, y) in enumerate(star_points(cx, cy, ro, ri, n, rot))]


def arc_pts(cx, cy, rx, ry, a0, a1, n=16):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * k / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * k / n))) for k in range(n + 1)]


def heart_path(cx, cy, s):
    """Heart of width about 2*s centred at (cx, cy)."""
    return (f"M{f(cx)},{f(cy + s * 0.95)} "
            f"C{f(cx - s * 1.25)},{f(cy + s * 0.1)} {f(cx - s * 1.05)},{f(cy - s * 0.95)} {f(cx)},{f(cy - s * 0.4)} "
            f"C{f(cx + s * 1.05)},{f(cy - s * 0.95)} {f(cx + s * 1.25)},{f(cy + s * 0.1)} {f(cx)},{f(cy + s * 0.95)} Z")
