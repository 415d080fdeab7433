"""Objective-C support as a user meets it in batch mode without a program:
the language, the selector and class listings, print-object and its "po"
abbreviation."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402


class Objc(KezTestCase):
    def batch(self, *commands):
        args = ["-batch", "-nx"]
        for c in commands:
            args += ["-ex", c]
        return self.run_kez(*args)

    def test_language(self):
        p = self.batch("set language objective-c", "show language")
        self.assertEqual(p.stdout,
                         'The current source language is "objective-c".\n',
                         p.stderr)

    def test_listings_without_symbols(self):
        p = self.batch("info selectors", "info selectors - init",
                       "info classes", "info classes NSObject$")
        self.assertEqual(p.stderr, "")
        self.assertEqual(p.stdout,
                         'No selectors matching "*"\n'
                         'No selectors matching "init"\n'
                         'No classes matching "*"\n'
                         'No classes matching "NSObject$"\n')

    def test_print_object_needs_an_argument(self):
        for command in ("print-object", "po"):
            p = self.batch(command)
            self.assertIn("The 'print-object' command requires an argument "
                          "(an Objective-C object)", p.stderr, command)

    def test_help(self):
        p = self.batch("help info selectors", "help info classes",
                       "help print-object")
        self.assertEqual(p.stdout,
                         "All Objective-C selectors, or those matching "
                         "REGEXP.\n"
                         "All Objective-C classes, or those matching "
                         "REGEXP.\n"
                         "Ask an Objective-C object to print itself.\n")


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
