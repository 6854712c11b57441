#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 (only this machine can reach it).

usage: serve.py FOLDER [PORT]   (PORT 0 or none: the first free one; the address is printed)
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        # A rebuilt game must not be mixed with a cached older part of it.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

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
