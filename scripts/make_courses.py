#!/usr/bin/env python3
"""Writes the two courses of the level and the models they place as template files under
data/templates/ (CourseOne.json, CourseTwo.json and the models they name). The game reads only those
files; this is the tool that lays the courses out, so edit here and run it again:

    python3 scripts/make_courses.py

Course one: a valley by day - a farming village with a windmill and fields, a river crossed by a bridge
or by rafts, a forest of hills, the goal on a hilltop. Course two: a moor at dusk in fog - a stone village
lit by lanterns, a graveyard, a lake crossed only on rafts by way of an island (or the long way round
past the boars), standing stones, the goal by a ruined tower."""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "courses"))

import models as m  # noqa: E402
from ground import Ground, Path, lerp, smoothstep  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEMPLATES = os.path.join(ROOT, "data", "templates")
MADE_BY = "Made by scripts/make_courses.py: edit the script and run it again."

# The creature starts at the origin, looking along +Z; the yard around it stays flat (the level's own
# boxes, people, trees and sign stand there).
YARD = 17.0


def write(name, comment, root):
    root = dict(root)
    root["name"] = root.get("name", name)
    data = {"_comment": comment + " " + MADE_BY}
    data.update(root)
    with open(os.path.join(TEMPLATES, name + ".json"), "w") as f:
        f.write(compact(data))
        f.write("\n")


def compact(data, indent=0):
    """JSON that diffs well: what is short stays on one line, lists of numbers (a row of heights) too,
    anything longer opens with one entry a line."""
    one = json.dumps(data, separators=(", ", ": "))
    if not isinstance(data, (dict, list)) or len(one) <= 140 or \
            (isinstance(data, list) and all(isinstance(v, (int, float)) for v in data)):
        return one
    pad = " " * (indent + 1)
    if isinstance(data, dict):
        items = [pad + json.dumps(k) + ": " + compact(v, indent + 1) for k, v in data.items()]
        return "{\n" + ",\n".join(items) + "}"
    return "[\n" + ",\n".join(pad + compact(v, indent + 1) for v in data) + "]"


# ---- the models ------------------------------------------------------------------------------------

def write_models():
    w = write
    w("Cottage", "A cottage of the day village: whitewashed walls, a red gable roof, its door toward +Z.",
      m.house("Cottage", m.COTTAGE))
    w("CottageWide", "A longer cottage of the day village.", m.house("CottageWide", m.COTTAGE, width=8.0, depth=5.5))
    w("StoneHouse", "A stone house of the dusk village: slate roof, lit windows.", m.house("StoneHouse", m.STONE))
    w("StoneHall", "A long stone house of the dusk village.", m.house("StoneHall", m.STONE, width=9.0, depth=6.0, wall=3.4))
    w("LampPost", "A lantern on a post; its light flickers.", m.lamp_post("LampPost"))
    w("Well", "The village well.", m.well("Well"))
    w("Windmill", "A windmill: its sails turn (Rotate), its vane creeps round (csRotate).", m.windmill("Windmill"))
    w("Fence", "Three metres of wooden fence, centred, along X.", m.fence("Fence"))
    w("StoneWall", "Three metres of dry-stone wall, centred, along X.", m.stone_wall("StoneWall"))
    w("Bridge", "A wooden bridge along Z, its deck at its origin.", m.bridge("Bridge"))
    w("Pier", "A short wooden landing along Z, its deck at its origin.", m.bridge("Pier", length=8.0, width=3.0))
    w("RuinedTower", "A round tower of grey stone.", m.tower("RuinedTower"))
    w("PineTree", "A pine: three cones on a trunk.", m.pine("PineTree"))
    w("TallPine", "A tall pine.", m.pine("TallPine", size=1.45))
    w("OakTree", "A leafy tree: three round crowns on a trunk.", m.oak("OakTree"))
    w("DuskPine", "A dark pine of the moor.", m.pine("DuskPine", greens=((0.12, 0.26, 0.2), (0.14, 0.3, 0.22), (0.16, 0.34, 0.24)),
                                                   trunk=(0.3, 0.22, 0.16), size=1.2))
    w("DeadTree", "A bare tree of the moor.", m.dead_tree("DeadTree"))
    w("Rock", "A rock: two faceted stones.", m.rock("Rock"))
    w("MossRock", "A dark rock of the moor.", m.rock("MossRock", color=(0.42, 0.43, 0.42)))
    w("StandingStone", "A standing stone with moss at its foot.", m.standing_stone("StandingStone"))
    for name, bloom in (("FlowerRed", (0.9, 0.2, 0.2)), ("FlowerYellow", (1.0, 0.85, 0.2)), ("FlowerWhite", (0.97, 0.97, 0.95)),
                        ("FlowerBlue", (0.35, 0.45, 0.95)), ("FlowerPurple", (0.62, 0.35, 0.75))):
        w(name, "A flower; switched off far from the creature (DisableIfFarAway).", m.flower(name, bloom))
    w("GrassTuft", "A tuft of grass; switched off far from the creature.", m.grass("GrassTuft"))
    w("Heather", "A tuft of heather; switched off far from the creature.", m.grass("Heather", (0.55, 0.36, 0.5)))
    w("Mushroom", "A red toadstool; switched off far from the creature.", m.mushroom("Mushroom"))
    w("PaleMushroom", "A pale toadstool; switched off far from the creature.", m.mushroom("PaleMushroom", (0.85, 0.8, 0.65)))
    w("Pebbles", "A few stones; switched off far from the creature.", m.pebbles("Pebbles"))
    w("Bush", "A round bush; switched off far from the creature.", m.bush("Bush"))
    w("DarkBush", "A dark bush of the moor; switched off far from the creature.", m.bush("DarkBush", (0.2, 0.32, 0.22)))
    w("HayBale", "A bale of hay; switched off far from the creature.", m.hay_bale("HayBale"))
    w("Pumpkin", "A pumpkin; switched off far from the creature.", m.pumpkin("Pumpkin"))
    w("LogPile", "A pile of logs; switched off far from the creature.", m.log_pile("LogPile"))
    w("Gravestone", "A gravestone; switched off far from the creature.", m.gravestone("Gravestone"))
    w("Stump", "A tree stump; switched off far from the creature.", m.stump("Stump"))
    w("EnemyFarmer", "An enemy: a farmer with a pitchfork. It patrols its waypoints (children tagged \"Waypoint\" that an "
      "instance adds), chases the creature it sees and jabs it.", m.farmer("Farmer"))
    w("EnemyWatchman", "An enemy of the dusk village: a watchman with a lantern and a club.", m.watchman("Watchman"))
    w("EnemyBoar", "An enemy: a wild boar, fast and low; it charges and butts.", m.boar("Boar"))
    w("EnemyBlackBoar", "An enemy of the moor: a black boar.", m.boar("Black Boar", fur=(0.2, 0.18, 0.18)))
    w("CritterRabbit", "A critter: a brown rabbit. Bitten it tumbles away to nothing; old, it dies.",
      m.critter("Rabbit", "Rabbit", (0.6, 0.45, 0.32)))
    w("CritterWhiteRabbit", "A critter: a white rabbit.", m.critter("White Rabbit", "Rabbit", (0.95, 0.94, 0.92)))
    w("CritterHen", "A critter: a hen.", m.critter("Hen", "Hen", (0.93, 0.9, 0.82), ears=False, beak=(1.0, 0.7, 0.2), score=10))
    w("CritterToad", "A critter of the moor: a toad.", m.critter("Toad", "Toad", (0.45, 0.5, 0.3), ears=False, score=12))
    w("Raft", "A raft of five logs, tagged \"MovingPlatform\": it floats between the waypoints an instance gives it.",
      m.raft("Raft"))
    w("CoinCube", "A golden cube to collect (Coin): it spins, flies to the creature within 6, and fills the time bar.",
      m.coin("CoinCube"))
    w("Signpost", "A signpost; its words are the instance's \"Text\" children, shown while the creature stands at it.",
      m.sign("Signpost"))
    w("CheckpointFlag", "A checkpoint: passing it, the creature comes back here after a death.", m.checkpoint("CheckpointFlag"))
    w("GoalGate", "The goal: its column lifts what stands in it; the creature that stays is sent on.", m.goal_gate("GoalGate"))


