"""Gallery pictures: one small isometric diorama (or flat showcase) per shot,
each lit and coloured to match its mod."""
import math

from PIL import Image, ImageDraw

from . import modtex as M
from . import scenery as S
from . import textures as T
from . import voxel as V
from .common import rng, scale
from .packs import FURNITURE

LAND = (1280, 720)
PORTRAIT = (720, 1280)
DAY = (1.0, 1.0, 1.0)
NIGHT = (0.46, 0.52, 0.78)
DUSK = (0.76, 0.7, 0.84)
SUNSET = (1.0, 0.84, 0.74)
HAZE_DAY = [(160, 190, 232), (128, 166, 216)]
HAZE_SUNSET = [(190, 120, 130), (150, 90, 120)]
HAZE_NIGHT = [(30, 40, 80), (22, 30, 62)]

_BASE = {}


def blocks(**over):
    if not _BASE:
        _BASE.update(S.base_blocks())
    b = dict(_BASE)
    b.update(over)
    return b


def shot(size, world, sky, key, tint=DAY, glow=None, align=0.55, margin=None, max_w=None, zoom=1.0, focus=None,
         target=None, **bg):
    w, h = size
    m = margin or (0.07, 0.09, 0.07, 0.06)
    rect = (int(w * m[0]), int(h * m[1]), int(w * (1 - m[2])), int(h * (1 - m[3])))
    img = S.backdrop(size, sky, key, **bg)
    cam = V.fit_camera(world, rect, max_w=max_w, align=align)
    if zoom != 1.0 or target:
        if target:
            target = (target[0] * w, target[1] * h)
        cam = V.zoomed(cam, zoom, focus, target)
    r = V.Renderer(world, cam, tint)
    layer = r.render(size)
    out = img.convert("RGBA")
    out.alpha_composite(layer)
    if glow is None:
        glow = 1.0 if tint != DAY else 0.0
    if glow:
        return V.add_glows(out, r.screen_lights(), glow)
    return out.convert("RGB")


def particles(img, key, count, cols, sizes=(3, 6), region=None, shape="square"):
    r = rng("particles", key)
    d = ImageDraw.Draw(img)
    w, h = img.size
    x0, y0, x1, y1 = region or (0, 0, w, h)
    for _ in range(count):
        x, y = r.randrange(x0, x1), r.randrange(y0, y1)
        s = r.randrange(sizes[0], sizes[1] + 1)
        c = r.choice(cols)
        if shape == "sparkle":
            d.rectangle([x - s, y - 1, x + s, y + 1], fill=c)
            d.rectangle([x - 1, y - s, x + 1, y + s], fill=c)
            d.rectangle([x - 2, y - 2, x + 2, y + 2], fill=c)
        else:
            d.rectangle([x, y, x + s - 1, y + s - 1], fill=c)
    return img


def spot(heights, x, z):
    return heights[(x, z)] + 1


def put(world, model, heights, x, z, facing="+z", dx=0.5, dz=0.5):
    model.place(world, x + dx, spot(heights, x, z), z + dz, facing)


def clear_above(world, x, z, y0, y1=30):
    for y in range(y0, y1):
        world.set(x, y, z, None)


def tree_spots(key, nx, nz, count, spacing=4, border=2, avoid=None):
    r = rng("treespots", key)
    pts = []
    tries = 0
    while len(pts) < count and tries < 500:
        tries += 1
        x, z = r.randrange(border, nx - border), r.randrange(border, nz - border)
        if avoid and avoid(x, z):
            continue
        if all(abs(x - a) + abs(z - b) >= spacing for a, b in pts):
            pts.append((x, z))
    return pts


# ------------------------------------------------------------ buildings

def crenellate(world, x0, z0, x1, z1, y, block):
    for x in range(x0, x1 + 1):
        for z in range(z0, z1 + 1):
            if (x in (x0, x1) or z in (z0, z1)) and (x + z) % 2 == 0:
                world.set(x, y, z, block)


def ring(world, x0, z0, x1, z1, y0, y1, block, alt=None, alt_rate=0.0, key="ring"):
    r = rng("ringwall", key)
    for x in range(x0, x1 + 1):
        for z in range(z0, z1 + 1):
            if x in (x0, x1) or z in (z0, z1):
                for y in range(y0, y1 + 1):
                    b = alt if alt and r.random() < alt_rate * (1.6 if y == y0 else 1.0) else block
                    world.set(x, y, z, b)


def tower(world, cx, cz, rad, y0, y1, block, alt=None, key="tower", flag=None):
    ring(world, cx - rad, cz - rad, cx + rad, cz + rad, y0, y1, block, alt, 0.15, key)
    world.fill(cx - rad + 1, y1, cz - rad + 1, cx + rad - 1, y1, cz + rad - 1, block)
    crenellate(world, cx - rad, cz - rad, cx + rad, cz + rad, y1 + 1, block)
    if flag:
        S.flag_board(world, cx, y1 + 1, cz, flag)


def castle(world, x0, z0, x1, z1, y, gate_x, wall_h=4, tower_h=7, keep=True, flag=(190, 40, 40), torches=True):
    ring(world, x0, z0, x1, z1, y, y + wall_h - 1, "stonebrick", "mossy_brick", 0.12, "castle%d%d" % (x0, z0))
    crenellate(world, x0, z0, x1, z1, y + wall_h, "stonebrick")
    for cx, cz in ((x0, z0), (x1, z0), (x0, z1), (x1, z1)):
        tower(world, cx, cz, 1, y, y + tower_h, "stonebrick", "mossy_brick", "t%d%d" % (cx, cz), flag)
    for gx in (gate_x, gate_x + 1):
        for yy in range(y, y + 3):
            world.set(gx, yy, z1, None)
    if keep:
        kx0, kz0 = (x0 + x1) // 2 - 2, (z0 + z1) // 2 - 2
        ring(world, kx0, kz0, kx0 + 4, kz0 + 4, y, y + tower_h + 1, "stonebrick", "mossy_brick", 0.1, "keep")
        world.fill(kx0 + 1, y + tower_h + 1, kz0 + 1, kx0 + 3, y + tower_h + 1, kz0 + 3, "stonebrick")
        crenellate(world, kx0, kz0, kx0 + 4, kz0 + 4, y + tower_h + 2, "stonebrick")
        for yy in (y + 2, y + 5):
            world.set(kx0 + 2, yy, kz0 + 4, "glass")
            world.set(kx0 + 4, yy, kz0 + 2, "glass")
        S.flag_board(world, kx0 + 2, y + tower_h + 2, kz0 + 2, flag)
    if torches:
        S.torch_board(world, gate_x - 1, y, z1 + 1)
        S.torch_board(world, gate_x + 2, y, z1 + 1)


def house(world, x0, z0, y, w, d, h=3, wall="planks", frame="log", base="cobblestone", roof="dark_planks",
          window="glass", door_x=None):
    x1, z1 = x0 + w - 1, z0 + d - 1
    for x in range(x0, x1 + 1):
        for z in range(z0, z1 + 1):
            world.set(x, y - 1, z, base)
            if x in (x0, x1) or z in (z0, z1):
                corner = x in (x0, x1) and z in (z0, z1)
                for yy in range(y, y + h):
                    world.set(x, yy, z, frame if corner else (base if yy == y else wall))
    for yy in range(y, y + h):
        for x in range(x0 + 1, x1):
            for z in range(z0 + 1, z1):
                world.set(x, yy, z, None)
    mid_x = (x0 + x1) // 2
    for (x, z) in ((x0 + 1, z1), (x1 - 1, z1), (x1, z0 + 1), (x1, z1 - 1)):
        if x != (door_x if door_x is not None else mid_x):
            world.set(x, y + 1, z, window)
    dx = door_x if door_x is not None else mid_x
    world.set(dx, y, z1, None)
    world.set(dx, y + 1, z1, None)
    # Gable roof running along x.
    i = 0
    while z0 - 1 + i <= z1 + 1 - i:
        for x in range(x0 - 1, x1 + 2):
            for z in (z0 - 1 + i, z1 + 1 - i):
                world.set(x, y + h + i, z, roof)
        for z in range(z0 + i, z1 - i + 1):
            world.set(x0, y + h + i, z, wall)
            world.set(x1, y + h + i, z, wall)
        i += 1
    for x in range(x0 - 1, x1 + 2):
        for z in range(z0 - 1 + i - 1, z1 + 2 - i):
            world.set(x, y + h + i - 1, z, roof)


