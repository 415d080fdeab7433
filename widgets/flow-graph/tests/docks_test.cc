// The simple source and sink: both sides of the link and unlink protocol,
// value types and validity, the signals each step emits and who holds
// references to whom.
#include "model-test-support.h"

#include "log-capture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace model_test;

namespace {

// Runs docks through the public calls and compares their state, and the signals they recorded,
// with expected results. The fixture supplies an integer source and an integer sink, unlinked and
// not yet valid; tests that need other types or control over lifetimes build their own docks. Many
// signal counts are exact and follow from the way the two sides call each other back, so moving a
// step in link, unlink or set_value can change a number here even when the final links are the
// same.
struct Pair : ::testing::Test {
  // Source and sink start with different numbers, 1 and 0, so a value read from the sink shows
  // whether it was copied.
  LopryxSimpleSource *source = int_source (1, "out");
  LopryxSimpleSink *sink = int_sink (0, "in");
  LopryxDock *src = LOPRYX_DOCK (source);
  LopryxDock *snk = LOPRYX_DOCK (sink);

  ~Pair () override
  {
    // A linked source drops its reference to the sink here and its weak notification clears the
    // sink's source field; the fixture's own reference keeps the sink until the next line.
    g_object_unref (source);
    g_object_unref (sink);
  }
};

// Linking gives the same result whichever side starts it.
class LinkFromEitherSide : public Pair, public ::testing::WithParamInterface<bool> {};

// Started on the source, the order is add_sink, sink_link, then a nested source_link that returns
// early. Started on the sink, it is sink_link, source_link, then a nested sink_link that returns
// early. In both orders each side reaches its "linked" signal once.
TEST_P (LinkFromEitherSide, BothSidesKnowTheOtherAndEachAnnouncesItOnce)
{
  SignalLog source_log (source), sink_log (sink);
  GError *error = nullptr;
  bool from_source = GetParam ();
  // TRUE starts on the source, FALSE on the sink.
  ASSERT_TRUE (from_source ? lopryx_dock_link (src, snk, &error) : lopryx_dock_link (snk, src, &error));
  ASSERT_EQ (error, nullptr);

  GList *sinks = lopryx_source_get_sinks (LOPRYX_SOURCE (source));
  ASSERT_EQ (g_list_length (sinks), 1u);
  EXPECT_EQ (sinks->data, sink);
  EXPECT_EQ (lopryx_sink_get_source (LOPRYX_SINK (sink)), LOPRYX_SOURCE (source));
  EXPECT_TRUE (lopryx_dock_is_linked_to (src, snk));
  EXPECT_TRUE (lopryx_dock_is_linked_to (snk, src));
  EXPECT_TRUE (lopryx_dock_is_linked (src));
  EXPECT_TRUE (lopryx_dock_is_linked (snk));
  EXPECT_EQ (source_log.count ("linked"), 1);
  EXPECT_EQ (sink_log.count ("linked"), 1);
  // The second half of a recorded event is the dock at the other end of the link.
  EXPECT_EQ (source_log.events.back ().second, sink);
  // The sink also emits "changed" while it takes the value over, but "linked" has to come last,
  // after the signal handler is connected.
  EXPECT_EQ (sink_log.events.back (), std::make_pair (std::string ("linked"), (gpointer) source));
  // The source was never given a value: the sink stays invalid.
  EXPECT_FALSE (lopryx_dock_get_valid (snk));

  // Linking the same pair once more changes nothing and is no error.
  source_log.events.clear ();
  sink_log.events.clear ();
  // Both calls end at the early return for docks already linked, ahead of any signal or change to
  // the list.
  EXPECT_TRUE (lopryx_dock_link (src, snk, &error));
  EXPECT_TRUE (lopryx_dock_link (snk, src, &error));
  EXPECT_EQ (error, nullptr);
  EXPECT_EQ (g_list_length (lopryx_source_get_sinks (LOPRYX_SOURCE (source))), 1u);
  EXPECT_TRUE (source_log.events.empty ());
  EXPECT_TRUE (sink_log.events.empty ());
}

INSTANTIATE_TEST_SUITE_P (Docks, LinkFromEitherSide, ::testing::Bool ());

TEST (DockTypes, MismatchStartedOnTheSourceFailsAndChangesNothing)
{
  LopryxSimpleSource *source = int_source (1);
  LopryxSimpleSink *sink = string_sink ("x");
  GError *error = nullptr;
  // add_sink compares the types before it appends, and its failure keeps source_link from calling
  // the sink at all.
  EXPECT_FALSE (lopryx_dock_link (LOPRYX_DOCK (source), LOPRYX_DOCK (sink), &error));
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, LOPRYX_NODE_ERROR, LOPRYX_NODE_ERROR_TYPE_MISMATCH));
  // The names come from g_type_name: a string value is a gchararray and an int value is a gint.
  EXPECT_STREQ (error->message, "Can't connect. Sink has type gchararray while Source has type gint");
  g_clear_error (&error);
  EXPECT_FALSE (lopryx_dock_is_linked (LOPRYX_DOCK (source)));
  EXPECT_FALSE (lopryx_dock_is_linked (LOPRYX_DOCK (sink)));
  EXPECT_STREQ (g_value_get_string (lopryx_dock_get_val (LOPRYX_DOCK (sink))), "x");
  EXPECT_FALSE (lopryx_dock_has_same_type (LOPRYX_DOCK (source), LOPRYX_DOCK (sink)));
  g_object_unref (source);
  g_object_unref (sink);
}

