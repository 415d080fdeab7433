"""Values printed at a terminal of 80 columns: a value that fits keeps its
one line, a longer one breaks at the wrap points the value printer marks
(before each member and each element), the rest indented by two columns
per open brace.  Each printed text is compared with what the pager's
rules make of the same text printed without a width limit (batch
mode)."""
import os
import re
import sys

import pexpect

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

FIXTURES = os.environ.get("KEZ_DISPLAY_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "display", "wrap.c")
PROGRAMS = ("wrap", "wrap-pie")
WIDTH = 80


def stop_line():
    with open(SOURCE) as f:
        for number, text in enumerate(f, 1):
            if "shift-body */" in text:
                return number
    raise AssertionError("no stop line")


def wrapped(line, width):
    """LINE (one line of value text, printed from column 0) as the pager
    breaks it: a wrap point after each "{" and each ", " outside strings,
    whose continuation is indented by two columns per brace open there;
    the text held since the last wrap point moves to the next line when
    the line reaches the width."""
    out, held = "", None
    column, wrap_column, indent, depth, in_string = 0, 0, "", 0, False
    for i, c in enumerate(line):
        if i > 0 and not in_string and (line[i - 1] == "{"
                                        or line[i - 2:i] == ", "):
            out += held or ""
            held = None
            if column > 0:
                held, wrap_column, indent = "", column, "  " * depth
        if held is not None:
            held += c
        else:
            out += c
        if c == '"':
            in_string = not in_string
        elif not in_string and c == "{":
            depth += 1
        elif not in_string and c == "}":
            depth -= 1
        column += 1
        if column >= width:
            if held is not None:
                out += "\n" + indent + held
                column = len(indent) + column - wrap_column
                held = None
            else:
                column = 0
    return out + (held or "")


class ValueWrapping(KezTestCase):
    # Only values the program has set: the locals of shift, whose "out"
    # is a copy of its argument, and main's array before the call.
    COMMANDS = ("show width", "print p", "print w", "info args",
                "info locals", "display w", "up", "print row", "down",
                "set print frame-arguments all", "frame", "finish")

    def batch_texts(self, program):
        """What each command prints without a width limit."""
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent",
                "-ex", "break %d" % stop_line(), "-ex", "run"]
        for i, c in enumerate(self.COMMANDS):
            argv += ["-ex", "echo <%d>\\n" % i, "-ex", c]
        argv += ["-ex", "echo <end>\\n", os.path.join(FIXTURES, program)]
        p = self.run_kez(*argv)
        texts = re.findall(r"<\d+>\n(.*?)(?=<(?:\d+|end)>\n)", p.stdout,
                           re.S)
        self.assertEqual(len(texts), len(self.COMMANDS), p.stdout + p.stderr)
        return texts

    def terminal_texts(self, program):
        """What each command prints at a terminal of 80 columns."""
        child = self.spawn_kez(os.path.join(FIXTURES, program))
        child.setwinsize(24, WIDTH)
        child.expect_exact("(kez) ")
        for setup in ("set height 0", "break %d" % stop_line(), "run"):
            child.sendline(setup)
            child.expect_exact("(kez) ")
        texts = []
        for c in self.COMMANDS:
            child.sendline(c)
            child.expect_exact("(kez) ")
            # The echo of the command line, then its output.
            text = child.before.replace("\r\n", "\n")
            texts.append(text.split("\n", 1)[1])
        child.sendline("kill")
        child.expect_exact("(y or n) ")
        child.sendline("y")
        child.expect_exact("(kez) ")
        return texts

    def test_values_break_at_wrap_points_at_80_columns(self):
        # The two runs may load a position-independent program at
        # different places: addresses are compared by their length.
        def same_addresses(text):
            return re.sub(r"0x[0-9a-f]+",
                          lambda m: "0x" + "f" * (len(m.group(0)) - 2), text)
        for program in PROGRAMS:
            with self.subTest(program=program):
                batch = dict(zip(self.COMMANDS,
                                 map(same_addresses,
                                     self.batch_texts(program))))
                tty = dict(zip(self.COMMANDS,
                               map(same_addresses,
                                   self.terminal_texts(program))))
                # The short value fits: it is printed as it is.
                self.assertRegex(tty["print p"],
                                 r'^\$1 = \{x = 3, y = 4, label = 0xf+ '
                                 r'"first"\}\n$')
                self.assertEqual(tty["print p"], batch["print p"])
                # The line editor takes one column off a terminal that
                # cannot write its last column without scrolling.
                width = int(re.search(r"is (\d+)\.", tty["show width"])
                            .group(1))
                self.assertIn(width, (WIDTH - 1, WIDTH))
                # The long ones break as the rules say, each line of the
                # unlimited text on its own.
                batch["display w"] = re.sub(r"^\$\d+ = ", "1: w = ",
                                            batch["print w"])
                for command in ("print w", "print row", "info args",
                                "display w", "info locals"):
                    with self.subTest(command=command):
                        expected = "".join(wrapped(line, width) + "\n"
                                           for line
                                           in batch[command].splitlines())
                        self.assertEqual(tty[command], expected)
                        self.assertTrue(all(len(line) < width for line
                                            in tty[command].splitlines()))
                        self.assertGreater(tty[command].count("\n"),
                                           batch[command].count("\n"))
                self.assertIn("\n  third_member = 3000003, ", tty["print w"])
                self.assertIn("\n    label = ", tty["print w"])
                # A frame line breaks only before an argument or before
                # its source position, the argument printed whole.
                def joined(frame):
                    return re.sub(r"\n    ", "",
                                  frame.replace("\n    at ", " at "))
                self.assertEqual(joined(tty["frame"]),
                                 joined(batch["frame"]))
                self.assertRegex(tty["frame"], r"^#0  shift \(p=\{x = 3, "
                                 r"y = 4, label = 0xf+ \"first\"\}, "
                                 r"\n    w=\{")
                self.assertIn('w={first_member = 1000001, second_member = '
                              '2000002, third_member = 3000003, ', tty["frame"])
                # The value "finish" returns is one field: printed whole.
                value = [line for line in tty["finish"].splitlines()
                         if line.startswith("Value returned is ")]
                self.assertEqual(len(value), 1, tty["finish"])
                self.assertIn(value[0] + "\n", batch["finish"])
                self.assertIn(", fifth_member = 7000007, sixth_member = "
                              "8000012}", value[0])



class HostCharset(KezTestCase):
    """The host character set follows the locale: a UTF-8 string reads
    as its characters under a UTF-8 locale, and as escapes of its bytes
    under the C locale, whose set is ASCII."""

    def test_strings_print_in_the_locales_character_set(self):
        for program in PROGRAMS:
            for locale, codeset, text in (
                    ("C.UTF-8", "UTF-8", "caf\u00e9 \u20ac"),
                    ("C", "ANSI_X3.4-1968",
                     "caf\\303\\251 \\342\\202\\254")):
                with self.subTest(program=program, locale=locale):
                    self.env["LC_ALL"] = locale
                    child = self.spawn_kez(os.path.join(FIXTURES, program))
                    child.expect_exact("(kez) ")
                    child.sendline("show charset")
                    child.expect_exact("(kez) ")
                    self.assertIn(
                        'The host character set is "auto; currently %s".\r\n'
                        'The target character set is "auto; currently %s".'
                        % (codeset, codeset), child.before)
                    child.sendline("print accented")
                    child.expect_exact("(kez) ")
                    self.assertRegex(child.before, r'\$1 = 0x[0-9a-f]+ "%s"'
                                     % re.escape(text))
                    child.close(force=True)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
