#!/usr/bin/python3
"""Where the show's flashes land against the sound a listener hears, measured
from outside the program.

The show plays under Xvfb to a PulseAudio server of this script's own (a private
XDG_RUNTIME_DIR, a null sink named "probe"). The sink's monitor is recorded with
parec and every sample is timestamped on the monotonic clock; the window's pixels
are read one row at a time with XGetImage (python3-xlib, under a millisecond a
read) and the first white picture of each flash is timestamped on the same clock.
Each flash is matched with the accent the tune puts on its cue (a crash and a
kick at row 0 of the cue's order, the sharpest attack near the flash): offset =
picture time - sound time. The method's own bias is measured first with a click
and a flash of a tiny window of this script's own, the flash shown when the
server says the click is played, and taken off every offset.

  av_offset.py [options] PROGRAM
  av_offset.py [options] PROGRAM.exe      the Windows program, under Wine
  av_offset.py [options] --site FOLDER    the page (make web) in chromium instead

Under Wine the program plays through Wine's winepulse driver into the same
server (Wine finds it through XDG_RUNTIME_DIR, as any client does), in the Wine
prefix WINEPREFIX names (build-windows/wine beside the program's build when it
is not set).

Prints one line a flash and then
  NAME: MEDIAN ms (worst WORST ms, N flashes)
  av_underruns: N in the whole show     (with --underruns-line)
(also appended to $VANTARIS_BENCH_SUMMARY when it is set). With
--max-median-ms it is a test: it fails when |median| is larger or fewer than
--min-flashes flashes were measured. A missing tool fails it (or, with
VANTARIS_ALLOW_SKIP=1, skips it with exit code 77).
"""
import argparse
import array
import bisect
import contextlib
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

RATE = 44100
FRAME_BYTES = 4  # 16-bit stereo
SKIP = 77
# The flash stage's cues: row 0 of these orders (its cue table).
CUE_ORDERS = (10, 14, 16, 19, 22, 26, 34, 36, 38, 39, 42, 43, 46, 47, 48)
# The tune: speed 3 at 164 BPM, 64 rows an order (from the data generator).
SECONDS_PER_ORDER = 64 * 3 * 2.5 / 164
MAIN_TITLE = "Vantaris Tessary"
CLICKS = 10


def ahead_of_others(niceness=-10):
    """This thread runs ahead of ordinary ones where the system allows (as
    root): its clock readings must not wait for a busy machine."""
    try:
        os.setpriority(os.PRIO_PROCESS, threading.get_native_id(), niceness)
    except OSError:
        pass


def missing(what):
    if os.environ.get("VANTARIS_ALLOW_SKIP") == "1":
        print("skipped: " + what)
        sys.exit(SKIP)
    print("FAILED: %s is needed (VANTARIS_ALLOW_SKIP=1 skips this test instead)" % what)
    sys.exit(1)


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


try:
    from Xlib import X, display as xdisplay
except ImportError:
    missing("python3-xlib")

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "web"))
from browsers import PulseAudio, Xvfb, serve, start_chromium  # noqa: E402


# ---------------------------------------------------------------- the servers

# ---------------------------------------------------------------- the sound

