"""Effect sprites (wings, power-up, liquid drops, foam, spray puff, pop burst) and a
few extra screen pieces (spin wheel, progress bar, level tile)."""
import math

from svgkit import (OUT, WHITE, SHADE, GOLD, GOLD_DARK, GEM, PINK, RED, GREEN, BLUE, ORANGE, PURPLE, CREAM,
                    circle, ellipse, group, line, path, polygon, polyline, rect, save, f)


def wing(flip):
    d = ("M8,60 Q4,26 30,10 Q60,-2 92,8 Q78,18 84,24 Q66,28 74,36 Q56,40 62,48 Q40,52 46,60 Q26,66 8,60 Z")
    items = [path(d, fill=WHITE, sw=5), path("M20,46 Q34,22 66,14", sw=3.5, stroke=SHADE),
             path("M22,30 Q30,20 44,16", sw=4, stroke="#dff4ff")]
    if flip:
        items = [group(items, transform="translate(96,0) scale(-1,1)")]
    return items


def effects(root):
    # Wings of a bottle floating on energy drink: the wing root is at (88, 60) on the left wing and
    # (8, 60) on the right one; hang them on the body's sides.
    save(root, "effects/wing_left.svg", 96, 68, wing(True))
    save(root, "effects/wing_right.svg", 96, 68, wing(False))
    # Milk power-up: ability icon (drop with an up arrow) and the rising glow sprite (tinted at run time).
    save(root, "effects/ability_powerup.svg", 64, 64,
         [circle(32, 33, 28, fill=GREEN, sw=5),
          path("M32,12 Q46,30 46,38 Q46,52 32,52 Q18,52 18,38 Q18,30 32,12 Z", fill=WHITE, sw=4),
          path("M32,46 L32,28 M25,35 L32,28 L39,35", sw=4.5, stroke=GREEN)])
    save(root, "effects/power_glow.svg", 64, 64,
         [circle(32, 32, 30, fill=WHITE, opacity=0.25), circle(32, 32, 20, fill=WHITE, opacity=0.45),
          circle(32, 32, 10, fill=WHITE, opacity=0.9)])
    # Liquid particles, all white so the emitter's colour tints them.
    save(root, "effects/drop.svg", 32, 44,
         [path("M16,4 Q30,22 30,29 Q30,41 16,41 Q2,41 2,29 Q2,22 16,4 Z", fill=WHITE),
          path("M10,28 Q10,22 14,18", sw=3, stroke=SHADE)])
    save(root, "effects/bubble.svg", 32, 32,
         [circle(16, 16, 13, fill=WHITE, opacity=0.35), circle(16, 16, 13, fill="none", sw=3, stroke=WHITE),
          circle(11, 11, 3, fill=WHITE)])
    save(root, "effects/foam.svg", 64, 40,
         [circle(16, 24, 13, fill=WHITE), circle(32, 16, 14, fill=WHITE), circle(48, 24, 13, fill=WHITE),
          rect(12, 22, 40, 14, 7, fill=WHITE), path("M24,14 Q28,8 34,8", sw=3, stroke=SHADE)])
    save(root, "effects/puff.svg", 96, 72,
         [circle(30, 40, 22, fill=WHITE), circle(52, 30, 24, fill=WHITE), circle(70, 44, 18, fill=WHITE),
          circle(48, 48, 20, fill=WHITE), path("M40,24 Q46,16 56,16", sw=3.5, stroke=SHADE)])
    rays = []
    for k in range(8):
        a = math.radians(k * 45)
        rays.append(line(48 + 18 * math.cos(a), 48 + 18 * math.sin(a), 48 + 42 * math.cos(a), 48 + 42 * math.sin(a),
                         9, stroke=OUT))
        rays.append(line(48 + 18 * math.cos(a), 48 + 18 * math.sin(a), 48 + 42 * math.cos(a), 48 + 42 * math.sin(a),
                         4, stroke="#fff2a8"))
    save(root, "effects/pop_burst.svg", 96, 96, rays + [circle(48, 48, 10, fill="#fff2a8", sw=4)])
    save(root, "effects/confetti.svg", 24, 16, [rect(2, 2, 20, 12, 3, fill=WHITE, sw=2.5)])
    # A twinkle for the result panel's billboard: white so the emitter tints it, a soft halo round a
    # four-pointed star.
    save(root, "effects/sparkle.svg", 64, 64,
         [circle(32, 32, 18, fill=WHITE, opacity=0.3),
          path("M32,2 Q36,28 62,32 Q36,36 32,62 Q28,36 2,32 Q28,28 32,2 Z", fill=WHITE)])
    # The hint's ring round the bottle to touch: gold on a dark rim, readable on any sky.
    save(root, "effects/hint_ring.svg", 96, 96,
         [circle(48, 48, 40, fill="none", sw=14), circle(48, 48, 40, fill="none", sw=7, stroke="#ffd23f")])
    save(root, "effects/trail_dot.svg", 32, 32, [circle(16, 16, 14, fill=WHITE, opacity=0.5), circle(16, 16, 8, fill=WHITE)])


