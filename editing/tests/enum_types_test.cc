// The registered enumeration types and the lexer object type.
#include <gtest/gtest.h>

#include <string>

#include "gtkjarnelenumtypes.h"
#include "gtkjarnellexer.h"

namespace {

// Holds one reference on an enumeration's class for a scope. g_type_class_ref builds the class on
// first use, and the destructor gives the reference back. The GEnumValue rows that the tests look
// up lie in the class's table, so the holder has to outlive the pointers to them.
struct EnumClass {
  GEnumClass *klass;
  explicit EnumClass(GType type) : klass(static_cast<GEnumClass *>(g_type_class_ref(type))) {}
  // A copy would hold the same pointer without a reference of its own, and the two destructors
  // would then unref it twice.
  EnumClass(const EnumClass &) = delete;
  EnumClass &operator=(const EnumClass &) = delete;
  ~EnumClass() { g_type_class_unref(klass); }
};

// The second call of a getter has to give the GType of the first: GObject refuses a second
// registration under a name already taken, so a getter must keep its result.
TEST(EnumTypes, EveryTypeIsAnEnumerationRegisteredOnce) {
  struct Case {
    GType (*getter)();
    const char *name;
  };
  const Case cases[] = {
      {gtk_jarnel_update_flag_get_type, "GtkJarnelUpdateFlag"},
      {gtk_jarnel_marker_symbol_get_type, "GtkJarnelMarkerSymbol"},
      {gtk_jarnel_character_set_get_type, "GtkJarnelCharacterSet"},
      {gtk_jarnel_modification_flags_get_type, "GtkJarnelModificationFlags"},
      {gtk_jarnel_keys_get_type, "GtkJarnelKeys"},
      {gtk_jarnel_case_sensitive_behaviour_get_type, "GtkJarnelCaseSensitiveBehaviour"},
      {gtk_jarnel_lexers_get_type, "GtkJarnelLexers"},
      {gtk_jarnel_messages_get_type, "GtkJarnelMessages"},
  };
  for (const Case &c : cases) {
    const GType type = c.getter();
    EXPECT_EQ(type, c.getter()) << c.name;
    EXPECT_STREQ(g_type_name(type), c.name);
    EXPECT_TRUE(G_TYPE_IS_ENUM(type)) << c.name;
  }
}

// Looks every row up by number and, where a row is expected, by nick and by name too; all three
// ways have to lead to the same value.
TEST(EnumTypes, ValuesNamesAndNicks) {
  struct Case {
    GType (*getter)();
    int value;
    const char *name; // nullptr: no row
    const char *nick;
  };
  // Nicks follow no single rule, so they are spelled out: lexer nicks keep "jarnel-lexer-",
  // message nicks drop their prefix. Lookup by number is exact, so 3 among the modification flags
  // is found only if a row holds 3 itself; a combination of bits has no row.
  const Case cases[] = {
      {gtk_jarnel_lexers_get_type, 3, "GTK_JARNEL_LEXER_CPP", "jarnel-lexer-cpp"},
      {gtk_jarnel_lexers_get_type, 29, nullptr, nullptr},
      {gtk_jarnel_lexers_get_type, 30, nullptr, nullptr},
      {gtk_jarnel_lexers_get_type, 31, "GTK_JARNEL_LEXER_BAAN", "jarnel-lexer-baan"},
      {gtk_jarnel_lexers_get_type, 103, "GTK_JARENL_LEXER_TCMD", "jarenl-lexer-tcmd"},
      {gtk_jarnel_lexers_get_type, 105, "GTK_JARNEL_LEXER_ECL", "jarnel-lexer-ecl"},
      {gtk_jarnel_lexers_get_type, 1000, "GTK_JARNEL_LEXER_AUTOMATIC", "jarnel-lexer-automatic"},
      {gtk_jarnel_messages_get_type, 2006, "GTK_JARNEL_MSG_GETLENGTH", "getlength"},
      {gtk_jarnel_messages_get_type, 2121, "GTK_JARNEL_MSG_GETTABWIDTH", "gettabwidth"},
      {gtk_jarnel_messages_get_type, 3000, "GTK_JARNEL_MSG_OPTIONAL_START", "optional-start"},
      {gtk_jarnel_messages_get_type, 4006, "GTK_JARNEL_MSG_SETLEXERLANGUAGE", "setlexerlanguage"},
      {gtk_jarnel_messages_get_type, 4012, "GTK_JARNEL_MSG_GETLEXERLANGUAGE", "getlexerlanguage"},
      {gtk_jarnel_messages_get_type, 2633, nullptr, nullptr},
      {gtk_jarnel_messages_get_type, 2634, nullptr, nullptr},
      {gtk_jarnel_messages_get_type, 2635, nullptr, nullptr},
      {gtk_jarnel_marker_symbol_get_type, 30, nullptr, nullptr},
      {gtk_jarnel_marker_symbol_get_type, 10000, "GTK_JARNEL_MARKER_SYMBOL_CHARACTER", "character"},
      {gtk_jarnel_character_set_get_type, 1000, "GTK_JARNEL_CHARACTER_SET_8859_15", "8859-15"},
      {gtk_jarnel_search_flag_get_type, 2, "GTK_JARNEL_SEARCH_FLAG_WHOLE_WORD", "whole-word"},
      {gtk_jarnel_font_quality_get_type, 3, "GTK_JARNEL_FONT_QUALITY_QUALITY_LCD_OPTIMIZED", "lcd-optimized"},
      {gtk_jarnel_modification_flags_get_type, 3, nullptr, nullptr},
  };
  for (const Case &c : cases) {
    EnumClass e(c.getter());
    const GEnumValue *v = g_enum_get_value(e.klass, c.value);
    if (!c.name) {
      EXPECT_EQ(v, nullptr) << c.value;
      // A row without a name has no nick either, so the string comparisons below have nothing to
      // work on.
      continue;
    }
    ASSERT_NE(v, nullptr) << c.value;
    EXPECT_STREQ(v->value_name, c.name);
    EXPECT_STREQ(v->value_nick, c.nick);
    const GEnumValue *byNick = g_enum_get_value_by_nick(e.klass, c.nick);
    ASSERT_NE(byNick, nullptr);
    // Lookup by nick returns the first match in the table, so a nick repeated on an earlier row
    // with another number shows up here.
    EXPECT_EQ(byNick->value, c.value);
    const GEnumValue *byName = g_enum_get_value_by_name(e.klass, c.name);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->value, c.value);
  }
}

