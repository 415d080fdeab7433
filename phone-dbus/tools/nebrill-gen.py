#!/usr/bin/python3
"""Turns the interface descriptions of the phone-service D-Bus bindings into
C headers and sources.

    nebrill-gen.py --out DIR --header-dir DIR GROUP.iface...

Each description file is one group of interfaces, enumerations, error
domains and structures; it becomes DIR/GROUP.c, HEADER-DIR/GROUP.h and, for
the tests, DIR/GROUP-test.c.  The closure marshallers all groups need go to
DIR/nebrill-marshal.c and DIR/nebrill-marshal.h.

Description syntax (one item per line, '#' starts a comment):

    errordomain Error
      INVALID_PARAMETER org.nebrill.InvalidParameter
    enum Device.IdleState
      BUSY busy                      # C member, D-Bus string
    struct Data.World.Country
      code s
    interface org.nebrill.Usage
      errors Usage.Error Error       # domains primed before each call
      method RequestResource name:s -> result:as
      noreply Alarm
      blocking GetUsedBackends -> result:as
      signal SystemAction action:Usage.SystemAction
      property RoamingAllowed b

Argument types: s o b i u y v as a{sv} a{ss} a{si} aa{sv}, an enumeration
name (sent as its string) or [Struct.Name] for an array of structures.
Dotted names give the words of the C names: Device.IdleState is the type
NebrillDeviceIdleState with functions nebrill_device_idle_state_*.
"""

import argparse
import os
import re
import sys
import textwrap

KEYWORD_STEMS = {"register", "dispose", "get_type"}
CXX_KEYWORDS = {"delete", "new", "class", "template", "this", "operator", "private", "public",
                "protected", "friend", "virtual", "namespace", "typename", "throw", "try", "catch",
                "bool", "explicit", "mutable", "using", "export"}


def split_words(name):
    """CamelCase to lower-case words; a run of capitals stays one word."""
    words = re.findall(r"[A-Z]+(?![a-z])[0-9]*|[A-Z]?[a-z]+[0-9]*|[0-9]+", name)
    return [w.lower() for w in words]


def c_name(name):
    return "_".join(split_words(name))


def method_stem(name):
    stem = c_name(name)
    return stem + "_" if stem in KEYWORD_STEMS else stem


class Named:
    """A dotted name such as Device.IdleState."""

    def __init__(self, dotted):
        self.parts = dotted.split(".")
        self.dotted = dotted
        self.type = "Nebrill" + "".join(self.parts)
        self.lower = "nebrill_" + "_".join(c_name(p) for p in self.parts)
        self.upper = self.lower.upper()


class Enum(Named):
    def __init__(self, dotted):
        super().__init__(dotted)
        self.members = []  # (C suffix, D-Bus string)


class ErrorDomain(Named):
    def __init__(self, dotted):
        super().__init__(dotted)
        self.codes = []  # (C suffix, D-Bus error name)


class Struct(Named):
    def __init__(self, dotted):
        super().__init__(dotted)
        self.fields = []  # (name, signature)

    @property
    def signature(self):
        return "(" + "".join("s" if sig in MODEL.enums else sig for _, sig in self.fields) + ")"


class Arg:
    def __init__(self, name, kind, model):
        self.name = name
        self.kind = kind
        self.enum = model.enums.get(kind)
        self.struct = None
        self.enum_array = None
        if kind.startswith("[") and kind[1:-1] in model.enums:
            self.enum_array = model.enums[kind[1:-1]]
        elif kind.startswith("["):
            self.struct = model.structs[kind[1:-1]]
        elif self.enum is None and kind not in SIMPLE:
            raise SystemExit("unknown argument type '%s'" % kind)

    @property
    def sig(self):
        if self.enum:
            return "s"
        if self.enum_array:
            return "as"
        if self.struct:
            return "a" + self.struct.signature
        return self.kind

    @property
    def is_array(self):
        return self.sig.startswith("a") and not self.sig.startswith("a{")


SIMPLE = {"s", "o", "b", "i", "u", "y", "v", "as", "a{sv}", "a{ss}", "a{si}", "aa{sv}"}

IN_CTYPE = {"s": "const gchar *", "o": "const gchar *", "b": "gboolean ", "i": "gint ",
            "u": "guint ", "y": "guchar ", "v": "GVariant *", "a{sv}": "GHashTable *",
            "a{ss}": "GHashTable *", "a{si}": "GHashTable *"}
OUT_CTYPE = {"s": "gchar *", "o": "gchar *", "b": "gboolean ", "i": "gint ", "u": "guint ",
             "y": "guchar ", "v": "GVariant *", "a{sv}": "GHashTable *",
             "a{ss}": "GHashTable *", "a{si}": "GHashTable *", "as": "gchar **",
             "aa{sv}": "GHashTable **"}
GTYPE = {"s": "G_TYPE_STRING", "o": "G_TYPE_STRING", "b": "G_TYPE_BOOLEAN", "i": "G_TYPE_INT",
         "u": "G_TYPE_UINT", "y": "G_TYPE_UCHAR", "v": "G_TYPE_VARIANT",
         "a{sv}": "G_TYPE_HASH_TABLE", "a{ss}": "G_TYPE_HASH_TABLE",
         "a{si}": "G_TYPE_HASH_TABLE", "as": "G_TYPE_STRV"}
MARSHAL_WORD = {"G_TYPE_STRING": "STRING", "G_TYPE_BOOLEAN": "BOOLEAN", "G_TYPE_INT": "INT",
                "G_TYPE_UINT": "UINT", "G_TYPE_UCHAR": "UCHAR", "G_TYPE_VARIANT": "VARIANT",
                "G_TYPE_HASH_TABLE": "BOXED", "G_TYPE_STRV": "BOXED"}
MARSHAL_GET = {"STRING": ("const gchar *", "g_value_get_string"),
               "BOOLEAN": ("gboolean ", "g_value_get_boolean"),
               "INT": ("gint ", "g_value_get_int"), "UINT": ("guint ", "g_value_get_uint"),
               "UCHAR": ("guchar ", "g_value_get_uchar"),
               "VARIANT": ("GVariant *", "g_value_get_variant"),
               "BOXED": ("gpointer ", "g_value_get_boxed"),
               "ENUM": ("gint ", "g_value_get_enum")}
# Single-argument signals use GLib's own marshallers, except tables.
GLIB_MARSHALLERS = {"VOID", "STRING", "BOOLEAN", "INT", "UINT", "UCHAR", "VARIANT", "ENUM"}


def in_ctype(arg):
    if arg.enum:
        return arg.enum.type + " "
    if arg.sig not in IN_CTYPE:
        raise SystemExit("type '%s' cannot be an in-argument" % arg.kind)
    return IN_CTYPE[arg.sig]


def out_ctype(arg):
    if arg.enum:
        return arg.enum.type + " "
    if arg.enum_array:
        return arg.enum_array.type + " *"
    if arg.struct:
        return arg.struct.type + " *"
    return OUT_CTYPE[arg.sig]


def signal_gtype(arg):
    if arg.enum:
        return arg.enum.lower + "_get_type ()"
    return GTYPE[arg.sig]


def zero_value(arg):
    ctype = out_ctype(arg)
    if ctype.endswith("*"):
        return "NULL"
    if ctype.strip() == "gboolean":
        return "FALSE"
    return "0"


class Method:
    def __init__(self, name, ins, outs, kind, errors=None):
        self.errors = errors  # None: the interface's domains
        self.name = name
        self.stem = method_stem(name)
        self.ins = ins
        self.outs = outs
        self.kind = kind  # "method", "noreply" or "blocking"

    @property
    def returns(self):
        """The out-argument returned as the function result, if any."""
        if len(self.outs) == 1 and self.outs[0].name == "result":
            return self.outs[0]
        return None

    @property
    def out_params(self):
        return [] if self.returns else self.outs

    @property
    def reply_type(self):
        return "(" + "".join(a.sig for a in self.outs) + ")"


class Signal:
    def __init__(self, name, args):
        self.name = name
        self.cname = c_name(name)
        self.dashed = self.cname.replace("_", "-")
        self.args = args


class Interface:
    def __init__(self, dbus_name):
        self.dbus_name = dbus_name
        self.named = Named(dbus_name[len("org.nebrill."):])
        self.type = self.named.type
        self.prefix = self.named.lower
        self.upper = self.named.upper
        self.type_macro = "NEBRILL_TYPE_" + self.upper[len("NEBRILL_"):]
        self.methods = []
        self.signals = []
        self.properties = []  # (name, signature)
        self.errors = []


