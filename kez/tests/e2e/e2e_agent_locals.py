"""End-to-end tests of locals and arguments in agent expressions: their
DWARF locations compiled to bytecode on unoptimised (frame base and
call-frame address) and optimised (registers, location lists, computed
values) fixtures, checked against readelf's view of the locations, and a
condition on arguments evaluated by kezstub on the running program."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402
from e2e_agent import listing  # noqa: E402

FIXTURES = os.environ.get("KEZ_AGENT_FIXTURES", "")
UNOPTIMISED = ("locals-O0", "locals-O0-pie")
OPTIMISED = ("locals-O2", "locals-O2-pie")


def fbreg_offsets(program):
    """The DW_OP_fbreg offsets readelf shows for each named variable."""
    out = subprocess.run(["readelf", "--debug-dump=info", program],
                         capture_output=True, text=True, check=True).stdout
    offsets = {}
    name = None
    for line in out.splitlines():
        m = re.search(r"DW_AT_name\s*:.*?(\w+)\s*$", line)
        if m:
            name = m.group(1)
        m = re.search(r"DW_AT_location.*\(DW_OP_fbreg: (-?\d+)\)", line)
        if m and name is not None:
            offsets[name] = int(m.group(1))
    return offsets


def computed_local_start(program):
    """The first address of the location-list entry that computes `local'
    as 3 * step from the first argument register."""
    out = subprocess.run(["readelf", "--debug-dump=loc", program],
                         capture_output=True, text=True, check=True).stdout
    m = re.search(r"([0-9a-f]{16}) [0-9a-f]{16} \(DW_OP_breg5 \(rdi\): 0; "
                  r"DW_OP_lit1; DW_OP_shl; DW_OP_breg5 \(rdi\): 0; "
                  r"DW_OP_plus; DW_OP_stack_value\)", out)
    assert m, out
    return int(m.group(1), 16)


def nm_address(program, symbol):
    out = subprocess.run(["nm", program], capture_output=True, text=True,
                         check=True).stdout
    for line in out.splitlines():
        f = line.split()
        if len(f) == 3 and f[2] == symbol:
            return int(f[0], 16)
    raise AssertionError(symbol)


def line_of(text):
    source = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                          "fixtures", "agent", "locals.c")
    with open(source) as f:
        for number, line in enumerate(f, 1):
            if text in line:
                return number
    raise AssertionError(text)


def const_of(value):
    """What ax_const_int emits for VALUE."""
    for bits in (8, 16, 32):
        if -(1 << (bits - 1)) <= value < 1 << (bits - 1):
            text = "const%d %d" % (bits, value & ((1 << bits) - 1))
            return [text] + (["ext %d" % bits] if value < 0 else [])
    return ["const64 %d" % (value & ((1 << 64) - 1))]


class LocalsInBytecode(KezTestCase):
    def kez(self, program, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv += [os.path.join(FIXTURES, program)]
        return self.run_kez(*argv, timeout=60)

    def test_frame_base_locals_unoptimised(self):
        for program in UNOPTIMISED:
            offsets = fbreg_offsets(os.path.join(FIXTURES, program))
            # The frame base is the call-frame address, $rbp + 16 once the
            # prologue has run.
            cfa = ["reg 6", "const8 16", "add"]

            def at(name):
                return cfa + const_of(offsets[name]) + ["add"]
            cases = [
                ("maint agent-eval -at work, step + scale",
                 at("step") + ["ref32", "ext 32"] + at("scale")
                 + ["ref64", "ext 64", "add", "ext 64", "end"]),
                ("maint agent -at work, local",
                 at("local") + ["const8 4", "trace", "end"]),
                ("maint agent -at work, big",
                 at("big") + ["const8 8", "trace", "end"]),
            ]
            for command, expected in cases:
                with self.subTest(program=program, command=command):
                    r = self.kez(program, command)
                    self.assertEqual(r.stderr, "")
                    self.assertIn("Reg mask: 40\n", r.stdout)
                    self.assertEqual(listing(r.stdout), expected)

    def test_register_and_computed_locals_optimised(self):
        for program in OPTIMISED:
            start = computed_local_start(os.path.join(FIXTURES, program))
            cases = [
                # Arguments in their registers at the entry.
                ("maint agent-eval -at work, step", "Reg mask: 20\n",
                 ["reg 5", "ext 32", "end"]),
                ("maint agent-eval -at work, scale * 2", "Reg mask: 10\n",
                 ["reg 4", "ext 64", "const8 2", "mul", "ext 64", "end"]),
                ("maint agent -at work, step", "Reg mask: 20\n", ["end"]),
                # A value computed from a register, where the list says.
                ("maint agent-eval -at *0x%x, local + 1" % start,
                 "Reg mask: 20\n",
                 ["reg 5", "const8 1", "lsh", "reg 5", "add", "const8 1",
                  "add", "ext 32", "end"]),
            ]
            for command, mask, expected in cases:
                with self.subTest(program=program, command=command):
                    r = self.kez(program, command)
                    self.assertEqual(r.stderr, "")
                    self.assertIn(mask, r.stdout)
                    self.assertEqual(listing(r.stdout), expected)
            with self.subTest(program=program, case="no location here"):
                r = self.kez(program, "maint agent-eval -at work, local")
                self.assertEqual(r.stderr.strip(),
                                 "`local' has been optimized out, cannot "
                                 "use")

    def test_scope_of_the_stopped_frame(self):
        # Without -at the bytecode is for the pc of the selected frame.
        for program in UNOPTIMISED + OPTIMISED:
            with self.subTest(program=program):
                r = self.kez(program, "break work", "run",
                             "maint agent-eval step")
                self.assertEqual(r.stderr, "")
                insns = listing(r.stdout)
                self.assertEqual(insns[-3:], ["ref32", "ext 32", "end"]
                                 if "O0" in program
                                 else ["reg 5", "ext 32", "end"])


