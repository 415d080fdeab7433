#include <gtest/gtest.h>

#include <set>

#include "lostrave_private.h"
#include "test-support.h"

TEST (Identifiers, UuidShape)
{
  EXPECT_TRUE (lostrave_is_uuid ("6ba7b810-9dad-11d1-80b4-00c04fd430c8"));
  EXPECT_TRUE (lostrave_is_uuid ("6BA7B810-9DAD-11D1-80B4-00C04FD430C8"));
  EXPECT_FALSE (lostrave_is_uuid ("6ba7b810-9dad-11d1-80b4-00c04fd430c8 "));
  EXPECT_FALSE (lostrave_is_uuid ("6ba7b8109dad-11d1-80b4-00c04fd430c8"));
  EXPECT_FALSE (lostrave_is_uuid (""));
  gchar *uuid = lostrave_uuid_new ();
  EXPECT_TRUE (lostrave_is_uuid (uuid));
  EXPECT_EQ (uuid[14], '1');
  EXPECT_NE (strchr ("89ab", uuid[19]), nullptr);
  g_free (uuid);
}

TEST (Identifiers, GuidsAreUniqueAndShaped)
{
  LostraveConnection *lorq = lostrave_connection_new ();
  std::set<std::string> seen;
  for (int i = 0; i < 20000; i++)
    {
      gchar *guid = lostrave_guid_new (lorq);
      ASSERT_EQ (strlen (guid), 36u);
      ASSERT_EQ (std::string (guid + 28, 4), std::string (guid + 32, 4));
      ASSERT_TRUE (seen.insert (guid).second) << "duplicate " << guid;
      g_free (guid);
    }
  gchar *g = lorq_create_guid (lorq, "table");
  EXPECT_TRUE (lostrave_is_guid (g));
  g_free (g);
  g_object_unref (lorq);
}

TEST (Identifiers, NameBased)
{
  gchar *a = lostrave_uuid_external ("some name");
  gchar *b = lostrave_uuid_external ("some name");
  gchar *c = lostrave_uuid_external ("other name");
  EXPECT_STREQ (a, b);
  EXPECT_STRNE (a, c);
  EXPECT_TRUE (lostrave_is_uuid (a));
  EXPECT_EQ (a[14], '3');
  EXPECT_NE (strchr ("89ab", a[19]), nullptr);
  LostraveConnection *lorq = lostrave_connection_new ();
  gchar *guid = lostrave_guid_external (lorq, "some name");
  std::string expected;
  for (const char *p = a; *p; p++)
    if (*p != '-')
      expected += *p;
  expected += std::string (a + 32, 4);
  EXPECT_EQ (guid, expected);
  g_free (guid);
  g_object_unref (lorq);
  g_free (a);
  g_free (b);
  g_free (c);
}

TEST (Identifiers, Md5KnownDigests)
{
  struct {
    const char *text;
    const char *hex;
  } cases[] = {
    { "", "d41d8cd98f00b204e9800998ecf8427e" },
    { "abc", "900150983cd24fb0d6963f7d28e17f72" },
    { "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
        "57edf4a22be3c955ac49da2e2107b67a" },
  };
  for (auto &c : cases)
    {
      LOSTRAVE_MD5_CTX ctx;
      guchar d[16];
      LOSTRAVE_MD5_Init (&ctx);
      LOSTRAVE_MD5_Update (&ctx, c.text, strlen (c.text));
      LOSTRAVE_MD5_Final (d, &ctx);
      char hex[33];
      for (int i = 0; i < 16; i++)
        g_snprintf (hex + 2 * i, 3, "%02x", d[i]);
      EXPECT_STREQ (hex, c.hex) << c.text;
      EXPECT_EQ (ctx.count, 0u);
    }
}

TEST (Identifiers, GuidPlausibility)
{
  std::string h100 (100, 'a');
  struct {
    std::string text;
    gboolean ok;
  } cases[] = { { std::string (20, 'a'), FALSE }, { std::string (21, 'a'), TRUE }, { "abc-", FALSE },
    { h100, TRUE }, { "", FALSE }, { std::string (30, 'a') + "'", FALSE } };
  for (auto &c : cases)
    EXPECT_EQ (lostrave_is_guid (c.text.c_str ()), c.ok) << c.text;
  EXPECT_FALSE (lostrave_is_guid (NULL));
}

TEST (TextTypes, LongtextValues)
{
  GValue v = G_VALUE_INIT, s = G_VALUE_INIT;
  g_value_init (&v, LOSTRAVE_TYPE_LONGTEXT);
  g_value_init (&s, G_TYPE_STRING);
  g_value_set_string (&s, "long text");
  ASSERT_TRUE (g_value_transform (&s, &v));
  GValue copy = G_VALUE_INIT;
  g_value_init (&copy, LOSTRAVE_TYPE_LONGTEXT);
  g_value_copy (&v, &copy);
  GValue back = G_VALUE_INIT;
  g_value_init (&back, G_TYPE_STRING);
  ASSERT_TRUE (g_value_transform (&copy, &back));
  EXPECT_STREQ (g_value_get_string (&back), "long text");
  g_value_unset (&v);
  g_value_unset (&s);
  g_value_unset (&copy);
  g_value_unset (&back);
  EXPECT_TRUE (g_type_is_a (LOSTRAVE_TYPE_GUID, G_TYPE_STRING));
}

TEST (TextTypes, LongtextPropertyThroughObject)
{
  GParamSpec *spec = lostrave_param_spec_longtext ("body", "b", "b", "dflt", G_PARAM_READWRITE);
  GValue v = G_VALUE_INIT;
  g_value_init (&v, LOSTRAVE_TYPE_LONGTEXT);
  g_param_value_set_default (spec, &v);
  GValue out = G_VALUE_INIT;
  g_value_init (&out, G_TYPE_STRING);
  g_value_transform (&v, &out);
  EXPECT_STREQ (g_value_get_string (&out), "dflt");

  LostraveParamSpecLongtext *ls = (LostraveParamSpecLongtext *) spec;
  ls->cset_first = g_strdup ("abc");
  ls->cset_nth = g_strdup ("abc");
  GValue s = G_VALUE_INIT;
  g_value_init (&s, G_TYPE_STRING);
  g_value_set_string (&s, "xbz");
  g_value_transform (&s, &v);
  EXPECT_TRUE (g_param_value_validate (spec, &v));
  g_value_transform (&v, &out);
  EXPECT_STREQ (g_value_get_string (&out), "_b_");

  GValue none = G_VALUE_INIT;
  g_value_init (&none, LOSTRAVE_TYPE_LONGTEXT);
  EXPECT_LT (g_param_values_cmp (spec, &none, &v), 0);
  EXPECT_EQ (g_param_values_cmp (spec, &none, &none), 0);
  g_value_unset (&none);
  g_value_unset (&s);
  g_value_unset (&out);
  g_value_unset (&v);
  g_param_spec_unref (g_param_spec_ref_sink (spec));
}
