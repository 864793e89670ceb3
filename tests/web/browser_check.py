#!/usr/bin/python3
"""Plays the browser build in Debian's headless Chromium through the DevTools protocol, served on
loopback, and checks what the page reports: two touches arrive as fingers 0 and 1 where they
landed, holding a tap pours, a tilt reading turns the gravity, a reload keeps an unlock, hiding the
page pauses and saves, the page's picture matches the desktop's headless screenshot of the
same script, files named by their hash are kept and the page revalidated, and a plain visit streams
its pictures in and starts again without the server. Every wait is bounded; the server and the browser are ended however the check ends. One line per failure."""
import argparse
import base64
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

import websocket

# A phone's page: 360x640 CSS pixels at 3 device pixels each, so the game's screen is the
# desktop's default 1080x1920.
WIDTH, HEIGHT, RATIO = 360, 640, 3
SCREEN_H = HEIGHT * RATIO
GRAVITY = 9.80665


class CheckError(Exception):
    pass


def deadline_loop(seconds, what):
    """Yields until `seconds` have passed, then fails naming `what`."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        yield
        time.sleep(0.05)
    raise CheckError(f"timed out after {seconds:g} s waiting for {what}")


class Page:
    """One page target over the DevTools protocol."""

    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=30, suppress_origin=True)
        self.next_id = 0
        self.console = []

    def call(self, method, timeout=30, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        end = time.monotonic() + timeout
        while True:
            self.ws.settimeout(max(0.1, end - time.monotonic()))
            try:
                message = json.loads(self.ws.recv())
            except websocket.WebSocketTimeoutException:
                raise CheckError(f"no answer to {method} within {timeout} s")
            if message.get("method") == "Runtime.consoleAPICalled":
                args = message["params"].get("args", [])
                self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            elif message.get("method") == "Runtime.exceptionThrown":
                details = message["params"]["exceptionDetails"]
                self.console.append("exception: " + details.get("exception", {}).get("description", details.get("text", "")))
            if message.get("id") == mine:
                if "error" in message:
                    raise CheckError(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})
            if time.monotonic() > end:
                raise CheckError(f"no answer to {method} within {timeout} s")

    def eval(self, expression, timeout=30):
        result = self.call("Runtime.evaluate", timeout=timeout, expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            text = result["exceptionDetails"].get("exception", {}).get("description", "")
            raise CheckError(f"the page failed on {expression!r}: {text.splitlines()[0] if text else '?'}")
        return result.get("result", {}).get("value")

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass


class Session:
    """The server and the browser, ended in every case."""

    def __init__(self, root, chromium, verbose):
        self.root = root
        self.verbose = verbose
        self.tmp = tempfile.mkdtemp(prefix="sip-web-check-")
        self.server = self.browser = None
        self.page = None
        self.chromium = chromium

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.page:
            self.page.close()
        for proc in (self.browser, self.server):
            if proc and proc.poll() is None:
                try:
                    os.killpg(proc.pid, signal.SIGTERM)
                    proc.wait(timeout=5)
                except Exception:
                    try:
                        os.killpg(proc.pid, signal.SIGKILL)
                        proc.wait(timeout=5)
                    except Exception:
                        pass
        shutil.rmtree(self.tmp, ignore_errors=True)

    def start_server(self):
        serve = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web", "serve.py")
        self.server = subprocess.Popen([sys.executable, serve, "--root", self.root, "--port", "0"],
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                       start_new_session=True)
        line = self.server.stdout.readline()
        match = re.match(r"serving (http://127\.0\.0\.1:\d+)/", line)
        if not match:
            raise CheckError(f"the server did not start: {line.strip() or self.server.stderr.read().strip()}")
        self.base = match.group(1)

    def start_browser(self, width=WIDTH, height=HEIGHT, ratio=RATIO):
        profile = os.path.join(self.tmp, "profile")
        flags = [self.chromium, "--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-default-apps",
                 "--disable-extensions", "--mute-audio", "--autoplay-policy=no-user-gesture-required",
                 f"--user-data-dir={profile}", "--remote-debugging-address=127.0.0.1",
                 "--remote-debugging-port=0", f"--window-size={width},{height}", "about:blank"]
        if os.geteuid() == 0:
            flags.insert(1, "--no-sandbox")
        self.browser = subprocess.Popen(flags, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        port_file = os.path.join(profile, "DevToolsActivePort")
        for _ in deadline_loop(30, "the browser's DevTools port"):
            if self.browser.poll() is not None:
                raise CheckError(f"chromium ended at start (status {self.browser.returncode})")
            if os.path.exists(port_file):
                lines = open(port_file).read().split()
                if lines:
                    self.devtools = f"http://127.0.0.1:{lines[0]}"
                    break
        for _ in deadline_loop(30, "the browser's first page"):
            try:
                targets = json.load(urllib.request.urlopen(self.devtools + "/json/list", timeout=5))
            except OSError:
                continue
            pages = [t for t in targets if t.get("type") == "page"]
            if pages:
                self.page = Page(pages[0]["webSocketDebuggerUrl"])
                break
        page = self.page
        page.call("Runtime.enable")
        page.call("Page.enable")
        page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                  mobile=True)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        # The browser's motion events need all three of the phone's motion sensors.
        for sensor in ("accelerometer", "linear-acceleration", "gyroscope"):
            page.call("Emulation.setSensorOverrideEnabled", enabled=True, type=sensor)
        return page

    def open(self, args="", script=None, first_frame_timeout=120):
        query = {"args": args}
        if script is not None:
            query["script"] = script
        url = f"{self.base}/sipstudio.html?{urllib.parse.urlencode(query, quote_via=urllib.parse.quote)}"
        self.page.console.clear()
        self.page.call("Page.navigate", url=url)
        try:
            for _ in deadline_loop(first_frame_timeout, "the game's first frame"):
                if self.page.eval("window.sip && (window.sip.firstFrameMs !== null || window.sip.ended !== null)"):
                    break
        except CheckError as e:
            raise CheckError(f"{e} ({self.console_tail()})")
        ended = self.page.eval("window.sip.ended")
        if ended is not None and script is None:
            raise CheckError(f"the game ended at start with status {ended} ({self.console_tail()})")

    def console_tail(self):
        return "page said: " + (" | ".join(self.page.console[-4:]) or "nothing")

    def frame(self):
        return self.page.eval("sip.input().frame")

    def wait_frames(self, n, what="frames"):
        start = self.frame()
        for _ in deadline_loop(30, what):
            if self.frame() >= start + n:
                return


# ---- the checks ---------------------------------------------------------------------------------

def touch(page, kind, points):
    page.call("Input.dispatchTouchEvent", type=kind,
              touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 1, "radiusY": 1, "force": 1} for i, (x, y) in points])


def check_fingers_and_pouring(s):
    """Two fingers on the two taps of a two-colour recipe: fingers 0 and 1 where they landed, and
    both taps pour while held."""
    s.open("--start boba --recipe 6 --seed 1")
    s.wait_frames(30, "the recipe to start")
    page = s.page
    # The two taps where the desktop scenario aims at them, in whole page pixels so that the game's
    # screen pixels are exact (page pixel times three, y from the top).
    css = [(0, (147, 78)), (1, (213, 78))]
    taps = [(x * RATIO, y * RATIO) for _, (x, y) in css]
    touch(page, "touchStart", css[:1])
    touch(page, "touchStart", css)
    s.wait_frames(3, "the touches")
    seen = page.eval("sip.input().touches")
    fingers = sorted((t["finger"], round(t["x"]), round(t["y"])) for t in seen)
    expected = [(i, x, SCREEN_H - y) for i, (x, y) in enumerate(taps)]
    if len(fingers) != 2 or any(f != e[0] or abs(x - e[1]) > 1 or abs(y - e[2]) > 1
                                for (f, x, y), e in zip(fingers, expected)):
        raise CheckError(f"two touches: expected fingers (id, x, y) {expected}, the game saw {fingers}")
    time.sleep(1.0)
    dump = page.eval("sip.dump()")
    pouring = [(e["emitter"].split("/")[-1], e["emitting"], e["live"]) for e in dump["liquid"]
               if "TubeTwo" in e["emitter"]]
    if len(pouring) != 2 or not all(on and live > 0 for _, on, live in pouring):
        raise CheckError(f"holding both taps: expected both TubeTwo emitters pouring, got {pouring}")
    touch(page, "touchEnd", [])
    s.wait_frames(3, "the fingers to lift")
    if page.eval("sip.input().touches.length") != 0:
        raise CheckError("the fingers stayed down after touchEnd")
    return f"fingers {fingers}, pouring {pouring}"


def gravity_for(s, reading):
    # Motion events come only once every one of the three sensors has a reading (an all-zero
    # one never reads as new).
    for sensor in ("linear-acceleration", "gyroscope"):
        s.page.call("Emulation.setSensorOverrideReadings", type=sensor, reading={"xyz": {"x": 0.01, "y": 0.01, "z": 0.01}})
    s.page.call("Emulation.setSensorOverrideReadings", type="accelerometer",
                reading={"xyz": {"x": reading[0], "y": reading[1], "z": reading[2]}})
    for _ in deadline_loop(10, f"the game to read the tilt {reading}"):
        a = s.page.eval("sip.input().acceleration")
        # Browsers round motion readings to 0.1 m/s².
        want = [-v / GRAVITY for v in reading]
        if all(abs(x - w) < 0.02 for x, w in zip(a, want)):
            break
    s.wait_frames(5, "the gravity to follow the tilt")
    return s.page.eval("sip.dump().gravity")


def check_tilt(s):
    """Held upright the liquid falls straight down; tilted, the gravity turns with the phone."""
    s.open("--start boba --recipe 1 --seed 1")
    upright = gravity_for(s, (0.0, 9.8, 0.1))
    tilted = gravity_for(s, (5.9, 7.8, 0.1))
    if not (abs(upright[0]) < 0.05 * abs(upright[1]) and upright[1] < 0):
        raise CheckError(f"upright reading: expected gravity straight down, got {upright}")
    if not (tilted[0] < -0.3 * abs(tilted[1]) and tilted[1] < 0):
        raise CheckError(f"tilted reading (right edge up): expected gravity turned to the left, got {tilted}")
    return f"gravity upright {upright}, tilted {tilted}"


# A locked straw on the straw menu's first page: its video (loaded a second or two after the start)
# watched to the end unlocks it.
UNLOCK_SCRIPT = """wait 3
press buttonStraw
wait 1
press Item_Straw_5
wait 1.5
ads finish
wait 1
"""


def locked_straws(dump):
    return dump["prefs"].get("DataLockedStraws")


def check_reload_keeps_unlock(s):
    """A straw unlocked by a watched video is still unlocked after the page is loaded again."""
    s.open("--start boba --recipe 1 --seed 1", script=UNLOCK_SCRIPT)
    for _ in deadline_loop(60, "the unlock script to end"):
        if s.page.eval("sip.ended") is not None:
            break
    status = s.page.eval("sip.ended")
    if status != 0:
        raise CheckError(f"the unlock script ended with status {status} ({s.console_tail()})")
    for _ in deadline_loop(20, "the progress to reach the browser's storage"):
        if s.page.eval("sip.saves > 0 && !sip.saving"):
            break
    s.open("--start boba --recipe 1 --seed 1")
    locks = locked_straws(s.page.eval("sip.dump()"))
    if locks is None or "5" in locks.split(","):
        raise CheckError(f"after a reload straw 5 should stay unlocked; the store says DataLockedStraws={locks!r}")
    return f"after reload DataLockedStraws={locks}"


def set_hidden(s, hidden):
    """The page's visibility as the browser reports it when the player leaves and comes back."""
    state = "hidden" if hidden else "visible"
    s.page.eval(f"""(() => {{
        Object.defineProperty(document, 'hidden', {{ configurable: true, get: () => {str(hidden).lower()} }});
        Object.defineProperty(document, 'visibilityState', {{ configurable: true, get: () => '{state}' }});
        document.dispatchEvent(new Event('visibilitychange'));
    }})()""")


