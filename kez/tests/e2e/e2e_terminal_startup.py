"""Start-up on a terminal leaves what the terminal shows as it was: no
switch to the alternate screen and back, no clearing, no screenful of
blanks, for each kind of terminal and with or without -batch."""
import os
import re
import subprocess
import sys

import pexpect

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

TERMINALS = ("xterm", "linux", "dumb")

# Readline turns bracketed paste on at its prompt and off when it leaves;
# that changes nothing on the screen.
BRACKETED_PASTE = re.compile(rb"\x1b\[\?2004[hl]")


def capability(term, name):
    """The terminal description's string for capability NAME, or b""."""
    proc = subprocess.run(["tput", "-T", term, name], capture_output=True)
    return proc.stdout if proc.returncode == 0 else b""


class TerminalStartup(KezTestCase):
    def spawn(self, term, *args):
        env = dict(self.env, TERM=term)
        child = pexpect.spawn(kez_e2e.KEZ, list(args), cwd=self.cwd, env=env,
                              timeout=20, dimensions=(30, 100))
        self.addCleanup(child.close, force=True)
        return child

    def assert_screen_untouched(self, term, shown):
        for name in ("smcup", "rmcup", "clear", "ed"):
            sequence = capability(term, name)
            if sequence:
                self.assertNotIn(sequence, shown, f"{term}: {name}")
        self.assertNotIn(b"\x1b[?1049", shown, term)
        self.assertNotIn(b"\x1b[2J", shown, term)
        self.assertNotIn(b" " * 20, shown, term)

    def test_interactive_start_shows_only_the_prompt(self):
        for term in TERMINALS:
            with self.subTest(term=term):
                child = self.spawn(term, "-nx", "-q")
                child.expect_exact(b"(kez) ")
                shown = child.before
                self.assert_screen_untouched(term, shown)
                self.assertEqual(BRACKETED_PASTE.sub(b"", shown), b"")
                child.sendline(b"echo typed\\n")
                child.expect_exact(b"typed\r\n")
                child.expect_exact(b"(kez) ")
                child.sendline(b"quit")
                child.expect(pexpect.EOF)
                self.assert_screen_untouched(term, child.before)
                child.close()
                self.assertEqual(child.exitstatus, 0)

    def test_batch_start_shows_only_the_output(self):
        for term in TERMINALS:
            with self.subTest(term=term):
                child = self.spawn(term, "-nx", "-q", "-batch",
                                   "-ex", "echo hi\\n")
                child.expect(pexpect.EOF)
                self.assert_screen_untouched(term, child.before)
                self.assertEqual(BRACKETED_PASTE.sub(b"", child.before),
                                 b"hi\r\n")
                child.close()
                self.assertEqual(child.exitstatus, 0)

    def test_banner_is_all_that_precedes_the_prompt(self):
        child = self.spawn("xterm", "-nx")
        child.expect_exact(b"(kez) ")
        shown = BRACKETED_PASTE.sub(b"", child.before)
        self.assert_screen_untouched("xterm", shown)
        self.assertNotIn(b"\x1b", shown)
        self.assertIn(b"Copyright", shown)
        child.sendline(b"quit")
        child.expect(pexpect.EOF)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
