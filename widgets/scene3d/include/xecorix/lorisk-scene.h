/* The root node a renderer draws: it follows its subtree to know which
 * nodes still need GPU buffers, which must give them up, and which nodes
 * are lights.  */
#ifndef XECORIX_LORISK_SCENE_H
#define XECORIX_LORISK_SCENE_H

#include <xecorix/lorisk-object.h>

G_BEGIN_DECLS

/* The scene class adds no methods of its own. */
#define LORISK_TYPE_SCENE (lorisk_scene_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskScene, lorisk_scene, LORISK, SCENE, LoriskObject)

struct _LoriskSceneClass {
  LoriskObjectClass parent_class;
};

/**
 * lorisk_scene_new:
 *
 * A new empty scene (floating, like every LoriskObject: the first holder
 * sinks it), the root object that renderers draw.
 * Scenes, like every object here, are used from the GTK main thread, with
 * the scene's GL context current for what touches GL.
 *
 * Returns: (transfer floating): a new scene
 */
LoriskScene *lorisk_scene_new (void);
/**
 * lorisk_scene_get_lights:
 * @scene: a #LoriskScene
 *
 * The lights among the scene's descendants (transfer none: the list and
 * the lights belong to the scene; it changes as objects are added).
 *
 * Returns: (transfer none) (nullable) (element-type LoriskLight): the lights
 */
GList *lorisk_scene_get_lights (LoriskScene *scene);
/**
 * lorisk_scene_realize_objects:
 * @scene: a #LoriskScene
 *
 * Realizes the objects added to the scene and unrealizes (then drops) the
 * objects removed since the last call; the renderer calls it before each
 * frame with the scene's GL context current.
 */
void lorisk_scene_realize_objects (LoriskScene *scene);
/**
 * lorisk_scene_get_override_material:
 * @scene: a #LoriskScene
 *
 * The material that replaces every object's when drawing; always NULL
 * (transfer none).
 *
 * Returns: (transfer none) (nullable): the override material
 */
LoriskMaterial *lorisk_scene_get_override_material (LoriskScene *scene);
/**
 * lorisk_scene_set_context:
 * @scene: a #LoriskScene
 * @context: (nullable): the context, or NULL
 *
 * Counts the users of the one GL context the scene's objects live in: a
 * context takes a use (the first one sets and references it; a different
 * context is refused with a warning), NULL gives one back and the last
 * drops the context.  get_context returns it (transfer none) or NULL.
 */
void lorisk_scene_set_context (LoriskScene *scene, GdkGLContext *context);
/**
 * lorisk_scene_get_context:
 * @scene: a #LoriskScene
 *
 * Returns: (transfer none) (nullable): the GL context
 */
GdkGLContext *lorisk_scene_get_context (LoriskScene *scene);

G_END_DECLS

#endif
