"""Minimal symbols read from the ELF symbol tables a chunk at a time, end
to end: "maintenance print msymbols" against nm and readelf on a library
of several objects whose tables span many chunks, on the fixture programs
(no PIE and PIE, 64 and 32 bits, shared, stripped, a separate debug
file) and on system libraries."""
import os
import re
import subprocess
import sys

import kez_e2e

FIXTURES = os.environ.get("KEZ_OBJFILE_FIXTURES", "")
PROG_SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                           "fixtures", "objfiles", "prog.c")

ENTRY = re.compile(r"\[ *\d+\] (\S) (0x[0-9a-f]+) (\S+) section (\S+)"
                   r"(?:  (.*))?$")


def fixture(name):
    return os.path.join(FIXTURES, name)


def system_library(name):
    return subprocess.run(["gcc", "-print-file-name=" + name],
                          capture_output=True, text=True,
                          check=True).stdout.strip()


def nm_defined(path, dynamic=False):
    """nm's defined symbols of PATH: (letter, address, name) for each,
    the names without their version."""
    argv = ["nm", "--defined-only"] + (["-D"] if dynamic else []) + [path]
    out = subprocess.run(argv, capture_output=True, text=True,
                         check=True).stdout
    result = []
    for line in out.splitlines():
        words = line.split()
        if len(words) == 3:
            result.append((words[1], int(words[0], 16),
                           words[2].split("@")[0]))
    return result


