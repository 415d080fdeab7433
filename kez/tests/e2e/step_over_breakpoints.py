"""End-to-end tests of steps off breakpoints, natively and over kezstub.
Through the scratch pad (displaced stepping), a breakpoint on each
instruction of a function of many kinds of instructions: the program goes
as when each is stepped over in place.  And a breakpoint on a system call
instruction whose call waits for another thread of the program: the read
of a pipe that another thread writes to, and the futex wait of
pthread_join.  Stepping off the breakpoint with the other threads held
cannot end: the debugger says so once at the terminal, and an interrupt
stops the program with the breakpoint in place and the session going on.
With displaced stepping the instruction is stepped out of line while the
other threads run, for continue and stepi alike."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

import pexpect

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase, Output  # noqa: E402
import kez_e2e  # noqa: E402
from run_control_threads import blocked_in  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")

NOTICE = ("stepping over the breakpoint at %s waits for a system call; "
          "Ctrl-C to interrupt; `set displaced-stepping on` steps it while "
          "other threads run")

# The system call each kind of call of the fixture waits in, and what the
# program prints once it returned.
CALLS = {
    "pipe": (0, "pipe returned 4 errno=0"),
    "join": (202, "join returned 42 errno=0"),
}
# What the call returns to a thread stepped over it.
RESULTS = {"pipe": 4, "join": 0}


def libc_of(program):
    """The C library PROGRAM loads, as ldd finds it."""
    out = subprocess.run(["ldd", program], capture_output=True, text=True,
                         check=True).stdout
    return re.search(r"libc\.so\.6 => (\S+)", out).group(1)


def dynamic_symbol(library, name):
    """The address and size of the function NAME in LIBRARY, as nm reads
    them."""
    out = subprocess.run(["nm", "-D", "-S", library], capture_output=True,
                         text=True, check=True).stdout
    m = re.search(r"^([0-9a-f]+) ([0-9a-f]+) [Tt] %s(?:@|$)" % name, out,
                  re.M)
    return int(m.group(1), 16), int(m.group(2), 16)


def syscall_instructions(library, start, end):
    """The addresses of the syscall instructions of LIBRARY from START to
    END, as objdump decodes them."""
    out = subprocess.run(["objdump", "-d", "--no-show-raw-insn",
                          "--start-address=%#x" % start,
                          "--stop-address=%#x" % end, library],
                         capture_output=True, text=True, check=True).stdout
    return [int(a, 16) for a in
            re.findall(r"^ +([0-9a-f]+):\s+syscall\s*$", out, re.M)]


class CopiedInstructions(KezTestCase):
    """A breakpoint on every instruction of a function whose instructions
    are of many kinds (calls direct, through a pointer and through the
    procedure linkage table, loads and stores relative to the pc, jumps,
    a loop, a return), each stepped over through its copy in the scratch
    pad: the program goes the same way, hit for hit, as when each is
    stepped over in place, and computes the same."""

    SAID = "work 110 counter 6"

    def hits(self, program, offsets, displaced, remote):
        lines = ["set confirm off", "set pagination off",
                 "set displaced-stepping " + displaced, "break work"]
        if remote:
            port, stub = self.start_stub(program, "6", options=["--once"])
            lines += ["target remote 127.0.0.1:%d" % port, "continue"]
        else:
            lines.append("run 6")
        lines.append("delete")
        lines += ["break *work+%d" % off for off in offsets]
        lines += ["while $_isvoid ($_exitcode)", "  continue", "end"]
        script = self.write(os.path.join(self.tmp, "hits.kez"),
                            "\n".join(lines) + "\n")
        p = self.run_kez("-batch", "-nx", "-iex",
                         "set debug-file-directory /nonexistent", "-x",
                         script, program, timeout=240)
        said = p.stdout
        if remote:
            stub.wait(timeout=60)
            said = stub.early_output + stub.stdout.read().decode()
        self.assertIn(self.SAID + "\n", said, p.stderr[-3000:])
        self.assertIn("exited normally", p.stdout)
        self.assertNotIn("SIG", p.stdout)
        return re.findall(r"^Breakpoint (\d+), ", p.stdout, re.M)

    def test_each_kind_of_instruction_stepped_through_the_pad(self):
        for name, remote in (("copies", False), ("copies-pie", False),
                             ("copies-pie", True)):
            with self.subTest(program=name, remote=remote):
                program = os.path.join(FIXTURES, name)
                syms = subprocess.run(["nm", "-S", program],
                                      capture_output=True, text=True,
                                      check=True).stdout
                m = re.search(r"^([0-9a-f]+) ([0-9a-f]+) T work$", syms,
                              re.M)
                start, size = int(m.group(1), 16), int(m.group(2), 16)
                listing = subprocess.run(
                    ["objdump", "-d", "--no-show-raw-insn",
                     "--start-address=%#x" % start,
                     "--stop-address=%#x" % (start + size), program],
                    capture_output=True, text=True, check=True).stdout
                offsets = [int(a, 16) - start for a in re.findall(
                    r"^ +([0-9a-f]+):\t", listing, re.M)]
                self.assertGreater(len(offsets), 30)
                in_place = self.hits(program, offsets, "off", remote)
                # Every instruction of the loop, many times over.
                self.assertGreater(len(in_place), 3 * len(offsets))
                self.assertEqual(
                    self.hits(program, offsets, "on", remote), in_place)


class SyscallBreakpoints(KezTestCase):
    # Sessions of each way of starting the program whose step off a
    # breakpoint is interrupted, plain and position-independent in turn.
    INTERRUPTED_ROUNDS = 6

    @classmethod
    def setUpClass(cls):
        program = os.path.join(FIXTURES, "syscalls")
        libc = libc_of(program)
        # The system calls of read (the program with threads makes one of
        # them).
        read, size = dynamic_symbol(libc, "read")
        cls.read_offsets = [a - read for a in
                            syscall_instructions(libc, read, read + size)]
        assert cls.read_offsets, "no system call in read"
        # The futex wait of pthread_join: where the kernel says the main
        # thread of the fixture waits in it, relative to pthread_join,
        # checked against objdump's decoding.
        join = dynamic_symbol(libc, "pthread_join")[0]
        work = tempfile.mkdtemp(prefix="kez-e2e-")
        go = os.path.join(work, "go")
        p = subprocess.Popen([program, "join"], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, cwd=work)
        try:
            out = Output(p.stdout)
            pid = int(out.expect(r"ready (\d+)\n").group(1))
            assert blocked_in(pid, CALLS["join"][0])
            with open("/proc/%d/task/%d/syscall" % (pid, pid)) as f:
                after = int(f.read().split()[-1], 16)
            base = None
            real = os.path.realpath(libc)
            with open("/proc/%d/maps" % pid) as f:
                for line in f:
                    fields = line.split()
                    if len(fields) == 6 and fields[2] == "00000000" and \
                            os.path.realpath(fields[5]) == real:
                        base = int(fields[0].split("-")[0], 16)
                        break
            at = after - 2 - base
            assert syscall_instructions(libc, at, at + 2) == [at]
            cls.join_offset = at - join
        finally:
            open(go, "w").close()
            p.wait(timeout=60)
            p.stdout.close()
            shutil.rmtree(work, ignore_errors=True)

    def breaks(self, kind):
        if kind == "pipe":
            return ["break *read+%d" % off for off in self.read_offsets]
        return ["break *((char *) pthread_join %+d)" % self.join_offset]

    def go(self):
        self.write(os.path.join(self.cwd, "go"), "")

    def start(self, kind, remote, pie=None, attached=False):
        """kez at a terminal on the fixture, stopped at the breakpoint on
        the system call of KIND in the main thread: the session, the
        program's output, its process id and the breakpoint's address.
        The program is position-independent when PIE says so (over the
        stub only by default); ATTACHED, it is started first and waits in
        the call when kez attaches, natively or through the stub, and the
        restarted call meets the breakpoint."""
        if pie is None:
            pie = remote
        program = os.path.join(FIXTURES,
                               "syscalls-pie" if pie else "syscalls")
        child = self.spawn_kez(program, timeout=120)
        child.expect_exact("(kez) ")
        child.sendline("set confirm off")
        child.expect_exact("(kez) ")
        if attached:
            p = subprocess.Popen([program, kind], stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, cwd=self.cwd)
            self.procs.append(p)
            out = Output(p.stdout)
            pid = int(out.expect(r"ready (\d+)\n").group(1))
            self.assertTrue(blocked_in(pid, CALLS[kind][0]))
            if remote:
                port, stub = self.start_stub(str(pid),
                                             options=["--once", "--attach"])
                child.sendline("target remote 127.0.0.1:%d" % port)
            else:
                child.sendline("attach %d" % pid)
            child.expect_exact("(kez) ")
        elif remote:
            port, stub = self.start_stub(program, kind)
            out = Output(stub.stdout, stub.early_output)
            child.sendline("target remote 127.0.0.1:%d" % port)
            child.expect_exact("(kez) ")
            child.sendline("break main")
            child.expect_exact("(kez) ")
            child.sendline("continue")
        else:
            out = None
            child.sendline("break main")
            child.expect_exact("(kez) ")
            child.sendline("run " + kind)
        if not attached:
            child.expect(r"Breakpoint 1, main ")
            child.expect_exact("(kez) ")
        for b in self.breaks(kind):
            child.sendline(b)
            child.expect(r"Breakpoint \d+ at 0x[0-9a-f]+")
            child.expect_exact("(kez) ")
        child.sendline("continue")
        if attached:
            pass
        elif remote:
            pid = int(out.expect(r"ready (\d+)\n").group(1))
        else:
            child.expect(r"ready (\d+)\r\n")
            pid = int(child.match.group(1))
        child.expect(r"Breakpoint (\d+), (0x[0-9a-f]+) in ")
        if not attached:
            self.assertNotEqual(child.match.group(1), "1")
        at = int(child.match.group(2), 16)
        child.expect_exact("(kez) ")
        return child, out, pid, at

    def check_program_said(self, out, said, session):
        """The program printed SAID: at the terminal natively, in what the
        SESSION there showed up to the end of the program; in the stub's
        output OUT over the stub."""
        if out is None:
            self.assertIn(said, session.replace("\r\n", "\n"))
        else:
            out.expect(re.escape(said))

    def command(self, child, line):
        child.sendline(line)
        child.expect_exact("(kez) ")
        return child.before.replace("\r\n", "\n")

    def finish(self, child, out, kind, text):
        """Continue to the program's end, past the breakpoint met again
        where the interrupted call starts again; TEXT is what the session
        showed so far."""
        child.sendline("continue")
        for _ in range(3):
            i = child.expect([r"Breakpoint \d+, ", r"exited normally"])
            text += child.before
            if i == 1:
                break
            child.expect_exact("(kez) ")
            child.sendline("continue")
        else:
            self.fail("the program did not end: " + text[-3000:])
        self.check_program_said(out, CALLS[kind][1], text)
        child.expect_exact("(kez) ")
        text += child.before
        self.assertNotIn("SIGTRAP", text)
        self.assertNotIn("SIGSEGV", text)
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def displaced_continue(self, kind, remote):
        child, out, pid, at = self.start(kind, remote)
        self.command(child, "set displaced-stepping on")
        child.sendline("continue")
        child.expect_exact("Continuing.")
        # The main thread waits in the call while the others run.
        self.assertTrue(blocked_in(pid, CALLS[kind][0]))
        self.assertTrue(kez_e2e.wait_until_running(pid))
        self.go()
        child.expect(r"exited normally")
        text = child.before
        self.check_program_said(out, CALLS[kind][1], text)
        child.expect_exact("(kez) ")
        self.assertNotIn("Breakpoint", text)
        self.assertNotIn("SIGTRAP", text)
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def displaced_stepi(self, kind, remote):
        child, out, pid, at = self.start(kind, remote)
        self.command(child, "set displaced-stepping on")
        child.sendline("stepi")
        self.assertTrue(blocked_in(pid, CALLS[kind][0]))
        self.assertTrue(kez_e2e.wait_until_running(pid))
        self.go()
        child.expect_exact("(kez) ")
        text = child.before
        self.assertNotIn("SIGTRAP", text)
        # One instruction: past the system call, with its result.
        shown = self.command(child, "print/x $pc")
        self.assertEqual(int(re.search(r"= (0x[0-9a-f]+)", shown).group(1),
                             16), at + 2, shown)
        shown = self.command(child, "print $rax")
        self.assertIn("= %d\n" % RESULTS[kind], shown)
        self.finish(child, out, kind, text)

    def displaced_interrupted(self, kind, remote):
        # The call waits for ever in the copy: an interrupt brings the
        # thread back onto the breakpoint, the call to be made again, and
        # that is stepped through the pad once the other thread can end
        # it.
        child, out, pid, at = self.start(kind, remote)
        self.command(child, "set displaced-stepping on")
        child.sendline("continue")
        child.expect_exact("Continuing.")
        self.assertTrue(blocked_in(pid, CALLS[kind][0]))
        self.assertTrue(kez_e2e.wait_until_running(pid))
        child.sendcontrol("c")
        child.expect(r"Program received signal SIGINT.*\n(0x[0-9a-f]+) in ")
        self.assertEqual(int(child.match.group(1), 16), at)
        child.expect_exact("(kez) ")
        self.go()
        child.sendline("continue")
        child.expect(r"exited normally")
        text = child.before
        self.check_program_said(out, CALLS[kind][1], text)
        child.expect_exact("(kez) ")
        self.assertNotIn("Breakpoint", text)
        self.assertNotIn("SIGTRAP", text)
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def held_then_interrupted(self, kind, remote):
        child, out, pid, at = self.start(kind, remote)
        # The other thread could end the call at once, would it run.
        self.go()
        child.sendline("continue")
        child.expect_exact("Continuing.")
        notice = NOTICE % ("0x%x" % at)
        child.expect_exact(notice, timeout=120)
        text = child.before + notice
        # Still waiting: the main thread in the call, the others held.
        self.assertTrue(blocked_in(pid, CALLS[kind][0]))
        self.assertIn("t", kez_e2e.thread_states(pid))
        child.sendcontrol("c")
        child.expect(r"Program received signal SIGINT")
        child.expect_exact("(kez) ")
        text += child.before
        self.assertEqual(text.count(notice), 1, text)
        self.assertNotIn("Breakpoint", text)
        # The breakpoint is still there, and the session goes on.
        shown = self.command(child, "info breakpoints")
        self.assertRegex(shown, r"breakpoint +keep y +0x0*%x " % at)
        self.command(child, "set displaced-stepping on")
        self.finish(child, out, kind, text)

    def held_interrupted_then_deleted(self, remote, attached, pie):
        # The step off the breakpoint waits in the call with the others
        # held; the interrupt gives it up with the thread back on the
        # system call, whose call is made again, and nothing of the step
        # is left: with the breakpoint deleted the program goes to its
        # end once the other thread ends the call.
        child, out, pid, at = self.start("pipe", remote, pie, attached)
        child.sendline("continue")
        child.expect_exact("Continuing.")
        notice = NOTICE % ("0x%x" % at)
        child.expect_exact(notice, timeout=120)
        child.sendcontrol("c")
        child.expect(r"Program received signal SIGINT.*\n(0x[0-9a-f]+) in ")
        self.assertEqual(int(child.match.group(1), 16), at)
        child.expect_exact("(kez) ")
        text = self.command(child, "delete")
        self.go()
        child.sendline("continue")
        i = child.expect([r"exited normally", r"Program received signal"])
        text += child.before + child.after
        self.assertEqual(i, 0, text[-3000:])
        self.check_program_said(out, CALLS["pipe"][1], text)
        child.expect_exact("(kez) ")
        self.assertNotIn("SIGTRAP", text + child.before)
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def test_held_step_interrupted_leaves_no_step_behind(self):
        for attached in (False, True):
            for remote in (False, True):
                for n in range(self.INTERRUPTED_ROUNDS):
                    with self.subTest(attached=attached, remote=remote,
                                      round=n):
                        path = os.path.join(self.cwd, "go")
                        if os.path.exists(path):
                            os.unlink(path)
                        self.held_interrupted_then_deleted(
                            remote, attached, n % 2 == 1)

    def test_displaced_step_while_the_other_thread_meets_a_breakpoint(self):
        # The writer meets a breakpoint of its own before it ends the
        # call: its step off that comes first, then the copy of the call
        # is stepped with the writer running.  The main thread's own
        # write (of what it prints) meets the breakpoint too.
        for remote in (False, True):
            with self.subTest(remote=remote):
                path = os.path.join(self.cwd, "go")
                if os.path.exists(path):
                    os.unlink(path)
                program = os.path.join(FIXTURES, "syscalls")
                lines = ["set confirm off", "set pagination off",
                         "break main"]
                if remote:
                    port, stub = self.start_stub(program, "pipe",
                                                 options=["--once"])
                    lines += ["target remote 127.0.0.1:%d" % port,
                              "continue"]
                else:
                    lines.append("run pipe")
                lines += self.breaks("pipe") + [
                    "continue", "set displaced-stepping on", "break write",
                    "shell touch go",
                    "while $_isvoid ($_exitcode)", "  continue", "end"]
                script = self.write(os.path.join(self.tmp, "meet.kez"),
                                    "\n".join(lines) + "\n")
                p = self.run_kez("-batch", "-nx", "-iex",
                                 "set debug-file-directory /nonexistent",
                                 "-x", script, program, timeout=240)
                out = p.stdout
                said = out
                if remote:
                    stub.wait(timeout=60)
                    said = stub.early_output + stub.stdout.read().decode()
                self.assertIn(CALLS["pipe"][1], said, out[-3000:])
                self.assertIn("exited normally", out)
                self.assertNotIn("SIGTRAP", out)
                # The writer's write and the main thread's.
                self.assertEqual(len(re.findall(
                    r"^Breakpoint \d+, 0x[0-9a-f]+ in write ", out, re.M)),
                    2, out[-3000:])

    def check(self, run):
        for kind in CALLS:
            for remote in (False, True):
                with self.subTest(kind=kind, remote=remote):
                    path = os.path.join(self.cwd, "go")
                    if os.path.exists(path):
                        os.unlink(path)
                    run(kind, remote)

    def test_displaced_continue_while_the_other_thread_ends_the_call(self):
        self.check(self.displaced_continue)

    def test_displaced_stepi_while_the_other_thread_ends_the_call(self):
        self.check(self.displaced_stepi)

    def test_displaced_step_interrupted_goes_back_onto_the_breakpoint(self):
        self.check(self.displaced_interrupted)

    def test_held_step_is_told_of_and_interrupted(self):
        self.check(self.held_then_interrupted)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
