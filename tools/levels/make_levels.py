#!/usr/bin/env python3
"""Builds the level files: the first chapter's from the layouts below, chapters 2 to 4 from chapters.py.

Each layout places bottles, platforms and level objects, names the plan a player should find (which
bottle, when), and says where on the resulting lid flights the stars and gems go. The flights are
recorded by playing the plan through the real game (`levelcheck --plan`), so every star sits on a
real flight; the plan, once levelcheck has proven it, is written beside the level (level{N}.plan)."""
import json
import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# CAPSHOT_LEVEL_ASSETS: lay the levels into another folder (a copy, for trying layouts).
ASSETS = os.environ.get("CAPSHOT_LEVEL_ASSETS") or os.path.join(ROOT, "assets", "streaming")
LEVELCHECK = os.path.join(ROOT, "build", "tools", "levelcheck", "levelcheck")

FLOOR_TOP = -5.25
# Physics runs this long behind the loading screen before time 0 (levelcheck prints it).
HIDDEN_LEAD = 0.2
# Drawn sizes (body, lid) in scene units, from the art (100 viewBox units = 1 unit).
SIZES = {
    ("wine", 0): ((1.0, 3.0), (0.32, 0.34)), ("wine", 1): ((1.0, 3.0), (0.32, 0.34)),
    ("soda", 0): ((0.8, 2.2), (0.36, 0.2)), ("soda", 1): ((0.8, 2.2), (0.36, 0.2)),
    ("milk", 0): ((1.0, 2.4), (0.34, 0.24)), ("milk", 1): ((1.0, 2.4), (0.46, 0.18)),
    ("coke", 0): ((0.88, 1.7), (0.3, 0.16)), ("coke", 1): ((0.88, 1.7), (0.3, 0.16)),
    ("energy", 0): ((0.72, 2.0), (0.3, 0.16)), ("energy", 1): ((0.72, 2.0), (0.3, 0.16)),
    ("spray", 0): ((0.84, 2.16), (0.44, 0.36)), ("spray", 1): ((0.84, 2.16), (0.44, 0.36)),
}


def vec2(x=0.0, y=0.0):
    return {"x": x, "y": y}


def vec3(x=0.0, y=0.0, z=0.0):
    return {"x": x, "y": y, "z": z}


def bottle(kind, x, rot=0.0, variant=0, base=FLOOR_TOP, y=None):
    (bw, bh), (lw, lh) = SIZES[(kind, variant)]
    if y is None:
        y = base + bh / 2 + 0.02
    return kind, {
        "type": variant,
        "lid": {"r": 1, "g": 1, "b": 1, "x": 0, "y": 0, "scaleX": lw, "scaleY": lh, "rotationX": 0, "rotationY": 0,
                "rotationZ": 0},
        "bottleBody": {"r": 1, "g": 1, "b": 1, "x": x, "y": y, "sx": 0, "sy": 0, "scaleX": bw, "scaleY": bh,
                       "rotationX": 0, "rotationY": 0, "rotationZ": rot, "force": 0, "freezeConstraints": 0,
                       "freezeZ": False},
    }


def platform(x, y, w, h=0.5, rot=0.0, speed=(0.0, 0.0), time_moving=0.0, speed_rotate=0.0, max_rotate=0.0):
    return {"r": 1, "g": 1, "b": 1, "x": x, "y": y, "scaleX": w, "scaleY": h, "rotationX": 0, "rotationY": 0,
            "rotationZ": rot, "speed": vec2(*speed), "timeMoving": time_moving, "speedRotate": speed_rotate,
            "maxRotate": max_rotate}