class Model:
    def __init__(self):
        self.enums = {}
        self.domains = {}
        self.structs = {}
        self.interfaces = []
        self.items = []  # declaration order


def parse_args(tokens, model):
    args = []
    for token in tokens:
        name, _, kind = token.partition(":")
        args.append(Arg(name, kind, model))
    return args


def parse(path, model):
    current = None
    group = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].rstrip()
            if not line.strip():
                continue
            words = line.split()
            indented = line[0].isspace()
            try:
                if not indented:
                    head = words[0]
                    if head == "enum":
                        current = Enum(words[1])
                        model.enums[words[1]] = current
                    elif head == "errordomain":
                        current = ErrorDomain(words[1])
                        model.domains[words[1]] = current
                    elif head == "struct":
                        current = Struct(words[1])
                        model.structs[words[1]] = current
                    elif head == "interface":
                        current = Interface(words[1])
                        model.interfaces.append(current)
                    else:
                        raise ValueError("unknown item '%s'" % head)
                    group.append(current)
                elif isinstance(current, Enum):
                    current.members.append((words[0], " ".join(words[1:])))
                elif isinstance(current, ErrorDomain):
                    current.codes.append((words[0], words[1]))
                elif isinstance(current, Struct):
                    current.fields.append((words[0], words[1]))
                elif words[0] == "errors":
                    current.errors = [model.domains[w] for w in words[1:]]
                elif words[0] in ("method", "noreply", "blocking"):
                    rest = [w for w in words[2:] if not w.startswith("errors=")]
                    errors = None
                    for w in words[2:]:
                        if w.startswith("errors="):
                            errors = [model.domains[d] for d in w[7:].split(",") if d]
                    arrow = rest.index("->") if "->" in rest else len(rest)
                    current.methods.append(Method(words[1], parse_args(rest[:arrow], model),
                                                  parse_args(rest[arrow + 1:], model), words[0],
                                                  errors))
                elif words[0] == "signal":
                    current.signals.append(Signal(words[1], parse_args(words[2:], model)))
                elif words[0] == "property":
                    current.properties.append((words[1], words[2]))
                else:
                    raise ValueError("unknown member '%s'" % words[0])
            except (ValueError, KeyError, IndexError, AttributeError) as e:
                raise SystemExit("%s:%d: %s" % (path, number, e))
    return group


# ---------------------------------------------------------------- C text


def params(pairs):
    return ", ".join(pairs)


def decl(ctype, name):
    return ctype + name


class Writer:
    def __init__(self):
        self.lines = []

    def __call__(self, text=""):
        self.lines.extend(text.split("\n") if text else [""])

    def text(self):
        return "\n".join(wrap(line) for line in self.lines) + "\n"


WIDTH = 100


def wrap(line):
    """Breaks a long call or declaration after its commas, one argument per
    line aligned on the opening parenthesis, as a person would."""
    start = line.find(" (")
    if len(line) <= WIDTH or start < 0 or '"' in line[:start]:
        return line
    start += 1
    depth, pieces, last, quoted = 0, [], start + 1, False
    for i in range(start, len(line)):
        ch = line[i]
        if ch == '"' and line[i - 1] != "\\":
            quoted = not quoted
        elif quoted:
            continue
        elif ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
            if depth == 0:
                pieces.append(line[last:i].strip())
                tail = line[i:]
                break
        elif ch == "," and depth == 1:
            pieces.append(line[last:i].strip())
            last = i + 1
    else:
        return line
    if len(pieces) < 2:
        return line
    indent = " " * (start + 1)
    return line[:start + 1] + (",\n" + indent).join(pieces) + tail


def write_value(arg, expr, length=None):
    """A floating GVariant for the C value EXPR of ARG."""
    sig = arg.sig
    if arg.enum:
        return "nebrill_variant_new_string (%s_to_string (%s))" % (arg.enum.lower, expr)
    if arg.enum_array:
        e = arg.enum_array
        return ("nebrill_enum_array_to_variant ((const gint *) %s, %s, %s_strings, G_N_ELEMENTS (%s_strings))"
                % (expr, length, e.lower, e.lower))
    if arg.struct:
        return ("nebrill_struct_array_to_variant (%s, %s, sizeof (%s), \"%s\", "
                "(NebrillStructWriter) %s_to_variant)"
                % (expr, length, arg.struct.type, sig, arg.struct.lower))
    return {"s": "nebrill_variant_new_string (%s)",
            "o": "nebrill_variant_new_object_path (%s)",
            "b": "g_variant_new_boolean (%s)", "i": "g_variant_new_int32 (%s)",
            "u": "g_variant_new_uint32 (%s)", "y": "g_variant_new_byte (%s)",
            "v": "nebrill_variant_new_boxed (%s)",
            "a{sv}": "nebrill_sv_table_to_variant (%s)",
            "a{ss}": "nebrill_ss_table_to_variant (%s)",
            "a{si}": "nebrill_si_table_to_variant (%s)",
            "as": "nebrill_strv_to_variant (%s, " + str(length) + ")",
            "aa{sv}": "nebrill_sv_table_array_to_variant (%s, " + str(length) + ")"}[sig] % expr


def read_value(arg, value, length=None, error="NULL"):
    """C expression reading ARG out of the GVariant VALUE (new, owned)."""
    sig = arg.sig
    if arg.enum:
        return "%s_from_string (g_variant_get_string (%s, NULL), %s)" % (arg.enum.lower, value, error)
    if arg.enum_array:
        e = arg.enum_array
        return ("(%s *) nebrill_enum_array_from_variant (%s, %s_strings, G_N_ELEMENTS (%s_strings), %s)"
                % (e.type, value, e.lower, e.lower, length))
    if arg.struct:
        return ("nebrill_variant_to_struct_array (%s, sizeof (%s), "
                "(NebrillStructReader) %s_from_variant, %s)"
                % (value, arg.struct.type, arg.struct.lower, length))
    return {"s": "g_variant_dup_string (%s, NULL)", "o": "g_variant_dup_string (%s, NULL)",
            "b": "g_variant_get_boolean (%s)", "i": "g_variant_get_int32 (%s)",
            "u": "g_variant_get_uint32 (%s)", "y": "g_variant_get_byte (%s)",
            "v": "g_variant_get_variant (%s)",
            "a{sv}": "nebrill_variant_to_sv_table (%s)",
            "a{ss}": "nebrill_variant_to_ss_table (%s)",
            "a{si}": "nebrill_variant_to_si_table (%s)",
            "as": "nebrill_variant_to_strv (%s, " + str(length) + ")",
            "aa{sv}": "nebrill_variant_to_sv_table_array (%s, " + str(length) + ")"}[sig] % value


def release(arg, expr, length=None):
    """Statement releasing an owned C value of ARG, or None."""
    sig = arg.sig
    if arg.enum or sig in ("b", "i", "u", "y"):
        return None
    if arg.enum_array:
        return "g_free (%s);" % expr
    if arg.struct:
        return "%s_array_free (%s, %s);" % (arg.struct.lower, expr, length)
    return {"s": "g_free (%s);", "o": "g_free (%s);",
            "v": "g_variant_unref (%s);",
            "a{sv}": "g_hash_table_unref (%s);", "a{ss}": "g_hash_table_unref (%s);",
            "a{si}": "g_hash_table_unref (%s);",
            "as": "nebrill_array_free (%s, " + str(length) + ", g_free);",
            "aa{sv}": "nebrill_array_free (%s, " + str(length) + ", (GDestroyNotify) g_hash_table_unref);"}[sig] % expr


def release_in(arg, expr):
    """Release of an in-argument the dispatcher read (tables may be NULL? no)."""
    return release(arg, expr)


def marshaller_name(sig):
    words = []
    for a in sig.args:
        words.append("ENUM" if a.enum else MARSHAL_WORD[GTYPE[a.sig]])
    if not words:
        return "g_cclosure_marshal_VOID__VOID", None
    key = "_".join(words)
    if len(words) == 1 and key in GLIB_MARSHALLERS:
        return "g_cclosure_marshal_VOID__" + key, None
    return "g_cclosure_user_marshal_VOID__" + key, words


# ---------------------------------------------------------------- enums etc.


