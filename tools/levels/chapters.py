"""Chapters 2 to 4 (levels 21 to 80): the first chapter's elements combined.

Every level asks for two to four taps in an order or at a moment, so random tapping rarely passes:
a lid that presses a gate's button before the bottle under the gate fires, a can whose lid knocks over a
bottle that has not fired yet, a swinging plank or a sliding shelf that is only out of the way at times,
a spray or a wind zone that bends a flight, a teleport that carries a lid to the stars. Chapter 2 (21-40)
brings the gate's puzzle and the swinging plank, chapter 3 (41-60) moving pickups, bouncy-wall returns and
shelves a knocked glass bottle falls from, chapter 4 (61-80) timing levels and everything together. Within a chapter
the levels run from the most forgiving to the least (levelcheck's share of random tap schedules that
pass falls), each new element first, and the chapter's last level uses everything it taught.

A layout's bottles are lettered in the order they are listed (a, b, c, ...); its plan names them by
letter ("a@0.6,b@0.6l") and is turned into levelcheck's build order when the level is written. Pickups
are (flight, where, is_star): `where` is a fraction of the flight's visible length, or ("y", v) for the
first point at or above height v, ("x", v) for the first point that crosses x = v."""
from make_levels import bottle, bouncy, platform, teleport, transform, wind

DOOR_LENGTH = 1.6  # the gate template's beam, before scaling


def gate(gx, gy, bx=0.0, by=0.0, length=1.6, vertical=False, on=None):
    """A laser gate at (gx, gy), horizontal unless `vertical`, its beam `length` long, and its button at
    (bx, by) in the world, or `on` an earlier flight: (flight, where) as for pickups."""
    g = {"gateTransform": transform(gx, gy), "buttonTransform": transform(bx - gx, by - gy),
         "doorTransform": transform(0, 0, 1, length / DOOR_LENGTH, 0 if vertical else 90),
         "parentButtonTransform": transform(0, 0, 0, 0), "isDoorOn": True}
    if on:
        g["button_on"] = on
    return g


def shelf(x, top, w=1.4):
    """A plank whose top is at `top`."""
    return platform(x, top - 0.15, w, 0.3)


def wall(x, y, h=1.6):
    return platform(x, y, 0.3, h)


def swing(x, y, w=2.2, seconds=1.5, to=90.0, start=0.0):
    """A plank turning from `start` to `to` degrees and back, each way in `seconds`."""
    return platform(x, y, w, 0.3, start, speed_rotate=seconds, max_rotate=to)


def swing_clear(bottle_x, y, side=1, seconds=2.6, w=3.0):
    """A long plank beside a bottle's line, turning from flat (over the bottle, in the lid's way) to
    upright (out of it) and back, each way in `seconds`: the lid passes while it is near upright."""
    return platform(bottle_x + side * 1.3, y, w, 0.3, 0.0, speed_rotate=seconds, max_rotate=90)


def slider(x, y, w, dx=0.0, dy=0.0, seconds=2.0, h=0.4):
    """A plank sliding by (dx, dy) and back, each way in `seconds`."""
    return platform(x, y, w, h, speed=(dx, dy), time_moving=seconds)


def W(x, **k):
    return bottle("wine", x, **k)


def S(x, variant=0, **k):
    return bottle("soda", x, 0, variant, **k)


def MK(x, variant=1, **k):
    return bottle("milk", x, 0, variant, **k)


def C(x, variant, **k):
    """A coke can; variant 0 shoots right, 1 left."""
    return bottle("coke", x, 0, variant, **k)


def E(x, variant, **k):
    """An energy can; variant 0 shoots up and right, 1 up and left."""
    return bottle("energy", x, 0, variant, **k)


def SP(x, variant, **k):
    return bottle("spray", x, 0, variant, **k)


def moving(pickup_spec, dx=0.0, dy=0.0, seconds=2.0):
    """A pickup that slides by (dx, dy) and back from where the flight puts it."""
    flight, where, is_star = pickup_spec
    return (flight, where, is_star, (dx, dy), seconds)


