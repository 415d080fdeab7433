"""Give a program built without debugging information a hand-made
".mdebug" section: ECOFF symbolic information (symbolic header, file
descriptor, procedure descriptors, local and external symbols, packed
line numbers and auxiliary type entries) describing the functions, the
structure and the global variable of fixtures/mdebug/mdebug.c.

Usage: mdebug_fixture.py SOURCE PROGRAM OUTPUT [--big-aux]
       [--externals-only | --stabs]

Addresses and sizes come from nm, frame offsets from objdump's listing of
the program, line numbers from the source.  With --big-aux the file
descriptor says its auxiliary entries are big-endian and they are
written so.  With --externals-only there are no file descriptors and
the external symbols claim file -1, as in a stripped program.  With
--stabs PROGRAM was compiled with stabs, which move into the section as
encapsulated stabs of one file descriptor.  The table offsets of the symbolic header are file positions,
so the section is added first and filled in place afterwards."""
import re
import shutil
import struct
import subprocess
import sys

# Symbol types, storage classes, basic types and qualifiers.
stNil, stGlobal, stStatic, stParam, stLocal, stLabel = 0, 1, 2, 3, 4, 5
stProc, stBlock, stEnd, stMember, stTypedef, stFile = 6, 7, 8, 9, 10, 11
scNil, scText, scData, scAbs, scInfo, scCommon = 0, 1, 2, 5, 11, 17
btInt, btStruct, btEnum, btVoid = 6, 12, 14, 26
tqPtr, tqArray = 1, 3
INDEX_NIL = 0xFFFFF
# Encapsulated stabs: the stab type in the low byte of this index.
STAB_CODE = 0x8F300
N_FUN, N_SLINE, N_LBRAC, N_RBRAC = 0x24, 0x44, 0xC0, 0xE0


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


class File:
    """One file descriptor's share of the tables: its local symbols,
    auxiliary entries and strings (indexes count from the file's bases),
    procedure descriptors and line bytes."""

    def __init__(self, name, big_aux):
        self.big = big_aux
        self.ss = Strings()
        self.name = self.ss.add(name)
        self.syms = []
        self.aux = bytearray()
        self.pdrs = []
        self.lines = bytearray()
        # The address of the file's first procedure.
        self.adr = 0

    def aux_add(self, *entries):
        index = len(self.aux) // 4
        for e in entries:
            self.aux.extend(e)
        return index

    def sym(self, name, value, st, sc, index):
        self.syms.append(symr(self.ss.add(name), value, st, sc, index))
        return len(self.syms) - 1


def layout(base, files, rfds, rfd_base, rfd_count, ssext, externs, big_aux):
    """The section: the symbolic header and the tables of FILES."""
    # The concatenated tables, each file's share at its base.
    ss_all, sym_all, aux_all, pdr_all, line_all = (bytearray(), [], bytearray(),
                                                   [], bytearray())
    fdrs = []
    for i, f in enumerate(files):
        while len(f.lines) % 4:
            f.lines += b"\0"
        lang_bits = (1 << 7) if big_aux else 0
        adr = f.adr
        fdr = struct.pack("<IiiiiiiiiiHhiiii", adr, f.name, len(ss_all),
                          len(f.ss.data), len(sym_all), len(f.syms), 0,
                          2 * len(f.pdrs), 0, 0, len(pdr_all), len(f.pdrs),
                          len(aux_all) // 4, len(f.aux) // 4, rfd_base[i],
                          rfd_count[i])
        fdr += bytes([lang_bits, 0, 0, 0]) + struct.pack(
            "<ii", len(line_all), len(f.lines))
        assert len(fdr) == 72
        fdrs.append(fdr)
        ss_all += f.ss.data
        sym_all += f.syms
        aux_all += f.aux
        pdr_all += f.pdrs
        line_all += f.lines
    for s in (ss_all, ssext.data):
        while len(s) % 4:
            s += b"\0"

    # Layout: header, lines, procedures, symbols, aux, strings, files,
    # relative files, externals.
    parts = {}
    pos = 96
    for name, data in (("line", bytes(line_all)), ("pdr", b"".join(pdr_all)),
                       ("sym", b"".join(sym_all)), ("aux", bytes(aux_all)),
                       ("ss", bytes(ss_all)), ("ssext", bytes(ssext.data)),
                       ("fdr", b"".join(fdrs)),
                       ("rfd", b"".join(struct.pack("<i", r) for r in rfds)),
                       ("ext", b"".join(externs))):
        parts[name] = (pos, data)
        pos += len(data)

    def at(name):
        return base + parts[name][0]

    header = struct.pack(
        "<hh" + "i" * 23, 0x7009, 0,
        sum(2 * len(f.pdrs) for f in files), len(line_all), at("line"),
        0, 0,
        len(pdr_all), at("pdr"),
        len(sym_all), at("sym"),
        0, 0,
        len(aux_all) // 4, at("aux"),
        len(ss_all), at("ss"),
        len(ssext.data), at("ssext"),
        len(files), at("fdr"),
        len(rfds), at("rfd"),
        len(externs), at("ext"))
    out = bytearray(header)
    for name in ("line", "pdr", "sym", "aux", "ss", "ssext", "fdr", "rfd",
                 "ext"):
        assert len(out) == parts[name][0]
        out += parts[name][1]
    return bytes(out)


