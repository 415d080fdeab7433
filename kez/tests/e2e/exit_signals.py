"""End-to-end tests of a termination signal that comes as a batch session
ends: whenever it lands (as the program stops and the session ends, while
the exit lets go of the program, in Python code that the interpreter runs
as it is finalised, as kez makes its last call), kez ends with the status
of that signal (143 for SIGTERM, as a shell shows it), with no traceback
and no crash.  The race runs KEZ_INTERRUPT_RUNS times four (20 by
default), natively and over kezstub."""
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase, Output  # noqa: E402
import kez_e2e  # noqa: E402
from interrupt_races import FIXTURES, RUNS, hot  # noqa: E402
from stub_client_ends import wait_for  # noqa: E402

DEBUG_FILES = "set debug-file-directory /nonexistent"
# What the Python code of the sessions may call: a termination signal to
# kez itself, from an atexit callback or from the finaliser of an object
# that only the interpreter's last collection frees.
PYTHON = """\
import atexit
import gc
import os
import signal


def terminate(*args):
    os.kill(os.getpid(), signal.SIGTERM)


class Cycle:
    def __init__(self):
        self.me = self

    def __del__(self):
        terminate()
"""
# Where the signal comes from, by the Python command that arranges it.
IN_PYTHON = {
    "the exited event of the killed program":
        "python kez.events.exited.connect(terminate)",
    "an atexit callback": "python atexit.register(terminate)",
    "a finaliser run by the last collection":
        "python gc.disable(); Cycle()",
}
# The delays between the signal that stops the program (and so ends the
# session) and the termination signal to kez.
DELAYS = (0, 0.0005, 0.002, 0.01)


def terminated(code):
    """Whether CODE, the status of a process, is that of one that
    SIGTERM ended: the exit status a shell gives it, or killed by it."""
    return code in (128 + signal.SIGTERM, -signal.SIGTERM)


class TerminationAsTheSessionEnds(KezTestCase):
    def kez(self, commands, env=None):
        argv = [kez_e2e.KEZ, "-batch", "-nx", "-iex", DEBUG_FILES, "-iex",
                "unset environment LD_PRELOAD", "-iex",
                "unset environment KEZ_EXIT_HELD"]
        for c in commands:
            argv += ["-ex", c]
        p = subprocess.Popen(argv, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, cwd=self.cwd,
                             env=env or self.env)
        self.procs.append(p)
        return p, Output(p.stdout)

    def assert_terminated(self, p, out):
        text = out.rest()
        code = p.wait(timeout=120)
        self.assertTrue(terminated(code), (code, text[-3000:]))
        self.assertNotIn("Traceback", text)
        self.assertNotIn("KeyboardInterrupt", text)
        self.assertNotIn("internal-error", text)

    def test_a_signal_from_python_code_run_on_the_way_out(self):
        defs = self.write(os.path.join(self.tmp, "defs.py"), PYTHON)
        for where, arrange in IN_PYTHON.items():
            with self.subTest(where=where):
                p, out = self.kez(["source " + defs, arrange,
                                   "file " + hot(), "set args 1",
                                   "break hit", "run"])
                self.assert_terminated(p, out)

    def held_env(self):
        """The environment of a debugger whose call of exit is held until
        the file it names (the first path) is made, and which says so by
        making the second."""
        go = os.path.join(self.tmp, "go")
        for name in (go, go + ".held"):
            if os.path.exists(name):
                os.unlink(name)
        env = dict(self.env,
                   LD_PRELOAD=os.path.join(FIXTURES, "interrupt-injector.so"),
                   KEZ_EXIT_HELD=go)
        return env, go, go + ".held"

    def test_a_signal_as_kez_makes_its_last_call(self):
        env, go, held = self.held_env()
        p, out = self.kez(["file " + hot(), "set args 1", "break hit",
                           "run"], env)
        self.assertTrue(wait_for(lambda: os.path.exists(held)))
        p.send_signal(signal.SIGTERM)
        open(go, "w").close()
        self.assert_terminated(p, out)

    def session(self, how, delay):
        """The program stopped by a signal of its own ends the session,
        and kez gets SIGTERM DELAY seconds later; its call of exit is held
        until the signal was sent, so that the signal lands before it
        ends."""
        env, go, _ = self.held_env()
        if how == "native":
            p, out = self.kez(["file " + hot(), "set args 2", "run"], env)
            pid = int(out.expect(r"ready (\d+)").group(1))
        else:
            port, stub = self.start_stub(hot(), "2", options=["--once"])
            p, out = self.kez(["file " + hot(),
                               "target remote 127.0.0.1:%d" % port,
                               "continue"], env)
            pid = int(Output(stub.stdout, stub.early_output).expect(
                r"ready (\d+)").group(1))
        os.kill(pid, signal.SIGUSR1)
        time.sleep(delay)
        p.send_signal(signal.SIGTERM)
        open(go, "w").close()
        self.assert_terminated(p, out)

    def test_a_signal_as_the_stop_ends_the_session(self):
        for how in ("native", "stub"):
            for n in range(RUNS * 4):
                delay = DELAYS[n % len(DELAYS)]
                with self.subTest(how=how, run=n, delay=delay):
                    self.session(how, delay)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
