"""Writes small COFF object files with full COFF debugging symbols, as no
compiler here writes them: the file header, a .text and a .data section,
the line-number table of .text, the symbol table with auxiliary entries
(functions with .bf/.ef and a .bb/.eb block, arguments, locals and a
register variable, a structure, two enumerations, typedefs, a
two-dimensional array) and the string table, for the x86-64 and the i386
machine types.  SOURCE is the C text the symbols describe; LINES gives
the line of each marked statement."""
import struct

SOURCE = """\
struct point {
  int x;
  int y;
};
enum color { RED, GREEN = 5, BLUE };
enum sign { NEG = -1, POS = 1 };
typedef struct point point_type;
int counter;
short table[3][4];

int add (int a, int b)
{
  int sum;
  sum = a + b;
  {
    int inner;
    inner = sum * 2;
  }
  return sum;
}

int main (void)
{
  register int r = add (1, 2);
  return r;
}
"""


# The second file's path name: exactly the 14 characters that an
# auxiliary entry holds.
OTHER_PATH = "lib/otherfil.c"


def line_of(text):
    return next(i for i, l in enumerate(SOURCE.splitlines(), 1)
                if text in l)


MACHINES = {"x86-64": 0x8664, "i386": 0x14c}

C_AUTO, C_EXT, C_STAT, C_REG, C_MOS, C_ARG, C_STRTAG = 1, 2, 3, 4, 8, 9, 10
C_TPDEF, C_ENTAG, C_MOE, C_BLOCK, C_FCN, C_EOS, C_FILE = (13, 15, 16, 100,
                                                           101, 102, 103)
T_SHORT, T_INT, T_STRUCT, T_ENUM = 3, 4, 8, 10
DT_PTR, DT_FCN, DT_ARY = 1, 2, 3
N_DEBUG = -2

# Code addresses of the statements in .text (the bytes are never run).
ADD_START, ADD_SIZE = 0x0, 0x20
MAIN_START, MAIN_SIZE = 0x20, 0x10
ADD_LINES = [(ADD_START, line_of("int add") + 1),
             (0x04, line_of("sum = a + b")),
             (0x10, line_of("inner = sum * 2")),
             (0x18, line_of("return sum")),
             (0x1c, line_of("return sum") + 1)]
MAIN_LINES = [(MAIN_START, line_of("int main") + 1),
              (0x24, line_of("register int r")),
              (0x2c, line_of("return r;"))]


class Writer:
    def __init__(self, leading):
        self.syms = []
        self.strings = bytearray()
        self.leading = leading

    def name(self, text):
        raw = text.encode()
        if len(raw) <= 8:
            return raw.ljust(8, b"\0")
        offset = 4 + len(self.strings)
        self.strings += raw + b"\0"
        return struct.pack("<II", 0, offset)

    def sym(self, name, value, secnum, type_, sclass, *auxes):
        index = len(self.syms)
        self.syms.append(bytearray(self.name(name)
                                   + struct.pack("<IhHBB", value & 0xffffffff,
                                                 secnum, type_, sclass,
                                                 len(auxes))))
        for aux in auxes:
            self.syms.append(bytearray(aux.ljust(18, b"\0")))
        return index

    def patch(self, index, offset, fmt, value):
        struct.pack_into(fmt, self.syms[index], offset, value)


def aux_tag(size, endndx=0, tagndx=0):
    return struct.pack("<IHHII", tagndx, 0, size, 0, endndx)


def aux_fcn(fsize, lnnoptr, endndx):
    return struct.pack("<IIII", 0, fsize, lnnoptr, endndx)


def aux_line(lnno):
    return struct.pack("<IH", 0, lnno)


def aux_array(size, dims, tagndx=0):
    return struct.pack("<IHH4H", tagndx, 0, size, *(dims + [0] * 4)[:4])


