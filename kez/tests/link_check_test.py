"""The link check's rules, run on object files compiled from a small fixture
of two layers: a lower module that calls a function and reads a variable
of the upper one (two upward references), an inline function both define
(it belongs to neither), and an upper module that calls down (allowed);
and static objects whose constructors install a hook or register with
another module before main (refused) or only have a destructor run at
exit (allowed)."""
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
     [r"^check-links: 2 upward references from 3 modules$"]),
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
"""), 0, [r"^check-links: 2 upward references from 4 modules$"]),
    ("a module in no layer", FUNCTION + VARIABLE,
     ("other.cc", "int other (void) { return 0; }\n"), 1,
     [r"other\.cc\.o: the module other belongs to no layer"]),
]


class LinkCheckTest(unittest.TestCase):
    def test_cases(self):
        for name, listing, extra, status, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as into:
                os.makedirs(os.path.join(into, "kez"))
                os.makedirs(os.path.join(into, ".ci"))
                check = os.path.join(into, ".ci", "check-links")
                shutil.copy(os.path.join(TOP, ".ci", "check-links"), check)
                with open(os.path.join(into, "kez", "layers.txt"), "w",
                          encoding="utf-8") as f:
                    f.write(LAYERS)
                with open(os.path.join(into, "kez", "upward-references.txt"),
                          "w", encoding="utf-8") as f:
                    f.write(listing)
                sources = dict(SOURCES)
                if extra:
                    sources[extra[0]] = extra[1]
                objects = []
                for rel, text in sources.items():
                    source = os.path.join(into, "src", rel)
                    obj = os.path.join(into, "CMakeFiles", "kez_core.dir",
                                       rel + ".o")
                    os.makedirs(os.path.dirname(source), exist_ok=True)
                    os.makedirs(os.path.dirname(obj), exist_ok=True)
                    with open(source, "w", encoding="utf-8") as f:
                        f.write(text)
                    subprocess.run(["c++", "-c", "-O0", "-o", obj, source],
                                   check=True)
                    objects.append(obj)
                run = subprocess.run([sys.executable, check, *objects],
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, status,
                                 run.stdout + run.stderr)
                lines = run.stdout.splitlines()
                for pattern in expected:
                    self.assertTrue(
                        any(re.search(pattern, line)
                            for line in lines),
                        f"{pattern} not in:\n{run.stdout}")
                if status == 0:
                    self.assertEqual(len(lines), 1, run.stdout)


if __name__ == "__main__":
    unittest.main()
