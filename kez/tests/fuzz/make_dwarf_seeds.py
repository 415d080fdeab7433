"""Writes the seed corpora of the DWARF harnesses.

expr/: location expressions of the evaluator's, the describer's and the
bytecode compiler's unit tests, each behind the three header bytes of the
expression harness (see dwarf_expr_fuzzer.cc) for every path it takes,
and location lists made of them.

cfi/: the .eh_frame and .debug_frame sections of the programs the build
compiled for the harnesses, behind the call-frame harness's selector byte
(bit 0: .debug_frame; bit 1: 32-bit).

Usage: make_dwarf_seeds.py OUTDIR UNITDIR OBJCOPY"""
import os
import subprocess
import sys
import tempfile

PATH_EVALUATE, PATH_VALUE, PATH_DESCRIBE, PATH_AGENT, PATH_LOCATION_LIST, \
    PATH_NEEDS_FRAME = range(6)

# DWARF operation codes used below.
lit = lambda n: 0x30 + n
reg = lambda n: 0x50 + n
breg = lambda n: 0x70 + n
ADDR, DEREF, CONST1U, CONST1S, CONST2U, CONST2S, CONST4U, CONST4S, \
    CONST8U, CONST8S, CONSTU, CONSTS = (0x03, 0x06, 0x08, 0x09, 0x0a, 0x0b,
                                        0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11)
DUP, DROP, OVER, PICK, SWAP, ROT, XDEREF, ABS, AND, DIV, MINUS, MOD, MUL, \
    NEG, NOT, OR, PLUS, PLUS_UCONST, SHL, SHR, SHRA, XOR, BRA, EQ, GE, GT, \
    LE, LT, NE, SKIP = (0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a,
                        0x1b, 0x1c, 0x1d, 0x1e, 0x1f, 0x20, 0x21, 0x22, 0x23,
                        0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x2b, 0x2c,
                        0x2d, 0x2e, 0x2f)
REGX, FBREG, BREGX, PIECE, DEREF_SIZE, NOP, CALL2, CALL4, CALL_REF, \
    CALL_FRAME_CFA, BIT_PIECE, IMPLICIT_VALUE, STACK_VALUE = (
        0x90, 0x91, 0x92, 0x93, 0x94, 0x96, 0x98, 0x99, 0x9a, 0x9c, 0x9d,
        0x9e, 0x9f)
GNU_UNINIT, GNU_IMPLICIT_POINTER, GNU_ENTRY_VALUE, GNU_CONST_TYPE, \
    GNU_REGVAL_TYPE, GNU_DEREF_TYPE, GNU_CONVERT, GNU_REINTERPRET, \
    GNU_PARAMETER_REF, GNU_ADDR_INDEX, GNU_CONST_INDEX, \
    GNU_PUSH_TLS_ADDRESS = (0xf0, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf9,
                            0xfa, 0xfb, 0xfc, 0xe0)


def le(value, n):
    return [(value >> (8 * i)) & 0xff for i in range(n)]


