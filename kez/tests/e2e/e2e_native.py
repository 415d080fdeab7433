"""Debugging real programs with the native target, driven by batch runs
of the debugger: breakpoints, stops, registers, exit codes, threads,
shared libraries (also pending breakpoints in them), faults, forks,
attaching and detaching, and the native target's settings."""
import os
import re
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

FIXTURES = os.environ.get("KEZ_NATIVE_FIXTURES", "")



def fixture(name):
    return os.path.join(FIXTURES, name)


class Native(KezTestCase):
    def kez(self, program, *commands, args=(), before=()):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in before:
            argv += ["-iex", c]
        for c in commands:
            argv += ["-ex", c]
        argv += ["--args", program] + list(args)
        return self.run_kez(*argv)


class Breakpoints(Native):
    def test_break_run_continue_to_exit(self):
        report = os.path.join(self.tmp, "report")
        p = self.kez(fixture("regs"), "break main", "run", "continue",
                     "info registers", "continue", args=[report])
        out = p.stdout
        self.assertRegex(out, r"Breakpoint 1 at 0x[0-9a-f]+[:\n]")
        self.assertRegex(out, r"\nBreakpoint 1, (0x[0-9a-f]+ in )?main \(")
        # The program's own breakpoint instruction, with the registers it
        # set just before.
        self.assertIn("\nProgram received signal SIGTRAP, "
                      "Trace/breakpoint trap.\n", out)
        self.assertRegex(out, r"\nr12 +0x123456789abcdef\s")
        self.assertRegex(out, r"\nrax +0xf0e0d0c0b0a0908\s")
        self.assertRegex(out, r"\[Inferior 1 \(process \d+\) exited with "
                         r"code 052\]\n")
        with open(report) as f:
            self.assertIn("r12 123456789abcdef\n", f.read())

    def test_next_steps_over_calls_line_by_line(self):
        source = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                              "fixtures", "native", "regs.c")
        with open(source) as f:
            lines = f.read().split("\n")

        def line_of(text):
            return next(i + 1 for i, l in enumerate(lines) if text in l)

        report = os.path.join(self.tmp, "report")
        p = self.kez(fixture("regs"), "break main", "run", "next", "next",
                     "kill", args=[report])
        first = line_of("FILE *out = fopen")
        second = line_of("if (out == NULL)")
        self.assertRegex(p.stdout, r"\n%d\t  FILE \*out = fopen" % first)
        self.assertRegex(p.stdout, r"\n%d\t  if \(out == NULL\)" % second)
        # The call was stepped over: the file exists already.
        self.assertTrue(os.path.exists(report))

    def test_position_independent_program(self):
        report = os.path.join(self.tmp, "report")
        p = self.kez(fixture("regs-pie"), "run", "break main", "continue",
                     args=[report])
        # The stop inside main names it at its run-time address, and a
        # breakpoint on main lands there too.
        m = re.search(r"\n(0x[0-9a-f]+) in main \(", p.stdout)
        self.assertIsNotNone(m, p.stdout + p.stderr)
        stop = int(m.group(1), 16)
        self.assertGreater(stop, 0x10000000)
        m = re.search(r"Breakpoint 1 at (0x[0-9a-f]+)", p.stdout)
        self.assertIsNotNone(m, p.stdout + p.stderr)
        self.assertLess(int(m.group(1), 16), stop)
        self.assertGreater(int(m.group(1), 16), stop - 0x1000)
        self.assertRegex(p.stdout, r"exited with code 052\]\n")

    def test_breakpoint_before_running_a_position_independent_program(self):
        report = os.path.join(self.tmp, "report")
        p = self.kez(fixture("regs-pie"), "break main", "run", "continue",
                     "continue", args=[report])
        # Set at the file's address, hit where the program was loaded.
        self.assertRegex(p.stdout, r"^Breakpoint 1 at 0x[0-9a-f]{1,5}[:\n]")
        self.assertRegex(p.stdout, r"\nBreakpoint 1, (0x[0-9a-f]+ in )?main \(")
        self.assertRegex(p.stdout, r"exited with code 052\]\n")

    def test_fault_is_reported_where_it_happened(self):
        p = self.kez(fixture("crash"), "run", "x/2x $sp", "kill")
        self.assertIn("\nProgram received signal SIGSEGV, "
                      "Segmentation fault.\n", p.stdout)
        self.assertRegex(p.stdout, r"\n0x[0-9a-f]+ in crash_here \(")

    def test_forked_child_runs_free(self):
        marker = os.path.join(self.tmp, "child")
        p = self.kez(fixture("fork"), "run", args=[marker])
        self.assertRegex(p.stdout, r"exited with code 07\]\n")
        with open(marker) as f:
            self.assertRegex(f.read(), r"^child \d+\n$")

    def test_program_that_replaces_itself_runs_on(self):
        # Without exec events the process simply goes on as the new image;
        # its output and exit code are the new image's.
        p = self.kez(fixture("exec"), "break main", "run", "continue")
        self.assertRegex(p.stdout, r"\nBreakpoint 1, main \(argc=1, ")
        first = re.search(r"^first image (\d+)$", p.stdout, re.M)
        self.assertIsNotNone(first, p.stdout)
        self.assertIn("second image %s\n" % first.group(1), p.stdout)
        self.assertIn("[Inferior 1 (process %s) exited with code 05]\n"
                      % first.group(1), p.stdout)
        self.assertEqual(p.stderr, "")

    def test_threads_appear(self):
        p = self.kez(fixture("threads"), "run", "continue")
        threads = re.findall(r"\[New Thread (\d+)\.0x([0-9a-f]+)\]\n",
                             p.stdout)
        self.assertEqual(len(threads), 3, p.stdout)
        self.assertEqual(len({pid for pid, _ in threads}), 1)
        self.assertRegex(p.stdout, r"exited with code 07\]\n")

    def test_threads_ended_by_a_fault_have_no_exit_code(self):
        # Main faults while both workers wait: the signal ends every
        # thread, and none of them exited with a code of its own.
        p = self.kez(fixture("threads"), "run", "set var fault_after_trap = 1",
                     "continue", "continue")
        out = p.stdout
        self.assertIn("\nProgram received signal SIGSEGV, "
                      "Segmentation fault.\n", out)
        workers = re.findall(r"\[New Thread (\d+\.0x[0-9a-f]+)\]\n",
                             out)[1:]
        self.assertEqual(len(workers), 2, out)
        for thread in workers:
            self.assertIn("[Thread %s exited]\n" % thread, out)
        self.assertNotIn("exited with code", out)
        self.assertIn("\nProgram terminated with signal SIGSEGV, "
                      "Segmentation fault.\nThe program no longer "
                      "exists.\n", out)


