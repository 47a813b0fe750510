#!/usr/bin/env python3
"""The show's page in a real browser: Debian's chromium (headless, DevTools
protocol) or firefox-esr (headless under Xvfb, WebDriver BiDi); tests/web/browsers.py
drives both alike.

Five behaviours are checked in either browser:
  play:  the page loads, Play is clicked (a real mouse click, which lets the page
         start its sound), and a few seconds later the canvas is not black and the
         music position the page reports has moved on;
  review: the review keys reach the show: Space holds the music position, Right
         brings the held show to the next order, Space again lets it go on;
  again: Esc ends the show, the page offers Play again, and the show starts anew
         from its beginning and plays on;
  no webgl: a browser without WebGL 2 gets the page's message saying so, and no
         Play button;
  still: for a few music orders, index.html?from=ORDER&still=1 shows the same
         picture as the desktop program's own capture of that order's first
         picture: at least 98% of the pixels within 8/255 in every channel. Each
         picture is held against two captures: the system driver's (the show as
         it is meant to look, -renderer gl) and our GL layer's on the desktop
         (-renderer gles, what the browser build draws with), so a failure says whether the
         browser build or the layer parted from the driver. No report is drawn
         over a still picture (firefox's software renderer makes one: it is kept
         in the page's data-report).
Then the sound, which must never stop the show:
  silence: a browser whose sound cannot start (firefox without a sound server;
         chromium whose autoplay rules refuse it) plays the show on the clock,
         says so in one line with a button; in chromium a click on that button
         starts the sound and the music joins where the show stands;
  underruns (chromium): with the sound playing, the page's thread is blocked for
         150 ms every second for ten seconds: the audio worklet never runs dry.
And on a phone (chromium's device emulation with touch events):
  phone: portrait and landscape, the show fits the screen at 4:3 and the buttons
         are large enough for a finger; a tap pauses and resumes, a swipe to the
         left moves the show an order on, one to the right back to its order's start.

usage: browser_test.py --browser chromium|firefox --site build-web/site --program build/bin/vantaris
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from browsers import missing, no_sound_server_env, serve, start_chromium, start_firefox

STILL_ORDERS = (2, 9, 17, 30, 44)  # titles, ripple grid, tunnel, text over scenes, polyhedra
RENDERERS = ("gl", "gles")  # the system driver, our layer over OpenGL ES 3
CLOSE_ENOUGH = 8          # per channel, out of 255
MATCHING_SHARE = 0.98     # of the pixels
NOT_BLACK_SHARE = 0.01    # of the pixels, brighter than 16/255 somewhere
PLAY_SECONDS = 4.0
LOAD_TIMEOUT = 180.0


def desktop_still(program, order, renderer, folder):
    """The desktop capture's first picture at `order` drawn by `renderer`, as a
    PNG file in `folder`."""
    out = folder / f"capture-{renderer}-{order}"
    part = Path(f"{out}.part")
    first, second = part / "frame000000.png", part / "frame000001.png"
    env = {**os.environ, "SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy"}
    capture = subprocess.Popen([program, "-renderer", renderer, "-capture", f"{out}/", "-from", str(order),
                                "-mode", "640x480"],
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    # A picture is whole once the next one is begun: the rest of the show is not needed.
    while not second.exists() and capture.poll() is None:
        time.sleep(0.1)
    capture.kill()
    _, errors = capture.communicate()
    if not first.exists():
        raise AssertionError(f"the desktop capture at order {order} made no picture: {errors.decode()}")
    picture = folder / f"still-{renderer}-{order}.png"
    shutil.copy(first, picture)
    return picture


COMPARE = """(async () => {
  const w = 640, h = 480;
  const pixels = (source) => {
    const c = document.createElement("canvas"); c.width = w; c.height = h;
    const g = c.getContext("2d"); g.drawImage(source, 0, 0, w, h);
    return g.getImageData(0, 0, w, h).data;
  };
  const reference = new Image(); reference.src = "%s"; await reference.decode();
  const a = pixels(document.getElementById("canvas")), b = pixels(reference);
  let close = 0;
  for (let i = 0; i < a.length; i += 4) {
    if (Math.abs(a[i] - b[i]) <= %d && Math.abs(a[i + 1] - b[i + 1]) <= %d &&
        Math.abs(a[i + 2] - b[i + 2]) <= %d) ++close;
  }
  return close / (w * h);
})()"""

NOT_BLACK = """(() => {
  const canvas = document.getElementById("canvas");
  const c = document.createElement("canvas"); c.width = canvas.width; c.height = canvas.height;
  const g = c.getContext("2d"); g.drawImage(canvas, 0, 0);
  const d = g.getImageData(0, 0, c.width, c.height).data;
  let lit = 0;
  for (let i = 0; i < d.length; i += 4) if (d[i] > 16 || d[i + 1] > 16 || d[i + 2] > 16) ++lit;
  return lit / (c.width * c.height);
})()"""


def check_play(page, base):
    page.navigate(base + "index.html")
    page.wait_for("document.body.dataset.state === 'ready'", LOAD_TIMEOUT, "the page was not ready to play")
    page.click("#play")
    page.wait_for("document.body.dataset.state === 'playing' && window.vantarisPosition !== undefined",
                  LOAD_TIMEOUT, "the show did not start")
    time.sleep(PLAY_SECONDS)
    before = position(page)
    time.sleep(2.0)
    after = position(page)
    lit = page.evaluate(NOT_BLACK)
    print(f"play: positions {shown(before)} then {shown(after)}, {100 * lit:.1f}% of the canvas lit, "
          f"sound {page.evaluate('document.body.dataset.sound')}")
    assert after > before, "the music position reported by the page did not advance"
    assert lit >= NOT_BLACK_SHARE, "the canvas is black after a few seconds of the show"


def position(page):
    return page.evaluate("window.vantarisPosition")


def shown(packed):
    return f"{packed >> 16}:{packed & 0xFFFF}"


def check_review(page):
    page.press(" ")
    time.sleep(0.5)
    held = position(page)
    time.sleep(1.0)
    assert position(page) == held, "Space did not hold the show"
    # Paused, so the next order is the held one's and no later.
    page.press("ArrowRight")
    time.sleep(1.0)
    moved = position(page)
    assert moved >> 16 == (held >> 16) + 1, "Right did not bring the show to the next order"
    page.press(" ")
    time.sleep(1.5)
    going = position(page)
    print(f"review: held at {shown(held)}, Right brought it to {shown(moved)}, Space let it go on to {shown(going)}")
    assert going > moved, "Space again did not let the show go on"


def check_again(page):
    page.press("Escape")
    page.wait_for("document.body.dataset.state === 'ended'", 30, "Esc did not end the show")
    label = page.evaluate("document.getElementById('play').textContent")
    assert label == "Play again", f"the page offers '{label}' after the show, not 'Play again'"
    page.evaluate("window.vantarisPosition = undefined")
    page.click("#play")
    page.wait_for("window.vantarisPosition !== undefined", LOAD_TIMEOUT, "the show did not start again")
    first = position(page)
    time.sleep(2.0)
    later = position(page)
    print(f"again: from {shown(first)} to {shown(later)}")
    assert first >> 16 == 0, f"the show started again at order {first >> 16}, not at its beginning"
    assert later > first, "the music position did not advance in the show played again"


def check_no_webgl(page, base):
    page.navigate(base + "index.html")
    page.wait_for("document.body.dataset.state === 'nowebgl'", LOAD_TIMEOUT,
                  "a browser without WebGL 2 was not told")
    message = page.evaluate("document.getElementById('message').textContent")
    play = page.evaluate("getComputedStyle(document.getElementById('play')).display")
    print(f"no webgl: \"{message}\"")
    assert "needs WebGL 2" in message, f"the message does not say WebGL 2 is needed: {message}"
    assert play == "none", "a Play button is offered without WebGL 2"


def check_still(page, base, order):
    """The share of the still picture's pixels close to each renderer's capture,
    and any report drawn over the picture."""
    page.navigate(f"{base}index.html?from={order}&still=1")
    page.wait_for("document.body.dataset.state === 'done'", LOAD_TIMEOUT,
                  f"the still picture at order {order} was not done")
    shares = {}
    for renderer in RENDERERS:
        reference = f"reference/still-{renderer}-{order}.png"
        shares[renderer] = page.evaluate(COMPARE % (reference, CLOSE_ENOUGH, CLOSE_ENOUGH, CLOSE_ENOUGH))
    print(f"still at order {order}: " + ", ".join(
        f"{100 * share:.2f}% of the pixels within {CLOSE_ENOUGH}/255 of the -renderer {renderer} capture"
        for renderer, share in shares.items()))
    report = page.evaluate("[document.body.dataset.report || '', "
                           "!document.getElementById('report').hidden]")
    return shares, report


def still_faults(order, shares, report):
    faults = []
    if shares["gles"] < MATCHING_SHARE:
        faults.append(f"order {order}: the browser's picture differs from our layer's on the desktop")
    if shares["gl"] < MATCHING_SHARE:
        faults.append(f"order {order}: the browser's picture differs from the driver's"
                      + (" (as our layer's on the desktop does)" if shares["gles"] >= MATCHING_SHARE else ""))
    text, shown_over = report
    if shown_over:
        faults.append(f"order {order}: a report is shown over the still picture: {text!r}")
    return faults


def check_stills(page, base, expect_report):
    faults = []
    reports = set()
    for order in STILL_ORDERS:
        shares, report = check_still(page, base, order)
        faults += still_faults(order, shares, report)
        reports.add(report[0])
    print(f"still reports (kept off the pictures): {sorted(reports)}")
    # firefox draws on llvmpipe, a software renderer, which the show reports.
    if expect_report and not any("No hardware acceleration" in text for text in reports):
        faults.append("the software renderer's report did not reach the page's data-report")
    assert not faults, "; ".join(faults)


SOUND_SETTLES = 3.0  # the page gives the sound a second to start


def check_silence(page, base, gesture=True):
    """The show started where the sound cannot: it plays on, and the page says so."""
    page.navigate(base + "index.html")
    page.wait_for("document.body.dataset.state === 'ready'", LOAD_TIMEOUT, "the page was not ready to play")
    if not gesture:
        # A script's click carries no user gesture: autoplay rules refuse the sound.
        page.evaluate("document.getElementById('play').click()")
    else:
        page.click("#play")
    page.wait_for("document.body.dataset.sound === 'silent'", SOUND_SETTLES + 10,
                  "the page did not turn to silence when its sound could not start")
    before = position(page)
    time.sleep(2.0)
    after = position(page)
    line = page.evaluate("(() => { const l = document.getElementById('sound-line'), "
                         "b = document.getElementById('sound-retry').getBoundingClientRect(); "
                         "return [l.hidden ? '' : l.innerText, b.width, b.height]; })()")
    print(f"silence: sound {page.evaluate('window.vantarisSound.context.state')}, positions {shown(before)} "
          f"then {shown(after)}, the page says {line[0]!r}, its button {line[1]:.0f} x {line[2]:.0f} px")
    assert after > before, "the show stood still while its sound could not start"
    assert "silence" in line[0] and "Try sound again" in line[0], "the page did not say the show plays silently"
    return after


def check_sound_joins(page):
    """A click on the page's button starts the sound; the music joins the show where it stands."""
    before = position(page)
    page.click("#sound-retry")
    page.wait_for("document.body.dataset.sound === 'audio'", SOUND_SETTLES + 10,
                  "the sound did not start on the page's button")
    time.sleep(1.0)
    after = position(page)
    hidden = page.evaluate("document.getElementById('sound-line').hidden")
    print(f"sound joins: at {shown(before)} before the click, {shown(after)} a second after it")
    assert after > before, "the music did not join where the show stood"
    assert hidden, "the page still says the show plays silently"


