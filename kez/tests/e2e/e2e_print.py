"""The data commands run as a user would: printf, eval, the display list,
the print settings and the argument errors of print, output, x and the
information commands."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402


class DataCommands(KezTestCase):
    def batch(self, *commands):
        args = ["-batch", "-nx"]
        for c in commands:
            args += ["-ex", c]
        p = self.run_kez(*args)
        return p.stdout, p.stderr

    def test_printf_without_arguments(self):
        out, err = self.batch('printf "plain %%\\n"', 'printf "a\\tb\\n"')
        self.assertEqual((out, err), ("plain %\na\tb\n", ""))

    def test_printf_errors(self):
        out, err = self.batch('printf "x', 'printf x', 'printf',
                              'printf "%d\\n"', 'printf "a" b')
        self.assertEqual(out, "")
        self.assertEqual(
            err,
            "Bad format string, non-terminated '\"'.\n"
            "Bad format string, missing '\"'.\n"
            "Argument required (format-control string and values to print).\n"
            "Wrong number of arguments for specified format-string\n"
            "Invalid argument syntax\n")

    def test_eval_runs_the_text_as_a_command(self):
        out, err = self.batch('eval "echo 5\\n"')
        self.assertEqual((out, err), ("5\n", ""))

    def test_display_list(self):
        out, err = self.batch("info display", "undisplay 3 0", "undisplay",
                              "display", "info display")
        self.assertEqual(
            out,
            "There are no auto-display expressions now.\n"
            "No display number 3.\n"
            "Delete all auto-display expressions? (y or n) "
            "[answered Y; input not from terminal]\n"
            "There are no auto-display expressions now.\n")
        self.assertEqual(err, "warning: bad display number at or near '0'\n")

    def test_display_subcommands_of_enable_disable_delete(self):
        out, err = self.batch("enable display 3", "disable display 1-2",
                              "delete display 4", "delete display",
                              "enable display", "disable display 0")
        self.assertEqual(
            out,
            "No display number 3.\n"
            "No display number 1.\n"
            "No display number 2.\n"
            "No display number 4.\n"
            "Delete all auto-display expressions? (y or n) "
            "[answered Y; input not from terminal]\n")
        self.assertEqual(err, "warning: bad display number at or near '0'\n")

    def test_breakpoint_numbers_without_breakpoints(self):
        out, err = self.batch("enable once 4 7", "disable 2", "delete 3-4",
                              "delete", "enable 2.1", "disable x",
                              "enable count", "en", "dis")
        self.assertEqual(
            out,
            "No breakpoint number 4.\n"
            "No breakpoint number 7.\n"
            "No breakpoint number 2.\n"
            "No breakpoint number 3.\n"
            "No breakpoint number 4.\n")
        self.assertEqual(
            err,
            "Bad breakpoint number '2'\n"
            "warning: bad breakpoint number at or near 'x'\n"
            "Argument required (hit count).\n")

    def test_format_errors(self):
        out, err = self.batch("print/2x 1", "print/xw 1", "print/i 1",
                              "output/w 1", "x", "set var", "info symbol",
                              "info address", "info symbol 0x10")
        self.assertEqual(out, "No symbol matches 0x10.\n")
        self.assertEqual(
            err,
            'Item count other than 1 is meaningless in "print" command.\n'
            'Size letters are meaningless in "print" command.\n'
            'Format letter "i" is meaningless in "print" command.\n'
            'Size letters are meaningless in "output" command.\n'
            "Argument required (starting display address).\n"
            "Argument required (expression to compute).\n"
            "Argument required (address).\n"
            "Argument required.\n")

    def test_print_settings(self):
        out, err = self.batch("set print elements 7", "show print elements",
                              "set print elements 0", "show print elements",
                              "set print repeats unlimited", "show print repeats",
                              "set p pretty on", "show pr pretty",
                              "set print max-symbolic-offset 16",
                              "show print max-symbolic-offset",
                              "set output-radix 2", "show output-radix",
                              "set output-radix 16", "show output-radix",
                              "set input-radix 1", "show input-radix")
        self.assertEqual(
            out,
            "Limit on string chars or array elements to print is 7.\n"
            "Limit on string chars or array elements to print is unlimited.\n"
            "Threshold for repeated print elements is unlimited.\n"
            "Pretty formatting of structures is on.\n"
            "The largest offset that will be printed in <symbol+1234> form "
            "is 16.\n"
            "Default output radix for printing of values is 10.\n"
            "Default output radix for printing of values is 16.\n"
            "Default input radix for entering numbers is 10.\n")
        self.assertEqual(
            err,
            "Unsupported output radix ``decimal 2''; output radix unchanged.\n"
            "Nonsense input radix ``decimal 1''; input radix unchanged.\n")

    def test_set_print_lists_its_subcommands(self):
        out, _ = self.batch("set print")
        self.assertTrue(out.startswith(
            '"set print" must be followed by the name of a print subcommand.\n'
            "List of set print subcommands:\n"), out)
        self.assertIn("set print elements -- Set limit on string chars or "
                      "array elements to print\n", out)
        out, _ = self.batch("set print raw")
        self.assertTrue(out.startswith(
            '"set print raw" must be followed by the name of a "print raw" '
            "subcommand.\n"), out)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
