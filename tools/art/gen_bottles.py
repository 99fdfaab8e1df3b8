"""Bottle art: six kinds, their variants and every part (body, overlay, lid,
liquid, surface, mask, neck ring, crack, shards) plus bottles/anchors.json."""
import json
import math
import random
import re

from svgkit import (area, OUT, WHITE, SHADE, CREAM, RED, BLUE, SILVER, SILVER_DARK, GOLD, PINK,
                    Grad, bbox, circle, clip_half, clip_line_side, ellipse, group, inside, line,
                    path, poly_path, polygon, polyline, rect, rounded_poly, save, f)

SW = 6            # outline width of bottle bodies, viewBox units
LIQUID = "#d4d4e0"  # liquid drawn light grey so its white surface band reads lighter after tinting


def sym(right, cx):
    """Right half (dx from centre, y, r) listed top to bottom -> full closed outline."""
    r = [(cx + dx, y, rr) for dx, y, rr in right]
    l = [(cx - dx, y, rr) for dx, y, rr in reversed(right)]
    return r + l


# ---------------- lids (own canvases; placed by their rect in body units) ----------------

def lid_cork():
    w, h = 32, 34
    items = [rect(4, 3, 24, 28, 6, fill="#d9a066", sw=5),
             rect(9, 8, 4, 17, 2, fill=WHITE, opacity=0.45),
             circle(19, 12, 1.6, fill="#a8703a"), circle(22, 21, 1.4, fill="#a8703a"),
             circle(15, 26, 1.3, fill="#a8703a"), line(5, 24, 27, 24, 2, stroke="#b57d45", opacity=0.6)]
    return w, h, items


def lid_crown(color=RED):
    w, h = 36, 20
    teeth = []
    x = 4.0
    while x < 32:
        teeth += [(x, 17), (x + 2.0, 13.5)]
        x += 4.0
    skirt = [(3, 9)] + [(4, 17)] + teeth[1:] + [(32, 17), (33, 9)]
    items = [polygon(skirt, fill=color, sw=4),
             rect(3, 3, 30, 9, 4, fill=color, sw=4),
             rect(8, 5, 12, 2.6, 1.3, fill=WHITE, opacity=0.6)]
    return w, h, items


def lid_screw(color=BLUE, w=34):
    h = 24
    items = [rect(3, 5, w - 6, 16, 4, fill=color, sw=4)]
    for x in range(9, w - 6, 5):
        items.append(line(x, 10, x, 18, 2, stroke=OUT, opacity=0.35))
    items.append(rect(7, 7, w - 14, 3, 1.5, fill=WHITE, opacity=0.55))
    return w, h, items


def lid_foil(color=BLUE):
    w, h = 46, 18
    items = [rect(3, 3, 40, 12, 6, fill=color, sw=4),
             rect(9, 5.5, 18, 2.6, 1.3, fill=WHITE, opacity=0.6),
             line(8, 11, 38, 11, 2, stroke=WHITE, opacity=0.7)]
    return w, h, items


def lid_tab(flip):
    """Pull tab lying on the can top: a silver loop with its finger hole towards the
    can's middle and the rivet on the named side."""
    w, h = 30, 16
    items = [rect(2.5, 3, 25, 10, 5, fill=SILVER, sw=3),
             rect(13, 6, 11, 4, 2, fill=SILVER_DARK),
             circle(8, 8, 2.2, fill=SILVER_DARK),
             line(6, 4.8, 12, 4.8, 1.4, stroke=WHITE, opacity=0.8)]
    if flip:
        items = [group(items, transform=f"translate({w},0) scale(-1,1)")]
    return w, h, items


def lid_nozzle(flip):
    w, h = 44, 36
    items = [rect(29, 14, 12, 8, 3, fill=RED, sw=4),
             rect(4, 8, 30, 26, 9, fill="#f2f4fa", sw=5),
             rect(12, 3, 14, 8, 3, fill=RED, sw=4),
             rect(9, 13, 4, 14, 2, fill=WHITE, opacity=0.9),
             line(7, 28, 31, 28, 2, stroke=SHADE)]
    if flip:
        items = [group(items, transform=f"translate({w},0) scale(-1,1)")]
    return w, h, items


