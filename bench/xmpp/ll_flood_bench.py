#!/usr/bin/python3
# How long a peer that opens its stream waits for the link-local listener's
# answer while a flood of silent connections, each reopened as soon as the
# listener closes it, keeps the listener's descriptors busy.
#
# Run: bench/xmpp/ll_flood_bench.py build/xmpp/tests/muvex-ll-listener
#          [--files 1024] [--silent 1100] [--header-timeout 10] [--peers 4]
#          [--spare -1] [--give-up 60]
# Prints, for each real peer, the seconds from its connect to the first
# bytes of the listener's stream header; then, for as many silent
# connections that are not reopened, when the listener closed the last of
# them and when it had freed their descriptors.
import argparse
import errno
import os
import resource
import selectors
import socket
import subprocess
import time

OPENING = (b"<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
           b"xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>")


def open_fds(pid):
    try:
        return len(os.listdir("/proc/%d/fd" % pid))
    except OSError:
        return -1


class Flood:
    """Silent connections, each reopened as soon as it is closed."""

    def __init__(self, port, count):
        self.port = port
        self.sel = selectors.DefaultSelector()
        self.closed = 0
        for _ in range(count):
            self.open_one()

    def open_one(self):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setblocking(False)
        try:
            s.connect(("127.0.0.1", self.port))
        except BlockingIOError:
            pass
        except OSError as e:
            if e.errno not in (errno.EINPROGRESS, errno.EAGAIN):
                s.close()
                return
        self.sel.register(s, selectors.EVENT_READ)

    def step(self, timeout):
        for key, _ in self.sel.select(timeout):
            s = key.fileobj
            try:
                data = s.recv(4096)
            except BlockingIOError:
                continue
            except OSError:
                data = b""
            if data:
                continue
            self.sel.unregister(s)
            s.close()
            self.closed += 1
            self.open_one()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("listener")
    ap.add_argument("--files", type=int, default=1024)
    ap.add_argument("--silent", type=int, default=1100)
    ap.add_argument("--header-timeout", type=int, default=10)
    ap.add_argument("--peers", type=int, default=4)
    ap.add_argument("--spare", type=int, default=-1)
    ap.add_argument("--give-up", type=float, default=60)
    a = ap.parse_args()

    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 4 * a.silent + 256), hard))
    proc = subprocess.Popen(
        [a.listener, "bob@host", "alice@host", "9", str(a.files),
         str(a.header_timeout), str(a.spare)],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    line = proc.stdout.readline().decode()
    port = int(line.split()[1])
    idle_fds = open_fds(proc.pid)
    flood = Flood(port, a.silent)
    # Let the flood settle in: the listener's opening connections full.
    settle = time.monotonic() + 2
    while time.monotonic() < settle:
        flood.step(0.05)
    baseline_fds = open_fds(proc.pid)

    waits = []
    for _ in range(a.peers):
        peer = socket.create_connection(("127.0.0.1", port))
        start = time.monotonic()
        peer.setblocking(False)
        peer.send(OPENING)
        got = b""
        while b"<stream:stream" not in got and time.monotonic() - start < a.give_up:
            flood.step(0.01)
            try:
                got += peer.recv(4096)
            except BlockingIOError:
                pass
            except OSError:
                break
        waits.append(time.monotonic() - start if b"<stream:stream" in got else None)
        peer.close()

    # Then the same number of silent connections, not reopened: when the
    # last of them is closed, and when the listener is back to the
    # descriptors it had before them.
    for key in list(flood.sel.get_map().values()):
        key.fileobj.close()
    while open_fds(proc.pid) > idle_fds:
        time.sleep(0.05)
    held = []
    for _ in range(a.silent):
        s = socket.create_connection(("127.0.0.1", port))
        s.setblocking(False)
        held.append(s)
    start = time.monotonic()
    last_closed = freed = None
    open_ones = set(range(len(held)))
    while time.monotonic() - start < 4 * a.header_timeout + 10 and freed is None:
        for i in list(open_ones):
            try:
                if held[i].recv(16) == b"":
                    open_ones.discard(i)
            except BlockingIOError:
                pass
            except OSError:
                open_ones.discard(i)
        now = time.monotonic() - start
        if not open_ones and last_closed is None:
            last_closed = now
        if last_closed is not None and open_fds(proc.pid) <= idle_fds:
            freed = now
        time.sleep(0.05)
    for s in held:
        s.close()
    proc.stdin.close()
    proc.wait()

    print("listener descriptors under flood: %d (limit %d)" % (baseline_fds, a.files))
    print("silent connections closed by the listener: %d" % flood.closed)
    for i, w in enumerate(waits):
        print("real peer %d answered after: %s" %
              (i + 1, "%.2f s" % w if w is not None else "no answer in %.0f s" % a.give_up))
    print("%d silent connections, not reopened: the last closed after %s, "
          "the listener's descriptors back after %s" %
          (a.silent, "%.1f s" % last_closed if last_closed is not None else "(not closed)",
           "%.1f s" % freed if freed is not None else "(not back)"))


if __name__ == "__main__":
    main()
