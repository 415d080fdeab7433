"""Partial symbol tables built on many threads: the tables, the listings
made from them and the messages of their reading are the same as when
one thread builds them ("maintenance set dwarf2 worker-threads"), on
programs of many units (C, C++, units with address ranges, refused
units of version 5; plain and position-independent) and on the other
DWARF fixtures (type units, split DWARF, an alternate file, compressed
sections)."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_DWARF_FIXTURES", "")

# What is listed from the partial symbol tables, or through them.
LISTINGS = (
    "maint info psymtabs", "info functions .", "info variables .",
    "info types .", "info line first_150", "info address counter_151",
    "info line other_function", "info scope main", "info sources")

# Heap addresses of the debugger's own objects, which differ from run to
# run (the programs' addresses are shorter).
POINTER = re.compile(r"0x[0-9a-f]{9,}")


class DwarfWorkers(KezTestCase):
    def listings(self, program, workers):
        """Standard output and error of dumping and listing the symbols of
        PROGRAM with partial symbol tables built by WORKERS threads, and
        the dump itself; the debugger's own addresses masked."""
        dump = os.path.join(self.tmp, "psymbols-%d" % workers)
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent",
                "-iex", "maint set dwarf2 worker-threads %d" % workers,
                "-iex", "set complaints 1000",
                "-ex", "maint print psymbols " + dump]
        for c in LISTINGS:
            argv += ["-ex", c]
        argv.append(program)
        proc = self.run_kez(*argv, timeout=240)
        with open(dump) as f:
            text = f.read()
        return (POINTER.sub("PTR", proc.stdout),
                POINTER.sub("PTR", proc.stderr), POINTER.sub("PTR", text))

    def check_same(self, name):
        program = os.path.join(FIXTURES, name)
        one = self.listings(program, 1)
        many = self.listings(program, 8)
        for what, a, b in zip(("stdout", "stderr", "psymbols"), one, many):
            self.assertEqual(a, b, "%s of %s" % (what, name))
        self.assertIn("Partial symtab for source file", one[2])
        return one

    def test_many_units(self):
        for name in ("units/units", "units/units-pie"):
            with self.subTest(program=name):
                out, err, dump = self.check_same(name)
                # The functions of every unit the debugger reads (all but
                # those of version 5, every twentieth from the thirteenth)
                # against the symbol table; C++ units' by their demangled
                # names.
                nm = subprocess.run(["nm", "-C", "--defined-only",
                                     os.path.join(FIXTURES, name)],
                                    capture_output=True, text=True,
                                    check=True).stdout
                firsts = sorted(set(re.findall(r" T (first_\d+)(?:\(int\))?$",
                                               nm, re.M)))
                self.assertEqual(len(firsts), 200)
                read = [f for f in firsts if int(f[6:]) % 20 != 13]
                debug = out.split("Non-debugging symbols:")[0]
                listed = set(re.findall(r"\b(first_\d+)\(int\);", debug))
                self.assertEqual(sorted(listed), read)
                self.assertIn("int first_7(int);", debug)
                # The version 5 units are refused, once.
                self.assertEqual(len(re.findall(r"wrong version", err)), 1)
                self.assertEqual(dump.count("Partial symtab for source file"),
                                 len(read) + 1)

    def test_global_completing_a_declaration_in_a_function(self):
        # The helpers read the DIEs within the functions of a C unit
        # without keeping them: the global whose name and type come from
        # a declaration inside a function is still found.
        out, err, dump = self.check_same("inner")
        self.assertIn("File inner-a.s:\nint shared_var;", out)
        self.assertIn("File inner-b.s:\nint plain_var;", out)
        self.assertIn("shared_var", dump)

    def test_setting(self):
        p = self.run_kez("-batch", "-nx",
                         "-ex", "maint show dwarf2 worker-threads",
                         "-ex", "maint set dwarf2 worker-threads 3",
                         "-ex", "maint show dwarf2 worker-threads")
        self.assertEqual(p.stderr, "")
        lines = p.stdout.splitlines()
        self.assertRegex(lines[0], r"^The number of threads that build the "
                         r"partial symbol tables of a file is one per core, "
                         r"eight at most \([1-8]\)\.$")
        self.assertEqual(lines[1], "The number of threads that build the "
                         "partial symbol tables of a file is 3.")

    def test_other_fixtures(self):
        # (The sections of the compressed programs are expanded, not
        # read ahead from the file as they lie there.)
        for name in ("prog", "prog-pie", "mixed", "mixed-first", "types",
                     "prog-split", "dwz/prog-a", "scopes-O2", "physnames",
                     "classes/classes", "prog-zlib", "prog-zstd"):
            with self.subTest(program=name):
                self.check_same(name)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
