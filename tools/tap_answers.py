#!/usr/bin/env python3
"""Finds each tap's answer in the sound of a playthrough, and where it falls silent.

    FABLEWICK_TEST_REPLAY=/tmp/r.json ./test -R LevelPlaythrough   # the taps, per level
    ./run --headless --scene Forest --replay /tmp/r_Forest.json --frames 4400 \\
          --audio-out /tmp/forest.wav
    tools/tap_answers.py /tmp/r_Forest.json.taps /tmp/forest.wav

For each tap (its frame at 60 a second and its kind, as the playthrough test
writes them) it prints the loudest 20 ms of the 300 ms after the finger lifts
(or until the next tap), against the level of the half second before the
finger went down: a rise of 6 dB or more counts as an answer. Then the
number of 100 ms windows of the whole mix below -50 dBFS.
"""
import math
import struct
import sys
import wave


def read(path):
    with wave.open(path) as w:
        ch, width, rate, n = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        raw = w.readframes(n)
    if width != 2:
        sys.exit("%s: 16-bit samples expected" % path)
    vals = struct.unpack("<%dh" % (n * ch), raw)
    return [sum(vals[i * ch:(i + 1) * ch]) / ch / 32768.0 for i in range(n)], rate


def db(x):
    return 20 * math.log10(max(x, 1e-9))


def windows(s, size):
    return [math.sqrt(sum(v * v for v in s[i:i + size]) / size)
            for i in range(0, len(s) - size + 1, size)]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    taps = [line.split() for line in open(sys.argv[1]) if line.strip()]
    s, rate = read(sys.argv[2])
    w = int(0.02 * rate)
    rms = windows(s, w)

    def at(t):
        return int(t * rate / w)
    quiet = 0
    for n, (frame, kind) in enumerate(taps):
        down = int(frame) / 60.0
        up = down + 0.1  # the test lifts its finger one of its 1/10 s steps later
        nxt = int(taps[n + 1][0]) / 60.0 if n + 1 < len(taps) else down + 10
        before = sorted(rms[max(0, at(down - 0.5)):at(down)] or [0])
        bg = before[len(before) // 2]
        after = rms[at(up):at(min(up + 0.3, nxt))] or [0]
        k = max(range(len(after)), key=lambda i: after[i])
        rise = db(after[k]) - db(bg)
        quiet += rise < 6
        print("%7.2f s  %-8s %6.1f dBFS (%+5.1f dB over %6.1f dBFS) %4.0f ms after the lift%s"
              % (down, kind, db(after[k]), rise, db(bg), ((at(up) + k) * w / rate - up) * 1000,
                 "   <- no clear answer" if rise < 6 else ""))
    tenths = windows(s, int(0.1 * rate))
    print("%d taps, %d without a clear answer; %d windows of 100 ms, %d below -50 dBFS, "
          "the quietest %.1f dBFS" % (len(taps), quiet, len(tenths),
                                     sum(x < 10 ** -2.5 for x in tenths), db(min(tenths))))


if __name__ == "__main__":
    main()
