"""End-to-end tests of steps during which another thread of the program
starts or ends: the step goes on until it ends as it would have without
that thread, and what the stepping thread shows at its stop (or at a stop
that cut its step short) is what the program sees.  Natively and over
kezstub, at the console and through the machine interface, many runs of
each."""
import os
import re
import signal
import subprocess
import sys
import time

import pexpect

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase, Output  # noqa: E402
import kez_e2e  # noqa: E402
from run_control_threads import blocked_in  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
DEBUG_FILES = "set debug-file-directory /nonexistent"
SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                       os.pardir, "fixtures", "runctl")
NEWTHREAD_C = os.path.join(SOURCES, "newthread.c")
SPIN_LINE = kez_e2e.source_line(NEWTHREAD_C, "spin-line")
AFTER_SPIN = kez_e2e.source_line(NEWTHREAD_C, "after-spin")
# The system call numbers the fixtures block in.
READ_CALL = 0
FUTEX_CALL = 202
RESTART_SYSCALL = 219
RESTART_RESULTS = {-512, -513, -514, -516}


class SessionsMixin:
    """Starting the fixture programs under kez, natively or over kezstub."""

    def program(self, name, pie):
        return os.path.join(FIXTURES, name + ("-pie" if pie else ""))

    def start_blocked(self, program, kind, call):
        """PROGRAM run with the argument KIND, once its main thread
        blocks in system call CALL: the process and its output."""
        go = os.path.join(self.cwd, "go")
        if os.path.exists(go):
            os.unlink(go)
        p = subprocess.Popen([program, kind], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, cwd=self.cwd)
        self.procs.append(p)
        out = Output(p.stdout)
        pid = int(out.expect(r"ready (\d+)\n").group(1))
        self.assertTrue(blocked_in(pid, call))
        return p, out

    def attach_to(self, pid, remote):
        """The command that attaches kez to process PID, natively or
        through a stub started for it, and the stub (or None)."""
        if remote:
            port, stub = self.start_stub(str(pid),
                                         options=["--once", "--attach"])
            return "target remote 127.0.0.1:%d" % port, stub
        return "attach %d" % pid, None

    def batch(self, program, commands):
        argv = ["-batch", "-nx", "-iex", DEBUG_FILES, program]
        for c in commands:
            argv += ["-ex", c]
        return self.run_kez(*argv, timeout=120)

    def mi(self, program, commands):
        return self.run_kez("-nx", "-i=mi", "-iex", DEBUG_FILES, program,
                            stdin="".join(c + "\n" for c in commands),
                            timeout=120)


