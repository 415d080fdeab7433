"""The debugger run in batch mode and with commands on standard input."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402


class Options(KezTestCase):
    def test_version(self):
        p = self.run_kez("--version")
        self.assertEqual(p.returncode, 0)
        self.assertTrue(p.stdout.startswith("zorv kez "), p.stdout)
        self.assertIn('Type "apropos word" to search for commands related to "word".\n',
                      p.stdout)

    def test_help(self):
        p = self.run_kez("--help")
        self.assertEqual(p.returncode, 0)
        self.assertTrue(p.stdout.startswith(
            "This is the zorv debugger.  Usage:\n\n"
            "    kez [options] [executable-file [core-file or process-id]]\n"), p.stdout)
        self.assertIn("  --nx               Do not read any .kezinit files in any directory.\n",
                      p.stdout)

    def test_help_names_found_init_files(self):
        self.write(os.path.join(self.home, ".kezinit"), "")
        p = self.run_kez("-help")
        self.assertIn("   * user-specific init file: %s/.kezinit\n" % self.home, p.stdout)
        self.assertNotIn("None found", p.stdout)

    def test_help_says_when_there_are_no_init_files(self):
        p = self.run_kez("--help")
        self.assertIn("At startup, KEZ reads the following init files and "
                      "executes their commands:\n   None found.\n\n"
                      "For more information", p.stdout)

    def test_configuration(self):
        p = self.run_kez("--configuration")
        self.assertEqual(p.returncode, 0)
        self.assertTrue(p.stdout.startswith("This KEZ was configured as follows:\n"))
        self.assertIn("             --with-expat\n", p.stdout)

    def test_abbreviated_and_single_dash(self):
        for args in (["-vers"], ["--versio"], ["-version"]):
            p = self.run_kez(*args)
            self.assertEqual(p.returncode, 0, args)
            self.assertTrue(p.stdout.startswith("zorv kez "), args)

    def test_unknown_option(self):
        p = self.run_kez("--no-such-option")
        self.assertEqual(p.returncode, 1)
        self.assertIn("Use `%s --help' for a complete list of options.\n" % kez_e2e.KEZ,
                      p.stderr)

    def test_missing_argument(self):
        p = self.run_kez("-ex")
        self.assertEqual(p.returncode, 1)
        self.assertIn("--help' for a complete list of options.", p.stderr)

    def test_batch_silent_version_prints_nothing(self):
        p = self.run_kez("--batch-silent", "--version")
        self.assertEqual(p.returncode, 0)
        self.assertEqual(p.stdout, "")

    def test_args_without_program(self):
        p = self.run_kez("--args")
        self.assertEqual(p.returncode, 1)
        self.assertIn("`--args' specified but no program specified", p.stderr)

    def test_empty_data_directory(self):
        p = self.run_kez("--data-directory=")
        self.assertEqual(p.returncode, 1)
        self.assertIn(": empty path for `--data-directory'\n", p.stderr)

    def test_unknown_interpreter(self):
        p = self.run_kez("-batch", "-nx", "--interpreter=nonesuch")
        self.assertEqual(p.returncode, 1)
        self.assertIn("Interpreter `nonesuch' unrecognized", p.stderr)

    def test_bad_baud_rate_warns(self):
        p = self.run_kez("-batch", "-nx", "-b", "fast")
        self.assertEqual(p.returncode, 0)
        self.assertIn("warning: could not set baud rate to `fast'.", p.stderr)

    def test_excess_arguments(self):
        p = self.run_kez("-batch", "-nx", "prog", "core", "b")
        self.assertIn("Excess command line arguments ignored. (b)\n", p.stderr)
        p = self.run_kez("-batch", "-nx", "prog", "core", "b", "c")
        self.assertIn("Excess command line arguments ignored. (b ...)\n", p.stderr)


class Commands(KezTestCase):
    def test_eval_commands_in_order_and_errors_go_on(self):
        p = self.run_kez("-batch", "-nx", "-ex", "echo one\\n", "-ex", "frobnicate",
                         "-ex", "echo two\\n")
        self.assertEqual(p.returncode, 0)
        self.assertEqual(p.stdout, "one\ntwo\n")
        self.assertEqual(p.stderr, 'Undefined command: "frobnicate".  Try "help".\n')

    def test_init_commands_before_commands(self):
        p = self.run_kez("-batch", "-nx", "-ex", "echo B\\n", "-iex", "echo A\\n",
                         "-ex", "echo D\\n", "-iex", "echo C\\n")
        self.assertEqual(p.stdout, "A\nC\nB\nD\n")

    def test_command_files(self):
        script = self.write(os.path.join(self.cwd, "cmds"),
                            "echo from file\\n\n# a comment\n  echo indented\\n\n")
        init = self.write(os.path.join(self.cwd, "early"), "echo early\\n\n")
        p = self.run_kez("-batch", "-nx", "-x", script, "-ix", init)
        self.assertEqual(p.stdout, "early\nfrom file\nindented\n")

    def test_missing_command_file(self):
        p = self.run_kez("-batch", "-nx", "-x", "nonexistent.cmds", "-ex", "echo after\\n")
        self.assertIn("nonexistent.cmds: No such file or directory", p.stderr)
        self.assertEqual(p.stdout, "after\n")

    def test_quit_with_exit_code(self):
        p = self.run_kez("-batch", "-nx", "-ex", "quit 3", "-ex", "echo not reached\\n")
        self.assertEqual(p.returncode, 3)
        self.assertEqual(p.stdout, "")
        p = self.run_kez("-batch", "-nx", "-ex", "q 0x10")
        self.assertEqual(p.returncode, 16)

    def test_stdin_lines_and_end_of_input(self):
        p = self.run_kez("-nx", "-q", stdin="echo hi\\n\nbogus\necho after\\n\n")
        self.assertEqual(p.returncode, 0)
        self.assertEqual(p.stdout, "(kez) hi\n(kez) (kez) after\n(kez) quit\n")
        self.assertEqual(p.stderr, 'Undefined command: "bogus".  Try "help".\n')

    def test_banner_unless_quiet(self):
        p = self.run_kez("-nx", stdin="")
        self.assertTrue(p.stdout.startswith("zorv kez "), p.stdout)
        self.assertTrue(p.stdout.endswith("(kez) quit\n"), p.stdout)

    def test_line_continuation(self):
        p = self.run_kez("-nx", "-q", stdin="echo con\\\ntinued\\n\n")
        self.assertEqual(p.stdout, "(kez) continued\n(kez) quit\n")

    def test_server_prefix(self):
        p = self.run_kez("-nx", "-q", stdin="server echo s\\n\n")
        self.assertEqual(p.stdout, "(kez) s\n(kez) quit\n")

    def test_help_and_classes(self):
        p = self.run_kez("-batch", "-nx", "-ex", "help")
        self.assertTrue(p.stdout.startswith("List of classes of commands:\n\n"), p.stdout)
        self.assertIn("support -- Support facilities\n", p.stdout)
        self.assertIn('Type "help all" for the list of all commands.', p.stdout)
        p = self.run_kez("-batch", "-nx", "-ex", "help support")
        self.assertIn("quit -- Exit kez\n", p.stdout)
        self.assertIn("help -- Print list of commands\n", p.stdout)
        p = self.run_kez("-batch", "-nx", "-ex", "h q")
        self.assertTrue(p.stdout.startswith("Exit kez.\nUsage: quit [EXPR]\n"), p.stdout)

    def test_help_prefix_and_errors(self):
        p = self.run_kez("-batch", "-nx", "-ex", "help show")
        self.assertIn("List of show subcommands:\n\n", p.stdout)
        self.assertIn("show confirm -- Show whether to confirm potentially dangerous operations\n",
                      p.stdout)
        p = self.run_kez("-batch", "-nx", "-ex", "help nosuch")
        self.assertEqual(p.stderr, 'Undefined command: "nosuch".  Try "help".\n')
        p = self.run_kez("-batch", "-nx", "-ex", "info nosuch")
        self.assertEqual(p.stderr,
                         'Undefined info command: "nosuch".  Try "help info".\n')

    def test_info_alone(self):
        p = self.run_kez("-batch", "-nx", "-ex", "info")
        self.assertTrue(p.stdout.startswith(
            '"info" must be followed by the name of an info command.\n'
            "List of info subcommands:\n\n"), p.stdout)

    def test_apropos(self):
        p = self.run_kez("-batch", "-nx", "-ex", "apropos confirm")
        self.assertIn("set confirm -- Set whether to confirm potentially dangerous operations\n",
                      p.stdout)
        p = self.run_kez("-batch", "-nx", "-ex", "apropos")
        self.assertEqual(p.stderr, "REGEXP string is empty\n")
        p = self.run_kez("-batch", "-nx", "-ex", "apropos \\(")
        self.assertTrue(p.stderr.startswith("Error in regular expression: "), p.stderr)

    def test_settings(self):
        p = self.run_kez("-batch", "-nx", "-ex", "show confirm", "-ex", "set confirm off",
                         "-ex", "show confirm", "-ex", "set confirm maybe",
                         "-ex", "show prompt")
        self.assertEqual(p.stdout,
                         "Whether to confirm potentially dangerous operations is on.\n"
                         "Whether to confirm potentially dangerous operations is off.\n"
                         'Kez\'s prompt is "(kez) ".\n')
        self.assertEqual(p.stderr, '"on" or "off" expected.\n')

    def test_ambiguous_command(self):
        p = self.run_kez("-batch", "-nx", "-ex", "sh")
        self.assertTrue(p.stderr.startswith('Ambiguous command "sh": '), p.stderr)

    def test_help_topic_is_not_run(self):
        p = self.run_kez("-batch", "-nx", "-ex", "support")
        self.assertEqual(p.stderr, 'Undefined command: "support".  Try "help".\n')


    def test_interactive_mode_from_pipe(self):
        p = self.run_kez("-nx", "-q", stdin="show interactive-mode\n")
        self.assertIn("Debugger's interactive mode is auto (currently off).\n", p.stdout)

    def test_comment_line_runs_nothing(self):
        p = self.run_kez("-nx", "-q", stdin="echo x\\n\n  # a comment\n\n")
        # The comment runs as an empty command; the empty line after it
        # repeats the comment line, which again does nothing.
        self.assertEqual(p.stdout, "(kez) x\n(kez) (kez) (kez) quit\n")


    def test_internal_error_without_questions(self):
        p = self.run_kez("-batch", "-nx",
                         "-ex", "maint set internal-error quit no",
                         "-ex", "maint set internal-error corefile no",
                         "-ex", "maint internal-error boom",
                         "-ex", "echo after\\n")
        self.assertEqual(p.returncode, 0)
        self.assertEqual(p.stdout, "after\n")
        self.assertIn(": internal-error: boom\nA problem internal to KEZ has been detected,\n"
                      "further debugging may prove unreliable.\n", p.stderr)
        self.assertIn("\nThis is a bug, please report it.", p.stderr)
        self.assertTrue(p.stderr.endswith("Command aborted.\n"), p.stderr)

    def test_internal_error_quit_yes_exits(self):
        p = self.run_kez("-batch", "-nx",
                         "-ex", "maint set internal-error quit yes",
                         "-ex", "maint set internal-error corefile no",
                         "-ex", "maint internal-error boom",
                         "-ex", "echo not reached\\n")
        self.assertEqual(p.returncode, 1)
        self.assertEqual(p.stdout, "")
        self.assertIn(": internal-error: boom\n", p.stderr)


    def test_source_by_script_extension(self):
        # A language without an interpreter falls back to commands, unless
        # the extension mode is strict.
        script = self.write(os.path.join(self.cwd, "s.scm"), "echo as commands\\n\n")
        p = self.run_kez("-batch", "-nx", "-ex", "source " + script)
        self.assertEqual(p.stdout, "as commands\n")
        p = self.run_kez("-batch", "-nx", "-ex", "set script-extension strict",
                         "-ex", "source " + script)
        self.assertEqual(p.stdout, "")
        self.assertIn('Scripting in the "Quillon" language is not supported', p.stderr)
        # With the mode off, a Python file is read as commands.
        script = self.write(os.path.join(self.cwd, "s.py"), "echo as commands\\n\n")
        p = self.run_kez("-batch", "-nx", "-ex", "set script-extension off",
                         "-ex", "source " + script)
        self.assertEqual(p.stdout, "as commands\n")
        script = self.write(os.path.join(self.cwd, "p.py"), "print('as python')\n")
        p = self.run_kez("-batch", "-nx", "-ex", "source " + script)
        self.assertEqual(p.stdout, "as python\n")


class InitFiles(KezTestCase):
    def test_home_and_local(self):
        # The local file runs only from a directory on the auto-load safe
        # path, which the home file sets.
        self.write(os.path.join(self.home, ".kezinit"),
                   "echo home\\n\nset auto-load safe-path %s\n" % self.cwd)
        self.write(os.path.join(self.cwd, ".kezinit"), "echo local\\n\n")
        self.assertEqual(self.run_kez("-batch").stdout, "home\nlocal\n")
        self.assertEqual(self.run_kez("-batch", "-nx").stdout, "")
        p = self.run_kez("-batch", "-nh")
        self.assertNotIn("local", p.stdout.splitlines())
        self.assertIn("warning: File \"%s\" auto-loading has been declined"
                      % os.path.join(self.cwd, ".kezinit"), p.stderr)
        p = self.run_kez("-batch", "-nh", "-iex",
                         "set auto-load safe-path " + self.cwd)
        self.assertEqual(p.stdout, "local\n")

    def test_home_is_cwd_read_once(self):
        self.write(os.path.join(self.home, ".kezinit"), "echo once\\n\n")
        self.assertEqual(self.run_kez("-batch", cwd=self.home).stdout, "once\n")

    def test_home_file_before_init_commands(self):
        self.write(os.path.join(self.home, ".kezinit"), "echo home\\n\n")
        p = self.run_kez("-batch", "-iex", "echo iex\\n", "-ex", "echo ex\\n")
        self.assertEqual(p.stdout, "home\niex\nex\n")

    def test_error_in_init_file_goes_on(self):
        self.write(os.path.join(self.home, ".kezinit"), "bogus\necho skipped\\n\n")
        p = self.run_kez("-batch", "-ex", "echo next\\n")
        self.assertEqual(p.stdout, "next\n")
        self.assertEqual(p.stderr, '%s:1: Error in sourced command file:\n'
                         'Undefined command: "bogus".  Try "help".\n'
                         % os.path.join(self.home, ".kezinit"))


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