# ---------------- variants ----------------

def can_verts(hw, H, cx):
    return sym([(hw - 6, 8, 4), (hw, 22, 6), (hw, H - 22, 6), (hw - 6, H - 8, 4)], cx)


VARIANTS = []


def variant(**kw):
    VARIANTS.append(kw)


def define():
    # wine_0: tall Bordeaux with high shoulders.
    variant(name="wine_0", kind="wine", W=100, H=300,
            verts=sym([(18, 4, 4), (18, 20, 3), (14, 22, 0), (14, 70, 20), (44, 118, 30), (44, 294, 14)], 50),
            level=112, face=(50, 204, 84), lid=("wine_cork", lid_cork, 34, -24), neck=(50, 4),
            ring_w=44, highlights=[[(17, 140), (17, 262)], [(42, 30), (42, 58)]],
            cuts=[(92, 8), (150, -10), (222, 7)], split=(52, 8), details="wine")
    # wine_1: round-shouldered Burgundy flask.
    variant(name="wine_1", kind="wine", W=100, H=300,
            verts=sym([(17, 4, 4), (17, 20, 3), (13, 22, 0), (13, 60, 20), (46, 170, 60), (46, 294, 16)], 50),
            level=140, face=(50, 230, 86), lid=("wine_cork", lid_cork, 34, -24), neck=(50, 4),
            ring_w=42, highlights=[[(14, 200), (14, 270)], [(43, 30), (43, 52)]],
            cuts=[(84, -9), (160, 8), (232, -6)], split=(48, -8), details="wine")
    # soda_0: contour bottle with a pinched waist.
    variant(name="soda_0", kind="soda", W=80, H=220,
            verts=sym([(13, 4, 3), (13, 14, 2), (10, 16, 0), (18, 84, 26), (14, 122, 16), (32, 170, 22),
                       (30, 214, 10)], 40),
            level=74, face=(40, 172, 62), lid=("soda_cap", lid_crown, 22, -7), neck=(40, 4),
            ring_w=34, highlights=[[(15, 150), (15, 196)], [(33, 34), (29, 80)]],
            cuts=[(64, 6), (118, -8), (165, 6)], split=(40, 6), details="soda0")
    # soda_1: straight long-neck bottle with a label.
    variant(name="soda_1", kind="soda", W=80, H=220,
            verts=sym([(13, 4, 3), (13, 14, 2), (10, 16, 0), (10, 68, 16), (32, 108, 22), (32, 214, 10)], 40),
            level=100, face=(40, 164, 60), lid=("soda_cap", lid_crown, 22, -7), neck=(40, 4),
            ring_w=34, highlights=[[(15, 124), (15, 134)], [(15, 200), (15, 204)], [(34, 26), (34, 60)]],
            cuts=[(76, -8), (124, 7), (170, -6)], split=(40, -7), details="soda1")
    # milk_0: gable-top carton with a screw cap on the roof.
    variant(name="milk_0", kind="milk", W=100, H=240,
            verts=[(20, 30, 3), (80, 30, 3), (80, 44, 0), (94, 90, 4), (94, 234, 8), (6, 234, 8),
                   (6, 90, 4), (20, 44, 0)],
            level=100, face=(46, 160, 78), lid=("milk_cap", lid_screw, 33, 46), neck=(50, 66),
            ring_w=32, highlights=[[(14, 104), (14, 214)]],
            cuts=[(80, 6), (128, -8), (186, 6)], split=(50, 8), details="milk0", liquid_visible=False)
    # milk_1: glass milk bottle with a foil cap.
    variant(name="milk_1", kind="milk", W=100, H=240,
            verts=sym([(20, 4, 4), (20, 16, 3), (16, 18, 0), (16, 40, 14), (42, 100, 34), (42, 234, 14)], 50),
            level=58, face=(50, 172, 80), lid=("milk_foil", lid_foil, 27, -7), neck=(50, 4),
            ring_w=48, highlights=[[(18, 110), (18, 218)], [(40, 24), (38, 44)]],
            cuts=[(64, 7), (128, -8), (180, 6)], split=(50, -8), details="milk1")
    # Cans and sprays come as mirror pairs: the word names the side the lid sits on.
    for side in ("left", "right"):
        flip = side == "right"
        W, H = 88, 170
        tx = 24 if side == "left" else 64
        variant(name=f"coke_{side}", kind="coke", W=W, H=H, verts=can_verts(40, H, 44),
                level=30, face=(44, 74, 76), lid=(f"coke_tab_{side}", lambda fl=flip: lid_tab(fl), tx - 15, -3),
                neck=(tx, 12), ring_w=24, highlights=[[(13, 34), (13, 136)]],
                cuts=[(52, 7), (96, -8), (130, 6)], split=(44, 7), details="coke", side=side,
                liquid_visible=False)
        W, H = 72, 200
        tx = 20 if side == "left" else 52
        variant(name=f"energy_{side}", kind="energy", W=W, H=H, verts=can_verts(32, H, 36),
                level=30, face=(36, 88, 62), lid=(f"energy_tab_{side}", lambda fl=flip: lid_tab(fl), tx - 15, -3),
                neck=(tx, 12), ring_w=22, highlights=[[(12, 34), (12, 166)]],
                cuts=[(58, -7), (108, 8), (152, -6)], split=(36, -7), details="energy", side=side,
                liquid_visible=False)
        W, H = 84, 216
        # The cap's body is 30 wide starting 4 in; the nozzle juts out on the named side.
        lx = 42 - 19 if side == "right" else 42 - (44 - 19)
        variant(name=f"spray_{side}", kind="spray", W=W, H=H,
                verts=sym([(14, 4, 3), (14, 16, 0), (36, 44, 28), (36, 212, 10)], 42),
                level=48, face=(42, 118, 68), lid=(f"spray_nozzle_{side}", lambda fl=(side == "left"): lid_nozzle(fl), lx, -21),
                neck=(42, 4), ring_w=30, highlights=[[(13, 64), (13, 176)]],
                cuts=[(50, 7), (108, -8), (160, 7)], split=(42, 7), details="spray", side=side,
                liquid_visible=False)


