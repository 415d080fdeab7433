"""End-to-end tests of breakpoints seen from Python and of the events
scripts connect to: fixtures/python/breakpoints.py makes breakpoints whose
stop methods decide, checks their attributes and errors, and prints every
stop, continue and exit event it receives while pyprint runs."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_PYTHON_FIXTURES", "")
SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)),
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

    def test_failing_stop_method_stops(self):
        out, err = self.run_script(
            "pyprint",
            "python\nclass Bad(kez.Breakpoint):\n"
            "    def stop(self):\n        raise ValueError('bad stop')\n"
            "bad = Bad('use')\nend", "run")
        self.assertIn("Python Exception <class 'ValueError'> bad stop: ",
                      err)
        self.assertIn("stop-event: BreakpointEvent", out)

    def test_stop_method_cannot_delete_breakpoints(self):
        # The debugger is still going through the breakpoints of the stop
        # while a stop method runs, so deleting one of them then is
        # refused; valgrind would see the use of a deleted one.
        script = (
            "python\n"
            "other = kez.Breakpoint('add')\n"
            "class Deleting(kez.Breakpoint):\n"
            "    def stop(self):\n"
            "        for b in (self, other):\n"
            "            try:\n"
            "                b.delete()\n"
            "            except RuntimeError as e:\n"
            "                print('refused:', b.number, e)\n"
            "        return False\n"
            "d = Deleting('add')\n"
            "end")
        proc = subprocess.run(
            ["valgrind", "-q", "--error-exitcode=97", kez_e2e.KEZ,
             "-batch", "-nx", "-iex", "set debug-file-directory /nonexistent",
             "-ex", script, "-ex", "run",
             "-ex", "python print('valid:', d.is_valid(), other.is_valid())",
             "-ex", "python d.delete(); print('deleted:', d.is_valid())",
             os.path.join(FIXTURES, "pyfix")],
            capture_output=True, text=True, cwd=self.cwd, env=self.env,
            timeout=300)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        refusal = "Cannot delete a breakpoint while a stop method runs."
        self.assertIn("refused: 2 %s\nrefused: 1 %s\n" % (refusal, refusal),
                      proc.stdout)
        self.assertIn("valid: True True\ndeleted: False\n", proc.stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
