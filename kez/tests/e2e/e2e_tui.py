"""The text user interface in a real terminal: tmux runs `kez -tui` in a
pane of fixed size, keys go in with send-keys and the screen is read back
with capture-pane."""
import os
import re
import shlex
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kez_e2e  # noqa: E402
from kez_e2e import KezTestCase  # noqa: E402

FIXTURES = os.environ.get("KEZ_TUI_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "tui", "tui.c")
PROGRAMS = ["tui", "tui-pie"]
# The line the tests stop on: the body of add_up's loop.
with open(SOURCE) as f:
    SOURCE_LINES = f.read().splitlines()
BREAK_LINE = next(i + 1 for i, text in enumerate(SOURCE_LINES)
                  if text.strip() == "sum += i;")
# A generous bound for a loaded machine; the polls end as soon as the
# screen shows what they wait for.
WAIT = 60


def objdump_function(program, name):
    """(offset, mnemonic) of each instruction of function NAME."""
    out = subprocess.run(["objdump", "-d", "--no-show-raw-insn",
                          os.path.join(FIXTURES, program)],
                         capture_output=True, text=True, check=True,
                         timeout=60).stdout
    insns, start, inside = [], None, False
    for line in out.splitlines():
        m = re.match(r"^([0-9a-f]+) <(.+)>:$", line)
        if m:
            inside = m.group(2) == name
            start = int(m.group(1), 16) if inside else start
            continue
        m = re.match(r"^\s+([0-9a-f]+):\s+(\S+)", line)
        if inside and m:
            insns.append((int(m.group(1), 16) - start, m.group(2)))
    return insns


def objdump_addresses(program):
    """The address of every instruction objdump shows, in order, and the
    address of each symbol."""
    out = subprocess.run(["objdump", "-d", "--no-show-raw-insn",
                          os.path.join(FIXTURES, program)],
                         capture_output=True, text=True, check=True,
                         timeout=60).stdout
    insns, symbols = [], {}
    for line in out.splitlines():
        m = re.match(r"^([0-9a-f]+) <(.+)>:$", line)
        if m:
            symbols[m.group(2)] = int(m.group(1), 16)
        m = re.match(r"^\s+([0-9a-f]+):\s+\S", line)
        if m:
            insns.append(int(m.group(1), 16))
    return insns, symbols


class Pane:
    """One tmux server with one pane running the debugger."""
    count = 0

    def __init__(self, test, program, width=80, height=24, term="screen"):
        self.test = test
        self.closed = False
        Pane.count += 1
        self.socket = os.path.join(test.tmp, "tmux%d.sock" % Pane.count)
        self.before = os.path.join(test.tmp, "stty%d.before" % Pane.count)
        self.after = os.path.join(test.tmp, "stty%d.after" % Pane.count)
        script = os.path.join(test.tmp, "session%d.sh" % Pane.count)
        kez = [kez_e2e.KEZ, "-nx", "-q", "-tui", "-iex",
               "set debug-file-directory " + os.path.join(test.tmp, "debug"),
               os.path.join(FIXTURES, program)]
        test.write(script,
                   "#!/bin/sh\n"
                   "ulimit -c 0\n"
                   "stty -a > %s\n"
                   "%s\n"
                   "rc=$?\n"
                   "stty -a > %s\n"
                   "echo \"KEZ-EXIT $rc\"\n"
                   "exec sleep 600\n"
                   % (shlex.quote(self.before),
                      " ".join(shlex.quote(a) for a in kez),
                      shlex.quote(self.after)))
        os.chmod(script, 0o755)
        # Closed before the test's folder (which holds the socket) goes.
        test.panes.append(self)
        env = dict(test.env)
        env["TERM"] = "screen"
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "kez",
                  "-x", str(width), "-y", str(height), "-c", test.cwd,
                  "env -i HOME=%s PATH=%s LC_ALL=C TERM=%s %s"
                  % (shlex.quote(test.home), shlex.quote(env["PATH"]),
                     shlex.quote(term), shlex.quote(script)), env=env)

    def tmux(self, *args, env=None):
        return subprocess.run(["tmux", "-S", self.socket] + list(args),
                              capture_output=True, text=True, timeout=30,
                              env=env or self.test.env, check=True).stdout

    def close(self):
        if self.closed:
            return
        self.closed = True
        subprocess.run(["tmux", "-S", self.socket, "kill-server"],
                       capture_output=True, timeout=30)

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "kez")

    def screen_with_attributes(self):
        return self.tmux("capture-pane", "-e", "-p", "-t", "kez")

    def lines(self):
        return self.screen().split("\n")

    def keys(self, *keys):
        self.tmux("send-keys", "-t", "kez", *keys)

    def command(self, text):
        self.keys("-l", text)
        self.keys("Enter")

    def wait_for(self, predicate, what):
        deadline = time.monotonic() + WAIT
        while True:
            screen = self.screen()
            if predicate(screen):
                return screen
            if time.monotonic() > deadline:
                self.test.fail("the screen never showed %s:\n%s"
                               % (what, screen))
            time.sleep(0.1)

    def wait_text(self, text):
        return self.wait_for(lambda s: text in s, repr(text))

    def wait_regex(self, pattern):
        return self.wait_for(lambda s: re.search(pattern, s, re.M),
                             "/%s/" % pattern)

    def prompt_count(self):
        return self.screen().count("(kez)")

    def run_to_break(self):
        self.wait_text("(kez)")
        self.command("break %d" % BREAK_LINE)
        self.wait_text("Breakpoint 1 at")
        self.command("run")
        self.wait_regex(r"In: add_up\s+Line: %d\s" % BREAK_LINE)
        # The windows are drawn after the status line.
        self.wait_regex(r"^B\+>")

    def kez_pid(self):
        """The process number of this pane's debugger."""
        home = ("HOME=" + self.test.home).encode()
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                exe = os.readlink("/proc/%s/exe" % entry)
                with open("/proc/%s/environ" % entry, "rb") as f:
                    environ = f.read().split(b"\0")
            except OSError:
                continue
            if (os.path.realpath(exe) == os.path.realpath(kez_e2e.KEZ)
                    and home in environ):
                return int(entry)
        self.test.fail("no debugger process")

    def terminal_check(self):
        with open(self.before) as f:
            before = f.read()
        with open(self.after) as f:
            self.test.assertEqual(before, f.read())

    def quit(self):
        """Leave the debugger; the terminal is back as it was."""
        self.command("quit")
        self.wait_text("(y or n)")
        self.keys("y")
        self.keys("Enter")
        # The script saves the terminal's settings before it says this.
        self.wait_text("KEZ-EXIT 0")
        self.terminal_check()


