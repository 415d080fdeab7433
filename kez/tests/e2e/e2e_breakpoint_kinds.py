"""End-to-end tests of breakpoint kinds on real processes: ranged
hardware breakpoints ("break-range") where no target here can place them,
the DBX-compatible "stop in" and "stop at", the dynamic-printf styles
(the debugger's printf, a call of the program's own function, and the
stub's agent printing without stopping the program), the check of the
hardware breakpoint resources when a hardware breakpoint is enabled, and
the breakpoints of shared-library code that went away."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_BPKIND_FIXTURES", "")
SOURCES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                       "fixtures", "bpkinds")
PRINTING = ("printing", "printing-pie")
GONE = ("gone", "gone-pie")


def line_of(source, marker):
    with open(os.path.join(SOURCES, source)) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


# The values "step" sees: counter starts at 3 and each call adds its
# argument 0, 1, 2, 3 before the line after the breakpoint's.
STEP_LINES = ["n=0 counter=3", "n=1 counter=3", "n=2 counter=4",
              "n=3 counter=6"]


class BreakpointKinds(KezTestCase):
    def kez(self, program, *commands, options=()):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"] + list(options)
        for c in commands:
            argv += ["-ex", c]
        argv.append(os.path.join(FIXTURES, program))
        return self.run_kez(*argv, timeout=120)

    def remote(self, program, *commands, stub_stays=False):
        """kez on PROGRAM run by kezstub; the session and everything the
        stub and the program wrote.  With STUB_STAYS the stub, which
        keeps the process once the debugger left, is ended first."""
        path = os.path.join(FIXTURES, program)
        port, stub = self.start_stub(path)
        r = self.kez(program, "target remote 127.0.0.1:%d" % port,
                     *commands)
        if stub_stays:
            stub.kill()
        stub_out = stub.communicate(timeout=120)[0].decode()
        return r, stub_out

    # -- break-range ---------------------------------------------------

    def test_ranged_breakpoints_are_refused_where_no_target_places_them(self):
        refusal = "This target does not support hardware ranged breakpoints."
        for program in PRINTING:
            with self.subTest(program=program, target="none"):
                r = self.kez(program, "break-range step, +1",
                             "break-range *0x1000, *0x1000",
                             "info breakpoints")
                self.assertEqual(r.stderr, (refusal + "\n") * 2)
                self.assertIn("No breakpoints or watchpoints.", r.stdout)
            with self.subTest(program=program, target="native"):
                r = self.kez(program, "break main", "run",
                             "break-range step, +1", "info breakpoints",
                             "continue")
                self.assertEqual(r.stderr, refusal + "\ndone\n")
                self.assertNotIn("\n2 ", r.stdout)
                self.assertIn("exited normally", r.stdout)
            with self.subTest(program=program, target="remote"):
                r, _ = self.remote(program, "break-range step, +1",
                                   "break-range", "kill")
                self.assertEqual(r.stderr, (refusal + "\n") * 2)

    # -- DBX compatibility -------------------------------------------

    def test_stop_in_and_stop_at_in_dbx_mode(self):
        usage_in = "Usage: stop in <function | address>\n"
        usage_at = "Usage: stop at <line>\n"
        body = line_of("printing.c", "step-body")
        for program in PRINTING:
            with self.subTest(program=program):
                r = self.kez(program, "stop", "stop in", "stop at",
                             "stop in 12", "stop in printing.c:step",
                             "stop at *main", "stop at step",
                             "stop at main::x", "stop in step",
                             "stop at %d" % body,
                             "stop at printing.c:%d" % body,
                             "stop in *main", "run", "info breakpoints",
                             options=["--dbx"])
                self.assertEqual(r.stderr, "")
                self.assertTrue(r.stdout.startswith(
                    "Specify the type of breakpoint to set.\n" + usage_in
                    + "       stop at <line>\n" + usage_in + usage_at
                    + usage_in * 2 + usage_at * 3), r.stdout)
                # "stop in step", "stop at LINE" and "stop at FILE:LINE"
                # all name the first line of step's body.
                for number in (1, 2, 3):
                    self.assertRegex(r.stdout,
                                     r"\nBreakpoint %d at 0x[0-9a-f]+: file "
                                     r"\S*printing\.c, line %d\.\n"
                                     % (number, body))
                self.assertRegex(r.stdout, r"\nBreakpoint 4 at 0x[0-9a-f]+: "
                                 r"file \S*printing\.c, line \d+\.\n")
                # The program stops first where "stop in *main" put one.
                self.assertRegex(r.stdout, r"\nBreakpoint 4, (0x[0-9a-f]+ in"
                                 r" )?main \(\)")
                self.assertRegex(r.stdout, r"\n3\s+breakpoint\s+keep y\s+")
        # Without --dbx, "stop" is only the hook of every stop.
        r = self.kez("printing", "stop in step", "info breakpoints")
        self.assertEqual(r.stderr, "")
        self.assertIn("No breakpoints or watchpoints.", r.stdout)

    # -- dynamic printf styles ----------------------------------------

    DPRINTF = 'dprintf step,"n=%d counter=%d\\n", n, counter'

    @staticmethod
    def printed(text):
        return [line for line in text.splitlines() if line.startswith("n=")]

    def test_dprintf_styles_on_a_native_process(self):
        for program in PRINTING:
            with self.subTest(program=program, style="kez"):
                r = self.kez(program, "show dprintf-style",
                             "show dprintf-function", "show dprintf-channel",
                             "show disconnected-dprintf", self.DPRINTF,
                             "run")
                self.assertEqual(r.stderr, "done\n")
                self.assertIn('dynamic printf is "kez".', r.stdout)
                self.assertIn('dynamic printf is "printf".', r.stdout)
                self.assertIn("kez disconnects is on.", r.stdout)
                self.assertEqual(self.printed(r.stdout), STEP_LINES)
            with self.subTest(program=program, style="call"):
                # The program's printf writes to its own buffered output,
                # flushed before its last line.
                r = self.kez(program, "set dprintf-style call", self.DPRINTF,
                             "run")
                self.assertEqual(r.stderr, "done\n")
                out = r.stdout.splitlines()
                self.assertEqual(self.printed(r.stdout), STEP_LINES)
                self.assertLess(out.index(STEP_LINES[-1]),
                                out.index("total=22"))
            with self.subTest(program=program, style="call to stderr"):
                r = self.kez(program, "set dprintf-style call",
                             "set dprintf-function fprintf",
                             "set dprintf-channel stderr", self.DPRINTF,
                             "run")
                self.assertEqual(r.stderr, "\n".join(STEP_LINES)
                                 + "\ndone\n")
                self.assertEqual(self.printed(r.stdout), [])
                self.assertIn("total=22", r.stdout)
            with self.subTest(program=program, style="agent"):
                # No agent runs in a native process: the debugger prints.
                r = self.kez(program, "set dprintf-style agent", self.DPRINTF,
                             "run")
                self.assertEqual(r.stderr, "warning: Target cannot run "
                                 "dprintf commands, falling back to KEZ "
                                 "printf\ndone\n")
                self.assertEqual(self.printed(r.stdout), STEP_LINES)

    def test_dprintf_follows_the_settings_at_once(self):
        commands = ("info breakpoints 1", "set dprintf-style call",
                    "info breakpoints 1", "set dprintf-channel stderr",
                    "set dprintf-function fprintf", "info breakpoints 1",
                    "set dprintf-channel", "info breakpoints 1",
                    "set dprintf-style kez", "info breakpoints 1")
        r = self.kez("printing", self.DPRINTF, 'dprintf main,"m\\n"',
                     *commands)
        self.assertEqual(r.stderr, "")
        lines = [line.strip() for line in r.stdout.splitlines()
                 if line.startswith("        ")]
        fmt = '"n=%d counter=%d\\n", n, counter'
        self.assertEqual(lines, [
            "printf " + fmt,
            "call (void) printf (%s)" % fmt,
            "call (void) fprintf (stderr,%s)" % fmt,
            "call (void) fprintf (%s)" % fmt,
            "printf " + fmt])
        # The second dynamic printf followed too.
        r = self.kez("printing", self.DPRINTF, 'dprintf main,"m\\n"',
                     "set dprintf-style call", "info breakpoints 2")
        self.assertIn('call (void) printf ("m\\n")', r.stdout)

    def test_dprintf_call_without_a_function_is_refused(self):
        r = self.kez("printing", "set dprintf-style call",
                     "set dprintf-function", self.DPRINTF,
                     'dprintf step,n', "info breakpoints")
        self.assertEqual(r.stderr, "No function supplied for dprintf call\n"
                         "Bad format string, missing '\"'.\n")
        self.assertIn("No breakpoints or watchpoints.", r.stdout)

    def test_agent_style_prints_in_the_stub_without_stopping(self):
        for program in PRINTING:
            for persist in ("on", "off"):
                with self.subTest(program=program, persist=persist):
                    r, stub = self.remote(
                        program, "set dprintf-style agent",
                        "set disconnected-dprintf " + persist,
                        self.DPRINTF, "info breakpoints",
                        "set debug remote 1", "continue")
                    out = r.stdout + r.stderr
                    # The printf goes to the stub as the command of the
                    # breakpoint, persistent or not.
                    self.assertRegex(out, r"\$Z0,[0-9a-f]+,1;cmds:%d,"
                                     r"X[0-9a-f]+,[0-9a-f]+#"
                                     % (persist == "on"))
                    self.assertIn('        agent-printf "n=%d counter=%d'
                                  '\\n", n, counter', r.stdout)
                    # The program never stopped: the stub printed.
                    self.assertIn("exited normally", r.stdout)
                    self.assertNotIn("Breakpoint 1,", r.stdout)
                    self.assertEqual(self.printed(r.stdout), [])
                    self.assertEqual(self.printed(stub), STEP_LINES)

    def test_agent_printf_the_stub_cannot_be_given(self):
        # The format and arguments are compiled for the agent when the
        # breakpoint is inserted, as the program resumes: a malformed one
        # fails that insertion and the program stays where it is.
        # The file keeps the C library's own "step" out: it would be a
        # second location, whose insertion fails too.
        cases = (('dprintf printing.c:step,"abc',
                  "Bad format string, non-terminated '\"'."),
                 ('dprintf printing.c:step,"a" x', "Invalid argument syntax"),
                 ('dprintf printing.c:step,"%d\\n", nosuch',
                  'No symbol "nosuch" in current context.'))
        commands = ["set dprintf-style agent"]
        for command, _ in cases:
            commands += [command, "continue", "delete"]
        r, _ = self.remote("printing", *commands, "kill")
        self.assertEqual(r.stderr, "".join(
            "Warning:\nCannot insert breakpoint %d: %s\n\n" % (n, message)
            for n, (_, message) in enumerate(cases, 1)))

    def test_agent_dprintf_sharing_its_place_with_a_breakpoint(self):
        # The ordinary breakpoint must see its hits: the stub gets no
        # command for that place and reports every stop there.
        for program in PRINTING:
            with self.subTest(program=program):
                r, stub = self.remote(program, "set dprintf-style agent",
                                      self.DPRINTF, "break main",
                                      "set debug remote 1", "continue",
                                      "break step if n == 2", "continue",
                                      "set debug remote 0", "print n",
                                      "kill")
                out = r.stdout + r.stderr
                # Alone, the printf went to the stub; with the breakpoint
                # beside it, the place is inserted again without it.
                packets = re.findall(r"\$Z0,([0-9a-f]+),1([^#]*)#", out)
                place = [a for a, cmds in packets if cmds][0]
                here = [cmds for a, cmds in packets if a == place]
                self.assertGreaterEqual(len(here), 2, out)
                self.assertTrue(here[0].startswith(";cmds:1,X"), out)
                self.assertEqual(here[-1], "")
                self.assertRegex(r.stdout, r"\nBreakpoint 3, step \(n=2\)")
                self.assertIn("$1 = 2\n", r.stdout)

    def test_persistent_agent_dprintf_outlives_the_debugger(self):
        for persist in ("on", "off"):
            with self.subTest(persist=persist):
                r, stub = self.remote("printing", "set dprintf-style agent",
                                      "set disconnected-dprintf " + persist,
                                      "set breakpoint always-inserted on",
                                      self.DPRINTF, "set debug remote 1",
                                      "detach", stub_stays=persist == "on")
                out = r.stdout + r.stderr
                # A persistent printf stays in the stub when the debugger
                # detaches; the stub keeps the process for it.
                if persist == "on":
                    self.assertNotIn("$z0,", out)
                    self.assertIn("Persistent commands are present, leaving "
                                  "kezstub attached to the process", stub)
                else:
                    self.assertIn("$z0,", out)
                    self.assertIn("Detaching from process", stub)
                    self.assertEqual(self.printed(stub), [])
                    self.assertIn("total=22", stub)

    # -- hardware breakpoint resources ----------------------------------

    def test_enabling_a_hardware_breakpoint_checks_the_resources(self):
        no_support = "No hardware breakpoint support in the target."
        exceeds = "Hardware breakpoints used exceeds limit."
        for program in PRINTING:
            with self.subTest(program=program, target="native"):
                # Once the process is gone, no target can place it.
                r = self.kez(program, "break main", "run", "hbreak step",
                             "disable 2", "kill", "enable 2",
                             "info breakpoints 2")
                self.assertEqual(r.stderr, no_support + "\n")
                self.assertRegex(r.stdout, r"\n2\s+hw breakpoint\s+keep n\s")
            with self.subTest(program=program, target="remote"):
                r, _ = self.remote(program,
                                   "set remote hardware-breakpoint-limit 1",
                                   "hbreak step", "hbreak main", "disable 1",
                                   "hbreak main", "enable 1",
                                   "info breakpoints", "disable 2",
                                   "enable 1", "info breakpoints",
                                   "set remote hardware-breakpoint-limit 0",
                                   "disable 1", "enable 1", "kill")
                # (kezstub places no hardware breakpoints: each insertion
                # fails too, which is not what is checked here.)
                refusals = [line for line in r.stderr.splitlines()
                            if line in (exceeds, no_support)]
                self.assertEqual(refusals, [exceeds, exceeds, no_support])
                listings = r.stdout.split("Num ")
                self.assertRegex(listings[1],
                                 r"\n1\s+hw breakpoint\s+keep n\s")
                self.assertRegex(listings[1],
                                 r"\n2\s+hw breakpoint\s+keep y\s")
                # With the other one disabled, it is enabled.
                self.assertRegex(listings[2],
                                 r"\n1\s+hw breakpoint\s+keep y\s")

    # -- shared-library code that went away -----------------------------

    def test_insertion_in_library_code_that_went_away(self):
        # The program unmaps the page of gone_fn while its library stays
        # loaded.  A breakpoint there cannot be inserted: it waits for the
        # library instead of failing, which is told only with the other
        # failure of the same insertion.
        for program in GONE:
            with self.subTest(program=program):
                r = self.kez(program, "break marker", "run", "break *0x1",
                             "break *gone_fn", "continue",
                             "info breakpoints", "delete 2", "continue",
                             "continue")
                self.assertEqual(r.stderr, (
                    "Warning:\nCannot insert breakpoint 2.\n"
                    "Cannot access memory at address 0x1\n"
                    "Cannot insert breakpoint 3.\n"
                    "Temporarily disabling shared library breakpoints:\n"
                    "breakpoint #3\n\n"))
                self.assertRegex(r.stdout, r"\n3\s+breakpoint\s+keep y\s+"
                                 r"<PENDING>\s+\*gone_fn\n")
                self.assertEqual(r.stdout.count("\nBreakpoint 1, marker"), 2)
                self.assertIn("exited normally", r.stdout)

    def test_library_code_going_away_under_an_inserted_breakpoint(self):
        # gone_fn's breakpoint was in the program when its page went: it
        # counts as taken out, and then waits for the library.
        for program in GONE:
            with self.subTest(program=program):
                r = self.kez(program, "break main", "run", "break gone_fn",
                             "break marker", "continue", "continue",
                             "continue", "info breakpoints 2", "continue")
                self.assertEqual(r.stderr, "")
                self.assertNotIn("Cannot remove breakpoints", r.stdout)
                self.assertRegex(r.stdout, r"\nBreakpoint 2, "
                                 r"(0x[0-9a-f]+ in )?gone_fn \(\)")
                self.assertEqual(r.stdout.count("\nBreakpoint 3, marker"), 2)
                self.assertRegex(r.stdout, r"\n2\s+breakpoint\s+keep y\s+"
                                 r"<PENDING>\s+gone_fn\n")
                self.assertIn("exited normally", r.stdout)

    def test_removing_a_user_loaded_library_keeps_its_breakpoints(self):
        lib = os.path.join(FIXTURES, "libgone.so")
        r = self.run_kez("-batch", "-nx", "-iex",
                         "set debug-file-directory /nonexistent",
                         "-ex", "add-symbol-file %s 0x200000" % lib,
                         "-ex", "break kept_fn", "-ex",
                         "remove-symbol-file " + lib, "-ex",
                         "info breakpoints", "-ex",
                         "add-symbol-file %s 0x300000" % lib, "-ex",
                         "info breakpoints")
        self.assertEqual(r.stderr, "")
        listings = r.stdout.split("Num ")
        self.assertRegex(listings[1], r"\n1\s+breakpoint\s+keep y\s+"
                         r"<PENDING>\s+kept_fn\n")
        self.assertRegex(listings[2], r"\n1\s+breakpoint\s+keep y\s+"
                         r"0x0+3[0-9a-f]{5} in kept_fn at ")


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