class StepsMeetNewThreads(SessionsMixin, KezTestCase):
    """A thread steps while the program starts another thread: in a spin
    loop that the new thread ends (a source step over the loop's line),
    or in a read of a pipe that the new thread writes (one instruction,
    the read's system call).  The new thread is recorded and the step
    ends where it would have: at the line after the loop, or after the
    system call with what it read.  Each way of stepping has its turn in
    the rounds, plain and position-independent."""

    ROUNDS = 20
    SPIN_COMMANDS = ("next", "step", "until")
    READ_COMMANDS = ("stepi", "nexti")
    MI_SPIN_COMMANDS = ("-exec-next", "-exec-step", "-exec-until",
                        '-interpreter-exec console "next"')
    MI_READ_COMMANDS = ("-exec-step-instruction", "-exec-next-instruction")

    def spin_start(self, program, remote):
        """The commands that start PROGRAM and stop it at the spin loop,
        and the stub (or None)."""
        where = "newthread.c:%d" % SPIN_LINE
        if remote:
            port, stub = self.start_stub(program)
            return ["target remote 127.0.0.1:%d" % port, "break " + where,
                    "continue"], stub
        return ["break " + where, "run"], None

    def check_spin(self, remote, mi):
        commands = self.MI_SPIN_COMMANDS if mi else self.SPIN_COMMANDS
        for n in range(self.ROUNDS):
            command = commands[n % len(commands)]
            with self.subTest(remote=remote, command=command, round=n):
                program = self.program("newthread", n % 2 == 1)
                start, stub = self.spin_start(program, remote)
                if mi:
                    mi_start = ["-interpreter-exec console \"%s\"" % c
                                for c in start]
                    proc = self.mi(program, mi_start + [
                        "-break-delete", command,
                        "-data-evaluate-expression b_started",
                        '-interpreter-exec console "kill"', "-kez-exit"])
                    out = proc.stdout
                    # The step's own stop, at the line after the loop.
                    m = re.search(r'^\*stopped,(.*)\n(?:(?!\*stopped).*\n)*?'
                                  r'\^done,value="(\d+)"', out, re.M)
                    self.assertIsNotNone(m, out[-3000:])
                    self.assertIn('reason="end-stepping-range"', m.group(1),
                                  out[-3000:])
                    self.assertIn('line="%d"' % AFTER_SPIN, m.group(1))
                    self.assertEqual(m.group(2), "1")
                    # The new thread is recorded (the stub tells of it
                    # only if it is still there at the stop).
                    if not remote:
                        self.assertIn('=thread-created,id="3"', out)
                    self.assertNotIn("exited-normally", out)
                else:
                    proc = self.batch(program, start + [
                        "delete", "echo <step>\\n", command,
                        "echo <stepped>\\n", "print b_started", "kill"])
                    out = proc.stdout
                    self.assertRegex(out, r"Breakpoint 1, spinner \(")
                    m = re.search(r"<step>\n(.*?)<stepped>\n\$\d+ = (\d+)\n",
                                  out, re.S)
                    self.assertIsNotNone(m, out[-3000:])
                    self.assertRegex(m.group(1), r"(?m)^%d\t.*after-spin"
                                     % AFTER_SPIN, out[-3000:])
                    self.assertEqual(m.group(2), "1")
                    self.assertNotIn("exited normally", out)
                self.assertNotIn("SIGTRAP", out)
                if stub is not None:
                    stub.wait(timeout=60)

    def check_read(self, remote, mi):
        commands = self.MI_READ_COMMANDS if mi else self.READ_COMMANDS
        for n in range(self.ROUNDS):
            command = commands[n % len(commands)]
            with self.subTest(remote=remote, command=command, round=n):
                program = self.program("newthread", n % 2 == 1)
                p, pout = self.start_blocked(program, "read", READ_CALL)
                start, stub = self.attach_to(p.pid, remote)
                if mi:
                    proc = self.mi(program, [
                        '-interpreter-exec console "%s"' % start,
                        "-thread-select 1",
                        '-interpreter-exec console "shell touch go"',
                        command, "-data-evaluate-expression $rax",
                        '-data-evaluate-expression "*(unsigned short *) '
                        '($pc - 2)"',
                        "-exec-continue", "-kez-exit"])
                    out = proc.stdout
                    m = re.search(r'^\*stopped,(.*)\n(?:(?!\*stopped).*\n)*?'
                                  r'\^done,value="(-?\d+)"\n(?:.*\n)*?'
                                  r'\^done,value="(\d+)"', out, re.M)
                    self.assertIsNotNone(m, out[-3000:])
                    self.assertIn('reason="end-stepping-range"', m.group(1),
                                  out[-3000:])
                    self.assertEqual(int(m.group(2)), 1, out[-3000:])
                    # The instruction before the stop is the system call.
                    self.assertEqual(int(m.group(3)), 0x050f, out[-3000:])
                    self.assertIn('*stopped,reason="exited-normally"', out)
                else:
                    proc = self.batch(program, [
                        start, "thread 1", "shell touch go",
                        "echo <step>\\n", command, "echo <stepped>\\n",
                        "print $rax", "x/2i $pc - 2", "continue"])
                    out = proc.stdout
                    m = re.search(r"<stepped>\n\$\d+ = (-?\d+)\n"
                                  r"\s+0x[0-9a-f]+[^\n]*:\tsyscall *\n=> ",
                                  out)
                    self.assertIsNotNone(m, out[-3000:])
                    self.assertEqual(int(m.group(1)), 1, out[-3000:])
                    self.assertIn("exited normally", out)
                self.assertNotIn("SIGTRAP", out)
                self.assertEqual(p.wait(timeout=60), 0, out[-3000:])
                self.assertIn("read returned 1 b", pout.rest())
                if stub is not None:
                    stub.wait(timeout=60)

    def test_source_steps_natively(self):
        self.check_spin(False, False)

    def test_source_steps_over_the_stub(self):
        self.check_spin(True, False)

    def test_instruction_steps_natively(self):
        self.check_read(False, False)

    def test_instruction_steps_over_the_stub(self):
        self.check_read(True, False)

    def test_machine_interface_source_steps(self):
        for remote in (False, True):
            self.check_spin(remote, True)

    def test_machine_interface_instruction_steps(self):
        for remote in (False, True):
            self.check_read(remote, True)