# ---- placing things --------------------------------------------------------------------------------


class Course:
    def __init__(self, name, ground, seed):
        self.name = name
        self.ground = ground
        self.rand = random.Random(seed)
        self.groups = {}
        self.taken = []  # (x, z, radius) kept clear of scattered props

    def group(self, name):
        return self.groups.setdefault(name, [])

    def keep_clear(self, x, z, radius):
        self.taken.append((x, z, radius))

    def clear(self, x, z, radius=0.0):
        return all(math.hypot(x - tx, z - tz) > tr + radius for tx, tz, tr in self.taken)

    def y(self, x, z, lift=0.0):
        return self.ground.height(x, z) + lift

    def place(self, group, tpl, name, x, z, yaw=0.0, lift=0.0, scale=None, clear=0.0, components=None, children=None,
              y=None):
        at = [x, self.y(x, z, lift) if y is None else y, z]
        o = m.obj(name, at, (0, yaw, 0), scale, components=components, children=children, template=tpl)
        self.group(group).append(o)
        if clear:
            self.keep_clear(x, z, clear)
        return o

    def row_of(self, group, tpl, name, a, b, step=3.0, lift=0.0):
        """Sections of fence or wall from a to b, each along its own X."""
        (ax, az), (bx, bz) = a, b
        length = math.hypot(bx - ax, bz - az)
        n = max(1, int(round(length / step)))
        yaw = math.degrees(math.atan2(bz - az, bx - ax))
        for i in range(n):
            t = (i + 0.5) / n
            x, z = ax + (bx - ax) * t, az + (bz - az) * t
            self.place(group, tpl, name, x, z, -yaw, lift)

    def scatter(self, group, kinds, count, area, allowed=None, spacing=0.8, scale=(0.8, 1.3), yaw=True, avoid=0.0,
                max_slope=35.0, tries=20):
        """`count` props of the weighted kinds [(template, weight)] at random in area (x0, z0, x1, z1)."""
        total = sum(w for _, w in kinds)
        placed = []
        for _ in range(count):
            for _ in range(tries):
                x = self.rand.uniform(area[0], area[2])
                z = self.rand.uniform(area[1], area[3])
                if allowed and self.ground.kind(x, z) not in allowed:
                    continue
                if self.ground.slope(x, z) > max_slope or not self.clear(x, z, avoid):
                    continue
                if any(math.hypot(x - px, z - pz) < spacing for px, pz in placed):
                    continue
                pick = self.rand.uniform(0, total)
                for tpl, w in kinds:
                    pick -= w
                    if pick <= 0:
                        break
                s = self.rand.uniform(*scale)
                self.place(group, tpl, tpl, x, z, self.rand.uniform(0, 360) if yaw else 0, scale=[s, s, s])
                placed.append((x, z))
                break
        return placed

    def waypoints(self, points, lift=0.0):
        return [m.obj("Waypoint %d" % (i + 1), [x, self.y(x, z, lift), z], tag="Waypoint") for i, (x, z) in enumerate(points)]

    def enemy(self, tpl, name, x, z, path, kind="PingPong", delay=1.5):
        """An enemy standing at (x, z) with its patrol through the points of `path` (world x, z)."""
        o = self.place("Enemies", tpl, name, x, z, components=[{"type": "MoveToPoints", "movementType": kind, "delay": delay}])
        o["children"] = [self.relative(w, x, z) for w in self.waypoints(path)]
        self.keep_clear(x, z, 1.5)
        return o

    def villager(self, name, path, delay=2.5):
        """A person walking round the village: the level's Person, animated, on a loop path."""
        x, z = path[0]
        comps = [{"type": "Animation", "preset": "person", "defaultClip": "idle"},
                 {"type": "MoveToPoints", "speed": 1.3, "delay": delay, "movementType": "Loop"},
                 {"type": "Villager", "animation": "."}]
        o = self.place("Villagers", "Person", name, x, z, components=comps)
        o["children"] = [self.relative(w, x, z) for w in self.waypoints(path)]
        return o

    def raft(self, name, a, b, top, speed=2.2, delay=1.6):
        """A raft shuttling from a to b (world x, z), its deck's top at `top`."""
        centre = top - 0.22
        o = m.obj(name, [a[0], centre, a[1]], template="Raft",
                  components=[{"type": "MoveToPoints", "speed": speed, "delay": delay, "movementType": "PingPong"}])
        o["children"] = [self.relative(m.obj("Waypoint A", [a[0], centre, a[1]], tag="Waypoint"), a[0], a[1], centre),
                         self.relative(m.obj("Waypoint B", [b[0], centre, b[1]], tag="Waypoint"), a[0], a[1], centre)]
        self.group("Rafts").append(o)

    def relative(self, o, x, z, y=None):
        """A child's position relative to its unturned parent standing at (x, y, z), the ground's height there
        unless given: children take local positions."""
        o = dict(o)
        px, py, pz = o["position"]
        base = self.y(x, z) if y is None else y
        o["position"] = m.rnd([px - x, py - base, pz - z])
        return o

    def sign(self, name, x, z, lines, yaw=0.0):
        # The words on both faces of the board, each read from its own side, clear of the post through it.
        kids = [m.text("Text", lines, (0, 1.8, -0.1), 0.075, (0.12, 0.08, 0.04), rot=(0, 180, 0)),
                m.text("TextBack", lines, (0, 1.8, 0.1), 0.075, (0.12, 0.08, 0.04), rot=(0, 0, 0))]
        self.place("Signs", "Signpost", name, x, z, yaw, children=kids, clear=1.5)

    def coins(self, path, every, start, end, offset=0.0, lift=1.0):
        n = 0
        for x, z, heading in path.sample(every):
            if z < start or z > end:
                continue
            side = offset * (1 if n % 2 else -1)
            a = math.radians(heading)
            cx, cz = x + math.cos(a) * side, z - math.sin(a) * side
            self.place("Coins", "CoinCube", "Coin %d" % (n + 1), cx, cz, lift=lift)
            n += 1

    def objects(self):
        return [{"name": name, "children": kids} for name, kids in self.groups.items() if kids]


