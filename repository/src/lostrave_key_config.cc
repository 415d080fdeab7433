// Key configurations and their contexts; the file-backed implementation
// keeps each configuration as a key file ending in ".mcfg".
#include "lostrave_private.h"

#include <glib/gstdio.h>
#include <string.h>

namespace {
// Keeps groups of keys, values and comments behind an abstract class whose default operations do
// nothing, and implements them over a GKeyFile on disk. A context holds a directory path; a
// configuration holds a reference to its context and a plain name, which the file constructor
// joins into a file path and loads if a file is there. Reads and edits then work in memory until
// store writes them out. Public functions check self and call through the class table, where the
// file class replaces the base functions. A file context can also list the names in its directory.
const char *const SUFFIX = ".mcfg";

// The path is the name as the caller gave it, not a location on disk. The context is an owned
// reference, so it stays alive as long as its configurations do.
struct KeyConfigPrivate {
  gchar *path;
  LostraveKeyConfigContext *context;
};

struct ContextPrivate {
  gchar *context_path;
};

// file_path is the full location built by the constructor. from_file is TRUE once a file was found
// there and parsed; the constructor alone sets it, and it decides whether store makes the
// directory and whether load_from_data and to_data are allowed.
struct FilePrivate {
  GKeyFile *key_file;
  gchar *file_path;
  gboolean from_file;
};

// Saved by the class init functions so that each finalizer can chain to the class above its own.
gpointer key_config_parent = NULL;
gpointer context_parent = NULL;
gpointer file_parent = NULL;

KeyConfigPrivate *
kc_priv (LostraveKeyConfig *self)
{
  return (KeyConfigPrivate *) self->priv;
}

// A file configuration has two private records, one in the base struct's priv and this one in the
// derived struct's priv. The cast selects the derived member, so self has to be a
// LostraveKeyConfigFile.
FilePrivate *
file_priv (LostraveKeyConfig *self)
{
  return (FilePrivate *) ((LostraveKeyConfigFile *) self)->priv;
}

// Base operations refuse and do nothing.
void
base_set_value (LostraveKeyConfig *, const gchar *, const gchar *, const gchar *)
{
}
gchar *
base_get_value (LostraveKeyConfig *, const gchar *, const gchar *)
{
  return NULL;
}
void
base_set_comment (LostraveKeyConfig *, const gchar *, const gchar *, const gchar *)
{
}
gchar *
base_get_comment (LostraveKeyConfig *, const gchar *, const gchar *)
{
  return NULL;
}
// Zeroes the count as well as returning NULL, so a caller that loops up to n doesn't run over an
// unset number.
gchar **
base_list_groups (LostraveKeyConfig *, gint *n)
{
  if (n != NULL)
    *n = 0;
  return NULL;
}
gboolean
base_group_exists (LostraveKeyConfig *, const gchar *)
{
  return FALSE;
}
gboolean
base_delete_group (LostraveKeyConfig *, const gchar *)
{
  return FALSE;
}
gboolean
base_store (LostraveKeyConfig *)
{
  return FALSE;
}
gboolean
base_load_from_data (LostraveKeyConfig *, const gchar *)
{
  return FALSE;
}
gchar *
base_to_data (LostraveKeyConfig *)
{
  return NULL;
}

// For a file configuration this runs after file_finalize has freed the derived record. An object
// given up before its context was set is fine too, as g_clear_object accepts NULL.
void
key_config_finalize (GObject *object)
{
  LostraveKeyConfig *self = LOSTRAVE_KEY_CONFIG (object);
  KeyConfigPrivate *priv = kc_priv (self);
  g_free (priv->path);
  g_clear_object (&priv->context);
  g_free (priv);
  G_OBJECT_CLASS (key_config_parent)->finalize (object);
}

// Fills every operation slot, which lets the public functions call a slot without testing it. A
// derived class starts with a copy of this table and overwrites what it supports.
void
key_config_class_init (gpointer klass, gpointer)
{
  key_config_parent = g_type_class_peek_parent (klass);
  G_OBJECT_CLASS (klass)->finalize = key_config_finalize;
  LostraveKeyConfigClass *kc = (LostraveKeyConfigClass *) klass;
  kc->set_value = base_set_value;
  kc->get_value = base_get_value;
  kc->set_comment = base_set_comment;
  kc->get_comment = base_get_comment;
  kc->list_groups = base_list_groups;
  kc->group_exists = base_group_exists;
  kc->delete_group = base_delete_group;
  kc->store = base_store;
  kc->load_from_data = base_load_from_data;
  kc->to_data = base_to_data;
}

// Runs inside g_object_new, so the construct function can write to the record as soon as it has
// the object.
void
key_config_init (GTypeInstance *instance, gpointer)
{
  LOSTRAVE_KEY_CONFIG (instance)->priv = g_new0 (KeyConfigPrivate, 1);
}

enum {
  CONTEXT_PROP_0,
  CONTEXT_PROP_PATH
};

void
context_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LostraveKeyConfigContext *self = LOSTRAVE_KEY_CONFIG_CONTEXT (object);
  if (id == CONTEXT_PROP_PATH)
    g_value_set_string (value, ((ContextPrivate *) self->priv)->context_path);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

// An empty list here is NULL, while the file context returns an array that holds just the
// terminator. Callers should go by the count or accept both.
gchar **
base_list_key_config (LostraveKeyConfigContext *, gint *n)
{
  if (n != NULL)
    *n = 0;
  return NULL;
}

void
context_finalize (GObject *object)
{
  LostraveKeyConfigContext *self = LOSTRAVE_KEY_CONFIG_CONTEXT (object);
  ContextPrivate *priv = (ContextPrivate *) self->priv;
  g_free (priv->context_path);
  g_free (priv);
  G_OBJECT_CLASS (context_parent)->finalize (object);
}

void
context_class_init (gpointer klass, gpointer)
{
  context_parent = g_type_class_peek_parent (klass);
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = context_get_property;
  oc->finalize = context_finalize;
  ((LostraveKeyConfigContextClass *) klass)->list_key_config = base_list_key_config;
  // Read-only for GObject callers, so it can't be passed to g_object_new; the construct function
  // writes the field itself and sends the notification.
  g_object_class_install_property (oc, CONTEXT_PROP_PATH,
      g_param_spec_string (
          "context-path", "Context path", "Information about context path.", NULL, G_PARAM_READABLE));
}

void
context_init (GTypeInstance *instance, gpointer)
{
  LOSTRAVE_KEY_CONFIG_CONTEXT (instance)->priv = g_new0 (ContextPrivate, 1);
}

// File-backed operations.
void
file_set_value (LostraveKeyConfig *self, const gchar *group, const gchar *key, const gchar *value)
{
  g_return_if_fail (group != NULL);
  g_return_if_fail (key != NULL);
  g_return_if_fail (value != NULL);
  // Creates the group and the key when they don't exist yet. The change stays in memory until
  // file_store is called.
  g_key_file_set_string (file_priv (self)->key_file, group, key, value);
}

gchar *
file_get_value (LostraveKeyConfig *self, const gchar *group, const gchar *key)
{
  g_return_val_if_fail (group != NULL, NULL);
  g_return_val_if_fail (key != NULL, NULL);
  // Returns a newly allocated string that the caller frees. A missing group, a missing key and a
  // value that can't be decoded all come back as NULL, because the error is not asked for.
  return g_key_file_get_string (file_priv (self)->key_file, group, key, NULL);
}

void
file_set_comment (LostraveKeyConfig *self, const gchar *group, const gchar *key, const gchar *comment)
{
  g_return_if_fail (group != NULL);
  g_return_if_fail (key != NULL);
  g_return_if_fail (comment != NULL);
  GError *error = NULL;
  // The operation has no return value, so a failure such as an unknown group shows up as a warning
  // in the log and nowhere else.
  if (!g_key_file_set_comment (file_priv (self)->key_file, group, key, comment, &error))
    {
      g_warning ("lostrave_key_config_file:74: Failed to set comment string for key %s, group "
                 "%s. Error is %s",
          key, group, error != NULL ? error->message : "");
      g_clear_error (&error);
    }
}

gchar *
file_get_comment (LostraveKeyConfig *self, const gchar *group, const gchar *key)
{
  g_return_val_if_fail (group != NULL, NULL);
  g_return_val_if_fail (key != NULL, NULL);
  return g_key_file_get_comment (file_priv (self)->key_file, group, key, NULL);
}

gchar **
file_list_groups (LostraveKeyConfig *self, gint *n)
{
  gsize length = 0;
  // The array is newly allocated and NULL-terminated; the caller releases it with g_strfreev. With
  // no groups it holds the terminator and the count is 0.
  gchar **groups = g_key_file_get_groups (file_priv (self)->key_file, &length);
  if (n != NULL)
    *n = (gint) length;
  return groups;
}

gboolean
file_group_exists (LostraveKeyConfig *self, const gchar *name)
{
  g_return_val_if_fail (name != NULL, FALSE);
  return g_key_file_has_group (file_priv (self)->key_file, name);
}

// Removes the group in memory; the file on disk keeps it until the next store. A group that
// doesn't exist gives a warning and FALSE.
gboolean
file_delete_group (LostraveKeyConfig *self, const gchar *name)
{
  g_return_val_if_fail (name != NULL, FALSE);
  GError *error = NULL;
  if (g_key_file_remove_group (file_priv (self)->key_file, name, &error))
    return TRUE;
  g_warning ("lostrave_key_config_file:99: Failed to delete group %s. Error is %s", name,
      error != NULL ? error->message : "");
  g_clear_error (&error);
  return FALSE;
}

gboolean
file_store (LostraveKeyConfig *self)
{
  FilePrivate *priv = file_priv (self);
  // A configuration that was loaded has its directory already. A new one may not: for the name
  // site in /ctx the file is /ctx/site/.mcfg, so /ctx/site is created first, with no access for
  // others.
  if (!priv->from_file)
    {
      gchar *dir = g_path_get_dirname (priv->file_path);
      int rc = g_mkdir_with_parents (dir, 0750);
      g_free (dir);
      if (rc != 0)
        return FALSE;
    }
  gsize length = 0;
  gchar *data = g_key_file_to_data (priv->key_file, &length, NULL);
  // g_file_set_contents writes a temporary file and renames it over the target, so a failed write
  // leaves the former file in place. The reason is dropped and the caller sees just FALSE.
  gboolean ok = g_file_set_contents (priv->file_path, data, (gssize) length, NULL);
  g_free (data);
  return ok;
}

// Takes text only while the object isn't backed by a loaded file, so the content read from disk
// can't be swapped for foreign text.
gboolean
file_load_from_data (LostraveKeyConfig *self, const gchar *data)
{
  g_return_val_if_fail (data != NULL, FALSE);
  FilePrivate *priv = file_priv (self);
  if (priv->from_file)
    return FALSE;
  return g_key_file_load_from_data (priv->key_file, data, strlen (data), G_KEY_FILE_KEEP_COMMENTS, NULL);
}

// The counterpart of the rule in file_load_from_data: text is given out just for a configuration
// loaded from disk, and NULL otherwise. The caller frees the result.
gchar *
file_to_data (LostraveKeyConfig *self)
{
  FilePrivate *priv = file_priv (self);
  if (!priv->from_file)
    return NULL;
  return g_key_file_to_data (priv->key_file, NULL, NULL);
}

// Copes with a half-built object: when the constructor gives up before filling the record,
// key_file and file_path are still NULL. The derived record goes first, then the parent finalizer
// frees the base one.
void
file_finalize (GObject *object)
{
  FilePrivate *priv = file_priv (LOSTRAVE_KEY_CONFIG (object));
  if (priv->key_file != NULL)
    g_key_file_free (priv->key_file);
  g_free (priv->file_path);
  g_free (priv);
  G_OBJECT_CLASS (file_parent)->finalize (object);
}

// Overrides the full set of operations, so none of the base functions stays reachable through a
// file configuration.
void
file_class_init (gpointer klass, gpointer)
{
  file_parent = g_type_class_peek_parent (klass);
  G_OBJECT_CLASS (klass)->finalize = file_finalize;
  LostraveKeyConfigClass *kc = (LostraveKeyConfigClass *) klass;
  kc->set_value = file_set_value;
  kc->get_value = file_get_value;
  kc->set_comment = file_set_comment;
  kc->get_comment = file_get_comment;
  kc->list_groups = file_list_groups;
  kc->group_exists = file_group_exists;
  kc->delete_group = file_delete_group;
  kc->store = file_store;
  kc->load_from_data = file_load_from_data;
  kc->to_data = file_to_data;
}

void
file_init (GTypeInstance *instance, gpointer)
{
  ((LostraveKeyConfigFile *) instance)->priv = g_new0 (FilePrivate, 1);
}

// Names of key configurations stay inside their context: a name is one
// path component, never "..", and carries no directory separator.
gboolean
valid_name (const gchar *name)
{
  // The two separator tests matter on platforms where G_DIR_SEPARATOR isn't a slash. Two dots are
  // refused anywhere, so a..b fails as well. The bare suffix is refused because it would name a
  // hidden file directly in the context instead of a configuration.
  return *name != '\0' && strstr (name, "..") == NULL && strchr (name, '/') == NULL
         && strchr (name, G_DIR_SEPARATOR) == NULL && !g_str_equal (name, SUFFIX);
}

// Walks a directory tree and adds copies of the usable names to the array. With site/.mcfg and
// blog.mcfg in the context, it adds site and blog.mcfg. The order is whatever g_dir_read_name
// delivers, so it must not be relied on.
void
list_dir (const gchar *context_path, const gchar *dir, GPtrArray *names, gboolean top)
{
  GError *error = NULL;
  GDir *d = g_dir_open (dir, 0, &error);
  // A directory that can't be opened is skipped with a warning. During the recursion the rest of
  // the walk goes on, and for the context itself the list stays empty.
  if (d == NULL)
    {
      g_warning ("lostrave_key_config_file_context:45: Can not open context path %s. %s", dir,
          error != NULL ? error->message : "");
      g_clear_error (&error);
      return;
    }
  const gchar *entry;
  while ((entry = g_dir_read_name (d)) != NULL)
    {
      gchar *full = g_build_filename (dir, entry, NULL);
      if (g_file_test (full, G_FILE_TEST_IS_DIR))
        {
          // A configuration named N lives in N/.mcfg.
          gchar *inner = g_build_filename (full, SUFFIX, NULL);
          if (top && g_file_test (inner, G_FILE_TEST_IS_REGULAR) && valid_name (entry))
            g_ptr_array_add (names, g_strdup (entry));
          g_free (inner);
          // With top set to FALSE the walk below adds no names; it just warns about configuration
          // files lying too deep to be opened.
          list_dir (context_path, full, names, FALSE);
        }
      else if (g_str_has_suffix (entry, SUFFIX) && !g_str_equal (entry, SUFFIX))
        {
          // Each listed name opens the same file again: a file directly in
          // the context is named by its file name; deeper files cannot be
          // named and are left out.
          if (top && valid_name (entry))
            g_ptr_array_add (names, g_strdup (entry));
          else
            g_warning ("lostrave_key_config_file_context:70: Weird path '%s', not added.", full);
        }
      g_free (full);
    }
  g_dir_close (d);
}

gchar **
file_context_list (LostraveKeyConfigContext *self, gint *n)
{
  const gchar *path = lostrave_key_config_context_get_context_path (self);
  GPtrArray *names = g_ptr_array_new ();
  list_dir (path, path, names, TRUE);
  if (n != NULL)
    *n = (gint) names->len;
  // Added after the count was taken, so n leaves out the terminator. Freeing the array with FALSE
  // hands the strings to the caller, who releases them with g_strfreev.
  g_ptr_array_add (names, NULL);
  return (gchar **) g_ptr_array_free (names, FALSE);
}

void
file_context_class_init (gpointer klass, gpointer)
{
  ((LostraveKeyConfigContextClass *) klass)->list_key_config = file_context_list;
}

// Shared by the type functions below. GTypeInfo stores both sizes in 16 bits, hence the casts;
// class and instance structs have to stay below 65536 bytes.
GType
register_type (GType parent, const char *name, gsize class_size, GClassInitFunc class_init,
    gsize instance_size, GInstanceInitFunc instance_init, GTypeFlags flags)
{
  const GTypeInfo info = { (guint16) class_size, NULL, NULL, class_init, NULL, NULL, (guint16) instance_size,
    0, instance_init, NULL };
  return g_type_register_static (parent, name, &info, flags);
}
} // namespace

