"""End-to-end tests of the Python scripting layer: scripts from the
fixtures run by "-x" against a program stopped inside inner (), checked
against what the program holds and what nm and readelf say; the "python"
commands, error reporting and the placeholder commands of the second
scripting language."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase, nm_symbols  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_PYTHON_FIXTURES", "")
# The tests\' folder, which holds the fixtures.
HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPTS = os.path.join(HERE, "fixtures", "python")
SOURCE = os.path.join(SCRIPTS, "pyfix.c")
PROGRAMS = ("pyfix", "pyfix-pie")


def line_of(marker):
    with open(SOURCE) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


def readelf_lines(program):
    """The (line, address) rows of the program's line table for pyfix.c."""
    out = subprocess.run(["readelf", "--debug-dump=decodedline", program],
                         capture_output=True, text=True, check=True).stdout
    rows = set()
    for line in out.splitlines():
        m = re.match(r"^pyfix\.c\s+(\d+)\s+(0x[0-9a-f]+)", line)
        if m:
            rows.add((int(m.group(1)), int(m.group(2), 16)))
    return rows


def parse(stdout):
    keys = {}
    rows = []
    for line in stdout.splitlines():
        m = re.match(r"^([a-z0-9_-]+): (.*)$", line)
        if not m:
            continue
        if m.group(1) == "lt":
            line_no, pc = m.group(2).split()
            rows.append((int(line_no), int(pc)))
        else:
            keys[m.group(1)] = m.group(2)
    return keys, rows


