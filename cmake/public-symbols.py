#!/usr/bin/env python3
"""Writes the linker version script of a library: the functions and
variables its public headers declare are global, everything else is local.

Usage: public-symbols.py OUTPUT|--list [--entry NAME]... [--or-everything]
       [--dynamic-list FILE] [--compiler CC [--cxx-compiler CXX]
        [--cxx-flag FLAG]... [--language c|c++] [--depfile FILE] [FLAG]...]
       HEADER...

Each --entry NAME (a symbol or a pattern of symbols) is global beside what
the headers declare: the entry points a plug-in module's host looks up, or
objects a library exports that no header declares.  When neither headers
nor entries give a name, the script exports everything where
--or-everything is given, and fails (writing nothing) where it is not.

With --compiler, each header is read as the compiler sees it: run through
the compiler's preprocessor (CC -E in the library's language, C by
default, with the FLAGs: the library's include folders and definitions;
CXX -E with the --cxx-flags as well for C++ and for a header of a C++
interface), so that what its macros declare counts.  Of the preprocessed text only what comes
from the HEADERs (generated ones too) is read, not the system's headers.
--depfile writes the files the preprocessor read, so that the build runs
the script again when one of them changes.  Without --compiler the headers
are read as they are written.  With --list in place of OUTPUT the script
prints the C names the headers declare, one a line, and writes nothing.
--dynamic-list writes beside the version script the linker's dynamic list
of the variables the headers declare that are not read-only (a variable
whose own type is const is read-only): the names whose references inside
the library are left to the dynamic linker, while the library's references
to every other name it exports bind inside it.

Declarations inside the extern "C" blocks of a header are C names; in a
header that has such blocks, the declarations outside them are functions
with C++ linkage, listed by their demangled names.  A header of a C++
interface (namespaces, classes) exports its top-level namespaces and the
classes it defines (their members, virtual tables, type information and
thunks) and its free functions and variables with C++ linkage, unless they
are declared extern "C".

A declaration is a top-level statement of a header (preprocessor lines,
comments and attributes removed) that ends in ";" and is not a type, macro,
static or inline definition; its name is the identifier before the
parameter list of a function, or the last identifier of a variable
declaration.  The type macros of GObject (G_DECLARE_*_TYPE) declare
NAME_get_type.
"""
import os
import re
import subprocess
import sys

KEYWORDS = {"if", "while", "for", "switch", "return", "sizeof", "typedef",
            "struct", "union", "enum", "extern", "static", "const"}


def balanced(text, i):
    """The index after the parenthesis or bracket group that opens at i."""
    depth = 0
    while i < len(text):
        depth += text[i] in "(["
        depth -= text[i] in ")]"
        i += 1
        if depth == 0:
            break
    return i


# What a compiler's headers put in declarations that names nothing:
# attributes, assembler names, qualifiers of its own.
ATTRIBUTE = re.compile(r"\b(?:__attribute__|__asm__|__asm|asm|__declspec|alignas|_Alignas)\s*\(|\[\[")
SPELLINGS = re.compile(r"\b(?:__extension__|__restrict__|__restrict|__inline__|__inline|_Noreturn|"
                       r"__thread|_Thread_local|thread_local|__const)\b")


def without_attributes(text):
    out, pos = [], 0
    for m in ATTRIBUTE.finditer(text):
        if m.start() < pos:
            continue
        out.append(text[pos:m.start()])
        pos = balanced(text, m.end() - 1 if m.group(0).endswith("(") else m.start())
        out.append(" ")
    out.append(text[pos:])
    return SPELLINGS.sub(" ", "".join(out))