# ---------------------------------------------------------------- chapter 2: gates, swings and knocks
CHAPTER2 = [
    # 21: the swinging plank: tap the soda while the plank stands up out of its way, before the can
    # on the left knocks the soda over.
    dict(bottles=[S(-1.4), W(2.2), C(-2.7, 0)], platforms=[swing_clear(-1.4, 0.2)],
         plan="a@0.6p,b@0.6,c@0.6",
         pickups=[(0, ("y", 2.2), 1), (1, ("y", 1.0), 1), (2, ("x", -2.1), 1), (0, ("y", 3.3), 0)]),
    # 22: the milk first, or the can's lid knocks it over on its way from the button; then the soda,
    # whose lid the wind pushes once the can has opened the laser.
    dict(bottles=[C(2.7, 1), S(-2.3), MK(0.3)], platforms=[wall(-1.2, -4.2, 2.0)], gates=[gate(-2.3, 0.6, 1.6, -3.7)],
         winds=[wind(-2.3, 2.0, 1.2, 1.2, -60)], plan="c@0.6,a@0.6,b@0.6",
         pickups=[(0, ("y", 2.8), 1), (1, ("x", 2.1), 1), (2, ("y", 1.2), 1)]),
    # 23: wind over the soda blows its lid onto the button of the wine's gate; the can would knock the
    # soda first.
    dict(bottles=[S(-0.4), W(-2.3), C(2.7, 1)], winds=[wind(-0.4, 0.8, 1.2, 1.4, 0)],
         gates=[gate(-2.3, 1.2, on=(0, 0.75))], plan="a@0.6,b@0.6,c@0.6",
         pickups=[(0, 0.55, 1), (1, ("y", 2.2), 1), (2, ("x", 1.2), 1), (0, 0.9, 0)]),
    # 24: the swing and the can: the wine first, the soda while its plank stands, the can last.
    dict(bottles=[W(1.2), S(-1.0), C(2.7, 1)], platforms=[swing_clear(-1.0, 0.4, side=-1, w=3.2)],
         plan="a@0.6,b@0.6p,c@0.6",
         pickups=[(0, ("y", 0.5), 1), (1, ("y", 2.0), 1), (2, ("x", 2.1), 1)]),
    # 25: the swing, then a teleport lifts the soda's lid onto the button of the wine's gate.
    dict(bottles=[S(0.6), W(-2.2)], platforms=[swing_clear(0.6, 0.0)],
         teleports=[teleport((0.6, 1.9), (-1.0, -0.8))], gates=[gate(-2.2, 0.6, -1.0, 0.6)],
         plan="a@0.6p,b@0.6", pickups=[(0, ("y", 1.2), 1), (0, 0.93, 1), (1, ("y", 1.8), 1)]),
    # 26: the soda's lid rides the teleport onto the button of the wine's gate; the can knocks the soda
    # over unless it has fired.
    dict(bottles=[W(-1.9), S(0.2), C(2.7, 1)], teleports=[teleport((0.2, 0.6), (-2.3, 2.6))],
         # Two more taps break the fired soda before the can fires.
         gates=[gate(-1.9, 1.0, -2.3, 3.2)], plan="b@0.6,b@0.6,b@0.6,a@0.6,c@0.6",
         pickups=[(0, ("y", 0.0), 1), (1, ("y", 2.0), 1), (2, ("x", 1.6), 1)]),
    # 27: two swings over two bottles: each fired when its plank stands; the can knocks the wine.
    dict(bottles=[W(-1.8), S(1.9), C(-2.7, 0)],
         platforms=[swing_clear(-1.8, 0.2), platform(0.6, 0.0, 3.0, 0.3, 90.0, speed_rotate=2.6, max_rotate=0.0)],
         plan="a@0.6p,b@0.6p,c@0.6",
         pickups=[(0, ("y", 1.6), 1), (1, ("y", 1.2), 1), (2, ("x", -2.3), 1), (1, ("y", 3.0), 0)]),
    # 28: the spray blows over the soda and the milk if they have not fired; the can knocks the milk.
    dict(bottles=[SP(-2.6, 1), S(-0.9), MK(1.2), C(2.7, 1)], plan="b@0.6,c@0.6,d@0.6,a@0.6",
         pickups=[(0, ("y", 2.8), 1), (1, ("y", 2.8), 1), (2, ("x", 2.1), 1)]),
    # 29: the energy can's lid bounces off the bouncy wall into the stars; the wine fires straight up,
    # and the can on the right goes last.
    dict(bottles=[W(-0.6), E(-2.6, 0), C(2.7, 1)], bouncies=[bouncy(2.9, 0.6, 1.6, 90)],
         plan="a@0.6,b@0.6,c@0.6",
         pickups=[(0, ("y", 0.3), 1), (1, 0.55, 1), (2, ("x", 1.0), 1)]),
    # 30: the spray's cloud blows over the wine if it has not fired; the can on the left knocks the soda.
    dict(bottles=[SP(2.6, 0), W(0.9), S(-0.6), C(-2.7, 0)], plan="b@0.6,c@0.6,d@0.6,a@0.6",
         pickups=[(0, ("y", 2.8), 1), (1, ("y", 2.8), 1), (2, ("x", -1.8), 1)]),
    # 31: a shelf slides over the soda: fire it while the shelf is away, before the can knocks it.
    dict(bottles=[W(-2.1), S(-0.4), C(2.7, 1)], platforms=[slider(-0.4, 0.2, 1.6, dx=2.4, seconds=2.0)],
         plan="a@0.6,b@0.6p,c@0.6",
         pickups=[(0, ("y", 0.5), 1), (1, ("y", 1.2), 1), (2, ("x", 1.0), 1)]),
    # 32: the energy can on the floor knocks the milk off its shelf unless the milk fired first; the
    # milk's lid opens the wine's gate.
    dict(bottles=[MK(-1.5, base=-1.0), E(2.6, 1), W(1.0)], platforms=[shelf(-1.5, -1.0, 1.6)],
         gates=[gate(1.0, 1.0, on=(0, ("y", 2.8)))], plan="a@0.6,c@0.6,b@0.6",
         pickups=[(0, ("y", 1.8), 1), (1, ("y", 2.0), 1), (2, ("x", 2.2), 1)]),
    # 33: a can's lid presses the button on its way to the wall; the milk under the gate fires after,
    # before the energy can's lid knocks it off its step.
    dict(bottles=[C(-2.7, 0), MK(1.4, base=-4.6), E(2.7, 1)], platforms=[wall(0.3, -3.4, 1.4), shelf(1.4, -4.6, 1.4)],
         gates=[gate(1.4, 1.0, -1.0, -3.7)], plan="a@0.6,b@0.6,c@0.6",
         pickups=[(0, ("x", -1.6), 1), (1, ("y", 3.0), 1), (2, ("x", 2.3), 1)]),
    # 34: a shelf slides over the wine: fire it when the shelf is away; the can knocks the soda last.
    # Two more taps break the fired soda before the can fires: its lid then flies on where the soda stood.
    dict(bottles=[W(-1.8), S(0.9), C(2.7, 1)], platforms=[slider(-1.8, 0.2, 1.8, dx=2.6, seconds=2.0)],
         plan="b@0.6,a@0.6p,b@0.6,b@0.6,c@0.6",
         pickups=[(0, ("y", 2.0), 1), (1, ("y", 1.0), 1), (2, ("x", 2.0), 1)]),
    # 35: two gates in a row: the first lid opens the soda's gate, the soda's lid opens the wine's.
    dict(bottles=[C(-2.7, 0), S(-0.9), W(1.5)], platforms=[wall(-1.6, -3.2, 1.0)],
         gates=[gate(-0.9, 0.3, -2.2, -3.7), gate(1.5, 1.8, -0.9, 1.2)],
         plan="a@0.6,b@0.6,c@0.6",
         pickups=[(0, ("x", -2.4), 1), (1, ("y", -0.5), 1), (2, ("y", 2.6), 1)]),
    # 36: two cans face each other; each one's lid knocks the other side's bottle: fire the bottles first.
    dict(bottles=[W(-1.0), S(1.0), C(-2.7, 0), C(2.7, 1)], plan="a@0.6,b@0.6,c@0.6,d@0.6",
         pickups=[(0, ("y", 1.0), 1), (1, ("y", 2.0), 1), (2, ("x", -2.0), 1), (3, ("x", 2.0), 0)]),
    # 37: the can's lid goes through the teleport and comes out onto the button of the wine's gate; the
    # can on the left knocks the wine unless it has fired.
    dict(bottles=[C(2.7, 1), W(-1.6), C(-2.7, 0)], teleports=[teleport((0.6, -3.7), (-0.2, 2.4))],
         gates=[gate(-1.6, 0.8, -1.0, 2.35)], plan="a@0.6,b@0.6l,c@0.6",
         pickups=[(0, ("x", 2.0), 1), (1, ("y", 1.2), 1), (2, ("x", -2.3), 1), (1, ("y", 3.2), 0)]),
    # 38: the gate's puzzle: the energy can's lid presses the button, and only then does the wine's
    # lid get through the laser; the can on the right would knock the wine over if it went first.
    dict(bottles=[E(-2.6, 0), W(1.0), C(2.7, 1)], gates=[gate(1.0, 0.9, -1.1, -1.6)],
         plan="a@0.6,b@0.6,c@0.6",
         pickups=[(0, ("x", -1.8), 1), (1, ("y", 2.2), 1), (2, ("x", 2.0), 1), (1, ("y", 3.3), 0)]),
    # 39: the energy can's lid springs off the bouncy wall onto the button; the wine waits for it, and
    # the can on the right knocks the wine if it comes first.
    dict(bottles=[E(-2.6, 0), W(-0.3), C(2.7, 1)], bouncies=[bouncy(2.8, -0.8, 1.8, 90)],
         gates=[gate(-0.3, 0.8, 1.2, 0.6)], plan="a@0.6,b@0.6l,c@0.6",
         pickups=[(0, 0.2, 1), (1, ("y", 1.6), 1), (2, ("x", 1.5), 1), (1, ("y", 3.0), 0)]),
    # 40: the chapter at once: the energy lid opens the gate, the soda fires through the swinging plank's
    # gap, and the can knocks what is left last.
    dict(bottles=[E(-2.6, 0), S(1.6), W(-0.4), C(2.7, 1)], platforms=[swing(-0.4, 1.2, 1.8, 1.5)],
         gates=[gate(1.6, 0.6, -1.4, -2.0)], plan="a@0.6,b@0.6,c@0.6p,d@0.6",
         pickups=[(0, ("x", -2.0), 1), (1, ("y", 1.5), 1), (2, ("y", 2.2), 1)]),
]

