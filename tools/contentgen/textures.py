"""16x16 pixel-art block and item textures.

Each function draws one texture from a palette and a seed key, so the same
look can be reused with a mod's own colours (the packs ship the mod variant,
the gallery scenes also need plain-looking neighbours to show the contrast).
"""
import math

from PIL import Image

from .common import rng, mix, scale, hexrgb

N = 16


def _img(n=N):
    return Image.new("RGBA", (n, n), (0, 0, 0, 0))


def field(r, w=N, h=N, smooth=1, stretch_x=False):
    """Blotchy wrap-around noise in [0, 1]; smoothing makes clumps of pixels."""
    f = [[r.random() for _ in range(w)] for _ in range(h)]
    for _ in range(smooth):
        g = [[0.0] * w for _ in range(h)]
        for y in range(h):
            for x in range(w):
                s = f[y][x] * 2
                n = 2
                nb = ((1, 0), (-1, 0), (2, 0), (-2, 0)) if stretch_x else ((1, 0), (-1, 0), (0, 1), (0, -1))
                for dx, dy in nb:
                    s += f[(y + dy) % h][(x + dx) % w]
                    n += 1
                g[y][x] = s / n
        f = g
    lo = min(min(row) for row in f)
    hi = max(max(row) for row in f)
    return [[(v - lo) / (hi - lo + 1e-9) for v in row] for row in f]


def pick(pal, v):
    return pal[min(len(pal) - 1, max(0, int(v * len(pal))))]


def from_field(f, pal):
    h, w = len(f), len(f[0])
    im = Image.new("RGBA", (w, h))
    px = im.load()
    for y in range(h):
        for x in range(w):
            px[x, y] = pick(pal, f[y][x]) + (255,)
    return im


def pal_ramp(dark, light, n=5):
    dark, light = hexrgb(dark) if isinstance(dark, str) else dark, hexrgb(light) if isinstance(light, str) else light
    return [mix(dark, light, i / (n - 1)) for i in range(n)]


# ---------------------------------------------------------------- blocks

def noise_block(key, pal, smooth=1, flecks=None, fleck_rate=0.06):
    r = rng("noise", key)
    im = from_field(field(r, smooth=smooth), pal)
    if flecks:
        px = im.load()
        for y in range(N):
            for x in range(N):
                if r.random() < fleck_rate:
                    px[x, y] = r.choice(flecks) + (255,)
    return im


def stone(key="stone", pal=None):
    pal = pal or [(96, 96, 98), (110, 110, 112), (122, 122, 124), (132, 132, 134), (145, 145, 147)]
    return noise_block(key, pal, smooth=1)


def dirt(key="dirt", pal=None):
    pal = pal or [(100, 66, 40), (118, 80, 50), (134, 94, 60), (150, 108, 72)]
    return noise_block(key, pal, smooth=1, flecks=[(80, 52, 32), (168, 130, 96)], fleck_rate=0.05)


def grass_top(key="grass_top", pal=None):
    pal = pal or [(74, 130, 48), (88, 150, 56), (100, 166, 64), (116, 180, 74)]
    return noise_block(key, pal, smooth=1, flecks=[(66, 116, 42), (128, 192, 84)], fleck_rate=0.05)


def grass_side(key="grass_side", dirt_img=None, top_pal=None, top_rows=3):
    r = rng("grass_side", key)
    im = (dirt_img or dirt()).copy()
    px = im.load()
    g = grass_top(key + "/top", top_pal)
    gp = g.load()
    for x in range(N):
        depth = top_rows + r.choice([0, 0, 1, 1, 2]) - (1 if r.random() < 0.2 else 0)
        for y in range(max(1, depth)):
            px[x, y] = gp[x, y]
        if r.random() < 0.5:
            px[x, max(1, depth)] = scale(gp[x, 0], 0.82) + (255,)
    return im


