"""End-to-end tests of script auto-loading: a "-kez.py" script beside a
copy of a fixture program runs only when the copy lies under
"set auto-load safe-path", scripts named by the program's
.debug_kez_scripts section are found and run once, and the auto-load
settings and listings behave as a user sees them."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_PYTHON_FIXTURES", "")
SCRIPT = 'import kez\nprint("loaded for %s" % kez.current_objfile().filename)\n'
DECLINED = ("warning: File \"%s\" auto-loading has been declined by your "
            "`auto-load safe-path' set to \"%s\".")


class AutoLoad(KezTestCase):
    def setUp(self):
        super().setUp()
        self.project = os.path.join(self.tmp, "project")
        self.bindir = os.path.join(self.project, "build", "bin")
        os.makedirs(self.bindir)

    def place(self, fixture, name):
        """Copy FIXTURE into the project as NAME with a script beside it
        named after NAME less any ".exe"; returns (program, script)."""
        program = os.path.join(self.bindir, name)
        shutil.copy(os.path.join(FIXTURES, fixture), program)
        stem = name[:-4] if name.lower().endswith(".exe") else name
        script = os.path.join(self.bindir, stem + "-kez.py")
        with open(script, "w") as f:
            f.write(SCRIPT)
        return program, script

    def run_with(self, safe_path, program, *commands, cwd=None):
        args = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        if safe_path is not None:
            args += ["-iex", "set auto-load safe-path " + safe_path]
        args.append(program)
        for command in commands:
            args += ["-ex", command]
        proc = self.run_kez(*args, cwd=cwd, timeout=60)
        return proc.stdout, proc.stderr

    def test_safe_path_decides(self):
        for fixture in ("pyprint", "pyprint-pie"):
            with self.subTest(fixture=fixture):
                program, script = self.place(fixture, fixture)
                loaded = "loaded for %s\n" % program
                # An ancestor directory of the script is a safe place.
                out, err = self.run_with(self.project, program)
                self.assertIn(loaded, out)
                self.assertNotIn("declined", err)
                # The first letters of that directory's name are not.
                partial = self.project[:-3]
                out, err = self.run_with(partial, program,
                                         "info auto-load python-scripts")
                self.assertNotIn(loaded, out)
                self.assertIn(DECLINED % (script, partial), err)
                self.assertIn("add-auto-load-safe-path %s\n" % script, out)
                self.assertRegex(out, r"No +%s" % script)
                # The default safe path holds neither directory.
                out, err = self.run_with(None, program)
                self.assertNotIn(loaded, out)
                self.assertIn("auto-loading has been declined", err)
                # Turning Python scripts off loads nothing, silently.
                args = ["-batch", "-nx", "-iex",
                        "set auto-load python-scripts off", "-iex",
                        "set auto-load safe-path /", program]
                proc = self.run_kez(*args, timeout=60)
                self.assertNotIn(loaded, proc.stdout)
                self.assertEqual(proc.stderr, "")

    def test_exe_suffix_retry(self):
        program, _ = self.place("pyprint", "prog.EXE")
        out, _ = self.run_with("/", program)
        self.assertIn("loaded for %s\n" % program, out)

    def test_section_scripts(self):
        self.write(os.path.join(self.cwd, "section-script.py"),
                   'print("section script ran")\n')
        for fixture in ("autoload", "autoload-pie"):
            with self.subTest(fixture=fixture):
                program = os.path.join(FIXTURES, fixture)
                out, err = self.run_with(
                    "/", program, "info auto-load python-scripts",
                    "info auto-load python-scripts nomatch", cwd=self.cwd)
                self.assertEqual(out.count("section script ran"), 1)
                # Two scripts of an unsupported language warn once.
                self.assertEqual(err.count("Unsupported auto-load scripts "
                                           "referenced in .debug_kez_scripts "
                                           "section\nof file %s." % program),
                                 1, err)
                self.assertRegex(out, r"Yes +section-script\.py *\n"
                                 r"\tfull name: %s\n" % os.path.join(
                                     self.cwd, "section-script.py"))
                self.assertIn("No auto-load scripts matching nomatch.\n", out)
                # Outside the safe path the section's script is refused.
                out, err = self.run_with(self.project, program,
                                         cwd=self.cwd)
                self.assertNotIn("section script ran", out)
                self.assertIn("auto-loading has been declined", err)

    def test_settings(self):
        program, _ = self.place("pyprint", "prog")
        out, err = self.run_with(
            "/", program, "show auto-load safe-path",
            "set auto-load yes", "set auto-load n", "show auto-load",
            "info auto-load python-scripts", "add-auto-load-safe-path",
            "set auto-load safe-path", "show auto-load safe-path")
        self.assertIn("Auto-load files are safe to load from any "
                      "directory.\n", out)
        self.assertIn("Valid is only global 'set auto-load no'; otherwise "
                      "check the auto-load sub-commands.\n", err)
        self.assertIn("kez-scripts:  Auto-loading of canned sequences of "
                      "commands scripts is off.\n"
                      "local-kezinit:  Auto-loading of .kezinit script from "
                      "current directory is off.\n"
                      "python-scripts:  Auto-loading of Python scripts is "
                      "off.\n", out)
        self.assertIn("Directory argument required.\n", err)
        # An empty value restores the default.
        self.assertIn("List of directories from which it is safe to "
                      "auto-load files is $debugdir;$datadir/auto-load.\n",
                      out)

    def test_unset_debug_directory_opens_nothing(self):
        # With no debug-file directory the "$debugdir" entry of the default
        # safe path names no directory: it must neither match every file
        # nor stand for the current directory.
        program, script = self.place("pyprint", "prog")
        loaded = "loaded for %s\n" % program
        args = ["-batch", "-nx", "-iex", "set debug-file-directory",
                "-iex", "set debug auto-load on", program,
                "-ex", "file", "-ex", "file " + program]
        for cwd in (self.tmp, self.bindir):
            with self.subTest(cwd=cwd):
                proc = self.run_kez(*args, cwd=cwd, timeout=60)
                self.assertNotIn(loaded, proc.stdout)
                self.assertEqual(proc.stderr.count(
                    DECLINED % (script, "$debugdir;$datadir/auto-load")), 2)
                self.assertNotIn('Using directory "".', proc.stderr)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
