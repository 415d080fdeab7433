/* Key configurations: named key files kept in a context directory.
   LostraveKeyConfig and LostraveKeyConfigContext are the abstract
   interfaces (their class slots are what the calls below dispatch to);
   LostraveKeyConfigFile and LostraveKeyConfigFileContext keep them as
   ".mcfg" files in a directory.  The objects take no locks: use each from
   one thread at a time.  The calls read and write files synchronously;
   none uses a main context. */
#ifndef XEVOSTRA_LOSTRAVE_KEY_CONFIG_H
#define XEVOSTRA_LOSTRAVE_KEY_CONFIG_H

#include <xevostra/lostrave_defs.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_KEY_CONFIG (lostrave_key_config_get_type ())
#define LOSTRAVE_KEY_CONFIG(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_KEY_CONFIG, LostraveKeyConfig))
#define LOSTRAVE_KEY_CONFIG_GET_CLASS(o) \
  (G_TYPE_INSTANCE_GET_CLASS ((o), LOSTRAVE_TYPE_KEY_CONFIG, LostraveKeyConfigClass))
#define LOSTRAVE_TYPE_KEY_CONFIG_CONTEXT (lostrave_key_config_context_get_type ())
#define LOSTRAVE_KEY_CONFIG_CONTEXT(o) \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_KEY_CONFIG_CONTEXT, LostraveKeyConfigContext))
#define LOSTRAVE_KEY_CONFIG_CONTEXT_GET_CLASS(o) \
  (G_TYPE_INSTANCE_GET_CLASS ((o), LOSTRAVE_TYPE_KEY_CONFIG_CONTEXT, LostraveKeyConfigContextClass))
#define LOSTRAVE_TYPE_KEY_CONFIG_FILE (lostrave_key_config_file_get_type ())
#define LOSTRAVE_TYPE_KEY_CONFIG_FILE_CONTEXT (lostrave_key_config_file_context_get_type ())
#define KEY_CONFIG_CONTEXT_ERROR (key_config_context_error_quark ())

/* The instance and class structures; the instances hold nothing public. */
typedef struct _LostraveKeyConfig LostraveKeyConfig;
typedef struct _LostraveKeyConfigClass LostraveKeyConfigClass;
typedef struct _LostraveKeyConfigContext LostraveKeyConfigContext;
typedef struct _LostraveKeyConfigContextClass LostraveKeyConfigContextClass;
typedef struct _LostraveKeyConfigFile LostraveKeyConfigFile;
typedef struct _LostraveKeyConfigFileClass LostraveKeyConfigFileClass;
typedef struct _LostraveKeyConfigFileContext LostraveKeyConfigFileContext;
typedef struct _LostraveKeyConfigFileContextClass LostraveKeyConfigFileContextClass;

/* A configuration: groups of keys with values and comments. */
struct _LostraveKeyConfig {
  GObject parent;
  gpointer priv;
};

/* The configuration's operations, one per lostrave_key_config_ call. */
struct _LostraveKeyConfigClass {
  GObjectClass parent;
  void (*set_value) (LostraveKeyConfig *self, const gchar *group, const gchar *key, const gchar *value);
  gchar *(*get_value) (LostraveKeyConfig *self, const gchar *group, const gchar *key);
  void (*set_comment) (LostraveKeyConfig *self, const gchar *group, const gchar *key, const gchar *comment);
  gchar *(*get_comment) (LostraveKeyConfig *self, const gchar *group, const gchar *key);
  gchar **(*list_groups) (LostraveKeyConfig *self, gint *n_groups);
  gboolean (*group_exists) (LostraveKeyConfig *self, const gchar *name);
  gboolean (*delete_group) (LostraveKeyConfig *self, const gchar *name);
  gboolean (*store) (LostraveKeyConfig *self);
  gboolean (*load_from_data) (LostraveKeyConfig *self, const gchar *data);
  gchar *(*to_data) (LostraveKeyConfig *self);
};

/* A context: the directory its configurations live in. */
struct _LostraveKeyConfigContext {
  GObject parent;
  gpointer priv;
};

/* The context's one operation, listing its configurations. */
struct _LostraveKeyConfigContextClass {
  GObjectClass parent;
  gchar **(*list_key_config) (LostraveKeyConfigContext *self, gint *n_configs);
};

