"""Pickups, inline icons and level objects (platform, teleports, wind, laser gate,
bouncy wall, decoration pieces)."""
import math

from svgkit import (OUT, WHITE, SHADE, GOLD, GOLD_DARK, GEM, GEM_DARK, GEM_LIGHT, PINK, RED, GREEN,
                    BLUE, ORANGE, PURPLE, SILVER, SILVER_DARK, Grad, circle, ellipse, group, line, path,
                    polygon, polyline, rect, rounded_poly, save, star_points, star_verts, f)


def star_shape(cx, cy, ro, sw, fill=GOLD, hi=True):
    d, _ = rounded_poly(star_verts(cx, cy, ro, ro * 0.5, ro * 0.16, ro * 0.08))
    items = [path(d, fill=fill, sw=sw)]
    if hi:
        # One soft highlight on the upper-left arm.
        items.append(path(f"M{f(cx - ro * 0.42)},{f(cy - ro * 0.05)} L{f(cx - ro * 0.12)},{f(cy - ro * 0.42)}",
                          sw=ro * 0.14, stroke=WHITE, opacity=0.7))
    return items


def gem_shape(cx, cy, s, sw, hi=True):
    """Faceted diamond: table, crown and pavilion; s = half width."""
    tl, tr = (cx - s * 0.45, cy - s * 0.62), (cx + s * 0.45, cy - s * 0.62)
    gl, gr = (cx - s, cy - s * 0.2), (cx + s, cy - s * 0.2)
    tip = (cx, cy + s * 0.95)
    gm1, gm2 = (cx - s * 0.35, cy - s * 0.2), (cx + s * 0.35, cy - s * 0.2)
    outline = [tl, tr, gr, tip, gl]
    items = [polygon(outline, fill=GEM)]
    items.append(polygon([tl, tr, gm2, gm1], fill=GEM_LIGHT))
    items.append(polygon([gl, tl, gm1], fill="#7fe6f7"))
    items.append(polygon([gr, tr, gm2], fill="#7fe6f7"))
    items.append(polygon([gl, gm1, tip], fill=GEM_DARK))
    items.append(polygon([gm2, gr, tip], fill="#2aa9e0"))
    facet = max(1.5, sw * 0.45)
    for a, b in ((gl, gr), (tl, gm1), (tr, gm2), (gm1, tip), (gm2, tip)):
        items.append(line(a[0], a[1], b[0], b[1], facet))
    items.append(polygon(outline, fill="none", sw=sw))
    if hi:
        items.append(path(f"M{f(cx - s * 0.62)},{f(cy - s * 0.26)} L{f(cx - s * 0.36)},{f(cy - s * 0.5)}",
                          sw=s * 0.13, stroke=WHITE, opacity=0.85))
    return items


def sparkle4(cx, cy, s, fill=WHITE, sw=None):
    pts = []
    for i in range(8):
        r = s if i % 2 == 0 else s * 0.3
        a = math.radians(-90 + i * 45)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts, fill=fill, sw=sw)


def burst(cx, cy, r0, r1, n, fill, opacity=1.0, rot=0):
    items = []
    for i in range(n):
        a = math.radians(rot + i * 360 / n)
        w = math.radians(180 / n * 0.45)
        pts = [(cx + r0 * math.cos(a - w), cy + r0 * math.sin(a - w)),
               (cx + r1 * math.cos(a), cy + r1 * math.sin(a)),
               (cx + r0 * math.cos(a + w), cy + r0 * math.sin(a + w))]
        items.append(polygon(pts, fill=fill, opacity=opacity))
    return items


