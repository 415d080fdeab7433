// Simple, date, TTCC, HTML and XML layouts.
#include <xejotal/xeltor-layouts.h>

#include "escape.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#define WRITE_ONLY static_cast<GParamFlags> (G_PARAM_WRITABLE | G_PARAM_STATIC_STRINGS)
#define TR(s) g_dgettext ("xeltor", s)

// ---- Shared text helpers --------------------------------------------------

char *
xeltor_escape_text (const char *text)
{
  char *c_escaped = g_strescape (text ? text : "", nullptr);
  return c_escaped;
}

char *
xeltor_escape_markup (const char *text)
{
  char *c_escaped = g_strescape (text ? text : "", nullptr);
  char *markup = g_markup_escape_text (c_escaped, -1);
  g_free (c_escaped);
  return markup;
}

void
xeltor_append_cdata (GString *buffer, const char *text)
{
  char *escaped = xeltor_escape_text (text);
  // "]]>" would end the section early: split it across two sections.
  for (const char *p = escaped; *p;)
    {
      const char *end = strstr (p, "]]>");
      if (!end)
        {
          g_string_append (buffer, p);
          break;
        }
      g_string_append_len (buffer, p, end - p + 2);
      g_string_append (buffer, "]]><![CDATA[");
      p = end + 2;
    }
  g_free (escaped);
}

static void
append_markup (GString *buffer, const char *text)
{
  char *escaped = xeltor_escape_markup (text);
  g_string_append (buffer, escaped);
  g_free (escaped);
}

// Formats SECONDS with strftime in the named zone (the local zone when
// ZONE is absent), without touching the process environment.
gboolean
xeltor_format_time (GString *buffer, time_t seconds, const char *format, const char *zone)
{
  struct tm tm;
  if (zone)
    {
      GTimeZone *tz = g_time_zone_new_identifier (zone);
      if (!tz)
        tz = g_time_zone_new_utc ();
      GDateTime *utc = g_date_time_new_from_unix_utc (seconds);
      GDateTime *dt = g_date_time_to_timezone (utc, tz);
      memset (&tm, 0, sizeof tm);
      tm.tm_year = g_date_time_get_year (dt) - 1900;
      tm.tm_mon = g_date_time_get_month (dt) - 1;
      tm.tm_mday = g_date_time_get_day_of_month (dt);
      tm.tm_hour = g_date_time_get_hour (dt);
      tm.tm_min = g_date_time_get_minute (dt);
      tm.tm_sec = g_date_time_get_second (dt);
      tm.tm_wday = g_date_time_get_day_of_week (dt) % 7;
      tm.tm_yday = g_date_time_get_day_of_year (dt) - 1;
      tm.tm_isdst = g_date_time_is_daylight_savings (dt);
      tm.tm_gmtoff = g_date_time_get_utc_offset (dt) / G_TIME_SPAN_SECOND;
      tm.tm_zone = g_date_time_get_timezone_abbreviation (dt);
      char out[128];
      size_t n = strftime (out, sizeof out, format, &tm);
      g_date_time_unref (dt);
      g_date_time_unref (utc);
      g_time_zone_unref (tz);
      if (n == 0)
        return FALSE;
      g_string_append_len (buffer, out, n);
      return TRUE;
    }
  if (!localtime_r (&seconds, &tm))
    {
      xeltor_log_error ("localtime_r(): %s", g_strerror (errno));
      return FALSE;
    }
  char out[128];
  size_t n = strftime (out, sizeof out, format, &tm);
  if (n == 0)
    return FALSE;
  g_string_append_len (buffer, out, n);
  return TRUE;
}

// ---- Simple layout --------------------------------------------------------

typedef struct {
  XeltorLayout parent_instance;
  GString *buffer;
} XeltorSimpleLayout;
typedef XeltorLayoutClass XeltorSimpleLayoutClass;
G_DEFINE_DYNAMIC_TYPE (XeltorSimpleLayout, xeltor_simple_layout, XELTOR_TYPE_LAYOUT)

