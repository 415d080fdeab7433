#!/usr/bin/env python3
"""Extraction speed of the installer against bsdtar -x on the same LZMA2
archive of many files.

Usage: extract_bench.py JAMORIN [--mb 200] [--files 4000]
Prints MB/s of unpacked data for both and the ratio (goal: within 1.2x).
"""
import argparse
import os
import random
import shutil
import subprocess
import tempfile
import time


def make_tree(root, total_mb, files):
    rnd = random.Random(5)
    words = [bytes(rnd.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(rnd.randint(2, 9)))
             for _ in range(5000)]
    per_file = total_mb * 1024 * 1024 // files
    for i in range(files):
        d = os.path.join(root, "d%03d" % (i % 97))
        os.makedirs(d, exist_ok=True)
        size = max(1, int(per_file * rnd.uniform(0.2, 1.8)))
        if i % 4 == 0:
            data = rnd.randbytes(size)  # incompressible
        else:
            parts, n = [], 0
            while n < size:
                w = rnd.choice(words)
                parts.append(w + b" ")
                n += len(w) + 1
            data = b"".join(parts)[:size]
        with open(os.path.join(d, "f%05d.bin" % i), "wb") as fh:
            fh.write(data)


def timed(cmd, **kw):
    start = time.perf_counter()
    subprocess.run(cmd, check=True, **kw)
    return time.perf_counter() - start


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("jamorin")
    ap.add_argument("--mb", type=int, default=200)
    ap.add_argument("--files", type=int, default=4000)
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="jamorin-bench-")
    try:
        src = os.path.join(work, "src")
        make_tree(src, args.mb, args.files)
        unpacked = sum(os.path.getsize(os.path.join(dp, f)) for dp, _, fs in os.walk(src) for f in fs)
        arc = os.path.join(work, "payload.7z")
        subprocess.run(["bsdtar", "-a", "-cf", arc, "--options", "compression=lzma2", "."], cwd=src,
                       check=True)
        out_ours = os.path.join(work, "ours")
        cfg = (";!@Install@!UTF-8!\nInstallPath=\"%s\"\nGUIMode=\"2\"\n;!@InstallEnd@!\n" % out_ours).encode()
        setup = os.path.join(work, "setup")
        with open(setup, "wb") as fh:
            for part in (open(args.jamorin, "rb").read(), cfg, open(arc, "rb").read()):
                fh.write(part)
        os.chmod(setup, 0o755)
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        results = []
        for rnd in range(2):
            shutil.rmtree(out_ours, ignore_errors=True)
            t_ours = timed([setup, "-y"], env=env)
            out_peer = os.path.join(work, "peer")
            shutil.rmtree(out_peer, ignore_errors=True)
            os.makedirs(out_peer)
            t_peer = timed(["bsdtar", "-xf", arc, "-C", out_peer])
            results.append((t_ours, t_peer))
        t_ours = min(r[0] for r in results)
        t_peer = min(r[1] for r in results)
        mb = unpacked / 1e6
        print("unpacked %.1f MB in %d files, archive %.1f MB" % (mb, args.files, os.path.getsize(arc) / 1e6))
        print("installer: %.1f MB/s (%.2f s)" % (mb / t_ours, t_ours))
        print("bsdtar -x: %.1f MB/s (%.2f s)" % (mb / t_peer, t_peer))
        print("ratio (installer time / bsdtar time): %.2f" % (t_ours / t_peer))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