# ---- the two courses ---------------------------------------------------------------------------------

def noise(x, z, seed=0.0):
    return (0.55 * math.sin(x * 0.083 + 1.7 + seed) * math.sin(z * 0.071 + 0.4 * seed) +
            0.3 * math.sin(x * 0.19 - z * 0.13 + 2.1 * seed) + 0.15 * math.sin(x * 0.41 + z * 0.37 + seed))


def hill(x, z, cx, cz, radius, height, flat=0.0):
    d = math.hypot(x - cx, z - cz)
    if d >= radius:
        return 0.0
    if d <= flat:
        return height
    t = (d - flat) / (radius - flat)
    return height * (0.5 + 0.5 * math.cos(math.pi * t))


def sky_lights(course, sun_rot, sun_color, sun_power, fill_rot, fill_color, fill_power, shadow_rot=None):
    lights = []
    if shadow_rot:  # a high, faint light that lays the blob shadows straight under what moves
        lights.append(m.obj("Sky Light", rot=shadow_rot, components=[{"type": "Light", "color": [0.55, 0.6, 0.85, 1],
                                                                      "intensity": 0.18, "shadows": True}]))
    lights.append(m.obj("Sun", rot=sun_rot, components=[{"type": "Light", "color": m.rgba(sun_color), "intensity": sun_power,
                                                         "shadows": shadow_rot is None}]))
    lights.append(m.obj("Fill Light", rot=fill_rot, components=[{"type": "Light", "color": m.rgba(fill_color),
                                                                 "intensity": fill_power, "shadows": False}]))
    course.group("Lights").extend(lights)


def level_objects(course, look, gui_origin=(24, 100)):
    course.group("Level").extend([
        m.obj("ItemActivatorObject", components=[{"type": "ItemActivator", "timer": 0.25}]),
        m.obj("Overlay", components=[{"type": "GUIManager", "guiSkin": {"origin": list(gui_origin), "fontSize": 18,
                                                                         "color": [1, 1, 0.85, 1]}}]),
        m.obj("Look", components=[dict({"type": "CourseLook"}, **look)]),
    ])


def start_yard_kinds(x, z):
    return math.hypot(x, z) < 5


def first_stretch_food(c, path, start=8.0, end=92.0):
    """Food on the way from the start to the river, for a player who walks the path and bites what stands in
    front of him: a box on the path every few metres, and burrows beside it whose rabbits and hens wander onto
    it. A kill gives back health; this is what keeps a first game going for its first minute."""
    n = 0
    for x, z, heading in path.sample(6.0):
        if z < start or z > end or math.hypot(x, z - 46) < 4:  # not on the well
            continue
        a = math.radians(heading)
        side = 0.5 * (1 if n % 2 else -1)
        bx, bz = x + math.cos(a) * side, z - math.sin(a) * side
        n += 1
        c.place("Food", "WoodenBox", "Wooden Box", bx, bz, 20 * n, lift=0.5, components=[{"type": "DisableIfFarAway"}])
    for i, (x, z, heading) in enumerate(path.sample(13.0)):
        if z < start + 2 or z > end - 10 or 38 < z < 56:  # the square has its villagers
            continue
        a = math.radians(heading)
        side = 2.2 * (1 if i % 2 else -1)
        sx, sz = x + math.cos(a) * side, z - math.sin(a) * side
        c.place("Critters", None, "Path Burrow %d" % (i + 1), sx, sz, components=[
            {"type": "CritterSpawner", "critters": ["CritterRabbit", "CritterHen", "CritterWhiteRabbit"], "firstRelease": 0.5,
             "releaseEvery": 5, "maxAlive": 2, "radius": 1.5}])


