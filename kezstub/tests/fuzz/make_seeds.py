"""Writes the seed corpus of the stub's packet harness: packets as a
debugger sends them, with the addresses, lengths and escaped data of the
protocol encoded here."""
import os
import sys


def escape(data):
    out = bytearray()
    for b in data:
        if b in b"#$}*":
            out += bytes([0x7d, b ^ 0x20])
        else:
            out.append(b)
    return bytes(out)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    base = 0x10000
    packets = [
        b"qSupported:multiprocess+;xmlRegisters=i386;qRelocInsn+",
        b"qC", b"qfThreadInfo", b"qsThreadInfo", b"qAttached", b"qAttached:1092",
        b"qOffsets", b"qTStatus", b"qSymbol::", b"qSymbol:6d61696e",
        b"qRcmd," + b"test-argv".hex().encode(),
        b"qCRC:%x,%x" % (base, 256),
        b"qSearch:memory:%x;%x;" % (base, 4096) + escape(bytes([0x10, 0x11, 0x23])),
        b"qXfer:features:read:target.xml:0,ffb",
        b"qXfer:threads:read::0,fff",
        b"qGetTLSAddr:10,8,0", b"qThreadExtraInfo,10", b"qP0000001f0000000000000010",
        b"m%x,%x" % (base, 64), b"M%x,4:01020304" % (base + 8),
        b"X%x,4:" % (base + 16) + escape(b"$#}*"),
        b"Hgp1092.10", b"Hc-1", b"Tp1092.20", b"vCont?", b"vCont;s:10;c",
        b"Z0,%x,1" % base, b"QPassSignals:e;f;14", b"QNonStop:1",
        b"Z2,%x,8;X3,220102;cmds:1,X1,27" % base, b"z4,%x,1" % base,
        b"qXfer:libraries:read::0,fff",
        b"vFile:open:" + b"seed".hex().encode() + b",601,1a4",
        b"vFile:pwrite:0,0," + escape(b"ab$c"), b"vFile:pread:0,10,0",
        b"vFile:close:0", b"vFile:unlink:" + b"seed".hex().encode(),
    ]
    for i, p in enumerate(packets):
        with open(os.path.join(out, "packet%02d" % i), "wb") as f:
            f.write(p)


if __name__ == "__main__":
    main()
