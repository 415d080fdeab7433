/* Draws a scene as a camera sees it into the current GL context.  A
 * renderer belongs to the context that was current when it was made.  */
#ifndef XECORIX_LORISK_RENDERER_H
#define XECORIX_LORISK_RENDERER_H

#include <xecorix/lorisk-scene.h>
#include <xecorix/lorisk-camera.h>
#include <xecorix/lorisk-light.h>

G_BEGIN_DECLS

#define LORISK_TYPE_RENDERER (lorisk_renderer_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskRenderer, lorisk_renderer, LORISK, RENDERER, GObject)
struct _LoriskRendererClass {
  GObjectClass parent_class;
};

LoriskRenderer *lorisk_renderer_new (void);
void lorisk_renderer_set_size (LoriskRenderer *renderer, gint width, gint height);
void lorisk_renderer_set_viewport (LoriskRenderer *renderer, float x, float y, float width, float height);
void lorisk_renderer_set_autoclear (LoriskRenderer *renderer, gboolean flag);
void lorisk_renderer_set_autoclear_color (LoriskRenderer *renderer, gboolean flag);
void lorisk_renderer_set_autoclear_depth (LoriskRenderer *renderer, gboolean flag);
void lorisk_renderer_set_autoclear_stencil (LoriskRenderer *renderer, gboolean flag);
void lorisk_renderer_set_clear_color (LoriskRenderer *renderer, const GdkRGBA *color);
void lorisk_renderer_clear (LoriskRenderer *renderer);
gint lorisk_renderer_allocate_texture_unit (LoriskRenderer *renderer);
void lorisk_renderer_render (
    LoriskRenderer *renderer, LoriskScene *scene, LoriskCamera *camera, gboolean force_clear);

G_END_DECLS

#endif
