"""Ada tasks in each kind of wait: a rendezvous under way (the acceptor
and its caller), a caller queued at an entry, a task blocked on a
protected entry, one in a selective wait with a delay alternative, one
in a delay statement and a terminated task, shown by "info tasks" and "task"
in the running program and then in a core dump the system wrote of the
same moment; each task's identity and wait checked against what the
program prints about itself.  On the position-dependent build first,
then the position-independent one."""
import glob
import os
import re
import resource
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "ada", "ada_rendezvous.adb")

ROW = re.compile(r"^([* ])\s+(\d+)\s+([0-9a-f]+)\s+(\d*)\s+(\d+) (.{22}) "
                 r"(\S+)$", re.M)


def marker_line(marker):
    with open(SOURCE) as f:
        return next(n for n, text in enumerate(f, 1) if marker in text)


def table(text):
    """The rows of each "info tasks" table in TEXT, by task name: (current
    mark, number, task id, parent number, state)."""
    return [{m.group(7): (m.group(1), int(m.group(2)), int(m.group(3), 16),
                          m.group(4), m.group(6).rstrip())
             for m in ROW.finditer(block)}
            for block in text.split("   ID       TID P-ID Pri State"
                                    "                  Name\n")[1:]]


def identities(text):
    """The control-block address of each task, as the program printed it
    (its name, "_", then the address)."""
    return {name: int(address, 16) for name, address
            in re.findall(r"^Id\.(\w+)=\w+_([0-9A-F]+)$", text, re.M)}


def run_time_states(text):
    """The run time's state of each task, as the program printed it."""
    return dict(re.findall(r"^State\.(\w+)=(\w+)$", text, re.M))


# How the table shows each task, by the run time's state the program saw
# (the Server, runnable, is in rendezvous with the main program).
SHOWN = {"main_task": ("ENTRY_CALLER_SLEEP", "Waiting on RV with {server}"),
         "server": ("RUNNABLE", "Accepting RV with {main_task}"),
         "client": ("ENTRY_CALLER_SLEEP", "Waiting on RV with {server}"),
         "waiter": ("ENTRY_CALLER_SLEEP", "Waiting on entry call"),
         "quick": ("TERMINATED", "Terminated"),
         "sleeper": ("ACCEPTOR_DELAY_SLEEP", "Selective Wait"),
         "napper": ("DELAY_SLEEP", "Delay Sleep")}


