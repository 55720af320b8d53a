"""A small client of the browser's DevTools protocol over a pipe, for the browser build's tests
and benchmarks: starts Debian's Chromium headless with a fresh profile and drives one page."""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time


def find_chromium():
    """Chromium from TESSARO_CHROMIUM, else the first of its usual names on PATH."""
    named = os.environ.get("TESSARO_CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """One headless browser with one page; every call waits for its answer."""

    def __init__(self, chromium, width, height):
        self.profile = tempfile.mkdtemp(prefix="tessaro-chromium-")
        # The browser reads commands on its fd 3 and answers on fd 4.
        to_r, to_w = os.pipe()
        from_r, from_w = os.pipe()
        args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-extensions", "--mute-audio", "--autoplay-policy=no-user-gesture-required",
                f"--window-size={width},{height}", f"--user-data-dir={self.profile}",
                "--remote-debugging-pipe", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to start as root without it

        def child_fds():
            # A pipe that is already on its number keeps its close-on-exec flag through dup2,
            # which only clears it on a copy: moved out of the way first, both become copies.
            r, w = os.dup(to_r), os.dup(from_w)
            os.dup2(r, 3)
            os.dup2(w, 4)

        # The pipes are close-on-exec; only their copies on 3 and 4 reach the browser.
        self.proc = subprocess.Popen(args, preexec_fn=child_fds,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, close_fds=False)
        os.close(to_r)
        os.close(from_w)
        self.out = os.fdopen(to_w, "wb", buffering=0)
        self.inp = os.fdopen(from_r, "rb", buffering=0)
        self.buf = b""
        self.next_id = 0
        self.events = []
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        self.call("Page.enable", session=True)
        self.call("Runtime.enable", session=True)

    def open_tab(self, before_load=None):
        """Opens another tab on about:blank and returns its session, with `before_load` (a
        script) run in each of its documents before the page's own; use() points the calls at it."""
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        back = self.use(session)
        self.page("Page.enable")
        self.page("Runtime.enable")
        if before_load:
            self.page("Page.addScriptToEvaluateOnNewDocument", source=before_load)
        self.use(back)
        return session

    def use(self, session):
        """Points the page calls at another tab's session; returns the one before."""
        before, self.session = self.session, session
        return before

    def _read_message(self):
        while b"\0" not in self.buf:
            chunk = self.inp.read(65536)
            if not chunk:
                raise RuntimeError("the browser closed its pipe (exit code %s)" % self.proc.poll())
            self.buf += chunk
        msg, self.buf = self.buf.split(b"\0", 1)
        return json.loads(msg)

    def call(self, method, session=False, **params):
        self.next_id += 1
        msg = {"id": self.next_id, "method": method, "params": params}
        if session:
            msg["sessionId"] = self.session
        self.out.write(json.dumps(msg).encode() + b"\0")
        while True:
            m = self._read_message()
            if m.get("id") == self.next_id:
                if "error" in m:
                    raise RuntimeError(f"{method}: {m['error']}")
                return m.get("result", {})
            if len(self.events) < 1000:
                self.events.append(m)

    def page(self, method, **params):
        return self.call(method, session=True, **params)

    def evaluate(self, expression):
        r = self.page("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError(f"{expression}: {r['exceptionDetails'].get('text')}")
        return r["result"].get("value")

    # What the browser answers when the page it was asked about navigated away (or was
    # replaced by a new document) while the question was in flight: the page is still
    # there, so a wait asks again.
    NAVIGATED = ("Inspected target navigated or closed", "Cannot find context with specified id",
                 "Execution context was destroyed")

    def wait_for(self, what, expression, timeout=30.0):
        deadline = time.monotonic() + timeout
        while True:
            try:
                v = self.evaluate(expression)
            except RuntimeError as e:
                if not any(n in str(e) for n in self.NAVIGATED) or time.monotonic() > deadline:
                    raise
                v = None
            if v:
                return v
            if time.monotonic() > deadline:
                raise AssertionError(f"waited {timeout} s for {what} ({expression})")
            time.sleep(0.05)

    def screenshot(self, path):
        data = base64.b64decode(self.page("Page.captureScreenshot", format="png")["data"])
        with open(path, "wb") as f:
            f.write(data)
        return path

    def click(self, x, y):
        # The mouse gets there first, as a person's does: the page's window backend takes a
        # button's position from the last motion, and a press alone sends none.
        self.page("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        time.sleep(0.05)
        for kind in ("mousePressed", "mouseReleased"):
            self.page("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)
            time.sleep(0.05)

    def tap(self, x, y):
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            self.page("Input.dispatchTouchEvent", type=kind, touchPoints=points)
            time.sleep(0.05)

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