def course_one():
    river_z = lambda x: 93.0 + 4.0 * math.sin(x / 16.0)  # noqa: E731
    path = Path([(0, -6), (0, 14), (2, 27), (-2, 40), (1, 52), (5, 66), (6, 78), (6, 108), (0, 118), (-8, 129), (-6, 142),
                 (3, 154), (9, 163), (12, 171)], 3.4)
    raft_lane = Path([(-16, 78), (-15, 84), (-15, 102), (-10, 112), (0, 118)], 2.6)
    hills = [(-32, 116, 16, 5), (30, 124, 17, 6.5), (-28, 152, 13, 4.5), (34, 150, 12, 4), (38, 70, 13, 3),
             (-42, 34, 16, 4), (42, 22, 14, 3.5)]
    goal = (12, 172)
    flats = [(-24, 70, 9), (25, 78, 8), (0, 132, 9)]

    def land(x, z):
        """The valley, its hills and the river's trench, before the paths and meadows flatten it;
        also how far the point is from the river."""
        h = 14 * smoothstep(40, 78, abs(x)) + 11 * smoothstep(-14, -40, z) + 10 * smoothstep(186, 214, z)
        wild = smoothstep(YARD, YARD + 18, math.hypot(x, z))
        village = 1 - smoothstep(0, 10, max(abs(x) - 34, z - 72, 20 - z, 0))
        h += noise(x, z) * (0.9 - 0.7 * village) * wild
        for cx, cz, r, hh in hills:
            h += hill(x, z, cx, cz, r, hh)
        h += hill(x, z, goal[0], goal[1], 18, 5.2, flat=7)
        # The river: a trench with sandy banks, deep enough to sink out of sight in.
        d = abs(z - river_z(x))
        return lerp(h, -6.0, smoothstep(10.0, 3.5, d)), d

    def height(x, z):
        h, _ = land(x, z)
        # The paths: flattened across, at the height of their middle.
        for p in (path, raft_lane):
            dist, i, t = p.nearest(x, z)
            if dist < p.width + 3:
                cx, cz = p.point(i, t)
                centre = height_no_path(cx, cz)
                h = lerp(h, centre, smoothstep(p.width + 3, p.width * 0.6, dist))
        for fx, fz, fr in flats:  # level meadows where critters run
            d = math.hypot(x - fx, z - fz)
            if d < fr + 4:
                h = lerp(h, height_no_path(fx, fz), smoothstep(fr + 4, fr, d))
        if math.hypot(x, z) < YARD:
            h = lerp(h, 0.0, smoothstep(YARD, YARD - 4, math.hypot(x, z)))
        return h

    def height_no_path(x, z):
        h, d = land(x, z)
        return max(h, -0.3) if d > 9 else h

    def kind(x, z, h, slope):
        d = abs(z - river_z(x))
        if d < 5.0:
            return "b"
        if d < 7.5 and h < 0.6:
            return "s"
        if path.nearest(x, z)[0] < 1.9 or raft_lane.nearest(x, z)[0] < 1.4:
            return "p"
        if math.hypot(x - 0, z - 46) < 9.5:
            return "v"
        if start_yard_kinds(x, z):
            return "p"
        if slope > 27:
            return "r"
        if 16 < x < 34 and 54 < z < 72:
            return "f" if int(z) % 4 < 2 else "e"
        if -34 < x < -18 and 24 < z < 40:
            return "f" if int(x) % 4 < 2 else "e"
        if z > 104 and noise(x * 1.7, z * 1.7, 3.0) > -0.1:
            return "d"
        return "g" if noise(x * 2.3, z * 2.1, 1.0) > -0.45 else "d"

    ground = Ground(-80, -40, 81, 126, 2.0, height, kind)
    c = Course("CourseOne", ground, 11)
    palette = "gdpvsbrfe"
    colors = [[0.42, 0.62, 0.3, 1], [0.33, 0.52, 0.26, 1], [0.7, 0.57, 0.41, 1], [0.64, 0.58, 0.5, 1], [0.8, 0.74, 0.55, 1],
              [0.4, 0.35, 0.28, 1], [0.5, 0.5, 0.46, 1], [0.8, 0.68, 0.32, 1], [0.56, 0.65, 0.3, 1]]
    c.group("Ground").append(ground.object("Terrain", palette, colors))
    c.keep_clear(0, 0, YARD)
    for p in (path, raft_lane):
        for x, z, _ in p.sample(1.5):
            c.keep_clear(x, z, p.width / 2 + 0.4)

    sky_lights(c, (52, -35, 0), (1.0, 0.96, 0.88), 0.85, (35, 145, 0), (0.6, 0.7, 0.95), 0.2)
    level_objects(c, {"fogColor": [0.72, 0.82, 0.92, 1], "fogStart": 60, "fogEnd": 220, "ambient": [0.36, 0.38, 0.42, 1]})

    # The river: its water, deep enough to drown in (back to the last checkpoint), a bridge and rafts.
    level = -1.0
    for i, x0 in enumerate(range(-80, 80, 20)):
        zc = river_z(x0 + 10)
        c.group("Water").append(m.obj("River %d" % (i + 1), [x0 + 10, level, zc], tag=None,
                                      children=[m.water("Water", (20.4, 18), 5.2)]))
        c.group("Water").append(m.obj("Riverbed %d" % (i + 1), [x0 + 10, -5.6, zc],
                                      components=[m.box_collider((20.4, 1.0, 12), trigger=True), {"type": "DeathZone", "delay": 1.2}]))
    bz = river_z(6)
    c.place("Crossing", "Bridge", "Bridge", 6, bz, y=0.25)
    rz = river_z(-15)
    c.place("Crossing", "Pier", "Pier South", -15, rz - 9.5, y=0.15)
    c.place("Crossing", "Pier", "Pier North", -15, rz + 9.5, y=0.15)
    c.raft("Raft West", (-15, rz - 4.1), (-15, rz + 4.1), 0.3)
    c.keep_clear(6, bz, 12)
    c.keep_clear(-15, rz, 14)

    # The village round its square.
    c.place("Village", "Well", "Well", 0, 46, clear=3)
    houses = [("Cottage", -12, 36, 90), ("CottageWide", -14, 50, 90), ("Cottage", -11, 62, 110), ("Cottage", 12, 34, -90),
              ("CottageWide", 14, 48, -90), ("Cottage", 11, 60, -70), ("Cottage", -11, 24, 150), ("Cottage", -26, 46, 80)]
    for i, (tpl, x, z, yaw) in enumerate(houses):
        c.place("Village", tpl, "House %d" % (i + 1), x, z, yaw, clear=5.5)
    c.place("Village", "Windmill", "Windmill", -26, 64, 20, clear=4)
    for a, b in (((16, 54), (34, 54)), ((34, 54), (34, 72)), ((16, 72), (34, 72)), ((16, 54), (16, 62)),
                 ((-34, 24), (-18, 24)), ((-34, 24), (-34, 40)), ((-18, 40), (-34, 40))):
        c.row_of("Fences", "Fence", "Fence", a, b)
    for a, b in (((-6, 72), (-30, 74)), ((9, 74), (30, 76))):
        c.row_of("Fences", "Fence", "Fence", a, b)
    for i, (x, z) in enumerate([(22, 58), (26, 64), (29, 69), (20, 67)]):
        c.place("Village", "HayBale", "Hay %d" % (i + 1), x, z, 30 * i)
    for i, (x, z) in enumerate([(-6, 38), (7, 41), (-7, 55), (8, 57), (2, 64)]):
        c.place("Village", "WoodenBox", "Wooden Box", x, z, 15 * i, lift=0.5, components=[{"type": "DisableIfFarAway"}])
    for i, (x, z) in enumerate([(-9, 43), (9, 52), (-16, 57), (16, 41)]):
        c.place("Village", "Clutter", "Clutter", x, z, lift=0.45, components=[{"type": "DisableIfFarAway"}])
    c.villager("Person Miller", [(-20, 58), (-20, 66), (-12, 68), (-8, 58)])
    c.villager("Person Baker", [(-6, 34), (6, 34), (6, 40), (-6, 40)])
    c.villager("Person Smith", [(8, 44), (8, 54), (-7, 54), (-7, 46)], delay=3.5)
    c.villager("Person Farmer's Wife", [(18, 56), (31, 57), (31, 70), (19, 70)])
    c.villager("Person Shepherd", [(-24, 28), (-30, 36), (-22, 38)])
    c.villager("Person Child", [(-3, 50), (3, 50), (3, 42), (-3, 42)], delay=1.0)

    # Enemies: farmers about the village, boars in the forest.
    c.enemy("EnemyFarmer", "Farmer East", 24, 44, [(24, 44), (24, 74), (38, 60)])
    c.enemy("EnemyFarmer", "Farmer West", -22, 70, [(-22, 70), (-36, 56), (-30, 78)])
    c.enemy("EnemyBoar", "Boar Glade", -18, 126, [(-18, 126), (-24, 138), (-14, 140), (-8, 124)], kind="Loop", delay=1.0)
    c.enemy("EnemyBoar", "Boar Hill", 20, 138, [(20, 138), (26, 146), (14, 152)], delay=2.0)
    c.enemy("EnemyBoar", "Boar Brook", 16, 110, [(16, 110), (28, 108), (22, 116)], delay=1.2)

    # Critters: rabbits in the meadow by the river, hens by the farm.
    c.place("Critters", None, "Rabbit Warren", -24, 70, components=[
        {"type": "CritterSpawner", "critters": ["CritterRabbit", "CritterWhiteRabbit"], "firstRelease": 2, "releaseEvery": 10,
         "maxAlive": 3, "radius": 4}])
    c.place("Critters", None, "Hen Run", 25, 78, components=[
        {"type": "CritterSpawner", "critters": ["CritterHen"], "firstRelease": 3, "releaseEvery": 14, "maxAlive": 2, "radius": 3}])
    c.place("Critters", None, "Forest Burrow", 0, 132, components=[
        {"type": "CritterSpawner", "critters": ["CritterRabbit"], "firstRelease": 4, "releaseEvery": 14, "maxAlive": 2, "radius": 4}])
    for x, z, r in ((-24, 70, 6), (25, 78, 5), (0, 132, 6)):
        c.keep_clear(x, z, r)
    first_stretch_food(c, path)

    # Checkpoints along the way, the goal on the hill.
    c.place("Markers", "CheckpointFlag", "Checkpoint Village", 1.5, 50, clear=3)
    c.place("Markers", "CheckpointFlag", "Checkpoint Riverside", 3, 110, clear=3)
    c.place("Markers", "CheckpointFlag", "Checkpoint Forest", -6, 144, clear=3)
    c.place("Markers", "GoalGate", "Goal", goal[0], goal[1], 0, clear=6)
    c.coins(path, 9.0, 20, 170, offset=1.2)
    for i, (x, z) in enumerate([(-15, 88), (-15, 99), (30, 64), (-30, 30), (24, 146), (-28, 118)]):
        c.place("Coins", "CoinCube", "Coin Far %d" % (i + 1), x, z, lift=1.0)

    # Signs.
    c.sign("Sign Village", 3.5, 20, "HORNFIELD\nvillage ahead", 180)
    c.sign("Sign River", 9.5, 80, "RIVER\ncross the bridge\nor ride the raft", 180)
    c.sign("Sign Forest", 3, 116, "FOREST\nbeware of boars!", 190)
    c.sign("Sign Goal", 6, 158, "THE GOAL\nup the hill", 200)
    c.sign("Sign Farm", 15, 66, "FARM\nmind the farmer", 270)

    # Trees, rocks and the many small things.
    forest = [("PineTree", 4), ("TallPine", 2), ("OakTree", 2), ("BurnableTree", 1)]
    c.scatter("Trees", forest, 70, (-62, 104, 62, 186), allowed="gdr", spacing=5, avoid=2.5, scale=(0.85, 1.25))
    c.scatter("Trees", [("OakTree", 3), ("BurnableTree", 1), ("PineTree", 1)], 26, (-70, 18, 70, 86), allowed="gd", spacing=7,
              avoid=3, scale=(0.9, 1.2))
    c.scatter("Trees", [("PineTree", 1), ("TallPine", 1)], 22, (-78, -38, 78, 20), allowed="gdr", spacing=6, avoid=3)
    c.scatter("Rocks", [("Rock", 1)], 40, (-70, -30, 70, 190), allowed="gdrs", spacing=3, avoid=1.5, scale=(0.8, 2.2),
              max_slope=45)
    smalls = [("FlowerRed", 2), ("FlowerYellow", 3), ("FlowerWhite", 2), ("FlowerBlue", 1), ("GrassTuft", 6), ("Bush", 2),
              ("Pebbles", 1)]
    c.scatter("Props", smalls, 260, (-45, 14, 45, 88), allowed="gd", spacing=0.9, avoid=0.4, scale=(0.8, 1.4))
    woods = [("Mushroom", 3), ("PaleMushroom", 1), ("GrassTuft", 3), ("Stump", 1), ("Bush", 2), ("Pebbles", 1),
             ("FlowerWhite", 1), ("LogPile", 0.4)]
    c.scatter("Props", woods, 190, (-45, 100, 45, 182), allowed="gdr", spacing=0.9, avoid=0.4, scale=(0.8, 1.4))
    c.scatter("Props", [("Pumpkin", 1)], 14, (17, 55, 33, 71), spacing=1.5, avoid=0.5)
    c.scatter("Props", [("Pebbles", 1), ("GrassTuft", 1)], 30, (-40, 82, 40, 104), allowed="sg", spacing=1.2, avoid=0.4)
    return c