def gen_enum_header(h, e):
    h("typedef enum {")
    for i, (member, _) in enumerate(e.members):
        h("  %s_%s = %d," % (e.upper, member, i))
    h("} %s;" % e.type)
    h()
    h("#define %s (%s_get_type ())" % ("NEBRILL_TYPE_" + e.upper[8:], e.lower))
    for line in doc_block(e.lower + "_get_type", (), None, "the enumeration type %s" % e.type):
        h(line)
    h("GType %s_get_type (void) G_GNUC_CONST;" % e.lower)
    for line in doc_block(e.lower + "_from_string",
                          [("str", "(nullable): a D-Bus string of the enumeration"), ERROR_DOC],
                          "The value whose D-Bus string is STR; for NULL or a string of no value, "
                          "the first value with ERROR set.",
                          "the value"):
        h(line)
    h("%s %s_from_string (const gchar *str, GError **error);" % (e.type, e.lower))
    for line in doc_block(e.lower + "_to_string", [("value", "a value of the enumeration")],
                          None, "(transfer none) (nullable): the static D-Bus string of VALUE, or "
                          "NULL for a number that is no value of the enumeration"):
        h(line)
    h("const gchar *%s_to_string (%s value);" % (e.lower, e.type))
    h()


def gen_enum_source(c, e):
    c("GType\n%s_get_type (void)\n{" % e.lower)
    c("  static gsize type_id = 0;")
    c("  static const GEnumValue values[] = {")
    for member, _ in e.members:
        c("    { %s_%s, \"%s_%s\", \"%s\" }," % (e.upper, member, e.upper, member,
                                                member.lower().replace("_", "-")))
    c("    { 0, NULL, NULL }")
    c("  };")
    c()
    c("  if (g_once_init_enter (&type_id))")
    c("    g_once_init_leave (&type_id, g_enum_register_static (\"%s\", values));" % e.type)
    c("  return type_id;\n}\n")
    c("static const gchar *const %s_strings[] = {" % e.lower)
    for _, string in e.members:
        c("  \"%s\"," % string)
    c("};\n")
    c("%s\n%s_from_string (const gchar *str, GError **error)\n{" % (e.type, e.lower))
    c("  return nebrill_enum_from_string (%s_strings, G_N_ELEMENTS (%s_strings), \"%s\", str, error);"
      % (e.lower, e.lower, e.type))
    c("}\n")
    c("const gchar *\n%s_to_string (%s value)\n{" % (e.lower, e.type))
    c("  return nebrill_enum_to_string (%s_strings, G_N_ELEMENTS (%s_strings), value);"
      % (e.lower, e.lower))
    c("}\n")


def gen_domain_header(h, d):
    h("typedef enum {")
    for i, (code, _) in enumerate(d.codes):
        h("  %s_%s = %d," % (d.upper, code, i))
    h("} %s;" % d.type)
    h()
    h("#define %s %s_quark ()" % (d.upper, d.lower))
    for line in doc_block(d.lower + "_quark", (),
                          "Its codes travel as the D-Bus error names of the interface "
                          "description and come back as these codes.",
                          "the error domain %s" % d.type):
        h(line)
    h("GQuark %s_quark (void);" % d.lower)
    h()


def gen_domain_source(c, d):
    c("static const GDBusErrorEntry %s_entries[] = {" % d.lower)
    for code, name in d.codes:
        c("  { %s_%s, \"%s\" }," % (d.upper, code, name))
    c("};\n")
    c("GQuark\n%s_quark (void)\n{" % d.lower)
    c("  static gsize quark = 0;\n")
    c("  g_dbus_error_register_error_domain (\"%s-quark\", &quark, %s_entries,"
      % (d.lower, d.lower))
    c("                                      G_N_ELEMENTS (%s_entries));" % d.lower)
    c("  return (GQuark) quark;\n}\n")


STRUCT_CTYPES = {"s": "gchar *", "i": "gint ", "a{sv}": "GHashTable *"}
STRUCT_INTYPES = {"s": "const gchar *", "i": "gint ", "a{sv}": "GHashTable *"}


class _FieldTypes(dict):
    """Field C types; an enumeration field holds its value."""

    def __init__(self, base):
        super().__init__(base)

    def __missing__(self, sig):
        return MODEL.enums[sig].type + " "


STRUCT_CTYPE = _FieldTypes(STRUCT_CTYPES)
STRUCT_INTYPE = _FieldTypes(STRUCT_INTYPES)


def field_kind(sig):
    """'i' for plain values (integers and enumerations), else the signature."""
    return "i" if sig == "i" or sig in MODEL.enums else sig


def gen_struct_header(h, s):
    h("typedef struct {")
    for name, sig in s.fields:
        h("  %s%s;" % (STRUCT_CTYPE[sig], name))
    h("} %s;" % s.type)
    h()
    T = s.type
    for line in doc_block(s.lower + "_get_type", (), "Copies with _dup and frees with _free.",
                          "the boxed type %s" % T):
        h(line)
    h("GType %s_get_type (void) G_GNUC_CONST;" % s.lower)
    args = ", ".join("%s%s" % (STRUCT_INTYPE[sig], n) for n, sig in s.fields)
    fields = []
    for n, sig in s.fields:
        kind = field_kind(sig)
        if kind == "s":
            fields.append((n, "the %s, copied" % n))
        elif kind == "a{sv}":
            fields.append((n, "(element-type %s): the %s, referenced" % (TABLE_ELEMENTS[sig], n)))
        else:
            fields.append((n, "the %s" % n))
    for line in doc_block(s.lower + "_init", [("self", "the structure to fill")] + fields,
                          "Fills SELF with copies of the strings and references on the tables, "
                          "without releasing what it held; a NULL string or table leaves SELF "
                          "untouched."):
        h(line)
    h("void %s_init (%s *self, %s);" % (s.lower, T, args))
    for line in doc_block(s.lower + "_copy", [("self", "the structure to copy"),
                                              ("dest", "the structure whose fields are replaced")],
                          "Replaces DEST's fields with copies of SELF's, releasing what DEST held; "
                          "SELF and DEST may be the same structure."):
        h(line)
    h("void %s_copy (const %s *self, %s *dest);" % (s.lower, T, T))
    for line in doc_block(s.lower + "_dup", [("self", "the structure to copy")], None,
                          "(transfer full): a new copy of SELF, to free with %s_free" % s.lower):
        h(line)
    h("%s *%s_dup (const %s *self);" % (T, s.lower, T))
    for line in doc_block(s.lower + "_destroy", [("self", "the structure")],
                          "Frees the fields of SELF and sets them to NULL; SELF itself stays."):
        h(line)
    h("void %s_destroy (%s *self);" % (s.lower, T))
    for line in doc_block(s.lower + "_free", [("self", "(transfer full): the structure")],
                          "Frees the fields of SELF, then SELF."):
        h(line)
    h("void %s_free (%s *self);" % (s.lower, T))
    for line in doc_block(s.lower + "_from_variant",
                          [("v", "a value of the structure's signature %s" % s.signature),
                           ("result", "(out caller-allocates): the structure to fill")],
                          "Fills RESULT from V, without releasing what it held."):
        h(line)
    h("void %s_from_variant (GVariant *v, %s *result);" % (s.lower, T))
    for line in doc_block(s.lower + "_array_free",
                          [("array", "(transfer full) (nullable) (array length=length): the array"),
                           ("length", "the number of elements of ARRAY")],
                          "Destroys the first LENGTH elements of ARRAY, then frees it.  C only: "
                          "Python frees the records it holds itself, and a list it passes here "
                          "is copied record by record, which a None in it ends.",
                          marks="(skip)"):
        h(line)
    h("void %s_array_free (%s *array, gint length);" % (s.lower, T))
    h()


