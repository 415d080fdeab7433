"""End-to-end tests of non-stop mode: the debugger connects in non-stop
mode to the scripted stub running two threads of the run-control
fixture; only the thread that stops is stopped, execution commands act
on the selected thread, and stops arrive as notifications.  Also the
refusals: a stub without non-stop, a stub that refuses it or answers a
resume wrongly, "-a" in all-stop mode, and the native target."""
import os
import re
import signal
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402
import fake_stub  # noqa: E402
from e2e_remote import line_of  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
NATIVE_FIXTURES = os.environ.get("KEZ_NATIVE_FIXTURES", "")


def thread_rows(out):
    """The rows of every "info threads" table in OUT: lists of (current,
    number, rest of the row) per table, in order."""
    tables = []
    for line in out.splitlines():
        if re.match(r"^\s+Id\s+Target Id\s+Frame", line):
            tables.append({})
            continue
        m = re.match(r"^([* ]) (\d+)\s+Thread \d+ \(fake thread\) (.*)$", line)
        if m and tables:
            tables[-1][int(m.group(2))] = (m.group(1) == "*", m.group(3))
    return tables


class NonStopRemote(kez_e2e.StubsTestCase):
    def setUp(self):
        super().setUp()
        self.program = os.path.join(FIXTURES, "runctl")

    def stub(self, **kw):
        s = fake_stub.FakeStub(self.program, **kw)
        self.stubs.append(s)
        return s

    def kez(self, s, *commands, non_stop=True, before=(), remote="remote"):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent", self.program]
        for c in before:
            argv += ["-ex", c]
        if non_stop:
            argv += ["-ex", "set non-stop on"]
        argv += ["-ex", "target %s 127.0.0.1:%d" % (remote, s.port)]
        for c in commands:
            argv += ["-ex", c]
        return self.run_kez(*argv, timeout=120)

    @staticmethod
    def packets(s):
        return [p.decode("latin-1") for p in s.log if isinstance(p, bytes)]

    def test_one_thread_stops_while_the_other_runs(self):
        s = self.stub(non_stop=True)
        proc = self.kez(s, "info threads",
                        "break add",
                        "continue",
                        "info threads",
                        "continue",
                        "info threads",
                        "interrupt -a",
                        "info threads",
                        "continue -a",
                        "info threads",
                        "echo alive\\n")
        out = proc.stdout
        self.assertEqual(proc.stderr, "")
        self.assertIn("alive", out)
        packets = self.packets(s)
        # The connection asks for non-stop mode and takes the stop the
        # stub held for thread 1; thread 2 runs.
        self.assertIn("QNonStop:1", packets)
        self.assertNotIn("QNonStop:0", packets)
        self.assertLess(packets.index("?"), packets.index("vStopped"))
        self.assertIn("[Thread 1] #1 stopped.", out)
        tables = thread_rows(out)
        self.assertEqual(len(tables), 5)
        first, at_add, again, interrupted, after_all = tables
        self.assertEqual(first[2], (False, "(running)"))
        self.assertTrue(first[1][0])
        self.assertRegex(first[1][1], r"^main \(")
        # Thread 1 stops at the breakpoint; thread 2 keeps running.
        bp = r"Breakpoint 1, add \(a=0, b=0\) at \S*runctl\.c:%d" % line_of(
            "add-body")
        self.assertRegex(out, bp)
        self.assertEqual(at_add[2], (False, "(running)"))
        self.assertRegex(at_add[1][1], r"^add \(a=0, b=0\)")
        # "continue" resumes thread 1 alone, each time.
        resumes = [p for p in packets if p.startswith("vCont;c")]
        self.assertEqual(resumes[:2], ["vCont;c:1", "vCont;c:1"])
        self.assertEqual(again[2], (False, "(running)"))
        # "interrupt -a" stops every thread; thread 2 reports the stop
        # the debugger asked for.
        self.assertIn("vCont;t", packets)
        self.assertIn("[Thread 2] #2 stopped.", out)
        self.assertRegex(interrupted[2][1], r"^main \(")
        self.assertRegex(interrupted[1][1], r"^add \(")
        # "continue -a" resumes both stopped threads, one by one; both
        # come back to the breakpoint, and thread 1 stays selected.
        self.assertEqual(sorted(resumes[2:]), ["vCont;c:1", "vCont;c:2"])
        self.assertRegex(after_all[1][1], r"^add \(")
        self.assertRegex(after_all[2][1], r"^add \(")
        self.assertTrue(after_all[1][0])
        self.assertEqual(len(re.findall(bp, out)), 4)
        # Non-stop stops never switch the selected thread.
        self.assertNotIn("[Switching to", out)

    def test_background_continue_and_a_running_selected_thread(self):
        s = self.stub(non_stop=True)
        proc = self.kez(s, "continue &",
                        "info threads",
                        "info program",
                        "continue",
                        "set non-stop off",
                        "interrupt",
                        "info threads",
                        "info program",
                        "thread 2",
                        "info program",
                        "echo alive\\n")
        out, err = proc.stdout, proc.stderr
        self.assertIn("alive", out)
        packets = self.packets(s)
        # The background command returned at once: thread 1 runs.
        running, stopped = thread_rows(out)
        self.assertEqual(running[1], (True, "(running)"))
        self.assertEqual(running[2], (False, "(running)"))
        self.assertEqual(err.count("Selected thread is running."), 2)
        self.assertIn("Cannot execute this command while the selected "
                      "thread is running.", err)
        self.assertIn("Cannot change this setting while the inferior is "
                      "running.", err)
        # "interrupt" stops the selected thread only.
        self.assertIn("vCont;t:1", packets)
        self.assertNotIn("vCont;t", [p for p in packets
                                     if not p.startswith("vCont;t:")])
        self.assertEqual(out.count("[Thread 1] #1 stopped."), 2)
        self.assertRegex(stopped[1][1], r"^main \(")
        self.assertEqual(stopped[2], (False, "(running)"))
        self.assertIn("Program stopped at 0x%x." % s.program.symbols["main"][0],
                      out)
        self.assertIn("[Switching to thread 2 (Thread 2)](running)", out)

    def test_thread_names_a_running_current_thread(self):
        # A running thread has no frames to show, but it is there.
        s = self.stub(non_stop=True)
        proc = self.kez(s, "continue &", "thread", "echo <end>\\n")
        self.assertIn("[Current thread is 1 (Thread 1)]\n<end>\n",
                      proc.stdout)
        self.assertNotIn("No stack.", proc.stderr)

    def test_late_report_of_a_deleted_breakpoint_is_no_signal(self):
        # Thread 1 runs into the breakpoint, but the stub reports it only
        # after the debugger deleted the breakpoint and took it out.
        s = self.stub(non_stop=True, late_stops=True)
        proc = self.kez(s, "break add",
                        "continue &",
                        "delete",
                        "info threads",
                        "echo alive\\n")
        self.assertIn("alive", proc.stdout)
        packets = self.packets(s)
        removal = next(i for i, p in enumerate(packets)
                       if p.startswith("z0,"))
        # The trap is recognised as the deleted breakpoint's: the thread
        # goes on running, and no signal is reported.
        self.assertIn("vCont;c:1", packets[removal:])
        self.assertNotIn("SIGTRAP", proc.stdout)
        self.assertNotIn("Breakpoint 1,", proc.stdout)
        rows, = thread_rows(proc.stdout)
        self.assertEqual(rows[1], (True, "(running)"))

    def test_background_commands_end_as_in_the_foreground(self):
        sessions = {}
        for mode in ("", " &"):
            s = self.stub(non_stop=True, early_stops=True)
            proc = self.kez(s, "advance add" + mode, "info threads",
                            "finish" + mode, "info threads",
                            "step 3" + mode, "info threads",
                            "echo alive\\n")
            self.assertIn("alive", proc.stdout)
            self.assertEqual(proc.stderr, "")
            sessions[mode] = (proc.stdout, self.packets(s))
        (fg_out, fg_packets), (bg_out, bg_packets) = sessions[""], sessions[" &"]
        # "advance" stops in add, or where main returns; the value of
        # "finish" comes after the stop; the breakpoints of both go.
        for out, packets in sessions.values():
            self.assertRegex(out, r"(?m)^add \(a=0, b=0\) at ")
            self.assertRegex(out, r"in main \(.*\n.*\nValue returned is "
                             r"\$1 = 0\n")
            inserted = set(p for p in packets if p.startswith("Z0,"))
            self.assertEqual(len(inserted), 3)
            for p in inserted:
                self.assertIn("z" + p[1:], packets)
        # The background steps take the same way and stop in the same
        # place, reported once.
        self.assertEqual([p for p in bg_packets if p.startswith("vCont")],
                         [p for p in fg_packets if p.startswith("vCont")])
        self.assertEqual(thread_rows(bg_out)[-1], thread_rows(fg_out)[-1])
        self.assertEqual(bg_out.count("Value returned"), 1)
        for out in (fg_out, bg_out):
            self.assertEqual(len(re.findall(r"(?m)^\d+\t  raise \(SIGUSR1\);$",
                                            out)), 1)

    def test_extended_remote_runs_the_program_in_non_stop_mode(self):
        s = self.stub(non_stop=True, exited=True)
        proc = self.kez(s, "info threads", "break add", "run",
                        "info threads", remote="extended-remote")
        self.assertEqual(proc.stderr, "")
        self.assertIn("No threads.", proc.stdout)
        # The program starts stopped; "run" resumes its thread, whose
        # breakpoint hit comes as a notification.
        self.assertRegex(proc.stdout, r"Breakpoint 1, add \(a=0, b=0\)")
        packets = self.packets(s)
        self.assertLess(packets.index("R0"), packets.index("vCont;c:1"))
        rows, = thread_rows(proc.stdout)
        self.assertRegex(rows[1][1], r"^add \(")
        self.assertEqual(rows[2], (False, "(running)"))

    def test_extended_remote_attaches_in_non_stop_mode(self):
        s = self.stub(non_stop=True, exited=True)
        proc = self.kez(s, "attach 1234", "info threads", "break add",
                        "continue", remote="extended-remote")
        self.assertEqual(proc.stderr, "")
        packets = self.packets(s)
        # The stub answers the attach "OK" and reports the stop after; a
        # foreground attach stops every thread of the process.
        self.assertLess(packets.index("vAttach;4d2"),
                        packets.index("vStopped"))
        self.assertLess(packets.index("vAttach;4d2"),
                        packets.index("vCont;t"))
        rows, = thread_rows(proc.stdout)
        self.assertRegex(rows[1][1], r"^main \(")
        self.assertRegex(rows[2][1], r"^main \(")
        self.assertRegex(proc.stdout, r"Breakpoint 1, add \(a=0, b=0\)")

    def test_background_attach_leaves_the_process_running(self):
        s = self.stub(non_stop=True, exited=True)
        proc = self.kez(s, "attach 1234 &", "info threads", "interrupt -a",
                        "info threads", remote="extended-remote")
        self.assertEqual(proc.stderr, "")
        packets = self.packets(s)
        # The current thread is stopped for the attach, then every
        # stopped thread runs on.
        attach = packets.index("vAttach;4d2")
        self.assertIn("vCont;t:1", packets[attach:])
        self.assertLess(packets.index("vCont;t:1"),
                        packets.index("vCont;c:1"))
        running, stopped = thread_rows(proc.stdout)
        self.assertEqual(running, {1: (True, "(running)"),
                                   2: (False, "(running)")})
        self.assertRegex(stopped[1][1], r"^main \(")
        self.assertRegex(stopped[2][1], r"^main \(")

    def test_process_exit_ends_every_thread(self):
        s = self.stub(non_stop=True, exits=True)
        proc = self.kez(s, "continue", "info threads", "print $_exitcode",
                        "info program")
        self.assertEqual(proc.stderr, "")
        self.assertIn("exited with code 012]", proc.stdout)
        self.assertIn("No threads.", proc.stdout)
        self.assertIn("$1 = 10", proc.stdout)
        self.assertIn("The program being debugged is not being run.",
                      proc.stdout)

    def test_without_asynchronous_execution(self):
        # Non-stop mode still works with every command in the foreground.
        s = self.stub(non_stop=True)
        proc = self.kez(s, "break add", "continue &", "continue",
                        "maintenance set target-async on", "info threads",
                        before=("maintenance set target-async off",))
        self.assertIn("Asynchronous execution not supported on this target.",
                      proc.stderr)
        self.assertIn("Cannot change this setting while the inferior is "
                      "running.", proc.stderr)
        self.assertIn("[Thread 1] #1 stopped.", proc.stdout)
        self.assertRegex(proc.stdout, r"Breakpoint 1, add \(a=0, b=0\)")
        rows, = thread_rows(proc.stdout)
        self.assertEqual(rows[2], (False, "(running)"))
        self.assertEqual([p for p in self.packets(s) if p.startswith("vCont;")],
                         ["vCont;c:1"])

    def test_refusals(self):
        cases = [
            # (stub options, commands, non-stop, expected error)
            ({}, (), True,
             "Non-stop mode requested, but remote does not support "
             "non-stop"),
            ({"non_stop": True, "replies": {"QNonStop:1": "E01"}}, (), True,
             "Remote refused setting non-stop mode with: E01"),
            ({"non_stop": True, "replies": {"?": "S05"}}, (), True,
             "No process or thread specified in stop reply: S05"),
            ({"non_stop": True, "replies": {"vCont;c:1": "E02"}},
             ("continue",), True,
             "Unexpected vCont reply in non-stop mode: E02"),
            ({"non_stop": True, "replies": {"vCont?": "vCont;c;C;s;S"}},
             ("interrupt",), True,
             "Remote server does not support stopping threads"),
            ({"non_stop": True, "replies": {"vCont;t:1": "E03"}},
             ("interrupt",), True,
             "Stopping Thread 1 failed: E03"),
            ({}, ("continue -a",), False,
             "`-a' is meaningless in all-stop mode."),
        ]
        for options, commands, non_stop, expected in cases:
            with self.subTest(expected=expected):
                s = self.stub(**options)
                proc = self.kez(s, *commands, "echo alive\\n",
                                non_stop=non_stop)
                self.assertIn(expected, proc.stderr)
                self.assertIn("alive", proc.stdout)

    def test_refused_connection_leaves_no_remote_target(self):
        s = self.stub()
        proc = self.kez(s, "info target", "set non-stop off",
                        "show non-stop", "echo alive\\n")
        self.assertIn("Non-stop mode requested, but remote does not support "
                      "non-stop", proc.stderr)
        self.assertNotIn("Remote serial target", proc.stdout)
        self.assertIn("Controlling the inferior in non-stop mode is off.",
                      proc.stdout)


    def test_machine_interface_acts_on_every_thread_or_a_group(self):
        from e2e_mi import MiSession, fields
        s = self.stub(non_stop=True)
        m = MiSession(kez_e2e.KEZ, [self.program], self.env, self.cwd)
        self.addCleanup(m.close)
        for command, klass in (("-kez-set non-stop on", "done"),
                               ("-target-select remote 127.0.0.1:%d"
                                % s.port, "connected"),
                               ("-break-insert add", "done")):
            rec, _ = m.command(command)
            self.assertEqual(rec[2], klass, command)

        seen = [0]

        def stopped_threads(count):
            """The threads of the next COUNT stop records, read or still
            to come."""
            threads = []
            deadline = time.time() + 30
            while len(threads) < count:
                if seen[0] == len(m.records):
                    m.readline(deadline)
                rec = m.records[seen[0]]
                seen[0] += 1
                if rec[0] == "*" and rec[2] == "stopped":
                    threads.append(fields(rec)["thread-id"])
            return sorted(threads)

        # Thread 1 stops as the connection is made; "--all" interrupts
        # thread 2 too.
        self.assertEqual(stopped_threads(1), ["1"])
        rec, _ = m.command("-exec-interrupt --all")
        self.assertEqual(rec[2], "done")
        self.assertEqual(stopped_threads(1), ["2"])
        self.assertIn("vCont;t", self.packets(s))
        # "--all" resumes both stopped threads; each reaches the
        # breakpoint.
        before = len(self.packets(s))
        rec, _ = m.command("-exec-continue --all")
        self.assertEqual(rec[2], "running")
        self.assertEqual(stopped_threads(2), ["1", "2"])
        resumes = [p for p in self.packets(s)[before:]
                   if p.startswith("vCont;c")]
        self.assertEqual(sorted(resumes), ["vCont;c:1", "vCont;c:2"])
        # A thread group's threads: both run again, then the group is
        # asked to stop.
        before = len(self.packets(s))
        rec, _ = m.command("-exec-continue --thread-group i1")
        self.assertEqual(rec[2], "running")
        rec, _ = m.command("-exec-interrupt --thread-group i1")
        self.assertEqual(rec[2], "done")
        self.assertIn("vCont;t", self.packets(s)[before:])
        rec, _ = m.command("-exec-interrupt --thread-group i7")
        self.assertEqual(fields(rec)["msg"],
                         "Invalid thread group for the --thread-group option")