def pickups(root):
    save(root, "pickups/star.svg", 100, 100, star_shape(50, 53, 46, 6))
    g = Grad()
    glow = g.radial([(0, "#fff6c8", 0.9), (0.6, GOLD, 0.35), (1, GOLD, 0)])
    save(root, "pickups/star_collect.svg", 160, 160,
         [circle(80, 80, 78, fill=glow)] + burst(80, 80, 34, 76, 10, GOLD, 0.9) +
         [circle(80, 80, 46, fill="none", sw=5, stroke=WHITE, opacity=0.9)] +
         star_shape(80, 82, 30, 5) + [sparkle4(26, 30, 12), sparkle4(134, 40, 9), sparkle4(128, 130, 12),
                                      sparkle4(34, 128, 8)], grad=g)
    save(root, "pickups/star_sparkle.svg", 64, 64, [sparkle4(32, 32, 29, fill=GOLD, sw=4),
                                                    sparkle4(32, 32, 12, fill=WHITE)])
    save(root, "pickups/gem.svg", 100, 100, gem_shape(50, 50, 44, 6))
    g = Grad()
    glow = g.radial([(0, "#e8fdff", 0.9), (0.6, GEM, 0.35), (1, GEM, 0)])
    save(root, "pickups/gem_collect.svg", 160, 160,
         [circle(80, 80, 78, fill=glow), circle(80, 80, 60, fill="none", sw=6, stroke=GEM_LIGHT, opacity=0.9),
          circle(80, 80, 70, fill="none", sw=3, stroke=WHITE, opacity=0.7)] +
         gem_shape(80, 80, 30, 5) + [sparkle4(30, 28, 12), sparkle4(136, 46, 9), sparkle4(124, 134, 12),
                                     sparkle4(30, 124, 9)], grad=g)
    save(root, "pickups/gem_sparkle.svg", 64, 64, [sparkle4(32, 32, 29, fill=GEM, sw=4),
                                                   sparkle4(32, 32, 12, fill=WHITE)])
    # Inline icons: same silhouettes, thicker outline, no inner detail that would blur small.
    save(root, "icons/star_icon.svg", 48, 48, star_shape(24, 25.5, 21, 4.5, hi=False) +
         [path("M15,24 L19,17", sw=3, stroke=WHITE, opacity=0.75)])
    s = 20
    cx, cy = 24, 24
    outline = [(cx - s * 0.45, cy - s * 0.62), (cx + s * 0.45, cy - s * 0.62), (cx + s, cy - s * 0.2),
               (cx, cy + s * 0.95), (cx - s, cy - s * 0.2)]
    save(root, "icons/gem_icon.svg", 48, 48,
         [polygon(outline, fill=GEM), polygon([outline[2], outline[3], (cx, cy - s * 0.2)], fill=GEM_DARK),
          line(cx - s, cy - s * 0.2, cx + s, cy - s * 0.2, 2.5), polygon(outline, fill="none", sw=4.5),
          path("M14,18 L18,14", sw=3, stroke=WHITE, opacity=0.85)])
    save(root, "icons/coin_icon.svg", 48, 48,
         [circle(24, 24, 20, fill=GOLD, sw=4.5), circle(24, 24, 12.5, fill="none", sw=3, stroke=GOLD_DARK),
          rect(21, 16, 6, 16, 3, fill=GOLD_DARK), path("M14,19 Q16,13 22,11", sw=3, stroke=WHITE, opacity=0.8)])