class ConditionsOnArgumentsInTheStub(KezTestCase):
    """A breakpoint condition on arguments compiled to bytecode and
    evaluated by kezstub on the running fixture."""

    def test_condition_reads_the_arguments(self):
        for name in UNOPTIMISED + OPTIMISED:
            with self.subTest(program=name):
                program = os.path.join(FIXTURES, name)
                port, stub = self.start_stub(program)
                commands = ["target remote 127.0.0.1:%d" % port,
                            "set debug remote 1",
                            "break work if step == 2 && scale == 20",
                            "continue", "set debug remote 0",
                            "print step", "print scale", "continue"]
                argv = ["-batch", "-nx", "-iex",
                        "set debug-file-directory /nonexistent", program]
                for c in commands:
                    argv += ["-ex", c]
                r = self.run_kez(*argv, timeout=120)
                out = r.stdout + r.stderr
                self.assertRegex(out, r"\$Z0,[0-9a-f]+,1;X[0-9a-f]+,"
                                 r"[0-9a-f]+#", out)
                # The stub passed the first two calls by itself.
                self.assertEqual(out.count("$vCont;c"), 1, out)
                values = re.findall(r"^\$\d+ = (\d+)$", r.stdout, re.M)
                self.assertEqual(values, ["2", "20"], out)
                self.assertIn("exited normally", r.stdout)


class TraceRunsCollectLocals(KezTestCase):
    """collect $args and $locals at a tracepoint, run in kezstub, and the
    trace frames read back."""

    def session(self, name, lines):
        program = os.path.join(FIXTURES, name)
        port, _ = self.start_stub(program)
        script = os.path.join(self.cwd, "trace.kez")
        with open(script, "w") as f:
            f.write("target remote 127.0.0.1:%d\n" % port)
            f.write("\n".join(lines) + "\n")
        return self.run_kez("-batch", "-nx", "-iex",
                            "set debug-file-directory /nonexistent", program,
                            "-x", script, timeout=120)

    def test_frames_hold_arguments_and_locals(self):
        for name in UNOPTIMISED + OPTIMISED:
            with self.subTest(program=name):
                where = "work"
                if name in OPTIMISED:
                    # Where the optimised local is computed from step.
                    # (an offset from work, so that it holds when the
                    # program is position-independent).
                    path = os.path.join(FIXTURES, name)
                    where = "*((char *) work + %d)" % (
                        computed_local_start(path) - nm_address(path, "work"))
                r = self.session(name, [
                    "break main", "continue", "delete 1",
                    "trace " + where, "actions", "collect $args, $locals",
                    "teval step + 1" if name in UNOPTIMISED else "",
                    "end", "set debug remote 1", "tstart",
                    "set debug remote 0", "break %d" % line_of("printf (\"total"),
                    "continue",
                    "tstop", "tstatus", "tfind 2", "echo [frame]\\n",
                    "print step", "print scale", "tdump", "tfind end",
                    "kill"])
                out = r.stdout + r.stderr
                self.assertIn("Collected 4 trace frames.", out)
                frame = out.split("[frame]\n", 1)[1]
                values = re.findall(r"^\$\d+ = (.*)$", frame, re.M)
                self.assertEqual(values, ["2", "20"], out)
                self.assertIn("step = 2\nscale = 20\n", frame)
                if name in UNOPTIMISED:
                    # Frame-based arguments and locals go as bytecode, each
                    # recording its bytes relative to the frame register.
                    self.assertRegex(out, r"QTDP:-\d+:[0-9a-f]+:R40")
                    self.assertRegex(frame, r"local = -?\d+\nbig = -?\d+")
                else:
                    # The computed locals come from the collected registers.
                    self.assertRegex(out, r"QTDP:-\d+:[0-9a-f]+:R30")
                    self.assertIn("local = 6\nbig = 26\n", frame)


