// JID handling, string and value helpers, UTF-8 repair.
#include "test-common.h"
#include "muvex-internal.h"

#include <cstring>

namespace {

// Checks the library's small helpers: JID parsing, normalising and composing, string and enum
// conversions, GValue and list copies, path cleaning, UTF-8 repair and a signal marshaller. Tables
// of input and expected output drive the JID and UTF-8 tests, while others call a helper directly.
// Some outputs are seeded with junk, to show that the helper writes them or leaves them alone, and
// a MuvexLog is in scope where a precondition warning is expected.
struct JidCase {
  const char *jid;
  bool ok;
  const char *node;
  const char *domain;
  const char *resource;
  const char *normalised;
};

const JidCase jid_cases[] = {
  { "Foo@BAR.example/Res", true, "foo", "bar.example", "Res", "foo@bar.example/Res" },
  { "example.com", true, nullptr, "example.com", nullptr, "example.com" },
  { "/res", false, nullptr, nullptr, nullptr, nullptr },
  { "node@", false, nullptr, nullptr, nullptr, nullptr },
  { "example.com/", false, nullptr, nullptr, nullptr, nullptr },
  { "@example.com", false, nullptr, nullptr, nullptr, nullptr },
  { "a@b_c.com", false, nullptr, nullptr, nullptr, nullptr },
  { "a@b c.com", false, nullptr, nullptr, nullptr, nullptr },
  { "a@b@c.com", false, nullptr, nullptr, nullptr, nullptr },
  { "\xc3\x89t\xc3\xa9.example", true, nullptr, "\xc3\xa9t\xc3\xa9.example", nullptr,
      "\xc3\xa9t\xc3\xa9.example" },
  { "no:de@example.com", false, nullptr, nullptr, nullptr, nullptr },
  { "it's@example.com", false, nullptr, nullptr, nullptr, nullptr },
  { "u@example.com/a@b/c", true, "u", "example.com", "a@b/c", "u@example.com/a@b/c" },
  { "u@[::1]", false, nullptr, nullptr, nullptr, nullptr },
  { "u@host:5222", true, "u", "host:5222", nullptr, "u@host:5222" },
  { "", false, nullptr, nullptr, nullptr, nullptr },
  /* invalid UTF-8 (a truncated sequence, a stray byte) in domain or node */
  { "ab\xf4", false, nullptr, nullptr, nullptr, nullptr },
  { "u@exa\xffmple.com", false, nullptr, nullptr, nullptr, nullptr },
  { "n\xc3@example.com", false, nullptr, nullptr, nullptr, nullptr },
};

class JidTest : public ::testing::TestWithParam<JidCase> {};

TEST_P (JidTest, DecodesAndNormalises)
{
  const JidCase &c = GetParam ();
  // The outputs start as an invalid address, so a rejected JID passes only if the decoder sets all
  // of them to null. The g_free calls below depend on that too.
  gchar *node = (gchar *) 0x1, *domain = (gchar *) 0x1, *resource = (gchar *) 0x1;

  EXPECT_EQ (c.ok, bool (muvex_decode_jid (c.jid, &node, &domain, &resource)));
  EXPECT_STREQ (c.node, node);
  EXPECT_STREQ (c.domain, domain);
  EXPECT_STREQ (c.resource, resource);
  g_free (node);
  g_free (domain);
  g_free (resource);

  gchar *norm = muvex_normalise_jid (c.jid);
  EXPECT_STREQ (c.normalised, norm);
  g_free (norm);
}

INSTANTIATE_TEST_SUITE_P (Table, JidTest, ::testing::ValuesIn (jid_cases));

/* Node and domain are lower-cased by the Unicode mappings alone, whatever
 * the locale: in a Turkish one, I would otherwise become a dotless i and
 * make a JID that the server never wrote. */
TEST (Jid, LowerCaseWhateverTheLocale)
{
  CompiledLocale locale ("tr_TR", LC_CTYPE);
  ASSERT_TRUE (locale.active) << "no Turkish locale";
  gchar *lower = g_utf8_strdown ("I", -1);
  ASSERT_STREQ ("\xc4\xb1", lower) << "the locale maps I as Turkish does";
  g_free (lower);

  gchar *node = nullptr, *domain = nullptr;
  EXPECT_TRUE (muvex_decode_jid ("Ilse@INFO.Example/Isa", &node, &domain, nullptr));
  EXPECT_STREQ ("ilse", node);
  EXPECT_STREQ ("info.example", domain);
  g_free (node);
  g_free (domain);
  gchar *norm = muvex_normalise_jid ("Ilse@INFO.Example/Isa");
  EXPECT_STREQ ("ilse@info.example/Isa", norm);
  g_free (norm);
}

TEST (Jid, DecodeWithoutOutputs)
{
  EXPECT_TRUE (muvex_decode_jid ("a@b/c", nullptr, nullptr, nullptr));
  // Null outputs do not change the verdict: a@/c has an empty domain and is still refused.
  EXPECT_FALSE (muvex_decode_jid ("a@/c", nullptr, nullptr, nullptr));
  EXPECT_EQ (nullptr, muvex_normalise_jid (nullptr));
}

TEST (Jid, Compose)
{
  // An empty node or resource counts as absent, so its separator goes too: "", "d", "" gives d,
  // not @d/.
  struct {
    const char *node, *domain, *resource, *expected;
  } cases[] = {
    { nullptr, "d", "r", "d/r" },
    { "", "d", "", "d" },
    { "n", "d", nullptr, "n@d" },
    { "n", "d", "r", "n@d/r" },
  };
  for (auto &c : cases)
    {
      gchar *jid = muvex_compose_jid (c.node, c.domain, c.resource);
      EXPECT_STREQ (c.expected, jid);
      g_free (jid);
    }
}

TEST (Strings, Strdiff)
{
  // True means that the strings differ. Two nulls are equal, but null and the empty string are
  // not.
  EXPECT_FALSE (muvex_strdiff (nullptr, nullptr));
  EXPECT_TRUE (muvex_strdiff (nullptr, ""));
  EXPECT_TRUE (muvex_strdiff ("", nullptr));
  EXPECT_FALSE (muvex_strdiff ("a", "a"));
  EXPECT_TRUE (muvex_strdiff ("a", "b"));
}

TEST (Strings, GStringDupKeepsEmbeddedNul)
{
  // The length is passed because the literal holds a NUL, and memcmp is used for the same reason:
  // a C string comparison would stop after the a.
  GString *s = g_string_new_len ("a\0b", 3);
  GString *d = muvex_g_string_dup (s);
  ASSERT_EQ (3u, d->len);
  EXPECT_EQ (0, memcmp (d->str, "a\0b", 3));
  muvex_g_string_free (s);
  muvex_g_string_free (d);
  muvex_g_string_free (nullptr);
  EXPECT_EQ (nullptr, muvex_g_string_dup (nullptr));
}

TEST (Enums, NickConversion)
{
  gint value = 42;
  EXPECT_TRUE (muvex_enum_from_nick (MUVEX_TYPE_XMPP_ERROR_TYPE, "auth", &value));
  EXPECT_EQ (MUVEX_XMPP_ERROR_TYPE_AUTH, value);

  // 42 marks the value as untouched: a failed lookup has to leave it alone.
  value = 42;
  EXPECT_FALSE (muvex_enum_from_nick (MUVEX_TYPE_XMPP_ERROR_TYPE, "bogus", &value));
  EXPECT_EQ (42, value);
  EXPECT_FALSE (muvex_enum_from_nick (MUVEX_TYPE_XMPP_ERROR_TYPE, nullptr, &value));

  EXPECT_STREQ ("wait", muvex_enum_to_nick (MUVEX_TYPE_XMPP_ERROR_TYPE, MUVEX_XMPP_ERROR_TYPE_WAIT));
  EXPECT_EQ (nullptr, muvex_enum_to_nick (MUVEX_TYPE_XMPP_ERROR_TYPE, 99));
}

TEST (Enums, PreconditionsWarn)
{
  MuvexLog log;
  // G_TYPE_INT is no enum type, so it is the class check that warns here, although value is null
  // as well.
  EXPECT_FALSE (muvex_enum_from_nick (G_TYPE_INT, "x", nullptr));
  EXPECT_TRUE (log.has ("klass != NULL"));
  EXPECT_FALSE (muvex_enum_from_nick (MUVEX_TYPE_XMPP_ERROR_TYPE, "auth", nullptr));
  EXPECT_TRUE (log.has ("value != NULL"));
}

TEST (Values, SliceAllocated)
{
  GValue *v = muvex_g_value_slice_new_int (7);
  GValue *d = muvex_g_value_slice_dup (v);
  EXPECT_EQ (7, g_value_get_int (d));
  muvex_g_value_slice_free (v);
  muvex_g_value_slice_free (d);

  v = muvex_g_value_slice_new_take_string (g_strdup ("owned"));
  EXPECT_STREQ ("owned", g_value_get_string (v));
  muvex_g_value_slice_free (v);

  // The static variant keeps the pointer itself, so addresses are compared, and the text has to
  // outlive the value. The boxed variant below copies instead, so its address must differ from
  // strv.
  static const char static_text[] = "static";
  v = muvex_g_value_slice_new_static_string (static_text);
  EXPECT_EQ (static_text, g_value_get_string (v));
  muvex_g_value_slice_free (v);

  const gchar *strv[] = { "a", "b", nullptr };
  v = muvex_g_value_slice_new_boxed (G_TYPE_STRV, strv);
  EXPECT_NE ((gpointer) strv, g_value_get_boxed (v));
  EXPECT_EQ (2u, g_strv_length ((gchar **) g_value_get_boxed (v)));
  muvex_g_value_slice_free (v);

  MuvexLog log;
  EXPECT_EQ (nullptr, muvex_g_value_slice_new_boxed (G_TYPE_INT, nullptr));
  EXPECT_TRUE (log.has ("G_TYPE_FUNDAMENTAL (type) == G_TYPE_BOXED"));
}

TEST (Paths, Absolutize)
{
  gchar *cwd = g_get_current_dir ();
  gchar *expected = g_build_filename (cwd, "a", "c", NULL);
  gchar *abs = muvex_absolutize_path ("a/b/../c");
  EXPECT_STREQ (expected, abs);
  g_free (abs);
  abs = muvex_absolutize_path ("/x/./y");
  EXPECT_STREQ ("/x/y", abs);
  g_free (abs);
  g_free (expected);
  g_free (cwd);
}

gpointer
copy_string (gconstpointer s, gpointer)
{
  return g_strdup (static_cast<const char *> (s));
}

TEST (Lists, DeepCopy)
{
  EXPECT_EQ (nullptr, muvex_list_deep_copy (copy_string, nullptr));

  GList *l = g_list_append (nullptr, (gpointer) "x");
  l = g_list_append (l, (gpointer) "y");
  GList *copy = muvex_list_deep_copy (copy_string, l);
  ASSERT_EQ (2u, g_list_length (copy));
  EXPECT_STREQ ("x", (char *) copy->data);
  EXPECT_STREQ ("y", (char *) copy->next->data);
  EXPECT_NE (l->data, copy->data);
  // The copy owns its strings, made by copy_string, and frees them with g_free; the original holds
  // literals, so just its links are freed.
  g_list_free_full (copy, g_free);
  g_list_free (l);
}

struct Utf8Case {
  const char *bytes;
  gssize len;
  const char *expected;
};

TEST (Utf8, Repair)
{
  // A bad sequence turns into one U+FFFD (ef bf bd), with stray continuation bytes joined to it:
  // three 80 bytes give one mark, while ff 80 ff gives two, as the second ff starts a new one. A
  // NUL within an explicit length counts as bad; length -1 means up to the NUL. Literals are split
  // before b because it would otherwise be read as another hex digit of the escape.
  const Utf8Case cases[] = {
    { "a\xff"
      "b",
        -1,
        "a\xef\xbf\xbd"
        "b" },
    { "a\xc3", -1, "a\xef\xbf\xbd" },
    { "h\xc3\xa9llo", -1, "h\xc3\xa9llo" },
    { "a\0b", 3,
        "a\xef\xbf\xbd"
        "b" },
    { "\x80\x80\x80x", -1, "\xef\xbf\xbdx" },
    { "\xff\x80\xff", -1, "\xef\xbf\xbd\xef\xbf\xbd" },
    { "", -1, "" },
  };
  for (const auto &c : cases)
    {
      gchar *out = muvex_make_valid_utf8 (c.bytes, c.len);
      EXPECT_STREQ (c.expected, out) << "input " << c.bytes;
      EXPECT_TRUE (g_utf8_validate (out, -1, nullptr));
      g_free (out);
    }
}

} // namespace