def fence_line(world, pts, y_of, tex):
    post = tex
    pset = set(pts)
    for (x, z) in pts:
        y = y_of(x, z)
        world.add_box(V.Box((x + 6 / 16, y, z + 6 / 16), (x + 10 / 16, y + 1, z + 10 / 16), post, post, post))
        for dx, dz in ((1, 0), (0, 1)):
            if (x + dx, z + dz) in pset:
                for ry in (6 / 16, 12 / 16):
                    if dx:
                        lo = (x + 10 / 16, y + ry, z + 7 / 16)
                        hi = (x + 1 + 6 / 16, y + ry + 3 / 16, z + 9 / 16)
                    else:
                        lo = (x + 7 / 16, y + ry, z + 10 / 16)
                        hi = (x + 9 / 16, y + ry + 3 / 16, z + 1 + 6 / 16)
                    world.add_box(V.Box(lo, hi, post, post, post))


def campfire(world, x, y, z):
    log = T.log_side("campfire")
    top = T.log_top("campfire")
    world.add_box(V.Box((x + 0.1, y, z + 0.3), (x + 0.9, y + 0.2, z + 0.45), top, log, log))
    world.add_box(V.Box((x + 0.1, y, z + 0.6), (x + 0.9, y + 0.2, z + 0.75), top, log, log))
    world.add_box(V.Box((x + 0.3, y + 0.2, z + 0.1), (x + 0.45, y + 0.38, z + 0.9), top, log, log))
    world.add_box(V.Box((x + 0.58, y + 0.2, z + 0.1), (x + 0.73, y + 0.38, z + 0.9), top, log, log))
    flame = Image.new("RGBA", (8, 10), (0, 0, 0, 0))
    d = ImageDraw.Draw(flame)
    d.polygon([(1, 9), (0, 5), (2, 2), (3, 4), (4, 0), (6, 3), (7, 6), (7, 9)], fill=(255, 150, 40, 255))
    d.polygon([(2, 9), (2, 6), (4, 3), (5, 6), (6, 9)], fill=(255, 220, 90, 255))
    d.rectangle([3, 7, 4, 9], fill=(255, 250, 210, 255))
    world.add_board(V.Billboard((x, y + 0.25, z), flame, 0.9, emissive=True))
    world.add_light((x + 0.5, y + 0.6, z + 0.5), (255, 160, 70), 2.8)


def puff(world, x, y, z, size=1.4, key="puff", col=(255, 255, 255)):
    r = rng("puff", key, x, z)
    img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for _ in range(9):
        cx, cy = r.randrange(3, 13), r.randrange(4, 14)
        s = r.randrange(2, 4)
        k = r.choice([0.78, 0.86, 0.93, 0.98])
        d.rectangle([cx - s, cy - s, cx + s, cy + s], fill=scale(col, k) + (230,))
    world.add_board(V.Billboard((x, y, z), img, size))


def furniture(world, kind, x, y, z, tex, turn=0):
    """Place one of the pack's furniture blocks as boxes built from the very
    same cubes and UVs as its block model. turn = quarter turns."""
    piece = FURNITURE[kind]
    img = tex[piece["texture"]]
    for (ox, oy, oz), (sx, sy, sz), (u, v) in piece["cubes"]:
        lo = [ox, oy, oz]
        hi = [ox + sx, oy + sy, oz + sz]
        for _ in range(turn % 4):
            lo, hi = [-hi[2], lo[1], lo[0]], [-lo[2], hi[1], hi[0]]
        top = img.crop((u, v, u + max(1, sx), v + max(1, sz)))
        xf = img.crop((u, v, u + max(1, sz), v + max(1, sy)))
        zf = img.crop((u, v, u + max(1, sx), v + max(1, sy)))
        if turn % 2:
            top = top.transpose(Image.ROTATE_90)
            xf, zf = zf, xf
        box = V.Box((x + 0.5 + lo[0] / 16, y + lo[1] / 16, z + 0.5 + lo[2] / 16),
                    (x + 0.5 + hi[0] / 16, y + hi[1] / 16, z + 0.5 + hi[2] / 16), top, xf, zf,
                    emissive=kind == "table_lamp")
        world.add_box(box)
    if kind == "table_lamp":
        world.add_light((x + 0.5, y + 0.6, z + 0.5), (255, 206, 130), 3.4)


def rug(world, x0, z0, x1, z1, y, col_a, col_b):
    a = T.wool("rug_a", col_a)
    b = T.wool("rug_b", col_b)
    for x in range(x0, x1 + 1):
        for z in range(z0, z1 + 1):
            t = b if (x in (x0, x1) or z in (z0, z1)) else a
            world.add_box(V.Box((x, y, z), (x + 1, y + 1 / 16, z + 1), t, t, t))


# ================================================================ castle

def castle_blocks():
    t = M.castle()
    return blocks(stonebrick=V.Block(t["textures/blocks/stonebrick.png"]),
                  mossy_brick=V.Block(t["textures/blocks/stonebrick_mossy.png"]),
                  cobblestone=V.Block(t["textures/blocks/cobblestone.png"]))


def castle_1():
    w = V.World(castle_blocks())
    n = 24
    flat = {}
    for x in range(n):
        for z in range(n):
            if 3 <= x <= 20 and 3 <= z <= 20:
                flat[(x, z)] = 1 if (x in (3, 20) or z in (3, 20)) else 3
    hm = S.terrain(w, "castle1", n, n, base=3, amp=2, water=2, flat=flat)
    castle(w, 5, 5, 18, 18, 4, 11)
    for x in (11, 12):
        w.set(x, 2, 20, "planks")
        for z in (21, 22, 23):
            w.set(x, hm[(x, z)], z, "path")
        w.set(x, 3, 19, "path")
    for (x, z) in ((1, 3), (1, 12), (2, 21), (21, 1), (22, 10), (21, 22)):
        S.oak(w, x, hm[(x, z)] + 1, z, 4)
    S.scatter_plants(w, hm, "castle1", 0.12, ["poppy", "dandelion", "grass", "grass"])
    S.iron_golem().place(w, 14.5, 4, 20.0, "+z")
    S.player().place(w, 11.9, hm[(11, 22)] + 1, 22.5, "-z")
    return shot(LAND, w, "day", "castle1", sun=(0.84, 0.16, 96), mountain_cols=HAZE_DAY, cloud_count=6)


def castle_2():
    w = V.World(castle_blocks())
    flat = {(x, z): 3 for x in range(14) for z in range(12)}
    hm = S.terrain(w, "castle2", 14, 12, base=3, amp=1, flat=flat)
    y = 4
    ring(w, 0, 1, 13, 6, y, y + 4, "stonebrick", "mossy_brick", 0.2, "gatehouse")
    crenellate(w, 0, 1, 13, 6, y + 5, "stonebrick")
    for cx in (2, 11):
        tower(w, cx, 6, 1, y, y + 8, "stonebrick", "mossy_brick", "gt%d" % cx, (40, 80, 170))
    for gx in (6, 7):
        for yy in range(y, y + 3):
            w.set(gx, yy, 6, None)
    w.set(6, y + 3, 6, "cobblestone")
    w.set(7, y + 3, 6, "cobblestone")
    for z in range(7, 12):
        for x in (6, 7):
            w.set(x, 3, z, "path")
    for z in (8, 10):
        S.torch_board(w, 5, y, z)
        S.torch_board(w, 8, y, z)
    S.player().place(w, 7.0, y, 9.6, "+z")
    S.iron_golem().place(w, 10.5, y, 9.0, "+z")
    S.scatter_plants(w, hm, "castle2", 0.15, ["poppy", "grass", "grass", "dandelion"], avoid={(6, z) for z in range(12)} | {(7, z) for z in range(12)})
    return shot(LAND, w, "sunset", "castle2", tint=SUNSET, glow=0.7, sun=(0.16, 0.3, 112),
                mountain_cols=HAZE_SUNSET, cloud_count=5)


def castle_3():
    w = V.World(castle_blocks())
    flat = {(x, z): 4 for x in range(2, 7) for z in range(2, 7)}
    hm = S.terrain(w, "castle3", 9, 9, base=4, amp=2, flat=flat, deep="cobblestone")
    y = 5
    ring(w, 2, 2, 6, 6, y, y + 12, "stonebrick", "mossy_brick", 0.1, "tall")
    w.fill(3, y + 12, 3, 5, y + 12, 5, "stonebrick")
    crenellate(w, 2, 2, 6, 6, y + 13, "stonebrick")
    for yy in (y + 3, y + 7, y + 10):
        w.set(4, yy, 6, "lamp")
        w.set(6, yy, 4, "lamp")
    w.set(4, y, 6, None)
    w.set(4, y + 1, 6, None)
    S.flag_board(w, 4, y + 13, 4, (200, 50, 40))
    S.torch_board(w, 3, y, 7)
    S.torch_board(w, 5, y, 7)
    S.oak(w, 7, hm[(7, 1)] + 1, 1, 4)
    S.scatter_plants(w, hm, "castle3", 0.3, ["grass", "poppy"])
    return shot(PORTRAIT, w, "night", "castle3", tint=NIGHT, glow=1.0, align=0.75, margin=(0.08, 0.2, 0.08, 0.04),
                moon=(0.72, 0.1, 112, 0), star_count=220, cloud_count=3)


