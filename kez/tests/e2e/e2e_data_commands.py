"""The data commands on a real executable before it runs: values read from
its sections through the executable target, symbolic addresses from its
minimal symbols, strings, arrays, displays and instructions."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

FIXTURES = os.environ.get("KEZ_FIXTURE_DIR", "")
SECTIONS = os.path.join(FIXTURES, "sections")


def symbol_addresses(path):
    """nm's addresses of PATH's defined symbols."""
    out = subprocess.run(["nm", "--defined-only", path], capture_output=True,
                         text=True, check=True).stdout
    return {words[2]: int(words[0], 16)
            for words in (line.split() for line in out.splitlines())
            if len(words) == 3}


class DataCommands(KezTestCase):
    def setUp(self):
        super().setUp()
        self.sym = symbol_addresses(SECTIONS)

    def kez(self, *commands):
        args = ["-batch", "-nx", "-ex", "file " + SECTIONS]
        for c in commands:
            args += ["-ex", c]
        p = self.run_kez(*args)
        return p.stdout, p.stderr

    def test_values_from_the_executable(self):
        counters = self.sym["counters"]
        cases = [
            ("print counters", "$1 = {1, 2, 3, 4, 5, 6, 7, 8}\n"),
            ("print {int} &counters", "$1 = 1\n"),
            ("print *(int *) &counters @ 3", "$1 = {1, 2, 3}\n"),
            ("print {int[4]} &counters", "$1 = {1, 2, 3, 4}\n"),
            ("print/x {long long} &big_table", "$1 = 0x1122334455667788\n"),
            ("print {int[16]} &uninitialised",
             "$1 = {0 <repeats 16 times>}\n"),
            ("print &counters",
             "$1 = (int (*)[8]) 0x%x <counters>\n" % counters),
            ("print (char *) &greeting",
             '$1 = 0x%x <greeting> "hello from the read-only data"\n'
             % self.sym["greeting"]),
            ("print main",
             "$1 = {int (void)} 0x%x <main>\n" % self.sym["main"]),
        ]
        for command, expected in cases:
            self.assertEqual(self.kez(command), (expected, ""), command)

    def test_examine(self):
        counters = self.sym["counters"]
        out, err = self.kez("x/4xw &counters", "x/2dw", "x/s &greeting",
                            "output counters[1]")
        self.assertEqual(
            out,
            "0x%x <counters>:\t0x00000001\t0x00000002\t0x00000003\t"
            "0x00000004\n"
            "0x%x <counters+16>:\t5\t6\n"
            '0x%x <greeting>:\t"hello from the read-only data"\n'
            # The fixture's debugging information types the array.
            "2"
            % (counters, counters + 16, self.sym["greeting"]))
        self.assertEqual(err, "")

    def test_symbol_and_address_information(self):
        out, err = self.kez("info symbol %d" % (self.sym["counters"] + 8),
                            "info symbol main", "info address counters",
                            "info address main", "info symbol 0")
        self.assertEqual(
            out,
            "counters + 8 in section .data\n"
            "main in section .text\n"
            'Symbol "counters" is static storage at address 0x%x.\n'
            'Symbol "main" is a function at address 0x%x.\n'
            "No symbol matches 0.\n" % (self.sym["counters"],
                                        self.sym["main"]))
        self.assertEqual(err, "")

    def test_formatted_output_reads_strings_from_memory(self):
        out, err = self.kez('printf "%s|%d\\n", &greeting, counters[0]',
                            'printf "%c%c\\n", greeting[0], greeting[4]')
        self.assertEqual(out, "hello from the read-only data|1\nho\n")
        self.assertEqual(err, "")

    def test_long_directives_take_the_64_bits_of_a_long(self):
        """A long of this machine has 64 bits: the "l" directives print
        all of them, the plain ones the low 32."""
        big = 5021352032
        out, err = self.kez('printf "%%ld %%lu %%lx\\n", %d, %d, %d'
                            % (big, big, big),
                            'printf "%%ld %%lu\\n", -%d, -1' % big,
                            'printf "%%d %%x\\n", %d, %d' % (big, big))
        self.assertEqual(err, "")
        self.assertEqual(out.splitlines(), [
            "%d %d %x" % (big, big, big),
            "%d %d" % (-big, 2 ** 64 - 1),
            "%d %x" % (big - 2 ** 32, big - 2 ** 32)])

    def test_displays_show_values_and_memory(self):
        out, err = self.kez("display/x {int} &counters", "display/2xw &counters",
                            "display/i main", "display")
        self.assertEqual(err, "")
        lines = out.splitlines()
        # Each display shows itself at once in a batch run too, then
        # "display" shows them all, the newest first.
        self.assertEqual(lines[:5], ["1: /x {int} &counters = 0x1",
                                     "2: x/2xw &counters", lines[2],
                                     "3: x/i main", lines[4]])
        self.assertEqual(lines[2], "0x%x <counters>:\t0x00000001\t0x00000002"
                         % self.sym["counters"])
        self.assertRegex(lines[4], r"^   0x%x <main>:\t" % self.sym["main"])
        lines = lines[5:]
        self.assertEqual(lines[0], "3: x/i main")
        self.assertRegex(lines[1], r"^   0x%x <main>:\t" % self.sym["main"])
        self.assertEqual(lines[2], "2: x/2xw &counters")
        self.assertEqual(lines[3], "0x%x <counters>:\t0x00000001\t0x00000002"
                         % self.sym["counters"])
        self.assertEqual(lines[4], "1: /x {int} &counters = 0x1")

    def test_instructions(self):
        main = self.sym["main"]
        objdump = subprocess.run(["objdump", "-d", "--no-show-raw-insn",
                                  SECTIONS], capture_output=True, text=True,
                                 check=True).stdout
        body = objdump.split("<main>:\n", 1)[1].split("\n\n", 1)[0]
        expected = [line.split("\t", 1)[1].strip()
                    for line in body.splitlines()]
        out, err = self.kez("x/2i main", "disassemble main")
        self.assertEqual(err, "")
        lines = out.splitlines()
        self.assertEqual(lines[0], "   0x%x <main>:\t%s" % (main, expected[0]))
        self.assertTrue(lines[1].startswith("   0x%x <main+" % (main + 1)),
                        lines[1])
        self.assertEqual(lines[2], "Dump of assembler code for function main:")
        self.assertEqual(lines[-1], "End of assembler dump.")
        # Symbolic addresses in comments are printed the debugger's way
        # ("0x404028 <counters+8>"), so compare the instructions alone.
        def instruction(text):
            return re.sub(r"\s+", " ", text.split("#", 1)[0]).strip()
        listed = [instruction(line.split(">:\t", 1)[1])
                  for line in lines[3:-1]]
        self.assertEqual(listed, [instruction(e) for e in expected])


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