class StepsMeetThreadEnds(SessionsMixin, KezTestCase):
    """The main thread, blocked in a read of a pipe or a timed futex wait,
    steps one instruction (the system call) while another thread of the
    program ends; a third thread ends the call only once that thread is
    gone.  The step goes on until the restarted call returns, with what
    it returned; nothing is reported as a signal, and the program ends
    as it would have.  When another thread's breakpoint cuts the step
    short, the stepping thread shows where it stands as the program will
    see it: at the system call instruction, with the number of the call
    the kernel restarts."""

    ROUNDS = 20
    INTERRUPTED_ROUNDS = 5
    KINDS = {
        # kind: (call blocked in, number it is restarted with, results)
        "read": (READ_CALL, READ_CALL, {5}),
        "futex": (FUTEX_CALL, RESTART_SYSCALL, {0, -11}),
    }

    # The step and the look at where it ended.
    STEPPED = ["echo <stepped>\\n", "print $rax", "x/2i $pc - 2"]

    def check_stepped(self, out, results):
        """The step ended where the restarted call returns, after its
        instruction, with one of RESULTS."""
        m = re.search(r"^<stepped>\n(?:.*\n)*?\$\d+ = (-?\d+)\n(?:.*\n)*?"
                      r"\s+0x[0-9a-f]+[^\n]*:\tsyscall *\n=> ", out, re.M)
        self.assertIsNotNone(m, out[-3000:])
        self.assertIn(int(m.group(1)), results, out[-3000:])

    def session(self, kind, remote, cut_short, pie):
        program = self.program("threadend", pie)
        call, restarted, results = self.KINDS[kind]
        p, pout = self.start_blocked(program, kind, call)
        start, stub = self.attach_to(p.pid, remote)
        commands = [start]
        if cut_short:
            commands.append("break ending")
        commands += ["thread 1", "echo <stop>\\n", "print $rax",
                     "shell touch go", "stepi"]
        if cut_short:
            # The step in thread 1 again, from where it was shown.
            commands += ["thread 1", "echo <shown>\\n", "print $rax",
                         "x/i $pc", "delete", "stepi"]
        commands += self.STEPPED + ["continue"]
        proc = self.batch(program, commands)
        out = proc.stdout
        m = re.search(r"<stop>\n\$\d+ = (-?\d+)\n", out)
        self.assertIsNotNone(m, out[-3000:])
        self.assertIn(int(m.group(1)), RESTART_RESULTS, out[-3000:])
        self.check_stepped(out, results)
        if cut_short:
            self.assertRegex(out, r"Breakpoint 1, ending \(")
            m = re.search(r"<shown>\n\$\d+ = (-?\d+)\n=> 0x[0-9a-f]+[^\n]*:"
                          r"\tsyscall *\n", out)
            self.assertIsNotNone(m, out[-3000:])
            self.assertEqual(int(m.group(1)), restarted, out[-3000:])
        self.assertNotIn("SIGTRAP", out)
        self.assertIn("exited normally", out)
        self.assertEqual(p.wait(timeout=60), 0, out[-3000:])
        self.assertRegex(pout.rest(), r"%s returned (%s) errno="
                         % (kind, "|".join("-1" if r < 0 else str(r)
                                           for r in results)))
        if stub is not None:
            stub.wait(timeout=60)

    def interrupted(self, kind, remote, pie):
        """PROGRAM started under kez at a terminal (natively or through a
        stub), interrupted while its main thread waits in the call, and
        stepped there."""
        program = self.program("threadend", pie)
        call, restarted, results = self.KINDS[kind]
        go = os.path.join(self.cwd, "go")
        if os.path.exists(go):
            os.unlink(go)
        if remote:
            port, stub = self.start_stub(program, kind)
            out = Output(stub.stdout, stub.early_output)
        child = self.spawn_kez(program, timeout=120)
        child.expect_exact("(kez) ")
        child.sendline("set confirm off")
        child.expect_exact("(kez) ")
        if remote:
            child.sendline("target remote 127.0.0.1:%d" % port)
            child.expect_exact("(kez) ")
            child.sendline("continue")
            pid = int(out.expect(r"ready (\d+)\n").group(1))
        else:
            child.sendline("run %s" % kind)
            child.expect(r"ready (\d+)\r\n")
            pid = int(child.match.group(1))
        self.assertTrue(blocked_in(pid, call))
        # The interrupt reaches the debugger, which passes it on.
        child.kill(signal.SIGINT)
        child.expect_exact("Program received signal SIGINT")
        child.expect_exact("(kez) ")
        text = ""
        for command in ["thread 1", "shell touch go", "stepi"] + \
                self.STEPPED:
            child.sendline(command)
            child.expect_exact("(kez) ")
            text += child.before
        text = text.replace("\r\n", "\n")
        self.check_stepped(text, results)
        self.assertNotIn("SIGTRAP", text)
        child.sendline("continue")
        finished = r"%s returned (?:%s) errno=" % (
            kind, "|".join("-1" if r < 0 else str(r) for r in results))
        if remote:
            child.expect(r"exited normally")
            out.expect(finished)
            stub.wait(timeout=60)
        else:
            child.expect(finished)
            child.expect(r"exited normally")
        self.assertNotIn("SIGTRAP", child.before)
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def check(self, remote, cut_short=False):
        for kind in self.KINDS:
            for n in range(self.ROUNDS):
                with self.subTest(kind=kind, remote=remote, round=n):
                    self.session(kind, remote, cut_short, n % 2 == 1)

    def test_thread_ends_during_stepi_natively(self):
        self.check(False)

    def test_thread_ends_during_stepi_over_the_stub(self):
        self.check(True)

    def test_thread_ends_during_stepi_after_an_interrupt(self):
        # Fewer rounds: the start and the interrupt are those of the
        # tests of stopped system calls; the race is the same as above.
        for remote in (False, True):
            for kind in self.KINDS:
                for n in range(self.INTERRUPTED_ROUNDS):
                    with self.subTest(kind=kind, remote=remote, round=n):
                        self.interrupted(kind, remote, n % 2 == 1)

    def test_step_cut_short_shows_the_restart(self):
        for remote in (False, True):
            self.check(remote, cut_short=True)


