"""End-to-end tests of the stabs reader on a program compiled with
-gstabs+ (position-dependent and position-independent): functions,
types, line numbers and a backtrace with arguments of the running
program; nm, objdump and addr2line are the oracles.  A copy with a
string offset past the string table is read without harm."""
import os
import re
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_STABS_FIXTURES", "")


def stab_lines(program):
    """(line, address) of the N_SLINE entries of function f, from
    objdump's stab listing."""
    out = subprocess.run(["objdump", "-G", program], capture_output=True,
                         text=True, check=True).stdout
    rows = []
    start = None
    for line in out.splitlines():
        f = line.split()
        if len(f) >= 6 and f[1] == "FUN" and f[-1].startswith("f:F"):
            start = int(f[4], 16)
        elif len(f) >= 6 and f[1] == "SLINE" and start is not None:
            rows.append((int(f[3]), start + int(f[4], 16)))
        elif len(f) >= 6 and f[1] == "FUN" and start is not None:
            break
    return rows


class StabsReader(KezTestCase):
    program_name = "stabs"

    def setUp(self):
        super().setUp()
        self.program = os.path.join(FIXTURES, self.program_name)

    def kez(self, *commands, program=None):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv += [program or self.program]
        return self.run_kez(*argv, timeout=60)

    def test_static_symbols(self):
        r = self.kez("info functions ^[fm]", "ptype struct S",
                     "ptype enum colour", "print paint", "print counter",
                     "info line f", "info scope f")
        out = r.stdout + r.stderr
        self.assertRegex(r.stdout, r"File \S*stabs\.c:\nint f\(struct S \*, "
                                   r"int\);\nint main\(\);")
        self.assertIn("type = struct S {\n    int a;\n    char *b;\n}",
                      r.stdout)
        self.assertIn("type = enum colour {red, green = 5}", r.stdout)
        self.assertIn("= green", r.stdout)
        self.assertIn("= 3", r.stdout)
        line, address = stab_lines(self.program)[0]
        self.assertRegex(r.stdout, r"Line %d of \"\S*stabs\.c\" starts at "
                         r"address 0x0*%x <f>" % (line, address), out)
        self.assertNotIn("internal-error", out)

    def test_backtrace_with_arguments(self):
        r = self.kez("break f", "run", "bt", "print *s", "print n",
                     "info locals", "kill")
        out = r.stdout + r.stderr
        self.assertRegex(r.stdout, r"#0  f \(s=0x[0-9a-f]+, n=2\) at "
                         r"\S*stabs\.c:\d+")
        self.assertRegex(r.stdout, r"#1  0x[0-9a-f]+ in main \(\) at "
                         r"\S*stabs\.c:\d+")
        self.assertIn("= {a = 1, b = 0x0}", r.stdout)
        self.assertIn("= 2", r.stdout)
        self.assertRegex(r.stdout, r"local = -?\d+")
        self.assertNotIn("internal-error", out)

    def test_locals_of_an_inner_block(self):
        source = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                              "fixtures", "stabs", "stabs.c")
        with open(source) as f:
            line = next(i for i, text in enumerate(f, 1)
                        if "inner block" in text)
        r = self.kez("break %d" % line, "run", "info locals", "kill")
        out = r.stdout + r.stderr
        # The inner block's variable first, then the function's.
        self.assertRegex(r.stdout, r"inner = 5\nlocal = 4\n", out)

    def test_register_local(self):
        source = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                              "fixtures", "stabs", "stabs.c")
        with open(source) as f:
            line = next(i for i, text in enumerate(f, 1)
                        if "register local" in text)
        r = self.kez("break %d" % line, "run", "info locals", "print r * 2",
                     "kill")
        out = r.stdout + r.stderr
        self.assertIn("r = 41\n", r.stdout, out)
        self.assertIn("= 82\n", r.stdout, out)

    def test_string_offset_past_the_table(self):
        broken = os.path.join(self.tmp, "broken")
        shutil.copy(self.program, broken)
        out = subprocess.run(["readelf", "-S", "-W", broken],
                             capture_output=True, text=True,
                             check=True).stdout
        m = re.search(r"\]\s+\.stab\s+PROGBITS\s+[0-9a-f]+\s+([0-9a-f]+)",
                      out)
        offset = int(m.group(1), 16)
        with open(broken, "r+b") as f:
            # Every entry after the unit header points far past the
            # strings.
            f.seek(offset)
            header = f.read(12)
            count = struct.unpack("<H", header[6:8])[0]
            for i in range(1, count + 1):
                f.seek(offset + 12 * i)
                f.write(struct.pack("<I", 0x7ffffff0))
        r = self.kez("info functions ^f$", "print counter", program=broken)
        out = r.stdout + r.stderr
        self.assertNotIn("internal-error", out)
        # The minimal symbols are still there.
        self.assertIn("= 3", r.stdout)
        self.assertEqual(r.returncode, 0, out)


