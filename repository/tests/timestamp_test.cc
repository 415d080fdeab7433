/*
 * Checks how LostraveTimestamp values are read from text, printed, and converted to and from Unix
 * time and GdaTimestamp. Text enters through the ISO 8601 constructors or a GValue transform, and
 * the results are read back from the struct's fields, the printed form or the count of seconds
 * since 1970. A struct fetched with g_value_get_boxed belongs to its GValue, so it must be read
 * before that value is unset.
 */
#include <gtest/gtest.h>

#include <libgda/libgda.h>

#include "lostrave_private.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
std::string
text_of (LostraveTimestamp *lt)
{
  // The getter hands over an allocated string, which is copied and freed here. NULL needs the
  // fallback because a std::string cannot be built from it.
  gchar *s = lostrave_timestamp_get_string (lt);
  std::string r = s != nullptr ? s : "";
  g_free (s);
  return r;
}
} // namespace

TEST (Timestamp, ReadAndPrint)
{
  struct {
    const char *in;
    const char *out;
    // Nanoseconds: .5 becomes 500000000, and the tenth digit of .1234567891 is dropped, not
    // rounded.
    guint32 fraction;
    // Minutes from UTC: +0130 is 1 * 60 + 30 = 90, and the printed form carries that count, +0090,
    // not hours and minutes. In the same way -0200 is stored as -120 and printed as -0120.
    gint32 offset;
  } cases[] = {
    { "2012-09-05 10:20:30", "2012-09-05 10:20:30+0000", 0, 0 },
    { "2012-09-05T10:20:30.5+0130", "2012-09-05 10:20:30.5+0090", 500000000, 90 },
    { "2012-09-05 10:20:30.1234567891", "2012-09-05 10:20:30.123456789+0000", 123456789, 0 },
    { "0000-00-00 00:00:00", "0001-01-01 00:00:00+0000", 0, 0 },
    { "2012-09-05 10:20:30-0200", "2012-09-05 10:20:30-0120", 0, -120 },
    { "2012-09-05 10:20:30Z", "2012-09-05 10:20:30+0000", 0, 0 },
  };
  for (auto &c : cases)
    {
      LostraveTimestamp *lt = lostrave_timestamp_new_from_iso8601 (c.in);
      EXPECT_EQ (text_of (lt), c.out) << c.in;
      EXPECT_EQ (lt->fraction, c.fraction) << c.in;
      EXPECT_EQ (lt->offset, c.offset) << c.in;
      lostrave_timestamp_free (lt);
    }
  LostraveTimestamp *year = lostrave_timestamp_new_from_iso8601 ("1999");
  EXPECT_EQ (year->year, 1999);
  EXPECT_EQ (year->month, 1u);
  lostrave_timestamp_free (year);
}

TEST (Timestamp, BadZoneKeepsFieldsAndWarns)
{
  LibraryLog log;
  GValue s = G_VALUE_INIT, v = G_VALUE_INIT;
  g_value_init (&s, G_TYPE_STRING);
  g_value_init (&v, LOSTRAVE_TYPE_TIMESTAMP);
  g_value_set_string (&s, "2012-09-05 10:20:30X");
  // The transform reports success even though the zone cannot be read, so a caller learns of the
  // problem from the logged warning.
  ASSERT_TRUE (g_value_transform (&s, &v));
  EXPECT_TRUE (log.has ("Failed to transform given datetime string (2012-09-05 10:20:30X)"));
  LostraveTimestamp *lt = (LostraveTimestamp *) g_value_get_boxed (&v);
  EXPECT_EQ (lt->hour, 10u);
  EXPECT_EQ (lt->second, 30u);
  g_value_unset (&s);
  g_value_unset (&v);
}

TEST (Timestamp, LabelsAndUnixTime)
{
  GValue *v = lostrave_timestamp_new_value_from_iso8601 ("1970-01-01 00:00:10");
  EXPECT_EQ (lostrave_timestamp_get_time (v), 10);
  g_value_unset (v);
  g_free (v);
  v = lostrave_timestamp_new_value_from_iso8601 ("2012-09-05 10:20:30.7+0100");
  // 2012-09-05 09:20:30 UTC, rounded up by the fraction.
  EXPECT_EQ (lostrave_timestamp_get_time (v), 1346836830 + 1);
  // The value still holds an offset of one hour and a fraction from the text above; neither may
  // shift the new time when it is read back.
  lostrave_timestamp_set_time (v, 86400);
  EXPECT_EQ (lostrave_timestamp_get_time (v), 86400);
  g_value_unset (v);
  g_free (v);
}

TEST (Timestamp, CurrentTimeIsUtc)
{
  GValue v = G_VALUE_INIT;
  // The clock is read on both sides of the call, so a second that ticks over meanwhile does not
  // break the comparison.
  time_t before = time (NULL);
  lostrave_timestamp_new_current (&v);
  time_t after = time (NULL);
  LostraveTimestamp *lt = (LostraveTimestamp *) g_value_get_boxed (&v);
  EXPECT_EQ (lt->offset, 0);
  time_t t = lostrave_timestamp_get_time (&v);
  EXPECT_GE (t, before);
  EXPECT_LE (t, after);
  struct tm tm;
  gmtime_r (&t, &tm);
  EXPECT_EQ (lt->year, tm.tm_year + 1900);
  EXPECT_EQ ((int) lt->month, tm.tm_mon + 1);
  EXPECT_EQ ((int) lt->day, tm.tm_mday);
  EXPECT_EQ ((int) lt->hour, tm.tm_hour);
  gchar *s = lostrave_timestamp_dup_string (&v);
  EXPECT_TRUE (g_str_has_suffix (s, "+0000"));
  g_free (s);
  g_value_unset (&v);

  GValue *sv = lostrave_timestamp_current_as_value (G_TYPE_STRING);
  EXPECT_TRUE (G_VALUE_HOLDS_STRING (sv));
  g_value_unset (sv);
  g_free (sv);
}

TEST (Timestamp, GdaConversions)
{
  GValue g = G_VALUE_INIT, v = G_VALUE_INIT;
  g_value_init (&g, GDA_TYPE_TIMESTAMP);
  GdaTimestamp ts = {};
  ts.year = 2020;
  // Month 0 and the invalid timezone both have to be replaced on the way in: they become January
  // and offset 0, and the way back yields month 1 and timezone 0.
  ts.month = 0;
  ts.day = 3;
  ts.hour = 4;
  ts.minute = 5;
  ts.second = 6;
  ts.timezone = GDA_TIMEZONE_INVALID;
  g_value_set_boxed (&g, &ts);
  g_value_init (&v, LOSTRAVE_TYPE_TIMESTAMP);
  ASSERT_TRUE (g_value_transform (&g, &v));
  LostraveTimestamp *lt = (LostraveTimestamp *) g_value_get_boxed (&v);
  EXPECT_EQ (text_of (lt), "2020-01-03 04:05:06+0000");
  GValue back = G_VALUE_INIT;
  g_value_init (&back, GDA_TYPE_TIMESTAMP);
  ASSERT_TRUE (g_value_transform (&v, &back));
  const GdaTimestamp *b = (const GdaTimestamp *) g_value_get_boxed (&back);
  EXPECT_EQ (b->year, 2020);
  EXPECT_EQ (b->month, 1);
  EXPECT_EQ (b->timezone, 0);
  g_value_unset (&g);
  g_value_unset (&v);
  g_value_unset (&back);
}
