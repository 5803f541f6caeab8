"""Start-up benchmark of hlvn.exe under Wine, next to the reference figures
its goals are set against, all measured in the same run and prefix:

- the floor: a minimal Win32 program that shows one window, and when its
  first picture is drawn;
- one statistics report measured alone: a fresh process sends one report of
  the launcher's kind to the same local statistics server (bench_report_alone);
- the plain engine's cold start to the first load of the login page
  (engine_cold_load.py).

    startup_bench.py BUILD_DIR [--runs N]

Prints the medians over N rounds (each round runs the Wine programs and the
engine's cold load once, in turn), each figure of hlvn.exe beside its goal,
and the steps hlvn.exe marks before its window shows (time from process
start, private memory then). The browser engine's processes are separate and
not counted in hlvn.exe's memory.
Needs the targets hlvn, webhull, libcef, payment_sdk_standin, bench_watch,
bench_floor_window and bench_report_alone built.
"""
import argparse
import json
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "demo"))
from hlvn_session import Session, WineSession  # noqa: E402
from engine_cold_load import cold_load_ms  # noqa: E402

PAGE_SHOW_DELAY_MS = 400  # the host shows itself this long after the page has loaded
PAGE_SLACK_MS = 150
MEMORY_GOAL_KIB = 35 * 1024


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def last_json(out, what):
    lines = [line for line in out.stdout.splitlines() if line.startswith("{")]
    if out.returncode != 0 or not lines:
        raise RuntimeError(f"{what} failed ({out.stderr.strip()})")
    return json.loads(lines[-1])


def watch(session, program, panel):
    args = [os.path.join(session.bin_dir, "bench_watch.exe")]
    if panel:
        args.append("--panel")
    args.append(windows_path(os.path.join(session.bin_dir, program)))
    return last_json(session.wine(*args, timeout=180), program)


def report_alone(session):
    exe = os.path.join(session.bin_dir, "bench_report_alone.exe")
    return last_json(session.wine(exe, session.statistics_url, timeout=60), "bench_report_alone")


def median(values):
    values = [v for v in values if v is not None and v >= 0]
    return statistics.median(values) if values else float("nan")


def goal_line(name, value, goal, goal_text):
    met = "met" if value <= goal else "NOT met"
    return f"{name:34}{value:10.0f}   <= {goal:6.0f}  ({goal_text}){met:>10}"


def first_frame_ms(run):
    return next((ms for name, ms, _ in run["steps"] if name == "first-frame"), None)


def print_steps(rounds):
    """Median time and private memory at each step hlvn.exe marked."""
    names = []
    for steps in rounds:
        for name, _, _ in steps:
            if name not in names:
                names.append(name)
    print(f"\nsteps of hlvn.exe (medians){'ms from start':>22}{'step ms':>10}{'private MiB':>13}")
    previous = 0.0
    for name in names:
        at = median([ms for steps in rounds for n, ms, _ in steps if n == name])
        kib = median([kb for steps in rounds for n, _, kb in steps if n == name])
        print(f"  {name:40}{at:10.0f}{at - previous:10.0f}{kib / 1024:13.1f}")
        previous = at


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    build_dir = os.path.realpath(args.build_dir)

    wine = WineSession(os.path.join(build_dir, "bench", "wineprefix"))
    wine.start()
    session = Session(build_dir, os.path.join(build_dir, "bench", "run"), wine)
    floor, reports, engine, launcher = [], [], [], []
    try:
        session.start_site()
        if not session.statistics:
            raise RuntimeError("the build does not report to a loopback statistics address")
        session.write_settings()
        session.prepare_registry(launch_count=1)
        # The benchmark programs start hlvn.exe in their own current folder.
        os.chdir(session.work_dir)
        for run in range(args.runs):
            floor.append(watch(session, "bench_floor_window.exe", panel=False))
            reports.append(report_alone(session))
            launcher.append(watch(session, "hlvn.exe", panel=True))
            engine.append(cold_load_ms(session.login_url()))
            print(f"run {run + 1}: floor {floor[-1]['window_ms']:.0f} ms (picture "
                  f"{first_frame_ms(floor[-1]) or -1:.0f} ms), report alone "
                  f"{reports[-1]['report_ms']:.0f} ms, hlvn window "
                  f"{launcher[-1]['window_ms']:.0f} ms (picture "
                  f"{first_frame_ms(launcher[-1]) or -1:.0f} ms), page "
                  f"{launcher[-1]['panel_ms']:.0f} ms, "
                  f"{launcher[-1]['peak_private_kb']} KiB, engine cold load "
                  f"{engine[-1]:.0f} ms", flush=True)
    finally:
        session.stop()
        wine.stop()

    floor_ms = median([r["window_ms"] for r in floor])
    floor_frame_ms = median([first_frame_ms(r) for r in floor])
    report_ms = median([r["report_ms"] for r in reports])
    engine_ms = median(engine)
    print(f"\nmedians over {args.runs} rounds under Wine")
    print("reference figures")
    print(f"  {'bare Win32 window shown (floor)':40}{floor_ms:10.0f} ms")
    print(f"  {'bare Win32 window first picture (floor)':40}{floor_frame_ms:10.0f} ms")
    print(f"  {'one statistics report alone':40}{report_ms:10.0f} ms")
    print(f"  {'machine identifier alone (not in goals)':40}"
          f"{median([r['identity_ms'] for r in reports]):10.0f} ms")
    print(f"  {'engine cold start to login page loaded':40}{engine_ms:10.0f} ms")
    print(f"  {'bare Win32 window peak private memory':40}"
          f"{median([r['peak_private_kb'] for r in floor]) / 1024:10.1f} MiB")
    print("hlvn.exe")
    print(f"  {'login window shown (ms)':34}"
          f"{median([r['window_ms'] for r in launcher]):10.0f}   "
          "(its visible flag; the goal takes its first picture)")
    print(goal_line("  login window first drawn (ms)",
                    median([first_frame_ms(r) for r in launcher]),
                    2 * floor_frame_ms + report_ms, "2 x floor's picture + report alone"))
    print(goal_line("  login page shown (ms)", median([r["panel_ms"] for r in launcher]),
                    engine_ms + PAGE_SHOW_DELAY_MS + PAGE_SLACK_MS,
                    f"engine + {PAGE_SHOW_DELAY_MS} + {PAGE_SLACK_MS}"))
    print(goal_line("  peak private memory (KiB)",
                    median([r["peak_private_kb"] for r in launcher]), MEMORY_GOAL_KIB, "35 MiB"))
    print_steps([r["steps"] for r in launcher])
    return 0


if __name__ == "__main__":
    sys.exit(main())
