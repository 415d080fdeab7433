#!/usr/bin/python3
"""Loading the symbols of a large generated -gdwarf-4 program (not run by
ctest).

Generates FILES C files of FUNCS functions and structures each, links
them, then measures the time from start to the end of "file PROG", the
same plus an expansion of every unit, and the debugger's peak memory in
both, against readelf's full scan of .debug_info over the same file (time
and peak memory) as the anchor.  The three runs alternate for
BENCH_ROUNDS rounds (7 by default); best and median of each are printed
with the ratio of ours to the anchor.

Usage: [BENCH_ROUNDS=N] dwarf_load_bench.py KEZ [FILES] [FUNCS] [WORKDIR]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "support"))
import rounds  # noqa: E402


def generate(work, files, funcs):
    sources = []
    for f in range(files):
        path = os.path.join(work, "unit%04d.c" % f)
        with open(path, "w") as out:
            for i in range(funcs):
                out.write("struct s%d_%d { int a; long b; char c[%d]; "
                          "struct s%d_%d *next; };\n" % (f, i, i % 7 + 1, f, i))
                out.write("struct s%d_%d g%d_%d;\n" % (f, i, f, i))
                out.write("int f%d_%d (int x) { struct s%d_%d l = { x, 2 }; "
                          "return l.a + g%d_%d.a; }\n" % (f, i, f, i, f, i))
        sources.append(path)
    with open(os.path.join(work, "main.c"), "w") as out:
        out.write("int main (void) { return 0; }\n")
    sources.append(os.path.join(work, "main.c"))
    objects = []
    for src in sources:
        obj = src[:-2] + ".o"
        objects.append(obj)
    procs = []
    for src, obj in zip(sources, objects):
        procs.append(subprocess.Popen(["gcc", "-g", "-gdwarf-4", "-O0", "-c",
                                       "-o", obj, src]))
        if len(procs) >= 4:
            procs.pop(0).wait()
    for p in procs:
        p.wait()
    prog = os.path.join(work, "prog")
    subprocess.run(["gcc", "-no-pie", "-o", prog] + objects, check=True)
    return prog


def debug_info_size(prog):
    out = subprocess.run(["readelf", "-S", "-W", prog], capture_output=True,
                         text=True, check=True).stdout
    total = info = 0
    for line in out.splitlines():
        words = line.replace("[ ", "[").split()
        for i, w in enumerate(words):
            if w.startswith(".debug_") and i + 4 < len(words):
                size = int(words[i + 4], 16)
                total += size
                if w == ".debug_info":
                    info = size
    return info, total


def timed(argv):
    """Wall time and peak resident size (MB) of running ARGV."""
    start = time.monotonic()
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.monotonic() - start
    if status != 0:
        sys.exit("%s failed with status %d" % (argv[0], status))
    return elapsed, usage.ru_maxrss / 1024.0


def main(argv):
    kez = os.path.abspath(argv[1])
    files = int(argv[2]) if len(argv) > 2 else 2000
    funcs = int(argv[3]) if len(argv) > 3 else 100
    work = argv[4] if len(argv) > 4 else tempfile.mkdtemp(prefix="dwarf-bench-")
    os.makedirs(work, exist_ok=True)
    prog = os.path.join(work, "prog")
    if not os.path.exists(prog):
        prog = generate(work, files, funcs)
    info, total = debug_info_size(prog)
    empty = tempfile.mkdtemp(prefix="dwarf-bench-debug-")
    settings = [kez, "-batch", "-nx", "-ex",
                "set debug-file-directory " + empty, "-ex", "file " + prog]

    def load():
        return timed(settings)

    def expand():
        return timed(settings + ["-ex", "maintenance expand-symtabs"])

    def scan():
        return timed(["readelf", "--debug-dump=info", prog])

    n = rounds.count()
    loads, expands, scans = rounds.interleave(n, load, expand, scan)
    mb = info / 1e6
    print("program: %s" % prog)
    print(".debug_info: %.1f MB, all debug sections: %.1f MB" % (mb, total / 1e6))
    print("%d rounds; anchor: readelf's full scan of .debug_info" % n)
    load_median = statistics.median(t for t, _ in loads)
    print("load to prompt: %.1f MB/s of .debug_info (median)"
          % (mb / load_median))
    # One table of times and one of peak memory, both against the scan.
    tables = (("s", "load to prompt", "load and expand every unit"),
              ("peak RSS, MB", "after loading", "after expanding everything"))
    for i, (unit, loaded, expanded) in enumerate(tables):
        print()
        rounds.print_header(unit)
        anchor = [s[i] for s in scans]
        rounds.print_row(loaded, [s[i] for s in loads], anchor)
        rounds.print_row(expanded, [s[i] for s in expands], anchor)
    rss_median = statistics.median(r for _, r in loads)
    print("peak RSS after loading: %.2f x the debug sections (median)"
          % (rss_median * 1048576 / total))


if __name__ == "__main__":
    main(sys.argv)
