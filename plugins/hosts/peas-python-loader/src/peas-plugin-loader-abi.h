/* The plug-in library's loader base type and plug-in record as the library
 * lays them out.  The library does not install these declarations for
 * loaders built outside its own tree, so they are written down here; the
 * loader checks the class size and the record against the library at run
 * time before it relies on them.
 */
#ifndef PEAS_PLUGIN_LOADER_ABI_H
#define PEAS_PLUGIN_LOADER_ABI_H

#include <libpeas/peas.h>

G_BEGIN_DECLS

typedef struct _PeasPluginLoader PeasPluginLoader;
typedef struct _PeasPluginLoaderClass PeasPluginLoaderClass;

/* One construction parameter of an extension: a property name and value. */
typedef struct {
  const gchar *name;
  GValue value;
} PeasLoaderParameter;

struct _PeasPluginLoader {
  GObject parent;
};

struct _PeasPluginLoaderClass {
  GObjectClass parent;

  gboolean (*initialize) (PeasPluginLoader *loader);
  gboolean (*is_global) (PeasPluginLoader *loader);
  gboolean (*load) (PeasPluginLoader *loader, PeasPluginInfo *info);
  void (*unload) (PeasPluginLoader *loader, PeasPluginInfo *info);
  gboolean (*provides_extension) (PeasPluginLoader *loader, PeasPluginInfo *info, GType exten_type);
  PeasExtension *(*create_extension) (PeasPluginLoader *loader, PeasPluginInfo *info, GType exten_type,
      guint n_parameters, PeasLoaderParameter *parameters);
  void (*garbage_collect) (PeasPluginLoader *loader);
};

GType peas_plugin_loader_get_type (void) G_GNUC_CONST;
#define PEAS_TYPE_PLUGIN_LOADER (peas_plugin_loader_get_type ())

/* The leading fields of the plug-in record: the slot a loader keeps its
 * data in, the description file and the module folder. */
typedef struct {
  gint refcount;
  gpointer loader_data;
  gchar *filename;
  gchar *module_dir;
} PeasPluginInfoHead;

G_END_DECLS

#endif
