"""End-to-end tests of the ECOFF symbolic-information reader on programs
built without debugging information that carry a hand-made ".mdebug"
section (mdebug_fixture.py): functions, the structure type, line numbers,
the global variable and a backtrace with arguments of the running
program, position-dependent (little-endian auxiliary entries) and
position-independent (big-endian ones).  nm and the source are the
oracles.  Damaged copies are read without harm."""
import os
import re
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.path.join(os.environ.get("KEZ_FIXTURE_DIR", ""), "mdebug")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "mdebug", "mdebug.c")


def source_line(prefix):
    with open(SOURCE) as f:
        return next(i for i, text in enumerate(f, 1)
                    if text.startswith(prefix))


def mdebug_offset(program):
    out = subprocess.run(["readelf", "-S", "-W", program],
                         capture_output=True, text=True, check=True).stdout
    m = re.search(r"\]\s+\.mdebug\s+PROGBITS\s+[0-9a-f]+\s+([0-9a-f]+)",
                  out)
    return int(m.group(1), 16)


class MdebugReader(KezTestCase):
    program_name = "mdebug"

    def setUp(self):
        super().setUp()
        self.program = os.path.join(FIXTURES, self.program_name)

    def kez(self, *commands, program=None, early=()):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in early:
            argv += ["-iex", c]
        for c in commands:
            argv += ["-ex", c]
        argv += [program or self.program]
        return self.run_kez(*argv, timeout=60)

    def test_static_symbols(self):
        r = self.kez("info functions ^add$", "info functions ^main$",
                     "ptype struct point",
                     "info line add", "info line main", "print counter",
                     "whatis counter", "info scope add", "info types point")
        out = r.stdout + r.stderr
        # The typedef of the unnamed structure type names it.
        self.assertIn("File mdebug.c:\nint add(point_t *, int);\n",
                      r.stdout, out)
        self.assertIn("File mdebug.c:\nint main();\n", r.stdout, out)
        self.assertIn("type = struct point {\n    int x;\n    int y;\n}",
                      r.stdout, out)
        syms = kez_e2e.nm_symbols(self.program)
        for name in ("add", "main"):
            self.assertRegex(
                r.stdout, r"Line %d of \"mdebug\.c\" starts at address "
                r"0x0*%x <%s>" % (source_line(name + " (") + 1, syms[name],
                                  name), out)
        self.assertIn("$1 = 3", r.stdout, out)
        self.assertIn("type = int\n", r.stdout, out)
        self.assertIn("Symbol p is an argument at stack/frame offset",
                      r.stdout, out)
        self.assertIn("Symbol k is an argument", r.stdout, out)
        self.assertIn("typedef point_t;", r.stdout, out)
        self.assertNotIn("internal-error", out)

    def test_types_and_file_statics(self):
        r = self.kez("ptype enum colour", "print sizeof (enum colour)",
                     "print (int) green", "ptype point_t", "ptype triple",
                     "print hidden", "print paint", "whatis paint",
                     "info variables ^hidden$",
                     "info functions ghost", "print shared_common")
        out = r.stdout + r.stderr
        self.assertIn("type = enum colour {red, green = 5}\n", r.stdout, out)
        # Written with its enumerator count as its length.
        self.assertIn("$1 = 4\n$2 = 5\n", r.stdout, out)
        self.assertIn("type = struct point {\n    int x;\n    int y;\n}",
                      r.stdout, out)
        self.assertIn("type = int [3]\n", r.stdout, out)
        # The enumeration of file 0, reached through file 1's relative
        # file table.
        self.assertIn("$3 = 7\n$4 = green\ntype = enum colour\n", r.stdout,
                      out)
        self.assertIn("File mdebug.inc:\nstatic int hidden;", r.stdout, out)
        # The procedure without code has no symbol; the common symbol
        # neither.
        self.assertRegex(r.stdout, r"regular expression \"ghost\":\n$")
        self.assertIn('No symbol "shared_common" in current context.', out)
        self.assertNotIn("internal-error", out)

    def test_void_function_without_debugging_information(self):
        r = self.kez("print touch", "info functions ^touch$",
                     "ptype opaque")
        out = r.stdout + r.stderr
        # Its file says nothing else: the function shows the type of text
        # symbols without debugging information.
        self.assertRegex(r.stdout, r"\{<text variable, no debug info>\} "
                         r"0x[0-9a-f]+ <touch>", out)
        self.assertIn("File nodebug.c:\n<text variable, no debug info> "
                      "touch;", r.stdout, out)
        # A typedef that only names a structure of no file gets no symbol.
        self.assertIn('No symbol "opaque" in current context.', out)
        self.assertNotIn("internal-error", out)

    def test_backtrace_with_arguments(self):
        r = self.kez("break add", "run", "bt", "print *p", "print k", "up",
                     "print pt", "info locals", "kill")
        out = r.stdout + r.stderr
        body = source_line("add (") + 2
        self.assertRegex(r.stdout, r"#0  add \(p=0x[0-9a-f]+, k=4\) at "
                         r"mdebug\.c:%d" % body, out)
        self.assertRegex(r.stdout, r"#1  0x[0-9a-f]+ in main \(\) at "
                         r"mdebug\.c:\d+", out)
        self.assertIn("= {x = 1, y = 2}\n$2 = 4", r.stdout, out)
        self.assertIn("pt = {x = 1, y = 2}", r.stdout, out)
        self.assertNotIn("internal-error", out)

    def damaged_copy(self, patch):
        """A copy of the program whose symbolic header's 32-bit word at
        byte POS becomes VALUE, for each (POS, VALUE) of PATCH."""
        broken = os.path.join(self.tmp, "broken")
        shutil.copy(self.program, broken)
        offset = mdebug_offset(broken)
        with open(broken, "r+b") as f:
            for pos, value in patch:
                f.seek(offset + pos)
                f.write(struct.pack("<i", value))
        return broken

    def test_damaged_information(self):
        # (word of the symbolic header, value, text expected).
        cases = [
            # The external symbols' table offset far past the section.
            (92, 0x7ffffff0,
             "Error reading ECOFF debugging information: "),
            # More symbols than the section holds.
            (32, 100000, "Error reading ECOFF debugging information: "),
        ]
        for pos, value, expected in cases:
            with self.subTest(pos=pos):
                broken = self.damaged_copy([(pos, value)])
                r = self.kez("print counter", "info functions ^add$",
                             program=broken)
                out = r.stdout + r.stderr
                self.assertIn(expected, out)
                self.assertNotIn("internal-error", out)
                # The program's own symbols are still there.
                self.assertIn("= 3", r.stdout, out)

    def test_relative_file_count_past_the_table(self):
        broken = os.path.join(self.tmp, "broken")
        shutil.copy(self.program, broken)
        offset = mdebug_offset(broken)
        with open(broken, "r+b") as f:
            f.seek(offset + 76)
            fdr = struct.unpack("<i", f.read(4))[0]
            # File 0 claims far more relative files than the table has.
            f.seek(fdr + 56)
            f.write(struct.pack("<i", 0x7ffffff0))
        r = self.kez("print hidden", "info functions ^add$", program=broken,
                     early=["set complaints 10"])
        out = r.stdout + r.stderr
        self.assertEqual(r.returncode, 0, out)
        self.assertIn("bad file number", out)
        self.assertIn("= 7", r.stdout, out)
        self.assertIn("int add(point_t *, int);", r.stdout, out)

    def test_bad_external_file_index(self):
        broken = os.path.join(self.tmp, "broken")
        shutil.copy(self.program, broken)
        offset = mdebug_offset(broken)
        with open(broken, "r+b") as f:
            f.seek(offset + 92)
            ext = struct.unpack("<i", f.read(4))[0]
            f.seek(offset + 88)
            count = struct.unpack("<i", f.read(4))[0]
            # Every external symbol claims file 7 of a one-file table.
            for i in range(count):
                f.seek(ext + 16 * i + 2)
                f.write(struct.pack("<h", 7))
        r = self.kez("info variables ^counter$", "info functions ^add$",
                     program=broken, early=["set complaints 10"])
        out = r.stdout + r.stderr
        self.assertIn("bad ifd for external symbol: 7 (max 3)", out)
        self.assertIn("int add(point_t *, int);", r.stdout, out)
        self.assertNotIn("internal-error", out)


