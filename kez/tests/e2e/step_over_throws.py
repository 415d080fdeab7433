"""End-to-end tests of execution commands over a C++ throw in a program
linked with the shared C++ runtime, whose unwinder keeps no debugging
hook: next, step, until and finish stop in the thread that stepped, at
the handler that catches the exception, when that handler is in the
frame the command began in or outside it; a handler below that frame is
followed, and a throw that nothing catches ends the program as ever.
Natively and over kezstub, the program started by the debugger or
attached to, single-threaded and with workers, plain and
position-independent."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
DEBUG_FILES = "set debug-file-directory /nonexistent"
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                      "fixtures", "nonlocal", "workqueue.cc")


def line(marker):
    return kez_e2e.source_line(SOURCE, "/* %s */" % marker)


THREAD = 'printf "thread %d\\n", $_thread'

# The ways the program is debugged: started by kez or by the stub, or
# attached to by either.
HOWS = ("run", "stub", "attach", "stub-attach")


class Session:
    """kez in batch mode on the work queue, its output and the program's."""

    def __init__(self, test, how, pie, args, commands):
        program = os.path.join(FIXTURES, "workqueue" + ("-pie" if pie else ""))
        self.stub = prog = None
        if how in ("attach", "stub-attach"):
            go = os.path.join(test.cwd, "go")
            if os.path.exists(go):
                os.unlink(go)
            prog = subprocess.Popen([program] + args + ["wait"],
                                    stdout=subprocess.PIPE, text=True,
                                    cwd=test.cwd)
            test.procs.append(prog)
            pid = int(re.match(r"ready (\d+)\n",
                               prog.stdout.readline()).group(1))
            if how == "attach":
                start = ["attach %d" % pid]
            else:
                port, self.stub = test.start_stub(
                    str(pid), options=["--once", "--attach"])
                start = ["target remote 127.0.0.1:%d" % port]
            # The breakpoints are in before the program starts its work.
            setup, rest = commands
            commands = start + setup + ["shell touch go", "continue"] + rest
        elif how == "stub":
            port, self.stub = test.start_stub(program, *args,
                                              options=["--once"])
            setup, rest = commands
            commands = (["target remote 127.0.0.1:%d" % port] + setup
                        + ["continue"] + rest)
        else:
            setup, rest = commands
            commands = setup + ["run " + " ".join(args)] + rest
        argv = ["-batch", "-nx", "-iex", DEBUG_FILES, program]
        for c in commands:
            argv += ["-ex", c]
        proc = test.run_kez(*argv, timeout=120)
        self.out = proc.stdout
        self.err = proc.stderr
        # What the program printed: through kez's terminal when kez
        # started it, else on its own output or the stub's.
        self.program_out = self.out + self.err
        if prog is not None:
            self.program_out = prog.stdout.read()
            prog.wait(timeout=60)
        elif self.stub is not None:
            self.program_out = (self.stub.early_output
                                + self.stub.stdout.read().decode(
                                    errors="replace"))
            self.stub.wait(timeout=60)


class StepsOverThrows(KezTestCase):
    # A command at the throw for the value 3 (or over the call that
    # throws it): where it is stopped, and the command.
    COMMANDS = (
        ("throw-line", "next"),
        ("throw-line", "step"),
        ("throw-line", "until"),
        ("throw-line", "finish"),
        ("process-call", "next"),
    )

    def check_stepped_to_the_handler(self, how, pie, workers, where, command):
        s = Session(self, how, pie, [workers], (
            ["break workqueue.cc:%d if v == 3" % line(where)],
            [THREAD, "delete", command, THREAD, "bt 1", "print v",
             "continue"]))
        out = s.out
        self.assertRegex(out, r"Breakpoint 1, (process \(v=3\)|work \(\))",
                         out[-3000:] + s.err[-2000:])
        threads = re.findall(r"^thread (\d+)$", out, re.M)
        self.assertEqual(len(threads), 2, out[-3000:] + s.err[-2000:])
        # In the thread that stepped, in the handler that caught the
        # throw for 3, not at the end of the program nor at a later call:
        # a step at the first line of the handler, a finish where the
        # runtime's entry into the handler returns.
        self.assertEqual(threads[0], threads[1], out[-3000:])
        if command == "finish":
            at = r"0x[0-9a-f]+ in work \(\) at \S*workqueue\.cc:%d" % line(
                "catch-line")
        else:
            at = r"work \(\) at \S*workqueue\.cc:%d" % line("handler-line")
        self.assertRegex(out, r"\n#0  %s\n\$\d+ = 3\n" % at, out[-3000:])
        self.assertNotIn("Value returned", out)
        # The program went on as if undisturbed.
        self.assertRegex(out, r"\[Inferior 1 \((process \d+|Remote target)"
                         r"\) exited normally\]", out[-3000:])
        self.assertIn("processed 60, thrown 10\nguarded -1\n", s.program_out)
        self.assertNotIn("internal-error", out + s.err)

    def test_steps_stop_at_the_handler(self):
        n = 0
        for how in HOWS:
            for workers in ("0", "4"):
                for where, command in self.COMMANDS:
                    n += 1
                    with self.subTest(how=how, workers=workers, where=where,
                                      command=command):
                        self.check_stepped_to_the_handler(
                            how, n % 2 == 0, workers, where, command)

    def test_a_handler_below_the_step_is_followed(self):
        # guarded () catches what it throws itself: the next over its call
        # ends on the following line of main.
        for n, how in enumerate(("run", "stub")):
            with self.subTest(how=how):
                s = Session(self, how, n % 2 == 1, ["4"], (
                    ["break workqueue.cc:%d" % line("guard-line")],
                    ["next", "print g", "continue"]))
                self.assertRegex(s.out, r"\n%d\t[^\n]*after-guard \*/\n"
                                 r"\$1 = -1\n" % line("after-guard"),
                                 s.out[-3000:])
                self.assertIn("guarded -1\n", s.program_out)

    def test_a_throw_nothing_catches_ends_the_program(self):
        for n, how in enumerate(("run", "stub")):
            with self.subTest(how=how):
                s = Session(self, how, n % 2 == 0, ["0", "uncaught"], (
                    ["break workqueue.cc:%d" % line("uncaught-line")],
                    ["next", "bt 1"]))
                self.assertIn("Program received signal SIGABRT", s.out,
                              s.out[-3000:])
                self.assertIn("terminate called after throwing an instance "
                              "of 'std::runtime_error'", s.program_out)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
