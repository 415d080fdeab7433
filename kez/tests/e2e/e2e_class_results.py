"""End-to-end tests of calls and "finish" on small C++ classes whose copy
constructor or destructor is declared: one defaulted in its class leaves
the class trivially copyable, so it travels in registers; one the user
provides (written out, defaulted out of the class, of a member, or
virtual) sends it through memory.  Calls made from expressions and the
values "finish" shows must be what the program itself computes and
prints, with the side effects it sees, natively and over kezstub,
position-dependent and position-independent."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

FIXTURES = os.environ.get("KEZ_INFCALL_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(
    __file__))), "fixtures", "infcall", "class-results.cc")

# The functions in the order the program calls them, with the name of
# the line it prints about each one's result.
FUNCTIONS = [("K::slice", "slice"), ("K::bump", "bump"), ("make", "make"),
             ("take", "take"), ("mkd", "mkd"), ("take_d", "take_d"),
             ("mko", "mko"), ("take_o", "take_o"), ("mkv", "mkv"),
             ("mkm", "mkm"), ("mkp", "mkp")]


def view(text):
    """How kez shows the class S holding TEXT, the program's "STRING,N"."""
    string, n = text.split(",")
    return r'\{d = 0x[0-9a-f]+ "%s", n = %s\}' % (string, n)


class ClassResults:
    kind = ""
    remote = False

    def program(self):
        return os.path.join(FIXTURES, "class-results" + self.kind)

    def printed(self):
        """Each NAME=VALUE the program prints when it runs alone."""
        run = subprocess.run([self.program()], capture_output=True,
                             text=True, timeout=60, cwd=self.cwd)
        self.assertEqual(run.returncode, 0, run.stderr)
        return dict(re.findall(r"(\w+)=(\S+)", run.stdout))

    def session(self, stops, rows):
        commands = ["break " + s for s in stops]
        if self.remote:
            port, _ = self.start_stub(self.program())
            commands = ["target remote 127.0.0.1:%d" % port] + commands
            commands.append("continue")
        else:
            commands.append("run")
        return self.command_rows(self.program(), rows, before=commands)

    def test_calls_pass_and_return_as_the_program_does(self):
        out = self.printed()
        made = out["make"].split(",")[0]
        line = kez_e2e.source_line(SOURCE, "/* all-printed */")
        self.session(["%d" % line], [
            # The class K is left as the program set it: the method runs
            # on k itself, so its increment shows in k.
            ("print k.slice ()", "re: " + view(out["slice"])),
            ("print k.bump ()", "re: " + view(out["bump"])),
            ("print k.count", out["count"]),
            # The function is given the text (the program cleared what it
            # kept before the stop).
            ('print make ("%s")' % made, "re: " + view(out["make"])),
            ("print last_made", r"re: \"%s\", '\\000' <repeats \d+ times>"
             % made),
            ("print take (m)", out["take"]),
            ("print mkd (3)", "{a = %s, b = %s}" % tuple(
                out["mkd"].split(","))),
            ("print take_d (d)", out["take_d"]),
            # Through memory: provided out of the class, by the user, by
            # a member, and a virtual destructor.
            ("print mko (6)", "{a = %s, b = %s}" % tuple(
                out["mko"].split(","))),
            ("print take_o (o)", out["take_o"]),
            ("print mkv (8)", "{v = %s}" % out["mkv"]),
            ("print mkm (9)", "{inner = {v = %s}, k = %s}" % tuple(
                out["mkm"].split(","))),
            ("print mkp (4)", r"re: \{_vptr.P = 0x[0-9a-f]+ <vtable for P"
             r"\+16>, p = %s\}" % out["mkp"]),
            # Each call ran once, and no destructor ran for it.
            ("print calls", str(2 * int(out["calls"]))),
            ("print destroyed", out["destroyed"]),
        ])

    def test_finish_shows_what_each_function_returns(self):
        out = self.printed()
        shown = {
            "slice": view(out["slice"]), "bump": view(out["bump"]),
            "make": view(out["make"]),
            "mkd": r"\{a = %s, b = %s\}" % tuple(out["mkd"].split(",")),
            "mko": r"\{a = %s, b = %s\}" % tuple(out["mko"].split(",")),
            "mkv": r"\{v = %s\}" % out["mkv"],
            "mkm": r"\{inner = \{v = %s\}, k = %s\}" % tuple(
                out["mkm"].split(",")),
            "mkp": r"\{_vptr.P = 0x[0-9a-f]+ <vtable for P\+16>, p = %s\}"
            % out["mkp"],
        }
        rows = []
        for i, (_, name) in enumerate(FUNCTIONS):
            rows.append(("finish", r"re: (?s:.*)Value returned is \$\d+ = %s"
                         % shown.get(name, out.get(name))))
            if i + 1 < len(FUNCTIONS):
                rows.append(("continue", "re: (?s:.*)"))
        rows.append(("print calls", out["calls"]))
        self.session([function for function, _ in FUNCTIONS], rows)


def _make(kind, remote):
    name = "ClassResults%s%s" % ("Pie" if kind else "",
                                 "OverStub" if remote else "Native")
    globals()[name] = type(name, (ClassResults, KezTestCase),
                           {"kind": kind, "remote": remote})


for _kind in ("", "-pie"):
    for _remote in (False, True):
        _make(_kind, _remote)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
