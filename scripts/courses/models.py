"""The models the courses place, as template objects: buildings, fences, trees, rocks, small props,
enemies, critters, rafts, coins, checkpoints, the goal and signs. One low-poly look for all: built-in
primitives with flat colours, blob shadows only under what moves."""

import math

# ---- writing objects -----------------------------------------------------------------------------


def rnd(v, digits=3):
    if isinstance(v, (list, tuple)):
        return [rnd(x, digits) for x in v]
    r = round(float(v), digits)
    return int(r) if r == int(r) and abs(r) < 1e6 else r


def rgba(c):
    c = list(c)
    if len(c) == 3:
        c.append(1)
    return rnd(c)


def obj(name, pos=None, rot=None, scale=None, components=None, children=None, tag=None, active=None, template=None):
    o = {}
    if template:
        o["template"] = template
    o["name"] = name
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = rnd(pos)
    if rot is not None and any(abs(a) > 1e-6 for a in rot):
        o["rotation"] = rnd(rot, 2)
    if scale is not None:
        o["scale"] = rnd(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(kind, color, shadows=False, unlit=False):
    c = {"type": "MeshRenderer", "mesh": kind, "color": rgba(color)}
    if not shadows:
        c["castShadows"] = False
    if unlit:
        c["unlit"] = True
    return c


def part(name, kind, pos, scale, color, rot=None, shadows=False, unlit=False, children=None):
    return obj(name, pos, rot, scale, [mesh(kind, color, shadows, unlit)], children)


def box_collider(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "size": rnd(size)}
    if any(center):
        c["center"] = rnd(center)
    if trigger:
        c["isTrigger"] = True
    return c


def sphere_collider(radius, center=(0, 0, 0), trigger=False):
    c = {"type": "SphereCollider", "radius": rnd(radius)}
    if any(center):
        c["center"] = rnd(center)
    if trigger:
        c["isTrigger"] = True
    return c


def capsule_collider(radius, height, center=(0, 0, 0)):
    c = {"type": "CapsuleCollider", "radius": rnd(radius), "height": rnd(height)}
    if any(center):
        c["center"] = rnd(center)
    return c


def baked(shadows=False):
    """Still models are drawn as one mesh (BakeModel)."""
    return {"type": "BakeModel", "castShadows": True} if shadows else {"type": "BakeModel"}


def template(name, comment, root):
    root = dict(root)
    return dict([("_comment", comment)] + list(root.items()))


def shade(color, f):
    return [min(1.0, max(0.0, x * f)) for x in color[:3]]


# ---- buildings -----------------------------------------------------------------------------------

COTTAGE = {"walls": (0.93, 0.86, 0.7), "roof": (0.66, 0.27, 0.18), "trim": (0.45, 0.3, 0.18),
           "window": (0.55, 0.75, 0.9), "chimney": (0.6, 0.33, 0.25), "glow": False}
STONE = {"walls": (0.58, 0.57, 0.6), "roof": (0.24, 0.26, 0.33), "trim": (0.32, 0.25, 0.2),
         "window": (1.0, 0.78, 0.4), "chimney": (0.42, 0.4, 0.42), "glow": True}


def house(name, look, width=6.0, depth=5.0, wall=3.0):
    """A cottage with a gable roof along X, its door toward +Z."""
    half = depth / 2
    ridge = wall + half  # a 45 degree roof
    over = 0.4
    slab = (half + over) * math.sqrt(2)
    kids = [
        part("Walls", "box", (0, wall / 2, 0), (width, wall, depth), look["walls"]),
        part("Gable", "box", (0, wall, 0), (width - 0.1, half * math.sqrt(2), half * math.sqrt(2)), look["walls"], rot=(45, 0, 0)),
        part("RoofFront", "box", (0, ridge - (half + over) / 2 + 0.07, (half + over) / 2 + 0.07), (width + 0.7, 0.2, slab),
             look["roof"], rot=(45, 0, 0)),
        part("RoofBack", "box", (0, ridge - (half + over) / 2 + 0.07, -(half + over) / 2 - 0.07), (width + 0.7, 0.2, slab),
             look["roof"], rot=(-45, 0, 0)),
        part("Ridge", "box", (0, ridge + 0.12, 0), (width + 0.8, 0.22, 0.3), shade(look["roof"], 0.8)),
        part("Door", "box", (0.9, 1.0, half + 0.03), (1.1, 2.0, 0.08), look["trim"]),
        part("WindowL", "box", (-1.5, 1.7, half + 0.03), (1.0, 0.85, 0.06), look["window"], unlit=look["glow"]),
        part("WindowBack", "box", (0, 1.7, -half - 0.03), (1.2, 0.85, 0.06), look["window"], unlit=look["glow"]),
        part("WindowSide", "box", (width / 2 + 0.03, 1.7, 0), (0.06, 0.85, 1.0), look["window"], unlit=look["glow"]),
        part("Sill", "box", (-1.5, 1.22, half + 0.08), (1.2, 0.1, 0.16), look["trim"]),
        part("Chimney", "box", (width / 2 - 1.2, ridge + 0.2, -half / 2), (0.6, 1.8, 0.6), look["chimney"]),
        part("Step", "box", (0.9, 0.1, half + 0.35), (1.4, 0.2, 0.6), shade(look["walls"], 0.8)),
    ]
    return obj(name, components=[box_collider((width, wall + 0.5, depth), (0, (wall + 0.5) / 2, 0)), baked()], children=kids)


def lamp_post(name, light_color=(1.0, 0.72, 0.4), flicker=True, light_range=9.0):
    lamp = [{"type": "Light", "lightType": "Point", "color": rgba(light_color), "intensity": 1.6, "range": light_range,
             "shadows": False}]
    if flicker:
        lamp.append({"type": "LightFlicker"})
    kids = [
        part("Post", "cylinder", (0, 1.2, 0), (0.14, 1.2, 0.14), (0.22, 0.2, 0.2)),
        part("Arm", "box", (0, 2.35, 0.25), (0.08, 0.08, 0.6), (0.22, 0.2, 0.2)),
        part("Lantern", "box", (0, 2.1, 0.5), (0.28, 0.36, 0.28), light_color, unlit=True),
        part("Cap", "cone", (0, 2.38, 0.5), (0.4, 0.2, 0.4), (0.18, 0.17, 0.17)),
        obj("Light", (0, 2.1, 0.6), components=lamp),
    ]
    return obj(name, components=[capsule_collider(0.15, 2.4, (0, 1.2, 0)), baked()], children=kids)


def well(name):
    stone = (0.6, 0.58, 0.56)
    kids = [
        part("Ring", "cylinder", (0, 0.45, 0), (1.8, 0.45, 1.8), stone),
        part("Water", "cylinder", (0, 0.86, 0), (1.4, 0.02, 1.4), (0.2, 0.4, 0.65)),
        part("PostL", "box", (-0.85, 1.4, 0), (0.15, 1.9, 0.15), (0.45, 0.3, 0.18)),
        part("PostR", "box", (0.85, 1.4, 0), (0.15, 1.9, 0.15), (0.45, 0.3, 0.18)),
        part("Roof", "cone", (0, 2.75, 0), (2.4, 0.8, 2.4), (0.62, 0.28, 0.2)),
        part("Bucket", "cylinder", (0, 1.3, 0), (0.3, 0.2, 0.3), (0.5, 0.38, 0.25)),
    ]
    return obj(name, components=[{"type": "CapsuleCollider", "radius": 0.95, "height": 3, "center": [0, 1.5, 0]}, baked()],
               children=kids)


def windmill(name):
    wood = (0.55, 0.4, 0.26)
    sails = [part("Sail%d" % i, "box", (0, 0, 0), (0.5, 5.5, 0.06), (0.92, 0.9, 0.85),
                  rot=(0, 0, i * 90)) for i in range(2)]
    kids = [
        part("Tower", "cylinder", (0, 3.5, 0), (3.2, 3.5, 3.2), (0.9, 0.88, 0.82)),
        part("Cap", "cone", (0, 7.8, 0), (3.8, 1.8, 3.8), (0.6, 0.25, 0.18)),
        part("Door", "box", (0, 1.0, 1.62), (0.9, 1.9, 0.1), wood),
        obj("Hub", (0, 6.3, 1.9), components=[{"type": "Rotate", "axis": [0, 0, 1], "rate": 35}],
            children=[part("Axle", "cylinder", (0, 0, -0.2), (0.3, 0.3, 0.3), wood, rot=(90, 0, 0))] + sails),
        obj("Vane", (0, 9.0, 0), components=[{"type": "csRotate", "YRotateSpeed": 0.6}],
            children=[part("Arrow", "box", (0, 0, 0), (0.08, 0.08, 1.2), (0.25, 0.25, 0.28)),
                      part("Tail", "box", (0, 0, -0.6), (0.05, 0.4, 0.3), (0.25, 0.25, 0.28))]),
    ]
    return obj(name, components=[{"type": "CapsuleCollider", "radius": 1.6, "height": 8, "center": [0, 4, 0]}, baked()],
               children=kids)


def fence(name, color=(0.56, 0.41, 0.26)):
    kids = [
        part("PostA", "box", (-1.5, 0.55, 0), (0.16, 1.1, 0.16), shade(color, 0.9)),
        part("PostB", "box", (1.5, 0.55, 0), (0.16, 1.1, 0.16), shade(color, 0.9)),
        part("RailTop", "box", (0, 0.85, 0), (3.1, 0.12, 0.07), color),
        part("RailLow", "box", (0, 0.45, 0), (3.1, 0.12, 0.07), color),
    ]
    # Tagged apart from the level's solid geometry: the camera looks through a fence's rails rather than
    # pulling in front of it.
    return obj(name, tag="Fence", components=[box_collider((3.1, 1.1, 0.25), (0, 0.55, 0)), baked()], children=kids)


def stone_wall(name):
    kids = [part("Stones", "box", (0, 0.45, 0), (3.1, 0.9, 0.6), (0.5, 0.49, 0.5)),
            part("Top", "box", (0.2, 0.95, 0), (2.6, 0.2, 0.5), (0.44, 0.44, 0.46), rot=(0, 3, 2))]
    return obj(name, tag="Fence", components=[box_collider((3.1, 1.0, 0.6), (0, 0.5, 0)), baked()], children=kids)


def bridge(name, length=20.0, width=3.6):
    wood = (0.55, 0.39, 0.24)
    kids = [part("Deck", "box", (0, 0, 0), (width, 0.3, length), wood)]
    planks = int(length / 1.5)
    for i in range(planks):
        z = -length / 2 + (i + 0.5) * length / planks
        kids.append(part("Plank%d" % i, "box", (0, 0.17, z), (width + 0.2, 0.06, 0.5), shade(wood, 0.85 + 0.1 * (i % 2))))
    for side in (-1, 1):
        kids.append(part("Rail%s" % ("L" if side < 0 else "R"), "box", (side * width / 2, 1.0, 0), (0.12, 0.12, length), wood))
        for i in range(5):
            z = -length / 2 + i * length / 4
            kids.append(part("Post%s%d" % ("L" if side < 0 else "R", i), "box", (side * width / 2, 0.5, z), (0.18, 1.1, 0.18),
                             shade(wood, 0.8)))
            kids.append(part("Pile%s%d" % ("L" if side < 0 else "R", i), "cylinder", (side * width / 2, -3.3, z),
                             (0.3, 3.3, 0.3), shade(wood, 0.7)))
    colliders = [box_collider((width, 0.3, length)),
                 box_collider((0.2, 1.2, length), (-width / 2, 0.6, 0)), box_collider((0.2, 1.2, length), (width / 2, 0.6, 0))]
    return obj(name, components=colliders + [baked()], children=kids)


def tower(name):
    stone = (0.5, 0.49, 0.52)
    kids = [part("Base", "cylinder", (0, 4, 0), (5, 4, 5), stone),
            part("Top", "cylinder", (0, 8.6, 0), (5.6, 0.6, 5.6), shade(stone, 0.9))]
    for i in range(8):
        a = i * math.pi / 4
        kids.append(part("Merlon%d" % i, "box", (2.55 * math.cos(a), 9.6, 2.55 * math.sin(a)), (0.9, 0.9, 0.9), shade(stone, 0.85),
                         rot=(0, -math.degrees(a), 0)))
    kids.append(part("Door", "box", (0, 1.3, 2.5), (1.4, 2.6, 0.2), (0.15, 0.12, 0.1)))
    kids.append(part("Window", "box", (0, 5.5, 2.45), (0.6, 1.0, 0.2), (1, 0.75, 0.35), unlit=True))
    return obj(name, components=[{"type": "CapsuleCollider", "radius": 2.5, "height": 10, "center": [0, 5, 0]}, baked()],
               children=kids)


# ---- trees and rocks -----------------------------------------------------------------------------


def pine(name, greens=((0.16, 0.42, 0.22), (0.19, 0.48, 0.25), (0.23, 0.55, 0.28)), trunk=(0.42, 0.28, 0.16), size=1.0):
    s = size
    kids = [
        part("Trunk", "cylinder", (0, 0.8 * s, 0), (0.36 * s, 0.8 * s, 0.36 * s), trunk),
        part("Low", "cone", (0, 2.1 * s, 0), (2.8 * s, 2.4 * s, 2.8 * s), greens[0], shadows=True),
        part("Mid", "cone", (0, 3.3 * s, 0), (2.1 * s, 2.0 * s, 2.1 * s), greens[1]),
        part("Top", "cone", (0, 4.35 * s, 0), (1.35 * s, 1.6 * s, 1.35 * s), greens[2]),
    ]
    return obj(name, components=[capsule_collider(0.35 * s, 4 * s, (0, 2 * s, 0)), baked()], children=kids)


def oak(name, greens=((0.3, 0.55, 0.22), (0.36, 0.62, 0.26), (0.27, 0.5, 0.2)), trunk=(0.45, 0.31, 0.18)):
    kids = [
        part("Trunk", "cylinder", (0, 1.2, 0), (0.5, 1.2, 0.5), trunk),
        part("Crown", "sphere", (0, 3.3, 0), (3.4, 2.8, 3.4), greens[0], shadows=True),
        part("CrownL", "sphere", (-1.2, 2.9, 0.5), (2.2, 1.9, 2.2), greens[1]),
        part("CrownR", "sphere", (1.1, 3.1, -0.6), (2.3, 2.0, 2.3), greens[2]),
    ]
    return obj(name, components=[capsule_collider(0.45, 3.5, (0, 1.75, 0)), baked()], children=kids)


def dead_tree(name, wood=(0.32, 0.27, 0.24)):
    kids = [
        part("Trunk", "cylinder", (0, 1.6, 0), (0.45, 1.6, 0.45), wood, shadows=True),
        part("BranchL", "cylinder", (-0.6, 3.0, 0), (0.18, 0.8, 0.18), wood, rot=(0, 0, 40)),
        part("BranchR", "cylinder", (0.55, 2.6, 0.2), (0.16, 0.7, 0.16), wood, rot=(15, 0, -45)),
        part("Twig", "cylinder", (0.1, 3.5, -0.3), (0.1, 0.5, 0.1), wood, rot=(-25, 0, 10)),
    ]
    return obj(name, components=[capsule_collider(0.35, 3.4, (0, 1.7, 0)), baked()], children=kids)


def rock(name, color=(0.55, 0.54, 0.52)):
    kids = [part("Stone", "box", (0, 0.3, 0), (1.0, 0.75, 0.85), color, rot=(12, 25, 8)),
            part("Chip", "box", (0.35, 0.2, 0.25), (0.55, 0.5, 0.5), shade(color, 0.88), rot=(-20, 50, 15))]
    return obj(name, components=[box_collider((1.1, 0.8, 1.0), (0, 0.35, 0)), baked()], children=kids)


def standing_stone(name, color=(0.46, 0.46, 0.5)):
    kids = [part("Stone", "box", (0, 1.4, 0), (0.9, 2.8, 0.6), color, rot=(3, 10, -4)),
            part("Moss", "box", (0.05, 0.2, 0.02), (1.0, 0.3, 0.7), (0.3, 0.42, 0.26), rot=(3, 10, -4))]
    return obj(name, components=[box_collider((0.9, 2.8, 0.6), (0, 1.4, 0)), baked()], children=kids)


# ---- small props, switched by distance -------------------------------------------------------------

FAR_AWAY = {"type": "DisableIfFarAway"}


def flower(name, bloom):
    kids = [part("Stem", "cylinder", (0, 0.2, 0), (0.04, 0.2, 0.04), (0.3, 0.55, 0.22)),
            part("Bloom", "sphere", (0, 0.43, 0), (0.2, 0.12, 0.2), bloom),
            part("Heart", "sphere", (0, 0.48, 0), (0.08, 0.06, 0.08), (1.0, 0.85, 0.3)),
            part("Leaf", "box", (0.06, 0.12, 0), (0.14, 0.02, 0.06), (0.32, 0.6, 0.24), rot=(0, 0, 25))]
    return obj(name, components=[FAR_AWAY, baked()], children=kids)


def grass(name, green=(0.36, 0.62, 0.26)):
    kids = [part("Blade%d" % i, "cone", (0.08 * math.cos(i * 2.1), 0.22, 0.08 * math.sin(i * 2.1)), (0.12, 0.45, 0.12),
                 shade(green, 0.9 + 0.08 * i), rot=(12 * math.sin(i * 2.1), 0, 12 * math.cos(i * 2.1))) for i in range(3)]
    return obj(name, components=[FAR_AWAY, baked()], children=kids)


def mushroom(name, cap=(0.85, 0.2, 0.15)):
    kids = [part("Stem", "cylinder", (0, 0.12, 0), (0.08, 0.12, 0.08), (0.93, 0.9, 0.8)),
            part("Cap", "sphere", (0, 0.26, 0), (0.3, 0.16, 0.3), cap),
            part("Spot", "sphere", (0.06, 0.32, 0.04), (0.06, 0.04, 0.06), (1, 1, 1))]
    return obj(name, components=[FAR_AWAY, baked()], children=kids)


def pebbles(name, color=(0.6, 0.58, 0.55)):
    kids = [part("P%d" % i, "box", (0.25 * math.cos(i * 2.4), 0.05, 0.25 * math.sin(i * 2.4)), (0.2, 0.12, 0.16),
                 shade(color, 0.85 + 0.1 * i), rot=(0, 40 * i, 10)) for i in range(3)]
    return obj(name, components=[FAR_AWAY, baked()], children=kids)


def bush(name, green=(0.28, 0.52, 0.22)):
    kids = [part("Leaves", "sphere", (0, 0.4, 0), (1.1, 0.8, 1.0), green),
            part("LeavesB", "sphere", (0.4, 0.3, 0.2), (0.7, 0.6, 0.7), shade(green, 1.12))]
    return obj(name, components=[FAR_AWAY, baked()], children=kids)


def hay_bale(name):
    kids = [part("Hay", "cylinder", (0, 0.5, 0), (1.0, 0.6, 1.0), (0.88, 0.76, 0.4), rot=(0, 0, 90)),
            part("Band", "cylinder", (0, 0.5, 0), (1.02, 0.05, 1.02), (0.6, 0.45, 0.25), rot=(0, 0, 90))]
    return obj(name, components=[box_collider((1.2, 1.0, 1.0), (0, 0.5, 0)), FAR_AWAY, baked()], children=kids)


def pumpkin(name):
    kids = [part("Body", "sphere", (0, 0.22, 0), (0.55, 0.42, 0.55), (0.95, 0.5, 0.1)),
            part("Stalk", "cylinder", (0, 0.47, 0), (0.06, 0.07, 0.06), (0.35, 0.45, 0.2))]
    return obj(name, components=[FAR_AWAY, baked()], children=kids)


def log_pile(name):
    wood = (0.5, 0.35, 0.22)
    kids = [part("Log%d" % i, "cylinder", ((i - 1) * 0.35 if i < 3 else 0, 0.17 if i < 3 else 0.47, 0), (0.34, 0.8, 0.34),
                 shade(wood, 0.9 + 0.05 * i), rot=(90, 0, 0)) for i in range(4)]
    return obj(name, components=[box_collider((1.1, 0.7, 1.6), (0, 0.35, 0)), FAR_AWAY, baked()], children=kids)


def gravestone(name):
    kids = [part("Stone", "box", (0, 0.45, 0), (0.6, 0.9, 0.16), (0.55, 0.55, 0.58), rot=(4, 0, 3)),
            part("Top", "cylinder", (0, 0.88, 0), (0.6, 0.08, 0.16), (0.55, 0.55, 0.58), rot=(90, 0, 3))]
    return obj(name, components=[FAR_AWAY, baked()], children=kids)


def stump(name, wood=(0.4, 0.3, 0.2)):
    kids = [part("Stump", "cylinder", (0, 0.2, 0), (0.6, 0.2, 0.6), wood),
            part("Rings", "cylinder", (0, 0.41, 0), (0.5, 0.01, 0.5), (0.7, 0.58, 0.42))]
    return obj(name, components=[FAR_AWAY, baked()], children=kids)


# ---- enemies, critters, villagers ------------------------------------------------------------------


def key(t, v):
    return [rnd(t), rnd(v)]


def track(path, channel, keys=None, amplitude=None, frequency=None, phase=None):
    t = {"path": path, "channel": channel}
    if keys:
        t["keys"] = keys
    if amplitude:
        t["amplitude"] = rnd(amplitude)
        t["frequency"] = rnd(frequency)
        if phase:
            t["phase"] = rnd(phase)
    return t


def person_death():
    """A person's fall: over backwards, then down into the ground."""
    return {"name": "death", "length": 1.6, "wrap": "clamp", "tracks": [
        track("", "rotation", [key(0, (0, 0, 0)), key(0.6, (-88, 0, 0))]),
        track("", "position", [key(0, (0, 0, 0)), key(0.6, (0, 0.2, 0)), key(1.0, (0, 0.2, 0)), key(1.6, (0, -1.6, 0))])]}


def enemy_animator():
    """Idle, walk and attack states driven by the enemy's "Moving" and "Attacking"."""
    return {"type": "Animator",
            "states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"}, {"name": "Attack", "clip": "attack"}],
            "transitions": [
                {"from": "Any", "to": "Attack", "fade": 0.1, "conditions": [{"parameter": "Attacking", "is": "true"}]},
                {"from": "Attack", "to": "Idle", "fade": 0.2, "conditions": [{"parameter": "Attacking", "is": "false"}]},
                {"from": "Idle", "to": "Walk", "fade": 0.2, "conditions": [{"parameter": "Moving", "is": "true"}]},
                {"from": "Walk", "to": "Idle", "fade": 0.2, "conditions": [{"parameter": "Moving", "is": "false"}]}]}


