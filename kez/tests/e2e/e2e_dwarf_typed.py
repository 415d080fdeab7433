"""Typed values in DWARF: location expressions with typed operations
(described with their base type's name, evaluated with that type) on a
gcc -O2 program checked against readelf, and C++ rvalue references in
casts, type printing and "set print object on"."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_DWARF_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "dwarf", "typed.c")


def line_of(marker):
    with open(SOURCE) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


class DwarfTyped(KezTestCase):
    def kez(self, program, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv += ["--args", os.path.join(FIXTURES, program)]
        return self.run_kez(*argv, timeout=60)

    def test_typed_operations_name_their_base_type(self):
        for program in ("typed-O2", "typed-O2-pie"):
            with self.subTest(program=program):
                loc = subprocess.run(
                    ["readelf", "--debug-dump=loc",
                     os.path.join(FIXTURES, program)],
                    capture_output=True, text=True, check=True).stdout
                m = re.search(r"DW_OP_GNU_regval_type: \d+ \((\w+)\) "
                              r"<0x([0-9a-f]+)>", loc)
                self.assertIsNotNone(m, loc)
                reg, offset = m.group(1), m.group(2)
                p = self.kez(program, "info scope scale")
                self.assertIn("DW_OP_GNU_regval_type<double [0x%s]> [$%s]"
                              % (offset, reg), p.stdout)

    def test_value_known_through_a_typed_entry_value(self):
        # After the second call x lives only as its value at entry, a
        # double in a register: the fixture passes 2.5.
        for program in ("typed-O2", "typed-O2-pie"):
            with self.subTest(program=program):
                p = self.kez(program,
                             "break typed.c:%d" % line_of("scale-return"),
                             "run", "print x", "print x * 2")
                self.assertRegex(p.stdout, r"\$1 = 2\.5\n\$2 = 5\n")

    def test_rvalue_references(self):
        p = self.kez("types-plain", "break take", "run",
                     "echo <arg>\\n", "print value", "up",
                     "echo <cast>\\n", "print (int&&)x",
                     "whatis (int &&) x", "ptype int&&",
                     "ptype int*&&", "print x && 1",
                     "echo <object>\\n", "set print object on",
                     "print (shapes::base&&)unit_square",
                     "print (shapes::base&)unit_square",
                     "whatis (shapes::base&&)unit_square", "echo <end>\\n")
        out = p.stdout
        arg = out[out.index("<arg>"):out.index("<cast>")]
        self.assertRegex(arg, r"\$1 = \(int &&\) @0x[0-9a-f]+: 20\n")
        cast = out[out.index("<cast>"):out.index("<object>")]
        self.assertRegex(cast, r"\$2 = \(int &&\) @0x[0-9a-f]+: 20\n"
                         r"type = int &&\ntype = int &&\n"
                         r"type = int \*&&\n\$3 = true\n")
        obj = out[out.index("<object>"):out.index("<end>")]
        self.assertRegex(obj, r"\$4 = \(shapes::rect &&\) @0x[0-9a-f]+: ")
        self.assertRegex(obj, r"\$5 = \(shapes::rect &\) @0x[0-9a-f]+: ")
        self.assertIn("type = /* real type = shapes::rect && */\n"
                      "shapes::base &&\n", obj)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
