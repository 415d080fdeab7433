"""Variable objects of an Ada program through the machine interface:
array elements named by their index images, records with the parent part
of a type extension flattened and the tag hidden, access values and array
descriptors with one ".all" child, strings with their text; each path
expression is evaluated back to the child's value.  Position-dependent
build first, then the position-independent one."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402
from e2e_mi import MiSession, fields, run_to_breakpoint  # noqa: E402

SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "ada", "ada_values.adb")


def stop_line(source=SOURCE):
    with open(source) as f:
        for number, line in enumerate(f, 1):
            if "-- STOP" in line:
                return number
    raise AssertionError("no stop marker in " + source)


def children(rec):
    return [c for _, c in fields(rec).get("children", [])]


class AdaVarobjBase:
    kind = None

    def stopped_session(self, program="ada_values", source=SOURCE):
        """A session stopped at the stop marker of SOURCE in PROGRAM (a
        path below the folder of this kind's Ada programs)."""
        program = os.path.join(os.environ["KEZ_FIXTURE_DIR"],
                               "ada-" + self.kind, program)
        s = MiSession(kez_e2e.KEZ, [], self.env, self.cwd)
        self.addCleanup(s.close)
        run_to_breakpoint(self, s, program,
                          "%s:%d" % (os.path.basename(source),
                                     stop_line(source)))
        return s

    def create(self, s, name, expression):
        rec, _ = s.command("-var-create %s * %s" % (name, expression))
        self.assertEqual(rec[2], "done", rec)
        return fields(rec)

    def list_children(self, s, name):
        rec, _ = s.command("-var-list-children --all-values " + name)
        self.assertEqual(rec[2], "done", rec)
        return children(rec)

    def evaluate(self, s, expression):
        rec, _ = s.command("-data-evaluate-expression " + expression)
        self.assertEqual(rec[2], "done", (expression, rec))
        return fields(rec)["value"]

    def test_children_paths_and_values(self):
        s = self.stopped_session()
        # Object, its expression, its value text, and its children as
        # (name, value) pairs, None for a child without a value.
        rows = [
            ("n", "nums", "[5]", [("1", "10"), ("2", "20"), ("3", "30"),
                                  ("4", "40"), ("5", "50")]),
            ("s", "shades", "[3]", [("red", "5"), ("green", "6"),
                                    ("blue", "7")]),
            ("w", "where", "{...}", [("x", "3"), ("y", "4")]),
            ("p", "pet", None, [("legs", "4"), ("good", "true")]),
            ("t", "table", "[2]", [("1", "[3]"), ("2", "[3]")]),
            ("h", "heap", None, [("heap.all", "[3]")]),
            ("z", "null_heap", "0x0", [("null_heap.all", "[0]")]),
            ("e", "empty", "[0]", []),
            ("nm", "name", '[3] "kez"', [("1", "107 'k'"), ("2", "101 'e'"),
                                         ("3", "122 'z'")]),
        ]
        for obj, expression, value, kids in rows:
            with self.subTest(expression=expression):
                created = self.create(s, obj, expression)
                if value is not None:
                    self.assertEqual(created["value"], value)
                self.assertEqual(created["numchild"], str(len(kids)))
                got = self.list_children(s, obj)
                self.assertEqual([(c["exp"], c.get("value")) for c in got],
                                 kids)
                for c in got:
                    self.assertEqual(c["name"], obj + "." + c["exp"])
                    self.assertIn("type", c)

        # Each path expression names the same object as the child.
        paths = [
            ("n.3", "(nums)(3)", "30"),
            ("s.blue", "(shades)(pck.color'(blue))", "7"),
            ("w.y", "(where).y", "4"),
            ("p.good", "(pet).good", "true"),
            ("h.heap.all", "(heap).all", "(7, 8, 9)"),
        ]
        for child, path, value in paths:
            with self.subTest(child=child):
                rec, _ = s.command("-var-info-path-expression " + child)
                self.assertEqual(fields(rec)["path_expr"], path)
                self.assertEqual(self.evaluate(s, path), value)

        # Grandchildren: the rows of a two-dimensional array and the
        # elements an array descriptor designates.
        got = self.list_children(s, "t.2")
        self.assertEqual([c["value"] for c in got], ["4", "5", "6"])
        rec, _ = s.command("-var-info-path-expression t.2.3")
        path = fields(rec)["path_expr"]
        self.assertEqual(path, "((table)(2))(3)")
        self.assertEqual(self.evaluate(s, path), "6")
        got = self.list_children(s, "h.heap.all")
        self.assertEqual([(c["exp"], c["value"]) for c in got],
                         [("1", "7"), ("2", "8"), ("3", "9")])

        # A null access value: the designated object has a type but no
        # value.
        got = self.list_children(s, "z")
        self.assertEqual(got[0]["type"], "pck.int_array")
        rec, _ = s.command("-var-evaluate-expression z.null_heap.all")
        self.assertEqual(fields(rec)["value"], "[0]")

    def test_thin_pointer_children(self):
        # Accesses held in one address, the bounds before the elements:
        # one ".all" child, the array with the bounds of the object.
        s = self.stopped_session(
            os.path.join("encoded", "ada_encoded"),
            os.path.join(os.path.dirname(SOURCE), "ada_encoded.adb"))
        rows = [
            ("i", "ti", "array (3 .. 5) of integer", "[3]",
             ["10", "20", "30"]),
            ("s", "ts", "array (1 .. 4) of character", '[4] "thin"',
             ["116 't'", "104 'h'", "105 'i'", "110 'n'"]),
            ("t", "tt", "array (1 .. 2, 1 .. 3) of integer", "[2]",
             ["[3]", "[3]"]),
            # A null pointer: the designated array has no elements.
            ("z", "tn", "string", "[0]", []),
        ]
        for obj, expression, all_type, all_value, elements in rows:
            with self.subTest(expression=expression):
                created = self.create(s, obj, expression)
                self.assertEqual(created["numchild"], "1")
                got = self.list_children(s, obj)
                self.assertEqual([(c["exp"], c["type"], c["value"])
                                  for c in got],
                                 [(expression + ".all", all_type,
                                   all_value)])
                got = self.list_children(s, "%s.%s.all" % (obj, expression))
                self.assertEqual([c["value"] for c in got], elements)
        got = self.list_children(s, "t.tt.all.2")
        self.assertEqual([c["value"] for c in got], ["8", "9", "10"])
        rec, _ = s.command("-var-info-path-expression i.ti.all.4")
        path = fields(rec)["path_expr"]
        self.assertEqual(path, "((ti).all)(4)")
        self.assertEqual(self.evaluate(s, path), "20")

        # The aliased object is the array itself.
        created = self.create(s, "w", "word")
        self.assertEqual((created["type"], created["value"]),
                         ("array (1 .. 7) of character", '[7] "aliased"'))

    def test_string_formats_and_updates(self):
        s = self.stopped_session()
        self.create(s, "nm", "name")
        for fmt, want in (("natural", '[3] "kez"'), ("hexadecimal", "[3]")):
            with self.subTest(format=fmt):
                rec, _ = s.command("-var-evaluate-expression -f %s nm" % fmt)
                self.assertEqual(fields(rec)["value"], want)
        # Nothing has run: no object changed.
        self.create(s, "p", "pet")
        self.list_children(s, "p")
        rec, _ = s.command("-var-update --all-values *")
        self.assertEqual(fields(rec)["changelist"], [])
        # A component changed through the debugger shows in the next
        # update.
        self.evaluate(s, '"where.x := 11"')
        self.create(s, "w", "where")
        self.list_children(s, "w")
        self.evaluate(s, '"where.y := 12"')
        rec, _ = s.command("-var-update --all-values *")
        changes = [c for c in fields(rec)["changelist"]]
        self.assertEqual([(c["name"], c["value"]) for c in changes],
                         [("w.y", "12")])

    def test_packed_array_children(self):
        # Elements of packed arrays are unpacked from their bits, as
        # print shows them.
        bools = ["true", "false", "true", "false", "true", "false", "false",
                 "false", "false", "false"]
        s = self.stopped_session()
        self.create(s, "pk", "packed")
        got = self.list_children(s, "pk")
        self.assertEqual([(c["exp"], c["value"]) for c in got],
                         list(zip([str(i) for i in range(1, 11)], bools)))
        s.close()

        s = self.stopped_session(
            os.path.join("encoded", "ada_encoded"),
            os.path.join(os.path.dirname(SOURCE), "ada_encoded.adb"))
        rows = [
            ("f", "f", ["true", "false", "true"] + ["false"] * 8 + ["true"]),
            ("t", "t", ["0", "1", "2", "3", "4", "5", "6", "7", "0", "7"]),
            ("s", "s", ["-4", "-1", "0", "1", "3", "-2"]),
            ("b", "bits", ["false", "true", "false", "true"]
             + ["false"] * 8),
        ]
        for obj, expression, values in rows:
            with self.subTest(expression=expression):
                self.create(s, obj, expression)
                got = self.list_children(s, obj)
                self.assertEqual([c["value"] for c in got], values)
        # Names are the indexes, from the array's own low bound.
        self.assertEqual([c["exp"] for c in self.list_children(s, "t")],
                         [str(i) for i in range(10)])
        # Through a thin pointer, and packed records.
        self.create(s, "tb", "tb")
        self.list_children(s, "tb")
        got = self.list_children(s, "tb.tb.all")
        self.assertEqual([c["value"] for c in got],
                         ["true", "false", "true", "true", "false"])
        self.create(s, "p", "p")
        self.list_children(s, "p")
        got = self.list_children(s, "p.3")
        self.assertEqual([(c["exp"], c["value"]) for c in got],
                         [("a", "7"), ("b", "true")])
        got = self.list_children(s, "p.2")
        self.assertEqual([(c["exp"], c["value"]) for c in got],
                         [("a", "2"), ("b", "false")])


def marker_line(marker):
    path = os.path.join(os.path.dirname(SOURCE), "ada_exceptions.adb")
    with open(path) as f:
        for number, line in enumerate(f, 1):
            if "-- " + marker in line:
                return number
    raise AssertionError(marker)


class AdaCatchpointsBase:
    """Ada exception and assertion catchpoints made through the machine
    interface, and the program's exceptions listed as a table."""
    kind = None

    def program(self):
        return os.path.join(os.environ["KEZ_FIXTURE_DIR"],
                            "ada-" + self.kind, "ada_exceptions")

    def session(self):
        s = MiSession(kez_e2e.KEZ, [], self.env, self.cwd)
        self.addCleanup(s.close)
        for c in ("-file-exec-and-symbols " + self.program(),
                  "-inferior-tty-set /dev/null"):
            rec, _ = s.command(c)
            self.assertEqual(rec[2], "done", c)
        return s

    def resume(self, s, command):
        rec, _ = s.command(command)
        self.assertEqual(rec[2], "running", command)
        stop, _ = s.wait_for("*", "stopped")
        s.read_until_prompt()
        return fields(stop)

    def test_catchpoints_stop_where_the_program_raises(self):
        s = self.session()
        # Without a run time to stop in there is nothing to insert.
        rec, _ = s.command("-catch-exception")
        self.assertEqual(fields(rec)["msg"], "Unable to insert catchpoint. "
                         "Try to start the program first.")
        s.command("-break-insert ada_exceptions")
        self.assertEqual(self.resume(s, "-exec-run")["reason"],
                         "breakpoint-hit")
        cases = [
            ("-catch-exception -e constraint_error",
             {"number": "2", "type": "catchpoint", "disp": "keep",
              "enabled": "y"}),
            ("-catch-assert -t", {"number": "3", "disp": "del"}),
            ("-catch-exception -u -d", {"number": "4", "enabled": "n"}),
            ("-catch-exception -c 1=2", {"number": "5", "cond": "1=2"}),
        ]
        for command, want in cases:
            rec, recs = s.command(command)
            self.assertEqual(rec[2], "done", (command, rec))
            self.assertFalse(any(r[0] == "=" and r[2] == "breakpoint-created"
                                 for r in recs), command)
            bkpt = fields(rec)["bkpt"]
            self.assertEqual({k: bkpt.get(k) for k in want}, want, command)
        errors = [
            ("-catch-exception -e Foo -u",
             '"-e" and "-u" are mutually exclusive'),
            ("-catch-assert foo", "Invalid argument: foo"),
            ("-catch-assert -u", "-catch-assert: Unknown option ``u''"),
            ("-catch-exception -c",
             "-catch-exception: Option -c requires an argument"),
        ]
        for command, message in errors:
            rec, _ = s.command(command)
            self.assertEqual(rec[2], "error", command)
            self.assertEqual(fields(rec)["msg"], message, command)

        # The named one skips Pck.Oops and stops at Constraint_Error; the
        # temporary assertion catchpoint stops once and goes; the
        # disabled one for unhandled exceptions and the one whose
        # condition never holds never stop.
        stops = []
        for _ in range(2):
            stop = self.resume(s, "-exec-continue")
            stops.append((stop["bkptno"], stop.get("exception-name"),
                          stop["frame"]["line"]))
        self.assertEqual(stops, [
            ("2", "CONSTRAINT_ERROR", str(marker_line("RAISE CE"))),
            ("3", None, str(marker_line("ASSERT"))),
        ])
        rec, _ = s.command("-break-list")
        numbers = [b[1]["number"]
                   for b in fields(rec)["BreakpointTable"]["body"]]
        self.assertEqual(numbers, ["1", "2", "4", "5"])
        # Program_Error goes unhandled: the program exits with a failure.
        self.assertEqual(self.resume(s, "-exec-continue")["reason"],
                         "exited")

    def test_exceptions_table(self):
        s = self.session()
        symbols = kez_e2e.nm_symbols(self.program())
        # The standard exceptions live in the shared run time: list them
        # once it is loaded.
        s.command("-break-insert ada_exceptions")
        self.resume(s, "-exec-run")
        rec, _ = s.command("-info-ada-exceptions oops")
        table = fields(rec)["ada-exceptions"]
        self.assertEqual([h["col_name"] for h in table["hdr"]],
                         ["name", "address"])
        self.assertEqual([r["name"] for r in table["body"]], ["pck.oops"])
        if self.kind == "nopie":
            self.assertEqual(int(table["body"][0]["address"], 16),
                             symbols["pck__oops"])
        rec, _ = s.command("-info-ada-exceptions")
        names = [r["name"] for r in fields(rec)["ada-exceptions"]["body"]]
        for name in ("constraint_error", "program_error", "pck.oops"):
            self.assertIn(name, names)
        rec, _ = s.command("-info-ada-exceptions ^zz")
        self.assertEqual(fields(rec)["ada-exceptions"]["body"], [])
        rec, _ = s.command("-info-ada-exceptions a b")
        self.assertEqual(fields(rec)["msg"],
                         "Usage: -info-ada-exceptions [REGEXP]")


class AdaTasksMi(KezTestCase):
    """The Ada task table through the machine interface."""

    def test_task_table(self):
        program = os.path.join(os.environ["KEZ_FIXTURE_DIR"], "ada-nopie",
                               "ada_tasks")
        source = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                              "fixtures", "ada", "ada_tasks.adb")
        with open(source) as f:
            line = next(n for n, text in enumerate(f, 1) if "-- STOP" in text)
        s = MiSession(kez_e2e.KEZ, [], self.env, self.cwd)
        self.addCleanup(s.close)
        for c in ("-file-exec-and-symbols " + program,
                  "-inferior-tty-set /dev/null",
                  "-break-insert ada_tasks.adb:%d" % line):
            rec, _ = s.command(c)
            self.assertEqual(rec[2], "done", c)
        rec, _ = s.command("-exec-run")
        self.assertEqual(rec[2], "running")
        s.wait_for("*", "stopped")
        s.read_until_prompt()
        rec, _ = s.command("-ada-task-info")
        table = fields(rec)["tasks"]
        self.assertEqual([h["col_name"] for h in table["hdr"]],
                         ["current", "id", "task-id", "parent-id",
                          "priority", "state", "name"])
        rows = [(r.get("current"), r["id"], r.get("parent-id"), r["name"])
                for r in table["body"]]
        self.assertEqual(rows[:3], [("*", "1", None, "main_task"),
                                    (None, "2", "1", "first"),
                                    (None, "3", "1", "second")])
        rec, _ = s.command("-ada-task-info 2")
        self.assertEqual([r["name"] for r in fields(rec)["tasks"]["body"]],
                         ["first"])
        rec, _ = s.command("-ada-task-info 1 2")
        self.assertEqual(fields(rec)["msg"], "Invalid MI command")


class AdaCatchpointsNoPie(AdaCatchpointsBase, KezTestCase):
    kind = "nopie"


class AdaCatchpointsPie(AdaCatchpointsBase, KezTestCase):
    kind = "pie"


class AdaVarobjNoPie(AdaVarobjBase, KezTestCase):
    kind = "nopie"


class AdaVarobjPie(AdaVarobjBase, KezTestCase):
    kind = "pie"


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
