"""Ada support as a user meets it: the decoded names of a compiled Ada
program, print and ptype of each kind of object checked against what the
program prints about itself, expressions with attributes, slices,
aggregates, qualification and conversion, and breakpoints on Ada names;
on the position-dependent build first, then the position-independent
one."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "ada", "ada_values.adb")


def stop_line():
    with open(SOURCE) as f:
        for number, line in enumerate(f, 1):
            if "-- STOP" in line:
                return number
    raise AssertionError("no stop marker in " + SOURCE)


class AdaBase:
    kind = None

    def program(self):
        return os.path.join(os.environ["KEZ_FIXTURE_DIR"], "ada-" + self.kind,
                            "ada_values")

    def batch(self, *commands, program=None):
        args = ["-batch", "-nx", "-ex",
                "set debug-file-directory " + self.cwd]
        for c in commands:
            args += ["-ex", c]
        if program is not None:
            args.append(program)
        return self.run_kez(*args)

    def at_stop(self, *commands):
        """Run the program to its stop line; the program's own lines, and
        the output of COMMANDS one list item each (by history number)."""
        p = self.batch("break ada_values.adb:%d" % stop_line(), "run",
                       *commands, program=self.program())
        return p

    def own_values(self, text):
        """The NAME=VALUE lines the program printed about itself."""
        values = {}
        for line in text.splitlines():
            m = re.match(r"^([A-Z][A-Za-z.()',0-9]*)=(.*)$", line)
            if m:
                values[m.group(1)] = m.group(2).strip()
        return values

    def printed(self, text):
        """The values of the print commands, by history number."""
        return dict((int(m.group(1)), m.group(2))
                    for m in re.finditer(r"^\$(\d+) = (.*)$", text, re.M))

    def test_decoded_names_of_the_symbol_table(self):
        nm = subprocess.run(["nm", self.program()], capture_output=True,
                            text=True, check=True).stdout
        names = set(line.split()[-1] for line in nm.splitlines())
        # The encoded names the compiler gave the package's subprograms.
        for encoded in ("pck__double", "pck__Oadd", "pck__touch",
                        "_ada_ada_values"):
            self.assertIn(encoded, names)
        p = self.batch("info functions pck", program=self.program())
        self.assertIn('pck."+"', p.stdout, p.stderr)
        self.assertIn("pck.touch", p.stdout)
        self.assertIn("pck.double", p.stdout)
        for encoded in ("pck__double", "pck__Oadd", "pck__touch"):
            self.assertNotIn(encoded, p.stdout)

    def test_values_match_what_the_program_prints(self):
        # Each row: the program's own line, the expression that shows the
        # same value, and how the debugger's text reads as the program's.
        rows = [
            ("Hue", "hue", lambda v: v.upper()),
            ("Level", "level", str),
            ("Flags", "flags", str),
            ("Where.X", "where.x", str),
            ("Nums(3)", "nums(3)", str),
            ("Heap'Length", "heap'length", str),
            ("Table(2,3)", "table(2,3)", str),
            ("Packed(3)", "packed(3)", lambda v: v.upper()),
            ("Pet.Legs", "pet.legs", str),
            ("Letter", "letter", lambda v: v.split("'")[1]),
            ("Double", "pck.double(21)", str),
            ("Cash", "cash", lambda v: "%.5e" % float(v)),
            ("Ratio", "ratio", lambda v: "%.5e" % float(v)),
        ]
        p = self.at_stop(*["print " + r[1] for r in rows])
        own = self.own_values(p.stdout)
        got = self.printed(p.stdout)
        self.assertEqual(p.stderr, "")
        for i, (key, expr, convert) in enumerate(rows, 1):
            self.assertIn(i, got, expr + "\n" + p.stdout)
            want = own[key]
            if key in ("Cash", "Ratio"):
                want = "%.5e" % float(want)
            self.assertEqual(convert(got[i]), want, expr)

    def test_print_and_ptype_of_each_kind(self):
        cases = [
            ("print where", "$1 = (x => 3, y => 4)"),
            ("print nums", "$2 = (10, 20, 30, 40, 50)"),
            ("print heap.all", "$3 = (7, 8, 9)"),
            ("print table", "$4 = ((1, 2, 3), (4, 5, 6))"),
            ("print packed",
             "$5 = (true, false, true, false, true, false, false, false, "
             "false, false)"),
            ("print name", '$6 = "kez"'),
            ("print letter", "$7 = 81 'Q'"),
            ("print hue", "$8 = green"),
            ("print pet.all", "$9 = (legs => 4, good => true)"),
            ("print nums(2 .. 4)", "$10 = (2 => 20, 30, 40)"),
            ("ptype nums", "type = array (1 .. 5) of integer"),
            ("ptype level", "type = range -5 .. 10"),
            ("ptype hue", "type = (red, green, blue)"),
            ("ptype heap", "type = access pck.int_array"),
            ("whatis where", "type = pck.point"),
            ("ptype where",
             "type = record\n    x: integer;\n    y: integer;\nend record"),
            ("ptype table", "type = array (1 .. 2, 1 .. 3) of integer"),
            ("ptype cash", "type = delta 0.25"),
            ("ptype flags", "type = mod 256"),
        ]
        p = self.at_stop(*[c[0] for c in cases])
        self.assertEqual(p.stderr, "")
        for command, expected in cases:
            self.assertIn(expected + "\n", p.stdout, command)
        # An access value shows its type first.
        p = self.at_stop("print heap", "print pet")
        self.assertRegex(p.stdout, r"\$1 = \(pck\.int_access\) 0x[0-9a-f]+")
        self.assertRegex(p.stdout,
                         r"\$2 = \(pck\.animal_access\) 0x[0-9a-f]+")

    def test_unconstrained_parameter_and_modular_type(self):
        """An unconstrained array parameter called with a slice prints its
        elements under the slice's bounds, not the address of its
        descriptor; a modular type whose modulus is no power of two
        prints as one."""
        source = os.path.join(os.path.dirname(SOURCE), "pck.adb")
        program = os.path.join(os.environ["KEZ_FIXTURE_DIR"],
                               "ada-" + self.kind, "ada_params")
        out = subprocess.run([program], capture_output=True, text=True,
                             timeout=60, check=True).stdout
        own = self.own_values(out)
        elements = re.findall(r"^Arr\(\s*(\d+)\)=\s*(-?\d+)$", out, re.M)
        self.assertEqual([own["Arr'First"], own["D"]], ["2", "7"])
        self.assertEqual(elements, [("2", "20"), ("3", "30"), ("4", "40")])
        cases = [
            ("print arr", "(2 => 20, 30, 40)"),
            ("print arr(3)", "30"),
            ("print arr'first", "2"),
            ("print arr'last", "4"),
            ("print r", "(a => 1, b => 2)"),
            ("print d", "7"),
            ("ptype d", "type = mod 10"),
            ("ptype pck.digit", "type = mod 10"),
            ("print pck.digit'modulus", "10"),
            ("ptype pck.byte", "type = mod 256"),
        ]
        p = run_at_stop_marker(self, source, program,
                               [c[0] for c in cases], marker="-- FIX STOP")
        self.assertEqual(p.stderr, "")
        got = self.printed(p.stdout)
        types = re.findall(r"^type = (.*)$", p.stdout, re.M)
        answers = iter(sorted(got.items()))
        for command, expected in cases:
            if expected.startswith("type = "):
                self.assertEqual(types.pop(0), expected[7:], command)
            else:
                self.assertEqual(next(answers)[1], expected, command)

    def test_attributes_and_operators(self):
        cases = [
            ("nums'first", "1"), ("nums'last", "5"), ("nums'length", "5"),
            ("heap'first", "1"), ("heap'last", "3"),
            ("table'last(2)", "3"), ("table'length(1)", "2"),
            ("color'pos(blue)", "2"), ("color'val(0)", "red"),
            ("pck.color'val(1)", "green"),
            ("hue = green", "true"), ("hue /= green", "false"),
            ("where = where", "true"),
            ("level in pck.small", "true"), ("3 in nums'range", "true"),
            ("6 in nums'range", "false"), ("level not in 0 .. 10", "true"),
            ("where.x + where.y * 2", "11"), ("byte'modulus", "256"),
            ("integer'(where.y)", "4"), ("integer (ratio)", "1"),
            ("nums(5) mod 7", "1"), ("abs level", "3"),
            ("level'size", "8"),
            ("pet.good", "true"), ("pet.all.legs", "4"),
            # The overloads of Double: chosen by the argument's type.
            ("pck.double(21)", "42"), ("pck.double(2.5)", "5"),
            ("double(ratio)", "3"),
            ("heap = null", "false"), ("heap /= null", "true"),
            ('name & "!"', '"kez!"'), ("name & 'x'", '"kezx"'),
            ("nums(4 .. 5) & 60", "(4 => 40, 50, 60)"),
            ("packed(1 .. 3)", "(true, false, true)"),
            ("packed(4 .. 6)", "(4 => false, true, false)"),
        ]
        p = self.at_stop(*["print " + c[0] for c in cases])
        self.assertEqual(p.stderr, "")
        got = self.printed(p.stdout)
        for i, (expr, expected) in enumerate(cases, 1):
            self.assertEqual(got.get(i), expected, expr)

    def test_fixed_point_and_integer_arithmetic(self):
        # Cash is a fixed-point object of delta 0.25 holding 12.75: its
        # products and quotients are computed on its value, not on the
        # stored multiple of its small; sums keep its type.
        cases = [
            ("cash * 2", "25.5"), ("cash / 2", "6.375"), ("2 * cash", "25.5"),
            ("cash * ratio", "19.125"), ("cash + cash", "25.5"),
            ("cash - cash", "0"), ("-cash", "-12.75"),
            ("7 / 2", "3"), ("-7 / 2", "-3"), ("(-7) / 2", "-3"),
            ("7 rem -2", "1"), ("(-7) rem 2", "-1"),
            ("(-7) mod 2", "1"), ("7 mod -2", "-1"),
            ("level * 2", "-6"), ("-level", "3"),
            ("where.y - where.x * 2", "-2"),
            # Conversions and qualifications go through the number a
            # fixed-point value stands for.
            ("float (cash)", "12.75"), ("pck.money (3)", "3"),
            ("pck.money (ratio)", "1.5"), ("pck.money'(2.5)", "2.5"),
        ]
        p = self.at_stop(*["print " + c[0] for c in cases])
        self.assertEqual(p.stderr, "")
        got = self.printed(p.stdout)
        for i, (expr, expected) in enumerate(cases, 1):
            self.assertEqual(got.get(i), expected, expr)
        p = self.at_stop("whatis cash + cash", "whatis -cash",
                         "whatis cash * 2")
        self.assertEqual(p.stdout.count("type = pck.money\n"), 3, p.stdout)
        # Bitwise operations keep a modular first operand's type, and a
        # unary plus leaves its operand as it is.
        p = self.at_stop("print flags and 15", "whatis flags and 15",
                         "print flags xor 1", "whatis flags or 1",
                         "print +level", "whatis +level")
        self.assertEqual(p.stderr, "")
        self.assertEqual(self.printed(p.stdout), {1: "8", 2: "201", 3: "-3"})
        self.assertEqual(re.findall(r"^type = (.*)$", p.stdout, re.M),
                         ["pck.byte", "pck.byte", "pck.small"])
        errors = [
            ("print cash + 1",
             "Operands of fixed-point addition must have the same type"),
            ("print cash - 1",
             "Operands of fixed-point subtraction must have the same type"),
            ("print 1 / 0", "second operand of / must not be zero."),
            ("print where.x mod 0", "second operand of mod must not be zero."),
            ("print where.x rem 0", "second operand of rem must not be zero."),
            ("print integer (cash)",
             "Unexpected type encountered for floating constant."),
        ]
        for command, message in errors:
            p = self.at_stop(command)
            self.assertIn(message, p.stderr, command)

    def test_address_attribute_reads_the_object(self):
        p = self.at_stop("x/5dw nums'address", "print nums'address",
                         "print where.x'address = where'address")
        self.assertEqual(p.stderr, "")
        self.assertRegex(p.stdout, r":\s+10\s+20\s+30\s+40\s*\n.*:\s+50")
        self.assertRegex(p.stdout, r"\$1 = \(system\.address\) 0x[0-9a-f]+")
        self.assertIn("$2 = true", p.stdout)

    def test_aggregates_assign_components(self):
        p = self.at_stop("print where := (x => 7, y => 8)",
                         "print where := (1, 2)",
                         "print nums := (2 | 4 => 0, others => 1)",
                         "print nums := (1 .. 2 => 5, others => 6)",
                         "print table := ((1, 1, 1), others => (2, 2, 2))",
                         "print heap.all := (3 => 1, others => 0)",
                         "print where")
        self.assertEqual(p.stderr, "")
        for expected in ("$1 = (x => 7, y => 8)", "$2 = (x => 1, y => 2)",
                         "$3 = (1, 0, 1, 0, 1)", "$4 = (5, 5, 6, 6, 6)",
                         "$5 = ((1, 1, 1), (2, 2, 2))", "$6 = (0, 0, 1)",
                         "$7 = (x => 1, y => 2)"):
            self.assertIn(expected + "\n", p.stdout)

    def test_errors(self):
        cases = [
            ("print nums(9)", "Index 9 out of bounds (1 .. 5)"),
            ("print nosuch", 'No definition of "nosuch" in current context.'),
            ("print integer (1 .. 2)", "Cannot slice a type"),
            ("print where := (x => 1, z => 2)", "There is no member named z."),
            ("print (x => 1)",
             "Aggregates only allowed on the right of an assignment"),
            ("print hue and", "Error in expression, near `'."),
            ("print nums := (1 .. 9 => 0)", "Index 9 out of bounds (1 .. 5)"),
            ("print nums := (1, 2, 3, 4, 5, 6)", "Too many components"),
            ("print nums", "(10, 20, 30, 40, 50)"),
            ("print nums & where", "illegal operands for concatenation."),
            # A record given for an array is refused, not copied byte for
            # byte past its end.
            ("print nums := where", "Invalid cast."),
            ("print pck.double(where)",
             "Could not find a match for pck.double"),
        ]
        p = self.at_stop(*[c[0] for c in cases])
        for command, message in cases:
            self.assertIn(message, p.stderr + p.stdout, command)

    def test_completion_of_qualified_names(self):
        p = self.at_stop("complete break pck.tou", "complete print pck.dou",
                         "complete print whe", "complete print a+whe",
                         "complete ptype pck.poi")
        self.assertEqual(p.stderr, "")
        for line in ("break pck.touch", "print pck.double", "print where",
                     "print a+where", "ptype pck.point"):
            self.assertRegex(p.stdout, r"(?m)^%s$" % re.escape(line))
        # Names the compiler made are not offered in their encoded form.
        self.assertNotIn("where.6", p.stdout)
        self.assertNotIn("pck__", p.stdout)

    def test_start_stops_in_the_ada_main_program(self):
        # The binder records the main subprogram under this name.
        nm = subprocess.run(["nm", self.program()], capture_output=True,
                            text=True, check=True).stdout
        self.assertRegex(nm, r"(?m) __gnat_ada_main_program_name$")
        p = self.batch("start", "bt", program=self.program())
        self.assertEqual(p.stderr, "")
        self.assertRegex(p.stdout, r"Temporary breakpoint 1, ada_values \(\) "
                         r"at .*ada_values\.adb:\d+")
        self.assertRegex(p.stdout, r"(?m)^#0  ada_values \(\) at ")

    def test_breakpoints_on_ada_names(self):
        p = self.batch("break Pck.Touch", "break pck.\"+\"", "run",
                       "bt 1", "continue", "print p",
                       program=self.program())
        self.assertEqual(p.stderr, "")
        self.assertRegex(p.stdout, r"Breakpoint 1 at .*pck\.adb")
        self.assertRegex(p.stdout, r"Breakpoint 2 at .*pck\.adb")
        self.assertRegex(p.stdout, r'#0  pck\."\+" \(a=.*\) at .*pck\.adb')
        self.assertIn("(x => 6, y => 8)", p.stdout)


    def line_in_pck(self, text):
        path = os.path.join(os.path.dirname(SOURCE), "pck.adb")
        with open(path) as f:
            for number, line in enumerate(f, 1):
                if text in line:
                    return number
        raise AssertionError(text)

    def menu_run(self, answers, *commands):
        args = ["-batch", "-nx", "-ex", "set debug-file-directory " + self.cwd,
                "-ex", "break ada_values.adb:%d" % stop_line(), "-ex", "run"]
        for c in commands:
            args += ["-ex", c]
        args.append(self.program())
        return self.run_kez(*args, stdin="".join(a + "\n" for a in answers))

    def test_overload_menu(self):
        menu = ("Multiple matches for pck.twice\n[0] cancel\n"
                "[1] pck.twice at %s:%d\n[2] pck.twice at %s:%d\n"
                % (os.path.join(os.path.dirname(SOURCE), "pck.adb"),
                   self.line_in_pck("function Twice (X : Integer)"),
                   os.path.join(os.path.dirname(SOURCE), "pck.adb"),
                   self.line_in_pck("function Twice (X : Small)")))
        # Both overloads take an integer: the user picks, and the choice
        # is the one called.
        for answer, value in (("2", "60"), ("1", "6")):
            p = self.menu_run([answer], "print twice (3)")
            self.assertEqual(p.stdout.count(menu), 1, p.stdout)
            self.assertIn("$1 = %s\n" % value, p.stdout)
        # Two menus in one run each read their own piped answer.
        p = self.menu_run(["2", "1"], "print twice (3)", "print twice (3)")
        self.assertEqual(p.stdout.count(menu), 2, p.stdout)
        self.assertIn("$1 = 60\n", p.stdout)
        self.assertIn("$2 = 6\n", p.stdout)
        # A float fits neither: no menu.
        p = self.menu_run([], "print twice (2.5)")
        self.assertIn("Could not find a match for pck.twice", p.stderr)
        self.assertNotIn("Multiple matches", p.stdout)
        errors = [
            (["0"], "cancelled"),
            (["3"], "Argument must be choice number"),
            (["x"], "Argument must be choice number"),
            (["1 2"], "Select no more than 1 of the above"),
            ([""], "Argument required (one or more choice numbers)."),
        ]
        for answers, message in errors:
            with self.subTest(answers=answers):
                p = self.menu_run(answers, "print twice (3)")
                self.assertIn(menu, p.stdout)
                self.assertIn(message, p.stderr)
                self.assertNotIn("$1", p.stdout)
        p = self.menu_run([], "set multiple-symbols cancel",
                          "print twice (3)")
        self.assertIn("canceled because the command is ambiguous\n"
                      "See set/show multiple-symbol.", p.stderr)
        self.assertNotIn("[0] cancel", p.stdout)

    def test_global_lookups_are_cached(self):
        program = self.program()
        args = [kez_e2e.KEZ, "-batch", "-nx", "-ex",
                "set debug-file-directory " + self.cwd]
        for c in ("set language ada", "set debug symfile 1",
                  "echo <1>\\n", "print nosuch_thing",
                  "echo <2>\\n", "print nosuch_thing",
                  "echo <3>\\n", "file " + program,
                  "echo <4>\\n", "print nosuch_thing",
                  "echo <5>\\n", "print pck.oops",
                  "echo <6>\\n", "print pck.oops"):
            args += ["-ex", c]
        # The debugging log and the markers in one stream, in order.
        log = subprocess.run(args + [program], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True,
                             cwd=self.cwd, env=self.env, timeout=60).stdout
        # Each step's searches of the global blocks, by domain.
        name = os.path.basename(program)

        def global_searches(step, what):
            part = log[log.index("<%d>" % step):log.index("<%d>" % (step + 1))
                       if "<%d>" % (step + 1) in log else len(log)]
            # A search asks the symbol reader either for the unit that
            # defines the name or to expand the units with a matching one.
            return len(re.findall(r'qf->lookup_symbol \(%s, 0, "%s", '
                                  r'(VAR|STRUCT)_DOMAIN\)'
                                  r'|qf->expand_symtabs_matching \(%s, '
                                  % (re.escape(name), what, re.escape(name)),
                                  part))
        self.assertIn('No definition of "nosuch_thing" in current context.',
                      log)
        # Nothing found is an answer the next search takes from the cache,
        # until the object files change.
        self.assertGreater(global_searches(1, "nosuch_thing"), 0)
        self.assertEqual(global_searches(2, "nosuch_thing"), 0)
        self.assertGreater(global_searches(4, "nosuch_thing"), 0)
        # So is a symbol found.
        self.assertGreater(global_searches(5, "pck__oops"), 0)
        self.assertEqual(global_searches(6, "pck__oops"), 0)

    def test_menu_of_objects_with_one_name(self):
        spec = os.path.join(os.path.dirname(SOURCE), "pck.ads")
        with open(spec) as f:
            lines = f.read().splitlines()
        outer = 1 + next(i for i, l in enumerate(lines)
                         if l.strip().startswith("Total : Integer := 5"))
        inner = 1 + next(i for i, l in enumerate(lines)
                         if l.strip().startswith("Total : Integer := 11"))
        menu = ("Multiple matches for total\n[0] cancel\n"
                "[1] pck.inner.total at %s:%d\n[2] pck.total at %s:%d\n"
                % (spec, inner, spec, outer))
        for answer, value in (("1", "11"), ("2", "5")):
            with self.subTest(answer=answer):
                p = self.menu_run([answer], "print total")
                self.assertIn(menu, p.stdout)
                self.assertIn("$1 = %s\n" % value, p.stdout)
        # A qualified name is no question.
        p = self.menu_run([], "print pck.inner.total", "print pck.total")
        self.assertNotIn("Multiple matches", p.stdout)
        self.assertIn("$1 = 11\n$2 = 5\n", p.stdout)
        p = self.menu_run(["0"], "print total")
        self.assertIn("cancelled", p.stderr)
        self.assertNotIn("$1", p.stdout)

    def test_breakpoint_menu_of_overloads(self):
        source = os.path.join(os.path.dirname(SOURCE), "pck.adb")
        small = self.line_in_pck("TWICE SMALL")
        p = self.run_kez("-batch", "-nx", "-ex",
                         "set debug-file-directory " + self.cwd,
                         "-ex", "set multiple-symbols ask",
                         "-ex", "break pck.twice", self.program(),
                         stdin="3\n")
        # The overloads share a name: their lines tell them apart.
        self.assertRegex(p.stdout, r"\[0\] cancel\n\[1\] all\n"
                         r"\[2\] %s:pck\.twice:\d+\n\[3\] %s:pck\.twice:"
                         r"%d\n" % (re.escape(source), re.escape(source),
                                    small))
        self.assertIn("Breakpoint 1 at 0x", p.stdout)
        self.assertIn("file %s, line %d.\n" % (source, small), p.stdout)
        p = self.batch("set multiple-symbols cancel", "break pck.twice",
                       program=self.program())
        self.assertIn("canceled because the command is ambiguous", p.stderr)

    def test_user_defined_operators(self):
        p = self.at_stop("print where + where", "print where + where + where",
                         "print (where + where).y", "print 1 + 2",
                         "print where = where", "ptype where + where")
        self.assertEqual(p.stderr, "")
        for expected in ("$1 = (x => 6, y => 8)\n",
                         "$2 = (x => 9, y => 12)\n", "$3 = 8\n",
                         "$4 = 3\n", "$5 = true\n",
                         "type = record\n    x: integer;\n"):
            self.assertIn(expected, p.stdout)

    def exceptions_program(self):
        return os.path.join(os.environ["KEZ_FIXTURE_DIR"], "ada-" + self.kind,
                            "ada_exceptions")

    def marker_line(self, marker):
        path = os.path.join(os.path.dirname(SOURCE), "ada_exceptions.adb")
        with open(path) as f:
            for number, line in enumerate(f, 1):
                if "-- " + marker in line:
                    return number
        raise AssertionError(marker)

    def test_catchpoints_stop_where_the_program_raises(self):
        p = self.batch("break ada_exceptions", "run",
                       "catch exception", "catch assert",
                       "catch exception unhandled",
                       *(["continue"] * 6),
                       program=self.exceptions_program())
        self.assertIn("Catchpoint 2: all Ada exceptions\n", p.stdout,
                      p.stderr)
        self.assertIn("Catchpoint 3: failed Ada assertions\n", p.stdout)
        self.assertIn("Catchpoint 4: unhandled Ada exceptions\n", p.stdout)
        stops = re.findall(r"^Catchpoint (\d+), (.*) at .* in "
                           r"ada_exceptions \(\) at .*ada_exceptions\.adb:"
                           r"(\d+)$", p.stdout, re.M)
        self.assertEqual(stops, [
            ("2", "PCK.OOPS", str(self.marker_line("RAISE OOPS"))),
            ("2", "CONSTRAINT_ERROR", str(self.marker_line("RAISE CE"))),
            ("3", "failed assertion", str(self.marker_line("ASSERT"))),
            ("2", "ADA.ASSERTIONS.ASSERTION_ERROR",
             str(self.marker_line("ASSERT"))),
            ("2", "PROGRAM_ERROR", str(self.marker_line("UNHANDLED"))),
            ("4", "unhandled PROGRAM_ERROR",
             str(self.marker_line("UNHANDLED"))),
        ])
        # The program's own count of the exceptions it handled.
        self.assertIn("Handled= 3", p.stdout)

    def test_named_and_temporary_catchpoints(self):
        p = self.batch("break ada_exceptions", "run",
                       "catch exception constraint_error",
                       "tcatch exception Pck.Oops", "continue", "continue",
                       "continue", "info breakpoints",
                       program=self.exceptions_program())
        self.assertIn("Catchpoint 2: `constraint_error' Ada exception",
                      p.stdout, p.stderr)
        self.assertIn("Temporary catchpoint 3: `Pck.Oops' Ada exception",
                      p.stdout)
        stops = re.findall(r"^(Temporary catchpoint|Catchpoint) (\d+), "
                           r"(\S+) at", p.stdout, re.M)
        self.assertEqual(stops, [("Temporary catchpoint", "3", "PCK.OOPS"),
                                 ("Catchpoint", "2", "CONSTRAINT_ERROR")])
        # The temporary one is gone after its stop.
        table = p.stdout[p.stdout.index("Num "):]
        self.assertNotRegex(table, r"(?m)^3\s")

    def test_catch_errors_and_info_exceptions(self):
        p = self.batch("catch exception", "catch exception foo bar",
                       "catch exception if", "catch assert foo",
                       program=self.exceptions_program())
        self.assertIn("Unable to insert catchpoint. Try to start the program "
                      "first.", p.stderr)
        self.assertIn("Junk at end of expression", p.stderr)
        self.assertIn("Condition missing after `if' keyword", p.stderr)
        self.assertIn("Junk at end of arguments.", p.stderr)

        nm = subprocess.run(["nm", self.exceptions_program()],
                            capture_output=True, text=True,
                            check=True).stdout
        oops = [line.split()[0] for line in nm.splitlines()
                if line.endswith(" pck__oops")]
        self.assertEqual(len(oops), 1)
        p = self.batch("break ada_exceptions", "run", "info exceptions",
                       "info exceptions oops", "info exceptions ^zz",
                       program=self.exceptions_program())
        self.assertEqual(p.stderr, "")
        self.assertIn("All defined Ada exceptions:\n", p.stdout)
        for name in ("constraint_error", "program_error", "storage_error",
                     "tasking_error", "pck.oops"):
            self.assertRegex(p.stdout, r"(?m)^%s: 0x[0-9a-f]+$" % name)
        listed = re.search(r"matching regular expression \"oops\":\n"
                           r"pck\.oops: 0x([0-9a-f]+)\n", p.stdout)
        self.assertIsNotNone(listed, p.stdout)
        if self.kind == "nopie":
            self.assertEqual(int(listed.group(1), 16), int(oops[0], 16))
        self.assertIn('matching regular expression "^zz":\nAll', p.stdout
                      + "All")

    def test_assigning_elements_of_a_packed_array(self):
        # One bit per element, least significant first: (1 | 3 | 5) is
        # 0x15; setting the second and clearing the fifth makes 0x07.
        p = self.at_stop("x/2xb packed'address", "print packed(2) := true",
                         "set var packed(5) := false",
                         "x/2xb packed'address", "print packed",
                         "print packed(2 .. 4)")
        self.assertEqual(p.stderr, "")
        dumps = re.findall(r"^0x[0-9a-f]+.*:\s+(0x\w\w)\s+(0x\w\w)$",
                           p.stdout, re.M)
        self.assertEqual(dumps, [("0x15", "0x00"), ("0x07", "0x00")],
                         p.stdout)
        got = self.printed(p.stdout)
        self.assertEqual([got.get(i) for i in (1, 2, 3)], [
            "true",
            "(true, true, true, false, false, false, false, false, false, "
            "false)",
            "(2 => true, true, false)"])


def run_at_stop_marker(case, source, program, commands, marker="-- STOP"):
    """Run PROGRAM in the debugger to the line of SOURCE marked MARKER,
    then the COMMANDS."""
    with open(source) as f:
        line = next(n for n, text in enumerate(f, 1) if marker in text)
    args = ["-batch", "-nx", "-ex", "set debug-file-directory " + case.cwd,
            "-ex", "break %s:%d" % (os.path.basename(source), line),
            "-ex", "run"]
    for c in commands:
        args += ["-ex", c]
    args.append(program)
    return case.run_kez(*args)


class AdaVariantsBase:
    """Variant records: the discriminant of each object selects the
    components shown; ptype shows the variant parts as case forms."""
    kind = None
    source = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                          "fixtures", "ada", "ada_variants.adb")

    def at_stop(self, *commands):
        return run_at_stop_marker(self, self.source, os.path.join(
            os.environ["KEZ_FIXTURE_DIR"], "ada-" + self.kind,
            "ada_variants"), commands)

    def test_values_show_the_chosen_variant(self):
        cases = [
            ("cold", "(code => -4, stamp => 1, below => 40)"),
            ("zero", "(code => 0, stamp => 2)"),
            ("odd3", "(code => 3, stamp => 3, odd => 33, extra => 34)"),
            ("big", "(code => 8, stamp => 4, other => 88)"),
            ("deep", "(k => nested, n => 1, one => 11)"),
            ("wide", "(k => nested, n => 7, many => 77)"),
            ("cold.below", "40"), ("odd3.extra", "34"), ("big.other", "88"),
            ("deep.one", "11"), ("wide.many", "77"),
        ]
        p = self.at_stop(*["print " + c[0] for c in cases])
        got = re.findall(r"^\$\d+ = (.*)$", p.stdout, re.M)
        self.assertEqual(got, [c[1] for c in cases], p.stderr)
        # The values the program prints about the same components.
        run = subprocess.run([os.path.join(os.environ["KEZ_FIXTURE_DIR"],
                                           "ada-" + self.kind,
                                           "ada_variants")],
                             capture_output=True, text=True, timeout=60)
        own = dict(re.findall(r"^(\w+\.\w+)= (\S+)$", run.stdout, re.M))
        for expr, value in cases[6:]:
            key = ".".join(w.capitalize() for w in expr.split("."))
            self.assertEqual(own[key], value, key)

    def test_components_of_other_variants_are_absent(self):
        p = self.at_stop("print big.below", "print zero.odd", "print deep.many",
                         "set var cold.code := 5", "print cold")
        for name in ("below", "odd", "many"):
            self.assertIn("There is no member named %s." % name, p.stderr)
        # Changing the discriminant changes the components shown.
        self.assertRegex(p.stdout, r"\$1 = \(code => 5, stamp => 1, "
                         r"odd => 40, extra => -?\d+\)\n")

    def test_ptype_shows_variant_parts(self):
        p = self.at_stop("ptype cold", "ptype deep")
        self.assertEqual(p.stderr, "")
        self.assertIn(
            "type = record\n"
            "    code: ada_variants.level;\n"
            "    stamp: integer;\n"
            "    case code is\n"
            "        when -10 .. -1 =>\n"
            "            below: integer;\n"
            "        when 0 => null;\n"
            "        when 1 | 3 | 5 =>\n"
            "            odd: integer;\n"
            "            extra: integer;\n"
            "        when others =>\n"
            "            other: integer;\n"
            "    end case;\n"
            "end record\n", p.stdout)
        self.assertIn(
            "type = record\n"
            "    k: ada_variants.kind;\n"
            "    n: integer;\n"
            "    case k is\n"
            "        when plain =>\n"
            "            p: integer;\n"
            "        when others =>\n"
            "            case n is\n"
            "                when 1 =>\n"
            "                    one: integer;\n"
            "                when others =>\n"
            "                    many: integer;\n"
            "            end case;\n"
            "    end case;\n"
            "end record\n", p.stdout)


class AdaVariantsNoPie(AdaVariantsBase, KezTestCase):
    kind = "nopie"


class AdaVariantsPie(AdaVariantsBase, KezTestCase):
    kind = "pie"


class AdaLookupBase:
    """Names that denote entities of several packages: a simple name finds
    the subprograms of every package that has one, the user picks among
    those the arguments fit, a qualified name looks in one package only;
    a local object hides another of its name; renamed objects read the
    object they rename."""
    kind = None
    source = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                          "fixtures", "ada", "ada_lookup.adb")

    def marker_line(self, path, marker):
        with open(path) as f:
            return next(n for n, text in enumerate(f, 1) if marker in text)

    def run_to(self, marker, commands, answers=()):
        args = ["-batch", "-nx", "-ex", "set debug-file-directory " + self.cwd,
                "-ex", "break ada_lookup.adb:%d"
                % self.marker_line(self.source, marker), "-ex", "run"]
        for c in commands:
            args += ["-ex", c]
        args.append(os.path.join(os.environ["KEZ_FIXTURE_DIR"],
                                 "ada-" + self.kind, "ada_lookup"))
        return self.run_kez(*args, stdin="".join(a + "\n" for a in answers))

    def own_values(self, text):
        return dict(m.groups() for m in
                    re.finditer(r"^([A-Z][A-Za-z.()]*)= *(.*)$", text, re.M))

    def printed(self, text):
        """The values printed, by history number (a value may follow the
        menu's prompt on its line)."""
        return dict((int(m.group(1)), m.group(2))
                    for m in re.finditer(r"^(?:> )?\$(\d+) = (.*)$", text,
                                         re.M))

    def test_overloads_across_packages(self):
        folder = os.path.dirname(self.source)
        menu = ("Multiple matches for scale\n[0] cancel\n"
                "[1] other.scale at %s:%d\n[2] third.scale at %s:%d\n"
                % (os.path.join(folder, "other.adb"),
                   self.marker_line(os.path.join(folder, "other.adb"),
                                    "function Scale"),
                   os.path.join(folder, "third.adb"),
                   self.marker_line(os.path.join(folder, "third.adb"),
                                    "function Scale (X : Integer)")))
        for answer, own in (("1", "Other.Scale"), ("2", "Third.Scale")):
            with self.subTest(answer=answer):
                p = self.run_to("-- STOP", ["print scale (2)"], [answer])
                self.assertEqual(p.stdout.count(menu), 1, p.stdout)
                self.assertEqual(self.printed(p.stdout)[1],
                                 self.own_values(p.stdout)[own])
        # Only one subprogram of either package takes a float; a qualified
        # name looks in its own package only: no menu.
        p = self.run_to("-- STOP", ["print scale (1.5)",
                                    "print other.scale (2)",
                                    "print third.scale (2)"])
        self.assertNotIn("Multiple matches", p.stdout)
        own = self.own_values(p.stdout)
        got = self.printed(p.stdout)
        self.assertEqual(float(got[1]), float(own["Third.Scale(Float)"]))
        self.assertEqual(got[2], own["Other.Scale"])
        self.assertEqual(got[3], own["Third.Scale"])

    def test_local_objects_and_renamings(self):
        p = self.run_to("INNER STOP", ["print count", "finish",
                                       "print count", "print alias",
                                       "print cap", "print limit"])
        self.assertEqual(p.stderr, "")
        own = self.own_values(p.stdout)
        got = self.printed(p.stdout)
        # Inside Inner its own Count hides the main program's.
        self.assertEqual(got[1], own["Inner.Count"])
        # Back in the main program its Count, which Alias renames.
        self.assertEqual(got[2], own["Alias"])
        # A renaming reads the object it renames, a package's object by
        # its simple name too.
        self.assertTrue(got[3].endswith(own["Alias"]), got[3])
        self.assertTrue(got[4].endswith(own["Cap"]), got[4])
        self.assertEqual(got[5], own["Cap"])


class AdaLookupNoPie(AdaLookupBase, KezTestCase):
    kind = "nopie"


class AdaLookupPie(AdaLookupBase, KezTestCase):
    kind = "pie"


class AdaTasksBase:
    """Ada tasks: the run time's list read through the task records that
    the program's debug information describes, "info tasks" as a table or
    the details of one task, and "task" to show or switch the current
    task."""
    kind = None
    source = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                          "fixtures", "ada", "ada_tasks.adb")

    def program(self, name="ada_tasks"):
        return os.path.join(os.environ["KEZ_FIXTURE_DIR"], "ada-" + self.kind,
                            name)

    def run_to_stop(self, *commands, name="ada_tasks"):
        source = os.path.join(os.path.dirname(self.source), name + ".adb")
        with open(source) as f:
            line = next(n for n, text in enumerate(f, 1) if "-- STOP" in text)
        args = ["-batch", "-nx", "-ex", "set debug-file-directory " + self.cwd,
                "-ex", "break %s.adb:%d" % (name, line), "-ex", "run"]
        for c in commands:
            args += ["-ex", c]
        args.append(self.program(name))
        return self.run_kez(*args)

    def test_table_details_and_switching(self):
        p = self.run_to_stop("info tasks", "info tasks 2", "task", "task 2",
                             "task", "info tasks", "task 9", "task 0")
        self.assertIn("Workers= 2", p.stdout)
        rows = re.findall(r"^([* ])\s+(\d+)\s+([0-9a-f]+)\s+(\d*)\s+(\d+) "
                          r"(.{22}) (\S+)$", p.stdout, re.M)
        table = [(r[0], int(r[1]), r[3], r[5].strip(), r[6]) for r in rows]
        self.assertIn("   ID       TID P-ID Pri State                  Name\n",
                      p.stdout)
        # The environment task is current and has no parent; the two
        # workers, children of it, wait at their accept statements.
        self.assertEqual(table[:3], [
            ("*", 1, "", "Runnable", "main_task"),
            (" ", 2, "1", "Accept or Select Term", "first"),
            (" ", 3, "1", "Accept or Select Term", "second")])
        self.assertIn("Name: first\nThread: ", p.stdout)
        self.assertIn("Parent: 1 (main_task)\nBase Priority: ", p.stdout)
        self.assertIn("State: Blocked in accept or select with terminate\n",
                      p.stdout)
        self.assertIn("[Current task is 1]\n", p.stdout)
        self.assertRegex(p.stdout, r"\[Switching to task 2\]\n#\d+ .* in "
                         r"ada_tasks\.worker \(")
        self.assertIn("[Current task is 2]\n", p.stdout)
        # After the switch the table marks the second task current.
        self.assertEqual(table[3][:2], (" ", 1))
        self.assertEqual(table[4][:2], ("*", 2))
        for number in (9, 0):
            self.assertIn("Task ID %d not known.  Use the \"info tasks\" "
                          "command to\nsee the IDs of currently known tasks"
                          % number, p.stderr)

    def test_breakpoint_for_one_task(self):
        # Both workers pass the end of their body after their second
        # rendezvous, the first one first; a breakpoint limited to task 3
        # stops only in the second.
        with open(self.source) as f:
            end = next(n for n, text in enumerate(f, 1)
                       if "accept Finish;" in text) + 1
        saved = os.path.join(self.cwd, "task.kez")
        p = self.run_to_stop("break ada_tasks.adb:%d task" % end,
                             "break ada_tasks.adb:%d task 9" % end,
                             "break ada_tasks.adb:%d task 3" % end,
                             "info breakpoints 2", "save breakpoints " + saved,
                             "continue", "info tasks", "continue")
        self.assertIn("Junk after task keyword.\n", p.stderr)
        self.assertIn("Unknown task 9.\n", p.stderr)
        self.assertRegex(p.stdout, r"\n2 +breakpoint +keep y +0x[0-9a-f]+ in "
                         r"\S+ at \S*ada_tasks\.adb:%d task 3\n" % end)
        self.assertEqual(p.stdout.count("\nBreakpoint 2, "), 1, p.stdout)
        self.assertRegex(p.stdout, r"\nBreakpoint 2, ada_tasks\.worker \(.*"
                         r"ada_tasks\.adb:%d\n" % end)
        self.assertRegex(p.stdout, r"\n\*\s+3\s.* second\n")
        self.assertIn("exited normally", p.stdout)
        with open(saved) as f:
            self.assertIn("\nbreak ada_tasks.adb:%d task 3\n" % end,
                          f.read())

    def test_without_tasks_or_program(self):
        p = self.run_to_stop("info tasks", "task", name="ada_values")
        self.assertEqual(p.stdout.count(
            "Your application does not use any Ada tasks.\n"), 2, p.stdout)
        p = self.run_kez("-batch", "-nx", "-ex", "info tasks",
                         self.program())
        self.assertIn("Cannot inspect Ada tasks when program is not running",
                      p.stderr)


