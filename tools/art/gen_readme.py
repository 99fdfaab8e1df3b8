"""Writes assets/art/README.md from the generated metadata, so the numbers in it
always match the files."""
import json
import os


def num(v):
    if isinstance(v, float) and v == int(v):
        v = int(v)
    return str(v)


def rect_txt(r):
    return f"({num(r['x'])}, {num(r['y'])}) {num(r['w'])}×{num(r['h'])}"


INTRO = """# Capshot art

Every picture of the game is an SVG file in this folder, drawn in one cartoon style: thick rounded dark
outlines (`#2b2340`), flat fills, one soft white highlight per piece, chunky silhouettes that still read on a
phone.  Stars and gems differ in shape (five bold points against a faceted diamond), not only in colour;
teleport entries (swirl) and exits (ring), and the gate button's up and pressed frames (tall dome against a
flat pad with a check) also differ in shape.

The files are generated: `python3 tools/art/gen_all.py` rewrites everything here (the README included) from
the scripts in tools/art/.  Edit the scripts, not the SVGs, then check the result with the previewer (below).

## What the files may contain

SDL2_image 2.6 rasterises SVG with nanosvg, so the files use only: `path`, `rect`, `circle`, `ellipse`,
`line`, `polyline`, `polygon`, `g` with `transform`, presentation attributes (`fill`, `stroke`,
`stroke-width`, `opacity`, `fill-opacity`, `stroke-linecap`, `stroke-linejoin`, `fill-rule`) and
`linearGradient` / `radialGradient`.  No text, filters, masks, clip paths, `<use>`, CSS or images.  Every
file has a `viewBox` equal to its `width`/`height`, its artwork centred on a transparent background.

What nanosvg does not draw, and how the art works around it:

- Gradient coordinates given as bare numbers (`x2="1"`) are read as user-space lengths even in the default
  bounding-box units, which collapses the gradient to its last colour.  The files write them as
  percentages (`x2="100%"`, `r="50%"`), which nanosvg reads as fractions of the box.
- `opacity` on a `g` is not group opacity: nanosvg hands it to each child, so overlapping children show
  through one another.  The art puts opacity only on single shapes.
- There are no clip paths, so everything that must look cut (liquid level, can rims, labels, shards) is cut
  geometrically in the generator; the liquid's *run-time* clipping uses `mask.svg` (below).
- No text anywhere: labels, prices and counters are drawn by the game with SDL_ttf over the art.

## Layout and names

```
bottles/<kind>_<variant>/   one folder per bottle template (wine_0, wine_1, soda_0, soda_1, milk_0, milk_1,
                            coke_left, coke_right, energy_left, energy_right, spray_left, spray_right)
    body.svg                tinted body fill (white, no outline)
    body_outline.svg        untinted overlay: outline, highlight and fixed-colour details (labels, rims)
    lid.svg                 the lid: cork (wine), crown cap (soda), screw cap (carton), foil cap (milk
                            bottle), pull tab (cans), nozzle cap (spray)
    liquid.svg              the liquid at its resting level, tintable
    liquid_surface.svg      the thin surface band, tintable
    mask.svg                the inside silhouette, solid white, to clip the liquid
    neck_ring.svg           the open neck seen after the pop, tinted like the body
    crack.svg               cracked-glass overlay
    shard_0.svg .. shard_4  broken pieces, one file each (5 per bottle), outline included, tintable
    broken.svg              all shards in place, in the body's frame
bottles/anchors.json        every number of the bottle tables below, plus silhouettes and shard outlines
faces/face_NN/              24 faces, NN = the face's catalogue itemID (00..23); eight parts each
faces/faces.json            canvas size, iris drift, iris rest positions, names and tags
pickups/                    star, star_collect, star_sparkle, gem, gem_collect, gem_sparkle
icons/                      star_icon, gem_icon, coin_icon (48×48, for inline text and counters)
objects/                    platform (+ _wood, _stone, _tint, _shadow), teleport_entry, teleport_exit,
                            wind_zone, laser_emitter, laser_beam, laser_door, laser_button_up,
                            laser_button_pressed, bouncy_wall, bouncy_wall_squash, decor_*
backgrounds/                bg_gradient, bg_tint, splash (the splash's sky), theme_00..theme_10 (+ _thumb), themes.json,
                            gradients.json
ui/                         panel, panel_dark, button_<colour>, btn_<icon>, result_star_filled/empty, lock,
                            hand_pointer, tutorial_arrow, ribbon, counter_pill, counter_plus, tab, check,
                            badge_new, wheel, wheel_pointer, progress_track, progress_fill, level_tile(_locked)
app/icon.svg                the program's icon (256×256): desktop entry, window, package
app/logo.svg, logo_stars.svg the splash logo (900×900, the icon's bottle over CAPSHOT) and the stars under it
effects/                    wing_left/right, ability_powerup, power_glow, drop, bubble, foam, puff, pop_burst,
                            confetti, sparkle, trail_dot (particles and bottle effects, white where they are tinted)
```

File names are lower case with underscores and say what the piece is; the kind words of the game ("wine",
"soda", "milk", "coke", "energy", "spray", "left", "right") appear in bottle folder names, so a loader can
pick a template's art from its object name.

## Scale

All numbers are in each file's viewBox units.  The art is drawn for **100 units = 1 scene unit** (a wine
bottle is 3 scene units tall, a can 1.7); the level files give the real drawn size of bodies and platforms
(sliced sprites), so this is only the size at which the proportions were designed.  Rasterise at the size the
screen needs (`IMG_LoadSizedSVG_RW`) and cache, as the renderer does.

## Tint conventions

Tinting means colour modulation (multiply), as `SDL_SetTextureColorMod` or a sprite's colour does.

| Tinted with | Files |
|---|---|
| the player's bottle colour (`colorData`) | `body.svg`, `neck_ring.svg` (the neck ring takes the body sprite's colour), `shard_*.svg`, `broken.svg`, `objects/platform_tint.svg` if a level wants coloured platforms |
| the liquid colour | `liquid.svg`, `liquid_surface.svg` (the liquid is drawn light grey and the band white, so the band reads lighter than the liquid under the same tint) |
| the two-colour material (`_Color1` bottom, `_Color2` top) | `backgrounds/bg_tint.svg` (white with faint soft circles) |
| nothing (draw white) | `body_outline.svg`, `crack.svg`, lids, faces, pickups, icons, objects, UI, theme decorations |

Locked look (`_isBlack`): tint the body parts black and keep drawing the overlay; the face is hidden.
Chapter-card bottles (`BottleUIAnimation`): `body.svg` is the `listColorImage` part, `body_outline.svg` the
`listImage` part.

Suggested liquid colours: wine `#9b1d42`, soda `#ff8a2a`, milk `#ffffff`, coke `#5a2a12`,
energy `#ffd23f`; draw the liquid at about 0.85 alpha so the glass colour shows through a little.  Cans,
the carton (milk_0) and the spray are opaque: their liquid files exist for the pour effects and for
consistency, but the body hides them (`"visible": false` in anchors.json).

## Bottles

### Draw order and frames

Back to front: `body` → `liquid` (clipped by `mask`) → `liquid_surface` (clipped by `mask`) →
`body_outline` → `crack` → face parts → `neck_ring` (after the pop) → lid.  Broken: `broken.svg` (or the
shard files, each as its own physics piece) replaces all of it except the lid.

`body`, `body_outline`, `liquid`, `mask`, `crack` and `broken` share the body's viewBox: draw them at the
body's rectangle and they line up.  The lid, surface band, neck ring, face and shards have their own
viewBoxes; the tables give where each sits in the body's frame (origin top-left of the body viewBox,
y down; negative y is above the body).  In scene terms a part with rectangle (x, y) w×h in a body of
W×H drawn k scene units per viewBox unit sits at offset ((x + w/2 − W/2)·k, −(y + h/2 − H/2)·k) from the
body's centre.

- **Lid.** Pivot at the lid rectangle's centre.  The lid flies "along the line from the bottle to the
  lid", i.e. from the body's centre towards the lid centre: straight up for bottles, up and sideways for
  the off-centre can tabs.  Variants of one kind that share a lid design carry identical lid files.
- **Face.** A face canvas (120×90) is drawn into the face rectangle (centre and width given; height =
  width × 0.75).  The per-kind adjustments of the face rules (entries 5, 8, 11, 14 and the whole-face
  scale/offset per body tag) apply on top of this rectangle.
- **Liquid.** `liquid.svg` is the liquid at rest, filling the inside from `bottom y` up to `level y`.
  A level of 1 is the rest level, 0 the bottom: cut the liquid above the current level line (kept level,
  rotated by −z like the surface) and clip with `mask.svg`.  `liquid_surface.svg` sits centred on that line
  (rectangle in the table at rest), as wide as the inside at the rest level.
- **Neck.** The opening the lid covers and the liquid pours from; `neck_ring.svg` is centred there and
  grows from scale 0 when the bottle opens.  Spray bottles also give the nozzle tip, where the spray cloud
  starts.
- **Variants.** `left`/`right` name the side on which the can tab or the spray nozzle sits; the two are
  mirror images.  wine_0 is a high-shouldered Bordeaux, wine_1 a round-shouldered flask; soda_0 a contour
  bottle, soda_1 a long-neck with a label; milk_0 a gable-top carton with its cap on the roof, milk_1 a
  glass milk bottle with a foil cap.
- **Colliders.** anchors.json holds each body's outline (`silhouette`, body units) and each shard's outline
  (`poly`, in the shard's own viewBox) for polygon colliders; lids are well served by their rectangle.

"""

