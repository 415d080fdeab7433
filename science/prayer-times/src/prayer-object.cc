// The prayer-time object, its enumerations and the GDate face of the Hijri
// conversions.
#include <xeumber/lopim-prayer.h>

#include <cstdlib>
#include <cstring>

// The stored input for one object's calculations. The properties, lopim_prayer_setMethod and
// lopim_prayer_setLocation write here, and the query functions pass the addresses of these two
// members straight to the calculation code. No result is kept in the block, so a change shows at
// the next query. The Hijri conversions further down take no object and don't touch it.
struct _LopimPrayerPrivate {
  PrayerSettings settings;
  GeoPosition position;
};

namespace {

// GObject reserves property id 0, hence the placeholder at the front. The six offset ids must stay
// adjacent and in prayer order, because an id minus PROP_FAJR_OFFSET is used as an index into
// offList: PROP_ASR_OFFSET gives 3, the slot clock_time reads for ASR.
enum {
  PROP_0,
  PROP_DEGREE_LONG,
  PROP_DEGREE_LAT,
  PROP_GMT_DIFF,
  PROP_DST,
  PROP_SEA_LEVEL,
  PROP_PRESSURE,
  PROP_TEMPERATURE,
  PROP_FAJR_ANG,
  PROP_ISHAA_ANG,
  PROP_IMSAAK_ANG,
  PROP_FAJR_INV,
  PROP_ISHAA_INV,
  PROP_IMSAAK_INV,
  PROP_ROUND,
  PROP_MATHHAB,
  PROP_NEAREST_LAT,
  PROP_EXTREME,
  PROP_OFFSET,
  PROP_FAJR_OFFSET,
  PROP_SHUROOQ_OFFSET,
  PROP_DHUHR_OFFSET,
  PROP_ASR_OFFSET,
  PROP_MAGHRIB_OFFSET,
  PROP_ISHA_OFFSET,
};

// No construct flag is included, so g_object_new does not push the default of a property spec
// through the setter; the starting values come from lopim_prayer_init. The static-strings flag
// makes GObject keep the name, nick and blurb pointers without copying, so they must outlive the
// type, as string literals do.
constexpr GParamFlags rw = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);

} // namespace

// The macro generates lopim_prayer_get_type, lopim_prayer_parent_class and
// lopim_prayer_get_instance_private, and expects functions named exactly lopim_prayer_init and
// lopim_prayer_class_init.
G_DEFINE_TYPE_WITH_PRIVATE (LopimPrayer, lopim_prayer, G_TYPE_OBJECT)

static void
lopim_prayer_init (LopimPrayer *self)
{
  self->priv = static_cast<LopimPrayerPrivate *> (lopim_prayer_get_instance_private (self));
  // The zeroes matter for the two twilight angles: getMethod leaves them as they are when it does
  // not know the method number, so they must hold a defined value before it runs.
  memset (self->priv, 0, sizeof *self->priv);
  self->priv->position.seaLevel = 0;
  self->priv->position.pressure = 1010;
  self->priv->position.temperature = 10;
  // Besides the angles this sets every interval and offset to 0, rounding to SPECIAL, the nearest
  // latitude to 48.5 and the extreme method to GOOD_INVALID.
  getMethod (NONE, &self->priv->settings);
}

static void
lopim_prayer_dispose (GObject *object)
{
  G_OBJECT_CLASS (lopim_prayer_parent_class)->dispose (object);
}

static void
lopim_prayer_finalize (GObject *object)
{
  // Chaining up has to stay the last step, since the parent's finalize ends the object's life. The
  // private block is part of the instance's own allocation and needs no separate free.
  G_OBJECT_CLASS (lopim_prayer_parent_class)->finalize (object);
}

