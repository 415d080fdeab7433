"""Writes the seed corpus of the location harness: locations, printf and
echo text, command arguments and setting values as the unit tests and
the end-to-end tests type them, each prefixed with the byte that chooses
what the harness does with the text (its low three bits) and how (the
bits above: decoding flags, the command, or the setting)."""
import os
import sys

LOCATIONS = [
    "main", "level3", "stack.c:10", "stack.c:level2", "*0x401000",
    "*main", "*main + 4", "*&level1", "+5", "-3", "12", "30, 40",
    "countdown:again", "countdown:done", "countdown:nowhere",
    "level2:again", "countdown:again:+3", "countdown:done:-3",
    "countdown:again:52", "countdown:again:x", "countdown:again:",
    "again:+3", "done:-3", "'stack.c':12", "\"stack.c\":level4",
    "'level5'", "main if 1 > 0", "level4 thread 1", "stack.c:9 task 2",
    "nosuchfile.c:3", "nosuchfn", "$bpnum", "$1", "$_", "level1(int)",
    "-function level3 -line 3", "-function f -line 3 -label l",
    "-[Foo bar:]", "+[Foo(Cat) baz]", "A::b", "stack.c:0", "stack.c:+2",
    "main:3", "countdown:again:-999999",
]
FORMATS = [
    '"plain text\\n"', '"100%% sure"', '"%d|%i|%5d|%-5d|%05d|%+d", 42, -42, 7, 7, 7, 7',
    '"%ld|%lu", 4294967297, -1', '"%lld|%llu|%llx", 1, -1, -1',
    '"%u|%x|%X|%o|%#x", -1, 255, 255, 8, 255', '"%c%c%c", 72, 105, 33',
    '"%8.3x|%-#10x|", 10, 10', '"%f|%.2f|%10.4f|%-10.1f|", 3.14159, 2.675, -1.5, 0.25',
    '"%e|%E|%.3e", 12345.678, 0.000123, 1.0', '"%g|%G|%.10g", 0.0001, 1e20, 1.0/3',
    '"a %d b %f c %x d", 1, 2.5, 3', '"%p", 4096', '"[%-8p]", 16',
    '"%%%p", 255', '"%s", "abc"', '"%ls", L"ab"', '"%lc", 65',
    '"x%Lf", 1.0', '"%Hf %Df %DDf", 1.2df, 1.2dd, 1.2dl', '"%d %d", 1',
    '"hello %% world\\n"', '  "two"  ', 'hello', '"hello', '"a" b',
    '"%d\\n"', '"%5$d", 1', '"%*d", 3, 4', '"%hhd %hd %zd", 1, 2, 3',
    '"\\a\\b\\f\\r\\t\\v\\e\\"\\\\\\101\\x41"', '"%-+ #012.5lld", 7',
]
ECHOES = ["text\\n", "a\\tb\\\\", "trailing\\", "\\101\\102", "  lead",
          "\\e[0m"]
ARGUMENTS = ["42", "42  rest", "-7", "12abc", "12abc next", "abc def",
             "-", "-x", "3-5", "1 3-5 8", "5-5", "2 - 4", "5-3", "-3",
             "1 x 3", "-force", "-force x", "-forcex", "-for", "$1 $$2",
             "$_ $bpnum", "  first second", "0-2147483647"]
# (setting index in the harness's list, text)
SETTINGS = [
    (0, "on"), (0, "off"), (0, "1"), (0, "ye"), (0, "maybe"),
    (1, "auto"), (1, "on"), (1, "-1"), (2, "4294967295"), (2, "unlimited"),
    (2, "0"), (3, "-5"), (3, "unlimited"), (3, "2147483648"), (4, "-1"),
    (4, "0x10"), (5, "4294967295"), (5, "-1"), (6, "unlimited"), (6, "-1"),
    (6, "-2"), (7, "a\\001\"q\\\\"), (8, "a\\nb"), (9, "~/logs/k.txt \t"),
    (10, "~/x  "), (10, ""), (11, "at"), (11, "atx"), (11, "a"),
    (11, "atz more"), (2, "1 + 2"), (3, "$_"),
]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    seeds = []
    for text in LOCATIONS:
        for detail in (0, 1, 2, 4):
            seeds.append((0 | detail << 3, text))
        seeds.append((1, text))
        for command in range(3):
            seeds.append((2 | command << 3, text))
    for text in FORMATS:
        seeds.append((3, text))
        seeds.append((5, text))
    for text in ECHOES:
        seeds.append((4, text))
    for text in ARGUMENTS:
        seeds.append((6, text))
    for index, text in SETTINGS:
        seeds.append((7 | index << 3, text))
    for n, (selector, text) in enumerate(seeds, 1):
        with open(os.path.join(out, "%d-%d" % (selector & 7, n)), "wb") as f:
            f.write(bytes([selector]) + text.encode())


if __name__ == "__main__":
    main()
