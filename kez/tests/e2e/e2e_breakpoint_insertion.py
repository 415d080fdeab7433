"""End-to-end tests of when breakpoints sit in the program's memory:
"set breakpoint always-inserted" keeps them there while the program is
stopped, and "set breakpoint auto-hw" places breakpoints over read-only
memory regions as hardware breakpoints, which leave memory untouched.
The program's memory is read beside the debugger, from /proc."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "nonlocal", "jump.c")
PROMPT = r"\(kez\) "


def line_of(marker):
    with open(SOURCE) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


def program_byte(pid, address):
    with open("/proc/%d/mem" % pid, "rb") as mem:
        mem.seek(address)
        return mem.read(1)[0]


class Insertion(KezTestCase):
    def session(self, program):
        import pexpect
        child = pexpect.spawn(kez_e2e.KEZ,
                              ["-nx", "-iex",
                               "set debug-file-directory /nonexistent",
                               os.path.join(FIXTURES, program)],
                              env=self.env, cwd=self.cwd, timeout=30,
                              encoding="utf-8")
        child.expect(PROMPT)
        return child

    def command(self, child, text):
        child.sendline(text)
        child.expect(PROMPT)
        return child.before

    def breakpoint_at(self, child, location):
        out = self.command(child, "break " + location)
        return int(re.search(r"Breakpoint \d+ at (0x[0-9a-f]+)", out)
                   .group(1), 16)

    def original_byte(self, child, address):
        # The debugger shows memory as the program has it, without its
        # own breakpoint instructions.
        out = self.command(child, "x/1xb %#x" % address)
        return int(re.search(r":\s+(0x[0-9a-f]{2})", out).group(1), 16)

    def pid_of(self, child):
        out = self.command(child, "info inferiors")
        return int(re.search(r"process (\d+)", out).group(1))

    def test_always_inserted_keeps_breakpoints_in_a_stopped_program(self):
        for program in ("jump", "jump-pie"):
            with self.subTest(program=program):
                child = self.session(program)
                try:
                    out = self.command(child,
                                       "show breakpoint always-inserted")
                    self.assertIn("Always inserted breakpoint mode is auto "
                                  "(currently off).", out)
                    self.command(child, "break main")
                    self.command(child, "run")
                    pid = self.pid_of(child)
                    here = self.breakpoint_at(
                        child, str(line_of("call-longjmp")))
                    later = self.breakpoint_at(
                        child, str(line_of("call-siglongjmp")))
                    self.command(child, "continue")
                    # Off: a stopped program holds its own code.
                    self.assertEqual(program_byte(pid, later),
                                     self.original_byte(child, later))
                    self.assertEqual(program_byte(pid, here),
                                     self.original_byte(child, here))
                    out = self.command(
                        child, "set breakpoint always-inserted on")
                    out = self.command(child,
                                       "show breakpoint always-inserted")
                    self.assertIn("Always inserted breakpoint mode is on.",
                                  out)
                    self.command(child, "next")
                    # On: the breakpoint instruction stays while stopped,
                    # yet the debugger still shows the program's byte.
                    self.assertEqual(program_byte(pid, later), 0xcc)
                    self.assertNotEqual(self.original_byte(child, later),
                                        0xcc)
                    out = self.command(child, "continue")
                    self.assertIn("Breakpoint 3, main ()", out)
                    self.command(child, "delete 3")
                    self.assertNotEqual(program_byte(pid, later), 0xcc)
                    child.sendline("kill")
                    child.expect(r"\(y or n\) ")
                    child.sendline("y")
                    child.expect(PROMPT)
                    child.sendline("quit")
                finally:
                    child.close(force=True)

    def test_auto_hw_over_read_only_memory(self):
        for program in ("jump", "jump-pie"):
            with self.subTest(program=program):
                child = self.session(program)
                try:
                    out = self.command(child, "show breakpoint auto-hw")
                    self.assertIn("Automatic usage of hardware breakpoints "
                                  "is on.", out)
                    self.command(child, "break main")
                    self.command(child, "run")
                    pid = self.pid_of(child)
                    self.command(child, "set breakpoint always-inserted on")
                    target = self.breakpoint_at(
                        child, str(line_of("call-siglongjmp")))
                    self.command(child, "delete 2")
                    self.command(child, "mem %#x %#x ro"
                                 % (target, target + 1))
                    out = self.command(child, "break *%#x" % target)
                    self.assertIn("Note: automatically using hardware "
                                  "breakpoints for read-only addresses.",
                                  out)
                    # A hardware breakpoint writes nothing, and stops the
                    # program all the same.
                    self.assertNotEqual(program_byte(pid, target), 0xcc)
                    out = self.command(child, "continue")
                    self.assertRegex(out, r"Breakpoint 3, (0x[0-9a-f]+ in )?"
                                     r"main \(\)")
                    out = self.command(child, "print $pc == %#x" % target)
                    self.assertIn("= 1", out)
                    # Without it: a warning, and a software breakpoint.
                    self.command(child, "delete 3")
                    self.command(child, "set breakpoint auto-hw off")
                    out = self.command(child, "show breakpoint auto-hw")
                    self.assertIn("Automatic usage of hardware breakpoints "
                                  "is off.", out)
                    here = self.breakpoint_at(child,
                                              str(line_of("done-line")))
                    self.command(child, "delete 4")
                    self.command(child, "mem %#x %#x ro" % (here, here + 1))
                    out = self.command(child, "break *%#x" % here)
                    self.assertIn("warning: cannot set software breakpoint "
                                  "at readonly address %#x" % here, out)
                    child.sendline("kill")
                    child.expect(r"\(y or n\) ")
                    child.sendline("y")
                    child.expect(PROMPT)
                    child.sendline("quit")
                finally:
                    child.close(force=True)

    def test_breakpoint_on_the_programs_own_trap_is_permanent(self):
        trap_src = os.path.join(os.path.dirname(SOURCE), "trap.c")
        with open(trap_src) as f:
            trap_line = [n for n, t in enumerate(f, 1)
                         if "/* trap-line */" in t][0]
        for program in ("trap", "trap-pie"):
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                alone = subprocess.run([path], capture_output=True,
                                       text=True, timeout=30)
                self.assertEqual(alone.stdout, "hits 3\n")
                p = self.run_kez(
                    "-batch", "-nx", "-iex",
                    "set debug-file-directory /nonexistent",
                    "-ex", "break *trap_here", "-ex", "info breakpoints",
                    "-ex", "run", "-ex", "info symbol $pc",
                    "-ex", "x/1xb $pc", "-ex", "continue",
                    "-ex", "disable 1", "-ex", "continue",
                    "-ex", "info breakpoints", "-ex", "continue",
                    path, timeout=60)
                out = p.stdout
                # Listed as not enabled: it is never inserted nor removed.
                self.assertRegex(out, r"\n1\s+breakpoint\s+keep n\s+0x")
                stops = re.findall(r"\nBreakpoint 1, (?:0x[0-9a-f]+ in )?main "
                                   r"\(\) at \S*trap\.c:%d\n" % trap_line,
                                   out)
                self.assertEqual(len(stops), 3, out)
                # The stop is at the instruction itself.
                self.assertRegex(out, r"\nmain \+ \d+ in section \.text")
                self.assertIn(":\t0xcc\n", out)
                # "disable" leaves it as it is.
                self.assertIn("breakpoint already hit 3 times", out)
                # Each stop steps past the instruction, which the program
                # therefore never sees trap.
                self.assertIn("hits 0\n", out)
                self.assertRegex(out, r"\[Inferior 1 \(process \d+\) "
                                 r"exited normally\]")
                self.assertNotIn("SIGTRAP", out)

    def test_forked_child_runs_free_of_the_parents_breakpoints(self):
        # The child is not debugged: it must not inherit the breakpoint
        # instructions in the code it shares with the parent.
        fork_src = os.path.join(os.path.dirname(SOURCE), "fork.c")
        with open(fork_src) as f:
            parent_line = [n for n, t in enumerate(f, 1)
                           if "/* parent-work */" in t][0]
        for program in ("fork", "fork-pie"):
            with self.subTest(program=program):
                path = os.path.join(FIXTURES, program)
                p = self.run_kez(
                    "-batch", "-nx", "-iex",
                    "set debug-file-directory /nonexistent",
                    "-ex", "break work", "-ex", "run", "-ex", "bt",
                    "-ex", "continue", path, timeout=60)
                out = p.stdout
                self.assertIn("child exited 5\n", out)
                self.assertRegex(out, r"\nBreakpoint 1, work \(n=1\) at "
                                 r"\S*fork\.c:\d+\n")
                self.assertRegex(out, r"\n#1  0x[0-9a-f]+ in main \(\) at "
                                 r"\S*fork\.c:%d\n" % parent_line)
                self.assertRegex(out, r"\[Inferior 1 \(process \d+\) "
                                 r"exited normally\]")


class ForkAndExecSettings(KezTestCase):
    def test_settings_and_their_texts(self):
        cases = [
            ("follow-fork-mode", None,
             'Debugger response to a program call of fork or vfork is '
             '"parent".'),
            ("follow-fork-mode", "child",
             'Debugger response to a program call of fork or vfork is '
             '"child".'),
            ("detach-on-fork", None,
             "Whether kez will detach the child of a fork is on."),
            ("detach-on-fork", "off",
             "Whether kez will detach the child of a fork is off."),
            ("follow-exec-mode", None, 'Follow exec mode is "same".'),
            ("follow-exec-mode", "new", 'Follow exec mode is "new".'),
        ]
        for name, value, text in cases:
            with self.subTest(name=name, value=value):
                argv = ["-batch", "-nx"]
                if value is not None:
                    argv += ["-ex", "set %s %s" % (name, value)]
                argv += ["-ex", "show " + name]
                p = self.run_kez(*argv, timeout=30)
                self.assertEqual(p.stdout, text + "\n")
                self.assertEqual(p.stderr, "")
        p = self.run_kez("-batch", "-nx", "-ex",
                         "set follow-fork-mode sideways", timeout=30)
        self.assertIn('Undefined item: "sideways".', p.stderr)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