def check_hidden_page_pauses(s):
    """Hiding the page is the app going to the background: paused, the store saved into the
    browser's storage; shown again it resumes with an app-open ad, as on the phone."""
    s.open("--start boba --recipe 1 --seed 1")
    time.sleep(4.0)  # the app-open ad loads meanwhile
    before = s.page.eval("sip.dump().ads.fullscreen")
    if before is not None:
        raise CheckError(f"a full-screen ad ({before}) was already showing before the page was hidden")
    saves = s.page.eval("sip.saves")
    set_hidden(s, True)
    if not s.page.eval("sip.input().paused"):
        raise CheckError("the hidden page did not pause the game")
    for _ in deadline_loop(20, "the store to be saved when the page was hidden"):
        if s.page.eval(f"sip.saves > {saves} && !sip.saving"):
            break
    set_hidden(s, False)
    if s.page.eval("sip.input().paused"):
        raise CheckError("the page shown again did not resume the game")
    for _ in deadline_loop(10, "the app-open ad after coming back"):
        if s.page.eval("sip.dump().ads.fullscreen") == "appopen":
            break
    return "paused and saved when hidden, resumed with an app-open ad"


def fetch_headers(url, etag=None):
    request = urllib.request.Request(url, headers={"If-None-Match": etag} if etag else {})
    try:
        with urllib.request.urlopen(request, timeout=10) as response:
            return response.status, response.headers
    except urllib.error.HTTPError as e:
        return e.code, e.headers


