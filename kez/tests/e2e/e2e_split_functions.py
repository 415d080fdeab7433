"""End-to-end tests of a function the optimiser splits into a hot part and
a cold part, the cold part (work.cold) placed below the function's entry:
breakpoints on the function, its value, stepping through both parts and
the look-ups that find the function of an address."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "split", "split.c")
PROGRAMS = ("split", "split-pie")


def line_of(marker):
    return kez_e2e.source_line(SOURCE, "/* %s */" % marker)


def symbol_bounds(program):
    """The [start, end) of each function symbol `nm` gives a size."""
    out = subprocess.run(["nm", "-S", program], capture_output=True,
                         text=True, check=True).stdout
    table = {}
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[2] in "tT":
            start = int(fields[0], 16)
            table[fields[3]] = (start, start + int(fields[1], 16))
    return table


class SplitFunction(KezTestCase):
    def kez(self, program, *commands, args=()):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv += ["--args", os.path.join(FIXTURES, program)] + list(args)
        return self.run_kez(*argv, timeout=60).stdout

    def test_fixture_has_its_cold_part_below_the_entry(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                syms = symbol_bounds(os.path.join(FIXTURES, program))
                self.assertIn("work.cold", syms)
                self.assertLess(syms["work.cold"][0], syms["work"][0])
                ranges = subprocess.run(
                    ["readelf", "--debug-dump=Ranges",
                     os.path.join(FIXTURES, program)],
                    capture_output=True, text=True, check=True).stdout
                self.assertRegex(ranges, r"0*%x 0*%x" % syms["work"])

    def test_break_on_the_function_stops_at_its_entry(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                syms = symbol_bounds(os.path.join(FIXTURES, program))
                out = self.kez(program, "break work", "run", "bt 1",
                               "continue")
                m = re.search(r"Breakpoint 1 at (0x[0-9a-f]+): file \S*"
                              r"split\.c, line %d\." % line_of("work-test"),
                              out)
                self.assertIsNotNone(m, out)
                start, end = syms["work"]
                self.assertTrue(start <= int(m.group(1), 16) < end, out)
                self.assertRegex(out, r"\nBreakpoint 1, work \(v=5\) at "
                                 r"\S*split\.c:%d\n" % line_of("work-test"))
                self.assertRegex(out, r"\n#0  work \(v=5\) at ")
                self.assertIn("16 5\n", out)
                self.assertIn("exited normally", out)

    def test_without_its_symbol_the_first_range_is_the_entry(self):
        # The symbol table names no work: the entry is the range the
        # debugging information gives first, the hot part.
        syms = symbol_bounds(os.path.join(FIXTURES, "split"))
        self.assertNotIn("work", symbol_bounds(
            os.path.join(FIXTURES, "split-nosym")))
        out = self.kez("split-nosym", "break work", "run", "continue")
        m = re.search(r"Breakpoint 1 at (0x[0-9a-f]+): file ", out)
        self.assertIsNotNone(m, out)
        start, end = syms["work"]
        self.assertTrue(start <= int(m.group(1), 16) < end, out)
        self.assertRegex(out, r"\nBreakpoint 1, work \(v=5\) at ")

    def test_value_and_address_of_the_function_are_its_entry(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                syms = symbol_bounds(os.path.join(FIXTURES, program))
                out = self.kez(program, "print work", "info address work",
                               "info symbol work", "info scope work")
                entry = syms["work"][0]
                self.assertIn("$1 = {int (int)} %#x <work>\n" % entry, out)
                self.assertIn('Symbol "work" is a function at address %#x.'
                              % entry, out)
                self.assertRegex(out, r"\nwork in section \.text")
                self.assertNotIn("work.cold in section", out)
                # The scope still covers both parts.
                self.assertRegex(out, r"Scope for work:\nSymbol v is ")
                cold = syms["work.cold"][0]
                self.assertIn("Range %#x-" % cold, out)

    def test_stepping_runs_from_the_hot_part_through_the_cold_part(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                out = self.kez(program, "break work",
                               "break %d" % line_of("cold-print"), "run",
                               "next", "continue", "bt", "x/i $pc", "next",
                               "next", "next", args=("a", "b"))
                self.assertRegex(out, r"\nBreakpoint 1, work \(v=-3\) at ")
                # A step into the cold part stays in the same function:
                # the line alone, no frame line.
                self.assertRegex(out, r"\n%d\t      fail \(\"value\", v\);"
                                 % line_of("cold-first"))
                self.assertNotRegex(out, r"\nwork \(v=-3\) at \S*split\.c:%d"
                                    % line_of("cold-first"))
                self.assertRegex(out, r"\nBreakpoint 2, work \(v=-3\) at "
                                 r"\S*split\.c:%d\n" % line_of("cold-print"))
                self.assertRegex(out, r"\n#0  work \(v=-3\) at \S*split\.c"
                                 r":%d\n#1  0x[0-9a-f]+ in main "
                                 % line_of("cold-print"))
                # An address of the cold part is named after its own
                # symbol.
                self.assertRegex(out, r"=> 0x[0-9a-f]+ <work\.cold\+\d+>:")
                self.assertRegex(out, r"\n%d\t      total -= v;"
                                 % line_of("cold-sum"))
                self.assertRegex(out, r"\n%d\t  total \+= v;"
                                 % line_of("hot-sum"))

    def test_function_bounds_of_one_part_do_not_cover_other_functions(self):
        # main lies between the cold part and the entry of work: once an
        # address of work's cold part was looked up, main and work are
        # still found where they are.
        for program in PROGRAMS:
            with self.subTest(program=program):
                syms = symbol_bounds(os.path.join(FIXTURES, program))
                out = self.kez(program, "break %d" % line_of("cold-print"),
                               "break main", "break work",
                               "disassemble work")
                m = re.search(r"Breakpoint 2 at (0x[0-9a-f]+): file \S*"
                              r"split\.c, line %d\." % line_of("main-call"),
                              out)
                self.assertIsNotNone(m, out)
                start, end = syms["main"]
                self.assertTrue(start <= int(m.group(1), 16) < end, out)
                m = re.search(r"Breakpoint 3 at (0x[0-9a-f]+): file \S*"
                              r"split\.c, line %d\." % line_of("work-test"),
                              out)
                self.assertIsNotNone(m, out)
                # The function at its entry is the hot part alone.
                dump = out[out.index("Dump of assembler code for function "
                                     "work:\n"):]
                dump = dump[:dump.index("End of assembler dump.")]
                addresses = [int(a, 16) for a in
                             re.findall(r"^   (0x[0-9a-f]+) <\+\d+>:", dump,
                                        re.M)]
                self.assertTrue(addresses, out)
                start, end = syms["work"]
                for a in addresses:
                    self.assertTrue(start <= a < end, dump)
                self.assertIn("<work.cold>", dump)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
