#!/usr/bin/env python3
"""Serves the browser build's site folder: gzip for the big files (as any real web server would),
the WebAssembly type browsers need to compile while downloading; files named by their content hash
are kept by browsers for good, the page and the other plain names are revalidated (ETag) on every
visit, so a rebuild shows at once. Prints the page's address, then serves until stopped.

Each connection has a thread of its own, where its TLS handshake runs too; every read has a time
limit, and at most --max-connections are open at once: when full, the connection that has waited
longest for its request is closed to make room, so idle or slow clients never lock others out.
An error is logged the first time its cause is seen."""
import _thread
import argparse
import collections
import errno
import gzip
import hashlib
import http.server
import os
import re
import resource
import select
import socket
import ssl
import subprocess
import sys
import threading
import time

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".ogg": "audio/ogg",
    ".svg": "image/svg+xml",
}
COMPRESSED = {".html", ".js", ".wasm", ".data", ".webmanifest", ".json", ".svg"}
# A name with a content hash in it (sipstudio.0123456789abcdef.wasm): what it names never changes.
HASHED = re.compile(r"^[A-Za-z0-9_-]+\.[0-9a-f]{16}\.[a-z0-9]+$")
# The plain names of the site, besides its hashed files.
PLAIN = {"sipstudio.html", "manifest.webmanifest", "sw.js", "favicon.svg"}


def page_file(root, name):
    """The site folder's file that `name` asks for, or None: only the site's own files, by name."""
    name = name.lstrip("/")
    if name not in PLAIN and not HASHED.match(name):
        return None
    path = os.path.join(root, name)
    return path if os.path.isfile(path) else None


def caching(name, data):
    """The caching headers for a file: hashed names for a year, unchanged; the others revalidated."""
    if HASHED.match(name.lstrip("/")):
        return {"Cache-Control": "public, max-age=31536000, immutable"}
    return {"Cache-Control": cache_control(name), "ETag": '"' + hashlib.sha256(data).hexdigest()[:32] + '"'}


class Gzipped:
    """Each file's gzip, made once per version of the file."""

    def __init__(self):
        self.lock = threading.Lock()
        self.cache = {}

    def get(self, path, stat):
        key = (path, stat.st_mtime_ns, stat.st_size)
        with self.lock:
            if key not in self.cache:
                with open(path, "rb") as f:
                    self.cache[key] = gzip.compress(f.read(), 6)
            return self.cache[key]


def cache_control(name):
    """The icon is asked for again by the browser's own icon service: kept for a day, it comes
    from the cache then."""
    return "max-age=86400" if name == "/favicon.svg" else "no-cache"


def handler_for(root, gzipped, verbose):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        timeout = READ_TIMEOUT

        def log_message(self, fmt, *args):
            if verbose:
                sys.stderr.write("serve: " + (fmt % args) + "\n")

        def log_error(self, fmt, *args):
            # Timeouts, malformed requests, 404s: one line per kind, not one per client.
            cause = fmt + (f" {args[0]}" if args and isinstance(args[0], int) else "")
            self.server.complaints.once(cause, fmt % args, self.client_address)

        def handle_one_request(self):
            # Closable under pressure until the request's line and headers are in.
            self.server.connections.waiting(self.request)
            super().handle_one_request()

        def parse_request(self):
            parsed = super().parse_request()
            if parsed:
                self.server.connections.serving(self.request)
            return parsed

        def do_HEAD(self):
            self.respond(body=False)

        def do_GET(self):
            self.respond(body=True)

        def respond(self, body):
            name = self.path.split("?", 1)[0].split("#", 1)[0]
            if name in ("", "/"):
                name = "/sipstudio.html"
            path = page_file(root, name)
            if path is None:
                self.send_error(404)
                return
            ext = os.path.splitext(path)[1]
            stat = os.stat(path)
            accepts_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
            if ext in COMPRESSED and accepts_gzip:
                data = gzipped.get(path, stat)
                encoding = "gzip"
            else:
                with open(path, "rb") as f:
                    data = f.read()
                encoding = None
            headers = caching(name, data)
            if "ETag" in headers and headers["ETag"] in self.headers.get("If-None-Match", ""):
                self.send_response(304)
                for key, value in headers.items():
                    self.send_header(key, value)
                self.end_headers()
                return
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
            self.send_header("Content-Length", str(len(data)))
            for key, value in headers.items():
                self.send_header(key, value)
            # Gzipped or not by the request: caches keep the two apart.
            self.send_header("Vary", "Accept-Encoding")
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.end_headers()
            if body:
                self.wfile.write(data)

    return Handler


