/* What the view's and the display operation's tests share: GEGL started on
 * a private module folder, a small buffer source of the tests' own, images
 * of known colours and ways to run the main context until it is idle. */
#ifndef IMAGE_VIEW_TEST_SUPPORT_H
#define IMAGE_VIEW_TEST_SUPPORT_H

#include <cairo.h>
#include <gegl-plugin.h>
#include <gegl.h>
#include <glib/gstdio.h>
#include <operation/gegl-operation-source.h>

#include "main-loop.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace image_view_testing {

/* GEGL's own "gegl:buffer-source" lives in a module that also holds
   GEGL's display operations, which these tests keep out of the process.
   This stand-in gives the graphs a source under the same name: it shows
   its "buffer" property, bounded by the buffer's extent. */
struct TestBufferSource {
  GeglOperationSource parent_instance;
  GeglBuffer *buffer;
};

struct TestBufferSourceClass {
  GeglOperationSourceClass parent_class;
};

inline gpointer test_buffer_source_parent = nullptr;

inline void
test_buffer_source_set_property (GObject *object, guint, const GValue *value, GParamSpec *)
{
  auto *self = reinterpret_cast<TestBufferSource *> (object);
  GeglRectangle changed = { 0, 0, 0, 0 };
  if (self->buffer != nullptr)
    changed = *gegl_buffer_get_extent (self->buffer);
  g_clear_object (&self->buffer);
  self->buffer = static_cast<GeglBuffer *> (g_value_dup_object (value));
  if (self->buffer != nullptr)
    gegl_rectangle_bounding_box (&changed, &changed, gegl_buffer_get_extent (self->buffer));
  /* GEGL leaves buffer properties to the operation: it tells the graph. */
  GeglOperation *operation = GEGL_OPERATION (object);
  if (operation->node != nullptr)
    gegl_operation_invalidate (operation, &changed, TRUE);
}

inline void
test_buffer_source_get_property (GObject *object, guint, GValue *value, GParamSpec *)
{
  g_value_set_object (value, reinterpret_cast<TestBufferSource *> (object)->buffer);
}

inline void
test_buffer_source_dispose (GObject *object)
{
  g_clear_object (&reinterpret_cast<TestBufferSource *> (object)->buffer);
  G_OBJECT_CLASS (test_buffer_source_parent)->dispose (object);
}

inline GeglRectangle
test_buffer_source_bounding_box (GeglOperation *operation)
{
  auto *self = reinterpret_cast<TestBufferSource *> (operation);
  GeglRectangle none = { 0, 0, 0, 0 };
  return self->buffer != nullptr ? *gegl_buffer_get_extent (self->buffer) : none;
}

inline void
test_buffer_source_prepare (GeglOperation *operation)
{
  gegl_operation_set_format (operation, "output", babl_format ("R'G'B'A float"));
}

inline gboolean
test_buffer_source_process (GeglOperation *operation, GeglBuffer *output, const GeglRectangle *roi, gint)
{
  auto *self = reinterpret_cast<TestBufferSource *> (operation);
  if (self->buffer != nullptr)
    gegl_buffer_copy (self->buffer, roi, GEGL_ABYSS_NONE, output, roi);
  return TRUE;
}

inline void
test_buffer_source_class_init (gpointer klass, gpointer)
{
  test_buffer_source_parent = g_type_class_peek_parent (klass);
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  GeglOperationClass *operation_class = GEGL_OPERATION_CLASS (klass);
  object_class->set_property = test_buffer_source_set_property;
  object_class->get_property = test_buffer_source_get_property;
  object_class->dispose = test_buffer_source_dispose;
  operation_class->get_bounding_box = test_buffer_source_bounding_box;
  operation_class->prepare = test_buffer_source_prepare;
  operation_class->threaded = FALSE;
  GEGL_OPERATION_SOURCE_CLASS (klass)->process = test_buffer_source_process;
  g_object_class_install_property (object_class, 1,
      g_param_spec_object ("buffer", "Buffer", "The buffer shown", GEGL_TYPE_BUFFER, G_PARAM_READWRITE));
  gegl_operation_class_set_keys (operation_class, "name", "gegl:buffer-source", "categories", "programming",
      "description", "test stand-in", nullptr);
}

/* Starts GEGL with a module folder of links to @modules only: GEGL's core
   module (the pass-through "gegl:nop" and the graph's plumbing, no
   display) and whatever the test names besides. */