GQuark
key_config_context_error_quark (void)
{
  return g_quark_from_static_string ("key_config_context_error-quark");
}

// g_once_init_enter lets one thread register the type while others wait for the result, so a
// second registration under the same name can't happen. The type is abstract: g_object_new needs a
// derived type.
GType
lostrave_key_config_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    g_once_init_leave (&type_id,
        register_type (G_TYPE_OBJECT, "LostraveKeyConfig", sizeof (LostraveKeyConfigClass),
            key_config_class_init, sizeof (LostraveKeyConfig), key_config_init, G_TYPE_FLAG_ABSTRACT));
  return type_id;
}

GType
lostrave_key_config_context_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    g_once_init_leave (&type_id,
        register_type (G_TYPE_OBJECT, "LostraveKeyConfigContext", sizeof (LostraveKeyConfigContextClass),
            context_class_init, sizeof (LostraveKeyConfigContext), context_init, G_TYPE_FLAG_ABSTRACT));
  return type_id;
}

GType
lostrave_key_config_file_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    g_once_init_leave (&type_id,
        register_type (LOSTRAVE_TYPE_KEY_CONFIG, "LostraveKeyConfigFile", sizeof (LostraveKeyConfigFileClass),
            file_class_init, sizeof (LostraveKeyConfigFile), file_init, (GTypeFlags) 0));
  return type_id;
}