# Seconds a connection may stay silent (its handshake, its request, between requests).
READ_TIMEOUT = 15
# Open connections at most; a browser uses six per page.
MAX_CONNECTIONS = 256


class Complaints:
    """Errors logged the first time their cause is seen (a client that fails once fails again)."""

    def __init__(self):
        self.lock = threading.Lock()
        self.seen = set()

    def once(self, cause, text, address):
        with self.lock:
            if cause in self.seen:
                return
            self.seen.add(cause)
        who = address[0] if address else "?"
        sys.stderr.write(f"serve: {text} (from {who}; not logged again)\n")
        sys.stderr.flush()


def cause_of(error):
    """What kind of failure an exception is, without the details that differ per client."""
    if isinstance(error, ssl.SSLError):
        return f"TLS {error.reason or type(error).__name__}"
    if isinstance(error, OSError) and error.errno:
        return f"{type(error).__name__} {errno.errorcode.get(error.errno, error.errno)}"
    return type(error).__name__


class Connections:
    """Every open connection, by descriptor: waiting (for its first bytes, its request or its next
    request; closable to make room, longest waiting first) or being served. A waiting connection is
    in the server's waiting room (no thread yet) or in a thread of its own."""

    def __init__(self, limit, complaints):
        self.limit = limit
        self.complaints = complaints
        self.lock = threading.Lock()
        self.waiting_ = collections.OrderedDict()  # descriptor -> [socket, in the room], oldest first
        self.serving_ = {}  # descriptor -> socket
        self.closed = set()  # closed by us to make room: what fails on them then is no error

    def admit(self, sock, address):
        """Takes a new connection into the waiting room, closing the longest waiting one when full;
        returns the room's connection that was closed (to be forgotten by the caller), None, or
        False when every open connection is being served and the new one is refused."""
        with self.lock:
            victim = None
            if len(self.waiting_) + len(self.serving_) >= self.limit:
                if not self.waiting_:
                    return False
                fd, (victim, in_room) = self.waiting_.popitem(last=False)
                if not in_room:
                    self.closed.add(fd)
                    try:
                        # Wakes its thread, which is blocked reading it; the thread closes it.
                        victim.shutdown(socket.SHUT_RDWR)
                    except OSError:
                        pass
                    victim = None
                self.complaints.once("full", f"{self.limit} connections open, the most allowed: closing the "
                                     "ones waiting longest for a request", address)
            self.waiting_[sock.fileno()] = [sock, True]
            return victim

    def leave_room(self, sock):
        """The connection goes to a thread of its own."""
        with self.lock:
            entry = self.waiting_.get(sock.fileno())
            if entry:
                entry[1] = False

    def waiting(self, sock):
        fd = sock.fileno()
        with self.lock:
            if fd in self.serving_:
                self.waiting_[fd] = [self.serving_.pop(fd), False]

    def serving(self, sock):
        fd = sock.fileno()
        with self.lock:
            if fd in self.waiting_:
                self.serving_[fd] = self.waiting_.pop(fd)[0]

    def release(self, sock):
        """Before the connection is closed; True when it was closed to make room."""
        fd = sock.fileno()
        with self.lock:
            self.waiting_.pop(fd, None)
            self.serving_.pop(fd, None)
            if fd in self.closed:
                self.closed.discard(fd)
                return True
            return False


