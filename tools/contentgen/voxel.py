"""A tiny isometric voxel renderer for the gallery pictures.

World axes: x runs to the lower right of the screen, z to the lower left and
y up. The viewer looks from +x/+y/+z, so each cube shows its top, its +x face
(right) and its +z face (left). Cubes are painted back to front by x+y+z,
which is exact for unit cubes; mobs and props are boxes sorted by their
centre, which is good enough as long as they stand in open cells.
"""
import math

from PIL import Image, ImageChops, ImageDraw

from .common import clamp8

SHADE = {"top": 1.0, "z": 0.80, "x": 0.62}
EMISSIVE_SHADE = {"top": 1.0, "z": 0.93, "x": 0.84}


def shaded(tex, k, tint=(1.0, 1.0, 1.0)):
    if tex.mode != "RGBA":
        tex = tex.convert("RGBA")
    r, g, b, a = tex.split()
    r = r.point(lambda v: clamp8(v * k * tint[0]))
    g = g.point(lambda v: clamp8(v * k * tint[1]))
    b = b.point(lambda v: clamp8(v * k * tint[2]))
    return Image.merge("RGBA", (r, g, b, a))


_pad_cache = {}
PAD = 2


def padded(tex):
    """tex with its edge pixels repeated PAD times, so samples that land just
    outside a face (rounding at polygon edges) never read transparency."""
    key = id(tex)
    hit = _pad_cache.get(key)
    if hit is not None and hit[0] is tex:
        return hit[1]
    tw, th = tex.size
    out = Image.new("RGBA", (tw + 2 * PAD, th + 2 * PAD))
    out.paste(tex.resize((tw + 2 * PAD, th + 2 * PAD), Image.NEAREST), (0, 0))
    out.paste(tex.crop((0, 0, tw, 1)).resize((tw, PAD)), (PAD, 0))
    out.paste(tex.crop((0, th - 1, tw, th)).resize((tw, PAD)), (PAD, th + PAD))
    out.paste(tex.crop((0, 0, 1, th)).resize((PAD, th)), (0, PAD))
    out.paste(tex.crop((tw - 1, 0, tw, th)).resize((PAD, th)), (tw + PAD, PAD))
    out.paste(tex, (PAD, PAD))
    _pad_cache[key] = (tex, out)
    return out


def draw_face(layer, o, pu, pv, tex, alpha=255, clip=None):
    """Map tex onto the parallelogram o, o+pu, o+pv (o = texture's top-left).
    clip: polygon limiting what is painted (a piece of the face)."""
    pts = clip or [o, (o[0] + pu[0], o[1] + pu[1]), (o[0] + pu[0] + pv[0], o[1] + pu[1] + pv[1]),
                   (o[0] + pv[0], o[1] + pv[1])]
    x0 = math.floor(min(p[0] for p in pts))
    y0 = math.floor(min(p[1] for p in pts))
    x1 = math.ceil(max(p[0] for p in pts)) + 1
    y1 = math.ceil(max(p[1] for p in pts)) + 1
    w, h = x1 - x0, y1 - y0
    if w <= 0 or h <= 0:
        return
    tw, th = tex.size
    det = pu[0] * pv[1] - pu[1] * pv[0]
    if abs(det) < 1e-6:
        return
    # Inverse of screen = o + u*pu + v*pv, scaled to texture pixels.
    ia, ib = pv[1] / det, -pv[0] / det
    ic, id_ = -pu[1] / det, pu[0] / det
    ox, oy = o[0] - x0, o[1] - y0
    data = (ia * tw, ib * tw, -(ia * ox + ib * oy) * tw + PAD,
            ic * th, id_ * th, -(ic * ox + id_ * oy) * th + PAD)
    mapped = padded(tex).transform((w, h), Image.AFFINE, data, resample=Image.NEAREST)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).polygon([(p[0] - x0, p[1] - y0) for p in pts], fill=alpha)
    mask = ImageChops.multiply(mask, mapped.getchannel("A"))
    layer.paste(mapped, (x0, y0), mask)


