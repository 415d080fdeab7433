"""End-to-end tests of tracepoint creation: "trace", "ftrace", "strace",
"passcount", and the lines "save tracepoints" writes for them."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_AGENT_FIXTURES", "")
PROGRAMS = ("agent", "agent-pie")


def line_address(program, line):
    """The lowest address the line table maps to agent.c:LINE, independent of
    the debugger."""
    return kez_e2e.line_address(program, "agent.c", line)


class Tracepoints(KezTestCase):
    def kez(self, program, *args):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        argv += list(args)
        argv += [os.path.join(FIXTURES, program)]
        return self.run_kez(*argv, timeout=60)

    def test_kinds_and_mentions(self):
        cases = [
            ("trace agent.c:24", "Tracepoint 1", "tracepoint", 24),
            ("ftrace agent.c:25", "Fast tracepoint 1", "fast tracepoint",
             25),
            ("strace agent.c:32", "Static tracepoint 1",
             "static tracepoint", 32),
        ]
        for program in PROGRAMS:
            path = os.path.join(FIXTURES, program)
            for command, mention, type_text, line in cases:
                with self.subTest(program=program, command=command):
                    r = self.kez(program, "-ex", command,
                                 "-ex", "info breakpoints")
                    addr = line_address(path, line)
                    self.assertIn("%s at %#x: file " % (mention, addr),
                                  r.stdout)
                    self.assertIn(", line %d." % line, r.stdout)
                    self.assertRegex(r.stdout, r"\n1\s+%s\s+keep y\s+0x0*%x"
                                     % (type_text, addr))
        r = self.kez("agent", "-ex", "strace main")
        self.assertEqual(r.stderr, "warning: Couldn't determine the static "
                                   "tracepoint marker to probe\n")

    def test_last_tracepoint_number(self):
        # "$tpnum" holds the number of the last tracepoint of any kind; an
        # ordinary breakpoint made later leaves it alone, and commands
        # that take a tracepoint number default to it.
        r = self.kez("agent", "-ex", "print $tpnum",
                     "-ex", "trace bump", "-ex", "print $tpnum",
                     "-ex", "break main", "-ex", "ftrace agent.c:25",
                     "-ex", "print $tpnum", "-ex", "break bump",
                     "-ex", "print $tpnum", "-ex", "passcount 4",
                     "-ex", "info tracepoints $tpnum")
        self.assertEqual(r.stderr, "", r.stdout)
        values = [line.split(" = ", 1)[1] for line in r.stdout.splitlines()
                  if line.startswith("$")]
        self.assertEqual(values, ["void", "1", "3", "3"], r.stdout)
        self.assertIn("Setting tracepoint 3's passcount to 4", r.stdout)
        self.assertRegex(r.stdout, r"\n3\s+fast tracepoint\s+keep y")
        self.assertIn("\tpass count 4 \n", r.stdout)

    def test_tracepoints_do_not_stop_the_program(self):
        # A tracepoint is not a trap: outside a trace run the program runs
        # through it, and an ordinary breakpoint at the same place still
        # stops.
        for program in PROGRAMS:
            with self.subTest(program=program):
                r = self.kez(program, "-ex", "trace bump", "-ex", "run")
                self.assertIn("total=65 hits=6", r.stdout)
                self.assertNotIn("Breakpoint", r.stdout)
                r = self.kez(program, "-ex", "trace bump",
                             "-ex", "break bump", "-ex", "run",
                             "-ex", "print step", "-ex", "delete 1",
                             "-ex", "continue", "-ex", "info breakpoints")
                self.assertIn("Breakpoint 2, bump (step=0)", r.stdout)
                self.assertIn("$1 = 0", r.stdout)
                self.assertIn("Breakpoint 2, bump (step=1)", r.stdout)
                self.assertNotIn("tracepoint", r.stdout.split("Num ")[-1])

    def test_listing_and_deleting_tracepoints_alone(self):
        # "info tracepoints" (and "info tp") list the tracepoints only;
        # "disable tracepoints", "enable tracepoints" and "delete
        # tracepoints" (and "delete tr") without numbers touch no
        # breakpoint; listings end with the default-collect line.
        r = self.kez("agent", "-ex", "info tracepoints", "-ex", "info tp 7",
                     "-ex", "trace agent.c:24", "-ex", "break main",
                     "-ex", "disable tracepoints", "-ex", "info b",
                     "-ex", "enable tracepoints",
                     "-ex", "set default-collect $regs",
                     "-ex", "info tp", "-ex", "delete tr",
                     "-ex", "info tracepoints", "-ex", "info breakpoints")
        out = r.stdout
        self.assertTrue(out.startswith("No tracepoints.\n"
                                       "No tracepoint matching '7'.\n"), out)
        self.assertRegex(out, r"\n1\s+tracepoint\s+keep n\s")
        self.assertRegex(out, r"\n2\s+breakpoint\s+keep y\s")
        listing = out.split("default collect $regs \n")
        self.assertEqual(len(listing), 4, out)
        tp_listing = listing[0].split("Use 'enable'.\n\n")[-1]
        self.assertRegex(tp_listing, r"^Num .*\n1\s+tracepoint\s+keep y\s")
        self.assertNotIn("breakpoint ", tp_listing)
        self.assertEqual(listing[1], "No tracepoints.\n")
        self.assertRegex(listing[2], r"^Num .*\n2\s+breakpoint\s+keep y\s")
        self.assertNotIn("tracepoint", listing[2])
        self.assertIn("Warning: command 'disable tracepoints' is deprecated."
                      "\nUse 'disable'.", out)

    def test_listing_and_clearing_aliases(self):
        # "info b" lists breakpoints, "lb" does in XDB mode and "status" in
        # DBX mode; "cl" clears.
        cases = [
            ([], "info b"),
            (["--xdb"], "lb"),
            (["--dbx"], "status"),
        ]
        for mode, command in cases:
            with self.subTest(command=command):
                r = self.run_kez(*mode, "-batch", "-nx", "-iex",
                                 "set debug-file-directory /nonexistent",
                                 "-ex", "break agent.c:32", "-ex", command,
                                 os.path.join(FIXTURES, "agent"),
                                 timeout=60)
                self.assertEqual(r.stderr, "")
                self.assertRegex(r.stdout, r"\nNum .*\n1\s+breakpoint\s+"
                                           r"keep y\s")
        r = self.kez("agent", "-ex", "break agent.c:32", "-ex",
                     "cl agent.c:32", "-ex", "info breakpoints")
        self.assertEqual(r.stderr, "")
        self.assertTrue(r.stdout.endswith("No breakpoints or watchpoints.\n"),
                        r.stdout)

    def test_passcount(self):
        setup = ["-ex", "trace bump", "-ex", "ftrace agent.c:25",
                 "-ex", "break main"]
        cases = [
            ("passcount 3", ["Setting tracepoint 2's passcount to 3"]),
            ("passcount 5 ALL", ["Setting tracepoint 1's passcount to 5",
                                 "Setting tracepoint 2's passcount to 5"]),
            ("passcount 4 1", ["Setting tracepoint 1's passcount to 4"]),
            ("passcount 6 1-3",
             ["Setting tracepoint 1's passcount to 6",
              "Setting tracepoint 2's passcount to 6",
              "No tracepoint number 3."]),
            ("passcount 2 7", ["No tracepoint number 7."]),
            ("passcount 2 x", ["bad tracepoint number at or near 'x'"]),
        ]
        for command, lines in cases:
            with self.subTest(command=command):
                r = self.kez("agent", *setup, "-ex", command)
                self.assertEqual(r.stderr, "")
                tail = r.stdout.split("Breakpoint 3 at")[1]
                tail = tail[tail.index("\n") + 1:]
                self.assertEqual(tail.splitlines(), lines)
        errors = [
            ("passcount 5 allx", "Junk at end of arguments."),
            ("passcount", "passcount command requires an argument (count "
                          "+ optional TP num)"),
        ]
        for command, message in errors:
            with self.subTest(command=command):
                r = self.kez("agent", *setup, "-ex", command)
                self.assertEqual(r.stderr.strip(), message)
                self.assertNotIn("Setting", r.stdout)
        r = self.kez("agent", "-ex", "passcount 5")
        self.assertEqual(r.stdout, "No previous tracepoint\n")

    def test_save_and_source(self):
        setup = self.write(os.path.join(self.cwd, "setup.kez"),
                           "tvariable $seen = 3\n"
                           "trace bump\n"
                           "ftrace agent.c:25 if counter > 7\n"
                           "passcount 9\n"
                           "strace main\n"
                           "break main\n")
        expected = ("tvariable $seen = 3\n"
                    "trace bump\n"
                    "ftrace agent.c:25\n"
                    "  passcount 9\n"
                    "  condition $bpnum counter > 7\n"
                    "strace main\n")
        for program in PROGRAMS:
            with self.subTest(program=program):
                saved = os.path.join(self.cwd, program + ".kez")
                first = self.kez(program, "-x", setup,
                                 "-ex", "save tracepoints " + saved,
                                 "-ex", "info breakpoints")
                with open(saved) as f:
                    self.assertEqual(f.read(), expected)
                again = self.kez(program, "-ex", "source " + saved,
                                 "-ex", "info breakpoints")
                self.assertIn("Setting tracepoint 2's passcount to 9",
                              again.stdout)
                want = first.stdout[first.stdout.index("Num "):]
                want = "\n".join(l for l in want.splitlines()
                                 if not l.startswith("4 ")
                                 and "breakpoint already hit" not in l)
                got = again.stdout[again.stdout.index("Num "):]
                self.assertEqual(got.strip(), want.strip())


    def test_actions(self):
        script = self.write(os.path.join(self.cwd, "actions.kez"),
                            "tvariable $seen\n"
                            "trace bump\n"
                            "actions\n"
                            "collect counter, $regs, table[2]\n"
                            "teval $seen = $seen + 1\n"
                            "while-stepping 3\n"
                            "collect where->x\n"
                            "end\n"
                            "end\n")
        body = ("collect counter, $regs, table[2]\n"
                "teval $seen = $seen + 1\n"
                "while-stepping 3\n"
                "  collect where->x\n"
                "end\n")
        for program in PROGRAMS:
            with self.subTest(program=program):
                saved = os.path.join(self.cwd, program + ".kez")
                r = self.kez(program, "-x", script, "-ex", "info breakpoints",
                             "-ex", "save tracepoints " + saved)
                self.assertEqual(r.stderr, "")
                listed = r.stdout.split("agent.c:24\n")[1]
                # The actions, then that no run has downloaded it.
                self.assertEqual(listed, "".join(
                    "        " + l + "\n" for l in body.splitlines())
                    + "\tnot installed on target\n")
                with open(saved) as f:
                    self.assertEqual(f.read(), "tvariable $seen\n"
                                     "trace bump\n  actions\n"
                                     + "".join("    " + l + "\n"
                                               for l in body.splitlines())
                                     + "  end\n")
                again = self.kez(program, "-ex", "source " + saved,
                                 "-ex", "info breakpoints")
                self.assertEqual(again.stderr, "")
                self.assertIn(listed, again.stdout)

    def test_action_errors(self):
        cases = [
            ("while-stepping 0", "while-stepping step count `0' is "
                                 "malformed."),
            ("while-stepping x", "while-stepping step count `x' is "
                                 "malformed."),
            ("frobnicate 2", "`frobnicate 2' is not a tracepoint action, "
                             "or is ambiguous."),
            ("info registers", "`info registers' is not a supported "
                               "tracepoint action."),
            ("collect nosuchvar", 'No symbol "nosuchvar" in current '
                                  'context.'),
            ("collect counter nonsense",
             "A syntax error in expression, near `nonsense'."),
            ("collect /x counter", 'Undefined collection format "x".'),
            ("teval counter = 1", "May only assign to trace state "
                                  "variables"),
            ("collect " + "+".join(["counter"] * 40),
             "Expression is too complicated."),
        ]
        for line, message in cases:
            with self.subTest(line=line):
                script = self.write(os.path.join(self.cwd, "bad.kez"),
                                    "trace bump\nactions\n%s\nend\n"
                                    % line)
                r = self.kez("agent", "-x", script, "-ex",
                             "info breakpoints")
                self.assertTrue(r.stderr.strip().endswith(message),
                                r.stderr)
                self.assertNotIn(line, r.stdout)
        # Typed at the prompt, the action commands refuse to run.
        for command, message in [
                ("collect counter", "This command can only be used in a "
                                    "tracepoint actions list."),
                ("teval 1", "This command can only be used in a "
                            "tracepoint actions list."),
                ("while-stepping 2", "This command can only be used in a "
                                     "tracepoint actions list."),
                ("end", "This command cannot be used at the top level."),
                ("actions 4", "No tracepoint number 4.")]:
            with self.subTest(command=command):
                r = self.kez("agent", "-ex", command)
                self.assertEqual((r.stdout + r.stderr).strip(), message)
        r = self.kez("agent", "-ex", "set default-collect hits, counter",
                     "-ex", "show default-collect")
        self.assertEqual(r.stdout, "The list of expressions to collect by "
                                   "default is \"hits, counter\".\n")


    def test_commands_on_a_tracepoint_are_actions(self):
        cases = [
            ("collect counter", None),
            ("while-stepping 2\ncollect hits\nend", None),
            ("print 1", "`print 1' is not a supported tracepoint action."),
            ("ws 0\ncollect hits\nend",
             "while-stepping step count `0' is malformed."),
            ("while-stepping 2\nprint 3\nend",
             "`print 3' is not a supported tracepoint action."),
        ]
        for body, message in cases:
            with self.subTest(body=body):
                script = self.write(os.path.join(self.cwd, "c.kez"),
                                    "trace bump\ncommands 1\n%s\nend\n"
                                    % body)
                r = self.kez("agent", "-x", script, "-ex",
                             "info breakpoints")
                listed = r.stdout.split("agent.c:24\n")[1]
                if message is None:
                    self.assertEqual(r.stderr, "")
                    self.assertIn(body.splitlines()[0], listed)
                else:
                    self.assertTrue(r.stderr.strip().endswith(message),
                                    r.stderr)
                    self.assertEqual(listed, "\tnot installed on target\n")
        # An ordinary breakpoint takes any command.
        script = self.write(os.path.join(self.cwd, "c.kez"),
                            "break bump\ncommands 1\nprint 1\nend\n")
        r = self.kez("agent", "-x", script, "-ex", "info breakpoints")
        self.assertEqual(r.stderr, "")
        self.assertIn("        print 1\n", r.stdout)


    def test_mi_passcount(self):
        r = self.run_kez("-nx", "-i=mi", "-iex",
                         "set debug-file-directory /nonexistent",
                         os.path.join(FIXTURES, "agent"),
                         stdin='-interpreter-exec console "trace bump"\n'
                               '-break-passcount 1 4\n'
                               '-break-passcount 7 4\n'
                               '-break-passcount 1\n'
                               '-interpreter-exec console '
                               '"save tracepoints t.kez"\n', timeout=60)
        self.assertIn("~\"Setting tracepoint 1's passcount to 4\\n\"\n"
                      "^done\n", r.stdout)
        self.assertIn('^error,msg="Could not find tracepoint 7"', r.stdout)
        self.assertIn('^error,msg="Usage: tracepoint-number passcount"',
                      r.stdout)
        with open(os.path.join(self.cwd, "t.kez")) as f:
            self.assertEqual(f.read(), "trace bump\n  passcount 4\n")


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