def enemy_root(name, components_model, model_children, health, ai, sight=9.0, reach_z=0.9, reach_radius=1.0,
               capsule=(0.42, 1.8), extra_children=()):
    """An enemy: a body on the ground at its origin, its model (animated) as a child, sight and reach volumes."""
    r, h = capsule
    children = [
        obj("Model", components=components_model, children=model_children),
        obj("Sight", (0, 1, 0), components=[sphere_collider(sight, trigger=True), {"type": "TriggerParent", "tagsToCheck": ["Player"]}]),
        obj("Reach", (0, reach_radius + 0.1, reach_z), components=[sphere_collider(reach_radius, trigger=True),
                                                                    {"type": "TriggerParent", "tagsToCheck": ["Player"]}]),
        obj("BarPoint", (0, h + 0.5, 0)),
    ] + list(extra_children)
    comps = [
        capsule_collider(r, h, (0, h / 2, 0)),
        {"type": "Rigidbody", "mass": 4, "constraints": 112, "interpolation": 1},
        {"type": "CharacterMotor"},
        {"type": "AudioSource", "playOnAwake": False, "spatial": True},
        {"type": "DealDamage"},
        dict({"type": "Health", "takeImpactDmg": True, "impactSound": "Impact", "deadSound": "Dead", "spawnOnHit": ["HitSpark"],
              "deathAnim": "death", "legacyAnimatorController": "./Model"}, **health),
        dict({"type": "EnemyAI", "sightBounds": "./Sight", "attackBounds": "./Reach", "animatorController": "./Model",
              "moveToPointsScript": ".", "bounceSound": "Bounce"}, **ai),
        {"type": "MoveToPoints", "movementType": "PingPong", "delay": 1.5},
        {"type": "XPOverheadText", "healthBarTemplate": "HealthBar", "lookAt": "./BarPoint"},
    ]
    return obj(name, tag="Enemy", components=comps, children=children)


