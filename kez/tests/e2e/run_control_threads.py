"""End-to-end tests of threads that the debugger stops where the program
cannot see it: inside a blocking system call, which must be restarted or
completed as the kernel does for a program that was never stopped, and
at a breakpoint several threads hit at once, whose hits still to be
reported must never let a thread run from inside an instruction, and
at the terminal's interrupt, which stops the program once.  Natively and
over kezstub, attached and started."""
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

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
KEZSTUB = os.environ.get("KEZSTUB", "")
DEBUG_FILES = "set debug-file-directory /nonexistent"
SOURCE_HOT = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                          os.pardir, "fixtures", "runctl", "hot.c")

# The system call each kind of call of the fixture blocks in, and what it
# prints once the call is over.
CALLS = {
    "sleep": (230, "sleep returned 0 errno=0"),
    "join": (202, "join returned 42 errno=0"),
    "read": (0, "read returned 3 errno=0"),
    "wait": (61, "wait returned 7 errno=0"),
}
# The results of a system call that the kernel restarts.
RESTART_RESULTS = {-512, -513, -514, -516}


def blocked_in(pid, number, timeout=60):
    """Wait until the main thread of process PID blocks in system call
    NUMBER; whether it did within TIMEOUT seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            with open("/proc/%d/task/%d/syscall" % (pid, pid)) as f:
                fields = f.read().split()
            with open("/proc/%d/task/%d/stat" % (pid, pid)) as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            return False
        if fields and fields[0] == str(number) and state == "S":
            return True
        time.sleep(0.01)
    return False


class SystemCallStops(KezTestCase):
    """A thread stopped inside a blocking system call, stepped one
    instruction and let go: the call ends as it would have, the step where
    the restarted call returns."""

    def program(self, pie):
        return os.path.join(FIXTURES, "syscalls-pie" if pie else "syscalls")

    def start_program(self, program, kind, idlers):
        p = subprocess.Popen([program, kind, str(idlers)],
                             stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, cwd=self.cwd)
        self.procs.append(p)
        out = Output(p.stdout)
        pid = int(out.expect(r"ready (\d+)\n").group(1))
        self.assertTrue(blocked_in(pid, CALLS[kind][0]))
        return p, out, pid

    # The commands at the stop: the call's state, the step (the go file
    # lets the call end), and the place the step ended.
    STEPPED = ["thread 1", "echo <stop>\\n", "print $rax", "x/2i $pc - 2",
               "shell touch go", "stepi", "echo <stepped>\\n", "print $pc"]

    def check_stepped(self, out, ending):
        m = re.search(r"<stop>\n(?:.*\n)*?\$\d+ = (-?\d+)\n"
                      r"(?:.*\n)*?\s+(0x[0-9a-f]+)[^\n]*:\tsyscall *\n"
                      r"=> (0x[0-9a-f]+).*?<stepped>\n(?:.*\n)*?"
                      r"\$\d+ = \(.*?\) (0x[0-9a-f]+)", out, re.S)
        self.assertIsNotNone(m, out[-3000:])
        self.assertIn(int(m.group(1)), RESTART_RESULTS, out[-3000:])
        # Where the restarted call returns, after its instruction.
        self.assertEqual(int(m.group(4), 16), int(m.group(3), 16))
        self.assertNotIn("SIGTRAP", out)
        self.assertNotIn("SIGILL", out)
        if ending == "continue":
            self.assertIn("exited normally", out)

    def attached(self, kind, idlers, ending, remote, pie=False):
        program = self.program(pie)
        p, out, pid = self.start_program(program, kind, idlers)
        if remote:
            port, stub = self.start_stub(str(pid),
                                         options=["--once", "--attach"])
            start = ["target remote 127.0.0.1:%d" % port]
        else:
            start = ["attach %d" % pid]
        argv = ["-batch", "-nx", "-iex", DEBUG_FILES, program]
        for c in start + self.STEPPED + [ending]:
            argv += ["-ex", c]
        proc = self.run_kez(*argv, timeout=120)
        self.check_stepped(proc.stdout, ending)
        self.assertEqual(p.wait(timeout=60), 0)
        self.assertIn(CALLS[kind][1], out.rest())

    def started(self, kind, idlers, ending, remote, pie=False):
        import pexpect
        program = self.program(pie)
        if remote:
            port, stub = self.start_stub(program, kind, str(idlers))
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
            child.sendline("run %s %d" % (kind, idlers))
            child.expect(r"ready (\d+)\r\n")
            pid = int(child.match.group(1))
        self.assertTrue(blocked_in(pid, CALLS[kind][0]))
        # The interrupt reaches the debugger, which passes it on.
        child.kill(signal.SIGINT)
        child.expect_exact("Program received signal SIGINT")
        child.expect_exact("(kez) ")
        text = ""
        for command in self.STEPPED:
            child.sendline(command)
            child.expect_exact("(kez) ")
            text += child.before
        text = text.replace("\r\n", "\n")
        self.check_stepped(text, "")
        child.sendline(ending)
        if remote:
            if ending == "continue":
                child.expect(r"exited normally")
            out.expect(re.escape(CALLS[kind][1]))
            stub.wait(timeout=60)
        else:
            # The program writes to the terminal, before or after the
            # debugger's answer to a detach.
            child.expect_exact(CALLS[kind][1])
            if ending == "continue":
                child.expect(r"exited normally")
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def test_attached_natively(self):
        for kind in CALLS:
            for idlers in (0, 1):
                for ending in ("detach", "continue"):
                    with self.subTest(kind=kind, idlers=idlers,
                                      ending=ending):
                        os.path.exists(os.path.join(self.cwd, "go")) and \
                            os.unlink(os.path.join(self.cwd, "go"))
                        self.attached(kind, idlers, ending, False,
                                      pie=idlers == 1)

    def test_attached_over_the_stub(self):
        for kind in CALLS:
            for idlers in (0, 1):
                ending = "detach" if idlers else "continue"
                with self.subTest(kind=kind, idlers=idlers):
                    os.path.exists(os.path.join(self.cwd, "go")) and \
                        os.unlink(os.path.join(self.cwd, "go"))
                    self.attached(kind, idlers, ending, True)

    def test_interrupted_natively(self):
        for kind in CALLS:
            for idlers in (0, 1):
                ending = "continue" if idlers else "detach"
                with self.subTest(kind=kind, idlers=idlers):
                    os.path.exists(os.path.join(self.cwd, "go")) and \
                        os.unlink(os.path.join(self.cwd, "go"))
                    self.started(kind, idlers, ending, False)

    def test_interrupted_over_the_stub(self):
        for kind in CALLS:
            for idlers in (0, 1):
                ending = "continue" if idlers else "detach"
                with self.subTest(kind=kind, idlers=idlers):
                    os.path.exists(os.path.join(self.cwd, "go")) and \
                        os.unlink(os.path.join(self.cwd, "go"))
                    self.started(kind, idlers, ending, True, pie=True)

    def test_function_called_in_a_thread_waiting_in_a_join(self):
        # Eight threads; the main one waits in pthread_join when the
        # debugger calls a function of the program in it and leaves.
        for remote in (False, True):
            for _ in range(5):
                with self.subTest(remote=remote):
                    os.path.exists(os.path.join(self.cwd, "go")) and \
                        os.unlink(os.path.join(self.cwd, "go"))
                    program = self.program(False)
                    p, out, pid = self.start_program(program, "join", 6)
                    if remote:
                        port, stub = self.start_stub(
                            str(pid), options=["--once", "--attach"])
                        start = "target remote 127.0.0.1:%d" % port
                    else:
                        start = "attach %d" % pid
                    proc = self.run_kez("-batch", "-nx", "-iex", DEBUG_FILES,
                                        program, "-ex", start,
                                        "-ex", "call hit(0)", "-ex", "detach",
                                        timeout=120)
                    self.assertIn("$1 = 1\n", proc.stdout, proc.stderr)
                    self.assertTrue(kez_e2e.wait_until_running(pid))
                    self.write(os.path.join(self.cwd, "go"), "")
                    self.assertEqual(p.wait(timeout=60), 0, out.rest())
                    self.assertIn(CALLS["join"][1], out.rest())


def function_code(program, name):
    """The start and end of function NAME in PROGRAM as nm gives them, and
    the addresses where its instructions start, as objdump decodes
    them."""
    syms = subprocess.run(["nm", "-S", program], capture_output=True,
                          text=True, check=True).stdout
    m = re.search(r"^([0-9a-f]+) ([0-9a-f]+) [Tt] %s$" % name, syms, re.M)
    start, size = int(m.group(1), 16), int(m.group(2), 16)
    listing = subprocess.run(
        ["objdump", "-d", "--no-show-raw-insn",
         "--start-address=%#x" % start, "--stop-address=%#x" % (start + size),
         program], capture_output=True, text=True, check=True).stdout
    starts = {int(a, 16)
              for a in re.findall(r"^ +([0-9a-f]+):\t", listing, re.M)}
    return start, start + size, starts


def line_address(program, source, marker):
    """The lowest address of the line of SOURCE that holds MARKER, from
    PROGRAM's line table as objdump decodes it."""
    with open(source) as f:
        line = next(n for n, text in enumerate(f, 1) if marker in text)
    table = subprocess.run(["objdump", "--dwarf=decodedline", program],
                           capture_output=True, text=True, check=True).stdout
    name = re.escape(os.path.basename(source))
    return min(int(a, 16) for a in re.findall(
        r"^%s +%d +(0x[0-9a-f]+)" % (name, line), table, re.M))


