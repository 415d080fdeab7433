/* Databases.  A writable database keeps its engine object in the read
   side's field, so every read operation serves both.  */
#include "tivesk-private.h"

// Wraps the engine's database classes as two GObject types, one for reading and a derived one that
// can also write. Construction runs in two steps: construct-only properties are stored first, then
// the GInitable init opens the engine object and hands it to the base type, which owns it until
// finalize. Public calls check their arguments, fetch the engine object through a helper that logs
// a critical message when it is not usable, and run the engine inside a tirmol wrapper. Calls with
// a GError parameter use the reporting wrapper, the others the guarded one. The writing calls also
// need the writable flag, which the derived init sets after a successful open.
typedef struct {
  char *path;
  Xapian::Database *database;
  GHashTable *added;
  guint writable : 1;
} XapianDatabasePrivate;

// GObject reserves property id 0, so the first entry is a placeholder and slot 0 of database_props
// stays NULL. N_DB_PROPS is then 2: the placeholder plus the one real property.
enum {
  PROP_DB_0,
  PROP_DB_PATH,
  N_DB_PROPS
};

static GParamSpec *database_props[N_DB_PROPS];

static void xapian_database_initable_iface_init (GInitableIface *iface);

G_DEFINE_TYPE_WITH_CODE (XapianDatabase, xapian_database, G_TYPE_OBJECT,
    G_ADD_PRIVATE (XapianDatabase)
        G_IMPLEMENT_INTERFACE (G_TYPE_INITABLE, xapian_database_initable_iface_init))

static XapianDatabasePrivate *
database_priv (XapianDatabase *db)
{
  // The generated accessor returns an untyped pointer, which C++ does not convert to another
  // pointer type without a cast.
  return static_cast<XapianDatabasePrivate *> (xapian_database_get_instance_private (db));
}

// Opens the engine database once the properties are set. Without a path it makes an engine
// database with nothing in it, which xapian_database_add_database can then fill.
static gboolean
xapian_database_initable_init (GInitable *initable, GCancellable *, GError **error)
{
  XapianDatabase *db = XAPIAN_DATABASE (initable);
  XapianDatabasePrivate *priv = database_priv (db);
  // The engine constructor can throw, so it runs inside the wrapper. If it does throw,
  // set_internal is not reached and the field keeps its old value, which is NULL on a first init.
  return tirmol_reported (error, FALSE, [&] {
    xapian_database_set_internal (
        db, priv->path ? new Xapian::Database (priv->path) : new Xapian::Database ());
    return TRUE;
  });
}

static void
xapian_database_initable_iface_init (GInitableIface *iface)
{
  iface->init = xapian_database_initable_init;
}

