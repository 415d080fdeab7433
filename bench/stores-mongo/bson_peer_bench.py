"""Encodes and decodes the documents in the file given (back-to-back BSON)
with python3-bson's C extension and prints "encode MB/s decode MB/s"."""
import sys
import time

import bson

assert bson.has_c(), "python3-bson-ext is not installed"
data = open(sys.argv[1], "rb").read()
rounds = int(sys.argv[2])
docs = bson.decode_all(data)
size = len(data) * rounds

start = time.perf_counter()
for _ in range(rounds):
    for d in docs:
        bson.encode(d)
encode = size / (time.perf_counter() - start) / 1e6

raw = [bson.encode(d) for d in docs]
start = time.perf_counter()
for _ in range(rounds):
    for r in raw:
        bson.decode(r)
decode = size / (time.perf_counter() - start) / 1e6
print(f"{encode:.1f} {decode:.1f}")