def run_free_or_end(p, timeout=60):
    """Wait until process P is no longer held by a tracer or has ended;
    whether it runs."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if p.poll() is not None:
            return False
        states = kez_e2e.thread_states(p.pid)
        if states and "t" not in states and "T" not in states:
            return True
        time.sleep(0.02)
    return False


class AttachWhileThreadsStart(KezTestCase):
    """The debugger attaches to a program whose threads start and end all
    the time: the attach must take every thread, a thread started meanwhile
    by one already taken included, and the thread list must show the
    threads that live, never one that ended before its end was reported;
    the program then runs on and ends normally."""

    ROUNDS = 20

    def session(self, remote, pie):
        program = os.path.join(FIXTURES, "churn-pie" if pie else "churn")
        p = subprocess.Popen([program], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, cwd=self.cwd)
        self.procs.append(p)
        out = Output(p.stdout)
        out.expect(r"ready \d+\n")
        stub = None
        if remote:
            port, stub = self.start_stub(str(p.pid),
                                         options=["--once", "--attach"])
            start = "target remote 127.0.0.1:%d" % port
        else:
            start = "attach %d" % p.pid
        proc = self.run_kez("-batch", "-nx", "-iex", DEBUG_FILES, program,
                            "-ex", start, "-ex", "info threads",
                            "-ex", "detach", timeout=120)
        text = proc.stdout + proc.stderr
        self.assertNotRegex(text, r"Can't attach|failed|Remote failure")
        rows = re.findall(r"^\*? +\d+ +Thread .* in ", proc.stdout, re.M)
        # The main thread and the three starters at least.
        self.assertGreaterEqual(len(rows), 4, proc.stdout)
        if stub:
            stub.wait(timeout=60)
        self.assertTrue(kez_e2e.wait_until_running(p.pid))
        os.kill(p.pid, signal.SIGUSR1)
        self.assertEqual(p.wait(timeout=60), 0, out.rest())
        self.assertIn("done", out.rest())

    def test_attach_while_threads_start(self):
        for remote in (False, True):
            for pie in (False, True):
                for _ in range(self.ROUNDS):
                    with self.subTest(remote=remote, pie=pie):
                        self.session(remote, pie)


class PendingHits(KezTestCase):
    """Eight threads call one function in a loop; the debugger attaches,
    breaks there, lets them meet the breakpoint and leaves, in several
    ways: the threads whose hits were never reported must not run from
    inside the breakpoint's instruction."""

    ROUNDS = 20
    ENDINGS = {
        "detach": ["detach"],
        "delete": ["delete", "detach"],
        "finish": ["finish", "detach"],
        # The end of the session detaches.
        "quit": [],
        # Another thread's hit cuts the call short: the called function's
        # frame and the debugger's own below it are left in the thread.
        "call": ["call hit(2)", "detach"],
        "call-quit": ["call hit(2)"],
    }

    def session(self, ending, remote, looks=()):
        program = os.path.join(FIXTURES, "hot")
        p = subprocess.Popen([program, "8"], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, cwd=self.cwd)
        self.procs.append(p)
        out = Output(p.stdout)
        out.expect(r"ready \d+\n")
        if remote:
            port, stub = self.start_stub(str(p.pid),
                                         options=["--once", "--attach"])
            start = "target remote 127.0.0.1:%d" % port
        else:
            start = "attach %d" % p.pid
        argv = ["-batch", "-nx", "-iex", DEBUG_FILES, program]
        for c in [start, "break hit", "continue", "info threads"] + \
                list(looks) + self.ENDINGS[ending]:
            argv += ["-ex", c]
        proc = self.run_kez(*argv, timeout=120)
        self.assertRegex(proc.stdout, r"Breakpoint 1, hit \(")
        self.assertNotIn("SIGTRAP", proc.stdout)
        self.assertTrue(run_free_or_end(p), proc.stdout[-3000:])
        if remote:
            stub.wait(timeout=60)
        # The program runs on until it is told to end.
        os.kill(p.pid, signal.SIGUSR1)
        self.assertEqual(p.wait(timeout=60), 0, proc.stdout[-3000:])
        self.assertIn("8 of 8 workers called, done", out.rest())
        return proc.stdout

    def check_ending(self, ending):
        outputs = []
        for remote in (False, True):
            for _ in range(self.ROUNDS):
                with self.subTest(ending=ending, remote=remote):
                    outputs.append(self.session(ending, remote))
        return outputs

    def test_detach(self):
        self.check_ending("detach")

    def test_delete_then_detach(self):
        self.check_ending("delete")

    def test_finish_then_detach(self):
        self.check_ending("finish")

    def test_abandoned_call_then_detach_or_quit(self):
        # The thread that made the call gets back what it had before it.
        for ending in ("call", "call-quit"):
            outputs = self.check_ending(ending)
            # Some call was cut short by a second hit.
            with self.subTest(ending=ending, abandoned=True):
                self.assertTrue(any(o.count("Breakpoint 1, hit (") >= 2
                                    for o in outputs))

    def test_quit_without_detach(self):
        self.check_ending("quit")

    def test_threads_in_hit_shown_where_they_stand(self):
        # Each thread looked at in every way while the hits of all but one
        # are still to be reported: a thread in hit stands on the
        # breakpoint's instruction (after the prologue, where the line
        # table puts the function's body), or on the instruction it runs
        # next, never inside one, and every view of it gives the same
        # place.
        program = os.path.join(FIXTURES, "hot")
        start, end, starts = function_code(program, "hit")
        body = line_address(program, SOURCE_HOT, "hit-body")
        self.assertIn(body, starts)
        looks = []
        for n in range(1, 10):
            looks += ["thread %d" % n, "echo <pc %d>" % n, "print $pc",
                      "echo <bt>\\n", "bt 1"]
        looks.append('interpreter-exec mi "-thread-info"')
        for remote in (False, True):
            most = 0
            for _ in range(self.ROUNDS):
                with self.subTest(remote=remote):
                    out = self.session("detach", remote, looks)
                    m = re.search(r"Breakpoint 1 at (0x[0-9a-f]+)", out)
                    self.assertIsNotNone(m, out[-3000:])
                    self.assertEqual(int(m.group(1), 16), body)
                    pcs = {int(n): int(a, 16) for n, a in re.findall(
                        r"<pc (\d)>\$\d+ = \(.*?\) (0x[0-9a-f]+)", out)}
                    self.assertEqual(sorted(pcs), list(range(1, 10)),
                                     out[-3000:])
                    mi = {int(n): int(a, 16) for n, a in re.findall(
                        r'\{(?:current="\*",)?id="(\d+)",target-id="[^"]*",'
                        r'frame=\{level="0",addr="(0x[0-9a-f]+)"', out)}
                    self.assertEqual(mi, pcs, out[-3000:])
                    # What info threads and bt show with an address.
                    shown = re.findall(r"^[ *] \d+ +Thread \S+ (0x[0-9a-f]+)"
                                       r" in hit ", out, re.M)
                    shown += re.findall(r"<bt>\n#0  (0x[0-9a-f]+) in hit ",
                                        out)
                    in_hit = [pc for pc in pcs.values() if start <= pc < end]
                    for pc in in_hit + [int(a, 16) for a in shown]:
                        self.assertIn(pc, starts, "%#x inside an instruction"
                                      "\n%s" % (pc, out[-3000:]))
                    most = max(most, in_hit.count(body))
            # Some session had hits waiting behind the one reported.
            with self.subTest(remote=remote, waiting=True):
                self.assertGreaterEqual(most, 2)


