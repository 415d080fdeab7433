// Entity capabilities: disco identities, the verification string and the
// SQLite capability cache.
#include "muvex/muvex-caps.h"
#include "muvex/muvex-utils.h"
#include "muvex/muvex-xmpp-reader.h"
#include "muvex/muvex-xmpp-writer.h"

#include <glib/gstdio.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

// Namespace an x child must carry for the node-based hash to parse it as a data form.
#define NS_X_DATA "jabber:x:data"

/* Identities */

G_DEFINE_BOXED_TYPE (
    MuvexDiscoIdentity, muvex_disco_identity, muvex_disco_identity_copy, muvex_disco_identity_free)

MuvexDiscoIdentity *
muvex_disco_identity_new (const gchar *category, const gchar *type, const gchar *lang, const gchar *name)
{
  // Category and type are mandatory, while lang and name may be NULL, because g_strdup turns NULL
  // into NULL. The struct owns its four strings.
  g_return_val_if_fail (category != NULL, NULL);
  g_return_val_if_fail (type != NULL, NULL);
  MuvexDiscoIdentity *id = g_slice_new (MuvexDiscoIdentity);
  id->category = g_strdup (category);
  id->type = g_strdup (type);
  id->lang = g_strdup (lang);
  id->name = g_strdup (name);
  return id;
}

MuvexDiscoIdentity *
muvex_disco_identity_copy (const MuvexDiscoIdentity *source)
{
  if (source == NULL)
    return NULL;
  return muvex_disco_identity_new (source->category, source->type, source->lang, source->name);
}

void
muvex_disco_identity_free (MuvexDiscoIdentity *identity)
{
  if (identity == NULL)
    return;
  g_free (identity->category);
  g_free (identity->type);
  g_free (identity->lang);
  g_free (identity->name);
  // The struct came from g_slice_new, so it has to go back through the slice allocator and not
  // through g_free.
  g_slice_free (MuvexDiscoIdentity, identity);
}

// Returns either the argument itself or a string literal, so the result is borrowed and must not
// be freed.
static const gchar *
or_empty (const gchar *s)
{
  return s != NULL ? s : "";
}

// Orders by category, then type, lang and name, comparing bytes with strcmp so the locale has no
// influence. The hash depends on this order. A NULL field compares equal to an empty one.
int
muvex_disco_identity_cmp (const MuvexDiscoIdentity *a, const MuvexDiscoIdentity *b)
{
  int r;
  /* A zeroed identity (a binding's Cls ()) has no category or type. */
  if ((r = strcmp (or_empty (a->category), or_empty (b->category))) != 0)
    return r;
  if ((r = strcmp (or_empty (a->type), or_empty (b->type))) != 0)
    return r;
  if ((r = strcmp (or_empty (a->lang), or_empty (b->lang))) != 0)
    return r;
  return strcmp (or_empty (a->name), or_empty (b->name));
}

GPtrArray *
muvex_disco_identity_array_new (void)
{
  return g_ptr_array_new_with_free_func (reinterpret_cast<GDestroyNotify> (muvex_disco_identity_free));
}

// Makes a deep copy: the new array owns fresh identities and frees them with its last reference,
// so the source can go away independently.
GPtrArray *
muvex_disco_identity_array_copy (const GPtrArray *source)
{
  g_return_val_if_fail (source != NULL, NULL);
  GPtrArray *out
      = g_ptr_array_new_full (source->len, reinterpret_cast<GDestroyNotify> (muvex_disco_identity_free));
  for (guint i = 0; i < source->len; i++)
    g_ptr_array_add (out, muvex_disco_identity_copy (static_cast<MuvexDiscoIdentity *> (source->pdata[i])));
  return out;
}

void
muvex_disco_identity_array_free (GPtrArray *arr)
{
  if (arr != NULL)
    g_ptr_array_unref (arr);
}

/* Verification string */

static MuvexDataFormField *
form_type_field (MuvexDataForm *form)
{
  return static_cast<MuvexDataFormField *> (g_hash_table_lookup (form->fields, "FORM_TYPE"));
}