class AdaTasksNoPie(AdaTasksBase, KezTestCase):
    kind = "nopie"


class AdaTasksPie(AdaTasksBase, KezTestCase):
    kind = "pie"


class AdaNoPie(AdaBase, KezTestCase):
    kind = "nopie"


class AdaPie(AdaBase, KezTestCase):
    kind = "pie"


class AdaWithoutProgram(KezTestCase):
    def batch(self, *commands):
        args = ["-batch", "-nx", "-ex", "set language ada"]
        for c in commands:
            args += ["-ex", c]
        return self.run_kez(*args)

    def test_literals(self):
        cases = [
            ("16#FF#", "255"), ("2#1010#e2", "40"), ("1_000", "1000"),
            ("1.5e+3", "1500"), ("'A'", "65 'A'"), ("'[\"41\"]'", "65 'A'"),
            ('"a["41"]b"', '"aAb"'), ("true", "true"),
            ("integer'last", "2147483647"), ("-2 ** 2", "-4"),
            ("7 mod 3", "1"), ("2 ** 3 ** 2", "512"),
        ]
        p = self.batch(*["print " + c[0] for c in cases])
        self.assertEqual(p.stderr, "")
        got = re.findall(r"^\$\d+ = (.*)$", p.stdout, re.M)
        self.assertEqual(got, [c[1] for c in cases])

    def test_language_and_errors(self):
        p = self.batch("show language", "print 17#1#", "print 'acc",
                       "print nosuch")
        self.assertEqual(p.stdout,
                         'The current source language is "ada".\n')
        self.assertIn("Invalid base: 17.", p.stderr)
        self.assertIn("ambiguous attribute name: `acc'", p.stderr)
        self.assertIn("No symbol table is loaded.  Use the \"file\" command.",
                      p.stderr)


