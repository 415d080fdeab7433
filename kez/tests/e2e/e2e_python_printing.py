"""End-to-end tests of value printing through Python pretty-printers: the
printers of fixtures/python/printers.py (one per display hint) seen through
print, bt full and info locals, in both the position-dependent and the
position-independent build of pyprint.c."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_PYTHON_FIXTURES", "")
# The tests\' folder, which holds the fixtures.
HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPTS = os.path.join(HERE, "fixtures", "python")
SOURCE = os.path.join(SCRIPTS, "pyprint.c")
PROGRAMS = ("pyprint", "pyprint-pie")


def body_line():
    with open(SOURCE) as f:
        for number, text in enumerate(f, 1):
            if "/* use-body */" in text:
                return number
    raise AssertionError("no use-body line")


class PrettyPrinting(KezTestCase):
    def run_printing(self, program, *commands):
        args = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent",
                "-x", os.path.join(SCRIPTS, "printers.py"),
                "-ex", "break pyprint.c:%d" % body_line(), "-ex", "run"]
        for command in commands:
            args += ["-ex", command]
        proc = self.run_kez(*args, os.path.join(FIXTURES, program),
                            timeout=60)
        return proc.stdout, proc.stderr

    def test_print_by_hint(self):
        cases = [
            # The map hint pairs keys and values; to_string comes first.
            ("print global_table", "$1 = table of 2 = {[7] = seven, "
             "[9] = nine}"),
            # The array hint ignores the names; a None to_string leaves
            # only the brace.
            ("print global_vec", "$2 = {4, 5, 6}"),
            # The string hint quotes the text as a C string.
            ("print global_label", '$3 = "bob"'),
            # A kez.MemoryError from to_string is shown in place of the
            # value, with no children.
            ("print global_broken",
             "$4 = <error reading variable: cannot read code 13>"),
            # Raw printing bypasses the printers.
            ("print/r global_vec", "$5 = {len = 3, items = {4, 5, 6, 0}}"),
            # Lazy strings, of a given length and up to the terminator.
            ("print global_ref", '$6 = "carol" = {whole = "carolina"}'),
        ]
        for program in PROGRAMS:
            with self.subTest(program=program):
                out, err = self.run_printing(program,
                                             *(c for c, _ in cases))
                for command, expected in cases:
                    self.assertIn(expected + "\n", out, command)
                # The disabled look-up function is never called.
                self.assertNotIn("disabled printer", out + err)

    def test_element_limit(self):
        out, _ = self.run_printing("pyprint", "print global_counter",
                                   "set print elements 3",
                                   "print global_counter")
        lines = [l for l in out.splitlines() if l.startswith("$")]
        self.assertEqual(len(lines), 2, out)
        first = lines[0]
        self.assertTrue(first.startswith("$1 = counter = {c0 = 0, c1 = 1"))
        self.assertIn("c199 = 199...}", first)
        self.assertNotIn("c200", first)
        self.assertEqual(lines[1], "$2 = counter = {c0 = 0, c1 = 1, "
                         "c2 = 2...}")

    def test_pretty_structs_layout(self):
        out, _ = self.run_printing("pyprint", "set print pretty on",
                                   "print global_table", "print *t")
        block = "table of 2 = {\n  [7] = seven,\n  [9] = nine\n}\n"
        self.assertIn("$1 = " + block, out)
        self.assertIn("$2 = " + block, out)

    def test_frames_and_locals(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                out, _ = self.run_printing(program, "bt full",
                                           "info locals")
                # Arguments in frame lines are summaries.
                self.assertRegex(out, r"#0  use \(v=\{\.\.\.\}, t=0x")
                self.assertIn('        who = "alice"\n', out)
                self.assertRegex(out, re.compile(r'^who = "alice"$',
                                                 re.M))

    def test_default_visualizer(self):
        out, err = self.run_printing(
            "pyprint",
            'python print(kez.default_visualizer('
            'kez.parse_and_eval("global_label")).to_string())',
            'python print(kez.default_visualizer('
            'kez.parse_and_eval("global_table.count")))',
            "python kez.default_visualizer(3)")
        self.assertIn("bob\nNone\n", out)
        self.assertIn("Argument must be a kez.Value.", err)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
