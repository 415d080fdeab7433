#!/usr/bin/python3
"""The remote target's speed (not run by ctest).

1. Round trips per second of "x/1xb" over loopback: 2,000 reads of one
   byte through "target remote" to a stub (the time of a session that
   only connects and reads once is taken off), against a bare client
   written here that asks for no-ack mode as the debugger does, then
   sends the same 2,000 one-byte "m" packets straight to a stub of the
   same kind and reads each reply: the floor of the round trip without
   the debugger.
2. "dump binary memory" of 64 MB of a stopped process (the native
   benchmark's bigmem program) through the stub, in MB/s including
   start-up, against the same dump through the native target.

Each part runs its sides in turn for BENCH_ROUNDS rounds (7 by default);
best and median of each are printed with the ratio of ours to the anchor.

The stub is kezstub; with --fake the scripted test stub stands in for
it (the round trips then measure the client with a slow peer, and the
dump is skipped).

Usage: [BENCH_ROUNDS=N] remote_bench.py KEZ KEZSTUB BIGMEM PROGRAM [--fake]
  KEZ      build/kez/kez
  KEZSTUB  build/kezstub/kezstub
  BIGMEM   build/kez/bench/native/bigmem (target kez_native_bench_fixtures)
  PROGRAM  a -g program built without PIE for the round trips, e.g.
           build/kez/tests/runctl-fixtures/runctl
"""
import os
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "kez", "tests"))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import rounds  # noqa: E402

READS = 2000


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def kez_batch(kez, program, script, work):
    path = os.path.join(work, "script.kez")
    with open(path, "w") as f:
        f.write(script)
    start = time.perf_counter()
    proc = subprocess.run([kez, "-batch", "-nx", "-iex",
                           "set debug-file-directory /nonexistent",
                           program, "-x", path],
                          capture_output=True, text=True, timeout=1800)
    return time.perf_counter() - start, proc


