"""Writes the round-trip test of one group of interfaces (loaded by
nebrill-gen.py --tests).  For every interface a local implementation of
each flavour is served on the private bus, a proxy of the same flavour
calls every method with representative values, both sides check what
arrived, every signal is sent and received, and a failing implementation
comes back as its error domain and code."""


class Test:
    def __init__(self, gen):
        self.g = gen
        self.lines = []

    def __call__(self, text=""):
        self.lines.extend(text.split("\n") if text else [""])

    # values -----------------------------------------------------------

    def enum_value(self, e):
        """The highest member whose string reads back as itself."""
        for i in range(len(e.members) - 1, -1, -1):
            if [s for _, s in e.members].index(e.members[i][1]) == i:
                return "%s_%s" % (e.upper, e.members[i][0])

    def make(self, arg, target, length=None):
        """Statements giving TARGET (and LENGTH) a fresh representative value."""
        sig = arg.sig
        if arg.enum:
            return "%s = %s;" % (target, self.enum_value(arg.enum))
        if arg.enum_array:
            e = arg.enum_array
            return ("%s = g_new (%s, 3);\n  %s[0] = %s;\n  %s[1] = 0;\n  %s[2] = 1;\n  %s = 3;"
                    % (target, e.type, target, self.enum_value(e), target, target, length))
        if arg.struct:
            return "%s = test_%s_array (&%s);" % (target, arg.struct.lower[8:], length)
        return {"s": "%s = rt_string (\"%s\");" % (target, arg.name),
                "o": "%s = rt_path (\"%s\");" % (target, arg.name),
                "b": "%s = TRUE;" % target, "i": "%s = RT_INT;" % target,
                "u": "%s = RT_UINT;" % target, "y": "%s = RT_BYTE;" % target,
                "v": "%s = rt_variant ();" % target,
                "a{sv}": "%s = rt_sv_table ();" % target, "a{ss}": "%s = rt_ss_table ();" % target,
                "a{si}": "%s = rt_si_table ();" % target,
                "as": "%s = rt_strv (&%s);" % (target, length),
                "aa{sv}": "%s = rt_sv_table_array (&%s);" % (target, length)}[sig]

    def check(self, arg, expr, length=None):
        sig = arg.sig
        if arg.enum:
            return "g_assert_cmpint (%s, ==, %s);" % (expr, self.enum_value(arg.enum))
        if arg.enum_array:
            e = arg.enum_array
            return ("g_assert_cmpint (%s, ==, 3);\n  g_assert_cmpint (%s[0], ==, %s);\n"
                    "  g_assert_cmpint (%s[1], ==, 0);\n  g_assert_cmpint (%s[2], ==, 1);"
                    % (length, expr, self.enum_value(e), expr, expr))
        if arg.struct:
            return "test_check_%s_array (%s, %s);" % (arg.struct.lower[8:], expr, length)
        return {"s": "rt_check_string (%s, \"%s\");" % (expr, arg.name),
                "o": "rt_check_path (%s, \"%s\");" % (expr, arg.name),
                "b": "g_assert_true (%s);" % expr, "i": "g_assert_cmpint (%s, ==, RT_INT);" % expr,
                "u": "g_assert_cmpuint (%s, ==, RT_UINT);" % expr,
                "y": "g_assert_cmpuint (%s, ==, RT_BYTE);" % expr,
                "v": "rt_check_variant (%s);" % expr,
                "a{sv}": "rt_check_sv_table (%s);" % expr, "a{ss}": "rt_check_ss_table (%s);" % expr,
                "a{si}": "rt_check_si_table (%s);" % expr,
                "as": "rt_check_strv (%s, %s);" % (expr, length),
                "aa{sv}": "rt_check_sv_table_array (%s, %s);" % (expr, length)}[sig]

    def release(self, arg, expr, length):
        if arg.enum_array:
            return "g_free (%s);" % expr
        return self.g.release(arg, expr, length)

    # structures ---------------------------------------------------------

    def struct_helpers(self, s):
        c = self
        short = s.lower[8:]
        c("static %s *\ntest_%s_array (gint *length)\n{" % (s.type, short))
        c("  %s *array = g_new0 (%s, RT_STRUCTS);\n" % (s.type, s.type))
        c("  for (gint i = 0; i < RT_STRUCTS; i++)\n    {")
        for name, sig in s.fields:
            if sig == "s":
                c("      array[i].%s = rt_field (\"%s\", i);" % (name, name))
            elif sig == "i":
                c("      array[i].%s = i * 10 + 1;" % name)
            elif sig in self.g.MODEL.enums:
                c("      array[i].%s = i %% %d;" % (name, len(self.g.MODEL.enums[sig].members)))
            else:
                c("      array[i].%s = rt_sv_table ();" % name)
        c("    }\n  *length = RT_STRUCTS;\n  return array;\n}\n")
        c("static void\ntest_check_%s_array (const %s *array, gint length)\n{" % (short, s.type))
        c("  g_assert_cmpint (length, ==, RT_STRUCTS);")
        c("  for (gint i = 0; i < RT_STRUCTS; i++)\n    {")
        for name, sig in s.fields:
            if sig == "s":
                c("      rt_check_field (array[i].%s, \"%s\", i);" % (name, name))
            elif sig == "i":
                c("      g_assert_cmpint (array[i].%s, ==, i * 10 + 1);" % name)
            elif sig in self.g.MODEL.enums:
                c("      g_assert_cmpint (array[i].%s, ==, i %% %d);" % (name, len(self.g.MODEL.enums[sig].members)))
            else:
                c("      rt_check_sv_table (array[i].%s);" % name)
        c("    }\n}\n")

    # implementations ----------------------------------------------------

    def out_locals(self, m):
        for a in m.outs:
            self("  %s%s;" % (self.g.out_ctype(a), "out_" + a.name))
            if a.is_array:
                self("  gint out_%s_length;" % a.name)

    def produce_outs(self, m):
        """Make the canned results and hand them over (return or out-params)."""
        g = self.g
        for a in m.outs:
            self("  %s" % self.make(a, "out_" + a.name, "out_%s_length" % a.name))
        if m.returns is not None:
            if m.returns.is_array:
                self("  *result_length = out_result_length;")
            self("  return out_result;")
        else:
            for a in m.outs:
                self("  *%s = out_%s;" % (a.name, a.name))
                if a.is_array:
                    self("  *%s_length = out_%s_length;" % (a.name, a.name))
        del g

    def check_ins(self, m):
        for a in m.ins:
            self("  %s" % self.check(a, a.name))

    def implementation(self, iface, sync):
        g = self.g
        c = self
        T = iface.type + ("Sync" if sync else "")
        tname = "Test" + T
        tp = "test_" + g.sync_prefix(iface, sync)[8:]
        c("typedef GObject %s;\ntypedef GObjectClass %sClass;\n" % (tname, tname))
        c("GType %s_get_type (void);" % tp)
        c("static void %s_iface_init (%sIface *iface);\n" % (tp, T))
        c("G_DEFINE_TYPE_WITH_CODE (%s, %s, G_TYPE_OBJECT," % (tname, tp))
        c("                         G_IMPLEMENT_INTERFACE (%s_get_type (), %s_iface_init))\n"
          % (g.sync_prefix(iface, sync), tp))
        c("static void\n%s_class_init (%sClass *klass)\n{\n  (void) klass;\n}\n" % (tp, tname))
        c("static void\n%s_init (%s *self)\n{\n  (void) self;\n}\n" % (tp, tname))
        ops = g.operations(iface, sync)
        for slot, ret, ps, (kind, m) in ops:
            c("static %s\n%s_%s (%s)\n{" % (ret.rstrip(), tp, slot, g.params(ps)))
            if kind in ("get", "set"):
                if kind == "get":
                    c("  (void) self;\n  return g_atomic_int_get (&test_property);\n}\n")
                else:
                    c("  (void) self;\n  g_atomic_int_set (&test_property, value);\n}\n")
                continue
            if kind == "begin":
                c("  GTask *task = g_task_new (self, NULL, callback, user_data);\n")
                self.check_ins(m)
                c("  rt_task_return (task);\n}\n")
                continue
            if kind in ("finish", "sync"):
                self.out_locals(m)
                c()
                c("  (void) self;")
                if kind == "sync":
                    self.check_ins(m)
                    zero = g.zero_value(m.returns) if m.returns is not None else ""
                    c("  if (rt_failed (error))\n    return%s;" % (" " + zero if zero else ""))
                else:
                    zero = g.zero_value(m.returns) if m.returns is not None else ""
                    c("  if (!g_task_propagate_boolean (G_TASK (res), error))\n    return%s;"
                      % (" " + zero if zero else ""))
                self.produce_outs(m)
                c("}\n")
                continue
            if kind == "noreply":
                c("  (void) self;\n  (void) error;")
                self.check_ins(m)
                c("  g_atomic_int_inc (&rt_no_reply_calls);\n}\n")
        c("static void\n%s_iface_init (%sIface *iface)\n{" % (tp, T))
        if not ops:
            c("  (void) iface;")
        for slot, _, _, _ in ops:
            c("  iface->%s = %s_%s;" % (slot, tp, slot))
        c("}\n")

    # client -------------------------------------------------------------

    def signal_handler(self, iface, s):
        g = self.g
        ps = ["gpointer proxy"]
        for a in s.args:
            if a.enum:
                ps.append("gint %s" % a.name)
            elif a.sig in g.IN_CTYPE:
                ps.append("%s%s" % (g.IN_CTYPE[a.sig], a.name))
            else:
                ps.append("%s%s" % (g.out_ctype(a), a.name))
        ps.append("gpointer user_data")
        self("static void\ntest_%s_on_%s (%s)\n{" % (iface.prefix[8:], s.cname, g.params(ps)))
        self("  (void) proxy;\n  (void) user_data;")
        for a in s.args:
            if a.sig == "as":
                self("  %s" % self.check(a, a.name, "(gint) g_strv_length (%s)" % a.name))
            else:
                self("  %s" % self.check(a, a.name))
        self("  g_atomic_int_inc (&rt_signals_seen);\n}\n")

    def error_case(self, iface, sync):
        """Domain and code for the failing call, from the first replying method."""
        for m in iface.methods:
            if m.kind == "noreply":
                continue
            domains = iface.errors if m.errors is None else m.errors
            d = domains[0] if domains else self.g_domains["Error"]
            return m, d
        return None, None

    def call(self, iface, m, sync, proxy, expect_error=None):
        g = self.g
        c = self
        c("  {")
        for a in m.ins:
            c("    %s%s;" % (g.in_ctype(a) if a.enum or a.sig in ("b", "i", "u", "y") else g.out_ctype(a), "in_" + a.name))
        for a in m.outs:
            c("    %s%s = %s;" % (g.out_ctype(a), "out_" + a.name, g.zero_value(a)))
            if a.is_array:
                c("    gint out_%s_length = -1;" % a.name)
        c("    GError *error = NULL;")
        c()
        for a in m.ins:
            c("    %s" % self.make(a, "in_" + a.name).replace("\n  ", "\n    "))
        in_args = ["in_" + a.name for a in m.ins]
        outs = []
        if m.returns is not None:
            if m.returns.is_array:
                outs.append("&out_result_length")
        else:
            for a in m.outs:
                outs.append("&out_" + a.name)
                if a.is_array:
                    outs.append("&out_%s_length" % a.name)
        sp = g.sync_prefix(iface, sync)
        assign = "out_result = " if m.returns is not None else ""
        if m.kind == "noreply":
            c("    %s_%s (%s);" % (sp, m.stem, ", ".join([proxy] + in_args + ["&error"])))
            c("    g_assert_no_error (error);")
            c("    if (rt_peer () == NULL)\n      rt_wait_count (&rt_no_reply_calls, ++no_reply_expected);")
        elif sync or m.kind == "blocking":
            c("    %s%s_%s (%s);" % (assign, sp, m.stem, ", ".join([proxy] + in_args + outs + ["&error"])))
        else:
            c("    GAsyncResult *res;\n")
            c("    %s_%s (%s);" % (sp, m.stem, ", ".join([proxy] + in_args + ["rt_ready", "NULL"])))
            c("    res = rt_wait ();")
            c("    %s%s_%s_finish (%s);" % (assign, sp, m.stem, ", ".join([proxy, "res"] + outs + ["&error"])))
            c("    g_object_unref (res);")
        if m.kind != "noreply":
            if expect_error is not None:
                c("    g_assert_error (error, %s, %s);" % expect_error)
                c("    g_error_free (error);")
                if m.returns is not None:
                    c("    g_assert_true (out_result == %s);" % g.zero_value(m.returns))
                for a in m.outs:
                    if a.is_array:
                        c("    g_assert_cmpint (out_%s_length, ==, -1);" % a.name)
            else:
                c("    g_assert_no_error (error);")
                for a in m.outs:
                    c("    %s" % self.check(a, "out_" + a.name, "out_%s_length" % a.name).replace("\n  ", "\n    "))
                for a in m.outs:
                    rel = self.release(a, "out_" + a.name, "out_%s_length" % a.name)
                    if rel:
                        c("    %s" % rel)
        for a in m.ins:
            rel = self.release(a, "in_" + a.name, None)
            if rel:
                c("    %s" % rel)
        c("  }")

    def client_test(self, iface, sync):
        g = self.g
        c = self
        sp = g.sync_prefix(iface, sync)
        short = sp[8:]
        T = iface.type + ("Sync" if sync else "")
        path = "/org/nebrill/test/%s" % short
        c("static void\ntest_%s_roundtrip (void)\n{" % short)
        c("  gpointer service = g_object_new (test_%s_get_type (), NULL);" % short)
        c("  guint id = rt_serve (%s_register_object, service, \"%s\");" % (sp, path))
        c("  %s *proxy = rt_proxy (%s_proxy_get_type (), \"%s\", \"%s\");" % (T, sp, iface.dbus_name, path))
        c("  gint no_reply_expected = g_atomic_int_get (&rt_no_reply_calls);")
        c("  gint signals_expected = g_atomic_int_get (&rt_signals_seen);\n")
        c("  (void) no_reply_expected;\n  (void) signals_expected;")
        for m in iface.methods:
            self.call(iface, m, sync, "proxy")
        m, d = self.error_case(iface, sync)
        if m is not None:
            code = "%s_%s" % (d.upper, d.codes[-1][0])
            c("  rt_fail_with (%s_quark (), %s);" % (d.lower, code))
            self.call(iface, m, sync, "proxy", ("%s_quark ()" % d.lower, code))
            c("  rt_fail_with (0, -1);")
        for name, sig in iface.properties:
            c("  %s_set_%s (proxy, TRUE);" % (sp, g.c_name(name)))
            c("  g_assert_true (%s_get_%s (proxy));" % (sp, g.c_name(name)))
            c("  %s_set_%s (proxy, FALSE);" % (sp, g.c_name(name)))
            c("  g_assert_false (%s_get_%s (proxy));" % (sp, g.c_name(name)))
        itype = "%s_get_type ()" % sp
        for s in iface.signals:
            c("  g_signal_connect_closure_by_id (proxy, g_signal_lookup (\"%s\", %s), 0," % (s.cname, itype))
            c("                                  g_cclosure_new (G_CALLBACK (test_%s_on_%s), NULL, NULL), FALSE);"
              % (iface.prefix[8:], s.cname))
            c("  {")
            for a in s.args:
                c("    %s%s;" % (g.in_ctype(a) if a.enum or a.sig in ("b", "i", "u", "y") else g.out_ctype(a), a.name))
                if a.is_array:
                    c("    gint %s_length;" % a.name)
            c()
            for a in s.args:
                c("    %s" % self.make(a, a.name, a.name + "_length"))
            c("    if (!rt_peer_emit (\"%s\", \"%s\", \"%s\"))" % (iface.dbus_name, s.name, path))
            c("      nebrill_signal_emit (service, %s, \"%s\"%s);" % (itype, s.cname, "".join(", " + a.name for a in s.args)))
            for a in s.args:
                rel = self.release(a, a.name, a.name + "_length")
                if rel:
                    c("    %s" % rel)
            c("    rt_wait_count (&rt_signals_seen, ++signals_expected);")
            c("  }")
        c("  g_object_unref (proxy);\n  rt_unserve (id);\n  g_object_unref (service);\n}\n")