class Threads(Native):
    def test_breakpoint_hit_by_several_threads_then_deleted(self):
        # The threads reach meet together: the hits of the threads not
        # reported yet are void once the breakpoint or watchpoint is gone,
        # and none of them stops the program with a trap.
        for made in (["break meet", "run"],
                     ["break main", "run", "hbreak meet", "continue"],
                     ["break main", "run", "watch total", "continue"]):
            with self.subTest(made=made[-2]):
                p = self.kez(fixture("meet"), *made, "info threads",
                             "continue", "delete", "continue")
                out = p.stdout
                self.assertRegex(out, r"\n(Breakpoint \d, meet \(id=\d\) at "
                                 r"|Hardware watchpoint 2: total\n)")
                self.assertNotIn("SIGTRAP", out)
                # Every thread of the program is listed, and each of the
                # workers says it exited.
                pid = re.search(r"\[New Thread (\d+)\.0x", out).group(1)
                table = out.split("  Id   Target Id")[1].split("\n\n")[0]
                self.assertEqual(len(re.findall(r"\n[* ] +\d+ +Thread %s\.0x"
                                                % pid, table)), 9, table)
                self.assertEqual(len(re.findall(r"\[Thread %s\.0x[0-9a-f]+ "
                                                r"exited with code 0\]\n"
                                                % pid, out)), 8, out)
                self.assertIn("total 36\n", out)
                self.assertRegex(out, r"\[Inferior 1 \(process %s\) exited "
                                 r"normally\]\n" % pid)
                self.assertEqual(p.stderr, "")

    def test_breakpoint_hit_by_every_thread(self):
        # Each thread's hit is reported once, also those that came while
        # another thread stepped over the breakpoint.
        for made, number in ((["break meet", "run"], 1),
                             (["break main", "run", "hbreak meet"], 2)):
            with self.subTest(made=made[-1]):
                p = self.kez(fixture("meet"), *made, *["continue"] * 9)
                ids = re.findall(r"\nBreakpoint %d, meet \(id=(\d)\) at "
                                 % number, p.stdout)
                self.assertEqual(sorted(ids), [str(i) for i in range(1, 9)],
                                 p.stdout)
                self.assertNotIn("SIGTRAP", p.stdout)
                self.assertIn("total 36\n", p.stdout)

    def test_watchpoint_on_a_global_sees_every_thread(self):
        # The watchpoint is set before the threads exist: each one gets the
        # debug registers, and each store is one report.
        p = self.kez(fixture("meet"), "break main", "run", "watch total",
                     *["continue"] * 10)
        out = p.stdout
        changes = re.findall(r"Hardware watchpoint 2: total\n\nOld value = "
                             r"(\d+)\nNew value = (\d+)\n", out)
        self.assertEqual(len(changes), 8, out)
        self.assertEqual(changes[0][0], "0")
        self.assertEqual(changes[-1][1], "36")
        for (_, new), (old, _) in zip(changes, changes[1:]):
            self.assertEqual(new, old)
        self.assertIn("total 36\n", out)
        self.assertRegex(out, r"exited normally\]\n")