def course_two():
    lake = (0.0, 94.0, 30.0, 15.0)  # centre x, z, radius x, z

    def lake_d(x, z):
        return math.hypot((x - lake[0]) / lake[2], (z - lake[1]) / lake[3])

    path = Path([(0, -6), (-1, 14), (-4, 28), (0, 42), (4, 56), (1, 68), (0, 77.5)], 3.4)
    north = Path([(0, 110.5), (-3, 120), (-12, 132), (-6, 146), (4, 158), (8, 168)], 3.2)
    round_east = Path([(1, 68), (14, 74), (30, 78), (36, 90), (34, 104), (22, 112), (4, 114), (0, 110.5)], 2.8)
    hills = [(-34, 128, 14, 6), (30, 136, 16, 7), (-30, 160, 13, 5), (34, 168, 12, 4.5), (-40, 60, 16, 5), (44, 50, 15, 4.5),
             (38, 22, 12, 3.5), (-20, 104, 10, 2.5)]
    goal = (8, 172)
    island = (0.0, 94.0, 4.5)
    quarry = (-40.0, 104.0, 9.0)  # an old quarry cut into the west side of the moor

    def terrain(x, z):
        h = 16 * smoothstep(40, 78, abs(x)) + 12 * smoothstep(-14, -40, z) + 12 * smoothstep(186, 214, z)
        wild = smoothstep(YARD, YARD + 16, math.hypot(x, z))
        village = 1 - smoothstep(0, 8, max(abs(x) - 30, z - 66, 20 - z, 0))
        h += noise(x, z, 2.0) * (1.3 - 1.0 * village) * wild
        for cx, cz, r, hh in hills:
            h += hill(x, z, cx, cz, r, hh)
        h += hill(x, z, goal[0], goal[1], 20, 6.0, flat=8)
        d = lake_d(x, z)
        h = lerp(h, -6.5, smoothstep(1.0, 0.62, d))
        di = math.hypot(x - island[0], z - island[1])
        h = lerp(h, 0.35, smoothstep(island[2] + 2.5, island[2] - 0.5, di))
        dq = math.hypot(x - quarry[0], z - quarry[1])
        h = lerp(h, 1.0, smoothstep(quarry[2] + 1.5, quarry[2] - 1.0, dq))
        return h

    flats = [(-26, 80, 9), (18, 118, 9), (20, 54, 7)]

    def height(x, z):
        h = terrain(x, z)
        for p in (path, north, round_east):
            dist, i, t = p.nearest(x, z)
            if dist < p.width + 3:
                cx, cz = p.point(i, t)
                h = lerp(h, max(terrain(cx, cz), 0.2), smoothstep(p.width + 3, p.width * 0.6, dist))
        for fx, fz, fr in flats:  # level ground where critters run
            d = math.hypot(x - fx, z - fz)
            if d < fr + 4:
                h = lerp(h, terrain(fx, fz), smoothstep(fr + 4, fr, d))
        if math.hypot(x, z) < YARD:
            h = lerp(h, 0.0, smoothstep(YARD, YARD - 4, math.hypot(x, z)))
        return h

    def kind(x, z, h, slope):
        d = lake_d(x, z)
        di = math.hypot(x - island[0], z - island[1])
        if d < 0.86 and di > island[2]:
            return "b"
        if (d < 1.0 and h < 0.5) or di < island[2] - 1:
            return "s"
        if path.nearest(x, z)[0] < 1.9 or north.nearest(x, z)[0] < 1.8 or round_east.nearest(x, z)[0] < 1.5:
            return "p"
        if start_yard_kinds(x, z):
            return "p"
        if math.hypot(x - 0, z - 44) < 8.5:
            return "v"
        if math.hypot(x - quarry[0], z - quarry[1]) < quarry[2] - 0.5:
            return "q"
        if slope > 26:
            return "r"
        if -38 < x < -20 and 32 < z < 52:
            return "d"
        n = noise(x * 2.1, z * 1.9, 5.0)
        if z > 108 and n > 0.1:
            return "h"
        return "g" if n > -0.4 else "d"

    ground = Ground(-80, -40, 81, 126, 2.0, height, kind)
    c = Course("CourseTwo", ground, 23)
    palette = "gdhpvsbrq"
    colors = [[0.44, 0.52, 0.32, 1], [0.32, 0.42, 0.27, 1], [0.52, 0.4, 0.48, 1], [0.62, 0.53, 0.42, 1], [0.56, 0.54, 0.52, 1],
              [0.7, 0.64, 0.52, 1], [0.3, 0.28, 0.24, 1], [0.48, 0.47, 0.5, 1], [0.64, 0.62, 0.6, 1]]
    c.group("Ground").append(ground.object("Terrain", palette, colors, shade=0.08))
    c.keep_clear(0, 0, YARD)
    for p in (path, north, round_east):
        for x, z, _ in p.sample(1.5):
            c.keep_clear(x, z, p.width / 2 + 0.4)

    # Dusk: a low orange sun, a cold sky above; shadows laid by the sky.
    sky_lights(c, (16, 250, 0), (1.0, 0.62, 0.38), 0.95, (40, 60, 0), (0.35, 0.42, 0.75), 0.35, shadow_rot=(85, 0, 0))
    level_objects(c, {"fogColor": [0.6, 0.46, 0.46, 1], "fogStart": 16, "fogEnd": 90, "ambient": [0.3, 0.28, 0.36, 1]})

    # The lake: no bridge. Rafts by way of the island; or the long way round the east shore.
    level = -0.8
    c.group("Water").append(m.obj("Lake", [0, level, 94], children=[m.water("Water", (64, 34), 5.8, (0.22, 0.32, 0.5, 0.78))]))
    c.group("Water").append(m.obj("Lakebed", [0, -5.9, 94], components=[m.box_collider((50, 1.2, 22), trigger=True),
                                                                         {"type": "DeathZone", "delay": 1.2}]))
    c.place("Crossing", "Pier", "Pier South", 0, 79.5, y=0.15)
    c.place("Crossing", "Pier", "Pier Island South", 0, 88.0, y=0.15)
    c.place("Crossing", "Pier", "Pier Island North", 0, 100.0, y=0.15)
    c.place("Crossing", "Pier", "Pier North", 0, 108.5, y=0.15)
    c.raft("Raft South", (-3.2, 81.6), (-3.2, 86.0), 0.3, speed=1.8, delay=2.0)
    c.raft("Raft North", (3.2, 102.1), (3.2, 106.4), 0.3, speed=2.4, delay=1.2)
    c.keep_clear(0, 94, 17)

    # The stone village with its lanterns, and the graveyard.
    houses = [("StoneHouse", -11, 32, 100), ("StoneHall", -13, 48, 90), ("StoneHouse", -10, 60, 80), ("StoneHouse", 11, 30, -100),
              ("StoneHall", 14, 46, -90), ("StoneHouse", 11, 60, -80), ("StoneHouse", 22, 38, -60)]
    for i, (tpl, x, z, yaw) in enumerate(houses):
        c.place("Village", tpl, "House %d" % (i + 1), x, z, yaw, clear=6)
    c.place("Village", "Well", "Well", 0, 44, clear=3)
    for i, (x, z) in enumerate([(-4, 24), (4, 33), (-5, 40), (5, 52), (-3, 60), (3, 70), (-2, 76), (4, 112), (-8, 128),
                                (-3, 150), (6, 163)]):
        c.place("Lamps", "LampPost", "Lamp %d" % (i + 1), x, z, 90 if x < 0 else -90, clear=1)
    for a, b in (((-38, 30), (-20, 30)), ((-38, 30), (-38, 54)), ((-38, 54), (-20, 54)), ((-20, 30), (-20, 38)),
                 ((-20, 46), (-20, 54))):
        c.row_of("Walls", "StoneWall", "Wall", a, b)
    for a, b in (((18, 64), (30, 70)), ((-18, 66), (-32, 70))):
        c.row_of("Walls", "StoneWall", "Wall", a, b)
    for r in range(4):
        for k in range(5):
            c.place("Graveyard", "Gravestone", "Grave", -35 + k * 3.2, 34 + r * 4.5, c.rand.uniform(-8, 8))
    c.keep_clear(-29, 42, 11)
    for i, (x, z) in enumerate([(-6, 36), (7, 64)]):
        c.place("Village", "WoodenBox", "Wooden Box", x, z, 20 * i, lift=0.5, components=[{"type": "DisableIfFarAway"}])
    for i, (x, z) in enumerate([(-8, 44), (8, 50), (16, 34)]):
        c.place("Village", "Clutter", "Clutter", x, z, lift=0.45, components=[{"type": "DisableIfFarAway"}])
    c.villager("Person Lamplighter", [(-5, 22), (5, 30), (-5, 42), (5, 58), (-4, 66)], delay=3)
    c.villager("Person Gravedigger", [(-30, 36), (-24, 44), (-34, 50)], delay=4)
    c.villager("Person Innkeeper", [(8, 40), (8, 50), (2, 50)])
    c.villager("Person Traveller", [(-4, 64), (4, 64), (2, 74)], delay=2)

    # Enemies: watchmen in the village, farmers by the walls, boars on the moor and round the lake.
    c.enemy("EnemyWatchman", "Watchman Square", -8, 38, [(-8, 38), (8, 38), (8, 54), (-8, 54)], kind="Loop", delay=2.0)
    c.enemy("EnemyWatchman", "Watchman Gate", 10, 70, [(10, 70), (-10, 72)], delay=2.5)
    c.enemy("EnemyFarmer", "Farmer Graves", -26, 58, [(-26, 58), (-16, 60)], delay=2.0)
    c.enemy("EnemyBoar", "Boar East Shore", 32, 92, [(32, 84), (34, 100), (26, 108)], delay=1.0)
    c.enemy("EnemyBlackBoar", "Black Boar Stones", -18, 134, [(-18, 134), (-26, 142), (-12, 146)], kind="Loop", delay=1.0)
    c.enemy("EnemyBoar", "Boar Moor", 14, 128, [(14, 128), (22, 140), (8, 144)], delay=1.5)
    c.enemy("EnemyBlackBoar", "Black Boar Hill", -2, 160, [(-2, 160), (14, 162)], delay=1.5)
    c.enemy("EnemyBoar", "Boar Island", 2, 95, [(-2, 95), (2, 93)], delay=2.5)

    # Critters: toads by the lake, rabbits on the moor, hens in the village.
    c.place("Critters", None, "Toad Pool", -26, 80, components=[
        {"type": "CritterSpawner", "critters": ["CritterToad"], "firstRelease": 2, "releaseEvery": 14, "maxAlive": 2, "radius": 4}])
    c.place("Critters", None, "Moor Burrow", 18, 118, components=[
        {"type": "CritterSpawner", "critters": ["CritterRabbit", "CritterWhiteRabbit"], "firstRelease": 3, "releaseEvery": 10,
         "maxAlive": 3, "radius": 4}])
    c.place("Critters", None, "Hen Yard", 20, 54, components=[
        {"type": "CritterSpawner", "critters": ["CritterHen"], "firstRelease": 3, "releaseEvery": 14, "maxAlive": 2, "radius": 3}])
    for x, z, r in ((-26, 80, 6), (18, 118, 6), (20, 54, 4)):
        c.keep_clear(x, z, r)

    c.place("Markers", "CheckpointFlag", "Checkpoint Village", 2, 46, clear=3)
    c.place("Markers", "CheckpointFlag", "Checkpoint North Shore", -2, 116, clear=3)
    c.place("Markers", "CheckpointFlag", "Checkpoint Stones", -8, 146, clear=3)
    c.place("Markers", "GoalGate", "Goal", goal[0], goal[1], 0, clear=6)
    c.place("Markers", "RuinedTower", "Tower", -6, 178, clear=5)
    # The quarry floor: cut blocks waiting to be carted off, a hoist, rubble.
    qx, qz = quarry[0], quarry[1]
    for i, (dx, dz, yaw, sx, sy, sz) in enumerate([(-3, -2, 10, 2.0, 1.0, 1.2), (-1, -2.4, 5, 1.6, 1.0, 1.2), (-2, -2.2, 8, 1.6, 0.9, 1.1),
                                                   (3, 2, -20, 1.8, 1.1, 1.1), (4.5, -1, 35, 1.2, 0.8, 1.2), (-4, 3, 60, 1.4, 1.4, 1.4)]):
        lift = 2.2 if i == 2 else 0.0
        c.place("QuarryFloor", None, "Block %d" % (i + 1), qx + dx, qz + dz, yaw,
                lift=lift + sy / 2, components=[m.mesh("box", (0.62, 0.6, 0.58)), m.box_collider((1, 1, 1))], scale=[sx, sy, sz])
    c.place("QuarryFloor", None, "Hoist", qx + 1, qz - 4, 0, children=[
        m.part("PostL", "box", (-1.2, 1.8, 0), (0.25, 3.6, 0.25), (0.45, 0.33, 0.22)),
        m.part("PostR", "box", (1.2, 1.8, 0), (0.25, 3.6, 0.25), (0.45, 0.33, 0.22)),
        m.part("Beam", "box", (0, 3.6, 0), (2.8, 0.25, 0.25), (0.45, 0.33, 0.22)),
        m.part("Rope", "cylinder", (0, 2.8, 0), (0.05, 0.8, 0.05), (0.8, 0.75, 0.6)),
        m.part("Stone", "box", (0, 1.8, 0), (0.8, 0.6, 0.8), (0.6, 0.58, 0.56))],
        components=[m.box_collider((2.8, 3.6, 0.4), (0, 1.8, 0))])
    c.scatter("QuarryFloor", [("Pebbles", 2), ("Rock", 1)], 24, (qx - 8, qz - 8, qx + 8, qz + 8), allowed="q", spacing=1.5,
              scale=(0.6, 1.2))
    c.keep_clear(qx, qz, quarry[2])
    # Standing stones in a ring.
    for i in range(9):
        a = i * 2 * math.pi / 9
        c.place("Stones", "StandingStone", "Stone", -22 + 7 * math.cos(a), 140 + 7 * math.sin(a), math.degrees(-a) + 90)
    c.keep_clear(-22, 140, 8)

    c.coins(path, 9.0, 20, 78, offset=1.2)
    c.coins(north, 9.0, 110, 170, offset=1.2)
    for i, (x, z) in enumerate([(0, 94.5), (36, 96), (30, 108), (-22, 140), (24, 150), (-30, 44)]):
        c.place("Coins", "CoinCube", "Coin Far %d" % (i + 1), x, z, lift=1.0)

    c.sign("Sign Village", 3.5, 20, "GREYMOOR\nkeep to the lamps", 180)
    c.sign("Sign Lake", 4, 74, "THE LAKE\nride the rafts\nby the island", 180)
    c.sign("Sign East", 12, 72, "THE LONG WAY\nround the shore", 240)
    c.sign("Sign Stones", -10, 136, "THE STONES\nboars about", 150)
    c.sign("Sign Goal", 2, 160, "THE GOAL\nby the old tower", 200)

    moor = [("DuskPine", 4), ("DeadTree", 2)]
    c.scatter("Trees", moor, 60, (-66, 108, 66, 188), allowed="gdhr", spacing=6, avoid=2.5, scale=(0.85, 1.25))
    c.scatter("Trees", [("DuskPine", 2), ("DeadTree", 1), ("BurnableTree", 1)], 26, (-70, 18, 70, 80), allowed="gd",
              spacing=7, avoid=3)
    c.scatter("Trees", [("DuskPine", 1)], 22, (-78, -38, 78, 18), allowed="gdr", spacing=6, avoid=3)
    c.scatter("Rocks", [("MossRock", 1)], 55, (-70, -30, 70, 190), allowed="gdhrs", spacing=3, avoid=1.5, scale=(0.8, 2.4),
              max_slope=45)
    village_smalls = [("GrassTuft", 4), ("DarkBush", 2), ("Pebbles", 2), ("PaleMushroom", 1), ("FlowerPurple", 2),
                      ("FlowerWhite", 1)]
    c.scatter("Props", village_smalls, 220, (-45, 14, 45, 80), allowed="gd", spacing=0.9, avoid=0.4, scale=(0.8, 1.4))
    moor_smalls = [("Heather", 6), ("Mushroom", 1), ("PaleMushroom", 2), ("Stump", 1), ("DarkBush", 2), ("Pebbles", 2),
                   ("FlowerPurple", 1)]
    c.scatter("Props", moor_smalls, 230, (-45, 104, 45, 184), allowed="gdhr", spacing=0.9, avoid=0.4, scale=(0.8, 1.4))
    c.scatter("Props", [("Pebbles", 1), ("Heather", 1)], 30, (-36, 76, 40, 114), allowed="sgdh", spacing=1.2, avoid=0.4)
    return c


