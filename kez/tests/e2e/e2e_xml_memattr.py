"""Target descriptions read from XML files, memory regions on a live
program, and OS data, driven by batch runs of the debugger."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

FIXTURES = os.environ.get("KEZ_NATIVE_FIXTURES", "")


def fixture(name):
    return os.path.join(FIXTURES, name)


def symbol_address(program, name):
    out = subprocess.run(["nm", program], capture_output=True, text=True,
                         check=True).stdout
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[2] == name:
            return int(fields[0], 16)
    raise AssertionError("no symbol " + name)


def reg(name, bitsize, type_, regnum=None, group=None):
    attrs = 'name="%s" bitsize="%d" type="%s"' % (name, bitsize, type_)
    if regnum is not None:
        attrs += ' regnum="%d"' % regnum
    if group is not None:
        attrs += ' group="%s"' % group
    return "  <reg %s/>\n" % attrs


def core_feature():
    """The x86-64 core registers, as a target would describe them."""
    text = '<feature name="org.zorv.kez.i386.core">\n'
    text += '  <flags id="i386_eflags" size="4">\n'
    for bit, name in [(0, "CF"), (2, "PF"), (4, "AF"), (6, "ZF"),
                      (7, "SF"), (8, "TF"), (9, "IF"), (10, "DF"),
                      (11, "OF")]:
        text += '    <field name="%s" start="%d" end="%d"/>\n' % (name, bit,
                                                                  bit)
    text += "  </flags>\n"
    for i, name in enumerate(["rax", "rbx", "rcx", "rdx", "rsi", "rdi",
                              "rbp", "rsp", "r8", "r9", "r10", "r11",
                              "r12", "r13", "r14", "r15"]):
        text += reg(name, 64, "data_ptr" if i in (6, 7) else "int64",
                    regnum=0 if i == 0 else None)
    text += reg("rip", 64, "code_ptr")
    text += reg("eflags", 32, "i386_eflags")
    for seg in ["cs", "ss", "ds", "es", "fs", "gs"]:
        text += reg(seg, 32, "int32")
    for i in range(8):
        text += reg("st%d" % i, 80, "i387_ext")
    for name in ["fctrl", "fstat", "ftag", "fiseg", "fioff", "foseg",
                 "fooff", "fop"]:
        text += reg(name, 32, "int", group="float")
    return text + "</feature>\n"


def sse_feature():
    text = '<feature name="org.zorv.kez.i386.sse">\n'
    for vid, elem, count in [("v4f", "ieee_single", 4),
                             ("v2d", "ieee_double", 2),
                             ("v16i8", "int8", 16), ("v8i16", "int16", 8),
                             ("v4i32", "int32", 4), ("v2i64", "int64", 2)]:
        text += '  <vector id="%s" type="%s" count="%d"/>\n' % (vid, elem,
                                                              count)
    text += '  <union id="vec128">\n'
    for name, type_ in [("v4_float", "v4f"), ("v2_double", "v2d"),
                        ("v16_int8", "v16i8"), ("v8_int16", "v8i16"),
                        ("v4_int32", "v4i32"), ("v2_int64", "v2i64"),
                        ("uint128", "uint128")]:
        text += '    <field name="%s" type="%s"/>\n' % (name, type_)
    text += "  </union>\n"
    text += '  <flags id="i386_mxcsr" size="4">\n'
    for bit, name in enumerate(["IE", "DE", "ZE", "OE", "UE", "PE"]):
        text += '    <field name="%s" start="%d" end="%d"/>\n' % (name, bit,
                                                                  bit)
    text += "  </flags>\n"
    for i in range(16):
        text += reg("xmm%d" % i, 128, "vec128", regnum=40 if i == 0 else None)
    text += reg("mxcsr", 32, "i386_mxcsr", group="vector")
    return text + "</feature>\n"


class Batch(KezTestCase):
    def kez(self, program, *commands, before=(), args=()):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in before:
            argv += ["-iex", c]
        for c in commands:
            argv += ["-ex", c]
        if program is not None:
            argv += ["--args", program] + list(args)
        return self.run_kez(*argv)

    def report(self):
        return os.path.join(self.tmp, "report")


class TargetDescriptionFiles(Batch):
    def write_description(self, main_text=None):
        """A description in a directory of its own, split over two
        included files."""
        d = os.path.join(self.tmp, "tdesc")
        os.makedirs(d, exist_ok=True)
        self.write(os.path.join(d, "core.xml"),
                   '<?xml version="1.0"?>\n' + core_feature())
        self.write(os.path.join(d, "sse.xml"), sse_feature())
        if main_text is None:
            main_text = ('<?xml version="1.0"?>\n<target version="1.0">\n'
                         "<architecture>i386:x86-64</architecture>\n"
                         '<xi:include href="core.xml"/>\n'
                         '<xi:include href="sse.xml"/>\n'
                         "</target>\n")
        return self.write(os.path.join(d, "target.xml"), main_text)

    def test_running_program_uses_the_description(self):
        path = self.write_description()
        for program in ("regs", "regs-pie"):
            with self.subTest(program=program):
                p = self.kez(fixture(program), "break main", "run",
                             "continue", "info registers r12 rax eflags",
                             "p $xmm0.v4_int32[0] == $xmm0.v4_int32[0]",
                             "maint print c-tdesc", "kill",
                             before=["set tdesc filename " + path],
                             args=[self.report()])
                out = p.stdout
                self.assertNotIn("Could not load", p.stderr)
                self.assertNotIn("rejected", p.stderr)
                # The program sets these just before its own trap.
                self.assertRegex(out, r"\nr12 +0x123456789abcdef\s")
                self.assertRegex(out, r"\nrax +0xf0e0d0c0b0a0908\s")
                self.assertRegex(out, r"\neflags +0x[0-9a-f]+\t\[ .*IF")
                self.assertIn("$1 = 1\n", out)
                # The description printed back is the one in the files.
                self.assertIn('feature = tdesc_create_feature (result, '
                              '"org.zorv.kez.i386.sse");', out)
                self.assertIn('tdesc_create_reg (feature, "xmm1", 41, 1, '
                              'NULL, 128, "vec128");', out)
                self.assertIn('tdesc_create_reg (feature, "fop", 39, 1, '
                              '"float", 32, "int");', out)
                self.assertIn('tdesc_add_flag (field_type, 6, "ZF");', out)
                self.assertIn("Original: target.xml", out)

    def test_refused_descriptions_leave_the_program_debuggable(self):
        cases = [
            ("<target><architecture>nonesuch</architecture></target>",
             'Target description specified unknown architecture '
             '"nonesuch"'),
            ('<!DOCTYPE target [<!ENTITY e SYSTEM "/etc/passwd">]>'
             "<target>&e;</target>",
             "Document type declarations are not allowed"),
            ('<target><xi:include href="missing.xml"/></target>',
             'Could not load XML document "missing.xml"'),
            ('<target version="2.0"/>',
             'Target description has unsupported version "2.0"'),
            ("<target>", "no element found"),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                path = self.write_description(text)
                p = self.kez(fixture("regs"), "break main", "run",
                             "continue", "info registers r12", "kill",
                             before=["set tdesc filename " + path],
                             args=[self.report()])
                self.assertIn("warning: while parsing target description",
                              p.stderr)
                self.assertIn(message, p.stderr)
                self.assertIn("warning: Could not load XML target "
                              "description; ignoring", p.stderr)
                self.assertRegex(p.stdout, r"\nr12 +0x123456789abcdef\s")

    def test_missing_file(self):
        path = os.path.join(self.tmp, "absent.xml")
        p = self.kez(fixture("regs"), "break main", "run", "kill",
                     before=["set tdesc filename " + path],
                     args=[self.report()])
        self.assertIn('warning: Could not open "%s"' % path, p.stderr)
        self.assertIn("Breakpoint 1, main", p.stdout)

    def test_debug_lines(self):
        path = self.write_description()
        p = self.kez(fixture("regs"), "break main", "run", "kill",
                     before=["set debug xml on",
                             "set tdesc filename " + path],
                     args=[self.report()])
        self.assertIn('target description (line 4): Processing XInclude '
                      'of "core.xml"', p.stderr)
        self.assertRegex(p.stderr, r"target description \(line \d+\): "
                         r"XInclude processing succeeded\.\n")
        self.assertIn("Entering element <feature>", p.stderr)


class MemoryRegions(Batch):
    def test_regions_on_a_live_program(self):
        main = symbol_address(fixture("regs"), "main")
        p = self.kez(fixture("regs"), "break main", "run",
                     "mem &main &main+16 ro nocache", "info mem",
                     "x/2xb &main", "x/2xb $sp",
                     "set var *(char *) &main = 1",
                     "set mem inaccessible-by-default off", "x/1xb $sp",
                     "disable mem 1", "info mem", "set var *(char *) main",
                     "delete mem 1", "info mem", "mem auto", "info mem",
                     "kill", args=[self.report()])
        out = p.stdout
        row = ("1   y  \t0x%016x 0x%016x ro nocache \n" % (main, main + 16))
        self.assertIn("Using user-defined memory regions.\n"
                      "Num Enb Low Addr           High Addr          "
                      "Attrs \n" + row, out)
        self.assertRegex(out, r"0x%x <main>:\t0x[0-9a-f]{2}\t0x[0-9a-f]{2}"
                         % main)
        self.assertRegex(p.stderr, r"Cannot access memory at address "
                         r"0x7ff[0-9a-f]+\n")
        self.assertIn("Cannot access memory at address 0x%x\n" % main,
                      p.stderr)
        self.assertRegex(out, r"0x7ff[0-9a-f]+:\t0x[0-9a-f]{2}\n")
        self.assertIn(row.replace("y  ", "n  "), out)
        self.assertIn("Using user-defined memory regions.\n"
                      "There are no memory regions defined.\n"
                      "Using memory regions provided by the target.\n"
                      "There are no memory regions defined.\n", out)

    def test_pie_program_and_errors(self):
        p = self.kez(fixture("regs-pie"), "break main", "run",
                     "mem &main &main+3 32", "mem &main", "mem",
                     "mem 0x2000 0x1000", "mem 0 0x10 cached",
                     "mem 0x1000 0x2000", "mem 0x1800 0x1900",
                     "mem 0 0", "info mem", "delete mem 9", "kill",
                     args=[self.report()])
        self.assertIn("region bounds not 32 bit aligned\n", p.stderr)
        self.assertIn("no hi address\n", p.stderr)
        self.assertIn("Argument required (No mem).\n", p.stderr)
        self.assertIn("unknown attribute: cached\n", p.stderr)
        out = p.stdout
        self.assertIn("invalid memory region: low >= high\n", out)
        self.assertIn("overlapping memory region\n", out)
        self.assertIn("No memory region number 9.\n", out)
        self.assertIn("y  \t0x0000000000001000 0x0000000000002000 rw "
                      "nocache \n", out)
        # Both bounds 0: an overlap with the region already there.
        self.assertEqual(out.count("overlapping memory region\n"), 2)

    def test_whole_address_space(self):
        p = self.kez(None, "file " + fixture("regs"), "mem 0 0",
                     "info mem")
        self.assertIn("1   y  \t0x0000000000000000 0x10000000000000000 rw "
                      "nocache \n", p.stdout)
        self.assertEqual(p.stderr, "")

    def test_settings_and_help(self):
        p = self.kez(None, "show mem inaccessible-by-default",
                     "set mem inaccessible-by-default off",
                     "show mem inaccessible-by-default", "help mem",
                     "help delete mem")
        self.assertEqual(
            p.stdout,
            "Unknown memory addresses will be treated as inaccessible.\n"
            "Unknown memory addresses will be treated as RAM.\n"
            "Define attributes for memory region or reset memory region "
            "handling to\ntarget-based.\nUsage: mem auto\n"
            "       mem <lo addr> <hi addr> [<mode> <width> <cache>],\n"
            "where <mode>  may be rw (read/write), ro (read-only) or wo "
            "(write-only),\n      <width> may be 8, 16, 32, or 64, and\n"
            "      <cache> may be cache or nocache\n"
            "Delete memory region.\nArguments are the code numbers of the "
            "memory regions to delete.\nUsage: delete mem <code number>...\n"
            'Do "info mem" to see current list of code numbers.\n')


class OsData(Batch):
    def test_native_target_has_no_os_data(self):
        p = self.kez(fixture("regs"), "info os", "break main", "run",
                     "info os processes", "info os", "kill",
                     args=[self.report()])
        self.assertEqual(p.stderr.count("Can not fetch data now.\n"), 3)
        self.assertIn("Breakpoint 1, main", p.stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
