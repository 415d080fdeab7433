"""Preprocessor macros end to end: programs compiled with -g3 (the
.debug_macro form, position-dependent and position-independent, and the
.debug_macinfo form of strict DWARF), checked against readelf's dump of
their macro sections and the values the program prints; macro expansion,
the macro commands and user-defined macros; split DWARF in .dwo files and
in packages."""
import os
import re
import shutil
import struct
import subprocess
import sys

import kez_e2e

FIXTURES = os.environ.get("KEZ_DWARF_FIXTURES", "")
PROGRAMS = ("macros", "macros-pie", "macros-macinfo")
# Macros the fixture itself defines (the rest come from system headers).
OWN = ("ANSWER", "SQ", "NESTED", "STR", "XSTR", "CAT", "SELF", "LOG",
       "HEADER_VALUE", "TWICE", "MACROS_H")


def fixture(name):
    return os.path.join(FIXTURES, name)


def readelf_definitions(path):
    """readelf's definitions of the fixture's own macros:
    name -> list of (line, parameters or None, replacement)."""
    out = subprocess.run(["readelf", "--debug-dump=macro", path],
                         capture_output=True, text=True, check=True).stdout
    result = {}
    for line in out.splitlines():
        m = re.match(r"^\s*DW_MAC(?:RO|INFO)_define(?:_strp)?\s+-\s+"
                     r"lineno\s*:\s*(\d+)\s+macro\s*:\s*(.*)$", line)
        if not m:
            continue
        body = m.group(2)
        d = re.match(r"^([A-Za-z_]\w*)(\(([^)]*)\))?(?: (.*))?$", body)
        name = d.group(1)
        if name not in OWN:
            continue
        params = None
        if d.group(2) is not None:
            params = [p.strip() for p in d.group(3).split(",")]
        result.setdefault(name, []).append(
            (int(m.group(1)), params, d.group(4) or ""))
    return result


def elf_sections(data):
    """name -> list of (file offset, size) of a little-endian ELF64 file's
    sections, in file order."""
    shoff, = struct.unpack_from("<Q", data, 0x28)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3a)
    headers = [struct.unpack_from("<IIQQQQ", data, shoff + i * shentsize)
               for i in range(shnum)]
    names = headers[shstrndx][4]
    result = {}
    for name, _, _, _, offset, size in headers:
        end = data.index(b"\0", names + name)
        result.setdefault(data[names + name:end].decode(), []).append(
            (offset, size))
    return result


def set_macro_slice(package, offset, size):
    """Point the macro column of the only unit of PACKAGE's version 2
    unit index at [OFFSET, OFFSET + SIZE) of its .debug_macro.dwo."""
    with open(package, "rb") as f:
        data = bytearray(f.read())
    (index, _), = elf_sections(data)[".debug_cu_index"]
    version, columns, units, slots = struct.unpack_from("<IIII", data, index)
    assert version == 2 and units == 1, (version, units)
    ids = index + 16 + 12 * slots
    column = list(struct.unpack_from("<%dI" % columns, data, ids)).index(8)
    offsets = ids + 4 * columns
    struct.pack_into("<I", data, offsets + 4 * column, offset)
    struct.pack_into("<I", data, offsets + 4 * columns + 4 * column, size)
    with open(package, "wb") as f:
        f.write(data)


def readelf_macro_lines(path):
    """The line of each definition readelf finds in PATH's macro
    sections."""
    out = subprocess.run(["readelf", "--debug-dump=macro", path],
                         capture_output=True, text=True).stdout
    return [int(n) for n in re.findall(
        r"DW_MAC(?:RO|INFO)_define\w*\s+-\s+lineno\s*:\s*(\d+)", out)]


