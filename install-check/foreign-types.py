#!/usr/bin/env python3
"""Prints the names of types that the headers of another package define and
the headers of a package use: the struct, union and enum tags and the
typedef names of the OTHER headers that the OWN headers name (outside
comments), one a line, "name header" with the own header that names it.

Usage: foreign-types.py OWN_HEADER... -- OTHER_HEADER...

A package whose installed headers name a type of another package lists
that package in the Requires of its pkg-config file: a program that uses
the type needs the other package's flags too.
"""
import re
import sys


def text_of(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", " ", text)
    text = re.sub(r"^\s*#\s*(?:include|pragma|error|warning)[^\n]*", " ", text, flags=re.M)
    # The block of C linkage around a header's declarations is no scope.
    return re.sub(r'\bextern\s*"C"\s*\{', " ", text)


def top_level(text):
    """The text with the bodies of braces emptied, nested ones included."""
    out, depth = [], 0
    for ch in text:
        if ch == "{":
            if depth == 0:
                out.append("{")
            depth += 1
        elif ch == "}":
            depth = max(depth - 1, 0)
            if depth == 0:
                out.append("}")
        elif depth == 0:
            out.append(ch)
    return "".join(out)


def defined_types(text):
    """The tags and typedef names a header defines or declares at its top
    level."""
    text = top_level(text)
    names = set(re.findall(r"\b(?:struct|union|enum)\s+([A-Za-z_]\w*)\s*[{;]", text))
    for statement in re.findall(r"\btypedef\b([^;]*);", text):
        m = re.search(r"\(\s*\*\s*([A-Za-z_]\w*)\s*\)\s*\(", statement)
        if m is None:
            m = re.search(r"([A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)*$", statement)
        if m is not None:
            names.add(m.group(1))
    return names


def main():
    args = sys.argv[1:]
    split = args.index("--")
    own, other = args[:split], args[split + 1:]
    own_texts = {h: text_of(h) for h in own}
    # Types of the package's own headers are its own, whatever the other
    # headers call the same.
    mine = set()
    for text in own_texts.values():
        mine |= defined_types(text)
        mine |= set(re.findall(r"\b(?:struct|union|enum)\s+([A-Za-z_]\w*)\s*\{", text))
    theirs = set()
    for header in other:
        theirs |= defined_types(text_of(header))
    # A forward declaration of a tag in the own headers ("struct json_t;")
    # does not make the type the package's own.
    forward = set()
    for text in own_texts.values():
        forward |= set(re.findall(r"\b(?:struct|union)\s+([A-Za-z_]\w*)\s*;", text))
    foreign = theirs - (mine - forward)
    found = {}
    for header, text in own_texts.items():
        for name in set(re.findall(r"[A-Za-z_]\w*", text)) & foreign:
            found.setdefault(name, header)
    for name in sorted(found):
        print(name, found[name])


if __name__ == "__main__":
    main()
