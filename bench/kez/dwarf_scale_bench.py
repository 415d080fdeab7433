#!/usr/bin/python3
"""How the cost of loading debug information grows with its size (not run
by ctest).

Generates three C programs of UNITS x 2,352 lines each (10, 100 and 1,000
units by default: about 23k, 235k and 2.35M lines, -g -gdwarf-4 -O0) and
measures, for every debugger named on the command line (so that two builds
can be compared side by side in one run):
- "info line FUNC" in batch mode on each program (wall time, CPU time, CPU
  over wall, peak RSS), against objdump's decoding of the line tables
  ("objdump --dwarf=decodedline") of the same program as the anchor, and
  how the cost grows from each size to the next against the growth of
  .debug_info (1.0 means linear);
- "break FUNC", "run" and "bt" on the largest program (wall time and peak
  RSS), against the program run alone;
- "info functions ^FUNC$" on each program (wall time and peak RSS, and
  how the peak RSS grows with the lines), against nm's symbol listing;
- "info functions ^f1_1" on each program against the debugger's own
  start-up on it ("echo"), the functions listed checked against nm's
  names of that prefix, and how both grow with the lines (the exponent
  of a power law fitted through the three sizes);
- the peak memory each more line of program costs between the two
  largest sizes, for the start-up, "info line" and "info functions";
- "info functions ." on a program of 200 units of 1,000 functions each,
  against "nm -l --defined-only".
The runs alternate for BENCH_ROUNDS rounds (7 by default); best and median
of each side are printed with the ratio of ours to the anchor.

Usage: [BENCH_ROUNDS=N] dwarf_scale_bench.py [--sizes 10,100,1000]
       [--work DIR] [--no-search] KEZ [KEZ...]
"""
import argparse
import math
import os
import re
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import rounds  # noqa: E402
import dwarf_load_bench  # noqa: E402
import symbol_search_bench  # noqa: E402
from symbol_search_bench import kez_argv  # noqa: E402

FUNCS = 196  # 12 lines each: 2,352 lines a unit


def compile_all(jobs):
    procs = []
    for argv in jobs:
        procs.append(subprocess.Popen(argv))
        if len(procs) >= 8:
            if procs.pop(0).wait() != 0:
                sys.exit("compiler failed")
    for p in procs:
        if p.wait() != 0:
            sys.exit("compiler failed")


