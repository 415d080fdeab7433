"""Symbols end to end: statics of one name in two files and a shared
library, "info symbol" on a program whose symbols sit in a separate debug
file, and the searches of "info functions", "info variables" and "info
types" over minimal symbols, checked against nm and readelf, and C++
definitions made outside their namespace or class."""
import os
import re
import subprocess
import sys

import kez_e2e

FIXTURES = os.environ.get("KEZ_OBJFILE_FIXTURES", "")
SOURCES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                       "fixtures", "symtab")


def fixture(name):
    return os.path.join(FIXTURES, name)


def nm(path, *options):
    """nm's defined symbols of PATH: (address, letter, name) for each."""
    out = subprocess.run(["nm", "--defined-only"] + list(options) + [path],
                         capture_output=True, text=True, check=True).stdout
    result = []
    for line in out.splitlines():
        m = re.match(r"([0-9a-f]+) (\S) (.*)$", line)
        if m:
            result.append((int(m.group(1), 16), m.group(2), m.group(3)))
    return result


def address_of(path, name):
    """The address nm gives the one symbol NAME of PATH."""
    found = [a for a, _, n in nm(path) if n == name]
    assert len(found) == 1, (path, name, found)
    return found[0]


class SymbolLookupTest(kez_e2e.KezTestCase):
    def kez(self, program, *commands):
        proc = self.run_batch(program, *commands)
        self.assertEqual(proc.stderr, "")
        return proc.stdout

    def test_statics_of_one_name_in_every_file(self):
        # Each file's static wins in that file's frames; elsewhere the
        # file name picks one.  The library's symbols join the searches
        # once it is loaded.
        for name in ("symtab", "symtab-pie"):
            with self.subTest(program=name):
                prog = fixture(name)
                out = self.kez(prog, "info functions ^helper$",
                               "break two.c:helper", "run",
                               "print counter", "print helper",
                               "print 'one.c'::counter",
                               "print 'lib.c'::counter", "up 2",
                               "print counter", "print helper",
                               "print lib_global", "break lib.c:helper",
                               "continue", "print counter",
                               "print &'two.c'::helper == &helper",
                               "info variables ^counter$")
                self.assertIn('All functions matching regular expression '
                              '"^helper$":\n\nFile one.c:\n'
                              'static int helper(int);\n\nFile two.c:\n'
                              'static int helper(int);\n', out)
                # nm tells the two helpers apart by their lines.
                lines = subprocess.run(["nm", "-l", prog],
                                       capture_output=True, text=True,
                                       check=True).stdout
                helpers = {os.path.basename(m.group(2)):
                           int(m.group(1), 16)
                           for m in re.finditer(r"^([0-9a-f]+) t helper\t"
                                                r"(\S+):\d+$", lines, re.M)}
                values = re.findall(r"^\$\d+ = (.*)$", out, re.M)
                # The position-independent program runs where it was
                # loaded, every address shifted by one page multiple.
                shift = int(re.match(r"\{int \(int\)\} (0x[0-9a-f]+) ",
                                     values[1]).group(1), 16) \
                    - helpers["two.c"]
                self.assertEqual(shift % 4096, 0)
                if name == "symtab":
                    self.assertEqual(shift, 0)
                self.assertEqual(values, [
                    "2", "{int (int)} %#x <helper>"
                    % (helpers["two.c"] + shift),
                    "1", "3",
                    "1", "{int (int)} %#x <helper>"
                    % (helpers["one.c"] + shift),
                    "5",
                    "3", "0"])
                self.assertIn("Breakpoint 2, helper (x=1) at ", out)
                self.assertTrue(out.endswith(
                    'All variables matching regular expression '
                    '"^counter$":\n\nFile lib.c:\nstatic int counter;\n\n'
                    'File one.c:\nstatic int counter;\n\nFile two.c:\n'
                    'static int counter;\n'), out)

    def test_searches_list_the_files_in_case_folded_order(self):
        # The files' names sort as file names compare, letters of either
        # case alike, whether or not a name holds a backslash; in each
        # file the globals come first, each part by name, and the types
        # print by their typedef names.
        for extra in ([], ["back\\slash.c"]):
            with self.subTest(extra=extra):
                work = os.path.join(self.cwd, "b" if extra else "a")
                os.makedirs(os.path.join(work, "Sub"))
                files = ["Beta.c", "alpha.c", "Gamma.c", "delta.c",
                         "Sub/zeta.c"] + extra
                ids = {}
                for name in files:
                    ident = re.sub(r"\W", "",
                                   os.path.basename(name)[:-2].lower())
                    ids[name] = ident
                    self.write(os.path.join(work, name),
                               "typedef int t_{0};\n"
                               "t_{0} var_{0} = 1;\n"
                               "static int var_{0}_local = 2;\n"
                               "int fn_{0} (t_{0} x) "
                               "{{ return x + var_{0}_local; }}\n"
                               "static int fn_{0}_local (int x) "
                               "{{ return x; }}\n"
                               "int fn_{0}_use (void) "
                               "{{ return fn_{0}_local (var_{0}); }}\n"
                               .format(ident))
                self.write(os.path.join(work, "main.c"),
                           "int main (void) { return 0; }\n")
                prog = os.path.join(work, "prog")
                subprocess.run(["gcc", "-g", "-gdwarf-4", "-O0", "-o", prog,
                                "main.c"] + files, cwd=work, check=True)
                order = sorted(files, key=str.lower)
                functions = variables = types = ""
                for name in order:
                    i = ids[name]
                    functions += ("\nFile {0}:\nint fn_{1}(t_{1});\n"
                                  "int fn_{1}_use(void);\n"
                                  "static int fn_{1}_local(int);\n"
                                  .format(name, i))
                    variables += ("\nFile {0}:\nt_{1} var_{1};\n"
                                  "static int var_{1}_local;\n"
                                  .format(name, i))
                    types += ("\nFile {0}:\ntypedef int t_{1};\n"
                              .format(name, i))
                out = self.kez(prog, "info functions ^fn_",
                               "info variables ^var_", "info types ^t_")
                self.assertEqual(
                    out,
                    'All functions matching regular expression '
                    '"^fn_":\n' + functions
                    + 'All variables matching regular expression '
                    '"^var_":\n' + variables
                    + 'All types matching regular expression "^t_":\n'
                    + types)

    def test_info_sources_names_every_file_in_full(self):
        # The files were compiled under relative names; both lists give
        # them in full, the pending ones as well as those read in.
        out = self.kez(fixture("symtab"), "info sources", "break main",
                       "run", "info sources")
        read_in = ("Source files for which symbols have been read in:"
                   "\n\n")
        pending = ("Source files for which symbols will be read in on "
                   "demand:\n\n")
        first, second = out.split(read_in)[1:]
        self.assertIn(os.path.join(SOURCES, "one.c"),
                      first.split(pending)[0])
        self.assertEqual(first.split(pending)[1].splitlines()[0],
                         os.path.join(SOURCES, "two.c"))
        self.assertEqual(second.split(pending)[1],
                         "%s, %s\n" % (os.path.join(SOURCES, "two.c"),
                                        os.path.join(SOURCES, "lib.c")))

    def test_symtab_dumps_name_files_as_filename_display_says(self):
        # The files were compiled under relative names.
        one = os.path.join(SOURCES, "one.c")
        for setting, shown in (("relative", "one.c"), ("absolute", one),
                               ("basename", "one.c")):
            with self.subTest(setting=setting):
                dump = os.path.join(self.cwd, "symbols-" + setting)
                out = self.kez(fixture("symtab"),
                               "set filename-display " + setting,
                               "maintenance info symtabs one\\.c$",
                               "maintenance print symbols %s %s"
                               % (dump, shown),
                               "maintenance print objfiles")
                self.assertRegex(out, r"^\{ objfile \S+ \(\(struct objfile "
                                 r"\*\) 0x[0-9a-f]+\)\n\t\{ symtab %s "
                                 r"\(\(struct symtab \*\) 0x[0-9a-f]+\)\n"
                                 % re.escape(shown))
                self.assertRegex(out, r"\nSymtabs:\n%s at 0x[0-9a-f]+, "
                                 % re.escape(shown))
                with open(dump) as f:
                    self.assertEqual(
                        re.findall(r"^Symtab for file (.*)$", f.read(),
                                   re.M), [shown])

    def test_rbreak_takes_the_file_by_any_tail_of_its_full_name(self):
        # The files were compiled under relative names: a file given with
        # directories matches through the full name.
        one = kez_e2e.source_line(os.path.join(SOURCES, "one.c"),
                                  "one-helper")
        two = kez_e2e.source_line(os.path.join(SOURCES, "two.c"),
                                  "two-helper")
        table = [
            (os.path.join(SOURCES, "two.c"), "two.c", two),
            ("symtab/one.c", "one.c", one),
            ("two.c", "two.c", two),
            ("/elsewhere/two.c", None, None),
            ("symtab/wo.c", None, None),
        ]
        for given, file, line in table:
            with self.subTest(file=given):
                out = self.kez(fixture("symtab"),
                               "rbreak %s : ^helper$" % given,
                               "info breakpoints")
                if file is None:
                    self.assertEqual(out, "No breakpoints or watchpoints.\n")
                    continue
                self.assertRegex(out, r"^Breakpoint 1 at 0x[0-9a-f]+: file "
                                 r"%s, line %d\.\nstatic int helper\(int\);"
                                 r"\n" % (file, line))
                self.assertEqual(len(re.findall(r"^\d+ +breakpoint", out,
                                                re.M)), 1, out)

    def test_info_symbol_names_a_separate_debug_files_parent_once(self):
        # The program's symbols are in its debug file; each address is
        # named once, by the program, and as nm names it.
        for name in ("symtab", "symtab-pie"):
            with self.subTest(program=name):
                prog = os.path.join(self.cwd, name)
                debug = prog + ".debug"
                subprocess.run(["objcopy", "--only-keep-debug",
                                fixture(name), debug], check=True)
                subprocess.run(["objcopy", "--strip-all",
                                "--add-gnu-debuglink=" + debug,
                                fixture(name), prog], check=True)
                cases = [
                    ("main", 0, "text"),
                    ("two_entry", 4, "text"),
                    ("one_global", 0, "data"),
                    ("one_global", 2, "data"),
                ]
                commands = []
                expected = []
                for sym, offset, section in cases:
                    commands.append("info symbol %#x"
                                    % (address_of(fixture(name), sym)
                                       + offset))
                    expected.append("%s%s in section .%s of %s"
                                    % (sym, " + %d" % offset if offset
                                       else "", section, prog))
                out = self.kez(prog, *commands)
                self.assertEqual(out.splitlines(), expected)

    def test_absolute_symbols_are_the_types_search_of_minimal_symbols(self):
        # No minimal symbol is a type, so the types search lists the
        # absolute ones; no address look-up ever gives one.
        prog = fixture("symtab")
        absolute = sorted((a, n) for a, k, n in nm(prog)
                          if k == "A" and n.startswith("abs_"))
        self.assertEqual([n for _, n in absolute],
                         ["abs_limit", "abs_value"])
        out = self.kez(prog, "info types ^abs_", "info types abs_value",
                       "info variables ^abs_", "info functions ^abs_",
                       "info symbol 0x1234")
        listing = "".join("0x%016x  %s\n" % entry for entry in absolute)
        self.assertEqual(
            out,
            'All types matching regular expression "^abs_":\n\n'
            "Non-debugging symbols:\n" + listing +
            'All types matching regular expression "abs_value":\n\n'
            "Non-debugging symbols:\n0x0000000000001234  abs_value\n"
            'All variables matching regular expression "^abs_":\n'
            'All functions matching regular expression "^abs_":\n'
            "No symbol matches 0x1234.\n")

    def test_searches_match_demangled_names_whatever_the_print_setting(self):
        # A search matches a minimal symbol's demangled name; "set print
        # demangle" only chooses the name that is printed.
        prog = fixture("symtab-names")
        plain = {a: n for a, k, n in nm(prog) if k in "TtWwDdBb"}
        demangled = {a: n for a, k, n in nm(prog, "-C")
                     if k in "TtWwDdBb"}

        def listing(pattern, setting):
            names = plain if setting == "off" else demangled
            entries = sorted((a, names[a]) for a in demangled
                             if pattern in demangled[a])
            return "".join("0x%016x  %s\n" % e for e in entries)

        # Completion offers the demangled names too.
        completions = "".join(sorted(
            "print %s\n" % n for n in set(demangled.values())
            if n.startswith("ns")))
        for setting in ("on", "off"):
            with self.subTest(demangle=setting):
                functions = listing("ns::overloaded(", setting)
                variables = listing("ns::Widget::count", setting)
                self.assertEqual(len(functions.splitlines()), 2)
                self.assertEqual(len(variables.splitlines()), 1)
                out = self.kez(prog, "set print demangle " + setting,
                               "info functions ns::overloaded(",
                               "info variables ns::Widget::count",
                               "info functions ^_ZN",
                               "complete print ns",
                               "complete print _ZN2ns")
                self.assertEqual(
                    out,
                    'All functions matching regular expression '
                    '"ns::overloaded(":\n\nNon-debugging symbols:\n'
                    + functions +
                    'All variables matching regular expression '
                    '"ns::Widget::count":\n\nNon-debugging symbols:\n'
                    + variables +
                    'All functions matching regular expression "^_ZN":\n'
                    + completions)


    def test_searches_of_one_name_list_what_nm_has_of_that_name(self):
        # "^NAME$" finds the minimal symbols of that name, plain or
        # demangled, and none of another case or of a longer name.
        prog = fixture("symtab-names")
        demangled = nm(prog, "-C")
        rows = (("functions", "main", "Tt"),
                ("functions", "frame_dummy", "Tt"),
                ("functions", "_start", "Tt"),
                ("variables", "ns::Widget::count", "DdBb"),
                ("variables", "__data_start", "DdBb"),
                ("functions", "MAIN", "Tt"),
                ("functions", "ns::Widget", "Tt"))
        commands, expected = [], ""
        for kind, name, letters in rows:
            entries = sorted((a, n) for a, k, n in demangled
                             if n == name and k in letters)
            if name in ("main", "ns::Widget::count", "frame_dummy"):
                self.assertEqual(len(entries), 1, name)
            commands.append("info %s ^%s$" % (kind, name))
            expected += ('All %s matching regular expression "^%s$":\n'
                         % (kind, name))
            if entries:
                expected += ("\nNon-debugging symbols:\n"
                             + "".join("0x%016x  %s\n" % e
                                       for e in entries))
        self.assertEqual(self.kez(prog, *commands), expected)

    def test_a_function_in_a_library_without_debug_info_is_a_place_too(self):
        # The program's two helpers have debug information, the
        # library's has none: once the library is loaded, "break helper"
        # has a third location there, past its prologue, and stops in it.
        # The minimal symbols of the program's own functions add nothing.
        # A data symbol gives "list" no second place, while "info line"
        # reports it as an address without a line.
        lib = fixture(os.path.join("plain", "libsymtab.so"))
        self.assertEqual(subprocess.run(
            ["readelf", "-S", lib], capture_output=True, text=True,
            check=True).stdout.count(".debug_"), 0)
        lib_helper = address_of(lib, "helper")
        with open(os.path.join(SOURCES, "one.c")) as f:
            global_line = next(n for n, text in enumerate(f, 1)
                               if text.startswith("int one_global"))
        for name in ("symtab-plain", "symtab-plain-pie"):
            with self.subTest(program=name):
                prog = fixture(name)
                out = self.kez(prog, "break helper", "break main", "run",
                               "info breakpoints", "continue", "continue",
                               "continue", "echo <list>\\n",
                               "list one_global", "echo <info>\\n",
                               "info line one_global")
                self.assertIn("(2 locations)", out.splitlines()[0])
                listed = out.split("\nNum ")[1].split("\nBreakpoint 1, ")[0]
                self.assertRegex(listed, r"\n1\.1\s+y\s+0x[0-9a-f]+ in helper "
                                 r"at one\.c:\d+\n1\.2\s+y\s+0x[0-9a-f]+ in "
                                 r"helper at two\.c:\d+\n")
                m = re.search(r"\n1\.3\s+y\s+0x([0-9a-f]+) <helper\+(\d+)>\n"
                              r"2\s+breakpoint\s+keep\s+y\s+0x([0-9a-f]+) in "
                              r"main at one\.c:\d+\n", listed)
                self.assertIsNotNone(m, listed)
                address, offset = int(m.group(1), 16), int(m.group(2))
                # Where the program was loaded, from main's breakpoint
                # before and after the start.
                shift = int(m.group(3), 16) - int(re.search(
                    r"^Breakpoint 2 at 0x([0-9a-f]+): ", out,
                    re.M).group(1), 16)
                # Past the prologue, in the library's helper where it was
                # loaded.
                self.assertGreater(offset, 0)
                self.assertEqual((address - offset - lib_helper) % 4096, 0)
                self.assertIn("Breakpoint 1, helper (x=1) at one.c:", out)
                self.assertIn("Breakpoint 1, helper (x=1) at two.c:", out)
                self.assertIn("Breakpoint 1, 0x%016x in helper () from %s\n"
                              % (address, lib), out)
                listing, info = out.split("<list>\n")[1].split("<info>\n")
                self.assertEqual(
                    [int(line.split("\t")[0])
                     for line in listing.splitlines()],
                    list(range(global_line - 5, global_line + 5)))
                self.assertRegex(info, r'^Line %d of "one\.c" ' % global_line)
                self.assertTrue(info.endswith(
                    "No line number information available for address "
                    "%#x <one_global>\n"
                    % (address_of(prog, "one_global") + shift)), info)

    def test_break_sets_a_location_at_every_overload_without_debug_info(self):
        # Only minimal symbols name the two overloads; "ns::overloaded"
        # names both (nm -C), each location is listed by its function
        # and offset past the prologue, and each is hit.
        prog = fixture("symtab-names")
        text = sorted((a, n) for a, k, n in nm(prog, "-C") if k in "Tt")
        overloads = {n: a for a, n in text
                     if n.startswith("ns::overloaded(")}
        self.assertEqual(sorted(overloads),
                         ["ns::overloaded(double)", "ns::overloaded(int)"])
        out = self.kez(prog, "break ns::overloaded", "info breakpoints",
                       "run", "continue", "continue")
        self.assertIn("Breakpoint 1 at ", out)
        self.assertIn("(2 locations)", out.splitlines()[0])
        rows = re.findall(r"^1\.(\d)\s+y\s+0x([0-9a-f]+) <(.+)\+(\d+)>$",
                          out, re.M)
        self.assertEqual([n for n, _, _, _ in rows], ["1", "2"], out)
        named = {}
        for _, address, name, offset in rows:
            address = int(address, 16)
            # The function nm places the address in, and the offset into
            # it; the prologue is skipped.
            start, holder = max((a, n) for a, n in text if a <= address)
            self.assertEqual((name, int(offset)), (holder, address - start))
            self.assertGreater(address, start)
            named[name] = address
        self.assertEqual(sorted(named), sorted(overloads))
        stops = re.findall(r"^Breakpoint 1, 0x([0-9a-f]+) in (\S+) \(\)$",
                           out, re.M)
        self.assertEqual(sorted((n, int(a, 16)) for a, n in stops),
                         sorted(named.items()))
        self.assertIn("7 1 2\n", out)
        # The menu names them by their demangled names, even when
        # mangled names are printed; the one picked is the location.
        for setting in ("on", "off"):
            with self.subTest(demangle=setting):
                p = self.run_kez("-batch", "-nx", "-iex",
                                 "set debug-file-directory /nonexistent",
                                 "-ex", "set print demangle " + setting,
                                 "-ex", "set multiple-symbols ask",
                                 "-ex", "break ns::overloaded", prog,
                                 stdin="3\n")
                self.assertEqual(p.stderr, "")
                self.assertIn("[0] cancel\n[1] all\n"
                              "[2] ns::overloaded(double)\n"
                              "[3] ns::overloaded(int)\n", p.stdout)
                self.assertIn("Breakpoint 1 at 0x%x\n"
                              % named["ns::overloaded(int)"], p.stdout)

    def test_definitions_outside_their_scope_are_found_before_reading(self):
        # Each function is defined in a file of its own, outside the
        # namespace or class that declares it; nothing of that file has
        # been read when the commands look its names up.
        defs = os.path.join(SOURCES, "outside-defs.cc")
        other_line = kez_e2e.source_line(defs, "return x + 1;")
        for name in ("symtab-outside", "symtab-outside-pie"):
            with self.subTest(program=name):
                prog = fixture(name)
                other = address_of(prog, "_ZN2ns5otherEi")
                advance = address_of(prog, "_ZN7Counter7advanceEi")
                out = self.kez(prog, "print ns::other",
                               "print Counter::advance",
                               "print Counter::total", "break ns::other")
                self.assertEqual(out.splitlines(), [
                    "$1 = {int (int)} 0x%x <ns::other(int)>" % other,
                    "$2 = {int (Counter * const, int)} 0x%x "
                    "<Counter::advance(int)>" % advance,
                    "$3 = 5",
                    "Breakpoint 1 at 0x%x: file outside-defs.cc, line %d."
                    % (kez_e2e.line_address(prog, "outside-defs.cc",
                                            other_line), other_line)])

if __name__ == "__main__":
    kez_e2e.main(sys.argv)
