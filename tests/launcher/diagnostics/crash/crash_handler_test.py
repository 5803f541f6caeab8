"""Faults of every kind, on a worker thread and on the main thread, in a
prefix with Wine's default crash handling: each must end the probe within
seconds with its exception code, one level-0 log line naming the code, and a
readable minidump beside the log. A clean run leaves neither.

  crash_handler_test.py path/to/crash_probe.exe
"""
import glob
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "support"))
from harness import PROBE_DONE  # noqa: E402

PROBE = sys.argv.pop(1)
# Well below the wrapper's time-out, which Wine's crash dialog would hold the
# probe until, and with room for a probe that starts slowly on a machine busy
# building beside the tests.
BOUND_S = 40
LOG_LINE = re.compile(r"\[crash_handler\.cpp<\d+>CrashHandler\] : "
                      r"unhandled exception (0x[0-9A-F]{8}) at 0x[0-9a-fA-F]+ in thread \d+$")

ACCESS_VIOLATION = 0xC0000005
STACK_OVERFLOW = 0xC00000FD
ILLEGAL_INSTRUCTION = 0xC000001D
FATAL_APP_EXIT = 0x40000015


THREAD_LIST_STREAM = 3
EXCEPTION_STREAM = 6


def read_dump(path):
    """The exception code and faulting thread of a minidump, and the stack
    size it holds for each thread: {thread id: bytes}."""
    with open(path, "rb") as f:
        data = f.read()
    signature, _, count, directory = struct.unpack_from("<4sIII", data, 0)
    assert signature == b"MDMP", signature
    streams = {}
    for i in range(count):
        kind, _, rva = struct.unpack_from("<III", data, directory + 12 * i)
        streams[kind] = rva
    thread_id, _, code = struct.unpack_from("<III", data, streams[EXCEPTION_STREAM])
    threads = {}
    listed = streams[THREAD_LIST_STREAM]
    for i in range(struct.unpack_from("<I", data, listed)[0]):
        # MINIDUMP_THREAD: id, suspend count, priority class, priority, TEB,
        # then the stack's start, size and place in the file.
        entry = listed + 4 + 48 * i
        tid = struct.unpack_from("<I", data, entry)[0]
        threads[tid] = struct.unpack_from("<I", data, entry + 32)[0]
    return code, thread_id, threads


def run(mode, work):
    started = time.monotonic()
    result = subprocess.run([os.environ["HLVN_WINE_RUN"], PROBE, mode], cwd=work,
                            capture_output=True, timeout=120,
                            env=dict(os.environ, HLVN_TIMEOUT="60"))
    return result, time.monotonic() - started


class CrashHandling(unittest.TestCase):
    def test_each_fault_ends_the_process_with_its_code_a_log_line_and_a_dump(self):
        cases = [
            ("fault", ACCESS_VIOLATION),
            ("main-fault", ACCESS_VIOLATION),
            ("overflow", STACK_OVERFLOW),
            # abort(), an uncaught C++ exception and a failed library
            # assertion all end in the C runtime's abort.
            ("abort", FATAL_APP_EXIT),
            ("throw", FATAL_APP_EXIT),
            ("assert", FATAL_APP_EXIT),
            # The stack guard of the hardened build traps.
            ("smash", ILLEGAL_INSTRUCTION),
        ]
        for mode, code in cases:
            with self.subTest(mode), tempfile.TemporaryDirectory() as work:
                result, took = run(mode, work)
                self.assertLess(took, BOUND_S)
                # Wine hands on the low byte of the exit code.
                self.assertEqual(result.returncode, code & 0xFF, result.stderr)
                logs = glob.glob(os.path.join(work, "crash_probe.exe_*.log"))
                self.assertEqual(len(logs), 1, os.listdir(work))
                with open(logs[0], encoding="ascii") as f:
                    lines = [LOG_LINE.search(line) for line in f.read().splitlines()]
                self.assertEqual([int(m.group(1), 16) for m in lines if m], [code])
                stem = os.path.basename(logs[0])[:-len(".log")]
                dumps = glob.glob(os.path.join(work, "*.dmp"))
                self.assertEqual(len(dumps), 1, os.listdir(work))
                self.assertRegex(os.path.basename(dumps[0]),
                                 "^" + re.escape(stem) + r"_\d{6}_\d+\.dmp$")
                # The fault, and the stack of the thread it struck.
                dump_code, thread, stacks = read_dump(dumps[0])
                self.assertEqual(dump_code, code)
                self.assertGreater(stacks.get(thread, 0), 0, stacks)

    def test_a_clean_run_leaves_no_log_and_no_dump(self):
        with tempfile.TemporaryDirectory() as work:
            result, _ = run("clean", work)
            self.assertEqual(result.returncode, PROBE_DONE)
            self.assertEqual(os.listdir(work), [])

    def test_nothing_is_written_where_the_log_cannot_write(self):
        with tempfile.TemporaryDirectory() as work:
            # The log's probe file cannot be created where a folder has its name.
            os.mkdir(os.path.join(work, "debug.txt"))
            result, took = run("fault", work)
            self.assertLess(took, BOUND_S)
            self.assertEqual(result.returncode, ACCESS_VIOLATION & 0xFF)
            self.assertEqual(os.listdir(work), ["debug.txt"])

if __name__ == "__main__":
    unittest.main()