class BitFields(KezTestCase):
    """Bit-fields of a structure in memory: each fetch of the bytes they
    touch, the shifts that put the bits in place, the extension by the
    field's signedness, and the values the stub computes with them."""

    def kez(self, program, *commands):
        argv = ["-batch", "-nx", "-iex",
                "set debug-file-directory /nonexistent"]
        for c in commands:
            argv += ["-ex", c]
        argv += [os.path.join(FIXTURES, program)]
        return self.run_kez(*argv, timeout=60)

    def test_listings(self):
        for program in ("locals-O0", "locals-O2"):
            base = const_of(nm_address(os.path.join(FIXTURES, program),
                                       "settings"))
            cases = [
                # 3 bits at bit 0: one byte.
                ("maint agent-eval -at work, settings.low",
                 base + ["ref8", "zero_ext 3", "end"]),
                # 5 signed bits at bit 3: the byte shifted down.
                ("maint agent-eval -at work, settings.mid",
                 base + ["ref8", "const8 3", "rsh_unsigned", "ext 5",
                         "end"]),
                # 24 bits at bit 8 (bytes 1-3): ref16 and ref8 joined.
                ("maint agent-eval -at work, settings.wide",
                 base + ["dup", "const8 1", "add", "ref16", "swap",
                         "const8 3", "add", "ref8", "const8 16", "lsh",
                         "bit_or", "zero_ext 24", "end"]),
                # Collected: every byte read is recorded.
                ("maint agent -at work, settings.span",
                 base + ["dup", "const8 5", "add", "trace_quick 2", "ref16",
                         "swap", "const8 7", "add", "trace_quick 1", "ref8",
                         "const8 16", "lsh", "bit_or", "zero_ext 20", "pop",
                         "end"]),
            ]
            for command, expected in cases:
                with self.subTest(program=program, command=command):
                    r = self.kez(program, command)
                    self.assertEqual(r.stderr, "")
                    self.assertEqual(listing(r.stdout), expected)

    def test_values_in_the_stub(self):
        # The fixture's own values: low 5, mid -3, wide 0x123456, span
        # 0xabcde; the condition holds only when every field reads right.
        for name in ("locals-O0", "locals-O2-pie"):
            with self.subTest(program=name):
                program = os.path.join(FIXTURES, name)
                port, stub = self.start_stub(program)
                try:
                    cond = ("settings.low == 5 && settings.mid == -3 && "
                            "settings.wide == 0x123456 && "
                            "settings.span == 0xabcde && step == 3")
                    argv = ["-batch", "-nx", "-iex",
                            "set debug-file-directory /nonexistent", program,
                            "-ex", "target remote 127.0.0.1:%d" % port,
                            "-ex", "set debug remote 1",
                            "-ex", "break work if " + cond,
                            "-ex", "continue", "-ex", "set debug remote 0",
                            "-ex", "print step", "-ex", "continue"]
                    r = self.run_kez(*argv, timeout=120)
                finally:
                    if stub.poll() is None:
                        stub.kill()
                    stub.wait(timeout=30)
                out = r.stdout + r.stderr
                self.assertRegex(out, r"\$Z0,[0-9a-f]+,1;X[0-9a-f]+,")
                self.assertEqual(out.count("$vCont;c"), 1, out)
                self.assertEqual(re.findall(r"^\$\d+ = (\d+)$", r.stdout,
                                            re.M), ["3"], out)
                self.assertIn("exited normally", r.stdout)


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
