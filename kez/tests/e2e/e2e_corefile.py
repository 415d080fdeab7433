"""End-to-end tests of the core-file target: 32-bit Windows core files
written by the tests (win32_core.py) for a 32-bit program, opened with
"core-file" and "target core"; threads, registers, the backtrace, memory
and the library list are checked against what the test wrote and what
nm, objdump and addr2line say of the program."""
import os
import re
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402
import win32_core  # noqa: E402

FIXTURES = os.environ.get("KEZ_COREFILE_FIXTURES", "")
STACK_TOP = 0x00700000
STACK_SIZE = 0x1000


def symbols(program):
    out = subprocess.run(["nm", program], capture_output=True, text=True,
                         check=True).stdout
    table = {}
    for line in out.splitlines():
        f = line.split()
        if len(f) == 3:
            table[f[2]] = int(f[0], 16)
    return table


def disassembly(program, function):
    """(address, text) of each instruction of FUNCTION."""
    out = subprocess.run(["objdump", "-d", "--no-show-raw-insn", program],
                         capture_output=True, text=True, check=True).stdout
    body = out.split("<%s>:\n" % function)[1].split("\n\n")[0]
    insns = []
    for line in body.splitlines():
        m = re.match(r"\s*([0-9a-f]+):\s+(.*)", line)
        if m:
            insns.append((int(m.group(1), 16), m.group(2)))
    return insns


def return_address(program, caller, callee):
    insns = disassembly(program, caller)
    for i, (_, text) in enumerate(insns):
        if "call" in text and "<%s>" % callee in text:
            return insns[i + 1][0]
    raise AssertionError("no call of %s in %s" % (callee, caller))


def line_of(program, address):
    out = subprocess.run(["addr2line", "-e", program, "%#x" % address],
                         capture_output=True, text=True, check=True).stdout
    return int(out.strip().rsplit(":", 1)[1].split()[0])


def data_segment(program):
    """(address, bytes) of the program's .data section."""
    out = subprocess.run(["readelf", "-S", "-W", program],
                         capture_output=True, text=True, check=True).stdout
    m = re.search(r"\.data\s+PROGBITS\s+([0-9a-f]+)\s+([0-9a-f]+)\s+"
                  r"([0-9a-f]+)", out)
    address, offset, size = (int(g, 16) for g in m.groups())
    with open(program, "rb") as f:
        f.seek(offset)
        return address, bytearray(f.read(size))


def write_x86_64_core(path):
    """A minimal 64-bit x86 ELF core file: one memory segment and no
    notes."""
    contents = b"\x90" * 0x100
    ehdr = b"\x7fELF" + bytes([2, 1, 1, 0]) + b"\0" * 8
    ehdr += struct.pack("<HHIQQQIHHHHHH", 4, 62, 1, 0, 64, 0, 0, 64, 56, 1,
                        64, 0, 0)
    phdr = struct.pack("<IIQQQQQQ", 1, 6, 64 + 56, 0x10000, 0,
                       len(contents), len(contents), 8)
    with open(path, "wb") as f:
        f.write(ehdr + phdr + contents)


class CrashState:
    """The state the core files describe: inner (6) called from outer (3)
    called from mainCRTStartup, stopped at inner's null read, with counter
    at 13."""

    def __init__(self, program):
        self.program = program
        syms = symbols(program)
        self.fault_pc = next(a for a, t in disassembly(program, "inner")
                             if "(%eax),%eax" in t)
        self.ret_outer = return_address(program, "outer", "inner")
        self.ret_main = return_address(program, "mainCRTStartup", "outer")
        stack = bytearray(STACK_SIZE)
        base = STACK_TOP - STACK_SIZE

        def put(address, value):
            struct.pack_into("<I", stack, address - base, value)

        main_ebp = STACK_TOP - 0x10
        outer_ebp = STACK_TOP - 0x40
        self.inner_ebp = STACK_TOP - 0x80
        put(main_ebp, 0)
        put(main_ebp + 4, 0)
        put(outer_ebp, main_ebp)
        put(outer_ebp + 4, self.ret_main)
        put(outer_ebp + 8, 3)
        put(self.inner_ebp, outer_ebp)
        put(self.inner_ebp + 4, self.ret_outer)
        put(self.inner_ebp + 8, 6)
        self.stack = bytes(stack)
        data_address, data = data_segment(program)
        struct.pack_into("<i", data, syms["counter"] - data_address, 13)
        self.data = (data_address, bytes(data))

    def context(self, **extra):
        regs = dict(eip=self.fault_pc, ebp=self.inner_ebp,
                    esp=self.inner_ebp - 8, eax=0, ebx=0x1234,
                    cs=0x23, ss=0x2b, eflags=0x246)
        regs.update(extra)
        return win32_core.context(**regs)

    def write(self, path, **kwargs):
        kwargs.setdefault("segments", [
            (STACK_TOP - STACK_SIZE, self.stack, True),
            (self.data[0], self.data[1], True)])
        win32_core.write_core(path, **kwargs)


