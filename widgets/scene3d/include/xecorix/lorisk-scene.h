/* The root node a renderer draws: it follows its subtree to know which
 * nodes still need GPU buffers, which must give them up, and which nodes
 * are lights.  */
#ifndef XECORIX_LORISK_SCENE_H
#define XECORIX_LORISK_SCENE_H

#include <xecorix/lorisk-object.h>

G_BEGIN_DECLS

#define LORISK_TYPE_SCENE (lorisk_scene_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskScene, lorisk_scene, LORISK, SCENE, LoriskObject)

struct _LoriskSceneClass {
  LoriskObjectClass parent_class;
};

LoriskScene *lorisk_scene_new (void);
GList *lorisk_scene_get_lights (LoriskScene *scene);
void lorisk_scene_realize_objects (LoriskScene *scene);
LoriskMaterial *lorisk_scene_get_override_material (LoriskScene *scene);
void lorisk_scene_set_context (LoriskScene *scene, GdkGLContext *context);
GdkGLContext *lorisk_scene_get_context (LoriskScene *scene);

G_END_DECLS

#endif