def person_parts(shirt, trousers, skin=(0.95, 0.78, 0.62), hair=(0.35, 0.22, 0.12), hat=None, shadows=True):
    parts = [
        part("LegL", "cylinder", (-0.11, 0.32, 0), (0.17, 0.32, 0.17), trousers),
        part("LegR", "cylinder", (0.11, 0.32, 0), (0.17, 0.32, 0.17), trousers),
        part("Body", "capsule", (0, 0.9, 0), (0.48, 0.33, 0.32), shirt, shadows=shadows),
        part("ArmL", "cylinder", (-0.31, 0.88, 0), (0.12, 0.27, 0.12), shirt, rot=(0, 0, -12)),
        part("ArmR", "cylinder", (0.31, 0.88, 0), (0.12, 0.27, 0.12), shirt, rot=(0, 0, 12)),
        part("Head", "sphere", (0, 1.34, 0), (0.32, 0.32, 0.32), skin,
             children=[part("Hair", "sphere", (0, 0.28, -0.06), (1.05, 0.5, 1.05), hair),
                       part("EyeL", "sphere", (-0.28, 0.1, 0.42), (0.14, 0.14, 0.1), (0.1, 0.1, 0.1)),
                       part("EyeR", "sphere", (0.28, 0.1, 0.42), (0.14, 0.14, 0.1), (0.1, 0.1, 0.1))]),
    ]
    if hat:
        parts[-1]["children"].append(part("Hat", "cylinder", (0, 0.45, 0), (1.6, 0.06, 1.6), hat,
                                          children=[part("Crown", "cylinder", (0, 3.5, 0), (0.6, 5, 0.6), hat)]))
    return parts


