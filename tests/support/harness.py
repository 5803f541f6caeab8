"""What the Python tests share: waiting for a condition, the build tree's
CMake cache, the pixels of screenshots, and the exit code of a test helper
program's clean end. A test puts this folder on sys.path to import it."""
import os
import re
import subprocess
import time

SUPPORT_DIR = os.path.dirname(os.path.abspath(__file__))


def _probe_done():
    with open(os.path.join(SUPPORT_DIR, "probe_exit.h"), encoding="utf-8") as header:
        return int(re.search(r"\bkProbeDone\s*=\s*(\d+)\s*;", header.read()).group(1))


# The exit code of a test helper program that did what it was asked
# (kProbeDone of probe_exit.h).
PROBE_DONE = _probe_done()


def wait_until(condition, timeout, interval=0.1):
    """Polls condition until it gives a true value, which is returned, or
    timeout seconds have passed: then its last value."""
    deadline = time.time() + timeout
    while True:
        value = condition()
        if value or time.time() > deadline:
            return value
        time.sleep(interval)


def cache_value(build_dir, name):
    """The value of a CMake cache entry of the build tree; KeyError without one."""
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            match = re.match(rf"{re.escape(name)}(:[A-Z]+)?=(.*)$", line.rstrip("\n"))
            if match:
                return match.group(2)
    raise KeyError(name)


def screenshot(path, display=None):
    """Writes a picture of the whole X display (DISPLAY when None) to path,
    which it returns."""
    command = ["import", "-window", "root"]
    if display:
        command += ["-display", display]
    subprocess.run(command + [path], check=True, capture_output=True)
    return path


def pixels(picture, left, top, width=1, height=1, cells=None):
    """Colours (r, g, b) of an area of a picture file, by their (x, y) in the
    area. With cells=(columns, rows) the area is scaled down to that grid
    first: each cell is the average of its pixels."""
    command = ["convert", picture, "-crop", f"{width}x{height}+{left}+{top}", "+repage"]
    if cells:
        command += ["-scale", f"{cells[0]}x{cells[1]}!"]
    out = subprocess.run(command + ["-depth", "8", "txt:-"],
                         check=True, capture_output=True, text=True).stdout
    return {(int(m[1]), int(m[2])): (int(m[3]), int(m[4]), int(m[5]))
            for m in re.finditer(r"^(\d+),(\d+): \((\d+),(\d+),(\d+)", out, re.M)}


def pixel(picture, x, y):
    """The colour (r, g, b) of one pixel of a picture file."""
    return pixels(picture, x, y)[(0, 0)]