def source_rows(screen):
    """(margin, line number, text) of each source line on SCREEN."""
    rows = []
    for line in screen.split("\n"):
        m = re.match(r"^(...).(\d+)\s+(.*?)\s*.$", line)
        if m and len(line) > 6:
            rows.append((m.group(1), int(m.group(2)), m.group(3)))
    return rows


def disassembly_rows(screen):
    """(margin, address, function, offset, mnemonic) of each shown
    instruction."""
    rows = []
    for line in screen.split("\n"):
        m = re.match(r"^(...).(0x[0-9a-f]+) <(\w+)\+?(\d*)>\s+(\S+)", line)
        if m:
            rows.append((m.group(1), int(m.group(2), 16), m.group(3),
                         int(m.group(4) or 0), m.group(5)))
    return rows


def register_value(screen, name):
    # A cell is the name, blanks, maybe a type in parentheses, the value.
    m = re.search(r"(?:^.|\s)%s\s+\D*?(0x[0-9a-f]+)" % name, screen, re.M)
    return int(m.group(1), 16) if m else None


class TextUserInterface(KezTestCase):
    def setUp(self):
        super().setUp()
        self.panes = []

    def tearDown(self):
        for pane in self.panes:
            pane.close()
        super().tearDown()

    def test_source_window_follows_the_breakpoint_stop(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                pane = Pane(self, program)
                pane.run_to_break()
                # The whole window: its 13 lines, the stop line marked.
                screen = pane.wait_for(
                    lambda s: len(source_rows(s)) == 13
                    and any(m == "B+>" for m, _, _ in source_rows(s)),
                    "the source window")
                rows = source_rows(screen)
                self.assertTrue(rows, screen)
                # Every shown line is the file's own line.
                for margin, number, text in rows:
                    self.assertEqual(text,
                                     SOURCE_LINES[number - 1].strip(),
                                     screen)
                shown = [number for _, number, _ in rows]
                self.assertIn(BREAK_LINE, shown)
                self.assertEqual(shown, list(range(shown[0],
                                                   shown[0] + len(shown))))
                # The stop line carries the hit breakpoint and the
                # execution point; no other line is marked.
                marks = {number: margin for margin, number, _ in rows}
                self.assertEqual(marks[BREAK_LINE], "B+>")
                self.assertEqual(
                    [n for n, m in marks.items() if m.strip()], [BREAK_LINE])
                # The window of 15 lines (13 inside its border) starts
                # half a window above the stop line.
                self.assertEqual(len(shown), 13)
                self.assertEqual(shown[0], max(1, BREAK_LINE - 13 // 2 + 1))
                self.assertRegex(screen, r"In: add_up\s+Line: %d\s+PC: 0x"
                                 % BREAK_LINE)
                # The listing in the command window is replaced by the
                # source window.
                self.assertNotIn("%d\t" % BREAK_LINE, screen)
                # "list" moves the source window and prints nothing.
                pane.command("list 3,8")
                pane.wait_for(lambda s: source_rows(s)
                              and source_rows(s)[0][1] == 3,
                              "the source from line 3")
                self.assertNotIn("static int total",
                                 "\n".join(pane.lines()[16:]))
                pane.quit()
                pane.close()

    def test_layout_asm_shows_the_instructions_objdump_shows(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                pane = Pane(self, program)
                pane.run_to_break()
                pane.command("layout asm")
                screen = pane.wait_regex(r"^B\+>.0x[0-9a-f]+ <add_up")
                rows = [r for r in disassembly_rows(screen)
                        if r[2] == "add_up"]
                self.assertGreater(len(rows), 5, screen)
                expected = dict(objdump_function(program, "add_up"))
                for margin, address, _, offset, mnemonic in rows:
                    self.assertEqual(expected.get(offset), mnemonic,
                                     "offset %d\n%s" % (offset, screen))
                # The execution point is the breakpoint's address.
                marked = [r for r in rows if r[0] == "B+>"]
                self.assertEqual(len(marked), 1, screen)
                pc = re.search(r"PC: (0x[0-9a-f]+)", screen).group(1)
                self.assertEqual(marked[0][1], int(pc, 16))
                pane.command("info win")
                pane.wait_regex(r"^\s+ASM\s+\(15 lines\)  <has focus>$")
                # The window starts near the function's start; scrolling
                # back goes on into the code before it, instruction by
                # instruction.
                top = disassembly_rows(screen)[0]
                self.assertEqual(top[2], "add_up", screen)
                self.assertLess(top[3], 3, screen)
                insns, symbols = objdump_addresses(program)
                bias = top[1] - top[3] - symbols["add_up"]
                here = insns.index(top[1] - bias)
                # (A text starting with "-" would be a flag of tmux.)
                for step, move in ((5, "+ 5"), (-8, "- 8"), (-9, "- 9"),
                                   (12, "+ 12")):
                    here += step
                    want = insns[here] + bias
                    pane.keys("-l", "--", move)
                    pane.keys("Enter")
                    pane.wait_for(lambda s: disassembly_rows(s)
                                  and disassembly_rows(s)[0][1] == want,
                                  "the disassembly from 0x%x" % want)
                self.assertEqual(want, top[1])
                pane.quit()
                pane.close()

    def test_register_window_keeps_the_disassembly_shown(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                pane = Pane(self, program)
                pane.run_to_break()
                pane.command("layout asm")
                screen = pane.wait_regex(r"^B\+>.0x[0-9a-f]+ <add_up")
                rows = disassembly_rows(screen)
                pc = [r[1] for r in rows if r[0] == "B+>"][0]
                # Scrolled so that the execution point is the second line.
                want = rows[[r[1] for r in rows].index(pc) - 1][1]
                step = [r[1] for r in rows].index(want)
                pane.keys("-l", "--", "+ %d" % step)
                pane.keys("Enter")
                pane.wait_for(lambda s: disassembly_rows(s)
                              and disassembly_rows(s)[0][1] == want,
                              "the disassembly from 0x%x" % want)
                pane.command("tui reg general")
                screen = pane.wait_regex(r"Register group: general(.|\n)*"
                                         r"^B\+>.0x")
                lines = screen.split("\n")
                # The register window takes the top half (8 lines, its
                # last the border it shares with the disassembly window);
                # the disassembly goes on from the same first line, which
                # still shows the execution point.
                self.assertRegex(lines[0], r"Register group: general")
                self.assertRegex(lines[7], r"^mq+j$")
                self.assertIn("0x%x <add_up" % want, lines[8])
                self.assertRegex(lines[9], r"^B\+>.0x%x <add_up" % pc)
                pane.quit()
                pane.close()

    def test_command_window_wraps_values_at_its_width(self):
        wrap = os.path.join(os.environ.get("KEZ_DISPLAY_FIXTURES", ""), "wrap")
        with open(os.path.join(os.path.dirname(SOURCE), "..", "display",
                               "wrap.c")) as f:
            stop = next(i + 1 for i, text in enumerate(f)
                        if "shift-body */" in text)
        pane = Pane(self, wrap)
        pane.wait_text("(kez)")
        pane.command("break %d" % stop)
        pane.wait_text("Breakpoint 1 at")
        pane.command("run")
        pane.wait_regex(r"In: shift\s+Line: %d\s" % stop)
        pane.command("print w")
        # Broken before a member that no longer fits the 80 columns, the
        # rest indented by two columns per open brace.
        pane.wait_regex(
            r"^\$1 = \{first_member = 1000001, second_member = 2000002, "
            r"third_member = 3000003, ?\n"
            r"  fourth_member = 4000004, inner = \{x = 5, y = 6, "
            r"label = 0x[0-9a-f]+ \"inner\"\}, ?\n"
            r"  fifth_member = 7000007, sixth_member = 8000008\}$")
        pane.command("print p")
        pane.wait_regex(r'^\$2 = \{x = 3, y = 4, label = 0x[0-9a-f]+ '
                        r'"first"\}$')
        pane.quit()

    def test_register_window_follows_stepi(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                self.register_window_follows_stepi(program)

    def register_window_follows_stepi(self, program):
        pane = Pane(self, program, width=200, height=50)
        pane.run_to_break()
        pane.command("layout asm")
        pane.wait_regex(r"^B\+>.0x[0-9a-f]+ <add_up")
        pane.command("layout regs")

        def status_pc(s):
            m = re.search(r"PC: (0x[0-9a-f]+)", s)
            return int(m.group(1), 16) if m else None
        # The register window is drawn once the status line is: the
        # screen is read once both show the same pc.
        screen = pane.wait_for(
            lambda s: "Register group: general" in s
            and register_value(s, "rip") is not None
            and register_value(s, "rip") == status_pc(s), "the value of rip")
        rip = register_value(screen, "rip")
        pc = status_pc(screen)
        self.assertEqual(rip, pc)
        # The next instruction, as objdump sees it.
        insns = objdump_function(program, "add_up")
        rows = disassembly_rows(screen)
        here = [r for r in rows if r[1] == pc][0]
        offsets = [o for o, _ in insns]
        after = offsets[offsets.index(here[3]) + 1]
        pane.command("stepi")
        new_pc = pc - here[3] + after
        screen = pane.wait_for(
            lambda s: register_value(s, "rip") == new_pc
            and status_pc(s) == new_pc, "the rip after the step")
        self.assertEqual(register_value(screen, "rip"), new_pc)
        self.assertRegex(screen, r"PC: 0x%x\b" % new_pc)
        # The changed register stands out; an unchanged one does not.
        attribute = r"\x1b\[[1-9][0-9;]*m[\x0e\x0f]*%s "
        deadline = time.monotonic() + WAIT
        shown = pane.screen_with_attributes()
        while (not re.search(attribute % "rip", shown)
               and time.monotonic() < deadline):
            time.sleep(0.1)
            shown = pane.screen_with_attributes()
        self.assertRegex(shown, attribute % "rip")
        self.assertNotRegex(shown, attribute % "rax")
        self.assertIn("rax ", shown)
        pane.command("tui reg next")
        pane.wait_regex(r"Register group: (?!general)")
        pane.quit()
        pane.close()

    def test_switching_resizing_and_listing_windows(self):
        pane = Pane(self, "tui")
        pane.run_to_break()
        pane.command("info win")
        pane.wait_regex(r"^\s+SRC\s+\(15 lines\)  <has focus>\n"
                        r"\s+CMD\s+\(8 lines\)$")
        pane.command("winheight src +2")
        pane.command("info win")
        screen = pane.wait_regex(r"^\s+SRC\s+\(17 lines\)  <has focus>\n"
                                 r"\s+CMD\s+\(6 lines\)$")
        # The status line moved down with the source window's end.
        self.assertRegex(screen.split("\n")[17], r"In: add_up")
        pane.command("winheight src 100")
        pane.wait_text("Invalid window height specified.")
        # Ctrl-X a leaves the interface: the plain console is back.
        pane.keys("C-x", "a")
        pane.wait_for(lambda s: "In: add_up" not in s, "the plain console")
        pane.command("echo plain\\n")
        pane.wait_text("plain")
        # And enters it again.
        pane.keys("C-x", "a")
        pane.wait_regex(r"In: add_up\s+Line: %d" % BREAK_LINE)
        pane.command("focus cmd")
        pane.wait_text("Focus set to CMD window.")
        pane.command("layout next")
        pane.command("info win")
        pane.wait_regex(r"^\s+ASM\s+\(\d+ lines\)\n\s+CMD\s+\(\d+ lines\)  "
                        r"<has focus>$")
        pane.command("layout bogus")
        pane.wait_text("Invalid layout specified.")
        # Annotation lines never reach the command window; a lone
        # control-Z is dropped.
        pane.command("echo \\032\\032frame-begin 0\\nplain\\032 text\\n")
        screen = pane.wait_regex(r"^plain text$")
        self.assertEqual([line for line in screen.split("\n")
                          if "frame-begin" in line
                          and "echo " not in line], [])
        pane.quit()

    def test_keys_scroll_the_focus_window_and_change_the_layout(self):
        pane = Pane(self, "tui")
        pane.run_to_break()
        first = source_rows(pane.screen())[0][1]
        # With the focus on the source window the arrows scroll it
        # instead of walking the command history.
        pane.keys("Down")
        pane.wait_for(lambda s: source_rows(s)[0][1] == first + 1,
                      "the source one line further")
        pane.keys("Up")
        pane.keys("Up")
        pane.wait_for(lambda s: source_rows(s)[0][1] == first - 1,
                      "the source one line back")
        pane.command("+ 3 src")
        pane.wait_for(lambda s: source_rows(s)[0][1] == first + 2,
                      "the source three lines further")
        # Ctrl-X 2 splits the screen, Ctrl-X o moves the focus and
        # Ctrl-X 1 keeps one window.
        pane.keys("C-x", "2")
        pane.wait_regex(r"^B\+>.0x[0-9a-f]+ <add_up")
        pane.keys("C-x", "o")
        pane.command("info win")
        pane.wait_regex(r"^\s+SRC\s+\(8 lines\)\n"
                        r"\s+ASM\s+\(8 lines\)  <has focus>\n"
                        r"\s+CMD\s+\(8 lines\)$")
        pane.keys("C-x", "1")
        pane.command("info win")
        pane.wait_regex(r"^\s+SRC\s+\(15 lines\)  <has focus>\n"
                        r"\s+CMD\s+\(8 lines\)$")
        # Single-key mode: one key runs a command, other keys start a
        # command line.
        pane.keys("C-x", "s")
        pane.wait_text("(SingleKey)")
        pane.keys("n")
        pane.wait_regex(r"In: add_up\s+Line: %d\s" % (BREAK_LINE - 1))
        pane.keys("q")
        pane.wait_for(lambda s: "(SingleKey)" not in s, "command mode")
        pane.quit()

    def test_single_key_mode_survives_leaving_the_tui(self):
        pane = Pane(self, "tui")
        pane.run_to_break()
        pane.keys("C-x", "s")
        pane.wait_text("(SingleKey)")
        # Ctrl-X a twice: out to the plain console, where keys are
        # typed as text, and back into the TUI in single-key mode.
        pane.keys("C-x", "a")
        pane.wait_for(lambda s: "(SingleKey)" not in s
                      and "PC: " not in s, "the plain console")
        pane.keys("-l", "echo plain\\n")
        pane.keys("Enter")
        pane.wait_regex(r"^plain$")
        pane.keys("C-x", "a")
        pane.wait_text("(SingleKey)")
        # "n" runs "next" instead of being typed.
        pane.keys("n")
        pane.wait_regex(r"In: add_up\s+Line: %d\s" % (BREAK_LINE - 1))
        pane.keys("q")
        pane.wait_for(lambda s: "(SingleKey)" not in s, "command mode")
        pane.quit()

    def test_a_long_input_line_wraps_where_its_prompt_is(self):
        pane = Pane(self, "tui")
        pane.wait_text("(kez)")
        line = "(kez) print " + "1+" * 45
        # Once with room below the prompt, once on the window's last line,
        # where the wrap scrolls the window.
        for count, setup in enumerate(
                (["echo first\\n"],
                 ["echo line%d\\n" % i for i in range(8)]), 1):
            with self.subTest(lines=len(setup)):
                for command in setup:
                    pane.command(command)
                last = re.search(r"echo (\w+)", setup[-1]).group(1)
                pane.wait_regex(r"^%s\n\(kez\) *$" % last)
                pane.keys("-l", line[len("(kez) "):])
                pane.wait_regex(r"^1\+1\+(1\+)*$")
                # Every key redraws the input line: it stays in place.
                typed = ""
                for key in "10":
                    pane.keys("-l", key)
                    typed += key
                    pane.wait_regex(r"\+%s *$" % typed)
                rows = pane.lines()[16:24]
                at = [i for i, row in enumerate(rows)
                      if row.startswith("(kez) print 1+")]
                self.assertEqual(len(at), 1, "\n".join(rows))
                self.assertEqual(rows[at[0] - 1], last, "\n".join(rows))
                self.assertEqual(rows[at[0]], line[:80])
                self.assertEqual(rows[at[0] + 1].rstrip(),
                                 (line + "10")[80:])
                pane.keys("Enter")
                pane.wait_regex(r"^\$%d = 55$" % count)
        # Without a process nothing is asked.
        pane.command("quit")
        pane.wait_text("KEZ-EXIT 0")
        pane.terminal_check()

    def test_completion_lists_and_questions_use_the_command_window(self):
        pane = Pane(self, "tui")
        pane.run_to_break()
        pane.keys("-l", "info ")
        pane.keys("Tab", "Tab")
        # The list of "info" subcommands, in columns (which subcommand
        # shares a row, and how many do, depends on how many there are
        # and on the longest name), then the line being edited again; the
        # command window shows the end of the list.
        pane.wait_regex(r"^[a-z][\w-]*\s+[a-z][\w-]*\n"
                        r"(?:[a-z][\w-]*\n)?\(kez\) info\s*$")
        pane.wait_regex(r"^[a-z][\w-]*\s+watchpoints$")
        pane.keys("C-u")
        # Every command: more than the line editor shows unasked.
        pane.keys("Tab", "Tab")
        pane.wait_regex(r"^Display all \d+ possibilities\? \(y or n\)")
        pane.keys("n")
        pane.wait_regex(r"possibilities\? \(y or n\)\n\(kez\) *$")
        pane.command("quit")
        pane.wait_text("Quit anyway? (y or n)")
        pane.command("maybe")
        # The question and the answer stay on the screen.
        pane.wait_regex(r"Quit anyway\? \(y or n\) maybe\n"
                        r"Please answer y or n\.\n")
        pane.command("n")
        pane.wait_regex(r"Quit anyway\? \(y or n\) n\nNot confirmed\.")
        pane.quit()

    def test_terminals_curses_cannot_draw_on_keep_the_console(self):
        for term, message in (
                ("dumb", "terminal doesn't support cursor addressing"),
                ("no-such-terminal", "error opening terminal")):
            with self.subTest(term=term):
                pane = Pane(self, "tui", term=term)
                pane.wait_text("Cannot enable the TUI: %s [TERM=%s]"
                               % (message, term))
                pane.command("echo still here\\n")
                pane.wait_regex(r"^still here$")
                pane.command("layout src")
                pane.wait_for(lambda s: s.count("Cannot enable the TUI") == 2,
                              "the refusal again")
                pane.command("quit")
                pane.wait_text("KEZ-EXIT 0")
                pane.terminal_check()
                pane.close()

    def test_terminal_is_restored_when_a_signal_ends_the_debugger(self):
        for sig in (signal.SIGHUP, signal.SIGSEGV, signal.SIGABRT):
            with self.subTest(signal=sig.name):
                pane = Pane(self, "tui")
                pane.wait_regex(r"No process\s+In:")
                pane.wait_text("(kez)")
                os.kill(pane.kez_pid(), sig)
                screen = pane.wait_regex(r"KEZ-EXIT \d+")
                code = int(re.search(r"KEZ-EXIT (\d+)", screen).group(1))
                self.assertEqual(code, 128 + sig)
                pane.terminal_check()
                pane.close()


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
