"""The other source languages as a user meets them in batch mode: programs
built by the D and Go compilers of this system, their globals, types and
values printed in each language's syntax, expressions of each language's
parser with their results and error texts, and a breakpoint in a D
function showing its arguments."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

FIXTURES = os.environ.get("KEZ_LANGS_FIXTURES", "")


def fixture(name):
    return os.path.join(FIXTURES, name)


class LangsCase(KezTestCase):
    def batch(self, program, *commands, timeout=60):
        args = ["-batch", "-nx", "-iex",
                "set debug-file-directory " + self.home]
        for c in commands:
            args += ["-ex", c]
        if program is not None:
            args.append(program)
        return self.run_kez(*args, timeout=timeout)


class DLanguage(LangsCase):
    def test_language_and_demangled_names(self):
        p = self.batch(fixture("d_globals"), "info functions dfunc",
                       "info variables dslice")
        self.assertIn("int d_globals.dfunc(int, d_globals.Point);",
                      p.stdout)
        self.assertIn("int [] d_globals.dslice;", p.stdout)
        # The minimal symbol of the variable is its D linkage name.
        nm = subprocess.run(["nm", fixture("d_globals")],
                            capture_output=True, text=True).stdout
        self.assertIn("_D9d_globals6dsliceAi", nm)

    def test_breakpoint_shows_d_arguments_and_values(self):
        for name in ("d_globals", "d_globals-pie"):
            expected = subprocess.run([fixture(name)], capture_output=True,
                                      text=True, timeout=30).stdout
            self.assertEqual(expected,
                             "dslice=2,3 dstr=hello r=10\n")
            p = self.batch(fixture(name), "break d_globals.dfunc", "run",
                           "show language", "print a", "print p",
                           "print dslice", "print dstr", "print dstatic",
                           "print dpoint.x + a", "print dslice.length",
                           "print dslice.ptr[1]", "whatis dbyte",
                           "print dbyte", "print dbool", "print dreal",
                           "print sizeof (real)", "ptype cfloat",
                           timeout=120)
            self.assertIn("Breakpoint 1, d_globals.dfunc (a=7, p=...) "
                          "at ", p.stdout, name)
            lines = p.stdout.splitlines()
            start = lines.index('The current source language is '
                                '"auto; currently d".')
            self.assertEqual(lines[start + 1:], [
                "$1 = 7",
                "$2 = {x = 3, y = 4}",
                "$3 = {2, 3}",
                '$4 = "hello"',
                "$5 = {1, 2, 3, 4}",
                "$6 = 10",
                "$7 = 2",
                "$8 = 3",
                # The compiler describes "byte" as a character type.
                "type = byte",
                "$9 = -5 '\\373'",
                "$10 = true",
                "$11 = 2.5",
                "$12 = 16",
                "type = cfloat",
            ], name)

    def test_primitive_types(self):
        table = [
            ("print (ubyte) 200", "$1 = 200"),
            ("print (byte) -1", "$1 = -1"),
            ("print (char) 65", "$1 = 65 'A'"),
            ("print sizeof (cent)", "$1 = 16"),
            ("print sizeof (ucent)", "$1 = 16"),
            ("print sizeof (dchar)", "$1 = 4"),
            ("print sizeof (wchar)", "$1 = 2"),
            ("print sizeof (ifloat)", "$1 = 4"),
            ("print sizeof (cdouble)", "$1 = 16"),
            ("whatis (bool) 1", "type = bool"),
            ("print (bool) 1", "$1 = true"),
            ("print (ulong) -1", "$1 = 18446744073709551615"),
            ("print (ushort) 65537", "$1 = 1"),
            ("print +1", "$1 = 1"),
            ("print 1 +", "A syntax error in expression, near `'."),
            ("whatis nosuchtype", 'No symbol table is loaded.  Use the '
                                  '"file" command.'),
        ]
        for command, expected in table:
            p = self.batch(None, "set language d", command)
            self.assertEqual((p.stdout + p.stderr).strip(), expected,
                             command)

    def test_demangled_minimal_symbols(self):
        p = self.batch(fixture("d_globals"), "info symbol 'D main'",
                       "info line d_globals.dfunc")
        self.assertIn("D main", p.stdout + p.stderr)
        self.assertIn('of "', p.stdout)
        # The linker symbols carry their D names: "_Dmain" is "D main",
        # which is the program's main function that start stops in.
        nm = subprocess.run(["nm", fixture("d_globals")],
                            capture_output=True, text=True).stdout
        dfunc = [line.split()[0] for line in nm.splitlines()
                 if line.endswith(" _D9d_globals5dfuncFiSQt5PointZi")]
        self.assertEqual(len(dfunc), 1, nm)
        p = self.batch(fixture("d_globals"), "info symbol _Dmain",
                       "info symbol 0x" + dfunc[0], "start",
                       timeout=120)
        self.assertIn("D main in section .text\n"
                      "d_globals.dfunc(int, d_globals.Point) in section "
                      ".text\n", p.stdout)
        self.assertIn("Temporary breakpoint 1, d_globals.D main () at ",
                      p.stdout)


class GoLanguage(LangsCase):
    TABLE = [
        # Globals of each kind of type, without running the program.
        ("print main.gstr", '$1 = 0x%s "hello"'),
        ("print main.garr", "$1 = {4, 5, 6}"),
        ("print main.gpoint", "$1 = {X = 3, Y = 4}"),
        ("print main.gpoint.X + main.gpoint.Y", "$1 = 7"),
        ("print *main.gptr", "$1 = {X = 3, Y = 4}"),
        ("print main.gbool", "$1 = true"),
        ("print !main.gbool", "$1 = false"),
        ("print main.gf64 * 2", "$1 = 5"),
        ("print main.gslice.__count", "$1 = 3"),
        ("whatis main.gstr", "type = string"),
        ("ptype main.gstr", "type = struct {\n    uint8 *__data;\n"
                            "    int __length;\n}"),
        ("whatis main.gf64", "type = float64"),
        ("print unsafe.Sizeof (main.gpoint)", "$1 = 16"),
        ("print unsafe.Sizeof (int64)", "$1 = 8"),
        ("ptype main.gofunc", "type = int (int, string)"),
        # The parser on its own.
        ("print 1 + 2 * 3", "$1 = 7"),
        ("print ^5", "$1 = -6"),
        # "&^" is "&" and a prefix "^": 7 & ^2.
        ("print 7 &^ 2", "$1 = 5"),
        ("print 0x10 | 1", "$1 = 17"),
        ("print 1 << 4", "$1 = 16"),
        ("print true && false", "$1 = false"),
        ("print 3 > 2 ? 10 : 20", "$1 = 10"),
        ("print 'x'", "$1 = 120 'x'"),
        ('print "ab" + "cd"', '$1 = "abcd"'),
        ("print `raw`", '$1 = "raw"'),
        ('ptype "abc"', "type = string"),
        ("whatis 1.5", "type = float64"),
        ("whatis 1.5f", "type = float32"),
        ("whatis byte (3)", "type = uint8"),
        ("print uint16 (70000)", "$1 = 4464"),
        ("print *int32", "Attempt to use a type name as an expression"),
        ("whatis *int32", "type = int32 *"),
        ("print 1 +", "A syntax error in expression, near `'."),
        ("print 1 # 2", "Invalid character '#' in expression."),
        ("print 12q", 'Invalid number "12q".'),
        ("print ''", "Empty character constant."),
        ("print 'ab'", "Invalid character constant."),
        ("print 'x", "Unmatched single quote."),
        ('print "x', "Unterminated string in expression."),
        ("print unsafe.Alignof (1)",
         "Unknown function in `unsafe' package: Alignof"),
        ("print 99999999999999999999999", "Numeric constant too large."),
        ("print nosuch", 'No symbol "nosuch" in current context.'),
        ("print main.gbool@entry",
         '@entry can be used only for function parameters, not for '
         '"main.gbool"'),
    ]

    def test_expressions_and_globals(self):
        for name in ("go_globals", "go_globals-pie"):
            for command, expected in self.TABLE:
                p = self.batch(fixture(name), "set language go", command)
                # The runtime's own unit comes in DWARF 5, which the
                # reader refuses once when the file is loaded.
                stderr = re.sub(r"^Dwarf Error: wrong version in compilation "
                                r"unit header \(is 5, .*\n", "", p.stderr,
                                flags=re.M)
                got = (p.stdout + stderr).strip()
                if "%s" in expected:
                    prefix, suffix = expected.split("%s")
                    self.assertTrue(got.startswith(prefix)
                                    and got.endswith(suffix),
                                    (name, command, got))
                else:
                    self.assertEqual(got, expected, (name, command))

    def test_breakpoint_shows_go_arguments(self):
        for name in ("go_globals", "go_globals-pie"):
            p = self.batch(fixture(name), "break main.gofunc", "run",
                           "show language", "set print address off",
                           "print a", "print s", "whatis s", "print gstr",
                           "print gpoint.X * a", "print len",
                           timeout=120)
            self.assertIn("Breakpoint 1, main.gofunc (a=7, s=...) at ",
                          p.stdout, name)
            body = p.stdout.split('currently go".\n', 1)[1]
            # Names of the function's package are found unqualified.
            self.assertEqual(body, '$1 = 7\n$2 = "hello"\ntype = string\n'
                                   '$3 = "hello"\n$4 = 21\n', name)
            # "len" is a keyword that no rule takes.
            self.assertIn("A syntax error in expression, near `len'.",
                          p.stderr, name)

    def test_string_without_address(self):
        p = self.batch(fixture("go_globals"), "set language go",
                       "set print address off", "print main.gstr")
        self.assertEqual(p.stdout, '$1 = "hello"\n', p.stderr)

    def test_language_names(self):
        p = self.batch(None, "set language go", "show language",
                       "set language d", "show language")
        self.assertEqual(p.stdout,
                         'The current source language is "go".\n'
                         'The current source language is "d".\n',
                         p.stderr)

    def test_fixture_prints_what_the_debugger_shows(self):
        out = subprocess.run([fixture("go_globals")], capture_output=True,
                             text=True, timeout=30).stdout
        self.assertEqual(out, "hello [1 2 3] [4 5 6] {3 4} true 2.5 12 7\n")


class OpenclLanguage(LangsCase):
    """OpenCL C on values built in the session: vectors made by casts and
    kept in convenience variables."""
    SETUP = ["set language opencl", "set $v = (int4) 7",
             "set $t = (int3) 5", "set $f = (float2) 1.5",
             "set $c = (char4) 1"]
    TABLE = [
        ("print (float4) 1", "{1, 1, 1, 1}"),
        ("whatis (float4) 1", "type = float4"),
        ("ptype (float4) 1", "type = float4"),
        ("print $v.xy", "{7, 7}"),
        ("whatis $v.xy", "type = int2"),
        ("print $v.s0123", "{7, 7, 7, 7}"),
        ("print $v.S3", "7"),
        ("print $v.lo", "{7, 7}"),
        ("whatis $v.xyz", "type = int3"),
        ("print sizeof ($v.xyz)", "16"),
        ("print sizeof (int3)", "16"),
        ("print $t.hi", "{5, 0}"),
        ("print $f.y", "1.5"),
        ("print $f.w", "Invalid OpenCL vector component accessor w"),
        ("print $v.sg", "Invalid OpenCL vector component accessor sg"),
        ("print $v.xyzwx", "Invalid OpenCL vector component accessor xyzwx"),
        ("print $v < 8", "{-1, -1, -1, -1}"),
        ("print $v > (int4) 8", "{0, 0, 0, 0}"),
        ("whatis $v == $v", "type = int4"),
        ("print !$f", "{0, 0}"),
        ("whatis !$f", "type = int2"),
        ("print !0", "1"),
        ("whatis 1 == 1", "type = int"),
        ("print $c < $v",
         "Cannot perform operation on vectors with different types"),
        ("print $v ? $v : (int4) 0", "{7, 7, 7, 7}"),
        ("print (int2) 1 ? $v : $v",
         "Cannot perform conditional operation on vectors with different "
         "sizes"),
        ("print 1 && 2", "1"),
        ("print 0 || 0", "0"),
        ("print $v && 0", "{0, 0, 0, 0}"),
        ("print $v.xx = 1", "Left operand of assignment is not an lvalue."),
        ("print sizeof (half)", "2"),
        ("print sizeof (double16)", "128"),
        ("whatis (uchar2) 1", "type = uchar2"),
        ("print 1 +", "A syntax error in expression, near `'."),
    ]

    def test_vectors(self):
        for command, expected in self.TABLE:
            p = self.batch(None, *(self.SETUP + [command]))
            got = (p.stdout + p.stderr).strip()
            if not expected.startswith(("type =", "Invalid", "Cannot",
                                        "Left", "A syntax")):
                expected = "$1 = " + expected
            self.assertEqual(got, expected, command)

    def test_component_assignment_writes_the_vector(self):
        p = self.batch(None, *(self.SETUP + [
            "set $v.s13 = 9", "print $v", "set $v.xy = 3", "print $v",
            "set $v = 2", "print $v"]))
        # A convenience variable takes the assigned value as it is; only
        # program variables widen a scalar to their vector type.
        self.assertEqual(p.stdout, "$1 = {7, 9, 7, 9}\n"
                                   "$2 = {3, 3, 7, 9}\n"
                                   "$3 = 2\n", p.stderr)


class FortranLanguage(LangsCase):
    GLOBALS = [
        ("print iarr", "(10, 20, 30, 40)"),
        ("print iarr(2:3)", "(20, 30)"),
        ("print iarr(:2)", "(10, 20)"),
        ("print iarr(3:)", "(30, 40)"),
        ("print iarr(2)", "20"),
        ("print imat", "(( 1, 2) ( 3, 4) ( 5, 6) )"),
        ("print imat(2, 3)", "6"),
        ("ptype imat", "type = integer(kind=4) (2,3)"),
        ("whatis iarr", "type = integer(kind=4) (4)"),
        ("print zarr", "(7, 8, 9)"),
        ("ptype zarr", "type = integer(kind=4) (0:2)"),
        ("print dval", "2.5"),
        ("print dval * 2", "5"),
        ("print flag", ".TRUE."),
        ("print noflag", ".FALSE."),
        ("print .not. flag", ".FALSE."),
        ("print word", "'hello'"),
        ("ptype word", "type = character*5"),
        # An array of strings has one subscript per array dimension: the
        # strings are its elements, not one more dimension.
        ("print words", "('ab  ', 'cd  ')"),
        ("ptype words", "type = character*4 (2)"),
        ("print words(2)", "'cd  '"),
        ("ptype words(2)", "type = character*4"),
        ("print words(1)(2:3)", "'b '"),
        ("print words(2:2)", "('cd  ')"),
        ("print cval", "(1,2)"),
        ("print pt", "( 3, 4 )"),
        ("print pt%x + pt%y", "7"),
        ("ptype pt", "type = Type fdata::point\n"
                     "    integer(kind=4) :: x\n"
                     "    integer(kind=4) :: y\n"
                     "End Type fdata::point"),
        ("print total", "100"),
    ]

    def test_globals_of_each_kind(self):
        for name in ("f_globals", "f_globals-pie"):
            out = subprocess.run([fixture(name)], capture_output=True,
                                 text=True, timeout=30).stdout
            self.assertEqual(out, "total=100 iarr= 10 20 30 40 flag=T "
                                  "word=hello\n")
            commands = ["break f_globals.f90:35", "run"]
            for command, _ in self.GLOBALS:
                commands.append(command)
            p = self.batch(fixture(name), *commands, timeout=120)
            values = [line for line in p.stdout.splitlines()
                      if line.startswith(("$", "type = ", "    ", "End"))]
            expected = []
            n = 0
            for command, answer in self.GLOBALS:
                if answer.startswith("type = "):
                    expected += answer.split("\n")
                else:
                    n += 1
                    expected.append("$%d = %s" % (n, answer))
            self.assertEqual(values, expected, (name, p.stderr))

    # The first line of the body: the bound of ARR, which the compiler
    # keeps in a variable of its own, is set by then.
    BODY = "break f_globals.f90:24"

    def test_breakpoint_shows_fortran_arguments(self):
        p = self.batch(fixture("f_globals"), self.BODY, "run",
                       "print n", "whatis n", "print arr(2)",
                       "ptype arr", timeout=120)
        self.assertIn("Breakpoint 1, fsub (n=4, arr=", p.stdout)
        self.assertIn("$1 = 4\ntype = integer(kind=4)\n$2 = 20\n"
                      "type = integer(kind=4) (4)\n", p.stdout)

    def test_arrays_without_upper_bound(self):
        # An array whose last bound is not known shows one element of
        # that dimension, read from the program; one whose bound the
        # compiler keeps in a variable shows all its elements.
        p = self.batch(fixture("f_globals"), self.BODY, "run",
                       "print arr", "print/x arr", "output arr",
                       "print mat", "ptype mat", "print mat(2, 3)",
                       "print sizeof (arr)", timeout=120)
        body = p.stdout.split("total = sum(arr)\n", 1)[1]
        self.assertEqual(body, "$1 = (10, 20, 30, 40)\n"
                               "$2 = (0xa, 0x14, 0x1e, 0x28)\n"
                               "(10, 20, 30, 40)$3 = (( 1, 2) )\n"
                               "type = integer(kind=4) (2,*)\n$4 = 6\n"
                               "$5 = 16\n", p.stderr)

    def test_strings_of_assumed_length(self):
        # Each call of greet passes a string of another length; the
        # debugger reads the length from the hidden argument the way the
        # program does and shows the same string.
        for name in ("f_strings", "f_strings-pie"):
            with self.subTest(program=name):
                out = subprocess.run([fixture(name)], capture_output=True,
                                     text=True, timeout=30).stdout
                calls = [line.split(" s=", 1) for line in out.splitlines()]
                self.assertEqual(len(calls), 3, out)
                commands = ["break greet", "run"]
                for _ in calls:
                    commands += ["print s", "ptype s", "print s(2:3)",
                                 "print sizeof (s)", "continue"]
                p = self.batch(fixture(name), *commands, timeout=120)
                answers = [line.split(" = ", 1)[1]
                           for line in p.stdout.splitlines()
                           if line.startswith(("$", "type = "))]
                expected = []
                for length, text in calls:
                    n = int(length[len("len="):])
                    s = text[1:-1]
                    self.assertEqual(len(s), n)
                    expected += ["'%s'" % s, "character*%d" % n,
                                 "'%s'" % s[1:3], str(n)]
                self.assertEqual(answers, expected, p.stderr)
                self.assertIn("greet (s=..., _s=3)", p.stdout)

    def test_expressions(self):
        table = [
            ("print 1.5d3", "$1 = 1500"),
            ("print 1.5D3", "$1 = 1500"),
            ("whatis 1.5d3", "type = real*8"),
            ("print 0x1F", "$1 = 31"),
            ("print 017", "$1 = 15"),
            ("print 2 ** 3 ** 2", "$1 = 512"),
            ("print -2 ** 2", "$1 = 4"),
            ("print .NOT. .TRUE.", "$1 = .FALSE."),
            ("print 1 .eq. 1", "$1 = .TRUE."),
            ("print 1 .ne. 2 .and. 3 .lt. 4", "$1 = .TRUE."),
            ("print 3 .GE. 4 .or. 2 .LE. 1", "$1 = .FALSE."),
            ("print 1 .Eq. 1",
             "A syntax error in expression, near `.Eq. 1'."),
            ("print (1.0, 2.0)", "$1 = (1,2)"),
            ("whatis (1.0, 2.0)", "type = complex*16"),
            ("print 'abc'", "$1 = 'abc'"),
            ("print ''", "Invalid character ''' in expression."),
            ("print 'abc", "Invalid character ''' in expression."),
            ("print sizeof (integer)", "$1 = 4"),
            ("print sizeof (real_8)", "$1 = 8"),
            ("ptype logical", "type = logical*4"),
            ("ptype real", "type = real"),
            ("print (logical_1) 1", "$1 = .TRUE."),
            ("print (character) 65", "$1 = 65 'A'"),
            ("print 1 +", "A syntax error in expression, near `'."),
            ("print 12q", 'Invalid number "12q".'),
            ("print 1 # 2", "Invalid character '#' in expression."),
            ("print nosuch",
             'No symbol table is loaded.  Use the "file" command.'),
        ]
        for command, expected in table:
            p = self.batch(None, "set language fortran", command)
            self.assertEqual((p.stdout + p.stderr).strip(), expected,
                             command)

    def test_sections(self):
        # A section takes its range in any one dimension; the subscripts
        # are counted against the array's dimensions as for an element.
        table = [
            ("print fdata::iarr(2:3)", "$1 = (20, 30)"),
            ("print fdata::iarr(:)", "$1 = (10, 20, 30, 40)"),
            ("print fdata::zarr(0)", "$1 = 7"),
            ("print fdata::iarr(2:3, 1)", "Wrong number of subscripts"),
            ("print fdata::iarr(1, 2:3)", "Wrong number of subscripts"),
            ("print fdata::imat(:, :)",
             "A section may take a range in one dimension only"),
            ("print fdata::iarr(, 1)",
             "A syntax error in expression, near `, 1)'."),
        ]
        for command, expected in table:
            p = self.batch(fixture("f_globals"), "set language fortran",
                           command)
            self.assertEqual((p.stdout + p.stderr).strip(), expected,
                             command)

    def test_info_common(self):
        p = self.batch(fixture("f_common"), "info common", "break csub",
                       "run", "info common", "info common blk",
                       "info common nosuch", timeout=120)
        self.assertIn("No frame selected", p.stderr)
        body = p.stdout.split("csub () at ", 1)[1].split("\n", 2)[2]
        self.assertEqual(body,
                         "Contents of blank COMMON block:\n"
                         "cr = 1.5\n"
                         "\n"
                         "Contents of F77 COMMON block 'blk':\n"
                         "ca = 4\n"
                         "cb = 5\n"
                         "Contents of F77 COMMON block 'blk':\n"
                         "ca = 4\n"
                         "cb = 5\n"
                         "No common block 'nosuch'.\n", p.stderr)

    def test_elements_limit(self):
        p = self.batch(fixture("f_globals"), "break f_globals.f90:35", "run",
                       "set print elements 2", "print iarr", "print imat",
                       timeout=120)
        self.assertIn("$1 = (10, 20, ...)\n$2 = (( 1, 2) ...)\n", p.stdout)

    def test_types_that_point_to_themselves(self):
        # gfortran's type-bound tables point to their own type: named by
        # their tag there, not spelled out again without end.
        p = self.batch(fixture("f_globals"), "info variables __vtab",
                       "ptype fdata::__vtab_fdata_Point", timeout=60)
        self.assertIn("Type fdata::__vtype_fdata_Point "
                      "fdata::__vtab_fdata_Point;\n", p.stdout)
        self.assertIn("PTR TO -> (     Type fdata::__vtype_fdata_Point :: "
                      "_extends)\n", p.stdout)
        self.assertEqual(p.stdout.count("_hash"), 1)

    def test_completion_keeps_module_names_whole(self):
        # Module entities are named "module::entity": the colons belong to
        # the name being completed, in expressions and in locations.
        cases = [
            ("print fdata::i", ["print fdata::iarr", "print fdata::imat"]),
            ("print 1+fdata::d", ["print 1+fdata::dval"]),
            ("print fdata::no", ["print fdata::noflag"]),
            ("break fdata::zar", ["break fdata::zarr"]),
            ("print fdata::q", []),
            # A file and a symbol in it still split at the one colon.
            ("list f_globals.f90:fs", ["list f_globals.f90:fsub"]),
        ]
        p = self.batch(fixture("f_globals"), "set language fortran",
                       *["complete " + c for c, _ in cases])
        self.assertEqual(p.stderr, "")
        self.assertEqual(p.stdout.splitlines(),
                         [line for _, lines in cases for line in lines])
        # In C a colon ends a word: the same text completes nothing.
        p = self.batch(fixture("f_globals"), "set language c",
                       "complete print fdata::i")
        self.assertEqual(p.stdout, "")


class PascalLanguage(LangsCase):
    def test_breakpoint_globals_and_types(self):
        out = subprocess.run([fixture("p_globals")], capture_output=True,
                             text=True, timeout=30).stdout
        self.assertEqual(out, "r=10 parr=10,40 pstr=hello pflag=TRUE\n")
        table = [
            ("print a", "$1 = 7"),
            ("print p", "$2 = {X = 3, Y = 4}"),
            ("print p.x + a", "$3 = 10"),
            ("print parr", "$4 = {10, 20, 30, 40}"),
            ("print parr[2]", "$5 = 20"),
            ("ptype parr", "type = array [1..4] of SMALLINT"),
            ("print pstr", "$6 = 'hello'"),
            ("print pstr[1]", "$7 = 104 'h'"),
            ("print pstr.length", "$8 = 5"),
            ("print pcolors", "$9 = [RED, BLUE]"),
            ("ptype pcolors", "type = set of RED..BLUE"),
            ("print pcolor", "$10 = GREEN"),
            ("ptype tcolor", "type = TCOLOR  = (RED, GREEN, BLUE)"),
            ("print pflag", "$11 = true"),
            ("print preal", "$12 = 2.5"),
            ("print pptr^", "$13 = {X = 3, Y = 4}"),
            ("print pptr^.y", "$14 = 4"),
            ("ptype pptr", "type = ^TPOINT = record \n    X : SMALLINT;\n"
                           "    Y : SMALLINT;\nend"),
            ("print pch", "$15 = 65 'A'"),
            ("whatis p", "type = TPOINT"),
            # A pointer to a record cast to a record type is followed;
            # both types are known here by their names.
            ("print TPoint(pptr)", "$16 = {X = 3, Y = 4}"),
            ("print tpoint(pptr).y", "$17 = 4"),
            ("print SMALLINT(pptr^.x)", "$18 = 3"),
            # The record a named pointer type points to is a record.
            ("print TPoint(pptr^)", "$19 = {X = 3, Y = 4}"),
            ("print TPoint(@gpoint).y", "$20 = 4"),
        ]
        commands = ["break PSUM", "run", "show language"]
        commands += [c for c, _ in table]
        p = self.batch(fixture("p_globals"), *commands, timeout=120)
        self.assertIn("Breakpoint 1, PSUM (A=7, P=...) at ", p.stdout)
        self.assertIn('The current source language is "auto; currently '
                      'pascal".', p.stdout)
        body = p.stdout.split('currently pascal".\n', 1)[1]
        self.assertEqual(body, "".join(e + "\n" for _, e in table),
                         p.stderr)

    def test_expressions(self):
        table = [
            ("print 7 / 2", "$1 = 3.5"),
            ("print 7 div 2", "$1 = 3"),
            ("print 7 DIV 2 + 1", "$1 = 2"),
            ("print 7 mod 3", "$1 = 1"),
            ("print 7 Mod 3", "$1 = 1"),
            ("print 2 = 1 < 3", "$1 = false"),
            ("print not true", "$1 = false"),
            ("print 1 <> 2", "$1 = true"),
            ("print 1 shl 3", "$1 = 8"),
            ("print 3 xor 5", "$1 = 6"),
            ("print 6 and 3", "$1 = 2"),
            ("print 6 or 1", "$1 = 7"),
            ("print 'a'", "$1 = 97"),
            ('print "abc"', "$1 = {97, 98, 99, 0}"),
            ("print 0x1F", "$1 = 31"),
            ("print 0d31", "$1 = 31"),
            ("print 0t31", "$1 = 31"),
            ("print 017", "$1 = 15"),
            ("whatis 2147483648", "type = unsigned int"),
            ("print ''", "Empty character constant."),
            ("print 'ab", "Unmatched single quote."),
            ('print "abc', "Unterminated string in expression."),
            ("print 1 +", "A syntax error in expression, near `'."),
            ("print 1 # 2", "Invalid character '#' in expression."),
            ("print 12q", 'Invalid number "12q".'),
            ("print 99999999999999999999", "Numeric constant too large."),
            ("ptype PSUM", "type = function  (SMALLINT, TPOINT) : SMALLINT"),
            # The parser follows the static type: a field of a function
            # is refused before evaluation.
            ("print psum.x", "Type function  (SMALLINT, TPOINT) : SMALLINT "
                             "is not a structure or union type."),
            ("print gpoint", "$1 = {X = 0, Y = 0}"),
            ("print Gpoint.x", "$1 = 0"),
            ("print nosuch", 'No symbol "nosuch" in current context.'),
            ("show print pascal_static-members",
             "Printing of pascal static members is on."),
        ]
        for command, expected in table:
            p = self.batch(fixture("p_globals"), "set language pascal",
                           command)
            self.assertEqual((p.stdout + p.stderr).strip(), expected,
                             command)


class Modula2Language(LangsCase):
    def test_breakpoint_high_and_globals(self):
        for name in ("m_globals", "m_globals-pie"):
            out = subprocess.run([fixture(name)], capture_output=True,
                                 text=True, timeout=30).stdout
            self.assertEqual(out, "total=107 mstr=hello\n")
            table = [
                ("print a", "$1 = {{10, 20, 30, 40}, HIGH = 3}"),
                ("print HIGH(a)", "$2 = 3"),
                ("print a[2]", "$3 = 30"),
                ("ptype a", "type = ARRAY OF CARDINAL"),
                ("print n", "$4 = 7"),
                ("print marr", "$5 = {10, 20, 30, 40}"),
                ("print HIGH(marr)", "$6 = {10, 20, 30, 40}"),
                ("ptype marr", "type = ARRAY [1..4] OF CARDINAL"),
                ("print marr[2] + n", "$7 = 27"),
                ("print mstr", '$8 = "hello\\000"'),
                ("ptype mstr", "type = ARRAY [0..5] OF CHAR"),
                ("print mpoint", "$9 = {x = 3, y = 4}"),
                ("ptype mpoint", "type = RECORD\n    x : INTEGER;\n"
                                 "    y : INTEGER;\nEND "),
                ("print mcolor", "$10 = green"),
                ("print mreal", "$11 = 2.5"),
                ("print mptr^.y", "$12 = 4"),
                ("print {INTEGER} mptr", "$13 = 3"),
            ]
            commands = ["break Sum", "run", "show language"]
            commands += [c for c, _ in table]
            p = self.batch(fixture(name), *commands, timeout=120)
            self.assertIn("Breakpoint 1, Sum (a=..., n=7) at ", p.stdout)
            body = p.stdout.split('currently modula-2".\n', 1)[1]
            self.assertEqual(body, "".join(e + "\n" for _, e in table),
                             (name, p.stderr))

    def test_pointer_to_characters(self):
        # The characters follow the address after one blank; when the
        # address is left out, so is the blank.
        p = self.batch(fixture("m_globals"), "break Sum", "run",
                       "set language c",
                       "set $p = (unsigned char *) mstr",
                       "set $q = (unsigned char *) 0",
                       "set language modula-2",
                       "print $p", "print/s $p", "print $q",
                       "set print address off", "print $p", "print/s $p",
                       timeout=120)
        lines = [line for line in p.stdout.splitlines()
                 if line.startswith("$")]
        self.assertRegex(lines[0], r'^\$1 = \(POINTER TO unsigned char\) '
                                   r'0x[0-9a-f]+ "hello\\000"$')
        self.assertEqual(lines[1:], [
            '$2 = (POINTER TO unsigned char) "hello\\000"',
            '$3 = (POINTER TO unsigned char) 0x0',
            '$4 = (POINTER TO unsigned char) "hello\\000"',
            '$5 = (POINTER TO unsigned char) "hello\\000"',
        ], p.stderr)

    def test_expressions(self):
        table = [
            ("print 10", "$1 = 10"),
            ("whatis 10", "type = CARDINAL"),
            ("whatis -10", "type = INTEGER"),
            ("print -10", "$1 = -10"),
            ("print 0FFH", "$1 = 255"),
            ("print 17B", "$1 = 15"),
            ("print 101C", "$1 = 65 'A'"),
            ("whatis 101C", "type = CHAR"),
            ("print 1.5E3", "$1 = 1500"),
            ("whatis 1.5E3", "type = REAL"),
            # A "." followed by a digit starts a floating constant.
            ("print .5", "$1 = 0.5"),
            ("whatis .5", "type = REAL"),
            ("print .5E1", "$1 = 5"),
            ("print 1 + .25", "$1 = 1.25"),
            ("print .5.3", "A syntax error in expression, near `.3'."),
            ("print 1E3", "Invalid digit 'E' in number."),
            ("print 0FF.1H", "Floating point numbers must be base 10."),
            ("print 19B", "Invalid digit '9' in octal number."),
            ("print 'A'", "$1 = 65 'A'"),
            ('print "A"', "$1 = 65 'A'"),
            ("print 1 # 2", "$1 = TRUE"),
            ("print 1 <> 1", "$1 = FALSE"),
            ("print TRUE", "$1 = TRUE"),
            ("print TRUEVALUE", "$1 = TRUE"),
            ("print 7 DIV 2", "$1 = 3"),
            ("print 7 MOD 2", "$1 = 1"),
            ("print {1, 2}", "Sets are not implemented."),
            ("print 1 := 2 := 3", "A syntax error in expression, near "
                                  "`:= 3'."),
            ("print 'abc", "Unterminated string or character constant."),
            ("print SIZE(INTEGER)", "$1 = 4"),
            ("print 1 ; 2", "Invalid character ';' in expression."),
            ("print nosuch", 'No symbol table is loaded.  Use the '
                             '"symbol-file" command.'),
        ]
        for command, expected in table:
            p = self.batch(None, "set language modula-2", command)
            self.assertEqual((p.stdout + p.stderr).strip(), expected,
                             command)


class JavaLanguage(LangsCase):
    """Java without a program: no compiler here writes Java debug
    information, so the parser, the evaluator and the printers are tried
    on literals, casts and the primitive types."""

    def test_expressions(self):
        table = [
            ("print 1 + 2 * 3", "$1 = 7"),
            ("print 2147483648", "$1 = -2147483648"),
            ("whatis 2147483648", "type = int"),
            ("whatis 2147483649", "type = uint64_t"),
            ("whatis 5L", "type = long"),
            ("print 017", "$1 = 15"),
            ("print 0x", 'Invalid number "0x"'),
            ("whatis 1.5", "type = double"),
            ("whatis 1.5f", "type = float"),
            ("print 1.5x", 'Invalid number "1.5x"'),
            ("print 'A'", "$1 = 'A'"),
            ("whatis 'A'", "type = char"),
            ("print (char) 66", "$1 = 'B'"),
            ("print true", "$1 = true"),
            ("whatis true", "type = boolean"),
            ("print (int) 3.7", "$1 = 3"),
            ("print (short) 70000", "$1 = 4464"),
            ("print (byte) 200", "$1 = -56"),
            ("print (1+2) 3", "Invalid cast expression"),
            ("print +5", "$1 = 5"),
            ("print 7 % 3", "$1 = 1"),
            ("print 1 << 3", "$1 = 8"),
            ("print 3 > 2 ? 10 : 20", "$1 = 10"),
            ("print !true", "$1 = false"),
            ("print ~0", "$1 = -1"),
            ("ptype long", "type = long"),
            # Java has no sizeof: it is a call of a function of that name.
            ("print sizeof (char)",
             'No symbol table is loaded.  Use the "file" command'),
            ("print 1 +", "syntax error: near `'"),
            ("print 1 # 2", "Invalid character '#' in expression"),
            ("print ''", "Empty character constant"),
            ("print 'ab", "Unmatched single quote"),
            ('print "abc', "Unterminated string in expression"),
            ('print "abc"', "not implemented - java_value_string"),
            ("print nosuch",
             'No symbol table is loaded.  Use the "file" command'),
            ("print 99999999999999999999", "Numeric constant too large"),
            ("print new Foo()", "No class named `Foo'"),
            ("print super.f()", "Form of method invocation not implemented"),
        ]
        for command, expected in table:
            p = self.batch(None, "set language java", command)
            self.assertEqual((p.stdout + p.stderr).strip(), expected,
                             command)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
