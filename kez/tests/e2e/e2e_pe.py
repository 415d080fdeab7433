"""End-to-end tests of the COFF reader and the PE export reader on PE
files made by the mingw-w64 cross compiler: the exports of a stripped
DLL, exports forwarded to another DLL, and a program whose DWARF is read
from its PE sections.  objdump and nm are the oracles."""
import os
import re
import resource
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_PE_FIXTURES", "")


def exports(dll):
    """{name: address} of the exports objdump lists, and the forwards."""
    out = subprocess.run(["objdump", "-p", dll], capture_output=True,
                         text=True, check=True).stdout
    base = int(re.search(r"^ImageBase\s+([0-9a-f]+)", out, re.M).group(1),
               16)
    rvas = {}
    forwards = {}
    for m in re.finditer(r"\[\s*(\d+)\] \+base\[\s*\d+\]\s+([0-9a-f]+) "
                         r"(Export|Forwarder) RVA(?: -- (\S+))?", out):
        index = int(m.group(1))
        if m.group(3) == "Export":
            rvas[index] = base + int(m.group(2), 16)
        else:
            forwards[index] = m.group(4)
    names = {}
    table = out.split("[Ordinal/Name Pointer] Table")[1]
    for m in re.finditer(r"\[\s*(\d+)\] (\S+)", table):
        names[m.group(2)] = int(m.group(1))
    return ({n: rvas[i] for n, i in names.items() if i in rvas},
            {n: forwards[i] for n, i in names.items() if i in forwards})


def text_address(path):
    out = subprocess.run(["objdump", "-h", path], capture_output=True,
                         text=True, check=True).stdout
    return int(re.search(r"\.text\s+[0-9a-f]+\s+([0-9a-f]+)", out).group(1),
               16)


