"""Backdrops, terrain, trees, buildings and box-model mobs for gallery scenes."""

from PIL import Image, ImageDraw

from . import textures as T
from .common import rng, mix, scale
from .voxel import Block, Box, Billboard

# ------------------------------------------------------------------ skies

SKIES = {
    "day": [(74, 128, 232), (120, 170, 246), (176, 212, 255), (214, 234, 255)],
    "morning": [(96, 150, 236), (150, 196, 250), (214, 226, 244), (250, 226, 196)],
    "sunset": [(44, 48, 120), (120, 72, 140), (232, 112, 92), (252, 178, 96), (255, 214, 140)],
    "night": [(6, 8, 24), (14, 20, 52), (28, 40, 88), (48, 62, 120)],
    "dusk": [(20, 24, 70), (58, 54, 120), (150, 90, 130), (230, 140, 110)],
    "autumn": [(90, 140, 220), (150, 180, 236), (236, 214, 186), (250, 196, 140)],
    "snow": [(110, 150, 210), (160, 190, 230), (210, 224, 240), (236, 242, 250)],
    "cave": [(22, 20, 30), (34, 30, 42), (48, 42, 56)],
}


def gradient(stops, t):
    if t <= 0:
        return stops[0]
    if t >= 1:
        return stops[-1]
    f = t * (len(stops) - 1)
    i = int(f)
    return mix(stops[i], stops[i + 1], f - i)


def sky(size, kind="day", bands=28):
    w, h = size
    img = Image.new("RGB", size)
    d = ImageDraw.Draw(img)
    stops = SKIES[kind] if isinstance(kind, str) else kind
    # Banded on purpose: reads as pixel art and keeps the palette small.
    bh = h / bands
    for i in range(bands):
        d.rectangle([0, int(i * bh), w, int((i + 1) * bh) + 1], fill=gradient(stops, i / (bands - 1)))
    return img


def stars(img, key, count=160, top_frac=0.75):
    r = rng("stars", key)
    d = ImageDraw.Draw(img)
    w, h = img.size
    for _ in range(count):
        x, y = r.randrange(w), int(r.random() ** 1.4 * h * top_frac)
        b = r.choice([150, 190, 230, 255])
        s = r.choice([2, 2, 3, 4]) if w > 800 else r.choice([1, 2, 2, 3])
        c = (b, b, min(255, b + 20))
        d.rectangle([x, y, x + s - 1, y + s - 1], fill=c)
        if s >= 4 and r.random() < 0.5:
            d.rectangle([x - s, y + 1, x + 2 * s - 1, y + s - 2], fill=scale(c, 0.7))
            d.rectangle([x + 1, y - s, x + s - 2, y + 2 * s - 1], fill=scale(c, 0.7))


def paste_pixel_art(img, art, cx, cy, px_size):
    a = art.resize((art.size[0] * px_size, art.size[1] * px_size), Image.NEAREST)
    img.paste(a, (int(cx - a.size[0] / 2), int(cy - a.size[1] / 2)), a)


