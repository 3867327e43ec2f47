#!/usr/bin/env python3
"""Synthesizes the game's sound effects and music loop into assets/sounds/.

Every file is mono 16-bit PCM at 22.05 kHz and is named after the clip field of the sound or
music manager it serves (docs/sounds.md). The output is the same on every run (fixed random
seeds), so regenerating changes no file unless this script changed.

    scripts/make-sounds.py [OUTPUT_FOLDER]
"""

import math
import random
import sys
import wave
from array import array
from pathlib import Path

RATE = 22050
TAU = 2 * math.pi


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def envelope(t, attack, decay):
    """A soft attack into an exponential decay."""
    rise = 1.0 if attack <= 0 else min(1.0, t / attack)
    rise = rise * rise * (3 - 2 * rise)
    return rise * math.exp(-t / decay)


def add_tone(out, start, seconds, freq, amp, attack, decay, partials=((1, 1, 1),), sweep_to=None, wrap=False,
             release=0.01):
    """Adds a tone of harmonic or inharmonic partials (ratio, level, decay factor).

    The frequency glides exponentially to `sweep_to` over the tone, and the last `release`
    seconds fade to zero. With `wrap` the tone continues at the start of `out`, so a loop
    stays continuous where it joins.
    """
    first = int(round(start * RATE))
    count = int(round(seconds * RATE))
    length = len(out)
    phases = [0.0] * len(partials)
    for i in range(count):
        index = first + i
        if index >= length:
            if not wrap:
                break
            index %= length
        t = i / RATE
        f = freq if sweep_to is None else freq * (sweep_to / freq) ** (t / seconds)
        value = 0.0
        for k, (ratio, level, decay_factor) in enumerate(partials):
            phases[k] += TAU * f * ratio / RATE
            value += level * math.exp(-t / (decay * decay_factor)) * math.sin(phases[k])
        rise = 1.0 if attack <= 0 else min(1.0, t / attack)
        fall = min(1.0, (seconds - t) / release)
        out[index] += amp * rise * rise * (3 - 2 * rise) * fall * fall * (3 - 2 * fall) * value


def add_noise(out, start, seconds, amp, attack, decay, low, high=None, seed=1):
    """Adds noise through a band-pass whose centre glides from `low` to `high` Hz."""
    rng = random.Random(seed)
    first = int(round(start * RATE))
    count = min(int(round(seconds * RATE)), len(out) - first)
    high = low if high is None else high
    band, lowpass = 0.0, 0.0
    for i in range(count):
        t = i / RATE
        centre = low * (high / low) ** (t / seconds)
        f = 2 * math.sin(math.pi * min(centre, RATE / 4) / RATE)
        x = rng.uniform(-1, 1)
        highpass = x - lowpass - 0.7 * band  # a state-variable filter, moderate resonance
        band += f * highpass
        lowpass += f * band
        out[first + i] += amp * envelope(t, attack, decay) * band


def fade_edges(samples, fade_in=0.002, fade_out=0.012):
    """Brings both ends to zero so that a clip starts and stops without a click."""
    n_in = int(fade_in * RATE)
    n_out = int(fade_out * RATE)
    for i in range(min(n_in, len(samples))):
        samples[i] *= i / n_in
    for i in range(min(n_out, len(samples))):
        samples[-1 - i] *= i / n_out
    return samples


