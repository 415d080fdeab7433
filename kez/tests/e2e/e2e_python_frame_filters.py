"""End-to-end tests of backtraces through Python frame filters: the filter
of fixtures/python/framefilter.py folds add () under its caller and marks
outer (); its output is checked against the plain backtrace."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_PYTHON_FIXTURES", "")
SCRIPTS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                       "fixtures", "python")
PROGRAMS = ("pyfix", "pyfix-pie")


class FrameFilters(KezTestCase):
    def run_bt(self, program, *commands):
        args = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent",
                "-x", os.path.join(SCRIPTS, "framefilter.py"),
                "-ex", "break add", "-ex", "run"]
        for command in commands:
            args += ["-ex", "echo ==\\n", "-ex", command]
        proc = self.run_kez(*args, os.path.join(FIXTURES, program),
                            timeout=60)
        return proc.stdout.split("==\n")[1:], proc.stderr

    def test_filter_elides_and_decorates(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                (plain, filtered, full, two, last), err = self.run_bt(
                    program, "bt no-filters", "bt", "bt full", "bt 2",
                    "bt -1")
                self.assertEqual(err, "")
                rows = re.findall(r"^#(\d)  (0x[0-9a-f]+) in (\w+) (\(.*)$",
                                  plain, re.M)
                addr = {name: a for _, a, name, _ in rows}
                where = {name: rest for _, _, name, rest in rows}
                add_line = re.search(r"^#0  add (\(.*)$", plain, re.M)
                self.assertIsNotNone(add_line, plain)
                expected = [
                    "#1  %s in inner %s" % (addr["inner"], where["inner"]),
                    # The elided frame is indented under its caller; its
                    # own address is the breakpoint's.
                    "    #0  0x[0-9a-f]+ in add %s" % re.escape(
                        add_line.group(1)),
                    "#2  %s in [outer] %s" % (addr["outer"], where["outer"]),
                    "#3  %s in main %s" % (addr["main"], where["main"]),
                ]
                lines = filtered.splitlines()
                self.assertEqual(len(lines), 4, filtered)
                self.assertEqual(lines[0], expected[0])
                self.assertRegex(lines[1], "^" + expected[1] + "$")
                self.assertEqual(lines[2:], expected[2:])
                # Locals go under their frame, with its indentation.
                self.assertIn(expected[0] + "\n        nested = 43\n"
                              "        local = 42\n", full)
                self.assertEqual(two.splitlines()[0], expected[0])
                self.assertEqual(len(two.splitlines()), 3)
                self.assertEqual(last, expected[3] + "\n")

    def test_no_enabled_filter_prints_the_plain_backtrace(self):
        (plain, _, filtered), err = self.run_bt(
            "pyfix", "bt no-filters",
            "python kez.frame_filters['elide-and-mark'].enabled = False",
            "bt")
        self.assertEqual(err, "")
        self.assertEqual(plain, filtered)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
