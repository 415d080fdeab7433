"""x86-64 GNU/Linux programs as a user meets them: the OS ABI, type sizes
and wide character set chosen from the fixture programs this machine
builds, the character-set settings of both x86-64 OS ABIs, and the
backtrace of a process stopped at every instruction of functions that
have no call-frame information."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

FIXTURE_DIR = os.environ.get("KEZ_FIXTURE_DIR", "")
OBJFILE_FIXTURES = os.environ.get("KEZ_OBJFILE_FIXTURES", "")
PROGRAMS = [os.path.join(FIXTURE_DIR, "sections"),
            os.path.join(OBJFILE_FIXTURES, "prog"),
            os.path.join(OBJFILE_FIXTURES, "prog-pie")]
NOCFI = os.path.join(os.environ.get("KEZ_STACK_FIXTURES", ""), "nocfi")


def instructions(program, function):
    """The address, mnemonic and whole text of each instruction of
    FUNCTION up to its first ret, as objdump disassembles PROGRAM (labels
    inside the function do not end it)."""
    out = subprocess.run(["objdump", "-d", "--no-show-raw-insn", program],
                         capture_output=True, text=True, check=True).stdout
    start = re.search(r"^([0-9a-f]+) <%s>:$" % function, out, re.M)
    assert start, function
    result = []
    for m in re.finditer(r"^\s*([0-9a-f]+):\s+(\S+).*$",
                         out[start.end():], re.M):
        result.append((int(m.group(1), 16), m.group(2), m.group(0)))
        if m.group(2) == "ret":
            return result
    raise AssertionError("no ret in " + function)


def frame_functions(text):
    """The function of each frame line of a backtrace, innermost first."""
    return [m.group(1) for m in re.finditer(
        r"^#\d+\s+(?:0x[0-9a-f]+ in )?(\w+) \(", text, re.M)]


class Amd64Linux(KezTestCase):
    def batch(self, *commands):
        args = ["-nx", "-batch"]
        for c in commands:
            args += ["-ex", c]
        return self.run_kez(*args)

    def test_elf_programs_select_the_linux_abi(self):
        for prog in PROGRAMS:
            p = self.batch("file " + prog, "show architecture", "show osabi",
                           "set language c", "print sizeof(long)",
                           "print sizeof(void *)", "print sizeof(long long)",
                           "print sizeof(long double)",
                           "show target-wide-charset")
            self.assertEqual(p.stderr, "", prog)
            self.assertEqual(
                p.stdout,
                "The target architecture is set automatically (currently "
                "i386:x86-64)\n"
                'The current OS ABI is "auto" (currently "ZORV/Linux").\n'
                'The default OS ABI is "ZORV/Linux".\n'
                "$1 = 8\n$2 = 8\n$3 = 8\n$4 = 16\n"
                'The target wide character set is "auto; currently '
                'UTF-32".\n', prog)

    def test_without_a_file_the_abi_of_this_host_stands(self):
        p = self.batch("set architecture i386:x86-64", "show osabi",
                       "print sizeof(long)", "show target-wide-charset")
        self.assertEqual(p.stderr, "")
        self.assertIn('(currently "ZORV/Linux")', p.stdout)
        self.assertIn("$1 = 8\n", p.stdout)
        self.assertIn('"auto; currently UTF-32"', p.stdout)

    def test_charset_settings_accept_both_wide_sets(self):
        for setup in (["set architecture i386:x86-64"],
                      ["file " + PROGRAMS[0]]):
            p = self.batch(*setup, "set charset ISO-8859-1",
                           "set target-wide-charset ISO-8859-1",
                           "set target-wide-charset auto", "show charset")
            self.assertEqual(p.stderr, "", setup)
            self.assertIn('The host character set is "ISO-8859-1".\n'
                          'The target character set is "ISO-8859-1".\n',
                          p.stdout)


class FramesWithoutCallFrameInformation(KezTestCase):
    """The fixture's C functions carry debug information from a compiler
    whose units promise call-frame information valid in epilogues, but
    the program has none for them; its assembly functions have neither.
    Stopped on each instruction of the innermost function, from its first
    to its ret, the backtrace names every caller and each caller's pc is
    the return address its callee saw."""

    def walk(self, function, checks):
        """kez stopped on the first instruction of FUNCTION, stepping one
        instruction at a time up to its ret; after each stop the
        commands CHECKS run.  The output after each stop, one for each
        instruction, with that instruction."""
        insns = instructions(NOCFI, function)
        self.assertEqual(insns[-1][1], "ret")
        commands = ["break *%s" % function, "run"]
        for i in range(len(insns)):
            if i:
                commands.append("stepi")
            commands += ["echo <stop>\\n", "p/x $pc"] + checks
        commands.append("kill")
        p = self.run_batch(NOCFI, *commands, timeout=120)
        outputs = p.stdout.split("<stop>\n")[1:]
        self.assertEqual(len(outputs), len(insns), p.stdout + p.stderr)
        for (addr, _, _), output in zip(insns, outputs):
            self.assertRegex(output, r"^\$\d+ = 0x%x\n" % addr)
        return list(zip(insns, outputs)), p

    def test_compiled_functions_from_entry_to_ret(self):
        checks = ["bt", "frame 1", "p (long) $pc - (long) leaf_returns_to",
                  "frame 2", "p (long) $pc - (long) middle_returns_to",
                  "frame 3", "p (long) $pc - (long) outer_returns_to",
                  "frame 0"]
        stops, p = self.walk("leaf", checks)
        stored = False
        for ((addr, mnemonic, text), output) in stops:
            where = "%s\n%s" % (text, output)
            self.assertEqual(frame_functions(output)[:4],
                             ["leaf", "middle", "outer", "main"], where)
            self.assertNotIn("Backtrace stopped", output, where)
            # leaf's own record is there once the instruction that stores
            # it has run; its callers stored theirs before calling.
            values = re.findall(r"^\$\d+ = (-?\d+)$", output, re.M)
            self.assertEqual(len(values), 3, where)
            self.assertEqual(values[0] == "0", stored, where)
            self.assertEqual(values[1:], ["0", "0"], where)
            stored = stored or "<leaf_returns_to>" in text
        self.assertTrue(stored)
        self.assertEqual(stops[-1][0][1], "ret")

    def test_hand_written_functions_from_entry_to_ret(self):
        outer = instructions(NOCFI, "asm_outer")
        calls = [i for i, insn in enumerate(outer) if insn[1] == "call"]
        self.assertEqual(len(calls), 1)
        after_call = outer[calls[0] + 1][0]
        stops, p = self.walk("asm_inner", ["bt", "frame 1", "p/x $pc",
                                           "frame 0"])
        for ((addr, mnemonic, text), output) in stops:
            where = "%s\n%s" % (text, output)
            self.assertEqual(frame_functions(output)[:3],
                             ["asm_inner", "asm_outer", "main"], where)
            self.assertNotIn("Backtrace stopped", output, where)
            self.assertRegex(output, r"\n\$\d+ = 0x%x\n"
                             % after_call, where)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