class CoreFileTarget(KezTestCase):
    program_name = "w32crash"

    def setUp(self):
        super().setUp()
        self.program = os.path.join(FIXTURES, self.program_name)
        self.state = CrashState(self.program)

    def kez(self, *commands, program=True):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent",
                "-iex", "set osabi Cygwin"]
        if program:
            argv += ["-ex", "file " + self.program]
        for c in commands:
            argv += ["-ex", c]
        return self.run_kez(*argv, timeout=60)

    def core(self, name="crash.core", **kwargs):
        path = os.path.join(self.cwd, name)
        kwargs.setdefault("pid", 4242)
        kwargs.setdefault("signal", 11)
        kwargs.setdefault("threads", [
            (101, False, self.state.context(eip=self.state.ret_outer,
                                            ebx=0x101)),
            (102, True, self.state.context(ebx=0x102))])
        kwargs.setdefault("modules", [
            (0x400000, "C:\\prog\\w32crash.exe"),
            (0x7c800000, "C:\\Windows\\system32\\kernel32.dll")])
        self.state.write(path, **kwargs)
        return path

    def test_backtrace_registers_memory_and_signal(self):
        core = self.core()
        r = self.kez("core-file " + core, "bt", "info registers eip ebx",
                     "print counter", "print $_exitsignal", "print x")
        out = r.stdout + r.stderr
        self.assertIn("Program terminated with signal SIGSEGV, "
                      "Segmentation fault.", out)
        line = line_of(self.program, self.state.fault_pc)
        frames = re.findall(r"^#(\d)\s+(.*)$", r.stdout, re.M)
        texts = [t for n, t in frames]
        # The open prints frame 0 once, then "bt" lists all three.
        self.assertTrue(any(re.search(r"\binner \(x=6\) at .*w32crash\.c:%d"
                                     % line, t) for t in texts), out)
        self.assertTrue(any(re.search(
            r"in outer \(y=3\) at .*w32crash\.c:%d"
            % line_of(self.program, self.state.ret_outer - 1), t)
            for t in texts), out)
        self.assertTrue(any("in mainCRTStartup ()" in t for t in texts), out)
        self.assertRegex(out, r"eip\s+.*%#x" % self.state.fault_pc)
        self.assertRegex(out, r"ebx\s+0x102\s")
        self.assertIn("= 13", out)
        self.assertIn("= 11", out)
        self.assertIn("= 6", out)

    def test_threads_follow_the_register_sections(self):
        core = self.core()
        r = self.kez("core-file " + core, "info threads", "thread 1",
                     "info registers ebx", "thread 2", "info registers ebx")
        out = r.stdout + r.stderr
        rows = re.findall(r"^\*?\s+(\d)\s+Thread (0x[0-9a-f]+)", r.stdout,
                          re.M)
        self.assertEqual(sorted(rows), [("1", "0x65"), ("2", "0x66")], out)
        # The active thread (102 = 0x66) is current.
        self.assertRegex(r.stdout, r"\*\s+2\s+Thread 0x66")
        values = re.findall(r"^ebx\s+(0x[0-9a-f]+)", r.stdout, re.M)
        self.assertEqual(values, ["0x101", "0x102"], out)

    def test_library_list_comes_from_the_module_notes(self):
        core = self.core()
        r = self.kez("core-file " + core, "info sharedlibrary")
        out = r.stdout + r.stderr
        self.assertIn("C:\\Windows\\system32\\kernel32.dll", r.stdout)
        # The first module is the program itself.
        self.assertNotIn("w32crash.exe", r.stdout)
        self.assertNotIn("unexpected null", out)

    def test_single_register_section_gives_one_process(self):
        core = self.core(pid=None, signal=0, modules=[],
                         threads=[(7, True, self.state.context())])
        # Only ".reg/7" and ".reg": the dump names no process.
        r = self.kez("core-file " + core, "info threads",
                     "print $_exitsignal")
        out = r.stdout + r.stderr
        self.assertNotIn("Program terminated", out)
        self.assertIn("= void", out)
        self.assertRegex(r.stdout, r"\*\s+1\s+Thread 0x7")

    def test_open_errors_and_detach(self):
        not_core = self.write(os.path.join(self.cwd, "text.core"), "hello\n")
        core = self.core()
        sub = os.path.join(self.cwd, "sub")
        os.makedirs(sub)
        os.rename(core, os.path.join(sub, "rel.core"))
        x86_64_core = os.path.join(self.cwd, "x86-64.core")
        write_x86_64_core(x86_64_core)
        cases = [
            (["core-file " + x86_64_core],
             "\"%s\": no core file handler recognizes format"
             % x86_64_core),
            (["target core"], "No core file specified."),
            (["core-file"], None),
            (["core-file /nonexistent/x.core"],
             "/nonexistent/x.core: No such file or directory."),
            (["core-file " + self.program],
             "\"%s\" is not a core dump: " % self.program),
            (["core-file " + not_core], "is not a core dump"),
            (["cd sub", "core-file rel.core", "info target"],
             os.path.join(sub, "rel.core")),
            (["cd sub", "core-file rel.core", "detach", "info threads"],
             "No threads."),
            (["cd sub", "core-file rel.core", "core-file", "info threads"],
             "No threads."),
            (["cd sub", "core-file rel.core", "target core"],
             "No core file specified.  (Use `detach' to stop debugging a "
             "core file.)"),
        ]
        for commands, expected in cases:
            with self.subTest(commands=commands):
                r = self.kez(*commands)
                out = r.stdout + r.stderr
                if expected is not None:
                    self.assertIn(expected, out)
                self.assertNotIn("internal-error", out)

    def test_no_executable_uses_the_core_architecture(self):
        core = self.core()
        r = self.kez("core-file " + core, "info registers eip",
                     "x/2wx %#x" % (self.state.inner_ebp + 4),
                     program=False)
        out = r.stdout + r.stderr
        self.assertRegex(out, r"eip\s+.*%#x" % self.state.fault_pc)
        self.assertRegex(out, r":\s+0x0*%x\s+0x0*6\n" % self.state.ret_outer)


