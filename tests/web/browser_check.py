#!/usr/bin/python3
"""Plays the browser build in Debian's headless Chromium through the DevTools protocol, served on
loopback, and checks what the page reports: two touches arrive as fingers 0 and 1 where they
landed, holding a tap pours, a tilt reading turns the gravity, a reload keeps an unlock, hiding the
page pauses and saves, the page's picture matches the desktop's headless screenshot of the
same script, files named by their hash are kept and the page revalidated, and a plain visit streams
its pictures in and starts again without the server. Every wait is bounded; the server and the browser are ended however the check ends. One line per failure."""
import argparse
import base64
import contextlib
import http.client
import json
import os
import re
import resource
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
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


OTHER_HOST = "sipstudio.test"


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
        self.responses = []  # (url, status, from a cache) of each, once the Network domain is on
        self.from_cache = set()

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
            elif message.get("method") == "Network.requestServedFromCache":
                self.from_cache.add(message["params"]["requestId"])
            elif message.get("method") == "Network.responseReceived":
                response = message["params"]["response"]
                cached = response.get("fromDiskCache") or message["params"]["requestId"] in self.from_cache
                self.responses.append((urllib.parse.urlsplit(response["url"]).path, response["status"], bool(cached)))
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


SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web", "serve.py")


def start_serve(root, *flags):
    """serve.py on a free loopback port: (process, base address)."""
    server = subprocess.Popen([sys.executable, SERVE, "--root", root, "--port", "0", *flags],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True)
    line = server.stdout.readline()
    match = re.match(r"serving (https?://127\.0\.0\.1:\d+)/", line)
    if not match:
        stop_process(server)
        raise CheckError(f"the server did not start: {line.strip() or server.stderr.read().strip()}")
    return server, match.group(1)


def stop_process(proc):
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
            stop_process(proc)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def start_server(self):
        self.server, self.base = start_serve(self.root)

    def start_browser(self, width=WIDTH, height=HEIGHT, ratio=RATIO):
        profile = os.path.join(self.tmp, "profile")
        flags = [self.chromium, "--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-default-apps",
                 "--disable-extensions", "--mute-audio", "--autoplay-policy=no-user-gesture-required",
                 f"--user-data-dir={profile}", "--remote-debugging-address=127.0.0.1",
                 "--remote-debugging-port=0", f"--window-size={width},{height}",
                 # A name that is not loopback's for the same server: a page as a link from
                 # elsewhere opens it.
                 f"--host-resolver-rules=MAP {OTHER_HOST} 127.0.0.1", "about:blank"]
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
        self.viewport(width, height, ratio)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        # The browser's motion events need all three of the phone's motion sensors.
        for sensor in ("accelerometer", "linear-acceleration", "gyroscope"):
            page.call("Emulation.setSensorOverrideEnabled", enabled=True, type=sensor)
        return page

    def open(self, args="", script=None, first_frame_timeout=120, base=None):
        query = {}
        if args:
            query["args"] = args
        if script is not None:
            query["script"] = script
        url = f"{base or self.base}/sipstudio.html"
        if query:
            url += "?" + urllib.parse.urlencode(query, quote_via=urllib.parse.quote)
        self.page.console.clear()
        self.page.call("Page.navigate", url=url)
        self.wait_started(first_frame_timeout, expect_end=script is not None)

    def wait_started(self, seconds=120, expect_end=False, after=None):
        """Until the page's game has shown its first frame (or ended); `after`: the time origin of
        a page being left, which must be gone first."""
        try:
            for _ in deadline_loop(seconds, "the game's first frame"):
                try:
                    started = self.page.eval("window.sip && (window.sip.firstFrameMs !== null || "
                                             f"window.sip.ended !== null) && performance.timeOrigin !== {after or 0}")
                except CheckError as e:
                    # Asked while the page being left was replaced: ask the new one.
                    if "navigated or closed" not in str(e):
                        raise
                    continue
                if started:
                    break
        except CheckError as e:
            raise CheckError(f"{e} ({self.console_tail()})")
        ended = self.page.eval("window.sip.ended")
        if ended is not None and not expect_end:
            raise CheckError(f"the game ended at start with status {ended} ({self.console_tail()})")

    def viewport(self, width, height, ratio):
        self.page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                       mobile=True)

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


