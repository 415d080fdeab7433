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
    """(name, file offset, size) of each section of a little-endian ELF64
    file, by section number."""
    shoff, = struct.unpack_from("<Q", data, 0x28)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3a)
    headers = [struct.unpack_from("<IIQQQQ", data, shoff + i * shentsize)
               for i in range(shnum)]
    names = headers[shstrndx][4]
    return [(data[names + name:data.index(b"\0", names + name)].decode(),
             offset, size) for name, _, _, _, offset, size in headers]


def section_contents(path, name):
    """The contents of the first section NAME of the ELF file PATH."""
    with open(path, "rb") as f:
        data = f.read()
    offset, size = next((o, s) for n, o, s in elf_sections(data)
                        if n == name)
    return data[offset:offset + size]


def unit_index(data):
    """The version 2 unit index of a package of one unit: (its offset in
    DATA, slot count, column identifiers)."""
    index = next(o for n, o, _ in elf_sections(data)
                 if n == ".debug_cu_index")
    version, columns, units, slots = struct.unpack_from("<IIII", data, index)
    assert version == 2 and units == 1, (version, units)
    ids = struct.unpack_from("<%dI" % columns, data, index + 16 + 12 * slots)
    return index, slots, list(ids)


def set_macro_slice(package, offset, size, column_id=8):
    """Point the macro column of the only unit of PACKAGE's version 2
    unit index at [OFFSET, OFFSET + SIZE) of its .debug_macro.dwo, and
    give the column the identifier COLUMN_ID."""
    with open(package, "rb") as f:
        data = bytearray(f.read())
    index, slots, ids = unit_index(data)
    offsets = index + 16 + 12 * slots + 4 * len(ids)
    column = ids.index(8)
    struct.pack_into("<I", data, offsets - 4 * len(ids) + 4 * column,
                     column_id)
    struct.pack_into("<I", data, offsets + 4 * column, offset)
    struct.pack_into("<I", data, offsets + 4 * len(ids) + 4 * column, size)
    with open(package, "wb") as f:
        f.write(data)


SECTION_OF_COLUMN = {1: ".debug_info.dwo", 3: ".debug_abbrev.dwo",
                     4: ".debug_line.dwo", 5: ".debug_loc.dwo",
                     6: ".debug_str_offsets.dwo", 7: ".debug_macinfo.dwo",
                     8: ".debug_macro.dwo"}


def version_1_index(package, pool=None):
    """A version 1 unit index for PACKAGE, a version 2 package of one unit
    whose slices are whole sections: the same hash table, and a pool that
    names the unit's sections by number (POOL (the pool) when given)."""
    with open(package, "rb") as f:
        data = f.read()
    sections = elf_sections(data)
    index, slots, ids = unit_index(data)
    numbers = [name for name, _, _ in sections]
    if pool is None:
        pool = [numbers.index(SECTION_OF_COLUMN[i]) for i in ids] + [0]
        table = index + 16 + 12 * slots + 4 * len(ids)
        slices = struct.unpack_from("<%dI" % (2 * len(ids)), data, table)
        assert list(slices) == [0] * len(ids) + [
            sections[n][2] for n in pool[:-1]], slices
    signatures = data[index + 16:index + 16 + 8 * slots]
    return (struct.pack("<IIII", 1, 0, 1, slots) + signatures
            + bytes(4 * slots) + struct.pack("<%dI" % len(pool), *pool))


# The type-unit index of a version 1 package without type units: both
# indexes of a package are of one version.
EMPTY_VERSION_1_INDEX = (1).to_bytes(4, "little") + bytes(12)