class RecordRestore(CoreFileTarget):
    """An execution log kept in a core file: "record full restore" replays
    it on the record-core target."""

    def log_core(self, log):
        counter = symbols(self.program)["counter"]
        eip = 8
        self.pc1 = self.state.fault_pc + 2
        self.pc2 = self.state.fault_pc + 4
        if log is None:
            log = win32_core.execution_log([
                ([("reg", eip, struct.pack("<I", self.pc1)),
                  ("mem", counter, struct.pack("<i", 20))], 0),
                ([("reg", eip, struct.pack("<I", self.pc2))], 0),
            ])
        return self.core(name="log.core", log=log)

    def test_restore_goto_and_bookmarks(self):
        core = self.log_core(None)
        r = self.kez("record full restore " + core, "info record",
                     "record goto end", "print counter", "print/x $pc",
                     "bookmark", "record goto 1", "print/x $pc",
                     "record goto begin", "print counter", "record goto 0",
                     "goto-bookmark 1", "print/x $pc", "info bookmarks",
                     "record stop", "info record")
        out = r.stdout + r.stderr
        expected = [
            "Restored records from core file %s." % core,
            "Active record target: record-core\nReplay mode:\n"
            "Lowest recorded instruction number is 1.\n"
            "Current instruction number is 0.\n"
            "Highest recorded instruction number is 2.\n"
            "Log contains 2 instructions.\n",
            "Go forward to insn number 2",
            "= 20",
            "= %#x" % self.pc2,
            "Saved bookmark 1 at",
            "Go backward to insn number 1",
            "= %#x" % self.pc1,
            "Go backward to insn number 0",
            "= 13",
            "Go forward to insn number 2",
            "'2'",
            "Process record is stopped and all execution logs are deleted.",
            "No record target is currently active.",
        ]
        self.assertIn("Already at target insn.", r.stderr)
        pos = 0
        for text in expected:
            found = r.stdout.find(text, pos)
            self.assertGreaterEqual(found, 0, "%r after %d in\n%s"
                                    % (text, pos, out))
            pos = found + len(text)

    def test_reverse_execution_over_the_log(self):
        core = self.log_core(None)
        r = self.kez("record full restore " + core, "stepi", "print/x $pc",
                     "reverse-stepi", "print/x $pc", "stepi", "stepi",
                     "print/x $pc", "print counter", "reverse-continue",
                     "print/x $pc", "print counter", "rsi")
        out = r.stdout + r.stderr
        values = re.findall(r"^\$\d+ = (\S+)$", r.stdout, re.M)
        self.assertEqual(values, ["%#x" % self.pc1,
                                  "%#x" % self.state.fault_pc,
                                  "%#x" % self.pc2, "20",
                                  "%#x" % self.state.fault_pc, "13"], out)
        # Both ends of the log stop with no more history.
        self.assertGreaterEqual(
            out.count("No more reverse-execution history."), 3, out)

    def test_reverse_step_by_line(self):
        core = self.log_core(None)
        r = self.kez("record full restore " + core, "record goto end",
                     "reverse-step", "print/x $pc", "bookmark",
                     "info bookmarks", "reverse-step", "print/x $pc")
        out = r.stdout + r.stderr
        values = re.findall(r"^\$\d+ = (\S+)$", r.stdout, re.M)
        # Back one line to the second instruction of the log, then to the
        # start of the log.
        self.assertEqual(values, ["%#x" % self.pc1,
                                  "%#x" % self.state.fault_pc], out)
        self.assertIn("Saved bookmark 1 at %#x" % self.pc1, r.stdout)
        self.assertRegex(r.stdout, r"   1       %#x    '1'" % self.pc1)
        self.assertIn("No more reverse-execution history.", out)

    def test_broken_logs_are_refused(self):
        cases = [
            (b"\x20\x09\x10\x17", "Version mis-match or file format error"),
            (b"\x20\x09\x10\x16\x03", "Bad entry type in core file"),
            (b"\x20\x09\x10\x16\x02\x00\x00\x10\x00",
             "Failed to read"),
        ]
        for log, expected in cases:
            with self.subTest(expected=expected):
                core = self.log_core(log)
                r = self.kez("record full restore " + core, "info record")
                out = r.stdout + r.stderr
                self.assertIn(expected, out)
                self.assertNotIn("internal-error", out)


