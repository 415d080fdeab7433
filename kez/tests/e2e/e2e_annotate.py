"""End-to-end tests of annotations: the markers a program that drives the
console finds around a stop, a frame, a value and the breakpoint table,
at levels 1 and 2."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.path.abspath(os.environ.get("KEZ_STACK_FIXTURES", ""))
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "mi", "mi.c")
PROGRAMS = ("mi", "mi-pie")
MARK = "\n\032\032"


def line_of(marker):
    with open(SOURCE) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


def offset_of(line):
    with open(SOURCE, "rb") as f:
        return sum(len(l) for l in f.readlines()[:line - 1])


def addr2line(program, address, base):
    out = subprocess.run(["addr2line", "-e", program, hex(address - base)],
                         capture_output=True, text=True, check=True).stdout
    path, line = out.strip().rsplit(":", 1)
    return os.path.basename(path), int(line.split()[0])


class Annotations(KezTestCase):
    def kez(self, program, level, *commands):
        argv = ["-batch", "-nx", "--annotate=%d" % level, "-iex",
                "set debug-file-directory /nonexistent",
                "-ex", "break helper", "-ex", "run"]
        for c in commands:
            argv += ["-ex", c]
        argv.append(os.path.join(FIXTURES, program))
        return self.run_kez(*argv, timeout=60)

    def test_level_two_around_a_stop(self):
        line = line_of("helper-body")
        for name in PROGRAMS:
            with self.subTest(program=name):
                program = os.path.join(FIXTURES, name)
                out = self.kez(name, 2, "print a", "info breakpoints",
                               "print nosuch")
                text = out.stdout
                order = ["starting", "breakpoint 1", "frame-begin 0 ",
                         "frame-function-name", "frame-args", "arg-begin",
                         "arg-name-end", "arg-value -", "arg-end",
                         "frame-source-begin", "frame-source-file",
                         "frame-source-line", "frame-end", "source ",
                         "stopped", "value-history-begin 1 -",
                         "value-history-value", "value-history-end",
                         "breakpoints-headers", "field 0",
                         "breakpoints-table", "record",
                         "breakpoints-table-end"]
                pos = 0
                for mark in order:
                    found = text.find(MARK + mark, pos)
                    self.assertGreaterEqual(found, 0, mark)
                    pos = found
                m = re.search(MARK + r"source (\S+):(\d+):(\d+):(beg|middle):"
                              r"(0x[0-9a-f]+)\n", text)
                self.assertIsNotNone(m)
                self.assertEqual(int(m.group(2)), line)
                self.assertEqual(int(m.group(3)), offset_of(line))
                self.assertEqual(m.group(4), "beg")
                address = int(m.group(5), 16)
                begin = re.search(MARK + r"frame-begin 0 (0x[0-9a-f]+)\n",
                                  text)
                self.assertEqual(int(begin.group(1), 16), address)
                # The PIE program runs at a load bias: the breakpoint's
                # address before the run gives it.
                static = re.search(r"Breakpoint 1 at (0x[0-9a-f]+)",
                                   text).group(1)
                static = int(static, 16)
                base = 0
                if name != "mi":
                    self.assertEqual(static & 0xfff, address & 0xfff)
                    base = address - static
                self.assertEqual(addr2line(program, address, base),
                                 ("mi.c", line))
                # The source text itself is replaced by the marker.
                self.assertNotIn("int inner = a * 2;", text)
                self.assertIn(MARK + "error-begin\n", out.stderr)

    def test_level_two_around_fields_and_elements(self):
        # Each printed structure field and each run of array elements is
        # wrapped in its records, in the C, Pascal and Ada printers (Ada
        # packed arrays have a loop of their own).
        def field(name, sep, value):
            return ("%sfield-begin -\n%s%sfield-name-end\n%s%sfield-value\n"
                    "%s%sfield-end\n" % (MARK, name, MARK, sep, MARK, value,
                                          MARK))

        def elements(*parts):
            return ("%sarray-section-begin 0 -\n%s%sarray-section-end\n"
                    % (MARK, "".join(parts), MARK))

        def elt(sep, value):
            return "%s%s%selt\n" % (sep, value, MARK)

        def rep(sep, value, count):
            return ("%s%s%selt-rep %d\n <repeats %d times>%selt-rep-end\n"
                    % (sep, value, MARK, count, count, MARK))

        ada = os.path.join(os.environ["KEZ_FIXTURE_DIR"], "ada-nopie",
                           "encoded", "ada_encoded")
        pascal = os.path.join(os.environ["KEZ_LANGS_FIXTURES"], "p_globals")
        cases = [
            (os.path.join(FIXTURES, "mi"),
             ["break helper", "run", "up"], "print p",
             "{" + field("x", " = ", "42") + ", " + field("y", " = ", "2")
             + "}"),
            (os.path.join(FIXTURES, "mi"),
             ["break helper", "run", "up", "set var arr[2] = 20",
              "set print repeats 1"], "print arr",
             "{" + elements(elt("", "10"), rep(", ", "20", 2)) + "}"),
            (pascal, ["set language pascal"], "print gpoint",
             "{" + field("X", " = ", "0") + ", " + field("Y", " = ", "0")
             + "}"),
            (ada, ["set print repeats 3"], "print encoded.f",
             "(" + elements(elt("", "true"), elt(", ", "false"),
                            elt(", ", "true"), rep(", ", "false", 8),
                            elt(", ", "true")) + ")"),
            (ada, [], "print encoded.k",
             "(" + field("count", " => ", "2") + ", "
             + field("marks", " => ",
                     "(" + elements(elt("", "false"), elt(", ", "false"),
                                    elt(", ", "false"), elt(", ", "true"),
                                    elt(", ", "true"),
                                    elt(", ", "false"),
                                    elt(", ", "false"), elt(", ", "false"),
                                    elt(", ", "false"), elt(", ", "false"),
                                    elt(", ", "false"), elt(", ", "false"))
                     + ")") + ")"),
        ]
        for program, setup, command, value in cases:
            with self.subTest(program=os.path.basename(program),
                              command=command):
                argv = ["-batch", "-nx", "--annotate=2", "-iex",
                        "set debug-file-directory /nonexistent"]
                for c in setup + [command]:
                    argv += ["-ex", c]
                out = self.run_kez(*(argv + [program]), timeout=60).stdout
                m = re.search(MARK + r"value-history-value\n(.*)\n"
                              + MARK + "value-history-end\n", out, re.S)
                self.assertIsNotNone(m, out)
                self.assertEqual(m.group(1), value)
        # Below level 2 the value prints plainly.
        out = self.kez("mi", 1, "up", "print p").stdout
        self.assertIn("$1 = {x = 42, y = 2}\n", out)

    def test_level_one_writes_only_the_source_position(self):
        line = line_of("helper-body")
        out = self.kez("mi", 1, "print a")
        self.assertNotIn(MARK + "starting", out.stdout)
        self.assertNotIn(MARK + "frame-begin", out.stdout)
        m = re.search("\032\032(\\S+):(\\d+):(\\d+):beg:0x[0-9a-f]+\n",
                      out.stdout)
        self.assertIsNotNone(m)
        self.assertEqual(int(m.group(2)), line)
        self.assertNotIn("\n\032\032source", out.stdout)

    def test_level_zero_writes_none(self):
        out = self.kez("mi", 0, "print a")
        self.assertNotIn("\032", out.stdout + out.stderr)
        self.assertIn("int inner = a * 2;", out.stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
