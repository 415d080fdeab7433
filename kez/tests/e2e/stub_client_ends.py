"""End-to-end tests of a stub that serves one debugger (kezstub --once)
whose debugger goes while the program runs: kez is ended by a signal in
the middle of a continue, a breakpoint inserted, its threads creating
threads all along.  The stub gives the program back and exits at once:
an attached program runs on, untraced, and ends as it would have; a
started one is killed.  Many runs of each, plain and position-independent
in turn."""
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402
from run_control_threads import Output  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
DEBUG_FILES = "set debug-file-directory /nonexistent"
SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                       os.pardir, "fixtures", "runctl")
MAIN_RETURN = kez_e2e.source_line(os.path.join(SOURCES, "exitrace.c"),
                                  "main-return")


def status_field(pid, name):
    """The value of the line NAME ("State", "TracerPid") of
    /proc/PID/status, None once the process is gone."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                key, _, value = line.partition(":")
                if key == name:
                    return value.strip()
    except OSError:
        pass
    return None


def wait_for(predicate, timeout=60):
    """Whether PREDICATE holds within TIMEOUT seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.02)
    return False


def thread_ids(pid):
    """The ids of the threads process PID has now."""
    try:
        return set(os.listdir("/proc/%d/task" % pid))
    except OSError:
        return set()


def wait_until_creating(pid, timeout=60):
    """Whether process PID, held until now, creates a thread within
    TIMEOUT seconds: it runs.  Its creators make threads over and over,
    each of which stops all of them under the stub for a moment, so that
    there need never be a moment when none of its threads is held."""
    held = thread_ids(pid)
    return wait_for(lambda: bool(thread_ids(pid) - held), timeout)


class ClientEndsDuringAContinue(KezTestCase):
    ROUNDS = 10
    # Threads creating threads, as in the sessions that first showed it.
    CREATORS = "3"

    def session(self, attached, sig, pie):
        program = os.path.join(FIXTURES, "exitrace" + ("-pie" if pie else ""))
        go = os.path.join(self.cwd, "go")
        if os.path.exists(go):
            os.unlink(go)
        p = None
        if attached:
            p = subprocess.Popen([program, self.CREATORS],
                                 stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, cwd=self.cwd)
            self.procs.append(p)
            pid = int(Output(p.stdout).expect(r"ready (\d+)\n").group(1))
            port, stub = self.start_stub(str(pid),
                                         options=["--once", "--attach"])
        else:
            port, stub = self.start_stub(program, self.CREATORS,
                                         options=["--once"])
            pid = int(re.search(r"pid = (\d+)", stub.early_output).group(1))
        kez = subprocess.Popen(
            [kez_e2e.KEZ, "-batch", "-nx", "-iex", DEBUG_FILES,
             "-ex", "target remote 127.0.0.1:%d" % port,
             "-ex", "break exitrace.c:%d" % MAIN_RETURN,
             "-ex", "continue", program],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=self.cwd,
            env=self.env)
        self.procs.append(kez)
        # The breakpoint set, with the program held, the continue is the
        # next command.
        Output(kez.stdout).expect(r"Breakpoint 1 at ")
        self.assertTrue(wait_until_creating(pid))
        kez.send_signal(sig)
        self.assertEqual(kez.wait(timeout=60), -sig if sig == signal.SIGKILL
                         else 128 + sig)
        try:
            code = stub.wait(timeout=60)
        except subprocess.TimeoutExpired:
            code = None
        out = stub.early_output + stub.stdout.read(65536).decode(
            errors="replace") if code is not None else stub.early_output
        self.assertEqual(code, 0, out[-3000:])
        self.assertNotIn("input_interrupt", out)
        if attached:
            # Let go, running, with the breakpoint taken out: once told
            # to, it ends as it would have.
            self.assertTrue(wait_for(
                lambda: status_field(pid, "TracerPid") == "0"),
                status_field(pid, "State"))
            self.assertTrue(kez_e2e.wait_until_running(pid))
            open(go, "w").close()
            self.assertEqual(p.wait(timeout=60), 0)
        else:
            # Killed, and collected.
            self.assertTrue(wait_for(
                lambda: status_field(pid, "State") is None),
                status_field(pid, "State"))

    def check(self, attached):
        for n in range(self.ROUNDS):
            # The debugger ends by a termination signal, or is killed
            # outright.
            sig = signal.SIGKILL if n % 4 == 3 else signal.SIGTERM
            with self.subTest(attached=attached, round=n, signal=sig):
                self.session(attached, sig, n % 2 == 1)

    def test_attached_program_runs_on(self):
        self.check(True)

    def test_started_program_is_killed(self):
        self.check(False)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
