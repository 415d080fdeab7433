// The Hebrew date object over libhdate.
#include <xecalvo/lopenza-hdate.h>

#include <cstdlib>

// Generates the type registration, lopenza_hdate_get_type and the lopenza_hdate_parent_class
// pointer that finalize chains through. It finds lopenza_hdate_init and lopenza_hdate_class_init
// by name, so neither can be renamed alone.
G_DEFINE_TYPE (LopenzaHdate, lopenza_hdate, G_TYPE_OBJECT)

// Every instance is usable as it comes from g_object_new (as bindings make
// it): the date record and the defaults are set here.
static void
lopenza_hdate_init (LopenzaHdate *self)
{
  self->diaspora = 0;
  self->use_short_format = 0;
  self->use_hebrew = 0;
  self->h = new_hdate ();
  // Three zeros mean today. The date is read once here, so an object kept past midnight stays on
  // its old day until one of the date setters is called.
  hdate_set_gdate (self->h, 0, 0, 0);
  self->latitude = 32.07;
  self->longitude = 34.77;
  self->tz = 2;
  self->dst = 0;
}

static void
lopenza_hdate_finalize (GObject *object)
{
  LopenzaHdate *self = LOPENZA_HDATE (object);
  if (self->h)
    delete_hdate (self->h);
  self->h = NULL;
  // The parent's finalize comes last because it releases the instance itself; self can't be
  // touched after it.
  G_OBJECT_CLASS (lopenza_hdate_parent_class)->finalize (object);
}

static void
lopenza_hdate_class_init (LopenzaHdateClass *klass)
{
  // Without this override the record allocated in init would leak with each object.
  G_OBJECT_CLASS (klass)->finalize = lopenza_hdate_finalize;
}

LopenzaHdate *
lopenza_hdate_construct (GType object_type)
{
  // Accepts the type itself or a subclass. Any other type logs a critical and gives NULL, before
  // an object of the wrong layout could be created and cast.
  g_return_val_if_fail (g_type_is_a (object_type, LOPENZA_TYPE_HDATE), NULL);
  return static_cast<LopenzaHdate *> (g_object_new (object_type, NULL));
}

LopenzaHdate *
lopenza_hdate_new (void)
{
  return lopenza_hdate_construct (LOPENZA_TYPE_HDATE);
}

// The name argument serves as function suffix, parameter and struct field at once, so a field must
// be spelled like its setter. A setter only stores the value: nothing derived from the settings is
// cached, so there is nothing to recompute.
#define SETTER(name, type)                                      \
  void lopenza_hdate_set_##name (LopenzaHdate *self, type name) \
  {                                                             \
    g_return_if_fail (self != NULL);                            \
    self->name = name;                                          \
  }

SETTER (diaspora, int)
SETTER (use_hebrew, int)
SETTER (use_short_format, int)
SETTER (tz, int)
SETTER (dst, int)
SETTER (longitude, double)
SETTER (latitude, double)

void
lopenza_hdate_set_today (LopenzaHdate *self)
{
  g_return_if_fail (self != NULL);
  hdate_set_gdate (self->h, 0, 0, 0);
}

void
lopenza_hdate_set_gdate (LopenzaHdate *self, int day, int month, int year)
{
  g_return_if_fail (self != NULL);
  hdate_set_gdate (self->h, day, month, year);
}

void
lopenza_hdate_set_hdate (LopenzaHdate *self, int day, int month, int year)
{
  g_return_if_fail (self != NULL);
  hdate_set_hdate (self->h, day, month, year);
}

void
lopenza_hdate_set_jd (LopenzaHdate *self, int jd)
{
  g_return_if_fail (self != NULL);
  hdate_set_jd (self->h, jd);
}

int
lopenza_hdate_get_parasha (LopenzaHdate *self)
{
  g_return_val_if_fail (self != NULL, 0);
  // Written out rather than made with GETTER below, because the libhdate call also takes the
  // diaspora setting.
  return hdate_get_parasha (self->h, self->diaspora);
}

int
lopenza_hdate_get_holyday (LopenzaHdate *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return hdate_get_holyday (self->h, self->diaspora);
}

// The name is pasted into both the public function and the libhdate function it forwards to, so it
// fits only where the two suffixes agree and the record is the sole argument.
#define GETTER(name)                                \
  int lopenza_hdate_get_##name (LopenzaHdate *self) \
  {                                                 \
    g_return_val_if_fail (self != NULL, 0);         \
    return hdate_get_##name (self->h);              \
  }