# ---------------- parts ----------------

def clip_below(poly, y):
    return clip_half(poly, 0, 1, -y)


def clip_above(poly, y):
    return clip_half(poly, 0, -1, y)


def width_at(poly, y):
    xs = []
    n = len(poly)
    for i in range(n):
        (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % n]
        if (y1 - y) * (y2 - y) <= 0 and y1 != y2:
            xs.append(x1 + (y - y1) * (x2 - x1) / (y2 - y1))
    return (min(xs), max(xs)) if xs else (0, 0)


def details(v, d_path, pts):
    """Fixed-colour details drawn over the tinted body, under the outline stroke."""
    W, H, kind = v["W"], v["H"], v["details"]
    items = []
    if kind == "soda1":
        lab = clip_above(clip_below(pts, 128), 200)
        items.append(polygon(lab, fill=CREAM))
        items.append(line(8, 128, 72, 128, 3))
        items.append(line(8, 200, 72, 200, 3))
        items.append(rect(14, 190, 52, 4, 2, fill=RED, opacity=0.8))
    elif kind == "soda0":
        items.append(line(27, 14, 53, 14, 3))
    elif kind == "milk0":
        items.append(line(20, 44, 80, 44, 3))
        items.append(line(6, 90, 94, 90, 3))
        items.append(line(74, 92, 74, 232, 3, opacity=0.5))
        items.append(rect(10, 208, 60, 10, 5, fill=BLUE, opacity=0.85))
    elif kind == "milk1":
        items.append(line(30, 18, 70, 18, 3))
        items.append(rect(16, 216, 68, 8, 4, fill=BLUE, opacity=0.85))
    elif kind == "wine":
        items.append(line(32, 20, 68, 20, 3))
    elif kind in ("coke", "energy"):
        top = clip_above(pts, 22)
        bot = clip_below(pts, H - 22)
        items.append(polygon(top, fill=SILVER))
        items.append(polygon(bot, fill=SILVER))
        items.append(line(12, 15, W - 12, 15, 2, stroke=SILVER_DARK))
        items.append(line(8, H - 15, W - 8, H - 15, 2, stroke=SILVER_DARK))
        items.append(line(6, 22, W - 6, 22, 3))
        items.append(line(6, H - 22, W - 6, H - 22, 3))
        if kind == "coke":
            m = W / 2
            wave = (f"M6,{f(H - 58)} Q{f(m * 0.55)},{f(H - 74)} {f(m)},{f(H - 60)} T{f(W - 6)},{f(H - 62)} "
                    f"L{f(W - 6)},{f(H - 50)} Q{f(m * 1.45)},{f(H - 64)} {f(m)},{f(H - 48)} T6,{f(H - 46)} Z")
            if v.get("side") == "right":
                items.append(group([path(wave, fill=WHITE)], transform=f"translate({W},0) scale(-1,1)"))
            else:
                items.append(path(wave, fill=WHITE))
        else:
            bolt = [(40, 132), (28, 154), (37, 154), (31, 172), (46, 148), (37, 148), (43, 132)]
            if v.get("side") == "right":
                bolt = [(W - x, y) for x, y in bolt]
            items.append(polygon(bolt, fill=GOLD, sw=2.5))
    elif kind == "spray":
        col = clip_above(pts, 16)
        items.append(polygon(col, fill=SILVER))
        items.append(line(28, 16, 56, 16, 3))
        bot = clip_below(pts, 196)
        items.append(polygon(bot, fill=SILVER))
        items.append(line(6, 196, 78, 196, 3))
        items.append(rect(12, 166, 60, 9, 4.5, fill=PINK, opacity=0.9))
    return items


