#!/usr/bin/python3
"""Symbol search and completion over a large generated program (not run
by ctest).

Generates FILES C files of FUNCS functions each (200 x 1000 = 200,000
functions by default), links them with -gdwarf-4, then measures the time
and the peak memory of each of these, in a fresh run each:
- "info functions ." after loading the program, against nm listing every
  defined symbol with its source file and line from the debug info
  ("nm -l --defined-only");
- completing "p fn1", a prefix shared by many functions, against nm
  listing the symbol table with the names of that prefix picked out here;
- the load alone (no anchor: what the two above include).
The runs alternate for BENCH_ROUNDS rounds (7 by default); best and median
of each side are printed with the ratio of ours to the anchor.

Usage: [BENCH_ROUNDS=N] symbol_search_bench.py KEZ [FILES] [FUNCS] [WORKDIR]
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "support"))
import rounds  # noqa: E402


def generate(work, files, funcs):
    objects = []
    procs = []
    for f in range(files):
        src = os.path.join(work, "unit%04d.c" % f)
        with open(src, "w") as out:
            for i in range(funcs):
                out.write("int fn%d_%d (int x) { return x + %d; }\n"
                          % (f, i, i))
        obj = src[:-2] + ".o"
        objects.append(obj)
        procs.append(subprocess.Popen(["gcc", "-g", "-gdwarf-4", "-O0",
                                       "-c", "-o", obj, src]))
        if len(procs) >= 4:
            procs.pop(0).wait()
    for p in procs:
        p.wait()
    main = os.path.join(work, "main.c")
    with open(main, "w") as out:
        out.write("int main (void) { return 0; }\n")
    prog = os.path.join(work, "prog")
    subprocess.run(["gcc", "-g", "-gdwarf-4", "-no-pie", "-o", prog, main]
                   + objects, check=True)
    return prog


def timed(argv, keep=None):
    """Wall time, peak resident size (MB) and the number of lines printed
    (or kept by KEEP) of running ARGV."""
    start = time.monotonic()
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    lines = out.splitlines()
    if keep is not None:
        lines = [x for x in lines if keep(x)]
    elapsed = time.monotonic() - start
    if status != 0:
        sys.exit("%s failed with status %d" % (argv[0], status))
    return elapsed, usage.ru_maxrss / 1024.0, len(lines)


def kez_argv(kez, prog, *commands):
    """The debugger in batch mode on PROG running COMMANDS."""
    argv = [kez, "-batch", "-nx", "-iex",
            "set debug-file-directory /nonexistent"]
    for c in commands:
        argv += ["-ex", c]
    argv.append(prog)
    return argv


def measure(kez, prog, *commands):
    return timed(kez_argv(kez, prog, *commands))


def prefixed(prefix):
    def keep(line):
        words = line.split()
        return len(words) == 3 and words[2].startswith(prefix)
    return keep


def main():
    kez = sys.argv[1]
    files = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    funcs = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    work = sys.argv[4] if len(sys.argv) > 4 else tempfile.mkdtemp(
        prefix="kez-symsearch-")
    os.makedirs(work, exist_ok=True)
    prog = generate(work, files, funcs)
    n = rounds.count()
    sides = [
        lambda: measure(kez, prog, "echo"),
        lambda: measure(kez, prog, "info functions ."),
        lambda: timed(["nm", "-l", "--defined-only", prog]),
        lambda: measure(kez, prog, "complete p fn1"),
        lambda: timed(["nm", prog], prefixed(b"fn1")),
    ]
    load, info, nm_lines, complete, nm_prefix = rounds.interleave(n, *sides)
    print("program: %s, %d functions; %d rounds" % (prog, files * funcs, n))
    print("info functions .: %d lines; nm -l: %d lines"
          % (info[-1][2], nm_lines[-1][2]))
    print("complete p fn1: %d candidates; nm names of that prefix: %d"
          % (complete[-1][2], nm_prefix[-1][2]))
    for i, unit in ((0, "s"), (1, "peak RSS, MB")):
        print()
        rounds.print_header(unit)
        rounds.print_row("load only", [s[i] for s in load])
        rounds.print_row("info functions . / nm -l", [s[i] for s in info],
                         [s[i] for s in nm_lines])
        rounds.print_row("complete p fn1 / nm", [s[i] for s in complete],
                         [s[i] for s in nm_prefix])


if __name__ == "__main__":
    main()
