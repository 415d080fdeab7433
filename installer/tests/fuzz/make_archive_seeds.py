"""Makes small 7z archives with bsdtar, one per compression method it
offers, as seeds of the archive reader's harness: headers encoded with each
method, a symbolic link, an empty file, an empty directory and a name
outside ASCII.  Usage: make_archive_seeds.py OUT_DIR"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

METHODS = ["store", "deflate", "bzip2", "lzma1", "lzma2", "ppmd"]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rnd = random.Random(3)
    src = tempfile.mkdtemp(prefix="jamorin-seeds-")
    try:
        os.makedirs(os.path.join(src, "d", "e"))
        os.makedirs(os.path.join(src, "emptydir"))
        with open(os.path.join(src, "d", "a.txt"), "wb") as fh:
            fh.write(b"hello world " * 300)
        with open(os.path.join(src, "d", "e", "b.bin"), "wb") as fh:
            fh.write(rnd.randbytes(3000))
        open(os.path.join(src, "empty"), "wb").close()
        with open(os.path.join(src, "\u044e\u043d\u0438\u043a\u043e\u0434.txt"), "wb") as fh:
            fh.write(b"x" * 100)
        os.symlink("d/a.txt", os.path.join(src, "link"))
        for method in METHODS:
            # -a takes the archive format from the ".7z" suffix.
            subprocess.run(["bsdtar", "-a", "--options", "compression=" + method,
                            "-cf", os.path.join(out, "bsdtar-%s.7z" % method), "."], cwd=src, check=True)
    finally:
        shutil.rmtree(src)


if __name__ == "__main__":
    main()
