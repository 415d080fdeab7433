"""End-to-end tests of breakpoint commands: ignore counts of breakpoints
and tracepoints at a terminal, where they report what they did, a
breakpoint without a location, breakpoints when the program is read
again or replaced, the report of breakpoints that cannot be placed, the
breakpoints of a thread that exits, and the command only a target's agent
runs."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
PROMPT = r"\(kez\) "


class BreakpointCommands(KezTestCase):
    def session(self):
        child = self.spawn_kez(os.path.join(FIXTURES, "runctl"))
        child.expect(PROMPT)
        return child

    def command(self, child, text):
        child.sendline(text)
        child.expect(PROMPT)
        # What the command printed, without its echo and the terminal's
        # mode switches.
        out = re.sub(r"\x1b\[\?2004[hl]", "", child.before)
        return out.split("\n", 1)[1] if "\n" in out else ""

    def test_ignore_counts(self):
        child = self.session()
        self.command(child, "break add")
        self.command(child, "trace main")
        for text, report in (
                ("ignore 1 -5", "Will stop next time breakpoint 1 is "
                 "reached."),
                ("ignore 1 1", "Will ignore next crossing of breakpoint 1."),
                ("ignore 1 4", "Will ignore next 4 crossings of breakpoint "
                 "1."),
                # A tracepoint never stops, so it keeps no count to ignore.
                ("ignore 2 3", "Ignore count ignored for tracepoint 2."),
                ("ignore 2 0", "")):
            with self.subTest(command=text):
                self.assertEqual(self.command(child, text).strip(), report)
        listing = self.command(child, "info breakpoints")
        self.assertIn("\tignore next 4 hits\r\n", listing)
        self.assertEqual(listing.count("ignore next"), 1, listing)

    def test_listing_leaves_the_examine_address_at_the_last_breakpoint(self):
        # "x" without an address goes on from the first location of the
        # last code breakpoint listed; watchpoints have no place there.
        listing = r"Num [\s\S]*"
        rows = [
            ("print $_", "void"),
            ("info breakpoints", listing),
            ("x/i", r"re: \s+0x[0-9a-f]+ <main\+\d+>:\t.*"),
            ("info breakpoints 1", listing),
            ("x/i", r"re: \s+0x[0-9a-f]+ <add\+\d+>:\t.*"),
            ("info watchpoints", listing),
            ("x/i", r"re: \s+0x[0-9a-f]+ <add\+\d+>:\t.*"),
            ("info breakpoints 9", "No breakpoint or watchpoint matching "
             "'9'."),
            ("x/i", r"re: \s+0x[0-9a-f]+ <add\+\d+>:\t.*"),
        ]
        rows = [(c, "re: " + e if e is listing else e) for c, e in rows]
        for program in ("runctl", "runctl-pie"):
            self.command_rows(os.path.join(FIXTURES, program), rows,
                              before=("break add", "break main",
                                      "watch usr1_count"))

    def test_command_lists_a_breakpoint_cannot_run(self):
        # Tracepoint actions belong to tracepoints, nested blocks
        # included; a tracepoint steps at most once, and a fast one not
        # at all.  A refused list leaves the breakpoint's old one.
        cases = [
            ("break add", "while-stepping 1\nend",
             "The 'while-stepping' command can only be used for "
             "tracepoints"),
            ("break add", "if 1\n  while 0\n    collect a\n  end\nend",
             "The 'collect' command can only be used for tracepoints"),
            ("tbreak add", "teval a", "The 'teval' command can only be used "
             "for tracepoints"),
            ("trace add", "while-stepping 1\ncollect a\nend\n"
             "while-stepping 2\ncollect b\nend",
             "The 'while-stepping' command can be used only once"),
            ("ftrace add", "while-stepping 1\nend",
             "The 'while-stepping' command cannot be used for fast "
             "tracepoint"),
        ]
        program = os.path.join(FIXTURES, "runctl")
        for make, lines, message in cases:
            with self.subTest(make=make, lines=lines):
                kept = "collect b" if "trace" in make else "print 7"
                script = self.write(
                    os.path.join(self.cwd, "c.kez"),
                    "%s\ncommands\n%s\nend\ncommands\n%s\nend\n"
                    % (make, kept, lines))
                r = self.run_batch(program, "source " + script,
                                   "info breakpoints")
                self.assertIn(message + "\n", r.stderr)
                self.assertIn("\n        %s\n" % kept, r.stdout)
                self.assertNotIn("stepping", r.stdout)
        # Allowed lists: ordinary commands on a breakpoint, one stepping
        # block on a tracepoint.
        script = self.write(
            os.path.join(self.cwd, "ok.kez"),
            "break add\ntrace main\ncommands 1\nif 1\nprint a\nend\nend\n"
            "commands 2\nwhile-stepping 2\ncollect argc\nend\nend\n")
        r = self.run_batch(program, "source " + script, "info breakpoints")
        self.assertEqual(r.stderr, "")
        self.assertIn("\n        while-stepping 2\n          collect argc\n",
                      r.stdout)

    def test_commands_blocks_run_inside_other_blocks(self):
        # A "commands" block that a user-defined command (with its
        # arguments put in), an "if" or a "while" runs sets the command
        # list of the breakpoints it names; one whose loop does not run
        # sets nothing, and one that names no breakpoint ends the
        # command that runs it.
        program = os.path.join(FIXTURES, "runctl")
        script = self.write(
            os.path.join(self.cwd, "blocks.kez"),
            "break add\nbreak main\n"
            "define setcmds\n  commands $arg0\n    silent\n"
            "    echo hit-add\\n\n    continue\n  end\nend\n"
            "setcmds 1\n"
            "if 1\n  commands 2\n    echo in-main\\n\n    continue\n  end\n"
            "end\n"
            "while 0\n  commands 2\n  end\nend\n")
        r = self.run_batch(program, "source " + script, "info breakpoints",
                           "run")
        self.assertEqual(r.stderr, "")
        self.assertIn("runctl.c:23\n        silent\n        echo hit-add\\n\n"
                      "        continue\n2 ", r.stdout)
        self.assertIn("runctl.c:29\n        echo in-main\\n\n"
                      "        continue\n", r.stdout)
        self.assertIn("\nin-main\nhit-add\nhit-add\n", r.stdout)
        script = self.write(
            os.path.join(self.cwd, "nosuch.kez"),
            "define nosuch\n  commands 9\n  end\n  echo not-reached\\n\n"
            "end\n")
        r = self.run_batch(program, "source " + script, "nosuch",
                           "echo after\\n")
        self.assertEqual(r.stderr, "No breakpoints specified.\n")
        self.assertEqual(r.stdout, "No breakpoint number 9.\nafter\n")

    def test_break_without_location_uses_the_selected_frame(self):
        program = os.path.join(FIXTURES, "runctl")
        # Without a program there is no place to default to, also when
        # the text is only a condition.
        r = self.run_batch(program, "break", "break if 1", "tbreak")
        self.assertEqual(r.stderr, "No default breakpoint address now.\n" * 3)
        self.assertEqual(r.stdout, "")
        r = self.run_batch(program, "break main", "run", "break if argc == 1",
                           "info breakpoints 2")
        self.assertEqual(r.stderr, "")
        m = re.search(r"Breakpoint 1 at (0x[0-9a-f]+): ", r.stdout)
        self.assertIsNotNone(m, r.stdout)
        self.assertIn("Breakpoint 2 at %s: " % m.group(1), r.stdout)
        self.assertIn("\tstop only if argc == 1\n", r.stdout)

    def test_re_set_when_the_program_changes(self):
        runctl = os.path.join(FIXTURES, "runctl")
        other = os.path.join(FIXTURES, "split")
        # The same program read again: the breakpoint keeps its place and
        # its source line, and stops the program.
        r = self.run_batch(runctl, "break add", "file " + runctl,
                           "info breakpoints", "run")
        self.assertEqual(r.stderr, "")
        self.assertRegex(r.stdout, r"\n1 +breakpoint +keep y +0x[0-9a-f]+ "
                         r"in add at \S*runctl\.c:\d+\n")
        self.assertIn("\nBreakpoint 1, add (", r.stdout)
        # A program without the function: the old address means nothing
        # there, so the breakpoints are disabled, each with the reason,
        # and the program runs through.
        r = self.run_batch(runctl, "break add", "break add if a == 1",
                           "file " + other, "info breakpoints", "run")
        self.assertEqual(r.stderr,
                         'Error in re-setting breakpoint 1: Function "add" '
                         'not defined.\n'
                         'Error in re-setting breakpoint 2: Function "add" '
                         'not defined.\n')
        self.assertRegex(r.stdout, r"\n1 +breakpoint +keep n ")
        self.assertRegex(r.stdout, r"\n2 +breakpoint +keep n ")
        self.assertNotIn("\nBreakpoint 1, ", r.stdout)
        self.assertIn("16 5\n", r.stdout)
        self.assertIn("exited normally", r.stdout)

    def test_insertion_failures(self):
        program = os.path.join(FIXTURES, "runctl")
        source = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                              "fixtures", "runctl", "runctl.c")
        # An address with no memory behind it.
        r = self.run_batch(program, "break main", "run", "break *0x10",
                           "continue")
        self.assertIn("Warning:\nCannot insert breakpoint 2.\nCannot access "
                      "memory at address 0x10\n", r.stderr)
        # One hardware breakpoint more than the four debug registers.
        lines = [kez_e2e.source_line(source, "/* %s */" % m)
                 for m in ("add-body", "loop-body", "after-loop", "raise-line",
                           "return-line")]
        r = self.run_batch(program, "break main", "run",
                           *["hbreak %d" % n for n in lines], "continue")
        self.assertIn("Warning:\nCannot insert hardware breakpoint 6.\n"
                      "Could not insert hardware breakpoints:\nYou may have "
                      "requested too many hardware breakpoints/watchpoints."
                      "\n", r.stderr)
        self.assertNotIn("Cannot access memory", r.stderr)

    def test_breakpoint_of_a_thread_that_exits(self):
        program = os.path.join(os.environ.get("KEZ_STACK_FIXTURES", ""),
                               "threads")
        source = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                              "fixtures", "threads", "threads.c")
        # Both workers are past this line once main is in all_started,
        # so neither breakpoint is hit before its thread ends.
        passed = kez_e2e.source_line(source, "/* worker-started */")
        end = kez_e2e.source_line(source, "return 0;")
        r = self.run_batch(program, "break all_started", "run",
                           "break %d thread 2" % passed,
                           "break %d thread 3" % passed, "break %d" % end,
                           "continue", "continue", "info breakpoints")
        self.assertEqual(r.stderr, "")
        # Each worker's breakpoint goes with its thread (whose end the
        # program's exit reports at the latest): out of the listing at
        # once, deleted at the next stop.
        for number in (2, 3):
            self.assertIn("Thread-specific breakpoint %d deleted - thread %d "
                          "no longer in the thread list.\n"
                          % (number, number), r.stdout)
        self.assertIn("\nBreakpoint 4, main () at ", r.stdout)
        listing = r.stdout[r.stdout.rindex("Num "):]
        self.assertRegex(listing, r"\n1 +breakpoint ")
        self.assertRegex(listing, r"\n4 +breakpoint ")
        self.assertNotRegex(listing, r"\n[23] +breakpoint |\n0 ")

    def test_command_lists_run_whichever_way_the_commands_come(self):
        # A breakpoint's command list runs at every stop of a command that
        # runs the program, be it a line of a command file or an -ex
        # command: two workers calling square five times each count ten.
        count = self.write(os.path.join(self.cwd, "count.cmd"),
                           "set $n = 0\nbreak square\ncommands\nsilent\n"
                           "set $n = $n + 1\ncontinue\nend\n")
        run = self.write(os.path.join(self.cwd, "run.cmd"),
                         "run\nprint $n\n")
        for way, commands in (
                ("command file", ["-x", count, "-x", run]),
                ("-ex", ["-x", count, "-ex", "run", "-ex", "print $n"])):
            with self.subTest(way=way):
                r = self.run_kez("-batch", "-nx", "-iex",
                                 "set debug-file-directory /nonexistent",
                                 *commands, "--args",
                                 os.path.join(FIXTURES, "hits"), "2", "5")
                self.assertIn("all 2 workers done\n", r.stdout)
                self.assertIn("$1 = 10\n", r.stdout)
                self.assertNotIn("Breakpoint 1, ", r.stdout)

    def test_agent_printf_is_for_the_target(self):
        child = self.session()
        self.assertEqual(self.command(child, 'agent-printf "%d\\n", 1')
                         .strip(),
                         "May only run agent-printf on the target")


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