WATCH_SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                            "fixtures", "native", "watch.c")
WATCH_B2, WATCH_B4, WATCH_B8, WATCH_ODD = (
    kez_e2e.source_line(WATCH_SOURCE, text)
    for text in ("b2 = 0x200", "b4 = 0x40000", "b8 = 0x8", "odd.word = "))


class HardwareWatchpoints(Native):
    def test_each_size_and_unaligned_objects(self):
        # A watchpoint on every size, aligned or not (the unaligned fields
        # take several debug registers); the values reported are the ones
        # the program prints itself.
        cases = [
            ("watch", "b1", "Hardware watchpoint", "17", "18"),
            ("watch", "b2", "Hardware watchpoint", "513", "514"),
            ("watch", "b4", "Hardware watchpoint", "262145", "262146"),
            ("watch", "b8", "Hardware watchpoint", "34359738369",
             "34359738370"),
            ("watch", "odd.word", "Hardware watchpoint", "20481", "20482"),
            ("watch", "odd.half", "Hardware watchpoint", "97", "98"),
        ]
        for command, expr, kind, first, second in cases:
            with self.subTest(command=command, expr=expr):
                p = self.kez(fixture("watch"), "break main", "run",
                             "%s %s" % (command, expr), "continue",
                             "continue", "delete", "continue")
                out = p.stdout
                printed = re.findall(r"^%s (\d+)$" % re.escape(expr), out,
                                     re.M)
                self.assertEqual(printed, [first, second], out)
                self.assertRegex(out, r"%s 2: %s\n\nOld value = [^\n]*\n"
                                 r"New value = %s( '[^\n]*')?\n"
                                 % (re.escape(kind), re.escape(expr), first))
                self.assertRegex(out, r"Old value = %s( '[^\n]*')?\n"
                                 r"New value = %s( '[^\n]*')?\n"
                                 % (first, second))
                self.assertIn("done\n", out)
                self.assertEqual(p.stderr, "")

    def test_read_watchpoint_stops_at_the_read_only(self):
        p = self.kez(fixture("watch"), "break main", "run", "rwatch b4",
                     "continue", "delete", "continue")
        out = p.stdout
        self.assertIn("Hardware read watchpoint 2: b4\n\nValue = 262145\n",
                      out)
        self.assertNotIn("Old value", out)
        self.assertIn("sink 262145\n", out)

    def test_more_than_the_debug_registers_hold(self):
        # odd.word takes three registers, b8 and b2 one each: the last
        # request does not fit.  It is made all the same; resuming says so
        # once, and once it is deleted the others work.
        cases = [
            (["watch odd.word", "rwatch b8", "awatch b2"], 4,
             "Could not insert hardware watchpoint 4.\n",
             "Hardware read watchpoint 3: b8\n\nValue = 34359738369\n"),
            (["hbreak scoped", "hbreak watch.c:%d" % WATCH_B2,
              "hbreak watch.c:%d" % WATCH_B4, "hbreak watch.c:%d" % WATCH_B8,
              "hbreak watch.c:%d" % WATCH_ODD], 6,
             "Cannot insert hardware breakpoint 6.\n",
             "\nBreakpoint 3, main () at "),
        ]
        for made, last, complaint, works in cases:
            with self.subTest(last=last):
                p = self.kez(fixture("watch"), "break main", "run", *made,
                             "continue", "delete %d" % last, "continue")
                self.assertEqual(p.stderr,
                                 "Warning:\n" + complaint
                                 + "Could not insert hardware breakpoints:\n"
                                 "You may have requested too many hardware "
                                 "breakpoints/watchpoints.\n\n")
                self.assertIn(works, p.stdout)

    def test_hardware_breakpoint_and_watchpoint_out_of_scope(self):
        p = self.kez(fixture("watch"), "break main", "run", "hbreak scoped",
                     "continue", "watch local", "continue", "continue",
                     "continue", "continue", "continue")
        out = p.stdout
        self.assertRegex(out, r"Hardware assisted breakpoint 2 at 0x[0-9a-f]+"
                         r": file \S*watch\.c, line \d+\.\n")
        self.assertRegex(out, r"\nBreakpoint 2, scoped \(n=3\) at ")
        self.assertIn("Old value = 3\nNew value = 4\n", out)
        self.assertIn("Old value = 4\nNew value = 8\n", out)
        self.assertIn("\nWatchpoint 3 deleted because the program has left "
                      "the block in\nwhich its expression is valid.\n", out)
        self.assertIn("local 8\ndone\n", out)
        self.assertRegex(out, r"exited normally\]\n")


