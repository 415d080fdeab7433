"""Values and frames of a program the optimizer rearranged, checked against
what the program prints of itself: a structure in pieces, one of them
optimized out; a chain of tail calls shown as virtual frames and left by
"finish"; a parameter of an inlined function known only from its caller's
entry value; a function whose call-frame program remembers and restores
its state around an early epilogue; and a backtrace from a signal handler
through the signal frame into the interrupted function."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_DWARF_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "dwarf", "places.c")
OPTIMISED = ("places-O2", "places-O2-pie")
ALL = ("places-O0",) + OPTIMISED


def fixture(name):
    return os.path.join(FIXTURES, name)


def line_of(marker):
    return kez_e2e.source_line(SOURCE, "/* %s */" % marker)


def own_output(program):
    """What PROGRAM prints when it runs alone: each line's words after its
    first, by that first word."""
    out = subprocess.run([fixture(program)], capture_output=True, text=True,
                         check=True, timeout=60).stdout
    lines = {}
    for line in out.splitlines():
        words = line.split()
        lines.setdefault(words[0], []).append([int(w) for w in words[1:]])
    return lines


def args(program, **values):
    """The argument list of a frame line: optimised programs show the
    values at entry too."""
    form = "%s=%s@entry=%d" if program in OPTIMISED else "%s=%d"
    return ", ".join(form % ((name, name, value) if program in OPTIMISED
                             else (name, value))
                     for name, value in values.items())


def frames(out):
    """The frame lines of a backtrace: (level, text after the address)."""
    return [(int(m.group(1)), m.group(2)) for m in re.finditer(
        r"^#(\d+)  (?:0x[0-9a-f]+ in )?(.*?)(?: at \S+:\d+)?$", out, re.M)]


class Places(KezTestCase):
    def kez(self, program, *commands):
        return self.run_batch(fixture(program), *commands, timeout=120)

    def test_structure_in_pieces(self):
        for program in ALL:
            with self.subTest(program=program):
                first, second, q_first, _ = own_output(program)["halves"][0]
                p = self.kez(program, "break %d" % line_of("halves-print"),
                             "run", "print p", "print q.first",
                             "print q", "print q.second", "info address q")
                self.assertIn("$1 = {first = %d, second = %d}\n"
                              % (first, second), p.stdout)
                self.assertIn("$2 = %d\n" % q_first, p.stdout)
                if program in OPTIMISED:
                    # Nothing keeps q.second: its piece is empty.
                    self.assertIn("$3 = {first = %d, second = <optimized "
                                  "out>}\n" % q_first, p.stdout)
                    self.assertIn("$4 = <optimized out>\n", p.stdout)
                    self.assertRegex(p.stdout, r"a variable in \$\w+ "
                                     r"\[4-byte piece\], and an empty "
                                     r"4-byte piece\n")
                self.assertEqual(p.stderr, "")

    def test_tail_call_frames(self):
        for program in ALL:
            with self.subTest(program=program):
                n = own_output(program)["leaf"][0][0]
                p = self.kez(program, "break %d" % line_of("leaf-print"),
                             "run", "bt", "up", "info frame", "frame 0",
                             "finish", "bt 1")
                self.assertEqual(frames(p.stdout)[:4], [
                    (0, "leaf (%s)" % args(program, n=n)),
                    (1, "middle (%s)" % args(program, n=n // 2)),
                    (2, "outer (%s)" % args(program, n=n // 2 - 1)),
                    (3, "main ()")], p.stdout)
                if program in OPTIMISED:
                    # outer and middle jumped to their callees: their
                    # frames come from the call sites alone.
                    self.assertRegex(p.stdout, r"Stack level 1, frame at "
                                     r"0x[0-9a-f]+:\n.*\n tail call frame, "
                                     r"caller of frame at 0x[0-9a-f]+\n")
                # leaf returns to where main called outer; unoptimised,
                # middle called it.
                self.assertIn("Value returned is $1 = %d\n" % (n + 1),
                              p.stdout)
                self.assertRegex(p.stdout, r"\n#0  (0x[0-9a-f]+ in )?%s "
                                 r"\(.*\) at \S+:\d+\n"
                                 % ("main" if program in OPTIMISED
                                    else "middle"))
                self.assertNotIn("signal", p.stdout)

    def test_finish_from_a_tail_call_frame(self):
        # The selected virtual frame's function has jumped away already:
        # finish ends in the real caller.
        for program in OPTIMISED:
            with self.subTest(program=program):
                n = own_output(program)["leaf"][0][0]
                p = self.kez(program, "break %d" % line_of("leaf-print"),
                             "run", "up", "finish", "bt 1")
                self.assertIn("Value returned is $1 = %d\n" % (n + 1),
                              p.stdout)
                self.assertRegex(p.stdout, r"\n#0  (0x[0-9a-f]+ in )?main "
                                 r"\(\) at \S+:\d+\n")

    def test_entry_value_inside_an_inlined_function(self):
        # v of the inlined helper is computed from host's argument at
        # entry: the expression main recorded for that argument must be
        # evaluated in main's frame, not in host's.
        for program in ALL:
            with self.subTest(program=program):
                k, v = own_output(program)["host"][0]
                p = self.kez(program, "break mark", "run", "bt 3", "up",
                             "print v", "info address v")
                self.assertEqual(frames(p.stdout)[:3], [
                    (0, "mark ()"), (1, "helper (v=%d)" % v),
                    (2, "host (%s)" % args(program, a=k))], p.stdout)
                self.assertIn("$1 = %d\n" % v, p.stdout)
                if program in OPTIMISED:
                    self.assertIn("DW_OP_GNU_entry_value", p.stdout)

    def test_state_restored_after_an_early_epilogue(self):
        # On the unlikely path the rules come from the state remembered
        # before the likely path's epilogue.
        for program in ALL:
            with self.subTest(program=program):
                p = self.kez(program, "break branches", "run",
                             "set var cold_path = 1", "break leaf",
                             "continue", "bt", "finish", "info locals")
                got = frames(p.stdout)
                self.assertIn((0, "leaf (%s)" % args(program, n=-1)), got)
                first = got.index((0, "leaf (%s)" % args(program, n=-1)))
                self.assertEqual(got[first:first + 3], [
                    (0, "leaf (%s)" % args(program, n=-1)),
                    (1, "branches (%s)" % args(program, n=3, m=4)),
                    (2, "main ()")], p.stdout)
                # leaf returns to the unlikely path (the rest of its
                # line or the next), whose registers are found again.
                m = re.search(r"\n(?:0x[0-9a-f]+ in )?branches \(%s\) at "
                              r"\S+:(\d+)\n"
                              % re.escape(args(program, n=3, m=4)),
                              p.stdout)
                self.assertIsNotNone(m, p.stdout)
                self.assertIn(int(m.group(1)) - line_of("branches-cold"),
                              (0, 1))
                self.assertIn("a = 12\nb = 7\nc = -1\n", p.stdout)
                self.assertIn("Value returned is $1 = 0\n", p.stdout)
                self.assertEqual(p.stderr, "")

    def test_backtrace_through_a_signal_frame(self):
        stop = ("handle SIGUSR1 nostop noprint pass",
                "break %d" % line_of("handler-print"), "run")
        for program in ALL:
            with self.subTest(program=program):
                n, length = own_output(program)["stacked"][0]
                bt = self.kez(program, *stop, "bt").stdout
                got = frames(bt)
                self.assertEqual(got[:2], [(0, "handler (sig=10)"),
                                           (1, "<signal handler called>")],
                                 bt)
                # Between the signal frame and stacked: the C library's
                # raise, which has no debug information.
                level = [lv for lv, text in got
                         if text.startswith("stacked (")]
                self.assertEqual(len(level), 1, bt)
                self.assertEqual(got[level[0] + 1:],
                                 [(level[0] + 1, "main ()")], bt)
                self.assertNotIn("Backtrace stopped", bt)
                p = self.kez(program, *stop, "frame %d" % level[0],
                             "print n", "print buf")
                self.assertIn("$1 = %d\n" % n, p.stdout)
                self.assertRegex(p.stdout, r"\$2 = 0x[0-9a-f]+ 'a' <repeats "
                                 r"%d times>\n" % length)
                self.assertEqual(p.stderr, "")


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
