"""The index section: "save kez-index" writes an index of a program's
DWARF units, objcopy embeds it as a ".kez_index" section, and the
debugger then answers from the index exactly as it does from partial
symbol tables.  readelf gives the units the index must list; damaged
and refused indexes fall back to partial symbols."""
import os
import re
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_DWARF_FIXTURES", "")

# Questions whose answers must not depend on how the symbols were found.
QUESTIONS = (
    "info line other_function", "info address head_node",
    "ptype struct node", "ptype point_t", "whatis limit", "print head_node",
    "print limit", "info line other.c:16", "list other_function",
    "info functions other_", "info variables _node$", "info types node",
    "print ratio", "print sizeof (struct packed_bits)",
    "info scope other_function", "break other.c:16",
    "info symbol other_function", "print &tail_node", "ptype enum colour")


def header(data):
    return struct.unpack_from("<6I", data, 0)


class DwarfIndex(KezTestCase):
    def kez(self, program, *commands, extra=()):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"] + list(extra)
        for c in commands:
            argv += ["-ex", c]
        if program is not None:
            argv.append(program)
        return self.run_kez(*argv, timeout=120)

    def indexed(self, name, data=None):
        """A copy of fixture NAME, with its index (or DATA) embedded; the
        index written by the debugger and its bytes."""
        src = os.path.join(self.tmp, name)
        shutil.copy(os.path.join(FIXTURES, name), src)
        if data is None:
            outdir = os.path.join(self.tmp, "idx-" + name)
            os.makedirs(outdir, exist_ok=True)
            p = self.kez(src, "save kez-index " + outdir)
            # The version 5 unit of the mixed programs is refused once.
            self.assertEqual(re.sub(r"^Dwarf Error: wrong version in "
                                    r"compilation unit header \(is 5, .*\n",
                                    "", p.stderr, flags=re.M), "")
            path = os.path.join(outdir, name + ".kez-index")
            with open(path, "rb") as f:
                data = f.read()
        else:
            path = os.path.join(self.tmp, name + ".index-data")
            with open(path, "wb") as f:
                f.write(data)
        out = src + "-indexed-%d" % len(os.listdir(self.tmp))
        subprocess.run(["objcopy", "--add-section", ".kez_index=" + path,
                        "--set-section-flags", ".kez_index=readonly", src,
                        out], check=True)
        return out, data

    def test_written_index_lists_the_units_readelf_shows(self):
        for name in ("prog", "prog-pie"):
            with self.subTest(program=name):
                _, data = self.indexed(name)
                version, cu_off, tu_off, addr_off, sym_off, pool_off = (
                    header(data))
                self.assertEqual(version, 8)
                self.assertEqual(cu_off, 24)
                self.assertTrue(cu_off <= tu_off <= addr_off <= sym_off
                                <= pool_off <= len(data))
                # The symbol table has a power-of-two number of slots.
                slots = (pool_off - sym_off) // 8
                self.assertEqual(slots & (slots - 1), 0)
                units = [struct.unpack_from("<QQ", data, cu_off + 16 * i)
                         for i in range((tu_off - cu_off) // 16)]
                info = subprocess.run(
                    ["readelf", "--debug-dump=info",
                     os.path.join(FIXTURES, name)],
                    capture_output=True, text=True, check=True).stdout
                expected = [(int(o, 16), int(l, 16) + 4) for o, l in
                            re.findall(r"Compilation Unit @ offset "
                                       r"(0x[0-9a-f]+|0):\n\s+Length:\s+"
                                       r"(0x[0-9a-f]+)", info)]
                self.assertEqual(units, expected)
                # Every address range names one of those units.
                for i in range((sym_off - addr_off) // 20):
                    lo, hi, cu = struct.unpack_from("<QQI", data,
                                                    addr_off + 20 * i)
                    self.assertLess(lo, hi)
                    self.assertLess(cu, len(units))

    def test_same_answers_with_and_without_the_index(self):
        for name in ("prog", "prog-pie"):
            with self.subTest(program=name):
                indexed, _ = self.indexed(name)
                plain = self.kez(os.path.join(FIXTURES, name), *QUESTIONS)
                fast = self.kez(indexed, "maint print objfiles",
                                *QUESTIONS)
                self.assertIn(".kez_index: version 8", fast.stdout)
                answers = fast.stdout[fast.stdout.index(
                    "Line 16 of"):]
                self.assertEqual(answers, plain.stdout)
                self.assertEqual(fast.stderr, plain.stderr)

    def test_unreadable_unit_before_the_others(self):
        # The version 5 unit comes first and has no partial symbols: it is
        # left out of the index, and the units after it keep the numbers
        # of their places in the CU list.
        indexed, data = self.indexed("mixed-first")
        _, cu_off, tu_off, addr_off, sym_off, _ = header(data)
        self.assertEqual((tu_off - cu_off) // 16, 1)
        for i in range((sym_off - addr_off) // 20):
            _, _, cu = struct.unpack_from("<QQI", data, addr_off + 20 * i)
            self.assertEqual(cu, 0)
        questions = ("print four_counter", "whatis four_counter",
                     "info line main", "ptype main")
        plain = self.kez(os.path.join(FIXTURES, "mixed-first"), *questions)
        fast = self.kez(indexed, "set complaints 10",
                        "maint print objfiles", *questions)
        self.assertIn(".kez_index: version 8", fast.stdout)
        self.assertIn("$1 = 4\ntype = int\n", plain.stdout)
        self.assertTrue(fast.stdout.endswith(plain.stdout), fast.stdout)
        self.assertNotIn("bad CU index", fast.stdout + fast.stderr)
        self.assertNotIn("invalid CU number", fast.stdout + fast.stderr)

    def test_type_units_of_a_cxx_program(self):
        # With -fdebug-types-section the index lists the type units too.
        indexed, data = self.indexed("types")
        _, _, tu_off, addr_off, _, _ = header(data)
        self.assertGreater(addr_off - tu_off, 0)
        questions = ("ptype shapes::rect", "ptype shapes::base",
                     "print unit_square", "print shapes::rect::count",
                     "info line take", "print outer::inner::deep",
                     "whatis alias_ns::deep", "info functions area",
                     "info types rect", "print sizeof (shapes::rect)")
        plain = self.kez(os.path.join(FIXTURES, "types"), *questions)
        fast = self.kez(indexed, "maint print objfiles", *questions)
        self.assertIn(".kez_index: version 8", fast.stdout)
        self.assertIn("class shapes::rect", plain.stdout)
        self.assertTrue(fast.stdout.endswith(plain.stdout))
        self.assertEqual(fast.stderr, plain.stderr)

    def test_units_expand_only_when_asked_for(self):
        indexed, _ = self.indexed("prog")
        # Finding main at start-up reads main's unit; other.c's waits
        # until one of its symbols is asked for.
        p = self.kez(indexed, "maint print statistics", "info line main",
                     "maint print statistics", "print head_node",
                     "maint print statistics")
        counts = re.findall(r"Number of read CUs: (\d+)\n"
                            r"  Number of unread CUs: (\d+)", p.stdout)
        self.assertEqual(counts, [("1", "1"), ("1", "1"), ("2", "0")])

    def test_running_position_independent_program(self):
        # The index's addresses are relative to the text section: a
        # stop in the relocated program finds its unit and lines.
        indexed, _ = self.indexed("prog-pie")
        commands = ("break other_function", "run", "bt", "info locals",
                    "print head_node.value", "up", "print global_counter")
        plain = self.kez(os.path.join(FIXTURES, "prog-pie"), *commands)
        fast = self.kez(indexed, *commands)

        def masked(text):
            text = re.sub(r"0x[0-9a-f]{9,}", "ADDR", text)
            text = re.sub(r"\[New Thread .*\]\n", "", text)
            return text.replace(indexed, "PROG").replace(
                os.path.join(FIXTURES, "prog-pie"), "PROG")
        self.assertIn("#1  ", fast.stdout)
        self.assertIn("main () at ", fast.stdout)
        self.assertEqual(masked(fast.stdout), masked(plain.stdout))

    def test_versions_the_reader_refuses(self):
        _, data = self.indexed("prog")
        copies = {}
        for version in (3, 5, 9):
            copies[version], _ = self.indexed(
                "prog", struct.pack("<I", version) + data[4:])
        p = self.kez(None, "file " + copies[3], "file " + copies[3],
                     "maint print objfiles", "file " + copies[9],
                     "maint print objfiles", "file " + copies[5],
                     "info line other_function")
        self.assertEqual(p.stderr.count("Skipping obsolete .kez_index "
                                        "section in "), 1)
        self.assertIn("Skipping deprecated .kez_index section in %s.\n"
                      "Do \"set use-deprecated-index-sections on\" before "
                      "the file is read\nto use the section anyway."
                      % copies[5], p.stderr)
        self.assertNotIn(".kez_index: version", p.stdout)
        self.assertIn("Line 16 of", p.stdout)
        p = self.kez(None, "set use-deprecated-index-sections on",
                     "file " + copies[5], "maint print objfiles",
                     "info line other_function")
        self.assertIn(".kez_index: version 5", p.stdout)
        self.assertIn("Line 16 of", p.stdout)

    def test_damaged_indexes(self):
        _, data = self.indexed("prog")
        version, cu_off, tu_off, addr_off, sym_off, pool_off = header(data)
        # Areas out of order: refused, partial symbols answer.
        disordered = struct.pack("<6I", 8, cu_off, addr_off, tu_off,
                                 sym_off, pool_off) + data[24:]
        # An address range naming a unit that does not exist.
        bad_cu = bytearray(data)
        struct.pack_into("<I", bad_cu, addr_off + 16, 77)
        # Symbol slots whose offsets point past the constant pool.
        bad_slots = bytearray(data)
        for i in range((pool_off - sym_off) // 8):
            struct.pack_into("<II", bad_slots, sym_off + 8 * i, 0xfffffff0,
                             0xfffffff0)
        # A unit past the end of .debug_info.
        bad_unit = bytearray(data)
        struct.pack_into("<QQ", bad_unit, cu_off, 1 << 40, 16)
        for what, blob in (("disordered", bytes(disordered)),
                           ("bad unit", bytes(bad_unit)),
                           ("bad cu", bytes(bad_cu)),
                           ("bad slots", bytes(bad_slots)),
                           ("truncated", data[:30])):
            with self.subTest(what=what):
                indexed, _ = self.indexed("prog", blob)
                p = self.kez(indexed, "set complaints 10", "file " + indexed,
                             "info line main", "print global_counter",
                             "info functions other_")
                self.assertIn("Line 53 of", p.stdout)
                self.assertIn("$1 = 42", p.stdout)
                if what == "bad cu":
                    self.assertIn(".kez_index address table has invalid CU "
                                  "number 77", p.stderr)

    def test_readnow_fakes_an_index(self):
        p = self.kez(os.path.join(FIXTURES, "prog"), "maint print objfiles",
                     "maint print statistics", "info line other_function",
                     extra=["-readnow"])
        self.assertIn(".kez_index: faked for \"readnow\"", p.stdout)
        self.assertIn("Number of read CUs: 2\n  Number of unread CUs: 0",
                      p.stdout)
        self.assertIn("Line 16 of", p.stdout)

    def test_save_errors(self):
        indexed, _ = self.indexed("prog")
        p = self.kez(os.path.join(FIXTURES, "prog"), "save kez-index")
        self.assertIn("usage: save kez-index DIRECTORY", p.stderr)
        p = self.kez(os.path.join(FIXTURES, "prog"),
                     "save kez-index /nonexistent/dir")
        self.assertIn("Error while writing index for `%s': Can't open "
                      "`/nonexistent/dir/prog.kez-index' for writing"
                      % os.path.join(FIXTURES, "prog"), p.stderr)
        outdir = os.path.join(self.tmp, "again")
        os.makedirs(outdir)
        p = self.kez(indexed, "save kez-index " + outdir)
        self.assertIn("Cannot use an index to create the index", p.stderr)
        self.assertEqual(os.listdir(outdir), [])


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
