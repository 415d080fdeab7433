#!/usr/bin/python3
"""Symbol search and completion over a large generated program (not run
by ctest).

Generates FILES C files of FUNCS functions each (200 x 1000 = 200,000
functions by default), links them with -gdwarf-4, then measures the time
and the debugger's peak memory of "info functions ." and of completing a
symbol prefix shared by every function, each in a fresh batch run after
loading the program, against the load alone.  The peak memory printed
is the largest of the runs so far (runs go from the smallest expected).

Usage: symbol_search_bench.py KEZ [FILES] [FUNCS] [WORKDIR]
"""
import os
import resource
import subprocess
import sys
import tempfile
import time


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


def measure(kez, prog, *commands):
    argv = [kez, "-batch", "-nx", "-iex",
            "set debug-file-directory /nonexistent"]
    for c in commands:
        argv += ["-ex", c]
    argv.append(prog)
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    start = time.monotonic()
    p = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    elapsed = time.monotonic() - start
    rss = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    return elapsed, max(rss, before), len(p.stdout.splitlines())


def main():
    kez = sys.argv[1]
    files = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    funcs = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    work = sys.argv[4] if len(sys.argv) > 4 else tempfile.mkdtemp(
        prefix="kez-symsearch-")
    prog = generate(work, files, funcs)
    load, load_rss, _ = measure(kez, prog, "echo")
    print("load only:            %7.2f s  peak RSS %8d KiB" % (load, load_rss))
    t, rss, lines = measure(kez, prog, "info functions .")
    print("info functions .:     %7.2f s  peak RSS %8d KiB  %d lines"
          % (t, rss, lines))
    t, rss, lines = measure(kez, prog, "complete p fn1")
    print("complete p fn1:       %7.2f s  peak RSS %8d KiB  %d candidates"
          % (t, rss, lines))


if __name__ == "__main__":
    main()
