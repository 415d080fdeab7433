"""End-to-end tests of how a stopped program's data is shown: the locals
and arguments of a frame, the types and values of a struct with
bit-fields, an anonymous union, a nested struct, an enum and a function
pointer, the values finish reports for a double, structs returned in
integer and mixed registers and one returned in memory, the backtrace
from inside a signal handler, and a C++ class with a virtual base passed
by rvalue reference.  Expected values come from what the fixtures print
themselves or from their source."""
import os
import re
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_DISPLAY_FIXTURES", "")
SOURCE_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                          "fixtures", "display")
PROGRAMS = ("display", "display-pie")
CC_PROGRAMS = ("display-cc", "display-cc-pie")


def line_of(marker, name="display.c"):
    with open(os.path.join(SOURCE_DIR, name)) as f:
        for number, text in enumerate(f, 1):
            if "%s */" % marker in text or "// " + marker in text:
                return number
    raise AssertionError("no line " + marker)


def own_output(program):
    """What the program prints about itself, as a table name -> value."""
    out = subprocess.run([os.path.join(FIXTURES, program)],
                         capture_output=True, text=True, timeout=30,
                         check=True).stdout
    return dict(line.split(" = ", 1) for line in out.splitlines())


class DataDisplay(KezTestCase):
    def kez(self, program, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv += ["--args", os.path.join(FIXTURES, program)]
        p = self.run_kez(*argv, timeout=60)
        self.assertNotIn("internal-error", p.stdout + p.stderr)
        return p

    def test_info_locals_and_args(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(program,
                             "break display.c:%d" % line_of("inspect-body"),
                             "run", "echo <args>\\n", "info args",
                             "echo <locals>\\n", "info locals",
                             "echo <cell>\\n", "up", "print &cell",
                             "echo <main-args>\\n", "info args",
                             "echo <end>\\n")
                out = p.stdout
                m = re.search(r"<args>\ncount = 5\nwhere = \{x = 10, "
                              r"y = 20\}\ncell = (0x[0-9a-f]+)\n"
                              r"letter = 65 'A'\n<locals>\n", out)
                self.assertIsNotNone(m, out)
                cell = m.group(1)
                # The inner block's local comes first; total = 5 * 3 +
                # *cell (7); shifted from where.
                self.assertIn("<locals>\ninner = 26\ntotal = 22\n"
                              "shifted = {x = 11, y = 22}\n"
                              "target = %s\n"
                              "squares = {1, 4, 9, 16}\n<cell>\n" % cell,
                              out)
                # The argument points at main's cell.
                self.assertIn("$1 = (int *) %s\n<main-args>" % cell, out)
                self.assertIn("<main-args>\nNo arguments.\n<end>\n", out)

    def test_struct_with_bit_fields_union_enum_and_function_pointer(self):
        layout = ("{\n"
                  "    unsigned int flag : 1;\n"
                  "    unsigned int level : 3;\n"
                  "    int delta : 4;\n"
                  "    union {\n"
                  "        int as_int;\n"
                  "        float as_float;\n"
                  "    };\n"
                  "    struct inner in;\n"
                  "    enum colour hue;\n"
                  "    int (*op)(int, int);\n"
                  "}\n")
        for program in PROGRAMS:
            with self.subTest(program=program):
                nm = subprocess.run(["nm", os.path.join(FIXTURES, program)],
                                    capture_output=True, text=True,
                                    check=True).stdout
                add_offset = int(re.search(r"^([0-9a-f]+) t add$", nm,
                                           re.M).group(1), 16)
                p = self.kez(program, "break handler", "run",
                             "echo <ptype>\\n", "ptype global_packed",
                             "echo <print>\\n", "print global_packed",
                             "echo <enum>\\n", "ptype enum colour",
                             "print global_packed.hue",
                             "print (enum colour) 5",
                             "echo <op>\\n", "whatis global_packed.op",
                             "print global_packed.op",
                             "print global_packed.op == add",
                             "print global_packed.in",
                             "print global_packed.level",
                             "print global_packed.delta",
                             "echo <write>\\n",
                             "set var global_packed.as_float = 1.5",
                             "print global_packed.as_int",
                             "set var global_packed.delta = 7",
                             "print global_packed",
                             "print global_packed.op(2, 3)",
                             "echo <end>\\n")
                out = p.stdout
                self.assertIn("<ptype>\ntype = struct packed " + layout
                              + "<print>\n", out)
                m = re.search(r"<print>\n\$1 = \{flag = 1, level = 5, "
                              r"delta = -3, \{as_int = 1234, as_float = "
                              r"[0-9.e+-]+\}, in = \{s = -12, c = 113 'q'\}"
                              r", hue = BLUE, op = (0x[0-9a-f]+) <add>\}\n"
                              r"<enum>\n", out)
                self.assertIsNotNone(m, out)
                address = int(m.group(1), 16)
                if program.endswith("-pie"):
                    self.assertEqual(address % 4096, add_offset % 4096)
                else:
                    self.assertEqual(address, add_offset)
                self.assertIn("<enum>\ntype = enum colour {RED, GREEN = 5, "
                              "BLUE}\n$2 = BLUE\n$3 = GREEN\n<op>\n", out)
                self.assertIn("<op>\ntype = int (*)(int, int)\n"
                              "$4 = (int (*)(int, int)) %s <add>\n"
                              "$5 = 1\n$6 = {s = -12, c = 113 'q'}\n"
                              "$7 = 5\n$8 = -3\n<write>\n" % m.group(1), out)
                # A write through the anonymous union shows in its other
                # member; a bit-field written leaves its neighbours alone;
                # the function pointer can be called.
                as_int = struct.unpack("<i", struct.pack("<f", 1.5))[0]
                self.assertIn("<write>\n$9 = %d\n$10 = {flag = 1, level = 5, "
                              "delta = 7, {as_int = %d, as_float = 1.5}, "
                              "in = {s = -12, c = 113 'q'}, hue = BLUE, "
                              "op = %s <add>}\n$11 = 5\n<end>\n"
                              % (as_int, as_int, m.group(1)), out)

    def test_qualifier_before_a_declarator_name(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(program, "info variables ^qualified_names",
                             "whatis qualified_names_at",
                             "ptype qualified_names")
                self.assertIn("char * const qualified_names[2];\n"
                              "char * const (*qualified_names_at)[2];\n",
                              p.stdout)
                self.assertIn("type = char * const (*)[2]\n"
                              "type = char * const[2]\n", p.stdout)

    def test_finish_reports_returned_values(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                own = own_output(program)
                p = self.kez(program, "break ratio", "break make_small",
                             "break make_mixed", "break make_large", "run",
                             "finish", "continue", "finish", "continue",
                             "finish", "continue", "finish",
                             "echo <history>\\n", "print $$3", "print $$1",
                             "echo <end>\\n")
                out = p.stdout
                values = re.findall(r"^Value returned is \$(\d+) = (.*)$",
                                    out, re.M)
                self.assertEqual(values, [("1", own["ratio"]),
                                          ("2", own["small"]),
                                          ("3", own["mixed"]),
                                          ("4", own["large"])], out)
                # finish leaves the caller at the call's line.
                for function, call in (("ratio", "r = ratio(5);"),
                                       ("make_small", "s = make_small(3);"),
                                       ("make_mixed", "m = make_mixed(3);"),
                                       ("make_large", "l = make_large(4);")):
                    self.assertRegex(out, r"0x[0-9a-f]+ in main \(\) at "
                                     r"\S*display\.c:\d+\n\d+\t  %s\n"
                                     r"Value returned" % re.escape(call))
                self.assertIn("<history>\n$5 = 0.625\n$6 = %s\n<end>\n"
                              % own["large"], out)

    def test_backtrace_from_a_signal_handler(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(program, "handle SIGUSR1 nostop noprint",
                             "break handler", "run", "echo <bt>\\n", "bt",
                             "echo <frame>\\n", "frame 1", "info locals",
                             "info args", "echo <main>\\n",
                             "up 100", "info locals",
                             "echo <finish>\\n", "frame 0", "finish",
                             "bt 1", "echo <end>\\n", "continue")
                out = p.stdout
                m = re.search(r"<bt>\n(.*)<frame>\n", out, re.S)
                self.assertIsNotNone(m, out)
                frames = m.group(1).splitlines()
                self.assertRegex(frames[0], r"^#0  handler \(sig=10\) at "
                                 r"\S*display\.c:%d$"
                                 % line_of("handler-body"))
                self.assertEqual(frames[1], "#1  <signal handler called>")
                # Through the C library's raise back to main.
                self.assertRegex(frames[-1], r"^#%d  0x[0-9a-f]+ in main "
                                 r"\(\) at \S*display\.c:%d$"
                                 % (len(frames) - 1, line_of("main-raise")))
                self.assertIn("raise", "\n".join(frames[2:-1]))
                self.assertIn("<frame>\n#1  <signal handler called>\n"
                              "No symbol table info available.\n"
                              "No symbol table info available.\n"
                              "<main>\n", out)
                # main's locals hold what the program printed of them.
                own = own_output(program)
                self.assertRegex(out, r"<main>\n#%d  .*\n.*\n"
                                 % (len(frames) - 1)
                                 + re.escape("where = {x = 10, y = 20}\n"
                                             "cell = 7\n"
                                             "r = %s\ns = %s\nm = %s\n"
                                             "l = %s\n<finish>\n"
                                             % (own["ratio"], own["small"],
                                                own["mixed"],
                                                own["large"])))
                # Finishing the handler stops in the trampoline, which is
                # then the innermost frame.
                self.assertRegex(out, r"<finish>\n#0  handler .*\n.*\n"
                                 r"<signal handler called>\n"
                                 r"#0  <signal handler called>\n<end>\n")
                # The handler returns through the trampoline and the
                # program goes on to its end.
                self.assertIn("handled = 10", out)
                self.assertIn("exited normally", out)

    def test_class_with_virtual_base_passed_by_rvalue_reference(self):
        for program in CC_PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(program, "break consume", "break derived::total",
                             "run",
                             "echo <args>\\n", "info args",
                             "echo <types>\\n", "whatis item",
                             "ptype item", "ptype consume", "ptype base",
                             "echo <values>\\n", "print item",
                             "print item.b", "print item.d",
                             "print item.b + item.d", "disable 2",
                             "print item.total()",
                             "print (item.*(&derived::total))()",
                             "enable 2", "print &derived::d",
                             "print item.*(&derived::d)",
                             "ptype derived::total", "up",
                             "print (base) value", "echo <method>\\n",
                             "continue", "whatis derived", "ptype derived",
                             "print *this", "print b", "echo <end>\\n")
                out = p.stdout
                derived_body = ("  public:\n"
                                "    int d;\n"
                                "\n"
                                "    int total(void) const;\n")
                self.assertRegex(out, r"Breakpoint 1, consume \(item=\.\.\.\)"
                                 r" at \S*display\.cc:%d\n"
                                 % line_of("consume-body", "display.cc"))
                # The virtual base lies where the object's virtual table
                # says, and its members read as main set them.
                vptrs = (r"\{<base> = \{_vptr\.base = 0x[0-9a-f]+ "
                         r"<vtable for derived\+\d+>, b = 2\}, "
                         r"_vptr\.derived = 0x[0-9a-f]+ "
                         r"<vtable for derived\+\d+>, d = 3\}")
                self.assertRegex(out, r"<args>\nitem = @0x[0-9a-f]+: "
                                 + vptrs + r"\n<types>\n")
                self.assertIn("<types>\ntype = derived &&\n"
                              "type = struct derived : public virtual base {\n"
                              + derived_body + "} &&\n"
                              "type = int (derived &&)\n"
                              "type = struct base {\n"
                              "  public:\n"
                              "    int b;\n"
                              "\n"
                              "    virtual ~base(void);\n"
                              "}\n<values>\n", out)
                self.assertRegex(out, r"<values>\n\$1 = \(derived &&\) "
                                 r"@0x[0-9a-f]+: " + vptrs + r"\n"
                                 r"\$2 = 2\n\$3 = 3\n\$4 = 5\n\$5 = 5\n"
                                 r"\$6 = 5\n\$7 = &derived::d\n\$8 = 3\n"
                                 r"type = int \(const derived \* const\)\n")
                self.assertRegex(out, r"\$9 = \{_vptr\.base = 0x[0-9a-f]+ "
                                 r"<vtable for derived\+\d+>, b = 2\}\n"
                                 r"<method>\n")
                # Inside a method the class's name is its type, not its
                # constructor.
                self.assertRegex(out, r"<method>\n\nBreakpoint 2, "
                                 r"derived::total \(this=0x[0-9a-f]+\) at "
                                 r"\S*display\.cc:%d\n.*\n"
                                 % line_of("total-body", "display.cc")
                                 + r"type = derived\n" + re.escape(
                                     "type = struct derived : public "
                                     "virtual base {\n" + derived_body
                                     + "}\n") + r"\$10 = " + vptrs
                                 + r"\n\$11 = 2\n<end>\n")


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
