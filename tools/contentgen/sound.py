"""The UI click: a short synthesised tick, 16-bit mono PCM at 44.1 kHz."""
import io
import math
import struct
import wave

from .common import rng

RATE = 44100


def click(ms=40):
    n = int(RATE * ms / 1000)
    r = rng("click")
    out = []
    noise_lp = 0.0
    for i in range(n):
        t = i / RATE
        # 1 ms fade-in avoids a pop at the start; fast exponential decay.
        attack = min(1.0, t / 0.001)
        env = attack * math.exp(-t / 0.0065)
        body = math.sin(2 * math.pi * 1750 * t) * 0.55 + math.sin(2 * math.pi * 3300 * t) * 0.18
        thump = math.sin(2 * math.pi * 520 * t) * 0.35 * math.exp(-t / 0.012)
        # a touch of soft, low-passed noise for the "tick" transient
        noise_lp += (r.uniform(-1, 1) - noise_lp) * 0.35
        tick = noise_lp * 0.25 * attack * math.exp(-t / 0.0015)
        v = (body * env + thump * attack + tick) * 0.6
        # Fade the tail to exact silence.
        tail = min(1.0, (n - 1 - i) / (RATE * 0.004))
        out.append(int(max(-1.0, min(1.0, v * tail)) * 32767))
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(out), *out))
    return buf.getvalue()
