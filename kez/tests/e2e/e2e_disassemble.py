"""The disassemble command at the prompt: the errors of its argument forms
that come before any address is evaluated, and its help."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402


class Disassemble(KezTestCase):
    def test_argument_errors(self):
        cases = [
            ("disassemble /", "Missing modifier."),
            ("disassemble /x", "Invalid disassembly modifier."),
            ("disassemble /mq main", "Invalid disassembly modifier."),
            ("disassemble", "No frame selected."),
            ("disassemble /m", "No frame selected."),
            ("disassemble /rm   ", "No frame selected."),
        ]
        for command, message in cases:
            with self.subTest(command=command):
                p = self.run_kez("-batch", "-nx", "-ex", command)
                self.assertEqual(p.stdout, "")
                self.assertEqual(p.stderr, message + "\n")

    def test_help(self):
        p = self.run_kez("-batch", "-nx", "-ex", "help disassemble")
        self.assertTrue(p.stdout.startswith(
            "Disassemble a specified section of memory.\n"))
        self.assertIn("in the form of \"start,end\", or \"start,+length\".",
                      p.stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
