"""End-to-end tests of "save breakpoints": the script written for a set
of breakpoints, and a fresh debugger that reads it back showing the same
breakpoints."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_AGENT_FIXTURES", "")

SETUP = """\
break bump if counter > 7
ignore 1 2
commands 1
  silent
  print counter
end
tbreak main
break agent.c:25
disable 3
watch hits
dprintf bump,"c=%d\\n", counter
"""

EXPECTED = """\
break bump
  condition $bpnum counter > 7
  ignore $bpnum 2
  commands
    silent
    print counter
  end
tbreak main
break agent.c:25
disable $bpnum
watch hits
dprintf bump,"c=%d\\n", counter
"""


class SaveBreakpoints(KezTestCase):
    def kez(self, program, *args):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        argv += list(args)
        argv += [os.path.join(FIXTURES, program)]
        return self.run_kez(*argv, timeout=60)

    def info_breakpoints(self, r):
        out = r.stdout
        return out[out.index("Num "):]

    def test_round_trip(self):
        for program in ("agent", "agent-pie"):
            with self.subTest(program=program):
                setup = self.write(os.path.join(self.cwd, "setup.kez"), SETUP)
                saved = os.path.join(self.cwd, program + ".kez")
                first = self.kez(program, "-x", setup,
                                 "-ex", "save breakpoints " + saved,
                                 "-ex", "info breakpoints")
                self.assertEqual(first.stderr, "")
                with open(saved) as f:
                    self.assertEqual(f.read(), EXPECTED)
                again = self.kez(program, "-ex", "source " + saved,
                                 "-ex", "info breakpoints")
                self.assertEqual(again.stderr, "")
                self.assertEqual(self.info_breakpoints(again),
                                 self.info_breakpoints(first))

    def test_catchpoints_are_saved_as_catchpoints(self):
        # Each catchpoint kind writes its own command; temporary fork, vfork,
        # exec and system-call catchpoints come back permanent.  Read
        # back, the script makes the same catchpoints.
        setup = self.write(os.path.join(self.cwd, "catch.kez"), """\
catch fork
tcatch vfork
catch exec
catch load libm
tcatch unload
catch signal SIGUSR1 SIGINT
catch signal all
catch signal
tcatch throw
catch catch
condition 1 counter > 1
disable 2
""")
        saved = os.path.join(self.cwd, "saved.kez")
        first = self.kez("agent", "-x", setup,
                         "-ex", "save breakpoints " + saved,
                         "-ex", "info breakpoints")
        self.assertEqual(first.stderr, "")
        with open(saved) as f:
            self.assertEqual(f.read(), """\
catch fork
  condition $bpnum counter > 1
catch vfork
disable $bpnum
catch exec
catch load libm
tcatch unload
catch signal SIGUSR1 SIGINT
catch signal all
catch signal
tcatch throw
catch catch
""")
        again = self.kez("agent", "-x", saved, "-ex", "info breakpoints")
        self.assertEqual(again.stderr, "")
        expected = self.info_breakpoints(first).replace(
            "2       catchpoint     del ", "2       catchpoint     keep")
        self.assertEqual(self.info_breakpoints(again), expected)

    def test_default_collect_is_saved_with_tracepoints(self):
        # The setting is part of what every tracepoint collects, so a
        # script with tracepoints sets it again after them; without
        # tracepoints it is not written.
        cases = [
            (("trace bump", "set default-collect counter, hits",
              "break main"),
             "trace bump\nbreak main\nset default-collect counter, hits\n"),
            (("set default-collect counter", "break main"), "break main\n"),
            (("trace bump",), "trace bump\n"),
        ]
        for commands, expected in cases:
            with self.subTest(commands=commands):
                saved = os.path.join(self.cwd, "t.kez")
                args = []
                for c in commands + ("save breakpoints " + saved,):
                    args += ["-ex", c]
                first = self.kez("agent", *args)
                self.assertEqual(first.stderr, "")
                with open(saved) as f:
                    self.assertEqual(f.read(), expected)
        again = self.kez("agent", "-ex", "source " + saved, "-ex",
                         "set default-collect counter, hits", "-ex",
                         "save tracepoints " + saved, "-ex",
                         "info tracepoints")
        with open(saved) as f:
            self.assertEqual(f.read(), "trace bump\n"
                             "set default-collect counter, hits\n")
        self.assertIn("default collect counter, hits \n", again.stdout)

    def test_tilde_and_message(self):
        setup = self.write(os.path.join(self.cwd, "setup.kez"), SETUP)
        # A terminal's "save" names the file it wrote; the tilde is the
        # home directory.
        r = self.kez("agent", "-x", setup, "-ex",
                     "interpreter-exec console \"save breakpoints ~/b.kez\"")
        with open(os.path.join(self.home, "b.kez")) as f:
            self.assertEqual(f.read(), EXPECTED)
        self.assertEqual(r.stderr, "")

    def test_errors(self):
        cases = [
            ("save breakpoints x.kez", "warning: Nothing to save."),
            ("save breakpoints",
             "Argument required (file name in which to save)"),
        ]
        for command, message in cases:
            with self.subTest(command=command):
                r = self.kez("agent", "-ex", command)
                self.assertEqual(r.stderr.strip(), message)
                self.assertFalse(os.path.exists(
                    os.path.join(self.cwd, "x.kez")))
        r = self.kez("agent", "-ex", "break bump", "-ex",
                     "save breakpoints /nonexistent/dir/b.kez")
        self.assertEqual(r.stderr.strip(),
                         "Unable to open file '/nonexistent/dir/b.kez' for "
                         "saving (No such file or directory)")
        r = self.kez("agent", "-ex", "save")
        self.assertIn('"save" must be followed by the name of a save '
                      'subcommand.\n', r.stdout)
        self.assertIn("save breakpoints -- ", r.stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