def strip(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", " ", text)
    text = re.sub(r"\\\n", " ", text)
    text = re.sub(r"^\s*#[^\n]*", " ", text, flags=re.M)
    return without_attributes(text)


def statements(text):
    """Top-level statements: braces skipped (bodies of types and inline
    functions), split at semicolons at depth 0."""
    out, cur, depth, head = [], [], 0, ""
    for ch in text:
        if ch == "{":
            depth += 1
            if depth == 1:
                head = "".join(cur)
                cur.append(" {} ")
            continue
        if ch == "}":
            depth -= 1
            # The body of a function ends its definition: what follows is
            # the next statement.
            if depth == 0 and re.search(r"\)\s*(?:(?:const|noexcept|override|final)\s*)*$", head):
                out.append("".join(cur))
                cur = []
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


CXX_HEADER = re.compile(r"^\s*(namespace|class|template)\b", re.M)


def scopes(text):
    """The top-level namespaces of a C++ header and the classes it defines
    outside them."""
    found, depth = set(), 0
    for m in re.finditer(r"[{}]|\b(?:namespace|class|struct)\s+(\w+)(?:\s+final)?\s*(?::[^;{()]*)?\{", text):
        if m.group(1) and depth == 0:
            found.add(m.group(1))
        # The brace a scope's match ends with opens it.
        if m.group(0).endswith("{"):
            depth += 1
        else:
            depth -= 1
    return found


def names(text):
    """The C names, the C++ names (declared outside the extern "C" blocks
    of a header that has some, or of a header of a C++ interface) and the
    C++ scopes of a header, and of its variables those that are not
    read-only: the C names and the C++ names."""
    found, cxx, writable, writable_cxx = set(), set(), set(), set()

    def c_names(decls):
        writable.update(n for n, function, const in decls if not function and not const)
        return {n for n, _, _ in decls}

    for m in re.finditer(r"G_DECLARE_(?:FINAL_TYPE|DERIVABLE_TYPE|INTERFACE)\s*\(\s*\w+\s*,\s*(\w+)", text):
        found.add(m.group(1) + "_get_type")
    stripped = strip(text)
    inside, outside = linkage_blocks(stripped)
    found |= c_names(declared(inside))
    if CXX_HEADER.search(stripped):
        for st in statements(outside):
            st = " ".join(st.split())
            if st.startswith('extern "C" '):
                found |= c_names(declared(st + ";"))
            elif not re.match(r"^(template|using|namespace|static|constexpr|inline)\b", st):
                decls = declared(st + ";", cxx=True)
                cxx |= {n + "(*" if function else n for n, function, _ in decls}
                writable_cxx.update(n for n, function, const in decls if not function and not const)
        return found, cxx, scopes(stripped), writable, writable_cxx
    if inside.strip():
        decls = declared(outside)
        cxx |= {n + "*" for n, _, _ in decls}
        writable_cxx.update(n for n, function, const in decls if not function and not const)
    else:
        found |= c_names(declared(outside))
    return found, cxx, set(), writable, writable_cxx


def read_only(declaration, name):
    """Whether the variable a declaration names is itself const: the
    qualifiers after the last "*" of its type, or the whole type where it
    is no pointer."""
    words = declaration[:declaration.rfind(name)]
    if "*" in words:
        words = words[words.rfind("*") + 1:]
    return bool(re.search(r"\b(?:const|constexpr)\b", words))


def declared(text, cxx=False):
    """The (name, is a function, is a read-only variable) triples a text
    declares; in C++ (cxx), const variables, which have internal linkage,
    are left out."""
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
        if not st or re.match(r"^(typedef|static|inline)\b", st) or "{}" in st:
            continue
        if re.match(r"^(struct|union|enum|class)\s+\w+\s*$", st):
            continue
        if re.match(r"^G_[A-Z_]+\s*\(", st):
            continue
        # A pointer to a function: a variable, named inside "(*name)".
        m = re.match(r"^[^()]*\(\s*\*\s*([A-Za-z_]\w*)\s*\)\s*\(", st)
        if m:
            found.add((m.group(1), False, False))
            continue
        # A function: the identifier before the first "(" that opens the
        # parameter list.
        m = re.match(r"^[^()]*?\b([A-Za-z_]\w*)\s*\(", st)
        if m and m.group(1) not in KEYWORDS:
            name = m.group(1)
            if re.fullmatch(r"[A-Z0-9_]+", name) and not st.startswith(name):
                # A macro in front of the name (an attribute): look further.
                rest = st[m.end():]
                m2 = re.search(r"\)\s*([A-Za-z_]\w*)\s*\(", rest)
                if m2:
                    name = m2.group(1)
            found.add((name, True, False))
            continue
        if cxx and re.match(r"^(const|constexpr)\b", st):
            continue
        # A variable: the last identifier, before any array bounds.
        st = re.sub(r"\[[^\]]*\]", "", st).strip()
        m = re.search(r"([A-Za-z_]\w*)\s*$", st)
        if m and (" " in st or "*" in st):
            found.add((m.group(1), False, read_only(st, m.group(1))))
    return found


# What a C++ scope (a namespace or a class) exports besides its members.
SCOPE_PATTERNS = ["%s::*", "vtable for %s", "vtable for %s::*", "typeinfo for %s",
                  "typeinfo for %s::*", "typeinfo name for %s", "typeinfo name for %s::*",
                  "VTT for %s", "non-virtual thunk to %s::*", "virtual thunk to %s::*"]


LINE_MARKER = re.compile(r'^# (\d+) "((?:[^"\\]|\\.)*)"')


def preprocessed(header, command, headers, deps, depfile):
    """The text of a header as the compiler (command) sees it, less what
    comes from files other than the headers; the files it read (which the
    compiler writes to depfile) are added to deps."""
    depend = ["-MD", "-MF", depfile] if depfile else []
    run = subprocess.run([*command, *depend, header], capture_output=True, text=True, errors="replace")
    if run.returncode != 0:
        sys.exit("preprocessing %s failed:\n%s" % (header, run.stderr))
    rule = ""
    if depfile:
        with open(depfile, encoding="utf-8") as f:
            rule = f.read()
        os.unlink(depfile)
    rule = rule.split(":", 1)[1] if ":" in rule else ""
    deps.update(d.replace("\\ ", " ") for d in re.split(r"(?<!\\)\s+", rule.replace("\\\n", " ")) if d)
    kept, keep = [], True
    for line in run.stdout.splitlines():
        m = LINE_MARKER.match(line)
        if m:
            keep = os.path.realpath(m.group(2)) in headers
            continue
        if keep:
            kept.append(line)
    return "\n".join(kept)


def main():
    out, args = sys.argv[1], sys.argv[2:]
    symbols, cxx, headers = set(), set(), []
    writable, writable_cxx, dynamic_list = set(), set(), None
    compiler, cxx_compiler, language, depfile, flags, cxx_flags = None, None, "c", None, [], []
    everything = False
    while args:
        if args[0] == "--or-everything":
            everything = True
            args.pop(0)
        elif args[0] in ("--entry", "--compiler", "--cxx-compiler", "--cxx-flag", "--language",
                         "--depfile", "--dynamic-list") and len(args) > 1:
            option, value = args[0], args[1]
            args = args[2:]
            if option == "--entry":
                symbols.add(value)
            elif option == "--dynamic-list":
                dynamic_list = value
            elif option == "--compiler":
                compiler = value
            elif option == "--cxx-compiler":
                cxx_compiler = value
            elif option == "--cxx-flag":
                cxx_flags.append(value)
            elif option == "--language":
                language = value
            else:
                depfile = value
        elif args[0].startswith("-"):
            flags.append(args.pop(0))
        else:
            headers.append(args.pop(0))
    known = {os.path.realpath(h) for h in headers}
    deps = set()
    for h in headers:
        with open(h, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if compiler:
            # A header of a C++ interface is read as C++ also where the
            # library's sources are C.
            if language == "c++" or CXX_HEADER.search(strip(text)):
                command = [cxx_compiler or compiler, "-E", "-x", "c++", *cxx_flags, *flags]
            else:
                command = [compiler, "-E", "-x", "c", *flags]
            scratch = out + ".d.tmp" if out != "--list" else None
            text = preprocessed(h, command, known, deps, scratch)
        c_names, cxx_names, cxx_scopes, c_writable, cxx_writable = names(text)
        writable |= c_writable
        writable_cxx |= cxx_writable
        symbols |= c_names
        cxx |= cxx_names
        cxx |= {p % scope for scope in cxx_scopes for p in SCOPE_PATTERNS}
    if out == "--list":
        print("\n".join(sorted(symbols)))
        return
    if depfile:
        # The script itself is one: a depfile without a single file is
        # dropped on the way to the build tool, which then takes the map
        # for out of date at every build.
        deps.add(os.path.realpath(__file__))
        with open(depfile, "w", encoding="utf-8") as f:
            f.write("%s: %s\n" % (out.replace(" ", "\\ "),
                                  " \\\n  ".join(d.replace(" ", "\\ ") for d in sorted(deps))))
    if not symbols and not cxx:
        if not everything:
            sys.exit("no declarations found in " + " ".join(headers))
        symbols.add("*")
    lines = ["{", "  global:"]
    lines += ["    %s;" % s for s in sorted(symbols)]
    if cxx:
        # A version script cannot spell the parameter list of a demangled
        # name: the name followed by "(" and anything stands for the
        # function.  Its unquoted patterns (quoted ones are matched
        # literally) hold neither blanks nor parentheses: "?" stands for
        # each.
        lines += ['    extern "C++" {']
        lines += ["      %s;" % re.sub(r"[ ()]", "?", s) for s in sorted(cxx)]
        lines += ["    };"]
    if "*" not in symbols:
        lines += ["  local:", "    *;"]
    lines += ["};", ""]
    write_if_changed(out, "\n".join(lines))
    if dynamic_list:
        # The library's own references to every other name it exports
        # bind inside it (functions, and read-only data, which is the same
        # in every copy), so that a program's own function or table of the
        # same name takes nothing's place.  Its writable variables stay
        # shared with a program that uses them through the headers (which
        # may hold a copy of its own, made when it starts).  A variable of
        # C++ linkage outside any namespace keeps its plain name.
        lines = ["{"]
        lines += ["  %s;" % s for s in sorted(writable | writable_cxx)]
        if writable_cxx:
            lines += ['  extern "C++" {']
            lines += ['    "%s";' % s for s in sorted(writable_cxx)]
            lines += ["  };"]
        if len(lines) == 1:
            # A list names something: a name no symbol has.
            lines += ['  "";']
        lines += ["};", ""]
        write_if_changed(dynamic_list, "\n".join(lines))


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
