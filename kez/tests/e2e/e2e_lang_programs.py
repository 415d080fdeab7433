"""A small program of each source language, built by that language's own
compiler (Free Pascal, the GNU Objective-C, Fortran, Go, D and Ada
compilers), debugged end to end as its users do: breakpoints, "run",
"bt", "print" of each kind of variable it has, "ptype", "info locals" and
"finish", natively and over kezstub.  Every value is checked against what
the program prints about itself."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

FIXTURES = os.environ.get("KEZ_LANGS_FIXTURES", "")
SOURCES = os.path.join(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))), "fixtures")


def source(name):
    """The source file NAME of the fixtures (in the folder of its
    language's programs)."""
    folder = "ada" if name.endswith(".adb") else "langs"
    return os.path.join(SOURCES, folder, name)


def line_of(name, marker):
    return kez_e2e.source_line(source(name), marker)


class ProgramCase(KezTestCase):
    """A session of kez on a program, launched by kez itself or by kezstub
    and reached over the remote protocol."""
    remote = False
    kind = ""

    def program(self, name):
        if name.startswith("ada_"):
            folder = os.path.join(os.environ["KEZ_FIXTURE_DIR"],
                                  "ada-pie" if self.kind else "ada-nopie")
            return os.path.join(folder, name)
        return os.path.join(FIXTURES, name + self.kind)

    def printed(self, name):
        """What the program NAME prints when it runs on its own."""
        run = subprocess.run([self.program(name)], capture_output=True,
                             text=True, timeout=60, cwd=self.cwd)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run.stdout

    def session(self, name, stops, rows):
        """Run the program NAME to the first of the breakpoints STOPS, then
        the ROWS of commands and what each must print (as `command_rows`
        checks them)."""
        # A pattern that spans lines ("(?s)") applies to the whole row.
        rows = [(c, "re: (?s:%s)" % e[len("re: (?s)"):]
                 if e.startswith("re: (?s)") else e) for c, e in rows]
        commands = ["break " + s for s in stops]
        if self.remote:
            port, _ = self.start_stub(self.program(name))
            commands = ["target remote 127.0.0.1:%d" % port] + commands
            commands.append("continue")
        else:
            commands.append("run")
        return self.command_rows(self.program(name), rows, before=commands)


class Pascal:
    def test_globals_at_a_stop_in_the_main_program(self):
        out = self.printed("p_inventory")
        values = dict(re.findall(r"^(\w+)=(.*)$", out, re.M))
        kinds = ["bolt", "nut", "screw", "washer"]
        code, weight, kind = values["item"].split(",")
        present = [k for k, flag in zip(kinds, values["kinds"].split(","))
                   if flag == "TRUE"]
        line = line_of("p_inventory.pas", "stop-here")
        self.session("p_inventory", ["p_inventory.pas:%d" % line], [
            ("print bin", "{%s}" % ", ".join(values["bin"].split(","))),
            ("print bin[2]", values["bin"].split(",")[1]),
            ("ptype bin", "type = array [1..4] of SmallInt"),
            ("whatis bin", "type = TBin"),
            ("print total", values["total"]),
            ("print item", "{code = %s, weight = %s, kind = %s}"
             % (code, weight, kinds[int(kind)])),
            ("print item.weight", weight),
            ("print kinds", "[%s]" % ", ".join(present)),
            ("ptype item", "re: type = TITEM = record *\n    code : SmallInt;"
             "\n    weight : Double;\n    kind : TKind;\nend"),
            ("info locals", "No locals."),
            ("bt", r"re: #0  \$main \(\) at \S*p_inventory\.pas:%d" % line),
        ])

    def test_list_of_indices_subscripts_one_dimension_after_another(self):
        out = self.printed("p_inventory")
        rows = [r.split(",") for r in re.search(r"^grid=(.*)$", out,
                                                re.M).group(1).split(";")]
        line = line_of("p_inventory.pas", "stop-here")
        cells = [("print grid[%d, %d]" % (i, j), v)
                 for i, row in enumerate(rows, 1)
                 for j, v in enumerate(row, 1)]
        self.session("p_inventory", ["p_inventory.pas:%d" % line], cells + [
            ("print grid[2,3]", rows[1][2]),
            ("print grid[2][3]", rows[1][2]),
            ("print grid[2]", "{%s}" % ", ".join(rows[1])),
            ("print grid[1 + 1, 1] - grid[1, 2 * 1]",
             str(int(rows[1][0]) - int(rows[0][1]))),
            ("whatis grid[1, 3]", "type = LongInt"),
            # One index too many subscripts an element.
            ("print grid[1, 2, 3]",
             "error: cannot subscript something of type `LongInt'"),
            ("print grid[1, ]", "error: A syntax error in expression, "
             "near `]'."),
        ])

    def test_function_taking_the_array_and_finish(self):
        out = self.printed("p_inventory")
        values = dict(re.findall(r"^(\w+)=(.*)$", out, re.M))
        line = line_of("p_inventory.pas", "sum-result")
        self.session("p_inventory", ["p_inventory.pas:%d" % line], [
            ("bt", r"re: #0  SumBin \(b=\.\.\., n=4\) at \S*p_inventory\.pas:"
             r"%d\n#1  0x[0-9a-f]+ in \$main \(\) at .*" % line),
            ("print b", "{%s}" % ", ".join(values["bin"].split(","))),
            ("print s", values["total"]),
            ("info locals", "re: (?s).*\ns = %s" % values["total"]),
            ("finish", r"re: (?s).*Value returned is \$\d+ = %s"
             % values["total"]),
        ])


class ObjectiveC:
    def test_message_sends_leave_the_program_whole(self):
        out = self.printed("objc_account")
        number, balance = re.search(r"number=(\d+) balance=(\d+)",
                                    out).groups()
        line = line_of("objc_account.m", "stop-here")
        p = self.session("objc_account", ["objc_account.m:%d" % line], [
            ("print [acc number]", number),
            ("print [acc balance]", balance),
            ("print [acc deposit: 2]", str(int(balance) + 2)),
            # A message the class does not implement is refused; the
            # program is not called.
            ("print [acc withdraw: 1]",
             "error: Target does not respond to this message selector."),
            ("print [[Account withNumber: 5] number]", "5"),
            ("print *acc", r"re: \{\{isa = 0x[0-9a-f]+ <_OBJC_Class_Account>"
             r"\}, number = %s, balance = %d\}" % (number, int(balance) + 2)),
            ("ptype acc", "re: (?s)type = struct Account \\{.*"
             "    int number;\n    int balance;\n\\} \\*"),
            ("info locals", "re: acc = 0x[0-9a-f]+\nkept = %s" % balance),
            ("bt", r"re: #0  main \(\) at \S*objc_account\.m:%d" % line),
            ("continue", "re: (?s).*exited normally.*"),
        ])
        self.assertNotIn("SIGSEGV", p.stdout + p.stderr)

    def test_method_frame_and_finish(self):
        line = line_of("objc_account.m", "in-deposit")
        self.session("objc_account", ["objc_account.m:%d" % line], [
            ("bt", r"re: #0  -\[Account deposit:\] \(self=0x[0-9a-f]+, "
             r"_cmd=0x[0-9a-f]+ <[^>]*>, amount=40\) at "
             r"\S*objc_account\.m:%d\n#1  0x[0-9a-f]+ in main \(\) at .*"
             % line),
            ("print amount", "40"),
            ("print self->number", "17"),
            ("info args", r"re: self = 0x[0-9a-f]+\n"
             r"_cmd = 0x[0-9a-f]+ <[^>]*>\namount = 40"),
            ("finish", r"re: (?s).*Value returned is \$\d+ = 40"),
        ])


class Fortran:
    def test_explicit_shape_dummy(self):
        out = self.printed("f_shapes")
        v = re.search(r"^v=(.*)$", out, re.M).group(1).split()
        line = line_of("f_shapes.f90", "show-here")
        self.session("f_shapes", ["f_shapes.f90:%d" % line], [
            ("print v", "(%s)" % ", ".join(v)),
            ("ptype v", "type = integer(kind=4) (%d)" % len(v)),
            ("print v(2:3)", "(%s)" % ", ".join(v[1:3])),
            ("print v(3)", v[2]),
            ("print n", str(len(v))),
            ("print calls", "1"),
            ("info args", "v = (%s)\nn = %d" % (", ".join(v), len(v))),
            ("info locals", "No locals."),
            ("bt", r"re: #0  geometry::show \(v=\.\.\., n=3\) at "
             r"\S*f_shapes\.f90:%d\n#1  0x[0-9a-f]+ in f_shapes \(\) at "
             r"(?s:.*)" % line),
            ("finish", r"re: (?s).*f_shapes \(\) at \S*f_shapes\.f90:\d+.*"),
        ])

    def test_sections_common_and_derived_type(self):
        out = self.printed("f_shapes")
        mat = [int(x) for x in re.search(r"^mat=(.*)$", out, re.M)
               .group(1).split()]
        # Column-major: element (i, j) is at (j - 1) * 3 + i - 1.
        def at(i, j):
            return str(mat[(j - 1) * 3 + i - 1])
        x, y, cnt, scale, calls = re.search(r"^pt=(.*)$", out,
                                            re.M).group(1).split()
        line = line_of("f_shapes.f90", "main-here")
        columns = " ".join("( %s)" % ", ".join(
            at(i, j) for i in range(1, 4)) for j in range(1, 5))
        self.session("f_shapes", ["f_shapes.f90:%d" % line], [
            ("print mat", "(%s )" % columns),
            ("print mat(2,3)", at(2, 3)),
            ("print mat(2:3,1)", "(%s, %s)" % (at(2, 1), at(3, 1))),
            ("print mat(2,2:4)", "(%s)" % ", ".join(
                at(2, j) for j in range(2, 5))),
            ("print mat(:,3)", "(%s)" % ", ".join(
                at(i, 3) for i in range(1, 4))),
            ("print mat(1,:)", "(%s)" % ", ".join(
                at(1, j) for j in range(1, 5))),
            ("print mat(1:2,1:2)",
             "error: A section may take a range in one dimension only"),
            ("print mat(3:5,1)", "error: no such vector element"),
            ("ptype mat", "type = integer(kind=4) (3,4)"),
            ("print pt", "( %s, %s )" % (x, y)),
            ("print pt%x", x),
            ("ptype pt", "type = Type geometry::point\n"
             "    integer(kind=4) :: x\n    real(kind=4) :: y\n"
             "End Type geometry::point"),
            ("print cnt", cnt),
            ("print scale", scale),
            ("print calls", calls),
            ("info locals", "re: (?s)cnt = %s\nscale = %s\n.*pt = \\( %s, "
             "%s \\)" % (cnt, scale, x, y)),
        ])


class Go:
    def test_goroutine_with_its_job(self):
        out = self.printed("go_workers")
        total, jid, name, tags = re.search(
            r"total=(\d+) id=(\d+) name=(\w+) tags=(\S+)", out).groups()
        tags = tags.split(",")
        line = line_of("go_workers.go", "tally-result")
        send = line_of("go_workers.go", "work-send")
        # Main waits on the channel for this goroutine's sum.
        self.session("go_workers", ["go_workers.go:%d if base == %s"
                                    % (line, jid)], [
            ("bt", r"re: #0  main\.tally \(base=%s, tags=\.\.\.\) at "
             r"\S*go_workers\.go:%d\n#1  0x[0-9a-f]+ in main\.work "
             r"\(j=\.\.\., out=0x[0-9a-f]+\) at \S*go_workers\.go:%d(?s:.*)"
             % (jid, line, send)),
            ("print sum", str(int(jid) + sum(int(t) for t in tags))),
            ("print tags.__values[1]", tags[1]),
            ("print tags.__count", str(len(tags))),
            # Slices are indexed through their elements' pointer.
            ("print tags[1]",
             "error: Structure has no component named operator[]."),
            ("up", r"re: #1  0x[0-9a-f]+ in main\.work .*\n.*"),
            ("print j.Name", 're: 0x[0-9a-f]+ "%s"' % name),
            ("print j.Tags.__values[0]", tags[0]),
            ("ptype j", "type = struct {\n    int ID;\n    string Name;\n"
             "    struct {\n        int *__values;\n        int __count;\n"
             "        int __capacity;\n    } Tags;\n}"),
            ("info args", "re: j = \\{ID = %s, Name = 0x[0-9a-f]+ \"%s\", "
             "Tags = \\{__values = 0x[0-9a-f]+, __count = 2, __capacity = "
             "2\\}\\}\nout = 0x[0-9a-f]+" % (jid, name)),
            ("down", r"re: #0  main\.tally .*\n.*"),
            ("finish", r"re: (?s).*Value returned is \$\d+ = %d"
             % (int(jid) + sum(int(t) for t in tags))),
        ])

    def test_main_after_the_channel(self):
        out = self.printed("go_workers")
        total, jid, name, tags = re.search(
            r"total=(\d+) id=(\d+) name=(\w+) tags=(\S+)", out).groups()
        line = line_of("go_workers.go", "main-print")
        self.session("go_workers", ["go_workers.go:%d" % line], [
            ("print total", total),
            ("print j.ID", jid),
            ("print j.Tags.__values[0]", tags.split(",")[0]),
            ("print jobs.__count", "2"),
            ("print jobs.__values[1].Name", 're: 0x[0-9a-f]+ "%s"' % name),
            ("info locals", "re: (?s).*j = \\{ID = %s, .*" % jid),
            ("bt", r"re: #0  main\.main \(\) at \S*go_workers\.go:%d(?s:.*)"
             % line),
        ])


class D:
    def test_slice_argument_and_finish(self):
        out = self.printed("d_shapes")
        values = dict(re.findall(r"(\w+)=(\S+)", out))
        portions = values["portions"].split(",")
        line = line_of("d_shapes.d", "sum-here")
        self.session("d_shapes", ["d_shapes.d:%d" % line], [
            ("bt", r"re: #0  d_shapes\.sum \(portions=\.\.\.\) at "
             r"\S*d_shapes\.d:%d\n#1  0x[0-9a-f]+ in d_shapes\.D main \(\) at "
             r"(?s:.*)" % line),
            ("print portions", "{%s}" % ", ".join(portions)),
            ("print portions.length", str(len(portions))),
            ("print portions.ptr[1]", portions[1]),
            # Slices are indexed through their elements' pointer.
            ("print portions[1]",
             "error: Structure has no component named operator[]."),
            ("print s", values["total"]),
            ("info locals", "s = %s" % values["total"]),
            ("finish", r"re: (?s).*Value returned is \$\d+ = %s"
             % values["total"]),
        ])

    def test_class_object_and_string(self):
        out = self.printed("d_shapes")
        values = dict(re.findall(r"(\w+)=(\S+)", out))
        line = line_of("d_shapes.d", "main-here")
        self.session("d_shapes", ["d_shapes.d:%d" % line], [
            ("print sq.sides", values["sides"]),
            ("print sq.size", values["size"]),
            ("print *sq", r"re: \{<object\.Object> = \{__vptr = 0x[0-9a-f]+ "
             r"<d_shapes\.Shape\.vtbl\$>, __monitor = 0x0\}, sides = %s, "
             r"size = %s\}" % (values["sides"], values["size"])),
            ("print label", '"%s"' % values["label"]),
            ("print total", values["total"]),
            ("ptype sq", "type = class d_shapes.Shape : public object.Object "
             "{\n  public:\n    int sides;\n    double size;\n\n"
             "    virtual double perimeter();\n"
             "    d_shapes.Shape * __ctor(int, double);\n} *"),
            ("info locals", r"re: total = %s\nlabel = \"%s\"\nportions = "
             r"\{%s\}\nsq = 0x[0-9a-f]+"
             % (values["total"], values["label"],
                values["portions"].replace(",", ", "))),
        ])


class Ada:
    def test_records_arrays_and_the_programs_exception(self):
        out = self.printed("ada_stock")
        total = re.search(r"^Total= (\d+)$", out, re.M).group(1)
        code, qty = re.search(r"^Box= (\d+) (\d+)$", out, re.M).groups()
        nm = kez_e2e.nm_symbols(self.program("ada_stock"))
        line = line_of("ada_stock.adb", "-- STOP")
        p = self.session("ada_stock", ["ada_stock.adb:%d" % line], [
            ("print box", "(code => %s, qty => %s)" % (code, qty)),
            ("print box.qty", qty),
            ("print row", "(4, 8, 15)"),
            ("print row'last", "3"),
            ("print result", total),
            ("ptype box", "type = record\n    code: integer;\n"
             "    qty: natural;\nend record"),
            # The exception declared in the main procedure is listed
            # with the standard ones.
            ("info exceptions stock",
             "re: All Ada exceptions matching regular expression \"stock\":\n"
             "ada_stock.stock_error: 0x[0-9a-f]+"),
            ("info exceptions", "re: All defined Ada exceptions:\n"
             "constraint_error: .*\nprogram_error: .*\nstorage_error: .*\n"
             "tasking_error: .*\nada_stock.stock_error: 0x[0-9a-f]+"),
            ("info locals", "re: (?s).*box = \\(code => %s, qty => %s\\)\n"
             "row = \\(4, 8, 15\\)\nresult = %s\n.*" % (code, qty, total)),
            ("bt", r"re: #0  ada_stock \(\) at \S*ada_stock\.adb:%d" % line),
        ])
        # The address listed is the exception's own.
        listed = re.search(r"ada_stock.stock_error: (0x[0-9a-f]+)",
                           p.stdout).group(1)
        symbol = [a for n, a in nm.items()
                  if n.startswith("ada_stock__stock_error")]
        self.assertEqual(len(symbol), 1, nm)
        offset = int(listed, 16) - symbol[0]
        # A position-independent program is loaded at a page boundary.
        self.assertEqual(offset % 4096, 0)

    def test_switching_tasks(self):
        line = line_of("ada_stock.adb", "-- ADD")
        self.session("ada_stock", ["ada_stock.adb:%d" % line], [
            ("print n", "4"),
            ("info tasks", "re: (?s).*\n    1 +[0-9a-f]+ +\\d+ Waiting on RV "
             "with 2 +main_task\n\\*   2 +[0-9a-f]+ +1 +\\d+ Accepting RV "
             "with 1 +counter"),
            ("task", "[Current task is 2]"),
            ("task 1", r"re: \[Switching to task 1\]\n#\d+ +0x[0-9a-f]+ in "
             r"ada_stock \(\) at \S*ada_stock\.adb:\d+\n.*Counter\.Add.*"),
            ("task", "[Current task is 1]"),
            ("task 2", r"re: \[Switching to task 2\]\n#0  .* at "
             r"\S*ada_stock\.adb:%d\n.*" % line),
            ("print n", "4"),
        ])

    def test_exception_catchpoint_and_finish(self):
        out = self.printed("ada_stock")
        left = re.search(r"^Left= (\d+)$", out, re.M).group(1)
        stop = line_of("ada_stock.adb", "-- STOP")
        take = line_of("ada_stock.adb", "-- TAKE")
        # The program raises its exception in Take (9), then returns from
        # Take (2).
        self.session("ada_stock", ["ada_stock.adb:%d" % stop,
                                   "ada_stock.adb:%d" % take], [
            ("catch exception ada_stock.stock_error",
             "Catchpoint 3: `ada_stock.stock_error' Ada exception"),
            ("continue", r"re: (?s).*Catchpoint 3, ADA_STOCK\.STOCK_ERROR at "
             r"0x[0-9a-f]+ in ada_stock\.take \(n=9\) at \S*ada_stock\.adb:"
             r"%d\n.*raise Stock_Error;.*"
             % line_of("ada_stock.adb", "raise Stock_Error")),
            ("continue", r"re: (?s).*Breakpoint 2, ada_stock\.take \(n=2\) "
             r"at \S*ada_stock\.adb:%d\n.*" % take),
            ("bt", r"re: #0  ada_stock\.take \(n=2\) at \S*ada_stock\.adb:"
             r"%d\n#1  0x[0-9a-f]+ in ada_stock \(\) at .*" % take),
            ("finish", r"re: (?s).*Value returned is \$\d+ = %s" % left),
        ])


LANGUAGES = (Pascal, ObjectiveC, Fortran, Go, D, Ada)


def _make(kind, remote):
    for language in LANGUAGES:
        if language is Pascal and kind:
            continue  # the Pascal compiler links statically only
        name = "%s%s%s" % (language.__name__,
                           "Pie" if kind else "", "OverStub" if remote
                           else "Native")
        globals()[name] = type(name, (language, ProgramCase),
                               {"kind": kind, "remote": remote})


_make("", False)
_make("-pie", False)
_make("", True)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
