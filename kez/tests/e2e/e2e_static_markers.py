"""End-to-end tests of static tracepoint markers: "info
static-tracepoint-markers", "strace -m ID" and "strace LOCATION" asking
the target for its markers, and static tracepoints in a trace run.

kezstub hands marker queries to the in-process agent's helper thread,
which it cannot wake: it answers them with an error, which is what the
tests against it check.  The markers themselves come from a scripted
stub that serves the agent fixture and lists markers placed at the
fixture's own source lines (found with objdump and nm, not with kez).
The static trace data of frames ($_sdata) comes from kezstub itself: the
stub's agent fixture collects its marker's data without the helper
thread, and kezstub takes those frames from the agent."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
import fake_stub  # noqa: E402

FIXTURES = os.environ.get("KEZ_AGENT_FIXTURES", "")
AGENT_FX = os.environ.get("KEZSTUB_AGENT_FX", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "agent", "agent.c")
# Where the scripted stub places the position-independent program.
PIE_BIAS = 0x555555554000
PROGRAMS = (("agent", 0), ("agent-pie", PIE_BIAS))
NO_AGENT = ("E.In-process agent library not loaded in process.  Fast and "
            "static tracepoints unavailable.")


def line_of(text):
    return kez_e2e.source_line(SOURCE, text)


def line_address(program, line):
    return kez_e2e.line_address(program, "agent.c", line)


def marker_def(address, name, extra):
    return "%x:%s:%s" % (address, name.encode().hex(), extra.encode().hex())


class Markers:
    """The markers a scripted stub lists, and its replies to the marker
    and trace packets.  "app:twice" sits at two places."""

    def __init__(self, program, bias):
        self.bias = bias
        syms = kez_e2e.nm_symbols(program)
        self.bump_line = line_of("counter += step")
        self.loop_line = line_of("total += bump (i)")
        self.print_line = line_of("printf (\"total")
        self.list = [
            (syms["bump"] + bias, "app:bump", "step=%d"),
            (line_address(program, self.loop_line) + bias, "app:twice",
             "i=%d"),
            (line_address(program, self.print_line) + bias, "app:twice",
             ""),
        ]
        self.next = 0
        self.running = False
        self.stopped = False

    def first(self, _packet):
        # Two markers in the first reply, the third in the next one.
        self.next = 2
        return "m" + ",".join(marker_def(*m) for m in self.list[:2])

    def following(self, _packet):
        if self.next >= len(self.list):
            return "l"
        self.next += 1
        return "m" + marker_def(*self.list[self.next - 1])

    def at(self, packet):
        address = int(packet.split(":", 1)[1], 16)
        for m in self.list:
            if m[0] == address:
                return "m" + marker_def(*m)
        return "l"

    def status(self, _packet):
        if self.running:
            return "T1;tnotrun:0;tframes:0;tcreated:0"
        if self.stopped:
            return "T0;tstop:0;tframes:2;tcreated:2;tsize:1000;tfree:f00"
        return "T0;tnotrun:0"

    def start(self, _packet):
        self.running = True
        return "OK"

    def stop(self, _packet):
        self.running = False
        self.stopped = True
        return "OK"

    def replies(self, supported="StaticTracepoints+"):
        return {
            "qSupported*": ("PacketSize=4000;QStartNoAckMode+;"
                            "multiprocess-;" + supported),
            "qTfSTM": self.first,
            "qTsSTM": self.following,
            "qTSTMat:*": self.at,
            "qTStatus": self.status,
            "QTStart": self.start,
            "QTStop": self.stop,
            # Frame 0 was made by the target's tracepoint 1, frame 1 by 2.
            "QTFrame:0": "F0T1",
            "QTFrame:1": "F1T2",
            "QTFrame:*": "F-1",
            "QT*": "OK",
            "qTfP": "l",
            "qTfV": "l",
            "qTP:*": "V1:40",
        }


class StaticMarkers(kez_e2e.StubsTestCase):
    def scripted(self, name, bias, replies=None, **kw):
        """A scripted stub for the agent fixture NAME loaded at BIAS; the
        stub, its markers and the program's path."""
        path = os.path.join(FIXTURES, name)
        markers = Markers(path, bias)
        all_replies = markers.replies(**kw)
        all_replies.update(replies or {})
        s = fake_stub.FakeStub(path, bias=bias, replies=all_replies)
        self.stubs.append(s)
        return s, markers, path

    def kez(self, path, port, commands, script=()):
        """kez on PATH connected to the stub at PORT, sourcing the lines
        SCRIPT and then running COMMANDS each on its own (an error does
        not end the rest)."""
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent", path,
                "-ex", "target remote 127.0.0.1:%d" % port]
        if script:
            argv += ["-x", self.write(os.path.join(self.cwd, "script.kez"),
                                      "\n".join(script) + "\n")]
        for c in commands:
            argv += ["-ex", c]
        return self.run_kez(*argv, timeout=120)

    def test_marker_listing_and_marker_tracepoints(self):
        for name, bias in PROGRAMS:
            with self.subTest(program=name):
                s, m, path = self.scripted(name, bias)
                bump, twice1, twice2 = (x[0] for x in m.list)
                saved = os.path.join(self.cwd, name + ".kez")
                r = self.kez(path, s.port, [
                    "info static-tracepoint-markers",
                    "echo [made]\\n",
                    "strace -m app:twice",
                    "strace *%#x" % bump,
                    "strace -m app:bump if counter > 7",
                    "echo [listed]\\n",
                    "info static-tracepoint-markers",
                    "info breakpoints",
                    "save tracepoints " + saved,
                ])
                out = r.stdout
                self.assertEqual(r.stderr, "", out)
                before, made = out.split("[made]\n", 1)
                made, listed = made.split("[listed]\n", 1)
                # Every marker in the target's order, none probed yet.
                header = re.search(r"^Cnt\s+ID\s+Enb\s+Address\s+What\s*$",
                                   before, re.M)
                self.assertIsNotNone(header, before)
                rows = [
                    (1, "app:bump", bump, "bump", m.bump_line - 1,
                     "step=%d"),
                    (2, "app:twice", twice1, "main", m.loop_line, "i=%d"),
                    (3, "app:twice", twice2, "main", m.print_line, ""),
                ]
                for count, mid, addr, func, line, data in rows:
                    self.assertRegex(
                        before,
                        r"(?m)^%d\s+%s\s+n\s+0x0*%x in %s +at \S*agent\.c:"
                        r"(\d+)\n {9}Data: \"%s\"$"
                        % (count, re.escape(mid), addr, func,
                           re.escape(data)))
                # The rows' lines are those of the line table.
                for count, mid, addr, func, line, data in rows[1:]:
                    self.assertRegex(before, r"0x0*%x in %s +at \S*agent\.c:%d"
                                     % (addr, func, line))
                self.assertNotIn("Probed by", before)

                # "-m app:twice": one tracepoint at each of its places.
                self.assertEqual(made.count(
                    'Probed static tracepoint marker "app:twice"\n'), 2)
                self.assertRegex(made, r"Static tracepoint 1 at 0x0*%x: "
                                 r"file \S*agent\.c, line %d\."
                                 % (twice1, m.loop_line))
                self.assertRegex(made, r"Static tracepoint 2 at 0x0*%x: "
                                 r"file \S*agent\.c, line %d\."
                                 % (twice2, m.print_line))
                # At an address, the target names the marker there.
                self.assertRegex(made, r'Probed static tracepoint marker '
                                 r'"app:bump"\nStatic tracepoint 3 at 0x0*%x'
                                 % bump)
                self.assertRegex(made, r'Probed static tracepoint marker '
                                 r'"app:bump"\nStatic tracepoint 4 at 0x0*%x'
                                 % bump)

                self.assertRegex(listed, r"(?m)^1\s+app:bump\s+y\s+0x0*%x "
                                 % bump)
                self.assertIn("         Probed by static tracepoints: "
                              "#3, #4\n", listed)
                self.assertIn("         Probed by static tracepoints: "
                              "#1\n", listed)
                self.assertIn("         Probed by static tracepoints: "
                              "#2\n", listed)
                self.assertRegex(listed, r"\n1\s+static tracepoint\s+keep y"
                                 r"\s+0x0*%x in main at \S*agent\.c:%d\n"
                                 r"\tmarker id is app:twice\n"
                                 % (twice1, m.loop_line))
                self.assertRegex(listed, r"\n4\s+static tracepoint\s+keep y"
                                 r"\s+0x0*%x in bump at \S*agent\.c:\d+\n"
                                 r"\tmarker id is app:bump\n"
                                 r"\ttrace only if counter > 7\n" % bump)
                with open(saved) as f:
                    self.assertEqual(f.read(),
                                     "strace -m app:twice\n"
                                     "strace -m app:twice\n"
                                     "strace *%#x\n"
                                     "strace -m app:bump\n"
                                     "  condition $bpnum counter > 7\n"
                                     % bump)
                log = [p for p in s.log if isinstance(p, bytes)]
                self.assertIn(b"qTSTMat:%x" % bump, log)

    def test_blank_after_m_makes_it_a_marker(self):
        # "-mNAME" is an ordinary location text: no marker is asked for.
        s, m, path = self.scripted("agent", 0)
        r = self.kez(path, s.port, ["strace -mapp:bump",
                                    "info breakpoints"])
        self.assertEqual(r.stderr, "No source file named -mapp.\n")
        self.assertNotIn("Probed", r.stdout)
        self.assertIn("No breakpoints or watchpoints.", r.stdout)
        self.assertNotIn(b"qTfSTM", s.log)

    def test_trace_run_over_static_tracepoints(self):
        for name, bias in PROGRAMS:
            with self.subTest(program=name):
                s, m, path = self.scripted(name, bias)
                bump, twice1, twice2 = (x[0] for x in m.list)
                r = self.kez(path, s.port, [
                    "tstart",
                    "tstatus",
                    "tstop",
                    "tstatus",
                    "tfind start",
                    "print $tracepoint",
                    "tfind",
                    "print $tracepoint",
                    "tfind",
                ], script=["strace -m app:twice", "actions 1",
                           "collect counter", "end"])
                out = r.stdout
                self.assertEqual(r.stderr, "", out)
                self.assertIn("Trace is running on the target.\n", out)
                self.assertIn("Collected 2 trace frames.\n", out)
                self.assertIn("Found trace frame 0, tracepoint 1\n", out)
                self.assertIn("Found trace frame 1, tracepoint 2\n", out)
                self.assertRegex(out, r"\$1 = 1\n[\s\S]*\$2 = 2\n")
                log = [p.decode("latin-1") for p in s.log
                       if isinstance(p, bytes)]
                # Each location asked for its marker and went down as a
                # static tracepoint; the actions followed.
                defs = [p for p in log if re.match(r"QTDP:\d", p)]
                self.assertEqual(defs, [
                    "QTDP:1:%016x:E:0:0:S-" % twice1,
                    "QTDP:2:%016x:E:0:0:S" % twice2])
                self.assertIn("qTSTMat:%x" % twice1, log)
                self.assertIn("qTSTMat:%x" % twice2, log)
                self.assertTrue(any(p.startswith("QTDP:-1:%016x:M"
                                                 % twice1) for p in log),
                                log)

    def test_re_set_follows_the_markers(self):
        # After symbols change the target is asked again: a
        # tracepoint made at a place takes the marker now there, or
        # follows its marker to where it went; a "-m" tracepoint finds its
        # marker again by index.
        for name, bias in PROGRAMS:
            path = os.path.join(FIXTURES, name)
            loop = Markers(path, bias).list[1][0]
            later = Markers(path, bias).list[2][0]
            changes = [
                ("renamed", lambda m: m.list.__setitem__(
                    1, (loop, "app:renamed", "")),
                 ["warning: static tracepoint 1 changed probed marker from "
                  "app:twice to app:renamed"],
                 "app:renamed", loop),
                ("moved", lambda m: m.list.__setitem__(1, (later + 1,
                                                           "app:gone", "")),
                 ["warning: marker for static tracepoint 1 (app:twice) "
                  "not found at previous line number"],
                 "app:twice", later),
            ]
            for what, change, warnings, marker, address in changes:
                with self.subTest(program=name, change=what):
                    s, m, _ = self.scripted(name, bias)
                    asked = []

                    def at(packet, m=m, change=change):
                        # The markers change once the tracepoints exist.
                        asked.append(packet)
                        if len(asked) == 2:
                            change(m)
                        return m.at(packet)
                    s.replies["qTSTMat:*"] = at
                    r = self.kez(path, s.port, [
                        "strace agent.c:%d" % m.loop_line,
                        "strace -m app:bump",
                        # Symbols of another program: every breakpoint
                        # is set again.
                        "add-symbol-file %s 0x10000000"
                        % os.path.join(FIXTURES, "locals-O0"),
                        "info breakpoints",
                    ])
                    self.assertEqual(r.stderr.splitlines(), warnings,
                                     r.stdout)
                    listing = r.stdout.split("Num ")[-1]
                    self.assertRegex(listing, r"\n1\s+static tracepoint\s+"
                                     r"keep y\s+0x0*%x in main at \S*agent"
                                     r"\.c:\d+\n\tmarker id is %s\n"
                                     % (address, re.escape(marker)))
                    self.assertRegex(listing, r"\n2\s+static tracepoint\s+"
                                     r"keep y\s+0x0*%x in bump "
                                     % m.list[0][0])
                    if what == "moved":
                        self.assertRegex(r.stdout, r"Now in main at \S*"
                                         r"agent\.c:%d\n" % m.print_line)

    def test_error_replies(self):
        cases = [
            # The stub's error, as it sent it.
            ({"qTfSTM": "E.no markers today"}, "info static-tracepoint-markers",
             "Remote failure reply: E.no markers today"),
            ({"qTfSTM": "E.no markers today"}, "strace -m app:bump",
             "Remote failure reply: E.no markers today"),
            ({"qTsSTM": "E02"}, "info static-tracepoint-markers",
             "Remote failure reply: E02"),
            ({"qTSTMat:*": "E01"}, "strace bump",
             "Remote failure reply: E01"),
            # Malformed definitions.
            ({"qTfSTM": "mzz"}, "info static-tracepoint-markers",
             "bad marker definition: zz"),
            ({"qTfSTM": "m401000:6162"}, "info static-tracepoint-markers",
             "bad marker definition: 401000:6162"),
            ({}, "strace -m app:nowhere",
             "No known static tracepoint marker named app:nowhere"),
            ({}, "strace -m app:twice if nosuch > 1",
             "No symbol \"nosuch\" in current context."),
            # No marker at the place: made, but it cannot go down.
            ({}, "strace main", "warning: Couldn't determine the static "
                                "tracepoint marker to probe"),
        ]
        for replies, command, message in cases:
            with self.subTest(command=command, replies=replies):
                s, m, path = self.scripted("agent", 0, replies)
                r = self.kez(path, s.port, [command, "info breakpoints"])
                self.assertEqual(r.stderr.strip(), message, r.stdout)
                if not message.startswith("warning"):
                    self.assertIn("No breakpoints or watchpoints.", r.stdout)
                    self.assertNotIn("Probed", r.stdout)

        # Downloading a static tracepoint needs the stub's support and a
        # marker at its address.
        runs = [
            ({}, "strace main", "Static tracepoint not valid during "
                                "download"),
            ({"qSupported*": "PacketSize=4000;QStartNoAckMode+"},
             "strace -m app:bump",
             "Target does not support static tracepoints"),
        ]
        for replies, command, message in runs:
            with self.subTest(command=command, replies=replies):
                s, m, path = self.scripted("agent", 0, replies)
                r = self.kez(path, s.port, [command, "tstart"])
                self.assertEqual(r.stderr.strip().splitlines()[-1], message)
                self.assertNotIn(b"QTStart", s.log)

    def test_kezstub_answers_with_errors(self):
        # Without the agent in the program, and with the agent whose
        # helper thread kezstub cannot wake.
        cases = [
            (os.path.join(FIXTURES, "agent"), "Remote failure reply: "
             + NO_AGENT),
            (AGENT_FX, "Remote failure reply: E01"),
        ]
        for program, message in cases:
            for command in ("info static-tracepoint-markers",
                            "strace -m fx:tick", "strace main"):
                with self.subTest(program=program, command=command):
                    port, stub = self.start_stub(program)
                    r = self.kez(program, port, [command,
                                                 "info breakpoints"])
                    # The fixture built with the compiler's own DWARF
                    # version (5) has its units refused, once.
                    stderr = re.sub(r"^Dwarf Error: wrong version in "
                                    r"compilation unit header \(is 5, .*\n",
                                    "", r.stderr, flags=re.M)
                    self.assertEqual(stderr.strip(), message, r.stdout)
                    self.assertIn("No breakpoints or watchpoints.",
                                  r.stdout)

    def test_static_trace_data_of_kezstub_frames(self):
        # The agent in the program collects the marker's data (the tick's
        # number) into its own buffer; kezstub takes those frames when
        # asked for the status, after the frame of the trap tracepoint at
        # the end, which has no such data.  Each frame's data reads as
        # $_sdata; outside a frame there is none.
        port, stub = self.start_stub(AGENT_FX, "sdata")
        r = self.kez(AGENT_FX, port, [
            "trace agent_fx_done",
            "break agent_fx_done",
            "tstart",
            "continue",
            "tstatus",
            "tstop",
            "print $_sdata",
            "tfind 0",
            "print sizeof ($_sdata)",
            "tfind 1",
            "print $_sdata",
            "print sizeof ($_sdata)",
            "tfind 2",
            "print $_sdata",
            "tfind 3",
            "print $_sdata",
            "tfind none",
            "print $_sdata",
            "kill",
        ])
        out = r.stdout
        self.assertIn("Collected 4 trace frames.\n", out)
        values = re.findall(r"^\$\d+ = (.*)$", out, re.M)
        self.assertEqual(values, [
            "void",
            "0",
            "\"\\001\\000\\000\"",
            "4",
            "\"\\002\\000\\000\"",
            "\"\\003\\000\\000\"",
            "void",
        ], out + r.stderr)

if __name__ == "__main__":
    kez_e2e.main(sys.argv)
