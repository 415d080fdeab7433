"""The command language run as a user would: user-defined commands, hooks,
control blocks, command files, logging, settings, the built-in commands and
the pager on a pseudo-terminal."""
import os
import sys

import pexpect

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402


class Scripts(KezTestCase):
    def script(self, text, name="cmds"):
        return self.write(os.path.join(self.cwd, name), text)

    def batch(self, text, *extra):
        return self.run_kez("-batch", "-nx", "-x", self.script(text), *extra)

    def test_arguments_are_substituted_as_typed(self):
        p = self.batch(
            "define Show-Args\n"
            "  echo [$argc] [$arg0] [$arg1] [$arg2] [$arg3]\\n\n"
            "end\n"
            "show-args a 'b c' \"d e\" f\\ g\n"
            "define tenth\n"
            "  echo $argc $arg9\\n\n"
            "end\n"
            "tenth 0 1 2 3 4 5 6 7 8 nine\n"
            "echo $arg0 outside\\n\n")
        self.assertEqual(p.stdout,
                         "[4] [a] ['b c'] [\"d e\"] [f g]\n"
                         "10 nine\n"
                         "$arg0 outside\n")
        self.assertEqual(p.stderr, "")

    def test_argument_errors(self):
        cases = [
            ("define two\n  echo $arg1\\n\nend\ntwo x\n",
             "Missing argument 1 in user function."),
            ("define many\n  echo x\nend\nmany 0 1 2 3 4 5 6 7 8 9 10\n",
             "user defined function may only have 10 arguments."),
        ]
        for text, message in cases:
            p = self.batch(text)
            self.assertIn(message, p.stderr, text)

    def test_hooks(self):
        p = self.batch(
            "define hook-echo\n"
            "  shell printf '<'\n"
            "end\n"
            "define hookpost-echo\n"
            "  shell printf '>'\n"
            "end\n"
            "echo mid\n"
            "define hook-nosuch\n"
            "end\n")
        self.assertTrue(p.stdout.startswith("<mid>Proceed? "), p.stdout)
        self.assertIn("Your new `hook-nosuch' command does not hook any existing command.",
                      p.stderr)

    def test_nested_control_blocks(self):
        p = self.batch(
            "define body\n"
            "  while $arg0\n"
            "    echo pass\\n\n"
            "    if $arg1\n"
            "      loop_break\n"
            "    else\n"
            "      echo else-part\\n\n"
            "    end\n"
            "    echo never\\n\n"
            "  end\n"
            "  echo after\\n\n"
            "end\n"
            "body 1 1\n"
            "body 0 0\n"
            "if 0\n"
            "  echo no\\n\n"
            "else\n"
            "  if 2\n"
            "    echo nested-yes\\n\n"
            "  end\n"
            "end\n")
        self.assertEqual(p.stdout, "pass\nafter\nafter\nnested-yes\n")
        self.assertEqual(p.stderr, "")

    def test_recursion_is_bounded_and_recovers(self):
        p = self.batch(
            "set max-user-call-depth 20\n"
            "define rec\n"
            "  rec\n"
            "end\n"
            "define ok\n"
            "  echo fine\\n\n"
            "end\n",
            "-ex", "rec", "-ex", "ok", "-ex", "show max-user-call-depth")
        self.assertIn("Max user call depth exceeded -- command aborted.", p.stderr)
        self.assertEqual(p.stdout,
                         "fine\nThe max call depth for user-defined commands is 20.\n")

    def test_a_file_sourcing_itself_is_bounded(self):
        loop = os.path.join(self.cwd, "loop")
        self.script("echo in\\n\nsource %s\n" % loop, "loop")
        p = self.run_kez("-batch", "-nx", "-iex", "set max-user-call-depth 3",
                         "-ex", "source " + loop, "-ex", "echo after\\n")
        self.assertEqual(p.stdout, "in\nin\nin\nafter\n")
        self.assertEqual(p.stderr,
                         "%s:2: Error in sourced command file:\n" % loop * 3
                         + "Max user call depth exceeded -- command aborted.\n")

    def test_error_names_file_and_line(self):
        inner = self.script("echo inner\\n\n\nbogus\n", "inner")
        p = self.batch("echo one\\n\nsource %s\necho not-reached\\n\n" % inner)
        self.assertEqual(p.stdout, "one\ninner\n")
        self.assertEqual(p.stderr,
                         "%s:2: Error in sourced command file:\n"
                         "%s:3: Error in sourced command file:\n"
                         'Undefined command: "bogus".  Try "help".\n'
                         % (os.path.join(self.cwd, "cmds"), inner))

    def test_source_options_and_tracing(self):
        inner = self.script("echo a\\n\n", "inner")
        p = self.batch("source -v %s\nsource %s\nset trace-commands on\necho b\\n\n"
                       "set trace-commands off\n" % (inner, inner))
        self.assertEqual(p.stdout,
                         "+echo a\\n\na\na\n+echo b\\n\nb\n+set trace-commands off\n")
        p = self.batch("source\n")
        self.assertIn("source command requires file name of file to source.", p.stderr)

    def test_define_reads_a_long_name_and_folds_case(self):
        name = "Very-" * 40 + "Long"
        p = self.batch("define %s\n  echo long\\n\nend\n%s\n" % (name, name.lower()))
        self.assertEqual(p.stdout, "long\n")
        self.assertEqual(p.stderr, "")

    def test_define_errors(self):
        cases = [
            ("define\n", "Argument required (name of command to define)."),
            ("define pwd x\nend\n", '"pwd" is not a prefix command.'),
            ("define a!b\nend\n", 'Junk in argument list: "!b"'),
            ("document pwd\nend\n", 'Command "pwd" is built-in.'),
            ("if\nend\n", "if/while commands require arguments."),
            ("define deep\n" + "if 1\n" * 260, "Control nesting too deep!"),
        ]
        for text, message in cases:
            p = self.batch(text)
            self.assertIn(message, p.stderr, text)

    def test_redefinition_asks(self):
        p = self.batch("define one\nend\ndefine one\n  echo again\\n\nend\none\n"
                       "define pwd\n  echo mine\\n\nend\npwd\n")
        self.assertIn('Redefine command "one"? ', p.stdout)
        self.assertIn('Really redefine built-in command "pwd"? ', p.stdout)
        self.assertIn("\nagain\n", p.stdout)
        self.assertTrue(p.stdout.endswith("\nmine\n"), p.stdout)

    def test_hook_reading_a_file_keeps_the_arguments(self):
        inner = self.script("shell true\n# a comment line of the inner file\n",
                            name="inner")
        cases = [
            ("echo", "echo hello-world\\n\n", "hello-world\n"),
            ("print", "print 123456\n", "$1 = 123456\n"),
            ("output", "output 7*6\necho \\n\n", "42\n"),
        ]
        for hooked, line, expected in cases:
            with self.subTest(hooked=hooked):
                p = self.batch("define hook-%s\n  source %s\nend\n%s"
                               % (hooked, inner, line))
                self.assertEqual(p.stdout, expected)
                self.assertEqual(p.stderr, "")

    def test_commands_redefined_while_they_run(self):
        # The new definitions are read from standard input, as a nested
        # "define" does; the running command finishes its old body and the
        # next call runs the new one.
        cases = [
            ("define foo\n  echo one\\n\n  define foo\n  echo two\\n\n"
             "  echo three\\n\nend\nfoo\nfoo\n",
             "echo new\\n\nend\n",
             "one\ntwo\nthree\nnew\n"),
            # A hook that redefines the command it hooks.
            ("define bar\n  echo old-bar\\n\nend\n"
             "define hookpost-bar\n  define bar\nend\nbar\nbar\n",
             "echo new-bar\\n\nend\n",
             "old-bar\nnew-bar\n"),
            # Redefining the define command from a user command.
            ("define redef\n  define define\n  echo still\\n\nend\nredef\n"
             "define\n",
             "echo mine\\n\nend\n",
             "still\nmine\n"),
        ]
        for script, stdin, expected in cases:
            with self.subTest(script=script):
                p = self.run_kez("-batch", "-nx", "-x", self.script(script),
                                 stdin=stdin)
                self.assertEqual(p.returncode, 0, p.stderr)
                out = "".join(line + "\n" for line in p.stdout.splitlines()
                              if "(y or n)" not in line)
                self.assertEqual(out, expected)

    def test_user_command_under_a_prefix(self):
        p = self.batch("define show extra\n  echo extra\\n\nend\nshow extra\n"
                       "show user\n")
        self.assertEqual(p.stdout,
                         'extra\nUser command "show extra":\n  echo extra\\n\n\n')

    def test_show_user_lists_each_definition_once(self):
        p = self.batch("define info mine\n  echo i\\n\nend\n"
                       "define top\n"
                       "  while 0\n"
                       "    python\n"
                       "  kept  indentation\n"
                       "\n"
                       "# and comments\n"
                       "    end\n"
                       "  end\n"
                       "end\n"
                       "show user\n")
        self.assertEqual(p.stdout,
                         'User command "info mine":\n  echo i\\n\n\n'
                         'User command "top":\n'
                         "  while 0\n"
                         "    python\n"
                         "  kept  indentation\n"
                         "\n"
                         "# and comments\n"
                         "    end\n"
                         "  end\n\n")

    def test_echo(self):
        p = self.batch("echo a\\tb\\n\necho \\ lead\\n\n", "-ex", "echo keep \\")
        self.assertEqual(p.stdout, "a\tb\n lead\nkeep ")