def farmer(name="Farmer"):
    shirt, trousers = (0.75, 0.3, 0.2), (0.3, 0.35, 0.5)
    parts = person_parts(shirt, trousers, hat=(0.85, 0.75, 0.45))
    # The pitchfork in the right hand.
    fork = part("Fork", "cylinder", (0.0, -0.2, 0.4), (0.5, 3.2, 0.5), (0.5, 0.36, 0.22), rot=(70, 0, 0),
                children=[part("Tines", "box", (0, 1.05, 0), (4, 0.08, 0.6), (0.7, 0.7, 0.72)),
                          part("TineL", "box", (-1.6, 1.3, 0), (0.5, 0.5, 0.5), (0.7, 0.7, 0.72)),
                          part("TineR", "box", (1.6, 1.3, 0), (0.5, 0.5, 0.5), (0.7, 0.7, 0.72))])
    for p in parts:
        if p["name"] == "ArmR":
            p["children"] = [fork]
    clips = [
        {"name": "attack", "length": 0.7, "wrap": "once", "tracks": [
            track("ArmR", "rotation", [key(0, (0, 0, 0)), key(0.2, (-110, 0, 0)), key(0.4, (30, 0, 0)), key(0.7, (0, 0, 0))]),
            track("Body", "rotation", [key(0, (0, 0, 0)), key(0.2, (0, -20, 0)), key(0.4, (10, 20, 0)), key(0.7, (0, 0, 0))])]},
        person_death(),
    ]
    model = [{"type": "Animation", "preset": "person", "defaultClip": "idle", "clips": clips}, enemy_animator()]
    return enemy_root(name, model, parts,
                      health={"currentHealth": 1.2, "startHealth": 1.2, "name": "Farmer", "score": 50, "levelUpPoints": 1.0,
                              "healthPoints": 0.4, "model": "./Model/Body"},
                      ai={"acceleration": 22, "speedLimit": 4.5, "pushForce": 9, "pushHeight": 6, "attackDmg": 0.15,
                          "chaseStopDistance": 0.9, "rotateSpeed": 0.9})


