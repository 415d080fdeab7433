/* OpenCL images: RGBA images of 8-bit channels, and images made from
 * OpenGL textures and Cogl textures. */
#ifndef XEYORIC_LOMURR_IMAGE_H
#define XEYORIC_LOMURR_IMAGE_H

#include <xeyoric/lomurr-types.h>
#include <cogl/cogl.h>

G_BEGIN_DECLS

/**
 * lomurr_image_new:
 * @context: the context the image is made in
 * @flags: the CL_MEM_* flags of the image
 * @host_ptr: host memory of the image's size that CL_MEM_USE_HOST_PTR or CL_MEM_COPY_HOST_PTR in @flags
 *   names, else NULL
 * @type: the CL_MEM_OBJECT_IMAGE* type
 * @width: the width, in pixels
 * @height: the height, in pixels (1 for a one-dimensional image)
 * @depth: the depth, in pixels (1 for an image that is not three-dimensional)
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
 * @context: a context made with OpenGL sharing
 * @flags: the CL_MEM_* access flags of the image
 * @texture: the name of the OpenGL texture
 *
 * Returns: (transfer full) (nullable): the new image, or NULL
 */
LomurrImage *lomurr_image_new_from_gl_texture (LomurrContext *context, guint flags, guint texture);
/**
 * lomurr_image_new_from_cogl_texture:
 * @context: a context made with OpenGL sharing
 * @flags: the CL_MEM_* access flags of the image
 * @cogl_texture: the Cogl texture whose OpenGL texture is shared
 *
 * Returns: (transfer full) (nullable): the new image, or NULL
 */
LomurrImage *lomurr_image_new_from_cogl_texture (
    LomurrContext *context, guint flags, CoglTexture *cogl_texture);

G_END_DECLS

#endif
