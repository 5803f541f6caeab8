"""The plain engine's cold start to the first load of a page: Debian's
headless chromium, the engine behind the browser runtime stand-in, started
with the switches the stand-in always gives it (cef_standin/src/browser/runtime.cpp)
and a new empty profile, told to print the page's DOM once the page has
loaded (--dump-dom). Measured from starting it to the first byte of that DOM.
--remote-debugging-port is left out: with it the engine never prints the DOM.
"""
import os
import select
import shutil
import subprocess
import tempfile
import time

ENGINE_SWITCHES = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--no-default-browser-check", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-popup-blocking",
    "--disable-features=IsolateOrigins,site-per-process",
]


def engine_path():
    return os.environ.get("CEF_STANDIN_CHROMIUM") or "/usr/lib/chromium/chromium"


def cold_load_ms(url, timeout=60):
    """Milliseconds from starting the engine to the first byte of the loaded page's DOM."""
    profile = tempfile.mkdtemp(prefix="engine-cold-load-")
    try:
        started = time.monotonic()
        engine = subprocess.Popen([engine_path(), *ENGINE_SWITCHES, "--user-data-dir=" + profile,
                                   "--dump-dom", url],
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL)
        try:
            ready, _, _ = select.select([engine.stdout], [], [], timeout)
            first = engine.stdout.read(1) if ready else b""
            loaded = time.monotonic()
            engine.stdout.read()
            engine.wait(timeout=timeout)
        finally:
            if engine.poll() is None:
                engine.kill()
                engine.wait()
        if not first:
            raise RuntimeError("the engine printed no page")
        return 1000.0 * (loaded - started)
    finally:
        shutil.rmtree(profile, ignore_errors=True)
