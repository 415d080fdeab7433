/* A GTK GL area that shows a scene through a camera with its own renderer;
 * every area showing one scene shares one GL context.  */
#ifndef XECORIX_LORISK_AREA_H
#define XECORIX_LORISK_AREA_H

#include <gtk/gtk.h>
#include <xecorix/lorisk-renderer.h>

G_BEGIN_DECLS

/* The area adds no class methods of its own. */
#define LORISK_TYPE_AREA (lorisk_area_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskArea, lorisk_area, LORISK, AREA, GtkGLArea)
struct _LoriskAreaClass {
  GtkGLAreaClass parent_class;
};

/**
 * lorisk_area_new:
 * @scene: (nullable): the scene, or NULL
 * @camera: (nullable): the camera, or NULL
 *
 * A GL area (floating, like any widget) with a depth buffer that draws
 * @scene as seen by @camera (both may be NULL; the area references them).
 * It makes its renderer when realized, with the scene's GL context if the
 * scene already has one, and frees it when unrealized; it draws only with
 * a renderer, a scene and a camera.  Use it from the GTK main thread.
 *
 * Returns: (transfer floating): a new widget
 */
GtkWidget *lorisk_area_new (LoriskScene *scene, LoriskCamera *camera);
/**
 * lorisk_area_set_scene:
 * @area: a #LoriskArea
 * @scene: (nullable): the scene, or NULL
 *
 * Replace the scene or camera drawn (referenced; NULL for none).
 */
void lorisk_area_set_scene (LoriskArea *area, LoriskScene *scene);
/**
 * lorisk_area_set_camera:
 * @area: a #LoriskArea
 * @camera: (nullable): the camera, or NULL
 */
void lorisk_area_set_camera (LoriskArea *area, LoriskCamera *camera);
/**
 * lorisk_area_get_scene:
 * @area: a #LoriskArea
 *
 * The scene, camera and renderer (transfer none, owned by the area); the
 * renderer is NULL while the area is not realized or its GL context
 * failed.
 *
 * Returns: (transfer none) (nullable): the scene
 */
LoriskScene *lorisk_area_get_scene (LoriskArea *area);
/**
 * lorisk_area_get_camera:
 * @area: a #LoriskArea
 *
 * Returns: (transfer none) (nullable): the camera
 */
LoriskCamera *lorisk_area_get_camera (LoriskArea *area);
/**
 * lorisk_area_get_renderer:
 * @area: a #LoriskArea
 *
 * Returns: (transfer none) (nullable): the renderer
 */
LoriskRenderer *lorisk_area_get_renderer (LoriskArea *area);

G_END_DECLS

#endif