FACES = """## Faces

Every face has eight parts on one 120×90 canvas, all pre-registered (draw them at the same rectangle):
`eye_open`, `eye_closed`, `eye_happy`, `eye_sad`, `iris`, `mouth_idle`, `mouth_happy`, `mouth_sad`.
Accessories that must stay whatever the mood (glasses, brows, antlers, horn, eyepatch, monocle) are repeated
in every eye part, and those of the lower face (moustache, beard, freckles, nose, whiskers) in every mouth
part, because the face rules show exactly one eye part and one mouth part at a time.

Z-order inside a face: `eye_open`, `eye_sad` → `iris` → `eye_happy`, `eye_closed` → mouth parts.  The face
rules keep the iris visible while the happy eyes show, so every `eye_happy` is opaque where the iris is
and is drawn above it; the generator checks this for every face.

Iris drift: the pupils may move up to **{drift} canvas units** from their rest along either axis (the
rules' ±0.15 pupil drift should map to at most that); the generator checks that the drifted iris stays inside
the open and sad eyes.  The whole face may drift too (±0.2 in the rules); keep that within about 6 canvas
units so the face stays on the body.

| Face | Name | Look | Tag |
|---|---|---|---|
"""

TAIL = """## Pickups and icons

| File | Size | Notes |
|---|---|---|
| pickups/star.svg | 100×100 | bold five-point star, gold; the pass-count pickup |
| pickups/gem.svg | 100×100 | faceted diamond (table, crown, pavilion), cyan |
| pickups/star_collect.svg, gem_collect.svg | 160×160 | collect burst frame: glow, rays or ring, sparkles; centre = pickup centre, draw about 1.6× the pickup |
| pickups/star_sparkle.svg, gem_sparkle.svg | 64×64 | single sparkle for particles |
| icons/star_icon.svg, gem_icon.svg, coin_icon.svg | 48×48 | simplified, thicker outline, for `<sprite name="star">` / `"gem"` in text and for counters |

## Level objects

| File | Size | Notes |
|---|---|---|
| objects/platform.svg (+ _wood, _stone) | 64×64 | sliced; nine-slice insets left 16, top 18, right 16, bottom 22 |
| objects/platform_tint.svg | 64×64 | the same slab in white and light grey, for tinting; same insets |
| objects/platform_shadow.svg | 64×64 | the platform's `outline` sprite (dark, 35% alpha), drawn under the platform at (w, h + 0.2); insets 16 all round |
| objects/teleport_entry.svg | 120×120 | violet swirl; pivot at the centre |
| objects/teleport_exit.svg | 120×120 | orange ring with dots; pivot at the centre |
| objects/wind_zone.svg | 256×128 | translucent field with streaks blowing towards +x; scale it to the zone and rotate it with the zone |
| objects/laser_emitter.svg | 64×64 | emitter box, lens on top; the beam leaves upwards from (32, 5) |
| objects/laser_beam.svg | 24×128 | uniform along y: stretch to any length (no slicing needed); draw additively or with alpha |
| objects/laser_door.svg | 48×160 | gate door panel with hazard stripes |
| objects/laser_button_up.svg, laser_button_pressed.svg | 96×60 | same canvas and base, so swapping frames keeps the base still; the pressed pad is flat and green with a check |
| objects/bouncy_wall.svg, bouncy_wall_squash.svg | 160×64 | rubber pad on a spring, bouncing face on top (rotate for walls); squash = the "active" frame; three-slice left 28, right 28 |
| objects/decor_*.svg | various | cloud, bush, flower, rock, sparkle, arrow sign for level dressing |

## Backgrounds and themes

- `backgrounds/bg_gradient.svg` (1080×1920): a ready two-colour vertical gradient (top `#8ad7ff`, bottom
  `#d9c2ff`) with faint soft circles.
- `backgrounds/bg_tint.svg` (1080×1920): the same in white, for the two-colour material (`_Color1`
  bottom, `_Color2` top).
- `backgrounds/theme_NN.svg` (1080×1920, 9:16): one decoration per theme, an overlay with pieces along the
  top and bottom edges and the middle left clear for play.  Draw it over the background, anchored to the
  screen's top and bottom (on screens taller than 9:16 split it or let the middle stretch).  Shown by
  `ThemeManager.UpdateThemeWithID` by `themeID`.
- `backgrounds/theme_NN_thumb.svg` (256×256): the store's theme tile picture (gradient plus the theme's
  lower part).
- `backgrounds/themes.json`: names and suggested gradient colours per theme.
- `backgrounds/gradients.json`: the play background's skies (`colorTop`, `colorBottom`), one picked each time it
  is shown; from `SKY_GRADIENTS` in tools/art/svgkit.py.

| Theme | Name | Gradient top | Gradient bottom |
|---|---|---|---|
"""

