#!/usr/bin/env python3
"""End-to-end runs of the installer: program + configuration + archive
joined into one file and run as a user would.

Usage: e2e_installer.py JAMORIN FIXTURE_DIR [unittest args]
"""
import os
import pty
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

JAMORIN = None
FIXTURES = None
TIMEOUT = 60


def config_block(lines, platform=None):
    begin = ";!@Install@!UTF-8!"
    end = ";!@InstallEnd@!"
    return ("\n".join([begin] + lines + [end]) + "\n").encode("utf-8")


class InstallerCase(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="jamorin-e2e-")
        self.tmp = os.path.join(self.dir, "tmp")
        os.makedirs(self.tmp)
        self.env = dict(os.environ, TMPDIR=self.tmp, LANG="C", HOME=self.dir)
        self.env.pop("DISPLAY", None)
        self.env.pop("WAYLAND_DISPLAY", None)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def make_tree(self, files):
        src = os.path.join(self.dir, "src")
        os.makedirs(src, exist_ok=True)
        for name, (content, mode) in files.items():
            p = os.path.join(src, name)
            os.makedirs(os.path.dirname(p), exist_ok=True)
            with open(p, "wb") as fh:
                fh.write(content)
            os.chmod(p, mode)
        return src

    def bsdtar_payload(self, files, options=None):
        src = self.make_tree(files)
        out = os.path.join(self.dir, "payload.7z")
        cmd = ["bsdtar", "-a", "-cf", out]
        if options:
            cmd += ["--options", options]
        subprocess.run(cmd + ["."], cwd=src, check=True)
        with open(out, "rb") as fh:
            return fh.read()

    def installer(self, config_lines, payload, name="setup"):
        path = os.path.join(self.dir, name)
        with open(JAMORIN, "rb") as fh:
            head = fh.read()
        with open(path, "wb") as fh:
            fh.write(head + (config_block(config_lines) if config_lines is not None else b"") + payload)
        os.chmod(path, 0o755)
        return path

    def run_setup(self, path, *args, env=None):
        return subprocess.run([path] + list(args), env=env or self.env, capture_output=True,
                              timeout=TIMEOUT, cwd=self.dir)

    def script(self, body):
        return ("#!/bin/sh\n" + body + "\n").encode(), 0o755

    def leftover_temp(self):
        return [n for n in os.listdir(self.tmp) if n.startswith("JarvocSfx")]


