"""The x86 architecture as a user meets it before any program is loaded:
the start-up architecture, its settings, the Windows commands and the
x87 display without registers."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402


class X86Architecture(KezTestCase):
    def batch(self, *commands):
        args = ["-nx", "-batch"]
        for c in commands:
            args += ["-ex", c]
        return self.run_kez(*args)

    def test_startup_selects_the_hosts_x86_64_quietly(self):
        p = self.batch("show architecture", "show osabi")
        self.assertEqual(p.returncode, 0, p.stderr)
        self.assertEqual(p.stderr, "")
        self.assertIn("The target architecture is set automatically "
                      "(currently i386:x86-64)\n", p.stdout)
        self.assertIn('(currently "ZORV/Linux")', p.stdout)

    def test_builtin_types_have_their_sizes(self):
        cases = [
            ("print sizeof(int)", "$1 = 4\n"),
            ("print sizeof(long)", "$1 = 8\n"),
            ("print sizeof(long long)", "$1 = 8\n"),
            ("print sizeof(long double)", "$1 = 16\n"),
            ("print sizeof(void *)", "$1 = 8\n"),
            # A long takes all 64 bits of its argument.
            ('printf "%ld\\n", 5021352032', "5021352032\n"),
            ('printf "%lu\\n", -1', "18446744073709551615\n"),
        ]
        for text, expected in cases:
            p = self.batch("set language c", text)
            self.assertEqual(p.stderr, "", text)
            self.assertEqual(p.stdout, expected, text)

    def test_set_architecture_machine(self):
        p = self.batch("set architecture i386:intel", "show architecture")
        self.assertEqual(p.stderr, "")
        self.assertEqual(p.stdout,
                         "The target architecture is assumed to be "
                         "i386:intel\n"
                         "The target architecture is assumed to be "
                         "i386:intel\n")

    def test_disassembly_flavor(self):
        p = self.batch("show disassembly-flavor",
                       "set disassembly-flavor intel",
                       "show disassembly-flavor",
                       "set disassembly-flavor pdp11",
                       "show disassembly-flavor",
                       "help set disassembly-flavor")
        self.assertEqual(p.stdout,
                         'The disassembly flavor is "att".\n'
                         'The disassembly flavor is "intel".\n'
                         'The disassembly flavor is "intel".\n'
                         "Set the disassembly flavor.\n"
                         'The valid values are "att" and "intel", and the '
                         'default value is "att".\n')
        self.assertIn('Undefined item: "pdp11".', p.stderr)

    def test_struct_convention(self):
        p = self.batch("show struct-convention", "set struct-convention reg",
                       "show struct-convention", "help set struct-convention")
        self.assertEqual(p.stderr, "")
        self.assertEqual(
            p.stdout,
            'The convention for returning small structs is "default".\n'
            'The convention for returning small structs is "reg".\n'
            "Set the convention for returning small structs.\n"
            'Valid values are "default", "pcc" and "reg", and the default '
            'value\nis "default".\n')

    def test_info_float_without_process(self):
        p = self.batch("info float")
        self.assertEqual(p.stdout, "")
        self.assertEqual(p.stderr, "The program has no registers now.\n")

    def test_windows_commands(self):
        p = self.batch("info w32", "info w32 tib", "print $_tlb",
                       "maintenance show show-all-tib",
                       "maintenance set show-all-tib on",
                       "maintenance show show-all-tib")
        self.assertEqual(p.stderr, "")
        self.assertIn("info w32 thread-information-block -- Display thread "
                      "information block\n", p.stdout)
        self.assertIn("$1 = void\n", p.stdout)
        self.assertIn("Show all non-zero elements of Thread Information "
                      "Block is off.\n"
                      "Show all non-zero elements of Thread Information "
                      "Block is on.\n", p.stdout)

    def test_tib_of_an_unknown_thread(self):
        p = self.batch("info w32 tib 99")
        self.assertEqual(p.stderr, "Thread ID 99 not known.\n")

    def test_tdesc_filename_setting(self):
        p = self.batch("show tdesc filename",
                       "set tdesc filename /nonexistent/target.xml",
                       "show tdesc filename", "show architecture",
                       "unset tdesc filename", "show tdesc filename",
                       "maintenance print c-tdesc")
        self.assertEqual(
            p.stdout,
            "The target description will be read from the target.\n"
            'The target description will be read from '
            '"/nonexistent/target.xml".\n'
            "The target architecture is set automatically "
            "(currently i386:x86-64)\n"
            "The target description will be read from the target.\n")
        self.assertIn("There is no target description to print.", p.stderr)

    def test_unset_alone_lists_its_subcommands(self):
        p = self.batch("unset")
        self.assertTrue(p.stdout.startswith(
            '"unset" must be followed by the name of an unset '
            'subcommand.\n'), p.stdout)
        self.assertIn("unset tdesc -- Unset target description specific "
                      "variables\n", p.stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
