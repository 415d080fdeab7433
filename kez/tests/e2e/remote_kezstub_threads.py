"""End-to-end tests of programs whose threads run free under kezstub:
worker threads created one after another, each reaching a breakpoint
from its first moment while the next ones are still being created.
Every hit of every thread must be counted, run after run, over the stub
as natively."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
# The calls each worker of the fixture makes.
CALLS = 100
RUNS = 20

COUNTING = ["set confirm off", "set pagination off", "set $n = 0",
            "break hit", "commands", "silent", "set $n = $n + 1",
            "continue", "end"]


class FreeRunningThreads(KezTestCase):
    def session(self, program, script_lines):
        script = self.write(os.path.join(self.tmp, "count.kez"),
                            "\n".join(script_lines) + "\n")
        return self.run_kez("-batch", "-nx", "-iex",
                            "set debug-file-directory /nonexistent",
                            program, "-x", script, timeout=240)

    def check_run(self, out, err, workers, announced_threads):
        total = re.findall(r"^\$1 = (\d+)$", out, re.M)
        self.assertEqual(total, [str(workers * CALLS)],
                         out[-3000:] + err[-2000:])
        announced = set(re.findall(r"\[New Thread ([^\]]+)\]", out))
        self.assertEqual(len(announced), announced_threads, out[-3000:])
        self.assertIn("exited normally", out)
        self.assertNotIn("SIGTRAP", out + err)

    def remote_run(self, program, workers):
        port, stub = self.start_stub(program, str(workers),
                                     options=["--once"])
        proc = self.session(program, ["target remote 127.0.0.1:%d" % port]
                            + COUNTING + ["continue", "print $n"])
        # Every worker is announced (the stub's first thread is there from
        # the start).
        self.check_run(proc.stdout, proc.stderr, workers, workers)
        # The program itself counted every call.
        stub.wait(timeout=60)
        rest = stub.stdout.read().decode(errors="replace")
        self.assertIn("%d workers, %d calls" % (workers, workers * CALLS),
                      stub.early_output + rest)

    def native_run(self, program, workers):
        proc = self.session(program, COUNTING + ["run %d" % workers,
                                                 "print $n"])
        # The main thread is announced too.
        self.check_run(proc.stdout, proc.stderr, workers, workers + 1)
        self.assertIn("%d workers, %d calls" % (workers, workers * CALLS),
                      proc.stdout)

    def check_every_run(self, run):
        for name in ("freerun", "freerun-pie"):
            program = os.path.join(FIXTURES, name)
            for workers in (2, 4, 8):
                for attempt in range(RUNS):
                    with self.subTest(program=name, workers=workers,
                                      run=attempt):
                        run(program, workers)

    def test_every_hit_over_the_stub(self):
        self.check_every_run(self.remote_run)

    def test_every_hit_natively(self):
        self.check_every_run(self.native_run)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
