#!/usr/bin/python3
"""A breakpoint in one huge compilation unit (not run by ctest).

Generates a program of one C unit of FUNCS small functions (20,000 by
default, about 240,000 lines: a structure, a static variable and a
function each) and "main" in a unit of its own (-g -gdwarf-4 -O0), and a
second, PIE at -O2, of one unit of 6,000 groups (about 108,000 lines) of
a structure, a static variable, a static helper inlined into a function
with nested blocks, locals of types shared by the whole unit, and a
function inlined into the last one; and a third, at -O2, of one unit of
MODULES modules (240 by default, about 278,000 lines) shaped like the
amalgamation of a real library: comments, each module's types, static
helpers inlined all over the unit, nested blocks with many locals, a
huge function ("vm_exec") in the middle and a small exported one
("lib_version") at the end.  It then measures on each, for every
debugger named on the command line, in fresh runs interleaved round by
round:
- the start-up alone ("echo"), the anchor;
- "break fN" on a function near the end of the huge unit;
- "break fN", "run" and "bt".
The fourth program is a real one: the shell of the SQLite amalgamation
(sqlite3.c, about 228,000 lines in one unit, with shell.c), built here at
-O2 -g -gdwarf-4 from the sources the npm peers of scripts/install-npm-peers
bring (test-peers/node_modules at the top of the tree, or --sqlite DIR,
or KEZ_BENCH_SQLITE); its rows are "break sqlite3VdbeExec" (the huge
function, hit by running one statement) and "break sqlite3_libversion"
(a small one inlined into others, hit by "-version").

Each row prints wall time and peak RSS against the start-up of the same
debugger (best, median and paired ratios).  The targets: "break" at most
1.2x the start-up in time and 1.3x in peak memory (1.5x in both on the
third and fourth programs), break+run+bt at most 2x in time.

Usage: [BENCH_ROUNDS=N] huge_unit_bench.py [--funcs N] [--modules N]
       [--sqlite DIR] [--work DIR] KEZ [KEZ...]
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


# The shared part of the amalgamation-like unit: its types and the small
# helpers that every module of it inlines.
AMALGAMATION_HEAD = """\
#include <string.h>
typedef unsigned char u8;
typedef unsigned int u32;
typedef long long i64;
typedef struct Mem { union { i64 i; double r; } u; u32 flags; int n;
  char *z; struct Mem *pScopy; } Mem;
typedef struct Op { u8 opcode; int p1, p2, p3; union { int i; Mem *pMem;
  void *p; } p4; } Op;
typedef struct Vm { Op *aOp; Mem *aMem; int nOp; int pc; int rc;
  i64 nChange; char *zErr; struct Vm *pNext; } Vm;
typedef struct Page { u8 *aData; u32 pgno; int nCell; struct Page *pParent;
  u8 isLeaf, intKey; } Page;
typedef struct Cursor { Page *apPage[20]; int iPage; i64 nKey; void *pKey;
  u8 eState, curFlags; } Cursor;
