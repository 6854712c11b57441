#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 (only this machine can reach it), compressed with gzip
for browsers that take it.

usage: serve.py FOLDER [PORT]   (PORT 0: the first free one; none: 8080; the address is printed)
"""
import functools
import gzip
import http.server
import io
import os
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".data": "application/octet-stream",
                      ".webmanifest": "application/manifest+json"}
    compressed = {".html", ".js", ".wasm", ".data", ".webmanifest", ".json"}
    # Each file packed once per version of it: path -> (modification time, size, gzip bytes).
    packed = {}
    packing = threading.Lock()

    def end_headers(self):
        # A rebuilt game must not be mixed with a cached older part of it.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def takes_gzip(self):
        for part in self.headers.get("Accept-Encoding", "").split(","):
            name, _, weight = part.partition(";")
            weight = weight.strip()
            if name.strip().lower() != "gzip":
                continue
            try:
                return not weight or float(weight.partition("=")[2]) > 0
            except ValueError:
                return False
        return False

    def gzipped(self, path, stat):
        with self.packing:
            kept = self.packed.get(path)
            if kept and kept[:2] == (stat.st_mtime_ns, stat.st_size):
                return kept[2]
            with open(path, "rb") as f:
                data = gzip.compress(f.read(), 9, mtime=0)
            self.packed[path] = (stat.st_mtime_ns, stat.st_size, data)
            return data

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.splitext(path)[1] not in self.compressed or not os.path.isfile(path) or not self.takes_gzip():
            return super().send_head()
        stat = os.stat(path)
        modified = self.date_time_string(int(stat.st_mtime))
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(http.HTTPStatus.NOT_MODIFIED)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        data = self.gzipped(path, stat)
        self.send_response(http.HTTPStatus.OK)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Last-Modified", modified)
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(data)

    def log_message(self, *args):
        pass


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    handler = functools.partial(Handler, directory=sys.argv[1])
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"serving {sys.argv[1]} at http://127.0.0.1:{server.server_address[1]}/tidyrooms.html", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
