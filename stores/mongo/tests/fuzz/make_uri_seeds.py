"""Writes the seed corpus of the URI harness: the URIs of the URI and
connection tests, each behind the byte that chooses the parse flags, and
a few base and reference pairs joined by a NUL."""
import os
import sys

STRICT, NO_IRI, PASSWORD, AUTH_PARAMS, NON_DNS, DECODE_STRICT = (
    1, 4, 8, 16, 32, 128)
SEMICOLON_PARAMS, CASE_INSENSITIVE_PARAMS = 2, 64

URIS = [
    (0, "mongodb://a,b:27018/db?x=1"),
    (0, "http://h:70000/"),
    (0, "http://h:12x/"),
    (0, "http://[host]/"),
    (0, "relative/path"),
    (STRICT, "http://h/a%zz"),
    (DECODE_STRICT, "http://h/a?%ff"),
    (NO_IRI, "http://h%C3%A9/"),
    (0, "http://%31%32%37.0.0.1/"),
    (0, "HTTP://Host/%41"),
    (0, " http://h/a b "),
    (0, "http://h/a%ffb%"),
    (0, "http://h%C3%A9.example/"),
    (0, "http://u@v@h/"),
    (STRICT, "http://u@v@h/"),
    (0, "http://[::1]:5/"),
    (PASSWORD | AUTH_PARAMS, "mongodb://us%40r:p%3Aw;mech=x@h/"),
    (0, "mongodb://u:p@h/"),
    (0, "x://u%20@h:/p%2F?q#f#g"),
    (0, "http://h;x/y"),
    (0, "HTTP://example.org/x"),
    (0, "file:/x"),
    (NON_DNS | CASE_INSENSITIVE_PARAMS, "mongodb://a/"),
    (NON_DNS, "mongodb://h/?replicaSet=RS0&slaveOk=true"),
    (NON_DNS, "mongodb://h/?slaveok=no"),
    (NON_DNS, "mongodb://h/?slaveok=true&odd"),
    (NON_DNS, "mongodb://a:1,b:2/"),
    (SEMICOLON_PARAMS | CASE_INSENSITIVE_PARAMS, "http://h/?A=1;a=2;c=3"),
    (0, "http://h/?a=1&b=%32"),
    (0, "http://h/?a=1&&b=2"),
    (0, "http://other:8080/#top"),
    (STRICT | NO_IRI | DECODE_STRICT, "https://[fe80::1%25eth0]:443/p?q=%C3%A9#x"),
]

PAIRS = [
    ("http://h/a/b?bq", "c"),
    ("http://h/a/b?bq", ""),
    ("http://h/a/b?bq", "?q"),
    ("http://h/a/b?bq", "/x/./y/../z"),
    ("http://h/a/b?bq", "../../../d"),
    ("http://h/a/b?bq", "http://h/a/./b/."),
    ("http://h/a/b?bq", "//g/a/b/../c"),
    ("http://h/a/b?bq", "/a/b/.."),
    ("http://h/a/b?bq", "/.."),
    ("mongodb://u@h:1/db", "coll#f"),
]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for i, (flags, text) in enumerate(URIS):
        with open(os.path.join(out, "uri%d" % i), "wb") as f:
            f.write(bytes([flags]) + text.encode())
    for i, (base, ref) in enumerate(PAIRS):
        with open(os.path.join(out, "pair%d" % i), "wb") as f:
            f.write(b"\0" + base.encode() + b"\0" + ref.encode())


main()
