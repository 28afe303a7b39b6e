"""App UI icons, logo, loading spinner and the add-ons' pack icons.

UI icons are white on transparent, drawn as an alpha mask at 4x and scaled
down, so edges are smooth at any background colour.
"""
import math

from PIL import Image, ImageDraw

from . import voxel as V
from .common import hexrgb, mix, scale, rng

SS = 4  # supersampling factor


def _mask(size):
    m = Image.new("L", (size * SS, size * SS), 0)
    return m, ImageDraw.Draw(m)


def _finish(mask, size, rgb=(255, 255, 255)):
    small = mask.resize((size, size), Image.LANCZOS)
    out = Image.new("RGBA", (size, size), rgb + (0,))
    out.putalpha(small)
    return out


class Pen:
    """Draws in unit coordinates (0..1) on a supersampled mask."""

    def __init__(self, size, stroke=0.085):
        self.size = size
        self.mask, self.d = _mask(size)
        self.n = size * SS
        self.w = int(round(stroke * self.n))

    def pt(self, p):
        return (p[0] * self.n, p[1] * self.n)

    def line(self, pts, width=None, fill=255):
        w = width or self.w
        pp = [self.pt(p) for p in pts]
        self.d.line(pp, fill=fill, width=w, joint="curve")
        for (x, y) in (pp[0], pp[-1]):
            self.d.ellipse([x - w / 2, y - w / 2, x + w / 2, y + w / 2], fill=fill)

    def poly(self, pts, fill=255, round_=0):
        pp = [self.pt(p) for p in pts]
        self.d.polygon(pp, fill=fill)
        if round_:
            self.d.line(pp + [pp[0]], fill=fill, width=round_, joint="curve")

    def circle(self, c, r, fill=None, outline=None, width=None):
        x, y = self.pt(c)
        rr = r * self.n
        if fill is not None:
            self.d.ellipse([x - rr, y - rr, x + rr, y + rr], fill=fill)
        if outline is not None:
            self.d.ellipse([x - rr, y - rr, x + rr, y + rr], outline=outline, width=width or self.w)

    def arc(self, c, r, a0, a1, width=None, fill=255):
        x, y = self.pt(c)
        rr = r * self.n
        w = width or self.w
        self.d.arc([x - rr, y - rr, x + rr, y + rr], a0, a1, fill=fill, width=w)
        for a in (a0, a1):
            ex, ey = x + rr * math.cos(math.radians(a)), y + rr * math.sin(math.radians(a))
            ex -= (w / 2) * math.cos(math.radians(a))
            ey -= (w / 2) * math.sin(math.radians(a))
            self.d.ellipse([ex - w / 2, ey - w / 2, ex + w / 2, ey + w / 2], fill=fill)

    def done(self):
        return _finish(self.mask, self.size)


