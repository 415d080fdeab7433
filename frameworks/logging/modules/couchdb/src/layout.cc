// The layout that turns an event into a document.
#include <xekamber/xeltor-couchdb.h>

// Builds a CouchDB document from a logging event and can also render that document as text.
// Callers wanting the document use the public format_document function, which checks its arguments
// and dispatches through the class; the ordinary layout format hook takes the same route and then
// serializes the result. An overridden format_document therefore changes both outputs. The last
// rendered text is held in the instance, so each format call replaces what the previous one
// returned.
G_DEFINE_DYNAMIC_TYPE (XeltorCouchdbLayout, xeltor_couchdb_layout, XELTOR_TYPE_LAYOUT)

static CouchdbDocument *
couchdb_layout_format_document (XeltorLayout *, XeltorLoggingEvent *event)
{
  CouchdbDocument *document = couchdb_document_new ();
  couchdb_document_set_string_field (document, "record_type", XELTOR_COUCHDB_RECORD_TYPE);
  couchdb_document_set_string_field (document, "record_type_version", XELTOR_COUCHDB_RECORD_TYPE_VERSION);
  const char *message = xeltor_logging_event_get_rendered_message (event);
  couchdb_document_set_string_field (document, "message", message ? message : "");
  XeltorLevel *level = xeltor_logging_event_get_level (event);
  if (level)
    couchdb_document_set_string_field (document, "level", xeltor_level_to_string (level));
  const char *logger = xeltor_logging_event_get_logger_name (event);
  if (logger)
    couchdb_document_set_string_field (document, "logger", logger);
  const GArray *keys = xeltor_logging_event_get_property_key_set (event);
  // An event without property keys gets no "mdc" field at all, rather than an empty struct.
  if (keys && keys->len > 0)
    {
      CouchdbStructField *mdc = couchdb_struct_field_new ();
      for (guint i = 0; i < keys->len; i++)
        {
          const char *key = g_array_index (keys, char *, i);
          const char *value = xeltor_logging_event_get_mdc (event, key);
          // A key may have no value by the time it is looked up; it is then left out.
          if (value)
            couchdb_struct_field_set_string_field (mdc, key, value);
        }
      couchdb_document_set_struct_field (document, "mdc", mdc);
      g_object_unref (mdc);
    }
  const char *ndc = xeltor_logging_event_get_ndc (event);
  if (ndc)
    couchdb_document_set_string_field (document, "ndc", ndc);
  const struct timeval *tv = xeltor_logging_event_get_time_stamp (event);
  if (tv)
    {
      // Milliseconds since the epoch, written as a string: 12 s and 345678 us give "12345", the
      // rest being cut off. Widening before the multiplication keeps a 32-bit time_t from
      // overflowing.
      char *stamp = g_strdup_printf (
          "%" G_GINT64_FORMAT, static_cast<gint64> (tv->tv_sec) * 1000 + tv->tv_usec / 1000);
      couchdb_document_set_string_field (document, "timestamp", stamp);
      g_free (stamp);
    }
  const char *thread = xeltor_logging_event_get_thread_name (event);
  if (thread)
    couchdb_document_set_string_field (document, "thread", thread);
  couchdb_document_set_string_field (document, "function", xeltor_logging_event_get_function_name (event));
  couchdb_document_set_string_field (document, "file", xeltor_logging_event_get_file_name (event));
  couchdb_document_set_string_field (document, "line", xeltor_logging_event_get_line_number (event));
  return document;
}

CouchdbDocument *
xeltor_couchdb_layout_format_document (XeltorLayout *base, XeltorLoggingEvent *event)
{
  g_return_val_if_fail (XELTOR_IS_COUCHDB_LAYOUT (base), nullptr);
  g_return_val_if_fail (XELTOR_IS_LOGGING_EVENT (event), nullptr);
  return XELTOR_COUCHDB_LAYOUT_GET_CLASS (base)->format_document (base, event);
}

// The returned text belongs to the layout: the next call frees it. Because the old text is cleared
// first, a NULL document yields NULL and not stale text.
static const char *
couchdb_layout_format (XeltorLayout *base, XeltorLoggingEvent *event)
{
  XeltorCouchdbLayout *self = XELTOR_COUCHDB_LAYOUT (base);
  g_clear_pointer (&self->text, g_free);
  CouchdbDocument *document = xeltor_couchdb_layout_format_document (base, event);
  if (document)
    {
      self->text = couchdb_document_to_string (document);
      // The hook hands over a reference, which is dropped once the text exists.
      g_object_unref (document);
    }
  return self->text;
}

static void
couchdb_layout_finalize (GObject *object)
{
  g_free (XELTOR_COUCHDB_LAYOUT (object)->text);
  // Chaining up comes last, since the parent's finalize ends the object's life.
  G_OBJECT_CLASS (xeltor_couchdb_layout_parent_class)->finalize (object);
}
static void
xeltor_couchdb_layout_class_init (XeltorCouchdbLayoutClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = couchdb_layout_finalize;
  XELTOR_LAYOUT_CLASS (klass)->format = couchdb_layout_format;
  klass->format_document = couchdb_layout_format_document;
}
static void
xeltor_couchdb_layout_class_finalize (XeltorCouchdbLayoutClass *)
{
}
// GObject zero-fills instances, so text starts as NULL and needs no setup.
static void
xeltor_couchdb_layout_init (XeltorCouchdbLayout *)
{
}
void
xeltor_couchdb_layout_register (GTypeModule *module)
{
  xeltor_couchdb_layout_register_type (module);
}