// Gives the first FORM_TYPE value, borrowed from the form. NULL means that the field is missing,
// has no value array, or has an empty one; the form sort copes with that through g_strcmp0.
static const gchar *
form_type_value (MuvexDataForm *form)
{
  MuvexDataFormField *f = form_type_field (form);
  if (f == NULL || f->raw_value_contents == NULL)
    return NULL;
  return f->raw_value_contents[0];
}

/* Whether one of ARR's elements is NULL.  */
static gboolean
holds_null (const GPtrArray *arr)
{
  for (guint i = 0; i < arr->len; i++)
    if (arr->pdata[i] == NULL)
      return TRUE;
  return FALSE;
}

// Builds the SHA-1 verification string: sorted identities, then sorted features, then forms sorted
// by FORM_TYPE, with "<" closing every item. The input arrays are not reordered, since the sorting
// is done on vectors of borrowed pointers. Returns a new string for the caller to g_free, or NULL
// if an argument is invalid or a form cannot be hashed.
gchar *
muvex_caps_hash_compute_from_lists (GPtrArray *features, GPtrArray *identities, GPtrArray *dataforms)
{
  // A NULL element would reach strcmp or a std::string constructor further down, so the lists are
  // checked before anything is sorted. Only dataforms may be NULL as a whole, which counts as no
  // forms.
  g_return_val_if_fail (features != NULL && !holds_null (features), NULL);
  g_return_val_if_fail (identities != NULL && !holds_null (identities), NULL);
  g_return_val_if_fail (dataforms == NULL || !holds_null (dataforms), NULL);

  std::vector<const MuvexDiscoIdentity *> ids;
  for (guint i = 0; i < identities->len; i++)
    ids.push_back (static_cast<MuvexDiscoIdentity *> (identities->pdata[i]));
  std::stable_sort (
      ids.begin (), ids.end (), [] (auto a, auto b) { return muvex_disco_identity_cmp (a, b) < 0; });
  std::vector<const gchar *> feats;
  for (guint i = 0; i < features->len; i++)
    feats.push_back (static_cast<const gchar *> (features->pdata[i]));
  std::stable_sort (feats.begin (), feats.end (), [] (auto a, auto b) { return strcmp (a, b) < 0; });
  std::vector<MuvexDataForm *> forms;
  for (guint i = 0; dataforms != NULL && i < dataforms->len; i++)
    forms.push_back (MUVEX_DATA_FORM (dataforms->pdata[i]));
  std::stable_sort (forms.begin (), forms.end (), [] (auto a, auto b) {
    gboolean ha = form_type_field (a) != NULL;
    gboolean hb = form_type_field (b) != NULL;
    // Forms without a FORM_TYPE sort before those with one, and two such forms compare as equal.
    // std::stable_sort needs that consistency; the order among them has no effect on the hash
    // because the loop below skips them.
    if (!ha || !hb)
      return !ha && hb;
    return g_strcmp0 (form_type_value (a), form_type_value (b)) < 0;
  });

  GChecksum *sha1 = g_checksum_new (G_CHECKSUM_SHA1);
  auto feed = [sha1] (const std::string &s) {
    g_checksum_update (sha1, reinterpret_cast<const guchar *> (s.data ()), s.size ());
  };
  // An absent lang or name still leaves its slash in place. For example, category "client", type
  // "pc", no lang and name "Foo" feed "client/pc//Foo<".
  for (auto id : ids)
    feed (std::string (id->category) + "/" + id->type + "/" + or_empty (id->lang) + "/" + or_empty (id->name)
          + "<");
  for (auto f : feats)
    feed (std::string (f) + "<");

  // FORM_TYPE values already hashed; a second form with the same value makes the whole computation
  // fail.
  std::set<std::string> seen;
  gboolean ok = TRUE;
  for (auto form : forms)
    {
      MuvexDataFormField *type = form_type_field (form);
      // A form without a FORM_TYPE, or whose FORM_TYPE is not a hidden field, is left out of the
      // hash without failing it.
      if (type == NULL || type->type != MUVEX_DATA_FORM_FIELD_TYPE_HIDDEN)
        continue;
      // From here on the form counts, so it must have exactly one FORM_TYPE value. The order of
      // the tests matters: element 0 is only read once the array is known to hold one string.
      if (type->raw_value_contents == NULL || g_strv_length (type->raw_value_contents) != 1
          || !seen.insert (type->raw_value_contents[0]).second)
        {
          ok = FALSE;
          break;
        }
      feed (std::string (type->raw_value_contents[0]) + "<");
      std::vector<MuvexDataFormField *> fields;
      for (GSList *l = form->fields_list; l != NULL; l = l->next)
        fields.push_back (static_cast<MuvexDataFormField *> (l->data));
      // Fields are hashed in byte order of var, not in the order the form lists them. g_strcmp0
      // lets a field without a var take part in the sort; the loop then rejects it.
      std::stable_sort (
          fields.begin (), fields.end (), [] (auto a, auto b) { return g_strcmp0 (a->var, b->var) < 0; });
      for (auto f : fields)
        {
          if (f->var == NULL)
            {
              ok = FALSE;
              break;
            }
          // The FORM_TYPE value was already fed at the head of the form, so feeding the field
          // again would change the hash.
          if (!strcmp (f->var, "FORM_TYPE"))
            continue;
          feed (std::string (f->var) + "<");
          // A field with no values fails the hash. Its var has already gone into the checksum,
          // which does no harm because the digest is dropped when ok is FALSE.
          if (f->raw_value_contents == NULL || f->raw_value_contents[0] == NULL)
            {
              ok = FALSE;
              break;
            }
          std::vector<std::string> values (
              f->raw_value_contents, f->raw_value_contents + g_strv_length (f->raw_value_contents));
          // Values are sorted too, so a field "os" with values "b" and "a" feeds "os<a<b<"
          // whatever order they arrived in.
          std::sort (values.begin (), values.end ());
          for (const auto &v : values)
            feed (v + "<");
        }
      // The break inside the field loop leaves only that loop; this one stops the remaining forms.
      if (!ok)
        break;
    }
  gchar *result = NULL;
  if (ok)
    {
      // A SHA-1 digest is 20 bytes, which base64 turns into 28 characters. len passes the buffer
      // size in and receives the number of bytes written.
      guint8 digest[20];
      gsize len = sizeof digest;
      g_checksum_get_digest (sha1, digest, &len);
      result = g_base64_encode (digest, len);
    }
  g_checksum_free (sha1);
  return result;
}

