"""Helpers of the debugger's end-to-end tests: each run gets a private HOME
and working directory."""
import os
import re
import select
import shutil
import subprocess
import tempfile
import time
import unittest

KEZ = None
KEZSTUB = os.environ.get("KEZSTUB", "")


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


def source_line(source, text):
    """The number of the first line of the file SOURCE holding TEXT."""
    with open(source) as f:
        for number, line in enumerate(f, 1):
            if text in line:
                return number
    raise AssertionError("no line " + text)


def build_plain_and_pie(directory, sources, optimize):
    """Write SOURCES (file name: text) into DIRECTORY and build them into
    one program with gcc -g -gdwarf-4 and OPTIMIZE, plain and PIE; the
    two programs by kind ("plain", "pie")."""
    for name, text in sources.items():
        with open(os.path.join(directory, name), "w") as f:
            f.write(text)
    programs = {}
    for kind, flags in (("plain", ["-no-pie"]), ("pie", ["-pie", "-fPIE"])):
        prog = os.path.join(directory, "prog-" + kind)
        subprocess.run(["gcc", "-g", "-gdwarf-4", optimize] + flags
                       + ["-o", prog] + list(sources), check=True,
                       cwd=directory)
        programs[kind] = prog
    return programs


def line_address(program, file_name, line):
    """The lowest address the line table of PROGRAM maps to FILE_NAME:LINE,
    as objdump reads it."""
    out = subprocess.run(["objdump", "--dwarf=decodedline", program],
                         capture_output=True, text=True, check=True).stdout
    return min(int(m.group(1), 16) for m in re.finditer(
        r"^%s\s+%d\s+(0x[0-9a-f]+)" % (re.escape(file_name), line), out,
        re.M))


def thread_states(pid):
    """The state letter of each thread of process PID (empty once it is
    gone)."""
    states = []
    try:
        tasks = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return states
    for task in tasks:
        try:
            with open("/proc/%d/task/%s/stat" % (pid, task)) as f:
                states.append(f.read().rsplit(")", 1)[1].split()[0])
        except (OSError, IndexError):
            pass
    return states


def wait_until_running(pid, timeout=60):
    """Wait until no thread of process PID is held by its tracer any
    more: the debugger let the program run.  Returns whether it did
    within TIMEOUT seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        states = thread_states(pid)
        if states and "t" not in states and "T" not in states:
            return True
        time.sleep(0.02)
    return False


def wait_until_exec(pid, program, timeout=60):
    """Wait until process PID runs PROGRAM (a child just started may not
    have reached its exec yet).  Returns whether it did."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            if os.path.realpath("/proc/%d/exe" % pid) == \
                    os.path.realpath(program):
                return True
        except OSError:
            pass
        time.sleep(0.02)
    return False


