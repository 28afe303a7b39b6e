"""The textures each resource pack ships, keyed by their path in the pack.

Paths are the game's own texture paths, so a pack replaces the vanilla look
of those blocks and items as soon as it is activated.
"""
from PIL import Image, ImageDraw

from . import textures as T


CASTLE_BRICK = [(108, 100, 92), (124, 116, 106), (138, 130, 118), (152, 144, 132), (168, 160, 148)]
CASTLE_MORTAR = (78, 72, 66)


def castle():
    sb = T.bricks("castle_sb", CASTLE_BRICK, CASTLE_MORTAR, rows=2, brick_w=8, offset=4)
    mossy = T.overlay_moss(sb, "castle_mossy", amount=0.4)
    cob = T.cobblestone("castle_cobble", [(106, 98, 90), (120, 112, 102), (134, 126, 116), (150, 142, 130),
                                          (164, 156, 144)], mortar=(74, 68, 62))
    return {
        "textures/blocks/stonebrick.png": sb,
        "textures/blocks/stonebrick_mossy.png": mossy,
        "textures/blocks/cobblestone.png": cob,
    }


def castle_extras():
    sb = T.bricks("castle_sb", CASTLE_BRICK, CASTLE_MORTAR, rows=2, brick_w=8, offset=4)
    cracked = T.overlay_cracks(sb, "castle_cracked", col=(64, 58, 52), length=18)
    carved = Image.new("RGBA", (16, 16), CASTLE_BRICK[2] + (255,))
    d = ImageDraw.Draw(carved)
    d.rectangle([0, 0, 15, 15], outline=CASTLE_MORTAR + (255,))
    d.rectangle([1, 1, 14, 14], outline=CASTLE_BRICK[4] + (255,))
    d.rectangle([3, 3, 12, 12], outline=CASTLE_BRICK[0] + (255,))
    # A small shield emblem in the middle of the carved block.
    d.polygon([(5, 5), (10, 5), (10, 8), (7.5, 11), (5, 8)], fill=CASTLE_BRICK[4] + (255,), outline=CASTLE_BRICK[0] + (255,))
    mossy_cob = T.overlay_moss(T.cobblestone("castle_cobble", [(106, 98, 90), (120, 112, 102), (134, 126, 116),
                                                               (150, 142, 130), (164, 156, 144)], mortar=(74, 68, 62)),
                               "castle_cobble_moss", amount=0.45)
    return {
        "textures/blocks/stonebrick_cracked.png": cracked,
        "textures/blocks/stonebrick_carved.png": carved,
        "textures/blocks/cobblestone_mossy.png": mossy_cob,
    }


LUSH_GREEN = (64, 178, 52)
LUSH_BIRCH = (132, 196, 72)


def lush():
    oak_l = T.leaves("lush_oak", [(92, 92, 92), (124, 124, 124), (160, 160, 160), (196, 196, 196), (228, 228, 228)],
                     holes=0.07)
    birch_l = T.leaves("lush_birch", [(120, 120, 120), (150, 150, 150), (184, 184, 184), (216, 216, 216)], holes=0.07)
    return {
        "textures/blocks/leaves_oak.png": oak_l,
        "textures/blocks/leaves_oak_carried.png": T.tinted(oak_l, LUSH_GREEN),
        "textures/blocks/leaves_birch.png": birch_l,
        "textures/blocks/leaves_birch_carried.png": T.tinted(birch_l, LUSH_BIRCH),
        "textures/blocks/log_oak.png": T.log_side("lush_oak", [(66, 44, 24), (86, 60, 34), (108, 78, 44),
                                                               (128, 94, 54), (146, 108, 62)]),
        "textures/blocks/log_oak_top.png": T.log_top("lush_oak_top", bark=[(66, 44, 24), (92, 64, 36)],
                                                     rings=[(166, 122, 70), (190, 146, 88), (208, 166, 104)]),
        "textures/blocks/log_birch.png": T.log_side("lush_birch", [(40, 38, 34), (214, 212, 200), (232, 230, 220),
                                                                   (244, 242, 234)]),
        "textures/blocks/log_birch_top.png": T.log_top("lush_birch_top", bark=[(232, 230, 220), (50, 48, 44)],
                                                       rings=[(196, 170, 120), (214, 190, 140), (228, 206, 156)]),
    }


def lights():
    return {
        "textures/blocks/torch_on.png": T.torch("warm_torch", stick=((110, 74, 36), (150, 104, 54)),
                                                flame=[(255, 150, 40), (255, 214, 90), (255, 252, 210)]),
        "textures/blocks/glowstone.png": T.glowstone("warm_glowstone", [(232, 160, 70), (250, 196, 96), (255, 224, 140),
                                                                        (255, 246, 200)], border=(150, 92, 40)),
        "textures/blocks/redstone_lamp_on.png": T.redstone_lamp_on("warm_lamp", frame=(126, 86, 52),
                                                                   glow=[(250, 176, 90), (255, 208, 126),
                                                                         (255, 234, 176), (255, 252, 226)]),
        "textures/blocks/pumpkin_face_on.png": T.pumpkin_face("warm_pumpkin", glow=(255, 214, 96), core=(255, 250, 214)),
    }


CRYSTAL = [(72, 44, 150), (96, 150, 236), (152, 228, 252), (244, 255, 255)]


