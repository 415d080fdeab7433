// Messages and the debug trace.
#include <xepradel/lomeca.h>

#include <gtest/gtest.h>

#include "log-capture.h"

#include <string>

namespace {

TEST (Message, NewFullStoresNamedItems)
{
  // The variable arguments are read as name, GType and value in turn until NULL, so each value
  // must have the C type that its GType promises and the NULL must stay last.
  LomecaMessage *m = lomeca_message_new_full (7, "count", G_TYPE_INT, 42, "ok", G_TYPE_BOOLEAN, TRUE, NULL);
  EXPECT_EQ (m->what, 7u);
  // Named items and the data value are separate: a message built from items alone has no valid
  // data value.
  EXPECT_FALSE (G_IS_VALUE (lomeca_message_get_data (m)));
  EXPECT_EQ (lomeca_message_count_names (m), 2u);
  EXPECT_EQ (lomeca_message_get_int (m, "count"), 42);
  EXPECT_TRUE (lomeca_message_get_boolean (m, "ok"));
  EXPECT_TRUE (lomeca_message_contains (m, "ok"));
  EXPECT_FALSE (lomeca_message_contains (m, "nope"));
  lomeca_message_unref (m);
}

TEST (Message, CopyTakesItemsButNotData)
{
  LomecaMessage *m = lomeca_message_new_data (3, G_TYPE_STRING, "payload");
  EXPECT_STREQ (g_value_get_string (lomeca_message_get_data (m)), "payload");
  lomeca_message_set_string (m, "name", "x");
  lomeca_message_set_double (m, "ratio", 0.5);
  LomecaMessage *c = lomeca_message_copy (m);
  EXPECT_EQ (c->what, 3u);
  EXPECT_FALSE (G_IS_VALUE (lomeca_message_get_data (c)));
  EXPECT_STREQ (lomeca_message_get_string (c, "name"), "x");
  EXPECT_DOUBLE_EQ (lomeca_message_get_double (c, "ratio"), 0.5);
  // The original is changed after the copy was made; the copy still gives "x", so it does not
  // share the item with its source.
  lomeca_message_set_string (m, "name", "changed");
  EXPECT_STREQ (lomeca_message_get_string (c, "name"), "x");
  lomeca_message_unref (m);
  lomeca_message_unref (c);
}

TEST (Message, TypedGettersCheckTheirItem)
{
  LomecaMessage *m = lomeca_message_new (1);
  EXPECT_TRUE (lomeca_message_is_empty (m));
  // The capture has to exist before the first failing getter, as the checks below read the logged
  // lines from it.
  LogCapture criticals ("Lomeca", GLogLevelFlags (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
  EXPECT_EQ (lomeca_message_get_int (m, "missing"), 0);
  EXPECT_TRUE (criticals.has ("message->items != NULL"));
  // Calling back () on an empty vector is undefined, so the test stops here if nothing was logged.
  ASSERT_FALSE (criticals.lines.empty ());
  EXPECT_NE (criticals.lines.back ().find ("value != NULL"), std::string::npos) << criticals.lines.back ();
  lomeca_message_set_int (m, "n", 5);
  // "n" holds the int 5, so asking for a string gives null and logs the failed type check; nothing
  // is converted.
  EXPECT_EQ (lomeca_message_get_string (m, "n"), nullptr);
  EXPECT_NE (criticals.lines.back ().find ("G_VALUE_TYPE (value) == G_TYPE_STRING"), std::string::npos)
      << criticals.lines.back ();
  GObject *object = G_OBJECT (g_object_new (G_TYPE_OBJECT, NULL));
  lomeca_message_set_object (m, "o", object);
  // The test gives up its own reference, so the object lives on only through the one the message
  // took.
  g_object_unref (object);
  EXPECT_TRUE (G_IS_OBJECT (lomeca_message_get_object (m, "o")));
  GValue v = G_VALUE_INIT;
  lomeca_message_get_value (m, "n", &v);
  EXPECT_EQ (g_value_get_int (&v), 5);
  g_value_unset (&v);
  LomecaMessage *r = lomeca_message_ref (m);
  lomeca_message_unref (r);
  EXPECT_EQ (m->ref_count, 1);
  lomeca_message_unref (m);
}

TEST (Debug, TraceFollowsTheEnvironment)
{
  g_setenv ("LOMECA_DEBUG_QUEUE", "1", TRUE);
  lomeca_init ();
  EXPECT_EQ (lomeca_debug_get_mask () & LOMECA_DEBUG_QUEUE, guint (LOMECA_DEBUG_QUEUE));
  testing::internal::CaptureStdout ();
  lomeca_debug_message (LOMECA_DEBUG_QUEUE, "q.c", 12, "push", "n=%d", 3);
  // Only the queue bit was switched on above, so this port line must be absent from the captured
  // text.
  lomeca_debug_message (LOMECA_DEBUG_PORT, "p.c", 1, "post", "hidden");
  lomeca_debug (LOMECA_DEBUG_QUEUE, "q.c", 13, "pop");
  EXPECT_EQ (
      testing::internal::GetCapturedStdout (), "[Thread=0] q.c:12 (push) n=3\n[Thread=0] q.c:13 (pop)\n");
  g_unsetenv ("LOMECA_DEBUG_QUEUE");
}

} // namespace
