"""Helpers of the debugger's end-to-end tests: each run gets a private HOME
and working directory."""
import os
import shutil
import subprocess
import tempfile
import unittest

KEZ = None


def nm_symbols(program):
    """The address of each symbol `nm` lists for PROGRAM, by name."""
    out = subprocess.run(["nm", program], capture_output=True, text=True,
                         check=True).stdout
    table = {}
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 3:
            table[fields[2]] = int(fields[0], 16)
    return table


class KezTestCase(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="kez-e2e-")
        self.home = os.path.join(self.tmp, "home")
        self.cwd = os.path.join(self.tmp, "work")
        os.makedirs(self.home)
        os.makedirs(self.cwd)
        self.env = {
            "HOME": self.home,
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "TERM": "dumb",
            "LC_ALL": "C",
        }

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def write(self, path, text):
        with open(path, "w") as f:
            f.write(text)
        return path

    def run_kez(self, *args, stdin="", cwd=None, timeout=60):
        proc = subprocess.run([KEZ] + list(args), input=stdin,
                              capture_output=True, text=True,
                              cwd=cwd or self.cwd, env=self.env,
                              timeout=timeout)
        return proc


def main(argv):
    global KEZ
    import sys
    KEZ = os.path.abspath(argv[1])
    unittest.main(argv=[argv[0]], verbosity=2)
