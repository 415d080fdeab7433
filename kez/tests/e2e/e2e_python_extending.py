"""End-to-end tests of the ways a Python script extends the debugger's
command language: convenience functions, user commands and settings,
each defined by a script of fixtures/python and used as a user would."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

SCRIPTS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                       "fixtures", "python")


class Extending(KezTestCase):
    def run_script(self, script, *commands):
        args = ["-batch", "-nx", "-x", os.path.join(SCRIPTS, script)]
        for command in commands:
            args += ["-ex", command]
        proc = self.run_kez(*args, timeout=60)
        return proc.stdout, proc.stderr

    def test_convenience_functions(self):
        out, err = self.run_script(
            "functions.py", "print $myfunc(3)", "print $myfunc(3) + 1",
            "print $fail(0)", "print $fail(1)", "print $fail(2)",
            "help function myfunc", "help function fail")
        self.assertIn("$1 = 6\n$2 = 7\n", out)
        self.assertIn("Return twice the argument.\n"
                      "This function is not documented.\n", out)
        # A KezError with a message is the error, with no traceback.
        self.assertIn("bad argument zero\n", err)
        self.assertNotIn("KezError", err)
        self.assertIn("Python Exception <class 'ValueError'> plain value "
                      "error: \nError occurred in Python convenience "
                      "function: plain value error\n", err)
        self.assertIn("Could not convert Python object: None.", err)
        self.assertIn("Error while executing Python code.\n", err)

    def test_commands(self):
        out, err = self.run_script(
            "commands.py", "hello world", "hello bad", "hello oops",
            "info thing", "pre", "pre sub 1", "help hello",
            "help info thing", "complete hello ap")
        self.assertEqual(out.splitlines()[:5], [
            "err: Could not find command prefix nosuch.",
            "err: 'print' is not a prefix command.",
            "err: Invalid command class argument.",
            "err: Invalid completion type argument.",
            "err: Command object already initialized.",
        ])
        self.assertIn("hello [world] False\n", out)
        self.assertIn("thing info\nsub 1\n", out)
        self.assertIn("Greet the argument.\n"
                      "This command is not documented.\n", out)
        # Only the strings of the completion list are offered.
        self.assertIn("hello apple\nhello apricot\n", out)
        self.assertIn("bad greeting\n", err)
        self.assertIn("Error occurred in Python command: oops happened\n",
                      err)

    def test_file_name_completion(self):
        out, _ = self.run_script(
            "commands.py",
            "python\nclass F(kez.Command):\n"
            "    def __init__(self):\n"
            "        super().__init__('pick', kez.COMMAND_USER)\n"
            "    def invoke(self, a, t):\n        pass\n"
            "    def complete(self, text, word):\n"
            "        return kez.COMPLETE_FILENAME\nF()\nend",
            "complete pick %s/functi" % SCRIPTS)
        self.assertIn("pick %s/functions.py\n" % SCRIPTS, out)

    def test_parameters(self):
        out, err = self.run_script(
            "parameters.py", "set test-verbose on", "show test-verbose",
            "python print(v.value)", "set print test-colour green",
            "show print test-colour", "python print(c.value)",
            "show test-limit", "help set test-verbose")
        self.assertEqual(out.splitlines()[:19], [
            "uint0: None None",
            "uint7: 7",
            "auto: None",
            "err: A boolean argument is required.",
            "err: String required for filename.",
            "err: Range exceeded.",
            "err: The value must be member of an enumeration.",
            "err: ENUM arguments must be a string.",
            "err: A boolean or None is required",
            "ofile: []",
            "err: The enumeration is empty.",
            "err: An enumeration is required for PARAM_ENUM.",
            "err: Only PARAM_ENUM accepts a fourth argument.",
            "err: Invalid command class argument.",
            # Settings take no user command class.
            "err: Invalid command class argument.",
            "err: Invalid parameter class argument.",
            "param: print elements 200",
            "err: Could not find parameter `no-such-thing'.",
            "err: `print' is not a parameter.",
        ])
        self.assertEqual(out.splitlines()[19:], [
            # Without get_set_string the set doc is printed.
            "Set the talk level.",
            "Show the talk level. on",
            "True",
            "colour is now green",
            "The colour: green",
            "green",
            "This command is not documented. 7",
            "Set the talk level.",
            "Whether the tests talk a lot.",
        ])
        self.assertEqual(err, "")


    def test_integer_parameters(self):
        out, err = self.run_script("integer_parameters.py",
                                   "show test-int", "show test-zint")
        too_large = "OverflowError Python int too large to convert to C int"
        results = {
            # kind: 0, -5, 12, then numbers beyond the 32 bits of a setting
            "uinteger": ("None", "RuntimeError Range exceeded.", "12"),
            "integer": ("None", "-5", "12"),
            "zinteger": ("0", "-5", "12"),
        }
        expected = []
        for kind, small in results.items():
            for number, result in zip((0, -5, 12), small):
                kept = result if "Error" not in result else "9"
                expected.append("%s %d: %s (%s)" % (kind, number, result,
                                                    kept))
            for number in (2 ** 31, 2 ** 32, 2 ** 40 + 3):
                # A number too large is refused, not cut to its low bits.
                expected.append("%s %d: %s (9)" % (kind, number, too_large))
        self.assertEqual(out.splitlines(), expected + [
            "This command is not documented. 9",
            "This command is not documented. 9",
        ])
        self.assertEqual(err, "")


class ModuleFunctions(KezTestCase):
    def test_decode_line_and_solib_name(self):
        program = os.path.join(os.environ.get("KEZ_PYTHON_FIXTURES", ""),
                               "pyfix")
        proc = self.run_kez(
            "-batch", "-nx", "-iex", "set debug-file-directory /nonexistent",
            "-ex", "python print(kez.decode_line())",
            "-ex", program.join(("file ", "")),
            "-ex", 'python r = kez.decode_line("add if 1"); '
            'print(r[0], [(s.symtab.filename, s.line) for s in r[1]])',
            "-ex", 'python print(kez.decode_line("add"))',
            "-ex", "python print(kez.solib_name(int("
            "kez.parse_and_eval('(long) &add'))))",
            "-ex", "break add", "-ex", "run",
            "-ex", "python print(kez.solib_name(int("
            "kez.parse_and_eval('(long) &malloc'))))", timeout=60)
        out = proc.stdout
        # Without symbols the default position cannot be chosen.
        self.assertIn("Python Exception <class 'kez.error'> No symbol table "
                      "is loaded.", proc.stderr)
        source = os.path.join(SCRIPTS, "pyfix.c")
        with open(source) as f:
            add_line = [n for n, text in enumerate(f, 1)
                        if text.startswith("add (")][0]
        # The function's entry address lies on its opening brace.
        self.assertIn("if 1 [('%s', %d)]\n" % (source, add_line + 1), out)
        self.assertRegex(out, r"\(None, \(<kez.Symtab_and_line object at "
                         r"0x[0-9a-f]+>,\)\)\n")
        # The program's own function lies in no shared library; malloc
        # does.
        lines = out.splitlines()
        self.assertIn("None", lines)
        self.assertRegex(out, r"\nBreakpoint 1, add[^\n]*\n.*\n/\S*libc[.-]")


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
