"""End-to-end tests of how stops of a real program are reported: a death
by a signal (console, machine interface, Python), the signal information
of a stop ($_siginfo, live and in a core file), interrupts of an attached
program, the stop records after an attach and after an abandoned call,
"until" over a loop's backward jump, and the settings of this host (OS ABI,
separate debug files)."""
import glob
import os
import re
import resource
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
# The tests\' folder, which holds the fixtures.
HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RUNCTL_SRC = os.path.join(HERE, "fixtures", "runctl", "runctl.c")
SIGNALS_SRC = os.path.join(HERE, "fixtures", "runctl", "signals.c")
VARIANTS = ("", "-pie")


def fixture(name):
    return os.path.join(FIXTURES, name)


def line_of(source, marker):
    with open(source) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line marked " + marker)


class StopReports(KezTestCase):
    def batch(self, program, *commands, args=()):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv += ["--args", program] + list(args)
        return self.run_kez(*argv, timeout=120)

    def start_waiting(self, program):
        """PROGRAM waiting to be attached to, and its process id (which it
        prints itself)."""
        prog = subprocess.Popen([program], stdout=subprocess.PIPE,
                                text=True)

        def end():
            # After the debugger's own end (cleanups run last first): a
            # process still held by it is only reaped once it let go.
            if prog.poll() is None:
                prog.kill()
            prog.wait(timeout=30)
            prog.stdout.close()
        self.addCleanup(end)
        line = prog.stdout.readline()
        self.assertRegex(line, r"^pid \d+\n$")
        self.assertEqual(int(line.split()[1]), prog.pid)
        # Attached to once both of its threads run.
        deadline = time.monotonic() + 60
        while (len(kez_e2e.thread_states(prog.pid)) < 2
               and time.monotonic() < deadline):
            time.sleep(0.02)
        self.assertEqual(len(kez_e2e.thread_states(prog.pid)), 2)
        return prog


class SignalDeath(StopReports):
    def test_a_death_by_signal_is_no_exit(self):
        cases = [("segv", "SIGSEGV", "Segmentation fault", 11),
                 ("term", "SIGTERM", "Terminated", 15)]
        for variant in VARIANTS:
            for mode, name, meaning, number in cases:
                with self.subTest(variant=variant, mode=mode):
                    p = self.batch(fixture("signals" + variant),
                                   "run", "continue", "print $_exitcode",
                                   "print $_exitsignal", "info program",
                                   args=[mode])
                    out = p.stdout
                    self.assertIn("\nProgram received signal %s, %s.\n"
                                  % (name, meaning), out)
                    self.assertIn("\nProgram terminated with signal %s, "
                                  "%s.\nThe program no longer exists.\n"
                                  % (name, meaning), out)
                    self.assertNotIn("exited with code 0", out)
                    self.assertNotIn("[Inferior 1", out)
                    self.assertIn("$1 = void\n$2 = %d\n" % number, out)
                    self.assertIn("The program being debugged is not being "
                                  "run.\n", out)

    def test_machine_interface_and_python_see_the_signal(self):
        script = self.write(os.path.join(self.cwd, "exits.py"),
                            "import kez\n"
                            "def on_exit(event):\n"
                            "    print('exit event, code: %s' % "
                            "(event.exit_code if hasattr(event, 'exit_code')"
                            " else 'none'))\n"
                            "kez.events.exited.connect(on_exit)\n")
        p = self.run_kez("-nx", "-i=mi", "-iex",
                         "set debug-file-directory /nonexistent",
                         "-iex", "source " + script,
                         "--args", fixture("signals"), "segv",
                         stdin="-exec-run\n-exec-continue\n-kez-exit\n",
                         timeout=120)
        out = p.stdout
        self.assertRegex(out, r'\*stopped,reason="signal-received",'
                         r'signal-name="SIGSEGV",signal-meaning='
                         r'"Segmentation fault",frame=\{[^}]*func="worker"')
        self.assertIn('*stopped,reason="exited-signalled",'
                      'signal-name="SIGSEGV",signal-meaning='
                      '"Segmentation fault"', out)
        self.assertNotIn('reason="exited"', out)
        self.assertIn("exit event, code: none", out)

    def test_a_normal_exit_still_reports_its_code(self):
        p = self.batch(fixture("runctl"),
                       "handle SIGUSR1 nostop noprint pass", "run",
                       "print $_exitcode", "print $_exitsignal")
        self.assertIn("[Inferior 1 (process ", p.stdout)
        self.assertIn(" exited with code 012]\n$1 = 10\n$2 = void\n",
                      p.stdout)