class StepsToTheProgramsEnd(SessionsMixin, KezTestCase):
    """A next in a loop of one line that never ends runs until the program
    ends: main returns while threads create short threads all along, busy
    threads call a function and one waits in a read.  Whatever the threads
    are doing when the process ends (one being created, one ending, the
    last one), the end is reported and the session goes on: started and
    attached, natively and over kezstub."""

    ROUNDS = 20
    # Threads creating threads: the more there are, the likelier a thread
    # is being created as the process ends.
    CREATORS = "8"
    # After the program's end.
    AFTER = "echo <after>\\n"

    def session(self, mode, pie):
        program = self.program("exitrace", pie)
        go = os.path.join(self.cwd, "go")
        if os.path.exists(go):
            os.unlink(go)
        p = stub = None
        if mode in ("attached", "stub-attached"):
            p = subprocess.Popen([program, self.CREATORS],
                                 stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, cwd=self.cwd)
            self.procs.append(p)
            pid = int(Output(p.stdout).expect(r"ready (\d+)\n").group(1))
        if mode == "started":
            start = ["run " + self.CREATORS]
        elif mode == "attached":
            start = ["attach %d" % pid, "continue"]
        else:
            if mode == "stub":
                port, stub = self.start_stub(program, self.CREATORS,
                                             options=["--once"])
            else:
                port, stub = self.start_stub(str(pid),
                                             options=["--once", "--attach"])
            start = ["target remote 127.0.0.1:%d" % port, "continue"]
        commands = ["tbreak hit"] + start + ["next", "shell touch go",
                                             "next"]
        if p is not None:
            commands.append("detach")
        try:
            proc = self.batch(program, commands + [self.AFTER])
        except subprocess.TimeoutExpired as e:
            self.fail("kez never came back from the next: %s"
                      % (e.stdout or b"")[-3000:])
        out = proc.stdout
        self.assertRegex(out, r"Temporary breakpoint 1, hit \(",
                         out[-3000:])
        self.assertRegex(out, r"\[Inferior 1 \(.*\) exited normally\]\n"
                         r"(?:.*\n)*<after>\n", out[-3000:])
        self.assertNotIn("SIGTRAP", out)
        if p is not None:
            self.assertEqual(p.wait(timeout=60), 0)
        if stub is not None:
            stub.wait(timeout=60)

    def check(self, mode):
        for n in range(self.ROUNDS):
            with self.subTest(mode=mode, round=n):
                self.session(mode, n % 2 == 1)

    def test_next_to_the_end_natively(self):
        self.check("started")

    def test_next_to_the_end_attached(self):
        self.check("attached")

    def test_next_to_the_end_over_the_stub(self):
        self.check("stub")

    def test_next_to_the_end_over_the_stub_attached(self):
        self.check("stub-attached")

    def test_termination_while_the_stub_never_answers(self):
        # The stub stops answering (it is stopped itself) while kez waits
        # for the program: a termination signal still ends the session.
        for options in (["--once"], ["--once", "--attach"]):
            with self.subTest(options=options):
                program = self.program("exitrace", False)
                if "--attach" in options:
                    p = subprocess.Popen([program, "1"],
                                         stdout=subprocess.PIPE,
                                         stderr=subprocess.STDOUT,
                                         cwd=self.cwd)
                    self.procs.append(p)
                    pid = Output(p.stdout).expect(r"ready (\d+)\n").group(1)
                    port, stub = self.start_stub(pid, options=options)
                else:
                    port, stub = self.start_stub(program, "1",
                                                 options=options)
                kez = subprocess.Popen(
                    [kez_e2e.KEZ, "-batch", "-nx", "-iex", DEBUG_FILES,
                     "-ex", "target remote 127.0.0.1:%d" % port,
                     "-ex", "continue", program],
                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                    cwd=self.cwd, env=self.env)
                self.procs.append(kez)
                self.assertTrue(kez_e2e.wait_until_running(
                    int(pid) if "--attach" in options
                    else self.stub_child(stub)))
                stub.send_signal(signal.SIGSTOP)
                self.assertTrue(wait_for_state(stub.pid, "T"))
                kez.send_signal(signal.SIGTERM)
                try:
                    code = kez.wait(timeout=60)
                except subprocess.TimeoutExpired:
                    code = None
                stub.send_signal(signal.SIGCONT)
                self.assertEqual(code, 128 + signal.SIGTERM)

    @staticmethod
    def stub_child(stub):
        """The process id of the program STUB started, once it runs it."""
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            with open("/proc/%d/task/%d/children" % (stub.pid, stub.pid)) as f:
                children = f.read().split()
            if children:
                return int(children[0])
            time.sleep(0.02)
        raise AssertionError("the stub started no program")


