"""Long commands at a terminal: a search of symbols whose matching takes
the regular expression library long on each name, and the backtrace of a
deep recursion, each of which would go on for minutes, answer Ctrl-C with
the prompt and a termination request by ending the session; a pattern
whose back-reference the library would match for hours is refused at
once."""
import os
import resource
import signal
import sys

import pexpect

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

FIXTURES = os.environ.get("KEZ_STACK_FIXTURES", "")
# How long the prompt may take to come back on a loaded machine; the
# commands themselves would go on for minutes.
ANSWER = 60
# Every name of the fixture fails to match, each taking the library a
# good part of a second: the search of them all takes minutes.
SLOW_SEARCH = "a.*b"
# The library would try way after way for this back-reference on the
# function named with seventy "a"s: seconds for fourteen, and far longer
# for each "a" more.
BACKREFERENCE = r"[ab]*\(\w\)\?\1*[ab]*\w\?"


def deepest_recursion():
    """The depth of recursion the fixture may reach with the largest stack
    it may have, at most a million calls; the stack limit is raised for
    the programs the test starts."""
    soft, hard = resource.getrlimit(resource.RLIMIT_STACK)
    if hard == resource.RLIM_INFINITY:
        return 1000000
    # A frame of the recursion takes 32 bytes; leave room for the rest.
    return min(1000000, hard // 64)


def raise_stack_limit():
    soft, hard = resource.getrlimit(resource.RLIMIT_STACK)
    resource.setrlimit(resource.RLIMIT_STACK, (hard, hard))


class LongCommands(KezTestCase):
    def session(self, *args):
        child = pexpect.spawn(kez_e2e.KEZ,
                              ["-nx", "-q", "-iex",
                               "set debug-file-directory /nonexistent"]
                              + list(args),
                              cwd=self.cwd, env=self.env, encoding="utf-8",
                              timeout=ANSWER, dimensions=(24, 80),
                              preexec_fn=raise_stack_limit)
        self.addCleanup(child.close, force=True)
        child.expect_exact("(kez) ")
        for command in ("set pagination off", "set confirm off"):
            child.sendline(command)
            child.expect_exact("(kez) ")
        return child

    def search_started(self, program, command):
        """A session on PROGRAM in the middle of COMMAND: the terminal has
        taken the line and the debugger runs it."""
        child = self.session(os.path.join(FIXTURES, program))
        child.sendline(command)
        child.expect_exact(command + "\r\n")
        return child

    def backtrace_started(self, program):
        """A session on PROGRAM stopped at the bottom of the deepest
        recursion it may reach, printing its backtrace."""
        depth = deepest_recursion()
        child = self.session("--args", os.path.join(FIXTURES, program),
                             str(depth))
        child.sendline("break stop_here")
        child.expect_exact("(kez) ")
        child.sendline("run")
        child.expect_exact("Breakpoint 1, stop_here (depth=0)")
        child.expect_exact("(kez) ")
        child.sendline("backtrace")
        # Well into the frames, and far from the last.
        child.expect(r"\n#2000 +0x[0-9a-f]+ in recurse \(n=1999\)")
        return child

    def assert_interrupted(self, child):
        child.sendintr()
        child.expect_exact("Quit")
        child.expect_exact("(kez) ")
        # The session goes on.
        child.sendline("echo still here\\n")
        child.expect_exact("still here")
        child.expect_exact("(kez) ")

    def assert_terminated(self, child):
        os.kill(child.pid, signal.SIGTERM)
        child.expect(pexpect.EOF)
        child.close()
        self.assertEqual(child.exitstatus, 128 + signal.SIGTERM)

    def test_search_answers_ctrl_c(self):
        for program in ("long-names", "long-names-pie"):
            for command in ("info functions " + SLOW_SEARCH,
                            "info variables " + SLOW_SEARCH):
                with self.subTest(program=program, command=command):
                    self.assert_interrupted(
                        self.search_started(program, command))

    def test_search_ends_on_termination_request(self):
        for program in ("long-names", "long-names-pie"):
            with self.subTest(program=program):
                self.assert_terminated(self.search_started(
                    program, "info functions " + SLOW_SEARCH))

    def test_backtrace_answers_ctrl_c(self):
        for program in ("deep", "deep-pie"):
            with self.subTest(program=program):
                self.assert_interrupted(self.backtrace_started(program))

    def test_backtrace_ends_on_termination_request(self):
        for program in ("deep", "deep-pie"):
            with self.subTest(program=program):
                self.assert_terminated(self.backtrace_started(program))

    def test_backreference_after_a_repetition_is_refused_at_once(self):
        for program in ("long-names", "long-names-pie"):
            for command in ("info functions", "info types",
                            "info variables"):
                with self.subTest(program=program, command=command):
                    child = self.session(os.path.join(FIXTURES, program))
                    child.sendline("%s %s" % (command, BACKREFERENCE))
                    child.expect_exact(
                        "Invalid regexp (Back reference in or after a "
                        "repetition (too slow to match)): " + BACKREFERENCE)
                    child.expect_exact("(kez) ")
                    # An ordinary back-reference still matches.
                    child.sendline(r"info functions ^\(a\)\1a")
                    child.expect_exact("int " + "a" * 70 + "(int);")
                    child.expect_exact("(kez) ")


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
