"""Writes the seed corpus of the core-file harness: small ELF core files
as the kernel writes them for x86-64 and 32-bit x86 GNU/Linux programs
(the notes of each thread's status and registers, of the process, the
floating-point and extended states, the auxiliary vector, the mapped
files and the signal, then a few loadable segments with the stack and the
code), and 32-bit Windows core files as win32_core.py writes them.  The
registers and the stack of each core describe the program the harness
loads beside it, stopped in its innermost function, so that its frames
unwind into their callers.

Each seed starts with the harness's selector byte, which chooses the
program loaded beside the core (see core_fuzzer.cc).

Usage: make_core_seeds.py OUTDIR PROGRAM PROGRAM-PIE LIBRARY [W32PROGRAM]
"""
import os
import re
import struct
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "e2e"))
import win32_core  # noqa: E402

# The selector's values.
NO_PROGRAM, PROGRAM, PROGRAM_PIE, W32PROGRAM = range(4)

NT_PRSTATUS = 1
NT_FPREGSET = 2
NT_PRPSINFO = 3
NT_AUXV = 6
NT_X86_XSTATE = 0x202
NT_PRXFPREG = 0x46e62b7f
NT_FILE = 0x46494c45
NT_SIGINFO = 0x53494749

PAGE = 0x1000
PIE_BASE = 0x555555554000
STACK = 0x7ffffffde000
STACK32 = 0xbffde000
STACK_SIZE = 0x400


def symbols(program):
    out = subprocess.run(["nm", program], capture_output=True, text=True,
                         check=True).stdout
    table = {}
    for line in out.splitlines():
        f = line.split()
        if len(f) == 3:
            table[f[2]] = int(f[0], 16)
    return table


def return_addresses(program):
    """The address after each call, by caller and callee."""
    out = subprocess.run(["objdump", "-d", "--no-show-raw-insn", program],
                         capture_output=True, text=True, check=True).stdout
    result = {}
    for body in out.split("\n\n"):
        m = re.match(r"[0-9a-f]+ <(\w+)>:\n", body)
        if not m:
            continue
        insns = re.findall(r"^\s*([0-9a-f]+):\s+(.*)$", body, re.M)
        for i, (_, text) in enumerate(insns[:-1]):
            c = re.search(r"call\s+[0-9a-f]+ <(\w+)>", text)
            if c:
                result[(m.group(1), c.group(1))] = int(insns[i + 1][0], 16)
    return result


def section(program, name):
    """(address, bytes) of the section NAME of PROGRAM."""
    out = subprocess.run(["readelf", "-SW", program], capture_output=True,
                         text=True, check=True).stdout
    m = re.search(r"\s%s\s+\w+\s+([0-9a-f]+)\s+([0-9a-f]+)\s+([0-9a-f]+)"
                  % re.escape(name), out)
    address, offset, size = (int(g, 16) for g in m.groups())
    with open(program, "rb") as f:
        f.seek(offset)
        return address, f.read(size)


def entry_point(program):
    with open(program, "rb") as f:
        head = f.read(64)
    return struct.unpack_from("<Q", head, 24)[0]


def note(name, kind, desc):
    raw = name + b"\0"
    out = struct.pack("<III", len(raw), len(desc), kind)
    out += raw + b"\0" * (-len(raw) % 4)
    return out + desc + b"\0" * (-len(desc) % 4)


def core64(notes, segments):
    """An x86-64 ELF core: the note segment, then SEGMENTS, each
    (address, bytes, flags)."""
    phnum = 1 + len(segments)
    offset = 64 + 56 * phnum
    phdrs = struct.pack("<IIQQQQQQ", 4, 0, offset, 0, 0, len(notes), 0, 4)
    data = notes
    for address, contents, flags in segments:
        phdrs += struct.pack("<IIQQQQQQ", 1, flags, offset + len(data),
                             address, 0, len(contents), len(contents), 1)
        data += contents
    ehdr = b"\x7fELF" + bytes([2, 1, 1, 0]) + b"\0" * 8
    ehdr += struct.pack("<HHIQQQIHHHHHH", 4, 62, 1, 0, 64, 0, 0, 64, 56,
                        phnum, 64, 0, 0)
    return ehdr + phdrs + data


