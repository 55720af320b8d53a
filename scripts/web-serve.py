"""Serves the browser build's folder on loopback, sending the precompressed copy of a file
(name.br, else name.gz, made beside it at build time) with its Content-Encoding to a browser
that accepts it, and the file itself otherwise.
  python3 scripts/web-serve.py FOLDER [PORT]     (PORT 0: any free one)"""
import functools
import http.server
import os
import sys
import threading

ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript"}

    def send_head(self):
        path = self.translate_path(self.path)
        accepted = {p.split(";")[0].strip() for p in self.headers.get("Accept-Encoding", "").split(",")}
        if os.path.isfile(path):
            for name, suffix in ENCODINGS:
                packed = path + suffix
                if name in accepted and os.path.isfile(packed):
                    try:
                        f = open(packed, "rb")
                    except OSError:
                        break
                    self.send_response(200)
                    self.send_header("Content-Type", self.guess_type(path))
                    self.send_header("Content-Encoding", name)
                    self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    return f
        return super().send_head()

    def log_message(self, *args):
        pass


def serve(folder, port=0):
    """A server on 127.0.0.1 in a thread of its own; its port is server.server_address[1]."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    s = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2]) if len(sys.argv) == 3 else 8080),
                                        functools.partial(Handler, directory=sys.argv[1]))
    try:
        s.serve_forever()
    except KeyboardInterrupt:
        pass
