"""End-to-end tests of the agent-expression compiler through the
maintenance commands: bytecode listings for C expressions over the
fixture's globals, checked against the symbol addresses nm reports, and
the errors for what the agent cannot do."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_AGENT_FIXTURES", "")
PROGRAMS = ("agent", "agent-pie")


def nm_address(program, symbol):
    out = subprocess.run(["nm", program], capture_output=True, text=True,
                         check=True).stdout
    for line in out.splitlines():
        f = line.split()
        if len(f) == 3 and f[2] == symbol:
            return int(f[0], 16)
    raise AssertionError(symbol)


def listing(text):
    """The instructions of the listing after "Reg mask:", offsets dropped
    and jump targets given as "@N", the index of the instruction jumped
    to, so that the listing does not depend on the width of addresses."""
    lines = text.splitlines()
    start = next(i for i, line in enumerate(lines)
                 if line.startswith("Reg mask:"))
    insns = []
    for line in lines[start + 1:]:
        m = re.match(r"^\s*(\d+)  (.*)$", line)
        if not m:
            break
        insns.append((int(m.group(1)), m.group(2)))
    index = {offset: i for i, (offset, _) in enumerate(insns)}
    result = []
    for _, text in insns:
        m = re.match(r"^(if_goto|goto) (\d+)$", text)
        if m:
            text = "%s @%d" % (m.group(1), index.get(int(m.group(2)), -1))
        result.append(text)
    return result


def const_of(value):
    """What ax_const_int emits for a non-negative VALUE."""
    for bits in (8, 16, 32):
        if value < 1 << (bits - 1):
            return "const%d %d" % (bits, value)
    return "const64 %d" % value


class AgentCommands(KezTestCase):
    def kez(self, program, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv += [os.path.join(FIXTURES, program)]
        return self.run_kez(*argv, timeout=60)

    def test_evaluation_listings(self):
        for program in PROGRAMS:
            path = os.path.join(FIXTURES, program)
            counter = const_of(nm_address(path, "counter"))
            small = const_of(nm_address(path, "small"))
            tiny = const_of(nm_address(path, "tiny"))
            table = const_of(nm_address(path, "table"))
            where = const_of(nm_address(path, "where"))
            cases = [
                ("counter + 1",
                 [counter, "ref32", "ext 32", "const8 1", "add", "ext 32",
                  "end"]),
                ("-5", ["const8 251", "ext 8", "end"]),
                ("128", ["const16 128", "end"]),
                ("small", [small, "ref8", "end"]),
                ("tiny", [tiny, "ref8", "ext 8", "end"]),
                ("table[2]",
                 [table, "const8 2", "const8 8", "mul", "add", "zero_ext 64",
                  "ref64", "ext 64", "end"]),
                ("where->y",
                 [where, "ref64", "const8 4", "add", "ref16", "ext 16",
                  "end"]),
                ("sizeof (table)", ["const8 32", "end"]),
                ("counter > 3",
                 [counter, "ref32", "ext 32", "const8 3", "swap",
                  "less_signed", "end"]),
                ("small <= 3",
                 [small, "ref8", "const8 3", "swap", "less_signed",
                  "log_not", "end"]),
                ("counter != 1",
                 [counter, "ref32", "ext 32", "const8 1", "equal",
                  "log_not", "end"]),
                ("(char) counter",
                 [counter, "ref32", "ext 32", "ext 8", "end"]),
                ("~small",
                 [small, "ref8", "bit_not", "ext 32", "end"]),
                ("counter && small",
                 [counter, "ref32", "ext 32", "if_goto @5", "goto @11",
                  small, "ref8", "if_goto @9", "goto @11", "const8 1",
                  "goto @12", "const8 0", "end"]),
                ("counter ? small : 1",
                 [counter, "ref32", "ext 32", "log_not", "if_goto @8",
                  small, "ref8", "goto @9", "const8 1", "end"]),
            ]
            for expr, expected in cases:
                with self.subTest(program=program, expr=expr):
                    r = self.kez(program,
                                 "maint agent-eval -at bump, " + expr)
                    self.assertEqual(r.stderr, "")
                    self.assertIn("Reg mask: 00\n", r.stdout)
                    self.assertEqual(listing(r.stdout), expected)

    def test_collection_listings(self):
        path = os.path.join(FIXTURES, "agent")
        counter = const_of(nm_address(path, "counter"))
        origin = const_of(nm_address(path, "origin"))
        where = const_of(nm_address(path, "where"))
        cases = [
            ("counter", [counter, "const8 4", "trace", "end"]),
            ("counter + 1",
             [counter, "trace_quick 4", "ref32", "ext 32", "const8 1", "add",
              "ext 32", "pop", "end"]),
            ("origin", [origin, "const8 16", "trace", "end"]),
            ("where->name",
             [where, "trace_quick 8", "ref64", "const8 8", "add", "const8 8",
              "trace", "end"]),
            ("/s where->name",
             [where, "trace_quick 8", "ref64", "const8 8", "add", "dup",
              "const8 8", "trace", "ref64", "const8 100", "tracenz", "end"]),
            ("counter@3", [const_of(nm_address(path, "counter")), "const8 12",
                         "trace", "end"]),
            # The return address, above the saved frame pointer.
            ("$_ret", ["reg 6", "const8 8", "add", "const8 8", "trace",
                       "end"]),
        ]
        for expr, expected in cases:
            with self.subTest(expr=expr):
                r = self.kez("agent", "maint agent -at bump, " + expr)
                self.assertEqual(r.stderr, "")
                self.assertEqual(listing(r.stdout), expected)

    def test_registers_fill_the_mask(self):
        r = self.kez("agent", "maint agent -at bump, $rip")
        self.assertEqual(r.stderr, "")
        self.assertIn("Reg mask: 00 00 01\n", r.stdout)
        self.assertEqual(listing(r.stdout), ["end"])
        r = self.kez("agent", "maint agent-eval -at bump, $rax + 1")
        self.assertIn("Reg mask: 01\n", r.stdout)
        self.assertEqual(listing(r.stdout),
                         ["reg 0", "ext 64", "const8 1", "add", "ext 64",
                          "end"])

    def test_errors(self):
        cases = [
            ("maint agent", "Argument required (expression to translate)."),
            ("maint agent-eval -at bump, table@0",
             "Right operand of `@' must be positive."),
            ("maint agent-eval -at bump, table@counter",
             "Right operand of `@' must be a constant, in agent "
             "expressions."),
            ("maint agent-eval -at bump, 5@2",
             "Left operand of `@' must be an object in memory."),
            ("maint agent-eval -at bump, counter = 1",
             "May only assign to trace state variables"),
            ("maint agent-eval -at bump, $nothing",
             "$nothing is not a trace state variable; KEZ agent expressions "
             "cannot use convenience variables."),
            ("maint agent-eval -at bump, *counter",
             "Argument of unary `*' is not a pointer."),
            ("maint agent-eval -at bump, &5",
             "Operand of `&' is an rvalue, which has no address."),
            ("maint agent-eval -at bump, origin",
             "Value not scalar: cannot be an rvalue."),
            ("maint agent-eval -at bump, counter.x",
             "The left operand of `.' is not a structure or union."),
            ("maint agent-eval -at bump, origin.z",
             "Couldn't find member named `z' in struct/union/class "
             "`point'"),
            # A character literal is a one-character string to the parser,
            # and the compiler takes no strings.
            ("maint agent-eval -at bump, small == 'b'",
             "Unsupported operator OP_STRING (51) in expression."),
            ("maint agent-printf counter", "Must start with a format string."),
            ("maint agent-printf \"%d", "Bad format string, non-terminated "
             "'\"'."),
            ("maint agent-printf \"%d\" counter", "Invalid argument syntax"),
        ]
        for command, message in cases:
            with self.subTest(command=command):
                r = self.kez("agent", command)
                self.assertEqual(r.stderr.strip(), message)

    def test_printf_listing(self):
        r = self.kez("agent", "break bump", "run",
                     'maint agent-printf "c=%d s=%u\\n", counter, small')
        self.assertEqual(r.stderr, "")
        path = os.path.join(FIXTURES, "agent")
        self.assertEqual(
            listing(r.stdout),
            [const_of(nm_address(path, "small")), "ref8",
             const_of(nm_address(path, "counter")), "ref32", "ext 32",
             "const8 0", "const8 0", 'printf "c=%d s=%u\\n", 2 args',
             "end"])


class TraceStateVariables(KezTestCase):
    def kez(self, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv += [os.path.join(FIXTURES, "agent")]
        return self.run_kez(*argv, timeout=60)

    def test_define_list_and_delete(self):
        r = self.kez("info tvariables", "tvariable $hits2 = 3*4",
                     "tvariable $c", "tvariable $c = 7", "info tvariables",
                     "delete tvariable $c nope $zz", "info tvariables",
                     "tvariable $d", "info tvariables")
        self.assertEqual(
            r.stdout,
            "No trace state variables.\n"
            "Trace state variable $hits2 created, with initial value 12.\n"
            "Trace state variable $c created, with initial value 0.\n"
            "Trace state variable $c now has initial value 7.\n"
            "Name            Initial     Current     \n"
            "$hits2          12          <undefined> \n"
            "$c              7           <undefined> \n"
            "Name            Initial     Current     \n"
            "$hits2          12          <undefined> \n"
            "Trace state variable $d created, with initial value 0.\n"
            "Name            Initial     Current     \n"
            "$hits2          12          <undefined> \n"
            "$d              0           <undefined> \n")
        self.assertEqual(
            r.stderr,
            "warning: Name \"nope\" not prefixed with '$', ignoring\n"
            "warning: No trace variable named \"$zz\", not deleting\n")

    def test_bad_definitions(self):
        for command, message in (
                ("tvariable", "Argument required (Syntax is $NAME [ = EXPR ])."),
                ("tvariable x", "Name of trace variable should start with '$'"),
                ("tvariable $a b", "Syntax must be $NAME [ = EXPR ]"),
                ("tvariable $12", "$12 is not a valid trace state variable "
                 "name"),
                ("tvariable $", "Must supply a non-empty variable name")):
            with self.subTest(command=command):
                r = self.kez(command)
                self.assertEqual(r.stderr.strip(), message)

    def test_variables_in_bytecode(self):
        counter = const_of(nm_address(os.path.join(FIXTURES, "agent"),
                                      "counter"))
        cases = [
            ("maint agent-eval -at bump, $t + 1",
             ["getv 2", "const8 1", "add", "ext 64", "end"]),
            ("maint agent -at bump, $t",
             ["getv 2", "tracev 2", "pop", "end"]),
            ("maint agent -at bump, $c = counter",
             [counter, "trace_quick 4", "ref32", "ext 32", "setv 1",
              "tracev 1", "pop", "end"]),
            ("maint agent-eval -at bump, $c += 2",
             ["getv 1", "const8 2", "add", "ext 64", "setv 1", "end"]),
            ("maint agent-eval -at bump, $c *= counter",
             ["getv 1", counter, "ref32", "ext 32", "mul", "ext 64",
              "setv 1", "end"]),
        ]
        for command, expected in cases:
            with self.subTest(command=command):
                r = self.kez("tvariable $c", "tvariable $t = 4", command)
                self.assertEqual(r.stderr, "")
                self.assertEqual(listing(r.stdout), expected)
        r = self.kez("maint agent-eval -at bump, $c = 1")
        self.assertEqual(r.stderr.strip(),
                         "$c is not a trace state variable, may not assign "
                         "to it")


class DynamicPrintf(KezTestCase):
    def kez(self, program, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv += [os.path.join(FIXTURES, program)]
        return self.run_kez(*argv, timeout=60)

    def test_prints_at_each_pass_and_goes_on(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                r = self.kez(program,
                             'dprintf bump,"c=%d step=%d\\n", counter, step',
                             "run", "info breakpoints")
                self.assertEqual(r.stderr, "")
                self.assertRegex(r.stdout, r"Dprintf 1 at 0x[0-9a-f]+: file "
                                 r".*agent\.c, line \d+\.")
                lines = [l for l in r.stdout.splitlines()
                         if l.startswith("c=")]
                self.assertEqual(lines, ["c=5 step=0", "c=5 step=1",
                                         "c=6 step=2", "c=8 step=3",
                                         "c=11 step=4", "c=15 step=5"])
                self.assertIn("total=65 hits=6", r.stdout)
                self.assertIn("exited normally", r.stdout)
                self.assertRegex(r.stdout, r"\n1\s+dprintf\s+keep y\s+0x")

    def test_condition_and_breakpoint_at_the_same_place(self):
        r = self.kez("agent", 'dprintf bump,"c=%d\\n", counter',
                     "condition 1 counter > 7", "break bump if counter > 10",
                     "run", "print counter", "continue")
        self.assertEqual(r.stderr, "")
        lines = [l for l in r.stdout.splitlines() if l.startswith("c=")]
        self.assertEqual(lines, ["c=8", "c=11", "c=15"])
        self.assertIn("$1 = 11", r.stdout)

    def test_errors(self):
        for command, message in (
                ("dprintf bump", "Format string required"),
                ("dprintf bump, counter",
                 "Bad format string, missing '\"'."),
                ("dprintf bump,", "Bad format string, missing '\"'.")):
            with self.subTest(command=command):
                r = self.kez("agent", command)
                self.assertEqual(r.stderr.strip(), message)


class StubConditions(KezTestCase):
    """Conditions compiled to bytecode and evaluated by kezstub."""

    def test_condition_is_evaluated_in_the_stub(self):
        for name in PROGRAMS:
            with self.subTest(program=name):
                program = os.path.join(FIXTURES, name)
                port, stub = self.start_stub(program)
                commands = ["target remote 127.0.0.1:%d" % port,
                            "set debug remote 1",
                            "break bump if counter > 7",
                            "continue", "set debug remote 0",
                            "print counter", "continue", "print counter",
                            "continue", "print counter", "continue"]
                argv = ["-batch", "-nx", "-iex",
                        "set debug-file-directory /nonexistent", program]
                for c in commands:
                    argv += ["-ex", c]
                r = self.run_kez(*argv, timeout=120)
                out = r.stdout + r.stderr
                # The breakpoint goes to the stub with its condition: the
                # counter, 7, swap, less_signed, end.
                m = re.search(r"\$Z0,[0-9a-f]+,1;X([0-9a-f]+),([0-9a-f]+)#",
                              out)
                self.assertIsNotNone(m, out)
                code = m.group(2)
                self.assertEqual(int(m.group(1), 16), len(code) // 2)
                self.assertTrue(code.endswith("19" "1620" "2207" "2b" "14"
                                              "27"), code)
                # One resume (the only one the debug output shows) reaches
                # the first stop where the condition holds: the stub passed
                # the earlier hits by itself.
                self.assertEqual(out.count("$vCont;c"), 1, out)
                values = re.findall(r"^\$\d+ = (\d+)$", r.stdout, re.M)
                self.assertEqual(values, ["8", "11", "15"])
                self.assertIn("exited normally", r.stdout)

    def test_character_literal_conditions(self):
        # A condition the compiler refuses (a character literal) stays
        # with the debugger for a breakpoint; a tracepoint, whose condition
        # only the stub can evaluate, is refused when the run starts.
        program = os.path.join(FIXTURES, "agent")
        port, stub = self.start_stub(program)
        commands = ["target remote 127.0.0.1:%d" % port,
                    "break bump if step == '\\003'", "set debug remote 1",
                    "continue", "set debug remote 0", "print step",
                    "delete 1", "trace bump if step == '\\003'", "tstart",
                    "tstatus", "kill"]
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent", program]
        for c in commands:
            argv += ["-ex", c]
        r = self.run_kez(*argv, timeout=120)
        out = r.stdout + r.stderr
        self.assertRegex(out, r"\$Z0,[0-9a-f]+,1#")
        self.assertNotRegex(out, r"\$Z0,[0-9a-f]+,1;X")
        self.assertRegex(r.stdout, r"\nBreakpoint 1, bump \(step=3\) ")
        self.assertRegex(r.stdout, r"\n\$1 = 3\n")
        self.assertIn("Unsupported operator OP_STRING (51) in expression.\n",
                      r.stderr)
        self.assertIn("No trace has been run on the target.\n", r.stdout)

    def test_condition_evaluation_setting(self):
        # Native: the target cannot evaluate conditions, so "target" is
        # refused.
        r = self.run_batch(os.path.join(FIXTURES, "agent"),
                           "show breakpoint condition-evaluation",
                           "set breakpoint condition-evaluation target",
                           "show breakpoint condition-evaluation",
                           "set breakpoint condition-evaluation host",
                           "show breakpoint condition-evaluation")
        self.assertEqual(r.stderr, "warning: Target does not support "
                         "breakpoint condition evaluation.\nUsing host "
                         "evaluation mode instead.\n")
        self.assertEqual(r.stdout,
                         "Breakpoint condition evaluation mode is auto "
                         "(currently host).\n" * 2
                         + "Breakpoint condition evaluation mode is host.\n")
        # The stub: with "host", set before the breakpoint is placed or
        # after, the condition stays with the debugger and the stub
        # reports every hit.
        program = os.path.join(FIXTURES, "agent")
        for before in (True, False):
            with self.subTest(before=before):
                port, stub = self.start_stub(program)
                setting = "set breakpoint condition-evaluation host"
                commands = ["target remote 127.0.0.1:%d" % port,
                            "show breakpoint condition-evaluation"]
                commands += [setting] if before else []
                commands += ["break bump if counter > 7", "set debug remote 1"]
                commands += [] if before else [setting]
                commands += ["continue", "set debug remote 0", "print counter",
                             "kill"]
                argv = ["-batch", "-nx", "-iex",
                        "set debug-file-directory /nonexistent", program]
                for c in commands:
                    argv += ["-ex", c]
                r = self.run_kez(*argv, timeout=120)
                out = r.stdout + r.stderr
                self.assertIn("Breakpoint condition evaluation mode is auto "
                              "(currently target).\n", r.stdout)
                self.assertRegex(out, r"\$Z0,[0-9a-f]+,1#")
                self.assertNotRegex(out, r"\$Z0,[0-9a-f]+,1;X")
                self.assertGreater(out.count("$vCont;c"), 1, out)
                self.assertRegex(r.stdout, r"\n\$1 = 8\n")

    def test_breakpoint_sharing_the_address_stops_at_every_hit(self):
        # A second breakpoint at the address of a conditional one, made
        # before or after it: the stub must not filter the hits by the
        # first one's condition, or the second one misses its stops.
        for name in PROGRAMS:
            for order in (("break bump if counter > 7", "break bump"),
                          ("break bump", "break bump if counter > 7")):
                with self.subTest(program=name, order=order):
                    program = os.path.join(FIXTURES, name)
                    port, stub = self.start_stub(program)
                    commands = ["target remote 127.0.0.1:%d" % port]
                    commands += list(order)
                    commands += ["continue", "print counter", "continue",
                                 "print counter", "delete 2" if
                                 order[1] == "break bump" else "delete 1",
                                 "continue", "print counter", "kill"]
                    argv = ["-batch", "-nx", "-iex",
                            "set debug-file-directory /nonexistent",
                            program]
                    for c in commands:
                        argv += ["-ex", c]
                    r = self.run_kez(*argv, timeout=120)
                    values = re.findall(r"^\$\d+ = (\d+)$", r.stdout, re.M)
                    # Two unconditional stops (the counter starts at 5 and
                    # the first step adds 0), then the conditional one
                    # alone stops at the first value above 7.
                    self.assertEqual(values, ["5", "5", "8"], r.stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
