"""Variable objects with Python visualizers through the machine interface:
the printers of fixtures/python/printers.py give the objects of pyprint.c
their text, display hint and children once pretty printing is enabled or
a visualizer is set; updates report children that come and go.  Both the
position-dependent and the position-independent build."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402
from e2e_mi import MiSession, fields, run_to_breakpoint  # noqa: E402

FIXTURES = os.environ.get("KEZ_PYTHON_FIXTURES", "")
SCRIPTS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                       "fixtures", "python")
PROGRAMS = ("pyprint", "pyprint-pie")


def body_line():
    with open(os.path.join(SCRIPTS, "pyprint.c")) as f:
        for number, text in enumerate(f, 1):
            if "/* use-body */" in text:
                return number
    raise AssertionError("no use-body line")


class VisualizerBase:
    program = None

    def stopped_session(self):
        s = MiSession(kez_e2e.KEZ, ["-x", os.path.join(SCRIPTS,
                                                       "printers.py")],
                      self.env, self.cwd)
        self.addCleanup(s.close)
        run_to_breakpoint(self, s, os.path.join(FIXTURES, self.program),
                          "pyprint.c:%d" % body_line())
        return s

    def ok(self, s, command):
        rec, recs = s.command(command)
        self.assertEqual(rec[2], "done", (command, rec))
        return fields(rec)

    def children(self, s, args):
        got = self.ok(s, "-var-list-children --all-values " + args)
        return got, [c for _, c in got.get("children", [])]

    def test_printers_give_text_hints_and_children(self):
        s = self.stopped_session()
        # Before pretty printing is enabled the C rules apply.
        raw = self.ok(s, "-var-create raw * global_table")
        self.assertEqual(raw["numchild"], "3")
        self.assertNotIn("dynamic", raw)
        self.ok(s, "-enable-pretty-printing")
        # Object, its expression, value text, display hint, and children
        # as (expression, value) pairs.
        rows = [
            ("t", "global_table", "{...}", "map",
             [("k0", "7"), ("v0", "[5]"), ("k1", "9"), ("v1", "[4]")]),
            # The array hint numbers the elements: the printer gives
            # them all the same name.
            ("v", "global_vec", "{...}", "array",
             [("0", "4"), ("1", "5"), ("2", "6")]),
            ("l", "global_label", '"bob"', "string", None),
            ("w", "who", '"alice"', "string", None),
        ]
        for obj, expression, value, hint, kids in rows:
            with self.subTest(expression=expression):
                created = self.ok(s, "-var-create %s * %s"
                                  % (obj, expression))
                self.assertEqual(created["value"], value)
                self.assertEqual(created.get("displayhint"), hint)
                self.assertEqual(created["dynamic"], "1")
                if kids is None:
                    continue
                # Children are read only when listed: creating tells
                # only that there are some.
                self.assertEqual(created["numchild"], "0")
                self.assertEqual(created["has_more"], "1")
                listed, got = self.children(s, obj)
                self.assertEqual(listed.get("displayhint"), hint)
                self.assertEqual([(c["exp"], c["value"]) for c in got], kids)
                self.assertEqual([c["name"] for c in got],
                                 [obj + "." + k for k, _ in kids])
                self.assertEqual(listed["has_more"], "0")

        # A range of a long list: has_more tells there is more.
        self.ok(s, "-var-create c * global_counter")
        listed, got = self.children(s, "c 0 3")
        self.assertEqual([(c["name"], c["value"]) for c in got],
                         [("c.c0", "0"), ("c.c1", "1"), ("c.c2", "2")])
        self.assertEqual(listed["has_more"], "1")
        listed, got = self.children(s, "c 248 300")
        self.assertEqual([c["exp"] for c in got], ["c248", "c249"])
        self.assertEqual(listed["has_more"], "0")

    def test_setting_visualizers(self):
        s = self.stopped_session()
        self.ok(s, "-enable-pretty-printing")
        self.ok(s, "-var-create t * global_table")
        self.children(s, "t")
        # None drops the printer: the structure's own fields come back.
        self.ok(s, "-var-set-visualizer t None")
        _, got = self.children(s, "t")
        self.assertEqual([c["exp"] for c in got], ["count", "keys", "names"])
        # A named class becomes the visualizer of another object.
        self.ok(s, "-var-create raw * global_vec")
        self.ok(s, "-var-set-visualizer raw None")
        _, got = self.children(s, "raw")
        self.assertEqual([c["exp"] for c in got], ["len", "items"])
        self.ok(s, "-var-set-visualizer raw VecPrinter")
        listed, got = self.children(s, "raw")
        self.assertEqual(listed["displayhint"], "array")
        self.assertEqual([c["value"] for c in got], ["4", "5", "6"])
        # An expression Python cannot evaluate is an error and leaves the
        # object as it was.
        rec, recs = s.command("-var-set-visualizer raw nosuch")
        self.assertEqual(rec[2], "error")
        self.assertEqual(fields(rec)["msg"],
                         "Could not evaluate visualizer expression: nosuch")
        self.assertTrue(any(r[0] == "&" and "nosuch" in r[3] for r in recs))
        _, got = self.children(s, "raw")
        self.assertEqual([c["value"] for c in got], ["4", "5", "6"])
        rec, _ = s.command("-var-set-visualizer nosuchobj None")
        self.assertEqual(fields(rec)["msg"], "Variable object not found")

    def test_updates_of_visualizer_children(self):
        s = self.stopped_session()
        self.ok(s, "-enable-pretty-printing")
        self.ok(s, '-data-evaluate-expression "global_counter.n = 3"')
        self.ok(s, "-var-create c * global_counter")
        self.ok(s, "-var-create part * global_counter")
        self.children(s, "c")
        self.children(s, "part 0 2")
        self.ok(s, "-var-create v * global_vec")
        self.children(s, "v")
        # More children: the new ones are listed with their values; an
        # object listed up to 2 keeps its range.
        self.ok(s, '-data-evaluate-expression "global_counter.n = 5"')
        changes = self.ok(s, "-var-update --all-values *")["changelist"]
        self.assertEqual([c["name"] for c in changes], ["c"])
        self.assertEqual(changes[0]["new_num_children"], "5")
        self.assertEqual([(c["name"], c["value"])
                          for c in changes[0]["new_children"]],
                         [("c.c3", "3"), ("c.c4", "4")])
        # Fewer children.
        self.ok(s, '-data-evaluate-expression "global_counter.n = 1"')
        changes = self.ok(s, "-var-update --all-values *")["changelist"]
        self.assertEqual([(c["name"], c["new_num_children"])
                          for c in changes],
                         [("part", "1"), ("c", "1")])
        self.assertFalse(any("new_children" in c for c in changes))
        # A changed element is reported as a changed child.
        self.ok(s, '-data-evaluate-expression "global_vec.items[1] = 56"')
        changes = self.ok(s, "-var-update --all-values *")["changelist"]
        self.assertEqual([(c["name"], c["value"]) for c in changes],
                         [("v.1", "56")])


class VisualizerNoPie(VisualizerBase, KezTestCase):
    program = "pyprint"


class VisualizerPie(VisualizerBase, KezTestCase):
    program = "pyprint-pie"


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
