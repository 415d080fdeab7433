"""End-to-end tests of stepping over calls that leave by a non-local jump
(longjmp, siglongjmp) or by a C++ exception: "next" stops where the jump
or the exception lands in the stepping frame, and follows one that is
caught below it."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
SOURCES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                       "fixtures", "nonlocal")


def line_of(source, marker):
    with open(os.path.join(SOURCES, source)) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


def return_offsets(program, callee):
    """Offsets from main of the instructions that follow main's calls of
    CALLEE, as objdump disassembles them."""
    out = subprocess.run(["objdump", "-d", "--no-show-raw-insn", program],
                         capture_output=True, text=True, check=True).stdout
    main = None
    offsets = []
    lines = out.splitlines()
    for i, text in enumerate(lines):
        m = re.match(r"^([0-9a-f]+) <main>:", text)
        if m:
            main = int(m.group(1), 16)
            continue
        if main is None:
            continue
        if re.match(r"^[0-9a-f]+ <", text):
            break
        if re.search(r"\bcall\s+[0-9a-f]+ <%s@plt>" % re.escape(callee),
                     text):
            nxt = re.match(r"^\s*([0-9a-f]+):", lines[i + 1])
            offsets.append(int(nxt.group(1), 16) - main)
    return offsets


class NonLocalExits(KezTestCase):
    def kez(self, program, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv.append(os.path.join(FIXTURES, program))
        return self.run_kez(*argv, timeout=60)

    def assert_no_armed_clones(self, out):
        # The per-thread copies live only while a step command runs; the
        # masters stay, disabled.
        listing = out[out.rindex("Num     Type"):]
        self.assertNotRegex(listing, r"\n-\d+\s+(longjmp|exception)\s+keep")
        self.assertRegex(listing, r"\n-\d+\s+longjmp master\s+keep n ")

    def test_next_over_longjmp_and_siglongjmp(self):
        for program in ("jump", "jump-pie"):
            with self.subTest(program=program):
                src = "jump.c"
                p = self.kez(
                    program, "break %d" % line_of(src, "call-longjmp"),
                    "run", "next", "print/x (long) $pc - (long) main",
                    "next", "next", "print got",
                    "break %d" % line_of(src, "call-siglongjmp"),
                    "continue", "next", "print/x (long) $pc - (long) main",
                    "next", "next", "print got",
                    "next", "print depth", "maint info breakpoints",
                    "continue")
                out = p.stdout
                setjmp_at = return_offsets(
                    os.path.join(FIXTURES, program), "_setjmp")
                sigsetjmp_at = return_offsets(
                    os.path.join(FIXTURES, program), "__sigsetjmp")
                self.assertEqual(len(setjmp_at), 1, out)
                self.assertEqual(len(sigsetjmp_at), 1, out)
                # The jump lands just after the call of setjmp, in the
                # middle of its line.
                self.assertRegex(out, r"\n0x[0-9a-f]+\t%d\t.*setjmp-line"
                                 % line_of(src, "setjmp-line"))
                self.assertIn("$1 = %#x\n" % setjmp_at[0], out)
                self.assertRegex(out, r"\n%d\t.*after-longjmp"
                                 % line_of(src, "after-longjmp"))
                self.assertIn("$2 = 7\n", out)
                self.assertRegex(out, r"\n0x[0-9a-f]+\t%d\t.*sigsetjmp-line"
                                 % line_of(src, "sigsetjmp-line"))
                self.assertIn("$3 = %#x\n" % sigsetjmp_at[0], out)
                self.assertIn("$4 = 9\n", out)
                # A jump that stays inside the called function does not
                # stop the step: it ends on the next line of main.
                self.assertRegex(out, r"\n%d\t.*done-line \*/\n\$5 = 4\n"
                                 % line_of(src, "done-line"))
                self.assert_no_armed_clones(out)
                self.assertIn("done 9 4", out)
                self.assertRegex(out, r"\[Inferior 1 \(process \d+\) exited "
                                 r"normally\]")

    def test_finish_out_of_a_function_that_jumps(self):
        # finish ends where the jump lands in the caller, not at the end
        # of the program.
        for program in ("jump", "jump-pie"):
            with self.subTest(program=program):
                src = "jump.c"
                p = self.kez(program, "break jump_away", "run", "finish",
                             "print/x (long) $pc - (long) main",
                             "maint info breakpoints", "delete",
                             "continue")
                out = p.stdout
                setjmp_at = return_offsets(
                    os.path.join(FIXTURES, program), "_setjmp")
                self.assertRegex(out, r"\n0x[0-9a-f]+ in main \(\) at "
                                 r"\S*jump\.c:%d\n%d\t.*setjmp-line"
                                 % (line_of(src, "setjmp-line"),
                                    line_of(src, "setjmp-line")))
                self.assertIn("$1 = %#x\n" % setjmp_at[0], out)
                self.assert_no_armed_clones(out)
                self.assertIn("done 9 4", out)

    def test_next_over_throw(self):
        for program in ("throw", "throw-pie"):
            with self.subTest(program=program):
                src = "throw.cc"
                p = self.kez(
                    program, "break %d" % line_of(src, "call-throw"),
                    "run", "next", "info frame", "bt", "next", "next",
                    "print got", "next", "next", "print got",
                    "maint info breakpoints", "continue")
                out = p.stdout
                # The step ends in the handler of main, not at the end of
                # the program.
                first = out.index("call-throw */\n") + len("call-throw */\n")
                landed = re.match(r"(?:0x[0-9a-f]+\t)?(\d+)\t", out[first:])
                self.assertIsNotNone(landed, out)
                self.assertGreater(int(landed.group(1)),
                                   line_of(src, "call-throw"))
                self.assertLessEqual(int(landed.group(1)),
                                     line_of(src, "caught-line"))
                self.assertRegex(out, r"\n#0  main \(\) at \S*throw\.cc:\d+\n"
                                 r"(?!#1)")
                self.assertRegex(out, r"\n%d\t.*caught-line"
                                 % line_of(src, "caught-line"))
                # The exception caught inside catch_inside does not stop
                # the step over its call.
                self.assertRegex(out, r"\n\$1 = 2\n%d\t.*call-inside \*/\n"
                                 r"%d\t.*done-line \*/\n\$2 = 7\n"
                                 % (line_of(src, "call-inside"),
                                    line_of(src, "done-line")))
                listing = out[out.rindex("Num     Type"):]
                self.assertRegex(listing,
                                 r"\n-\d+\s+exception master\s+keep n ")
                self.assertRegex(listing,
                                 r"\n-\d+\s+std::terminate master\s+keep n ")
                self.assertNotRegex(listing, r"\n-\d+\s+exception\s+keep")
                self.assertIn("done 7 2", out)

    def test_call_that_throws_past_the_debugger(self):
        # With the terminate breakpoint the call is given up and the
        # program's state restored; without it the runtime aborts the
        # program inside the call.
        for program in ("throw", "throw-pie"):
            with self.subTest(program=program):
                src = "throw.cc"
                p = self.kez(
                    program, "break %d" % line_of(src, "call-inside"),
                    "run", "print throw_uncaught(1)", "bt",
                    "print throw_uncaught(0)", "maint info breakpoints",
                    "set unwind-on-terminating-exception off",
                    "print throw_uncaught(1)", "bt", "kill")
                out = p.stdout
                self.assertIn(
                    "The program being debugged entered a std::terminate "
                    "call, most likely\ncaused by an unhandled C++ "
                    "exception.  KEZ blocked this call in order\nto prevent "
                    "the program from being terminated, and has restored "
                    "the\ncontext to its original state before the call.\n"
                    "To change this behaviour use \"set "
                    "unwind-on-terminating-exception off\".\nEvaluation of "
                    "the expression containing the function "
                    "(throw_uncaught(int))\nwill be abandoned.\n", p.stderr)
                self.assertRegex(out, r"\n#0  main \(\) "
                                 r"at \S*throw\.cc:%d\n\$1 = 0\n"
                                 % line_of(src, "call-inside"))
                listing = out[out.index("Num     Type"):]
                self.assertNotRegex(listing, r"\n-\d+\s+(std::terminate|"
                                    r"longjmp for call dummy)\s+keep")
                self.assertIn("Program received signal SIGABRT", out)
                self.assertIn("The program being debugged was signaled while"
                              " in a function called from KEZ.", p.stderr)
                self.assertRegex(out, r"\n#\d+  <function called from kez>"
                                 r"\n#\d+  main \(\)")

    def test_call_that_jumps_out(self):
        # A called function that jumps back into main never returns: its
        # dummy frame and breakpoints go, and the program runs on in main.
        for program in ("jump", "jump-pie"):
            with self.subTest(program=program):
                src = "jump.c"
                p = self.kez(
                    program, "break %d" % line_of(src, "after-longjmp"),
                    "run", "print jump_out(0)", "print jump_out(3)",
                    "bt", "print got", "maint print dummy-frames",
                    "maint info breakpoints", "continue")
                out = p.stdout
                self.assertIn("$1 = 0\n", out)
                self.assertIn("The program being debugged stopped while in a "
                              "function called from KEZ.", p.stderr)
                self.assertRegex(out, r"\n#0  main \(\) at \S*jump\.c:%d"
                                 r"\n\$2 = 3\nNum" % line_of(src,
                                                            "after-longjmp"))
                listing = out[out.index("Num     Type"):]
                self.assertNotRegex(listing, r"longjmp for call dummy|"
                                    r"call dummy")
                self.assertIn("after longjmp 3", out)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
