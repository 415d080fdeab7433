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
        cases = [("python", "Python"), ("quillon", "Quillon")]
        for word, name in cases:
            with self.subTest(word=word):
                p = self.batch("define blk\n"
                               "  echo before\\n\n"
                               "  %s\n"
                               "  print (1)\n"
                               "  end\n"
                               "  echo after\\n\n"
                               "end\n"
                               "blk\n" % word)
                self.assertEqual(p.stdout, "before\n")
                self.assertIn('Scripting in the "%s" language is not '
                              'supported in this copy of KEZ.' % name,
                              p.stderr)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
