#!/usr/bin/env python3
"""Synthesises the game's short sound effects into content/sounds/*.wav.

Every clip is mono, 16-bit, 22050 Hz, normalised to -1 dBFS peak with a short
fade at both ends so nothing clicks or clips. Run it again after changing a
recipe; the output is deterministic (fixed noise seed).

    tools/make_sounds.py [output-folder]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
rng = random.Random(20261223)


def env_adsr(n, attack, decay, sustain, release):
    """Per-sample gains: attack/decay/release in seconds, sustain a level."""
    a, d, r = int(attack * RATE), int(decay * RATE), int(release * RATE)
    out = []
    for i in range(n):
        if i < a:
            g = i / max(a, 1)
        elif i < a + d:
            g = 1 - (1 - sustain) * (i - a) / max(d, 1)
        else:
            g = sustain
        if i > n - r:
            g *= max(0.0, (n - i) / max(r, 1))
        out.append(g)
    return out


def tone(duration, f0, f1=None, shape="sine", vibrato=0.0, harmonics=(1.0,)):
    """A sweep from f0 to f1 (exponential), with optional harmonics."""
    f1 = f1 or f0
    n = int(duration * RATE)
    phase = 0.0
    out = []
    for i in range(n):
        t = i / n
        f = f0 * (f1 / f0) ** t
        if vibrato:
            f *= 1 + vibrato * math.sin(2 * math.pi * 6 * i / RATE)
        phase += 2 * math.pi * f / RATE
        s = 0.0
        for k, amp in enumerate(harmonics, start=1):
            if shape == "sine":
                s += amp * math.sin(k * phase)
            elif shape == "triangle":
                s += amp * (2 / math.pi) * math.asin(math.sin(k * phase))
        out.append(s)
    return out


def lowpass(samples, smooth):
    """A one-pole low-pass filter (smooth 0..1: how much of the last output stays)."""
    out, y = [], 0.0
    for x in samples:
        y = smooth * y + (1 - smooth) * x
        out.append(y)
    return out


def noise(duration, smooth=0.0, gen=None):
    """White noise, optionally low-passed by a one-pole filter (0..1); from gen, a
    generator of its own, when given (the shared one otherwise)."""
    gen = gen or rng
    return lowpass([gen.uniform(-1, 1) for _ in range(int(duration * RATE))], smooth)


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def mix(*tracks, offsets=None):
    offsets = offsets or [0.0] * len(tracks)
    n = max(int(o * RATE) + len(t) for t, o in zip(tracks, offsets))
    out = [0.0] * n
    for t, o in zip(tracks, offsets):
        s = int(o * RATE)
        for i, v in enumerate(t):
            out[s + i] += v
    return out


def calls(tracks, offs, starts, length, pick, voice, gain, env):
    """Short calls at the given starts, each at a pitch of its own (pick()), voiced by
    voice(length, pitch) and shaped by env_adsr's attack, decay, sustain, release."""
    for start in starts:
        f = pick()
        tracks.append([gain * v for v in mul(voice(length, f), env_adsr(int(length * RATE), *env))])
        offs.append(start)


def looped(out, n):
    """The first n samples, with what rings on past them folded back onto the start so
    the loop has no seam."""
    head, tail = out[:n], out[n:]
    for i, v in enumerate(tail[:n]):
        head[i] += v
    return head


def finish(samples, peak_db=-1.0):
    fade = int(0.004 * RATE)
    n = len(samples)
    for i in range(min(fade, n)):
        samples[i] *= i / fade
        samples[n - 1 - i] *= i / fade
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = 10 ** (peak_db / 20) / peak
    return [s * gain for s in samples]


def write(folder, name, samples):
    path = os.path.join(folder, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in finish(samples)))
    return path


def blop():  # palette button: a soft rising bubble
    d = 0.16
    return mul(tone(d, 220, 520, harmonics=(1.0, 0.2)), env_adsr(int(d * RATE), 0.005, 0.08, 0.3, 0.06))