#include "muvex-signals-marshal.h"

namespace {

struct MarshalSeen {
  gpointer instance = nullptr;
  gpointer object = nullptr;
  std::string text;
  gpointer data = nullptr;
};

// Finds its record through the object argument, not through data, because a swapped closure
// exchanges instance and data while object stays in place.
gboolean
bool_object_string_cb (gpointer instance, GObject *object, const gchar *text, gpointer data)
{
  MarshalSeen *target = static_cast<MarshalSeen *> (g_object_get_data (G_OBJECT (object), "seen"));
  target->instance = instance;
  target->object = object;
  target->text = text;
  target->data = data;
  return TRUE;
}

TEST (Marshallers, ReturnValueAndSwap)
{
  GObject *instance = G_OBJECT (g_object_new (G_TYPE_OBJECT, NULL));
  GObject *arg = G_OBJECT (g_object_new (G_TYPE_OBJECT, NULL));
  MarshalSeen seen;
  g_object_set_data (arg, "seen", &seen);
  int user_data = 0;

  // A swapped closure passes the user data first and the instance last, so seen.instance should
  // then hold the address of user_data, and seen.data the instance.
  for (bool swap : { false, true })
    {
      GClosure *closure = swap ? g_cclosure_new_swap (G_CALLBACK (bool_object_string_cb), &user_data, nullptr)
                               : g_cclosure_new (G_CALLBACK (bool_object_string_cb), &user_data, nullptr);
      g_closure_set_marshal (closure, _muvex_signals_marshal_BOOLEAN__OBJECT_STRING);

      // The first value is the instance and the signal's own arguments follow. Each value holds
      // its own reference or copy, which the unset loop releases before the next round.
      GValue params[3] = { G_VALUE_INIT, G_VALUE_INIT, G_VALUE_INIT };
      g_value_init (&params[0], G_TYPE_OBJECT);
      g_value_set_object (&params[0], instance);
      g_value_init (&params[1], G_TYPE_OBJECT);
      g_value_set_object (&params[1], arg);
      g_value_init (&params[2], G_TYPE_STRING);
      g_value_set_string (&params[2], "text");
      GValue ret = G_VALUE_INIT;
      // The return value needs its type before the call, as the marshaller stores the callback's
      // TRUE in it.
      g_value_init (&ret, G_TYPE_BOOLEAN);

      g_closure_invoke (closure, &ret, 3, params, nullptr);
      EXPECT_TRUE (g_value_get_boolean (&ret));
      EXPECT_EQ (swap ? (gpointer) &user_data : (gpointer) instance, seen.instance);
      EXPECT_EQ (swap ? (gpointer) instance : (gpointer) &user_data, seen.data);
      EXPECT_EQ ((gpointer) arg, seen.object);
      EXPECT_EQ ("text", seen.text);

      for (auto &p : params)
        g_value_unset (&p);
      g_closure_unref (closure);
    }

  g_object_unref (arg);
  g_object_unref (instance);
}

} // namespace