def start_kezstub(kezstub, program, args, work):
    port = free_port()
    stub = subprocess.Popen([kezstub, "--once", "127.0.0.1:%d" % port,
                             program] + args, cwd=work,
                            stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    return port, stub


def symbol_address(program, name):
    out = subprocess.run(["nm", program], capture_output=True, text=True,
                         check=True).stdout
    for line in out.splitlines():
        words = line.split()
        if len(words) == 3 and words[2] == name:
            return int(words[0], 16)
    sys.exit("no %s in %s" % (name, program))


def start_stub(kezstub, program, fake, work):
    """A stub for one session: its port and the object to keep alive."""
    if fake:
        import fake_stub
        stub = fake_stub.FakeStub(program)
        return stub.port, stub
    return start_kezstub(kezstub, program, [], work)


def stop_stub(stub):
    if isinstance(stub, subprocess.Popen):
        try:
            stub.wait(timeout=10)
        except subprocess.TimeoutExpired:
            stub.kill()
            stub.wait()


def read_reply(sock, pending):
    """Reads up to the end of one "$...#xx" reply; returns its payload and
    what came after it."""
    while True:
        start = pending.find(b"$")
        hash_at = pending.find(b"#", start) if start >= 0 else -1
        if hash_at >= 0 and len(pending) >= hash_at + 3:
            return pending[start + 1:hash_at], pending[hash_at + 3:]
        data = sock.recv(4096)
        if not data:
            raise ConnectionError("the stub closed the connection")
        pending += data


def frame(payload):
    return b"$" + payload + b"#%02x" % (sum(payload) & 0xff)


def bare_reads(port, address):
    """Seconds for READS one-byte "m" packets, without acknowledgements
    where the stub agrees to it, as the debugger asks."""
    sock = socket.create_connection(("127.0.0.1", port), timeout=60)
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    sock.sendall(frame(b"QStartNoAckMode"))
    reply, pending = read_reply(sock, b"")
    sock.sendall(b"+")
    ack = b"" if reply == b"OK" else b"+"
    packets = [frame(b"m%x,1" % (address + i % 64)) for i in range(READS)]
    start = time.perf_counter()
    for packet in packets:
        sock.sendall(packet)
        reply, pending = read_reply(sock, pending)
        if ack:
            sock.sendall(ack)
        if len(reply) != 2:
            sys.exit("bare client: the stub answered %r" % reply)
    elapsed = time.perf_counter() - start
    sock.sendall(b"$k#6b")
    sock.close()
    return elapsed


def round_trips(kez, kezstub, program, fake, work, n):
    address = symbol_address(program, "main")
    where = "0x%x" % address
    reads = "".join("x/1xb %s+%d\n" % (where, i % 64) for i in range(READS))
    served = []

    def ours():
        port, stub = start_stub(kezstub, program, fake, work)
        connect = "target remote 127.0.0.1:%d\n" % port
        base, _ = kez_batch(kez, program, connect + "x/1xb %s\n" % where,
                            work)
        stop_stub(stub)
        port, stub = start_stub(kezstub, program, fake, work)
        connect = "target remote 127.0.0.1:%d\n" % port
        elapsed, proc = kez_batch(kez, program, connect + reads, work)
        stop_stub(stub)
        if proc.stdout.count("\n") < READS:
            sys.exit("round trips: the stub did not serve the reads:\n"
                     + proc.stderr[-2000:])
        if fake:
            served.append(sum(1 for p in stub.log
                              if isinstance(p, bytes) and p.startswith(b"m")))
        return READS / max(elapsed - base, 1e-6)

    def bare():
        port, stub = start_stub(kezstub, program, fake, work)
        elapsed = bare_reads(port, address)
        stop_stub(stub)
        return READS / elapsed

    kez_rates, bare_rates = rounds.interleave(n, ours, bare)
    print("x/1xb over loopback, %d reads a round; anchor (a floor): a bare "
          "client sending the same packets%s"
          % (READS, " (the stub served %d memory reads)" % served[-1]
             if served else ""))
    rounds.print_header("round trips/s")
    rounds.print_row("x/1xb", kez_rates, bare_rates, higher_is_better=True)


def dump_once(kez, kezstub, bigmem, work, label):
    """MB/s of dumping the 64 MB block through the LABEL target, start-up
    included."""
    size = 64 << 20
    report = os.path.join(work, "bigmem-%s.out" % label)
    out = os.path.join(work, "dump-%s.bin" % label)
    stub = None
    if label == "native":
        prefix = "run %s\n" % report
    else:
        port, stub = start_kezstub(kezstub, bigmem, [report], work)
        prefix = "target remote 127.0.0.1:%d\ncontinue\n" % port
    # The block's address is known only once the program reported it:
    # the script reads it from the report through a convenience variable
    # set by "source"-ing a generated line.
    helper = os.path.join(work, "addr-%s.kez" % label)
    script = prefix
    script += ("shell awk '{print \"set $block = \" $1}' %s > %s\n"
               % (report, helper))
    script += "source %s\n" % helper
    script += "dump binary memory %s $block $block+%d\n" % (out, size)
    script += "kill\n"
    elapsed, proc = kez_batch(kez, bigmem, script, work)
    if stub is not None:
        stop_stub(stub)
    if not os.path.exists(out) or os.path.getsize(out) != size:
        sys.exit("%s: the dump did not complete:\n%s"
                 % (label, (proc.stdout + proc.stderr)[-2000:]))
    os.unlink(out)
    return 64 / elapsed


def dump_bench(kez, kezstub, bigmem, work, n):
    stub, native = rounds.interleave(
        n, lambda: dump_once(kez, kezstub, bigmem, work, "stub"),
        lambda: dump_once(kez, kezstub, bigmem, work, "native"))
    print("dump binary memory of 64 MB, start-up included; anchor (our own "
          "code, no other stub runs here): the native target")
    rounds.print_header("MB/s")
    rounds.print_row("through the stub", stub, native, higher_is_better=True)


def main(argv):
    if len(argv) < 5:
        print(__doc__)
        return 2
    kez, kezstub, bigmem, program = (os.path.abspath(a) for a in argv[1:5])
    fake = "--fake" in argv[5:]
    with tempfile.TemporaryDirectory(prefix="kez-remote-bench-") as work:
        n = rounds.count()
        print("%d rounds" % n)
        round_trips(kez, kezstub, program, fake, work, n)
        if not fake:
            print()
            dump_bench(kez, kezstub, bigmem, work, n)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
