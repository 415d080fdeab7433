"""Writes the seed corpora of the editing component's harnesses:
  lexer/   each lexer case's text, headed by its lexer's name;
  search/  patterns, replacements and texts of the find and replace forms;
  xpm/     small images in the XPM text form."""
import os
import sys


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def lexer_seeds(cases, out):
    for name in sorted(os.listdir(cases)):
        if not name.endswith(".txt"):
            continue
        lexer = name[:-4].rsplit(".", 1)[-1]
        with open(os.path.join(cases, name), "rb") as f:
            text = f.read()
        # Folding with every option on, restarted from the second line.
        write(out, name, b"\xff\x03" + lexer.encode() + b"\n" + text)


# (options, code page and range, pattern, replacement, text); options:
# 1 match case, 2 whole word, 4 word start, 8 regular expression, 16 POSIX.
SEARCHES = [
    (1, 0, b"needle", b"", b"hay needle stack needle"),
    (0, 0, b"NEEDLE", b"", b"hay Needle stack"),
    (2, 0, b"ab", b"", b"ab abc ab_ xab ab"),
    (4, 1, b"\xc3\xa9t", b"", b"\xc3\x89t\xc3\xa9 \xc3\xa9t\xc3\xa9"),
    (9, 0, b"\\(a\\)\\(b*\\)c", b"<\\2\\1&>", b"xxabbbc abc"),
    (25, 0, b"(a)(b*)c", b"[\\0|\\1|\\2]\\t", b"xxabbbc abc"),
    (9, 0, b"^[a-z]+$", b"\\n", b"one\ntwo2\nthree\r\nfour"),
    (9, 0, b"\\<w[^ ]*\\>", b"\\\\", b"a word with words"),
    (8, 2, b"[\x82\xa0-\x82\xf1]+", b"", b"\x82\xa0\x82\xa2abc"),
    (25, 1, b"a.*?b|c+$", b"\\9", b"aXXb ccc\na\xe2\x82\xacb"),
    (9, 8 | (3 << 4), b"x\\d\\s\\w\\S", b"", b"ax1 y x2 z\tx3 _"),
]

XPMS = [
    b'/* XPM */\nstatic char *x[] = {\n"4 3 2 1",\n"a c #ff0000",\n". c None",\n'
    b'"a..a",\n".aa.",\n"a..a"};\n',
    b'/* XPM */ {"2 2 3 1" "x c #000000" "y c #00ff00" "  c none" "xy" " x"};',
    b'/* XPM */\n"1 1 1 1"\n"# c #123456"\n"#"\n',
]


def main():
    cases, out = sys.argv[1], sys.argv[2]
    lexer_seeds(cases, os.path.join(out, "lexer"))
    for i, (options, choice, pattern, replacement, text) in enumerate(SEARCHES):
        write(os.path.join(out, "search"), "search%02d" % i,
              bytes([options, choice]) + pattern + b"\0" + replacement + b"\0" + text)
    for i, image in enumerate(XPMS):
        write(os.path.join(out, "xpm"), "image%02d" % i, image)


main()