def swish():  # paint fill: wet filtered noise sweeping down, with a little plop
    d = 0.45
    n = int(d * RATE)
    wet = noise(d, smooth=0.85)
    sweep = [math.sin(math.pi * i / n) ** 2 for i in range(n)]
    plop = mul(tone(0.12, 300, 140), env_adsr(int(0.12 * RATE), 0.003, 0.05, 0.2, 0.05))
    return mix(mul(wet, sweep), [0.6 * v for v in plop], offsets=[0.0, 0.05])


def chime():  # done: three rising bell notes
    notes = [523.25, 659.25, 783.99]
    tracks = []
    for f in notes:
        d = 0.5
        tracks.append(mul(tone(d, f, harmonics=(1.0, 0.4, 0.15)), env_adsr(int(d * RATE), 0.004, 0.4, 0.0, 0.1)))
    return mix(*tracks, offsets=[0.0, 0.09, 0.18])


def fanfare():  # the scene comes alive
    seq = [(392.0, 0.14), (523.25, 0.14), (659.25, 0.14), (783.99, 0.5)]
    tracks, offs, t = [], [], 0.0
    for f, d in seq:
        tracks.append(mul(tone(d, f, harmonics=(1.0, 0.5, 0.3, 0.1), vibrato=0.004),
                          env_adsr(int(d * RATE), 0.01, 0.05, 0.7, 0.08)))
        offs.append(t)
        t += d * 0.9
    return mix(*tracks, offsets=offs)


def boing():  # free-play touch: a springy wobble
    d = 0.5
    n = int(d * RATE)
    base = tone(d, 180, 420, vibrato=0.08)
    return mul(base, [math.exp(-4 * i / n) for i in range(n)])


def giggle():  # free-play touch: quick little up-down notes
    tracks, offs = [], []
    for k in range(5):
        f = 700 + 120 * (k % 2) + 30 * k
        d = 0.07
        tracks.append(mul(tone(d, f, f * 1.15, harmonics=(1.0, 0.3)), env_adsr(int(d * RATE), 0.005, 0.03, 0.4, 0.02)))
        offs.append(k * 0.085)
    return mix(*tracks, offsets=offs)


def thump():  # the ball lands: a paper thump
    d = 0.25
    n = int(d * RATE)
    low = mul(tone(d, 120, 55), [math.exp(-12 * i / n) for i in range(n)])
    papery = mul(noise(0.06, smooth=0.5), env_adsr(int(0.06 * RATE), 0.001, 0.03, 0.0, 0.02))
    return mix(low, [0.4 * v for v in papery])


def pop():  # an object appears
    d = 0.1
    return mul(tone(d, 900, 400), env_adsr(int(d * RATE), 0.002, 0.05, 0.0, 0.04))


def birds():  # forest ambience: chirps over leaves rustling in a breeze that never stops, loops cleanly
    d = 4.0
    n = int(d * RATE)
    bed = [0.08 * v for v in noise(d, smooth=0.97)]
    tracks, offs = [bed], [0.0]
    calls(tracks, offs, (0.3, 0.45, 1.6, 1.72, 2.9, 3.05, 3.15), 0.09,
          lambda: rng.uniform(2200, 3200), lambda c, f: tone(c, f, f * 1.4), 0.5,
          (0.005, 0.04, 0.3, 0.03))
    # The breeze and the leaves come from a generator of their own, so every other
    # sound keeps its noise. Their swell turns once a loop, so the seam is smooth.
    woods = random.Random(4)
    wind = noise(d, smooth=0.985, gen=woods)
    leaves = noise(d, smooth=0.8, gen=woods)
    tracks.append([(0.75 * w + 0.16 * l * (0.5 + 0.5 * math.sin(2 * math.pi * 3 * i / n) ** 2))
                   * (0.7 + 0.3 * math.sin(math.pi * i / n) ** 2)
                   for i, (w, l) in enumerate(zip(wind, leaves))])
    offs.append(0.0)
    calls(tracks, offs, (0.9, 2.25, 2.4, 3.6), 0.07, lambda: woods.uniform(3000, 3800),
          lambda c, f: tone(c, f * 1.2, f), 0.22, (0.004, 0.03, 0.3, 0.02))
    out = mix(*tracks, offsets=offs)
    return out[:n]