class Recorder:
    """The sink's monitor, with the monotonic time each piece arrived."""

    def __init__(self, env):
        self.proc = subprocess.Popen(["parec", "-d", "probe.monitor", "--raw", "--format=s16le",
                                      "--rate=%d" % RATE, "--channels=2", "--latency-msec=5"],
                                     stdout=subprocess.PIPE, env=env, bufsize=0)
        self.data = bytearray()
        self.arrived = []   # monotonic time of each read
        self.frames = []    # frames recorded by then
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        ahead_of_others()
        fd = self.proc.stdout.fileno()
        while True:
            chunk = os.read(fd, 65536)
            now = time.monotonic()
            if not chunk:
                return
            self.data += chunk
            self.arrived.append(now)
            self.frames.append(len(self.data) // FRAME_BYTES)

    def frame_count(self):
        return len(self.data) // FRAME_BYTES

    def stop(self):
        self.proc.terminate()
        self.thread.join()

    def time_of(self, frame):
        """When `frame` came out of the sink: the earliest arrival that any read
        within the next second allows (a read is never early)."""
        best = None
        for i in range(bisect.bisect_left(self.frames, frame), len(self.frames)):
            ahead = self.frames[i] - frame
            if ahead > RATE:
                break
            t = self.arrived[i] - ahead / RATE
            best = t if best is None else min(best, t)
        return best

    def frame_at(self, t):
        """The frame that came out at monotonic time `t` (nearest read)."""
        i = bisect.bisect_left(self.arrived, t)
        i = min(max(i, 0), len(self.arrived) - 1)
        return int(self.frames[i] - (self.arrived[i] - t) * RATE)

    def mono(self, first, last):
        samples = array.array("h")
        samples.frombytes(bytes(self.data[first * FRAME_BYTES:last * FRAME_BYTES]))
        return [samples[i] + samples[i + 1] for i in range(0, len(samples) - 1, 2)]

    def sharpest_attack(self, first, last):
        """The frame where the sound's high end rises most (a crash, a click)
        between `first` and `last`: the strongest 10 ms rise of the first
        difference's energy, then the first sample in it above a third of its peak."""
        first = max(first, 1)
        last = min(last, self.frame_count())
        if last - first < RATE // 20:
            return None
        mono = self.mono(first - 1, last)
        high = [abs(mono[i] - mono[i - 1]) for i in range(1, len(mono))]
        bin_frames = RATE // 1000
        energy = [sum(v * v for v in high[b:b + bin_frames]) for b in range(0, len(high), bin_frames)]
        span = 10
        best, best_rise = None, 0
        for b in range(span, len(energy) - span):
            rise = sum(energy[b:b + span]) - sum(energy[b - span:b])
            if rise > best_rise:
                best, best_rise = b, rise
        if best is None:
            return None
        start = (best - 2) * bin_frames
        window = high[start:start + (span + 2) * bin_frames]
        peak = max(window)
        for i, v in enumerate(window):
            if v * 3 >= peak:
                return first + start + i
        return None

    def gaps(self, first):
        """The runs of 10 ms or more of exact silence between the first and last
        sound after frame `first`, as (first frame, frames long): the server ran
        out of sound to play (None when nothing sounded)."""
        samples = array.array("h")
        samples.frombytes(bytes(self.data[first * FRAME_BYTES:]))
        nonzero = [i for i in range(0, len(samples), 64) if samples[i] != 0]
        if not nonzero:
            return None
        found, run = [], 0
        for i in range(nonzero[0] - nonzero[0] % 2, nonzero[-1], 2):
            if samples[i] == 0 and samples[i + 1] == 0:
                run += 1
                if run == RATE // 100:
                    found.append([first + i // 2 - run + 1, 0])
                if run >= RATE // 100:
                    found[-1][1] = run
            else:
                run = 0
        return [tuple(gap) for gap in found]


# ---------------------------------------------------------------- the picture

class Flash:
    def __init__(self, seen, stall):
        self.seen = seen    # monotonic time the white picture was read
        self.stall = stall  # how long the picture before it had stood


def watch_flashes(x_name, window_id, area, done, seconds, changes=None):
    """The first white pictures in `area` of the window (left, top, width,
    height: its middle row 90% white after one that was not), one at most every
    0.4 s, until done() or `seconds` have passed. The times the row changed at
    all go into the list `changes` when one is given."""
    d = xdisplay.Display(x_name)
    window = d.create_resource_object("window", window_id)
    ahead_of_others()
    left, top, width, height = area
    row, flashes, was_white = top + height // 2, [], False
    last_pixels, changed, previous_change = None, None, None
    limit = time.monotonic() + seconds
    while time.monotonic() < limit and not done(flashes):
        before = time.monotonic()
        try:
            pixels = window.get_image(left, row, width, 1, X.ZPixmap, 0xFFFFFFFF).data
        except Exception:
            break
        after = time.monotonic()
        seen = (before + after) / 2
        if pixels != last_pixels:
            previous_change, changed, last_pixels = changed, seen, pixels
            if changes is not None:
                changes.append(seen)
        white = pixels.count(255) >= 0.9 * 3 * width
        if white and not was_white and (not flashes or seen - flashes[-1].seen > 0.4):
            flashes.append(Flash(seen, seen - previous_change if previous_change else 0.0))
        was_white = white
        # A breath between reads, so that the reader and the X server leave
        # the program and the sound server some of a busy machine.
        time.sleep(0.0005)
    ahead_of_others(0)  # the programs started later are ordinary ones
    d.close()
    return flashes


# ---------------------------------------------------------------- the bias

class SampleSpec(ctypes.Structure):
    _fields_ = [("format", ctypes.c_int), ("rate", ctypes.c_uint32), ("channels", ctypes.c_uint8)]


class BufferAttr(ctypes.Structure):
    _fields_ = [(name, ctypes.c_uint32) for name in ("maxlength", "tlength", "prebuf", "minreq", "fragsize")]


def click_and_flash(x_name):
    """The calibration's source (run in a process of its own): a 16x16 window
    and a click every half second through libpulse-simple; the window turns
    white when the server says the click is played."""
    ahead_of_others()
    d = xdisplay.Display(x_name)
    screen = d.screen()
    window = screen.root.create_window(0, 0, 16, 16, 0, screen.root_depth,
                                       background_pixel=screen.black_pixel)
    window.set_wm_name("av-offset calibration")
    window.map()
    white = window.create_gc(foreground=screen.white_pixel)
    black = window.create_gc(foreground=screen.black_pixel)
    d.sync()
    print(window.id, flush=True)
    time.sleep(1.0)

    simple = ctypes.CDLL("libpulse-simple.so.0")
    simple.pa_simple_new.restype = ctypes.c_void_p
    simple.pa_simple_get_latency.restype = ctypes.c_uint64
    simple.pa_simple_get_latency.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int)]
    simple.pa_simple_write.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t,
                                       ctypes.POINTER(ctypes.c_int)]
    sample_format = SampleSpec(3, RATE, 2)  # PA_SAMPLE_S16LE
    chunk_frames = RATE // 200
    attr = BufferAttr(0xFFFFFFFF, 6 * chunk_frames * FRAME_BYTES, 0xFFFFFFFF, chunk_frames * FRAME_BYTES,
                      0xFFFFFFFF)
    error = ctypes.c_int(0)
    stream = simple.pa_simple_new(None, b"av-offset", 1, None, b"click", ctypes.byref(sample_format), None,
                                  ctypes.byref(attr), ctypes.byref(error))
    if not stream:
        fail("the calibration could not play to the server")
    silence = bytes(chunk_frames * FRAME_BYTES)
    click = array.array("h", [20000, 20000, -20000, -20000] * 22).tobytes()
    click += bytes(len(silence) - len(click))
    heard = []

    def play():
        for _ in range(CLICKS):
            for _ in range(100):
                simple.pa_simple_write(stream, silence, len(silence), ctypes.byref(error))
            simple.pa_simple_write(stream, click, len(click), ctypes.byref(error))
            latency = simple.pa_simple_get_latency(stream, ctypes.byref(error))
            heard.append(time.monotonic() + latency / 1e6 - chunk_frames / RATE)
        for _ in range(100):
            simple.pa_simple_write(stream, silence, len(silence), ctypes.byref(error))

    player = threading.Thread(target=play, daemon=True)
    player.start()
    for i in range(CLICKS):
        while len(heard) <= i:
            time.sleep(0.0005)
        while time.monotonic() < heard[i]:
            pass
        window.fill_rectangle(white, 0, 0, 16, 16)
        d.sync()
        time.sleep(0.15)
        window.fill_rectangle(black, 0, 0, 16, 16)
        d.sync()
    player.join()


