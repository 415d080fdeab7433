"""End-to-end tests of the stack commands and the standard registers: a
program stopped five calls deep is walked with backtrace, frame, up,
down and info frame, and a frame is popped with return."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase, nm_symbols  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_STACK_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "stack", "stack.c")
PROGRAMS = ("stack", "stack-pie")
# The frames of the stop in level5, innermost first, with the line each
# frame is at.
CHAIN = (("level5", "level5-body"), ("level4", "level4-call"),
         ("level3", "level3-call"), ("level2", "level2-call"),
         ("level1", "level1-call"), ("main", "main-call"))


def line_of(marker, source="stack.c"):
    with open(os.path.join(os.path.dirname(SOURCE), source)) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


def frame_line_re(level, function, marker, address=True):
    addr = r"0x[0-9a-f]{16} in " if address else ""
    return (r"#%d  %s%s \(.*\) at \S*stack\.c:%d\n"
            % (level, addr, function, line_of(marker)))


class StackCommands(KezTestCase):
    def kez(self, program, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent",
                "-ex", "break level5", "-ex", "run"]
        for c in commands:
            argv += ["-ex", c]
        argv += ["--args", os.path.join(FIXTURES, program)]
        return self.run_kez(*argv, timeout=60)

    def test_backtrace_forms(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(program, "echo <all>\\n", "bt", "echo <3>\\n",
                             "bt 3", "echo <-2>\\n", "backtrace -2",
                             "echo <full>\\n", "bt FULL 1", "echo <0>\\n",
                             "where 0", "echo <quoted>\\n",
                             "bt 'n' \"Fu\" 1", "echo <end>\\n")
                out = p.stdout
                whole = "".join(frame_line_re(i, f, m, i > 0)
                                for i, (f, m) in enumerate(CHAIN))
                self.assertRegex(out, r"<all>\n" + whole + "<3>\n")
                first3 = "".join(frame_line_re(i, f, m, i > 0)
                                 for i, (f, m) in enumerate(CHAIN[:3]))
                self.assertRegex(out, r"<3>\n" + first3 + "<-2>\n")
                last2 = "".join(frame_line_re(i, f, m, True)
                                for i, (f, m) in enumerate(CHAIN)
                                if i >= 4)
                self.assertRegex(out, r"<-2>\n" + last2 + "<full>\n")
                # A frame without locals says so, as "info locals" does.
                self.assertRegex(out, r"<full>\n" + frame_line_re(
                    0, "level5", "level5-body", False)
                    + "No locals.\n<0>\n")
                # Batch input is not a terminal: no "more frames" note.
                self.assertIn("<0>\n<quoted>\n", out)
                # Qualifiers are words as the shell splits them.
                self.assertRegex(out, r"<quoted>\n" + frame_line_re(
                    0, "level5", "level5-body", False)
                    + "No locals.\n<end>\n")

    def test_frame_selection_and_info_frame_on_every_frame(self):
        program = PROGRAMS[0]
        commands = []
        for level in range(len(CHAIN)):
            commands += ["frame %d" % level, "info frame"]
        commands += ["frame 2", "up", "down 2", "up 100", "up", "down 100",
                     "down"]
        p = self.kez(program, *commands)
        out = p.stdout
        nm = nm_symbols(os.path.join(FIXTURES, program))
        frames = re.findall(r"Stack level (\d+), frame at (0x[0-9a-f]+):\n"
                            r" rip = (0x[0-9a-f]+) in (\w+) \(\S*stack\.c:"
                            r"(\d+)\); saved rip = (0x[0-9a-f]+)\n", out)
        self.assertEqual([int(f[0]) for f in frames],
                         list(range(len(CHAIN))))
        for level, (function, marker) in enumerate(CHAIN):
            _, cfa, pc, name, line, saved = frames[level]
            self.assertEqual(name, function)
            self.assertEqual(int(line), line_of(marker))
            # The pc lies inside the function nm names.
            self.assertGreater(int(pc, 16), nm[function])
            if level + 1 < len(CHAIN):
                # The saved pc is the caller's pc, and the caller's frame
                # is outside this one.
                self.assertEqual(saved, frames[level + 1][2])
                self.assertGreater(int(frames[level + 1][1], 16),
                                   int(cfa, 16))
                self.assertRegex(out, r"called by frame at %s"
                                 % frames[level + 1][1])
        self.assertIn(" source language c.\n", out)
        self.assertRegex(out, r" Saved registers:\n  rbp at 0x[0-9a-f]+, "
                         r"rip at 0x[0-9a-f]+\n")
        # frame 2, up (3), down 2 (1), up 100 (outermost).
        self.assertRegex(out, frame_line_re(3, "level2", "level2-call")
                         + r"%d\t.*\n" % line_of("level2-call")
                         + frame_line_re(1, "level4", "level4-call")
                         + r"%d\t.*\n" % line_of("level4-call")
                         + frame_line_re(5, "main", "main-call"))
        self.assertIn("Initial frame selected; you cannot go up.\n",
                      p.stderr)
        self.assertIn("Bottom (innermost) frame selected; you cannot go "
                      "down.\n", p.stderr)
        self.assertRegex(out, r"\n" + frame_line_re(0, "level5",
                                                    "level5-body", False))

    def test_disassemble_next_line(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                p = self.kez(program, "show disassemble-next-line",
                             "info line *$pc", "echo <on>\\n",
                             "set disassemble-next-line on", "frame",
                             "echo <auto>\\n",
                             "set disassemble-next-line auto", "frame",
                             "show disassemble-next-line",
                             "echo <printf>\\n", "break printf",
                             "continue", "echo <off>\\n",
                             "set disassemble-next-line off", "frame",
                             "echo <end>\\n")
                self.assertEqual(p.stderr, "")
                out = p.stdout
                self.assertIn("Debugger's willingness to use "
                              "disassemble-next-line is off.\n", out)
                self.assertIn("Debugger's willingness to use "
                              "disassemble-next-line is auto.\n", out)
                line = re.search(r"starts at address (0x[0-9a-f]+) "
                                 r"<level5\+\d+> and ends at (0x[0-9a-f]+)",
                                 out)
                start, end = int(line.group(1), 16), int(line.group(2), 16)
                # On: the source line, then every instruction of its
                # range with its bytes, the next one marked.
                on = out[out.index("<on>"):out.index("<auto>")]
                insns = re.findall(r"(?m)^(=>|  ) (0x[0-9a-f]+) "
                                   r"<level5\+(\d+)>:\t([0-9a-f ]+)\t",
                                   on)
                self.assertRegex(on, r"level5-body \*/\n=> ")
                self.assertEqual(insns[0][0], "=>")
                self.assertEqual(int(insns[0][1], 16), start)
                self.assertLess(int(insns[-1][1], 16), end)
                dump = self.objdump_bytes(path)
                base = nm_symbols(path)["level5"]
                for _, _, offset, raw in insns:
                    self.assertEqual(raw.strip(),
                                     dump[base + int(offset)])
                # Auto: a source line stands alone.
                auto = out[out.index("<auto>"):out.index("<printf>")]
                self.assertNotIn("=>", auto)
                # A frame without a source line shows its next instruction.
                lib = out[out.index("<printf>"):out.index("<off>")]
                self.assertRegex(lib, r"in printf \(\) from \S+\n=> "
                                 r"0x[0-9a-f]+ <printf\+0>:\t[0-9a-f ]+\t")
                self.assertEqual(len(re.findall("=>", lib)), 1)
                self.assertNotIn("=>", out[out.index("<off>"):])

    def objdump_bytes(self, path):
        """The bytes of each instruction of PATH's text, by address."""
        import subprocess
        dump = subprocess.run(["objdump", "-d", "--section=.text", path],
                              capture_output=True, text=True,
                              check=True).stdout
        table = {}
        for m in re.finditer(r"(?m)^ *([0-9a-f]+):\t([0-9a-f ]+?) *\t",
                             dump):
            table[int(m.group(1), 16)] = m.group(2)
        return table

    def test_locals_listings(self):
        # info locals, bt full and info args print one "name = value" line
        # per variable; a variable that cannot be read names itself and the
        # reason, and bt full indents its lines and the values within them.
        line = line_of("sum-body", "locals.c")
        tls = ("calls = <error reading variable calls (Cannot find "
               "thread-local variables on this target)>\n")
        for program in ("locals", "locals-pie"):
            with self.subTest(program=program):
                argv = ["-batch", "-nx", "-iex",
                        "set debug-file-directory /nonexistent",
                        "-ex", "break locals.c:%d" % line, "-ex", "run"]
                for c in ("echo <locals>\n", "info locals", "echo <args>\n",
                          "info args", "echo <full>\n",
                          "set print pretty on", "bt full 1",
                          "echo <end>\n"):
                    argv += ["-ex", c]
                out = self.run_kez(*argv, os.path.join(FIXTURES, program),
                                   timeout=60).stdout
                self.assertIn("<locals>\n" + tls
                              + "p = {first = 3, second = 6}\n<args>\n"
                              "n = 3\n<full>\n", out)
                full = out.split("<full>\n", 1)[1]
                self.assertRegex(full, r"^#0  sum_pair \(n=3\) at \S*locals"
                                 r"\.c:%d\n" % line)
                self.assertIn("\n        " + tls
                              + "        p = {\n"
                              "          first = 3, \n"
                              "          second = 6\n"
                              "        }\n<end>\n", full)

    def test_frame_specification_errors(self):
        p = self.kez(PROGRAMS[0], "frame 1 2 3 4 5", "info frame 1 2 3")
        self.assertEqual(p.stderr.count(
            "Too many args in frame selection\n"), 2)

    def test_frames_made_from_addresses(self):
        # A level past the outermost frame is taken as a stack address no
        # frame has, and two words as a stack address and a pc: each makes
        # a frame of its own that the frame commands then show and walk
        # from, the registers read through it.
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(program, "echo <level>\\n", "frame 100",
                             "info frame", "echo <up>\\n", "up",
                             "info frame", "echo <pair>\\n",
                             "frame 0x1000 level5", "info frame",
                             "echo <bt>\\n", "bt 1")
                out = p.stdout
                self.assertNotIn("internal-error", out + p.stderr)
                self.assertEqual(p.stderr, "")
                self.assertRegex(out, r"<level>\n#0  0x0{16} in \?\? \(\)\n"
                                      r"Stack level 0, frame at 0x64:\n"
                                      r" rip = 0x0; saved rip = 0x[0-9a-f]+"
                                      r"\n")
                self.assertRegex(out, r"<up>\n#1  0x[0-9a-f]+ in .*\n"
                                      r"Stack level 1, frame at 0x[0-9a-f]+"
                                      r":\n rip = 0x[0-9a-f]+.*; saved rip = "
                                      r"0x[0-9a-f]+\n.* caller of frame at "
                                      r"0x64\n")
                self.assertRegex(out, r"<pair>\n#0  level5 \(.*\n.*\n"
                                      r"Stack level 0, frame at 0x1000:\n"
                                      r" rip = 0x[0-9a-f]+ in level5 ")
                # The program's own stack is untouched by them.
                self.assertRegex(out, r"<bt>\n" + frame_line_re(
                    0, "level5", "level5-body", False))

    def deep(self, program, *commands, args=("100",)):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent",
                "-ex", "break stop_here", "-ex", "run"]
        for c in commands:
            argv += ["-ex", c]
        argv += ["--args", os.path.join(FIXTURES, program)] + list(args)
        return self.run_kez(*argv, timeout=60)

    def test_deep_recursion_from_either_end_and_past_main(self):
        # stop_here inside 101 calls of recurse from main: the program
        # then prints how many frames it had.
        for program in ("deep", "deep-pie"):
            with self.subTest(program=program):
                p = self.deep(program, "echo <all>\n", "bt",
                              "echo <-3>\n", "bt -3", "echo <2>\n",
                              "bt 2", "echo <limit>\n",
                              "set backtrace limit 4", "bt",
                              "echo <unlimited>\n",
                              "set backtrace limit 0", "bt -1",
                              "echo <full>\n", "bt full -2",
                              "echo <past-main>\n",
                              "set backtrace past-main on", "bt -3",
                              "echo <end>\n", "delete", "continue")
                out = p.stdout
                self.assertEqual(p.stderr, "")
                levels = re.findall(r"^#(\d+) ", out.split("<-3>")[0]
                                    .split("<all>")[1], re.M)
                frames = int(re.search(r"^frames (\d+)$", out,
                                       re.M).group(1))
                self.assertEqual([int(n) for n in levels],
                                 list(range(frames)))
                recurse = (r"#%d +0x[0-9a-f]+ in recurse \(n=%d\) at "
                           r"\S*deep\.c:%d\n")
                main = (r"#%d +0x[0-9a-f]+ in main \(argc=2, argv=0x"
                        r"[0-9a-f]+\) at \S*deep\.c:%d\n"
                        % (frames - 1, line_of("main-call", "deep.c")))
                call = line_of("recurse-call", "deep.c")
                # The outermost three, counted from the outer end.
                self.assertRegex(out, r"<-3>\n"
                                 + recurse % (frames - 3, frames - 4, call)
                                 + recurse % (frames - 2, frames - 3, call)
                                 + main + "<2>\n")
                self.assertRegex(out, r"<2>\n#0  stop_here \(depth=0\) "
                                 r"at \S*deep\.c:%d\n"
                                 % line_of("deep-stop", "deep.c")
                                 + recurse % (1, 0, line_of("recurse-bottom",
                                                            "deep.c"))
                                 + "<limit>\n")
                # The limit ends the chain without a note of its own.
                limited = out.split("<limit>\n")[1].split("<unlimited>")[0]
                self.assertEqual(re.findall(r"^#(\d+)", limited, re.M),
                                 ["0", "1", "2", "3"])
                self.assertNotIn("Backtrace stopped", limited)
                self.assertRegex(out, r"<unlimited>\n" + main
                                 + "<full>\n")
                self.assertRegex(out, r"<full>\n"
                                 + recurse % (frames - 2, frames - 3, call)
                                 + "No locals.\n" + main
                                 + "        depth = 100\n<past-main>\n")
                # Past main the chain goes on into the C library and ends
                # at the entry point.
                self.assertRegex(out, r"<past-main>\n#%d .*\n#%d .*\n"
                                 r"#%d +0x[0-9a-f]+ in _start \(\)\n<end>\n"
                                 % tuple(range(frames + 0, frames + 3)))

    def test_more_frames_note_at_the_terminal(self):
        # Typed at the terminal, a backtrace that leaves frames out says
        # so; one that reaches the outer end, or the limit, does not.
        child = self.spawn_kez(os.path.join(FIXTURES, "deep"))
        child.expect_exact("(kez) ")
        outputs = []
        for command in ("break stop_here", "run", "bt 2", "bt 0", "bt -2",
                        "set backtrace limit 3", "bt"):
            child.sendline(command)
            child.expect_exact("(kez) ")
            outputs.append(child.before.replace("\r\n", "\n"))
        note = "(More stack frames follow...)\n"
        self.assertTrue(outputs[2].endswith("deep.c:%d\n" % line_of(
            "recurse-bottom", "deep.c") + note), outputs[2])
        self.assertEqual(outputs[3], "bt 0\n" + note)
        self.assertRegex(outputs[4], r"\n#102 .* in main ")
        self.assertNotIn(note, outputs[4])
        self.assertRegex(outputs[6], r"\n#2 ")
        self.assertNotIn(note, outputs[6])
        child.sendline("kill")
        child.expect_exact("(y or n) ")
        child.sendline("y")
        child.expect_exact("(kez) ")

    def test_corrupt_stack_stops_the_backtrace(self):
        # smashed makes its caller's frame seem to lie inside its own.
        for program in ("deep", "deep-pie"):
            with self.subTest(program=program):
                p = self.deep(program, "echo <bt>\n", "bt",
                              "echo <info>\n", "info frame 2",
                              "echo <end>\n", "kill", args=("1", "smash"))
                out = p.stdout
                self.assertRegex(out, r"<bt>\n#0  stop_here \(depth=-1\) "
                                 r".*\n#1  0x[0-9a-f]+ in smashed \(\) at "
                                 r"\S*deep\.c:%d\n#2  0x[0-9a-f]+ in "
                                 r"recurse \(.*\n"
                                 r"Backtrace stopped: previous frame inner "
                                 r"to this frame \(corrupt stack\?\)\n"
                                 r"<info>\n"
                                 % line_of("smashed-call", "deep.c"))
                self.assertRegex(out, r"<info>\nStack frame at 0x[0-9a-f]+"
                                 r":\n rip = .*\n Outermost frame: previous "
                                 r"frame inner to this frame \(corrupt "
                                 r"stack\?\)\n caller of frame at ")

    def test_frame_lines_without_addresses(self):
        # With address printing off no frame line names its pc; info frame
        # lists the arguments without a count the architecture cannot
        # give.
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(program, "set print address off",
                             "echo <bt>\n", "bt 2", "echo <up>\n", "up",
                             "echo <info>\n", "info frame",
                             "echo <end>\n")
                self.assertRegex(p.stdout, r"<bt>\n"
                                 + frame_line_re(0, "level5", "level5-body",
                                                 False)
                                 + frame_line_re(1, "level4", "level4-call",
                                                 False) + "<up>\n"
                                 + frame_line_re(1, "level4", "level4-call",
                                                 False))
                self.assertRegex(p.stdout, r"\n Arglist at 0x[0-9a-f]+, "
                                 r"args: n=4\n")

    def test_thread_apply_restores_the_selected_frame(self):
        # A step into a call leaves the selected frame one level further
        # out: it is found again by its identity.  A frame that is gone
        # leaves the innermost one selected, with a warning.
        for program in PROGRAMS:
            with self.subTest(program=program):
                argv = ["-batch", "-nx", "-iex",
                        "set debug-file-directory /nonexistent",
                        "-ex", "break level4", "-ex", "run"]
                for c in ("thread apply 1 step", "echo <frame>\n", "frame",
                          "echo <up>\n", "up", "thread apply all finish",
                          "echo <after>\n", "frame", "echo <end>\n"):
                    argv += ["-ex", c]
                argv += [os.path.join(FIXTURES, program)]
                p = self.run_kez(*argv, timeout=60)
                out = p.stdout
                self.assertRegex(out, r"<frame>\n" + frame_line_re(
                    1, "level4", "level4-call"))
                self.assertEqual(p.stderr.count("Couldn't restore"), 1)
                self.assertIn("warning: Couldn't restore frame #2 in current"
                              " thread.  Bottom (innermost) frame selected:"
                              "\n", p.stderr)
                self.assertRegex(out, r"<after>\n" + frame_line_re(
                    0, "level2", "level2-call", False))

    def test_inlined_frame_keeps_its_name_over_a_symbol_inside(self):
        for program in ("marked", "marked-pie"):
            with self.subTest(program=program):
                argv = ["-batch", "-nx", "-iex",
                        "set debug-file-directory /nonexistent",
                        "-ex", "break marked.c:%d" % line_of(
                            "helper-after", "marked.c"),
                        "-ex", "run", "-ex", "echo <bt>\\n", "-ex", "bt",
                        os.path.join(FIXTURES, program)]
                p = self.run_kez(*argv, timeout=60)
                self.assertRegex(p.stdout, r"<bt>\n"
                                 r"#0  helper \(x=3\) at \S*marked\.c:%d\n"
                                 r"#1  inner_mark \(x=3\) at \S*marked\.c:%d\n"
                                 r"#2  0x[0-9a-f]+ in main \(\) at "
                                 r"\S*marked\.c:%d\n"
                                 % (line_of("helper-after", "marked.c"),
                                    line_of("outer-call", "marked.c"),
                                    line_of("main-call", "marked.c")))

    def test_listing_centres_on_the_frame_last_printed(self):
        # A stop, "frame", "up" and "down" each make the frame's line the
        # place the next "list" centres on; a second "list" goes on.
        def listing(around, further=0):
            first = max(line_of(around) - 5, 1) + further
            return "".join(r"%d\t.*\n" % n for n in range(first, first + 10))
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(program, "echo <stop>\\n", "list",
                             "echo <frame>\\n", "frame 5", "list", "list",
                             "echo <down>\\n", "down 2", "list",
                             "echo <up>\\n", "up", "list", "echo <end>\\n")
                out = p.stdout
                self.assertEqual(p.stderr, "")
                self.assertRegex(out, "<stop>\n" + listing("level5-body")
                                 + "<frame>\n")
                self.assertRegex(out, "<frame>\n" + frame_line_re(
                    5, "main", "main-call") + r"%d\t.*\n" % line_of(
                    "main-call") + listing("main-call")
                    + listing("main-call", 10) + "<down>\n")
                self.assertRegex(out, "<down>\n" + frame_line_re(
                    3, "level2", "level2-call") + r"%d\t.*\n" % line_of(
                    "level2-call") + listing("level2-call") + "<up>\n")
                self.assertRegex(out, "<up>\n" + frame_line_re(
                    4, "level1", "level1-call") + r"%d\t.*\n" % line_of(
                    "level1-call") + listing("level1-call") + "<end>\n")

    def test_source_lines_come_from_the_source_path(self):
        # The frame's source line is read where listing finds the file:
        # here a copy named by a substitution rule, whose lines differ.
        copy = os.path.join(self.tmp, "copy")
        os.makedirs(copy)
        with open(SOURCE) as f:
            text = f.read().replace("/* level5-body */", "/* copied */")
        self.write(os.path.join(copy, "stack.c"), text)
        for program in PROGRAMS:
            with self.subTest(program=program):
                argv = ["-batch", "-nx", "-iex",
                        "set debug-file-directory /nonexistent", "-ex",
                        "set substitute-path %s %s"
                        % (os.path.dirname(SOURCE), copy),
                        "-ex", "break level5", "-ex", "run",
                        "-ex", "echo <frame>\\n", "-ex", "frame",
                        os.path.join(FIXTURES, program)]
                p = self.run_kez(*argv, timeout=60)
                line = r"%d\t  return n \* 2; /\* copied \*/\n" % line_of(
                    "level5-body")
                self.assertRegex(p.stdout, r"\nBreakpoint 1, level5 .*\n"
                                 + line + "<frame>\n#0  .*\n" + line)

    def compat(self, mode, program, *commands):
        argv = [mode, "-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent",
                "-ex", "break level5", "-ex", "run"]
        for c in commands:
            argv += ["-ex", c]
        argv += [os.path.join(FIXTURES, program)]
        return self.run_kez(*argv, timeout=60)

    def test_compatibility_mode_commands(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                # XDB: "L" prints the selected frame, "V" selects one, "t"
                # and "T" are backtraces without and with locals, "l"
                # shows arguments and locals.
                p = self.compat("--xdb", program, "V 2", "echo <L>\\n", "L",
                                "echo <t>\\n", "t 1", "echo <T>\\n", "T 1",
                                "echo <l>\\n", "l", "echo <end>\\n")
                out = p.stdout
                self.assertEqual(p.stderr, "")
                level3 = frame_line_re(2, "level3", "level3-call")
                source = r"%d\t.*\n" % line_of("level3-call")
                self.assertRegex(out, level3 + source + "<L>\n" + level3
                                 + source + "<t>\n")
                level5 = frame_line_re(0, "level5", "level5-body", False)
                self.assertRegex(out, "<t>\n" + level5 + "<T>\n" + level5
                                 + "No locals.\n<l>\nn = 3\nNo locals.\n"
                                 "<end>\n")
                # DBX: "func" selects the innermost frame in the function,
                # quietly when it is selected already.
                p = self.compat("--dbx", program, "echo <1>\\n",
                                "func level3", "echo <2>\\n", "func level3",
                                "echo <3>\\n", "func countdown",
                                "echo <end>\\n")
                self.assertEqual(p.stderr, "")
                self.assertRegex(p.stdout, "<1>\n" + level3 + source
                                 + "<2>\n<3>\n'countdown' not within "
                                 "current stack frame.\n<end>\n")

    def test_return_pops_the_frame_with_a_value(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                # level4 is made to return 42: level3 then returns 43.
                p = self.kez(program, "up", "return 42", "bt 1", "finish")
                self.assertRegex(p.stdout, r"#0  (0x[0-9a-f]+ in )?level3 "
                                 r"\(.*\) at \S*stack\.c:%d\n"
                                 % line_of("level3-call"))
                self.assertIn("Value returned is $1 = 43\n", p.stdout)
                self.assertEqual(p.stderr, "")

    def test_standard_registers(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.kez(program, "p $pc", "p/x $sp", "p $fp",
                             "info registers pc", "info registers rip",
                             "p $ps", "up", "p $pc")
                out = p.stdout
                nm = nm_symbols(os.path.join(FIXTURES, program))
                m = re.search(r"\$1 = \(void \(\*\)\(\)\) (0x[0-9a-f]+) "
                              r"<level5\+(\d+)>\n", out)
                self.assertIsNotNone(m, out)
                pc = int(m.group(1), 16)
                # A position-independent program is loaded at a page
                # boundary chosen at run time.
                self.assertEqual((pc - nm["level5"] - int(m.group(2)))
                                 % 4096, 0)
                self.assertRegex(out, r"\$2 = 0x7f[0-9a-f]+\n")
                self.assertRegex(out, r"\$3 = \(void \*\) 0x7f[0-9a-f]+\n")
                # The user register's line is laid out as the registers'.
                self.assertRegex(out, r"\npc +%s\t%s <level5\+\d+>\n"
                                 % (hex(pc), hex(pc)))
                # The register line gives the value without its type.
                self.assertRegex(out, r"\nrip +%s\t%s <level5\+\d+>\n"
                                 % (hex(pc), hex(pc)))
                self.assertRegex(out, r"\$4 = \[ .*IF.* \]\n")
                self.assertRegex(out, r"\$5 = \(void \(\*\)\(\)\) 0x[0-9a-f]+"
                                 r" <level4\+\d+>\n")
                self.assertEqual(p.stderr, "")

    def test_thread_commands(self):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent",
                "-ex", "break all_started", "-ex", "run"]
        for c in ("info threads", "thread", "thread 2", "thread name w1", "info threads 2",
                  "thread find w1", "thread find nomatch",
                  "thread apply all p 7", "thread apply 1 9 p 8",
                  "info threads 1 3", "thread 9", "thread apply 1",
                  "delete", "thread 1", "continue"):
            argv += ["-ex", c]
        argv += ["--args", os.path.join(FIXTURES, "threads")]
        p = self.run_kez(*argv, timeout=60)
        out = p.stdout
        table = re.findall(r"([* ]) (\d+) +Thread (\S+) (.*)\n", out)
        # The first listing: three threads, main current in all_started.
        first = table[:3]
        self.assertEqual(sorted(t[1] for t in first), ["1", "2", "3"])
        current = [t for t in first if t[0] == "*"]
        self.assertEqual(len(current), 1)
        self.assertRegex(current[0][3], r"all_started \(\) at \S+threads"
                         r"\.c:\d+")
        self.assertRegex(out, r"\[Current thread is %s \(Thread %s\)\]\n"
                         % (current[0][1], re.escape(current[0][2])))
        self.assertRegex(out, r"\[Switching to thread 2 \(Thread \S+\)\]\n"
                         r"#0  ")
        self.assertIn("Thread 2 has name 'w1'\n", out)
        self.assertIn("No threads match 'nomatch'\n", out)
        # thread apply all runs the command in every thread, newest first.
        self.assertEqual(re.findall(r"\nThread (\d+) \(Thread \S+\):\n"
                                    r"\$\d+ = 7\n", out), ["3", "2", "1"])
        self.assertRegex(out, r"\nThread 1 \(Thread \S+\):\n\$\d+ = 8\n")
        self.assertIn("warning: Unknown thread 9.\n", p.stderr)
        # The named thread shows its name; the listing of 1 and 3 leaves
        # out thread 2, which stays current after thread apply.
        self.assertRegex(out, r'[* ] 2 +Thread \S+ "w1" ')
        last = table[-2:]
        self.assertEqual([t[1] for t in last], ["3", "1"])
        self.assertTrue(all(t[0] == " " for t in last))
        self.assertIn("Thread ID 9 not known.\n", p.stderr)
        self.assertIn("Please specify a command following the thread ID "
                      "list\n", p.stderr)
        # The program then runs to its end.
        self.assertRegex(out, r"\[Inferior 1 \(process \d+\) exited "
                         r"normally\]\n")


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
