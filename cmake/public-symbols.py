#!/usr/bin/env python3
"""Writes the linker version script of a library: the functions and
variables its public headers declare are global, everything else is local.

Usage: public-symbols.py OUTPUT HEADER...

Fails (and writes nothing) for headers of a C++ interface, or when the
headers declare nothing.

Declarations inside the extern "C" blocks of a header are C names; in a
header that has such blocks, the declarations outside them are functions
with C++ linkage, listed by their demangled names.

A declaration is a top-level statement of a header (preprocessor lines and
comments removed) that ends in ";" and is not a type, macro or inline
definition; its name is the identifier before the parameter list of a
function, or the last identifier of a variable declaration.  The type
macros of GObject (G_DECLARE_*_TYPE) declare NAME_get_type.
"""
import re
import sys

KEYWORDS = {"if", "while", "for", "switch", "return", "sizeof", "typedef",
            "struct", "union", "enum", "extern", "static", "const"}


def strip(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", " ", text)
    text = re.sub(r"\\\n", " ", text)
    text = re.sub(r"^\s*#[^\n]*", " ", text, flags=re.M)
    return text


def statements(text):
    """Top-level statements: braces skipped (bodies of types and inline
    functions), split at semicolons at depth 0."""
    out, cur, depth = [], [], 0
    for ch in text:
        if ch == "{":
            depth += 1
            if depth == 1:
                cur.append(" {} ")
            continue
        if ch == "}":
            depth -= 1
            continue
        if depth:
            continue
        if ch == ";":
            out.append("".join(cur))
            cur = []
        else:
            cur.append(ch)
    return out


def linkage_blocks(text):
    """The text inside the header's extern "C" { ... } blocks, and the text
    outside them."""
    inside, outside, pos = [], [], 0
    for m in re.finditer(r'extern\s*"C"\s*\{', text):
        if m.start() < pos:
            continue
        outside.append(text[pos:m.start()])
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += text[i] == "{"
            depth -= text[i] == "}"
            i += 1
        inside.append(text[m.end():i - 1])
        pos = i
    outside.append(text[pos:])
    return "".join(inside), "".join(outside)


def names(text):
    """The C names and the C++ names (declared outside the extern "C"
    blocks of a header that has some) of a header."""
    found, cxx = set(), set()
    for m in re.finditer(r"G_DECLARE_(?:FINAL_TYPE|DERIVABLE_TYPE|INTERFACE)\s*\(\s*\w+\s*,\s*(\w+)", text):
        found.add(m.group(1) + "_get_type")
    inside, outside = linkage_blocks(strip(text))
    found |= declared(inside)
    if inside.strip():
        cxx |= declared(outside)
    else:
        found |= declared(outside)
    return found, cxx


def declared(text):
    found = set()
    for st in statements(text):
        st = " ".join(st.split())
        st = re.sub(r'^extern "C(\+\+)?"', "", st).strip()
        st = re.sub(r"^(G_BEGIN_DECLS|G_END_DECLS|G_GNUC_BEGIN_IGNORE_DEPRECATIONS|G_GNUC_END_IGNORE_DEPRECATIONS)\s*", "", st)
        # Macro calls that end without a semicolon (type declarations,
        # cleanup functions) come before the next declaration.
        while True:
            m = re.match(r"^([A-Z_][A-Z0-9_]*)\s*\(", st)
            if not m:
                break
            depth, i = 0, m.end() - 1
            while i < len(st):
                depth += st[i] == "("
                depth -= st[i] == ")"
                i += 1
                if depth == 0:
                    break
            st = st[i:].strip()
        if not st or st.startswith("typedef") or "{}" in st:
            continue
        if re.match(r"^(struct|union|enum)\s+\w+\s*$", st):
            continue
        if re.match(r"^G_[A-Z_]+\s*\(", st):
            continue
        # A function: the identifier before the first "(" that opens the
        # parameter list, also through a parenthesised name "(*name)".
        m = re.match(r"^[^()]*?\b([A-Za-z_]\w*)\s*\(", st)
        if m and m.group(1) not in KEYWORDS:
            name = m.group(1)
            if re.fullmatch(r"[A-Z0-9_]+", name) and not st.startswith(name):
                # A macro in front of the name (an attribute): look further.
                rest = st[m.end():]
                m2 = re.search(r"\)\s*([A-Za-z_]\w*)\s*\(", rest)
                if m2:
                    name = m2.group(1)
            found.add(name)
            continue
        # A variable: the last identifier, before any array bounds.
        st = re.sub(r"\[[^\]]*\]", "", st).strip()
        m = re.search(r"([A-Za-z_]\w*)\s*$", st)
        if m and (" " in st or "*" in st):
            found.add(m.group(1))
    return found


def main():
    out, headers = sys.argv[1], sys.argv[2:]
    symbols, cxx = set(), set()
    for h in headers:
        with open(h, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if re.search(r"^\s*(namespace|class|template)\b", strip(text), re.M):
            sys.exit("%s: a C++ interface, whose names are not listed" % h)
        c_names, cxx_names = names(text)
        symbols |= c_names
        cxx |= cxx_names
    if not symbols and not cxx:
        sys.exit("no declarations found in " + " ".join(headers))
    lines = ["{", "  global:"]
    lines += ["    %s;" % s for s in sorted(symbols)]
    if cxx:
        # A version script cannot spell the parameter list of a demangled
        # name: the name followed by anything stands for the function.
        lines += ['    extern "C++" {']
        lines += ["      %s*;" % s for s in sorted(cxx)]
        lines += ["    };"]
    lines += ["  local:", "    *;", "};", ""]
    text = "\n".join(lines)
    try:
        with open(out, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
