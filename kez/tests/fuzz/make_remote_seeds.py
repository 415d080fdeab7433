"""Writes the seed corpus of the remote reply harness: for each request
of the harness, what a well-behaved stub (and a few misbehaving ones, as
the unit tests and the end-to-end tests know them) sends back.  Each seed
is the request byte, the flags byte and the stub's bytes, as
remote_reply_fuzzer.cc reads them."""
import os
import sys

# Packets are framed and escaped as the scripted stub of the remote-target
# tests does it.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "e2e"))
from fake_stub import escape, frame  # noqa: E402

# The harness's order of the requests.
REQUESTS = [
    "frames", "acks", "noisy", "qSupported", "stop replies", "thread ids",
    "objects", "host I/O", "connect", "threads", "registers",
    "register write", "memory", "memory write", "description",
    "memory map", "auxv", "osdata", "siginfo", "remote files",
    "remote object file", "File-I/O", "continue", "breakpoints",
    "trace status", "trace upload", "trace frames", "trace save",
    "trace variables", "static markers", "monitor", "search", "detach",
    "kill", "run", "attach",
]

NOACK = 1 << 0
HANGUP = 1 << 1
MULTIPROCESS = 1 << 2
EXTENDED = 1 << 3
START_UP = 1 << 4
NON_STOP = 1 << 5
I386 = 1 << 6
DEBUG = 1 << 7


def replies(*payloads, ack=False):
    """The frames of PAYLOADS, each after the acknowledgement of the
    request it answers when ACK."""
    out = b""
    for p in payloads:
        if ack:
            out += b"+"
        out += frame(p)
    return out


def hexs(text):
    return text.encode("latin-1").hex()


X86_64_G = ("00" * 8 * 4 + "0010000000000000" + "f0ef000000000000"
            + "00" * 8 * 10 + "0010400000000000" + "46020000"
            + "00" * 4 * 6)
I386_G = "00" * 4 * 4 + "00f0ff7f" + "f0efff7f" + "00" * 4 * 2 + \
    "00104000" + "46020000" + "00" * 4 * 6

TDESC = ("l<?xml version=\"1.0\"?><!DOCTYPE target SYSTEM \"kez-target.dtd\">"
         "<target><architecture>i386:x86-64</architecture></target>")
THREADS = ("l<?xml version=\"1.0\"?><threads><thread id=\"p1.1\" core=\"0\">"
           "main</thread><thread id=\"p1.2\" core=\"1\"/></threads>")
MEMORY_MAP = ("l<?xml version=\"1.0\"?><memory-map>"
              "<memory type=\"ram\" start=\"0\" length=\"0x400000\"/>"
              "<memory type=\"flash\" start=\"0x400000\" length=\"0x1000\">"
              "<property name=\"blocksize\">0x100</property></memory>"
              "<memory type=\"rom\" start=\"0x800000\" length=\"0x100\"/>"
              "</memory-map>")
OSDATA = ("l<?xml version=\"1.0\"?><osdata type=\"processes\"><item>"
          "<column name=\"pid\">1</column><column name=\"user\">root"
          "</column><column name=\"command\">init</column></item></osdata>")
TYPES = ("l<?xml version=\"1.0\"?><osdata type=\"types\"><item>"
         "<column name=\"Type\">processes</column><column name=\"Description"
         "\">Listing of all processes</column></item></osdata>")
LIBRARIES = ("l<library-list><library name=\"/lib/libc.so.6\">"
             "<segment address=\"0x7ffff7a00000\"/></library></library-list>")
AUXV = b"l" + escape(bytes.fromhex(
    "0600000000000000" "0010000000000000"
    "0900000000000000" "0010400000000000"
    "0000000000000000" "0000000000000000"))

