"""End-to-end tests of the step-skip list: "skip", "skip function",
"skip file", enabling, disabling and deleting entries, "info skip", and
"step" stepping over the calls of skipped functions in a real program,
position-dependent and position-independent."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
SOURCE_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                          "fixtures", "skip")
MAIN_SOURCE = os.path.join(SOURCE_DIR, "skipmain.c")
LIB_SOURCE = os.path.join(SOURCE_DIR, "skiplib.c")
PROGRAMS = ("skip", "skip-pie")


def line_of(marker, source=MAIN_SOURCE):
    with open(source) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


def entered(function, marker, source=MAIN_SOURCE):
    """The report of a step that entered FUNCTION at MARKER's line."""
    return (r"\n%s \(.*\) at \S*%s:%d\n%d\t[^\n]*/\* %s \*/\n"
            % (function, re.escape(os.path.basename(source)),
               line_of(marker, source), line_of(marker, source), marker))


def stepped_to(marker):
    """The report of a step that ended at MARKER's line of main."""
    return r"\n%d\t[^\n]*/\* %s \*/\n" % (line_of(marker), marker)


class StepSkip(KezTestCase):
    def kez(self, program, *commands):
        return self.run_batch(os.path.join(FIXTURES, program), *commands)

    def at_line(self, marker):
        return "break skipmain.c:%d" % line_of(marker)

    def test_step_over_skipped_and_into_others(self):
        # Each case: the skip commands, where the program stops, and what
        # the following "step" must report.
        cases = [
            ("none", [], "call-twice", entered("twice", "twice-body")),
            ("function", ["skip function twice"], "call-twice",
             stepped_to("call-thrice")),
            ("bare skip", ["skip twice"], "call-twice",
             stepped_to("call-thrice")),
            ("other function", ["skip function twice"], "call-thrice",
             entered("thrice", "thrice-body")),
            ("file by base name", ["skip file skiplib.c"], "call-lib",
             stepped_to("call-twice-again")),
            ("file by full path", ["skip file " + LIB_SOURCE], "call-lib",
             stepped_to("call-twice-again")),
            ("file by trailing part", ["skip file skip/skiplib.c"],
             "call-lib", stepped_to("call-twice-again")),
            ("file not matching", ["skip file skipmain.c"], "call-lib",
             entered("lib_add", "lib-body", LIB_SOURCE)),
            ("main file", ["skip file skipmain.c"], "call-twice",
             stepped_to("call-thrice")),
            ("disabled", ["skip function twice", "skip disable 1"],
             "call-twice", entered("twice", "twice-body")),
            ("re-enabled", ["skip function twice", "skip disable",
                            "skip enable 1"], "call-twice",
             stepped_to("call-thrice")),
            ("deleted", ["skip function twice", "skip file skiplib.c",
                         "skip delete 1"], "call-twice",
             entered("twice", "twice-body")),
        ]
        for program in PROGRAMS:
            for name, skips, stop, report in cases:
                with self.subTest(program=program, case=name):
                    p = self.kez(program, *skips, self.at_line(stop), "run",
                                 "step")
                    self.assertRegex(p.stdout, r"\nBreakpoint 1, ")
                    self.assertRegex(p.stdout, report + r"\Z")

    def test_file_entry_matches_full_path(self):
        # The program names its files without directory: an entry with a
        # directory matches through the symtab's full path when the base
        # names agree.
        cases = [
            ("skip/skiplib.c", stepped_to("call-twice-again")),
            (LIB_SOURCE, stepped_to("call-twice-again")),
            ("skiplib.c", stepped_to("call-twice-again")),
            ("skip/skipmain.c", entered("lib_add", "lib-body", LIB_SOURCE)),
        ]
        for entry, report in cases:
            with self.subTest(entry=entry):
                p = self.kez("skip-rel", self.at_line("call-lib"), "run",
                             "skip file " + entry, "step")
                self.assertIn("File %s will be skipped when stepping.\n"
                              % entry, p.stdout)
                self.assertRegex(p.stdout, report + r"\Z")

    def test_skip_without_argument_takes_current_function_and_file(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(program, "break twice", "run", "skip",
                             "skip file", "info skip", "delete",
                             self.at_line("call-twice-again"), "continue",
                             "step")
                out = p.stdout
                self.assertIn("Function twice will be skipped when "
                              "stepping.\n", out)
                self.assertIn("File %s will be skipped when stepping.\n"
                              % MAIN_SOURCE, out)
                self.assertRegex(out, r"\n1       function       y   twice\n"
                                 r"2       file           y   %s\n"
                                 % re.escape(MAIN_SOURCE))
                self.assertRegex(out, stepped_to("return-line") + r"\Z")

    def test_info_skip_table_numbers_and_ranges(self):
        p = self.kez("skip", "info skip", "skip function twice",
                     "skip function thrice", "skip file skiplib.c",
                     "skip delete 1", "skip function main",
                     "skip disable 3-4", "info skip", "info skip 2 4",
                     "info skip 5", "skip enable", "info skip 3")
        out = p.stdout
        self.assertIn("Not skipping any files or functions.\n", out)
        # Entry 2 keeps its number after 1 is deleted; the next is 4.
        self.assertIn("Function main will be skipped when stepping.\n", out)
        self.assertIn("Num     Type           Enb What\n"
                      "2       function       y   thrice\n"
                      "3       file           n   skiplib.c\n"
                      "4       function       n   main\n", out)
        self.assertIn("Num     Type           Enb What\n"
                      "2       function       y   thrice\n"
                      "4       function       n   main\n", out)
        self.assertIn("No skiplist entries found with number 5.\n", out)
        self.assertIn("Num     Type           Enb What\n"
                      "3       file           y   skiplib.c\n", out)
        self.assertEqual("", p.stderr)

    def test_delete_all_and_ranges(self):
        p = self.kez("skip", "skip function twice", "skip function thrice",
                     "skip function main", "skip function lib_add",
                     "skip delete 2-3", "info skip", "skip delete",
                     "info skip", "skip function twice", "info skip")
        out = p.stdout
        self.assertIn("Num     Type           Enb What\n"
                      "1       function       y   twice\n"
                      "4       function       y   lib_add\n", out)
        self.assertIn("Not skipping any files or functions.\n", out)
        # Numbers are never reused.
        self.assertRegex(out, r"\n5       function       y   twice\n\Z")

    def test_bad_arguments(self):
        # Each case: the commands (with one entry, function twice, made
        # first when WITH_ENTRY) and the message expected on stderr.
        cases = [
            (False, "skip delete", "No skiplist entries found with number"),
            (True, "skip delete 7",
             "No skiplist entries found with number 7.\n"),
            (True, "skip enable 2-4",
             "No skiplist entries found with number 2-4.\n"),
            (True, "skip disable 3", "No skiplist entries found with "
             "number 3.\n"),
            (True, "skip delete foo",
             "Args must be numbers or '$' variables.\n"),
            (False, "skip", "No default function now.\n"),
            (False, "skip function", "No default function now.\n"),
            (False, "skip file", "No default file now.\n"),
            (False, "skip function no_such_function",
             "No function found named no_such_function.\n"),
            (False, "skip file no_such_file.c",
             "No source file named no_such_file.c.\n"),
        ]
        for with_entry, command, message in cases:
            with self.subTest(command=command):
                commands = ["skip function twice"] if with_entry else []
                p = self.kez("skip", *commands, command, "info skip")
                self.assertIn(message, p.stderr)
                if with_entry:
                    # The entry is untouched.
                    self.assertIn("\n1       function       y   twice\n",
                                  p.stdout)
                else:
                    # Nothing was added: the pending question is answered
                    # no away from a terminal.
                    self.assertIn("Not skipping any files or functions.\n",
                                  p.stdout)

    def test_pending_entries_added_when_confirmed(self):
        child = self.spawn_kez(os.path.join(FIXTURES, "skip"))
        child.expect_exact("(kez) ")
        child.sendline("skip function not_yet_loaded")
        child.expect_exact("No function found named not_yet_loaded.")
        child.expect_exact("Ignore function pending future shared library "
                           "load? ")
        child.sendline("y")
        child.expect_exact("Function not_yet_loaded will be skipped when "
                           "stepping.")
        child.expect_exact("(kez) ")
        child.sendline("skip file later.c")
        child.expect_exact("No source file named later.c.")
        child.expect_exact("Ignore file pending future shared library "
                           "load? ")
        child.sendline("n")
        child.expect_exact("(kez) ")
        child.sendline("info skip")
        child.expect(r"1       function       y   not_yet_loaded\r\n"
                     r"\(kez\) ")
        child.sendline("quit")


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