TEST (DockTypes, MismatchStartedOnTheSinkLeavesTheSinkNamingTheSource)
{
  // The sink stores its source before the source refuses it; what was done
  // before the failing step stays done.
  LopryxSimpleSource *source = int_source (1);
  LopryxSimpleSink *sink = string_sink ("x");
  GError *error = nullptr;
  // From this side sink_set_source_field runs first, and only the nested source_link reaches the
  // type check in add_sink.
  EXPECT_FALSE (lopryx_dock_link (LOPRYX_DOCK (sink), LOPRYX_DOCK (source), &error));
  EXPECT_TRUE (g_error_matches (error, LOPRYX_NODE_ERROR, LOPRYX_NODE_ERROR_TYPE_MISMATCH));
  g_clear_error (&error);
  EXPECT_EQ (sink->source, LOPRYX_SOURCE (source));
  EXPECT_EQ (lopryx_source_get_sinks (LOPRYX_SOURCE (source)), nullptr);
  // The int offered during the attempt was refused by set_val, so the string is still there.
  EXPECT_STREQ (g_value_get_string (sink->val), "x");
  // The source goes while the sink still names it; the weak notification clears the field, so
  // finalizing the sink does not touch a freed source.
  g_object_unref (source);
  g_object_unref (sink);
}

TEST (DockTypes, TypeStringsAndSameType)
{
  LopryxSimpleSource *source = int_source (1);
  LopryxSimpleSink *ints = int_sink (2);
  LopryxSimpleSink *strings = string_sink ("a");
  // Without an initial value the sink has neither a value nor a type.
  LopryxSimpleSink *empty = lopryx_simple_sink_new (nullptr);
  struct {
    LopryxDock *dock;
    const char *type;
  } cases[] = { { LOPRYX_DOCK (source), "gint" }, { LOPRYX_DOCK (ints), "gint" },
    { LOPRYX_DOCK (strings), "gchararray" }, { LOPRYX_DOCK (empty), "" } };
  for (auto &c : cases)
    {
      gchar *t = lopryx_dock_determine_typestring (c.dock);
      EXPECT_STREQ (t, c.type);
      g_free (t);
    }
  EXPECT_TRUE (lopryx_dock_has_same_type (LOPRYX_DOCK (source), LOPRYX_DOCK (ints)));
  EXPECT_FALSE (lopryx_dock_has_same_type (LOPRYX_DOCK (source), LOPRYX_DOCK (strings)));
  // Having no type does not count as having the same type, even for a dock compared with itself.
  EXPECT_FALSE (lopryx_dock_has_same_type (LOPRYX_DOCK (empty), LOPRYX_DOCK (empty)));

  // A sink without a value can be linked to nothing.
  GError *error = nullptr;
  EXPECT_FALSE (lopryx_dock_link (LOPRYX_DOCK (source), LOPRYX_DOCK (empty), &error));
  EXPECT_TRUE (g_error_matches (error, LOPRYX_NODE_ERROR, LOPRYX_NODE_ERROR_TYPE_MISMATCH));
  g_clear_error (&error);
  for (auto *d : { G_OBJECT (source), G_OBJECT (ints), G_OBJECT (strings), G_OBJECT (empty) })
    g_object_unref (d);
}