def watchman(name="Watchman"):
    """A guard of the dusk village: a long coat, a lantern that lights his way."""
    shirt, trousers = (0.25, 0.3, 0.4), (0.18, 0.18, 0.22)
    parts = person_parts(shirt, trousers, hair=(0.15, 0.12, 0.1), hat=(0.15, 0.15, 0.18))
    lantern = part("Lantern", "box", (0, -1.1, 0.3), (1.6, 1.4, 1.6), (1, 0.75, 0.35), unlit=True,
                   children=[obj("Glow", components=[{"type": "Light", "lightType": "Point", "color": [1, 0.7, 0.35, 1],
                                                      "intensity": 1.6, "range": 7, "shadows": False}, {"type": "LightFlicker"}])])
    club = part("Club", "cylinder", (0, -1.2, 0.5), (0.9, 2.2, 0.9), (0.35, 0.25, 0.18), rot=(60, 0, 0))
    for p in parts:
        if p["name"] == "ArmL":
            p["children"] = [lantern]
        if p["name"] == "ArmR":
            p["children"] = [club]
    clips = [
        {"name": "attack", "length": 0.6, "wrap": "once", "tracks": [
            track("ArmR", "rotation", [key(0, (0, 0, 0)), key(0.15, (-140, 0, 0)), key(0.35, (20, 0, 0)), key(0.6, (0, 0, 0))])]},
        person_death(),
    ]
    model = [{"type": "Animation", "preset": "person", "defaultClip": "idle", "clips": clips}, enemy_animator()]
    return enemy_root(name, model, parts,
                      health={"currentHealth": 1.6, "startHealth": 1.6, "name": "Watchman", "score": 70, "levelUpPoints": 1.2,
                              "healthPoints": 0.5, "model": "./Model/Body"},
                      ai={"acceleration": 26, "speedLimit": 5.5, "pushForce": 11, "pushHeight": 6, "attackDmg": 0.18,
                          "chaseStopDistance": 0.9, "rotateSpeed": 1.0}, sight=10.0)