// GObject checks a value against the property's spec before calling this, so a latitude of 95
// draws a warning and never arrives here. The cases can therefore store without range checks of
// their own.
static void
lopim_prayer_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LopimPrayerPrivate *p = LOPIM_PRAYER (object)->priv;
  switch (id)
    {
    case PROP_DEGREE_LONG:
      p->position.degreeLong = g_value_get_double (value);
      break;
    case PROP_DEGREE_LAT:
      p->position.degreeLat = g_value_get_double (value);
      break;
    case PROP_GMT_DIFF:
      p->position.gmtDiff = g_value_get_double (value);
      break;
    case PROP_DST:
      // Stored as a number because the calculation adds it to the clock hour: TRUE moves each time
      // that occurs one hour later.
      p->position.dst = g_value_get_boolean (value) ? 1 : 0;
      break;
    case PROP_SEA_LEVEL:
      p->position.seaLevel = g_value_get_double (value);
      break;
    case PROP_PRESSURE:
      p->position.pressure = g_value_get_double (value);
      break;
    case PROP_TEMPERATURE:
      p->position.temperature = g_value_get_double (value);
      break;
    case PROP_FAJR_ANG:
      p->settings.fajrAng = g_value_get_double (value);
      break;
    case PROP_ISHAA_ANG:
      p->settings.ishaaAng = g_value_get_double (value);
      break;
    case PROP_IMSAAK_ANG:
      p->settings.imsaakAng = g_value_get_double (value);
      break;
    case PROP_FAJR_INV:
      // In minutes. A value other than 0 normally overrides the Fajr angle: with 90, Fajr becomes
      // sunrise minus 1.5 hours. Some extreme-latitude methods use the interval in their own way
      // instead.
      p->settings.fajrInv = g_value_get_int (value);
      break;
    case PROP_ISHAA_INV:
      p->settings.ishaaInv = g_value_get_int (value);
      break;
    case PROP_IMSAAK_INV:
      p->settings.imsaakInv = g_value_get_int (value);
      break;
    case PROP_ROUND:
      p->settings.round = g_value_get_enum (value);
      break;
    case PROP_MATHHAB:
      p->settings.mathhab = g_value_get_enum (value);
      break;
    case PROP_NEAREST_LAT:
      p->settings.nearestLat = g_value_get_double (value);
      break;
    case PROP_EXTREME:
      p->settings.extreme = g_value_get_enum (value);
      break;
    case PROP_OFFSET:
      // While this is 0 clock_time ignores offList, but the stored offsets stay and apply again
      // once it is switched on.
      p->settings.offset = g_value_get_boolean (value) ? 1 : 0;
      break;
    case PROP_FAJR_OFFSET:
    case PROP_SHUROOQ_OFFSET:
    case PROP_DHUHR_OFFSET:
    case PROP_ASR_OFFSET:
    case PROP_MAGHRIB_OFFSET:
    case PROP_ISHA_OFFSET:
      // Offsets are minutes and may be fractional or negative: -90 moves the time back by an hour
      // and a half, since clock_time divides by 60 before adding.
      p->settings.offList[id - PROP_FAJR_OFFSET] = g_value_get_double (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lopim_prayer_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LopimPrayerPrivate *p = LOPIM_PRAYER (object)->priv;
  switch (id)
    {
    case PROP_DEGREE_LONG:
      g_value_set_double (value, p->position.degreeLong);
      break;
    case PROP_DEGREE_LAT:
      g_value_set_double (value, p->position.degreeLat);
      break;
    case PROP_GMT_DIFF:
      g_value_set_double (value, p->position.gmtDiff);
      break;
    case PROP_DST:
      // Collapses the number to a boolean, so a dst of 2 given to lopim_prayer_setLocation reads
      // back as TRUE.
      g_value_set_boolean (value, p->position.dst != 0);
      break;
    case PROP_SEA_LEVEL:
      g_value_set_double (value, p->position.seaLevel);
      break;
    case PROP_PRESSURE:
      g_value_set_double (value, p->position.pressure);
      break;
    case PROP_TEMPERATURE:
      g_value_set_double (value, p->position.temperature);
      break;
    case PROP_FAJR_ANG:
      g_value_set_double (value, p->settings.fajrAng);
      break;
    case PROP_ISHAA_ANG:
      g_value_set_double (value, p->settings.ishaaAng);
      break;
    case PROP_IMSAAK_ANG:
      g_value_set_double (value, p->settings.imsaakAng);
      break;
    case PROP_FAJR_INV:
      g_value_set_int (value, p->settings.fajrInv);
      break;
    case PROP_ISHAA_INV:
      g_value_set_int (value, p->settings.ishaaInv);
      break;
    case PROP_IMSAAK_INV:
      g_value_set_int (value, p->settings.imsaakInv);
      break;
    case PROP_ROUND:
      g_value_set_enum (value, p->settings.round);
      break;
    case PROP_MATHHAB:
      g_value_set_enum (value, p->settings.mathhab);
      break;
    case PROP_NEAREST_LAT:
      g_value_set_double (value, p->settings.nearestLat);
      break;
    case PROP_EXTREME:
      g_value_set_enum (value, p->settings.extreme);
      break;
    case PROP_OFFSET:
      g_value_set_boolean (value, p->settings.offset != 0);
      break;
    case PROP_FAJR_OFFSET:
    case PROP_SHUROOQ_OFFSET:
    case PROP_DHUHR_OFFSET:
    case PROP_ASR_OFFSET:
    case PROP_MAGHRIB_OFFSET:
    case PROP_ISHA_OFFSET:
      g_value_set_double (value, p->settings.offList[id - PROP_FAJR_OFFSET]);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// The default must lie between min and max, or GLib refuses to create the spec.
static void
install_double (GObjectClass *klass, guint id, const char *name, const char *nick, const char *blurb,
    double min, double max, double def)
{
  g_object_class_install_property (klass, id, g_param_spec_double (name, nick, blurb, min, max, def, rw));
}

// The lower bound of 0 keeps negative intervals out, and 0 itself means that the interval is not
// used.
static void
install_int (GObjectClass *klass, guint id, const char *name, const char *nick, const char *blurb)
{
  g_object_class_install_property (klass, id, g_param_spec_int (name, nick, blurb, 0, G_MAXINT, 0, rw));
}

static void
install_boolean (GObjectClass *klass, guint id, const char *name, const char *nick, const char *blurb)
{
  g_object_class_install_property (klass, id, g_param_spec_boolean (name, nick, blurb, FALSE, rw));
}

// The type must be a registered enumeration and the default one of its values, otherwise GLib
// rejects the spec.
static void
install_enum (
    GObjectClass *klass, guint id, const char *name, const char *nick, const char *blurb, GType type, int def)
{
  g_object_class_install_property (klass, id, g_param_spec_enum (name, nick, blurb, type, def, rw));
}

static void
lopim_prayer_class_init (LopimPrayerClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->dispose = lopim_prayer_dispose;
  oc->finalize = lopim_prayer_finalize;
  // Both accessors must be in place before the first install call, because GObject refuses a
  // writable property on a class without set_property and a readable one without get_property.
  oc->set_property = lopim_prayer_set_property;
  oc->get_property = lopim_prayer_get_property;

  install_double (
      oc, PROP_DEGREE_LONG, "degree-long", "Longitude", "Longitude in decimal degree", -180, 180, 39.823333);
  install_double (
      oc, PROP_DEGREE_LAT, "degree-lat", "Latitude", " Latitude in decimal degree", -90, 90, 21.423333);
  install_double (
      oc, PROP_GMT_DIFF, "gmt-diff", "GMT difference", " GMT difference at regular time.", -12, 14, 3.0);
  install_boolean (
      oc, PROP_DST, "dst", "Daylight savings time", "Daylight savings time switch (0 if not used)");
  install_double (oc, PROP_SEA_LEVEL, "sea-level", "Sea level", "Height above Sea level in meters",
      -G_MAXDOUBLE, G_MAXDOUBLE, 0);
  // G_MINDOUBLE is the smallest positive normal double, not the most negative one, so the pressure
  // must be above zero, while sea level and temperature may be negative.
  install_double (oc, PROP_PRESSURE, "pressure", "Pressure",
      " Atmospheric pressure in millibars (the astronomical standard value "
      "is 1010)",
      G_MINDOUBLE, G_MAXDOUBLE, 1010);
  install_double (oc, PROP_TEMPERATURE, "temperature", "Temperature",
      "Temperature in Celsius degree (the astronomical standard value is "
      "10)",
      -G_MAXDOUBLE, G_MAXDOUBLE, 10);
  install_double (oc, PROP_FAJR_ANG, "fajr-ang", "Fajr angle", "Fajr angle", 0, 20, 0);
  install_double (oc, PROP_ISHAA_ANG, "ishaa-ang", "Ishaa' angle", "Ishaa' angle", 0, 20, 0);
  install_int (oc, PROP_FAJR_INV, "fajr-inv", "Fajr interval",
      "Amount of minutes between Fajr and Shurooq (0 if not used)");
  install_int (oc, PROP_ISHAA_INV, "ishaa-inv", "Ishaa' interval",
      "Amount of minutes between Ishaa and Maghrib (0 if not used)");
  install_int (
      oc, PROP_IMSAAK_INV, "imsaak-inv", "Imsaak Interval", "Amount of minutes between Imsaak and Fajr");
  install_double (oc, PROP_IMSAAK_ANG, "imsaak-ang", "Imsaak angle",
      " The angle difference between Imsaak and Fajr", 0, 2147483647, 0);
  install_enum (oc, PROP_ROUND, "round", "Rounding", "Method used for rounding seconds",
      LOPIM_TYPE_ROUND_METHOD, NOROUND);
  install_enum (
      oc, PROP_MATHHAB, "mathhab", "Math'hab", "Asr prayer shadow ratio", LOPIM_TYPE_MATHHAB, SHAFII);
  // The sign has no effect on the result: apply_extreme takes the absolute value and gives it the
  // sign of the place's latitude, so 48.5 and -48.5 act alike.
  install_double (oc, PROP_NEAREST_LAT, "nearest-lat", "Nearest latitude",
      "Latitude Used for the 'Nearest Latitude' extreme methods.", -90, 90, 48.5);
  install_enum (oc, PROP_EXTREME, "extreme", "Extreme", "Extreme latitude calculation method",
      LOPIM_TYPE_EXTREME_METHOD, GOOD_INVALID);
  install_boolean (oc, PROP_OFFSET, "offset", "Enable Offsets",
      "This option allows you to add or subtract any amount of minutes to "
      "the daily computed prayer times based on values (in minutes) for "
      "each prayer in the offList array");
  // The rows must follow the order of the offset ids, since row i is installed as PROP_FAJR_OFFSET
  // + i. The second column serves as both nick and blurb.
  static const char *const offsets[][2] = {
    { "fajr-offset", "Fajr offset" },
    { "shurooq-offset", "Shurooq offset" },
    { "dhuhr-offset", "Dhuhr offset" },
    { "asr-offset", "Asr offset" },
    { "maghrib-offset", "Maghrib offset" },
    { "isha-offset", "Ishaa' offset" },
  };
  for (guint i = 0; i < G_N_ELEMENTS (offsets); i++)
    install_double (
        oc, PROP_FAJR_OFFSET + i, offsets[i][0], offsets[i][1], offsets[i][1], -G_MAXDOUBLE, G_MAXDOUBLE, 0);
}

LopimPrayer *
lopim_prayer_new (void)
{
  return LOPIM_PRAYER (g_object_new (LOPIM_TYPE_PRAYER, NULL));
}

// Overwrites more than the angles: intervals, offsets, rounding, Asr ratio, nearest latitude and
// extreme method are all reset, so set individual properties after this call. Method 6, for
// example, leaves an Ishaa angle of 0 with a 90-minute interval. The settings are written
// directly, so no property notification is emitted.
void
lopim_prayer_setMethod (LopimPrayer *prayer, int method)
{
  g_return_if_fail (GOBJECT_IS_PRAYER (prayer));
  // The extra reference keeps the object, and with it the private block in use, alive until the
  // matching unref.
  g_object_ref (prayer);
  getMethod (method, &prayer->priv->settings);
  g_object_unref (prayer);
}

// Writes past the property specs, so no range is enforced here, and dst is kept as given: 2 adds
// two hours. Sea level, pressure and temperature keep their values.
void
lopim_prayer_setLocation (
    LopimPrayer *prayer, double degree_long, double degree_lat, double gmt_diff, int dst)
{
  g_return_if_fail (GOBJECT_IS_PRAYER (prayer));
  g_object_ref (prayer);
  GeoPosition *pos = &prayer->priv->position;
  pos->degreeLong = degree_long;
  pos->degreeLat = degree_lat;
  pos->gmtDiff = gmt_diff;
  pos->dst = dst;
  g_object_unref (prayer);
}

// The GDate getters need a valid date, which the callers check first.
static CivilDate
civil_date (const GDate *date)
{
  CivilDate d;
  d.day = g_date_get_day (date);
  d.month = g_date_get_month (date);
  d.year = g_date_get_year (date);
  return d;
}

// The clock reading is taken in the system's local time zone, not in the zone given by gmtDiff.
// The result is NULL when GLib finds no valid date-time.
static GDateTime *
date_time (const CivilDate &d, const PrayerTime &t)
{
  // A time that does not occur (hour 99) is no valid date-time.
  return g_date_time_new_local (d.year, d.month, d.day, t.hour, t.minute, t.second);
}

// The list has six entries from Fajr to Ishaa, and an entry is NULL when that prayer's time does
// not occur. Position identifies the prayer, so code that walks or frees the list must allow for
// NULL data. The caller owns the list and the date-times.
GList *
lopim_prayer_getPrayerTimes (LopimPrayer *prayer, const GDate *date)
{
  g_return_val_if_fail (GOBJECT_IS_PRAYER (prayer), NULL);
  g_return_val_if_fail (date != NULL && g_date_valid (date), NULL);
  g_object_ref (prayer);
  CivilDate d = civil_date (date);
  PrayerTime pt[6];
  getPrayerTimes (&prayer->priv->position, &prayer->priv->settings, &d, pt);
  GList *list = NULL;
  // Prepending from the last prayer to the first yields the right order without walking the list
  // for each insertion.
  for (int i = 5; i >= 0; i--)
    list = g_list_prepend (list, date_time (d, pt[i]));
  g_object_unref (prayer);
  return list;
}

GDateTime *
lopim_prayer_getNextDayFajr (LopimPrayer *prayer, const GDate *date)
{
  g_return_val_if_fail (GOBJECT_IS_PRAYER (prayer), NULL);
  g_return_val_if_fail (date != NULL && g_date_valid (date), NULL);
  g_object_ref (prayer);
  CivilDate d = civil_date (date);
  PrayerTime pt;
  // The calculation adds one to the Julian day rather than to the calendar day, so the end of a
  // month or year needs no special handling.
  getNextDayFajr (&prayer->priv->position, &prayer->priv->settings, &d, &pt);
  GDateTime *result = date_time (d, pt);
  g_object_unref (prayer);
  return result;
}

// The angle comes from atan2 in degrees, between -180 and 180, and depends on longitude and
// latitude alone. Positive values count westward from north. A failed type check also returns 0,
// which can't be told apart from due north.
double
lopim_prayer_getNorthQibla (LopimPrayer *prayer)
{
  g_return_val_if_fail (GOBJECT_IS_PRAYER (prayer), 0.0);
  g_object_ref (prayer);
  double q = getNorthQibla (&prayer->priv->position);
  g_object_unref (prayer);
  return q;
}

// The GDate of a conversion's result, which may not be one: a year before
// the era, or a day that the Gregorian month of the same number lacks.
static GDate *
to_gdate (ConvertedDate *cd, bool converted)
{
  // Freed before the first return so that each path releases it. The callers zero the struct, so a
  // conversion that sets no event leaves NULL here, which free accepts.
  free (cd->event);
  if (!converted)
    return NULL;
  int year = cd->year;
  // Years counted backwards become 0 or less, 1 to 0 and 5 to -4, so the range check below turns
  // them into NULL.
  if (cd->units && (strcmp (cd->units, "B.H") == 0 || strcmp (cd->units, "B.C") == 0))
    year = 1 - year;
  // The range test must come before the GLib call, because a GDate year has 16 bits: 67536 would
  // be cut to 2000 and pass as valid.
  if (year < 1 || year > G_MAXUINT16 || !g_date_valid_dmy (cd->day, (GDateMonth) cd->month, year))
    return NULL;
  // The numbers go in unchanged, even when they are Hijri. Such a GDate only carries day, month
  // and year; its weekday and day arithmetic would follow the Gregorian calendar.
  return g_date_new_dmy (cd->day, (GDateMonth) cd->month, year);
}

GDate *
lopim_h_date (int day, int month, int year)
{
  ConvertedDate cd = {};
  int rc = h_date (&cd, day, month, year);
  // h_date and g_date report through a code of which 0 and 10 are accepted, whereas G2H and H2G
  // signal success with 1. Keep the two tests apart.
  return to_gdate (&cd, rc == 0 || rc == 10);
}

GDate *
lopim_g_date (int day, int month, int year)
{
  ConvertedDate cd = {};
  int rc = g_date (&cd, day, month, year);
  return to_gdate (&cd, rc == 0 || rc == 10);
}

GDate *
lopim_G2H (int day, int month, int year)
{
  ConvertedDate cd = {};
  // The conversion is an argument of to_gdate, so it has filled cd by the time to_gdate reads it.
  return to_gdate (&cd, G2H (&cd, day, month, year) == 1);
}

GDate *
lopim_H2G (int day, int month, int year)
{
  ConvertedDate cd = {};
  return to_gdate (&cd, H2G (&cd, day, month, year) == 1);
}

// The two flags choose one of four conversions: both set gives H2G, second alone h_date, third
// alone G2H, neither g_date. The input must be a valid Gregorian GDate even when its numbers are
// meant as Hijri, so day 30 of month 2 can't be passed this way; lopim_H2G and lopim_h_date take
// plain numbers.
GDate *
lopim_HijriGreg (const GDate *date, int second, int third)
{
  g_return_val_if_fail (date != NULL && g_date_valid (date), NULL);
  int d = g_date_get_day (date);
  int m = g_date_get_month (date);
  int y = g_date_get_year (date);
  if (second && third)
    return lopim_H2G (d, m, y);
  if (second)
    return lopim_h_date (d, m, y);
  if (third)
    return lopim_G2H (d, m, y);
  return lopim_g_date (d, m, y);
}