# A locked straw: its video (loaded a second or two after the start) watched to the end unlocks
# it. The list is swiped to its second page first, where straw 5 is whole on every phone's screen
# (on the first it is cut by the edge, or hidden on a tall one).
UNLOCK_SCRIPT = """wait 3
press buttonStraw
wait 1
down 0 Item_Straw_4
frames 2
move 0 Item_Straw_3
frames 2
move 0 Item_Straw_2
frames 2
up 0
wait 1
press Item_Straw_5
wait 1.5
ads finish
wait 1
"""


def locked_straws(prefs):
    return (prefs or {}).get("DataLockedStraws")


def wait_until(s, expression, seconds, what):
    for _ in deadline_loop(seconds, what):
        value = s.page.eval(expression)
        if value:
            return value


# The store as the page's IndexedDB holds it (what a reload reads), or None.
STORED_PREFS = """new Promise(done => {
    const open = indexedDB.open('/data');
    open.onerror = () => done(null);
    open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); return done(null); }
        const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get('/data/prefs.json');
        get.onerror = () => { db.close(); done(null); };
        get.onsuccess = () => {
            db.close();
            const entry = get.result;
            done(entry && entry.contents ? new TextDecoder().decode(entry.contents) : null);
        };
    };
})"""


def stored_prefs(s):
    text = s.page.eval(STORED_PREFS)
    return json.loads(text) if text else None


def folder_prefs(s):
    """The store in the running page's data folder."""
    text = s.page.eval("(() => { try { return new TextDecoder().decode(FS.readFile('/data/prefs.json')); }"
                       " catch (e) { return null; } })()")
    return json.loads(text) if text else None


def tap(s, name):
    """A finger on the named object, as a player's: down, two frames, up."""
    where = s.page.eval(f"sip.locate({json.dumps(name)})")
    if not where:
        raise CheckError(f"{name} is not on the screen ({s.console_tail()})")
    x, y = (round(v) for v in where["page"])
    touch(s.page, "touchStart", [(0, (x, y))])
    s.wait_frames(2, f"the touch on {name}")
    touch(s.page, "touchEnd", [])
    s.wait_frames(2, f"the end of the touch on {name}")


def check_first_launch_kept(s):
    """A first launch through the boot, the privacy note accepted: what it stored reaches the
    browser's storage on its own within a second or so, and a reload shows no note and counts the
    second launch."""
    s.page.call("Storage.clearDataForOrigin", origin=s.base, storageTypes="all")
    s.open()
    # The note takes fingers once the loading scene has gone.
    wait_until(s, "(d => d.popups.includes('popPolicy') && !d.scenes.includes('Loading'))(sip.dump())", 30,
               "the privacy note of the first launch")
    s.wait_frames(20, "the note to settle")
    tap(s, "popPolicy/closeButtons_0")
    accepted = time.monotonic()
    wait_until(s, "sip.dump().popups.length === 0", 5, "the note to close")
    # Everything the page's own store holds (written with a flush or not) in the browser's storage.
    for _ in deadline_loop(5, "the first launch's store to reach the browser's storage"):
        stored = stored_prefs(s)
        if stored and stored == s.page.eval("sip.dump().prefs"):
            break
    stored_after = time.monotonic() - accepted
    if stored.get("OpenGameCount") != 1 or stored.get("DataIsFirstSession") != 0:
        raise CheckError(f"the first launch stored OpenGameCount={stored.get('OpenGameCount')} "
                         f"DataIsFirstSession={stored.get('DataIsFirstSession')}")
    markup = [line for line in s.page.console if "<color" in line or "</color>" in line]
    if markup:
        raise CheckError(f"the console shows the log's colour markup: {markup[0]!r}")
    s.open()
    wait_until(s, "!sip.dump().scenes.includes('Loading') && sip.locate('buttonPlay') !== null", 30,
               "the menu of the second launch")
    s.wait_frames(30, "the menu to settle")
    dump = s.page.eval("sip.dump()")
    if dump["popups"] or dump["prefs"].get("OpenGameCount") != 2:
        raise CheckError(f"after a reload: popups {dump['popups']} (none wanted), OpenGameCount "
                         f"{dump['prefs'].get('OpenGameCount')} (2 wanted)")
    return f"stored {stored_after * 1000:.0f} ms after the note was accepted; reload: no note, launch 2"