def gen_struct_source(c, s):
    T, p = s.type, s.lower
    args = ", ".join("%s%s" % (STRUCT_INTYPE[sig], n) for n, sig in s.fields)
    c("void\n%s_init (%s *self, %s)\n{" % (p, T, args))
    for name, sig in s.fields:
        if field_kind(sig) != "i":
            c("  g_return_if_fail (%s != NULL);" % name)
    c("  memset (self, 0, sizeof *self);")
    for name, sig in s.fields:
        c("  self->%s = %s;" % (name, {"s": "g_strdup (%s)" % name, "i": name,
                                        "a{sv}": "g_hash_table_ref (%s)" % name}[field_kind(sig)]))
    c("}\n")
    c("void\n%s_copy (const %s *self, %s *dest)\n{" % (p, T, T))
    for name, sig in s.fields:
        if sig == "s":
            # The copy comes first: SELF and DEST may be the same structure.
            c("  {\n    gchar *copy = g_strdup (self->%s);\n\n" % name +
              "    g_free (dest->%s);\n    dest->%s = copy;\n  }" % (name, name))
        elif field_kind(sig) == "i":
            c("  dest->%s = self->%s;" % (name, name))
        else:
            c("  {\n    GHashTable *old = dest->%s;\n" % name +
              "    dest->%s = self->%s != NULL ? g_hash_table_ref (self->%s) : NULL;\n" % (name, name, name) +
              "    if (old != NULL)\n      g_hash_table_unref (old);\n  }")
    c("}\n")
    c("%s *\n%s_dup (const %s *self)\n{" % (T, p, T))
    c("  %s *dup = g_new0 (%s, 1);\n" % (T, T))
    c("  %s_copy (self, dup);\n  return dup;\n}\n" % p)
    c("void\n%s_destroy (%s *self)\n{" % (p, T))
    for name, sig in s.fields:
        if sig == "s":
            c("  g_clear_pointer (&self->%s, g_free);" % name)
        elif sig == "a{sv}":
            c("  g_clear_pointer (&self->%s, g_hash_table_unref);" % name)
    c("}\n")
    c("void\n%s_free (%s *self)\n{\n  %s_destroy (self);\n  g_free (self);\n}\n" % (p, T, p))
    c("void\n%s_from_variant (GVariant *v, %s *result)\n{" % (p, T))
    c("  GVariant *child;\n")
    c("  g_return_if_fail (v != NULL);")
    c("  g_return_if_fail (g_variant_is_of_type (v, G_VARIANT_TYPE (\"%s\")));" % s.signature)
    for i, (name, sig) in enumerate(s.fields):
        if sig in MODEL.enums:
            reader = "%s_from_string (g_variant_get_string (child, NULL), NULL)" % MODEL.enums[sig].lower
        else:
            reader = {"s": "g_variant_dup_string (child, NULL)", "i": "g_variant_get_int32 (child)",
                      "a{sv}": "nebrill_variant_to_sv_table (child)"}[sig]
        c("  child = g_variant_get_child_value (v, %d);" % i)
        c("  result->%s = %s;" % (name, reader))
        c("  g_variant_unref (child);")
    c("}\n")
    c("static GVariant *\n%s_to_variant (const %s *self)\n{" % (p, T))
    c("  GVariantBuilder builder;\n")
    c("  g_variant_builder_init (&builder, G_VARIANT_TYPE_TUPLE);")
    for name, sig in s.fields:
        if sig in MODEL.enums:
            w = "nebrill_variant_new_string (%s_to_string (self->%s))" % (MODEL.enums[sig].lower, name)
        else:
            w = {"s": "nebrill_variant_new_string (self->%s)", "i": "g_variant_new_int32 (self->%s)",
                 "a{sv}": "nebrill_sv_table_to_variant (self->%s)"}[sig] % name
        c("  g_variant_builder_add_value (&builder, %s);" % w)
    c("  return g_variant_builder_end (&builder);\n}\n")
    c("void\n%s_array_free (%s *array, gint length)\n{" % (p, T))
    c("  for (gint i = 0; array != NULL && i < length; i++)")
    c("    %s_destroy (&array[i]);" % p)
    c("  g_free (array);\n}\n")
    c("G_DEFINE_BOXED_TYPE (%s, %s, %s_dup, %s_free)\n" % (T, p, p, p))


# ---------------------------------------------------------------- interfaces


def sync_prefix(iface, sync):
    return iface.prefix + ("_sync" if sync else "")


def method_params(iface, m, sync, part):
    """Parameter list of a method operation. PART: begin, finish, sync."""
    selftype = iface.type + ("Sync" if sync else "")
    ps = ["%s *self" % selftype]
    if part in ("begin", "sync", "noreply"):
        ps += ["%s%s" % (in_ctype(a), a.name) for a in m.ins]
    if part == "begin":
        ps += ["GAsyncReadyCallback callback", "gpointer user_data"]
        return ps
    if part == "finish":
        ps.append("GAsyncResult *res")
    r = m.returns
    if r is not None and r.is_array:
        ps.append("gint *result_length")
    for a in m.out_params:
        ps.append("%s*%s" % (out_ctype(a), a.name))
        if a.is_array:
            ps.append("gint *%s_length" % a.name)
    ps.append("GError **error")
    return ps


def result_ctype(m):
    r = m.returns
    return out_ctype(r) if r is not None else "void "


def operations(iface, sync):
    """(slot name, return type, params, kind) of each vtable slot."""
    ops = []
    for m in iface.methods:
        if m.kind == "noreply":
            ops.append((m.stem, "void ", method_params(iface, m, sync, "noreply"), ("noreply", m)))
        elif sync or m.kind == "blocking":
            ops.append((m.stem, result_ctype(m), method_params(iface, m, sync, "sync"), ("sync", m)))
        else:
            ops.append((m.stem, "void ", method_params(iface, m, sync, "begin"), ("begin", m)))
            ops.append((m.stem + "_finish", result_ctype(m), method_params(iface, m, sync, "finish"),
                        ("finish", m)))
    for name, sig in iface.properties:
        arg = Arg("value", sig, MODEL)
        selftype = iface.type + ("Sync" if sync else "")
        ops.append(("get_" + c_name(name), out_ctype(arg), ["%s *self" % selftype], ("get", name)))
        ops.append(("set_" + c_name(name), "void ", ["%s *self" % selftype, "%svalue" % in_ctype(arg)],
                    ("set", name)))
    return ops


def fn_decl(ret, name, ps):
    return "%s%s (%s)" % (ret, name, params(ps))


def call_args(ps):
    return ", ".join(p.split()[-1].lstrip("*") for p in ps)


def doc_block(symbol, params=(), text=None, returns=None, marks=None):
    """The lines of a documentation block of the form the introspection
    tools read: MARKS are those of the symbol itself; PARAMS are (name,
    description) pairs, each description opening with its marks; TEXT is
    what the function does; RETURNS the text after "Returns:", opening with
    its marks."""
    lines = ["/**", " * %s:%s" % (symbol, " " + marks if marks else "")]
    for name, description in params:
        lines += doc_lines("@%s: " % name, description)
    if text:
        lines.append(" *")
        lines += [" * " + line for line in textwrap.wrap(text, 75, break_on_hyphens=False)]
    if returns:
        lines.append(" *")
        lines += doc_lines("Returns: ", returns)
    lines.append(" */")
    return lines


def doc_lines(head, description):
    """HEAD and DESCRIPTION as block lines of at most 80 columns; the marks
    that open DESCRIPTION stay on the first line."""
    marks = re.match(r"((?:\([^()]*\)\s*)*)(.*)", description, re.S)
    first = head + marks.group(1)
    wrapped = textwrap.wrap(marks.group(2), 75, initial_indent=first, subsequent_indent="  ",
                            break_on_hyphens=False)
    return [" * " + line for line in wrapped or [first.rstrip()]]


ERROR_DOC = ("error", "return location for a #GError, or %NULL")
TABLE_ELEMENTS = {"a{sv}": "utf8 GVariant", "a{ss}": "utf8 utf8", "a{si}": "utf8 gint"}


def in_marks(arg):
    """The marks of ARG given in: borrowed, so only what a table holds."""
    if arg.sig in TABLE_ELEMENTS and not arg.enum:
        return "(element-type %s)" % TABLE_ELEMENTS[arg.sig]
    return ""


def marked(marks, text):
    """TEXT after MARKS, as a parameter's or a result's description."""
    return "%s: %s" % (marks, text) if marks else text


def owned_marks(arg, length):
    """The marks of a value of ARG handed to the caller, who owns it (LENGTH
    names the parameter holding an array's length)."""
    if arg.enum:
        return ""
    if arg.enum_array or arg.struct or arg.is_array:
        return "(transfer full) (array length=%s)" % length
    if arg.sig in TABLE_ELEMENTS:
        return "(transfer full) (element-type %s)" % TABLE_ELEMENTS[arg.sig]
    if out_ctype(arg).endswith("*"):
        return "(transfer full)"
    return ""