class SignalInformation(StopReports):
    def check_fault(self, out):
        self.assertIn("$1 = 11\n", out)
        self.assertIn("$2 = (void *) 0x1234\n", out)
        self.assertNotIn("Attempt to extract", out)

    def test_live_stop_gives_the_fault_of_the_thread(self):
        for variant in VARIANTS:
            with self.subTest(variant=variant):
                p = self.batch(fixture("signals" + variant),
                               "print $_siginfo", "run",
                               "print $_siginfo.si_signo",
                               "print $_siginfo._sifields._sigfault.si_addr",
                               "ptype $_siginfo.si_code",
                               "thread 1", "print $_siginfo.si_signo",
                               args=["segv"])
                out = p.stdout
                # Without a process the variable is void; the crashing
                # thread has the fault, the other one no signal.
                self.assertTrue(out.startswith("$1 = void\n"), out)
                self.assertIn("$2 = 11\n$3 = (void *) 0x1234\n"
                              "type = int\n", out)
                self.assertIn("Unable to read siginfo", p.stderr)
                self.assertNotIn("Attempt to extract", out + p.stderr)

    def test_written_information_reaches_the_thread(self):
        p = self.batch(fixture("signals"), "run",
                       "set var $_siginfo.si_errno = 7",
                       "print $_siginfo.si_errno", "print $_siginfo.si_signo",
                       args=["segv"])
        self.assertIn("$1 = 7\n$2 = 11\n", p.stdout)

    def test_core_file_gives_the_fault(self):
        with open("/proc/sys/kernel/core_pattern") as f:
            pattern = f.read().strip()
        if pattern.startswith("|") or "/" in pattern:
            self.skipTest("core files go to " + pattern)
        for variant in VARIANTS:
            with self.subTest(variant=variant):
                where = os.path.join(self.cwd, "core" + variant)
                os.makedirs(where)

                def allow_core():
                    resource.setrlimit(resource.RLIMIT_CORE,
                                       (resource.RLIM_INFINITY,
                                        resource.RLIM_INFINITY))
                crash = subprocess.run([fixture("signals" + variant), "segv"],
                                       cwd=where, preexec_fn=allow_core,
                                       capture_output=True)
                self.assertEqual(crash.returncode, -signal.SIGSEGV)
                cores = glob.glob(os.path.join(where, pattern + "*"))
                self.assertEqual(len(cores), 1, os.listdir(where))
                p = self.run_kez("-batch", "-nx", "-iex",
                                 "set debug-file-directory /nonexistent",
                                 "-ex", "core-file " + cores[0],
                                 "-ex", "print $_siginfo.si_signo",
                                 "-ex", "print $_siginfo._sifields."
                                 "_sigfault.si_addr",
                                 fixture("signals" + variant), timeout=120)
                self.assertIn("Program terminated with signal SIGSEGV",
                              p.stdout)
                self.check_fault(p.stdout)


class Interrupts(StopReports):
    def test_ctrl_c_of_an_attached_program_is_sigint(self):
        import pexpect
        for variant in VARIANTS:
            with self.subTest(variant=variant):
                program = fixture("signals" + variant)
                prog = self.start_waiting(program)
                child = self.spawn_kez(program)
                child.delaybeforesend = 0.05
                child.setwinsize(24, 80)
                child.expect_exact("(kez) ")
                child.sendline("attach %d" % prog.pid)
                child.expect_exact("(kez) ")
                child.sendline("continue")
                child.expect_exact("Continuing.")
                self.assertTrue(kez_e2e.wait_until_running(prog.pid))
                child.sendintr()
                child.expect(r"\r\nProgram received signal (\S+), ")
                self.assertEqual(child.match.group(1), "SIGINT")
                child.expect_exact("(kez) ")
                child.sendline("info program")
                child.expect_exact("It stopped with signal SIGINT, "
                                   "Interrupt.")
                child.expect_exact("(kez) ")
                # The signal's information is the interrupt's.
                child.sendline("print $_siginfo.si_signo")
                child.expect(r"\$\d+ = (\d+)\r\n")
                self.assertEqual(int(child.match.group(1)), signal.SIGINT)
                child.expect_exact("(kez) ")
                child.sendline("print $_siginfo._sifields._kill.si_pid")
                child.expect(r"\$\d+ = (\d+)\r\n")
                self.assertEqual(int(child.match.group(1)),
                                 child.pid)
                child.sendline("detach")
                child.expect_exact("Detaching from program")
                child.sendline("quit")
                child.expect(pexpect.EOF)
                self.assertIsNone(prog.poll())


