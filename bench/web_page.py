#!/usr/bin/python3
"""The browser build as a phone meets it, in Debian's headless Chromium over the DevTools protocol
(served on loopback by tools/web/serve.py):

  web first_visit_bytes <b> repeat_visit_bytes <b> first_frame_ms <m> menu_ms <m>
      a first visit with an empty browser profile and then a second one, over a link the browser
      emulates at 9 Mbit/s each way and 40 ms latency; bytes are what crossed the wire to the
      browser (headers included, counted by a relay between the two, the service worker's own
      fetches too); first_frame_ms and menu_ms are of the first visit, from the page's start to
      the game's first frame and to the menu being usable (the loading screen gone, the play button
      on screen).
  web cpu4 frame_ms_median <m> frame_ms_p99 <p> within_8ms <f>
      a full cup at 390x844 CSS pixels, 3 device pixels each, the CPU slowed 4 times: a finger held
      on the tap of recipe 1 until the cup has stopped filling, then the frames' own durations
      (the game's frame times, the wait for the next frame left out) for --seconds.

Standard error gets each visit's bytes by file."""
import argparse
import os
import socket
import statistics
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser_check  # noqa: E402
from browser_check import CheckError, Session, deadline_loop  # noqa: E402

LINK_BYTES_PER_S = 9_000_000 / 8
LINK_LATENCY_MS = 40
PHONE = (390, 844, 3)


class CountingRelay:
    """A TCP relay on loopback in front of the page server that counts the bytes sent to the
    browser, by the path of the request that was last sent on the same connection."""

    def __init__(self, upstream_port):
        self.upstream = upstream_port
        self.lock = threading.Lock()
        self.by_path = {}
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(64)
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self.accept, daemon=True).start()

    def reset(self):
        with self.lock:
            counted, self.by_path = self.by_path, {}
        return counted

    def accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            try:
                server = socket.create_connection(("127.0.0.1", self.upstream))
            except OSError:
                client.close()
                continue
            current = ["?"]
            threading.Thread(target=self.pump, args=(client, server, current, False), daemon=True).start()
            threading.Thread(target=self.pump, args=(server, client, current, True), daemon=True).start()

    def pump(self, source, sink, current, counted):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                if counted:
                    with self.lock:
                        self.by_path[current[0]] = self.by_path.get(current[0], 0) + len(data)
                else:
                    # Requests are small and come one at a time per connection.
                    line = data.split(b"\r\n", 1)[0].split(b" ")
                    if len(line) >= 2 and line[0] in (b"GET", b"HEAD"):
                        current[0] = line[1].split(b"?", 1)[0].decode("latin-1")
                sink.sendall(data)
        except OSError:
            pass
        finally:
            for s in (source, sink):
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass


def report_bytes(what, counted):
    total = sum(counted.values())
    parts = ", ".join(f"{path} {n}" for path, n in sorted(counted.items(), key=lambda kv: -kv[1]))
    print(f"web bench: {what} {total} bytes: {parts or 'nothing'}", file=sys.stderr)
    return total


def menu_usable_ms(s, seconds):
    """The page's time when the menu was first seen usable (polled every 50 ms)."""
    for _ in deadline_loop(seconds, "the menu"):
        ms = s.page.eval("(sip.firstFrameMs !== null && sip.locate('Loading') === null && "
                         "sip.locate('buttonPlay') !== null) ? performance.now() : null")
        if ms is not None:
            return ms


def offline_ready(s, seconds):
    """Waits until the page's service worker has the game (nothing to wait for without one)."""
    for _ in deadline_loop(seconds, "the service worker to keep the game"):
        if s.page.eval("!window.sip || sip.offlineReady === undefined || sip.offlineReady === true"):
            return


