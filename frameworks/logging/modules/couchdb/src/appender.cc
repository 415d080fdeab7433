// The appender that stores one document per event in a database.
#include <xekamber/xeltor-couchdb.h>

#include <string>

// Keeps the connection state that activation builds and appending uses. Setting properties fills
// in the address, database name and credentials; activation turns them into a session and then a
// database handle; each append has the layout build a document and puts it through that handle.
// Activation must therefore run before the first append, and a changed address or database name
// takes effect only at the next activation. Closing drops the session, after which appends are
// reported and discarded.
typedef struct {
  XeltorAppender parent_instance;
  char *uri;
  char *database_name;
  CouchdbSession *session;
  CouchdbDatabase *database;
  CouchdbCredentials *credentials;
} XeltorCouchdbAppender;
typedef XeltorAppenderClass XeltorCouchdbAppenderClass;
// Dynamic variant of the type macro: it also generates the static
// xeltor_couchdb_appender_register_type used at the end, and get_type gives 0 until that has run.
G_DEFINE_DYNAMIC_TYPE (XeltorCouchdbAppender, xeltor_couchdb_appender, XELTOR_TYPE_APPENDER)
#define COUCHDB_APPENDER(o) reinterpret_cast<XeltorCouchdbAppender *> (o)

enum {
  // GObject reserves property id 0, so the real ids start at 1.
  PROP_0,
  PROP_URI,
  PROP_DATABASE_NAME,
  PROP_CREDENTIALS,
};