class AdaTypesOfOneNameBase:
    """A simple name that denotes types of two packages (a range type in
    Other, a record type in Third): no menu, whatever the
    "multiple-symbols" setting; the first type found serves, and a
    qualified name picks either."""
    kind = None
    source = AdaLookupBase.source
    marker_line = AdaLookupBase.marker_line
    run_to = AdaLookupBase.run_to

    def at_stop(self, *commands, answers=()):
        return self.run_to("-- STOP", commands, answers)

    def test_qualified_names_pick_each_type(self):
        p = self.at_stop("ptype other.item", "ptype third.item",
                         "whatis small", "whatis pair",
                         "print other.item'last", "print third.item'(pair)",
                         "print other.item (5)")
        self.assertEqual(p.stderr, "")
        self.assertIn("type = range 1 .. 9\n", p.stdout)
        self.assertIn("type = record\n    a: integer;\n    b: integer;\n"
                      "end record\n", p.stdout)
        self.assertIn("type = other.item\ntype = third.item\n", p.stdout)
        # The program's own values of the two objects.
        self.assertIn("Small= 4\n", p.stdout)
        self.assertIn("Pair.B= 2\n", p.stdout)
        self.assertIn("$1 = 9\n$2 = (a => 1, b => 2)\n$3 = 5\n", p.stdout)

    def test_simple_name_asks_nothing(self):
        shown = {}
        for mode in ("ask", "all", "cancel"):
            with self.subTest(mode=mode):
                p = self.at_stop("set multiple-symbols " + mode,
                                 "ptype item", "print 1",
                                 answers=("0",))
                self.assertEqual(p.stderr, "")
                self.assertNotIn("Multiple matches", p.stdout)
                self.assertNotIn("[0] cancel", p.stdout)
                # The commands after it run as usual.
                self.assertIn("$1 = 1\n", p.stdout)
                shown[mode] = p.stdout[p.stdout.rindex("-- STOP"):]
        self.assertEqual(len(set(shown.values())), 1)
        self.assertTrue("type = range 1 .. 9\n" in shown["ask"]
                        or "type = record\n" in shown["ask"], shown["ask"])


