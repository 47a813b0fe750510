#!/usr/bin/env python3
"""The show's page in headless chromium, driven through the DevTools protocol.

Five behaviours are checked:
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
         browser build or the layer parted from the driver.

usage: browser_test.py --site build-web/site --program build/bin/vantaris
"""
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request
from pathlib import Path

SKIP = 77
STILL_ORDERS = (2, 9, 17, 30, 44)  # titles, ripple grid, tunnel, text over scenes, polyhedra
RENDERERS = ("gl", "gles")  # the system driver, our layer over OpenGL ES 3
CLOSE_ENOUGH = 8          # per channel, out of 255
MATCHING_SHARE = 0.98     # of the pixels
NOT_BLACK_SHARE = 0.01    # of the pixels, brighter than 16/255 somewhere
PLAY_SECONDS = 4.0
LOAD_TIMEOUT = 180.0


def missing(what):
    if os.environ.get("VANTARIS_ALLOW_SKIP") == "1":
        print(f"skipped: {what}")
        sys.exit(SKIP)
    print(f"FAILED: {what} (VANTARIS_ALLOW_SKIP=1 skips this test instead)")
    sys.exit(1)


class DevTools:
    """One DevTools protocol connection to a page: JSON over a WebSocket."""

    def __init__(self, url):
        parts = urllib.parse.urlsplit(url)
        self.sock = socket.create_connection((parts.hostname, parts.port))
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {parts.path} HTTP/1.1\r\nHost: {parts.netloc}\r\n"
                           "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                           f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        self.stream = self.sock.makefile("rb")
        if b" 101 " not in self.stream.readline():
            raise RuntimeError("the browser refused the DevTools connection")
        while self.stream.readline() not in (b"\r\n", b""):
            pass
        self.last_id = 0

    def _send(self, text):
        payload = text.encode()
        header = bytearray([0x81])  # one whole text frame
        if len(payload) < 126:
            header.append(0x80 | len(payload))
        elif len(payload) < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(payload))
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", len(payload))
        mask = os.urandom(4)  # a client masks every frame
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(bytes(header) + mask + masked)

    def _receive(self):
        data = b""
        while True:
            first, second = self.stream.read(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self.stream.read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self.stream.read(8))[0]
            data += self.stream.read(length)
            if first & 0x80:
                return data.decode()

    def call(self, method, **params):
        self.last_id += 1
        self._send(json.dumps({"id": self.last_id, "method": method, "params": params}))
        while True:
            message = json.loads(self._receive())
            if message.get("id") != self.last_id:
                continue  # an event: none is asked for, none matters
            if "error" in message:
                raise RuntimeError(f"{method}: {message['error']}")
            return message["result"]

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"the page threw: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout, what):
        end = time.monotonic() + timeout
        # Right after a navigation the new document may not have a body yet.
        guarded = f"(() => {{ try {{ return !!({expression}); }} catch (e) {{ return false; }} }})()"
        while time.monotonic() < end:
            if self.evaluate(guarded):
                return
            time.sleep(0.25)
        state = self.evaluate("document.body.dataset.state + ': ' + "
                              "document.getElementById('message').textContent")
        raise AssertionError(f"{what} within {timeout:.0f} s (page: {state})")

    def click(self, selector):
        box = self.evaluate(f"(() => {{ const r = document.querySelector('{selector}')"
                            ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1], button="left",
                      clickCount=1)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def serve(folder):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=str(folder)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def find_chromium():
    return shutil.which("chromium") or missing("chromium is not installed "
                                               "(scripts/install-deps.sh browser installs it)")