def visits(s):
    page = s.page
    page.call("Network.enable")
    page.call("Network.emulateNetworkConditions", offline=False, latency=LINK_LATENCY_MS,
              downloadThroughput=LINK_BYTES_PER_S, uploadThroughput=LINK_BYTES_PER_S)
    s.relay.reset()
    s.open("", first_frame_timeout=180)
    first_frame = page.eval("sip.firstFrameMs")
    menu = menu_usable_ms(s, 120)
    loaded = page.eval("sip.loaded || {}")
    print("web bench: first visit: " + ", ".join(f"{k} at {v:.0f} ms" for k, v in sorted(loaded.items(), key=lambda kv: kv[1]))
          + f", first frame at {first_frame:.0f} ms, menu at {menu:.0f} ms", file=sys.stderr)
    offline_ready(s, 120)
    time.sleep(1.0)  # anything the page still fetches after the menu counts as this visit's
    first = report_bytes("first visit", s.relay.reset())
    page.call("Page.navigate", url="about:blank")
    time.sleep(0.5)
    s.relay.reset()
    s.open("", first_frame_timeout=180)
    menu_usable_ms(s, 120)
    time.sleep(1.0)
    repeat = report_bytes("repeat visit", s.relay.reset())
    page.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
              uploadThroughput=-1)
    return f"web first_visit_bytes {first} repeat_visit_bytes {repeat} first_frame_ms {first_frame:.0f} menu_ms {menu:.0f}"


# The page's light question where it has it, else the dump's field.
FRAME_TIMES = ("(() => { if (sip.frameTimes) return sip.frameTimes(); const d = sip.dump(); "
               "return {frame: d.frame, ms: d.frameTimes}; })()")
FULL_CUP_SCRIPT = "down 0 TubeOneTapOne\nwait 600\n"


def full_cup(s, seconds):
    page = s.page
    page.call("Emulation.setCPUThrottlingRate", rate=4)
    s.open("--start boba --recipe 1 --seed 1", script=FULL_CUP_SCRIPT, first_frame_timeout=180)
    # Filling: until the live drops have not grown for three seconds.
    most, since = -1, time.monotonic()
    for _ in deadline_loop(120, "the cup to fill"):
        live = sum(e["live"] for e in page.eval("sip.dump().liquid"))
        if live > most:
            most, since = live, time.monotonic()
        elif time.monotonic() - since > 3.0:
            break
        time.sleep(0.5)
    ms, last = [], page.eval(FRAME_TIMES)["frame"]
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        time.sleep(1.0)
        times = page.eval(FRAME_TIMES)
        new = min(times["frame"] - last, len(times["ms"]))
        ms.extend(times["ms"][len(times["ms"]) - new:] if new > 0 else [])
        last = times["frame"]
    page.call("Emulation.setCPUThrottlingRate", rate=1)
    if not ms:
        raise CheckError("no frames were timed")
    ms.sort()
    p99 = ms[min(len(ms) - 1, int(0.99 * len(ms)))]
    within = sum(1 for m in ms if m <= 1000.0 / 120) / len(ms)
    print(f"web bench: cpu4 {len(ms)} frames timed with {most} live drops", file=sys.stderr)
    return f"web cpu4 frame_ms_median {statistics.median(ms):.2f} frame_ms_p99 {p99:.2f} within_8ms {within:.2f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", required=True, help="the folder serve.py serves")
    parser.add_argument("--chromium", default="chromium")
    parser.add_argument("--seconds", type=float, default=20.0, help="how long the full cup's frames are timed")
    parser.add_argument("--only", choices=["load", "cpu4"], help="run one of the two")
    args = parser.parse_args()
    lines = []
    try:
        with Session(os.path.realpath(args.root), args.chromium, False) as s:
            s.start_server()
            upstream = int(s.base.rsplit(":", 1)[1])
            s.relay = CountingRelay(upstream)
            s.base = f"http://127.0.0.1:{s.relay.port}"
            s.start_browser(*PHONE)
            if args.only in (None, "load"):
                lines.append(visits(s))
                print(lines[-1], flush=True)
            if args.only in (None, "cpu4"):
                lines.append(full_cup(s, args.seconds))
                print(lines[-1], flush=True)
    except (CheckError, OSError, browser_check.websocket.WebSocketException) as e:
        print(f"web bench: FAIL {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
