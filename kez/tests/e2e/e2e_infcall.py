"""End-to-end tests of calling the program's functions from expressions:
values come back as the program itself computes them, structures pass
by value, and a call that stops or crashes leaves or restores the
caller's context."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_INFCALL_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "infcall", "infcall.c")
# Position-dependent, position-independent, and a program whose stack is
# executable (the return breakpoint then sits on the stack).
PROGRAMS = ("infcall", "infcall-pie", "infcall-execstack")


def line_of(marker):
    with open(SOURCE) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


SIGNALED = ("The program being debugged was signaled while in a function "
            "called from KEZ.\n")


class InferiorCalls(KezTestCase):
    def kez(self, *commands, program="infcall"):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent",
                "-ex", "break %d" % line_of("after-loop"), "-ex", "run"]
        for c in commands:
            argv += ["-ex", c]
        argv.append(os.path.join(FIXTURES, program))
        return self.run_kez(*argv, timeout=60)

    def test_values_match_what_the_program_computes(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez("call add(2,3)", "print sum_struct(s)",
                             "print make_big(10)", "print half(3)",
                             "print widen('a')", "call noop()",
                             "print noop()", "maint print dummy-frames",
                             "continue", program=program)
                out = p.stdout
                # The program prints add (2, 3) and sum_struct (s) itself.
                printed = re.search(r"\n(\d+) (\d+)\n", out)
                self.assertIsNotNone(printed, out)
                self.assertIn("$1 = %s\n" % printed.group(1), out)
                self.assertIn("$2 = %s\n" % printed.group(2), out)
                # A structure returned through memory.
                self.assertIn("$3 = {v = {10, 11, 12, 13, 14}}\n", out)
                self.assertIn("$4 = 1.5\n", out)
                # The char argument arrives widened and intact.
                self.assertIn("$5 = 98\n", out)
                # call prints nothing for a void function; print does.
                self.assertIn("$6 = void\n", out)
                self.assertNotIn("$7", out)
                # Every call returned: no dummy frame is left.
                self.assertNotIn(" id={", out)
                self.assertRegex(out, r"exited normally\]")
                self.assertEqual(p.stderr, "")

    def test_float_arguments_of_unprototyped_functions(self):
        # Promoted to double as the unprototyped callee expects; without
        # the coercion the callee reads a float's bits as a double.
        p = self.kez("print kr_half((float) 3)",
                     "set coerce-float-to-double off",
                     "print kr_half((float) 3)")
        self.assertIn("$1 = 1.5\n", p.stdout)
        self.assertNotIn("$2 = 1.5\n", p.stdout)

    def test_signal_in_call_stays_in_the_frame_by_default(self):
        p = self.kez("print crash(0)", "maint print dummy-frames")
        self.assertIn("Program received signal SIGSEGV", p.stdout)
        self.assertIn(
            SIGNALED + "KEZ remains in the frame where the signal was "
            "received.\nTo change this behavior use \"set unwindonsignal "
            "on\".\nEvaluation of the expression containing the function\n"
            "(crash) will be abandoned.\nWhen the function is done "
            "executing, KEZ will silently stop.\n", p.stderr)
        # The call's dummy frame stays for when the function returns.
        self.assertRegex(p.stdout, r"0x[0-9a-f]+: id=\{stack=0x[0-9a-f]+,"
                         r"code=0x[0-9a-f]+,!special\}\n")

    def test_unwindonsignal_restores_the_caller(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez("set unwindonsignal on", "print crash(0)",
                             "maint print dummy-frames", "print add(1,1)",
                             "next", "continue", program=program)
                self.assertIn(
                    SIGNALED + "KEZ has restored the context to what it was "
                    "before the call.\nTo change this behavior use \"set "
                    "unwindonsignal off\".\nEvaluation of the expression "
                    "containing the function\n(crash) will be abandoned.\n",
                    p.stderr)
                self.assertNotIn(" id={", p.stdout)
                # The caller goes on from where it stood.
                self.assertIn("$1 = 2\n", p.stdout)
                self.assertRegex(p.stdout, r"\n%d\t" % (line_of("after-loop")
                                                        + 1))
                self.assertIn("\n5 42\n", p.stdout)

    def test_breakpoint_inside_the_called_function(self):
        p = self.kez("break add", "print add(1,2)",
                     "maint print dummy-frames", "continue",
                     "maint print dummy-frames", "delete", "continue")
        self.assertRegex(p.stdout, r"Breakpoint 2, add \(x=1, y=2\)")
        self.assertIn("The program being debugged stopped while in a "
                      "function called from KEZ.\nEvaluation of the "
                      "expression containing the function\n(add) will be "
                      "abandoned.\nWhen the function is done executing, KEZ "
                      "will silently stop.\n", p.stderr)
        # One dummy frame while stopped inside; the return pops it
        # silently and the program then runs on from main.
        self.assertEqual(len(re.findall(r" id=\{", p.stdout)), 1)
        self.assertIn("\n5 42\n", p.stdout)
        self.assertRegex(p.stdout, r"exited normally\]")

    def test_refusals_and_settings(self):
        p = self.run_kez("-batch", "-nx", "-ex", "call add(1,2)",
                         "-ex", "show unwindonsignal",
                         "-ex", "show coerce-float-to-double",
                         "-ex", "show unwind-on-terminating-exception",
                         os.path.join(FIXTURES, "infcall"))
        self.assertIn("You can't do that without a process to debug.\n",
                      p.stderr)
        self.assertIn("Unwinding of stack if a signal is received while in "
                      "a call dummy is off.\nCoercion of floats to doubles "
                      "when calling functions is on.\nUnwind stack if a C++ "
                      "exception is unhandled while in a call dummy is on.\n",
                      p.stdout)
        p = self.kez("print add(1)", "print s(1)")
        self.assertIn("Too few arguments in function call.\n", p.stderr)
        self.assertIn("Invalid data type for function to be called.\n",
                      p.stderr)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
