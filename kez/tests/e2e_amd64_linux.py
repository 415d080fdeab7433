"""x86-64 GNU/Linux programs as a user meets them: the OS ABI, type sizes
and wide character set chosen from the fixture programs this machine
builds, and the character-set settings of both x86-64 OS ABIs."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

FIXTURE_DIR = os.environ.get("KEZ_FIXTURE_DIR", "")
OBJFILE_FIXTURES = os.environ.get("KEZ_OBJFILE_FIXTURES", "")
PROGRAMS = [os.path.join(FIXTURE_DIR, "sections"),
            os.path.join(OBJFILE_FIXTURES, "prog"),
            os.path.join(OBJFILE_FIXTURES, "prog-pie")]


class Amd64Linux(KezTestCase):
    def batch(self, *commands):
        args = ["-nx", "-batch"]
        for c in commands:
            args += ["-ex", c]
        return self.run_kez(*args)

    def test_elf_programs_select_the_linux_abi(self):
        for prog in PROGRAMS:
            p = self.batch("file " + prog, "show architecture", "show osabi",
                           "set language c", "print sizeof(long)",
                           "print sizeof(void *)", "print sizeof(long long)",
                           "print sizeof(long double)",
                           "show target-wide-charset")
            self.assertEqual(p.stderr, "", prog)
            self.assertEqual(
                p.stdout,
                "The target architecture is set automatically (currently "
                "i386:x86-64)\n"
                'The current OS ABI is "auto" (currently "ZORV/Linux").\n'
                'The default OS ABI is "Cygwin".\n'
                "$1 = 8\n$2 = 8\n$3 = 8\n$4 = 16\n"
                'The target wide character set is "auto; currently '
                'UTF-32".\n', prog)

    def test_without_a_file_the_windows_abi_stays(self):
        p = self.batch("set architecture i386:x86-64", "show osabi",
                       "print sizeof(long)", "show target-wide-charset")
        self.assertEqual(p.stderr, "")
        self.assertIn('(currently "Cygwin")', p.stdout)
        self.assertIn("$1 = 4\n", p.stdout)
        self.assertIn('"auto; currently UTF-16"', p.stdout)

    def test_charset_settings_accept_both_wide_sets(self):
        for setup in (["set architecture i386:x86-64"],
                      ["file " + PROGRAMS[0]]):
            p = self.batch(*setup, "set charset ISO-8859-1",
                           "set target-wide-charset ISO-8859-1",
                           "set target-wide-charset auto", "show charset")
            self.assertEqual(p.stderr, "", setup)
            self.assertIn('The host character set is "ISO-8859-1".\n'
                          'The target character set is "ISO-8859-1".\n',
                          p.stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
