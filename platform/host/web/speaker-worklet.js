// Plays the samples the lesson hands over, a fixed latency behind their program time: a stream
// that starts after a silence is held back this long, and as long again as its first sample
// is ahead of the real time (the lesson renders ahead), so that a late wake of the page does
// not cut it.
const latencyFrames = 2400;  // 50 ms at 48 kHz
const fadeFrames = 48;       // an underrun fades out instead of clicking

class LumentaSpeaker extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;
    this.hold = 0;
    this.last = 0;
    this.port.onmessage = (e) => {
      if (e.data.fresh && this.blocks.length === 0)
        this.hold = latencyFrames + Math.max(0, Math.round(e.data.aheadMs * 48));
      this.blocks.push(e.data.samples);
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let i = 0;
    for (; i < out.length && this.hold > 0; ++i, --this.hold) out[i] = 0;
    while (i < out.length && this.blocks.length) {
      const block = this.blocks[0];
      const n = Math.min(block.length - this.offset, out.length - i);
      out.set(block.subarray(this.offset, this.offset + n), i);
      i += n;
      this.offset += n;
      this.last = out[i - 1];
      if (this.offset === block.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    for (; i < out.length; ++i) {
      this.last *= 1 - 1 / fadeFrames;
      out[i] = this.last;
    }
    return true;
  }
}

registerProcessor('lumenta-speaker', LumentaSpeaker);
