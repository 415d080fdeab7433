"""End-to-end tests of the remote targets: the debugger connects to a
scripted stub on a loopback port that pretends to run the run-control
fixture (position-dependent, then position-independent and moved with
qOffsets), and to stubs that misbehave."""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402
import fake_stub  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "runctl", "runctl.c")
PIE_BIAS = 0x555555554000


def line_of(marker):
    with open(SOURCE) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


def objdump_bytes(program, symbol, count):
    """The first COUNT bytes of SYMBOL's code, as objdump lists them."""
    out = subprocess.run(["objdump", "-d", program], capture_output=True,
                         text=True, check=True).stdout
    data = []
    inside = False
    for line in out.splitlines():
        if re.match(r"^[0-9a-f]+ <%s>:$" % symbol, line):
            inside = True
            continue
        if inside:
            m = re.match(r"^\s+[0-9a-f]+:\t((?:[0-9a-f]{2} )+)", line)
            if not m:
                break
            data += m.group(1).split()
            if len(data) >= count:
                break
    return data[:count]


class RemoteTarget(kez_e2e.StubsTestCase):
    def stub(self, program, **kw):
        s = fake_stub.FakeStub(program, **kw)
        self.stubs.append(s)
        return s

    def kez(self, program, *commands, remote="remote"):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        if program is not None:
            argv.append(program)
        for c in commands:
            argv += ["-ex", c]
        return self.run_kez(*argv, timeout=120)

    def check_session(self, name, bias):
        program = os.path.join(FIXTURES, name)
        s = self.stub(program, bias=bias)
        main = s.program.symbols["main"][0]
        add = s.program.symbols["add"][0]
        proc = self.kez(program,
                        "target remote 127.0.0.1:%d" % s.port,
                        "info registers rip",
                        "x/4xb main",
                        "bt",
                        "break add",
                        "continue",
                        "bt",
                        "info threads",
                        "stepi",
                        "print $pc",
                        "print/x (long) $_tlb",
                        "monitor help",
                        "detach",
                        "echo alive\\n")
        out = proc.stdout
        # What the stub prints reaches the program's output stream.
        self.assertIn("monitor: help, echo", proc.stdout + proc.stderr)
        # As the native target prints it: no type prefix on a register
        # whose description type is a code pointer.
        self.assertIn("rip            0x%x\t0x%x <main>" % (main, main), out)
        expected = "\t".join("0x" + b for b in objdump_bytes(program, "main",
                                                             4))
        self.assertIn("<main>:\t" + expected, out)
        self.assertRegex(out, r"#0  main \(")
        self.assertRegex(out, r"Breakpoint 1, add \(a=0, b=0\) at \S*runctl\.c:%d"
                         % line_of("add-body"))
        self.assertRegex(out, r"#1  0x[0-9a-f]+ in main \(")
        self.assertRegex(out, r"\* 1    Thread 1 \(fake thread\) +add \(")
        # The stub's symbol look-ups were answered, known or not.
        self.assertEqual(s.symbol_answers,
                         ["qSymbol:%x:%s" % (add, b"add".hex()),
                          "qSymbol::" + b"no_such_symbol".hex()])
        bp = add + self.prologue(s, add)
        self.assertRegex(out, r"\$1 = \(void \(\*\)\(\)\) 0x%x <add\+%d>"
                         % (s.program.next_insn(bp),
                            s.program.next_insn(bp) - add))
        # The thread information block's address comes from the stub.
        self.assertIn("= 0x7ffff0001000", out)
        self.assertIn("alive", out)
        log = [p for p in s.log if isinstance(p, bytes)]
        self.assertIn(b"Z0,%x,1" % bp, log)
        self.assertIn(b"qGetTIBAddr:1", log)
        self.assertIn(b"D", log)
        self.assertIn(b"QStartNoAckMode", log)
        if bias:
            self.assertIn(b"qOffsets", log)
        return out

    def prologue(self, s, add):
        # The breakpoint lands after add's prologue: the address the stub
        # was asked to watch is the one kez reported.
        for p in s.log:
            if isinstance(p, bytes) and p.startswith(b"Z0,"):
                return int(p.split(b",")[1], 16) - add
        return 0

    def test_session_position_dependent(self):
        self.check_session("runctl", 0)

    def test_session_position_independent(self):
        self.check_session("runctl-pie", PIE_BIAS)

    def test_step_continue_to_exit_and_memory_write(self):
        program = os.path.join(FIXTURES, "runctl")
        s = self.stub(program)
        proc = self.kez(program,
                        "target remote :%d" % s.port,
                        "set remote range-stepping on",
                        "set $rax = 0x1234",
                        "info registers rax",
                        "set var *(char *) 0x7ffffffd0010 = 65",
                        "x/1xb 0x7ffffffd0010",
                        "find /b 0x7ffffffd0000, +0x100, 0x41",
                        "stepi",
                        "continue",
                        "info registers rip")
        out = proc.stdout + proc.stderr
        self.assertIn("0x7ffffffd0010:\t0x41", out)
        # The stub searched its own memory.
        self.assertIn("0x7ffffffd0010\n1 pattern found.", out)
        self.assertTrue(any(isinstance(p, bytes)
                            and p.startswith(b"qSearch:memory:7ffffffd0000;100;")
                            for p in s.log))
        # Without "P" the registers go out whole with "G".
        self.assertRegex(out, r"rax +0x1234\s+4660")
        self.assertIn(b"P0=3412000000000000", s.log)
        self.assertTrue(any(isinstance(p, bytes) and p.startswith(b"G3412")
                            for p in s.log))
        # The stub's vCont has no "r" action.
        self.assertIn("Range stepping is not supported by the current "
                      "target", out)
        self.assertIn("[Inferior 1 (Remote target) exited with code 012]",
                      out)
        self.assertIn("The program has no registers now.", out)

    def test_large_memory_writes(self):
        program = os.path.join(FIXTURES, "runctl")
        data = bytes((i * 7 + 3) & 0xff for i in range(5000)) + b"$#*}"
        blob = os.path.join(self.cwd, "blob.bin")
        with open(blob, "wb") as f:
            f.write(data)
        for binary in (True, False):
            with self.subTest(binary=binary):
                s = self.stub(program, binary=binary, packet_size=0x400)
                base = 0x7ffffffd1003
                proc = self.kez(program,
                                "target remote :%d" % s.port,
                                "restore %s binary 0x%x" % (blob, base),
                                "echo alive\\n")
                self.assertIn("alive", proc.stdout)
                self.assertEqual(s.read_memory(base, len(data)), data)
                log = [p for p in s.log if isinstance(p, bytes)]
                kind = b"X" if binary else b"M"
                writes = [p for p in log if p.startswith(kind)
                          and not p.endswith(b",0:")]
                self.assertGreater(len(writes), 1)
                # Partial writes end on 16-byte boundaries.
                first = writes[0]
                addr, count = first[1:].split(b":")[0].split(b",")
                self.assertEqual((int(addr, 16) + int(count, 16)) % 16, 0)

    def test_stub_on_a_pipe(self):
        program = os.path.join(FIXTURES, "runctl")
        stub = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                            "fake_stub.py")
        proc = self.kez(program,
                        "target remote | /usr/bin/python3 %s %s"
                        % (stub, program),
                        "break add", "continue", "bt", "kill",
                        "echo alive\\n")
        self.assertRegex(proc.stdout, r"Breakpoint 1, add \(a=0, b=0\)")
        self.assertRegex(proc.stdout, r"#1  0x[0-9a-f]+ in main \(")
        self.assertIn("alive", proc.stdout)

    def test_file_commands(self):
        program = os.path.join(FIXTURES, "runctl")
        root = os.path.join(self.tmp, "stubroot")
        os.makedirs(root)
        local = os.path.join(self.cwd, "local.bin")
        payload = bytes(range(256)) * 300 + b"$#*}"
        with open(local, "wb") as f:
            f.write(payload)
        empty = os.path.join(self.cwd, "empty")
        open(empty, "wb").close()
        s = self.stub(program, root=root)
        back = os.path.join(self.cwd, "back.bin")
        proc = self.kez(program,
                        "target remote :%d" % s.port,
                        "remote put %s copy.bin" % local,
                        "remote put %s empty.bin" % empty,
                        "remote get copy.bin %s" % back,
                        "remote delete empty.bin",
                        "remote get missing.bin %s" % back + ".2",
                        "remote put onlyone",
                        "remote delete",
                        "echo alive\\n")
        out = proc.stdout + proc.stderr
        with open(os.path.join(root, "copy.bin"), "rb") as f:
            self.assertEqual(f.read(), payload)
        with open(back, "rb") as f:
            self.assertEqual(f.read(), payload)
        self.assertFalse(os.path.exists(os.path.join(root, "empty.bin")))
        self.assertIn("Remote I/O error: No such file or directory", out)
        self.assertIn("Invalid parameters to remote put", out)
        self.assertIn("Argument required (file to delete).", out)
        self.assertIn("alive", out)

    def test_symbols_from_the_stubs_files(self):
        import shutil
        program = os.path.join(FIXTURES, "runctl")
        root = os.path.join(self.tmp, "stubroot")
        os.makedirs(root)
        shutil.copy(program, os.path.join(root, "prog"))
        with open(os.path.join(root, "junk"), "w") as f:
            f.write("not an object file\n")
        s = self.stub(program, root=root)
        add = s.program.symbols["add"][0]
        proc = self.kez(program,
                        "target remote :%d" % s.port,
                        "symbol-file remote:prog",
                        "info line add",
                        "symbol-file remote:nothere",
                        "symbol-file remote:junk",
                        "echo alive\\n")
        self.assertIn("starts at address 0x%x <add>" % add, proc.stdout)
        self.assertIn("`remote:nothere': can't open to read symbols: No such "
                      "file or directory.", proc.stderr)
        self.assertIn("`remote:junk': can't read symbols: ", proc.stderr)
        log = [p for p in s.log if isinstance(p, bytes)]
        self.assertIn(b"vFile:open:" + b"prog".hex().encode() + b",0,0", log)
        self.assertTrue(any(p.startswith(b"vFile:pread:") for p in log))
        self.assertIn("alive", proc.stdout)

    def test_file_commands_need_a_connection(self):
        proc = self.kez(None, "remote put a b")
        self.assertIn("command can only be used with remote target",
                      proc.stderr)

    def fileio_run(self, allowed, *read_back):
        program = os.path.join(FIXTURES, "runctl")
        target = os.path.join(self.tmp, "fileio-%d.txt" % allowed)
        s = self.stub(program, fileio=(target, "written by the program\n")
                      + read_back)
        commands = ["target remote :%d" % s.port]
        if allowed:
            commands.append("set remote file-io on")
        commands += ["continue", "echo alive\\n"]
        proc = self.kez(program, *commands)
        return s, target, proc

    def test_fileio_is_refused_unless_allowed(self):
        s, target, proc = self.fileio_run(0)
        self.assertFalse(os.path.exists(target))
        self.assertEqual(s.fileio_replies[0], "F-1,d")
        # The console is always the program's.
        self.assertIn("written by the program", proc.stdout + proc.stderr)
        self.assertIn("alive", proc.stdout)

    def test_fileio_reaches_host_files_when_allowed(self):
        s, target, proc = self.fileio_run(1)
        with open(target) as f:
            self.assertEqual(f.read(), "written by the program\n")
        self.assertEqual(s.fileio_replies[0], "F3")
        self.assertEqual(s.fileio_replies[2], "F0")

    def test_fileio_read_of_a_huge_count_is_a_short_read(self):
        # The count is the program's: one far beyond any buffer reads
        # what the file has, like the host's own read.
        s, target, proc = self.fileio_run(1, 0x7fffffffffffffff)
        text = b"written by the program\n"
        self.assertEqual(s.fileio_replies[3], "F3")
        self.assertEqual(s.fileio_replies[4], "F%x" % len(text))
        self.assertEqual(s.fileio_replies[5], "F0")
        self.assertEqual(s.read_memory(fake_stub.STACK_LO + 0x2000,
                                       len(text)), text)
        self.assertIn("alive", proc.stdout)

    def test_memory_map_and_os_data_from_the_stub(self):
        program = os.path.join(FIXTURES, "runctl")
        memory_map = (
            '<?xml version="1.0"?>\n<memory-map>'
            '<memory type="ram" start="0x400000" length="0x100000"/>'
            '<memory type="rom" start="0x7ffff0000000" length="0x10000"/>'
            '</memory-map>')
        osdata = (
            '<?xml version="1.0"?>\n<osdata type="processes">'
            '<item><column name="pid">42</column>'
            '<column name="user">alice</column>'
            '<column name="command">/bin/answer &amp; more</column></item>'
            '</osdata>')
        s = self.stub(program, objects={("memory-map", ""): memory_map,
                                        ("osdata", "processes"): osdata})
        proc = self.kez(program,
                        "target remote 127.0.0.1:%d" % s.port,
                        "info mem",
                        "info os processes",
                        "x/1xb 0x600000",
                        "detach")
        out = proc.stdout
        self.assertIn("Using memory regions provided by the target.", out)
        self.assertRegex(out, r"\n0 +y\s+0x0*400000 0x0*500000 rw nocache")
        self.assertRegex(out, r"\n1 +y\s+0x0*7ffff0000000 0x0*7ffff0010000 "
                         r"ro nocache")
        # Outside the map nothing is read.
        self.assertIn("Cannot access memory at address 0x600000",
                      proc.stdout + proc.stderr)
        self.assertRegex(out, r"\n42 +alice +/bin/answer & more *\n")
        log = b"".join(s.log)
        self.assertIn(b"qXfer:memory-map:read::", log)
        self.assertIn(b"qXfer:osdata:read:processes:", log)

    def threads_of(self, program, replies=None, objects=None):
        s = self.stub(program, replies=replies, objects=objects)
        proc = self.kez(program, "target remote 127.0.0.1:%d" % s.port,
                        "info threads", "detach")
        return s, proc.stdout + proc.stderr

    def test_thread_list_from_the_threads_document(self):
        program = os.path.join(FIXTURES, "runctl")
        threads = ('<?xml version="1.0"?>\n<threads>'
                   '<thread id="1" core="3">main &amp; only</thread>'
                   '<thread id="2" core="5"></thread></threads>')
        s, out = self.threads_of(program, objects={("threads", ""): threads})
        self.assertRegex(out, r"\* 1 +Thread 1 \(main & only\) +main \(")
        self.assertRegex(out, r"\n +2 +Thread 2 +\S")
        log = b"".join(p for p in s.log if isinstance(p, bytes))
        self.assertIn(b"qXfer:threads:read::", log)
        # The document replaces both other queries.
        self.assertNotIn(b"qfThreadInfo", log)
        self.assertNotIn(b"qThreadExtraInfo", log)

    def test_thread_list_through_the_oldest_queries(self):
        program = os.path.join(FIXTURES, "runctl")

        def ref(n):
            return "%016x" % n

        def list_query(text):
            # Two threads in two answers: the second request must start
            # after the reference the first answer ended with.
            if text[2] == "1":
                return "qM01" + "0" + ref(0) + ref(1)
            self.assertTrue(text.endswith(ref(1)), text)
            return "qM01" + "1" + ref(1) + ref(7)

        def info_query(text):
            self.assertTrue(text.startswith("qP0000001f"), text)
            thread = text[10:]
            name = "worker" if thread == ref(7) else "main"
            fields = ("00000002" "01" "1"
                      "00000008" + "%02x" % len(name) + name
                      + "00000004" "07" "waiting")
            return "qQ0000001f" + thread + fields

        replies = {"qfThreadInfo": "", "qThreadExtraInfo,*": "",
                   "qL*": list_query, "qP*": info_query}
        s, out = self.threads_of(program, replies=replies)
        self.assertRegex(out, r"\n +2 +Thread 7 \( Name: worker, State: "
                         r"waiting \) +\S")
        self.assertRegex(out, r"\* 1 +Thread 1 \( Name: main, State: "
                         r"waiting \) +main \(")
        # Every refresh of the list takes the two requests.
        log = [p for p in s.log if isinstance(p, bytes)]
        first = len([p for p in log if p.startswith(b"qL1")])
        self.assertGreater(first, 0)
        self.assertEqual(len([p for p in log if p.startswith(b"qL0")]), first)

    def test_older_query_errors_are_reported(self):
        program = os.path.join(FIXTURES, "runctl")
        cases = [
            # (list answer, thread answer, expected warning)
            ("qM00" "0" + "0" * 16, "",
             "RMT ERROR : failed to get remote thread list."),
            ("qM01" "1" + "0" * 16 + "%016x" % 1,
             "qQ00000000" + "%016x" % 1,
             "Incomplete response to threadinfo request."),
            ("qM01" "1" + "0" * 16 + "%016x" % 1,
             "qQ00000002" + "%016x" % 1 + "0000000401" "x",
             "ERROR RMT: threadinfo tag mismatch."),
            ("qM01" "1" + "0" * 16 + "%016x" % 1,
             "qQ0000001f" + "%016x" % 1 + "0000000209" "000000001",
             "ERROR RMT: 'exists' length too long."),
        ]
        for list_reply, info_reply, warning in cases:
            with self.subTest(warning=warning):
                replies = {"qfThreadInfo": "", "qThreadExtraInfo,*": "",
                           "qL*": list_reply, "qP*": info_reply}
                _, out = self.threads_of(program, replies=replies)
                self.assertIn(warning, out)

    def test_offsets_as_segment_addresses(self):
        # The stub says where the text segment went; the position-
        # independent program's other segments move with it.
        program = os.path.join(FIXTURES, "runctl-pie")
        first = fake_stub.Program(program).segments[0][0]
        s = self.stub(program, bias=PIE_BIAS,
                      replies={"qOffsets": "TextSeg=%x" % (PIE_BIAS + first)})
        proc = self.kez(program, "target remote 127.0.0.1:%d" % s.port,
                        "break add", "continue", "bt", "detach")
        self.assertRegex(proc.stdout, r"Breakpoint 1, add \(a=0, b=0\)")
        self.assertRegex(proc.stdout, r"#1  0x[0-9a-f]+ in main \(")
        for reply, message in [
                ("Text=0;Data=0", "Malformed response to offset query, "
                 "Text=0;Data=0"),
                ("Bogus=1", "Malformed response to offset query, Bogus=1"),
                ("Text=0;Data=0;Bss=0;More", "Target reported unsupported "
                 "offsets: Text=0;Data=0;Bss=0;More")]:
            with self.subTest(reply=reply):
                s = self.stub(program, replies={"qOffsets": reply})
                proc = self.kez(program,
                                "target remote 127.0.0.1:%d" % s.port,
                                "echo alive\n")
                self.assertIn(message, proc.stdout + proc.stderr)

    def test_reverse_execution_packets(self):
        program = os.path.join(FIXTURES, "runctl")
        supported = "PacketSize=4000;ReverseStep+;ReverseContinue+"
        s = self.stub(program, replies={
            "qSupported*": supported,
            "bs": "T05thread:1;",
            "bc": "T05thread:1;replaylog:begin;"})
        proc = self.kez(program, "target remote 127.0.0.1:%d" % s.port,
                        "reverse-stepi", "reverse-continue", "detach")
        self.assertIn("No more reverse-execution history.", proc.stdout)
        log = [p for p in s.log if isinstance(p, bytes)]
        self.assertIn(b"bs", log)
        self.assertIn(b"bc", log)
        self.assertFalse([p for p in log if p.startswith(b"vCont;")])
        # A stub that cannot run backwards is not asked to.
        s = self.stub(program)
        proc = self.kez(program, "target remote 127.0.0.1:%d" % s.port,
                        "reverse-continue", "detach")
        self.assertIn("Target remote does not support this command.",
                      proc.stderr)
        self.assertNotIn(b"bc", [p for p in s.log if isinstance(p, bytes)])

    def test_failed_resumption_leaves_the_thread_stopped(self):
        # The stub runs backwards only by continuing: a reverse step fails
        # in the resumption itself.  The thread was never resumed, so it
        # is still stopped where it was and the next step runs.
        program = os.path.join(FIXTURES, "runctl")
        s = self.stub(program,
                      replies={"qSupported*": "PacketSize=4000;"
                                              "ReverseContinue+"})
        proc = self.kez(program, "target remote 127.0.0.1:%d" % s.port,
                        "reverse-stepi", "info threads", "stepi",
                        "info threads", "detach")
        self.assertIn("Remote reverse-step not supported.", proc.stderr)
        self.assertNotIn("is running", proc.stderr)
        rows = re.findall(r"(?m)^\* 1 +Thread 1 \(fake thread\) (.*)$",
                          proc.stdout)
        self.assertEqual(len(rows), 2, proc.stdout)
        self.assertRegex(rows[0], r"^main \(")
        self.assertRegex(rows[1], r"^0x[0-9a-f]+ in main \(")
        log = [p for p in s.log if isinstance(p, bytes)]
        self.assertNotIn(b"bs", log)
        self.assertTrue([p for p in log if p.startswith(b"vCont;s")
                         or p == b"s"], log)

    def test_signals_travel_in_the_debuggers_numbering(self):
        # Stop replies and resumes carry the debugger's signal numbers:
        # 0x1e is SIGUSR1 whatever the host calls it, and continuing
        # with it sends 0x1e back.
        program = os.path.join(FIXTURES, "runctl")
        s = self.stub(program, replies={
            "vCont;c": "T1ethread:1;",
            "vCont;C*": "X0a",
            "c": "T1ethread:1;",
            "C*": "X0a"})
        proc = self.kez(program, "target remote 127.0.0.1:%d" % s.port,
                        "continue", "continue")
        self.assertIn("Program received signal SIGUSR1, User defined "
                      "signal 1.", proc.stdout)
        self.assertIn("Program terminated with signal SIGBUS, Bus error.",
                      proc.stdout)
        log = [p for p in s.log if isinstance(p, bytes)]
        resumes = [p for p in log if p.startswith((b"vCont;C", b"C"))]
        self.assertTrue(resumes, log)
        self.assertTrue(all(re.match(rb"(vCont;)?C1e\b", p)
                            for p in resumes), resumes)

    def test_fast_tracepoint_download(self):
        # A stub with fast tracepoints gets the length of the instruction
        # its jump replaces; one without them gets a plain tracepoint.
        program = os.path.join(FIXTURES, "runctl")
        call = fake_stub.Program(program).calls["add"]
        for supported, tail in (("FastTracepoints+", b":F5"), ("", b"")):
            with self.subTest(supported=supported):
                s = self.stub(program, replies={
                    "qSupported*": "PacketSize=4000;" + supported,
                    "qTStatus": "T0;tnotrun:0",
                    "QT*": "OK"})
                proc = self.kez(program,
                                "target remote 127.0.0.1:%d" % s.port,
                                "ftrace *0x%x" % call, "tstart", "tstop",
                                "detach", "echo alive\\n")
                self.assertIn("alive", proc.stdout, proc.stderr)
                log = [p for p in s.log if isinstance(p, bytes)]
                defs = [p for p in log if p.startswith(b"QTDP:1:")]
                self.assertEqual(defs, [b"QTDP:1:%016x:E:0:0%s" % (call, tail)],
                                 log)
                warned = ("Target does not support fast tracepoints, "
                          "downloading 1 as regular tracepoint")
                if tail:
                    self.assertNotIn(warned, proc.stderr)
                else:
                    self.assertIn(warned, proc.stderr)
        # An instruction too short for the jump is refused, not sent.
        s = self.stub(program, replies={
            "qSupported*": "PacketSize=4000;FastTracepoints+",
            "qTStatus": "T0;tnotrun:0",
            "QT*": "OK"})
        proc = self.kez(program, "target remote 127.0.0.1:%d" % s.port,
                        "ftrace *add", "tstart", "detach")
        self.assertIn("Fast tracepoint not valid during download",
                      proc.stderr)
        self.assertFalse([p for p in s.log if isinstance(p, bytes)
                          and p.startswith(b"QTDP:")])

    def test_breakpoint_commands_that_continue(self):
        # Each stop of a "continue" in a breakpoint's commands runs the
        # commands again, until the program exits.
        program = os.path.join(FIXTURES, "runctl")
        s = self.stub(program)
        script = ("target remote 127.0.0.1:%d\n" % s.port
                  + "break add\ncommands 1\nsilent\nprint b\ncontinue\nend\n"
                  + "continue\n")
        proc = self.run_kez("-nx", "-q", "-iex",
                            "set debug-file-directory /nonexistent", program,
                            stdin=script, timeout=120)
        self.assertEqual(re.findall(r"\$\d+ = 0", proc.stdout),
                         ["$1 = 0", "$2 = 0", "$3 = 0"])
        self.assertIn("exited with code 012", proc.stdout)
        self.assertEqual([p for p in s.log if isinstance(p, bytes)
                          and p.startswith(b"vCont;c")], [b"vCont;c"] * 4)

    def test_misbehaving_stubs(self):
        program = os.path.join(FIXTURES, "runctl")
        # Garbage is refused frame by frame; whether the close or the
        # failed tries come first depends on timing.
        for mode, message in (("garbage", "Remote (connection closed|"
                               "communication error|failure reply: "
                               "timeout)"),
                              ("close-mid-packet",
                               "Remote connection closed")):
            with self.subTest(mode=mode):
                s = self.stub(program, misbehave=mode)
                proc = self.kez(program, "target remote :%d" % s.port,
                                "info registers rip", "echo alive\\n",
                                "info target")
                self.assertRegex(proc.stderr, message)
                self.assertIn("alive", proc.stdout)
                # The remote target is gone from the stack.
                self.assertNotIn("Debugging a target over a serial line",
                                 proc.stdout)

    def test_silent_stub_times_out(self):
        program = os.path.join(FIXTURES, "runctl")
        s = self.stub(program, misbehave="silent")
        proc = self.kez(program, "set remotetimeout 1",
                        "target remote :%d" % s.port,
                        "info registers rip", "echo alive\\n")
        self.assertIn("Ignoring packet error, continuing...", proc.stdout)
        self.assertIn("alive", proc.stdout)

    def test_no_program_on_the_stub(self):
        program = os.path.join(FIXTURES, "runctl")
        s = self.stub(program, exited=True)
        proc = self.kez(program, "target remote :%d" % s.port,
                        "info target", "echo alive\\n")
        self.assertIn("The target is not running (try extended-remote?)",
                      proc.stderr)
        s2 = self.stub(program, exited=True)
        proc = self.kez(program, "target extended-remote :%d" % s2.port,
                        "monitor echo hello", "echo alive\\n")
        self.assertNotIn("not running", proc.stderr)
        self.assertIn("hello", proc.stdout + proc.stderr)

    def test_extended_remote_runs_the_program(self):
        program = os.path.join(FIXTURES, "runctl")
        s = self.stub(program, exited=True)
        proc = self.kez(program,
                        "target extended-remote :%d" % s.port,
                        "break add",
                        "run",
                        "bt",
                        "attach 1234",
                        "monitor echo still-connected",
                        "echo alive\\n")
        out = proc.stdout
        self.assertRegex(out, r"Breakpoint 1, add \(a=0, b=0\)")
        self.assertIn("R0", [p.decode("latin-1") for p in s.log
                             if isinstance(p, bytes)])
        self.assertIn("This target does not support attaching to a process",
                      proc.stderr)
        # The extended target stays connected after the program was
        # killed for the attach.
        self.assertIn("vKill;a410", [p.decode("latin-1") for p in s.log
                                     if isinstance(p, bytes)])
        self.assertIn("still-connected", proc.stdout + proc.stderr)
        self.assertIn("alive", out)

    def test_connection_errors(self):
        proc = self.kez(None, "target remote",
                        "set tcp auto-retry off",
                        "target remote 127.0.0.1:1",
                        "set tcp auto-retry on",
                        "set tcp connect-timeout 1",
                        "target remote tcp:127.0.0.1:1",
                        "show tcp connect-timeout",
                        "maintenance packet qC", "echo alive\\n")
        self.assertIn("To open a remote debug connection, you need to "
                      "specify what", proc.stderr)
        self.assertIn("127.0.0.1:1: Connection refused.", proc.stderr)
        # Retried refusals end after the time-out.
        self.assertIn("tcp:127.0.0.1:1: Connection timed out.", proc.stderr)
        self.assertIn("Timeout limit in seconds for socket connection is 1.",
                      proc.stdout)
        self.assertIn("command can only be used with remote target",
                      proc.stderr)
        self.assertIn("alive", proc.stdout)