class SharedLibraries(Native):
    def test_libraries_at_start_after_a_load_and_after_an_unload(self):
        second = fixture("libsecond.so")
        p = self.kez(fixture("libs"), "break main", "run",
                     "info sharedlibrary", "continue", "info sharedlibrary",
                     "continue", "info sharedlibrary", "continue",
                     args=[second])
        tables = p.stdout.split("From                To                  "
                                "Syms Read   Shared Object Library\n")
        self.assertEqual(len(tables), 4, p.stdout)
        row = r"0x[0-9a-f]{16}  0x[0-9a-f]{16}  Yes[ (*)]* +%s\n"
        self.assertRegex(tables[1], row % re.escape(fixture("libfirst.so")))
        self.assertNotIn("libsecond.so", tables[1])
        self.assertRegex(tables[2], row % re.escape(second))
        self.assertNotIn("libsecond.so", tables[3])
        self.assertRegex(tables[3], row % re.escape(fixture("libfirst.so")))
        self.assertRegex(p.stdout, r"exited with code 014\]\n")

    def test_a_new_run_finds_the_libraries_where_it_loaded_them(self):
        # Each run loads the C library at an address of its own: the
        # library list and its symbols follow the new process.
        p = self.kez(fixture("libs"), "break main", "run", "x/i longjmp",
                     "run", "x/i longjmp", "info sharedlibrary",
                     args=[fixture("libsecond.so")])
        self.assertNotIn("Cannot access memory", p.stdout + p.stderr)
        self.assertEqual(len(re.findall(r"<(?:sig)?_?longjmp(?:\+\d+)?>:",
                                        p.stdout)), 2, p.stdout)
        self.assertEqual(p.stdout.count("libc.so.6\n"), 1, p.stdout)

    def test_pending_breakpoint_resolves_after_the_load(self):
        # The program stops at its own breakpoint instruction first.
        p = self.kez(fixture("libs"), "break libfn", "run", "continue",
                     "info registers", "continue", "continue",
                     before=["set breakpoint pending on"],
                     args=[fixture("libsecond.so")])
        self.assertRegex(p.stdout, r"\nBreakpoint 1, (0x[0-9a-f]+ in )?libfn "
                         r"\(")
        # The first argument of libfn.
        self.assertRegex(p.stdout, r"\nrdi +0x1\s")
        self.assertRegex(p.stdout, r"exited with code 014\]\n")

    def test_unloading_a_library_takes_its_breakpoints_out(self):
        second = fixture("libsecond.so")
        p = self.kez(fixture("libs"), "break libfn", "run", "continue",
                     "continue", "info breakpoints", "continue", "run",
                     "continue", "continue", "continue",
                     before=["set breakpoint pending on"], args=[second])
        warning = ('warning: Temporarily disabling breakpoints for '
                   'unloaded shared library "%s"\n' % second)
        # Once for each run's dlclose, and never again at the exits.
        self.assertEqual(p.stderr.count(warning), 2, p.stderr)
        # Out of the unloaded library the breakpoint waits again...
        self.assertRegex(p.stdout, r"\n1 +breakpoint +keep y +<PENDING> +"
                         r"libfn\n")
        # ...and the second run's load brings it back.
        self.assertEqual(len(re.findall(r"\nBreakpoint 1, (0x[0-9a-f]+ "
                                        r"in )?libfn \(", p.stdout)), 2,
                         p.stdout)
        self.assertEqual(p.stdout.count("exited with code 014]\n"), 2)

    def test_stops_at_library_events_say_what_changed(self):
        # The load and the unload of the second library each stop the
        # program and name the library; the program's own breakpoint
        # instructions stop it in between.
        second = fixture("libsecond.so")
        p = self.kez(fixture("libs"), "set stop-on-solib-events 1", "run",
                     "info sharedlibrary", "continue", "continue",
                     "continue", "continue", args=[second])
        self.assertIn("Stopped due to shared library event:\n"
                      "  Inferior loaded %s\n" % second, p.stdout)
        self.assertIn("Stopped due to shared library event:\n"
                      "  Inferior unloaded %s\n" % second, p.stdout)
        # The library is listed at the stop of its load.
        load = p.stdout.index("  Inferior loaded ")
        self.assertIn(second, p.stdout[load:].split("SIGTRAP")[0]
                      .split("Shared Object Library\n", 1)[1])
        self.assertRegex(p.stdout, r"exited with code 014\]\n")

    def test_nothing_loaded(self):
        p = self.kez(fixture("libs"), "info sharedlibrary")
        self.assertEqual(p.stdout,
                         "No shared libraries loaded at this time.\n")


