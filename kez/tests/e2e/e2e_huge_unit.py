"""One very large C unit beside a small main unit, end to end: a look-up
of one function reads only the piece of the unit that holds it, and every
answer is the one of the whole unit (breakpoints, "bt", "info locals",
"ptype" of a structure of the unit, "list", "info scope", a global of the
unit, searches), checked against nm, addr2line and objdump, or what the
program prints itself.  Plain and PIE."""
import os
import re
import subprocess
import sys

import kez_e2e

FUNCS = 3000
TARGET = 2900
# Typedefs of the unit of a search of types, each with its tag.
TYPEDEFS = 2000


def huge_source():
    parts = ["struct shared { int id; double weight; struct shared *next; };\n"
             "typedef struct shared shared_t;\n"
             "int total;\n"]
    for i in range(FUNCS):
        parts.append(
            "struct s%d { int a; long b; char c[3]; };\n"
            "static int g%d = %d;\n"
            "int f%d (int x)\n{\n"
            "  struct s%d l = { x, x * 2L, \"ab\" };\n"
            "  total += l.a;\n"
            "  if (x > 3)\n"
            "    {\n"
            "      shared_t inner = { x + g%d, 0.5, 0 };\n"
            "      total += inner.id; /* inner %d */\n"
            "    }\n"
            "  return (int) l.b + g%d;\n}\n" % (i, i, i, i, i, i, i, i))
    return "".join(parts)


MAIN = """#include <stdio.h>
int f%d (int);
int f5 (int);
int main (void)
{
  int r = f%d (5);
  printf ("f%d %%d\\n", r);
  r = f5 (1);
  printf ("f5 %%d\\n", r);
  return 0;
}
""" % (TARGET, TARGET, TARGET)


