"""End-to-end tests of breakpoints on indirect functions: a breakpoint on
an indirect function stops in the implementation its selector chose,
whether that is known when the breakpoint is made or only once the
selector has run in the program."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
SOURCES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                       "fixtures", "runctl")
PROGRAMS = ("ifunc", "ifunc-pie")


def fixture(name):
    return os.path.join(FIXTURES, name)


def line_of(source, marker):
    """The line number of the line of SOURCE carrying MARKER."""
    with open(os.path.join(SOURCES, source)) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


def opening_line(source, marker):
    """The line of the opening brace of the function whose body line
    carries MARKER: where a breakpoint on its first instruction is."""
    return line_of(source, marker) - 1


def picked(out, function):
    """The implementation the program reported for FUNCTION."""
    m = re.search(r"^%s picked (\w+): " % function, out, re.M)
    if m is None:
        raise AssertionError("no report of %s in %r" % (function, out))
    return m.group(1)


class IndirectFunctions(KezTestCase):
    def kez(self, program, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv += ["--args", fixture(program)]
        return self.run_kez(*argv, timeout=60)

    def test_breakpoint_before_run_waits_at_the_selector(self):
        # Before the program runs the selector has not chosen: the
        # breakpoint waits at it, and once the program is started it
        # stops in the implementation the program reports.
        select = line_of("ifunc.c", "select-body")
        for program in PROGRAMS:
            with self.subTest(program=program):
                symbols = kez_e2e.nm_symbols(fixture(program))
                p = self.kez(program, "break scale", "info breakpoints",
                             "run", "p $pc == twice", "info breakpoints",
                             "continue")
                out = p.stdout
                m = re.search(r"^Breakpoint 1 at gnu-indirect-function "
                              r"resolver at 0x([0-9a-f]+): file \S*ifunc\.c,"
                              r" line %d\.\n" % select, out, re.M)
                self.assertIsNotNone(m, out)
                # Past the selector's prologue, within the selector.
                address = int(m.group(1), 16)
                self.assertGreater(address, symbols["select_scale"])
                self.assertLess(address, symbols["twice"] + 0x100)
                self.assertRegex(out, r"\n1\s+STT_GNU_IFUNC resolver keep y"
                                 r"\s+0x0*%x in select_scale at \S*ifunc\.c:"
                                 r"%d\n" % (address, select))
                chosen = picked(out, "scale")
                self.assertEqual(chosen, "twice")
                self.assertRegex(out, r"\nBreakpoint 1, %s \(x=\S+\) at "
                                 r"\S*ifunc\.c:%d\n"
                                 % (chosen, opening_line("ifunc.c",
                                                         "twice-body")))
                self.assertIn("$1 = 1\n", out)
                self.assertRegex(out, r"\n1\s+breakpoint\s+keep y\s+0x[0-9a-f]+"
                                 r" in twice at \S*ifunc\.c:%d\n"
                                 % opening_line("ifunc.c", "twice-body"))
                self.assertIn("exited normally]", out)
                self.assertEqual(p.stderr, "")

    def test_breakpoint_in_a_started_program_goes_to_the_chosen_function(self):
        # The selector ran at start-up and filled the program's slot of
        # the function: the breakpoint is made on the implementation at
        # once.
        twice = opening_line("ifunc.c", "twice-body")
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(program, "break main", "run", "break scale",
                             "continue", "bt 2", "continue")
                out = p.stdout
                self.assertRegex(out, r"\nBreakpoint 2 at 0x[0-9a-f]+: file "
                                 r"\S*ifunc\.c, line %d\.\n" % twice)
                self.assertRegex(out, r"\nBreakpoint 2, twice \(x=\S+\) at "
                                 r"\S*ifunc\.c:%d\n" % twice)
                self.assertRegex(out, r"\n#1  0x[0-9a-f]+ in main \(.*\) at "
                                 r"\S*ifunc\.c:%d\n"
                                 % line_of("ifunc.c", "scale-call"))
                self.assertEqual(picked(out, "scale"), "twice")
                self.assertIn("exited normally]", out)

    def test_slots_filled_by_a_selector_are_named_after_its_function(self):
        # The relocation of such a slot names no symbol: the slot takes
        # the name of the indirect function whose selector fills it.
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(program, "maint print msymbols /dev/stdout %s"
                             % fixture(program))
                self.assertRegex(p.stdout, r"\] \? 0x[0-9a-f]+ scale@got\.plt "
                                 r"section \.got\.plt\n")
                self.assertRegex(p.stdout, r"\] \? 0x[0-9a-f]+ lib_scale@got"
                                 r"\.plt section \.got\.plt\n")

    def test_resolver_breakpoint_becomes_ordinary_when_the_selector_returns(
            self):
        # The library's function is bound at its first call, which runs
        # the selector: until then the breakpoint waits at the selector,
        # then it sits on the implementation chosen and is hit there, once
        # the catch of the selector's return is gone.
        select = line_of("ifunclib.c", "lib-select-body")
        triple = opening_line("ifunclib.c", "lib-triple-body")
        cases = (("break", "Breakpoint", "keep"),
                 ("tbreak", "Temporary breakpoint", "del"))
        for program in PROGRAMS:
            for command, kind, disp in cases:
                with self.subTest(program=program, command=command):
                    p = self.kez(program, "break main", "run",
                                 "%s lib_scale" % command, "info breakpoints",
                                 "continue", "info breakpoints",
                                 "maint info breakpoints", "continue")
                    out = p.stdout
                    self.assertRegex(out, r"\n%s 2 at gnu-indirect-function "
                                     r"resolver at 0x[0-9a-f]+: file "
                                     r"\S*ifunclib\.c, line %d\.\n"
                                     % (kind, select))
                    self.assertRegex(out, r"\n2\s+STT_GNU_IFUNC resolver "
                                     r"%s\s+y\s+0x[0-9a-f]+ in "
                                     r"select_lib_scale at \S*ifunclib\.c:"
                                     r"%d\n" % (disp, select))
                    chosen = picked(out, "lib_scale")
                    self.assertEqual(chosen, "lib_triple")
                    self.assertRegex(out, r"\n%s 2, %s \(x=\S+\) at "
                                     r"\S*ifunclib\.c:%d\n"
                                     % (kind, chosen, triple))
                    self.assertNotIn("resolver return", out)
                    if command == "break":
                        self.assertRegex(out, r"\n2\s+breakpoint\s+keep y\s+"
                                         r"0x[0-9a-f]+ in lib_triple at "
                                         r"\S*ifunclib\.c:%d\n\tbreakpoint "
                                         r"already hit 2 times\n" % triple)
                    else:
                        self.assertNotRegex(out, r"\n2\s+breakpoint\s")
                    self.assertIn("exited normally]", out)
                    self.assertEqual(p.stderr, "")

    def test_saved_resolver_breakpoints_are_made_on_the_function(self):
        # Waiting at the selector, the breakpoints are saved as the
        # commands that made them.
        saved = os.path.join(self.cwd, "saved.kez")
        p = self.kez("ifunc", "break main", "run", "break lib_scale",
                     "tbreak lib_scale", "save breakpoints " + saved)
        self.assertEqual(p.stderr, "")
        with open(saved) as f:
            self.assertEqual(f.read(), "break main\nbreak lib_scale\n"
                             "tbreak lib_scale\n")

    def test_breakpoint_before_the_library_is_loaded(self):
        # Made on the program's stub, the breakpoint finds the library's
        # indirect function once the library is loaded.
        triple = opening_line("ifunclib.c", "lib-triple-body")
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(program, "break lib_scale", "run", "bt 2",
                             "continue")
                out = p.stdout
                self.assertRegex(out, r"\nBreakpoint 1, lib_triple \(x=\S+\) "
                                 r"at \S*ifunclib\.c:%d\n" % triple)
                self.assertRegex(out, r"\n#1  0x[0-9a-f]+ in main \(.*\) at "
                                 r"\S*ifunc\.c:%d\n"
                                 % line_of("ifunc.c", "lib-scale-call"))
                self.assertIn("exited normally]", out)

    def test_selector_itself_is_an_ordinary_place(self):
        # Asked for by its own name (past its prologue) or by the indirect
        # function's address (its first instruction), the selector is
        # where the breakpoint stays, and it is hit when the selector runs.
        select = line_of("ifunclib.c", "lib-select-body")
        for location, line in (("select_lib_scale", select),
                               ("*lib_scale", select - 1)):
            with self.subTest(location=location):
                p = self.kez("ifunc", "break main", "run",
                             "break %s" % location, "continue", "bt 1",
                             "delete", "continue")
                out = p.stdout
                self.assertRegex(out, r"\nBreakpoint 2 at 0x[0-9a-f]+: file "
                                 r"\S*ifunclib\.c, line %d\.\n" % line)
                self.assertNotIn("gnu-indirect-function resolver", out)
                self.assertRegex(out, r"\nBreakpoint 2, select_lib_scale "
                                 r"\(\) at \S*ifunclib\.c:%d\n" % line)
                self.assertIn("exited normally]", out)
                self.assertEqual(picked(out, "lib_scale"), "lib_triple")

    def test_c_library_function(self):
        # strlen of the C library, whose full symbol table is not at hand:
        # printed as an indirect function, called through its selector's
        # choice, and a breakpoint on it stops in the implementation the
        # program's call reaches, also where the call was bound at
        # start-up (plt-now).
        cases = (("ifunc", "ifunc.c", "strlen-call", "strlen 1\n"),
                 ("ifunc-pie", "ifunc.c", "strlen-call", "strlen 1\n"),
                 ("plt-now", "plt.c", "ifunc-call", "twice 8 16 1\n"))
        for program, source, marker, report in cases:
            with self.subTest(program=program):
                p = self.kez(program, "break main", "run", "print strlen",
                             "print (int) strlen (\"abcd\")", "break strlen",
                             "continue", "bt 2",
                             "print $pc == *(long *) &'strlen@got.plt'",
                             "print $pc == strlen", "delete", "continue")
                out = p.stdout
                self.assertRegex(out, r"\n\$1 = \{<text gnu-indirect-function "
                                 r"variable, no debug info>\} 0x[0-9a-f]+ "
                                 r"<strlen>\n")
                self.assertIn("\n$2 = 4\n", out)
                self.assertRegex(out, r"\nBreakpoint 2 at 0x[0-9a-f]+\n")
                self.assertRegex(out, r"\nBreakpoint 2, 0x[0-9a-f]+ in ")
                self.assertRegex(out, r"\n#1  0x[0-9a-f]+ in main \(.*\) at "
                                 r"\S*%s:%d\n"
                                 % (re.escape(source), line_of(source, marker)))
                # At what the call was bound to, not at the selector.
                self.assertIn("\n$3 = 1\n$4 = 0\n", out)
                self.assertIn(report, out)
                self.assertIn("exited normally]", out)

if __name__ == "__main__":
    kez_e2e.main(sys.argv)