def page_origin(s):
    return s.page.eval("performance.timeOrigin")


def check_reload_during_save(s):
    """The page reloaded while its store is being saved (hidden first, then reloaded after a few
    milliseconds; or reloaded at once, the save left to the page being left): the next launch reads
    a whole store with the count of the launch before."""
    cases = [("hidden", 0), ("hidden", 2), ("hidden", 10), ("hidden", 40), ("left at once", None)]
    during = 0
    for how, delay in cases:
        s.open("--start boba --recipe 1 --seed 1")
        count = s.page.eval("sip.dump().prefs.OpenGameCount")
        origin = page_origin(s)
        if delay is None:
            s.page.eval("location.reload()")
        else:
            set_hidden(s, True)
            during += bool(s.page.eval(f"(() => {{ const saving = sip.saving; "
                                       f"setTimeout(() => location.reload(), {delay}); return saving; }})()"))
        s.wait_started(after=origin)
        prefs = s.page.eval("sip.dump().prefs")
        broken = s.page.eval("FS.readdir('/data').filter(n => n.includes('.broken-'))")
        if broken or prefs.get("DataIsInitialized") != 1 or prefs.get("OpenGameCount") != count + 1:
            raise CheckError(f"{how} {delay} ms: after the reload the store has OpenGameCount "
                             f"{prefs.get('OpenGameCount')} ({count + 1} wanted), DataIsInitialized "
                             f"{prefs.get('DataIsInitialized')}, set aside {broken}")
    return f"{len(cases)} reloads ({during} while a copy was running): whole stores, no launch lost"


def check_scripted_unlock(s):
    """The unlock script plays on a phone's page of either size, on a data folder of its own: the
    straw is unlocked there, and the player's saves never see it."""
    player, details = None, []
    try:
        for width, height, ratio in ((360, 640, 3), (390, 844, 3)):
            s.viewport(width, height, ratio)
            s.open("--start boba --recipe 1 --seed 1", script=UNLOCK_SCRIPT)
            if player is None:  # the player's page before has been left and saved by now
                player = stored_prefs(s)
            for _ in deadline_loop(60, "the unlock script to end"):
                if s.page.eval("sip.ended") is not None:
                    break
            status = s.page.eval("sip.ended")
            if status != 0:
                raise CheckError(f"{width}x{height}@{ratio}: the unlock script ended with status {status} "
                                 f"({s.console_tail()})")
            locks = locked_straws(folder_prefs(s))
            if locks is None or "5" in locks.split(","):
                raise CheckError(f"{width}x{height}@{ratio}: the script's store says DataLockedStraws={locks!r}")
            if s.page.eval("sip.saves") != 0:
                raise CheckError(f"{width}x{height}@{ratio}: the scripted page copied its folder into the storage")
            details.append(f"{width}x{height}@{ratio} DataLockedStraws={locks}")
    finally:
        s.viewport(WIDTH, HEIGHT, RATIO)
    if stored_prefs(s) != player:
        raise CheckError(f"the scripted pages changed the player's saves: {player} became {stored_prefs(s)}")
    return ", ".join(details) + "; the player's saves untouched"


def check_links_need_loopback(s):
    """A page opened under another name than loopback's takes no flags or script from its address:
    the game boots as for a player and the script's quit never comes."""
    port = urllib.parse.urlsplit(s.base).port
    s.open("--start boba --recipe 1", script="quit", base=f"http://{OTHER_HOST}:{port}")
    s.wait_frames(30, "frames of the linked page")
    scenes = s.page.eval("sip.dump().scenes")
    if s.page.eval("sip.ended") is not None or scenes[:1] != ["Boot"]:
        raise CheckError(f"the linked page took its address's flags or script: ended "
                         f"{s.page.eval('sip.ended')}, scenes {scenes}")
    return f"scenes {scenes}, still running"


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