class HugeUnitTest(kez_e2e.KezTestCase):
    @classmethod
    def setUpClass(cls):
        import tempfile
        cls.dir = tempfile.mkdtemp(prefix="kez-huge-unit-")
        cls.huge = os.path.join(cls.dir, "huge.c")
        cls.programs = kez_e2e.build_plain_and_pie(
            cls.dir, {"main.c": MAIN, "huge.c": huge_source()}, "-O0")

    @classmethod
    def tearDownClass(cls):
        import shutil
        shutil.rmtree(cls.dir, ignore_errors=True)

    def line_of(self, text):
        return kez_e2e.source_line(self.huge, text)

    def addr2line(self, prog, address):
        out = subprocess.run(["addr2line", "-e", prog, "%x" % address],
                             capture_output=True, text=True,
                             check=True).stdout.strip()
        name, line = out.rsplit(":", 1)
        return os.path.basename(name), int(line.split()[0])

    def test_break_run_and_the_frame_as_in_the_whole_unit(self):
        for kind, prog in self.programs.items():
            with self.subTest(kind=kind):
                self.check_program(kind, prog)

    def check_program(self, kind, prog):
        init = self.line_of("struct s%d l = " % TARGET)
        inner = self.line_of("/* inner %d */" % TARGET)
        p = self.run_batch(
            prog, "break f%d" % TARGET, "run", "bt", "next", "info locals",
            "ptype struct s%d" % TARGET, "ptype l", "print g%d" % TARGET,
            "print &g%d" % TARGET, "info scope f%d" % TARGET,
            "list f%d" % TARGET, "break huge.c:%d" % inner, "continue",
            "info locals", "ptype inner", "break f5", "break f2901",
            "info line f17", "info functions ^f290[0-3]$", "continue",
            "bt", "continue", timeout=240)
        out = p.stdout
        self.assertNotIn("internal-error", out + p.stderr)
        self.assertNotIn("Error", out + p.stderr)
        # The breakpoint stops where the line table puts the first line
        # after the prologue.
        m = re.search(r"Breakpoint 1 at 0x([0-9a-f]+): file huge.c, line "
                      r"(\d+)\.", out)
        self.assertIsNotNone(m, out)
        self.assertEqual(int(m.group(2)), init)
        if kind == "plain":
            self.assertEqual(self.addr2line(prog, int(m.group(1), 16)),
                             ("huge.c", init))
        self.assertRegex(out, r"#0  f%d \(x=5\) at huge.c:%d\n"
                         r"#1  0x[0-9a-f]+ in main \(\) at main.c:6\n"
                         % (TARGET, init))
        # The locals once the line ran; the structure's layout as the
        # source has it; the unit's global with its address from nm.
        self.assertIn('l = {a = 5, b = 10, c = "ab"}\n', out)
        self.assertIn("type = struct s%d {\n    int a;\n    long b;\n"
                      "    char c[3];\n}\n" % TARGET, out)
        self.assertEqual(out.count("type = struct s%d {" % TARGET), 2)
        self.assertIn("$1 = %d\n" % TARGET, out)
        m = re.search(r"\$2 = \(int \*\) 0x([0-9a-f]+) <g%d>" % TARGET, out)
        self.assertIsNotNone(m, out)
        if kind == "plain":
            self.assertEqual(int(m.group(1), 16),
                             kez_e2e.nm_symbols(prog)["g%d" % TARGET])
        self.assertRegex(out, r"Scope for f%d:\nSymbol x is [^,]*, length 4\."
                         r"\nSymbol l is [^,]*, length 24\.\n" % TARGET)
        # list shows the function's own source lines.
        header = self.line_of("int f%d (int x)" % TARGET)
        self.assertIn("%d\tint f%d (int x)\n" % (header, TARGET), out)
        # A line of the unit: one place, stopped at with the nested
        # block's local, whose type is the one the unit's first piece
        # defines.
        self.assertRegex(out, r"Breakpoint 2 at 0x[0-9a-f]+: file huge.c, "
                         r"line %d\." % inner)
        self.assertIn("inner = {id = %d, weight = 0.5, next = 0x0}\n"
                      % (5 + TARGET), out)
        self.assertIn("type = struct shared {\n    int id;\n"
                      "    double weight;\n    struct shared *next;\n}\n",
                      out)
        # Functions of other pieces and of the same one, after the partial
        # read: where the line table puts them.
        for number, name in ((3, "f5"), (4, "f2901")):
            m = re.search(r"Breakpoint %d at 0x([0-9a-f]+): file huge.c, "
                          r"line (\d+)\." % (number, ), out)
            self.assertIsNotNone(m, out)
            body = self.line_of("struct s%s l = " % name[1:])
            self.assertEqual(int(m.group(2)), body)
        m = re.search(r'Line (\d+) of "huge.c" starts at address '
                      r"0x([0-9a-f]+) <f17>", out)
        self.assertIsNotNone(m, out)
        self.assertEqual(int(m.group(1)), self.line_of("int f17 (int x)") + 1)
        # A search names the unit's file once, with every function nm
        # lists.
        listed = re.search(r'All functions matching regular expression '
                           r'"\^f290\[0-3\]\$":\n\nFile huge.c:\n((?:.*\n)*?)'
                           r"(?:\n|Breakpoint)", out)
        self.assertIsNotNone(listed, out)
        self.assertEqual(listed.group(1),
                         "".join("int f%d(int);\n" % i
                                 for i in range(2900, 2904)))
        self.assertEqual(out.count("File huge.c:"), 1)
        # The program's own output, and the stop in the other piece.
        self.assertIn("f%d %d\n" % (TARGET, 10 + TARGET), out)
        self.assertRegex(out, r"#0  f5 \(x=1\) at huge.c:%d\n"
                         % self.line_of("struct s5 l = "))
        self.assertIn("f5 7\n", out)

    def test_searches_and_file_lines_see_every_piece(self):
        prog = self.programs["plain"]
        nm = kez_e2e.nm_symbols(prog)
        p = self.run_batch(prog, "break f%d" % TARGET, "info sources",
                           "info functions ^f[0-9]*$",
                           "info variables ^g[0-9]*$",
                           "info types ^s[0-9]*$",
                           "info line huge.c:%d" % self.line_of("int f10 (int x)"),
                           timeout=240)
        out = p.stdout
        # The unit's file is read in once one of its pieces is.
        sources = re.search(r"have been read in:\n\n(.*)\n\n.*on demand:"
                            r"\n\n(.*)\n", out)
        self.assertIsNotNone(sources, out)
        self.assertIn("huge.c", sources.group(1))
        self.assertNotIn("huge.c", sources.group(2))
        functions = set(re.findall(r"^int (f\d+)\(int\);$", out, re.M))
        self.assertEqual(functions, {n for n in nm if re.match(r"f\d+$", n)})
        variables = set(re.findall(r"^static int (g\d+);$", out, re.M))
        self.assertEqual(variables, {n for n in nm if re.match(r"g\d+$", n)})
        types = set(re.findall(r"^struct (s\d+);$", out, re.M))
        self.assertEqual(types, {"s%d" % i for i in range(FUNCS)})
        # One header per search and one answer for the line.
        self.assertEqual(out.count("File huge.c:"), 3)
        self.assertEqual(len(re.findall(r'^Line \d+ of "huge.c"', out,
                                        re.M)), 1)

    def test_lines_of_pieces_read_in_any_order_are_the_line_tables(self):
        # Each piece's rows come from its own stretch of the unit's line
        # program: pieces read late in the unit, then early, then between,
        # each give the lines objdump decodes.
        prog = self.programs["plain"]
        funcs = (2999, 1500, 3, 2998, 700, 1501, 0, 2400)
        lines = [self.line_of("/* inner %d */" % f) for f in funcs]
        commands = []
        for f, line in zip(funcs, lines):
            commands += ["break f%d" % f, "info line huge.c:%d" % line]
        out = self.run_batch(prog, *commands, timeout=240).stdout
        for f, line in zip(funcs, lines):
            with self.subTest(function=f):
                m = re.search(r'^Line %d of "huge.c" starts at address '
                              r"0x([0-9a-f]+) <f%d\+\d+>" % (line, f), out,
                              re.M)
                self.assertIsNotNone(m, out)
                self.assertEqual(int(m.group(1), 16),
                                 kez_e2e.line_address(prog, "huge.c", line))

    def test_a_typedef_and_its_tag_of_one_name_list_as_the_typedef(self):
        # A unit read by pieces of thousands of typedefs, each of a tag of
        # its own name: the search lists each name once, as the typedef,
        # whichever piece and place in it the two symbols have.
        folder = os.path.join(self.cwd, "typedefs")
        os.makedirs(folder)
        source = "".join("typedef struct t%d { int a; } t%d;\nt%d v%d;\n"
                         % (i, i, i, i) for i in range(TYPEDEFS))
        prog = kez_e2e.build_plain_and_pie(
            folder, {"typedefs.c": source + "int main (void) { return 0; }\n"},
            "-O0")["plain"]
        out = self.run_batch(prog, "info types ^t[0-9]", timeout=240).stdout
        listed = re.findall(r"^(.*) (t\d+);$", out, re.M)
        self.assertEqual(sorted(name for _, name in listed),
                         sorted("t%d" % i for i in range(TYPEDEFS)), out)
        self.assertEqual([line for line, name in listed
                          if line != "typedef struct " + name], [], out)

    def test_index_written_from_the_pieces_lists_the_whole_unit(self):
        prog = self.programs["plain"]
        outdir = os.path.join(self.cwd, "index")
        os.makedirs(outdir)
        p = self.run_batch(prog, "save kez-index " + outdir, timeout=240)
        self.assertEqual(p.stderr.strip(), "", p.stdout + p.stderr)
        indexed = os.path.join(self.cwd, "prog-indexed")
        subprocess.run(["objcopy", "--add-section", ".kez_index="
                        + os.path.join(outdir, "prog-plain.kez-index"),
                        "--set-section-flags", ".kez_index=readonly", prog,
                        indexed], check=True)
        commands = ("break f%d" % TARGET, "break f5",
                    "info functions ^f290[0-3]$",
                    "info variables ^g19[0-9][0-9]$",
                    "info line f17", "ptype struct s2950")
        plain = self.run_batch(prog, *commands, timeout=240)
        fast = self.run_batch(indexed, "maint print objfiles", *commands,
                              timeout=240)
        self.assertIn(".kez_index: version", fast.stdout)
        self.assertIn("static int g1999;", plain.stdout)
        self.assertEqual(fast.stdout[fast.stdout.index("Breakpoint 1"):],
                         plain.stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
