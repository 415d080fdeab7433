// The prayer-time object: registered types, property defaults and
// effects, the day's times as date-times, and the argument checks.
#include <xeumber/lopim-prayer.h>

#include <gtest/gtest.h>

#include "log-capture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Everything the library logs while in scope.
struct LogCatcher : LogCapture {
  // The mask takes in every level, so the criticals that GLib's argument checks log count as much
  // as plain messages.
  LogCatcher () : LogCapture ("Lopim", static_cast<GLogLevelFlags> (G_LOG_LEVEL_MASK))
  {
  }
};

// Owns one reference and drops it when the scope ends, including when a failed ASSERT returns
// early from the test. Pass it by its pointer rather than copying it, since each copy would drop
// the same reference again.
struct Prayer {
  LopimPrayer *p = lopim_prayer_new ();
  ~Prayer ()
  {
    g_object_unref (p);
  }
  // Lends the pointer to a call; the reference stays with the wrapper.
  operator LopimPrayer * () const
  {
    return p;
  }
};

// Takes over the list and the date-times in it. The list runs Fajr, Shurooq, Dhuhr, Asr, Maghrib,
// Ishaa, at indices 0 to 5, and an element is NULL when that time does not occur.
struct Times {
  GList *list;
  explicit Times (GList *l) : list (l)
  {
  }
  ~Times ()
  {
    // The elements go first, because g_list_free releases only the nodes. NULL elements are
    // skipped, as g_date_time_unref needs a real date-time.
    for (GList *l = list; l; l = l->next)
      if (l->data)
        g_date_time_unref (static_cast<GDateTime *> (l->data));
    g_list_free (list);
  }
  // The result still belongs to the list. NULL can mean a time that does not occur or an index
  // past the end, so check the length first where that difference matters.
  GDateTime *
  at (int i) const
  {
    return static_cast<GDateTime *> (g_list_nth_data (list, i));
  }
};

// Arguments run day, month, year, and must form a valid date, which g_date_new_dmy requires.
struct Date {
  GDate *d;
  Date (int day, int month, int year) : d (g_date_new_dmy (day, (GDateMonth) month, year))
  {
  }
  ~Date ()
  {
    g_date_free (d);
  }
};

// The property must hold a double: g_object_get writes through the pointer in the property's own
// type, and the compiler cannot check that.
double
get_double (GObject *o, const char *name)
{
  double v = 0;
  g_object_get (o, name, &v, nullptr);
  return v;
}

// Serves enum properties too, since GObject hands enum values out as int.
int
get_int (GObject *o, const char *name)
{
  int v = 0;
  g_object_get (o, name, &v, nullptr);
  return v;
}

TEST (PrayerObject, EnumerationsAreRegisteredWithTheirNames)
{
  struct Case {
    GType type;
    int value;
    const char *name, *nick;
  } cases[] = {
    { LOPIM_TYPE_METHOD, 0, "NONE", "none" },
    { LOPIM_TYPE_METHOD, 6, "UMM_ALQURRA", "umm-alqurra" },
    { LOPIM_TYPE_METHOD, 8, "EGYPT_NEW", "egypt-new" },
    { LOPIM_TYPE_MATHHAB, 1, "SHAFII", "shafii" },
    { LOPIM_TYPE_MATHHAB, 2, "HANAFI", "hanafi" },
    { LOPIM_TYPE_ROUND_METHOD, 0, "NOROUND", "noround" },
    { LOPIM_TYPE_ROUND_METHOD, 3, "AGGRESSIVE", "aggressive" },
    { LOPIM_TYPE_EXTREME_METHOD, 0, "NONE_EX", "none-ex" },
    { LOPIM_TYPE_EXTREME_METHOD, 6, "SEVEN_NIGHT_ALWAYS", "seven-night-always" },
    { LOPIM_TYPE_EXTREME_METHOD, 14, "GOOD_INVALID_SAME", "good-invalid-same" },
  };
  for (const Case &c : cases)
    {
      // Taking a reference creates the class if nothing has used the type yet. The value found
      // points into the class, so the class is released only after the comparisons.
      GEnumClass *klass = static_cast<GEnumClass *> (g_type_class_ref (c.type));
      GEnumValue *v = g_enum_get_value (klass, c.value);
      ASSERT_NE (v, nullptr) << c.name;
      EXPECT_STREQ (v->value_name, c.name);
      EXPECT_STREQ (v->value_nick, c.nick);
      g_type_class_unref (klass);
    }
  EXPECT_STREQ (g_type_name (LOPIM_TYPE_METHOD), "LopimMethod");
  EXPECT_STREQ (g_type_name (LOPIM_TYPE_MATHHAB), "LopimMathhab");
  EXPECT_STREQ (g_type_name (LOPIM_TYPE_ROUND_METHOD), "LopimRoundMethod");
  EXPECT_STREQ (g_type_name (LOPIM_TYPE_EXTREME_METHOD), "LopimExtremeMethod");
  EXPECT_STREQ (g_type_name (LOPIM_TYPE_PRAYER), "LopimPrayer");
  GEnumClass *extreme = static_cast<GEnumClass *> (g_type_class_ref (LOPIM_TYPE_EXTREME_METHOD));
  // GOOD_INVALID_SAME is 14, so 15 entries fit values running from 0 to 14. A value added or
  // dropped shows up here even if it is not in the table.
  EXPECT_EQ (extreme->n_values, 15u);
  g_type_class_unref (extreme);
}

