"""The x86-64 architecture of 64-bit Windows programs as a user meets it:
chosen by hand or from a PE program made by the cross compiler, its type
sizes and its register table."""
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

FIXTURE_DIR = os.environ.get("KEZ_FIXTURE_DIR", "")
SEH = os.path.join(FIXTURE_DIR, "seh.exe")


class Amd64Architecture(KezTestCase):
    def batch(self, *commands):
        args = ["-nx", "-batch"]
        for c in commands:
            args += ["-ex", c]
        return self.run_kez(*args)

    def test_type_sizes_follow_the_windows_abi(self):
        cases = [
            ("print sizeof(void*)", "8"),
            ("print sizeof(long)", "4"),
            ("print sizeof(long long)", "8"),
            ("print sizeof(int)", "4"),
            ("print sizeof(long double)", "16"),
        ]
        for text, size in cases:
            # The Windows ABI by name: this host's default is another.
            p = self.batch("set osabi Cygwin",
                           "set architecture i386:x86-64", "set language c",
                           text)
            self.assertEqual(p.stderr, "", text)
            self.assertEqual(p.stdout,
                             "The target architecture is assumed to be "
                             "i386:x86-64\n$1 = %s\n" % size, text)
        # Back to 32 bits.
        p = self.batch("set architecture i386:x86-64",
                       "set architecture i386", "set language c",
                       "print sizeof(void*)")
        self.assertEqual(p.stderr, "")
        self.assertTrue(p.stdout.endswith("$1 = 4\n"), p.stdout)

    def test_registers_need_a_process(self):
        p = self.batch("set architecture i386:x86-64", "info registers")
        self.assertEqual(p.stdout,
                         "The target architecture is assumed to be "
                         "i386:x86-64\n")
        self.assertNotEqual(p.stderr, "")

    def test_register_table(self):
        p = self.batch("set architecture i386:x86-64",
                       "maint print registers")
        self.assertEqual(p.stderr, "")
        rows = {}
        for line in p.stdout.splitlines()[2:]:
            words = line.split()
            if len(words) >= 6 and words[1].isdigit():
                rows[int(words[1])] = (words[0], int(words[4]))
        self.assertEqual(len(rows), 203)
        expected = {
            0: ("rax", 8), 7: ("rsp", 8), 16: ("rip", 8),
            17: ("eflags", 4), 24: ("st0", 10), 40: ("xmm0", 16),
            55: ("xmm15", 16), 56: ("mxcsr", 4), 57: ("''", 0),
            151: ("al", 1), 158: ("spl", 1), 167: ("ah", 1),
            170: ("dh", 1), 171: ("ax", 2), 178: ("''", 2),
            186: ("r15w", 2), 187: ("eax", 4), 202: ("r15d", 4),
        }
        for number, row in expected.items():
            self.assertEqual(rows[number], row, number)
        self.assertNotIn("sp", [name for name, _ in rows.values()])
        # Raw values need registers; the table is still printed.
        p = self.batch("set architecture i386:x86-64",
                       "maint print raw-registers")
        self.assertIn(" r15d        202   51    648       4 int32_t",
                      p.stdout)

    def test_pe_program_selects_the_64bit_windows_abi(self):
        if not os.path.exists(SEH):
            self.skipTest("the mingw-w64 cross compiler is not installed")
        p = self.batch("exec-file " + SEH, "show architecture", "show osabi",
                       "set language c", "print sizeof(long)",
                       "print sizeof(void*)", "info files")
        # No warning about a missing OS ABI handler.
        self.assertEqual(p.stderr, "")
        self.assertIn("The target architecture is set automatically "
                      "(currently i386:x86-64)\n", p.stdout)
        self.assertIn('(currently "Cygwin")', p.stdout)
        self.assertIn("$1 = 4\n$2 = 8\n", p.stdout)

        # Sections with 16-digit addresses, as objdump lists them.
        objdump = (shutil.which("x86_64-w64-mingw32-objdump")
                   or shutil.which("objdump"))
        headers = subprocess.run([objdump, "-h", SEH], capture_output=True,
                                 text=True, check=True).stdout
        listed = 0
        for line in headers.splitlines():
            words = line.split()
            if len(words) >= 4 and words[0].isdigit():
                name, size, vma = words[1], int(words[2], 16), \
                    int(words[3], 16)
                self.assertIn("\t0x%016x - 0x%016x is %s\n"
                              % (vma, vma + size, name), p.stdout)
                listed += 1
        self.assertGreater(listed, 4)
        self.assertRegex(p.stdout,
                         re.compile(r"Entry point: 0x14000[0-9a-f]+"))


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