def castle_4():
    w = V.World(castle_blocks())
    flat = {(x, z): 3 for x in range(3, 15) for z in range(3, 15)}
    hm = S.terrain(w, "castle4", 18, 18, base=3, amp=3, flat=flat)
    r = rng("ruins")
    for x in range(4, 14):
        for z in range(4, 14):
            if x in (4, 13) or z in (4, 13):
                hgt = r.choice([0, 1, 2, 2, 3, 4, 4, 5]) if not (7 <= x <= 9 and z == 13) else 0
                for yy in range(4, 4 + hgt):
                    w.set(x, yy, z, r.choice(["mossy_brick", "mossy_brick", "stonebrick", "cobblestone"]))
    tower(w, 4, 4, 1, 4, 9, "stonebrick", "mossy_brick", "ruin_t")
    for _ in range(8):
        x, z = r.randrange(5, 13), r.randrange(5, 13)
        w.set(x, 4, z, r.choice(["mossy_brick", "cobblestone"]))
    for (x, z) in ((1, 14), (15, 2), (16, 11), (8, 16), (13, 8)):
        S.oak(w, x, hm[(x, z)] + 1 if w.get(x, 4, z) is None else 5, z, 5)
    S.scatter_plants(w, hm, "castle4", 0.3, ["grass", "grass", "poppy", "cornflower"])
    S.player().place(w, 8.5, 4, 14.5, "-x")
    return shot(LAND, w, "morning", "castle4", sun=(0.15, 0.18, 80), mountain_cols=HAZE_DAY, cloud_count=5,
                zoom=1.3, focus=(9, 4, 10))


# ============================================================ lush trees

def lush_blocks():
    t = M.lush()
    return blocks(
        leaves=V.Block(T.tinted(t["textures/blocks/leaves_oak.png"], M.LUSH_GREEN), opaque=False),
        birch_leaves=V.Block(T.tinted(t["textures/blocks/leaves_birch.png"], M.LUSH_BIRCH), opaque=False),
        log=V.Block(t["textures/blocks/log_oak_top.png"], t["textures/blocks/log_oak.png"]),
        birch_log=V.Block(t["textures/blocks/log_birch_top.png"], t["textures/blocks/log_birch.png"]),
    )


def trees_1():
    w = V.World(lush_blocks())
    hm = S.terrain(w, "trees1", 20, 20, base=3, amp=3)
    r = rng("trees1")
    for (x, z) in tree_spots("trees1", 20, 20, 13, spacing=5):
        if r.random() < 0.6:
            S.oak(w, x, hm[(x, z)] + 1, z, r.randrange(4, 6))
        else:
            S.oak(w, x, hm[(x, z)] + 1, z, r.randrange(5, 7), "birch_leaves", "birch_log")
    S.scatter_plants(w, hm, "trees1", 0.22, ["grass", "grass", "poppy", "dandelion", "tulip", "daisy"])
    return shot(LAND, w, "day", "trees1", sun=(0.86, 0.14, 90), mountain_cols=HAZE_DAY, cloud_count=6)


def trees_2():
    w = V.World(lush_blocks())
    flat = {(x, z): 2 for x in range(10, 15) for z in range(10, 15) if (x - 12) ** 2 + (z - 12) ** 2 <= 5}
    hm = S.terrain(w, "trees2", 16, 16, base=4, amp=2, water=3, flat=flat)
    S.big_oak(w, 5, hm[(5, 5)] + 1, 5, 7)
    S.oak(w, 13, hm[(13, 3)] + 1, 3, 5, "birch_leaves", "birch_log")
    S.oak(w, 2, hm[(2, 13)] + 1, 13, 4)
    S.scatter_plants(w, hm, "trees2", 0.3, ["grass", "poppy", "dandelion", "daisy", "cornflower"])
    S.player().place(w, 8.5, spot(hm, 8, 9), 9.5, "+z")
    S.wolf().place(w, 9.8, spot(hm, 9, 10), 10.5, "+z")
    return shot(LAND, w, "morning", "trees2", sun=(0.12, 0.2, 84), mountain_cols=HAZE_DAY, cloud_count=4,
                zoom=1.25, focus=(8, 4, 9))


def trees_3():
    w = V.World(lush_blocks())
    flat = {(x, z): 2 for x in range(18) for z in range(18) if abs(x - z * 0.6 - 3) < 1.2}
    hm = S.terrain(w, "trees3", 18, 18, base=4, amp=2, water=3, flat=flat, shore="dirt")
    r = rng("trees3")
    for (x, z) in tree_spots("trees3", 18, 18, 11, spacing=4, avoid=lambda x, z: abs(x - z * 0.6 - 3) < 3):
        S.oak(w, x, hm[(x, z)] + 1, z, r.randrange(5, 8), "birch_leaves", "birch_log")
    S.scatter_plants(w, hm, "trees3", 0.25, ["grass", "grass", "tulip", "daisy"])
    return shot(LAND, w, "sunset", "trees3", tint=SUNSET, glow=0.0, sun=(0.8, 0.4, 120),
                mountain_cols=HAZE_SUNSET, cloud_count=5)


# ============================================================== creepers

def creepers_1():
    w = V.World(blocks())
    flat = {(x, z): 3 for x in range(3, 11) for z in range(2, 9)}
    hm = S.terrain(w, "creep1", 18, 18, base=3, amp=2, flat=flat)
    house(w, 4, 3, 4, 6, 5)
    for (x, z) in ((14, 3), (2, 12), (13, 1)):
        S.oak(w, x, hm[(x, z)] + 1, z, 5)
    S.scatter_plants(w, hm, "creep1", 0.32, ["poppy", "dandelion", "tulip", "cornflower", "grass", "grass"],
                     avoid={(x, z) for x in range(3, 11) for z in range(2, 10)})
    for i, (x, z, f) in enumerate(((9, 13, "+z"), (12, 11, "+x"), (6, 14, "+x"))):
        S.creeper("c%d" % i).place(w, x + 0.5, spot(hm, x, z), z + 0.5, f)
    return shot(LAND, w, "day", "creep1", sun=(0.16, 0.14, 90), mountain_cols=HAZE_DAY, cloud_count=6,
                zoom=2.0, focus=(9, 4, 12), target=(0.5, 0.56))


def creepers_2():
    w = V.World(blocks())
    flat = {(x, z): 3 for x in range(14) for z in range(14)}
    hm = S.terrain(w, "creep2", 14, 14, base=3, amp=1, flat=flat)
    house(w, 2, 2, 4, 7, 5, wall="planks", window="glass")
    puff(w, 6, 4, 9, 1.6, "p1")
    puff(w, 7, 4, 8, 1.2, "p2")
    puff(w, 5, 4.6, 8, 1.0, "p3")
    S.creeper("c2").place(w, 10.5, 4, 9.5, "-x")
    S.player().place(w, 8.5, 4, 11.5, "-z")
    S.scatter_plants(w, hm, "creep2", 0.2, ["grass", "poppy", "dandelion"],
                     avoid={(x, z) for x in range(1, 11) for z in range(1, 11)})
    S.oak(w, 12, 4, 2, 5)
    return shot(LAND, w, "day", "creep2", sun=(0.82, 0.14, 90), mountain_cols=HAZE_DAY, cloud_count=5,
                zoom=1.6, focus=(7, 4, 8), target=(0.5, 0.55))


def creepers_3():
    w = V.World(blocks())
    hm = S.terrain(w, "creep3", 12, 12, base=3, amp=2, cell=6.0)
    for i, (x, z, f) in enumerate(((3, 7, "+x"), (5, 9, "+z"), (8, 9, "+z"), (9, 5, "+x"))):
        S.creeper("s%d" % i).place(w, x + 0.5, spot(hm, x, z), z + 0.5, f)
    S.player().place(w, 6.5, spot(hm, 6, 6), 6.5, "+z")
    S.torch_board(w, 7, spot(hm, 7, 6), 6)
    S.oak(w, 1, spot(hm, 1, 1), 1, 5)
    S.oak(w, 9, spot(hm, 9, 1), 1, 4)
    S.scatter_plants(w, hm, "creep3", 0.2, ["grass", "grass", "poppy"])
    return shot(LAND, w, "dusk", "creep3", tint=DUSK, glow=0.8, sun=(0.8, 0.3, 110), mountain_cols=HAZE_SUNSET,
                cloud_count=4, star_count=40, zoom=1.9, focus=(6, 4, 8), target=(0.5, 0.56))


