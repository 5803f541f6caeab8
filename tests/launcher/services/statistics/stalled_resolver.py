#!/usr/bin/env python3
"""Runs a command where every DNS look-up stalls: in network and mount
namespaces of its own, with a resolver configuration naming a server on the
namespace's loopback that takes each query and never answers.

The command gets HLVN_STALLED_RESOLVER=1. This script fails when no query
reached the server, so a command that never looked a name up cannot pass.
Needs root for the namespaces; without it the command runs as it is, without
the variable, and its tests skip themselves.

    stalled_resolver.py -- command...
"""
import os
import socket
import subprocess
import sys
import tempfile
import threading

RESOLV_CONF = "nameserver 127.0.0.1\noptions timeout:30 attempts:1\n"


def inside(command):
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    with tempfile.NamedTemporaryFile("w", prefix="resolv-", suffix=".conf") as conf:
        conf.write(RESOLV_CONF)
        conf.flush()
        subprocess.run(["mount", "--bind", conf.name, "/etc/resolv.conf"], check=True)
        server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        server.bind(("127.0.0.1", 53))
        queries = []

        def swallow():
            while True:
                data, _ = server.recvfrom(4096)
                queries.append(data)

        threading.Thread(target=swallow, daemon=True).start()
        result = subprocess.run(command, env=dict(os.environ, HLVN_STALLED_RESOLVER="1"))
    if result.returncode == 0 and not queries:
        print("stalled_resolver: no name was looked up", file=sys.stderr)
        return 1
    print(f"stalled_resolver: {len(queries)} queries held unanswered", file=sys.stderr)
    return result.returncode


def main():
    args = sys.argv[1:]
    if args[:1] == ["--inside"]:
        return inside(args[2:] if args[1:2] == ["--"] else args[1:])
    command = args[1:] if args[:1] == ["--"] else args
    if os.geteuid() != 0:
        return subprocess.run(command).returncode
    return subprocess.run(["unshare", "--net", "--mount", "--propagation", "private",
                           sys.executable, os.path.abspath(__file__), "--inside", "--",
                           *command]).returncode


if __name__ == "__main__":
    sys.exit(main())