class SilentRuns(InstallerCase):
    def test_extracts_and_runs_the_configured_program(self):
        out = os.path.join(self.dir, "ran.txt")
        payload = self.bsdtar_payload({
            "bin/tool.sh": self.script('echo "args:$*" > "$OUT"; echo "dir:$(pwd)" >> "$OUT"; '
                                       'echo "data:$(cat data/hello.txt)" >> "$OUT"; echo "my:$MYVAR" >> "$OUT"'),
            "data/hello.txt": (b"hello from the archive", 0o644),
        }, "compression=lzma2")
        setup = self.installer([
            'RunProgram="bin/tool.sh first \\"two words\\""',
            'SetEnvironment="MYVAR=%%T/data"',
            'GUIMode="2"',
        ], payload)
        env = dict(self.env, OUT=out)
        r = self.run_setup(setup, "-y", env=env)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(out) as fh:
            lines = fh.read().splitlines()
        self.assertEqual(lines[0], "args:first two words")
        self.assertTrue(lines[1].startswith("dir:" + self.tmp + "/JarvocSfx."), lines[1])
        self.assertEqual(lines[2], "data:hello from the archive")
        self.assertEqual(lines[3], "my:" + lines[1][4:] + "/data")
        # The temporary folder is gone after the run.
        self.assertEqual(self.leftover_temp(), [])

    def test_install_path_keeps_files_and_modes(self):
        target = os.path.join(self.dir, "target")
        payload = self.bsdtar_payload({
            "a/run.sh": self.script("true"),
            "a/readme.txt": (b"text", 0o644),
            "empty.txt": (b"", 0o644),
        }, "compression=ppmd")
        setup = self.installer(['InstallPath="%s"' % target, 'GUIMode="2"'], payload)
        r = self.run_setup(setup, "-y")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(os.access(os.path.join(target, "a/run.sh"), os.X_OK))
        with open(os.path.join(target, "a/readme.txt"), "rb") as fh:
            self.assertEqual(fh.read(), b"text")
        self.assertEqual(os.path.getsize(os.path.join(target, "empty.txt")), 0)

    def test_modes_from_the_archive_keep_the_users_umask(self):
        src = self.make_tree({
            "open/tool": (b"#!/bin/sh\n", 0o777),
            "open/data.txt": (b"data", 0o666),
        })
        os.chmod(os.path.join(src, "open"), 0o777)
        arc = os.path.join(self.dir, "modes.7z")
        subprocess.run(["bsdtar", "-a", "-cf", arc, "."], cwd=src, check=True)
        with open(arc, "rb") as fh:
            payload = fh.read()
        for mask, folder, tool, data in [(0o022, 0o755, 0o755, 0o644), (0o077, 0o700, 0o700, 0o600)]:
            with self.subTest(umask=oct(mask)):
                target = os.path.join(self.dir, "target-%o" % mask)
                setup = self.installer(['InstallPath="%s"' % target, 'GUIMode="2"'], payload)
                r = subprocess.run([setup, "-y"], env=self.env, capture_output=True, timeout=TIMEOUT,
                                   cwd=self.dir, preexec_fn=lambda: os.umask(mask))
                self.assertEqual(r.returncode, 0, r.stderr)
                modes = {name: oct(os.stat(os.path.join(target, name)).st_mode & 0o7777)
                         for name in ["open", "open/tool", "open/data.txt"]}
                self.assertEqual(modes, {"open": oct(folder), "open/tool": oct(tool), "open/data.txt": oct(data)})

    def test_symbolic_links_are_made(self):
        target = os.path.join(self.dir, "target")
        src = self.make_tree({"lib/libx.so.1": (b"elf", 0o755)})
        link = os.path.join(src, "lib", "libx.so")
        os.symlink("libx.so.1", link)
        os.utime(link, (1200000000, 1200000000), follow_symlinks=False)
        os.utime(os.path.join(src, "lib", "libx.so.1"), (1300000000, 1300000000))
        arc = os.path.join(self.dir, "links.7z")
        subprocess.run(["bsdtar", "-a", "-cf", arc, "."], cwd=src, check=True)
        with open(arc, "rb") as fh:
            setup = self.installer(['InstallPath="%s"' % target, 'GUIMode="2"'], fh.read())
        r = self.run_setup(setup, "-y")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(os.readlink(os.path.join(target, "lib", "libx.so")), "libx.so.1")
        with open(os.path.join(target, "lib", "libx.so"), "rb") as fh:
            self.assertEqual(fh.read(), b"elf")
        # The link keeps its own time; the file it points to keeps its time.
        self.assertEqual(os.lstat(os.path.join(target, "lib", "libx.so")).st_mtime, 1200000000)
        self.assertEqual(os.stat(os.path.join(target, "lib", "libx.so.1")).st_mtime, 1300000000)

    def test_modification_times_before_and_after_1970(self):
        target = os.path.join(self.dir, "target")
        with open(os.path.join(FIXTURES, "archives", "times.7z"), "rb") as fh:
            setup = self.installer(['InstallPath="%s"' % target, 'GUIMode="2"'], fh.read())
        r = self.run_setup(setup, "-y")
        self.assertEqual(r.returncode, 0, r.stderr)
        # 1950-06-01 and 2001-09-09, each half a second after the full second.
        for name, seconds in [("old.txt", -618105600), ("new.txt", 1000000000)]:
            with self.subTest(name=name):
                self.assertEqual(os.stat(os.path.join(target, name)).st_mtime_ns, seconds * 10**9 + 500000000)

    def test_overwrite_mode_keeps_existing_files(self):
        target = os.path.join(self.dir, "target")
        os.makedirs(target)
        with open(os.path.join(target, "f.txt"), "w") as fh:
            fh.write("old")
        payload = self.bsdtar_payload({"f.txt": (b"new", 0o644), "g.txt": (b"g", 0o644)})
        setup = self.installer(['InstallPath="%s"' % target, 'OverwriteMode="1"', 'GUIMode="2"'], payload)
        self.assertEqual(self.run_setup(setup, "-y").returncode, 0)
        with open(os.path.join(target, "f.txt")) as fh:
            self.assertEqual(fh.read(), "old")
        self.assertTrue(os.path.exists(os.path.join(target, "g.txt")))

    def test_missing_configuration(self):
        payload = self.bsdtar_payload({"x": (b"x", 0o644)})
        r = self.run_setup(self.installer(None, payload))
        self.assertEqual(r.returncode, 3)
        self.assertIn(b"Could not read SFX configuration", r.stderr)

    def test_truncated_payload_is_no_archive(self):
        payload = self.bsdtar_payload({"x.bin": (os.urandom(50000), 0o644)})
        setup = self.installer(['GUIMode="2"'], payload[:len(payload) // 2])
        r = self.run_setup(setup, "-y")
        self.assertEqual(r.returncode, 8)
        self.assertIn(b"Non 7z archive.", r.stderr)
        self.assertEqual(self.leftover_temp(), [])

    def test_help_option_prints_the_usage(self):
        # The bare program, and an installer with its configuration.
        payload = self.bsdtar_payload({"x": (b"x", 0o644)})
        for path in [JAMORIN, self.installer(['RunProgram="false"'], payload)]:
            with self.subTest(path=path):
                r = self.run_setup(path, "--help")
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertTrue(r.stdout.startswith(b"Usage: "), r.stdout)
                for switch in [b"-y ", b"-sfxconfig", b"-ai", b"-nr", b"--help"]:
                    self.assertIn(switch, r.stdout)
                self.assertEqual(r.stderr, b"")

    def test_program_image_beyond_the_first_mib(self):
        # An instrumented build of the program is several MiB long: the
        # configuration and the archive are found after it all the same.
        pad = os.path.join(self.dir, "pad.bin")
        with open(pad, "wb") as fh:
            fh.write(os.urandom(3 << 20))
        big = os.path.join(self.dir, "jamorin-big")
        subprocess.run(["objcopy", "--add-section", ".pad=" + pad, "--set-section-flags", ".pad=readonly",
                        JAMORIN, big], check=True)
        self.assertGreater(os.path.getsize(big), 3 << 20)
        target = os.path.join(self.dir, "out")
        payload = self.bsdtar_payload({"f.txt": (b"data", 0o644)})
        path = os.path.join(self.dir, "setup")
        with open(big, "rb") as fh:
            head = fh.read()
        with open(path, "wb") as fh:
            fh.write(head + config_block(['InstallPath="%s"' % target, 'GUIMode="2"']) + payload)
        os.chmod(path, 0o755)
        r = self.run_setup(path, "-y")
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(target, "f.txt"), "rb") as fh:
            self.assertEqual(fh.read(), b"data")

    def test_corrupted_payload_is_a_crc_error(self):
        payload = bytearray(self.bsdtar_payload({"x.bin": (b"abc" * 20000, 0o644)}, "compression=store"))
        payload[32 + 1000] ^= 0x55
        setup = self.installer(['GUIMode="2"'], bytes(payload))
        r = self.run_setup(setup, "-y")
        self.assertEqual(r.returncode, 8)
        self.assertIn(b"CRC error", r.stderr)
        self.assertEqual(self.leftover_temp(), [])

    def test_program_that_cannot_start(self):
        payload = self.bsdtar_payload({"x": (b"x", 0o644)})
        setup = self.installer(['RunProgram="does-not-exist.sh"', 'GUIMode="2"'], payload)
        r = self.run_setup(setup, "-y")
        self.assertEqual(r.returncode, 9)
        self.assertIn(b"Error during execution", r.stderr)
        self.assertEqual(self.leftover_temp(), [])

    def test_key_argument_with_blanks_sets_its_key(self):
        # One argument -Title="My Title", as a shell hands it on.
        payload = self.bsdtar_payload({"x": (b"x", 0o644)})
        setup = self.installer(['RunProgram="does-not-exist.sh"', 'GUIMode="2"'], payload)
        r = self.run_setup(setup, "-y", '-Title="My Title"')
        self.assertEqual(r.returncode, 9)
        self.assertIn(b"My Title: error: Error during execution", r.stderr)
        # The caption says what the message is: it is printed once.
        self.assertNotIn(b"error: My Title", r.stderr)

    def test_unattended_run_on_a_terminal_prints_its_progress(self):
        # With no display the progress dialog's percentage and the item
        # being written go to a terminal as one line, ended at the end.
        target = os.path.join(self.dir, "target")
        payload = self.bsdtar_payload({"d/data.bin": (os.urandom(1 << 20), 0o644)}, "compression=store")
        setup = self.installer(['InstallPath="%s"' % target], payload)
        master, slave = pty.openpty()
        try:
            p = subprocess.Popen([setup, "-y"], env=self.env, stdin=subprocess.DEVNULL, stdout=slave, stderr=slave,
                                 cwd=self.dir)
            os.close(slave)
            slave = None
            seen = b""
            while True:
                try:
                    chunk = os.read(master, 4096)
                except OSError:  # the terminal's other end is closed
                    break
                if not chunk:
                    break
                seen += chunk
            self.assertEqual(p.wait(timeout=TIMEOUT), 0, seen)
        finally:
            os.close(master)
            if slave is not None:
                os.close(slave)
        self.assertRegex(seen, rb"\r100% (\./)?d/data\.bin")
        self.assertTrue(seen.endswith(b"\n"), seen)
        with open(os.path.join(target, "d", "data.bin"), "rb") as fh:
            self.assertEqual(len(fh.read()), 1 << 20)

    def test_key_argument_cannot_add_a_program(self):
        out = os.path.join(self.dir, "ran.txt")
        payload = self.bsdtar_payload({"t.sh": self.script('echo "$*" >> "$OUT"')})
        setup = self.installer(['RunProgram="t.sh configured"', 'GUIMode="2"'], payload)
        r = self.run_setup(setup, "-y", '-Title="a"RunProgram="t.sh added"', env=dict(self.env, OUT=out))
        self.assertEqual(r.returncode, 32)
        self.assertIn(b"Error in command line", r.stderr)
        self.assertFalse(os.path.exists(out))

    def test_default_setup_program_missing(self):
        payload = self.bsdtar_payload({"x": (b"x", 0o644)})
        r = self.run_setup(self.installer(['GUIMode="2"'], payload), "-y")
        self.assertEqual(r.returncode, 7)
        self.assertIn(b'Could not find "setup.exe"', r.stderr)

    def test_syntax_error_names_its_line(self):
        payload = self.bsdtar_payload({"x": (b"x", 0o644)})
        setup = self.installer(['Title="ok"', 'SetEnvironment="novalue"'], payload)
        r = self.run_setup(setup, "-y")
        self.assertEqual(r.returncode, 4)
        self.assertIn(b"Error in line 3 of configuration data", r.stderr)

    def test_extra_arguments_reach_the_first_program(self):
        out = os.path.join(self.dir, "ran.txt")
        payload = self.bsdtar_payload({"t.sh": self.script('echo "$*" >> "$OUT"')})
        setup = self.installer(['RunProgram="t.sh /S"', 'RunProgram="t.sh second"', 'GUIMode="2"'], payload)
        r = self.run_setup(setup, "-y", "-!", "/q", env=dict(self.env, OUT=out))
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(out) as fh:
            self.assertEqual(fh.read().splitlines(), ["/S /q", "second"])

    def test_archive_continues_in_volume_files(self):
        arcdir = os.path.join(FIXTURES, "archives")
        target = os.path.join(self.dir, "target")
        with open(os.path.join(arcdir, "multi.001.exe"), "rb") as fh:
            first = fh.read()
        setup = self.installer(['InstallPath="%s"' % target, 'GUIMode="2"'], first, name="pkg.001.exe")
        for k in (2, 3):
            shutil.copy(os.path.join(arcdir, "multi.%03d" % k), os.path.join(self.dir, "pkg.%03d" % k))
        r = self.run_setup(setup, "-y")
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(arcdir, "multi.list")) as fh:
            for line in fh.read().splitlines():
                kind, name, content = line.split("\t")
                with open(os.path.join(arcdir, content), "rb") as a, open(os.path.join(target, name), "rb") as b:
                    self.assertEqual(a.read(), b.read(), name)

    def test_unknown_switches_go_to_the_program(self):
        out = os.path.join(self.dir, "ran.txt")
        payload = self.bsdtar_payload({"t.sh": self.script('echo "$*" > "$OUT"')})
        setup = self.installer(['RunProgram="t.sh A"', 'GUIMode="2"'], payload)
        r = self.run_setup(setup, "-y", "-gm3", "-nr", env=dict(self.env, OUT=out))
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(out) as fh:
            self.assertEqual(fh.read().strip(), "A-gm3 -nr")

    def test_waitall_waits_for_every_started_process(self):
        out = os.path.join(self.dir, "late.txt")
        payload = self.bsdtar_payload({"t.sh": self.script('(sleep 1; echo "$1" > "$OUT") &')})
        setup = self.installer(['RunProgram="waitall:t.sh late"', 'GUIMode="2"'], payload)
        r = self.run_setup(setup, "-y", env=dict(self.env, OUT=out))
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(out) as fh:
            self.assertEqual(fh.read().strip(), "late")

    def test_waitall_passes_the_arguments_unchanged(self):
        # The wait process must hand the program the same arguments as a
        # direct start: quotes, tildes, tabs and newlines inside them too.
        payload = self.bsdtar_payload({"t.sh": self.script(
            'for a in "$@"; do printf "[%s]" "$a"; done > "$OUT"')})
        expected = "[a b][x\"y][~x41][tab\there][two\nlines]"
        for prefix in ("", "waitall:"):
            with self.subTest(prefix=prefix):
                out = os.path.join(self.dir, "args%s.txt" % len(prefix))
                setup = self.installer([
                    'RunProgram="%st.sh \\"a b\\" x\\\\\\"y ~x7ex41 \\"tab\\there\\" \\"two\\nlines\\""' % prefix,
                    'GUIMode="2"'], payload, name="setup%d" % len(prefix))
                r = self.run_setup(setup, "-y", env=dict(self.env, OUT=out))
                self.assertEqual(r.returncode, 0, r.stderr)
                with open(out) as fh:
                    self.assertEqual(fh.read(), expected)

    def test_nowait_still_waits_with_a_temporary_folder(self):
        out = os.path.join(self.dir, "late.txt")
        payload = self.bsdtar_payload({"t.sh": self.script('sleep 1; echo done > "$OUT"')})
        setup = self.installer(['RunProgram="nowait:t.sh"', 'GUIMode="2"'], payload)
        r = self.run_setup(setup, "-y", env=dict(self.env, OUT=out))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(os.path.exists(out))

    def test_missing_auto_install_key(self):
        payload = self.bsdtar_payload({"x": (b"x", 0o644)})
        setup = self.installer(['AutoInstallA="true"', 'GUIMode="2"'], payload)
        r = self.run_setup(setup, "-aiAB")
        self.assertEqual(r.returncode, 6)
        self.assertIn(b'Could not find command for "AutoInstallB"', r.stderr)

    def test_self_delete(self):
        payload = self.bsdtar_payload({"x": (b"x", 0o644)})
        setup = self.installer(['SelfDelete="1"', 'RunProgram="true"', 'GUIMode="2"'], payload)
        self.assertEqual(self.run_setup(setup, "-y").returncode, 0)
        self.assertFalse(os.path.exists(setup))


