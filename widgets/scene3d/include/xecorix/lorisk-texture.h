/* Textures: an image uploaded into a GL texture object the first time a
 * uniform that refers to it is loaded; cube textures from six images.  */
#ifndef XECORIX_LORISK_TEXTURE_H
#define XECORIX_LORISK_TEXTURE_H

#include <xecorix/lorisk-types.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

G_BEGIN_DECLS

/* A kind of texture implements load, which uploads its images into the
 * GL texture bound to texture @unit. */
#define LORISK_TYPE_TEXTURE (lorisk_texture_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskTexture, lorisk_texture, LORISK, TEXTURE, GObject)

struct _LoriskTextureClass {
  GObjectClass parent_class;

  void (*load) (LoriskTexture *texture, gint unit);
};

/**
 * lorisk_texture_new:
 * @pixbuf: the image, referenced
 *
 * Textures are used from the thread that renders; the functions that bind
 * or load need the renderer's GL context current.
 *
 * A new 2D texture (transfer full) of @pixbuf, which it references; UV
 * mapping, mipmaps, uploaded on the first load.
 *
 * Returns: (transfer full): a new texture
 */
LoriskTexture *lorisk_texture_new (GdkPixbuf *pixbuf);
/**
 * lorisk_texture_get_needs_update:
 * @texture: a #LoriskTexture
 *
 * Whether the next load uploads the image again (TRUE at first; loading
 * clears it, setting it asks for a new upload).
 *
 * Returns: TRUE when the next load uploads the image
 */
gboolean lorisk_texture_get_needs_update (LoriskTexture *texture);
/**
 * lorisk_texture_set_needs_update:
 * @texture: a #LoriskTexture
 * @flag: TRUE to have the next load upload the image again
 */
void lorisk_texture_set_needs_update (LoriskTexture *texture, gboolean flag);
/**
 * lorisk_texture_set_mapping:
 * @texture: a #LoriskTexture
 * @mapping: how the texture is mapped onto surfaces
 *
 * How the texture is mapped onto surfaces (UV, or a reflection or
 * refraction mapping for environment maps).
 */
void lorisk_texture_set_mapping (LoriskTexture *texture, LoriskMapping mapping);
/**
 * lorisk_texture_get_mapping:
 * @texture: a #LoriskTexture
 *
 * Returns: how the texture is mapped onto surfaces
 */
LoriskMapping lorisk_texture_get_mapping (LoriskTexture *texture);
/**
 * lorisk_texture_get_generate_mipmaps:
 * @texture: a #LoriskTexture
 *
 * Whether uploads make mipmaps (images of power-of-two size only), and
 * the texture coordinate repeat and offset (transfer none, owned by the
 * texture).
 *
 * Returns: TRUE when uploads make mipmaps
 */
gboolean lorisk_texture_get_generate_mipmaps (LoriskTexture *texture);
/**
 * lorisk_texture_get_repeat:
 * @texture: a #LoriskTexture
 *
 * Returns: (transfer none): the repeat
 */
const graphene_vec2_t *lorisk_texture_get_repeat (LoriskTexture *texture);
/**
 * lorisk_texture_get_offset:
 * @texture: a #LoriskTexture
 *
 * Returns: (transfer none): the offset
 */
const graphene_vec2_t *lorisk_texture_get_offset (LoriskTexture *texture);
/**
 * lorisk_texture_bind:
 * @texture: a #LoriskTexture
 * @unit: the texture unit, counted from 0
 * @target: the GL target bound, such as GL_TEXTURE_2D or GL_TEXTURE_CUBE_MAP
 *
 * Makes texture unit @unit active and binds the texture to @target
 * (GL_TEXTURE_2D, ...), creating its GL texture the first time.
 */
void lorisk_texture_bind (LoriskTexture *texture, gint unit, guint target);
/**
 * lorisk_texture_set_parameters:
 * @target: the GL target the texture is bound to
 * @texture: a #LoriskTexture
 * @is_power_of_two: TRUE when both sides of the image are powers of two
 *
 * Sets the wrap modes and filters of the texture bound to @target; an image
 * whose size is not a power of two is clamped and filtered without
 * mipmaps.
 */
void lorisk_texture_set_parameters (guint target, LoriskTexture *texture, gboolean is_power_of_two);
/**
 * lorisk_texture_load:
 * @texture: a #LoriskTexture
 * @unit: the texture unit, counted from 0
 *
 * Binds the texture to @unit and, when it needs an update, uploads its
 * image(s).
 */
void lorisk_texture_load (LoriskTexture *texture, gint unit);

/* A texture of six images, one per face of a cube, for environment maps. */
#define LORISK_TYPE_CUBE_TEXTURE (lorisk_cube_texture_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskCubeTexture, lorisk_cube_texture, LORISK, CUBE_TEXTURE, LoriskTexture)

struct _LoriskCubeTextureClass {
  LoriskTextureClass parent_class;
};

/**
 * lorisk_cube_texture_new:
 * @px: the image of the +x face, referenced
 * @nx: the image of the -x face, referenced
 * @py: the image of the +y face, referenced
 * @ny: the image of the -y face, referenced
 * @pz: the image of the +z face, referenced
 * @nz: the image of the -z face, referenced
 *
 * A new cube texture (transfer full) of six pixbufs of the same size, for
 * the +x, -x, +y, -y, +z and -z faces; each is referenced.  NULL (with a
 * critical warning) when one is not a pixbuf.  The array form takes the
 * six in that order.
 *
 * Returns: (transfer full) (nullable): a new texture
 */
LoriskTexture *lorisk_cube_texture_new (
    GdkPixbuf *px, GdkPixbuf *nx, GdkPixbuf *py, GdkPixbuf *ny, GdkPixbuf *pz, GdkPixbuf *nz);
/**
 * lorisk_cube_texture_new_from_array:
 * @images: (array fixed-size=6): the six pixbufs
 *
 * Returns: (transfer full) (nullable): a new texture
 */
LoriskTexture *lorisk_cube_texture_new_from_array (GdkPixbuf **images);

G_END_DECLS

#endif