TEST (PrayerObject, PropertyParamSpecs)
{
  // The class is enough to inspect the properties; no object is made.
  GObjectClass *klass = G_OBJECT_CLASS (g_type_class_ref (LOPIM_TYPE_PRAYER));
  guint n = 0;
  // Only the count is wanted. The array belongs to the caller and is freed at once, while the
  // specs in it stay with the class.
  GParamSpec **all = g_object_class_list_properties (klass, &n);
  g_free (all);
  EXPECT_EQ (n, 24u);
  // Texts are compared exactly, so the leading space that some blurbs have is part of what is
  // expected.
  struct Case {
    const char *name, *nick, *blurb;
  } cases[] = {
    { "degree-long", "Longitude", "Longitude in decimal degree" },
    { "degree-lat", "Latitude", " Latitude in decimal degree" },
    { "gmt-diff", "GMT difference", " GMT difference at regular time." },
    { "dst", "Daylight savings time", "Daylight savings time switch (0 if not used)" },
    { "pressure", "Pressure",
        " Atmospheric pressure in millibars (the astronomical standard "
        "value is 1010)" },
    { "imsaak-ang", "Imsaak angle", " The angle difference between Imsaak and Fajr" },
    { "imsaak-inv", "Imsaak Interval", "Amount of minutes between Imsaak and Fajr" },
    { "mathhab", "Math'hab", "Asr prayer shadow ratio" },
    { "nearest-lat", "Nearest latitude", "Latitude Used for the 'Nearest Latitude' extreme methods." },
    { "offset", "Enable Offsets",
        "This option allows you to add or subtract any amount of minutes "
        "to the daily computed prayer times based on values (in minutes) "
        "for each prayer in the offList array" },
    { "isha-offset", "Ishaa' offset", "Ishaa' offset" },
  };
  for (const Case &c : cases)
    {
      GParamSpec *p = g_object_class_find_property (klass, c.name);
      ASSERT_NE (p, nullptr) << c.name;
      EXPECT_STREQ (g_param_spec_get_nick (p), c.nick);
      EXPECT_STREQ (g_param_spec_get_blurb (p), c.blurb);
      EXPECT_EQ (p->flags & G_PARAM_READWRITE, G_PARAM_READWRITE);
      // Without a construct flag GObject does not apply the declared default at creation. That is
      // why a new object can start at longitude 0 although 39.823333 is declared.
      EXPECT_EQ (p->flags & G_PARAM_CONSTRUCT, 0u);
    }
  // The declared defaults, which new objects do not take.
  auto *lon = G_PARAM_SPEC_DOUBLE (g_object_class_find_property (klass, "degree-long"));
  EXPECT_DOUBLE_EQ (lon->default_value, 39.823333);
  EXPECT_EQ (lon->minimum, -180);
  EXPECT_EQ (lon->maximum, 180);
  auto *gmt = G_PARAM_SPEC_DOUBLE (g_object_class_find_property (klass, "gmt-diff"));
  EXPECT_EQ (gmt->minimum, -12);
  EXPECT_EQ (gmt->maximum, 14);
  EXPECT_EQ (gmt->default_value, 3.0);
  auto *pressure = G_PARAM_SPEC_DOUBLE (g_object_class_find_property (klass, "pressure"));
  // G_MINDOUBLE is the smallest normal positive double, not a large negative number, so zero and
  // negative pressures are out of range.
  EXPECT_EQ (pressure->minimum, G_MINDOUBLE);
  auto *fajr = G_PARAM_SPEC_DOUBLE (g_object_class_find_property (klass, "fajr-ang"));
  EXPECT_EQ (fajr->maximum, 20);
  auto *round = G_PARAM_SPEC_ENUM (g_object_class_find_property (klass, "round"));
  EXPECT_EQ (round->default_value, NOROUND);
  EXPECT_EQ (G_PARAM_SPEC_VALUE_TYPE (round), LOPIM_TYPE_ROUND_METHOD);
  auto *extreme = G_PARAM_SPEC_ENUM (g_object_class_find_property (klass, "extreme"));
  EXPECT_EQ (extreme->default_value, GOOD_INVALID);
  auto *inv = G_PARAM_SPEC_INT (g_object_class_find_property (klass, "fajr-inv"));
  EXPECT_EQ (inv->minimum, 0);
  EXPECT_EQ (inv->maximum, G_MAXINT);
  g_type_class_unref (klass);
}