// Has no instance init function, since its private record belongs to the parent type and is made
// by context_init.
GType
lostrave_key_config_file_context_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    g_once_init_leave (
        &type_id, register_type (LOSTRAVE_TYPE_KEY_CONFIG_CONTEXT, "LostraveKeyConfigFileContext",
                      sizeof (LostraveKeyConfigFileContextClass), file_context_class_init,
                      sizeof (LostraveKeyConfigFileContext), NULL, (GTypeFlags) 0));
  return type_id;
}

// Shared by derived constructors, and stores the name without checking it; the file constructor
// does that beforehand. The new object takes its own reference on the context, so the caller keeps
// theirs.
LostraveKeyConfig *
lostrave_key_config_construct (GType object_type, LostraveKeyConfigContext *context, const gchar *path)
{
  g_return_val_if_fail (context != NULL, NULL);
  g_return_val_if_fail (path != NULL, NULL);
  LostraveKeyConfig *self = LOSTRAVE_KEY_CONFIG (g_object_new (object_type, NULL));
  kc_priv (self)->context = LOSTRAVE_KEY_CONFIG_CONTEXT (g_object_ref (context));
  kc_priv (self)->path = g_strdup (path);
  return self;
}

// Looks up the class of the actual object, so a call on a file configuration lands in the file
// functions. Group and key arguments go through unchecked, and the file functions test them for
// NULL.
#define KC_CLASS(self) LOSTRAVE_KEY_CONFIG_GET_CLASS (self)