class NoStrayTraps(KezTestCase):
    """A step that another thread's hit cut short leaves no trap behind:
    nothing is reported as a signal the program did not get."""

    ROUNDS = 20

    def check_steps_cut_short(self, remote):
        program = os.path.join(FIXTURES, "hits")
        steps = ["next"] * 4 + ["delete"] + ["continue"] * 3
        for _ in range(self.ROUNDS):
            with self.subTest(remote=remote):
                if remote:
                    port, stub = self.start_stub(program, "4", "200000")
                    start = ["target remote 127.0.0.1:%d" % port,
                             "break worker", "continue"]
                else:
                    start = ["break worker", "run 4 200000"]
                argv = ["-batch", "-nx", "-iex", DEBUG_FILES, program]
                for c in start + steps:
                    argv += ["-ex", c]
                proc = self.run_kez(*argv, timeout=120)
                out = proc.stdout
                self.assertRegex(out, r"Breakpoint 1, worker \(")
                self.assertNotIn("SIGTRAP", out, out[-3000:])
                self.assertIn("exited normally", out, out[-3000:])
                if remote:
                    stub.wait(timeout=60)

    def test_steps_cut_short_natively(self):
        self.check_steps_cut_short(False)

    def test_steps_cut_short_over_the_stub(self):
        self.check_steps_cut_short(True)