BLOCK_THE_PAGE = """(async () => {
  const sound = window.vantarisSound, before = sound.underruns, start = window.vantarisPosition;
  for (let second = 0; second < %d; ++second) {
    const end = performance.now() + %d;
    while (performance.now() < end) {}
    await new Promise((done) => setTimeout(done, %d));
  }
  return [before, sound.underruns, sound.mode, start, window.vantarisPosition];
})()"""


def check_underruns(page):
    page.wait_for("document.body.dataset.sound === 'audio'", SOUND_SETTLES, "the sound is not playing")
    before, after, mode, start, end = page.evaluate(BLOCK_THE_PAGE % (10, 150, 850))
    print(f"underruns: {after - before} while the page was blocked 150 ms a second for 10 s "
          f"(sound {mode}, the show from {shown(start)} to {shown(end)})")
    assert mode == "audio", "the sound stopped while the page was blocked"
    assert after == before, f"the audio worklet ran dry {after - before} times"


LAYOUT = """(() => {
  const box = (id) => { const r = document.getElementById(id).getBoundingClientRect();
                        return [r.left, r.top, r.width, r.height]; };
  return { width: innerWidth, height: innerHeight, canvas: box("canvas"), play: box("play"),
           fullscreen: box("fullscreen"),
           viewport: document.querySelector("meta[name=viewport]").content,
           theme: document.querySelector("meta[name=theme-color]").content };
})()"""