class Block:
    def __init__(self, top, side=None, bottom=None, opaque=True, emissive=False, alpha=255,
                 cull_same=False, light=None):
        self.top = top
        self.side = side or top
        self.bottom = bottom or self.top
        self.opaque = opaque
        self.emissive = emissive
        self.alpha = alpha
        self.cull_same = cull_same
        self.light = light  # (rgb, radius in blocks) for a glow at night


class Box:
    """An axis-aligned box in world units with its own face textures."""

    def __init__(self, lo, hi, top, xface, zface, emissive=False):
        self.lo, self.hi = lo, hi
        self.tex = {"top": top, "x": xface, "z": zface}
        self.emissive = emissive

    def key(self):
        return sum((a + b) / 2 for a, b in zip(self.lo, self.hi))


class Billboard:
    def __init__(self, pos, img, height, emissive=False, dy=0.0):
        self.pos, self.img, self.height, self.emissive, self.dy = pos, img, height, emissive, dy


class World:
    def __init__(self, blocks):
        self.blocks = blocks  # name -> Block
        self.cubes = {}
        self.boxes = []
        self.boards = []
        self.lights = []  # (world pos, rgb, radius in blocks)

    def set(self, x, y, z, name):
        if name is None:
            self.cubes.pop((x, y, z), None)
        else:
            self.cubes[(x, y, z)] = name

    def get(self, x, y, z):
        return self.cubes.get((x, y, z))

    def fill(self, x0, y0, z0, x1, y1, z1, name):
        for x in range(x0, x1 + 1):
            for y in range(y0, y1 + 1):
                for z in range(z0, z1 + 1):
                    self.set(x, y, z, name)

    def top_y(self, x, z, ignore=("water",)):
        ys = [y for (cx, y, cz), n in self.cubes.items() if cx == x and cz == z and n not in ignore]
        return max(ys) if ys else -1

    def add_box(self, box):
        self.boxes.append(box)

    def add_board(self, board):
        self.boards.append(board)

    def add_light(self, pos, rgb, radius):
        self.lights.append((pos, rgb, radius))

    def opaque_at(self, p):
        n = self.cubes.get(p)
        return n is not None and self.blocks[n].opaque


class Camera:
    def __init__(self, w, ox, oy, hk=0.6):
        self.w = w
        self.h = int(round(w * hk))
        self.ox, self.oy = ox, oy

    def p(self, x, y, z):
        return (self.ox + (x - z) * self.w / 2, self.oy + (x + z) * self.w / 4 - y * self.h)


def world_bounds(world, hk=0.6):
    """Screen bounds of everything, in units of the cube width."""
    xs, ys = [], []
    for (x, y, z) in world.cubes:
        xs.append((x - z - 1) / 2)
        xs.append((x - z + 1) / 2)
        ys.append((x + z) / 4 - (y + 1) * hk)
        ys.append((x + z + 2) / 4 - y * hk)
    for b in world.boxes:
        for x in (b.lo[0], b.hi[0]):
            for y in (b.lo[1], b.hi[1]):
                for z in (b.lo[2], b.hi[2]):
                    xs.append((x - z) / 2)
                    ys.append((x + z) / 4 - y * hk)
    for bb in world.boards:
        x, y, z = bb.pos
        ys.append((x + z + 1) / 4 - (y + bb.height) * hk)
    return min(xs), min(ys), max(xs), max(ys)