# ---------------------------------------------------------------- chapter 3: moving pickups, bounces, glass
CHAPTER3 = [
    # 41: the bouncy wall returns the can's lid over the milk; fire the milk first.
    dict(bottles=[MK(0.6), C(-2.7, 0), S(-1.4)], bouncies=[bouncy(2.9, -3.2, 1.4, 90)],
         plan="a@0.6,c@0.6,b@0.6",
         pickups=[(0, ("y", 1.0), 1), (1, ("y", 1.4), 1), (2, 0.75, 1)]),
    # 42: moving gems and a knock: the gem crosses the wine's flight, the stars stay still.
    dict(bottles=[W(-1.5), MK(1.2), C(2.7, 1)], plan="a@0.6,b@0.6,c@0.6",
         pickups=[(0, ("y", 1.2), 1), (1, ("y", 2.0), 1), (2, ("x", 2.1), 1)]),
    # 43: wind and bouncy walls: the wind lifts the can's lid onto the bouncy wall, back over the stars.
    dict(bottles=[C(-2.7, 0), W(-1.0), MK(1.4)], winds=[wind(0.4, -3.6, 1.0, 1.2, 90)],
         bouncies=[bouncy(2.9, -0.6, 1.6, 90)], plan="b@0.6,c@0.6,a@0.6",
         pickups=[(0, ("y", 1.5), 1), (1, ("y", 2.4), 1), (2, 0.4, 1)]),
    # 44: the teleport and the bouncy wall: the can's lid goes in low and comes out high, off the wall.
    dict(bottles=[S(-1.0), C(-2.7, 0), W(1.0)], teleports=[teleport((0.2, -3.7), (-2.2, 2.2))],
         bouncies=[bouncy(2.9, 2.2, 1.6, 90)], plan="a@0.6,c@0.6,b@0.6",
         pickups=[(0, ("y", 1.6), 1), (1, ("y", 1.0), 1), (2, 0.75, 1)]),
    # 45: the swing turns the soda's lid unless it stands; the can on the left knocks the soda last.
    dict(bottles=[S(-1.2), W(1.6), C(-2.7, 0)], platforms=[swing_clear(-1.2, 0.2, side=-1)], plan="a@0.6p,b@0.6,c@0.6",
         pickups=[(0, ("y", 3.0), 1), (1, ("y", 2.0), 1), (2, ("x", -1.95), 1)]),
    # 46: a star that slides: the wine waits for it, the soda fires before the can knocks it.
    dict(bottles=[W(-0.6), S(1.2), C(2.7, 1)], plan="a@1.2,b@0.6,c@0.6",
         pickups=[moving((0, ("y", 1.5), 1), dx=1.6, seconds=2.0), (1, ("y", 2.9), 1), (2, ("x", 2.0), 1)]),
    # 47: the spray's cloud tips the wine over unless it has fired; a star slides over the wine.
    dict(bottles=[SP(-2.6, 1), W(-0.8), S(1.2), C(2.7, 1)], plan="b@0.6,c@0.6,d@0.6,a@0.6",
         pickups=[moving((0, ("y", 2.2), 1), dx=1.2, seconds=2.0), (1, ("y", 2.9), 1),
                  (2, ("x", 2.0), 1)]),
    # 48: the energy lid through a moving star, the wine before the can knocks it.
    dict(bottles=[E(-2.6, 0), W(0.6), C(2.7, 1)], plan="b@0.6,a@0.6,c@0.6",
         pickups=[(0, ("y", 1.6), 1), moving((1, 0.3, 1), dx=0.0, dy=1.2, seconds=2.0), (2, ("x", 1.6), 1)]),
    # 49: a star slides over the soda; the wine first, the can last.
    dict(bottles=[S(-1.0), W(1.2), C(2.7, 1)], plan="b@0.6,a@0.6,c@0.6",
         pickups=[(0, ("y", 2.2), 1), moving((1, ("y", 0.8), 1), dx=1.4, seconds=2.0), (2, 0.05, 1)]),
    # 50: a chain of gates: the energy lid opens the milk's laser, the milk's lid the soda's.
    dict(bottles=[E(2.6, 1), MK(-1.4), S(0.4)],
         gates=[gate(-1.4, 0.8, on=(0, ("x", 1.2))), gate(0.4, 1.4, -1.4, 2.6)], plan="a@0.6,b@0.6,c@0.6",
         pickups=[(0, ("x", 2.0), 1), (1, ("y", 1.8), 1), (2, ("y", 2.4), 1)]),
    # 51: a swinging plank over the wine: plank up, then the can.
    dict(bottles=[W(0.2), C(2.7, 1), S(-2.0)], platforms=[swing_clear(0.2, 0.6)],
         plan="c@0.6,a@0.6p,b@0.6",
         pickups=[(1, ("y", 2.0), 1), (2, ("x", 1.2), 1), (0, ("y", 1.0), 1)]),
    # 52: the soda's lid opens the wine's gate; the can knocks the soda if it goes first.
    # Two more taps break the fired soda (its lid has opened the gate): the can cannot knock it any more.
    dict(bottles=[S(0.4), W(-2.0), C(2.7, 1)], gates=[gate(-2.0, 1.4, 0.4, 2.6)],
         plan="a@0.6,a@0.6,a@0.6,b@0.6,c@0.6",
         pickups=[(0, ("y", 1.6), 1), (1, ("y", 2.2), 1), (2, ("x", 1.5), 1), (1, ("y", 3.2), 0)]),
    # 53: the soda's lid opens the laser in front of the energy can, whose lid then runs the corridor of
    # bouncy walls; the can on the right knocks the soda if it comes first.
    dict(bottles=[S(0.0), E(-2.6, 0), C(2.7, 1)], bouncies=[bouncy(2.9, -0.2, 1.6, 90), bouncy(-2.9, 2.0, 1.6, 90)],
         gates=[gate(-1.9, -2.4, 0.0, 2.6, vertical=True)], plan="a@0.6,b@0.6,c@0.6",
         pickups=[(0, ("y", 1.4), 1), (1, ("x", -1.0), 1), (2, ("x", 1.5), 1)]),
    # 54: two gates, one button each, a bouncy wall between them.
    dict(bottles=[C(-2.7, 0), W(0.0, base=-2.6), S(1.8, base=-2.6)],
         platforms=[shelf(0.0, -2.6, 1.6), shelf(1.8, -2.6, 1.4)], bouncies=[bouncy(2.9, -3.4, 1.4, 90)],
         gates=[gate(0.0, 1.2, -1.6, -3.7), gate(1.8, 2.6, on=(1, ("y", 2.0)))], plan="a@0.6,b@0.6,c@0.6",
         pickups=[(0, ("x", -2.2), 1), (1, ("y", 1.8), 1), (2, ("y", 3.2), 1)]),
    # 55: the soda's lid opens the wine's gate; stars move over the wine and the milk; the can knocks
    # the milk unless it has fired.
    dict(bottles=[W(-2.0), S(0.0), MK(1.4), C(2.7, 1)], gates=[gate(-2.0, 0.4, 0.0, 2.6)],
         plan="b@0.6,a@0.6,c@0.6,d@0.6",
         pickups=[moving((1, ("y", 1.6), 1), dx=1.2, seconds=2.0), moving((2, ("y", 1.5), 1), dx=1.2, seconds=2.0),
                  (3, ("x", 2.1), 1)]),
    # 56: the energy lid goes through the teleport onto the button of the milk's gate; the can on the
    # left knocks the milk unless it has fired.
    dict(bottles=[E(2.6, 1), MK(-1.2), C(-2.7, 0)], teleports=[teleport((1.4, -2.3), (-2.4, 2.2))],
         gates=[gate(-1.2, 1.0, on=(0, 0.9))], plan="a@0.6,b@0.6,c@0.6",
         pickups=[(0, ("x", 2.0), 1), (1, ("y", 2.0), 1), (2, ("x", -2.1), 1)]),
    # 57: teleport and gate: the energy lid enters low and comes out over the button of the soda's gate;
    # the can knocks the soda unless it has fired.
    dict(bottles=[E(-2.6, 0), S(1.2), W(-0.6), C(2.7, 1)], teleports=[teleport((-1.5, -2.4), (1.0, 2.6))],
         gates=[gate(1.2, 0.4, on=(1, 0.85))], plan="c@0.6,a@0.6,b@0.6,b@0.6,b@0.6,d@0.6",
         # Two more taps break the fired soda before the can fires.
         pickups=[(0, ("y", 1.2), 1), (2, ("y", 2.0), 1), (3, ("x", 2.0), 1)]),
    # 58: a star rising and falling over the soda; the energy can opens the soda's gate; the can on the
    # right knocks the soda if it comes too soon.
    dict(bottles=[E(-2.6, 0), S(1.2), C(2.7, 1)], gates=[gate(1.2, 0.0, on=(0, ("x", -0.6)))],
         plan="a@0.6,b@1.2,c@0.6",
         pickups=[(0, ("x", -1.6), 1), moving((1, ("y", 2.6), 1), dy=1.2, seconds=2.0), (2, ("x", 2.1), 1)]),
    # 59: the can's lid runs under the shelves, presses the button and springs back off the bouncy wall;
    # then the milk fires through its gate, and its lid opens the wine's.
    dict(bottles=[C(-2.7, 0), MK(-0.6, base=-2.6), W(1.6, base=-2.6)],
         platforms=[shelf(-0.6, -2.6, 1.6), shelf(1.6, -2.6, 1.6)], bouncies=[bouncy(2.9, -3.4, 1.4, 90)],
         gates=[gate(-0.6, 1.6, on=(0, ("x", 0.6))), gate(1.6, 2.0, -0.6, 3.2)], plan="a@0.6,b@0.6l,c@0.6",
         pickups=[(0, ("x", -1.8), 1), (1, ("y", 2.4), 1), (2, ("y", 2.8), 1)]),
    # 60: the chapter at once: moving star, bouncy wall, gate, glass.
    dict(bottles=[E(-2.6, 0), W(1.2), S(-0.6), C(2.7, 1)], bouncies=[bouncy(-2.9, 2.0, 1.6, 90)],
         gates=[gate(1.2, 1.0, -1.4, -1.8)], plan="a@0.6,b@0.6,c@0.6,d@0.6",
         pickups=[(0, ("x", -1.8), 1), (1, ("y", 2.0), 1), moving((2, ("y", 1.2), 1), dx=0.8, seconds=1.5)]),
]