class NonStopInteractive(KezTestCase):
    def test_stops_are_reported_at_the_prompt(self):
        import pexpect
        program = os.path.join(FIXTURES, "runctl")
        s = fake_stub.FakeStub(program, non_stop=True)
        self.addCleanup(s.close)
        child = self.spawn_kez(program)
        child.expect_exact("(kez) ")
        child.sendline("set non-stop on")
        child.expect_exact("(kez) ")
        child.sendline("target remote :%d" % s.port)
        # The stop the stub held comes through the event loop.
        child.expect_exact("[Thread 1] #1 stopped.")
        child.sendline("break add")
        child.expect_exact("Breakpoint 1 at")
        child.expect_exact("(kez) ")
        # A background command gives the prompt back; the breakpoint hit
        # the stub sends afterwards is reported without a command.
        child.sendline("continue &")
        child.expect_exact("(kez) ")
        child.expect(r"Breakpoint 1, add \(a=0, b=0\)")
        child.sendline("thread 2")
        child.expect_exact("[Switching to thread 2 (Thread 2)](running)")
        child.expect_exact("(kez) ")
        child.sendline("interrupt")
        child.expect_exact("(kez) ")
        child.expect_exact("[Thread 2] #2 stopped.")
        child.sendline("info threads")
        child.expect(r"\* 2    Thread 2 \(fake thread\) main ")
        child.expect(r"  1    Thread 1 \(fake thread\) add ")
        child.expect_exact("(kez) ")
        # Without breakpoints thread 1 runs until the user interrupts
        # the foreground command.
        child.sendline("delete 1")
        child.expect_exact("(kez) ")
        child.sendline("thread 1")
        child.expect_exact("(kez) ")
        resumes = s.log.count(b"vCont;c:1")
        child.sendline("continue")
        child.expect_exact("Continuing.")
        deadline = time.time() + 30
        while s.log.count(b"vCont;c:1") == resumes \
                and time.time() < deadline:
            time.sleep(0.05)
        self.assertGreater(s.log.count(b"vCont;c:1"), resumes)
        child.sendintr()
        child.expect_exact("[Thread 1] #1 stopped.")
        child.expect_exact("(kez) ")
        self.assertIn(b"vCont;t:1", s.log)
        child.sendline("disconnect")
        child.expect_exact("Ending remote debugging.")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def test_interrupt_while_the_resume_is_answered_stops_the_thread(self):
        # The stub answers the resume only once the interrupt has reached
        # kez: it stops the thread when it runs, and never offers to give
        # up the connection.
        import pexpect
        program = os.path.join(FIXTURES, "runctl")
        s = fake_stub.FakeStub(program, non_stop=True)
        self.addCleanup(s.close)
        gate = threading.Event()
        self.addCleanup(gate.set)
        handle = s.handle_non_stop

        def answer_when_let(text):
            if text.startswith("vCont;c"):
                gate.wait(60)
            return handle(text)
        s.handle_non_stop = answer_when_let
        child = self.spawn_kez(program)
        child.expect_exact("(kez) ")
        child.sendline("set non-stop on")
        child.expect_exact("(kez) ")
        child.sendline("target remote :%d" % s.port)
        child.expect_exact("[Thread 1] #1 stopped.")
        child.sendline("set debug remote 1")
        child.expect_exact("(kez) ")
        child.sendline("continue")
        child.expect_exact("Continuing.")
        child.expect_exact("Sending packet: $vCont;c:1")
        child.sendintr()
        child.expect_exact("interrupt held until the resume is answered")
        gate.set()
        child.expect_exact("[Thread 1] #1 stopped.")
        child.expect_exact("(kez) ")
        self.assertNotIn("Give up", child.before)
        self.assertIn(b"vCont;t:1", s.log)
        child.sendline("set debug remote 0")
        child.expect_exact("(kez) ")
        child.sendline("info threads")
        child.expect(r"\* 1    Thread 1 \(fake thread\) ")
        child.expect_exact("(kez) ")
        child.sendline("disconnect")
        child.expect_exact("Ending remote debugging.")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)


    def test_interrupt_just_after_the_resume_is_answered_stops_the_thread(self):
        # The interrupt comes as soon as the stub has answered the resume,
        # while kez may still be reading what arrived: the wait stops the
        # thread for it and never offers to give up the connection.  A few
        # rounds, so that the signal falls at different moments of that.
        import pexpect
        program = os.path.join(FIXTURES, "runctl")
        s = fake_stub.FakeStub(program, non_stop=True)
        self.addCleanup(s.close)
        child = self.spawn_kez(program)
        handle, send = s.handle_non_stop, s.send
        resumed = []

        def note_resume(text):
            if text.startswith("vCont;c"):
                resumed.append(text)
            return handle(text)

        def interrupt_once_answered(reply, *args, **kwargs):
            send(reply, *args, **kwargs)
            if resumed:
                resumed.clear()
                os.kill(child.pid, signal.SIGINT)
        s.handle_non_stop = note_resume
        s.send = interrupt_once_answered
        child.expect_exact("(kez) ")
        child.sendline("set non-stop on")
        child.expect_exact("(kez) ")
        child.sendline("target remote :%d" % s.port)
        child.expect_exact("[Thread 1] #1 stopped.")
        for _ in range(6):
            stops = s.log.count(b"vCont;t:1")
            child.sendline("continue")
            child.expect_exact("Continuing.")
            i = child.expect_exact(["[Thread 1] #1 stopped.", "Give up"])
            self.assertEqual(i, 0, child.before)
            child.expect_exact("(kez) ")
            self.assertEqual(s.log.count(b"vCont;t:1"), stops + 1)
        child.sendline("disconnect")
        child.expect_exact("Ending remote debugging.")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)


class NonStopNative(KezTestCase):
    def test_native_target_refuses_non_stop(self):
        program = os.path.join(NATIVE_FIXTURES, "loop")
        proc = self.run_batch(program, "set non-stop on", "show non-stop",
                              "run", "info threads", "echo alive\\n")
        self.assertIn("Controlling the inferior in non-stop mode is on.",
                      proc.stdout)
        self.assertIn("The target does not support running in non-stop "
                      "mode.", proc.stderr)
        self.assertIn("No threads.", proc.stdout)
        self.assertIn("alive", proc.stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
