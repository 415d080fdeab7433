"""End-to-end tests of the overlay commands on a program with two
overlays linked at one run address (0x500000) and stored at two load
addresses; objdump's section headers are the oracle.  Also the load
command's refusal on a target without a download operation."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_OVERLAY_FIXTURES", "")


def sections(program):
    out = subprocess.run(["objdump", "-h", program], capture_output=True,
                         text=True, check=True).stdout
    table = {}
    for m in re.finditer(r"^\s*\d+\s+(\S+)\s+([0-9a-f]+)\s+([0-9a-f]+)\s+"
                         r"([0-9a-f]+)", out, re.M):
        table[m.group(1)] = tuple(int(m.group(i), 16) for i in (2, 3, 4))
    return table


class Overlays(KezTestCase):
    def setUp(self):
        super().setUp()
        self.program = os.path.join(FIXTURES, "ovly")

    def kez(self, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent",
                "-ex", "file " + self.program]
        for c in commands:
            argv += ["-ex", c]
        return self.run_kez(*argv, timeout=60)

    def listing(self, name):
        size, vma, lma = sections(self.program)[name]
        return ("Section %s, loaded at %#x - %#x, mapped at %#x - %#x"
                % (name, lma, lma + size, vma, vma + size))

    def test_mapping_follows_the_commands(self):
        r = self.kez("overlay manual", "set verbose on",
                     "overlay map-overlay .ov1", "overlay list-overlays",
                     "overlay map-overlay .ov2", "overlay list-overlays",
                     "info symbol 0x500000", "print &first_overlay",
                     "overlay unmap-overlay .ov1",
                     "overlay unmap-overlay .ov2", "ov list")
        out = r.stdout + r.stderr
        lines = r.stdout.splitlines()
        first = lines.index(self.listing(".ov1"))
        # Mapping .ov2 unmaps the overlapping .ov1.
        note = lines.index("Note: section .ov1 unmapped by overlap")
        second = lines.index(self.listing(".ov2"))
        self.assertLess(first, note)
        self.assertLess(note, second)
        self.assertNotIn(self.listing(".ov1"), lines[note:])
        self.assertIn("second_overlay in mapped overlay section .ov2",
                      r.stdout)
        # An unmapped overlay's symbol is at its load address.
        _, _, lma = sections(self.program)[".ov1"]
        self.assertRegex(r.stdout, r"= \(int \(\*\)\(int\)\) %#x "
                         r"<\*first_overlay\*>" % lma)
        self.assertIn("Section .ov1 is not mapped", r.stderr)
        self.assertEqual(r.stdout.count("No sections are mapped."), 1, out)

    def test_functions_sharing_an_address_are_told_apart_by_section(self):
        # Both overlays run at one address: the name printed for an
        # address is that of the function in the overlay asked about,
        # mapped or not.
        _, vma, lma1 = sections(self.program)[".ov1"]
        _, _, lma2 = sections(self.program)[".ov2"]
        for mapped in (".ov1", ".ov2"):
            r = self.kez("overlay manual", "overlay map-overlay " + mapped,
                         "print &first_overlay", "print &second_overlay")
            if mapped == ".ov1":
                want = ["%#x <first_overlay>" % vma,
                        "%#x <*second_overlay*>" % lma2]
            else:
                want = ["%#x <*first_overlay*>" % lma1,
                        "%#x <second_overlay>" % vma]
            self.assertIn("$1 = (int (*)(int)) " + want[0] + "\n", r.stdout)
            self.assertIn("$2 = (int (*)(int)) " + want[1] + "\n", r.stdout)

    def test_errors(self):
        cases = [
            (["overlay map-overlay .ov1"],
             "Overlay debugging not enabled.  Use either the 'overlay auto' "
             "or\nthe 'overlay manual' command."),
            (["overlay manual", "overlay map-overlay"],
             "Argument required: name of an overlay section"),
            (["overlay manual", "overlay map-overlay .text"],
             "No overlay section called .text"),
            (["overlay auto", "overlay load-target"],
             "This target does not know how to read its overlay state."),
            (["overlay"], "\"overlay\" must be followed by the name of an "
                          "overlay command."),
            (["overlay manual", "overlay map-overlay .ov1", "overlay off",
              "overlay list-overlays"], "No sections are mapped."),
            (["load"], "You can't do that when your target is `exec'"),
        ]
        for commands, expected in cases:
            with self.subTest(commands=commands):
                r = self.kez(*commands)
                self.assertIn(expected, r.stdout + r.stderr)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