class ReplacingFiles(InstallerCase):
    """An installed file is replaced only by a whole, checked new one."""

    OLD = bytes(range(256)) * 400  # 100 KiB

    def setUp(self):
        super().setUp()
        self.target = os.path.join(self.dir, "target")
        self.folder = os.path.join(self.target, "d")
        os.makedirs(self.folder)
        self.mounted = False

    def tearDown(self):
        if self.mounted:
            subprocess.run(["umount", self.folder], check=True)
        super().tearDown()

    def install_old(self, name="nums", mode=0o640):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as fh:
            fh.write(self.OLD)
        os.chmod(path, mode)
        return path

    def assert_unchanged(self, path, mode):
        with open(path, "rb") as fh:
            self.assertEqual(fh.read(), self.OLD)
        self.assertEqual(oct(os.stat(path).st_mode & 0o7777), oct(mode))

    def small_file_system(self):
        """Makes the folder d a 512 KiB file system of its own when this
        runs as root, else returns a file size limit for the installer,
        which fails its writes the same way."""
        if os.geteuid() == 0:
            r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=512k,mode=0755", "tmpfs", self.folder],
                               capture_output=True)
            if r.returncode == 0:
                self.mounted = True
                return None
        return 300 << 10

    def run_limited(self, setup, limit):
        def start():
            if limit is not None:
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        return subprocess.run([setup, "-y"], env=self.env, capture_output=True, timeout=TIMEOUT, cwd=self.dir,
                              preexec_fn=start)

    def test_full_disk_keeps_the_old_file(self):
        limit = self.small_file_system()
        old = self.install_old()
        # Beside the old file: too little room for the new one, even after
        # the old one would have been removed.
        other = os.path.join(self.folder, "other")
        with open(other, "wb") as fh:
            fh.write(b"o" * (250 << 10))
        payload = self.bsdtar_payload({"d/nums": (os.urandom(400 << 10), 0o755)}, "compression=store")
        setup = self.installer(['InstallPath="%s"' % self.target, 'GUIMode="2"'], payload)
        r = self.run_limited(setup, limit)
        self.assertEqual(r.returncode, 8, r.stderr)
        if self.mounted:
            self.assertIn(b"There is not enough space on the disk.", r.stderr)
        self.assert_unchanged(old, 0o640)
        self.assertEqual(sorted(os.listdir(self.folder)), ["nums", "other"])
        self.assertEqual(os.path.getsize(other), 250 << 10)

    def test_file_size_limit_says_file_too_large(self):
        # A write past the process's file size limit is no full disk.
        old = self.install_old()
        payload = self.bsdtar_payload({"d/nums": (os.urandom(400 << 10), 0o755)}, "compression=store")
        setup = self.installer(['InstallPath="%s"' % self.target, 'GUIMode="2"'], payload)
        r = self.run_limited(setup, 300 << 10)
        self.assertEqual(r.returncode, 8, r.stderr)
        self.assertIn(b"File too large.", r.stderr)
        self.assertNotIn(b"not enough space", r.stderr)
        self.assert_unchanged(old, 0o640)
        self.assertEqual(os.listdir(self.folder), ["nums"])

    def signal_while_writing(self, setup, sig, writing, check_stopped):
        """Runs SETUP until WRITING() holds, stops it, runs CHECK_STOPPED,
        sends it SIG and lets it go on; returns its exit status and error
        output."""
        p = subprocess.Popen([setup, "-y"], env=self.env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, cwd=self.dir)
        try:
            deadline = time.monotonic() + TIMEOUT
            while not writing():
                self.assertIsNone(p.poll(), "the installer ended before it wrote the file")
                self.assertLess(time.monotonic(), deadline)
                time.sleep(0.001)
            os.kill(p.pid, signal.SIGSTOP)
            check_stopped()
            os.kill(p.pid, sig)
            os.kill(p.pid, signal.SIGCONT)
            _, err = p.communicate(timeout=TIMEOUT)
        finally:
            if p.poll() is None:
                p.kill()
                p.wait()
        return p.returncode, err

    def test_terminating_signal_removes_the_item_being_written(self):
        # Stopped while it writes the new file, then sent the signal: the
        # old file stays, the new one's temporary file goes, and the
        # installer ends as the signal ends a program.
        payload = self.bsdtar_payload({"d/nums": (os.urandom(128 << 20), 0o755)}, "compression=store")
        setup = self.installer(['InstallPath="%s"' % self.target, 'GUIMode="2"'], payload)
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                old = self.install_old()

                def stopped():
                    temporary = [n for n in os.listdir(self.folder) if n.startswith(".jamorin-")]
                    self.assertEqual(len(temporary), 1, "the file was written before the installer stopped")

                returncode, err = self.signal_while_writing(
                    setup, sig, lambda: any(n.startswith(".jamorin-") for n in os.listdir(self.folder)), stopped)
                self.assertEqual(returncode, -sig, err)
                self.assert_unchanged(old, 0o640)
                self.assertEqual(os.listdir(self.folder), ["nums"])

    def test_terminating_signal_removes_the_temporary_folder(self):
        # Without InstallPath the archive goes into a folder of its own in
        # the temporary folder: stopped while it writes a file there, then
        # sent the signal, the installer removes that folder with all it
        # holds, and ends as the signal ends a program.
        payload = self.bsdtar_payload({
            "a/first.txt": (b"first", 0o644),
            "b/nums": (os.urandom(128 << 20), 0o755),
            "c/after.txt": (b"after", 0o644),
        }, "compression=store")
        setup = self.installer(['RunProgram="a/first.txt"', 'GUIMode="2"'], payload)

        def being_written():
            for folder in self.leftover_temp():
                for _, _, files in os.walk(os.path.join(self.tmp, folder)):
                    if any(n.startswith(".jamorin-") for n in files):
                        return True
            return False

        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                returncode, err = self.signal_while_writing(
                    setup, sig, being_written, lambda: self.assertEqual(len(self.leftover_temp()), 1))
                self.assertEqual(returncode, -sig, err)
                self.assertEqual(self.leftover_temp(), [])

    def test_crc_error_keeps_the_old_file(self):
        old = self.install_old()
        payload = bytearray(self.bsdtar_payload({"d/nums": (b"new " * 50000, 0o755)}, "compression=store"))
        payload[32 + 1000] ^= 0x55
        setup = self.installer(['InstallPath="%s"' % self.target, 'GUIMode="2"'], bytes(payload))
        r = self.run_setup(setup, "-y")
        self.assertEqual(r.returncode, 8, r.stderr)
        self.assertIn(b"CRC error.", r.stderr)
        self.assert_unchanged(old, 0o640)
        self.assertEqual(os.listdir(self.folder), ["nums"])

    def test_whole_file_replaces_the_old_one_with_its_mode(self):
        # Read-only files keep their bits under the umask, the old one
        # being read-only too.
        self.install_old("ro", 0o444)
        self.install_old("rw", 0o600)
        files = {"d/ro": (b"read only", 0o444), "d/rw": (b"writable", 0o664), "d/x": (b"#!/bin/sh\n", 0o555)}
        payload = self.bsdtar_payload(files)
        for mask, modes in [(0o022, {"ro": 0o444, "rw": 0o644, "x": 0o555}),
                            (0o077, {"ro": 0o400, "rw": 0o600, "x": 0o500})]:
            with self.subTest(umask=oct(mask)):
                setup = self.installer(['InstallPath="%s"' % self.target, 'GUIMode="2"'], payload)
                r = subprocess.run([setup, "-y"], env=self.env, capture_output=True, timeout=TIMEOUT,
                                   cwd=self.dir, preexec_fn=lambda: os.umask(mask))
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(sorted(os.listdir(self.folder)), ["ro", "rw", "x"])
                for name, (content, _) in files.items():
                    path = os.path.join(self.target, name)
                    with open(path, "rb") as fh:
                        self.assertEqual(fh.read(), content, name)
                    self.assertEqual(oct(os.stat(path).st_mode & 0o7777), oct(modes[os.path.basename(name)]), name)


