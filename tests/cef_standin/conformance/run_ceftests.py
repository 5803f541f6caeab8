#!/usr/bin/env python3
"""Runs CEF's own test suite (ceftests.exe) against the stand-in under Wine and
prints, per message-loop mode and suite, how many of its tests passed, failed,
were skipped, crashed, hung or are not run (not runnable: they need a feature
the stand-in does not support, listed in not_runnable.txt; or other mode: CEF
designed them for the other message-loop mode, listed in one_mode.txt), with
the first failure line of each test that did not pass.

The modes are CEF's default one (the UI thread is the main thread, running
CefRunMessageLoop) and the launcher's (--multi-threaded-message-loop); the
report runs both unless --modes names one.

Each suite runs in as few processes as possible: a process runs its tests one
after another until one of them crashes or outlives its own time limit; the
rest then go on in a new process. Every process gets a fresh profile
folder, which is also its working folder: the crash handling's log and
minidump go there and are removed with it. With --ci LIST the selection is the
list file LIST (ci_*.txt), and the exit code is 0 only if every selected test
passed and every process ended cleanly with
googletest's summary (tools/gtest_verdict.py's rules). With --not-runnable the
selection is the tests of not_runnable.txt, and those that pass are named.

The run fails (exit code 1) when the test listing fails, when a pattern of a
list file or a suite of --suites matches no test, or, with --ci, when a test
is skipped.

The build tree's Wine session must be up (ctest -R wine_session_start).
"""
import argparse
import fnmatch
import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
import gtest_verdict  # noqa: E402

RUN = re.compile(r"^\[ RUN      \] (\S+)")
ENDED = re.compile(r"^\[ +(OK|FAILED|SKIPPED) +\] (\S+\.\S+) \(")
FAILURE = re.compile(r"(\): error: |: Failure$|Check failed|unhandled exception)")
VERDICTS = ("passed", "failed", "skipped", "crashed", "hung", "not runnable", "other mode")
MODES = {"default": [], "multi-threaded": ["--multi-threaded-message-loop"]}


class ListError(Exception):
    """A list file, a pattern or the test listing that cannot be used."""


def read_patterns(name):
    """(pattern, note) pairs of a list file: one fnmatch pattern per line,
    optionally followed by two spaces and a note; # starts a comment."""
    entries = []
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].rstrip()
            if line:
                pattern, _, note = line.partition("  ")
                entries.append((pattern.strip(), note.strip()))
    return entries


def new_profile():
    return tempfile.mkdtemp(prefix="ceftests-")


def matching_note(test, entries):
    for pattern, note in entries:
        if fnmatch.fnmatchcase(test, pattern):
            return note or "listed"
    return None


def check_patterns(name, entries, tests):
    """Raises ListError for a pattern of list file |name| that matches none of
    |tests|: a renamed or removed test would otherwise drop out unseen."""
    unmatched = [p for p, _ in entries if not any(fnmatch.fnmatchcase(t, p) for t in tests)]
    if unmatched:
        raise ListError(f"{name}: no test matches {', '.join(unmatched)}")


def read_one_mode(tests):
    """{test: (mode, note)} of one_mode.txt: tests CEF designed for one
    message-loop mode (pattern, two spaces, the mode, two spaces, why)."""
    bound = {}
    entries = read_patterns("one_mode.txt")
    check_patterns("one_mode.txt", entries, tests)
    for pattern, rest in entries:
        mode, _, note = rest.partition("  ")
        if mode not in MODES:
            raise ListError(f"one_mode.txt: unknown mode {mode!r} for {pattern}")
        for test in tests:
            if fnmatch.fnmatchcase(test, pattern):
                bound.setdefault(test, (mode, note.strip()))
    return bound