// Collects identities, features and data forms from the direct children of node and hands them to
// the list version. An identity without a category or a feature without a var is skipped, but a
// data form that does not parse makes the result NULL. The caller frees the string.
gchar *
muvex_caps_hash_compute_from_node (MuvexNode *node)
{
  g_return_val_if_fail (node != NULL, NULL);
  GPtrArray *features = g_ptr_array_new_with_free_func (g_free);
  GPtrArray *identities = muvex_disco_identity_array_new ();
  GPtrArray *forms = g_ptr_array_new_with_free_func (g_object_unref);
  gboolean ok = TRUE;
  for (GSList *l = node->children; l != NULL; l = l->next)
    {
      MuvexNode *child = static_cast<MuvexNode *> (l->data);
      if (!strcmp (child->name, "identity"))
        {
          const gchar *category = muvex_node_get_attribute (child, "category");
          if (category == NULL)
            continue;
          // muvex_disco_identity_new refuses a NULL type, so a missing one becomes empty. An
          // identity with only category "client" is therefore hashed as "client///<".
          g_ptr_array_add (identities,
              muvex_disco_identity_new (category, or_empty (muvex_node_get_attribute (child, "type")),
                  or_empty (muvex_node_get_language (child)),
                  or_empty (muvex_node_get_attribute (child, "name"))));
        }
      else if (!strcmp (child->name, "feature"))
        {
          const gchar *var = muvex_node_get_attribute (child, "var");
          if (var != NULL)
            g_ptr_array_add (features, g_strdup (var));
        }
      else if (muvex_node_matches (child, "x", NS_X_DATA))
        {
          MuvexDataForm *form = muvex_data_form_new_from_node (child, NULL);
          if (form == NULL)
            {
              ok = FALSE;
              break;
            }
          g_ptr_array_add (forms, form);
        }
    }
  // The list version only borrows the arrays, so they are released here on success and failure
  // alike.
  gchar *result = ok ? muvex_caps_hash_compute_from_lists (features, identities, forms) : NULL;
  g_ptr_array_unref (features);
  g_ptr_array_unref (identities);
  g_ptr_array_unref (forms);
  return result;
}