def boar(name="Boar", fur=(0.42, 0.3, 0.22), tusk=(0.96, 0.94, 0.86)):
    parts = [
        part("Body", "capsule", (0, 0.7, 0), (0.8, 0.5, 0.62), fur, rot=(90, 0, 0), shadows=True),
        part("Head", "box", (0, 0.72, 0.82), (0.5, 0.45, 0.55), shade(fur, 0.9),
             children=[part("Snout", "cylinder", (0, -0.1, 0.55), (0.55, 0.2, 0.5), (0.75, 0.55, 0.5), rot=(90, 0, 0)),
                       part("TuskL", "cone", (-0.3, -0.15, 0.55), (0.1, 0.45, 0.1), tusk, rot=(-30, 0, -20)),
                       part("TuskR", "cone", (0.3, -0.15, 0.55), (0.1, 0.45, 0.1), tusk, rot=(-30, 0, 20)),
                       part("EyeL", "sphere", (-0.3, 0.2, 0.45), (0.12, 0.12, 0.12), (0.9, 0.2, 0.1), unlit=True),
                       part("EyeR", "sphere", (0.3, 0.2, 0.45), (0.12, 0.12, 0.12), (0.9, 0.2, 0.1), unlit=True),
                       part("EarL", "cone", (-0.25, 0.45, -0.1), (0.2, 0.3, 0.12), shade(fur, 0.8)),
                       part("EarR", "cone", (0.25, 0.45, -0.1), (0.2, 0.3, 0.12), shade(fur, 0.8))]),
        part("Mane", "box", (0, 1.02, 0.15), (0.14, 0.16, 1.0), shade(fur, 0.6)),
        part("Tail", "cylinder", (0, 0.8, -0.78), (0.06, 0.2, 0.06), shade(fur, 0.7), rot=(-40, 0, 0)),
        part("LegFL", "cylinder", (-0.25, 0.25, 0.42), (0.16, 0.25, 0.16), shade(fur, 0.75)),
        part("LegFR", "cylinder", (0.25, 0.25, 0.42), (0.16, 0.25, 0.16), shade(fur, 0.75)),
        part("LegBL", "cylinder", (-0.25, 0.25, -0.42), (0.16, 0.25, 0.16), shade(fur, 0.75)),
        part("LegBR", "cylinder", (0.25, 0.25, -0.42), (0.16, 0.25, 0.16), shade(fur, 0.75)),
    ]
    clips = [
        {"name": "attack", "length": 0.5, "wrap": "once", "tracks": [
            track("Head", "rotation", [key(0, (0, 0, 0)), key(0.12, (25, 0, 0)), key(0.25, (-35, 0, 0)), key(0.5, (0, 0, 0))]),
            track("Body", "position", [key(0, (0, 0, 0)), key(0.12, (0, 0, -0.1)), key(0.25, (0, 0.05, 0.25)), key(0.5, (0, 0, 0))])]},
        {"name": "death", "length": 1.6, "wrap": "clamp", "tracks": [
            track("", "rotation", [key(0, (0, 0, 0)), key(0.5, (0, 0, 90))]),
            track("", "position", [key(0, (0, 0, 0)), key(0.5, (0, 0.3, 0)), key(1.0, (0, 0.3, 0)), key(1.6, (0, -1.4, 0))])]},
    ]
    model = [{"type": "Animation", "preset": "critter", "defaultClip": "idle", "clips": clips}, enemy_animator()]
    return enemy_root(name, model, parts,
                      health={"currentHealth": 0.9, "startHealth": 0.9, "name": "Boar", "score": 40, "levelUpPoints": 0.8,
                              "healthPoints": 0.35, "model": "./Model/Body"},
                      ai={"acceleration": 34, "speedLimit": 7.5, "pushForce": 12, "pushHeight": 5, "attackDmg": 0.1,
                          "chaseStopDistance": 0.8, "rotateSpeed": 1.4},
                      sight=8.0, reach_z=1.2, reach_radius=0.9, capsule=(0.5, 1.3))