class AdaTypesOfOneNameNoPie(AdaTypesOfOneNameBase, KezTestCase):
    kind = "nopie"


class AdaTypesOfOneNamePie(AdaTypesOfOneNameBase, KezTestCase):
    kind = "pie"


class AdaEncodedBase:
    """A program built with every name encoding of the compiler: packed
    arrays stored as raw bit strings named "...___XP<bits>", shown as the
    arrays they hold, records whose variant holds a string sized by the
    discriminant, shown with their actual layout, and thin pointers to
    unconstrained arrays, whose bounds lie just before the elements."""
    kind = None
    source = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                          "fixtures", "ada", "ada_encoded.adb")

    def program(self):
        return os.path.join(os.environ["KEZ_FIXTURE_DIR"],
                            "ada-" + self.kind, "encoded", "ada_encoded")

    def at_stop(self, *commands):
        return run_at_stop_marker(self, self.source, self.program(), commands)

    def batch_on_program(self, *commands):
        """COMMANDS on the program without running it."""
        args = ["-batch", "-nx", "-ex",
                "set debug-file-directory " + self.cwd]
        for c in commands:
            args += ["-ex", c]
        return self.run_kez(*args, self.program())

    def printed(self, p):
        return re.findall(r"^\$\d+ = (.*)$", p.stdout, re.M)

    def test_the_types_are_encoded_by_name(self):
        # The fixture must reach the debugger in the encoded forms.
        dump = subprocess.run(["readelf", "--debug-dump=info",
                               self.program()], capture_output=True,
                              text=True, check=True).stdout
        for name in ("encoded__flags___XP1", "encoded__smalls___XP3",
                     "encoded__pairs___XP4", "encoded__lots___XP1",
                     "encoded__message___XVE", "text___XVL1",
                     "encoded__message___len___XVN___XVU",
                     "encoded__ints___XUT", "encoded__ints___XUB",
                     "encoded__ints___XUA", "encoded__ints___XUT___XVE",
                     "encoded__table___XUT", "encoded__bools___XP1___XUT",
                     "string___XUT"):
            self.assertIn(name, dump)

    def test_values_match_what_the_program_prints(self):
        rows = [
            ("F(3)", "f(3)", str.upper), ("T(7)", "t(7)", str),
            ("S(2)", "s(2)", str), ("S(6)", "s(6)", str),
            ("L(64)", "l(64)", str.upper), ("X(100)", "x(100)", str.upper),
            ("G(2,5)", "g(2,5)", str.upper), ("P(3).A", "p(3).a", str),
            ("K.Marks(5)", "k.marks(5)", str.upper),
            ("M.Text", "m.text", lambda v: v.strip('"')),
            ("M.Tail", "m.tail", str),
            ("H.Text", "h.text", lambda v: v.strip('"')),
            ("E.Id", "e.id", str), ("Local(2).A", "local(2).a", str),
            ("Bits(4)", "bits(4)", str.upper),
            ("Greet.Text", "greet.text", lambda v: v.strip('"')),
            ("B.Data", "encoded.b.data", lambda v: v.strip('"')),
            # Through thin pointers, and an aliased object of an
            # unconstrained type, the bounds read from before the data.
            ("TI(4)", "ti(4)", str), ("TI.First", "ti'first", str),
            ("TI.Last", "ti'last", str),
            ("TS.all", "ts.all", lambda v: v.strip('"')),
            ("TS.Length", "ts'length", str), ("TT(2,3)", "tt(2,3)", str),
            ("TT.Last(2)", "tt'last(2)", str), ("TB(4)", "tb(4)", str.upper),
            ("TB.Length", "tb'length", str),
            ("TN.Null", "tn = null", str.upper),
            ("Word", "word", lambda v: v.strip('"')),
            ("Word.Last", "word'last", str),
        ]
        p = self.at_stop(*["print " + r[1] for r in rows])
        self.assertEqual(p.stderr, "")
        run = subprocess.run([self.program()], capture_output=True,
                             text=True, timeout=60, check=True)
        own = dict(re.findall(r"^([A-Z][\w.(),]*)=(.*)$", run.stdout, re.M))
        own.pop("Count")
        self.assertEqual(len(own), len(rows), run.stdout)
        got = self.printed(p)
        self.assertEqual(len(got), len(rows), p.stdout)
        for (key, expr, convert), value in zip(rows, got):
            self.assertEqual(convert(value), own[key].strip(), expr)

    def test_print_and_ptype_of_packed_arrays(self):
        cases = [
            ("print f", "(true, false, true, false, false, false, false, "
             "false, false, false, false, true)"),
            ("print t", "(0 => 0, 1, 2, 3, 4, 5, 6, 7, 0, 7)"),
            # Three-bit signed elements: the sign bit of each extends.
            ("print s", "(-4, -1, 0, 1, 3, -2)"),
            # A modular integer wider than a register, and bytes.
            ("print l", "(false, true, false <repeats 30 times>, true, "
             "false <repeats 30 times>, true, false, false, false, false, "
             "false, true)"),
            ("print x", "(false, false, false, false, true, "
             "false <repeats 94 times>, true, false <repeats 99 times>, "
             "true)"),
            ("print g", "((false, true, false, false, false), "
             "(true, false, false, false, true), "
             "(true, true, true, true, true))"),
            # Packed records in a packed array.
            ("print p", "((a => 1, b => true), (a => 2, b => false), "
             "(a => 7, b => true), (a => 0, b => false), "
             "(a => 5, b => true))"),
            ("print local", "((a => 3, b => false), (a => 4, b => true), "
             "(a => 5, b => false), (a => 6, b => true), "
             "(a => 7, b => false))"),
            ("print bits", "(false, true, false, true, false, false, false, "
             "false, false, false, false, false)"),
            ("print k", "(count => 2, marks => (false, false, false, true, "
             "true, false, false, false, false, false, false, false))"),
            ("ptype f", "array (1 .. 12) of boolean <packed: 1-bit elements>"),
            ("ptype s", "array (1 .. 6) of encoded.small "
             "<packed: 3-bit elements>"),
            ("ptype p", "array (1 .. 5) of encoded.pair "
             "<packed: 4-bit elements>"),
            ("ptype x", "array (1 .. 200) of boolean "
             "<packed: 1-bit elements>"),
            ("ptype g", "array (1 .. 3, 1 .. 5) of boolean "
             "<packed: 1-bit elements>"),
            ("whatis f", "encoded.flags"),
            ("whatis k.marks", "encoded.flags"),
        ]
        p = self.at_stop(*[c[0] for c in cases])
        self.assertEqual(p.stderr, "")
        got = re.findall(r"^(?:\$\d+|type) = (.*)$", p.stdout, re.M)
        self.assertEqual(got, [c[1] for c in cases])

    def test_elements_slices_and_attributes_of_packed_arrays(self):
        cases = [
            ("f(12)", "true"), ("f(2 .. 4)", "(2 => false, true, false)"),
            ("t(3 .. 6)", "(3 => 3, 4, 5, 6)"), ("s(5 .. 6)", "(5 => 3, -2)"),
            ("l(63 .. 65)", "(63 => false, true, false)"),
            ("x(98 .. 101)", "(98 => false, false, true, false)"),
            ("g(2)", "(true, false, false, false, true)"),
            ("p(3)", "(a => 7, b => true)"), ("p(3).b", "true"),
            ("p(4 .. 5)",
             "(4 => (a => 0, b => false), (a => 5, b => true))"),
            ("f'length", "12"), ("f'first", "1"), ("t'last", "9"),
            ("x'length", "200"), ("p'last", "5"),
        ]
        p = self.at_stop(*["print " + c[0] for c in cases])
        self.assertEqual(p.stderr, "")
        self.assertEqual(self.printed(p), [c[1] for c in cases])
        # An index past the bounds of a packed array is only warned
        # about: the bits where the element would lie are read.  The
        # padding bits after the twelve of F are clear.
        p = self.at_stop("print f(13)", "print t(10)")
        self.assertEqual(p.stderr.splitlines(), [
            "warning: packed array index 13 out of bounds",
            "warning: packed array index 10 out of bounds"])
        got = self.printed(p)
        self.assertEqual(len(got), 2, p.stdout)
        self.assertEqual(got[0], "false")
        self.assertRegex(got[1], r"^[0-7]$")

    def test_records_with_dynamic_variants(self):
        cases = [
            # The alternative holding a string of Len characters.
            ("print m", '(len => 5, id => 9, tail => 77, text => "hello")'),
            ("print greet", '(len => 2, id => 1, tail => 5, text => "hi")'),
            # Len 0 chooses the alternative without components.
            ("print e", "(len => 0, id => 3)"),
            # A constrained subtype is laid out by the record it
            # constrains.
            ("print h", '(len => 5, id => 4, tail => 55, text => "abcde")'),
            ("print m.text", '"hello"'), ("print m.text(2 .. 4)", '"ell"'),
            ("print m.text(5)", "111 'o'"), ("print m.text'length", "5"),
            ("print greet.tail", "5"), ("print h.text'last", "5"),
            ("whatis m", "encoded.message"),
            ("whatis h", "encoded.short_message"),
            ("ptype m.text", "array (1 .. len) of character"),
            # A string sized by the discriminant, outside any variant.
            ("print encoded.b", '(size => 3, data => "xyz")'),
            ("print encoded.b.data(2 .. 3)", '"yz"'),
        ]
        p = self.at_stop(*[c[0] for c in cases])
        self.assertEqual(p.stderr, "")
        got = re.findall(r"^(?:\$\d+|type) = (.*)$", p.stdout, re.M)
        self.assertEqual(got, [c[1] for c in cases])
        p = self.at_stop("print e.tail", "print e.text", "ptype m", "ptype h")
        self.assertIn("There is no member named tail.", p.stderr)
        self.assertIn("There is no member named text.", p.stderr)
        record = ("type = record\n"
                  "    len: encoded.length;\n"
                  "    id: integer;\n"
                  "    case len is\n"
                  "        when 0 => null;\n"
                  "        when others =>\n"
                  "            tail: integer;\n"
                  "            text: array (1 .. len) of character;\n"
                  "    end case;\n"
                  "end record\n")
        self.assertEqual(p.stdout.count(record), 2, p.stdout)


    def test_packed_array_passed_with_its_bounds(self):
        # The descriptor of a packed array of unknown bounds: its data
        # are bits, its bounds those of the actual (1 .. 7).
        cases = [("b(3)", "true"), ("b(2 .. 4)", "(2 => false, true, true)"),
                 ("b'first", "1"), ("b'length", "7"),
                 ("b.all", "(true, false, true, true, false, false, true)")]
        p = run_at_stop_marker(self, self.source, self.program(),
                               ["print " + c[0] for c in cases],
                               marker="-- INSIDE")
        self.assertEqual(p.stderr, "")
        self.assertEqual(self.printed(p), [c[1] for c in cases])
        run = subprocess.run([self.program()], capture_output=True,
                             text=True, timeout=60, check=True)
        self.assertIn("Count= 4\n", run.stdout)

    def test_thin_pointers(self):
        # An access type of one address: the pointer holds the address of
        # the elements, whose bounds lie just before them.
        cases = [
            ("print ti.all", "(3 => 10, 20, 30)"),
            ("print ti(4 .. 5)", "(4 => 20, 30)"), ("print ti'length", "3"),
            ("ptype ti", "access encoded.ints"),
            ("whatis ti", "encoded.thin_ints"),
            ("ptype ti.all", "array (3 .. 5) of integer"),
            ("print ts.all", '"thin"'), ("print ts(2 .. 3)", '"hi"'),
            ("print ts(4)", "110 'n'"), ("ptype ts", "access string"),
            # Two dimensions: two pairs of bounds before the data.
            ("print tt.all", "((5, 6, 7), (8, 9, 10))"),
            ("ptype tt.all", "array (1 .. 2, 1 .. 3) of integer"),
            ("print tt'length(2)", "3"), ("print tt'first(1)", "1"),
            ("ptype tt", "access encoded.table"),
            # A packed array reached through a thin pointer.
            ("print tb.all", "(true, false, true, true, false)"),
            ("print tb(2 .. 4)", "(2 => false, true, true)"),
            ("ptype tb.all",
             "array (1 .. 5) of boolean <packed: 1-bit elements>"),
            # Compared as addresses; null reads nothing.
            ("print tn = null", "true"), ("print ti = null", "false"),
            ("print ts = tn", "false"), ("print ts = ts", "true"),
            ("print ts.all = \"thin\"", "true"),
            # The aliased object is the array, not a reference to it.
            ("print word", '"aliased"'),
            ("ptype word", "array (1 .. 7) of character"),
            ("print word(2 .. 4)", '"lia"'),
            # Elements written through the pointer.
            ("print ti(4) := 25", "25"),
            ("print ti.all", "(3 => 10, 25, 30)"),
        ]
        p = self.at_stop(*[c[0] for c in cases])
        self.assertEqual(p.stderr, "")
        got = re.findall(r"^(?:\$\d+|type) = (.*)$", p.stdout, re.M)
        self.assertEqual(got, [c[1] for c in cases])

        # The pointer is the address of the first element, and the two
        # bounds are the words before it, as memory shows them.
        p = self.at_stop("print ti", "print ti.all'address",
                         "x/2dw ti.all'address - 8", "print tn",
                         "print tn.all", "print ti(6)", "print ts(0)")
        pointer = re.search(r"^\$1 = \(encoded\.thin_ints\) (0x[0-9a-f]+)$",
                            p.stdout, re.M)
        self.assertIsNotNone(pointer, p.stdout)
        self.assertRegex(p.stdout, r"(?m)^\$2 = \(system\.address\) %s$"
                         % pointer.group(1))
        self.assertRegex(p.stdout, r"(?m)^0x%x:\s+3\s+5$"
                         % (int(pointer.group(1), 16) - 8))
        self.assertIn("$3 = (encoded.thin_text) 0x0\n", p.stdout)
        self.assertEqual(p.stderr.splitlines(), [
            "Attempt to take contents of a null pointer.",
            "Index 6 out of bounds (3 .. 5)",
            "Index 0 out of bounds (1 .. 4)"])

    def test_aliased_object_without_a_process(self):
        # The bounds of a library-level object are read from the file.
        p = self.batch_on_program("ptype word", "print word'length",
                                  "print word", "ptype ti")
        self.assertEqual(p.stderr, "")
        self.assertEqual(re.findall(r"^(?:\$\d+|type) = (.*)$", p.stdout,
                                    re.M),
                         ["array (1 .. 7) of character", "7", '"aliased"',
                          "access encoded.ints"])

    def test_assigning_elements_of_packed_arrays(self):
        # Each element is written into its own bits; the program then
        # prints what it finds, and the neighbours keep their values.
        p = self.at_stop("set var f(3) := false", "print t(7) := 5",
                         "print s(2) := 2", "set var s(6) := -1",
                         "set var l(64) := false", "set var x(100) := false",
                         "set var g(2,5) := false",
                         # Records of four bits, from a byte boundary and
                         # from the middle of a byte.
                         "print p(3) := p(1)", "set var local(2) := local(4)",
                         # A component of an element that starts in the
                         # middle of a byte.
                         "set var local(2).a := 2",
                         "set var k.marks(5) := false",
                         "set var bits(4) := false",
                         "x/2xb bits'address",
                         "set var tb(4) := false",
                         "print t", "print s", "print p(2 .. 4)",
                         "print local(1 .. 3)", "print tb.all", "continue")
        self.assertEqual(p.stderr, "")
        self.assertEqual(self.printed(p), [
            "5", "2", "(a => 1, b => true)",
            "(0 => 0, 1, 2, 3, 4, 5, 6, 5, 0, 7)", "(-4, 2, 0, 1, 3, -1)",
            "(2 => (a => 2, b => false), (a => 1, b => true), "
            "(a => 0, b => false))",
            "((a => 3, b => false), (a => 2, b => true), "
            "(a => 5, b => false))",
            "(true, false, true, false, false)"])
        own = dict(re.findall(r"^([A-Z][\w.(),]*)=(.*)$", p.stdout, re.M))
        want = {"F(3)": "FALSE", "T(7)": "5", "S(2)": "2", "S(6)": "-1",
                "L(64)": "FALSE", "X(100)": "FALSE", "G(2,5)": "FALSE",
                "P(3).A": "1", "Local(2).A": "2", "K.Marks(5)": "FALSE",
                "TB(4)": "FALSE"}
        self.assertEqual({k: own.get(k, "").strip() for k in want}, want,
                         p.stdout)
        # The compiler keeps the local Bits, never changed by the program
        # itself, as a constant and folds its elements into the code: its
        # memory shows the change, only the second bit left set.
        self.assertRegex(p.stdout, r"(?m)^0x[0-9a-f]+ <bits[.\d]*>:"
                         r"\s+0x02\s+0x00$")

    def test_low_bounds_of_arrays(self):
        # An array that does not start at the first value of its index
        # type shows its first index.
        cases = [
            ("print ti.all", "(3 => 10, 20, 30)"),
            ("print t", "(0 => 0, 1, 2, 3, 4, 5, 6, 7, 0, 7)"),
            ("print t(0 .. 2)", "(0 => 0, 1, 2)"),
            ("print x(150 .. 199)", "(150 => false <repeats 50 times>)"),
            ("print tt.all", "((5, 6, 7), (8, 9, 10))"),
            ("print ts(2 .. 3)", '"hi"'),
            ("set print array-indexes on", None),
            ("print ti.all", "(3 => 10, 4 => 20, 5 => 30)"),
            ("print f(2 .. 3)", "(2 => false, 3 => true)"),
        ]
        p = self.at_stop(*[c[0] for c in cases])
        self.assertEqual(p.stderr, "")
        self.assertEqual(self.printed(p), [c[1] for c in cases if c[1]])