def fit_camera(world, rect, hk=0.6, max_w=None, align=0.5):
    """Largest cube width (a multiple of 4, so corners land on whole pixels)
    that fits the world inside rect = (x0, y0, x1, y1)."""
    bx0, by0, bx1, by1 = world_bounds(world, hk)
    rw, rh = rect[2] - rect[0], rect[3] - rect[1]
    w = min(rw / (bx1 - bx0), rh / (by1 - by0))
    w = int(w // 4 * 4)
    if max_w:
        w = min(w, max_w)
    w = max(w, 8)
    cam = Camera(w, 0, 0, hk)
    ox = rect[0] + (rw - (bx1 - bx0) * w) / 2 - bx0 * w
    oy = rect[1] + (rh - (by1 - by0) * cam.w) * align - by0 * w
    # by* were computed with hk*w; the real vertical edge is rounded, close enough.
    cam.ox, cam.oy = int(round(ox)), int(round(oy))
    return cam


def zoomed(cam, zoom, focus=None, target=None):
    """Same view, closer: cube width times zoom, focus (world point) kept at
    target (screen point, default where it was)."""
    if zoom == 1.0 and target is None:
        return cam
    fx, fy, fz = focus
    sx, sy = cam.p(fx, fy, fz)
    if target:
        sx, sy = target
    new = Camera(int(cam.w * zoom) // 4 * 4, 0, 0)
    px, py = new.p(fx, fy, fz)
    new.ox, new.oy = int(round(sx - px)), int(round(sy - py))
    return new


class Renderer:
    def __init__(self, world, cam, tint=(1.0, 1.0, 1.0)):
        self.world, self.cam, self.tint = world, cam, tint
        self.sprites = {}
        self.facecache = {}
        self.block_lights = []

    def _tint_for(self, emissive):
        return (1.0, 1.0, 1.0) if emissive else self.tint

    def _shade(self, tex, face, emissive):
        key = (id(tex), face, emissive)
        if key not in self.facecache:
            k = EMISSIVE_SHADE[face] if emissive else SHADE[face]
            self.facecache[key] = (shaded(tex, k, self._tint_for(emissive)), tex)
        return self.facecache[key][0]

    def sprite(self, name, faces):
        key = (name, faces)
        if key in self.sprites:
            return self.sprites[key]
        blk = self.world.blocks[name]
        w, h = self.cam.w, self.cam.h
        half, q = w // 2, w // 4
        img = Image.new("RGBA", (w + 1, 2 * q + h + 1), (0, 0, 0, 0))
        if "z" in faces:
            draw_face(img, (0, q), (half, q), (0, h), self._shade(blk.side, "z", blk.emissive), blk.alpha)
        if "x" in faces:
            draw_face(img, (half, 2 * q), (half, -q), (0, h), self._shade(blk.side, "x", blk.emissive), blk.alpha)
        if "t" in faces:
            draw_face(img, (half, 0), (half, q), (-half, q), self._shade(blk.top, "top", blk.emissive), blk.alpha)
        self.sprites[key] = img
        return img

    def render(self, size):
        layer = Image.new("RGBA", size, (0, 0, 0, 0))
        items = []
        cubes = self.world.cubes
        for (x, y, z), name in cubes.items():
            blk = self.world.blocks[name]
            faces = ""
            for f, nb in (("t", (x, y + 1, z)), ("x", (x + 1, y, z)), ("z", (x, y, z + 1))):
                other = cubes.get(nb)
                if other is None:
                    faces += f
                    continue
                ob = self.world.blocks[other]
                if ob.opaque:
                    continue
                if blk.cull_same and other == name:
                    continue
                faces += f
            if not faces:
                continue
            if blk.light:
                self.block_lights.append(((x + 0.5, y + 0.5, z + 0.5), blk.light[0], blk.light[1]))
            items.append((x + y + z + 1.5, 0, y, (x, y, z, name, faces)))
        for i, b in enumerate(self.world.boxes):
            # A box is cut along cell borders and each piece sorted like a cube
            # in its cell; pieces only paint their share of the box's outer
            # faces, so the cuts never show.
            rngs = []
            for a in range(3):
                lo, hi = b.lo[a], b.hi[a]
                c0, c1 = math.floor(lo), math.ceil(hi)
                rngs.append([(c, max(lo, c), min(hi, c + 1)) for c in range(c0, c1) if min(hi, c + 1) - max(lo, c) > 1e-6])
            for cx, x0, x1 in rngs[0]:
                for cy, y0, y1 in rngs[1]:
                    for cz, z0, z1 in rngs[2]:
                        items.append((cx + cy + cz + 1.5, 1, i, (b, (x0, y0, z0), (x1, y1, z1))))
        for i, bb in enumerate(self.world.boards):
            x, y, z = bb.pos
            items.append((x + y + z + 1.45, 2, i, bb))
        items.sort(key=lambda t: (t[0], t[1], t[2]))
        cam = self.cam
        for _, kind, _, it in items:
            if kind == 0:
                x, y, z, name, faces = it
                spr = self.sprite(name, faces)
                px, py = cam.p(x, y + 1, z)
                layer.alpha_composite(spr, (int(px - cam.w // 2), int(py)))
            elif kind == 1:
                self._box(layer, it)
            else:
                self._board(layer, it)
        return layer

    def _box(self, layer, piece):
        b, (qx0, qy0, qz0), (qx1, qy1, qz1) = piece
        p = self.cam.p
        (x0, y0, z0), (x1, y1, z1) = b.lo, b.hi
        eps = 1e-6
        if qz1 >= z1 - eps:
            # left (+z) face: texture left edge at x0, top at y1
            draw_face(layer, p(x0, y1, z1), _d(p(x1, y1, z1), p(x0, y1, z1)), _d(p(x0, y0, z1), p(x0, y1, z1)),
                      self._shade(b.tex["z"], "z", b.emissive),
                      clip=[p(qx0, qy1, z1), p(qx1, qy1, z1), p(qx1, qy0, z1), p(qx0, qy0, z1)])
        if qx1 >= x1 - eps:
            # right (+x) face: texture left edge at z1 (nearest the viewer's left)
            draw_face(layer, p(x1, y1, z1), _d(p(x1, y1, z0), p(x1, y1, z1)), _d(p(x1, y0, z1), p(x1, y1, z1)),
                      self._shade(b.tex["x"], "x", b.emissive),
                      clip=[p(x1, qy1, qz1), p(x1, qy1, qz0), p(x1, qy0, qz0), p(x1, qy0, qz1)])
        if qy1 >= y1 - eps:
            draw_face(layer, p(x0, y1, z0), _d(p(x1, y1, z0), p(x0, y1, z0)), _d(p(x0, y1, z1), p(x0, y1, z0)),
                      self._shade(b.tex["top"], "top", b.emissive),
                      clip=[p(qx0, y1, qz0), p(qx1, y1, qz0), p(qx1, y1, qz1), p(qx0, y1, qz1)])

    def _board(self, layer, bb):
        cam = self.cam
        x, y, z = bb.pos
        hpx = max(2, int(round(bb.height * cam.h)))
        iw, ih = bb.img.size
        wpx = max(1, int(round(iw * hpx / ih)))
        img = bb.img.resize((wpx, hpx), Image.NEAREST)
        if not bb.emissive and self.tint != (1.0, 1.0, 1.0):
            img = shaded(img, 1.0, self.tint)
        px, py = cam.p(x + 0.5, y + bb.dy, z + 0.5)
        layer.alpha_composite(img, (int(px - wpx / 2), int(py - hpx)))

    def screen_lights(self, blocks=True):
        out = []
        for (pos, rgb, radius) in self.world.lights + (self.block_lights if blocks else []):
            sx, sy = self.cam.p(*pos)
            out.append((sx, sy, rgb, radius * self.cam.w))
        return out


def _d(a, b):
    return (a[0] - b[0], a[1] - b[1])


# -------------------------------------------------------------- glow

_glow_cache = {}


def glow_sprite(radius, rgb, strength=1.0, steps=8):
    key = (int(radius), rgb, strength, steps)
    if key in _glow_cache:
        return _glow_cache[key]
    r = int(radius)
    img = Image.new("RGB", (2 * r + 1, 2 * r + 1), (0, 0, 0))
    d = ImageDraw.Draw(img)
    # Stepped rings rather than a smooth falloff: fits the blocky look and
    # keeps the palette small.
    for i in range(steps):
        t = (i + 1) / steps
        rr = r * (1 - i / steps)
        k = strength * 0.16 * t
        d.ellipse([r - rr, r - rr * 0.8, r + rr, r + rr * 0.8],
                  fill=tuple(clamp8(c * k * (1 + i * 0.35)) for c in rgb))
    _glow_cache[key] = img
    return img


def add_glows(img, lights, strength=1.0):
    base = img.convert("RGB")
    glow = Image.new("RGB", base.size, (0, 0, 0))
    for (sx, sy, rgb, radius) in lights:
        spr = glow_sprite(radius, rgb, strength)
        r = spr.size[0] // 2
        box = (int(sx) - r, int(sy) - r, int(sx) - r + spr.size[0], int(sy) - r + spr.size[1])
        region = glow.crop(box)
        # Max rather than sum: neighbouring lights merge instead of burning out.
        glow.paste(ImageChops.lighter(region, spr), box)
    return ImageChops.add(base, glow)
