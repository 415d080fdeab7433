"""An interactive session on a pseudo-terminal."""
import os
import sys

import pexpect

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402


class Interactive(KezTestCase):
    def spawn(self, *args):
        child = pexpect.spawn(kez_e2e.KEZ, list(args), cwd=self.cwd, env=self.env,
                              encoding="utf-8", timeout=20)
        self.addCleanup(child.close, force=True)
        return child

    def test_prompt_command_error_and_end_of_input(self):
        child = self.spawn("-nx", "-q")
        child.expect_exact("(kez) ")
        child.sendline("echo hello\\n")
        child.expect_exact("hello")
        child.expect_exact("(kez) ")
        child.sendline("frobnicate")
        child.expect_exact('Undefined command: "frobnicate".  Try "help".')
        child.expect_exact("(kez) ")
        child.sendeof()
        child.expect_exact("quit")
        child.expect(pexpect.EOF)
        child.close()
        self.assertEqual(child.exitstatus, 0)

    def test_unlimited_width_and_height_keep_the_prompt(self):
        # Each way of saying "no limit", then a line longer than the
        # terminal, printed whole.
        child = self.spawn("-nx", "-q")
        child.expect_exact("(kez) ")
        for command in ("set width 0", "set width unlimited",
                        "set height 0", "set width 100000"):
            child.sendline(command)
            child.expect_exact("(kez) ")
        child.sendline("show width")
        child.expect_exact("Number of characters kez thinks are in a line is "
                           "100000.")
        child.expect_exact("(kez) ")
        child.sendline("set width 0")
        child.expect_exact("(kez) ")
        child.sendline("echo " + "x" * 300 + "\\n")
        child.expect_exact("x" * 300 + "\r\n")
        child.expect_exact("(kez) ")

    def test_termination_request_at_the_prompt_ends_the_session(self):
        import signal
        child = self.spawn("-nx", "-q")
        child.expect_exact("(kez) ")
        os.kill(child.pid, signal.SIGTERM)
        child.expect(pexpect.EOF)
        child.close()
        # A session the signal ended fails.
        self.assertEqual(child.exitstatus, 128 + signal.SIGTERM)

    def test_empty_line_repeats(self):
        child = self.spawn("-nx", "-q")
        child.expect_exact("(kez) ")
        child.sendline("echo again\\n")
        child.expect_exact("again")
        child.expect_exact("(kez) ")
        child.sendline("")
        child.expect_exact("again")
        child.expect_exact("(kez) ")
        child.sendline("quit 5")
        child.expect(pexpect.EOF)
        child.close()
        self.assertEqual(child.exitstatus, 5)


    def test_tab_completes_subcommand(self):
        child = self.spawn("-nx", "-q")
        child.expect_exact("(kez) ")
        child.send("show confir\t")
        child.expect_exact("show confirm")
        child.send("\r")
        child.expect_exact("Whether to confirm potentially dangerous operations is on.")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def test_interrupt_at_prompt_and_during_read(self):
        child = self.spawn("-nx", "-q")
        child.expect_exact("(kez) ")
        child.sendintr()
        child.expect_exact("Quit")
        child.expect_exact("(kez) ")
        child.sendline("echo still here\\n")
        child.expect_exact("still here")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def test_continuation_line(self):
        child = self.spawn("-nx", "-q")
        child.expect_exact("(kez) ")
        child.sendline("echo a\\")
        child.sendline("b\\n")
        child.expect_exact("ab")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def test_interactive_mode_setting(self):
        child = self.spawn("-nx", "-q")
        child.expect_exact("(kez) ")
        child.sendline("show interactive-mode")
        child.expect_exact("Debugger's interactive mode is auto (currently on).")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
