#!/usr/bin/python3
"""A breakpoint in one huge compilation unit (not run by ctest).

Generates a program of one C unit of FUNCS small functions (20,000 by
default, about 240,000 lines: a structure, a static variable and a
function each) and "main" in a unit of its own (-g -gdwarf-4 -O0), and a
second, PIE at -O2, of one unit of 6,000 groups (about 108,000 lines) of
a structure, a static variable, a static helper inlined into a function
with nested blocks, locals of types shared by the whole unit, and a
function inlined into the last one; then measures on each, for every
debugger named on the command line, in fresh runs interleaved round by
round:
- the start-up alone ("echo"), the anchor;
- "break fN" on a function near the end of the huge unit;
- "break fN", "run" and "bt".
Each row prints wall time and peak RSS against the start-up of the same
debugger (best, median and paired ratios).  The targets: "break" at most
1.2x the start-up in time and 1.3x in peak memory, break+run+bt at most
2x in time.

Usage: [BENCH_ROUNDS=N] huge_unit_bench.py [--funcs N] [--work DIR]
       KEZ [KEZ...]
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import rounds  # noqa: E402
from dwarf_scale_bench import timed  # noqa: E402
from symbol_search_bench import kez_argv  # noqa: E402


def generate(work, funcs):
    """The program under WORK (kept between runs) and its target."""
    target = "f%d" % (funcs * 95 // 100)
    folder = os.path.join(work, "huge%d" % funcs)
    prog = os.path.join(folder, "prog")
    if os.path.exists(prog):
        return prog, target
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "huge.c"), "w") as out:
        for i in range(funcs):
            out.write("struct s%d { int a; long b; char c[%d]; };\n"
                      "static int g%d = %d;\n"
                      "int f%d (int x)\n{\n"
                      "  struct s%d l;\n"
                      "  l.a = x;\n"
                      "  l.b = x * 2L;\n"
                      "  l.c[0] = 0;\n"
                      "  if (x > 3)\n"
                      "    return l.a + g%d;\n"
                      "  return (int) l.b + l.c[0];\n}\n"
                      % (i, i % 7 + 1, i, i, i, i, i))
    with open(os.path.join(folder, "main.c"), "w") as out:
        out.write("int %s (int);\nint main (void) { return %s (2) - 4; }\n"
                  % (target, target))
    subprocess.run(["gcc", "-g", "-gdwarf-4", "-O0", "-no-pie", "-o",
                    "prog.tmp", "main.c", "huge.c"], cwd=folder, check=True)
    os.rename(prog + ".tmp", prog)
    return prog, target


def generate_structured(work, groups):
    """The second program under WORK (kept between runs) and its
    target."""
    target = "g%d" % (groups - 100)
    folder = os.path.join(work, "structured%d" % groups)
    prog = os.path.join(folder, "prog")
    if os.path.exists(prog):
        return prog, target
    os.makedirs(folder, exist_ok=True)
    types = ("typedef struct node { int v; struct node *next; } node_t;\n"
             "enum color { RED, GREEN, BLUE };\n"
             "union number { int i; float f; };\n"
             "typedef int (*callback_t) (int);\n"
             "struct pair { node_t first; enum color c; union number n;"
             " callback_t cb; };\n")
    with open(os.path.join(folder, "big.c"), "w") as out:
        out.write(types + "int shared_counter;\n")
        for i in range(groups):
            out.write(
                "static struct rec%d { int id; node_t n; double w[%d]; } r%d"
                " = { %d, { %d, 0 }, { 1.5 } };\n"
                "static int helper%d (int a) { return a + r%d.id; }\n"
                "int g%d (int x, struct pair *p)\n{\n"
                "  int total = helper%d (x);\n"
                "  if (x > 0)\n    {\n"
                "      node_t local = { x, 0 };\n"
                "      enum color c = (enum color) (x %% 3);\n"
                "      {\n        union number num;\n"
                "        num.i = local.v + (int) c;\n"
                "        total += num.i + p->first.v;\n      }\n    }\n"
                "  shared_counter += total;\n  return total;\n}\n"
                % (i, i % 5 + 1, i, i, i, i, i, i, i))
        out.write("int call_all (struct pair *p) { return %s (3, p); }\n"
                  % target)
    with open(os.path.join(folder, "main.c"), "w") as out:
        out.write(types + "int call_all (struct pair *p);\n"
                  "int main (void) { struct pair p = { { 7, 0 }, GREEN,"
                  " { 1 }, 0 }; return call_all (&p) == 0; }\n")
    subprocess.run(["gcc", "-g", "-gdwarf-4", "-O2", "-pie", "-fPIE", "-o",
                    "prog.tmp", "main.c", "big.c"], cwd=folder, check=True)
    os.rename(prog + ".tmp", prog)
    return prog, target


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--funcs", type=int, default=20000)
    parser.add_argument("--work")
    parser.add_argument("kez", nargs="+")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="kez-huge-unit-")
    kezzes = [os.path.abspath(k) for k in args.kez]
    n = rounds.count()
    load = rounds.load_average()
    print("%d rounds; load average %s on %d cores"
          % (n, load, os.cpu_count()))
    for prog, target in (generate(work, args.funcs),
                         generate_structured(work, 6000)):
        measure(kezzes, n, prog, target)


def measure(kezzes, n, prog, target):
    print()
    print("%s: a breakpoint at %s" % (prog, target))
    sides = []
    for kez in kezzes:
        sides.append(lambda k=kez: timed(kez_argv(k, prog, "echo")))
        sides.append(lambda k=kez: timed(
            kez_argv(k, prog, "break " + target), b"Breakpoint 1 at"))
        sides.append(lambda k=kez: timed(
            kez_argv(k, prog, "break " + target, "run", "bt"), b"#1 "))
    samples = rounds.interleave(n, *sides)
    for k, kez in enumerate(kezzes):
        start, brk, brb = samples[3 * k:3 * k + 3]
        print()
        print("%s, against its own start-up" % kez)
        for unit, i in (("s, wall", 0), ("peak RSS, MB", 2)):
            rounds.print_header(unit)
            rounds.print_row("start-up", [x[i] for x in start])
            rounds.print_row("break %s" % target, [x[i] for x in brk],
                             [x[i] for x in start])
            rounds.print_row("break, run, bt", [x[i] for x in brb],
                             [x[i] for x in start])


if __name__ == "__main__":
    main()