void
lostrave_key_config_set_value (
    LostraveKeyConfig *self, const gchar *group, const gchar *key, const gchar *value)
{
  g_return_if_fail (self != NULL);
  KC_CLASS (self)->set_value (self, group, key, value);
}

gchar *
lostrave_key_config_get_value (LostraveKeyConfig *self, const gchar *group, const gchar *key)
{
  g_return_val_if_fail (self != NULL, NULL);
  return KC_CLASS (self)->get_value (self, group, key);
}

void
lostrave_key_config_set_comment (
    LostraveKeyConfig *self, const gchar *group, const gchar *key, const gchar *comment)
{
  g_return_if_fail (self != NULL);
  KC_CLASS (self)->set_comment (self, group, key, comment);
}

gchar *
lostrave_key_config_get_comment (LostraveKeyConfig *self, const gchar *group, const gchar *key)
{
  g_return_val_if_fail (self != NULL, NULL);
  return KC_CLASS (self)->get_comment (self, group, key);
}

gchar **
lostrave_key_config_list_groups (LostraveKeyConfig *self, gint *n_groups)
{
  g_return_val_if_fail (self != NULL, NULL);
  return KC_CLASS (self)->list_groups (self, n_groups);
}

gboolean
lostrave_key_config_group_exists (LostraveKeyConfig *self, const gchar *name)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return KC_CLASS (self)->group_exists (self, name);
}

