"""End-to-end tests of xmethods: methods of Counter in xmethods.cc are
answered by the Python workers of fixtures/python/xmethods.py while
expressions are evaluated, and by the program again once disabled."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_PYTHON_FIXTURES", "")
SCRIPTS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                       "fixtures", "python")


def body_line():
    with open(os.path.join(SCRIPTS, "xmethods.cc")) as f:
        for number, text in enumerate(f, 1):
            if "// main-body" in text:
                return number
    raise AssertionError("no main-body line")


class XMethods(KezTestCase):
    def test_python_replaces_methods(self):
        for program in ("xmethods", "xmethods-pie"):
            with self.subTest(program=program):
                proc = self.run_kez(
                    "-batch", "-nx", "-iex",
                    "set debug-file-directory /nonexistent", "-x",
                    os.path.join(SCRIPTS, "xmethods.py"), "-ex",
                    "break xmethods.cc:%d" % body_line(), "-ex", "run",
                    "-ex", "print counter.twice()",
                    "-ex", "print counter.add(5)",
                    "-ex", "print counter.twice() + 1",
                    "-ex", "python kez.xmethods[1].enabled = False",
                    "-ex", "print counter.twice()",
                    "-ex", "python kez.xmethods[1].enabled = True",
                    "-ex", "python kez.xmethods[1].match = None",
                    "-ex", "print counter.twice()",
                    os.path.join(FIXTURES, program), timeout=60)
                out = proc.stdout
                # n is 21: the worker multiplies by 100, the simple
                # matcher adds 1000, the program itself doubles.
                self.assertIn("$1 = 2100\n$2 = 1026\n$3 = 2101\n$4 = 42\n",
                              out)
                self.assertNotIn("disabled matcher", out + proc.stderr)
                # A matcher that fails makes the look-up fail.
                self.assertIn("Error while looking for matching xmethod "
                              "workers defined in Python.", proc.stderr)
                self.assertNotIn("$5", out)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