def _speaker(p):
    p.poly([(0.16, 0.39), (0.3, 0.39), (0.5, 0.2), (0.5, 0.8), (0.3, 0.61), (0.16, 0.61)], round_=p.w // 2)


def ui_icons(size=96):
    out = {}
    p = Pen(size)
    p.line([(0.28, 0.28), (0.72, 0.72)])
    p.line([(0.72, 0.28), (0.28, 0.72)])
    out["close.png"] = p.done()

    p = Pen(size)
    p.line([(0.6, 0.22), (0.34, 0.5), (0.6, 0.78)])
    out["back.png"] = p.done()

    p = Pen(size)
    p.line([(0.22, 0.5), (0.78, 0.5)])
    p.line([(0.44, 0.27), (0.22, 0.5), (0.44, 0.73)])
    out["arrow_left.png"] = p.done()

    p = Pen(size)
    p.line([(0.22, 0.5), (0.78, 0.5)])
    p.line([(0.56, 0.27), (0.78, 0.5), (0.56, 0.73)])
    out["arrow_right.png"] = p.done()

    p = Pen(size, 0.07)
    _speaker(p)
    p.arc((0.5, 0.5), 0.15, -45, 45)
    p.arc((0.5, 0.5), 0.29, -50, 50)
    out["sound_on.png"] = p.done()

    p = Pen(size, 0.07)
    _speaker(p)
    p.line([(0.63, 0.39), (0.85, 0.61)])
    p.line([(0.85, 0.39), (0.63, 0.61)])
    out["sound_off.png"] = p.done()

    p = Pen(size, 0.06)
    c = (0.5, 0.5)
    p.circle(c, 0.36, outline=255)
    x, y = p.pt(c)
    rr = 0.36 * p.n
    p.d.ellipse([x - rr * 0.45, y - rr, x + rr * 0.45, y + rr], outline=255, width=p.w)
    p.line([(0.5, 0.15), (0.5, 0.85)], width=p.w)
    p.line([(0.15, 0.5), (0.85, 0.5)], width=p.w)
    for dy in (-0.18, 0.18):
        half = math.sqrt(0.36 ** 2 - dy ** 2) * 0.97
        p.line([(0.5 - half, 0.5 + dy), (0.5 + half, 0.5 + dy)], width=int(p.w * 0.9))
    out["language.png"] = p.done()

    p = Pen(size, 0.08)
    p.line([(0.5, 0.15), (0.5, 0.6)])
    p.line([(0.3, 0.42), (0.5, 0.62), (0.7, 0.42)])
    p.line([(0.18, 0.66), (0.18, 0.82), (0.82, 0.82), (0.82, 0.66)])
    out["download.png"] = p.done()

    p = Pen(size)
    p.poly([(0.34, 0.24), (0.34, 0.76), (0.78, 0.5)], round_=int(p.n * 0.07))
    out["play.png"] = p.done()

    p = Pen(size)
    pts = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        r = 0.4 if i % 2 == 0 else 0.17
        pts.append((0.5 + r * math.cos(a), 0.53 + r * math.sin(a)))
    p.poly(pts, round_=int(p.n * 0.04))
    out["star.png"] = p.done()

    p = Pen(size, 0.075)
    p.circle((0.5, 0.5), 0.37, outline=255)
    p.circle((0.5, 0.32), 0.05, fill=255)
    p.line([(0.5, 0.46), (0.5, 0.7)])
    out["info.png"] = p.done()

    p = Pen(size, 0.07)
    # Outline: flat-ish top with a pointed bottom, built from two curves.
    left = [(0.5, 0.13), (0.34, 0.2), (0.2, 0.23)]
    for i in range(1, 9):
        t = i / 8
        x = 0.2 + 0.3 * t ** 1.6
        y = 0.23 + 0.63 * (1 - (1 - t) ** 1.8) if t < 1 else 0.86
        left.append((x if t < 1 else 0.5, y))
    right = [(1 - x, y) for (x, y) in reversed(left[:-1])]
    outline = left + right
    p.line(outline + [outline[0]])
    p.line([(0.36, 0.5), (0.46, 0.61), (0.65, 0.39)])
    out["shield.png"] = p.done()
    return out


def spinner(size=128):
    mask, d = _mask(size)
    n = size * SS
    w = int(n * 0.11)
    r = n / 2 - w / 2 - n * 0.04
    c = n / 2
    # 270 degree arc fading in from its tail; the head has a round cap.
    steps = 120
    for i in range(steps):
        a0 = -90 + i * 270 / steps
        a1 = a0 + 270 / steps + 0.8
        alpha = int(255 * ((i + 1) / steps) ** 1.3)
        d.arc([c - r - w / 2, c - r - w / 2, c + r + w / 2, c + r + w / 2], a0, a1, fill=alpha, width=w)
    a = math.radians(-90 + 270)
    hx, hy = c + r * math.cos(a), c + r * math.sin(a)
    d.ellipse([hx - w / 2, hy - w / 2, hx + w / 2, hy + w / 2], fill=255)
    return _finish(mask, size)


def switch(on, width=176, height=96):
    """A pill switch: green with the knob at the right when on, grey with the
    knob at the left when off. Drawn at 4x and scaled down for smooth edges."""
    W, H = width * SS, height * SS
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    track = hexrgb("#5FBF4A") if on else hexrgb("#5C667A")
    d.rounded_rectangle([0, 0, W - 1, H - 1], radius=H // 2, fill=track + (255,))
    pad = int(H * 0.1)
    k = H - 2 * pad
    x0 = W - pad - k if on else pad
    knob = (244, 246, 250) if on else (169, 179, 198)
    d.ellipse([x0, pad, x0 + k, pad + k], fill=knob + (255,))
    return img.resize((width, height), Image.LANCZOS)


# ------------------------------------------------------------------ logo

GRASS = hexrgb("#5FBF4A")
DIRT = hexrgb("#8B5A2B")
GOLD = hexrgb("#F2B33D")


def _lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def _quad_cells(d, p00, p10, p01, cells, colour_of):
    """Fill a parallelogram (corners p00, p10 = +u, p01 = +v) with a grid."""
    n = cells
    for j in range(n):
        for i in range(n):
            def at(u, v):
                a = _lerp(p00, p10, u)
                b = (p01[0] + (p10[0] - p00[0]) * u, p01[1] + (p10[1] - p00[1]) * u)
                return _lerp(a, b, v)
            pts = [at(i / n, j / n), at((i + 1) / n, j / n), at((i + 1) / n, (j + 1) / n), at(i / n, (j + 1) / n)]
            d.polygon(pts, fill=colour_of(i, j))


def logo(size=512):
    n = size * SS
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    r = rng("logo")
    a = n * 0.34          # cube edge
    ca, sa = math.cos(math.radians(30)), 0.5
    cx = n / 2
    top_y = n * 0.1
    T = (cx, top_y)
    R = (cx + a * ca, top_y + a * sa)
    F = (cx, top_y + 2 * a * sa)
    L = (cx - a * ca, top_y + a * sa)

    def down(p, k=1.0):
        return (p[0], p[1] + a * k)
    # Gold shelf board the block rests on, a little wider than the block.
    k = 1.3
    sh = a * 0.2
    sT = (cx, down(T)[1] - (k - 1) * a * sa)
    sR = (cx + a * ca * k, sT[1] + a * sa * k)
    sF = (cx, sT[1] + 2 * a * sa * k)
    sL = (cx - a * ca * k, sT[1] + a * sa * k)
    gold_dark = scale(GOLD, 0.78)
    gold_darker = scale(GOLD, 0.62)
    d.polygon([sL, sF, (sF[0], sF[1] + sh), (sL[0], sL[1] + sh)], fill=gold_dark)
    d.polygon([sF, sR, (sR[0], sR[1] + sh), (sF[0], sF[1] + sh)], fill=gold_darker)
    d.polygon([sT, sR, sF, sL], fill=GOLD)
    # a lighter lip along the front edges of the board
    lip = a * 0.035
    d.line([_lerp(sL, sF, 0.04), sF, _lerp(sR, sF, 0.04)], fill=mix(GOLD, (255, 255, 255), 0.35), width=int(lip))

    # soft shadow of the block on the board
    sh_pts = [down(T), down(R), (down(F)[0], down(F)[1]), down(L)]
    d.polygon(sh_pts, fill=scale(GOLD, 0.7) + (255,))

    greens = [scale(GRASS, k) for k in (0.88, 0.94, 1.0, 1.06, 1.12)]
    dirts = [scale(DIRT, k) for k in (0.84, 0.92, 1.0, 1.08)]
    cells = 8
    drip = [r.choice([2, 2, 3, 3, 4]) for _ in range(cells)]
    tex_top = [[r.choice(greens) for _ in range(cells)] for _ in range(cells)]

    def side_col(face_k, i, j):
        if j < drip[i]:
            c = scale(GRASS, 0.96 if j < drip[i] - 1 else 0.86)
        else:
            c = r.choice(dirts)
        return scale(c, face_k)
    left_cells = [[side_col(0.92, i, j) for i in range(cells)] for j in range(cells)]
    right_cells = [[side_col(0.74, i, j) for i in range(cells)] for j in range(cells)]
    _quad_cells(d, L, F, down(L), cells, lambda i, j: left_cells[j][i])
    _quad_cells(d, F, R, down(F), cells, lambda i, j: right_cells[j][i])
    _quad_cells(d, T, R, L, cells, lambda i, j: tex_top[j][i])
    # Gold band: the block doubles as a crate on the shelf.
    band = a * 0.1
    for p0, p1, kk in ((L, F, 0.92), (F, R, 0.74)):
        y0 = a * 0.62
        d.polygon([(p0[0], p0[1] + y0), (p1[0], p1[1] + y0), (p1[0], p1[1] + y0 + band), (p0[0], p0[1] + y0 + band)],
                  fill=scale(GOLD, kk))
    edge = int(a * 0.025)
    d.line([_lerp(L, F, 0.04), F, _lerp(R, F, 0.04)], fill=mix(GRASS, (255, 255, 255), 0.35), width=edge)
    d.line([F, down(F)], fill=scale(DIRT, 0.6), width=edge)
    # Outline so the logo reads on both light and dark backgrounds.
    alpha = img.getchannel("A")
    from PIL import ImageFilter
    ring = alpha.filter(ImageFilter.MaxFilter(int(n * 0.012) * 2 + 1))
    outline = Image.new("RGBA", (n, n), (46, 30, 14, 0))
    outline.putalpha(ring)
    outline.alpha_composite(img)
    # Centre the drawing with an even margin.
    box = outline.getchannel("A").getbbox()
    art = outline.crop(box)
    side = int(n * 0.9)
    k = min(side / art.size[0], side / art.size[1])
    art = art.resize((int(art.size[0] * k), int(art.size[1] * k)), Image.LANCZOS)
    final = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    final.alpha_composite(art, ((n - art.size[0]) // 2, (n - art.size[1]) // 2))
    return final.resize((size, size), Image.LANCZOS)


# ------------------------------------------------------------- pack icons

def rounded_bg(size, top, bottom, radius=0.18):
    n = size * SS
    grad = Image.new("RGB", (1, n))
    for y in range(n):
        grad.putpixel((0, y), mix(top, bottom, y / (n - 1)))
    grad = grad.resize((n, n))
    mask = Image.new("L", (n, n), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, n - 1, n - 1], radius=int(n * radius), fill=255)
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    img.paste(grad, (0, 0), mask)
    # a faint light band across the top
    hl = Image.new("L", (n, n), 0)
    ImageDraw.Draw(hl).ellipse([-n * 0.3, -n * 0.9, n * 1.3, n * 0.45], fill=40)
    hl = Image.composite(hl, Image.new("L", (n, n), 0), mask)
    white = Image.new("RGBA", (n, n), (255, 255, 255, 0))
    white.putalpha(hl)
    img.alpha_composite(white)
    return img.resize((size, size), Image.LANCZOS)


def icon_cube(block, top, bottom, size=256, cube_w=148):
    img = rounded_bg(size, top, bottom)
    w = V.World({"b": block})
    w.set(0, 0, 0, "b")
    cam = V.Camera(cube_w, 0, 0)
    h = cube_w // 2 + cam.h
    cam.ox = size // 2
    cam.oy = int((size - h) / 2 + cam.h)
    layer = V.Renderer(w, cam).render((size, size))
    shadow = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    ImageDraw.Draw(shadow).ellipse([size * 0.2, size * 0.76, size * 0.8, size * 0.88], fill=(0, 0, 0, 60))
    img.alpha_composite(shadow)
    img.alpha_composite(layer)
    return img


def icon_art(art, top, bottom, size=256, px=11):
    img = rounded_bg(size, top, bottom)
    a = art.resize((art.size[0] * px, art.size[1] * px), Image.NEAREST)
    glow = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    ImageDraw.Draw(glow).ellipse([size * 0.16, size * 0.16, size * 0.84, size * 0.84], fill=(255, 255, 255, 40))
    img.alpha_composite(glow)
    img.alpha_composite(a, ((size - a.size[0]) // 2, (size - a.size[1]) // 2))
    return img


def icon_world(world, top, bottom, size=256, margin=0.14):
    img = rounded_bg(size, top, bottom)
    m = int(size * margin)
    cam = V.fit_camera(world, (m, m, size - m, size - m))
    img.alpha_composite(V.Renderer(world, cam).render((size, size)))
    return img