class AdaRendezvousBase:
    kind = None

    def program(self):
        return os.path.join(os.environ["KEZ_FIXTURE_DIR"], "ada-" + self.kind,
                            "ada_rendezvous")

    def kez(self, *commands, before=()):
        args = ["-batch", "-nx", "-ex",
                "set debug-file-directory " + self.cwd]
        for c in list(before) + list(commands):
            args += ["-ex", c]
        args.append(self.program())
        return self.run_kez(*args)

    def at_stop(self, *commands):
        """Run the program to the middle of the rendezvous."""
        return self.kez(*commands, before=(
            "break ada_rendezvous.adb:%d" % marker_line("-- STOP"), "run"))

    def check_waits(self, rows, printed):
        """The tasks of ROWS (one table) against the program's own account
        of the same moment (PRINTED): the main program is in rendezvous
        with Server and Server accepts its call; Client waits at Server's
        other entry; Waiter waits at a protected entry (no task to name);
        Sleeper and Napper wait for time to pass; Quick has ended."""
        own = identities(printed)
        states = run_time_states(printed)
        number = {name: row[1] for name, row in rows.items()}
        self.assertEqual(sorted(rows), sorted(own))
        for name, row in rows.items():
            self.assertEqual(row[2], own[name], name)
            self.assertEqual(states[name], SHOWN[name][0], name)
            self.assertEqual(row[4], SHOWN[name][1].format(**number), name)
        # Every task but the environment task is its child.
        self.assertEqual(rows["main_task"][3], "")
        for name in rows:
            if name != "main_task":
                self.assertEqual(rows[name][3], str(number["main_task"]),
                                 name)

    def test_tasks_in_rendezvous(self):
        p = self.at_stop("info tasks")
        self.assertEqual(p.stderr, "")
        own = identities(p.stdout)
        # What the program saw just before the stop: its caller is the
        # main program, one caller queued, one task at the gate.
        self.assertIn("Caller=main_task_%016X\n" % own["main_task"], p.stdout)
        self.assertIn("Queued= 1\nGate= 1\n", p.stdout)
        self.assertIn("Quick=terminated\n", p.stdout)
        rows = table(p.stdout)[0]
        self.check_waits(rows, p.stdout)
        # The stop is in Server's thread.
        self.assertEqual([n for n, r in rows.items() if r[0] == "*"],
                         ["server"])

    def test_details_name_the_partner(self):
        with open(SOURCE) as f:
            tasks = f.read().count('Put_Line ("Id.')
        p = self.at_stop("info tasks", *["info tasks %d" % n
                                         for n in range(1, tasks + 1)])
        self.assertEqual(p.stderr, "")
        number = {name: row[1] for name, row in table(p.stdout)[0].items()}
        own = identities(p.stdout)
        details = {}
        for block in p.stdout.split("Ada Task: ")[1:]:
            name = re.search(r"^Name: (\w+)$", block, re.M).group(1)
            details[name] = block
            self.assertEqual(int(block.split("\n")[0], 16), own[name])
        self.assertEqual(sorted(details), sorted(own))
        self.assertIn("State: Waiting on task %d's entry (server)\n"
                      % number["server"], details["main_task"])
        self.assertIn("No parent\n", details["main_task"])
        self.assertIn("State: Accepting rendezvous with %d (main_task)\n"
                      % number["main_task"], details["server"])
        self.assertIn("State: Waiting on task %d's entry (server)\n"
                      % number["server"], details["client"])
        self.assertIn("State: Waiting on entry call\n", details["waiter"])
        self.assertIn("State: Terminated\n", details["quick"])
        self.assertIn("State: Blocked in selective wait statement\n",
                      details["sleeper"])
        self.assertIn("State: Delay Sleep\n", details["napper"])
        self.assertIn("Parent: %d (main_task)\n" % number["main_task"],
                      details["waiter"])
        # A task that has ended runs on no thread.
        self.assertIn("Thread: 0\nLWP: 0\n", details["quick"])
        self.assertNotIn("Thread: 0\n", details["server"])

    def test_switching_among_waiting_tasks(self):
        p = self.at_stop("info tasks")
        number = {name: row[1] for name, row in table(p.stdout)[0].items()}
        p = self.at_stop("task", "task %d" % number["main_task"], "task",
                         "info tasks", "task %d" % number["quick"],
                         "task %d" % number["client"], "task")
        self.assertIn("[Current task is %d]\n" % number["server"], p.stdout)
        # The main program waits inside the run time: the frame shown is
        # its own call of the entry.
        self.assertRegex(p.stdout, r"\[Switching to task %d\]\n#\d+ .* in "
                         r"ada_rendezvous \(\) at .*ada_rendezvous\.adb:%d\n"
                         % (number["main_task"],
                            marker_line("Server.First_Call")))
        self.assertIn("[Current task is %d]\n" % number["main_task"],
                      p.stdout)
        rows = table(p.stdout)[0]
        self.assertEqual([n for n, r in rows.items() if r[0] == "*"],
                         ["main_task"])
        self.assertIn("Cannot switch to task %d: Task is no longer running"
                      % number["quick"], p.stderr)
        self.assertRegex(p.stdout, r"\[Switching to task %d\]\n#\d+ .* in "
                         r"ada_rendezvous\.client \(" % number["client"])
        self.assertIn("[Current task is %d]\n" % number["client"], p.stdout)

    def dump_core(self):
        """Run the program on its own until it traps in the middle of the
        rendezvous; the core dump the system wrote and what the program
        printed."""
        def allow_core():
            resource.setrlimit(resource.RLIMIT_CORE,
                               (resource.RLIM_INFINITY,
                                resource.RLIM_INFINITY))
        run = subprocess.run([self.program(), "trap"], cwd=self.cwd,
                             capture_output=True, text=True, timeout=60,
                             preexec_fn=allow_core)
        self.assertEqual(run.returncode, -5, run.stderr)
        cores = glob.glob(os.path.join(self.cwd, "core*"))
        with open("/proc/sys/kernel/core_pattern") as f:
            pattern = f.read().strip()
        self.assertEqual(len(cores), 1,
                         "no core dump in the working folder; the system "
                         "writes them as %r" % pattern)
        return cores[0], run.stdout

    def test_tasks_of_a_core_dump(self):
        core, printed = self.dump_core()
        own = identities(printed)
        self.assertIn("Caller=main_task_%016X\n" % own["main_task"], printed)
        p = self.kez("core " + core, "info sharedlibrary", "info tasks",
                     "task", "info tasks 2", "task 2")
        self.assertIn("Program terminated with signal SIGTRAP", p.stdout)
        # The tasking run time is a shared library of the program: the
        # list of known tasks is found in it.
        self.assertRegex(p.stdout, r"(?m)^0x[0-9a-f]+ +0x[0-9a-f]+ .*"
                         r"/libgnarl[-.0-9]*\.so")
        rows = table(p.stdout)[0]
        self.check_waits(rows, printed)
        # A core dump knows no task's thread: none is current, none can be
        # switched to.
        self.assertEqual([n for n, r in rows.items() if r[0] == "*"], [])
        self.assertIn("[Current task is unknown]\n", p.stdout)
        self.assertIn("Thread: 0\nLWP: 0\n", p.stdout)
        self.assertIn("Task switching not supported when debugging from "
                      "core files\n(use thread support instead)", p.stderr)
        self.assertNotIn("Cannot access memory", p.stderr)

    def test_core_dump_threads_and_frames(self):
        core, printed = self.dump_core()
        p = self.kez("core " + core, "bt 1", "info threads")
        self.assertEqual(p.stderr, "")
        # The trap is in Server, inside the accept statement's body.
        self.assertRegex(p.stdout, r"(?m)^#0  ada_rendezvous\.server \(.*\) "
                         r"at .*ada_rendezvous\.adb:\d+$")
        # A thread for each task that has not ended (the thread of the one
        # that has may still be on its way out).
        threads = re.findall(r"(?m)^[* ] +\d+ +process \d+ ", p.stdout)
        self.assertIn(len(threads), (6, 7), p.stdout)
        # The main program's thread waits in its call of the entry.
        numbers = re.findall(r"(?m)^[* ] +(\d+) +process ", p.stdout)
        found = False
        for n in numbers:
            q = self.kez("core " + core, "thread " + n, "bt")
            if re.search(r"(?m)^#\d+ +0x[0-9a-f]+ in ada_rendezvous \(\) at "
                         r".*ada_rendezvous\.adb:%d$"
                         % marker_line("Server.First_Call"), q.stdout):
                found = True
        self.assertTrue(found, p.stdout)


class AdaRendezvousNoPie(AdaRendezvousBase, KezTestCase):
    kind = "nopie"


class AdaRendezvousPie(AdaRendezvousBase, KezTestCase):
    kind = "pie"


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
