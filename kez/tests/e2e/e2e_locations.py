"""Where variables live: `info address' for variables whose location is a
DWARF expression or location list, at -O0 and -O2, checked against
readelf's decoding of the same debug information; and arguments' values
at function entry in frame lines under each "set print entry-values"."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_DWARF_FIXTURES", "")


def fixture(name):
    return os.path.join(FIXTURES, name)


def readelf(path, what):
    return subprocess.run(["readelf", "--debug-dump=" + what, path],
                          capture_output=True, text=True, check=True).stdout


def die_locations(path, function):
    """name -> DW_AT_location text of the parameters and variables that
    FUNCTION's DIE owns, as readelf shows them."""
    out = readelf(path, "info")
    result = {}
    inside = False
    depth = None
    name = None
    for line in out.splitlines():
        m = re.match(r"^ <(\d+)><[0-9a-f]+>: Abbrev Number: \d+ \((\w+)\)",
                     line)
        if m:
            level, tag = int(m.group(1)), m.group(2)
            if tag == "DW_TAG_subprogram":
                inside = False
                depth = level
            elif inside and level <= depth:
                inside = False
            name = None
            current_tag = tag
            continue
        m = re.match(r"^\s+<[0-9a-f]+>\s+DW_AT_name\s+: (?:\(.*\): )?(\S+)",
                     line)
        if m:
            name = m.group(1)
            if current_tag == "DW_TAG_subprogram" and name == function:
                inside = True
            continue
        m = re.match(r"^\s+<[0-9a-f]+>\s+DW_AT_location\s*: (.*)$", line)
        if m and inside and name is not None and current_tag in (
                "DW_TAG_formal_parameter", "DW_TAG_variable"):
            result[name] = m.group(1)
    return result


def location_list(path, offset):
    """The entries (begin, end, expression) of the location list at
    OFFSET of .debug_loc, as readelf shows them."""
    out = readelf(path, "loc")
    entries = re.findall(r"^\s+([0-9a-f]{8}) (?:v\S+ v\S+ views at \S+ for:"
                         r"\n\s+)?([0-9a-f]{16}) ([0-9a-f]{16}) \((.*)\)$|"
                         r"^\s+([0-9a-f]{8}) <End of list>$", out, re.M)
    result = []
    started = False
    for off, begin, end, expr, end_off in entries:
        if not started and off and int(off, 16) == offset:
            started = True
        if not started:
            continue
        if end_off:
            break
        result.append((int(begin, 16), int(end, 16), expr))
    return result


def expected_words(expr):
    """What `info address' says in words for a readelf expression, or
    None when it disassembles it."""
    m = re.match(r"^DW_OP_reg\d+ \((\w+)\)$", expr)
    if m:
        return "a variable in $" + m.group(1)
    m = re.match(r"^DW_OP_lit(\d+); DW_OP_stack_value$", expr)
    if m:
        return "the constant " + m.group(1)
    m = re.match(r"^DW_OP_breg\d+ \((\w+)\): (-?\d+)$", expr)
    if m:
        return "a variable at offset %s from base reg $%s" % (m.group(2),
                                                               m.group(1))
    return None


SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "dwarf", "locs.c")


def line_of(marker):
    with open(SOURCE) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