def param_doc(iface, m, param, sync):
    """(name, description) of one parameter of a generated operation."""
    name = param.split()[-1].lstrip("*")
    if name == "self":
        return name, "the %s object" % (iface.type + ("Sync" if sync else ""))
    if name == "callback":
        return name, ("(scope async): called in the caller's thread-default main context "
                      "when the reply arrives")
    if name == "user_data":
        return name, "(closure): the data CALLBACK gets"
    if name == "res":
        return name, "the result CALLBACK got"
    if name == "error":
        return ERROR_DOC
    if name == "result_length":
        return name, "(out): where the number of elements of the result is stored"
    if m is None:
        return name, "the new value"
    for a in m.ins:
        if a.name == name:
            return name, marked(in_marks(a), "the %s argument of the call" % name)
    for a in m.out_params:
        if a.name == name:
            marks = ("(out) " + owned_marks(a, a.name + "_length")).strip()
            return name, marked(marks, "where the %s value of the reply is stored" % name)
        if a.name + "_length" == name:
            return name, "(out): where the number of elements of %s is stored" % a.name.upper()
    raise SystemExit("no documentation for the parameter %s of %s" % (name, m.name))


def ownership_doc(arg):
    """How the caller releases a returned value of ARG, or None."""
    text = release(arg, "VALUE", "LENGTH")
    return None if text is None else text.rstrip(";")


def operation_doc(iface, p, slot, ps, what, sync):
    """The documentation block of one generated operation."""
    kind, m = what
    symbol = "%s_%s" % (p, slot)
    if kind in ("get", "set"):
        arg = Arg("value", dict(iface.properties)[m], MODEL)
        params = [param_doc(iface, None, q, sync) for q in ps]
        if kind == "set":
            return doc_block(symbol, params, "Sets the D-Bus property %s; a failure is not "
                             "reported." % m)
        free = ownership_doc(arg)
        marks = owned_marks(arg, None)
        if marks:
            marks += " (nullable)"
        return doc_block(symbol, params,
                         "The D-Bus property %s: a proxy returns its cached value, else fetches "
                         "it, and returns %s when neither works%s."
                         % (m, zero_value(arg), "; the caller releases it with " + free if free else ""),
                         marked(marks, "the value of the property"))
    params = [param_doc(iface, m, q, sync) for q in ps]
    call = "%s.%s" % (iface.dbus_name, m.name)
    # Each call runs the interface's slot of its name, which takes its marks.
    invoker = "(virtual %s)" % slot
    if kind == "begin":
        return doc_block(symbol, params,
                         "Starts the call of %s; CALLBACK runs in the caller's thread-default "
                         "main context, where %s_%s_finish gives the result." % (call, p, m.stem),
                         marks=invoker)
    if kind == "noreply":
        return doc_block(symbol, params, "Sends %s without waiting for a reply; ERROR only reports "
                         "a failure to send." % call, marks=invoker)
    text = "The result of %s" % call if kind == "finish" else "Calls %s and blocks until the reply" % call
    if m.returns is None:
        text += "; ERROR is set on failure."
    else:
        text += ": the reply's value, or %s with ERROR set on failure." % (zero_value(m.returns) or "nothing")
    frees = []
    for a in ([m.returns] if m.returns is not None else []) + list(m.out_params):
        free = ownership_doc(a)
        if free:
            frees.append("%s with %s" % ("the result" if a is m.returns else a.name.upper(), free))
    if frees:
        text += " The caller releases " + "; ".join(frees)
        text += " (LENGTH: the length stored with the array)." if "LENGTH" in text else "."
    returns = None
    if m.returns is not None:
        returns = marked(owned_marks(m.returns, "result_length"), "the %s of the reply" % m.returns.name)
    return doc_block(symbol, params, text, returns, marks=invoker)


def gen_interface_header(h, iface):
    for sync in (False, True):
        T = iface.type + ("Sync" if sync else "")
        p = sync_prefix(iface, sync)
        macro = iface.type_macro + ("_SYNC" if sync else "")
        h("#define %s (%s_get_type ())" % (macro, p))
        h("#define %s_PROXY (%s_proxy_get_type ())" % (macro, p))
        h("#define %s_GET_INTERFACE(obj) (G_TYPE_INSTANCE_GET_INTERFACE ((obj), %s, %sIface))"
          % (macro.replace("NEBRILL_TYPE_", "NEBRILL_"), macro, T))
        h("typedef struct _%s %s;" % (T, T))
        h("typedef struct _%sIface %sIface;" % (T, T))
        h("struct _%sIface {\n  GTypeInterface parent_iface;" % T)
        for slot, ret, ps, _ in operations(iface, sync):
            if slot in CXX_KEYWORDS:
                # Same slot, spelt so that the header also compiles as C++.
                h("#ifdef __cplusplus")
                h("  %s(*%s_) (%s);" % (ret, slot, params(ps)))
                h("#else")
                h("  %s(*%s) (%s);" % (ret, slot, params(ps)))
                h("#endif")
            else:
                h("  %s(*%s) (%s);" % (ret, slot, params(ps)))
        h("};\n")
        what = iface.dbus_name + (" (the blocking variant)" if sync else "")
        for line in doc_block("%s_get_type" % p, (), None, "the interface type of %s" % what):
            h(line)
        h("GType %s_get_type (void) G_GNUC_CONST;" % p)
        for line in doc_block("%s_proxy_get_type" % p, (),
                              "The GDBusProxy class that implements the interface on the bus; "
                              "make one with g_initable_new() and the GDBusProxy properties.",
                              "the proxy type of %s" % what):
            h(line)
        h("GType %s_proxy_get_type (void) G_GNUC_CONST;" % p)
        for line in doc_block("%s_register_object" % p,
                              [("object", "(type GObject.Object): an instance of the interface"),
                               ("connection", "the connection to export it on"),
                               ("path", "the object path to export it at"), ERROR_DOC],
                              "Exports OBJECT at PATH on CONNECTION until the caller ends the "
                              "registration with g_dbus_connection_unregister_object().  Method "
                              "calls to the exported object arrive in the thread-default main "
                              "context of the thread that registered it.",
                              "the registration id, or 0 with ERROR set"):
            h(line)
        h("guint %s_register_object (gpointer object, GDBusConnection *connection, "
          "const gchar *path, GError **error);" % p)
        for slot, ret, ps, what in operations(iface, sync):
            for line in operation_doc(iface, p, slot, ps, what, sync):
                h(line)
            h("%s;" % fn_decl(ret, "%s_%s" % (p, slot), ps))
        h()


def signal_params(sig):
    return ["%s%s" % (in_ctype(a) if a.sig in IN_CTYPE or a.enum else out_ctype(a), a.name)
            for a in sig.args]


def gen_interface_source(c, iface):
    I, p = iface, iface.prefix
    # introspection
    c("/* %s */\n" % I.dbus_name)
    c("static const gchar %s_xml[] =" % p)
    c("  \"<node><interface name='%s'>\"" % I.dbus_name)
    for m in I.methods:
        c("  \"<method name='%s'>\"" % m.name)
        for a in m.ins:
            c("  \"<arg name='%s' type='%s' direction='in'/>\"" % (a.name, a.sig))
        for a in m.outs:
            c("  \"<arg name='%s' type='%s' direction='out'/>\"" % (a.name, a.sig))
        c("  \"</method>\"")
    for s in I.signals:
        c("  \"<signal name='%s'>\"" % s.name)
        for a in s.args:
            c("  \"<arg name='%s' type='%s'/>\"" % (a.name, a.sig))
        c("  \"</signal>\"")
    for name, sig in I.properties:
        c("  \"<property name='%s' type='%s' access='readwrite'/>\"" % (name, sig))
    c("  \"</interface></node>\";\n")
    c("static GDBusInterfaceInfo *\n%s_interface_info (void)\n{" % p)
    c("  static GDBusInterfaceInfo *info;\n")
    c("  if (g_once_init_enter (&info))")
    c("    g_once_init_leave (&info, nebrill_interface_info_parse (%s_xml));" % p)
    c("  return info;\n}\n")
    # signals
    c("static void\n%s_add_signals (GType type)\n{" % p)
    if not I.signals:
        c("  (void) type;")
    for s in I.signals:
        marshal, _ = marshaller_name(s)
        types = "".join(", " + signal_gtype(a) for a in s.args)
        c("  g_signal_new (\"%s\", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL," % s.cname)
        c("                %s, G_TYPE_NONE, %d%s);" % (marshal, len(s.args), types))
    c("}\n")
    for sync in (False, True):
        T = I.type + ("Sync" if sync else "")
        sp = sync_prefix(I, sync)
        c("static void\n%s_base_init (%sIface *iface)\n{" % (sp, T))
        c("  static gboolean initialized = FALSE;\n")
        c("  (void) iface;\n  if (initialized)\n    return;\n  initialized = TRUE;")
        c("  %s_add_signals (%s_get_type ());\n}\n" % (p, sp))
        c("GType\n%s_get_type (void)\n{" % sp)
        c("  static gsize type_id = 0;\n")
        c("  if (g_once_init_enter (&type_id))")
        c("    g_once_init_leave (&type_id,")
        c("                       nebrill_interface_register (\"%s\", sizeof (%sIface)," % (T, T))
        c("                                                   (GBaseInitFunc) %s_base_init," % sp)
        c("                                                   \"%s\", %s_proxy_get_type," % (I.dbus_name, sp))
        c("                                                   %s_register_object));" % sp)
        c("  return type_id;\n}\n")
        # dispatch functions
        macro = (I.type_macro + ("_SYNC" if sync else "")).replace("NEBRILL_TYPE_", "NEBRILL_") + "_GET_INTERFACE"
        for slot, ret, ps, (kind, m) in operations(I, sync):
            c("%s\n%s_%s (%s)\n{" % (ret.rstrip(), sp, slot, params(ps)))
            checked = sync or kind in ("noreply", "sync", "get", "set")
            zero = "NULL" if ret.strip().endswith("*") else ("FALSE" if "gboolean" in ret else "0")
            # An implementation may leave a slot empty: refused as a NULL
            # object is.
            implemented = "%s (self)->%s != NULL" % (macro, slot)
            if not checked:
                implemented = "self != NULL && " + implemented
            conditions = (["self != NULL"] if checked else []) + [implemented]
            for condition in conditions:
                if ret.strip() == "void":
                    c("  g_return_if_fail (%s);" % condition)
                else:
                    c("  g_return_val_if_fail (%s, %s);" % (condition, zero))
            ret_kw = "" if ret.strip() == "void" else "return "
            c("  %s%s (self)->%s (%s);\n}\n" % (ret_kw, macro, slot, call_args(ps)))
    gen_proxy(c, I)
    gen_server(c, I)


