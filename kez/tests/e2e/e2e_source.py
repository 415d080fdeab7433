"""End-to-end tests of source listing, source search paths, line
look-up and location specifications, without a running program."""
import os
import re
import tempfile
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_STACK_FIXTURES", "")
# The tests\' folder, which holds the fixtures.
HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(HERE, "fixtures", "stack", "stack.c")
PROGRAMS = ("stack", "stack-pie")


def source_lines():
    with open(SOURCE) as f:
        return f.read().splitlines()


def line_of(marker):
    for number, text in enumerate(source_lines(), 1):
        if "/* %s */" % marker in text:
            return number
    raise AssertionError("no line " + marker)


def listing(first, last, lines=None):
    """The listing of lines FIRST to LAST inclusive."""
    lines = lines or source_lines()
    return "".join("%d\t%s\n" % (n, lines[n - 1])
                   for n in range(first, last + 1))


def addr2line(program, address):
    out = subprocess.run(["addr2line", "-e", program, hex(address)],
                         capture_output=True, text=True,
                         check=True).stdout.strip()
    path, line = out.rsplit(":", 1)
    return path, int(line.split()[0])


class SourceCommands(KezTestCase):
    def kez(self, *commands, program="stack"):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv.append(os.path.join(FIXTURES, program))
        return self.run_kez(*argv, timeout=60)

    def test_list_forms(self):
        level3 = line_of("level3-call")
        p = self.kez("list level3", "echo <next>\\n", "list",
                     "echo <back>\\n", "list -", "echo <range>\\n",
                     "list 10,12", "echo <open-end>\\n", "list 30,",
                     "echo <to>\\n", "list ,20", "echo <size>\\n",
                     "set listsize 3", "list 20", "show listsize",
                     "echo <one>\\n", "list 1")
        out = p.stdout
        # "list FUNC" centres on the line where the function starts.
        start = level3 - 1 - 5
        self.assertIn(listing(start, start + 9) + "<next>\n"
                      + listing(start + 10, start + 19) + "<back>\n"
                      + listing(start, start + 9) + "<range>\n"
                      + listing(10, 12) + "<open-end>\n"
                      + listing(30, 39) + "<to>\n"
                      + listing(11, 20) + "<size>\n"
                      + listing(19, 21)
                      + "Number of source lines kez will list by default "
                      "is 3.\n<one>\n" + listing(1, 3), out)
        self.assertEqual(p.stderr, "")

    def test_listsize_values(self):
        total = len(source_lines())
        # (value typed, value shown, lines "list 20" prints or None when
        # the value is refused)
        cases = [
            ("unlimited", "unlimited", (1, total)),
            ("0", "unlimited", (1, total)),
            ("  unlimited", "unlimited", (1, total)),
            ("2147483646", "2147483646", (1, total)),
            ("4", "4", (18, 21)),
            ("2*2", "4", (18, 21)),
            ("2147483647", "10", None),
        ]
        for typed, shown, lines in cases:
            with self.subTest(value=typed):
                p = self.kez("set listsize " + typed, "show listsize",
                             "echo <list>\\n", "list 20")
                self.assertIn("Number of source lines kez will list by "
                              "default is %s.\n<list>\n" % shown, p.stdout)
                listed = p.stdout.split("<list>\n", 1)[1]
                if lines is None:
                    self.assertIn("integer 2147483647 out of range",
                                  p.stderr)
                    self.assertEqual(listed, listing(15, 24))
                else:
                    self.assertEqual(p.stderr, "")
                    self.assertEqual(listed, listing(*lines))

        # "list" with no argument continues after the whole file, and
        # "list -" before an unlimited listing has nothing left to show.
        p = self.kez("set listsize unlimited", "list 1,", "echo <again>\\n",
                     "list -")
        self.assertEqual(p.stdout, listing(1, total) + "<again>\n")

    def test_info_line_against_addr2line(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                p = self.kez("info line level3",
                             "info line %d" % line_of("main-print"),
                             "info line stack.c:%d" % line_of("level5-body"),
                             "info line 3", "info line 400",
                             program=program)
                found = re.findall(r'Line (\d+) of "(\S+)" starts at address '
                                   r'(0x[0-9a-f]+) <\w+(?:\+\d+)?> and ends '
                                   r'at (0x[0-9a-f]+) <', p.stdout)
                self.assertEqual(len(found), 3, p.stdout)
                for line, name, start, end in found:
                    self.assertEqual(name, SOURCE)
                    self.assertLess(int(start, 16), int(end, 16))
                    self.assertEqual(addr2line(path, int(start, 16)),
                                     (SOURCE, int(line)))
                self.assertEqual([int(f[0]) for f in found][1:],
                                 [line_of("main-print"),
                                  line_of("level5-body")])
                self.assertRegex(p.stdout, r'Line 3 of "\S+stack\.c" is at '
                                 r'address 0x[0-9a-f]+ <\w+> but contains no '
                                 r'code\.\n')
                self.assertIn('Line number 400 is out of range for "%s".\n'
                              % SOURCE, p.stdout)

    def test_info_source_and_search(self):
        p = self.kez("info source", "list main", "info source",
                     "search level2", "reverse-search int", "p $_",
                     "forward-search no-such-text")
        out = p.stdout
        self.assertTrue(out.startswith("No current source file.\n")
                        or "Current source file is" in out)
        self.assertIn("Current source file is %s\n" % SOURCE, out)
        self.assertIn("Located in %s\n" % SOURCE, out)
        self.assertIn("Contains %d lines.\n" % len(source_lines()), out)
        self.assertIn("Source language is c.\n", out)
        self.assertIn("Does not include preprocessor macro info.\n", out)
        self.assertIn("Expression not found", out + p.stderr)

    def test_moved_sources(self):
        moved = os.path.join(self.tmp, "moved")
        os.makedirs(moved)
        lines = source_lines()
        lines = [t.replace("level5-body", "moved-copy") for t in lines]
        with open(os.path.join(moved, "stack.c"), "w") as f:
            f.write("\n".join(lines) + "\n")
        n = line_of("level5-body")
        # A rule for the file's directory finds the copy.
        p = self.kez("set substitute-path %s %s"
                     % (os.path.dirname(SOURCE), moved),
                     "show substitute-path", "list %d,%d" % (n, n))
        self.assertIn("  `%s' -> `%s'.\n" % (os.path.dirname(SOURCE),
                                             moved), p.stdout)
        self.assertIn("%d\t%s\n" % (n, lines[n - 1]), p.stdout)
        # A rule to nowhere makes the search fall back to the base name
        # along the directories.
        p = self.kez("set substitute-path %s /nonexistent"
                     % os.path.dirname(SOURCE),
                     "directory %s" % moved, "show directories",
                     "list %d,%d" % (n, n))
        self.assertIn("Source directories searched: %s:$cdir:$cwd\n"
                      % moved, p.stdout)
        self.assertIn("%d\t%s\n" % (n, lines[n - 1]), p.stdout)
        # Without it the file is missing.
        p = self.kez("set substitute-path %s /nonexistent"
                     % os.path.dirname(SOURCE), "list %d,%d" % (n, n))
        self.assertIn("No such file or directory", p.stderr)

    def test_lines_of_a_long_source_across_its_read_blocks(self):
        # A copy of the source grown past several blocks of the read (64
        # KiB) by comment lines after its own, one of which ends on the
        # last byte of the first block; with and without a newline at its
        # end.
        lines = source_lines()
        size = sum(len(t) + 1 for t in lines)
        lines.append("/* " + "x" * (65536 - size - 7) + " */")
        lines += ["/* pad %d */" % i for i in range(20000)]
        self.assertEqual(sum(len(t) + 1 for t in lines[:len(lines) - 20000]),
                         65536)
        boundary = len(lines) - 20000
        moved = os.path.join(self.tmp, "long")
        os.makedirs(moved)
        for ending in ("\n", ""):
            with self.subTest(ending=repr(ending)):
                with open(os.path.join(moved, "stack.c"), "w") as f:
                    f.write("\n".join(lines) + ending)
                p = self.kez("set substitute-path %s %s"
                             % (os.path.dirname(SOURCE), moved),
                             "list main", "info source",
                             "list %d,%d" % (boundary, boundary + 1),
                             "list %d,%d" % (len(lines) - 1, len(lines)))
                self.assertIn("Contains %d lines.\n" % len(lines), p.stdout)
                self.assertIn(listing(boundary, boundary + 1, lines),
                              p.stdout)
                self.assertIn(listing(len(lines) - 1, len(lines), lines),
                              p.stdout)

    def test_substitute_path_errors(self):
        p = self.kez("set substitute-path /a", "set substitute-path a b c",
                     "unset substitute-path /zz")
        self.assertIn("Incorrect usage, too few arguments in command\n",
                      p.stderr)
        self.assertIn("Incorrect usage, too many arguments in command\n",
                      p.stderr)
        self.assertIn("No substitution rule defined for `/zz'\n", p.stderr)

    def test_break_locations_against_nm_and_addr2line(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                n = line_of("main-print")
                p = self.kez("break stack.c:%d" % n, "break level2",
                             "break stack.c:level4", "break %d" % n,
                             "break level1:%d" % line_of("level1-call"), "break nosuch.c:3",
                             "break stack.c:nosuch", program=program)
                found = re.findall(r"Breakpoint \d+ at (0x[0-9a-f]+): file "
                                   r"\S+, line (\d+)\.\n", p.stdout)
                self.assertEqual(len(found), 5, p.stdout + p.stderr)
                for address, line in found:
                    self.assertEqual(addr2line(path, int(address, 16)),
                                     (SOURCE, int(line)))
                self.assertEqual(int(found[0][1]), n)
                self.assertEqual(found[0][0], found[3][0])
                self.assertEqual(int(found[1][1]), line_of("level2-call"))
                self.assertEqual(int(found[2][1]), line_of("level4-call"))
                self.assertEqual(int(found[4][1]), line_of("level1-call"))
                self.assertIn("No source file named nosuch.c.\n", p.stderr)
                self.assertIn('Function "nosuch" not defined in "stack.c".\n',
                              p.stderr)

    def test_a_line_is_named_by_the_line_of_its_code(self):
        # A line at a function's opening, or one with no code before a
        # function, stops past that function's prologue: the first line
        # entry after the entry point in objdump's decoding of the line
        # table.  The announcement, the listing and the stop name the
        # line of the code at the breakpoint's address.
        level3 = line_of("level3-call")
        level2 = line_of("level2-call")
        cases = [
            # (location, line asked for, line whose code is used)
            ("%d" % (level3 - 1), level3 - 1, level3 - 1),
            ("stack.c:%d" % (level3 - 1), level3 - 1, level3 - 1),
            ("%d" % (level3 - 2), level3 - 2, level3 - 1),
            ("stack.c:%d" % (level2 - 4), level2 - 4, level2 - 1),
            ("%d" % level3, level3, level3),
        ]
        for program in PROGRAMS:
            path = os.path.join(FIXTURES, program)
            out = subprocess.run(["objdump", "--dwarf=decodedline", path],
                                 capture_output=True, text=True,
                                 check=True).stdout
            rows = sorted((int(a, 16), int(n)) for n, a in re.findall(
                r"^stack\.c\s+(\d+)\s+(0x[0-9a-f]+)", out, re.M))
            starts = set(kez_e2e.nm_symbols(path).values())
            for location, asked, code_line in cases:
                with self.subTest(program=program, location=location):
                    first = min(a for a, n in rows if n == code_line)
                    wanted = first
                    if first in starts:
                        wanted = min(a for a, n in rows
                                     if a > first and n != code_line)
                    p = self.kez("break " + location, "info breakpoints",
                                 program=program)
                    self.assertEqual(p.stderr, "")
                    # The line of the row that starts at the address.
                    named = [n for a, n in rows if a == wanted][-1]
                    self.assertIn("Breakpoint 1 at %#x: file %s, line %d.\n"
                                  % (wanted, SOURCE, named), p.stdout)
                    self.assertRegex(p.stdout, r"\n1\s+breakpoint\s+keep\s+y"
                                     r"\s+0x0*%x in \w+ at \S*stack\.c:%d\n"
                                     % (wanted, named))
        # Where the program stops, the frame shows the line of the code.
        p = self.kez("break %d" % (level3 - 1), "run", program="stack")
        self.assertIn("Breakpoint 1, level3 (n=3) at %s:%d\n"
                      % (SOURCE, level3), p.stdout)

    def test_stray_word_after_a_line_number(self):
        # A line number followed by a word that is no keyword is a
        # malformed location, never a function name.
        n = line_of("main-print")
        cases = [("%d i x > 0" % n, "i x > 0"),
                 ("stack.c:%d foo" % n, "foo"),
                 ("+3 bar", "bar")]
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(*["break " + spec for spec, _ in cases],
                             "break %d if 1 > 0" % n, program=program)
                self.assertEqual(
                    p.stderr,
                    "".join('malformed linespec error: unexpected string, '
                            '"%s"\n' % word for _, word in cases))
                self.assertNotIn("pending", p.stdout)
                self.assertRegex(p.stdout, r"^Breakpoint 1 at 0x[0-9a-f]+: "
                                 r"file \S+, line %d\.\n$" % n)

    def test_quoted_locations_and_missing_lines(self):
        # A location wrapped whole in quotes reads as the text inside;
        # a line that is not there is a not-found error, so the
        # breakpoint may wait for a library.
        n = line_of("main-print")
        pending = ("Make breakpoint pending on future shared library "
                   "load? (y or [n]) [answered N; input not from "
                   "terminal]\n")
        cases = [
            ("break 'stack.c:%d'" % n, "break stack.c:%d" % n),
            ("break 'level3'", "break level3"),
            ("break \"stack.c\":level2", "break stack.c:level2"),
            ("break 'level4' if n > 1", "break level4 if n > 1"),
        ]
        for program in PROGRAMS:
            with self.subTest(program=program):
                for quoted, plain in cases:
                    got = self.kez(quoted, program=program)
                    want = self.kez(plain, program=program)
                    self.assertEqual(got.stderr, "", quoted)
                    self.assertRegex(got.stdout, r"^Breakpoint 1 at 0x")
                    self.assertEqual(got.stdout, want.stdout, quoted)
                p = self.kez("break 99999", "break stack.c:99999",
                             "info line 'stack.c:99999'", program=program)
                self.assertEqual(p.stdout, pending * 2 + "Line number "
                                 "99999 is out of range for \"%s\".\n"
                                 % SOURCE)
                self.assertEqual(p.stderr,
                                 "No line 99999 in the current file.\n"
                                 "No line 99999 in file \"stack.c\".\n")

    def test_malformed_locations_name_the_token(self):
        n = line_of("main-print")
        cases = [
            ("stack.c:", "unexpected end of input"),
            (":%d" % n, "unexpected colon"),
            ("stack.c:%d:4" % n, "unexpected colon"),
            ("%d 4" % n, 'unexpected number, "4"'),
            ("level2:%d x" % n, 'unexpected string, "x"'),
        ]
        p = self.kez(*["break " + spec for spec, _ in cases])
        self.assertEqual(p.stdout, "")
        self.assertEqual(p.stderr, "".join(
            "malformed linespec error: %s\n" % text for _, text in cases))

    def test_locations_without_any_program(self):
        # A function or a file that a program loaded later may bring is
        # a not-found error, so a breakpoint on it may wait; a bare line
        # has no file to be in.
        pending = ("Make breakpoint pending on future shared library "
                   "load? (y or [n]) [answered N; input not from "
                   "terminal]\n")
        none = 'No symbol table is loaded.  Use the "file" command.\n'
        p = self.run_kez("-batch", "-nx", "-ex", "break foo", "-ex",
                         "break foo.c:3", "-ex", "break 12")
        self.assertEqual(p.stdout, pending * 2)
        self.assertEqual(p.stderr, none * 3)

    def test_a_line_inlined_twice_into_one_function_is_two_places(self):
        # inner_fn is inlined into compute twice (once through
        # outer_fn): its first line is a place in each copy, at the
        # statement the line table gives it there.
        source = os.path.join(HERE, "fixtures", "inline", "inline.c")
        line = kez_e2e.source_line(source, "inner-first")
        for program in ("inline", "inline-pie"):
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                table = subprocess.run(
                    ["objdump", "--dwarf=decodedline", path],
                    capture_output=True, text=True, check=True).stdout
                wanted = sorted({int(a, 16) for a in re.findall(
                    r"^inline\.c\s+%d\s+(0x[0-9a-f]+)\s+(?:\d+\s+)?x$"
                    % line, table, re.M)})
                self.assertEqual(len(wanted), 2, table)
                p = self.kez("break inline.c:%d" % line, "info breakpoints",
                             program=program)
                self.assertEqual(p.stderr, "")
                self.assertIn("(2 locations)", p.stdout)
                found = [int(a, 16) for a in re.findall(
                    r"^1\.\d+\s+y\s+(0x[0-9a-f]+) in compute at ",
                    p.stdout, re.M)]
                self.assertEqual(found, wanted)

    def test_data_symbols_are_no_places_to_break(self):
        # Names nm lists as data or BSS without debug information are
        # not functions; names of code are, with the address nm gives.
        path = os.path.join(FIXTURES, "stack")
        nm = kez_e2e.nm_symbols(path)
        kinds = {}
        for line in subprocess.run(["nm", path], capture_output=True,
                                   text=True, check=True).stdout.splitlines():
            fields = line.split()
            if len(fields) == 3:
                kinds[fields[2]] = fields[1]
        data = [n for n in ("__dso_handle", "completed.0", "_edata")
                if kinds.get(n, "") in "DdBb" and n in kinds]
        self.assertTrue(data)
        p = self.kez(*["break " + n for n in data], "break _start")
        self.assertEqual(p.stderr, "".join('Function "%s" not defined.\n' % n
                                           for n in data))
        self.assertIn("Breakpoint 1 at 0x%x\n" % nm["_start"], p.stdout)

    def test_line_offsets_without_digits(self):
        # "+" alone is five lines after the default line, "-" alone
        # fifteen before it; the default line is the one after the last
        # listed.
        path = os.path.join(FIXTURES, "stack")
        for listed, spec, wanted in ((10, "+", 16), (30, "-", 16),
                                     (10, "+3", 14), (30, "-2", 29)):
            with self.subTest(spec=spec):
                p = self.kez("list %d,%d" % (listed - 1, listed),
                             "info line " + spec)
                self.assertEqual(p.stderr, "")
                m = re.search(r'Line (\d+) of "%s" (starts|is) at address '
                              r'(0x[0-9a-f]+) ' % re.escape(SOURCE), p.stdout)
                self.assertIsNotNone(m, p.stdout)
                self.assertEqual(int(m.group(1)), wanted)
                if m.group(2) == "starts":
                    self.assertEqual(int(m.group(3), 16), kez_e2e.line_address(
                        path, "stack.c", wanted))

    def test_directory_orders(self):
        a, b, c = (os.path.join(self.tmp, d) for d in "abc")
        for d in (a, b, c):
            os.makedirs(d)
        cases = [
            # Names go in front in the order given.
            (["directory %s %s" % (a, b)], "%s:%s:$cdir:$cwd" % (a, b)),
            # One already there moves to the front.
            (["directory %s %s" % (a, b), "directory %s" % b],
             "%s:%s:$cdir:$cwd" % (b, a)),
            # The special names move too, even to the very end.
            (["directory %s $cdir $cwd" % a], "%s:$cdir:$cwd" % a),
            (["directory %s $cwd $cdir" % a], "%s:$cwd:$cdir" % a),
            (["directory %s %s" % (a, b), "directory %s %s $cwd" % (c, a)],
             "%s:%s:$cwd:%s:$cdir" % (c, a, b)),
            # A name twice in one command counts once.
            (["directory %s %s %s" % (a, b, a)], "%s:%s:$cdir:$cwd" % (a, b)),
            (["set directories %s:$cdir:$cwd:%s" % (a, b)],
             "%s:$cdir:$cwd:%s" % (a, b)),
        ]
        for commands, path in cases:
            with self.subTest(commands=commands):
                p = self.kez(*commands, "show directories")
                self.assertEqual(p.stderr, "")
                self.assertTrue(p.stdout.endswith(
                    "Source directories searched: %s\n" % path), p.stdout)

    def test_labels_inside_functions(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                p = self.kez("break countdown:again", "break countdown:done",
                             "break countdown:nowhere", "break level2:again",
                             program=program)
                found = re.findall(r"Breakpoint \d+ at (0x[0-9a-f]+): file "
                                   r"\S+, line (\d+)\.\n", p.stdout)
                self.assertEqual([int(line) for _, line in found],
                                 [line_of("label-again"),
                                  line_of("label-done")], p.stdout)
                for address, line in found:
                    self.assertEqual(addr2line(path, int(address, 16)),
                                     (SOURCE, int(line)))
                self.assertIn('No label "nowhere" defined in function '
                              '"countdown".\n', p.stderr)
                self.assertIn('No label "again" defined in function '
                              '"level2".\n', p.stderr)
                # A line after a label: absolute in the label's file, or
                # relative to the label with a sign.
                again, done = line_of("label-again"), line_of("label-done")
                cases = [("countdown:again:+3", done),
                         ("countdown:done:-3", again),
                         ("countdown:again:%d" % done, done)]
                p = self.kez(*["break " + spec for spec, _ in cases],
                             "break countdown:again:x",
                             "break countdown:again:", program=program)
                found = re.findall(r"Breakpoint \d+ at (0x[0-9a-f]+): file "
                                   r"\S+, line (\d+)\.\n", p.stdout)
                self.assertEqual([int(line) for _, line in found],
                                 [line for _, line in cases], p.stdout)
                for address, line in found:
                    self.assertEqual(addr2line(path, int(address, 16)),
                                     (SOURCE, int(line)))
                self.assertIn('malformed linespec error: unexpected string, '
                              '"x"\n', p.stderr)
                self.assertIn('malformed linespec error: unexpected end of '
                              'input\n', p.stderr)
                # A bare label belongs to the selected frame's function:
                # stop inside countdown through a call from the prompt.
                p = self.kez("break main", "run", "break countdown",
                             "call countdown(3)", "break done",
                             program=program)
                found = re.findall(r"Breakpoint 3 at (0x[0-9a-f]+): file "
                                   r"\S+, line (\d+)\.\n", p.stdout)
                self.assertEqual(len(found), 1, p.stdout + p.stderr)
                self.assertEqual(int(found[0][1]), line_of("label-done"))
                p = self.kez("break main", "run", "break countdown",
                             "call countdown(3)", "break again:+3",
                             "info line done:-3", program=program)
                found = re.findall(r"Breakpoint 3 at (0x[0-9a-f]+): file "
                                   r"\S+, line (\d+)\.\n", p.stdout)
                self.assertEqual(len(found), 1, p.stdout + p.stderr)
                self.assertEqual(int(found[0][1]), line_of("label-done"))
                self.assertIn('Line %d of "%s"' % (line_of("label-again"),
                                                   SOURCE), p.stdout)
                # A bare label names its function in the breakpoint's
                # text, so it resolves again in a new run without that
                # frame (the PIE program moves).
                with tempfile.TemporaryDirectory() as tmp:
                    saved = os.path.join(tmp, "bps")
                    p = self.kez("break main", "run", "break countdown",
                                 "call countdown(3)", "break done",
                                 "save breakpoints " + saved, "run",
                                 "call countdown(3)", "continue",
                                 program=program)
                    with open(saved) as f:
                        self.assertIn("break countdown:done\n", f.read())
                self.assertRegex(p.stdout, r"Breakpoint 3, countdown "
                                 r"\(n=\d+\) at \S+:%d\n"
                                 % line_of("label-done"))

    def test_ambiguous_static_functions(self):
        p = self.kez("list same", "info line same", program="twofiles")
        one = os.path.join(HERE, "fixtures", "twofiles", "one.c")
        two = os.path.join(HERE, "fixtures", "twofiles", "two.c")
        self.assertIn('file: "%s", line number: 6\n'
                      'file: "%s", line number: 4\n' % (one, two), p.stdout)
        self.assertRegex(p.stdout, r'Line 4 of "%s" starts at' % re.escape(two))
        self.assertRegex(p.stdout, r'Line 6 of "%s" starts at' % re.escape(one))

    def test_variables_as_line_numbers(self):
        again, done = line_of("label-again"), line_of("label-done")
        for program in PROGRAMS:
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                p = self.kez("set $l = %d" % again, "p %d" % done,
                             "break $l", "break stack.c:$1",
                             "info line $$0", "list $l,+1",
                             "break $nosuch", "break stack.c:$nosuch",
                             'set $s = "x"', "break $s", "p 1.5",
                             "break $2", program=program)
                found = re.findall(r"Breakpoint \d+ at (0x[0-9a-f]+): file "
                                   r"\S+, line (\d+)\.\n", p.stdout)
                self.assertEqual([int(line) for _, line in found],
                                 [again, done], p.stdout)
                for address, line in found:
                    self.assertEqual(addr2line(path, int(address, 16)),
                                     (SOURCE, int(line)))
                self.assertIn('Line %d of "%s" starts at' % (done, SOURCE),
                              p.stdout)
                self.assertIn(listing(again, again + 1), p.stdout)
                for message in (
                        'Undefined convenience variable or function '
                        '"$nosuch" not defined.\n',
                        'Undefined convenience variable or function '
                        '"$nosuch" not defined in "stack.c".\n',
                        "Convenience variables used in line specs must "
                        "have integer values.\n",
                        "History values used in line specs must have "
                        "integer values.\n"):
                    self.assertIn(message, p.stderr)

    def test_breakpoint_with_a_location_at_every_place(self):
        # Both files' "same": one breakpoint, two locations, each stopping
        # until it is disabled on its own.
        for program in ("twofiles", "twofiles-pie"):
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                p = self.run_kez("-batch", "-nx", "-iex",
                                 "set debug-file-directory /nonexistent",
                                 path, "-ex", "break same", "-ex",
                                 "info breakpoints", "-ex", "run", "-ex",
                                 "continue", "-ex", "disable 1.1", "-ex",
                                 "run", "-ex", "info breakpoints",
                                 timeout=60)
                out = p.stdout
                places = re.findall(r"\n1\.(\d) +(y|n) +(0x[0-9a-f]+) in "
                                    r"same at (\S+):(\d+)", out)
                self.assertEqual(len(places), 4, out)
                # Before the run the addresses are the file's own.
                for _, _, address, file, line in places[:2]:
                    self.assertEqual(addr2line(path, int(address, 16)),
                                     (file, int(line)))
                self.assertEqual([p[3:] for p in places[2:]],
                                 [p[3:] for p in places[:2]])
                self.assertEqual([(n, e) for n, e, _, _, _ in places],
                                 [("1", "y"), ("2", "y"),
                                  ("1", "n"), ("2", "y")])
                self.assertIn("\n1       breakpoint     keep y   <MULTIPLE>",
                              out)
                stops = re.findall(r"Breakpoint 1, same \(\) at \S+/(\w+)"
                                   r"\.c:", out)
                self.assertEqual(stops, ["one", "two", "two"])

    def test_multiple_symbols_setting_and_menu(self):
        one = os.path.join(HERE, "fixtures", "twofiles", "one.c")
        two = os.path.join(HERE, "fixtures", "twofiles", "two.c")
        menu = ("[0] cancel\n[1] all\n[2] %s:same\n[3] %s:same\n"
                % (one, two))
        for program in ("twofiles", "twofiles-pie"):
            path = os.path.join(FIXTURES, program)
            # nm: the two static functions, by file through addr2line.
            starts = {}
            for line in subprocess.run(["nm", path], capture_output=True,
                                       text=True, check=True).stdout.split(
                                           "\n"):
                fields = line.split()
                if fields[-1:] == ["same"]:
                    address = int(fields[0], 16)
                    starts[addr2line(path, address)[0]] = address
            self.assertEqual(sorted(starts), [one, two])
            # (mode, answer, file of the breakpoint or None, saved text,
            #  expected message)
            cases = [
                ("all", "", None, "break same", None),
                ("cancel", "", None, None,
                 "canceled because the command is ambiguous\n"
                 "See set/show multiple-symbol.\n"),
                ("ask", "2", one, "break %s:same" % one, None),
                ("ask", "3", two, "break %s:same" % two, None),
                ("ask", "7 3", two, "break %s:same" % two,
                 "No choice number 7.\n"),
                ("ask", "3 3", two, "break %s:same" % two,
                 "duplicate request for 3 ignored.\n"),
                ("ask", "1", None, "break same", None),
                ("ask", "0", None, None, "canceled\n"),
                ("ask", "", None, None,
                 "Argument required (one or more choice numbers).\n"),
            ]
            for mode, answer, file, saved, message in cases:
                with self.subTest(program=program, mode=mode, answer=answer), \
                        tempfile.TemporaryDirectory() as tmp:
                    out = os.path.join(tmp, "bps")
                    argv = ["-batch", "-nx", "-iex",
                            "set debug-file-directory /nonexistent",
                            "-ex", "set multiple-symbols " + mode,
                            "-ex", "show multiple-symbols",
                            "-ex", "break same", "-ex", "save breakpoints "
                            + out, path]
                    p = self.run_kez(*argv, stdin=answer + "\n", timeout=60)
                    self.assertIn('ambiguities in expressions is "%s".'
                                  % mode, p.stdout)
                    if mode == "ask":
                        self.assertIn(menu, p.stdout)
                    else:
                        self.assertNotIn("[0] cancel", p.stdout)
                    if message is not None:
                        self.assertIn(message, p.stdout + p.stderr)
                    found = re.findall(r"Breakpoint 1 at (0x[0-9a-f]+): "
                                       r"file (\S+), line (\d+)\.",
                                       p.stdout)
                    if saved is None:
                        self.assertEqual(found, [], p.stdout)
                        self.assertFalse(os.path.exists(out))
                        continue
                    if file is None:
                        # Every place: one breakpoint with a location in
                        # each file.
                        self.assertRegex(p.stdout, r"Breakpoint 1 at 0x[0-9a-f]+"
                                         r": same\. \(2 locations\)")
                        with open(out) as f:
                            self.assertEqual(f.read().strip(), saved)
                        continue
                    self.assertEqual(len(found), 1, p.stdout + p.stderr)
                    address = int(found[0][0], 16)
                    where = addr2line(path, address)
                    self.assertEqual(where, (found[0][1],
                                             int(found[0][2])))
                    if file is not None:
                        self.assertEqual(where[0], file)
                        self.assertGreater(address, starts[file])
                    with open(out) as f:
                        self.assertEqual(f.read().strip(), saved)

    def test_each_menu_reads_its_own_piped_answer(self):
        # Two menus in one run, the answers piped on standard input: each
        # menu takes its own line, in batch mode and at the prompt.
        one = os.path.join(HERE, "fixtures", "twofiles", "one.c")
        two = os.path.join(HERE, "fixtures", "twofiles", "two.c")
        common = ["-nx", "-iex", "set debug-file-directory /nonexistent",
                  "-ex", "set multiple-symbols ask"]
        runs = [
            (["-batch", "-ex", "break same", "-ex", "break same",
              "-ex", "tbreak same", "-ex", "info breakpoints"],
             "3\n2\n1\n"),
            (["-q"], "break same\n3\nbreak same\n2\ntbreak same\n1\n"
             "info breakpoints\n"),
        ]
        for program in ("twofiles", "twofiles-pie"):
            path = os.path.join(FIXTURES, program)
            for args, answers in runs:
                with self.subTest(program=program, args=args):
                    p = self.run_kez(*(common + args + [path]),
                                     stdin=answers, timeout=60)
                    self.assertEqual(p.returncode, 0, p.stderr)
                    self.assertEqual(p.stdout.count("[0] cancel\n"), 3,
                                     p.stdout)
                    found = re.findall(r"Breakpoint (\d+) at 0x[0-9a-f]+: "
                                       r"file (\S+), line \d+\.", p.stdout)
                    self.assertEqual(found, [("1", two), ("2", one)],
                                     p.stdout + p.stderr)
                    self.assertRegex(p.stdout, r"Temporary breakpoint 3 at "
                                     r"0x[0-9a-f]+: same\. \(2 locations\)")
                    self.assertRegex(p.stdout, r"\n3 +breakpoint +del +y "
                                     r"+<MULTIPLE>")

    def test_class_methods_and_overloads(self):
        cases = [
            ("shapes::Shape::area", ["shapes::Shape::area() const"]),
            # Found through the base class.
            ("shapes::Square::area", ["shapes::Shape::area() const"]),
            ("shapes::Square::count", ["shapes::Shape::count()"]),
            ("shapes::Square::corner", ["shapes::Square::corner() const"]),
            ("shapes::Shape::scale(int)", ["shapes::Shape::scale(int)"]),
            ("shapes::Square::scale( double )",
             ["shapes::Shape::scale(double)"]),
            ("shapes::Square::scale", ["shapes::Shape::scale(int)",
                                       "shapes::Shape::scale(double)"]),
            ("shapes::helper", ["shapes::helper(int)"]),
        ]
        missing = ["shapes::Square::nosuch", "shapes::Nosuch::area",
                   "shapes::Square::scale(char)"]
        for program in ("methods", "methods-pie"):
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                starts = {}
                for line in subprocess.run(
                        ["nm", "-C", "--defined-only", path], capture_output=True, text=True,
                        check=True).stdout.split("\n"):
                    fields = line.split(" ", 2)
                    if len(fields) == 3:
                        starts[fields[2]] = int(fields[0], 16)
                p = self.kez(*["info line " + spec
                               for spec, _ in cases + [(m, 0)
                                                       for m in missing]],
                             program=program)
                found = [int(a, 16) for a in re.findall(
                    r"starts at address (0x[0-9a-f]+) <", p.stdout)]
                expected = [starts[name] for _, names in cases
                            for name in names]
                self.assertEqual(sorted(found), sorted(expected), p.stdout)
                for name in missing:
                    self.assertIn('Function "%s" not defined.\n' % name,
                                  p.stderr)
                # The overloads in the menu, and a run stopping in the
                # one picked.
                p = self.run_kez(
                    "-batch", "-nx", "-iex",
                    "set debug-file-directory /nonexistent",
                    "-ex", "set multiple-symbols ask",
                    "-ex", "break shapes::Square::scale", "-ex", "run",
                    "-ex", "p by", path, stdin="3\n", timeout=60)
                self.assertRegex(p.stdout,
                                 r"\[2\] \S+methods\.cc:shapes::Shape::"
                                 r"scale\(double\)\n\[3\] \S+methods\.cc:"
                                 r"shapes::Shape::scale\(int\)\n")
                self.assertRegex(p.stdout, r"Breakpoint 1, shapes::Shape::"
                                 r"scale \(this=0x[0-9a-f]+, by=2\)")
                self.assertIn("$1 = 2\n", p.stdout)

    def test_classes_named_without_their_namespace(self):
        cases = [
            # Every class of the name, whichever namespace holds it.
            ("Square::corner", ["shapes::Square::corner() const",
                                "solids::Square::corner() const"]),
            ("Shape::scale(int)", ["shapes::Shape::scale(int)"]),
            # Through the base class of the one class that has a base.
            ("Square::area", ["shapes::Shape::area() const"]),
            ("solids::Square::corner", ["solids::Square::corner() const"]),
        ]
        for program in ("methods", "methods-pie"):
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                starts = {}
                for line in subprocess.run(
                        ["nm", "-C", "--defined-only", path],
                        capture_output=True, text=True,
                        check=True).stdout.split("\n"):
                    fields = line.split(" ", 2)
                    if len(fields) == 3:
                        starts[fields[2]] = int(fields[0], 16)
                for spec, names in cases:
                    p = self.kez("info line " + spec, program=program)
                    found = [int(a, 16) for a in re.findall(
                        r"starts at address (0x[0-9a-f]+) <", p.stdout)]
                    self.assertEqual(sorted(found),
                                     sorted(starts[n] for n in names),
                                     (spec, p.stdout, p.stderr))
                # Part of a class name is no class name.
                p = self.kez("info line quare::corner",
                             "info line hapes::Square::corner",
                             program=program)
                self.assertIn('Function "quare::corner" not defined.\n',
                              p.stderr)
                self.assertIn('Function "hapes::Square::corner" not '
                              'defined.\n', p.stderr)

    def test_edit_runs_the_editor_with_arguments(self):
        # The editor is a script that records its arguments, one a line;
        # the file name must arrive as one argument.
        editor = os.path.join(self.tmp, "editor")
        record = os.path.join(self.tmp, "args")
        with open(editor, "w") as f:
            f.write('#!/bin/sh\nfor a in "$@"; do echo "$a"; done > %s\n'
                    % record)
        os.chmod(editor, 0o755)
        self.env["EDITOR"] = editor
        p = self.kez("edit level5")
        self.assertEqual(p.stderr, "")
        with open(record) as f:
            self.assertEqual(f.read().splitlines(),
                             # The line where the function starts.
                             ["+%d" % (line_of("level5-body") - 1), SOURCE])

    def test_edit_comes_after_what_was_printed(self):
        # An editor writing where the debugger does (here one file for
        # both) starts once what was printed before it is out.
        self.env["EDITOR"] = "/bin/echo"
        out = self.run_kez_merged("-batch", "-nx", "-iex",
                                  "set debug-file-directory /nonexistent",
                                  "-ex", "print 1063822", "-ex", "edit level5",
                                  "-ex", "print 2",
                                  os.path.join(FIXTURES, "stack"))
        self.assertEqual(out, "$1 = 1063822\n+%d %s\n$2 = 2\n"
                         % (line_of("level5-body") - 1, SOURCE))

    def test_info_functions_against_nm(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                nm = subprocess.run(["nm", path], capture_output=True,
                                    text=True, check=True).stdout
                text_syms = {f[2] for f in (l.split() for l in
                                            nm.splitlines())
                             if len(f) == 3 and f[1] in "Tt"}
                p = self.kez("info functions ^level", "info functions",
                             "info functions [", program=program)
                out = p.stdout
                self.assertIn('All functions matching regular expression '
                              '"^level":\n\nFile %s:\n' % SOURCE, out)
                listed = re.findall(r"^int (level\d)\(int\);$", out, re.M)
                self.assertEqual(listed[:5], sorted(
                    s for s in text_syms if s.startswith("level")))
                # Every function without debug information is listed with
                # the address nm gives it.
                tail = out[out.index("Non-debugging symbols:"):]
                for address, name in re.findall(
                        r"^0x([0-9a-f]{16})  (\S+)$", tail, re.M):
                    if name.endswith("@plt"):
                        # Made by the debugger for the linkage table.
                        continue
                    self.assertIn(name, text_syms)
                    self.assertRegex(nm, r"(?m)^0*%s [Tt] %s$"
                                     % (address.lstrip("0"),
                                        re.escape(name)))
                self.assertIn("Invalid regexp (", p.stderr)

    def test_operator_searches_take_the_spacing_of_their_names(self):
        # nm names the operators with one space before a type and none
        # before a symbol; however the expression spaces them, a search
        # finds the functions of those names.
        path = os.path.join(os.environ.get("KEZ_DWARF_FIXTURES", ""),
                            "operators")
        nm = subprocess.run(["nm", "-C", path], capture_output=True,
                            text=True, check=True).stdout
        names = set(re.findall(r"^[0-9a-f]+ [TW] (\S.*)$", nm, re.M))
        cases = [
            ("operator  long", "Money::operator long() const"),
            ("operator\tlong", "Money::operator long() const"),
            ("operator +", "Money::operator+(Money const&) const"),
            ("operator  ==", "Money::operator==(Money const&) const"),
            ("operator \\[\\]", "Money::operator[](int) const"),
            ("operator -", "operator-(Money const&, Money const&)"),
        ]
        for expression, name in cases:
            with self.subTest(expression=expression):
                self.assertIn(name, names)
                p = self.run_kez("-batch", "-nx", "-iex",
                                 "set debug-file-directory /nonexistent",
                                 "-ex", "info functions " + expression,
                                 path)
                self.assertEqual(p.stderr, "")
                found = re.findall(r"^\S.* (\S*operator.*);$", p.stdout,
                                   re.M)
                self.assertEqual(found, [name], p.stdout)
        errors = [
            ("operator \\[]",
             "mismatched quoting on brackets, try 'operator\\[\\]'"),
            ("operator \\[x", "nothing is allowed between '[' and ']'"),
            ("operator ( )", "`operator ()' must be specified without "
             "whitespace in `()'"),
            ("operator ?", "`operator ?:' must be specified without "
             "whitespace in `?:'"),
            ("operator [ ]", "`operator []' must be specified without "
             "whitespace in `[]'"),
            ("operator @", "`operator @' not supported"),
        ]
        argv = ["-batch", "-nx"]
        for expression, _ in errors:
            argv += ["-ex", "info functions " + expression]
        p = self.run_kez(*argv, path)
        self.assertEqual(p.stderr, "".join(m + "\n" for _, m in errors))

    def test_info_variables_types_sources_and_rbreak(self):
        p = self.kez("info variables", "info types .", "info sources",
                     "rbreak ^sam", "rbreak two.c : ^sam", "info breakpoints",
                     program="twofiles")
        out = p.stdout
        one = os.path.join(HERE, "fixtures", "twofiles", "one.c")
        two = os.path.join(HERE, "fixtures", "twofiles", "two.c")
        self.assertIn("All defined variables:\n", out)
        self.assertIn('All types matching regular expression ".":\n', out)
        self.assertRegex(out, r"Source files for which symbols have been "
                         r"read in:\n\n.*%s" % re.escape(two))
        self.assertIn(one, out)
        # rbreak sets one breakpoint on each static function and shows it;
        # restricted to a file, only that file's.
        self.assertEqual(len(re.findall(r"Breakpoint \d+ at 0x[0-9a-f]+: "
                                        r"file \S+, line \d+\.\nstatic int "
                                        r"same\(void\);\n", out)), 3)
        self.assertRegex(out, r"Breakpoint 3 at 0x[0-9a-f]+: file %s"
                         % re.escape(two))

    def test_symbol_completion(self):
        p = self.kez("complete break lev", "complete p level", "complete "
                     "list stack.c:level", "complete list sta", "complete "
                     "p 'lev", 'complete p "lev')
        out = p.stdout.splitlines()
        functions = ["level%d" % i for i in range(1, 6)]
        self.assertEqual([l for l in out if l.startswith("break ")],
                         ["break " + f for f in functions])
        self.assertEqual([l for l in out if l.startswith("p ")],
                         ["p " + f for f in functions]
                         # Inside a single quote; nothing inside a double
                         # quote.
                         + ["p '" + f for f in functions])
        self.assertEqual([l for l in out if l.startswith("list stack.c:")],
                         ["list stack.c:" + f for f in functions])
        self.assertIn("list stack.c", out)
        # The breakpoint commands complete locations as "list" does: a
        # symbol of the file after "FILE:".
        p = self.kez("complete break stack.c:level", "complete tbreak "
                     "stack.c:level4", "complete break 'stack.c':lev")
        self.assertEqual(p.stdout.splitlines(),
                         ["break stack.c:" + f for f in functions]
                         + ["tbreak stack.c:level4"]
                         + ["break 'stack.c':" + f for f in functions])
        # A command without a completer of its own completes symbols.
        p = self.kez("complete info address lev")
        self.assertEqual(p.stdout.splitlines(),
                         ["info address " + f for f in functions])

    def test_completion_in_a_terminal(self):
        import pexpect
        child = pexpect.spawn(kez_e2e.KEZ,
                              ["-nx", "-q", "-iex",
                               "set debug-file-directory /nonexistent",
                               os.path.join(FIXTURES, "stack")],
                              cwd=self.cwd, env=self.env, encoding="utf-8",
                              timeout=20, dimensions=(24, 80))
        self.addCleanup(child.close, force=True)
        child.expect_exact("(kez) ")
        child.send("break level\t\t")
        child.expect("level1 +level2 +level3 +level4 +level5")
        child.send("5\n")
        child.expect(r"Breakpoint 1 at 0x[0-9a-f]+: file \S+stack\.c, "
                     r"line %d\." % line_of("level5-body"))
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def test_disassemble_with_source(self):
        p = self.kez("disassemble /m level5")
        out = p.stdout
        lines = source_lines()
        body = line_of("level5-body")
        # Each source line of the function, followed by its instructions.
        self.assertRegex(out, r"Dump of assembler code for function level5:"
                         r"\n%d\t%s\n(   0x[0-9a-f]+ <\+\d+>:\t.*\n)+\n"
                         r"%d\t%s\n" % (body - 1, re.escape(lines[body - 2]),
                                         body, re.escape(lines[body - 1])))
        self.assertTrue(out.endswith("End of assembler dump.\n"))


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