def clouds(img, key, count=6, y_range=(0.05, 0.35), col=(255, 255, 255), alpha=210, cell=None):
    r = rng("clouds", key)
    w, h = img.size
    cell = cell or max(10, w // 64)
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for _ in range(count):
        cw, ch = r.randrange(6, 14), r.randrange(2, 4)
        x0 = r.randrange(-cell * 4, w)
        y0 = int(h * (y_range[0] + r.random() * (y_range[1] - y_range[0])))
        cells = set()
        for i in range(cw):
            for j in range(ch):
                edge = i in (0, cw - 1) or j == 0
                if not edge or r.random() < 0.55:
                    cells.add((i, j))
        for (i, j) in cells:
            c = col if (i, j + 1) in cells else scale(col, 0.9)
            d.rectangle([x0 + i * cell * 2, y0 + j * cell, x0 + (i + 1) * cell * 2 - 1, y0 + (j + 1) * cell - 1],
                        fill=c + (alpha,))
    img.paste(layer, (0, 0), layer)


def mountains(img, key, base_y, amp, col, step=None, rough=0.5):
    r = rng("mountains", key)
    w, h = img.size
    step = step or max(8, w // 80)
    d = ImageDraw.Draw(img)
    y = base_y - amp * r.random()
    x = 0
    target = base_y - amp * r.random()
    while x < w + step:
        if r.random() < 0.12:
            target = base_y - amp * r.random()
        y += (target - y) * 0.35 + (r.random() - 0.5) * step * rough
        d.rectangle([x, int(y), x + step - 1, h], fill=col)
        x += step


def sun_disc(img, cx, cy, size, kind="day"):
    art = T.sun(16) if kind == "day" else T.sun(16, core=(255, 236, 180), rim=(255, 170, 80), halo=(255, 110, 70))
    paste_pixel_art(img, art, cx, cy, max(1, size // 16))


def moon_disc(img, cx, cy, size, phase=0):
    paste_pixel_art(img, T.moon(16, phase, "sky"), cx, cy, max(1, size // 16))


def backdrop(size, kind, key, sun=None, moon=None, mountain_cols=None, cloud_count=5, star_count=0):
    img = sky(size, kind)
    w, h = size
    if star_count:
        stars(img, key, star_count)
    if sun:
        sun_disc(img, sun[0] * w, sun[1] * h, sun[2], "day" if kind in ("day", "morning", "autumn", "snow") else "sunset")
    if moon:
        moon_disc(img, moon[0] * w, moon[1] * h, moon[2], moon[3] if len(moon) > 3 else 0)
    if cloud_count:
        ccol = (255, 255, 255) if kind not in ("sunset", "dusk", "night") else (
            (250, 190, 170) if kind != "night" else (70, 80, 120))
        clouds(img, key, cloud_count, col=ccol, alpha=200 if kind != "night" else 150)
    if mountain_cols:
        for i, c in enumerate(mountain_cols):
            mountains(img, key + str(i), h * (0.55 + 0.08 * i), h * (0.22 - 0.05 * i), c)
    return img


# ----------------------------------------------------------- block sets

def base_blocks():
    """Plain default-looking blocks; scenes override the ones a mod changes."""
    dirt = T.dirt()
    stone_img = T.stone()
    oak_leaves = T.tinted(T.leaves("oak"), (88, 168, 56))
    b = {
        "grass": Block(T.grass_top(), T.grass_side(dirt_img=dirt), dirt),
        "dirt": Block(dirt),
        "stone": Block(stone_img),
        "cobblestone": Block(T.cobblestone()),
        "stonebrick": Block(T.bricks("stonebrick", [(100, 100, 102), (114, 114, 116), (126, 126, 128), (138, 138, 140)],
                                     (74, 74, 76))),
        "planks": Block(T.planks()),
        "dark_planks": Block(T.planks("dark", [(62, 42, 24), (74, 52, 30), (86, 60, 36), (98, 70, 42), (110, 80, 48)])),
        "log": Block(T.log_top(), T.log_side()),
        "birch_log": Block(T.log_top("birch", bark=[(220, 220, 210), (60, 60, 50)]),
                           T.log_side("birch", [(60, 56, 50), (200, 200, 190), (224, 224, 214), (238, 238, 230)])),
        "spruce_log": Block(T.log_top("spruce", rings=[(110, 80, 50), (130, 96, 60), (146, 110, 70)]),
                            T.log_side("spruce", [(44, 30, 18), (58, 40, 24), (70, 50, 30), (82, 60, 36)])),
        "leaves": Block(oak_leaves, opaque=False),
        "birch_leaves": Block(T.tinted(T.leaves("birch"), (120, 170, 70)), opaque=False),
        "spruce_leaves": Block(T.tinted(T.leaves("spruce", holes=0.08), (70, 120, 78)), opaque=False),
        "sand": Block(T.sand()),
        "sandstone": Block(T.sandstone_side("top"), T.sandstone_side(), T.sandstone_side("bot")),
        "water": Block(T.water(), opaque=False, alpha=215, cull_same=True),
        "glass": Block(T.glass(), opaque=False, cull_same=True),
        "snow_grass": Block(T.snow(), T.grass_side("snowy", dirt_img=dirt,
                                                  top_pal=[(220, 230, 240), (234, 242, 248), (246, 250, 255)]), dirt),
        "snow": Block(T.snow()),
        "path": Block(T.path_top(), T.grass_side("path", dirt_img=dirt,
                                                top_pal=[(138, 112, 64), (150, 124, 72), (162, 134, 80)], top_rows=1)),
        "farmland": Block(T.farmland(), dirt, dirt),
        "hay": Block(T.hay_top(), T.hay_side()),
        "bookshelf": Block(T.planks(), T.bookshelf()),
        "glowstone": Block(T.glowstone(), emissive=True, light=((255, 200, 110), 3.0)),
        "lamp": Block(T.redstone_lamp_on(), emissive=True, light=((255, 190, 100), 2.4)),
        "pumpkin_lit": Block(T.pumpkin_side("top"), T.pumpkin_face(), emissive=True, light=((255, 170, 70), 2.6)),
        "coal_ore": Block(T.ore("coal", stone_img, [(24, 24, 24), (44, 44, 46), (70, 70, 72)])),
        "iron_ore": Block(T.ore("iron", stone_img, [(150, 110, 90), (196, 160, 130), (226, 200, 176)])),
        "gold_ore": Block(T.ore("gold", stone_img, [(190, 140, 20), (238, 204, 60), (252, 238, 150)])),
        "diamond_ore": Block(T.ore("diamond", stone_img, [(30, 150, 150), (80, 220, 214), (190, 255, 250)])),
        "emerald_ore": Block(T.ore("emerald", stone_img, [(20, 120, 50), (40, 190, 80), (150, 250, 170)], clumps=3)),
        "redstone_ore": Block(T.ore("redstone", stone_img, [(130, 10, 10), (200, 20, 20), (255, 90, 80)])),
        "lapis_ore": Block(T.ore("lapis", stone_img, [(20, 40, 120), (40, 70, 190), (90, 130, 240)])),
    }
    for name, col in WOOL.items():
        b["wool_" + name] = Block(T.wool(name, col))
    return b


WOOL = {
    "white": "#e9ecec", "orange": "#f07613", "magenta": "#bd44b3", "light_blue": "#3aafd9",
    "yellow": "#f8c527", "lime": "#70b919", "pink": "#ed8dac", "gray": "#3e4447",
    "silver": "#8e8e86", "cyan": "#158991", "purple": "#792aac", "blue": "#35399d",
    "brown": "#724728", "green": "#546d1b", "red": "#a12722", "black": "#141519",
}


# -------------------------------------------------------------- terrain

def value_noise(key, nx, nz, cell=4.0, octaves=2):
    r = rng("vnoise", key)
    gw, gh = int(nx / cell) + 3, int(nz / cell) + 3
    grids = []
    for o in range(octaves):
        gw_o, gh_o = gw * (2 ** o) + 1, gh * (2 ** o) + 1
        grids.append([[r.random() for _ in range(gw_o)] for _ in range(gh_o)])

    def sample(x, z):
        total, amp, norm = 0.0, 1.0, 0.0
        for o, g in enumerate(grids):
            c = cell / (2 ** o)
            fx, fz = x / c, z / c
            ix, iz = int(fx), int(fz)
            tx, tz = fx - ix, fz - iz
            tx, tz = tx * tx * (3 - 2 * tx), tz * tz * (3 - 2 * tz)
            a = g[iz][ix] * (1 - tx) + g[iz][ix + 1] * tx
            b = g[iz + 1][ix] * (1 - tx) + g[iz + 1][ix + 1] * tx
            total += (a * (1 - tz) + b * tz) * amp
            norm += amp
            amp *= 0.45
        return total / norm
    return sample


def terrain(world, key, nx, nz, base=3, amp=3, top="grass", fill="dirt", deep="stone", water=None,
            shore="sand", flat=None, ores=None, cell=5.0, floating=True):
    """Fills a nx*nz diorama; returns the height map. flat: dict (x,z)->h to force."""
    noise = value_noise(key, nx, nz, cell)
    r = rng("terrain", key)
    heights = {}
    for x in range(nx):
        for z in range(nz):
            h = base + int(round(noise(x, z) * amp))
            if flat and (x, z) in flat:
                h = flat[(x, z)]
            heights[(x, z)] = h
            for y in range(0, h + 1):
                if y == h:
                    name = top
                    if water is not None and h <= water and shore:
                        name = shore
                elif y >= h - 2:
                    name = fill if not (water is not None and h <= water and shore) else shore
                else:
                    name = deep
                    if ores and r.random() < ores[1]:
                        name = r.choice(ores[0])
                world.set(x, y, z, name)
            if water is not None:
                for y in range(h + 1, water + 1):
                    world.set(x, y, z, "water")
    if floating:
        # Tapered underside so the diorama reads as a floating island.
        cx, cz = (nx - 1) / 2, (nz - 1) / 2
        for x in range(nx):
            for z in range(nz):
                d = max(abs(x - cx) / (nx / 2), abs(z - cz) / (nz / 2))
                depth = int((1 - d) * min(nx, nz) * 0.2 + r.random() * 1.5)
                for y in range(-depth, 0):
                    world.set(x, y, z, deep if (y > -depth or r.random() < 0.5) else "dirt")
    return heights


def oak(world, x, y, z, h=4, leaves="leaves", log="log", key="oak"):
    r = rng("tree", key, x, z)
    for i in range(h):
        world.set(x, y + i, z, log)
    top = y + h
    for dy in (-2, -1):
        for dx in range(-2, 3):
            for dz in range(-2, 3):
                if abs(dx) == 2 and abs(dz) == 2 and r.random() < 0.6:
                    continue
                if (dx, dz) != (0, 0) and world.get(x + dx, top + dy, z + dz) is None:
                    world.set(x + dx, top + dy, z + dz, leaves)
    for dy in (0, 1):
        for dx in range(-1, 2):
            for dz in range(-1, 2):
                if dy == 1 and abs(dx) + abs(dz) == 2:
                    continue
                if dy == 0 and abs(dx) == 1 and abs(dz) == 1 and r.random() < 0.5:
                    continue
                world.set(x + dx, top + dy, z + dz, leaves)


def big_oak(world, x, y, z, h=7, leaves="leaves", log="log", key="bigoak"):
    r = rng("bigtree", key, x, z)
    for i in range(h):
        world.set(x, y + i, z, log)
    for dx, dz in ((1, 0), (0, 1), (1, 1)):
        for i in range(h - 1):
            world.set(x + dx, y + i, z + dz, log)
    cy = y + h
    for dx in range(-4, 6):
        for dz in range(-4, 6):
            for dy in range(-3, 4):
                d = ((dx - 0.5) / 4.2) ** 2 + ((dz - 0.5) / 4.2) ** 2 + (dy / 3.0) ** 2
                if d < 1.0 - r.random() * 0.18 and world.get(x + dx, cy + dy, z + dz) is None:
                    world.set(x + dx, cy + dy, z + dz, leaves)


def spruce(world, x, y, z, h=7, leaves="spruce_leaves", log="spruce_log", snowy=False):
    for i in range(h):
        world.set(x, y + i, z, log)
    layer_r = [2, 1, 2, 1, 1, 0]
    for i, rad in enumerate(layer_r):
        yy = y + h - len(layer_r) + i + 1
        for dx in range(-rad, rad + 1):
            for dz in range(-rad, rad + 1):
                if abs(dx) + abs(dz) > rad + 1 or (dx, dz) == (0, 0) and i < len(layer_r) - 1:
                    continue
                world.set(x + dx, yy, z + dz, leaves)
    world.set(x, y + h, z, leaves)
    if snowy:
        world.set(x, y + h + 1, z, "snow")


def palm(world, x, y, z, h=6, leaves="leaves", log="log", lean=(1, 0)):
    px, pz = x, z
    for i in range(h):
        if i in (2, 4):
            px += lean[0]
            pz += lean[1]
        world.set(px, y + i, pz, log)
    top = y + h
    world.set(px, top, pz, leaves)
    for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        for s in (1, 2):
            world.set(px + dx * s, top, pz + dz * s, leaves)
        world.set(px + dx * 3, top - 1, pz + dz * 3, leaves)
    for dx, dz in ((1, 1), (-1, -1), (1, -1), (-1, 1)):
        world.set(px + dx, top, pz + dz, leaves)
        world.set(px + dx * 2, top - 1, pz + dz * 2, leaves)


def scatter_plants(world, heights, key, density, kinds, avoid=(), allowed_top=("grass",)):
    r = rng("plants", key)
    boards = {
        "poppy": T.flower("poppy"), "dandelion": T.flower("dandelion"), "cornflower": T.flower("cornflower"),
        "tulip": T.flower("tulip"), "daisy": T.flower("daisy"), "grass": T.tall_grass(),
        "dry_grass": T.tall_grass("dry", (176, 140, 70)), "wheat": T.wheat(),
    }
    for (x, z), h in sorted(heights.items()):
        if (x, z) in avoid or r.random() > density:
            continue
        if world.get(x, h, z) not in allowed_top or world.get(x, h + 1, z) is not None:
            continue
        kind = r.choice(kinds)
        world.add_board(Billboard((x, h + 1, z), boards[kind], 0.9 if kind != "wheat" else 1.0))


def torch_board(world, x, y, z, img=None, light=((255, 180, 90), 2.2)):
    img = img or T.torch()
    world.add_board(Billboard((x, y, z), img.crop((4, 4, 12, 16)), 0.75, emissive=True))
    world.add_light((x + 0.5, y + 0.65, z + 0.5), light[0], light[1])


def flag_board(world, x, y, z, col, emblem=(240, 200, 60)):
    img = Image.new("RGBA", (12, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, 0, 15], fill=(90, 70, 50, 255))
    d.polygon([(1, 1), (11, 1), (11, 9), (6, 7), (1, 9)], fill=col + (255,))
    d.rectangle([5, 3, 7, 5], fill=emblem + (255,))
    world.add_board(Billboard((x, y, z), img, 1.3))


# ------------------------------------------------------------------ mobs

def noise_face(key, w, h, pal, pattern=None, pcol=None):
    """Small texture for a mob box face, w x h pixels (1 px = 1/16 block)."""
    r = rng("mob", key, w, h)
    w, h = max(1, int(round(w))), max(1, int(round(h)))
    im = Image.new("RGBA", (w, h))
    px = im.load()
    for y in range(h):
        for x in range(w):
            px[x, y] = r.choice(pal) + (255,)
    if pattern:
        for (x, y, c) in pattern(w, h):
            if 0 <= x < w and 0 <= y < h:
                px[x, y] = c + (255,)
    return im


class Model:
    """Boxes in 1/16-block units, built facing +z, centred on x/z = 0."""

    def __init__(self):
        self.cubes = []  # (lo, hi, textures dict with top/front/side/back)

    def cube(self, lo, hi, pal, key, front=None, side=None, top=None, back=None):
        w, hgt, d = hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]
        tex = {
            "top": top or noise_face(key + "t", w, d, pal),
            "front": front or noise_face(key + "f", w, hgt, pal),
            "side": side or noise_face(key + "s", d, hgt, pal),
        }
        tex["back"] = back or tex["front"]
        self.cubes.append((lo, hi, tex))

    def place(self, world, x, y, z, facing="+z", scale_=1.0, emissive=False):
        s = scale_ / 16.0
        for lo, hi, tex in self.cubes:
            if facing == "+z":
                wl = (lo[0], lo[1], lo[2]); wh = (hi[0], hi[1], hi[2])
                xf, zf = tex["side"], tex["front"]
            elif facing == "+x":
                # local (x, z) -> world (z, -x)
                wl = (lo[2], lo[1], -hi[0]); wh = (hi[2], hi[1], -lo[0])
                xf, zf = tex["front"], tex["side"].transpose(Image.FLIP_LEFT_RIGHT)
            elif facing == "-z":
                wl = (-hi[0], lo[1], -hi[2]); wh = (-lo[0], hi[1], -lo[2])
                xf, zf = tex["side"].transpose(Image.FLIP_LEFT_RIGHT), tex["back"]
            else:  # -x
                wl = (-hi[2], lo[1], lo[0]); wh = (-lo[2], hi[1], hi[0])
                xf, zf = tex["back"], tex["side"]
            box = Box((x + wl[0] * s, y + wl[1] * s, z + wl[2] * s), (x + wh[0] * s, y + wh[1] * s, z + wh[2] * s),
                      tex["top"], xf, zf, emissive)
            world.add_box(box)


def _eyes(cols, eye_y, xs):
    def pat(w, h):
        out = []
        for x in xs:
            out.append((x, eye_y, cols))
        return out
    return pat


def creeper(key="creeper", pal=None, face_col=(18, 30, 18)):
    pal = pal or [(70, 160, 60), (90, 180, 70), (110, 196, 84), (60, 130, 50), (140, 210, 110)]
    m = Model()
    face = [
        "........",
        ".##..##.",
        ".##..##.",
        "...##...",
        "..####..",
        "..####..",
        "..#..#..",
        "........",
    ]

    def face_pat(w, h):
        return [(x, y, face_col) for y, row in enumerate(face) for x, c in enumerate(row) if c == "#"]
    for i, (lx, lz) in enumerate(((-4, 2), (0, 2), (-4, -6), (0, -6))):
        m.cube((lx, 0, lz), (lx + 4, 6, lz + 4), pal, key + "leg%d" % i)
    m.cube((-4, 6, -2), (4, 18, 2), pal, key + "body")
    m.cube((-4, 18, -4), (4, 26, 4), pal, key + "head",
           front=noise_face(key + "face", 8, 8, pal, face_pat))
    return m


def wolf(key="wolf", pal=None, collar=(200, 40, 40)):
    """A tamed wolf (with collar)."""
    pal = pal or [(214, 210, 204), (226, 222, 216), (236, 234, 230), (200, 196, 190)]
    dark = [scale(c, 0.75) for c in pal]
    m = Model()
    for i, (lx, lz) in enumerate(((-3, 3), (1, 3), (-3, -5), (1, -5))):
        m.cube((lx, 0, lz), (lx + 2, 8, lz + 2), pal, key + "leg%d" % i)
    m.cube((-3, 7, -6), (3, 13, 3), pal, key + "body")
    m.cube((-4, 7, 1), (4, 14, 5), pal, key + "mane")
    m.cube((-3.5, 10, 4.6), (3.5, 11.2, 5.2), [collar, scale(collar, 0.85)], key + "collar")
    eyes = lambda w, h: [(1, 2, (30, 30, 30)), (4, 2, (30, 30, 30))]
    m.cube((-3, 10, 5), (3, 16, 9), pal, key + "head", front=noise_face(key + "hf", 6, 6, pal, eyes))
    nose = lambda w, h: [(1, 0, (30, 30, 30))]
    m.cube((-1.5, 10, 9), (1.5, 13, 12), [(236, 232, 226), (228, 224, 218)], key + "snout",
           front=noise_face(key + "sf", 3, 3, [(236, 232, 226)], nose))
    m.cube((-3, 16, 6), (-1, 18, 7), dark, key + "earl")
    m.cube((1, 16, 6), (3, 18, 7), dark, key + "earr")
    m.cube((-1, 9, -9), (1, 11, -6), pal, key + "tail")
    return m


def horse(key="horse", pal=None, mane=(50, 34, 22), hoof=(60, 50, 40)):
    pal = pal or [(150, 90, 50), (160, 98, 56), (170, 106, 60), (140, 84, 46)]
    m = Model()

    def hooves(w, h):
        return [(x, y, hoof) for x in range(w) for y in range(h - 2, h)]
    for i, (lx, lz) in enumerate(((-5, 6), (1, 6), (-5, -10), (1, -10))):
        m.cube((lx, 0, lz), (lx + 4, 13, lz + 4), pal, key + "leg%d" % i,
               front=noise_face(key + "lf%d" % i, 4, 13, pal, hooves),
               side=noise_face(key + "ls%d" % i, 4, 13, pal, hooves))
    m.cube((-5, 12, -11), (5, 22, 11), pal, key + "body")
    m.cube((-2.5, 19, 7), (2.5, 31, 13), pal, key + "neck")
    m.cube((-1, 22, 6), (1, 33, 8), [mane, scale(mane, 1.2)], key + "mane")

    def eye(w, h):
        return [(3, 2, (20, 16, 12))]
    m.cube((-3, 27, 10), (3, 33, 20), pal, key + "head",
           side=noise_face(key + "hs", 10, 6, pal, eye))
    m.cube((-2.5, 27, 20), (2.5, 31, 22), [scale(c, 0.85) for c in pal], key + "muzzle")
    m.cube((-1.5, 9, -13), (1.5, 21, -11), [mane, scale(mane, 1.2)], key + "tail")
    return m


def iron_golem(key="golem"):
    pal = [(196, 190, 178), (208, 202, 190), (220, 214, 202), (184, 178, 166)]
    vine = [(70, 120, 40), (86, 140, 50)]
    m = Model()

    def vines(w, h):
        r = rng("vines", key, w, h)
        return [(r.randrange(w), r.randrange(h), r.choice(vine)) for _ in range(int(w * h * 0.08))]
    m.cube((-6, 0, -3), (-1, 16, 3), pal, key + "legl")
    m.cube((1, 0, -3), (6, 16, 3), pal, key + "legr")
    m.cube((-4.5, 13, -3), (4.5, 18, 3), pal, key + "waist")
    m.cube((-9, 18, -5.5), (9, 30, 5.5), pal, key + "chest",
           front=noise_face(key + "cf", 18, 12, pal, vines), side=noise_face(key + "cs", 11, 12, pal, vines))
    m.cube((-13, 2, -3), (-9, 30, 3), pal, key + "arml")
    m.cube((9, 2, -3), (13, 30, 3), pal, key + "armr")

    def face(w, h):
        return [(2, 4, (150, 30, 20)), (5, 4, (150, 30, 20))] + [(x, 3, (120, 114, 104)) for x in range(1, 7)]
    m.cube((-4, 30, -4), (4, 40, 4), pal, key + "head", front=noise_face(key + "hf", 8, 10, pal, face))
    m.cube((-1, 31, 4), (1, 35, 6), pal, key + "nose")
    return m


def player(key="player", shirt=(40, 160, 170), pants=(50, 60, 150), skin=(220, 168, 130), hair=(80, 52, 30)):
    m = Model()
    sk = [skin, scale(skin, 0.95)]
    m.cube((-4, 0, -2), (0, 12, 2), [pants, scale(pants, 0.9)], key + "legl")
    m.cube((0, 0, -2), (4, 12, 2), [pants, scale(pants, 0.9)], key + "legr")
    m.cube((-4, 12, -2), (4, 24, 2), [shirt, scale(shirt, 0.92)], key + "body")
    m.cube((-8, 12, -2), (-4, 24, 2), sk, key + "arml",
           front=noise_face(key + "alf", 4, 12, sk, lambda w, h: [(x, y, shirt) for x in range(w) for y in range(4)]))
    m.cube((4, 12, -2), (8, 24, 2), sk, key + "armr",
           front=noise_face(key + "arf", 4, 12, sk, lambda w, h: [(x, y, shirt) for x in range(w) for y in range(4)]),
           side=noise_face(key + "ars", 4, 12, sk, lambda w, h: [(x, y, shirt) for x in range(w) for y in range(4)]))

    def face(w, h):
        out = [(x, y, hair) for x in range(8) for y in range(2)]
        out += [(1, 4, (255, 255, 255)), (2, 4, (60, 60, 160)), (5, 4, (60, 60, 160)), (6, 4, (255, 255, 255))]
        out += [(3, 6, scale(skin, 0.7)), (4, 6, scale(skin, 0.7))]
        return out

    def side(w, h):
        return [(x, y, hair) for x in range(8) for y in range(3)] + [(x, y, hair) for x in range(4, 8) for y in range(3, 6)]
    m.cube((-4, 24, -4), (4, 32, 4), sk, key + "head", front=noise_face(key + "hf", 8, 8, sk, face),
           side=noise_face(key + "hs", 8, 8, sk, side), top=noise_face(key + "ht", 8, 8, [hair, scale(hair, 1.15)]))
    return m


def pig(key="pig"):
    pal = [(240, 160, 160), (232, 150, 152), (246, 172, 170)]
    m = Model()
    for i, (lx, lz) in enumerate(((-5, 3), (1, 3), (-5, -7), (1, -7))):
        m.cube((lx, 0, lz), (lx + 4, 6, lz + 4), pal, key + "leg%d" % i)
    m.cube((-5, 6, -8), (5, 14, 8), pal, key + "body")

    def face(w, h):
        return [(1, 2, (20, 20, 20)), (6, 2, (20, 20, 20))]
    m.cube((-4, 8, 6), (4, 16, 12), pal, key + "head", front=noise_face(key + "f", 8, 8, pal, face))
    m.cube((-2, 9, 12), (2, 12, 13), [(226, 130, 140)], key + "snout")
    return m


def cow(key="cow"):
    pal = [(60, 42, 30), (70, 50, 36), (236, 236, 230), (60, 42, 30)]
    m = Model()
    for i, (lx, lz) in enumerate(((-6, 5), (2, 5), (-6, -9), (2, -9))):
        m.cube((lx, 0, lz), (lx + 4, 12, lz + 4), pal, key + "leg%d" % i)
    m.cube((-6, 12, -9), (6, 22, 9), pal, key + "body")

    def face(w, h):
        return [(1, 3, (10, 10, 10)), (6, 3, (10, 10, 10))] + [(x, y, (200, 170, 160)) for x in range(2, 6) for y in range(5, 8)]
    m.cube((-4, 16, 9), (4, 24, 15), [(60, 42, 30), (236, 236, 230)], key + "head",
           front=noise_face(key + "f", 8, 8, [(60, 42, 30), (70, 50, 36)], face))
    m.cube((-5, 23, 11), (-4, 25, 12), [(220, 220, 210)], key + "hornl")
    m.cube((4, 23, 11), (5, 25, 12), [(220, 220, 210)], key + "hornr")
    return m
