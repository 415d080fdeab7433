"""Settings and maintenance commands of the shared core helpers, run in
batch mode: character sets, complaints, observers, file-system kind,
serial settings, the BFD target, maintenance commands and statistics."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402


class CoreHelpers(KezTestCase):
    def batch(self, *commands, env=None):
        args = ["-batch", "-nx"]
        for c in commands:
            args += ["-ex", c]
        if env:
            self.env.update(env)
        p = self.run_kez(*args)
        return p

    def test_charset_settings(self):
        p = self.batch("show charset", "set host-charset ISO-8859-1",
                       "show host-charset", "set target-charset ISO-8859-1",
                       "show target-charset")
        # The C locale of the tests has the ASCII codeset.
        self.assertIn('The host character set is "auto; currently '
                      'ANSI_X3.4-1968".\n'
                      'The target character set is "auto; currently '
                      'ANSI_X3.4-1968".\n'
                      # The start-up architecture's ABI, this host's,
                      # answers UTF-32 for wide characters.
                      'The target wide character set is "auto; currently UTF-32".\n',
                      p.stdout)
        self.assertIn('The host character set is "ISO-8859-1".\n', p.stdout)
        self.assertIn('The target character set is "ISO-8859-1".\n', p.stdout)

    def test_charset_refuses_unknown_names(self):
        p = self.batch("set host-charset UTF-8", "show host-charset")
        self.assertIn('Undefined item: "UTF-8".', p.stderr)
        self.assertIn('"auto; currently ANSI_X3.4-1968"', p.stdout)

    def test_complaints_and_observer_debugging(self):
        p = self.batch("show complaints", "set complaints 3", "show complaints",
                       "show debug observer", "set debug observer 7",
                       "show debug observer")
        self.assertIn("Max number of complaints about incorrect symbols is 0.\n", p.stdout)
        self.assertIn("Max number of complaints about incorrect symbols is 3.\n", p.stdout)
        self.assertIn("Observer debugging is 0.\n", p.stdout)
        self.assertIn("Observer debugging is 7.\n", p.stdout)

    def test_observer_trace_lines(self):
        p = self.batch("set confirm off", "set debug observer 1", "set confirm on",
                       "set debug observer 0", "set confirm off")
        self.assertEqual(p.stderr.count(
            "observer_notify_command_param_changed() called\n"), 1, p.stderr)

    def test_file_system_kind(self):
        p = self.batch("show target-file-system-kind",
                       "set target-file-system-kind dos-based",
                       "show target-file-system-kind")
        self.assertIn('The assumed file system kind for target reported file names '
                      'is "auto" (currently "', p.stdout)
        self.assertIn('The assumed file system kind for target reported file names '
                      'is "dos-based".\n', p.stdout)

    def test_serial_settings(self):
        p = self.batch("show serial baud", "set serial baud 9600", "show serial",
                       "set remotelogbase hex", "show remotelogbase",
                       "set serial", "show debug serial")
        self.assertIn("Baud rate for remote serial I/O is -1.\n", p.stdout)
        self.assertIn("Baud rate for remote serial I/O is 9600.\n", p.stdout)
        self.assertIn('"hex"', p.stdout)
        self.assertIn('"set serial" must be followed by the name of a command.\n',
                      p.stdout)
        self.assertIn("Serial debugging is 0.\n", p.stdout)

    def test_zorvtarget(self):
        p = self.batch("show zorvtarget", "set zorvtarget auto   ",
                       "show zorvtarget", "set g elf64-x86-64", "show zorvtarget")
        self.assertEqual(p.stdout.count('The current BFD target is "auto".\n'), 2,
                         p.stdout)
        self.assertIn('The current BFD target is "elf64-x86-64".\n', p.stdout)
        p = self.batch("show zorvtarget", env={"ZORVTARGET": "pei-x86-64"})
        self.assertIn('The current BFD target is "pei-x86-64".\n', p.stdout)

    def test_maintenance_prefixes(self):
        p = self.batch("maintenance", "mt info", "mt print", "maint set")
        self.assertIn('"maintenance" must be followed by the name of a maintenance '
                      'command.\n', p.stdout)
        self.assertIn('"maintenance info" must be followed by the name of an info '
                      'command.\n', p.stdout)
        self.assertIn('"maintenance print" must be followed by the name of a print '
                      'command.\n', p.stdout)
        self.assertIn('"maintenance set" must be followed by the name of a set '
                      'command.\n', p.stdout)
        self.assertIn("maintenance demangle", p.stdout)

    def test_missing_arguments_are_printed(self):
        p = self.batch("maint demangle", "maint time", "maint space",
                       "maint deprecate", "maint undeprecate")
        self.assertIn('"maintenance demangle" takes an argument to demangle.\n', p.stdout)
        self.assertIn('"maintenance time" takes a numeric argument.\n', p.stdout)
        self.assertIn('"maintenance space" takes a numeric argument.\n', p.stdout)
        self.assertIn('"maintenance deprecate" takes an argument,\n'
                      'the command you want to deprecate, and optionally the '
                      'replacement command\nenclosed in quotes.\n', p.stdout)
        self.assertIn('"maintenance undeprecate" takes an argument, \n'
                      'the command you want to undeprecate.\n', p.stdout)

    def test_per_command_settings(self):
        p = self.batch("mt set per-command on", "mt show per-command",
                       "mt set per-command maybe")
        self.assertEqual(p.stdout.count(" is on.\n"), 3, p.stdout)
        self.assertIn("Bad value for 'mt set per-command no'.", p.stderr)

    def test_time_statistics(self):
        p = self.run_kez("-nx", "-q", stdin="maint time 1\necho hi\\n\n")
        self.assertRegex(p.stdout, r"hi\nCommand execution time: \d+\.\d{6} \(cpu\), "
                                   r"\d+\.\d{6} \(wall\)\n")
        p = self.run_kez("-nx", "-q", "--statistics", stdin="\n")
        self.assertRegex(p.stdout, r"^Startup time: \d+\.\d{6} \(cpu\), "
                                   r"\d+\.\d{6} \(wall\)\n")

    def test_internal_problems_settings(self):
        p = self.batch("maint set internal-warning quit no",
                       "maint set internal-warning corefile no",
                       "maint internal-warning something odd",
                       "echo still here\\n")
        self.assertIn("This is a bug, please report it.", p.stderr)
        self.assertIn("still here", p.stdout)
        p = self.batch("maint set internal-error quit no",
                       "maint set internal-error corefile no",
                       "maint show internal-error",
                       "maint internal-error broken", "echo alive\\n")
        self.assertIn("This is a bug, please report it.", p.stderr)
        self.assertIn("alive", p.stdout)

    def test_deprecate(self):
        p = self.batch('maint deprecate pwd "cd"', "pwd",
                       "maint undeprecate pwd", "pwd",
                       "maint deprecate nosuchcommand")
        out = p.stdout + p.stderr
        self.assertEqual(out.count("Warning: command 'pwd' is deprecated.\nUse 'cd'."), 1,
                         out)
        self.assertIn("Can't find command 'nosuchcommand' to deprecate.\n", p.stdout)

    def test_deprecated_aliases_warn_once_under_their_whole_path(self):
        # (commands, expected standard output); each alias is used twice.
        cases = [
            (["alias spw = show width", 'maint deprecate spw "show width"',
              "spw", "spw"],
             "Warning: 'spw', an alias for the command 'width' is "
             "deprecated.\nUse 'show width'.\n\n"
             + "Number of characters kez thinks are in a line is "
             "unlimited.\n" * 2),
            # An alias inside a prefix's list is met while that list is
            # searched; the warning still names the command as typed from
            # the top.
            (["alias -a set print elms = set print elements",
              'maint deprecate set print elms "set print elements"',
              "set print elms 3", "set print elms 4", "show print elements"],
             "Warning: 'elms', an alias for the command 'set print "
             "elements' is deprecated.\nUse 'set print elements'.\n\n"
             "Limit on string chars or array elements to print is 4.\n"),
            (["alias -a show print elms = show print elements",
              "maint deprecate show print elms",
              "show print elms", "show print elms"],
             "Warning: 'elms', an alias for the command 'show print "
             "elements' is deprecated.\nNo alternative known.\n\n"
             + "Limit on string chars or array elements to print is "
             "200.\n" * 2),
        ]
        for commands, expected in cases:
            with self.subTest(commands=commands):
                p = self.batch(*commands)
                self.assertEqual(p.stdout, expected)
                self.assertEqual(p.stderr, "")

    def test_watchdog_and_profile(self):
        p = self.batch("show watchdog", "set watchdog 5", "show watchdog",
                       "maint set profile on", "maint show profile")
        self.assertIn("Watchdog timer is 0.\n", p.stdout)
        self.assertIn("Watchdog timer is 5.\n", p.stdout)
        self.assertIn("Profiling support is not available on this system.", p.stderr)
        self.assertIn("Internal profiling is on.\n", p.stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