class SignalsOfOtherThreads(KezTestCase):
    """A signal the program handles (SIGCHLD, passed without a stop) that
    an idle thread gets while the debugger steps another thread one
    instruction: the step still ends after one instruction, and the
    program's handler runs."""

    ROUNDS = 10
    STEPS = 12

    def check_steps(self, remote):
        program = os.path.join(FIXTURES, "sigchld")
        code = function_code(program, "spin")[2] | \
            function_code(program, "worker")[2]
        handled = 0
        for _ in range(self.ROUNDS):
            with self.subTest(remote=remote):
                if remote:
                    port, stub = self.start_stub(program)
                    start = ["target remote 127.0.0.1:%d" % port,
                             "break spin", "continue"]
                else:
                    start = ["break spin", "run"]
                steps = []
                for n in range(self.STEPS):
                    steps += ["stepi", "echo <pc>", "print $pc"]
                argv = ["-batch", "-nx", "-iex", DEBUG_FILES, program]
                for c in start + ["delete"] + steps + ["print chlds",
                                                       "kill"]:
                    argv += ["-ex", c]
                proc = self.run_kez(*argv, timeout=120)
                out = proc.stdout
                self.assertRegex(out, r"Breakpoint 1, spin \(")
                pcs = [int(a, 16) for a in re.findall(
                    r"<pc>\$\d+ = \(.*?\) (0x[0-9a-f]+)", out)]
                self.assertEqual(len(pcs), self.STEPS, out[-3000:])
                # One instruction each: the worker's loop and spin only.
                for before, after in zip(pcs, pcs[1:]):
                    self.assertNotEqual(before, after, out[-3000:])
                for pc in pcs:
                    self.assertIn(pc, code, out[-3000:])
                m = re.search(r"\$\d+ = (\d+)\n(?:.*\n)*?.*Kill the program",
                              out)
                self.assertIsNotNone(m, out[-3000:])
                handled = max(handled, int(m.group(1)))
                self.assertNotIn("SIGCHLD", out)
                if remote:
                    stub.wait(timeout=60)
        # Signals came while the threads stepped.
        with self.subTest(remote=remote, signals=True):
            self.assertGreater(handled, 0)

    def test_steps_natively(self):
        self.check_steps(False)

    def test_steps_over_the_stub(self):
        self.check_steps(True)


