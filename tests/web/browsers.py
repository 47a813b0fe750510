"""Real browsers driven from a script, each through its own remote protocol over
one WebSocket: Debian's chromium (headless, software WebGL 2 on SwiftShader,
the DevTools protocol) and Debian's firefox-esr (headless under Xvfb, WebGL
forced on over llvmpipe, WebDriver BiDi). Both give a page the same handful of
calls: navigate, evaluate, wait_for, click, press.

Also the servers a browser may need around it: an X server (Xvfb) and a
PulseAudio server with a null sink whose monitor can be recorded.
"""
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
from pathlib import Path

from web_socket import WebSocket

SKIP = 77
START_TIMEOUT = 60.0


def missing(what):
    """A tool the caller needs is not there: fail loudly, or skip when asked to."""
    if os.environ.get("VANTARIS_ALLOW_SKIP") == "1":
        print(f"skipped: {what}")
        sys.exit(SKIP)
    print(f"FAILED: {what} (VANTARIS_ALLOW_SKIP=1 skips this test instead)")
    sys.exit(1)


def find_program(name, package):
    return shutil.which(name) or missing(f"{name} is not installed (scripts/install-deps.sh "
                                         f"browser installs {package})")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def serve(folder):
    """Serves `folder` on 127.0.0.1 (a secure context: audio worklets work there)."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=str(folder)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


# The keys the checks press: DOM key, DOM code, Windows key code, WebDriver key.
KEYS = {"Escape": ("Escape", 27, "\ue00c"), " ": ("Space", 32, " "),
        "ArrowRight": ("ArrowRight", 39, "\ue014"), "ArrowLeft": ("ArrowLeft", 37, "\ue012")}


class Page:
    """What both protocols offer; evaluate gives plain JSON values. Both send
    numbered commands over one WebSocket and answer each with the same number;
    a protocol says how it reports an error (error_of)."""

    def __init__(self, url):
        self.socket = WebSocket(url)
        self.last_id = 0

    def call(self, method, **params):
        self.last_id += 1
        self.socket.send(json.dumps({"id": self.last_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.receive())
            if message.get("id") != self.last_id:
                continue  # an event: none is asked for, none matters
            error = self.error_of(message)
            if error:
                raise RuntimeError(f"{method}: {error}")
            return message["result"]

    def error_of(self, message):
        raise NotImplementedError

    def evaluate(self, expression):
        raise NotImplementedError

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

    def centre_of(self, selector):
        return self.evaluate(f"(() => {{ const r = document.querySelector('{selector}')"
                             ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")


class DevToolsPage(Page):
    """A chromium page through the DevTools protocol."""

    def error_of(self, message):
        return message.get("error")

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"the page threw: {result['exceptionDetails']}")
        return result["result"].get("value")

    def click(self, selector):
        x, y = self.centre_of(selector)
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def press(self, key):
        code, key_code, _ = KEYS[key]
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code, windowsVirtualKeyCode=key_code)

    def emulate_phone(self, width, height):
        """A phone's screen, `width` x `height` CSS pixels, with touch events."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=3,
                  mobile=True, screenOrientation={"type": "portraitPrimary" if height > width
                                                  else "landscapePrimary", "angle": 0 if height > width else 90})
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def touch(self, points):
        """One finger down at the first (x, y), moved through the rest, lifted at the last."""
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": points[0][0], "y": points[0][1]}])
        for x, y in points[1:]:
            self.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[{"x": x, "y": y}])
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