PHONES = ((390, 844), (844, 390))  # a phone in portrait and in landscape, CSS pixels
FINGER = 44                        # the least size of a button for a finger, CSS pixels


def layout_faults(layout):
    width, height = layout["width"], layout["height"]
    left, top, w, h = layout["canvas"]
    faults = []
    if abs(w / h - 4 / 3) > 0.01:
        faults.append(f"the show is {w:.0f} x {h:.0f}, not 4:3")
    if left < -0.5 or top < -0.5 or left + w > width + 0.5 or top + h > height + 0.5:
        faults.append(f"the show ({w:.0f} x {h:.0f} at {left:.0f},{top:.0f}) leaves the screen")
    if max(w / width, h / height) < 0.99:
        faults.append(f"the show ({w:.0f} x {h:.0f}) does not fill the screen's width or height")
    for button in ("play", "fullscreen"):
        bw, bh = layout[button][2:]
        if min(bw, bh) < FINGER:
            faults.append(f"the {button} button is {bw:.0f} x {bh:.0f} px, too small for a finger")
    if "width=device-width" not in layout["viewport"]:
        faults.append(f"the viewport is not the device's width: {layout['viewport']}")
    if not layout["theme"]:
        faults.append("the page sets no theme colour")
    return faults


def check_phone(page, base):
    faults = []
    for width, height in PHONES:
        page.emulate_phone(width, height)
        page.navigate(base + "index.html")
        page.wait_for("document.body.dataset.state === 'ready'", LOAD_TIMEOUT, "the page was not ready to play")
        layout = page.evaluate(LAYOUT)
        print(f"phone {width} x {height}: the show {layout['canvas'][2]:.0f} x {layout['canvas'][3]:.0f}, "
              f"Play {layout['play'][2]:.0f} x {layout['play'][3]:.0f} px")
        faults += [f"{width} x {height}: {fault}" for fault in layout_faults(layout)]
    assert not faults, "; ".join(faults)
    # The last screen, landscape: play, tap, swipe left, tap again, tap, swipe right.
    page.click("#play")
    page.wait_for("document.body.dataset.state === 'playing' && window.vantarisPosition > 0",
                  LOAD_TIMEOUT, "the show did not start on the phone")
    x, y = page.centre_of("#canvas")
    page.touch([(x, y)])
    time.sleep(0.5)
    held = position(page)
    time.sleep(1.0)
    assert position(page) == held, "a tap did not pause the show"
    page.touch([(x + 100, y), (x, y + 5), (x - 100, y + 10)])
    time.sleep(1.0)
    moved = position(page)
    assert moved >> 16 == (held >> 16) + 1, "a swipe to the left did not bring the show to the next order"
    page.touch([(x, y)])
    time.sleep(1.5)
    going = position(page)
    assert going > moved, "a second tap did not let the show go on"
    # Paused again inside an order, a swipe to the right goes back to its start.
    page.touch([(x, y)])
    time.sleep(0.5)
    inside = position(page)
    page.touch([(x - 100, y), (x, y + 5), (x + 100, y + 10)])
    time.sleep(1.0)
    back = position(page)
    print(f"touch: a tap held the show at {shown(held)}, a swipe left brought it to {shown(moved)}, "
          f"a tap let it go on to {shown(going)}, a swipe right from {shown(inside)} to {shown(back)}")
    assert back == (inside >> 16) << 16, "a swipe to the right did not go back to the start of the order"