GETTER (omer_day)
GETTER (gday)
GETTER (gmonth)
GETTER (gyear)
GETTER (hday)
GETTER (hmonth)
GETTER (hyear)
GETTER (day_of_the_week)
GETTER (size_of_year)
GETTER (new_year_day_of_the_week)
GETTER (julian)
GETTER (days)
GETTER (weeks)

int
lopenza_hdate_get_size_of_hebrew_year (LopenzaHdate *self, int year)
{
  g_return_val_if_fail (self != NULL, 0);
  // The object only passes the NULL check; the answer depends on the year alone.
  return hdate_get_size_of_hebrew_year (year);
}

int
lopenza_hdate_get_holyday_type (LopenzaHdate *self, int holyday)
{
  g_return_val_if_fail (self != NULL, 0);
  return hdate_get_holyday_type (holyday);
}

// A GLib copy of a string that libhdate allocated, which is released.
static char *
take_string (char *s)
{
  // The copy lets callers use g_free on everything returned here, while libhdate's own block goes
  // back through free. NULL passes through: g_strdup gives NULL for it and free ignores it.
  char *copy = g_strdup (s);
  free (s);
  return copy;
}

char *
lopenza_hdate_get_format_date (LopenzaHdate *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return take_string (hdate_get_format_date (self->h, self->diaspora, self->use_short_format));
}

char *
lopenza_hdate_get_string (LopenzaHdate *self, LopenzaHdateStringType type, int index)
{
  g_return_val_if_fail (self != NULL, NULL);
  // The enum value goes to libhdate unconverted, which is why its numbers must stay equal to the
  // HDATE_STRING_ codes.
  char *s = hdate_string (type, index, self->use_short_format, self->use_hebrew);
  // Numbers and omer counts are made for the call; the names are
  // libhdate's own.
  if (type == LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_INT
      || type == LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_OMER)
    return take_string (s);
  // These must not be freed here, only copied, so that the caller owns the result whatever the
  // type was.
  return g_strdup (s);
}

