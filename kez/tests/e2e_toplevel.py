"""Start-up options that set settings, and the top level's line rules,
checked through the settings' own show commands."""
import os
import sys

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


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
