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
      sound as actually played, median over the ten flashes from order 21 on:
      the desktop program's sync measurement (tests/sync/av_offset.py: the
      screen polled under Xvfb, a PulseAudio null sink recorded, each flash
      matched with its accent, the method's bias taken off) with chromium
      playing the page as the picture. Positive: the picture is late.

usage: web_figures.py --site build-web/site --capture-bench build/bin/bench_capture_show
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "web"))
from browsers import PulseAudio, missing, serve, start_chromium, start_firefox  # noqa: E402

FPS_GOAL = 60
FPS_SECONDS_AT_MOST = 40.0
AV_FROM_ORDER = 21        # ten flashes follow, at the starts of orders 26 to 48
AV_SEARCH_BEFORE = 0.6    # seconds: the page's pictures come up to a few hundred ms late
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

def measure_av_offset(site):
    """The desktop's sync measurement (tests/sync/av_offset.py) with the page
    in chromium as the picture: its own PulseAudio and X server, the method's
    bias measured and taken off."""
    measure = Path(__file__).resolve().parent.parent / "tests" / "sync" / "av_offset.py"
    subprocess.run([sys.executable, str(measure), "--site", str(site), "--from", str(AV_FROM_ORDER),
                    "--search-before", str(AV_SEARCH_BEFORE), "--name", "web_av_offset_ms"], check=True)


def main():
    options = argparse.ArgumentParser()
    options.add_argument("--site", required=True, type=Path)
    options.add_argument("--capture-bench", required=True)
    args = options.parse_args()
    if not (args.site / "index.html").exists():
        missing(f"no browser build in {args.site} ('make web' makes it)")
    for module, package in (("Xlib", "python3-xlib"),):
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
            measure_av_offset(args.site)
        finally:
            pulse.close()
            server.shutdown()


if __name__ == "__main__":
    main()
