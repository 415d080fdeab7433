// The GL area that shows a scene.
#include "lorisk-private.h"

// Shows one scene through one camera inside a GtkGLArea. Realizing the widget creates the GL
// context and then a renderer, which later gets the new size on a resize and the scene and camera
// on a render. Scene and camera are held by reference, while the renderer lives from realize to
// unrealize and is null otherwise. The context is shared through the scene: the area stores it
// there on creation, reuses one it finds there, and clears it when unrealizing.
typedef struct {
  LoriskRenderer *renderer;
  LoriskScene *scene;
  LoriskCamera *camera;
} LoriskAreaPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LoriskArea, lorisk_area, GTK_TYPE_GL_AREA)

#define PRIV(a) ((LoriskAreaPrivate *) lorisk_area_get_instance_private (LORISK_AREA (a)))

enum {
  // GObject reserves property id 0, so slot 0 of area_props stays null.
  PROP_0,
  PROP_SCENE,
  PROP_CAMERA,
  PROP_RENDERER,
  N_PROPS
};
static GParamSpec *area_props[N_PROPS];

static void
lorisk_area_realize (GtkWidget *widget)
{
  // The parent goes first: it creates the context, through lorisk_area_create_context, that is
  // made current next.
  GTK_WIDGET_CLASS (lorisk_area_parent_class)->realize (widget);
  gtk_gl_area_make_current (GTK_GL_AREA (widget));
  // Without a usable context the renderer stays null, and the resize and render handlers skip it.
  if (gtk_gl_area_get_error (GTK_GL_AREA (widget)) != nullptr)
    return;
  PRIV (widget)->renderer = lorisk_renderer_new ();
}

static void
lorisk_area_unrealize (GtkWidget *widget)
{
  LoriskAreaPrivate *priv = PRIV (widget);
  // Cleared so that a later realize creates a fresh context instead of picking up this one.
  if (priv->scene != nullptr)
    lorisk_scene_set_context (priv->scene, nullptr);
  if (priv->renderer != nullptr)
    {
      // The renderer's GL objects belong to this context.
      gtk_gl_area_make_current (GTK_GL_AREA (widget));
      g_clear_object (&priv->renderer);
    }
  // Last, because the parent gives up the context that freeing the renderer needs.
  GTK_WIDGET_CLASS (lorisk_area_parent_class)->unrealize (widget);
}

// The shaders are GLSL 1.20.  The GL area's own context is a desktop core
// profile (3.2 or later); Mesa compiles "#version 120" shaders in such a
// context, and the renderer binds the vertex-array object a core profile
// needs when it is made.  Where a driver refuses 1.20 shaders in a core
// profile, GTK makes a compatibility context when GDK_GL=legacy is set.
static GdkGLContext *
lorisk_area_create_context (GtkGLArea *area)
{
  LoriskAreaPrivate *priv = PRIV (area);
  GdkGLContext *context = nullptr;
  // The extra reference is for the caller, which owns what this handler returns. Two areas showing
  // one scene thus get the same context, and GL objects made in it can serve both.
  if (priv->scene != nullptr && lorisk_scene_get_context (priv->scene) != nullptr)
    context = GDK_GL_CONTEXT (g_object_ref (lorisk_scene_get_context (priv->scene)));
  else
    context = GTK_GL_AREA_CLASS (lorisk_area_parent_class)->create_context (area);
  if (priv->scene != nullptr && context != nullptr)
    lorisk_scene_set_context (priv->scene, context);
  return context;
}

static void
lorisk_area_resize (GtkGLArea *area, int width, int height)
{
  // GtkGLArea's own handler sets the GL viewport, so it has to run as well.
  if (GTK_GL_AREA_CLASS (lorisk_area_parent_class)->resize != nullptr)
    GTK_GL_AREA_CLASS (lorisk_area_parent_class)->resize (area, width, height);
  if (PRIV (area)->renderer != nullptr)
    lorisk_renderer_set_size (PRIV (area)->renderer, width, height);
}

static gboolean
lorisk_area_render (GtkGLArea *area, GdkGLContext *)
{
  LoriskAreaPrivate *priv = PRIV (area);
  if (priv->renderer != nullptr && priv->scene != nullptr && priv->camera != nullptr)
    lorisk_renderer_render (priv->renderer, priv->scene, priv->camera, FALSE);
  // TRUE ends the emission of the render signal, even when a missing renderer, scene or camera
  // meant that nothing was drawn.
  return TRUE;
}

static void
lorisk_area_dispose (GObject *gobject)
{
  // Dispose can run more than once; g_clear_object nulls the pointers, so a second run finds
  // nothing to release.
  g_clear_object (&PRIV (gobject)->scene);
  g_clear_object (&PRIV (gobject)->camera);
  G_OBJECT_CLASS (lorisk_area_parent_class)->dispose (gobject);
}

