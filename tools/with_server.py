#!/usr/bin/env python3
"""Runs a command while the loopback test server serves a folder.

The command gets HLVN_TEST_SERVER (base URL) and HLVN_TEST_SERVER_LOG (the
request log as a Windows path on Wine's Z: drive). The server is stopped when
the command ends; the command's exit code is returned.
"""
import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from pagesrv import Server  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True)
    parser.add_argument("--name", default="server", help="names the log folder")
    parser.add_argument("--tls", action="store_true")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command

    work = os.path.join(os.environ.get("HLVN_BUILD_DIR", "/tmp"), "test-servers", args.name)
    os.makedirs(work, exist_ok=True)
    log = os.path.join(work, "requests.jsonl")
    try:
        server = Server(args.root, log, port=args.port, tls=args.tls)
    except RuntimeError as error:
        print(f"test server did not start: {error}", file=sys.stderr)
        return 1
    try:
        env = dict(os.environ, HLVN_TEST_SERVER=server.base,
                   HLVN_TEST_SERVER_LOG="Z:" + log.replace("/", "\\"))
        return subprocess.call(command, env=env)
    finally:
        server.stop()


if __name__ == "__main__":
    sys.exit(main())
