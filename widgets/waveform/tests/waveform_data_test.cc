// Readings and the waveform data on readings made here: rough lists, finer
// lists placed as sub-readings, lists that do not divide the rough
// interval, and the reference counting of readings.
#include <xepilgar/waveform-data.h>

#include "waveform-test-support.h"

#include <gtest/gtest.h>

using namespace waveform_test;

namespace {

// Hand-made lists of readings are fed to a WaveformData object, and the tests check where each
// reading ends up. The first list added is kept as the rough list; a later list whose shorter
// period divides the rough one is sorted into groups under the rough readings. Most results are
// compared through groups(), which turns the nested lists into start times in ms. The data holds
// the readings without references of its own, so the fixture keeps every list made by readings()
// and releases them after the data object.
constexpr guint64 MS = 1000000;

// Readings made here, released by the fixture.
class Data : public ::testing::Test {
protected:
  WaveformData *data = nullptr;
  // Tests can pass the result of readings() straight to waveform_data_add() and forget it, because
  // the list head is remembered here.
  std::vector<GList *> lists;

  void
  SetUp () override
  {
    data = waveform_data_new ();
  }

  void
  TearDown () override
  {
    // The data goes first, since it points to readings that it does not reference; in the other
    // order it would be finalized with dangling pointers.
    g_object_unref (data);
    for (GList *list : lists)
      g_list_free_full (list, (GDestroyNotify) waveform_level_reading_unref);
  }

  // count readings of period ms each from start ms, with levels
  // first_value, first_value + 1, ...
  GList *
  readings (guint64 start, guint64 period, int count, double first_value = -20)
  {
    GList *list = nullptr;
    for (int i = 0; i < count; i++)
      {
        WaveformLevelReading *r = waveform_level_reading_new ();
        // The end of one reading is exactly the start of the next: readings (1500, 250, 6) gives
        // 2000 to 2250 ms for i = 2. A period of 0 gives readings whose start and end are equal,
        // which the ZeroLength case uses.
        r->start_time = (start + i * period) * MS;
        r->end_time = (start + (i + 1) * period) * MS;
        const double v = first_value + i;
        // g_array_append_val takes the address of its argument, so the level needs a variable of
        // its own.
        g_array_append_val (r->channel_readings, v);
        list = g_list_append (list, r);
      }
    lists.push_back (list);
    return list;
  }

  static WaveformLevelReading *
  nth (GList *list, guint n)
  {
    // Past the end this returns null, and callers dereference the result directly, so n has to lie
    // inside the list.
    return static_cast<WaveformLevelReading *> (g_list_nth_data (list, n));
  }

  // The start times in ms of a group of sub-readings.
  static std::vector<guint64>
  starts (GList *group)
  {
    std::vector<guint64> out;
    for (GList *l = group; l; l = l->next)
      out.push_back (static_cast<WaveformLevelReading *> (l->data)->start_time / MS);
    return out;
  }

  // The groups of a rough reading, as start times.
  static std::vector<std::vector<guint64>>
  groups (WaveformLevelReading *r)
  {
    std::vector<std::vector<guint64>> out;
    // The array stays null until a first sub-reading is placed. Null and an empty array both come
    // out as an empty vector, so a comparison with Groups () does not tell them apart.
    for (guint i = 0; r->subreadings && i < r->subreadings->len; i++)
      out.push_back (starts (static_cast<GList *> (g_ptr_array_index (r->subreadings, i))));
    return out;
  }