def check_caching_and_offline_start(s):
    """Files named by their hash are kept for good and the page is revalidated; a plain visit gets
    its pictures streamed in while the boot and loading screens run, and none is missing when the
    menu shows; then the service worker starts the game with the server gone (so this check comes
    last)."""
    status, page_headers = fetch_headers(s.base + "/sipstudio.html")
    etag = page_headers.get("ETag")
    if status != 200 or "no-cache" not in page_headers.get("Cache-Control", "") or not etag:
        raise CheckError(f"the page: expected 200, no-cache and an ETag, got {status} {dict(page_headers)}")
    again, _ = fetch_headers(s.base + "/sipstudio.html", etag)
    if again != 304:
        raise CheckError(f"the page asked for again with its ETag: expected 304, got {again}")
    html = urllib.request.urlopen(s.base + "/sipstudio.html", timeout=10).read().decode()
    hashed = re.search(r'src="(sipstudio\.[0-9a-f]{16}\.js)"', html)
    if not hashed:
        raise CheckError("the page does not load its script by a hashed name")
    status, script_headers = fetch_headers(f"{s.base}/{hashed.group(1)}")
    if status != 200 or "immutable" not in script_headers.get("Cache-Control", ""):
        raise CheckError(f"{hashed.group(1)}: expected an immutable copy, got {status} {dict(script_headers)}")

    def reach_menu(what):
        for _ in deadline_loop(60, f"the menu {what}"):
            if s.page.eval("sip.locate('Loading') === null && sip.locate('buttonPlay') !== null"):
                return
    s.open("")
    reach_menu("on a plain visit")
    missing = [line for line in s.page.console if re.search(r"not found|[Cc]annot load|could not", line)]
    if missing:
        raise CheckError(f"the plain visit missed content: {missing[:3]}")
    for _ in deadline_loop(30, "the service worker to keep the game"):
        if s.page.eval("sip.offlineReady === true"):
            break
    # The network gone for good: the server ended (the last check).
    os.killpg(s.server.pid, signal.SIGTERM)
    s.server.wait(timeout=10)
    s.open("")
    reach_menu("with the server gone")
    return "hashed files immutable, page revalidated (304), menu reached streamed and offline"


