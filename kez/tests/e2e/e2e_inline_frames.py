"""End-to-end tests of inline frames on a program built with gcc -O2:
calls inlined two deep are shown as frames of their own, hidden at a stop
on their first instruction until stepped into, and left with finish.
addr2line -i and the fixture's own line markers are the oracles."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase, nm_symbols  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_STACK_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "inline", "inline.c")
PROGRAMS = ("inline", "inline-pie")


def line_of(marker):
    with open(SOURCE) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


def frames(text, file_name="inline.c"):
    """(function, line, has address) of each backtrace line in TEXT."""
    return [(m.group(2), int(m.group(3)), m.group(1) is not None)
            for m in re.finditer(r"^#\d+\s+(0x[0-9a-f]+ in )?(\w+) \(.*\) "
                                 r"at \S*%s:(\d+)$" % re.escape(file_name),
                                 text, re.M)]


def section(out, start, end):
    return out[out.index(start) + len(start):out.index(end)]


class InlineFrames(KezTestCase):
    def kez(self, program, *commands, stop="break inner_fn"):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent",
                "-ex", stop, "-ex", "run"]
        for c in commands:
            argv += ["-ex", c]
        argv += ["--args", os.path.join(FIXTURES, program)]
        return self.run_kez(*argv, timeout=60)

    def test_hidden_calls_stepped_into_one_at_a_time(self):
        compute = ("compute", line_of("compute-calls-outer"), False)
        outer = ("outer_fn", line_of("outer-calls-inner"), False)
        inner = ("inner_fn", line_of("inner-first"), False)
        main = ("main", line_of("main-calls-compute"), True)
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(program, "echo <stop>\\n", "bt",
                             "echo <s1>\\n", "step", "bt",
                             "echo <s2>\\n", "step", "bt", "info frame",
                             "echo <end>\\n")
                out = p.stdout
                # The stop on the first instruction of both calls shows
                # the caller at the call site, with no address.
                self.assertRegex(out, r"Breakpoint 1, compute \(v=.*4\) at "
                                 r"\S*inline\.c:%d\n"
                                 % line_of("compute-calls-outer"))
                self.assertEqual(frames(section(out, "<stop>", "<s1>")),
                                 [compute, main])
                self.assertEqual(frames(section(out, "<s1>", "<s2>")),
                                 [outer, compute, main])
                self.assertRegex(section(out, "<s1>", "<s2>"),
                                 r"\nouter_fn \(y=5\) at \S*inline\.c:%d\n"
                                 % line_of("outer-calls-inner"))
                s2 = section(out, "<s2>", "<end>")
                self.assertEqual(frames(s2), [inner, outer, compute, main])
                self.assertIn(" inlined into frame 1\n", s2)
                # Nothing ran: the program printed nothing yet.
                self.assertNotIn("result", out)

    def test_step_count_and_frames_against_addr2line(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                p = self.kez(program, "step 2", "next", "echo <bt>\\n",
                             "bt", "echo <off>\\n",
                             "p/x $pc - (long) &compute", "echo <up>\\n",
                             "up", "info frame", "echo <end>\\n")
                out = p.stdout
                got = frames(section(out, "<bt>", "<off>"))
                offset = int(re.search(r"= (0x[0-9a-f]+)",
                                       section(out, "<off>", "<up>")).group(1),
                             16)
                pc = nm_symbols(path)["compute"] + offset
                a2l = subprocess.run(
                    ["addr2line", "-i", "-f", "-e", path, hex(pc)],
                    capture_output=True, text=True, check=True).stdout
                names = a2l.splitlines()[0::2]
                lines = [int(re.search(r":(\d+)", l).group(1))
                         for l in a2l.splitlines()[1::2]]
                self.assertEqual([f for f, _, _ in got[:-1]], names)
                self.assertEqual([l for _, l, _ in got[:-1]], lines)
                self.assertEqual(lines[0], line_of("inner-call"))
                up = section(out, "<up>", "<end>")
                self.assertRegex(up, r"#1  outer_fn \(y=5\) at \S*inline\.c:"
                                 r"%d\n" % line_of("outer-calls-inner"))
                self.assertIn("Stack level 1, frame at ", up)
                self.assertIn(" inlined into frame 2", up)

    def test_finish_out_of_inline_frames(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(program, "step 2", "finish", "echo <f1>\\n",
                             "bt", "echo <f2>\\n", "finish", "bt",
                             "echo <ret>\\n", "return", "echo <end>\\n")
                out = p.stdout
                f1 = [f for f, _, _ in frames(section(out, "<f1>", "<f2>"))]
                self.assertEqual(f1, ["outer_fn", "compute", "main"])
                f2 = [f for f, _, _ in frames(section(out, "<f2>", "<ret>"))]
                self.assertEqual(f2, ["compute", "main"])
                # No breakpoint was needed: the program is still inside
                # compute and has not printed its result.
                self.assertNotIn("result", out)
                self.assertNotIn("Value returned", out)

    def test_next_steps_over_the_inlined_call(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(program, "next", "echo <n1>\\n", "next",
                             "echo <n2>\\n", "bt 1", "echo <end>\\n",
                             stop="break compute")
                out = p.stdout
                # The first next stops at the hidden call; the second runs
                # the whole inlined body and stops on a later line of
                # compute.
                self.assertRegex(out[:out.index("<n1>")],
                                 r"\n%d\t" % line_of("compute-calls-outer"))
                after = int(re.match(r"\n(\d+)\t",
                                     section(out, "<n1>", "<n2>")).group(1))
                self.assertIn(after, (line_of("compute-after"),
                                      line_of("compute-calls-inner")))
                self.assertEqual(
                    [f for f, _, _ in frames(section(out, "<n2>", "<end>"))],
                    ["compute"])

    def test_watch_in_an_inline_frame_ends_where_its_function_returns(self):
        # x lives in inner_fn, inlined twice deep into compute: the scope
        # of the watchpoint ends where compute returns into main, just
        # after main's call of compute (objdump), not at the current pc.
        for program in PROGRAMS:
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                listing = subprocess.run(
                    ["objdump", "-d", "--no-show-raw-insn", path],
                    capture_output=True, text=True, check=True).stdout
                main = listing[listing.index("<main>:\n"):]
                main = main[:main.index("\n\n")]
                start = int(re.match(r"<main>:\n\s*([0-9a-f]+):", main)
                            .group(1), 16)
                after_call = re.search(
                    r"call\s+[0-9a-f]+ <compute>\n\s*([0-9a-f]+):", main)
                offset = int(after_call.group(1), 16) - start
                p = self.kez(program, "step 2", "watch x",
                             "maint info breakpoints")
                self.assertEqual(p.stderr, "")
                scope = re.search(r"^-\d+\s+watchpoint scope keep y\s+"
                                  r"0x[0-9a-f]+ <(\w+)\+(\d+)>",
                                  p.stdout, re.M)
                self.assertIsNotNone(scope, p.stdout)
                self.assertEqual((scope.group(1), int(scope.group(2))),
                                 ("main", offset))

    def test_until_from_an_inline_frame_stops_where_its_function_returns(self):
        # The line after the call of compute is never reached in compute's
        # frame: until stops in main once compute, which inner_fn and
        # outer_fn are inlined into, has returned.
        call = line_of("main-calls-compute")
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(program, "step 2", "delete", "echo <until>\\n",
                             "until %d" % (call + 1), "echo <bt>\\n", "bt")
                out = p.stdout
                self.assertNotIn("result", out)
                self.assertRegex(section(out, "<until>\n", "<bt>"),
                                 r"^0x[0-9a-f]+ in main \(\) at "
                                 r"\S*inline\.c:%d\n" % call)
                self.assertEqual(
                    [f for f, _, _ in frames(out[out.index("<bt>"):])],
                    ["main"])

    def test_return_from_an_inline_frame_is_refused(self):
        p = self.kez(PROGRAMS[0], "step 2", "return")
        self.assertIn("Can not force return from an inlined function.",
                      p.stderr)

    def test_break_where_the_function_starts_with_an_inlined_call(self):
        # outer's code starts with the inlined copy of twice (addr2line
        # -i): "break outer" is announced, listed and hit at the line of
        # the call, where the stop shows outer with twice still hidden.
        source = os.path.join(os.path.dirname(SOURCE), "entry.c")
        call = kez_e2e.source_line(source, "/* outer-call */")
        body = kez_e2e.source_line(source, "/* twice-body */")
        for program in ("inline-entry", "inline-entry-pie"):
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                p = self.run_kez("-batch", "-nx", "-iex",
                                 "set debug-file-directory /nonexistent",
                                 "-ex", "break outer", "-ex",
                                 "info breakpoints", "-ex", "run",
                                 "-ex", "bt 1", path)
                self.assertEqual(p.stderr, "")
                m = re.search(r"^Breakpoint 1 at 0x([0-9a-f]+): file "
                              r"\S*entry\.c, line (\d+)\.$", p.stdout,
                              re.M)
                self.assertIsNotNone(m, p.stdout)
                address = int(m.group(1), 16)
                self.assertEqual(address, nm_symbols(path)["outer"])
                inlined = subprocess.run(
                    ["addr2line", "-i", "-f", "-e", path, hex(address)],
                    capture_output=True, text=True, check=True).stdout
                self.assertEqual(
                    [os.path.basename(l) for l in inlined.splitlines()],
                    ["twice", "entry.c:%d" % body, "outer",
                     "entry.c:%d" % call])
                self.assertEqual(int(m.group(2)), call)
                self.assertRegex(p.stdout, r"\n1\s+breakpoint\s+keep y\s+"
                                 r"0x[0-9a-f]+ in outer at \S*entry\.c:%d\n"
                                 % call)
                self.assertRegex(p.stdout, r"\nBreakpoint 1, outer \(.*\) "
                                 r"at \S*entry\.c:%d\n%d\t" % (call, call))
                self.assertRegex(p.stdout, r"\n#0  outer \(.*\) at "
                                 r"\S*entry\.c:%d\n" % call)



class InlineCallsPastLine65536(KezTestCase):
    """Calls inlined near the end of a generated file of more than 65,536
    lines, whose call lines the compiler writes in four bytes: each frame
    and stop shows the line of the call, as readelf and the file's own
    markers say."""
    PROGRAMS = ("inline-long", "inline-long-pie")
    SOURCE = os.path.join(FIXTURES, "long-file.c")

    def kez(self, program, *commands):
        return self.run_batch(os.path.join(FIXTURES, program), *commands)

    def test_frames_and_stops_show_the_lines_of_the_calls(self):
        outer_call = kez_e2e.source_line(self.SOURCE,
                                         "/* outer-calls-inner */")
        compute_call = kez_e2e.source_line(self.SOURCE,
                                           "/* compute-calls-outer */")
        inner = ("inner_fn", kez_e2e.source_line(self.SOURCE,
                                                 "/* inner-first */"), False)
        outer = ("outer_fn", outer_call, False)
        compute = ("compute", compute_call, False)
        main = ("main", kez_e2e.source_line(self.SOURCE,
                                            "/* main-calls-compute */"), True)
        for program in self.PROGRAMS:
            with self.subTest(program=program):
                info = subprocess.run(
                    ["readelf", "--debug-dump=info",
                     os.path.join(FIXTURES, program)],
                    capture_output=True, text=True, check=True).stdout
                call_lines = sorted(
                    int(v, 0) for v in
                    re.findall(r"DW_AT_call_line\s*:\s*(\S+)", info))
                self.assertEqual(call_lines, [outer_call, compute_call])
                self.assertGreater(outer_call, 0xffff)
                p = self.kez(program, "break long-file.c:%d" % compute_call,
                             "run", "echo <stop>\\n", "bt", "echo <s1>\\n",
                             "step", "echo <s2>\\n", "step", "bt",
                             "echo <up>\\n", "up", "info frame",
                             "echo <end>\\n")
                out = p.stdout
                self.assertRegex(
                    out, r"Breakpoint 1, compute \(v=.*4\) at "
                    r"\S*long-file\.c:%d\n%d\t  int a = outer_fn \(b\);"
                    % (compute_call, compute_call))
                self.assertEqual(
                    frames(section(out, "<stop>", "<s1>"), "long-file.c"),
                    [compute, (main[0], main[1], True)])
                self.assertRegex(section(out, "<s1>", "<s2>"),
                                 r"^\nouter_fn \(y=5\) at \S*long-file\.c:"
                                 r"%d\n%d\t" % (outer_call, outer_call))
                self.assertEqual(
                    frames(section(out, "<s2>", "<up>"), "long-file.c"),
                    [inner, outer, compute, main])
                up = section(out, "<up>", "<end>")
                self.assertRegex(up, r"#1  outer_fn \(y=5\) at "
                                 r"\S*long-file\.c:%d\n" % outer_call)
                self.assertRegex(up, r"in outer_fn \(\S*long-file\.c:%d\)"
                                 % outer_call)

    def test_list_centres_on_a_declaration_past_line_65536(self):
        line = kez_e2e.source_line(self.SOURCE, "/* late-var */")
        info = subprocess.run(
            ["readelf", "--debug-dump=info",
             os.path.join(FIXTURES, self.PROGRAMS[0])],
            capture_output=True, text=True, check=True).stdout
        self.assertIn("DW_AT_decl_line   : %#x\n" % line, info)
        for program in self.PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(program, "list late_var")
                self.assertEqual(
                    [int(l.split("\t")[0]) for l in p.stdout.splitlines()],
                    list(range(line - 5, line + 5)))


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