static void
lorisk_area_set_property (GObject *gobject, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case PROP_SCENE:
      lorisk_area_set_scene (LORISK_AREA (gobject), (LoriskScene *) g_value_get_object (value));
      break;
    case PROP_CAMERA:
      lorisk_area_set_camera (LORISK_AREA (gobject), (LoriskCamera *) g_value_get_object (value));
      break;
    default:
      // "renderer" included: it cannot be written.
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
lorisk_area_get_property (GObject *gobject, guint prop_id, GValue *value, GParamSpec *pspec)
{
  LoriskAreaPrivate *priv = PRIV (gobject);
  switch (prop_id)
    {
    case PROP_SCENE:
      g_value_set_object (value, priv->scene);
      break;
    case PROP_CAMERA:
      g_value_set_object (value, priv->camera);
      break;
    case PROP_RENDERER:
      g_value_set_object (value, priv->renderer);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
lorisk_area_class_init (LoriskAreaClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  GtkWidgetClass *widget_class = GTK_WIDGET_CLASS (klass);
  GtkGLAreaClass *area_class = GTK_GL_AREA_CLASS (klass);
  gobject_class->dispose = lorisk_area_dispose;
  gobject_class->set_property = lorisk_area_set_property;
  gobject_class->get_property = lorisk_area_get_property;
  widget_class->realize = lorisk_area_realize;
  widget_class->unrealize = lorisk_area_unrealize;
  area_class->create_context = lorisk_area_create_context;
  area_class->resize = lorisk_area_resize;
  area_class->render = lorisk_area_render;
  auto flags = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  area_props[PROP_SCENE] = g_param_spec_object ("scene", "Scene", nullptr, LORISK_TYPE_SCENE, flags);
  area_props[PROP_CAMERA] = g_param_spec_object ("camera", "Camera", nullptr, LORISK_TYPE_CAMERA, flags);
  area_props[PROP_RENDERER]
      = g_param_spec_object ("renderer", "Renderer", nullptr, LORISK_TYPE_RENDERER, flags);
  g_object_class_install_properties (gobject_class, N_PROPS, area_props);
}

static void
lorisk_area_init (LoriskArea *)
{
}

extern "C" {

GtkWidget *
lorisk_area_new (LoriskScene *scene, LoriskCamera *camera)
{
  // Scene and camera arrive through the setters, which add their own references, so the caller
  // keeps its own. Either may be null. GtkGLArea has no depth buffer unless asked for one.
  return GTK_WIDGET (
      g_object_new (LORISK_TYPE_AREA, "has-depth-buffer", TRUE, "scene", scene, "camera", camera, nullptr));
}

void
lorisk_area_set_scene (LoriskArea *area, LoriskScene *scene)
{
  g_return_if_fail (LORISK_IS_AREA (area));
  LoriskAreaPrivate *priv = PRIV (area);
  if (priv->scene == scene)
    return;
  // The new reference is taken before the old one is dropped, so a scene kept alive through the
  // old one cannot vanish in between.
  if (scene != nullptr)
    g_object_ref (scene);
  g_clear_object (&priv->scene);
  priv->scene = scene;
  g_object_notify_by_pspec (G_OBJECT (area), area_props[PROP_SCENE]);
}

void
lorisk_area_set_camera (LoriskArea *area, LoriskCamera *camera)
{
  g_return_if_fail (LORISK_IS_AREA (area));
  LoriskAreaPrivate *priv = PRIV (area);
  if (priv->camera == camera)
    return;
  // Same order as for the scene. A null camera is accepted and makes lorisk_area_render draw
  // nothing.
  if (camera != nullptr)
    g_object_ref (camera);
  g_clear_object (&priv->camera);
  priv->camera = camera;
  g_object_notify_by_pspec (G_OBJECT (area), area_props[PROP_CAMERA]);
}

LoriskScene *
lorisk_area_get_scene (LoriskArea *area)
{
  g_return_val_if_fail (LORISK_IS_AREA (area), NULL);
  // Borrowed: take a reference to keep it beyond the next scene change.
  return PRIV (area)->scene;
}

LoriskCamera *
lorisk_area_get_camera (LoriskArea *area)
{
  g_return_val_if_fail (LORISK_IS_AREA (area), NULL);
  return PRIV (area)->camera;
}

LoriskRenderer *
lorisk_area_get_renderer (LoriskArea *area)
{
  g_return_val_if_fail (LORISK_IS_AREA (area), NULL);
  // Also borrowed, and null before realize and after unrealize.
  return PRIV (area)->renderer;
}
}
