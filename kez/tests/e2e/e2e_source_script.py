"""Sourcing names that are no script files."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402


class SourceErrors(KezTestCase):
    def test_a_directory_is_refused(self):
        os.makedirs(os.path.join(self.cwd, "dir"))
        # From a command line the failure is a warning and the run goes
        # on; typed at the prompt it is an error.
        p = self.run_kez("-batch", "-nx", "-ex", "source dir",
                         "-ex", "echo after\\n")
        self.assertEqual(p.stdout, "after\n")
        self.assertIn("dir: Is a directory", p.stderr)
        p = self.run_kez("-nx", "-q", stdin="source dir\n")
        self.assertIn("dir: Is a directory.", p.stderr)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
