"""A stub that misbehaves on purpose, for the tests of how the debugger
stands a hostile or broken peer: it listens on a loopback port, answers
the start-up of "target remote" as a stopped program of one thread
would, and at one chosen point turns hostile:

  junk          endless bytes that are no part of any packet
  acks          endless "+"
  endless       a packet that never ends
  notifications a stream of distinct notifications
  threads       a thread list that never ends, a new thread a reply
  same-thread   a thread list that names its one thread for ever
  no-threads    a thread list of replies that name no thread, for ever
  silent        "?" is acknowledged, and then nothing comes
  bad-stop:R    "?" is answered with the reply R, which is no stop reply,
                and then nothing comes for any packet
  object        the thread list document never ends (qXfer)

The stub runs in a thread of the test; `flooding` is set once the
hostile part has begun, and the stub stops by itself when the debugger
hangs up or the test closes it."""
import socket
import threading

# x86-64 registers of the "g" reply: 24 zero registers of 8 bytes and
# the segment and flag registers of 4, as the debugger's guess expects.
G_REPLY = "00" * (17 * 8 + 7 * 4)


def checksum(payload):
    return sum(payload) & 0xff


def frame(payload, start=b"$"):
    if isinstance(payload, str):
        payload = payload.encode("latin-1")
    return start + payload + b"#%02x" % checksum(payload)


class HostileStub:
    def __init__(self, mode):
        self.mode = mode
        self.flooding = threading.Event()
        self.closed = threading.Event()
        self.sock = socket.socket()
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(1)
        self.port = self.sock.getsockname()[1]
        self.conn = None
        self.pending = b""
        # The qsThreadInfo requests answered in a mode that repeats threads.
        self.thread_queries = 0
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def close(self):
        self.closed.set()
        for s in (self.conn, self.sock):
            if s is not None:
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
                s.close()
        self.thread.join(10)

    def read_packet(self):
        """The next packet of the debugger, acknowledged; None at the
        end."""
        while True:
            start = self.pending.find(b"$")
            if start >= 0:
                end = self.pending.find(b"#", start)
                if end >= 0 and len(self.pending) >= end + 3:
                    data = self.pending[start + 1:end]
                    self.pending = self.pending[end + 3:]
                    self.conn.sendall(b"+")
                    return data.decode("latin-1")
            chunk = self.conn.recv(65536)
            if not chunk:
                return None
            self.pending += chunk

    def send(self, reply):
        self.conn.sendall(frame(reply))

    def flood(self, unit):
        """Sends UNIT (bytes, or a function of a counter giving bytes)
        until the debugger hangs up or the test ends."""
        self.flooding.set()
        n = 0
        while not self.closed.is_set():
            chunk = unit(n) if callable(unit) else unit
            n += 1
            try:
                self.conn.sendall(chunk)
            except OSError:
                return

    def serve(self):
        try:
            self.conn, _ = self.sock.accept()
        except OSError:
            return
        self.conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        try:
            self.answer()
        except OSError:
            pass

    def answer(self):
        next_thread = 2
        while not self.closed.is_set():
            p = self.read_packet()
            if p is None:
                return
            if self.mode == "mute":
                continue
            if p.startswith("qSupported"):
                features = "PacketSize=4000"
                if self.mode == "object":
                    features += ";qXfer:threads:read+"
                self.send(features)
                continue
            if p == "?":
                if self.mode == "silent":
                    self.flooding.set()
                    continue
                if self.mode.startswith("bad-stop:"):
                    self.send(self.mode[len("bad-stop:"):])
                    self.flooding.set()
                    self.mode = "mute"
                    continue
                if self.mode == "junk":
                    self.flood(b"x" * 4096)
                    return
                if self.mode == "acks":
                    self.flood(b"+" * 4096)
                    return
                if self.mode == "endless":
                    self.conn.sendall(b"$")
                    self.flood(b"a" * 4096)
                    return
                if self.mode == "notifications":
                    self.flood(lambda n: b"".join(
                        frame("Stop:T05thread:%x;" % (n * 64 + i), b"%")
                        for i in range(64)))
                    return
                self.send("T0506:0000000000000000;07:0000000000000000;"
                          "10:0000000000000000;thread:1;")
                continue
            if p == "qfThreadInfo":
                self.send("m1")
                continue
            if p == "qsThreadInfo":
                if self.mode == "threads":
                    self.flooding.set()
                    self.send("m%x" % next_thread)
                    next_thread += 1
                elif self.mode == "same-thread":
                    self.flooding.set()
                    self.thread_queries += 1
                    self.send("m1")
                elif self.mode == "alternating-threads":
                    # m2, m1, m2, ... after the first reply's m1.
                    self.flooding.set()
                    self.thread_queries += 1
                    self.send("m%d" % (1 + self.thread_queries % 2))
                elif self.mode == "no-threads":
                    self.flooding.set()
                    self.send("m")
                else:
                    self.send("l")
                continue
            if p.startswith("qXfer:threads:read::"):
                if self.mode == "object":
                    self.flooding.set()
                    offset, length = p.split(":")[4].split(",")
                    length = int(length, 16)
                    if int(offset, 16) == 0:
                        body = "<threads>" + "<!-- -->" * (length // 8)
                    else:
                        body = "<!-- -->" * (length // 8)
                    self.send("m" + body[:length])
                else:
                    self.send("l<threads/>")
                continue
            if p == "g":
                self.send(G_REPLY)
                continue
            if p.startswith("m"):
                _, length = p[1:].split(",")
                self.send("00" * int(length, 16))
                continue
            if p.startswith("H") or p.startswith("QStartNoAckMode"):
                self.send("OK")
                continue
            if p == "qC":
                self.send("QC1")
                continue
            self.send("")
