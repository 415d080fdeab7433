// Values, conversions and value arrays.
#include "test-support.h"

// Checks the mapping from SQLite types to GTypes, value comparison, string escaping and the value
// array. Arrays are filled through the public calls and read back through slot_int and
// slot_string, which turn an empty slot or one of another type into a marker, so a single
// comparison covers both presence and content. LogCapture objects in short scopes pick up what a
// refused call logs, and the array is then read again to show that it kept its length and
// contents.
static GValue
int_value (gint v)
{
  GValue g = G_VALUE_INIT;
  g_value_init (&g, G_TYPE_INT);
  g_value_set_int (&g, v);
  // An int GValue owns no heap memory, so it can be returned by plain copy and needs no
  // g_value_unset in the callers.
  return g;
}

static gint
slot_int (JaskelValueArray *a, gint i)
{
  GValue *v = jaskel_value_array_get (a, i);
  // -999 marks an empty slot or a non-int value; no test stores that number, so it cannot pass for
  // real content.
  return v && G_VALUE_HOLDS_INT (v) ? g_value_get_int (v) : -999;
}

TEST (Values, TypeNames)
{
  struct Case {
    const char *name;
    GType type;
  };
  const Case ok[] = { { "INTEGER", G_TYPE_INT64 }, { "TEXT", G_TYPE_STRING }, { "FLOAT", G_TYPE_DOUBLE },
    { "NULL", G_TYPE_POINTER }, { "BLOB", G_TYPE_BYTE_ARRAY } };
  for (const Case &c : ok)
    {
      GError *err = NULL;
      EXPECT_EQ (jaskel_sqlite_type_string_to_g_type (c.name, &err), c.type);
      EXPECT_EQ (err, nullptr);
    }
  GError *err = NULL;
  // Names match case-sensitively: "integer" fails although "INTEGER" is in the table above.
  EXPECT_EQ (jaskel_sqlite_type_string_to_g_type ("integer", &err), G_TYPE_INVALID);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->code, JASKEL_ERROR_DATA_TYPE);
  EXPECT_STREQ (err->message, "Unknown datatype (\"integer\")");
  g_error_free (err);
  // g_error_free leaves the pointer dangling, and GLib wants a NULL error location for the next
  // call.
  err = NULL;
  // SQLite's own type codes run from 1 to 5, so 9 has no GType.
  EXPECT_EQ (jaskel_sqlite_type_to_g_type (9, &err), G_TYPE_INVALID);
  ASSERT_NE (err, nullptr);
  EXPECT_STREQ (err->message, "Data type unsupported.");
  g_error_free (err);
  EXPECT_EQ (jaskel_sqlite_type_to_g_type (SQLITE_BLOB, NULL), G_TYPE_BYTE_ARRAY);
}

TEST (Values, EqualityAndEscaping)
{
  GValue a = G_VALUE_INIT, b = G_VALUE_INIT;
  g_value_init (&a, G_TYPE_INT64);
  g_value_init (&b, G_TYPE_INT64);
  g_value_set_int64 (&a, 1);
  g_value_set_int64 (&b, 2);
  EXPECT_FALSE (jaskel_value_equal (&a, &b));
  g_value_set_int64 (&b, 1);
  EXPECT_TRUE (jaskel_value_equal (&a, &b));
  // Freshly initialised pointer values both hold NULL and so compare equal.
  GValue p1 = G_VALUE_INIT, p2 = G_VALUE_INIT;
  g_value_init (&p1, G_TYPE_POINTER);
  g_value_init (&p2, G_TYPE_POINTER);
  EXPECT_TRUE (jaskel_value_equal (&p1, &p2));
  EXPECT_FALSE (jaskel_value_equal (&a, &p1));
  // Both sides hold 1, yet the result is FALSE: gint has no comparison, and the log message is
  // what tells this from a real difference.
  GValue i1 = int_value (1), i2 = int_value (1);
  {
    LogCapture log;
    EXPECT_FALSE (jaskel_value_equal (&i1, &i2));
    EXPECT_TRUE (log.contains ("jaskel_value_equal not implemented for gint type."));
  }
  gchar *e = jaskel_escape_string ("O'Brien");
  EXPECT_STREQ (e, "O''Brien");
  g_free (e);
  EXPECT_TRUE (jaskel_check_type (G_TYPE_FLOAT));
  EXPECT_FALSE (jaskel_check_type (G_TYPE_BOOLEAN));
}

