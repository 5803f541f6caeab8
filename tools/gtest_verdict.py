#!/usr/bin/env python3
"""Runs a GoogleTest program (any command that ends in one) and judges it by
its own report, not by its exit code alone.

Passed (exit 0): the command exited 0 and googletest's closing summary says at
least one test passed and none failed. Skipped (exit 77, ctest's
SKIP_RETURN_CODE): exit 0, and every test that ran was skipped. Anything else
fails (exit 1): a non-zero exit (a fault, even one after the summary), a
missing summary, a failed test, or no test at all. The command's output is
passed through as it comes.
"""
import re
import subprocess
import sys

SKIPPED = 77
SUMMARY = re.compile(r"^\[  (PASSED|FAILED|SKIPPED) *\] (\d+) tests?[.,]")
# The launcher's crash handling names the fault in its log line.
FAULT = re.compile(r"unhandled exception (0x[0-9A-Fa-f]{8})")


def judge(exit_code, lines):
    """(verdict exit code, reason) for a finished run."""
    counts = {}
    fault = None
    for line in lines:
        match = SUMMARY.match(line)
        if match:
            counts[match.group(1)] = int(match.group(2))
        match = FAULT.search(line)
        if match:
            fault = match.group(1)
    if fault:
        return 1, f"the program faulted: exception {fault}"
    if exit_code != 0:
        return 1, f"the program ended with exit code {exit_code}"
    if "PASSED" not in counts:
        return 1, "no googletest summary: the program did not finish its run"
    if counts.get("FAILED", 0):
        return 1, f"{counts['FAILED']} test(s) failed"
    if counts["PASSED"] == 0:
        if counts.get("SKIPPED", 0):
            return SKIPPED, "every test was skipped"
        return 1, "no test ran"
    return 0, f"{counts['PASSED']} test(s) passed"


def main():
    command = sys.argv[1:]
    if command[:1] == ["--"]:
        command = command[1:]
    if not command:
        print("usage: gtest_verdict.py -- command...", file=sys.stderr)
        return 2
    lines = []
    with subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT) as process:
        for raw in process.stdout:
            line = raw.decode("utf-8", "replace")
            sys.stdout.write(line)
            sys.stdout.flush()
            lines.append(line.rstrip("\r\n"))
        exit_code = process.wait()
    verdict, reason = judge(exit_code, lines)
    print(f"gtest_verdict: {'passed' if verdict == 0 else 'skipped' if verdict == SKIPPED else 'FAILED'}:"
          f" {reason}")
    return verdict


if __name__ == "__main__":
    sys.exit(main())
