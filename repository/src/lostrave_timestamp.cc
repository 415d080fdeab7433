// Date-time values: text form, ISO 8601 reading, TAI64 labels, transforms.
#include "lostrave_private.h"

#include <stdlib.h>
#include <string.h>

namespace {
const guint64 TAI_BASE = (G_GUINT64_CONSTANT (1) << 62) + 10;

gint64
days_from_civil (gint64 y, guint m, guint d)
{
  // Days since 1970-01-01 of a proleptic Gregorian date.
  y -= m <= 2;
  gint64 era = (y >= 0 ? y : y - 399) / 400;
  gint64 yoe = y - era * 400;
  gint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  gint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void
civil_from_days (gint64 z, gint64 *y, guint *m, guint *d)
{
  z += 719468;
  gint64 era = (z >= 0 ? z : z - 146096) / 146097;
  gint64 doe = z - era * 146097;
  gint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  gint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  gint64 mp = (5 * doy + 2) / 153;
  *d = (guint) (doy - (153 * mp + 2) / 5 + 1);
  *m = (guint) (mp < 10 ? mp + 3 : mp - 9);
  *y = yoe + era * 400 + (*m <= 2);
}

void
label_from_fields (LostraveTimestamp *lt)
{
  // Years before the era have no year 0: -1 is the proleptic year 0.
  gint64 year = lt->year < 0 ? lt->year + 1 : lt->year;
  gint64 days = days_from_civil (year, lt->month, lt->day);
  gint64 secs = days * 86400 + ((gint64) (lt->hour * 60 + lt->minute) - lt->offset) * 60 + lt->second;
  lt->tai = TAI_BASE + (guint64) secs;
}

void
fields_from_label (LostraveTimestamp *lt)
{
  gint64 secs = (gint64) (lt->tai - TAI_BASE);
  gint64 days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
  gint64 rem = secs - days * 86400;
  gint64 y;
  guint m, d;
  civil_from_days (days, &y, &m, &d);
  lt->year = (gint32) (y <= 0 ? y - 1 : y);
  lt->month = m;
  lt->day = d;
  lt->hour = (guint32) (rem / 3600);
  lt->minute = (guint32) (rem / 60 % 60);
  lt->second = (guint32) (rem % 60);
  lt->offset = 0;
}

guint64
now_label (void)
{
  return TAI_BASE + (guint64) (g_get_real_time () / G_USEC_PER_SEC);
}

guint32
read_digits (const gchar **p)
{
  guint64 v = 0;
  while (g_ascii_isdigit (**p))
    {
      if (v < G_MAXUINT32)
        v = v * 10 + (guint64) (**p - '0');
      (*p)++;
    }
  return (guint32) MIN (v, (guint64) G_MAXUINT32);
}

// Reads ISO 8601 text into the date fields; FALSE on a bad zone character.
gboolean
read_iso8601 (LostraveTimestamp *lt, const gchar *text)
{
  const gchar *p = text;
  gint sign_year = 1;
  if (*p == '-')
    {
      sign_year = -1;
      p++;
    }
  gint64 year = read_digits (&p);
  if (year == 0)
    year = 1;
  lt->year = (gint32) (sign_year * year);
  if (*p != '-')
    return TRUE;
  p++;
  lt->month = read_digits (&p);
  if (lt->month == 0)
    lt->month = 1;
  if (*p != '-')
    return TRUE;
  p++;
  lt->day = read_digits (&p);
  if (lt->day == 0)
    lt->day = 1;
  while (*p == ' ' || *p == '\t' || *p == 'T')
    p++;
  lt->hour = read_digits (&p);
  if (*p != ':')
    return TRUE;
  p++;
  lt->minute = read_digits (&p);
  lt->second = 0;
  if (*p == ':')
    {
      p++;
      lt->second = read_digits (&p);
    }
  lt->fraction = 0;
  if (*p == '.')
    {
      p++;
      guint32 frac = 0;
      int digits = 0;
      for (; g_ascii_isdigit (*p); p++)
        if (digits < 9)
          {
            frac = frac * 10 + (guint32) (*p - '0');
            digits++;
          }
      for (; digits < 9; digits++)
        frac *= 10;
      lt->fraction = frac;
    }
  lt->offset = 0;
  if (*p == '\0' || *p == 'Z')
    return TRUE;
  gint sign;
  if (*p == '+')
    sign = 1;
  else if (*p == '-')
    sign = -1;
  else if (*p == ' ')
    sign = sign_year;
  else
    return FALSE;
  p++;
  if (g_ascii_isdigit (p[0]) && g_ascii_isdigit (p[1]) && g_ascii_isdigit (p[2]) && g_ascii_isdigit (p[3]))
    lt->offset = sign * (((p[0] - '0') * 10 + (p[1] - '0')) * 60 + (p[2] - '0') * 10 + (p[3] - '0'));
  return TRUE;
}

void
transform_timestamp_to_string (const GValue *src, GValue *dst)
{
  LostraveTimestamp *lt = (LostraveTimestamp *) g_value_get_boxed (src);
  g_value_take_string (dst, lt != NULL ? lostrave_timestamp_get_string (lt) : NULL);
}

void
transform_string_to_timestamp (const GValue *src, GValue *dst)
{
  const gchar *text = g_value_get_string (src);
  if (text == NULL)
    {
      g_warning ("Can not transform empty string to LostraveTimestamp");
      return;
    }
  LostraveTimestamp *lt = (LostraveTimestamp *) g_value_get_boxed (dst);
  if (lt == NULL)
    {
      lt = lostrave_timestamp_new ();
      g_value_take_boxed (dst, lt);
    }
  if (!read_iso8601 (lt, text))
    g_warning ("Failed to transform given datetime string (%s) to LostraveTimestamp", text);
}

void
transform_gda_to_timestamp (const GValue *src, GValue *dst)
{
  const GdaTimestamp *gts = (const GdaTimestamp *) g_value_get_boxed (src);
  LostraveTimestamp *lt = lostrave_timestamp_new ();
  if (gts != NULL)
    {
      lt->year = gts->year != 0 ? gts->year : 1;
      lt->month = gts->month != 0 ? gts->month : 1;
      lt->day = gts->day != 0 ? gts->day : 1;
      lt->hour = gts->hour;
      lt->minute = gts->minute;
      lt->second = gts->second;
      lt->offset = gts->timezone == GDA_TIMEZONE_INVALID ? 0 : (gint32) gts->timezone;
    }
  lt->fraction = 0;
  g_value_take_boxed (dst, lt);
}

void
transform_timestamp_to_gda (const GValue *src, GValue *dst)
{
  const LostraveTimestamp *lt = (const LostraveTimestamp *) g_value_get_boxed (src);
  GdaTimestamp gts = {};
  if (lt != NULL)
    {
      gts.year = (gshort) lt->year;
      gts.month = (gushort) lt->month;
      gts.day = (gushort) lt->day;
      gts.hour = (gushort) lt->hour;
      gts.minute = (gushort) lt->minute;
      gts.second = (gushort) lt->second;
      gts.fraction = 0;
      gts.timezone = lt->offset;
    }
  g_value_set_boxed (dst, &gts);
}
} // namespace

extern "C" LostraveTimestamp *
lostrave_core_timestamp_copy (const LostraveTimestamp *lt)
{
  return (LostraveTimestamp *) g_memdup2 (lt, sizeof *lt);
}

extern "C" void
lostrave_core_timestamp_free (LostraveTimestamp *lt)
{
  g_free (lt);
}

GType
lostrave_timestamp_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      GType t = g_boxed_type_register_static ("LostraveTimestamp",
          (GBoxedCopyFunc) lostrave_core_timestamp_copy, (GBoxedFreeFunc) lostrave_core_timestamp_free);
      g_value_register_transform_func (t, G_TYPE_STRING, transform_timestamp_to_string);
      g_value_register_transform_func (G_TYPE_STRING, t, transform_string_to_timestamp);
      g_value_register_transform_func (GDA_TYPE_TIMESTAMP, t, transform_gda_to_timestamp);
      g_value_register_transform_func (t, GDA_TYPE_TIMESTAMP, transform_timestamp_to_gda);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

LostraveTimestamp *
lostrave_timestamp_new (void)
{
  LostraveTimestamp *lt = g_new0 (LostraveTimestamp, 1);
  lt->year = 1;
  lt->month = 1;
  lt->day = 1;
  label_from_fields (lt);
  return lt;
}

void
lostrave_timestamp_free (LostraveTimestamp *lt)
{
  if (lt != NULL)
    lostrave_core_timestamp_free (lt);
}

LostraveTimestamp *
lostrave_timestamp_new_from_iso8601 (const gchar *iso8601)
{
  g_return_val_if_fail (iso8601 != NULL, NULL);
  LostraveTimestamp *lt = lostrave_timestamp_new ();
  read_iso8601 (lt, iso8601);
  return lt;
}

GValue *
lostrave_timestamp_new_value_from_iso8601 (const gchar *iso8601)
{
  g_return_val_if_fail (iso8601 != NULL, NULL);
  LostraveTimestamp *lt = lostrave_timestamp_new_from_iso8601 (iso8601);
  label_from_fields (lt);
  GValue *value = g_new0 (GValue, 1);
  g_value_init (value, LOSTRAVE_TYPE_TIMESTAMP);
  g_value_take_boxed (value, lt);
  return value;
}

gchar *
lostrave_timestamp_get_string (LostraveTimestamp *lt)
{
  if (lt == NULL)
    {
      g_warning ("Can not get string of empty timestamp");
      return NULL;
    }
  GString *s = g_string_new (NULL);
  g_string_append_printf (s, "%04ld-%02d-%02d %02d:%02d:%02d", (long) lt->year, (int) lt->month,
      (int) lt->day, (int) lt->hour, (int) lt->minute, (int) lt->second);
  if (lt->fraction != 0)
    {
      gchar frac[16];
      g_snprintf (frac, sizeof frac, "%09u", lt->fraction);
      gsize len = strlen (frac);
      while (len > 0 && frac[len - 1] == '0')
        frac[--len] = '\0';
      g_string_append_printf (s, ".%s", frac);
    }
  g_string_append_printf (s, "%+05ld", (long) lt->offset);
  return g_string_free (s, FALSE);
}

gchar *
lostrave_timestamp_get_string_from_value (const GValue *value)
{
  g_return_val_if_fail (value != NULL, NULL);
  if (!G_VALUE_HOLDS (value, LOSTRAVE_TYPE_TIMESTAMP))
    return NULL;
  return lostrave_timestamp_get_string ((LostraveTimestamp *) g_value_get_boxed (value));
}

gchar *
lostrave_timestamp_dup_string (const GValue *value)
{
  g_return_val_if_fail (value != NULL, NULL);
  g_return_val_if_fail (G_VALUE_HOLDS (value, LOSTRAVE_TYPE_TIMESTAMP), NULL);
  return lostrave_timestamp_get_string ((LostraveTimestamp *) g_value_get_boxed (value));
}

extern "C" gchar *
lostrave_core_timestamp_get_utc_string (const LostraveTimestamp *lt)
{
  if (lt == NULL)
    return lostrave_timestamp_get_string (NULL);
  LostraveTimestamp utc = *lt;
  if (utc.offset != 0)
    {
      label_from_fields (&utc);
      fields_from_label (&utc);
    }
  return lostrave_timestamp_get_string (&utc);
}

void
lostrave_core_timestamp_set_current_time (LostraveTimestamp *lt)
{
  if (lt == NULL)
    {
      g_warning ("Can not set current time of empty timestamp");
      return;
    }
  lt->tai = now_label ();
  lt->fraction = 0;
  fields_from_label (lt);
}

void
lostrave_timestamp_set_current_time (GValue *value)
{
  g_return_if_fail (value != NULL);
  g_return_if_fail (G_VALUE_HOLDS (value, LOSTRAVE_TYPE_TIMESTAMP));
  LostraveTimestamp *lt = (LostraveTimestamp *) g_value_get_boxed (value);
  if (lt == NULL)
    {
      lt = lostrave_timestamp_new ();
      g_value_take_boxed (value, lt);
    }
  lostrave_core_timestamp_set_current_time (lt);
}

void
lostrave_timestamp_new_current (GValue *value)
{
  g_return_if_fail (value != NULL);
  g_return_if_fail (G_VALUE_TYPE (value) == 0);
  g_value_init (value, LOSTRAVE_TYPE_TIMESTAMP);
  lostrave_timestamp_set_current_time (value);
}

time_t
lostrave_timestamp_get_time (const GValue *value)
{
  g_return_val_if_fail (value != NULL && G_VALUE_HOLDS (value, LOSTRAVE_TYPE_TIMESTAMP), 0);
  const LostraveTimestamp *lt = (const LostraveTimestamp *) g_value_get_boxed (value);
  g_return_val_if_fail (lt != NULL, 0);
  time_t t = (time_t) (gint64) (lt->tai - TAI_BASE);
  if (lt->fraction >= 500000000)
    t++;
  return t;
}

void
lostrave_timestamp_set_time (GValue *value, time_t utime)
{
  g_return_if_fail (value != NULL && G_VALUE_HOLDS (value, LOSTRAVE_TYPE_TIMESTAMP));
  LostraveTimestamp *lt = (LostraveTimestamp *) g_value_get_boxed (value);
  g_return_if_fail (lt != NULL);
  if (utime != 0)
    lt->tai = TAI_BASE + (guint64) (gint64) utime;
  lt->fraction = 0;
}

extern "C" void
lostrave_core_get_current_timestamp_value (GValue *value)
{
  g_return_if_fail (value != NULL);
  g_value_init (value, LOSTRAVE_TYPE_TIMESTAMP);
  LostraveTimestamp *lt = lostrave_timestamp_new ();
  // The date fields too: the text form is made from them.
  lostrave_core_timestamp_set_current_time (lt);
  g_value_take_boxed (value, lt);
}

gchar *
lostrave_timestamp_current_as_char (void)
{
  LostraveTimestamp *lt = lostrave_timestamp_new ();
  lostrave_core_timestamp_set_current_time (lt);
  gchar *s = lostrave_timestamp_get_string (lt);
  lostrave_timestamp_free (lt);
  return s;
}

GValue *
lostrave_timestamp_current_as_value (GType type)
{
  GValue *value = g_new0 (GValue, 1);
  if (type == G_TYPE_STRING)
    {
      g_value_init (value, G_TYPE_STRING);
      g_value_take_string (value, lostrave_timestamp_current_as_char ());
      return value;
    }
  lostrave_timestamp_new_current (value);
  return value;
}