TEST_F (Pair, ValidSourceGivesItsValueAtOnceAndFollowsWithChanges)
{
  ASSERT_TRUE (set_int (source, 7));
  // The source is already valid, so add_sink hands over the 7 during the link, with no later
  // change needed.
  ASSERT_TRUE (lopryx_dock_link (src, snk, nullptr));
  EXPECT_TRUE (lopryx_dock_get_valid (snk));
  EXPECT_EQ (int_of (sink), 7);

  SignalLog source_log (source), sink_log (sink);
  ASSERT_TRUE (set_int (source, 9));
  // One "changed" comes from source_set_val when the value is stored, the other from set_value
  // once the valid flag is set.
  EXPECT_EQ (source_log.count ("changed"), 2);
  EXPECT_EQ (int_of (sink), 9);
  GValue *got = lopryx_simple_sink_get_value (sink, nullptr);
  ASSERT_NE (got, nullptr);
  EXPECT_EQ (g_value_get_int (got), 9);
  // The caller gets its own copy, not the sink's pointer, and so frees it below.
  EXPECT_NE (got, sink->val);
  g_value_unset (got);
  g_free (got);

  // Invalidating the source invalidates its sinks; each sink says so.
  sink_log.events.clear ();
  // The source passes the call on to the sinks in its list. The sink's flag is cleared through
  // this call, not through a "changed" signal from the source.
  lopryx_dock_invalidate (src);
  EXPECT_FALSE (lopryx_dock_get_valid (src));
  EXPECT_FALSE (lopryx_dock_get_valid (snk));
  EXPECT_EQ (sink_log.count ("changed"), 1);
  GError *error = nullptr;
  // The sink still stores 9, but without the valid flag get_value returns NULL and sets the error.
  EXPECT_EQ (lopryx_simple_sink_get_value (sink, &error), nullptr);
  EXPECT_TRUE (g_error_matches (error, LOPRYX_NODE_ERROR, LOPRYX_NODE_ERROR_NO_VALID_VALUE));
  g_clear_error (&error);
}

TEST_F (Pair, InvalidSourceLeavesItsSinkInvalid)
{
  ASSERT_TRUE (set_int (source, 7));
  lopryx_dock_invalidate (src);
  // sink_link copies the 7 with set_val, which marks the sink valid, and then clears the flag
  // because the source is not valid. This test fails if that second step is lost.
  ASSERT_TRUE (lopryx_dock_link (snk, src, nullptr));
  EXPECT_FALSE (lopryx_dock_get_valid (snk));
}

TEST_F (Pair, SetValueChecksTheTypeAndMakesTheSourceValid)
{
  GValue text = G_VALUE_INIT;
  g_value_init (&text, G_TYPE_STRING);
  g_value_set_string (&text, "no");
  GError *error = nullptr;
  SignalLog log (source);
  // The type is checked before the value is stored, so neither the valid flag nor a signal is
  // touched.
  EXPECT_FALSE (lopryx_simple_source_set_value (source, &text, &error));
  EXPECT_TRUE (g_error_matches (error, LOPRYX_NODE_ERROR, LOPRYX_NODE_ERROR_WRONG_VALUE_TYPE));
  EXPECT_STREQ (error->message, "Cannot set a gchararray value to this gint Source");
  g_clear_error (&error);
  EXPECT_FALSE (lopryx_dock_get_valid (src));
  EXPECT_TRUE (log.events.empty ());

  // set_val with a foreign type is dropped without a word.
  lopryx_dock_set_val (src, &text);
  lopryx_dock_set_val (snk, &text);
  EXPECT_EQ (int_of (source), 1);
  EXPECT_EQ (int_of (sink), 0);
  // sink_set_val returns before it sets the flag when a value is refused.
  EXPECT_FALSE (lopryx_dock_get_valid (snk));
  EXPECT_TRUE (log.events.empty ());
  g_value_unset (&text);

  EXPECT_TRUE (set_int (source, 5));
  EXPECT_TRUE (lopryx_dock_get_valid (src));
  EXPECT_EQ (log.count ("changed"), 2);
  EXPECT_EQ (int_of (source), 5);
  // The initial value is a separate copy made at construction, so it still reads 1 after the
  // current value became 5.
  EXPECT_EQ (g_value_get_int (lopryx_dock_get_initial (src)), 1);

  // set_valid makes a source valid without a signal.
  lopryx_dock_invalidate (src);
  // Drops the two "changed" events recorded for the 5, so that the empty log below speaks for
  // set_valid alone.
  log.events.clear ();
  lopryx_simple_source_set_valid (source);
  EXPECT_TRUE (lopryx_dock_get_valid (src));
  EXPECT_TRUE (log.events.empty ());
}