# Records what the page hands the browser's vibration and share sheet, from before the game starts.
RECORDERS = {
    "vibration": """navigator.vibrate = pattern => { (window.sipVibrations = window.sipVibrations || []).push(pattern); return true; };""",
    "share sheet": """navigator.canShare = data => !!(data && data.files && data.files.length);
navigator.share = data => { (window.sipShared = window.sipShared || []).push(...data.files.map(f => [f.name, f.type, f.size]));
  return Promise.resolve(); };""",
}


class Recording:
    """A recorder in every page opened until the end of the `with`."""

    def __init__(self, s, name):
        self.s, self.name = s, name

    def __enter__(self):
        self.id = self.s.page.call("Page.addScriptToEvaluateOnNewDocument", source=RECORDERS[self.name])["identifier"]
        return self

    def __exit__(self, *exc):
        self.s.page.call("Page.removeScriptToEvaluateOnNewDocument", identifier=self.id)


def wait_ended(s, seconds, what):
    for _ in deadline_loop(seconds, what):
        if s.page.eval("sip.ended") is not None:
            break
    status = s.page.eval("sip.ended")
    if status != 0:
        raise CheckError(f"{what}: the script ended with status {status} ({s.console_tail()})")


# Choosing a cup knocks once (35 ms); from the boot, the vibration switch turned off first.
CUP_SCRIPT = "wait 2\npublish Cup 2\nwait 0.5\n"
SWITCH_OFF_SCRIPT = """wait 8.5
press popPolicy/closeButtons_0
wait 0.6
press VibrationButton
wait 0.3
press buttonPlay
wait 0.3
ads leave
wait 0.6
press Item_Boba_1
wait 1
""" + CUP_SCRIPT


def check_vibration(s):
    """The browser vibrates when a cup is chosen, and not once the vibration switch is off."""
    knocks = {}
    with Recording(s, "vibration"):
        for switch, args, script in (("on", "--start boba --recipe 1 --seed 1", CUP_SCRIPT),
                                     ("off", "--seed 1", SWITCH_OFF_SCRIPT)):
            s.open(args, script=script)
            wait_ended(s, 60, f"the cup script with the switch {switch}")
            knocks[switch] = s.page.eval("(window.sipVibrations || []).filter(p => p === 35).length")
            if switch == "off" and (folder_prefs(s) or {}).get("DataSettingsVibrate") != 0:
                raise CheckError("the switch-off script did not turn the vibration off")
    if knocks["on"] < 1 or knocks["off"] != 0:
        raise CheckError(f"a chosen cup knocked {knocks['on']} times with the switch on (at least 1 wanted), "
                         f"{knocks['off']} with it off (0 wanted)")
    return f"cup knocks: switch on {knocks['on']}, off {knocks['off']}"


def downloads_in(folder):
    return sorted(n for n in os.listdir(folder) if not n.endswith(".crdownload")) if os.path.isdir(folder) else []


def check_one_favicon(s):
    """The page names its icon, which the server has: fetched once, never missing."""
    s.page.call("Network.enable")
    try:
        s.page.call("Network.clearBrowserCache")  # as on a first visit
        s.page.responses.clear()
        s.open("--start boba --recipe 1 --seed 1")
        s.wait_frames(120, "the page to settle")
        icons = [r for r in s.page.responses if "favicon" in r[0]]
    finally:
        s.page.call("Network.disable")
    fetched = [r for r in icons if not r[2]]
    if len(fetched) != 1 or fetched[0][1] != 200 or any(r[1] != 200 for r in icons):
        raise CheckError(f"the page's icon: {icons} (one fetch, found, wanted)")
    return f"{fetched[0][0]} fetched once ({len(icons) - 1} more from the cache)"


def check_locate_on_screen(s):
    """sip.locate answers for what is on the screen and null for a straw scrolled out of its list
    (a tall phone's list shows four)."""
    s.viewport(390, 844, 3)
    try:
        s.open("--start boba --recipe 1 --seed 1")
        s.wait_frames(60, "the mode to open")
        tap(s, "buttonStraw")
        wait_until(s, "sip.locate('Item_Straw_1') !== null", 5, "the straw list")
        s.wait_frames(30, "the list to settle")
        where = {name: s.page.eval(f"sip.locate('{name}')") for name in ("Item_Straw_1", "Item_Straw_5", "Item_Straw_8")}
    finally:
        s.viewport(WIDTH, HEIGHT, RATIO)
    x, y = where["Item_Straw_1"]["page"] if where["Item_Straw_1"] else (-1, -1)
    if not (0 <= x <= 390 and 0 <= y <= 844) or where["Item_Straw_5"] is not None or where["Item_Straw_8"] is not None:
        raise CheckError(f"sip.locate gave {where} (straw 1 on the page, 5 and 8 null wanted)")
    return f"straw 1 at {[round(x), round(y)]}, straws 5 and 8 null"