def gen_pack(c, I, m):
    """Static function building the call body of M."""
    ps = ["%s%s" % (in_ctype(a), a.name) for a in m.ins]
    c("static GVariant *\n%s_%s_pack (%s)\n{" % (I.prefix, m.stem, params(ps) or "void"))
    if not m.ins:
        c("  return g_variant_new_tuple (NULL, 0);\n}\n")
        return
    c("  GVariantBuilder body;\n")
    c("  g_variant_builder_init (&body, G_VARIANT_TYPE_TUPLE);")
    for a in m.ins:
        c("  g_variant_builder_add_value (&body, %s);" % write_value(a, a.name))
    c("  return g_variant_builder_end (&body);\n}\n")


def gen_unpack(c, I, m):
    """Static function reading the reply body of M into the caller's results."""
    ret = result_ctype(m)
    ps = ["GVariant *body"]
    r = m.returns
    if r is not None and r.is_array:
        ps.append("gint *result_length")
    for a in m.out_params:
        ps.append("%s*%s" % (out_ctype(a), a.name))
        if a.is_array:
            ps.append("gint *%s_length" % a.name)
    if any(a.enum for a in m.outs):
        ps.append("GError **error")
    c("static %s\n%s_%s_unpack (%s)\n{" % (ret.rstrip(), I.prefix, m.stem, params(ps)))
    c("  GVariant *child;")
    if r is not None:
        c("  %sresult;" % out_ctype(r))
    else:
        for a in m.outs:
            c("  %s%s_value;" % (out_ctype(a), a.name))
            if a.is_array:
                c("  gint %s_value_length;" % a.name)
    c()
    for i, a in enumerate(m.outs):
        c("  child = g_variant_get_child_value (body, %d);" % i)
        if r is not None:
            target, length = "result", "result_length"
        else:
            target, length = a.name + "_value", "&%s_value_length" % a.name
        c("  %s = %s;" % (target, read_value(a, "child", length, "error")))
        c("  g_variant_unref (child);")
        # An out-parameter is written as soon as it is read, an unknown
        # enumeration string too (as 0): reading stops after it.
        if r is None:
            c("  *%s = %s_value;" % (a.name, a.name))
            if a.is_array:
                c("  if (%s_length != NULL)\n    *%s_length = %s_value_length;" % (a.name, a.name, a.name))
        if a.enum:
            c("  if (error != NULL && *error != NULL)")
            c("    {")
            c("      g_variant_unref (body);")
            c("      return%s;" % (" 0" if r is not None else ""))
            c("    }")
    c("  g_variant_unref (body);")
    if r is not None:
        c("  return result;")
    c("}\n")


def prime(c, I, m):
    """Registers the error domains whose names the reply may carry."""
    for d in (I.errors if m.errors is None else m.errors):
        c("  (void) %s_quark ();" % d.lower)
    c("  nebrill_prime_gio_errors ();")


def gen_proxy(c, I):
    p = I.prefix
    for m in I.methods:
        gen_pack(c, I, m)
        if m.kind != "noreply" and m.outs:
            gen_unpack(c, I, m)
    # signals into GObject signals
    for s in I.signals:
        c("static void\n%s_proxy_receive_%s (GDBusProxy *proxy, GVariant *parameters)\n{" % (p, s.cname))
        if s.args:
            c("  GVariant *child;")
        for a in s.args:
            c("  %s%s;" % (out_ctype(a), a.name))
        c()
        c("  if (!g_variant_is_of_type (parameters, G_VARIANT_TYPE (\"(%s)\")))\n    return;"
          % "".join(a.sig for a in s.args))
        for i, a in enumerate(s.args):
            c("  child = g_variant_get_child_value (parameters, %d);" % i)
            c("  %s = %s;" % (a.name, read_value(a, "child", "NULL")))
            c("  g_variant_unref (child);")
        emit_args = "".join(", " + a.name for a in s.args)
        if s.cname == "notify":
            c("  nebrill_signal_emit (proxy, G_TYPE_FROM_INSTANCE (proxy) == %s_sync_proxy_get_type ()" % p)
            c("                       ? %s_sync_get_type () : %s_get_type (), \"%s\"%s);"
              % (p, p, s.cname, emit_args))
        else:
            c("  g_signal_emit_by_name (proxy, \"%s\"%s);" % (s.dashed, emit_args))
        for a in s.args:
            rel = "g_strfreev (%s);" % a.name if a.sig == "as" else release(a, a.name)
            if rel:
                c("  %s" % rel)
        c("}\n")
    c("static void\n%s_proxy_g_signal (GDBusProxy *proxy, const gchar *sender_name,"
      " const gchar *signal_name, GVariant *parameters)\n{" % p)
    c("  (void) sender_name;")
    if not I.signals:
        c("  (void) proxy;\n  (void) signal_name;\n  (void) parameters;")
    for i, s in enumerate(I.signals):
        c("  %sif (strcmp (signal_name, \"%s\") == 0)" % ("else " if i else "", s.name))
        c("    %s_proxy_receive_%s (proxy, parameters);" % (p, s.cname))
    c("}\n")
    for sync in (False, True):
        T = I.type + ("Sync" if sync else "")
        sp = sync_prefix(I, sync)
        c("typedef GDBusProxy %sProxy;\ntypedef GDBusProxyClass %sProxyClass;\n" % (T, T))
        c("static void %s_proxy_interface_init (%sIface *iface);\n" % (sp, T))
        c("G_DEFINE_TYPE_WITH_CODE (%sProxy, %s_proxy, G_TYPE_DBUS_PROXY," % (T, sp))
        c("                         G_IMPLEMENT_INTERFACE (%s_get_type (), %s_proxy_interface_init))\n"
          % (sp, sp))
        c("static void\n%s_proxy_class_init (%sProxyClass *klass)\n{" % (sp, T))
        c("  klass->g_signal = %s_proxy_g_signal;\n}\n" % p)
        c("static void\n%s_proxy_init (%sProxy *self)\n{\n  (void) self;\n}\n" % (sp, T))
        ops = operations(I, sync)
        for slot, ret, ps, (kind, m) in ops:
            fname = "%s_proxy_%s" % (sp, slot)
            c("static %s\n%s (%s)\n{" % (ret.rstrip(), fname, params(ps)))
            if kind in ("begin", "sync", "noreply"):
                pack = "%s_%s_pack (%s)" % (p, m.stem, ", ".join(a.name for a in m.ins))
            if kind == "begin":
                prime(c, I, m)
                c("  nebrill_proxy_call (G_DBUS_PROXY (self), \"%s\", \"%s\"," % (I.dbus_name, m.name))
                c("                      %s, callback, user_data);\n}\n" % pack)
            elif kind == "noreply":
                prime(c, I, m)
                c("  nebrill_proxy_call_no_reply (G_DBUS_PROXY (self), \"%s\", \"%s\"," % (I.dbus_name, m.name))
                c("                               %s, error);\n}\n" % pack)
            elif kind in ("finish", "sync"):
                c("  GVariant *body;\n")
                if kind == "sync":
                    prime(c, I, m)
                    c("  body = nebrill_proxy_call_sync (G_DBUS_PROXY (self), \"%s\", \"%s\"," % (I.dbus_name, m.name))
                    c("                                  %s, \"%s\", error);" % (pack, m.reply_type))
                else:
                    c("  body = nebrill_proxy_call_finish (G_DBUS_PROXY (self), res, \"%s\", error);" % m.reply_type)
                zero = zero_value(m.returns) if m.returns else None
                c("  if (body == NULL)\n    return%s;" % (" " + zero if zero else ""))
                un_args = ["body"]
                if m.returns is not None and m.returns.is_array:
                    un_args.append("result_length")
                for a in m.out_params:
                    un_args.append(a.name)
                    if a.is_array:
                        un_args.append(a.name + "_length")
                if any(a.enum for a in m.outs):
                    un_args.append("error")
                if not m.outs:
                    c("  g_variant_unref (body);\n}\n")
                    continue
                ret_kw = "return " if m.returns is not None else ""
                c("  %s%s_%s_unpack (%s);\n}\n" % (ret_kw, p, m.stem, ", ".join(un_args)))
            elif kind == "get":
                arg = Arg("value", dict(I.properties)[m], MODEL)
                c("  GVariant *value = nebrill_proxy_get_property (G_DBUS_PROXY (self), \"%s\", \"%s\", \"%s\");"
                  % (I.dbus_name, m, arg.sig))
                c("  %sresult;\n" % out_ctype(arg))
                c("  if (value == NULL)\n    return %s;" % zero_value(arg))
                c("  result = %s;" % read_value(arg, "value", "NULL"))
                c("  g_variant_unref (value);\n  return result;\n}\n")
            elif kind == "set":
                arg = Arg("value", dict(I.properties)[m], MODEL)
                c("  nebrill_proxy_set_property (G_DBUS_PROXY (self), \"%s\", \"%s\", %s);\n}\n"
                  % (I.dbus_name, m, write_value(arg, "value")))
        c("static void\n%s_proxy_interface_init (%sIface *iface)\n{" % (sp, T))
        if not ops:
            c("  (void) iface;")
        for slot, _, _, _ in ops:
            c("  iface->%s = %s_proxy_%s;" % (slot, sp, slot))
        c("}\n")


