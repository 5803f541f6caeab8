#!/usr/bin/env python3
"""The module reaches the browser runtime only through CEF's C API, so that
CEF's own libcef.dll can replace the stand-in without a rebuild: webhull.dll
imports nothing from libcef.dll but C functions named cef_..., the launcher
imports nothing from it at all, and the stand-in exports only such functions."""
import re
import subprocess
import sys
import unittest

OBJDUMP = sys.argv.pop(1)
BIN_DIR = sys.argv.pop(1)


def private_headers(path):
    return subprocess.run([OBJDUMP, "-p", path], check=True, capture_output=True,
                          text=True).stdout


def imports(path):
    """{dll name (lower case): [imported names]} of a PE image."""
    table = {}
    current = None
    for line in private_headers(path).splitlines():
        dll = re.match(r"\s*DLL Name: (\S+)", line)
        if dll:
            current = table.setdefault(dll.group(1).lower(), [])
            continue
        entry = re.match(r"\s+[0-9a-f]+\s+[0-9a-f]+\s+(\S+)$", line)
        if current is not None and entry:
            current.append(entry.group(1))
        elif not line.strip():
            current = None
    return table


def exports(path):
    text = private_headers(path)
    section = text.split("[Ordinal/Name Pointer] Table", 1)
    if len(section) < 2:
        return []
    names = []
    for line in section[1].splitlines()[1:]:
        entry = re.match(r"\s+\[\s*\d+\]\s+(\S+)$", line)
        if not entry:
            break
        names.append(entry.group(1))
    return names


class CApiBoundary(unittest.TestCase):
    def test_module_imports_only_c_functions_from_the_runtime(self):
        table = imports(f"{BIN_DIR}/webhull.dll")
        self.assertIn("libcef.dll", table)
        names = table["libcef.dll"]
        self.assertIn("cef_initialize", names)
        self.assertIn("cef_browser_host_create_browser", names)
        self.assertEqual([n for n in names if not re.fullmatch(r"cef_[a-z0-9_]+", n)], [])

    def test_launcher_does_not_reach_the_runtime_itself(self):
        self.assertNotIn("libcef.dll", imports(f"{BIN_DIR}/hlvn.exe"))

    def test_runtime_exports_only_c_functions(self):
        names = exports(f"{BIN_DIR}/libcef.dll")
        self.assertIn("cef_api_hash", names)
        self.assertIn("cef_string_utf16_set", names)
        self.assertEqual([n for n in names if not re.fullmatch(r"cef_[a-z0-9_]+", n)], [])


if __name__ == "__main__":
    unittest.main()