EXPRESSIONS = [
    [lit(0)], [lit(31)], [ADDR] + le(0x400000, 8), [ADDR] + le(0x400000, 4),
    [CONST1U, 0xff], [CONST1S, 0xff], [CONST2U, 0x34, 0x12],
    [CONST2S, 0x00, 0x80], [CONST4U] + le(0xfffffffe, 4),
    [CONST4S] + le(0xfffffffe, 4), [CONST8U] + le(0x123456789a, 8),
    [CONSTU, 0xe5, 0x8e, 0x26], [CONSTS, 0x7f], [lit(1), DUP],
    [lit(1), lit(2), DROP], [lit(1), lit(2), OVER],
    [lit(1), lit(2), lit(3), PICK, 2], [lit(1), lit(2), SWAP],
    [lit(1), lit(2), lit(3), ROT],
    [CONST2U] + le(0x7f00, 2) + [lit(0), OR, DEREF],
    [breg(7), 0, DEREF_SIZE, 2], [lit(3), NEG, ABS], [lit(0), NOT],
    [lit(3), PLUS_UCONST, 0x80, 0x01], [lit(3), lit(4), PLUS],
    [lit(1), lit(2), MINUS], [lit(3), lit(4), MUL],
    [lit(3), NEG, lit(2), DIV], [lit(1), NEG, lit(3), MOD],
    [lit(7), lit(12), AND], [lit(7), lit(5), XOR],
    [lit(1), lit(4), SHL], [lit(1), NEG, CONST1U, 60, SHR],
    [lit(16), NEG, lit(2), SHRA], [lit(2), lit(2), EQ],
    [lit(1), NEG, lit(0), LT], [lit(1), lit(0), GT], [lit(0), lit(1), GE],
    [lit(1), lit(1), LE], [lit(2), lit(2), NE],
    [SKIP, 1, 0, lit(1), lit(2)], [lit(1), BRA, 1, 0, lit(5), lit(6)],
    [lit(0), BRA, 1, 0, lit(5), lit(6)], [NOP, lit(1), NOP],
    [breg(6), 0x78], [BREGX, 7, 0x10], [CALL_FRAME_CFA],
    [CALL2, 3, 0, lit(7)], [CALL4, 5, 0, 0, 0, lit(1)],
    [GNU_ADDR_INDEX, 1], [GNU_CONST_INDEX, 1],
    [ADDR] + le(0x10, 8) + [GNU_PUSH_TLS_ADDRESS],
    [GNU_CONST_TYPE, 5, 4, 0x78, 0x56, 0x34, 0x12],
    [GNU_REGVAL_TYPE, 6, 7], [lit(3), GNU_CONVERT, 0],
    [lit(3), GNU_REINTERPRET, 0], [lit(1), GNU_CONVERT, 5, lit(1), PLUS],
    [lit(1), NEG, GNU_CONVERT, 6, lit(1), GNU_CONVERT, 6, PLUS],
    [GNU_CONST_TYPE, 3, 2, 0xff, 0xff],
    [CONST2U] + le(0x7f10, 2) + [GNU_DEREF_TYPE, 2, 3],
    [lit(1), GNU_CONVERT, 11, lit(2), GNU_CONVERT, 11, DIV],
    [reg(0)], [REGX, 16], [reg(0), PIECE, 4, breg(6), 0, PIECE, 4],
    [reg(0), PIECE, 4, breg(6), 0, PIECE, 4, lit(5), STACK_VALUE,
     BIT_PIECE, 3, 1, IMPLICIT_VALUE, 1, 0x42, PIECE, 1, PIECE, 2],
    [GNU_IMPLICIT_POINTER, 0x34, 0x12, 0, 0, 0x7c],
    [lit(1), STACK_VALUE, PIECE, 4, GNU_IMPLICIT_POINTER, 0, 0, 0, 0, 0,
     PIECE, 4],
    [GNU_ENTRY_VALUE, 1, reg(5)],
    [GNU_ENTRY_VALUE, 3, breg(3), 0, DEREF],
    [GNU_ENTRY_VALUE, 5, BREGX, 4, 0, DEREF_SIZE, 2,
     GNU_PARAMETER_REF, 9, 0, 0, 0],
    [GNU_ENTRY_VALUE, 1, reg(5), STACK_VALUE],
    [FBREG, 0x70], [FBREG, 0x6c], [lit(1), GNU_UNINIT],
    [IMPLICIT_VALUE, 4, 0x78, 0x56, 0x34, 0x12],
    [IMPLICIT_VALUE, 2, 0x34, 0x12], [lit(5), STACK_VALUE],
    [lit(1), lit(2), PLUS, STACK_VALUE],
    [reg(0), PIECE, 4, reg(1), PIECE, 4],
    [lit(5), STACK_VALUE, BIT_PIECE, 3, 0, lit(1), STACK_VALUE,
     BIT_PIECE, 5, 0],
    [breg(6), 0, BIT_PIECE, 12, 16], [breg(5), 0, DEREF_SIZE, 4],
    [lit(5), ABS, STACK_VALUE],
    [lit(0), BRA, 1, 0, lit(1), lit(2), STACK_VALUE],
    [SKIP, 1, 0, CONST2U, 1, 0], [reg(0), PIECE, 8, reg(1), PIECE, 1],
    [SKIP, 0xfd, 0xff], [CALL2, 0, 0],
]


def header(path, addr4=0, off8=0, version=4, frame=1, unit=0, type_=0,
           assign=0, variant=0, dwo=0, offset=0, where=2, small=0):
    """SMALL with ADDR4 chooses one-byte addresses, without it two-byte
    ones."""
    return [path | addr4 << 3 | off8 << 4 | (version - 2) << 5 | frame << 7,
            unit | type_ << 2 | assign << 5 | variant << 6 | dwo << 7,
            offset | (where & 0xf) << 3 | small << 7]