SCREENSHOT_SCRIPT = "wait 1.5\n"


def check_screenshot(s, desktop_game, magick):
    """The page's picture against the desktop's headless screenshot of the same script."""
    if not desktop_game:
        return None
    desktop_dir = os.path.join(s.tmp, "desktop")
    os.makedirs(desktop_dir)
    script = os.path.join(desktop_dir, "script.txt")
    with open(script, "w") as f:
        f.write(SCREENSHOT_SCRIPT + "screenshot desktop.png\n")
    run = subprocess.run([desktop_game, "--headless", "--data-dir", desktop_dir, "--script", script, "--seed", "1",
                          "--start", "boba", "--recipe", "1"], capture_output=True, text=True, timeout=120,
                         env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
    if run.returncode != 0:
        raise CheckError(f"the desktop game failed on the screenshot script: {run.stderr.strip()[-200:]}")
    s.open("--start boba --recipe 1 --seed 1", script=SCREENSHOT_SCRIPT + "wait 30\n")
    time.sleep(2.0)
    shot = s.page.call("Page.captureScreenshot", format="png")
    web_png = os.path.join(s.tmp, "web.png")
    with open(web_png, "wb") as f:
        f.write(base64.b64decode(shot["data"]))
    compare = subprocess.run([magick, "-metric", "MAE", web_png, os.path.join(desktop_dir, "desktop.png"), "null:"],
                             capture_output=True, text=True, timeout=60)
    match = re.search(r"\(([0-9.eE+-]+)\)", compare.stderr)
    if not match:
        raise CheckError(f"could not compare the pictures: {compare.stderr.strip()[:200]}")
    difference = float(match.group(1))
    if difference >= 0.05:
        keep = os.environ.get("SIP_WEB_CHECK_KEEP")
        if keep:
            shutil.copy(web_png, os.path.join(keep, "web.png"))
            shutil.copy(os.path.join(desktop_dir, "desktop.png"), os.path.join(keep, "desktop.png"))
        raise CheckError(f"the page's picture differs from the desktop's by {difference:.1%} (limit 5%)")
    return f"mean difference {difference:.2%}"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True, help="the web build's folder")
    parser.add_argument("--desktop", help="a desktop sipstudio for the screenshot comparison")
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    parser.add_argument("--only", help="run the checks whose names contain this")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    magick = shutil.which("compare") or "compare"
    checks = [
        ("fingers and pouring", check_fingers_and_pouring),
        ("tilt", check_tilt),
        ("reload keeps an unlock", check_reload_keeps_unlock),
        ("hidden page pauses", check_hidden_page_pauses),
        ("screenshot", lambda s: check_screenshot(s, args.desktop, magick)),
        ("caching and offline start", check_caching_and_offline_start),
    ]
    failed = passed = 0
    try:
        with Session(os.path.realpath(args.root), args.chromium, args.verbose) as s:
            s.start_server()
            s.start_browser()
            first = None
            for name, check in checks:
                if args.only and args.only not in name:
                    continue
                try:
                    detail = check(s)
                    if first is None and detail is not None:
                        first = s.page.eval("sip.firstFrameMs")
                    if detail is None:
                        print(f"web: skip {name} (needs --desktop)")
                        continue
                    print(f"web: ok   {name}: {detail}")
                    passed += 1
                except (CheckError, websocket.WebSocketException, OSError, subprocess.TimeoutExpired) as e:
                    print(f"web: FAIL {name}: {e}")
                    failed += 1
            if first is not None:
                print(f"web: first frame {first:.0f} ms after the page started")
    except (CheckError, websocket.WebSocketException, OSError) as e:
        print(f"web: FAIL setting up the browser: {e}")
        failed += 1
    print(f"web: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