def offsets(recorder, pictures, before, after):
    """(picture time - sound time, the flash, the sound's frame) of each flash,
    the sound being the sharpest attack from `before` s before the picture to
    `after` s after it."""
    result = []
    for picture in pictures:
        centre = recorder.frame_at(picture.seen)
        attack = recorder.sharpest_attack(centre - int(before * RATE), centre + int(after * RATE))
        if attack is not None:
            result.append((picture.seen - recorder.time_of(attack), picture, attack))
    return result


def measure_bias(x_name, recorder):
    source = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--click-and-flash", x_name],
                              stdout=subprocess.PIPE, text=True, env=recorder_env)
    window_id = int(source.stdout.readline())
    pictures = watch_flashes(x_name, window_id, (0, 0, 16, 16), lambda f: len(f) >= CLICKS, 30)
    source.wait()
    bias = [offset for offset, _, _ in offsets(recorder, pictures, 0.1, 0.1)]
    if len(bias) < CLICKS // 2:
        fail("the calibration saw %d of its %d clicks" % (len(bias), CLICKS))
    return statistics.median(bias), bias


# ---------------------------------------------------------------- the show

def program_windows(x_name, pid):
    """The program's visible windows: (id, name) pairs."""
    env = dict(os.environ, DISPLAY=x_name)
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                           capture_output=True, text=True).stdout.split()
    return [(int(wid), subprocess.run(["xdotool", "getwindowname", wid], env=env, capture_output=True,
                                      text=True).stdout.strip()) for wid in found]


