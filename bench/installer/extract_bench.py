#!/usr/bin/env python3
"""Extraction speed of the installer against bsdtar -x on the same LZMA2
7z archive of many real files: about MB megabytes of files from
/usr/share, /usr/lib/x86_64-linux-gnu and /usr/bin (system_files.py),
packed by bsdtar.

Usage: extract_bench.py JAMORIN [--mb 200]
The installer (the program with a configuration block and the archive
behind it, run with -y) and bsdtar -x extract into fresh folders in turn,
BENCH_ROUNDS rounds (7 by default); prints best and median MB/s of
unpacked data for both with the ratios (goal: within 1.2x).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing left in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import rounds  # noqa: E402
import system_files  # noqa: E402


def timed(cmd, **kw):
    start = time.perf_counter()
    subprocess.run(cmd, check=True, **kw)
    return time.perf_counter() - start


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("jamorin")
    ap.add_argument("--mb", type=int, default=200)
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="jamorin-bench-")
    try:
        files = system_files.select(args.mb * 1000 * 1000)
        unpacked = sum(os.path.getsize(f) for f in files)
        listing = os.path.join(work, "files.txt")
        with open(listing, "w") as fh:
            fh.write("".join(f.lstrip("/") + "\n" for f in files))
        arc = os.path.join(work, "payload.7z")
        subprocess.run(["bsdtar", "-a", "-cf", arc, "--options", "compression=lzma2", "-C", "/",
                        "-T", listing], check=True)
        out_ours = os.path.join(work, "ours")
        out_peer = os.path.join(work, "peer")
        cfg = (";!@Install@!UTF-8!\nInstallPath=\"%s\"\nGUIMode=\"2\"\n;!@InstallEnd@!\n" % out_ours).encode()
        setup = os.path.join(work, "setup")
        with open(setup, "wb") as fh:
            for part in (open(args.jamorin, "rb").read(), cfg, open(arc, "rb").read()):
                fh.write(part)
        os.chmod(setup, 0o755)
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        mb = unpacked / 1e6

        def ours():
            shutil.rmtree(out_ours, ignore_errors=True)
            return mb / timed([setup, "-y"], env=env)

        def peer():
            shutil.rmtree(out_peer, ignore_errors=True)
            os.makedirs(out_peer)
            return mb / timed(["bsdtar", "-xf", arc, "-C", out_peer])

        n = rounds.count()
        ours_rates, peer_rates = rounds.interleave(n, ours, peer)
        # Both sides must have written every file whole.
        for f in files[::max(1, len(files) // 200)]:
            rel = f.lstrip("/")
            for root in (out_ours, out_peer):
                with open(os.path.join(root, rel), "rb") as a, open(f, "rb") as b:
                    if a.read() != b.read():
                        sys.exit("%s differs under %s" % (rel, root))
        print("unpacked %.1f MB in %d files, archive %.1f MB; %d rounds; anchor: bsdtar -x"
              % (mb, len(files), os.path.getsize(arc) / 1e6, n))
        rounds.print_header("MB/s of unpacked data")
        rounds.print_row("installer / bsdtar -x", ours_rates, peer_rates, higher_is_better=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
