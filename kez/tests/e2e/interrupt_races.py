"""End-to-end tests of interrupts, natively and over kezstub (started by
it or attached by it): two interrupt signals sent to the debugger in quick
succession make one stop, reported with its location, and the next resume
runs on until the program stops by itself; an interrupt the debugger gets
as it resumes the program at a terminal stops it; an interrupt that comes
once the stop is made prints nothing through the machine interface; an
interrupt during a long backtrace of a stopped program over the stub only
ends the command; a pipe connection whose command ends says so; an
interrupt once a stop is made, through the machine interface or in batch
mode, leaves nothing for a later interrupt or command.  The races run
KEZ_INTERRUPT_RUNS times each (5 by default)."""
import os
import re
import resource
import signal
import subprocess
import sys
import time

import pexpect

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import Output  # noqa: E402
import kez_e2e  # noqa: E402
from e2e_mi import MiSession, MiSessionsTestCase, fields  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
STACK_FIXTURES = os.environ.get("KEZ_STACK_FIXTURES", "")
RUNS = int(os.environ.get("KEZ_INTERRUPT_RUNS", "5"))
# Workers of the fixture that call hit until the program is told to end.
WORKERS = "2"
# How far apart the two interrupts are sent: well within the time the
# debugger takes to make the stop the first asked for.
GAP = 0.001
# The gaps the batch and machine-interface races try: half a millisecond,
# a millisecond, and 20 ms, by when the stop may already be reported.
GAPS = (0.0005, GAP, 0.02)
HOWS = ("native", "native-attach", "stub", "stub-attach")
ANSWER = 60
# What "backtrace 3" at the bottom of the deep recursion prints, and the
# end of the program once continued.
SHORT_BACKTRACE = (r"#0 [^\n]*stop_here[^\n]*\n[^#]*#1 [^\n]*recurse[^\n]*\n"
                   r"[^#]*#2 [^\n]*recurse[^\n]*\n")
EXITED = r"\[Inferior 1 \([^)]*\) exited normally\]"
# The line where an attached program was stopped that the attach (or the
# connection to the stub that attached it) prints.
HELD = r"0x[0-9a-f]+ in [^\n]*\n"


def hot():
    return os.path.join(FIXTURES, "hot")


def raise_stack_limit():
    soft, hard = resource.getrlimit(resource.RLIMIT_STACK)
    resource.setrlimit(resource.RLIMIT_STACK, (hard, hard))