class RecordRestorePie(RecordRestore):
    program_name = "w32crash-pie"


class GenerateCoreFile(KezTestCase):
    """"gcore" needs a process, and this target makes no core notes: the
    command refuses and leaves no file behind."""

    def test_refusals_leave_no_file(self):
        native = os.environ.get("KEZ_NATIVE_FIXTURES", "")
        program = os.path.join(native, "regs")
        r = self.run_kez("-batch", "-nx", "-iex",
                         "set debug-file-directory /nonexistent",
                         "-ex", "gcore", "-ex", "break main", "-ex", "run",
                         "-ex", "gcore", "-ex", "gcore named.core",
                         "-ex", "kill", program)
        out = r.stdout + r.stderr
        self.assertIn("You can't do that without a process to debug.", out)
        self.assertEqual(out.count("Target does not support core file "
                                   "generation."), 2, out)
        self.assertEqual([f for f in os.listdir(self.cwd)
                          if "core" in f], [])

    def test_record_needs_a_record_function(self):
        native = os.environ.get("KEZ_NATIVE_FIXTURES", "")
        r = self.run_kez("-batch", "-nx", "-iex",
                         "set debug-file-directory /nonexistent",
                         "-ex", "record", "-ex", "break main", "-ex", "run",
                         "-ex", "record", "-ex", "info record",
                         "-ex", "reverse-step", "-ex", "kill",
                         os.path.join(native, "regs"))
        out = r.stdout + r.stderr
        self.assertIn("Process record: the program is not being run.", out)
        self.assertIn("Process record: the current architecture doesn't "
                      "support record function.", out)
        self.assertIn("No record target is currently active.", out)
        self.assertIn("Target native does not support this command.", out)


