#!/usr/bin/python3
"""Start with a separate debug file of an unread DWARF version (not run by
ctest).

Generates FILES C files of FUNCS functions and structures each, links them
with -gdwarf-5 (the compiler's default version, which the reader does not
read), moves the debug information into a separate debug file found by
build ID (its sections compressed with zlib, as distributions ship them)
and strips the program; then measures the time from start to the end of
"file PROG" and the debugger's peak memory, against the same start with
the debug-file directory empty (the anchor: the program's own minimal
symbols, and nothing of the debug file).  A debug file the reader refuses
should cost little more than having none.  Then the same for the debug file
that the system ships for its C library, when it is installed under
/usr/lib/debug: a small program stopped at main, with that directory as the
debug-file directory against an empty one.  The two runs alternate for
BENCH_ROUNDS rounds (7 by default); best and median of each are printed
with the ratio of ours to the anchor.

Usage: [BENCH_ROUNDS=N] unread_debug_file_bench.py KEZ [FILES] [FUNCS]
       [WORKDIR]
"""
import os
import re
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
    objects = [src[:-2] + ".o" for src in sources]
    procs = []
    for src, obj in zip(sources, objects):
        procs.append(subprocess.Popen(["gcc", "-g", "-gdwarf-5", "-O0", "-c",
                                       "-o", obj, src]))
        if len(procs) >= 4:
            procs.pop(0).wait()
    for p in procs:
        p.wait()
    prog = os.path.join(work, "prog")
    subprocess.run(["gcc", "-no-pie", "-Wl,--build-id", "-o", prog] + objects,
                   check=True)
    notes = subprocess.run(["readelf", "-n", prog], capture_output=True,
                           text=True, check=True).stdout
    build_id = re.search(r"Build ID: ([0-9a-f]+)", notes).group(1)
    debug_file = os.path.join(work, "debug", ".build-id", build_id[:2],
                              build_id[2:] + ".debug")
    os.makedirs(os.path.dirname(debug_file))
    subprocess.run(["objcopy", "--only-keep-debug",
                    "--compress-debug-sections=zlib", prog, debug_file],
                   check=True)
    subprocess.run(["objcopy", "--strip-debug", prog], check=True)
    return prog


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
    files = int(argv[2]) if len(argv) > 2 else 300
    funcs = int(argv[3]) if len(argv) > 3 else 100
    work = argv[4] if len(argv) > 4 else tempfile.mkdtemp(
        prefix="unread-debug-bench-")
    os.makedirs(work, exist_ok=True)
    prog = os.path.join(work, "prog")
    if not os.path.exists(prog):
        prog = generate(work, files, funcs)
    debug_dir = os.path.join(work, "debug")
    empty = tempfile.mkdtemp(prefix="unread-debug-bench-empty-")

    def start(directory):
        return timed([kez, "-batch", "-nx", "-ex",
                      "set debug-file-directory " + directory,
                      "-ex", "file " + prog])

    n = rounds.count()
    refused, none = rounds.interleave(n, lambda: start(debug_dir),
                                      lambda: start(empty))
    print("program: %s, debug file under %s" % (prog, debug_dir))
    print("%d rounds; anchor: the same start without the debug file" % n)
    for i, unit in enumerate(("s", "peak RSS, MB")):
        print()
        rounds.print_header(unit)
        rounds.print_row("file with the debug file", [r[i] for r in refused],
                         [r[i] for r in none])

    system_dir = "/usr/lib/debug"
    if not system_library_debug_file(system_dir):
        print("\nno debug file of the C library under %s" % system_dir)
        return
    small = os.path.join(work, "small")
    with open(small + ".c", "w") as out:
        out.write("int main (void) { return 0; }\n")
    subprocess.run(["gcc", "-g", "-gdwarf-4", "-o", small, small + ".c"],
                   check=True)

    def stop_at_main(directory):
        return timed([kez, "-batch", "-nx", "-iex",
                      "set debug-file-directory " + directory,
                      "-ex", "break main", "-ex", "run", small])

    refused, none = rounds.interleave(n, lambda: stop_at_main(system_dir),
                                      lambda: stop_at_main(empty))
    print("\nbreak main, run: the C library's debug file under %s" %
          system_dir)
    for i, unit in enumerate(("s", "peak RSS, MB")):
        print()
        rounds.print_header(unit)
        rounds.print_row("run with the debug file", [r[i] for r in refused],
                         [r[i] for r in none])


def system_library_debug_file(directory):
    """Whether DIRECTORY holds the debug file of the C library that
    programs here run with, found by its build ID."""
    libc = subprocess.run(["gcc", "-print-file-name=libc.so.6"],
                          capture_output=True, text=True).stdout.strip()
    if not os.path.isabs(libc):
        return False
    notes = subprocess.run(["readelf", "-n", os.path.realpath(libc)],
                           capture_output=True, text=True).stdout
    found = re.search(r"Build ID: ([0-9a-f]+)", notes)
    return found is not None and os.path.exists(
        os.path.join(directory, ".build-id", found.group(1)[:2],
                     found.group(1)[2:] + ".debug"))


if __name__ == "__main__":
    main(sys.argv)