class RemoteInteractive(KezTestCase):
    def test_interrupt_stops_the_program(self):
        import pexpect
        program = os.path.join(FIXTURES, "runctl")
        s = fake_stub.FakeStub(program, hang=True)
        self.addCleanup(s.close)
        child = self.spawn_kez(program)
        child.expect_exact("(kez) ")
        child.sendline("target remote :%d" % s.port)
        child.expect_exact("(kez) ")
        child.sendline("continue")
        child.expect_exact("Continuing.")
        # The program runs until the interrupt reaches the stub.
        deadline = time.time() + 30
        while not s.hanging and time.time() < deadline:
            time.sleep(0.05)
        self.assertTrue(s.hanging)
        child.sendintr()
        child.expect("Program received signal SIGINT, Interrupt.")
        child.expect_exact("(kez) ")
        child.sendline("info registers rip")
        child.expect(r"rip +0x[0-9a-f]+\s+0x[0-9a-f]+")
        child.expect_exact("(kez) ")
        child.sendline("disconnect")
        child.expect_exact("Ending remote debugging.")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def resumes_and_breakpoints(self, s):
        """The resume and breakpoint packets the stub got, in order."""
        return [p for p in s.log if isinstance(p, bytes)
                and (p[:1] in b"cCsSZz" or p.startswith(b"vCont;")
                     or p == b"\x03")]

    def session(self, s, program):
        child = self.spawn_kez(program)
        child.expect_exact("(kez) ")
        child.sendline("target remote :%d" % s.port)
        child.expect_exact("(kez) ")
        return child

    def end_session(self, child):
        import pexpect
        child.sendline("disconnect")
        child.expect_exact("Ending remote debugging.")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def test_background_commands_send_the_foreground_packets(self):
        # The same commands in the foreground and in the background reach
        # the stub as the same packets; only the prompt comes back first.
        for name, bias in (("runctl", 0), ("runctl-pie", PIE_BIAS)):
            with self.subTest(program=name):
                program = os.path.join(FIXTURES, name)
                logs = []
                for suffix in ("", " &"):
                    s = fake_stub.FakeStub(program, bias=bias)
                    self.addCleanup(s.close)
                    child = self.session(s, program)
                    for command, report in (
                            ("break add", r"Breakpoint 1 at"),
                            ("continue", r"Breakpoint 1, add \("),
                            ("stepi", r"0x[0-9a-f]+\s+%d\t"
                             % line_of("add-body")),
                            ("continue", r"Breakpoint 1, add \(")):
                        child.sendline(command + (suffix if command != "break add"
                                                  else ""))
                        if suffix and command != "break add":
                            child.expect_exact("(kez) ")
                            child.expect(report)
                        else:
                            child.expect(report)
                            child.expect_exact("(kez) ")
                    self.end_session(child)
                    logs.append(self.resumes_and_breakpoints(s))
                foreground, background = logs
                self.assertIn(b"vCont;c", foreground)
                self.assertEqual(foreground, background)

    def test_console_output_and_interrupt_in_the_background(self):
        import pexpect
        program = os.path.join(FIXTURES, "runctl")

        def run_and_talk(text):
            # The program writes something, then runs until interrupted.
            s.send("O" + b"running on\n".hex())
            s.hanging = True
            return None

        s = fake_stub.FakeStub(program, replies={"vCont;c": run_and_talk})
        self.addCleanup(s.close)
        child = self.session(s, program)
        child.sendline("continue &")
        child.expect_exact("(kez) ")
        child.expect_exact("running on")
        # Nothing else may be asked of the stub while the program runs.
        child.sendline("info registers rip")
        child.expect_exact("Target is executing.")
        child.expect_exact("(kez) ")
        child.sendline("detach")
        child.expect("Cannot execute this command while the target is "
                     "running")
        child.expect_exact("(kez) ")
        child.sendline("interrupt")
        child.expect_exact("(kez) ")
        child.expect_exact("Program received signal SIGINT, Interrupt.")
        child.sendline("info registers rip")
        child.expect(r"rip +0x[0-9a-f]+\s+0x[0-9a-f]+")
        child.expect_exact("(kez) ")
        # The interrupt went out as the interrupt sequence, not a packet.
        self.assertEqual(self.resumes_and_breakpoints(s),
                         [b"vCont;c", b"\x03"])
        # A background run to the end reports the exit at the prompt.
        s.replies = {}
        child.sendline("continue &")
        child.expect_exact("(kez) ")
        child.expect(r"\[Inferior 1 \(.*\) exited with code 012\]")
        child.sendline("info registers rip")
        child.expect_exact("The program has no registers now.")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def test_background_needs_asynchronous_execution(self):
        # Without asynchronous execution the remote target refuses
        # background commands and "interrupt" does nothing; foreground
        # commands run as before.
        program = os.path.join(FIXTURES, "runctl")
        s = fake_stub.FakeStub(program)
        self.addCleanup(s.close)
        proc = self.run_kez("-batch", "-nx", "-iex",
                            "set debug-file-directory /nonexistent", program,
                            "-ex", "maintenance set target-async off",
                            "-ex", "target remote 127.0.0.1:%d" % s.port,
                            "-ex", "break add", "-ex", "continue &",
                            "-ex", "interrupt", "-ex", "continue",
                            "-ex", "detach", timeout=120)
        self.assertIn("Asynchronous execution not supported on this target.",
                      proc.stderr)
        self.assertRegex(proc.stdout, r"Breakpoint 1, add \(a=0, b=0\)")
        self.assertEqual([p for p in self.resumes_and_breakpoints(s)
                          if p.startswith(b"vCont") or p == b"\x03"],
                         [b"vCont;c"])


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