def on_ramp(kind, x, rot, variant=0, ramp_w=None, stop=True, snug=0.0):
    """A tilted bottle that stays tilted: it stands square on a ramp of its own angle, with a stop on the
    downhill side so it neither slides nor tips before it is tapped. Gives (bottle, [platforms])."""
    (bw, bh), _ = SIZES[(kind, variant)]
    ramp_w = ramp_w or bw + 0.8
    ramp_h = 0.3
    a = math.radians(rot)
    up = (-math.sin(a), math.cos(a))
    right = (math.cos(a), math.sin(a))
    # The ramp's lowest corner rests on the floor.
    cx, cy = x, FLOOR_TOP + ramp_w / 2 * abs(math.sin(a)) + ramp_h / 2 * math.cos(a)
    surface = (cx + up[0] * ramp_h / 2, cy + up[1] * ramp_h / 2)
    centre = (surface[0] + up[0] * (bh / 2 + 0.02), surface[1] + up[1] * (bh / 2 + 0.02))
    b = bottle(kind, round(centre[0], 3), rot, variant, y=round(centre[1], 3))
    parts = [platform(round(cx, 3), round(cy, 3), ramp_w, ramp_h, rot)]
    if stop:
        down = right if rot < 0 else (-right[0], -right[1])
        # Snug against the body's side, so the bottle has no room to start tipping.
        side = bw / 2 + 0.12 - snug
        sx = surface[0] + down[0] * side + up[0] * 0.6
        sy = surface[1] + down[1] * side + up[1] * 0.6
        parts.append(platform(round(sx, 3), round(sy, 3), 0.24, 1.2, rot))
    return b, parts


def floor():
    return platform(0, FLOOR_TOP - 0.25, 7.2)


def star(x, y, is_star=True, speed=(0.0, 0.0), time_moving=0.0):
    return {"isStar": is_star, "type": 0, "r": 1, "g": 1, "b": 1, "x": x, "y": y, "scaleX": 0.9,
            "scaleY": 0.9, "rotationX": 0, "rotationY": 0, "rotationZ": 0, "speed": vec2(*speed),
            "timeMoving": time_moving}


def transform(x, y, sx=1.0, sy=1.0, rot=0.0):
    return {"position": vec2(x, y), "scale": vec2(sx, sy), "rotate": vec3(0, 0, rot)}


def teleport(entry, exit_, exit_angle=0.0, entry_angle=0.0):
    return {"inputObject": {"postition": vec2(*entry), "angle": vec3(0, 0, entry_angle)},
            "outputObject": {"postition": vec2(*exit_), "angle": vec3(0, 0, exit_angle)}}


def wind(x, y, sx, sy, rot):
    return {"position": vec2(x, y), "scale": vec2(sx, sy), "rotate": vec3(0, 0, rot)}


def gate(gx, gy, bx, by, door_len=3.0, door_rot=0.0):
    return {"gateTransform": transform(gx, gy), "buttonTransform": transform(bx - gx, by - gy),
            "doorTransform": transform(0, 0, door_len, 1, door_rot), "parentButtonTransform": transform(0, 0, 0, 0),
            "isDoorOn": True}


def bouncy(x, y, sx, rot):
    return {"transform": transform(x, y, sx, 1, rot)}


# Tilted bottles stand on ramps of their own angle (a bottle left leaning on the floor falls over
# before the player can tap it).
WINE3, RAMP3 = on_ramp("wine", -2.2, -22)
WINE5, RAMP5 = on_ramp("wine", 2.2, 15)
WINE8, RAMP8W = on_ramp("wine", -1.5, -12)
SODA8, RAMP8S = on_ramp("soda", 1.6, 8, 1, snug=0.12)
WINE15A, RAMP15A = on_ramp("wine", -2.3, -18, 0)
WINE15B, RAMP15B = on_ramp("wine", 2.3, 18, 1)
SODA16, RAMP16 = on_ramp("soda", -0.9, 12, 0, snug=0.12)
WINE17, RAMP17 = on_ramp("wine", 1.0, 20, snug=0.1)

