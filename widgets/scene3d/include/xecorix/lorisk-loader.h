/* Reads a mesh model in the compact JSON model format (flat number arrays
 * and a bit-coded face list) into a geometry, through a variant map.  */
#ifndef XECORIX_LORISK_LOADER_H
#define XECORIX_LORISK_LOADER_H

#include <xecorix/lorisk-geometry.h>
#include <json-glib/json-glib.h>

G_BEGIN_DECLS

#define LORISK_LOADER_ERROR (lorisk_loader_error_quark ())
GQuark lorisk_loader_error_quark (void);

#define LORISK_TYPE_LOADER (lorisk_loader_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskLoader, lorisk_loader, LORISK, LOADER, GObject)
struct _LoriskLoaderClass {
  GObjectClass parent_class;
};

LoriskLoader *lorisk_loader_new_from_json (const char *data, const char *base, GError **error);
GVariant *lorisk_loader_convert_json_to_variant (JsonNode *root_node, GError **error);
LoriskLoader *lorisk_loader_new_from_variant (GVariant *variant, const char *base, GError **error);
LoriskGeometry *lorisk_loader_get_geometry (LoriskLoader *loader);
GList *lorisk_loader_get_materials (LoriskLoader *loader);

G_END_DECLS

#endif
