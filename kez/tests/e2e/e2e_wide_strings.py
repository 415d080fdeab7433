"""Wide and Unicode string literals and variables of a GNU/Linux program:
the wide character set follows the program's ABI (UTF-32 here) and every
set is converted through the C library."""
import os
import sys

import kez_e2e

FIXTURE = os.path.join(os.environ.get("KEZ_FIXTURE_DIR", ""), "wide")


class WideStrings(kez_e2e.KezTestCase):
    def run_commands(self, *commands):
        args = ["-batch", "-nx", "-iex", "set debug-file-directory /nonexistent"]
        for c in commands:
            args += ["-ex", c]
        proc = self.run_kez(*(args + [FIXTURE]))
        self.assertEqual(proc.stderr, "")
        return proc.stdout.splitlines()

    def test_literals_and_variables(self):
        cases = [
            ('print L"ab"', '$1 = L"ab"'),
            ('print U"ab"', '$2 = U"ab"'),
            ('print u"ab"', '$3 = u"ab"'),
            ("print wide", '$4 = L"h\\351"'),
            ("print utf16", '$5 = u"ab"'),
            ("print utf32", '$6 = U"ab"'),
            ("print sizeof(wchar_t)", "$7 = 4"),
            ("print L'x'", "$8 = 120 L'x'"),
        ]
        out = self.run_commands(*[c for c, _ in cases])
        self.assertEqual(out, [want for _, want in cases])

    def test_wide_charset_follows_the_abi(self):
        out = self.run_commands("show target-wide-charset")
        self.assertEqual(out, [
            'The target wide character set is "auto; currently UTF-32".',
        ])

if __name__ == "__main__":
    kez_e2e.main(sys.argv)
