#!/usr/bin/env python3
"""Process model of the runtime, seen from Linux: the engine gets the
runtime's and the application's switches, the browser's renderer process
runs beside the host (with the next one, started ahead), and none of them
outlives the host, whether it shuts down or dies.
Shutting down with a browser open reports its close to the client, which
CEF's wrapper, with its checks on, refuses as a reference held at shutdown.
A runtime without an engine does not start."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from harness import PROBE_DONE, wait_until  # noqa: E402

HOST = sys.argv[1]
WINE_RUN = os.environ["HLVN_WINE_RUN"]
# Exit code of each lifecycle mode as Wine hands it on (its low byte): a clean
# run ends with the probe's own code; a shutdown with a browser open fails
# CEF's check, which aborts (0x40000015); a crash ends with 3.
EXIT_CODES = {"run": PROBE_DONE, "open": 0x15, "crash": 3}
EXPECTED_SWITCHES = [
    "--headless", "--no-sandbox", "--remote-debugging-port=0",
    "--no-proxy-server", "--disable-web-security",
    "--autoplay-policy=no-user-gesture-required",
    "--user-agent=cef-standin-test/1.0", "--lang=zh-CN",
    "--accept-lang=zh-CN,en;q=0.5",
]


def processes():
    """(pid, argv) of every process of this machine."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                argv = [a.decode("utf-8", "replace") for a in f.read().split(b"\0") if a]
        except OSError:
            continue
        if argv:
            found.append((int(pid), argv))
    return found


def engines(profile):
    return [argv for _, argv in processes()
            if argv[0].endswith("/chromium") and f"--user-data-dir={profile}" in argv
            and not any(a.startswith("--type=") for a in argv)]


def engine_family(profile):
    return [argv for _, argv in processes() if any(profile in a for a in argv)]


def renderers():
    """Renderer processes of this host program: other checkouts on the machine
    run programs of the same name."""
    program = ("Z:" + HOST.replace("/", "\\")).lower()
    return [argv for _, argv in processes()
            if any("--type=renderer" in a for a in argv) and argv[0].lower() == program]


def start(mode, profile):
    return subprocess.Popen([WINE_RUN, HOST, f"--host-mode={mode}", "Z:" + profile.replace("/", "\\")],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def check_run(mode):
    profile = tempfile.mkdtemp(prefix=f"cef-{mode}-", dir=os.environ.get("HLVN_BUILD_DIR"))
    host = start(mode, profile)
    try:
        if host.stdout.readline().strip() != "CREATED":
            fail(f"{mode}: no browser was created")
        # The engine's profile is the cache path, as CEF keeps its data there.
        running = engines(os.path.join(profile, "cache"))
        if len(running) != 1:
            fail(f"{mode}: expected one engine for the cache folder, found {len(running)}")
        argv = running[0]
        for switch in EXPECTED_SWITCHES:
            if switch not in argv:
                fail(f"{mode}: engine lacks {switch}: {argv}")
        # The browser's own renderer; the next browser's may be starting.
        if not 1 <= len(renderers()) <= 2:
            fail(f"{mode}: expected the browser's renderer process, found {renderers()}")
        open(os.path.join(profile, "release"), "w").close()
        code = host.wait(timeout=90)
        errors = host.stderr.read()
    finally:
        if host.poll() is None:
            # The Windows process outlives its wrapper; end it by its own id.
            for pid, argv in processes():
                if any(profile.replace("/", "\\") in a for a in argv) and "--host-mode" in " ".join(argv):
                    os.kill(pid, 9)
            host.kill()
    expected = EXIT_CODES[mode]
    if code != expected:
        fail(f"{mode}: host exit code {code}, expected {expected}")
    if mode == "open" and "Object reference incorrectly held at CefShutdown" not in errors:
        fail(f"open: no close reported at shutdown: {errors}")
    if mode == "open" and "unhandled exception 0x40000015" not in errors:
        fail(f"open: the fatal check was not reported as a fault: {errors}")
    if not wait_until(lambda: not engine_family(profile) and not renderers(), 30):
        fail(f"{mode}: left behind {engine_family(profile)} {renderers()}")
    print(f"{mode}: ok")


def check_no_engine():
    profile = tempfile.mkdtemp(prefix="cef-start-", dir=os.environ.get("HLVN_BUILD_DIR"))
    env = dict(os.environ, CEF_STANDIN_CHROMIUM="/nonexistent/chromium")
    code = subprocess.run([WINE_RUN, HOST, "--host-mode=start", "Z:" + profile.replace("/", "\\")],
                          env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          timeout=120).returncode
    if code != 5:
        fail(f"CefInitialize without an engine: exit code {code}, expected 5 (false)")
    if renderers():
        fail("a failed start left a renderer process")
    print("no engine: ok")


check_run("run")
check_run("open")
check_run("crash")
check_no_engine()
