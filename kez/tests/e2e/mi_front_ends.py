"""End-to-end tests of what front ends do through the machine interface,
natively and over kezstub: pausing a program that runs in the background
(asynchronous mode, "-exec-interrupt" in its forms or an interrupt signal
sent to the debugger) and disconnecting, two interrupt signals in quick
succession, the thread selected after "-exec-run --all", a program file
read after the attach or the connection, and the threads reported at a
disconnection or once the stub no longer lists them.  The races run many
times each."""
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
import fake_stub  # noqa: E402
from e2e_mi import MiSessionsTestCase, fields  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
RUNS = 20
# Workers of the fixture that call hit until the program is told to end.
WORKERS = "2"


def program_path(name):
    return os.path.join(FIXTURES, name)


def load_base(pid, program):
    """Where process PID mapped PROGRAM: its lowest mapping."""
    real = os.path.realpath(program)
    with open("/proc/%d/maps" % pid) as f:
        return min(int(line.split("-")[0], 16) for line in f
                   if line.rstrip().endswith(real))


class FrontEndSessions(MiSessionsTestCase):
    def resume(self, s, command):
        """Send COMMAND, which resumes the program, and wait until both its
        result and the "*running" record came, in either order; returns
        the command's token."""
        s.token += 1
        token = str(s.token)
        s.send(token + command)
        deadline = time.time() + 60
        result = running = False
        while not (result and running):
            rec = s.readline(deadline)
            if rec[0] == "^" and rec[1] == token:
                self.assertEqual(rec[2], "running", (command, rec))
                result = True
            running = running or (rec[0] == "*" and rec[2] == "running")
        return token

    def start_program(self, name):
        """The fixture NAME running its workers, once they all made a call;
        it ends with the test."""
        p = subprocess.Popen([program_path(name), WORKERS],
                             stdout=subprocess.PIPE, text=True)
        self.procs.append(p)
        self.assertIn("ready", p.stdout.readline())
        return p

    def connect(self, s, how, name):
        """Bring the session S to the fixture NAME running its workers,
        stopped: natively started ("native"), over kezstub started by it
        ("stub") or attached by it ("stub-attach").  Returns the process
        of the stub, if any."""
        program = program_path(name)
        if how == "native":
            self.done(s, "-file-exec-and-symbols " + program)
            self.done(s, "-exec-arguments " + WORKERS)
            self.done(s, "-inferior-tty-set /dev/null")
            self.done(s, "-break-insert -t hit")
            self.done(s, "-exec-run", "running")
            stop, _ = s.wait_for("*", "stopped", timeout=60)
            self.assertEqual(fields(stop).get("reason"), "breakpoint-hit",
                             stop)
            return None
        if how == "stub":
            port, stub = self.start_stub(program, WORKERS,
                                         options=["--once"])
        else:
            p = self.start_program(name)
            port, stub = self.start_stub(str(p.pid),
                                         options=["--once", "--attach"])
        self.done(s, "-file-exec-and-symbols " + program)
        self.done(s, "-target-select remote 127.0.0.1:%d" % port,
                  "connected")
        return stub

    def pause(self, s, form, how):
        """Interrupt the running program of session S (connected HOW) in
        FORM: an "-exec-interrupt" command line, or "SIGINT" sent to the
        debugger; returns the stop."""
        token = None
        if form == "SIGINT":
            s.proc.send_signal(signal.SIGINT)
        else:
            s.token += 1
            token = str(s.token)
            s.send(token + form)
        # The command's result and the stop come in either order.
        seen = []
        deadline = time.time() + 60
        while token is not None or not [r for r in seen if r[0] == "*"
                                        and r[2] == "stopped"]:
            rec = s.readline(deadline)
            seen.append(rec)
            if rec[0] == "^" and rec[1] == token:
                self.assertEqual(rec[2], "done", (form, rec))
                token = None
        stop = [r for r in seen if r[0] == "*" and r[2] == "stopped"][0]
        self.assertEqual(fields(stop).get("reason"), "signal-received",
                         (form, how, seen))
        self.assertEqual(fields(stop).get("signal-name"), "SIGINT", stop)
        self.assertNotIn(("&", "", "", "Quit\n"), seen)
        return stop

    # -- pausing in the background ----------------------------------------

    def check_disconnect(self, s):
        """The console's "disconnect" in session S reports every thread
        gone before its group, as "-target-detach" does."""
        created = [r for r in s.records
                   if r[0] == "=" and r[2] == "thread-created"]
        _, seen = self.done(s, "-interpreter-exec console disconnect")
        names = [r[2] for r in seen if r[0] == "="]
        self.assertEqual(names.count("thread-exited"), len(created), seen)
        self.assertLess(names.index("thread-exited"),
                        names.index("thread-group-exited"), seen)
        # The session goes on without the target.
        self.done(s, "-list-thread-groups")

    def test_disconnect_reports_every_thread(self):
        for how in ("stub", "stub-attach"):
            with self.subTest(how=how):
                s = self.mi()
                self.connect(s, how, "hot")
                self.check_disconnect(s)
                s.close()

    def front_end_session(self, how, form):
        """As a front end in asynchronous mode: continue, pause, continue
        and pause again, then disconnect (or detach natively)."""
        s = self.mi()
        self.done(s, "-kez-set mi-async on")
        stub = self.connect(s, how, "hot")
        for _ in range(2):
            self.resume(s, "-exec-continue")
            self.pause(s, form, how)
            # The program is stopped and can be looked at.
            rec, _ = self.done(s, "-thread-info")
            self.assertIn("current-thread-id", fields(rec), rec)
        if stub is None:
            self.done(s, "-interpreter-exec console kill")
            return
        self.check_disconnect(s)
        s.close()

    def test_pause_in_the_background(self):
        for how in ("native", "stub", "stub-attach"):
            for form in ("-exec-interrupt", "-exec-interrupt --thread 1",
                         "-exec-interrupt --all", "SIGINT"):
                for attempt in range(RUNS):
                    with self.subTest(how=how, form=form, run=attempt):
                        self.front_end_session(how, form)

    # -- two interrupt signals at once --------------------------------------

    def test_second_interrupt_signal_does_no_more_than_the_first(self):
        for how in ("native", "stub", "stub-attach"):
            for attempt in range(RUNS):
                with self.subTest(how=how, run=attempt):
                    s = self.mi()
                    self.connect(s, how, "hot")
                    token = self.resume(s, "-exec-continue")
                    s.proc.send_signal(signal.SIGINT)
                    time.sleep(0.003)
                    s.proc.send_signal(signal.SIGINT)
                    stop, seen = s.wait_for("*", "stopped", timeout=30)
                    self.assertEqual(fields(stop).get("reason"),
                                     "signal-received", seen)
                    rec, more = self.done(s, "-thread-info")
                    self.assertIn("current-thread-id", fields(rec), rec)
                    every = seen + more
                    self.assertFalse([r for r in every if r[0] == "^"
                                      and r[1] == token], every)
                    self.assertFalse([r for r in every
                                      if "Give up" in str(r[3])], every)
                    self.assertNotIn("thread-group-exited",
                                     [r[2] for r in every if r[0] == "="])
                    self.done(s, "-interpreter-exec console kill")
                    s.close()

    # -- the thread selected after "-exec-run --all" ------------------------

    def test_run_of_every_inferior_selects_the_stopping_thread(self):
        for how in ("native", "extended"):
            for mode in ("off", "on"):
                with self.subTest(how=how, mi_async=mode):
                    s = self.mi()
                    self.done(s, "-kez-set mi-async " + mode)
                    if how == "extended":
                        port, _ = self.start_stub(
                            options=["--multi", "--once"])
                        self.done(s, "-target-select extended-remote "
                                  "127.0.0.1:%d" % port, "connected")
                        self.done(s, "-kez-set remote exec-file "
                                  + program_path("hot"))
                    self.done(s, "-file-exec-and-symbols "
                              + program_path("hot"))
                    self.done(s, "-exec-arguments " + WORKERS)
                    self.done(s, "-inferior-tty-set /dev/null")
                    self.done(s, "-break-insert -t hit")
                    self.done(s, "-exec-run --all", "running")
                    stop, _ = s.wait_for("*", "stopped", timeout=60)
                    self.assertEqual(fields(stop)["reason"], "breakpoint-hit")
                    rec, _ = self.done(s, "-thread-info")
                    self.assertEqual(fields(rec).get("current-thread-id"),
                                     fields(stop)["thread-id"], rec)
                    rec, _ = self.done(s, "-stack-list-frames")
                    self.assertEqual(fields(rec)["stack"][0][1]["func"],
                                     "hit", rec)
                    self.done(s, "-exec-next", "running")
                    stop, _ = s.wait_for("*", "stopped", timeout=60)
                    self.assertEqual(fields(stop)["reason"],
                                     "end-stepping-range", stop)
                    self.done(s, "-interpreter-exec console kill")
                    s.close()

    # -- a program file read after the attach --------------------------------

    def check_placed(self, p, name, address, what):
        """ADDRESS is where process P of the fixture NAME has counts."""
        counts = kez_e2e.nm_symbols(program_path(name))["counts"]
        if name.endswith("-pie"):
            counts += load_base(p.pid, program_path(name))
        self.assertEqual(address, counts, what)

    def test_program_file_read_after_the_attach(self):
        for name in ("hot-pie", "hot"):
            for how in ("native", "stub-attach", "extended"):
                with self.subTest(program=name, how=how):
                    p = self.start_program(name)
                    s = self.mi()
                    if how == "native":
                        s.send("-target-attach %d" % p.pid)
                    elif how == "stub-attach":
                        port, _ = self.start_stub(
                            str(p.pid), options=["--once", "--attach"])
                        s.send("-target-select remote 127.0.0.1:%d" % port)
                    else:
                        port, _ = self.start_stub(
                            options=["--multi", "--once"])
                        self.done(s, "-target-select extended-remote "
                                  "127.0.0.1:%d" % port, "connected")
                        s.send("-target-attach %d" % p.pid)
                    s.wait_for("*", "stopped", timeout=60)
                    self.done(s, "-file-exec-and-symbols "
                              + program_path(name))
                    rec, _ = self.done(s, "-data-evaluate-expression &counts")
                    self.check_placed(p, name, int(re.search(
                        r"0x[0-9a-f]+", fields(rec)["value"]).group(0), 16),
                        rec)
                    self.done(s, "-break-insert hit")
                    self.done(s, "-exec-continue", "running")
                    stop, seen = s.wait_for("*", "stopped", timeout=60)
                    self.assertEqual(fields(stop).get("reason"),
                                     "breakpoint-hit", seen)
                    self.done(s, "-target-detach")
                    s.close()

    def test_current_source_file_after_the_attach(self):
        # The attach stops the program where no source is (thread 1 waits
        # in the system's library): the current source file is where the
        # selected frame is, or none, never a line no thread is on; once
        # main's frame is selected, main's line.
        source = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                              os.pardir, "fixtures", "runctl", "hot.c")
        join_line = kez_e2e.source_line(source, "/* join-line */")
        for name in ("hot", "hot-pie"):
            for how in ("native", "stub-attach"):
                with self.subTest(program=name, how=how):
                    p = self.start_program(name)
                    s = self.mi(program_path(name))
                    if how == "native":
                        s.send("-target-attach %d" % p.pid)
                    else:
                        port, _ = self.start_stub(
                            str(p.pid), options=["--once", "--attach"])
                        s.send("-target-select remote 127.0.0.1:%d" % port)
                    stop, _ = s.wait_for("*", "stopped", timeout=60)
                    s.read_until_prompt()
                    self.done(s, "-thread-select 1")
                    rec, _ = self.done(s, "-stack-list-frames")
                    frames = [f[1] for f in fields(rec)["stack"]]
                    rec, _ = s.command("-file-list-exec-source-file")
                    if "file" in frames[0]:
                        self.assertEqual(rec[2], "done", rec)
                        self.assertEqual(fields(rec)["line"],
                                         frames[0]["line"], (rec, frames))
                    else:
                        self.assertEqual(
                            (rec[2], fields(rec).get("msg")),
                            ("error", "-file-list-exec-source-file: "
                             "No symtab"), (rec, frames))
                    main = [f for f in frames if f.get("func") == "main"]
                    self.assertEqual(len(main), 1, frames)
                    self.done(s, "-stack-select-frame " + main[0]["level"])
                    rec, _ = self.done(s, "-file-list-exec-source-file")
                    self.assertEqual(fields(rec)["line"], str(join_line), rec)
                    self.assertEqual(os.path.basename(fields(rec)["fullname"]),
                                     "hot.c", rec)
                    self.done(s, "-target-detach")
                    s.close()

    def test_program_file_read_after_the_attach_at_the_console(self):
        for name in ("hot-pie", "hot"):
            for how in ("native", "stub-attach"):
                with self.subTest(program=name, how=how):
                    p = self.start_program(name)
                    if how == "native":
                        first = "attach %d" % p.pid
                    else:
                        port, _ = self.start_stub(
                            str(p.pid), options=["--once", "--attach"])
                        first = "target remote 127.0.0.1:%d" % port
                    proc = self.run_batch(
                        "", first, "file " + program_path(name),
                        "output &counts", "echo \\n", "break hit",
                        "continue", "detach", timeout=120)
                    out = proc.stdout
                    m = re.search(r"^\(long \(\*\)\[16\]\) (0x[0-9a-f]+) "
                                  r"<counts>$", out, re.M)
                    self.assertIsNotNone(m, out + proc.stderr)
                    self.check_placed(p, name, int(m.group(1), 16), out)
                    self.assertRegex(out, r"Thread \S+ hit Breakpoint 1, "
                                     r"hit \(v=\d+\)|Breakpoint 1, hit")
                    self.assertNotIn("Cannot insert", out + proc.stderr)


class ThreadsTheStubNoLongerLists(kez_e2e.StubsTestCase):
    def test_unlisted_thread_leaves_the_list(self):
        # The stub lists threads 1 and 2 until the session marks the
        # moment, then only thread 3: the first two are gone.
        later = os.path.join(self.tmp, "later")

        def thread_list(_):
            return "m3" if os.path.exists(later) else "m1,2"

        program = program_path("runctl")
        s = fake_stub.FakeStub(program,
                               replies={"qfThreadInfo": thread_list})
        self.stubs.append(s)
        proc = self.run_batch(program, "target remote 127.0.0.1:%d" % s.port,
                              "info threads", "shell touch " + later,
                              "echo <later>\\n", "info threads",
                              timeout=120)
        first, after = proc.stdout.split("<later>")
        for number in (1, 2):
            self.assertRegex(first, r"\n[ *] +%d +Thread %d " % (number,
                                                                 number))
            self.assertNotRegex(after, r"Thread %d " % number)
        self.assertRegex(after, r"\n[ *] +3 +Thread 3 ")


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