gboolean
lostrave_key_config_delete_group (LostraveKeyConfig *self, const gchar *name)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return KC_CLASS (self)->delete_group (self, name);
}

gboolean
lostrave_key_config_store (LostraveKeyConfig *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return KC_CLASS (self)->store (self);
}

gboolean
lostrave_key_config_load_from_data (LostraveKeyConfig *self, const gchar *data)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return KC_CLASS (self)->load_from_data (self, data);
}

gchar *
lostrave_key_config_to_data (LostraveKeyConfig *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return KC_CLASS (self)->to_data (self);
}

// Copies the path without asking for an absolute one; that check sits in the file context's
// constructor, before it comes here.
LostraveKeyConfigContext *
lostrave_key_config_context_construct (GType object_type, const gchar *context_path)
{
  LostraveKeyConfigContext *self = LOSTRAVE_KEY_CONFIG_CONTEXT (g_object_new (object_type, NULL));
  ((ContextPrivate *) self->priv)->context_path = g_strdup (context_path);
  g_object_notify (G_OBJECT (self), "context-path");
  return self;
}

// The string still belongs to the context, so callers must not free it or keep it longer than the
// context lives.
const gchar *
lostrave_key_config_context_get_context_path (LostraveKeyConfigContext *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return ((ContextPrivate *) self->priv)->context_path;
}

