"""End-to-end tests of the machine interface: kez runs with -i=mi, the
driver sends commands and reads the records back through its own parser
of the output grammar, which every record must pass."""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.path.abspath(os.environ.get("KEZ_STACK_FIXTURES", ""))
PROGRAMS = ("mi", "mi-pie")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "mi", "mi.c")
CALLS_SOURCE = os.path.join(os.path.dirname(SOURCE), "mi-calls.cc")


class GrammarError(Exception):
    pass


class RecordParser:
    """A strict parser of one output record line (without its newline)."""

    def __init__(self, text):
        self.text = text
        self.pos = 0

    def fail(self, what):
        raise GrammarError("%s at %d in %r" % (what, self.pos, self.text))

    def peek(self):
        return self.text[self.pos] if self.pos < len(self.text) else ""

    def expect(self, ch):
        if self.peek() != ch:
            self.fail("expected %r" % ch)
        self.pos += 1

    def cstring(self):
        self.expect('"')
        out = []
        while True:
            c = self.peek()
            if c == "":
                self.fail("unterminated c-string")
            self.pos += 1
            if c == '"':
                return "".join(out)
            if ord(c) < 32:
                self.fail("raw control byte in c-string")
            if c == "\\":
                e = self.peek()
                self.pos += 1
                if e in "01234567":
                    digits = self.text[self.pos - 1:self.pos + 2]
                    if not re.fullmatch(r"[0-7]{3}", digits):
                        self.fail("bad octal escape")
                    self.pos += 2
                    out.append(chr(int(digits, 8)))
                elif e in 'abtnfre"\\':
                    out.append({"a": "\a", "b": "\b", "t": "\t", "n": "\n",
                                "f": "\f", "r": "\r", "e": "\x1b",
                                '"': '"', "\\": "\\"}[e])
                else:
                    self.fail("bad escape")
            else:
                out.append(c)

    def variable(self):
        m = re.compile(r"[A-Za-z_][A-Za-z0-9_\-]*").match(self.text, self.pos)
        if not m:
            self.fail("expected a name")
        self.pos = m.end()
        return m.group(0)

    def value(self):
        c = self.peek()
        if c == '"':
            return self.cstring()
        if c == "{":
            self.pos += 1
            result = {}
            if self.peek() == "}":
                self.pos += 1
                return result
            while True:
                name, val = self.result()
                result.setdefault(name, val)
                if self.peek() == ",":
                    self.pos += 1
                    continue
                self.expect("}")
                return result
        if c == "[":
            self.pos += 1
            items = []
            if self.peek() == "]":
                self.pos += 1
                return items
            named = self.peek() not in '"{['
            while True:
                if named:
                    items.append(self.result())
                else:
                    items.append(self.value())
                if self.peek() == ",":
                    self.pos += 1
                    continue
                self.expect("]")
                return items
        self.fail("expected a value")

    def result(self):
        name = self.variable()
        self.expect("=")
        return name, self.value()

    def results(self):
        out = []
        while self.peek() == ",":
            self.pos += 1
            out.append(self.result())
        return out

    def end(self):
        if self.pos != len(self.text):
            self.fail("trailing text")


def parse_record(line):
    """(kind, token, class, results) of one record; raises GrammarError."""
    if line == "(kez) ":
        return ("prompt", "", "", [])
    p = RecordParser(line)
    m = re.compile(r"[0-9]*").match(line)
    token = m.group(0)
    p.pos = m.end()
    kind = p.peek()
    if kind in "~@&":
        if token:
            p.fail("token on a stream record")
        p.pos += 1
        text = p.cstring()
        p.end()
        return (kind, "", "", text)
    if kind in "^*=+":
        if token and kind in "*=":
            p.fail("token on an asynchronous record")
        p.pos += 1
        klass = p.variable()
        if kind == "^" and klass not in ("done", "running", "connected",
                                         "error", "exit"):
            p.fail("bad result class")
        if kind == "*" and klass not in ("running", "stopped"):
            p.fail("bad exec class")
        results = p.results()
        p.end()
        return (kind, token, klass, results)
    p.fail("unknown record kind")


class MiSession:
    def __init__(self, kez, args, env, cwd, interp="mi"):
        self.proc = subprocess.Popen(
            [kez, "-i=" + interp, "-nx", "-q", "-iex",
             "set debug-file-directory /nonexistent"] + list(args),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, env=env, cwd=cwd)
        self.records = []
        self.pending = b""
        self.token = 100
        self.read_until_prompt()

    def readline(self, deadline):
        import select
        fd = self.proc.stdout.fileno()
        while b"\n" not in self.pending:
            left = deadline - time.time()
            if left <= 0:
                raise AssertionError("no output in time; got %r"
                                     % self.records[-10:])
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 65536)
                if not chunk:
                    raise AssertionError("kez ended; got %r"
                                         % self.records[-10:])
                self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        rec = parse_record(line.decode("latin-1"))
        self.records.append(rec)
        return rec

    def read_until_prompt(self, timeout=30):
        out = []
        deadline = time.time() + timeout
        while True:
            rec = self.readline(deadline)
            if rec[0] == "prompt":
                return out
            out.append(rec)

    def send(self, command):
        self.proc.stdin.write((command + "\n").encode())
        self.proc.stdin.flush()

    def command(self, text, timeout=30):
        """Send TEXT under a new token; return (result record, records)."""
        self.token += 1
        token = str(self.token)
        self.send(token + text)
        records = []
        deadline = time.time() + timeout
        while True:
            rec = self.readline(deadline)
            records.append(rec)
            if rec[0] == "^" and rec[1] == token:
                if rec[2] not in ("running", "exit"):
                    self.read_until_prompt(timeout)
                return rec, records

    def wait_for(self, kind, klass, timeout=30):
        deadline = time.time() + timeout
        seen = []
        while True:
            rec = self.readline(deadline)
            seen.append(rec)
            if rec[0] == kind and rec[2] == klass:
                return rec, seen

    def close(self):
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.proc.stdout.close()
        self.proc.stderr.close()


def line_of(marker):
    with open(SOURCE) as f:
        for number, text in enumerate(f, 1):
            if "/* %s */" % marker in text:
                return number
    raise AssertionError("no line " + marker)


def run_to_breakpoint(test, s, program, location):
    """Loads PROGRAM into the session S, breaks at LOCATION and runs to it,
    checking each answer with the assertions of TEST."""
    for command in ("-file-exec-and-symbols " + program,
                    "-inferior-tty-set /dev/null",
                    "-break-insert " + location):
        rec, _ = s.command(command)
        test.assertEqual(rec[2], "done", (command, rec))
    rec, _ = s.command("-exec-run")
    test.assertEqual(rec[2], "running")
    stop, _ = s.wait_for("*", "stopped")
    s.read_until_prompt()
    test.assertEqual(fields(stop)["reason"], "breakpoint-hit")


class MiSessionsTestCase(KezTestCase):
    """A test that starts sessions of the machine interface with mi();
    each is closed when the test ends."""

    def setUp(self):
        super().setUp()
        self.sessions = []

    def tearDown(self):
        for s in self.sessions:
            if s.proc.poll() is None:
                s.proc.kill()
            s.close()
        super().tearDown()

    def mi(self, *args):
        s = MiSession(kez_e2e.KEZ, list(args), self.env, self.cwd)
        self.sessions.append(s)
        return s

    def done(self, s, command, klass="done"):
        """Run COMMAND in session S; its result must be of class KLASS."""
        rec, seen = s.command(command)
        self.assertEqual(rec[2], klass, (command, rec, seen))
        return rec, seen


def fields(rec):
    return dict(rec[3])


def assert_errors(test, s, cases, whole=True):
    """Each command of CASES gives an error record whose message is the
    one given (with WHOLE false: contains it)."""
    for command, message in cases:
        rec, _ = s.command(command)
        test.assertEqual(rec[2], "error", command)
        if whole:
            test.assertEqual(fields(rec)["msg"], message, command)
        else:
            test.assertIn(message, fields(rec)["msg"], command)


class GrammarTests(KezTestCase):
    def test_validator_rejects_malformed_records(self):
        for bad in ('^done,x=1', '^done,x="a', '~"raw\x01"', '*foo',
                    '12=thread-created', '^done,x="1"junk', '~"\\q"'):
            with self.assertRaises(GrammarError, msg=bad):
                parse_record(bad)
        self.assertEqual(parse_record('5^done,a=[{b="1"},{b="2"}]')[3],
                         [("a", [[("b", "1")], [("b", "2")]][0:0]
                           or [{"b": "1"}, {"b": "2"}])])