/* The capability cache */

struct _MuvexCapsCachePrivate {
  gchar *path;
  // NULL whenever no usable database is open. Lookups then miss and inserts do nothing, so code
  // must test it before preparing a statement.
  sqlite3 *db;
  // Number of insert calls that found an open database, whether or not a row was added; it paces
  // the trimming.
  guint inserts;
  // Reader and writer are created once, after the first successful open, and reused by each lookup
  // and insert, which must leave them cleared for the next call.
  MuvexXmppReader *reader;
  MuvexXmppWriter *writer;
};

struct _MuvexCapsCache {
  GObject parent;
  MuvexCapsCachePrivate *priv;
};
typedef GObjectClass MuvexCapsCacheClass;

G_DEFINE_TYPE_WITH_PRIVATE (MuvexCapsCache, muvex_caps_cache, G_TYPE_OBJECT)

static MuvexCapsCache *shared_cache = NULL;
// Row limit shared by all caches in the process. The first insert may replace it from
// MUVEX_CAPS_CACHE_SIZE.
static guint caps_cache_size = 1000;
static gboolean caps_cache_size_read = FALSE;

static void
muvex_caps_cache_init (MuvexCapsCache *self)
{
  // GObject zero-fills the private data, so db starts as NULL, as caps_cache_open requires.
  self->priv = static_cast<MuvexCapsCachePrivate *> (muvex_caps_cache_get_instance_private (self));
}

// Can be called repeatedly, since db is reset to NULL. Statements must be finalized first, because
// sqlite3_close refuses to close a connection that still has some.
static void
caps_cache_close (MuvexCapsCache *self)
{
  if (self->priv->db != NULL)
    sqlite3_close (self->priv->db);
  self->priv->db = NULL;
}

// Opens path and brings it to schema version 2. On failure the connection is closed again and db
// is NULL, which is the state nuke_it_and_try_again demands.
static gboolean
caps_cache_open (MuvexCapsCache *self)
{
  MuvexCapsCachePrivate *priv = self->priv;
  g_return_val_if_fail (priv->db == NULL, FALSE);
  if (sqlite3_open (priv->path, &priv->db) != SQLITE_OK)
    {
      // SQLite usually hands back a handle even when opening fails, and it still has to be closed.
      caps_cache_close (self);
      return FALSE;
    }
  sqlite3_stmt *stmt = NULL;
  // sqlite3_open does not read the file yet, so this first query is what exposes a file that is
  // not a database. The version then stays at -1 and the open fails.
  int version = -1;
  if (sqlite3_prepare_v2 (priv->db, "PRAGMA user_version;", -1, &stmt, NULL) == SQLITE_OK
      && sqlite3_step (stmt) == SQLITE_ROW)
    version = sqlite3_column_int (stmt, 0);
  sqlite3_finalize (stmt);
  if (version < 0)
    {
      caps_cache_close (self);
      return FALSE;
    }
  // Version 0 is SQLite's default and covers two cases: a new file, and one that has the table but
  // never had a version set. table_info yields a row only if the table exists, and that case
  // becomes version 1, which is rejected below so that the file gets recreated.
  if (version == 0)
    {
      stmt = NULL;
      if (sqlite3_prepare_v2 (priv->db, "PRAGMA table_info(capabilities)", -1, &stmt, NULL) == SQLITE_OK
          && sqlite3_step (stmt) == SQLITE_ROW)
        version = 1;
      sqlite3_finalize (stmt);
    }
  if (version != 0 && version != 2)
    {
      caps_cache_close (self);
      return FALSE;
    }
  char *error = NULL;
  // With the journal in memory and syncing off, a crash during a write can corrupt the file. That
  // is acceptable for data that can be fetched again, and corruption is answered by deleting and
  // recreating the database.
  if (sqlite3_exec (priv->db,
          "PRAGMA user_version = 2;"
          "PRAGMA journal_mode = MEMORY;PRAGMA synchronous = OFF",
          NULL, NULL, &error)
          != SQLITE_OK
      || sqlite3_exec (priv->db,
             "CREATE TABLE IF NOT EXISTS capabilities ("
             "node text PRIMARY KEY, disco_reply text, timestamp int)",
             NULL, NULL, &error)
             != SQLITE_OK)
    {
      sqlite3_free (error);
      caps_cache_close (self);
      return FALSE;
    }
  return TRUE;
}

