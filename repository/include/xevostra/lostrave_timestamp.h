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
 * Returns a new timestamp at 0001-01-01 00:00:00, or parsed from @iso8601
 * (bad text is not reported); free with lostrave_timestamp_free().
 *
 * Returns: (transfer full): the new timestamp
 */
LostraveTimestamp *lostrave_timestamp_new (void);
/**
 * lostrave_timestamp_new_from_iso8601:
 *
 * See lostrave_timestamp_new().
 *
 * Returns: (transfer full): the new timestamp
 */
LostraveTimestamp *lostrave_timestamp_new_from_iso8601 (const gchar *iso8601);
/**
 * lostrave_timestamp_new_value_from_iso8601:
 *
 * Returns a new GValue holding a timestamp parsed from @iso8601;
 * g_value_unset() and g_free() it.
 *
 * Returns: (transfer full): the iso8601
 */
GValue *lostrave_timestamp_new_value_from_iso8601 (const gchar *iso8601);
/**
 * lostrave_timestamp_free: (skip)
 */
void lostrave_timestamp_free (LostraveTimestamp *lt);
/**
 * lostrave_timestamp_get_string:
 *
 * "YYYY-MM-DD hh:mm:ss[.fraction]+0000" text of @lt (or of a timestamp
 * GValue), newly allocated (g_free() it); NULL for NULL or another type.
 *
 * Returns: (transfer full) (nullable): the string, or NULL
 */
gchar *lostrave_timestamp_get_string (LostraveTimestamp *lt);
/**
 * lostrave_timestamp_get_string_from_value:
 *
 * See lostrave_timestamp_get_string().
 *
 * Returns: (transfer full) (nullable): the string from value, or NULL
 */
gchar *lostrave_timestamp_get_string_from_value (const GValue *value);
/**
 * lostrave_timestamp_dup_string:
 *
 * See lostrave_timestamp_get_string().
 *
 * Returns: (transfer full) (nullable): the string, or NULL
 */
gchar *lostrave_timestamp_dup_string (const GValue *value);
/**
 * lostrave_timestamp_set_current_time:
 *
 * Sets a timestamp GValue to now; new_current initialises an unset
 * (zero-filled) GValue to now.
 */
void lostrave_timestamp_set_current_time (GValue *value);
/**
 * lostrave_timestamp_new_current:
 *
 * See lostrave_timestamp_set_current_time().
 */
void lostrave_timestamp_new_current (GValue *value);
/**
 * lostrave_timestamp_get_time:
 *
 * Unix time of a timestamp GValue (rounded), and the reverse (0 leaves the
 * date, clearing only the fraction).
 */
time_t lostrave_timestamp_get_time (const GValue *value);
/**
 * lostrave_timestamp_set_time:
 *
 * See lostrave_timestamp_get_time().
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
 *
 * Now as a new GValue of @type (G_TYPE_STRING or the timestamp type);
 * g_value_unset() and g_free() it.
 *
 * Returns: (transfer full): the value
 */
GValue *lostrave_timestamp_current_as_value (GType type);

G_END_DECLS

#endif
