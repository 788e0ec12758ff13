"""Where the camera stands to frame a colourable object, and how big its parts are to a finger.

The level generators (through tools/levelkit.py) frame every object so that it
and each of its parts stay clear of the paint UI (the home button, the recipe
card, the palette and the done button) at every screen shape the game meets,
and give each drawn piece that would be too small to hit a larger collider.
The game checks both on the loaded levels (tests/src/game/levels).

Everything here is in the engine's conventions: left-handed, y up, Euler
degrees applied z, then x, then y; screens are measured in canvas units of a
canvas 720 high, the origin at the bottom left, as the paint UI is laid out.

- `mesh_vertices`: the vertices the engine builds for a mesh recipe;
- `Pose` and `matrix_of`: a node's transform as a 3x4 matrix, and composing them;
- `pieces_of`: an object's drawn pieces with their world vertices, by part;
- `frame`: the look-at point and distance that fit an object in the free area;
- `touch_areas`: colliders that make small pieces at least a finger wide;
- `fit_overview`: the nearest free-play pose that keeps every object in view.
"""
import math

HEIGHT = 720
# 4:3, 16:9 and 19.5:9 at 720 high.
WIDTHS = (960, 1280, 1560)
# A finger's touch target, and what is aimed for (the engine's meshes and the
# colliders' boxes are measured slightly differently from here).
FINGER, FINGER_AIM = 48, 58


# ------------------------------------------------------------ meshes
def _revolve(profile, segments):
    out = []
    for x, y in profile:
        for s in range(segments + 1):
            a = 2 * math.pi * s / segments
            out.append((x * math.cos(a), y, x * math.sin(a)))
    return out


def mesh_vertices(m):
    """The vertices of a mesh recipe as the engine builds them (its defaults
    too); None for a recipe it does not know."""
    if not isinstance(m, dict):
        return None
    kind = m.get("primitive")
    if kind in ("Box", "Cube"):
        sx, sy, sz = (v * 0.5 for v in m.get("size", [1, 1, 1]))
        return [(x * sx, y * sy, z * sz) for x in (-1, 1) for y in (-1, 1) for z in (-1, 1)]
    if kind == "Sphere":
        r, segs, rings = m.get("radius", 0.5), m.get("segments", 32), m.get("rings", 16)
        out = []
        for k in range(rings + 1):
            phi = math.pi * k / rings
            for s in range(segs + 1):
                th = 2 * math.pi * s / segs
                out.append((r * math.sin(phi) * math.cos(th), -r * math.cos(phi),
                            r * math.sin(phi) * math.sin(th)))
        return out
    if kind in ("Cylinder", "Cone"):
        r = m.get("radius", 0.5)
        h = m.get("height", 2.0 if kind == "Cylinder" else 1.0) * 0.5
        top = r if kind == "Cylinder" else 0
        return _revolve([(r, -h), (top, h)], m.get("segments", 32))
    if kind == "Capsule":
        r, h = m.get("radius", 0.5), m.get("height", 2.0)
        rings = m.get("rings", 8)
        half = max(0.0, h * 0.5 - r)
        prof = [(r * math.cos(-math.pi / 2 + math.pi / 2 * k / rings),
                 -half + r * math.sin(-math.pi / 2 + math.pi / 2 * k / rings))
                for k in range(rings + 1)]
        prof += [(r * math.cos(math.pi / 2 * k / rings), half + r * math.sin(math.pi / 2 * k / rings))
                 for k in range(rings + 1)]
        return _revolve(prof, m.get("segments", 32))
    if kind == "Torus":
        big, small, sides = m.get("majorRadius", 0.5), m.get("minorRadius", 0.2), m.get("sides", 16)
        prof = [(big + small * math.cos(-math.pi / 2 + 2 * math.pi * s / sides),
                 small * math.sin(-math.pi / 2 + 2 * math.pi * s / sides)) for s in range(sides + 1)]
        return _revolve(prof, m.get("segments", 32))
    if kind == "Lathe" and m.get("profile"):
        return _revolve([tuple(p) for p in m["profile"]], m.get("segments", 32))
    if kind == "Extrusion" and m.get("outline"):
        h = m.get("depth", 1.0) * 0.5
        return [(p[0], p[1], z) for z in (-h, h) for p in m["outline"]]
    if kind == "Quad":
        w, h = m.get("size", [1, 1])[:2]
        return [(x * w * 0.5, y * h * 0.5, 0) for x in (-1, 1) for y in (-1, 1)]
    if kind == "Plane":
        w, d = m.get("size", [10, 10])[:2]
        return [(x * w * 0.5, 0, z * d * 0.5) for x in (-1, 1) for z in (-1, 1)]
    return None