class PythonScripts(KezTestCase):
    def run_script(self, program, script):
        return self.run_kez(
            "-batch", "-nx", "-iex", "set debug-file-directory /nonexistent",
            "-ex", "break pyfix.c:%d" % line_of("inner-body"), "-ex", "run",
            "-x", os.path.join(SCRIPTS, script),
            "--args", os.path.join(FIXTURES, program), timeout=60)

    def test_values_and_types(self):
        expected = {
            "arith": "8 -2 20 3 2 25 20 5 4 7 4 -5 9 -6 8",
            "compare": "True True True False True False False True False",
            "truth": "False True True",
            "convert": "5 2.5 int",
            "big": "unsigned long long long long",
            "overflow": "OverflowError int too big to convert",
            "pow3": "NotImplementedError Invalid operation on kez.Value.",
            "len": "NotImplementedError Invalid operation on kez.Value.",
            "text": "char [3] 3",
            "cast": "65 'A' char",
            "cast-bad": "RuntimeError Argument must be a type.",
            "ptradd": "4 30",
            "ptrdiff": "3 long",
            "subscript": "40 90",
            "deref": "11",
            "referenced": "33",
            "referenced-bad": "error Trying to get the referenced value "
                              "from a value which is neither a pointer nor "
                              "a reference.",
            "members": "11 120 'x' 33",
            "by-field": "11 120 'x' 33",
            "foreign-field": "TypeError Invalid lookup for a field not "
                             "contained in the value.",
            "set-member": "NotImplementedError Setting of struct elements "
                          "is not currently supported.",
            "address": "True None",
            "string": "hello hell",
            "lazy": "1 const char -1 None",
            "lazy-encoding": "None",
            "lazy-null": "MemoryError Cannot create a lazy string with "
                         "address 0x0, and a non-zero length.",
            "lazy-null-value": "MemoryError Cannot create a value from NULL.",
            "struct": "struct S S 16",
            "fields": "a@0 b@32 c@64",
            "field-types": "int char long int",
            "pointer": "struct S * 3 [] []",
            "typedef": "['a', 'b', 'c'] [] struct S",
            "contains": "True False 7",
            "enum": "E_ONE=1 E_TWO=2",
            "array3": "(0, 3)",
            "array21": "(2, 1) 0",
            "array20": "ValueError Array length must not be negative",
            "numbers-range": "(0, 9)",
            "int-fields": "TypeError Type is not a structure, union, or "
                          "enum type.",
            "no-type": "error No struct type named NoSuch.",
            "no-range": "RuntimeError This type does not have a range.",
            "equal": "True False",
            "qualified": "const char char",
            "codes": "3 3 1",
            "no-symbol": 'error No symbol "nosuchvar" in current context.',
            "memory": "MemoryError Cannot access memory at address 0x0",
            "memory-is-error": "True MemoryError",
            "history-empty": "error History has not yet reached $5.",
        }
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.run_script(program, "values.py")
                keys, _ = parse(p.stdout)
                for key, text in expected.items():
                    self.assertEqual(keys.get(key), text, key)

    def test_frames_symbols_and_memory(self):
        body = line_of("inner-body")
        expected = {
            "frame": "inner True True 0",
            "locals": "42 21",
            "no-var": "ValueError Variable 'nosuch' not found.",
            "bad-var": "TypeError Argument must be a symbol or string.",
            "older": "outer 20 True",
            "newest": "True None",
            "sal": "%d True True" % body,
            "block": "None ['nested']",
            "block-up": "inner ['local', 'x']",
            "block-global": "True None True",
            "function": "inner True True",
            "arch": "i386:x86-64 True",
            "disassemble": "1 True True",
            "disassemble-count": "0 1",
            "disassemble-end": "ValueError Argument 'end_pc' should be "
                               "greater than or equal to the argument "
                               "'start_pc'.",
            "disassemble-count-bad": "TypeError Argument 'count' should be "
                                     "an non-negative integer.",
            "stop-reason": "outermost",
            "stop-reason-bad": "ValueError Invalid frame stop reason.",
            "symbol": "local False True True True",
            "symbol-value": "42",
            "symbol-needs-frame": "error symbol requires a frame to compute "
                                  "its value",
            "no-global": "None",
            "symbol-bad-frame": "TypeError argument is not a frame",
            "static-block": "True True",
            "line-none": "None",
            "has-line": "True False",
            "find-pc-line": "%d symbol and line for %s, line %d"
                            % (body, SOURCE, body),
            "objfile-same": "True",
            "printers-tuple": "TypeError The pretty_printers attribute "
                              "must be a list.",
            "printers-tuple-ps": "TypeError the pretty_printers attribute "
                                 "must be a list",
            "filters-delete": "TypeError Cannot delete the frame filters "
                              "attribute.",
            "inferior": "1 True False 1",
            "thread": "1 True True",
            "memory": "0b000000",
            "memory-empty": "0",
            "search": "4",
            "search-none": "None",
            "search-empty": "ValueError Search range is empty.",
            "search-large": "ValueError The search range is too large.",
            "search-pattern": "RuntimeError The pattern is not a Python "
                              "buffer.",
            "read-bad": "MemoryError Cannot access memory at address 0x0",
            "read-huge": "MemoryError Cannot allocate 4611686018427387904 "
                         "bytes for the memory read.",
            "read-past-buffers": "MemoryError Cannot allocate "
                                 "9223372036854775808 bytes for the memory "
                                 "read.",
            "read-negative-length": "OverflowError can't convert negative "
                                    "int to unsigned",
            "search-address-length": "ok None",
            "write-address-length": "ValueError The length is larger than "
                                    "the buffer.",
            "read-after": "0b000000",
            "written": "42",
            "readline": "ImportError readline module disabled under KEZ",
            "call": "5",
            "call-bad": "RuntimeError Value is not callable "
                        "(not TYPE_CODE_FUNC).",
            "lazy-value": "True None",
            "lazy-fetched": "False 20 False",
            "dynamic": "struct S *",
            "history": "77 77",
            "after-finish": "False outer",
            "gone-frame": "error Frame is invalid.",
            "killed": "False True 0 ()",
            "gone-thread": "RuntimeError Thread no longer exists.",
            "killed-frame": "False",
            "killed-frame-name": "error Frame is invalid.",
        }
        for program in PROGRAMS:
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                p = self.run_script(program, "frames.py")
                keys, rows = parse(p.stdout)
                for key, text in expected.items():
                    self.assertEqual(keys.get(key), text, key)
                # An address as the length: the allocation is refused, or
                # the read meets memory that is not there.
                self.assertRegex(keys.get("read-address-length", ""),
                                 r"^MemoryError Cannot (allocate \d+ bytes "
                                 r"for the memory read\.|access memory at "
                                 r"address 0x0)$")
                self.assertNotIn("internal-error", p.stdout + p.stderr)
                symbols = nm_symbols(path)
                bias = int(keys["main"]) - symbols["main"]
                self.assertEqual(int(keys["pattern_buf"]) - bias,
                                 symbols["pattern_buf"])
                self.assertEqual(keys["global"], "global_s 11 24")
                self.assertEqual(keys["symtab"], "True %s %s"
                                 % (SOURCE, path))
                self.assertEqual(keys["objfiles"], path)
                self.assertEqual(keys["progspace"], path)
                # The line table agrees with readelf's decoded lines.
                oracle = readelf_lines(path)
                self.assertTrue(rows)
                for line, pc in rows:
                    self.assertIn((line, pc - bias), oracle)
                self.assertEqual(
                    keys["source-lines"].split(),
                    [str(n) for n in sorted({line for line, _ in oracle
                                             if line > 0})])
                hits = {(line, pc) for line, pc in oracle if line == body}
                got = {(int(a), int(b) - bias) for a, b in
                       (h.split(":") for h in keys["line-hit"].split())}
                self.assertEqual(got, hits)
                self.assertEqual(keys["block-for-pc"], "None")


    def test_cxx_templates_and_run_time_types(self):
        p = self.run_kez("-batch", "-nx", "-ex", "break main", "-ex", "run",
                         "-x", os.path.join(SCRIPTS, "cxx.py"),
                         os.path.join(FIXTURES, "pyfix-cxx"))
        keys, _ = parse(p.stdout)
        self.assertEqual(keys, {
            "template": "Box<int, 3> int 3",
            "template-missing": "No argument 2 in template.",
            "not-template": "Type is not a template.",
            "dynamic": "Base * Derived * Derived",
            "bases": "[('Base', True), ('d', False)]",
            "base-field": "1 2",
            "dynamic-cast": "2",
        })

    def test_threads(self):
        program = os.path.join(os.environ.get("KEZ_STACK_FIXTURES", ""),
                               "threads")
        with open(os.path.join(HERE, "fixtures", "threads",
                               "threads.c")) as f:
            line = [n for n, text in enumerate(f, 1)
                    if "/* all-started */" in text][0]
        # The program is let run to its end: killing it while its threads
        # wait is left to the run-control tests.
        p = self.run_kez("-batch", "-nx", "-ex", "break threads.c:%d" % line,
                         "-ex", "run", "-x", os.path.join(SCRIPTS,
                                                          "threads.py"),
                         "-ex", "delete", "-ex", "thread 1",
                         "-ex", "continue", program)
        keys, _ = parse(p.stdout)
        self.assertEqual(keys, {
            "threads": "3 [1, 2, 3] True True",
            "selected": "1 True True False False None",
            "named": "worker",
            "cleared": "None",
            "bad-name": "The value of `name' must be a string.",
            "del-name": "Cannot delete `name' attribute.",
            "switched": "True",
        })

    def test_objects_of_an_unloaded_object_file(self):
        p = self.run_kez("-batch", "-nx", os.path.join(FIXTURES, "pyfix"),
                         "-x", os.path.join(SCRIPTS, "unload.py"))
        self.assertEqual(p.stdout.splitlines(), [
            "before: True True True True True True True True",
            "after: False False False False False False False None 0",
            "sym: RuntimeError Symbol is invalid.",
            "table: RuntimeError Symbol Table in line table is invalid.",
            "block: RuntimeError Block is invalid.",
            "iter: RuntimeError Source block for iterator is invalid.",
            "sal: RuntimeError Symbol Table and Line is invalid.",
            "symtab: RuntimeError Symbol Table is invalid.",
            "type: struct S 3 ['a', 'b', 'c']",
            "value: 11 struct S",
        ])

    def test_types_kept_past_their_object_file(self):
        # valgrind sees a read of the freed types that a plain run may
        # survive.
        proc = subprocess.run(
            ["valgrind", "-q", "--error-exitcode=97", kez_e2e.KEZ,
             "-batch", "-nx", "-iex", "set debug-file-directory /nonexistent",
             "-x", os.path.join(SCRIPTS, "unload_types.py"),
             "--args", os.path.join(FIXTURES, "pyfix")],
            capture_output=True, text=True, cwd=self.cwd, env=self.env,
            timeout=300)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertIn("finish-stop: 43 int\n", proc.stdout)
        self.assertIn("lazy: const char 1 const char\n", proc.stdout)