def lullaby():  # menu music: a soft music-box tune over a warm hum, loops cleanly
    beat = 0.42
    melody = [392.0, 523.25, 659.25, 587.33, 523.25, 440.0, 392.0, 440.0,
              523.25, 659.25, 783.99, 659.25, 587.33, 523.25, 587.33, 523.25]
    d = beat * len(melody)
    n = int(d * RATE)
    tracks, offs = [], []
    for k, f in enumerate(melody):
        c = beat * 1.8
        tracks.append([0.5 * v for v in mul(tone(c, f, harmonics=(1.0, 0.35, 0.12)),
                                            [math.exp(-5 * i / (c * RATE)) for i in range(int(c * RATE))])])
        offs.append(k * beat)
    for k, f in enumerate([130.81, 174.61, 130.81, 196.0]):
        c = beat * 4
        tracks.append([0.18 * v for v in mul(tone(c, f), env_adsr(int(c * RATE), 0.2, 0.5, 0.7, 0.6))])
        offs.append(k * beat * 4)
    return looped(mix(*tracks, offsets=offs), n)


def bubble():  # underwater touch: a quick rising blub
    d = 0.18
    n = int(d * RATE)
    body = tone(d, 260, 900, harmonics=(1.0, 0.15))
    return mul(body, [math.sin(math.pi * min(1.0, i / (0.3 * n))) * math.exp(-3 * i / n)
                      for i in range(n)])


def bloop():  # underwater free play: a low wobbly bloop
    d = 0.4
    n = int(d * RATE)
    return mul(tone(d, 140, 320, vibrato=0.12, harmonics=(1.0, 0.3)),
               env_adsr(n, 0.01, 0.15, 0.5, 0.15))


def sea():  # underwater ambience: slow waves over a soft hush, and bubbles rising, loops cleanly
    d = 6.0
    n = int(d * RATE)
    hush = noise(d, smooth=0.985)
    swell = [0.55 + 0.45 * math.sin(2 * math.pi * i / n) ** 2 for i in range(n)]
    tracks, offs = [[0.5 * a * b for a, b in zip(hush, swell)]], [0.0]
    calls(tracks, offs, (0.4, 0.55, 0.62, 1.9, 2.7, 2.8, 3.9, 4.5, 4.58, 5.2), 0.12,
          lambda: rng.uniform(500, 900), lambda c, f: tone(c, f, f * 1.8), 0.18,
          (0.01, 0.05, 0.3, 0.05))
    return looped(mix(*tracks, offsets=offs), n)


def squeak():  # candy free play: a rubbery squeak, up and down with a wobble
    d = 0.22
    n = int(d * RATE)
    up = tone(d * 0.55, 900, 1700, vibrato=0.03, harmonics=(1.0, 0.35, 0.1))
    down = tone(d * 0.45, 1700, 1100, vibrato=0.03, harmonics=(1.0, 0.35, 0.1))
    return mul(up + down, env_adsr(n, 0.01, 0.06, 0.7, 0.06)[:len(up) + len(down)])


def candy_pop():  # candy free play: a bubble-gum pop with a little rising tail
    burst = mul(noise(0.03, smooth=0.3), env_adsr(int(0.03 * RATE), 0.001, 0.015, 0.0, 0.01))
    ring = mul(tone(0.14, 520, 1250, harmonics=(1.0, 0.25)),
               env_adsr(int(0.14 * RATE), 0.003, 0.06, 0.25, 0.05))
    return mix(burst, [0.7 * v for v in ring], offsets=[0.0, 0.012])