def normalized(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def write_wav(folder, name, samples, peak):
    data = array("h", (int(round(max(-1.0, min(1.0, s)) * 32767)) for s in normalized(samples, peak)))
    if sys.byteorder != "little":
        data.byteswap()
    with wave.open(str(folder / f"{name}.wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data.tobytes())


def note(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


# Sound effects -----------------------------------------------------------------------------

BELL = ((1, 1.0, 1.0), (2, 0.45, 0.6), (3, 0.18, 0.4), (4.2, 0.1, 0.25))


def chime(value):
    """A merge: a bell a little higher and brighter for every tile value."""
    scale = [72, 74, 76, 79, 81, 84]  # C5 D5 E5 G5 A5 C6
    main = note(scale[value - 1])
    out = silence(0.75)
    add_tone(out, 0.0, 0.2, main * 0.75, 0.35, 0.003, 0.08, BELL)  # a grace note a fourth below
    add_tone(out, 0.055, 0.69, main, 0.8, 0.003, 0.22 + 0.02 * value, BELL)
    if value >= 4:
        add_tone(out, 0.11, 0.6, main * 1.5, 0.25, 0.004, 0.18, BELL)  # the fifth above, for the big ones
    return fade_edges(out)


def thump():
    """The explosion of E tiles: a deep, soft drum with a low rumble."""
    out = silence(0.8)
    add_tone(out, 0.0, 0.8, 115, 1.0, 0.004, 0.22, ((1, 1, 1), (2, 0.15, 0.4)), sweep_to=38)
    add_noise(out, 0.0, 0.25, 0.9, 0.002, 0.05, 180, 60, seed=7)
    add_noise(out, 0.02, 0.7, 0.35, 0.03, 0.2, 90, 45, seed=8)
    return fade_edges(out, fade_out=0.05)


def pop():
    """A piece lands: a round, quick pop."""
    out = silence(0.14)
    add_tone(out, 0.0, 0.14, 540, 1.0, 0.0015, 0.035, ((1, 1, 1), (2, 0.12, 0.5)), sweep_to=250)
    add_noise(out, 0.0, 0.03, 0.15, 0.001, 0.008, 2500, seed=3)
    return fade_edges(out, fade_in=0.001)


def tones(length, partials, attack, *notes):
    """Notes (start, seconds, frequency, level, decay) of one timbre, faded at both ends."""
    out = silence(length)
    for start, seconds, freq, level, decay in notes:
        add_tone(out, start, seconds, freq, level, attack, decay, partials)
    return fade_edges(out)


def bonk():
    """A drop is refused: two soft, falling low notes."""
    return tones(0.3, ((1, 1, 1), (3, 0.2, 0.5)), 0.003, (0.0, 0.14, 233, 0.9, 0.05), (0.11, 0.19, 185, 1.0, 0.06))


def whoosh():
    """The next piece is thrown away: a falling breath of air."""
    out = silence(0.45)
    add_noise(out, 0.0, 0.45, 1.0, 0.12, 0.14, 2400, 350, seed=5)
    return fade_edges(out, fade_out=0.05)


def swish():
    """A piece turns: a short, light swish with a tick."""
    out = silence(0.11)
    add_noise(out, 0.0, 0.11, 0.8, 0.02, 0.03, 2800, 5200, seed=11)
    add_tone(out, 0.0, 0.03, 1500, 0.3, 0.001, 0.006)
    return fade_edges(out)


def two_notes(first, second):
    """Two quick notes: rising for opening, falling for closing."""
    return tones(0.22, ((1, 1, 1), (2, 0.2, 0.5)), 0.002, (0.0, 0.1, first, 0.8, 0.04), (0.07, 0.15, second, 1.0, 0.05))


def tick():
    """A neutral press: a small wooden click."""
    out = silence(0.06)
    add_tone(out, 0.0, 0.06, 1050, 1.0, 0.0008, 0.008, ((1, 1, 1), (2.3, 0.35, 0.6)))
    return fade_edges(out, fade_in=0.0008, fade_out=0.01)


def muted_double_tap():
    """A press that is refused: two dull low taps."""
    return tones(0.2, ((1, 1, 1), (1.5, 0.3, 0.5)), 0.002, (0.0, 0.07, 165, 1.0, 0.02), (0.08, 0.1, 155, 0.9, 0.022))


# Music ---------------------------------------------------------------------------------------

BEAT = 60 / 76
BAR = 4 * BEAT
CHORDS = [  # MIDI notes, lowest first; the first is the bass
    [48, 55, 59, 62, 64],  # Cmaj9
    [45, 52, 55, 60, 64],  # Am7
    [41, 48, 52, 57, 60],  # Fmaj7
    [43, 50, 55, 57, 62],  # G6sus
    [48, 55, 59, 62, 64],  # Cmaj9
    [40, 52, 55, 59, 62],  # Em7
    [41, 48, 52, 57, 60],  # Fmaj7
    [38, 50, 53, 57, 60],  # Dm7
    [45, 52, 55, 60, 64],  # Am7
    [41, 48, 52, 57, 64],  # Fmaj9
    [38, 50, 53, 57, 60],  # Dm7
    [43, 50, 55, 60, 62],  # Gsus4
]
ARPEGGIO = [1, 3, 2, 4, 3, 2, 4, 3]  # chord tones, one an eighth note
WARM = ((1, 1, 1), (2, 0.25, 0.7), (3, 0.08, 0.5))
PLUCK = ((1, 1, 1), (2, 0.3, 0.45), (3, 0.1, 0.3))


def music():
    """A calm loop of twelve bars; every note that rings past the end sounds at the start."""
    out = silence(len(CHORDS) * BAR)
    rng = random.Random(2024)
    for bar, chord in enumerate(CHORDS):
        start = bar * BAR
        for tone in chord[1:4]:  # the pad: slow, warm, slightly detuned pairs
            for detune in (-0.6, 0.6):
                add_tone(out, start, BAR + 1.6, note(tone) + detune, 0.09, 0.9, 2.2, WARM, wrap=True, release=1.4)
        for beat in (0, 2.5):  # the bass
            add_tone(out, start + beat * BEAT, 2.2, note(chord[0]), 0.32, 0.03, 0.9, WARM, wrap=True, release=0.8)
        for step, index in enumerate(ARPEGGIO):
            velocity = 0.16 + 0.05 * rng.random() - (0.05 if step % 2 else 0)
            add_tone(out, start + step * BEAT / 2, 1.6, note(chord[index] + 12), velocity, 0.006, 0.42, PLUCK,
                     wrap=True, release=0.5)
    return circular_lowpass(out, 3200)


def circular_lowpass(samples, cutoff):
    """A one-pole low-pass run as if the loop repeated, so the joint stays seamless."""
    a = 1 - math.exp(-TAU * cutoff / RATE)
    state = 0.0
    for s in samples:  # settles the filter on the loop's end
        state += a * (s - state)
    filtered = []
    for s in samples:
        state += a * (s - state)
        filtered.append(state)
    return filtered


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "sounds"
    folder.mkdir(parents=True, exist_ok=True)
    for value in range(1, 7):
        write_wav(folder, f"transformSFXs_{value}", chime(value), 0.45)
    write_wav(folder, "transformSFXs_7", thump(), 0.7)
    write_wav(folder, "placePiece", pop(), 0.5)
    write_wav(folder, "missplacePiece", bonk(), 0.45)
    write_wav(folder, "recycleBin", whoosh(), 0.4)
    write_wav(folder, "rotateAudiosource", swish(), 0.3)
    write_wav(folder, "uiIn", two_notes(note(81), note(88)), 0.35)
    write_wav(folder, "uiOut", two_notes(note(88), note(81)), 0.35)
    write_wav(folder, "uiNeutral", tick(), 0.35)
    write_wav(folder, "uiDisabled", muted_double_tap(), 0.4)
    write_wav(folder, "audioSource", music(), 0.5)


if __name__ == "__main__":
    main()