TEST (DockValues, SinkTakesValuesOfItsTypeOrOneItsTypeDerivesFrom)
{
  // A sink holding a GInitiallyUnowned accepts a plain GObject value (its
  // type derives from GObject) but not a value of an unrelated type.
  GValue held = G_VALUE_INIT;
  g_value_init (&held, G_TYPE_INITIALLY_UNOWNED);
  // The sink copies the value it is given, which is why the original can be unset on the next
  // line.
  LopryxSimpleSink *sink = lopryx_simple_sink_new (&held);
  g_value_unset (&held);
  GObject *obj = G_OBJECT (g_object_new (G_TYPE_OBJECT, nullptr));
  GValue offered = G_VALUE_INIT;
  g_value_init (&offered, G_TYPE_OBJECT);
  g_value_set_object (&offered, obj);
  lopryx_dock_set_val (LOPRYX_DOCK (sink), &offered);
  EXPECT_TRUE (lopryx_dock_get_valid (LOPRYX_DOCK (sink)));
  // Copying an object value copies the reference, so the sink holds the very same object.
  EXPECT_EQ (g_value_get_object (sink->val), obj);
  g_value_unset (&offered);

  // A sink without a value ignores every value.
  LopryxSimpleSink *empty = lopryx_simple_sink_new (nullptr);
  GValue number = G_VALUE_INIT;
  g_value_init (&number, G_TYPE_INT);
  // The type check has nothing to compare with, so the value is dropped and the sink remains empty
  // and invalid.
  lopryx_dock_set_val (LOPRYX_DOCK (empty), &number);
  EXPECT_EQ (lopryx_dock_get_val (LOPRYX_DOCK (empty)), nullptr);
  EXPECT_FALSE (lopryx_dock_get_valid (LOPRYX_DOCK (empty)));
  GError *error = nullptr;
  EXPECT_EQ (lopryx_simple_sink_get_value (empty, &error), nullptr);
  EXPECT_TRUE (g_error_matches (error, LOPRYX_NODE_ERROR, LOPRYX_NODE_ERROR_NO_VALID_VALUE));
  EXPECT_STREQ (error->message, "This sink does not hold a valid value");
  g_clear_error (&error);
  g_object_unref (empty);
  g_object_unref (sink);
  g_object_unref (obj);
}

TEST (DockLinks, RelinkingASinkMovesItFromTheFirstSource)
{
  LopryxSimpleSource *first = int_source (1), *second = int_source (2);
  LopryxSimpleSink *sink = int_sink (0);
  ASSERT_TRUE (lopryx_dock_link (LOPRYX_DOCK (first), LOPRYX_DOCK (sink), nullptr));
  // The logs start after the first link, so a "linked" on the first source could come only from
  // the relinking.
  SignalLog first_log (first), second_log (second);
  // sink_link first unlinks the old source, which clears the sink's field and disconnects its
  // handler, and then goes on with the new one.
  ASSERT_TRUE (lopryx_dock_link (LOPRYX_DOCK (sink), LOPRYX_DOCK (second), nullptr));
  EXPECT_EQ (lopryx_source_get_sinks (LOPRYX_SOURCE (first)), nullptr);
  EXPECT_GE (first_log.count ("unlinked"), 1);
  EXPECT_EQ (first_log.count ("linked"), 0);
  EXPECT_EQ (second_log.count ("linked"), 1);
  EXPECT_EQ (sink->source, LOPRYX_SOURCE (second));

  // The sink follows the new source's changes only.
  ASSERT_TRUE (set_int (first, 10));
  // The sink holds 2 here, copied from the second source while linking; a handler left on the
  // first source would have made it 10.
  EXPECT_NE (int_of (sink), 10);
  ASSERT_TRUE (set_int (second, 20));
  EXPECT_EQ (int_of (sink), 20);
  for (auto *d : { G_OBJECT (first), G_OBJECT (second), G_OBJECT (sink) })
    g_object_unref (d);
}