def cracks(v, pts, rng):
    """Jagged cracks that stay inside the body, drawn white-under-dark to read on any tint."""
    W, H = v["W"], v["H"]
    x0, y0, x1, y1 = bbox(pts)

    def ok(x, y):
        m = 7
        return all(inside(pts, x + dx, y + dy) for dx, dy in ((m, 0), (-m, 0), (0, m), (0, -m)))

    lines = []
    starts = [(x0 + (x1 - x0) * 0.78, y0 + (y1 - y0) * 0.42),
              (x0 + (x1 - x0) * 0.25, y0 + (y1 - y0) * 0.8),
              (x0 + (x1 - x0) * 0.7, y0 + (y1 - y0) * 0.9)]
    for sx, sy in starts:
        if not ok(sx, sy):
            continue
        for branch in range(3):
            ang = rng.uniform(0, 2 * math.pi)
            p = [(sx, sy)]
            x, y = sx, sy
            for step in range(rng.randint(3, 5)):
                ang += rng.uniform(-0.9, 0.9)
                ln = rng.uniform(7, 13) * (W / 90)
                nx, ny = x + math.cos(ang) * ln, y + math.sin(ang) * ln
                if not ok(nx, ny):
                    break
                x, y = nx, ny
                p.append((x, y))
            if len(p) > 1:
                lines.append(p)
    items = [polyline(p, 4.5, stroke=WHITE, opacity=0.85) for p in lines]
    items += [polyline(p, 2.2, stroke=OUT) for p in lines]
    return items