def extras(root):
    # Spin wheel: eight segments of two shapes (stars and gems alternate on the prize art drawn over it).
    cols = ["#ff6fa5", "#ffd84d", "#4aa8ff", "#5ed37a", "#9b6cff", "#ffa13d", "#4ff0ff", "#ff5a5f"]
    items = [circle(160, 160, 154, fill="#3a3158", sw=8)]
    for k in range(8):
        a0 = math.radians(-90 - 22.5 + k * 45)
        a1 = a0 + math.radians(45)
        r = 136
        x0, y0 = 160 + r * math.cos(a0), 160 + r * math.sin(a0)
        x1, y1 = 160 + r * math.cos(a1), 160 + r * math.sin(a1)
        items.append(path(f"M160,160 L{f(x0)},{f(y0)} A{r},{r} 0 0,1 {f(x1)},{f(y1)} Z", fill=cols[k], sw=5))
    for k in range(16):
        a = math.radians(k * 22.5)
        items.append(circle(160 + 145 * math.cos(a), 160 + 145 * math.sin(a), 5, fill="#fff2a8" if k % 2 else WHITE))
    items += [circle(160, 160, 28, fill=GOLD, sw=6), circle(152, 152, 8, fill=WHITE, opacity=0.7)]
    save(root, "ui/wheel.svg", 320, 320, items)
    # A segment's glow, drawn over the wheel art at its size: the top segment; the wheel turns it.
    r = 136
    x0, y0 = 160 + r * math.cos(math.radians(-112.5)), 160 + r * math.sin(math.radians(-112.5))
    x1, y1 = 160 + r * math.cos(math.radians(-67.5)), 160 + r * math.sin(math.radians(-67.5))
    save(root, "ui/wheel_highlight.svg", 320, 320,
         [path(f"M160,160 L{f(x0)},{f(y0)} A{r},{r} 0 0,1 {f(x1)},{f(y1)} Z", fill=WHITE, opacity=0.45,
               sw=8, stroke="#fff2a8")])
    save(root, "ui/wheel_pointer.svg", 64, 80,
         [path("M32,76 L8,26 Q6,8 32,6 Q58,8 56,26 Z", fill=RED, sw=6), circle(32, 26, 8, fill=WHITE, sw=4)])
    # Progress bar: track and fill, both three-slice across with left/right 24.
    save(root, "ui/progress_track.svg", 160, 40, [rect(3, 3, 154, 34, 17, fill="#3a3158", sw=5)])
    save(root, "ui/progress_fill.svg", 160, 40,
         [rect(6, 6, 148, 28, 14, fill=GREEN), rect(16, 11, 128, 6, 3, fill=WHITE, opacity=0.55)])
    # Level tile: 128 x 128, nine-slice left/right 40, top 40, bottom 44; the number is text drawn on it.
    save(root, "ui/level_tile.svg", 128, 128,
         [rect(4, 10, 120, 114, 30, fill="#2a7fd6"), rect(4, 4, 120, 110, 30, fill="#4aa8ff"),
          rect(20, 14, 88, 8, 4, fill="#9cd2ff"), rect(4, 4, 120, 120, 30, fill="none", sw=7)])
    save(root, "ui/level_tile_locked.svg", 128, 128,
         [rect(4, 10, 120, 114, 30, fill="#848da0"), rect(4, 4, 120, 110, 30, fill="#aeb6c6"),
          rect(20, 14, 88, 8, 4, fill="#dde2ea"), rect(4, 4, 120, 120, 30, fill="none", sw=7)])


def build(root):
    effects(root)
    extras(root)
