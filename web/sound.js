// The show's sound output in the page, as the program sees it: it renders the
// music ahead, keeping RING_SECONDS of it waiting in the audio worklet
// (sound-worklet.js), and answers which output frame is heard now, from the
// audio clock.
//
// A browser may keep its sound from starting: no output device, or autoplay
// rules. If the audio context is not running within START_PATIENCE_MS of the
// start, the show plays on the clock in silence (the music rendered and
// dropped as it comes due), and the page is told (onMode "silent"); if the
// context runs later, the music joins where the show stands (onMode "audio").
"use strict";

class PageSound {
  static RING_SECONDS = 0.35;
  static BLOCK_FRAMES = 2048;
  static START_PATIENCE_MS = 1000;
  static PUMP_MS = 20;

  // `context`: an AudioContext made within a click; `onMode(mode)` hears of
  // every change between "waiting", "audio" and "silent".
  constructor(context, onMode) {
    this.context = context;
    this.onMode = onMode;
    this.node = null;
    this.underruns = 0;
    this.mode = "closed";
    this.ready = context.audioWorklet
      ? context.audioWorklet.addModule("sound-worklet.js").then(() => this.makeNode())
      : Promise.reject(new Error("this page has no audio worklets (not a secure context?)"));
    this.ready.catch((error) => console.warn("No sound: " + error.message));
  }

  makeNode() {
    this.node = new AudioWorkletNode(this.context, "show-sound", { numberOfInputs: 0, outputChannelCount: [2] });
    this.node.port.onmessage = (event) => this.played(event.data);
    this.node.connect(this.context.destination);
  }

  // The program's output opens: `render(frames)` renders the next frames and
  // returns them as interleaved 16-bit stereo samples.
  open(rate, render) {
    if (this.context.sampleRate !== rate) return false;
    this.rate = rate;
    this.render = render;
    this.handed = 0;      // output frames rendered
    this.heard = 0;       // the last heard frame answered (it never goes back)
    this.anchor = null;   // the worklet's last {clock, frame}
    this.joinedAt = 0;    // the output frame the worklet began with
    this.setMode("waiting");
    this.since = performance.now();
    this.flush();
    this.timer = setInterval(() => this.pump(), PageSound.PUMP_MS);
    return true;
  }

  start() {
    this.context.resume().catch(() => {});
  }

  close() {
    clearInterval(this.timer);
    this.flush();
    this.setMode("closed");
  }

  // Asks for the sound again (within a click, as autoplay rules want).
  retry() {
    this.context.resume().catch(() => {});
  }

  setMode(mode) {
    if (mode === this.mode) return;
    this.mode = mode;
    if (this.onMode) this.onMode(mode);
  }

  flush() {
    if (this.node) this.node.port.postMessage({ kind: "flush" });
    this.anchor = null;
  }

  running() {
    return this.context.state === "running" && this.node !== null;
  }

  // The worklet's reports also keep the ring full: a page in a background tab
  // gets its timers slowed to one a second, but its messages as they come.
  played(report) {
    this.underruns = report.underruns;
    if (this.mode !== "audio") return;
    this.anchor = report;
    this.fillRing();
  }

  // Keeps the ring full (or, in silence, the music rendered up to the clock)
  // and switches between sound and silence.
  pump() {
    const now = performance.now();
    if (this.mode === "waiting") {
      if (this.running()) this.joinSound();
      else if (now - this.since > PageSound.START_PATIENCE_MS) this.goSilent();
    } else if (this.mode === "audio") {
      if (this.running()) this.since = now;
      else if (now - this.since > PageSound.START_PATIENCE_MS) this.goSilent();
    } else if (this.mode === "silent" && this.running()) {
      this.joinSound();
    }
    if (this.mode === "audio") this.fillRing();
    if (this.mode === "silent") this.dropUntil(this.heardFrame());
  }

  joinSound() {
    this.flush();
    this.joinedAt = this.handed;
    this.setMode("audio");
    this.since = performance.now();
    this.fillRing();
  }

  goSilent() {
    this.flush();
    this.silentFrom = { clock: this.heard, ms: performance.now() };
    this.setMode("silent");
  }

  // The output frame the worklet is playing into the context now (its
  // reports come some milliseconds late): what it still holds is ahead of it.
  playedFrame() {
    if (!this.anchor) return this.joinedAt;
    const since = Math.max(0, this.context.currentTime * this.rate - this.anchor.frame);
    return Math.min(this.handed, this.anchor.clock + since);
  }

  fillRing() {
    const ahead = Math.round(PageSound.RING_SECONDS * this.rate);
    while (this.handed - this.playedFrame() < ahead) {
      const frames = PageSound.BLOCK_FRAMES;
      const samples = this.render(frames);
      const left = new Float32Array(frames), right = new Float32Array(frames);
      for (let i = 0; i < frames; ++i) {
        left[i] = samples[2 * i] / 32768;
        right[i] = samples[2 * i + 1] / 32768;
      }
      this.node.port.postMessage({ kind: "block", clock: this.handed, left, right },
                                 [left.buffer, right.buffer]);
      this.handed += frames;
    }
  }

  dropUntil(frame) {
    while (this.handed < frame) {
      const frames = Math.min(PageSound.BLOCK_FRAMES, frame - this.handed);
      this.render(frames);
      this.handed += frames;
    }
  }

  // The context frame the listener hears now: from the output timestamp where
  // the browser gives one, otherwise from the context's clock less its latencies.
  contextFrameHeard() {
    const stamp = this.context.getOutputTimestamp ? this.context.getOutputTimestamp() : null;
    let seconds;
    if (stamp && stamp.performanceTime > 0) {
      seconds = stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000;
    } else {
      seconds = this.context.currentTime - (this.context.outputLatency || 0) - (this.context.baseLatency || 0);
    }
    return seconds * this.rate;
  }

  // The output frame heard now; never before the last answer.
  heardFrame() {
    let frame = this.heard;
    if (this.mode === "audio" && this.anchor) {
      frame = Math.min(this.handed, this.anchor.clock + (this.contextFrameHeard() - this.anchor.frame));
    } else if (this.mode === "silent") {
      frame = this.silentFrom.clock + (performance.now() - this.silentFrom.ms) * this.rate / 1000;
    }
    this.heard = Math.max(this.heard, Math.floor(frame));
    return this.heard;
  }
}