class LongStepsWhileThreadsComeAndGo(SessionsMixin, KezTestCase):
    """A next that runs for seconds through a loop of one line that busy
    threads run too, while two threads start and join short threads
    without pause: each session ends, with no failed call of the native
    target's bookkeeping printed on the way.  Many sessions at once, plain
    and position-independent."""

    SESSIONS = 200
    AT_ONCE = 12
    # What the native target prints when a call on a thread fails.
    FAILED_CALL = re.compile(r"error return windows-nat:\d+ was \d+|"
                             r"SuspendThread \(tid=0x[0-9a-f]+\) failed")

    def session(self, n):
        program = self.program("nextchurn", n % 2 == 1)
        cwd = os.path.join(self.cwd, str(n))
        os.makedirs(cwd, exist_ok=True)
        argv = ["-batch", "-nx", "-iex", DEBUG_FILES, program]
        for c in ["tbreak hit if a == 0", "run", "next", "next", "next",
                  "echo <after>\\n", "print done", "kill"]:
            argv += ["-ex", c]
        try:
            proc = subprocess.run([kez_e2e.KEZ] + argv, capture_output=True,
                                  text=True, cwd=cwd, env=self.env,
                                  timeout=180)
        except subprocess.TimeoutExpired as e:
            out = e.stdout or b""
            if isinstance(out, bytes):
                out = out.decode(errors="replace")
            return "session %d never ended: %s" % (n, out[-2000:])
        out = proc.stdout + proc.stderr
        if self.FAILED_CALL.search(out):
            return "session %d: %s" % (n, out[-3000:])
        if not re.search(r"<after>\n\$1 = 1\n", out):
            return "session %d did not get past the loop: %s" % (
                n, out[-3000:])
        return None

    def test_next_through_thread_churn_natively(self):
        from concurrent.futures import ThreadPoolExecutor
        with ThreadPoolExecutor(self.AT_ONCE) as pool:
            failures = [f for f in pool.map(self.session,
                                            range(self.SESSIONS)) if f]
        self.assertEqual(failures, [], "%d of %d sessions failed; first: %s"
                         % (len(failures), self.SESSIONS,
                            failures[0] if failures else ""))