class Output:
    """What a process writes to a pipe, read as it comes."""

    def __init__(self, stream, text=""):
        self.stream = stream
        self.text = text

    def expect(self, pattern, timeout=120):
        deadline = time.monotonic() + timeout
        while True:
            m = re.search(pattern, self.text)
            if m:
                return m
            left = deadline - time.monotonic()
            ready, _, _ = select.select([self.stream], [], [], max(left, 0))
            chunk = os.read(self.stream.fileno(), 4096) if ready else b""
            if not chunk:
                raise AssertionError("no %r in %r" % (pattern, self.text))
            self.text += chunk.decode(errors="replace")

    def rest(self):
        self.text += self.stream.read().decode(errors="replace")
        return self.text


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
        # Processes a test starts; they end with it.
        self.procs = []

    def tearDown(self):
        # Every process is killed before any is waited for, the last
        # started first: a program that a stub attached to is only handed
        # back to the test once its tracer has collected its end or gone.
        for p in reversed(self.procs):
            if p.poll() is None:
                p.kill()
        for p in self.procs:
            p.wait(timeout=30)
            if p.stdout is not None:
                p.stdout.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def run_batch(self, program, *commands, timeout=60):
        """kez in batch mode on PROGRAM running COMMANDS, with the system's
        debug files out of reach."""
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv.append(program)
        return self.run_kez(*argv, timeout=timeout)

    def command_rows(self, program, rows, before=()):
        """Run the commands BEFORE, then each command of ROWS (command,
        expected output), on PROGRAM (a path; None for no program), with
        the system's debug files out of reach; compare what each command
        wrote to standard output, with a leading "$N = " of the value
        history taken off.  An expected text starting with "error: " is the
        message the command reports on standard error, compared in order;
        one starting with "re: " is a regular expression the whole output
        must match.  Returns the finished process."""
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        commands = list(before)
        for i, (command, _) in enumerate(rows):
            commands += ["echo <%d>\\n" % i, command]
        commands.append("echo <end>\\n")
        for c in commands:
            argv += ["-ex", c]
        if program is not None:
            argv.append(program)
        p = self.run_kez(*argv, timeout=120)
        self.assertNotIn("internal-error", p.stdout + p.stderr)
        got = re.findall(r"<(\d+)>\n(.*?)(?=<(?:\d+|end)>\n)", p.stdout,
                         re.S)
        self.assertEqual(len(got), len(rows), p.stdout + p.stderr)
        errors = [line for line in p.stderr.splitlines()
                  if line and not line.startswith("warning: ")]
        expected_errors = []
        for (_, text), (command, expected) in zip(got, rows):
            text = re.sub(r"^\$\d+ = ", "", text).rstrip("\n")
            with self.subTest(program=program, command=command):
                if expected.startswith("error: "):
                    expected_errors.append(expected[len("error: "):])
                    self.assertEqual(text, "")
                elif expected.startswith("re: "):
                    self.assertRegex(text, "^" + expected[4:] + "$")
                else:
                    self.assertEqual(text, expected)
        self.assertEqual(errors[-len(expected_errors):]
                         if expected_errors else [], expected_errors)
        return p

    def start_stub(self, *args, options=(), cwd=None, env=None):
        """kezstub with OPTIONS listening on a loopback port for a program
        ARGS (none for --multi), in CWD (the test's folder by default) and
        with ENV; the port and the process."""
        # The stub takes a port of the system's choosing and names it, so
        # that tests running side by side never race for one.
        p = subprocess.Popen([KEZSTUB] + list(options)
                             + ["127.0.0.1:0"] + list(args),
                             stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, cwd=cwd or self.cwd,
                             env=env)
        self.procs.append(p)
        # Connect only once it listens, however long a loaded machine takes
        # to start it; what it printed before stays in p.early_output.
        p.early_output = ""
        deadline = time.monotonic() + 60
        while True:
            m = re.search(r"Listening on port (\d+)\n", p.early_output)
            if m:
                return int(m.group(1)), p
            left = deadline - time.monotonic()
            ready, _, _ = select.select([p.stdout], [], [], max(left, 0))
            chunk = os.read(p.stdout.fileno(), 4096) if ready else b""
            if not chunk:
                self.fail("kezstub did not listen: %r" % p.early_output)
            p.early_output += chunk.decode(errors="replace")

    def write(self, path, text):
        with open(path, "w") as f:
            f.write(text)
        return path

    def spawn_kez(self, program, timeout=30):
        """kez at a terminal on PROGRAM, with the system's debug files out
        of reach; it ends with the test."""
        import pexpect
        child = pexpect.spawn(KEZ, ["-nx", "-q", "-iex",
                                    "set debug-file-directory /nonexistent",
                                    program],
                              cwd=self.cwd, env=self.env, encoding="utf-8",
                              timeout=timeout)
        self.addCleanup(child.close, force=True)
        return child

    @staticmethod
    def kill_and_quit(child):
        """Kills the program of a session at a terminal (CHILD, at its
        prompt) and ends the session."""
        import pexpect
        child.sendline("kill")
        child.expect_exact("(y or n) ")
        child.sendline("y")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)

    def run_kez_merged(self, *args, timeout=60):
        """The text kez with ARGS writes to one file that is both its
        standard output and its standard error, as a redirection of both
        would have it."""
        with open(os.path.join(self.tmp, "merged-output"), "w+") as out:
            subprocess.run([KEZ] + list(args), stdout=out,
                           stderr=subprocess.STDOUT, cwd=self.cwd,
                           env=self.env, timeout=timeout)
            out.seek(0)
            return out.read()

    def run_kez(self, *args, stdin="", cwd=None, timeout=60):
        proc = subprocess.run([KEZ] + list(args), input=stdin,
                              capture_output=True, text=True,
                              cwd=cwd or self.cwd, env=self.env,
                              timeout=timeout)
        return proc



class StubsTestCase(KezTestCase):
    """A test that starts scripted stubs into self.stubs; each is closed
    when the test ends."""

    def setUp(self):
        super().setUp()
        self.stubs = []

    def tearDown(self):
        for s in self.stubs:
            s.close()
        super().tearDown()


def main(argv):
    global KEZ
    import sys
    KEZ = os.path.abspath(argv[1])
    unittest.main(argv=[argv[0]], verbosity=2)
