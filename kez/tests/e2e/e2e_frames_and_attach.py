"""End-to-end tests of commands as a user meets them on a chain of calls
main, top, middle, inner: stepping while a caller's frame is selected,
breakpoints on a line without code, attaching to a process without
naming its program, and the machine interface's answers around them."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402
from e2e_mi import MiSession, fields  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
PROGRAMS = ("chain", "chain-pie")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "runctl", "chain.c")


def line_of(marker):
    return kez_e2e.source_line(SOURCE, "/* %s */" % marker)


def fixture(name):
    return os.path.join(FIXTURES, name)


class WaitingProgram:
    """The fixture started with "wait": it has printed its arguments and
    spins in its loop until spin_flag is cleared."""

    def __init__(self, test, name):
        self.proc = subprocess.Popen([fixture(name), "wait"],
                                     stdout=subprocess.PIPE, text=True)
        test.addCleanup(self.proc.wait, timeout=30)
        test.addCleanup(self.proc.stdout.close)
        test.addCleanup(self.proc.kill)
        test.assertEqual(self.proc.stdout.readline(), "[wait]\n")
        self.pid = self.proc.pid


class SteppingFromTheInnermostFrame(KezTestCase):
    def kez(self, program, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv.append(program)
        return self.run_kez(*argv, timeout=120)

    def test_step_commands_with_a_caller_selected(self):
        # Stopped in inner with middle's frame selected, each command
        # without argument goes on from inner, where the thread is.
        after = line_of("after-comment")
        body = line_of("inner-body")
        for name in PROGRAMS:
            for command, line in (("step", after), ("next", after),
                                  ("until", after), ("stepi", body),
                                  ("nexti", body)):
                with self.subTest(program=name, command=command):
                    p = self.kez(fixture(name), "break inner", "run",
                                 "up", command, "echo <after>\\n", "bt 1",
                                 "kill")
                    out = p.stdout.split("<after>\n", 1)[-1]
                    self.assertRegex(
                        out, r"^#0  (0x[0-9a-f]+ in )?inner \(x=3\) at "
                        r"\S*chain\.c:%d\n" % line, p.stdout + p.stderr)
                    self.assertNotIn("exited", p.stdout)

    def test_finish_and_until_location_keep_the_selected_frame(self):
        # finish leaves the selected frame (middle) for its caller; until
        # with a location stops where middle returns at the latest, and
        # advance at the location in any frame.
        for name in PROGRAMS:
            with self.subTest(program=name):
                p = self.kez(fixture(name), "break inner", "run", "up",
                             "finish", "echo <finish>\\n", "bt 1",
                             "run", "up", "until %d" % line_of("inner-return"),
                             "echo <until>\\n", "bt 1",
                             "run", "up",
                             "advance %d" % line_of("inner-return"),
                             "echo <advance>\\n", "bt 1", "kill")
                out = p.stdout
                self.assertIn("Value returned is $1 = 8\n", out)
                self.assertRegex(out, r"<finish>\n#0  0x[0-9a-f]+ in top "
                                 r"\(x=1\) at \S*chain\.c:%d\n"
                                 % line_of("top-body"))
                self.assertRegex(out, r"<until>\n#0  0x[0-9a-f]+ in top "
                                 r"\(x=1\) at \S*chain\.c:%d\n"
                                 % line_of("top-body"))
                self.assertRegex(out, r"<advance>\n#0  inner \(x=3\) at "
                                 r"\S*chain\.c:%d\n" % line_of("inner-return"))


class LineWithoutCode(KezTestCase):
    def test_breakpoint_names_the_line_of_its_code(self):
        # The comment line before a statement has no code: the breakpoint
        # is where the next line's code starts and names that line, in
        # its message, the listing and when hit.
        comment = line_of("after-comment") - 1
        after = line_of("after-comment")
        for name in PROGRAMS:
            with self.subTest(program=name):
                program = fixture(name)
                address = kez_e2e.line_address(program, "chain.c", after)
                p = self.run_batch(program, "break chain.c:%d" % comment,
                                   "info breakpoints", "run", "kill")
                self.assertRegex(p.stdout, r"Breakpoint 1 at 0x%x: file "
                                 r"\S*chain\.c, line %d\.\n"
                                 % (address, after))
                self.assertRegex(p.stdout, r"\n1 +breakpoint +keep y +"
                                 r"0x0*%x in inner at \S*chain\.c:%d\n"
                                 % (address, after))
                self.assertRegex(p.stdout, r"Breakpoint 1, inner \(x=3\) at "
                                 r"\S*chain\.c:%d\n" % after)

    def test_machine_interface_names_the_line_of_its_code(self):
        comment = line_of("after-comment") - 1
        s = MiSession(kez_e2e.KEZ, [fixture("chain")], self.env, self.cwd)
        self.addCleanup(s.close)
        rec, _ = s.command("-break-insert chain.c:%d" % comment)
        self.assertEqual(rec[2], "done", rec)
        bkpt = fields(rec)["bkpt"]
        self.assertEqual(bkpt["line"], str(line_of("after-comment")))
        self.assertEqual(bkpt["original-location"], "chain.c:%d" % comment)
        rec, _ = s.command("-break-list")
        body = fields(rec)["BreakpointTable"]["body"]
        self.assertEqual(body[0][1]["line"], str(line_of("after-comment")))


class MachineInterfaceSession(KezTestCase):
    def session(self, *args):
        s = MiSession(kez_e2e.KEZ, args, self.env, self.cwd)
        self.addCleanup(s.close)
        return s

    def run_to(self, s, location):
        for command in ("-inferior-tty-set /dev/null",
                        "-break-insert " + location):
            rec, _ = s.command(command)
            self.assertEqual(rec[2], "done", (command, rec))
        rec, _ = s.command("-exec-run")
        self.assertEqual(rec[2], "running", rec)
        stop, _ = s.wait_for("*", "stopped")
        s.read_until_prompt()
        self.assertEqual(fields(stop)["reason"], "breakpoint-hit", stop)
        return stop

    def test_step_and_next_after_a_caller_was_looked_at(self):
        # A front end that showed the caller's variables leaves frame 1
        # selected; the next step still starts where the thread is.
        looks = ("-stack-list-locals --thread 1 --frame 1 1",
                 "-stack-select-frame 1",
                 "-var-create --thread 1 --frame 1 - * r")
        for name in PROGRAMS:
            for look in looks:
                for step in ("-exec-step", "-exec-next"):
                    with self.subTest(program=name, look=look, step=step):
                        s = self.session(fixture(name))
                        self.run_to(s, "inner")
                        rec, _ = s.command(look)
                        self.assertEqual(rec[2], "done", rec)
                        rec, _ = s.command(step)
                        self.assertEqual(rec[2], "running", rec)
                        stop, _ = s.wait_for("*", "stopped")
                        s.read_until_prompt()
                        stop = fields(stop)
                        self.assertEqual(stop["reason"], "end-stepping-range",
                                         stop)
                        self.assertEqual(stop["line"],
                                         str(line_of("after-comment")))
                        rec, _ = s.command("-stack-info-frame")
                        frame = fields(rec)["frame"]
                        self.assertEqual((frame["level"], frame["func"],
                                          frame["line"]),
                                         ("0", "inner",
                                          str(line_of("after-comment"))))
                        s.close()

    def test_finish_into_the_end_of_an_abandoned_call(self):
        # A call that stopped at a breakpoint in the called function is
        # abandoned; finishing from there ends where the call began, and
        # the stop tells why and where, as continuing there does.
        for resume in ("-exec-finish", "-exec-continue"):
            with self.subTest(resume=resume):
                s = self.session(fixture("chain"))
                self.run_to(s, "middle")
                rec, _ = s.command("-data-evaluate-expression middle(5)")
                self.assertEqual(rec[2], "error", rec)
                self.assertIn("will be abandoned", fields(rec)["msg"])
                rec, _ = s.command(resume)
                self.assertEqual(rec[2], "running", rec)
                stop, _ = s.wait_for("*", "stopped")
                s.read_until_prompt()
                stop = fields(stop)
                self.assertEqual(stop.get("reason"), "function-finished",
                                 stop)
                self.assertEqual(stop["frame"]["func"], "middle")
                self.assertEqual(stop["frame"]["args"],
                                 [{"name": "x", "value": "2"}])
                s.close()

    def test_errors_for_what_is_not_there(self):
        s = self.session(fixture("chain"))
        for command, message in (
                ("-break-delete 99", "No breakpoint number 99."),
                ("-break-disable 99", "No breakpoint number 99."),
                ("-exec-interrupt", "The program is not being run."),
                ("-var-create - * nosuch",
                 'No symbol "nosuch" in current context.')):
            with self.subTest(command=command):
                rec, _ = s.command(command)
                self.assertEqual(rec[2], "error", rec)
                self.assertEqual(fields(rec)["msg"], message)
        # A range with a number no breakpoint has deletes nothing.
        rec, _ = s.command("-break-insert main")
        self.assertEqual(rec[2], "done", rec)
        rec, _ = s.command("-break-delete 1-2")
        self.assertEqual(fields(rec)["msg"], "No breakpoint number 2.")
        rec, _ = s.command("-break-list")
        self.assertEqual(len(fields(rec)["BreakpointTable"]["body"]), 1)
        rec, _ = s.command("-break-delete 1")
        self.assertEqual(rec[2], "done", rec)
        # With the program stopped, an unknown name is still the reason.
        self.run_to(s, "inner")
        rec, _ = s.command("-var-create - * nosuch")
        self.assertEqual(fields(rec)["msg"],
                         'No symbol "nosuch" in current context.')

    def test_last_thread_is_reported_gone_when_the_process_exits(self):
        s = self.session(fixture("chain"))
        self.run_to(s, "inner")
        rec, _ = s.command("-exec-continue")
        self.assertEqual(rec[2], "running", rec)
        stop, seen = s.wait_for("*", "stopped")
        self.assertEqual(fields(stop)["reason"], "exited-normally")
        events = [(r[2], fields(r)) for r in seen if r[0] == "="]
        names = [e[0] for e in events]
        self.assertIn("thread-exited", names, seen)
        self.assertLess(names.index("thread-exited"),
                        names.index("thread-group-exited"))
        self.assertEqual(events[names.index("thread-exited")][1],
                         {"id": "1", "group-id": "i1"})


class AttachWithoutAProgramFile(KezTestCase):
    def test_attach_reads_the_processes_own_executable(self):
        for name in PROGRAMS:
            with self.subTest(program=name):
                prog = WaitingProgram(self, name)
                p = self.run_kez("-batch", "-nx", "-iex",
                                 "set debug-file-directory /nonexistent",
                                 "-ex", "attach %d" % prog.pid,
                                 "-ex", "bt", "-ex", "print spin_flag",
                                 "-ex", "info inferiors",
                                 "-ex", "break chain.c:%d"
                                 % line_of("inner-body"),
                                 "-ex", "print spin_flag = 0",
                                 "-ex", "continue", "-ex", "kill",
                                 timeout=120)
                out = p.stdout
                # The attach finds main somewhere in its waiting loop: most
                # often in the sleep, now and then at its condition or count.
                self.assertRegex(out, r"#\d+  0x[0-9a-f]+ in main \(argc=2, "
                                 r"argv=0x[0-9a-f]+\) at \S*chain\.c:(%d|%d|%d)\n"
                                 % (line_of("wait-loop") - 2, line_of("wait-loop"),
                                    line_of("wait-sleep")), out + p.stderr)
                self.assertIn("$1 = 1\n", out)
                self.assertRegex(out, r"\* 1 +process %d +%s"
                                 % (prog.pid, re.escape(fixture(name))))
                self.assertRegex(out, r"Breakpoint 1, inner \(x=4\) at "
                                 r"\S*chain\.c:%d\n" % line_of("inner-body"))
                self.assertNotIn("No symbol table", p.stderr)

    def test_machine_interface_attach(self):
        for name in PROGRAMS:
            with self.subTest(program=name):
                prog = WaitingProgram(self, name)
                s = MiSession(kez_e2e.KEZ, [], self.env, self.cwd)
                self.addCleanup(s.close)
                s.send("-target-attach %d" % prog.pid)
                s.wait_for("*", "stopped")
                rec, _ = s.wait_for("^", "done")
                s.read_until_prompt()
                rec, _ = s.command("-stack-list-frames")
                funcs = [f[1].get("func") for f in fields(rec)["stack"]]
                self.assertIn("main", funcs, rec)
                rec, _ = s.command("-data-evaluate-expression spin_flag")
                self.assertEqual(fields(rec), {"value": "1"})
                rec, _ = s.command("-target-detach")
                self.assertEqual(rec[2], "done", rec)
                s.close()
                self.assertTrue(kez_e2e.wait_until_running(prog.pid))


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
