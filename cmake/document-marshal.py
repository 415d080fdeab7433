#!/usr/bin/python3
"""Gives each closure marshaller of a header written by glib-genmarshal
--header the documentation block an installed header carries.

    document-marshal.py HEADER

The comment glib-genmarshal writes above each marshaller (its signature and
the line of the list it came from, a path of the build machine) becomes a
block naming the marshaller and its parameters with their marks; the header
is rewritten in place.
"""

import re
import sys

TYPE_WORDS = {"VOID": "nothing", "BOOLEAN": "a boolean", "INT": "an integer", "UINT": "an unsigned integer",
              "LONG": "a long", "ULONG": "an unsigned long", "STRING": "a string", "BOXED": "a boxed value",
              "POINTER": "a pointer", "OBJECT": "an object", "ENUM": "an enumeration", "FLAGS": "flags",
              "DOUBLE": "a double", "FLOAT": "a float", "VARIANT": "a variant", "CHAR": "a character",
              "UCHAR": "a byte", "INT64": "a 64-bit integer", "UINT64": "an unsigned 64-bit integer",
              "PARAM": "a GParamSpec"}

COMMENT = re.compile(r"/\* (?P<sig>[A-Z0-9_]+:[A-Z0-9_,]+) \([^)]*\) \*/\n(?P<extern>extern\n)?"
                     r"(?P<ret>[A-Za-z_ ]+?)\s*(?P<name>[A-Za-z_][A-Za-z0-9_]*) \(")


def block(sig, name):
    ret, args = sig.split(":")
    words = ", ".join(TYPE_WORDS.get(a, a.lower()) for a in args.split(",") if a != "VOID")
    lines = [
        "/**",
        " * %s:" % name,
        " * @closure: the closure whose callback is called",
        " * @return_value: (nullable): %s"
        % ("NULL: the callback returns nothing" if ret == "VOID" else "where the callback's result goes"),
        " * @n_param_values: the number of PARAM_VALUES",
        " * @param_values: (array length=n_param_values): the instance the signal was",
        " *   emitted on, then the signal's arguments%s" % (": " + words if words else " (none)"),
        " * @invocation_hint: (nullable): the emission's hint, not looked at",
        " * @marshal_data: (nullable): the callback to call instead of the closure's",
        " *   own, or NULL",
        " *",
        " * Calls the callback of CLOSURE with the values of PARAM_VALUES, the",
        " * closure's data last (first when the closure is swapped): the marshaller",
        " * of the signals of the form %s." % sig,
        " */",
    ]
    return "\n".join(lines) + "\n"


def main(path):
    with open(path, encoding="utf-8") as stream:
        text = stream.read()
    out, count = COMMENT.subn(lambda m: block(m.group("sig"), m.group("name")) + (m.group("extern") or "")
                              + m.group("ret") + " " + m.group("name") + " (", text)
    if count == 0:
        sys.exit("%s: no marshaller found" % path)
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(out)


if __name__ == "__main__":
    main(sys.argv[1])