# ================================================================ lights

def light_blocks():
    t = M.lights()
    torch = t["textures/blocks/torch_on.png"]
    return blocks(
        glowstone=V.Block(t["textures/blocks/glowstone.png"], emissive=True, light=((255, 200, 110), 2.6)),
        lamp=V.Block(t["textures/blocks/redstone_lamp_on.png"], emissive=True, light=((255, 196, 110), 2.4)),
        pumpkin_lit=V.Block(T.pumpkin_side("top"), t["textures/blocks/pumpkin_face_on.png"], emissive=True,
                            light=((255, 170, 70), 2.8)),
    ), torch


def lamp_post(world, x, y, z, hgt=2):
    for i in range(hgt):
        world.set(x, y + i, z, "cobblestone")
    world.set(x, y + hgt, z, "lamp")


def lights_1():
    b, torch = light_blocks()
    w = V.World(b)
    flat = {(x, z): 3 for x in range(20) for z in range(16)}
    hm = S.terrain(w, "lights1", 20, 16, base=3, amp=1, flat=flat)
    for x in range(20):
        for z in (8, 9):
            w.set(x, 3, z, "path")
    house(w, 2, 2, 4, 6, 5, window="lamp", door_x=4)
    house(w, 11, 1, 4, 7, 6, window="lamp", door_x=14, roof="planks", wall="planks")
    w.set(3, 4, 7, "pumpkin_lit")
    w.set(16, 4, 7, "pumpkin_lit")
    for x in (1, 7, 13, 19):
        lamp_post(w, x, 4, 10)
    for x in (4, 10, 16):
        S.torch_board(w, x, 4, 10, torch)
    S.oak(w, 4, 4, 13, 4)
    S.oak(w, 15, 4, 13, 4)
    S.scatter_plants(w, hm, "lights1", 0.12, ["grass", "poppy"], avoid={(x, z) for x in range(20) for z in range(7, 11)})
    S.player().place(w, 9.5, 4, 8.8, "+z")
    return shot(LAND, w, "night", "lights1", tint=NIGHT, glow=1.0, moon=(0.12, 0.14, 80, 2), star_count=200,
                cloud_count=3, mountain_cols=HAZE_NIGHT, zoom=1.3, focus=(10, 4, 8))


def lights_2():
    b, torch = light_blocks()
    w = V.World(b)
    flat = {(x, z): 1 for x in range(6, 11) for z in range(7, 12)}
    hm = S.terrain(w, "lights2", 16, 16, base=3, amp=3, top="stone", fill="stone", deep="stone", water=2,
                   shore="stone", flat=flat, ores=(["coal_ore", "iron_ore"], 0.05))
    r = rng("grotto")
    for (x, z) in ((3, 3), (12, 4), (4, 12), (13, 12), (8, 3), (2, 8)):
        y = spot(hm, x, z)
        hgt = r.randrange(2, 5)
        for i in range(hgt):
            w.set(x, y + i, z, "glowstone" if i >= hgt - 2 else "stone")
        for dx, dz in ((1, 0), (0, 1), (-1, 0)):
            if r.random() < 0.6:
                w.set(x + dx, spot(hm, x + dx, z + dz), z + dz, "glowstone")
    for (x, z) in ((10, 6), (5, 6), (11, 13)):
        S.torch_board(w, x, spot(hm, x, z), z, torch)
    S.player().place(w, 6.5, spot(hm, 6, 13), 13.5, "+x")
    return shot(LAND, w, "dusk", "lights2", tint=(0.4, 0.4, 0.6), glow=1.0, star_count=120, cloud_count=0,
                mountain_cols=HAZE_NIGHT)


def lights_3():
    b, torch = light_blocks()
    w = V.World(b)
    flat = {(x, z): 3 for x in range(16) for z in range(16)}
    hm = S.terrain(w, "lights3", 16, 16, base=3, amp=1, flat=flat)
    for x in range(3, 13):
        for z in range(3, 13):
            if x in (3, 12) or z in (3, 12):
                if not (7 <= x <= 8 and z == 12):
                    w.set(x, 4, z, "leaves")
    for x in (7, 8):
        for z in range(4, 16):
            w.set(x, 3, z, "path")
    for (x, z) in ((3, 3), (12, 3), (3, 12), (12, 12)):
        lamp_post(w, x, 4, z, 2)
    for (x, z) in ((5, 6), (10, 6), (6, 9), (9, 9)):
        w.set(x, 4, z, "pumpkin_lit")
    house(w, 5, 0, 4, 6, 3, window="lamp", door_x=7)
    S.scatter_plants(w, hm, "lights3", 0.35, ["tulip", "poppy", "daisy", "grass"],
                     avoid={(x, z) for x in range(6, 10) for z in range(16)})
    return shot(LAND, w, "dusk", "lights3", tint=DUSK, glow=0.9, star_count=60, cloud_count=3, mountain_cols=HAZE_SUNSET)


def lights_4():
    b, torch = light_blocks()
    w = V.World(b)
    w.fill(0, 0, 0, 9, 0, 3, "dark_planks")
    for i, top in enumerate(["glowstone", "lamp", "pumpkin_lit", None]):
        x = [1, 3, 5, 8][i]
        w.set(x, 1, 1 + (i % 2), "cobblestone")
        w.set(x, 2, 1 + (i % 2), "cobblestone")
        if top:
            w.set(x, 3, 1 + (i % 2), top)
        else:
            S.torch_board(w, x, 3, 1 + (i % 2), torch, light=((255, 190, 100), 3.0))
    return shot(LAND, w, "night", "lights4", tint=NIGHT, glow=0.85, star_count=150, cloud_count=0,
                margin=(0.1, 0.14, 0.1, 0.1))


# ================================================================ wolves

GREY_WOLF = [(150, 144, 138), (164, 158, 150), (176, 170, 162), (138, 132, 126)]


def wolves_1():
    w = V.World(blocks())
    hm = S.terrain(w, "wolf1", 12, 12, base=3, amp=2, top="snow_grass")
    for (x, z) in ((1, 1), (6, 1), (1, 6), (10, 2), (2, 10), (10, 0)):
        S.spruce(w, x, spot(hm, x, z), z, 7, snowy=True)
    pack = [(6, 7, "+z", (200, 40, 40)), (8, 6, "+x", (40, 90, 200)), (5, 9, "+x", (240, 180, 40)),
            (9, 9, "+z", (60, 170, 70))]
    for i, (x, z, f, c) in enumerate(pack):
        S.wolf("w%d" % i, pal=GREY_WOLF, collar=c).place(w, x + 0.5, spot(hm, x, z), z + 0.5, f)
    S.player(shirt=(170, 60, 50)).place(w, 7.5, spot(hm, 7, 10), 10.5, "+z")
    img = shot(LAND, w, "snow", "wolf1", sun=(0.82, 0.15, 80), mountain_cols=[(200, 214, 236), (176, 196, 224)],
               cloud_count=4, zoom=2.0, focus=(7, 4, 8), target=(0.5, 0.56))
    return particles(img, "snow1", 220, [(255, 255, 255), (236, 242, 250)], (2, 5))


def wolves_2():
    w = V.World(blocks())
    flat = {(x, z): 3 for x in range(2, 9) for z in range(2, 9)}
    hm = S.terrain(w, "wolf2", 10, 10, base=3, amp=2, flat=flat)
    campfire(w, 5, 4, 5)
    for i, (x, z, f) in enumerate(((3, 5, "+x"), (5, 3, "+z"), (7, 6, "-x"), (4, 7, "+x"))):
        S.wolf("n%d" % i).place(w, x + 0.5, 4, z + 0.5, f)
    S.player().place(w, 6.5, 4, 8.0, "-z")
    for (x, z) in ((0, 0), (4, 0), (0, 4), (8, 0), (0, 8)):
        S.spruce(w, x, spot(hm, x, z), z, 6)
    S.scatter_plants(w, hm, "wolf2", 0.2, ["grass"], avoid=set(flat))
    return shot(LAND, w, "night", "wolf2", tint=NIGHT, glow=1.0, moon=(0.84, 0.14, 90, 1), star_count=240,
                cloud_count=2, mountain_cols=HAZE_NIGHT, zoom=2.1, focus=(5, 4, 6), target=(0.5, 0.56))