class SignalsAtTheEnd(KezTestCase):
    """An attached program that a signal of the outside stopped, let go
    in each way a session ends: the signal reaches the program's handler
    as a continue would deliver it, unless the signal table keeps it from
    the program.  Natively and over kezstub."""

    ROUNDS = 3
    PROGRAM = os.path.join(FIXTURES, "usr1count")
    # How the session ends after the stop, at the terminal or in batch
    # mode, and the status kez ends with.
    ENDINGS = {
        "detach": ("terminal", 0),
        "quit": ("terminal", 0),
        "SIGTERM": ("terminal", 128 + signal.SIGTERM),
        "SIGHUP": ("terminal", 128 + signal.SIGHUP),
        "batch-detach": ("batch", 0),
        "batch-end": ("batch", 0),
        "batch-SIGTERM": ("batch", 128 + signal.SIGTERM),
    }

    def start(self, remote):
        """The program, what it writes, and the command that connects to
        it."""
        p = subprocess.Popen([self.PROGRAM], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, cwd=self.cwd)
        self.procs.append(p)
        out = Output(p.stdout)
        pid = int(out.expect(r"ready (\d+)\n").group(1))
        stub = None
        if remote:
            port, stub = self.start_stub(str(pid),
                                         options=["--once", "--attach"])
            start = "target remote 127.0.0.1:%d" % port
        else:
            start = "attach %d" % pid
        return p, out, stub, start

    def signal_when_running(self, pid):
        # The debugger let the program go on: the signal stops it.
        self.assertTrue(kez_e2e.wait_until_running(pid))
        os.kill(pid, signal.SIGUSR1)

    def at_terminal(self, ending, start, pid, before):
        child = self.spawn_kez(self.PROGRAM, timeout=60)
        child.expect_exact("(kez) ")
        for command in ["set confirm off"] + before + [start]:
            child.sendline(command)
            child.expect_exact("(kez) ")
        child.sendline("continue")
        child.expect_exact("Continuing.")
        self.signal_when_running(pid)
        child.expect_exact("Program received signal SIGUSR1")
        child.expect_exact("(kez) ")
        if ending == "detach":
            child.sendline("detach")
            child.expect_exact("Detaching from program")
            child.expect_exact("(kez) ")
            child.sendline("quit")
        elif ending == "quit":
            child.sendline("quit")
        else:
            child.kill(getattr(signal, ending))
        child.expect(pexpect.EOF)
        child.close()
        return child.exitstatus, child.before

    def in_batch(self, ending, start, pid, before):
        argv = [kez_e2e.KEZ, "-batch", "-nx", "-iex", DEBUG_FILES,
                self.PROGRAM]
        commands = before + [start, "echo <attached>\\n", "continue"]
        if ending == "batch-detach":
            commands.append("detach")
        elif ending == "batch-SIGTERM":
            # kez waits for its input after the stop.
            commands.append("echo <waiting>\\n")
        for c in commands:
            argv += ["-ex", c]
        if ending == "batch-SIGTERM":
            argv.remove("-batch")
        kez = subprocess.Popen(argv, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, cwd=self.cwd,
                               env=self.env)
        self.procs.append(kez)
        said = Output(kez.stdout)
        said.expect(r"<attached>\n")
        self.signal_when_running(pid)
        said.expect(r"Program received signal SIGUSR1")
        if ending == "batch-SIGTERM":
            said.expect(r"<waiting>\n")
            kez.send_signal(signal.SIGTERM)
        status = kez.wait(timeout=60)
        kez.stdin.close()
        return status, said.rest()

    def session(self, ending, remote, passed=True):
        p, out, stub, start = self.start(remote)
        before = [] if passed else ["handle SIGUSR1 nopass"]
        way, status = self.ENDINGS[ending]
        if way == "terminal":
            got, said = self.at_terminal(ending, start, p.pid, before)
        else:
            got, said = self.in_batch(ending, start, p.pid, before)
        self.assertEqual(got, status, said[-3000:])
        if remote:
            stub.wait(timeout=60)
        self.assertTrue(run_free_or_end(p), said[-3000:])
        # The program tells how often its handler ran, and ends.
        os.kill(p.pid, signal.SIGUSR2)
        self.assertEqual(p.wait(timeout=60), 0, said[-3000:])
        self.assertIn("got=%d\n" % (1 if passed else 0), out.rest(),
                      said[-3000:])

    def check(self, remote):
        for ending in self.ENDINGS:
            for _ in range(self.ROUNDS):
                with self.subTest(ending=ending, remote=remote):
                    self.session(ending, remote)
        # A signal the table keeps from the program stays away from it.
        for ending in ("detach", "batch-end", "SIGTERM"):
            with self.subTest(ending=ending, remote=remote, passed=False):
                self.session(ending, remote, passed=False)

    def test_natively(self):
        self.check(False)

    def test_over_the_stub(self):
        self.check(True)


class TerminalInterrupt(KezTestCase):
    """Ctrl-C at the terminal while the threads of a program started
    there run: the program, which shares the terminal, gets the interrupt
    once, and a step after the stop is a step."""

    ROUNDS = 20

    def test_interrupt_then_stepi(self):
        program = os.path.join(FIXTURES, "hot")
        for _ in range(self.ROUNDS):
            with self.subTest():
                child = self.spawn_kez(program, timeout=60)
                child.expect_exact("(kez) ")
                child.sendline("run 8")
                child.expect(r"ready \d+")
                child.sendcontrol("c")
                child.expect(r"Program received signal SIGINT")
                child.expect_exact("(kez) ")
                # Thread 2 is a worker, which never waits in a call.
                child.sendline("thread 2")
                child.expect_exact("(kez) ")
                child.sendline("stepi")
                child.expect_exact("(kez) ")
                self.assertNotIn("SIGINT", child.before)
                self.assertRegex(child.before, r"0x[0-9a-f]+\s|\n\d+\t")
                self.kill_and_quit(child)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
