"""One very large C unit at -O2 whose small static functions are inlined
into functions of other pieces of it, end to end: a look-up of one
function reads its own piece and the pieces holding its inlined
instances, not the chain of pieces that inlining links across the whole
unit, and a function is still found with every inlined instance of it
(also when its piece was first read for another function), as the
program's own calls and addr2line show.  Plain and PIE."""
import os
import re
import subprocess
import sys

import kez_e2e

FUNCS = 2400
# Every LINK_EVERY-th function has a helper of its own inlined LINK_SPAN
# functions further on: the unit's pieces are linked end to end.
LINK_EVERY = 40
LINK_SPAN = 150
# hot is inlined into f1000 and f1900; warm, defined beside f1000, into
# f1500, in a piece of neither.
HOT_USERS = (1000, 1900)
WARM_DEFINED = 1000
WARM_USER = 1500
LAST = FUNCS - 1
# The most full symbols that a breakpoint in one function of the unit
# reads: those of some fifty of its 2,400 functions.
FULL_SYMBOLS_READ = 250


def huge_source():
    parts = ["int total;\n"
             "static inline __attribute__ ((always_inline)) int\n"
             "hot (int x)\n{\n  return x * 3 + total; /* hot body */\n}\n"]
    for i in range(FUNCS):
        if i == WARM_DEFINED:
            parts.append("static inline __attribute__ ((always_inline)) int\n"
                         "warm (int x)\n{\n"
                         "  return x - total; /* warm body */\n}\n")
        if i % LINK_EVERY == 0 and i + LINK_SPAN < FUNCS:
            parts.append("static inline __attribute__ ((always_inline)) int\n"
                         "link%d (int x)\n{\n  return x + %d + total;\n}\n"
                         % (i, i))
        calls = []
        if (i - LINK_SPAN) % LINK_EVERY == 0 and i >= LINK_SPAN:
            calls.append("link%d (x)" % (i - LINK_SPAN))
        if i in HOT_USERS:
            calls.append("hot (x)")
        if i == WARM_USER:
            calls.append("warm (x)")
        extra = "".join("  r += %s;\n" % c for c in calls)
        parts.append("struct s%d { int a; long b; };\n"
                     "int g%d = %d;\n"
                     "int __attribute__ ((noinline, noclone)) f%d (int x)\n{\n"
                     "  int r = x + g%d;\n%s"
                     "  total += r;\n  return r;\n}\n"
                     % (i, i, i, i, i, extra))
    return "".join(parts)


MAIN = """#include <stdio.h>
int f%d (int);
int f%d (int);
int f%d (int);
int f%d (int);
int main (void)
{
  printf ("%%d\\n", f%d (1) + f%d (2) + f%d (3) + f%d (4));
  return 0;
}
""" % ((HOT_USERS[0], HOT_USERS[1], WARM_USER, LAST) * 2)


class HugeUnitInlineTest(kez_e2e.KezTestCase):
    @classmethod
    def setUpClass(cls):
        import tempfile
        cls.dir = tempfile.mkdtemp(prefix="kez-huge-unit-inline-")
        cls.huge = os.path.join(cls.dir, "huge.c")
        cls.programs = kez_e2e.build_plain_and_pie(
            cls.dir, {"main.c": MAIN, "huge.c": huge_source()}, "-O2")

    @classmethod
    def tearDownClass(cls):
        import shutil
        shutil.rmtree(cls.dir, ignore_errors=True)

    def read_pieces(self, out):
        """How many partial symtabs of huge.c the session read in, of how
        many."""
        tables = re.findall(r"\{ psymtab (\S+) .*\n\s*readin (yes|no)", out)
        huge = [readin for name, readin in tables if name == "huge.c"]
        return huge.count("yes"), len(huge)

    def addr2line(self, prog, address):
        out = subprocess.run(["addr2line", "-i", "-f", "-e", prog,
                              "%x" % address], capture_output=True,
                             text=True, check=True).stdout.split()
        return out

    def test_a_function_reads_its_piece_not_the_chain(self):
        prog = self.programs["plain"]
        for name in ("f%d" % LAST, "f%d" % WARM_USER):
            with self.subTest(name=name):
                p = self.run_batch(prog, "break " + name,
                                   "maintenance info psymtabs",
                                   "maintenance print statistics",
                                   timeout=240)
                self.assertRegex(p.stdout, r"Breakpoint 1 at 0x[0-9a-f]+: "
                                 r"file huge.c, line \d+\.")
                read, pieces = self.read_pieces(p.stdout)
                self.assertGreater(pieces, 8, p.stdout[:2000])
                # Its own piece (and at most one more, were the compiler
                # to copy the function out of line elsewhere), not the
                # pieces that the helpers inlined across the unit link.
                self.assertLessEqual(read, 2, p.stdout[:2000])
                # And that piece is a few dozen of the unit's thousands of
                # top-level DIEs: the full symbols of the function and its
                # neighbours (about five a function), not of hundreds of
                # functions around it.
                m = re.search(r'Number of "full" symbols read: (\d+)',
                              p.stdout)
                self.assertIsNotNone(m, p.stdout[-2000:])
                self.assertLessEqual(int(m.group(1)), FULL_SYMBOLS_READ)

    def test_inlined_functions_found_with_every_instance(self):
        for kind, prog in self.programs.items():
            with self.subTest(kind=kind):
                self.check_inlined(kind, prog)

    def check_inlined(self, kind, prog):
        # hot first: the piece of f1000, which holds warm, is read for
        # hot's instance there; warm then still has its instance in
        # f1500.
        p = self.run_batch(prog, "break hot", "break warm", "run",
                           "continue", "continue", timeout=240)
        out = p.stdout
        self.assertNotIn("internal-error", out + p.stderr)
        self.assertRegex(out, r"Breakpoint 1 at 0x[0-9a-f]+: hot\. "
                         r"\(2 locations\)")
        m = re.search(r"Breakpoint 2 at 0x([0-9a-f]+): file huge.c, "
                      r"line \d+\.", out)
        self.assertIsNotNone(m, out)
        if kind == "plain":
            # addr2line names the inlined function and the function it is
            # inlined into.
            names = self.addr2line(prog, int(m.group(1), 16))
            self.assertEqual(names[0], "warm")
            self.assertIn("f%d" % WARM_USER, names)
        # The program calls f1000, f1900 and f1500 (in any order): each
        # stops at the call of the inlined function.
        stops = re.findall(r"^Breakpoint (\d), (f\d+) \(x=[^)]*\) at "
                           r"huge.c:(\d+)\n\d+\t  r \+= (\w+) \(x\);$", out,
                           re.M)
        self.assertEqual(sorted((b, f, c) for b, f, _, c in stops),
                         [("1", "f%d" % HOT_USERS[0], "hot"),
                          ("1", "f%d" % HOT_USERS[1], "hot"),
                          ("2", "f%d" % WARM_USER, "warm")], out)

if __name__ == "__main__":
    kez_e2e.main(sys.argv)