# ------------------------------------------------------------ transforms
def rotation(euler):
    """The rotation matrix (rows) of Euler degrees: z, then x, then y."""
    x, y, z = (math.radians(v) for v in euler)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = ((1, 0, 0), (0, cx, -sx), (0, sx, cx))
    ry = ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy))
    rz = ((cz, -sz, 0), (sz, cz, 0), (0, 0, 1))
    return _mul(ry, _mul(rx, rz))


def _mul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


def matrix_of(transform):
    """A node's transform (position, rotation, scale) as (3x3, translation)."""
    t = transform or {}
    rot = rotation(t.get("rotation", (0, 0, 0)))
    s = t.get("scale", (1, 1, 1))
    m = tuple(tuple(rot[i][j] * s[j] for j in range(3)) for i in range(3))
    return m, tuple(t.get("position", (0, 0, 0)))


def compose(parent, child):
    (pm, pt), (cm, ct) = parent, child
    return _mul(pm, cm), apply(parent, ct)


def apply(mat, p):
    m, t = mat
    return tuple(m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + t[i] for i in range(3))


def axis(mat, i):
    """The world direction and length of a matrix's local axis i."""
    v = tuple(mat[0][k][i] for k in range(3))
    ln = math.sqrt(sum(c * c for c in v))
    return tuple(c / ln for c in v), ln


IDENTITY = (((1, 0, 0), (0, 1, 0), (0, 0, 1)), (0, 0, 0))


# ------------------------------------------------------------ pieces
def _mesh_of(n, meshes):
    for c in n.get("components") or []:
        if c["type"] == "MeshFilter":
            path = c["fields"]["sharedMesh"]
            m = meshes.get(path.split("/")[-1].replace(".mesh.json", ""))
            if mesh_vertices(m) is None:
                raise ValueError("%s: the framing cannot measure mesh %s" % (n["name"], path))
            return m
    return None


def pieces_of(parts, root, meshes):
    """[(part, [(piece node, its world matrix, its local vertices, world vertices)])]
    for each part node: its drawn pieces, outlines and other "NonFill" nodes aside."""
    out = []
    for part in parts:
        found = []

        def walk(n, mat):
            mat = compose(mat, matrix_of(n.get("transform")))
            if n.get("tag") == "NonFill":
                return
            verts = mesh_vertices(_mesh_of(n, meshes))
            if verts:
                found.append((n, mat, verts, [apply(mat, v) for v in verts]))
            for c in n.get("children") or []:
                walk(c, mat)
        walk(part, root)
        out.append((part, found))
    return out


# ------------------------------------------------------------ the camera
class View:
    """A camera looking along the turn (pitch, yaw) from a look-at point at a distance."""

    def __init__(self, pitch, yaw, fov):
        rot = rotation((pitch, yaw, 0))
        self.right = tuple(rot[i][0] for i in range(3))
        self.up = tuple(rot[i][1] for i in range(3))
        self.forward = tuple(rot[i][2] for i in range(3))
        self.focal = HEIGHT * 0.5 / math.tan(math.radians(fov) * 0.5)

    def local(self, p, centre):
        d = [p[i] - centre[i] for i in range(3)]
        return (sum(d[i] * self.right[i] for i in range(3)), sum(d[i] * self.up[i] for i in range(3)),
                sum(d[i] * self.forward[i] for i in range(3)))

    def box(self, pts, sx, sy, dist):
        """The screen box (x0, y0, x1, y1) of points in local() coordinates, from
        the screen's centre, seen from sx, sy across and dist back; None when a
        point is behind the near plane."""
        xs, ys = [], []
        for a, b, c in pts:
            depth = c + dist
            if depth < 0.35:
                return None
            xs.append(self.focal * (a - sx) / depth)
            ys.append(self.focal * (b - sy) / depth)
        return min(xs), min(ys), max(xs), max(ys)


def _support(pts):
    """The points that can make a screen box's edge from about this side: the
    extremes along right and up leaning towards and away from the camera."""
    keep = set()
    for k in (-1.2, -0.8, -0.4, 0, 0.4, 0.8, 1.2):
        for f in (lambda p: p[0] + k * p[2], lambda p: -p[0] + k * p[2],
                  lambda p: p[1] + k * p[2], lambda p: -p[1] + k * p[2]):
            keep.add(max(range(len(pts)), key=lambda i: f(pts[i])))
    return [pts[i] for i in keep]


def _overlaps(b, r):
    return b[0] < r[2] and b[2] > r[0] and b[1] < r[3] and b[3] > r[1]


def clear(boxes, keep_out, margin=0):
    """Whether every box (x0, y0, x1, y1 from the screen's centre) is on each
    screen (WIDTHS) and off every rectangle keep_out(width) gives there."""
    for w in WIDTHS:
        cx, cy = w * 0.5, HEIGHT * 0.5
        rects = keep_out(w)
        for b in boxes:
            s = (b[0] + cx, b[1] + cy, b[2] + cx, b[3] + cy)
            if s[0] < margin or s[1] < margin or s[2] > w - margin or s[3] > HEIGHT - margin:
                return False
            if any(_overlaps(s, r) for r in rects):
                return False
    return True


