/* Draws a scene as a camera sees it into the current GL context.  A
 * renderer belongs to the context that was current when it was made.  */
#ifndef XECORIX_LORISK_RENDERER_H
#define XECORIX_LORISK_RENDERER_H

#include <xecorix/lorisk-scene.h>
#include <xecorix/lorisk-camera.h>
#include <xecorix/lorisk-light.h>

G_BEGIN_DECLS

/* The renderer class adds no methods of its own. */
#define LORISK_TYPE_RENDERER (lorisk_renderer_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskRenderer, lorisk_renderer, LORISK, RENDERER, GObject)
struct _LoriskRendererClass {
  GObjectClass parent_class;
};

/**
 * lorisk_renderer_new:
 *
 * A renderer draws scenes with OpenGL in the current GL context: make the
 * context current before each call (a LoriskArea makes its own renderer
 * and does that).  Not thread-safe.
 *
 * A new renderer (transfer full); it sets the context's default state
 * (depth test, back-face culling, alpha blending, black clear colour) and
 * binds a vertex-array object of its own.
 *
 * Returns: (transfer full): a new renderer
 */
LoriskRenderer *lorisk_renderer_new (void);
/* Sets the drawing size and a viewport covering it. */
void lorisk_renderer_set_size (LoriskRenderer *renderer, gint width, gint height);
/* Sets the viewport (glViewport) in pixels. */
void lorisk_renderer_set_viewport (LoriskRenderer *renderer, float x, float y, float width, float height);
/* Whether lorisk_renderer_render() clears before drawing, and which of the
 * colour, depth and stencil buffers it clears then. */
void lorisk_renderer_set_autoclear (LoriskRenderer *renderer, gboolean flag);
void lorisk_renderer_set_autoclear_color (LoriskRenderer *renderer, gboolean flag);
void lorisk_renderer_set_autoclear_depth (LoriskRenderer *renderer, gboolean flag);
void lorisk_renderer_set_autoclear_stencil (LoriskRenderer *renderer, gboolean flag);
/**
 * lorisk_renderer_set_clear_color:
 *
 * The colour the colour buffer is cleared to (copied).
 */
void lorisk_renderer_set_clear_color (LoriskRenderer *renderer, const GdkRGBA *color);
/* Does nothing: clearing is done by lorisk_renderer_render(). */
void lorisk_renderer_clear (LoriskRenderer *renderer);
/* The next free texture unit; past the GPU's number of units it warns and
 * still returns the next number. */
gint lorisk_renderer_allocate_texture_unit (LoriskRenderer *renderer);
/**
 * lorisk_renderer_render:
 *
 * Draws @scene as seen by @camera: updates the world matrices, realizes
 * objects added since the last frame, culls against the camera's frustum,
 * clears when autoclear or @force_clear asks for it, then draws the opaque
 * objects and then the transparent ones.
 */
void lorisk_renderer_render (
    LoriskRenderer *renderer, LoriskScene *scene, LoriskCamera *camera, gboolean force_clear);

G_END_DECLS

#endif
