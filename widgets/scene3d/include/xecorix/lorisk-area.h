/* A GTK GL area that shows a scene through a camera with its own renderer;
 * every area showing one scene shares one GL context.  */
#ifndef XECORIX_LORISK_AREA_H
#define XECORIX_LORISK_AREA_H

#include <gtk/gtk.h>
#include <xecorix/lorisk-renderer.h>

G_BEGIN_DECLS

#define LORISK_TYPE_AREA (lorisk_area_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskArea, lorisk_area, LORISK, AREA, GtkGLArea)
struct _LoriskAreaClass {
  GtkGLAreaClass parent_class;
};

GtkWidget *lorisk_area_new (LoriskScene *scene, LoriskCamera *camera);
void lorisk_area_set_scene (LoriskArea *area, LoriskScene *scene);
void lorisk_area_set_camera (LoriskArea *area, LoriskCamera *camera);
LoriskScene *lorisk_area_get_scene (LoriskArea *area);
LoriskCamera *lorisk_area_get_camera (LoriskArea *area);
LoriskRenderer *lorisk_area_get_renderer (LoriskArea *area);

G_END_DECLS

#endif