gchar **
lostrave_key_config_context_list_key_config (LostraveKeyConfigContext *self, gint *n_configs)
{
  g_return_val_if_fail (self != NULL, NULL);
  return LOSTRAVE_KEY_CONFIG_CONTEXT_GET_CLASS (self)->list_key_config (self, n_configs);
}

LostraveKeyConfigFile *
lostrave_key_config_file_construct (
    GType object_type, LostraveKeyConfigFileContext *context, const gchar *path, GError **error)
{
  g_return_val_if_fail (context != NULL, NULL);
  g_return_val_if_fail (path != NULL, NULL);
  // Checked before an object is made, so a bad name costs nothing to undo, and before the name
  // becomes part of a path.
  if (!valid_name (path))
    {
      g_set_error (
          error, KEY_CONFIG_CONTEXT_ERROR, 0, "Key configuration name '%s' is not a plain name.", path);
      return NULL;
    }
  LostraveKeyConfig *base
      = lostrave_key_config_construct (object_type, (LostraveKeyConfigContext *) context, path);
  const gchar *context_path
      = lostrave_key_config_context_get_context_path ((LostraveKeyConfigContext *) context);
  // A name with the suffix is a file directly in the context, and one without it is a directory
  // holding a file called just .mcfg. In /ctx, blog.mcfg gives /ctx/blog.mcfg and site gives
  // /ctx/site/.mcfg. list_dir looks for the same two layouts.
  gchar *file_path = g_str_has_suffix (path, SUFFIX) ? g_build_filename (context_path, path, NULL)
                                                     : g_build_filename (context_path, path, SUFFIX, NULL);
  // The path starts with the context path, so this refuses a context that was built with a
  // relative one. At this point file_path isn't in the record yet and has to be freed separately
  // from the object.
  if (!g_path_is_absolute (file_path))
    {
      g_set_error (error, KEY_CONFIG_CONTEXT_ERROR, 0, "Absolute paths are not accepted while %s is passed.",
          file_path);
      g_free (file_path);
      g_object_unref (base);
      return NULL;
    }
  FilePrivate *priv = file_priv (base);
  // Ownership of the string passes to the object here, and file_finalize frees it.
  priv->file_path = file_path;
  if (priv->key_file != NULL)
    g_key_file_free (priv->key_file);
  priv->key_file = g_key_file_new ();
  // A missing file is no error: the configuration starts empty and can be filled and stored. When
  // a file exists but can't be parsed, the object is still returned, with from_file back at FALSE.
  if (g_file_test (file_path, G_FILE_TEST_IS_REGULAR))
    {
      priv->from_file = TRUE;
      if (!g_key_file_load_from_file (priv->key_file, file_path, G_KEY_FILE_KEEP_COMMENTS, NULL))
        priv->from_file = FALSE;
    }
  return (LostraveKeyConfigFile *) base;
}

LostraveKeyConfigFile *
lostrave_key_config_file_new (LostraveKeyConfigFileContext *context, const gchar *path, GError **error)
{
  return lostrave_key_config_file_construct (LOSTRAVE_TYPE_KEY_CONFIG_FILE, context, path, error);
}

// A relative path such as conf/app is refused, because its meaning would change with the working
// directory. On failure the result is NULL with error set; a NULL path logs a critical message and
// leaves error alone.
LostraveKeyConfigFileContext *
lostrave_key_config_file_context_construct (GType object_type, const gchar *context_path, GError **error)
{
  g_return_val_if_fail (context_path != NULL, NULL);
  if (!g_path_is_absolute (context_path))
    {
      g_set_error (error, KEY_CONFIG_CONTEXT_ERROR, 0, "Expected absolute path. %s given", context_path);
      return NULL;
    }
  return (LostraveKeyConfigFileContext *) lostrave_key_config_context_construct (object_type, context_path);
}

LostraveKeyConfigFileContext *
lostrave_key_config_file_context_new (const gchar *context_path, GError **error)
{
  return lostrave_key_config_file_context_construct (
      LOSTRAVE_TYPE_KEY_CONFIG_FILE_CONTEXT, context_path, error);
}
