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
    def __init__(self, kez, args, env, cwd):
        self.proc = subprocess.Popen(
            [kez, "-i=mi", "-nx", "-q", "-iex",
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


def fields(rec):
    return dict(rec[3])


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
    def session(self, *args):
        s = MiSession(kez_e2e.KEZ, args, self.env, self.cwd)
        self.addCleanup(s.close)
        return s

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
        ]
        for command, message in cases:
            rec, _ = s.command(command)
            self.assertEqual(rec[2], "error", command)
            self.assertIn(message, fields(rec)["msg"], command)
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

    def test_interrupt_running_program(self):
        s = self.session("--args", os.path.join(FIXTURES, "mi"), "spin")
        rec, _ = s.command("-inferior-tty-set /dev/null")
        self.assertEqual(rec[2], "done")
        rec, _ = s.command("-exec-run")
        self.assertEqual(rec[2], "running")
        time.sleep(1)
        s.send("77-exec-interrupt")
        stop, _ = s.wait_for("*", "stopped")
        self.assertEqual(fields(stop)["reason"], "signal-received")
        rec, _ = s.wait_for("^", "done")
        self.assertEqual(rec[1], "77")


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