TEST_F (Pair, UnlinkStartedOnTheSourceAnnouncesOnceOnTheSinkAndTwiceForTheLastSink)
{
  ASSERT_TRUE (set_int (source, 3));
  ASSERT_TRUE (lopryx_dock_link (src, snk, nullptr));
  SignalLog source_log (source), sink_log (sink);
  ASSERT_TRUE (lopryx_dock_unlink (src, snk, nullptr));
  // remove_sink emits the first and source_unlink the second, because the list is now empty. With
  // another sink still linked there would be only one.
  EXPECT_EQ (source_log.count ("unlinked"), 2);
  EXPECT_EQ (sink_log.count ("unlinked"), 1);
  // The sink is entered once, from remove_sink, so its part of the unlink runs a single time.
  EXPECT_EQ (sink_log.count ("changed"), 1);
  EXPECT_FALSE (lopryx_dock_is_linked (src));
  EXPECT_FALSE (lopryx_dock_is_linked (snk));
  EXPECT_FALSE (lopryx_dock_get_valid (snk));

  // Unlinked docks no longer pass values on.
  ASSERT_TRUE (set_int (source, 4));
  // Unlinking clears the valid flag but not the stored value, so the 3 stays.
  EXPECT_EQ (int_of (sink), 3);
}

TEST_F (Pair, UnlinkStartedOnTheSinkAnnouncesTwiceOnTheSink)
{
  ASSERT_TRUE (lopryx_dock_link (src, snk, nullptr));
  SignalLog source_log (source), sink_log (sink);
  // The outer sink_unlink asks the source, whose remove_sink calls sink_unlink again while the
  // sink still names the source. The inner and the outer call each emit "changed" and "unlinked",
  // which gives two of both.
  ASSERT_TRUE (lopryx_dock_unlink (snk, src, nullptr));
  EXPECT_EQ (sink_log.count ("unlinked"), 2);
  EXPECT_EQ (sink_log.count ("changed"), 2);
  // The same pair as in an unlink started on the source: one from remove_sink and one for the
  // emptied list.
  EXPECT_EQ (source_log.count ("unlinked"), 2);
  EXPECT_FALSE (lopryx_dock_is_linked (src));
  EXPECT_EQ (sink->source, nullptr);

  // Unlinking what is not linked does nothing.
  source_log.events.clear ();
  sink_log.events.clear ();
  // Both sides check is_linked_to first and return TRUE, so repeating an unlink is harmless.
  EXPECT_TRUE (lopryx_dock_unlink (snk, src, nullptr));
  EXPECT_TRUE (lopryx_dock_unlink (src, snk, nullptr));
  EXPECT_TRUE (source_log.events.empty ());
  EXPECT_TRUE (sink_log.events.empty ());
}