static const char *
simple_format (XeltorLayout *base, XeltorLoggingEvent *event)
{
  GString *b = reinterpret_cast<XeltorSimpleLayout *> (base)->buffer;
  g_string_truncate (b, 0);
  XeltorLevel *level = xeltor_logging_event_get_level (event);
  if (level)
    g_string_append (b, xeltor_level_to_string (level));
  g_string_append (b, " - ");
  const char *message = xeltor_logging_event_get_rendered_message (event);
  if (message)
    g_string_append (b, message);
  g_string_append_c (b, '\n');
  return b->str;
}
static void
simple_finalize (GObject *object)
{
  g_string_free (reinterpret_cast<XeltorSimpleLayout *> (object)->buffer, TRUE);
  G_OBJECT_CLASS (xeltor_simple_layout_parent_class)->finalize (object);
}
static void
xeltor_simple_layout_class_init (XeltorSimpleLayoutClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = simple_finalize;
  klass->format = simple_format;
}
static void
xeltor_simple_layout_class_finalize (XeltorSimpleLayoutClass *)
{
}
static void
xeltor_simple_layout_init (XeltorSimpleLayout *self)
{
  self->buffer = g_string_sized_new (128);
}
void
xeltor_simple_layout_register (GTypeModule *module)
{
  xeltor_simple_layout_register_type (module);
}

// ---- Date layout ----------------------------------------------------------

typedef struct {
  XeltorLayout parent_instance;
  char *date_format;
  char *time_zone;
} XeltorDateLayout;
typedef XeltorLayoutClass XeltorDateLayoutClass;
G_DEFINE_DYNAMIC_TYPE_EXTENDED (
    XeltorDateLayout, xeltor_date_layout, XELTOR_TYPE_LAYOUT, G_TYPE_FLAG_ABSTRACT, {})
#define XELTOR_IS_DATE_LAYOUT(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), XELTOR_TYPE_DATE_LAYOUT))
#define DATE(o) reinterpret_cast<XeltorDateLayout *> (o)

enum {
  DATE_PROP_0,
  DATE_PROP_DATE_FORMAT,
  DATE_PROP_TIME_ZONE
};

static void
date_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  XeltorDateLayout *self = DATE (object);
  switch (id)
    {
    case DATE_PROP_DATE_FORMAT:
      g_free (self->date_format);
      self->date_format = g_value_dup_string (value);
      break;
    case DATE_PROP_TIME_ZONE:
      g_free (self->time_zone);
      self->time_zone = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}
static void
date_finalize (GObject *object)
{
  g_free (DATE (object)->date_format);
  g_free (DATE (object)->time_zone);
  G_OBJECT_CLASS (xeltor_date_layout_parent_class)->finalize (object);
}
static void
xeltor_date_layout_class_init (XeltorDateLayoutClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = date_set_property;
  object_class->finalize = date_finalize;
  g_object_class_install_property (object_class, DATE_PROP_DATE_FORMAT,
      g_param_spec_string ("date-format", "Date Format", "Date formatting string", nullptr, WRITE_ONLY));
  g_object_class_install_property (object_class, DATE_PROP_TIME_ZONE,
      g_param_spec_string ("time-zone", "Time Zone", "Time zone string", nullptr, WRITE_ONLY));
}
static void
xeltor_date_layout_class_finalize (XeltorDateLayoutClass *)
{
}
static void
xeltor_date_layout_init (XeltorDateLayout *)
{
}
void
xeltor_date_layout_register (GTypeModule *module)
{
  xeltor_date_layout_register_type (module);
}

void
xeltor_date_layout_date_format (XeltorLayout *base, GString *buffer, XeltorLoggingEvent *event)
{
  g_return_if_fail (XELTOR_IS_DATE_LAYOUT (base));
  XeltorDateLayout *self = DATE (base);
  if (self->date_format)
    {
      xeltor_format_time (
          buffer, xeltor_logging_event_get_time_stamp (event)->tv_sec, self->date_format, self->time_zone);
    }
  else
    {
      g_string_append_printf (buffer, "%ld", xeltor_logging_event_get_relative_time (event));
    }
}

// ---- TTCC layout ----------------------------------------------------------