class Inferiors(Native):
    def test_switching_between_a_live_and_an_empty_inferior(self):
        program = fixture("libs")
        p = self.kez(program, "run", "add-inferior", "inferior 2",
                     "remove-inferiors 1", "info inferiors", "inferior 1",
                     "kill inferiors 1", "info inferiors",
                     args=[fixture("libsecond.so")])
        pid = re.search(r"\[New Thread (\d+)\.", p.stdout).group(1)
        self.assertIn("[Switching to inferior 2 [<null>] (<noexec>)]\n",
                      p.stdout)
        self.assertIn("warning: Can not remove active inferior 1.\n",
                      p.stderr)
        self.assertRegex(p.stdout, r"\* 2 +<null> +\n  1 +process %s +%s \n"
                         % (pid, re.escape(program)))
        # Back in the live one: its thread and frame, with the frame's
        # level as the thread command shows it.
        self.assertRegex(p.stdout, r"\[Switching to inferior 1 \[process "
                         r"%s\] \(%s\)\]\n\[Switching to thread 1 \(Thread "
                         r"%s\.0x[0-9a-f]+\)\] \n#0  main \(argc=2, "
                         % (pid, re.escape(program), pid))
        self.assertRegex(p.stdout, r"\* 1 +<null> +%s \n"
                         % re.escape(program))