TEST (DockLinks, UnlinkAllOnASourceFreesEverySink)
{
  LopryxSimpleSource *source = int_source (1);
  LopryxSimpleSink *a = int_sink (0), *b = int_sink (0);
  ASSERT_TRUE (set_int (source, 2));
  ASSERT_TRUE (lopryx_dock_link (LOPRYX_DOCK (source), LOPRYX_DOCK (a), nullptr));
  // The second link starts on the sink, to show that the list order follows the order of linking
  // and not the side that began it.
  ASSERT_TRUE (lopryx_dock_link (LOPRYX_DOCK (b), LOPRYX_DOCK (source), nullptr));
  GList *sinks = lopryx_source_get_sinks (LOPRYX_SOURCE (source));
  ASSERT_EQ (g_list_length (sinks), 2u);
  EXPECT_EQ (sinks->data, a);
  EXPECT_EQ (sinks->next->data, b);
  EXPECT_TRUE (lopryx_dock_get_valid (LOPRYX_DOCK (b)));

  ASSERT_TRUE (lopryx_source_unlink_all (LOPRYX_SOURCE (source), nullptr));
  // The list is fetched again because the earlier pointer leads to nodes that the unlinking has
  // freed.
  EXPECT_EQ (lopryx_source_get_sinks (LOPRYX_SOURCE (source)), nullptr);
  for (auto *s : { a, b })
    {
      EXPECT_FALSE (lopryx_dock_is_linked (LOPRYX_DOCK (s)));
      EXPECT_FALSE (lopryx_dock_get_valid (LOPRYX_DOCK (s)));
    }

  // The dock operation does the same, and a sink's unlink_all cuts its link.
  ASSERT_TRUE (lopryx_dock_link (LOPRYX_DOCK (source), LOPRYX_DOCK (a), nullptr));
  ASSERT_TRUE (lopryx_dock_link (LOPRYX_DOCK (source), LOPRYX_DOCK (b), nullptr));
  ASSERT_TRUE (lopryx_dock_unlink_all (LOPRYX_DOCK (a), nullptr));
  // Only the link of the first sink is cut; the other one stays in the list.
  EXPECT_EQ (g_list_length (lopryx_source_get_sinks (LOPRYX_SOURCE (source))), 1u);
  ASSERT_TRUE (lopryx_dock_unlink_all (LOPRYX_DOCK (source), nullptr));
  EXPECT_FALSE (lopryx_dock_is_linked (LOPRYX_DOCK (b)));
  for (auto *d : { G_OBJECT (source), G_OBJECT (a), G_OBJECT (b) })
    g_object_unref (d);
}

TEST (DockLinks, AddSinkAppendsAndRemoveSinkCompletesTheUnlink)
{
  LopryxSimpleSource *source = int_source (1);
  LopryxSimpleSink *sink = int_sink (0);
  ASSERT_TRUE (set_int (source, 6));
  // add_sink alone is one half of a link: the sink gets the value but does
  // not name the source.
  ASSERT_TRUE (lopryx_simple_source_add_sink (source, LOPRYX_SINK (sink), nullptr));
  EXPECT_EQ (int_of (sink), 6);
  EXPECT_EQ (sink->source, nullptr);
  // is_linked_to answers from the list of the source alone, so half a link counts as linked on
  // this side.
  EXPECT_TRUE (lopryx_dock_is_linked_to (LOPRYX_DOCK (source), LOPRYX_DOCK (sink)));
  SignalLog log (source);
  ASSERT_TRUE (lopryx_simple_source_remove_sink (source, LOPRYX_SINK (sink), nullptr));
  // Calling remove_sink directly skips source_unlink, which would add the second signal for the
  // last sink.
  EXPECT_EQ (log.count ("unlinked"), 1);
  EXPECT_FALSE (lopryx_dock_is_linked (LOPRYX_DOCK (source)));

  ASSERT_TRUE (lopryx_dock_link (LOPRYX_DOCK (source), LOPRYX_DOCK (sink), nullptr));
  // With a full link remove_sink also unlinks the sink's side, so the sink forgets its source as
  // well.
  ASSERT_TRUE (lopryx_simple_source_remove_sink (source, LOPRYX_SINK (sink), nullptr));
  EXPECT_EQ (sink->source, nullptr);
  g_object_unref (source);
  g_object_unref (sink);
}

