"""The machine interface's stack listings through Python frame filters
(fixtures/python/mi_framefilter.py on pyfix.c: a folded frame, a renamed
function, an argument the filter makes up) compared with the console's
backtrace and with the listings made without filters; and the listings of
a trace frame (mi-calls.cc, run under kezstub and saved to a trace file)
that leave out what was not collected.  Plain and position-independent
programs."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402
from e2e_mi import MiSession, fields, run_to_breakpoint  # noqa: E402
from e2e_trace_runs import add_symbol_file_at  # noqa: E402

# The tests\' folder, which holds the fixtures.
TESTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PYTHON_FIXTURES = os.environ.get("KEZ_PYTHON_FIXTURES", "")
STACK_FIXTURES = os.environ.get("KEZ_STACK_FIXTURES", "")
FILTER = os.path.join(TESTS, "fixtures", "python", "mi_framefilter.py")
CALLS_SOURCE = os.path.join(TESTS, "fixtures", "mi", "mi-calls.cc")
BT_LINE = re.compile(r"^( *)#(\d+) +(0x[0-9a-f]+) in (\S+) \((.*)\) "
                     r"at (.+):(\d+)$")


def flatten(frames, depth=0):
    """(depth, frame tuple) of each frame of a listing, elided children
    after their parent one level deeper."""
    out = []
    for _, frame in frames:
        out.append((depth, frame))
        out += flatten(frame.get("children", []), depth + 1)
    return out


class Session:
    def ok(self, s, command):
        rec, recs = s.command(command)
        self.assertEqual(rec[2], "done", (command, rec, recs))
        return fields(rec)


class FilteredListings(Session, KezTestCase):
    def stopped_in_add(self, program):
        s = MiSession(kez_e2e.KEZ, ["-x", FILTER], self.env, self.cwd)
        self.addCleanup(s.close)
        run_to_breakpoint(self, s, os.path.join(PYTHON_FIXTURES, program),
                          "add")
        return s

    def console(self, s, command):
        rec, recs = s.command('-interpreter-exec console "%s"' % command)
        self.assertEqual(rec[2], "done", (command, rec))
        return "".join(r[3] for r in recs if r[0] == "~")

    def test_listings_go_through_the_filters(self):
        for program in ("pyfix", "pyfix-pie"):
            with self.subTest(program=program):
                self.listings_go_through_the_filters(program)

    def listings_go_through_the_filters(self, program):
        s = self.stopped_in_add(program)
        plain_frames = self.ok(s, "-stack-list-frames")
        plain_args = self.ok(s, "-stack-list-arguments 1")
        # Filters are offered the listings only once enabled.
        self.ok(s, "-enable-frame-filters")
        frames = flatten(self.ok(s, "-stack-list-frames")["stack"])
        args = flatten(self.ok(s, "-stack-list-arguments 1")["stack-args"])
        real = {f["level"]: f for _, f in plain_frames["stack"]}
        self.assertEqual([(d, f["level"], f["func"]) for d, f in frames],
                         [(0, "1", "inner"), (1, "0", "add"),
                          (0, "2", "renamed_outer"), (0, "3", "main")])
        for _, f in frames:
            if f["func"] == "renamed_outer":
                self.assertEqual(real[f["level"]]["func"], "outer")
                continue
            for key in ("addr", "func", "file", "line"):
                self.assertEqual(f[key], real[f["level"]][key], (f, key))
        real_args = {f["level"]: f["args"] for _, f in plain_args["stack-args"]}
        self.assertEqual([(d, f["level"]) for d, f in args],
                         [(d, f["level"]) for d, f in frames])
        for _, f in args:
            extra = [{"name": "depth", "value": "7"}] \
                if f["level"] == "1" else []
            self.assertEqual(f["args"], real_args[f["level"]] + extra)

        # The same frames as the console's backtrace through the filters.
        bt = [BT_LINE.match(line) for line in
              self.console(s, "bt").splitlines()]
        self.assertTrue(all(bt), bt)
        self.assertEqual(
            [(len(m.group(1)) // 4, m.group(2), m.group(3), m.group(4),
              m.group(5), m.group(6), m.group(7)) for m in bt],
            [(d, f["level"], f["addr"], f["func"],
              ", ".join("%s=%s" % (a["name"], a["value"])
                        for a in a_f["args"]), f["file"], f["line"])
             for (d, f), (_, a_f) in zip(frames, args)])

        # Ranges count the frames the filters give; values as asked.
        got = self.ok(s, "-stack-list-frames 0 0")["stack"]
        self.assertEqual([f["func"] for _, f in flatten(got)],
                         ["inner", "add"])
        got = self.ok(s, "-stack-list-arguments 2 1 2")["stack-args"]
        self.assertEqual([(f["level"], f["args"]) for _, f in got],
                         [("2", [{"name": "v", "type": "int",
                                  "value": "20"}]),
                          ("3", [])])
        got = self.ok(s, "-stack-list-arguments 0 0 0")["stack-args"]
        self.assertEqual(got[0][1]["args"],
                         [("name", "x"), ("name", "depth")])
        # --no-frame-filters gives the listing of the frames themselves.
        for command, plain in (("-stack-list-frames", plain_frames),
                               ("-stack-list-arguments 1", plain_args)):
            parts = command.split(" ", 1)
            bypass = " ".join([parts[0], "--no-frame-filters"] + parts[1:])
            self.assertEqual(self.ok(s, bypass), plain, bypass)

        # Locals and variables of the selected frame.
        self.ok(s, "-stack-select-frame 1")
        plain_locals = self.ok(s, "-stack-list-locals --no-frame-filters 2")
        self.assertEqual(self.ok(s, "-stack-list-locals 2"), plain_locals)
        self.assertEqual(
            [v["name"] for v in plain_locals["locals"]], ["nested", "local"])
        for values in ("0", "1", "2"):
            plain = self.ok(s, "-stack-list-variables --no-frame-filters "
                            + values)["variables"]
            got = self.ok(s, "-stack-list-variables " + values)["variables"]
            depth = {"name": "depth", "arg": "1"}
            if values == "1":
                depth["value"] = "7"
            if values == "2":
                depth.update(type="long long", value="7")
            # The filter gives the arguments first, then the locals.
            self.assertEqual(got, [v for v in plain if "arg" in v] + [depth]
                             + [v for v in plain if "arg" not in v], values)

    def test_filtered_frames_name_their_files_in_full(self):
        for program in ("pyfix", "pyfix-pie"):
            with self.subTest(program=program):
                s = self.stopped_in_add(program)
                plain = self.ok(s, "-stack-list-frames")
                self.assertTrue(all("fullname" in f
                                    for _, f in plain["stack"]), plain)
                real = {f["level"]: f for _, f in plain["stack"]}
                self.ok(s, "-enable-frame-filters")
                # Folded and renamed frames keep their files' full names.
                for _, f in flatten(self.ok(s, "-stack-list-frames")["stack"]):
                    self.assertEqual(f.get("fullname"),
                                     real[f["level"]]["fullname"], f)
                # A filter that gives back its frames changes nothing.
                self.console(s, "python kez.frame_filters['fold-and-rename']"
                                ".enabled = False")
                self.console(s, "python kez.frame_filters['identity']"
                                ".enabled = True")
                self.assertEqual(self.ok(s, "-stack-list-frames"), plain)

    def test_failing_or_disabled_filters_leave_the_listing_to_kez(self):
        s = self.stopped_in_add("pyfix")
        plain = self.ok(s, "-stack-list-frames")
        plain_args = self.ok(s, "-stack-list-arguments 1")
        self.ok(s, "-enable-frame-filters")
        self.console(s, "python kez.frame_filters['broken'].enabled = True")
        rec, recs = s.command("-stack-list-frames")
        self.assertEqual(fields(rec), plain)
        self.assertTrue(any(r[0] == "&" and "this filter is broken" in r[3]
                            for r in recs), recs)
        self.console(s, "python kez.frame_filters['broken'].enabled = False")
        self.console(s, "python kez.frame_filters['fold-and-rename']"
                        ".enabled = False")
        rec, recs = s.command("-stack-list-arguments 1")
        self.assertEqual(fields(rec), plain_args)
        self.assertFalse(any(r[0] == "&" for r in recs), recs)


class TraceFrameListings(Session, KezTestCase):
    def saved_run(self, path):
        """Trace probe () of PATH under kezstub, collecting the registers,
        one member of the structure local and one byte of the long local;
        the saved trace file and how far above its link addresses the
        program ran."""
        port, _ = self.start_stub(path)
        saved = os.path.join(self.cwd, "run.tf")
        script = self.write(os.path.join(self.cwd, "trace.kez"), "\n".join([
            "target remote 127.0.0.1:%d" % port,
            "trace mi-calls.cc:%d" % kez_e2e.source_line(CALLS_SOURCE,
                                                         "// probe-body"),
            "actions",
            "collect $regs, local.a, *(char *) &copy",
            "end",
            "break mi-calls.cc:%d" % kez_e2e.source_line(CALLS_SOURCE,
                                                         "// main-box"),
            "tstart", "continue", "tstop",
            "echo [base]\\n", "output/x &sink", "echo \\n",
            "tsave " + saved]) + "\n")
        r = self.run_kez("-batch", "-nx", "-iex",
                         "set debug-file-directory /nonexistent", path,
                         "-x", script, timeout=120)
        self.assertEqual(r.stderr, "", r.stdout)
        sink = int(re.search(r"\[base\]\n(0x[0-9a-f]+)\n", r.stdout).group(1),
                   16)
        return saved, sink - kez_e2e.nm_symbols(path)["sink"]

    def test_skipping_unavailable_values(self):
        for program in ("mi-calls", "mi-calls-pie"):
            with self.subTest(program=program):
                self.skipping_unavailable_values(
                    os.path.join(STACK_FIXTURES, program))

    def trace_frame_session(self, path):
        """A session on the trace file of a run of PATH, its symbols read
        at the run's addresses."""
        saved, bias = self.saved_run(path)
        s = MiSession(kez_e2e.KEZ, ["-iex", "set architecture i386:x86-64"],
                      self.env, self.cwd)
        self.addCleanup(s.close)
        if bias == 0:
            self.ok(s, "-file-exec-and-symbols " + path)
        rec, _ = s.command("-target-select tfile " + saved)
        self.assertEqual(rec[2], "connected", rec)
        if bias != 0:
            # A trace file does not say where a position-independent
            # program was: its symbols are read at the run's addresses.
            self.ok(s, '-interpreter-exec console "%s"'
                    % add_symbol_file_at(path, bias))
        return s

    def test_entry_values_that_cannot_be_read_are_left_out(self):
        # A trace frame holds no caller to find the values the arguments
        # had on entry in: with the default entry-values setting the
        # arguments are listed as "info args" lists them.
        for program in ("mi-calls", "mi-calls-pie"):
            with self.subTest(program=program):
                s = self.trace_frame_session(
                    os.path.join(STACK_FIXTURES, program))
                self.assertEqual(
                    self.ok(s, "-trace-find frame-number 0")["found"], "1")
                rec, recs = s.command('-interpreter-exec console "bt"')
                bt = "".join(r[3] for r in recs if r[0] == "~")
                self.assertRegex(bt, r"^#0  probe \(p=\.\.\., "
                                 r"wide=<unavailable>\) at ", bt)
                self.assertNotIn("@entry", bt)
                rec, recs = s.command('-interpreter-exec console '
                                      '"info args"')
                self.assertEqual(
                    "".join(r[3] for r in recs if r[0] == "~"),
                    "p = <unavailable>\nwide = <unavailable>\n")
                self.assertEqual(
                    self.ok(s, "-stack-list-arguments 1 0 0")["stack-args"],
                    [("frame", {"level": "0", "args": [
                        {"name": "p", "value": "<unavailable>"},
                        {"name": "wide", "value": "<unavailable>"}]})])

    def skipping_unavailable_values(self, path):
        s = self.trace_frame_session(path)
        self.ok(s, '-interpreter-exec console "set print entry-values no"')
        self.assertEqual(self.ok(s, "-trace-find frame-number 0")["found"],
                         "1")
        # What the frame holds: one byte of copy, one member of local.
        for expression, value in (("*(char *) &copy", "99 'c'"),
                                  ("local.a", "7"),
                                  ("local", "{a = 7, b = <unavailable>}")):
            got = self.ok(s, '-data-evaluate-expression "%s"' % expression)
            self.assertEqual(got["value"], value, expression)
        part = {"name": "local", "value": "{a = 7, b = <unavailable>}"}
        rows = [
            # Without the option everything is listed.
            ("-stack-list-locals 1", "locals",
             [part, {"name": "copy", "value": "<unavailable>"}]),
            ("-stack-list-locals --no-frame-filters 1", "locals",
             [part, {"name": "copy", "value": "<unavailable>"}]),
            # The structure with a member collected stays; the scalar
            # with one byte of eight does not.
            ("-stack-list-locals --skip-unavailable 1", "locals", [part]),
            ("-stack-list-locals --skip-unavailable 2", "locals",
             [{"name": "local", "type": "pair"}]),
            ("-stack-list-variables --skip-unavailable 1", "variables",
             [part]),
            # Arguments not collected at all are left out too.
            ("-stack-list-arguments --skip-unavailable 1 0 0", "stack-args",
             [("frame", {"level": "0", "args": []})]),
            ("-stack-list-arguments 1 0 0", "stack-args",
             [("frame", {"level": "0", "args": [
                 {"name": "p", "value": "<unavailable>"},
                 {"name": "wide", "value": "<unavailable>"}]})]),
        ]
        for command, name, listed in rows:
            self.assertEqual(self.ok(s, command)[name], listed, command)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