static void
xapian_database_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  XapianDatabasePrivate *priv = database_priv (XAPIAN_DATABASE (object));
  switch (prop_id)
    {
    case PROP_DB_PATH:
      g_free (priv->path);
      // Takes a private copy, because the string in the GValue belongs to the caller. A NULL
      // string stays NULL and selects the default constructor at init.
      priv->path = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
xapian_database_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  XapianDatabasePrivate *priv = database_priv (XAPIAN_DATABASE (object));
  switch (prop_id)
    {
    case PROP_DB_PATH:
      g_value_set_string (value, priv->path);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

// Releases what the object owns. It also runs for an object whose init failed or never ran, where
// the engine pointer is NULL and delete does nothing. An instance of the derived type is freed
// here too, through the base engine pointer.
static void
xapian_database_finalize (GObject *object)
{
  XapianDatabasePrivate *priv = database_priv (XAPIAN_DATABASE (object));
  delete priv->database;
  g_free (priv->path);
  // The table exists once a database has been offered for adding. Dropping it releases the
  // reference held on each added object.
  if (priv->added)
    g_hash_table_unref (priv->added);
  G_OBJECT_CLASS (xapian_database_parent_class)->finalize (object);
}

static void
xapian_database_class_init (XapianDatabaseClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  gobject_class->set_property = xapian_database_set_property;
  gobject_class->get_property = xapian_database_get_property;
  gobject_class->finalize = xapian_database_finalize;

  // Construct-only means the path is fixed before init reads it and cannot drift from the opened
  // database later.
  database_props[PROP_DB_PATH] = g_param_spec_string ("path", "Path", "Path to the database directory", NULL,
      GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS));
  g_object_class_install_properties (gobject_class, N_DB_PROPS, database_props);
}

// Nothing to set: GObject zero-fills private data, so the pointers start as NULL and the writable
// bit as 0.
static void
xapian_database_init (XapianDatabase *)
{
}

// Gives a borrowed pointer, NULL until init has succeeded. The object keeps ownership, so callers
// must not delete it.
Xapian::Database *
xapian_database_get_internal (XapianDatabase *db)
{
  return database_priv (db)->database;
}

// Takes ownership of the new engine object and frees the previous one. Both init functions store
// their result here.
void
xapian_database_set_internal (XapianDatabase *db, Xapian::Database *d)
{
  XapianDatabasePrivate *priv = database_priv (db);
  // Storing the pointer that is already held must not free it, or the field would be left
  // dangling.
  if (priv->database != d)
    delete priv->database;
  priv->database = d;
}

// The string is borrowed from the object and is NULL when no path was given.
const char *
xapian_database_get_path (XapianDatabase *db)
{
  return database_priv (db)->path;
}

void
xapian_database_set_is_writable (XapianDatabase *db, gboolean writable)
{
  // The field is one bit wide, so the value is reduced to 0 or 1 first. A gboolean of 2 stored
  // directly would keep its low bit, 0, and read back as FALSE.
  database_priv (db)->writable = writable ? 1 : 0;
}

gboolean
xapian_database_get_is_writable (XapianDatabase *db)
{
  return database_priv (db)->writable;
}

Xapian::WritableDatabase *
xapian_writable_database_get_internal (XapianWritableDatabase *db)
{
  // The shared field has the base engine type, so the cast checks at run time what is really
  // there. It gives NULL both when nothing is open and when the object is not a writable one.
  return dynamic_cast<Xapian::WritableDatabase *> (xapian_database_get_internal (XAPIAN_DATABASE (db)));
}

// Makes a database without a path. g_initable_new constructs and initializes in one call, and
// drops the half-made object and returns NULL if init fails.
XapianDatabase *
xapian_database_new (GError **error)
{
  g_return_val_if_fail (error == NULL || *error == NULL, NULL);
  return static_cast<XapianDatabase *> (g_initable_new (XAPIAN_TYPE_DATABASE, NULL, error, NULL));
}

XapianDatabase *
xapian_database_new_with_path (const char *path, GError **error)
{
  // NULL is refused here because init would otherwise take it as a request for a database without
  // a path.
  g_return_val_if_fail (path != NULL, NULL);
  g_return_val_if_fail (error == NULL || *error == NULL, NULL);
  return static_cast<XapianDatabase *> (
      g_initable_new (XAPIAN_TYPE_DATABASE, NULL, error, "path", path, NULL));
}

/* The engine database of DB, or NULL with a critical message when DB was
   made without its init step.  */
static Xapian::Database *
opened (XapianDatabase *db, const char *func)
{
  // The caller passes its own G_STRFUNC, so the message names the public function that was misused
  // and not this helper.
  Xapian::Database *d = xapian_database_get_internal (db);
  if (!d)
    g_log (G_LOG_DOMAIN, G_LOG_LEVEL_CRITICAL, "%s: the database was not initialized", func);
  return d;
}

// Closes the engine database but keeps the engine object in its field. A later call therefore
// still gets past opened, and it is the engine that answers for the closed state.
void
xapian_database_close (XapianDatabase *db)
{
  g_return_if_fail (XAPIAN_IS_DATABASE (db));
  if (Xapian::Database *d = opened (db, G_STRFUNC))
    tirmol_guarded_void (G_STRFUNC, [&] { d->close (); });
}

// Moves a reader on to the latest committed revision. The engine object stays the same, so
// pointers from xapian_database_get_internal remain valid.
void
xapian_database_reopen (XapianDatabase *db)
{
  g_return_if_fail (XAPIAN_IS_DATABASE (db));
  if (Xapian::Database *d = opened (db, G_STRFUNC))
    tirmol_guarded_void (G_STRFUNC, [&] { d->reopen (); });
}

char *
xapian_database_get_description (XapianDatabase *db)
{
  g_return_val_if_fail (XAPIAN_IS_DATABASE (db), NULL);
  Xapian::Database *d = opened (db, G_STRFUNC);
  if (!d)
    return NULL;
  // The cast gives the fallback the same type as the lambda's result; a bare NULL would not be a
  // char pointer in C++.
  return tirmol_guarded (G_STRFUNC, (char *) NULL, [&] { return tirmol_strdup (d->get_description ()); });
}

char *
xapian_database_get_uuid (XapianDatabase *db)
{
  g_return_val_if_fail (XAPIAN_IS_DATABASE (db), NULL);
  Xapian::Database *d = opened (db, G_STRFUNC);
  if (!d)
    return NULL;
  return tirmol_guarded (G_STRFUNC, (char *) NULL, [&] { return tirmol_strdup (d->get_uuid ()); });
}

// Engine failures go to error. Misuse, such as a NULL key or a database without its init step, is
// logged instead and returns NULL with error untouched.
char *
xapian_database_get_metadata (XapianDatabase *db, const char *key, GError **error)
{
  g_return_val_if_fail (XAPIAN_IS_DATABASE (db), NULL);
  g_return_val_if_fail (key != NULL, NULL);
  Xapian::Database *d = opened (db, G_STRFUNC);
  if (!d)
    return NULL;
  return tirmol_reported (error, (char *) NULL, [&] { return tirmol_strdup (d->get_metadata (key)); });
}

// A result of 0 can mean an empty database, a missing init step or an engine failure; the last two
// differ by what is logged.
unsigned int
xapian_database_get_doc_count (XapianDatabase *db)
{
  g_return_val_if_fail (XAPIAN_IS_DATABASE (db), 0);
  Xapian::Database *d = opened (db, G_STRFUNC);
  if (!d)
    return 0;
  return tirmol_guarded (G_STRFUNC, 0u, [&] { return d->get_doccount (); });
}

// This is the highest id handed out, not a count. After adding documents 1, 2 and 3 and deleting
// 2, the last id is 3 while the count is 2.
unsigned int
xapian_database_get_last_doc_id (XapianDatabase *db)
{
  g_return_val_if_fail (XAPIAN_IS_DATABASE (db), 0);
  Xapian::Database *d = opened (db, G_STRFUNC);
  if (!d)
    return 0;
  return tirmol_guarded (G_STRFUNC, 0u, [&] { return d->get_lastdocid (); });
}

XapianDocument *
xapian_database_get_document (XapianDatabase *db, unsigned int docid, GError **error)
{
  g_return_val_if_fail (XAPIAN_IS_DATABASE (db), NULL);
  // Engine document ids start at 1, so 0 cannot name a document and is treated as a programming
  // error, not reported through error.
  g_return_val_if_fail (docid > 0, NULL);
  Xapian::Database *d = opened (db, G_STRFUNC);
  if (!d)
    return NULL;
  // The result is a new wrapper on each call, owned by the caller, even when the same id is asked
  // for twice.
  return tirmol_reported (error, (XapianDocument *) NULL,
      [&] { return xapian_document_new_from_document (d->get_document (docid)); });
}

// Makes searches on db cover new_db as well. The added table remembers which objects have joined,
// both to ignore repeats and to hold a reference on them for the life of db.
void
xapian_database_add_database (XapianDatabase *db, XapianDatabase *new_db)
{
  g_return_if_fail (XAPIAN_IS_DATABASE (db));
  g_return_if_fail (XAPIAN_IS_DATABASE (new_db));
  XapianDatabasePrivate *priv = database_priv (db);
  Xapian::Database *d = opened (db, G_STRFUNC);
  Xapian::Database *other = opened (new_db, G_STRFUNC);
  if (!d || !other)
    return;
  if (db == new_db)
    {
      /* A database cannot search itself twice over.  */
      g_log (G_LOG_DOMAIN, G_LOG_LEVEL_CRITICAL, "%s: a database cannot be added to itself", G_STRFUNC);
      return;
    }
  // Created on first use, since many databases never have another added. Keys are compared by
  // pointer, so two objects opened on the same path count as different.
  if (!priv->added)
    priv->added = g_hash_table_new_full (g_direct_hash, g_direct_equal, g_object_unref, NULL);
  // Adding the same object again is silently ignored; passing it on would make its documents
  // appear twice in the results.
  if (g_hash_table_contains (priv->added, new_db))
    return;
  const bool ok = tirmol_guarded (G_STRFUNC, false, [&] {
    d->add_database (*other);
    return true;
  });
  // Recorded after the engine has accepted it. A failed add leaves no entry, so the caller may try
  // again. The table takes over the new reference and drops it through its key destroy function.
  if (ok)
    g_hash_table_add (priv->added, g_object_ref (new_db));
}

/* XapianWritableDatabase.  */

typedef struct {
  // Holds the binding's own enum value; engine_action translates it when the database is opened.
  XapianDatabaseAction action;
} XapianWritableDatabasePrivate;

enum {
  PROP_WDB_0,
  PROP_WDB_ACTION,
  N_WDB_PROPS
};

static GParamSpec *writable_props[N_WDB_PROPS];

static void xapian_writable_database_initable_iface_init (GInitableIface *iface);

// The derived type implements GInitable again, so its own init replaces the base one. The base
// init does not run as well, which would open the path a second time for reading.
G_DEFINE_TYPE_WITH_CODE (XapianWritableDatabase, xapian_writable_database, XAPIAN_TYPE_DATABASE,
    G_ADD_PRIVATE (XapianWritableDatabase)
        G_IMPLEMENT_INTERFACE (G_TYPE_INITABLE, xapian_writable_database_initable_iface_init))

static XapianWritableDatabasePrivate *
writable_priv (XapianWritableDatabase *db)
{
  return static_cast<XapianWritableDatabasePrivate *> (xapian_writable_database_get_instance_private (db));
}

/* The engine's open action for ACTION.  The engine numbers its actions from
   0; the binding's values keep their own numbering from 1.  */
static int
engine_action (XapianDatabaseAction action)
{
  // The cases are matched by name because the two numberings do not line up. A value outside the
  // known ones falls into the default, create or open.
  switch (action)
    {
    case XAPIAN_DATABASE_ACTION_CREATE:
      return Xapian::DB_CREATE;
    case XAPIAN_DATABASE_ACTION_CREATE_OR_OVERWRITE:
      return Xapian::DB_CREATE_OR_OVERWRITE;
    case XAPIAN_DATABASE_ACTION_OPEN:
      return Xapian::DB_OPEN;
    case XAPIAN_DATABASE_ACTION_CREATE_OR_OPEN:
    default:
      return Xapian::DB_CREATE_OR_OPEN;
    }
}

static gboolean
xapian_writable_database_initable_init (GInitable *initable, GCancellable *, GError **error)
{
  XapianWritableDatabase *self = XAPIAN_WRITABLE_DATABASE (initable);
  XapianDatabase *db = XAPIAN_DATABASE (initable);
  // The path lives in the base type's private data, so it is fetched through the accessor.
  const char *path = xapian_database_get_path (db);
  const int action = engine_action (writable_priv (self)->action);
  return tirmol_reported (error, FALSE, [&] {
    // The action matters when there is a path. Without one, the default constructor takes no
    // action and the property is ignored.
    xapian_database_set_internal (
        db, path ? new Xapian::WritableDatabase (path, action) : new Xapian::WritableDatabase ());
    // Set after the engine object is stored, so an open that throws leaves the flag at 0 and
    // writable keeps refusing.
    xapian_database_set_is_writable (db, TRUE);
    return TRUE;
  });
}

static void
xapian_writable_database_initable_iface_init (GInitableIface *iface)
{
  iface->init = xapian_writable_database_initable_init;
}

static void
xapian_writable_database_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  XapianWritableDatabasePrivate *priv = writable_priv (XAPIAN_WRITABLE_DATABASE (object));
  switch (prop_id)
    {
    case PROP_WDB_ACTION:
      priv->action = XapianDatabaseAction (g_value_get_enum (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
xapian_writable_database_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  XapianWritableDatabasePrivate *priv = writable_priv (XAPIAN_WRITABLE_DATABASE (object));
  switch (prop_id)
    {
    case PROP_WDB_ACTION:
      g_value_set_enum (value, priv->action);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

// No finalize is set, as the base type owns and frees the engine object. GObject sends each
// property to the class that installed it, so the path property still reaches the base handlers
// although set_property is replaced here.
static void
xapian_writable_database_class_init (XapianWritableDatabaseClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  gobject_class->set_property = xapian_writable_database_set_property;
  gobject_class->get_property = xapian_writable_database_get_property;
  writable_props[PROP_WDB_ACTION]
      = g_param_spec_enum ("action", "Action", "The action to be performed when creating a database",
          XAPIAN_TYPE_DATABASE_ACTION, XAPIAN_DATABASE_ACTION_CREATE_OR_OPEN,
          GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS));
  g_object_class_install_properties (gobject_class, N_WDB_PROPS, writable_props);
}

static void
xapian_writable_database_init (XapianWritableDatabase *self)
{
  // The same default as the property declares; keep the two in step.
  writable_priv (self)->action = XAPIAN_DATABASE_ACTION_CREATE_OR_OPEN;
}

// A NULL path is accepted here, unlike in xapian_database_new_with_path, and gives a
// default-constructed engine database.
XapianWritableDatabase *
xapian_writable_database_new (const char *path, XapianDatabaseAction action, GError **error)
{
  return static_cast<XapianWritableDatabase *> (
      g_initable_new (XAPIAN_TYPE_WRITABLE_DATABASE, NULL, error, "path", path, "action", action, NULL));
}

/* The engine database of SELF when it may be written, else NULL with a
   critical message.  */
static Xapian::WritableDatabase *
writable (XapianWritableDatabase *self, const char *func)
{
  Xapian::WritableDatabase *d = xapian_writable_database_get_internal (self);
  // Both conditions must hold: the engine object has the writable type, and init has marked the
  // database as open for writing.
  if (!d || !xapian_database_get_is_writable (XAPIAN_DATABASE (self)))
    {
      g_log (G_LOG_DOMAIN, G_LOG_LEVEL_CRITICAL, "%s: the database is not open for writing", func);
      return NULL;
    }
  return d;
}

// Makes pending changes durable and visible to readers that open or reopen afterwards.
gboolean
xapian_writable_database_commit (XapianWritableDatabase *self, GError **error)
{
  g_return_val_if_fail (XAPIAN_IS_WRITABLE_DATABASE (self), FALSE);
  Xapian::WritableDatabase *d = writable (self, G_STRFUNC);
  if (!d)
    return FALSE;
  return tirmol_reported (error, FALSE, [&] {
    d->commit ();
    return TRUE;
  });
}

// Stores the document under a new id chosen by the engine. The id goes to doc_id, which may be
// NULL when the caller has no use for it.
gboolean
xapian_writable_database_add_document (
    XapianWritableDatabase *self, XapianDocument *document, unsigned int *doc_id, GError **error)
{
  g_return_val_if_fail (XAPIAN_IS_WRITABLE_DATABASE (self), FALSE);
  g_return_val_if_fail (XAPIAN_IS_DOCUMENT (document), FALSE);
  Xapian::WritableDatabase *d = writable (self, G_STRFUNC);
  if (!d)
    return FALSE;
  const gboolean ok = tirmol_reported (error, FALSE, [&] {
    // The engine document is fetched inside the lambda because a new wrapper creates it at this
    // point, and that allocation may throw.
    const Xapian::docid id = d->add_document (*xapian_document_get_internal (document));
    if (doc_id)
      *doc_id = id;
    return TRUE;
  });
  // Once the engine has been tried, doc_id holds either the new id or 0, which is never a real id.
  if (!ok && doc_id)
    *doc_id = 0;
  return ok;
}

gboolean
xapian_writable_database_delete_document (XapianWritableDatabase *self, unsigned int doc_id, GError **error)
{
  g_return_val_if_fail (XAPIAN_IS_WRITABLE_DATABASE (self), FALSE);
  Xapian::WritableDatabase *d = writable (self, G_STRFUNC);
  if (!d)
    return FALSE;
  return tirmol_reported (error, FALSE, [&] {
    d->delete_document (doc_id);
    return TRUE;
  });
}

// Puts the document under an id chosen by the caller. The engine adds it if the id is not in use,
// so this can also create a document.
gboolean
xapian_writable_database_replace_document (
    XapianWritableDatabase *self, unsigned int doc_id, XapianDocument *document, GError **error)
{
  g_return_val_if_fail (XAPIAN_IS_WRITABLE_DATABASE (self), FALSE);
  g_return_val_if_fail (XAPIAN_IS_DOCUMENT (document), FALSE);
  Xapian::WritableDatabase *d = writable (self, G_STRFUNC);
  if (!d)
    return FALSE;
  return tirmol_reported (error, FALSE, [&] {
    d->replace_document (doc_id, *xapian_document_get_internal (document));
    return TRUE;
  });
}

// Groups the following changes until they are committed or cancelled as one. Transactions do not
// nest: the engine raises an error for a second begin, and it arrives through error.
gboolean
xapian_writable_database_begin_transaction (XapianWritableDatabase *self, gboolean flushed, GError **error)
{
  g_return_val_if_fail (XAPIAN_IS_WRITABLE_DATABASE (self), FALSE);
  Xapian::WritableDatabase *d = writable (self, G_STRFUNC);
  if (!d)
    return FALSE;
  return tirmol_reported (error, FALSE, [&] {
    d->begin_transaction (flushed ? true : false);
    return TRUE;
  });
}

gboolean
xapian_writable_database_commit_transaction (XapianWritableDatabase *self, GError **error)
{
  g_return_val_if_fail (XAPIAN_IS_WRITABLE_DATABASE (self), FALSE);
  Xapian::WritableDatabase *d = writable (self, G_STRFUNC);
  if (!d)
    return FALSE;
  return tirmol_reported (error, FALSE, [&] {
    d->commit_transaction ();
    return TRUE;
  });
}

// Discards the changes made since begin_transaction. Without an open transaction the engine raises
// an error, which is reported as FALSE.
gboolean
xapian_writable_database_cancel_transaction (XapianWritableDatabase *self, GError **error)
{
  g_return_val_if_fail (XAPIAN_IS_WRITABLE_DATABASE (self), FALSE);
  Xapian::WritableDatabase *d = writable (self, G_STRFUNC);
  if (!d)
    return FALSE;
  return tirmol_reported (error, FALSE, [&] {
    d->cancel_transaction ();
    return TRUE;
  });
}

// Adds freq_inc to the word's count in the spelling dictionary. There is no GError parameter, so a
// caller cannot tell from the call whether it worked.
void
xapian_writable_database_add_spelling_full (
    XapianWritableDatabase *self, const char *word, unsigned int freq_inc)
{
  g_return_if_fail (XAPIAN_IS_WRITABLE_DATABASE (self));
  g_return_if_fail (word != NULL);
  if (Xapian::WritableDatabase *d = writable (self, G_STRFUNC))
    tirmol_guarded_void (G_STRFUNC, [&] { d->add_spelling (word, freq_inc); });
}

void
xapian_writable_database_add_spelling (XapianWritableDatabase *self, const char *word)
{
  g_return_if_fail (XAPIAN_IS_WRITABLE_DATABASE (self));
  g_return_if_fail (word != NULL);
  // One occurrence per call, so three calls for a word raise its frequency by 3.
  xapian_writable_database_add_spelling_full (self, word, 1);
}

// The reverse of add_spelling_full: adding a word with 5 and removing it with 2 leaves a frequency
// of 3.
void
xapian_writable_database_remove_spelling_full (
    XapianWritableDatabase *self, const char *word, unsigned int freq_dec)
{
  g_return_if_fail (XAPIAN_IS_WRITABLE_DATABASE (self));
  g_return_if_fail (word != NULL);
  if (Xapian::WritableDatabase *d = writable (self, G_STRFUNC))
    tirmol_guarded_void (G_STRFUNC, [&] { d->remove_spelling (word, freq_dec); });
}

void
xapian_writable_database_remove_spelling (XapianWritableDatabase *self, const char *word)
{
  g_return_if_fail (XAPIAN_IS_WRITABLE_DATABASE (self));
  g_return_if_fail (word != NULL);
  xapian_writable_database_remove_spelling_full (self, word, 1);
}
