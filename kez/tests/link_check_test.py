"""The link check's rules, run on object files compiled from a small fixture
of two layers: a lower module that calls a function and reads a variable
of the upper one (two upward references), an inline function both define
(it belongs to neither), and an upper module that calls down (allowed);
and static objects whose constructors install a hook or register with
another module before main (refused) or only have a destructor run at
exit (allowed); and a table of functions of an upper module installed in
a variable of a lower one, which the list of tables names, each slot of a
table of one provider counted as an upward reference; a hook (a function
pointer of the lower layer) that an upper module sets, which counts as a
table of one slot, also where the upper module hands its function to a
setter of the lower one; and tables called varying, which need two
providers or a line that names the state without them and a provider
that takes them away again."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

LAYERS = "lower: low*\nupper: up* cli/*\n"
SOURCES = {
    "low-a.cc": """
extern int up_count;
int up_function (int);
inline int shared (int x) { return x + 1; }
int low_function (int x) { return up_function (x) + up_count + shared (x); }
""",
    "up-b.cc": """
int low_function (int);
inline int shared (int x) { return x + 1; }
int up_count = 3;
int up_function (int x) { return low_function (x - 1) + shared (x); }
""",
    "cli/up-c.cc": """
int up_function (int);
int up_caller (void) { return up_function (2); }
""",
}
FUNCTION = "low-a: up_function(int) -- the upper layer defines it\n"
VARIABLE = "low-a: up_count -- the upper layer defines it\n"
HEADER = "# A comment.\n\n"

CASES = [
    # name, list text, extra source (path, text) or None, exit status,
    # lines expected in the output (regular expressions)
    ("both listed", HEADER + FUNCTION + VARIABLE, None, 0,
     [r"^check-links: 2 upward references from 3 modules, 0 slots"]),
    ("the variable not listed", FUNCTION, None, 1,
     [r"low-a \(lower\) refers to up_count, which up-b \(upper\) defines, "
      r"and the list lacks \"low-a: up_count -- reason\"",
      r"^check-links: 2 upward references"]),
    ("the function not listed", VARIABLE, None, 1,
     [r"low-a \(lower\) refers to up_function\(int\), which up-b"]),
    ("a line that no longer names one",
     FUNCTION + VARIABLE + "low-a: up_gone() -- the upper layer\n", None, 1,
     [r"upward-references\.txt:3: \"low-a: up_gone\(\)\" is no longer an "
      r"upward reference: remove the line"]),
    ("a line without its reason", FUNCTION + "low-a: up_count\n", None, 1,
     [r"upward-references\.txt:2: not a \"module: symbol -- reason\" line"]),
    ("a line listed twice", FUNCTION + VARIABLE + VARIABLE, None, 1,
     [r"upward-references\.txt:3: listed twice"]),
    ("a static object that installs a hook before main", FUNCTION + VARIABLE,
     ("up-d.cc", """
void (*up_hook) (int);
static void up_report (int) {}
struct installer { installer () { up_hook = up_report; } } install;
"""), 1,
     [r"^up-d: its static initialisation, which runs before main, takes the "
      r"address of up_report\(int\): a table or hook is installed in a "
      r"start-up phase"]),
    ("a static object that registers itself with another module",
     FUNCTION + VARIABLE,
     ("up-e.cc", """
int low_function (int);
struct registrar { registrar () { low_function (1); } } registration;
"""), 1,
     [r"^up-e: its static initialisation, which runs before main, calls "
      r"low_function\(int\)"]),
    ("a static object whose destructor runs at exit", FUNCTION + VARIABLE,
     ("up-f.cc", """
#include <string>
std::string up_name = "a name longer than the string keeps inside itself";
"""), 0, [r"^check-links: 2 upward references from 4 modules, 0 slots"]),
    ("a module in no layer", FUNCTION + VARIABLE,
     ("other.cc", "int other (void) { return 0; }\n"), 1,
     [r"other\.cc\.o: the module other belongs to no layer"]),
]


TABLE_SOURCES = {
    "low-t.cc": """
struct low_ops { int (*first) (int); int (*second) (int); };
const struct low_ops *low_table;
int low_through_table (int x) { return low_table->first (x); }
""",
    "up-t.cc": """