def core32(notes, segments):
    phnum = 1 + len(segments)
    offset = 52 + 32 * phnum
    phdrs = struct.pack("<IIIIIIII", 4, offset, 0, 0, len(notes), 0, 0, 4)
    data = notes
    for address, contents, flags in segments:
        phdrs += struct.pack("<IIIIIIII", 1, offset + len(data), address, 0,
                             len(contents), len(contents), flags, 1)
        data += contents
    ehdr = b"\x7fELF" + bytes([1, 1, 1, 0]) + b"\0" * 8
    ehdr += struct.pack("<HHIIIIIHHHHHH", 4, 3, 1, 0, 52, 0, 0, 52, 32,
                        phnum, 40, 0, 0)
    return ehdr + phdrs + data


# The order of the registers in the kernel's x86-64 register notes.
GREGS64 = ["r15", "r14", "r13", "r12", "rbp", "rbx", "r11", "r10", "r9",
           "r8", "rax", "rcx", "rdx", "rsi", "rdi", "orig_rax", "rip", "cs",
           "eflags", "rsp", "ss", "fs_base", "gs_base", "ds", "es", "fs",
           "gs"]
GREGS32 = ["ebx", "ecx", "edx", "esi", "edi", "ebp", "eax", "ds", "es", "fs",
           "gs", "orig_eax", "eip", "cs", "eflags", "esp", "ss"]


def prstatus64(lwp, signal, regs):
    buf = bytearray(336)
    struct.pack_into("<iiih", buf, 0, signal, 0, 0, signal)
    struct.pack_into("<iiii", buf, 32, lwp, 1, lwp, lwp)
    values = dict(cs=0x33, ss=0x2b, eflags=0x246)
    values.update(regs)
    for i, name in enumerate(GREGS64):
        struct.pack_into("<Q", buf, 112 + 8 * i, values.get(name, 0))
    struct.pack_into("<i", buf, 328, 1)
    return bytes(buf)


def prstatus32(lwp, signal, regs):
    buf = bytearray(144)
    struct.pack_into("<iiih", buf, 0, signal, 0, 0, signal)
    struct.pack_into("<iiii", buf, 24, lwp, 1, lwp, lwp)
    values = dict(cs=0x23, ss=0x2b, ds=0x2b, es=0x2b, eflags=0x246)
    values.update(regs)
    for i, name in enumerate(GREGS32):
        struct.pack_into("<I", buf, 72 + 4 * i, values.get(name, 0))
    struct.pack_into("<i", buf, 140, 1)
    return bytes(buf)


def prpsinfo64(pid, fname, args):
    buf = bytearray(136)
    buf[1] = ord("R")
    struct.pack_into("<IIiiii", buf, 16, 1000, 1000, pid, 1, pid, pid)
    buf[40:40 + len(fname)] = fname[:15]
    buf[56:56 + len(args)] = args[:79]
    return bytes(buf)


def prpsinfo32(pid, fname, args):
    buf = bytearray(124)
    buf[1] = ord("R")
    struct.pack_into("<HHiiii", buf, 8, 1000, 1000, pid, 1, pid, pid)
    buf[28:28 + len(fname)] = fname[:15]
    buf[44:44 + len(args)] = args[:79]
    return bytes(buf)


def fxsave():
    buf = bytearray(512)
    struct.pack_into("<HH", buf, 0, 0x37f, 0)
    struct.pack_into("<I", buf, 24, 0x1f80)
    # st0 = 1.0, xmm0 = a pattern.
    buf[32:42] = bytes(7) + b"\x80\xff\x3f"
    buf[160:176] = bytes(range(16))
    return buf


def xstate():
    """The legacy area, the header and the AVX upper halves; the kernel
    keeps the enabled features (XCR0) in the legacy area's spare bytes."""
    buf = fxsave() + bytearray(64 + 256)
    struct.pack_into("<Q", buf, 464, 7)
    struct.pack_into("<Q", buf, 512, 7)
    buf[576:592] = bytes(range(0x40, 0x50))
    return bytes(buf)


def siginfo(signal, address, word):
    buf = bytearray(128)
    struct.pack_into("<iii", buf, 0, signal, 0, 1)
    struct.pack_into("<Q" if word == 8 else "<I", buf, 16, address)
    return bytes(buf)


def auxv(word, pairs):
    fmt = "<QQ" if word == 8 else "<II"
    return b"".join(struct.pack(fmt, t, v) for t, v in pairs + [(0, 0)])