UI = """
## UI

| File | Size | Slicing (viewBox units) |
|---|---|---|
| ui/panel.svg | 128×128 | nine-slice: left 40, top 44, right 40, bottom 44 |
| ui/panel_dark.svg | 128×128 | nine-slice: 40 all round |
| ui/button_green/blue/orange/pink/purple/red/grey.svg | 128×80 | nine-slice: left 28, top 30, right 28, bottom 34 |
| ui/tab.svg | 128×96 | nine-slice: left 34, top 34, right 34, bottom 8 (flat bottom joins the panel) |
| ui/ribbon.svg | 320×110 | three-slice across: left 64, right 64; do not stretch vertically |
| ui/counter_pill.svg | 200×64 | three-slice across: left 64 (the round icon slot, centre (32, 32)), right 32; text goes in the dark part |
| ui/counter_plus.svg | 56×56 | the pill's "+" button |
| ui/btn_home, replay, next, back, settings, sound_on, sound_off, music_on, music_off, shop, close, play, pause, share, video | 112×112 | round icon buttons; the circle is centred at (56, 57), radius 53 with the outline |
| ui/result_star_filled.svg, result_star_empty.svg | 128×128 | result screen stars; same outline so they can cross-fade |
| ui/lock.svg | 96×112 | locked chapter / item |
| ui/hand_pointer.svg | 112×144 | hint hand; the fingertip (hot spot) is at (44, 10) |
| ui/tutorial_arrow.svg | 96×128 | points down; the tip is at (48, 122) |
| ui/check.svg | 64×64 | worn / owned mark |
| ui/badge_new.svg | 96×48 | "new" badge background (the word is drawn as text) |
| ui/wheel.svg | 320×320 | spin wheel, eight segments, first segment centred at the top; rotate about (160, 160); prizes are drawn over it |
| ui/wheel_pointer.svg | 64×80 | the wheel's pointer, tip at (32, 76) |
| ui/progress_track.svg, progress_fill.svg | 160×40 | three-slice across: left 24, right 24 (unlock slot progress) |
| ui/level_tile.svg, level_tile_locked.svg | 128×128 | level select button; nine-slice left 40, top 40, right 40, bottom 44 |

## Effects

| File | Size | Notes |
|---|---|---|
| effects/wing_left.svg, wing_right.svg | 96×68 | energy-drink wings (`wingsObject`); the wing roots are at (88, 60) on the left wing and (8, 60) on the right one: hang them on the body's sides and flap by rotating about the root |
| effects/ability_powerup.svg | 64×64 | the milk power-up ability icon |
| effects/power_glow.svg | 64×64 | rising power sprite, white (tinted white with alpha 100/255 by the rules) |
| effects/drop.svg, bubble.svg, foam.svg | small | liquid, pour and foam particles, white for the liquid colour |
| effects/puff.svg | 96×72 | spray cloud puff, opaque white: give it its alpha when drawing |
| effects/sparkle.svg | 64×64 | a white twinkle with a soft halo, tinted by the result panel's sparkle effect |
| effects/pop_burst.svg | 96×96 | burst at the neck when the lid pops (`particleShoot`) |
| effects/confetti.svg, trail_dot.svg | small | confetti for results; dot for the powered lid's trail |

## Previewing

`tools/art/preview.cpp` loads the files through SDL2_image, exactly as the game does, and writes PNG contact
sheets.  It is not part of the CMake build:

```
g++ -std=c++20 tools/art/preview.cpp $(pkg-config --cflags --libs sdl2 SDL2_image) -o /tmp/preview
cd assets/art
/tmp/preview sheet   /tmp/sheet.png 96 10 $(find . -name '*.svg' | sort)   # every file; exit code = failures
/tmp/preview bottles /tmp/bottles.png . 1.0        # bottles assembled from anchors.json: intact, opened,
                                                   # cracked with a sad face, broken, mask and band
/tmp/preview faces   /tmp/faces.png . 150 0 8      # faces 0..7 in every look, iris pushed to its drift limits
/tmp/preview nine    /tmp/nine.png ui/panel.svg 40 44 40 44 1 400 200   # nine-slice stretch check
```
"""