def gen_server(c, I):
    p = I.prefix
    # relays
    for s in I.signals:
        ps = ["GObject *object"] + signal_params(s) + ["NebrillRegistration *registration"]
        c("static void\n%s_server_relay_%s (%s)\n{" % (p, s.cname, params(ps)))
        c("  GVariantBuilder body;\n\n  (void) object;")
        c("  g_variant_builder_init (&body, G_VARIANT_TYPE_TUPLE);")
        for a in s.args:
            c("  g_variant_builder_add_value (&body, %s);" % write_value(a, a.name, "g_strv_length (%s)" % a.name))
        c("  nebrill_registration_emit (registration, \"%s\", \"%s\", g_variant_builder_end (&body));\n}\n"
          % (I.dbus_name, s.name))
    c("static const NebrillSignalRelay %s_relays[] = {" % p)
    for s in I.signals:
        c("  { \"%s\", G_CALLBACK (%s_server_relay_%s) }," % (s.dashed, p, s.cname))
    c("  { NULL, NULL }\n};\n")
    # reply encoding shared by both flavours
    for m in I.methods:
        if m.kind == "noreply":
            continue
        ps = []
        r = m.returns
        for a in m.outs:
            ps.append("%s%s" % (out_ctype(a), a.name))
            if a.is_array:
                ps.append("gint %s_length" % a.name)
        c("static void\n%s_server_%s_return (%s)\n{" % (p, m.stem, params(["GDBusMethodInvocation *invocation"] + ps)))
        c("  GVariantBuilder body;\n")
        c("  g_variant_builder_init (&body, G_VARIANT_TYPE_TUPLE);")
        for a in m.outs:
            if a.sig == "v":
                # A floating value from the implementation is taken over, not
                # given to the reply and then released once more.
                c("  if (%s != NULL)\n    g_variant_take_ref (%s);" % (a.name, a.name))
            c("  g_variant_builder_add_value (&body, %s);" % write_value(a, a.name, a.name + "_length"))
            rel = release(a, a.name, a.name + "_length")
            if rel:
                if a.sig in ("a{sv}", "a{ss}", "a{si}", "v"):
                    c("  if (%s != NULL)\n    %s" % (a.name, rel))
                else:
                    c("  %s" % rel)
        c("  nebrill_invocation_return (invocation, g_variant_builder_end (&body));\n}\n")
        del r
    for sync in (False, True):
        T = I.type + ("Sync" if sync else "")
        sp = sync_prefix(I, sync)
        # completion callbacks
        if not sync:
            for m in I.methods:
                if m.kind != "method":
                    continue
                c("static void\n%s_server_%s_reply (GObject *source, GAsyncResult *res, gpointer user_data)\n{"
                  % (p, m.stem))
                c("  GDBusMethodInvocation *invocation = user_data;\n  GError *error = NULL;")
                gen_out_locals(c, m)
                c()
                c("  %s%s_%s_finish ((%s *) source, %s);" % (
                    "result = " if m.returns else "", p, m.stem, T, ", ".join(["res"] + out_refs(m) + ["&error"])))
                c("  if (error != NULL)\n    {\n      nebrill_invocation_return_error (invocation, error);")
                c("      return;\n    }")
                c("  %s_server_%s_return (%s);\n}\n" % (p, m.stem, ", ".join(["invocation"] + out_vals(m))))
        # per-method handlers
        for m in I.methods:
            c("static void\n%s_server_%s (%s *object, GVariant *parameters, GDBusMethodInvocation *invocation)\n{"
              % (sp, m.stem, T))
            if m.ins:
                c("  GVariant *child;")
            for a in m.ins:
                c("  %s%s;" % (in_ctype(a) if a.enum or a.sig in ("b", "i", "u", "y") else out_ctype(a), a.name))
            blocking = sync or m.kind != "method"
            if blocking or any(a.enum for a in m.ins):
                c("  GError *error = NULL;")
            if blocking and m.kind != "noreply":
                gen_out_locals(c, m)
            if m.ins or blocking:
                c()
            if not m.ins:
                c("  (void) parameters;")
            done = []
            for i, a in enumerate(m.ins):
                c("  child = g_variant_get_child_value (parameters, %d);" % i)
                c("  %s = %s;" % (a.name, read_value(a, "child", "NULL", "&error")))
                c("  g_variant_unref (child);")
                if a.enum:
                    c("  if (error != NULL)\n    {\n      nebrill_invocation_return_error (invocation, error);")
                    for d in done:
                        rel = release(d, d.name)
                        if rel:
                            c("      %s" % rel)
                    c("      return;\n    }")
                done.append(a)
            args = ", ".join(["object"] + [a.name for a in m.ins])
            if m.kind == "noreply":
                c("  %s_%s (%s, &error);" % (sp, m.stem, args))
                c("  g_clear_error (&error);\n  g_object_unref (invocation);")
            elif not blocking:
                c("  %s_%s (%s, %s_server_%s_reply, invocation);" % (sp, m.stem, args, p, m.stem))
            else:
                c("  %s%s_%s (%s);" % ("result = " if m.returns else "", sp, m.stem,
                                         ", ".join([args] + out_refs(m) + ["&error"])))
            for a in m.ins:
                rel = release(a, a.name)
                if rel:
                    c("  %s" % rel)
            if blocking and m.kind != "noreply":
                c("  if (error != NULL)\n    nebrill_invocation_return_error (invocation, error);")
                c("  else\n    %s_server_%s_return (%s);" % (p, m.stem, ", ".join(["invocation"] + out_vals(m))))
            c("}\n")
        c("static void\n%s_server_method_call (GDBusConnection *connection, const gchar *sender,"
          " const gchar *object_path, const gchar *interface_name, const gchar *method_name,"
          " GVariant *parameters, GDBusMethodInvocation *invocation, gpointer user_data)\n{" % sp)
        c("  NebrillRegistration *registration = user_data;\n")
        c("  (void) connection;\n  (void) sender;\n  (void) object_path;\n  (void) interface_name;")
        if not I.methods:
            c("  (void) registration;\n  (void) method_name;\n  (void) parameters;")
        for i, m in enumerate(I.methods):
            c("  %sif (strcmp (method_name, \"%s\") == 0)" % ("else " if i else "", m.name))
            c("    %s_server_%s (registration->object, parameters, invocation);" % (sp, m.stem))
        c("  %sg_object_unref (invocation);\n}\n" % ("else\n    " if I.methods else ""))
        # properties
        c("static GVariant *\n%s_server_get_property (GDBusConnection *connection, const gchar *sender,"
          " const gchar *object_path, const gchar *interface_name, const gchar *property_name,"
          " GError **error, gpointer user_data)\n{" % sp)
        c("  NebrillRegistration *registration = user_data;\n")
        c("  (void) connection;\n  (void) sender;\n  (void) object_path;\n  (void) interface_name;\n  (void) error;")
        if not I.properties:
            c("  (void) registration;\n  (void) property_name;")
        for name, sig in I.properties:
            arg = Arg("value", sig, MODEL)
            getter = "%s_get_%s (registration->object)" % (sp, c_name(name))
            c("  if (strcmp (property_name, \"%s\") == 0)\n    return %s;" % (name, write_value(arg, getter)))
        c("  return NULL;\n}\n")
        c("static gboolean\n%s_server_set_property (GDBusConnection *connection, const gchar *sender,"
          " const gchar *object_path, const gchar *interface_name, const gchar *property_name,"
          " GVariant *value, GError **error, gpointer user_data)\n{" % sp)
        c("  NebrillRegistration *registration = user_data;\n")
        c("  (void) connection;\n  (void) sender;\n  (void) object_path;\n  (void) interface_name;\n  (void) error;")
        if not I.properties:
            c("  (void) registration;\n  (void) property_name;\n  (void) value;")
        for name, sig in I.properties:
            arg = Arg("value", sig, MODEL)
            c("  if (strcmp (property_name, \"%s\") == 0)\n    {" % name)
            c("      %s_set_%s (registration->object, %s);" % (sp, c_name(name), read_value(arg, "value")))
            c("      return TRUE;\n    }")
        c("  return FALSE;\n}\n")
        c("static const GDBusInterfaceVTable %s_server_vtable = {" % sp)
        c("  %s_server_method_call, %s_server_get_property, %s_server_set_property, { NULL }\n};\n"
          % (sp, sp, sp))
        c("guint\n%s_register_object (gpointer object, GDBusConnection *connection,"
          " const gchar *path, GError **error)\n{" % sp)
        c("  return nebrill_register_object (object, connection, path, %s_get_type (),"
          " %s_interface_info (),\n                                  &%s_server_vtable, %s_relays, error);\n}\n"
          % (sp, p, sp, p))