def location_list(exprs, addr_size):
    """Entries relative to the function's start, one per expression, each
    over 8 bytes, then a base-address selection and the end."""
    out = []
    for i, e in enumerate(exprs):
        out += le(8 * i, addr_size) + le(8 * i + 8, addr_size)
        out += le(len(e), 2) + e
    out += [0xff] * addr_size + le(0x401000, addr_size)
    out += le(0, addr_size) + le(0x10, addr_size) + le(1, 2) + [lit(3)]
    out += [0] * (2 * addr_size)
    return out


def expr_seeds():
    seeds = []
    for i, e in enumerate(EXPRESSIONS):
        unit = i % 4
        addr4 = 1 if unit == 3 else 0
        seeds.append(("evaluate", header(PATH_EVALUATE, addr4=addr4,
                                         version=2 + i % 4,
                                         variant=i % 2) + e))
        seeds.append(("value", header(PATH_VALUE, unit=unit, type_=i % 8,
                                      assign=i % 3 == 0,
                                      frame=i % 5 != 0,
                                      offset=i % 3) + e))
        seeds.append(("describe", header(PATH_DESCRIBE, unit=unit,
                                         addr4=addr4, off8=unit == 2,
                                         variant=i % 2) + e))
        seeds.append(("agent", header(PATH_AGENT, unit=unit, addr4=addr4,
                                      variant=i % 2, frame=i % 2) + e))
        seeds.append(("needs-frame", header(PATH_NEEDS_FRAME,
                                            unit=unit) + e))
        if i % 4 == 0:
            for path, name in ((PATH_EVALUATE, "evaluate-small"),
                               (PATH_AGENT, "agent-small"),
                               (PATH_DESCRIBE, "describe-small")):
                seeds.append((name, header(path, addr4=i % 8 == 0,
                                           small=1) + e))
    for unit, addr_size in ((0, 8), (1, 8), (2, 8), (3, 4)):
        for k in range(0, len(EXPRESSIONS), 6):
            lst = location_list(EXPRESSIONS[k:k + 6], addr_size)
            seeds.append(("location-list",
                          header(PATH_LOCATION_LIST, unit=unit,
                                 where=k % 32, assign=k % 4 == 0,
                                 type_=k % 8) + lst))
    # Entries of a split unit: an end, a base index, a start and end
    # index pair and a start index with a length.
    dwo = [1, 0, 2, 0, 1] + le(2, 2) + [lit(1), STACK_VALUE]
    dwo += [3, 0] + le(0x40, 4) + le(1, 2) + [reg(0)] + [0]
    seeds.append(("location-list",
                  header(PATH_LOCATION_LIST, dwo=1) + dwo))
    return seeds


def cfi_seeds(unitdir, objcopy):
    seeds = []
    sources = [
        ("unit-v4", ".eh_frame", 0), ("unit-m32", ".eh_frame", 2),
        ("unit-v2", ".eh_frame", 0), ("cfi-edge", ".eh_frame", 0),
        ("cfi-edge", ".debug_frame", 1),
        ("unit-debug-frame", ".debug_frame", 1),
        ("unit-debug-frame-v2", ".debug_frame", 1),
        ("unit-debug-frame-v5", ".debug_frame", 1),
        ("unit-debug-frame-m32", ".debug_frame", 3),
    ]
    with tempfile.TemporaryDirectory() as tmp:
        for name, section, selector in sources:
            out = os.path.join(tmp, "section")
            subprocess.run([objcopy, "--dump-section",
                            "%s=%s" % (section, out),
                            os.path.join(unitdir, name),
                            os.path.join(tmp, "copy")], check=True)
            with open(out, "rb") as f:
                contents = f.read()
            if not contents:
                sys.exit("%s of %s is empty" % (section, name))
            tag = "eh" if selector & 1 == 0 else "debug"
            seeds.append(("%s-%s" % (tag, name), bytes([selector]) + contents))
            # The same with the pcs in the middle of each range.
            seeds.append(("%s-%s-mid" % (tag, name),
                          bytes([selector | 0x40]) + contents))
    return seeds


def main():
    outdir, unitdir, objcopy = sys.argv[1:4]
    expr_dir = os.path.join(outdir, "expr")
    cfi_dir = os.path.join(outdir, "cfi")
    os.makedirs(expr_dir, exist_ok=True)
    os.makedirs(cfi_dir, exist_ok=True)
    counts = {}
    for name, data in expr_seeds():
        n = counts.get(name, 0)
        counts[name] = n + 1
        with open(os.path.join(expr_dir, "%s-%d" % (name, n)), "wb") as f:
            f.write(bytes(data))
    for name, data in cfi_seeds(unitdir, objcopy):
        with open(os.path.join(cfi_dir, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