TEST (ValueArray, SlotsAndPadding)
{
  // New slots hold no GValue at all, so reading one gives NULL.
  JaskelValueArray *a = jaskel_value_array_new (3);
  EXPECT_EQ (jaskel_value_array_get_length (a), 3);
  for (int i = 0; i < 3; i++)
    EXPECT_EQ (jaskel_value_array_get (a, i), nullptr);
  {
    LogCapture log;
    // Index 3 is one past the last slot. The result is NULL as for an empty slot; only the logged
    // message tells the two apart.
    EXPECT_EQ (jaskel_value_array_get (a, 3), nullptr);
    EXPECT_FALSE (log.messages.empty ());
  }
  jaskel_value_array_set_int (a, 2, 7);
  EXPECT_EQ (slot_int (a, 2), 7);
  // An index equal to the length appends: writing slot 3 of 3 makes the length 4. Index 10 below
  // would leave a gap and changes nothing.
  jaskel_value_array_set_int (a, 3, 8);
  EXPECT_EQ (jaskel_value_array_get_length (a), 4);
  {
    LogCapture log;
    jaskel_value_array_set_int (a, 10, 1);
    EXPECT_EQ (jaskel_value_array_get_length (a), 4);
  }
  g_object_unref (a);
}

// Position changes as (old, new) pairs in the order they were emitted, one list per handler.
struct Moves {
  std::vector<std::pair<int, int>> before, after;
};

static void
on_pos_before (JaskelValueArray *, gint o, gint n, gpointer d)
{
  ((Moves *) d)->before.emplace_back (o, n);
}

static void
on_pos (JaskelValueArray *, gint o, gint n, gpointer d)
{
  ((Moves *) d)->after.emplace_back (o, n);
}

TEST (ValueArray, InsertAndRemove)
{
  JaskelValueArray *a = jaskel_value_array_new (0);
  for (int i = 1; i <= 3; i++)
    {
      GValue v = int_value (i);
      jaskel_value_array_append (a, &v);
    }
  GValue v0 = int_value (0);
  // [1, 2, 3] becomes [empty, 1, 2, 3]: padding shifts the later values up.
  jaskel_value_array_insert_padding (a, 0, 1);
  EXPECT_EQ (jaskel_value_array_get_length (a), 4);
  EXPECT_EQ (jaskel_value_array_get (a, 0), nullptr);
  EXPECT_EQ (slot_int (a, 1), 1);
  EXPECT_EQ (slot_int (a, 3), 3);
  jaskel_value_array_set (a, 0, &v0);
  // Back to [1, 2, 3] before the handlers are connected, so this removal is not recorded.
  jaskel_value_array_remove (a, 0);
  Moves m;
  g_signal_connect (a, "position-changed::before", G_CALLBACK (on_pos_before), &m);
  g_signal_connect (a, "position-changed", G_CALLBACK (on_pos), &m);
  // Removing slot 1 of [1, 2, 3] drops the 2, reported as (1, -1), and moves the 3 down, reported
  // as (2, 1). A new position of -1 means removed.
  jaskel_value_array_remove (a, 1);
  EXPECT_EQ (jaskel_value_array_get_length (a), 2);
  EXPECT_EQ (slot_int (a, 0), 1);
  EXPECT_EQ (slot_int (a, 1), 3);
  std::vector<std::pair<int, int>> want = { { 1, -1 }, { 2, 1 } };
  /* A handler without a detail hears the "before" emissions as well. */
  std::vector<std::pair<int, int>> all = { { 1, -1 }, { 2, 1 }, { 1, -1 }, { 2, 1 } };
  EXPECT_EQ (m.before, want);
  EXPECT_EQ (m.after, all);
  g_object_unref (a);
}

// Positions and counts outside the array, or lengths no array could hold,
// are refused with a critical and leave the array as it was.
TEST (ValueArray, RefusesIndexesAndLengthsOutOfRange)
{
  // Only the last slot is filled, so a shift or a lost slot would show in the check of slot 3.
  JaskelValueArray *a = jaskel_value_array_new (4);
  jaskel_value_array_set_int (a, 3, 9);
  const struct {
    gint start, count;
  } cases[] = {
    { G_MAXINT, -1 },   // removing far past the end
    { 4, -1 },          // removing just past the end
    { 2, -3 },          // removing more than there is
    { 1, G_MININT },    // a count whose negation overflows
    { 5, 1 },           // padding past the end
    { -1, 1 },          // a negative position
    { 0, G_MAXINT },    // a length no array can hold
    { 4, G_MAXINT - 2 } // a length that overflows
  };
  for (const auto &c : cases)
    {
      LogCapture log;
      // A positive count inserts empty slots and a negative one removes slots. In the last case 4
      // + 2147483645 is 2147483649, above G_MAXINT, so the sum must not be formed in a gint before
      // the check.
      jaskel_value_array_insert_padding (a, c.start, c.count);
      EXPECT_EQ (log.messages.size (), 1u) << c.start << ", " << c.count;
      EXPECT_EQ (jaskel_value_array_get_length (a), 4) << c.start << ", " << c.count;
      EXPECT_EQ (slot_int (a, 3), 9);
    }
  {
    LogCapture log;
    jaskel_value_array_remove (a, G_MAXINT);
    EXPECT_EQ (log.messages.size (), 1u);
  }
  EXPECT_EQ (jaskel_value_array_get_length (a), 4);
  g_object_unref (a);
  {
    LogCapture log;
    EXPECT_EQ (jaskel_value_array_new (G_MAXINT), nullptr);
    EXPECT_EQ (log.messages.size (), 1u);
  }
}