def check_photo_offered(s):
    """A photo tapped by the player is offered: to the share sheet where the browser has one, else
    as a download of the PNG."""
    folder = os.path.join(s.tmp, "downloads")
    os.makedirs(folder, exist_ok=True)
    s.page.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=folder)
    details = []
    for way in ("share sheet", "download"):
        before = downloads_in(folder)
        recorder = Recording(s, "share sheet") if way == "share sheet" else contextlib.nullcontext()
        with recorder:
            s.open("--start boba --recipe 1 --seed 1")
            s.wait_frames(60, "the mode to open")
            tap(s, "buttonPhoto")
            wait_until(s, "sip.photosOffered > 0", 10, f"the photo to be offered ({way})")
            if way == "share sheet":
                shared = s.page.eval("window.sipShared || []")
                if len(shared) != 1 or shared[0][1] != "image/png" or shared[0][2] < 1000:
                    raise CheckError(f"the share sheet got {shared}, one PNG wanted")
                details.append(f"shared {shared[0][0]} ({shared[0][2]} bytes)")
            else:
                for _ in deadline_loop(10, "the photo's download"):
                    new = [n for n in downloads_in(folder) if n not in before]
                    if new:
                        break
                with open(os.path.join(folder, new[0]), "rb") as f:
                    head = f.read(8)
                if head != b"\x89PNG\r\n\x1a\n":
                    raise CheckError(f"the download {new[0]} is no PNG")
                details.append(f"downloaded {new[0]}")
        if s.page.eval("sip.photosOffered") != 1:
            raise CheckError(f"one tap offered {s.page.eval('sip.photosOffered')} photos")
    return ", ".join(details)


# ---- the page server under held connections ----------------------------------------------------

HELD_CONNECTIONS = 1000


def descriptors_for(wanted):
    """Raises this process's descriptor limit (within the hard one) for `wanted` sockets; returns
    how many fit beside the browser session's own."""
    spare = 200
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if soft != resource.RLIM_INFINITY and soft < wanted + spare:
        soft = wanted + spare if hard == resource.RLIM_INFINITY else min(wanted + spare, hard)
        resource.setrlimit(resource.RLIMIT_NOFILE, (soft, hard))
    return wanted if soft == resource.RLIM_INFINITY else min(wanted, soft - spare)


def client_hello():
    """The first bytes a TLS client sends."""
    incoming, outgoing = ssl.MemoryBIO(), ssl.MemoryBIO()
    hello = ssl.create_default_context().wrap_bio(incoming, outgoing, server_hostname="sipstudio-local")
    try:
        hello.do_handshake()
    except ssl.SSLWantReadError:
        pass
    return outgoing.read()


class SlowTlsClient(threading.Thread):
    """Sends its TLS hello a byte at a time, slower than any real client, until told to stop."""

    def __init__(self, port):
        super().__init__(daemon=True)
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        self.hello = client_hello()
        self.stop = threading.Event()

    def run(self):
        try:
            for byte in self.hello[:-1]:
                self.sock.send(bytes([byte]))
                if self.stop.wait(0.1):
                    break
        except OSError:
            pass

    def close(self):
        self.stop.set()
        self.join(timeout=5)
        self.sock.close()


def open_idle(port, count, first_bytes, held, seconds=20):
    """Adds to `held` `count` connections that send `first_bytes` (maybe nothing) and then wait."""
    end = time.monotonic() + seconds
    for _ in range(count):
        left = end - time.monotonic()
        try:
            if left <= 0:
                raise TimeoutError()
            sock = socket.create_connection(("127.0.0.1", port), timeout=left)
        except OSError as e:
            raise CheckError(f"the server took {len(held)} connections within {seconds} s, then: {e or 'timed out'}")
        held.append(sock)
        if first_bytes:
            sock.sendall(first_bytes)