def frame(parts_pts, view, centre, dist, keep_out, margin=6):
    """The look-at point and distance that show the object largest with every
    part's box clear (see clear), its look-at point as near its centre as that
    allows. parts_pts: each part's world points; dist: the authored distance."""
    local = [_support([view.local(p, centre) for p in pts]) for pts in parts_pts if pts]
    allp = [p for pts in local for p in pts]
    xs, ys = [p[0] for p in allp], [p[1] for p in allp]
    span = max(max(xs) - min(xs), max(ys) - min(ys))
    # The object's own middle on screen, then shifts of up to half its size.
    mx, my = (max(xs) + min(xs)) * 0.5, (max(ys) + min(ys)) * 0.5

    def fits(sx, sy, d):
        boxes = [view.box(pts, sx, sy, d) for pts in local]
        if any(b is None for b in boxes):
            return False
        grown = [(b[0] - margin, b[1] - margin, b[2] + margin, b[3] + margin) for b in boxes]
        return clear(grown, keep_out)

    best = None
    steps = [k / 8.0 for k in range(-4, 5)]
    for fy in steps:
        for fx in steps:
            sx, sy = mx + fx * span * 0.5, my + fy * span * 0.5
            lo, hi = 0.4 * dist, 4.0 * dist
            if not fits(sx, sy, hi):
                continue
            for _ in range(22):
                mid = (lo + hi) * 0.5
                if fits(sx, sy, mid):
                    hi = mid
                else:
                    lo = mid
            score = (round(hi, 2), abs(fx) + abs(fy))
            if best is None or score < best[0]:
                best = (score, sx, sy, hi)
    if best is None:
        raise ValueError("no pose frames the object clear of the paint UI")
    _, sx, sy, d = best
    at = tuple(centre[i] + view.right[i] * sx + view.up[i] * sy for i in range(3))
    return at, d


def touch_areas(pieces, view, at, dist):
    """For each drawn piece whose screen box is narrower or lower than a finger
    from this view: the centre and size, in the piece's own space, of a box
    collider around its mesh that is at least FINGER_AIM across on screen,
    grown only along its sides that face the screen. [(piece node, centre, size)]"""
    out = []
    for node_, mat, verts, world in pieces:
        b = view.box([view.local(p, at) for p in world], 0, 0, dist)
        w, h = b[2] - b[0], b[3] - b[1]
        if w >= FINGER_AIM and h >= FINGER_AIM:
            continue
        lo = [min(v[i] for v in verts) for i in range(3)]
        hi = [max(v[i] for v in verts) for i in range(3)]
        centre = [(lo[i] + hi[i]) * 0.5 for i in range(3)]
        size = [max(hi[i] - lo[i], 0.02) for i in range(3)]
        dirs = [axis(mat, i)[0] for i in range(3)]
        for _ in range(40):
            corners = [apply(mat, [centre[i] + size[i] * (0.5 if (k >> i) & 1 else -0.5)
                                   for i in range(3)]) for k in range(8)]
            b = view.box([view.local(p, at) for p in corners], 0, 0, dist)
            w, h = b[2] - b[0], b[3] - b[1]
            if w >= FINGER_AIM and h >= FINGER_AIM:
                break
            for i in range(3):
                across = abs(sum(dirs[i][k] * view.right[k] for k in range(3)))
                upward = abs(sum(dirs[i][k] * view.up[k] for k in range(3)))
                grow = 1.0
                if w < FINGER_AIM and across > 0.3:
                    grow = max(grow, 1.0 + 0.25 * across)
                if h < FINGER_AIM and upward > 0.3:
                    grow = max(grow, 1.0 + 0.25 * upward)
                size[i] *= grow
        out.append((node_, centre, size))
    return out


def fit_overview(groups, eye, at, fov, keep_out, margin=12):
    """The nearest eye on the line from at to eye (never farther than eye) from
    which each group of points (an object) is on every screen and off
    keep_out's rectangles."""
    dx, dy, dz = (at[i] - eye[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    view = View(pitch, yaw, fov)
    dist = math.sqrt(dx * dx + dy * dy + dz * dz)
    local = [_support([view.local(p, at) for p in pts]) for pts in groups if pts]

    def fits(d):
        boxes = [view.box(pts, 0, 0, d) for pts in local]
        return all(b is not None for b in boxes) and clear(
            [(b[0] - margin, b[1] - margin, b[2] + margin, b[3] + margin) for b in boxes], keep_out)
    lo, hi = 0.3 * dist, dist
    if not fits(hi):
        return eye
    for _ in range(22):
        mid = (lo + hi) * 0.5
        if fits(mid):
            hi = mid
        else:
            lo = mid
    return tuple(at[i] - view.forward[i] * hi for i in range(3))