def run_chromium(base, scratch):
    with start_chromium(scratch / "profile") as browser:
        check_play(browser.page, base)
        check_underruns(browser.page)
        check_review(browser.page)
        check_again(browser.page)
        check_stills(browser.page, base, expect_report=False)
    with start_chromium(scratch / "profile-nowebgl", ["--disable-webgl2"]) as browser:
        check_no_webgl(browser.page, base)
    # Started by a script's click, which carries no user gesture, the page gets
    # no sound from chromium's autoplay rules.
    with start_chromium(scratch / "profile-autoplay") as browser:
        check_silence(browser.page, base, gesture=False)
        check_sound_joins(browser.page)
    with start_chromium(scratch / "profile-phone") as browser:
        check_phone(browser.page, base)


def run_firefox(base, scratch):
    # No sound server: its sound cannot start.
    with start_firefox(scratch / "profile", no_sound_server_env()) as browser:
        check_play(browser.page, base)
        check_silence(browser.page, base)
        check_review(browser.page)
        check_again(browser.page)
        check_stills(browser.page, base, expect_report=True)
    with start_firefox(scratch / "profile-nowebgl", prefs=['user_pref("webgl.disabled", true);']) as browser:
        check_no_webgl(browser.page, base)


def main():
    options = argparse.ArgumentParser()
    options.add_argument("--browser", choices=("chromium", "firefox"), default="chromium")
    options.add_argument("--site", required=True, type=Path)
    options.add_argument("--program", required=True)
    args = options.parse_args()
    if not (args.site / "index.html").exists():
        missing(f"no browser build in {args.site} ('make web' makes it)")
    program = {"chromium": "chromium", "firefox": "firefox-esr"}[args.browser]
    if not shutil.which(program):
        missing(f"{program} is not installed (scripts/install-deps.sh browser installs it)")
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        root = scratch / "served"
        root.mkdir()
        for item in args.site.iterdir():
            (root / item.name).symlink_to(item.resolve())
        references = root / "reference"
        references.mkdir()
        for order in STILL_ORDERS:
            for renderer in RENDERERS:
                desktop_still(args.program, order, renderer, references)
        server, base = serve(root)
        try:
            (run_chromium if args.browser == "chromium" else run_firefox)(base, scratch)
        finally:
            server.shutdown()
    print(f"the show plays in {program}")


if __name__ == "__main__":
    try:
        main()
    except AssertionError as failure:
        print(f"FAILED: {failure}")
        sys.exit(1)
