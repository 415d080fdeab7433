"""Start-up options that set settings, and the top level's line rules,
checked through the settings' own show commands."""
import os
import sys

import pexpect

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402


class StartupSettings(KezTestCase):
    def test_timeout_option_sets_the_remotetimeout_setting(self):
        cases = [
            (["-l", "0x10"], "16"),
            (["-l", "7"], "7"),
            ([], "2"),
        ]
        for opts, shown in cases:
            p = self.run_kez("-batch", "-nx", *opts,
                             "-ex", "show remotetimeout")
            self.assertEqual(p.returncode, 0, opts)
            self.assertEqual(
                p.stdout,
                "Timeout limit to wait for target to respond is %s.\n" % shown,
                opts)

    def test_bad_timeout_keeps_the_default(self):
        p = self.run_kez("-batch", "-nx", "-l", "soon",
                         "-ex", "show remotetimeout")
        self.assertIn("could not set timeout limit to `soon'.", p.stderr)
        self.assertEqual(p.stdout,
                         "Timeout limit to wait for target to respond is 2.\n")


class HistorySize(KezTestCase):
    def show_size_after(self, commands, init=""):
        self.write(os.path.join(self.home, ".kezinit"), init)
        p = self.run_kez("-q", stdin="".join(c + "\n" for c in commands)
                         + "show history size\n")
        return p

    def test_unlimited_and_zero_mean_no_limit(self):
        cases = [
            ("set history size unlimited", "unlimited"),
            ("set history size 0", "unlimited"),
            ("set history size 12", "12"),
        ]
        for command, shown in cases:
            p = self.show_size_after([command])
            self.assertIn("The size of the command history is %s.\n" % shown,
                          p.stdout, command)
            self.assertEqual(p.stderr, "", command)

    def test_unlimited_from_the_home_init_file_survives_start_up(self):
        p = self.show_size_after([], init="set history size unlimited\n")
        self.assertIn("The size of the command history is unlimited.\n",
                      p.stdout)

    def test_default_after_start_up(self):
        p = self.show_size_after([])
        self.assertIn("The size of the command history is 256.\n", p.stdout)


class ErrorAtTheEditedPrompt(KezTestCase):
    def test_error_comes_before_a_single_fresh_prompt(self):
        child = pexpect.spawn(kez_e2e.KEZ, ["-nx", "-q"], cwd=self.cwd,
                              env=self.env, encoding="utf-8", timeout=20)
        self.addCleanup(child.close, force=True)
        child.expect_exact("(kez) ")
        for _ in range(2):
            child.sendline("frobnicate")
            child.expect_exact("(kez) ")
            # Nothing but the echoed line and the message before the prompt.
            self.assertEqual(child.before.replace("\r", ""),
                             'frobnicate\nUndefined command: "frobnicate".  '
                             'Try "help".\n')
        child.sendline("echo fine\\n")
        child.expect_exact("fine")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
