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
from e2e_mi import MiSession, fields  # noqa: E402

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                      "fixtures", "ada", "ada_values.adb")


def stop_line():
    with open(SOURCE) as f:
        for number, line in enumerate(f, 1):
            if "-- STOP" in line:
                return number
    raise AssertionError("no stop marker in " + SOURCE)


def children(rec):
    return [c for _, c in fields(rec).get("children", [])]


class AdaVarobjBase:
    kind = None

    def stopped_session(self):
        program = os.path.join(os.environ["KEZ_FIXTURE_DIR"],
                               "ada-" + self.kind, "ada_values")
        s = MiSession(kez_e2e.KEZ, [], self.env, self.cwd)
        self.addCleanup(s.close)
        for c in ("-file-exec-and-symbols " + program,
                  "-inferior-tty-set /dev/null",
                  "-break-insert ada_values.adb:%d" % stop_line()):
            rec, _ = s.command(c)
            self.assertEqual(rec[2], "done", c)
        rec, _ = s.command("-exec-run")
        self.assertEqual(rec[2], "running")
        stop, _ = s.wait_for("*", "stopped")
        s.read_until_prompt()
        self.assertEqual(fields(stop)["reason"], "breakpoint-hit")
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


class AdaVarobjNoPie(AdaVarobjBase, KezTestCase):
    kind = "nopie"


class AdaVarobjPie(AdaVarobjBase, KezTestCase):
    kind = "pie"


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
