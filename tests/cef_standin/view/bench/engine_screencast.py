"""The plain engine's own screencast rate, the reference of the view's figures:
Debian's headless chromium, started with the switches the browser runtime
stand-in gives it and a new empty profile, driven over its DevTools pipe (no
runtime, no Wine in between). A page target of WIDTH x HEIGHT shows URL; its
screencast, with the stand-in's picture settings, is taken for SECONDS, each
frame acknowledged as it arrives. Prints one JSON line: frames and new
pictures (frames whose picture differs from the one before) per second.

    engine_screencast.py URL WIDTH HEIGHT SECONDS [OUT_FILE]

With OUT_FILE the line goes there instead, once complete (the view
benchmark, a Windows program, reads it from there).
"""
import fcntl
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "e2e", "bench"))
from engine_cold_load import ENGINE_SWITCHES, engine_path  # noqa: E402

# The stand-in's screencast settings (cef_standin/src/view/view_screencast.cpp).
SCREENCAST = {"format": "jpeg", "quality": 60, "everyNthFrame": 1}
LOAD_SECONDS = 3


class Pipe:
    """DevTools commands and events over the engine's pipe (NUL-terminated JSON)."""

    def __init__(self, to_engine, from_engine):
        self.to_engine = to_engine
        self.from_engine = from_engine
        self.buffer = b""
        self.next_id = 0

    def send(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_engine, json.dumps(message).encode() + b"\0")
        return self.next_id

    def receive(self):
        while b"\0" not in self.buffer:
            if not select.select([self.from_engine], [], [], 30)[0]:
                raise RuntimeError("the engine said nothing for 30 s")
            chunk = os.read(self.from_engine, 1 << 20)
            if not chunk:
                raise RuntimeError("the engine closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None):
        wanted = self.send(method, params, session)
        while True:
            message = self.receive()
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})


def measure(url, width, height, seconds):
    profile = tempfile.mkdtemp(prefix="engine-screencast-")
    to_engine_r, to_engine_w = os.pipe()
    from_engine_r, from_engine_w = os.pipe()
    switches = [s for s in ENGINE_SWITCHES if not s.startswith("--remote-debugging")]

    def engine_descriptors():
        # The engine reads commands on descriptor 3 and writes on 4.
        reading = fcntl.fcntl(to_engine_r, fcntl.F_DUPFD, 10)
        writing = fcntl.fcntl(from_engine_w, fcntl.F_DUPFD, 10)
        os.dup2(reading, 3)
        os.dup2(writing, 4)

    engine = subprocess.Popen(
        [engine_path(), *switches, "--remote-debugging-pipe", "--user-data-dir=" + profile,
         "about:blank"],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        pass_fds=(3, 4), preexec_fn=engine_descriptors)
    os.close(to_engine_r)
    os.close(from_engine_w)
    try:
        pipe = Pipe(to_engine_w, from_engine_r)
        target = pipe.call("Target.createTarget", {"url": "about:blank", "newWindow": True})
        session = pipe.call("Target.attachToTarget",
                            {"targetId": target["targetId"], "flatten": True})["sessionId"]
        pipe.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False},
                  session)
        pipe.call("Emulation.setFocusEmulationEnabled", {"enabled": True}, session)
        pipe.call("Page.bringToFront", {}, session)
        pipe.call("Page.navigate", {"url": url}, session)
        time.sleep(LOAD_SECONDS)
        pipe.send("Page.startScreencast", dict(SCREENCAST, maxWidth=width, maxHeight=height),
                  session)
        frames = new_pictures = 0
        last = None
        start = None
        while True:
            message = pipe.receive()
            if message.get("method") != "Page.screencastFrame":
                continue
            params = message["params"]
            pipe.send("Page.screencastFrameAck", {"sessionId": params["sessionId"]}, session)
            now = time.monotonic()
            if start is None:
                # Counting starts with the first frame, as the view's does
                # only once its page has been loaded and drawn.
                start = now
                last = params["data"]
                continue
            if now - start > seconds:
                break
            frames += 1
            if params["data"] != last:
                new_pictures += 1
            last = params["data"]
        return {"frames_per_second": frames / seconds,
                "new_pictures_per_second": new_pictures / seconds}
    finally:
        os.close(to_engine_w)
        os.close(from_engine_r)
        engine.terminate()
        try:
            engine.wait(timeout=10)
        except subprocess.TimeoutExpired:
            engine.kill()
            engine.wait()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    if len(sys.argv) not in (5, 6):
        print(__doc__, file=sys.stderr)
        return 2
    result = json.dumps(measure(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]),
                                float(sys.argv[4])))
    if len(sys.argv) == 5:
        print(result)
    else:
        partial = sys.argv[5] + ".part"
        with open(partial, "w") as f:
            f.write(result + "\n")
        os.replace(partial, sys.argv[5])
    return 0


if __name__ == "__main__":
    sys.exit(main())
