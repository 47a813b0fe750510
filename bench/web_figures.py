#!/usr/bin/env python3
"""The page's figures in real browsers, for `make bench` (as bench_web):

  web_fps_chromium, web_fps_firefox
      pictures a second of the show's slowest music order in the page, the
      canvas 640 x 480, started there with ?from=ORDER, beside the desktop
      program's figure for the same order (its offline capture at 640 x 480,
      bench_capture_show's whole-show child, which also names the slowest
      order). Where a browser stays below 60, the heaviest functions of a
      profile of the page's thread (chromium's) are printed to say why.
  web_av_offset_ms
      how late each music-cued white flash shows on the screen against its
      sound as actually played, median over the flashes of a stretch of the
      show: chromium under Xvfb (not headless: the picture is read from the X
      screen, one pixel row, about every millisecond) playing into a PulseAudio
      null sink whose monitor is recorded. Where each flash's sound lies in the
      recording comes from the desktop program's offline capture of the same
      stretch (pictures and sound exactly in step): the recording is aligned
      with the capture's sound, and each flash's place in the capture's
      pictures gives the instant its sound was played. Positive: the picture
      is late.

usage: web_figures.py --site build-web/site --program build/bin/vantaris
                      --capture-bench build/bin/bench_capture_show
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import wave
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "web"))
from browsers import PulseAudio, Xvfb, missing, serve, start_chromium, start_firefox  # noqa: E402

FPS_GOAL = 60
FPS_SECONDS_AT_MOST = 40.0
AV_FROM_ORDER = 37        # flashes follow at the starts of orders 38, 39, 42 and 43
AV_FLASHES = 4
SNIPPET = 1.0             # seconds of sound around a flash, looked for in the recording
SLACK = 0.25              # seconds either side of where a flash's sound is expected
RATE = 44100
LOAD_TIMEOUT = 180.0


def report(line):
    print(line)
    summary = os.environ.get("VANTARIS_BENCH_SUMMARY")
    if summary:
        with open(summary, "a") as out:
            out.write(line + "\n")


def desktop_orders(capture_bench):
    """{order: pictures a second} of the desktop program's offline capture."""
    run = subprocess.run([capture_bench, "--child=whole-show"], capture_output=True, text=True,
                         env={**os.environ, "SDL_VIDEODRIVER": os.environ.get("SDL_VIDEODRIVER", "offscreen")})
    if run.returncode != 0:
        raise RuntimeError(f"the desktop capture failed: {run.stderr}")
    orders = {}
    for line in run.stdout.splitlines():
        word = line.split()
        if word and word[0] == "order":
            orders[int(word[1])] = int(word[2]) / float(word[3])
    return orders


# Every picture the show hands the page, with its instant and its order.
COUNT_PICTURES = """(() => {
  window.benchPictures = [];
  const shown = Module.onPosition;
  Module.onPosition = (position) => { window.benchPictures.push([performance.now(), position >> 16]); shown(position); };
})()"""


def page_fps(page, base, order):
    page.navigate(f"{base}index.html?from={order}")
    page.wait_for("document.body.dataset.state === 'ready'", LOAD_TIMEOUT, "the page was not ready")
    page.evaluate(COUNT_PICTURES)
    page.click("#play")
    end = time.monotonic() + LOAD_TIMEOUT + FPS_SECONDS_AT_MOST
    while time.monotonic() < end:
        done = page.evaluate(f"window.benchPictures.some((p) => p[1] > {order}) || (window.benchPictures.length "
                             f"&& performance.now() - window.benchPictures[0][0] > {FPS_SECONDS_AT_MOST * 1000})")
        if done:
            break
        time.sleep(0.5)
    times = page.evaluate(f"window.benchPictures.filter((p) => p[1] === {order}).map((p) => p[0])")
    page.press("Escape")
    times = times[1:]  # the first picture waits for the loading
    if len(times) < 2:
        raise RuntimeError(f"the page drew {len(times)} pictures of order {order}")
    return (len(times) - 1) / ((times[-1] - times[0]) / 1000)


