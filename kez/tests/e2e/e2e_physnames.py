"""C++ functions that share a name, read from DWARF: each overload, const
method and template instance is a symbol of its own named with its
parameter list, as the demangler names it (checked against nm -C); a
plain name still finds all of them, while frames show the name without
parameters."""
import os
import re
import subprocess
import sys

import kez_e2e

FIXTURES = os.environ.get("KEZ_DWARF_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "dwarf", "physnames.cc")
PROGRAMS = ("physnames", "physnames-pie")


def fixture(name):
    return os.path.join(FIXTURES, name)


def line_of(marker):
    with open(SOURCE) as f:
        for number, line in enumerate(f, 1):
            if "// " + marker in line:
                return number
    raise AssertionError(marker)


def demangled_functions(path):
    """nm -C's text symbols of PATH from the fixture's own functions:
    demangled name without return type -> address."""
    out = subprocess.run(["nm", "-C", "--defined-only", path],
                         capture_output=True, text=True, check=True).stdout
    result = {}
    for line in out.splitlines():
        m = re.match(r"^([0-9a-f]+) [TtWw] (.*)$", line)
        if not m or "(" not in m.group(2):
            continue
        name = m.group(2)
        # Function template instances are shown with their return type.
        head, paren, tail = name.partition("(")
        if " " in head:
            name = head.rsplit(" ", 1)[1] + paren + tail
        if re.match(r"^(over|twice<|geo::)", name):
            result[name] = int(m.group(1), 16)
    return result


class PhysnameTest(kez_e2e.KezTestCase):
    def setUp(self):
        super().setUp()
        # System debug files never reach these tests.
        self.debug_dir = os.path.join(self.tmp, "debug")
        os.makedirs(self.debug_dir)

    def kez(self, program, *commands):
        argv = ["-batch", "-nx", "-ex",
                "set debug-file-directory " + self.debug_dir,
                "-ex", "file " + fixture(program)]
        for c in commands:
            argv += ["-ex", c]
        proc = self.run_kez(*argv)
        return proc.stdout, proc.stderr

    def test_every_overload_is_a_symbol_named_as_the_demangler_does(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                names = demangled_functions(fixture(program))
                # Three overloads of over, two of norm and of shift, two
                # area functions in two namespaces, two instances.
                self.assertEqual(len(names), 11, names)
                out, err = self.kez(program, "info functions over",
                                    "info functions geo::",
                                    "info functions twice",
                                    *["info address " + n for n in names])
                self.assertEqual(err, "")
                for name, address in names.items():
                    self.assertRegex(out, r"\n\w+ %s;\n" % re.escape(name))
                    # Symbol addresses are relative to the load address of
                    # a position-independent program, as nm's are.
                    self.assertIn('Symbol "%s" is a function at address '
                                  "0x%x.\n" % (name, address), out)
                self.assertIn("int geo::Point::norm() const;\n"
                              "int geo::Point::shift(geo::Point);\n", out)

    def test_check_physname_agrees_with_the_demangler(self):
        # The names computed from the debug information (parameter types
        # printed in linkage form, " const", template arguments) are those
        # the demangler gives the linkage names: no complaint.
        out, err = self.kez("physnames", "set complaints 100",
                            "set debug check-physname on",
                            "maintenance expand-symtabs",
                            "info functions over")
        self.assertNotIn("physname", err)
        self.assertEqual(err, "")
        self.assertIn("int over(char const*, int);\nint over(double);\n"
                      "int over(int);\n", out)

    def test_plain_name_finds_every_overload(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                out, err = self.kez(program, "break over", "info breakpoints",
                                    "break geo::Point::norm")
                self.assertEqual(err, "")
                self.assertIn(": over. (3 locations)\n", out)
                for sig, marker in (("over(int)", "over-int"),
                                    ("over(double)", "over-double"),
                                    ("over(char const*, int)", "over-chars")):
                    self.assertRegex(out, r"\n1\.\d +y +0x[0-9a-f]+ in %s at "
                                     r"\S*physnames\.cc:%d\n"
                                     % (re.escape(sig), line_of(marker)))
                self.assertIn(": geo::Point::norm. (2 locations)\n", out)

    def test_parameter_list_selects_one_overload(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                out, err = self.kez(
                    program, "break 'over(double)'",
                    "break geo::Point::norm() const", "run", "bt",
                    'interpreter-exec mi "-stack-list-frames"', "delete 1",
                    "print over(2)", "print over(1.5)",
                    "print 'over(double)'", "print twice<int>(21)",
                    "continue", "bt 1", "print this->x", "finish")
                self.assertIn("file %s, line %d.\n"
                              % (SOURCE, line_of("over-double")), out)
                self.assertIn("file %s, line %d.\n"
                              % (SOURCE, line_of("norm-const")), out)
                # Frames show the function without its parameter list.
                self.assertRegex(out, r"\nBreakpoint 1, over \(d=1\.5\) at "
                                 r"\S*physnames\.cc:%d\n"
                                 % line_of("over-double"))
                self.assertRegex(out, r"\n#0  over \(d=1\.5\) at ")
                self.assertIn('frame={level="0",addr="0x', out)
                self.assertIn(',func="over",file="', out)
                # Calls resolve to the overload of the argument's type.
                self.assertIn("\n$1 = 3\n", out)
                self.assertIn("\n$2 = 3\n", out)
                self.assertRegex(out, r"\n\$3 = \{int \(double\)\} 0x[0-9a-f]+ "
                                 r"<over\(double\)>\n")
                self.assertIn("\n$4 = 42\n", out)
                self.assertRegex(out, r"\nBreakpoint 2, geo::Point::norm "
                                 r"\(this=0x[0-9a-f]+\) at \S*physnames\.cc:"
                                 r"%d\n" % line_of("norm-const"))
                self.assertIn("\n$5 = 3\n", out)
                self.assertIn("Value returned is $6 = 25\n", out)

    def test_names_computed_from_the_debug_information(self):
        # In "renamed" the template instances are named without their
        # arguments (box, row, tag, twice): the reader adds them from the
        # template parameters, closing a list that ends in '>' with " >".
        # The linkage name of over(int) was rewritten to _Z4overd.
        out, err = self.kez("renamed", "whatis boxed", "whatis nested",
                            "whatis three", "whatis tagged",
                            "print nested.item.item", "info functions over")
        self.assertIn("type = box<int>\ntype = box<box<int> >\n"
                      "type = row<3>\ntype = tag<(char)'x'>\n$1 = 8\n", out)
        # The demangled linkage name names the function.
        self.assertIn("\nint over(double);\n", out)
        self.assertEqual(err, "")

        argv = ["-batch", "-nx", "-ex",
                "set debug-file-directory " + self.debug_dir,
                "-ex", "set complaints 100",
                "-ex", "set debug check-physname on",
                "-ex", "file " + fixture("renamed"),
                "-ex", "maintenance expand-symtabs",
                "-ex", "info functions over", "-ex", "info functions twice"]
        proc = self.run_kez(*argv)
        # The computed physname differs from the demangled one, which wins;
        # the computed name of the template instance (arguments added) is
        # the demangled one.
        self.assertRegex(proc.stdout + proc.stderr,
                         r"Computed physname <over\(int\)> does not match "
                         r"demangled <over\(double\)> \(from linkage "
                         r"<_Z4overd>\) - DIE at 0x[0-9a-f]+ \[in module "
                         r"\S*renamed\]")
        self.assertEqual((proc.stdout + proc.stderr).count("Computed physname"),
                         1)
        self.assertIn("\nint over(double);\n", proc.stdout)
        self.assertIn("\nint twice<int>(int);\n", proc.stdout)


    def test_locations_complete_scoped_names_and_names_in_a_file(self):
        # The names offered are those nm gives the functions, whole
        # across "::", and after "FILE:" those of that file.
        names = demangled_functions(fixture("physnames"))
        cases = [
            ("break geo::inner::a", ["geo::inner::area(long)"]),
            ("tbreak geo::ar", ["geo::area(int, int)"]),
            ("list geo::inner::", ["geo::inner::area(long)"]),
            ("break physnames.cc:geo::inner::a",
             ["physnames.cc:geo::inner::area(long)"]),
            ("tbreak 'over(",
             ["'" + n for n in sorted(n for n in names
                                      if n.startswith("over("))]),
        ]
        out, err = self.kez("physnames",
                            *["complete " + text for text, _ in cases])
        self.assertEqual(err, "")
        expected = []
        for text, completions in cases:
            command = text.split()[0]
            expected += ["%s %s" % (command, c) for c in completions]
        self.assertEqual(out.splitlines(), expected)
        for name in ("geo::inner::area(long)", "geo::area(int, int)"):
            self.assertIn(name, names)


    def test_object_constness_selects_the_method(self):
        # Stopped in over(int), main's p and its const reference cp are
        # set.  norm() gives x + y = 7, norm() const x * x + y * y = 25;
        # shift has no const overload.
        cases = [
            ("p.norm()", "7"),
            ("cp.norm()", "25"),
            ("(&p)->norm()", "7"),
            ("((const geo::Point *) &p)->norm()", "25"),
            ("(*(const geo::Point *) &p).norm()", "25"),
            ("p.shift(1)", "4"),
            ("cp.shift(1)", None),
        ]
        for program in PROGRAMS:
            with self.subTest(program=program):
                commands = ["break over(int)", "run", "up"]
                for expr, _ in cases:
                    commands += ["echo <%s>\\n" % expr, "print " + expr]
                out, err = self.kez(program, *commands)
                for expr, value in cases:
                    with self.subTest(expr=expr):
                        after = out.split("<%s>\n" % expr, 1)[1]
                        if value is None:
                            self.assertNotRegex(after, r"^\$\d+ = ")
                        else:
                            self.assertRegex(after, r"^\$\d+ = %s\n" % value)
                # A const object cannot call a method that is not const.
                self.assertIn("Cannot resolve method geo::Point::shift to any "
                              "overloaded instance\n", err)
                self.assertEqual(err.count("Cannot resolve"), 1)

    def test_line_offsets_without_a_frame(self):
        # Nothing runs and nothing was listed: offsets count from the
        # default source position, nine lines above main's body, as
        # "list" would show it.
        base = line_of("main-body") - 9
        cases = [
            # (command, line asked for, line whose code is used)
            # Five lines on has no code: main's body after the prologue,
            # named by the line of that code.
            ("break +", base + 5, line_of("main-body")),
            ("break +3", line_of("twice"), line_of("twice")),
            # Fifteen lines back is the opening line of geo::area.
            ("tbreak -", base - 15, line_of("geo-area")),
            ("break %d" % line_of("geo-area"), line_of("geo-area"),
             line_of("geo-area")),
        ]
        self.assertEqual(base + 3, line_of("twice"))
        self.assertEqual(base - 14, line_of("geo-area"))
        address = r"\n1(?:\.\d+)? .* (0x[0-9a-f]+) in \S.* at "
        for command, line, code_line in cases:
            with self.subTest(command=command):
                out, err = self.kez("physnames", command, "info breakpoints")
                self.assertEqual(err, "")
                # One location, or one per instance of a template, each
                # named by the line whose code it is.
                self.assertRegex(out, r"\n1(\.\d+)? .* in \S.* at "
                                 r"\S*physnames\.cc:%d\n" % code_line)
                self.assertNotRegex(out, r"physnames\.cc:(?!%d\n)"
                                    % code_line)
                code, _ = self.kez("physnames", "break %d" % code_line,
                                   "info breakpoints")
                self.assertEqual(re.findall(address, out),
                                 re.findall(address, code))
                self.assertTrue(re.findall(address, out), out)

    def test_quoted_location_keeps_the_name_without_quotes(self):
        # A location wrapped in quotes is kept, announced and saved as the
        # text inside them.
        cases = [
            ("break 'geo::Point::norm'",
             ": geo::Point::norm. (2 locations)\n", "break geo::Point::norm\n"),
            ("break 'over(double)'", None, "break over(double)\n"),
            ("tbreak  'physnames.cc:%d' " % line_of("geo-area"), None,
             "tbreak physnames.cc:%d\n" % line_of("geo-area")),
            ('break "twice<int>(int)" if v > 1', None,
             "break twice<int>(int)\n  condition $bpnum v > 1\n"),
        ]
        for command, mention, saved in cases:
            with self.subTest(command=command):
                path = os.path.join(self.tmp, "saved.kez")
                out, err = self.kez("physnames", command,
                                    "save breakpoints " + path)
                self.assertEqual(err, "")
                if mention is not None:
                    self.assertIn(mention, out)
                with open(path) as f:
                    self.assertEqual(f.read(), saved)
                # Read back, the script makes the same breakpoint.
                out, err = self.kez("physnames", "source " + path,
                                    "info breakpoints")
                self.assertEqual(err, "")
                self.assertIn("\n1 ", out)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
