"""End-to-end tests of the x86-64 calling convention of GNU/Linux programs
on a real process: arguments of every class passed by calls made from
expressions must give what the program computes from the same values,
"finish" must read each kind of result where the compiler left it, and
"return" must hand the caller a value where the compiler's code reads
it."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

FIXTURES = os.environ.get("KEZ_INFCALL_FIXTURES", "")
PROGRAM = os.path.join(FIXTURES, "sysv-abi")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "infcall", "sysv-abi.c")
CXX_PROGRAM = os.path.join(FIXTURES, "sysv-abi-cxx")
CXX_SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                          "fixtures", "infcall", "sysv-abi-cxx.cc")

# Each call, made by the debugger, of a function the program also calls
# with the same arguments before it prints "s_NAME=VALUE".
CALLS = [("s_%s" % n, "s_%s (g_%s)" % (n, n)) for n in (
    "c1", "c3", "ii", "if", "ff", "fff", "di", "id", "dd", "ll", "cd",
    "fif", "f4", "ld1", "ldi", "uif", "bits", "big", "a16", "pk", "i128",
    "cpx", "fz", "cz", "zf", "zd", "zl", "q", "l")] + [
    ("s_many", "s_many (1, 2, 3, 4, 5, 6, 7, g_i128l)"),
    ("s_many_ld", "s_many_ld (1, 2, 3, 4, 5, 6, 7, g_ldi)"),
    ("s_many_l", "s_many_l (1, 2, 3, 4, 5, 6, 7, g_l)"),
    ("s_fmany", "s_fmany (1, 2, 3, 4, 5, 6, 7, 8, g_dd, g_ii)"),
    ("s_a16d", "s_a16d (g_a16, 2.0, 5)"),
    ("s_dald", "s_dald (g_dal, 2.0, 5)"),
    ("s_zstack",
     "s_zstack (1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, g_zd)"),
    ("s_mixed", "s_mixed (g_id, g_di, g_fif, g_if)"),
]

# What "finish" out of r_NAME (4) shows, one per class of result; the
# program prints the same values as "r_NAME=..." itself.
FINISHED = [
    ("ii", "{a = 4, b = -4}", "4 -4"),
    ("fff", "{a = 4, b = 5, c = 6}", "4 5 6"),
    ("di", "{d = 1, i = 12}", "1 12"),
    ("id", "{i = 8, d = 4.125}", "8 4.125"),
    ("dd", "{a = 4, b = -4}", "4 -4"),
    ("ld1", "{x = 4.5}", "4.5"),
    ("zl", "4 + 0.5 * I", "4 0.5"),
    ("cpx", "{z = 4 + 5 * I}", "4 5"),
    ("if", "{i = 4, f = 4.5}", "4 4.5"),
    ("f4", "{f = {4, 5, 6, 7}}", "4 5 6 7"),
    ("ldi", "{x = 8, i = 4}", "8 4"),
    ("l", "2", "2"),
    ("zf", "4 + 8 * I", "4 8"),
    ("fif", "{a = 4, b = 40, c = 1}", "4 40 1"),
    ("cd", "{c = 69 'E', d = 6}", "E 6"),
    ("fz", "{a = 4, z = 5 + 6 * I}", "4 5 6"),
]

# "return g_NAME" from r_NAME, in the order the program calls them, and
# what the program then prints for the value it received.  r_ldi
# returns through memory: its value cannot be forced and it is left to
# run.
RETURNED = [
    ("ii", "7 -8"), ("fff", "1.5 2.5 3.5"), ("di", "6.25 9"),
    ("id", "11 -0.75"), ("dd", "0.5 1024"), ("ld1", "3"), ("zl", "2 3"),
    ("cpx", "1.5 2.5"), ("if", "5 2.5"), ("f4", "1 2 3 4"), ("ldi", None),
    ("l", "1.25"), ("zf", "1 -2"), ("fif", "0.5 77 8"), ("cd", "q 2"),
    ("fz", "1 2 3"),
]


def number(text):
    return float(text.split()[0])


# C++ classes: (call made by the debugger, what it shows) beside the
# program's "NAME=VALUE" line for the same call.
CXX_CALLS = [
    ("s_copied", "s_copied (g_copied, 1)", "41"),
    ("s_holder", "s_holder (g_holder, 1)", "731"),
    ("s_derived", "s_derived (g_derived, 1)", "521"),
    ("s_plain", "s_plain (g_plain, 1)", "616"),
    ("s_with_empty", "s_with_empty (g_with_empty, 1)", "26"),
    ("r_copied", "r_copied (2)", "{v = 6}"),
    ("r_holder", "r_holder (9)", "{c = {v = 7}, x = 9}"),
    ("r_plain", "r_plain (4)", "{<base> = {x = 4}, y = 4.5}"),
]


class SystemVCalls(KezTestCase):
    def kez(self, *commands, program=PROGRAM):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv.append(program)
        return self.run_kez(*argv, timeout=120)

    def test_cxx_classes_that_cannot_be_copied_go_through_memory(self):
        # A class with a user-declared copy constructor (taking a const
        # reference), or with a member or base of such a class, travels
        # by invisible reference both ways; plain classes in registers.
        line = kez_e2e.source_line(CXX_SOURCE, "/* all-printed */")
        p = self.kez("break %d" % line, "run",
                     *["print %s" % call for _, call, _ in CXX_CALLS],
                     program=CXX_PROGRAM)
        self.assertEqual(p.stderr, "")
        shown = re.findall(r"^\$\d+ = (.*)$", p.stdout, re.M)
        self.assertEqual(shown, [value for _, _, value in CXX_CALLS])
        for name, _, value in CXX_CALLS:
            if name.startswith("s_"):
                self.assertIn("\n%s=%s\n" % (name, value), p.stdout)

    def test_arguments_arrive_as_the_compiler_passes_them(self):
        line = kez_e2e.source_line(SOURCE, "/* all-printed */")
        p = self.kez("break %d" % line, "run",
                     *["print %s" % call for _, call in CALLS])
        self.assertEqual(p.stderr, "")
        printed = dict(re.findall(r"^(s_\w+)=(\S+)$", p.stdout, re.M))
        values = dict(re.findall(r"^\$(\d+) = (.*)$", p.stdout, re.M))
        for i, (name, call) in enumerate(CALLS, 1):
            with self.subTest(call=call):
                self.assertIn(name, printed)
                self.assertIn(str(i), values)
                self.assertAlmostEqual(number(values[str(i)]),
                                       number(printed[name]),
                                       delta=abs(number(printed[name]))
                                       * 1e-5)

    def test_finish_reads_each_class_of_result(self):
        commands = ["break r_%s" % name for name, _, _ in FINISHED]
        commands.append("run")
        for _ in FINISHED:
            commands += ["finish", "continue"]
        p = self.kez(*commands)
        shown = re.findall(r"^Value returned is \$\d+ = (.*)$", p.stdout,
                           re.M)
        self.assertEqual(shown, [value for _, value, _ in FINISHED])
        for name, _, printed in FINISHED:
            self.assertIn("\nr_%s=%s\n" % (name, printed), p.stdout)

    def test_return_hands_the_caller_the_value(self):
        commands = ["set confirm off"]
        commands += ["break r_%s" % name for name, _ in RETURNED]
        commands.append("run")
        for name, printed in RETURNED:
            if printed is not None:
                commands.append("return g_%s" % name)
            commands.append("continue")
        p = self.kez(*commands)
        for name, printed in RETURNED:
            if printed is not None:
                with self.subTest(function="r_" + name):
                    self.assertIn("\nr_%s=%s\n" % (name, printed), p.stdout)
        self.assertRegex(p.stdout, r"exited normally\]")


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