def cobblestone(key="cobblestone", pal=None, mortar=(70, 70, 72), cells=3):
    pal = pal or [(104, 104, 106), (118, 118, 120), (130, 130, 132), (144, 144, 146), (158, 158, 160)]
    r = rng("cobble", key)
    seeds = []
    step = N / cells
    for gy in range(cells):
        for gx in range(cells):
            seeds.append(((gx + 0.2 + r.random() * 0.6) * step, (gy + 0.2 + r.random() * 0.6) * step,
                          r.randrange(1, len(pal) - 1)))
    im = _img()
    px = im.load()
    owner = [[0] * N for _ in range(N)]
    border = [[False] * N for _ in range(N)]
    for y in range(N):
        for x in range(N):
            ds = []
            for i, (sx, sy, _) in enumerate(seeds):
                dx = min(abs(x + 0.5 - sx), N - abs(x + 0.5 - sx))
                dy = min(abs(y + 0.5 - sy), N - abs(y + 0.5 - sy))
                ds.append((math.hypot(dx, dy), i))
            ds.sort()
            owner[y][x] = ds[0][1]
            border[y][x] = ds[1][0] - ds[0][0] < 1.0
    for y in range(N):
        for x in range(N):
            if border[y][x]:
                px[x, y] = mortar + (255,)
                continue
            base = seeds[owner[y][x]][2]
            k = base + r.choice([-1, 0, 0, 0, 1])
            if border[(y - 1) % N][x] or border[y][(x - 1) % N]:
                k += 1
            if border[(y + 1) % N][x] or border[y][(x + 1) % N]:
                k -= 1
            px[x, y] = pal[max(0, min(len(pal) - 1, k))] + (255,)
    return im


