"""The DWARF reader end to end: partial symbols, line tables, types and
values of globals in programs the build compiles, checked against nm,
readelf and what the fixture sources say; split DWARF, alternate files,
compressed sections, separate debug files and damaged debug sections."""
import os
import random
import resource
import re
import shutil
import subprocess
import sys

import kez_e2e

FIXTURES = os.environ.get("KEZ_DWARF_FIXTURES", "")


def fixture(name):
    return os.path.join(FIXTURES, name)


def nm_symbols(path):
    """nm's defined symbols of PATH: name -> address."""
    out = subprocess.run(["nm", "--defined-only", path], capture_output=True,
                         text=True, check=True).stdout
    result = {}
    for line in out.splitlines():
        words = line.split()
        if len(words) == 3:
            result[words[2]] = int(words[0], 16)
    return result


def readelf_lines(path):
    """readelf's decoded line rows of PATH that are statements:
    a set of (file base name, line, address)."""
    out = subprocess.run(["readelf", "--debug-dump=decodedline", path],
                         capture_output=True, text=True, check=True).stdout
    rows = set()
    for line in out.splitlines():
        m = re.match(r"^(\S+)\s+(\d+)\s+(0x[0-9a-f]+)(?:\s+\d+)?\s+x\s*$",
                     line)
        if m:
            rows.add((os.path.basename(m.group(1)), int(m.group(2)),
                      int(m.group(3), 16)))
    return rows


def readelf_type_names(path):
    """The names readelf gives the structure, union, enumeration, base and
    typedef DIEs of PATH."""
    out = subprocess.run(["readelf", "--debug-dump=info", path],
                         capture_output=True, text=True, check=True).stdout
    names, in_type = set(), False
    for line in out.splitlines():
        m = re.search(r"Abbrev Number: \d+ \((DW_TAG_\w+)\)", line)
        if m:
            in_type = m.group(1) in ("DW_TAG_structure_type",
                                     "DW_TAG_union_type",
                                     "DW_TAG_enumeration_type",
                                     "DW_TAG_base_type", "DW_TAG_typedef")
            continue
        m = re.match(r"^\s*<[0-9a-f]+>\s+DW_AT_name\s*:(?:.*\):)?\s*(.*?)\s*$",
                     line)
        if m and in_type:
            names.add(m.group(1))
    return names


# What "info functions/variables/types RE" lists, by name: the names of the
# symbols of each file's section and of the minimal symbols after them.
def listed_names(out, kind):
    names = set()
    for line in out.splitlines():
        m = re.match(r"^0x[0-9a-f]+\s+(\S+)$", line)
        if m:
            names.add(m.group(1))
            continue
        if not line.endswith(";"):
            continue
        text = line[:-1]
        for prefix in ("static ", "typedef "):
            if text.startswith(prefix):
                text = text[len(prefix):]
        if kind == "functions":
            names.add(re.search(r"(\w+)\(", text).group(1))
        elif kind == "variables":
            m = re.search(r"\(\*(\w+)\)", text)
            names.add(m.group(1) if m else
                      re.search(r"(\w+)(\[[^;]*\])*$", text).group(1))
        else:
            words = text.split()
            names.add(words[-1] if words[0] in ("struct", "union", "enum")
                      else text)
    return names


# Expressions over the globals of main.c and other.c and the answers the
# sources give them.
GLOBAL_VALUES = [
    ("print global_counter", "$1 = 42"),
    ("print origin", "$2 = {x = 3, y = 4}"),
    ("print grid", "$3 = {{1, 2, 3}, {4, 5, 6}}"),
    ("print bits", "$4 = {low = 5, high = 17, tag = 122 'z'}"),
    ("print favourite", "$5 = GREEN"),
    ("print numbers[3]", "$6 = 4"),
    ("print small", "$7 = 200 '\\310'"),
    ("print big", "$8 = -1234567890123"),
    ("print head_node.value + tail_node.value", "$9 = 17"),
    ("print sizeof (struct packed_bits)", "$10 = 4"),
    ("whatis callback", "type = int (*)(int, int)"),
    ("whatis origin", "type = point_t"),
    ("whatis ratio", "type = double"),
    ("ptype struct node",
     "type = struct node {\n    int value;\n    struct node *next;\n}"),
    ("ptype enum colour", "type = enum colour {RED, GREEN = 4, BLUE}"),
    ("ptype union number",
     "type = union number {\n    int whole;\n    float real;\n}"),
    ("ptype other_function", "type = int (int)"),
]


# Expressions over the globals of ctypes.c and the answers its source
# gives them (the file is read, the program is not run).
C_TYPE_VALUES = [
    ("print g_outer",
     '{tag = 7, in = {a = 5, b = "ab"}, anon_named = {x = 1, y = 2}, '
     '{i = 9, f = 1.26116862e-44}, {p = 10, q = 11}, '
     'arr = {{a = 1, b = "x\\000"}, {a = 2, b = "y\\000"}}}'),
    ("ptype struct outer",
     "type = struct outer {\n    int tag;\n    struct inner in;\n"
     "    struct {\n        int x;\n        int y;\n    } anon_named;\n"
     "    union {\n        int i;\n        float f;\n    };\n"
     "    struct {\n        long p;\n        long q;\n    };\n"
     "    struct inner arr[2];\n}"),
    ("print g_outer.i", "9"),
    ("print g_outer.q", "11"),
    ("print g_bf",
     "{s3 = -3, u5 = 17, cross = 2748, neg = -50, big = 78187493530, "
     "flag = true}"),
    ("ptype struct bf",
     "type = struct bf {\n    int s3 : 3;\n    unsigned int u5 : 5;\n"
     "    unsigned int cross : 12;\n    int neg : 7;\n"
     "    unsigned long long big : 40;\n    _Bool flag : 1;\n}"),
    ("print/x g_bf.big", "0x123456789a"),
    ("print g_bf.neg", "-50"),
    ("ptype struct flex", "type = struct flex {\n    int n;\n    int data[];\n}"),
    ("ptype struct zlen",
     "type = struct zlen {\n    int n;\n    int data[0];\n}"),
    ("print sizeof (struct flex)", "4"),
    ("whatis g_flex->data", "type = int []"),
    ("print g_neg", "NEG_BIG"),
    ("print/d g_neg", "-2147483648"),
    ("ptype enum neg_enum",
     "type = enum neg_enum {NEG_BIG = -2147483648, NEG_ONE = -1, ZERO, "
     "POS = 100}"),
    ("print/x g_bige", "0xffffffff"),
    ("ptype enum big_enum",
     "type = enum big_enum {BIG_A = 4294967295, BIG_B = 1}"),
    ("print g_lle", "LL_A"),
    ("ptype enum ll_enum",
     "type = enum ll_enum {LL_A = 4294967296, LL_B = -5}"),
    ("whatis g_int2", "type = int2_t"),
    ("ptype g_int2", "type = int"),
    # A cast keeps the typedef as written; whatis of the type name itself
    # unrolls one level.
    ("whatis (int2_t) g_vuc", "type = int2_t"),
    ("whatis (int_t) g_int2", "type = int_t"),
    ("whatis (int2_t) g_int2", "type = int2_t"),
    ("whatis (pcint_t) 0", "type = pcint_t"),
    ("whatis (int2_t *) &g_int2", "type = int2_t *"),
    ("print (int2_t) 2.75", "2"),
    ("whatis int2_t", "type = int_t"),
    ("whatis g_cint3", "type = cint3_t"),
    ("ptype pcint_t", "type = const int *"),
    ("whatis g_cv", "type = const volatile int"),
    # DWARF 2 has no restrict qualifier.
    ("whatis g_rp", "type = int * restrict"),
    ("whatis g_cpv", "type = char * const * volatile"),
    ("ptype fp_t", "type = int (*)(const char *, ...)"),
    ("ptype fpp_t", "type = void (*(*)(int))(double)"),
    ("whatis g_md[1]", "type = int [3][4]"),
    ("print sizeof (g_md)", "96"),
    ("print g_dd", "{{1.5, 2.5}, {3.5, 4.5}, {5.5, 6.5}}"),
    ("whatis g_strs", "type = const char * const[2]"),
    ("print g_vuc", "255 '\\377'"),
    ("whatis g_vuc", "type = volatile unsigned char"),
    ("ptype vla_fn", "type = int (int, int)"),
]