class Attach(Native):
    def test_attach_and_detach_leave_the_program_running(self):
        prog = subprocess.Popen([fixture("loop")])
        try:
            self.assertTrue(kez_e2e.wait_until_exec(prog.pid, fixture("loop")))
            p = self.kez(fixture("loop"), "attach %d" % prog.pid,
                         "info registers", "detach")
            self.assertRegex(p.stdout, r"\[New Thread %d\.0x" % prog.pid)
            self.assertRegex(p.stdout, r"\nrip +.*0x[0-9a-f]+")
            self.assertTrue(kez_e2e.wait_until_running(prog.pid))
            self.assertIsNone(prog.poll())
            with open("/proc/%d/status" % prog.pid) as f:
                state = re.search(r"State:\s+(\S)", f.read()).group(1)
            self.assertNotIn(state, "tT")
        finally:
            prog.send_signal(signal.SIGKILL)
            prog.wait(timeout=30)


class Settings(Native):
    def test_settings_print_their_lines(self):
        cases = [
            ("new-console", "off",
             "Creation of new console when creating child process is off.\n"),
            ("new-group", "on",
             "Creation of new group when creating child process is on.\n"),
            ("debugexec", "off",
             "Whether to display execution in child process is off.\n"),
            ("debugevents", "off",
             "Whether to display kernel events in child process is off.\n"),
            ("debugmemory", "off",
             "Whether to display memory accesses in child process is off.\n"),
            ("debugexceptions", "off",
             "Whether to display kernel exceptions in child process is "
             "off.\n"),
        ]
        for name, _, text in cases:
            p = self.kez(fixture("regs"), "show " + name)
            self.assertEqual(p.stdout, text, name)

    def test_debug_lines(self):
        report = os.path.join(self.tmp, "report")
        p = self.kez(fixture("regs"), "set debugevents on",
                     "set debugexceptions on", "set debugexec on", "run",
                     "continue", args=[report])
        out = p.stdout
        self.assertRegex(out, r"kez: kernel event for pid=\d+ tid=0x[0-9a-f]+"
                         r" code=CREATE_PROCESS_DEBUG_EVENT\)\n")
        self.assertRegex(out, r"ContinueDebugEvent \(cpid=\d+, ctid=0x[0-9a-f]+,"
                         r" DBG_CONTINUE\);\n")
        self.assertRegex(out, r"kez: Target exception EXCEPTION_BREAKPOINT "
                         r"at 0x[0-9a-f]+\n")
        self.assertRegex(out, r"kez: windows_resume \(pid=\d+, tid=\d+, "
                         r"step=0, sig=0\);\n")
        self.assertRegex(out, r"code=EXIT_PROCESS_DEBUG_EVENT\)\n")

    def test_running_image_and_thread_information_block(self):
        report = os.path.join(self.tmp, "report")
        p = self.kez(fixture("regs"), "break main", "run", "info target",
                     "p/x $_tlb", "kill", args=[report])
        m = re.search(r"\n\tUsing the running image of child Thread "
                      r"(\d+)\.0x([0-9a-f]+)\.\n", p.stdout)
        self.assertIsNotNone(m, p.stdout)
        # The main thread's id is the process id.
        self.assertEqual(int(m.group(1)), int(m.group(2), 16))
        self.assertRegex(p.stdout, r"\n\$1 = 0x[0-9a-f]{6,}\n")

    def test_selectors_need_a_stopped_thread(self):
        p = self.kez(fixture("regs"), "info w32 selector")
        self.assertEqual(p.stdout, "Impossible to display selectors now.\n")

    def test_dll_symbols_needs_a_name(self):
        p = self.kez(fixture("regs"), "dll-symbols")
        self.assertEqual(p.stderr, "dll-symbols requires a file name\n")