class PeReaders(KezTestCase):
    def kez(self, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        return self.run_kez(*argv, timeout=60)

    def path(self, name):
        return os.path.join(FIXTURES, name)

    def test_stripped_dll_exports(self):
        dll = self.path("mydll.dll")
        found, forwards = exports(dll)
        self.assertEqual(sorted(found), ["fn", "mydll_counter", "other"])
        self.assertEqual(forwards, {"fwd_exit": "KERNEL32.ExitProcess"})
        r = self.kez("set debug coff-pe-read 1", "file " + dll,
                     "info functions", "info variables")
        out = r.stdout + r.stderr
        for name in ("fn", "other"):
            for shown in (name, "mydll!" + name):
                self.assertRegex(r.stdout, r"0x0*%x\s+%s\n"
                                 % (found[name], re.escape(shown)), out)
        self.assertRegex(r.stdout, r"0x0*%x\s+mydll!mydll_counter\n"
                         % found["mydll_counter"])
        # The forward to a DLL whose symbols are not loaded is dropped.
        self.assertNotIn("fwd_exit", r.stdout)
        self.assertIn("Unable to find function \"ExitProcess\" in dll "
                      "\"KERNEL32\", forward of \"fwd_exit\" in dll "
                      "\"mydll\"", out)
        self.assertIn("Finished reading \"mydll\", exports 3, forwards 0, "
                      "total 3/4.", out)

    def test_forwards_resolve_to_the_loaded_dll(self):
        mydll = self.path("mydll.dll")
        dll2 = self.path("dll2.dll")
        found, _ = exports(mydll)
        own, forwards = exports(dll2)
        self.assertEqual(forwards, {"fwd_fn": "MYDLL.fn",
                                    "fwd_other": "mydll.other"})
        r = self.kez("file " + mydll,
                     "add-symbol-file %s %#x" % (dll2, text_address(dll2)),
                     "info functions fwd_", "info functions own")
        out = r.stdout + r.stderr
        # The upper-case DLL name finds the symbols of "mydll".
        for name, target in (("fwd_fn", "fn"), ("fwd_other", "other")):
            for shown in (name, "dll2!" + name):
                self.assertRegex(r.stdout, r"0x0*%x\s+%s\n"
                                 % (found[target], re.escape(shown)), out)
        self.assertRegex(r.stdout, r"0x0*%x\s+dll2!own\n" % own["own"])

    def test_program_with_dwarf(self):
        prog = self.path("prog.exe")
        nm = subprocess.run(["nm", prog], capture_output=True, text=True,
                            check=True).stdout
        add = int(re.search(r"^([0-9a-f]+) T add$", nm, re.M).group(1), 16)
        r = self.kez("file " + prog, "info functions ^add$",
                     "ptype struct point", "info line add", "print origin",
                     "info symbol %#x" % add)
        out = r.stdout + r.stderr
        self.assertRegex(r.stdout, r"File \S*prog\.c:")
        self.assertIn("int add(struct point *);", r.stdout)
        self.assertIn("type = struct point {\n    int x;\n    int y;\n}",
                      r.stdout)
        self.assertRegex(r.stdout, r"Line 4 of \"\S*prog\.c\" starts at "
                         r"address 0x0*%x <add>" % add)
        self.assertIn("= {x = 1, y = 2}", r.stdout)
        self.assertIn("add in section .text", r.stdout)
        self.assertNotIn("internal-error", out)

    def test_absolute_symbols_of_the_linker(self):
        # The linker's absolute symbols (section number -1) are minimal
        # symbols at their values: the dump, the types search and the
        # address of one work with them.
        prog = self.path("prog.exe")
        table = subprocess.run(["objdump", "-t", prog], capture_output=True,
                               text=True, check=True).stdout
        absolute = sorted(
            (int(m.group(2), 16), m.group(3)) for m in re.finditer(
                r"^\[\s*\d+\]\(sec -1\)\(fl 0x00\)\(ty\s+0\)\(scl\s+(2)\)"
                r" \(nx 0\) 0x([0-9a-f]+) (__\w+__)$", table, re.M))
        self.assertIn((0x200000, "__size_of_stack_reserve__"), absolute)
        dump = os.path.join(self.tmp, "msyms.txt")
        r = self.kez("file " + prog, "maintenance print msymbols " + dump,
                     "info types ^__.*__$",
                     "print &__size_of_stack_reserve__",
                     "info address __size_of_stack_reserve__")
        # The cross runtime's own units come in DWARF 5, which the reader
        # refuses, once for the file.
        self.assertEqual(re.sub(r"^Dwarf Error: wrong version in compilation "
                                r"unit header \(is 5, .*\n", "", r.stderr,
                                flags=re.M), "")
        with open(dump) as f:
            text = f.read()
        for value, name in absolute:
            self.assertRegex(text, r"\] A 0x%x %s section " % (value, name))
        listing = r.stdout.split("Non-debugging symbols:\n")[1]
        self.assertEqual(sorted(re.findall(r"^0x([0-9a-f]{16})  (\S+)$",
                                           listing, re.M)),
                         sorted(("%016x" % v, n) for v, n in absolute))
        self.assertIn("$1 = (<variable (not text or data), no debug info> "
                      "*) 0x200000 ", r.stdout)
        self.assertIn('Symbol "__size_of_stack_reserve__" is at 0x200000 in '
                      "a file compiled without debugging.\n", r.stdout)

    def test_broken_export_count(self):
        broken = os.path.join(self.tmp, "broken.dll")
        with open(self.path("mydll.dll"), "rb") as f:
            data = bytearray(f.read())
        out = subprocess.run(["objdump", "-h", self.path("mydll.dll")],
                             capture_output=True, text=True,
                             check=True).stdout
        m = re.search(r"\.edata\s+[0-9a-f]+\s+[0-9a-f]+\s+[0-9a-f]+\s+"
                      r"([0-9a-f]+)", out)
        edata = int(m.group(1), 16)
        # The export directory starts the section; its name count is at
        # +24.
        data[edata + 24:edata + 28] = (0x7fffffff).to_bytes(4, "little")
        with open(broken, "wb") as f:
            f.write(data)
        r = self.kez("file " + broken, "info functions ^fn$")
        out = r.stdout + r.stderr
        self.assertEqual(r.returncode, 0, out)
        self.assertNotIn("internal-error", out)
        self.assertRegex(r.stdout, r"\s+fn\n")

    def test_export_size_beyond_the_file(self):
        broken = os.path.join(self.tmp, "huge.dll")
        with open(self.path("mydll.dll"), "rb") as f:
            data = bytearray(f.read())
        pe = struct.unpack_from("<I", data, 0x3c)[0]
        # PE32+: the export directory's size is at +116 of the optional
        # header, which follows the 4-byte signature and the file header.
        struct.pack_into("<I", data, pe + 24 + 116, 0xfffffff0)
        with open(broken, "wb") as f:
            f.write(data)
        # The size is refused before anything is allocated for it: with
        # its address space limited to 1 GiB the debugger still reads
        # the file.
        def limit():
            resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))
        r = subprocess.run(
            [kez_e2e.KEZ, "-batch", "-nx", "-ex", "set debug coff-pe-read 1",
             "-ex", "file " + broken, "-ex", "info functions ^fn$",
             "-ex", "echo done\\n"],
            capture_output=True, text=True, cwd=self.cwd, env=self.env,
            timeout=60, preexec_fn=limit)
        out = r.stdout + r.stderr
        self.assertEqual(r.returncode, 0, out)
        self.assertEqual(r.stderr, "")
        self.assertTrue(r.stdout.endswith("done\n"), out)
        self.assertNotIn("Finished reading", out)
        self.assertNotRegex(r.stdout, r"\s+fn\n")

    def test_object_with_stabs(self):
        obj = self.path("stabs.o")
        out = subprocess.run(["objdump", "-G", obj], capture_output=True,
                             text=True, check=True).stdout
        m = re.search(r"FUN\s+\d+\s+\d+\s+([0-9a-f]+)\s+\d+\s+f:F", out)
        f_addr = int(m.group(1), 16)
        r = self.kez("file " + obj, "info functions ^f$", "ptype struct S",
                     "info line f", "ptype enum colour")
        out = r.stdout + r.stderr
        self.assertIn("int f(struct S *, int);", r.stdout, out)
        self.assertIn("type = struct S {\n    int a;\n    char *b;\n}",
                      r.stdout)
        self.assertRegex(r.stdout, r"Line \d+ of \"\S*stabs\.c\" starts at "
                         r"address 0x0*%x <f>" % f_addr)
        self.assertIn("type = enum colour {red, green = 5}", r.stdout)
        self.assertNotIn("internal-error", out)

    def test_stabs_in_a_chain_of_sections(self):
        # ".stab1" holds a second unit whose strings follow the first
        # unit's in the one ".stabstr": both units read their own names.
        r = self.kez("file " + self.path("stabs-chain.o"),
                     "info functions ^second_fn$", "ptype struct T",
                     "info functions ^f$", "ptype struct S")
        out = r.stdout + r.stderr
        self.assertRegex(r.stdout, r"File \S*second\.c:\n"
                         r"int second_fn\(struct T \*\);", out)
        self.assertIn("type = struct T {\n    long q;\n}", r.stdout)
        self.assertIn("int f(struct S *, int);", r.stdout)
        self.assertIn("type = struct S {\n    int a;\n    char *b;\n}",
                      r.stdout)
        self.assertNotIn("internal-error", out)

    def test_object_with_stabs_but_no_string_section(self):
        # The section header's inline name ".stabstr" renamed (the headers
        # come before the symbol table, which names the section again):
        # the stabs are refused with the reader's message.
        with open(self.path("stabs.o"), "rb") as f:
            data = f.read()
        broken = os.path.join(self.tmp, "nostr.o")
        with open(broken, "wb") as f:
            f.write(data.replace(b".stabstr", b".stabsxx", 1))
        r = self.kez("file " + broken, "info functions ^f$")
        out = r.stdout + r.stderr
        self.assertIn("The file has a `.stabs' section, but no `.stabstr' "
                      "section.", r.stderr, out)
        self.assertNotIn("internal-error", out)

    def test_object_with_empty_stab_sections(self):
        # Empty ".stab" and ".stabstr" sections hold no stabs: the object
        # reads as one without them.
        with open(self.path("stabs.o"), "rb") as f:
            data = bytearray(f.read())
        nsect, = struct.unpack_from("<H", data, 2)
        headers = 20 + struct.unpack_from("<H", data, 16)[0]
        for i in range(nsect):
            at = headers + 40 * i
            if data[at:at + 5] == b".stab":
                struct.pack_into("<I", data, at + 16, 0)
        empty = os.path.join(self.tmp, "empty-stabs.o")
        with open(empty, "wb") as f:
            f.write(data)
        r = self.kez("file " + empty, "info functions ^f$")
        out = r.stdout + r.stderr
        self.assertNotIn("internal-error", out)
        self.assertRegex(r.stdout, r"Non-debugging symbols:\n.*\s+f\n", out)

    def test_debug_setting(self):
        r = self.kez("show debug coff-pe-read", "set debug coff-pe-read 2",
                     "show debug coff-pe-read")
        self.assertIn("Coff PE read debugging is 0.", r.stdout)
        self.assertIn("Coff PE read debugging is 2.", r.stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
