"""Test ad creatives for made-up games. Every picture says TEST AD in large
letters so nobody mistakes it for a real advertisement."""
import os

from PIL import Image, ImageDraw, ImageFont

from . import scenery as S
from . import textures as T
from . import voxel as V
from .common import mix, scale, rng
from .icons import rounded_bg

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
BADGE = (255, 214, 0)
INK = (24, 20, 30)


def font(px):
    if not os.path.exists(FONT):
        raise SystemExit("missing %s (package fonts-dejavu-core, installed by scripts/setup)" % FONT)
    return ImageFont.truetype(FONT, px)


def text(d, xy, s, px, fill=(255, 255, 255), anchor="mm", shadow=True, max_w=None):
    f = font(px)
    if max_w:
        while d.textlength(s, font=f) > max_w and px > 10:
            px -= 2
            f = font(px)
    if shadow:
        off = max(2, px // 16)
        d.text((xy[0] + off, xy[1] + off), s, font=f, fill=(0, 0, 0, 110) if len(fill) == 4 else (0, 0, 0),
               anchor=anchor)
    d.text(xy, s, font=f, fill=fill, anchor=anchor)


def badge(img, x, y, px=64, label="TEST AD"):
    """Yellow and black TEST AD tag with its top-left corner at x, y."""
    d = ImageDraw.Draw(img)
    f = font(px)
    w = d.textlength(label, font=f)
    pad = px * 0.35
    box = [x, y, x + w + 2 * pad, y + px * 1.45]
    d.rounded_rectangle(box, radius=int(px * 0.25), fill=BADGE, outline=INK, width=max(2, px // 14))
    d.text(((box[0] + box[2]) / 2, (box[1] + box[3]) / 2), label, font=f, fill=INK, anchor="mm")
    return box


def button(img, cx, cy, w, h, label, col=(60, 200, 90)):
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([cx - w / 2, cy - h / 2 + 8, cx + w / 2, cy + h / 2 + 8], radius=h // 2, fill=scale(col, 0.6))
    d.rounded_rectangle([cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2], radius=h // 2, fill=col)
    text(d, (cx, cy), label, int(h * 0.45), shadow=False)


def stripes(img, y0, y1, col_a=BADGE, col_b=INK, step=40):
    d = ImageDraw.Draw(img)
    w = img.size[0]
    d.rectangle([0, y0, w, y1], fill=col_a)
    for x in range(-200, w + 200, step * 2):
        d.polygon([(x, y1), (x + step, y1), (x + step + (y1 - y0), y0), (x + (y1 - y0), y0)], fill=col_b)


def render(world, size, rect, tint=(1, 1, 1), zoom=1.0, focus=None, bg=None):
    img = bg.convert("RGBA") if bg else Image.new("RGBA", size, (0, 0, 0, 0))
    cam = V.fit_camera(world, rect)
    if zoom != 1.0:
        cam = V.zoomed(cam, zoom, focus)
    r = V.Renderer(world, cam, tint)
    img.alpha_composite(r.render(size))
    return img


# ------------------------------------------------------- advertised games

def farm_world():
    w = V.World(S.base_blocks())
    flat = {(x, z): 3 for x in range(12) for z in range(12)}
    S.terrain(w, "adfarm", 12, 12, base=3, amp=0, flat=flat)
    for x in range(2, 10):
        for z in range(2, 7):
            w.set(x, 3, z, "farmland" if z != 4 else "water")
            if z != 4:
                w.add_board(V.Billboard((x, 4, z), T.wheat("ad%d%d" % (x, z)), 0.95))
    for (x, z) in ((9, 9), (10, 9), (10, 10)):
        w.set(x, 4, z, "hay")
    w.set(10, 5, 9, "hay")
    S.cow().place(w, 4.5, 4, 9.5, "+z")
    S.pig().place(w, 7.0, 4, 9.0, "+x")
    S.oak(w, 1, 4, 10, 4)
    return w


def car(world, x, y, z, body=(220, 40, 40)):
    m = S.Model()
    dark = [(30, 30, 34), (40, 40, 44)]
    glass = [(150, 210, 240), (170, 224, 250)]
    pal = [body, scale(body, 0.92)]
    for i, (lx, lz) in enumerate(((-9, 7), (5, 7), (-9, -13), (5, -13))):
        m.cube((lx, 0, lz), (lx + 4, 7, lz + 6), dark, "wheel%d" % i)
    m.cube((-8, 3, -16), (8, 10, 16), pal, "body")
    m.cube((-7, 10, -8), (7, 16, 6), glass, "cabin")
    m.cube((-7, 16, -8), (7, 17, 6), pal, "roof")
    m.cube((-8, 5, 16), (-4, 8, 16.5), [(255, 240, 170)], "lampl")
    m.cube((4, 5, 16), (8, 8, 16.5), [(255, 240, 170)], "lampr")
    m.place(world, x, y, z, "+x")


def race_world():
    b = S.base_blocks()
    road = T.noise_block("road", [(60, 60, 66), (68, 68, 74), (76, 76, 82)], smooth=1)
    line = road.copy()
    ImageDraw.Draw(line).rectangle([0, 6, 15, 9], fill=(250, 250, 250, 255))
    b["road"] = V.Block(road)
    b["line"] = V.Block(line)
    b["kerb_r"] = V.Block(T.wool("kerb_r", "#d83a30"))
    b["kerb_w"] = V.Block(T.wool("kerb_w", "#f0f0f0"))
    w = V.World(b)
    flat = {(x, z): 2 for x in range(16) for z in range(10)}
    S.terrain(w, "adrace", 16, 10, base=2, amp=0, flat=flat)
    for x in range(16):
        for z in range(3, 7):
            w.set(x, 2, z, "line" if z in (4, 5) and x % 3 == 0 and z == 4 else "road")
        w.set(x, 2, 2, "kerb_r" if x % 2 else "kerb_w")
        w.set(x, 2, 7, "kerb_w" if x % 2 else "kerb_r")
    car(w, 8.5, 3, 4.5, (220, 40, 40))
    car(w, 4.5, 3, 6.0, (40, 110, 230))
    for (x, z) in ((2, 0), (8, 0), (14, 0)):
        S.oak(w, x, 3, z, 4)
    return w


def space_bg(size, key):
    img = S.sky(size, [(8, 6, 30), (30, 16, 70), (70, 30, 110), (20, 12, 50)], bands=30)
    S.stars(img, key, int(size[0] * size[1] / 4000), top_frac=1.0)
    d = ImageDraw.Draw(img)
    r = rng("planets", key)
    for (cx, cy, rad, col) in ((0.86, 0.09, 0.08, (240, 140, 80)), (0.1, 0.62, 0.04, (120, 200, 240))):
        cx, cy, rad = cx * size[0], cy * size[1], rad * min(size)
        step = max(4, int(rad / 6))
        for y in range(int(cy - rad), int(cy + rad), step):
            for x in range(int(cx - rad), int(cx + rad), step):
                dx, dy = x + step / 2 - cx, y + step / 2 - cy
                if dx * dx + dy * dy <= rad * rad:
                    k = 1.1 - 0.5 * ((dx + dy) / (2 * rad) + 0.5)
                    k += r.choice([-0.04, 0, 0.04])
                    d.rectangle([x, y, x + step - 1, y + step - 1], fill=scale(col, k))
    return img


def asteroid_world():
    w = V.World(S.base_blocks())
    r = rng("asteroid")
    for x in range(9):
        for y in range(7):
            for z in range(9):
                dd = ((x - 4) / 4.3) ** 2 + ((y - 3) / 3.3) ** 2 + ((z - 4) / 4.3) ** 2
                if dd < 1 - r.random() * 0.15:
                    w.set(x, y, z, r.choice(["diamond_ore", "gold_ore", "emerald_ore", "stone", "stone", "stone",
                                             "redstone_ore", "lapis_ore"]))
    S.player(shirt=(230, 230, 240), pants=(200, 200, 214), skin=(220, 168, 130)).place(w, 4.5, 7, 4.5, "+z")
    return w


def icon_farm():
    w = V.World(S.base_blocks())
    w.set(0, 0, 0, "hay")
    w.add_board(V.Billboard((0, 1, 0), T.wheat("icon"), 0.9))
    return w


# ---------------------------------------------------------- creatives

def footer(img, y, px=30):
    d = ImageDraw.Draw(img)
    text(d, (img.size[0] / 2, y), "Test advertisement \u2013 not a real product", px, fill=(255, 255, 255), shadow=True)


def interstitial(size=(1080, 1920)):
    w, h = size
    img = S.sky(size, [(110, 190, 255), (160, 220, 255), (210, 240, 200), (120, 200, 90)], bands=30)
    S.clouds(img, "adfarm", 6)
    img = render(farm_world(), size, (60, 560, w - 60, 1360), bg=img)
    stripes(img, 0, 44)
    badge(img, 60, 90, 96)
    d = ImageDraw.Draw(img)
    text(d, (w / 2, 400), "Pixel Farm Tycoon", 96, max_w=w - 120)
    text(d, (w / 2, 500), "Grow, harvest and build the blockiest farm!", 40, max_w=w - 120)
    button(img, w / 2, 1560, 560, 140, "INSTALL")
    d = ImageDraw.Draw(img)
    text(d, (w / 2, 1700), "\u2605\u2605\u2605\u2605\u2605  4.8", 48, fill=(255, 230, 90))
    footer(img, 1820)
    stripes(img, h - 44, h)
    return img.convert("RGB")


def rewarded(size=(1080, 1920)):
    w, h = size
    img = S.sky(size, [(255, 120, 60), (255, 170, 80), (255, 214, 120), (120, 180, 90)], bands=30)
    S.mountains(img, "adrace", h * 0.55, h * 0.12, (200, 110, 80))
    img = render(race_world(), size, (40, 620, w - 40, 1380), bg=img, zoom=1.6, focus=(7, 3, 5))
    stripes(img, 0, 44)
    badge(img, 60, 90, 96)
    d = ImageDraw.Draw(img)
    text(d, (w / 2, 400), "Block Racer", 120)
    text(d, (w / 2, 510), "Drift through cube city at full speed!", 42, max_w=w - 120)
    d.rounded_rectangle([w / 2 - 330, 1430, w / 2 + 330, 1530], radius=30, fill=(20, 20, 30))
    text(d, (w / 2, 1480), "Reward: 50 test coins", 44, fill=(255, 214, 0), shadow=False)
    button(img, w / 2, 1650, 560, 140, "PLAY NOW", (230, 60, 50))
    footer(img, 1820)
    stripes(img, h - 44, h)
    return img.convert("RGB")


def app_open(size=(1080, 1920)):
    w, h = size
    img = space_bg(size, "appopen")
    img = render(asteroid_world(), size, (140, 620, w - 140, 1300), bg=img)
    stripes(img, 0, 44)
    badge(img, 60, 90, 96)
    d = ImageDraw.Draw(img)
    text(d, (w / 2, 420), "Star Miner", 130)
    text(d, (w / 2, 530), "Mine glowing ores on floating asteroids", 40, max_w=w - 120)
    button(img, w / 2, 1520, 560, 140, "PLAY FREE", (140, 80, 230))
    d = ImageDraw.Draw(img)
    text(d, (w / 2, 1680), "Continue to Addon Shelf \u203a", 40, fill=(220, 220, 255))
    footer(img, 1820)
    stripes(img, h - 44, h)
    return img.convert("RGB")


def banner(size=(1080, 160)):
    w, h = size
    img = Image.new("RGB", size)
    d = ImageDraw.Draw(img)
    for x in range(w):
        d.line([(x, 0), (x, h)], fill=mix((200, 40, 40), (250, 140, 50), x / w))
    icon = native_icon(1, 120).convert("RGBA")
    base = img.convert("RGBA")
    base.alpha_composite(icon, (20, 20))
    img = base.convert("RGB")
    d = ImageDraw.Draw(img)
    text(d, (160, 58), "Block Racer", 44, anchor="lm")
    text(d, (160, 110), "Drift through cube city!", 28, anchor="lm")
    badge(img, 560, 44, 46)
    button(img, w - 130, h / 2 - 4, 200, 84, "PLAY", (40, 170, 80))
    return img


NATIVE = [
    ("Pixel Farm Tycoon", "Grow crops, raise animals, build your farm.", ((120, 210, 90), (50, 140, 60))),
    ("Block Racer", "Drift through cube city at full speed.", ((250, 120, 60), (200, 40, 40))),
    ("Star Miner", "Mine glowing ores on floating asteroids.", ((120, 70, 220), (40, 20, 100))),
]


def native_icon(i, size=192):
    top, bottom = NATIVE[i][2]
    img = rounded_bg(size, top, bottom)
    if i == 0:
        w = icon_farm()
    elif i == 1:
        w = V.World(S.base_blocks())
        car(w, 0.5, 0, 0.5)
    else:
        w = V.World(S.base_blocks())
        for p, n in (((0, 0, 0), "diamond_ore"), ((1, 0, 0), "gold_ore"), ((0, 0, 1), "emerald_ore"),
                     ((0, 1, 0), "redstone_ore")):
            w.set(*p, n)
    m = int(size * 0.16)
    cam = V.fit_camera(w, (m, m, size - m, size - m))
    img.alpha_composite(V.Renderer(w, cam).render((size, size)))
    # Small TEST ribbon so even the icon can't pass for a real app.
    d = ImageDraw.Draw(img)
    f = font(int(size * 0.13))
    d.rectangle([0, size * 0.78, size, size * 0.95], fill=BADGE)
    d.text((size / 2, size * 0.865), "TEST AD", font=f, fill=INK, anchor="mm")
    return img


def native_image(i, size=(1200, 628)):
    w, h = size
    if i == 0:
        bg = S.sky(size, [(110, 190, 255), (170, 224, 255), (220, 240, 210)])
        S.clouds(bg, "nat0", 5)
        img = render(farm_world(), size, (520, 40, w - 30, h - 30), bg=bg)
    elif i == 1:
        bg = S.sky(size, [(255, 120, 60), (255, 180, 90), (255, 220, 130)])
        img = render(race_world(), size, (440, 30, w - 20, h - 20), bg=bg, zoom=1.3, focus=(8, 3, 5))
    else:
        bg = space_bg(size, "nat2")
        img = render(asteroid_world(), size, (620, 40, w - 60, h - 40), bg=bg)
    name, tagline, (c1, c2) = NATIVE[i]
    d = ImageDraw.Draw(img)
    panel = Image.new("RGBA", size, (0, 0, 0, 0))
    ImageDraw.Draw(panel).rounded_rectangle([30, 150, 560, 560], radius=30, fill=(0, 0, 0, 120))
    img.alpha_composite(panel)
    d = ImageDraw.Draw(img)
    badge(img, 30, 30, 64)
    text(d, (60, 230), name, 56, anchor="lm", max_w=480)
    words = tagline.split()
    lines, cur = [], ""
    for wd in words:
        if d.textlength(cur + " " + wd, font=font(32)) > 470 and cur:
            lines.append(cur)
            cur = wd
        else:
            cur = (cur + " " + wd).strip()
    lines.append(cur)
    for k, ln in enumerate(lines):
        text(d, (60, 310 + k * 46), ln, 32, anchor="lm")
    button(img, 230, 480, 340, 100, "INSTALL", scale(c2, 1.1) if i != 1 else (40, 170, 80))
    return img.convert("RGB")


def all_ads():
    out = {
        "banner.png": banner(),
        "interstitial.png": interstitial(),
        "rewarded.png": rewarded(),
        "app_open.png": app_open(),
    }
    for i in range(3):
        out["native_icon_%d.png" % (i + 1)] = native_icon(i)
        out["native_image_%d.png" % (i + 1)] = native_image(i)
    return out