def critter(name, label, body, head=None, ears=True, beak=None, score=15, points=0.25):
    head = head or body
    parts = [
        part("Body", "sphere", (0, 0.28, 0), (0.42, 0.36, 0.55), body, shadows=True),
        part("Head", "sphere", (0, 0.46, 0.27), (0.28, 0.27, 0.28), head,
             children=[part("EyeL", "sphere", (-0.35, 0.15, 0.38), (0.18, 0.18, 0.18), (0.08, 0.08, 0.08)),
                       part("EyeR", "sphere", (0.35, 0.15, 0.38), (0.18, 0.18, 0.18), (0.08, 0.08, 0.08))]),
        part("Tail", "sphere", (0, 0.3, -0.3), (0.15, 0.15, 0.15), (0.97, 0.96, 0.93)),
        part("LegFL", "cylinder", (-0.1, 0.08, 0.16), (0.07, 0.08, 0.07), shade(body, 0.85)),
        part("LegFR", "cylinder", (0.1, 0.08, 0.16), (0.07, 0.08, 0.07), shade(body, 0.85)),
        part("LegBL", "cylinder", (-0.12, 0.08, -0.14), (0.09, 0.08, 0.09), shade(body, 0.85)),
        part("LegBR", "cylinder", (0.12, 0.08, -0.14), (0.09, 0.08, 0.09), shade(body, 0.85)),
    ]
    if ears:
        parts[1]["children"] += [part("EarL", "capsule", (-0.22, 0.75, -0.1), (0.16, 0.4, 0.1), head, rot=(-10, 0, -12)),
                                 part("EarR", "capsule", (0.22, 0.75, -0.1), (0.16, 0.4, 0.1), head, rot=(-10, 0, 12))]
    if beak:
        parts[1]["children"] += [part("Beak", "cone", (0, 0, 0.55), (0.2, 0.35, 0.2), beak, rot=(90, 0, 0)),
                                 part("Comb", "box", (0, 0.5, 0.1), (0.08, 0.3, 0.4), (0.85, 0.15, 0.12))]
    shrink = [track(p, "scale", [key(0, (0, 0, 0)), key(0.25, (0.2, 0.2, 0.2)), key(0.6, (-1, -1, -1))])
              for p in ("Body", "Head", "Tail", "LegFL", "LegFR", "LegBL", "LegBR")]
    clips = [{"name": "bitten", "length": 0.6, "wrap": "clamp", "tracks": shrink}]
    comps = [
        sphere_collider(0.3, (0, 0.36, 0), trigger=True),  # clear of the ground it walks on
        # Moved by its own steps, not by physics; a body the creature's bite reaches (a kinematic one
        # would shield what stands behind it in the jaws).
        {"type": "Rigidbody", "useGravity": False, "constraints": 126},
        {"type": "Animation", "preset": "critter", "defaultClip": "idle", "clips": clips},
        {"type": "AudioSource", "playOnAwake": False, "spatial": True},
        {"type": "Health", "takeImpactDmg": True, "currentHealth": 0.3, "startHealth": 0.3, "name": label, "score": score,
         "levelUpPoints": points, "healthPoints": 0.25, "impactSound": "Impact", "spawnOnHit": ["HitSpark"],
         "deathAnim": "bitten", "legacyAnimatorController": ".", "model": "./Body"},
        {"type": "CritterBehavior", "moveTime": 1.4, "moveTimeRnd": 0.5, "moveSpeed": 1.3, "moveAnims": ["walk"],
         "turnSpeed": 60, "maxTurnAngle": 50, "idleTime": 1.2, "idleTimeRnd": 0.6, "idleAnims": ["idle"],
         "lifeTime": 40, "timeToPerish": 1, "deathAnims": ["death"]},
    ]
    return obj(name, components=comps, children=parts)


# ---- things of play -----------------------------------------------------------------------------------


def raft(name, wood=(0.55, 0.4, 0.25), length=3.4, width=2.6):
    kids = []
    n = 5
    for i in range(n):
        x = -width / 2 + (i + 0.5) * width / n
        kids.append(part("Log%d" % i, "cylinder", (x, 0, 0), (width / n, length / 2, width / n), shade(wood, 0.88 + 0.06 * (i % 3)),
                         rot=(90, 0, 0), shadows=(i == 2)))
    kids.append(part("Tie", "box", (0, 0.22, length / 2 - 0.4), (width + 0.1, 0.06, 0.2), (0.35, 0.28, 0.2)))
    kids.append(part("TieB", "box", (0, 0.22, -length / 2 + 0.4), (width + 0.1, 0.06, 0.2), (0.35, 0.28, 0.2)))
    return obj(name, tag="MovingPlatform", components=[box_collider((width, 0.45, length)), baked(True)], children=kids)


