#!/usr/bin/python3
"""Makes the packed data of the decode-speed benchmark from real files.

Usage: make_decode_data.py OUT_DIR MB

Writes into OUT_DIR a tar of about MB megabytes of system files
(system_files.py) and that tar packed by independent producers, in the
forms the installer's decoders read:

  data.tar          the unpacked bytes
  data.lzma         raw LZMA with end mark (Python's lzma; lc 3, lp 0,
                    pb 2, 16 MiB window)
  data.lzma2        raw LZMA2, 16 MiB window (Python's lzma)
  data.deflate      raw Deflate, level 6 (Python's zlib)
  data.bcj.lzma2    the x86 branch converter before LZMA2 (Python's lzma)
  ppmd.7z           a 7z archive of data.tar packed with PPMd by bsdtar
  bcj2.7z           a 7z archive of data.tar split into the four BCJ2
                    streams by the encoder of the installer's test
                    fixtures, the main, call and jump streams packed with
                    Python's lzma, in the coder layout that bsdtar reads
  info.txt          one line on the selection and the packed sizes

Data already in OUT_DIR for the same MB is kept.
"""
import concurrent.futures
import lzma
import os
import subprocess
import sys
import zlib

sys.dont_write_bytecode = True  # nothing left in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "installer", "tests", "fixtures"))
import system_files  # noqa: E402
import gen_archives as ga  # noqa: E402
from gen_fixtures import bcj2_encode  # noqa: E402

WINDOW = 1 << 24
OUTPUTS = ("data.tar", "data.lzma", "data.lzma2", "data.deflate", "data.bcj.lzma2", "ppmd.7z",
           "bcj2.7z")


def lzma1(data):
    f = {"id": lzma.FILTER_LZMA1, "preset": 6, "dict_size": WINDOW, "lc": 3, "lp": 0, "pb": 2}
    return lzma.compress(data, format=lzma.FORMAT_RAW, filters=[f])


def lzma2(data, extra=()):
    filters = list(extra) + [{"id": lzma.FILTER_LZMA2, "preset": 6, "dict_size": WINDOW}]
    return lzma.compress(data, format=lzma.FORMAT_RAW, filters=filters)


def deflate(data):
    c = zlib.compressobj(6, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


def ppmd_7z(out_dir):
    arc = os.path.join(out_dir, "ppmd.7z")
    if os.path.exists(arc):
        os.remove(arc)
    # The archive's format follows from its name's ".7z" suffix (-a).
    subprocess.run(["bsdtar", "-a", "-cf", arc, "--options", "compression=ppmd",
                    "-C", out_dir, "data.tar"], check=True)
    with open(arc, "rb") as fh:
        return fh.read()


def bcj2_7z(data):
    """One folder: LZMA for the jump, call and main streams, then BCJ2,
    whose inputs 3..6 take main, call, jump and the stored range-coder
    flags; the pack streams come main, flags, call, jump.  Calls and jumps
    are converted when they land inside the data, as an encoder for
    programs does."""
    n = len(data)
    main_s, call_s, jump_s, rc_s = bcj2_encode(data, lambda rel, pos: (rel + pos + 4) & 0xFFFFFFFF < n)
    packed_main, props_main = ga.lzma1(main_s, WINDOW)
    packed_call, props_call = ga.lzma1(call_s)
    packed_jump, props_jump = ga.lzma1(jump_s)
    folder = ga.Folder([(ga.M_LZMA, props_jump, 1, 1), (ga.M_LZMA, props_call, 1, 1),
                        (ga.M_LZMA, props_main, 1, 1), (ga.M_BCJ2, b"", 4, 1)],
                       [(5, 0), (4, 1), (3, 2)], [2, 6, 1, 0],
                       [len(jump_s), len(call_s), len(main_s), n],
                       [packed_main, rc_s, packed_call, packed_jump], [("data.tar", data)])
    return ga.archive([folder])


def main():
    out_dir, mb = sys.argv[1], int(sys.argv[2])
    os.makedirs(out_dir, exist_ok=True)
    info_path = os.path.join(out_dir, "info.txt")
    stamp = "mb %d\n" % mb
    if os.path.exists(info_path) and all(os.path.exists(os.path.join(out_dir, f)) for f in OUTPUTS):
        with open(info_path) as fh:
            lines = fh.readlines()
        if lines and lines[0] == stamp:
            sys.stdout.write(lines[1])
            return

    files = system_files.select(mb * 1000 * 1000)
    tar_path = os.path.join(out_dir, "data.tar")
    system_files.write_tar(tar_path, files)
    with open(tar_path, "rb") as fh:
        data = fh.read()

    # Python's coders and bsdtar give up the interpreter lock while they
    # work, so the forms are made side by side.
    jobs = {
        "data.lzma": lambda: lzma1(data),
        "data.lzma2": lambda: lzma2(data),
        "data.deflate": lambda: deflate(data),
        "data.bcj.lzma2": lambda: lzma2(data, [{"id": lzma.FILTER_X86}]),
        "ppmd.7z": lambda: ppmd_7z(out_dir),
        "bcj2.7z": lambda: bcj2_7z(data),
    }
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        futures = {name: pool.submit(job) for name, job in jobs.items()}
        sizes = {}
        for name, fut in futures.items():
            blob = fut.result()
            sizes[name] = len(blob)
            if name != "ppmd.7z":
                with open(os.path.join(out_dir, name), "wb") as fh:
                    fh.write(blob)

    line = ("data: %d files, tar %.1f MB; packed MB: LZMA %.1f, LZMA2 %.1f, Deflate %.1f, "
            "BCJ+LZMA2 %.1f, PPMd 7z %.1f, BCJ2 7z %.1f\n"
            % (len(files), len(data) / 1e6, sizes["data.lzma"] / 1e6, sizes["data.lzma2"] / 1e6,
               sizes["data.deflate"] / 1e6, sizes["data.bcj.lzma2"] / 1e6, sizes["ppmd.7z"] / 1e6,
               sizes["bcj2.7z"] / 1e6))
    with open(info_path, "w") as fh:
        fh.write(stamp + line)
    sys.stdout.write(line)


if __name__ == "__main__":
    main()
