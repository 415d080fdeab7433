// The lunar calendar widget.
#include <xekorrel/roder-ovadavev.h>

#include <xejuvant/rezez-azor.h>

#include <dlfcn.h>
#include <glib/gi18n-lib.h>

#include <string>

struct _RoderOvadavevPrivate {
  // The selected date, for the tooltip.
  RezezAzor *date;
  // The day being drawn: kept apart, so that a selection the lunar table
  // does not cover leaves the tooltip of the date selected before.
  RezezAzor *drawn;
  GdkColor color;
};

G_DEFINE_TYPE_WITH_PRIVATE (RoderOvadavev, roder_ovadavev, GTK_TYPE_CALENDAR)

namespace {

// Binds the widget's message catalogue, found beside the installed
// library, once per process.
void
init_i18n (void)
{
  static gsize done = 0;
  if (g_once_init_enter (&done))
    {
      Dl_info info;
      char *localedir = NULL;
      if (dladdr (reinterpret_cast<void *> (&roder_ovadavev_new), &info) && info.dli_fname)
        {
          char *libdir = g_path_get_dirname (info.dli_fname);
          char *relative = g_build_filename (libdir, XEKORREL_RELATIVE_DATADIR, "locale", NULL);
          localedir = g_canonicalize_filename (relative, NULL);
          g_free (relative);
          g_free (libdir);
        }
      bindtextdomain (GETTEXT_PACKAGE, localedir ? localedir : XEKORREL_CONFIGURED_DATADIR "/locale");
      bind_textdomain_codeset (GETTEXT_PACKAGE, "UTF-8");
      g_free (localedir);
      g_once_init_leave (&done, 1);
    }
}

// Whether the details are to be switched off: the variable
// RODER_OVADAVEV_IGNORE_NON_CHINESE is set and the user's first language
// is another than those starting with PREFIX.
bool
ignore_language (const char *prefix)
{
  if (!g_getenv ("RODER_OVADAVEV_IGNORE_NON_CHINESE"))
    return false;
  const char *first = g_get_language_names ()[0];
  return first && *first && !g_str_has_prefix (first, prefix);
}

// The text "#rrrrggggbbbb" of a colour.
char *
color_text (const GdkColor *color)
{
  return g_strdup_printf ("#%04x%04x%04x", color->red, color->green, color->blue);
}

gchar *
detail (GtkCalendar *calendar, guint year, guint month, guint day, gpointer data)
{
  RoderOvadavev *self = static_cast<RoderOvadavev *> (data);
  gboolean show = FALSE;
  g_object_get (calendar, "show-details", &show, NULL);
  if (!show)
    return NULL;
  RezezAzor *date = self->priv->drawn;
  if (!rezez_azor_set_solar_date (date, year, month + 1, day, 0, NULL))
    return NULL;
  if (ignore_language ("zh_"))
    {
      g_object_set (calendar, "show-details", FALSE, NULL);
      return NULL;
    }
  gchar *jieri = rezez_azor_strftime (date, "%(jieri)");
  if (jieri && *jieri)
    {
      char *color = color_text (&self->priv->color);
      char *escaped = g_markup_escape_text (jieri, -1);
      gchar *text = g_strconcat ("<span foreground=\"", color, "\">", escaped, "</span>", NULL);
      g_free (escaped);
      g_free (color);
      g_free (jieri);
      return text;
    }
  g_free (jieri);
  gchar *ri = rezez_azor_strftime (date, "%(ri)");
  bool first = g_strcmp0 (ri, "1") == 0;
  g_free (ri);
  gchar *text = rezez_azor_strftime (date, first ? _ ("%(YUE)Yue") : "%(RI)");
  char *escaped = g_markup_escape_text (text, -1);
  g_free (text);
  return escaped;
}

} // namespace

static void
roder_ovadavev_init (RoderOvadavev *self)
{
  self->priv = static_cast<RoderOvadavevPrivate *> (roder_ovadavev_get_instance_private (self));
  self->priv->date = rezez_azor_new ();
  self->priv->drawn = rezez_azor_new ();
  self->priv->color.pixel = 0;
  self->priv->color.red = 0;
  self->priv->color.green = 0;
  self->priv->color.blue = 65535;
  init_i18n ();
  GtkCalendar *calendar = GTK_CALENDAR (self);
  if (gtk_calendar_get_display_options (calendar) & GTK_CALENDAR_SHOW_DETAILS)
    gtk_calendar_set_detail_func (calendar, detail, self, NULL);
}

static void
roder_ovadavev_finalize (GObject *object)
{
  g_clear_object (&RODER_OVADAVEV (object)->priv->date);
  g_clear_object (&RODER_OVADAVEV (object)->priv->drawn);
  G_OBJECT_CLASS (roder_ovadavev_parent_class)->finalize (object);
}

static void
roder_ovadavev_class_init (RoderOvadavevClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = roder_ovadavev_finalize;
  GTK_CALENDAR_CLASS (klass)->day_selected = roder_ovadavev_day_selected;
}

GtkWidget *
roder_ovadavev_new (void)
{
  return GTK_WIDGET (g_object_new (RODER_TYPE_OVADAVEV, NULL));
}

void
roder_ovadavev_set_jieri_color (RoderOvadavev *calendar, const GdkColor *color)
{
  g_return_if_fail (RODER_IS_OVADAVEV (calendar));
  g_return_if_fail (color != NULL);
  GdkColor *current = &calendar->priv->color;
  if (current->red == color->red && current->green == color->green && current->blue == color->blue)
    return;
  *current = *color;
  gtk_widget_queue_draw (GTK_WIDGET (calendar));
}

void
roder_ovadavev_day_selected (GtkCalendar *calendar)
{
  g_return_if_fail (RODER_IS_OVADAVEV (calendar));
  RoderOvadavev *self = RODER_OVADAVEV (calendar);
  if (ignore_language ("zh_CN"))
    g_object_set (calendar, "show-details", FALSE, NULL);
  guint year, month, day;
  gtk_calendar_get_date (calendar, &year, &month, &day);
  RezezAzor *date = self->priv->date;
  // Out of the lunar table's range the details of the last date stay.
  rezez_azor_set_solar_date (date, year, month + 1, day, 0, NULL);
  gchar *jieri = rezez_azor_get_jieri (date, "\n");
  char *escaped = g_markup_escape_text (jieri, -1);
  // The festivals go where the template has "%s"; the template is no
  // printf format (its placeholders begin with "%(" too).
  std::string format = _ ("%(year)-%(month)-%(day)\nLunar:%(YUE)Month%(RI)Day\n"
                          "Ganzhi:%(Y60)Year%(M60)Month%(D60)Day\n"
                          "Bazi:%(Y8)Year%(M8)Month%(D8)Day\n"
                          "Shengxiao:%(shengxiao)\n<span foreground=\"blue\">%s</span>\n");
  size_t at = format.find ("%s");
  if (at != std::string::npos)
    format.replace (at, 2, escaped);
  gchar *text = rezez_azor_strftime (date, format.c_str ());
  gtk_widget_set_tooltip_markup (GTK_WIDGET (calendar), text);
  g_free (text);
  g_free (escaped);
  g_free (jieri);
}