  // Whether a group is a well-formed list: each node's prev points back.
  static bool
  well_linked (GList *group)
  {
    // A head with a prev is not the start of its list. starts() follows only the next pointers, so
    // a broken prev would go unnoticed without this check.
    if (group && group->prev)
      return false;
    for (GList *l = group; l && l->next; l = l->next)
      if (l->next->prev != l)
        return false;
    return true;
  }
};

using Groups = std::vector<std::vector<guint64>>;

TEST (Reading, NewReferenceAndRelease)
{
  WaveformLevelReading *r = waveform_level_reading_new ();
  EXPECT_EQ (WAVEFORM_LEVEL_READING_REFCOUNT_VALUE (r), 1);
  EXPECT_EQ (waveform_reader_get_start_time (r), 0u);
  EXPECT_EQ (waveform_reader_get_end_time (r), 0u);
  ASSERT_NE (waveform_reader_get_channel_readings (r), nullptr);
  EXPECT_EQ (waveform_reader_get_channel_readings (r)->len, 0u);
  EXPECT_EQ (waveform_reader_get_subreadings (r), nullptr);

  EXPECT_STREQ (g_type_name (WAVEFORM_TYPE_LEVEL_READING), "WaveformLevelReading");
  EXPECT_TRUE (G_TYPE_IS_BOXED (WAVEFORM_TYPE_LEVEL_READING));
  // Copying the boxed type takes another reference instead of duplicating the reading, hence the
  // same pointer and a count of 2.
  auto *copy = static_cast<WaveformLevelReading *> (g_boxed_copy (WAVEFORM_TYPE_LEVEL_READING, r));
  EXPECT_EQ (copy, r);
  EXPECT_EQ (WAVEFORM_LEVEL_READING_REFCOUNT_VALUE (r), 2);
  g_boxed_free (WAVEFORM_TYPE_LEVEL_READING, copy);
  EXPECT_EQ (waveform_level_reading_ref (r), r);
  waveform_level_reading_unref (r);
  EXPECT_EQ (WAVEFORM_LEVEL_READING_REFCOUNT_VALUE (r), 1);
  waveform_level_reading_unref (r);
}

TEST (Reading, ArgumentChecks)
{
  LogCapture log;
  EXPECT_EQ (waveform_level_reading_ref (nullptr), nullptr);
  EXPECT_TRUE (log.has_critical ("reading != NULL"));
  // A zeroed reading has a count of 0 and so looks already released. It lives on the stack, so
  // unref has to return at its check, before it frees anything.
  WaveformLevelReading released{};
  EXPECT_EQ (waveform_level_reading_ref (&released), nullptr);
  waveform_level_reading_unref (&released);
  // One critical each for the null ref, the ref at count 0 and the unref at count 0.
  EXPECT_EQ (log.criticals ().size (), 3u);
  EXPECT_TRUE (log.has_critical ("WAVEFORM_LEVEL_READING_REFCOUNT_VALUE (reading) > 0"));
  EXPECT_EQ (waveform_reader_get_channel_readings (nullptr), nullptr);
  EXPECT_EQ (waveform_reader_get_subreadings (nullptr), nullptr);
}

TEST_F (Data, EmptyListChangesNothing)
{
  LogCapture log;
  EXPECT_TRUE (waveform_data_add (data, nullptr));
  EXPECT_TRUE (log.has_trace ("Passed no data, no changes."));
  EXPECT_EQ (waveform_data_get (data), nullptr);
  GList *rough = readings (0, 1000, 2);
  EXPECT_TRUE (waveform_data_add (data, rough));
  EXPECT_TRUE (waveform_data_add (data, nullptr));
  EXPECT_EQ (g_list_length (waveform_data_get (data)), 2u);
}

TEST_F (Data, FirstListBecomesTheRoughList)
{
  LogCapture log;
  GList *rough = readings (0, 1000, 3);
  EXPECT_TRUE (waveform_data_add (data, rough));
  EXPECT_TRUE (log.has_trace ("Passed some data, adding."));
  // The numbers match the start and end of the first reading in nanoseconds.
  EXPECT_TRUE (log.has_trace ("Data inserted 0 1000000000"));
  // A copy of the list, sharing the readings without referencing them.
  GList *kept = waveform_data_get (data);
  EXPECT_NE (kept, rough);
  ASSERT_EQ (g_list_length (kept), 3u);
  for (guint i = 0; i < 3; i++)
    EXPECT_EQ (nth (kept, i), nth (rough, i));
  EXPECT_EQ (WAVEFORM_LEVEL_READING_REFCOUNT_VALUE (nth (rough, 0)), 1);
}

TEST_F (Data, QuarterReadingsGoIntoOneGroupPerRoughReading)
{
  GList *rough = readings (0, 1000, 3);
  GList *fine = readings (0, 250, 12);
  ASSERT_TRUE (waveform_data_add (data, rough));
  // Capturing starts after the rough list went in, so the traces below come from the finer list
  // alone.
  LogCapture log;
  EXPECT_TRUE (waveform_data_add (data, fine));
  EXPECT_TRUE (log.has_trace ("Periods: 1000000000 250000000"));
  EXPECT_TRUE (log.has_trace ("This is divide without modulo.\n"));
  EXPECT_TRUE (log.has_trace ("This is subreadings.\n"));
  EXPECT_TRUE (log.has_trace ("Hope to next rough"));
  EXPECT_TRUE (log.has_trace ("Vajadzetu 0 <= 0 250000000 <= 1000000000"));
  EXPECT_TRUE (log.has_trace ("finished.\n"));
  const Groups expected[]
      = { { { 0, 250, 500, 750 } }, { { 1000, 1250, 1500, 1750 } }, { { 2000, 2250, 2500, 2750 } } };
  for (guint k = 0; k < 3; k++)
    {
      SCOPED_TRACE ("rough reading " + std::to_string (k));
      WaveformLevelReading *r = nth (rough, k);
      // Also the group of the last rough reading is complete and in time
      // order.
      EXPECT_EQ (groups (r), expected[k]);
      // The getter hands out the first group only; further groups are reached through the array.
      EXPECT_EQ (waveform_reader_get_subreadings (r), g_ptr_array_index (r->subreadings, 0));
      EXPECT_TRUE (well_linked (waveform_reader_get_subreadings (r)));
      // The sub-readings are the very objects passed in. With four per rough reading, group 2
      // begins with fine reading 8, at 2000 ms.
      EXPECT_EQ (nth (waveform_reader_get_subreadings (r), 0), nth (fine, 4 * k));
    }
}

// Lists whose interval does not divide the rough one, or that add nothing.
struct RejectCase {
  const char *name;
  guint64 period;
  int count;
  // What waveform_data_add() returns. TRUE does not mean that something was stored: a list of the
  // rough period is accepted and dropped.
  gboolean result;
};

[[maybe_unused]] void
PrintTo (const RejectCase &c, std::ostream *os)
{
  *os << c.name;
}

class Rejects : public Data, public ::testing::WithParamInterface<RejectCase> {};

TEST_P (Rejects, NothingChanges)
{
  const RejectCase &c = GetParam ();
  GList *rough = readings (0, 1000, 2);
  ASSERT_TRUE (waveform_data_add (data, rough));
  EXPECT_EQ (waveform_data_add (data, readings (0, c.period, c.count)), c.result);
  EXPECT_EQ (g_list_length (waveform_data_get (data)), 2u);
  // Null rather than an empty array: no group storage is created for a list that adds nothing.
  for (guint k = 0; k < 2; k++)
    EXPECT_EQ (nth (rough, k)->subreadings, nullptr);
}

// 1000 leaves a remainder of 100 when divided by 300, 0 cannot be a divisor, and 2000 and 3000 are
// longer than the rough period even though they are multiples of it.
INSTANTIATE_TEST_SUITE_P (Lists, Rejects,
    ::testing::Values (RejectCase{ "NotADivisor", 300, 6, FALSE }, RejectCase{ "ZeroLength", 0, 3, FALSE },
        RejectCase{ "LongerThanRough", 2000, 1, FALSE }, RejectCase{ "LongerMultiple", 3000, 1, FALSE },
        RejectCase{ "SamePeriod", 1000, 2, TRUE }),
    [] (const ::testing::TestParamInfo<RejectCase> &info) { return std::string (info.param.name); });

TEST_F (Data, SamePeriodIsTracedAndNotStored)
{
  ASSERT_TRUE (waveform_data_add (data, readings (0, 1000, 2)));
  LogCapture log;
  EXPECT_TRUE (waveform_data_add (data, readings (0, 1000, 2)));
  EXPECT_TRUE (log.has_trace ("If we are here, base_period and new_period are equal.\n"));
  EXPECT_FALSE (log.has_trace ("This is subreadings.\n"));
}

TEST_F (Data, SubreadingsAfterTheLastRoughReadingAreDiscarded)
{
  GList *rough = readings (0, 1000, 2);
  ASSERT_TRUE (waveform_data_add (data, rough));
  LogCapture log;
  // These start at 1500, 2000, 2500 and 3000 ms. The rough list ends at 2000 ms, so only the first
  // has a place; the other three are dropped and the call still succeeds.
  EXPECT_TRUE (waveform_data_add (data, readings (1500, 500, 4)));
  EXPECT_EQ (groups (nth (rough, 0)), Groups ());
  EXPECT_EQ (groups (nth (rough, 1)), (Groups{ { 1500 } }));
  const auto messages = log.traces ();
  EXPECT_EQ (
      std::count (messages.begin (), messages.end (), "End of rough reading list - discard subreading."), 3);
}

// A finer list that comes in pieces continues where the last piece ended,
// also inside one rough reading.
TEST_F (Data, FinerListInPieces)
{
  GList *rough = readings (0, 1000, 3);
  ASSERT_TRUE (waveform_data_add (data, rough));
  // This piece ends at 1500 ms, in the middle of rough reading 1, so the next one has to extend a
  // group that already holds 1000 and 1250.
  EXPECT_TRUE (waveform_data_add (data, readings (0, 250, 6)));
  EXPECT_TRUE (waveform_data_add (data, readings (1500, 250, 6)));
  EXPECT_EQ (groups (nth (rough, 0)), (Groups{ { 0, 250, 500, 750 } }));
  EXPECT_EQ (groups (nth (rough, 1)), (Groups{ { 1000, 1250, 1500, 1750 } }));
  EXPECT_EQ (groups (nth (rough, 2)), (Groups{ { 2000, 2250, 2500, 2750 } }));
  for (guint k = 0; k < 3; k++)
    EXPECT_TRUE (well_linked (waveform_reader_get_subreadings (nth (rough, k))));
}

// Finer readings of another length inside the same rough reading start a
// group of their own.
TEST_F (Data, OneGroupPerFinerInterval)
{
  GList *rough = readings (0, 1000, 2);
  ASSERT_TRUE (waveform_data_add (data, rough));
  // Four of the five fall into rough reading 0; the fifth, at 1000 ms, opens a group in rough
  // reading 1.
  EXPECT_TRUE (waveform_data_add (data, readings (0, 250, 5)));
  EXPECT_TRUE (waveform_data_add (data, readings (1000, 500, 2)));
  EXPECT_EQ (groups (nth (rough, 0)), (Groups{ { 0, 250, 500, 750 } }));
  EXPECT_EQ (groups (nth (rough, 1)), (Groups{ { 1000 }, { 1000, 1500 } }));
  // A later piece of the 250 ms list finds its group again and extends it
  // in time order.
  EXPECT_TRUE (waveform_data_add (data, readings (1250, 250, 3)));
  // The new readings join the 250 ms group although the 500 ms group was added after it, and the
  // order of the groups stays the same.
  EXPECT_EQ (groups (nth (rough, 1)), (Groups{ { 1000, 1250, 1500, 1750 }, { 1000, 1500 } }));
  for (guint i = 0; i < 2; i++)
    EXPECT_TRUE (well_linked (static_cast<GList *> (g_ptr_array_index (nth (rough, 1)->subreadings, i))));
}

TEST_F (Data, SubreadingWithoutRoughReadingsIsDiscarded)
{
  GList *one = readings (0, 250, 1);
  LogCapture log;
  // Called directly because waveform_data_add() would take this reading as the rough list.
  add_each_subreading (nth (one, 0), data);
  EXPECT_TRUE (log.has_trace ("add_each_reading"));
  EXPECT_TRUE (log.has_trace ("End of rough reading list - discard subreading."));
}

TEST_F (Data, FinalizeLeavesTheReadingsAlone)
{
  GList *rough = readings (0, 1000, 2);
  GList *fine = readings (0, 500, 4);
  ASSERT_TRUE (waveform_data_add (data, rough));
  ASSERT_TRUE (waveform_data_add (data, fine));
  g_clear_object (&data);
  // TearDown unreferences data, so it needs a live object again.
  data = waveform_data_new ();
  for (GList *l = rough; l; l = l->next)
    EXPECT_EQ (WAVEFORM_LEVEL_READING_REFCOUNT_VALUE (l->data), 1);
  for (GList *l = fine; l; l = l->next)
    EXPECT_EQ (WAVEFORM_LEVEL_READING_REFCOUNT_VALUE (l->data), 1);
  // The groups hang on the rough readings, not on the data object, and therefore outlive it.
  EXPECT_EQ (groups (nth (rough, 1)), (Groups{ { 1000, 1500 } }));
}

TEST_F (Data, ArgumentChecks)
{
  LogCapture log;
  // The object is checked before the list: with valid data, a null list would return TRUE.
  EXPECT_FALSE (waveform_data_add (nullptr, nullptr));
  EXPECT_EQ (waveform_data_get (nullptr), nullptr);
  add_each_subreading (nullptr, data);
  EXPECT_TRUE (log.has_critical ("reading != NULL"));
  EXPECT_TRUE (log.has_critical ("WAVEFORM_IS_DATA (data)"));
  EXPECT_EQ (log.criticals ().size (), 3u);
}

} // namespace
