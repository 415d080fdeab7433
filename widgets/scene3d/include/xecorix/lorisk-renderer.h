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
/**
 * lorisk_renderer_set_size:
 * @renderer: a #LoriskRenderer
 * @width: the drawing width, in pixels
 * @height: the drawing height, in pixels
 *
 * Sets the drawing size and a viewport covering it.
 */
void lorisk_renderer_set_size (LoriskRenderer *renderer, gint width, gint height);
/**
 * lorisk_renderer_set_viewport:
 * @renderer: a #LoriskRenderer
 * @x: the left edge of the viewport, in pixels
 * @y: the bottom edge of the viewport, in pixels
 * @width: the viewport's width, in pixels
 * @height: the viewport's height, in pixels
 *
 * Sets the viewport (glViewport) in pixels.
 */
void lorisk_renderer_set_viewport (LoriskRenderer *renderer, float x, float y, float width, float height);
/**
 * lorisk_renderer_set_autoclear:
 * @renderer: a #LoriskRenderer
 * @flag: TRUE to clear before each render
 *
 * Whether lorisk_renderer_render() clears before drawing, and which of the
 * colour, depth and stencil buffers it clears then.
 */
void lorisk_renderer_set_autoclear (LoriskRenderer *renderer, gboolean flag);
/**
 * lorisk_renderer_set_autoclear_color:
 * @renderer: a #LoriskRenderer
 * @flag: TRUE to clear the colour buffer when clearing
 */
void lorisk_renderer_set_autoclear_color (LoriskRenderer *renderer, gboolean flag);
/**
 * lorisk_renderer_set_autoclear_depth:
 * @renderer: a #LoriskRenderer
 * @flag: TRUE to clear the depth buffer when clearing
 */
void lorisk_renderer_set_autoclear_depth (LoriskRenderer *renderer, gboolean flag);
/**
 * lorisk_renderer_set_autoclear_stencil:
 * @renderer: a #LoriskRenderer
 * @flag: TRUE to clear the stencil buffer when clearing
 */
void lorisk_renderer_set_autoclear_stencil (LoriskRenderer *renderer, gboolean flag);
/**
 * lorisk_renderer_set_clear_color:
 * @renderer: a #LoriskRenderer
 * @color: the clear colour
 *
 * The colour the colour buffer is cleared to (copied).
 */
void lorisk_renderer_set_clear_color (LoriskRenderer *renderer, const GdkRGBA *color);
/**
 * lorisk_renderer_clear:
 * @renderer: a #LoriskRenderer
 *
 * Does nothing: clearing is done by lorisk_renderer_render().
 */
void lorisk_renderer_clear (LoriskRenderer *renderer);
/**
 * lorisk_renderer_allocate_texture_unit:
 * @renderer: a #LoriskRenderer
 *
 * The next free texture unit; past the GPU's number of units it warns and
 * still returns the next number.
 *
 * Returns: the texture unit, counted from 0
 */
gint lorisk_renderer_allocate_texture_unit (LoriskRenderer *renderer);
/**
 * lorisk_renderer_render:
 * @renderer: a #LoriskRenderer
 * @scene: the scene drawn
 * @camera: the camera the scene is seen by
 * @force_clear: TRUE to clear before drawing even without autoclear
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
