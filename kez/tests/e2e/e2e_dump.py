"""End-to-end tests of dump, append and restore: memory of the
executable dumped without a process in every format, checked with
objcopy, and files restored into a stopped program's memory."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_STACK_FIXTURES", "")
FORMATS = ("ihex", "srec", "tekhex")


def nm_address(program, symbol):
    out = subprocess.run(["nm", program], capture_output=True, text=True,
                         check=True).stdout
    for line in out.splitlines():
        f = line.split()
        if len(f) == 3 and f[2] == symbol:
            return int(f[0], 16)
    raise AssertionError(symbol)


def file_bytes(program, address, length):
    """LENGTH bytes of PROGRAM at ADDRESS, through objcopy."""
    out = subprocess.run(["objcopy", "-O", "binary", "--only-section=.text",
                          program, "/dev/stdout"], capture_output=True,
                         check=True).stdout
    sections = subprocess.run(["readelf", "-S", "-W", program],
                              capture_output=True, text=True,
                              check=True).stdout
    m = re.search(r"\.text\s+PROGBITS\s+([0-9a-f]+)", sections)
    start = int(m.group(1), 16)
    return out[address - start:address - start + length]


class DumpCommands(KezTestCase):
    def kez(self, *commands, program="stack", run=False):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        if run:
            argv += ["-ex", "break level5", "-ex", "run"]
        for c in commands:
            argv += ["-ex", c]
        argv += ["--args", os.path.join(FIXTURES, program)]
        return self.run_kez(*argv, timeout=60)

    def path(self, name):
        return os.path.join(self.tmp, name)

    def test_dump_formats_without_a_process(self):
        program = os.path.join(FIXTURES, "stack")
        expected = file_bytes(program, nm_address(program, "level5"), 20)
        commands = ["dump binary memory %s level5 level5+20"
                    % self.path("b.bin"),
                    "dump memory %s level5 level5+20" % self.path("m.bin"),
                    "append memory %s level5 level5+4" % self.path("m.bin"),
                    "append binary memory %s level5+4 level5+8"
                    % self.path("m.bin")]
        for fmt in FORMATS:
            commands.append("dump %s memory %s level5 level5+20"
                            % (fmt, self.path(fmt)))
        p = self.kez(*commands)
        self.assertEqual(p.stderr, "")
        with open(self.path("b.bin"), "rb") as f:
            self.assertEqual(f.read(), expected)
        with open(self.path("m.bin"), "rb") as f:
            self.assertEqual(f.read(), expected + expected[:8])
        for fmt in FORMATS:
            with self.subTest(format=fmt):
                out = self.path(fmt + ".out")
                subprocess.run(["objcopy", "-I", fmt, "-O", "binary",
                                self.path(fmt), out], check=True)
                with open(out, "rb") as f:
                    self.assertEqual(f.read(), expected)

    def test_dump_value_and_errors(self):
        p = self.kez("dump srec value %s 258" % self.path("v.srec"),
                     "dump value %s 258" % self.path("v.bin"),
                     "dump memory %s level5 level5" % self.path("x"),
                     "dump memory %s level5" % self.path("x"),
                     "dump memory", "dump value %s" % self.path("x"),
                     "append value %s" % self.path("x"),
                     "restore %s" % self.path("v.bin"), "append")
        self.assertEqual(p.stderr.splitlines(), [
            "warning: value is not an lval: address assumed to be zero",
            "Invalid memory address range (start >= end).",
            "Missing stop address.",
            "Missing filename.",
            "No value to dump.",
            "No value to append.",
            "You can't do that without a process to debug."])
        with open(self.path("v.bin"), "rb") as f:
            self.assertEqual(f.read(), (258).to_bytes(4, "little"))
        subprocess.run(["objcopy", "-I", "srec", "-O", "binary",
                        self.path("v.srec"), self.path("v.out")], check=True)
        with open(self.path("v.out"), "rb") as f:
            self.assertEqual(f.read(), (258).to_bytes(4, "little"))
        self.assertIn('"append" must be followed by a subcommand.\n', p.stdout)
        self.assertEqual(re.findall(r"^append (\w+) -- ", p.stdout, re.M),
                         ["binary", "memory", "value"])

    def test_restore_writes_memory(self):
        program = os.path.join(FIXTURES, "stack")
        expected = file_bytes(program, nm_address(program, "level5"), 16)
        with open(self.path("raw.bin"), "wb") as f:
            f.write(bytes(range(1, 17)))
        for fmt in FORMATS:
            with self.subTest(format=fmt):
                p = self.kez("dump %s memory %s level5 level5+16"
                             % (fmt, self.path(fmt)),
                             "restore %s binary $sp" % self.path("raw.bin"),
                             "x/16xb $sp",
                             "restore %s $sp-level5" % self.path(fmt),
                             "x/16xb $sp",
                             "restore %s binary $sp 4 2"
                             % self.path("raw.bin"),
                             "restore %s binary $sp 40"
                             % self.path("raw.bin"),
                             run=True)
                dumps = re.findall(r"((?:0x[0-9a-f]+(?: <[^>]*>)?:"
                                   r"(?:\t0x[0-9a-f]{2})+\n){2})", p.stdout)
                self.assertEqual(len(dumps), 2, p.stdout)
                got = [bytes(int(b, 16) for b in
                             re.findall(r"\t0x([0-9a-f]{2})", d))
                       for d in dumps]
                self.assertEqual(got[0], bytes(range(1, 17)))
                self.assertEqual(got[1], expected)
                self.assertRegex(p.stdout, r"Restoring section \.sec1|"
                                 r"Restoring section \S+ \(0x[0-9a-f]+ to "
                                 r"0x[0-9a-f]+\) into memory")
                self.assertIn("Start must be less than end.", p.stderr)
                self.assertIn("Start address is greater than length of "
                              "binary file %s." % self.path("raw.bin"),
                              p.stderr)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