# The classes of classes.cc, read from the file; the answers are the same
# whether the types come from the unit, from type units, from a .dwo file
# or from a package.
CLASS_TYPE_VALUES = [
    # A template parameter of std::move stands for int &: the reference
    # type keeps its own name.
    ("whatis g_intref", "type = int &"),
    ("print g_intref + 1", "4"),
    ("ptype g_account",
     "type = class Account {\n  public:\n    static int total;\n"
     "    int &ref;\n    int &&rref;\n  private:\n    int balance;\n"
     "  protected:\n    unsigned int flags : 3;\n"
     "    unsigned int mode : 2;\n\n  public:\n    Account(int);\n"
     "    int deposit(int);\n}"),
    ("whatis g_account.ref", "type = int &"),
    ("whatis g_account.rref", "type = int &&"),
    ("ptype rr_fn", "type = int (int &&, const int &)"),
    ("ptype g_diamond",
     "type = struct geo::diamond : public geo::left, public geo::right {\n"
     "    int d;\n    static int instances;\n    static const long limit;\n"
     "  public:\n    int get(void) const;\n    virtual int vget(void);\n"
     "    geo::diamond & self(void);\n}"),
    ("ptype geo::left",
     "type = struct geo::left : public virtual geo::vbase {\n  public:\n"
     "    int l;\n}"),
    ("print sizeof (g_diamond)", "48"),
    ("print geo::diamond::instances", "5"),
    ("print geo::diamond::limit", "99"),
    ("print Account::total", "77"),
    ("print g_stack", "{items = {1, 2, 3, 4}, top = 2}"),
    ("print g_dstack", "{items = {1.5, 2.5}, top = 1}"),
    ("whatis g_dstack.peek", "type = double (const Stack<double, 2> * const)"),
    ("ptype g_stack",
     "type = struct Stack<int, 4> [with T = int] {\n    T items[4];\n"
     "    T top;\n  public:\n    T peek(void) const;\n}"),
    ("print g_wu", "{kind = 1, {a = 42, b = 2.0750757125332355e-322}}"),
    ("ptype g_wu",
     "type = struct WithUnion {\n    int kind;\n    union {\n"
     "        int a;\n        double b;\n    };\n}"),
    ("print g_colour", "Colour::Blue"),
    ("ptype g_colour",
     "type = enum class Colour : short {Colour::Red = -2, "
     "Colour::Green = 0, Colour::Blue = 300}"),
    ("whatis g_pmf", "type = int (geo::diamond::*)(const geo::diamond * const)"),
    ("whatis g_pmd", "type = int geo::diamond::*"),
    ("print g_pmd", "&geo::diamond::d"),
    ("print geo::detail::depth", "3"),
]


# Types nested in a class of classes.cc, found by their qualified names:
# with type units, each is defined in a unit of its own outside its
# class's declaration.
NESTED_TYPE_VALUES = [
    ("ptype Ledger::Kind",
     "type = enum Ledger::Kind : unsigned int {Ledger::Savings = 1, "
     "Ledger::Current}"),
    ("print Ledger::Current", "Ledger::Current"),
    ("ptype g_entry",
     "type = struct Ledger::Entry {\n    Ledger::Kind kind;\n"
     "    int amount;\n}"),
    ("print g_entry", "{kind = Ledger::Current, amount = 50}"),
    ("print g_ledger", "{last = {kind = Ledger::Savings, amount = 7}}"),
    ("whatis g_ledger.last.kind", "type = Ledger::Kind"),
]

# Types of classes.cc asked for by their names before anything is read:
# with type units each lives only in a unit of its own.
NAMED_TYPE_VALUES = [
    ("ptype WithUnion",
     "type = struct WithUnion {\n    int kind;\n    union {\n"
     "        int a;\n        double b;\n    };\n}"),
    ("whatis Colour", "type = Colour"),
    ("print sizeof (geo::diamond)", "48"),
] + NESTED_TYPE_VALUES


def answers_in_order(out):
    """The answers of a batch of print, ptype and whatis commands: a
    value history entry loses its "$N = "."""
    return [re.sub(r"^\$\d+ = ", "", a, flags=re.S)
            for a in re.split(r"\n(?=\$\d+ = |type = )", out.rstrip("\n"))]


