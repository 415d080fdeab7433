"""The Python prompt and the prompt hook on a pseudo-terminal."""
import os
import sys

import pexpect

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402


class PythonInteractive(KezTestCase):
    def spawn(self, *args):
        child = pexpect.spawn(kez_e2e.KEZ, list(args), cwd=self.cwd,
                              env=self.env, encoding="utf-8", timeout=20)
        self.addCleanup(child.close, force=True)
        return child

    def test_interactive_prompt_reads_through_the_debugger(self):
        child = self.spawn("-nx", "-q")
        child.expect_exact("(kez) ")
        child.sendline("python-interactive")
        child.expect_exact(">>> ")
        child.sendline("6 * 7")
        child.expect_exact("42")
        child.expect_exact(">>> ")
        child.sendline("x = input('name? ')")
        child.expect_exact("name? ")
        child.sendline("kez")
        child.expect_exact(">>> ")
        child.sendline("print(x.upper())")
        child.expect_exact("KEZ")
        child.expect_exact(">>> ")
        # End of input ends the Python prompt, not the debugger.
        child.sendeof()
        child.expect_exact("(kez) ")
        child.sendline("echo back\\n")
        child.expect_exact("back")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def test_python_lines_leave_the_debugger_buffer_alone(self):
        # The lines read for Python come from the debugger's own line
        # buffer, which stays in use for the debugger's next commands;
        # valgrind sees any use of it after it was freed.
        child = pexpect.spawn("valgrind", ["-q", "--error-exitcode=97",
                                           kez_e2e.KEZ, "-nx", "-q"],
                              cwd=self.cwd, env=self.env, encoding="utf-8",
                              timeout=120)
        self.addCleanup(child.close, force=True)
        child.expect_exact("(kez) ")
        child.sendline("python-interactive")
        child.expect_exact(">>> ")
        for n in range(3):
            child.sendline("x = %d * 7" % n)
            child.expect_exact(">>> ")
        child.sendeof()
        child.expect_exact("(kez) ")
        child.sendline("python print(x + 1)")
        child.expect_exact("15")
        child.expect_exact("(kez) ")
        child.sendline("echo after the prompt\\n")
        child.expect_exact("after the prompt")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)
        child.close()
        self.assertEqual(child.exitstatus, 0, child.before)

    def test_prompt_hook(self):
        child = self.spawn("-nx", "-q")
        child.expect_exact("(kez) ")
        child.sendline("python import kez; kez.prompt_hook = "
                       "lambda p: '[py] ' + p")
        child.expect_exact("[py] (kez) ")
        child.sendline("python kez.prompt_hook = lambda p: 42")
        child.expect_exact("Python Exception <class 'RuntimeError'> Return "
                           "from prompt_hook must be either a Python string, "
                           "or None: ")
        child.expect_exact("[py] (kez) ")
        child.sendline("python kez.prompt_hook = None")
        child.expect_exact("[py] (kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def test_posted_events_run_later_in_order(self):
        child = self.spawn("-nx", "-q")
        child.expect_exact("(kez) ")
        # Two callables posted by one command run after it, in order; an
        # error in the first is swallowed.
        child.sendline('python kez.post_event(lambda: 1 / 0); '
                       'kez.post_event(lambda: print("first")); '
                       'kez.post_event(lambda: print("second")); '
                       'print("posted")')
        child.expect_exact("posted\r\n")
        child.expect_exact("first\r\nsecond\r\n")
        child.sendline("python kez.post_event(3)")
        child.expect_exact("Posted event is not callable")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def test_interrupt_reaches_python(self):
        child = self.spawn("-nx", "-q")
        child.expect_exact("(kez) ")
        # The loop says when it starts; the interrupt comes after that.
        child.sendline('python print("loop" + "ing"); '
                       'exec("while True: pass")')
        child.expect_exact("looping\r\n")
        child.sendintr()
        child.expect_exact("Python Exception <class 'KeyboardInterrupt'>")
        child.expect_exact("Error while executing Python code.")
        child.expect_exact("(kez) ")
        child.sendline("python print('still here')")
        child.expect_exact("still here")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