TEST (DockReferences, SourceKeepsItsSinksAliveAndSinksForgetAFinalisedSource)
{
  LopryxSimpleSource *source = int_source (1);
  LopryxSimpleSink *sink = int_sink (0);
  gpointer sink_alive = sink;
  // GObject sets this pointer to NULL when the sink is disposed of, so the test can tell without
  // reading freed memory.
  g_object_add_weak_pointer (G_OBJECT (sink), &sink_alive);
  ASSERT_TRUE (lopryx_dock_link (LOPRYX_DOCK (sink), LOPRYX_DOCK (source), nullptr));
  g_object_unref (sink);
  ASSERT_NE (sink_alive, nullptr);
  // The one reference left is that of the source's list; the temporary ones taken while linking
  // have been given back.
  EXPECT_EQ (G_OBJECT (sink)->ref_count, 1u);

  // Unlinking drops the source's reference: the sink goes.
  ASSERT_TRUE (lopryx_dock_unlink (LOPRYX_DOCK (source), LOPRYX_DOCK (sink), nullptr));
  EXPECT_EQ (sink_alive, nullptr);

  LopryxSimpleSink *kept = int_sink (0);
  ASSERT_TRUE (lopryx_dock_link (LOPRYX_DOCK (source), LOPRYX_DOCK (kept), nullptr));
  // The sink adds no reference to its source. If it did, the two would keep each other alive.
  EXPECT_EQ (G_OBJECT (source)->ref_count, 1u);
  g_object_unref (source);
  // Cleared by the weak notification, without an unlink. The test's own reference keeps the sink
  // alive when the source releases its list.
  EXPECT_EQ (kept->source, nullptr);
  EXPECT_FALSE (lopryx_dock_is_linked (LOPRYX_DOCK (kept)));
  EXPECT_TRUE (lopryx_dock_unlink_all (LOPRYX_DOCK (kept), nullptr));
  g_object_unref (kept);
}

TEST (DockProperties, SettersNotifyAndGettersReadTheRecord)
{
  LopryxSimpleSource *source = int_source (1);
  LopryxSimpleSink *sink = int_sink (0);
  for (GObject *obj : { G_OBJECT (source), G_OBJECT (sink) })
    {
      int notified = 0;
      gulong id = g_signal_connect_swapped (obj, "notify", G_CALLBACK (+[] (int *n) { ++*n; }), &notified);
      g_object_set (obj, "name", "a", "typename", "T", "highlight", TRUE, "active", TRUE, nullptr);
      g_object_set (obj, "name", "a", nullptr);
      // Four properties in the first call and one in the second make five. Setting the name to the
      // same text again still notifies.
      EXPECT_EQ (notified, 5);
      g_signal_handler_disconnect (obj, id);
      gchar *name = nullptr, *type_name = nullptr;
      // valid starts as TRUE so that reading FALSE proves the property was really fetched.
      gboolean highlight = FALSE, active = FALSE, valid = TRUE;
      g_object_get (obj, "name", &name, "typename", &type_name, "highlight", &highlight, "active", &active,
          "valid", &valid, nullptr);
      EXPECT_STREQ (name, "a");
      EXPECT_STREQ (type_name, "T");
      EXPECT_TRUE (highlight);
      EXPECT_TRUE (active);
      EXPECT_FALSE (valid);
      EXPECT_STREQ (lopryx_dock_get_typename (LOPRYX_DOCK (obj)), "T");
      // g_object_get returns copies of strings, which belong to the caller.
      g_free (name);
      g_free (type_name);
    }
  ASSERT_TRUE (lopryx_dock_link (LOPRYX_DOCK (source), LOPRYX_DOCK (sink), nullptr));
  gpointer sinks = nullptr;
  LopryxSource *linked = nullptr;
  g_object_get (source, "sinks", &sinks, nullptr);
  g_object_get (sink, "source", &linked, nullptr);
  // The property hands out the source's own list pointer, not a copy, so there is nothing to free.
  EXPECT_EQ (sinks, lopryx_source_get_sinks (LOPRYX_SOURCE (source)));
  EXPECT_EQ (linked, LOPRYX_SOURCE (source));
  // Unlike the list, an object read with g_object_get comes with a reference of its own.
  g_object_unref (linked);
  EXPECT_EQ (
      g_object_class_find_property (G_OBJECT_GET_CLASS (source), "valid")->flags & G_PARAM_WRITABLE, 0);
  g_object_unref (source);
  g_object_unref (sink);
}