class DeepTypes(KezTestCase):
    def test_nesting_past_the_limit_is_dropped(self):
        r = self.run_kez("-batch", "-nx", "-ex", "info functions ^main$",
                         "-ex", "print 1",
                         os.path.join(FIXTURES, "deep"), timeout=60)
        out = r.stdout + r.stderr
        self.assertEqual(r.returncode, 0, out)
        self.assertIn("int main();", r.stdout)
        self.assertIn("= 1", r.stdout)


class HeaderFiles(KezTestCase):
    """Two units share a header whose stabs the second unit names through
    N_EXCL: its types come from the first unit, read on demand."""
    program_name = "headers"

    def kez(self, *commands):
        return self.run_batch(os.path.join(FIXTURES, self.program_name),
                              *commands)

    def test_fixture_has_an_excluded_header(self):
        out = subprocess.run(["objdump", "-G",
                              os.path.join(FIXTURES, self.program_name)],
                             capture_output=True, text=True,
                             check=True).stdout
        self.assertRegex(out, r"BINCL .*/shared\.h")
        self.assertRegex(out, r"\n\d+\s+EXCL\s.*/shared\.h")

    def test_partial_tables_and_dependencies(self):
        r = self.kez("maint info psymtabs")
        out = r.stdout + r.stderr
        # The unit with N_EXCL depends on the unit that holds the header;
        # the header has a table of its own.
        self.assertRegex(r.stdout, r"psymtab \S*point-b\.c [^}]*"
                         r"dependencies \{\s*psymtab \S*point-a\.c", out)
        self.assertRegex(r.stdout, r"psymtab \S*shared\.h", out)
        self.assertNotIn("internal-error", out)

    def test_source_of_the_header(self):
        r = self.kez("list shared.h:2,2", "info source")
        out = r.stdout + r.stderr
        self.assertIn("2\tstruct point { int x; int y; };", r.stdout, out)
        self.assertIn("Compiled with stabs debugging format.", r.stdout,
                      out)

    def test_types_of_the_shared_header(self):
        r = self.kez("ptype struct point", "print far", "print origin",
                     "ptype far", "info functions point_add")
        out = r.stdout + r.stderr
        point = "type = struct point {\n    int x;\n    int y;\n}"
        self.assertEqual(r.stdout.count(point), 2, out)
        self.assertIn("= {x = 10, y = 20}", r.stdout)
        # origin's type was a cross reference resolved at the unit's end.
        self.assertIn("= {x = 3, y = 4}", r.stdout)
        self.assertRegex(r.stdout, r"File \S*point-a\.c:\nstruct point "
                         r"point_add\(struct point, struct point\);", out)
        self.assertNotIn("complaint", out)

    def test_running_program(self):
        r = self.kez("break point_add", "run", "bt", "print b", "finish",
                     "kill")
        out = r.stdout + r.stderr
        self.assertRegex(r.stdout, r"#0  point_add \(a=\.\.\., b=\.\.\.\) "
                         r"at \S*point-a\.c:\d+", out)
        self.assertRegex(r.stdout, r"#1  0x[0-9a-f]+ in main \(\) at "
                         r"\S*point-b\.c:\d+", out)
        self.assertIn("= {x = 10, y = 20}", r.stdout)
        # What the program prints: the sum, returned by point_add.
        self.assertRegex(r.stdout, r"Value returned is \$\d+ = "
                         r"\{x = 20, y = 40\}", out)


