"""Give a program built without debugging information a hand-made
".mdebug" section: ECOFF symbolic information (symbolic header, file
descriptor, procedure descriptors, local and external symbols, packed
line numbers and auxiliary type entries) describing the functions, the
structure and the global variable of fixtures/mdebug/mdebug.c.

Usage: mdebug_fixture.py SOURCE PROGRAM OUTPUT [--big-aux]

Addresses and sizes come from nm, frame offsets from objdump's listing of
the program, line numbers from the source.  With --big-aux the file
descriptor says its auxiliary entries are big-endian and they are
written so.  The table offsets of the symbolic header are file positions,
so the section is added first and filled in place afterwards."""
import re
import shutil
import struct
import subprocess
import sys

# Symbol types, storage classes, basic types and qualifiers.
stNil, stGlobal, stStatic, stParam, stLocal = 0, 1, 2, 3, 4
stProc, stBlock, stEnd, stMember, stTypedef, stFile = 6, 7, 8, 9, 10, 11
scNil, scText, scData, scAbs, scInfo = 0, 1, 2, 5, 11
btInt, btStruct = 6, 12
tqPtr = 1
INDEX_NIL = 0xFFFFF


def tir(bt, tq=(0, 0, 0, 0, 0, 0), big=False, bitfield=0, continued=0):
    tq0, tq1, tq2, tq3, tq4, tq5 = tq
    if big:
        return bytes([(bitfield << 7) | (continued << 6) | bt,
                      (tq4 << 4) | tq5, (tq0 << 4) | tq1, (tq2 << 4) | tq3])
    return bytes([bitfield | (continued << 1) | (bt << 2),
                  tq4 | (tq5 << 4), tq0 | (tq1 << 4), tq2 | (tq3 << 4)])


def rndx(rfd, index, big=False):
    if big:
        return bytes([rfd >> 4, ((rfd & 0xF) << 4) | (index >> 16),
                      (index >> 8) & 0xFF, index & 0xFF])
    return bytes([rfd & 0xFF, ((rfd >> 8) & 0xF) | ((index & 0xF) << 4),
                  (index >> 4) & 0xFF, (index >> 12) & 0xFF])


def word(value, big=False):
    return struct.pack(">i" if big else "<i", value)


def symr(iss, value, st, sc, index):
    """A little-endian local symbol (12 bytes)."""
    b1 = (st & 0x3F) | ((sc & 3) << 6)
    b2 = (sc >> 2) & 7 | ((index & 0xF) << 4)
    b3 = (index >> 4) & 0xFF
    b4 = (index >> 12) & 0xFF
    return struct.pack("<iI", iss, value & 0xFFFFFFFF) + bytes([b1, b2, b3,
                                                               b4])


def extr(ifd, sym):
    return bytes([0, 0]) + struct.pack("<h", ifd) + sym


class Strings:
    def __init__(self):
        self.data = bytearray(b"\0")

    def add(self, s):
        if not s:
            return 0
        off = len(self.data)
        self.data += s.encode() + b"\0"
        return off


def nm_symbols(program):
    out = subprocess.run(["nm", "-S", program], capture_output=True,
                         text=True, check=True).stdout
    syms = {}
    for line in out.splitlines():
        f = line.split()
        if len(f) == 4:
            syms[f[3]] = (int(f[0], 16), int(f[1], 16))
    return syms


def listing(program, name):
    out = subprocess.run(["objdump", "-d", "--no-show-raw-insn", program],
                         capture_output=True, text=True, check=True).stdout
    m = re.search(r"<%s>:\n(.*?)\n\n" % name, out, re.S)
    if m is None:
        sys.exit("no listing of %s" % name)
    rows = []
    for line in m.group(1).splitlines():
        f = line.split(":", 1)
        rows.append((int(f[0].strip(), 16), f[1].strip()))
    return rows


def rbp_offset(rows, pattern):
    for _, text in rows:
        m = re.search(pattern, text)
        if m:
            return -int(m.group(1), 16)
    sys.exit("no frame slot matches %s" % pattern)