def tools():
    return {"textures/items/diamond_%s.png" % k: T.tool(k, CRYSTAL, outline=(30, 18, 64))
            for k in ("sword", "pickaxe", "axe", "shovel", "hoe")}


HONEY_OAK = [(150, 100, 52), (172, 118, 64), (192, 136, 76), (208, 152, 88), (222, 168, 102)]


def furniture_textures():
    oak = T.planks("furniture_oak", HONEY_OAK)
    lamp = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    px = lamp.load()
    shade = [(236, 214, 170), (246, 226, 184), (252, 238, 204)]
    for y in range(10):
        for x in range(16):
            px[x, y] = shade[(x + y // 3) % 3] + (255,)
    wood = T.planks("furniture_lamp_wood", HONEY_OAK)
    lamp.paste(wood.crop((0, 10, 16, 16)), (0, 10))
    return {"addonshelf_oak": oak, "addonshelf_lamp": lamp}


AUTUMN_GRASS = [[(206, 140, 52), (150, 150, 60)], [(224, 110, 40), (170, 120, 48)]]
AUTUMN_FOLIAGE = [[(232, 120, 36), (214, 168, 40)], [(200, 60, 36), (226, 136, 30)]]
AUTUMN_TOP = [(116, 110, 40), (132, 124, 46), (148, 136, 52), (164, 146, 60)]


def autumn():
    top = T.grass_top("autumn_top", AUTUMN_TOP)
    side = T.grass_side("autumn_side", dirt_img=T.dirt(), top_pal=AUTUMN_TOP)
    return {
        "textures/colormap/grass.png": T.colormap(AUTUMN_GRASS),
        "textures/colormap/foliage.png": T.colormap(AUTUMN_FOLIAGE),
        "textures/blocks/grass_carried.png": top,
        "textures/blocks/grass_side_carried.png": side,
    }


def sky():
    return {
        "textures/environment/sun.png": T.sun(32, core=(255, 252, 224), rim=(255, 222, 110), halo=(255, 176, 70)),
        "textures/environment/moon_phases.png": T.moon_phases(32, "starry"),
    }


ORES = {
    "coal_ore": [(22, 22, 26), (48, 48, 54), (84, 84, 92)],
    "iron_ore": [(176, 120, 90), (222, 176, 140), (246, 220, 196)],
    "gold_ore": [(214, 150, 10), (252, 212, 40), (255, 246, 150)],
    "diamond_ore": [(20, 170, 170), (70, 240, 230), (210, 255, 252)],
    "emerald_ore": [(10, 140, 60), (30, 220, 100), (170, 255, 190)],
    "redstone_ore": [(160, 0, 0), (240, 20, 20), (255, 120, 110)],
    "lapis_ore": [(20, 44, 150), (44, 90, 230), (120, 170, 255)],
}
ORE_RIM = {
    "coal_ore": (170, 170, 180), "iron_ore": (255, 236, 214), "gold_ore": (255, 252, 200),
    "diamond_ore": (220, 255, 255), "emerald_ore": (200, 255, 214), "redstone_ore": (255, 190, 180),
    "lapis_ore": (190, 214, 255),
}


def ores():
    base = T.stone("bright_stone", [(88, 88, 92), (102, 102, 106), (114, 114, 118), (124, 124, 128), (136, 136, 140)])
    return {"textures/blocks/%s.png" % k: T.ore("bright_" + k, base, v, clumps=4, rim=ORE_RIM[k])
            for k, v in ORES.items()}


BEACH_SAND = [(226, 204, 148), (236, 216, 160), (242, 226, 174), (248, 236, 190)]
BEACH_STONE = [(206, 176, 118), (222, 194, 136), (234, 208, 150), (244, 222, 168)]


def beach():
    side = T.sandstone_side("beach_side", BEACH_STONE)
    top = T.noise_block("beach_top", BEACH_STONE[1:], smooth=2)
    bottom = T.noise_block("beach_bottom", BEACH_STONE[:3], smooth=1)
    carved = side.copy()
    d = ImageDraw.Draw(carved)
    d.rectangle([3, 5, 12, 11], fill=BEACH_STONE[3] + (255,), outline=BEACH_STONE[0] + (255,))
    d.point([(5, 8), (7, 7), (8, 9), (10, 8)], fill=BEACH_STONE[0] + (255,))
    return {
        "textures/blocks/sand.png": T.sand("beach_sand", BEACH_SAND),
        "textures/blocks/sandstone_normal.png": side,
        "textures/blocks/sandstone_top.png": top,
        "textures/blocks/sandstone_bottom.png": bottom,
        "textures/blocks/sandstone_carved.png": carved,
    }


COZY_WOOL = {
    "white": "#f4efe6", "orange": "#f29a4a", "magenta": "#d36fc6", "light_blue": "#8cc8e8",
    "yellow": "#f6d66b", "lime": "#a6d66a", "pink": "#f3b3c8", "gray": "#6d6a70",
    "silver": "#b4b0aa", "cyan": "#5fb3b3", "purple": "#9a6ccb", "blue": "#5b6fc8",
    "brown": "#9a6b4a", "green": "#6f8f4a", "red": "#d05a54", "black": "#2e2b33",
}


def wool():
    return {"textures/blocks/wool_colored_%s.png" % k: T.wool("cozy_" + k, v) for k, v in COZY_WOOL.items()}