class MachineInterface(KezTestCase):
    def session(self, *args, interp="mi"):
        s = MiSession(kez_e2e.KEZ, args, self.env, self.cwd, interp)
        self.addCleanup(s.close)
        return s

    def test_console_lines_and_interpreter_exec(self):
        s = self.session()
        rec, recs = s.command("print 5")
        self.assertEqual(rec[2], "done")
        self.assertIn(("&", "", "", "print 5\n"), recs)
        self.assertIn("$1 = 5", "".join(r[3] for r in recs if r[0] == "~"))
        rec, recs = s.command('-interpreter-exec console "print 1" '
                              '"print nosuch" "print 3"')
        self.assertEqual(rec[2], "error")
        self.assertIn("No symbol", fields(rec)["msg"])
        console = "".join(r[3] for r in recs if r[0] == "~")
        self.assertIn("= 1", console)
        self.assertNotIn("= 3", console)

    def test_escapes_in_records(self):
        # Quotes, backslashes, control bytes and bytes above 127 in stream
        # records, results and error messages come out escaped, as octal
        # for the bytes above 127: the records are plain ASCII.
        lines = [
            rb'-interpreter-exec console "echo a\\\"b\\t\\351\\001\\n"',
            b'echo q"\\\\\xe9\\n',
            rb'-data-evaluate-expression "\"\\t\\\"\\\\\\351\""',
            rb'-data-evaluate-expression "\"a\" + nosuch"',
            b"-kez-exit",
        ]
        proc = subprocess.run(
            [kez_e2e.KEZ, "-i=mi", "-nx", "-q"],
            input=b"\n".join(lines) + b"\n", capture_output=True,
            env=self.env, cwd=self.cwd, timeout=60)
        out = proc.stdout.split(b"\n")
        self.assertTrue(all(b < 128 for b in proc.stdout), proc.stdout)
        for record in [
                rb'~"a\"b\t\351\001\n"',
                rb'&"echo q\"\\\\\351\\n\n"',
                rb'~"q\"\\\351\n"',
                rb'^done,value="\"\\t\\\"\\\\\\351\""',
                rb'^error,msg="No symbol table is loaded.  Use the \"file\" '
                rb'command."',
        ]:
            self.assertIn(record, out)
        for line in out:
            if line:
                parse_record(line.decode("ascii"))

    def test_adding_and_removing_inferiors(self):
        s = self.session()
        rec, recs = s.command("-add-inferior")
        self.assertEqual(fields(rec)["inferior"], "i2")
        self.assertTrue(any(r[0] == "=" and r[2] == "thread-group-added"
                            and fields(r)["id"] == "i2" for r in recs))
        rec, _ = s.command("-list-thread-groups")
        self.assertEqual(sorted(g["id"] for g in fields(rec)["groups"]),
                         ["i1", "i2"])
        rec, _ = s.command("-list-thread-groups i2")
        self.assertEqual(fields(rec)["threads"], [])
        cases = [("-remove-inferior i9",
                  "the specified thread group does not exist"),
                 ("-remove-inferior 1",
                  "the thread group id is syntactically invalid"),
                 ("-remove-inferior", "-remove-inferior should be passed a "
                  "single argument"),
                 ("-add-inferior x",
                  "-add-inferior should be passed no arguments")]
        for command, message in cases:
            rec, _ = s.command(command)
            self.assertEqual(fields(rec)["msg"], message, command)
        rec, recs = s.command("-remove-inferior i1")
        self.assertEqual(rec[2], "done")
        self.assertTrue(any(r[0] == "=" and r[2] == "thread-group-removed"
                            for r in recs))
        rec, _ = s.command("-remove-inferior i2")
        self.assertEqual(fields(rec)["msg"], "Cannot remove last inferior")

    def test_timings(self):
        s = self.session()
        s.command("-enable-timings")
        rec, _ = s.command("-data-evaluate-expression 1")
        timing = fields(rec)["time"]
        for key in ("wallclock", "user", "system"):
            self.assertRegex(timing[key], r"^\d+\.\d{5}$")
        self.assertEqual(timing["system"], "0.00000")
        s.command("-enable-timings no")
        rec, _ = s.command("-data-evaluate-expression 1")
        self.assertNotIn("time", fields(rec))
        rec, _ = s.command("-enable-timings maybe")
        self.assertEqual(fields(rec)["msg"],
                         "-enable-timings: Usage: enable-timings {yes|no}")

    def test_breakpoint_commands(self):
        s = self.session()
        s.command("-file-exec-and-symbols " + os.path.join(FIXTURES, "mi"))
        cases = [
            ("-break-insert main extra",
             "-break-insert: Garbage following <location>"),
            ("-break-insert", "-break-insert: Missing <location>"),
            ("-break-insert nosuchfn",
             'Function "nosuchfn" not defined.'),
            ("-break-commands 1x",
             'junk at the end of breakpoint number argument "1x".'),
            ("-break-commands x",
             'breakpoint number argument "x" is not a number.'),
            ("-break-commands 9", "breakpoint 9 not found."),
            ("-dprintf-insert -h main \"x\"",
             "-dprintf-insert: does not support -h or -a"),
        ]
        assert_errors(self, s, cases)
        # Tracepoint actions are refused on a breakpoint, which keeps its
        # old lines.
        rec, _ = s.command("-break-insert main")
        number = fields(rec)["bkpt"]["number"]
        s.command('-break-commands %s "print 1"' % number)
        assert_errors(self, s, [
            ('-break-commands %s "collect argc"' % number,
             "The 'collect' command can only be used for tracepoints"),
            ('-break-commands %s "while-stepping 1" "end"' % number,
             "The 'while-stepping' command can only be used for "
             "tracepoints"),
        ])
        rec, _ = s.command("-break-info " + number)
        script = fields(rec)["BreakpointTable"]["body"][0][1]["script"]
        self.assertEqual(script, ["print 1"])
        s.command("-break-delete " + number)
        rec, _ = s.command("-break-insert -d -i 3 main")
        bkpt = fields(rec)["bkpt"]
        self.assertEqual((bkpt["enabled"], bkpt["ignore"]), ("n", "3"))
        rec, _ = s.command("-break-insert -f nosuchfn")
        self.assertEqual(rec[2], "done")
        self.assertEqual(fields(rec)["bkpt"]["addr"], "<PENDING>")
        rec, _ = s.command("-break-insert -t -c a>1 helper")
        bkpt = fields(rec)["bkpt"]
        self.assertEqual(bkpt["disp"], "del")
        self.assertEqual(bkpt["cond"], "a>1")
        number = bkpt["number"]
        rec, _ = s.command('-break-commands %s silent "print a"' % number)
        self.assertEqual(rec[2], "done")
        rec, _ = s.command("-break-info " + number)
        script = fields(rec)["BreakpointTable"]["body"][0][1]["script"]
        self.assertEqual(script, ["silent", "print a"])
        rec, _ = s.command("-break-commands " + number)
        rec, _ = s.command("-break-info " + number)
        self.assertNotIn("script",
                         fields(rec)["BreakpointTable"]["body"][0][1])
        rec, recs = s.command('-interpreter-exec console "break main"')
        self.assertTrue(any(r[0] == "=" and r[2] == "breakpoint-created"
                            for r in recs))

    def test_rejected_condition_keeps_the_old_one(self):
        s = self.session()
        s.command("-file-exec-and-symbols " + os.path.join(FIXTURES, "mi"))
        rec, _ = s.command("-break-insert helper")
        number = fields(rec)["bkpt"]["number"]
        rec, _ = s.command("-break-condition %s a == 6" % number)
        self.assertEqual(rec[2], "done")
        assert_errors(self, s, [
            ("-break-condition %s a ==" % number,
             "A syntax error in expression, near `'."),
            ("-break-condition %s nosuch > 1" % number,
             'No symbol "nosuch" in current context.'),
        ])
        rec, _ = s.command("-break-info " + number)
        self.assertEqual(
            fields(rec)["BreakpointTable"]["body"][0][1]["cond"], "a == 6")

    def test_breakpoint_records_name_source_inferiors_and_location(self):
        # A front end finds the source file by its full name, the
        # inferiors a location is in, and the text the breakpoint was
        # asked for; a watchpoint's asked-for text is its expression.
        s = self.session()
        s.command("-file-exec-and-symbols " + os.path.join(FIXTURES, "mi"))
        cases = [
            ("-break-insert helper", "helper", True),
            ("-break-insert mi.c:%d" % line_of("helper-body"),
             "mi.c:%d" % line_of("helper-body"), True),
            ("-break-insert -f nosuchfn", "nosuchfn", False),
            ("-break-watch spin", "spin", False),
        ]
        for command, original, placed in cases:
            with self.subTest(command=command):
                rec, _ = s.command(command)
                self.assertEqual(rec[2], "done", rec)
                f = fields(rec)
                bkpt = f["bkpt"] if "bkpt" in f else f["wpt"]
                if "wpt" in f:
                    rec, _ = s.command("-break-info " + bkpt["number"])
                    bkpt = fields(rec)["BreakpointTable"]["body"][0][1]
                self.assertEqual(bkpt["original-location"], original)
                if placed:
                    self.assertEqual(os.path.realpath(bkpt["fullname"]),
                                     os.path.realpath(SOURCE))
                    self.assertEqual(bkpt["thread-groups"], ["i1"])
                else:
                    self.assertNotIn("fullname", bkpt)

    def test_breakpoint_insertion_keeps_the_pending_setting(self):
        # -break-insert chooses pending support for itself alone; the
        # user's "breakpoint pending" setting is the same afterwards, when
        # the insertion worked and when it failed.
        s = self.session()
        s.command("-file-exec-and-symbols " + os.path.join(FIXTURES, "mi"))
        for setting in ("on", "off", "auto"):
            s.command('-interpreter-exec console "set breakpoint pending %s"'
                      % setting)
            for command, klass in (("-break-insert main", "done"),
                                   ("-break-insert nosuchfn", "error"),
                                   ("-break-insert -f nosuchfn", "done"),
                                   ('-dprintf-insert helper "x"', "done")):
                rec, recs = s.command(command)
                self.assertEqual(rec[2], klass, (setting, command))
                self.assertFalse(any(r[0] == "=" and r[2] ==
                                     "cmd-param-changed" for r in recs))
                rec, recs = s.command("-kez-show breakpoint pending")
                self.assertEqual(fields(rec)["value"], setting,
                                 (setting, command))

    def test_breakpoint_scripts_list_whole_blocks(self):
        # The "script" of a breakpoint listing holds every line of its
        # command blocks, so that it can be given back as it was.
        s = self.session()
        s.command("-file-exec-and-symbols " + os.path.join(FIXTURES, "mi"))
        scripts = [
            ["silent", "print a"],
            ["if a > 1", "print 1", "else", "print 2", "end"],
            ["while a", "loop_break", "loop_continue", "end", "print 3"],
            ["if 1", "while 0", "print 4", "end", "end"],
            ["python", "print(5)", "end"],
        ]
        for script in scripts:
            numbers = []
            for _ in range(2):
                rec, _ = s.command("-break-insert helper")
                numbers.append(fields(rec)["bkpt"]["number"])
            rec, _ = s.command("-break-commands %s %s" % (
                numbers[0], " ".join('"%s"' % l for l in script)))
            self.assertEqual(rec[2], "done", script)
            rec, _ = s.command("-break-info " + numbers[0])
            listed = fields(rec)["BreakpointTable"]["body"][0][1]["script"]
            self.assertEqual(listed, script)
            s.command("-break-commands %s %s" % (
                numbers[1], " ".join('"%s"' % l for l in listed)))
            rec, _ = s.command("-break-info " + numbers[1])
            self.assertEqual(
                fields(rec)["BreakpointTable"]["body"][0][1]["script"],
                script)

    def test_breakpoint_command_errors_after_a_resume(self):
        # An error in the commands of the breakpoint where -exec-run or
        # -exec-continue stopped comes after the stop as an error stream
        # record: the command keeps its one "^running" result, and the
        # commands after the failing one do not run.
        for program in PROGRAMS:
            with self.subTest(program=program):
                s = self.session()
                s.command("-file-exec-and-symbols "
                          + os.path.join(FIXTURES, program))
                s.command("-break-insert main")
                s.command("-break-insert helper")
                for number, script in (("1", '"print nosuchvar" "print 7"'),
                                       ("2", '"print a" "print nosuch2"')):
                    rec, _ = s.command("-break-commands %s %s"
                                       % (number, script))
                    self.assertEqual(rec[2], "done")
                cases = [("-exec-run", "main", "nosuchvar", None),
                         ("-exec-continue", "helper", "nosuch2", "$1 = 6")]
                for command, func, symbol, printed in cases:
                    token = str(s.token + 1)
                    rec, recs = s.command(command)
                    self.assertEqual(rec[2], "running")
                    stop, seen = s.wait_for("*", "stopped")
                    seen += s.read_until_prompt()
                    records = recs + seen
                    self.assertEqual([r for r in records
                                      if r[0] == "^" and r[1] == token],
                                     [rec], records)
                    self.assertFalse(any(r[0] == "^" for r in seen), seen)
                    self.assertEqual(fields(stop)["frame"]["func"], func)
                    after = seen[seen.index(stop) + 1:]
                    self.assertIn(("&", "", "", 'No symbol "%s" in current '
                                   'context.\n' % symbol), after, seen)
                    console = "".join(r[3] for r in after if r[0] == "~")
                    self.assertNotIn("= 7", console)
                    if printed is not None:
                        self.assertIn(printed, console)
                    rec, recs = s.command("-data-evaluate-expression 40+2")
                    self.assertEqual(fields(rec)["value"], "42")
                    self.assertEqual(len([r for r in recs if r[0] == "^"]),
                                     1, recs)

    def test_variable_objects_without_a_program(self):
        s = self.session()
        s.command("-file-exec-and-symbols " + os.path.join(FIXTURES, "mi"))
        rec, _ = s.command("-var-create v * spin")
        self.assertEqual(fields(rec)["value"], "1")
        rec, _ = s.command("-var-create v * spin")
        self.assertEqual(fields(rec)["msg"], "Duplicate variable object name")
        cases = [
            ("-var-set-format v d", {"format": "decimal", "value": "1"}),
            ("-var-set-format v b", {"format": "binary", "value": "1"}),
            ("-var-show-format v", {"format": "binary"}),
            ("-var-set-format v n", {"format": "natural", "value": "1"}),
            ("-var-evaluate-expression -f h v", {"value": "0x1"}),
            ("-var-info-type v", {"type": "volatile int"}),
            ("-var-info-expression v", {"lang": "C", "exp": "spin"}),
            ("-var-info-path-expression v", {"path_expr": "spin"}),
            ("-var-show-attributes v", {"attr": "editable"}),
            ("-var-info-num-children v", {"numchild": "0"}),
        ]
        for command, expected in cases:
            rec, _ = s.command(command)
            self.assertEqual(fields(rec), expected, command)
        errors = [
            ("-var-set-format v z", "Must specify the format as"),
            ("-var-evaluate-expression -f x -f d v",
             "Cannot specify format more than once"),
            ("-var-evaluate-expression v w", "Garbage at end of command"),
            ("-var-delete -c", "-var-delete: Missing required argument"),
            ("-var-delete -v", "-var-delete: Illegal variable object name"),
            ("-var-delete x v", "-var-delete: Invalid option."),
            ("-var-info-type nosuch", "Variable object not found"),
            ("-var-set-frozen v 2", "Invalid flag value"),
            ("-var-create w * nosuchsym",
             'No symbol "nosuchsym" in current context.'),
        ]
        assert_errors(self, s, errors, whole=False)
        rec, _ = s.command("-var-delete v")
        self.assertEqual(fields(rec)["ndeleted"], "1")

    def test_describing_and_console_commands(self):
        s = self.session()
        rec, _ = s.command("-list-features")
        self.assertEqual(rec[2], "done")
        self.assertIn("frozen-varobjs", fields(rec)["features"])
        rec, recs = s.command("-kez-version")
        self.assertEqual(rec[2], "done")
        self.assertTrue(any(r[0] == "~" and "kez" in r[3] for r in recs))
        rec, recs = s.command('-interpreter-exec console "print 1"')
        self.assertEqual(rec[2], "done")
        self.assertIn("$1 = 1", "".join(r[3] for r in recs if r[0] == "~"))
        rec, _ = s.command("-info-kez-mi-command var-create")
        self.assertEqual(fields(rec)["command"], {"exists": "true"})

    def test_errors_keep_the_interpreter_going(self):
        s = self.session()
        cases = [
            ("-foo", "Undefined MI command: foo"),
            ('-data-evaluate-expression "1', "Problem parsing arguments"),
            ("-exec-next --thread 2x", "Invalid value for the '--thread'"),
            ("-var-create 1x * x", "name of object must begin with a letter"),
            ("-var-update", "-var-update: Usage"),
            ("-stack-list-frames", "No stack."),
            ("-data-disassemble -s 0x100 -e 0x120 -f x.c -- 0",
             "-data-disassemble: Usage: ( [-f filename"),
            ("-list-thread-groups --recurse 2",
             "only '0' and '1' are valid values for the '--recurse' option"),
            ("-info-os a b", "Usage: -info-os [INFOTYPE]"),
            ("-list-features x",
             "-list-features should be passed no arguments"),
            ("-info-kez-mi-command", "Usage: -info-kez-mi-command "
             "MI_COMMAND_NAME"),
            ("-interpreter-exec console",
             "-interpreter-exec: Usage: -interpreter-exec interp command"),
            ("-interpreter-exec nosuch x",
             '-interpreter-exec: could not find interpreter "nosuch"'),
            ("-stack-list-locals 5", "Unknown value for PRINT_VALUES"),
        ]
        assert_errors(self, s, cases, whole=False)
        rec, _ = s.command("-foo")
        self.assertEqual(fields(rec).get("code"), "undefined-command")
        rec, _ = s.command("-data-evaluate-expression 6*7")
        self.assertEqual(fields(rec)["value"], "42")

    def run_to_main(self, s, program):
        rec, _ = s.command("-file-exec-and-symbols " + program)
        self.assertEqual(rec[2], "done")
        rec, recs = s.command("-break-insert main")
        self.assertEqual(fields(rec)["bkpt"]["func"], "main")
        self.assertFalse(any(r[0] == "=" and r[2] == "breakpoint-created"
                             for r in recs))
        rec, _ = s.command("-exec-run")
        self.assertEqual(rec[2], "running")
        stop, seen = s.wait_for("*", "stopped")
        self.assertTrue(any(r[0] == "*" and r[2] == "running" for r in seen))
        self.assertEqual(fields(stop)["reason"], "breakpoint-hit")
        s.read_until_prompt()
        return stop

    def step(self, s):
        rec, _ = s.command("-exec-next")
        self.assertEqual(rec[2], "running")
        stop, _ = s.wait_for("*", "stopped")
        s.read_until_prompt()
        self.assertEqual(fields(stop)["reason"], "end-stepping-range")
        return stop

    def test_program_exit_and_version_one_records(self):
        s = self.session(interp="mi1")
        s.command("-file-exec-and-symbols " + os.path.join(FIXTURES, "mi"))
        s.command("-inferior-tty-set /dev/null")
        s.command("-break-insert main")
        s.command("-exec-run")
        s.wait_for("*", "stopped")
        s.read_until_prompt()
        rec, _ = s.command("-var-create v * counter")
        self.step(s)
        self.step(s)
        self.step(s)
        rec, _ = s.command("-var-update 1 v")
        # Version 1 writes the change list as a tuple of flat fields.
        self.assertEqual(fields(rec)["changelist"],
                         {"name": "v", "value": "5", "in_scope": "true",
                          "type_changed": "false", "has_more": "0"})
        rec, recs = s.command("-environment-pwd")
        self.assertEqual(fields(rec), {})
        self.assertTrue(any(r[0] == "~" and "Working directory" in r[3]
                            for r in recs))
        rec, _ = s.command("-exec-continue")
        self.assertEqual(rec[2], "running")
        stop, seen = s.wait_for("*", "stopped")
        self.assertEqual(fields(stop)["reason"], "exited-normally")
        self.assertTrue(any(r[0] == "=" and r[2] == "thread-group-exited"
                            and fields(r).get("exit-code") == "0"
                            for r in seen))

    def test_data_file_and_environment_commands(self):
        program = os.path.join(FIXTURES, "mi")
        s = self.session()
        stop = self.run_to_main(s, program)
        line = int(fields(stop)["frame"]["line"])
        pid = None
        for r in s.records:
            if r[0] == "=" and r[2] == "thread-group-started":
                pid = int(fields(r)["pid"])
        # A read that runs off the end of the stack mapping.
        with open("/proc/%d/maps" % pid) as f:
            end = next(int(l.split()[0].split("-")[1], 16)
                       for l in f if "[stack]" in l)
        rec, _ = s.command("-data-read-memory %d x 4 2 3 ." % (end - 10))
        f = fields(rec)
        self.assertEqual((f["nr-bytes"], f["total-bytes"]), ("10", "24"))
        rows = f["memory"]
        self.assertNotEqual(rows[0]["data"][0], "N/A")
        self.assertNotEqual(rows[0]["data"][1], "N/A")
        self.assertEqual(rows[0]["data"][2], "N/A")
        self.assertEqual(rows[1]["data"], ["N/A"] * 3)
        self.assertEqual(rows[0]["ascii"][10:], "XX")
        rec, _ = s.command("-data-read-memory-bytes %d 20" % (end - 10))
        block = fields(rec)["memory"]
        self.assertEqual(len(block), 1)
        self.assertEqual(int(block[0]["end"], 16), end)
        rec, _ = s.command("-data-read-memory 0 x 4 1 1")
        self.assertEqual(fields(rec)["msg"], "Unable to read memory.")

        rec, _ = s.command("-data-write-memory-bytes &spin ab 4")
        self.assertEqual(rec[2], "done")
        rec, _ = s.command("-data-read-memory-bytes &spin 4")
        self.assertEqual(fields(rec)["memory"][0]["contents"], "abababab")
        s.command("-data-write-memory-bytes &spin 0102 1")
        rec, _ = s.command("-data-evaluate-expression spin")
        self.assertEqual(fields(rec)["value"], str(0xababab01 - (1 << 32)))
        rec, _ = s.command("-data-write-memory-bytes &spin abc")
        self.assertIn("must have an even number", fields(rec)["msg"])
        rec, _ = s.command("-data-write-memory &spin x 4 7")
        rec, _ = s.command("-data-evaluate-expression spin")
        self.assertEqual(fields(rec)["value"], "7")

        rec, _ = s.command("-data-list-changed-registers")
        first = fields(rec)["changed-registers"]
        self.assertIn("0", first)
        rec, _ = s.command("-data-list-changed-registers")
        self.assertEqual(fields(rec)["changed-registers"], [])
        rec, _ = s.command("-data-list-register-names 0 16")
        self.assertEqual(fields(rec)["register-names"], ["rax", "rip"])
        rec, _ = s.command("-data-list-register-values d 16")
        pc = int(fields(rec)["register-values"][0]["value"])
        rec, _ = s.command("-data-list-register-values x 9999")
        self.assertEqual(fields(rec)["msg"], "bad register number")

        rec, _ = s.command("-data-disassemble -f mi.c -l %d -- 0" % line)
        insns = fields(rec)["asm_insns"]
        self.assertTrue(any(int(i["address"], 16) == pc for i in insns))
        self.assertTrue(all(i["func-name"] == "main" for i in insns))
        rec, _ = s.command("-data-disassemble -f mi.c -l %d -n 2 -- 1"
                           % line)
        name, source = fields(rec)["asm_insns"][0]
        self.assertEqual(name, "src_and_asm_line")
        self.assertEqual(os.path.basename(source["fullname"]), "mi.c")
        self.assertEqual(len(source["line_asm_insn"]), 2)

        rec, _ = s.command("-file-list-exec-source-file")
        f = fields(rec)
        self.assertEqual(os.path.basename(f["fullname"]), "mi.c")
        rec, _ = s.command("-file-list-exec-source-files")
        self.assertIn("mi.c", [os.path.basename(x["file"])
                               for x in fields(rec)["files"]])
        rec, _ = s.command("-symbol-list-lines mi.c")
        lines = {int(x["line"]) for x in fields(rec)["lines"]}
        self.assertIn(line, lines)
        rec, _ = s.command("-symbol-list-lines nosuch.c")
        self.assertEqual(fields(rec)["msg"],
                         "-symbol-list-lines: Unknown source file name.")
        rec, _ = s.command("-environment-directory /a /b")
        self.assertTrue(fields(rec)["source-path"].startswith("/a:/b"))
        rec, _ = s.command("-environment-pwd")
        self.assertEqual(fields(rec)["cwd"], self.cwd)
        rec, _ = s.command("-environment-path /x")
        self.assertTrue(fields(rec)["path"].startswith("/x"))

    def test_environment_path_before_any_run(self):
        # The program's environment exists before it is first run: it
        # starts as the debugger's own.
        s = self.session()
        own = self.env["PATH"]
        cases = [
            ("-environment-path", own),
            ("-environment-path /x", "/x:" + own),
            ('-environment-path /y "" /z', "/y:/z:/x:" + own),
            ("-environment-path -r /w", "/w:" + own),
        ]
        for command, path in cases:
            rec, _ = s.command(command)
            self.assertEqual((rec[2], fields(rec)), ("done", {"path": path}),
                             command)
        rec, recs = s.command('-interpreter-exec console "show environment '
                              'PATH"')
        console = "".join(r[3] for r in recs if r[0] == "~")
        self.assertIn("PATH = /w:" + own, console)

    def test_trace_state_variable_notifications(self):
        s = self.session()
        cases = [
            ("tvariable $t = 5", [("tsv-created",
                                   [("name", "t"), ("initial", "5")])]),
            ("tvariable $t = -6", [("tsv-modified",
                                    [("name", "t"), ("initial", "-6")])]),
            # The same initial value again changes nothing.
            ("tvariable $t = -6", []),
            ("tvariable $u", [("tsv-created",
                               [("name", "u"), ("initial", "0")])]),
            ("delete tvariable $t", [("tsv-deleted", [("name", "t")])]),
            ("delete tvariable", [("tsv-deleted", [])]),
        ]
        for command, expected in cases:
            rec, recs = s.command('-interpreter-exec console "%s"'
                                  % command)
            self.assertEqual(rec[2], "done", command)
            self.assertEqual([(r[2], r[3]) for r in recs
                              if r[0] == "=" and r[2].startswith("tsv-")],
                             expected, command)

    def test_memory_commands_with_large_counts(self):
        s = self.session()
        self.run_to_main(s, os.path.join(FIXTURES, "mi"))
        pid = next(int(fields(r)["pid"]) for r in s.records
                   if r[0] == "=" and r[2] == "thread-group-started")
        with open("/proc/%d/maps" % pid) as f:
            begin, end = next(
                [int(a, 16) for a in l.split()[0].split("-")]
                for l in f if "[stack]" in l)
        # A pattern repeated over more than 64 KiB near the top of the
        # stack, away from main's frame, lands whole and in phase.
        count = 70001
        start = end - count - 16
        self.assertLess(begin, start)
        rec, _ = s.command("-data-write-memory-bytes %d a1b2c3 %d"
                           % (start, count))
        self.assertEqual(rec[2], "done")
        rec, _ = s.command("-data-read-memory-bytes %d %d"
                           % (start - 1, count + 2))
        blocks = fields(rec)["memory"]
        self.assertEqual(len(blocks), 1)
        contents = bytes.fromhex(blocks[0]["contents"])
        self.assertEqual(contents[1:-1],
                         (b"\xa1\xb2\xc3" * (count // 3 + 1))[:count])
        cases = [
            # A count as large as the address space: the write fails
            # where the memory ends.
            ("-data-write-memory-bytes %d 00 -1" % (end - 8),
             "Cannot access memory at address"),
            ("-data-read-memory %d x 4 100000000 100000000" % start,
             "-data-read-memory: invalid word size."),
            ("-data-read-memory %d x 8 2147483647 2" % start,
             "-data-read-memory: invalid word size."),
        ]
        assert_errors(self, s, cases, whole=False)
        rec, _ = s.command("-data-evaluate-expression 6*7")
        self.assertEqual(fields(rec)["value"], "42")

    def test_finish_reports_the_value_returned(self):
        # The stop that ends -exec-finish carries the value returned; a
        # finish that a breakpoint interrupts is one ordinary stop.
        s = self.session()
        s.command("-file-exec-and-symbols " + os.path.join(FIXTURES, "mi"))
        s.command("-inferior-tty-set /dev/null")
        s.command("-break-insert helper")
        s.command("-exec-run")
        s.wait_for("*", "stopped")
        s.read_until_prompt()
        s.command("-break-insert mi.c:%d" % (line_of("helper-body") + 1))
        cases = [
            ("breakpoint-hit", None),
            ("function-finished", ("$1", "13")),
        ]
        for reason, result in cases:
            rec, _ = s.command("-exec-finish")
            self.assertEqual(rec[2], "running")
            stop, _ = s.wait_for("*", "stopped")
            after = s.read_until_prompt()
            self.assertFalse(any(r[0] == "*" for r in after), after)
            f = fields(stop)
            self.assertEqual(f["reason"], reason)
            if result is None:
                self.assertNotIn("return-value", f)
            else:
                self.assertEqual((f["kez-result-var"], f["return-value"]),
                                 result)
                self.assertEqual(f["frame"]["func"], "main")
        rec, _ = s.command("-data-evaluate-expression $1")
        self.assertEqual(fields(rec)["value"], "13")

    def test_calls_that_stop_inside_variable_object_commands(self):
        # A call that stops at a breakpoint inside the called function
        # fails a variable object's creation or update with the call's
        # error, as an evaluation does, and the stop is reported in a
        # "*stopped" record of its own before the result; the program is
        # left in the called function.  Two-threaded C++ program, plain
        # and position-independent.
        for name in ("mi-calls", "mi-calls-pie"):
            with self.subTest(program=name):
                self.calls_that_stop(os.path.join(FIXTURES, name))

    def calls_that_stop(self, program):
        s = self.session()
        run_to_breakpoint(self, s, program,
                          "mi-calls.cc:%d" % kez_e2e.source_line(
                              CALLS_SOURCE, "// main-box"))
        rec, _ = s.command("-var-create side * box.side")
        self.assertEqual(fields(rec)["value"], "4")
        rec, _ = s.command("-thread-info")
        self.assertEqual(len(fields(rec)["threads"]), 2)
        rec, _ = s.command("-var-create later * box.scaled(2)")
        self.assertEqual(fields(rec)["value"], "8")
        rec, _ = s.command("-break-insert Box::scaled")
        self.assertEqual(rec[2], "done")
        self.assertEqual(fields(rec)["bkpt"]["number"], "2")
        message = ("The program being debugged stopped while in a function "
                   "called from KEZ.\nEvaluation of the expression "
                   "containing the function\n(Box::scaled(int) const) "
                   "will be abandoned.\nWhen the function is done "
                   "executing, KEZ will silently stop.")

        def stops_in_callee(command, by):
            rec, recs = s.command(command)
            self.assertEqual(rec[2], "error", (command, rec))
            self.assertEqual(fields(rec), {"msg": message}, command)
            stops = [r for r in recs if r[0] == "*" and r[2] == "stopped"]
            self.assertEqual(len(stops), 1, (command, recs))
            self.assertLess(recs.index(stops[0]), recs.index(rec))
            stop = fields(stops[0])
            self.assertEqual(stop["reason"], "breakpoint-hit", command)
            self.assertEqual(stop["bkptno"], "2", command)
            self.assertEqual(stop["thread-id"], "1", command)
            self.assertEqual(stop["frame"]["func"], "Box::scaled", command)
            self.assertEqual(stop["frame"]["line"], str(kez_e2e.source_line(
                CALLS_SOURCE, "// scaled-body")), command)
            self.assertEqual([(a["name"], a["value"])
                              for a in stop["frame"]["args"]][1:],
                             [("by", str(by))], command)
            # The console is told of the stop as of any other.
            console = "".join(r[3] for r in recs if r[0] == "~")
            self.assertRegex(console, r"\nBreakpoint 2, Box::scaled "
                             r"\(this=0x[0-9a-f]+, by=%d\) at " % by)

        stops_in_callee('-var-create - * "box.scaled(3)"', 3)
        # The program is in the called function: objects are made there.
        rec, _ = s.command("-var-create - * by")
        self.assertEqual(fields(rec)["value"], "3")
        rec, _ = s.command("-stack-list-frames")
        self.assertEqual([f["func"] for _, f in fields(rec)["stack"]],
                         ["Box::scaled", "<function called from kez>",
                          "main"])
        # An update that calls again stops again (the object made in
        # main stays in main's frame), and so does an evaluation.
        stops_in_callee("-var-update 1 later", 2)
        stops_in_callee('-data-evaluate-expression "this->scaled(5)"', 5)
        stops_in_callee('-interpreter-exec console "print this->scaled(7)"',
                        7)
        rec, _ = s.command("-stack-list-frames")
        self.assertEqual(len(fields(rec)["stack"]), 9)
        rec, _ = s.command("-break-delete 2")
        rec, _ = s.command("-var-create ok * this->scaled(6)")
        self.assertEqual(fields(rec)["value"], "24")
        # The object of the first frame still reads its frame.
        rec, _ = s.command("-var-evaluate-expression side")
        self.assertEqual(fields(rec)["value"], "4")

    def test_watchpoint_stops(self):
        # Each stop is reported in the "*stopped" record and mirrored as
        # console text, both with the watchpoint's old value; a local's
        # watchpoint ends with the scope reason.
        s = self.session()
        s.command("-file-exec-and-symbols " + os.path.join(FIXTURES, "mi"))
        s.command("-inferior-tty-set /dev/null")
        s.command("-break-insert mi.c:%d" % line_of("main-step"))
        rec, _ = s.command("-exec-run")
        self.assertEqual(rec[2], "running")
        s.wait_for("*", "stopped")
        s.read_until_prompt()
        for command in ("-break-watch counter", "-break-watch -a p.x"):
            rec, _ = s.command(command)
            self.assertEqual(rec[2], "done", command)
        cases = [
            ("watchpoint-trigger", {"old": "5", "new": "6"},
             "Old value = 5\nNew value = 6\n"),
            ("access-watchpoint-trigger", {"old": "1", "new": "42"},
             "Old value = 1\nNew value = 42\n"),
            ("watchpoint-trigger", {"old": "6", "new": "13"},
             "Old value = 6\nNew value = 13\n"),
            # Read without a change: no old value, here or in the text.
            ("access-watchpoint-trigger", {"new": "42"}, "\nValue = 42\n"),
        ]
        for reason, value, text in cases:
            rec, _ = s.command("-exec-continue")
            self.assertEqual(rec[2], "running")
            stop, seen = s.wait_for("*", "stopped")
            s.read_until_prompt()
            self.assertEqual(fields(stop)["reason"], reason)
            self.assertEqual(fields(stop)["value"], value)
            console = "".join(r[3] for r in seen if r[0] == "~")
            self.assertIn(text, console)
            self.assertNotIn("<unreadable>", console)

        s = self.session()
        s.command("-file-exec-and-symbols " + os.path.join(FIXTURES, "mi"))
        s.command("-inferior-tty-set /dev/null")
        s.command("-break-insert helper")
        s.command("-exec-run")
        s.wait_for("*", "stopped")
        s.read_until_prompt()
        rec, _ = s.command("-break-watch inner")
        number = fields(rec)["wpt"]["number"]
        for reason in ("watchpoint-trigger", "watchpoint-scope"):
            s.command("-exec-continue")
            stop, _ = s.wait_for("*", "stopped")
            s.read_until_prompt()
            self.assertEqual(fields(stop)["reason"], reason)
        self.assertEqual(fields(stop)["wpnum"], number)
        self.assertEqual(fields(stop)["frame"]["func"], "main")

    def test_global_options_and_all_threads(self):
        s = self.session()
        s.command("-file-exec-and-symbols " + os.path.join(FIXTURES, "mi"))
        s.command("-inferior-tty-set /dev/null")
        s.command("-break-insert helper")
        rec, _ = s.command("-exec-run --all")
        self.assertEqual(rec[2], "running")
        stop, _ = s.wait_for("*", "stopped")
        s.read_until_prompt()
        self.assertEqual(fields(stop)["frame"]["func"], "helper")
        errors = [
            ("-stack-info-frame --thread 1 --frame 5", "Invalid frame id: 5"),
            ("-stack-info-frame --frame 0", "Cannot specify --frame without"
             " --thread"),
            ("-stack-info-frame --thread 7", "Invalid thread id: 7"),
            ("-exec-continue --all --thread 1",
             "Cannot specify --thread together with --all"),
            ("-stack-list-frames 5 6",
             "-stack-list-frames: Not enough frames in stack."),
        ]
        for command, message in errors:
            rec, _ = s.command(command)
            self.assertEqual(fields(rec).get("msg"), message, command)
        rec, _ = s.command("-stack-info-frame --thread 1 --frame 1")
        self.assertEqual(fields(rec)["frame"]["func"], "main")
        rec, _ = s.command("-stack-info-depth")
        self.assertEqual(fields(rec)["depth"], "2")
        rec, _ = s.command("-stack-list-frames 0 0")
        self.assertEqual(len(fields(rec)["stack"]), 1)
        rec, _ = s.command("-stack-list-arguments 1")
        args = fields(rec)["stack-args"]
        self.assertEqual(args[0][1]["args"], [{"name": "a", "value": "6"}])
        rec, _ = s.command("-stack-select-frame 0")
        self.assertEqual(rec[2], "done")
        rec, _ = s.command("-stack-list-variables 0")
        self.assertEqual(fields(rec)["variables"],
                         [{"name": "a", "arg": "1"}, {"name": "inner"}])
        rec, _ = s.command("-stack-list-locals 0")
        self.assertEqual(fields(rec)["locals"], [("name", "inner")])
        rec, _ = s.command("-stack-list-locals --simple-values")
        self.assertEqual(fields(rec)["locals"][0]["type"], "int")
        rec, _ = s.command("-exec-continue --all")
        self.assertEqual(rec[2], "running")
        stop, _ = s.wait_for("*", "stopped")
        self.assertEqual(fields(stop)["reason"], "exited-normally")
        s.read_until_prompt()
        rec, _ = s.command("-kez-show schedule-multiple")
        self.assertEqual(fields(rec)["value"], "off")

    def test_threads_and_thread_groups(self):
        s = self.session()
        program = os.path.join(FIXTURES, "threads")
        s.command("-file-exec-and-symbols " + program)
        s.command("-inferior-tty-set /dev/null")
        s.command("-break-insert all_started")
        s.command("-exec-run")
        stop, seen = s.wait_for("*", "stopped")
        s.read_until_prompt()
        pid = next(int(fields(r)["pid"]) for r in s.records
                   if r[0] == "=" and r[2] == "thread-group-started")
        tasks = len(os.listdir("/proc/%d/task" % pid))
        created = [r for r in s.records
                   if r[0] == "=" and r[2] == "thread-created"]
        self.assertEqual(len(created), tasks)
        # Listing the threads keeps the frame selected in the current
        # thread, which alone is marked current.
        s.command("-stack-select-frame 1")
        rec, _ = s.command("-thread-info")
        threads = fields(rec)["threads"]
        self.assertEqual(len(threads), tasks)
        self.assertEqual(fields(rec)["current-thread-id"],
                         fields(stop)["thread-id"])
        self.assertEqual([t["id"] for t in threads if "current" in t],
                         [fields(stop)["thread-id"]])
        self.assertEqual({t.get("current") for t in threads}, {"*", None})
        rec, _ = s.command("-stack-info-frame")
        self.assertEqual(fields(rec)["frame"]["level"], "1")
        rec, _ = s.command("-thread-list-ids")
        self.assertEqual(fields(rec)["number-of-threads"], str(tasks))
        # Only a listing of all threads names the current one at its end.
        rec, _ = s.command("-thread-info 2")
        self.assertEqual([t["id"] for t in fields(rec)["threads"]], ["2"])
        self.assertNotIn("current-thread-id", fields(rec))
        rec, _ = s.command("-list-thread-groups --recurse 1")
        self.assertNotIn("current-thread-id", fields(rec)["groups"][0])
        self.assertEqual(len(fields(rec)["groups"][0]["threads"]), tasks)
        rec, recs = s.command('-interpreter-exec console "thread 2"')
        notes = [r for r in s.records if r[0] == "=" and
                 r[2] == "thread-selected"]
        self.assertEqual(fields(notes[-1])["id"], "2")
        rec, _ = s.command("-thread-select 3")
        self.assertEqual(fields(rec)["new-thread-id"], "3")
        count = len([r for r in s.records if r[0] == "=" and
                     r[2] == "thread-selected"])
        self.assertEqual(count, len(notes))
        rec, _ = s.command("-list-thread-groups")
        group = fields(rec)["groups"][0]
        self.assertEqual((group["id"], group["pid"]), ("i1", str(pid)))
        rec, _ = s.command("-list-thread-groups i1")
        self.assertEqual(len(fields(rec)["threads"]), tasks)
        self.assertNotIn("current-thread-id", fields(rec))
        rec, _ = s.command("-list-thread-groups i9x")
        self.assertEqual(fields(rec)["msg"], "invalid syntax of group id 'i9x'")
        rec, _ = s.command("-target-detach i7")
        self.assertEqual(fields(rec)["msg"], "Non-existent thread-group id '7'")
        rec, _ = s.command("-target-detach i1x")
        self.assertEqual(fields(rec)["msg"],
                         "Invalid syntax of thread-group id 'i1x'")
        # Let the program finish rather than kill its threads.
        s.command("-break-delete")
        rec, _ = s.command("-exec-continue")
        stop, _ = s.wait_for("*", "stopped")
        self.assertEqual(fields(stop)["reason"], "exited-normally")
        s.read_until_prompt()

    def test_calls_and_counted_steps_stop_once(self):
        s = self.session()
        s.command("-inferior-tty-set /dev/null")
        self.run_to_main(s, os.path.join(FIXTURES, "mi"))
        rec, recs = s.command("-data-evaluate-expression helper(4)")
        self.assertEqual(fields(rec)["value"], "9")
        self.assertFalse([r for r in recs if r[0] == "*"])
        rec, _ = s.command("-exec-next 3")
        self.assertEqual(rec[2], "running")
        stop, seen = s.wait_for("*", "stopped")
        s.read_until_prompt()
        self.assertEqual(len([r for r in seen if r[2] == "stopped"]), 1)
        self.assertEqual(fields(stop)["reason"], "end-stepping-range")
        self.assertEqual([n for n, _ in stop[3]].count("reason"), 1)
        rec, _ = s.command("-stack-info-frame")
        self.assertEqual(int(fields(rec)["frame"]["line"]),
                         line_of("main-step") - 1)
        rec, _ = s.command("-break-watch counter")
        self.assertEqual(fields(rec)["wpt"]["exp"], "counter")
        rec, _ = s.command("-break-watch -r")
        self.assertEqual(fields(rec)["msg"],
                         "-break-watch: Missing <expression>")
        rec, _ = s.command("-exec-continue")
        stop, _ = s.wait_for("*", "stopped")
        s.read_until_prompt()
        self.assertEqual(fields(stop)["reason"], "watchpoint-trigger")
        self.assertEqual(fields(stop)["value"], {"old": "5", "new": "6"})

    def test_run_step_and_inspect(self):
        for name in PROGRAMS:
            with self.subTest(program=name):
                self.inspect_program(os.path.join(FIXTURES, name))

    def inspect_program(self, program):
        s = self.session()
        stop = self.run_to_main(s, program)
        self.assertEqual(fields(stop)["frame"]["func"], "main")
        for _ in range(4):
            self.step(s)
        rec, _ = s.command("-stack-list-frames")
        frames = fields(rec)["stack"]
        self.assertEqual(frames[0][1]["func"], "main")
        rec, _ = s.command("-stack-list-locals 1")
        local = {d["name"]: d.get("value")
                 for d in fields(rec)["locals"]}
        self.assertEqual(local["counter"], "5")
        self.assertEqual(local["arr"], "{10, 20, 30}")
        rec, _ = s.command("-data-evaluate-expression text")
        self.assertIn('"tab\\there \\"quoted\\""', fields(rec)["value"])
        rec, _ = s.command("-data-read-memory-bytes &counter 4")
        block = fields(rec)["memory"][0]
        self.assertEqual(block["contents"], "05000000")
        rec, _ = s.command("-data-list-register-values x 0")
        self.assertTrue(fields(rec)["register-values"][0]["value"]
                        .startswith("0x"))
        rec, _ = s.command("-data-disassemble -s $pc -e $pc+8 -- 0")
        self.assertTrue(fields(rec)["asm_insns"])
        rec, _ = s.command("-thread-info")
        self.assertEqual(fields(rec)["threads"][0]["state"], "stopped")

        rec, _ = s.command("-var-create - * p")
        self.assertEqual(fields(rec)["name"], "var1")
        self.assertEqual(fields(rec)["numchild"], "2")
        rec, _ = s.command("-var-list-children 1 var1")
        kids = {c[1]["exp"]: c[1]["value"] for c in fields(rec)["children"]}
        self.assertEqual(kids, {"x": "1", "y": "2"})
        rec, _ = s.command("-var-create - * counter")
        self.assertEqual(fields(rec)["name"], "var2")
        rec, _ = s.command("-var-create h * helper::inner")
        self.step(s)
        self.step(s)
        rec, _ = s.command("-var-update 1 *")
        changes = {c["name"]: c for c in fields(rec)["changelist"]}
        self.assertEqual(changes["var1.x"]["value"], "42")
        self.assertEqual(changes["var2"]["value"], "6")
        self.assertNotIn("var1.y", changes)

        rec, _ = s.command("-exec-step")
        stop, _ = s.wait_for("*", "stopped")
        s.read_until_prompt()
        self.assertEqual(fields(stop)["frame"]["func"], "helper")
        rec, _ = s.command("-var-create inner * inner")
        rec, _ = s.command("-exec-finish")
        s.wait_for("*", "stopped")
        s.read_until_prompt()
        rec, _ = s.command("-var-update inner")
        change = fields(rec)["changelist"][0]
        self.assertEqual(change["in_scope"], "false")
        rec, _ = s.command("-kez-exit")
        self.assertEqual(rec[2], "exit")

    def run_into_the_loop(self, program, loop):
        """A session that runs PROGRAM with the argument LOOP until it is
        in that loop."""
        s = self.session("--args", program, loop)
        # The program's output goes to a file; once it is there the
        # program is in its loop.
        output = os.path.join(self.tmp, "program-output")
        open(output, "w").close()
        rec, _ = s.command("-inferior-tty-set " + output)
        self.assertEqual(rec[2], "done")
        rec, _ = s.command("-exec-run")
        self.assertEqual(rec[2], "running")
        deadline = time.time() + 30
        while time.time() < deadline:
            with open(output) as f:
                if "quoted" in f.read():
                    break
            time.sleep(0.05)
        return s

    def test_interrupt_running_program(self):
        s = self.run_into_the_loop(os.path.join(FIXTURES, "mi"), "spin")
        s.send("77-exec-interrupt")
        stop, _ = s.wait_for("*", "stopped")
        self.assertEqual(fields(stop)["reason"], "signal-received")
        rec, _ = s.wait_for("^", "done")
        self.assertEqual(rec[1], "77")

    def assert_first_stop_in_main_names_the_source(self, s, stop):
        """STOP, or the stop of a later interrupt when STOP came before
        the program reached its loop in main (on a busy machine, in the
        library that printed its line), names main's file in full."""
        for _ in range(100):
            frame = fields(stop)["frame"]
            if "file" in frame:
                break
            rec, _ = s.command("-exec-continue")
            self.assertEqual(rec[2], "running", rec)
            s.send("-exec-interrupt")
            stop, _ = s.wait_for("*", "stopped")
        self.assertEqual((frame["func"], frame.get("file")), ("main", SOURCE),
                         stop)
        self.assertEqual(frame.get("fullname"), SOURCE, stop)

    def test_first_stops_in_a_file_name_it_in_full(self):
        # The program busy in main, a file the session has not shown yet:
        # the frame of the first stop, after an interrupt or an attach,
        # names the file in full.
        for name in PROGRAMS:
            program = os.path.join(FIXTURES, name)
            with self.subTest(program=name, how="interrupt"):
                s = self.run_into_the_loop(program, "busy")
                s.send("-exec-interrupt")
                stop, _ = s.wait_for("*", "stopped")
                self.assertEqual(fields(stop)["reason"], "signal-received")
                self.assert_first_stop_in_main_names_the_source(s, stop)
                s.close()
            with self.subTest(program=name, how="attach"):
                prog = subprocess.Popen([program, "busy"],
                                        stdout=subprocess.PIPE, text=True)
                self.addCleanup(prog.wait, timeout=30)
                self.addCleanup(prog.stdout.close)
                self.addCleanup(prog.kill)
                self.assertIn("quoted", prog.stdout.readline())
                s = self.session(program)
                s.send("-target-attach %d" % prog.pid)
                stop, _ = s.wait_for("*", "stopped")
                rec, _ = s.wait_for("^", "done")
                self.assert_first_stop_in_main_names_the_source(s, stop)
                rec, _ = s.command("-target-detach")
                self.assertEqual(rec[2], "done", rec)
                s.close()

    def test_detach_reports_each_thread_gone(self):
        # A front end that stays open after -target-detach is told of each
        # thread of the process leaving, before the thread group, as when
        # the process exits.
        program = os.path.join(os.environ.get("KEZ_RUNCTL_FIXTURES", ""),
                               "usr1count")
        prog = subprocess.Popen([program], stdout=subprocess.PIPE,
                                text=True)
        self.addCleanup(prog.wait, timeout=30)
        self.addCleanup(prog.stdout.close)
        self.addCleanup(prog.kill)
        self.assertIn("ready", prog.stdout.readline())
        s = self.session(program)
        s.send("-target-attach %d" % prog.pid)
        s.wait_for("*", "stopped")
        s.wait_for("^", "done")
        created = [fields(r)["id"] for r in s.records
                   if r[0] == "=" and r[2] == "thread-created"]
        self.assertEqual(len(created),
                         len(os.listdir("/proc/%d/task" % prog.pid)))
        rec, records = s.command("-target-detach")
        self.assertEqual(rec[2], "done", rec)
        notices = [(r[2], fields(r)) for r in records
                   if r[0] == "=" and r[2] in ("thread-exited",
                                               "thread-group-exited")]
        self.assertEqual(notices[-1:], [("thread-group-exited",
                                         {"id": "i1"})], records)
        self.assertEqual(
            sorted(notices[:-1], key=lambda n: int(n[1].get("id", 0))),
            [("thread-exited", {"id": n, "group-id": "i1"})
             for n in created], records)
        # The program runs on without the debugger.
        self.assertTrue(kez_e2e.wait_until_running(prog.pid))
        rec, _ = s.command("-thread-info")
        self.assertEqual(fields(rec)["threads"], [], rec)

    def test_each_resumption_is_told_once(self):
        # The program starts a second thread before it stops at probe ();
        # continuing from there steps the thread at the breakpoint over it
        # first: either way the front end is told once that all threads
        # run.
        for name in ("mi-calls", "mi-calls-pie"):
            with self.subTest(program=name):
                s = self.session()
                for command in ("-file-exec-and-symbols "
                                + os.path.join(FIXTURES, name),
                                "-inferior-tty-set /dev/null",
                                "-break-insert probe",
                                "-break-insert mi-calls.cc:%d" %
                                kez_e2e.source_line(CALLS_SOURCE,
                                                    "// main-box")):
                    rec, _ = s.command(command)
                    self.assertEqual(rec[2], "done", (command, rec))
                for command, func in (("-exec-run", "probe"),
                                      ("-exec-continue", "main")):
                    rec, records = s.command(command)
                    self.assertEqual(rec[2], "running", command)
                    stop, seen = s.wait_for("*", "stopped")
                    s.read_until_prompt()
                    self.assertEqual(fields(stop)["frame"]["func"], func)
                    self.assertEqual(
                        [r for r in records + seen if r[2] == "running"],
                        [("^", rec[1], "running", []),
                         ("*", "", "running", [("thread-id", "all")])],
                        command)
                rec, _ = s.command("-thread-info")
                self.assertEqual(len(fields(rec)["threads"]), 2)
                s.close()


class DynamicPrintfAndLibraryCatchpoints(KezTestCase):
    """Dynamic printf points and library catchpoints made through the
    machine interface, each reported in its command's own result and
    then seen at work in a run."""

    def session(self, program):
        s = MiSession(kez_e2e.KEZ, (), self.env, self.cwd)
        self.addCleanup(s.close)
        for c in ("-file-exec-and-symbols " + program,
                  "-inferior-tty-set /dev/null"):
            rec, _ = s.command(c)
            self.assertEqual(rec[2], "done", c)
        return s

    def created(self, s, command):
        rec, recs = s.command(command)
        self.assertEqual(rec[2], "done", (command, rec))
        self.assertFalse(any(r[0] == "=" and r[2] == "breakpoint-created"
                             for r in recs), command)
        return fields(rec)["bkpt"]

    def run_to_exit(self, s):
        rec, _ = s.command("-exec-run")
        self.assertEqual(rec[2], "running")
        stop, seen = s.wait_for("*", "stopped")
        self.assertEqual(fields(stop)["reason"], "exited-normally")
        s.read_until_prompt()
        return "".join(r[3] for r in seen if r[0] == "~")

    def test_dprintf_prints_and_lets_the_program_go_on(self):
        for name in PROGRAMS:
            with self.subTest(program=name):
                s = self.session(os.path.join(FIXTURES, name))
                # A tab, quotes and a newline in the format reach the
                # printer escaped and come out as they were written.
                bkpt = self.created(
                    s, r'-dprintf-insert -c a>1 helper "a=%d\t\"q\"\n" a')
                self.assertEqual((bkpt["type"], bkpt["func"], bkpt["cond"]),
                                 ("dprintf", "helper", "a>1"))
                self.assertEqual(bkpt["line"], str(line_of("helper-body")))
                bkpt = self.created(
                    s, r'-dprintf-insert -t -d main "argc %d %s\n" argc '
                    r'"\"x\""')
                self.assertEqual((bkpt["disp"], bkpt["enabled"]),
                                 ("del", "n"))
                s.command("-break-enable " + bkpt["number"])
                console = self.run_to_exit(s)
                self.assertIn('a=6\t"q"\n', console)
                self.assertIn("argc 1 x\n", console)
                self.assertLess(console.index("argc 1"),
                                console.index("a=6"))
                # Each counted its hit; a temporary one that never stopped
                # the program stays.
                rec, _ = s.command("-break-list")
                body = fields(rec)["BreakpointTable"]["body"]
                self.assertEqual([(b[1]["disp"], b[1]["times"])
                                  for b in body], [("keep", "1"),
                                                   ("del", "1")])

    def test_dprintf_errors(self):
        s = self.session(os.path.join(FIXTURES, "mi"))
        cases = [
            ('-dprintf-insert -h main "x"',
             "-dprintf-insert: does not support -h or -a"),
            ('-dprintf-insert -a main "x"',
             "-dprintf-insert: does not support -h or -a"),
            ("-dprintf-insert main", "-dprintf-insert: Missing <format>"),
            ("-dprintf-insert", "-dprintf-insert: Missing <location>"),
            ('-dprintf-insert nosuchfn "x"',
             'Function "nosuchfn" not defined.'),
        ]
        assert_errors(self, s, cases)
        bkpt = self.created(s, '-dprintf-insert -f nosuchfn "x"')
        self.assertEqual((bkpt["type"], bkpt["addr"]),
                         ("dprintf", "<PENDING>"))

    def test_library_catchpoints(self):
        catch = os.environ["KEZ_CATCH_FIXTURES"]
        library = os.path.join(catch, "libcatchfoo.so")
        for name in ("catchsig", "catchsig-pie"):
            with self.subTest(program=name):
                s = self.session(os.path.join(catch, name))
                s.command("-exec-arguments " + library)
                s.command('-interpreter-exec console '
                          '"handle SIGUSR1 nostop noprint pass"')
                cases = [
                    ("-catch-load -t catchfoo",
                     {"disp": "del", "enabled": "y", "catch-type": "load",
                      "what": "load of library matching catchfoo"}),
                    ("-catch-unload -d catchfoo",
                     {"disp": "keep", "enabled": "n",
                      "catch-type": "unload",
                      "what": "unload of library matching catchfoo"}),
                ]
                for command, want in cases:
                    bkpt = self.created(s, command)
                    self.assertEqual(bkpt["type"], "catchpoint")
                    self.assertEqual({k: bkpt[k] for k in want}, want,
                                     command)
                for command, message in [
                        ("-catch-load", "-catch-load/unload: Missing "
                         "<library name>"),
                        ("-catch-unload -t a b", "-catch-load/unload: "
                         "Garbage following the <library name>"),
                        ("-catch-load -x a",
                         "-catch-load: Unknown option ``x''")]:
                    rec, _ = s.command(command)
                    self.assertEqual(fields(rec)["msg"], message, command)
                rec, _ = s.command("-exec-run")
                self.assertEqual(rec[2], "running")
                stop, seen = s.wait_for("*", "stopped")
                s.read_until_prompt()
                self.assertEqual(fields(stop)["bkptno"], "1")
                self.assertEqual(fields(stop)["added"], [("library",
                                                          library)])
                # The disabled unload catchpoint lets the program finish.
                rec, _ = s.command("-exec-continue")
                stop, _ = s.wait_for("*", "stopped")
                self.assertEqual(fields(stop)["reason"], "exited-normally")
                s.read_until_prompt()


class StoppedSessions:
    """Sessions of the tests below: started, or stopped at a place."""

    def session(self):
        s = MiSession(kez_e2e.KEZ, (), self.env, self.cwd)
        self.addCleanup(s.close)
        return s

    def stopped_at(self, program, location):
        """A session stopped at LOCATION of PROGRAM."""
        s = self.session()
        run_to_breakpoint(self, s, program, location)
        return s

    def ok(self, s, command):
        rec, _ = s.command(command)
        self.assertEqual(rec[2], "done", (command, rec))
        return fields(rec)


class VariableObjects(StoppedSessions, KezTestCase):
    """Children of C++ objects, frozen objects, deletion and what becomes
    of objects when the symbol tables are read again."""

    def stopped_in_work(self, program):
        s = MiSession(kez_e2e.KEZ, (), self.env, self.cwd)
        self.addCleanup(s.close)
        s.command("-file-exec-and-symbols " + program)
        s.command("-break-insert work")
        s.command("-exec-run")
        s.wait_for("*", "stopped")
        s.read_until_prompt()
        return s

    def children(self, s, name):
        rec, _ = s.command("-var-list-children 1 " + name)
        self.assertEqual(rec[2], "done", name)
        return [c[1] for c in fields(rec).get("children", [])]

    def test_cplus_children(self):
        for name in ("mi-cc", "mi-cc-pie"):
            with self.subTest(program=name):
                self.cplus_children(os.path.join(FIXTURES, name))

    def cplus_children(self, program):
        s = self.stopped_in_work(program)
        s.command("-var-create dv * d")
        kids = self.children(s, "dv")
        self.assertEqual([k["exp"] for k in kids], ["Base", "public",
                                                     "private"])
        self.assertNotIn("type", kids[1])
        public = self.children(s, "dv.public")
        self.assertEqual([(k["exp"], k["value"]) for k in public],
                         [("x", "1")])
        private = self.children(s, "dv.private")
        self.assertEqual([(k["exp"], k["value"]) for k in private],
                         [("y", "2")])
        paths = [("dv.public.x", "((d).x)"),
                 ("dv.Base", "((class Base) d)")]
        s.command("-var-create hv * h")
        self.assertEqual([k["exp"] for k in self.children(s, "hv")],
                         ["private"])
        s.command("-stack-select-frame 1")
        s.command("-var-create ho * holder")
        self.children(s, "ho")
        members = self.children(s, "ho.public")
        self.assertEqual([k["name"] for k in members],
                         ["ho.public.tag", "ho.public.1_anonymous",
                          "ho.public.nested"])
        self.children(s, "ho.public.1_anonymous")
        union = self.children(s, "ho.public.1_anonymous.public")
        self.assertEqual(union[0]["value"], "5")
        s.command("-var-create ip * ip")
        self.assertEqual([k["exp"] for k in self.children(s, "ip")],
                         ["*ip"])
        rec, _ = s.command("-var-create vp * vp")
        self.assertEqual(fields(rec)["numchild"], "0")
        rec, _ = s.command("-var-create arr * arr")
        self.assertEqual(fields(rec)["value"], "[10]")
        rec, _ = s.command("-var-list-children 1 arr 0 2")
        self.assertEqual(fields(rec)["numchild"], "2")
        self.assertEqual(fields(rec)["has_more"], "1")
        rec, _ = s.command("-var-list-children 1 arr 5 2")
        self.assertEqual(fields(rec)["numchild"], "0")
        self.assertNotIn("children", fields(rec))
        paths += [("ho.public.1_anonymous.public.i", "((holder).i)"),
                  ("ho.public.1_anonymous", ""),
                  ("ip.*ip", "*(ip)"), ("arr.1", "(arr)[1]")]
        for name, path in paths:
            rec, _ = s.command("-var-info-path-expression " + name)
            self.assertEqual(fields(rec)["path_expr"], path, name)
        # ho, ho.public, its three members, the union's access group and
        # its two members.
        rec, _ = s.command("-var-delete ho")
        self.assertEqual(fields(rec)["ndeleted"], "8")
        rec, _ = s.command("-var-delete -c dv")
        self.assertEqual(fields(rec)["ndeleted"], "5")
        rec, _ = s.command("-var-create t * int")
        self.assertEqual(rec[2], "error")

    def test_frozen_objects_and_assignment(self):
        s = self.stopped_in_work(os.path.join(FIXTURES, "mi-cc"))
        s.command("-var-create g * global_counter")
        s.command("-var-create w * local")
        s.command("-var-set-frozen g 1")
        rec, _ = s.command("-var-assign g 9")
        self.assertEqual(fields(rec)["value"], "9")
        rec, _ = s.command("-var-update *")
        self.assertEqual(fields(rec)["changelist"], [])
        rec, _ = s.command("-var-update 1 g")
        self.assertEqual(fields(rec)["changelist"][0]["value"], "9")
        rec, _ = s.command("-var-assign w 333")
        rec, _ = s.command("-var-assign w 1")
        rec, _ = s.command("-var-update 1 w")
        self.assertEqual(fields(rec)["changelist"][0]["value"], "1")
        rec, _ = s.command("-var-assign dv 1")
        self.assertEqual(rec[2], "error")

    def test_symbol_reload_invalidates_locals(self):
        program = os.path.join(FIXTURES, "mi-cc")
        s = self.stopped_in_work(program)
        s.command("-var-create g * global_counter")
        s.command("-var-create w * local")
        rec, _ = s.command("-file-exec-and-symbols " + program)
        self.assertEqual(rec[2], "done")
        rec, _ = s.command("-var-update 1 *")
        changes = {c["name"]: c for c in fields(rec)["changelist"]}
        self.assertEqual(changes["w"]["in_scope"], "invalid")
        self.assertNotIn("type_changed", changes["w"])
        rec, _ = s.command("-var-evaluate-expression g")
        self.assertEqual(fields(rec)["value"], "3")

    def test_roots_whose_value_cannot_be_read(self):
        # A scalar root whose memory can no longer be read is reported out
        # of scope once and keeps its type but no value: its text is empty
        # in every format, it cannot be assigned, and it changes once it
        # can be read.  A structure is not read until its members are.
        s = self.stopped_in_work(os.path.join(FIXTURES, "mi-cc"))
        rec, _ = s.command('-data-evaluate-expression '
                           '"global_counter = (long) &global_counter"')
        self.assertEqual(rec[2], "done")
        rec, _ = s.command('-var-create bad * "*(int *) global_counter"')
        self.assertEqual(fields(rec)["type"], "int")
        s.command('-data-evaluate-expression "global_counter = 3"')
        for expected in ([{"name": "bad", "in_scope": "false",
                           "type_changed": "false", "has_more": "0"}], []):
            rec, _ = s.command("-var-update 1 bad")
            self.assertEqual(fields(rec)["changelist"], expected)
        rec, _ = s.command('-var-create bs * "*(Base *) global_counter"')
        self.assertEqual(fields(rec)["value"], "{...}")
        cases = [
            ("-var-evaluate-expression bad", {"value": ""}),
            ("-var-evaluate-expression -f h bad", {"value": ""}),
            ("-var-set-format bad o", {"format": "octal", "value": ""}),
            ("-var-show-attributes bad", {"attr": "noneditable"}),
            ("-var-update 1 bad", {"changelist": []}),
            ("-var-list-children 1 bs",
             {"numchild": "1", "children": [
                 ("child", {"name": "bs.public", "exp": "public",
                            "numchild": "1", "value": ""})],
              "has_more": "0"}),
            ("-var-list-children 1 bs.public",
             {"numchild": "1", "children": [
                 ("child", {"name": "bs.public.b", "exp": "b",
                            "numchild": "0", "value": "", "type": "int"})],
              "has_more": "0"}),
        ]
        for command, expected in cases:
            rec, _ = s.command(command)
            self.assertEqual((rec[2], fields(rec)), ("done", expected),
                             command)
        rec, _ = s.command("-var-assign bad 1")
        self.assertEqual(fields(rec)["msg"],
                         "-var-assign: Variable object is not editable")
        # Pointed at readable memory, the root has a value again.
        s.command("-var-set-format bad n")
        rec, _ = s.command('-data-evaluate-expression '
                           '"global_counter = (long) &global_counter"')
        self.assertEqual(rec[2], "done")
        rec, _ = s.command("-var-update 1 bad")
        change = fields(rec)["changelist"][0]
        self.assertEqual((change["name"], change["in_scope"]),
                         ("bad", "true"))
        rec, _ = s.command("-var-show-attributes bad")
        self.assertEqual(fields(rec)["attr"], "editable")
        # Unreadable again: the root is reported once, out of scope.
        s.command('-data-evaluate-expression "global_counter = 3"')
        for expected in ([{"name": "bad", "in_scope": "false",
                           "type_changed": "false", "has_more": "0"}], []):
            rec, _ = s.command("-var-update 1 bad")
            self.assertEqual(fields(rec)["changelist"], expected)

    def test_expressions_that_fail_to_evaluate_make_no_object(self):
        # An expression that parses but cannot be evaluated, or whose
        # scalar value cannot be read, gives the error that evaluating it
        # gives, and no object; in main, below the breakpoint's frame.
        cases = [
            ("mi", "helper", ["p.nosuch", "*(int *) 0", "1 / 0",
                              "arr[100000000]", "helper ()"]),
            ("mi-cc", "work", ["holder.nosuch", "*(int *) 0", "1 / 0",
                               "arr[100000000]", "twice ()",
                               # operator[] is never instantiated.
                               "nums[1]", "*(Base *) 0 == 1"]),
        ]
        for name, location, expressions in cases:
            for variant in ("", "-pie"):
                with self.subTest(program=name + variant):
                    s = self.stopped_at(os.path.join(FIXTURES, name + variant),
                                        location)
                    self.ok(s, "-stack-select-frame 1")
                    for i, expression in enumerate(expressions):
                        rec, _ = s.command('-data-evaluate-expression "%s"'
                                           % expression)
                        self.assertEqual(rec[2], "error", expression)
                        reason = fields(rec)["msg"]
                        self.assertNotEqual(reason, "", expression)
                        rec, _ = s.command('-var-create f%d * "%s"'
                                           % (i, expression))
                        self.assertEqual((rec[2], fields(rec)),
                                         ("error", {"msg": reason}),
                                         expression)
                        rec, _ = s.command("-var-info-type f%d" % i)
                        self.assertEqual(fields(rec)["msg"],
                                         "Variable object not found")
                    # What can be read still makes an object, under a name
                    # the failures did not use up.
                    rec, _ = s.command('-var-create - * "arr[1]"')
                    self.assertEqual((fields(rec)["name"],
                                      fields(rec)["value"]),
                                     ("var1", "20" if name == "mi" else "1"))
                    rec, _ = s.command("-var-update 1 *")
                    self.assertEqual(fields(rec)["changelist"], [])

    def test_floating_root_without_a_value_in_the_selected_frame(self):
        s = self.stopped_in_work(os.path.join(FIXTURES, "mi-cc"))
        rec, _ = s.command("-var-create fl @ local")
        self.assertEqual(rec[2], "done")
        steps = [
            # main has no "local": out of scope, told once.
            ("-stack-select-frame 1",
             [{"name": "fl", "in_scope": "false", "type_changed": "false",
               "has_more": "0"}]),
            ("-stack-select-frame 1", []),
            ("-stack-select-frame 0",
             [{"name": "fl", "value": fields(rec)["value"],
               "in_scope": "true", "type_changed": "false",
               "has_more": "0"}]),
        ]
        for command, expected in steps:
            s.command(command)
            rec2, _ = s.command("-var-update 1 @")
            self.assertEqual(fields(rec2)["changelist"], expected, command)

    def test_objects_below_an_invalid_root(self):
        # The children of a local whose symbol tables were read again keep
        # their names but have no type or value any more; every command on
        # them answers with a record.
        program = os.path.join(FIXTURES, "mi-cc")
        s = self.stopped_in_work(program)
        for command in ("-var-create dv * d", "-stack-select-frame 1",
                        "-var-create arr * arr",
                        "-var-list-children 1 dv",
                        "-var-list-children 1 dv.public",
                        "-var-list-children 1 arr 0 2"):
            rec, _ = s.command(command)
            self.assertEqual(rec[2], "done", command)
        rec, _ = s.command("-file-exec-and-symbols " + program)
        self.assertEqual(rec[2], "done")
        public = {"name": "dv.public.x", "exp": "x", "numchild": "0",
                  "value": "", "thread-id": "1"}
        cases = [
            ("-var-info-type dv.public.x", {"type": ""}),
            ("-var-info-type dv", {"type": ""}),
            ("-var-info-num-children dv", {"numchild": "3"}),
            ("-var-list-children 1 dv.public",
             {"numchild": "1", "children": [("child", public)],
              "has_more": "0"}),
            ("-var-list-children 0 arr 1 3",
             {"numchild": "2", "children": [
                 ("child", {"name": "arr.1", "exp": "1", "numchild": "0",
                            "thread-id": "1"}),
                 ("child", {"name": "arr.2", "exp": "2", "numchild": "0",
                            "thread-id": "1"})],
              "has_more": "1"}),
            ("-var-update 1 dv.public.x",
             {"changelist": [{"name": "dv.public.x", "in_scope": "invalid",
                              "has_more": "0"}]}),
            ("-var-show-attributes dv.public.x", {"attr": "noneditable"}),
            ("-var-evaluate-expression -f h dv.public.x", {"value": ""}),
            ("-var-set-format dv.public.x h",
             {"format": "hexadecimal", "value": ""}),
            ("-var-info-path-expression dv.public.x",
             {"path_expr": "((d).x)"}),
        ]
        for command, expected in cases:
            rec, _ = s.command(command)
            self.assertEqual((rec[2], fields(rec)), ("done", expected),
                             command)
        rec, _ = s.command("-var-assign dv.public.x 4")
        self.assertEqual(fields(rec)["msg"],
                         "-var-assign: Variable object is not editable")
        rec, _ = s.command("-var-update 1 *")
        changes = {c["name"]: c["in_scope"]
                   for c in fields(rec)["changelist"]}
        self.assertEqual(changes, {"dv": "invalid", "arr": "invalid"})
        # dv, its base, its two access groups and the public member.
        rec, _ = s.command("-var-delete dv")
        self.assertEqual(fields(rec)["ndeleted"], "5")
        rec, _ = s.command("-var-delete -c arr")
        self.assertEqual(fields(rec)["ndeleted"], "10")
        rec, _ = s.command("-data-evaluate-expression 6*7")
        self.assertEqual(fields(rec)["value"], "42")

    def test_objects_follow_the_class_pointed_to(self):
        # With "print object" on, a pointer to a base class takes the
        # class of the object it points to: on creation, and on an update
        # after it was made to point to a derived object (a type change
        # with the new children); with it off the declared class stays.
        for name in ("mi-dyn", "mi-dyn-pie"):
            for setting, first, second, kids in [
                    ("on", "Shape *", "Square *", ["Shape", "public"]),
                    ("off", "Shape *", "Shape *", ["public"])]:
                with self.subTest(program=name, setting=setting):
                    self.dynamic_types(os.path.join(FIXTURES, name),
                                       setting, first, second, kids)

    def dynamic_types(self, program, setting, first, second, kids):
        s = self.stopped_at(program, "look")
        self.ok(s, "-kez-set print object " + setting)
        created = self.ok(s, "-var-create cur * current")
        self.assertEqual((created["type"], created["numchild"]),
                         (first, "1"))
        self.ok(s, "-var-list-children cur")
        rec, _ = s.command("-exec-continue")
        self.assertEqual(rec[2], "running")
        s.wait_for("*", "stopped")
        s.read_until_prompt()
        change = self.ok(s, "-var-update 1 cur")["changelist"][0]
        if first != second:
            self.assertEqual(
                (change["type_changed"], change["new_type"],
                 change["new_num_children"]),
                ("true", second, str(len(kids))))
        else:
            self.assertEqual(change["type_changed"], "false")
            self.assertNotIn("new_type", change)
        listed = self.ok(s, "-var-list-children 1 cur")
        self.assertEqual([c[1]["exp"] for c in listed["children"]], kids)
        created = self.ok(s, "-var-create now * current")
        self.assertEqual(created["type"], second)
        if first != second:
            self.ok(s, "-var-list-children now")
            members = self.ok(s, "-var-list-children 1 now.public")
            self.assertEqual([(c[1]["exp"], c[1]["value"])
                              for c in members["children"]],
                             [("width", "5"), ("height", "6")])
            base = self.ok(s, "-var-info-path-expression now.Shape")
            self.assertEqual(base["path_expr"],
                             "(*(class Shape*) current)")
        # Assignment goes to the pointer as declared.
        self.ok(s, "-var-assign cur &plain")
        change = self.ok(s, "-var-update 1 cur")["changelist"]
        self.assertEqual(change[0]["type_changed"],
                         "true" if first != second else "false")
        rec, _ = s.command("-data-evaluate-expression current==&plain")
        self.assertEqual(fields(rec)["value"], "true")

    def test_children_of_a_frozen_object_wait_for_an_update(self):
        # Children made while their parent is frozen are not read: their
        # value is empty until an explicit update reads them, which
        # reports them; an implicit update skips the frozen parent until
        # it is thawed.
        s = self.stopped_at(os.path.join(FIXTURES, "mi"),
                            "mi.c:%d" % line_of("main-step"))
        self.ok(s, "-var-create pp * p")
        self.ok(s, "-var-set-frozen pp 1")
        listed = self.ok(s, "-var-list-children 1 pp")
        self.assertEqual([(c[1]["exp"], c[1]["value"])
                          for c in listed["children"]], [("x", ""), ("y", "")])
        for command, expected in [
                ("-var-evaluate-expression pp.x", {"value": ""}),
                ("-var-evaluate-expression -f h pp.x", {"value": ""}),
                ("-var-update 1 *", {"changelist": []}),
                ("-var-update 1 pp.x",
                 {"changelist": [{"name": "pp.x", "value": "1",
                                  "in_scope": "true",
                                  "type_changed": "false",
                                  "has_more": "0"}]}),
                ("-var-update 1 pp.x", {"changelist": []}),
                ("-var-evaluate-expression -f h pp.x", {"value": "0x1"})]:
            self.assertEqual(self.ok(s, command), expected, command)
        for _ in range(2):
            rec, _ = s.command("-exec-next")
            s.wait_for("*", "stopped")
            s.read_until_prompt()
        self.assertEqual(self.ok(s, "-var-update 1 *")["changelist"], [])
        self.ok(s, "-var-set-frozen pp 0")
        changes = self.ok(s, "-var-update 1 *")["changelist"]
        self.assertEqual([(c["name"], c["value"]) for c in changes],
                         [("pp.x", "42"), ("pp.y", "2")])

    def test_variable_objects_in_a_frame_named_by_address(self):
        # The frame of -var-create is the frame whose base address is
        # given in decimal or in hexadecimal after 0x; a leading zero is
        # still decimal.  The variable debugging output names the object,
        # the frame text and address and the expression.
        s = self.stopped_at(os.path.join(FIXTURES, "mi"),
                            "mi.c:%d" % line_of("helper-body"))
        cfa = int(self.ok(s, "-data-evaluate-expression (long)$rbp+16")
                  ["value"])
        self.ok(s, "-stack-select-frame 1")
        for frame in (hex(cfa), str(cfa), "0" + str(cfa)):
            created = self.ok(s, "-var-create - %s a" % frame)
            self.assertEqual(created["value"], "6", frame)
        # No frame lies there: the name is looked for outside any frame.
        rec, _ = s.command("-var-create w %d a" % (cfa + 1000))
        self.assertEqual(fields(rec)["msg"],
                         'No symbol "a" in current context.')
        self.ok(s, "-kez-set debug varobj 1")
        rec, recs = s.command("-var-create - %s a" % hex(cfa))
        self.assertEqual(fields(rec)["name"], "var4")
        rec, recs2 = s.command("-var-create named * counter")
        logs = [r[3] for r in recs + recs2 if r[0] == "&"]
        self.assertEqual(logs, [
            'Name="var4", Frame="%s" (%s), Expression="a"\n'
            % (hex(cfa), hex(cfa)),
            'Name="named", Frame="*" (0x0), Expression="counter"\n'])

    def test_update_reports_more_children_of_the_requested_range(self):
        # has_more of an update answers for the child range the front end
        # set: children beyond its end are more.
        s = self.stopped_at(os.path.join(FIXTURES, "mi"),
                            "mi.c:%d" % line_of("main-step"))
        for name, expression, limit, expected in [
                ("whole", "text", None, "0"),
                ("part", "text", "0 0", "1"),
                ("upto", "text", "0 1", "0")]:
            self.ok(s, "-var-create %s * %s" % (name, expression))
            self.ok(s, "-var-list-children %s" % name)
            if limit is not None:
                self.ok(s, "-var-set-update-range %s %s" % (name, limit))
            self.ok(s, '-data-evaluate-expression "%s = %s + 1"'
                    % (expression, expression))
            change = self.ok(s, "-var-update %s" % name)["changelist"][0]
            self.assertEqual(change["has_more"], expected, name)


class DataAndBreakpointCommands(StoppedSessions, KezTestCase):
    """Register writes and tracepoints made by -break-insert."""

    def test_register_writes_go_to_the_thread(self):
        # The registers written are the thread's own, whatever frame is
        # selected: with the caller's frame selected, the frame pointer
        # written is the one the program runs with, not the one the callee
        # saved on the stack for its caller.
        for name in PROGRAMS:
            with self.subTest(program=name):
                s = self.stopped_at(os.path.join(FIXTURES, name),
                                    "mi.c:%d" % line_of("helper-body"))
                regs = self.ok(s, "-data-list-register-values x 6")
                rbp = int(regs["register-values"][0]["value"], 16)
                saved = self.ok(s, "-data-read-memory-bytes $rbp 8")
                self.ok(s, "-stack-select-frame 1")
                self.ok(s, "-data-write-register-values x 6 %d 3 0x77"
                        % (rbp + 16))
                for frame, regnum, expected in [(0, 6, rbp + 16),
                                                (0, 3, 0x77)]:
                    self.ok(s, "-stack-select-frame %d" % frame)
                    got = self.ok(s, "-data-list-register-values x %d"
                                  % regnum)
                    self.assertEqual(
                        int(got["register-values"][0]["value"], 16),
                        expected, regnum)
                # The caller's frame pointer saved by the callee is as it
                # was.
                after = self.ok(s, "-data-read-memory-bytes %d 8" % rbp)
                self.assertEqual(after["memory"][0]["contents"],
                                 saved["memory"][0]["contents"])

    def test_source_path_reset_is_no_setting_change(self):
        # -environment-directory -r resets the source path itself: no
        # notification of a changed setting comes with it.
        s = self.session()
        self.ok(s, "-environment-directory /tmp")
        for command, path in [
                ("-environment-directory -r", "$cdir:$cwd"),
                ("-environment-directory -r /tmp /", "/tmp:/:$cdir:$cwd")]:
            rec, recs = s.command(command)
            self.assertEqual(fields(rec), {"source-path": path}, command)
            self.assertFalse(any(r[0] == "=" for r in recs), recs)

    def test_tracepoints_from_break_insert(self):
        # -a makes a tracepoint, with -h a fast one, reported in the
        # result and not as a notification.
        s = self.session()
        self.ok(s, "-file-exec-and-symbols " + os.path.join(FIXTURES, "mi"))
        for command, kind in [("-break-insert -a main", "tracepoint"),
                              ("-break-insert -a -h helper",
                               "fast tracepoint")]:
            rec, recs = s.command(command)
            self.assertEqual(rec[2], "done", (command, rec))
            self.assertEqual(fields(rec)["bkpt"]["type"], kind, command)
            self.assertFalse(any(r[0] == "=" for r in recs), recs)
        listing = self.ok(s, "-break-list")["BreakpointTable"]["body"]
        self.assertEqual([b[1]["type"] for b in listing],
                         ["tracepoint", "fast tracepoint"])


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