def rebuild_package(package, out, **sections):
    """Copy PACKAGE to OUT with new contents for the sections named
    (macro: its .debug_macro.dwo, cu_index: its .debug_cu_index,
    tu_index: its .debug_tu_index)."""
    argv = ["objcopy"]
    for key, contents in sections.items():
        name = ".debug_%s%s" % (key, "" if key.endswith("index") else ".dwo")
        with open(out + "." + key, "wb") as f:
            f.write(contents)
        argv += ["--update-section", name + "=" + f.name]
    subprocess.run(argv + [package, out], check=True)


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
        slice, complains about what it cannot read and keeps the rest.  A
        section table with a column twice or an unknown column is
        refused, and so is a hash table with no free slot."""
        own = self.own_macro_list()
        # Version 4 header with a line offset (7 bytes), then an import of
        # the command-line part, then the main file.
        self.assertEqual((own[:3], own[7]), (b"\x04\x00\x02", 7))
        self.assertEqual(own[-2:], b"\x04\x00")
        package = os.path.join(fixture("macros-dwp"), "macros.dwp")
        kept = section_contents(package, ".debug_macro.dwo")
        defined = self.answer_defined()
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
            prog = self.program_copy(name, "macros")
            rebuild_package(package, prog + ".dwp", macro=contents)
            set_macro_slice(prog + ".dwp", start, length)
            self.check_answer(prog, answer_text, complaint, name)
        # A second abbrev column, or one that is no section.
        for column_id in (3, 9):
            name = "column-%d" % column_id
            prog = self.program_copy(name, "macros")
            shutil.copy(package, prog + ".dwp")
            set_macro_slice(prog + ".dwp", 0, len(kept), column_id)
            self.check_answer(
                prog, None, "bad DWP hash table, %s section id %d in section "
                "table" % ("duplicate" if column_id == 3 else "bad",
                           column_id), name)
        # Every slot holds another unit: the look-up gives up after as many
        # probes as there are slots.
        prog = self.program_copy("full", "macros")
        with open(package, "rb") as f:
            data = bytearray(f.read())
        index, slots, _ = unit_index(data)
        for slot in range(slots):
            struct.pack_into("<Q", data, index + 16 + 8 * slot, slot + 1)
        with open(prog + ".dwp", "wb") as f:
            f.write(data)
        self.check_answer(prog, None, "bad DWP hash table, lookup didn't "
                          "terminate", "full")

    def own_macro_list(self):
        """The split macro program's own macro list: the first
        .debug_macro.dwo section of its .dwo file."""
        return section_contents(
            os.path.join(fixture("macros-dwp"), "dwo", "macros.dwo"),
            ".debug_macro.dwo")

    def answer_defined(self):
        """What `info macro ANSWER' shows at main, by readelf."""
        answer = [line for line, _, _ in
                  readelf_definitions(fixture("macros"))["ANSWER"]]
        return (r"Defined at \S*/macros\.c:%d\n#define ANSWER 42\n"
                % answer[0])

    def program_copy(self, name, prog):
        """A copy of the packaged fixture PROG in a new directory NAME."""
        work = os.path.join(self.tmp, name)
        os.makedirs(work)
        copy = os.path.join(work, prog)
        shutil.copy(os.path.join(fixture("macros-dwp"), prog), copy)
        return copy

    def check_answer(self, prog, answer_text, complaint, name):
        """PROG shows ANSWER_TEXT (a pattern) for `info macro ANSWER', or
        its unit is not read when that is None, with COMPLAINT."""
        stdout, stderr = self.kez("set complaints 1000", "file " + prog,
                                  "list main", "info macro ANSWER",
                                  "print 6 * 7")
        self.assertIn("$1 = 42\n", stdout, name)
        self.assertIn(complaint, stderr, name)
        if answer_text is None:
            self.assertIn("Could not find DWO CU", stderr, name)
        else:
            self.assertRegex(stdout, answer_text, name)

    def test_version_1_packages(self):
        """A version 1 index names each unit's sections by number in its
        pool: the macros are read from the sections it names (the
        .debug_macinfo.dwo of the strict-DWARF program, the unit's own
        .debug_macro.dwo list), and a pool that names no section, a
        section of another kind, one twice or too few sections, or runs
        off the end of the index, is refused."""
        dwp_dir = fixture("macros-dwp")
        progs = []
        for prog in ("macros-macinfo", "macros-macinfo-pie"):
            copy = self.program_copy("v1-" + prog, prog)
            package = os.path.join(dwp_dir, prog + ".dwp")
            rebuild_package(package, copy + ".dwp",
                            cu_index=version_1_index(package),
                            tu_index=EMPTY_VERSION_1_INDEX)
            progs.append(copy)
        self.assert_reads_as_plain("macros-macinfo", progs)

        package = os.path.join(dwp_dir, "macros.dwp")
        with open(package, "rb") as f:
            numbers = [name for name, _, _ in elf_sections(f.read())]
        info = numbers.index(".debug_info.dwo")
        abbrev = numbers.index(".debug_abbrev.dwo")
        line = numbers.index(".debug_line.dwo")
        str_index = numbers.index(".debug_str.dwo")
        cases = [
            # name, pool, what `info macro ANSWER' shows, complaint
            ("v1-own", None, self.answer_defined(),
             "recursive DW_MACRO_GNU_transparent_include"),
            ("v1-number", [info, abbrev, len(numbers), 0], None,
             "bad DWP hash table, section number too large"),
            ("v1-kind", [info, abbrev, str_index, 0], None,
             "bad DWP hash table, invalid section found"),
            ("v1-twice", [info, abbrev, line, line, 0], None,
             "bad DWP hash table, invalid section found"),
            ("v1-few", [info, 0], None,
             "bad DWP hash table, missing DWO sections"),
            ("v1-unended", [info, abbrev], None,
             "debug info runs off end of .debug_cu_index section"),
        ]
        own = self.own_macro_list()
        for name, pool, answer_text, complaint in cases:
            prog = self.program_copy(name, "macros")
            rebuild_package(package, prog + ".dwp", macro=own)
            set_macro_slice(prog + ".dwp", 0, len(own))
            rebuild_package(prog + ".dwp", prog + ".dwp",
                            cu_index=version_1_index(prog + ".dwp", pool),
                            tu_index=EMPTY_VERSION_1_INDEX)
            self.check_answer(prog, answer_text, complaint, name)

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
