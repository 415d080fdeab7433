"""Writes the BSON harness's seed corpus with an independent producer:
Python's bson module encodes documents of every element type, and each
document is also written behind a wire-message kind byte."""
import datetime
import os
import re
import sys

import bson

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
docs = [
    {},
    {"a": 1, "b": 2.5, "c": "text", "d": True, "e": None},
    {"nested": {"x": [1, 2, {"y": "z"}]}, "big": 2 ** 40},
    {"when": datetime.datetime(2020, 1, 2, 3, 4, 5,
                               tzinfo=datetime.timezone.utc)},
    {"id": bson.ObjectId(b"0123456789ab"), "re": re.compile("a+b", re.I)},
    {"bin": bson.Binary(b"\x00\x01\x02"), "s\u00e9": "\u00e9t\u00e9"},
]
for i, d in enumerate(docs):
    data = bson.encode(d)
    with open(os.path.join(out, "doc%d" % i), "wb") as f:
        f.write(data)
    with open(os.path.join(out, "msg%d" % i), "wb") as f:
        f.write(bytes([i % 8]) + data)