# A layout: bottles, the plan, and pickups as (flight, fraction, is_star). Fractions run along the part
# of a flight that is on screen. A plan is levelcheck's "bottle@delay" list: the first tap counts from
# the level appearing, later ones from the previous tap's result ("l": from its lid landing, "p": from
# a moving platform reaching an end); every delay is a person's 0.6 s or more.
LEVELS = [
    # 1: one tap.
    dict(bottles=[bottle("wine", 0)], plan="0@0.6", pickups=[(0, 0.25, 1), (0, 0.5, 1), (0, 0.75, 1)]),
    # 2: gems, and glass that breaks (the second soda is the tutorial's "soda3").
    dict(bottles=[bottle("soda", -1.6, 0, 0), bottle("soda", 1.6, 0, 1)], plan="0@0.6,1@0.6",
         pickups=[(0, 0.35, 1), (0, 0.7, 1), (1, 0.4, 1), (1, 0.75, 0)]),
    # 3: a tilted bottle aims its lid.
    dict(bottles=[WINE3, bottle("soda", 2.2)], platforms=RAMP3, plan="0@0.6,1@0.6",
         pickups=[(0, 0.4, 1), (0, 0.75, 1), (1, 0.5, 1)]),
    # 4: milk.
    dict(bottles=[bottle("milk", 0)], plan="0@0.6", pickups=[(0, 0.3, 1), (0, 0.55, 1), (0, 0.8, 1)]),
    # 5: a coke can shoots its lid sideways.
    dict(bottles=[bottle("coke", -2.6, 0, 0), WINE5], platforms=RAMP5, plan="0@0.6,1@0.6",
         pickups=[(0, 0.3, 1), (0, 0.65, 1), (1, 0.5, 1)]),
    # 6: an energy can shoots on the diagonal.
    dict(bottles=[bottle("energy", -2.6, 0, 0)], plan="0@0.6", pickups=[(0, 0.2, 1), (0, 0.45, 1), (0, 0.7, 1)]),
    # 7: a spray bottle's wind bends the wine's flight.
    dict(bottles=[bottle("spray", -2.6, 0, 0), bottle("wine", -0.6, 0)], plan="0@0.6,1@0.6",
         pickups=[(0, 0.35, 1), (0, 0.6, 1), (0, 0.85, 1)]),
    # 8: order: the soda's lid first, the wine after it.
    dict(bottles=[WINE8, SODA8], platforms=RAMP8W + RAMP8S, plan="1@0.6,0@0.6",
         pickups=[(0, 0.35, 1), (0, 0.7, 1), (1, 0.55, 1)]),
    # 9: a moving platform: wait until it has slid out of the wine's way, then shoot through the stars.
    dict(bottles=[bottle("wine", 0.0)], plan="0@0.6p",
         platforms=[platform(-0.6, -0.5, 1.6, 0.4, speed=(3.2, 0.0), time_moving=3.2)],
         pickups=[(0, 0.45, 1), (0, 0.65, 1), (0, 0.85, 1)]),
    # 10: a teleport carries the lid to the other side.
    dict(bottles=[bottle("wine", -2.2, 0)], plan="0@0.6",
         teleports=[teleport((-2.2, -0.5), (2.0, -1.5), 0.0)],
         pickups=[(0, 0.15, 1), (0, 0.6, 1), (0, 0.85, 1)]),
    # 11: wind bends a flight.
    dict(bottles=[bottle("coke", -2.6, 0, 0)], plan="0@0.6", winds=[wind(0.0, -3.6, 1.2, 1.4, 90)],
         pickups=[(0, 0.3, 1), (0, 0.6, 1), (0, 0.85, 1)]),
    # 12: a laser gate over the wine stops its lid until the energy can's lid has pressed the button.
    dict(bottles=[bottle("energy", -2.6, 0, 0), bottle("wine", 1.0)], plan="1@0.6,0@0.6",
         gates=[gate(1.0, 0.9, -1.1, -1.6, 1.0, 90)],
         pickups=[(0, ("x", -1.8), 1), (1, ("y", 2.2), 1), (1, ("y", 3.3), 1)]),
    # 13: a bouncy wall turns a flight.
    dict(bottles=[bottle("energy", -2.4, 0, 0)], plan="0@0.6", bouncies=[bouncy(2.9, -1.0, 1.6, 90)],
         pickups=[(0, 0.3, 1), (0, 0.6, 1), (0, 0.85, 1)]),
    # 14: order: the energy can first (the hint points at it); the can's lid, if it comes first, knocks the
    # energy can over before it has fired. The can's star lies halfway along its flight.
    dict(bottles=[bottle("coke", 2.7, 0, 1), bottle("energy", -1.0, 0, 0)], plan="1@0.6,0@0.6",
         pickups=[(0, 0.35, 1), (0, 0.6, 1), (1, ("x", 0.6), 1)]),
    # 15: two tilted wines cross.
    dict(bottles=[WINE15A, WINE15B], platforms=RAMP15A + RAMP15B, plan="0@0.6,1@0.6",
         pickups=[(0, 0.2, 1), (0, 0.45, 1), (1, 0.3, 1)]),
    # 16: the tilted soda and the can: a star on each flight, the can's lid shoving the soda if it goes first.
    dict(bottles=[bottle("coke", 2.7, 0, 1), SODA16], platforms=RAMP16, plan="0@0.6,1@0.6",
         pickups=[(0, 0.4, 1), (0, 0.65, 1), (1, 0.3, 1)]),
    # 17: order: the tilted wine and the milk before the can, whose lid would knock the wine off its aim.
    dict(bottles=[bottle("coke", 2.7, 0, 1), bottle("milk", -1.0, 0, 0), WINE17], platforms=RAMP17,
         plan="0@0.6,1@0.6",
         pickups=[(0, 0.45, 1), (1, 0.4, 1), (1, 0.7, 1)]),
    # 18: a teleport and a coke can.
    dict(bottles=[bottle("coke", -2.6, 0, 0), bottle("soda", 2.2)], plan="0@0.6,1@0.6",
         teleports=[teleport((0.0, -4.4), (-1.5, 1.0), 0.0)],
         pickups=[(0, 0.7, 1), (0, 0.9, 1), (1, 0.5, 1)]),
    # 19: the can's lid sets off the wine, whose lid the wind bends.
    dict(bottles=[bottle("coke", 2.7, 0, 1), bottle("wine", -1.0)], plan="0@0.6,1@0.6",
         winds=[wind(-1.6, 1.5, 1.2, 1.2, 0)], pickups=[(0, 0.45, 1), (0, 0.7, 1), (0, 0.9, 1)]),
    # 20: everything of the chapter at once.
    dict(bottles=[bottle("coke", -2.6, 0, 0), bottle("energy", 2.6, 0, 1), bottle("wine", 0.2, 0)],
         plan="0@0.6,1@0.6,2@0.6", teleports=[teleport((2.4, 2.5), (-2.2, 2.0), 0.0)],
         pickups=[(0, 0.4, 1), (1, 0.5, 1), (2, 0.5, 1), (2, 0.85, 0)]),
]