def chromium_profile(page, seconds=3.0):
    """The page thread's heaviest functions by their own time, as shares."""
    page.call("Profiler.enable")
    page.call("Profiler.start")
    time.sleep(seconds)
    profile = page.call("Profiler.stop")["profile"]
    hits = {}
    for node in profile["nodes"]:
        frame = node["callFrame"]
        name = frame["functionName"] or "(anonymous)"
        if frame.get("url"):
            name += " " + frame["url"].rsplit("/", 1)[-1]
        hits[name] = hits.get(name, 0) + node.get("hitCount", 0)
    total = sum(hits.values()) or 1
    return sorted(((count / total, name) for name, count in hits.items()), reverse=True)[:8]


def measure_fps(site_base, order, desktop_fps, scratch, pulse):
    for name, start in (("chromium", lambda: start_chromium(scratch / "fps-chromium", env=pulse.env)),
                        ("firefox", lambda: start_firefox(scratch / "fps-firefox", env=pulse.env))):
        with start() as browser:
            fps = page_fps(browser.page, site_base, order)
            report(f"web_fps_{name}: {fps:.1f} fps vs desktop {desktop_fps:.1f} fps = {fps / desktop_fps:.2f}x "
                   f"(order {order}, canvas 640x480)")
            if fps < FPS_GOAL and name == "chromium":
                browser.page.navigate(f"{site_base}index.html?from={order}")
                browser.page.wait_for("document.body.dataset.state === 'ready'", LOAD_TIMEOUT, "not ready")
                browser.page.click("#play")
                time.sleep(3.0)
                heaviest = chromium_profile(browser.page)
                print(f"  below {FPS_GOAL}: where chromium's page thread spends its time in order {order}:")
                for share, function in heaviest:
                    print(f"    {100 * share:5.1f}%  {function}")
                idle = sum(share for share, function in heaviest if function == "(idle)")
                if idle > 0.5:
                    print(f"  the page's thread is idle {100 * idle:.0f}% of the time: the pictures wait for "
                          "chromium's GPU process, which draws them in software (SwiftShader)")


# ---- the flashes against their sound ----

def gray_frames(folder, width, height):
    """The capture's pictures as rows of gray bytes, one bytes object each."""
    run = subprocess.run(["ffmpeg", "-v", "error", "-framerate", "60", "-i", str(folder / "frame%06d.png"),
                          "-f", "rawvideo", "-pix_fmt", "gray", "-"], capture_output=True, check=True)
    size = width * height
    return [run.stdout[i:i + size] for i in range(0, len(run.stdout), size)]


def rises(samples, jump=60, before=0.03):
    """The instants where the brightness (a list of (instant, level)) has risen
    by `jump` over what it was `before` seconds earlier, at most one per 0.25 s.
    (Polled faster than the screen is drawn, a row may be caught half drawn: the
    rise is looked for over a span, not between neighbours.)"""
    found = []
    earlier = 0
    for t, level in samples:
        while samples[earlier + 1][0] <= t - before:
            earlier += 1
        if samples[earlier][0] > t - before:
            continue
        if level - samples[earlier][1] >= jump and (not found or t - found[-1] > 0.25):
            found.append(t)
    return found