class StepsOverThrowsInThreads(SessionsMixin, KezTestCase):
    """A next over a call that throws, in one of the workers of a work
    queue, the worker catching what was thrown; the program's unwinder
    is the shared one, which keeps no debugging hook.  The step stops in
    the stepping thread at the first line of the worker's handler, for
    the value it stepped with; the program never runs on to its end.
    Natively and over kezstub, plain and position-independent in turn,
    the workers running free."""

    ROUNDS = 20
    WORKERS = "4"
    SOURCE = os.path.join(SOURCES, os.pardir, "nonlocal", "workqueue.cc")

    def session(self, remote, pie):
        program = self.program("workqueue", pie)
        where = "workqueue.cc:%d if v == 3" % kez_e2e.source_line(
            self.SOURCE, "process-call")
        stub = None
        if remote:
            port, stub = self.start_stub(program, self.WORKERS,
                                         options=["--once"])
            start = ["target remote 127.0.0.1:%d" % port, "break " + where,
                     "continue"]
        else:
            start = ["break " + where, "run " + self.WORKERS]
        proc = self.batch(program, start + [
            "print $_thread", "delete", "next", "print $_thread", "bt 1",
            "print v", "kill"])
        out = proc.stdout
        self.assertRegex(out, r"Breakpoint 1, work \(\)", out[-3000:])
        threads = re.findall(r"^\$\d+ = (\d+)$", out, re.M)
        self.assertEqual(len(threads), 3, out[-3000:])
        # In the thread that stepped, in the handler for the value it
        # stepped with.
        self.assertEqual(threads[0], threads[1], out[-3000:])
        self.assertEqual(threads[2], "3", out[-3000:])
        m = re.search(r"^#0  (.*)$", out, re.M)
        self.assertIsNotNone(m, out[-3000:])
        self.assertRegex(m.group(1), r"^work \(\) at \S*workqueue\.cc:%d$"
                         % kez_e2e.source_line(self.SOURCE, "handler-line"))
        self.assertNotIn("exited normally", out)
        self.assertNotIn("processed 60", out)
        self.assertNotIn("SIGTRAP", out)
        if stub is not None:
            stub.wait(timeout=60)

    def check(self, remote):
        for n in range(self.ROUNDS):
            with self.subTest(remote=remote, round=n):
                self.session(remote, n % 2 == 1)

    def test_next_over_a_throw_natively(self):
        self.check(False)

    def test_next_over_a_throw_over_the_stub(self):
        self.check(True)


def wait_for_state(pid, state, timeout=60):
    """Wait until process PID is in STATE (a letter of its stat line);
    whether it was within TIMEOUT seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        with open("/proc/%d/stat" % pid) as f:
            if f.read().rsplit(")", 1)[1].split()[0] == state:
                return True
        time.sleep(0.01)
    return False


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
