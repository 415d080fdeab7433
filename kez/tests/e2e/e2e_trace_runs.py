"""End-to-end tests of trace runs against kezstub running the agent
fixture: tracepoints and trace state variables downloaded, "tstart",
"tstop", "tstatus", and the trace frames the stub recorded, looked at with
"tfind" and "tdump"."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_AGENT_FIXTURES", "")
PROGRAMS = ("agent", "agent-pie")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "agent", "agent.c")

# The counter bump() finds on entry at each of its six calls.
COUNTER_AT_ENTRY = [5, 5, 6, 8, 11, 15]


def line_of(text):
    return kez_e2e.source_line(SOURCE, text)


def line_address(program, line):
    return kez_e2e.line_address(program, "agent.c", line)


def add_symbol_file_at(path, bias):
    """The "add-symbol-file" command that reads PATH's symbols with its
    sections BIAS bytes above their link addresses (from readelf)."""
    out = subprocess.run(["readelf", "-SW", path], capture_output=True,
                         text=True, check=True).stdout
    addrs = dict(re.findall(r"\]\s+(\.\w+)\s+\w+\s+([0-9a-f]+) ", out))
    command = "add-symbol-file %s %#x" % (path, int(addrs[".text"], 16)
                                          + bias)
    for name in (".data", ".bss", ".rodata"):
        command += " -s %s %#x" % (name, int(addrs[name], 16) + bias)
    return command


def tfile_argv(path, saved, bias):
    """The arguments of a kez that reads the trace file SAVED of a run of
    the program PATH loaded BIAS bytes above its link addresses."""
    argv = ["-batch", "-nx", "-iex", "set debug-file-directory /nonexistent"]
    if bias == 0:
        return argv + [path, "-ex", "target tfile " + saved]
    # A trace file does not record where a position-independent program
    # was loaded: its symbols are read at the run's addresses by hand.
    return argv + ["-iex", "set architecture i386:x86-64",
                   "-ex", "target tfile " + saved,
                   "-ex", add_symbol_file_at(path, bias)]


def saved_run_script(actions, saved, definitions=()):
    """Script lines that trace bump with the collection ACTIONS, add
    DEFINITIONS, print the address of counter after "[base]", run the
    program to its end and save the run to SAVED."""
    return (["trace bump", "actions"] + list(actions) + ["end"]
            + list(definitions)
            + ["break agent.c:%d" % line_of("printf (\"total"),
               "echo [base]\\n", "output/x &counter", "echo \\n",
               "tstart", "continue", "tstop", "tsave " + saved])


def load_bias(path, out):
    """How far above its link addresses the program PATH ran, from the
    address of counter a saved_run_script printed in OUT."""
    counter = int(re.search(r"\[base\]\n(0x[0-9a-f]+)\n", out).group(1),
                  16)
    return counter - kez_e2e.nm_symbols(path)["counter"]


class TraceRuns(KezTestCase):
    def session(self, program, script, commands=(), before=()):
        """Run SCRIPT (lines, sourced) and then COMMANDS (each on its own,
        so that an error does not end the rest) in kez connected to a
        fresh kezstub running PROGRAM, after the lines BEFORE run
        unconnected; the kez result."""
        path = os.path.join(FIXTURES, program)
        port, stub = self.start_stub(path)
        script_path = os.path.join(self.cwd, "trace.kez")
        with open(script_path, "w") as f:
            f.writelines(line + "\n" for line in before)
            f.write("target remote 127.0.0.1:%d\n" % port)
            f.write("\n".join(script) + "\n")
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent", path,
                "-x", script_path]
        for c in commands:
            argv += ["-ex", c]
        return self.run_kez(*argv, timeout=120)

    def test_run_collects_frames_and_tfind_reads_them(self):
        end = line_of("printf (\"total")
        for program in PROGRAMS:
            with self.subTest(program=program):
                r = self.session(program, [
                    "trace bump",
                    "actions",
                    "collect counter, hits",
                    "collect $regs",
                    "end",
                    "trace bump if counter > 10",
                    "actions",
                    "collect counter",
                    "end",
                    "tvariable $seen = 3",
                    "break agent.c:%d" % end,
                    # A breakpoint where the tracepoints are still stops.
                    "break bump if counter > 14",
                    "tstart",
                    "continue",
                    "echo [stopped]\\n",
                    "print counter",
                    "continue",
                    "tstop",
                    "tstatus",
                    "tfind start",
                    "echo [frames]\\n",
                    "print counter",
                    "tfind",
                    "print counter",
                    "print $trace_frame",
                    "print $tracepoint",
                    "tfind tracepoint 2",
                    "print counter",
                    "print $trace_frame",
                    "tfind tracepoint",
                    "print counter",
                    "print $trace_frame",
                    "tfind 3",
                    "tdump",
                    "tfind end",
                    "echo [live]\\n",
                    "print $trace_frame",
                    "print counter",
                    "continue",
                ])
                out = r.stdout
                self.assertEqual(r.stderr, "", out)
                self.assertRegex(out, r"\[stopped\]\n\$\d+ = %d\n"
                                 % COUNTER_AT_ENTRY[5])
                self.assertIn("Trace stopped by a tstop command.\n", out)
                # Six hits of the first tracepoint, two of the second.
                self.assertIn("Collected 8 trace frames.\n", out)
                self.assertIn("Trace will stop if KEZ disconnects.\n", out)
                self.assertIn("Not looking at any trace frame.\n", out)
                self.assertRegex(out, r"Trace started at \d+\.\d{6} secs, "
                                      r"stopped \d+\.\d{6} secs later\.")
                self.assertIn("Found trace frame 0, tracepoint 1\n", out)
                frames = out.split("[frames]\n", 1)[1].split("[live]")[0]
                values = re.findall(r"^\$\d+ = (-?\d+)$", frames, re.M)
                # Frame 0 and 1 of tracepoint 1, then the frames of
                # tracepoint 2: the fifth and the sixth call (frames 5, 7).
                self.assertEqual(values, [
                    str(COUNTER_AT_ENTRY[0]), str(COUNTER_AT_ENTRY[1]),
                    "1", "1",
                    str(COUNTER_AT_ENTRY[4]), "5",
                    str(COUNTER_AT_ENTRY[5]), "7"], out)
                self.assertIn("Found trace frame 5, tracepoint 2\n", frames)
                # tdump at frame 3 (the fourth call) shows the collected
                # values and registers with the tracepoint's address.
                self.assertIn("Data collected at tracepoint 1, trace frame "
                              "3:\n", frames)
                self.assertIn("counter = %d\n" % COUNTER_AT_ENTRY[3], frames)
                self.assertIn("hits = 3\n", frames)
                self.assertRegex(frames, r"\nrip\s+0x[0-9a-f]+\s+0x[0-9a-f]+"
                                         r" <bump\+\d+>")
                live = out.split("[live]\n", 1)[1]
                self.assertIn("No longer looking at any trace frame\n",
                              out)
                self.assertRegex(live, r"^\$\d+ = -1\n\$\d+ = 20\n")
                self.assertIn("exited normally", live)

    def test_collected_expressions_variables_and_dump(self):
        # One run collecting members, elements, strings, memory that is
        # not there and trace state variables, with a default collection:
        # tdump shows each line of the actions (options and abbreviated
        # commands too), and what was not collected is unavailable.
        end = line_of("printf (\"total")
        r = self.session("agent", [
            "set default-collect hits",
            "trace bump",
            "actions",
            "col/s3 *&note",
            "collect where->name, table[step % 4], origin.y, *(int *) 0",
            "teval $mine = $mine + step",
            "collect $mine, $trace_timestamp",
            "end",
            "break agent.c:%d" % end,
            "tstart",
            "continue",
            "tstop",
            "info tvariables",
            "tfind 2",
            "echo [dump]\\n",
            "tdump",
            "echo [print]\\n",
            "print *(int *) 0",
            "print table",
            "print origin",
            "print $trace_timestamp",
            "tfind 3",
            "print $trace_timestamp",
        ], before=["tvariable $mine = 5"])
        out = r.stdout
        self.assertEqual(r.stderr, "", out)
        # Creating the stub's own variable is said only in verbose mode;
        # the user's variable made before connecting keeps its own number,
        # so its value is not the stub's clock.
        self.assertNotIn("Created trace state variable", out)
        self.assertRegex(out, r"\n\$mine +5 +%d +\n"
                         % (5 + sum(range(6))))
        clock = re.search(r"\n\$trace_timestamp +0 +(\d+) +\n", out)
        self.assertIsNotNone(clock, out)
        self.assertGreater(int(clock.group(1)), 0)
        dump = out.split("[dump]\n", 1)[1].split("[print]\n")[0]
        self.assertRegex(dump, r"^Data collected at tracepoint 1, trace "
                               r"frame 2:\nhits = 2\n\*&note = 0x[0-9a-f]+ "
                               r"<label> \"lab\"")
        self.assertRegex(dump, r"\nwhere->name = 0x[0-9a-f]+ \"origin\"\n"
                               r"table\[step % 4\] = 30\norigin\.y = 2\n"
                               r"\*\(int \*\) 0 = <unavailable>\n"
                               r"\$mine = 8\n\$trace_timestamp = \d+\n$")
        printed = re.findall(r"^\$\d+ = (.*)$",
                             out.split("[print]\n", 1)[1], re.M)
        self.assertEqual(printed[:2], [
            "<unavailable>",
            "{<unavailable>, <unavailable>, 30, <unavailable>}"], out)
        # The name is where->name, collected through the pointer.
        self.assertRegex(printed[2], r'^\{x = <unavailable>, y = 2, name = '
                                     r'0x[0-9a-f]+ "origin"\}$')
        # The clock at each hit, read back from the frames.
        stamps = [int(v) for v in printed[3:]]
        self.assertEqual(len(stamps), 2, out)
        self.assertTrue(0 < stamps[0] <= stamps[1], stamps)
        self.assertIn("Found trace frame 3, tracepoint 1\n", out)

    def test_stop_reasons_and_refusals(self):
        end = line_of("printf (\"total")
        defs = os.path.join(self.cwd, "defs.kez")
        with open(defs, "w") as f:
            f.write("trace bump\nactions\ncollect counter\nend\n"
                    "passcount 2 1\nbreak agent.c:%d\n" % end)
        r = self.session("agent", [], [
            "tstatus",
            "tstop",
            "tstart",
            "source " + defs,
            "set trace-user alice",
            "tstart first run",
            "tstatus",
            "tfind start",
            "continue",
            "tstatus",
            "tfind 1",
            "print counter",
            "print table[1]",
            "x/i $pc",
            "tsave -r " + os.path.join(self.cwd, "by-target.tf"),
            "tsave -r -ctf " + os.path.join(self.cwd, "by-target"),
            "tfind 2",
            "tfind -1",
            "tfind -",
            "info breakpoints 1",
        ])
        out = r.stdout + r.stderr
        self.assertIn("No trace has been run on the target.\n", out)
        self.assertIn("Trace is not running.\n", r.stderr)
        self.assertIn("No tracepoints defined, not starting trace\n",
                      r.stderr)
        self.assertIn("Trace is running on the target.\n", out)
        self.assertIn("Trace user is alice.\nTrace notes: first run.\n",
                      out)
        self.assertIn("May not look at trace frames while trace is "
                      "running.\n", r.stderr)
        # The pass count stops the run after the second hit.
        self.assertIn("Trace stopped by tracepoint 1.\n", out)
        self.assertIn("Collected 2 trace frames.\n", out)
        self.assertRegex(r.stdout, r"\$\d+ = %d\n" % COUNTER_AT_ENTRY[1])
        # The stub does not write trace files itself; the CTF writer never
        # lets the target save.
        self.assertIn("Target does not support this command.\n", r.stderr)
        self.assertIn("Target failed to save trace data to '%s'.\n"
                      % os.path.join(self.cwd, "by-target"), r.stderr)
        # Memory the frame did not record is unavailable; the program's
        # code is still read.
        self.assertRegex(r.stdout, r"\$\d+ = <unavailable>\n")
        self.assertRegex(r.stdout, r"=> 0x[0-9a-f]+ <bump\+\d+>:\tmov ")
        # Not from a terminal, a frame that is not there ends the looking
        # quietly.
        self.assertIn("No trace frame found\n", r.stdout)
        self.assertIn("No longer looking at any trace frame\n", out)
        self.assertIn("not debugging trace buffer\n", r.stderr)
        # The listing: hits and frame usage the status refreshed, and the
        # pass count.
        listing = r.stdout.rsplit("Num ", 1)[1]
        self.assertRegex(listing, r"\n\ttracepoint already hit 2 times\n"
                                  r"\ttrace buffer usage \d+ bytes\n"
                                  r"\s+collect counter\n"
                                  r"\tpass count 2 \n"
                                  r"\tinstalled on target\n")

    def test_execution_is_refused_while_looking_at_a_frame(self):
        # The registers a trace frame shows are not the program's: the
        # program does not go on from them until frame inspection ends.
        r = self.session("agent", [
            "trace bump", "actions", "collect $regs", "end",
            "break agent.c:%d" % line_of("printf (\"total"),
            "tstart", "continue", "tstop", "tfind 2"],
            ["continue", "step", "next", "finish", "jump 35",
             "tfind none", "continue"])
        self.assertEqual(r.stderr, "Cannot execute this command while "
                                   "looking at trace frames.\n" * 5,
                         r.stdout)
        self.assertIn("Found trace frame 2, tracepoint 1\n", r.stdout)
        # The program ends from where it stopped, not from the frame.
        self.assertIn("No longer looking at any trace frame\n", r.stdout)
        self.assertIn("exited normally", r.stdout)

    def test_run_is_over_when_the_connection_closes(self):
        # The program exits during the run and the stub's connection goes
        # with it: no run is left to stop or to keep trace frames from
        # being looked at.
        r = self.session("agent", ["trace bump", "actions",
                                   "collect counter", "end", "tstart",
                                   "continue"],
                         ["tstop", "tfind start", "tstatus"])
        self.assertIn("exited normally", r.stdout)
        self.assertIn("Trace is not running.\n", r.stderr)
        self.assertNotIn("May not look at trace frames", r.stderr)
        self.assertIn("No trace frame found\n", r.stdout)
        self.assertIn("Trace can not be run on this target.\n", r.stdout)

    def test_tfind_by_pc_range_and_outside(self):
        r = self.session("agent", [
            "trace bump",
            "actions",
            "collect $regs",
            "end",
            "trace main",
            "actions",
            "collect $regs",
            "end",
            "break agent.c:%d" % line_of("printf (\"total"),
            "tstart",
            "continue",
            "tstop enough",
            "tstatus",
            "tfind start",
            "tfind pc",
            "print $trace_frame",
            "tfind range bump, bump + 10",
            "print $trace_frame",
            "tfind outside bump, bump + 10",
            "print $trace_frame",
            "tfind range",
            # By source line: outside main's traced line, then inside
            # bump's.
            "tfind start",
            "tfind line",
            "print $trace_frame",
            "print $trace_line",
            "print $trace_func",
            "print $trace_file",
            "tfind line agent.c:%d" % line_of("counter += step"),
            "print $trace_frame",
            "tstatus",
            # A function names the line its tracepoint went to, after the
            # prologue.
            "tfind start",
            "tfind line bump",
            "print $trace_frame",
        ])
        out = r.stdout
        self.assertEqual(r.stderr, "", out)
        # The stop note, sent after the stop, is the status's.
        self.assertIn("Trace stopped by a tstop command (enough).\n", out)
        # Frame 0 is main's; then the six hits of bump.
        self.assertIn("Found trace frame 0, tracepoint 2\n", out)
        values = re.findall(r"^\$\d+ = (-?\d+)$", out, re.M)
        # The next frame at main's pc: none after frame 0.
        self.assertEqual(values, ["-1", "1", "-1", "1",
                                  str(line_of("counter += step")), "2", "1"],
                         out)
        self.assertIn("Looking at trace frame 2, tracepoint 1.\n", out)
        self.assertRegex(out, r'\$\d+ = "bump"\n\$\d+ = "[^"]*agent\.c"\n')
        self.assertIn("No trace frame found\n", out)
        self.assertIn("Usage: tfind range <startaddr>,<endaddr>\n", out)

    def test_tsave_then_tfile_shows_the_same_frames(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                saved = os.path.join(self.cwd, program + ".tf")
                ctf = os.path.join(self.cwd, program + "-ctf")
                look = ["tfind 3", "print counter", "print hits", "tdump",
                        "print $trace_frame", "tfind tracepoint 1",
                        "print $trace_frame", "info tvariables"]
                r = self.session(program, saved_run_script(
                    ["collect counter, hits", "collect $regs"], saved,
                    ["tvariable $seen = 3"]) + ["tsave -ctf " + ctf] + look)
                self.assertEqual(r.stderr, "", r.stdout)
                live = r.stdout.split("Found trace frame 3", 1)[1]
                with open(saved, "rb") as f:
                    data = f.read()
                self.assertEqual(data[:8], b"\x7fTRACE0\n")
                self.assertIn(b"\nstatus 0;tstop:0;tframes:6;", data)
                # The stub's timestamp variable comes first, built in.
                self.assertIn(b"\ntsv 1:0:1:%s\n" % "trace_timestamp".encode ()
                              .hex ().encode (), data)
                self.assertIn(b"\ntsv 2:3:0:%s\n" % "seen".encode ().hex ()
                              .encode (), data)
                self.assertEqual(data[-4:], b"\0\0\0\0")
                path = os.path.join(FIXTURES, program)
                # The tracepoint went down at the address the program ran
                # at.
                bias = load_bias(path, r.stdout)
                self.assertEqual(bias == 0, program == "agent")
                self.assertIn(b"\ntp T1:%x:E:0:0\n"
                              % (line_address(path, line_of("counter += "
                                                            "step"))
                                 + bias), data)
                argv = tfile_argv(path, saved, bias) + ["-ex", "tstatus"]
                for c in look + ["tfind end", "tfind 3", "print $trace_func",
                                 "print $trace_line", "tfind end"]:
                    argv += ["-ex", c]
                again = self.run_kez(*argv)
                self.assertEqual(again.stderr, "", again.stdout)
                self.assertRegex(again.stdout, r"\n\$seen +3 +")
                self.assertRegex(again.stdout, r"Created tracepoint 1 for "
                                 r"target's tracepoint 1 at 0x[0-9a-f]+\.\n")
                self.assertIn("Using a trace file.\nTrace stopped by a tstop "
                              "command.\nCollected 6 trace frames.\n",
                              again.stdout)
                # The frames read back show what the run showed live, at
                # the function and line of the tracepoint.
                back = again.stdout.split("Found trace frame 3", 1)[1]
                self.assertEqual(back.split("No longer looking")[0], live)
                pc = line_address(path, line_of("counter += step")) + bias
                self.assertIn("\nrip            %#x\t%#x <bump+" % (pc, pc),
                              live)
                self.assertRegex(back, r'\$\d+ = "bump"\n\$\d+ = %d\n'
                                 % line_of("counter += step"))
                self.assertIn("counter = %d\nhits = 3\n"
                              % COUNTER_AT_ENTRY[3], live)
                # The CTF directory reads back with an independent reader:
                # the definitions, then six frames of registers and the
                # two globals.
                out = subprocess.run(["babeltrace", ctf],
                                     capture_output=True, text=True,
                                     timeout=60)
                self.assertEqual(out.returncode, 0, out.stderr)
                self.assertIn('tsv_def: { tpnum = 0 }, { initial_value = 3, '
                              'number = 2, builtin = 0, name = "seen" }',
                              out.stdout)
                self.assertIn('at_string = "bump"', out.stdout)
                # The tracepoint's type is its breakpoint type (an ordinary
                # tracepoint).
                self.assertRegex(out.stdout, r"tp_def: .*number = 1, enabled "
                                 r"= 1, step = 0, pass = 0, hit_count = \d+, "
                                 r"type = 26,")
                self.assertEqual(out.stdout.count("frame: { tpnum = 1 }"), 6)
                counters = re.findall(r"memory: \{ tpnum = 1 \}, \{ address "
                                      r"= 0x[0-9A-F]+, length = 4, contents "
                                      r"= \[ \[0\] = (\d+),", out.stdout)
                self.assertEqual(counters[0::2],
                                 [str(c) for c in COUNTER_AT_ENTRY])

    def test_trace_file_tracepoints_numbered_anew(self):
        # A breakpoint made before the file is opened takes number 1: the
        # file's tracepoints 1 and 2 become 2 and 3, and their frames are
        # still found by the numbers this session gives them.
        program = os.path.join(FIXTURES, "agent")
        saved = os.path.join(self.cwd, "renumbered.tf")
        r = self.session("agent", [
            "trace bump", "actions", "collect counter", "end",
            "trace agent.c:%d" % line_of("hits++"), "actions",
            "collect hits", "end",
            "break agent.c:%d" % line_of("printf (\"total"),
            "tstart", "continue", "tstop", "tsave " + saved])
        self.assertEqual(r.stderr, "", r.stdout)
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent", program,
                "-ex", "break main", "-ex", "target tfile " + saved]
        for c in ["tfind tracepoint 3", "tfind tracepoint", "tdump",
                  "tfind tracepoint 2", "print counter", "tfind start",
                  "tfind tracepoint 1"]:
            argv += ["-ex", c]
        again = self.run_kez(*argv)
        self.assertEqual(again.stderr, "", again.stdout)
        self.assertIn("Created tracepoint 3 for target's tracepoint 2 at ",
                      again.stdout)
        found = re.findall(r"^Found trace frame (\d+), tracepoint (\d+)$",
                           again.stdout, re.M)
        # The frames alternate between the two tracepoints: 3's are the
        # odd ones.  A number that is no tracepoint of this session (1 is
        # the breakpoint) is taken as the target's own.
        self.assertEqual(found, [("1", "3"), ("3", "3"), ("4", "2"),
                                 ("0", "2"), ("2", "2")], again.stdout)
        self.assertIn("Data collected at tracepoint 3, trace frame 3:\n"
                      "hits = 1\n", again.stdout)
        self.assertRegex(again.stdout, r"\n\$1 = %d\n" % COUNTER_AT_ENTRY[2])

    def test_tsave_expands_home(self):
        # Both forms of tsave take "~" as the home directory, as the other
        # commands naming files do; the saved run reads back from there.
        r = self.session("agent", saved_run_script(
            ["collect counter"], "~/run.tf") + ["tsave -ctf ~/run-ctf"])
        self.assertEqual(r.stderr, "", r.stdout)
        self.assertFalse(os.path.exists(os.path.join(self.cwd, "~")))
        with open(os.path.join(self.home, "run.tf"), "rb") as f:
            self.assertEqual(f.read(8), b"\x7fTRACE0\n")
        for name in ("metadata", "datastream"):
            self.assertTrue(os.path.isfile(os.path.join(self.home, "run-ctf",
                                                        name)), name)
        out = subprocess.run(["babeltrace",
                              os.path.join(self.home, "run-ctf")],
                             capture_output=True, text=True, timeout=60)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertEqual(out.stdout.count("frame: { tpnum = 1 }"), 6)
        again = self.run_kez(*tfile_argv(os.path.join(FIXTURES, "agent"),
                                         "~/run.tf", 0),
                             "-ex", "tfind 2", "-ex", "print counter")
        self.assertEqual(again.stderr, "", again.stdout)
        self.assertIn("\n$1 = %d\n" % COUNTER_AT_ENTRY[2], again.stdout)

    def partly_collected_runs(self, collect, look):
        """Trace bump collecting COLLECT in each program, save the run and
        run the commands LOOK (each on its own) on it live and on the saved
        file, after a check that the scripting layer is on; for each
        program, whether it is loaded at its link addresses and the two kez
        results."""
        look = ["python print('python ' + 'on')"] + look
        for program in PROGRAMS:
            path = os.path.join(FIXTURES, program)
            saved = os.path.join(self.cwd, program + ".tf")
            live = self.session(program, saved_run_script([collect], saved),
                                look)
            bias = load_bias(path, live.stdout)
            argv = tfile_argv(path, saved, bias)
            for c in look:
                argv += ["-ex", c]
            again = self.run_kez(*argv)
            for r in (live, again):
                self.assertIn("python on\n", r.stdout)
                self.assertNotIn("Python", r.stdout + r.stderr)
            yield program, bias == 0, live, again

    def assert_only_errors(self, r, expected, linked):
        """R's error stream holds no lines but EXPECTED and, for a file read
        without the program (not LINKED), failed reads of its code: the
        file holds none for the prologue analysis that finds arguments."""
        errors = set(r.stderr.splitlines()) - set(expected)
        if not linked:
            errors = {e for e in errors
                      if not e.startswith("Cannot access memory at address "
                                          "0x")}
        self.assertEqual(errors, set(), r.stderr)

    def test_string_collection(self):
        # "collect/s" records the characters a char pointer points at, up
        # to the terminating zero or the given length; the pointer of a
        # position-independent program lies above 4 GiB.
        for program in PROGRAMS:
            with self.subTest(program=program):
                r = self.session(program, [
                    "trace bump", "actions", "collect/s *&note", "end",
                    "trace agent.c:%d" % line_of("hits++"), "actions",
                    "collect/s3 *&note", "end",
                    "break agent.c:%d" % line_of("printf (\"total"),
                    "tstart", "continue", "tstop"],
                    ["tfind 0", "print note", "tfind 1", "print note"])
                self.assertEqual(r.stderr, "", r.stdout)
                printed = re.findall(r"^\$\d+ = (.*)$", r.stdout, re.M)
                self.assertEqual(len(printed), 2, r.stdout)
                self.assertRegex(printed[0], r'^0x[0-9a-f]+ <label> '
                                 r'"labelled"$')
                self.assertRegex(printed[1], r'^0x[0-9a-f]+ <label> "lab"')
        # Only "/s" is a collection format.
        r = self.session("agent", ["trace bump", "actions",
                                   "collect/x where->name", "end"])
        self.assertIn('Undefined collection format "x".', r.stderr)

    def test_frames_whose_caller_was_not_collected(self):
        # The tracepoint keeps the registers but not the stack, so the
        # caller's pc, saved on the stack, is not there: the backtrace ends
        # at a caller shown as unavailable, live and from the saved file,
        # with the frame filters consulted or not and without a word from
        # the scripting layer, and the frame commands step onto it.
        tracepoint_line = line_of("counter += step")
        look = ["tfind 2",
                "echo [bt]\\n", "bt",
                "echo [no-filters]\\n", "bt no-filters",
                "echo [frame 1]\\n", "frame 1", "info frame", "up",
                "echo [down]\\n", "down",
                "echo [frame 0]\\n", "info frame"]
        runs = self.partly_collected_runs("collect $regs", look)
        for program, linked, live, again in runs:
            for where, r in (("live", live), ("file", again)):
                with self.subTest(program=program, where=where):
                    out = r.stdout
                    shown = re.escape("#1  <unavailable> in ?? ()\n"
                                      "Backtrace stopped: not enough "
                                      "registers or memory available to "
                                      "unwind further\n")
                    bt = re.search(r"\[bt\]\n(#0  bump \(step=<unavailable>"
                                   r".*\) at \S*agent\.c:%d\n%s)"
                                   % (tracepoint_line, shown), out)
                    self.assertIsNotNone(bt, out)
                    self.assertIn("[no-filters]\n" + bt.group(1), out)
                    # The caller: its pc and where it saved its own caller's
                    # are unknown, and it is the outermost frame.
                    self.assertRegex(out, re.escape(
                        "[frame 1]\n#1  <unavailable> in ?? ()\n"
                        "Stack level 1, frame at 0x0:\n"
                        " rip = <unavailable>; saved rip = <unavailable>\n"
                        " Outermost frame: not enough registers or memory "
                        "available to unwind further\n caller of frame at ")
                        + "0x[0-9a-f]+\n")
                    self.assertRegex(out, r"\[down\]\n#0  bump \(step=")
                    self.assertRegex(out, r"\[frame 0\]\nStack level 0, "
                                          r"frame at 0x[0-9a-f]+:\n rip = "
                                          r"0x[0-9a-f]+ in bump \(\S*agent"
                                          r"\.c:%d\); saved rip = "
                                          r"<unavailable>\n called by frame "
                                          r"at 0x0\n" % tracepoint_line)
                    self.assert_only_errors(
                        r, ["Initial frame selected; you cannot go up."],
                        linked or where == "live")

    def test_return_address_collection_finds_the_caller(self):
        # "$_ret" records the return address, above the saved frame
        # pointer: the backtrace of a frame reaches the caller, live and
        # read back from the saved file.  tdump shows what the innermost
        # frame collected also with the caller selected, and leaves the
        # caller selected.
        for program in PROGRAMS:
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                saved = os.path.join(self.cwd, program + "-ret.tf")
                look = ["tfind 2", "echo [bt]\\n", "bt", "up",
                        "echo [dump]\\n", "tdump", "frame"]
                live = self.session(program, saved_run_script(
                    ["collect $_ret, $args, step * 2"], saved), look)
                bias = load_bias(path, live.stdout)
                argv = tfile_argv(path, saved, bias)
                for c in look:
                    argv += ["-ex", c]
                again = self.run_kez(*argv)
                for r in (live, again):
                    self.assertRegex(r.stdout, r"\[bt\]\n#0  bump \(step="
                                     r"2\) at \S*agent\.c:%d\n"
                                     r"#1  0x[0-9a-f]+ in main \(\) at "
                                     r"\S*agent\.c:%d\n"
                                     % (line_of("counter += step"),
                                        line_of("total += bump")))
                    self.assertRegex(r.stdout, r"\[dump\]\nData collected "
                                     r"at tracepoint 1, trace frame 2:\n"
                                     r"step = 2\nstep \* 2 = 4\n#1  0x"
                                     r"[0-9a-f]+ in main \(\) at ")

    def test_frames_without_collected_registers(self):
        # Without the registers not even the innermost frame's caller can
        # be found: the backtrace stops at the frame of the tracepoint,
        # which is the outermost one.
        tracepoint_line = line_of("counter += step")
        look = ["tfind 2", "echo [bt]\\n", "bt", "echo [info]\\n",
                "info frame", "echo [up]\\n", "up"]
        runs = self.partly_collected_runs("collect counter", look)
        for program, linked, live, again in runs:
            for where, r in (("live", live), ("file", again)):
                with self.subTest(program=program, where=where):
                    out = r.stdout
                    self.assertRegex(out, r"\[bt\]\n#0  bump \(step="
                                          r"<unavailable>\) at \S*agent\.c:"
                                          r"%d\nBacktrace stopped: not enough"
                                          r" registers or memory available "
                                          r"to unwind further\n\[info\]\n"
                                          % tracepoint_line)
                    self.assertRegex(out, r"\[info\]\nStack level 0, frame "
                                          r"at 0x0:\n rip = 0x[0-9a-f]+ in "
                                          r"bump \(\S*agent\.c:%d\); saved "
                                          r"rip = <unavailable>\n Outermost "
                                          r"frame: not enough registers or "
                                          r"memory available to unwind "
                                          r"further\n" % tracepoint_line)
                    self.assert_only_errors(
                        r, ["Initial frame selected; you cannot go up."],
                        linked or where == "live")

    def test_trace_file_errors(self):
        program = os.path.join(FIXTURES, "agent")
        norblock = self.write(os.path.join(self.cwd, "norblock.tf"),
                              "\x7fTRACE0\nstatus 0;tstop:0\n\n\0\0\0\0")
        empty = self.write(os.path.join(self.cwd, "empty.tf"),
                           "\x7fTRACE0\nR 10\nstatus 0;tstop:0;tframes:0\n"
                           "\n\0\0\0\0")
        notrace = self.write(os.path.join(self.cwd, "plain.txt"),
                             "not a trace file\n")
        cases = [
            ("tsave", "Argument required (file in which to save trace "
                      "data)."),
            ("tsave -x f", "unknown option `-x'"),
            ("target tfile", "No trace file specified."),
            ("target tfile " + notrace, "File is not a valid trace file."),
            ("target tfile " + norblock, "No register block size recorded "
                                         "in trace file"),
            ("target tfile " + os.path.join(self.cwd, "missing.tf"),
             os.path.join(self.cwd, "missing.tf")
             + ": No such file or directory."),
            ("target tfile " + empty, "warning: No traceframes present in "
                                      "this file."),
        ]
        for command, message in cases:
            with self.subTest(command=command):
                r = self.run_kez("-batch", "-nx", program, "-ex", command)
                self.assertEqual(r.stderr.strip(), message)

    def mi_session(self, path, commands):
        """Run COMMANDS (tokens 100 on) through the machine interface on
        PATH; the output and each token's result record."""
        proc = subprocess.run(
            [kez_e2e.KEZ, "-i=mi", "-nx", "-q", "-iex",
             "set debug-file-directory /nonexistent", path],
            input="".join("%d%s\n" % (i, c) for i, c in
                          enumerate(commands, 100)),
            capture_output=True, text=True, timeout=120, cwd=self.cwd)
        out = proc.stdout
        return out, dict(re.findall(r"^(1\d\d)\^(.*)$", out, re.M))

    def test_machine_interface_trace_commands(self):
        path = os.path.join(FIXTURES, "agent")
        port, stub = self.start_stub(path)
        commands = [
            "-trace-status",
            "-target-select remote 127.0.0.1:%d" % port,
            '-interpreter-exec console "trace bump"',
            "-trace-define-variable $v 7",
            "-trace-define-variable v",
            "-trace-list-variables",
            "-trace-start",
            "-trace-status",
            "-trace-find frame-number 0",
            "-trace-stop",
            "-trace-find frame-number 0",
            "-trace-find none",
            "-trace-find sideways",
            "-trace-find pc",
            "-trace-save",
            "-kez-exit",
        ]
        out, replies = self.mi_session(path, commands)
        self.assertEqual(replies["100"], 'done,supported="0"', out)
        self.assertEqual(replies["104"], 'error,msg="Name of trace variable '
                                         'should start with \'$\'"')
        self.assertIn('{name="$v",initial="7"}', replies["105"])
        self.assertEqual(replies["106"], "done")
        self.assertRegex(replies["107"], r'^done,supported="1",running="1",'
                                         r'frames="0",frames-created="0",')
        self.assertEqual(replies["108"], 'error,msg="May not look at trace '
                                         'frames while trace is running."')
        # Stopped by request, with the status in its stop form.
        self.assertRegex(replies["109"], r'^done,stop-reason="request",'
                                         r'frames="0",')
        # No frames were collected: the program did not run.
        # The live frame is shown after the search.
        self.assertTrue(replies["110"].startswith('done,found="0",frame={'),
                        replies["110"])
        # "none" leaves frame inspection and shows no frame.
        self.assertEqual(replies["111"], 'done,found="0"')
        self.assertEqual(replies["112"], 'error,msg="Invalid mode '
                                         '\'sideways\'"')
        self.assertEqual(replies["113"], 'error,msg="PC is required"')
        self.assertEqual(replies["114"], 'error,msg="Exactly one argument '
                                         'required (file name)"')

    def test_machine_interface_argument_lists_show_entry_values(self):
        # The argument listings read an argument as the frame lines do,
        # value at entry included.  In a trace frame whose caller was not
        # collected the entry value cannot be found (its caller's pc is
        # missing): it is left out, as when there is none; live, a program
        # without call-site records has none, shown as optimized out when
        # both are asked for.
        path = os.path.join(FIXTURES, "agent")
        port, stub = self.start_stub(path)
        script = self.write(os.path.join(self.cwd, "run.kez"), "\n".join([
            "trace bump", "actions", "collect $regs, $args", "end",
            "break bump if step == 3", "tstart", "continue", ""]))
        cases = [
            # (command, its reply)
            ("-stack-list-arguments 1 0 0",
             'done,stack-args=[frame={level="0",args=[{name="step",'
             'value="3"}]}]'),
            ("-kez-set print entry-values both", "done"),
            ("-stack-list-arguments 1 0 0",
             'done,stack-args=[frame={level="0",args=[{name="step",'
             'value="3"},{name="step@entry",value="<optimized out>"}]}]'),
            ("-stack-list-variables --simple-values",
             'done,variables=[{name="step",arg="1",type="int",value="3"},'
             '{name="step@entry",arg="1",type="int",'
             'value="<optimized out>"}]'),
            # Without values nothing is read: the name alone.
            ("-stack-list-arguments 0 0 0",
             'done,stack-args=[frame={level="0",args=[name="step"]}]'),
            ("-kez-set print entry-values default", "done"),
            ('-interpreter-exec console "tstop"', "done"),
            ("-trace-find frame-number 1", None),
            ("-stack-list-arguments 1 0 0",
             'done,stack-args=[frame={level="0",args=[{name="step",'
             'value="1"}]}]'),
            ("-stack-list-variables 1",
             'done,variables=[{name="step",arg="1",value="1"}]'),
            ("-kez-set print entry-values no", "done"),
            ("-stack-list-arguments 1 0 0",
             'done,stack-args=[frame={level="0",args=[{name="step",'
             'value="1"}]}]'),
        ]
        out, replies = self.mi_session(path, [
            "-target-select remote 127.0.0.1:%d" % port,
            '-interpreter-exec console "source %s"' % script]
            + [c for c, _ in cases] + ["-kez-exit"])
        self.assertIn("101", replies, out)
        for i, (command, reply) in enumerate(cases, 102):
            with self.subTest(command=command):
                if reply is None:
                    # The frame record of the search reads its arguments
                    # the same way.
                    self.assertIn('args=[{name="step",value="1"}]',
                                  replies[str(i)])
                else:
                    self.assertEqual(replies[str(i)], reply, out)

    def test_machine_interface_collected_frame_contents(self):
        # A run that collects a global, an expression, registers and a
        # trace variable; the first frame's contents read back.
        path = os.path.join(FIXTURES, "agent")
        end = line_of("printf (\"total")
        port, stub = self.start_stub(path)
        script = self.write(os.path.join(self.cwd, "run.kez"), "\n".join([
            "target remote 127.0.0.1:%d" % port,
            "tvariable $seen = 3",
            "trace bump",
            "actions",
            "collect counter, counter + 1",
            "collect $regs",
            "teval $seen = counter",
            "end",
            "break agent.c:%d" % end,
            "tstart",
            "continue",
            "tstop",
        ]) + "\n")
        commands = [
            '-interpreter-exec console "source %s"' % script,
            "-trace-find frame-number 0",
            "-trace-frame-collected",
            "-trace-frame-collected --var-print-values 2 "
            "--comp-print-values 0 --registers-format d --memory-contents",
            "-trace-frame-collected --bogus",
            "-trace-find none",
            "-trace-frame-collected",
            # A function names the line its tracepoint went to.
            "-trace-find line bump",
            "-kez-exit",
        ]
        out, replies = self.mi_session(path, commands)
        self.assertTrue(replies["101"].startswith('done,found="1"'), out)
        first = COUNTER_AT_ENTRY[0]
        # A lone variable is collected whole; the sum is computed.
        self.assertIn('explicit-variables=[{name="counter",value="%d"}],'
                      'computed-expressions=[{name="counter + 1",value="%d"}]'
                      % (first, first + 1), replies["102"])
        self.assertRegex(replies["102"], r'registers=\[\{number="0",'
                                         r'value="0x[0-9a-f]+"\}')
        self.assertIn("tvars=[", replies["102"])
        self.assertRegex(replies["102"], r'memory=\[\{address="0x[0-9a-f]+",'
                                         r'length="4"\}')
        # Simple values carry the type; no values leave the tuples out;
        # decimal registers; the memory's contents.
        self.assertIn('explicit-variables=[{name="counter",type="int",'
                      'value="%d"}],computed-expressions=[]' % first,
                      replies["103"])
        self.assertRegex(replies["103"], r'registers=\[\{number="0",'
                                         r'value="\d+"\}')
        self.assertRegex(replies["103"], r'length="4",contents="%02x000000"'
                         % first)
        self.assertTrue(replies["104"].startswith('error,msg="Usage: '
                                                  '-trace-frame-collected'),
                        replies["104"])
        self.assertEqual(replies["106"],
                         'error,msg="No trace frame selected."')
        self.assertTrue(replies["107"].startswith(
            'done,found="1",tracepoint="1",traceframe="0"'), replies["107"])

    def test_while_stepping_collects_step_frames(self):
        path = os.path.join(FIXTURES, "agent")
        r = self.session("agent", [
            "trace bump",
            "actions",
            "collect counter",
            "while-stepping 2",
            "collect $regs, hits",
            "end",
            "end",
            "break agent.c:%d" % line_of("printf (\"total"),
            "tstart",
            "continue",
            "tstop",
            "tstatus",
            "tfind 0",
            "output $pc",
            "echo \\n",
            "tfind 1",
            "output $pc",
            "echo \\n",
            "tdump",
            "tfind 2",
            "output $pc",
            "echo \\n",
        ])
        out = r.stdout
        self.assertEqual(r.stderr, "", out)
        # Each of the six hits makes its own frame and two step frames.
        self.assertIn("Collected 18 trace frames.\n", out)
        pcs = [int(x, 16) for x in re.findall(
            r"^\(void \(\*\)\(\)\) (0x[0-9a-f]+) <bump\+\d+>$", out,
            re.M)]
        # Frame 0 has no registers: its pc is the tracepoint's; the step
        # frames record where each instruction step went, in order.
        bump = int(subprocess.run(
            ["nm", path], capture_output=True, text=True, check=True)
            .stdout.split(" T bump")[0].split("\n")[-1], 16)
        self.assertEqual(len(pcs), 3, out)
        self.assertTrue(bump < pcs[0] < pcs[1] < pcs[2] < bump + 64, pcs)
        # A step frame shows the while-stepping collections only.
        self.assertRegex(out, r"Data collected at tracepoint 1, trace "
                              r"frame 1:\nrax +0x.*(\n.*)*\nrip +0x%x.*"
                              r"(\n.*)*\nhits = 0\n" % pcs[1])
        self.assertNotIn("counter = ", out)

    def test_status_and_frame_replies_of_a_scripted_stub(self):
        """Replies kezstub does not give: other stop reasons, a status with
        every field, and malformed answers."""
        import fake_stub
        program = os.path.join(FIXTURES, "agent")
        full = ("T0;terror:%s:2;tframes:3;tcreated:5;tfree:100;tsize:400;"
                "circular:1;disconn:1;starttime:f4240;stoptime:1e8480;"
                "username:%s;notes:%s" % ("oops".encode().hex(),
                                          "bob".encode().hex(),
                                          "hi!".encode().hex()))
        cases = [
            ({"qTStatus": full}, "tstatus", [
                "Trace stopped by an error (oops, tracepoint 2).\n",
                "Buffer contains 3 trace frames (of 5 created total).\n",
                "Trace buffer has 256 bytes of 1024 bytes free (75% full).\n",
                "Trace will continue if KEZ disconnects.\n",
                "Trace buffer is circular.\n",
                "Trace user is bob.\n",
                "Trace notes: hi!.\n",
                "Trace started at 1.000000 secs, stopped 1.000000 secs "
                "later.\n"], ""),
            ({"qTStatus": "T0;tdisconnected:0"}, "tstatus",
             ["Trace stopped because of disconnection.\n"], ""),
            ({"qTStatus": "T0;tfull:0;tfree:0"}, "tstatus",
             ["Trace stopped because the buffer was full.\n",
              "Trace buffer has 0 bytes free.\n"], ""),
            ({"qTStatus": "T0;tstop:%s:0" % "why".encode().hex()},
             "tstatus", ["Trace stopped by a tstop command (why).\n"], ""),
            ({"qTStatus": "T1;tnotrun:0"}, "tstatus",
             ["Trace is running on the target.\n"], ""),
            ({"qTStatus": ""}, "tstatus",
             ["Trace can not be run on this target.\n"], ""),
            ({"qTStatus": "X1"}, "tstatus", [],
             "Bogus trace status reply from target: X1"),
            ({"QTFrame:0": "F-1"}, "tfind 0", ["No trace frame found\n"],
             ""),
            ({"QTFrame:0": "Q"}, "tfind 0", [], "Bogus reply from target: Q"),
            ({"QTFrame:0": "FT1"}, "tfind 0", [],
             "Unable to parse trace frame number"),
            ({"QTFrame:0": ""}, "tfind 0", [],
             "Target does not support this command."),
            ({"QTinit": ""}, "tstart", [],
             "Target does not support this command."),
            ({}, "set may-insert-tracepoints off\ntstart", [],
             "warning: May not insert tracepoints, skipping tracepoint 1\n"
             "No tracepoints that may be downloaded, not starting trace"),
            ({"qSupported*": "PacketSize=4000;Qbtrace:bts+;Qbtrace:off+;"
                             "qXfer:btrace:read+",
              "Qbtrace:bts": "E.no branch unit"},
             "record btrace", [],
             "Could not enable branch tracing for Thread 1: no branch "
             "unit"),
        ]
        for replies, command, lines, error in cases:
            with self.subTest(command=command, replies=replies):
                stub = fake_stub.FakeStub(program, replies=replies)
                self.addCleanup(stub.close)
                # Settings go before the connection, the rest after it.
                parts = command.split("\n")
                commands = [c for c in parts if c.startswith("set ")]
                commands.append("target remote 127.0.0.1:%d" % stub.port)
                if command.endswith("tstart"):
                    commands.append("trace bump")
                commands += [c for c in parts if not c.startswith("set ")]
                argv = ["-batch", "-nx", "-iex",
                        "set debug-file-directory /nonexistent", program]
                for c in commands:
                    argv += ["-ex", c]
                r = self.run_kez(*argv, timeout=60)
                for line in lines:
                    self.assertIn(line, r.stdout)
                self.assertEqual(r.stderr.strip(), error, r.stdout)

    def test_buffer_size_and_circular_buffer(self):
        end = line_of("printf (\"total")
        script = ["trace bump", "actions", "collect $regs", "end",
                  "break agent.c:%d" % end]
        # A small linear buffer fills and ends the run; a circular one
        # keeps the newest frames.
        r = self.session("agent", script + [
            "set trace-buffer-size 2000", "tstart", "continue", "tstatus",
            "tfind start"])
        self.assertEqual(r.stderr, "", r.stdout)
        self.assertIn("Trace stopped because the buffer was full.\n",
                      r.stdout)
        self.assertRegex(r.stdout, r"Trace buffer has \d+ bytes of 2000 "
                                   r"bytes free \(\d+% full\)\.\n")
        r = self.session("agent", script + [
            "set trace-buffer-size 2000", "set circular-trace-buffer on",
            "tstart", "continue", "tstop", "tstatus", "tfind start",
            "output $pc", "echo \\n", "show circular-trace-buffer"])
        self.assertEqual(r.stderr, "", r.stdout)
        m = re.search(r"Buffer contains (\d+) trace frames \(of 6 created "
                      r"total\)\.\n", r.stdout)
        self.assertIsNotNone(m, r.stdout)
        self.assertLess(int(m.group(1)), 6)
        self.assertIn("Trace buffer is circular.\n", r.stdout)
        self.assertIn("Target's use of circular trace buffer is on.",
                      r.stdout)

    def test_tracepoints_changed_during_a_run(self):
        r = self.session("agent", [
            "trace bump",
            "actions",
            "collect counter",
            "end",
            "break bump if counter > 7",
            "break agent.c:%d" % line_of("printf (\"total"),
            "tstart",
            "continue",
            # Stopped in the fourth call: tracepoint 1 has four frames.
            "disable 1",
            # Downloaded as soon as it is made: what it collects comes
            # from the default collection.
            "set default-collect hits",
            "trace agent.c:%d" % line_of("hits++"),
            "delete 2",
            "continue",
            "tstop",
            "tstatus",
            "tfind tracepoint 4",
            "print hits",
            "info breakpoints 4",
        ])
        out = r.stdout
        self.assertEqual(r.stderr, "", out)
        # The disabled tracepoint collected nothing more; the new one,
        # downloaded during the run, collected in the last three calls
        # (the fourth was stopped before it).
        self.assertIn("Collected 7 trace frames.\n", out)
        self.assertIn("Found trace frame 4, tracepoint 4\n", out)
        self.assertRegex(out, r"\$\d+ = 3\n")
        self.assertIn("\ttracepoint already hit 3 times\n", out)
        self.assertIn("\tinstalled on target\n", out)

    def test_reconnecting_finds_the_run(self):
        end = line_of("printf (\"total")
        for disconnected in ("on", "off"):
            with self.subTest(disconnected=disconnected):
                path = os.path.join(FIXTURES, "agent")
                port, stub = self.start_stub(path)
                first = self.write(os.path.join(self.cwd, "first.kez"),
                                   "target remote 127.0.0.1:%d\n"
                                   "trace bump\nactions\ncollect counter\n"
                                   "end\ntvariable $v = 9\n"
                                   "set disconnected-tracing %s\n"
                                   "tstart\ndisconnect\n"
                                   % (port, disconnected))
                r = self.run_kez("-batch", "-nx", "-iex",
                                 "set debug-file-directory /nonexistent",
                                 path, "-x", first)
                self.assertEqual(r.stderr, "", r.stdout)
                argv = ["-batch", "-nx", "-iex",
                        "set debug-file-directory /nonexistent", path]
                for c in ["target remote 127.0.0.1:%d" % port, "tstatus",
                          "break agent.c:%d" % end, "continue", "tstop",
                          "tstatus", "info tvariables", "info breakpoints"]:
                    argv += ["-ex", c]
                r = self.run_kez(*argv, timeout=120)
                out = r.stdout
                # The new session learns the stub's variables (its own
                # timestamp variable first, quietly) and tracepoints.
                self.assertNotIn("Created trace state variable", out)
                self.assertRegex(out, r"Created tracepoint 1 for target's "
                                      r"tracepoint 1 at 0x[0-9a-f]+\.\n")
                self.assertRegex(out, r"\n\$trace_timestamp +0 +\S+ +\n"
                                      r"\$v +9 ")
                if disconnected == "on":
                    self.assertEqual(r.stderr, "", out)
                    self.assertIn("Trace is already running on the "
                                  "target.\n", out)
                    self.assertIn("Trace will continue if KEZ "
                                  "disconnects.\n", out)
                    self.assertIn("Collected 6 trace frames.\n", out)
                else:
                    self.assertNotIn("already running", out)
                    self.assertIn("Trace stopped because of "
                                  "disconnection.\n", out)
                    self.assertEqual(r.stderr, "Trace is not running.\n")
                stub.kill()
                stub.wait(timeout=30)

    def test_questions_and_refusals_at_a_terminal(self):
        import pexpect
        path = os.path.join(FIXTURES, "agent")
        port, stub = self.start_stub(path)
        child = pexpect.spawn(kez_e2e.KEZ, ["-nx", "-q", "-iex",
                                            "set debug-file-directory "
                                            "/nonexistent", path],
                              cwd=self.cwd, env=self.env, encoding="utf-8",
                              timeout=60)
        self.addCleanup(child.close, force=True)

        def command(line, *expected):
            child.expect_exact("(kez) ")
            child.sendline(line)
            for text in expected:
                child.expect_exact(text)

        command("target remote 127.0.0.1:%d" % port)
        command("trace bump")
        command("break agent.c:%d" % line_of("printf (\"total"))
        command("tstart")
        command("tstart", "A trace is running already.  Start a new run? ")
        child.sendline("n")
        child.expect_exact("New trace run not started.")
        command("detach", "Trace is running but will stop on detach; "
                          "detach anyway? ")
        child.sendline("n")
        child.expect_exact("Not confirmed.")
        command("continue", "Breakpoint 2, main ()")
        command("tstop")
        command("tfind -", "not debugging trace buffer")
        command("tfind start", "Found trace frame 0, tracepoint 1",
                "bump (step=<unavailable>")
        # At a terminal, the start of the buffer and a missing frame are
        # refused.
        command("tfind -", "already at start of trace buffer")
        command("tfind 99", "Target failed to find requested trace frame.")
        command("tfind", "Found trace frame 1, tracepoint 1")
        command("tfind none", "No longer looking at any trace frame")
        command("tfind -3", "invalid input (-3 is less than zero)")
        command("tfind tracepoint",
                "No current tracepoint -- please supply an argument.")
        command("quit", "Quit anyway? ")
        child.sendline("y")
        child.expect(pexpect.EOF)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
