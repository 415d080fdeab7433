"""The remote target against stubs that flood it, fall silent or send an
object without end (hostile_stub.py): the user's signals take effect
while the stub goes on, a silent stub fails the connection after the
time-out, and an endless object is refused before it takes all the
memory there is."""
import os
import resource
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402
import hostile_stub  # noqa: E402

FLOODS = ("junk", "acks", "endless", "notifications")


def bytes_read(pid):
    """The bytes process PID has read so far, from anything."""
    with open("/proc/%d/io" % pid) as f:
        for line in f:
            if line.startswith("rchar:"):
                return int(line.split()[1])
    raise AssertionError("no read count for process %d" % pid)


def reads_on(pid, count, timeout=60):
    """Wait until process PID has read COUNT more bytes; whether it did
    within TIMEOUT seconds."""
    start = bytes_read(pid)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if bytes_read(pid) - start >= count:
            return True
        time.sleep(0.02)
    return False


class HostileStubs(KezTestCase):
    def stub(self, mode):
        s = hostile_stub.HostileStub(mode)
        self.addCleanup(s.close)
        return s

    def batch(self, port, *commands, limit=None, before=()):
        argv = [kez_e2e.KEZ, "-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in before:
            argv += ["-ex", c]
        argv += ["-ex", "target remote 127.0.0.1:%d" % port]
        for c in commands:
            argv += ["-ex", c]

        def bound():
            if limit is not None:
                resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

        proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True,
                                cwd=self.cwd, env=self.env,
                                preexec_fn=bound)
        self.addCleanup(self.reap, proc)
        return proc

    @staticmethod
    def reap(proc):
        if proc.poll() is None:
            proc.kill()
        proc.communicate()

    def spawn(self):
        """kez at a terminal without a program."""
        import pexpect
        child = pexpect.spawn(kez_e2e.KEZ,
                              ["-nx", "-q", "-iex",
                               "set debug-file-directory /nonexistent"],
                              cwd=self.cwd, env=self.env, encoding="utf-8",
                              timeout=60, dimensions=(24, 80))
        self.addCleanup(child.close, force=True)
        child.expect_exact("(kez) ")
        return child

    def session(self, port):
        child = self.spawn()
        child.sendline("target remote 127.0.0.1:%d" % port)
        return child

    def test_sigterm_ends_a_flooded_session(self):
        for mode in FLOODS:
            with self.subTest(flood=mode):
                s = self.stub(mode)
                proc = self.batch(s.port, "echo after-connect\\n")
                # Sent once the debugger is reading the flood.
                self.assertTrue(s.flooding.wait(30))
                self.assertTrue(reads_on(proc.pid, 1 << 20))
                self.assertIsNone(proc.poll())
                proc.send_signal(signal.SIGTERM)
                try:
                    out, _ = proc.communicate(timeout=20)
                except subprocess.TimeoutExpired:
                    self.fail("kez went on reading the %s flood after "
                              "SIGTERM" % mode)
                self.assertNotIn("after-connect", out)

    def test_interrupt_offers_to_give_up_a_flooded_connection(self):
        for mode in FLOODS:
            with self.subTest(flood=mode):
                s = self.stub(mode)
                child = self.session(s.port)
                self.assertTrue(s.flooding.wait(30))
                # An interrupt that comes before the debugger reads is
                # served by its first read.
                child.sendintr()
                child.expect_exact("Interrupted while waiting for the "
                                   "program.\r\nGive up (and stop debugging "
                                   "it)? (y or n) ")
                child.sendline("y")
                child.expect_exact("(kez) ")
                child.sendline("info target")
                child.expect(r"(?s)^((?!Remote serial target).)*\(kez\) ")
                child.sendline("echo alive\\n")
                child.expect_exact("alive")

    def test_silent_stub_times_out(self):
        s = self.stub("silent")
        proc = self.batch(s.port, "set remotetimeout 2",
                          "echo after-connect\\n")
        try:
            out, err = proc.communicate(timeout=60)
        except subprocess.TimeoutExpired:
            self.fail("a silent stub held the connection")
        self.assertIn("Watchdog timeout has expired.  Target detached.", err)
        self.assertIn("after-connect", out)

    def test_bad_stop_reply_then_silence_times_out(self):
        # Replies to "?" that are no stop (an unknown one, console output,
        # "OK"), and then nothing for any packet: the connection fails
        # after the time-out instead of waiting for a stop that no resume
        # asked for.
        for reply in ("AAAA", "O4142", "OK"):
            with self.subTest(reply=reply):
                s = self.stub("bad-stop:" + reply)
                proc = self.batch(s.port, "echo after-connect\\n",
                                  before=["set remotetimeout 1"])
                try:
                    out, err = proc.communicate(timeout=120)
                except subprocess.TimeoutExpired:
                    self.fail("a stub silent after %r held the connection"
                              % reply)
                self.assertIn("The remote target sent no stop reply.  "
                              "Target detached.", err)
                self.assertIn("after-connect", out)

    def test_interrupt_ends_the_wait_for_a_silent_stub(self):
        s = self.stub("silent")
        child = self.spawn()
        # The wait for the reply would last many minutes.
        child.sendline("set remotetimeout 1000")
        child.expect_exact("(kez) ")
        child.sendline("target remote 127.0.0.1:%d" % s.port)
        self.assertTrue(s.flooding.wait(30))
        child.sendintr()
        child.expect_exact("Give up (and stop debugging it)? (y or n) ")
        child.sendline("y")
        child.expect_exact("(kez) ")
        self.assertNotIn("KeyboardInterrupt", child.before)
        child.sendline("echo alive\\n")
        child.expect_exact("alive")

    def test_endless_thread_list_is_refused(self):
        # The list is cut at its bound with an error, however the stub
        # goes on, and the debugger goes on with the next command.
        for mode in ("threads", "no-threads"):
            with self.subTest(mode=mode):
                s = self.stub(mode)
                proc = self.batch(s.port, "echo after-connect\\n")
                try:
                    out, err = proc.communicate(timeout=240)
                except subprocess.TimeoutExpired:
                    self.fail("the endless %s list held the debugger" % mode)
                self.assertIn("Remote thread list is longer than 100000 "
                              "threads.", err)
                self.assertIn("after-connect", out)

    def test_thread_list_that_repeats_itself_ends_at_once(self):
        # A thread named again in one update ends the update there with an
        # error: the stub is asked for no more of the list.
        for mode, thread in (("same-thread", "1"),
                             ("alternating-threads", "1")):
            with self.subTest(mode=mode):
                s = self.stub(mode)
                proc = self.batch(s.port, "echo after-connect\\n")
                try:
                    out, err = proc.communicate(timeout=120)
                except subprocess.TimeoutExpired:
                    self.fail("the repeating %s list held the debugger"
                              % mode)
                self.assertIn("Remote thread list names thread %s again."
                              % thread, err)
                self.assertIn("after-connect", out)
                self.assertLessEqual(s.thread_queries, 2)

    def test_endless_object_is_refused(self):
        s = self.stub("object")
        # Far less memory than the object would take before it ends: the
        # debugger refuses it once it reaches its limit.
        proc = self.batch(s.port, "info threads", "echo after-threads\\n",
                          limit=768 << 20)
        out, err = proc.communicate(timeout=240)
        self.assertIn("after-threads", out, err[-2000:])
        self.assertIn("Remote object threads is larger than", err)
        self.assertNotIn("virtual memory exhausted", err)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