struct low_ops { int (*first) (int); int (*second) (int); };
extern const struct low_ops *low_table;
static int up_first (int x) { return x; }
static int up_second (int x) { return -x; }
static const struct low_ops up_table = { up_first, up_second };
void up_install (void) { low_table = &up_table; }
""",
}
TABLE = "low_table: 2 -- the upper layer provides it\n"

TABLE_CASES = [
    # name, table list text, limit of the check or None, exit status,
    # lines expected in the output (regular expressions)
    ("a table of one provider listed", TABLE, None, 0,
     [r"^check-links: 2 upward references from 5 modules, 2 slots of "
      r"tables of one provider$"]),
    ("a table of one provider called varying",
     "low_table: varies -- it varies\n", None, 1,
     [r"operation-tables\.txt:1: low_table is installed by up-t alone: a "
      r"table of one provider counts its slots \(\"low_table: 2 -- "
      r"reason\"\), unless the line names the state"]),
    ("a state without the table that names nothing",
     "low_table: varies, unset while -- it varies\n", None, 1,
     [r"operation-tables\.txt:1: not a \"table: slots -- reason\""]),
    ("a table not listed", "", None, 1,
     [r"up-t \(upper\) installs a table of 2 functions in low_table, which "
      r"low-t \(lower\) defines, and the list lacks \"low_table: 2 -- "
      r"reason\""]),
    ("a new slot", "low_table: 1 -- the upper layer provides it\n", None, 1,
     [r"operation-tables\.txt:1: low_table, which up-t provides, has 2 "
      r"slots, not 1: a slot of a table of one provider is an upward "
      r"reference"]),
    ("a slot gone", "low_table: 3 -- the upper layer provides it\n", None, 1,
     [r"has 2 slots, not 3: lower the count"]),
    ("a line that no longer names a table",
     TABLE + "low_gone: 1 -- the upper layer provides it\n", None, 1,
     [r"operation-tables\.txt:2: no module installs a table in low_gone: "
      r"remove the line"]),
    ("references and slots past the limit", TABLE, 3, 1,
     [r"2 upward references and 2 slots of tables of one provider make 4, "
      r"past the limit of 3"]),
]


# A hook: a function pointer of the lower layer that upper modules set, a
# static function (whose address needs no relocation) and a global one.
HOOK_SOURCES = {
    "low-h.cc": """
void (*low_hook) (int);
void low_through_hook (int x) { if (low_hook) low_hook (x); }
""",
    "up-h.cc": """
extern void (*low_hook) (int);
static void up_report (int) {}
void up_install_hook (void) { low_hook = up_report; }
""",
}
SECOND_HOOK_PROVIDER = ("cli/up-i.cc", """
extern void (*low_hook) (int);
void up_other_report (int) {}
void up_install_other_hook (void) { low_hook = up_other_report; }
""")
HOOK = "low_hook: 1 -- the upper layer reports\n"

HOOK_CASES = [
    # name, table list text, extra source or None, exit status, lines
    # expected in the output (regular expressions)
    ("a hook not listed", "", None, 1,
     [r"up-h \(upper\) installs a table of 1 functions in low_hook, which "
      r"low-h \(lower\) defines, and the list lacks \"low_hook: 1 -- "
      r"reason\""]),
    ("a hook listed as a slot", HOOK, None, 0,
     [r"^check-links: 2 upward references from 5 modules, 1 slots"]),
    ("a global function stored in the hook by a second module", HOOK,
     SECOND_HOOK_PROVIDER, 1,
     [r"operation-tables\.txt:1: low_hook is listed with one provider, but "
      r"cli/up-i, up-h install it"]),
    ("a hook two modules set, called varying",
     "low_hook: varies -- the upper layers report\n", SECOND_HOOK_PROVIDER,
     0, [r"^check-links: 2 upward references from 6 modules, 0 slots"]),
]


# A table called varying while a state holds: the objects must show its
# provider taking it away again, by storing null in the variable directly
# or through the lower layer's setter.
UNSET = "low_table: varies, unset while nothing is shown -- it varies\n"
TABLE_TAKEN_AWAY = ("up-r.cc", """
struct low_ops { int (*first) (int); int (*second) (int); };
extern const struct low_ops *low_table;
void up_remove (void) { low_table = nullptr; }
""")
# A lower module's setter that stores the function it is given in its own
# variable: the upper module that passes its function installs a hook.
SETTER_SOURCES = {
    "low-s.cc": """
void (*low_set_hook_target) (int);
void low_set_hook (void (*hook) (int)) { low_set_hook_target = hook; }
void low_through_set_hook (int x) { if (low_set_hook_target) low_set_hook_target (x); }
""",
    "up-s.cc": """