def start_chromium(program, profile, extra=()):
    browser = subprocess.Popen(
        [program, "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
         "--enable-unsafe-swiftshader", "--remote-debugging-port=0", f"--user-data-dir={profile}",
         "--window-size=800,600", "--no-first-run", "--no-default-browser-check", *extra, "about:blank"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    port_file = Path(profile) / "DevToolsActivePort"
    end = time.monotonic() + 60
    while not port_file.exists() or not port_file.read_text().strip():
        if browser.poll() is not None or time.monotonic() > end:
            raise RuntimeError("chromium did not open its DevTools port")
        time.sleep(0.1)
    port = port_file.read_text().split()[0]
    with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as answer:
        pages = [t for t in json.load(answer) if t["type"] == "page"]
    return browser, DevTools(pages[0]["webSocketDebuggerUrl"])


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
    page.call("Page.navigate", url=base + "index.html")
    page.wait_for("document.body.dataset.state === 'ready'", LOAD_TIMEOUT, "the page was not ready to play")
    page.click("#play")
    page.wait_for("document.body.dataset.state === 'playing' && window.vantarisPosition !== undefined",
                  LOAD_TIMEOUT, "the show did not start")
    time.sleep(PLAY_SECONDS)
    before = page.evaluate("window.vantarisPosition")
    time.sleep(2.0)
    after = page.evaluate("window.vantarisPosition")
    lit = page.evaluate(NOT_BLACK)
    print(f"play: positions {before >> 16}:{before & 0xFFFF} then {after >> 16}:{after & 0xFFFF}, "
          f"{100 * lit:.1f}% of the canvas lit")
    assert after > before, "the music position reported by the page did not advance"
    assert lit >= NOT_BLACK_SHARE, "the canvas is black after a few seconds of the show"


KEYS = {"Escape": ("Escape", 27), " ": ("Space", 32), "ArrowRight": ("ArrowRight", 39)}


def press(page, key):
    code, key_code = KEYS[key]
    for kind in ("keyDown", "keyUp"):
        page.call("Input.dispatchKeyEvent", type=kind, key=key, code=code, windowsVirtualKeyCode=key_code)


def position(page):
    return page.evaluate("window.vantarisPosition")


def check_review(page):
    press(page, " ")
    time.sleep(0.5)
    held = position(page)
    time.sleep(1.0)
    assert position(page) == held, "Space did not hold the show"
    # Paused, so the next order is the held one's and no later.
    press(page, "ArrowRight")
    time.sleep(1.0)
    moved = position(page)
    assert moved >> 16 == (held >> 16) + 1, "Right did not bring the show to the next order"
    press(page, " ")
    time.sleep(1.5)
    going = position(page)
    print(f"review: held at {held >> 16}:{held & 0xFFFF}, Right brought it to {moved >> 16}:{moved & 0xFFFF}, "
          f"Space let it go on to {going >> 16}:{going & 0xFFFF}")
    assert going > moved, "Space again did not let the show go on"


def check_again(page):
    press(page, "Escape")
    page.wait_for("document.body.dataset.state === 'ended'", 30, "Esc did not end the show")
    label = page.evaluate("document.getElementById('play').textContent")
    assert label == "Play again", f"the page offers '{label}' after the show, not 'Play again'"
    page.evaluate("window.vantarisPosition = undefined")
    page.click("#play")
    page.wait_for("window.vantarisPosition !== undefined", LOAD_TIMEOUT, "the show did not start again")
    first = page.evaluate("window.vantarisPosition")
    time.sleep(2.0)
    later = page.evaluate("window.vantarisPosition")
    print(f"again: from {first >> 16}:{first & 0xFFFF} to {later >> 16}:{later & 0xFFFF}")
    assert first >> 16 == 0, f"the show started again at order {first >> 16}, not at its beginning"
    assert later > first, "the music position did not advance in the show played again"


def check_no_webgl(chromium, base, profile):
    browser, page = start_chromium(chromium, profile, ["--disable-webgl2"])
    try:
        page.call("Page.navigate", url=base + "index.html")
        page.wait_for("document.body.dataset.state === 'nowebgl'", LOAD_TIMEOUT,
                      "a browser without WebGL 2 was not told")
        message = page.evaluate("document.getElementById('message').textContent")
        play = page.evaluate("getComputedStyle(document.getElementById('play')).display")
    finally:
        browser.kill()
        browser.wait()
    print(f"no webgl: \"{message}\"")
    assert "needs WebGL 2" in message, f"the message does not say WebGL 2 is needed: {message}"
    assert play == "none", "a Play button is offered without WebGL 2"


def check_still(page, base, order):
    """The share of the still picture's pixels close to each renderer's capture."""
    page.call("Page.navigate", url=f"{base}index.html?from={order}&still=1")
    page.wait_for("document.body.dataset.state === 'done'", LOAD_TIMEOUT,
                  f"the still picture at order {order} was not done")
    shares = {}
    for renderer in RENDERERS:
        reference = f"reference/still-{renderer}-{order}.png"
        shares[renderer] = page.evaluate(COMPARE % (reference, CLOSE_ENOUGH, CLOSE_ENOUGH, CLOSE_ENOUGH))
    print(f"still at order {order}: " + ", ".join(
        f"{100 * share:.2f}% of the pixels within {CLOSE_ENOUGH}/255 of the -renderer {renderer} capture"
        for renderer, share in shares.items()))
    return shares


def still_faults(order, shares):
    faults = []
    if shares["gles"] < MATCHING_SHARE:
        faults.append(f"order {order}: the browser's picture differs from our layer's on the desktop")
    if shares["gl"] < MATCHING_SHARE:
        faults.append(f"order {order}: the browser's picture differs from the driver's"
                      + (" (as our layer's on the desktop does)" if shares["gles"] >= MATCHING_SHARE else ""))
    return faults


def check_show(chromium, base, profile):
    browser, page = start_chromium(chromium, profile)
    try:
        check_play(page, base)
        check_review(page)
        check_again(page)
        faults = []
        for order in STILL_ORDERS:
            faults += still_faults(order, check_still(page, base, order))
        assert not faults, "; ".join(faults)
    finally:
        browser.kill()
        browser.wait()


def main():
    options = argparse.ArgumentParser()
    options.add_argument("--site", required=True, type=Path)
    options.add_argument("--program", required=True)
    args = options.parse_args()
    if not (args.site / "index.html").exists():
        missing(f"no browser build in {args.site} ('make web' makes it)")
    chromium = find_chromium()
    with tempfile.TemporaryDirectory() as scratch:
        root = Path(scratch) / "served"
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
            check_show(chromium, base, Path(scratch) / "profile")
            check_no_webgl(chromium, base, Path(scratch) / "profile-nowebgl")
        finally:
            server.shutdown()
    print("the show plays in the browser")


if __name__ == "__main__":
    try:
        main()
    except AssertionError as failure:
        print(f"FAILED: {failure}")
        sys.exit(1)