def build(root):
    a = json.load(open(os.path.join(root, "bottles", "anchors.json")))
    fm = json.load(open(os.path.join(root, "faces", "faces.json")))
    tm = json.load(open(os.path.join(root, "backgrounds", "themes.json")))
    out = [INTRO]
    out.append("### Anchors (body viewBox units)\n\n")
    out.append("| Variant | Body W×H | Lid | Lid rect (x, y) w×h | Face centre, w×h | Liquid area (x, y) w×h | "
               "Level y / bottom y | Surface band rect | Neck point | Neck ring rect |\n")
    out.append("|---|---|---|---|---|---|---|---|---|---|\n")
    for name, b in a["bottles"].items():
        fc = b["face"]
        lq = b["liquid"]
        neck = f"({num(b['neck']['x'])}, {num(b['neck']['y'])})"
        if "nozzle" in b:
            neck += f"; nozzle ({num(b['nozzle']['x'])}, {num(b['nozzle']['y'])})"
        out.append(f"| {name} | {num(b['body']['w'])}×{num(b['body']['h'])} | {b['lid']['kind'].replace('_', ' ')} | {rect_txt(b['lid'])} | "
                   f"({num(fc['cx'])}, {num(fc['cy'])}), {num(fc['w'])}×{num(fc['h'])} | {rect_txt(lq)} | "
                   f"{num(lq['level_y'])} / {num(lq['bottom_y'])} | {rect_txt(b['surface'])} | {neck} | "
                   f"{rect_txt(b['neck_ring'])} |\n")
    out.append("\nShard rectangles (where each shard file sits in the body frame when the bottle breaks) are in "
               "anchors.json under `shards`; every bottle has five.\n\n")
    out.append(FACES.format(drift=num(fm["iris_drift"])))
    for f_ in fm["faces"]:
        name, _, look = f_["title"].partition(": ")
        tag = '"' + f_["tag"] + '"' if f_["tag"] else ""
        out.append(f"| {f_['id']:02d} | {name} | {look} | {tag} |\n")
    out.append("\nFaces 11, 12, 13 and 14 carry the special tags the face rules read (\"eyepatch\" stops the "
               "face drift; \"thickbeard\", \"reindeer\" and \"unicorn\" skip the sideways drift).  Faces 5, 8, 11 and "
               "14 exist for the per-kind size adjustments.\n\n")
    out.append(TAIL)
    for t in tm["themes"]:
        out.append(f"| {t['id']:02d} | {t['name'].replace('_', ' ')} | `{t['colorTop']}` | `{t['colorBottom']}` |\n")
    out.append(UI)
    with open(os.path.join(root, "README.md"), "w") as fh:
        fh.write("".join(out))