/* Whether the file at path is one of our caches (or not there at all), so
 * that it may be deleted: an SQLite file whose schema is ours.  Anything
 * else named by the cache variable is left alone. */
static gboolean
is_our_cache_file (const gchar *path)
{
  if (!g_file_test (path, G_FILE_TEST_EXISTS))
    return TRUE;
  FILE *f = fopen (path, "rb");
  if (f == NULL)
    return FALSE;
  char header[16] = {};
  size_t n = fread (header, 1, sizeof header, f);
  fclose (f);
  if (n == 0)
    return TRUE; /* an empty file holds nothing */
  // The literal has 15 characters plus its terminating NUL, which makes the 16 bytes of the SQLite
  // header.
  if (n < 16 || memcmp (header, "SQLite format 3", 16) != 0)
    return FALSE;
  // Opened read-only so that the check itself neither creates nor alters anything.
  sqlite3 *db = NULL;
  gboolean ours = FALSE;
  if (sqlite3_open_v2 (path, &db, SQLITE_OPEN_READONLY, NULL) == SQLITE_OK)
    {
      sqlite3_stmt *stmt = NULL;
      if (sqlite3_prepare_v2 (db, "SELECT name FROM sqlite_master", -1, &stmt, NULL) == SQLITE_OK)
        {
          ours = TRUE;
          // One foreign name is enough to disown the file, while an empty schema passes. Comparing
          // 29 characters accepts "sqlite_autoindex_capabilities_1", the index SQLite adds for the
          // text primary key.
          while (sqlite3_step (stmt) == SQLITE_ROW)
            if (strcmp (reinterpret_cast<const char *> (sqlite3_column_text (stmt, 0)), "capabilities")
                && strncmp (reinterpret_cast<const char *> (sqlite3_column_text (stmt, 0)),
                    "sqlite_autoindex_"
                    "capabilities",
                    29))
              ours = FALSE;
        }
      else
        ours = TRUE; /* unreadable schema: a damaged cache of ours */
      sqlite3_finalize (stmt);
    }
  sqlite3_close (db);
  return ours;
}

// Deletes the file and opens a new one, with the connection already closed. ENOENT is not an
// error, as the file being gone is the goal. On failure db remains NULL.
static gboolean
nuke_it_and_try_again (MuvexCapsCache *self)
{
  g_return_val_if_fail (self->priv->path != NULL, FALSE);
  g_return_val_if_fail (self->priv->db == NULL, FALSE);
  if (!is_our_cache_file (self->priv->path))
    {
      g_warning ("%s is not a capability cache; leaving it alone", self->priv->path);
      return FALSE;
    }
  if (g_unlink (self->priv->path) != 0 && errno != ENOENT)
    return FALSE;
  return caps_cache_open (self);
}

// Recovery from corruption in mid-use. All cached rows are lost, and db may be NULL afterwards, so
// callers must not assume that the connection survived.
static void
close_nuke_and_reopen_database (MuvexCapsCache *self)
{
  g_return_if_fail (self->priv->db != NULL);
  caps_cache_close (self);
  nuke_it_and_try_again (self);
}