class AdaEncodedNoPie(AdaEncodedBase, KezTestCase):
    kind = "nopie"


class AdaEncodedPie(AdaEncodedBase, KezTestCase):
    kind = "pie"


class AdaAssignConvertsBase:
    """Assignments that make their source fit the target: the arrays
    that descriptors designate, integer elements widened to the
    target's, elements packed into the target's bits, and numbers given
    to fixed-point objects."""
    kind = None

    def encoded(self, *commands):
        program = os.path.join(os.environ["KEZ_FIXTURE_DIR"],
                               "ada-" + self.kind, "encoded", "ada_encoded")
        return run_at_stop_marker(self, AdaEncodedBase.source, program,
                                  commands)

    def values(self, *commands):
        program = os.path.join(os.environ["KEZ_FIXTURE_DIR"],
                               "ada-" + self.kind, "ada_values")
        return run_at_stop_marker(self, SOURCE, program, commands)

    def printed(self, p):
        return re.findall(r"^\$\d+ = (.*)$", p.stdout, re.M)

    def test_arrays_through_thin_pointers_widened_and_packed(self):
        p = self.encoded(
            # Three-bit modular elements into the integers TI designates,
            # then signed ones, whose sign extends.
            "set var ti.all := t(1 .. 3)", "print ti.all",
            "print ti.all := s(4 .. 6)", "x/3dw ti.all'address",
            # The string a thin pointer designates takes the new text.
            'set var ts := "ThIn"',
            # Booleans of a byte each, packed into the bits of TB.
            "set var tb.all := f(8 .. 12)", "x/1xb tb.all'address",
            "print tb.all",
            # One access value given another of its type stays a pointer.
            "print ti := ti", "print tn := ts", "continue")
        self.assertEqual(p.stderr, "")
        got = self.printed(p)
        self.assertEqual(len(got), 5, p.stdout)
        self.assertEqual(got[:3], [
            "(3 => 1, 2, 3)", "(3 => 1, 3, -2)",
            "(false, false, false, false, true)"])
        self.assertRegex(got[3], r"^\(encoded\.thin_ints\) 0x[0-9a-f]+$")
        self.assertRegex(got[4], r"^\(encoded\.thin_text\) 0x[0-9a-f]+$")
        self.assertRegex(p.stdout, r"(?m)^0x[0-9a-f]+:\s+1\s+3\s+-2$")
        self.assertRegex(p.stdout, r"(?m)^0x[0-9a-f]+:\s+0x10$")
        own = dict(re.findall(r"^([A-Z][\w.(),]*)=(.*)$", p.stdout, re.M))
        want = {"TI(4)": "3", "TI.First": "3", "TS.all": "ThIn",
                "TB(4)": "FALSE", "TB.Length": "5", "TN.Null": "FALSE"}
        self.assertEqual({k: own.get(k, "").strip() for k in want}, want,
                         p.stdout)

    def test_arrays_that_do_not_fit(self):
        p = self.encoded("print word := ts.all",
                         "print ts(1 .. 3) := ti.all", "print word",
                         "print ts.all",
                         # Null is a pointer, not an array to fill: the
                         # string it designated keeps its text.
                         "set var $old := ts", "print ts := null",
                         "print $old.all")
        self.assertEqual(p.stderr.splitlines(), [
            "cannot assign arrays of different length",
            "Incompatible types in assignment"])
        self.assertEqual(self.printed(p), [
            '"aliased"', '"thin"', "(encoded.thin_text) 0x0", '"thin"'])

    def test_fat_pointers_characters_and_fixed_point(self):
        p = self.values(
            # The array a fat pointer designates, into a row of a table.
            "print table(1) := heap", "x/6dw table'address",
            # Characters widened to integers, into a slice.
            "print nums(1 .. 3) := name", "print nums",
            # A number becomes the multiple of the small it stands for.
            "print cash := 3", "print cash := 2.5", "print cash",
            "print level := cash", "print nums := heap",
            "print heap := null_heap", "print heap = null")
        self.assertEqual(p.stderr.splitlines(), [
            "Fixed-point values must be assigned to fixed-point variables",
            "cannot assign arrays of different length"])
        self.assertEqual(self.printed(p), [
            "(7, 8, 9)", "(107, 101, 122)", "(107, 101, 122, 40, 50)",
            "3", "2.5", "2.5", "(pck.int_access) 0x0", "true"])
        self.assertRegex(p.stdout, r":\s+7\s+8\s+9\s+4\s*\n.*:\s+5\s+6\n")


