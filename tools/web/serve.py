#!/usr/bin/env python3
"""Serves the browser build's site folder: gzip for the big files (as any real web server would),
the WebAssembly type browsers need to compile while downloading; files named by their content hash
are kept by browsers for good, the page and the other plain names are revalidated (ETag) on every
visit, so a rebuild shows at once. Prints the page's address, then serves until stopped."""
import argparse
import gzip
import hashlib
import http.server
import os
import re
import ssl
import subprocess
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".ogg": "audio/ogg",
}
COMPRESSED = {".html", ".js", ".wasm", ".data", ".webmanifest", ".json"}
# A name with a content hash in it (sipstudio.0123456789abcdef.wasm): what it names never changes.
HASHED = re.compile(r"^[A-Za-z0-9_-]+\.[0-9a-f]{16}\.[a-z0-9]+$")
# The plain names of the site, besides its hashed files.
PLAIN = {"sipstudio.html", "manifest.webmanifest", "sw.js"}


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
    return {"Cache-Control": "no-cache", "ETag": '"' + hashlib.sha256(data).hexdigest()[:32] + '"'}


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


def handler_for(root, gzipped, verbose):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            if verbose:
                sys.stderr.write("serve: " + (fmt % args) + "\n")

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
            # Both forms of a file carry the same tag: say the answer depends on the encoding.
            self.send_header("Vary", "Accept-Encoding")
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.end_headers()
            if body:
                self.wfile.write(data)

    return Handler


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
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    if not os.path.isfile(os.path.join(root, "sipstudio.html")):
        sys.exit(f"serve: {root} holds no sipstudio.html; run scripts/web build first")
    server = http.server.ThreadingHTTPServer((args.host, args.port), handler_for(root, Gzipped(), args.verbose))
    server.daemon_threads = True
    scheme = "http"
    if args.https:
        cert, key = self_signed(args.https)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    host, port = server.server_address[:2]
    print(f"serving {scheme}://{host}:{port}/sipstudio.html", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