def reference(program, order, scratch):
    """The capture's sound (mono floats) and its flashes, in seconds from its start."""
    folder = scratch / "reference"
    width, height = 64, 48
    env = {**os.environ, "SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy"}
    subprocess.run([program, "-capture", f"{folder}/", "-from", str(order), "-mode", f"{width}x{height}"],
                   env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    levels = []
    for i, frame in enumerate(gray_frames(folder, width, height)):
        row = frame[(height // 2) * width:(height // 2 + 1) * width]
        levels.append((i / 60, sum(row) / width))
    with wave.open(str(folder / "sound.wav")) as sound:
        data = sound.readframes(sound.getnframes())
    return mono(data), rises(levels)


def mono(data):
    import numpy
    samples = numpy.frombuffer(data, dtype="<i2").astype(numpy.float32).reshape(-1, 2)
    return samples.mean(axis=1)


def lag_of(recording, snippet):
    """Where `snippet` best matches in `recording`, in samples."""
    import numpy
    size = 1 << int(numpy.ceil(numpy.log2(len(recording) + len(snippet))))
    a = numpy.fft.rfft(recording, size)
    b = numpy.fft.rfft(snippet[::-1], size)
    correlation = numpy.fft.irfft(a * b, size)[len(snippet) - 1:len(recording)]
    return int(numpy.argmax(correlation))


class Recorder(threading.Thread):
    """What the null sink plays, with the instant of its first sample: the
    earliest that every chunk's arrival allows."""

    def __init__(self, env):
        super().__init__(daemon=True)
        self.process = subprocess.Popen(["parec", "-d", "probe.monitor", "--raw", "--format=s16le",
                                         f"--rate={RATE}", "--channels=2", "--latency-msec=5"],
                                        env=env, stdout=subprocess.PIPE)
        self.chunks = []
        self.start_at = float("inf")
        self.running = True

    def run(self):
        frames = 0
        while self.running:
            chunk = self.process.stdout.read1(4096)
            now = time.monotonic()
            if not chunk:
                break
            self.chunks.append(chunk)
            frames += len(chunk) // 4
            self.start_at = min(self.start_at, now - frames / RATE)

    def stop(self):
        self.running = False
        self.process.kill()
        self.join()
        return mono(b"".join(self.chunks)), self.start_at


class ScreenWatcher(threading.Thread):
    """The mean brightness of one row of the X screen, about every millisecond."""

    def __init__(self, display, y, width):
        super().__init__(daemon=True)
        from Xlib import X, display as xdisplay
        self.connection = xdisplay.Display(display)
        self.root = self.connection.screen().root
        self.y, self.width, self.format = y, width, X.ZPixmap
        self.levels = []
        self.running = True

    def run(self):
        while self.running:
            image = self.root.get_image(0, self.y, self.width, 1, self.format, 0xFFFFFFFF)
            now = time.monotonic()
            data = image.data
            level = sum(data[i] + data[i + 1] + data[i + 2] for i in range(0, len(data), 16)) / (3 * len(data) / 16)
            self.levels.append((now, level))

    def stop(self):
        self.running = False
        self.join()
        return self.levels


def onset(recording, level=300.0, window=441):
    """The first sample of the first 10 ms louder than `level` (RMS)."""
    import numpy
    count = len(recording) // window
    power = (recording[:count * window].reshape(count, window) ** 2).mean(axis=1)
    loud = numpy.nonzero(power > level * level)[0]
    if len(loud) == 0:
        raise RuntimeError("nothing was heard from the null sink")
    return int(loud[0]) * window


def find_near(recording, snippet, guess, slack):
    """Where `snippet` begins in `recording`, looked for within `slack` samples of `guess`."""
    first = max(0, guess - slack)
    return first + lag_of(recording[first:guess + slack + len(snippet)], snippet)


def sounds_played(sound, flashes, recording, recorded_at):
    """The instants each flash's sound was played. The music repeats itself
    closely (a beat, a pattern), so the capture's sound is never looked for in
    the whole recording: the page's music begins where the capture's does
    (order ORDER, row 0), so the capture's first second is looked for close to
    where the null sink first heard something, and each flash's second close to
    where the one before it puts it. A flash's sound found on its own, sound
    lost on the way (a busy machine) does not throw the later ones off."""
    snippet = int(SNIPPET * RATE)
    start = find_near(recording, sound[:snippet], onset(recording), int(0.2 * RATE))
    played = []
    for flash in flashes:
        around = int((flash - SNIPPET / 2) * RATE)
        guess = start + around
        found = find_near(recording, sound[around:around + snippet], guess, int(SLACK * RATE))
        start = found - around
        played.append(recorded_at + (found + snippet / 2) / RATE)
    return played


def measure_av_offset(program, site_base, scratch, pulse):
    sound, flashes = reference(program, AV_FROM_ORDER, scratch)
    flashes = flashes[:AV_FLASHES]
    if len(flashes) < AV_FLASHES:
        raise RuntimeError(f"the capture from order {AV_FROM_ORDER} showed {len(flashes)} flashes")
    xvfb = Xvfb("640x480x24")
    offsets = []
    try:
        env = {**pulse.env, "DISPLAY": xvfb.display}
        with start_chromium(scratch / "av-chromium", ["--kiosk", "--window-position=0,0", "--window-size=640,480"],
                            env=env, headless=False) as browser:
            page = browser.page
            page.navigate(f"{site_base}index.html?from={AV_FROM_ORDER}")
            page.wait_for("document.body.dataset.state === 'ready'", LOAD_TIMEOUT, "the page was not ready")
            recorder = Recorder(pulse.env)
            recorder.start()
            watcher = ScreenWatcher(xvfb.display, 240, 640)
            watcher.start()
            page.click("#play")
            page.wait_for("window.vantarisPosition !== undefined", LOAD_TIMEOUT, "the show did not start")
            time.sleep(flashes[-1] + 3.0)
            levels = watcher.stop()
            recording, recorded_at = recorder.stop()
            latency = page.evaluate("[window.vantarisSound.context.outputLatency || 0, "
                                    "window.vantarisSound.context.baseLatency || 0, window.vantarisSound.mode]")
    finally:
        xvfb.close()
    shown = rises(levels)
    played_at = sounds_played(sound, flashes, recording, recorded_at)
    print("  from the recording's start (s): the flashes' sounds played at "
          + ", ".join(f"{t - recorded_at:.3f}" for t in played_at) + "; rises on the screen at "
          + ", ".join(f"{t - recorded_at:.3f}" for t in shown))
    for played in played_at:
        near = [t for t in shown if played - 0.2 <= t <= played + 0.5]
        if near:
            offsets.append((near[0] - played) * 1000)
    print("  flashes against their sound (ms, positive: the picture late): "
          + ", ".join(f"{o:.0f}" for o in offsets)
          + f"; the browser's output latency {1000 * latency[0]:.0f} ms, base latency {1000 * latency[1]:.0f} ms, "
            f"sound {latency[2]}")
    if not offsets:
        raise RuntimeError(f"none of the {len(flashes)} flashes was seen on the screen near its sound")
    report(f"web_av_offset_ms: {statistics.median(offsets):.1f} ms (chromium, median of {len(offsets)} "
           f"of {len(flashes)} flashes seen)")


def main():
    options = argparse.ArgumentParser()
    options.add_argument("--site", required=True, type=Path)
    options.add_argument("--program", required=True)
    options.add_argument("--capture-bench", required=True)
    args = options.parse_args()
    if not (args.site / "index.html").exists():
        missing(f"no browser build in {args.site} ('make web' makes it)")
    for module, package in (("numpy", "python3-numpy"), ("Xlib", "python3-xlib")):
        try:
            __import__(module)
        except ImportError:
            missing(f"{package} is not installed (scripts/install-deps.sh browser installs it)")
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        server, base = serve(args.site)
        pulse = PulseAudio()
        try:
            orders = desktop_orders(args.capture_bench)
            slowest = min(orders, key=orders.get)
            measure_fps(base, slowest, orders[slowest], scratch, pulse)
            measure_av_offset(args.program, base, scratch, pulse)
        finally:
            pulse.close()
            server.shutdown()


if __name__ == "__main__":
    main()
