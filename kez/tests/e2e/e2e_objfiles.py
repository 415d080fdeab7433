"""Symbol files end to end: loading fixture programs with the symbol-file
commands and reading their minimal symbols back through "info symbol",
"maintenance translate-address" and "maintenance info bfds"."""
import os
import re
import subprocess
import sys

import pexpect

import kez_e2e

FIXTURES = os.environ.get("KEZ_OBJFILE_FIXTURES", "")
# The source file the "prog" fixture is compiled from.
PROG_SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                           "fixtures", "objfiles", "prog.c")


def fixture(name):
    return os.path.join(FIXTURES, name)


def nm_symbols(path):
    """nm's defined symbols of PATH: name -> (address, size or None)."""
    out = subprocess.run(["nm", "-S", "--defined-only", path],
                         capture_output=True, text=True, check=True).stdout
    result = {}
    for line in out.splitlines():
        words = line.split()
        if len(words) == 4:
            result[words[3]] = (int(words[0], 16), int(words[1], 16))
        elif len(words) == 3:
            result[words[2]] = (int(words[0], 16), None)
    return result


class SymbolFileTest(kez_e2e.KezTestCase):
    def kez(self, *commands, args=()):
        argv = ["-batch", "-nx"] + list(args)
        for c in commands:
            argv += ["-ex", c]
        proc = self.run_kez(*argv)
        return proc.stdout + proc.stderr

    def test_linux_programs_get_their_os_abi_without_warning(self):
        for name in ("prog", "prog-pie", "libfix.so"):
            proc = self.run_kez("-batch", "-nx", "-ex",
                                "file " + fixture(name),
                                "-ex", "show osabi",
                                "-ex", "print sizeof(void *)",
                                "-ex", "print sizeof(long)",
                                "-ex", "print sizeof(long double)")
            self.assertEqual(proc.stderr, "", name)
            self.assertEqual(proc.stdout,
                             'The current OS ABI is "auto" (currently '
                             '"ZORV/Linux").\n'
                             'The default OS ABI is "ZORV/Linux".\n'
                             "$1 = 8\n$2 = 8\n$3 = 16\n", name)

    def test_symbols_by_address_match_nm(self):
        prog = fixture("prog")
        syms = nm_symbols(prog)
        func_addr, func_size = syms["global_function"]
        data_addr, _ = syms["global_counter"]
        out = self.kez("symbol-file " + prog,
                       "info symbol %#x" % (func_addr + 9),
                       "info symbol %#x" % func_addr,
                       "info symbol %#x" % data_addr,
                       "info symbol %#x" % syms["file_local_helper"][0],
                       "maintenance translate-address .text %#x"
                       % (func_addr + 9),
                       "info symbol 0x10")
        self.assertEqual(out.splitlines(), [
            "global_function + 9 in section .text",
            "global_function in section .text",
            "global_counter in section .data",
            "file_local_helper in section .text",
            "global_function + 9 in section .text",
            "No symbol matches 0x10.",
        ])

    def test_got_plt_slots_have_names(self):
        prog = fixture("prog")
        out = subprocess.run(["objdump", "-R", prog], capture_output=True,
                             text=True, check=True).stdout
        slot = None
        for line in out.splitlines():
            words = line.split()
            if len(words) == 3 and words[1] == "R_X86_64_JUMP_SLOT" \
                    and words[2].startswith("puts"):
                slot = int(words[0], 16)
        self.assertIsNotNone(slot, out)
        text = self.kez("symbol-file " + prog, "info symbol %#x" % slot)
        self.assertEqual(text, "puts@got.plt in section .got.plt\n")

    def test_plt_entries_have_names(self):
        # The synthetic symbols of the PLT, checked against objdump.
        prog = fixture("prog")
        out = subprocess.run(["objdump", "-d", prog], capture_output=True,
                             text=True, check=True).stdout
        section = entry = None
        for line in out.splitlines():
            m = re.match(r"Disassembly of section (\S+):", line)
            if m:
                section = m.group(1)
            m = re.match(r"([0-9a-f]+) <puts@plt>:", line)
            if m:
                entry = (int(m.group(1), 16), section)
        self.assertIsNotNone(entry, out)
        text = self.kez("symbol-file " + prog, "info symbol %#x" % entry[0])
        self.assertEqual(text, "puts@plt in section %s\n" % entry[1])

    def test_loading_messages_with_verbose_on(self):
        prog = fixture("prog")
        out = self.kez("set verbose on", "symbol-file " + prog)
        # The fixture carries DWARF: its symbols are found, and the unit of
        # its main function is read in at once.
        self.assertEqual(out, "Reading symbols from %s...done.\n"
                         "Reading in symbols for %s...done.\n"
                         % (prog, PROG_SOURCE))
        quiet = self.kez("set verbose on", "set symbol-loading off",
                         "symbol-file " + prog, "show symbol-loading")
        # Reading in a unit is a verbose message of its own.
        quiet = "".join(line for line in quiet.splitlines(True)
                        if not line.startswith("Reading in symbols for "))
        self.assertEqual(quiet, "Printing of symbol loading messages is "
                         "\"off\".\n")

    def test_bfd_listing_follows_loading_and_clearing(self):
        prog = fixture("prog")
        pie = fixture("prog-pie")
        out = self.kez("symbol-file -readnow %s %s" % (pie, prog),
                       "maintenance info bfds", "symbol-file",
                       "maintenance info bfds")
        lines = out.splitlines()
        self.assertEqual(lines[0].split(), ["Refcount", "Address",
                                            "Filename"])
        self.assertRegex(lines[1], r"^1 +0x[0-9a-f]+ +%s *$"
                         % re.escape(prog))
        # The first file was replaced by the second; clearing drops both.
        self.assertNotIn(pie, out)
        self.assertEqual(lines[2].split(), ["Refcount", "Address",
                                            "Filename"])
        self.assertEqual(len(lines), 3)

    def test_command_errors(self):
        prog = fixture("prog")
        lib = fixture("libfix.so")
        cases = [
            ("symbol-file -x", "unknown option `-x'"),
            ("symbol-file -readnow", "no symbol file name was specified"),
            ("symbol-file /nonexistent/file",
             "/nonexistent/file: No such file or directory."),
            ("symbol-file " + os.path.join(FIXTURES, "lib.c.missing"),
             "%s: No such file or directory."
             % os.path.join(FIXTURES, "lib.c.missing")),
            ("add-symbol-file", "add-symbol-file takes a file name and an "
             "address"),
            ("add-symbol-file " + lib, "The address where %s has been "
             "loaded is missing" % lib),
            ("add-symbol-file %s 0x1000 -q" % lib,
             "USAGE: add-symbol-file <filename> <textaddress> [-readnow] "
             "[-s <secname> <addr>]*"),
            ("remove-symbol-file", "remove-symbol-file: no symbol file "
             "provided"),
            ("remove-symbol-file -a", "Missing address argument"),
            ("remove-symbol-file -a 1 2", "Junk after 1"),
            ("remove-symbol-file a b", "Junk after a"),
            ("remove-symbol-file " + lib, "No symbol file found"),
        ]
        for command, message in cases:
            with self.subTest(command=command):
                self.assertEqual(self.kez(command), message + "\n")

        # Neither form removes a file loaded with symbol-file.
        out = self.kez("symbol-file " + prog,
                       "remove-symbol-file -a %#x"
                       % nm_symbols(prog)["main"][0],
                       "remove-symbol-file " + prog)
        self.assertEqual(out, "No symbol file found\nNo symbol file found\n")

    def test_not_an_object_file(self):
        notobj = os.path.join(self.cwd, "notes.txt")
        self.write(notobj, "plain text, not an object file\n")
        out = self.kez("symbol-file " + notobj)
        self.assertEqual(out, "`%s': can't read symbols: file format not "
                         "recognized.\n" % notobj)

    def test_add_and_remove_a_relocated_library(self):
        lib = fixture("libfix.so")
        syms = nm_symbols(lib)
        text_vma = int(subprocess.run(
            ["objdump", "-h", lib], capture_output=True, text=True,
            check=True).stdout.split(" .text ")[1].split()[2], 16)
        base = 0x100000
        func = syms["lib_function"][0] - text_vma + base
        out = self.kez("symbol-file " + fixture("prog"),
                       "add-symbol-file %s %#x -s .data 0x200000"
                       % (lib, base),
                       "info symbol %#x" % (func + 4),
                       "remove-symbol-file -a %#x" % func,
                       "info symbol %#x" % (func + 4),
                       "add-symbol-file %s %#x" % (lib, base),
                       "info symbol %#x" % func,
                       "remove-symbol-file " + lib,
                       "info symbol %#x" % func)
        self.assertEqual(out.splitlines(), [
            "add symbol table from file \"%s\" at" % lib,
            "\t.text_addr = %#x" % base,
            "\t.data_addr = 0x200000",
            "lib_function + 4 in section .text of %s" % lib,
            "No symbol matches %#x." % (func + 4),
            "add symbol table from file \"%s\" at" % lib,
            "\t.text_addr = %#x" % base,
            "lib_function in section .text of %s" % lib,
            "No symbol matches %#x." % func,
        ])

    def test_file_without_symbols_and_settings(self):
        out = self.kez("symbol-file " + fixture("prog.srec"),
                       "info symbol 0x401000",
                       "set debug-file-directory /tmp/dbg",
                       "show debug-file-directory")
        self.assertEqual(out.splitlines(), [
            "No symbol matches 0x401000.",
            "The directory where separate debug symbols are searched for "
            "is \"/tmp/dbg\".",
        ])

    def test_help_texts(self):
        out = self.kez("help symbol-file", "help remove-symbol-file")
        self.assertEqual(out, (
            "Load symbol table from executable file FILE.\n"
            "The `file' command can also load symbol tables, as well as "
            "setting the file\nto execute.\n"
            "Remove a symbol file added via the add-symbol-file command.\n"
            "Usage: remove-symbol-file FILENAME\n"
            "       remove-symbol-file -a ADDRESS\n"
            "The file to remove can be identified by its filename or by an "
            "address\nthat lies within the boundaries of this symbol file "
            "in memory.\n"))


    def test_minimal_symbol_dump(self):
        prog = fixture("prog")
        lib = fixture("libfix-stripped.so")
        dump = os.path.join(self.cwd, "msyms.txt")
        out = self.kez("symbol-file " + prog,
                       "add-symbol-file %s 0x100000" % lib,
                       "maintenance print msymbols %s %s" % (dump, lib))
        with open(dump) as f:
            text = f.read()
        lines = text.splitlines()
        self.assertEqual(lines[:3], ["", "Object file %s:" % lib, ""])
        self.assertNotIn(prog, text)
        entries = [l for l in lines if l.startswith("[")]
        self.assertIn("[ 4] T 0x1000b9 lib_function section .text",
                      entries)
        self.assertTrue(any(re.match(r"\[ ?\d+\] \? 0x[0-9a-f]+ "
                                     r"printf@got\.plt section \.got\.plt$",
                                     l) for l in entries), entries)
        self.assertTrue(text.endswith("\n\n\n"))

        whole = os.path.join(self.cwd, "all.txt")
        self.kez("symbol-file " + prog,
                 "maintenance print msymbols " + whole)
        with open(whole) as f:
            entries = [l for l in f.read().splitlines() if l.startswith("[")]
        syms = nm_symbols(prog)
        expected = "T %#x global_function section .text" \
            % syms["global_function"][0]
        self.assertTrue(any(expected in l for l in entries), entries)
        expected = "b %#x file_bss section .bss  prog.c" \
            % syms["file_bss"][0]
        self.assertTrue(any(l.endswith(expected) for l in entries), entries)

        self.assertEqual(self.kez("maintenance print msymbols"),
                         "print-msymbols takes an output file name and "
                         "optional symbol file name\n")
        self.assertEqual(self.kez("maintenance print msymbols %s /no/such"
                                  % dump),
                         "/no/such: No such file or directory.\n")

    def test_statistics(self):
        out = self.kez("symbol-file " + fixture("prog"),
                       "maintenance print statistics")
        self.assertIn("Statistics for '%s':\n" % fixture("prog"), out)
        self.assertRegex(out, r"  Number of \"minimal\" symbols read: \d+\n")
        self.assertRegex(out, r"  Number of \"partial\" symbols read: \d+\n")
        self.assertRegex(out, r"  Number of symbol tables: \d+\n")
        self.assertIn("Byte cache statistics for '%s':\n"
                      "  Cached 'partial symbol cache' statistics:\n"
                      % fixture("prog"), out)
        self.assertIn("  Cached 'file name cache' statistics:\n", out)

    def test_dumps_cover_every_program_space(self):
        prog = fixture("prog")
        lib = fixture("libfix.so")
        dump = os.path.join(self.cwd, "msyms.txt")
        out = self.kez("symbol-file " + prog, "add-inferior", "inferior 2",
                       "symbol-file " + lib,
                       "maintenance print msymbols " + dump,
                       "maintenance print statistics")
        with open(dump) as f:
            text = f.read()
        for name in (prog, lib):
            self.assertIn("\nObject file %s:\n" % name, text)
            self.assertIn("Statistics for '%s':\n" % name, out)
            self.assertIn("Byte cache statistics for '%s':\n" % name, out)

    def test_pending_breakpoint_resolves_in_its_own_program_space(self):
        """A breakpoint left pending in inferior 2 is not placed in the
        program that inferior 1 loads; it resolves when inferior 2 loads
        one that has the function, and stays there."""
        lib = fixture("libfix.so")
        address = "0x%016x" % int(
            re.search(r"^([0-9a-f]+) T lib_function$",
                      subprocess.run(["nm", "--defined-only", lib],
                                     capture_output=True, text=True,
                                     check=True).stdout, re.M).group(1), 16)
        out = self.kez("set breakpoint pending on", "add-inferior",
                       "inferior 2", "break lib_function", "inferior 1",
                       "file " + lib, "info breakpoints", "inferior 2",
                       "file " + lib, "info breakpoints", "inferior 1",
                       "info breakpoints")
        tables = re.findall(r"^1 +breakpoint +keep y +(.*)$", out, re.M)
        self.assertEqual(len(tables), 3, out)
        self.assertRegex(tables[0], r"^<PENDING> +lib_function$")
        for row in tables[1:]:
            self.assertRegex(row, r"^0x[0-9a-f]+ in lib_function at "
                             r"\S+lib\.c:\d+ inf 2$")
            self.assertGreater(int(row.split()[0], 16), int(address, 16))

    def test_relative_names_are_found_and_shown_in_full(self):
        os.symlink(fixture("prog"), os.path.join(self.cwd, "local-prog"))
        out = self.kez("set verbose on", "symbol-file local-prog",
                       "maintenance info bfds")
        lines = [line for line in out.splitlines()
                 if not line.startswith("Reading in symbols for ")]
        self.assertEqual(lines[0], "Reading symbols from %s...done."
                         % fixture("prog"))
        self.assertIn(fixture("prog"), lines[2])