def build(source, program, base, big_aux, externals_only):
    syms = nm_symbols(program)
    lines = open(source).read().splitlines()

    def line_of(prefix):
        for i, text in enumerate(lines):
            if text.startswith(prefix):
                return i + 1
        sys.exit("no line starts with %s" % prefix)

    add_lo, add_size = syms["add"]
    main_lo, main_size = syms["main"]
    add_rows, main_rows = listing(program, "add"), listing(program, "main")
    p_off = rbp_offset(add_rows, r"mov\s+%rdi,-0x([0-9a-f]+)\(%rbp\)")
    k_off = rbp_offset(add_rows, r"mov\s+%esi,-0x([0-9a-f]+)\(%rbp\)")
    pt_off = rbp_offset(main_rows, r"lea\s+-0x([0-9a-f]+)\(%rbp\)")
    b = big_aux

    # File 0: the program's source.  Record indexes are fixed first so
    # that auxiliary entries can name the records that end blocks.
    POINT, COLOUR, ADD, MAIN, END0 = 1, 5, 11, 17, 20
    f0 = File("mdebug.c", b)
    f0.adr = add_lo
    int_aux = f0.aux_add(tir(btInt, big=b))
    file_aux = f0.aux_add(word(END0 + 1, b))
    point_aux = f0.aux_add(word(POINT + 4, b))
    colour_aux = f0.aux_add(word(COLOUR + 4, b))
    point_ref_aux = f0.aux_add(tir(btStruct, big=b), rndx(0, POINT, b))
    ptr_point_aux = f0.aux_add(tir(btStruct, (tqPtr, 0, 0, 0, 0, 0), b),
                               rndx(0, POINT, b))
    # int [3]: the index type (int, in this file), bounds and stride.
    triple_aux = f0.aux_add(tir(btInt, (tqArray, 0, 0, 0, 0, 0), b),
                            rndx(0, int_aux, b), word(0, b), word(2, b),
                            word(32, b))
    add_aux = f0.aux_add(word(ADD + 6, b), tir(btInt, big=b))
    main_aux = f0.aux_add(word(MAIN + 3, b), tir(btInt, big=b))

    f0.sym("mdebug.c", add_lo, stFile, scText, file_aux)
    f0.sym("point", 8, stBlock, scInfo, point_aux)
    f0.sym("x", 0, stMember, scInfo, int_aux)
    f0.sym("y", 32, stMember, scInfo, int_aux)
    f0.sym("point", 0, stEnd, scInfo, POINT)
    # An enumeration written with its enumerator count as its length.
    assert f0.sym("colour", 2, stBlock, scInfo, colour_aux) == COLOUR
    f0.sym("red", 0, stMember, scInfo, INDEX_NIL)
    f0.sym("green", 5, stMember, scInfo, INDEX_NIL)
    f0.sym("colour", 0, stEnd, scInfo, COLOUR)
    f0.sym("point_t", 0, stTypedef, scInfo, point_ref_aux)
    f0.sym("triple", 0, stTypedef, scInfo, triple_aux)
    assert f0.sym("add", add_lo, stProc, scText, add_aux) == ADD
    f0.sym("p", p_off, stParam, scAbs, ptr_point_aux)
    f0.sym("k", k_off, stParam, scAbs, int_aux)
    f0.sym("", 0, stBlock, scText, INDEX_NIL)
    f0.sym("", add_size, stEnd, scText, ADD + 3)
    f0.sym("add", add_size, stEnd, scText, ADD)
    assert f0.sym("main", main_lo, stProc, scText, main_aux) == MAIN
    f0.sym("pt", pt_off, stLocal, scAbs, point_ref_aux)
    f0.sym("main", main_size, stEnd, scText, MAIN)
    assert f0.sym("mdebug.c", 0, stEnd, scText, 0) == END0

    # Two line entries a procedure: the opening brace at its start and the
    # first statement at the first word boundary after the frame is set up
    # and the arguments are stored.
    add_line, main_line = line_of("add (") + 1, line_of("main (") + 1
    add_body = body_word(add_rows, add_lo, r"mov\s+%esi,")
    main_body = body_word(main_rows, main_lo, r"mov\s+%rsp,%rbp")
    for isym, lo, lnlow, words in ((ADD, add_lo, add_line, add_body),
                                   (MAIN, main_lo, main_line, main_body)):
        off = len(f0.lines)
        # Line +0 for WORDS words, then line +1.
        f0.lines += bytes([words - 1, 0x10])
        # Address, symbol, first line, register and frame fields, frame
        # and return registers, line range, line-byte offset.
        f0.pdrs.append(struct.pack("<IiiiiiiiihhiiI", lo - add_lo, isym, 0,
                                   0, 0, 0, 0, 0, 16, 6, 31, lnlow,
                                   lnlow + 1, off))

    # File 1: a file of unknown language holding the static variables,
    # whose types refer to file 0 through the relative-file table, and a
    # procedure without code.
    f1 = File("mdebug.inc", b)
    f1_int = f1.aux_add(tir(btInt, big=b))
    f1_end = f1.aux_add(word(7, b))
    ghost_end = f1.aux_add(word(3, b))
    colour_ref = f1.aux_add(tir(btEnum, big=b), rndx(1, COLOUR, b))
    f1.sym("mdebug.inc", 0, stFile, scText, f1_end)
    f1.sym("ghost", 0, stProc, scData, ghost_end)
    f1.sym("ghost", 0, stEnd, scText, 1)
    f1.sym("hidden", syms["hidden"][0], stStatic, scData, f1_int)
    f1.sym("paint", syms["paint"][0], stStatic, scData, colour_ref)
    # A typedef naming a structure of file -1 only: an opaque reference.
    opaque_ref = f1.aux_add(tir(btStruct, big=b), rndx(0xFFF, 0, b),
                            word(-1, b))
    f1.sym("opaque", 0, stTypedef, scInfo, opaque_ref)
    f1.sym("mdebug.inc", 0, stEnd, scText, 0)

    # File 2: a procedure returning void in a file without other
    # debugging information.
    touch_lo, touch_size = syms["touch"]
    f2 = File("nodebug.c", b)
    f2.adr = touch_lo
    f2_end = f2.aux_add(word(4, b))
    touch_aux = f2.aux_add(word(4, b), tir(btVoid, big=b))
    f2.sym("nodebug.c", touch_lo, stFile, scText, f2_end)
    TOUCH = f2.sym("touch", touch_lo, stProc, scText, touch_aux)
    f2.sym("touch", touch_size, stEnd, scText, TOUCH)
    f2.sym("nodebug.c", 0, stEnd, scText, 0)
    f2.pdrs.append(struct.pack("<IiiiiiiiihhiiI", 0, TOUCH, -1, 0, 0, 0, 0,
                               0, 16, 6, 31, -1, -1, 0))

    files = [f0, f1, f2]
    if externals_only:
        # A stripped program: no file descriptors, and external symbols
        # that claim file -1.
        files, rfds, rfd_base, rfd_count = [], [], [], []
    # The relative-file table: file 0 maps numbers to files directly;
    # file 1's entries start at 1: itself, then file 0.
    rfds = [0, 1, 0]
    rfd_base = [0, 1, 0]
    rfd_count = [1, 2, 1]

    ssext = Strings()
    ifd = -1 if externals_only else 0
    externs = [
        extr(ifd, symr(ssext.add("add"), add_lo, stProc, scText, ADD)),
        extr(ifd, symr(ssext.add("main"), main_lo, stProc, scText, MAIN)),
        extr(-1 if externals_only else 2,
             symr(ssext.add("touch"), touch_lo, stProc, scText, TOUCH)),
        extr(ifd, symr(ssext.add("counter"), syms["counter"][0], stGlobal,
                       scData, int_aux)),
        # A common symbol's value is its size: no symbol at all.
        extr(ifd, symr(ssext.add("shared_common"), 4, stGlobal, scCommon,
                       INDEX_NIL)),
    ]

    return layout(base, files, rfds, rfd_base, rfd_count, ssext, externs,
                  big_aux)