class HeaderFilesPie(HeaderFiles):
    program_name = "headers-pie"


class CxxClasses(KezTestCase):
    """g++ -gstabs+ classes: base classes, private members, static
    members, methods and virtual functions."""
    program_name = "shapes"

    def kez(self, *commands):
        return self.run_batch(os.path.join(FIXTURES, self.program_name),
                              *commands)

    def program_output(self):
        """What the fixture prints: area, scaled area, id and count."""
        return subprocess.run([os.path.join(FIXTURES, self.program_name)],
                              capture_output=True, text=True, check=True,
                              timeout=60).stdout.split()

    def test_class_types(self):
        r = self.kez("ptype Rect", "ptype struct Base", "whatis shape",
                     "whatis member", "print member")
        out = r.stdout + r.stderr
        self.assertRegex(r.stdout, r"type = (struct|class) Rect : public "
                         r"Base \{\n  private:\n    int w;\n    int h;\n",
                         out)
        for method in (r"Rect\(int, int\);", r"virtual int area\(\) const;",
                       r"int scale\(int\);", r"~Rect\(\);",
                       r"bool operator==\(Rect const&\) const;",
                       r"static int sides\(\);"):
            self.assertRegex(r.stdout, r"\n    %s\n" % method, out)
        self.assertRegex(r.stdout, r"type = struct Base \{\n  public:\n"
                         r"    int id;\n    static int count;\n", out)
        self.assertIn("int ident();", r.stdout)
        # The virtual-table pointer is not shown as a member.
        self.assertNotIn("_vptr", r.stdout)
        self.assertIn("type = Rect\n", r.stdout)
        # A pointer to a data member.
        self.assertIn("type = int Base::*\n", r.stdout)
        self.assertRegex(r.stdout, r"= &Base::id\n", out)
        self.assertNotIn("internal-error", out)

    def test_methods_are_functions(self):
        r = self.kez("info functions ::", "info variables count")
        out = r.stdout + r.stderr
        nm = subprocess.run(["nm", "-C", os.path.join(FIXTURES,
                                                      self.program_name)],
                            capture_output=True, text=True,
                            check=True).stdout
        for name in ("Rect::scale(int)", "Rect::area() const",
                     "Base::ident()", "Base::area() const"):
            self.assertIn(name, nm)
            self.assertRegex(r.stdout, r"\nint %s;\n" % re.escape(name), out)
        self.assertIn("int Base::count;", r.stdout)

    def test_objects_of_the_running_program(self):
        area, scaled, ident, count = self.program_output()
        r = self.kez("break Rect::scale", "run", "bt", "print *this",
                     "print k", "print this->area ()", "print shape.ident ()",
                     "print measure (shape)", "print Base::count", "finish",
                     "kill")
        out = r.stdout + r.stderr
        self.assertRegex(r.stdout, r"#0  Rect::scale(\(int\))? \(this=0x"
                         r"[0-9a-f]+ <shape>, k=2\) at \S*shapes\.cc:\d+",
                         out)
        self.assertRegex(r.stdout, r"\{<Base> = \{_vptr.Base = 0x[0-9a-f]+ "
                         r"<vtable for Rect\+16>, id = %s, static count = "
                         r"%s\}, w = 3, h = 4\}" % (ident, count), out)
        self.assertIn("= 2\n", r.stdout)
        # Through the virtual function of the derived class.
        self.assertIn("= 12\n", r.stdout)
        self.assertRegex(r.stdout, r"Value returned is \$\d+ = %s\n"
                         % scaled, out)
        self.assertEqual(scaled, area)
        self.assertNotIn("internal-error", out)