class CoreFileTargetPie(CoreFileTarget):
    """The same on the position-independent build, at its link-time
    addresses (a Windows dump gives no relocation of the program)."""
    program_name = "w32crash-pie"


class SystemCoreFile(KezTestCase):
    """A core that the kernel wrote for a program of this host."""

    def system_core(self, program, *args, signal=11):
        with open("/proc/sys/kernel/core_pattern") as f:
            pattern = f.read().strip()
        if pattern.startswith("|") or "/" in pattern:
            self.skipTest("the kernel does not write cores into the "
                          "program's directory here (%s)" % pattern)
        import resource

        def unlimited():
            resource.setrlimit(resource.RLIMIT_CORE,
                               (resource.RLIM_INFINITY,
                                resource.RLIM_INFINITY))
        p = subprocess.run([program] + list(args), cwd=self.cwd,
                           preexec_fn=unlimited)
        self.assertEqual(p.returncode, -signal)
        prefix = pattern.split("%")[0]
        cores = [n for n in os.listdir(self.cwd) if n.startswith(prefix)]
        self.assertEqual(len(cores), 1, os.listdir(self.cwd))
        return os.path.join(self.cwd, cores[0])

    def test_code_left_out_of_the_dump_comes_from_the_files(self):
        # The kernel leaves the unmodified code of the program and of the
        # C library out of the dump; it reads as the files hold it.
        program = os.path.join(os.environ.get("KEZ_NATIVE_FIXTURES", ""),
                               "crash")
        core = self.system_core(program)
        p = self.run_kez("-batch", "-nx", "-iex",
                         "set debug-file-directory /nonexistent",
                         "-ex", "core-file " + core, "-ex", "x/3i crash_here",
                         "-ex", "x/2i abort", "-ex", "bt",
                         "-ex", "print $_exitsignal", program)
        out = p.stdout
        self.assertRegex(out, r"Core was generated by `[^\n]*crash'\.\n"
                         r"Program terminated with signal SIGSEGV, "
                         r"Segmentation fault\.\n")
        self.assertRegex(out, r"\n#0  (0x[0-9a-f]+ in )?crash_here \(p=0x0\)"
                         r" at \S*crash\.c:\d+\n#1  0x[0-9a-f]+ in main \(")
        self.assertIn("$1 = 11\n", out)
        for address, text in disassembly(program, "crash_here")[:3]:
            self.assertRegex(out, r"0x0*%x <crash_here(\+\d+)?>:\t%s\n"
                             % (address, re.escape(text.strip())))
        # No instruction of the library reads as zero bytes.
        self.assertNotIn("add    %al,(%rax)", out)

    def test_program_read_after_the_dump_is_moved_where_it_ran(self):
        # A position-independent program named after its dump is opened
        # still lands where the system placed it.
        program = os.path.join(os.environ.get("KEZ_NATIVE_FIXTURES", ""),
                               "regs-pie")
        core = self.system_core(program, "out", signal=5)
        p = self.run_kez("-batch", "-nx", "-iex",
                         "set debug-file-directory /nonexistent",
                         "-ex", "core-file " + core, "-ex", "file " + program,
                         "-ex", "info sharedlibrary", "-ex", "bt",
                         "-ex", "print/x global_value")
        # The program is no library of its own; the backtrace after the
        # listing finds its frames through the program's own symbols.
        self.assertNotIn(" " + program + "\n", p.stdout)
        after = p.stdout.split("Shared Object Library\n", 1)[1]
        self.assertRegex(after, r"\n#0  (0x[0-9a-f]+ in )?main \(argc=2, "
                         r"argv=0x[0-9a-f]+\) at \S*regs\.c:\d+\n\$1 = ")
        self.assertIn("$1 = 0x1122334455667788\n", after)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