def mapped_files(word, files):
    """FILES: (start, end, page offset, name)."""
    w = "Q" if word == 8 else "I"
    out = struct.pack("<" + w * 2, len(files), PAGE)
    for start, end, page, _ in files:
        out += struct.pack("<" + w * 3, start, end, page)
    return out + b"".join(name.encode() + b"\0" for _, _, _, name in files)


class Stack:
    """A downward stack of STACK_SIZE bytes ending at TOP."""

    def __init__(self, top, word):
        self.top = top
        self.word = word
        self.bytes = bytearray(STACK_SIZE)

    def base(self):
        return self.top - STACK_SIZE

    def put(self, address, value):
        fmt = "<Q" if self.word == 8 else "<I"
        struct.pack_into(fmt, self.bytes, address - self.base(), value)

    def put_bytes(self, address, data):
        o = address - self.base()
        self.bytes[o:o + len(data)] = data


def chain(stack, frame_pointers, returns):
    """Link each frame pointer to the next one and the return address
    above it; the outermost frame ends the chain with zeros."""
    w = stack.word
    for i, fp in enumerate(frame_pointers):
        nxt = frame_pointers[i + 1] if i + 1 < len(frame_pointers) else 0
        ret = returns[i] if i < len(returns) else 0
        stack.put(fp, nxt)
        stack.put(fp + w, ret)


def linux64(program, library, base):
    """A core of the stack program stopped in level5, called by level4 ...
    level1 and main; a second thread stopped in main."""
    syms = {k: v + base for k, v in symbols(program).items()}
    rets = {k: v + base for k, v in return_addresses(program).items()}
    text_addr, text = section(program, ".text")
    text_addr += base
    # The code from level5 to the end of main, as the program has it.
    lo = min(syms["level5"], syms["main"]) - text_addr
    code = text[lo:lo + 0x200]
    code_addr = text_addr + lo
    stack = Stack(STACK, 8)
    fps = [STACK - 0x200 + 0x20 * i for i in range(6)]
    chain(stack, fps, [rets[("level4", "level5")], rets[("level3", "level4")],
                       rets[("level2", "level3")], rets[("level1", "level2")],
                       rets[("main", "level1")]])
    other = STACK - 0x80
    stack.put(other, 0)
    stack.put(other + 8, 0)
    random = STACK - 0x40
    stack.put_bytes(random, bytes(range(0xa0, 0xb0)))
    execfn = STACK - 0x30
    stack.put_bytes(execfn, b"/tmp/stack\0")
    signal = 11
    main_regs = dict(rip=syms["level5"] + 4, rbp=fps[0], rsp=fps[0],
                     rdi=7, rax=0x1234)
    other_regs = dict(rip=rets[("main", "level1")], rbp=other,
                      rsp=other - 0x10, rax=8)
    lib_base = 0x7ffff7fc0000
    auxv_pairs = [(33, STACK - 0x100), (3, code_addr), (4, 56), (5, 1),
                  (6, PAGE), (7, lib_base), (9, entry_point(program) + base),
                  (11, 1000), (16, 0xbfebfbff), (25, random),
                  (31, execfn), (15, execfn)]
    files = [(code_addr & ~(PAGE - 1), (code_addr & ~(PAGE - 1)) + PAGE, 0,
              os.path.abspath(program)),
             (lib_base, lib_base + PAGE, 0, os.path.abspath(library)),
             (lib_base + PAGE, lib_base + 2 * PAGE, 1,
              os.path.abspath(library))]
    notes = (note(b"CORE", NT_PRSTATUS, prstatus64(4243, signal, main_regs))
             + note(b"CORE", NT_PRPSINFO,
                    prpsinfo64(4243, b"stack", b"/tmp/stack one two"))
             + note(b"CORE", NT_SIGINFO, siginfo(signal, 0, 8))
             + note(b"CORE", NT_AUXV, auxv(8, auxv_pairs))
             + note(b"CORE", NT_FILE, mapped_files(8, files))
             + note(b"CORE", NT_FPREGSET, bytes(fxsave()))
             + note(b"LINUX", NT_X86_XSTATE, xstate())
             + note(b"CORE", NT_PRSTATUS, prstatus64(4244, signal, other_regs))
             + note(b"CORE", NT_FPREGSET, bytes(fxsave()))
             + note(b"CORE", NT_SIGINFO, siginfo(signal, 0, 8)))
    return core64(notes, [(STACK - STACK_SIZE, bytes(stack.bytes), 6),
                          (code_addr, code, 5)])


