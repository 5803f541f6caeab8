#!/usr/bin/env python3
"""Decides which failed tests of a ctest run may run once more.

    retry_policy.py CONSOLE_LOG TEST_LOG DISPLAY_TESTS

CONSOLE_LOG is ctest's console output of the run, TEST_LOG its LastTest.log
and DISPLAY_TESTS a file naming the tests labelled "display", one per line.
A failed test may run once more only when it drives the engine, windows or
input (label "display"), ctest ended it as failed (not at its time-out or by
a signal), and its output shows assertions that failed in a program that
came to its end: no fault, no missing googletest summary, no exit code of a
program that did not finish. Prints the names that may run again, one per
line; names every other failed test with its reason on standard error and
exits 1 when there is one.
"""
import re
import sys

# " 7/60 Test #43: name .......***Failed  193.14 sec"
RESULT = re.compile(r"^\s*\d+/\d+ Test +#\d+: (\S+) \.*\*\*\*(\w+)")
SECTION = re.compile(r"^\d+/\d+ Testing: (\S+)$", re.MULTILINE)
FAULT = re.compile(r"unhandled exception 0x|gtest_verdict: FAILED: (the program faulted|"
                   r"no googletest summary)")
# googletest ends a run whose assertions failed with exit code 1 after its
# summary of them; any other exit code is a program that did not finish.
EXIT_CODE = re.compile(r"gtest_verdict: FAILED: the program ended with exit code (-?\d+)")
FAILED_SUMMARY = re.compile(r"^\[  FAILED  \] \d+ tests?, listed below", re.MULTILINE)


def failed_tests(console):
    """(name, how ctest ended it) of each failed test, in order."""
    return [(m.group(1), m.group(2)) for m in map(RESULT.match, console.splitlines()) if m]


def outputs(test_log):
    """Each test's section of LastTest.log, by name."""
    parts = SECTION.split(test_log)
    return {parts[i]: parts[i + 1] for i in range(1, len(parts) - 1, 2)}


def reason_not_to_retry(name, ended, output, display):
    if ended != "Failed":
        return f"ended by ctest: {ended}"
    if name not in display:
        return "drives no engine, window or input"
    if output is None:
        return "no output in the test log"
    exit_code = EXIT_CODE.search(output)
    if FAULT.search(output) or (exit_code and (exit_code.group(1) != "1" or
                                               not FAILED_SUMMARY.search(output))):
        return "a fault, or a program that did not finish"
    return None


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        failed = failed_tests(f.read())
    with open(sys.argv[2], encoding="utf-8", errors="replace") as f:
        by_name = outputs(f.read())
    with open(sys.argv[3], encoding="utf-8") as f:
        display = set(f.read().split())
    refused = False
    for name, ended in failed:
        reason = reason_not_to_retry(name, ended, by_name.get(name), display)
        if reason:
            print(f"Not run again: {name} ({reason})", file=sys.stderr)
            refused = True
        else:
            print(name)
    return 1 if refused or not failed else 0


if __name__ == "__main__":
    sys.exit(main())
