"""End-to-end tests of the ways users step into, over and out of calls of a
real program: recursion, an inlined function, a function without line
information, functions returning structures, floating-point values and
nothing, calls made from the debugger, return, jump, signals by number
and exit codes.  The values the debugger shows are compared with what the
program prints itself."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "flow", "flow.c")
PROGRAMS = ("flow", "flow-pie")


def line_of(marker):
    """The line number of the source line carrying MARKER."""
    with open(SOURCE) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


def at_line(function, marker, address=False):
    """A frame line of FUNCTION stopped at the line of MARKER, with the
    source line after it."""
    prefix = r"0x[0-9a-f]+ in " if address else ""
    return (r"%s%s \([^\n]*\) at \S*flow\.c:%d\n%d\t"
            % (prefix, function, line_of(marker), line_of(marker)))


class Flow(KezTestCase):
    def kez(self, program, *commands, args=(), options=()):
        argv = list(options) + ["-batch", "-nx", "-iex",
                                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv += ["--args", os.path.join(FIXTURES, program)] + list(args)
        return self.run_kez(*argv, timeout=120)

    def each_program(self, *commands, args=()):
        """The runs of COMMANDS on the position-dependent program and its
        position-independent copy (whose addresses tell them apart)."""
        return [self.kez(program, *commands, args=args)
                for program in PROGRAMS]

    def test_finish_out_of_recursive_frames(self):
        for p in self.each_program("break fact if n == 1", "run", "finish",
                                   "finish", "up", "finish", "bt"):
            out = p.stdout
            self.assertIn("Value returned is $1 = 1\n", out)
            self.assertIn("Value returned is $2 = 2\n", out)
            # Finishing the selected outer frame skips the two frames
            # inside it that return to the same address.
            self.assertIn("Value returned is $3 = 24\n", out)
            self.assertRegex(out, at_line("main", "call-fact", True)
                             + r".*\nValue returned is \$3")
            self.assertRegex(out, r"\n#0  0x[0-9a-f]+ in main \(")

    def test_finish_skips_returns_of_deeper_calls_to_the_same_place(self):
        for p in self.each_program("break fact if n == 3", "run", "delete",
                                   "finish", "bt"):
            out = p.stdout
            self.assertRegex(out, at_line("fact", "fact-rec")
                             + r".*\nValue returned is \$1 = 6\n#0  fact "
                             r"\(n=4\)")

    def test_finish_values_of_each_kind(self):
        functions = (("make_point", "{x = 3, y = 4}", "point 3 4"),
                     ("make_wide", "{v = {5, 10, 15, 20}}", "wide 5 20"),
                     ("scale", "3.75", "scale 3.75"),
                     ("fhalf", "3.5", "fhalf 3.5"))
        commands = ["break %s" % f for f, _, _ in functions]
        commands += ["break bump", "run"]
        commands += ["finish", "continue"] * (len(functions) + 1)
        for p in self.each_program(*commands):
            out = p.stdout
            for number, (function, value, printed) in enumerate(functions, 1):
                self.assertIn("Value returned is $%d = %s\n"
                              % (number, value), out)
                self.assertIn(printed + "\n", out)
            # A function returning nothing has no value to show.
            after = line_of("call-bump") + 1
            self.assertRegex(out, r"Breakpoint 5, bump \(\) [^\n]*\n[^\n]*\n"
                             r"main \([^\n]*\) at \S*flow\.c:%d\n%d\t"
                             % (after, after))
            self.assertNotIn("Value returned is $5", out)
            self.assertIn("counter 1\n", out)

    def test_step_into_recursion_with_a_count(self):
        for p in self.each_program("break %d" % line_of("call-fact"), "run",
                                   "step", "step", "step", "step 3", "bt",
                                   "next", "next"):
            out = p.stdout
            self.assertRegex(out, at_line("fact", "fact-test")
                             + r".*\n%d\t.*\n" % line_of("fact-rec")
                             + at_line("fact", "fact-test"))
            # Only the last of the three steps shows where it ended.
            self.assertRegex(out, at_line("fact", "fact-test")
                             + r".*\n%d\t[^\n]*\n#0  fact \(n=2\) at "
                             % line_of("fact-rec"))
            self.assertRegex(out, r"\n#3  0x[0-9a-f]+ in main \(")
            # next steps over the recursive call, then back out into the
            # caller's frame.
            self.assertRegex(out, r"\n%d\t\}\n" % (line_of("fact-rec") + 1)
                             + r"fact \(n=3\) at \S*flow\.c:%d\n"
                             % line_of("fact-rec"))

    def test_step_into_inlined_and_over_lineless_functions(self):
        for p in self.each_program("break %d" % (line_of("call-fact") + 1),
                                   "run", "next", "step", "bt", "step",
                                   "step", "step", "step", "next"):
            out = p.stdout
            self.assertRegex(out, r"\n%d\t[^\n]*\n" % line_of("call-square")
                             + at_line("square", "square-body")
                             + r"[^\n]*\n#0  square \(x=24\) at [^\n]*\n"
                             r"#1  main \(")
            # Out of the inlined function and over the one without lines.
            self.assertRegex(out, at_line("main", "call-square") + r".*\n"
                             r"%d\t.*\n(?:square 577\n)?%d\t.*\n%d\t" % (
                                 line_of("call-square") + 1,
                                 line_of("call-noline"),
                                 line_of("call-noline") + 1))
            self.assertNotIn("Single stepping", out)
            self.assertIn("noline 1154\n", out)

    def test_step_mode_stops_in_a_function_without_lines(self):
        for p in self.each_program("break %d" % line_of("call-noline"),
                                   "run", "set step-mode on", "show step-mode",
                                   "step", "bt 1", "finish", "next",
                                   "next"):
            out = p.stdout
            self.assertIn("Mode of the step operation is on.\n", out)
            self.assertRegex(out, r"\n0x[0-9a-f]+ in noline_twice \(\)\n"
                             r"#0  0x[0-9a-f]+ in noline_twice \(\)\n")
            self.assertRegex(out, at_line("main", "call-noline", True))
            self.assertNotIn("Value returned", out)
            self.assertIn("noline 1154\n", out)

    def test_calls_match_what_the_program_computes(self):
        calls = (("fact (5)", "120"),
                 ("nested (3)", "7"),
                 ("fact (nested (2))", "6"),
                 ("make_point (5, 6)", "{x = 5, y = 6}"),
                 ("point_sum (make_point (5, 6))", "11"),
                 ("make_wide (2)", "{v = {2, 4, 6, 8}}"),
                 ("wide_sum (make_wide (2))", "20"),
                 ("wide_sum (w)", "50"),
                 ("point_sum (p)", "7"),
                 ("count_char (\"mississippi\", 's')", "4"),
                 ("first_char (\"xyz\")", "120 'x'"),
                 ("scale (2.5, 4)", "10"),
                 ("fhalf (3)", "1.5"),
                 ("noline_twice (21)", "42"))
        commands = ["break %d" % line_of("call-loops"), "run"]
        commands += ["print %s" % expr for expr, _ in calls]
        commands += ["call bump ()", "print counter"]
        for p in self.each_program(*commands):
            out = p.stdout
            self.assertEqual(p.stderr, "")
            for number, (expr, value) in enumerate(calls, 1):
                self.assertIn("$%d = %s\n" % (number, value), out, expr)
            # A call of a function returning nothing prints nothing.
            self.assertIn("$%d = 2\n" % (len(calls) + 1), out)

    def test_call_stopped_at_a_breakpoint_finishes_through_the_dummy(self):
        for p in self.each_program("break loops", "run", "break fact",
                                   "print nested (3)", "bt", "delete 2",
                                   "finish", "finish", "bt", "next"):
            out, err = p.stdout, p.stderr
            self.assertIn("The program being debugged stopped while in a "
                          "function called from KEZ.\nEvaluation of the "
                          "expression containing the function\n(nested) will "
                          "be abandoned.\nWhen the function is done "
                          "executing, KEZ will silently stop.", err)
            self.assertRegex(out, r"#0  fact \(n=3\) [^\n]*\n#1  [^\n]* in "
                             r"nested \(a=3\) [^\n]*\n#2  <function called "
                             r"from kez>\n#3  loops \(n=4\)")
            self.assertIn("Value returned is $1 = 6\n", out)
            self.assertIn("Value returned is $2 = 7\n", out)
            # The dummy frame is gone and the caller steps on.
            self.assertRegex(out, r"Value returned is \$2 = 7\n#0  loops "
                             r"\(n=4\) [^\n]*\n#1  [^\n]* in main \([^\n]*"
                             r"\n%d\t" % line_of("loops-head"))

    def test_signal_inside_a_call(self):
        for p in self.each_program("break loops", "run", "print faulty (0)",
                                   "bt 2", "print in_call", "kill",
                                   "set unwindonsignal on",
                                   "show unwindonsignal", "run",
                                   "print faulty (0)", "bt 1"):
            out, err = p.stdout, p.stderr
            self.assertIn("Program received signal SIGSEGV, Segmentation "
                          "fault.\n", out)
            self.assertIn("KEZ remains in the frame where the signal was "
                          "received.\n", err)
            self.assertRegex(out, r"#0  0x[0-9a-f]+ in faulty \(p=0x0\) "
                             r"[^\n]*\n#1  <function called from kez>\n")
            self.assertIn("$1 = 1\n", out)
            self.assertIn("Unwinding of stack if a signal is received while "
                          "in a call dummy is on.\n", out)
            self.assertIn("KEZ has restored the context to what it was "
                          "before the call.\n", err)
            # Unwound: the innermost frame is the caller's again.
            last = out[out.rindex("Program received signal SIGSEGV"):]
            self.assertRegex(last, r"\n#0  loops \(n=4\) at ")
            self.assertNotIn("faulty", last[last.index("#0"):])

    def test_return_with_a_value_reaches_the_program(self):
        for p in self.each_program("handle SIGUSR1 nostop noprint",
                                   "break fact if n == 2", "run",
                                   "return 100", "bt 1", "continue"):
            out = p.stdout
            self.assertRegex(out, r"\n#0  fact \(n=3\) at ")
            self.assertIn("fact 1200\n", out)

    def test_exit_codes(self):
        cases = (("0", "exited normally]", "0"),
                 ("3", "exited with code 03]", "3"),
                 ("8", "exited with code 010]", "8"))
        for code, text, value in cases:
            with self.subTest(code=code):
                p = self.kez("flow", "handle SIGUSR1 nostop noprint", "run",
                             "print $_exitcode", "info program",
                             args=(code,))
                out = p.stdout
                self.assertRegex(out, r"\[Inferior 1 \(process \d+\) "
                                 + re.escape(text) + "\n")
                self.assertIn("$1 = %s\n" % value, out)
                self.assertIn("The program being debugged is not being "
                              "run.\n", out)

    def test_register_listings(self):
        p = self.kez("flow", "info vector", "break fact", "run",
                     "info registers $pc", "info registers pc rip",
                     "info registers $sp rsp", "info vector",
                     "info registers nosuch")
        out, err = p.stdout, p.stderr
        self.assertIn("The program has no registers now.\n", err)
        # A user register's line is laid out as a register's, with or
        # without the "$".
        pc_line = re.findall(r"^pc +0x[0-9a-f]+\t0x[0-9a-f]+ <fact\+\d+>$",
                             out, re.M)
        self.assertEqual(len(pc_line), 2, out)
        self.assertRegex(out, r"\nrip +0x[0-9a-f]+\t0x[0-9a-f]+ <fact\+\d+>\n")
        sp = re.search(r"\nsp +(0x[0-9a-f]+)\t(0x[0-9a-f]+)\n", out)
        self.assertIsNotNone(sp, out)
        self.assertEqual(sp.group(1), sp.group(2))
        self.assertRegex(out, r"\nrsp +%s\t%s\n" % (sp.group(1), sp.group(1)))
        # The vector unit: the SSE registers and their control word.
        self.assertRegex(out, r"\nxmm0 +\{v4_float = ")
        self.assertRegex(out, r"\nxmm15 +\{")
        self.assertRegex(out, r"\nmxcsr +0x[0-9a-f]+\t\[ ")
        self.assertIn("Invalid register `nosuch'", err)

    def test_observer_mode_follows_the_permissions(self):
        p = self.kez("flow", "show observer", "set observer on",
                     "show observer", "show non-stop", "show may-write-memory",
                     "show may-write-registers", "show may-insert-breakpoints",
                     "show may-interrupt", "show may-insert-fast-tracepoints",
                     "show pagination",
                     # A permission given back leaves observer mode.
                     "set may-interrupt on", "show observer",
                     "set may-interrupt off", "show observer",
                     "set observer off", "show may-write-memory",
                     "show may-insert-breakpoints", "show non-stop",
                     "set non-stop off", "break fact", "run",
                     "set observer on", "show observer")
        out, err = p.stdout, p.stderr
        self.assertTrue(out.startswith(
            "Observer mode is off.\n"
            "Observer mode is on.\n"
            "Controlling the inferior in non-stop mode is on.\n"
            "Permission to write into target memory is off.\n"
            "Permission to write into registers is off.\n"
            "Permission to insert breakpoints in the target is off.\n"
            "Permission to interrupt or signal the target is off.\n"
            "Permission to insert fast tracepoints in the target is on.\n"
            "State of pagination is off.\n"
            "Observer mode is now off.\n"
            "Observer mode is off.\n"
            "Observer mode is now on.\n"
            "Observer mode is on.\n"
            "Permission to write into target memory is on.\n"
            "Permission to insert breakpoints in the target is on.\n"
            # Non-stop mode stays when observer mode ends.
            "Controlling the inferior in non-stop mode is on.\n"), out)
        self.assertIn("Breakpoint 1, fact (n=4) at ", out)
        self.assertTrue(out.endswith("Observer mode is off.\n"), out)
        self.assertIn("Cannot change this setting while the inferior is "
                      "running.\n", err)

    def test_process_information_commands(self):
        words = ("", " mappings", " stat", " status", " cwd", " cmdline",
                 " exe", " all", " 1")
        p = self.kez("flow", "break fact", "run",
                     *["info proc" + w for w in words])
        # Neither the target nor the architecture can tell more here.
        self.assertEqual(p.stderr, "Not supported on this target.\n"
                         * len(words))

    def test_environment_settings(self):
        cases = (("FOO bar", "bar"),
                 ("FOO = bar", "bar"),
                 ("FOO=bar", "bar"),
                 ("FOO bar=baz", "bar=baz"),
                 ("FOO   bar = baz", "bar = baz"),
                 # What follows the separator is the value, an "=" too.
                 ("FOO = =bar", "=bar"),
                 ("FOO ==bar", "=bar"),
                 ("FOO=\tx", "x"),
                 ("FOO", ""),
                 ("FOO =", ""))
        for text, value in cases:
            with self.subTest(text=text):
                p = self.kez("flow", "unset environment",
                             "set environment " + text, "show environment",
                             "show environment FOO")
                self.assertTrue(p.stdout.endswith(
                    "FOO=%s\nFOO = %s\n" % (value, value)), p.stdout)

    def test_path_puts_each_directory_in_front_once(self):
        p = self.kez("flow", "unset environment", "path /usr", "path /tmp",
                     "show paths", "path /usr:/tmp", "show paths", "path .",
                     "show paths", "show environment PATH")
        self.assertEqual(p.stdout,
                         "Executable and object file path: /tmp:/usr\n"
                         "Executable and object file path: /usr:/tmp\n"
                         "Executable and object file path: %s:/usr:/tmp\n"
                         "PATH = %s:/usr:/tmp\n" % (self.cwd, self.cwd))

    def test_xdb_commands(self):
        p = self.kez("flow", "z SIGUSR1 s", "lz SIGUSR1", "z SIGUSR1 s",
                     "z SIGUSR1 i", "lz SIGUSR1", "z SIGUSR1 Q",
                     "lz SIGUSR1", "z SIGUSR1 x", "z SIGUSR1", "z",
                     "set args 1 2", "R", "show args", "go",
                     "break fact", "run", "go %d" % line_of("fact-rec"),
                     "lr rip", "info breakpoints", options=("-xdb",))
        out, err = p.stdout, p.stderr
        # Each flag toggles what the signal's row says.
        rows = re.findall(r"^SIGUSR1 +(\S+)\t(\S+)\t(\S+)\t", out, re.M)
        self.assertEqual(rows, [("No", "Yes", "Yes"), ("Yes", "Yes", "No"),
                                ("No", "No", "No")])
        self.assertIn("Invalid signal handling flag.\n", out)
        self.assertIn("Argument required (xdb command).\n", err)
        # "R" empties the arguments without starting the program.
        self.assertNotIn("Argument list", out)
        self.assertIn("Usage: go <location>\n", out)
        self.assertRegex(out, r"\nTemporary breakpoint 2, fact \(n=4\) at "
                         r"\S*flow\.c:%d\n" % line_of("fact-rec"))
        self.assertRegex(out, r"\nrip +0x[0-9a-f]+\t0x[0-9a-f]+ <fact\+")
        self.assertNotIn("\n2 ", out[out.index("Num "):])

    def test_tty_gives_the_program_its_terminal(self):
        for command in ("tty", "set inferior-tty"):
            with self.subTest(command=command):
                terminal = self.write(os.path.join(self.tmp, "terminal"), "")
                p = self.kez("flow", "handle SIGUSR1 nostop noprint",
                             "%s %s" % (command, terminal),
                             "show inferior-tty", "run")
                self.assertIn("Terminal for future runs of program being "
                              "debugged is \"%s\".\n" % terminal, p.stdout)
                self.assertNotIn("fact 24", p.stdout)
                with open(terminal) as f:
                    printed = f.read()
                self.assertTrue(printed.startswith("fact 24\n"), printed)
                self.assertTrue(printed.endswith("done 3\n"), printed)

    def test_signal_numbers_are_the_debugger_numbers(self):
        # 7, 10 and 12 name other signals on this host than the
        # debugger's SIGEMT, SIGBUS and SIGSYS.
        p = self.kez("flow", "info signals 10", "handle 12 nostop noprint",
                     "info signals SIGSYS", "info signals SIGUSR2",
                     "handle 7-7 nopass", "info signals SIGEMT",
                     "catch signal 10", "info signals 16")
        out, err = p.stdout, p.stderr
        self.assertRegex(out, r"Description\nSIGBUS +Yes\tYes\tYes\t\tBus "
                         r"error\n")
        self.assertRegex(out, r"\nSIGSYS +No\tNo\tYes\t\tBad system call\n")
        self.assertRegex(out, r"\nSIGUSR2 +Yes\tYes\tYes\t\t")
        self.assertRegex(out, r"\nSIGEMT +Yes\tYes\tNo\t\tEmulation trap\n")
        self.assertIn("Catchpoint 1 (signal SIGBUS)\n", out)
        self.assertIn("Only signals 1-15 are valid as numeric signals.\n",
                      err)


class FlowAtATerminal(KezTestCase):
    def session(self, program="flow"):
        child = self.spawn_kez(os.path.join(FIXTURES, program))
        child.expect_exact("(kez) ")
        self.command(child, "set width 0")
        return child

    def command(self, child, text, answer=None):
        child.sendline(text)
        if answer is not None:
            child.expect_exact("(y or n) ")
            before = child.before
            child.sendline(answer)
            child.expect_exact("(kez) ")
            return (before + "(y or n) " + child.before).replace("\r\n",
                                                                  "\n")
        child.expect_exact("(kez) ")
        return child.before.replace("\r\n", "\n")

    def test_finish_names_the_frame_it_runs_out_of(self):
        child = self.session()
        self.command(child, "break fact if n == 1")
        self.command(child, "run")
        out = self.command(child, "finish")
        self.assertRegex(out, r"Run till exit from #0  fact \(n=1\) at "
                         r"\S*flow\.c:%d\n" % line_of("fact-test")
                         + at_line("fact", "fact-rec")
                         + r".*\nValue returned is \$1 = 1\n")
        self.command(child, "up")
        out = self.command(child, "finish")
        self.assertRegex(out, r"Run till exit from #1  0x[0-9a-f]+ in fact "
                         r"\(n=3\) at ")
        self.assertIn("Value returned is $2 = 6\n", out)
        out = self.command(child, "run", "n")
        self.assertIn("The program being debugged has been started "
                      "already.\nStart it from the beginning? (y or n) ", out)
        self.assertIn("Program not restarted.\n", out)

    def test_return_and_jump_ask_first(self):
        child = self.session()
        self.command(child, "break fact if n == 2")
        self.command(child, "run")
        out = self.command(child, "return 5", "n")
        self.assertIn("Make fact return now? (y or n) ", out)
        self.assertIn("Not confirmed\n", out)
        # The jump moves the innermost frame: the question names its
        # function even when an outer frame is selected.
        self.command(child, "up 3")
        out = self.command(child, "jump %d" % line_of("call-square"), "n")
        self.assertIn("Line %d is not in `fact'.  Jump anyway? (y or n) "
                      % line_of("call-square"), out)
        self.assertIn("Not confirmed.\n", out)
        self.command(child, "frame 0")
        out = self.command(child, "jump %d" % line_of("fact-rec"))
        self.assertIn("Continuing at 0x", out)
        self.assertIn("fact 24", out)
        self.assertIn("Program received signal SIGUSR1", out)

    def test_signal_by_number(self):
        child = self.session()
        self.command(child, "break %d" % line_of("raise-usr1"))
        self.command(child, "run")
        out = self.command(child, "signal 10")
        self.assertIn("Continuing with signal SIGBUS.\n", out)
        self.command(child, "kill", "y")


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
