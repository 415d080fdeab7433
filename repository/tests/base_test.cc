#include <gtest/gtest.h>

#include <locale.h>

#include "lostrave_private.h"
#include "test-support.h"

TEST (Base, Version)
{
  EXPECT_STREQ (lostrave_version (), "12.09");
}

TEST (Base, StringToFloatIgnoresLocale)
{
  const char *before = setlocale (LC_NUMERIC, NULL);
  std::string saved = before != nullptr ? before : "C";
  // A locale with a decimal comma, when the machine has one.
  const char *comma = setlocale (LC_NUMERIC, "de_DE.UTF-8");
  GValue src = G_VALUE_INIT, dst = G_VALUE_INIT;
  g_value_init (&src, G_TYPE_STRING);
  g_value_init (&dst, G_TYPE_FLOAT);
  g_value_set_string (&src, "2.5");
  ASSERT_TRUE (g_value_transform (&src, &dst));
  EXPECT_FLOAT_EQ (g_value_get_float (&dst), 2.5f);
  if (comma != nullptr)
    {
      EXPECT_STREQ (setlocale (LC_NUMERIC, NULL), comma);
    }
  setlocale (LC_NUMERIC, saved.c_str ());
  g_value_set_string (&src, NULL);
  ASSERT_TRUE (g_value_transform (&src, &dst));
  EXPECT_FLOAT_EQ (g_value_get_float (&dst), 0.0f);
  g_value_unset (&src);
}

TEST (Base, StringToBoolean)
{
  struct {
    const char *text;
    gboolean value;
  } cases[] = { { "yes", FALSE }, { "1", TRUE }, { "12abc", TRUE }, { "0", FALSE }, { "-3", FALSE },
    { "", FALSE }, { NULL, FALSE }, { "TRUE", TRUE }, { "true", TRUE }, { "True", FALSE }, { "false", FALSE },
    { "  +7", TRUE } };
  for (auto &c : cases)
    {
      GValue src = G_VALUE_INIT, dst = G_VALUE_INIT;
      g_value_init (&src, G_TYPE_STRING);
      g_value_init (&dst, G_TYPE_BOOLEAN);
      g_value_set_string (&src, c.text);
      ASSERT_TRUE (g_value_transform (&src, &dst));
      EXPECT_EQ (g_value_get_boolean (&dst), c.value) << (c.text ? c.text : "(null)");
      g_value_unset (&src);
    }
}

TEST (Base, BaseTypes)
{
  EXPECT_TRUE (G_TYPE_IS_ABSTRACT (LOSTRAVE_TYPE_BASE_ABSTRACT));
  EXPECT_EQ (g_type_parent (LOSTRAVE_TYPE_BASE_ABSTRACT), G_TYPE_OBJECT);
  EXPECT_TRUE (G_TYPE_IS_INTERFACE (LOSTRAVE_TYPE_BASE_INTERFACE));
  guint n = 0;
  GType *prereqs = g_type_interface_prerequisites (LOSTRAVE_TYPE_BASE_MIXIN, &n);
  ASSERT_EQ (n, 2u);
  EXPECT_TRUE ((prereqs[0] == G_TYPE_OBJECT && prereqs[1] == LOSTRAVE_TYPE_BASE_INTERFACE)
               || (prereqs[1] == G_TYPE_OBJECT && prereqs[0] == LOSTRAVE_TYPE_BASE_INTERFACE));
  g_free (prereqs);
}

TEST (Base, AddPrerequisitesRecursively)
{
  // A class that takes a mixin gets the mixin's interface prerequisites too.
  const GTypeInfo info
      = { sizeof (GObjectClass), NULL, NULL, NULL, NULL, NULL, sizeof (GObject), 0, NULL, NULL };
  GType t = g_type_register_static (G_TYPE_OBJECT, "XevostraTestWithMixin", &info, (GTypeFlags) 0);
  lostrave_core_interface_add_prerequisites (t, LOSTRAVE_TYPE_BASE_MIXIN);
  const GInterfaceInfo iinfo = { NULL, NULL, NULL };
  g_type_add_interface_static (t, LOSTRAVE_TYPE_BASE_MIXIN, &iinfo);
  EXPECT_TRUE (g_type_is_a (t, LOSTRAVE_TYPE_BASE_INTERFACE));
  EXPECT_TRUE (g_type_is_a (t, LOSTRAVE_TYPE_BASE_MIXIN));
  // Applying it again adds nothing twice.
  lostrave_core_interface_add_prerequisites (t, LOSTRAVE_TYPE_BASE_MIXIN);
}

TEST (Base, InitAndCloseKeepClasses)
{
  lostrave_init ();
  EXPECT_NE (g_type_class_peek (LOSTRAVE_TYPE_CONNECTION), nullptr);
  lostrave_close ();
  EXPECT_NE (g_type_class_peek (LOSTRAVE_TYPE_CONNECTION), nullptr);
}