// The second argument completes the enum constant's name, so it has to be the exact ending of one.
#define STRING_GETTER(name, type)                                                             \
  char *lopenza_hdate_get_##name##_string (LopenzaHdate *self, int n)                         \
  {                                                                                           \
    g_return_val_if_fail (self != NULL, NULL);                                                \
    return lopenza_hdate_get_string (self, LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_##type, n); \
  }

STRING_GETTER (int, INT)
STRING_GETTER (dow, DOW)
STRING_GETTER (parasha, PARASHA)
STRING_GETTER (hebrew_month, HMONTH)
STRING_GETTER (greg_month, GMONTH)
STRING_GETTER (holyday, HOLIDAY)

static const char *
or_empty (const char *s)
{
  // The name getters can return NULL, which must not reach a %s conversion or g_string_append.
  return s ? s : "";
}

char *
lopenza_hdate_to_string (LopenzaHdate *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  char *hday = lopenza_hdate_get_int_string (self, hdate_get_hday (self->h));
  char *hmonth = lopenza_hdate_get_hebrew_month_string (self, hdate_get_hmonth (self->h));
  char *hyear = lopenza_hdate_get_int_string (self, hdate_get_hyear (self->h));
  GString *out = g_string_new (NULL);
  if (self->use_short_format)
    g_string_append_printf (out, "%s %s %s", or_empty (hday), or_empty (hmonth), or_empty (hyear));
  else
    {
      char *dow = lopenza_hdate_get_dow_string (self, hdate_get_day_of_the_week (self->h));
      char *gmonth = lopenza_hdate_get_greg_month_string (self, hdate_get_gmonth (self->h));
      g_string_append (out, or_empty (dow));
      // The Gregorian day and year are printed with %d and so stay in digits even with Hebrew
      // output, unlike the Hebrew day and year, which go through the number strings.
      g_string_append_printf (
          out, " %s %d %d", or_empty (gmonth), hdate_get_gday (self->h), hdate_get_gyear (self->h));
      g_string_append_printf (out, ", %s %s %s", or_empty (hday), or_empty (hmonth), or_empty (hyear));
      // Goes through the public getter so that the diaspora setting applies. On a day without a
      // holiday the text ends after the Hebrew year, with no trailing comma.
      int holyday = lopenza_hdate_get_holyday (self);
      if (holyday != 0)
        {
          char *name = lopenza_hdate_get_holyday_string (self, holyday);
          g_string_append_printf (out, ", %s", or_empty (name));
          g_free (name);
        }
      g_free (dow);
      g_free (gmonth);
    }
  g_free (hday);
  g_free (hmonth);
  g_free (hyear);
  // FALSE frees only the GString wrapper and hands its character buffer to the caller.
  return g_string_free (out, FALSE);
}

char *
lopenza_hdate_min_to_string (LopenzaHdate *self, int minutes)
{
  g_return_val_if_fail (self != NULL, NULL);
  // With tz 2 and dst 1, 270 minutes become 270 + 180 = 450, written "07:30". Times past midnight
  // aren't wrapped: 1400 with tz 2 and dst 0 gives 1520, written "25:20".
  int total = minutes + (self->tz + self->dst) * 60;
  // A time before local midnight (libhdate gives negative times for a sun
  // that never reaches the height asked for) keeps its sign in front.
  const char *sign = total < 0 ? "-" : "";
  // Division and remainder would both come out negative otherwise. A total of -80 becomes 80 and
  // prints as "-01:20".
  total = ABS (total);
  return g_strdup_printf ("%s%02d:%02d", sign, total / 60, total % 60);
}

namespace {

// The values index the array in sun_time, so their order must match the order of the output
// arguments of hdate_get_utc_sun_time_full.
enum SunTime {
  SUN_HOUR,
  FIRST_LIGHT,
  TALIT,
  SUNRISE,
  MIDDAY,
  SUNSET,
  FIRST_STARS,
  THREE_STARS,
};

// Computes all eight times for the object's current date and location on every call and returns
// one. Reading several times therefore repeats the whole calculation;
// lopenza_hdate_get_utc_sun_time_full gets them in one go.
int
sun_time (LopenzaHdate *self, SunTime which)
{
  int t[8];
  hdate_get_utc_sun_time_full (hdate_get_gday (self->h), hdate_get_gmonth (self->h),
      hdate_get_gyear (self->h), self->latitude, self->longitude, &t[0], &t[1], &t[2], &t[3], &t[4], &t[5],
      &t[6], &t[7]);
  return t[which];
}

} // namespace

#define SUN_GETTER(name, which)                     \
  int lopenza_hdate_get_##name (LopenzaHdate *self) \
  {                                                 \
    g_return_val_if_fail (self != NULL, 0);         \
    return sun_time (self, which);                  \
  }

SUN_GETTER (sun_hour, SUN_HOUR)
SUN_GETTER (first_light, FIRST_LIGHT)
SUN_GETTER (talit, TALIT)
SUN_GETTER (sunrise, SUNRISE)
SUN_GETTER (midday, MIDDAY)
SUN_GETTER (sunset, SUNSET)
SUN_GETTER (first_stars, FIRST_STARS)
SUN_GETTER (three_stars, THREE_STARS)

void
lopenza_hdate_get_utc_sun_time (LopenzaHdate *self, int day, int month, int year, int *sunrise, int *sunset)
{
  g_return_if_fail (self != NULL);
  // libhdate writes to these locals, so a caller's NULL output never reaches it.
  int rise = 0, set = 0;
  hdate_get_utc_sun_time (day, month, year, self->latitude, self->longitude, &rise, &set);
  if (sunrise)
    *sunrise = rise;
  if (sunset)
    *sunset = set;
}

void
lopenza_hdate_get_utc_sun_time_full (LopenzaHdate *self, int day, int month, int year, int *sun_hour,
    int *first_light, int *talit, int *sunrise, int *midday, int *sunset, int *first_stars, int *three_stars)
{
  g_return_if_fail (self != NULL);
  int t[8] = {};
  hdate_get_utc_sun_time_full (day, month, year, self->latitude, self->longitude, &t[0], &t[1], &t[2], &t[3],
      &t[4], &t[5], &t[6], &t[7]);
  // Lists the caller's pointers in the same order as t, so one index pairs each result with its
  // destination; reordering one array means reordering the other.
  int *out[8] = { sun_hour, first_light, talit, sunrise, midday, sunset, first_stars, three_stars };
  for (int i = 0; i < 8; i++)
    if (out[i])
      *out[i] = t[i];
}
