"""Values as a user sees them: print formats on every size of integer,
negative numbers and bit-fields, arithmetic with C's promotions, decimal
floating point compared with what the compiler's own decimal arithmetic
computed, the value history, the examine command with its "$_" and "$__"
variables, the line information that sets the examine address, and the
display list.  Expected texts come from what the fixture prints about
itself or from C's rules."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_VALUES_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "values", "values.c")
PROGRAMS = ("values", "values-pie")
STOP_LINE = kez_e2e.source_line(SOURCE, "values-ready")


def own_output(program):
    """What the program prints about itself: expression -> text."""
    out = subprocess.run([os.path.join(FIXTURES, program)],
                         capture_output=True, text=True, timeout=30,
                         check=True).stdout
    return dict(line.split(" = ", 1) for line in out.splitlines())


class Values(KezTestCase):
    def rows(self, program, rows, setup=(), stopped=True):
        """Run each command of ROWS (command, expected output) after SETUP,
        stopped at the fixture's last line when STOPPED, and compare their
        output as command_rows does."""
        before = list(setup)
        if program is not None and stopped:
            before = ["break values.c:%d" % STOP_LINE, "run"] + before
        return self.command_rows(
            os.path.join(FIXTURES, program) if program is not None else None,
            rows, before)

    def test_literals_without_a_program(self):
        self.rows(None, [
            ("print 1/0", "error: Division by zero"),
            ("print 5 % 0", "error: Division by zero"),
            ("print 1.0/0", "inf"),
            ("print -1.0/0", "-inf"),
            ("print 7 % -2", "1"),
            ("print -7 % 2", "-1"),
            ("print -5 / 2", "-2"),
            ("print 1 << 65", "2"),
            ("print 0u - 1", "4294967295"),
            ("print 2147483647 + 1", "-2147483648"),
            ("print 5u - 6", "4294967295"),
            ("print -1 < 0u", "0"),
            ("print 10/3.0", "3.3333333333333335"),
            ("print (float)1/3", "0.333333343"),
            ("print 0.1", "0.10000000000000001"),
            ("print 10 % 3.0",
             "error: Integer-only operation on floating point number."),
            ("print ~1.5", "error: Argument to complement operation not "
                           "an integer, boolean."),
            ("print/x -1", "0xffffffff"),
            ("print/o 0", "0"),
            ("print/o 8", "010"),
            ("print/t 5", "101"),
            ("print/t 0", "0"),
            ("print/c 65", "65 'A'"),
            ("print/c 321", "65 'A'"),
            ("print/d (unsigned char)200", "200"),
            ("print/u (char)-56", "200"),
            ("print/x (short)-1", "0xffff"),
            ("print/u (short)-1", "65535"),
            ("print/d (short)-1", "-1"),
            ("print/z 5", "0x00000005"),
            ("print/x 1.5", "0x1"),
            ("print/2x 1", "error: Item count other than 1 is meaningless "
                           "in \"print\" command."),
            ("print/xb 1", "error: Size letters are meaningless in "
                           "\"print\" command."),
            ("print/i 1", "error: Format letter \"i\" is meaningless in "
                          "\"print\" command."),
            ("output/x 255", "0xff"),
            # Decimal floating point.
            ("print 1.0df/3", "0.3333333"),
            ("print 1.0dl/3",
             "0.3333333333333333333333333333333333"),
            ("print 1.df/0", "Infinity"),
            ("print 0.df/0",
             "error: Cannot perform operation: Division undefined"),
            ("print 1.1df == 1.10dd", "1"),
            ("print -(-1.5dd)", "1.5"),
            ("print (_Decimal64)0.1", "0.1000000000000000"),
            ("print 1.5df + 1.0", "error: Mixing decimal floating types "
                                  "with other floating types is not "
                                  "allowed."),
            ("print 1.5dd % 2", "error: Operation not valid for decimal "
                                "floating point number."),
            ("print 1.5dd + 10000000000",
             "error: Conversion of large integer to a decimal floating "
             "type is not supported."),
        ])

    def test_value_history(self):
        self.rows(None, [
            ("print $", "error: The history is empty."),
            ("print $1", "error: History has not yet reached $1."),
            ("print 10", "10"),
            ("print 20", "20"),
            ("print 30", "30"),
            ("print $$2", "10"),
            ("print 40", "40"),
            ("print $$", "10"),
            ("print $$0", "10"),
            ("print $$4", "30"),
            ("print $$9", "error: History does not go back to $$9."),
            ("print $40", "error: History has not yet reached $40."),
            ("print", "30"),
            ("print $2 + $3", "50"),
        ])

    def test_program_formats_match_its_own_output(self):
        for program in PROGRAMS:
            own = own_output(program)
            rows = []
            for key, text in own.items():
                expression = key
                if key.startswith("/"):
                    fmt, expression = key.split(" ", 1)
                    rows.append(("print%s %s" % (fmt, expression), text))
                elif key != "SQUARE(LIMIT)":
                    rows.append(("print %s" % expression, text))
            self.rows(program, rows)

    def test_program_values_of_every_kind(self):
        for program in PROGRAMS:
            self.rows(program, [
                ("print g_schar", "-5 '\\373'"),
                ("print/t g_schar", "11111011"),
                ("print/c g_schar", "-5 '\\373'"),
                ("print/z g_short", "0xffff"),
                ("print/t g_short", "1111111111111111"),
                ("print/z g_int", "0xffffffd6"),
                ("print/d g_ulong", "-1"),
                ("print/x g_double", "0xfffffffffffffffe"),
                ("print/z g_double", "0xc002000000000000"),
                ("print/f g_int", "-nan(0x7fffd6)"),
                ("print g_str", "\"hello\""),
                ("print/x g_str", "{0x68, 0x65, 0x6c, 0x6c, 0x6f, 0x0}"),
                ("print g_zeros",
                 "\"ab\\000\\000\\000\\000\\000\\000\\000\\000\\000\""),
                ("print g_rep",
                 "{1, 7 <repeats 12 times>, 2, 0, 0, 0, 0, 0, 0}"),
                ("print g_bits", "{a = 5, b = -3, c = 1, d = -64}"),
                ("print/x g_bits",
                 "{a = 0x5, b = 0xfffffffd, c = 0x1, d = 0xffffffc0}"),
                ("print g_pts", "{{x = 1, y = -2}, {x = 3, y = 4}}"),
                ("print/x g_pts",
                 "{{x = 0x1, y = 0xfffe}, {x = 0x3, y = 0x4}}"),
                ("print g_bits.a = 8", "0"),
                ("print g_bits.b = -16", "-16"),
                ("print g_bits", "{a = 0, b = -16, c = 1, d = -64}"),
                ("print r32_div", "0.3333333"),
            ])

    def test_print_settings(self):
        self.rows("values", [
            ("set print elements 4", ""),
            ("print g_str", "\"hell\"..."),
            ("print g_rep", "{1, 7 <repeats 12 times>...}"),
            ("set print elements 200", ""),
            ("set print repeats 3", ""),
            ("print g_rep", "{1, 7 <repeats 12 times>, 2, "
                            "0 <repeats 6 times>}"),
            ("set print repeats unlimited", ""),
            ("print g_rep", "{1" + ", 7" * 12 + ", 2" + ", 0" * 6 + "}"),
            ("set print repeats 10", ""),
            ("set print null-stop on", ""),
            ("print g_zeros", "\"ab\""),
            ("set print null-stop off", ""),
            ("set print array-indexes on", ""),
            ("print g_pts", "{[0] = {x = 1, y = -2}, [1] = {x = 3, y = 4}}"),
            ("set print array-indexes off", ""),
            ("set print pretty on", ""),
            ("print g_pts[1]", "{\n  x = 3, \n  y = 4\n}"),
            ("set print pretty off", ""),
            ("set output-radix 16", ""),
            ("print g_pts[0]", "{x = 0x1, y = 0xfffe}"),
            ("print g_float", "1.5"),
            ("set output-radix 10", ""),
        ])

    def test_decimal_results_match_the_compiler(self):
        # Each result the program computed is compared byte for byte with
        # the debugger's own computation of the same expression.
        rows = []
        for name, expression in (
                ("r32_div", "d32_one / d32_three"),
                ("r32_mul", "1.1df * d32_three"),
                ("r32_sub", "1.df - 1.10df"),
                ("r32_add", "9999999.df + d32_one"),
                ("r64_div", "d64_one / d64_three"),
                ("r64_mul", "1.25dd * 1.25dd"),
                ("r64_sub", "0.3dd - 0.1dd"),
                ("r64_add", "1e16dd + d64_one"),
                ("r64_round", "1.23456789012345678dd"),
                ("r64_neg", "-d64_three"),
                ("r64_conv", "(_Decimal64) d32_one / 7"),
                ("r64_int", "d64_one * -5"),
                ("r128_div", "d128_one / d128_three"),
                ("r128_mul", "12345.678dl * 1000"),
                ("r128_widen", "(_Decimal128) r64_div + r64_div")):
            rows.append(("print/z %s == (%s)" % (name, expression), "1"))
            p = self.run_batch(os.path.join(FIXTURES, "values"),
                               "break values.c:%d" % STOP_LINE, "run",
                               "output/z %s" % name, "echo \\n",
                               "output/z %s" % expression, "echo \\n",
                               "output %s" % name, "echo \\n",
                               "output %s" % expression, "echo \\n")
            lines = p.stdout.splitlines()[-4:]
            with self.subTest(name=name):
                self.assertEqual(lines[0], lines[1], p.stdout + p.stderr)
                self.assertEqual(lines[2], lines[3])
        self.rows("values", [
            ("print r32_sub", "-0.10"),
            ("print r32_add", "1.000000E+7"),
            ("print r64_round", "1.234567890123457"),
            ("print r128_mul", "12345678.000"),
            ("print r64_div < r128_div", "1"),
            ("print g_long + r64_int", "error: Conversion of large integer "
             "to a decimal floating type is not supported."),
            ("print g_int + r64_int", "-47"),
        ])

    def test_examine_memory_and_its_variables(self):
        for program in PROGRAMS:
            rows = [
                ("x/4dw g_rep", r"0x[0-9a-f]+ <g_rep>:\t1\t7\t7\t7"),
                ("x", r"0x[0-9a-f]+ <g_rep\+16>:\t7"),
                ("x/2xg &g_long", r"0x[0-9a-f]+ <g_long>:\t"
                                  r"0xfffffee08e04fb35\t0xffffffffffffffff"),
                ("output $__", "-1"),
                ("output $_ == &g_ulong", "1"),
                ("x/3s g_str", r"0x[0-9a-f]+ <g_str>:\t\"hello\"\n"
                               r"0x[0-9a-f]+:\t\"\"\n"
                               r"0x[0-9a-f]+:\t\"\""),
                ("output $__", "void"),
                ("x/db &g_schar", r"0x[0-9a-f]+ <g_schar>:\t-5"),
                ("x/ub &g_schar", r"0x[0-9a-f]+ <g_schar>:\t251"),
                ("x/tb &g_schar", r"0x[0-9a-f]+ <g_schar>:\t11111011"),
                ("x/th &g_short", r"0x[0-9a-f]+ <g_short>:\t1{16}"),
                ("x/cw &g_int", r"0x[0-9a-f]+ <g_int>:\t-42 '\\326'"),
                ("x/gs g_str", r"0x[0-9a-f]+ <g_str>:\t\"hello\""),
                ("x/2i $pc", r"=> 0x[0-9a-f]+ <main\+\d+>:\t\S.*\n"
                             r"   0x[0-9a-f]+ <main\+\d+>:\t\S.*"),
                ("output $__", "void"),
                ("output $_ > $pc", "1"),
                ("x/x 0", r"0x0:\t"),
            ]
            self.examine(program, rows, [
                "warning: Unable to display strings with size 'g', using "
                "'b' instead.",
                "Cannot access memory at address 0x0"])

    def examine(self, program, rows, stderr_lines, stopped=True,
                setup=()):
        """Like rows, with expected outputs as regular expressions and the
        whole standard error compared at the end."""
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        commands = list(setup)
        if stopped:
            commands = ["break values.c:%d" % STOP_LINE, "run"] + commands
        for i, (command, _) in enumerate(rows):
            commands += ["echo <%d>" % i, command, "echo \\n"]
        commands.append("echo <end>")
        for c in commands:
            argv += ["-ex", c]
        argv.append(os.path.join(FIXTURES, program))
        p = self.run_kez(*argv, timeout=120)
        got = re.findall(r"<(\d+)>(.*?)\n(?=<(?:\d+|end)>)", p.stdout,
                         re.S)
        self.assertEqual(len(got), len(rows), p.stdout + p.stderr)
        for (number, text), (command, expected) in zip(got, rows):
            with self.subTest(program=program, command=command):
                self.assertRegex(text.rstrip("\n"), "^(?:%s)$" % expected)
        self.assertEqual(p.stderr.splitlines(), stderr_lines)

    def test_line_information_sets_the_examine_address(self):
        # "info line" leaves the line's start where a bare "x" continues,
        # and in "$_"; both without a process and while one runs.
        line = kez_e2e.source_line(SOURCE, "compute_decimals ();")
        rows = [
            ("info line values.c:%d" % line,
             r"Line %d of \"\S*values.c\" starts at address "
             r"(0x[0-9a-f]+) <main\+\d+> and ends at 0x[0-9a-f]+ "
             r"<main\+\d+>\." % line),
            ("x/i", r"   0x[0-9a-f]+ <main\+\d+>:\tcall .*"),
            ("output $_", r"\(int8_t \*\) 0x[0-9a-f]+ <main\+\d+>"),
            ("info line main", r"Line \d+ of \"\S*values.c\" starts at "
                               r"address 0x[0-9a-f]+ <main> and ends at "
                               r"0x[0-9a-f]+ <main\+\d+>\."),
            ("output $_ == main", "1"),
            ("x/xb", r"0x[0-9a-f]+ <main>:\t0x[0-9a-f]{2}"),
        ]
        for program in PROGRAMS:
            for stopped in (False, True):
                with self.subTest(program=program, stopped=stopped):
                    self.examine(program, rows, [], stopped=stopped)

    def test_display_list(self):
        rows = [
            # A batch run shows a new display at once, as the prompt does.
            ("display g_int", "1: g_int = -42"),
            ("display/x g_short", "2: /x g_short = 0xffff"),
            ("display/i $pc",
             r"3: x/i \$pc\n=> 0x[0-9a-f]+ <main\+\d+>:\t.*"),
            ("display/2xw &g_int",
             "4: x/2xw &g_int\n"
             r"0x[0-9a-f]+ <g_int>:\t0xffffffd6\t0xee6b2800"),
            ("display nosuch", ""),
            ("info display",
             "Auto-display expressions now in effect:\n"
             "Num Enb Expression\n"
             "4:   y  /2wx &g_int\n"
             "3:   y  /1bi \\$pc\n"
             "2:   y  /x g_short\n"
             "1:   y  g_int"),
            ("disable display 2", ""),
            ("undisplay 3", ""),
            ("display",
             "4: x/2xw &g_int\n"
             r"0x[0-9a-f]+ <g_int>:\t0xffffffd6\t0xee6b2800" "\n"
             "1: g_int = -42"),
            ("enable display", ""),
            ("display/c g_schar", "5: /c g_schar = -5 '\\\\373'"),
            ("display",
             "5: /c g_schar = -5 '\\\\373'\n"
             "4: x/2xw &g_int\n"
             r"0x[0-9a-f]+ <g_int>:\t0xffffffd6\t0xee6b2800" "\n"
             "2: /x g_short = 0xffff\n"
             "1: g_int = -42"),
            ("undisplay 3 9", "No display number 3.\nNo display number 9."),
        ]
        for program in PROGRAMS:
            self.examine(program, rows,
                         ["No symbol \"nosuch\" in current context."])

    def test_macros(self):
        self.examine("values-g3", [
            ("print SQUARE(LIMIT)", r"\$1 = 1764"),
            ("macro expand SQUARE(LIMIT)", r"expands to: \(\(42\) \* \(42\)\)"),
            ("info macro LIMIT",
             r"Defined at \S*values.c:9\n#define LIMIT 42"),
            ("macro define LIMIT 3", ""),
            ("print SQUARE(LIMIT)", r"\$2 = 9"),
            ("macro undef LIMIT", ""),
            ("print SQUARE(LIMIT)", r"\$3 = 1764"),
        ], [])


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