class PythonCommands(KezTestCase):
    def batch(self, *commands, stdin=""):
        argv = ["-batch", "-nx"]
        for c in commands:
            argv += ["-ex", c]
        return self.run_kez(*argv, stdin=stdin)

    def test_python_command_and_interactive(self):
        p = self.batch("python print(23)", "py print('x' * 3)",
                       "python-interactive 2 + 3", "pi None")
        self.assertEqual(p.stdout, "23\nxxx\n5\n")
        self.assertEqual(p.stderr, "")

    def test_settings_prefixes(self):
        p = self.batch("set python", "show python")
        self.assertIn("set python print-stack -- Set mode for Python stack "
                      "dump on error\n", p.stdout)
        self.assertIn("print-stack:  The mode of Python stack printing on "
                      "error is \"message\".\n", p.stdout)

    def test_blocks_read_to_end(self):
        path = self.write(os.path.join(self.cwd, "cmds"),
                          "python   \n"
                          "x = 6\n"
                          "print(x * 7)\n"
                          "end\n"
                          "echo after\\n\n")
        p = self.run_kez("-batch", "-nx", "-x", path)
        self.assertEqual(p.stdout, "42\nafter\n")

    def test_print_stack_modes(self):
        cases = [
            ("none", ""),
            ("message", "Python Exception <class 'NameError'> name 'y' is "
                        "not defined: \n"),
            ("full", "Traceback (most recent call last):\n"
                     "  File \"<string>\", line 1, in <module>\n"
                     "NameError: name 'y' is not defined\n"),
        ]
        for mode, report in cases:
            with self.subTest(mode=mode):
                p = self.batch("set python print-stack %s" % mode,
                               "show python print-stack", "python print(y)")
                self.assertEqual(p.stdout,
                                 "The mode of Python stack printing on error "
                                 "is \"%s\".\n" % mode)
                self.assertEqual(p.stderr, report
                                 + "Error while executing Python code.\n")

    def test_errors_become_python_exceptions(self):
        script = self.write(os.path.join(self.cwd, "e.py"),
                            "import kez\n"
                            "try:\n"
                            "    kez.execute('frame')\n"
                            "except kez.error as e:\n"
                            "    print(type(e).__name__, e)\n"
                            "print(repr(kez.execute('echo hi\\\\n',"
                            " to_string=True)))\n"
                            "try:\n"
                            "    kez.execute('echo x', to_string=1)\n"
                            "except TypeError:\n"
                            "    print('not a bool')\n"
                            "print(kez.string_to_argv('a \"b c\" d'),"
                            " kez.string_to_argv(''))\n")
        p = self.run_kez("-batch", "-nx", "-x", script)
        self.assertEqual(p.stdout, "error No stack.\n'hi\\n'\nnot a bool\n"
                                   "['a', 'b c', 'd'] []\n")

    def test_programs_keep_the_default_signal_dispositions(self):
        # Starting the interpreter leaves no signal ignored for the
        # programs the debugger runs.
        p = self.run_kez("-batch", "-nx", "-ex", "run", "--args",
                         "/bin/grep", "SigIgn", "/proc/self/status")
        self.assertIn("SigIgn:\t0000000000000000\n", p.stdout)

    def test_sourced_scripts_and_missing_files(self):
        script = self.write(os.path.join(self.cwd, "s.py"),
                            "import kez\nprint('sourced', __file__)\n")
        p = self.batch("source %s" % script, "source nosuch.py")
        self.assertEqual(p.stdout, "sourced %s\n" % script)
        self.assertIn("nosuch.py: No such file or directory", p.stderr)

    def test_missing_package_leaves_the_builtin_module(self):
        p = self.run_kez("-batch", "-nx", "--data-directory=/nonexistent",
                         "-ex", "python import _kez; print(_kez.VERSION)")
        self.assertEqual(p.stdout, "7.8\n")
        self.assertIn("Could not load the Python kez module from "
                      "`/nonexistent/python'.", p.stderr)

    def test_second_language_placeholders(self):
        cases = [
            ("qu 1", "Quillon scripting is not supported in this copy of "
                     "KEZ."),
            ("quillon-repl x", "quillon-repl currently does not take any "
                               "arguments."),
            ("qr", "Quillon scripting is not supported in this copy of "
                   "KEZ."),
        ]
        for command, message in cases:
            with self.subTest(command=command):
                p = self.batch(command)
                self.assertEqual(p.stderr, message + "\n")
        p = self.batch("show quillon print-stack",
                       "set quillon print-stack full",
                       "show quillon print-stack")
        self.assertEqual(p.stdout,
                         "The mode of Quillon exception printing on error "
                         "is \"message\".\n"
                         "The mode of Quillon exception printing on error "
                         "is \"full\".\n")
        path = self.write(os.path.join(self.cwd, "cmds"),
                          "quillon\n(display 1)\nend\necho after\\n\n")
        p = self.run_kez("-batch", "-nx", "-x", path)
        self.assertNotIn("after", p.stdout)
        self.assertIn('Scripting in the "Quillon" language is not '
                      'supported in this copy of KEZ.', p.stderr)

    def test_interpreter_starts_at_its_first_use(self):
        """A session that never asks Python for anything does not start
        the interpreter; the first use does, once.  Python's own start-up
        imports sitecustomize from PYTHONPATH, which leaves a mark."""
        site = os.path.join(self.tmp, "site")
        os.makedirs(site)
        marks = os.path.join(self.tmp, "marks")
        self.write(os.path.join(site, "sitecustomize.py"),
                   "with open(%r, 'a') as f:\n    f.write('started\\n')\n"
                   % marks)
        self.env["PYTHONPATH"] = site
        program = os.path.join(FIXTURES, "pyfix")
        quiet = ["break inner", "run", "bt", "info locals", "ptype main",
                 "info functions ^inner$", "print outer", "finish"]
        cases = [
            ("without python", quiet, ""),
            ("with python", quiet + ["python print(kez.VERSION)",
                                     "python print(1 + 1)"], "started\n"),
        ]
        for name, commands, expected in cases:
            with self.subTest(name=name):
                if os.path.exists(marks):
                    os.unlink(marks)
                argv = ["-batch", "-nx", "-iex",
                        "set debug-file-directory /nonexistent"]
                for c in commands:
                    argv += ["-ex", c]
                p = self.run_kez(*argv, program)
                self.assertIn("#1 ", p.stdout)
                written = ""
                if os.path.exists(marks):
                    with open(marks) as f:
                        written = f.read()
                self.assertEqual(written, expected)

    def test_objects_made_before_the_interpreter_started(self):
        """Breakpoints set and threads started before the first use of
        Python have their Python objects, in the order they came."""
        program = os.path.join(FIXTURES, "pyfix")
        p = self.run_kez(
            "-batch", "-nx", "-iex", "set debug-file-directory /nonexistent",
            "-ex", "break main", "-ex", "break inner", "-ex", "break add",
            "-ex", "delete 1", "-ex", "run",
            "-ex", "python print([b.number for b in kez.breakpoints()])",
            "-ex", "python print([t.num for t in "
                   "kez.selected_inferior().threads()])",
            "-ex", "break outer", "-ex", "delete 3",
            "-ex", "python print([b.number for b in kez.breakpoints()])",
            program)
        self.assertEqual(
            [line for line in p.stdout.splitlines()
             if re.match(r"^\[[0-9]", line)],
            ["[2, 3]", "[1]", "[2, 4]"])

    def test_locale_set_up_for_the_programs_run(self):
        """The interpreter's start-up sets the C locale's character type
        to UTF-8 in the environment that the programs run see, from the
        start on, whether Python is used or not."""
        del self.env["LC_ALL"]
        p = self.batch("show environment LC_CTYPE")
        self.assertEqual(p.stdout, "LC_CTYPE = C.UTF-8\n")

    def test_unbuffered_python_leaves_stdout_buffered(self):
        """PYTHONUNBUFFERED is Python's setting: the debugger's standard
        output keeps its buffer (a write for each piece of a listing
        otherwise), and what it and Python print still comes out in order
        with the errors on standard error."""
        self.env["PYTHONUNBUFFERED"] = "1"
        probe = ("python import ctypes; libc = ctypes.CDLL(None); "
                 "libc.__fbufsize.argtypes = [ctypes.c_void_p]; "
                 "print(libc.__fbufsize(ctypes.c_void_p.in_dll(libc, "
                 "'stdout')))")
        proc = subprocess.run(
            [kez_e2e.KEZ, "-batch", "-nx", "-ex", "echo a\\n",
             "-ex", "python print('b')", "-ex", "no-such-command",
             "-ex", "echo c\\n", "-ex", probe],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
            cwd=self.cwd, env=self.env, timeout=60)
        lines = proc.stdout.splitlines()
        self.assertEqual(lines[:4], [
            "a", "b",
            'Undefined command: "no-such-command".  Try "help".', "c"])
        self.assertGreater(int(lines[4]), 1)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