class Interrupt(Native):
    def test_ctrl_c_stops_the_running_program(self):
        import pexpect
        child = pexpect.spawn(kez_e2e.KEZ, ["-nx", "-q", "--args",
                                            fixture("loop")],
                              cwd=self.cwd, env=self.env, encoding="utf-8",
                              timeout=20)
        self.addCleanup(child.close, force=True)
        child.expect_exact("(kez) ")
        child.sendline("run")
        child.expect(r"\[New Thread (\d+)\.")
        pid = int(child.match.group(1))
        self.assertTrue(kez_e2e.wait_until_running(pid))
        child.sendintr()
        child.expect_exact("Program received signal SIGINT, Interrupt.")
        child.expect_exact("(kez) ")
        # Stopped, not gone.
        with open("/proc/%d/status" % pid) as f:
            self.assertRegex(f.read(), r"State:\s+t")
        self.kill_and_quit(child)

    def spawn_at_line(self):
        """A session at a terminal, stopped at the loop's line 11."""
        import pexpect
        child = pexpect.spawn(kez_e2e.KEZ, ["-nx", "-q", "-iex",
                                            "set debug-file-directory "
                                            "/nonexistent", "-iex",
                                            "set confirm off",
                                            fixture("loop")],
                              cwd=self.cwd, env=self.env, encoding="utf-8",
                              timeout=30)
        self.addCleanup(child.close, force=True)
        child.expect_exact("(kez) ")
        child.sendline("break 11")
        child.expect_exact("(kez) ")
        child.sendline("run")
        child.expect(r"\[New Thread (\d+)\.")
        pid = int(child.match.group(1))
        child.expect_exact("(kez) ")
        return child, pid

    @staticmethod
    def end_session(child):
        import pexpect
        child.sendline("kill")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def interrupt_the_run(self, child, pid):
        child.sendline("delete")
        child.expect_exact("(kez) ")
        child.sendline("continue")
        child.expect_exact("Continuing.")
        self.assertTrue(kez_e2e.wait_until_running(pid))
        child.sendintr()
        child.expect_exact("Program received signal SIGINT, Interrupt.")
        child.expect_exact("(kez) ")

    def test_ctrl_c_after_many_nexts_and_sigint_at_the_prompt(self):
        # Each "next" waits for the program several times; the run after
        # them still stops at Ctrl-C, and an interrupt at the prompt, from
        # the terminal or sent to the debugger alone, is the debugger's.
        child, pid = self.spawn_at_line()
        for _ in range(3):
            child.sendline("next 40")
            child.expect(r"\n1[12]\t[^\n]*\r\n\(kez\) ")
        self.interrupt_the_run(child, pid)
        child.sendintr()
        child.expect_exact("Quit (expect signal SIGINT when the program is "
                           "resumed)\r\n(kez) ")
        child.sendline("next 20")
        child.expect(r"\n1[12]\t[^\n]*\r\n\(kez\) ")
        os.kill(child.pid, signal.SIGINT)
        child.expect_exact("Quit (expect signal SIGINT when the program is "
                           "resumed)\r\n(kez) ")
        self.end_session(child)

    def test_python_handler_set_between_stops_stays_but_not_while_running(self):
        # A breakpoint's Python stop method replaces the interrupt's handler
        # at one of the stops the run makes without showing them: Ctrl-C
        # still stops the next run, and at the prompt the interrupt goes to
        # Python's handler.
        child, pid = self.spawn_at_line()
        child.sendline("delete")
        child.expect_exact("(kez) ")
        script = ("python\n"
                  "import signal\n"
                  "seen = []\n"
                  "class Count(kez.Breakpoint):\n"
                  "    hits = 0\n"
                  "    def stop(self):\n"
                  "        Count.hits += 1\n"
                  "        if Count.hits == 30:\n"
                  "            signal.signal(signal.SIGINT,\n"
                  "                          lambda s, f: seen.append(s))\n"
                  "        return Count.hits >= 40\n"
                  "Count('11')\n"
                  "end")
        for line in script.split("\n"):
            child.sendline(line)
        child.expect_exact("(kez) ")
        child.sendline("continue")
        child.expect(r"Breakpoint \d+, main \(\) at ")
        child.expect_exact("(kez) ")
        self.interrupt_the_run(child, pid)
        child.sendintr()
        # Python runs its handler when it next runs.
        child.sendline("python pass")
        child.expect_exact("(kez) ")
        child.sendline('python print("seen", seen, Count.hits)')
        child.expect(r"seen \[2\] 40\r\n\(kez\) ")
        self.assertNotIn("Quit", child.before)
        self.end_session(child)


