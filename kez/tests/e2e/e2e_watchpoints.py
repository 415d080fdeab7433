"""End-to-end tests of watchpoints and of breakpoint conditions and
ignore counts, on a program whose loop writes a global."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_INFCALL_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "infcall", "infcall.c")


def line_of(marker):
    with open(SOURCE) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


LOOP_BODY = line_of("loop-body")
# The loop's increment follows the store into g.
LOOP_HEAD = LOOP_BODY - 1


def stop_at(line):
    return r"main \(\) at \S*infcall\.c:%d\n%d\t" % (line, line)


class Watchpoints(KezTestCase):
    def kez(self, *commands, program="infcall"):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv.append(os.path.join(FIXTURES, program))
        return self.run_kez(*argv, timeout=60)

    def test_write_watchpoint_reports_old_and_new_values(self):
        # g starts at 1 and takes g + i: the first pass writes the same
        # value and must not stop.
        for program, setup, kind in (
                ("infcall", "set can-use-hw-watchpoints 1",
                 "Hardware watchpoint"),
                ("infcall", "set can-use-hw-watchpoints 0", "Watchpoint"),
                # The global of a position-independent program moves
                # with it.
                ("infcall-pie", "set can-use-hw-watchpoints 1",
                 "Hardware watchpoint"),
                ("infcall-pie", "set can-use-hw-watchpoints 0",
                 "Watchpoint")):
            with self.subTest(program=program, kind=kind):
                p = self.kez("break %d" % LOOP_HEAD, "run", setup,
                             "watch g", "continue", "continue",
                             program=program)
                out = p.stdout
                self.assertIn("%s 2: g\n" % kind, out)
                self.assertRegex(out, re.escape(
                    "%s 2: g\n\nOld value = 1\nNew value = 2\n" % kind)
                    + stop_at(LOOP_HEAD))
                self.assertRegex(out, re.escape(
                    "%s 2: g\n\nOld value = 2\nNew value = 4\n" % kind)
                    + stop_at(LOOP_HEAD))
                self.assertNotIn("New value = 1\n", out)
                self.assertEqual(p.stderr, "")

    def test_expression_over_two_variables_reports_each_change_once(self):
        # g + hits watches two variables, so the watchpoint has a location
        # for each; a stop is one report, a change shows the value before
        # it.  The access watchpoint also stops at the reads of g.
        for command, setup, kind, runs in (
                ("watch", "set can-use-hw-watchpoints 1",
                 "Hardware watchpoint", 2),
                ("watch", "set can-use-hw-watchpoints 0", "Watchpoint", 2),
                ("awatch", "set can-use-hw-watchpoints 1",
                 "Hardware access (read/write) watchpoint", 6)):
            with self.subTest(command=command, kind=kind):
                p = self.kez("break %d" % LOOP_HEAD, "run", setup,
                             command + " g + hits", *["continue"] * runs)
                out = p.stdout
                self.assertNotIn("<unreadable>", out)
                report = "%s 2: g + hits\n\n" % kind
                change = report + "Old value = 1\nNew value = 2\n"
                self.assertRegex(out, re.escape(change) + stop_at(LOOP_HEAD))
                self.assertEqual(out.count(change), 1, out)
                if command == "watch":
                    self.assertIn(report + "Old value = 2\nNew value = 4\n",
                                  out)
                # Each stop reports once: a report is followed by the
                # frame, never by a second report.
                self.assertNotRegex(out, r"(Value|New value) = \d+\n"
                                    + re.escape(kind))
                self.assertEqual(out.count(report), runs, out)

    def test_watchpoint_when_the_program_changes(self):
        # Another program without g: the expression is read again, so the
        # watchpoint is disabled with the reason instead of watching
        # through symbols that are gone; it cannot be enabled there.  Back
        # on the first program it is enabled and watches g again.
        other = os.path.join(os.environ.get("KEZ_RUNCTL_FIXTURES", ""),
                             "runctl")
        program = os.path.join(FIXTURES, "infcall")
        p = self.kez("break %d" % LOOP_HEAD, "run", "watch g", "delete 1",
                     "kill", "file " + other, "run", "continue", "enable 2",
                     "info watchpoints", "kill", "file " + program,
                     "enable 2", "run", "continue", "continue")
        self.assertEqual(p.stderr,
                         'Error in re-setting breakpoint 2: No symbol "g" in '
                         'current context.\n'
                         'Cannot enable watchpoint 2: No symbol "g" in '
                         'current context.\n')
        self.assertRegex(p.stdout, r"\n2 +hw watchpoint +keep n +g\n")
        self.assertIn("Hardware watchpoint 2: g\n\nOld value = 1\n"
                      "New value = 2\n", p.stdout)

    def test_read_and_access_watchpoints(self):
        p = self.kez("break %d" % LOOP_HEAD, "run", "rwatch g", "continue",
                     "delete 2", "awatch g", "continue", "continue",
                     "continue")
        out = p.stdout
        self.assertIn("Hardware read watchpoint 2: g\n\nValue = 1\n", out)
        self.assertIn("Hardware access (read/write) watchpoint 3: g\n\n"
                      "Value = 1\n", out)
        self.assertIn("Hardware access (read/write) watchpoint 3: g\n\n"
                      "Old value = 1\nNew value = 2\n", out)
        # A read watch never reports the write of the value it read.
        self.assertNotRegex(out, r"read watchpoint 2: g\n\nOld value")

    def test_read_watchpoints_need_hardware(self):
        p = self.kez("break %d" % LOOP_HEAD, "run",
                     "set can-use-hw-watchpoints 0", "rwatch g", "awatch g",
                     "show can-use-hw-watchpoints", "watch")
        self.assertEqual(p.stderr.count(
            "Can't set read/access watchpoint when hardware watchpoints "
            "are disabled.\n"), 2)
        self.assertIn("Argument required (expression to compute).\n",
                      p.stderr)
        self.assertIn("Debugger's willingness to use watchpoint hardware "
                      "is 0.\n", p.stdout)

    def test_command_text(self):
        p = self.kez("break add", "run", "watch 5", "watch 3 + 4",
                     "watch x thread 1a", "watch x thread 1 thread 1",
                     "watch -l x", "watch hits if hits > 0",
                     "info watchpoints", "delete 2", "continue",
                     "print hits")
        for message in ("Cannot watch constant value `5'.\n",
                        "Cannot watch constant value `3 + 4'.\n",
                        "Invalid thread ID 1a.\n",
                        "You can specify only one thread.\n"):
            self.assertIn(message, p.stderr)
        out = p.stdout
        self.assertIn("Hardware watchpoint 2: -location x\n", out)
        # The watchpoint stops once the condition holds.
        self.assertIn("3       hw watchpoint  keep y                      "
                      "hits\n\tstop only if hits > 0\n", out)
        self.assertIn("Hardware watchpoint 3: hits\n\nOld value = 0\n"
                      "New value = 1\n", out)
        self.assertIn("$1 = 1\n", out)

    def test_abbreviated_condition_and_masks(self):
        for program in ("infcall", "infcall-pie"):
            with self.subTest(program=program):
                # "i" stands for "if" where the text before it is a whole
                # expression; "hits * i" is an expression of its own.
                p = self.kez("break add", "run", "watch hits i hits > 0",
                             "watch hits * i", "watch hits mask 0xff",
                             "watch hits mask 0xf0 mask 0xff",
                             "watch -l hits mask nosuch",
                             "info watchpoints", "continue", "print hits",
                             program=program)
                for message in (
                        'No symbol "i" in current context.\n',
                        "This target does not support masked "
                        "watchpoints.\n",
                        "You can specify only one mask.\n",
                        'No symbol "nosuch" in current context.\n'):
                    self.assertIn(message, p.stderr)
                out = p.stdout
                # The refused ones left nothing behind.
                self.assertIn("What\n2       hw watchpoint  keep y      "
                              "                hits\n\tstop only if hits "
                              "> 0\nHardware watchpoint 2", out)
                self.assertIn("Hardware watchpoint 2: hits\n\nOld value "
                              "= 0\nNew value = 1\n", out)
                self.assertIn("$1 = 1\n", out)

    def test_watchpoint_on_a_local_ends_with_its_frame(self):
        for hw in ("1", "0"):
            with self.subTest(hardware=hw):
                p = self.kez("break add", "run",
                             "set can-use-hw-watchpoints " + hw, "watch x",
                             "continue", "continue")
                out = p.stdout
                self.assertEqual(out.count(
                    "Watchpoint 2 deleted because the program has left the "
                    "block in\nwhich its expression is valid.\n"), 1)
                # It stops back in the caller, then the program runs to
                # its end with nothing left to watch.
                self.assertRegex(out, r"valid\.\n0x[0-9a-f]+ in main \(\) "
                                 r"at \S*infcall\.c:%d\n"
                                 % line_of("after-loop"))
                self.assertIn("\n5 42\n", out)
                self.assertRegex(out, r"exited normally\]")


    def test_errors_of_the_watched_expression(self):
        # g is 1 at the loop's head and becomes 2 on the second pass.  An
        # unreadable address gives no value and no error; any other error
        # refuses the watchpoint, or deletes it at the stop that meets it.
        for hw in ("1", "0"):
            with self.subTest(hardware=hw):
                p = self.kez("break %d" % LOOP_HEAD, "run",
                             "set can-use-hw-watchpoints " + hw,
                             "watch 10 / (g - 1)", "info watchpoints",
                             "watch *(int *) g", "delete 2",
                             "watch 10 / (g - 2)", "continue",
                             "info watchpoints", "print g", "continue")
                out, err = p.stdout, p.stderr
                self.assertEqual(err.count("Division by zero\n"), 2)
                self.assertRegex(out, r"atchpoint 2: \*\(int \*\) g\n")
                self.assertRegex(out, r"atchpoint 3: 10 / \(g - 2\)\n")
                self.assertIn("Error evaluating expression for watchpoint 3"
                              "\nDivision by zero\n", err)
                self.assertIn("Watchpoint 3 deleted.\n", out)
                self.assertNotIn("New value", out)
                self.assertIn("$1 = 2\n", out)
                self.assertEqual(err.count("No watchpoints.\n")
                                 + out.count("No watchpoints.\n"), 2)
                self.assertRegex(out, r"exited normally\]")

    def test_local_of_a_recursive_frame(self):
        # rec(1)'s inner call rec(0) returns to the address where rec(1)
        # itself returns to rec(2): that is no stop and no end of the
        # watched frame.  rec(1)'s mine goes 10, 11 (adding rec(0)'s 1),
        # 12, then the frame ends back in rec(2).
        source = os.path.join(os.path.dirname(SOURCE), "recwatch.c")
        lines = {}
        with open(source) as f:
            for number, text in enumerate(f, 1):
                for marker in ("rec-if", "rec-call", "rec-inc",
                               "rec-return"):
                    if "/* %s */" % marker in text:
                        lines[marker] = number
        for program in ("recwatch", "recwatch-pie"):
            for hw in ("1", "0"):
                with self.subTest(program=program, hardware=hw):
                    p = self.kez("set can-use-hw-watchpoints " + hw,
                                 "break rec if n == 1", "run", "delete",
                                 "watch mine", "continue", "continue",
                                 "continue", "continue", "continue",
                                 "continue", program=program)
                    out = p.stdout
                    self.assertNotIn("Program received signal", out)
                    changes = re.findall(
                        r"Old value = (-?\d+)\nNew value = (\d+)\n"
                        r"rec \(n=1\) at \S*recwatch\.c:(\d+)\n", out)
                    self.assertEqual(
                        [c[1:] for c in changes],
                        [("10", str(lines["rec-if"])),
                         ("11", str(lines["rec-inc"])),
                         ("12", str(lines["rec-return"]))])
                    self.assertRegex(
                        out, r"Watchpoint 2 deleted because the program has "
                        r"left the block in\nwhich its expression is "
                        r"valid\.\n(0x[0-9a-f]+ in )?rec \(n=2\) at "
                        r"\S*recwatch\.c:%d\n" % lines["rec-call"])
                    self.assertIn("rec 33\n", out)
                    self.assertRegex(out, r"exited normally\]")


class ConditionsAndIgnoreCounts(KezTestCase):
    def kez(self, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv.append(os.path.join(FIXTURES, "infcall"))
        return self.run_kez(*argv, timeout=60)

    def test_condition_and_ignore(self):
        cases = (
            (("condition 1 i == 5",), "5"),
            (("ignore 1 3",), "3"),
            # Both: the ignore count only counts hits whose condition
            # holds.
            (("condition 1 i > 2", "ignore 1 2"), "5"),
        )
        for setup, expected in cases:
            with self.subTest(setup=setup):
                p = self.kez("break %d" % LOOP_BODY, *setup, "run",
                             "print i")
                self.assertRegex(p.stdout, r"\nBreakpoint 1, "
                                 + stop_at(LOOP_BODY))
                self.assertIn("$1 = %s\n" % expected, p.stdout)

    def test_condition_removed_stops_on_the_next_pass(self):
        p = self.kez("break %d" % LOOP_BODY, "condition 1 i == 5", "run",
                     "condition 1", "continue", "print i")
        self.assertIn("$1 = 6\n", p.stdout)

    def test_rejected_condition_keeps_the_old_one(self):
        # A condition that does not parse is refused and the breakpoint
        # goes on stopping where its old condition holds.
        for bad, message in (
                ("i ==", "A syntax error in expression, near `'."),
                ("nosuch > 1", 'No symbol "nosuch" in current context.'),
                ("i == 3 )", "Junk at end of expression")):
            with self.subTest(condition=bad):
                p = self.kez("break %d" % LOOP_BODY, "condition 1 i == 5",
                             "condition 1 " + bad, "info breakpoints",
                             "run", "print i", "continue", "print i")
                self.assertIn(message + "\n", p.stderr)
                self.assertNotIn("Error in testing", p.stderr)
                self.assertIn("\tstop only if i == 5\n", p.stdout)
                self.assertNotIn("stop only if %s\n" % bad, p.stdout)
                self.assertIn("$1 = 5\n", p.stdout)
                # The condition holds once: the program ends.
                self.assertIn("exited normally]", p.stdout)
                self.assertNotIn("$2 = ", p.stdout)


class ListingAndCommands(KezTestCase):
    def kez_script(self, script):
        path = self.write(os.path.join(self.cwd, "cmds"), script)
        return self.run_kez("-batch", "-nx", "-iex",
                            "set debug-file-directory /nonexistent",
                            "-x", path, os.path.join(FIXTURES, "infcall"),
                            timeout=60)

    def test_empty_listing(self):
        p = self.kez_script("info breakpoints\ninfo breakpoints 7\n"
                            "info watchpoints\ninfo watchpoints 3\n")
        self.assertEqual(p.stdout,
                         "No breakpoints or watchpoints.\n"
                         "No breakpoint or watchpoint matching '7'.\n"
                         "No watchpoints.\n"
                         "No watchpoint matching '3'.\n")

    def test_listing_with_conditions_hits_and_commands(self):
        p = self.kez_script(
            "break %d\ncondition 1 i == 5\ntbreak add\nrun\n"
            "ignore 1 2\nwatch g\ncontinue\ninfo breakpoints\n"
            "info watchpoints\ninfo breakpoints 2-3\n" % LOOP_BODY)
        out = p.stdout
        header = ("Num     Type           Disp Enb Address            "
                  "What\n")
        self.assertEqual(out.count(header), 3)
        self.assertRegex(out, header + re.escape("1       breakpoint     "
                         "keep y   ") + r"0x[0-9a-f]{16} in main at "
                         r"\S*infcall\.c:%d\n\tstop only if i == 5\n"
                         r"\tbreakpoint already hit 1 time\n"
                         r"\tignore next 2 hits\n" % LOOP_BODY)
        self.assertRegex(out, r"\n2       breakpoint     del  y   "
                         r"0x[0-9a-f]{16} in add at \S*infcall\.c:\d+\n"
                         r"3       hw watchpoint  keep y                      "
                         r"g\n\tbreakpoint already hit 1 time\n")
        # info watchpoints lists the watchpoint alone.
        self.assertIn(header + "3       hw watchpoint  keep y             "
                      "         g\n\tbreakpoint already hit 1 time\n"
                      "Num", out)

    def test_commands_print_and_continue(self):
        p = self.kez_script("break %d\ncommands\nsilent\nprint i\n"
                            "continue\nend\nrun\ninfo breakpoints\n"
                            % LOOP_BODY)
        out = p.stdout
        # Every pass prints i and goes on, silently, to the program's end.
        self.assertIn("".join("$%d = %d\n" % (n + 1, n) for n in range(10)),
                      out)
        self.assertNotIn("Breakpoint 1,", out)
        self.assertIn("\n5 42\n", out)
        self.assertIn("\tbreakpoint already hit 10 times\n"
                      "        silent\n        print i\n"
                      "        continue\n", out)
        self.assertNotIn("internal-error", p.stderr)

    def test_commands_without_breakpoints(self):
        p = self.kez_script("commands\nend\n")
        self.assertIn("Argument required (one or more breakpoint numbers).",
                      p.stderr)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