class SymbolFileOnTerminal(kez_e2e.KezTestCase):
    def spawn(self):
        # Wide enough that the pager does not wrap the loading messages.
        child = pexpect.spawn(kez_e2e.KEZ, ["-nx", "-q"], cwd=self.cwd,
                              env=self.env, encoding="utf-8", timeout=20,
                              dimensions=(24, 200))
        self.addCleanup(child.close, force=True)
        child.expect_exact("(kez) ")
        return child

    def test_messages_and_questions(self):
        prog = fixture("prog")
        lib = fixture("libfix.so")
        child = self.spawn()
        child.sendline("symbol-file " + prog)
        child.expect_exact("Reading symbols from %s...done.\r\n(kez) "
                           % prog)
        # An empty line does not load the file again.
        child.sendline("")
        child.expect_exact("(kez) ")
        self.assertNotIn("Reading", child.before)

        child.sendline("add-symbol-file %s 0x100000" % lib)
        child.expect_exact("add symbol table from file \"%s\" at\r\n"
                           "\t.text_addr = 0x100000\r\n" % lib)
        child.expect_exact("(y or n) ")
        child.sendline("n")
        child.expect_exact("Not confirmed.")
        child.expect_exact("(kez) ")

        child.sendline("add-symbol-file %s 0x100000" % lib)
        child.expect_exact("(y or n) ")
        child.sendline("y")
        child.expect_exact("Reading symbols from %s...done." % lib)
        child.expect_exact("(kez) ")

        child.sendline("remove-symbol-file " + lib)
        child.expect_exact("Remove symbol table from file \"%s\"? "
                           "(y or n) " % lib)
        child.sendline("n")
        child.expect_exact("Not confirmed.")
        child.expect_exact("(kez) ")
        child.sendline("remove-symbol-file " + lib)
        child.expect_exact("(y or n) ")
        child.sendline("y")
        child.expect_exact("(kez) ")
        child.sendline("remove-symbol-file " + lib)
        child.expect_exact("No symbol file found")
        child.expect_exact("(kez) ")

        # With debugging symbols loaded, discarding them asks first.
        child.sendline("symbol-file")
        child.expect_exact("Discard symbol table from `%s'? (y or n) " % prog)
        child.sendline("y")
        child.expect_exact("No symbol file now.")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)

if __name__ == "__main__":
    kez_e2e.main(sys.argv)
