"""The program's icon: a soda bottle whose crown cap has just popped off and flies through a star,
on a rounded sky tile.  One 256x256 SVG; the desktop entry, the window and the package use it (PNG
sizes are rasterised from it at build time through SDL_image, the game's own rasteriser)."""
from gen_bottles import lid_crown, sym
from gen_objects import star_shape
from svgkit import (OUT, WHITE, RED, Grad, circle, ellipse, group, path, polyline, rect, rounded_poly,
                    save)

SIZE = 256
SW = 9  # outline width: the icon is read at 48 px, where the bottles' 6 would vanish


def bottle(grad):
    """soda_1's silhouette (80x220 body units), green glass, a face, no cap."""
    d, _ = rounded_poly(sym([(13, 4, 3), (13, 14, 2), (10, 16, 0), (10, 68, 16), (32, 108, 22),
                             (32, 214, 10)], 40))
    glass = grad.linear([(0, "#7be894"), (1, "#3fb861")], 0, 0, 1, 0)
    items = [path(d, fill=glass),
             rect(8, 128, 64, 40, 4, fill=WHITE, opacity=0.9),  # the label carries the face
             polyline([(18, 178), (18, 200)], 7, stroke=WHITE, opacity=0.6),
             polyline([(35, 24), (35, 58)], 6, stroke=WHITE, opacity=0.6),
             path(d, sw=SW * 0.75)]
    # A delighted face: round eyes looking up at the cap, an open smile.
    for ex in (27, 53):
        items += [ellipse(ex, 142, 8, 9, fill=WHITE, sw=3.5), circle(ex + 2, 139, 4.2, fill=OUT)]
    items.append(path("M29,155 Q40,168 51,155 Z", fill=OUT, sw=3.5))
    return items


def build_items(grad):
    """The icon's pieces on its 256x256 tile (the splash logo draws them larger)."""
    sky = grad.linear([(0, "#6ec8ff"), (1, "#8a6cff")], 0, 0, 0, 1)
    items = [rect(8, 8, SIZE - 16, SIZE - 16, 56, fill=sky, sw=SW)]
    # The cap's flight: a dotted arc from the neck up through the star.
    trail = [(80, 52), (94, 42), (180, 54), (192, 64)]
    items += [circle(x, y, 4.5, fill=WHITE, opacity=0.85) for i, (x, y) in enumerate(trail)]
    # The bottle, tilted as it recoils, standing on the tile's lower half.
    items.append(group(bottle(grad), transform="translate(46 64) rotate(-16 40 110) scale(0.76)"))
    # Pop lines around the open neck.
    for x1, y1, x2, y2 in ((62, 60, 58, 46), (48, 70, 36, 62), (76, 72, 90, 72)):
        items.append(polyline([(x1, y1), (x2, y2)], 5, stroke=WHITE))
    items += star_shape(146, 60, 36, SW * 0.8)
    # The cap, spinning away past the star.
    _, _, cap = lid_crown(RED)
    items.append(group(cap, transform="translate(176 74) rotate(50 18 10) scale(1.6)"))
    return items


def build(root):
    grad = Grad()
    save(root, "app/icon.svg", SIZE, SIZE, build_items(grad), grad)
