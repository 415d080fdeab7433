"""End-to-end tests of breakpoints and run control: the debugger starts,
stops, steps and finishes a real program, in batch mode and through a
pseudo-terminal."""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "runctl", "runctl.c")


def fixture(name="runctl"):
    return os.path.join(FIXTURES, name)


def line_of(marker):
    """The line number of the source line carrying MARKER."""
    with open(SOURCE) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


def source_text(marker):
    with open(SOURCE) as f:
        return f.readlines()[line_of(marker) - 1].rstrip("\n")


def nm_address(symbol, program):
    out = subprocess.run(["nm", program], capture_output=True, text=True,
                         check=True).stdout
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[2] == symbol:
            return int(fields[0], 16)
    raise AssertionError("no symbol " + symbol)


# A stop at the start of a line of main, with the frame and the source
# line.
def frame_re(function, marker):
    return (r"%s \(.*\) at \S*runctl\.c:%d\n%d\t%s\n"
            % (function, line_of(marker), line_of(marker),
               re.escape(source_text(marker))))


class RunControl(KezTestCase):
    def kez(self, *commands, args=(), program=None):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv += ["--args", program or fixture()] + list(args)
        return self.run_kez(*argv, timeout=60)

    def test_break_run_next_step_finish_continue_to_exit(self):
        p = self.kez("handle SIGUSR1 nostop noprint pass", "break main",
                     "run", "next", "next", "break %d" % line_of("loop-body"),
                     "continue", "step", "finish", "next", "delete",
                     "continue")
        out = p.stdout
        self.assertRegex(out, r"Breakpoint 1 at 0x[0-9a-f]+: file \S*runctl"
                         r"\.c, line %d\.\n" % line_of("main-body"))
        self.assertRegex(out, r"\nBreakpoint 1, " + frame_re("main",
                                                             "main-body"))
        self.assertRegex(out, r"\n%d\t%s\n" % (line_of("first-line"),
                                              re.escape(source_text(
                                                  "first-line"))))
        self.assertRegex(out, r"\nBreakpoint 2, " + frame_re("main",
                                                             "loop-body"))
        # step enters add past its prologue; finish comes back with the
        # value; next ends the line in the caller.
        self.assertRegex(out, "\n" + frame_re("add", "add-body"))
        self.assertRegex(out, r"\n0x[0-9a-f]+ in main \(.*\) at \S*runctl"
                         r"\.c:%d\n" % line_of("loop-body"))
        self.assertIn("Value returned is $1 = 0\n", out)
        self.assertRegex(out, r"\n%d\t%s\n" % (line_of("loop-head"),
                                              re.escape(source_text(
                                                  "loop-head"))))
        self.assertIn("sum 10 usr1 2\n", out)
        self.assertRegex(out, r"\[Inferior 1 \(process \d+\) exited with "
                         r"code 012\]\n")
        self.assertEqual(p.stderr, "")

    def test_floating_point_state_survives_steps_that_never_read_it(self):
        # The registers a stop reads are the only ones written back when
        # the thread steps on: the floating-point state, read once at the
        # breakpoint and never again, keeps what the program puts there,
        # its rounding mode too, through every next and stepi.
        for name in ("fpstep", "fpstep-pie"):
            with self.subTest(program=name):
                alone = subprocess.run([fixture(name)], capture_output=True,
                                       text=True, check=True).stdout
                self.assertRegex(alone, r"^fp \S+ \S+\n$")
                p = self.kez("break fp_work", "run", "print $mxcsr",
                             "print $xmm0.v2_int64[0]", "next", "next",
                             "next", "next", "stepi 25", "next", "next",
                             "continue", program=fixture(name))
                self.assertIn("[ IM DM ZM OM UM PM ]", p.stdout)
                self.assertIn("\n" + alone, p.stdout)
                self.assertIn("exited normally]", p.stdout)

    def test_signal_stops_by_default(self):
        p = self.kez("run", "continue", "continue")
        self.assertIn("\nProgram received signal SIGUSR1, User defined "
                      "signal 1.\n", p.stdout)
        # Both signals reach the program.
        self.assertIn("sum 10 usr1 2\n", p.stdout)
        self.assertIn("exited with code 012]\n", p.stdout)

    def test_handle_nostop_noprint_pass_counts_the_signals(self):
        p = self.kez("handle SIGUSR1 nostop noprint pass", "run")
        self.assertNotIn("Program received signal", p.stdout)
        self.assertIn("sum 10 usr1 2\n", p.stdout)
        p = self.kez("handle SIGUSR1 nostop noprint nopass", "run")
        self.assertIn("sum 10 usr1 0\n", p.stdout)

    def test_signal_command_delivers_or_discards(self):
        # The first signal is discarded, the second delivered.
        p = self.kez("run", "signal 0", "signal SIGUSR1")
        self.assertEqual(p.stdout.count("Program received signal SIGUSR1"),
                         2)
        self.assertIn("sum 10 usr1 1\n", p.stdout)

    def test_file_line_tbreak_and_address_breakpoints(self):
        add = nm_address("add", fixture())
        p = self.kez("handle SIGUSR1 nostop noprint pass",
                     "break runctl.c:%d" % line_of("after-loop"),
                     "tbreak add", "break *0x%x" % add, "run", "continue",
                     "continue", "info program", "delete 3", "continue",
                     "continue")
        out = p.stdout
        self.assertRegex(out, r"Breakpoint 1 at 0x[0-9a-f]+: file \S*runctl"
                         r"\.c, line %d\.\n" % line_of("after-loop"))
        self.assertRegex(out, r"Temporary breakpoint 2 at 0x[0-9a-f]+: file "
                         r"\S*runctl\.c, line %d\.\n" % line_of("add-body"))
        self.assertRegex(out, r"Breakpoint 3 at 0x%x: file \S*runctl\.c, "
                         r"line \d+\.\n" % add)
        # The breakpoint at the function's first instruction comes first.
        self.assertRegex(out, r"\nBreakpoint 3, add \(.*\) at \S*runctl\.c:"
                         r"\d+\n")
        self.assertRegex(out, r"\nTemporary breakpoint 2, " +
                         frame_re("add", "add-body"))
        self.assertIn("It stopped at breakpoint 3.\n", out)
        self.assertRegex(out, r"\nBreakpoint 1, " + frame_re("main",
                                                             "after-loop"))
        self.assertIn("exited with code 012]\n", out)

    def test_hardware_breakpoints(self):
        # Hardware breakpoints need the process's debug registers.
        p = self.kez("hbreak add")
        self.assertEqual(p.stderr,
                         "No hardware breakpoint support in the target.\n")
        p = self.kez("handle SIGUSR1 nostop noprint pass", "break main",
                     "run", "hbreak add", "thbreak %d" % line_of("after-loop"),
                     "continue", "delete 2", "continue", "continue")
        out = p.stdout
        self.assertRegex(out, r"Hardware assisted breakpoint 2 at 0x[0-9a-f]+:"
                         r" file \S*runctl\.c, line %d\.\n"
                         % line_of("add-body"))
        self.assertRegex(out, r"\nBreakpoint 2, " + frame_re("add",
                                                             "add-body"))
        self.assertRegex(out, r"\nTemporary breakpoint 3, " +
                         frame_re("main", "after-loop"))
        self.assertIn("exited with code 012]\n", out)

    def test_debug_registers_reach_threads_never_looked_at(self):
        # The workers wait in the C library while the main thread stops
        # in ready; nothing reads their registers there.  A hardware
        # breakpoint or watchpoint set then must reach them as they run,
        # and one deleted then must leave them.
        reached = r"\nBreakpoint 2, reached \(id=[123]\) at "
        written = (r"\nHardware watchpoint 2: shared\n\nOld value = \d+\n"
                   r"New value = [123]\d\n(0x[0-9a-f]+ in )?worker \(")
        cases = (
            ("hbreak", ("break ready", "run", "hbreak reached", "continue",
                        "continue", "continue", "continue"),
             [reached] * 3),
            ("watch", ("break ready", "run", "watch shared", "continue"),
             [written]),
            ("deleted watch", ("break main", "run", "watch shared",
                               "break ready", "continue", "delete 2",
                               "continue"), []))
        for name in ("hwthreads", "hwthreads-pie"):
            for kind, commands, stops in cases:
                with self.subTest(program=name, kind=kind):
                    p = self.kez(*commands, program=fixture(name))
                    out = p.stdout
                    pos = 0
                    for stop in stops:
                        m = re.compile(stop).search(out, pos)
                        self.assertIsNotNone(m, out)
                        pos = m.end()
                    self.assertNotIn("SIGTRAP", out)
                    if kind != "watch":
                        self.assertRegex(out, r"\nworkers done, shared "
                                         r"[123]2\n")
                        self.assertIn("exited normally]", out)

    def test_until_and_advance_in_the_loop(self):
        p = self.kez("handle SIGUSR1 nostop noprint pass",
                     "break %d" % line_of("loop-body"), "run", "delete",
                     "until", "advance %d" % line_of("after-loop"),
                     "continue")
        out = p.stdout
        # until at the loop's last line goes on to the loop's increment,
        # stepping over the call; advance runs the remaining iterations.
        self.assertRegex(out, r"\n%d\t%s\n" % (line_of("loop-head"),
                                              re.escape(source_text(
                                                  "loop-head"))))
        self.assertRegex(out, r"\n" + frame_re("main", "after-loop"))
        self.assertIn("sum 10 usr1 2\n", out)
        self.assertIn("exited with code 012]\n", out)

    def test_jump_skips_lines(self):
        p = self.kez("handle SIGUSR1 nostop noprint pass",
                     "break %d" % line_of("after-loop"), "run",
                     "jump %d" % line_of("return-line"))
        self.assertNotIn("sum 10", p.stdout)
        self.assertIn("exited with code 012]\n", p.stdout)

    def test_crash_is_reported_where_it_happened(self):
        p = self.kez("handle SIGUSR1 nostop noprint pass", "run", "kill",
                     "info program", args=["crash"])
        self.assertIn("\nProgram received signal SIGSEGV, Segmentation "
                      "fault.\n", p.stdout)
        self.assertRegex(p.stdout, frame_re("main", "crash-line"))
        self.assertIn("The program being debugged is not being run.\n",
                      p.stdout)

    def test_arguments_and_environment_reach_the_program(self):
        p = self.kez("set args first \"second arg\"",
                     "set environment RUNCTL_VAR = from kez",
                     "handle SIGUSR1 nostop noprint pass", "run")
        self.assertIn("arg 1: first\narg 2: second arg\n", p.stdout)
        self.assertIn("env: from kez\n", p.stdout)
        p = self.kez("set environment RUNCTL_VAR again",
                     "unset environment RUNCTL_VAR",
                     "handle SIGUSR1 nostop noprint pass", "run")
        self.assertIn("env: (unset)\n", p.stdout)

    def test_position_independent_program(self):
        p = self.kez("break add", "run", "continue 5", "continue",
                     "continue", program=fixture("runctl-pie"))
        self.assertRegex(p.stdout, r"\nBreakpoint 1, " + frame_re(
            "add", "add-body"))
        # Four crossings ignored, the fifth call never comes; the signals
        # stop the program.
        self.assertIn("Program received signal SIGUSR1", p.stdout)
        self.assertEqual(p.stdout.count("\nBreakpoint 1, "), 1)

    def test_displaced_stepping_on_steps_through_the_scratch_pad(self):
        # With the setting on, each breakpoint is stepped over through a
        # copy of its instruction at the program's entry point, and the
        # program runs as without it.
        for program in ("runctl", "runctl-pie"):
            with self.subTest(program=program):
                p = self.kez("show displaced-stepping",
                             "set displaced-stepping on",
                             "set debug displaced on",
                             "handle SIGUSR1 nostop noprint pass",
                             "break add", "run", "continue", "delete",
                             "continue", program=fixture(program))
                self.assertIn("Debugger's willingness to use displaced "
                              "stepping to step over breakpoints is auto "
                              "(currently off).\n", p.stdout)
                self.assertEqual(p.stdout.count("\nBreakpoint 1, add "), 2)
                self.assertIn("sum 10 usr1 2\n", p.stdout)
                self.assertIn("exited with code 012]\n", p.stdout)
                entry = int(re.search(
                    r"Entry point address:\s+0x([0-9a-f]+)",
                    subprocess.run(["readelf", "-h", fixture(program)],
                                   capture_output=True, text=True,
                                   check=True).stdout).group(1), 16)
                pads = re.findall(r"displaced: displaced pc to 0x([0-9a-f]+)",
                                  p.stdout + p.stderr)
                # The step off the first hit.
                self.assertEqual(len(pads), 1, p.stdout + p.stderr)
                # The entry point (of the copy loaded elsewhere, for PIE).
                pad = int(pads[0], 16)
                if program == "runctl":
                    self.assertEqual(pad, entry)
                else:
                    self.assertEqual(pad & 0xfff, entry & 0xfff)

    def test_start_stops_at_main_once(self):
        p = self.kez("start", "info program", "continue", "continue")
        self.assertRegex(p.stdout, r"^Temporary breakpoint 1 at 0x[0-9a-f]+: "
                         r"file \S*runctl\.c, line %d\.\n"
                         % line_of("main-body"))
        self.assertRegex(p.stdout, r"\nTemporary breakpoint 1, " +
                         frame_re("main", "main-body"))
        self.assertIn("It stopped at a breakpoint that has since been "
                      "deleted.\n", p.stdout)
        self.assertEqual(p.stdout.count("Temporary breakpoint 1, "), 1)

    def test_stop_hook_runs_before_each_stop_report(self):
        script = self.write(os.path.join(self.tmp, "hook.kez"),
                            "define hook-stop\necho hook ran\\n\nend\n")
        p = self.run_kez("-batch", "-nx", "-x", script, "-ex", "break add",
                         "-ex", "run", "-ex", "continue", "-ex", "kill",
                         fixture())
        self.assertEqual(p.stdout.count("hook ran\n\nBreakpoint 1, add "),
                         2, p.stdout)

    def test_stops_in_other_threads_switch_to_them(self):
        threads = os.path.join(os.environ.get("KEZ_NATIVE_FIXTURES", ""),
                               "threads")
        p = self.kez("break worker", "run", "continue", "continue",
                     "continue", program=threads)
        out = p.stdout
        # All-stop: a stop in a thread other than the last one's announces
        # the switch once, before the stop.
        self.assertRegex(out, r"\[Switching to Thread \d+\.0x[0-9a-f]+\]\n"
                         r"\nBreakpoint 1, worker ")
        self.assertRegex(out, r"\[Switching to Thread \d+\.0x[0-9a-f]+\]\n"
                         r"main \(\) at ")
        self.assertIn("exited with code 07]\n", out)

    def test_termination_request_ends_a_session_waiting_on_the_program(self):
        # The program runs on without reporting anything; a SIGTERM to
        # the debugger alone must end the session and the program.
        p = subprocess.Popen([kez_e2e.KEZ, "-batch", "-nx", "-iex",
                              "set debug-file-directory /nonexistent",
                              "-ex", "run", "--args", "/bin/sleep", "300"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True)
        try:
            # Wait until the program is running under the debugger.
            deadline = time.monotonic() + 30
            child = None
            while child is None and time.monotonic() < deadline:
                out = subprocess.run(["pgrep", "-P", str(p.pid)],
                                     capture_output=True, text=True).stdout
                child = out.split()[0] if out.split() else None
                time.sleep(0.1)
            self.assertIsNotNone(child)
            p.terminate()
            _, err = p.communicate(timeout=30)
            # The status says the session ended on the signal, and
            # nothing complains on the way out.
            self.assertEqual(p.returncode, 128 + 15)
            self.assertNotIn("Exception ignored", err)
            self.assertNotIn("KeyboardInterrupt", err)

            def program_alive():
                try:
                    with open("/proc/%s/status" % child) as f:
                        return "zombie" not in f.read()
                except OSError:
                    return False
            # A killed program takes a moment to go.
            deadline = time.monotonic() + 30
            while program_alive() and time.monotonic() < deadline:
                time.sleep(0.05)
            self.assertFalse(program_alive())
        finally:
            if p.poll() is None:
                p.kill()
                p.communicate()

    def test_kill_ends_a_program_with_threads(self):
        # The threads end together with the program's first thread; the
        # debugger collects them all.  Several rounds, as the order in
        # which they end varies.
        threads = os.path.join(os.environ.get("KEZ_NATIVE_FIXTURES", ""),
                               "threads")
        p = self.kez("break worker", *(["run", "kill"] * 5),
                     "info program", program=threads)
        self.assertEqual(p.stdout.count("\nBreakpoint 1, worker "), 5,
                         p.stdout)
        self.assertIn("The program being debugged is not being run.\n",
                      p.stdout)

    def test_return_child_result_gives_the_exit_code(self):
        p = self.run_kez("-batch", "-nx", "-return-child-result", "-ex",
                         "handle SIGUSR1 nostop noprint pass", "-ex", "run",
                         fixture())
        self.assertEqual(p.returncode, 10, p.stderr)

    def test_second_inferior_waits_for_the_first_process(self):
        # The native target follows one process: running a second
        # inferior while the first has its process is refused at once
        # (it used to wait for ever), the first goes on undisturbed, and
        # once it has exited the second runs.
        p = self.kez("handle SIGUSR1 nostop noprint pass", "break add",
                     "run", "add-inferior -exec " + fixture("runctl-pie"),
                     "inferior 2", "run", "info inferiors", "inferior 1",
                     "delete", "continue", "inferior 2", "break main",
                     "run", "continue")
        out, err = p.stdout, p.stderr
        self.assertIn("The native target debugs one process at a time; "
                      "kill or detach the other inferior's process first.\n",
                      err)
        self.assertRegex(out, r"\* 2 +<null> +\S*runctl-pie *\n +1 +process "
                         r"\d+ +\S*runctl *\n")
        self.assertRegex(out, r"\[Inferior 1 \(process \d+\) exited with "
                         r"code 012\]\n")
        self.assertRegex(out, r"\nBreakpoint 2, main \(.*\) at \S*runctl\.c:")
        self.assertRegex(out, r"\[Inferior 2 \(process \d+\) exited with "
                         r"code 012\]\n")

    def test_commands_without_a_program(self):
        p = self.kez("next", "finish", "continue", "info program")
        self.assertEqual(p.stderr, "The program is not being run.\n" * 3)
        self.assertEqual(p.stdout,
                         "The program being debugged is not being run.\n")


PLT_SOURCES = os.path.join(os.path.dirname(SOURCE))


def rehit_line(marker):
    with open(os.path.join(os.path.dirname(SOURCE), "rehit.c")) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


class ThreadSwitchAtABreakpoint(KezTestCase):
    """All-stop: the thread that reported a breakpoint steps past it when
    the program goes on, whichever thread the user selected meanwhile;
    the breakpoint is not reported again.  Repeated, since which thread
    runs first varies."""

    ROUNDS = 3
    kez = RunControl.kez

    def test_continue_from_another_thread(self):
        for program in ("rehit", "rehit-pie"):
            for _ in range(self.ROUNDS):
                with self.subTest(program=program):
                    p = self.kez("break bad", "run", "thread 1", "continue",
                                 "info breakpoints", "kill",
                                 program=fixture(program))
                    out = p.stdout
                    self.assertEqual(out.count("\nBreakpoint 1, bad ("), 1,
                                     out)
                    self.assertIn("[Switching to thread 1 ", out)
                    # The worker goes on to its crash.
                    self.assertRegex(
                        out, r"\nProgram received signal SIGSEGV, "
                        r"Segmentation fault\.\n\[Switching to Thread "
                        r"[^\]]+\]\nworker \(arg=0x2\) at \S*rehit\.c:%d\n"
                        % rehit_line("crash-line"))
                    self.assertIn("\tbreakpoint already hit 1 time\n", out)

    def test_next_in_another_thread(self):
        # The selected thread steps its lines; the worker may run on past
        # the breakpoint meanwhile, and is not reported there again.
        spin, turn = rehit_line("main-spin"), rehit_line("main-turn")
        for program in ("rehit", "rehit-pie"):
            for _ in range(self.ROUNDS):
                with self.subTest(program=program):
                    p = self.kez("break bad", "run", "thread 1", "next",
                                 "next", "thread", "info breakpoints",
                                 "kill", args=("wait",),
                                 program=fixture(program))
                    out = p.stdout
                    self.assertEqual(out.count("\nBreakpoint 1, bad ("), 1,
                                     out)
                    after = out.split("[Switching to thread 1 ", 1)[1]
                    lines = re.findall(r"^(\d+)\t", after, re.M)
                    # The frame line of "thread 1", then one per next.
                    self.assertEqual(len(lines), 3, out)
                    for line in lines:
                        self.assertIn(int(line), (spin, turn), out)
                    self.assertNotIn("[Switching to Thread", after)
                    self.assertIn("[Current thread is 1 ", after)
                    self.assertIn("\tbreakpoint already hit 1 time\n", out)


def plt_line(source, marker):
    with open(os.path.join(PLT_SOURCES, source)) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


class SharedLibraryCalls(KezTestCase):
    def kez(self, program, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv += ["--args", fixture(program)]
        return self.run_kez(*argv, timeout=60)

    def test_step_enters_a_library_function_through_its_stub(self):
        # The first call goes through a stub that the dynamic linker
        # still has to bind (except in plt-now), the second through a
        # bound one; both times step stops in the library's function
        # past its prologue, and finish comes back with its value.
        body = plt_line("pltlib.c", "lib-body")
        for program in ("plt", "plt-pie", "plt-now"):
            with self.subTest(program=program):
                p = self.kez(program, "break main", "run", "step", "bt",
                             "finish", "next", "step", "finish", "next",
                             "next", "continue")
                out = p.stdout
                entered = re.findall(
                    r"\nlib_twice \(x=(\d+)\) at \S*pltlib\.c:%d\n%d\t"
                    % (body, body), out)
                self.assertEqual(entered, ["4", "8"])
                self.assertRegex(out, r"#1  0x[0-9a-f]+ in main \(.*\) at "
                                 r"\S*plt\.c:%d\n"
                                 % plt_line("plt.c", "first-call"))
                self.assertIn("Value returned is $1 = 8\n", out)
                self.assertIn("Value returned is $2 = 16\n", out)
                self.assertIn("twice 8 16 1\n", out)
                self.assertIn("exited normally]", out)

    def test_step_over_library_functions_without_lines(self):
        # strlen (an indirect function, first called through a stub not
        # bound yet) and printf have no line information: step goes over
        # them to the next line of main.
        ifunc = plt_line("plt.c", "ifunc-call")
        for program in ("plt", "plt-pie", "plt-now"):
            with self.subTest(program=program):
                p = self.kez(program, "break %d" % ifunc, "run", "step",
                             "step", "bt", "continue")
                out = p.stdout
                self.assertRegex(out, r"\n%d\t  printf .*\n%d\t  return 0;\n"
                                 r"#0  main \(" % (ifunc + 1, ifunc + 2))
                self.assertNotIn("Single stepping until exit", out)
                self.assertIn("twice 8 16 1\n", out)


class Interactive(KezTestCase):
    def test_ctrl_c_interrupts_a_running_program(self):
        import pexpect
        child = pexpect.spawn(kez_e2e.KEZ,
                              ["-nx", "-iex",
                               "set debug-file-directory /nonexistent",
                               "--args", fixture(), "wait"],
                              env=self.env, cwd=self.cwd, timeout=30,
                              encoding="utf-8")
        try:
            child.expect(r"\(kez\) ")
            child.sendline("run")
            child.expect(r"\[New Thread (\d+)\.")
            pid = int(child.match.group(1))
            child.expect(r"env: \(unset\)")
            self.assertTrue(kez_e2e.wait_until_running(pid))
            child.sendintr()
            child.expect("Program received signal SIGINT, Interrupt.")
            child.expect(r"\(kez\) ")
            child.sendline("kill")
            child.expect(r"\(y or n\) ")
            child.sendline("y")
            child.expect(r"\(kez\) ")
            child.sendline("info program")
            child.expect("The program being debugged is not being run.")
            child.sendline("quit")
            child.expect(pexpect.EOF)
        finally:
            child.close(force=True)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