class AdaAssignConvertsNoPie(AdaAssignConvertsBase, KezTestCase):
    kind = "nopie"


class AdaAssignConvertsPie(AdaAssignConvertsBase, KezTestCase):
    kind = "pie"


class AdaNestedBase:
    """A subprogram nested in the main one is found by its qualified and
    its simple name before anything read its unit, and the unconstrained
    array type it takes prints as that array type."""

    kind = None

    def program(self):
        return os.path.join(os.environ["KEZ_FIXTURE_DIR"], "ada-" + self.kind,
                            "ada_nested")

    def test_breakpoints_on_a_nested_subprogram(self):
        source = os.path.join(os.path.dirname(SOURCE), "ada_nested.adb")
        with open(source) as f:
            sum_line = [n for n, text in enumerate(f, 1)
                        if "function Sum" in text][0]
        for name in ("ada_nested.sum", "sum"):
            with self.subTest(name=name):
                p = self.run_kez("-batch", "-nx", "-ex",
                                 "set debug-file-directory " + self.cwd,
                                 "-ex", "break " + name, "-ex", "run",
                                 "-ex", "print a", "-ex", "ptype int_array",
                                 "-ex", "whatis a", "-ex", "continue",
                                 self.program())
                self.assertEqual(p.stderr, "")
                self.assertRegex(p.stdout,
                                 r"Breakpoint 1 at 0x[0-9a-f]+: file \S*"
                                 r"ada_nested\.adb, line %d\.\n" % sum_line)
                self.assertRegex(p.stdout,
                                 r"\nBreakpoint 1, ada_nested\.sum \(a=\.\.\.\) "
                                 r"at \S*ada_nested\.adb:%d\n" % sum_line)
                self.assertIn("$1 = (3, 5, 7, 11)\n", p.stdout)
                self.assertIn("type = array (<>) of integer\n", p.stdout)
                self.assertIn("type = ada_nested.int_array\n", p.stdout)
                self.assertIn("Sum= 26\n", p.stdout)


class AdaNestedNoPie(AdaNestedBase, KezTestCase):
    kind = "nopie"


class AdaNestedPie(AdaNestedBase, KezTestCase):
    kind = "pie"


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