inline void
init_gegl (const std::vector<std::string> &modules)
{
  gchar *dir = g_dir_make_tmp ("image-view-gegl-XXXXXX", nullptr);
  std::vector<std::string> all = modules;
  all.push_back (IMAGE_VIEW_SYSTEM_GEGL_MODULE_DIR "/gegl-core.so");
  static std::vector<std::string> links;
  for (const std::string &module : all)
    {
      gchar *base = g_path_get_basename (module.c_str ());
      links.push_back (std::string (dir) + "/" + base);
      g_free (base);
      if (symlink (module.c_str (), links.back ().c_str ()) != 0)
        g_error ("cannot link %s", module.c_str ());
    }
  g_setenv ("GEGL_PATH", dir, TRUE);
  links.push_back (dir);
  g_free (dir);
  gegl_init (nullptr, nullptr);
  /* GEGL may load a module again whenever its types are used: the folder
     goes when the program ends (the links first, then the folder). */
  std::atexit ([] {
    for (const std::string &path : links)
      g_remove (path.c_str ());
  });

  const GTypeInfo info = {
    sizeof (TestBufferSourceClass),
    nullptr,
    nullptr,
    test_buffer_source_class_init,
    nullptr,
    nullptr,
    sizeof (TestBufferSource),
    0,
    nullptr,
    nullptr,
  };
  GType type = g_type_register_static (
      GEGL_TYPE_OPERATION_SOURCE, "ImageViewTestBufferSource", &info, GTypeFlags (0));
  g_type_class_unref (g_type_class_ref (type));
}

struct Rgba {
  double r, g, b, a;
};

/* A buffer over @extent whose pixels left of @split (in model x) are
   @left and the others @right. */
inline GeglBuffer *
two_colour_buffer (GeglRectangle extent, int split, Rgba left, Rgba right)
{
  GeglBuffer *buffer = gegl_buffer_new (&extent, babl_format ("R'G'B'A float"));
  std::vector<float> pixels (size_t (extent.width) * size_t (extent.height) * 4);
  for (int y = 0; y < extent.height; y++)
    for (int x = 0; x < extent.width; x++)
      {
        const Rgba &c = extent.x + x < split ? left : right;
        float *p = &pixels[(size_t (y) * extent.width + x) * 4];
        p[0] = float (c.r);
        p[1] = float (c.g);
        p[2] = float (c.b);
        p[3] = float (c.a);
      }
  gegl_buffer_set (buffer, &extent, 0, babl_format ("R'G'B'A float"), pixels.data (), GEGL_AUTO_ROWSTRIDE);
  return buffer;
}

inline GeglBuffer *
solid_buffer (GeglRectangle extent, Rgba colour)
{
  return two_colour_buffer (extent, extent.x, colour, colour);
}

/* A buffer source node showing @buffer: a new node of the caller's, or a
   child that @graph owns when one is given. */
inline GeglNode *
buffer_source (GeglBuffer *buffer, GeglNode *graph = nullptr)
{
  if (graph != nullptr)
    return gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", buffer, nullptr);
  GeglNode *node = gegl_node_new ();
  gegl_node_set (node, "operation", "gegl:buffer-source", "buffer", buffer, nullptr);
  return node;
}

/* A buffer source node over @extent, red left of @split and blue from
   there; a child of @graph when one is given. */
inline GeglNode *
red_blue_source (GeglRectangle extent, int split, GeglNode *graph = nullptr)
{
  GeglBuffer *buffer = two_colour_buffer (extent, split, { 1, 0, 0, 1 }, { 0, 0, 1, 1 });
  GeglNode *node = buffer_source (buffer, graph);
  g_object_unref (buffer);
  return node;
}

/* Cairo's premultiplied native-endian ARGB words of the colours used. */
inline constexpr uint32_t red = 0xffff0000;
inline constexpr uint32_t blue = 0xff0000ff;
inline constexpr uint32_t green = 0xff00ff00;
inline constexpr uint32_t clear = 0x00000000;

inline uint32_t
pixel_at (cairo_surface_t *surface, int x, int y)
{
  cairo_surface_flush (surface);
  const unsigned char *data = cairo_image_surface_get_data (surface);
  const int stride = cairo_image_surface_get_stride (surface);
  return *reinterpret_cast<const uint32_t *> (data + size_t (y) * stride + size_t (x) * 4);
}

/* Runs the default main context until nothing is pending; false when it
   is still busy after many rounds. */
inline bool
drain ()
{
  for (int i = 0; i < 100000; i++)
    if (!g_main_context_iteration (nullptr, FALSE))
      return true;
  return false;
}

/* Runs the default main context until @done holds, sleeping a little
   whenever nothing is pending; false when it still does not hold after
   many rounds. */
template <typename Pred>
bool
settle (Pred done)
{
  return poll_until (done, 10000);
}

} // namespace image_view_testing

#endif
