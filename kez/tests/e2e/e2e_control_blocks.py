"""Blocks of the extension languages inside command-language definitions,
run as a user would in batch mode."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402


class ExtensionBlocks(KezTestCase):
    def batch(self, text):
        path = self.write(os.path.join(self.cwd, "cmds"), text)
        return self.run_kez("-batch", "-nx", "-x", path)

    def test_block_of_an_absent_language_names_the_language(self):
        p = self.batch("define blk\n"
                       "  echo before\\n\n"
                       "  quillon\n"
                       "  print (1)\n"
                       "  end\n"
                       "  echo after\\n\n"
                       "end\n"
                       "blk\n")
        self.assertEqual(p.stdout, "before\n")
        self.assertIn('Scripting in the "Quillon" language is not '
                      'supported in this copy of KEZ.', p.stderr)

    def test_python_block_runs_inside_a_definition(self):
        p = self.batch("define blk\n"
                       "  echo before\\n\n"
                       "  python\n"
                       "print (1 + 1)\n"
                       "  end\n"
                       "  echo after\\n\n"
                       "end\n"
                       "blk\n")
        self.assertEqual(p.stdout, "before\n2\nafter\n")
        self.assertEqual(p.stderr, "")


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
