/* The plug-in's bridge to the versions of its libraries that the system
 * provides.
 *
 * grilo: the plug-in was written for the 0.2 series of the framework; the
 * system has the 0.3 series.
 * What differs, and how it is bridged:
 * - the plug-in descriptor: 0.3 carries the framework's major and minor
 *   version (the registry refuses a plug-in without them) and its
 *   information fields in the record itself; the descriptor below fills the
 *   version from the grilo the build found and leaves the rest empty.
 * - metadata key registration: 0.3 takes a key to bind the new key to;
 *   none is given.
 * - media types: 0.2 had a video subclass, 0.3 asks the media its type.
 * - resolution flags: 0.2 called them the options' flags.
 *
 * Everything else this plug-in calls has the same form in both series.
 *
 * gom: its sorting header names the sorting-mode enumeration before
 * declaring it, which C allows and C++ does not.  The plug-in sorts nothing,
 * so that header is left out and its object type is only named. */
#ifndef XEXABER_COMPAT_H
#define XEXABER_COMPAT_H

#include <grilo.h>

#ifndef GOM_SORTING_H
#define GOM_SORTING_H
typedef struct _GomSorting GomSorting;
#endif
#include <gom/gom.h>

#ifndef XEXABER_GRILO_MAJOR
#error "XEXABER_GRILO_MAJOR and XEXABER_GRILO_MINOR come from the build"
#endif

/* The descriptor with its id and its three functions; everything else is
 * empty. */
#define XEXABER_PLUGIN_DESCRIPTOR(id, init, deinit, register_keys)                                        \
  G_MODULE_EXPORT GrlPluginDescriptor GRL_PLUGIN_DESCRIPTOR = { XEXABER_GRILO_MAJOR, XEXABER_GRILO_MINOR, \
    (gchar *) (id), NULL, NULL, NULL, NULL, NULL, NULL, init, deinit, register_keys, { NULL } }

static inline GrlKeyID
xexaber_compat_register_key (GrlRegistry *registry, GParamSpec *spec, GError **error)
{
  return grl_registry_register_metadata_key (registry, spec, GRL_METADATA_KEY_INVALID, error);
}

static inline gboolean
xexaber_compat_media_is_video (GrlMedia *media)
{
  return grl_media_is_video (media);
}

static inline GrlResolutionFlags
xexaber_compat_resolution_flags (GrlOperationOptions *options)
{
  return grl_operation_options_get_resolution_flags (options);
}

#endif
