"""End-to-end tests of trace runs against kezstub running the agent
fixture: tracepoints and trace state variables downloaded, "tstart",
"tstop", "tstatus", and the trace frames the stub recorded, looked at with
"tfind" and "tdump"."""
import os
import re
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_AGENT_FIXTURES", "")
KEZSTUB = os.environ.get("KEZSTUB", "")
PROGRAMS = ("agent", "agent-pie")
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                      "fixtures", "agent", "agent.c")

# The counter bump() finds on entry at each of its six calls.
COUNTER_AT_ENTRY = [5, 5, 6, 8, 11, 15]


def line_of(text):
    with open(SOURCE) as f:
        for number, line in enumerate(f, 1):
            if text in line:
                return number
    raise AssertionError("no line " + text)


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class TraceRuns(KezTestCase):
    def setUp(self):
        super().setUp()
        self.procs = []

    def tearDown(self):
        for p in self.procs:
            if p.poll() is None:
                p.kill()
            p.wait(timeout=30)
        super().tearDown()

    def session(self, program, script, commands=()):
        """Run SCRIPT (lines, sourced) and then COMMANDS (each on its own,
        so that an error does not end the rest) in kez connected to a
        fresh kezstub running PROGRAM; the kez result."""
        path = os.path.join(FIXTURES, program)
        port = free_port()
        stub = subprocess.Popen([KEZSTUB, "127.0.0.1:%d" % port, path],
                                stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, cwd=self.cwd)
        self.procs.append(stub)
        time.sleep(0.5)
        script_path = os.path.join(self.cwd, "trace.kez")
        with open(script_path, "w") as f:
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
            "tstart",
            "tstatus",
            "tfind start",
            "continue",
            "tstatus",
            "tfind 1",
            "print counter",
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
        self.assertIn("May not look at trace frames while trace is "
                      "running.\n", r.stderr)
        # The pass count stops the run after the second hit.
        self.assertIn("Trace stopped by tracepoint 1.\n", out)
        self.assertIn("Collected 2 trace frames.\n", out)
        self.assertRegex(r.stdout, r"\$\d+ = %d\n" % COUNTER_AT_ENTRY[1])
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
            "tstop",
            "tfind start",
            "tfind pc",
            "print $trace_frame",
            "tfind range bump, bump + 10",
            "print $trace_frame",
            "tfind outside bump, bump + 10",
            "print $trace_frame",
            "tfind range",
        ])
        out = r.stdout
        self.assertEqual(r.stderr, "", out)
        # Frame 0 is main's; then the six hits of bump.
        self.assertIn("Found trace frame 0, tracepoint 2\n", out)
        values = re.findall(r"^\$\d+ = (-?\d+)$", out, re.M)
        # The next frame at main's pc: none after frame 0.
        self.assertEqual(values, ["-1", "1", "-1"], out)
        self.assertIn("No trace frame found\n", out)
        self.assertIn("Usage: tfind range <startaddr>,<endaddr>\n", out)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
