"""End-to-end tests of the remote targets against the real stub: kezstub
is started on a loopback port with the run-control fixture (or asked to
run or attach to it over an extended connection), and the debugger
drives the program through it."""
import os
import re
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
NATIVE_FIXTURES = os.environ.get("KEZ_NATIVE_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "runctl", "runctl.c")


CHAIN_SOURCE = os.path.join(os.path.dirname(SOURCE), "chain.c")


def line_of(marker, source=SOURCE):
    with open(source) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


def text_section(library):
    """The file address and size of LIBRARY's text section, from readelf."""
    sections = subprocess.run(["readelf", "-SW", library],
                              capture_output=True, text=True,
                              check=True).stdout
    m = re.search(r"\s\.text\s+\S+\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)",
                  sections)
    return int(m.group(1), 16), int(m.group(2), 16)


def mapped_text_address(maps, library):
    """Where LIBRARY's text section lies in a process whose memory map
    (the text of /proc/PID/maps, or the lines of it naming LIBRARY) is
    MAPS: its lowest mapping moved by the section's file address."""
    base = min(int(m.group(1), 16) for m in re.finditer(
        r"^([0-9a-f]+)-[0-9a-f]+ .*%s$" % re.escape(library), maps, re.M))
    return base + text_section(library)[0]


class KezStubSession(KezTestCase):
    def kez(self, program, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        if program is not None:
            argv.append(program)
        for c in commands:
            argv += ["-ex", c]
        return self.run_kez(*argv, timeout=120)

    def check_program(self, name):
        program = os.path.join(FIXTURES, name)
        port, p = self.start_stub(program)
        proc = self.kez(program,
                        "target remote 127.0.0.1:%d" % port,
                        "break add",
                        "continue",
                        "bt",
                        "info registers rip",
                        "x/4xb $pc",
                        "info threads",
                        "next",
                        "continue",
                        "print $pc",
                        "monitor help",
                        "detach",
                        "echo alive\\n")
        out = proc.stdout
        # The stub's description (with its document type) is read.
        self.assertNotIn("target description", proc.stdout + proc.stderr)
        self.assertRegex(out, r"Breakpoint 1, add \(a=0, b=0\) at \S*runctl"
                         r"\.c:%d" % line_of("add-body"))
        self.assertRegex(out, r"#1  0x[0-9a-f]+ in main \(")
        self.assertRegex(out, r"rip +0x[0-9a-f]+\s+0x[0-9a-f]+ <add\+\d+>")
        self.assertRegex(out, r"\* 1 +Thread ")
        self.assertRegex(out, r"Breakpoint 1, add \(a=0, b=1\)")
        self.assertIn("alive", out)

    def test_program_position_dependent(self):
        self.check_program("runctl")

    def test_program_position_independent(self):
        self.check_program("runctl-pie")

    def test_compare_sections(self):
        for name in ("runctl", "runctl-pie"):
            with self.subTest(program=name):
                program = os.path.join(FIXTURES, name)
                port, p = self.start_stub(program)
                proc = self.kez(program,
                                "target remote 127.0.0.1:%d" % port,
                                "compare-sections -r",
                                "set {char} add = 0x90",
                                "compare-sections .text",
                                "compare-sections .nosuch",
                                "kill")
                out = proc.stdout
                # Read-only sections only, each at its relocated address.
                self.assertRegex(out, r"Section \.text, range 0x[0-9a-f]+ -- "
                                 r"0x[0-9a-f]+: matched\.\n")
                self.assertRegex(out, r"Section \.rodata, range .*: matched")
                self.assertNotIn("Section .data,", out)
                self.assertRegex(out, r"Section \.text, range .*: "
                                 r"MIS-MATCHED!\n")
                self.assertIn("One or more sections of the target image "
                              "does not match", proc.stderr)
                self.assertIn("No loaded section named '.nosuch'.", out)
                p.wait(timeout=30)
        proc = self.kez(None, "compare-sections")
        self.assertIn("command cannot be used without an exec file",
                      proc.stderr)

    def test_libraries_at_their_load_addresses(self):
        # At the connection the libraries of the program are listed with
        # their symbols, each where the process mapped it.
        program = os.path.join(NATIVE_FIXTURES, "libs")
        library = os.path.join(NATIVE_FIXTURES, "libfirst.so")
        port, p = self.start_stub(program,
                                  os.path.join(NATIVE_FIXTURES,
                                               "libsecond.so"))
        # The stub names the process it started before it listens.
        m = re.search(r"pid = (\d+)", p.early_output)
        self.assertIsNotNone(m, p.early_output)
        pid = int(m.group(1))
        with open("/proc/%d/maps" % pid) as f:
            maps = f.read()
        base = min(int(line.split("-")[0], 16) for line in maps.splitlines()
                   if line.rstrip().endswith(library))
        proc = self.kez(program, "target remote 127.0.0.1:%d" % port,
                        "info sharedlibrary", "print first_fn", "kill")
        self.assertRegex(proc.stdout, r"\n0x0*%x  0x[0-9a-f]+  Yes +%s\n"
                         % (mapped_text_address(maps, library),
                            re.escape(library)))
        self.assertRegex(proc.stdout, r"\{int \(int\)\} 0x0*%x "
                         r"<first_fn>" % (base + int(
                             kez_e2e.nm_symbols(library)["first_fn"])))

    def test_every_library_where_the_process_mapped_it(self):
        # Every shared object the process mapped is listed, once, from
        # and to where its text section lies in the process, as the
        # native target lists them: plain and position-independent
        # programs, one with threads among them.
        for name, args in (("runctl", ()), ("runctl-pie", ()),
                           ("hits", ("4", "10"))):
            with self.subTest(program=name):
                program = os.path.join(FIXTURES, name)
                port, p = self.start_stub(program, *args)
                pid = int(re.search(r"pid = (\d+)", p.early_output).group(1))
                proc = self.kez(program, "target remote 127.0.0.1:%d" % port,
                                "break main", "continue", "info sharedlibrary",
                                "shell cat /proc/%d/maps" % pid, "kill")
                out = proc.stdout
                listing = out[out.index("Shared Object Library\n"):]
                listed = {}
                for low, high, library in re.findall(
                        r"^0x([0-9a-f]+)  0x([0-9a-f]+)  Yes.*? (/\S+)$",
                        listing, re.M):
                    real = os.path.realpath(library)
                    self.assertNotIn(real, listed, listing)
                    listed[real] = (int(low, 16), int(high, 16))
                mapped = set(re.findall(r"^[0-9a-f]+-[0-9a-f]+ .* (/\S+\.so"
                                        r"[.0-9]*)$", out, re.M))
                self.assertEqual(set(listed), mapped, out)
                for library, (low, high) in listed.items():
                    start = mapped_text_address(out, library)
                    self.assertEqual((low, high),
                                     (start, start + text_section(library)[1]),
                                     library)
                p.wait(timeout=30)

    def test_program_started_through_a_wrapper(self):
        # The wrapper runs until it has replaced itself by the program;
        # the debugger then meets the program's own image where it was
        # placed (also position-independent) and, once they are loaded,
        # its libraries where they are mapped, none of the wrapper's.
        wrapper = ("--wrapper", "/usr/bin/env", "--")
        for name in ("runctl", "runctl-pie"):
            with self.subTest(program=name):
                program = os.path.join(FIXTURES, name)
                port, p = self.start_stub(program, options=wrapper)
                proc = self.kez(program, "target remote 127.0.0.1:%d" % port,
                                "break add", "continue", "bt", "kill")
                out = proc.stdout + proc.stderr
                self.assertRegex(out, r"Breakpoint 1, add \(a=0, b=0\) at "
                                 r"\S*runctl\.c:%d" % line_of("add-body"))
                self.assertRegex(out, r"#1  0x[0-9a-f]+ in main \(")
                self.assertNotIn("Cannot insert", out)
                self.assertNotIn("Remote failure reply", out)
                p.wait(timeout=30)
        program = os.path.join(NATIVE_FIXTURES, "libs")
        library = os.path.join(NATIVE_FIXTURES, "libfirst.so")
        port, p = self.start_stub(program,
                                  os.path.join(NATIVE_FIXTURES, "libsecond.so"),
                                  options=wrapper)
        pid = int(re.search(r"pid = (\d+)", p.early_output).group(1))
        proc = self.kez(program, "target remote 127.0.0.1:%d" % port,
                        "info sharedlibrary", "continue", "info sharedlibrary",
                        "shell grep -F %s /proc/%d/maps" % (library, pid),
                        "kill")
        out = proc.stdout
        # At the program's start nothing is loaded yet (the wrapper's
        # libraries are gone); at the breakpoint instruction every library
        # is listed once, at its text section in the mapping.
        first, _, rest = out.partition("Program received signal SIGTRAP")
        self.assertIn("No shared libraries loaded at this time.", first)
        self.assertRegex(rest, r"\n0x0*%x  0x[0-9a-f]+  Yes +%s\n"
                         % (mapped_text_address(rest, library),
                            re.escape(library)))
        listed = re.findall(r"^0x[0-9a-f]+  0x[0-9a-f]+  \S.* (/\S+)$", rest,
                            re.M)
        self.assertEqual(len(listed), len(set(listed)), rest)
        p.wait(timeout=30)

    def test_libraries_named_relative_to_the_program(self):
        # Libraries the program found by names relative to its own folder
        # (a search path of ".", a dlopen of "./lib.so") are listed by
        # their whole names, each at its text section in the mapping, for
        # a debugger that runs in another folder.
        here = os.path.join(self.tmp, "program")
        os.mkdir(here)
        for name in ("libfirst.so", "libsecond.so"):
            shutil.copy(os.path.join(NATIVE_FIXTURES, name), here)
        env = dict(os.environ, LD_LIBRARY_PATH=".")
        program = os.path.join(NATIVE_FIXTURES, "libs")
        port, p = self.start_stub(program, "./libsecond.so", cwd=here,
                                  env=env)
        pid = int(re.search(r"pid = (\d+)", p.early_output).group(1))
        proc = self.kez(program, "target remote 127.0.0.1:%d" % port,
                        "continue", "info sharedlibrary", "print libfn",
                        "shell cat /proc/%d/maps" % pid, "kill")
        out = proc.stdout
        listing = out[out.index("Program received signal SIGTRAP"):]
        for name in ("libfirst.so", "libsecond.so"):
            library = os.path.join(here, name)
            with self.subTest(library=name):
                self.assertRegex(listing, r"\n0x0*%x  0x[0-9a-f]+  Yes +%s\n"
                                 % (mapped_text_address(listing, library),
                                    re.escape(library)))
        self.assertRegex(listing, r"\{int \(int\)\} 0x[0-9a-f]+ <libfn>")
        self.assertNotIn("Could not load shared library", proc.stderr)
        p.wait(timeout=30)

    def test_program_file_rebuilt_while_it_runs(self):
        # A new program file written while the old one runs leaves the
        # process's image what it was: a library loaded afterwards joins
        # the list beside the others.
        program = os.path.join(self.tmp, "libs-pie")
        shutil.copy(os.path.join(NATIVE_FIXTURES, "libs-pie"), program)
        second = os.path.join(NATIVE_FIXTURES, "libsecond.so")
        port, p = self.start_stub(program, second)
        os.unlink(program)
        shutil.copy(os.path.join(NATIVE_FIXTURES, "libs-pie"), program)
        proc = self.kez(program, "target remote 127.0.0.1:%d" % port,
                        "continue", "info sharedlibrary", "kill")
        out = proc.stdout
        self.assertIn("Program received signal SIGTRAP", out)
        listing = out[out.index("Shared Object Library"):]
        for library in (os.path.join(NATIVE_FIXTURES, "libfirst.so"), second,
                        "libc.so.6"):
            self.assertRegex(listing, r"\n0x[0-9a-f]+  0x[0-9a-f]+  Yes.* \S*"
                             + re.escape(library) + "\n")
        p.wait(timeout=30)

    def test_step_and_kill(self):
        program = os.path.join(FIXTURES, "runctl")
        port, p = self.start_stub(program)
        proc = self.kez(program,
                        "target remote 127.0.0.1:%d" % port,
                        "break main",
                        "continue",
                        "step",
                        "step",
                        "info registers",
                        "kill",
                        "echo alive\\n")
        out = proc.stdout
        self.assertRegex(out, r"Breakpoint 1, main \(")
        self.assertRegex(out, r"\nrax +0x[0-9a-f]+")
        self.assertRegex(out, r"\neflags +0x[0-9a-f]+")
        self.assertIn("alive", out)
        p.wait(timeout=30)

    def test_foreground_command_holds_the_breakpoint_annotations(self):
        # The remote target runs asynchronously: outside an execution
        # command each change of a breakpoint is announced, but while a
        # foreground "continue" runs (the ignored hits count down the
        # ignore count) the change is announced at most once before the
        # next prompt, here already done.
        program = os.path.join(FIXTURES, "runctl")
        port, p = self.start_stub(program)
        proc = self.kez(program, "set annotate 2",
                        "target remote 127.0.0.1:%d" % port,
                        "break add", "ignore 1 2", "continue", "kill")
        out = proc.stdout
        start = out.index("\032\032starting\n")
        stop = out.index("\nBreakpoint 1, ", start)
        self.assertEqual(out[:start].count("\032\032breakpoints-invalid\n"),
                         2, out)
        self.assertNotIn("breakpoints-invalid", out[start:stop])
        p.wait(timeout=30)

    def test_death_by_signal_is_reported_as_such(self):
        for name in ("signals", "signals-pie"):
            with self.subTest(program=name):
                program = os.path.join(FIXTURES, name)
                port, p = self.start_stub(program, "segv")
                proc = self.kez(program, "set debug remote 1",
                                "target remote 127.0.0.1:%d" % port,
                                "continue", "continue",
                                "print $_exitcode", "print $_exitsignal")
                out = proc.stdout
                # The stub tells of the signal ("X"), not of an exit code.
                self.assertRegex(proc.stdout + proc.stderr,
                                 r"Packet received: X0b\b")
                self.assertNotRegex(proc.stdout + proc.stderr,
                                    r"Packet received: W")
                self.assertIn("\nProgram terminated with signal SIGSEGV, "
                              "Segmentation fault.\nThe program no longer "
                              "exists.\n", out)
                self.assertIn("$1 = void\n$2 = 11\n", out)
                p.wait(timeout=30)

    def test_signal_information_of_the_stopped_thread(self):
        for name in ("signals", "signals-pie"):
            with self.subTest(program=name):
                program = os.path.join(FIXTURES, name)
                port, p = self.start_stub(program, "segv")
                proc = self.kez(program,
                                "target remote 127.0.0.1:%d" % port,
                                "continue",
                                "print $_siginfo.si_signo",
                                "print $_siginfo._sifields._sigfault.si_addr",
                                "set var $_siginfo.si_errno = 7",
                                "print $_siginfo.si_errno",
                                "thread 1", "print $_siginfo.si_signo",
                                "kill")
                out = proc.stdout
                # The crashing thread's fault, written back through the
                # stub; the other thread received no signal.
                self.assertIn("Program received signal SIGSEGV", out)
                self.assertIn("$1 = 11\n$2 = (void *) 0x1234\n$3 = 7\n",
                              out)
                self.assertIn("Unable to read siginfo", proc.stderr)
                self.assertNotIn("$4", out)
                p.wait(timeout=30)

    def test_extended_run_attach_and_host_files(self):
        program = os.path.join(FIXTURES, "runctl")
        port, p = self.start_stub(options=["--multi", "--once"])
        victim = subprocess.Popen([program, "wait"], stdout=subprocess.PIPE)
        self.procs.append(victim)
        local = os.path.join(self.cwd, "local.txt")
        with open(local, "w") as f:
            f.write("hello stub\n")
        remote_name = os.path.join(self.tmp, "on-stub.txt")
        back = os.path.join(self.cwd, "back.txt")
        proc = self.kez(program,
                        "target extended-remote 127.0.0.1:%d" % port,
                        "set remote exec-file " + program,
                        "break add",
                        "run",
                        "bt",
                        "kill",
                        "attach %d" % victim.pid,
                        "info threads",
                        "detach",
                        "remote put %s %s" % (local, remote_name),
                        "remote get %s %s" % (remote_name, back),
                        "remote delete " + remote_name,
                        "info os processes",
                        "disconnect",
                        "echo alive\\n")
        out = proc.stdout
        self.assertRegex(out, r"Breakpoint 1, add \(a=0, b=0\)")
        with open(back) as f:
            self.assertEqual(f.read(), "hello stub\n")
        self.assertFalse(os.path.exists(remote_name))
        self.assertIn("alive", out)
        victim.send_signal(signal.SIGKILL)

    def test_extended_run_places_the_program_where_the_stub_did(self):
        # A breakpoint set before "run" is inserted where each run's
        # process has the function, also for a position-independent
        # program placed anywhere, directly and through a wrapper.
        for name, options in (("runctl", ()), ("runctl-pie", ()),
                              ("runctl-pie",
                               ("--wrapper", "/usr/bin/env", "--"))):
            with self.subTest(program=name, options=options):
                program = os.path.join(FIXTURES, name)
                port, p = self.start_stub(
                    options=["--multi", "--once"] + list(options))
                proc = self.kez(program,
                                "target extended-remote 127.0.0.1:%d" % port,
                                "set remote exec-file " + program,
                                "break add", "run", "bt 2", "kill", "run",
                                "bt 2", "kill", "disconnect")
                out = proc.stdout + proc.stderr
                self.assertNotIn("Cannot insert", out)
                self.assertEqual(len(re.findall(
                    r"Breakpoint 1, add \(a=0, b=0\) at \S*runctl\.c:%d"
                    % line_of("add-body"), out)), 2, out)
                self.assertEqual(len(re.findall(
                    r"#1  0x[0-9a-f]+ in main \(", out)), 2, out)
                p.wait(timeout=30)

    def test_step_commands_with_a_caller_selected(self):
        # Stopped in inner with middle's frame selected, a step goes on
        # from inner, where the thread is.
        after = line_of("after-comment", CHAIN_SOURCE)
        body = line_of("inner-body", CHAIN_SOURCE)
        for name in ("chain", "chain-pie"):
            for command, line in (("step", after), ("next", after),
                                  ("until", after), ("stepi", body)):
                with self.subTest(program=name, command=command):
                    program = os.path.join(FIXTURES, name)
                    port, p = self.start_stub(program, options=["--once"])
                    proc = self.kez(program,
                                    "target remote 127.0.0.1:%d" % port,
                                    "break inner", "continue", "up",
                                    command, "echo <after>\\n", "bt 1",
                                    "kill")
                    out = proc.stdout.split("<after>\n", 1)[-1]
                    self.assertRegex(
                        out, r"^#0  (0x[0-9a-f]+ in )?inner \(x=3\) at "
                        r"\S*chain\.c:%d\n" % line, proc.stdout + proc.stderr)
                    p.wait(timeout=30)

    def test_extended_attach_places_the_program_where_it_lies(self):
        # As after run, the program attached to is relocated to where the
        # stub reports it: its frames, variables and breakpoints are
        # found, also for a position-independent program.
        for name in ("chain", "chain-pie"):
            with self.subTest(program=name):
                program = os.path.join(FIXTURES, name)
                victim = subprocess.Popen([program, "wait"],
                                          stdout=subprocess.PIPE, text=True)
                self.procs.append(victim)
                self.assertEqual(victim.stdout.readline(), "[wait]\n")
                port, p = self.start_stub(options=["--multi", "--once"])
                proc = self.kez(program,
                                "target extended-remote 127.0.0.1:%d" % port,
                                "attach %d" % victim.pid, "bt",
                                "print counter > 0",
                                "break chain.c:%d"
                                % line_of("inner-body", CHAIN_SOURCE),
                                "print spin_flag = 0", "continue", "kill")
                out = proc.stdout + proc.stderr
                # Anywhere in its waiting loop: most often in the sleep.
                self.assertRegex(out, r"#\d+  0x[0-9a-f]+ in main \(argc=2, "
                                 r"argv=0x[0-9a-f]+\) at \S*chain\.c:(%d|%d|%d)\n"
                                 % (line_of("wait-loop", CHAIN_SOURCE) - 2,
                                    line_of("wait-loop", CHAIN_SOURCE),
                                    line_of("wait-sleep", CHAIN_SOURCE)))
                self.assertIn("$1 = 1\n", out)
                self.assertNotIn("Cannot", out)
                self.assertRegex(out, r"Breakpoint 1, inner \(x=4\) at "
                                 r"\S*chain\.c:%d\n"
                                 % line_of("inner-body", CHAIN_SOURCE))
                victim.wait(timeout=30)
                p.wait(timeout=30)

    def test_extended_run_keeps_quoted_words_one_argument(self):
        program = os.path.join(FIXTURES, "chain")
        port, p = self.start_stub(options=["--multi", "--once"])
        proc = self.kez(program,
                        "target extended-remote 127.0.0.1:%d" % port,
                        "set remote exec-file " + program,
                        "run 'a b' \"c d\" x 'e\\\"f' '' 'g\\\\'",
                        "disconnect")
        self.assertIn("exited normally", proc.stdout, proc.stderr)
        p.wait(timeout=30)
        out = p.early_output + p.stdout.read().decode(errors="replace")
        self.assertIn('\n[a b][c d][x][e"f][][g\\]\n', out)

    def test_machine_interface_hears_of_the_last_thread_at_the_exit(self):
        # Over a plain and an extended connection, the front end is told
        # that the program's last thread is gone before its group.
        from e2e_mi import MiSession, fields
        program = os.path.join(FIXTURES, "chain")
        for extended in (False, True):
            with self.subTest(extended=extended):
                if extended:
                    port, p = self.start_stub(options=["--multi", "--once"])
                    commands = ["-target-select extended-remote 127.0.0.1:%d"
                                % port,
                                "-kez-set remote exec-file " + program,
                                "-exec-run"]
                else:
                    port, p = self.start_stub(program, options=["--once"])
                    commands = ["-target-select remote 127.0.0.1:%d" % port,
                                "-exec-continue"]
                s = MiSession(kez_e2e.KEZ, [program], self.env, self.cwd)
                self.addCleanup(s.close)
                for command in commands[:-1]:
                    rec, _ = s.command(command)
                    self.assertIn(rec[2], ("done", "connected"), rec)
                rec, _ = s.command(commands[-1])
                self.assertEqual(rec[2], "running", rec)
                stop, seen = s.wait_for("*", "stopped")
                while fields(stop).get("reason") != "exited-normally":
                    self.assertNotIn("reason", fields(stop), stop)
                    s.read_until_prompt()
                    rec, _ = s.command("-exec-continue")
                    stop, seen = s.wait_for("*", "stopped")
                names = [r[2] for r in seen if r[0] == "="]
                self.assertIn("thread-exited", names, seen)
                self.assertLess(names.index("thread-exited"),
                                names.index("thread-group-exited"))
                s.close()
                p.wait(timeout=30)


class KezStubSignals(KezTestCase):
    """Signals the program raises or is sent stop it over the stub as
    they do natively, and "continue" delivers them or not as the signal
    table says."""

    kez = KezStubSession.kez

    # Mode of the fixture, commands before "continue", what the stop
    # says and what the program's end says.
    CASES = [
        ("abort", [], "SIGABRT, Aborted",
         "Program terminated with signal SIGABRT, Aborted."),
        ("term", [], "SIGTERM, Terminated",
         "Program terminated with signal SIGTERM, Terminated."),
        ("usr1", [], "SIGUSR1, User defined signal 1",
         "exited with code 036]"),
        ("usr1", ["handle SIGUSR1 nopass"], "SIGUSR1, User defined signal 1",
         "exited with code 037]"),
        ("usr1", ["handle SIGUSR1 nostop noprint pass"], None,
         "exited with code 036]"),
    ]

    def check_session(self, out, err, stop, end):
        if stop is None:
            self.assertNotIn("Program received signal", out)
        else:
            self.assertIn("\nProgram received signal %s.\n" % stop, out,
                          err[-2000:])
            # The stack leads back to the worker that raised it.
            self.assertRegex(out, r"\n#\d+  0x[0-9a-f]+ in worker \(arg=")
            self.assertNotIn("No stack.", err)
        self.assertIn(end, out)

    def test_signals_stop_as_natively(self):
        for name in ("signals", "signals-pie"):
            program = os.path.join(FIXTURES, name)
            for mode, before, stop, end in self.CASES:
                with self.subTest(program=name, mode=mode, before=before):
                    native = self.kez(program, *(before + [
                        "run " + mode, "bt", "continue"]))
                    self.check_session(native.stdout, native.stderr, stop,
                                       end)
                    port, p = self.start_stub(program, mode)
                    proc = self.kez(program, *(
                        ["target remote 127.0.0.1:%d" % port] + before
                        + ["continue", "bt", "continue"]))
                    self.check_session(proc.stdout, proc.stderr, stop, end)
                    p.wait(timeout=30)

    def test_signal_sent_from_outside(self):
        for name in ("signals", "signals-pie"):
            with self.subTest(program=name):
                program = os.path.join(FIXTURES, name)
                port, p = self.start_stub(program)
                kez = subprocess.Popen(
                    [kez_e2e.KEZ, "-batch", "-nx", "-iex",
                     "set debug-file-directory /nonexistent", program,
                     "-ex", "target remote 127.0.0.1:%d" % port,
                     "-ex", "continue", "-ex", "info program",
                     "-ex", "continue"],
                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                    stderr=subprocess.PIPE, text=True, cwd=self.cwd,
                    env=self.env)
                self.procs.append(kez)
                # The program names itself once it runs.
                seen = p.early_output
                while not re.search(r"pid (\d+)\n", seen):
                    chunk = os.read(p.stdout.fileno(), 4096)
                    self.assertTrue(chunk, seen)
                    seen += chunk.decode(errors="replace")
                pid = int(re.search(r"pid (\d+)\n", seen).group(1))
                os.kill(pid, signal.SIGTERM)
                out, err = kez.communicate(timeout=120)
                self.assertIn("\nProgram received signal SIGTERM, "
                              "Terminated.\n", out, err[-2000:])
                self.assertIn("It stopped with signal SIGTERM, Terminated.",
                              out)
                self.assertIn("\nProgram terminated with signal SIGTERM, "
                              "Terminated.\n", out)
                p.wait(timeout=30)

    def test_signal_table_reaches_the_stub_at_connect(self):
        # A "handle ... nopass" given before connecting holds on the
        # stub's side from the start: the list of the signals the program
        # may be given goes out after the extended target's "!" and before
        # the description is read and the stub is asked about the program.
        program = os.path.join(FIXTURES, "signals")
        for remote, options, args in (
                ("remote", [], [program, "usr1"]),
                ("extended-remote", ["--multi", "--once"], [])):
            with self.subTest(remote=remote):
                port, p = self.start_stub(*args, options=options)
                proc = self.kez(program, "handle SIGUSR1 nopass",
                                "set debug remote 1",
                                "target %s 127.0.0.1:%d" % (remote, port),
                                "set debug remote 0", "kill")
                log = proc.stdout + proc.stderr
                sent = []
                for m in re.finditer(r"Sending packet: \$([^#]*)#", log):
                    if m.group(1) not in sent:
                        sent.append(m.group(1))
                names = [s.split(":")[0] for s in sent]
                self.assertIn("QProgramSignals", names, log[-3000:])
                lists = [s for s in sent if s.startswith("QProgramSignals:")]
                self.assertEqual(len(lists), 1, sent)
                at = names.index("QProgramSignals")
                if remote == "extended-remote":
                    self.assertLess(names.index("!"), at, sent)
                self.assertLess(names.index("qSupported"), at, sent)
                self.assertLess(at, names.index("qXfer"), sent)
                self.assertLess(at, names.index("?"), sent)
                given = {int(n, 16) for n in
                         lists[0][len("QProgramSignals:"):].split(";") if n}
                # SIGUSR1 (30) is now kept from the program, SIGUSR2 (31)
                # is not; SIGINT and SIGTRAP are the debugger's own.
                self.assertNotIn(30, given)
                self.assertIn(31, given)
                self.assertTrue(given.isdisjoint({2, 5}), given)
                # The stub took it.
                self.assertRegex(log, r"Sending packet: \$QProgramSignals:"
                                 r"[^#]*#..\.\.\.(Ack\s*)?Packet received: OK")
                p.wait(timeout=30)


class KezStubThreadsAtOneBreakpoint(KezTestCase):
    """Worker threads that reach one breakpoint together, many times:
    every hit is reported, in the thread that made it, and nothing
    else."""

    ROUNDS = 100
    kez = KezStubSession.kez

    def kez_script(self, program, port, before, stops):
        lines = ["set confirm off", "set pagination off",
                 "target remote 127.0.0.1:%d" % port] + before
        for _ in range(stops):
            lines += ["continue", "print v", "thread",
                      "print tids[v - 1000]"]
        lines += ["continue", "echo session-end\\n"]
        script = self.write(os.path.join(self.tmp, "hits.kez"),
                            "\n".join(lines) + "\n")
        return self.run_kez("-batch", "-nx", "-iex",
                            "set debug-file-directory /nonexistent",
                            program, "-x", script, timeout=600)

    def check_hits(self, workers, before, stops, values):
        program = os.path.join(FIXTURES, "hits")
        port, p = self.start_stub(program, str(workers), str(self.ROUNDS))
        proc = self.kez_script(program, port, before, stops)
        out = proc.stdout
        self.assertIn("session-end", out, proc.stderr[-2000:])
        self.assertNotIn("SIGTRAP", out + proc.stderr)
        # Each stop: the breakpoint, then v, the current thread and the
        # thread id the worker of that v noted for itself.
        stop = re.compile(r"Breakpoint \d+, square \(v=(\d+)\).*?\n"
                          r"(?:.*\n)*?\$\d+ = (\d+)\n"
                          r"\[Current thread is \d+ \(Thread (?:\d+\.)?"
                          r"(\d+)\)\]\n\$\d+ = (\d+)\n")
        hits = stop.findall(out)
        self.assertEqual(len(hits), stops, out[-3000:])
        counts = {}
        for shown, printed, lwp, noted in hits:
            self.assertEqual(shown, printed)
            self.assertEqual(lwp, noted, "stop reported in another thread")
            counts[int(printed)] = counts.get(int(printed), 0) + 1
        self.assertEqual(counts, {v: self.ROUNDS for v in values})
        self.assertIn("exited normally", out)
        self.assertEqual(len(re.findall(r"Breakpoint \d+, square", out)),
                         stops)
        return proc

    def test_every_hit_of_every_thread_is_reported(self):
        for workers in (2, 4, 8):
            with self.subTest(workers=workers):
                self.check_hits(workers, ["break square"],
                                workers * self.ROUNDS,
                                range(1000, 1000 + workers))

    def test_condition_that_only_the_second_thread_meets(self):
        # The stub evaluates it, or the debugger does.
        for mode in ("auto", "host"):
            with self.subTest(evaluation=mode):
                self.check_hits(
                    4, ["set breakpoint condition-evaluation " + mode,
                        "break square if v == 1001"],
                    self.ROUNDS, [1001])

    STEP_ROUNDS = 300

    def test_step_of_a_thread_that_did_not_stop_last(self):
        # The step goes to the thread chosen, not to the one whose stop
        # was reported last, while the others go on.  The thread chosen
        # has often hit the breakpoint too, its hit not reported yet when
        # the breakpoint is deleted: it then steps from the breakpoint's
        # place.  Which thread hits first varies, so many rounds of it,
        # natively and over the stub.
        program = os.path.join(FIXTURES, "hits")
        args = ("2", "2000000000")
        for where in ("native", "kezstub"):
            with self.subTest(target=where):
                if where == "native":
                    lines = ["break square", "run " + " ".join(args)]
                else:
                    port, p = self.start_stub(program, *args)
                    lines = ["target remote 127.0.0.1:%d" % port,
                             "break square", "continue"]
                for _ in range(self.STEP_ROUNDS):
                    lines += ["delete", "info threads",
                              "if $_thread == 2", "thread 3", "else",
                              "thread 2", "end", "echo chosen:\\n", "thread",
                              "stepi", "echo stepped:\\n", "thread",
                              "break square", "continue"]
                script = self.write(
                    os.path.join(self.tmp, "other.kez"),
                    "\n".join(["set confirm off", "set pagination off"]
                              + lines + ["kill"]) + "\n")
                proc = self.run_kez("-batch", "-nx", "-iex",
                                    "set debug-file-directory /nonexistent",
                                    program, "-x", script, timeout=300)
                out = proc.stdout
                rounds = re.findall(r"chosen:\n\[Current thread is (\d+) "
                                    r"(?:.*\n)*?stepped:\n(?:\[Current "
                                    r"thread is (\d+) )?", out)
                self.assertEqual(len(rounds), self.STEP_ROUNDS,
                                 out[-3000:] + proc.stderr)
                for chosen, stepped in rounds:
                    self.assertEqual(chosen, stepped,
                                     out[-3000:] + proc.stderr)
                self.assertNotIn("SIGTRAP", out)
                self.assertNotIn("exited", out)

    def test_next_while_the_stub_passes_hits_whose_condition_fails(self):
        # The stub steps the other threads over a breakpoint whose
        # condition fails while the main thread steps its lines over the
        # joins: the main thread's step ends where it should however the
        # events of the threads meet, and no hit is lost.
        program = os.path.join(FIXTURES, "hits")
        hits_source = os.path.join(os.path.dirname(SOURCE), "hits.c")
        join, done = (line_of(marker, hits_source)
                      for marker in ("join-call", "all-done"))
        for _ in range(5):
            port, p = self.start_stub(program, "4", "2000")
            proc = self.kez(program, "target remote 127.0.0.1:%d" % port,
                            "break square if v == 99", "break %d" % join,
                            "continue", *(["next"] * 8), "print calls",
                            "continue")
            out = proc.stdout
            after = out[out.index("Breakpoint 2, main"):]
            self.assertEqual(
                [int(n) for n in re.findall(r"^(\d+)\t", after, re.M)],
                [join, join - 1, join, join - 1, join, join - 1, join,
                 join - 1, done], out[-3000:] + proc.stderr[-2000:])
            self.assertRegex(after, r"\$1 = \{2000, 2000, 2000, 2000, 0 ")
            self.assertNotIn("SIGTRAP", out)
            self.assertIn("exited normally", after)
            p.wait(timeout=30)

    def test_listing_names_the_target_as_evaluator(self):
        program = os.path.join(FIXTURES, "hits")
        for mode, shown in (("auto", "\tstop only if v == 1001 "
                                     "(target evals)\n"),
                            ("host", "\tstop only if v == 1001\n")):
            with self.subTest(evaluation=mode):
                port, p = self.start_stub(program, "2", "1")
                proc = self.kez(program,
                                "target remote 127.0.0.1:%d" % port,
                                "set breakpoint condition-evaluation "
                                + mode,
                                "break square if v == 1001",
                                "continue", "info breakpoints", "kill")
                self.assertRegex(proc.stdout,
                                 r"Breakpoint 1, square \(v=1001\)")
                self.assertIn(shown, proc.stdout)

    def test_continue_from_another_thread_reports_the_hit_once(self):
        # The thread that stood on the breakpoint steps past it first,
        # whichever thread is selected; its worker goes on to crash.
        for name in ("rehit", "rehit-pie"):
            for _ in range(3):
                with self.subTest(program=name):
                    program = os.path.join(FIXTURES, name)
                    port, p = self.start_stub(program)
                    proc = self.kez(program,
                                    "target remote 127.0.0.1:%d" % port,
                                    "break bad", "continue", "thread 1",
                                    "continue", "info breakpoints", "kill")
                    out = proc.stdout
                    self.assertEqual(out.count("\nBreakpoint 1, bad ("), 1,
                                     out + proc.stderr)
                    self.assertIn("[Switching to thread 1 ", out)
                    self.assertIn("\nProgram received signal SIGSEGV, "
                                  "Segmentation fault.\n", out)
                    self.assertRegex(out, r"\nworker \(arg=0x2\) at ")
                    self.assertIn("\tbreakpoint already hit 1 time\n", out)


class KezStubBackground(KezTestCase):
    """Background execution in all-stop mode: the commands give the
    prompt back at once and the stop is reported when the stub sends
    it; "interrupt" stops a program that runs on."""

    def session(self, name, *args):
        program = os.path.join(FIXTURES, name)
        port, p = self.start_stub(program, *args)
        child = self.spawn_kez(program, timeout=60)
        child.expect_exact("(kez) ")
        child.sendline("set confirm off")
        child.expect_exact("(kez) ")
        child.sendline("target remote 127.0.0.1:%d" % port)
        child.expect_exact("(kez) ")
        return child, p

    @staticmethod
    def command(child, text, *expected):
        """Send TEXT and wait for each of EXPECTED (patterns) in order,
        then for the prompt."""
        child.sendline(text)
        for pattern in expected:
            child.expect(pattern)
        child.expect_exact("(kez) ")

    @staticmethod
    def background(child, text, *expected):
        """Send TEXT, a background command: the prompt comes back first,
        then each of EXPECTED (patterns) is reported in order."""
        child.sendline(text)
        child.expect_exact("(kez) ")
        for pattern in expected:
            child.expect(pattern)

    @staticmethod
    def finish_session(child, p):
        import pexpect
        child.sendline("kill")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)
        p.wait(timeout=30)

    def check_background_commands(self, name):
        child, p = self.session(name)
        self.command(child, "break add", r"Breakpoint 1 at 0x[0-9a-f]+")
        self.background(child, "continue &",
                        r"Breakpoint 1, add \(a=0, b=0\)\s+at \S*runctl\.c:"
                        r"%d" % line_of("add-body"))
        self.command(child, "info threads",
                     r"\* 1 +Thread \d+ +add \(a=0, b=0\)")
        self.background(child, "finish &",
                        r"main \(.*\)\s+at \S*runctl\.c:%d"
                        % line_of("loop-body"),
                        r"Value returned is \$1 = 0")
        self.background(child, "step &",
                        r"%d\t.*/\* loop-head \*/" % line_of("loop-head"))
        self.background(child, "next &",
                        r"%d\t.*/\* loop-body \*/" % line_of("loop-body"))
        # A foreground command still waits for its stop.
        self.command(child, "continue", r"Breakpoint 1, add \(a=0, b=1\)")
        self.command(child, "info program", r"It stopped at breakpoint 1\.")
        self.finish_session(child, p)

    def check_interrupt(self, name):
        child, p = self.session(name, "wait")
        self.background(child, "continue &")
        # While the program runs, the stub cannot be asked anything.
        self.command(child, "info threads",
                     r"Cannot execute this command while the target is "
                     r"running\.\r\nUse the \"interrupt\" command to stop "
                     r"the target\r\nand then try again\.")
        self.command(child, "info program", r"Selected thread is running\.")
        self.command(child, "x/i $pc", r"Target is executing\.")
        self.background(child, "interrupt",
                        r"Program received signal SIGINT, Interrupt\.")
        self.command(child, "info threads", r"\* 1 +Thread \d+ +0x[0-9a-f]+ ")
        self.command(child, "info program",
                     r"It stopped with signal SIGINT, Interrupt\.")
        # The program runs on, in the background again, until the next
        # interrupt.
        self.background(child, "continue &")
        self.background(child, "interrupt",
                        r"Program received signal SIGINT, Interrupt\.")
        self.finish_session(child, p)

    def test_background_commands_position_dependent(self):
        self.check_background_commands("runctl")

    def test_background_commands_position_independent(self):
        self.check_background_commands("runctl-pie")

    def test_interrupt_position_dependent(self):
        self.check_interrupt("runctl")

    def test_interrupt_position_independent(self):
        self.check_interrupt("runctl-pie")

if __name__ == "__main__":
    kez_e2e.main(sys.argv)
