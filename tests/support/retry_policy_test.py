"""Which failed tests the test command runs once more: only a display test
whose program finished with failed assertions; never a time-out, a fault, a
program that did not finish, or a test that drives no display.

  retry_policy_test.py
"""
import os
import subprocess
import sys
import tempfile
import unittest

POLICY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                      "retry_policy.py")
# What googletest and tools/gtest_verdict.py print for failed assertions.
ASSERTIONS = ("[  FAILED  ] 1 test, listed below:\n[  FAILED  ] Suite.Case\n\n 1 FAILED TEST\n"
              "gtest_verdict: FAILED: the program ended with exit code 1\n")
CASES = [
    # name, how ctest ended it, its output, a display test, run again
    ("assertions", "Failed", ASSERTIONS, True, True),
    ("script_assertions", "Failed", "FAILED (failures=1)\n", True, True),
    ("timed_out", "Timeout", ASSERTIONS, True, False),
    ("signal", "Exception", "", True, False),
    ("not_display", "Failed", ASSERTIONS, False, False),
    ("fault", "Failed", "unhandled exception 0xC0000005 at 0x1400\n" + ASSERTIONS, True, False),
    ("no_summary", "Failed",
     "gtest_verdict: FAILED: no googletest summary: the program did not finish its run\n",
     True, False),
    ("exit_code", "Failed",
     "[  PASSED  ] 3 tests.\ngtest_verdict: FAILED: the program ended with exit code 3\n",
     True, False),
    ("failures_then_other_exit_code", "Failed",
     ASSERTIONS.replace("exit code 1", "exit code 3"), True, False),
]


def logs():
    console, test_log = [], []
    for number, (name, ended, output, _, _) in enumerate(CASES, 1):
        console.append(f"{number}/{len(CASES)} Test #{number}: {name} ......***{ended}   1.00 sec")
        test_log.append(f"{number}/{len(CASES)} Testing: {name}\n{number}/{len(CASES)} Test: "
                        f"{name}\nOutput:\n----\n{output}<end of output>\nTest Failed.\n")
    display = [name for name, _, _, shown, _ in CASES if shown]
    return "\n".join(console) + "\n", "\n".join(test_log), "\n".join(display) + "\n"


def run_policy(console, test_log, display):
    with tempfile.TemporaryDirectory() as work:
        paths = []
        for name, text in (("console", console), ("test_log", test_log), ("display", display)):
            paths.append(os.path.join(work, name))
            with open(paths[-1], "w", encoding="utf-8") as f:
                f.write(text)
        return subprocess.run([sys.executable, POLICY, *paths], capture_output=True, text=True)


class RetryPolicy(unittest.TestCase):
    def test_each_kind_of_failure(self):
        result = run_policy(*logs())
        self.assertEqual(1, result.returncode, result.stderr)
        retried = result.stdout.split()
        for name, _, _, _, again in CASES:
            with self.subTest(name):
                self.assertEqual(again, name in retried)
                self.assertEqual(not again, f"Not run again: {name} " in result.stderr)

    def test_only_retriable_failures_let_the_run_go_on(self):
        console, test_log, display = logs()
        kept = [line for line in console.splitlines() if "assertions" in line]
        result = run_policy("\n".join(kept) + "\n", test_log, display)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(["assertions", "script_assertions"], result.stdout.split())

    def test_a_run_without_failed_tests_has_nothing_to_retry(self):
        result = run_policy("1/1 Test #1: ok ......   Passed   1.00 sec\n", "", "")
        self.assertEqual(1, result.returncode)
        self.assertEqual("", result.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
