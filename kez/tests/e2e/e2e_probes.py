"""End-to-end tests of static probes: the probes of a program built with
<sys/sdt.h> are listed, breakpoints go on them, and their arguments read
what the program passed."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_CATCH_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "probes", "sdtprobes.c")


def line_of(marker):
    with open(SOURCE) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


def readelf_probes(program):
    """(provider, name, location, semaphore, arguments) of each SDT note,
    as readelf shows them."""
    out = subprocess.run(["readelf", "-n", program], capture_output=True,
                         text=True, check=True).stdout
    found = []
    for m in re.finditer(r"Provider: (\S+)\n\s+Name: (\S+)\n\s+Location: "
                         r"(0x[0-9a-f]+), Base: 0x[0-9a-f]+, Semaphore: "
                         r"(0x[0-9a-f]+)\n\s+Arguments: ?([^\n]*)", out):
        found.append((m.group(1), m.group(2), int(m.group(3), 16),
                      int(m.group(4), 16), m.group(5)))
    return found


class Probes(KezTestCase):
    def kez(self, program, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv.append(os.path.join(FIXTURES, program))
        return self.run_kez(*argv, timeout=120)

    def test_info_probes_lists_the_notes(self):
        for program in ("sdtprobes", "sdtprobes-pie"):
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                notes = readelf_probes(path)
                self.assertEqual(len(notes), 3)
                p = self.kez(program, "info probes", "info probes stap "
                             "kez_test wo", "info probes all nomatch",
                             "info probes all [")
                out = p.stdout
                self.assertRegex(out, r"Provider +Name +Where +Semaphore +"
                                 r"Object")
                for provider, name, addr, sem, _ in notes:
                    self.assertRegex(out, r"\n%s +%s +0x0*%x +0x0*%x +%s \n"
                                     % (provider, name, addr, sem,
                                        re.escape(path)))
                # Sorted by provider and name.
                self.assertLess(out.index("kez_test done"),
                                out.index("kez_test ready"))
                self.assertLess(out.index("kez_test ready"),
                                out.index("kez_test work"))
                filtered = out.split("Provider")[2]
                self.assertIn("kez_test work", filtered)
                self.assertNotIn("kez_test done", filtered)
                self.assertIn("No probes matched.\n", out)
                self.assertIn("Invalid provider regexp", p.stderr)

    def test_break_on_probe_and_read_arguments(self):
        for program in ("sdtprobes", "sdtprobes-pie"):
            with self.subTest(program=program):
                p = self.kez(program, "break -probe-stap kez_test:work",
                             "break -probe %s:kez_test:ready" % program,
                             "run", "print $_probe_argc",
                             "print $_probe_arg0", "print $_probe_arg1",
                             "print $_probe_arg2", "print $_probe_arg3",
                             "continue", "print $_probe_arg1",
                             "delete 1", "continue", "print $_probe_argc",
                             "print $_probe_arg0", "continue")
                out, err = p.stdout, p.stderr
                self.assertRegex(out, r"Breakpoint 1 at 0x[0-9a-f]+: file "
                                 r"\S*sdtprobes\.c, line %d\."
                                 % line_of("work-probe"))
                self.assertRegex(out, r"\nBreakpoint 1, work \(a=10, b=-7\)")
                # work (10, -7) passes a, b and (char) (a + 1).
                self.assertIn("$1 = 3\n$2 = 10\n$3 = -7\n$4 = 11\n", out)
                self.assertIn("Invalid probe argument 3 -- probe has 3 "
                              "arguments available", err)
                self.assertIn("\n$5 = -14\n", out)
                self.assertRegex(out, r"\nBreakpoint 2, main \(\) at "
                                 r"\S*sdtprobes\.c:%d" % line_of("ready-probe"))
                # ready passes the total the program prints.
                self.assertIn("$6 = 1\n$7 = 41\n", out)
                self.assertIn("total 41\n", out)
                # The breakpoint raised the probe's semaphore, which the
                # program checks before the probe.
                self.assertIn("ready watched\n", out)

    def test_semaphore_stays_down_without_a_probe_breakpoint(self):
        p = self.kez("sdtprobes-pie", "break -probe-stap kez_test:work",
                     "run", "delete", "continue")
        self.assertIn("total 41\n", p.stdout)
        self.assertNotIn("ready watched", p.stdout)

    def test_x86_operand_forms(self):
        # Each operand of the probe (as readelf shows it) and the value
        # the fixture leaves there: &table[4] in %rax, 2 in %rbx, 16 in
        # %rdx, 77 in %ecx, -4242 at -4(%rbp); table[i] = 100 + i.
        cases = [
            ("-4@-4(%rbp)", -4242),
            ("-8@8(%rax,%rbx,4)", 106),
            ("-8@(%rax,%rbx,8)", 106),
            ("-8@8(%rax,%rdx)", 107),
            ("4@%ecx", 77),
            ("-4@$5", 5),
            ("-8@1+2+5(%rax)", 105),
            ("-8@-8-8+8(%rax)", 103),
            ("-8@-8(%rax,%rbx,-4)", 102),
        ]
        for program in ("sdtoperands", "sdtoperands-pie"):
            with self.subTest(program=program):
                notes = {n[1]: n[4] for n in
                         readelf_probes(os.path.join(FIXTURES, program))}
                self.assertEqual(notes["forms"].split(),
                                 [c[0] for c in cases])
                commands = ["break -probe-stap kez_ops:forms",
                            "break -probe-stap kez_ops:badreg", "run",
                            "print $_probe_argc"]
                commands += ["print $_probe_arg%d" % i
                             for i in range(len(cases))]
                commands += ["continue", "print $_probe_arg0", "continue"]
                p = self.kez(program, *commands)
                values = re.findall(r"^\$(\d+) = (-?\d+)$", p.stdout,
                                    re.M)
                self.assertEqual(values[0], ("1", str(len(cases))))
                for i, (text, want) in enumerate(cases):
                    self.assertEqual(values[i + 1],
                                     (str(i + 2), str(want)), text)
                self.assertIn("Invalid register name `rzz' on expression "
                              "`8(%rax,%rzz,4)'.", p.stderr)
                self.assertIn("table 102 104 106\n", p.stdout)

    def test_one_location_per_probe(self):
        # kez_multi:twice is in first () and second (); the arguments
        # are 1 and 2.
        for program in ("sdtmulti", "sdtmulti-pie"):
            with self.subTest(program=program):
                twice = [n[2] for n in
                         readelf_probes(os.path.join(FIXTURES, program))
                         if n[1] == "twice"]
                self.assertEqual(len(twice), 2)
                p = self.kez(program, "break -probe-stap kez_multi:twice",
                             "tbreak -probe kez_multi:twice",
                             "info breakpoints", "run",
                             "print $_probe_arg0", "info breakpoints",
                             "continue", "print $_probe_arg0", "continue")
                out = p.stdout
                self.assertRegex(out, r"Breakpoint 1 at 0x[0-9a-f]+: "
                                 r"-probe-stap kez_multi:twice\. "
                                 r"\(2 locations\)\n")
                self.assertRegex(out, r"Temporary breakpoint 2 at "
                                 r"0x[0-9a-f]+: -probe kez_multi:twice\. "
                                 r"\(2 locations\)\n")
                listings = out.split("Num     Type")
                for n, (addr, fn) in enumerate(zip(sorted(twice),
                                                   ("first", "second"))):
                    for number in (1, 2):
                        self.assertRegex(listings[1],
                                         r"\n%d\.%d +y +0x0*%x in %s at "
                                         % (number, n + 1, addr, fn))
                # Both stop at first (); the temporary one is gone after.
                self.assertRegex(out, r"\nBreakpoint 1, first \(v=1\)")
                self.assertRegex(listings[2], r"\n1\.2 ")
                self.assertNotRegex(listings[2], r"\n2[ .]")
                self.assertRegex(out, r"\nBreakpoint 1, second \(v=2\)")
                self.assertIn("$1 = 1\n", out)
                self.assertIn("$2 = 2\n", out)
                self.assertIn("total 6\n", out)

    def test_probe_arguments_in_conditions(self):
        for program in ("sdtmulti", "sdtmulti-pie"):
            with self.subTest(program=program):
                p = self.kez(program, "break -probe-stap kez_multi:twice "
                             "if $_probe_arg0 == 2", "run",
                             "print $_probe_arg0", "continue")
                out = p.stdout
                self.assertNotIn("first (v=1)", out)
                self.assertRegex(out, r"\nBreakpoint 1, second \(v=2\)")
                self.assertIn("$1 = 2\n", out)
                self.assertIn("total 6\n", out)

    def test_argument_expressions(self):
        # Operators, parentheses, a register (6 in %rax) and constants.
        cases = [
            ("-8@($2+$3)*$4", 20),
            ("-8@%rax<<$2", 24),
            ("-8@~$0", -1),
            ("-8@$7%$4==$3", 1),
            ("-8@-%rax", -6),
            ("8@$10/$3", 3),
            ("-8@($1+($8-%rax))*$10", 30),
        ]
        for program in ("sdtmulti", "sdtmulti-pie"):
            with self.subTest(program=program):
                notes = {n[1]: n[4] for n in
                         readelf_probes(os.path.join(FIXTURES, program))}
                self.assertEqual(notes["exprs"].split(),
                                 [c[0] for c in cases])
                commands = ["break -probe-stap kez_multi:exprs", "run"]
                commands += ["print $_probe_arg%d" % i
                             for i in range(len(cases))]
                p = self.kez(program, *commands)
                values = re.findall(r"^\$\d+ = (-?\d+)$", p.stdout, re.M)
                self.assertEqual(values, [str(c[1]) for c in cases])

    def test_malformed_argument_texts(self):
        # badsize: -8@$1 3@$2 -8@$3; badexpr: -8@$1 -8@$2+ -8@$3.  The
        # arguments before the fault stay, and the text is not read again.
        p = self.kez("sdtmulti", "break -probe-stap kez_multi:badsize",
                     "break -probe-stap kez_multi:badexpr", "run",
                     "print $_probe_argc", "print $_probe_arg0", "continue",
                     "print $_probe_argc", "print $_probe_argc",
                     "print $_probe_arg0", "print $_probe_arg1",
                     "delete", "break -probe-stap kez_multi:exprs",
                     "set debug stap-expression 1",
                     "show debug stap-expression", "run", "print $_probe_arg0")
        out, err = p.stdout, p.stderr
        self.assertIn("unrecognized bitness `3' for probe `badsize'", err)
        self.assertIn("Cannot parse expression `$2+'.", err)
        self.assertEqual(err.count("Cannot parse expression"), 1)
        values = re.findall(r"^\$\d+ = (-?\d+)$", out, re.M)
        self.assertEqual(values[:5], ["1", "1", "1", "1", "20"])
        self.assertIn("Invalid probe argument 1 -- probe has 1 arguments "
                      "available", err)
        self.assertIn("SystemTap Probe expression debugging is 1.\n", out)
        self.assertIn("before conversion to prefix form", err)
        self.assertIn("Expression: `(int64_t) ((2 + 3) * 4)'", err)

    def test_arguments_compile_to_agent_bytecode(self):
        exprs = [n[2] for n in
                 readelf_probes(os.path.join(FIXTURES, "sdtmulti"))
                 if n[1] == "exprs"][0]
        at = "maint agent-eval -at *0x%x, " % exprs
        p = self.kez("sdtmulti", at + "$_probe_argc",
                     at + "$_probe_arg1 == 24", at + "$_probe_arg7",
                     "maint agent-eval -at main, $_probe_arg0")
        out, err = p.stdout, p.stderr
        blocks = out.split("Scope: ")
        # The count is a constant; %rax << 2 reads register 0.
        self.assertRegex(blocks[1], r"\n +0 +const8 7\n +2 +end\n")
        self.assertRegex(blocks[2], r"reg 0\n(.*\n)* +\d+ +const8 2\n +\d+ "
                         r"+lsh\n(.*\n)* +\d+ +const8 24\n +\d+ +equal\n")
        self.assertIn("Invalid probe argument 7 -- probe has 7 arguments "
                      "available", err)
        self.assertRegex(err, r"No SystemTap probe at PC 0x[0-9a-f]+")

    def test_probe_location_errors(self):
        p = self.kez("sdtprobes", "break -probe-stap :foo",
                     "break -probe-stap", "break -probe-stap nosuch:x",
                     "break -probe-stap a:b:", "break -pstapfoo",
                     "break -probe-stap other.so:kez_test:work",
                     "print $_probe_argc", "break main", "run",
                     "print $_probe_argc", "info breakpoints")
        err = p.stderr
        self.assertIn("invalid provider name", err)
        self.assertIn("argument to `-probe-stap' missing", err)
        self.assertIn("No probe matching objfile=`<any>', provider=`nosuch'"
                      ", name=`x'", err)
        self.assertIn("no probe name specified", err)
        self.assertIn("Function \"-pstapfoo\" not defined.", err)
        self.assertIn("No probe matching objfile=`other.so', "
                      "provider=`kez_test', name=`work'", err)
        self.assertIn("No frame selected", err)
        self.assertRegex(err, r"No SystemTap probe at PC 0x[0-9a-f]+")


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