TEST (PrayerObject, NewObjectStartsFromMethodNoneAtZero)
{
  Prayer p;
  GObject *o = G_OBJECT (p.p);
  EXPECT_EQ (get_double (o, "degree-long"), 0);
  EXPECT_EQ (get_double (o, "degree-lat"), 0);
  EXPECT_EQ (get_double (o, "gmt-diff"), 0);
  EXPECT_EQ (get_double (o, "pressure"), 1010);
  EXPECT_EQ (get_double (o, "temperature"), 10);
  EXPECT_EQ (get_double (o, "fajr-ang"), 0);
  EXPECT_EQ (get_double (o, "imsaak-ang"), 1.5);
  EXPECT_EQ (get_double (o, "nearest-lat"), 48.5);
  EXPECT_EQ (get_int (o, "mathhab"), SHAFII);
  EXPECT_EQ (get_int (o, "round"), SPECIAL);
  EXPECT_EQ (get_int (o, "extreme"), GOOD_INVALID);
  // Both start as TRUE, so a FALSE afterwards must have come from the object.
  gboolean dst = TRUE, offset = TRUE;
  g_object_get (o, "dst", &dst, "offset", &offset, nullptr);
  EXPECT_FALSE (dst);
  EXPECT_FALSE (offset);

  // Angles 0: Fajr and Ishaa fall at the geometric rising and setting of
  // the sun's centre, a few minutes inside Shurooq and Maghrib (which
  // count from the refracted upper limb).
  Date d (21, 3, 2024);
  Times t (lopim_prayer_getPrayerTimes (p, d.d));
  ASSERT_EQ (g_list_length (t.list), 6u);
  // The difference is first argument minus second, in microseconds. A positive value puts Fajr
  // after Shurooq: at the equator the sun climbs one degree in about 4 minutes, so the usual 0.83
  // degrees for refraction and radius gives some 3.3 minutes, under the limit of 6.
  GTimeSpan fajr = g_date_time_difference (t.at (0), t.at (1));
  // The same check in the evening: Maghrib minus Ishaa is positive, so Ishaa comes first.
  GTimeSpan ishaa = g_date_time_difference (t.at (4), t.at (5));
  EXPECT_GT (fajr, 0);
  EXPECT_LT (fajr, 6 * G_TIME_SPAN_MINUTE);
  EXPECT_GT (ishaa, 0);
  EXPECT_LT (ishaa, 6 * G_TIME_SPAN_MINUTE);
  // Dhuhr as decimal hours, accepted from about 11:54 to 12:18. In late March the sun crosses
  // longitude 0 some 7 minutes after 12:00.
  EXPECT_NEAR (g_date_time_get_hour (t.at (2)) + g_date_time_get_minute (t.at (2)) / 60.0, 12.1, 0.2);
}

