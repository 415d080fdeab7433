"""C++ functions whose names carry ABI tags ("[abi:cxx11]" on every
function returning std::string, a tag of a class of its own): locations,
regular-expression searches, the type printer and completion take each
name with its tags and without them.  Places are checked against the
fixture's marked lines and nm's addresses."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

FIXTURES = os.environ.get("KEZ_VALUES_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "cplus", "abitags.cc")
PROGRAMS = ("abitags", "abitags-pie")
DESCRIBE = kez_e2e.source_line(SOURCE, "describe-body")
LABEL = kez_e2e.source_line(SOURCE, "label-body")
GET = kez_e2e.source_line(SOURCE, "tagged-get")


def at_line(number, line):
    return (r"re: Breakpoint %d at 0x[0-9a-f]+: file .*abitags\.cc, "
            r"line %d\." % (number, line))


class AbiTags(KezTestCase):
    def test_names_with_and_without_their_tags(self):
        for program in PROGRAMS:
            path = os.path.join(FIXTURES, program)
            # The tags are those of the demangled names.
            nm = subprocess.run(["nm", "-C", path], capture_output=True,
                                text=True, check=True).stdout
            for name in ("Shape::describe[abi:cxx11]() const",
                         "names::label[abi:cxx11](int)",
                         "Tagged[abi:v2]::get() const"):
                self.assertIn(name, nm)
            self.command_rows(path, [
                ("break Shape::describe", at_line(1, DESCRIBE)),
                ("break 'Shape::describe[abi:cxx11]() const'",
                 at_line(2, DESCRIBE)),
                ("break Shape::describe[abi:cxx11]", at_line(3, DESCRIBE)),
                ("break Shape::describe() const", at_line(4, DESCRIBE)),
                ("break abitags.cc:Shape::describe", at_line(5, DESCRIBE)),
                ("break names::label", at_line(6, LABEL)),
                ("break names::label[abi:cxx11](int)", at_line(7, LABEL)),
                ("break Tagged::get", at_line(8, GET)),
                ("break Tagged[abi:v2]::get", at_line(9, GET)),
                ("break Shape::describe[abi:other]",
                 'error: Function "Shape::describe[abi:other]" not '
                 'defined.'),
                # The expressions are basic ones: "(" is itself.
                ("info functions ^Shape::describe() const$",
                 're: All functions matching regular expression '
                 r'"\^Shape::describe\(\) const\$":\n\nFile .*abitags.cc:\n'
                 r'std::string Shape::describe\[abi:cxx11\]\(\) const;'),
                ("info functions ^names::label\\[abi:cxx11\\]",
                 're: All functions matching .*\n\nFile .*abitags.cc:\n'
                 r'std::string names::label\[abi:cxx11\]\(int\);'),
                ("rbreak ^names::label(int)",
                 "re: Breakpoint 10 at 0x[0-9a-f]+: file .*abitags.cc, "
                 "line %d\\.\n" % LABEL
                 + r"std::string names::label\[abi:cxx11\]\(int\);"),
                ("whatis Shape::describe",
                 "type = std::string (const Shape * const)"),
                ("whatis 'names::label[abi:cxx11](int)'",
                 "type = std::string (int)"),
                ("ptype Tagged",
                 "type = struct Tagged {\n    int value;\n  public:\n"
                 "    int get(void) const;\n}"),
                ("complete break Shape::desc",
                 "break Shape::describe[abi:cxx11]() const"),
                ("complete break Shape::describe[abi:c",
                 "break Shape::describe[abi:cxx11]() const"),
                ("complete break names::label[",
                 "break names::label[abi:cxx11](int)"),
                ("complete break Tagged[abi:v2]::g",
                 "break Tagged[abi:v2]::get() const"),
            ], ["set breakpoint pending off"])
            # The breakpoint without the tag stops in the function.
            self.command_rows(path, [
                ("print sides", "4"),
            ], ["break Shape::describe", "run"])


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
