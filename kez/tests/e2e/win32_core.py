"""Writes 32-bit Windows core files for the tests: an ELF core image whose
"win32" notes carry the process, each thread's context and the loaded
modules, and whose loadable segments carry memory."""
import struct

NT_WIN32PSTATUS = 18
NOTE_INFO_PROCESS = 1
NOTE_INFO_THREAD = 2
NOTE_INFO_MODULE = 3

CONTEXT_SIZE = 716
# Offsets of the registers in the thread context.
CONTEXT_OFFSETS = {
    "eax": 176, "ecx": 172, "edx": 168, "ebx": 164,
    "esp": 196, "ebp": 180, "esi": 160, "edi": 156,
    "eip": 184, "eflags": 192, "cs": 188, "ss": 200,
    "ds": 152, "es": 148, "fs": 144, "gs": 140,
}


def _note(desc):
    name = b"win32\0"
    out = struct.pack("<III", len(name), len(desc), NT_WIN32PSTATUS)
    out += name + b"\0" * (-len(name) % 4)
    out += desc + b"\0" * (-len(desc) % 4)
    return out


def context(**regs):
    """A thread context with the named registers set."""
    buf = bytearray(CONTEXT_SIZE)
    for name, value in regs.items():
        struct.pack_into("<I", buf, CONTEXT_OFFSETS[name], value & 0xffffffff)
    return bytes(buf)


def write_core(path, pid=None, signal=0, threads=(), modules=(),
               segments=(), log=None):
    """THREADS: (tid, active, context bytes); MODULES: (base, name);
    SEGMENTS: (address, bytes, writable); LOG: the bytes of an execution
    log, kept in a first program header of type 0 as "record save" does."""
    notes = b""
    if pid is not None:
        notes += _note(struct.pack("<IIII", NOTE_INFO_PROCESS, pid, signal,
                                   0))
    for tid, active, ctx in threads:
        notes += _note(struct.pack("<III", NOTE_INFO_THREAD, tid,
                                   1 if active else 0) + ctx)
    for base, name in modules:
        raw = name.encode() + b"\0"
        notes += _note(struct.pack("<III", NOTE_INFO_MODULE, base, len(raw))
                       + raw)

    phnum = 1 + len(segments) + (1 if log is not None else 0)
    offset = 52 + 32 * phnum
    phdrs = b""
    data = b""
    if log is not None:
        phdrs += struct.pack("<IIIIIIII", 0, offset, 0, 0, len(log), 0, 4,
                             1)
        data += log
    # The note segment first, then each memory segment.
    phdrs += struct.pack("<IIIIIIII", 4, offset + len(data), 0, 0,
                         len(notes), 0, 4, 4)
    data += notes
    for address, contents, writable in segments:
        pos = offset + len(data)
        flags = 4 | (2 if writable else 0)
        phdrs += struct.pack("<IIIIIIII", 1, pos, address, 0, len(contents),
                             len(contents), flags, 4)
        data += contents
    ehdr = b"\x7fELF" + bytes([1, 1, 1, 0]) + b"\0" * 8
    ehdr += struct.pack("<HHIIIIIHHHHHH", 4, 3, 1, 0, 52, 0, 0, 52, 32,
                        phnum, 40, 0, 0)
    with open(path, "wb") as f:
        f.write(ehdr + phdrs + data)


def execution_log(instructions):
    """An execution log: INSTRUCTIONS is a list of (entries, signal) where
    each entry is ("reg", number, value bytes) or ("mem", address, bytes);
    the instructions are numbered from 1."""
    out = struct.pack(">I", 0x20091016)
    for number, (entries, signal) in enumerate(instructions, 1):
        for entry in entries:
            if entry[0] == "reg":
                out += bytes([1]) + struct.pack(">I", entry[1]) + entry[2]
            elif entry[0] == "mem":
                out += (bytes([2]) + struct.pack(">IQ", len(entry[2]),
                                                 entry[1]) + entry[2])
            else:
                out += bytes([entry[1]])
        out += bytes([0]) + struct.pack(">II", signal, number)
    return out
