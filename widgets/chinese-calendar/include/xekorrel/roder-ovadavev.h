/* The lunar calendar widget: a GtkCalendar that shows under each day its
 * Chinese lunar day (the lunar month on the first day of a month, or the
 * day's festival or solar term in a colour of its own), and the full lunar
 * details of the selected day in its tooltip. */
#ifndef XEKORREL_RODER_OVADAVEV_H
#define XEKORREL_RODER_OVADAVEV_H

#include <gtk/gtk.h>

G_BEGIN_DECLS

#define RODER_TYPE_OVADAVEV (roder_ovadavev_get_type ())
#define RODER_OVADAVEV(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), RODER_TYPE_OVADAVEV, RoderOvadavev))
#define RODER_IS_OVADAVEV(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), RODER_TYPE_OVADAVEV))
#define RODER_OVADAVEV_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), RODER_TYPE_OVADAVEV, RoderOvadavevClass))
#define RODER_IS_OVADAVEV_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), RODER_TYPE_OVADAVEV))
#define RODER_OVADAVEV_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), RODER_TYPE_OVADAVEV, RoderOvadavevClass))

/* The widget adds nothing public to its instance or class; as every GTK
 * widget it is used from the GTK main thread. */
typedef struct _RoderOvadavev RoderOvadavev;
typedef struct _RoderOvadavevClass RoderOvadavevClass;
typedef struct _RoderOvadavevPrivate RoderOvadavevPrivate;
struct _RoderOvadavev {
  GtkCalendar parent_instance;
  RoderOvadavevPrivate *priv;
};
struct _RoderOvadavevClass {
  GtkCalendarClass parent_class;
};

/* The widget's GType. */
GType roder_ovadavev_get_type (void) G_GNUC_CONST;
/**
 * roder_ovadavev_new:
 *
 * A new calendar (floating) showing the current month.
 *
 * Returns: (transfer floating): the calendar
 */
GtkWidget *roder_ovadavev_new (void);
/**
 * roder_ovadavev_set_jieri_color:
 * @calendar: a #RoderOvadavev
 * @color: the colour, copied
 *
 * The colour of festival and solar-term names (blue at first).
 */
void roder_ovadavev_set_jieri_color (RoderOvadavev *calendar, const GdkColor *color);
/**
 * roder_ovadavev_day_selected:
 * @calendar: the #RoderOvadavev, as a #GtkCalendar
 *
 * The calendar's day-selected handler: sets the tooltip to the lunar
 * details of the selected day.
 */
void roder_ovadavev_day_selected (GtkCalendar *calendar);

G_END_DECLS

#endif
