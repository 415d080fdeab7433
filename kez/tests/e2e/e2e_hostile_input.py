"""Bad and oversized input given to the debugger: ordinary errors, bounded
time and memory, no crash, and nothing leaked at exit."""
import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402
from run_control_threads import blocked_in  # noqa: E402

# The system call that opens a file (x86-64).
SYS_OPENAT = 257


class HostileInput(KezTestCase):
    def batch(self, *commands, timeout=60):
        args = ["-batch", "-nx"]
        for c in commands:
            args += ["-ex", c]
        return self.run_kez(*args, timeout=timeout)

    def assert_no_crash(self, p):
        self.assertGreaterEqual(p.returncode, 0, p.stderr)
        self.assertNotIn("internal-error", p.stderr)
        self.assertNotIn("A problem internal to KEZ", p.stderr)

    def test_printf_width_and_precision_that_cannot_be_formatted(self):
        p = self.batch('printf "%2147483648d\\n", 1',
                       'printf "%.2147483648d\\n", 1',
                       'printf "%5d|\\n", 7')
        self.assert_no_crash(p)
        self.assertIn('Unable to format "%2147483648d"', p.stderr)
        self.assertIn('Unable to format "%.2147483648d"', p.stderr)
        self.assertEqual(p.stdout, "    7|\n")

    def test_long_left_associated_expressions(self):
        cases = [
            # (terms, expected output or None for the depth error)
            (999, "$1 = 999\n"),
            (10000, None),
        ]
        for terms, expected in cases:
            p = self.batch("print " + "+".join(["1"] * terms))
            self.assert_no_crash(p)
            if expected is None:
                self.assertIn("Expression too complex to evaluate.", p.stderr)
            else:
                self.assertEqual(p.stdout, expected)

    def test_parsing_is_linear(self):
        # 100,000 terms: the quadratic parser took minutes; the parse is
        # done by "sizeof", which needs only the type of the expression,
        # and the depth limit then ends the evaluation.
        script = self.write(os.path.join(self.tmp, "long.kez"),
                            "print sizeof(" + "+".join(["1"] * 100000) + ")\n")
        p = self.run_kez("-batch", "-nx", "-x", script, timeout=30)
        self.assert_no_crash(p)
        self.assertIn("Expression too complex to evaluate.", p.stderr)

    def test_counts_and_sizes_that_do_not_fit(self):
        p = self.batch("x/2147483648xb 0",
                       "x/99999999999999999999xb 0",
                       "print sizeof(char[4294967295])",
                       "print sizeof(char[4294967296])",
                       "print sizeof(int[1073741824])",
                       "print sizeof(int (*)[1073741824])",
                       # Past the largest signed count as well.
                       "print sizeof(char[9223372036854775807])",
                       "print sizeof(char[9223372036854775808])",
                       "print sizeof(char[18446744073709551615])",
                       "print sizeof(char (*)[0x8000000000000000])",
                       "print sizeof(char[2147483647])",
                       "print sizeof(char[2][3])")
        self.assert_no_crash(p)
        self.assertEqual(p.stderr.splitlines(), [
            "Item count 2147483648 is too large.",
            "Item count 99999999999999999999 is too large.",
            "Size of 4294967295 bytes does not fit in type int.",
            "Array of 4294967296 elements is too large.",
            "Array of 1073741824 elements is too large.",
            "Array of 1073741824 elements is too large.",
            "Array of 9223372036854775807 elements is too large.",
            "Array of 9223372036854775808 elements is too large.",
            "Array of 18446744073709551615 elements is too large.",
            "Array of 9223372036854775808 elements is too large.",
        ])
        self.assertEqual(p.stdout, "$1 = 2147483647\n$2 = 6\n")

    def test_files_that_are_not_regular(self):
        fifo = os.path.join(self.tmp, "fifo")
        os.mkfifo(fifo)
        p = self.batch("file " + fifo, "symbol-file " + fifo,
                       "file " + self.tmp, "symbol-file " + self.tmp,
                       "print 4", timeout=30)
        self.assert_no_crash(p)
        self.assertEqual(p.stderr.splitlines(), [
            '"%s" is not a regular file.' % fifo,
            '"%s" is not a regular file.' % fifo,
            "%s: Is a directory." % self.tmp,
            "%s: Is a directory." % self.tmp,
        ])
        self.assertEqual(p.stdout, "$1 = 4\n")

    def test_sigterm_ends_a_blocked_session(self):
        fifo = os.path.join(self.tmp, "fifo")
        os.mkfifo(fifo)
        # Reading a script from a FIFO waits for a writer.
        proc = subprocess.Popen(
            [kez_e2e.KEZ, "-batch", "-nx", "-ex", "source " + fifo,
             "-ex", "print 5"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, text=True, cwd=self.cwd, env=self.env)
        try:
            # Blocked in the open of the FIFO, for which no writer comes.
            self.assertTrue(blocked_in(proc.pid, SYS_OPENAT))
            self.assertIsNone(proc.poll())
            proc.send_signal(signal.SIGTERM)
            out, _ = proc.communicate(timeout=20)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        self.assertNotIn("$1 = 5", out)

    def test_sigterm_ends_a_looping_python_command(self):
        # However SIGINT was set when the debugger started (a background
        # job of a script starts it ignored), SIGTERM ends a Python
        # command that never returns, and the session with it.
        for ignored in (False, True):
            with self.subTest(sigint_ignored=ignored):
                def start():
                    if ignored:
                        signal.signal(signal.SIGINT, signal.SIG_IGN)
                proc = subprocess.Popen(
                    [kez_e2e.KEZ, "-batch", "-nx", "-ex",
                     "python print('looping', flush=True); "
                     "exec('while True: pass')", "-ex", "print 5"],
                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                    stderr=subprocess.PIPE, text=True, cwd=self.cwd,
                    env=self.env, preexec_fn=start)
                try:
                    self.assertEqual(proc.stdout.readline(), "looping\n")
                    proc.send_signal(signal.SIGTERM)
                    try:
                        out, _ = proc.communicate(timeout=60)
                    except subprocess.TimeoutExpired:
                        self.fail("SIGTERM left the Python loop running")
                finally:
                    if proc.poll() is None:
                        proc.kill()
                        proc.wait()
                self.assertEqual(proc.returncode, 128 + signal.SIGTERM)
                self.assertNotIn("$1 = 5", out)

    def test_whole_run_leaks_nothing(self):
        p = subprocess.run(
            ["valgrind", "-q", "--leak-check=full",
             "--show-leak-kinds=definite,indirect",
             "--errors-for-leak-kinds=definite,indirect", "--error-exitcode=99",
             kez_e2e.KEZ, "-batch", "-nx", "-ex", "print 1",
             "-ex", 'printf "%d|%5d\\n", 2, 3'],
            capture_output=True, text=True, cwd=self.cwd, env=self.env,
            timeout=240)
        self.assertEqual(p.returncode, 0, p.stderr)
        self.assertEqual("$1 = 1\n2|    3\n", p.stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
