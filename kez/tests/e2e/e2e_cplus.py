"""C++ names and ABIs at the command line: cp-abi, maintenance cplus,
the convenience-function help and the expression debug setting."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402


class CpAbi(KezTestCase):
    def batch(self, *commands):
        args = ["-nx", "-batch"]
        for c in commands:
            args += ["-ex", c]
        return self.run_kez(*args)

    def test_default_is_auto_following_v3(self):
        p = self.batch("show cp-abi")
        self.assertEqual(p.stdout, 'The currently selected C++ ABI is "auto" '
                         '(currently "zorv-v3").\n')

    def test_list_switch_and_unknown(self):
        p = self.batch("set cp-abi", "set cp-abi zorv-v2", "show cp-abi",
                       "set cp-abi AUTO", "show cp-abi")
        self.assertEqual(
            p.stdout,
            "The available C++ ABIs are:\n"
            "  zorv-v2       Fabrel++ Version 2 ABI\n"
            "  zorv-v3       Fabrel++ Version 3 ABI\n"
            '  auto          Automatically selected; currently "zorv-v3"\n'
            'The currently selected C++ ABI is "zorv-v2" '
            "(ZORV Fabrel++ Version 2 ABI).\n"
            'The currently selected C++ ABI is "zorv-v2" '
            "(ZORV Fabrel++ Version 2 ABI).\n")
        self.assertIn('Could not find "AUTO" in ABI list', p.stderr)

    def test_first_component(self):
        p = self.batch("maintenance cplus first_component foo<int>::bar",
                       "maint cp first_component operator<<(int)",
                       "maintenance cplus first_component A<B::C>::D::f(int)",
                       "maintenance cplus first_component")
        self.assertEqual(p.stdout, "foo<int>\noperator<<(int)\nA<B::C>\n")

    def test_maintenance_cplus_alone_lists_subcommands(self):
        p = self.batch("maintenance cplus")
        self.assertTrue(p.stdout.startswith(
            '"maintenance cplus" must be followed by the name of a command.\n'
            "List of maintenance cplus subcommands:\n\n"
            "maintenance cplus first_component -- Print the first "
            "class/namespace component of NAME\n"), p.stdout)

    def test_function_help_and_debug_setting(self):
        p = self.batch("help function", "set debug expression 1",
                       "show debug expression")
        self.assertIn("function _isvoid -- Check whether an expression is "
                      "void\n", p.stdout)
        self.assertIn("Expression debugging is 1.\n", p.stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