// GEnumClass keeps the rows in the order they were registered, while minimum and maximum span the
// whole table whatever its order.
TEST(EnumTypes, TableOrderAndRange) {
  EnumClass quality(gtk_jarnel_font_quality_get_type());
  EXPECT_EQ(quality.klass->values[0].value, 15);
  EXPECT_STREQ(quality.klass->values[0].value_nick, "mask");
  EXPECT_STREQ(quality.klass->values[1].value_nick, "default");
  EnumClass cursor(gtk_jarnel_cursor_shape_get_type());
  EXPECT_EQ(cursor.klass->minimum, -1);
  EXPECT_EQ(cursor.klass->maximum, 4);
  EnumClass messages(gtk_jarnel_messages_get_type());
  // The rows are not sorted by number: 2000, 3000 and 4000 come first and 2001 follows them.
  EXPECT_EQ(messages.klass->values[0].value, 2000);
  EXPECT_EQ(messages.klass->values[1].value, 3000);
  EXPECT_EQ(messages.klass->values[2].value, 4000);
  EXPECT_EQ(messages.klass->values[3].value, 2001);
}

TEST(LexerObject, CreatedAndFinalizedQuietly) {
  EXPECT_EQ(gtk_jarnel_lexer_get_type(), gtk_jarnel_lexer_get_type());
  EXPECT_STREQ(g_type_name(gtk_jarnel_lexer_get_type()), "GtkJarnelLexer");
  EXPECT_EQ(g_type_parent(gtk_jarnel_lexer_get_type()), G_TYPE_OBJECT);
  GtkJarnelLexer *lexer = gtk_jarnel_lexer_new();
  ASSERT_NE(lexer, nullptr);
  EXPECT_TRUE(GTK_IS_JARNEL_LEXER(lexer));
  // The parent is plain GObject, not GInitiallyUnowned, so the new reference is not floating and
  // this one unref balances it.
  g_object_unref(lexer);
}

} // namespace