KINDS = ["wine", "soda", "coke", "milk", "energy", "spray"]
# The level manager builds bottles kind by kind in this order (levelcheck numbers them so).
KIND_ORDER = ["wine", "soda", "milk", "coke", "energy", "spray"]


def all_levels():
    import chapters  # chapters 2 to 4, laid out with the helpers above
    return LEVELS + chapters.CHAPTER2 + chapters.CHAPTER3 + chapters.CHAPTER4


def level_record(n, layout, pickups):
    record = {"levelName": "level%d" % n, "star": pickups, "platform": [floor()] + layout.get("platforms", []),
              "teleport": layout.get("teleports", []), "winds": layout.get("winds", []),
              "gates": layout.get("gates", []), "bouncies": layout.get("bouncies", [])}
    for kind in KINDS:
        record[kind] = [b for k, b in layout["bottles"] if k == kind]
    if layout.get("moving_bottles"):
        # Read by levelcheck only: this level is about catching a bottle in motion.
        record["movingBottles"] = True
    return record


def write(n, record):
    with open(os.path.join(ASSETS, "level%d.txt" % n), "w") as f:
        f.write(json.dumps(record, separators=(",", ":")) + "\n")


def on_screen(path):
    # Clear of the screen edges and of the counters at the top.
    return [p for p in path if -2.9 <= p[0] <= 2.9 and -5.0 <= p[1] <= 3.9]


