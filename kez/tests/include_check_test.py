"""The include check's rules of the access list and of the README's table
of layers, run on a copy of kez/ and kezstub/ with one change each: a list
that grows or shrinks against the count the check holds, a listed function
that no lower layer uses, a variable that points to a function, which is
listed under its own name, and tables added to the README."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# A function of the targets layer that the symbol tables call through the
# access header, with its definition and its caller.
DECLARATION = "void target_flush_for_test (void);\n"
LINE = "btrace-access.h: target_flush_for_test\n"
DEFINITION = "\nvoid\ntarget_flush_for_test (void)\n{\n}\n"
LOWER_CALL = "\nstatic void\nflush_for_test (void)\n{\n  target_flush_for_test ();\n}\n"
# The same as a variable that points to a function.
POINTER_DECLARATION = "extern void (*target_flush_hook_for_test) (void);\n"
POINTER_LINE = "btrace-access.h: target_flush_hook_for_test\n"
POINTER_DEFINITION = "\nvoid (*target_flush_hook_for_test) (void);\n"
POINTER_LOWER_USE = ("\nstatic void\nflush_hook_for_test (void)\n{\n"
                     "  target_flush_hook_for_test ();\n}\n")

CASES = [
    # name, appended (file below kez/ or .ci/, text), limit raised by,
    # faults expected (an empty list: the check passes)
    ("unchanged", [], 0, []),
    ("a new line with its declaration",
     [("btrace-access.h", DECLARATION), ("access-declarations.txt", LINE),
      ("target.cc", DEFINITION), ("symtab.cc", LOWER_CALL)], 0,
     [r"access-declarations\.txt:\d+: lists (\d+) functions, more than the "
      r"\d+ it held"]),
    ("the count raised with it",
     [("btrace-access.h", DECLARATION), ("access-declarations.txt", LINE),
      ("target.cc", DEFINITION), ("symtab.cc", LOWER_CALL)], 1, []),
    ("a list shorter than the count", [], 1,
     [r"access-declarations\.txt:1: lists \d+ functions: lower "
      r"ACCESS_LIST_LIMIT"]),
    ("a listed function called only from above",
     [("btrace-access.h", DECLARATION), ("access-declarations.txt", LINE),
      ("target.cc", DEFINITION), ("infrun.cc", LOWER_CALL)], 1,
     [r"\"btrace-access\.h: target_flush_for_test\": no layer below the "
      r"targets layer, which defines it, uses it"]),
    ("a function-pointer variable listed by its name",
     [("btrace-access.h", POINTER_DECLARATION),
      ("access-declarations.txt", POINTER_LINE),
      ("target.cc", POINTER_DEFINITION), ("symtab.cc", POINTER_LOWER_USE)],
     1, []),
    ("a function-pointer variable not listed",
     [("btrace-access.h", POINTER_DECLARATION),
      ("target.cc", POINTER_DEFINITION), ("symtab.cc", POINTER_LOWER_USE)],
     0,
     [r"btrace-access\.h:\d+: declares target_flush_hook_for_test, which "
      r"kez/access-declarations\.txt does not list"]),
    # The README's other tables are not the layers'; rows under a header
    # of the layers' table are.
    ("another table in the README",
     [("README.md", "\n| read | file |\n|---|---|\n| 1 | `main.cc` |\n")], 0,
     []),
    ("a row added to the table of layers",
     [("README.md", "\n| layer | what | modules |\n|---|---|---|\n"
                    "| extra | nothing | `no-such-module` |\n")], 0,
     [r"README\.md:1: the table of layers differs from kez/layers\.txt"]),
]


def copy_tree(into):
    """The files the check reads, below INTO."""
    def ignore(folder, names):
        return [n for n in names
                if n in ("build", "fixtures", "corpus")
                or (os.path.isfile(os.path.join(folder, n))
                    and not n.endswith((".h", ".cc", ".def", ".y", ".txt",
                                        ".md")))]
    for part in ("kez", "kezstub"):
        shutil.copytree(os.path.join(TOP, part), os.path.join(into, part),
                        ignore=ignore)
    os.makedirs(os.path.join(into, ".ci"))
    shutil.copy(os.path.join(TOP, ".ci", "check-includes"),
                os.path.join(into, ".ci"))


class AccessListTest(unittest.TestCase):
    def test_cases(self):
        for name, appended, raise_by, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as into:
                copy_tree(into)
                for rel, text in appended:
                    with open(os.path.join(into, "kez", rel), "a",
                              encoding="utf-8") as f:
                        f.write(text)
                check = os.path.join(into, ".ci", "check-includes")
                with open(check, encoding="utf-8") as f:
                    script = f.read()
                script = re.sub(
                    r"^ACCESS_LIST_LIMIT = (\d+)$",
                    lambda m: f"ACCESS_LIST_LIMIT = {int(m.group(1)) + raise_by}",
                    script, count=1, flags=re.M)
                with open(check, "w", encoding="utf-8") as f:
                    f.write(script)
                run = subprocess.run([sys.executable, check],
                                     capture_output=True, text=True)
                faults = run.stdout.splitlines()
                self.assertEqual(run.returncode, 1 if expected else 0,
                                 run.stdout + run.stderr)
                self.assertEqual(len(faults), len(expected), run.stdout)
                for pattern, fault in zip(expected, faults):
                    self.assertRegex(fault, pattern)


if __name__ == "__main__":
    unittest.main()
