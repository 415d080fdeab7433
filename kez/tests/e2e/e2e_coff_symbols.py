"""End-to-end tests of the COFF reader's full symbol tables on object
files written by coff_fixture.py with COFF debugging symbols, for the
x86-64 and the i386 machine types: functions with their blocks,
arguments, locals and register variables, structures, enumerations,
typedefs, arrays, the line-number table and the source listing.  nm and
the fixture's own tables are the oracles.  Damaged copies are refused
with the reader's messages."""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402
import coff_fixture  # noqa: E402

line_of = coff_fixture.line_of


def nm_addresses(path):
    out = subprocess.run(["nm", path], capture_output=True, text=True,
                         check=True).stdout
    return {m.group(3).lstrip("_"): int(m.group(1), 16)
            for m in re.finditer(r"^([0-9a-f]+) (\w) (\S+)$", out, re.M)}


class CoffSymbols(KezTestCase):
    machine = "x86-64"
    leading = ""

    def setUp(self):
        super().setUp()
        self.dir = tempfile.mkdtemp(prefix="kez-coff-")
        self.addCleanup(shutil.rmtree, self.dir)
        with open(os.path.join(self.dir, "coffprog.c"), "w") as f:
            f.write(coff_fixture.SOURCE)
        self.obj = self.write("coffprog.o", coff_fixture.build(self.machine))

    def write(self, name, data):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def kez(self, *commands, obj=None):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent", "-ex",
                "directory " + self.dir]
        for c in commands:
            argv += ["-ex", c]
        argv += [obj or self.obj]
        return self.run_kez(*argv, timeout=60)

    def test_bfd_reads_the_fixture(self):
        out = subprocess.run(["objdump", "-f", self.obj], capture_output=True,
                             text=True, check=True).stdout
        self.assertIn("file format pe-" + self.machine, out)
        found = nm_addresses(self.obj)
        self.assertEqual(found["add"], coff_fixture.ADD_START)
        self.assertEqual(found["main"], coff_fixture.MAIN_START)

    def test_functions_and_lines(self):
        inner = line_of("inner = sum * 2")
        r = self.kez("info functions", "info line %d" % inner,
                     "info line %d" % line_of("return r;"), "info source",
                     "list add")
        out = r.stdout + r.stderr
        self.assertRegex(r.stdout, r"File coffprog\.c:\nint add\(int, int\);"
                         r"\nint main\(\);", out)
        addr = dict((l, a) for a, l in coff_fixture.ADD_LINES
                    + coff_fixture.MAIN_LINES)
        self.assertRegex(r.stdout, r"Line %d of \"coffprog\.c\" starts at "
                         r"address 0x%x <add\+%d> and ends at 0x%x"
                         % (inner, addr[inner], addr[inner],
                            addr[line_of("return sum")]), out)
        ret = line_of("return r;")
        self.assertRegex(r.stdout, r"Line %d of \"coffprog\.c\" starts at "
                         r"address 0x%x <main\+%d>"
                         % (ret, addr[ret], addr[ret] - 0x20), out)
        self.assertIn("Compiled with COFF debugging format.", r.stdout)
        # The listing is centred on the function's first line.
        self.assertIn("%d\tint add (int a, int b)" % line_of("int add"),
                      r.stdout)
        self.assertIn("%d\t  sum = a + b;" % line_of("sum = a + b"),
                      r.stdout)

    def test_types(self):
        r = self.kez("ptype struct point", "ptype point_type",
                     "ptype enum color", "ptype enum sign",
                     "print (enum sign) -1", "print (enum color) 6",
                     "print sizeof (enum color)", "whatis table",
                     "print sizeof (table)", "whatis counter",
                     "info types point", "info variables")
        out = r.stdout + r.stderr
        point = "{\n    int x;\n    int y;\n}"
        self.assertIn("type = struct point " + point, r.stdout)
        self.assertEqual(r.stdout.count("struct point " + point), 2, out)
        self.assertIn("type = enum color {RED, GREEN = 5, BLUE}", r.stdout)
        self.assertIn("type = enum sign {NEG = -1, POS = 1}", r.stdout)
        self.assertIn("= NEG\n", r.stdout)
        self.assertIn("= BLUE\n", r.stdout)
        self.assertIn("= 4\n", r.stdout)
        self.assertIn("type = short [3][4]", r.stdout)
        self.assertIn("= 24\n", r.stdout)
        self.assertIn("type = int\n", r.stdout)
        self.assertRegex(r.stdout, r"int counter;\nshort table\[3\]\[4\];",
                         out)

    def test_files(self):
        # The second file, of declarations only, is named by the base of
        # the path name that fills its auxiliary entry, and covers no code
        # of the first.
        r = self.kez("info types hidden", "ptype handle",
                     "info line %d" % line_of("return sum"))
        out = r.stdout + r.stderr
        self.assertRegex(r.stdout, r"File coffprog\.c:\nstruct hidden;\n\n"
                         r"File otherfil\.c:\nstruct hidden;", out)
        self.assertIn("type = struct hidden {\n    int v;\n} *", r.stdout)
        self.assertIn("Line %d of \"coffprog.c\" starts at address"
                      % line_of("return sum"), r.stdout)

    def test_scopes(self):
        r = self.kez("info scope add", "info scope %d"
                     % line_of("inner = sum"), "info scope main",
                     "info address add")
        out = r.stdout + r.stderr
        self.assertIn("Scope for add:\n"
                      "Symbol a is an argument at stack/frame offset 8, "
                      "length 4.\n"
                      "Symbol b is an argument at stack/frame offset 12, "
                      "length 4.\n"
                      "Symbol sum is a local variable at frame offset -4, "
                      "length 4.\n", r.stdout)
        self.assertIn("Symbol inner is a local variable at frame offset -8, "
                      "length 4.\n", r.stdout)
        self.assertRegex(r.stdout, r"Symbol r is a local variable in "
                         r"register \$\w+, length 4\.", out)
        self.assertRegex(r.stdout, r"Symbol \"add\" is a function at "
                         r"address 0x0\.", out)

    def entry(self, data, name):
        """The offset of the symbol entry named NAME (inline) in DATA."""
        offset = data.find(name.encode().ljust(8, b"\0"))
        self.assertGreater(offset, 0, name)
        return offset

    def test_complaints(self):
        def unexpected_type(d):
            struct.pack_into("<H", d, self.entry(d, self.leading
                                                 + "counter") + 14, 11)

        def low_line_pointer(d):
            struct.pack_into("<I", d, self.entry(d, self.leading + "add")
                             + 18 + 8, 2)

        def bf_without_aux(d):
            d[self.entry(d, ".bf") + 17] = 0

        def bad_tag_index(d):
            struct.pack_into("<i", d, self.entry(d, self.leading + "table")
                             + 18, -3)

        def eb_without_bb(d):
            i = self.entry(d, ".bb")
            d[i:i + 3] = b".bx"

        cases = [
            (unexpected_type, "Unexpected type for symbol %scounter"
             % self.leading),
            (low_line_pointer, "Line number pointer 2 lower than start of "
             "line numbers"),
            (bf_without_aux, "`.bf' symbol %d has no aux entry"),
            (bad_tag_index, "Symbol table entry for %stable has bad tagndx "
             "value" % self.leading),
            (eb_without_bb, "`.ef' symbol without matching `.bf' symbol "
             "ignored starting at symnum"),
        ]
        for damage, complaint in cases:
            with self.subTest(complaint=complaint):
                data = bytearray(coff_fixture.build(self.machine))
                damage(data)
                if "%d" in complaint:
                    complaint = complaint % (
                        (self.entry(data, ".bf") - self.symbols_at(data))
                        // 18)
                path = self.write("damaged.o", bytes(data))
                r = self.run_kez("-batch", "-nx", "-iex",
                                 "set complaints 100", "-ex",
                                 "info functions", path, timeout=60)
                out = r.stdout + r.stderr
                self.assertIn(complaint, out)
                self.assertGreaterEqual(r.returncode, 0)
                # Reading went on: the functions are still there.
                self.assertRegex(r.stdout, r"int main\(\);", out)

    def symbols_at(self, data):
        return struct.unpack_from("<I", data, 8)[0]

    def test_damaged_copies(self):
        data = coff_fixture.build(self.machine)
        # ".ef" without ".bf".
        no_bf = self.write("no-bf.o", data.replace(b".bf\0", b".bx\0"))
        r = self.kez("info functions", obj=no_bf)
        self.assertIn("Bad coff function information.", r.stdout + r.stderr)
        # A string table whose last byte is not a terminator.
        bad_strings = self.write("bad-strings.o", data[:-1] + b"x")
        r = self.kez("info functions", obj=bad_strings)
        self.assertIn("can't get string table", r.stdout + r.stderr)
        # A symbol table that claims more entries than the file holds.
        truncated = self.write("truncated.o", data[:-40])
        r = self.kez("info functions", obj=truncated)
        self.assertRegex(r.stdout + r.stderr,
                         r"error reading symbols|can't get string table")
        self.assertGreaterEqual(r.returncode, 0)


class CoffSymbolsI386(CoffSymbols):
    machine = "i386"
    leading = "_"

    def test_register_numbering(self):
        r = self.kez("info scope main")
        self.assertIn("Symbol r is a local variable in register $ebx, "
                      "length 4.", r.stdout)


class DamagedCoffTypes(KezTestCase):
    """Object files whose type words the fuzzer damaged: a pointer to an
    array the reader cannot describe, and a tag index far beyond the
    symbol table, which once sized the reader's type table by it.  Both
    read to the end, under an address-space limit."""

    def test_damaged_type_words_read_to_the_end(self):
        import resource
        directory = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                 "fixtures", "coff-damaged")

        def limited():
            resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))
        for name in ("pointer-to-an-undescribed-array",
                     "tag-index-beyond-the-symbols"):
            with self.subTest(name=name):
                p = subprocess.run(
                    [kez_e2e.KEZ, "-batch", "-nx", "-ex",
                     "maint expand-symtabs", "-ex", "echo done\\n",
                     os.path.join(directory, name)],
                    capture_output=True, text=True, cwd=self.cwd,
                    env=self.env, timeout=60, preexec_fn=limited)
                self.assertEqual(p.returncode, 0, p.stderr)
                self.assertTrue(p.stdout.endswith("done\n"), p.stdout)
                self.assertNotIn("internal-error", p.stdout + p.stderr)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