def tinkles():  # candy ambience: soft bell tinkles over a faint shimmer, loops cleanly
    d = 4.0
    n = int(d * RATE)
    bed = [0.04 * v for v in noise(d, smooth=0.9)]
    tracks, offs = [bed], [0.0]
    # A high pentatonic: every note sits well with every other.
    notes = [1046.5, 1174.66, 1318.51, 1567.98, 1760.0, 2093.0]
    for start in (0.15, 0.55, 0.7, 1.3, 1.85, 2.0, 2.6, 3.1, 3.25, 3.6):
        c = 0.9
        f = rng.choice(notes)
        tracks.append([0.35 * v for v in mul(tone(c, f, harmonics=(1.0, 0.3, 0.12)),
                                             [math.exp(-6 * i / (c * RATE)) for i in range(int(c * RATE))])])
        offs.append(start)
    return looped(mix(*tracks, offsets=offs), n)


def saw(duration, f0, f1=None, partials=8, vibrato=0.0):
    """A soft sawtooth: falling harmonics, for voiced animal calls."""
    return tone(duration, f0, f1, vibrato=vibrato,
                harmonics=tuple(1.0 / k for k in range(1, partials + 1)))


def moo():  # the cow: a low voiced call rising and falling, "mmm-ooo"
    d = 0.9
    n = int(d * RATE)
    rise = mul(saw(d * 0.4, 105, 140, vibrato=0.01), env_adsr(int(d * 0.4 * RATE), 0.12, 0.1, 0.9, 0.0))
    fall = mul(saw(d * 0.6, 140, 98, vibrato=0.015), env_adsr(int(d * 0.6 * RATE), 0.0, 0.2, 0.8, 0.25))
    voice = rise + fall
    # The mouth opens: the filter brightens after the hum.
    out, y = [], 0.0
    for i, x in enumerate(voice[:n]):
        k = 0.93 - 0.25 * math.sin(math.pi * min(1.0, i / n * 1.3))
        y = k * y + (1 - k) * x
        out.append(y)
    return out


def oink():  # the pig: two short nasal grunts
    tracks, offs = [], []
    for k, (f0, f1) in enumerate([(230, 160), (260, 170)]):
        d = 0.13
        m = int(d * RATE)
        voice = saw(d, f0, f1, partials=12)
        grit = noise(d, smooth=0.4)
        body = [v + 0.35 * g for v, g in zip(voice, grit)]
        tracks.append(mul(lowpass(body, 0.55), env_adsr(m, 0.008, 0.05, 0.6, 0.04)))
        offs.append(k * 0.19)
    return mix(*tracks, offsets=offs)


def cluck():  # the hen: quick clucks and a higher "b-gawk"
    tracks, offs = [], []
    for k, (f0, f1, d) in enumerate([(620, 420, 0.06), (640, 430, 0.06), (600, 410, 0.06),
                                     (820, 560, 0.16)]):
        m = int(d * RATE)
        tracks.append(mul(lowpass(saw(d, f0, f1, partials=6), 0.3),
                          env_adsr(m, 0.004, d * 0.4, 0.4, d * 0.35)))
        offs.append([0.0, 0.11, 0.22, 0.36][k])
    return mix(*tracks, offsets=offs)


def farmyard():  # farm ambience: a breeze, far clucks and a little bird, loops cleanly
    d = 6.0
    bed = [0.07 * v for v in noise(d, smooth=0.985)]
    tracks, offs = [bed], [0.0]
    calls(tracks, offs, (0.8, 0.92, 3.6, 3.72, 3.84), 0.05, lambda: rng.uniform(560, 660),
          lambda c, f: lowpass(saw(c, f, f * 0.7, partials=5), 0.3), 0.22,
          (0.004, 0.02, 0.4, 0.02))
    calls(tracks, offs, (2.1, 2.24, 4.9), 0.1, lambda: rng.uniform(2400, 3100),
          lambda c, f: tone(c, f, f * 1.3), 0.25, (0.005, 0.04, 0.3, 0.03))
    out = mix(*tracks, offsets=offs)
    return out[: int(d * RATE)]


def tap():  # a free-play mode button: a soft wooden tap, short and low
    d = 0.09
    n = int(d * RATE)
    knock = mul(tone(d, 520, 380, harmonics=(1.0, 0.25, 0.08)), [math.exp(-38 * i / RATE) for i in range(n)])
    touch = mul(noise(0.012, smooth=0.6), env_adsr(int(0.012 * RATE), 0.001, 0.006, 0.0, 0.004))
    return mix(knock, [0.35 * v for v in touch])


