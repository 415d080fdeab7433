"""A scripted stub for the remote-target tests: it listens on a loopback
port, speaks the remote serial protocol, and pretends to run a real
fixture program.  Memory comes from the program's loadable segments and a
private stack; registers are made up per stop so that frames unwind as
they would; "continue" goes to the next breakpoint and "step" to the
next instruction (objdump's listing gives the boundaries).  Options make
it misbehave (garbage, silence, closing mid-packet) or serve File-I/O
requests.  In non-stop mode (non_stop=True) it runs two threads: thread 1
starts stopped in main, thread 2 runs until it is told to stop; resumes
are answered "OK" and stops are sent as "%Stop" notifications that the
debugger drains with "vStopped"."""
import os
import re
import socket
import struct
import subprocess
import threading

STACK_LO = 0x7ffffffd0000
STACK_HI = 0x7ffffffe0000
MAIN_RBP = STACK_HI - 0x100
ADD_RBP = MAIN_RBP - 0x40
INIT_RSP = MAIN_RBP + 8


def checksum(payload):
    return sum(payload) & 0xff


def frame(payload, start=b"$"):
    if isinstance(payload, str):
        payload = payload.encode("latin-1")
    return start + payload + b"#%02x" % checksum(payload)


def escape(data):
    out = bytearray()
    for b in data:
        if b in b"#$*}":
            out += bytes([0x7d, b ^ 0x20])
        else:
            out.append(b)
    return bytes(out)


def unescape(data):
    out = bytearray()
    i = 0
    while i < len(data):
        if data[i] == 0x7d:
            out.append(data[i + 1] ^ 0x20)
            i += 2
        else:
            out.append(data[i])
            i += 1
    return bytes(out)


class Program:
    """The fixture as the stub's program: segments, symbols, listing."""

    def __init__(self, path, bias=0):
        self.path = path
        self.bias = bias
        self.segments = []
        with open(path, "rb") as f:
            data = f.read()
        phoff, = struct.unpack_from("<Q", data, 0x20)
        phentsize, phnum = struct.unpack_from("<HH", data, 0x36)
        for i in range(phnum):
            (p_type, _flags, p_offset, p_vaddr, _paddr, p_filesz,
             p_memsz, _align) = struct.unpack_from(
                 "<IIQQQQQQ", data, phoff + i * phentsize)
            if p_type == 1:
                content = bytearray(data[p_offset:p_offset + p_filesz])
                content += bytes(p_memsz - p_filesz)
                self.segments.append([p_vaddr + bias, content])
        self.symbols = {}
        nm = subprocess.run(["nm", "-S", path], capture_output=True,
                            text=True, check=True).stdout
        for line in nm.splitlines():
            parts = line.split()
            if len(parts) == 4 and parts[2] in ("T", "t"):
                self.symbols[parts[3]] = (int(parts[0], 16) + bias,
                                          int(parts[1], 16))
        self.insns = []
        self.calls = {}
        dump = subprocess.run(["objdump", "-d", path], capture_output=True,
                              text=True, check=True).stdout
        func = None
        for line in dump.splitlines():
            m = re.match(r"^([0-9a-f]+) <(.*)>:$", line)
            if m:
                func = m.group(2)
                continue
            m = re.match(r"^\s+([0-9a-f]+):\t", line)
            if m:
                addr = int(m.group(1), 16) + bias
                self.insns.append(addr)
                c = re.search(r"call\s+[0-9a-f]+ <(\w+)>", line)
                if c and func == "main":
                    self.calls.setdefault(c.group(1), addr)
        self.insns.sort()

    def next_insn(self, addr):
        for a in self.insns:
            if a > addr:
                return a
        return None

    def function_at(self, addr):
        for name, (start, size) in self.symbols.items():
            if start <= addr < start + size:
                return name, start
        return None, None