class Commands(KezTestCase):
    def stdin_run(self, text):
        return self.run_kez("-nx", "-q", stdin=text)

    def test_logging_copy_redirect_and_off(self):
        log = os.path.join(self.cwd, "out.log")
        p = self.stdin_run(
            "set logging file %s\n"
            "set logging on\n"
            "echo both\\n\n"
            "set logging redirect on\n"
            "echo file-only\\n\n"
            "show logging\n"
            "set logging redirect off\n"
            "set logging overwrite on\n"
            "set logging on\n"
            "set logging off\n"
            "echo screen\\n\n" % log)
        self.assertIn("Copying output to %s.\n" % log, p.stdout)
        self.assertIn("both\n", p.stdout)
        self.assertIn("Redirecting output to %s.\n" % log, p.stdout)
        self.assertNotIn("file-only", p.stdout)
        self.assertIn("Already logging to %s.\n" % log, p.stdout)
        self.assertIn("Done logging to %s.\n" % log, p.stdout)
        self.assertIn("screen\n", p.stdout)
        # While copying, warnings go to the screen and the file alike.
        self.assertIn("Currently logging to %s.  Turn the logging off and on to "
                      "make the new setting effective." % log, p.stdout)
        with open(log) as f:
            text = f.read()
        self.assertIn("both\n", text)
        self.assertIn("file-only\n", text)
        self.assertIn('Currently logging to "%s".\n' % log, text)
        self.assertIn("Output is being sent only to the log file.\n", text)
        self.assertNotIn("screen", text)

    def test_logging_default_file_appends(self):
        self.write(os.path.join(self.cwd, "kez.txt"), "old\n")
        p = self.stdin_run("set logging on\necho new\\n\nset logging off\n"
                           "show logging\n")
        self.assertIn("Copying output to kez.txt.\n", p.stdout)
        self.assertIn("Future logs will be written to kez.txt.\n"
                      "Logs will be appended to the log file.\n"
                      "Output will be logged and displayed.\n", p.stdout)
        with open(os.path.join(self.cwd, "kez.txt")) as f:
            text = f.read()
        self.assertTrue(text.startswith("old\n"), text)
        self.assertIn("new\n", text)
        self.assertNotIn("Done logging", text)

    def test_settings(self):
        p = self.run_kez("-batch", "-nx",
                         "-ex", "set width 4294967294", "-ex", "show width",
                         "-ex", "echo still here\\n",
                         "-ex", "set height 0", "-ex", "show height",
                         "-ex", "set width 4294967295",
                         "-ex", "set pagination off", "-ex", "show pagination")
        self.assertEqual(p.stdout,
                         "Number of characters kez thinks are in a line is 4294967294.\n"
                         "still here\n"
                         "Number of lines kez thinks are in a page is unlimited.\n"
                         "State of pagination is off.\n")
        self.assertIn("integer 4294967295 out of range", p.stderr)

    def test_show_lists_settings(self):
        p = self.run_kez("-batch", "-nx", "-ex", "show history")
        self.assertTrue(p.stdout.startswith(
            "expansion:  History expansion on command input is off.\n"), p.stdout)

    def test_pwd_and_cd(self):
        sub = os.path.join(self.cwd, "sub")
        os.makedirs(sub)
        p = self.stdin_run("cd sub\npwd\ncd ..\ncd\npwd x\n")
        self.assertIn("Working directory %s.\n" % sub, p.stdout)
        self.assertIn("Working directory %s.\n" % self.cwd, p.stdout)
        self.assertIn("Working directory %s.\n" % self.home, p.stdout)
        self.assertIn('The "pwd" command does not take an argument: x', p.stderr)

    def test_shell_and_make(self):
        p = self.run_kez("-batch", "-nx", "-ex", "shell exit 3", "-ex", "! true",
                         "-ex", "make -s --no-print-directory -f /dev/null nothing")
        self.assertIn("exit 3 exited with status 3\n", p.stderr)
        self.assertIn("make -s --no-print-directory -f /dev/null nothing exited with status 2",
                      p.stderr)

    def test_shell_output_comes_after_what_was_printed(self):
        """Standard output and error to one file, and a log file: what a
        shell command or make writes follows all that the debugger printed
        before it."""
        self.write(os.path.join(self.cwd, "mk"), "all:\n\t@echo Y\n")
        log = os.path.join(self.cwd, "log")
        commands = ["print 1063822", "shell echo X", "print 2", "make -s -f mk",
                    "print nosuch", "shell echo W",
                    "set logging file log", "set logging redirect on",
                    "set logging on", "print 5", "shell echo Z >> log",
                    "print 6", "set logging off"]
        argv = ["-batch", "-nx"]
        for c in commands:
            argv += ["-ex", c]
        self.assertEqual(self.run_kez_merged(*argv),
                         "$1 = 1063822\nX\n$2 = 2\nY\n"
                         "No symbol table is loaded.  "
                         "Use the \"file\" command.\nW\n")
        with open(log) as f:
            self.assertEqual(f.read(), "$3 = 5\nZ\n$4 = 6\n")

    def test_pipe_command_output_comes_after_what_was_printed(self):
        """The command of a pipe to a stub shares the debugger's standard
        error: what it writes there follows what was printed before."""
        text = self.run_kez_merged("-batch", "-nx", "-ex", "print 1063822",
                                   "-ex", "target remote | echo P >&2",
                                   "-ex", "print 2")
        self.assertTrue(text.startswith("$1 = 1063822\nP\n"), text)
        self.assertTrue(text.endswith("\n$2 = 2\n"), text)

    def test_pipe_command_that_closes_its_end(self):
        """A pipe's command that answers and closes its end before the
        debugger's next write: the write fails with an error and the
        session goes on."""
        p = self.run_kez("-batch", "-nx", "-ex",
                         "target remote | head -c 1 >/dev/null; "
                         "printf '$#00'; exec 1>&- 0<&-",
                         "-ex", "print 2")
        self.assertEqual(p.returncode, 0, p.stderr)
        self.assertIn("Remote connection closed: the command exited with "
                      "status 0.", p.stderr)
        self.assertEqual(p.stdout, "$1 = 2\n")

    def test_pipe_command_that_ends_says_how(self):
        """A pipe's command that ends, with what the debugger sent it read
        or not: the connection is said to be closed with how the command
        ended, and the session goes on."""
        for command, end in (
                ("head -c 5 >/dev/null; exit 3", "exited with status 3"),
                ("exit 4", "exited with status 4"),
                ("head -c 5 >/dev/null; kill -9 $$",
                 "was killed by signal 9")):
            with self.subTest(command=command):
                p = self.run_kez("-batch", "-nx", "-ex",
                                 "target remote | " + command,
                                 "-ex", "print 2")
                self.assertEqual(p.returncode, 0, p.stderr)
                self.assertIn("Remote connection closed: the command %s.\n"
                              % end, p.stderr)
                self.assertNotIn("reset by peer", p.stderr)
                self.assertEqual(p.stdout, "$1 = 2\n")

    def test_alias(self):
        p = self.run_kez("-batch", "-nx",
                         "-ex", "alias sw = show width", "-ex", "sw",
                         "-ex", "alias -a show wd = show width", "-ex", "show wd",
                         "-ex", "alias sw = show width",
                         "-ex", "alias show wx = set width",
                         "-ex", "alias nw = nosuch",
                         "-ex", "alias a b = pwd",
                         "-ex", "alias 1x! = show width",
                         "-ex", "alias")
        self.assertEqual(p.stdout,
                         "Number of characters kez thinks are in a line is unlimited.\n" * 2)
        self.assertEqual(p.stderr,
                         "Alias already exists: sw\n"
                         "ALIAS and COMMAND prefixes do not match.\n"
                         "Invalid command to alias to: nosuch\n"
                         "Mismatched command length between ALIAS and COMMAND.\n"
                         "Invalid command name: 1x!\n"
                         "Usage: alias [-a] [--] ALIAS = COMMAND\n")

    def test_complete(self):
        p = self.run_kez("-batch", "-nx", "-ex", "complete show pagi",
                         "-ex", "complete set logging o")
        self.assertEqual(p.stdout,
                         "show pagination\nset logging off\nset logging on\n"
                         "set logging overwrite\n")

    def test_licence_texts(self):
        copying = self.run_kez("-batch", "-nx", "-ex", "copying").stdout
        self.assertEqual(copying, self.run_kez("-batch", "-nx", "-ex", "show copying").stdout)
        self.assertIn("GNU GENERAL PUBLIC LICENSE", copying)
        self.assertIn("END OF TERMS AND CONDITIONS", copying)
        warranty = self.run_kez("-batch", "-nx", "-ex", "warranty").stdout
        self.assertEqual(warranty,
                         self.run_kez("-batch", "-nx", "-ex", "show warranty").stdout)
        self.assertTrue(warranty.startswith("  15. Disclaimer of Warranty.\n"))
        self.assertTrue(warranty.endswith("\n\n"))
        self.assertIn(warranty, copying)

    def test_list_without_symbols(self):
        p = self.run_kez("-batch", "-nx", "-ex", "list")
        self.assertEqual(p.stderr, 'No symbol table is loaded.  Use the "file" '
                         'command.\n')


