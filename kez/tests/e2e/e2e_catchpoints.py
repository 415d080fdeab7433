"""End-to-end tests of catchpoints: signals, library loads and unloads and
C++ exceptions stop real programs; the kinds whose events this platform
does not report are created and listed."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_CATCH_FIXTURES", "")
SOURCES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                       "fixtures", "catch")
LIBRARY = os.path.join(FIXTURES, "libcatchfoo.so")


def line_of(source, marker):
    with open(os.path.join(SOURCES, source)) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


class Catchpoints(KezTestCase):
    def kez(self, program, *commands, args=()):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv += ["--args", os.path.join(FIXTURES, program)] + list(args)
        return self.run_kez(*argv, timeout=120)

    def test_signal_catchpoint_stops_at_the_raise(self):
        for program in ("catchsig", "catchsig-pie"):
            with self.subTest(program=program):
                p = self.kez(program, "catch signal SIGUSR1", "run", "bt",
                             "info breakpoints", "continue",
                             args=[LIBRARY])
                out = p.stdout
                self.assertIn("Catchpoint 1 (signal SIGUSR1)\n", out)
                self.assertRegex(out, r"\nCatchpoint 1 \(signal SIGUSR1\), ")
                self.assertRegex(out, r"in main \(.*\) at \S*catchsig\.c:%d"
                                 % line_of("catchsig.c", "raise-line"))
                self.assertRegex(out, r"1 +catchpoint +keep y +signal "
                                 r"\"SIGUSR1\" \n\tcatchpoint already hit 1 "
                                 r"time\n")
                # Continuing delivers the signal to the program's handler.
                self.assertIn("handled 10\n", out)
                self.assertIn("exited normally", out)

    def test_signal_catchpoint_arguments(self):
        p = self.kez("catchsig", "catch signal", "catch signal all",
                     "catch signal SIGUSR1 SIGUSR1", "catch signal 14",
                     "catch signal 16", "catch signal SIGINT all",
                     "catch signal all SIGINT", "catch signal SIGNOPE",
                     "tcatch signal SIGALRM", "info breakpoints")
        out, err = p.stdout, p.stderr
        for text in ("Catchpoint 1 (standard signals)",
                     "Catchpoint 2 (any signal)",
                     "Catchpoint 3 (signals SIGUSR1 SIGUSR1)",
                     "Catchpoint 4 (signal SIGALRM)",
                     "Catchpoint 5 (signal SIGALRM)"):
            self.assertIn(text + "\n", out)
        self.assertIn("Only signals 1-15 are valid as numeric signals.\n"
                      "Use \"info signals\" for a list of symbolic "
                      "signals.", err)
        self.assertEqual(err.count("'all' cannot be caught with other "
                                   "signals"), 2)
        self.assertIn("Unknown signal name 'SIGNOPE'.", err)
        self.assertRegex(out, r"\n1 +catchpoint +keep y +signal "
                         r"\"<standard signals>\" \n")
        self.assertRegex(out, r"\n2 +catchpoint +keep y +signal "
                         r"\"<any signal>\" \n")
        self.assertRegex(out, r"\n3 +catchpoint +keep y +signals "
                         r"\"SIGUSR1 SIGUSR1\" \n")
        self.assertRegex(out, r"\n5 +catchpoint +del +y +signal "
                         r"\"SIGALRM\" \n")

    def test_deleting_a_signal_catchpoint_lets_the_signal_pass(self):
        p = self.kez("catchsig", "handle SIGUSR1 nostop noprint pass",
                     "catch signal SIGUSR1", "catch signal all", "delete 1",
                     "delete 2", "catch signal SIGUSR2", "run",
                     args=[LIBRARY])
        self.assertNotIn("(signal SIGUSR1), ", p.stdout)
        self.assertIn("handled 10\n", p.stdout)
        self.assertIn("exited normally", p.stdout)

    def test_load_and_unload_catchpoints(self):
        for program in ("catchsig", "catchsig-pie"):
            with self.subTest(program=program):
                p = self.kez(program, "handle SIGUSR1 nostop noprint pass",
                             "catch load nomatch", "catch load catchfoo",
                             "catch unload", "info breakpoints", "run",
                             "info breakpoints", "continue", "continue",
                             args=[LIBRARY])
                out = p.stdout
                self.assertIn("Catchpoint 1 (load)\n", out)
                self.assertIn("Catchpoint 3 (unload)\n", out)
                self.assertRegex(out, r"1 +catchpoint +keep y +load of "
                                 r"library matching nomatch\n")
                self.assertRegex(out, r"3 +catchpoint +keep y +unload of "
                                 r"library\n")
                self.assertIn("\nCatchpoint 2\n  Inferior loaded %s\n"
                              % LIBRARY, out)
                self.assertIn("\nCatchpoint 3\n  Inferior unloaded %s\n"
                              % LIBRARY, out)
                # The pattern that matches nothing never stops, and the
                # unload catchpoint ignored the load.
                self.assertNotIn("\nCatchpoint 1\n", out)
                self.assertRegex(out, r"3 +catchpoint +keep y +unload of "
                                 r"library\n(?!\tcatchpoint already hit)")
                self.assertLess(out.index("Inferior loaded"),
                                out.index("Inferior unloaded"))
                self.assertIn("foo 42\n", out)
                self.assertIn("exited normally", out)

    def test_catchpoint_stops_are_annotated(self):
        # At annotation level 2 a catchpoint's stop report starts with the
        # catchpoint record and its number, as a breakpoint's does.
        mark = "\n\032\032catchpoint %d\n"
        cases = [
            ("catchsig", ["catch signal SIGUSR1", "catch load catchfoo",
                          "run", "continue"], [LIBRARY],
             [(1, "\nCatchpoint 1 (signal SIGUSR1), "),
              (2, "\nCatchpoint 2\n  Inferior loaded ")]),
            ("throw", ["catch throw", "run"], [],
             [(1, "Catchpoint 1 (exception thrown), ")]),
        ]
        for program, commands, args, stops in cases:
            with self.subTest(program=program):
                out = self.kez(program, "set annotate 2", *commands,
                               args=args).stdout
                for number, heading in stops:
                    self.assertIn(mark % number + heading, out)
                self.assertEqual(out.count("\032\032catchpoint "),
                                 len(stops), out)
        # Below level 2 there is no record.
        out = self.kez("catchsig", "catch signal SIGUSR1", "run",
                       args=[LIBRARY]).stdout
        self.assertIn("\nCatchpoint 1 (signal SIGUSR1), ", out)
        self.assertNotIn("\032", out)

    def test_load_catchpoint_refuses_a_bad_pattern(self):
        p = self.kez("catchsig", "catch load [", "catch load foo if x",
                     "info breakpoints")
        self.assertRegex(p.stderr, r"Invalid regexp \(.+\): \[")
        self.assertIn("Catchpoint 1 (load)", p.stdout)
        self.assertRegex(p.stdout, r"load of library matching foo if x\n")

    def test_events_this_platform_does_not_report(self):
        p = self.kez("catchsig", "catch fork", "tcatch vfork",
                     "catch exec", "catch fork if argc > 1",
                     "catch fork ifx", "catch vfork   ", "catch",
                     "tcatch", "info breakpoints")
        out, err = p.stdout, p.stderr
        for text in ("Catchpoint 1 (fork)", "Catchpoint 2 (vfork)",
                     "Catchpoint 3 (exec)", "Catchpoint 4 (fork)",
                     "Catchpoint 5 (vfork)"):
            self.assertIn(text + "\n", out)
        self.assertIn("Junk at end of arguments.", err)
        self.assertEqual(err.count("Catch requires an event name."), 2)
        self.assertRegex(out, r"\n1 +catchpoint +keep y +fork\n")
        self.assertRegex(out, r"\n2 +catchpoint +del +y +vfork\n")
        self.assertRegex(out, r"\n3 +catchpoint +keep y +exec\n")
        self.assertRegex(out, r"\n4 +catchpoint +keep y +fork\n\tstop only "
                         r"if argc > 1\n")

    def test_exception_catchpoints(self):
        for program in ("throw", "throw-pie"):
            with self.subTest(program=program):
                p = self.kez(program, "catch throw", "tcatch catch",
                             "catch rethrow", "info breakpoints", "run",
                             "bt 2", "continue", "continue", "continue",
                             "continue", "info breakpoints")
                out = p.stdout
                self.assertIn("Catchpoint 1 (throw)\n", out)
                self.assertIn("Temporary catchpoint 2 (catch)\n", out)
                self.assertIn("Catchpoint 3 (rethrow)\n", out)
                self.assertRegex(out, r"1 +catchpoint +keep y +<PENDING> +"
                                 r"exception throw\n")
                self.assertRegex(out, r"Catchpoint 1 \(exception thrown\), "
                                 r"0x[0-9a-f]+ in __cxa_throw \(\)")
                self.assertRegex(out, r"#1 +0x[0-9a-f]+ in thrower "
                                 r"\(kind=0\) at \S*throw\.cc:%d"
                                 % line_of("throw.cc", "throw-range"))
                self.assertRegex(out, r"Temporary catchpoint 2 \(exception "
                                 r"caught\), 0x[0-9a-f]+ in "
                                 r"__cxa_begin_catch \(\)")
                self.assertRegex(out, r"Catchpoint 3 \(exception "
                                 r"rethrown\), 0x[0-9a-f]+ in "
                                 r"__cxa_rethrow \(\)")
                self.assertEqual(out.count("(exception thrown)"), 2)
                self.assertIn("caught 8\n", out)
                self.assertRegex(out, r"1 +catchpoint +keep y +0x[0-9a-f]+ "
                                 r"+exception throw\n\tbreakpoint already "
                                 r"hit 2 times\n")

    def test_exception_type_pattern(self):
        p = self.kez("throw", "catch throw marker_error",
                     "catch throw std::out_of_range if 1 > 0",
                     "catch catch [", "catch throw a b", "info breakpoints",
                     "run", "bt 2", "continue", "bt 2",
                     "print $_exception", "break main", "delete 1 2",
                     "run", "print $_exception", "continue")
        out, err = p.stdout, p.stderr
        self.assertRegex(err, r"invalid type-matching regexp: .+")
        self.assertIn("\tmatching: marker_error\n", out)
        # The kind's pattern line comes before the condition.
        self.assertIn("\tmatching: std::out_of_range\n\tstop only if 1 > 0\n",
                      out)
        self.assertIn("\tmatching: a b\n", out)
        # The range error stops catchpoint 2, the marker catchpoint 1.
        self.assertLess(out.index("Catchpoint 2 (exception thrown)"),
                        out.index("Catchpoint 1 (exception thrown)"))
        self.assertRegex(out, r"Catchpoint 2 \(exception thrown\)[^\n]*\n"
                         r"#0[^\n]*\n#1 +0x[0-9a-f]+ in thrower \(kind=0\)")
        self.assertRegex(out, r"Catchpoint 1 \(exception thrown\)[^\n]*\n"
                         r"#0[^\n]*\n#1 +0x[0-9a-f]+ in thrower \(kind=1\)")
        self.assertIn("caught 8\n", out)
        # The thrown object, read through the runtime's probe arguments.
        self.assertRegex(out, r"\n\$1 = \{code = 7\}\n")
        self.assertIn("not stopped at a C++ exception catchpoint", err)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
