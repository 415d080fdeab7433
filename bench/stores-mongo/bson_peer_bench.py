"""The anchor side of bson_bench: encodes and decodes the documents in the
file given (back-to-back BSON) with python3-bson's C extension, PASSES
times over all of them each round, and for each line read on standard input
runs one round and prints "encode-MB/s decode-MB/s" on a line of its own.
Ends at the end of its input.

The extension's own functions are called, not the Python wrappers around
them: encoding calls its encoder once a document (there is no call that
encodes many), decoding calls its decoder of back-to-back documents once a
pass over the whole file, so that the extension's loop does the work of
the loop over the documents.

    bson_peer_bench.py FILE PASSES
"""
import sys
import time

import bson
from bson.codec_options import DEFAULT_CODEC_OPTIONS

assert bson.has_c(), "python3-bson-ext is not installed"
cbson = bson._cbson
data = open(sys.argv[1], "rb").read()
passes = int(sys.argv[2])
docs = cbson.decode_all(data, DEFAULT_CODEC_OPTIONS)
assert b"".join(cbson._dict_to_bson(d, False, DEFAULT_CODEC_OPTIONS)
                for d in docs) == data, "the documents do not encode back"
size = len(data) * passes


def encode():
    """MB/s of encoding every document, all passes."""
    encoder, options = cbson._dict_to_bson, DEFAULT_CODEC_OPTIONS
    start = time.perf_counter()
    for _ in range(passes):
        for doc in docs:
            encoder(doc, False, options)
    return size / (time.perf_counter() - start) / 1e6


def decode():
    """MB/s of decoding the whole file, all passes."""
    decoder, options = cbson.decode_all, DEFAULT_CODEC_OPTIONS
    start = time.perf_counter()
    for _ in range(passes):
        decoder(data, options)
    return size / (time.perf_counter() - start) / 1e6


for _ in sys.stdin:
    e = encode()
    d = decode()
    print(f"{e:.3f} {d:.3f}", flush=True)
