"""Objective-C support as a user meets it in batch mode: the language, the
selector and class listings, print-object and its "po" abbreviation, and
methods named in locations of a program the Objective-C compiler built."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

FIXTURES = os.environ.get("KEZ_LANGS_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "langs", "objc_methods.m")


def line_of(marker):
    with open(SOURCE) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


class Objc(KezTestCase):
    def batch(self, *commands):
        args = ["-batch", "-nx"]
        for c in commands:
            args += ["-ex", c]
        return self.run_kez(*args)

    def test_language(self):
        p = self.batch("set language objective-c", "show language")
        self.assertEqual(p.stdout,
                         'The current source language is "objective-c".\n',
                         p.stderr)

    def test_listings_without_symbols(self):
        p = self.batch("info selectors", "info selectors - init",
                       "info classes", "info classes NSObject$")
        self.assertEqual(p.stderr, "")
        self.assertEqual(p.stdout,
                         'No selectors matching "*"\n'
                         'No selectors matching "init"\n'
                         'No classes matching "*"\n'
                         'No classes matching "NSObject$"\n')

    def test_print_object_needs_an_argument(self):
        for command in ("print-object", "po"):
            p = self.batch(command)
            self.assertIn("The 'print-object' command requires an argument "
                          "(an Objective-C object)", p.stderr, command)

    def test_help(self):
        p = self.batch("help info selectors", "help info classes",
                       "help print-object")
        self.assertEqual(p.stdout,
                         "All Objective-C selectors, or those matching "
                         "REGEXP.\n"
                         "All Objective-C classes, or those matching "
                         "REGEXP.\n"
                         "Ask an Objective-C object to print itself.\n")


class ObjcLocations(KezTestCase):
    def kez(self, program, *commands):
        args = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            args += ["-ex", c]
        args.append(os.path.join(FIXTURES, program))
        return self.run_kez(*args, timeout=60)

    def test_methods_in_locations(self):
        # Location, the functions it names (by the compiler's symbol).
        cases = [
            ("-[Counter add:]", ["_i_Counter__add_"]),
            ("-[Counter add:times:]", ["_i_Counter__add_times_"]),
            ("+[Counter start]", ["_c_Counter__start"]),
            ("-[Counter(Extra) half]", ["_i_Counter_Extra_half"]),
            # A category may be left out.
            ("-[Counter half]", ["_i_Counter_Extra_half"]),
            # A selector alone: every method with it.
            ("add:times:", ["_i_Counter__add_times_"]),
            # A selector that a C function shares names both.
            ("twice", ["_i_Counter__twice", "twice"]),
        ]
        for program in ("objc_methods", "objc_methods-pie"):
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                starts = kez_e2e.nm_symbols(path)
                p = self.kez(program, *["info line " + spec
                                        for spec, _ in cases])
                self.assertEqual(p.stderr, "")
                found = [int(a, 16) for a in re.findall(
                    r"starts at address (0x[0-9a-f]+) <", p.stdout)]
                self.assertEqual(found, [starts[n] for _, names in cases
                                         for n in sorted(names)],
                                 p.stdout)
                # A method that does not exist is read as an ordinary
                # location, where a colon ends a file name.
                p = self.kez(program, "info line -[Counter nosuch]",
                             "info line +[Counter add:]")
                self.assertIn('Function "-[Counter nosuch]" not defined.',
                              p.stderr)
                self.assertIn("No source file named +[Counter add.",
                              p.stderr)

    def test_breakpoints_on_methods_stop_there(self):
        for program in ("objc_methods", "objc_methods-pie"):
            with self.subTest(program=program):
                p = self.kez(program, "break -[Counter add:times:]",
                             "break +[Counter start] if 1 > 2",
                             "break -[Counter(Extra) half]",
                             "info breakpoints", "run", "print k",
                             "continue", "print count")
                out = p.stdout
                self.assertEqual(p.stderr, "")
                self.assertRegex(out, r"in -\[Counter add:times:\] at "
                                 r"\S*objc_methods\.m:%d\n"
                                 % line_of("counter-add-times"))
                self.assertIn("\tstop only if 1 > 2\n", out)
                self.assertRegex(out, r"Breakpoint 1, -\[Counter add:times:\] "
                                 r"\(self=0x[0-9a-f]+, _cmd=0x[0-9a-f]+.*, "
                                 r"n=1, k=3\) at \S*objc_methods\.m:%d\n"
                                 % line_of("counter-add-times"))
                self.assertIn("$1 = 3\n", out)
                self.assertRegex(out, r"Breakpoint 3, -\[Counter\(Extra\) "
                                 r"half\] ")
                self.assertIn("$2 = 5\n", out)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
