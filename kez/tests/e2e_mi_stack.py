"""The machine interface's stack listings through Python frame filters
(fixtures/python/mi_framefilter.py on pyfix.c: a folded frame, a renamed
function, an argument the filter makes up) compared with the console's
backtrace and with the listings made without filters.  Plain and
position-independent programs."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402
from e2e_mi import MiSession, fields, run_to_breakpoint  # noqa: E402

TESTS = os.path.dirname(os.path.abspath(__file__))
PYTHON_FIXTURES = os.environ.get("KEZ_PYTHON_FIXTURES", "")
FILTER = os.path.join(TESTS, "fixtures", "python", "mi_framefilter.py")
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


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