/* The key-file implementation and its context; they add nothing public. */
struct _LostraveKeyConfigFile {
  LostraveKeyConfig parent;
  gpointer priv;
};

/* See above. */
struct _LostraveKeyConfigFileClass {
  LostraveKeyConfigClass parent;
};

/* See above. */
struct _LostraveKeyConfigFileContext {
  LostraveKeyConfigContext parent;
};

/* See above. */
struct _LostraveKeyConfigFileContextClass {
  LostraveKeyConfigContextClass parent;
};

/* The domain of the constructors' errors (code 0, a message saying what is
   wrong with the name or path), and the four types. */
GQuark key_config_context_error_quark (void);
GType lostrave_key_config_get_type (void);
GType lostrave_key_config_context_get_type (void);
GType lostrave_key_config_file_get_type (void);
GType lostrave_key_config_file_context_get_type (void);

/**
 * lostrave_key_config_construct: (skip)
 * @object_type: the subclass to instantiate, derived from #LostraveKeyConfig
 * @context: the context the configuration lives in
 * @path: the configuration's name in @context
 *
 * For subclasses: a new configuration named @path in @context (unref it).
 *
 * Returns: (transfer full): the new key config
 */
LostraveKeyConfig *lostrave_key_config_construct (
    GType object_type, LostraveKeyConfigContext *context, const gchar *path);
/**
 * lostrave_key_config_set_value:
 * @self: a #LostraveKeyConfig
 * @group: the group's name
 * @key: the key's name
 * @value: the new value, copied
 *
 * Sets @key of @group to a copy of @value; get_value returns a new copy
 * (g_free() it) or NULL when absent.
 */
void lostrave_key_config_set_value (
    LostraveKeyConfig *self, const gchar *group, const gchar *key, const gchar *value);
/**
 * lostrave_key_config_get_value:
 * @self: a #LostraveKeyConfig
 * @group: the group's name
 * @key: the key's name
 *
 * A new copy of the value of @key of @group (g_free() it), or NULL when absent.
 *
 * Returns: (transfer full) (nullable): the value, or NULL
 */
gchar *lostrave_key_config_get_value (LostraveKeyConfig *self, const gchar *group, const gchar *key);
/**
 * lostrave_key_config_set_comment:
 * @self: a #LostraveKeyConfig
 * @group: the group's name
 * @key: the key's name
 * @comment: the comment, copied
 *
 * Sets (copying) or returns a new copy of the comment above @key (g_free()
 * it; NULL when absent).  A failure to set it is logged.
 */
void lostrave_key_config_set_comment (
    LostraveKeyConfig *self, const gchar *group, const gchar *key, const gchar *comment);
/**
 * lostrave_key_config_get_comment:
 * @self: a #LostraveKeyConfig
 * @group: the group's name
 * @key: the key's name
 *
 * A new copy of the comment above @key of @group (g_free() it), or NULL when absent.
 *
 * Returns: (transfer full) (nullable): the comment, or NULL
 */
gchar *lostrave_key_config_get_comment (LostraveKeyConfig *self, const gchar *group, const gchar *key);
/**
 * lostrave_key_config_list_groups:
 * @self: a #LostraveKeyConfig
 * @n_groups: (out) (optional): where the count is put, or NULL
 *
 * The group names in a new NULL-terminated array (g_strfreev() it);
 * @n_groups (optional) gets the count.
 *
 * Returns: (transfer full) (nullable): the group names, or NULL for a configuration not read from a file
 */
gchar **lostrave_key_config_list_groups (LostraveKeyConfig *self, gint *n_groups);
/**
 * lostrave_key_config_group_exists:
 * @self: a #LostraveKeyConfig
 * @name: the group's name
 *
 * Whether group @name exists; delete_group removes it (FALSE, logged, when
 * absent).
 */
gboolean lostrave_key_config_group_exists (LostraveKeyConfig *self, const gchar *name);
/**
 * lostrave_key_config_delete_group:
 * @self: a #LostraveKeyConfig
 * @name: the group's name
 *
 * Removes group @name with its keys; FALSE, logged, when absent.
 */
gboolean lostrave_key_config_delete_group (LostraveKeyConfig *self, const gchar *name);
/**
 * lostrave_key_config_store:
 * @self: a #LostraveKeyConfig
 *
 * Writes the configuration to its file, creating the directory when new; FALSE when it cannot be
 * written.
 */
