"""The anchor side of bson_bench: encodes and decodes the documents in the
file given (back-to-back BSON) with python3-bson's C extension, PASSES
times over all of them each round, and for each line read on standard input
runs one round and prints "encode-MB/s decode-MB/s" on a line of its own.
Ends at the end of its input.

    bson_peer_bench.py FILE PASSES
"""
import sys
import time

import bson

assert bson.has_c(), "python3-bson-ext is not installed"
data = open(sys.argv[1], "rb").read()
passes = int(sys.argv[2])
docs = bson.decode_all(data)
raw = [bson.encode(d) for d in docs]
size = len(data) * passes


def rate(work, items):
    """MB/s of WORK over ITEMS, all passes."""
    start = time.perf_counter()
    for _ in range(passes):
        for item in items:
            work(item)
    return size / (time.perf_counter() - start) / 1e6


def encode():
    return rate(bson.encode, docs)


def decode():
    return rate(bson.decode, raw)


for _ in sys.stdin:
    e = encode()
    d = decode()
    print(f"{e:.3f} {d:.3f}", flush=True)