def read_stabs(program):
    """(type, desc, value, string) of each entry of the program's .stab
    section, unit headers left out."""
    with open(program, "rb") as f:
        elf = f.read()
    stab_off, stab_size = section_offset(program, ".stab")
    str_off, _ = section_offset(program, ".stabstr")
    entries = []
    base = next_base = 0
    for pos in range(stab_off, stab_off + stab_size, 12):
        strx, ntype, _, desc, value = struct.unpack_from("<IBBHI", elf, pos)
        if ntype == 0:
            base, next_base = next_base, next_base + value
            continue
        start = str_off + base + strx
        text = elf[start:elf.index(b"\0", start)].decode() if strx else ""
        entries.append((ntype, desc, value, text))
    return entries


def build_stabs(program, base, big_aux):
    """Symbolic information whose one file encapsulates the program's own
    stabs: line entries become stLabel records, block addresses become
    addresses, one long string is continued over three records, and the
    procedures also have native records and descriptors."""
    syms = nm_symbols(program)
    add_lo, add_size = syms["add"]
    main_lo, main_size = syms["main"]
    b = big_aux
    f = File("mdebug.c", b)
    f.adr = add_lo
    f.sym("mdebug.c", 0, stFile, scText, INDEX_NIL)
    f.sym("@stabs", 0, stNil, scInfo, STAB_CODE)
    function_start = 0
    for ntype, desc, value, text in read_stabs(program):
        if ntype == N_FUN and text:
            function_start = value
        if ntype == N_SLINE:
            f.sym("", function_start + value, stLabel, scText, desc)
            continue
        if ntype in (N_LBRAC, N_RBRAC):
            value += function_start
        if text.startswith("point:T"):
            # Continued over three records.
            first, rest = text.split("=s8", 1)
            second, third = rest.split(";", 1)
            pieces = [first + "=s8\\", second + ";\\", third]
            assert "".join(p[:-1] if p.endswith("\\") else p
                           for p in pieces) == text
            for piece in pieces:
                f.sym(piece, value, stNil, scInfo, STAB_CODE | ntype)
            continue
        f.sym(text, value, stNil, scInfo, STAB_CODE | ntype)
    add_isym = len(f.syms)
    add_end = f.aux_add(word(add_isym + 2, b))
    f.sym("add", add_lo, stProc, scText, add_end)
    f.sym("add", add_size, stEnd, scText, add_isym)
    main_isym = len(f.syms)
    main_end = f.aux_add(word(main_isym + 2, b))
    f.sym("main", main_lo, stProc, scText, main_end)
    f.sym("main", main_size, stEnd, scText, main_isym)
    for isym, lo in ((add_isym, add_lo), (main_isym, main_lo)):
        f.pdrs.append(struct.pack("<IiiiiiiiihhiiI", lo - add_lo, isym, -1,
                                  0, 0, 0, 0, 0, 16, 6, 31, -1, -1, 0))
    ssext = Strings()
    externs = [
        extr(0, symr(ssext.add("add"), add_lo, stProc, scText, add_isym)),
        extr(0, symr(ssext.add("main"), main_lo, stProc, scText,
                     main_isym)),
    ]
    return layout(base, [f], [0], [0], [1], ssext, externs, big_aux)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    big_aux = "--big-aux" in sys.argv
    externals_only = "--externals-only" in sys.argv
    stabs = "--stabs" in sys.argv
    source, program, output = args

    def make(base):
        if stabs:
            return build_stabs(program, base, big_aux)
        return build(source, program, base, big_aux, externals_only)

    size = len(make(0))
    placeholder = output + ".placeholder"
    with open(placeholder, "wb") as f:
        f.write(b"\0" * size)
    # The stabs move into the new section.
    drop = ["--remove-section", ".stab", "--remove-section",
            ".stabstr"] if stabs else []
    subprocess.run(["objcopy"] + drop
                   + ["--add-section", ".mdebug=" + placeholder,
                      "--set-section-flags", ".mdebug=readonly,debug",
                      program, output], check=True)
    offset, secsize = section_offset(output, ".mdebug")
    data = make(offset)
    assert len(data) == secsize
    with open(output, "r+b") as f:
        f.seek(offset)
        f.write(data)
    shutil.copymode(program, output)


if __name__ == "__main__":
    main()