class CxxClassesPie(CxxClasses):
    program_name = "shapes-pie"


class TypeStrings(KezTestCase):
    """Type strings and constants of crafted stabs (edges.py): each
    command and the line kez answers."""
    CASES = [
        # Ranges that encode integer, floating and complex types.
        ("print sizeof (sc1)", "= 1"),
        ("print (u4) -1", "= 4294967295"),
        ("print sizeof (u4)", "= 4"),
        ("print (flt4) 1.5", "= 1.5"),
        ("print sizeof (flt4)", "= 4"),
        ("print sizeof (cplx)", "= 16"),
        # Octal bounds of a 64-bit type with a size attribute.
        ("print sizeof (big)", "= 8"),
        ("print (big) -1", "= -1"),
        # Built-in type numbers.
        ("print sizeof (c64)", "= 16"),
        ("ptype arr10", "type = int [10]"),
        ("print sizeof (arr10)", "= 40"),
        # A cross reference completed by the later definition.
        ("ptype fwd", "type = struct node {\n    int a;\n    int b;\n} *"),
        # An enumeration with a leading type part; its enumerators are
        # constants.
        ("ptype hue", "type = enum {ruby, jade}"),
        ("print (int) jade", "= 1"),
        # Malformed types give the error type, and reading goes on.
        ("ptype bad", "type = <unknown type> *"),
        ("ptype ovf", "type = <unknown type>"),
        ("ptype ub", "type = <unknown type>"),
        ("ptype loop", "type = <unknown type>"),
        ("ptype loop2", "type = <unknown type>"),
        ("ptype selfdef", "type = <unknown type>"),
        # Constants.
        ("print pi", "= 3.1415899999999999"),
        ("print quote", "= \"it's\""),
        ("print sizeof (quote)", "= 4"),
        ("print answer", "= 42"),
        ("print letter", "= 65 'A'"),
        # Sun integer and floating types.
        ("print sizeof (sunint)", "= 4"),
        ("print sizeof (sunflt)", "= 8"),
        # A structure whose string goes on in the next stab.
        ("ptype struct cont", "type = struct cont {\n    int a;\n    int b;\n}"),
        # A cross reference of an unknown kind refers to a structure.
        ("ptype xref", "type = struct mystery {\n    <incomplete type>\n} *"),
        # Unknown virtuality and visibility characters are read past.
        ("print sizeof (vbt)", "= 12"),
        ("ptype struct visf", "type = struct visf {\n    int a;\n}"),
        # A cross reference that ends with its string takes nothing of the
        # next string.
        ("ptype xend", "type = <unknown type>"),
        ("ptype zzz", "type = int"),
        # Names of the C++ marker characters.
        ("print this", "= 7"),
        ("print eh_throw", "= 8"),
    ]

    def test_complaints_of_unknown_characters(self):
        r = self.run_kez("-batch", "-nx", "-iex",
                         "set debug-file-directory /nonexistent",
                         "-ex", "set complaints 100", "-ex",
                         "file " + os.path.join(FIXTURES, "edges"),
                         timeout=60)
        out = r.stdout + r.stderr
        for text in ("Unrecognized cross-reference type `q'",
                     "Unknown virtual character `x' for baseclass",
                     "Unknown visibility `7' for baseclass",
                     "Unknown visibility `5' for field",
                     "Unknown C++ symbol name `$Qodd:c=i10'",
                     "invalid C++ abbreviation `$qq:-1,0;;'",
                     "invalid C++ abbreviation `:-1,0;c:-1,32,32;;'",
                     "invalid C++ abbreviation `;;'",
                     "Method has bad physname _Zbogus\n"):
            self.assertIn(text, out)
        self.assertRegex(out, r"C\+\+ abbreviated type name unknown at "
                              r"symtab pos \d+\n")
        self.assertRegex(out, r"unmatched N_LBRAC before symtab pos \d+\n")
        # Both classes get as far as their table's class, the one with the
        # old constructor flag too.
        self.assertEqual(out.count("virtual function table pointer not "
                                   "found when defining class"), 2, out)
        self.assertNotIn("internal-error", out)

    def test_cplusplus_abbreviations_and_method_names(self):
        # The abbreviated members get the names of the pointers they
        # stand for; an abbreviation that is not one keeps its structure
        # readable where it can, and method groups take the names their
        # mangled physical names give.
        script = ("python\n"
                  "for n in ('vfab', 'vbnone', 'badabbr'):\n"
                  "    t = kez.lookup_type('struct ' + n)\n"
                  "    print(n, [(f.name, f.bitpos, f.artificial)"
                  " for f in t.fields()])\n"
                  "end")
        r = self.run_kez("-batch", "-nx", "-iex",
                         "set debug-file-directory /nonexistent",
                         "-ex", script, "-ex", "ptype notv",
                         "-ex", "ptype nocolon", "-ex", "ptype struct meth",
                         os.path.join(FIXTURES, "edges"), timeout=60)
        out = r.stdout
        self.assertIn("vfab [('_vptr$node', 0, True), ('_vb$node', 64, "
                      "False), ('b', 128, False)]\n"
                      "vbnone [('FOO', 0, False), ('b', 64, False)]\n"
                      "badabbr [('INVALID_CPLUSPLUS_ABBREV', 0, False), "
                      "('c', 32, False)]\n", out)
        self.assertIn("type = <unknown type>\ntype = <unknown type>\n", out)
        # Methods of the stub kind "##" print from their physical names.
        self.assertIn("type = struct meth {\n    int a;\n  public:\n"
                      "    int get();\n"
                      "    int <badly mangled name '_Zbogus'>;\n}\n", out)
        self.assertNotIn("internal-error", r.stdout + r.stderr)

    def test_type_strings(self):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for command, _ in self.CASES:
            argv += ["-ex", "echo >>> %s\\n" % command, "-ex", command]
        argv += [os.path.join(FIXTURES, "edges")]
        r = self.run_kez(*argv, timeout=60)
        out = r.stdout + r.stderr
        self.assertNotIn("internal-error", out)
        answers = {}
        for block in r.stdout.split(">>> ")[1:]:
            command, _, answer = block.partition("\n")
            answers[command] = answer
        for command, expected in self.CASES:
            with self.subTest(command=command):
                # The whole answer (or its last part) is the expected one.
                self.assertIn(expected + "\n", answers.get(command, ""), out)


class CommonBlock(KezTestCase):
    """The members of a Fortran common block live at the block's
    address, with their offsets from the stabs."""
    program_name = "common"

    def test_members_of_the_block(self):
        program = os.path.join(FIXTURES, self.program_name)
        printed = subprocess.run([program], capture_output=True, text=True,
                                 check=True, timeout=60).stdout.split()
        r = self.run_kez("-batch", "-nx", "-iex",
                         "set debug-file-directory /nonexistent",
                         "-ex", "break show_", "-ex", "run",
                         "-ex", "print i + j", "-ex", "print x",
                         "-ex", "info symbol &j", "-ex", "kill", program,
                         timeout=60)
        out = r.stdout + r.stderr
        self.assertIn("= %s\n" % printed[0], r.stdout, out)
        self.assertEqual(float(printed[1]), 2.5)
        self.assertIn("= 2.5\n", r.stdout, out)
        self.assertIn("blk_ + 4 in section .bss", r.stdout, out)


class CommonBlockPie(CommonBlock):
    program_name = "common-pie"


class StabsReaderPie(StabsReader):
    program_name = "stabs-pie"


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
