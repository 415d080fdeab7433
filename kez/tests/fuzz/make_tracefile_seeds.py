"""Writes the seed corpus of the trace-file harness: small trace files in
the form "tsave" writes them (the header, the text definitions up to an
empty line, then the trace frames, each a little-endian tracepoint number
and size followed by its register, memory and variable blocks, and a
frame with tracepoint number 0 at the end), with every kind of
definition line and of block."""
import os
import struct
import sys

HEADER = b"\x7fTRACE0\n"


def hexs(text):
    return text.encode().hex()


def source(number, addr, kind, text):
    return "tp Z%x:%x:%s:0:%x:%s" % (number, addr, kind, len(text),
                                     hexs(text))


def regblock(size, pc_offset=None, pc=0):
    regs = bytearray((i * 7) & 0xff for i in range(size))
    if pc_offset is not None and pc_offset + 8 <= size:
        regs[pc_offset:pc_offset + 8] = struct.pack("<Q", pc)
    return b"R" + bytes(regs)


def memblock(addr, data):
    return b"M" + struct.pack("<QH", addr, len(data)) + data


def varblock(number, value):
    return b"V" + struct.pack("<iq", number, value)


def frame(tpnum, *blocks):
    body = b"".join(blocks)
    return struct.pack("<HI", tpnum, len(body)) + body


def trace_file(definitions, frames):
    text = "".join(line + "\n" for line in definitions) + "\n"
    # The writer ends the frames with four zero bytes.
    return HEADER + text.encode() + b"".join(frames) + b"\0" * 4


# The register block of x86-64 as the debugger lays out its raw
# registers: 16 general registers, then rip.
REGS = 0x230
RIP = 16 * 8

STATUS_FULL = ("status 0;tstop:%s:0;tframes:3;tcreated:3;tfree:ff00;"
               "tsize:10000;disconn:1;circular:1;starttime:5f5e100;"
               "stoptime:5f5e200;notes:%s;username:%s"
               % (hexs("enough"), hexs("a note"), hexs("alice")))

TP1 = [
    "tp T1:401126:E:0:0",
    "tp A1:401126:M-1,0000000000404028,4",
    "tp A1:401126:R0001",
    source(1, 0x401126, "at", "bump"),
    "tp V1:401126:6:a8",
]
TP2 = [
    "tp T2:401140:D:2:5:X3,220127",
    "tp A2:401140:M-1,0000000000404040,10",
    "tp S2:401140:R0001",
    source(2, 0x401140, "at", "agent.c:30"),
    source(2, 0x401140, "cond", "counter > 10"),
    source(2, 0x401140, "cmd", "collect counter"),
    source(2, 0x401140, "cmd", "end"),
    "tp V2:401140:2:30",
]
TP3 = [
    "tp T3:401200:E:0:0:F5",
    "tp T4:401210:E:0:0:S",
    "tp V3:401200:0:0",
]
TSVS = [
    "tsv 1:3:0:%s" % hexs("seen"),
    "tsv 2:ffffffffffffffff:1:%s" % hexs("trace_timestamp"),
    "tsv 3:0:0",
]

SEEDS = {
    "minimal": trace_file(["R 10", "status 0;tstop:0;tframes:0"], []),
    "no-frames-warning": trace_file(["R 8", "status 0;tnotrun:0"], []),
    "registers-only": trace_file(
        ["R %x" % REGS, "status 0;tstop:0;tframes:1"] + TP1,
        [frame(1, regblock(REGS, RIP, 0x401126))]),
    "all-blocks": trace_file(
        ["R %x" % REGS, STATUS_FULL] + TSVS + TP1 + TP2,
        [frame(1, regblock(REGS, RIP, 0x401126),
               memblock(0x404028, b"\x05\0\0\0"), varblock(1, 3)),
         frame(2, memblock(0x404040, bytes(range(16))),
               memblock(0x404028, b"\x0b\0\0\0"), varblock(2, -1)),
         frame(1, varblock(1, 4), varblock(3, 1 << 40))]),
    "frames-without-registers": trace_file(
        ["R %x" % REGS, "status 0;tfull:0;tframes:2"] + TP1 + TP3,
        [frame(1, memblock(0x404028, b"\x06\0\0\0")),
         frame(3, memblock(0x7ffe0000, b"\1\2\3\4\5\6\7\x08"))]),
    "small-register-block": trace_file(
        ["R 4", "status 0;tpasscount:1;tframes:1"] + TP1,
        [frame(1, b"R\1\2\3\4", memblock(0x1000, b"ab"))]),
    "stop-by-error": trace_file(
        ["R 10", "status 0;terror:%s:2;tframes:1" % hexs("bad: thing"),
         "status 1;tdisconnected:0", "unknown definition"] + TSVS + TP2,
        [frame(2, varblock(2, 7), memblock(0x404040, b"\xff" * 3))]),
    "many-frames": trace_file(
        ["R %x" % REGS, "status 0;tstop:0;tframes:6;tcreated:6;"
         "tfree:fe00;tsize:10000;circular:0;disconn:0"] + TSVS + TP1,
        [frame(1, regblock(REGS, RIP, 0x401126),
               memblock(0x404028, struct.pack("<i", c)),
               varblock(1, 3 + i))
         for i, c in enumerate([5, 5, 6, 8, 11, 15])]),
}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name + ".tf"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