def answer_dialogs(x_name, pid, seconds):
    """Report dialogs (the software renderer's warning, a window without a name)
    answered with Enter, as a user would, for the first `seconds` of the show."""
    env = dict(os.environ, DISPLAY=x_name)
    limit = time.monotonic() + seconds
    while time.monotonic() < limit:
        for wid, name in program_windows(x_name, pid):
            if name == "":
                subprocess.run(["xdotool", "windowfocus", "--sync", str(wid), "key", "Return"], env=env,
                               stderr=subprocess.DEVNULL)
        time.sleep(0.3)


def find_window(x_name, pid, seconds):
    """The show's window, its dialogs answered meanwhile (and for 20 s more)."""
    threading.Thread(target=answer_dialogs, args=(x_name, pid, seconds + 20), daemon=True).start()
    limit = time.monotonic() + seconds
    while time.monotonic() < limit:
        for wid, name in program_windows(x_name, pid):
            if name == MAIN_TITLE:
                return wid
        time.sleep(0.1)
    return None


def busy_loops():
    return [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(os.cpu_count() or 1)]


def under_wine(program):
    return program.lower().endswith(".exe")


def wine_prefix(program):
    """The Wine prefix the Windows program runs in: WINEPREFIX, or the one the
    Windows tests keep beside the build (build-windows/wine)."""
    if os.environ.get("WINEPREFIX"):
        return os.environ["WINEPREFIX"]
    folder = os.path.dirname(os.path.abspath(program))
    while os.path.basename(folder) != "build-windows":
        if folder == os.path.dirname(folder):
            fail("no WINEPREFIX, and %s is not inside build-windows/" % program)
        folder = os.path.dirname(folder)
    return os.path.join(folder, "wine")


def start_program(args, x_name, log):
    """The program playing the show from args.from_order on the X server
    `x_name` and the sound server of recorder_env, its output into `log`; a
    Windows program (.exe) under Wine."""
    command = [args.program, "-mode", args.mode, "-nofs", "-from", str(args.from_order)]
    env = dict(recorder_env, DISPLAY=x_name)
    env.pop("SDL_AUDIODRIVER", None)
    if args.latency_msec:
        env["PULSE_LATENCY_MSEC"] = str(args.latency_msec)
    if under_wine(args.program):
        # SDL for Windows has no x11 driver: it draws through Wine's own.
        env.pop("SDL_VIDEODRIVER", None)
        # No Mono or Gecko: Wine would offer to download them in a dialog.
        env.update(WINEPREFIX=wine_prefix(args.program), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        command.insert(0, "wine")
    else:
        env["SDL_VIDEODRIVER"] = "x11"
    if args.sdl:
        env["SDL_AUDIODRIVER"] = "wasapi" if under_wine(args.program) else "pulseaudio"
    return subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT)


def needed_tools(program):
    """The tools a run of `program` needs besides Python."""
    return ["pulseaudio", "pactl", "parec", "Xvfb", "xdotool"] + (["wine"] if program and under_wine(program) else [])


