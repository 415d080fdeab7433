#!/usr/bin/python3
"""Start-up and symbol search on small real programs (not run by ctest),
where the debugger's fixed costs weigh most.

Builds, with gcc -g -gdwarf-4:
- "empty": a program of one line;
- "tool": a command-line tool of UNITS C files (24 by default, about 14k
  lines: the size of a directory lister with its support library), with
  its types, tables, static helpers and calls into the C library;
- "tool, debug file": the same tool stripped, its debug information in a
  separate file found by build ID in a private debug-file directory;
and takes each program given with --real (the debugger itself, built
with -gdwarf-4, is a fair one; so is a generated program of
dwarf_scale_bench.py, to see the same costs at a larger size).  On each
it runs in batch mode the start-up alone (loading PROG, then "echo"),
"info functions xyz" (a search that lists nothing: the cost of the
search itself) and "info functions ^main$", measuring wall time, CPU
time (user + system) and peak RSS (as /usr/bin/time sees it).

Given two debuggers or more, the first is the anchor: each row prints the
others against it (ratio below 1: smaller or faster), beside TARGET (0.85
by default: 15% less).  Given one, its figures alone.  The runs alternate
round by round for BENCH_ROUNDS rounds (7 by default).

Usage: [BENCH_ROUNDS=N] small_program_bench.py [--units N] [--work DIR]
       [--real PROG]... [--target X] KEZ [KEZ...]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import rounds  # noqa: E402

FUNCS = 24  # functions a unit of the tool


def write_unit(path, u, units):
    """One C file of the tool: a struct and an enum of its own, a table,
    static helpers and exported functions that call each other and the
    C library."""
    out = ["#include <stdio.h>", "#include <stdlib.h>",
           "#include <string.h>", "#include <ctype.h>", ""]
    out.append("enum kind%d { K%d_NONE, K%d_FILE, K%d_DIR, K%d_LINK };"
               % ((u,) * 5))
    out.append("struct entry%d {" % u)
    out.append("  const char *name;\n  enum kind%d kind;\n  long size;"
               "\n  unsigned flags : 4;\n  struct entry%d *next;\n};" % (u, u))
    out.append("static const char *const names%d[] = {" % u)
    out.append("  " + ", ".join('"n%d_%d"' % (u, i) for i in range(16)))
    out.append("};")
    out.append("int counter%d;" % u)
    out.append("static struct entry%d pool%d[64];" % (u, u))
    for f in range(FUNCS):
        name = "u%d_f%d" % (u, f)
        static = "static " if f % 3 == 1 else ""
        out.append("")
        out.append("%slong\n%s (const char *text, int width)" % (static, name))
        out.append("{")
        out.append("  long total = 0;")
        out.append("  struct entry%d *e = &pool%d[width & 63];" % (u, u))
        out.append("  for (size_t i = 0; text[i] != '\\0'; i++)")
        out.append("    {")
        out.append("      if (isdigit ((unsigned char) text[i]))")
        out.append("        total = total * 10 + (text[i] - '0');")
        out.append("      else if (text[i] == '%c')" % "abcdefgh"[f % 8])
        out.append("        total += (long) strlen (names%d[i & 15]);" % u)
        out.append("    }")
        out.append("  switch (e->kind)")
        out.append("    {")
        out.append("    case K%d_FILE: total += e->size; break;" % u)
        out.append("    case K%d_DIR: total -= width; break;" % u)
        out.append("    case K%d_LINK: e->flags = (unsigned) total; break;"
                   % u)
        out.append("    default: break;")
        out.append("    }")
        if f > 0:
            out.append("  if (width > 0)")
            out.append("    total += u%d_f%d (text, width - 1);" % (u, f - 1))
        if f == FUNCS - 1 and u + 1 < units:
            out.append("  {")
            out.append("    extern long u%d_f0 (const char *, int);" % (u + 1))
            out.append("    total += u%d_f0 (text, width / 2);" % (u + 1))
            out.append("  }")
        out.append("  counter%d += (int) total;" % u)
        out.append("  return total;")
        out.append("}")
    out.append("")
    out.append("static int\nby_size%d (const void *a, const void *b)" % u)
    out.append("{")
    out.append("  const struct entry%d *x = a, *y = b;" % u)
    out.append("  return (x->size > y->size) - (x->size < y->size);")
    out.append("}")
    out.append("")
    out.append("void\nu%d_report (FILE *stream)" % u)
    out.append("{")
    out.append("  char buf[64];")
    out.append("  snprintf (buf, sizeof buf, \"%%d\", counter%d);" % u)
    out.append("  fputs (buf, stream);")
    out.append("  qsort (pool%d, 64, sizeof pool%d[0], by_size%d);"
               % (u, u, u))
    out.append("}")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def build_tool(work, units):
    """The tool, and its stripped copy with a debug file in a private
    debug-file directory: (program, stripped program, debug directory)."""
    prog = os.path.join(work, "tool")
    stripped = os.path.join(work, "tool-stripped")
    debug_dir = os.path.join(work, "debug")
    if os.path.exists(stripped):
        return prog, stripped, debug_dir
    sources = []
    for u in range(units):
        path = os.path.join(work, "tool%02d.c" % u)
        write_unit(path, u, units)
        sources.append(path)
    main = os.path.join(work, "toolmain.c")
    with open(main, "w") as f:
        f.write("#include <stdio.h>\nlong u0_f0 (const char *, int);\n")
        f.write("".join("void u%d_report (FILE *);\n" % u
                        for u in range(units)))
        f.write("int\nmain (int argc, char **argv)\n{\n"
                "  long total = u0_f0 (argc > 1 ? argv[1] : \"\", argc);\n")
        f.write("".join("  u%d_report (stdout);\n" % u for u in range(units)))
        f.write("  return total == 42;\n}\n")
    sources.append(main)
    subprocess.run(["gcc", "-g", "-gdwarf-4", "-O1", "-Wl,--build-id", "-o",
                    prog] + sources, check=True)
    notes = subprocess.run(["readelf", "-n", prog], capture_output=True,
                           text=True, check=True).stdout
    build_id = re.search(r"Build ID: ([0-9a-f]+)", notes).group(1)
    debug_file = os.path.join(debug_dir, ".build-id", build_id[:2],
                              build_id[2:] + ".debug")
    os.makedirs(os.path.dirname(debug_file), exist_ok=True)
    subprocess.run(["objcopy", "--only-keep-debug", prog, debug_file],
                   check=True)
    subprocess.run(["objcopy", "--strip-debug", prog, stripped + ".tmp"],
                   check=True)
    os.rename(stripped + ".tmp", stripped)
    return prog, stripped, debug_dir


def build_empty(work):
    prog = os.path.join(work, "empty")
    if not os.path.exists(prog):
        with open(prog + ".c", "w") as f:
            f.write("int main (void) { return 0; }\n")
        subprocess.run(["gcc", "-g", "-gdwarf-4", "-o", prog, prog + ".c"],
                       check=True)
    return prog


def timed(argv, expect):
    """Wall time, CPU time and peak RSS (MB) of ARGV; exits when it fails
    or EXPECT is not in its output.  The output goes to a file, so that
    this process stays small."""
    with tempfile.TemporaryFile() as out:
        status, wall, cpu, peak = rounds.run_with_peak(
            argv, stdout=out, stderr=subprocess.STDOUT)
        out.seek(0)
        text = out.read()
    if status != 0 or expect not in text or peak == 0:
        sys.exit("%s failed (status %d): %s"
                 % (" ".join(argv), status,
                    text[-400:].decode(errors="replace")))
    return wall, cpu, peak


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--units", type=int, default=24)
    parser.add_argument("--work")
    parser.add_argument("--real", action="append", default=[])
    parser.add_argument("--target", type=float, default=0.85)
    parser.add_argument("kez", nargs="+")
    args = parser.parse_args()
    work = os.path.abspath(args.work or tempfile.mkdtemp(prefix="kez-small-"))
    os.makedirs(work, exist_ok=True)
    kezzes = [os.path.abspath(k) for k in args.kez]
    empty_dir = os.path.join(work, "no-debug")
    os.makedirs(empty_dir, exist_ok=True)

    tool, stripped, debug_dir = build_tool(work, args.units)
    programs = [("empty", build_empty(work), empty_dir),
                ("tool", tool, empty_dir),
                ("tool, debug file", stripped, debug_dir)]
    for real in args.real:
        programs.append(("real: " + os.path.basename(real),
                         os.path.abspath(real), empty_dir))
    commands = [("start-up", ["echo ready\\n"], b"ready"),
                ("info functions xyz", ["info functions xyz"],
                 b"All functions matching"),
                ("info functions ^main$", ["info functions ^main$"],
                 b'matching regular expression "^main$"')]

    n = rounds.count()
    print("%d rounds; load average at the start %s on %d cores"
          % (n, rounds.load_average(), os.cpu_count()))
    for i, kez in enumerate(kezzes):
        print("kez%d: %s" % (i, kez))
    if len(kezzes) > 1:
        print("anchor: kez0; target: the others at most %.2f of it"
              % args.target)
    for label, prog, directory in programs:
        for what, cmds, expect in commands:
            sides = []
            for kez in kezzes:
                argv = [kez, "-batch", "-nx", "-iex",
                        "set debug-file-directory " + directory]
                # What the command prints is checked.
                for c in cmds:
                    argv += ["-ex", c]
                argv.append(prog)
                sides.append(lambda a=argv, e=expect: timed(a, e))
            samples = rounds.interleave(n, *sides)
            print()
            print("%s (%s): %s" % (label, prog, what))
            for unit, i in (("s, wall", 0), ("s, CPU", 1),
                            ("peak RSS, MB", 2)):
                rounds.print_header(unit)
                for k in range(len(kezzes)):
                    mine = [x[i] for x in samples[k]]
                    if len(kezzes) == 1 or k == 0:
                        rounds.print_row("kez%d" % k, mine)
                        continue
                    rounds.print_row("kez%d (target %.2f)" % (k, args.target),
                                     mine, [x[i] for x in samples[0]])


if __name__ == "__main__":
    main()
