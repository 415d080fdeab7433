"""Helpers of the debugger's end-to-end tests: each run gets a private HOME
and working directory."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

KEZ = None

# The fixture programs are GNU/Linux x86-64 programs, for which this
# Windows configuration has no OS ABI handler: selecting their architecture
# warns.  (Files that name no OS ABI get the default one, "Cygwin", whose
# 64-bit handler is built and does not warn.)
FOREIGN_OSABI_WARNING = re.compile(
    r'warning: A handler for the OS ABI "ZORV/Linux" is not built into '
    r'this configuration\nof KEZ\.  Attempting to continue with the '
    r'default i386:x86-64 settings\.\n\n')


def without_osabi_warning(text):
    """TEXT without the warnings about the fixtures' OS ABI."""
    return FOREIGN_OSABI_WARNING.sub("", text)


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
