"""The declaration check's rules (.ci/check-parameter-names), run on a small
tree of its own, in a folder that takes the strict mode (kez/): a
declaration whose parameter name is a shortening of the definition's (a
finding of the strict mode only), a name declared twice in two headers,
and a tree where each is declared once and named alike."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

ALIKE = {
    "owner.h": "int symbol_count (int symbol);\n",
    "other.h": "int other_count (int value);\n",
    "owner.cc": '#include "owner.h"\n#include "other.h"\n'
                "int symbol_count (int symbol) { return symbol + 1; }\n"
                "int other_count (int value) { return value; }\n",
}

CASES = [
    # name, files changed from ALIKE, exit status, texts expected
    ("each declared once and named alike", {}, 0, []),
    ("a shortened parameter name",
     {"owner.h": "int symbol_count (int sym);\n"}, 1,
     ["owner.h:1: function 'symbol_count' has a definition with different "
      "parameter names", "('sym'), in definition: ('symbol')"]),
    ("a name declared in two headers",
     {"other.h": "int other_count (int value);\n"
                 "int symbol_count (int symbol);\n"}, 1,
     ["redundant 'symbol_count' declaration"]),
]


class ParameterNamesCheckTest(unittest.TestCase):
    def test_cases(self):
        for name, changes, status, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as into:
                os.makedirs(os.path.join(into, ".ci"))
                check = os.path.join(into, ".ci", "check-parameter-names")
                shutil.copy(os.path.join(TOP, ".ci", "check-parameter-names"),
                            check)
                source = os.path.join(into, "kez")
                os.makedirs(source)
                for rel, text in {**ALIKE, **changes}.items():
                    with open(os.path.join(source, rel), "w",
                              encoding="utf-8") as f:
                        f.write(text)
                build = os.path.join(into, "build")
                os.makedirs(build)
                with open(os.path.join(build, "compile_commands.json"), "w",
                          encoding="utf-8") as f:
                    json.dump([{"directory": build,
                                "file": os.path.join(source, "owner.cc"),
                                "command": "c++ -std=c++20 -c "
                                + os.path.join(source, "owner.cc")}], f)
                run = subprocess.run([sys.executable, check, build],
                                     capture_output=True, text=True,
                                     env={**os.environ, "JOBS": "1"})
                self.assertEqual(run.returncode, status,
                                 run.stdout + run.stderr)
                for text in expected:
                    self.assertIn(text, run.stdout)


if __name__ == "__main__":
    unittest.main()