@contextlib.contextmanager
def shown_by_program(args, x_name):
    """The program's window and the area of it to watch, while it plays."""
    width, height = (int(side) for side in args.mode.split("x"))
    log = open(os.path.join(args.folder, "program.log"), "w")
    program = start_program(args, x_name, log)
    try:
        window = find_window(x_name, program.pid, 120)
        if window is None:
            fail("no window \"%s\"; the program said:\n%s" % (MAIN_TITLE, open(log.name).read()))
        yield window, (0, 0, width, height)
    finally:
        program.terminate()
        program.wait(30)
        log.close()
        said = open(log.name).read().strip()
        if said:
            print("the program said:\n" + said)


CANVAS_AREA = """(() => { const r = document.getElementById("canvas").getBoundingClientRect();
                          return [r.left, r.top, r.width, r.height]; })()"""
PAGE_SOUND = """[window.vantarisSound.mode, window.vantarisSound.context.outputLatency || 0,
                 window.vantarisSound.context.baseLatency || 0]"""


@contextlib.contextmanager
def shown_by_page(args, x_name):
    """The page in chromium (its window the X screen's top left corner, no
    frame), the screen and the page's canvas on it, while it plays."""
    server, base = serve(args.site)
    env = dict(recorder_env, DISPLAY=x_name)
    window = ["--kiosk", "--window-position=0,0", "--window-size=%s" % args.mode.replace("x", ",")]
    try:
        with start_chromium(os.path.join(args.folder, "chromium"), window, env=env, headless=False) as browser:
            page = browser.page
            page.navigate("%sindex.html?from=%d" % (base, args.from_order))
            page.wait_for("document.body.dataset.state === 'ready'", 180, "the page was not ready to play")
            area = tuple(round(side) for side in page.evaluate(CANVAS_AREA))
            page.click("#play")
            yield xdisplay.Display(x_name).screen().root.id, area
            mode, output, base_latency = page.evaluate(PAGE_SOUND)
            print("the page's sound: %s, output latency %.0f ms, base latency %.0f ms"
                  % (mode, output * 1e3, base_latency * 1e3))
    finally:
        server.shutdown()


def play_show(args, x_name, recorder):
    expected = sum(1 for order in CUE_ORDERS if order > args.from_order)
    first_frame = recorder.frame_count()
    seconds = (CUE_ORDERS[-1] - args.from_order + 2) * SECONDS_PER_ORDER + 90
    shown = shown_by_page if args.site else shown_by_program
    load = busy_loops() if args.load else []
    try:
        with shown(args, x_name) as (window, area):
            pictures = watch_flashes(x_name, window, area, lambda f: len(f) >= expected, seconds)
            time.sleep(0.5)
    finally:
        for p in load:
            p.kill()
    return pictures, expected, first_frame


