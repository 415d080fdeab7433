#!/usr/bin/python3
"""The remote target's speed (not run by ctest).

1. Round trips per second of "x/1xb" over loopback: 2,000 reads of one
   byte through "target remote" to a stub.
2. "dump binary memory" of 64 MB of a stopped process (the native
   benchmark's bigmem program) through the stub, in MB/s, against the
   same dump through the native target.

The stub is kezstub; with --fake the scripted test stub stands in for
it (the round trips then measure the client with a slow peer, and the
dump is skipped).

Usage: remote_bench.py KEZ KEZSTUB BIGMEM PROGRAM [--fake]
  KEZ      build/kez/kez
  KEZSTUB  build/kezstub/kezstub
  BIGMEM   build/kez/bench/native/bigmem (target kez_native_bench_fixtures)
  PROGRAM  a -g program for the round trips, e.g.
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


def round_trips(kez, kezstub, program, fake, work):
    if fake:
        import fake_stub
        stub = fake_stub.FakeStub(program)
        port = stub.port
        address = stub.program.symbols["main"][0]
    else:
        port, stub = start_kezstub(kezstub, program, [], work)
        address = None
    connect = "target remote 127.0.0.1:%d\n" % port
    where = "main" if address is None else "0x%x" % address
    base, _ = kez_batch(kez, program, connect + "x/1xb %s\n" % where, work)
    if fake:
        stub = fake_stub.FakeStub(program)
        connect = "target remote 127.0.0.1:%d\n" % stub.port
    else:
        port, stub = start_kezstub(kezstub, program, [], work)
        connect = "target remote 127.0.0.1:%d\n" % port
    script = connect
    script += "".join("x/1xb %s+%d\n" % (where, i % 64)
                      for i in range(READS))
    elapsed, proc = kez_batch(kez, program, script, work)
    if proc.stdout.count("\n") < READS:
        print("round trips: the stub did not serve the reads:\n"
              + proc.stderr[-2000:])
        return
    if fake:
        reads = sum(1 for p in stub.log
                    if isinstance(p, bytes) and p.startswith(b"m"))
        print("the stub served %d memory reads" % reads)
    rate = READS / max(elapsed - base, 1e-6)
    print("x/1xb over loopback: %.0f round trips/s (%d reads in %.2f s, "
          "%.2f s to connect)" % (rate, READS, elapsed - base, base))


def dump_bench(kez, kezstub, bigmem, work):
    size = 64 << 20
    results = {}
    for label in ("native", "stub"):
        report = os.path.join(work, "bigmem-%s.out" % label)
        out = os.path.join(work, "dump-%s.bin" % label)
        if label == "native":
            prefix = "run %s\n" % report
        else:
            port, stub = start_kezstub(kezstub, bigmem, [report], work)
            prefix = "target remote 127.0.0.1:%d\ncontinue\n" % port
        # The block's address is known only once the program reported it:
        # the script reads it from the report through a convenience
        # variable set by "source"-ing a generated line.
        helper = os.path.join(work, "addr-%s.kez" % label)
        script = prefix
        script += ("shell awk '{print \"set $block = \" $1}' %s > %s\n"
                   % (report, helper))
        script += "source %s\n" % helper
        script += "dump binary memory %s $block $block+%d\n" % (out, size)
        script += "kill\n"
        elapsed, proc = kez_batch(kez, bigmem, script, work)
        if not os.path.exists(out) or os.path.getsize(out) != size:
            print("%s: the dump did not complete:\n%s"
                  % (label, (proc.stdout + proc.stderr)[-2000:]))
            continue
        results[label] = elapsed
        os.unlink(out)
    for label, elapsed in results.items():
        print("dump binary memory of 64 MB through the %s target: %.1f MB/s "
              "(%.2f s including start-up)"
              % (label, 64 / elapsed, elapsed))


def main(argv):
    if len(argv) < 5:
        print(__doc__)
        return 2
    kez, kezstub, bigmem, program = (os.path.abspath(a) for a in argv[1:5])
    fake = "--fake" in argv[5:]
    with tempfile.TemporaryDirectory(prefix="kez-remote-bench-") as work:
        round_trips(kez, kezstub, program, fake, work)
        if not fake:
            dump_bench(kez, kezstub, bigmem, work)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
