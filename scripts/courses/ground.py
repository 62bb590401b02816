"""A course's ground: a grid of heights and of ground kinds (one letter a height), written for the
engine's HeightFieldCollider and the game's Terrain, and read back here the way the game reads it (the
same triangles), so that what stands on the ground stands on it."""

import math


def smoothstep(e0, e1, x):
    if e0 == e1:
        return 1.0 if x >= e1 else 0.0
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def lerp(a, b, t):
    return a + (b - a) * t


def segment_distance(px, pz, ax, az, bx, bz):
    """Distance from p to the segment ab, and how far along it (0..1) the nearest point is."""
    dx, dz = bx - ax, bz - az
    l2 = dx * dx + dz * dz
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / l2))
    cx, cz = ax + t * dx, az + t * dz
    return math.hypot(px - cx, pz - cz), t


class Path:
    """A walkway through the course: a polyline of (x, z) points."""

    def __init__(self, points, width):
        self.points = points
        self.width = width

    def nearest(self, x, z):
        """(distance, segment index, along) of the nearest point of the path."""
        best = (1e9, 0, 0.0)
        for i in range(len(self.points) - 1):
            (ax, az), (bx, bz) = self.points[i], self.points[i + 1]
            d, t = segment_distance(x, z, ax, az, bx, bz)
            if d < best[0]:
                best = (d, i, t)
        return best

    def point(self, i, t):
        (ax, az), (bx, bz) = self.points[i], self.points[i + 1]
        return ax + (bx - ax) * t, az + (bz - az) * t

    def sample(self, step):
        """Points every `step` along the path, with the heading (degrees about Y) there."""
        out = []
        for i in range(len(self.points) - 1):
            (ax, az), (bx, bz) = self.points[i], self.points[i + 1]
            length = math.hypot(bx - ax, bz - az)
            n = max(1, int(length / step))
            heading = math.degrees(math.atan2(bx - ax, bz - az))
            for k in range(n):
                t = k / n
                out.append((ax + (bx - ax) * t, az + (bz - az) * t, heading))
        return out


class Ground:
    def __init__(self, x0, z0, columns, rows, spacing, height, kind):
        self.x0, self.z0, self.columns, self.rows, self.spacing = x0, z0, columns, rows, spacing
        # Heights as the data keeps them (two decimals), so that placing things here agrees with the game.
        self.h = [[round(height(x0 + c * spacing, z0 + r * spacing), 2) for c in range(columns)] for r in range(rows)]
        self.kinds = []
        for r in range(rows):
            line = []
            for c in range(columns):
                x, z = x0 + c * spacing, z0 + r * spacing
                line.append(kind(x, z, self.h[r][c], self.slope_at(c, r)))
            self.kinds.append("".join(line))

    def slope_at(self, c, r):
        """Steepest angle (degrees) around a grid point."""
        def hh(cc, rr):
            cc = max(0, min(self.columns - 1, cc))
            rr = max(0, min(self.rows - 1, rr))
            return self.h[rr][cc]
        gx = (hh(c + 1, r) - hh(c - 1, r)) / (2 * self.spacing)
        gz = (hh(c, r + 1) - hh(c, r - 1)) / (2 * self.spacing)
        return math.degrees(math.atan(math.hypot(gx, gz)))

    def height(self, x, z):
        """The height of the drawn and colliding triangles at (x, z): cells split from (c + 1, r) to (c, r + 1)."""
        u = (x - self.x0) / self.spacing
        v = (z - self.z0) / self.spacing
        u = max(0.0, min(self.columns - 1.0, u))
        v = max(0.0, min(self.rows - 1.0, v))
        c = min(int(u), self.columns - 2)
        r = min(int(v), self.rows - 2)
        fu, fv = u - c, v - r
        h00, h10 = self.h[r][c], self.h[r][c + 1]
        h01, h11 = self.h[r + 1][c], self.h[r + 1][c + 1]
        if fu + fv <= 1.0:
            return h00 + fu * (h10 - h00) + fv * (h01 - h00)
        return h11 + (1 - fu) * (h01 - h11) + (1 - fv) * (h10 - h11)

    def slope(self, x, z):
        e = 0.5
        gx = (self.height(x + e, z) - self.height(x - e, z)) / (2 * e)
        gz = (self.height(x, z + e) - self.height(x, z - e)) / (2 * e)
        return math.degrees(math.atan(math.hypot(gx, gz)))

    def kind(self, x, z):
        c = int(round((x - self.x0) / self.spacing))
        r = int(round((z - self.z0) / self.spacing))
        c = max(0, min(self.columns - 1, c))
        r = max(0, min(self.rows - 1, r))
        return self.kinds[r][c]

    def object(self, name, palette, colors, shade=0.07):
        size = [(self.columns - 1) * self.spacing, 1, (self.rows - 1) * self.spacing]
        heights = [[int(v) if v == int(v) else v for v in row] for row in self.h]
        return {"name": name, "position": [self.x0, 0, self.z0],
                "components": [{"type": "HeightFieldCollider", "size": size, "heights": heights},
                               {"type": "Terrain", "palette": palette, "colors": colors, "shade": shade, "chunkCells": 16,
                                "kinds": self.kinds}]}