// The same computation through the plain interface.
void
expect_same_times (const Times &t, const GeoPosition &pos, const PrayerSettings &conf, CivilDate date)
{
  // The expected values come from the library's own plain functions, so this shows that the object
  // passes its settings on faithfully, not that the times are astronomically right.
  PrayerTime pt[6];
  getPrayerTimes (&pos, &conf, &date, pt);
  for (int i = 0; i < 6; i++)
    {
      GDateTime *dt = t.at (i);
      ASSERT_NE (dt, nullptr) << i;
      // Each of the six must also carry the date asked for.
      EXPECT_EQ (g_date_time_get_year (dt), date.year);
      EXPECT_EQ (g_date_time_get_month (dt), date.month);
      EXPECT_EQ (g_date_time_get_day_of_month (dt), date.day);
      EXPECT_EQ (g_date_time_get_hour (dt), pt[i].hour) << i;
      EXPECT_EQ (g_date_time_get_minute (dt), pt[i].minute) << i;
      EXPECT_EQ (g_date_time_get_second (dt), pt[i].second) << i;
    }
}

TEST (PrayerObject, PropertiesReachTheComputation)
{
  Prayer p;
  // These arguments are variadic, so a double property needs a literal such as 2.0; a plain 2
  // would be passed as an int and read wrongly.
  g_object_set (p.p, "degree-long", 31.2357, "degree-lat", 30.0444, "gmt-diff", 2.0, "sea-level", 23.0,
      "pressure", 1000.0, "temperature", 25.0, "fajr-ang", 19.5, "ishaa-ang", 17.5, "fajr-inv", 0,
      "ishaa-inv", 0, "imsaak-inv", 5, "imsaak-ang", 2.0, "round", NOROUND, "mathhab", HANAFI, "nearest-lat",
      45.0, "extreme", NONE_EX, "offset", TRUE, "fajr-offset", 1.0, "shurooq-offset", -1.0, "dhuhr-offset",
      2.0, "asr-offset", 3.0, "maghrib-offset", 4.0, "isha-offset", 5.0, nullptr);
  GeoPosition pos = { 31.2357, 30.0444, 2.0, 0, 23.0, 1000.0, 25.0 };
  // The fields are positional: angles for Fajr, Ishaa and Imsaak, then the intervals in the same
  // order, so the 5 is imsaak-inv. The 1 before the inner braces switches the offsets on, and
  // those run from Fajr to Ishaa.
  PrayerSettings conf
      = { 19.5, 17.5, 2.0, 0, 0, 5, NOROUND, HANAFI, 45.0, NONE_EX, 1, { 1, -1, 2, 3, 4, 5 } };
  Date d (5, 5, 2022);
  {
    Times t (lopim_prayer_getPrayerTimes (p, d.d));
    expect_same_times (t, pos, conf, { 5, 5, 2022 });
  }
  EXPECT_EQ (get_double (G_OBJECT (p.p), "asr-offset"), 3.0);
  EXPECT_EQ (get_int (G_OBJECT (p.p), "imsaak-inv"), 5);

  // Daylight saving time moves every time by an hour.
  g_object_set (p.p, "dst", TRUE, nullptr);
  // The plain structures mirror the object by hand, so each change to one must be repeated in the
  // other.
  pos.dst = 1;
  {
    Times t (lopim_prayer_getPrayerTimes (p, d.d));
    expect_same_times (t, pos, conf, { 5, 5, 2022 });
  }

  // A method and a place set through the methods.
  lopim_prayer_setMethod (p, UMM_ALQURRA);
  // Longitude comes before latitude, and the final 0 switches daylight saving off again. Sea
  // level, pressure and temperature are not passed, and pos keeps its earlier values for them, so
  // the comparison also shows that the object kept them.
  lopim_prayer_setLocation (p, 39.823333, 21.423333, 3, 0);
  EXPECT_EQ (get_double (G_OBJECT (p.p), "fajr-ang"), 19);
  EXPECT_EQ (get_int (G_OBJECT (p.p), "ishaa-inv"), 90);
  EXPECT_EQ (get_double (G_OBJECT (p.p), "degree-lat"), 21.423333);
  // Refills conf from the same method, so the settings that setMethod leaves on the object must
  // give the same times as these.
  getMethod (UMM_ALQURRA, &conf);
  pos.degreeLong = 39.823333;
  pos.degreeLat = 21.423333;
  pos.gmtDiff = 3;
  pos.dst = 0;
  Times t (lopim_prayer_getPrayerTimes (p, d.d));
  expect_same_times (t, pos, conf, { 5, 5, 2022 });
  // This method sets Ishaa by an interval, so it follows Maghrib by exactly the 90 minutes read
  // above.
  EXPECT_EQ (g_date_time_difference (t.at (5), t.at (4)), 90 * G_TIME_SPAN_MINUTE);
}