SUPPORTED = ("PacketSize=3fff;QStartNoAckMode+;qXfer:features:read+;"
             "qXfer:auxv:read+;qXfer:memory-map:read+;qXfer:osdata:read+;"
             "qXfer:threads:read+;qXfer:siginfo:read+;qXfer:siginfo:write+;"
             "multiprocess+;ConditionalBreakpoints+;TracepointSource+;"
             "QPassSignals+;QProgramSignals+;ReverseStep+;ReverseContinue+;"
             "QNonStop+;StaticTracepoints+;InstallInTrace+;"
             "qXfer:libraries:read+;Qbtrace:off+;Qbtrace:bts+;"
             "qXfer:btrace:read+;QAgent+;QTBuffer:size+")

# The start-up sequence of a stub with one stopped thread, after which
# the program is taken over: registers and memory around the pc.
START_UP_REPLIES = [
    SUPPORTED, "OK",                      # qSupported, QStartNoAckMode
    TDESC,                                # qXfer:features:read
    "T0;tnotrun:0", "l",                  # qTStatus, qTfV
    "T05thread:p1.1;06:0010000000000000;07:f0ef000000000000;"
    "10:0010400000000000;",               # ?
    THREADS,                              # qXfer:threads:read
    "OK",                                 # Hc-1
    "OK",                                 # qSymbol::
    "T0;tnotrun:0", "l",                  # qTStatus, qTfP
    "OK", X86_64_G,                       # Hgp1.1, g
    "0" * 64, "0" * 64, "0" * 64,         # memory
]