class MdebugExternalsOnly(KezTestCase):
    def test_no_partial_tables(self):
        """External symbols that claim file -1 and no local symbols leave
        the program without partial tables, as a stripped program."""
        r = self.run_kez("-batch", "-nx", "-ex", "maint info psymtabs",
                         "-ex", "info functions ^add$",
                         os.path.join(FIXTURES, "mdebug-stripped"),
                         timeout=60)
        out = r.stdout + r.stderr
        self.assertNotIn("psymtab", r.stdout, out)
        self.assertIn("Non-debugging symbols:", r.stdout, out)
        self.assertRegex(r.stdout, r"0x[0-9a-f]+  add\n", out)
        self.assertNotIn("internal-error", out)


class EncapsulatedStabs(KezTestCase):
    """Programs compiled with stabs whose stabs were moved into the
    symbolic information of one file descriptor."""
    program_name = "mdebug-stabs"

    def kez(self, *commands):
        return self.run_batch(os.path.join(FIXTURES, self.program_name),
                              *commands)

    def test_static_symbols(self):
        r = self.kez("info functions ^add$", "ptype struct point",
                     "info line add", "print hidden", "print paint",
                     "ptype enum colour", "maint info psymtabs")
        out = r.stdout + r.stderr
        self.assertRegex(r.stdout, r"File \S*mdebug\.c:\nint add\(struct "
                         r"point \*, int\);", out)
        # The structure's stab string was continued over three records.
        self.assertIn("type = struct point {\n    int x;\n    int y;\n}",
                      r.stdout, out)
        syms = kez_e2e.nm_symbols(os.path.join(FIXTURES, self.program_name))
        self.assertRegex(r.stdout, r"Line %d of \"\S*mdebug\.c\" starts at "
                         r"address 0x0*%x <add>" % (source_line("add (") + 1,
                                                    syms["add"]), out)
        self.assertIn("= 7\n", r.stdout, out)
        self.assertIn("= green\n", r.stdout, out)
        self.assertIn("type = enum colour {red, green = 5}", r.stdout, out)
        # One table for the file, its range from the procedures.
        self.assertEqual(r.stdout.count("{ psymtab "), 1, out)
        self.assertNotIn("internal-error", out)

    def test_backtrace_with_arguments(self):
        r = self.kez("break add", "run", "bt", "print *p", "kill")
        out = r.stdout + r.stderr
        self.assertRegex(r.stdout, r"#0  add \(p=0x[0-9a-f]+, k=4\) at "
                         r"\S*mdebug\.c:%d" % (source_line("add (") + 2), out)
        self.assertRegex(r.stdout, r"#1  0x[0-9a-f]+ in main \(\) at "
                         r"\S*mdebug\.c:\d+", out)
        self.assertIn("= {x = 1, y = 2}", r.stdout, out)
        self.assertNotIn("internal-error", out)


    def test_function_stab_of_another_type(self):
        """A function's stab string under a symbol stab type defines no
        function: it would have no block."""
        broken = os.path.join(self.tmp, "broken")
        shutil.copy(os.path.join(FIXTURES, self.program_name), broken)
        offset = mdebug_offset(broken)
        with open(broken, "r+b") as f:
            f.seek(offset)
            header = f.read(96)
            isym_max, sym_off = struct.unpack_from("<ii", header, 32)
            ss_off = struct.unpack_from("<i", header, 60)[0]
            for i in range(isym_max):
                f.seek(sym_off + 12 * i)
                rec = bytearray(f.read(12))
                iss = struct.unpack_from("<i", rec, 0)[0]
                f.seek(ss_off + iss)
                if f.read(11) != b"add:F(0,1)\0":
                    continue
                # Stab type N_FUN (0x24) becomes N_LSYM (0x80).
                index = (rec[9] >> 4) | (rec[10] << 4) | (rec[11] << 12)
                self.assertEqual(index & 0xff, 0x24)
                index = (index & ~0xff) | 0x80
                rec[9] = (rec[9] & 0x0f) | ((index & 0xf) << 4)
                rec[10] = (index >> 4) & 0xff
                f.seek(sym_off + 12 * i)
                f.write(rec)
                break
            else:
                self.fail("no function stab of add")
        r = self.run_kez("-batch", "-nx", "-ex", "info line add", "-ex",
                         "break add", broken, timeout=60)
        out = r.stdout + r.stderr
        self.assertEqual(r.returncode, 0, out)
        self.assertRegex(r.stdout, r"Line \d+ of \"\S*mdebug\.c\" starts "
                         r"at address 0x[0-9a-f]+ <add>", out)
        self.assertIn("Breakpoint 1 at 0x", r.stdout, out)
        self.assertNotIn("internal-error", out)


class EncapsulatedStabsPie(EncapsulatedStabs):
    program_name = "mdebug-stabs-pie"


class MdebugReaderPie(MdebugReader):
    program_name = "mdebug-pie"


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