TEST (PrayerObject, TimesThatDoNotOccurAreNull)
{
  Prayer p;
  lopim_prayer_setMethod (p, KARACHI_SHAF);
  // At latitude 65 in late June the sun is only about 90 - 65 - 23.4 = 1.6 degrees below the
  // horizon at midnight. It still rises and sets, but never gets deep enough for Fajr or Ishaa.
  lopim_prayer_setLocation (p, 25, 65, 2, 0);
  // Set after the method, so that this choice is the one in force.
  g_object_set (p.p, "extreme", NONE_EX, nullptr);
  Date d (21, 6, 2023);
  Times t (lopim_prayer_getPrayerTimes (p, d.d));
  ASSERT_EQ (g_list_length (t.list), 6u);
  EXPECT_EQ (t.at (0), nullptr);
  EXPECT_EQ (t.at (5), nullptr);
  for (int i = 1; i < 5; i++)
    EXPECT_NE (t.at (i), nullptr);
  EXPECT_EQ (lopim_prayer_getNextDayFajr (p, d.d), nullptr);

  // The same object, day and place; only the extreme method differs, and it now supplies both
  // missing times.
  g_object_set (p.p, "extreme", GOOD_INVALID, nullptr);
  Times good (lopim_prayer_getPrayerTimes (p, d.d));
  EXPECT_NE (good.at (0), nullptr);
  EXPECT_NE (good.at (5), nullptr);
}

TEST (PrayerObject, NextDayFajrCarriesTheGivenDate)
{
  Prayer p;
  lopim_prayer_setMethod (p, NORTH_AMERICA);
  lopim_prayer_setLocation (p, -79.3832, 43.6532, -5, 0);
  // The last day of a month makes the rule visible: the time of day is that of the next day's
  // Fajr, yet the date stays 31 January instead of becoming 1 February.
  Date d (31, 1, 2024);
  GDateTime *next = lopim_prayer_getNextDayFajr (p, d.d);
  ASSERT_NE (next, nullptr);
  EXPECT_EQ (g_date_time_get_day_of_month (next), 31);
  EXPECT_EQ (g_date_time_get_month (next), 1);
  // The object was given only a method and a place, so the last three values repeat what a new
  // object holds: sea level 0, pressure 1010 and temperature 10.
  GeoPosition pos = { -79.3832, 43.6532, -5, 0, 0, 1010, 10 };
  PrayerSettings conf;
  getMethod (NORTH_AMERICA, &conf);
  CivilDate date = { 31, 1, 2024 };
  PrayerTime pt;
  getNextDayFajr (&pos, &conf, &date, &pt);
  EXPECT_EQ (g_date_time_get_hour (next), pt.hour);
  EXPECT_EQ (g_date_time_get_minute (next), pt.minute);
  g_date_time_unref (next);

  EXPECT_DOUBLE_EQ (lopim_prayer_getNorthQibla (p), getNorthQibla (&pos));
}

TEST (PrayerObject, RefusesWhatIsNoPrayerObject)
{
  LogCatcher log;
  Date d (1, 1, 2024);
  // A live object of another type, so the check has to look at the type and not merely for NULL.
  GObject *other = G_OBJECT (g_object_new (G_TYPE_OBJECT, nullptr));
  EXPECT_EQ (lopim_prayer_getPrayerTimes (nullptr, d.d), nullptr);
  EXPECT_EQ (lopim_prayer_getNextDayFajr ((LopimPrayer *) other, d.d), nullptr);
  EXPECT_EQ (lopim_prayer_getNorthQibla (nullptr), 0.0);
  lopim_prayer_setMethod (nullptr, 1);
  lopim_prayer_setLocation ((LopimPrayer *) other, 1, 2, 3, 0);
  g_object_unref (other);
  // One message for each of the five refused calls, in call order, which lets the first and last
  // be matched to their functions below.
  ASSERT_EQ (log.lines.size (), 5u);
  for (const std::string &m : log.lines)
    EXPECT_NE (m.find ("assertion 'GOBJECT_IS_PRAYER (prayer)' failed"), std::string::npos) << m;
  EXPECT_NE (log.lines[0].find ("lopim_prayer_getPrayerTimes"), std::string::npos);
  EXPECT_NE (log.lines[4].find ("lopim_prayer_setLocation"), std::string::npos);
}

} // namespace
