"""Inferiors, the target stack, the data cache and the executable target,
driven by batch runs of the debugger."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

FIXTURES = os.environ.get("KEZ_FIXTURE_DIR", "")
SECTIONS = os.path.join(FIXTURES, "sections")

HEADER = "  Num  Description       Executable        \n"


def row(current, num, description, executable=""):
    return "%s %-4d %-17s %-17s \n" % ("*" if current else " ", num,
                                        description, executable)


# What a build without object-file access or without an architecture for
# the fixture says when it is asked to attach an executable.
class Batch(KezTestCase):
    def kez(self, *commands, cwd=None):
        args = ["-batch", "-nx"]
        for c in commands:
            args += ["-ex", c]
        return self.run_kez(*args, cwd=cwd)


class Inferiors(Batch):
    def test_listing_after_start_up(self):
        p = self.kez("info inferiors")
        self.assertEqual(p.stdout, HEADER + row(True, 1, "<null>"))
        self.assertEqual(p.stderr, "")

    def test_add_clone_and_remove(self):
        p = self.kez("add-inferior -copies 2", "clone-inferior 2",
                     "info inferiors", "remove-inferiors 2 1 9",
                     "info inferiors")
        self.assertEqual(
            p.stdout,
            "Added inferior 2\nAdded inferior 3\nAdded inferior 4.\n"
            + HEADER + row(False, 4, "<null>") + row(False, 3, "<null>")
            + row(False, 2, "<null>") + row(True, 1, "<null>")
            + HEADER + row(False, 4, "<null>") + row(False, 3, "<null>")
            + row(True, 1, "<null>"))
        self.assertEqual(p.stderr,
                         "warning: Can not remove current symbol inferior 1.\n"
                         "warning: Inferior ID 9 not known.\n")

    def test_clone_keeps_the_description_file(self):
        # A clone reads its target description from the file its original
        # names; an inferior added afresh reads it from the target.
        with tempfile.TemporaryDirectory() as tmp:
            name = os.path.join(tmp, "desc.xml")
            p = self.kez("set tdesc filename " + name, "clone-inferior",
                         "add-inferior", "inferior 2", "show tdesc filename",
                         "inferior 3", "show tdesc filename")
            self.assertIn('The target description will be read from "%s".\n'
                          % name, p.stdout.split("Added inferior 3")[1]
                          .split("[Switching to inferior 3")[0])
            self.assertTrue(p.stdout.endswith(
                "The target description will be read from the target.\n"),
                p.stdout)

    def test_errors(self):
        cases = [
            ("add-inferior foo", "Invalid argument"),
            ("add-inferior -copies", "No argument to -copies"),
            ("add-inferior -exec", "No argument to -exec"),
            ("clone-inferior -copies -1", "Invalid copies number"),
            ("clone-inferior 1 1", "Invalid argument"),
            ("clone-inferior 5", "Inferior ID 5 not known."),
            ("remove-inferiors", "Requires an argument (inferior id(s) to remove)"),
            ("inferior 3", "Inferior ID 3 not known."),
            ("maint info program-spaces 4", "program space ID 4 not known."),
        ]
        for command, error in cases:
            p = self.kez(command)
            self.assertEqual(p.stderr, error + "\n", command)
            self.assertEqual(p.stdout, "", command)

    def test_negative_copies_add_nothing(self):
        p = self.kez("add-inferior -copies -1", "info inferiors")
        self.assertEqual(p.stdout, HEADER + row(True, 1, "<null>"))

    def test_switching_and_events(self):
        p = self.kez("set print inferior-events on", "add-inferior",
                     "inferior 2", "info inferiors")
        self.assertEqual(p.stdout,
                         "[New inferior 0]\nAdded inferior 2\n"
                         "[Switching to inferior 2 [<null>] (<noexec>)]\n"
                         + HEADER + row(True, 2, "<null>")
                         + row(False, 1, "<null>"))

    def test_program_spaces(self):
        p = self.kez("add-inferior", "maint info program-spaces")
        self.assertEqual(p.stdout,
                         "Added inferior 2\n"
                         "  Id   Executable        \n"
                         "  2                      \n"
                         "\tBound inferiors: ID 2 (process 0)\n"
                         "* 1                      \n"
                         "\tBound inferiors: ID 1 (process 0)\n")


class TargetStack(Batch):
    def test_stack_and_info_target_without_a_program(self):
        p = self.kez("maint print target-stack", "info target", "info files",
                     "target")
        self.assertEqual(p.stdout,
                         "The current target stack is:\n  - None (None)\n"
                         "Argument required (target name).  Try `help target'\n")
        self.assertEqual(p.stderr, "")

    def test_dummy_target_refusals(self):
        cases = [
            ("monitor reset", "\"monitor\" command not supported by this target."),
            ("target exec /nonexistent/prog",
             "/nonexistent/prog: No such file or directory."),
            ("find", "Missing search parameters."),
            ("find /2q 0x1000, +4, 1", "Invalid size granularity."),
        ]
        for command, error in cases:
            p = self.kez(command)
            self.assertEqual(p.stderr, error + "\n", command)

    def test_settings(self):
        p = self.kez("show debug target", "show trust-readonly-sections",
                     "show auto-connect-native-target",
                     "maint show target-async", "set may-write-memory off",
                     "show may-write-memory", "show may-interrupt")
        self.assertEqual(
            p.stdout,
            "Target debugging is 0.\n"
            "Mode for reading from readonly sections is off.\n"
            "Whether KEZ may automatically connect to the native target is on.\n"
            "Controlling the inferior in asynchronous mode is on.\n"
            "Permission to write into target memory is off.\n"
            "Permission to interrupt or signal the target is on.\n")

    def test_help_of_target(self):
        p = self.kez("help target exec")
        self.assertEqual(p.stdout,
                         "Use an executable file as a target.\n"
                         "Specify the filename of the executable file.\n")


class DataCache(Batch):
    def test_settings_and_info(self):
        p = self.kez("info dcache", "set dcache line-size 48",
                     "set dcache line-size 1", "set dcache size 0",
                     "show dcache line-size", "show dcache size",
                     "set dcache size 16", "info dcache",
                     "show stack-cache", "show code-cache", "show remotecache")
        self.assertEqual(p.stdout,
                         "Dcache 4096 lines of 64 bytes each.\n"
                         "No data cache available.\n"
                         "Dcache line size is 64.\n"
                         "Number of dcache lines is 4096.\n"
                         "Dcache 16 lines of 64 bytes each.\n"
                         "No data cache available.\n"
                         "Cache use for stack accesses is on.\n"
                         "Cache use for code accesses is on.\n"
                         "Deprecated remotecache flag is off.\n")
        self.assertEqual(p.stderr,
                         "Invalid dcache line size: 48 (must be power of 2).\n"
                         "Invalid dcache line size: 1 (must be power of 2).\n"
                         "Dcache size must be greater than 0.\n")


class ExecutableFile(Batch):
    def test_missing_names(self):
        cases = [
            ("exec-file -x", "No executable file name was specified"),
            ("exec-file /nonexistent/prog",
             "/nonexistent/prog: No such file or directory."),
            ("exec-file nosuchprogram",
             "nosuchprogram: No such file or directory."),
            ("section", "Must specify section name and its virtual address"),
            ("section .text 0x1000", "Section .text not found"),
        ]
        for command, error in cases:
            p = self.kez(command)
            self.assertEqual(p.stderr, error + "\n", command)

    def test_write_setting(self):
        p = self.kez("show write", "set write on", "show write")
        self.assertEqual(p.stdout,
                         "Writing into executable and core files is off.\n"
                         "Writing into executable and core files is on.\n")

    def test_no_file_is_no_error(self):
        p = self.kez("exec-file", "info files")
        self.assertEqual(p.stdout, "")
        self.assertEqual(p.stderr, "")

    def attach(self, *commands, cwd=None):
        return self.kez(*commands, cwd=cwd)

    def test_name_with_exe_suffix_is_found_along_the_path(self):
        bindir = os.path.join(self.tmp, "bin")
        os.makedirs(bindir)
        shutil.copy(SECTIONS, os.path.join(bindir, "prog.exe"))
        self.env["PATH"] = bindir + ":" + self.env["PATH"]
        p = self.kez("exec-file prog")
        # Found: whatever follows, it is not the search's failure.
        self.assertNotIn("prog: No such file or directory.", p.stderr)
        p = self.attach("exec-file prog", "info inferiors")
        self.assertEqual(p.stderr, "")
        self.assertIn(os.path.join(bindir, "prog.exe"), p.stdout)

    def test_info_files_lists_the_sections(self):
        p = self.attach("exec-file " + SECTIONS, "info files",
                        "maint print target-stack", "print sizeof (void *)")
        self.assertEqual(p.stderr, "")
        headers = subprocess.run(["objdump", "-h", SECTIONS],
                                 capture_output=True, text=True).stdout
        start = subprocess.run(["objdump", "-f", SECTIONS],
                               capture_output=True, text=True).stdout
        entry = int(start.split("start address ")[1].split()[0], 16)
        expected = ("Local exec file:\n\t`%s', file type elf64-x86-64.\n"
                    "\tEntry point: 0x%x\n" % (SECTIONS, entry))
        # Addresses are as wide as the architecture's 8-byte pointers.
        pointer_size = 8
        width = 16
        lines = headers.splitlines()
        for i, line in enumerate(lines):
            words = line.split()
            if len(words) >= 4 and words[0].isdigit() and "ALLOC" in lines[i + 1]:
                size, vma = int(words[2], 16), int(words[3], 16)
                expected += "\t0x%0*x - 0x%0*x is %s\n" % (
                    width, vma, width, vma + size, words[1])
        expected += ("The current target stack is:\n"
                     "  - exec (Local exec file)\n  - None (None)\n")
        self.assertEqual(p.stdout, expected + "$1 = %d\n" % pointer_size)

    def test_inferiors_show_the_executable(self):
        p = self.attach("exec-file " + SECTIONS,
                                "add-inferior -exec " + SECTIONS,
                                "clone-inferior", "info inferiors")
        self.assertIn(row(False, 3, "<null>", SECTIONS), p.stdout)
        self.assertIn(row(True, 1, "<null>", SECTIONS), p.stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