def check_spawners(course):
    """Critters walk at the height they were released at: their ground must be flat."""
    for group in course.groups.values():
        for o in group:
            for comp in o.get("components", []):
                if comp.get("type") != "CritterSpawner":
                    continue
                x, _, z = o["position"]
                r = comp["radius"] + 4
                heights = [course.ground.height(x + f * r * math.cos(a * math.pi / 4), z + f * r * math.sin(a * math.pi / 4))
                           for a in range(8) for f in (0.5, 1.0)]
                if max(heights) - min(heights) > 0.35:
                    raise SystemExit("%s: %s stands on uneven ground (%.2f to %.2f)" % (course.name, o["name"], min(heights),
                                                                                     max(heights)))


def write_course(course, comment):
    check_spawners(course)
    root = {"name": course.name, "children": course.objects()}
    write(course.name, comment, root)
    counts = {name: len(kids) for name, kids in course.groups.items()}
    return counts


def main():
    write_models()
    one = write_course(course_one(), "The scenery of course one: a valley by day. The river drowns (back to the last "
                       "checkpoint); the bridge and the raft cross it.")
    two = write_course(course_two(), "The scenery of course two: a moor at dusk in fog. The lake drowns; two rafts cross it "
                       "by way of the island, or the long way round the east shore.")
    print("CourseOne", one)
    print("CourseTwo", two)


if __name__ == "__main__":
    main()
