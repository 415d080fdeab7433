/* Date-time values of the repository. */
#ifndef XEVOSTRA_LOSTRAVE_TIMESTAMP_H
#define XEVOSTRA_LOSTRAVE_TIMESTAMP_H

#include <xevostra/lostrave_defs.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_TIMESTAMP (lostrave_timestamp_get_type ())

typedef struct
{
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
LostraveTimestamp *lostrave_timestamp_new (void);
LostraveTimestamp *lostrave_timestamp_new_from_iso8601 (const gchar *iso8601);
GValue *lostrave_timestamp_new_value_from_iso8601 (const gchar *iso8601);
void lostrave_timestamp_free (LostraveTimestamp *lt);
gchar *lostrave_timestamp_get_string (LostraveTimestamp *lt);
gchar *lostrave_timestamp_get_string_from_value (const GValue *value);
gchar *lostrave_timestamp_dup_string (const GValue *value);
void lostrave_timestamp_set_current_time (GValue *value);
void lostrave_timestamp_new_current (GValue *value);
time_t lostrave_timestamp_get_time (const GValue *value);
void lostrave_timestamp_set_time (GValue *value, time_t utime);
gchar *lostrave_timestamp_current_as_char (void);
GValue *lostrave_timestamp_current_as_value (GType type);

G_END_DECLS

#endif