class MachineInterfaceStops(StopReports):
    def mi(self, program):
        import pexpect
        child = pexpect.spawn(kez_e2e.KEZ,
                              ["-nx", "-i=mi", "-iex",
                               "set debug-file-directory /nonexistent",
                               program],
                              cwd=self.cwd, env=self.env, encoding="utf-8",
                              timeout=30)
        child.delaybeforesend = 0.05
        self.addCleanup(child.close, force=True)
        child.expect_exact("(kez) \r\n")
        return child

    def stopped(self, child):
        child.expect(r"\*stopped([^\r\n]*)\r\n")
        return child.match.group(1)

    def test_attach_and_interrupt_records_name_frame_and_threads(self):
        for variant in VARIANTS:
            with self.subTest(variant=variant):
                program = fixture("signals" + variant)
                prog = self.start_waiting(program)
                child = self.mi(program)
                child.sendline("-target-attach %d" % prog.pid)
                fields = self.stopped(child)
                self.assertRegex(fields, r'^,frame=\{addr="0x[0-9a-f]+",'
                                 r'.*\},thread-id="\d",'
                                 r'stopped-threads="all"')
                child.expect_exact("(kez) \r\n")
                child.sendline("-thread-info")
                child.expect(r'\^done,threads=\[(.*)\],current-thread-id')
                # Both threads of the program are there.
                self.assertEqual(child.match.group(1).count('target-id="'),
                                 2)
                child.expect_exact("(kez) \r\n")
                child.sendline("-exec-continue")
                child.expect_exact('*running,thread-id="all"')
                self.assertTrue(kez_e2e.wait_until_running(prog.pid))
                child.sendline("-exec-interrupt")
                fields = self.stopped(child)
                self.assertRegex(fields, r'^,reason="signal-received",'
                                 r'signal-name="SIGINT",signal-meaning='
                                 r'"Interrupt",frame=\{.*\},thread-id="\d",'
                                 r'stopped-threads="all"')
                child.sendline("-target-detach")
                child.expect_exact("^done")
                child.sendline("-kez-exit")
                child.expect_exact("^exit")
                self.assertIsNone(prog.poll())

    def test_abandoned_call_ends_with_a_full_record(self):
        for variant in VARIANTS:
            with self.subTest(variant=variant):
                child = self.mi(fixture("runctl" + variant))
                child.sendline("-break-insert add")
                child.expect_exact("^done")
                child.sendline("-exec-run")
                fields = self.stopped(child)
                self.assertIn('reason="breakpoint-hit"', fields)
                # The call stops at the breakpoint and is abandoned.
                child.sendline('-data-evaluate-expression "add (40, 2)"')
                child.expect(r'\^error,msg="The program being debugged '
                             r'stopped while in a function called')
                child.sendline("-break-delete 1")
                child.expect_exact("^done")
                # The called function returns to its dummy frame: it has
                # finished, and the program is back where it stopped
                # before the call.
                child.sendline("-exec-continue")
                fields = self.stopped(child)
                self.assertRegex(fields, r'^,reason="function-finished",'
                                 r'frame=\{func="add",args=\[\{name="a",value="0"\},'
                                 r'\{name="b",value="0"\}\],.*\},'
                                 r'thread-id="1",stopped-threads="all"')
                child.sendline("-kez-exit")
                child.expect_exact("^exit")


class Until(StopReports):
    def test_second_until_runs_over_the_loop(self):
        body = line_of(RUNCTL_SRC, "loop-body")
        head = line_of(RUNCTL_SRC, "loop-head")
        after = line_of(RUNCTL_SRC, "raise-line")
        for variant in VARIANTS:
            with self.subTest(variant=variant):
                p = self.batch(fixture("runctl" + variant),
                               "handle SIGUSR1 nostop noprint pass",
                               "break %d" % body, "run", "delete",
                               "until", "until", "print i", "print sum")
                lines = re.findall(r"^(\d+)\t", p.stdout, re.M)
                # The breakpoint's line, the loop's increment, then the
                # first line after the loop with the loop run out.
                self.assertEqual(lines, [str(body), str(head), str(after)],
                                 p.stdout)
                self.assertIn("$1 = 5\n$2 = 10\n", p.stdout)


class HostSettings(StopReports):
    def test_defaults_of_this_host(self):
        p = self.run_kez("-batch", "-nx", "-ex", "show osabi",
                         "-ex", "show debug-file-directory",
                         "-ex", "set osabi default", "-ex", "show osabi")
        self.assertEqual(
            p.stdout,
            'The current OS ABI is "auto" (currently "ZORV/Linux").\n'
            'The default OS ABI is "ZORV/Linux".\n'
            'The directory where separate debug symbols are searched for '
            'is "/usr/lib/debug".\n'
            'The current OS ABI is "ZORV/Linux".\n'
            'The default OS ABI is "ZORV/Linux".\n')
        # The setting itself stays.
        p = self.run_kez("-batch", "-nx", "-ex",
                         "set debug-file-directory /elsewhere",
                         "-ex", "show debug-file-directory")
        self.assertIn('is "/elsewhere".\n', p.stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
