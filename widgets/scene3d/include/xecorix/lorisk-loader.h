/* Reads a mesh model in the compact JSON model format (flat number arrays
 * and a bit-coded face list) into a geometry, through a variant map.  */
#ifndef XECORIX_LORISK_LOADER_H
#define XECORIX_LORISK_LOADER_H

#include <xecorix/lorisk-geometry.h>
#include <json-glib/json-glib.h>

G_BEGIN_DECLS

/* The loader's error domain (LORISK_LOADER_ERROR_FAIL: no model in the
 * text). */
#define LORISK_LOADER_ERROR (lorisk_loader_error_quark ())
GQuark lorisk_loader_error_quark (void);

/* The loader class adds no methods of its own. */
#define LORISK_TYPE_LOADER (lorisk_loader_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskLoader, lorisk_loader, LORISK, LOADER, GObject)
struct _LoriskLoaderClass {
  GObjectClass parent_class;
};

/**
 * lorisk_loader_new_from_json:
 * @data: the text of the model
 * @base: the folder textures would be read from (not used)
 * @error: where the error is put, or NULL
 *
 * Reads a model in the JSON model format (vertices, normals, colors, uvs,
 * faces, scale) from @data into a new geometry.  Returns a new loader
 * (transfer full), or NULL with @error set when the text is no JSON
 * (a JSON parser error) or has no root object (LORISK_LOADER_ERROR_FAIL).
 * @base, the folder for textures, is not used.  Faces that name vertices
 * the model lacks are dropped; a face list cut short keeps the faces read
 * before.  Can be used from any thread: it touches no GL state.
 *
 * Returns: (transfer full) (nullable): a new loader
 */
LoriskLoader *lorisk_loader_new_from_json (const char *data, const char *base, GError **error);
/**
 * lorisk_loader_convert_json_to_variant:
 * @root_node: (nullable): the root node, or NULL
 * @error: where the error is put, or NULL
 *
 * The model of @root_node as the a{sv} that lorisk_loader_new_from_variant()
 * reads (transfer full, not floating: g_variant_unref()); NULL with @error
 * set (LORISK_LOADER_ERROR_FAIL) when @root_node is no object.
 *
 * Returns: (transfer full) (nullable): the GVariant
 */
GVariant *lorisk_loader_convert_json_to_variant (JsonNode *root_node, GError **error);
/**
 * lorisk_loader_new_from_variant:
 * @variant: the a{sv} model, as lorisk_loader_convert_json_to_variant() makes it
 * @base: the folder textures would be read from (not used)
 * @error: where the error is put, or NULL
 *
 * A new loader (transfer full) with the geometry built from @variant, a
 * model as produced above; it does not fail and leaves @error alone.
 *
 * Returns: (transfer full): a new loader
 */
LoriskLoader *lorisk_loader_new_from_variant (GVariant *variant, const char *base, GError **error);
/**
 * lorisk_loader_get_geometry:
 * @loader: a #LoriskLoader
 *
 * The geometry read (transfer none, owned by the loader: ref it to keep it
 * past the loader).
 *
 * Returns: (transfer none): the geometry
 */
LoriskGeometry *lorisk_loader_get_geometry (LoriskLoader *loader);
/**
 * lorisk_loader_get_materials:
 * @loader: a #LoriskLoader
 *
 * The materials of the model (transfer none, owned by the loader); the
 * format's materials are not read, so this is NULL.
 *
 * Returns: (transfer none) (nullable) (element-type LoriskMaterial): the materials
 */
GList *lorisk_loader_get_materials (LoriskLoader *loader);

G_END_DECLS

#endif