# ---------------------------------------------------------------- chapter 4: timing, and everything
CHAPTER4 = [
    # 61: the bouncy wall sends the can's lid back onto the button of the wine's gate.
    dict(bottles=[C(-2.7, 0), W(-1.0, base=-2.6), S(1.2)], platforms=[shelf(-1.0, -2.6, 1.6)],
         bouncies=[bouncy(2.9, -3.4, 1.4, 90)], gates=[gate(-1.0, 1.4, on=(1, ("x", 0.2)))],
         plan="c@0.6,a@0.6,b@0.6l",
         pickups=[(0, ("y", 1.0), 1), (1, ("x", -1.6), 1), (2, ("y", 2.2), 1), (2, ("y", 3.2), 0)]),
    # 62: the milk on its shelf, the wind, and the can.
    dict(bottles=[MK(-1.4, base=-1.4), W(0.6), C(2.7, 1)], platforms=[shelf(-1.4, -1.4, 1.6)],
         winds=[wind(0.6, 2.0, 1.2, 1.2, 120)], plan="b@0.6,a@0.6,c@0.6",
         pickups=[(0, 0.6, 1), (1, ("y", 2.4), 1), (2, ("x", 1.8), 1)]),
    # 63: two swings and a sliding star; the can knocks the wine.
    dict(bottles=[W(-1.8), S(1.9), C(-2.7, 0)],
         platforms=[swing_clear(-1.8, 0.4), platform(0.6, 0.2, 3.0, 0.3, 90.0, speed_rotate=2.6, max_rotate=0.0)],
         plan="a@0.6p,b@0.6p,c@0.6",
         pickups=[(0, ("y", 1.8), 1), (1, ("y", 1.4), 0), (1, ("y", 3.2), 1), (2, ("x", -2.3), 1)]),
    # 64: the slider over the wine, and a teleport for the soda's lid; the can knocks the soda.
    dict(bottles=[W(1.6), S(-1.4), C(-2.7, 0)], platforms=[slider(1.6, 0.4, 1.6, dx=-2.4, seconds=2.0)],
         teleports=[teleport((-1.4, 1.0), (0.2, 2.8))], gates=[gate(1.6, 2.6, on=(0, 0.9))],
         plan="b@0.6,a@0.6p,c@0.6",
         pickups=[(0, 0.1, 1), (0, 0.6, 0), (1, ("y", 1.4), 1), (2, ("x", -2.0), 1)]),
    # 65: the bouncy corridor and the knock.
    dict(bottles=[S(0.6), E(-2.6, 0), C(2.7, 1)], bouncies=[bouncy(2.9, 0.6, 1.6, 90), bouncy(-2.9, 2.6, 1.6, 90)],
         plan="a@0.6,b@0.6,c@0.6",
         pickups=[(0, ("y", 0.6), 1), (1, 0.6, 1), (2, ("x", 1.6), 1)]),
    # 66: the teleport lifts the soda's lid onto the button of the wine's gate; the can knocks whatever
    # has not fired.
    dict(bottles=[W(-2.2), S(0.8), C(2.7, 1)], teleports=[teleport((0.8, 0.4), (-0.6, 1.6))],
         gates=[gate(-2.2, 0.6, on=(0, 0.95))], plan="b@0.6,a@0.6,c@0.6",
         pickups=[(0, 0.8, 1), (1, ("y", 1.6), 1), (2, ("x", 1.8), 1), (0, 0.3, 0)]),
    # 67: the gate and the slider: the energy lid opens the gate; the wine waits for the slider.
    dict(bottles=[E(2.6, 1), W(-1.4)], platforms=[slider(-1.4, 2.6, 1.6, dx=2.6, seconds=2.0)],
         gates=[gate(-1.4, 0.6, on=(0, ("x", 0.0)))], plan="a@0.6,b@0.6p",
         pickups=[(0, ("x", 1.8), 1), (1, ("y", 1.6), 1), (1, ("y", 3.4), 1)]),
    # 68: two cans, one on a shelf; the milk's lid opens the wine's gate, and the can on the floor knocks
    # the milk unless it has fired.
    dict(bottles=[W(-1.2), MK(1.2), C(-2.7, 0, base=-2.0), C(2.7, 1)],
         platforms=[shelf(-2.7, -2.0, 1.2)], gates=[gate(-1.2, 0.6, 1.2, 2.4)], plan="b@0.6,a@0.6,c@0.6,d@0.6",
         pickups=[(0, ("y", 1.6), 1), (1, ("y", 1.8), 1), (3, ("x", 2.0), 1)]),
    # 69: gate, swing and knock.
    dict(bottles=[E(-2.6, 0), S(1.4), W(-0.6), C(2.7, 1)], platforms=[swing_clear(-0.6, 1.6, side=-1, w=3.2)],
         gates=[gate(1.4, 0.8, on=(0, ("x", 0.4)))], plan="a@0.6,b@0.6,c@0.6p,d@0.6",
         pickups=[(0, ("x", -2.0), 1), (1, ("y", 1.8), 1), (2, ("y", 2.8), 1), (3, ("x", 2.0), 0)]),
    # 70: two stars on the move, and the can that knocks.
    # Two more taps break the fired soda before the can fires.
    dict(bottles=[W(-1.8), S(0.4), C(2.7, 1)], plan="a@0.6,b@0.6,b@0.6,b@0.6,c@0.6",
         pickups=[moving((0, ("y", 1.6), 1), dx=1.2, seconds=2.0), moving((1, ("y", 0.8), 1), dy=1.2, seconds=2.0),
                  (2, ("x", 1.6), 1)]),
    # 71: two teleports: the soda's lid goes in one and out the other side.
    dict(bottles=[S(-1.8), W(1.2), C(2.7, 1)],
         teleports=[teleport((-1.8, 0.6), (0.0, -0.6)), teleport((0.0, 2.2), (-2.0, 3.0))],
         plan="a@0.6,b@0.6,c@0.6",
         pickups=[(0, 0.5, 1), (1, ("y", 1.2), 1), (2, ("x", 2.0), 1)]),
    # 72: the spray tips the soda unless it has fired; the energy lid opens the wine's gate.
    dict(bottles=[SP(-2.6, 1), S(-1.0), E(2.6, 1), W(0.4)], gates=[gate(0.4, 1.0, on=(1, ("x", 1.4)))],
         plan="b@0.6,c@0.6,d@0.6,a@0.6",
         pickups=[(0, ("y", 1.2), 1), (1, ("x", 2.2), 1), (2, ("y", 2.2), 1)]),
    # 73: the gate from the other side: the energy can's lid opens it; the can on the left knocks last.
    dict(bottles=[E(2.6, 1), W(-1.2), C(-2.7, 0)], gates=[gate(-1.2, 1.2, on=(0, ("x", 0.6)))],
         plan="a@0.6,b@0.6,c@0.6",
         pickups=[(0, ("x", 1.8), 1), (1, ("y", 2.4), 1), (2, ("x", -2.0), 1), (1, ("y", 3.4), 0)]),
    # 74: the energy can knocks the soda off its shelf unless the soda fired; it opens the milk's gate;
    # the can on the right knocks the milk last.
    dict(bottles=[S(1.4, base=-1.2), E(-2.6, 0), MK(-0.6), C(2.7, 1)], platforms=[shelf(1.4, -1.2, 1.4)],
         gates=[gate(-0.6, 1.6, on=(1, ("x", -1.2)))], plan="a@0.6,b@0.6,c@0.6,d@0.6",
         pickups=[(0, ("y", 3.0), 1), (2, ("y", 2.8), 1), (3, ("x", 1.0), 1)]),
    # 75: the can's lid teleports onto the button; the milk fires through, before the other can knocks it.
    dict(bottles=[C(-2.7, 0), MK(1.2), C(2.7, 1)], teleports=[teleport((-1.0, -3.7), (0.2, 2.6))],
         gates=[gate(1.2, 0.8, on=(0, 0.8))], plan="a@0.6,b@0.6l,c@0.6",
         pickups=[(0, ("x", -1.8), 1), (1, ("y", 2.0), 1), (2, ("x", 2.1), 1)]),
    # 76: a chain: the can opens the milk's gate, the milk's lid opens the soda's.
    dict(bottles=[C(2.7, 1), MK(-1.6, base=-2.6), S(0.6, base=-2.6)],
         platforms=[shelf(-1.6, -2.6, 1.6), shelf(0.6, -2.6, 1.4), wall(-2.9, -3.6, 1.2)],
         gates=[gate(-1.6, 0.4, 1.6, -3.7), gate(0.6, 1.6, on=(1, ("y", 2.4)))], plan="a@0.6,b@0.6,c@0.6",
         pickups=[(0, ("x", 2.1), 1), (1, ("y", 1.2), 1), (2, ("y", 2.6), 1)]),
    # 77: the spray tips the milk unless it has fired; the can knocks the soda.
    dict(bottles=[SP(2.6, 0), MK(0.8), S(-1.4), C(-2.7, 0)], plan="b@0.6,c@0.6,d@0.6,a@0.6",
         pickups=[(0, ("y", 1.8), 1), (1, ("y", 1.2), 1), (2, ("x", -2.0), 1)]),
    # 78: the swinging plank and the gate: the energy lid opens the gate while the plank is away; the
    # can knocks the soda last.
    dict(bottles=[E(-2.6, 0), S(1.2), C(2.7, 1)], platforms=[swing_clear(1.2, 2.2, side=-1)],
         gates=[gate(1.2, 0.4, on=(0, ("x", -0.4)))], plan="a@0.6,b@0.6p,c@0.6",
         pickups=[(0, ("x", -1.4), 1), (1, ("y", 1.4), 1), (2, ("x", 1.9), 1), (1, ("y", 3.3), 0)]),
    # 79: wind and a chain of gates: the energy lid opens the soda's, the soda's lid the milk's, and the
    # wind over the milk carries its lid to the last star.
    dict(bottles=[E(2.6, 1), S(-1.4), MK(0.6)],
         gates=[gate(-1.4, 0.6, on=(0, ("x", 0.0))), gate(0.6, 1.6, -1.4, 2.8)],
         winds=[wind(0.6, 3.0, 1.2, 1.2, 0)], plan="a@0.6,b@0.6,c@0.6",
         pickups=[(0, ("x", 1.8), 1), (1, ("y", 1.8), 1), (2, 0.85, 1)]),
    # 80: everything: the energy lid opens the gate, the soda rides the teleport, a star slides over the
    # wine, and the can knocks last.
    dict(bottles=[E(-2.6, 0), S(1.5), W(-0.6), C(2.7, 1)], teleports=[teleport((1.5, 2.0), (-2.2, 2.6))],
         gates=[gate(1.5, 0.6, on=(0, ("x", 0.6)))], bouncies=[bouncy(-2.9, 0.4, 1.2, 90)],
         # Two more taps break the fired soda before the wine fires.
         plan="a@0.6,b@0.6,b@0.6,b@0.6,c@0.6,d@0.6",
         pickups=[(0, ("x", -1.6), 1), (1, ("y", 1.2), 1), moving((2, ("y", 1.8), 1), dx=0.6, seconds=3.0)]),
]
