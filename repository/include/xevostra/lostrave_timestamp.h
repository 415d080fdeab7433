/* Date-time values of the repository. */
#ifndef XEVOSTRA_LOSTRAVE_TIMESTAMP_H
#define XEVOSTRA_LOSTRAVE_TIMESTAMP_H

#include <xevostra/lostrave_defs.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_TIMESTAMP (lostrave_timestamp_get_type ())

/* A date and time: the calendar fields, @fraction in nanoseconds,
   @offset in minutes east of UTC, and @tai, the same instant as seconds
   on the library's TAI count.  A boxed type (lostrave_timestamp_get_type)
   copied by value; a plain structure, not locked. */
typedef struct {
  gint32 year;
  guint32 month;
  guint32 day;
  guint32 hour;
  guint32 minute;
  guint32 second;
  guint32 fraction;
  gint32 offset;
  guint64 tai;
} LostraveTimestamp;

GType lostrave_timestamp_get_type (void);
/**
 * lostrave_timestamp_new:
 *
 * Returns a new timestamp at 0001-01-01 00:00:00; free with lostrave_timestamp_free().
 *
 * Returns: (transfer full): the new timestamp
 */
LostraveTimestamp *lostrave_timestamp_new (void);
/**
 * lostrave_timestamp_new_from_iso8601:
 * @iso8601: the date and time in ISO 8601 form; text that cannot be read is not reported
 *
 * Returns a new timestamp parsed from @iso8601; free with lostrave_timestamp_free().
 *
 * Returns: (transfer full): the new timestamp
 */
LostraveTimestamp *lostrave_timestamp_new_from_iso8601 (const gchar *iso8601);
/**
 * lostrave_timestamp_new_value_from_iso8601:
 * @iso8601: the date and time in ISO 8601 form
 *
 * Returns a new GValue holding a timestamp parsed from @iso8601;
 * g_value_unset() and g_free() it.
 *
 * Returns: (transfer full): the iso8601
 */
GValue *lostrave_timestamp_new_value_from_iso8601 (const gchar *iso8601);
/**
 * lostrave_timestamp_free: (skip)
 * @lt: the timestamp to free
 */
void lostrave_timestamp_free (LostraveTimestamp *lt);
/**
 * lostrave_timestamp_get_string:
 * @lt: the timestamp, or NULL
 *
 * "YYYY-MM-DD hh:mm:ss[.fraction]+0000" text of @lt (or of a timestamp
 * GValue), newly allocated (g_free() it); NULL for NULL or another type.
 *
 * Returns: (transfer full) (nullable): the string, or NULL
 */
gchar *lostrave_timestamp_get_string (LostraveTimestamp *lt);
/**
 * lostrave_timestamp_get_string_from_value:
 * @value: a #GValue; NULL is returned when it holds no timestamp
 *
 * The text of the timestamp @value holds, as lostrave_timestamp_get_string() gives it.
 *
 * Returns: (transfer full) (nullable): the string from value, or NULL
 */
gchar *lostrave_timestamp_get_string_from_value (const GValue *value);
/**
 * lostrave_timestamp_dup_string:
 * @value: a #GValue holding a timestamp
 *
 * The text of the timestamp @value holds, as lostrave_timestamp_get_string() gives it.
 *
 * Returns: (transfer full) (nullable): the string, or NULL
 */
gchar *lostrave_timestamp_dup_string (const GValue *value);
/**
 * lostrave_timestamp_set_current_time:
 * @value: a #GValue holding a timestamp
 *
 * Sets a timestamp GValue to now; new_current initialises an unset
 * (zero-filled) GValue to now.
 */
void lostrave_timestamp_set_current_time (GValue *value);
/**
 * lostrave_timestamp_new_current:
 * @value: an unset, zero-filled #GValue
 *
 * Initialises @value as a timestamp value and sets it to now.
 */
void lostrave_timestamp_new_current (GValue *value);
/**
 * lostrave_timestamp_get_time:
 * @value: a #GValue holding a timestamp
 *
 * Unix time of a timestamp GValue (rounded), and the reverse (0 leaves the
 * date, clearing only the fraction).
 */
time_t lostrave_timestamp_get_time (const GValue *value);
/**
 * lostrave_timestamp_set_time:
 * @value: a #GValue holding a timestamp
 * @utime: the Unix time in seconds; 0 keeps the date and time
 *
 * Sets the timestamp @value holds to the Unix time @utime and clears its fraction.
 */
void lostrave_timestamp_set_time (GValue *value, time_t utime);
/**
 * lostrave_timestamp_current_as_char:
 *
 * Now as text, newly allocated (g_free() it).
 *
 * Returns: (transfer full): the text
 */
gchar *lostrave_timestamp_current_as_char (void);
/**
 * lostrave_timestamp_current_as_value:
 * @type: the value's type, G_TYPE_STRING or the timestamp type
 *
 * Now as a new GValue of @type (G_TYPE_STRING or the timestamp type);
 * g_value_unset() and g_free() it.
 *
 * Returns: (transfer full): the value
 */
GValue *lostrave_timestamp_current_as_value (GType type);

G_END_DECLS

#endif
