"""Turns the decoder fixtures (made by Python's lzma and zlib modules and by
bsdtar) into the seed corpus of the decoder harness: the decoder's byte, the
length of its properties, the properties and the packed stream."""
import os
import sys

CODERS = {"lzma": 0, "lzma2": 1, "ppmd": 2, "deflate": 3, "bcj_lzma": 4, "copy": 6}
MAX_PACKED = 8192


def main():
    fixtures, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(fixtures, "manifest.txt")) as f:
        for line in f:
            parts = line.split()
            if len(parts) != 6:
                continue
            coder, name, props, packed, _expected, _flags = parts
            if coder not in CODERS or "," in packed:
                continue
            with open(os.path.join(fixtures, packed), "rb") as fh:
                data = fh.read()
            if len(data) > MAX_PACKED:
                continue
            props = bytes.fromhex(props) if props != "-" else b""
            # Sized output, input in one piece.
            seed = bytes([CODERS[coder] | 8, len(props)]) + props + data
            with open(os.path.join(out, "%s.%s" % (coder, name)), "wb") as fh:
                fh.write(seed)


if __name__ == "__main__":
    main()
