"""End-to-end tests of breakpoints seen from Python and of the events
scripts connect to: fixtures/python/breakpoints.py makes breakpoints whose
stop methods decide, checks their attributes and errors, and prints every
stop, continue and exit event it receives while pyprint runs."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_PYTHON_FIXTURES", "")
SCRIPTS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                       "fixtures", "python")
PROGRAMS = ("pyprint", "pyprint-pie")


class BreakpointsAndEvents(KezTestCase):
    def run_script(self, program, *commands):
        args = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent",
                "-x", os.path.join(SCRIPTS, "breakpoints.py")]
        for command in commands:
            args += ["-ex", command]
        proc = self.run_kez(*args, os.path.join(FIXTURES, program),
                            timeout=60)
        return proc.stdout, proc.stderr

    def test_objects_and_attributes(self):
        out, _ = self.run_script("pyprint")
        lines = out.splitlines()
        self.assertEqual(lines[0], "none: None")
        expected = [
            "bp: 1 1 use None True False True",
            "all: [1, 2]",
            "err: Do not understand breakpoint type to set.",
            "err: Cannot understand watchpoint access type.",
            "temp: True",
            "ignore: 0",
            "err: The value of `hit_count' must be zero.",
            "err: The value of `hit_count' must be zero.",
            "cond: argc > 0",
            "err: Only one stop condition allowed.  There is currently a "
            "KEZ stop condition defined for this breakpoint.",
            "valid: False",
            "err: Breakpoint 3 is invalid.",
        ]
        rest = [l for l in lines[1:] if not l.startswith(("Breakpoint ",
                                                          "Temporary "))]
        self.assertEqual(rest, expected)

    def test_stop_methods_and_events(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                out, err = self.run_script(
                    program, "run",
                    'python print("hits", b.hit_count, m.hit_count)',
                    "continue", "run 1", "kill")
                run = out[out.index("cont-event"):]
                # main's stop method says no, use's says yes.
                self.assertIn("stop() at main says False\n"
                              "stop() at use says True\n", run)
                self.assertIn("stop-event: BreakpointEvent bp=1 n=1 "
                              "thread=None\nhits 1 0\n", run)
                self.assertIn("exited-event: 0 1\n", run)
                second = run[run.index("exited-event: 0 1"):]
                self.assertIn("Program received signal SIGUSR1", second)
                self.assertIn("stop-event: SignalEvent SIGUSR1 "
                              "thread=None\n", second)
                # A killed program has no exit code.
                self.assertIn("exited-event: None 1\n", second)
                self.assertEqual(run.count("stop-event"), 2)
                self.assertEqual(err, "")

    def test_finish_breakpoints(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                proc = self.run_kez(
                    "-batch", "-nx", "-iex",
                    "set debug-file-directory /nonexistent", "-x",
                    os.path.join(SCRIPTS, "finish.py"), "-ex", "break use",
                    "-ex", "run", "-ex", "python w = ReturnWatcher()",
                    "-ex", 'python print("before:", w.return_value, '
                    'w.temporary)', "-ex", "continue", "-ex",
                    'python print("after:", w.is_valid(), w.return_value)',
                    "-ex", "run", "-ex",
                    "python w2 = ReturnWatcher(kez.newest_frame())",
                    "-ex", "kill", "-ex",
                    'python print("after kill:", w2.is_valid())',
                    os.path.join(FIXTURES, program), timeout=60)
                out = proc.stdout
                # Without a program there is no frame to finish.
                self.assertIn("err: No registers.\n", out)
                # use () returns 3 + 2 + 'a'.
                self.assertIn("before: None True\n", out)
                self.assertIn("finish stop: return_value=102 type=int\n",
                              out)
                self.assertRegex(out, r"Temporary breakpoint 2, 0x[0-9a-f]+ "
                                 r"in main \(")
                self.assertIn("after: False 102\n", out)
                self.assertEqual(out.count("out of scope:"), 1)
                self.assertIn("out of scope: 3\nafter kill: False\n", out)

    def test_breakpoint_of_a_thread_that_ends(self):
        # A breakpoint for one thread goes with the thread, at the latest
        # when the process ends; its object learns of it and is no longer
        # valid (valgrind sees any use of the freed breakpoint through
        # it).
        native = os.environ.get("KEZ_NATIVE_FIXTURES", "")
        source = os.path.join(os.path.dirname(SCRIPTS), "native",
                              "threads.c")
        proc = subprocess.run(
            ["valgrind", "-q", "--error-exitcode=97", kez_e2e.KEZ,
             "-batch", "-nx", "-iex", "set debug-file-directory /nonexistent",
             "-ex", "run",
             "-ex", 'python b = kez.Breakpoint("worker")',
             "-ex", "python b.thread = 2",
             "-ex", "break threads.c:%d"
             % kez_e2e.source_line(source, "return 7;"),
             "-ex", "continue", "-ex", "kill",
             "-ex", 'python print("valid:", b.is_valid())',
             "-ex", 'python print("listed:", [x.number for x in '
             'kez.breakpoints() or ()])',
             "-ex", "run", "-ex", "continue", "-ex", "kill",
             os.path.join(native, "threads")],
            capture_output=True, text=True, cwd=self.cwd, env=self.env,
            timeout=300)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertIn("Thread-specific breakpoint 1 deleted - thread 2 no "
                      "longer in the thread list.\n", proc.stdout)
        self.assertIn("valid: False\nlisted: [2]\n", proc.stdout)
        # The next run stops at the breakpoint left, and only there.
        self.assertEqual(proc.stdout.count("\nBreakpoint 2, main ()"), 2)
        self.assertNotIn("Breakpoint 1,", proc.stdout)

    def test_condition_command_refuses_a_second_stop_condition(self):
        # Breakpoint 1 has a stop method: the condition command may not
        # give it a condition besides, nor take one away; the new
        # breakpoint at the same place, without a method, takes one.
        out, err = self.run_script("pyprint", "break use",
                                   "condition 1 v.len == 3", "condition 1",
                                   "condition $bpnum v.len == 3",
                                   "info breakpoints")
        self.assertEqual(err, "Only one stop condition allowed.  There is "
                         "currently a Python stop condition defined for "
                         "this breakpoint.\n" * 2)
        self.assertEqual(out.count("\tstop only if "), 1, out)
        self.assertRegex(out, r"\n\d+ +breakpoint +keep y +0x[0-9a-f]+ in use "
                         r"at \S+\n\tstop only if v\.len == 3\n")

    def test_failing_stop_method_stops(self):
        out, err = self.run_script(
            "pyprint",
            "python\nclass Bad(kez.Breakpoint):\n"
            "    def stop(self):\n        raise ValueError('bad stop')\n"
            "bad = Bad('use')\nend", "run")
        self.assertIn("Python Exception <class 'ValueError'> bad stop: ",
                      err)
        self.assertIn("stop-event: BreakpointEvent", out)

    def test_stop_methods_that_delete_breakpoints(self):
        # Breakpoints 1, 2 and 3 sit at add; the stop method of 2 deletes
        # some of them while the stop is being decided.  A deleted
        # breakpoint has no say in the stop and the others decide as
        # usual; valgrind sees no use of a deleted breakpoint or object.
        cases = [
            # victims, how, verdict, keep, extra setup, expected
            ('["self"]', "command", False, False,
             "; first.delete(); third.delete()",
             ["stop() deleted 2: valid=False\nstop() of 2 says False\n",
              "exited normally", "valid: first=False third=False\n",
              "No breakpoints or watchpoints."]),
            ('["self", "first"]', "command", True, True, "",
             ["stop() deleted 2: valid=False\n"
              "stop() deleted 1: valid=False\nstop() of 2 says True\n",
              "\nBreakpoint 3, add (x=0, y=0)",
              "valid: first=False deleting=False third=True\n"]),
            ('["third"]', "method", True, True, "",
             ["stop() deleted 3: valid=False\nstop() of 2 says True\n",
              "\nBreakpoint 1, add (x=0, y=0)",
              "valid: first=True deleting=True third=False\n"]),
            ('["self"]', "method", True, False, "",
             ["stop() deleted 2: valid=False\nstop() of 2 says True\n",
              "\nBreakpoint 1, add (x=0, y=0)",
              "valid: first=True third=True\n"]),
        ]
        for victims, how, verdict, keep, extra, expected in cases:
            with self.subTest(victims=victims, how=how):
                setup = "python setup(%s, %r, %s, %s)%s" % (
                    victims, how, verdict, keep, extra)
                proc = subprocess.run(
                    ["valgrind", "-q", "--error-exitcode=97", kez_e2e.KEZ,
                     "-batch", "-nx", "-iex",
                     "set debug-file-directory /nonexistent",
                     "-x", os.path.join(SCRIPTS, "deleting.py"),
                     "-ex", setup, "-ex", "run",
                     "-ex", "python report()", "-ex", "info breakpoints",
                     os.path.join(FIXTURES, "pyfix")],
                    capture_output=True, text=True, cwd=self.cwd,
                    env=self.env, timeout=300)
                self.assertEqual(proc.returncode, 0, proc.stderr)
                self.assertNotIn("Python Exception", proc.stderr)
                for text in expected:
                    self.assertIn(text, proc.stdout)

    def test_internal_breakpoints(self):
        # Internal breakpoints take negative numbers, are not announced
        # and only the maintenance listing shows them; they are placed
        # again once the program is loaded, where it was relocated too.
        for program in ("pyfix", "pyfix-pie"):
            with self.subTest(program=program):
                proc = self.run_kez(
                    "-batch", "-nx", "-iex",
                    "set debug-file-directory /nonexistent",
                    "-x", os.path.join(SCRIPTS, "internal.py"),
                    "-ex", "info breakpoints",
                    "-ex", "maint info breakpoints",
                    "-ex", "run", "-ex", "continue",
                    "-ex", "python f = kez.FinishBreakpoint(internal=True)",
                    "-ex", 'python print("finish:", f.number < 0, '
                           'f.visible, f.temporary)',
                    "-ex", 'python print("hits", counting.hits, '
                           'ib.hit_count)',
                    "-ex", "continue",
                    "-ex", 'python print("hits", counting.hits, '
                           'ib.hit_count)',
                    "-ex", "continue",
                    "-ex", 'python print("returned:", f.is_valid(), '
                           'f.return_value)',
                    "-ex", "kill", os.path.join(FIXTURES, program),
                    timeout=60)
                out = proc.stdout
                self.assertIn("internal: True False add 1 False\n"
                              "counting: True True False\n", out)
                self.assertIn("user: 1 True\n"
                              "temporary internal: True False True\n"
                              "listed: True\nerr: no truth\n"
                              "after failure: 4\n", out)
                # Only the user breakpoint is announced.
                self.assertEqual(re.findall(r"^Breakpoint (\S+) at ", out,
                                            re.M), ["1"])
                listings = out.split("Num     Type")
                self.assertEqual(len(listings), 3, out)
                user = re.findall(r"^(-?\d+) ", listings[1], re.M)
                self.assertEqual(user, ["1"])
                every = re.findall(r"^(-?\d+) +breakpoint +(\w+) .* in "
                                   r"(\w+) at", listings[2], re.M)
                self.assertEqual(every, [("-1", "keep", "add"),
                                         ("-2", "keep", "inner"),
                                         ("1", "keep", "outer"),
                                         ("-3", "del", "main")])
                self.assertIn("\nTemporary breakpoint -3, main () at ", out)
                self.assertIn("stop-event: [-3]\n", out)
                self.assertIn("\nBreakpoint 1, outer (v=20) at ", out)
                # The stop method of the internal breakpoint at inner
                # lets the program go on to the one at add.
                self.assertIn("hits 0 0\ncounting stop() at inner hit 1\n"
                              "\nBreakpoint -1, add (x=0, y=0) at ", out)
                self.assertIn("stop-event: [-1]\nhits 1 1\n", out)
                # An internal finish breakpoint, where outer returns.
                self.assertIn("finish: True False True\n", out)
                self.assertRegex(out, r"\nTemporary breakpoint -\d+, "
                                      r"(0x[0-9a-f]+ in )?main \(\)")
                self.assertIn("returned: False 43\n", out)
                self.assertEqual(proc.stderr, "")

    def test_watchpoints_from_python(self):
        # Watchpoints made from Python, a read one and an internal one,
        # report their expression; the internal one stops with its own
        # number and goes when its frame does.
        proc = self.run_kez(
            "-batch", "-nx", "-iex", "set debug-file-directory /nonexistent",
            "-ex", "break inner", "-ex", "run",
            "-ex", 'python r = kez.Breakpoint("numbers[3]", '
                   'kez.BP_WATCHPOINT, kez.WP_READ)',
            "-ex", 'python w = kez.Breakpoint("local", kez.BP_WATCHPOINT, '
                   'internal=True)',
            "-ex", "python print(r.number, r.type, r.expression, r.location,"
                   " r.visible)",
            "-ex", "python print(w.number < 0, w.type, w.expression, "
                   "w.visible)",
            "-ex", "info watchpoints", "-ex", "continue", "-ex", "continue",
            "-ex", 'python print("after:", w.is_valid(), r.is_valid())',
            "-ex", "kill", os.path.join(FIXTURES, "pyfix"), timeout=60)
        out = proc.stdout
        self.assertIn("Hardware read watchpoint 2: numbers[3]\n", out)
        self.assertIn("2 7 numbers[3] None True\n"
                      "True 6 local False\n", out)
        listing = out.split("Num     Type", 1)[1]
        self.assertEqual(re.findall(r"^(-?\d+) ", listing, re.M), ["2"])
        self.assertRegex(out, r"\nHardware watchpoint -\d+: local\n\n"
                              r"Old value = \d+\nNew value = 42\n")
        self.assertRegex(out, r"\nWatchpoint -\d+ deleted because the "
                              r"program has left the block in\n")
        self.assertIn("after: False True\n", out)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
