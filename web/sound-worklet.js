// The show's music on the browser's audio thread. The page renders the music
// ahead and hands it over in blocks by message; this plays them back to back,
// so a long frame on the page (a texture upload, a garbage collection) never
// starves the sound as long as the blocks handed over last through it.
//
// Messages from the page: {kind: "block", clock, left, right} (clock: the
// output frame of the block's first sample; one Float32Array a channel) and
// {kind: "flush"} (drop everything not yet played). To the page, every few
// render quanta: {clock, frame, underruns}: the output frame that began the
// quantum played at context frame `frame`, and the quanta that found nothing
// to play since the first block came.
"use strict";

const REPORT_EVERY_QUANTA = 4;  // about every 12 ms

class ShowSoundProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.played = 0;        // frames of blocks[0] already played
    this.fed = false;       // a block has come since the last flush
    this.underruns = 0;
    this.quanta = 0;
    this.port.onmessage = (event) => this.receive(event.data);
  }

  receive(message) {
    if (message.kind === "block") {
      this.blocks.push(message);
      this.fed = true;
    } else if (message.kind === "flush") {
      this.blocks = [];
      this.played = 0;
      this.fed = false;
      this.quanta = 0;
    }
  }

  // Copies up to `count` frames into the outputs from `at`; returns the frames copied.
  copyInto(left, right, at, count) {
    let done = 0;
    while (done < count && this.blocks.length > 0) {
      const block = this.blocks[0];
      const take = Math.min(count - done, block.left.length - this.played);
      left.set(block.left.subarray(this.played, this.played + take), at + done);
      right.set(block.right.subarray(this.played, this.played + take), at + done);
      done += take;
      this.played += take;
      if (this.played === block.left.length) {
        this.blocks.shift();
        this.played = 0;
      }
    }
    return done;
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    const clock = this.blocks.length > 0 ? this.blocks[0].clock + this.played : -1;
    const done = this.copyInto(left, right, 0, left.length);
    left.fill(0, done);
    right.fill(0, done);
    if (this.fed && done < left.length) {
      ++this.underruns;
      this.quanta = 0;  // report again as soon as the blocks come back
    }
    if (done === left.length && (++this.quanta % REPORT_EVERY_QUANTA === 1)) {
      this.port.postMessage({ clock, frame: currentFrame, underruns: this.underruns });
    }
    return true;
  }
}

registerProcessor("show-sound", ShowSoundProcessor);