def generate(gen, name, items, lib):
    t = Test(gen)
    t.g_domains = gen.MODEL.domains
    t("/* Generated round-trip test of %s.iface; do not edit. */" % name)
    t("#include <%s/%s.h>\n" % (lib, name))
    t("#include <string.h>\n\n#include \"roundtrip.h\"\n")
    t("static volatile gint test_property;\n")
    structs = set()
    for it in items:
        if isinstance(it, gen.Interface):
            for m in it.methods:
                for a in m.ins + m.outs:
                    if a.struct:
                        structs.add(a.struct.dotted)
    for dotted in sorted(structs):
        t.struct_helpers(gen.MODEL.structs[dotted])
    tests = []
    serve = []
    for it in items:
        if not isinstance(it, gen.Interface):
            continue
        t("/* %s */\n" % it.dbus_name)
        for s in it.signals:
            t.signal_handler(it, s)
        for sync in (False, True):
            t.implementation(it, sync)
            t.client_test(it, sync)
            short = gen.sync_prefix(it, sync)[8:]
            tests.append(("/%s/%s" % (it.dbus_name, "sync" if sync else "async"), short))
            serve.append((gen.sync_prefix(it, sync), short))
    t("int\nmain (int argc, char **argv)\n{")
    t("  g_test_init (&argc, &argv, NULL);\n  rt_setup ();")
    t("  if (argc > 1 && strcmp (argv[1], \"--serve\") == 0)\n    {")
    for prefix, short in serve:
        t("      rt_serve (%s_register_object, g_object_new (test_%s_get_type (), NULL),"
          % (prefix, short))
        t("                \"/org/nebrill/test/%s\");" % short)
    t("      rt_serve_forever ();\n    }")
    for path, short in tests:
        t("  g_test_add_func (\"%s\", test_%s_roundtrip);" % (path, short))
    t("  (void) test_property;\n  return g_test_run ();\n}")
    return "\n".join(gen.wrap(line) for line in t.lines) + "\n"