class Console(Native):
    def test_program_reads_the_terminal_and_is_interrupted(self):
        # The program is started in a group of its own (the default) on
        # the debugger's terminal: it reads what is typed there, a Ctrl-C
        # at the terminal or one that reaches the debugger alone stops it,
        # and one typed at the prompt does not stop it later.
        import pexpect
        child = pexpect.spawn(kez_e2e.KEZ, ["-nx", "-q", fixture("console")],
                              cwd=self.cwd, env=self.env, encoding="utf-8",
                              timeout=20)
        self.addCleanup(child.close, force=True)
        child.expect_exact("(kez) ")
        child.sendline("run")
        child.expect_exact("name?\r\n")
        child.sendline("typed at the terminal")
        child.expect_exact("got [typed at the terminal]\r\n")
        child.expect(r"tick \d+\r\n")
        child.sendintr()
        child.expect_exact("\r\nProgram received signal SIGINT, "
                           "Interrupt.\r\n")
        child.expect_exact("(kez) ")
        child.sendintr()
        child.expect_exact("(kez) ")
        child.sendline("print ticks > 0")
        child.expect_exact("$1 = 1\r\n")
        child.expect_exact("(kez) ")
        child.sendline("continue")
        child.expect_exact("Continuing.\r\n")
        # The program runs on: two more lines of its own, and no stop.
        index = child.expect([r"tick (\d+)\r\ntick \d+\r\n",
                              "Program received signal"])
        self.assertEqual(index, 0, child.before)
        os.kill(child.pid, signal.SIGINT)
        child.expect_exact("\r\nProgram received signal SIGINT, "
                           "Interrupt.\r\n")
        child.expect_exact("(kez) ")
        self.kill_and_quit(child)


class InteractiveAttach(Native):
    def test_attach_and_detach_name_the_program(self):
        import pexpect
        prog = subprocess.Popen([fixture("loop")])
        try:
            self.assertTrue(kez_e2e.wait_until_exec(prog.pid, fixture("loop")))
            child = pexpect.spawn(kez_e2e.KEZ, ["-nx", "-q", fixture("loop")],
                                  cwd=self.cwd, env=self.env,
                                  encoding="utf-8", timeout=20)
            self.addCleanup(child.close, force=True)
            child.expect_exact("(kez) ")
            child.sendline("attach %d" % prog.pid)
            child.expect_exact("Attaching to program `%s', process %d\r\n"
                               % (fixture("loop"), prog.pid))
            child.expect_exact("(kez) ")
            child.sendline("detach")
            child.expect_exact("Detaching from program: %s, Pid %d\r\n"
                               % (fixture("loop"), prog.pid))
            child.expect_exact("(kez) ")
            child.sendline("quit")
            child.expect(pexpect.EOF)
            self.assertIsNone(prog.poll())
        finally:
            prog.send_signal(signal.SIGKILL)
            prog.wait(timeout=30)


class StartUp(KezTestCase):
    def test_obsolete_initialisation_file_is_reported(self):
        ini = self.write(os.path.join(self.home, "kez.ini"), "")
        p = self.run_kez("-batch")
        self.assertIn("warning: obsolete '%s' found. Rename to '%s'.\n"
                      % (ini, os.path.join(self.home, ".kezinit")),
                      p.stderr)
        # Not with the initialisation files suppressed.
        p = self.run_kez("-batch", "-nx")
        self.assertNotIn("obsolete", p.stderr)

    def test_dll_alias_of_info_sharedlibrary(self):
        p = self.run_kez("-batch", "-nx", "-ex", "info dll")
        self.assertEqual(p.stdout,
                         "No shared libraries loaded at this time.\n")


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
