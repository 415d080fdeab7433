"""Writes the seed corpus of the live-stub harness (remote_stub_fuzzer.cc)
into the directory given: for each session of the harness, the replies a
well-behaved stub gives in turn, each a length byte and its bytes after
the session byte.  The committed remote-stub-corpus/ was made by it."""
import os
import sys

REGS = "00" * (17 * 8 + 7 * 4)
STOP = "T0506:0000000000000000;07:0000000000000000;10:0010400000000000;thread:1;"


def seed(session, replies):
    out = bytearray([session])
    for r in replies:
        b = r.encode("latin-1")[:255]
        out.append(len(b))
        out += b
    return bytes(out)


def chunks(text, size):
    parts = [text[i:i + size] for i in range(0, len(text), size)]
    return ["m" + p for p in parts[:-1]] + ["l" + parts[-1]]


THREADS = ('<?xml version="1.0"?><threads><thread id="1" core="0"/>'
           '<thread id="2" core="1" name="worker">second</thread></threads>')

SEEDS = {
    "start-up": seed(0, ["PacketSize=4000;QStartNoAckMode+;qXfer:threads:read+",
                         "OK", "", "", STOP] + chunks(THREADS, 40)
                     + ["OK", "QC1", "", REGS, "", "", "OK",
                        "%Stop:T05thread:2;", STOP, REGS, "OK", STOP]),
    "non-stop": seed(1, ["PacketSize=4000;QNonStop+", "OK", "", "", "OK",
                         "m1,2", "l", "OK", "", "OK", "QC1", REGS, "OK",
                         "%Stop:" + STOP, "T05thread:2;", "OK", "OK"]),
    "objects": seed(2, chunks(THREADS, 30) + ["l\x21\x00\x00\x00"]
                    + ["l<library-list/>", "l<osdata type=\"processes\">"
                       "<item><column name=\"pid\">1</column></item>"
                       "</osdata>", "l<memory-map/>"]),
    "stops": seed(3, ["OK", "", REGS, REGS, "00000000", "OK", "OK",
                      "O68690a", STOP, REGS, "OK", "OK", "OK", "S05", "OK",
                      "W00", "OK"]),
    "notifications": seed(3, ["OK", "", REGS, REGS, "00000000", "OK",
                              "%Stop:T05thread:1;", "%Stop:T05thread:1;",
                              "%Stop:T05thread:3;", "OK", STOP,
                              "!+++xx$T05#b9", "X09", "OK"]),
}

if __name__ == "__main__":
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(sys.argv[1], name), "wb") as f:
            f.write(data)