gboolean lostrave_key_config_store (LostraveKeyConfig *self);
/**
 * lostrave_key_config_load_from_data:
 * @self: a #LostraveKeyConfig
 * @data: the key-file text
 *
 * Parses @data into a configuration not read from a file; FALSE for one
 * read from a file or on a parse failure.
 */
gboolean lostrave_key_config_load_from_data (LostraveKeyConfig *self, const gchar *data);
/**
 * lostrave_key_config_to_data:
 * @self: a #LostraveKeyConfig
 *
 * The configuration as key-file text (g_free() it); NULL when it was not
 * read from a file.
 *
 * Returns: (transfer full) (nullable): the data, or NULL
 */
gchar *lostrave_key_config_to_data (LostraveKeyConfig *self);

/**
 * lostrave_key_config_context_construct: (skip)
 * @object_type: the subclass to instantiate, derived from #LostraveKeyConfigContext
 * @context_path: the directory the configurations live in
 *
 * For subclasses: a new context rooted at @context_path (unref it).
 *
 * Returns: (transfer full): the new key config context
 */
LostraveKeyConfigContext *lostrave_key_config_context_construct (
    GType object_type, const gchar *context_path);
/**
 * lostrave_key_config_context_get_context_path:
 * @self: a #LostraveKeyConfigContext
 *
 * The context's root directory, owned by the context.
 *
 * Returns: (transfer none): the context path
 */
const gchar *lostrave_key_config_context_get_context_path (LostraveKeyConfigContext *self);
/**
 * lostrave_key_config_context_list_key_config:
 * @self: a #LostraveKeyConfigContext
 * @n_configs: (out) (optional): where the count is put, or NULL
 *
 * Names of the configurations under the context in a new NULL-terminated
 * array (g_strfreev() it); *@n_configs (optional) gets the count.
 *
 * Returns: (transfer full) (nullable): the names, or NULL
 */
gchar **lostrave_key_config_context_list_key_config (LostraveKeyConfigContext *self, gint *n_configs);

/**
 * lostrave_key_config_file_new:
 * @context: the context whose directory holds the file
 * @path: the configuration's name, a plain name without folders
 * @error: return location for a #GError, or NULL
 *
 * Returns a new configuration (unref it) for the file @path (".mcfg"
 * added) under @context, read when it exists.  NULL with @error set when
 * @path is not a plain name.
 *
 * Returns: (transfer full) (nullable): the new key config file, or NULL
 */
LostraveKeyConfigFile *lostrave_key_config_file_new (
    LostraveKeyConfigFileContext *context, const gchar *path, GError **error);
/**
 * lostrave_key_config_file_construct: (skip)
 * @object_type: the subclass to instantiate, derived from #LostraveKeyConfigFile
 * @context: the context whose directory holds the file
 * @path: the configuration's name, a plain name without folders
 * @error: return location for a #GError, or NULL
 *
 * For subclasses: as lostrave_key_config_file_new(), an instance of @object_type.
 *
 * Returns: (transfer full) (nullable): the new key config file, or NULL
 */
LostraveKeyConfigFile *lostrave_key_config_file_construct (
    GType object_type, LostraveKeyConfigFileContext *context, const gchar *path, GError **error);
/**
 * lostrave_key_config_file_context_new:
 * @context_path: the absolute path of the directory
 * @error: return location for a #GError, or NULL
 *
 * Returns a new context (unref it) for the absolute directory
 * @context_path; NULL with @error set for a relative one.
 *
 * Returns: (transfer full) (nullable): the new key config file context, or NULL
 */
LostraveKeyConfigFileContext *lostrave_key_config_file_context_new (
    const gchar *context_path, GError **error);
/**
 * lostrave_key_config_file_context_construct: (skip)
 * @object_type: the subclass to instantiate, derived from #LostraveKeyConfigFileContext
 * @context_path: the absolute path of the directory
 * @error: return location for a #GError, or NULL
 *
 * For subclasses: as lostrave_key_config_file_context_new(), an instance of @object_type.
 *
 * Returns: (transfer full) (nullable): the new key config file context, or NULL
 */
LostraveKeyConfigFileContext *lostrave_key_config_file_context_construct (
    GType object_type, const gchar *context_path, GError **error);

G_END_DECLS

#endif