typedef struct {
  XeltorDateLayout parent_instance;
  gboolean thread_printing;
  gboolean category_prefixing;
  gboolean context_printing;
  GString *buffer;
} XeltorTTCCLayout;
typedef XeltorLayoutClass XeltorTTCCLayoutClass;
G_DEFINE_DYNAMIC_TYPE (XeltorTTCCLayout, xeltor_ttcc_layout, XELTOR_TYPE_DATE_LAYOUT)
#define TTCC(o) reinterpret_cast<XeltorTTCCLayout *> (o)

enum {
  TTCC_PROP_0,
  TTCC_PROP_THREAD,
  TTCC_PROP_CATEGORY,
  TTCC_PROP_CONTEXT
};

static void
ttcc_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  XeltorTTCCLayout *self = TTCC (object);
  switch (id)
    {
    case TTCC_PROP_THREAD:
      self->thread_printing = g_value_get_boolean (value);
      break;
    case TTCC_PROP_CATEGORY:
      self->category_prefixing = g_value_get_boolean (value);
      break;
    case TTCC_PROP_CONTEXT:
      self->context_printing = g_value_get_boolean (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}
static const char *
ttcc_format (XeltorLayout *base, XeltorLoggingEvent *event)
{
  XeltorTTCCLayout *self = TTCC (base);
  GString *b = self->buffer;
  g_string_truncate (b, 0);
  xeltor_date_layout_date_format (base, b, event);
  g_string_append_c (b, ' ');
  if (self->thread_printing)
    {
      const char *thread = xeltor_logging_event_get_thread_name (event);
      g_string_append_printf (b, "[%s] ", thread ? thread : "");
    }
  XeltorLevel *level = xeltor_logging_event_get_level (event);
  if (level)
    g_string_append (b, xeltor_level_to_string (level));
  g_string_append_c (b, ' ');
  if (self->category_prefixing)
    {
      const char *logger = xeltor_logging_event_get_logger_name (event);
      if (logger)
        g_string_append (b, logger);
      g_string_append_c (b, ' ');
    }
  if (self->context_printing)
    {
      const char *ndc = xeltor_logging_event_get_ndc (event);
      if (ndc)
        {
          g_string_append (b, ndc);
          g_string_append_c (b, ' ');
        }
    }
  g_string_append (b, "- ");
  const char *message = xeltor_logging_event_get_rendered_message (event);
  if (message)
    g_string_append (b, message);
  g_string_append_c (b, '\n');
  return b->str;
}
static void
ttcc_finalize (GObject *object)
{
  g_string_free (TTCC (object)->buffer, TRUE);
  G_OBJECT_CLASS (xeltor_ttcc_layout_parent_class)->finalize (object);
}
static void
xeltor_ttcc_layout_class_init (XeltorTTCCLayoutClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = ttcc_set_property;
  object_class->finalize = ttcc_finalize;
  klass->format = ttcc_format;
  g_object_class_install_property (object_class, TTCC_PROP_THREAD,
      g_param_spec_boolean (
          "thread-printing", "Thread Printing", "Toggle thread printing", TRUE, WRITE_ONLY));
  g_object_class_install_property (object_class, TTCC_PROP_CATEGORY,
      g_param_spec_boolean (
          "category-prefixing", "Category Prefixing", "Toggle category prefixing", TRUE, WRITE_ONLY));
  g_object_class_install_property (object_class, TTCC_PROP_CONTEXT,
      g_param_spec_boolean (
          "context-printing", "Context Printing", "Toggle context printing", TRUE, WRITE_ONLY));
}
static void
xeltor_ttcc_layout_class_finalize (XeltorTTCCLayoutClass *)
{
}
static void
xeltor_ttcc_layout_init (XeltorTTCCLayout *self)
{
  self->thread_printing = TRUE;
  self->category_prefixing = TRUE;
  self->context_printing = TRUE;
  self->buffer = g_string_sized_new (256);
}
void
xeltor_ttcc_layout_register (GTypeModule *module)
{
  xeltor_date_layout_register (module);
  xeltor_ttcc_layout_register_type (module);
}

// ---- HTML layout ----------------------------------------------------------

typedef struct {
  XeltorLayout parent_instance;
  char *title;
  GString *buffer;
  gboolean location_info;
} XeltorHTMLLayout;
typedef XeltorLayoutClass XeltorHTMLLayoutClass;
G_DEFINE_DYNAMIC_TYPE (XeltorHTMLLayout, xeltor_html_layout, XELTOR_TYPE_LAYOUT)
#define HTML(o) reinterpret_cast<XeltorHTMLLayout *> (o)

enum {
  HTML_PROP_0,
  HTML_PROP_TITLE,
  HTML_PROP_LOCATION
};

static void
html_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  XeltorHTMLLayout *self = HTML (object);
  switch (id)
    {
    case HTML_PROP_TITLE:
      g_free (self->title);
      self->title = g_value_dup_string (value);
      break;
    case HTML_PROP_LOCATION:
      self->location_info = g_value_get_boolean (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// Growing buffers are replaced rather than kept at their peak size.
static GString *
fresh_buffer (GString **buffer, gsize limit)
{
  if ((*buffer)->len > limit)
    {
      g_string_free (*buffer, TRUE);
      *buffer = g_string_sized_new (256);
    }
  else
    {
      g_string_truncate (*buffer, 0);
    }
  return *buffer;
}

static void
html_cell (GString *b, const char *text)
{
  if (text)
    {
      g_string_append (b, "<td title=\"");
      append_markup (b, text);
      g_string_append (b, "\">");
      append_markup (b, text);
      g_string_append (b, "</td>\n");
    }
  else
    {
      g_string_append (b, "<td>&nbsp;</td>\n");
    }
}

static const char *
html_format (XeltorLayout *base, XeltorLoggingEvent *event)
{
  XeltorHTMLLayout *self = HTML (base);
  GString *b = fresh_buffer (&self->buffer, 1024);
  g_string_append (b, "\n<tr>\n<td>");
  g_string_append_printf (b, "%ld", xeltor_logging_event_get_relative_time (event));
  g_string_append (b, "</td>\n");
  html_cell (b, xeltor_logging_event_get_thread_name (event));
  g_string_append (b, "<td title=\"Level\">");
  XeltorLevel *level = xeltor_logging_event_get_level (event);
  const char *name = level ? xeltor_level_to_string (level) : nullptr;
  if (!name)
    {
      g_string_append (b, "&nbsp;");
    }
  else if (xeltor_level_equals (level, xeltor_level_DEBUG ()))
    {
      g_string_append (b, "<font color=\"#339933\"><strong>");
      append_markup (b, name);
      g_string_append (b, "</strong></font>");
    }
  else if (xeltor_level_is_greater_or_equal (level, xeltor_level_WARN ()))
    {
      g_string_append (b, "<font color=\"#993300\"><strong>");
      append_markup (b, name);
      g_string_append (b, "</strong></font>");
    }
  else
    {
      append_markup (b, name);
    }
  g_string_append (b, "</td>\n");
  html_cell (b, xeltor_logging_event_get_logger_name (event));
  if (self->location_info)
    {
      g_string_append (b, "<td>");
      append_markup (b, xeltor_logging_event_get_file_name (event));
      g_string_append (b, ":");
      append_markup (b, xeltor_logging_event_get_line_number (event));
      g_string_append (b, "</td>\n");
    }
  g_string_append (b, "<td title=\"");
  append_markup (b, TR ("Message"));
  g_string_append (b, "\">");
  const char *message = xeltor_logging_event_get_rendered_message (event);
  if (message)
    {
      append_markup (b, message);
    }
  else
    {
      g_string_append (b, "&nbsp;");
    }
  g_string_append (b, "</td>\n</tr>\n");
  const char *ndc = xeltor_logging_event_get_ndc (event);
  if (ndc)
    {
      g_string_append_printf (b,
          "<tr><td bgcolor=\"#eeeeee\" style=\"font-size : xx-small;\" "
          "colspan=\"%d\" title=\"",
          self->location_info ? 6 : 5);
      append_markup (b, TR ("Nested Diagnostic Context"));
      g_string_append (b, "\">NDC: ");
      append_markup (b, ndc);
      g_string_append (b, "</td></tr>\n");
    }
  return b->str;
}

static const char *
html_content_type (XeltorLayout *)
{
  return "text/html";
}

static const char *
html_header (XeltorLayout *base)
{
  XeltorHTMLLayout *self = HTML (base);
  GString *b = fresh_buffer (&self->buffer, 1024);
  g_string_append (b, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                      "\"http://www.w3.org/TR/html4/loose.dtd\">\n");
  g_string_append (b, "<html>\n<head>\n<title>");
  append_markup (b, self->title);
  g_string_append (b, "</title>\n<style type=\"text/css\">\n<!--\n"
                      "body, table {font-family: arial,sans-serif; font-size: x-small;}\n"
                      "th {background: #336699; color: #ffffff; text-align: left;}\n"
                      "-->\n</style>\n</head>\n"
                      "<body bgcolor=\"#ffffff\" topmargin=\"6\" leftmargin=\"6\">\n"
                      "<hr size=\"1\" noshade />\n");
  time_t now = time (nullptr);
  char stamp[64];
  g_string_append (b, TR ("Log session start time "));
  g_string_append (b, ctime_r (&now, stamp) ? stamp : "\n");
  g_string_append (b, "<br />\n<br />\n<table cellspacing=\"0\" "
                      "cellpadding=\"4\" border=\"1\" "
                      "bordercolor=\"#224466\" width=\"100%\">\n<tr>\n");
  const char *labels[] = { "Time", "Thread", "Level", "Category", "File:Line", "Message" };
  for (const char *label : labels)
    {
      if (!self->location_info && strcmp (label, "File:Line") == 0)
        continue;
      g_string_append_printf (b, "<th>%s</th>%s", TR (label), "\n");
    }
  g_string_append (b, "</tr>");
  return b->str;
}
static const char *
html_footer (XeltorLayout *)
{
  return "</table>\n<br />\n</body></html>";
}
static void
html_finalize (GObject *object)
{
  g_free (HTML (object)->title);
  g_string_free (HTML (object)->buffer, TRUE);
  G_OBJECT_CLASS (xeltor_html_layout_parent_class)->finalize (object);
}
static void
xeltor_html_layout_class_init (XeltorHTMLLayoutClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = html_set_property;
  object_class->finalize = html_finalize;
  klass->format = html_format;
  klass->get_content_type = html_content_type;
  klass->get_header = html_header;
  klass->get_footer = html_footer;
  g_object_class_install_property (object_class, HTML_PROP_TITLE,
      g_param_spec_string ("title", "Title", "HTML document title", "Xeltor Log Messages", WRITE_ONLY));
  g_object_class_install_property (object_class, HTML_PROP_LOCATION,
      g_param_spec_boolean (
          "location-info", "Location Information", "Toggle location information", FALSE, WRITE_ONLY));
}
static void
xeltor_html_layout_class_finalize (XeltorHTMLLayoutClass *)
{
}
static void
xeltor_html_layout_init (XeltorHTMLLayout *self)
{
  self->title = g_strdup (TR ("Xeltor Log Messages"));
  self->buffer = g_string_sized_new (256);
}
void
xeltor_html_layout_register (GTypeModule *module)
{
  xeltor_html_layout_register_type (module);
}

// ---- XML layout -----------------------------------------------------------

typedef struct {
  XeltorLayout parent_instance;
  GString *buffer;
  gboolean properties;
  gboolean location_info;
} XeltorXMLLayout;
typedef XeltorLayoutClass XeltorXMLLayoutClass;
G_DEFINE_DYNAMIC_TYPE (XeltorXMLLayout, xeltor_xml_layout, XELTOR_TYPE_LAYOUT)
#define XMLL(o) reinterpret_cast<XeltorXMLLayout *> (o)

enum {
  XML_PROP_0,
  XML_PROP_PROPERTIES,
  XML_PROP_LOCATION
};

static void
xml_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  XeltorXMLLayout *self = XMLL (object);
  switch (id)
    {
    case XML_PROP_PROPERTIES:
      self->properties = g_value_get_boolean (value);
      break;
    case XML_PROP_LOCATION:
      self->location_info = g_value_get_boolean (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
xml_attribute (GString *b, const char *name, const char *value)
{
  g_string_append_printf (b, " %s=\"", name);
  append_markup (b, value);
  g_string_append_c (b, '"');
}

static const char *
xml_format (XeltorLayout *base, XeltorLoggingEvent *event)
{
  XeltorXMLLayout *self = XMLL (base);
  GString *b = fresh_buffer (&self->buffer, 2048);
  g_string_append (b, "<xeltor:event");
  xml_attribute (b, "logger", xeltor_logging_event_get_logger_name (event));
  time_t seconds = xeltor_logging_event_get_time_stamp (event)->tv_sec;
  char stamp[64];
  if (ctime_r (&seconds, stamp))
    {
      // The time stamp attribute carries no line end.
      stamp[strcspn (stamp, "\n")] = '\0';
    }
  else
    {
      stamp[0] = '\0';
    }
  xml_attribute (b, "timestamp", stamp);
  XeltorLevel *level = xeltor_logging_event_get_level (event);
  xml_attribute (b, "level", level ? xeltor_level_to_string (level) : nullptr);
  xml_attribute (b, "thread", xeltor_logging_event_get_thread_name (event));
  g_string_append (b, ">\r\n<xeltor:message><![CDATA[");
  xeltor_append_cdata (b, xeltor_logging_event_get_rendered_message (event));
  g_string_append (b, "]]></xeltor:message>\r\n");
  const char *ndc = xeltor_logging_event_get_ndc (event);
  if (ndc)
    {
      g_string_append (b, "<xeltor:NDC><![CDATA[");
      xeltor_append_cdata (b, ndc);
      g_string_append (b, "]]></xeltor:NDC>\r\n");
    }
  if (self->location_info)
    {
      g_string_append (b, "<xeltor:locationInfo");
      xml_attribute (b, "function", xeltor_logging_event_get_function_name (event));
      xml_attribute (b, "file", xeltor_logging_event_get_file_name (event));
      xml_attribute (b, "line", xeltor_logging_event_get_line_number (event));
      g_string_append (b, " />\r\n");
    }
  if (self->properties)
    {
      const GArray *keys = xeltor_logging_event_get_property_key_set (event);
      if (keys && keys->len > 0)
        {
          g_string_append (b, "<xeltor:properties>\r\n");
          for (guint i = 0; i < keys->len; i++)
            {
              const char *key = g_array_index (keys, char *, i);
              const char *value = xeltor_logging_event_get_mdc (event, key);
              if (!value)
                continue;
              g_string_append (b, "<xeltor:data");
              xml_attribute (b, "name", key);
              xml_attribute (b, "value", value);
              g_string_append (b, " />\r\n");
            }
          g_string_append (b, "</xeltor:properties>\r\n");
        }
    }
  g_string_append (b, "</xeltor:event>\r\n\r\n");
  return b->str;
}
static void
xml_finalize (GObject *object)
{
  g_string_free (XMLL (object)->buffer, TRUE);
  G_OBJECT_CLASS (xeltor_xml_layout_parent_class)->finalize (object);
}
static void
xeltor_xml_layout_class_init (XeltorXMLLayoutClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = xml_set_property;
  object_class->finalize = xml_finalize;
  klass->format = xml_format;
  g_object_class_install_property (object_class, XML_PROP_PROPERTIES,
      g_param_spec_boolean ("properties", "Properties", "Toggle MDC properties", FALSE, WRITE_ONLY));
  g_object_class_install_property (object_class, XML_PROP_LOCATION,
      g_param_spec_boolean (
          "location-info", "Location Information", "Toggle location information", FALSE, WRITE_ONLY));
}
static void
xeltor_xml_layout_class_finalize (XeltorXMLLayoutClass *)
{
}
static void
xeltor_xml_layout_init (XeltorXMLLayout *self)
{
  self->buffer = g_string_sized_new (256);
}
void
xeltor_xml_layout_register (GTypeModule *module)
{
  xeltor_xml_layout_register_type (module);
}