enum state { ST_VALID, ST_INVALID, ST_REQUIRESEEK, ST_FAULT };
extern volatile int g_sink;
volatile int g_sink;
static inline u32 get4byte (const u8 *p)
{
  return ((u32) p[0] << 24) | ((u32) p[1] << 16) | ((u32) p[2] << 8) | p[3];
}
static inline void put4byte (u8 *p, u32 v)
{
  p[0] = (u8) (v >> 24); p[1] = (u8) (v >> 16);
  p[2] = (u8) (v >> 8); p[3] = (u8) v;
}
static inline int strlen30 (const char *z)
{
  if (z == 0)
    return 0;
  return 0x3fffffff & (int) strlen (z);
}
static inline int mem_is_null (const Mem *p) { return (p->flags & 1) != 0; }
static inline void mem_set_int (Mem *p, i64 v)
{
  p->u.i = v;
  p->flags = 4;
}
"""


def write_amalgamation_module(out, m, funcs):
    """Module M of the amalgamation-like unit: its own types, static
    helpers inlined into its functions (and the shared ones), and FUNCS
    functions with nested blocks and many locals, between comments."""
    out.write("/" + "*" * 60 + "\n** Module %d.\n**\n" % m)
    out.write("** The routines of this module.\n" * 6 + "*/\n")
    out.write("typedef struct Mod%d { int a%d; i64 b; Page *pPage; Mem aReg[%d];"
              " struct Mod%d *pNext; } Mod%d;\n" % (m, m, m % 4 + 1, m, m))
    out.write("struct ModCfg%d { const char *zName; int (*xStep) (Mod%d *, int);"
              " u32 mask; };\n" % (m, m))
    out.write("static int mod%d_counter;\n" % m)
    out.write("/*\n** Check a cell of a page of module %d.\n*/\n"
              "static int mod%d_cell_check (Page *pPage, int iCell)\n{\n"
              "  u8 *pCell = pPage->aData + 4 * iCell;\n"
              "  u32 v = get4byte (pCell);\n"
              "  if (v > (u32) pPage->nCell)\n    {\n"
              "      int nOver = (int) v - pPage->nCell;\n"
              "      put4byte (pCell, (u32) nOver);\n"
              "      return nOver + mod%d_counter;\n    }\n"
              "  return (int) v;\n}\n" % (m, m, m))
    for f in range(funcs):
        name = "mod%d_step%d" % (m, f)
        linkage = "static " if f % 3 else ""
        out.write("/*\n** Step %d of module %d: walk the pages of P, checking"
                  " each cell,\n** and keep the count of those over their"
                  " limit in P's\n** registers.  Returns the count.\n*/\n"
                  % (f, m))
        out.write("%sint %s (Mod%d *p, int n)\n{\n" % (linkage, name, m))
        out.write("  int i, rc = 0;\n  i64 nTotal = 0;\n"
                  "  Page *pPage = p->pPage;\n  Mem *pReg = &p->aReg[0];\n"
                  "  const char *zName = \"%s\";\n" % name)
        out.write("  for (i = 0; i < n && pPage != 0; i++)\n    {\n"
                  "      int iCell = i %% (pPage->nCell + 1);\n"
                  "      int nOver = mod%d_cell_check (pPage, iCell);\n"
                  "      if (nOver > %d)\n        {\n"
                  "          i64 iKey = (i64) nOver * %d;\n"
                  "          u32 mask = (u32) iKey & 0x%x;\n"
                  "          if (mask != 0)\n            {\n"
                  "              Mem tmp;\n"
                  "              mem_set_int (&tmp, iKey + mask);\n"
                  "              nTotal += tmp.u.i;\n"
                  "              rc |= mem_is_null (pReg);\n"
                  "            }\n"
                  "          else\n            {\n"
                  "              int nLen = strlen30 (zName);\n"
                  "              nTotal -= nLen;\n            }\n"
                  "        }\n"
                  "      pPage = pPage->pParent;\n    }\n"
                  % (m, f % 5, f + 3, (f * 37 + m) % 255 + 1))
        if f % 4 == 0:
            out.write("  switch (n & 3)\n    {\n"
                      "    case 0:\n      {\n"
                      "        int nCopy = p->a%d;\n"
                      "        g_sink = nCopy;\n        break;\n      }\n"
                      "    case 1:\n      {\n"
                      "        i64 iSaved = p->b;\n"
                      "        p->b = iSaved + nTotal;\n        break;\n"
                      "      }\n    default:\n      break;\n    }\n" % m)
        out.write("  mod%d_counter += rc;\n" % m)
        out.write("  mem_set_int (pReg, nTotal);\n  return rc + (int) nTotal;\n"
                  "}\n\n")
    out.write("int mod%d_run (Mod%d *p, int n)\n{\n  int rc = 0;\n" % (m, m))
    for f in range(0, funcs, 7):
        out.write("  rc += mod%d_step%d (p, n);\n" % (m, f))
    out.write("  return rc;\n}\n")


def write_vm_exec(out, cases):
    """The huge function of the unit: a loop over a switch of CASES
    cases, each a block with locals of its own."""
    out.write("/*\n** Execute the program of VM.\n*/\n"
              "int vm_exec (Vm *p)\n{\n"
              "  Op *aOp = p->aOp;\n  Mem *aMem = p->aMem;\n"
              "  int rc = 0;\n  i64 nVmStep = 0;\n  Op *pOp;\n"
              "  for (pOp = &aOp[p->pc]; pOp < &aOp[p->nOp]; pOp++)\n    {\n"
              "      nVmStep++;\n      switch (pOp->p3)\n        {\n")
    for c in range(cases):
        out.write("        case %d:\n          {\n"
                  "            Mem *pIn%d = &aMem[pOp->p1];\n"
                  "            Mem *pOut%d = &aMem[pOp->p2];\n"
                  "            i64 iA%d = pIn%d->u.i;\n"
                  "            if (mem_is_null (pIn%d))\n              {\n"
                  "                int nNull%d = pOp->p3 + %d;\n"
                  "                g_sink = nNull%d;\n"
                  "                break;\n              }\n"
                  "            mem_set_int (pOut%d, iA%d * %d + pOp->p3);\n"
                  "            break;\n          }\n"
                  % (c, c, c, c, c, c, c, c, c, c, c, c + 1))
    out.write("        default:\n          rc = 1;\n          break;\n"
              "        }\n    }\n  p->nChange += nVmStep;\n"
              "  return rc;\n}\n")


def generate_amalgamation(work, modules):
    """The third program under WORK (kept between runs): one unit of
    MODULES modules of 24 functions each (about 270,000 lines at 500),
    shaped like an amalgamation of a real library at -O2: comments, types
    of each module, static helpers inlined all over the unit, nested
    blocks with many locals, a huge function in the middle of the unit
    and a small exported one near its end; and its two targets."""
    folder = os.path.join(work, "amalgamation%d" % modules)
    prog = os.path.join(folder, "prog")
    targets = ("vm_exec", "lib_version")
    if os.path.exists(prog):
        return prog, targets
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "amalgamation.c"), "w") as out:
        out.write(AMALGAMATION_HEAD)
        for m in range(modules):
            write_amalgamation_module(out, m, 24)
            if m == modules // 2:
                write_vm_exec(out, 1000)
        out.write("const char *lib_version (void) { return \"3.0.%d\"; }\n"
                  % modules)
    with open(os.path.join(folder, "main.c"), "w") as out:
        out.write(AMALGAMATION_HEAD.split("extern")[0] +
                  "int vm_exec (Vm *p);\nconst char *lib_version (void);\n"
                  "int main (void)\n{\n  Mem aMem[4];\n  Op aOp[2];\n"
                  "  Vm vm;\n  memset (aMem, 0, sizeof aMem);\n"
                  "  memset (aOp, 0, sizeof aOp);\n"
                  "  memset (&vm, 0, sizeof vm);\n"
                  "  vm.aOp = aOp;\n  vm.aMem = aMem;\n  vm.nOp = 2;\n"
                  "  return vm_exec (&vm) + (lib_version ()[0] != '3');\n}\n")
    subprocess.run(["gcc", "-g", "-gdwarf-4", "-O2", "-o", "prog.tmp",
                    "main.c", "amalgamation.c"], cwd=folder, check=True)
    os.rename(prog + ".tmp", prog)
    return prog, targets


# Where scripts/install-npm-peers leaves the SQLite amalgamation, under
# the top of the tree.
SQLITE_SOURCES = os.path.join(
    "test-peers", "node_modules", "sqlite3", "build", "Release", "obj", "gen",
    "sqlite-autoconf-3310100")


def default_sqlite_sources():
    """The amalgamation's folder: KEZ_BENCH_SQLITE, else where the npm
    peers of the tree put it."""
    return os.environ.get("KEZ_BENCH_SQLITE") or os.path.join(
        HERE, "..", "..", SQLITE_SOURCES)


def build_sqlite_shell(work, sources):
    """The shell of the SQLite amalgamation in SOURCES, built under WORK
    (kept between runs) at -O2 -g -gdwarf-4, and its targets, each with
    the arguments of a run that reaches it."""
    targets = (("sqlite3VdbeExec", ":memory: \"select 1\""),
               ("sqlite3_libversion", "-version"))
    folder = os.path.join(work, "sqlite-shell")
    prog = os.path.join(folder, "sqlite3")
    if os.path.exists(prog):
        return prog, targets
    for name in ("sqlite3.c", "shell.c", "sqlite3.h"):
        if not os.path.exists(os.path.join(sources, name)):
            sys.exit("no %s in %s: run scripts/install-npm-peers or name"
                     " the amalgamation's folder with --sqlite" %
                     (name, sources))
    os.makedirs(folder, exist_ok=True)
    subprocess.run(["gcc", "-O2", "-g", "-gdwarf-4", "-DSQLITE_THREADSAFE=0",
                    "-I", sources, "-o", prog + ".tmp",
                    os.path.join(sources, "shell.c"),
                    os.path.join(sources, "sqlite3.c"), "-ldl", "-lm"],
                   cwd=folder, check=True, stderr=subprocess.DEVNULL)
    os.rename(prog + ".tmp", prog)
    return prog, targets


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--funcs", type=int, default=20000)
    parser.add_argument("--modules", type=int, default=240)
    parser.add_argument("--sqlite", default=default_sqlite_sources())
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
        measure(kezzes, n, prog, target, (1.2, 1.3))
    prog, targets = generate_amalgamation(work, args.modules)
    for target in targets:
        measure(kezzes, n, prog, target, (1.5, 1.5))
    prog, targets = build_sqlite_shell(work, os.path.abspath(args.sqlite))
    for target, run_args in targets:
        measure(kezzes, n, prog, target, (1.5, 1.5), "run " + run_args)


def measure(kezzes, n, prog, target, goals, run="run"):
    """The rows of a breakpoint at TARGET in PROG, each debugger of
    KEZZES against its own start-up; GOALS are the targets of "break" in
    time and in memory, RUN the command that runs PROG."""
    print()
    print("%s: a breakpoint at %s (target: at most %sx the start-up in time"
          " and %sx in memory; break, run, bt at most 2x in time)"
          % (prog, target, goals[0], goals[1]))
    sides = []
    for kez in kezzes:
        sides.append(lambda k=kez: timed(kez_argv(k, prog, "echo")))
        sides.append(lambda k=kez: timed(
            kez_argv(k, prog, "break " + target), b"Breakpoint 1 at"))
        sides.append(lambda k=kez: timed(
            kez_argv(k, prog, "break " + target, run, "bt"), b"#1 "))
    samples = rounds.interleave(n, *sides)
    for k, kez in enumerate(kezzes):
        start, brk, brb = samples[3 * k:3 * k + 3]
        print()
        print("%s, against its own start-up" % kez)
        for unit, i, goal, run_goal in (("s, wall", 0, goals[0], 2),
                                        ("peak RSS, MB", 2, goals[1], None)):
            rounds.print_header(unit)
            rounds.print_row("start-up", [x[i] for x in start])
            rounds.print_row("break %s (target %s)" % (target, goal),
                             [x[i] for x in brk], [x[i] for x in start])
            rounds.print_row("break, run, bt" + (
                " (target %s)" % run_goal if run_goal else ""),
                [x[i] for x in brb], [x[i] for x in start])


if __name__ == "__main__":
    main()