static void
couchdb_appender_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  XeltorCouchdbAppender *self = COUCHDB_APPENDER (object);
  switch (id)
    {
    case PROP_URI:
      g_free (self->uri);
      self->uri = g_value_dup_string (value);
      break;
    case PROP_DATABASE_NAME:
      g_free (self->database_name);
      self->database_name = g_value_dup_string (value);
      break;
    // Credentials may arrive before or after activation. With a session open they are applied at
    // once; otherwise they are only kept, and activation applies them.
    case PROP_CREDENTIALS:
      g_clear_object (&self->credentials);
      self->credentials = static_cast<CouchdbCredentials *> (g_value_dup_object (value));
      if (self->session && self->credentials)
        couchdb_session_enable_authentication (self->session, self->credentials);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

/* The server's address as the diagnostics show it: a password given in
 * the address is left out. */
static std::string
uri_for_diagnostics (const char *uri)
{
  if (!uri)
    return "(null)";
  // Without G_URI_FLAGS_HAS_PASSWORD, GLib would leave user and password joined as one userinfo
  // string, and g_uri_get_password would return NULL.
  GUri *parsed = g_uri_parse (uri, G_URI_FLAGS_HAS_PASSWORD, nullptr);
  if (!parsed)
    return uri;
  std::string shown = uri;
  if (g_uri_get_password (parsed))
    {
      char *hidden = g_uri_to_string_partial (parsed, G_URI_HIDE_PASSWORD);
      shown = hidden;
      g_free (hidden);
    }
  g_uri_unref (parsed);
  return shown;
}

static void
couchdb_appender_activate (XeltorAppender *base)
{
  XeltorCouchdbAppender *self = COUCHDB_APPENDER (base);
  // Activation can be repeated: the session of an earlier run is released before a new one is made
  // from the current address.
  g_clear_object (&self->session);
  self->session = couchdb_session_new (self->uri);
  if (!self->session)
    {
      xeltor_log_error ("couchdb_session_new() returned NULL");
      return;
    }
  // The string object must stay in scope for the rest of the function, because uri points into its
  // buffer.
  const std::string shown = uri_for_diagnostics (couchdb_session_get_uri (self->session));
  const char *uri = shown.c_str ();
  xeltor_log_debug ("connected to CouchDB at %s", uri);
  if (self->credentials)
    couchdb_session_enable_authentication (self->session, self->credentials);
  // The name is NULL only if the property was set to NULL, since init supplies a default. The
  // session stays open.
  if (!self->database_name)
    {
      xeltor_log_warn ("database not set for CouchDB connection at %s", uri);
      return;
    }
  GError *error = nullptr;
  // This lookup only feeds the diagnostics: a failure is logged at debug level and does not stop
  // the database handle from being made.
  CouchdbDatabaseInfo *info = couchdb_session_get_database_info (self->session, self->database_name, &error);
  if (info)
    {
      xeltor_log_debug (
          "%s: %d documents", self->database_name, couchdb_database_info_get_documents_count (info));
      // The pointer is not cleared here, as it is tested again below to tell whether the lookup
      // succeeded; it must not be dereferenced after this.
      couchdb_database_info_unref (info);
    }
  else
    {
      xeltor_log_debug ("%s: %s", self->database_name, error ? error->message : "no database information");
    }
  g_clear_object (&self->database);
  self->database = couchdb_database_new (self->session, self->database_name);
  if (!self->database)
    xeltor_log_error (
        "failed to create database %s: %s", self->database_name, error ? error->message : "unknown error");
  else if (!info)
    xeltor_log_debug ("%s: created new database", self->database_name);
  g_clear_error (&error);
}

static void
couchdb_appender_append (XeltorAppender *base, XeltorLoggingEvent *event)
{
  XeltorCouchdbAppender *self = COUCHDB_APPENDER (base);
  XeltorLayout *layout = xeltor_appender_get_layout (base);
  if (!layout)
    return;
  // Failures are reported as internal diagnostics and the event is
  // dropped: logging never fails.
  if (!self->session)
    {
      xeltor_log_error ("attempted to append to a disconnected CouchDB appender named [%s]",
          xeltor_appender_get_name (base));
      return;
    }
  if (!self->database_name || !self->database)
    {
      xeltor_log_error ("attempted to append to a CouchDB appender named [%s] without "
                        "specifying a database",
          xeltor_appender_get_name (base));
      return;
    }
  // format_document needs a couchdb layout, so with a layout of another type the event is skipped
  // without a diagnostic.
  if (!XELTOR_IS_COUCHDB_LAYOUT (layout))
    return;
  CouchdbDocument *document = xeltor_couchdb_layout_format_document (layout, event);
  if (!document)
    return;
  GError *error = nullptr;
  if (!couchdb_database_put_document (self->database, document, &error))
    {
      xeltor_log_error ("failed to store document in database %s: %s", self->database_name,
          error ? error->message : "unknown error");
      g_clear_error (&error);
    }
  // The document came with full ownership, so it is released whether or not the put succeeded.
  g_object_unref (document);
}

// The closed flag makes a second call do nothing. Clearing the session sends later appends into
// the disconnected branch, while the strings and credentials stay until the object is destroyed.
static void
couchdb_appender_close (XeltorAppender *base)
{
  if (xeltor_appender_get_closed (base))
    return;
  xeltor_appender_set_closed (base, TRUE);
  g_clear_object (&COUCHDB_APPENDER (base)->session);
}

static gboolean
couchdb_appender_requires_layout (XeltorAppender *)
{
  return FALSE;
}

// GObject may run dispose more than once; g_clear_object nulls each pointer, so a repeat finds
// nothing to release. The plain strings wait for finalize, which runs once.
static void
couchdb_appender_dispose (GObject *object)
{
  XeltorCouchdbAppender *self = COUCHDB_APPENDER (object);
  g_clear_object (&self->database);
  g_clear_object (&self->session);
  g_clear_object (&self->credentials);
  G_OBJECT_CLASS (xeltor_couchdb_appender_parent_class)->dispose (object);
}
static void
couchdb_appender_finalize (GObject *object)
{
  XeltorCouchdbAppender *self = COUCHDB_APPENDER (object);
  g_free (self->uri);
  g_free (self->database_name);
  G_OBJECT_CLASS (xeltor_couchdb_appender_parent_class)->finalize (object);
}

static void
xeltor_couchdb_appender_class_init (XeltorCouchdbAppenderClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = couchdb_appender_set_property;
  object_class->dispose = couchdb_appender_dispose;
  object_class->finalize = couchdb_appender_finalize;
  klass->activate_options = couchdb_appender_activate;
  klass->append = couchdb_appender_append;
  klass->close = couchdb_appender_close;
  klass->requires_layout = couchdb_appender_requires_layout;
  // The properties are write-only, which is why the class installs no get_property.
  GParamFlags flags = static_cast<GParamFlags> (G_PARAM_WRITABLE | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, PROP_URI,
      g_param_spec_string ("uri", "CouchDB server URI", "URI of a CouchDB server", nullptr, flags));
  // Without G_PARAM_CONSTRUCT this default is only descriptive and is not applied to new objects.
  // Init sets the same name itself, so the two literals must be changed together.
  g_object_class_install_property (object_class, PROP_DATABASE_NAME,
      g_param_spec_string (
          "database-name", "Database name", "Name of a CouchDB database", "xeltor_messages", flags));
  g_object_class_install_property (object_class, PROP_CREDENTIALS,
      g_param_spec_object ("credentials", "CouchDB credentials", "Credentials for a CouchDB server",
          COUCHDB_TYPE_CREDENTIALS, flags));
}
// Empty, but G_DEFINE_DYNAMIC_TYPE declares this function and needs a definition.
static void
xeltor_couchdb_appender_class_finalize (XeltorCouchdbAppenderClass *)
{
}
static void
xeltor_couchdb_appender_init (XeltorCouchdbAppender *self)
{
  // A heap copy is needed because set_property and finalize pass this field to g_free.
  self->database_name = g_strdup ("xeltor_messages");
  XeltorLayout *layout = XELTOR_LAYOUT (g_object_new (XELTOR_TYPE_COUCHDB_LAYOUT, nullptr));
  xeltor_appender_set_layout (XELTOR_APPENDER (self), layout);
  g_object_unref (layout);
}
void
xeltor_couchdb_appender_register (GTypeModule *module)
{
  // Init creates a layout instance for every appender, so the layout type has to be registered
  // before any appender is constructed.
  xeltor_couchdb_layout_register (module);
  xeltor_couchdb_appender_register_type (module);
}