def shards(v, pts):
    """Cut the silhouette into bands along slanted lines and split the lowest band in
    two: 4-5 pieces, each returned as a polygon in body units."""
    W = v["W"]
    cuts = v["cuts"]
    pieces = []
    for i in range(len(cuts) + 1):
        cell = pts
        if i > 0:
            y, dy = cuts[i - 1]
            cell = clip_line_side(cell, (0, y - dy), (W, y + dy), keep_left=True)    # below
        if i < len(cuts):
            y, dy = cuts[i]
            cell = clip_line_side(cell, (0, y - dy), (W, y + dy), keep_left=False)   # above
            pieces.append(cell)
        else:
            sx, sdx = v["split"]
            ys = [p[1] for p in cell]
            top, bot = min(ys), max(ys)
            pieces.append(clip_line_side(cell, (sx - sdx, top), (sx + sdx, bot), keep_left=True))
            pieces.append(clip_line_side(cell, (sx - sdx, top), (sx + sdx, bot), keep_left=False))
    return [p for p in pieces if len(p) >= 3 and area(p) > 40]


def tidy(o):
    """Round every number to one decimal so the JSON stays readable."""
    if isinstance(o, float):
        r = round(o, 1)
        return int(r) if r == int(r) else r
    if isinstance(o, dict):
        return {k: tidy(v) for k, v in o.items()}
    if isinstance(o, list):
        return [tidy(v) for v in o]
    return o


ORDER = ["wine_0", "wine_1", "soda_0", "soda_1", "milk_0", "milk_1", "coke_left", "coke_right",
         "energy_left", "energy_right", "spray_left", "spray_right"]