def seeds():
    out = []

    def add(name, request, flags, data):
        out.append((name, REQUESTS.index(request), flags, data))

    # Framing, checksums, run-length encoding and notifications.
    add("frames-1", "frames", 0, b"$OK#9a$T05#B9xx+$OK#9a")
    add("frames-2", "frames", 0, frame("a*!") + frame("0* ")
        + b"$OK#00" + frame("OK") + b"$O$OK#9a" + frame("OK"))
    add("frames-3", "frames", 0, frame("*!") + frame("a*\035"))
    add("frames-4", "frames", NOACK, b"$S05#zz" + frame("x" * 600 + "*z"))
    add("frames-5", "frames", 0, frame("Stop:S05", b"%") + frame("OK")
        + frame("Stop:S05", b"%") + frame("Stop:S05", b"%") + frame("OK"))
    add("frames-6", "frames", HANGUP | DEBUG, b"$O")
    add("frames-7", "frames", NOACK | DEBUG, frame(escape(b"a}#$*b")))
    add("acks-1", "acks", 0, b"+" + frame("OK") + b"--+" + frame("E01")
        + b"----")
    add("acks-2", "acks", DEBUG, b"---" + frame("Stop:T05thread:1;", b"%")
        + b"---+" + frame("OK") + b"junk+" + frame("T05"))
    add("acks-3", "acks", 0, frame("OK") + b"junk+" + frame("OK") + b"$a*"
        + b"+" + frame("S05"))
    add("noisy-1", "noisy", NOACK, replies(
        "O6869", "OK", "qRelocInsn:1000;2000", "OK", "qRelocInsn:1000",
        "E10", "E1a", "E22", "E.some error", ""))
    add("qSupported-1", "qSupported", NOACK, replies(SUPPORTED, "x" * 4000))
    add("qSupported-2", "qSupported", 0, b"+" + frame(
        "PacketSize=4000;qXfer:features:read+;QStartNoAckMode+;"
        "multiprocess-;foo+;bar"))
    add("qSupported-3", "qSupported", NOACK, replies(
        "PacketSize=5000;PacketSize+;PacketSize=zz;a+;;b+;"
        "QStartNoAckMode=1;qXfer:auxv:read?"))
    add("qSupported-4", "qSupported", NOACK, replies("E01"))
    add("stop-replies-1", "stop replies", NOACK, replies(
        "T05thread:p1.2;core:3;", "T0bwatch:1000;thread:p2a.-1;",
        "T05library:;", "T05replaylog:end;", "S02", "W00", "W00;process:2a",
        "W07;", "X9f", "Q", "T0506:0011223344556677;07:00;thread:1;",
        "T05awatch:2000;rwatch:3000;create:;syscall_entry:3c;"))
    add("stop-replies-2", "stop replies", NOACK | MULTIPROCESS, replies(
        "W00;bogus", "W00x", "T05thread", "T05thread:1", "T05thread:pz",
        "T0510:00;", "T05zz:1;", "X09;process:-1"))
    add("thread-ids-1", "thread ids", NOACK, replies(
        "p1f.-1", "a,b", "p-1.0", "-1", "pffffffffffffffff.1", "p1", "0"))
    add("objects-1", "objects", NOACK, replies(
        "m<target><arch", "itecture>i386:x86-64</architecture></target>",
        "l", AUXV.decode("latin-1"), LIBRARIES, MEMORY_MAP, THREADS, OSDATA))
    add("objects-2", "objects", NOACK, replies(
        "m", "zzz", "E01", "", "l}]}\x03", "mabc", "l"))
    add("host-io-1", "host I/O", NOACK, replies(
        "F5", "F3;a}]b", "F7", "F7;/bin/sh", "F0", "F0"))
    add("host-io-2", "host I/O", NOACK, replies(
        "F-1,2", "F4;ab", "F1;", "F9;/bin/sh", "Fzz", "F5;abc"))
    add("host-io-3", "host I/O", NOACK, replies(
        "E01", "", "F-1,zz", "F100;" + "a" * 255, "F-1,58", "F1,2;x"))

    # The whole start-up: with no-ack mode negotiated, and with acks.
    add("connect-1", "connect", START_UP | HANGUP,
        b"+" + frame(START_UP_REPLIES[0]) + b"+"
        + frame(START_UP_REPLIES[1]) + replies(*START_UP_REPLIES[2:]))
    add("connect-2", "connect", START_UP | HANGUP,
        replies("", "", "S05", "", "", "OK", "QC1", "", "00" * 200, ack=True))
    add("connect-3", "connect", START_UP | EXTENDED | HANGUP,
        replies("QStartNoAckMode+", "OK") + replies(
            "OK", "T1;tnotrun:0;tframes:0;tcreated:0;tfree:100;tsize:200;"
            "circular:1;disconn:0;username:" + hexs("me") + ";notes:"
            + hexs("n") + ";starttime:1;stoptime:2",
            "1:$tv:5:fuzz", "l", "W00"))
    add("connect-4", "connect", START_UP | NON_STOP | HANGUP,
        replies("QStartNoAckMode+;QNonStop+;multiprocess+", "OK") + replies(
            "OK", "OK", "mp1.1,p1.2", "l", "", "T05thread:p1.1;", "OK",
            "OK", "QCp1.1", "", "OK"))
    add("connect-5", "connect", START_UP | HANGUP, replies(
        "qXfer:features:read+;QStartNoAckMode+", "OK") + replies(
            "m<target version=\"1.0\"><architecture>i386:x86-64"
            "</architecture><xi:include href=\"extra.xml\"/>",
            "l</target>",
            "l<feature name=\"org.zorv.kez.i386.core\"><reg name=\"rax\" "
            "bitsize=\"64\" type=\"int64\"/></feature>",
            "", "S05", "", "", "OK", "QC1", "TextSeg=0", "OK"))

    # Requests on a bare connection (no-ack mode, one stopped thread).
    add("threads-1", "threads", NOACK, replies(
        "mp1.1,p1.2", "m3", "l", "OK", "OK", "6d61696e", ""))
    add("threads-2", "threads", NOACK | MULTIPROCESS, replies(THREADS))
    add("threads-3", "threads", NOACK, replies(
        "", "QM0100000000000000000000000000000001"
        "00000000000000000000000000000002",
        "QM0110000000000000000000000000000002", "", "",
        "qP0000001f0000000000000001"
        "000000011000000000000001"
        "00000002010"
        "000000080461626364"))
    add("registers-1", "registers", NOACK, replies(
        "OK", X86_64_G, "0" * 64, "0" * 64))
    add("registers-2", "registers", NOACK, replies(
        "OK", "E01", "xxxxxxxx" + "00" * 100, "00112233", "", "0011", "x"))
    add("registers-3", "registers", NOACK | I386, replies(
        "OK", I386_G, "0" * 64))
    add("register-write-1", "register write", NOACK, replies(
        "OK", X86_64_G, "OK", "", "OK", "E01"))
    add("memory-1", "memory", NOACK, replies(
        "OK", "00112233445566778899aabbccddeeff" * 4, "61626300", "E01",
        "0011zz"))
    add("memory-2", "memory", NOACK, replies("OK", "0", "", "x"))
    add("memory-write-1", "memory write", NOACK, replies(
        "OK", "", X86_64_G, "", "", "OK", "OK", "OK", "OK", "OK", "", "E01",
        "OK"))
    add("memory-write-2", "memory write", NOACK, replies(
        "OK", "", "00", "", "", "OK", "OK", "OK"))
    add("description-1", "description", NOACK, replies(
        TDESC, "OK", X86_64_G))
    add("description-2", "description", NOACK, replies(
        "m<target><architecture>i386</architecture><feature name=\"a\">"
        "<vector id=\"v\" type=\"int8\" count=\"16\"/><union id=\"u\">"
        "<field name=\"f\" type=\"v\"/></union><reg name=\"r\" "
        "bitsize=\"128\" type=\"u\"/></feature></target>", "l",
        "OK", I386_G))
    add("memory-map-1", "memory map", NOACK, replies(MEMORY_MAP))
    add("auxv-1", "auxv", NOACK, replies(AUXV.decode("latin-1")))
    add("osdata-1", "osdata", NOACK, replies(TYPES, OSDATA))
    add("siginfo-1", "siginfo", NOACK, replies(
        "OK", "l" + escape(bytes(range(128))).decode("latin-1")))
    add("remote-files-1", "remote files", NOACK, replies(
        "F5", "F3;abc", "F0", "F0", "F6", "F10", "F0", "F0", "F0"))
    add("remote-files-2", "remote files", NOACK, replies(
        "F-1,2", "F5", "F-1,1c", "F0", "F-1,9"))
    # An ELF header of x86-64 with no sections.
    elf = (b"\x7fELF\x02\x01\x01" + bytes(9) + b"\x03\x00\x3e\x00"
           + b"\x01\x00\x00\x00" + bytes(24) + b"\x00" * 4
           + b"\x40\x00\x38\x00\x00\x00\x40\x00\x00\x00\x00\x00")
    add("remote-object-file-1", "remote object file", NOACK, replies(
        "F5", b"F%x;" % 64 + escape(elf[:64]), "F0", "F0"))
    add("fileio-1", "File-I/O", NOACK, replies(
        "Fisatty,1", "Fopen,1000/8,0,0", "OK", "2f746d702f7800",
        "Fwrite,1,2000,4", "OK", "68690a00", "Fread,0,2000,10", "OK",
        "Fgettimeofday,3000,0", "OK", "OK", "Fsystem,0/0",
        "Fstat,1000/8,3000", "OK", "2f746d702f7800", "Ffstat,1,3000", "OK",
        "OK", "Flseek,1,0,0", "Fclose,7", "Funlink,1000/8", "OK",
        "2f746d702f7800", "Frename,1000/8,1000/8"))
    add("continue-1", "continue", NOACK, replies(
        "OK", X86_64_G, "vCont;c;C;s;S;t;r", "O6869",
        "T05thread:1;", "OK", X86_64_G, "00" * 32, "S05"))
    add("continue-2", "continue", NOACK, replies(
        "OK", X86_64_G, "", "OK", "Fwrite,1,2000,3", "OK", "616263",
        "W00"))
    add("continue-3", "continue", NOACK, replies(
        "OK", X86_64_G, "vCont;c;C;s;S", "X09"))
    add("continue-4", "continue", NOACK | MULTIPROCESS, replies(
        "OK", X86_64_G, "vCont;c;C;s;S", "E01", "", "T05thread:p1.2;", "OK",
        X86_64_G))
    add("breakpoints-1", "breakpoints", NOACK, replies(
        "OK", X86_64_G, "OK", "OK", "OK", "", "OK", "OK",
        "T05thread:1;", "OK", "OK", "OK"))
    add("breakpoints-2", "breakpoints", NOACK, replies(
        "OK", X86_64_G, "E01", "E.no room.", "", "OK"))
    add("trace-status-1", "trace status", NOACK, replies(
        "T1;tnotrun:0;tframes:5;tcreated:6;tfree:100;tsize:200;circular:1;"
        "disconn:1;username:" + hexs("user") + ";notes:" + hexs("notes")
        + ";starttime:5;stoptime:6", "V1:2"))
    add("trace-status-2", "trace status", NOACK, replies(
        "T0;tstop:" + hexs("why") + ":3"))
    add("trace-status-3", "trace status", NOACK, replies(
        "T0;terror:" + hexs("bad") + ":1"))
    add("trace-upload-1", "trace upload", NOACK, replies(
        "T0;tnotrun:0", "3:$tv:5:" + hexs("fuzz"), "l",
        "T1;tnotrun:0", "T1:401000:E:0:0", "T1:401000:E:0:0:X3,220001",
        "A1:401000:M0,8", "S1:401000:R01", "Z1:401000:at:0:7:"
        + hexs("*0x1000"), "l", "V1:2"))
    add("trace-frames-1", "trace frames", NOACK, replies(
        "T1;tframes:1", "F0T1", "l<traceframe-info><memory start=\"0x601000"
        "\" length=\"0x4\"/></traceframe-info>", "OK", "00112233",
        "F1T1", "F-1"))
    add("trace-frames-2", "trace frames", NOACK, replies(
        "T1", "Fzz", "FT", "F5T", "OKOK", "x"))
    add("trace-save-1", "trace save", NOACK, replies(
        "T1;tframes:1", "l", "l", "T1:401000:E:0:0", "l", "00112233", "l"))
    add("trace-variables-1", "trace variables", NOACK, replies(
        "T1", "V5", "T1", "V1f"))
    add("static-markers-1", "static markers", NOACK, replies(
        "m401000:" + hexs("app:bump") + ":" + hexs("extra") + ",402000:"
        + hexs("app:other"), "l"))
    add("static-markers-2", "static markers", NOACK, replies(
        "mzz", "m401000", "E.no markers today"))
    add("monitor-1", "monitor", NOACK, replies(
        "O" + hexs("monitor says hi\n"), hexs("done\n"), "OK"))
    add("monitor-2", "monitor", NOACK, replies("", "E01", "OK"))
    add("search-1", "search", NOACK, replies("1,401005", "0", "E01", ""))
    add("detach-1", "detach", NOACK | MULTIPROCESS, replies("OK"))
    add("detach-2", "detach", NOACK, replies(""))
    add("kill-1", "kill", NOACK | EXTENDED, replies("OK"))
    add("kill-2", "kill", NOACK | EXTENDED, replies("", "OK"))
    add("run-1", "run", NOACK, replies(
        "T05thread:1;", "OK", X86_64_G, "00" * 32))
    add("run-2", "run", NOACK, replies("E01"))
    add("attach-1", "attach", NOACK, replies(
        "T05thread:5;", "QC5", "OK", X86_64_G))
    add("attach-2", "attach", NOACK, replies("E01", ""))
    return out


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for name, request, flags, data in seeds():
        if isinstance(data, str):
            data = data.encode("latin-1")
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(bytes([request, flags]) + data)


if __name__ == "__main__":
    main()