class PageServer(http.server.HTTPServer):
    """HTTP(S) with the connection rules above. New connections wait in a room watched by the main
    thread, costing no thread, until they have something to serve: a whole request head, or (over
    TLS) the first bytes of the handshake, which then runs in the connection's own thread."""

    request_queue_size = 1024  # a burst of connections waits in the kernel, not refused
    HEAD_BYTES = 65536  # a request head is read in a thread once this much has come, whole or not

    def __init__(self, address, handler, tls, max_connections):
        self.tls = tls
        self.complaints = Complaints()
        self.connections = Connections(max_connections, self.complaints)
        self.room = collections.OrderedDict()  # descriptor -> (socket, address, deadline), oldest first
        super().__init__(address, handler)

    def serve_forever(self, poll_interval=0.5):
        self.epoll = select.epoll()
        self.socket.setblocking(False)
        listening = self.socket.fileno()
        self.epoll.register(listening, select.EPOLLIN)
        while True:
            for fd, events in self.epoll.poll(poll_interval):
                if fd == listening:
                    self.accept_all()
                elif fd in self.room:
                    self.look_at(fd, events)
            self.close_expired()

    def accept_all(self):
        while True:
            try:
                sock, address = self.socket.accept()
            except (BlockingIOError, InterruptedError):
                return
            except OSError as error:  # out of descriptors, say: the kernel keeps the rest queued
                self.complaints.once(cause_of(error), f"cannot take a connection: {error}", None)
                return
            sock.setblocking(False)
            victim = self.connections.admit(sock, address)
            if victim is False:
                self.complaints.once("all busy", "every connection is being served: refused one", address)
                sock.close()
                continue
            if victim is not None:
                self.forget(victim.fileno())
                victim.close()
            self.room[sock.fileno()] = (sock, address, time.monotonic() + READ_TIMEOUT)
            # Edge-triggered: told again only when more bytes come, not while they wait unread.
            self.epoll.register(sock.fileno(), select.EPOLLIN | select.EPOLLRDHUP | select.EPOLLET)

    def look_at(self, fd, events):
        sock, address, _ = self.room[fd]
        try:
            head = sock.recv(self.HEAD_BYTES, socket.MSG_PEEK)
        except (BlockingIOError, InterruptedError):
            return
        except OSError:
            head = b""
        if not head:  # closed by the client before asking anything
            self.forget(fd)
            self.connections.release(sock)
            sock.close()
            return
        ended = events & (select.EPOLLRDHUP | select.EPOLLHUP)
        if self.tls or b"\r\n\r\n" in head or len(head) >= self.HEAD_BYTES or ended:
            self.forget(fd)
            self.connections.leave_room(sock)
            sock.setblocking(True)
            # A plain thread: threading's own start waits for the thread to run, a cost each of a
            # burst of connections would pay in turn.
            _thread.start_new_thread(self.process_request_thread, (sock, address))

    def forget(self, fd):
        if self.room.pop(fd, None) is not None:
            self.epoll.unregister(fd)

    def close_expired(self):
        now = time.monotonic()
        while self.room:
            fd, (sock, address, deadline) = next(iter(self.room.items()))
            if deadline > now:
                return
            self.forget(fd)
            self.connections.release(sock)
            sock.close()
            self.complaints.once("timeout", f"a client sent no request within {READ_TIMEOUT} s: closed", address)

    def process_request_thread(self, request, client_address):
        raw, failure = request, None
        try:
            raw.settimeout(READ_TIMEOUT)
            if self.tls:
                # Here, in the connection's own thread: a slow handshake holds up nobody else.
                request = self.tls.wrap_socket(raw, server_side=True, do_handshake_on_connect=False)
                request.do_handshake()
            self.finish_request(request, client_address)
        except Exception as error:
            failure = error
        made_room = self.connections.release(raw)
        self.shutdown_request(request)
        if failure is None or made_room:
            return
        if isinstance(failure, TimeoutError):
            self.complaints.once("timeout", f"a client sent nothing for {READ_TIMEOUT} s: closed", client_address)
        else:
            self.complaints.once(cause_of(failure), f"{cause_of(failure)}: {failure}", client_address)


def room_for_connections(wanted):
    """Raises this process's descriptor limit to what `wanted` connections need (never above the
    hard limit); returns how many connections fit."""
    spare = 64  # the page's files, the listening socket, the standard streams
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    need = wanted + spare
    if soft != resource.RLIM_INFINITY and soft < need:
        new = need if hard == resource.RLIM_INFINITY else min(need, hard)
        try:
            resource.setrlimit(resource.RLIMIT_NOFILE, (new, hard))
            soft = new
        except (ValueError, OSError):
            pass
    if soft == resource.RLIM_INFINITY:
        return wanted
    return max(1, min(wanted, soft - spare))


def self_signed(folder):
    """A certificate of this machine's own for --https (browsers ask once to accept it)."""
    os.makedirs(folder, exist_ok=True)
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    if not (os.path.exists(cert) and os.path.exists(key)):
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "365",
                        "-subj", "/CN=sipstudio-local", "-keyout", key, "-out", cert],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--https", metavar="CERT_FOLDER", help="serve over TLS with a self-signed certificate kept here")
    parser.add_argument("--max-connections", type=int, default=MAX_CONNECTIONS,
                        help="open connections at most (default %(default)s)")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    if not os.path.isfile(os.path.join(root, "sipstudio.html")):
        sys.exit(f"serve: {root} holds no sipstudio.html; run scripts/web build first")
    if args.max_connections < 1:
        sys.exit("serve: --max-connections must be at least 1")
    max_connections = room_for_connections(args.max_connections)
    if max_connections < args.max_connections:
        sys.stderr.write(f"serve: the descriptor limit allows {max_connections} connections at once\n")
    context = None
    if args.https:
        cert, key = self_signed(args.https)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
    server = PageServer((args.host, args.port), handler_for(root, Gzipped(), args.verbose), context,
                        max_connections)
    scheme = "https" if context else "http"
    host, port = server.server_address[:2]
    print(f"serving {scheme}://{host}:{port}/sipstudio.html", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
