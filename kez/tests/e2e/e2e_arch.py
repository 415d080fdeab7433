"""Architecture, byte order, OS/ABI, register-cache and backtrace settings
as a user reaches them, before any program is loaded."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402


class ArchSettings(KezTestCase):
    def batch(self, *commands):
        args = ["-nx", "-batch"]
        for c in commands:
            args += ["-ex", c]
        return self.run_kez(*args)

    def test_architecture_is_automatic(self):
        p = self.batch("show architecture", "set architecture auto")
        self.assertEqual(p.returncode, 0, p.stderr)
        lines = p.stdout.splitlines()
        self.assertEqual(len(lines), 2, p.stdout)
        for line in lines:
            self.assertTrue(line.startswith(
                "The target architecture is set automatically (currently "),
                line)

    def test_endian_refusal_keeps_automatic_choice(self):
        p = self.batch("show endian", "set endian little", "show endian",
                       "set endian auto", "show endian")
        self.assertEqual(p.returncode, 0, p.stderr)
        out = p.stdout
        self.assertTrue(out.startswith(
            "The target endianness is set automatically (currently "), out)
        # Either an architecture accepts the byte order, or the refusal is
        # printed and the choice stays automatic.
        if "Little endian target not supported by KEZ\n" in out:
            self.assertEqual(out.count("is set automatically"), 5, out)
        else:
            self.assertIn("The target is assumed to be little endian\n", out)

    def test_osabi_setting(self):
        p = self.batch("show osabi", "set osabi none", "show osabi",
                       "set osabi auto", "show osabi")
        self.assertEqual(p.returncode, 0, p.stderr)
        self.assertIn('The current OS ABI is "none".\n'
                      'The default OS ABI is "ZORV/Linux".\n', p.stdout)
        self.assertEqual(p.stdout.count('The current OS ABI is "auto" '
                                        '(currently "'), 2, p.stdout)

    def test_backtrace_settings(self):
        p = self.batch("set backtrace limit 3", "show backtrace limit",
                       "set backtrace limit 0", "show backtrace limit",
                       "set backtrace past-main on", "show backtrace past-main",
                       "show backtrace past-entry")
        self.assertEqual(p.returncode, 0, p.stderr)
        self.assertEqual(p.stdout,
                         "An upper bound on the number of backtrace levels is 3.\n"
                         "An upper bound on the number of backtrace levels is "
                         "unlimited.\n"
                         'Whether backtraces should continue past "main" is on.\n'
                         "Whether backtraces should continue past the entry point "
                         "of a program is off.\n")

    def test_debug_settings(self):
        p = self.batch("set debug frame 1", "show debug frame",
                       "set debug arch 2", "show debug arch")
        self.assertEqual(p.returncode, 0, p.stderr)
        self.assertEqual(p.stdout, "Frame debugging is 1.\n"
                                   "Architecture debugging is 2.\n")

    def test_flushregs_and_help(self):
        p = self.batch("flushregs", "help flushregs",
                       "help maintenance print raw-registers")
        self.assertEqual(p.returncode, 0, p.stderr)
        self.assertIn("Force kez to flush its register cache (maintainer "
                      "command)\n", p.stdout)
        self.assertIn("Print the internal register configuration including "
                      "raw values.\nTakes an optional file parameter.\n",
                      p.stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