class Runner:
    def __init__(self, build, time_limit, mode_switches=()):
        self.program = os.path.join(build, "bin", "ceftests.exe")
        self.wine_run = os.path.join(build, "wine-run")
        self.time_limit = time_limit
        self.mode_switches = list(mode_switches)
        self.clean_processes = True

    def command(self, filter_text, profile):
        return [self.wine_run, self.program, "--gtest_filter=" + filter_text,
                "--cache-path=Z:" + profile.replace("/", "\\")] + self.mode_switches

    def list_tests(self):
        """Every test of the program; raises ListError unless the listing
        ended with exit code 0 and named at least one test."""
        profile = new_profile()
        try:
            listing = subprocess.run(self.command("*", profile) + ["--gtest_list_tests"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     cwd=profile, timeout=120, check=False)
        except subprocess.TimeoutExpired:
            raise ListError("ceftests.exe --gtest_list_tests did not end within 120 s")
        finally:
            shutil.rmtree(profile, ignore_errors=True)
        tests, suite = [], None
        for line in listing.stdout.decode("utf-8", "replace").splitlines():
            if not line.strip() or line.startswith("["):
                continue
            if not line.startswith(" "):
                suite = line.split()[0]
            elif suite:
                tests.append(suite + line.split()[0])
        if listing.returncode != 0:
            raise ListError(f"ceftests.exe --gtest_list_tests ended with exit code {listing.returncode}")
        if not tests:
            raise ListError("ceftests.exe listed no tests")
        return tests

    def run(self, tests):
        """{test: (verdict, first failure line)} for every test of |tests|.
        Each suite starts in a process of its own, so what one suite leaves
        behind (a browser that never closed, the renderer's state) does not
        count against the next."""
        results = {}
        for suite in sorted({t.split(".", 1)[0] for t in tests}):
            pending = [t for t in tests if t.startswith(suite + ".")]
            while pending:
                self.run_process(pending, results)
                pending = [t for t in pending if t not in results]
        return results

    def run_process(self, tests, results):
        profile = new_profile()
        process = subprocess.Popen(self.command(":".join(tests), profile),
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   start_new_session=True, cwd=profile,
                                   env=dict(os.environ, HLVN_TIMEOUT=str(self.time_limit * len(tests) + 60)))
        lines = queue.Queue()

        def read():
            for raw in process.stdout:
                lines.put(raw.decode("utf-8", "replace").rstrip("\r\n"))
            lines.put(None)

        threading.Thread(target=read, daemon=True).start()
        output, current, started, first_failure = [], None, time.monotonic(), None
        detail_wanted = False
        ended, exited_at = False, None
        while not ended:
            try:
                line = lines.get(timeout=0.2)
            except queue.Empty:
                line = ""
            # The engine's watchdog shares the output pipe and outlives the
            # program for a while: the program's own end is what counts.
            if exited_at is None and process.poll() is not None:
                exited_at = time.monotonic()
            if line is None or (exited_at and not line and time.monotonic() - exited_at > 1):
                ended = True
                break
            if line:
                output.append(line)
                run = RUN.match(line)
                done = ENDED.match(line)
                if run:
                    current, started, first_failure = run.group(1), time.monotonic(), None
                    detail_wanted = False
                elif done and done.group(2) == current:
                    verdict = {"OK": "passed", "FAILED": "failed", "SKIPPED": "skipped"}[done.group(1)]
                    note = {"failed": first_failure, "skipped": "skipped by the test"}.get(verdict)
                    results[current] = (verdict, note)
                    current = None
                elif current and first_failure is None and FAILURE.search(line):
                    first_failure = line.strip()
                    detail_wanted = line.endswith(": Failure")
                elif current and detail_wanted:
                    # googletest's "file:line: Failure" says what failed on
                    # the line after.
                    first_failure += " " + line.strip()
                    detail_wanted = False
            if current and time.monotonic() - started > self.time_limit:
                results[current] = ("hung", first_failure or f"still running after {self.time_limit} s")
                current = None
                break
        if ended:
            try:
                process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                pass
        self.stop(process, profile)
        exit_code = process.wait()
        if current:
            results[current] = ("crashed", first_failure or f"the process ended (exit code {exit_code})")
        if ended:
            verdict, reason = gtest_verdict.judge(exit_code, output)
            if verdict != 0:
                self.clean_processes = False
                if all(t in results for t in tests):
                    print(f"  a process did not end cleanly after its tests: {reason}", flush=True)
        else:
            self.clean_processes = False
        if not any(t in results for t in tests):
            # Nothing started: the program failed before its first test.
            results[tests[0]] = ("crashed", next((l for l in output if FAILURE.search(l)),
                                                 f"the program ended before the test (exit code {exit_code})"))

    @staticmethod
    def stop(process, profile):
        """Ends what is left of a run: its Wine processes, and the engine that
        uses its profile folder."""
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        subprocess.run(["pkill", "-KILL", "-f", "--", "--user-data-dir=" + profile], check=False)
        # The engine's processes may still be writing there as they end.
        for _ in range(20):
            shutil.rmtree(profile, ignore_errors=True)
            if not os.path.exists(profile):
                break
            time.sleep(0.25)


def print_table(tests, results, markdown):
    suites = sorted({test.split(".", 1)[0] for test in tests})
    header = ("suite", "tests") + VERDICTS
    rows = []
    for suite in suites:
        counts = [sum(1 for t in tests if t.startswith(suite + ".") and results[t][0] == v) for v in VERDICTS]
        rows.append((suite, str(sum(counts))) + tuple(str(c) for c in counts))
    totals = [sum(int(r[i]) for r in rows) for i in range(1, len(header))]
    rows.append(("all",) + tuple(str(t) for t in totals))
    if markdown:
        print("| " + " | ".join(header) + " |")
        print("|" + "---|" * len(header))
        for row in rows:
            print("| " + " | ".join(row) + " |")
    else:
        widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
        for row in [header] + rows:
            print("  ".join(c.ljust(w) if i == 0 else c.rjust(w) for i, (c, w) in enumerate(zip(row, widths))))
    print()
    for test in sorted(tests):
        verdict, note = results[test]
        if verdict not in ("passed", "not runnable", "other mode"):
            print(f"- {test}: {verdict}: {note}" if markdown else f"{test}: {verdict}: {note}")


def select(args, tests):
    """The tests the arguments ask for; raises ListError for a list pattern
    or a suite name that matches none."""
    if args.ci:
        subset = read_patterns(args.ci)
        check_patterns(args.ci, subset, tests)
        return [t for t in tests if matching_note(t, subset)]
    if args.not_runnable:
        listed = read_patterns("not_runnable.txt")
        return [t for t in tests if matching_note(t, listed)]
    if args.suites:
        wanted = args.suites.split(",")
        listed = {t.split(".", 1)[0] for t in tests}
        missing = [s for s in wanted if s not in listed]
        if missing:
            raise ListError(f"--suites: no suite named {', '.join(missing)}")
        return [t for t in tests if t.split(".", 1)[0] in wanted]
    return tests


def run_mode(args, mode, tests, not_runnable, one_mode):
    """Runs |tests| in message-loop |mode|, prints its table and returns
    (every test that ran passed, every process ended cleanly, the tests of
    not_runnable.txt that passed)."""
    runner = Runner(os.path.abspath(args.build), args.time_limit, MODES[mode])
    results = {}
    for test in tests:
        note = None if args.not_runnable else matching_note(test, not_runnable)
        if note:
            results[test] = ("not runnable", note)
        elif test in one_mode and one_mode[test][0] != mode:
            results[test] = ("other mode", one_mode[test][1])
    to_run = [t for t in tests if t not in results]
    print(f"mode {mode}: running {len(to_run)} tests of ceftests.exe "
          f"({len(results)} not run in this mode)", flush=True)
    results.update(runner.run(to_run))
    print(f"\nmessage-loop mode: {mode}\n")
    print_table(tests, results, args.markdown)
    now_passing = [t for t in to_run if matching_note(t, not_runnable) and results[t][0] == "passed"]
    return all(results[t][0] == "passed" for t in to_run), runner.clean_processes, now_passing


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.environ.get("HLVN_BUILD_DIR", "build/cross"))
    parser.add_argument("--suites", help="comma-separated suite names (default: all)")
    parser.add_argument("--modes", default=",".join(MODES),
                        help="comma-separated message-loop modes: " + ", ".join(MODES))
    parser.add_argument("--time-limit", type=int, default=30, help="seconds per test")
    selection = parser.add_mutually_exclusive_group()
    selection.add_argument("--ci", metavar="LIST", help="run the tests of a list file; fail unless all pass")
    selection.add_argument("--not-runnable", action="store_true",
                           help="run the tests listed as not runnable and name those that pass")
    parser.add_argument("--markdown", action="store_true")
    args = parser.parse_args()
    modes = args.modes.split(",")
    unknown = [m for m in modes if m not in MODES]
    if unknown:
        parser.error(f"unknown mode(s): {', '.join(unknown)}")

    try:
        tests = Runner(os.path.abspath(args.build), args.time_limit).list_tests()
        not_runnable = read_patterns("not_runnable.txt")
        check_patterns("not_runnable.txt", not_runnable, tests)
        one_mode = read_one_mode(tests)
        tests = select(args, tests)
    except ListError as error:
        print(error, file=sys.stderr)
        return 1
    if args.ci:
        listed = sorted(t for t in tests if matching_note(t, not_runnable))
        if listed:
            print(f"{args.ci} selects tests listed as not runnable: {listed}", file=sys.stderr)
            return 1
    all_passed, all_clean, now_passing = True, True, []
    for mode in modes:
        passed, clean, passing = run_mode(args, mode, tests, not_runnable, one_mode)
        all_passed, all_clean = all_passed and passed, all_clean and clean
        now_passing += [f"{t} ({mode})" for t in passing]
    if args.not_runnable:
        print("listed as not runnable, now passing: " + (", ".join(now_passing) or "none"))
    if args.ci:
        passed = all_passed and all_clean
        print(f"ceftests subset: {'passed' if passed else 'FAILED'}")
        return 0 if passed else 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