def point_at(path, fraction):
    """The point at a fraction of a path's length, on the lid's real path. Between two recorded positions
    the lid flew straight unless it bounced: a step that turns sharply from the steps around it cut a
    corner, and a pickup there goes to the nearest recorded position instead. A teleport's jump is not
    part of the path."""
    lengths = [0.0]
    for a, b in zip(path, path[1:]):
        step = math.dist(a, b)
        lengths.append(lengths[-1] + (step if step < 2.0 else 0.0))
    target = lengths[-1] * fraction

    def heading(i):  # direction of the step from point i to i + 1
        (ax, ay), (bx, by) = path[i], path[i + 1]
        return math.atan2(by - ay, bx - ax)

    def turn(a, b):
        return abs((a - b + math.pi) % (2 * math.pi) - math.pi)

    for i in range(1, len(path)):
        if lengths[i] < target:
            continue
        span = lengths[i] - lengths[i - 1]
        if span <= 0:
            return tuple(path[i])
        here = heading(i - 1)
        around = [heading(j) for j in (i - 2, i) if 0 <= j < len(path) - 1 and math.dist(path[j], path[j + 1]) > 1e-6]
        if all(turn(here, h) < math.radians(12) for h in around):
            t = (target - lengths[i - 1]) / span
            return (path[i - 1][0] + (path[i][0] - path[i - 1][0]) * t,
                    path[i - 1][1] + (path[i][1] - path[i - 1][1]) * t)
        return tuple(path[i] if lengths[i] - target < target - lengths[i - 1] else path[i - 1])
    return tuple(path[-1])


def flights_for(n, plan):
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as tmp:
        out = tmp.name
    run = subprocess.run([LEVELCHECK, "--assets", ASSETS, "--config", os.path.join(ROOT, "assets/config/settings.json"),
                          "--level", str(n), "--plan", plan, "--dump-flights", out], cwd=ROOT, check=False,
                         stdout=subprocess.PIPE, text=True)
    with open(out) as f:
        flights = json.load(f)
    os.unlink(out)
    return flights, run.stdout


def build_order(bottles):
    """Letters a, b, c... (the layout's order) to levelcheck's bottle numbers: by kind, then variant."""
    keyed = sorted(range(len(bottles)), key=lambda i: (KIND_ORDER.index(bottles[i][0]), bottles[i][1]["type"], i))
    return {chr(ord("a") + i): keyed.index(i) for i in range(len(bottles))}


def plan_for(layout):
    """The layout's plan in levelcheck's bottle numbers (a plan written with numbers is kept as it is)."""
    letters = build_order(layout["bottles"])
    taps = []
    for item in layout["plan"].split(","):
        who, rest = item.split("@")
        taps.append("%s@%s" % (letters.get(who, who), rest))
    return ",".join(taps)


def point_where(path, where):
    """A fraction of the visible path, or ("y", v): the first point at or above v, or ("x", v): the
    first point where the path crosses x = v."""
    if not isinstance(where, tuple):
        return point_at(path, where)
    axis, v = where
    k = 1 if axis == "y" else 0
    for a, b in zip(path, path[1:]):
        if math.dist(a, b) > 2.0:
            continue  # a teleport's jump
        if axis == "y" and a[1] < v <= b[1] or axis == "x" and min(a[0], b[0]) <= v <= max(a[0], b[0]):
            t = (v - a[k]) / (b[k] - a[k]) if b[k] != a[k] else 0.0
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
    return None


def write_plan(n, plan, note):
    path = os.path.join(ASSETS, "level%d.plan" % n)
    with open(path + ".tmp", "w") as f:
        f.write("# level %d: %s\n%s\n" % (n, note, plan))
    os.replace(path + ".tmp", path)