def build(machine="x86-64", file_name="coffprog.c"):
    """The bytes of the object file for MACHINE ("x86-64" or "i386")."""
    lead = "_" if machine == "i386" else ""
    w = Writer(lead)
    text = bytes([0x90] * (ADD_SIZE + MAIN_SIZE))
    data = bytes(4 + 24)

    w.sym(".file", 0, N_DEBUG, 0, C_FILE, file_name.encode())
    point = w.sym("point", 0, N_DEBUG, T_STRUCT, C_STRTAG, aux_tag(8))
    w.sym("x", 0, N_DEBUG, T_INT, C_MOS)
    w.sym("y", 4, N_DEBUG, T_INT, C_MOS)
    w.sym(".eos", 8, N_DEBUG, 0, C_EOS, aux_tag(8, tagndx=point))
    w.patch(point + 1, 12, "<I", len(w.syms))
    for tag, members in (("color", [("RED", 0), ("GREEN", 5), ("BLUE", 6)]),
                         ("sign", [("NEG", -1), ("POS", 1)])):
        t = w.sym(tag, 0, N_DEBUG, T_ENUM, C_ENTAG, aux_tag(4))
        for n, v in members:
            w.sym(n, v, N_DEBUG, T_INT, C_MOE)
        w.sym(".eos", 4, N_DEBUG, 0, C_EOS, aux_tag(4, tagndx=t))
        w.patch(t + 1, 12, "<I", len(w.syms))
    w.sym("point_type", 0, N_DEBUG, T_STRUCT, C_TPDEF, aux_tag(8, tagndx=point))
    # A pointer to a structure this file leaves empty; the second file
    # completes it.
    hidden = w.sym("hidden", 0, N_DEBUG, T_STRUCT, C_STRTAG, aux_tag(0))
    w.sym(".eos", 0, N_DEBUG, 0, C_EOS, aux_tag(0, tagndx=hidden))
    w.patch(hidden + 1, 12, "<I", len(w.syms))
    w.sym("handle", 0, N_DEBUG, DT_PTR << 4 | T_STRUCT, C_TPDEF,
          aux_tag(0, tagndx=hidden))
    w.sym(".text", 0, 1, 0, C_STAT,
          struct.pack("<IHH", len(text), 0,
                      len(ADD_LINES) + len(MAIN_LINES) + 2))

    fcn = DT_FCN << 4 | T_INT
    add = w.sym(lead + "add", ADD_START, 1, fcn, C_EXT, aux_fcn(ADD_SIZE, 0, 0))
    w.sym(".bf", ADD_START, 1, 0, C_FCN, aux_line(line_of("int add") + 1))
    w.sym("a", 8, N_DEBUG, T_INT, C_ARG)
    w.sym("b", 12, N_DEBUG, T_INT, C_ARG)
    w.sym("sum", -4, N_DEBUG, T_INT, C_AUTO)
    w.sym(".bb", 0x10, 1, 0, C_BLOCK, aux_line(line_of("    int inner")))
    w.sym("inner", -8, N_DEBUG, T_INT, C_AUTO)
    w.sym(".eb", 0x18, 1, 0, C_BLOCK, aux_line(line_of("  }")))
    w.sym(".ef", ADD_START + ADD_SIZE, 1, 0, C_FCN,
          aux_line(ADD_LINES[-1][1]))
    w.patch(add + 1, 12, "<I", len(w.syms))
    main = w.sym(lead + "main", MAIN_START, 1, fcn, C_EXT,
                 aux_fcn(MAIN_SIZE, 0, 0))
    w.sym(".bf", MAIN_START, 1, 0, C_FCN, aux_line(line_of("int main") + 1))
    w.sym("r", 3, N_DEBUG, T_INT, C_REG)
    w.sym(".ef", MAIN_START + MAIN_SIZE, 1, 0, C_FCN,
          aux_line(line_of("return r;") + 1))
    w.patch(main + 1, 12, "<I", len(w.syms))
    # The second file, of declarations only, named by a path name.
    second = w.sym(".file", 0, N_DEBUG, 0, C_FILE, OTHER_PATH.encode())
    w.patch(0, 8, "<I", second)
    hidden = w.sym("hidden", 0, N_DEBUG, T_STRUCT, C_STRTAG, aux_tag(4))
    w.sym("v", 0, N_DEBUG, T_INT, C_MOS)
    w.sym(".eos", 4, N_DEBUG, 0, C_EOS, aux_tag(4, tagndx=hidden))
    w.patch(hidden + 1, 12, "<I", len(w.syms))
    w.sym("handle", 0, N_DEBUG, DT_PTR << 4 | T_STRUCT, C_TPDEF,
          aux_tag(4, tagndx=hidden))
    w.patch(second, 8, "<I", len(w.syms))
    w.sym(lead + "counter", 0, 2, T_INT, C_EXT)
    w.sym(lead + "table", 4, 2, DT_ARY << 6 | DT_ARY << 4 | T_SHORT, C_EXT,
          aux_array(24, [3, 4]))

    # Line numbers: each function's own entry (its symbol index), then
    # lines relative to the line of its opening brace.
    lines = bytearray()
    pointers = {}
    for index, first, entries in ((add, line_of("int add") + 1, ADD_LINES),
                                  (main, line_of("int main") + 1,
                                   MAIN_LINES)):
        pointers[index] = len(lines)
        lines += struct.pack("<IH", index, 0)
        for addr, line in entries:
            lines += struct.pack("<IH", addr, line - first + 1)

    header_size = 20 + 2 * 40
    text_pos = header_size
    data_pos = text_pos + len(text)
    line_pos = data_pos + len(data)
    sym_pos = line_pos + len(lines)
    for index, rel in pointers.items():
        w.patch(index + 1, 8, "<I", line_pos + rel)

    out = bytearray()
    out += struct.pack("<HHIIIHH", MACHINES[machine], 2, 0, sym_pos,
                       len(w.syms), 0, 0)
    out += struct.pack("<8sIIIIIIHHI", b".text", 0, 0, len(text), text_pos,
                       0, line_pos, 0, len(lines) // 6, 0x60500020)
    out += struct.pack("<8sIIIIIIHHI", b".data", 0, 0, len(data), data_pos,
                       0, 0, 0, 0, 0xc0300040)
    out += text + data + lines
    for s in w.syms:
        out += s
    out += struct.pack("<I", 4 + len(w.strings)) + w.strings
    return bytes(out)


if __name__ == "__main__":
    import sys
    with open(sys.argv[1], "wb") as f:
        f.write(build(sys.argv[2] if len(sys.argv) > 2 else "x86-64"))