class MacroTest(kez_e2e.KezTestCase):
    def setUp(self):
        super().setUp()
        # System debug files never reach these tests.
        self.debug_dir = os.path.join(self.tmp, "debug")
        os.makedirs(self.debug_dir)

    def kez(self, *commands):
        argv = ["-batch", "-nx", "-ex",
                "set debug-file-directory " + self.debug_dir]
        for c in commands:
            argv += ["-ex", c]
        proc = self.run_kez(*argv)
        self.assertNotIn("internal-error", proc.stderr)
        return proc.stdout, proc.stderr

    def assert_reads_as_plain(self, plain_prog, progs):
        """Each of PROGS (split DWARF) shows the macros of the fixture
        PLAIN_PROG, built without split DWARF, in the same files and
        lines."""
        commands = ["list main", "info macros main", "info macros compute",
                    "info macro -a LATER", "print NESTED",
                    "info macro __STDC_VERSION__", "info macro EOF",
                    "info macro HEADER_VALUE"]
        plain, _ = self.kez("file " + fixture(plain_prog), *commands)
        self.assertIn("#define ANSWER 42\n", plain)
        for prog in progs:
            stdout, stderr = self.kez("file " + prog, *commands)
            self.assertEqual(stderr, "", prog)
            self.assertEqual(stdout, plain, prog)

    def test_values_match_what_the_program_prints(self):
        for prog in PROGRAMS:
            out = subprocess.run([fixture(prog)], capture_output=True,
                                 text=True, timeout=30).stdout.split()
            answer, nested, twice, pasted, text, later = out
            stdout, stderr = self.kez(
                "file " + fixture(prog), "list main",
                "print ANSWER", "print NESTED", "print TWICE (HEADER_VALUE)",
                "print CAT (value, 7)", "print XSTR (ANSWER)",
                "print SQ (ANSWER) - NESTED", "info macros main")
            self.assertEqual(stderr, "", prog)
            expected = [answer, nested, twice, pasted, '"%s"' % text,
                        str(42 * 42 - 43 * 43)]
            got = re.findall(r"^\$\d+ = (.*)$", stdout, re.M)
            self.assertEqual(got, expected, prog)
            # LATER is redefined before main, where the program prints it.
            self.assertEqual(re.findall(r"^#define LATER (.*)$", stdout,
                                        re.M), [later], prog)

    def test_definitions_match_readelf(self):
        for prog in PROGRAMS:
            defs = readelf_definitions(fixture(prog))
            self.assertEqual(set(defs), set(OWN) , prog)
            commands = ["file " + fixture(prog), "list main"]
            commands += ["info macro -a " + name for name in sorted(defs)]
            stdout, stderr = self.kez(*commands)
            self.assertEqual(stderr, "", prog)
            for name, entries in defs.items():
                for line, params, replacement in entries:
                    text = "#define " + name
                    if params is not None:
                        text += "(" + ", ".join(params) + ")"
                    text += " " + replacement
                    base = "macros.h" if name in (
                        "HEADER_VALUE", "TWICE", "MACROS_H") else "macros.c"
                    self.assertRegex(
                        stdout,
                        r"Defined at \S*/%s:%d\n(  included at [^\n]*\n)*"
                        % (re.escape(base), line) + re.escape(text) + "\n",
                        (prog, name))

    def test_header_definition_names_its_includer(self):
        stdout, _ = self.kez("file " + fixture("macros"), "list main",
                             "info macro HEADER_VALUE")
        self.assertRegex(stdout,
                         r"Defined at \S*/macros\.h:4\n"
                         r"  included at \S*/macros\.c:4\n"
                         r"#define HEADER_VALUE 17\n")

    def test_scope_follows_the_line(self):
        """LATER is 1 in compute and 2 in main (an #undef between)."""
        for prog in PROGRAMS:
            for where, value in (("compute", "1"), ("main", "2")):
                stdout, stderr = self.kez("file " + fixture(prog),
                                          "info macros " + where)
                self.assertEqual(stderr, "", (prog, where))
                later = re.findall(r"^#define LATER (.*)$", stdout, re.M)
                self.assertEqual(later, [value], (prog, where))
                self.assertIn("#define ANSWER 42\n", stdout)

    def test_expansion(self):
        cases = [
            ("ANSWER", "42"),
            ("NESTED", "((42 + 1) * (42 + 1))"),
            ("SQ (1 + 2)", "((1 + 2) * (1 + 2))"),
            ("XSTR (ANSWER)", '"42"'),
            ("STR (ANSWER)", '"ANSWER"'),
            ("STR (  a   \"b\"  )", '"a \\"b\\""'),
            ("CAT (value, 7)", "value7"),
            ("SELF", "SELF + 1"),
            ("TWICE (HEADER_VALUE)", "(2 * (17))"),
            ('LOG ("x")', 'printf ("x")'),
            ('LOG ("%d", 1)', 'printf ("%d",1)'),
            ("SQ", "SQ"),
            ("-ANSWER", "-42"),
        ]
        commands = ["file " + fixture("macros"), "list main"]
        commands += ["macro expand " + text for text, _ in cases]
        stdout, stderr = self.kez(*commands)
        self.assertEqual(stderr, "")
        got = re.findall(r"^expands to: (.*)$", stdout, re.M)
        self.assertEqual(got, [e for _, e in cases])

    def test_user_macros_override_and_are_removed(self):
        stdout, stderr = self.kez(
            "file " + fixture("macros"), "list main",
            "macro define ANSWER 7", "print ANSWER",
            "macro define MIN(x,y) ((x) < (y) ? (x) : (y))",
            "print MIN (ANSWER, 3)", "macro list",
            "macro undef ANSWER", "print ANSWER", "macro list")
        self.assertEqual(stderr, "")
        self.assertEqual(re.findall(r"^\$\d+ = (.*)$", stdout, re.M),
                         ["7", "3", "42"])
        self.assertIn("$2 = 3\nmacro define ANSWER 7\n"
                      "macro define MIN(x, y) ((x) < (y) ? (x) : (y))\n"
                      "$3 = 42\n"
                      "macro define MIN(x, y) ((x) < (y) ? (x) : (y))\n",
                      stdout)

    def test_user_macros_without_macro_information(self):
        stdout, stderr = self.kez(
            "macro define SQ(x) ((x)*(x))", "macro expand SQ(1+2)",
            "print SQ(4)", "macro define CAT(a,b) a##b",
            "macro expand CAT(-, -)", "macro define M -",
            "macro expand -M",
            "macro define E(fmt, ...) f(fmt, ## __VA_ARGS__)",
            "macro expand E(1)", "macro expand E(1, 2)")
        self.assertEqual(stderr, "")
        self.assertEqual(stdout,
                         "expands to: ((1+2)*(1+2))\n$1 = 16\n"
                         "expands to: --\nexpands to: - -\n"
                         "expands to: f(1)\nexpands to: f(1,2)\n")

    def test_errors(self):
        cases = [
            ("macro expand", "You must follow the `macro expand' command "
             "with the expression you\nwant to expand."),
            ("macro expand-once ANSWER", "Expand-once not implemented yet."),
            ("macro define", "usage: macro define NAME[(ARGUMENT-LIST)] "
             "[REPLACEMENT-LIST]"),
            ("macro define 1X", "Invalid macro name."),
            ("macro define X(a, a) 1",
             "Two macro arguments with identical names."),
            ("macro define X(a 1",
             "',' or ')' expected at end of macro arguments."),
            ("macro define X(a,) 1", "Macro is missing an argument."),
            ("macro undef", "usage: macro undef NAME"),
            ("info macro --all ANSWER", "Unrecognized option '--all' to "
             "info macro command.  Try \"help info macro\"."),
            ("info macro", "You must follow the `info macro' command with "
             "the name of the macro\nwhose definition you want to see."),
            ("macro expand SQ (1", "Malformed argument list for macro "
             "`SQ'."),
            ("macro expand SQ (1, 2)", "Wrong number of arguments to macro "
             "`SQ' (expected 1, got 2)."),
            ("macro expand 'a", "Unmatched single quote."),
            ("macro expand \"abc", "Unterminated string in expression."),
            ("macro expand 1 /* x", "Unterminated comment in macro "
             "expansion."),
        ]
        for command, message in cases:
            _, stderr = self.kez("file " + fixture("macros"), "list main",
                                 command)
            self.assertEqual(stderr, message + "\n", command)

    def test_info_macro_all_and_missing(self):
        stdout, stderr = self.kez("file " + fixture("macros"), "list main",
                                  "info macro -al LATER",
                                  "info macro NOT_A_MACRO")
        self.assertEqual(stderr, "")
        self.assertRegex(stdout, r"macros\.c:14\n#define LATER 1\n"
                         r"Defined at \S*macros\.c:26\n#define LATER 2\n")
        self.assertRegex(stdout, r"The symbol `NOT_A_MACRO' has no "
                         r"definition as a C/C\+\+ preprocessor macro\n"
                         r"at \S*/macros\.c:\d+\n")

    def test_split_dwarf_macros(self):
        """With -gsplit-dwarf the macros live in the .dwo file, spread over
        several .debug_macro.dwo sections whose imports the compiler
        could not relocate: every macro must still be found, in the same
        file and line, as in the program built without split DWARF
        (whose definitions the tests above check against readelf)."""
        split_dir = fixture("macros-split")
        dwo = subprocess.run(["readelf", "-S",
                              os.path.join(split_dir, "macros.dwo")],
                             capture_output=True, text=True,
                             check=True).stdout
        self.assertGreater(dwo.count(".debug_macro.dwo"), 2)
        self.assert_reads_as_plain(
            "macros", [os.path.join(split_dir, prog)
                       for prog in ("macros", "macros-pie")])

    def test_package_macros(self):
        """In a package (dwp), a unit's macros are its slice of the
        package's .debug_macinfo.dwo or .debug_macro.dwo, found through
        the package's unit index: the strict-DWARF program reads the same
        as the one built without split DWARF.  Of the several
        .debug_macro.dwo sections of a .dwo file dwp keeps only the last,
        an imported part with no main file: its definitions are read
        (and each complained about) but none can be placed."""
        dwp_dir = fixture("macros-dwp")
        progs = [os.path.join(dwp_dir, prog)
                 for prog in ("macros-macinfo", "macros-macinfo-pie")]
        for prog in progs:
            index = subprocess.run(
                ["readelf", "--debug-dump=cu_index", prog + ".dwp"],
                capture_output=True, text=True).stdout
            self.assertIn("macinfo", index, prog)
        self.assert_reads_as_plain("macros-macinfo", progs)

        header = {name: entries for name, entries
                  in readelf_definitions(fixture("macros")).items()
                  if name in ("HEADER_VALUE", "TWICE", "MACROS_H")}
        for prog in ("macros", "macros-pie"):
            package = os.path.join(dwp_dir, prog + ".dwp")
            stdout, stderr = self.kez(
                "set complaints 1000", "file " + os.path.join(dwp_dir, prog),
                "list main", "info macro ANSWER", "print 6 * 7")
            self.assertIn("$1 = 42\n", stdout, prog)
            self.assertIn("The symbol `ANSWER' has no definition", stdout)
            got = re.findall(r"debug info with no main source gives macro "
                             r"definition on line (\d+): (\w+)", stderr)
            self.assertEqual([int(line) for line, _ in got],
                             readelf_macro_lines(package), prog)
            self.assertEqual(
                sorted((int(line), name) for line, name in got),
                sorted((line, name) for name, entries in header.items()
                       for line, _, _ in entries), prog)

    def test_package_macro_slices(self):
        """Packages whose macro slice is the unit's own list (the first
        .debug_macro.dwo section of its .dwo file), at a non-zero offset
        of the package's section, cut short, with an import outside the
        slice, or reaching past the section: the reader keeps to the
        slice, complains about what it cannot read and keeps the rest."""
        dwp_dir = fixture("macros-dwp")
        with open(os.path.join(dwp_dir, "dwo", "macros.dwo"), "rb") as f:
            dwo = f.read()
        (offset, size), *_ = elf_sections(dwo)[".debug_macro.dwo"]
        own = dwo[offset:offset + size]
        # Version 4 header with a line offset (7 bytes), then an import of
        # the command-line part, then the main file.
        self.assertEqual((own[:3], own[7]), (b"\x04\x00\x02", 7))
        self.assertEqual(own[-2:], b"\x04\x00")
        with open(os.path.join(dwp_dir, "macros.dwp"), "rb") as f:
            (offset, size), = elf_sections(f.read())[".debug_macro.dwo"]
            f.seek(offset)
            kept = f.read(size)
        answer = [line for line, _, _ in
                  readelf_definitions(fixture("macros"))["ANSWER"]]
        defined = (r"Defined at \S*/macros\.c:%d\n#define ANSWER 42\n"
                   % answer[0])
        undefined = "The symbol `ANSWER' has no definition"
        off_end = "debug info runs off end of .debug_macro.dwo section"
        outside = own[:8] + struct.pack("<I", 0x7fffff00) + own[12:]
        cases = [
            # name, section contents, slice offset, slice size,
            # what `info macro ANSWER' says, complaint
            ("own", kept + own, len(kept), len(own), defined,
             "recursive DW_MACRO_GNU_transparent_include"),
            ("short", own, 0, len(own) - 1, defined, off_end),
            ("header", own, 0, 12, undefined, off_end),
            ("import", outside, 0, len(outside), defined, off_end),
            ("past", own, len(own) - 4, 64, None,
             "Bad DWP V2 section info, doesn't fit in section "
             ".debug_macro.dwo"),
        ]
        for name, contents, start, length, answer_text, complaint in cases:
            work = os.path.join(self.tmp, name)
            os.makedirs(work)
            prog = os.path.join(work, "macros")
            shutil.copy(os.path.join(dwp_dir, "macros"), prog)
            with open(os.path.join(work, "macro.bin"), "wb") as f:
                f.write(contents)
            subprocess.run(["objcopy", "--update-section",
                            ".debug_macro.dwo=" + f.name,
                            os.path.join(dwp_dir, "macros.dwp"),
                            prog + ".dwp"], check=True)
            set_macro_slice(prog + ".dwp", start, length)
            stdout, stderr = self.kez("set complaints 1000", "file " + prog,
                                      "list main", "info macro ANSWER",
                                      "print 6 * 7")
            self.assertIn("$1 = 42\n", stdout, name)
            self.assertIn(complaint, stderr, name)
            if answer_text is None:
                self.assertIn("Could not find DWO CU macros.dwo", stderr,
                              name)
            elif answer_text == undefined:
                self.assertIn(undefined, stdout, name)
            else:
                self.assertRegex(stdout, answer_text, name)

    def test_alternate_file_macros(self):
        """dwz moves the common macros to an alternate file: they are read
        through its imports and strings; a -D definition shows as such."""
        dwz = fixture("macros-dwz")
        alt = subprocess.run(["readelf", "--debug-dump=macro",
                              os.path.join(dwz, "common.dwz")],
                             capture_output=True, text=True,
                             check=True).stdout
        m = re.search(r"lineno\s*:\s*(\d+)\s+macro\s*:\s*BUFSIZ (\S+)", alt)
        self.assertIsNotNone(m)
        stdout, stderr = self.kez(
            "file " + os.path.join(dwz, "b"), "list main",
            "info macro BUFSIZ", "print NESTED", "info macro EXTRA",
            "macro expand EXTRA + BUFSIZ")
        self.assertEqual(stderr, "")
        self.assertRegex(stdout, r"Defined at /usr/include/stdio\.h:%s\n"
                         r"  included at \S*/macros\.c:3\n"
                         r"#define BUFSIZ %s\n" % (m.group(1), m.group(2)))
        self.assertIn("$1 = 1849\n", stdout)
        self.assertRegex(stdout, r"Defined at \S*/macros\.c:0\n-DEXTRA=1\n")
        self.assertIn("expands to: 1 + %s\n" % m.group(2), stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
