"""Writes the seed corpus of the C++ name harness: the names of the C++
symbols of the given object files, demangled (as "nm -C" shows them) and
mangled (as "nm" shows them), and the names of the unit tests, each
prefixed with the byte that chooses the harness's action (its low three
bits; see cxx_name_fuzzer.cc).  The demangled names go round the actions
that take a demangled name, the mangled ones to those that demangle.

Usage: make_cxx_name_seeds.py OUT-DIR NM OBJECT..."""
import os
import subprocess
import sys

PARSE, CANONICAL, SUBSTITUTE, COMPONENTS, PARTS, COMPARE, LOOK_UP, \
    DEMANGLE = range(8)
DEMANGLED_ACTIONS = [PARSE, CANONICAL, SUBSTITUTE, COMPONENTS, PARTS,
                     COMPARE, LOOK_UP]
MANGLED_ACTIONS = [PARTS, DEMANGLE]

# (action, name): the names of the unit tests, and names of the loaded
# program that typedef substitution and look-up find.
SEEDS = [
    (PARSE, "foo(int)const"),
    (PARSE, "A::B<1+2>::c"),
    (PARSE, "ns::Cls::method(char const*, int&) const volatile"),
    (PARSE, "vtable for Foo"),
    (PARSE, "typeinfo name for ns::Bar"),
    (PARSE, "non-virtual thunk to A::f()"),
    (PARSE, "guard variable for f()::x"),
    (PARSE, "construction vtable for A-in-B"),
    (PARSE, "A::operator->*(int)"),
    (PARSE, "A::operator new[](unsigned long)"),
    (PARSE, "A::operator int() const"),
    (PARSE, "int (*)(char, ...)"),
    (PARSE, "char const (&) [4]"),
    (PARSE, "int A::*"),
    (PARSE, "f(int (*)(int))"),
    (PARSE, "T<'\\0'>"),
    (PARSE, "T<0x1fUL>"),
    (PARSE, "T<1.5f>"),
    (PARSE, "T<(1>2)>"),
    (PARSE, "T<sizeof (int)>"),
    (PARSE, "T<static_cast<char>(1)>"),
    (PARSE, "T<1?2:3>"),
    (PARSE, "T<&f>"),
    (PARSE, "global constructors keyed to foo.c"),
    (PARSE, "f()::local"),
    (PARSE, "short long"),
    (PARSE, "1.5q"),
    (PARSE, "f(\"x\")"),
    (CANONICAL, "unsigned"),
    (CANONICAL, "A :: f ( int )"),
    (CANONICAL, "f(const char *)"),
    (CANONICAL, "vector<int,alloc<int> >::size() const"),
    (CANONICAL, "f(long int, short unsigned)"),
    (SUBSTITUTE, "f(std::string const &)"),
    (SUBSTITUTE, "f(const int)"),
    (SUBSTITUTE, "add(number, count_t)"),
    (SUBSTITUTE, "measure(geo::figure const&, geo::inner::thing*, text_t)"),
    (SUBSTITUTE, "geo::distance"),
    (SUBSTITUTE, "geo::shape::id_type"),
    (SUBSTITUTE, "f(spot, colour, either, box3, spots)"),
    (SUBSTITUTE, "box<number, 3>::value_type"),
    (SUBSTITUTE, "(anonymous namespace)::hidden"),
    (COMPONENTS, "A<B::C>::D::f(int)"),
    (COMPONENTS, "operator<<(int)"),
    (COMPONENTS, "A::operator()(int)"),
    (COMPONENTS, "operator->"),
    (COMPONENTS, "a)b"),
    (COMPONENTS, "C(operator("),
    (PARTS, "ns::A::g<int>(int)"),
    (PARTS, "A::operator==(A const&) const"),
    (PARTS, "_ZN2ns1A3fooEi"),
    (PARTS, "_ZNK1BIiE3getEv"),
    (PARTS, "_ZN1A1fEi@plt"),
    (COMPARE, "foo(int)\tfoo"),
    (COMPARE, "A :: b\tA::B"),
    (COMPARE, "f(\tf ("),
    (LOOK_UP, "geo::inner::thing"),
    (LOOK_UP, "geo::shape"),
    (LOOK_UP, "add"),
    (LOOK_UP, "area\tgeo::shape"),
    (LOOK_UP, "secret\t(anonymous namespace)"),
    (DEMANGLE, "_ZN3geo5shapeaSERKS0_"),
    (DEMANGLE, "_ZTVN3geo5shapeE"),
]


def symbols(nm, obj, demangle):
    args = [nm, "--defined-only"] + (["-C"] if demangle else []) + [obj]
    listing = subprocess.run(args, check=True, capture_output=True,
                             text=True).stdout
    names = []
    for line in listing.splitlines():
        fields = line.split(" ", 2)
        if len(fields) == 3:
            names.append(fields[2])
    return names


def main():
    out, nm = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    seeds = list(SEEDS)
    demangled, mangled = [], []
    for obj in sys.argv[3:]:
        demangled += [n for n in symbols(nm, obj, True)
                      if "::" in n or "(" in n or " " in n]
        mangled += [n for n in symbols(nm, obj, False) if n.startswith("_Z")]
    for i, name in enumerate(sorted(set(demangled))):
        seeds.append((DEMANGLED_ACTIONS[i % len(DEMANGLED_ACTIONS)], name))
    for i, name in enumerate(sorted(set(mangled))):
        seeds.append((MANGLED_ACTIONS[i % len(MANGLED_ACTIONS)], name))
    for n, (action, name) in enumerate(seeds):
        with open(os.path.join(out, "%d-%d" % (action, n)), "wb") as f:
            f.write(bytes([action]) + name.encode("utf-8"))


if __name__ == "__main__":
    main()