def generate(work, units):
    """A program of UNITS generated units under WORK/UNITS (kept between
    runs); returns its path and the function that main calls last."""
    folder = os.path.join(work, "u%d" % units)
    prog = os.path.join(folder, "prog")
    target = "f%d_%d" % (units - 1, FUNCS // 2)
    if os.path.exists(prog):
        return prog, target
    os.makedirs(folder, exist_ok=True)
    jobs, objects = [], []
    for u in range(units):
        src = os.path.join(folder, "unit%04d.c" % u)
        with open(src, "w") as out:
            for i in range(FUNCS):
                out.write("struct s%d_%d { int a; long b; char c[%d]; };\n"
                          "static int g%d_%d = %d;\n"
                          "int f%d_%d (int x)\n{\n"
                          "  struct s%d_%d l;\n"
                          "  l.a = x;\n"
                          "  l.b = x * 2L;\n"
                          "  l.c[0] = 0;\n"
                          "  if (x > 3)\n"
                          "    return l.a + g%d_%d;\n"
                          "  return (int) l.b + l.c[0];\n}\n"
                          % (u, i, i % 7 + 1, u, i, i, u, i, u, i, u, i))
        obj = src[:-2] + ".o"
        objects.append(obj)
        jobs.append(["gcc", "-g", "-gdwarf-4", "-O0", "-c", "-o", obj, src])
    main = os.path.join(folder, "main.c")
    with open(main, "w") as out:
        out.write("int f0_0 (int);\nint %s (int);\n"
                  "int main (void) { return f0_0 (1) + %s (2) - 5; }\n"
                  % (target, target))
    jobs.append(["gcc", "-g", "-gdwarf-4", "-O0", "-c", "-o",
                 main[:-2] + ".o", main])
    objects.append(main[:-2] + ".o")
    compile_all(jobs)
    subprocess.run(["gcc", "-no-pie", "-o", prog + ".tmp"] + objects,
                   check=True)
    os.rename(prog + ".tmp", prog)
    return prog, target


def lines_of(prog):
    folder = os.path.dirname(prog)
    total = 0
    for name in os.listdir(folder):
        if name.endswith(".c"):
            with open(os.path.join(folder, name), "rb") as f:
                total += f.read().count(b"\n")
    return total


def found_in(path, text):
    """Whether the file PATH holds TEXT, read a piece at a time."""
    tail = b""
    with open(path, "rb") as f:
        while True:
            piece = f.read(1 << 20)
            if not piece:
                return False
            if text in tail + piece:
                return True
            tail = piece[-len(text):]


def timed(argv, expect=None):
    """Wall time, CPU time (user + system), peak RSS (MB) of ARGV; exits
    when it fails or EXPECT is not in its output.  The output goes to a
    file, read piece by piece, so that this process stays small; the peak
    is the one /usr/bin/time sees of the child (rounds.run_with_peak)."""
    with tempfile.NamedTemporaryFile(prefix="kez-scale-out-") as out:
        status, wall, cpu, peak = rounds.run_with_peak(
            argv, stdout=out, stderr=subprocess.STDOUT)
        if expect is not None:
            if status != 0:
                sys.exit("%s failed with status %d" % (argv[0], status))
            if not found_in(out.name, expect):
                sys.exit("%s: %r not in the output" % (" ".join(argv), expect))
    return wall, cpu, peak


def median(samples, i):
    return statistics.median(s[i] for s in samples)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sizes", default="10,100,1000")
    parser.add_argument("--work")
    parser.add_argument("--no-search", action="store_true")
    parser.add_argument("kez", nargs="+")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="kez-scale-")
    os.makedirs(work, exist_ok=True)
    kezzes = [os.path.abspath(k) for k in args.kez]
    names = ["kez%d" % i if len(kezzes) > 1 else "kez"
             for i in range(len(kezzes))]
    programs = [generate(work, int(s)) for s in args.sizes.split(",")]
    n = rounds.count()
    load = rounds.load_average()
    print("%d rounds; load average at the start %s on %d cores"
          % (n, load, os.cpu_count()))
    for name, kez in zip(names, kezzes):
        print("%s: %s" % (name, kez))

    # info line FUNC on each size, against objdump's line tables.
    sides = []
    for prog, target in programs:
        for kez in kezzes:
            sides.append(lambda k=kez, p=prog, t=target: timed(
                kez_argv(k, p, "info line " + t), b"starts at address"))
        sides.append(lambda p=prog: timed(
            ["objdump", "--dwarf=decodedline", p]))
    samples = rounds.interleave(n, *sides)
    line_samples = samples
    per = len(kezzes) + 1
    infos = [dwarf_load_bench.debug_info_size(p)[0] for p, _ in programs]
    for s, (prog, target) in enumerate(programs):
        print()
        print("%s: %d lines, .debug_info %.1f MB; info line %s"
              % (prog, lines_of(prog), infos[s] / 1e6, target))
        for unit, i in (("s, wall", 0), ("s, CPU", 1), ("peak RSS, MB", 2)):
            rounds.print_header(unit)
            anchor = [x[i] for x in samples[s * per + len(kezzes)]]
            for k, name in enumerate(names):
                rounds.print_row(name, [x[i] for x in samples[s * per + k]],
                                 anchor)
        for k, name in enumerate(names):
            mine = samples[s * per + k]
            print("%s: CPU / wall %.2f (median)"
                  % (name, statistics.median(c / w for w, c, _ in mine)))
    print()
    print("growth of the median wall time (and CPU time) of info line per 1x"
          " more .debug_info (1.0 is linear)")
    for s in range(1, len(programs)):
        grow = infos[s] / infos[s - 1]
        for k, name in enumerate(names):
            now, before = samples[s * per + k], samples[(s - 1) * per + k]
            print("  %s, %d -> %d units (%.1fx .debug_info): %.2f (CPU %.2f)"
                  % (name, int(args.sizes.split(",")[s - 1]),
                     int(args.sizes.split(",")[s]), grow,
                     median(now, 0) / median(before, 0) / grow,
                     median(now, 1) / median(before, 1) / grow))
    last = programs[-1]
    for k, name in enumerate(names):
        a, b = samples[k], samples[(len(programs) - 1) * per + k]
        grow = infos[-1] / infos[0]
        print("  %s, first -> last (%.1fx .debug_info): %.2f (CPU %.2f)"
              % (name, grow, median(b, 0) / median(a, 0) / grow,
                 median(b, 1) / median(a, 1) / grow))

    # break + run + bt on the largest program.
    prog, target = last
    sides = [lambda k=kez: timed(kez_argv(k, prog, "break " + target, "run",
                                          "bt"), b"#1 ")
             for kez in kezzes]
    sides.append(lambda: timed([prog]))
    samples = rounds.interleave(n, *sides)
    print()
    print("break %s, run, bt on %s, against the program run alone"
          % (target, prog))
    for unit, i in (("s, wall", 0), ("peak RSS, MB", 2)):
        rounds.print_header(unit)
        for k, name in enumerate(names):
            rounds.print_row(name, [x[i] for x in samples[k]],
                             [x[i] for x in samples[-1]])

    # info functions REGEX on each size, against nm's listing of the same
    # functions: what stays resident once every unit is read in.
    sides = []
    for prog, target in programs:
        for kez in kezzes:
            sides.append(lambda k=kez, p=prog, t=target: timed(
                kez_argv(k, p, "info functions ^%s$" % t), t.encode()))
        sides.append(lambda p=prog, t=target: timed(
            ["nm", "--defined-only", p], (" T %s\n" % t).encode()))
    samples = rounds.interleave(n, *sides)
    function_samples = samples
    for s, (prog, target) in enumerate(programs):
        print()
        print("info functions ^%s$ on %s (%d lines), against nm"
              % (target, prog, lines_of(prog)))
        for unit, i in (("s, wall", 0), ("peak RSS, MB", 2)):
            rounds.print_header(unit)
            anchor = [x[i] for x in samples[s * per + len(kezzes)]]
            for k, name in enumerate(names):
                rounds.print_row(name, [x[i] for x in samples[s * per + k]],
                                 anchor)
    print()
    print("growth of the median peak RSS of info functions per 1x more "
          "lines (1.0 is linear)")
    for s in range(1, len(programs)):
        grow = lines_of(programs[s][0]) / lines_of(programs[s - 1][0])
        for k, name in enumerate(names):
            now, before = samples[s * per + k], samples[(s - 1) * per + k]
            print("  %s, %s -> %s units (%.1fx lines): %.2f"
                  % (name, args.sizes.split(",")[s - 1],
                     args.sizes.split(",")[s], grow,
                     median(now, 2) / median(before, 2) / grow))

    # info functions ^f1_1 against the start-up alone, on each size; what
    # it lists against nm's names of the same prefix.
    prefix = "f1_1"
    sides = []
    for prog, _ in programs:
        for kez in kezzes:
            sides.append(lambda k=kez, p=prog: timed(
                kez_argv(k, p, "info functions ^" + prefix),
                b"int %s(int);" % prefix.encode()))
            sides.append(lambda k=kez, p=prog: timed(kez_argv(k, p, "echo")))
    samples = rounds.interleave(n, *sides)
    # Checked after the runs: the outputs read here would make this
    # process, and so the peak RSS of each child it starts, bigger.
    for prog, _ in programs:
        out = subprocess.run(kez_argv(kezzes[0], prog, "info functions ^"
                                      + prefix),
                             capture_output=True, text=True).stdout
        listed = set(re.findall(r"^int (%s\w*)\(int\);$" % prefix, out,
                                re.M))
        nm = subprocess.run(["nm", "--defined-only", prog],
                            capture_output=True, text=True).stdout
        want = {w[2] for w in (x.split() for x in nm.splitlines())
                if len(w) == 3 and w[1] in "Tt" and w[2].startswith(prefix)}
        if listed != want:
            sys.exit("info functions ^%s on %s: %d listed, nm has %d"
                     % (prefix, prog, len(listed), len(want)))
    per = 2 * len(kezzes)
    lines = [lines_of(p) for p, _ in programs]
    for s, (prog, _) in enumerate(programs):
        print()
        print("info functions ^%s (%d functions, as nm lists) on %s (%d "
              "lines), against the start-up alone"
              % (prefix, len(want), prog, lines[s]))
        rounds.print_header("s, wall")
        for k, name in enumerate(names):
            rounds.print_row(name, [x[0] for x in samples[s * per + 2 * k]],
                             [x[0] for x in samples[s * per + 2 * k + 1]])

    def exponent(series):
        """The slope of log(time) over log(lines), least squares."""
        xs = [math.log(x) for x in lines]
        ys = [math.log(y) for y in series]
        mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
        return (sum((x - mx) * (y - my) for x, y in zip(xs, ys))
                / sum((x - mx) ** 2 for x in xs))

    if len(programs) > 1:
        print()
        print("growth exponent of the median wall time with the lines "
              "(fitted through %d sizes)" % len(programs))
        for k, name in enumerate(names):
            search = [median(samples[s * per + 2 * k], 0)
                      for s in range(len(programs))]
            start = [median(samples[s * per + 2 * k + 1], 0)
                     for s in range(len(programs))]
            print("  %s: info functions ^%s %.2f, start-up %.2f"
                  % (name, prefix, exponent(search), exponent(start)))
        # What each more line of program costs in peak memory, between
        # the two largest sizes.
        print()
        print("peak RSS per line of program between the two largest sizes "
              "(median, bytes a line)")
        lines_more = lines[-1] - lines[-2]
        for k, name in enumerate(names):
            def slope(first, last):
                return (median(last, 2) - median(first, 2)) * 1048576 \
                    / lines_more
            last, before = len(programs) - 1, len(programs) - 2
            print("  %s: start-up %.1f, info line %.1f, info functions "
                  "^FUNC$ %.1f"
                  % (name,
                     slope(samples[before * per + 2 * k + 1],
                           samples[last * per + 2 * k + 1]),
                     slope(line_samples[before * (len(kezzes) + 1) + k],
                           line_samples[last * (len(kezzes) + 1) + k]),
                     slope(function_samples[before * (len(kezzes) + 1) + k],
                           function_samples[last * (len(kezzes) + 1) + k])))

    if args.no_search:
        return
    # info functions . against nm -l.
    folder = os.path.join(work, "search")
    os.makedirs(folder, exist_ok=True)
    sprog = os.path.join(folder, "prog")
    if not os.path.exists(sprog):
        sprog = symbol_search_bench.generate(folder, 200, 1000)
    sides = [lambda k=kez: timed(kez_argv(k, sprog, "info functions ."),
                                 b"fn199_999")
             for kez in kezzes]
    sides.append(lambda: timed(["nm", "-l", "--defined-only", sprog]))
    samples = rounds.interleave(n, *sides)
    print()
    print("info functions . on %s (200,000 functions), against nm -l" % sprog)
    for unit, i in (("s, wall", 0), ("peak RSS, MB", 2)):
        rounds.print_header(unit)
        for k, name in enumerate(names):
            rounds.print_row(name, [x[i] for x in samples[k]],
                             [x[i] for x in samples[-1]])
    load = rounds.load_average()
    print()
    print("load average at the end %s" % load)


if __name__ == "__main__":
    main()
