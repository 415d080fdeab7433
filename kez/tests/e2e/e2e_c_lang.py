"""The C language family as a user meets it in batch mode: the languages
it registers, its print settings, and expressions printed by print,
output, ptype and whatis."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402



class CLanguages(KezTestCase):
    def batch(self, *commands):
        args = ["-batch", "-nx"]
        for c in commands:
            args += ["-ex", c]
        return self.run_kez(*args)

    def test_languages_are_registered(self):
        for name in ("c", "c++", "asm", "minimal"):
            p = self.batch("set language " + name, "show language")
            self.assertEqual(p.stdout,
                             'The current source language is "%s".\n' % name,
                             p.stderr)

    def test_print_settings(self):
        p = self.batch("show print static-members", "set print vtbl on",
                       "show print vtbl", "show print object",
                       "set print type methods off",
                       "show print type methods")
        self.assertEqual(
            p.stdout,
            "Printing of C++ static members is on.\n"
            "Printing of C++ virtual function tables is on.\n"
            "Printing of object's derived type based on vtable info is off.\n"
            "Printing of methods defined in a class in off\n")

    def test_ptype_flags(self):
        p = self.batch("ptype/x 1")
        self.assertIn("unrecognized flag 'x'", p.stderr)

    def test_expressions(self):
        cases = [
            ("print 1+2*3", "$1 = 7\n"),
            ("print (char)65", "$1 = 65 'A'\n"),
            # Without a program: the host's x86-64.
            ("print sizeof(long)", "$1 = 8\n"),
            ('print "abc"', '$1 = "abc"\n'),
            ("output 5", "5"),
            ("whatis 1.5", "type = double\n"),
            ("ptype char *[3]", "type = char *[3]\n"),
            # Address spaces: of the pointed-to type, of the pointer, and
            # with the other qualifiers around them.
            ("ptype char @code *", "type = @code char *\n"),
            ("ptype int @code", "type = @code int\n"),
            ("ptype char * @code", "type = char * @code\n"),
            ("ptype const char @code * const", "type = const @code char * const\n"),
            ("ptype int * @data *", "type = int * @data *\n"),
            ("whatis (char @data *) 0", "type = @data char *\n"),
        ]
        for text, expected in cases:
            p = self.batch("set language c", text)
            self.assertEqual(p.stderr, "", text)
            if expected is not None:
                self.assertEqual(p.stdout, expected, text)

    def test_syntax_error_names_the_rest(self):
        p = self.batch("set language c", "print 1 + * / 2")
        self.assertIn("A syntax error in expression, near `/ 2'.", p.stderr)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