class Confinement(InstallerCase):
    def run_fixture(self, name):
        target = os.path.join(self.dir, "target")
        with open(os.path.join(FIXTURES, "archives", name + ".7z"), "rb") as fh:
            payload = fh.read()
        setup = self.installer(['InstallPath="%s"' % target, 'GUIMode="2"'], payload)
        return self.run_setup(setup, "-y"), target

    def test_dot_dot_and_absolute_names_are_refused(self):
        r, target = self.run_fixture("evil_names")
        self.assertEqual(r.returncode, 8)
        # The refusal names the item it refused.
        self.assertIn(('Could not create file "%s/../escape.txt"' % target).encode(), r.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "escape.txt")))
        self.assertFalse(os.path.exists("/tmp/abs.txt"))

    def test_no_write_through_a_link(self):
        r, target = self.run_fixture("evil_symlink")
        self.assertEqual(r.returncode, 8)
        self.assertFalse(os.path.exists("/tmp/escaped.txt"))
        # The link itself is made; nothing passes through it.
        self.assertEqual(os.readlink(os.path.join(target, "link")), "/tmp")

    def test_no_write_through_an_existing_link(self):
        outside = os.path.join(self.dir, "outside")
        os.makedirs(outside)
        target = os.path.join(self.dir, "target")
        os.makedirs(target)
        os.symlink(outside, os.path.join(target, "d"))
        payload = self.bsdtar_payload({"d/f.txt": (b"x", 0o644)})
        setup = self.installer(['InstallPath="%s"' % target, 'GUIMode="2"'], payload)
        r = self.run_setup(setup, "-y")
        self.assertEqual(r.returncode, 8)
        self.assertEqual(os.listdir(outside), [])