class BiDiPage(Page):
    """A firefox page (its first browsing context) through WebDriver BiDi."""

    def __init__(self, url):
        super().__init__(url)
        self.call("session.new", capabilities={})
        self.context = self.call("browsingContext.getTree")["contexts"][0]["context"]

    def error_of(self, message):
        if message.get("type") == "error":
            return f"{message.get('error')}: {message.get('message')}"
        return None

    def navigate(self, url):
        self.call("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def evaluate(self, expression):
        # Values come back as JSON text: BiDi's own serialisation is richer than needed.
        wrapped = f"(async () => JSON.stringify(await ({expression})))()"
        result = self.call("script.evaluate", expression=wrapped, target={"context": self.context},
                           awaitPromise=True, userActivation=False)
        if result.get("type") == "exception":
            raise RuntimeError(f"the page threw: {result['exceptionDetails'].get('text')}")
        text = result["result"].get("value")
        return None if text is None else json.loads(text)

    def perform(self, source):
        self.call("input.performActions", context=self.context, actions=[source])

    def click(self, selector):
        x, y = self.centre_of(selector)
        self.perform({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                      "actions": [{"type": "pointerMove", "x": round(x), "y": round(y)},
                                  {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]})

    def press(self, key):
        value = KEYS[key][2]
        self.perform({"type": "key", "id": "keyboard",
                      "actions": [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]})


class Browser:
    """A started browser process and its page; ends it on close."""

    def __init__(self, process, page, servers=()):
        self.process = process
        self.page = page
        self.servers = list(servers)

    def close(self):
        self.process.kill()
        self.process.wait()
        for server in reversed(self.servers):
            server.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def start_chromium(profile, extra=(), env=None, headless=True):
    """chromium, headless unless asked (then on the X server of env's DISPLAY)."""
    program = find_program("chromium", "chromium")
    window = ["--headless=new", "--window-size=800,600"] if headless else []
    process = subprocess.Popen(
        [program, *window, "--no-sandbox", "--use-angle=swiftshader",
         "--enable-unsafe-swiftshader", "--remote-debugging-port=0", f"--user-data-dir={profile}",
         "--no-first-run", "--no-default-browser-check", *extra, "about:blank"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    port_file = Path(profile) / "DevToolsActivePort"
    end = time.monotonic() + START_TIMEOUT
    while not port_file.exists() or not port_file.read_text().strip():
        if process.poll() is not None or time.monotonic() > end:
            process.kill()
            raise RuntimeError("chromium did not open its DevTools port")
        time.sleep(0.1)
    port = port_file.read_text().split()[0]
    with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as answer:
        pages = [t for t in json.load(answer) if t["type"] == "page"]
    return Browser(process, DevToolsPage(pages[0]["webSocketDebuggerUrl"]))


class Xvfb:
    """An X server of our own on a free display."""

    def __init__(self, size="1280x1024x24"):
        program = find_program("Xvfb", "xvfb")
        read, write = os.pipe()
        self.process = subprocess.Popen([program, "-displayfd", str(write), "-screen", "0", size, "-noreset",
                                         "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as answer:
            number = answer.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"

    def close(self):
        self.process.kill()
        self.process.wait()


def process_gone(pid):
    """Ended (or only a zombie left of it)."""
    try:
        return "State:\tZ" in (Path("/proc") / str(pid) / "status").read_text()
    except OSError:
        return True


class PulseAudio:
    """A PulseAudio server of our own with one null sink, `probe`, as the default
    output; `env` reaches it (and only it)."""

    def __init__(self, latency_msec=None):
        self.program = find_program("pulseaudio", "pulseaudio")
        self.runtime = tempfile.mkdtemp(prefix="vantaris-pulse-")
        self.env = {**os.environ, "XDG_RUNTIME_DIR": self.runtime}
        self.env.pop("PULSE_SERVER", None)
        self.start()

    def start(self):
        """Starts the server (again, after kill: the same folder, so its clients
        find it where they found the first), and waits until it answers."""
        subprocess.run([self.program, "--daemonize=yes", "--exit-idle-time=-1", "-n",
                        "--load=module-null-sink sink_name=probe", "--load=module-native-protocol-unix"],
                       env=self.env, check=True, stderr=subprocess.DEVNULL)
        end = time.monotonic() + START_TIMEOUT
        while subprocess.run(["pactl", "info"], env=self.env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL).returncode != 0:
            if time.monotonic() > end:
                raise RuntimeError("the PulseAudio server did not answer")
            time.sleep(0.1)
        subprocess.run(["pactl", "set-default-sink", "probe"], env=self.env, check=True)

    def pid(self):
        """The server's process id (None once it has gone)."""
        try:
            return int((Path(self.runtime) / "pulse" / "pid").read_text().split()[0])
        except (OSError, ValueError, IndexError):
            return None

    def kill(self):
        """Ends the server at once, as a crash would (SIGKILL: it tells no client),
        and waits until it is gone."""
        pid = self.pid()
        if pid is None:
            return
        os.kill(pid, 9)
        while not process_gone(pid):
            time.sleep(0.01)
        # Its pid file would tell the next server one is running already.
        (Path(self.runtime) / "pulse" / "pid").unlink(missing_ok=True)

    def close(self):
        pid = self.pid()
        if pid is not None:
            try:
                os.kill(pid, 15)
            except ProcessLookupError:
                pass
        shutil.rmtree(self.runtime, ignore_errors=True)


def no_sound_server_env():
    """An environment in which no PulseAudio server can be found."""
    env = {**os.environ, "XDG_RUNTIME_DIR": tempfile.mkdtemp(prefix="vantaris-nosound-")}
    env.pop("PULSE_SERVER", None)
    return env


def start_firefox(profile, env=None, prefs=()):
    """firefox-esr under an X server of its own (WebGL needs one), WebGL forced
    on, driven through WebDriver BiDi. `env` chooses its sound server (none by
    default)."""
    program = find_program("firefox-esr", "firefox-esr")
    xvfb = Xvfb()
    Path(profile).mkdir(parents=True, exist_ok=True)
    lines = ['user_pref("webgl.force-enabled", true);',
             # a private profile that asks nothing and fetches nothing
             'user_pref("browser.shell.checkDefaultBrowser", false);',
             'user_pref("datareporting.policy.dataSubmissionEnabled", false);',
             'user_pref("app.update.enabled", false);', *prefs]
    (Path(profile) / "user.js").write_text("\n".join(lines) + "\n")
    env = {**(env or no_sound_server_env()), "DISPLAY": xvfb.display}
    process = subprocess.Popen([program, "--headless", "--no-remote", "--profile", str(profile),
                                "--remote-debugging-port", "0", "about:blank"],
                               env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    url = None
    end = time.monotonic() + START_TIMEOUT
    for line in process.stdout:
        found = re.search(rb"WebDriver BiDi listening on (ws://\S+)", line)
        if found:
            url = found.group(1).decode().rstrip("/") + "/session"
            break
        if time.monotonic() > end:
            break
    if url is None:
        process.kill()
        xvfb.close()
        raise RuntimeError("firefox-esr did not open its WebDriver BiDi port")
    # Nobody reads what it writes from now on: let it go nowhere.
    threading.Thread(target=lambda: [None for _ in process.stdout], daemon=True).start()
    return Browser(process, BiDiPage(url), [xvfb])