def body_word(rows, lo, after):
    """The word offset of the first instruction after the one matching
    AFTER that starts on a word boundary of the function at LO."""
    seen = False
    for addr, text in rows:
        if seen and (addr - lo) % 4 == 0:
            return (addr - lo) // 4
        if re.search(after, text):
            seen = True
    sys.exit("no word boundary after %s" % after)


def section_offset(path, name):
    """The file position of section NAME of the 64-bit ELF file PATH."""
    with open(path, "rb") as f:
        elf = f.read()
    shoff, = struct.unpack_from("<Q", elf, 0x28)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", elf, 0x3A)
    strtab_off, = struct.unpack_from("<Q", elf, shoff + shstrndx * shentsize
                                     + 0x18)
    for i in range(shnum):
        base = shoff + i * shentsize
        nameoff, = struct.unpack_from("<I", elf, base)
        end = elf.index(b"\0", strtab_off + nameoff)
        if elf[strtab_off + nameoff:end].decode() == name:
            off, size = struct.unpack_from("<QQ", elf, base + 0x18)
            return off, size
    sys.exit("no section %s" % name)


def build(source, program, base, big_aux):
    syms = nm_symbols(program)
    lines = open(source).read().splitlines()

    def line_of(prefix):
        for i, text in enumerate(lines):
            if text.startswith(prefix):
                return i + 1
        sys.exit("no line starts with %s" % prefix)

    add_lo, add_size = syms["add"]
    main_lo, main_size = syms["main"]
    counter_addr = syms["counter"][0]
    add_rows, main_rows = listing(program, "add"), listing(program, "main")
    p_off = rbp_offset(add_rows, r"mov\s+%rdi,-0x([0-9a-f]+)\(%rbp\)")
    k_off = rbp_offset(add_rows, r"mov\s+%esi,-0x([0-9a-f]+)\(%rbp\)")
    pt_off = rbp_offset(main_rows, r"lea\s+-0x([0-9a-f]+)\(%rbp\)")

    ss = Strings()
    ssext = Strings()
    aux = bytearray()

    def aux_add(*entries):
        index = len(aux) // 4
        for e in entries:
            aux.extend(e)
        return index

    b = big_aux
    int_aux = aux_add(tir(btInt, big=b))
    # Records, in order; end indexes are filled as they become known.
    POINT, ADD, MAIN, FILE_END = 1, 5, 11, 14
    point_aux = aux_add(word(POINT + 4, b))
    ptr_point_aux = aux_add(tir(btStruct, (tqPtr, 0, 0, 0, 0, 0), b),
                            rndx(0, POINT, b))
    point_ref_aux = aux_add(tir(btStruct, big=b), rndx(0, POINT, b))
    add_aux = aux_add(word(ADD + 6, b), tir(btInt, big=b))
    main_aux = aux_add(word(MAIN + 3, b), tir(btInt, big=b))
    file_aux = aux_add(word(FILE_END + 1, b))

    fname = ss.add("mdebug.c")
    locals_ = [
        symr(fname, add_lo, stFile, scText, file_aux),                  # 0
        symr(ss.add("point"), 8, stBlock, scInfo, point_aux),           # 1
        symr(ss.add("x"), 0, stMember, scInfo, int_aux),                # 2
        symr(ss.add("y"), 32, stMember, scInfo, int_aux),               # 3
        symr(ss.add("point"), 0, stEnd, scInfo, POINT),                 # 4
        symr(ss.add("add"), add_lo, stProc, scText, add_aux),           # 5
        symr(ss.add("p"), p_off, stParam, scAbs, ptr_point_aux),        # 6
        symr(ss.add("k"), k_off, stParam, scAbs, int_aux),              # 7
        symr(0, 0, stBlock, scText, INDEX_NIL),                         # 8
        symr(0, add_size, stEnd, scText, 8),                            # 9
        symr(ss.add("add"), add_size, stEnd, scText, ADD),              # 10
        symr(ss.add("main"), main_lo, stProc, scText, main_aux),        # 11
        symr(ss.add("pt"), pt_off, stLocal, scAbs, point_ref_aux),      # 12
        symr(ss.add("main"), main_size, stEnd, scText, MAIN),           # 13
        symr(fname, 0, stEnd, scText, 0),                               # 14
    ]
    assert len(locals_) == FILE_END + 1

    # Two line entries a procedure: the opening brace at its start and the
    # first statement at the first word boundary after the frame is set up
    # and the arguments are stored.
    add_line, main_line = line_of("add (") + 1, line_of("main (") + 1
    add_body = body_word(add_rows, add_lo, r"mov\s+%esi,")
    main_body = body_word(main_rows, main_lo, r"mov\s+%rsp,%rbp")
    line_bytes = bytearray()
    pdrs = []
    for isym, lo, lnlow, words in ((ADD, add_lo, add_line, add_body),
                                   (MAIN, main_lo, main_line, main_body)):
        off = len(line_bytes)
        # Line +0 for WORDS words, then line +1.
        line_bytes += bytes([words - 1, 0x10])
        # Address, symbol, first line, register and frame fields, frame
        # and return registers, line range, line-byte offset.
        pdrs.append(struct.pack("<IiiiiiiiihhiiI", lo - add_lo, isym, 0,
                                0, 0, 0, 0, 0, 16, 6, 31, lnlow, lnlow + 1,
                                off))
    while len(line_bytes) % 4:
        line_bytes += b"\0"

    externs = [
        extr(0, symr(ssext.add("add"), add_lo, stProc, scText, ADD)),
        extr(0, symr(ssext.add("main"), main_lo, stProc, scText, MAIN)),
        extr(0, symr(ssext.add("counter"), counter_addr, stGlobal, scData,
                     int_aux)),
    ]

    for s in (ss, ssext):
        while len(s.data) % 4:
            s.data += b"\0"

    # Layout: header, lines, procedures, symbols, aux, strings, files,
    # relative files, externals.
    parts = {}
    pos = 96
    for name, data in (("line", line_bytes), ("pdr", b"".join(pdrs)),
                       ("sym", b"".join(locals_)), ("aux", bytes(aux)),
                       ("ss", bytes(ss.data)), ("ssext", bytes(ssext.data))):
        parts[name] = (pos, data)
        pos += len(data)
    lang_bits = (1 << 7) if big_aux else 0
    fdr = struct.pack("<IiiiiiiiiiHhiiii", add_lo, fname, 0, len(ss.data), 0,
                      len(locals_), 0, 4, 0, 0, 0, len(pdrs), 0,
                      len(aux) // 4, 0, 1)
    fdr += bytes([lang_bits, 0, 0, 0]) + struct.pack("<ii", 0,
                                                     len(line_bytes))
    assert len(fdr) == 72
    parts["fdr"] = (pos, fdr)
    pos += len(fdr)
    rfd = struct.pack("<i", 0)
    parts["rfd"] = (pos, rfd)
    pos += len(rfd)
    ext = b"".join(externs)
    parts["ext"] = (pos, ext)
    pos += len(ext)

    def at(name):
        return base + parts[name][0]

    header = struct.pack(
        "<hh" + "i" * 23, 0x7009, 0,
        4, len(line_bytes), at("line"),
        0, 0,
        len(pdrs), at("pdr"),
        len(locals_), at("sym"),
        0, 0,
        len(aux) // 4, at("aux"),
        len(ss.data), at("ss"),
        len(ssext.data), at("ssext"),
        1, at("fdr"),
        1, at("rfd"),
        len(externs), at("ext"))
    out = bytearray(header)
    for name in ("line", "pdr", "sym", "aux", "ss", "ssext", "fdr", "rfd",
                 "ext"):
        assert len(out) == parts[name][0]
        out += parts[name][1]
    return bytes(out)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    big_aux = "--big-aux" in sys.argv
    source, program, output = args
    size = len(build(source, program, 0, big_aux))
    placeholder = output + ".placeholder"
    with open(placeholder, "wb") as f:
        f.write(b"\0" * size)
    subprocess.run(["objcopy", "--add-section", ".mdebug=" + placeholder,
                    "--set-section-flags", ".mdebug=readonly,debug",
                    program, output], check=True)
    offset, secsize = section_offset(output, ".mdebug")
    data = build(source, program, offset, big_aux)
    assert len(data) == secsize
    with open(output, "r+b") as f:
        f.seek(offset)
        f.write(data)
    shutil.copymode(program, output)


if __name__ == "__main__":
    main()