def build(root):
    define()
    VARIANTS.sort(key=lambda v: ORDER.index(v["name"]))
    anchors = {"units": "SVG viewBox units of each bottle's body file; origin top-left, y down",
               "draw_order": ["body", "liquid", "liquid_surface", "body_outline", "crack", "face",
                              "neck_ring", "lid"],
               "bottles": {}}
    for v in VARIANTS:
        name, W, H = v["name"], v["W"], v["H"]
        base = f"bottles/{name}"
        d, pts = rounded_poly(v["verts"])
        # body: tinted at run time with the player's colour; flat white, no outline.
        save(root, f"{base}/body.svg", W, H, [path(d, fill=WHITE)])
        # overlay: fixed-colour details, highlight, outline.
        hi = [polyline([(x, y) for x, y in h], 6, stroke=WHITE, opacity=0.6) for h in v["highlights"]]
        over = details(v, d, pts) + hi + [path(d, sw=SW)]
        save(root, f"{base}/body_outline.svg", W, H, over)
        # mask: the inside silhouette, solid white.
        save(root, f"{base}/mask.svg", W, H, [path(d, fill=WHITE)])
        # liquid: everything below the resting level, tintable.
        liq = clip_below(pts, v["level"])
        save(root, f"{base}/liquid.svg", W, H, [polygon(liq, fill=LIQUID)])
        # surface band: as wide as the body so it still covers when tilted and slid.
        lvl_l, lvl_r = width_at(pts, v["level"])
        bw, bh = max(12, math.floor(lvl_r - lvl_l)), 12
        save(root, f"{base}/liquid_surface.svg", bw, bh,
             [rect(1, 2, bw - 2, bh - 4, (bh - 4) / 2, fill=WHITE),
              line(6, bh - 3, bw - 6, bh - 3, 1.5, stroke=SHADE)])
        # neck ring: the open neck, tinted like the body; the hole stays dark.
        rw = v["ring_w"]
        rh = max(12, rw * 0.4)
        save(root, f"{base}/neck_ring.svg", rw, rh,
             [ellipse(rw / 2, rh / 2, rw / 2 - 2.5, rh / 2 - 2.5, fill=WHITE, sw=3.5),
              ellipse(rw / 2, rh / 2 + 0.5, rw / 2 - 8, rh / 2 - 5.5, fill=OUT)])
        # crack overlay.
        rng = random.Random(name)
        save(root, f"{base}/crack.svg", W, H, cracks(v, pts, rng))
        # shards: one file each, plus the whole broken set in body frame.
        shard_rec = []
        allsh = []
        for i, sp in enumerate(shards(v, pts)):
            x0, y0, x1, y1 = bbox(sp)
            m = 4
            ox, oy = math.floor(x0 - m), math.floor(y0 - m)
            sw_, sh_ = math.ceil(x1 + m) - ox, math.ceil(y1 + m) - oy
            local = [(x - ox, y - oy) for x, y in sp]
            # One short glint on each shard, towards its upper-left, kept inside it.
            cx = sum(p[0] for p in local) / len(local)
            cy = sum(p[1] for p in local) / len(local)
            pieces = [polygon(local, fill=WHITE, sw=5)]
            for k in (1.0, 0.7, 0.45):
                g0 = (cx - sw_ * 0.16 * k, cy - sh_ * 0.05 * k)
                g1 = (cx - sw_ * 0.04 * k, cy - sh_ * 0.2 * k)
                if all(inside(local, x + dx, y + dy) for x, y in (g0, g1)
                       for dx, dy in ((3.5, 0), (-3.5, 0), (0, 3.5), (0, -3.5))):
                    pieces.append(polyline([g0, g1], 3.5, stroke=WHITE, opacity=0.8))
                    break
            rel = f"{base}/shard_{i}.svg"
            save(root, rel, sw_, sh_, pieces)
            shard_rec.append({"file": f"{name}/shard_{i}.svg", "x": ox, "y": oy, "w": sw_, "h": sh_,
                              "poly": [[x, y] for x, y in local[::2]]})
            allsh.append(polygon(sp, fill=WHITE, sw=5))
        save(root, f"{base}/broken.svg", W, H, allsh)
        # lid.
        lid_name, lid_fn, lx, ly = v["lid"]
        lw, lh, litems = lid_fn()
        save(root, f"{base}/lid.svg", lw, lh, litems)
        fx, fy, fw = v["face"]
        lvl_l, lvl_r = width_at(pts, v["level"])
        liq_bb = bbox(liq)
        nx, ny = v["neck"]
        rec = {
            "kind": v["kind"],
            "body": {"w": W, "h": H, "pivot": {"x": W / 2, "y": H / 2}},
            "silhouette": [[round(x, 1), round(y, 1)] for x, y in pts[::3]],
            "lid": {"file": f"{name}/lid.svg", "kind": lid_name, "x": lx, "y": ly, "w": lw, "h": lh,
                    "centre": {"x": lx + lw / 2, "y": ly + lh / 2}},
            "face": {"cx": fx, "cy": fy, "w": fw, "h": fw * 0.75},
            "liquid": {"x": round(liq_bb[0], 1), "y": round(liq_bb[1], 1),
                       "w": round(liq_bb[2] - liq_bb[0], 1), "h": round(liq_bb[3] - liq_bb[1], 1),
                       "level_y": v["level"], "bottom_y": round(liq_bb[3], 1),
                       "level_width": round(lvl_r - lvl_l, 1),
                       "visible": v.get("liquid_visible", True)},
            "surface": {"x": round((lvl_l + lvl_r) / 2 - bw / 2, 1), "y": v["level"] - bh / 2, "w": bw, "h": bh},
            "neck": {"x": nx, "y": ny},
            "neck_ring": {"x": nx - rw / 2, "y": ny - rh / 2, "w": rw, "h": rh},
            "shards": shard_rec,
        }
        if v["kind"] == "spray":
            side = v["side"]
            rec["nozzle"] = {"x": lx + (41 if side == "right" else 3), "y": ly + 18}
        anchors["bottles"][name] = rec
    text = json.dumps(tidy(anchors), indent=1)
    text = re.sub(r"\[\s+(-?[\d.]+),\s+(-?[\d.]+)\s+\]", r"[\1, \2]", text)
    with open(f"{root}/bottles/anchors.json", "w") as fh:
        fh.write(text + "\n")
    return anchors