// Runs after the construct-only path has been set. Ownership of the file is checked before
// opening, because opening already writes the version and the table.
static void
constructed (GObject *object)
{
  MuvexCapsCache *self = MUVEX_CAPS_CACHE (object);
  G_OBJECT_CLASS (muvex_caps_cache_parent_class)->constructed (object);
  if (self->priv->path == NULL)
    return;
  if (!is_our_cache_file (self->priv->path))
    {
      g_warning ("%s is not a capability cache; not using it", self->priv->path);
      return;
    }
  if (!caps_cache_open (self))
    nuke_it_and_try_again (self);
  if (self->priv->db != NULL)
    {
      self->priv->reader = muvex_xmpp_reader_new_no_stream ();
      self->priv->writer = muvex_xmpp_writer_new_no_stream ();
    }
}

static void
set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  // No earlier value needs freeing, as a construct-only property is set just once.
  if (id == 1)
    MUVEX_CAPS_CACHE (object)->priv->path = g_value_dup_string (value);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  if (id == 1)
    g_value_set_string (value, MUVEX_CAPS_CACHE (object)->priv->path);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
finalize (GObject *object)
{
  MuvexCapsCache *self = MUVEX_CAPS_CACHE (object);
  g_free (self->priv->path);
  caps_cache_close (self);
  g_clear_object (&self->priv->reader);
  g_clear_object (&self->priv->writer);
  G_OBJECT_CLASS (muvex_caps_cache_parent_class)->finalize (object);
}

