#!/usr/bin/python3
"""Memory of minimal symbols (not run by ctest).

Generates a shared library of COUNT global functions (default 640,000;
names of 20 to 40 characters, one in eight a mangled C++ name, one in
sixteen a file-local function, one in sixteen a data object) from an
assembler file, and the same library with one call through a PLT (whose
entries are named from the dynamic symbols, read whole through BFD); then
runs the debugger in batch mode with "file LIB", "symbol-file LIB" and
"file" of the PLT library, interleaved round by round with a run that
loads nothing (the anchor), for BENCH_ROUNDS rounds (7 by default), and
prints the best (least) and median peak and resident memory of each
against the anchor's, and the bytes per symbol above the anchor (medians).

Usage: [BENCH_ROUNDS=N] minsym_memory_bench.py KEZ [COUNT] [WORKDIR]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "support"))
import rounds  # noqa: E402


def generate(work, count):
    asm = os.path.join(work, "minsyms.s")
    with open(asm, "w") as out:
        out.write("\t.text\n")
        for i in range(count):
            if i % 8 == 3:
                name = "_ZN5bench9namespace%dE6methodIiEvPKc" % i
            else:
                name = "bench_function_%07d_%s" % (i, "x" * (i % 16))
            if i % 16 == 5:
                out.write("\t.data\n\t.globl %s\n\t.type %s, @object\n"
                          "\t.size %s, 8\n%s:\n\t.quad %d\n\t.text\n"
                          % (name, name, name, name, i))
                continue
            if i % 16 != 7:
                out.write("\t.globl %s\n" % name)
            out.write("\t.type %s, @function\n%s:\n\tret\n\t.size %s, .-%s\n"
                      % (name, name, name, name))
    lib = os.path.join(work, "libminsyms.so")
    subprocess.run(["gcc", "-shared", "-nostdlib", "-o", lib, asm],
                   check=True)
    # The same library with one call through its PLT: its PLT entries are
    # named from the dynamic symbols, read whole.
    plt_asm = os.path.join(work, "minsyms-plt.s")
    with open(asm) as src, open(plt_asm, "w") as out:
        # Copied in pieces: what this script holds when it starts the
        # debugger counts in the debugger's peak.
        shutil.copyfileobj(src, out)
        out.write("\t.text\n\t.globl plt_caller\n"
                  "\t.type plt_caller, @function\nplt_caller:\n"
                  "\tcall puts@PLT\n\tret\n"
                  "\t.section .note.GNU-stack,\"\",@progbits\n")
    plt_lib = os.path.join(work, "libminsyms-plt.so")
    subprocess.run(["gcc", "-shared", "-o", plt_lib, plt_asm], check=True)
    return lib, plt_lib


def peak_rss(kez, commands):
    argv = [kez, "-batch", "-nx",
            "-ex", "set debug-file-directory /nonexistent"]
    for c in commands:
        argv += ["-ex", c]
    # What stays resident once the file is loaded.
    argv += ["-ex", "shell grep VmRSS /proc/$PPID/status"]
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    if status != 0:
        sys.exit("kez failed: %s" % out.decode(errors="replace"))
    text = out.decode(errors="replace")
    resident = 0
    for line in text.splitlines():
        if line.startswith("VmRSS:"):
            resident = int(line.split()[1]) * 1024
    return usage.ru_maxrss * 1024, resident, text


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    kez = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 640000
    work = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(
        prefix="minsym-bench-")
    # A work folder named on the command line may not exist yet.
    os.makedirs(work, exist_ok=True)
    lib, plt_lib = generate(work, count)
    nsyms = int(subprocess.run(
        "nm -D --defined-only %s | wc -l" % lib, shell=True,
        capture_output=True, text=True, check=True).stdout)
    allsyms = int(subprocess.run(
        "nm --defined-only %s | wc -l" % lib, shell=True,
        capture_output=True, text=True, check=True).stdout)
    print("library: %s, %d symbols (%d dynamic)" % (lib, allsyms, nsyms))
    cases = [("file", ["file " + lib, "info symbol bench_function_0000001_x"]),
             ("symbol-file", ["symbol-file " + lib,
                              "info symbol bench_function_0000001_x"]),
             ("file, with a PLT", ["file " + plt_lib,
                                   "info symbol bench_function_0000001_x"])]

    def side(commands):
        def run():
            peak, resident, out = peak_rss(kez, commands)
            if commands and "bench_function_0000001_x" not in out:
                sys.exit("symbol not found: %s" % out)
            return peak / 1048576.0, resident / 1048576.0
        return run

    n = rounds.count()
    samples = rounds.interleave(n, side([]),
                                *(side(commands) for _, commands in cases))
    anchor = samples[0]
    print("%d rounds; anchor: the debugger with nothing loaded" % n)
    for i, what in enumerate(("peak RSS", "resident after loading")):
        print()
        rounds.print_header("%s, MB" % what)
        base = [s[i] for s in anchor]
        for (name, _), ours in zip(cases, samples[1:]):
            rounds.print_row(name, [s[i] for s in ours], base)
    print()
    print("bytes per symbol above the anchor (medians):")
    for (name, _), ours in zip(cases, samples[1:]):
        line = []
        for i, what in enumerate(("peak", "resident")):
            extra = (statistics.median(s[i] for s in ours)
                     - statistics.median(s[i] for s in anchor))
            line.append("%s %.1f" % (what, extra * 1048576.0 / allsyms))
        print("  %-24s %s" % (name, ", ".join(line)))


if __name__ == "__main__":
    main()