def shutter():  # the camera's shutter: a bright "ka-chick", two little clicks with a body
    tracks, offs = [], []
    for k, (f, d) in enumerate([(2400, 0.025), (1700, 0.04)]):
        m = int(d * RATE)
        snap = noise(d, smooth=0.15)
        ring = tone(d, f, f * 0.8)
        body = [0.6 * a + 0.4 * b for a, b in zip(snap, ring)]
        tracks.append(mul(body, [math.exp(-60 * i / RATE) for i in range(m)]))
        offs.append(k * 0.07)
    # The mirror's little thunk under the second click, so the shutter is heard
    # over the ambience and not only as a tick.
    thunk = mul(tone(0.09, 620, 380, harmonics=(1.0, 0.3)),
                [math.exp(-22 * i / RATE) for i in range(int(0.09 * RATE))])
    tracks.append([1.6 * v for v in thunk])
    offs.append(0.07)
    return mix(*tracks, offsets=offs)


def boop():  # a touch that mixes nothing: a soft low "boop", down and round
    d = 0.24
    n = int(d * RATE)
    return mul(tone(d, 330, 235, harmonics=(1.0, 0.12)), env_adsr(n, 0.02, 0.08, 0.6, 0.1))


def pluck(duration, f, brightness=0.5, decay=0.996):
    """A plucked string (Karplus-Strong): a burst of noise in a delay line that rings at f."""
    n = int(duration * RATE)
    period = max(2, int(RATE / f))
    line = [rng.uniform(-1, 1) for _ in range(period)]
    line = lowpass(line, brightness)
    out = []
    for i in range(n):
        v = line[i % period]
        line[i % period] = decay * 0.5 * (v + line[(i + 1) % period])
        out.append(v)
    return out


def bell(duration, f, partials=(1.0, 0.35, 0.12), fall=5.0):
    """A soft struck note that dies away: music box, marimba, vibraphone."""
    m = int(duration * RATE)
    return mul(tone(duration, f, harmonics=partials), [math.exp(-fall * i / m) for i in range(m)])


def tune(beat, melody, voice, gain, bass=(), bass_voice=None, bass_gain=0.0, bass_beats=4):
    """A loop of melody (note frequencies, None a rest), one note a beat, voiced by
    voice(f); a bass note every bass_beats beats; what rings past the end folds back."""
    n = int(beat * len(melody) * RATE)
    tracks, offs = [], []
    for k, f in enumerate(melody):
        if f:
            tracks.append([gain * v for v in voice(f)])
            offs.append(k * beat)
    for k, f in enumerate(bass):
        tracks.append([bass_gain * v for v in bass_voice(f)])
        offs.append(k * beat * bass_beats)
    return looped(mix(*tracks, offsets=offs), n)


def forest_music():  # a gentle wooden tune in F, like a little pan flute over a soft hum
    beat = 0.4
    F4, G4, A4, C5, D5, F5 = 349.23, 392.0, 440.0, 523.25, 587.33, 698.46
    melody = [A4, C5, D5, C5, A4, None, G4, A4, C5, A4, G4, None, F4, G4, A4, C5,
              D5, F5, D5, C5, A4, None, G4, None]

    def flute(f):
        c = beat * 1.6
        return mul(tone(c, f, harmonics=(1.0, 0.18, 0.05), vibrato=0.006),
                   env_adsr(int(c * RATE), 0.05, 0.2, 0.55, 0.35))

    def hum(f):
        c = beat * 6
        return mul(tone(c, f, harmonics=(1.0, 0.3)), env_adsr(int(c * RATE), 0.4, 0.6, 0.7, 1.0))
    return tune(beat, melody, flute, 0.45, (87.31, 116.54, 87.31, 130.81), hum, 0.3, 6)