static void
muvex_caps_cache_class_init (MuvexCapsCacheClass *klass)
{
  klass->constructed = constructed;
  klass->set_property = set_property;
  klass->get_property = get_property;
  klass->finalize = finalize;
  g_object_class_install_property (klass, 1,
      g_param_spec_string ("path", "Path", "The path to the cache", NULL,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
}

MuvexCapsCache *
muvex_caps_cache_new (const gchar *path)
{
  return MUVEX_CAPS_CACHE (g_object_new (MUVEX_TYPE_CAPS_CACHE, "path", path, NULL));
}

// Creates the process-wide cache on first use and returns a new reference for the caller to drop.
// MUVEX_CAPS_CACHE names the file itself and wins over MUVEX_CACHE_DIR, which names only the
// directory; otherwise the user's cache directory is used.
MuvexCapsCache *
muvex_caps_cache_dup_shared (void)
{
  if (shared_cache == NULL)
    {
      gchar *path, *dir;
      const gchar *env = g_getenv ("MUVEX_CAPS_CACHE");
      const gchar *cache_dir = g_getenv ("MUVEX_CACHE_DIR");
      if (env != NULL)
        {
          path = g_strdup (env);
          dir = g_path_get_dirname (path);
        }
      else if (cache_dir != NULL)
        {
          path = g_build_filename (cache_dir, "caps-cache.db", NULL);
          dir = g_strdup (cache_dir);
        }
      else
        {
          path = g_build_filename (g_get_user_cache_dir (), "muvex", "caps", "caps-cache.db", NULL);
          dir = g_path_get_dirname (path);
        }
      /* What peers can do is nobody else's business. */
      g_mkdir_with_parents (dir, 0700);
      shared_cache = muvex_caps_cache_new (path);
      g_free (path);
      g_free (dir);
    }
  return MUVEX_CAPS_CACHE (g_object_ref (shared_cache));
}

// Drops only the reference held by shared_cache. Other holders keep the object alive, and the next
// muvex_caps_cache_dup_shared call makes a new one.
void
muvex_caps_cache_free_shared (void)
{
  g_clear_object (&shared_cache);
}

static sqlite3_stmt *
caps_cache_prepare (MuvexCapsCache *self, const gchar *sql)
{
  sqlite3_stmt *stmt = NULL;
  if (sqlite3_prepare_v2 (self->priv->db, sql, -1, &stmt, NULL) != SQLITE_OK)
    {
      g_warning ("preparing statement '%s' failed: %s", sql, sqlite3_errmsg (self->priv->db));
      sqlite3_finalize (stmt);
      return NULL;
    }
  return stmt;
}

// Finalizes stmt when binding failed, so the caller must just return or skip and not touch the
// statement again. This lets callers chain several binds with &&.
static gboolean
bind_check (MuvexCapsCache *self, sqlite3_stmt *stmt, int rc)
{
  if (rc == SQLITE_OK)
    return TRUE;
  g_warning ("parameter binding failed: %s", sqlite3_errmsg (self->priv->db));
  sqlite3_finalize (stmt);
  return FALSE;
}

// Returns the stored reply for node, or NULL on a miss or error. A hit also refreshes the row's
// timestamp, so trimming removes the least recently used entries.
MuvexNodeTree *
muvex_caps_cache_lookup (MuvexCapsCache *cache, const gchar *node)
{
  g_return_val_if_fail (MUVEX_IS_CAPS_CACHE (cache), NULL);
  MuvexCapsCachePrivate *priv = cache->priv;
  if (priv->db == NULL)
    return NULL;
  sqlite3_stmt *stmt = caps_cache_prepare (cache, "SELECT disco_reply FROM capabilities WHERE node=?");
  if (stmt == NULL || !bind_check (cache, stmt, sqlite3_bind_text (stmt, 1, node, -1, SQLITE_TRANSIENT)))
    return NULL;
  if (sqlite3_step (stmt) != SQLITE_ROW)
    {
      sqlite3_finalize (stmt);
      return NULL;
    }
  // The text belongs to the statement, so it is parsed before the statement is finalized.
  const guint8 *text = sqlite3_column_text (stmt, 0);
  int len = sqlite3_column_bytes (stmt, 0);
  muvex_xmpp_reader_push (priv->reader, text, len);
  MuvexStanza *stanza = muvex_xmpp_reader_pop_stanza (priv->reader);
  sqlite3_finalize (stmt);
  // A row that does not parse is taken as a sign of a damaged database, and the whole file is
  // recreated.
  if (stanza == NULL)
    {
      GError *error = muvex_xmpp_reader_get_error (priv->reader);
      g_warning ("could not parse query_node of %s: %s", node,
          error != NULL ? error->message : "no error; incomplete xml?");
      g_clear_error (&error);
      close_nuke_and_reopen_database (cache);
    }
  else
    {
      stmt = caps_cache_prepare (cache, "UPDATE capabilities SET timestamp=? WHERE node=?");
      if (stmt != NULL
          && bind_check (cache, stmt, sqlite3_bind_int64 (stmt, 1, g_get_real_time () / G_USEC_PER_SEC))
          && bind_check (cache, stmt, sqlite3_bind_text (stmt, 2, node, -1, SQLITE_TRANSIENT)))
        {
          int rc = sqlite3_step (stmt);
          // Finalized before the result is examined, since a pending statement would stop the
          // database from closing.
          sqlite3_finalize (stmt);
          if (rc == SQLITE_CORRUPT)
            close_nuke_and_reopen_database (cache);
        }
    }
  // Needed after success and failure alike, so that no leftover input runs into the next lookup.
  if (priv->reader != NULL)
    muvex_xmpp_reader_reset (priv->reader);
  return stanza != NULL ? MUVEX_NODE_TREE (stanza) : NULL;
}

static void
caps_cache_trim (MuvexCapsCache *self)
{
  // Trimming goes down to 95% of the limit so that it need not run again at once. With a limit of
  // 1000 the target is 950, and 1001 rows lead to 51 deletions.
  guint target = MAX (1u, guint (caps_cache_size * 0.95));
  if (self->priv->db == NULL)
    return;
  sqlite3_stmt *stmt = caps_cache_prepare (self, "SELECT COUNT(*) FROM capabilities");
  if (stmt == NULL)
    return;
  guint count = 0;
  if (sqlite3_step (stmt) == SQLITE_ROW)
    count = guint (sqlite3_column_int (stmt, 0));
  sqlite3_finalize (stmt);
  if (count <= caps_cache_size)
    return;
  // Timestamps are whole seconds, so ties are common; oid settles them by removing the row with
  // the lower oid first.
  stmt = caps_cache_prepare (self, "DELETE FROM capabilities WHERE oid IN ("
                                   "  SELECT oid FROM capabilities    ORDER BY timestamp ASC, oid ASC    "
                                   "LIMIT ?)");
  if (stmt == NULL || !bind_check (self, stmt, sqlite3_bind_int (stmt, 1, int (count - target))))
    return;
  int rc = sqlite3_step (stmt);
  sqlite3_finalize (stmt);
  if (rc == SQLITE_CORRUPT)
    close_nuke_and_reopen_database (self);
}

// Stores query_node as XML under node. If node is already present, the primary key makes the
// INSERT fail and the existing row stays as it was.
void
muvex_caps_cache_insert (MuvexCapsCache *cache, const gchar *node, MuvexNodeTree *query_node)
{
  g_return_if_fail (MUVEX_IS_CAPS_CACHE (cache));
  if (!caps_cache_size_read)
    {
      caps_cache_size_read = TRUE;
      const gchar *size = g_getenv ("MUVEX_CAPS_CACHE_SIZE");
      guint value;
      // Text that does not start with a number leaves the default of 1000 in place.
      if (size != NULL && sscanf (size, "%u", &value) == 1)
        caps_cache_size = value;
    }
  MuvexCapsCachePrivate *priv = cache->priv;
  if (priv->db == NULL)
    return;
  sqlite3_stmt *stmt = caps_cache_prepare (cache, "INSERT INTO capabilities "
                                                  "(node, disco_reply, timestamp) VALUES (?, ?, ?)");
  const guint8 *data;
  gsize len;
  if (stmt != NULL && bind_check (cache, stmt, sqlite3_bind_text (stmt, 1, node, -1, SQLITE_TRANSIENT)))
    {
      muvex_xmpp_writer_write_node_tree (priv->writer, query_node, &data, &len);
      // SQLITE_TRANSIENT makes SQLite copy the bytes, so the writer's buffer can be flushed once
      // the statement is done.
      if (bind_check (cache, stmt,
              sqlite3_bind_text (stmt, 2, reinterpret_cast<const char *> (data), int (len), SQLITE_TRANSIENT))
          && bind_check (cache, stmt, sqlite3_bind_int64 (stmt, 3, g_get_real_time () / G_USEC_PER_SEC)))
        {
          int rc = sqlite3_step (stmt);
          sqlite3_finalize (stmt);
          if (rc == SQLITE_CORRUPT)
            close_nuke_and_reopen_database (cache);
        }
      muvex_xmpp_writer_flush (priv->writer);
    }
  // Trims on the first counted insert and then every 50th, so the table can exceed its limit for a
  // while. The check for db inside the trim matters here, as recovery above may have left it NULL.
  if (priv->inserts % 50 == 0)
    caps_cache_trim (cache);
  priv->inserts++;
}

/* The capabilities interface */

G_DEFINE_INTERFACE (MuvexXep0115Capabilities, muvex_xep_0115_capabilities, G_TYPE_OBJECT)

static void
muvex_xep_0115_capabilities_default_init (MuvexXep0115CapabilitiesInterface *iface)
{
  g_signal_new ("capabilities-changed", G_TYPE_FROM_INTERFACE (iface), G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
}

// An implementation may leave this method unset, which reads as NULL, just like a contact with
// nothing to report.
const GPtrArray *
muvex_xep_0115_capabilities_get_data_forms (MuvexXep0115Capabilities *contact)
{
  g_return_val_if_fail (MUVEX_IS_XEP_0115_CAPABILITIES (contact), NULL);
  MuvexXep0115CapabilitiesInterface *iface = MUVEX_XEP_0115_CAPABILITIES_GET_INTERFACE (contact);
  return iface->get_data_forms != NULL ? iface->get_data_forms (contact) : NULL;
}

gboolean
muvex_xep_0115_capabilities_has_feature (MuvexXep0115Capabilities *contact, const gchar *feature)
{
  g_return_val_if_fail (MUVEX_IS_XEP_0115_CAPABILITIES (contact), FALSE);
  MuvexXep0115CapabilitiesInterface *iface = MUVEX_XEP_0115_CAPABILITIES_GET_INTERFACE (contact);
  // Without an implementation the answer is FALSE, so callers cannot tell "unsupported" from
  // "unknown".
  return iface->has_feature != NULL ? iface->has_feature (contact, feature) : FALSE;
}