class Locations(KezTestCase):
    def kez(self, program, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv.append(fixture(program))
        return self.run_kez(*argv, timeout=120)

    def function_address(self, out, name):
        m = re.search(r'Symbol "%s" is a function at address (0x[0-9a-f]+)'
                      % name, out)
        self.assertIsNotNone(m, out)
        return int(m.group(1), 16)

    def elf_address(self, program, name):
        out = subprocess.run(["nm", fixture(program)], capture_output=True,
                             text=True, check=True).stdout
        m = re.search(r"^([0-9a-f]+) \w %s$" % name, out, re.M)
        return int(m.group(1), 16)

    def test_frame_slots_at_O0(self):
        for program in ("locs-O0", "locs-O0-pie"):
            with self.subTest(program=program):
                dies = die_locations(fixture(program), "scale")
                p = self.kez(program, "break scale", "run",
                             "info address x", "info address y",
                             "info address local")
                for name in ("x", "y", "local"):
                    m = re.search(r"\(DW_OP_fbreg: (-?\d+)\)", dies[name])
                    self.assertIsNotNone(m, dies[name])
                    # The frame base is the CFA, so the slot is not put in
                    # words.
                    self.assertIn('Symbol "%s" is a complex DWARF '
                                  'expression:\n     0: DW_OP_fbreg %s\n.\n'
                                  % (name, m.group(1)), p.stdout)

    def test_statics_thread_locals_and_optimised_out(self):
        for program in ("locs-O0", "locs-O2-pie"):
            with self.subTest(program=program):
                tls = subprocess.run(["readelf", "-sW", fixture(program)],
                                     capture_output=True, text=True,
                                     check=True).stdout
                m = re.search(r"^\s*\d+: ([0-9a-f]+)\s+\d+ TLS\s+\w+\s+\w+"
                              r"\s+\S+\s+tls_var$", tls, re.M)
                offset = int(m.group(1), 16)
                p = self.kez(program, "info address tls_var",
                             "info address counter", "info address ratio")
                self.assertIn('Symbol "tls_var" is a thread-local variable '
                              "at offset 0x%x in the thread-local storage "
                              "for `%s'.\n" % (offset, fixture(program)),
                              p.stdout)
                self.assertIn('Symbol "counter" is static storage at '
                              'address 0x%x.\n'
                              % self.elf_address(program, "counter"),
                              p.stdout)
                if program.startswith("locs-O2"):
                    # The constant was folded into its use.
                    self.assertIn('Symbol "ratio" is optimized out.\n',
                                  p.stdout)

    def test_location_lists_at_O2(self):
        for program in ("locs-O2", "locs-O2-pie"):
            with self.subTest(program=program):
                dies = die_locations(fixture(program), "scale")
                p = self.kez(program, "break scale", "run",
                             "info address scale", "info address x",
                             "info address y", "info address local",
                             "maint set dwarf2 always-disassemble on",
                             "info address x")
                out = p.stdout
                bias = (self.function_address(out, "scale")
                        - self.elf_address(program, "scale"))
                self.assertEqual(bias == 0, program == "locs-O2")
                for name in ("x", "y", "local"):
                    m = re.match(r"0x([0-9a-f]+) \(location list\)",
                                 dies[name])
                    self.assertIsNotNone(m, dies[name])
                    entries = location_list(fixture(program),
                                            int(m.group(1), 16))
                    self.assertTrue(entries)
                    block = re.search(r'Symbol "%s" is multi-location:\n'
                                      r'((?:  .*\n(?:     .*\n)*\n?)*)\.\n'
                                      % name, out)
                    self.assertIsNotNone(block, out)
                    text = block.group(1)
                    ranges = re.findall(r"^  Range (0x[0-9a-f]+)-"
                                        r"(0x[0-9a-f]+): (.*)$", text, re.M)
                    self.assertEqual(
                        [(int(a, 16), int(b, 16)) for a, b, _ in ranges],
                        [(a + bias, b + bias) for a, b, _ in entries])
                    for (_, _, said), (_, _, expr) in zip(ranges, entries):
                        words = expected_words(expr)
                        if words is not None:
                            self.assertEqual(said, words, expr)
                        else:
                            self.assertEqual(said,
                                             "a complex DWARF expression:")
                            for op in re.findall(r"DW_OP_\w+", expr):
                                self.assertIn(op, text)
                # Disassembled on request, pieces of words included.
                tail = out[out.rindex('Symbol "x"'):]
                self.assertRegex(tail, r"Range 0x[0-9a-f]+-0x[0-9a-f]+: a "
                                 r"complex DWARF expression:\n     0: "
                                 r"DW_OP_reg5 \[\$rdi\]\n")

    def test_info_scope(self):
        for program in ("locs-O0", "locs-O0-pie", "locs-O2", "locs-O2-pie"):
            with self.subTest(program=program):
                dies = die_locations(fixture(program), "scale")
                p = self.kez(program, "info scope scale", "info scope",
                             "info scope nosuch")
                out = p.stdout
                self.assertTrue(out.startswith("Scope for scale:\n"), out)
                names = re.findall(r"^Symbol (\w+) is ", out, re.M)
                self.assertEqual(names, ["x", "y", "local"])
                self.assertEqual(out.count(", length 4.\n"), 3)
                for name in names:
                    m = re.search(r"\(DW_OP_fbreg: (-?\d+)\)", dies[name])
                    if m:
                        self.assertIn("Symbol %s is a complex DWARF "
                                      "expression:\n     0: DW_OP_fbreg "
                                      "%s\n, length 4.\n"
                                      % (name, m.group(1)), out)
                        continue
                    # Not run: the ranges are the file's own addresses.
                    m = re.match(r"0x([0-9a-f]+) \(location list\)",
                                 dies[name])
                    entries = location_list(fixture(program),
                                            int(m.group(1), 16))
                    block = out.split("Symbol %s is multi-location:\n"
                                      % name)[1].split(", length")[0]
                    ranges = re.findall(r"^  Range 0x([0-9a-f]+)-"
                                        r"0x([0-9a-f]+): ", block, re.M)
                    self.assertEqual([(int(a, 16), int(b, 16))
                                      for a, b in ranges],
                                     [(a, b) for a, b, _ in entries])
                self.assertIn("requires an argument (function, line or "
                              "*addr) to define a scope", p.stderr)
                self.assertIn('Function "nosuch" not defined.', p.stderr)

    def call_site_values(self, program):
        """The DW_AT_GNU_call_site_value expressions of PROGRAM."""
        return re.findall(r"DW_AT_GNU_call_site_value: .*\((DW_OP_\w+)\)",
                          readelf(fixture(program), "info"))

    def frame_lines(self, program, mode, marker):
        p = self.kez(program, "set print entry-values " + mode,
                     "break %d" % line_of(marker), "run", "frame")
        lines = re.findall(r"^#0  (\w+ \(.*\)) at ", p.stdout, re.M)
        self.assertTrue(lines, p.stdout + p.stderr)
        return lines[0]

    def test_entry_values_by_setting(self):
        # At -O2 the callers record what they pass (scale (4, 5),
        # bump (7)); bump changes its argument to 44 (what it prints),
        # scale does not change its arguments.
        for program in ("locs-O2", "locs-O2-pie"):
            self.assertIn("DW_OP_lit7", self.call_site_values(program))
        cases = [
            # setting, scale's frame, bump's frame
            ("no", "scale (x=4, y=5)", "bump (n=44)"),
            ("only", "scale (x@entry=4, y@entry=5)", "bump (n@entry=7)"),
            ("preferred", "scale (x@entry=4, y@entry=5)",
             "bump (n@entry=7)"),
            ("if-needed", "scale (x=4, y=5)", "bump (n=44)"),
            ("both", "scale (x=4, x@entry=4, y=5, y@entry=5)",
             "bump (n=44, n@entry=7)"),
            ("compact", "scale (x=x@entry=4, y=y@entry=5)",
             "bump (n=44, n@entry=7)"),
            ("default", "scale (x=x@entry=4, y=y@entry=5)",
             "bump (n=44, n@entry=7)"),
        ]
        for program in ("locs-O2", "locs-O2-pie"):
            for mode, scale, bump in cases:
                with self.subTest(program=program, mode=mode):
                    self.assertEqual(self.frame_lines(program, mode,
                                                      "scale-print"), scale)
                    self.assertEqual(self.frame_lines(program, mode,
                                                      "bump-print"), bump)

    def test_entry_values_without_call_site_records(self):
        # At -O0 nothing records the passed values: the entry value is
        # shown as optimized out only where the setting insists on it.
        self.assertEqual(self.call_site_values("locs-O0"), [])
        cases = [
            ("no", "bump (n=44)"),
            ("only", "bump (n@entry=<optimized out>)"),
            ("preferred", "bump (n=44)"),
            ("if-needed", "bump (n=44)"),
            ("both", "bump (n=44, n@entry=<optimized out>)"),
            ("default", "bump (n=44)"),
        ]
        for mode, bump in cases:
            with self.subTest(mode=mode):
                self.assertEqual(self.frame_lines("locs-O0", mode,
                                                  "bump-print"), bump)

    def test_entry_values_setting(self):
        p = self.kez("locs-O0", "show print entry-values",
                     "set print entry-values both",
                     "show print entry-values",
                     "set print entry-values sometimes")
        self.assertIn('Printing of function arguments at function entry is '
                      '"default".\n', p.stdout)
        self.assertIn('Printing of function arguments at function entry is '
                      '"both".\n', p.stdout)
        self.assertIn('Undefined item: "sometimes".', p.stderr)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