def wolves_3():
    w = V.World(blocks())

    def path_z(x):
        return int(4 + 2 * math.sin(x / 2.5))
    hm = S.terrain(w, "wolf3", 14, 10, base=3, amp=1)
    for x in range(14):
        for dz in (0, 1):
            w.set(x, hm[(x, path_z(x) + dz)], path_z(x) + dz, "path")
    S.player().place(w, 8.5, spot(hm, 8, path_z(8)), path_z(8) + 1.0, "+x")
    for i, x in enumerate((6, 4)):
        S.wolf("f%d" % i).place(w, x + 0.5, spot(hm, x, path_z(x)), path_z(x) + 0.5 + i * 0.6, "+x")
    for (x, z) in ((2, 0), (11, 0), (0, 8), (6, 0)):
        S.oak(w, x, spot(hm, x, z), z, 5)
    S.scatter_plants(w, hm, "wolf3", 0.25, ["grass", "grass", "dandelion", "poppy"], allowed_top=("grass",))
    return shot(LAND, w, "sunset", "wolf3", tint=SUNSET, glow=0.0, sun=(0.18, 0.3, 120), mountain_cols=HAZE_SUNSET,
                cloud_count=5, zoom=2.0, focus=(7, 4, 5), target=(0.5, 0.58))


# ================================================================= tools

def _band_bg(size, stops, bands=24):
    return S.sky(size, stops, bands)


def _glow_disc(img, cx, cy, rad, col, steps=6):
    layer = Image.new("RGB", img.size, (0, 0, 0))
    d = ImageDraw.Draw(layer)
    for i in range(steps):
        rr = rad * (1 - i / steps)
        k = 0.12 * (i + 1) / steps * (1 + i * 0.3)
        d.ellipse([cx - rr, cy - rr, cx + rr, cy + rr], fill=tuple(int(c * k) for c in col))
    from PIL import ImageChops
    return ImageChops.add(img, layer)


def tools_1():
    t = M.tools()
    img = _band_bg(LAND, [(20, 12, 48), (40, 24, 90), (60, 40, 120), (34, 22, 70)])
    particles(img, "tools1bg", 70, [(120, 110, 200), (160, 150, 230)], (2, 4))
    names = ["sword", "pickaxe", "axe", "shovel", "hoe"]
    shelf_y = 540
    for i, n in enumerate(names):
        cx = 160 + i * 240
        cy = 370 - (24 if i % 2 else 0)
        img = _glow_disc(img, cx, cy, 150, (120, 200, 255))
    plank = T.planks("shelf", M.HONEY_OAK).resize((96, 96), Image.NEAREST)
    for x in range(0, LAND[0], 96):
        img.paste(plank.crop((0, 0, 96, 72)), (x, shelf_y))
    d = ImageDraw.Draw(img)
    d.rectangle([0, shelf_y + 72, LAND[0], shelf_y + 84], fill=(90, 56, 28))
    d.rectangle([0, shelf_y - 6, LAND[0], shelf_y], fill=(236, 186, 120))
    for i, n in enumerate(names):
        cx = 160 + i * 240
        cy = 370 - (24 if i % 2 else 0)
        d.ellipse([cx - 80, shelf_y + 10, cx + 80, shelf_y + 30], fill=(150, 100, 52))
        S.paste_pixel_art(img, t["textures/items/diamond_%s.png" % n], cx, cy, 13)
    particles(img, "tools1", 40, [(255, 255, 255), (200, 240, 255)], (5, 9), (40, 80, 1240, 520), "sparkle")
    return img


def tools_2():
    t = M.tools()
    wall = T.planks("trophy_wall", [(84, 58, 34), (98, 68, 40), (110, 78, 46), (122, 88, 52), (134, 98, 58)])
    tile = wall.resize((128, 128), Image.NEAREST)
    img = Image.new("RGB", LAND)
    for x in range(0, LAND[0], 128):
        for y in range(0, LAND[1], 128):
            img.paste(tile, (x, y))
    torch = M.lights()["textures/blocks/torch_on.png"].crop((4, 4, 12, 16))
    for tx in (70, 1210):
        img = _glow_disc(img, tx, 250, 190, (255, 170, 80), 7)
    frames = [("sword", 360, 220), ("pickaxe", 640, 220), ("axe", 920, 220), ("shovel", 500, 510), ("hoe", 780, 510)]
    d = ImageDraw.Draw(img)
    for n, cx, cy in frames:
        s = 118
        d.rectangle([cx - s - 16, cy - s - 16, cx + s + 16, cy + s + 16], fill=(70, 44, 22))
        d.rectangle([cx - s - 10, cy - s - 10, cx + s + 10, cy + s + 10], fill=(150, 104, 60))
        d.rectangle([cx - s, cy - s, cx + s, cy + s], fill=(176, 128, 84))
        for k in range(0, 2 * s, 16):
            d.rectangle([cx - s + k, cy - s, cx - s + k + 7, cy + s], fill=(166, 120, 78))
        S.paste_pixel_art(img, t["textures/items/diamond_%s.png" % n], cx, cy, 13)
    for tx in (70, 1210):
        S.paste_pixel_art(img, torch, tx, 300, 12)
    particles(img, "tools2", 24, [(255, 255, 255), (210, 240, 255)], (5, 8), (220, 80, 1060, 660), "sparkle")
    return img


def tools_3():
    t = M.tools()
    w = V.World(blocks())
    n = 9
    r = rng("tools3")
    w.fill(0, 0, 0, n - 1, 0, n - 1, "stone")
    for i in range(n):
        for y in range(1, 6):
            for p in ((0, y, i), (i, y, 0)):
                w.set(*p, "diamond_ore" if r.random() < 0.3 else r.choice(["stone", "stone", "stone", "coal_ore"]))
    for (x, z) in ((1, 1), (1, 2), (2, 1)):
        w.set(x, 1, z, "diamond_ore")
    w.set(1, 2, 1, "diamond_ore")
    for (x, z) in ((1, 6), (6, 1)):
        S.torch_board(w, x, 1, z)
    S.player(shirt=(60, 120, 200)).place(w, 3.5, 1, 3.5, "-x")
    w.add_board(V.Billboard((2.2, 1.5, 3.6), t["textures/items/diamond_pickaxe.png"], 0.9, emissive=True))
    w.add_board(V.Billboard((5, 1, 6), t["textures/items/diamond_sword.png"], 0.8, emissive=True))
    w.add_light((2.6, 2.0, 4.0), (110, 210, 255), 2.2)
    img = shot(LAND, w, "cave", "tools3", tint=(0.66, 0.66, 0.78), glow=1.0, cloud_count=0, zoom=1.35,
               focus=(3, 1, 3), target=(0.5, 0.58))
    return particles(img, "tools3", 24, [(220, 250, 255), (160, 230, 255)], (4, 7), (300, 120, 980, 600), "sparkle")


# ============================================================= furniture

def room(world, n, wall_h, wall="planks", upper="wool_white", floor="planks"):
    world.fill(0, 0, 0, n - 1, 0, n - 1, floor)
    for i in range(n):
        for y in range(1, wall_h + 1):
            b = wall if y == 1 else upper
            world.set(0, y, i, b)
            world.set(i, y, 0, b)
    for i in range(n):
        world.set(0, wall_h + 1, i, "dark_planks")
        world.set(i, wall_h + 1, 0, "dark_planks")


def furniture_1():
    tex = M.furniture_textures()
    w = V.World(blocks())
    room(w, 11, 4, upper="wool_light_blue")
    for z in (4, 5, 6):
        for y in (2, 3):
            w.set(0, y, z, "glass")
    for x in (2, 3, 4, 5):
        for y in (1, 2, 3):
            w.set(x, y, 0, "bookshelf")
    rug(w, 3, 3, 8, 8, 1, "#d9c7a2", "#b6543f")
    furniture(w, "oak_table", 5, 1, 5, tex)
    furniture(w, "oak_chair", 5, 1, 7, tex, 2)
    furniture(w, "oak_chair", 7, 1, 5, tex, 3)
    furniture(w, "oak_chair", 3, 1, 5, tex, 1)
    furniture(w, "oak_table", 1, 1, 9, tex)
    furniture(w, "table_lamp", 1, 2, 9, tex)
    furniture(w, "table_lamp", 5, 2, 5, tex)
    furniture(w, "oak_table", 8, 1, 1, tex)
    furniture(w, "table_lamp", 8, 2, 1, tex)
    w.add_board(V.Billboard((1, 1, 1), T.flower("tulip"), 1.0))
    return shot(LAND, w, "dusk", "furn1", tint=(0.7, 0.66, 0.8), glow=0.9, star_count=60, cloud_count=2,
                margin=(0.1, 0.07, 0.1, 0.05), zoom=1.25, focus=(5, 1, 5), target=(0.5, 0.6))