void low_set_hook (void (*hook) (int));
static void up_reported (int) {}
void up_install_through_setter (void) { low_set_hook (up_reported); }
""",
}
SETTER_TAKEN_AWAY = ("up-u.cc", """
void low_set_hook (void (*hook) (int));
void up_remove_through_setter (void) { low_set_hook (nullptr); }
""")
SETTER_UNSET = ("low_set_hook_target: varies, unset while nothing is "
                "shown -- it varies\n")

STATE_CASES = [
    # name, sources added, table list text, exit status, lines expected
    # in the output (regular expressions)
    ("a state the provider never leaves", TABLE_SOURCES, UNSET, 1,
     [r"operation-tables\.txt:1: low_table is installed by up-t, which "
      r"never stores null in it: the lower layer is never without it, so "
      r"\"unset while nothing is shown\" names no state the code enters; "
      r"count its slots \(\"low_table: 2 -- reason\"\)"]),
    ("a state the provider leaves, in another of its modules",
     {**TABLE_SOURCES, TABLE_TAKEN_AWAY[0]: TABLE_TAKEN_AWAY[1]}, UNSET, 1,
     [r"low_table is installed by up-t, which never stores null in it"]),
    ("a state the provider leaves",
     {"low-t.cc": TABLE_SOURCES["low-t.cc"],
      "up-t.cc": TABLE_SOURCES["up-t.cc"]
      + "void up_remove (void) { low_table = nullptr; }\n"}, UNSET, 0,
     [r"2 upward references from 5 modules, 0 slots"]),
    ("a hook set through a setter, not listed", SETTER_SOURCES, "", 1,
     [r"up-s \(upper\) installs a table of 1 functions in "
      r"low_set_hook_target, which low-s \(lower\) defines, and the list "
      r"lacks \"low_set_hook_target: 1 -- reason\""]),
    ("a hook set through a setter, listed", SETTER_SOURCES,
     "low_set_hook_target: 1 -- the upper layer reports\n", 0,
     [r"2 upward references from 5 modules, 1 slots"]),
    ("a hook set through a setter, in a state never left", SETTER_SOURCES,
     SETTER_UNSET, 1,
     [r"low_set_hook_target is installed by up-s, which never stores null"]),
    ("a hook set and taken away through a setter",
     {**SETTER_SOURCES,
      "up-s.cc": SETTER_SOURCES["up-s.cc"]
      + "void up_remove_through_setter (void) { low_set_hook (nullptr); }\n"},
     SETTER_UNSET, 0, [r"2 upward references from 5 modules, 0 slots"]),
]


def run_check(into, listing, tables, sources, limit=None, optimise="-O0"):
    """Run a copy of the check on SOURCES, compiled with OPTIMISE, with
    the lists LISTING and TABLES, and the limit LIMIT when not None."""
    os.makedirs(os.path.join(into, "kez"))
    os.makedirs(os.path.join(into, ".ci"))
    check = os.path.join(into, ".ci", "check-links")
    with open(os.path.join(TOP, ".ci", "check-links"),
              encoding="utf-8") as f:
        text = f.read()
    if limit is not None:
        text = re.sub(r"^UPWARD_LIMIT = \d+$", f"UPWARD_LIMIT = {limit}",
                      text, flags=re.M)
    with open(check, "w", encoding="utf-8") as f:
        f.write(text)
    for name, content in (("layers.txt", LAYERS),
                          ("upward-references.txt", listing),
                          ("operation-tables.txt", tables)):
        with open(os.path.join(into, "kez", name), "w",
                  encoding="utf-8") as f:
            f.write(content)
    objects = []
    for rel, text in sources.items():
        source = os.path.join(into, "src", rel)
        obj = os.path.join(into, "CMakeFiles", "kez_core.dir", rel + ".o")
        os.makedirs(os.path.dirname(source), exist_ok=True)
        os.makedirs(os.path.dirname(obj), exist_ok=True)
        with open(source, "w", encoding="utf-8") as f:
            f.write(text)
        subprocess.run(["c++", "-c", optimise, "-o", obj, source],
                       check=True)
        objects.append(obj)
    return subprocess.run([sys.executable, check, *objects],
                          capture_output=True, text=True)


class LinkCheckTest(unittest.TestCase):
    def expect(self, run, status, expected):
        self.assertEqual(run.returncode, status, run.stdout + run.stderr)
        lines = run.stdout.splitlines()
        for pattern in expected:
            self.assertTrue(any(re.search(pattern, line) for line in lines),
                            f"{pattern} not in:\n{run.stdout}")
        if status == 0:
            self.assertEqual(len(lines), 1, run.stdout)

    def test_cases(self):
        for name, listing, extra, status, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as into:
                sources = dict(SOURCES)
                if extra:
                    sources[extra[0]] = extra[1]
                self.expect(run_check(into, listing, "", sources), status,
                            expected)

    def test_tables(self):
        for name, tables, limit, status, expected in TABLE_CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as into:
                self.expect(run_check(into, FUNCTION + VARIABLE, tables,
                                      {**SOURCES, **TABLE_SOURCES}, limit),
                            status, expected)

    def test_hooks(self):
        for name, tables, extra, status, expected in HOOK_CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as into:
                sources = {**SOURCES, **HOOK_SOURCES}
                if extra:
                    sources[extra[0]] = extra[1]
                self.expect(run_check(into, FUNCTION + VARIABLE, tables,
                                      sources),
                            status, expected)

    def test_states(self):
        # The debugger is built optimised, its fixtures here both ways.
        for optimise in ("-O0", "-O2"):
            for name, extra, tables, status, expected in STATE_CASES:
                with self.subTest(name, optimise=optimise), \
                        tempfile.TemporaryDirectory() as into:
                    self.expect(run_check(into, FUNCTION + VARIABLE, tables,
                                          {**SOURCES, **extra},
                                          optimise=optimise),
                                status, expected)


if __name__ == "__main__":
    unittest.main()