def underwater_music():  # a slow dreamy vibraphone rocking in D, with a deep soft bass
    beat = 0.5
    D4, E4, Fs4, A4, B4, D5 = 293.66, 329.63, 369.99, 440.0, 493.88, 587.33
    melody = [D4, Fs4, A4, D5, B4, A4, Fs4, E4, D4, Fs4, A4, B4, A4, Fs4, E4, None]

    def vibes(f):
        c = beat * 2.2
        m = int(c * RATE)
        wob = [1 + 0.25 * math.sin(2 * math.pi * 4.5 * i / RATE) for i in range(m)]
        return mul(bell(c, f, (1.0, 0.08, 0.2), 3.5), wob)

    def bass(f):
        c = beat * 4
        return mul(tone(c, f), env_adsr(int(c * RATE), 0.15, 0.8, 0.5, 0.8))
    return tune(beat, melody, vibes, 0.5, (73.42, 61.74, 73.42, 55.0), bass, 0.35)


def candy_music():  # a quick music box in C, tinkling high over little plucks
    beat = 0.25
    C5, D5, E5, G5, A5, C6 = 523.25, 587.33, 659.25, 783.99, 880.0, 1046.5
    melody = [C5, E5, G5, C6, G5, E5, A5, G5, E5, D5, E5, G5, C5, None, D5, None,
              E5, G5, A5, C6, A5, G5, E5, G5, D5, E5, D5, C5, G5, None, C5, None]

    def box(f):
        return bell(beat * 3, f, (1.0, 0.0, 0.25, 0.0, 0.08), 6.0)

    def plonk(f):
        return pluck(beat * 3, f, 0.6, 0.993)
    return tune(beat, melody, box, 0.4, (130.81, 196.0, 174.61, 196.0), plonk, 0.3)


def farm_music():  # a bouncy plucked tune in G, with an oom-pah bass
    beat = 0.3
    G4, A4, B4, D5, E5, G5 = 392.0, 440.0, 493.88, 587.33, 659.25, 783.99
    melody = [G4, B4, D5, B4, E5, D5, B4, None, A4, B4, A4, G4, A4, None, D5, None,
              G4, B4, D5, E5, G5, E5, D5, B4, A4, D5, B4, A4, G4, None, None, None]

    def banjo(f):
        return pluck(beat * 2.5, f, 0.3, 0.994)

    def oom(f):
        c = beat * 0.9
        return mul(tone(c, f, harmonics=(1.0, 0.4, 0.1)), env_adsr(int(c * RATE), 0.01, 0.2, 0.4, 0.3))
    bass = [98.0, 146.83] * 8
    out = tune(beat, melody, banjo, 0.5, bass, oom, 0.35, 2)
    # A soft squeeze-box drone on G and D under it all, so the rests never fall
    # silent; whole cycles a loop, so the seam does not click.
    n = len(out)
    for f0 in (196.0, 293.66):
        f = round(f0 * n / RATE) / (n / RATE)
        drone = tone((n + 0.5) / RATE, f, harmonics=(1.0, 0.45, 0.2, 0.08))
        out = [o + 0.06 * (0.75 + 0.25 * math.sin(2 * math.pi * 2 * i / n) ** 2) * d
               for i, (o, d) in enumerate(zip(out, drone))]
    return out


SOUNDS = {
    "blop": blop,
    "swish": swish,
    "chime": chime,
    "fanfare": fanfare,
    "boing": boing,
    "giggle": giggle,
    "thump": thump,
    "pop": pop,
    "forest_ambience": birds,
    "menu_music": lullaby,
    "bubble": bubble,
    "bloop": bloop,
    "underwater_ambience": sea,
    "squeak": squeak,
    "candy_pop": candy_pop,
    "candy_ambience": tinkles,
    "moo": moo,
    "oink": oink,
    "cluck": cluck,
    "farm_ambience": farmyard,
    "tap": tap,
    "shutter": shutter,
    "boop": boop,
    "forest_music": forest_music,
    "underwater_music": underwater_music,
    "candy_music": candy_music,
    "farm_music": farm_music,
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make in SOUNDS.items():
        print(write(folder, name, make()))


if __name__ == "__main__":
    main()