def coin(name):
    gold = (1.0, 0.8, 0.2)
    kids = [part("Cube", "box", (0, 0, 0), (0.55, 0.55, 0.55), gold, rot=(45, 0, 35.26), shadows=True),
            part("Glint", "box", (0, 0, 0), (0.3, 0.3, 0.3), (1, 0.97, 0.75), rot=(0, 45, 0), unlit=True),
            obj("Bounds", components=[sphere_collider(6, trigger=True), {"type": "TriggerParent", "tagsToCheck": ["Player"]}])]
    return obj(name, tag="Coin", components=[sphere_collider(0.6), {"type": "Coin", "collectSound": "Coin"}, baked(True)],
               children=kids)


def text(name, words, pos, size=0.3, color=(1, 0.95, 0.7), rot=(0, 180, 0)):
    return obj(name, pos, rot, components=[{"type": "TextMesh", "text": words, "characterSize": size, "color": rgba(color)}])


def sign(name, wood=(0.55, 0.4, 0.25)):
    """A signpost; its words are the instance's own "Text" children, shown while the creature stands at it."""
    kids = [part("Post", "box", (0, 0.9, 0), (0.16, 1.8, 0.16), shade(wood, 0.85)),
            part("Board", "box", (0, 1.8, 0), (2.7, 1.1, 0.1), wood),
            part("Arrow", "box", (1.45, 1.8, 0), (0.5, 0.5, 0.1), wood, rot=(0, 0, 45))]
    # The post and the board are solid: the creature bumps into them, and the follow camera comes round in
    # front of a board between them instead of showing its back over the whole screen.
    solid = [box_collider((0.16, 1.8, 0.16), (0, 0.9, 0)), box_collider((2.7, 1.1, 0.1), (0, 1.8, 0))]
    return obj(name, components=[box_collider((5, 3, 4), (0, 1.5, 0), trigger=True), *solid, {"type": "DemoTextFade"}, baked()],
               children=kids)


def checkpoint(name, cloth=(0.2, 0.55, 0.95)):
    kids = [part("Pole", "cylinder", (0, 1.6, 0), (0.12, 1.6, 0.12), (0.85, 0.85, 0.88)),
            part("Flag", "box", (0.55, 2.75, 0), (1.0, 0.6, 0.04), cloth, shadows=False),
            part("Knob", "sphere", (0, 3.25, 0), (0.2, 0.2, 0.2), (1, 0.85, 0.3)),
            part("Base", "cylinder", (0, 0.08, 0), (0.8, 0.08, 0.8), (0.55, 0.55, 0.58)),
            text("Text", "CHECKPOINT", (0, 3.6, 0), 0.1, (0.6, 0.9, 1))]
    return obj(name, tag="Respawn",
               components=[box_collider((10, 4, 4), (0, 2, 0), trigger=True), {"type": "Checkpoint"}, {"type": "DemoTextFade"},
                           baked()],
               children=kids)


def goal_gate(name, stone=(0.62, 0.6, 0.58), glow=(0.5, 1.0, 0.6)):
    kids = [part("PillarL", "box", (-3.2, 2.2, 0), (0.8, 4.4, 0.8), stone, shadows=False),
            part("PillarR", "box", (3.2, 2.2, 0), (0.8, 4.4, 0.8), stone, shadows=False),
            part("Lintel", "box", (0, 4.6, 0), (7.4, 0.7, 1.0), shade(stone, 0.9)),
            part("Pad", "cylinder", (0, 0.05, 0), (5.0, 0.05, 5.0), glow, unlit=True),
            obj("Ring", (0, 2.4, 0), components=[{"type": "INF_ContinuousRotation", "Y": 60}],
                children=[part("Seg%d" % i, "box", (1.6 * math.cos(i * math.pi / 4), 0, 1.6 * math.sin(i * math.pi / 4)),
                               (0.25, 0.25, 0.9), glow, rot=(0, -i * 45, 0), unlit=True) for i in range(8)]),
            obj("Sparkles", (0, 0.2, 0), components=[{"type": "ParticleSystem", "looping": True, "emissionRate": 14, "lifetime": 2.2,
                                                      "startSpeed": 2.2, "startSize": 0.18, "spread": 25, "gravity": 0,
                                                      "startColor": rgba(glow), "endColor": [1, 1, 1, 0], "maxParticles": 60}]),
            text("Text", "GOAL!", (0, 5.6, 0), 0.55, glow),
            obj("Light", (0, 3, 0), components=[{"type": "Light", "lightType": "Point", "color": rgba(glow), "intensity": 1.4,
                                                  "range": 10, "shadows": False}])]
    # The build index of the scene after a course: the main menu (the loader, the menu, the level...).
    # The cheer shows above the sign, in its plane: seen from anywhere in front the two never overlap.
    lift = obj("Lift", components=[box_collider((5.2, 16, 5.2), (0, 8, 0), trigger=True), {"type": "DemoTextFade"},
                                   {"type": "Goal", "lift": 75, "loadDelay": 2.5, "nextLevelIndex": 1}],
               children=[text("Cheer", "Well done!", (0, 8.0, 0), 0.4, (1, 1, 1))])
    kids.append(lift)
    return obj(name, components=[baked()], children=kids)


def water(name, size, depth, color=(0.25, 0.5, 0.78, 0.72)):
    """A water surface at the object's height; its volume, tagged "Water", reaches `depth` below."""
    sx, sz = size
    surface = obj("Surface", scale=(sx / 10.0, 1, sz / 10.0), components=[mesh("plane", color)])
    return obj(name, tag="Water", components=[box_collider((sx, depth + 0.3, sz), (0, -depth / 2 + 0.15, 0), trigger=True)],
               children=[surface])
