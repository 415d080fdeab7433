"""End-to-end tests of a program that ends while its threads reach a
breakpoint over and over: workers hit it from the moment they are let go,
kez passing each hit on silently, while the main thread counts and
returns.  Whatever the threads were doing as the process ended, the end
is what kez reports, never a stop of a thread that is gone (a failure
reply taken for a stop, or a trap at an address no thread was at).
Natively and over kezstub, started and attached, many runs of each,
plain and position-independent in turn, the count varied from run to run
so that the end falls among the hits at different places."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
from run_control_threads import Output  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_RUNCTL_FIXTURES", "")
DEBUG_FILES = "set debug-file-directory /nonexistent"
PASS_HITS = ["break hit", "commands", "silent", "continue", "end"]


class HitsAsTheProgramEnds(KezTestCase):
    ROUNDS = 40
    WORKERS = "8"

    def session(self, mode, n):
        program = os.path.join(FIXTURES,
                               "endrace" + ("-pie" if n % 2 else ""))
        # How far the main thread counts before it returns.
        count = str((n * 7 % 50) * 200000)
        p = None
        if mode == "native":
            start = ["run %s %s" % (self.WORKERS, count)]
        elif mode == "stub":
            port, _ = self.start_stub(program, self.WORKERS, count,
                                      options=["--once"])
            start = ["target remote 127.0.0.1:%d" % port, "continue"]
        else:
            p = subprocess.Popen([program, self.WORKERS, count, "traced"],
                                 stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, cwd=self.cwd)
            self.procs.append(p)
            pid = int(Output(p.stdout).expect(r"ready (\d+)\n").group(1))
            port, _ = self.start_stub(str(pid),
                                      options=["--once", "--attach"])
            start = ["target remote 127.0.0.1:%d" % port, "continue"]
        script = self.write(os.path.join(self.tmp, "hits.kez"), "\n".join(
            PASS_HITS + start + ["echo <after>\\n"]) + "\n")
        proc = self.run_kez("-batch", "-nx", "-iex", DEBUG_FILES, "-x",
                            script, program, timeout=240)
        out = proc.stdout + proc.stderr
        self.assertRegex(out, r"\[Inferior 1 \(.*\) exited normally\]\n"
                         r"(?:.*\n)*<after>\n", out[-3000:])
        self.assertNotIn("Remote failure reply", out, out[-3000:])
        self.assertNotIn(" stopped.", out, out[-3000:])
        self.assertNotIn("SIGTRAP", out, out[-3000:])
        if p is not None:
            self.assertEqual(p.wait(timeout=60), 0)

    def check(self, mode):
        for n in range(self.ROUNDS):
            with self.subTest(mode=mode, round=n):
                self.session(mode, n)

    def test_natively(self):
        self.check("native")

    def test_over_the_stub(self):
        self.check("stub")

    def test_over_the_stub_attached(self):
        self.check("stub-attached")


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