def still_open(sockets):
    """How many of `sockets` the server has not closed."""
    count = 0
    for sock in sockets:
        sock.setblocking(False)
        try:
            count += sock.recv(1) != b""
        except BlockingIOError:
            count += 1
        except OSError:
            pass
    return count


def real_request(base, context):
    """Seconds to fetch the page over a fresh connection."""
    url = urllib.parse.urlsplit(base)
    start = time.monotonic()
    if context:
        connection = http.client.HTTPSConnection(url.hostname, url.port, timeout=5, context=context)
    else:
        connection = http.client.HTTPConnection(url.hostname, url.port, timeout=5)
    try:
        connection.request("GET", "/sipstudio.html")
        response = connection.getresponse()
        body = response.read()
        if response.status != 200 or b"<html" not in body:
            raise CheckError(f"the page came back as {response.status} with {len(body)} bytes")
    except OSError as e:
        raise CheckError(f"the real request failed after {time.monotonic() - start:.1f} s: {e or 'timed out'}")
    finally:
        connection.close()
    return time.monotonic() - start


def check_held_connections(s):
    """A thousand connections that hold half a request (plain) or send nothing (TLS, beside one
    client that sends its hello a byte at a time) keep a real request waiting at most a second."""
    count = descriptors_for(HELD_CONNECTIONS)
    if count < HELD_CONNECTIONS:
        print(f"web: the descriptor limit allows {count} held connections, not {HELD_CONNECTIONS}")
    unverified = ssl.create_default_context()
    unverified.check_hostname = False
    unverified.verify_mode = ssl.CERT_NONE
    modes = [
        # name, serve's flags, what each held connection sends, client context
        ("http", [], b"GET /sipstudio.html HTTP/1.1\r\nHost: 127.0.0.1\r\n", None),
        ("https", ["--https", os.path.join(s.tmp, "tls")], b"", unverified),
    ]
    figures, failures = [], []
    for name, flags, first_bytes, context in modes:
        server, held, slow = None, [], None
        try:
            server, base = start_serve(s.root, *flags)
            port = urllib.parse.urlsplit(base).port
            started = time.monotonic()
            open_idle(port, count, first_bytes, held)
            opened = time.monotonic() - started
            if context:
                slow = SlowTlsClient(port)
                slow.start()
            time.sleep(0.3)  # the server has taken them all by now
            seconds = real_request(base, context)
            if seconds > 1.0:
                raise CheckError(f"with {count} held connections the page took {seconds:.2f} s (at most 1 s)")
            kept = still_open(held)
            figures.append(f"{name}: {count} held (opened in {opened:.2f} s, {kept} still open), "
                           f"{'a slow TLS hello, ' if slow else ''}the page in {seconds * 1000:.0f} ms")
        except (CheckError, OSError) as e:
            failures.append(f"{name}: {e}")
        finally:
            if slow:
                slow.close()
            for sock in held:
                sock.close()
            stop_process(server)
        # Hundreds of connections closed to make room: one line for it, each cause said once.
        said = server.stderr.read().splitlines() if server else None
        if said is not None and (len(set(said)) != len(said) or sum("the most allowed" in l for l in said) != 1):
            failures.append(f"{name}: the server said {said} (each cause once, the full house once)")
    if failures:
        raise CheckError("; ".join(failures))
    return "; ".join(figures)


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
        ("held connections", check_held_connections),
        ("fingers and pouring", check_fingers_and_pouring),
        ("tilt", check_tilt),
        ("first launch kept", check_first_launch_kept),
        ("reload during a save", check_reload_during_save),
        ("scripted unlock", check_scripted_unlock),
        ("links need loopback", check_links_need_loopback),
        ("hidden page pauses", check_hidden_page_pauses),
        ("vibration", check_vibration),
        ("photo offered", check_photo_offered),
        ("one favicon", check_one_favicon),
        ("locate on screen", check_locate_on_screen),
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
                        first = s.page.eval("window.sip ? sip.firstFrameMs : null")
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