def objects(root):
    # Platform: 64 x 64; rows 18..42 and columns 16..48 are uniform, so nine-slice insets are
    # left/right 16, top 18, bottom 22.  The top band's ends and the highlight's caps sit in the corners.
    def slab(fill, top, dark, sw=5):
        return [rect(3, 3, 58, 58, 12, fill=dark, sw=None),
                rect(3, 3, 58, 52, 12, fill=fill),
                rect(3, 3, 58, 14, 8, fill=top),
                rect(3, 9, 58, 8, 0, fill=top),
                line(12, 8.5, 52, 8.5, 3.5, stroke=WHITE, opacity=0.6),
                rect(3, 3, 58, 58, 12, fill="none", sw=sw)]
    save(root, "objects/platform.svg", 64, 64, slab("#8e7cc3", "#b3a5e6", "#6d5ca3"))
    save(root, "objects/platform_wood.svg", 64, 64, slab("#c98b52", "#e6b07a", "#a06838"))
    save(root, "objects/platform_stone.svg", 64, 64, slab("#8f9bb3", "#b7c1d6", "#6f7b93"))
    save(root, "objects/platform_tint.svg", 64, 64, slab(WHITE, WHITE, SHADE))
    save(root, "objects/platform_shadow.svg", 64, 64, [rect(2, 2, 60, 60, 13, fill=OUT, opacity=0.35)])

    # Teleport entry: violet swirl.  Exit: orange ring with rays.  Different silhouettes, not only hues.
    arms = []
    for k in range(3):
        pts = []
        for i in range(26):
            t = i / 25
            a = math.radians(k * 120 + t * 300)
            r = 6 + t * 44
            pts.append((60 + r * math.cos(a), 60 + r * math.sin(a)))
        arms.append(polyline(pts, 9, stroke="#e0d2ff"))
    g = Grad()
    sw_fill = g.radial([(0, "#3b1d73"), (0.7, PURPLE), (1, "#b89bff")])
    save(root, "objects/teleport_entry.svg", 120, 120,
         [circle(60, 60, 54, fill=sw_fill)] + arms + [circle(60, 60, 9, fill=OUT), circle(60, 60, 54, fill="none", sw=6)],
         grad=g)
    # Ring drawn as a wide dark stroke under a narrower orange one: an outlined annulus.
    ring = [circle(60, 60, 43, fill="none", sw=28), circle(60, 60, 43, fill="none", sw=16, stroke=ORANGE)]
    ticks = []
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        ticks.append(circle(60 + 43 * math.cos(a), 60 + 43 * math.sin(a), 3.5, fill="#fff2c4"))
    save(root, "objects/teleport_exit.svg", 120, 120,
         [circle(60, 60, 34, fill="#ffd9a8", opacity=0.45)] + ring + ticks +
         [circle(60, 60, 16, fill="none", sw=4, stroke="#ff7b2e", opacity=0.8)])

    # Wind zone: soft field with streaks blowing towards +x.
    streaks = []
    for y, x0, x1, curl in ((24, 20, 170, 1), (52, 60, 230, -1), (80, 14, 150, 1), (106, 90, 236, -1)):
        streaks.append(path(f"M{x0},{y} L{x1},{y} Q{x1 + 14},{y} {x1 + 14},{y - 10 * curl} "
                            f"Q{x1 + 14},{y - 20 * curl} {x1 + 4},{y - 20 * curl}", sw=6, stroke=WHITE, opacity=0.6))
    save(root, "objects/wind_zone.svg", 256, 128,
         [rect(2, 2, 252, 124, 24, fill="#bfe8ff", opacity=0.22)] + streaks +
         [polygon([(236, 58), (252, 64), (236, 70)], fill=WHITE, opacity=0.7)])

    # Laser gate pieces.  Emitter fires upwards; the beam stretches along y.
    save(root, "objects/laser_emitter.svg", 64, 64,
         [rect(6, 22, 52, 38, 10, fill="#5b6784", sw=5), rect(14, 32, 36, 6, 3, fill="#f5c842"),
          rect(14, 44, 36, 6, 3, fill="#3c4660"), rect(18, 8, 28, 18, 7, fill=SILVER, sw=5),
          circle(32, 12, 7, fill=RED, sw=4), circle(30, 10, 2, fill=WHITE)])
    save(root, "objects/laser_beam.svg", 24, 128,
         [rect(0, 0, 24, 128, 0, fill=RED, opacity=0.3), rect(5, 0, 14, 128, 0, fill="#ff4d6d", opacity=0.75),
          rect(9, 0, 6, 128, 0, fill="#fff0f3")])
    door = [rect(4, 4, 40, 152, 8, fill="#6f7b93", sw=5)]
    for k in range(6):
        y = 20 + k * 22
        door.append(polygon([(8, y + 12), (40, y - 4), (40, y + 6), (8, y + 22)], fill="#f5c842"))
    door += [rect(4, 4, 40, 152, 8, fill="none", sw=5), line(12, 12, 12, 148, 3, stroke=WHITE, opacity=0.4)]
    save(root, "objects/laser_door.svg", 48, 160, door)
    base = [rect(4, 34, 88, 20, 8, fill="#5b6784", sw=5), line(14, 40, 82, 40, 3, stroke=WHITE, opacity=0.35)]
    save(root, "objects/laser_button_up.svg", 96, 60,
         [rect(22, 12, 52, 26, 12, fill=RED, sw=5), rect(30, 17, 16, 5, 2.5, fill=WHITE, opacity=0.7)] + base)
    save(root, "objects/laser_button_pressed.svg", 96, 60,
         [rect(22, 24, 52, 14, 6, fill=GREEN, sw=5)] + base +
         [path("M40,47 L46,51 L56,43", sw=3.5, stroke=WHITE)])

    # Bouncy wall: rubber pad on a spring, bouncing face on top.  Three-slice left/right 28.
    def bouncy(squash):
        top = 8 + squash
        coil = []
        x = 20
        pts = [(16, 44)]
        up = True
        while x < 146:
            pts.append((x, 34 + squash * 0.5 if up else 54))
            x += 10
            up = not up
        pts.append((148, 44))
        coil = [polyline(pts, 9, stroke=OUT), polyline(pts, 4, stroke="#ffd84d")]
        return ([rect(6, 48, 148, 14, 6, fill="#5b6784", sw=5)] + coil +
                [rect(4, top, 152, 26 - squash * 0.6, 13 - squash * 0.3, fill="#ff5fa2", sw=5),
                 line(18, top + 8, 142, top + 8, 4, stroke=WHITE, opacity=0.6)])
    save(root, "objects/bouncy_wall.svg", 160, 64, bouncy(0))
    save(root, "objects/bouncy_wall_squash.svg", 160, 64, bouncy(8))

    # Decoration pieces (used by level layouts and themes).
    save(root, "objects/decor_cloud.svg", 160, 96,
         [path("M30,80 Q6,80 8,60 Q10,42 32,44 Q34,18 62,18 Q86,16 94,38 Q104,26 122,32 Q142,38 138,56 "
               "Q156,60 152,72 Q150,82 134,80 Z", fill=WHITE, sw=6),
          path("M40,36 Q48,28 60,28", sw=5, stroke="#dbe8ff")])
    save(root, "objects/decor_bush.svg", 140, 90,
         [path("M10,84 Q4,60 22,52 Q22,28 46,30 Q56,8 80,16 Q100,10 108,34 Q134,36 130,62 Q138,80 128,84 Z",
               fill=GREEN, sw=6),
          circle(48, 50, 4, fill="#ff7aa2"), circle(88, 40, 4, fill="#ff7aa2"), circle(104, 64, 4, fill="#ffd84d"),
          path("M34,44 Q40,34 52,34", sw=5, stroke=WHITE, opacity=0.5)])
    petals = [ellipse(40 + 14 * math.cos(math.radians(a)), 34 + 14 * math.sin(math.radians(a)), 10, 10,
                      fill="#ff9fc2", sw=4) for a in range(0, 360, 72)]
    save(root, "objects/decor_flower.svg", 80, 110,
         [path("M40,50 Q36,80 40,104", sw=6, stroke=OUT), path("M40,50 Q36,80 40,104", sw=2.5, stroke=GREEN),
          ellipse(28, 84, 10, 5, fill=GREEN, sw=4)] + petals + [circle(40, 34, 9, fill="#ffd84d", sw=4)])
    save(root, "objects/decor_rock.svg", 120, 70,
         [path("M8,64 Q6,40 26,30 Q40,10 70,14 Q100,16 110,40 Q118,58 110,64 Z", fill="#9aa6bd", sw=6),
          path("M28,36 Q40,24 56,24", sw=5, stroke=WHITE, opacity=0.5)])
    save(root, "objects/decor_sparkle.svg", 64, 64, [sparkle4(32, 32, 28, fill="#fff6c8", sw=4)])
    save(root, "objects/decor_arrow_sign.svg", 96, 120,
         [rect(42, 50, 12, 66, 4, fill="#a06838", sw=5),
          path("M10,18 L66,18 L88,36 L66,54 L10,54 Z", fill="#e6b07a", sw=5),
          line(22, 36, 60, 36, 5, stroke="#a06838")])


def build(root):
    pickups(root)
    objects(root)