def bricks(key, pal, mortar, rows=4, brick_w=8, offset=4, bevel=True):
    r = rng("bricks", key)
    rh = N // rows
    im = _img()
    px = im.load()
    tone = {}
    for y in range(N):
        row = y // rh
        yy = y % rh
        shift = (row % 2) * offset
        for x in range(N):
            xs = (x + shift) % N
            xx = xs % brick_w
            bid = (row, xs // brick_w)
            if bid not in tone:
                tone[bid] = r.randrange(1, len(pal) - 1)
            if yy == rh - 1 or xx == brick_w - 1:
                px[x, y] = mortar + (255,)
                continue
            k = tone[bid] + (r.random() < 0.25) - (r.random() < 0.25)
            if bevel and (yy == 0 or xx == 0):
                k += 1
            if bevel and (yy == rh - 2 or xx == brick_w - 2):
                k -= 1
            px[x, y] = pal[max(0, min(len(pal) - 1, k))] + (255,)
    return im


def overlay_moss(img, key, pal=None, amount=0.35):
    pal = pal or [(62, 96, 44), (78, 116, 52), (96, 136, 60)]
    r = rng("moss", key)
    f = field(r, smooth=2)
    im = img.copy()
    px = im.load()
    for y in range(N):
        for x in range(N):
            # Moss gathers towards the bottom of a block.
            if f[y][x] + y / N * 0.35 > 1.05 - amount and r.random() < 0.9:
                px[x, y] = r.choice(pal) + (255,)
    return im


def overlay_cracks(img, key, col=(58, 58, 60), length=14):
    r = rng("cracks", key)
    im = img.copy()
    px = im.load()
    for _ in range(2):
        x, y = r.randrange(N), r.randrange(N)
        for _ in range(length // 2):
            px[x % N, y % N] = col + (255,)
            x += r.choice([-1, 0, 1])
            y += r.choice([0, 1, 1])
    return im


def planks(key="planks", pal=None, seam=None):
    pal = pal or [(122, 88, 52), (140, 102, 62), (156, 116, 72), (172, 130, 82), (186, 144, 94)]
    seam = seam or scale(pal[0], 0.72)
    r = rng("planks", key)
    im = _img()
    px = im.load()
    for board in range(4):
        base = r.randrange(1, len(pal) - 1)
        cut = r.randrange(2, 14)
        streak = [r.choice([-1, 0, 0, 1]) for _ in range(4)]
        for yy in range(4):
            y = board * 4 + yy
            for x in range(N):
                if yy == 3:
                    px[x, y] = seam + (255,)
                elif x == cut and board % 2 == 0 or x == (cut + 8) % N and board % 2 == 1:
                    px[x, y] = scale(seam, 1.1) + (255,)
                else:
                    k = base + streak[yy] + (1 if r.random() < 0.12 else 0) - (1 if r.random() < 0.12 else 0)
                    px[x, y] = pal[max(0, min(len(pal) - 1, k))] + (255,)
    return im


def log_side(key="log_oak", pal=None):
    pal = pal or [(70, 52, 30), (88, 66, 38), (104, 80, 46), (120, 92, 54)]
    r = rng("log", key)
    cols = [r.random() for _ in range(N)]
    im = _img()
    px = im.load()
    for x in range(N):
        for y in range(N):
            v = cols[x] * 0.7 + r.random() * 0.3
            if (x % 4 == 1) and r.random() < 0.55:
                v *= 0.4
            px[x, y] = pick(pal, v) + (255,)
    return im


def log_top(key="log_oak_top", bark=None, rings=None):
    bark = bark or [(70, 52, 30), (96, 72, 42)]
    rings = rings or [(150, 114, 66), (176, 138, 84), (192, 154, 98)]
    r = rng("logtop", key)
    im = _img()
    px = im.load()
    for y in range(N):
        for x in range(N):
            d = max(abs(x - 7.5), abs(y - 7.5))
            if d > 6.6:
                px[x, y] = r.choice(bark) + (255,)
            else:
                k = 1 + (1 if int(d) % 2 == 0 else -1)
                if r.random() < 0.15:
                    k = max(0, k - 1)
                px[x, y] = rings[k] + (255,)
    return im


def leaves(key="leaves", pal=None, holes=0.16):
    pal = pal or [(110, 110, 110), (134, 134, 134), (156, 156, 156), (182, 182, 182)]
    r = rng("leaves", key)
    f = field(r, smooth=1)
    im = from_field(f, pal)
    px = im.load()
    for y in range(N):
        for x in range(N):
            if f[y][x] < 0.3 and r.random() < holes * 3:
                px[x, y] = (0, 0, 0, 0)
    return im


def tinted(img, col):
    """Multiply a grey texture by a biome colour, like the game does for leaves."""
    im = img.copy()
    px = im.load()
    w, h = im.size
    for y in range(h):
        for x in range(w):
            p = px[x, y]
            if p[3]:
                g = p[0] / 255.0
                px[x, y] = (int(col[0] * g), int(col[1] * g), int(col[2] * g), p[3])
    return im


def sand(key="sand", pal=None):
    pal = pal or [(206, 190, 140), (218, 204, 154), (226, 212, 164), (234, 222, 176)]
    return noise_block(key, pal, smooth=1, flecks=[(190, 172, 124), (244, 236, 198)], fleck_rate=0.06)


def sandstone_side(key="sandstone", pal=None):
    pal = pal or [(196, 178, 126), (212, 196, 144), (224, 208, 156), (232, 220, 170)]
    r = rng("sandstone", key)
    im = _img()
    px = im.load()
    for y in range(N):
        for x in range(N):
            if y < 3:
                k = 3 - (r.random() < 0.3)
            elif y == 3 or y == 12:
                k = 0
            elif y > 12:
                k = 1 + (r.random() < 0.3)
            else:
                k = 2 - (r.random() < 0.35) + (r.random() < 0.1)
            px[x, y] = pal[max(0, min(3, k))] + (255,)
    return im


def water(key="water", pal=None):
    pal = pal or [(38, 86, 178), (48, 102, 196), (58, 116, 208), (84, 146, 224)]
    r = rng("water", key)
    im = noise_block(key, pal[:3], smooth=2)
    px = im.load()
    for _ in range(7):
        x, y = r.randrange(N), r.randrange(N)
        for i in range(r.randrange(2, 5)):
            px[(x + i) % N, y] = pal[3] + (255,)
    return im


def glass(key="glass", frame=(214, 236, 240), pane=(180, 220, 236, 60)):
    im = Image.new("RGBA", (N, N), pane)
    px = im.load()
    for i in range(N):
        for p in ((i, 0), (i, N - 1), (0, i), (N - 1, i)):
            px[p] = frame + (255,)
    for i in range(3):
        px[3 + i, 5 - i] = (255, 255, 255, 180)
        px[9 + i, 12 - i] = (255, 255, 255, 150)
    return im


def ore(key, base, pal, clumps=4, rim=None):
    """pal = (dark, mid, light). rim draws a bright outline so ores stand out."""
    r = rng("ore", key)
    im = base.copy()
    px = im.load()
    pts = set()
    centres = []
    for i in range(clumps):
        for _ in range(20):
            cx, cy = r.randrange(2, 14), r.randrange(2, 14)
            if all(abs(cx - a) + abs(cy - b) > 4 for a, b in centres):
                break
        centres.append((cx, cy))
        cl = [(cx, cy)]
        for _ in range(r.randrange(3, 6)):
            bx, by = r.choice(cl)
            nx, ny = bx + r.choice([-1, 0, 1]), by + r.choice([-1, 0, 1])
            if 1 <= nx <= 14 and 1 <= ny <= 14:
                cl.append((nx, ny))
        pts.update(cl)
    if rim:
        for (x, y) in pts:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    q = (x + dx, y + dy)
                    if q not in pts and 0 <= q[0] < N and 0 <= q[1] < N:
                        px[q] = rim + (255,)
    for (x, y) in pts:
        if (x - 1, y) not in pts and (x, y - 1) not in pts:
            c = pal[2]
        elif (x + 1, y) not in pts and (x, y + 1) not in pts:
            c = pal[0]
        else:
            c = pal[1]
        px[x, y] = c + (255,)
    return im


def glowstone(key="glowstone", pal=None, border=(120, 82, 30)):
    pal = pal or [(204, 150, 64), (232, 184, 84), (248, 216, 120), (255, 240, 176)]
    return cobblestone(key, pal=pal + [pal[-1]], mortar=border, cells=4)


def redstone_lamp_on(key="redstone_lamp_on", frame=(150, 82, 40), glow=None):
    glow = glow or [(236, 170, 80), (250, 204, 110), (255, 232, 160), (255, 250, 214)]
    r = rng("lamp", key)
    im = _img()
    px = im.load()
    for y in range(N):
        for x in range(N):
            edge = x in (0, 15) or y in (0, 15)
            ring = x in (1, 14) or y in (1, 14)
            if edge:
                px[x, y] = scale(frame, 0.8) + (255,)
            elif ring:
                px[x, y] = frame + (255,)
            else:
                d = max(abs(x - 7.5), abs(y - 7.5))
                k = 3 - int(d / 2.2) + (r.random() < 0.2) - (r.random() < 0.2)
                # Cross-hatched filament look
                if (x + y) % 5 == 0 and d > 2:
                    k -= 1
                px[x, y] = glow[max(0, min(3, k))] + (255,)
    return im


def pumpkin_side(key="pumpkin_side", pal=None):
    pal = pal or [(176, 92, 14), (204, 114, 22), (224, 134, 30), (238, 156, 48)]
    r = rng("pumpkin", key)
    im = _img()
    px = im.load()
    for y in range(N):
        for x in range(N):
            rib = x % 4
            k = [0, 2, 3, 2][rib] + (r.random() < 0.15) - (r.random() < 0.15)
            px[x, y] = pal[max(0, min(3, k))] + (255,)
    return im


def pumpkin_face(key="pumpkin_face_on", glow=(255, 226, 112), core=(255, 250, 200), pal=None):
    im = pumpkin_side(key, pal)
    px = im.load()
    face = [
        "................",
        "................",
        "................",
        "...##......##...",
        "..####....####..",
        "..#**#....#**#..",
        "................",
        ".......##.......",
        "................",
        "..############..",
        "..#**********#..",
        "...#********#...",
        "....##.##.##....",
        "................",
        "................",
        "................",
    ]
    for y, row in enumerate(face):
        for x, c in enumerate(row):
            if c == "#":
                px[x, y] = glow + (255,)
            elif c == "*":
                px[x, y] = core + (255,)
    return im


def torch(key="torch_on", stick=((96, 70, 40), (128, 96, 56)), flame=None):
    """Same pixel footprint as the game's torch (2 wide, flame on top), so the
    in-game torch model keeps mapping onto it."""
    flame = flame or [(255, 140, 30), (255, 200, 60), (255, 244, 170)]
    im = _img()
    px = im.load()
    for y in range(8, 16):
        px[7, y] = stick[0] + (255,)
        px[8, y] = stick[1] + (255,)
    px[7, 6] = flame[1] + (255,)
    px[8, 6] = flame[2] + (255,)
    px[7, 7] = flame[0] + (255,)
    px[8, 7] = flame[1] + (255,)
    return im


def snow(key="snow"):
    return noise_block(key, [(222, 232, 240), (234, 242, 248), (244, 250, 255), (252, 254, 255)], smooth=1)


def hay_side(key="hay_side"):
    r = rng("hay", key)
    pal = [(150, 120, 30), (186, 152, 42), (212, 178, 56), (230, 200, 80)]
    im = _img()
    px = im.load()
    for y in range(N):
        for x in range(N):
            if y in (3, 4, 11, 12):
                px[x, y] = (120, 60, 30, 255) if y in (3, 11) else (150, 80, 40, 255)
            else:
                k = 1 + (x * 7 + y * 3 + r.randrange(3)) % 3
                px[x, y] = pal[k] + (255,)
    return im


def hay_top(key="hay_top"):
    r = rng("haytop", key)
    pal = [(150, 120, 30), (186, 152, 42), (212, 178, 56), (230, 200, 80)]
    im = _img()
    px = im.load()
    for y in range(N):
        for x in range(N):
            d = max(abs(x - 7.5), abs(y - 7.5))
            k = 1 + int(d + r.random()) % 3
            px[x, y] = pal[k] + (255,)
    return im


def bookshelf(key="bookshelf", plank_pal=None):
    r = rng("books", key)
    im = planks(key + "/p", plank_pal)
    px = im.load()
    book_cols = [(160, 40, 40), (50, 90, 160), (60, 130, 70), (170, 130, 40), (120, 60, 130), (80, 60, 40)]
    for shelf in (1, 9):
        x = 1
        while x < 15:
            w = r.choice([1, 2, 2])
            h = r.choice([5, 6, 6])
            c = r.choice(book_cols)
            for xx in range(x, min(15, x + w)):
                for y in range(shelf + 6 - h, shelf + 6):
                    px[xx, y] = (scale(c, 1.2) if xx == x else c) + (255,)
            x += w
        for xx in range(N):
            px[xx, shelf + 6] = (90, 64, 36, 255)
    return im


def wool(key, col):
    col = hexrgb(col) if isinstance(col, str) else col
    r = rng("wool", key)
    f = field(r, smooth=1)
    im = _img()
    px = im.load()
    for y in range(N):
        for x in range(N):
            k = 0.9 + f[y][x] * 0.16 + (0.04 if (x + y) % 2 else 0)
            if (x + 2 * y) % 7 == 0:
                k -= 0.06
            px[x, y] = scale(col, k) + (255,)
    return im


def farmland(key="farmland"):
    r = rng("farm", key)
    im = _img()
    px = im.load()
    for y in range(N):
        for x in range(N):
            furrow = (y % 4) in (0, 3)
            c = (74, 46, 26) if furrow else (96, 62, 36)
            if r.random() < 0.1:
                c = scale(c, 1.2)
            px[x, y] = c + (255,)
    return im


def path_top(key="path"):
    return noise_block(key, [(138, 112, 64), (150, 124, 72), (162, 134, 80), (176, 148, 92)], smooth=1)


# --------------------------------------------------------------- plants

def flower(kind):
    im = _img()
    px = im.load()
    stem = (58, 120, 40, 255)
    for y in range(8, 16):
        px[8, y] = stem
    px[7, 12] = stem
    px[6, 11] = stem
    px[9, 13] = stem
    px[10, 12] = stem
    petals = {
        "poppy": [(200, 30, 30), (236, 64, 52), (120, 20, 20)],
        "dandelion": [(240, 200, 30), (255, 232, 80), (200, 150, 20)],
        "cornflower": [(70, 100, 220), (110, 140, 240), (40, 60, 160)],
        "tulip": [(236, 110, 160), (250, 150, 190), (180, 70, 120)],
        "daisy": [(236, 236, 236), (255, 255, 255), (250, 210, 60)],
    }[kind]
    for (x, y) in ((7, 5), (8, 5), (9, 5), (7, 6), (9, 6), (7, 7), (8, 7), (9, 7), (8, 4), (6, 6), (10, 6)):
        px[x, y] = petals[0] + (255,)
    px[8, 6] = petals[2] + (255,)
    px[7, 5] = petals[1] + (255,)
    return im


def tall_grass(key="tall_grass", col=(96, 160, 60)):
    r = rng("tallgrass", key)
    im = _img()
    px = im.load()
    for i in range(7):
        x = r.randrange(2, 14)
        h = r.randrange(5, 12)
        for y in range(16 - h, 16):
            px[x, y] = scale(col, 0.8 + 0.4 * (16 - y) / h) + (255,)
    return im


def wheat(key="wheat"):
    r = rng("wheat", key)
    im = _img()
    px = im.load()
    for x in (2, 5, 8, 11, 14):
        top = r.randrange(2, 5)
        for y in range(top, 16):
            c = (214, 180, 64) if y < top + 5 else (150, 150, 50)
            px[x, y] = c + (255,)
            if y < top + 5 and y % 2 == 0:
                px[x - 1, y] = (232, 200, 90, 255)
    return im


# ---------------------------------------------------------------- items

def _outline(im, col):
    px = im.load()
    w, h = im.size
    add = []
    for y in range(h):
        for x in range(w):
            if px[x, y][3]:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                q = (x + dx, y + dy)
                if 0 <= q[0] < w and 0 <= q[1] < h and px[q][3] and px[q][:3] != col:
                    add.append((x, y))
                    break
    for p in add:
        px[p] = col + (255,)
    return im


def _handle(px, start, end, wood):
    (x0, y0), (x1, y1) = start, end
    n = max(abs(x1 - x0), abs(y1 - y0))
    for i in range(n + 1):
        x = round(x0 + (x1 - x0) * i / n)
        y = round(y0 + (y1 - y0) * i / n)
        px[x, y] = wood[i % 2] + (255,)


def tool(kind, pal, outline=(24, 20, 40), wood=((110, 76, 40), (146, 104, 56)), sparkle=False):
    """pal = (dark, mid, light, highlight) crystal colours."""
    im = Image.new("RGBA", (N, N), (0, 0, 0, 0))
    px = im.load()
    dark, mid, light, hi = pal
    if kind == "sword":
        for t in range(9):
            x, y = 5 + t, 10 - t
            px[x, y] = light + (255,)
            px[x + 1, y + 1] = mid + (255,) if t < 8 else light + (255,)
            if t < 7:
                px[x - 1, y - 1] = hi + (255,) if t % 3 == 0 else light + (255,)
            if t < 8:
                px[x + 1, y] = mid + (255,)
        for (x, y) in ((2, 9), (3, 10), (4, 11), (5, 12), (6, 13)):
            px[x, y] = dark + (255,)
        _handle(px, (4, 12), (2, 14), wood)
        px[1, 15] = dark + (255,)
    elif kind == "pickaxe":
        for y in range(N):
            for x in range(N):
                d = math.hypot(x + 0.5 - 1.5, y + 0.5 - 14.5)
                ang = math.degrees(math.atan2(14.5 - (y + 0.5), x + 0.5 - 1.5))
                if 11.0 <= d <= 13.4 and 12 <= ang <= 78:
                    px[x, y] = (light if d > 12.4 else mid) + (255,)
                    if d > 12.9 and (x + y) % 4 == 0:
                        px[x, y] = hi + (255,)
        _handle(px, (2, 13), (10, 5), wood)
    elif kind == "axe":
        _handle(px, (2, 13), (11, 4), wood)
        for y in range(N):
            for x in range(N):
                d = math.hypot(x - 8.6, y - 3.8)
                if d <= 3.6 and x + y <= 14 and y >= 0:
                    px[x, y] = (light if d > 2.4 else mid) + (255,)
                    if d > 3.0 and x < 8 and y < 4:
                        px[x, y] = hi + (255,)
        for (x, y) in ((11, 2), (12, 3), (12, 2)):
            px[x, y] = mid + (255,)
    elif kind == "shovel":
        _handle(px, (2, 13), (9, 6), wood)
        for y in range(N):
            for x in range(N):
                d = abs(x - 11.5) + abs(y - 4.5)
                if d <= 4.2:
                    px[x, y] = (light if (x - 11.5) - (y - 4.5) < -1 else mid) + (255,)
                    if d > 3.4 and x < 11 and y < 4:
                        px[x, y] = hi + (255,)
    elif kind == "hoe":
        _handle(px, (2, 13), (11, 4), wood)
        for (x, y) in ((8, 2), (9, 2), (10, 2), (11, 2), (12, 3), (12, 4), (8, 3), (9, 3)):
            px[x, y] = light + (255,)
        px[8, 3] = mid + (255,)
        px[9, 3] = mid + (255,)
    _outline(im, outline)
    if sparkle:
        for (x, y) in ((14, 0),) if kind == "sword" else ((13, 13),):
            if not px[x, y][3]:
                px[x, y] = (255, 255, 255, 230)
    return im


# ----------------------------------------------------------- environment

def sun(size=32, core=(255, 250, 210), rim=(255, 214, 90), halo=(255, 160, 60)):
    im = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    px = im.load()
    c = size / 2 - 0.5
    for y in range(size):
        for x in range(size):
            d = max(abs(x - c), abs(y - c))
            if d < size * 0.22:
                px[x, y] = core + (255,)
            elif d < size * 0.30:
                px[x, y] = rim + (255,)
            elif d < size * 0.40:
                px[x, y] = halo + (150,)
            elif d < size * 0.48 and (x + y) % 2 == 0:
                px[x, y] = halo + (80,)
    return im


def moon(size, phase, key="moon", lit=(236, 238, 250), shade=(186, 190, 214), dark=(40, 44, 70)):
    """phase 0 = full ... 4 = new; waxing phases light the other side."""
    r = rng("moon", key)
    im = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    px = im.load()
    lo, hi = int(round(size * 0.2)), int(round(size * 0.8))
    span = hi - lo
    craters = []
    for _ in range(max(4, span // 2)):
        cr = r.choice([1, 1, 1, 2, 2, 3]) if span > 12 else 1
        craters.append((r.randrange(lo + 1, hi - 1), r.randrange(lo + 1, hi - 1), cr))
    frac = [1.0, 0.75, 0.5, 0.25, 0.0, 0.25, 0.5, 0.75][phase]
    left_lit = phase > 4
    rim = scale(lit, 0.9)
    for y in range(lo, hi):
        for x in range(lo, hi):
            u = (x - lo + 0.5) / span
            on = (u < frac) if left_lit else (u >= 1 - frac)
            c = lit if on else dark
            if on and (x in (lo, hi - 1) or y in (lo, hi - 1)):
                c = rim
            for cx, cy, cr in craters:
                if abs(x - cx) < cr and abs(y - cy) < cr:
                    c = shade if on else scale(dark, 0.8)
                elif on and cr > 1 and x == cx + cr and abs(y - cy) < cr:
                    c = (250, 250, 255)
            px[x, y] = c + (255,)
    return im


def moon_phases(cell=32, key="moon"):
    sheet = Image.new("RGBA", (cell * 4, cell * 2), (0, 0, 0, 0))
    for i in range(8):
        sheet.paste(moon(cell, i, key), ((i % 4) * cell, (i // 4) * cell))
    return sheet


def colormap(corners):
    """256x256 biome colour map: x = temperature, y = downfall, like the game's.
    corners: colours at (hot-dry, cold-dry, hot-wet... ) given as a 2x2 grid."""
    (c00, c10), (c01, c11) = corners
    im = Image.new("RGBA", (256, 256))
    px = im.load()
    for y in range(256):
        v = y / 255
        a = mix(c00, c01, v)
        b = mix(c10, c11, v)
        for x in range(256):
            px[x, y] = mix(a, b, x / 255) + (255,)
    return im
