"use strict";
// The game's sound on the browser's audio thread. A thread of the program writes interleaved
// stereo frames into a ring in the program's memory (engine/media/AudioRing.h); this plays
// them. The ring's header is a row of 32-bit counters that wrap: frames written (the
// program's), frames read, and this side's counts of frames played, of those not silent, and
// of the times too few were there (an underrun: the rest of that block is silence; the audio
// thread never waits). When half of the ring or less is left, the program's thread is woken
// (it sleeps on the read index) to fill it again.
const kWritten = 0;
const kRead = 1;
const kPlayed = 2;
const kAudible = 3;
const kUnderruns = 4;
const kWords = 5;

class RingPlayer extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const { memory, header, samples, frames } = options.processorOptions;
    this.header = new Int32Array(memory, header, kWords);
    this.samples = new Float32Array(memory, samples, frames * 2);
    this.mask = frames - 1;
    this.refillAt = frames / 2;
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    const header = this.header;
    const read = Atomics.load(header, kRead);
    const queued = (Atomics.load(header, kWritten) - read) >>> 0;
    const frames = Math.min(left.length, queued);
    let audible = 0;
    for (let i = 0; i < frames; i++) {
      const at = ((read + i) & this.mask) * 2;
      left[i] = this.samples[at];
      right[i] = this.samples[at + 1];
      if (left[i] !== 0 || right[i] !== 0) audible++;
    }
    left.fill(0, frames);
    right.fill(0, frames);
    Atomics.store(header, kRead, (read + frames) | 0);
    Atomics.add(header, kPlayed, frames);
    Atomics.add(header, kAudible, audible);
    if (frames < left.length) Atomics.add(header, kUnderruns, 1);
    if (queued - frames <= this.refillAt) Atomics.notify(header, kRead);
    return true;
  }
}

registerProcessor("ripen-ring-player", RingPlayer);
