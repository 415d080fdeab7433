/* Textures: an image uploaded into a GL texture object the first time a
 * uniform that refers to it is loaded; cube textures from six images.  */
#ifndef XECORIX_LORISK_TEXTURE_H
#define XECORIX_LORISK_TEXTURE_H

#include <xecorix/lorisk-types.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

G_BEGIN_DECLS

#define LORISK_TYPE_TEXTURE (lorisk_texture_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskTexture, lorisk_texture, LORISK, TEXTURE, GObject)

struct _LoriskTextureClass {
  GObjectClass parent_class;

  void (*load) (LoriskTexture *texture, gint unit);
};

LoriskTexture *lorisk_texture_new (GdkPixbuf *pixbuf);
gboolean lorisk_texture_get_needs_update (LoriskTexture *texture);
void lorisk_texture_set_needs_update (LoriskTexture *texture, gboolean flag);
void lorisk_texture_set_mapping (LoriskTexture *texture, LoriskMapping mapping);
LoriskMapping lorisk_texture_get_mapping (LoriskTexture *texture);
gboolean lorisk_texture_get_generate_mipmaps (LoriskTexture *texture);
const graphene_vec2_t *lorisk_texture_get_repeat (LoriskTexture *texture);
const graphene_vec2_t *lorisk_texture_get_offset (LoriskTexture *texture);
void lorisk_texture_bind (LoriskTexture *texture, gint unit, guint target);
void lorisk_texture_set_parameters (guint target, LoriskTexture *texture, gboolean is_power_of_two);
void lorisk_texture_load (LoriskTexture *texture, gint unit);

#define LORISK_TYPE_CUBE_TEXTURE (lorisk_cube_texture_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskCubeTexture, lorisk_cube_texture, LORISK, CUBE_TEXTURE, LoriskTexture)

struct _LoriskCubeTextureClass {
  LoriskTextureClass parent_class;
};

LoriskTexture *lorisk_cube_texture_new (
    GdkPixbuf *px, GdkPixbuf *nx, GdkPixbuf *py, GdkPixbuf *ny, GdkPixbuf *pz, GdkPixbuf *nz);
LoriskTexture *lorisk_cube_texture_new_from_array (GdkPixbuf **images);

G_END_DECLS

#endif