def deepest_recursion():
    """The depth of recursion the deep fixture may reach with the largest
    stack it may have, at most a million calls."""
    soft, hard = resource.getrlimit(resource.RLIMIT_STACK)
    if hard == resource.RLIM_INFINITY:
        return 1000000
    return min(1000000, hard // 64)


def signal_pending(pid, sig):
    """Whether signal SIG waits to be taken by process PID."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(("SigPnd:", "ShdPnd:")):
                if int(line.split()[1], 16) & (1 << (sig - 1)):
                    return True
    return False


def wait_until_taken(pid, sig=signal.SIGINT):
    """Wait until process PID took the signal SIG sent to it."""
    deadline = time.monotonic() + ANSWER
    while signal_pending(pid, sig):
        if time.monotonic() > deadline:
            raise AssertionError("signal never taken")
        time.sleep(0.005)


def wait_until_idle(pid):
    """Wait until the debugger PID took what it was sent and waits for
    input again: whatever the interrupt signal made it do is done."""
    wait_until_taken(pid)
    deadline = time.monotonic() + ANSWER
    while True:
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        with open("/proc/%d/wchan" % pid) as f:
            wchan = f.read()
        if state == "S" and "poll" in wchan:
            return
        if time.monotonic() > deadline:
            raise AssertionError("never idle")
        time.sleep(0.005)


class InterruptRaces(MiSessionsTestCase):
    def setUp(self):
        super().setUp()
        # For the deep recursion (the programs the tests start inherit
        # it).
        raise_stack_limit()

    # -- the program, started or attached ----------------------------------

    def start_program(self):
        """The fixture running its workers, once they all made a call;
        it ends with the test."""
        p = subprocess.Popen([hot(), WORKERS], stdout=subprocess.PIPE,
                             text=True)
        self.procs.append(p)
        self.assertIn("ready", p.stdout.readline())
        return p

    def connection(self, how, batch=False):
        """The commands that bring a session to the fixture running (HOW:
        "native" started by the debugger, "native-attach" attached by it,
        "stub" started by kezstub, "stub-attach" attached by it), and a
        function that waits until the program runs under the debugger,
        given what the debugger prints.  In BATCH mode, where the commands
        run without the test seeing each end, an attached program is seen
        held for the stop the attach reports before it is seen running
        again: the attach takes the threads one by one, so that they may
        all still run with the debugger already their tracer."""

        def resumed(output, pid):
            if batch:
                output.expect(HELD)
            self.wait_resumed(pid)

        if how == "native":
            def running(output):
                output.expect(r"ready \d+")
            return ["file " + hot(), "set args " + WORKERS, "run"], running
        if how == "native-attach":
            p = self.start_program()
            return ["file " + hot(), "attach %d" % p.pid,
                    "continue"], lambda output: resumed(output, p.pid)
        if how == "stub":
            port, stub = self.start_stub(hot(), WORKERS, options=["--once"])
            out = Output(stub.stdout, stub.early_output)

            def running(output):
                out.expect(r"ready \d+")
        else:
            p = self.start_program()
            port, stub = self.start_stub(str(p.pid),
                                         options=["--once", "--attach"])

            def running(output):
                resumed(output, p.pid)
        return ["file " + hot(), "target remote 127.0.0.1:%d" % port,
                "continue"], running

    def wait_resumed(self, pid):
        """Wait until the program PID, attached to, runs again."""
        deadline = time.monotonic() + ANSWER
        while True:
            with open("/proc/%d/status" % pid) as f:
                if "TracerPid:\t0\n" not in f.read():
                    break
            self.assertLess(time.monotonic(), deadline)
            time.sleep(0.01)
        self.assertTrue(kez_e2e.wait_until_running(pid))

    def interrupt_twice(self, pid, gap=GAP):
        os.kill(pid, signal.SIGINT)
        time.sleep(gap)
        os.kill(pid, signal.SIGINT)

    # -- two interrupts, one stop -------------------------------------------

    def assert_one_stop_then_breakpoint(self, text, how):
        """TEXT, the console's output after two interrupts and a
        continue to a breakpoint, shows one stop by the interrupt, with
        its location, and then the breakpoint."""
        self.assertEqual(text.count("received signal SIGINT"), 1, text)
        m = re.search(r"received signal SIGINT, Interrupt\.\n"
                      r"(?:\[Switching to [^\n]*\]\n)?(.*)\n", text)
        self.assertIsNotNone(m, text)
        # The stop names where the program is.
        self.assertRegex(m.group(1), r"^(0x[0-9a-f]+ in |\d+\s|\w+ \()",
                         text)
        self.assertRegex(text, r"Breakpoint 1, (0x[0-9a-f]+ in )?hit \(",
                         text)
        self.assertNotIn("Quit", text)
        self.assertNotIn("Give up", text)

    def batch_session(self, how, gap):
        commands, running = self.connection(how, batch=True)
        # Once the stop is reported the session waits, until the test has
        # seen both interrupts taken, for the word to go on; an interrupt
        # that comes only then (the stop was made before it came) is the
        # waiter's.
        waiting = os.path.join(self.tmp, "waiting")
        go = os.path.join(self.tmp, "go")
        for name in (waiting, go):
            if os.path.exists(name):
                os.unlink(name)
        waiter = self.write(os.path.join(self.tmp, "waiter.py"), """\
while True:
    try:
        import os, time
        open(%r, "w").close()
        while not os.path.exists(%r):
            time.sleep(0.01)
        break
    except KeyboardInterrupt:
        pass
""" % (waiting, go))
        argv = [kez_e2e.KEZ, "-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        # An interrupt that comes just as the waiter starts ends it before
        # it ran: it is started again.
        for c in commands + ["source " + waiter, "source " + waiter,
                             "break hit", "continue", "delete", "kill"]:
            argv += ["-ex", c]
        p = subprocess.Popen(argv, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, cwd=self.cwd,
                             env=self.env)
        self.procs.append(p)
        out = Output(p.stdout)
        running(out)
        self.interrupt_twice(p.pid, gap)
        wait_until_taken(p.pid)
        deadline = time.monotonic() + ANSWER
        while not os.path.exists(waiting):
            if p.poll() is not None or time.monotonic() > deadline:
                self.fail("no stop: %r" % out.rest())
            time.sleep(0.01)
        wait_until_taken(p.pid)
        open(go, "w").close()
        text = out.rest()
        p.wait(timeout=ANSWER)
        self.assert_one_stop_then_breakpoint(text, how)

    def test_two_interrupts_one_stop_in_batch(self):
        for how in HOWS:
            for gap in GAPS:
                for attempt in range(RUNS):
                    with self.subTest(how=how, gap=gap, run=attempt):
                        self.batch_session(how, gap)

    def held_batch(self, how, after, env):
        """kez in batch mode with ENV brought to the fixture running (HOW
        as for connection), running the commands AFTER once the program
        stopped, then killing it; the process, its output and a function
        that waits until the program runs."""
        commands, running = self.connection(how, batch=True)
        argv = [kez_e2e.KEZ, "-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent", "-iex",
                "unset environment LD_PRELOAD"]
        for c in commands + after + ["echo <end>\\n", "kill"]:
            argv += ["-ex", c]
        p = subprocess.Popen(argv, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, cwd=self.cwd, env=env)
        self.procs.append(p)
        out = Output(p.stdout)
        running(out)
        return p, out

    def assert_later_command_answered(self, text, answer):
        """TEXT, the output of a batch session, shows one stop by an
        interrupt and then ANSWER of the command that followed, not cut
        short."""
        self.assertEqual(text.count("received signal SIGINT"), 1, text)
        self.assertRegex(text, answer + r"(?:.*\n)*<end>\n")
        self.assertNotIn("Quit", text)
        self.assertNotIn("KeyboardInterrupt", text)
        self.assertNotIn("Give up", text)

    # A command after a stop, and the start of what it answers.
    LATER = (("print 4321", r"\$1 = 4321\n"),
             ("python print(4321)", r"\n4321\n"),
             ("backtrace 1", r"\n#0 "))

    def test_an_interrupt_as_a_command_ends_ends_no_later_one(self):
        """In batch mode, an interrupt that comes as the command after a
        stop ends (the second of two that made one stop, come late) is
        not taken up by the command after it, be it Python's or one that
        runs Python code."""
        armed = os.path.join(self.tmp, "interrupt-armed")
        env = self.injector_env("KEZ_INTERRUPT_AFTER_MARK", armed)
        for how in HOWS:
            for later, answer in self.LATER:
                with self.subTest(how=how, later=later):
                    open(armed, "w").close()
                    p, out = self.held_batch(
                        how, ["echo <interrupt-mark>\\n", later], env)
                    os.kill(p.pid, signal.SIGINT)
                    text = out.rest()
                    p.wait(timeout=ANSWER)
                    self.assertFalse(os.path.exists(armed), text)
                    self.assert_later_command_answered(text, answer)

    def test_two_interrupts_leave_nothing_for_a_later_command(self):
        """In batch mode, two interrupts in quick succession make one
        stop, and the next command but one, held back until both were
        taken, runs to its end."""
        go = os.path.join(self.tmp, "go")
        env = self.injector_env("KEZ_HELD_AT_MARK", go)
        for how in HOWS:
            for gap in GAPS:
                for attempt in range(RUNS):
                    with self.subTest(how=how, gap=gap, run=attempt):
                        for name in (go, go + ".held"):
                            if os.path.exists(name):
                                os.unlink(name)
                        p, out = self.held_batch(
                            how, ["echo <hold-mark>\\n", "print 4321"], env)
                        self.interrupt_twice(p.pid, gap)
                        deadline = time.monotonic() + ANSWER
                        while not os.path.exists(go + ".held"):
                            if (p.poll() is not None
                                    or time.monotonic() > deadline):
                                self.fail("not held: %r" % out.rest())
                            time.sleep(0.01)
                        wait_until_taken(p.pid)
                        open(go, "w").close()
                        text = out.rest()
                        p.wait(timeout=ANSWER)
                        self.assert_later_command_answered(
                            text, r"\$1 = 4321\n")

    def terminal(self, env=None):
        """kez at a terminal of 80 columns, at its first prompt."""
        child = pexpect.spawn(kez_e2e.KEZ,
                              ["-nx", "-q", "-iex",
                               "set debug-file-directory /nonexistent"],
                              cwd=self.cwd, env=env or self.env,
                              encoding="utf-8", timeout=ANSWER,
                              dimensions=(24, 80))
        self.addCleanup(child.close, force=True)
        child.expect_exact("(kez) ")
        return child

    def on_to_the_breakpoint(self, child, command, text, how, answer=None):
        """With the program stopped by an interrupt, COMMAND (and what it
        answers, ANSWER) sets breakpoint 1 at hit; the program continues
        to it.  TEXT, what the terminal showed from the resume that was
        interrupted, and what comes now show one stop by the interrupt
        and then the breakpoint.  The session ends."""
        child.sendline(command)
        if answer is not None:
            child.expect_exact(answer)
        child.expect_exact("(kez) ")
        child.sendline("continue")
        child.expect(r"Breakpoint 1, |received signal|exited")
        text += child.before + child.after
        child.expect_exact("(kez) ")
        text += child.before
        self.assert_one_stop_then_breakpoint(text.replace("\r\n", "\n"),
                                             how)
        child.sendline("kill")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def terminal_session(self, how):
        commands, running = self.connection(how)
        child = self.terminal()
        for c in ["set pagination off", "set confirm off"] + commands[:-1]:
            child.sendline(c)
            child.expect_exact("(kez) ")
        child.sendline(commands[-1])

        class Screen:
            text = ""

            def expect(self, pattern):
                child.expect(pattern)
                self.text += child.before + child.after

        screen = Screen()
        running(screen)
        self.interrupt_twice(child.pid)
        child.expect_exact("(kez) ")
        text = screen.text + child.before
        # An interrupt that came only once the stop was reported is the
        # prompt's.
        wait_until_taken(child.pid)
        self.on_to_the_breakpoint(child, "break hit", text, how,
                                  answer="Breakpoint 1 at ")

    def test_two_interrupts_one_stop_at_a_terminal(self):
        # Over the stub a second interrupt before the stop reply offers to
        # give the connection up, as it should at a terminal.
        for how in ("native", "native-attach"):
            for attempt in range(RUNS):
                with self.subTest(how=how, run=attempt):
                    self.terminal_session(how)

    # -- an interrupt at a given moment --------------------------------------

    def injector_env(self, variable, armed):
        """The environment of a debugger that loads the interrupt
        injector, which sends it an interrupt at the moment VARIABLE names
        each time the file ARMED is made."""
        env = dict(self.env,
                   LD_PRELOAD=os.path.join(FIXTURES, "interrupt-injector.so"))
        env[variable] = armed
        return env

    def injected_interrupt(self, how, when):
        """At a terminal, the debugger gets one interrupt of its own (HOW:
        "native", the program started by the debugger, in its process
        group; "native-attach", attached, in a group of its own) WHEN
        "resume": as it resumes the program, before it waits for it; or
        "event": besides one the test sends, as the stop that this one
        makes comes in, before the debugger handles it.  The program
        stops once, for the interrupt, and then runs on to a
        breakpoint."""
        armed = os.path.join(self.tmp, "interrupt-armed")
        variable = {"resume": "KEZ_INTERRUPT_AT_RESUME",
                    "event": "KEZ_INTERRUPT_AFTER_WAIT"}[when]
        child = self.terminal(self.injector_env(variable, armed))
        commands = ["set pagination off", "set confirm off",
                    "unset environment LD_PRELOAD", "file " + hot()]
        if how == "native":
            commands += ["set args " + WORKERS, "break hit", "run", "disable"]
            breakpoint = "enable"
        else:
            commands.append("attach %d" % self.start_program().pid)
            breakpoint = "break hit"
        for c in commands:
            child.sendline(c)
            child.expect_exact("(kez) ")
        if when == "resume":
            open(armed, "w").close()
        child.sendline("continue")
        child.expect_exact("Continuing.")
        if when == "event":
            wait_until_idle(child.pid)
            open(armed, "w").close()
            os.kill(child.pid, signal.SIGINT)
        child.expect(r"received signal SIGINT|exited|Quit")
        text = child.before + child.after
        child.expect_exact("(kez) ")
        text += child.before
        self.assertFalse(os.path.exists(armed))
        self.on_to_the_breakpoint(child, breakpoint, text, how)

    def test_an_interrupt_at_a_resume_or_an_event_makes_one_stop(self):
        for when in ("resume", "event"):
            for how in ("native", "native-attach"):
                with self.subTest(when=when, how=how):
                    self.injected_interrupt(how, when)

    # -- the same through the machine interface ----------------------------

    def mi_connect(self, s, how):
        """Bring the session S to the fixture running in the background
        (HOW as for connection)."""
        self.done(s, "-file-exec-and-symbols " + hot())
        if how == "native":
            # What the program prints goes to a file, where the test reads
            # that its workers run.
            output = os.path.join(self.tmp, "program-output")
            open(output, "w").close()
            self.done(s, "-exec-arguments " + WORKERS)
            self.done(s, "-inferior-tty-set " + output)
            self.done(s, "-exec-run", "running")
            deadline = time.monotonic() + ANSWER
            while True:
                with open(output) as f:
                    if "ready" in f.read():
                        return
                self.assertLess(time.monotonic(), deadline)
                time.sleep(0.01)
        if how == "native-attach" or how == "stub-attach":
            p = self.start_program()
            if how == "native-attach":
                self.done(s, "-target-attach %d" % p.pid)
            else:
                port, _ = self.start_stub(str(p.pid),
                                          options=["--once", "--attach"])
                self.done(s, "-target-select remote 127.0.0.1:%d" % port,
                          "connected")
            self.done(s, "-exec-continue", "running")
            self.assertTrue(kez_e2e.wait_until_running(p.pid))
            return
        port, stub = self.start_stub(hot(), WORKERS, options=["--once"])
        self.done(s, "-target-select remote 127.0.0.1:%d" % port,
                  "connected")
        self.done(s, "-exec-continue", "running")
        out = Output(stub.stdout, stub.early_output)
        out.expect(r"ready \d+")

    def mi_stop(self, s):
        """The stop record the session S makes next, its fields, and what
        came with it."""
        stop, seen = s.wait_for("*", "stopped", timeout=ANSWER)
        return fields(stop), seen

    def mi_session(self, how, background, gap):
        s = self.mi()
        if background:
            # As front ends do: the program runs in the background.
            self.done(s, "-kez-set mi-async on")
        self.mi_connect(s, how)
        self.interrupt_twice(s.proc.pid, gap)
        stop, seen = self.mi_stop(s)
        self.assertEqual(stop.get("reason"), "signal-received", seen)
        self.assertEqual(stop.get("signal-name"), "SIGINT", seen)
        self.assertIn("frame", stop, seen)
        # One more interrupt once the stop is made says nothing.
        wait_until_idle(s.proc.pid)
        os.kill(s.proc.pid, signal.SIGINT)
        wait_until_idle(s.proc.pid)
        self.done(s, "-break-insert hit")
        _, after = self.done(s, "-exec-continue", "running")
        stop, more = self.mi_stop(s)
        every = seen + after + more
        self.assertEqual(stop.get("reason"), "breakpoint-hit", every)
        self.assertFalse([r for r in s.records if "Quit" in str(r[3])],
                         s.records)
        self.done(s, "-interpreter-exec console kill")
        s.close()

    def test_two_interrupts_one_stop_through_mi(self):
        for how in HOWS:
            for background in (False, True):
                for gap in GAPS:
                    for attempt in range(RUNS):
                        with self.subTest(how=how, background=background,
                                          gap=gap, run=attempt):
                            self.mi_session(how, background, gap)

    def test_an_interrupt_as_a_stop_is_reported_through_mi_ends_nothing(self):
        """Through the machine interface, an interrupt that comes just
        after the record of the stop that the test's interrupt made, while
        the command that waited for the stop ends, was answered by that
        stop: it ends nothing, says nothing, and the program runs on to a
        breakpoint."""
        armed = os.path.join(self.tmp, "interrupt-armed")
        env = self.injector_env("KEZ_INTERRUPT_AFTER_STOP", armed)
        for how in ("native", "native-attach"):
            for background in (False, True):
                with self.subTest(how=how, background=background):
                    s = MiSession(kez_e2e.KEZ, [], env, self.cwd)
                    self.sessions.append(s)
                    self.done(s, "-interpreter-exec console "
                              "\"unset environment LD_PRELOAD\"")
                    if background:
                        self.done(s, "-kez-set mi-async on")
                    self.mi_connect(s, how)
                    open(armed, "w").close()
                    os.kill(s.proc.pid, signal.SIGINT)
                    stop, seen = self.mi_stop(s)
                    self.assertEqual(stop.get("reason"), "signal-received",
                                     seen)
                    wait_until_idle(s.proc.pid)
                    self.assertFalse(os.path.exists(armed))
                    self.done(s, "-break-insert hit")
                    _, after = self.done(s, "-exec-continue", "running")
                    stop, more = self.mi_stop(s)
                    self.assertEqual(stop.get("reason"), "breakpoint-hit",
                                     seen + after + more)
                    self.assertFalse(
                        [r for r in s.records if "Quit" in str(r[3])],
                        s.records)
                    self.done(s, "-interpreter-exec console kill")
                    s.close()

    def exec_interrupt_session(self, how):
        """As a front end pausing twice at once: two "-exec-interrupt"
        commands a moment apart with the program in the background make
        one stop, and the next continue runs to a breakpoint."""
        s = self.mi()
        self.done(s, "-kez-set mi-async on")
        self.mi_connect(s, how)
        tokens = []
        for _ in range(2):
            s.token += 1
            tokens.append(str(s.token))
            s.send(tokens[-1] + "-exec-interrupt")
            time.sleep(GAP)
        seen = []
        deadline = time.time() + ANSWER
        while tokens or not [r for r in seen if r[:3] == ("*", "",
                                                          "stopped")]:
            rec = s.readline(deadline)
            seen.append(rec)
            if rec[0] == "^" and rec[1] in tokens:
                # The second may come once the program is stopped.
                self.assertIn(rec[2], ("done", "error"), seen)
                tokens.remove(rec[1])
        stops = [fields(r) for r in seen if r[:3] == ("*", "", "stopped")]
        self.assertEqual(len(stops), 1, seen)
        self.assertEqual(stops[0].get("signal-name"), "SIGINT", seen)
        self.done(s, "-break-insert hit")
        self.done(s, "-exec-continue", "running")
        stop, more = self.mi_stop(s)
        self.assertEqual(stop.get("reason"), "breakpoint-hit", seen + more)
        self.done(s, "-interpreter-exec console kill")
        s.close()

    def test_two_exec_interrupts_one_stop_through_mi(self):
        for how in HOWS:
            for attempt in range(RUNS):
                with self.subTest(how=how, run=attempt):
                    self.exec_interrupt_session(how)

    def exec_interrupt_stops(self, s):
        """An "-exec-interrupt" of the running program in session S
        answers "^done" and makes one stop by the interrupt signal (in a
        session of synchronous commands the stop may come before the
        answer); what came with them."""
        s.token += 1
        token = str(s.token)
        s.send(token + "-exec-interrupt")
        seen = []
        deadline = time.time() + ANSWER
        while token or not [r for r in seen if r[:3] == ("*", "",
                                                         "stopped")]:
            rec = s.readline(deadline)
            seen.append(rec)
            if rec[0] == "^" and rec[1] == token:
                self.assertEqual(rec[2], "done", seen)
                token = None
        stops = [fields(r) for r in seen if r[:3] == ("*", "", "stopped")]
        self.assertEqual(len(stops), 1, seen)
        self.assertEqual(stops[0].get("signal-name"), "SIGINT", seen)
        return seen

    def test_an_exec_interrupt_while_stopped_leaves_nothing_behind(self):
        """As a front end whose pause comes just after a stop: an
        "-exec-interrupt" while the program is stopped does nothing, and
        the next one, after a continue, stops the program again."""
        for how in HOWS:
            for background in (False, True):
                with self.subTest(how=how, background=background):
                    s = self.mi()
                    if background:
                        self.done(s, "-kez-set mi-async on")
                    self.mi_connect(s, how)
                    seen = self.exec_interrupt_stops(s)
                    _, more = self.done(s, "-exec-interrupt")
                    seen += more
                    _, more = self.done(s, "-exec-continue", "running")
                    seen += more
                    seen += self.exec_interrupt_stops(s)
                    self.assertFalse(
                        [r for r in s.records if "Quit" in str(r[3])],
                        s.records)
                    self.done(s, "-interpreter-exec console kill")
                    s.close()

    # -- an interrupt during a long backtrace over the stub -----------------

    def backtrace_over_the_stub(self, batch):
        """A session over kezstub on the deepest recursion the deep fixture
        may reach, stopped at its bottom and printing its backtrace, at a
        terminal (BATCH: in batch mode); one interrupt once the frames
        are well under way ends the backtrace alone."""
        depth = deepest_recursion()
        port, stub = self.start_stub(os.path.join(STACK_FIXTURES, "deep"),
                                     str(depth), options=["--once"])
        commands = ["set pagination off", "set confirm off",
                    "file " + os.path.join(STACK_FIXTURES, "deep"),
                    "target remote 127.0.0.1:%d" % port, "break stop_here",
                    "continue"]
        argv = ["-nx", "-q", "-iex", "set debug-file-directory /nonexistent"]
        if batch:
            argv = ["-batch"] + argv
            for c in commands + ["backtrace", "print depth", "backtrace 3",
                                 "continue", "echo still here\\n"]:
                argv += ["-ex", c]
        child = pexpect.spawn(kez_e2e.KEZ, argv, cwd=self.cwd, env=self.env,
                              encoding="utf-8", timeout=ANSWER,
                              dimensions=(24, 80))
        self.addCleanup(child.close, force=True)
        if not batch:
            child.expect_exact("(kez) ")
            for c in commands:
                child.sendline(c)
                child.expect_exact("(kez) ")
            child.sendline("backtrace")
        # Well into the frames, and far from the last.
        child.expect(r"\n#2000 +0x[0-9a-f]+ in recurse \(n=1999\)")
        child.sendintr()
        child.expect_exact("Quit")
        if batch:
            child.expect(r"\$1 = 0\r\n")
            child.expect(SHORT_BACKTRACE)
            child.expect(EXITED)
            self.assertNotIn("#3 ", child.before)
            child.expect_exact("still here")
            child.expect(pexpect.EOF)
            self.assertNotIn("Give up", child.before)
        else:
            child.expect_exact("(kez) ")
            # The connection and the program are still there.
            child.sendline("print depth")
            child.expect(r"\$1 = 0\r\n")
            child.expect_exact("(kez) ")
            child.sendline("backtrace 3")
            child.expect(SHORT_BACKTRACE)
            child.expect_exact("(kez) ")
            self.assertNotIn("#3 ", child.before)
            child.sendline("continue")
            child.expect(EXITED)
            child.expect_exact("(kez) ")
            child.sendline("quit")
            child.expect(pexpect.EOF)
        self.assertNotIn("Give up", child.before)

    def test_interrupt_of_a_backtrace_over_the_stub(self):
        for batch in (False, True):
            for attempt in range(RUNS):
                with self.subTest(batch=batch, run=attempt):
                    self.backtrace_over_the_stub(batch)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
