"""End-to-end tests of the JIT registration interface: code a program
loads at run time and announces becomes an object file the debugger
breaks in and unwinds through, until the program withdraws it; a JIT
reader built from the interface header reads the program's own format."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_CATCH_FIXTURES", "")
SOURCES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                       "fixtures", "jit")
IMAGE = os.path.join(FIXTURES, "jitcode.elf")


def line_of(source, marker):
    with open(os.path.join(SOURCES, source)) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


def nm_address(symbol, program):
    out = subprocess.run(["nm", program], capture_output=True, text=True,
                         check=True).stdout
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[2] == symbol:
            return int(fields[0], 16)
    raise AssertionError("no symbol " + symbol)


class Jit(KezTestCase):
    def kez(self, program, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv += ["--args", os.path.join(FIXTURES, program), IMAGE]
        return self.run_kez(*argv, timeout=120)

    def test_registered_code_takes_breakpoints_and_unwinds(self):
        function = nm_address("jit_function", IMAGE)
        for program in ("jithost", "jithost-pie"):
            with self.subTest(program=program):
                p = self.kez(program, "set breakpoint pending on",
                             "break jit_function", "run", "bt",
                             "info symbol %#x" % function,
                             "break jithost.c:%d" % (line_of("jithost.c",
                                                             "call-jit") + 1),
                             "continue", "continue",
                             "info symbol %#x" % function)
                out = p.stdout
                self.assertRegex(out, r"\nBreakpoint 1, jit_function "
                                 r"\(x=14\) at \S*jitcode\.c:%d\n"
                                 % line_of("jitcode.c", "jit-body"))
                self.assertRegex(out, r"#0 +jit_function \(x=14\) at "
                                 r"\S*jitcode\.c:%d\n#1 +0x[0-9a-f]+ in main "
                                 r"\(.*\) at \S*jithost\.c:%d\n"
                                 % (line_of("jitcode.c", "jit-body"),
                                    line_of("jithost.c", "call-jit")))
                self.assertIn("jit_function in section .text of "
                              "<in-memory>\n", out)
                self.assertIn("jit 43\n", out)
                self.assertIn("withdrawn\n", out)
                self.assertIn("exited normally", out)
                # Withdrawn, the code has no symbols any more.
                self.assertIn("No symbol matches %#x." % function, out)

    def test_reader_reads_the_programs_own_format(self):
        reader = os.path.join(FIXTURES, "jitreader.so")
        function = nm_address("jit_function", IMAGE)
        for program in ("jithost", "jithost-pie"):
            with self.subTest(program=program):
                argv = ["-batch", "-nx", "-iex",
                        "set debug-file-directory /nonexistent"]
                for c in ("jit-reader-unload", "jit-reader-load",
                          "jit-reader-load %s"
                          % os.path.join(FIXTURES, "badreader.so"),
                          "jit-reader-load %s" % reader,
                          "jit-reader-load %s" % reader,
                          "set breakpoint pending on", "break jit_custom",
                          "run", "bt", "set debug jit 1", "flushregs",
                          "bt", "set debug jit 0", "continue",
                          "jit-reader-unload",
                          "jit-reader-unload"):
                    argv += ["-ex", c]
                argv += ["--args", os.path.join(FIXTURES, program), IMAGE,
                         "custom"]
                p = self.run_kez(*argv, timeout=120)
                out, err = p.stdout, p.stderr
                self.assertEqual(err.count("No JIT reader loaded."), 2)
                self.assertIn("No reader name provided.", err)
                self.assertIn("Reader version does not match KEZ version.",
                              err)
                self.assertIn("JIT reader already loaded.  Run "
                              "jit-reader-unload first.", err)
                # The reader's block and line mapping make the function.
                self.assertRegex(out, r"\nBreakpoint 1, 0x0*%x in jit_custom "
                                 r"\(\) at jitcustom\.src:7\n"
                                 % (function + 4))
                self.assertRegex(out, r"#0 +0x0*%x in jit_custom \(\) at "
                                 r"jitcustom\.src:7\n#1 +0x[0-9a-f]+ in main "
                                 r"\(.*\) at \S*jithost\.c:%d\n"
                                 % (function + 4,
                                    line_of("jithost.c", "call-jit")))
                self.assertIn("jit 43\n", out)
                # The reader unwinds its own frame.
                self.assertIn("Successfully unwound frame using JIT "
                              "reader.\n", out + err)

    def test_reader_that_declines_leaves_the_object_file_path(self):
        p = self.kez("jithost", "jit-reader-load %s"
                     % os.path.join(FIXTURES, "jitreader.so"),
                     "set breakpoint pending on", "break jit_function",
                     "run", "bt 1")
        self.assertRegex(p.stdout, r"\nBreakpoint 1, jit_function "
                         r"\(x=14\) at \S*jitcode\.c:%d\n"
                         % line_of("jitcode.c", "jit-body"))

    def test_breakpoint_in_withdrawn_code_waits_for_the_next_run(self):
        # The code goes away with its withdrawal at the end of a run and
        # with the process when the run is killed; each later run that
        # registers it again stops in it again.
        hit = re.compile(r"\nBreakpoint 1, jit_function \(x=14\) at ")
        for ending in ("continue", "kill"):
            with self.subTest(ending=ending):
                p = self.kez("jithost", "set breakpoint pending on",
                             "break jit_function", "run", ending,
                             "info breakpoints", "run", "info breakpoints",
                             "continue")
                self.assertEqual(len(hit.findall(p.stdout)), 2,
                                 p.stdout + p.stderr)
                self.assertNotIn("Error in re-setting breakpoint",
                                 p.stderr)
                # Between the runs the breakpoint waits for the code.
                self.assertRegex(p.stdout, r"\n1 +breakpoint +keep y +"
                                 r"<PENDING> +jit_function\n")
                self.assertIn("exited normally", p.stdout)

    def test_debug_setting(self):
        p = self.kez("jithost", "show debug jit", "set debug jit 1",
                     "show debug jit", "run")
        self.assertIn("JIT debugging is 0.\nJIT debugging is 1.\n", p.stdout)
        self.assertRegex(p.stdout + p.stderr, r"jit_register_code, "
                         r"symfile_addr = 0x[0-9a-f]+, symfile_size = %d\n"
                         % os.path.getsize(IMAGE))


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
