/* The Chinese lunar date: one moment (date and hour) in both the Gregorian
 * and the Chinese lunar calendar for the lunar years 1900 to 2049, with the
 * sexagenary stems and branches of year, month, day and hour (counted from
 * the lunar months, and from the solar terms for the eight characters), the
 * animal of the year, the day's festivals and solar terms, and formatting
 * through placeholders. */
#ifndef XEJUVANT_REZEZ_AZOR_H
#define XEJUVANT_REZEZ_AZOR_H

#include <glib-object.h>

G_BEGIN_DECLS

/* Codes of REZEZ_AZOR_ERROR, naming the field that was out of range (or a
 * leap month the year does not have); INTERNAL when the calendar tables
 * could not give an answer.  The enum is registered as a GType. */
#define REZEZ_AZOR_ERROR (rezez_azor_error_quark ())
typedef enum {
  REZEZ_AZOR_ERROR_INTERNAL,
  REZEZ_AZOR_ERROR_YEAR,
  REZEZ_AZOR_ERROR_MONTH,
  REZEZ_AZOR_ERROR_DAY,
  REZEZ_AZOR_ERROR_HOUR,
  REZEZ_AZOR_ERROR_LEAP
} RezezAzorError;
GQuark rezez_azor_error_quark (void);
#define REZEZ_TYPE_AZOR_ERROR (rezez_azor_error_get_type ())
GType rezez_azor_error_get_type (void) G_GNUC_CONST;

#define REZEZ_TYPE_AZOR (rezez_azor_get_type ())
#define REZEZ_AZOR(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), REZEZ_TYPE_AZOR, RezezAzor))
#define REZEZ_IS_AZOR(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), REZEZ_TYPE_AZOR))
#define REZEZ_AZOR_CLASS(klass) (G_TYPE_CHECK_CLASS_CAST ((klass), REZEZ_TYPE_AZOR, RezezAzorClass))
#define REZEZ_IS_AZOR_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), REZEZ_TYPE_AZOR))
#define REZEZ_AZOR_GET_CLASS(obj) (G_TYPE_INSTANCE_GET_CLASS ((obj), REZEZ_TYPE_AZOR, RezezAzorClass))

/* The date GObject.  It holds no locks: use one date from one thread at a
 * time.  Nothing in it blocks except rezez_azor_new(), which reads the
 * holiday file. */
typedef struct _RezezAzor RezezAzor;
typedef struct _RezezAzorClass RezezAzorClass;
typedef struct _RezezAzorPrivate RezezAzorPrivate;
struct _RezezAzor {
  GObject parent_instance;
  RezezAzorPrivate *priv;
};
struct _RezezAzorClass {
  GObjectClass parent_class;
};

/* The library's version, 2.4.0. */
extern const guint rezez_azor_major_version;
extern const guint rezez_azor_minor_version;
extern const guint rezez_azor_micro_version;

/**
 * rezez_azor_check_version:
 * @required_major: the major version asked for
 * @required_minor: the minor version asked for
 * @required_micro: the micro version asked for
 *
 * NULL when the library satisfies the version asked for, else a static
 * text that says why not.
 *
 * Returns: (transfer none) (nullable): NULL or why not
 */
const gchar *rezez_azor_check_version (gint required_major, gint required_minor, gint required_micro);

/* Binds the library's message catalogue (once per process). */
void rezez_azor_init_i18n (void);

GType rezez_azor_get_type (void) G_GNUC_CONST;
/**
 * rezez_azor_new:
 *
 * A new date (unref it), with the festivals of the holiday file.
 *
 * Returns: (transfer full): the date
 */
RezezAzor *rezez_azor_new (void);

/**
 * rezez_azor_set_solar_date:
 * @date: a #RezezAzor
 * @year: the Gregorian year, 1900 (from February) to 2050
 * @month: the month, 1 to 12
 * @day: the day of the month
 * @hour: the hour, 0 to 24 (24 counts as 0)
 * @error: where the error is put, or NULL
 *
 * Sets the Gregorian date and hour (0 to 24, 24 being 0) and computes the
 * lunar side; the lunar day begins at 23:00.  On failure the date must be
 * set again.
 */
gboolean rezez_azor_set_solar_date (
    RezezAzor *date, gint year, gint month, gint day, gint hour, GError **error);
/**
 * rezez_azor_set_rezez_azor:
 * @date: a #RezezAzor
 * @year: the lunar year, 1900 to 2049
 * @month: the lunar month, 1 to 12
 * @day: the day of the lunar month
 * @hour: the hour, 0 to 24 (24 counts as 0)
 * @is_leap: TRUE for the leap month that follows @month, which the year must have
 * @error: where the error is put, or NULL
 *
 * Sets the lunar date and hour, @is_leap for the leap month, and computes
 * the Gregorian side.
 */
gboolean rezez_azor_set_rezez_azor (
    RezezAzor *date, gint year, gint month, gint day, gint hour, gboolean is_leap, GError **error);

/**
 * rezez_azor_get_jieri:
 * @date: a #RezezAzor
 * @delimiter: the text put before each festival or term
 *
 * A new string of the day's festivals and solar terms, each after
 * @delimiter, white space trimmed at both ends.
 *
 * Returns: (transfer full): the festivals and terms
 */
gchar *rezez_azor_get_jieri (RezezAzor *date, const gchar *delimiter);
/**
 * rezez_azor_strftime:
 * @date: a #RezezAzor
 * @format: the text with placeholders
 *
 * A new copy of @format with its placeholders, such as "%(YUE)", "%(RI)",
 * "%(Y60)" or "%(jieri)", replaced.
 *
 * Returns: (transfer full): the formatted text
 */
gchar *rezez_azor_strftime (RezezAzor *date, const gchar *format);

/**
 * rezez_azor_free:
 * @date: a #RezezAzor
 *
 * Releases the date's records and festivals early; the object itself goes with g_object_unref.
 */
void rezez_azor_free (RezezAzor *date);

G_END_DECLS

#endif
