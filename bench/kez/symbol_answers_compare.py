#!/usr/bin/python3
"""Whether two builds of the debugger give the same answers about symbols
(not run by ctest): a check to run beside the memory benches when the
symbol tables change shape.

On the generated program of dwarf_scale_bench.py (UNITS x 2,352 lines,
1,000 units by default: 2.35M lines), on the -O2 program of one huge unit
shaped like a library's amalgamation of huge_unit_bench.py (MODULES
modules, 240 by default: 278k lines) and on a real program (the first
debugger itself, or --real PROG), runs the same commands in batch mode
under each debugger: info functions, info variables, info types, info
line, break, run and bt, info scope, ptype, info address and
"maintenance print psymbols", and compares the outputs byte for byte,
after masking what differs from one run to the next (host and stack
addresses, process numbers, thread events).  Exits with 1 and prints the
first differing lines when any differs.

Usage: symbol_answers_compare.py [--units N] [--modules N] [--work DIR]
       [--sqlite DIR] [--real PROG] KEZ_BEFORE KEZ_AFTER
"""
import argparse
import difflib
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import dwarf_scale_bench  # noqa: E402
import huge_unit_bench  # noqa: E402
from symbol_search_bench import kez_argv  # noqa: E402

# What differs from run to run: the host addresses of the debugger's own
# objects in the psymbols dump, the stack addresses and the process
# numbers of a run, and which threads the program started and ended
# meanwhile.
VARYING = re.compile(r"0x(?:0000)?(?:5[0-9a-f]|7f)[0-9a-f]{10}\b|process \d+")
THREAD_EVENT = re.compile(r"^\[(?:New )?Thread [^]]*\]$\n?", re.M)


def answers(kez, prog, commands, dump=None):
    """The output of COMMANDS under KEZ on PROG, and of the psymbols dump
    when DUMP (a file name) is given."""
    argv = kez_argv(kez, prog, *commands)
    if dump is not None:
        argv[-1:-1] = ["-ex", "maintenance print psymbols " + dump]
    out = subprocess.run(argv, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, check=False).stdout
    text = out.decode("utf-8", "replace")
    if dump is not None:
        with open(dump, encoding="utf-8", errors="replace") as f:
            text += f.read()
        os.unlink(dump)
    return VARYING.sub("(varies)", THREAD_EVENT.sub("", text))


def compare(name, before, after):
    if before == after:
        print("%s: same (%d lines)" % (name, before.count("\n")))
        return True
    print("%s: DIFFERENT" % name)
    diff = difflib.unified_diff(before.splitlines(), after.splitlines(),
                                "before", "after", lineterm="", n=1)
    for i, line in enumerate(diff):
        if i >= 40:
            print("  ...")
            break
        print("  " + line)
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--units", type=int, default=1000)
    parser.add_argument("--work")
    parser.add_argument("--modules", type=int, default=240)
    parser.add_argument("--real")
    parser.add_argument("--sqlite",
                        default=huge_unit_bench.default_sqlite_sources())
    parser.add_argument("before")
    parser.add_argument("after")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="kez-answers-")
    os.makedirs(work, exist_ok=True)
    before, after = (os.path.abspath(k) for k in (args.before, args.after))
    prog, target = dwarf_scale_bench.generate(work, args.units)
    last = args.units - 1
    real = os.path.abspath(args.real or args.before)
    huge, _ = huge_unit_bench.generate_amalgamation(work, args.modules)
    shell, _ = huge_unit_bench.build_sqlite_shell(
        work, os.path.abspath(args.sqlite))
    cases = [
        ("generated: info functions", prog,
         ["info functions", "info functions ^f%d_1" % last]),
        ("generated: info variables and types", prog,
         ["info variables", "info types s%d_" % last]),
        ("generated: info line, break, run, bt", prog,
         ["info line main", "info line " + target,
          "info line unit%04d.c:100" % last, "break " + target,
          "break unit0000.c:30", "run", "bt", "info locals", "info frame",
          "finish", "info source"]),
        ("generated: ptype, info scope, info address", prog,
         ["ptype struct s%d_5" % last, "ptype " + target,
          "whatis g0_7", "info scope " + target, "info address g%d_3" % last,
          "info symbol " + target, "list " + target]),
        ("huge unit: break, ptype, list, info scope", huge,
         ["break vm_exec", "break lib_version", "break mod120_run",
          "break mod3_cell_check", "break get4byte", "break mem_set_int",
          "info scope vm_exec", "list vm_exec", "ptype Vm",
          "ptype struct Mod7", "whatis mod5_counter", "ptype mod9_run",
          "info line mod200_run", "info address lib_version"]),
        ("huge unit: run, bt, info locals", huge,
         ["break vm_exec", "break lib_version", "break get4byte", "run",
          "bt", "info locals", "next", "next", "info locals", "continue",
          "bt", "info frame", "finish", "continue", "bt", "info locals"]),
        ("huge unit: searches and file lines", huge,
         ["break mod100_run", "info functions ^mod1[0-9]_run$",
          "info variables ^mod2_counter$", "info types Mod3",
          "break amalgamation.c:200000", "info line amalgamation.c:150000",
          "info source"]),
        ("sqlite shell: break, ptype, list, info scope", shell,
         ["break sqlite3VdbeExec", "break sqlite3_libversion",
          "break sqlite3BtreeNext", "break sqlite3VdbeMemRelease",
          "break get4byte", "info scope sqlite3VdbeExec",
          "info scope sqlite3_libversion", "list sqlite3VdbeExec",
          "list sqlite3_libversion", "ptype Vdbe", "ptype struct Mem",
          "ptype sqlite3VdbeExec", "whatis sqlite3_version",
          "info line sqlite3_libversion", "info address sqlite3VdbeExec",
          "info symbol sqlite3_libversion"]),
        ("sqlite shell: run, bt, info locals (VdbeExec)", shell,
         ["break sqlite3VdbeExec", 'run :memory: "select 1"', "bt",
          "info locals", "next", "next", "info locals", "up", "info locals",
          "info frame", "finish", "bt"]),
        ("sqlite shell: run, bt, info locals (libversion)", shell,
         ["break sqlite3_libversion", "run -version", "bt", "info locals",
          "finish", "info source"]),
        ("sqlite shell: searches", shell,
         ["info functions ^sqlite3_lib", "info variables ^sqlite3_version$",
          "info types ^Vdbe$", "break sqlite3.c:150000",
          "info line sqlite3.c:100000", "info source"]),
        ("real: info functions, variables, types", real,
         ["info functions", "info variables", "info types"]),
        ("real: info line, break, ptype, info scope", real,
         ["info line main", "break main", "ptype main", "whatis main",
          "info scope main", "info address main", "list main",
          "info source"]),
        ("real: run and bt", real,
         ["break main", "run", "bt", "info locals", "next", "step", "bt",
          "info frame", "up", "info locals", "finish"]),
    ]
    same = True
    for name, program, commands in cases:
        same &= compare(name, answers(before, program, commands),
                        answers(after, program, commands))
    for name, program in (("generated", prog), ("real", real)):
        dumps = [os.path.join(work, "psymbols-%d.txt" % i) for i in (0, 1)]
        same &= compare(name + ": maintenance print psymbols",
                        answers(before, program, [], dumps[0]),
                        answers(after, program, [], dumps[1]))
    sys.exit(0 if same else 1)


if __name__ == "__main__":
    main()