def lay(n, layout):
    """Writes level n: its objects, then its pickups on the plan's real flights, then its plan."""
    plan = plan_for(layout)
    problems = []

    def length(path):
        return sum(math.dist(a, b) for a, b in zip(path, path[1:]))

    raw = []

    def recorded():
        flights, out = flights_for(n, plan)
        # Flights in the order their lids first moved: the plan's order (a spray's cloud is no flight).
        # Lids that never left their bottles trace no path.
        taps = [float(t.rstrip("s")) for t in out.split("taps at", 1)[1].split("\n")[0].split()] if "taps at" in out else []
        # A bottle's later taps (cracking and breaking glass) launch nothing: only first taps make flights.
        seen = set()
        firsts = []
        for t, who in zip(taps, [item.split("@")[0] for item in plan.split(",")]):
            if who not in seen:
                seen.add(who)
                firsts.append(t)
        taps = firsts
        raw[:] = [(f, taps[i] if i < len(taps) else 0.0) for i, f in enumerate(flights) if length(on_screen(f)) > 1.0]
        return [on_screen(f) for f in flights if length(on_screen(f)) > 1.0]

    write(n, level_record(n, layout, []))
    visible = recorded()
    # A gate's button can sit on an earlier flight: placed there, the later flights are recorded again
    # with the gate opening as it will.
    if any("button_on" in g for g in layout.get("gates", [])):
        for g in layout["gates"]:
            if "button_on" not in g:
                continue
            flight, where = g.pop("button_on")
            p = point_where(visible[flight], where) if flight < len(visible) else None
            if p is None:
                problems.append("the button's flight %d never reaches %s" % (flight, where))
                continue
            gx, gy = g["gateTransform"]["position"]["x"], g["gateTransform"]["position"]["y"]
            g["buttonTransform"]["position"] = vec2(round(p[0] - gx, 2), round(p[1] - gy, 2))
        write(n, level_record(n, layout, []))
        visible = recorded()
    pickups = []
    for spec in layout["pickups"]:
        flight, where, is_star = spec[:3]
        if flight >= len(visible):
            problems.append("flight %d did not happen (%d flights)" % (flight, len(visible)))
            continue
        p = point_where(visible[flight], where)
        if p is None:
            problems.append("flight %d never reaches %s" % (flight, where))
            continue
        x, y = p
        if len(spec) > 3:
            # A moving pickup is where the flight passes at the moment the lid does: the flight's points
            # are one a frame from its tap, and physics (so the pickup's slide) started 0.2 s before
            # the level showed.
            (dx, dy), seconds = spec[3], spec[4]
            path, tapped = raw[flight]
            frame = min(range(len(path)), key=lambda i: math.dist(path[i], (x, y)))
            legs = (tapped + frame / 60.0 + HIDDEN_LEAD) / seconds
            phase = legs % 2.0
            along = phase if phase <= 1.0 else 2.0 - phase
            pickups.append(star(round(x - dx * along, 2), round(y - dy * along, 2), bool(is_star), (dx, dy), seconds))
        else:
            pickups.append(star(round(x, 2), round(y, 2), bool(is_star)))
    write(n, level_record(n, layout, pickups))
    _, proof = flights_for(n, plan)
    proven = "passes" in proof and "level %d: passed" % n in proof
    if proven:
        write_plan(n, plan, "the plan a player is meant to find, proven by levelcheck")
    return proven, plan, len(visible), len(pickups), problems, proof


def main():
    # With level numbers on the command line only those are laid again; the others keep their files.
    chosen = {int(a) for a in sys.argv[1:]}
    levels = all_levels()
    with open(os.path.join(ASSETS, "leveldata.txt"), "w") as f:
        f.write(json.dumps({"levels": len(levels)}) + "\n")
    for n, layout in enumerate(levels, start=1):
        if chosen and n not in chosen:
            continue
        proven, plan, flights, pickups, problems, proof = lay(n, layout)
        print("level %d: plan %s, %d flights, %d pickups%s%s" % (
            n, plan, flights, pickups, "" if proven else ", NOT PROVEN", "".join("; " + p for p in problems)))
        if not proven:
            print("  " + proof.replace("\n", "\n  ").strip())


if __name__ == "__main__":
    main()