class Terminal(KezTestCase):
    def spawn(self, *args):
        child = pexpect.spawn(kez_e2e.KEZ, ["-nx", "-q"] + list(args), cwd=self.cwd,
                              env=self.env, encoding="utf-8", timeout=20,
                              dimensions=(24, 80))
        self.addCleanup(child.close, force=True)
        child.expect_exact("(kez) ")
        return child

    def test_pager_stops_and_quits(self):
        child = self.spawn()
        child.sendline("set height 5")
        child.expect_exact("(kez) ")
        child.sendline("show copying")
        child.expect_exact("---Type <return> to continue, or q <return> to quit---")
        # The first page holds four lines.
        self.assertEqual(child.before.count("\n"), 5)
        child.sendline("")
        child.expect_exact("---Type <return> to continue, or q <return> to quit---")
        child.sendline("  q")
        child.expect_exact("Quit")
        child.expect_exact("(kez) ")
        child.sendline("set height 0")
        child.expect_exact("(kez) ")
        child.sendline("show warranty")
        index = child.expect_exact(["---Type <return>", "(kez) "])
        self.assertEqual(index, 1)

    def test_interactive_define_and_while(self):
        child = self.spawn()
        child.sendline("define greet")
        child.expect_exact('Type commands for definition of "greet".\r\n'
                           'End with a line saying just "end".\r\n>')
        child.sendline("if 1")
        child.expect_exact(" >")
        child.sendline("echo hello $arg0\\n")
        child.expect_exact(" >")
        child.sendline("end")
        child.expect_exact(">")
        child.sendline("end")
        child.expect_exact("(kez) ")
        child.sendline("greet you")
        child.expect_exact("hello you")
        child.expect_exact("(kez) ")
        child.sendline("while 1")
        child.expect_exact(" >")
        child.sendline("loop_break")
        child.expect_exact(" >")
        child.sendline("end")
        child.expect_exact("(kez) ")
        child.sendline("quit")
        child.expect(pexpect.EOF)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