def linux32():
    """A 32-bit GNU/Linux core with the same notes, one thread, and a
    stack whose frames chain to nowhere in particular."""
    stack = Stack(STACK32, 4)
    fps = [STACK32 - 0x100 + 0x10 * i for i in range(3)]
    chain(stack, fps, [0x8049010, 0x8049020])
    code = bytes([0x55, 0x89, 0xe5, 0x8b, 0x00, 0x5d, 0xc3]) * 4
    regs = dict(eip=0x8049003, ebp=fps[0], esp=fps[0] - 8, eax=0)
    notes = (note(b"CORE", NT_PRSTATUS, prstatus32(77, 11, regs))
             + note(b"CORE", NT_PRPSINFO, prpsinfo32(77, b"a.out", b"a.out"))
             + note(b"CORE", NT_FPREGSET, bytes(108))
             + note(b"LINUX", NT_PRXFPREG, bytes(fxsave()))
             + note(b"LINUX", NT_X86_XSTATE, xstate())
             + note(b"CORE", NT_SIGINFO, siginfo(11, 0, 4))
             + note(b"CORE", NT_AUXV,
                    auxv(4, [(3, 0x8048034), (6, PAGE), (9, 0x8049000),
                             (25, STACK32 - 0x40)]))
             + note(b"CORE", NT_FILE,
                    mapped_files(4, [(0x8048000, 0x8049000, 0, "/a.out")])))
    return core32(notes, [(STACK32 - STACK_SIZE, bytes(stack.bytes), 6),
                          (0x8049000, code, 5)])


def windows32(program, scratch):
    """A Windows core of the 32-bit program stopped in inner, called by
    outer and mainCRTStartup, with a second thread and two modules."""
    syms = symbols(program)
    rets = return_addresses(program)
    stack = Stack(0x00700000, 4)
    fps = [0x00700000 - 0x80, 0x00700000 - 0x40, 0x00700000 - 0x10]
    chain(stack, fps, [rets[("outer", "inner")],
                       rets[("mainCRTStartup", "outer")]])
    stack.put(fps[0] + 8, 6)
    stack.put(fps[1] + 8, 3)
    text_addr, text = section(program, ".text")
    lo = syms["inner"] - text_addr
    ctx = dict(eip=syms["inner"] + 6, ebp=fps[0], esp=fps[0] - 8, eax=0,
               cs=0x23, ss=0x2b, eflags=0x246)
    ctx2 = dict(ctx, eip=rets[("outer", "inner")], ebp=fps[1],
                esp=fps[1] - 8)
    data_addr, data = section(program, ".data")
    win32_core.write_core(
        scratch, pid=4242, signal=11,
        threads=[(101, False, win32_core.context(**ctx2)),
                 (102, True, win32_core.context(**ctx))],
        modules=[(0x400000, "C:\\prog\\w32crash.exe"),
                 (0x7c800000, "C:\\Windows\\system32\\kernel32.dll")],
        segments=[(stack.base(), bytes(stack.bytes), True),
                  (data_addr, data, True),
                  (text_addr + lo, text[lo:lo + 0x80], False)])
    with open(scratch, "rb") as f:
        out = f.read()
    os.unlink(scratch)
    return out


def main():
    outdir, program, pie, library = sys.argv[1:5]
    w32 = sys.argv[5] if len(sys.argv) > 5 else None
    os.makedirs(outdir, exist_ok=True)
    seeds = {
        "linux64-program": bytes([PROGRAM]) + linux64(program, library, 0),
        "linux64-alone": bytes([NO_PROGRAM]) + linux64(program, library, 0),
        "linux64-pie": bytes([PROGRAM_PIE]) + linux64(pie, library,
                                                      PIE_BASE),
        "linux32-alone": bytes([NO_PROGRAM]) + linux32(),
    }
    if w32:
        core = windows32(w32, os.path.join(outdir, ".windows.core"))
        seeds["windows32-program"] = bytes([W32PROGRAM]) + core
        seeds["windows32-alone"] = bytes([NO_PROGRAM]) + core
    for name, data in seeds.items():
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
