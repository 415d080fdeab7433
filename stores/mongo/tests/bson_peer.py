"""Independent BSON peer for the library's tests.

"encode" prints one line per case: the name and the hex bytes that this
module writes for it.  "strings" prints the documents whose texts hold
U+0000, which the library's own append calls cannot write, one line each:
the name, the hex bytes, and the hex of each text value's UTF-8 bytes in
the order a depth-first walk meets them, separated by commas.  "check" reads such lines from standard input, decodes
each with this module, compares the result with the case's value and writes
it back; it prints "ok NAME" or "bad NAME ..." per line.
"""
import datetime
import sys

import bson
from bson.codec_options import CodecOptions
from bson.int64 import Int64
from bson.objectid import ObjectId
from bson.regex import Regex
from bson.son import SON

UTC = datetime.timezone.utc
OPTIONS = CodecOptions(document_class=SON, tz_aware=True, tzinfo=UTC)

CASES = [
    ("empty", SON()),
    ("double", SON([("d", 1.5), ("neg", -0.25), ("big", 1e20)])),
    ("string", SON([("s", "hello"), ("empty", ""), ("utf8", "gr\u00fc\u00dfe \u263a")])),
    ("document", SON([("doc", SON([("a", 1), ("b", SON([("c", "x")]))]))])),
    ("array", SON([("arr", [1, "two", [3.0]])])),
    ("object_id", SON([("_id", ObjectId(bytes(range(12))))])),
    ("boolean", SON([("t", True), ("f", False)])),
    ("date_time", SON([("when", datetime.datetime(2026, 12, 18, 2, 30, 15, 123000, tzinfo=UTC)),
                       ("before", datetime.datetime(1969, 12, 31, 23, 59, 58, 500000, tzinfo=UTC))])),
    ("null", SON([("n", None)])),
    ("regex", SON([("r", Regex("^ab+c$", "im")), ("plain", Regex("x", ""))])),
    ("int32", SON([("i", 1), ("min", -2**31), ("max", 2**31 - 1)])),
    ("int64", SON([("l", Int64(5)), ("min", Int64(-2**63)), ("max", Int64(2**63 - 1))])),
    ("mixed", SON([("name", "k\u00e9y"), ("n", 42), ("tags", ["a", "b"]),
                   ("sub", SON([("x", 1.0), ("ok", True), ("nil", None)])),
                   ("big", Int64(1 << 40))])),
]

# Texts holding U+0000: valid UTF-8 and valid BSON, the NUL inside counted
# in the element's length.
NUL_CASES = [
    ("inner", SON([("s", "x\u0000y")])),
    ("edges", SON([("lead", "\u0000a"), ("trail", "a\u0000"), ("only", "\u0000\u0000"),
                   ("after", "z")])),
    ("utf8", SON([("s", "\u00e9\u0000\u263a\u0000\U0001f600")])),
    ("nested", SON([("doc", SON([("a", "1\u00002")])), ("arr", ["\u0000", "b\u0000c"]),
                    ("n", 7)])),
]


def texts(value):
    """The text values of VALUE, depth first."""
    if isinstance(value, str):
        return [value]
    if isinstance(value, dict):
        return [t for v in value.values() for t in texts(v)]
    if isinstance(value, list):
        return [t for v in value for t in texts(v)]
    return []


def normalise(value):
    """Regex objects compare by identity; compare their parts instead."""
    if isinstance(value, Regex):
        return ("regex", value.pattern, value.flags)
    if isinstance(value, dict):
        return [(k, normalise(v)) for k, v in value.items()]
    if isinstance(value, list):
        return [normalise(v) for v in value]
    return (type(value).__name__, value)


def main():
    cases = dict(CASES)
    if sys.argv[1] == "encode":
        for name, doc in CASES:
            print(name, bson.encode(doc).hex())
        return
    if sys.argv[1] == "strings":
        for name, doc in NUL_CASES:
            data = bson.encode(doc)
            assert bson.decode(data, codec_options=OPTIONS) == doc
            print(name, data.hex(), ",".join(t.encode("utf-8").hex() for t in texts(doc)))
        return
    for line in sys.stdin:
        name, data = line.split()
        raw = bytes.fromhex(data)
        try:
            decoded = bson.decode(raw, codec_options=OPTIONS)
        except Exception as error:  # any refusal is a failure of the case
            print("bad", name, repr(error))
            continue
        if normalise(decoded) != normalise(cases[name]):
            print("bad", name, repr(decoded))
        elif bson.encode(decoded) != raw:
            print("bad", name, "re-encoding differs")
        else:
            print("ok", name)


main()