class MinsymTablesTest(kez_e2e.KezTestCase):
    def msymbols(self, path, *extra):
        """The entries of PATH's minimal-symbol dump: (letter, address,
        name, section, the rest) for each."""
        dump = os.path.join(self.cwd, "msyms.txt")
        argv = ["-batch", "-nx", "-ex",
                "set debug-file-directory " + self.cwd]
        for c in list(extra) + ["file " + path,
                                "maintenance print msymbols %s %s"
                                % (dump, path)]:
            argv += ["-ex", c]
        proc = self.run_kez(*argv, timeout=240)
        self.assertTrue(os.path.exists(dump), proc.stdout + proc.stderr)
        entries = []
        with open(dump) as f:
            for line in f:
                m = ENTRY.match(line.rstrip("\n"))
                if m:
                    entries.append((m.group(1), int(m.group(2), 16),
                                    m.group(3), m.group(4),
                                    m.group(5) or ""))
        os.unlink(dump)
        return entries

    def assert_covers(self, path, entries, expected, kinds="TtDdBbRrWVi"):
        """Every symbol of EXPECTED (from nm) of a kind in KINDS is a
        minimal symbol at the same address."""
        have = {(name, address) for _, address, name, _, _ in entries}
        missing = [(k, hex(a), n) for k, a, n in expected
                   if k in kinds and (n, a) not in have]
        self.assertEqual(missing, [], path)

    def test_library_of_several_objects_spans_chunks(self):
        # Three objects of 5,000 functions and data each: the table spans
        # several chunks, and each symbol keeps the file it came from.
        objects = []
        for part in range(3):
            src = os.path.join(self.cwd, "part%d.s" % part)
            with open(src, "w") as out:
                out.write('\t.file "part%d.c"\n' % part)
                for i in range(5000):
                    name = "p%d_sym_%05d" % (part, i)
                    if i % 10 == 3:
                        out.write("\t.data\n\t.type %s, @object\n"
                                  "\t.size %s, 4\n%s:\n\t.long %d\n"
                                  % (name, name, name, i))
                    elif i % 10 == 7:
                        out.write("\t.bss\n\t.type %s, @object\n"
                                  "\t.size %s, 8\n%s:\n\t.zero 8\n"
                                  % (name, name, name))
                    else:
                        out.write("\t.text\n\t.type %s, @function\n"
                                  "%s:\n\tret\n\t.size %s, .-%s\n"
                                  % (name, name, name, name))
                    if i % 2 == 0:
                        out.write("\t.globl %s\n" % name)
            obj = src[:-2] + ".o"
            subprocess.run(["as", "-o", obj, src], check=True)
            objects.append(obj)
        lib = os.path.join(self.cwd, "libparts.so")
        subprocess.run(["gcc", "-shared", "-nostdlib", "-o", lib] + objects,
                       check=True)

        entries = self.msymbols(lib)
        expected = nm_defined(lib)
        self.assert_covers(lib, entries, expected)
        letters = {(name, address): letter
                   for letter, address, name, _, _ in entries}
        wrong = [(n, k, letters.get((n, a))) for k, a, n in expected
                 if n.startswith("p") and letters.get((n, a)) != k]
        self.assertEqual(wrong, [])
        # The linker puts each object's local symbols after its file
        # symbol (the global ones come last, after the last file's).
        files = {name: rest for _, _, name, _, rest in entries}
        local = [n for n in files
                 if re.match(r"p\d_sym_", n) and int(n[-5:]) % 2 == 1]
        self.assertEqual(len(local), 7500)
        wrong = [(n, files[n]) for n in local
                 if files[n] != "part%s.c" % n[1]]
        self.assertEqual(wrong, [])
        self.assertEqual(len([n for n in files if re.match(r"p\d_sym_", n)]),
                         15000)

    def dump_and_messages(self, path, *settings):
        """PATH's minimal-symbol dump, and what kez printed reading it
        under SETTINGS (commands before the file is read)."""
        dump = os.path.join(self.cwd, "msyms.txt")
        argv = ["-batch", "-nx", "-iex", "set complaints 100"]
        for c in list(settings) + ["file " + path,
                                   "maintenance print msymbols %s %s"
                                   % (dump, path)]:
            argv += ["-ex", c]
        proc = self.run_kez(*argv, timeout=240)
        self.assertTrue(os.path.exists(dump), proc.stdout + proc.stderr)
        with open(dump) as f:
            text = f.read()
        os.unlink(dump)
        return text, proc.stdout + proc.stderr

    def test_chunks_classified_on_threads_match_one_thread(self):
        # Objects whose file symbols, same-named local symbols, default
        # versions ("name@@VERSION") and stab-section records fall at
        # every place of a chunk for the small chunk sizes below: each
        # chunk's symbols keep the file of the last file symbol of the
        # chunks before, the versions their extra plain-named entry, and
        # the stab records (done on the main thread) their complaints.
        objects = []
        versions = []
        for part in range(6):
            src = os.path.join(self.cwd, "chunk%d.s" % part)
            with open(src, "w") as out:
                # The first object has no file symbol (the one the linker
                # gives it is taken out below): its stab record complains
                # of that, and its symbols have no file.
                if part != 0:
                    out.write('\t.file "chunk%d.c"\n' % part)
                for i in range(3 + 2 * part):
                    if i == 1:
                        out.write("\t.text\n\t.type same_local, @function\n"
                                  "same_local:\n\tret\n"
                                  "\t.size same_local, .-same_local\n")
                        continue
                    out.write("\t.text\n\t.type c%d_fn%d, @function\n"
                              "c%d_fn%d:\n\tret\n\t.size c%d_fn%d, 1\n"
                              % ((part, i) * 3))
                    if i % 3 == 2:
                        out.write("\t.globl c%d_fn%d\n" % (part, i))
                out.write("\t.data\n\t.type same_data, @object\n"
                          "\t.size same_data, 4\nsame_data:\n"
                          "\t.long %d\n\t.bss\nc%d_bss:\n\t.zero 8\n"
                          % (part, part))
                if part == 0:
                    out.write("\t.bss\nBbss.bss:\n\t.zero 4\n")
                if part in (2, 4):
                    out.write("\t.data\nDdata.data:\n\t.long 0\n")
                out.write("\t.text\n\t.globl impl%d\n"
                          "\t.type impl%d, @function\nimpl%d:\n\tret\n"
                          "\t.size impl%d, 1\n"
                          "\t.symver impl%d, api%d@@V%d\n"
                          % ((part,) * 7))
                versions.append("V%d { global: api%d; };" % (part, part))
            obj = src[:-2] + ".o"
            subprocess.run(["as", "-o", obj, src], check=True)
            if part == 2:
                # The same stab record twice in one file complains.
                subprocess.run(["objcopy", "--add-symbol",
                                "Ddata.data=.data:0,local", obj], check=True)
            objects.append(obj)
        script = os.path.join(self.cwd, "chunks.map")
        with open(script, "w") as out:
            out.write("\n".join(versions) + "\n")
        lib = os.path.join(self.cwd, "libchunks.so")
        subprocess.run(["gcc", "-shared", "-nostdlib",
                        "-Wl,--version-script=" + script, "-o", lib]
                       + objects, check=True)
        subprocess.run(["objcopy", "--strip-symbol=chunk0.o", lib],
                       check=True)

        one, one_messages = self.dump_and_messages(
            lib, "maintenance set elf-symbol-threads 1")
        # The fixture has what the comparison is about.
        self.assertIn("api2@@V2", one)
        self.assertRegex(one, r"\] T 0x[0-9a-f]+ api2 section")
        self.assertEqual(re.findall(r" same_local section \S+(?:  (\S+))?\n",
                                    one),
                         [""] + ["chunk%d.c" % part for part in range(1, 6)])
        self.assertIn("without a preceding file symbol", one_messages)
        self.assertIn("duplicated elf/stab section information for chunk2.c",
                      one_messages)
        for chunk in (1, 2, 3, 4, 5, 7, 4096):
            for threads in (1, 4):
                with self.subTest(chunk=chunk, threads=threads):
                    dump, messages = self.dump_and_messages(
                        lib, "maintenance set elf-symbol-chunk %d" % chunk,
                        "maintenance set elf-symbol-threads %d" % threads)
                    self.assertEqual(dump, one)
                    self.assertEqual(messages, one_messages)

    def test_fixture_programs_match_nm(self):
        m32 = os.path.join(self.cwd, "prog32")
        subprocess.run(["gcc", "-m32", "-g", "-gdwarf-4", "-no-pie", "-o",
                        m32, PROG_SOURCE], check=True)
        for path in (fixture("prog"), fixture("prog-pie"),
                     fixture("libfix.so"), m32):
            with self.subTest(path=path):
                entries = self.msymbols(path)
                self.assert_covers(path, entries, nm_defined(path))
                # The PLT entries are named from the dynamic symbols.
                self.assertTrue(any(n.endswith("@plt")
                                    for _, _, n, _, _ in entries), path)

    def test_stripped_library_and_separate_debug_file(self):
        stripped = fixture("libfix-stripped.so")
        entries = self.msymbols(stripped)
        self.assert_covers(stripped, entries, nm_defined(stripped, True))

        # The program stripped, its symbols in a debug file found by its
        # link: the debug file's table gives the program's symbols.
        prog = os.path.join(self.cwd, "prog")
        debug = os.path.join(self.cwd, "prog.debug")
        subprocess.run(["objcopy", "--only-keep-debug", fixture("prog"),
                        debug], check=True)
        subprocess.run(["objcopy", "--strip-debug", "--strip-unneeded",
                        "--add-gnu-debuglink=" + debug, fixture("prog"),
                        prog], check=True)
        entries = self.msymbols(debug)
        self.assert_covers(debug, entries, nm_defined(debug))

    def test_system_libraries_match_their_dynamic_tables(self):
        for name in ("libc.so.6", "libstdc++.so.6"):
            path = system_library(name)
            with self.subTest(library=name):
                entries = self.msymbols(path)
                self.assert_covers(path, entries, nm_defined(path, True),
                                   kinds="TtDdBbRrWVi")
                self.assertTrue(any(n.endswith("@plt")
                                    for _, _, n, _, _ in entries), path)
                self.assertTrue(any(n.endswith("@got.plt")
                                    for _, _, n, _, _ in entries), path)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
