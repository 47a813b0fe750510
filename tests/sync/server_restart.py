#!/usr/bin/python3
"""The sound server dies while the show plays and comes back: the show plays on,
its sound returns in sync, and Esc still ends it with exit code 0.

The show plays under Xvfb to a PulseAudio server of this test's own, as in
av_offset.py (whose pieces it uses). A second after the show's first flash the
server is killed (SIGKILL: it says goodbye to no client) and DOWN seconds later
started again in the same folder. Checked from outside the program:
  - its pictures keep changing while the server is away (no still second),
  - a stream of its is back in `pactl list sink-inputs` within 2 s of the new
    server answering,
  - the flashes after that land on their accents in the new server's recording
    (the method's bias taken off) within one picture at 60 Hz (17 ms), as a
    median: on a busy machine a single picture may come a few tens of ms off
    either way, with or without a restart (av_offset.py's worst figures),
  - standard error says the loss once and the return once,
  - Esc ends it with exit code 0 within 15 s.

  server_restart.py [--from ORDER] [--last-cue ORDER] [--down SECONDS] PROGRAM
  server_restart.py [options] PROGRAM.exe   the Windows program under Wine (as
                                            av_offset.py runs it)
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import threading
import time

import av_offset
from av_offset import (CUE_ORDERS, Recorder, fail, find_window, measure_bias, missing, offsets, start_program,
                       watch_flashes)
from browsers import PulseAudio, Xvfb

LOST_LINE = "Vantaris: the sound device was lost; the show goes on without sound"
BACK_LINE = "Vantaris: the sound device is back; the music plays on where the show stands"
# One picture at 60 Hz.
FRAME_SECONDS = 0.017
STREAM_BACK_WITHIN = 2.0
STILL_AT_MOST = 1.0
ESC_ENDS_WITHIN = 15.0


class Watch:
    """The window's flashes and picture changes, watched on a thread of its own
    until `expected` flashes were seen."""

    def __init__(self, x_name, window, area, expected, seconds):
        self.flashes = []
        self.changes = []
        self.thread = threading.Thread(target=self._run, args=(x_name, window, area, expected, seconds),
                                       daemon=True)
        self.thread.start()

    def _run(self, x_name, window, area, expected, seconds):
        def done(flashes):
            self.flashes = flashes
            return len(flashes) >= expected
        self.flashes = watch_flashes(x_name, window, area, done, seconds, self.changes)

    def wait_for_flash(self, seconds):
        limit = time.monotonic() + seconds
        while not self.flashes and self.thread.is_alive() and time.monotonic() < limit:
            time.sleep(0.05)
        return bool(self.flashes)


def our_stream_playing(env, program):
    """A stream of the program's in the server: the Linux program names itself,
    Wine names the Windows program by its file."""
    name = os.path.basename(program) if av_offset.under_wine(program) else "Vantaris"
    listed = subprocess.run(["pactl", "list", "sink-inputs"], env=env, capture_output=True, text=True).stdout
    return 'application.name = "%s"' % name in listed


def longest_still(changes, start, end):
    """The longest time between picture changes from `start` to `end`."""
    times = [start] + [t for t in changes if start < t < end] + [end]
    return max(b - a for a, b in zip(times, times[1:]))


def end_with_escape(x_name, window, program):
    env = dict(os.environ, DISPLAY=x_name)
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window), "key", "Escape"], env=env,
                   stderr=subprocess.DEVNULL)
    try:
        return program.wait(ESC_ENDS_WITHIN)
    except subprocess.TimeoutExpired:
        return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--from", dest="from_order", type=int, default=15)
    parser.add_argument("--last-cue", type=int, default=26, help="the last cue's order to watch for")
    parser.add_argument("--down", type=float, default=3.0, help="seconds the server stays away")
    parser.add_argument("--mode", default="640x480")
    args = parser.parse_args()
    args.sdl, args.latency_msec = False, None
    for tool in av_offset.needed_tools(args.program):
        if shutil.which(tool) is None:
            missing(tool)
    if not os.access(args.program, os.X_OK):
        fail("no program to play: %s" % args.program)
    with tempfile.TemporaryDirectory() as folder:
        run(args, folder)


def run(args, folder):
    pulse = PulseAudio()
    av_offset.recorder_env = pulse.env
    x = Xvfb("1024x768x24")
    recorders = [Recorder(pulse.env)]
    log_path = os.path.join(folder, "program.log")
    program = None
    try:
        bias, _ = measure_bias(x.display, recorders[0])
        print("bias of the method: %+.1f ms" % (bias * 1e3))
        with open(log_path, "w") as log:
            program = start_program(args, x.display, log)
        window = find_window(x.display, program.pid, 120)
        if window is None:
            fail("no window \"%s\"; the program said:\n%s" % (av_offset.MAIN_TITLE, open(log_path).read()))
        width, height = (int(side) for side in args.mode.split("x"))
        cues = [order for order in CUE_ORDERS if args.from_order < order <= args.last_cue]
        watch = Watch(x.display, window, (0, 0, width, height), len(cues), 120 + 3 * len(cues) * 3)
        if not watch.wait_for_flash(120):
            fail("the show's first flash never came")
        time.sleep(1.0)
        killed_at = time.monotonic()
        pulse.kill()
        time.sleep(args.down)
        pulse.start()
        answered_at = time.monotonic()
        recorders.append(Recorder(pulse.env))
        returned_at = None
        while time.monotonic() < answered_at + 10:
            if our_stream_playing(pulse.env, args.program):
                returned_at = time.monotonic()
                break
            time.sleep(0.05)
        watch.thread.join()
        code = end_with_escape(x.display, window, program)
        time.sleep(0.3)
    finally:
        if program and program.poll() is None:
            program.kill()
            program.wait()
        for recorder in recorders:
            recorder.stop()
        x.close()
        pulse.close()
    said = open(log_path).read()
    print("the program said:\n" + said.strip())
    check(args, bias, watch, recorders[1], killed_at, answered_at, returned_at, code, said)


def check(args, bias, watch, recorder, killed_at, answered_at, returned_at, code, said):
    failures = []
    still = longest_still(watch.changes, killed_at, (returned_at or answered_at) + 2)
    print("pictures while the server was away: %d changes, the longest still %.0f ms"
          % (sum(1 for t in watch.changes if killed_at < t < answered_at), still * 1e3))
    if still > STILL_AT_MOST:
        failures.append("the pictures stood still for %.1f s while the server was away" % still)
    if returned_at is None:
        failures.append("no stream of ours in the new server within 10 s")
    else:
        print("our stream back %.2f s after the new server answered" % (returned_at - answered_at))
        if returned_at - answered_at > STREAM_BACK_WITHIN:
            failures.append("our stream came back %.1f s after the server (at most %.0f s)"
                            % (returned_at - answered_at, STREAM_BACK_WITHIN))
    after = [flash for flash in watch.flashes if returned_at and flash.seen > returned_at + 0.5]
    measured = [offset - bias for offset, _, _ in offsets(recorder, after, 0.25, 0.15)]
    for i, offset in enumerate(measured):
        print("flash after the return %d: %+7.1f ms" % (i + 1, offset * 1e3))
    if len(measured) < 2:
        failures.append("%d flashes measured after the return (%d seen, 2 wanted)" % (len(measured), len(after)))
    else:
        median = statistics.median(measured)
        print("median after the return: %+.1f ms" % (median * 1e3))
        if abs(median) > FRAME_SECONDS:
            failures.append("the pictures came %+.1f ms from their sound after the return (within %.0f ms wanted)"
                            % (median * 1e3, FRAME_SECONDS * 1e3))
    for line in (LOST_LINE, BACK_LINE):
        if said.count(line) != 1:
            failures.append("standard error said \"%s\" %d times (once wanted)" % (line, said.count(line)))
    if code != 0:
        failures.append("Esc ended the program with %s (0 wanted)" % ("no end within 15 s" if code is None else code))
    if failures:
        fail("\n  ".join(failures))
    print("passed")


if __name__ == "__main__":
    main()
