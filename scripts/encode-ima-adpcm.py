#!/usr/bin/env python3
"""Encodes a WAV file of 16-bit PCM samples as Microsoft's 4-bit IMA ADPCM (WAV format 0x11),
a quarter of the size, for the web page's download: scripts/encode-ima-adpcm.py IN.wav OUT.wav

Plain Python 3, no packages. The output is the same on every run."""

import struct
import sys

STEPS = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66,
    73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408,
    449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066,
    2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767,
]
INDEX_STEPS = [-1, -1, -1, -1, 2, 4, 6, 8]
BLOCK_BYTES_PER_CHANNEL = 1024


def read_pcm(path):
    """(channels, rate, frames as lists of samples per channel) of a 16-bit PCM WAV file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"{path}: not a RIFF WAVE file")
    at, fmt, samples = 12, None, None
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        body = data[at + 8:at + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", body)
        elif tag == b"data":
            samples = body
        at += 8 + size + (size & 1)
    if fmt is None or samples is None or fmt[0] != 1 or fmt[5] != 16:
        sys.exit(f"{path}: not 16-bit PCM")
    channels, rate = fmt[1], fmt[2]
    values = struct.unpack(f"<{len(samples) // 2}h", samples[:len(samples) // 2 * 2])
    return channels, rate, [list(values[c::channels]) for c in range(channels)]


class Channel:
    """The encoder's copy of the decoder's state, so that errors do not add up."""

    def __init__(self):
        self.sample = 0
        self.index = 0

    def encode(self, target):
        step = STEPS[self.index]
        difference = target - self.sample
        code = 8 if difference < 0 else 0
        difference = abs(difference)
        # The code's bits are the step, half of it and a quarter of it; the decoder adds an eighth.
        decoded = step >> 3
        for bit, share in ((4, step), (2, step >> 1), (1, step >> 2)):
            if difference >= share:
                code |= bit
                difference -= share
                decoded += share
        self.sample = max(-32768, min(32767, self.sample - decoded if code & 8 else self.sample + decoded))
        self.index = max(0, min(88, self.index + INDEX_STEPS[code & 7]))
        return code


def encode_block(channels, state, frames):
    """One block: a header per channel (its first sample, exact, and the step index), then
    words of eight codes per channel in turn. `frames` holds each channel's samples."""
    out = bytearray()
    for c in range(channels):
        state[c].sample = frames[c][0]
        out += struct.pack("<hBB", frames[c][0], state[c].index, 0)
    rest = len(frames[0]) - 1
    for group in range(0, rest, 8):
        for c in range(channels):
            codes = [state[c].encode(frames[c][1 + group + i]) if group + i < rest else 0 for i in range(8)]
            out += bytes(codes[i] | (codes[i + 1] << 4) for i in range(0, 8, 2))
    return out


def encode(channels, rate, samples):
    block_bytes = BLOCK_BYTES_PER_CHANNEL * channels
    block_frames = (block_bytes - 4 * channels) * 2 // channels + 1
    total = len(samples[0])
    state = [Channel() for _ in range(channels)]
    data = bytearray()
    for start in range(0, total, block_frames):
        block = encode_block(channels, state, [s[start:start + block_frames] for s in samples])
        data += block + bytes(block_bytes - len(block))
    fmt = struct.pack("<HHIIHHHH", 0x11, channels, rate, rate * block_bytes // block_frames, block_bytes, 4, 2,
                      block_frames)
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt
    chunks += b"fact" + struct.pack("<II", 4, total)
    chunks += b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: encode-ima-adpcm.py IN.wav OUT.wav")
    channels, rate, samples = read_pcm(sys.argv[1])
    if not samples[0]:
        sys.exit(f"{sys.argv[1]}: no samples")
    with open(sys.argv[2], "wb") as f:
        f.write(encode(channels, rate, samples))


if __name__ == "__main__":
    main()
