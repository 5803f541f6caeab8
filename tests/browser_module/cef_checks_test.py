"""Whether CEF's debug checks are fatal (DCHECK_ALWAYS_ON on the module's
compile line) in a build configured this way: on in builds with the
stand-in, which the tests use, off in a build for the real CEF unless asked
for. Each case configures the source tree afresh, with this build tree's
toolchain and libraries, and reads the module's compile line."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from harness import cache_value  # noqa: E402

MODULE_OBJECT = "browser_module/CMakeFiles/webhull.dir/cef_browser_object.cpp.obj"


def module_defines(options):
    """The DEFINES of the module's object in a tree configured with options."""
    build_dir = os.environ["HLVN_BUILD_DIR"]
    with tempfile.TemporaryDirectory() as tree:
        subprocess.run(
            ["cmake", "-S", os.environ["HLVN_SOURCE_DIR"], "-B", tree, "-G", "Ninja",
             "-DCMAKE_BUILD_TYPE=Release",
             "-DCMAKE_TOOLCHAIN_FILE=" + cache_value(build_dir, "CMAKE_TOOLCHAIN_FILE"),
             "-DHLVN_DEPS_PREFIX=" + cache_value(build_dir, "HLVN_DEPS_PREFIX"),
             "-DCEF_ROOT=" + cache_value(build_dir, "CEF_ROOT")] + options,
            check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(tree, "build.ninja"), encoding="utf-8") as f:
            rules = f.read()
    block = rules.split(f"build {MODULE_OBJECT}:", 1)[1].split("\nbuild ", 1)[0]
    return re.search(r"^\s*DEFINES = (.*)$", block, re.M).group(1).split()


class CefChecks(unittest.TestCase):
    def test_fatal_checks_by_build(self):
        cases = [
            ("stand-in", [], True),
            ("real CEF", ["-DHLVN_CEF_STANDIN=OFF"], False),
            ("real CEF, checks asked for", ["-DHLVN_CEF_STANDIN=OFF", "-DHLVN_CEF_CHECKS=ON"],
             True),
        ]
        for name, options, fatal in cases:
            with self.subTest(name):
                self.assertEqual("-DDCHECK_ALWAYS_ON" in module_defines(options), fatal)


if __name__ == "__main__":
    unittest.main()
