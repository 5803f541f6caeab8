"""The test runner's verdicts on a program that passes, skips, or passes a
test and then faults on a worker thread (during the run, or after
googletest's summary). A fault must fail the run, named, within seconds.

  gtest_verdict_test.py path/to/crash_after_pass.exe
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest

VERDICT = os.path.join(os.environ["HLVN_SOURCE_DIR"], "tools", "gtest_verdict.py")
PROGRAM = sys.argv.pop(1)
# Far below a test's time-out: a fault ends the program at once.
FAULT_BOUND_S = 30


def run(gtest_filter):
    with tempfile.TemporaryDirectory() as work:
        started = time.monotonic()
        result = subprocess.run(
            [sys.executable, VERDICT, "--", os.environ["HLVN_WINE_RUN"], PROGRAM,
             f"--gtest_filter={gtest_filter}"],
            cwd=work, capture_output=True, text=True, timeout=90)
        return result, time.monotonic() - started


class Verdicts(unittest.TestCase):
    def test_verdicts(self):
        cases = [
            ("RunnerSelfTest.Passes", 0, "1 test(s) passed"),
            ("RunnerSelfTest.Passes:RunnerSelfTest.Skips", 0, "1 test(s) passed"),
            ("RunnerSelfTest.Skips", 77, "every test was skipped"),
            ("None.Such", 1, "no test ran"),
            ("RunnerSelfTest.Passes:RunnerSelfTest.FaultsDuringTheRun", 1,
             "faulted: exception 0xC0000005"),
            ("RunnerSelfTest.Passes:RunnerSelfTest.FaultsAfterTheSummary", 1,
             "faulted: exception 0xC0000005"),
        ]
        for gtest_filter, verdict, reason in cases:
            with self.subTest(gtest_filter):
                result, took = run(gtest_filter)
                self.assertEqual(result.returncode, verdict, result.stdout + result.stderr)
                self.assertIn(reason, result.stdout.splitlines()[-1])
                self.assertLess(took, FAULT_BOUND_S)


if __name__ == "__main__":
    unittest.main()