def gen_out_locals(c, m):
    r = m.returns
    if r is not None:
        c("  %sresult;" % out_ctype(r))
        if r.is_array:
            c("  gint result_length = 0;")
    else:
        for a in m.outs:
            c("  %s%s = %s;" % (out_ctype(a), a.name, zero_value(a)))
            if a.is_array:
                c("  gint %s_length = 0;" % a.name)


def out_refs(m):
    refs = []
    if m.returns is not None:
        if m.returns.is_array:
            refs.append("&result_length")
        return refs
    for a in m.outs:
        refs.append("&" + a.name)
        if a.is_array:
            refs.append("&%s_length" % a.name)
    return refs


def out_vals(m):
    if m.returns is not None:
        return ["result"] + (["result_length"] if m.returns.is_array else [])
    vals = []
    for a in m.outs:
        vals.append(a.name)
        if a.is_array:
            vals.append(a.name + "_length")
    return vals


# ---------------------------------------------------------------- marshallers


def gen_marshallers(model, out):
    wanted = {}
    for iface in model.interfaces:
        for s in iface.signals:
            name, words = marshaller_name(s)
            if words:
                wanted[name] = words
    h = Writer()
    c = Writer()
    h("/* Closure marshallers of the binding's signals (generated). */")
    h("#ifndef NEBRILL_MARSHAL_H\n#define NEBRILL_MARSHAL_H\n\n#include <glib-object.h>\n")
    c("/* Closure marshallers of the binding's signals (generated). */")
    c("#include \"nebrill-marshal.h\"\n")
    for name in sorted(wanted):
        words = wanted[name]
        proto = ("void %s (GClosure *closure, GValue *return_value, guint n_param_values,"
                 " const GValue *param_values, gpointer invocation_hint, gpointer marshal_data)" % name)
        h("G_GNUC_INTERNAL %s;" % proto)
        cb = "".join(", %sarg%d" % (MARSHAL_GET[w][0], i + 1) for i, w in enumerate(words))
        c("%s\n{" % proto.replace(name + " (", "\n" + name + " (", 1).replace("void \n", "void\n"))
        c("  typedef void (*Callback) (gpointer data1%s, gpointer data2);" % cb)
        c("  GCClosure *cc = (GCClosure *) closure;\n  gpointer data1, data2;\n  Callback callback;\n")
        c("  (void) return_value;\n  (void) invocation_hint;")
        c("  g_return_if_fail (n_param_values == %d);" % (len(words) + 1))
        c("  if (G_CCLOSURE_SWAP_DATA (closure))\n    {")
        c("      data1 = closure->data;\n      data2 = g_value_peek_pointer (param_values + 0);\n    }")
        c("  else\n    {\n      data1 = g_value_peek_pointer (param_values + 0);\n      data2 = closure->data;\n    }")
        c("  callback = (Callback) (marshal_data ? marshal_data : cc->callback);")
        args = "".join(",\n            %s (param_values + %d)" % (MARSHAL_GET[w][1], i + 1)
                       for i, w in enumerate(words))
        c("  callback (data1%s,\n            data2);\n}\n" % args)
    h("\n#endif")
    write_if_changed(os.path.join(out, "nebrill-marshal.h"), h.text())
    write_if_changed(os.path.join(out, "nebrill-marshal.c"), c.text())


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


MODEL = Model()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", required=True)
    ap.add_argument("--header-dir", required=True)
    ap.add_argument("--tests", action="store_true", help="also write GROUP-test.c")
    ap.add_argument("files", nargs="+")
    opts = ap.parse_args()
    groups = []
    for path in opts.files:
        name = os.path.splitext(os.path.basename(path))[0]
        groups.append((name, parse(path, MODEL)))
    os.makedirs(opts.out, exist_ok=True)
    os.makedirs(opts.header_dir, exist_ok=True)
    lib = os.path.basename(opts.header_dir.rstrip("/"))
    for name, items in groups:
        h = Writer()
        guard = "NEBRILL_%s_H" % name.upper().replace("-", "_")
        h("/* Generated from %s.iface; do not edit. */" % name)
        h("#ifndef %s\n#define %s\n" % (guard, guard))
        h("#include <%s/nebrill-binding.h>" % lib)
        for other, _ in groups:
            if other == name:
                break
            h("#include <%s/%s.h>" % (lib, other))
        h("\nG_BEGIN_DECLS\n")
        c = Writer()
        c("/* Generated from %s.iface; do not edit. */" % name)
        c("#include <%s/%s.h>\n" % (lib, name))
        c("#include <string.h>\n\n#include \"nebrill-private.h\"\n#include \"nebrill-marshal.h\"\n")
        for item in items:
            if isinstance(item, Enum):
                gen_enum_header(h, item)
                gen_enum_source(c, item)
            elif isinstance(item, ErrorDomain):
                gen_domain_header(h, item)
                gen_domain_source(c, item)
            elif isinstance(item, Struct):
                gen_struct_header(h, item)
                gen_struct_source(c, item)
        for item in items:
            if isinstance(item, Interface):
                gen_interface_header(h, item)
                gen_interface_source(c, item)
        h("G_END_DECLS\n\n#endif")
        write_if_changed(os.path.join(opts.header_dir, name + ".h"), h.text())
        write_if_changed(os.path.join(opts.out, name + ".c"), c.text())
        if opts.tests:
            import importlib.util
            spec = importlib.util.spec_from_file_location(
                "nebrill_gen_test", os.path.join(os.path.dirname(os.path.abspath(__file__)), "nebrill-gen-test.py"))
            mod = importlib.util.module_from_spec(spec)
            spec.loader.exec_module(mod)
            write_if_changed(os.path.join(opts.out, name + "-test.c"),
                             mod.generate(sys.modules[__name__], name, items, lib))
    gen_marshallers(MODEL, opts.out)


if __name__ == "__main__":
    main()