TEST (DockChecks, NullArgumentsAreRefusedWithACriticalWarning)
{
  LopryxSimpleSource *source = int_source (1);
  LopryxSimpleSink *sink = int_sink (0);
  LogCapture log ("liblopryx");
  // Each case pairs a call with the condition expected in its warning. Where several arguments are
  // bad, the first check decides: linking NULL to NULL complains about self.
  const std::vector<RefusedCall> cases = {
    { [] { EXPECT_FALSE (lopryx_dock_link (nullptr, nullptr, nullptr)); }, "self != NULL" },
    { [] { EXPECT_EQ (lopryx_dock_get_name (nullptr), nullptr); }, "self != NULL" },
    { [] { lopryx_dock_invalidate (nullptr); }, "self != NULL" },
    { [] { EXPECT_EQ (lopryx_source_get_sinks (nullptr), nullptr); }, "self != NULL" },
    { [] { EXPECT_EQ (lopryx_simple_source_new (nullptr), nullptr); }, "initial != NULL" },
    { [&] { EXPECT_FALSE (lopryx_dock_link (LOPRYX_DOCK (source), nullptr, nullptr)); }, "dock != NULL" },
    { [&] { EXPECT_FALSE (lopryx_dock_unlink (LOPRYX_DOCK (sink), nullptr, nullptr)); }, "dock != NULL" },
    { [&] { EXPECT_FALSE (lopryx_dock_is_linked_to (LOPRYX_DOCK (sink), nullptr)); }, "dock != NULL" },
    { [&] { EXPECT_FALSE (lopryx_dock_has_same_type (LOPRYX_DOCK (sink), nullptr)); }, "other != NULL" },
    { [&] { EXPECT_FALSE (lopryx_simple_source_set_value (source, nullptr, nullptr)); }, "v != NULL" },
    { [&] { EXPECT_FALSE (lopryx_simple_source_add_sink (source, nullptr, nullptr)); }, "s != NULL" },
    // A source made without its initial value (as a language binding
    // makes one) has no type to check a value against.
    { [&] {
       auto *bare = static_cast<LopryxSimpleSource *> (g_object_new (LOPRYX_TYPE_SIMPLE_SOURCE, nullptr));
       GValue v = G_VALUE_INIT;
       g_value_init (&v, G_TYPE_INT);
       // The value itself is a proper int, so the call passes the check on v and is stopped by the
       // missing value of the source.
       EXPECT_FALSE (lopryx_simple_source_set_value (bare, &v, nullptr));
       g_object_unref (bare);
     },
        "self->val != NULL" },
    { [&] {
       auto *bare = static_cast<LopryxSimpleSource *> (g_object_new (LOPRYX_TYPE_SIMPLE_SOURCE, nullptr));
       // The sink is a real one here, so the check on s passes and the missing source value is
       // what refuses the call.
       EXPECT_FALSE (lopryx_simple_source_add_sink (bare, LOPRYX_SINK (sink), nullptr));
       g_object_unref (bare);
     },
        "self->val != NULL" },
  };
  expect_refused (cases, log.lines, [&] { log.lines.clear (); });
  g_object_unref (source);
  g_object_unref (sink);
}

// A "changed" handler may let go of the last hold on a source whose value
// is being set (here its node drops it): set_value finishes, announces the
// value once more and only then the source goes.
TEST (DockReferences, SetValueOutlivesAHandlerThatDropsTheSource)
{
  LopryxSimpleNode *node = lopryx_simple_node_new ();
  LopryxSimpleSource *source = int_source (1, "out");
  ASSERT_TRUE (lopryx_node_add_source (LOPRYX_NODE (node), LOPRYX_SOURCE (source), nullptr));
  // From here on the node holds the only lasting reference to the source.
  g_object_unref (source);
  gpointer alive = source;
  g_object_add_weak_pointer (G_OBJECT (source), &alive);
  struct Hook {
    LopryxSimpleNode *node;
    int changed = 0;
  } hook{ node };
  g_signal_connect (source, "changed", G_CALLBACK (+[] (LopryxDock *dock, Hook *hook) {
    // set_value emits "changed" twice, and the source may be removed from the node just once, so
    // the handler acts on the first signal and merely counts the second.
    if (hook->changed++ == 0)
      {
        EXPECT_TRUE (lopryx_node_remove_source (LOPRYX_NODE (hook->node), LOPRYX_SOURCE (dock), nullptr));
      }
  }),
      &hook);
  EXPECT_TRUE (set_int (source, 5));
  // A signal emission keeps its object alive only while it runs. Without the reference set_value
  // takes, the source would be gone after the first "changed", before its flag is set and the
  // second is emitted.
  EXPECT_EQ (hook.changed, 2);
  // The source goes when set_value gives back its own reference, just before it returns.
  EXPECT_EQ (alive, nullptr);
  g_object_unref (node);
}

} // namespace