class FakeStub:
    def __init__(self, program, bias=0, misbehave=None, fileio=None,
                 root=None, exit_code=10, exited=False, hang=False,
                 binary=True, packet_size=0x4000, stdio=False,
                 objects=None, replies=None, non_stop=False,
                 late_stops=False, early_stops=False, exits=False):
        self.program = Program(program, bias)
        # Replies that replace the usual ones: a packet's text, or a prefix
        # ending in "*", mapped to the reply text or to a function of the
        # packet's text that returns it.
        self.replies = replies or {}
        # Transfer objects served by "qXfer:OBJECT:read:ANNEX:OFF,LEN",
        # keyed by (object, annex).
        self.objects = objects or {}
        self.bias = bias
        self.misbehave = misbehave
        self.fileio = fileio
        self.root = root
        self.exit_code = exit_code
        self.exited = exited
        self.hang = hang
        self.binary = binary
        self.packet_size = packet_size
        self.hanging = False
        self.stack = bytearray(STACK_HI - STACK_LO)
        self.breakpoints = set()
        self.noack = False
        self.running = True
        self.continues = 0
        self.log = []
        self.files = {}
        self.regs = {}
        self.stop_at(self.program.symbols["main"][0])
        # Non-stop: each thread's registers (None while it runs), the
        # stop events not yet acknowledged, and the notifications to send
        # after the reply of the packet being handled.
        self.non_stop = non_stop
        # Non-stop: a breakpoint hit is reported only once the debugger
        # takes a breakpoint out, as if the report had been on its way.
        self.late_stops = late_stops
        # Non-stop: stops notified before the resume is answered, so that
        # a batch run sees each one before its next command.
        self.early_stops = early_stops
        # Non-stop: a continue with no breakpoint ahead ends the process.
        self.exits = exits
        self.held = []
        self.non_stop_on = False
        self.thread_regs = {1: self.regs}
        self.general = 1
        self.stop_queue = []
        self.notify_after = []
        if non_stop:
            main = self.program.symbols["main"][0]
            self.stop_at(main)
            self.thread_regs[2] = None
            self.thread_home = {2: self.regs}
            self.regs = self.thread_regs[1]
        if stdio:
            # Spoken over standard input and output ("target remote |").
            self.listener = None
            return
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.listener.settimeout(60)
        self.port = self.listener.getsockname()[1]
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    # -- the pretend machine -------------------------------------------

    def write_stack(self, addr, data):
        self.stack[addr - STACK_LO:addr - STACK_LO + len(data)] = data

    def stop_at(self, pc):
        name, start = self.program.function_at(pc)
        regs = {"rip": pc, "rbp": 0, "rsp": INIT_RSP, "eflags": 0x246}
        self.write_stack(INIT_RSP, struct.pack("<Q", 0))
        self.write_stack(MAIN_RBP, struct.pack("<QQ", 0, 0))
        if name == "main" and pc != start:
            regs["rbp"] = MAIN_RBP
            regs["rsp"] = MAIN_RBP - 0x30
        elif name not in (None, "main"):
            ret = self.program.calls.get(name)
            ret = self.program.next_insn(ret) if ret else 0
            self.write_stack(ADD_RBP, struct.pack("<QQ", MAIN_RBP, ret))
            if pc == start:
                regs["rbp"] = MAIN_RBP
                regs["rsp"] = ADD_RBP + 8
            else:
                regs["rbp"] = ADD_RBP
                regs["rsp"] = ADD_RBP - 0x10
        self.regs = regs

    def read_memory(self, addr, length):
        if STACK_LO <= addr and addr + length <= STACK_HI:
            return bytes(self.stack[addr - STACK_LO:addr - STACK_LO + length])
        for base, content in self.program.segments:
            if base <= addr and addr + length <= base + len(content):
                return bytes(content[addr - base:addr - base + length])
        return None

    def write_memory(self, addr, data):
        if STACK_LO <= addr and addr + len(data) <= STACK_HI:
            self.write_stack(addr, data)
            return True
        for base, content in self.program.segments:
            if base <= addr and addr + len(data) <= base + len(content):
                content[addr - base:addr - base + len(data)] = data
                return True
        return False

    def g_reply(self):
        order = ["rax", "rbx", "rcx", "rdx", "rsi", "rdi", "rbp", "rsp",
                 "r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15",
                 "rip"]
        out = b"".join(struct.pack("<Q", self.regs.get(r, 0))
                       for r in order)
        out += struct.pack("<I", self.regs["eflags"])
        out += struct.pack("<IIIIII", 0x33, 0x2b, 0, 0, 0, 0)
        return out.hex()

    def stop_reply(self):
        return "T05thread:1;"

    # -- the wire ------------------------------------------------------

    def serve(self, conn=None):
        if conn is None:
            try:
                conn, _ = self.listener.accept()
            except OSError:
                return
            conn.settimeout(60)
        self.conn = conn
        self.pending = b""
        try:
            while self.running:
                packet = self.read_packet()
                if packet is None:
                    break
                self.log.append(packet)
                reply = self.handle(packet)
                if reply == "CLOSE":
                    break
                if reply is not None:
                    self.send(reply)
                for text in self.notify_after:
                    self.notify(text)
                self.notify_after = []
        except (OSError, ConnectionError):
            pass
        finally:
            conn.close()
            if self.listener is not None:
                self.listener.close()

    def read_byte(self):
        if not self.pending:
            data = self.conn.recv(65536)
            if not data:
                raise ConnectionError("closed")
            self.pending = data
        b, self.pending = self.pending[:1], self.pending[1:]
        return b

    def read_packet(self):
        while True:
            b = self.read_byte()
            if b == b"$":
                break
            if b == b"\x03" and self.hanging:
                return b"\x03"
        payload = bytearray()
        while True:
            b = self.read_byte()
            if b == b"#":
                break
            payload += b
        self.read_byte()
        self.read_byte()
        if not self.noack:
            self.conn.sendall(b"+")
        return bytes(payload)

    def send(self, reply, start=b"$"):
        if isinstance(reply, str):
            reply = reply.encode("latin-1")
        self.conn.sendall(frame(reply, start))
        if not self.noack and start == b"$":
            while True:
                b = self.read_byte()
                if b == b"+":
                    break
                if b == b"-":
                    self.conn.sendall(frame(reply, start))

    # -- non-stop --------------------------------------------------------

    def notify(self, event):
        """Queue a stop EVENT; the first of a new batch is notified."""
        self.stop_queue.append(event)
        if len(self.stop_queue) == 1:
            self.log.append(("notify", event))
            self.conn.sendall(frame("Stop:" + event, b"%"))

    def select(self, tid):
        self.general = tid
        regs = self.thread_regs.get(tid)
        if regs is not None:
            self.regs = regs

    def thread_stop(self, tid, event_signal=0):
        """Stop the running thread TID where it is."""
        if self.thread_regs.get(tid) is None:
            self.thread_regs[tid] = self.thread_home[tid]
            return "T%02xthread:%x;" % (event_signal, tid)
        return None

    def handle_non_stop(self, text):
        if text == "QNonStop:1":
            self.non_stop_on = True
            return "OK"
        if text == "?":
            events = ["T05thread:%x;" % t for t in sorted(self.thread_regs)
                      if self.thread_regs[t] is not None and not self.exited]
            if not events:
                return "OK"
            self.stop_queue = events
            return events[0]
        if text == "vStopped":
            if self.stop_queue:
                self.stop_queue.pop(0)
            return self.stop_queue[0] if self.stop_queue else "OK"
        if text == "qfThreadInfo":
            if self.exited:
                return "l"
            return "m" + ",".join("%x" % t for t in sorted(self.thread_regs))
        if text.startswith("Hg"):
            tid = int(text[2:], 16) if text[2:] not in ("0", "-1") else 1
            self.select(tid)
            return "OK"
        if text.startswith("vAttach;") and self.exited:
            # The process stops for the attach: thread 1 in main, where
            # the stop is reported, and thread 2 running.
            self.exited = False
            self.stop_at(self.program.symbols["main"][0])
            self.thread_regs = {1: self.regs, 2: None}
            self.notify_after.append("T11thread:1;")
            return "OK"
        if text.startswith("vCont;t"):
            target = text[8:] if text.startswith("vCont;t:") else None
            tids = [int(target, 16)] if target else sorted(self.thread_regs)
            events = [e for e in (self.thread_stop(t) for t in tids) if e]
            # The stops are notified before the request is answered.
            for event in events:
                self.notify(event)
            return "OK"
        if text.startswith("vCont;"):
            action, _, target = text[6:].partition(":")
            tid = int(target, 16) if target else 1
            self.select(tid)
            step = action[0] in "sS"
            self.thread_regs[tid] = None
            event = self.resume_non_stop(step)
            self.thread_regs[tid] = self.regs if event else None
            if event:
                event = event.replace("thread:1;", "thread:%x;" % tid)
                if self.late_stops and not step:
                    self.held.append(event)
                elif self.early_stops:
                    self.notify(event)
                else:
                    self.notify_after.append(event)
            return "OK"
        if text.startswith("z0,") and self.held:
            self.breakpoints.discard(int(text.split(",")[1], 16))
            for event in self.held:
                self.notify(event)
            self.held = []
            return "OK"
        return None

    def resume_non_stop(self, step):
        """Run the selected thread: its stop event, or None while it runs
        on (no breakpoint ahead, or the stub was told to hang)."""
        pc = self.regs["rip"]
        if step:
            self.stop_at(self.program.next_insn(pc))
            return self.stop_reply()
        if self.exits and not self.breakpoints:
            return "W%02x" % self.exit_code
        if self.hang or not self.breakpoints:
            self.thread_home[self.general] = self.regs
            return None
        later = sorted(a for a in self.breakpoints if a > pc)
        self.stop_at(later[0] if later else min(self.breakpoints))
        return self.stop_reply()

    def handle(self, p):
        text = p.decode("latin-1")
        if self.non_stop and (self.non_stop_on or text == "QNonStop:1"):
            for key, reply in self.replies.items():
                if text == key:
                    return reply(text) if callable(reply) else reply
            reply = self.handle_non_stop(text)
            if reply is not None:
                return reply
        for key, reply in self.replies.items():
            if text == key or (key.endswith("*")
                               and text.startswith(key[:-1])):
                return reply(text) if callable(reply) else reply
        if p == b"\x03":
            # The program "stops" where it was, by the interrupt.
            self.hanging = False
            return "T02thread:1;"
        if text.startswith("qSupported"):
            return ("PacketSize=%x;QStartNoAckMode+;multiprocess-"
                    % self.packet_size
                    + (";QNonStop+" if self.non_stop else "")
                    + "".join(";qXfer:%s:read+" % name for name in
                              sorted({o for o, _ in self.objects})))
        if text.startswith("qXfer:") and ":read:" in text:
            name, rest = text[6:].split(":read:", 1)
            annex, window = rest.rsplit(":", 1)
            offset, length = (int(x, 16) for x in window.split(","))
            data = self.objects.get((name, annex))
            if data is None:
                return "E00"
            chunk = data.encode()[offset:offset + length]
            more = offset + len(chunk) < len(data.encode())
            return ("m" if more else "l") + escape(chunk).decode("latin-1")
        if text == "QStartNoAckMode":
            self.send("OK")
            self.noack = True
            return None
        if text == "!":
            self.extended = True
            return "OK"
        if text == "R0":
            # Start the program again; "R" has no reply.
            self.exited = False
            self.continues = 0
            self.stop_at(self.program.symbols["main"][0])
            self.thread_regs[1] = self.regs
            return None
        if text == "?":
            return "W00" if self.exited else self.stop_reply()
        if text in ("qfThreadInfo",):
            return "m1"
        if text == "qsThreadInfo":
            return "l"
        if text == "qC":
            return "QC1"
        if text.startswith("H"):
            return "OK"
        if text == "qOffsets":
            if self.bias:
                return "Text=%x;Data=%x;Bss=%x" % ((self.bias,) * 3)
            return ""
        if text == "qSymbol::":
            # Ask for one symbol the program has and one it lacks.
            self.symbol_questions = ["add", "no_such_symbol"]
            return "qSymbol:" + self.symbol_questions.pop(0).encode().hex()
        if text.startswith("qSymbol:"):
            self.symbol_answers = getattr(self, "symbol_answers", [])
            self.symbol_answers.append(text)
            if self.symbol_questions:
                return ("qSymbol:"
                        + self.symbol_questions.pop(0).encode().hex())
            return "OK"
        if p.startswith(b"qSearch:memory:"):
            start, length, pattern = p[15:].split(b";", 2)
            start, length = int(start, 16), int(length, 16)
            pattern = unescape(pattern)
            data = self.read_memory(start, length)
            if data is None:
                return "E01"
            at = data.find(pattern)
            return "0" if at < 0 else "1,%x" % (start + at)
        if text.startswith("qGetTIBAddr:"):
            return "7ffff0001000"
        if text == "QNonStop:0":
            return "OK"
        if text.startswith("qThreadExtraInfo,"):
            return "fake thread".encode().hex()
        if text.startswith("T"):
            return "OK"
        if text == "g":
            if self.misbehave == "garbage":
                self.conn.sendall(b"$zz*\x01\x02garbage#00" * 4)
                return "CLOSE"
            if self.misbehave == "close-mid-packet":
                self.conn.sendall(b"$0011223344")
                return "CLOSE"
            if self.misbehave == "silent":
                threading.Event().wait(30)
                return "CLOSE"
            return self.g_reply()
        if text.startswith("p"):
            return ""
        if text.startswith("P"):
            return ""
        if text.startswith("G"):
            data = bytes.fromhex(text[1:])
            order = ["rax", "rbx", "rcx", "rdx", "rsi", "rdi", "rbp", "rsp",
                     "r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15",
                     "rip"]
            for i, name in enumerate(order):
                self.regs[name], = struct.unpack_from("<Q", data, i * 8)
            return "OK"
        if text.startswith("m"):
            addr, length = text[1:].split(",")
            data = self.read_memory(int(addr, 16), int(length, 16))
            return "E01" if data is None else data.hex()
        if text.startswith("M"):
            head, data = text[1:].split(":", 1)
            addr, _ = head.split(",")
            ok = self.write_memory(int(addr, 16), bytes.fromhex(data))
            return "OK" if ok else "E01"
        if p.startswith(b"X") and not self.binary:
            return ""
        if p.startswith(b"X"):
            head, data = p[1:].split(b":", 1)
            addr, _ = head.split(b",")
            ok = self.write_memory(int(addr, 16), unescape(data))
            return "OK" if ok else "E01"
        if text.startswith("Z0,"):
            self.breakpoints.add(int(text.split(",")[1], 16))
            return "OK"
        if text.startswith("z0,"):
            self.breakpoints.discard(int(text.split(",")[1], 16))
            return "OK"
        if text.startswith("Z") or text.startswith("z"):
            return ""
        if text == "vCont?":
            return "vCont;c;C;s;S" + (";t" if self.non_stop else "")
        if text.startswith("vCont;"):
            action = text[6:7]
            return self.resume(action in "sS")
        if text in ("c", "s") or re.match(r"^[CS][0-9a-f]{2}$", text):
            return self.resume(text[0] in "sS")
        if text.startswith("qRcmd,"):
            command = bytes.fromhex(text[6:]).decode()
            if command == "help":
                self.send("O" + "fake stub monitor: help, echo\n".encode()
                          .hex())
                return "OK"
            if command.startswith("echo "):
                return (command[5:] + "\n").encode().hex()
            return "E01"
        if text.startswith("vFile:"):
            return self.hostio(p[6:])
        if text.startswith("D"):
            self.send("OK")
            return "CLOSE"
        if text == "k":
            return "CLOSE"
        if text.startswith("vKill"):
            if getattr(self, "extended", False):
                # The extended stub stays for the next program.
                self.exited = True
                return "OK"
            self.send("OK")
            return "CLOSE"
        if text.startswith("F"):
            return None
        return ""

    def resume(self, step):
        pc = self.regs["rip"]
        if self.fileio is not None and not step:
            for reply in self.fileio_session():
                pass
        if step:
            nxt = self.program.next_insn(pc)
            main_start, main_size = self.program.symbols["main"]
            name, _ = self.program.function_at(pc)
            if nxt is None or (name == "main"
                               and nxt >= main_start + main_size):
                return "W%02x" % self.exit_code
            self.stop_at(nxt)
            return self.stop_reply()
        if self.hang:
            # Run until the debugger interrupts.
            self.hanging = True
            return None
        self.continues += 1
        later = sorted(a for a in self.breakpoints if a > pc)
        if later:
            self.stop_at(later[0])
            return self.stop_reply()
        if self.breakpoints and self.continues < 4:
            self.stop_at(min(self.breakpoints))
            return self.stop_reply()
        return "W%02x" % self.exit_code

    # -- File-I/O requests sent to the debugger --------------------------

    def fileio_call(self, request):
        self.send(request)
        while True:
            packet = self.read_packet()
            if packet.startswith(b"F"):
                break
            self.send(self.handle(packet))
        reply = packet.decode("latin-1")
        self.log.append(("F", request, reply))
        self.fileio_replies.append(reply)
        return reply

    def fileio_session(self):
        """Ask the debugger to create FILE and write TEXT into it; with a
        third element COUNT, open the file again and read COUNT bytes of
        it back into the stack at STACK_LO + 0x2000."""
        self.fileio_replies = []
        path, text = self.fileio[:2]
        read_back = self.fileio[2] if len(self.fileio) > 2 else None
        path_bytes = path.encode() + b"\0"
        text_bytes = text.encode()
        self.write_stack(STACK_LO, path_bytes)
        self.write_stack(STACK_LO + 0x1000, text_bytes)
        reply = self.fileio_call("Fopen,%x/%x,601,1a4"
                                 % (STACK_LO, len(path_bytes)))
        m = re.match(r"^F([0-9a-f]+)", reply)
        if m:
            fd = int(m.group(1), 16)
            self.fileio_call("Fwrite,%x,%x,%x"
                             % (fd, STACK_LO + 0x1000, len(text_bytes)))
            self.fileio_call("Fclose,%x" % fd)
        if read_back is not None:
            reply = self.fileio_call("Fopen,%x/%x,0,0"
                                     % (STACK_LO, len(path_bytes)))
            m = re.match(r"^F([0-9a-f]+)", reply)
            if m:
                fd = int(m.group(1), 16)
                self.fileio_call("Fread,%x,%x,%x"
                                 % (fd, STACK_LO + 0x2000, read_back))
                self.fileio_call("Fclose,%x" % fd)
        self.fileio_call("Fwrite,1,%x,%x" % (STACK_LO + 0x1000,
                                             len(text_bytes)))
        self.fileio = None
        return self.fileio_replies

    # -- host files ------------------------------------------------------

    def host_path(self, hexname):
        name = bytes.fromhex(hexname.decode()).decode()
        path = os.path.realpath(os.path.join(self.root, name))
        if not path.startswith(os.path.realpath(self.root) + os.sep):
            return None
        return path

    def hostio(self, p):
        op, _, args = p.partition(b":")
        try:
            if op == b"open":
                name, flags, mode = args.split(b",")
                path = self.host_path(name)
                if path is None:
                    return "F-1,d"
                fl = int(flags, 16)
                hflags = os.O_RDONLY
                if fl & 1:
                    hflags = os.O_WRONLY
                if fl & 2:
                    hflags = os.O_RDWR
                if fl & 0x200:
                    hflags |= os.O_CREAT
                if fl & 0x400:
                    hflags |= os.O_TRUNC
                fd = os.open(path, hflags, int(mode, 16))
                return "F%x" % fd
            if op == b"pread":
                fd, count, offset = (int(x, 16) for x in args.split(b","))
                data = os.pread(fd, count, offset)
                return b"F%x;" % len(data) + escape(data)
            if op == b"pwrite":
                fd, offset, data = args.split(b",", 2)
                n = os.pwrite(int(fd, 16), unescape(data), int(offset, 16))
                return "F%x" % n
            if op == b"close":
                os.close(int(args, 16))
                return "F0"
            if op == b"unlink":
                path = self.host_path(args)
                if path is None:
                    return "F-1,d"
                os.unlink(path)
                return "F0"
        except FileNotFoundError:
            return "F-1,2"
        except OSError:
            return "F-1,5"
        return ""

    def close(self):
        self.running = False
        try:
            if self.listener is not None:
                self.listener.close()
        except OSError:
            pass


class StdioConnection:
    """Standard input and output as the stub's connection."""

    def recv(self, count):
        return os.read(0, count)

    def sendall(self, data):
        while data:
            n = os.write(1, data)
            data = data[n:]

    def close(self):
        pass


if __name__ == "__main__":
    import sys
    stub = FakeStub(sys.argv[1], stdio=True)
    stub.serve(StdioConnection())