class DwarfTest(kez_e2e.KezTestCase):
    def setUp(self):
        super().setUp()
        # System debug files never reach these tests.
        self.debug_dir = os.path.join(self.tmp, "debug")
        os.makedirs(self.debug_dir)

    def kez(self, *commands, settings=()):
        argv = ["-batch", "-nx", "-ex",
                "set debug-file-directory " + self.debug_dir]
        for c in list(settings) + list(commands):
            argv += ["-ex", c]
        proc = self.run_kez(*argv)
        self.assertGreaterEqual(proc.returncode, 0, proc.stderr)
        return (proc.stdout,
                proc.stderr)

    def psymbols(self, path):
        dump = os.path.join(self.tmp, "psymbols.txt")
        self.kez("file " + path, "maintenance print psymbols " + dump)
        with open(dump) as f:
            return f.read()

    def line_rows(self, path):
        dump = os.path.join(self.tmp, "symbols.txt")
        out, err = self.kez("file " + path, "maintenance expand-symtabs",
                            "maintenance print symbols " + dump)
        rows = set()
        current = None
        with open(dump) as f:
            for line in f:
                m = re.match(r"^Symtab for file (.*)$", line)
                if m:
                    current = os.path.basename(m.group(1))
                m = re.match(r"^ line (\d+) at (0x[0-9a-f]+)$", line)
                if m and int(m.group(1)) != 0:
                    rows.add((current, int(m.group(1)),
                              int(m.group(2), 16)))
        return rows

    def test_partial_symbols_match_nm(self):
        for name in ("prog", "prog-pie", "prog-O2"):
            with self.subTest(fixture=name):
                path = fixture(name)
                dump = self.psymbols(path)
                nm = nm_symbols(path)
                self.assertIn("Partial symtab for source file", dump)
                for sym, kind in (("main", "function"),
                                  ("other_function", "function"),
                                  ("global_counter", "static"),
                                  ("head_node", "static"),
                                  ("grid", "static")):
                    m = re.search(r"`%s', %s, (0x[0-9a-f]+)" % (sym, kind),
                                  dump)
                    self.assertIsNotNone(m, sym)
                    self.assertEqual(int(m.group(1), 16), nm[sym], sym)
                # File-local entities are static partial symbols; types are
                # in the struct domain.
                self.assertRegex(dump, r"`helper', function, 0x")
                self.assertIn("`point', struct domain, type, 0x0", dump)
                self.assertIn("`GREEN', constant int, 0x0", dump)

    def test_symbol_searches_match_nm_and_readelf(self):
        # Expressions whose leading text decides most names, and others
        # that it does not: each search lists what nm (for functions and
        # variables, with or without debug information) and readelf (for
        # types other than the base ones, which are printed by other
        # names) have of the names the expression matches.
        searches = [
            ("functions", r"^other"), ("functions", r"function"),
            ("functions", r"^ma*in$"), ("functions", r"^main$"),
            ("functions", r"^other\|help"), ("functions", r"^he.per"),
            ("variables", r"_node$"), ("variables", r"^lim"),
            ("variables", r"ratio\|grid"), ("variables", r"^call"),
            ("types", r"^po"), ("types", r"_t$"), ("types", r"^no\|^col"),
            ("types", r"^number$"),
        ]
        kinds = {"functions": "TtWi", "variables": "DdBbRrGgSs"}
        for name in ("prog", "prog-pie"):
            path = fixture(name)
            out = subprocess.run(["nm", "--defined-only", path],
                                 capture_output=True, text=True,
                                 check=True).stdout
            nm = [line.split() for line in out.splitlines()]
            types = readelf_type_names(path)
            commands = ["info %s %s" % s for s in searches]
            out, err = self.kez("file " + path, *commands)
            parts = re.split(r"^All \w+ matching regular expression .*$",
                             out, flags=re.M)[1:]
            self.assertEqual(len(parts), len(searches), err)
            for (kind, regex), part in zip(searches, parts):
                with self.subTest(fixture=name, kind=kind, regex=regex):
                    pattern = re.compile(regex.replace("\\|", "|"))
                    if kind == "types":
                        want = {t for t in types if pattern.search(t)}
                    else:
                        want = {w[2] for w in nm
                                if len(w) == 3 and w[1] in kinds[kind]
                                and pattern.search(w[2])}
                    self.assertTrue(want)
                    self.assertEqual(listed_names(part, kind), want)

    def test_psymtabs_listing(self):
        out, err = self.kez("file " + fixture("prog"),
                            "maintenance info psymtabs other")
        self.assertRegex(out, r"\{ objfile .*/prog \(\(struct objfile \*\) "
                              r"0x[0-9a-f]+\)\n  \{ psymtab .*other\.c ")
        self.assertIn("    dependencies (none)\n", out)
        self.assertNotIn("main.c", out)

    def test_line_tables_match_readelf(self):
        for name in ("prog", "prog-pie", "prog-O2", "prog-zlib",
                     "prog-split"):
            with self.subTest(fixture=name):
                path = fixture(name)
                ours = self.line_rows(path)
                theirs = readelf_lines(path)
                self.assertTrue(ours)
                self.assertLessEqual(ours, theirs)
                # Every statement address has a row (several rows at one
                # address keep the last).
                self.assertEqual({r[2] for r in ours},
                                 {r[2] for r in theirs})
                # The included file's code has rows of its own.
                self.assertIn("inc.h", {r[0] for r in ours})

    def test_hand_written_line_program(self):
        path = fixture("lines")
        main = int(re.search(r"^([0-9a-f]+) T main$",
                             subprocess.run(["nm", path],
                                            capture_output=True, text=True,
                                            check=True).stdout,
                             re.M).group(1), 16)
        dump = os.path.join(self.tmp, "symbols.txt")
        # The unit has no functions of its own: a line look-up expands it.
        out, err = self.kez("set complaints 20", "file " + path,
                            "info line main",
                            "maintenance print symbols " + dump)
        rows = set()
        current = None
        with open(dump) as f:
            for line in f:
                m = re.match(r"^Symtab for file (.*)$", line)
                if m:
                    current = os.path.basename(m.group(1))
                m = re.match(r"^ line (\d+) at (0x[0-9a-f]+)$", line)
                if m:
                    rows.add((current, int(m.group(1)),
                              int(m.group(2), 16)))
        text = out + err
        # The operands of the opcode of its own are skipped.
        self.assertIn(("lines.c", 10, main), rows)
        self.assertIn(("lines.c", 11, main + 2), rows)
        # File 0 is no file: its row is dropped, not given to lines.c.
        self.assertIn("line data without a file", text)
        self.assertNotIn(12, {r[1] for r in rows})
        self.assertIn(("other.h", 20, main + 6), rows)
        self.assertIn(("other.h", 0, main + 8), rows)
        # The rows of a sequence at address 0 are dropped; its closing
        # row is kept.
        self.assertIn(".debug_line address at offset 0x62 is 0 [in module "
                      "%s]" % path, text)
        self.assertNotIn(30, {r[1] for r in rows})
        self.assertIn(("lines.c", 0, 4), rows)
        self.assertNotIn("mangled", text)

    def check_globals(self, path):
        out, err = self.kez("file " + path,
                            *[c for c, _ in GLOBAL_VALUES])
        for _, expected in GLOBAL_VALUES:
            self.assertIn(expected + "\n", out)
        self.assertEqual(err.strip(), "")

    def test_globals_have_types_and_values(self):
        for name in ("prog", "prog-pie", "prog-O2", "prog-strict",
                     "prog-zlib", "prog-zstd", "prog-split", "dwp/prog-split",
                     "abs/prog-abs",
                     "dwz/prog-a",
                     "dwz/prog-b"):
            with self.subTest(fixture=name):
                self.check_globals(fixture(name))

    def test_version_5_unit_is_skipped_alone(self):
        out, err = self.kez("set complaints 5", "file " + fixture("mixed"),
                            "print four_counter", "ptype main")
        self.assertIn("Dwarf Error: wrong version in compilation unit header "
                      "(is 5, should be 2, 3, or 4) [in module %s]"
                      % fixture("mixed"), out + err)
        self.assertIn("$1 = 4\n", out)
        self.assertIn("type = int (void)\n", out)

    def test_refused_version_is_told_once_per_file(self):
        """Without asking for complaints the user learns why a file reads
        as having no symbols: once per file, however many of its units
        have the unread version; the units of a known version are read."""
        for name, units_read in (("prog-dwarf5", False), ("mixed", True)):
            with self.subTest(fixture=name):
                out, err = self.kez("file " + fixture(name),
                                    "print four_counter" if units_read
                                    else "print global_counter")
                message = ("Dwarf Error: wrong version in compilation unit "
                           "header (is 5, should be 2, 3, or 4) [in module "
                           "%s]\n" % fixture(name))
                self.assertEqual((out + err).count(message), 1, out + err)
                if units_read:
                    self.assertIn("$1 = 4\n", out)

    def split_debug_file(self, name, work_name, compression):
        """A copy of fixture NAME stripped of its debug information, which
        goes into a debug file found by build ID (its sections compressed
        as COMPRESSION says): the program, the debug-file directory and
        the debug file."""
        work = os.path.join(self.tmp, work_name)
        debug_dir = os.path.join(work, "debug")
        os.makedirs(debug_dir)
        prog = os.path.join(work, "prog")
        shutil.copy(fixture(name), prog)
        notes = subprocess.run(["readelf", "-n", prog], capture_output=True,
                               text=True, check=True).stdout
        build_id = re.search(r"Build ID: ([0-9a-f]+)", notes).group(1)
        target = os.path.join(debug_dir, ".build-id", build_id[:2],
                              build_id[2:] + ".debug")
        os.makedirs(os.path.dirname(target))
        subprocess.run(["objcopy", "--only-keep-debug",
                        "--compress-debug-sections=" + compression, prog,
                        target], check=True)
        subprocess.run(["objcopy", "--strip-debug", prog], check=True)
        return prog, debug_dir, target

    def test_debug_file_of_unread_version_is_refused_at_once(self):
        """A separate debug file whose units all have a version the reader
        does not read is refused from their headers, compressed or not,
        with the one line that says why; the program's own symbols still
        serve, and the program runs."""
        for compression in ("none", "zlib", "zstd"):
            with self.subTest(compression=compression):
                prog, debug_dir, target = self.split_debug_file(
                    "prog-dwarf5", "v5-" + compression, compression)
                proc = self.run_kez(
                    "-batch", "-nx", "-iex",
                    "set debug-file-directory " + debug_dir, "-ex",
                    "break helper", "-ex", "run", "-ex", "info symbol $pc",
                    "-ex", "finish", "-ex", "continue", prog)
                self.assertEqual(
                    proc.stderr,
                    "Dwarf Error: wrong version in compilation unit header "
                    "(is 5, should be 2, 3, or 4) [in module %s]\n" % target)
                self.assertRegex(proc.stdout,
                                 r"\nBreakpoint 1, 0x[0-9a-f]+ in helper "
                                 r"\(\)\n")
                self.assertRegex(proc.stdout,
                                 r"\nhelper \+ \d+ in section \.text ")
                self.assertRegex(proc.stdout, r"\n0x[0-9a-f]+ in main \(\)\n"
                                 r"149 hello\n\[Inferior 1 \(process \d+\) "
                                 r"exited with code 01\]\n")

    def test_debug_file_is_judged_by_its_first_unit(self):
        """A separate debug file comes from one build of its program: its
        first unit's version decides, without decompressing the rest.  A
        program's own file is still read unit by unit."""
        for name, units_read in (("mixed", True), ("mixed-first", False)):
            with self.subTest(fixture=name):
                prog, debug_dir, target = self.split_debug_file(
                    name, "first-" + name, "zlib")
                proc = self.run_kez(
                    "-batch", "-nx", "-iex",
                    "set debug-file-directory " + debug_dir, "-ex",
                    "info line main", "-ex", "run", prog)
                self.assertEqual(
                    proc.stderr.count(
                        "Dwarf Error: wrong version in compilation unit "
                        "header (is 5, should be 2, 3, or 4) [in module "
                        "%s]\n" % target), 1, proc.stderr)
                if units_read:
                    self.assertRegex(proc.stdout,
                                     r'Line 7 of "[^"]*v5main\.c" starts at')
                else:
                    self.assertRegex(proc.stdout,
                                     r"No line number information available "
                                     r"for address 0x[0-9a-f]+ <main>\n")
                self.assertRegex(proc.stdout,
                                 r"\[Inferior 1 \(process \d+\) exited "
                                 r"normally\]\n")

    def test_type_units_and_classes(self):
        for name in ("types", "types-plain"):
            with self.subTest(fixture=name):
                out, err = self.kez("file " + fixture(name),
                                    "ptype shapes::rect",
                                    "print shapes::rect::count",
                                    "print sizeof (shapes::rect)",
                                    "print unit_square",
                                    "print shapes::rect::sides")
                self.assertIn("type = class shapes::rect : public "
                              "shapes::base {\n", out)
                self.assertIn("    static int count;\n", out)
                self.assertIn("    int width;\n", out)
                self.assertIn("    virtual int area(void) const;\n", out)
                self.assertIn("$1 = 3\n", out)
                self.assertIn("$2 = 24\n", out)
                # Built at run time: zero in the file; the static member
                # is read from its own storage.
                self.assertIn("$3 = {<shapes::base> = {_vptr.base = 0x0, "
                              "id = 0}, static count = 3, static sides = 4, width = 0, "
                              "height = 0}\n", out)
                self.assertIn("$4 = 4\n", out)

    def test_c_types(self):
        for name in ("ctypes-d2", "ctypes-d3", "ctypes-d4", "ctypes-pie"):
            with self.subTest(fixture=name):
                out, err = self.kez("file " + fixture(name),
                                    *[c for c, _ in C_TYPE_VALUES])
                self.assertEqual(err, "")
                expected = [e for _, e in C_TYPE_VALUES]
                if name == "ctypes-d2":
                    expected[expected.index("type = int * restrict")] = (
                        "type = int *")
                self.assertEqual(answers_in_order(out), expected)

    def test_info_source_names_the_units_version(self):
        for name in ("ctypes-d2", "ctypes-d3", "ctypes-d4", "ctypes-pie"):
            with self.subTest(fixture=name):
                info = subprocess.run(
                    ["readelf", "--debug-dump=info", fixture(name)],
                    capture_output=True, text=True, check=True).stdout
                versions = set(re.findall(r"^\s+Version:\s+(\d+)$", info,
                                          re.M))
                self.assertEqual(len(versions), 1, versions)
                out, err = self.kez("file " + fixture(name), "list main",
                                    "info source")
                self.assertIn("Current source file is ", out)
                self.assertIn("Compiled with DWARF %s debugging format.\n"
                              % versions.pop(), out)

    def test_c_variable_length_arrays_and_blocks(self):
        src = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                           "fixtures", "dwarf", "ctypes.c")
        with open(src) as f:
            lines = f.read().splitlines()
        vla_line = next(i + 1 for i, l in enumerate(lines) if "vla-bp" in l)
        deeper_line = next(i + 1 for i, l in enumerate(lines)
                           if "int deeper =" in l)
        for name in ("ctypes-d2", "ctypes-d4", "ctypes-pie"):
            with self.subTest(fixture=name):
                out, err = self.kez(
                    "file " + fixture(name), "break %d" % deeper_line,
                    "break %d" % vla_line, "run", "info locals",
                    "continue", "info locals", "ptype vla", "whatis vla2",
                    "print sizeof (vla2)", "print vla2[2][1]",
                    "print *g_flex", "print g_flex->data[2]",
                    "print g_zlen->data[1]")
                # The innermost block's locals first, then the enclosing
                # ones; the bounds of the arrays come from the running
                # program (n = 3, m = 2).  The stop is before "deeper" is
                # set, so its value is whatever the stack held: only its
                # place in the listing is checked.
                self.assertRegex(out, r"\ndeeper = -?[0-9]+\nblockvar = 5\n"
                                      r"vla = \{0, 10, 20\}\n"
                                      r"vla2 = \{\{0, 1\}, \{100, 101\}, "
                                      r"\{200, 201\}\}\n")
                self.assertIn("\nvla = {10, 10, 20}\n"
                              "vla2 = {{0, 1}, {100, 101}, {200, 201}}\n"
                              "type = int [3]\ntype = int [3][2]\n"
                              "$1 = 24\n$2 = 201\n", out)
                # A flexible array member prints as the address of its
                # first element.
                self.assertRegex(out, r"\$3 = \{n = 3, data = 0x[0-9a-f]+\}\n"
                                      r"\$4 = 6\n\$5 = 9\n")

    def answer_table(self, names, table):
        """Each (command, expected answer) row of TABLE, asked of each
        fixture of NAMES."""
        for name in names:
            with self.subTest(fixture=name):
                out, err = self.kez("file " + fixture(name),
                                    *[c for c, _ in table])
                self.assertEqual(err, "")
                self.assertEqual(answers_in_order(out),
                                 [e for _, e in table])

    def test_class_types(self):
        self.answer_table(("classes/classes", "classes/classes-pie",
                           "classes/classes-types", "classes/split/classes",
                           "classes/split/classes-pie", "classes/dwp/classes",
                           "classes/dwp/classes-pie"), CLASS_TYPE_VALUES)
        # The type units of .dwo files get partial symbols like those of
        # the program's own .debug_types.
        self.answer_table(("classes/classes", "classes/classes-pie",
                           "classes/classes-types", "classes/split/classes",
                           "classes/split/classes-pie"), NAMED_TYPE_VALUES)
        # Those of a package get none: it is read only for the signatures
        # that are asked for, so its types are reached through the
        # variables; the type units they pull in are read with them and
        # name their types the same way.
        self.answer_table(("classes/dwp/classes", "classes/dwp/classes-pie"),
                          NESTED_TYPE_VALUES[2:])
        for name, expected in (("classes/split/classes", True),
                               ("classes/split/classes-pie", True),
                               ("classes/dwp/classes", False),
                               ("classes/dwp/classes-pie", False)):
            with self.subTest(fixture=name, psymbols=expected):
                dump = self.psymbols(fixture(name))
                for sym in ("WithUnion", "Ledger::Kind", "Ledger::Entry"):
                    self.assertEqual(
                        "`%s', struct domain, type" % sym in dump, expected,
                        sym)

    def test_damaged_package_indexes(self):
        """The hash tables of a package that cannot be used give their
        errors and complaints; the units they do not concern are still
        read."""
        src = fixture("classes/dwp/classes")
        headers = subprocess.run(["readelf", "-S", "-W", src + ".dwp"],
                                 capture_output=True, text=True,
                                 check=True).stdout
        starts = {}
        for m in re.finditer(r"\]\s+(\.debug_[ct]u_index)\s+\S+\s+"
                             r"[0-9a-f]+\s+([0-9a-f]+)", headers):
            starts[m.group(1)] = int(m.group(2), 16)
        tu, cu = ".debug_tu_index", ".debug_cu_index"
        cases = [
            # (patches: section, offset in it, new 32-bit value), message,
            # whether the compilation unit is still read.
            ([(tu, 12, 3)], "Dwarf Error: number of slots in DWP hash "
             "table (3) is not power of 2 [in module %s]", True),
            ([(tu, 8, 0)], "Empty DWP but nr_slots,nr_units,nr_columns "
             "not all zero [in modules %s]", True),
            ([(tu, 12, 0x10000000)], "Dwarf Error: DWP index section is "
             "corrupt (too small) [in module %s]", True),
            ([(tu, 0, 9), (cu, 0, 9)], "Dwarf Error: unsupported DWP file "
             "version (9) [in module %s]", False),
            ([(tu, 0, 1)], "Dwarf Error: DWP file CU version 2 doesn't "
             "match TU version 1 [in DWP file %s]", False),
        ]
        with open(src, "rb") as f:
            program = f.read()
        with open(src + ".dwp", "rb") as f:
            package = f.read()
        for i, (patches, message, cu_read) in enumerate(cases):
            with self.subTest(message=message):
                work = os.path.join(self.tmp, "package%d" % i)
                os.makedirs(work)
                path = os.path.join(work, "classes")
                with open(path, "wb") as f:
                    f.write(program)
                data = bytearray(package)
                for section, offset, value in patches:
                    at = starts[section] + offset
                    data[at:at + 4] = value.to_bytes(4, "little")
                with open(path + ".dwp", "wb") as f:
                    f.write(data)
                out, err = self.kez("set complaints 10", "file " + path,
                                    "print g_wu.kind",
                                    "print geo::detail::depth")
                self.assertIn(message % (path + ".dwp"), out + err)
                self.assertNotIn("internal-error", out + err)
                if cu_read:
                    # The types of the type units are missing, the
                    # variables of the unit are not.
                    self.assertIn("\n$1 = 3\n", "\n" + out)
                    self.assertIn("Dwarf Error: Cannot find signatured DIE ",
                                  err)

    def test_namespaces(self):
        out, err = self.kez("file " + fixture("types"),
                            "print outer::inner::deep",
                            "print '(anonymous namespace)::hidden_counter'",
                            "print alias_ns::deep", "ptype use_all")
        self.assertIn("$1 = 9\n", out)
        self.assertIn("$2 = 7\n", out)
        # A namespace alias names the namespace it stands for.
        self.assertIn("$3 = 9\n", out)
        self.assertIn("type = int (void)\n", out)

    def test_scopes_of_block_locals_and_inline_method_copies(self):
        # A method defined in its class and emitted out of line at -O2
        # names its class through its abstract origin.
        prog = fixture("scopes-O2")
        addresses = {}
        out = subprocess.run(["nm", "-C", "--defined-only", prog],
                             capture_output=True, text=True,
                             check=True).stdout
        for line in out.splitlines():
            words = line.split(None, 2)
            if len(words) == 3:
                addresses[words[2]] = int(words[0], 16)
        get = addresses["space::derived::get() const"]
        out, err = self.kez("file " + prog,
                            "info address space::derived::get",
                            "break space::derived::get",
                            "info functions derived::get")
        # The function's symbol is known by its name with the parameter
        # list, as the demangler gives it.
        self.assertIn('Symbol "space::derived::get() const" is a function '
                      "at address 0x%x.\n" % get, out)
        self.assertIn("scopes.cc, line 31.", out)
        self.assertIn("int space::derived::get() const;\n", out)
        # The thunks lie in the unit's ranges outside every function: the
        # unit's symtab still covers them.
        self.assertNotIn("Internal error", err)
        self.assertNotIn("No symbol", err)

        # Locals of a block inside a function of a namespace keep their
        # plain names.
        out, err = self.kez("file " + fixture("scopes-O0"),
                            "break scopes.cc:17", "run",
                            "print block_local", "print block_static",
                            "info locals")
        self.assertIn("$1 = 10\n", out)
        self.assertIn("$2 = 13\n", out)
        self.assertIn("block_local = 10\nblock_static = 13\n", out)
        self.assertIn("outer_local = 5\n", out)
        self.assertNotIn("No symbol", err)

        # Inside a function of a nested namespace, the names of that
        # namespace and of the enclosing one need no qualification.
        out, err = self.kez("file " + fixture("scopes-O0"),
                            "break space::inner::look", "run",
                            "print inner_var", "print space_var",
                            "print inner::inner_var")
        self.assertIn("$1 = 6\n$2 = 5\n$3 = 6\n", out)
        self.assertEqual(err, "")

    def test_dereferencing_implicit_pointers(self):
        # The pointers exist only in the debug information: dereferencing
        # one reads the variable it names, from the offset it holds.
        out, err = self.kez("file " + fixture("implicit-O2"),
                            "break consume", "run", "up",
                            "print to_value", "print *to_value",
                            "print *to_second", "print to_both->first",
                            "print *to_both", "print to_value[1]")
        self.assertIn("$1 = (int *) <synthetic pointer>\n", out)
        self.assertIn("$2 = 42\n", out)
        self.assertIn("$3 = 3\n", out)
        self.assertIn("$4 = 2\n", out)
        self.assertIn("$5 = {first = 2, second = 3}\n", out)
        self.assertNotIn("Cannot access memory", err)
        # The variable lives in a register: no offset reaches past it.
        self.assertIn("cannot use offset on synthetic pointer to register",
                      err)

    def test_locations_calling_other_dies(self):
        # The called DIE's location runs on the caller's stack: its result
        # is the caller's to go on with, a DIE without a location adds
        # nothing, and a DIE that calls itself is stopped.
        cases = [
            ("print call4_var", "1234"),
            ("print call2_var", "5678"),
            ("print nested_var", "42"),
            ("print empty_call_var", "91"),
        ]
        out, err = self.kez("file " + fixture("calls"),
                            *[command for command, _ in cases],
                            "print loop_var")
        for number, (command, value) in enumerate(cases, 1):
            with self.subTest(command=command):
                self.assertIn("$%d = %s\n" % (number, value), out)
        self.assertNotIn("invalid in this context", err)
        self.assertIn("DWARF-2 expression error: Loop detected (257).", err)

    def test_method_taking_its_anonymous_structure_by_value(self):
        # The method's linkage name does not demangle, so its parameters
        # are printed from its type: the structure's own type among them
        # is printed without its body, which holds the method again.
        out, err = self.kez("file " + fixture("anonmethod"),
                            "ptype anon_value", "whatis anon_value",
                            "print anon_value")
        self.assertEqual(out, "type = struct {\n"
                              "    int v;\n"
                              "  public:\n"
                              "    int same(struct {...});\n"
                              "}\n"
                              "type = struct {...}\n"
                              "$1 = {v = 5}\n")

    def kez_bounded(self, *commands):
        """Runs kez on COMMANDS with its output going to a file of at most
        1 MB, so that a printer that never ends fails the test instead of
        filling the disk; returns the exit status and the output."""
        argv = [kez_e2e.KEZ, "-batch", "-nx", "-ex",
                "set debug-file-directory " + self.debug_dir]
        for c in commands:
            argv += ["-ex", c]
        path = os.path.join(self.tmp, "bounded-output")

        def limits():
            resource.setrlimit(resource.RLIMIT_FSIZE, (1 << 20, 1 << 20))
            resource.setrlimit(resource.RLIMIT_AS, (4 << 30, 4 << 30))
        with open(path, "w") as out:
            proc = subprocess.run(argv, stdout=out, stderr=subprocess.STDOUT,
                                  cwd=self.cwd, env=self.env, timeout=120,
                                  preexec_fn=limits)
        with open(path, errors="replace") as f:
            return proc.returncode, f.read()

    def test_types_that_hold_themselves(self):
        """Structures and a union with a member of their own type, directly,
        through a typedef and through an array's elements: sizeof, whatis,
        ptype and print end, a member met again inside itself is printed as
        <cyclic type>, and the next command runs."""
        path = fixture("cyclic")
        cases = {
            "self_value": (
                "8", "struct {...}",
                "struct {\n    int v;\n    struct {\n        int v;\n"
                "        struct {...} again;\n    } again;\n}",
                "{v = 1, again = <cyclic type>}"),
            "node_value": (
                "8", "struct node",
                "struct node {\n    int v;\n    struct node next;\n}",
                "{v = 3, next = <cyclic type>}"),
            "cell_value": (
                "12", "struct cell",
                "struct cell {\n    int v;\n    struct cell items[1];\n}",
                "{v = 5, items = {<cyclic type>}}"),
            "wrap_value": (
                "8", "wrap_t",
                "struct wrap {\n    int v;\n    wrap_t inner;\n}",
                "{v = 8, inner = <cyclic type>}"),
            "mix_value": (
                "4", "union {...}",
                "union {\n    int v;\n    union {\n        int v;\n"
                "        union {...} same;\n    } same;\n}",
                "{v = 13, same = <cyclic type>}"),
        }
        for name, (size, whatis, ptype, value) in cases.items():
            with self.subTest(variable=name):
                status, out = self.kez_bounded(
                    "file " + path, "print sizeof(%s)" % name,
                    "whatis " + name, "ptype " + name, "print " + name,
                    "print %s.v" % name, "echo next\\n")
                self.assertEqual(status, 0, out[-2000:])
                self.assertEqual(
                    out, "$1 = %s\ntype = %s\ntype = %s\n$2 = %s\n"
                    "$3 = %s\nnext\n" % (size, whatis, ptype, value,
                                         re.match(r"{v = (\d+)", value)
                                         .group(1)))
        # A type that holds itself and has a part of a computed size
        # cannot be resolved: the value is refused with an error.
        status, out = self.kez_bounded(
            "file " + path, "whatis dyn_value", "ptype dyn_value",
            "print sizeof(dyn_value)", "print dyn_value",
            "print dyn_value.data", "echo next\\n")
        self.assertEqual(status, 0, out[-2000:])
        refused = "Cannot resolve a type that contains itself (dyn)\n"
        self.assertEqual(out, "type = struct dyn\n"
                              "type = struct dyn {\n"
                              "    struct dyn again;\n"
                              "    int data[variable length];\n"
                              "}\n" + refused * 3 + "next\n")
        # The other languages' printers of types and values end the same
        # way, and so does a member taken from the value.
        for language in ("c++", "fortran", "java", "pascal", "ada", "d",
                         "modula-2"):
            with self.subTest(language=language):
                commands = ["file " + path, "set language " + language]
                for name in cases:
                    commands += ["ptype " + name, "whatis " + name,
                                 "print " + name]
                commands += ["print node_value.next.next",
                             "print cell_value.items[0]", "echo next\\n"]
                status, out = self.kez_bounded(*commands)
                self.assertEqual(status, 0, out[-2000:])
                self.assertTrue(out.endswith("next\n"), out[-2000:])
                self.assertGreaterEqual(out.count("<cyclic type>"), 5, out)
                self.assertLess(len(out), 8192, out[:2000])

    def test_classes_among_their_own_bases(self):
        """C++ classes whose bases lead back to themselves: a class that
        derives from itself beside a proper base, two that derive from each
        other, a class that is its own virtual base, one that derives from
        a declaration of itself and two that derive from declarations of
        each other.  The base that
        closes the circle is left out, so that every command on them ends
        and the next one runs."""
        path = fixture("cyclic-bases")
        rows = [
            ("print sizeof(gb)", "8"),
            ("whatis gb", "type = B"),
            ("ptype gb", "type = struct B : public A {\n    int b;\n}"),
            ("ptype B", "type = struct B : public A {\n    int b;\n}"),
            ("print gb", "{<A> = {a = 2}, b = 3}"),
            ("print gb.a", "2"),
            ("print gb.b", "3"),
            ("print (A)gb", "{a = 2}"),
            # Of the two classes, the one read second keeps its base.
            ("ptype gc", "type = struct C {\n    int c;\n}"),
            ("ptype D", "type = struct D : public C {\n    int d;\n}"),
            ("print gc", "{c = 5}"),
            ("print gd", "{<C> = {c = 7}, d = 7}"),
            ("print gd.c", "7"),
            ("print (C)gd", "{c = 7}"),
            ("ptype E", "type = struct E {\n  public:\n    int e;\n}"),
            ("print ge.e", "8"),
            ("ptype gf", "type = struct F {\n    int f;\n}"),
            ("print gf", "{f = 9}"),
            # Declarations become the classes they declare only as the
            # classes are used: the first one used keeps its base.
            ("ptype gg", "type = struct G : public H {\n    int g;\n}"),
            ("print gg", "{<H> = {h = 11}, g = 11}"),
            ("print gg.h", "11"),
            ("print (H)gg", "{h = 11}"),
        ]
        commands = ["file " + path]
        for n, (command, _) in enumerate(rows):
            commands += ["echo <%d>\\n" % n, command]
        commands.append("echo next\\n")
        status, out = self.kez_bounded(*commands)
        self.assertEqual(status, 0, out[-2000:])
        got = re.findall(r"<(\d+)>\n(.*?)(?=<\d+>\n|next\n)", out, re.S)
        self.assertEqual(len(got), len(rows), out[-2000:])
        for (_, text), (command, expected) in zip(got, rows):
            with self.subTest(command=command):
                self.assertEqual(re.sub(r"^\$\d+ = ", "", text).rstrip("\n"),
                                 expected)
        # The value of the class with a virtual base, and the other
        # languages' printers of these types and values, end too.
        for language in ("c++", "c", "java", "pascal", "d", "fortran"):
            with self.subTest(language=language):
                commands = ["file " + path, "set language " + language]
                for name in ("gb", "gc", "gd", "ge", "gf", "gg"):
                    commands += ["ptype " + name, "whatis " + name,
                                 "print " + name]
                commands.append("echo next\\n")
                status, out = self.kez_bounded(*commands)
                self.assertEqual(status, 0, out[-2000:])
                self.assertTrue(out.endswith("next\n"), out[-2000:])
                self.assertLess(len(out), 8192, out[:2000])

    def test_template_instances(self):
        out, err = self.kez("file " + fixture("types"), "ptype b3",
                            "print b3", "print sizeof (b3)")
        # The template arguments name the parameter types.
        self.assertIn("type = struct box<double, 3> [with T = double] {\n"
                      "    T items[3];\n", out)
        self.assertIn("$1 = {items = {0, 0, 0}}\n", out)
        self.assertIn("$2 = 24\n", out)

    def test_split_units_from_files_and_package(self):
        work = os.path.join(self.tmp, "split")
        os.makedirs(work)
        # A copy still finds its .dwo files in its build directory.
        shutil.copy(fixture("prog-split"), work)
        out, err = self.kez("file " + os.path.join(work, "prog-split"),
                            "print global_counter")
        self.assertIn("$1 = 42\n", out)
        # A copy that names .dwo files nowhere to be found loads without
        # their units, with a warning.
        renamed = os.path.join(work, "renamed")
        with open(fixture("prog-split"), "rb") as f:
            data = f.read()
        data = data.replace(b"main-split.dwo", b"main-gone!.dwo")
        data = data.replace(b"other-split.dwo", b"other-gone!.dwo")
        with open(renamed, "wb") as f:
            f.write(data)
        out, err = self.kez("file " + renamed, "print 1 + 1")
        self.assertIn("Could not find DWO CU main-gone!.dwo", out + err)
        self.assertIn("$1 = 2\n", out)
        # With a package beside it, the units come from the package.
        shutil.copy(fixture("dwp/prog-split.dwp"), renamed + ".dwp")
        out, err = self.kez("file " + renamed, "print grid",
                            "ptype struct node")
        self.assertIn("$1 = {{1, 2, 3}, {4, 5, 6}}\n", out)
        self.assertIn("struct node *next;", out)
        self.assertNotIn("Could not find", out + err)

    def strip_with_debuglink(self, work):
        prog = os.path.join(work, "prog")
        shutil.copy(fixture("prog"), prog)
        debug = os.path.join(work, "prog.debug")
        subprocess.run(["objcopy", "--only-keep-debug", prog, debug],
                       check=True)
        subprocess.run(["objcopy", "--strip-debug",
                        "--add-gnu-debuglink=" + debug, prog], check=True)
        return prog, debug

    def test_separate_debug_file_by_debug_link(self):
        work = os.path.join(self.tmp, "link")
        os.makedirs(work)
        prog, debug = self.strip_with_debuglink(work)
        out, err = self.kez("file " + prog, "print origin",
                            "ptype struct node")
        self.assertIn("$1 = {x = 3, y = 4}\n", out)
        self.assertIn("struct node *next;", out)
        # A debug file that does not match is refused with a warning.
        with open(debug, "r+b") as f:
            f.seek(0, 2)
            f.write(b"\0")
        out, err = self.kez("file " + prog, "print origin")
        self.assertIn("does not match", out + err)
        self.assertNotIn("{x = 3, y = 4}", out)

    def test_separate_debug_file_by_build_id(self):
        work = os.path.join(self.tmp, "buildid")
        os.makedirs(work)
        prog = os.path.join(work, "prog")
        shutil.copy(fixture("prog"), prog)
        notes = subprocess.run(["readelf", "-n", prog], capture_output=True,
                               text=True, check=True).stdout
        build_id = re.search(r"Build ID: ([0-9a-f]+)", notes).group(1)
        target = os.path.join(self.debug_dir, ".build-id", build_id[:2],
                              build_id[2:] + ".debug")
        os.makedirs(os.path.dirname(target))
        subprocess.run(["objcopy", "--only-keep-debug", prog, target],
                       check=True)
        subprocess.run(["objcopy", "--strip-debug", prog], check=True)
        out, err = self.kez("file " + prog, "print grid[1][2]")
        self.assertIn("$1 = 6\n", out)

    def test_mini_debug_information(self):
        work = os.path.join(self.tmp, "mini")
        os.makedirs(work)
        prog = os.path.join(work, "prog")
        shutil.copy(fixture("prog"), prog)
        mini = os.path.join(work, "mini")
        subprocess.run(["objcopy", "--only-keep-debug",
                        "--keep-symbol=helper", "--strip-debug", prog, mini],
                       check=True)
        subprocess.run(["xz", "-k", mini], check=True)
        subprocess.run(["objcopy", "--strip-all",
                        "--add-section", ".gnu_debugdata=" + mini + ".xz",
                        prog], check=True)
        out, err = self.kez("file " + prog, "info symbol helper")
        self.assertRegex(out, r"helper in section \.text")
        # A damaged stream is refused without a crash.
        with open(mini + ".xz", "r+b") as f:
            data = bytearray(f.read())
            data[-10] ^= 0xff
            f.seek(0)
            f.write(data)
        broken = os.path.join(work, "broken")
        shutil.copy(fixture("prog"), broken)
        subprocess.run(["objcopy", "--strip-all",
                        "--add-section", ".gnu_debugdata=" + mini + ".xz",
                        broken], check=True)
        out, err = self.kez("file " + broken, "info symbol helper")
        self.assertNotIn("helper in section", out)

    def damaged_copy(self, name, patch):
        """A copy of the fixture NAME whose .debug_info bytes PATCH (a
        function of the bytearray and the section's file offset)
        changes."""
        src = fixture(name)
        headers = subprocess.run(["readelf", "-S", "-W", src],
                                 capture_output=True, text=True,
                                 check=True).stdout
        start = int(re.search(r"\]\s+\.debug_info\s+\S+\s+[0-9a-f]+\s+"
                              r"([0-9a-f]+)", headers).group(1), 16)
        with open(src, "rb") as f:
            data = bytearray(f.read())
        patch(data, start)
        path = os.path.join(self.tmp, "damaged-" + name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def test_errors_of_damaged_unit_headers(self):
        cases = [
            # A unit longer than its section: the units after it cannot be
            # found either.
            (lambda d, s: d.__setitem__(slice(s, s + 4),
                                        (0x7ffffff0).to_bytes(4, "little")),
             "Dwarf Error: bad length (0x7ffffff0) in compilation unit "
             "header (offset 0x0 + 0) [in module %s]"),
            # An abbreviation table past the end of its section.
            (lambda d, s: d.__setitem__(slice(s + 6, s + 10),
                                        (0x7fffff).to_bytes(4, "little")),
             "Dwarf Error: bad offset (0x7fffff) in compilation unit header "
             "(offset 0x0 + 6) [in module %s]"),
            # A version this reader does not know.
            (lambda d, s: d.__setitem__(slice(s + 4, s + 6),
                                        (7).to_bytes(2, "little")),
             "Dwarf Error: wrong version in compilation unit header (is 7, "
             "should be 2, 3, or 4) [in module %s]"),
        ]
        for patch, message in cases:
            with self.subTest(message=message):
                path = self.damaged_copy("prog", patch)
                out, err = self.kez("set complaints 10", "file " + path,
                                    "print other_function")
                self.assertIn(message % path, out + err)
                if "bad length" in message:
                    continue
                # The other unit is still read.
                self.assertRegex(out, r"\$1 = \{int \(int\)\} 0x[0-9a-f]+ "
                                      r"<other_function>")

    def test_errors_of_damaged_dies(self):
        """A DIE with an abbreviation number its table lacks, and a type
        reference to no DIE, end the reading of the unit with their
        errors; the debugger goes on with the minimal symbols."""
        src = fixture("ctypes-d4")
        info = subprocess.run(["readelf", "--debug-dump=info", src],
                              capture_output=True, text=True,
                              check=True).stdout
        m = re.search(r"<1><([0-9a-f]+)>: Abbrev Number: (\d+) "
                      r"\(DW_TAG_variable\)\n\s+<[0-9a-f]+>\s+DW_AT_name\s+"
                      r": (?:\(.*\): )?g_bf\n((?:\s+<[0-9a-f]+>.*\n)*)", info)
        self.assertIsNotNone(m)
        die, abbrev = int(m.group(1), 16), int(m.group(2))
        attr = int(re.search(r"<([0-9a-f]+)>\s+DW_AT_type\s+: <0x",
                             m.group(3)).group(1), 16)
        cases = [
            (lambda d, s: d.__setitem__(s + die, 0x7f),
             "Dwarf Error: could not find abbrev number 127 [in module %s]"),
            (lambda d, s: d.__setitem__(slice(s + attr, s + attr + 4),
                                        (0x7ffff0).to_bytes(4, "little")),
             "Dwarf Error: Cannot find DIE at 0x7ffff0 referenced from DIE "
             "at 0x%x [in module %%s]" % die),
            # Into the middle of the DIE itself.
            (lambda d, s: d.__setitem__(slice(s + attr, s + attr + 4),
                                        (die + 1).to_bytes(4, "little")),
             "Dwarf Error: Cannot find DIE at 0x%x referenced from DIE at "
             "0x%x [in module %%s]" % (die + 1, die)),
        ]
        for patch, message in cases:
            with self.subTest(message=message):
                path = self.damaged_copy("ctypes-d4", patch)
                out, err = self.kez("set complaints 10", "file " + path,
                                    "print g_bf",
                                    "maintenance expand-symtabs",
                                    "info functions vla_",
                                    # The unit that failed is not taken
                                    # for read.
                                    "break main", "list main",
                                    "maintenance info psymtabs")
                self.assertIn(message % path, out + err)
                self.assertNotIn("internal-error", out + err)
                self.assertNotIn("readin yes\n", out)
                if "Cannot find DIE" in message:
                    self.assertIn("readin no\n", out)
                # Without the unit, its functions are minimal symbols.
                self.assertIn("Non-debugging symbols:\n0x%016x  vla_fn\n"
                              % nm_symbols(src)["vla_fn"], out)

    def test_cycles_of_type_references_end(self):
        """A pointer type that points to itself (damaged information) gives
        a complaint and a placeholder type, not an endless descent."""
        src = fixture("prog")
        info = subprocess.run(["readelf", "--debug-dump=info", src],
                              capture_output=True, text=True,
                              check=True).stdout
        m = re.search(r"<1><([0-9a-f]+)>: Abbrev Number: \d+ "
                      r"\(DW_TAG_pointer_type\)\n.*\n\s+<([0-9a-f]+)>\s+"
                      r"DW_AT_type\s+: <0x[0-9a-f]+>", info)
        self.assertIsNotNone(m)
        die, attr = int(m.group(1), 16), int(m.group(2), 16)
        headers = subprocess.run(["readelf", "-S", "-W", src],
                                 capture_output=True, text=True,
                                 check=True).stdout
        start = int(re.search(r"\]\s+\.debug_info\s+\S+\s+[0-9a-f]+\s+"
                              r"([0-9a-f]+)", headers).group(1), 16)
        with open(src, "rb") as f:
            data = bytearray(f.read())
        # The first unit starts at offset 0: the reference is to the DIE
        # itself.
        data[start + attr:start + attr + 4] = die.to_bytes(4, "little")
        damaged = os.path.join(self.tmp, "cycle")
        with open(damaged, "wb") as f:
            f.write(data)
        proc = subprocess.run(
            [kez_e2e.KEZ, "-batch", "-nx", "-ex",
             "set debug-file-directory " + self.debug_dir, "-ex",
             "set complaints 5", "-ex", "file " + damaged, "-ex",
             "maintenance expand-symtabs", "-ex", "print global_counter"],
            capture_output=True, cwd=self.cwd, env=self.env, timeout=120)
        self.assertGreaterEqual(proc.returncode, 0)
        self.assertIn(b"$1 = 42", proc.stdout)

    def dies(self, path):
        """The DIEs of PATH as readelf shows them, in order: dicts of the
        offset, the unit's offset, the tag and the attributes (name ->
        (offset of the attribute, its text))."""
        info = subprocess.run(["readelf", "--debug-dump=info", path],
                              capture_output=True, text=True,
                              check=True).stdout
        dies, unit = [], 0
        for line in info.splitlines():
            m = re.match(r"\s*Compilation Unit @ offset (0x[0-9a-f]+):", line)
            if m:
                unit = int(m.group(1), 16)
            m = re.match(r"\s*<\d+><([0-9a-f]+)>: Abbrev Number: \d+ "
                         r"\((\w+)\)", line)
            if m:
                dies.append({"offset": int(m.group(1), 16), "unit": unit,
                             "tag": m.group(2), "attrs": {}})
                continue
            m = re.match(r"\s*<([0-9a-f]+)>\s+(DW_AT_\w+)\s*: (.*)", line)
            if m and dies:
                dies[-1]["attrs"][m.group(2)] = (int(m.group(1), 16),
                                                 m.group(3))
        return dies

    def test_types_that_lead_back_to_themselves(self):
        """Type references made to close a cycle through a pointer chain,
        a function type's return and parameter types, and a typedef: the
        reader gives a complaint and an error-marker type, and ptype,
        whatis, print and info functions end with that text printed a
        bounded number of times."""
        for name in ("cycles", "cycles-pie"):
            src = fixture(name)
            dies = self.dies(src)
            by_offset = {d["offset"]: d for d in dies}

            def named(tag, text):
                return next(d for d in dies if d["tag"] == tag
                            and d["attrs"].get("DW_AT_name", (0, ""))[1]
                            .endswith(text))

            def target(die):
                return by_offset[int(re.match(
                    r"<0x([0-9a-f]+)>", die["attrs"]["DW_AT_type"][1])
                    .group(1), 16)]

            handler = named("DW_TAG_typedef", "handler")
            pointer = target(handler)
            function = target(pointer)
            parameter = dies[dies.index(function) + 1]
            self.assertEqual(parameter["tag"], "DW_TAG_formal_parameter")
            first = target(named("DW_TAG_variable", "chain"))
            second = target(first)
            cases = {
                "pointer chain": [(second, first)],
                "function of itself": [(function, function),
                                       (parameter, function)],
                "function of a pointer to itself": [(function, pointer),
                                                    (parameter, pointer)],
                "typedef of a pointer to itself": [(pointer, handler)],
            }
            headers = subprocess.run(["readelf", "-S", "-W", src],
                                     capture_output=True, text=True,
                                     check=True).stdout
            start = int(re.search(r"\]\s+\.debug_info\s+\S+\s+[0-9a-f]+\s+"
                                  r"([0-9a-f]+)", headers).group(1), 16)
            with open(src, "rb") as f:
                original = f.read()
            for case, patches in cases.items():
                with self.subTest(program=name, case=case):
                    data = bytearray(original)
                    for die, to in patches:
                        at = start + die["attrs"]["DW_AT_type"][0]
                        data[at:at + 4] = (to["offset"] - to["unit"]) \
                            .to_bytes(4, "little")
                    damaged = os.path.join(self.tmp, "cycle-" + name)
                    with open(damaged, "wb") as f:
                        f.write(data)
                    argv = [kez_e2e.KEZ, "-batch", "-nx", "-ex",
                            "set debug-file-directory " + self.debug_dir,
                            "-ex", "set complaints 5", "-ex",
                            "file " + damaged]
                    for c in ("ptype chain", "whatis chain", "print chain",
                              "ptype on_event", "whatis on_event",
                              "print on_event", "ptype pick", "print pick",
                              "info functions pick"):
                        argv += ["-ex", c]
                    proc = subprocess.run(
                        argv, capture_output=True, text=True, cwd=self.cwd,
                        env=self.env, timeout=120,
                        preexec_fn=lambda: resource.setrlimit(
                            resource.RLIMIT_AS, (4 << 30, 4 << 30)))
                    self.assertGreaterEqual(proc.returncode, 0, case)
                    out = proc.stdout + proc.stderr
                    self.assertNotIn("internal-error", out)
                    self.assertIn("<unknown type in %s" % damaged,
                                  proc.stdout)
                    for line in proc.stdout.splitlines():
                        self.assertLessEqual(line.count("<unknown type"), 2,
                                             line)
                    self.assertRegex(proc.stdout, r"File .*cycles\.c:\n")

    def test_damaged_sections_never_crash(self):
        """Random byte changes in the debug sections of the fixture give
        errors or complaints, never a crash or a hang."""
        src = fixture("prog")
        headers = subprocess.run(["readelf", "-S", "-W", src],
                                 capture_output=True, text=True,
                                 check=True).stdout
        sections = {}
        for m in re.finditer(r"\]\s+(\.debug_\w+)\s+\S+\s+[0-9a-f]+\s+"
                             r"([0-9a-f]+)\s+([0-9a-f]+)", headers):
            sections[m.group(1)] = (int(m.group(2), 16), int(m.group(3), 16))
        with open(src, "rb") as f:
            original = f.read()
        rng = random.Random(26)
        work = os.path.join(self.tmp, "mutants")
        os.makedirs(work)
        names = sorted(sections)
        batch = []
        for i in range(240):
            data = bytearray(original)
            name = names[i % len(names)]
            offset, size = sections[name]
            for _ in range(rng.choice((1, 2, 4, 16))):
                pos = offset + rng.randrange(size)
                data[pos] = rng.randrange(256)
            path = os.path.join(work, "m%03d" % i)
            with open(path, "wb") as f:
                f.write(data)
            batch.append(path)
        for start in range(0, len(batch), 24):
            commands = []
            for path in batch[start:start + 24]:
                commands += ["file " + path, "maintenance expand-symtabs",
                             "print global_counter", "ptype origin"]
            argv = [kez_e2e.KEZ, "-batch", "-nx", "-ex",
                    "set debug-file-directory " + self.debug_dir]
            for c in commands:
                argv += ["-ex", c]
            # Damaged names are not text: the output is checked as bytes.
            proc = subprocess.run(argv, capture_output=True, cwd=self.cwd,
                                  env=self.env, timeout=120)
            self.assertGreaterEqual(proc.returncode, 0,
                                    "crash in %s" % batch[start])
            self.assertNotIn(b"internal-error", proc.stdout + proc.stderr)



    def test_reader_settings(self):
        out, err = self.kez("maintenance show dwarf2",
                            "maintenance set dwarf2 max-cache-age 0",
                            "maintenance show dwarf2 max-cache-age",
                            "file " + fixture("prog"), "print origin.y")
        self.assertIn("max-cache-age:  The upper bound on the age of cached "
                      "dwarf2 compilation units is 5.\n", out)
        self.assertIn("The upper bound on the age of cached dwarf2 "
                      "compilation units is 0.\n", out)
        # Without a cache, units are read again whenever needed.
        self.assertIn("$1 = 4\n", out)

    def test_maintenance_checks_and_dumps(self):
        out, err = self.kez("file " + fixture("prog"),
                            "maintenance print statistics",
                            "maintenance expand-symtabs other",
                            "maintenance info symtabs other",
                            "maintenance check-psymtabs",
                            "maintenance check-symtabs",
                            "maintenance print objfiles",
                            "maintenance expand-symtabs a b",
                            "maintenance print symbols",
                            "maintenance print psymbols")
        self.assertRegex(out, r"  Number of psym tables \(not yet "
                              r"expanded\): \d+\n")
        self.assertRegex(out, r"\{ objfile .*/prog \(\(struct objfile \*\) "
                              r"0x[0-9a-f]+\)\n\t\{ symtab .*other\.c "
                              r"\(\(struct symtab \*\) 0x[0-9a-f]+\)\n")
        self.assertIn("\t  debugformat DWARF 4\n", out)
        self.assertNotIn("only found in", out)
        self.assertNotIn("covers bad range", out)
        self.assertNotIn("NULL blockvector", out)
        self.assertRegex(out, r"Psymtabs:\n.*main\.c at 0x[0-9a-f]+, ")
        self.assertIn("Extra arguments after regexp.\n", err)
        self.assertIn("Arguments missing: an output file name and an "
                      "optional symbol file name\n", err)
        self.assertIn("print-psymbols takes an output file name and "
                      "optional symbol file name\n", err)

    def test_die_dump(self):
        out, err = self.kez("set debug dwarf2-die 1",
                            "file " + fixture("prog"))
        log = out + err
        self.assertIn("Die: DW_TAG_compile_unit (abbrev 1, offset 0xb)\n"
                      "  has children: TRUE\n  attributes:\n", log)
        self.assertIn("    DW_AT_language (DW_FORM_data1) constant: 12\n",
                      log)
        self.assertIn("  Children: [not printed, max nesting level "
                      "reached]\n", log)

    def test_symfile_debug_logging(self):
        out, err = self.kez("set debug symfile on",
                            "file " + fixture("prog"),
                            "print global_counter", "set debug symfile off",
                            "show debug symfile", "print origin.x")
        log = out + err
        for line in ("sf->sym_new_init (prog)\n", "sf->sym_read (prog, 0x",
                     "sf->sym_read_psymbols (prog)\n",
                     "qf->lookup_symbol (prog, 0, \"main\", VAR_DOMAIN)\n"):
            self.assertIn(line, log)
        self.assertIn("$1 = 42\n", out)
        self.assertIn("Symfile debugging is off.\n", out)
        self.assertIn("$2 = 3\n", out)

    def test_demangling_settings(self):
        out, err = self.kez("show print demangle", "show print asm-demangle",
                            "show demangle-style",
                            "set demangle-style gnu-v3",
                            "show demangle-style",
                            "set demangle-style no-such-style")
        self.assertIn("Demangling of encoded C++/ObjC names when displaying "
                      "symbols is on.\n", out)
        self.assertIn("Demangling of C++/ObjC names in disassembly listings "
                      "is off.\n", out)
        self.assertIn('The current C++ demangling style is "auto".\n', out)
        self.assertIn('The current C++ demangling style is "gnu-v3".\n', out)
        self.assertIn('Undefined item: "no-such-style".', err)

    def test_extension_languages(self):
        out, err = self.kez("info extensions",
                            "set extension-language .c pascal",
                            "show extension-language",
                            "set extension-language .zz",
                            "set extension-language zz c")
        self.assertTrue(out.startswith(
            "Filename extensions and the languages they represent:\n\n"
            "\t.c\t- c\n"))
        self.assertIn("\t.c++\t- c++\n", out)
        self.assertIn("Mapping between filename extension and source "
                      "language is \".c pascal\".\n", out)
        self.assertIn("'.zz': two arguments required -- filename extension "
                      "and language\n", err)
        self.assertIn("'zz c': Filename extension must begin with '.'\n",
                      err)

if __name__ == "__main__":
    kez_e2e.main(sys.argv)