def furniture_2():
    tex = M.furniture_textures()
    w = V.World(blocks())
    room(w, 11, 4, upper="wool_yellow")
    for x in (4, 5, 6):
        for y in (2, 3):
            w.set(x, y, 0, "glass")
    rug(w, 2, 3, 8, 8, 1, "#e9ecec", "#546d1b")
    for x in (4, 5, 6):
        furniture(w, "oak_table", x, 1, 5, tex)
        furniture(w, "oak_chair", x, 1, 4, tex)
        furniture(w, "oak_chair", x, 1, 6, tex, 2)
    furniture(w, "oak_chair", 3, 1, 5, tex, 1)
    furniture(w, "oak_chair", 7, 1, 5, tex, 3)
    furniture(w, "table_lamp", 5, 2, 5, tex)
    furniture(w, "oak_table", 1, 1, 1, tex)
    furniture(w, "table_lamp", 1, 2, 1, tex)
    w.add_board(V.Billboard((9, 1, 1), T.flower("poppy"), 1.0))
    w.add_board(V.Billboard((1, 1, 9), T.flower("daisy"), 1.0))
    return shot(LAND, w, "day", "furn2", sun=(0.84, 0.14, 80), cloud_count=5, margin=(0.1, 0.07, 0.1, 0.05),
                zoom=1.25, focus=(5, 1, 5), target=(0.5, 0.6))


def furniture_3():
    tex = M.furniture_textures()
    w = V.World(blocks())
    room(w, 10, 4, wall="dark_planks", upper="wool_pink", floor="planks")
    for z in range(1, 9):
        for y in (1, 2, 3):
            w.set(0, y, z, "bookshelf")
    for z in (4, 5):
        w.set(0, 2, z, "glass")
    red = T.wool("bed_red", "#a12722")
    white = T.wool("bed_white", "#e9ecec")
    w.add_box(V.Box((5, 1, 1), (7, 1.55, 3), red, red, red))
    w.add_box(V.Box((5, 1, 1), (7, 1.7, 1.6), white, white, white))
    rug(w, 3, 4, 7, 8, 1, "#3aafd9", "#35399d")
    furniture(w, "oak_table", 2, 1, 7, tex)
    furniture(w, "table_lamp", 2, 2, 7, tex)
    furniture(w, "oak_chair", 3, 1, 7, tex, 3)
    furniture(w, "oak_table", 8, 1, 1, tex)
    furniture(w, "table_lamp", 8, 2, 1, tex)
    return shot(LAND, w, "night", "furn3", tint=(0.56, 0.56, 0.76), glow=1.0, star_count=120, cloud_count=0,
                margin=(0.12, 0.07, 0.12, 0.05), zoom=1.2, focus=(4, 1, 4), target=(0.5, 0.58))


def furniture_4():
    tex = M.furniture_textures()
    w = V.World(blocks())
    w.fill(0, 0, 0, 4, 0, 1, "wool_red")
    furniture(w, "oak_chair", 0, 1, 1, tex)
    furniture(w, "oak_table", 2, 1, 0, tex)
    furniture(w, "table_lamp", 2, 2, 0, tex)
    furniture(w, "table_lamp", 4, 1, 1, tex)
    w.add_board(V.Billboard((4, 1, 0), T.flower("tulip"), 1.0))
    return shot(LAND, w, [(96, 70, 60), (140, 96, 74), (200, 144, 100), (236, 190, 140)], "furn4", glow=0.0,
                cloud_count=0, margin=(0.16, 0.12, 0.16, 0.1))


# ================================================================ autumn

def autumn_blocks():
    t = M.autumn()
    grey = T.leaves("autumn_leaves")
    return blocks(
        grass=V.Block(t["textures/blocks/grass_carried.png"], t["textures/blocks/grass_side_carried.png"], T.dirt()),
        leaves=V.Block(T.tinted(grey, (232, 120, 36)), opaque=False),
        leaves_red=V.Block(T.tinted(grey, (200, 60, 36)), opaque=False),
        leaves_yellow=V.Block(T.tinted(grey, (236, 184, 40)), opaque=False),
        birch_leaves=V.Block(T.tinted(grey, (240, 200, 60)), opaque=False),
        pumpkin=V.Block(T.pumpkin_side("top"), T.pumpkin_side()),
    )


def autumn_trees(w, hm, key, nx, nz, count, avoid=None, border=2):
    r = rng("autumn", key)
    for (x, z) in tree_spots(key, nx, nz, count, spacing=4, avoid=avoid, border=border):
        kind = r.choice(["leaves", "leaves_red", "leaves_yellow", "birch"])
        if kind == "birch":
            S.oak(w, x, spot(hm, x, z), z, r.randrange(5, 7), "birch_leaves", "birch_log")
        else:
            S.oak(w, x, spot(hm, x, z), z, r.randrange(4, 6), kind)


LEAF_COLS = [(232, 120, 36), (200, 60, 36), (236, 184, 40), (214, 90, 30)]


def autumn_1():
    w = V.World(autumn_blocks())
    hm = S.terrain(w, "aut1", 20, 20, base=3, amp=3)
    autumn_trees(w, hm, "aut1", 20, 20, 14)
    S.scatter_plants(w, hm, "aut1", 0.25, ["dry_grass", "dry_grass", "dandelion"])
    img = shot(LAND, w, "autumn", "aut1", sun=(0.15, 0.16, 84), mountain_cols=[(206, 176, 170), (180, 150, 150)],
               cloud_count=4)
    return particles(img, "aut1leaves", 70, LEAF_COLS, (4, 7))


def autumn_2():
    w = V.World(autumn_blocks())
    flat = {(x, z): 3 for x in range(4, 15) for z in range(4, 15)}
    hm = S.terrain(w, "aut2", 18, 18, base=3, amp=1, flat=flat)
    for x in range(5, 14):
        for z in range(5, 14):
            w.set(x, 3, z, "farmland" if z % 3 else "path")
            if z % 3 and (x * 7 + z * 3) % 4 == 0:
                w.set(x, 4, z, "pumpkin")
            elif z % 3:
                w.add_board(V.Billboard((x, 4, z), T.wheat("aw%d%d" % (x, z)), 0.9))
    for (x, z) in ((3, 14), (4, 15), (15, 4)):
        w.set(x, 4, z, "hay")
    w.set(3, 5, 14, "hay")
    S.player("scarecrow", shirt=(120, 90, 40), pants=(90, 70, 40), skin=(220, 190, 110),
             hair=(200, 170, 60)).place(w, 9.5, 4, 10.5, "+z")
    autumn_trees(w, hm, "aut2", 18, 18, 6, avoid=lambda x, z: (3 <= x <= 15 and 3 <= z <= 15) or x > 10 and z > 6
                 or z > 10 and x > 6, border=1)
    img = shot(LAND, w, "autumn", "aut2", sun=(0.85, 0.15, 84), mountain_cols=[(206, 176, 170), (180, 150, 150)],
               cloud_count=5, zoom=1.3, focus=(9, 4, 9), target=(0.5, 0.56))
    return particles(img, "aut2leaves", 40, LEAF_COLS, (4, 6))


def autumn_3():
    w = V.World(autumn_blocks())
    flat = {(x, z): 2 for x in range(20) for z in range(16) if abs(z - 7 - 2 * math.sin(x / 3)) < 1.3}
    hm = S.terrain(w, "aut3", 20, 16, base=4, amp=2, water=3, flat=flat, shore="dirt")
    autumn_trees(w, hm, "aut3", 20, 16, 12, avoid=lambda x, z: abs(z - 7 - 2 * math.sin(x / 3)) < 3)
    S.scatter_plants(w, hm, "aut3", 0.2, ["dry_grass", "grass"])
    img = shot(LAND, w, "sunset", "aut3", tint=SUNSET, glow=0.0, sun=(0.78, 0.42, 110), mountain_cols=HAZE_SUNSET,
               cloud_count=5)
    return particles(img, "aut3leaves", 50, LEAF_COLS, (4, 6))


# ========================================================== starry skies