TEST (ValueArray, CopyOnWriteView)
{
  JaskelValueArray *src = jaskel_value_array_new (2);
  jaskel_value_array_set_int (src, 0, 1);
  jaskel_value_array_set_int (src, 1, 2);
  JaskelValueArray *view = jaskel_value_array_copy (src);
  EXPECT_EQ (jaskel_value_array_get_source (view), src);
  EXPECT_EQ (jaskel_value_array_get_length (view), 2);
  EXPECT_EQ (slot_int (view, 1), 2);
  // Writing the source must not change what the view shows: the view goes on reading 2 while the
  // source reads 5.
  jaskel_value_array_set_int (src, 1, 5);
  EXPECT_EQ (slot_int (view, 1), 2);
  EXPECT_EQ (slot_int (src, 1), 5);
  /* A slot written in the view stays the view's own. */
  jaskel_value_array_set_int (view, 0, 9);
  jaskel_value_array_set_int (src, 0, 4);
  EXPECT_EQ (slot_int (view, 0), 9);
  EXPECT_EQ (slot_int (src, 0), 4);
  // Clearing also hides the slots the view had not written itself: slot 1 reads NULL in the view
  // but still 5 in the source.
  jaskel_value_array_clear (view);
  EXPECT_EQ (jaskel_value_array_get (view, 0), nullptr);
  EXPECT_EQ (jaskel_value_array_get (view, 1), nullptr);
  EXPECT_EQ (slot_int (src, 1), 5);
  JaskelValueArray *empty = jaskel_value_array_new (0);
  JaskelValueArray *other = jaskel_value_array_new (0);
  {
    LogCapture log;
    jaskel_value_array_set_source (other, empty);
    EXPECT_EQ (jaskel_value_array_get_source (other), nullptr);
  }
  g_object_unref (other);
  g_object_unref (empty);
  g_object_unref (view);
  g_object_unref (src);
}

static std::string
slot_string (JaskelValueArray *a, gint i)
{
  GValue *v = jaskel_value_array_get (a, i);
  // The NULL check comes first because building a std::string from NULL is undefined.
  return v && G_VALUE_HOLDS_STRING (v) && g_value_get_string (v) ? g_value_get_string (v) : "<none>";
}

/* A text slot set again holds exactly the new text, whether it is shorter,
 * longer or a part of the text it replaces; a static text that the slot
 * points at is replaced, never written over. */
TEST (Values, TextSlotSetAgain)
{
  JaskelValueArray *a = jaskel_value_array_new (1);
  jaskel_value_array_set_string (a, 0, "a longer text");
  // From the 13-character start the steps go to 5, 0, 19 and again 19 characters: shorter, empty,
  // longer and equal length.
  const char *steps[] = { "short", "", "a longer text again", "same length text!!!" };
  for (const char *text : steps)
    {
      jaskel_value_array_set_string (a, 0, text);
      EXPECT_EQ (slot_string (a, 0), text);
    }
  /* The tail of the slot's own text. */
  jaskel_value_array_set_string (a, 0, g_value_get_string (jaskel_value_array_get (a, 0)) + 5);
  // The pointer passed in lay inside the slot's own buffer, just past "same ", so that buffer must
  // not be freed or overwritten before the new text is taken from it.
  EXPECT_EQ (slot_string (a, 0), "length text!!!");
  /* A slot that a caller pointed at a static text through the value it
   * got from the array. */
  static const char fixed[] = "static text";
  // The value now holds the address of fixed itself, not a copy, so reusing the slot's buffer for
  // "other" would write into the constant.
  g_value_set_static_string (jaskel_value_array_get (a, 0), fixed);
  jaskel_value_array_set_string (a, 0, "other");
  EXPECT_EQ (slot_string (a, 0), "other");
  EXPECT_STREQ (fixed, "static text");
  g_object_unref (a);
}
