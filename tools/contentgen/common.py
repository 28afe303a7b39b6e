"""Small helpers shared across the generator.

Everything random goes through rng(), which seeds from a CRC of a readable
key, so the output never depends on Python's per-process hash seed.
"""
import json
import os
import random
import zipfile
import zlib

# All zip entries get this timestamp so archives are byte-identical run to run.
ZIP_DATE = (2024, 1, 1, 0, 0, 0)


def rng(*key):
    return random.Random(zlib.crc32("/".join(str(k) for k in key).encode("utf-8")))


def hexrgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def clamp8(v):
    return 0 if v < 0 else 255 if v > 255 else int(round(v))


def mix(a, b, t):
    return tuple(clamp8(a[i] + (b[i] - a[i]) * t) for i in range(3))


def scale(c, k):
    return tuple(clamp8(v * k) for v in c[:3])


def json_text(obj):
    return json.dumps(obj, indent=2, ensure_ascii=False) + "\n"


def write_json(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(json_text(obj))


def write_zip(path, entries):
    """entries: dict archive-name -> bytes. Written sorted with fixed metadata."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with zipfile.ZipFile(path, "w") as zf:
        for name in sorted(entries):
            info = zipfile.ZipInfo(name, date_time=ZIP_DATE)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            info.external_attr = 0o644 << 16
            zf.writestr(info, entries[name], compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)


def png_bytes(img, optimize=True):
    import io
    buf = io.BytesIO()
    img.save(buf, format="PNG", optimize=optimize)
    return buf.getvalue()


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png_bytes(img))


def quantized(img, colors=224):
    """Flat palette PNGs are several times smaller than truecolour ones and the
    blocky art has few distinct colours anyway."""
    from PIL import Image
    return img.convert("RGB").quantize(colors=colors, method=Image.Quantize.MEDIANCUT,
                                       dither=Image.Dither.NONE)