class TestSwitches(InstallerCase):
    def setUp(self):
        super().setUp()
        payload = self.bsdtar_payload({"x": (b"x", 0o644)})
        self.setup = self.installer(['BeginPrompt="Go?"', 'GUIFlags="256"', 'FinishMessage="Done"'], payload)

    def test_exit_codes(self):
        # Exit statuses keep their low eight bits.
        for args, code in [(["-sfxtest:v"], 0x4834 & 0xFF), (["-sfxtest:o:2"], 0x37F & 0xFF),
                           (["-sfxtest:o:5"], 7), (["-sfxtest:o:9"], 0), (["-sfxtest:x"], 100),
                           (["-sfxtest"], 100), (["-sfxtest:cc"], 0)]:
            with self.subTest(args=args):
                self.assertEqual(self.run_setup(self.setup, *args).returncode, code)

    def test_check_run_prints_the_dialog_letters(self):
        r = self.run_setup(self.setup, "-sfxtest:c")
        self.assertEqual(r.returncode, 0)
        self.assertEqual(r.stdout, b"b\r\nc\r\ne\r\nf\r\n")

    def test_check_only_reports_syntax_errors(self):
        bad = self.installer(['Title="x'], b"", name="bad")
        r = self.run_setup(bad, "-sfxtest:cc")
        self.assertEqual(r.returncode, 4)
        self.assertEqual(r.stdout, b"z\r\n")

    def test_archive_run_writes_nothing(self):
        payload = self.bsdtar_payload({"x": (b"x", 0o644)})
        target = os.path.join(self.dir, "never")
        setup = self.installer(['InstallPath="%s"' % target, 'GUIMode="2"', 'RunProgram="false"'], payload,
                               name="arch")
        r = self.run_setup(setup, "-sfxtest:a", "-y")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertFalse(os.path.exists(target))

    def test_version_text_and_language(self):
        r = self.run_setup(self.setup, "-sfxlang:1049", "-sfxversion")
        self.assertEqual(r.returncode, 0)
        self.assertIn("Поддерживаемые методы".encode(), r.stdout)
        self.assertIn(b"BCJ, BCJ2, Copy, Deflate, LZMA, LZMA2, PPMD, Volumes", r.stdout)
        # An English interface on a Russian locale gets the Russian texts,
        # unless the switch asks for English.
        env = dict(self.env, LANG="en_US.UTF-8", LC_CTYPE="ru_RU.UTF-8")
        self.assertIn("Поддерживаемые".encode(), self.run_setup(self.setup, "-sfxversion", env=env).stdout)
        r = self.run_setup(self.setup, "-sfxlang:1033", "-sfxversion", env=env)
        self.assertIn(b"Supported methods", r.stdout)
        # Special switches count only at the start.
        r = self.run_setup(self.setup, "-y", "-sfxversion", "-sfxtest:cc")
        self.assertNotIn(b"Volumes", r.stdout)

    def test_help_text(self):
        r = self.run_setup(self.setup, "-?")
        self.assertEqual(r.returncode, 0)
        self.assertIn(b'No "HelpText" in the configuration file.', r.stdout)

    def test_sfxconfig_writes_the_block(self):
        # The name right after the ':', the name as the next argument, the
        # name with blanks as one argument, and a name split over arguments
        # (the rest of the line).
        spaced = os.path.join(self.dir, "with blank", "cfg 3.txt")
        for args, out in [(["-sfxconfig:" + os.path.join(self.dir, "sub", "cfg.txt")], "sub/cfg.txt"),
                          (["-sfxconfig", os.path.join(self.dir, "cfg2.txt")], "cfg2.txt"),
                          (["-sfxconfig", spaced], "with blank/cfg 3.txt"),
                          (["-sfxconfig", os.path.join(self.dir, "split"), "name.txt"], "split name.txt")]:
            with self.subTest(args=args):
                r = self.run_setup(self.setup, *args)
                self.assertEqual(r.returncode, 0)
                with open(os.path.join(self.dir, out), "rb") as fh:
                    data = fh.read()
                self.assertTrue(data.startswith(b"\xef\xbb\xbf;!@Install@!UTF-8!"))
                self.assertIn(b'BeginPrompt="Go?"', data)
        self.assertFalse(os.path.exists(os.path.join(self.dir, '"')))