def _sky_art():
    t = M.sky()
    sheet = t["textures/environment/moon_phases.png"]
    phases = [sheet.crop(((i % 4) * 32, (i // 4) * 32, (i % 4) * 32 + 32, (i // 4) * 32 + 32)) for i in range(8)]
    return t["textures/environment/sun.png"], phases


def small_island(key, n=11, spruce=True, lit=True):
    w = V.World(blocks())
    hm = S.terrain(w, key, n, n, base=3, amp=2)
    house(w, 3, 3, spot(hm, 4, 4), 5, 4, window="lamp" if lit else "glass")
    for (x, z) in ((9, 2), (2, 9), (9, 8)):
        if spruce:
            S.spruce(w, x, spot(hm, x, z), z, 6)
        else:
            S.oak(w, x, spot(hm, x, z), z, 4)
    S.torch_board(w, 5, spot(hm, 5, 8), 8)
    S.scatter_plants(w, hm, key, 0.15, ["grass"])
    return w, hm


def sky_1():
    sun, phases = _sky_art()
    img = S.sky(LAND, "night")
    S.stars(img, "sky1", 300)
    img = _glow_disc(img, 930, 200, 240, (120, 140, 220), 8)
    S.paste_pixel_art(img, phases[0], 930, 200, 8)
    w, hm = small_island("sky1")
    S.player().place(w, 7.5, spot(hm, 7, 9), 9.5, "+x")
    cam = V.zoomed(V.fit_camera(w, (40, 250, 700, 710)), 1.35, (5, 4, 6), (400, 500))
    r = V.Renderer(w, cam, (0.6, 0.66, 0.9))
    out = img.convert("RGBA")
    out.alpha_composite(r.render(LAND))
    return V.add_glows(out, r.screen_lights(), 1.0)


def sky_2():
    sun, phases = _sky_art()
    img = S.sky(LAND, "sunset")
    S.clouds(img, "sky2", 5, col=(250, 184, 160), alpha=200)
    img = _glow_disc(img, 640, 420, 300, (255, 150, 80), 8)
    S.paste_pixel_art(img, sun, 640, 420, 9)
    S.mountains(img, "sky2a", 500, 90, (120, 70, 110))
    S.mountains(img, "sky2b", 560, 60, (80, 50, 90))
    w, hm = small_island("sky2", 12, spruce=False, lit=False)
    S.player().place(w, 8.5, spot(hm, 8, 9), 9.5, "-x")
    cam = V.fit_camera(w, (700, 260, 1260, 710))
    r = V.Renderer(w, cam, (0.9, 0.7, 0.72))
    out = img.convert("RGBA")
    out.alpha_composite(r.render(LAND))
    return out.convert("RGB")


def sky_3():
    sun, phases = _sky_art()
    img = S.sky(PORTRAIT, "night")
    S.stars(img, "sky3", 260)
    for i, ph in enumerate([phases[k] for k in (4, 3, 2, 1, 0, 7, 6, 5)][1:]):
        a = math.radians(180 - i * 30)
        cx, cy = 360 + 285 * math.cos(a), 400 - 250 * math.sin(a)
        S.paste_pixel_art(img, ph, cx, cy, 4)
    img = _glow_disc(img, 360, 380, 190, (120, 140, 220), 8)
    S.paste_pixel_art(img, phases[0], 360, 380, 7)
    w = V.World(blocks())
    hm = S.terrain(w, "sky3", 9, 9, base=3, amp=2)
    for y in range(spot(hm, 4, 4), spot(hm, 4, 4) + 6):
        for (x, z) in ((3, 3), (5, 3), (3, 5), (5, 5)):
            w.set(x, y, z, "log")
    top = spot(hm, 4, 4) + 6
    w.fill(2, top, 2, 6, top, 6, "planks")
    w.set(4, top + 1, 4, "lamp")
    for (x, z) in ((1, 7), (7, 1), (7, 7)):
        S.spruce(w, x, spot(hm, x, z), z, 6)
    S.player().place(w, 3.5, top + 1, 5.8, "+z")
    cam = V.fit_camera(w, (30, 640, 690, 1250))
    r = V.Renderer(w, cam, NIGHT)
    out = img.convert("RGBA")
    out.alpha_composite(r.render(PORTRAIT))
    return V.add_glows(out, r.screen_lights(), 1.0)


# ================================================================== ores

def ore_blocks():
    t = M.ores()
    over = {k: V.Block(t["textures/blocks/%s.png" % k]) for k in M.ORES}
    return blocks(**over)


ORE_NAMES = list(M.ORES)


def ores_1():
    w = V.World(ore_blocks())
    n = 14
    S.terrain(w, "ores1", n, n, base=10, amp=0, ores=(ORE_NAMES + ["coal_ore", "iron_ore"], 0.16), floating=False)
    for x in range(7, n):
        for z in range(7, n):
            floor = 2 + (max(x, z) - 7) // 2 * 0 + (n - 1 - min(x, z)) // 2
            for y in range(floor, 12):
                w.set(x, y, z, None)
    S.torch_board(w, 8, 5, 8)
    S.torch_board(w, 12, 2, 12)
    S.player().place(w, 10.5, 3, 10.5, "+z")
    return shot(LAND, w, "day", "ores1", sun=(0.86, 0.15, 84), mountain_cols=HAZE_DAY, cloud_count=5,
                tint=(0.94, 0.94, 0.98), glow=0.6)


def ores_2():
    w = V.World(ore_blocks())
    n = 12
    r = rng("ores2")
    w.fill(0, 0, 0, n - 1, 0, n - 1, "stone")
    for i in range(n):
        for y in range(1, 7):
            for p in ((0, y, i), (i, y, 0)):
                w.set(*p, r.choice(ORE_NAMES) if r.random() < 0.3 else "stone")
    for (x, z) in ((4, 7), (8, 3)):
        for y in range(1, 4):
            w.set(x, y, z, "stone")
        w.set(x, 4, z, r.choice(ORE_NAMES))
    for (x, z) in ((1, 4), (4, 1), (1, 9), (9, 1), (6, 8), (9, 6)):
        S.torch_board(w, x, 1, z)
    S.player().place(w, 6.5, 1, 5.5, "-x")
    return shot(LAND, w, "cave", "ores2", tint=(0.58, 0.56, 0.66), glow=1.0, cloud_count=0,
                margin=(0.12, 0.06, 0.12, 0.06))


def ores_3():
    t = M.ores()
    img = _band_bg(LAND, [(26, 24, 34), (40, 36, 52), (30, 28, 40)])
    slots = [(230, 250), (500, 250), (780, 250), (1050, 250), (365, 500), (640, 500), (915, 500)]
    for (name, (cx, cy)) in zip(ORE_NAMES, slots):
        col = M.ORES[name][1]
        img = _glow_disc(img, cx, cy, 170, col, 7)
    for (name, (cx, cy)) in zip(ORE_NAMES, slots):
        w = V.World(blocks(ore=V.Block(t["textures/blocks/%s.png" % name])))
        w.set(0, 0, 0, "ore")
        cam = V.Camera(176, 0, 0)
        cam.ox = int(cx)
        cam.oy = int(cy - (cam.w / 2 + cam.h) / 2 + cam.h)
        layer = V.Renderer(w, cam).render(LAND)
        base = img.convert("RGBA")
        base.alpha_composite(layer)
        img = base.convert("RGB")
    return img


# ================================================================ horses

HORSES = [
    dict(pal=[(150, 90, 50), (160, 98, 56), (170, 106, 60), (140, 84, 46)], mane=(50, 34, 22)),
    dict(pal=[(232, 228, 220), (240, 236, 230), (220, 216, 208)], mane=(150, 146, 140), hoof=(90, 86, 80)),
    dict(pal=[(44, 40, 40), (52, 48, 46), (38, 34, 34)], mane=(20, 18, 18), hoof=(30, 28, 26)),
    dict(pal=[(196, 156, 104), (206, 166, 112), (186, 146, 96)], mane=(240, 230, 200)),
]


def horses_1():
    w = V.World(blocks())
    flat = {(x, z): 3 for x in range(6, 19) for z in range(3, 16)}
    hm = S.terrain(w, "horse1", 20, 18, base=3, amp=2, flat=flat)
    fence = [(x, z) for x in range(7, 18) for z in range(4, 15) if x in (7, 17) or z in (4, 14)]
    fence = [p for p in fence if p not in ((12, 14), (13, 14))]
    plank = T.planks()
    fence_line(w, fence, lambda x, z: 4, plank)
    for i, (x, z, f) in enumerate(((10, 8, "+z"), (14, 7, "+x"), (11, 11, "+x"))):
        S.horse("h%d" % i, **HORSES[i]).place(w, x + 0.5, 4, z + 0.5, f)
    w.set(15, 4, 12, "hay")
    w.set(16, 4, 12, "hay")
    w.set(16, 5, 12, "hay")
    for (x, z) in ((2, 3), (1, 9), (18, 1), (10, 1)):
        S.oak(w, x, spot(hm, x, z), z, 5)
    S.scatter_plants(w, hm, "horse1", 0.2, ["grass", "grass", "dandelion", "daisy"])
    return shot(LAND, w, "day", "horse1", sun=(0.14, 0.15, 84), mountain_cols=HAZE_DAY, cloud_count=6,
                zoom=1.5, focus=(12, 4, 9), target=(0.5, 0.55))


def horses_2():
    w = V.World(blocks())
    hm = S.terrain(w, "horse2", 22, 12, base=3, amp=2, cell=7.0)
    for x in range(22):
        for z in (5, 6):
            w.set(x, hm[(x, z)], z, "path")
    for i, x in enumerate((15, 10, 5)):
        z = 5 + (i % 2)
        S.horse("g%d" % i, **HORSES[i + 1 if i else 0]).place(w, x + 0.5, spot(hm, x, z), z + 0.5, "+x")
        for k in range(3):
            puff(w, x - 2 - k * 0.7, spot(hm, x, z) - 0.1, z + 0.2 * k, 0.6 - k * 0.12, "dust%d%d" % (i, k),
                 col=(196, 170, 120))
    S.player().place(w, 15.5, spot(hm, 15, 5) + 1.35, 5.5, "+x")
    for (x, z) in ((3, 1), (12, 1), (19, 1)):
        S.oak(w, x, spot(hm, x, z), z, 5)
    S.scatter_plants(w, hm, "horse2", 0.22, ["grass", "grass", "poppy", "dandelion"],
                     avoid={(x, z) for x in range(22) for z in range(4, 8)})
    return shot(LAND, w, "morning", "horse2", sun=(0.85, 0.18, 84), mountain_cols=HAZE_DAY, cloud_count=6,
                zoom=1.5, focus=(11, 4, 6), target=(0.5, 0.55))


def horses_3():
    w = V.World(blocks())
    flat = {(x, z): 3 for x in range(16) for z in range(16)}
    hm = S.terrain(w, "horse3", 16, 16, base=3, amp=1, flat=flat)
    for x in range(1, 14):
        for y in (4, 5, 6):
            w.set(x, y, 1, "dark_planks")
        w.set(x, 7, 1, "planks")
        w.set(x, 7, 2, "planks")
    for x in (1, 5, 9, 13):
        for z in range(1, 4):
            w.set(x, 4, z, "dark_planks")
        for y in range(4, 7):
            w.set(x, y, 1, "log")
        w.set(x, 7, 3, "planks")
    for i, x in enumerate((3, 7, 11)):
        S.horse("st%d" % i, **HORSES[[0, 3, 2][i]]).place(w, x + 0.5, 4, 3.6, "+z")
    for (x, z) in ((14, 8), (14, 9), (13, 9)):
        w.set(x, 4, z, "hay")
    for x in range(3, 8):
        for z in (10, 11):
            w.set(x, 4, z, "planks" if x in (3, 7) else "water")
    S.player(shirt=(200, 150, 60)).place(w, 9.5, 4, 10.0, "-z")
    S.scatter_plants(w, hm, "horse3", 0.15, ["grass", "dandelion"], avoid={(x, z) for x in range(16) for z in range(7)})
    return shot(LAND, w, "sunset", "horse3", tint=SUNSET, glow=0.0, sun=(0.84, 0.3, 110), mountain_cols=HAZE_SUNSET,
                cloud_count=5, zoom=1.35, focus=(8, 4, 6), target=(0.5, 0.55))


# ================================================================= beach

def beach_blocks():
    t = M.beach()
    return blocks(
        sand=V.Block(t["textures/blocks/sand.png"]),
        sandstone=V.Block(t["textures/blocks/sandstone_top.png"], t["textures/blocks/sandstone_normal.png"],
                          t["textures/blocks/sandstone_bottom.png"]),
        carved=V.Block(t["textures/blocks/sandstone_top.png"], t["textures/blocks/sandstone_carved.png"]),
        water=V.Block(T.water("tropical", [(24, 150, 180), (34, 170, 196), (48, 186, 206), (120, 220, 230)]),
                      opaque=False, alpha=210, cull_same=True),
        leaves=V.Block(T.tinted(T.leaves("palm"), (96, 184, 56)), opaque=False),
    )


def island_top(w, hm, y_min, name="grass"):
    for (x, z), h in hm.items():
        if h >= y_min and w.get(x, h, z) == "sand":
            w.set(x, h, z, name)


def beach_1():
    w = V.World(beach_blocks())
    n = 20
    cx = cz = (n - 1) / 2
    flat = {}
    for x in range(n):
        for z in range(n):
            d = math.hypot(x - cx, z - cz)
            flat[(x, z)] = max(0, min(6, int(8.6 - d * 0.75)))
    hm = S.terrain(w, "beach1", n, n, top="sand", fill="sand", deep="sandstone", water=3, flat=flat)
    island_top(w, hm, 5)
    for (x, z, lean) in ((5, 8, (1, 0)), (12, 5, (0, 1)), (9, 13, (1, 0))):
        S.palm(w, x, spot(hm, x, z), z, 7, lean=lean)
    S.scatter_plants(w, hm, "beach1", 0.3, ["grass", "tulip"], allowed_top=("grass",))
    S.player(shirt=(240, 200, 60), pants=(40, 140, 200)).place(w, 12.5, spot(hm, 12, 14), 14.5, "+z")
    return shot(LAND, w, "day", "beach1", sun=(0.86, 0.14, 96), cloud_count=6, zoom=1.25, focus=(10, 4, 10),
                target=(0.5, 0.6))


def beach_2():
    w = V.World(beach_blocks())
    flat = {(x, z): (2 if z >= 14 else 3) for x in range(18) for z in range(16)}
    S.terrain(w, "beach2", 18, 16, top="sand", fill="sand", deep="sandstone", water=3, flat=flat)
    r = rng("beach2")
    for x in range(3, 14):
        for z in range(2, 11):
            if x in (3, 13) or z in (2, 10):
                hgt = r.choice([1, 2, 3, 4, 4, 5]) if not (7 <= x <= 9 and z == 10) else 0
                for y in range(4, 4 + hgt):
                    w.set(x, y, z, "carved" if y == 5 and r.random() < 0.3 else "sandstone")
    for (x, z) in ((5, 5), (11, 5), (5, 8), (11, 8)):
        hgt = r.randrange(3, 7)
        for y in range(4, 4 + hgt):
            w.set(x, y, z, "carved" if y == 4 + hgt - 1 else "sandstone")
    for (x, z) in ((15, 1), (2, 13), (16, 6)):
        S.palm(w, x, 4, z, 5, lean=(0, 1))
    S.player(shirt=(240, 240, 240), pants=(180, 140, 90)).place(w, 8.5, 4, 12.0, "-z")
    return shot(LAND, w, "day", "beach2", sun=(0.14, 0.14, 96), cloud_count=5, zoom=1.2, focus=(8, 4, 8))


def beach_3():
    w = V.World(beach_blocks())
    n = 18
    flat = {}
    for x in range(n):
        for z in range(n):
            flat[(x, z)] = 4 if z + x * 0.3 < 11 else (3 if z + x * 0.3 < 13 else 1)
    S.terrain(w, "beach3", n, n, top="sand", fill="sand", deep="sandstone", water=3, flat=flat)
    house(w, 3, 2, 5, 5, 4, wall="sandstone", frame="sandstone", base="sandstone", roof="planks", window="lamp")
    for (x, z) in ((11, 3), (14, 6), (2, 10)):
        S.palm(w, x, 5, z, 6, lean=(1, 0))
    for (x, z) in ((4, 8), (7, 8)):
        S.torch_board(w, x, 5, z)
    S.player(shirt=(40, 170, 200)).place(w, 8.5, 5, 10.0, "+z")
    return shot(LAND, w, "sunset", "beach3", tint=SUNSET, glow=0.8, sun=(0.7, 0.46, 120), cloud_count=5)


GALLERIES = {
    "castle": [("castle_1.png", castle_1), ("castle_2.png", castle_2), ("castle_3.png", castle_3),
               ("castle_4.png", castle_4)],
    "trees": [("trees_1.png", trees_1), ("trees_2.png", trees_2), ("trees_3.png", trees_3)],
    "creepers": [("creepers_1.png", creepers_1), ("creepers_2.png", creepers_2), ("creepers_3.png", creepers_3)],
    "lights": [("lights_1.png", lights_1), ("lights_2.png", lights_2), ("lights_3.png", lights_3),
               ("lights_4.png", lights_4)],
    "wolves": [("wolves_1.png", wolves_1), ("wolves_2.png", wolves_2), ("wolves_3.png", wolves_3)],
    "tools": [("tools_1.png", tools_1), ("tools_2.png", tools_2), ("tools_3.png", tools_3)],
    "furniture": [("furniture_1.png", furniture_1), ("furniture_2.png", furniture_2), ("furniture_3.png", furniture_3),
                  ("furniture_4.png", furniture_4)],
    "autumn": [("autumn_1.png", autumn_1), ("autumn_2.png", autumn_2), ("autumn_3.png", autumn_3)],
    "sky": [("sky_1.png", sky_1), ("sky_2.png", sky_2), ("sky_3.png", sky_3)],
    "ores": [("ores_1.png", ores_1), ("ores_2.png", ores_2), ("ores_3.png", ores_3)],
    "horses": [("horses_1.png", horses_1), ("horses_2.png", horses_2), ("horses_3.png", horses_3)],
    "beach": [("beach_1.png", beach_1), ("beach_2.png", beach_2), ("beach_3.png", beach_3)],
}
