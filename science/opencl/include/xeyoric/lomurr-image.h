/* OpenCL images: RGBA images of 8-bit channels, and images made from
 * OpenGL textures and Cogl textures. */
#ifndef XEYORIC_LOMURR_IMAGE_H
#define XEYORIC_LOMURR_IMAGE_H

#include <xeyoric/lomurr-types.h>
#include <cogl/cogl.h>

G_BEGIN_DECLS

/**
 * lomurr_image_new:
 *
 * New images (unref them); NULL on failure with the error in the
 * last-error slot.
 *
 * Returns: (transfer full) (nullable): the new image, or NULL
 */
LomurrImage *lomurr_image_new (LomurrContext *context, guint flags, gpointer host_ptr, guint type,
    guint64 width, guint64 height, guint64 depth);
/**
 * lomurr_image_new_from_gl_texture:
 *
 * Returns: (transfer full) (nullable): the new image, or NULL
 */
LomurrImage *lomurr_image_new_from_gl_texture (LomurrContext *context, guint flags, guint texture);
/**
 * lomurr_image_new_from_cogl_texture:
 *
 * Returns: (transfer full) (nullable): the new image, or NULL
 */
LomurrImage *lomurr_image_new_from_cogl_texture (
    LomurrContext *context, guint flags, CoglTexture *cogl_texture);

G_END_DECLS

#endif