class XvfbDialogs(InstallerCase):
    """Dialog runs on a private X server started here."""

    def setUp(self):
        super().setUp()
        if not shutil.which("Xvfb"):
            self.fail("Xvfb is not installed")
        rfd, wfd = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-nolisten", "tcp", "-screen", "0",
                                      "800x600x24"], pass_fds=[wfd], stderr=subprocess.DEVNULL)
        os.close(wfd)
        display = b""
        with os.fdopen(rfd, "rb") as fh:
            while not display.endswith(b"\n"):
                chunk = fh.read(1)
                if not chunk:
                    break
                display += chunk
        self.env["DISPLAY"] = ":" + display.decode().strip()

    def tearDown(self):
        self.xvfb.terminate()
        self.xvfb.wait(timeout=10)
        super().tearDown()

    def test_prompt_progress_and_finish_with_count_downs(self):
        out = os.path.join(self.dir, "ran.txt")
        payload = self.bsdtar_payload({"go.sh": self.script('echo ok > "$OUT"'),
                                       "big.bin": (os.urandom(300000), 0o644)})
        setup = self.installer(['BeginPrompt="Install?"', 'BeginPromptTimeout="1"', 'RunProgram="go.sh"',
                                'FinishMessage="Done"'], payload)
        r = self.run_setup(setup, "-fm2", env=dict(self.env, OUT=out))
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(out) as fh:
            self.assertEqual(fh.read().strip(), "ok")

    def test_prompt_with_folder_extracts_there(self):
        target = os.path.join(self.dir, "chosen")
        payload = self.bsdtar_payload({"f.txt": (b"data", 0o644)})
        setup = self.installer(['BeginPrompt="Install to:"', 'BeginPromptTimeout="1"', 'GUIFlags="64"',
                                'InstallPath="%s"' % target, 'ExtractDialogText="Working"'], payload)
        r = self.run_setup(setup)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(os.path.exists(os.path.join(target, "f.txt")))

    def test_count_down_on_no_declines(self):
        target = os.path.join(self.dir, "never")
        payload = self.bsdtar_payload({"f.txt": (b"data", 0o644)})
        setup = self.installer(['BeginPrompt="Install?"', 'BeginPromptTimeout="-1"',
                                'InstallPath="%s"' % target], payload)
        r = self.run_setup(setup)
        self.assertEqual(r.returncode, 5)
        self.assertFalse(os.path.exists(target))

    def test_unattended_failures_end_at_once(self):
        # With -y nothing waits for a person, though a display is there: the
        # message goes to standard error and the run ends.
        payload = self.bsdtar_payload({"x.bin": (os.urandom(50000), 0o644)})
        truncated = self.installer([], payload[:len(payload) // 2], name="truncated")
        r = subprocess.run([truncated, "-y"], env=self.env, capture_output=True, timeout=20, cwd=self.dir)
        self.assertEqual(r.returncode, 8)
        self.assertIn(b"Non 7z archive.", r.stderr)
        self.assertEqual(self.leftover_temp(), [])
        # A failure before the switches proper are read, too.
        bare = self.installer(None, payload, name="bare")
        r = subprocess.run([bare, "-y"], env=self.env, capture_output=True, timeout=20, cwd=self.dir)
        self.assertEqual(r.returncode, 3)
        self.assertIn(b"Could not read SFX configuration", r.stderr)

    def test_dialog_run_simulates_progress(self):
        setup = self.installer(['GUIMode="1"', 'RunProgram="never-started"'], b"", name="sim")
        r = self.run_setup(setup, "-sfxtest:d:1")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(self.leftover_temp(), [])


if __name__ == "__main__":
    JAMORIN = os.path.abspath(sys.argv[1])
    FIXTURES = os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