def summary_line(text):
    print(text)
    path = os.environ.get("VANTARIS_BENCH_SUMMARY")
    if path:
        with open(path, "a") as f:
            f.write(text + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program", nargs="?")
    parser.add_argument("--site", metavar="FOLDER",
                        help="the page built for browsers (make web), played in chromium instead of the program")
    parser.add_argument("--click-and-flash", metavar="DISPLAY")
    parser.add_argument("--from", dest="from_order", type=int, default=21,
                        help="the music order the show starts at (its cues after it are measured)")
    parser.add_argument("--search-before", type=float, default=0.25, metavar="SECONDS",
                        help="how long before its picture a flash's accent is looked for")
    parser.add_argument("--mode", default="640x480", help="the show's window, WIDTHxHEIGHT")
    parser.add_argument("--sdl", action="store_true",
                        help="SDL's pulseaudio driver (wasapi under Wine), the old rule")
    parser.add_argument("--latency-msec", type=int, help="PULSE_LATENCY_MSEC for the program")
    parser.add_argument("--load", action="store_true", help="a busy loop on every core during the show")
    parser.add_argument("--name", default="av_offset_ms")
    parser.add_argument("--underruns-line", action="store_true",
                        help="the underruns go into the summary (as --underruns-name)")
    parser.add_argument("--underruns-name", default="av_underruns")
    parser.add_argument("--realtime-server", action="store_true",
                        help="the sound server's main thread real-time as well as its sink's, to tell "
                             "the server's own starving from the program's")
    parser.add_argument("--goal", action="store_true",
                        help="say whether |median| <= 5 ms and worst <= 17 ms (one picture at 60 Hz)")
    parser.add_argument("--max-median-ms", type=float)
    parser.add_argument("--min-flashes", type=int, default=10)
    args = parser.parse_args()
    if args.click_and_flash:
        click_and_flash(args.click_and_flash)
        return
    for tool in needed_tools(args.program):
        if shutil.which(tool) is None:
            missing(tool)
    if args.site and not os.path.exists(os.path.join(args.site, "index.html")):
        fail("no page in %s (make web makes it)" % args.site)
    if not args.site and (not args.program or not os.access(args.program, os.X_OK)):
        fail("no program to play: %s" % args.program)
    with tempfile.TemporaryDirectory() as folder:
        args.folder = folder
        measure(args)


recorder_env = None


def measure(args):
    global recorder_env
    pulse = PulseAudio()
    recorder_env = pulse.env
    if args.realtime_server:
        subprocess.run(["chrt", "--rr", "--pid", "4", str(pulse.pid())], check=True)
    x = None
    recorder = None
    try:
        x = Xvfb("1024x768x24")
        recorder = Recorder(pulse.env)
        bias, clicks = measure_bias(x.display, recorder)
        print("bias of the method: %+.1f ms (clicks %s)" % (bias * 1e3, " ".join("%+.1f" % (c * 1e3) for c in clicks)))
        pictures, expected, first_frame = play_show(args, x.display, recorder)
        time.sleep(0.3)
    finally:
        if recorder:
            recorder.stop()
        if x:
            x.close()
        pulse.close()
    runs = recorder.gaps(first_frame) or []
    gaps = [start for start, _ in runs]
    for start, frames in runs:
        print("the sound ran dry %.2f s into the show for %.0f ms" % ((start - first_frame) / RATE, frames * 1e3 / RATE))
    measured = []
    for i, (offset, flash, attack) in enumerate(offsets(recorder, pictures, args.search_before, 0.15)):
        # The accent was looked for within --search-before of the picture in
        # the recording: an offset beyond that says the recording's clock
        # jumped there (the recorder or the sink starved), not where the
        # picture came.
        if abs(offset) > args.search_before + 0.05:
            print("flash %2d: not measured, the recording's clock jumped (%+.0f ms)" % (i + 1, offset * 1e3))
            continue
        # Sound that ran dry shortly before the accent came late: the flash
        # then measures the dropout (counted below), not the heard position.
        if any(0 <= attack - gap < RATE // 2 for gap in gaps):
            print("flash %2d: not measured, the sound ran dry within 0.5 s before it (%+.1f ms)"
                  % (i + 1, (offset - bias) * 1e3))
            continue
        measured.append(offset - bias)
        print("flash %2d: %+7.1f ms (its row had stood unchanged for %.0f ms)"
              % (i + 1, measured[-1] * 1e3, flash.stall * 1e3))
    underruns = len(gaps)
    if not measured:
        fail("no flash was measured (%d pictures seen, %d expected)" % (len(pictures), expected))
    median = statistics.median(measured)
    worst = max(measured, key=abs)
    summary_line("%s: %.1f ms (worst %.1f ms, %d flashes)" % (args.name, median * 1e3, worst * 1e3, len(measured)))
    if args.underruns_line:
        summary_line("%s: %s in the whole show" % (args.underruns_name, underruns))
    else:
        print("underruns: %s" % underruns)
    if args.goal:
        met = abs(median) <= 0.005 and abs(worst) <= 0.017
        summary_line("%s goal: |median| <= 5 ms and worst <= 17 ms: %s" % (args.name, "met" if met else "missed"))
    if args.max_median_ms is not None:
        if len(measured) < args.min_flashes:
            fail("%d flashes measured, %d wanted" % (len(measured), args.min_flashes))
        if abs(median) * 1e3 > args.max_median_ms:
            fail("the picture comes %.1f ms from its sound (|median| at most %.0f ms)"
                 % (median * 1e3, args.max_median_ms))
        print("passed")


if __name__ == "__main__":
    main()
