// OpenCL images: RGBA images of normalised 8-bit channels, and 2D images
// made from OpenGL textures.
#include "lomurr-private.h"

#include <CL/cl_gl.h>

// Handed to clCreateFromGLTexture as the texture target; with the value defined here, no OpenGL
// header has to be included.
#define LOMURR_GL_TEXTURE_2D 0x0DE1

// The parent instance has to stay first, because GObject casts between LomurrImage and
// LomurrBuffer rely on both starting at the same address. GObject zeroes new instances, which is
// what leaves the unset descriptor fields at 0.
struct _LomurrImage {
  LomurrBuffer parent_instance;

  // type, width, height and depth, the other descriptor fields 0.
  cl_image_desc desc;
  // 0 selects a plain image described by desc; any other value is the OpenGL name of the texture
  // that lomurr_image_create wraps.
  guint gl_texture;
};

namespace {

enum {
  PROP_0,
  PROP_TYPE,
  PROP_WIDTH,
  PROP_HEIGHT,
  PROP_DEPTH,
  PROP_GL_TEXTURE,
};

} // namespace

G_DEFINE_TYPE (LomurrImage, lomurr_image, LOMURR_TYPE_BUFFER)

namespace {

// Stores one size_t property of an image in *field. A failed query is only logged and leaves
// *field as it was, so creation still succeeds with the earlier value.
void
read_image_info (cl_mem image, cl_image_info name, size_t *field)
{
  size_t value = 0;
  GError *error = nullptr;
  if (lomurr_error_check_opencl (clGetImageInfo (image, name, sizeof value, &value, nullptr), &error))
    {
      g_log (nullptr, G_LOG_LEVEL_WARNING, "Failed to obtain OpenCL image property: %s\n", error->message);
      g_error_free (error);
      return;
    }
  *field = value;
}

// Creates the memory object for either kind of image and returns an OpenCL status. The byte size
// is ignored, since the dimensions in desc determine the storage.
cl_int
lomurr_image_create (
    LomurrBuffer *buffer, cl_context context, cl_mem *memory, guint flags, guint64 size, gpointer host_ptr)
{
  (void) size;
  LomurrImage *self = LOMURR_IMAGE (buffer);
  cl_int status;
  if (self->gl_texture != 0)
    {
      // Checked first, so that a context without sharing gives CL_INVALID_OPERATION before the
      // extension's function is called; *memory is not written in that case.
      status = lomurr_context_check_gl_sharing (lomurr_buffer_get_context (buffer));
      if (status != CL_SUCCESS)
        return status;
      *memory = clCreateFromGLTexture (context, flags, LOMURR_GL_TEXTURE_2D, 0, self->gl_texture, &status);
      if (status != CL_SUCCESS)
        return status;
      // The texture determines the dimensions here, so they are read back from the new memory
      // object. A 640x480 texture gives width 640, height 480 and depth 0, because OpenCL reports
      // depth 0 for a 2D image. The properties and lomurr_image_read_all use these values
      // afterwards.
      self->desc.image_type = CL_MEM_OBJECT_IMAGE2D;
      read_image_info (*memory, CL_IMAGE_WIDTH, &self->desc.image_width);
      read_image_info (*memory, CL_IMAGE_HEIGHT, &self->desc.image_height);
      read_image_info (*memory, CL_IMAGE_DEPTH, &self->desc.image_depth);
      return CL_SUCCESS;
    }
  // Four channels of one byte each; the factor 4 in lomurr_image_read_all depends on this. As the
  // row pitch in desc is 0, OpenCL takes the rows at host_ptr as tightly packed, width * 4 bytes
  // apart.
  const cl_image_format format = { CL_RGBA, CL_UNORM_INT8 };
  *memory = clCreateImage (context, flags, &format, &self->desc, host_ptr, &status);
  return status;
}

// Enqueues a read of the whole image into target, which needs room for the number of bytes
// reported through size. When blocking is false, target has to stay valid until the command behind
// event has completed.
cl_int
lomurr_image_read_all (LomurrBuffer *buffer, cl_mem memory, cl_command_queue queue, gpointer target,
    gsize *size, gboolean blocking, cl_uint num_events, const cl_event *events, cl_event *event)
{
  LomurrImage *self = LOMURR_IMAGE (buffer);
  // OpenCL requires a region depth of 1 for a 2D image, while the descriptor may hold 0 there, as
  // it does for textures.
  size_t depth = self->desc.image_type == CL_MEM_OBJECT_IMAGE2D ? 1 : self->desc.image_depth;
  const size_t origin[3] = { 0, 0, 0 };
  const size_t region[3] = { self->desc.image_width, self->desc.image_height, depth };
  // Written before the read is enqueued, so it is set even if that fails. A 640x480 2D image gives
  // 640 * 480 * 4 * 1 = 1228800 bytes. The two zero pitches in the call below make the rows in
  // target contiguous, in line with this figure.
  if (size != nullptr)
    *size = self->desc.image_width * self->desc.image_height * 4 * depth;
  return clEnqueueReadImage (
      queue, memory, blocking ? CL_TRUE : CL_FALSE, origin, region, 0, 0, target, num_events, events, event);
}

} // namespace

static void
lomurr_image_init (LomurrImage *self)
{
  (void) self;
}

// The properties are construct-only, so this runs while the object is being constructed, and the
// values are in place by the time lomurr_image_create reads them.
static void
lomurr_image_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LomurrImage *self = LOMURR_IMAGE (object);
  switch (id)
    {
    case PROP_TYPE:
      self->desc.image_type = g_value_get_uint (value);
      break;
    case PROP_WIDTH:
      self->desc.image_width = g_value_get_uint64 (value);
      break;
    case PROP_HEIGHT:
      self->desc.image_height = g_value_get_uint64 (value);
      break;
    case PROP_DEPTH:
      self->desc.image_depth = g_value_get_uint64 (value);
      break;
    case PROP_GL_TEXTURE:
      self->gl_texture = g_value_get_uint (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lomurr_image_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LomurrImage *self = LOMURR_IMAGE (object);
  switch (id)
    {
    case PROP_TYPE:
      g_value_set_uint (value, self->desc.image_type);
      break;
    case PROP_WIDTH:
      g_value_set_uint64 (value, self->desc.image_width);
      break;
    case PROP_HEIGHT:
      g_value_set_uint64 (value, self->desc.image_height);
      break;
    case PROP_DEPTH:
      g_value_set_uint64 (value, self->desc.image_depth);
      break;
    case PROP_GL_TEXTURE:
      g_value_set_uint (value, self->gl_texture);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lomurr_image_class_init (LomurrImageClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = lomurr_image_set_property;
  object_class->get_property = lomurr_image_get_property;
  LomurrBufferClass *buffer_class = LOMURR_BUFFER_CLASS (klass);
  // These overrides let code that holds a LomurrBuffer create and read an image through the class
  // structure, without knowing its type.
  buffer_class->create = lomurr_image_create;
  buffer_class->read_all = lomurr_image_read_all;

  const GParamFlags flags
      = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, PROP_TYPE,
      g_param_spec_uint (
          "type", "Image type", "The type of the image (1D, 2D, 3D, etc)", 0, G_MAXUINT, 0, flags));
  g_object_class_install_property (object_class, PROP_WIDTH,
      g_param_spec_uint64 ("width", "Width", "The width of the image, in pixels", 0, G_MAXUINT64, 0, flags));
  g_object_class_install_property (object_class, PROP_HEIGHT,
      g_param_spec_uint64 (
          "height", "Height", "The height of the image, in pixels", 0, G_MAXUINT64, 0, flags));
  g_object_class_install_property (object_class, PROP_DEPTH,
      g_param_spec_uint64 ("depth", "Depth", "The depth of the image, in pixels", 0, G_MAXUINT64, 0, flags));
  g_object_class_install_property (object_class, PROP_GL_TEXTURE,
      g_param_spec_uint (
          "gl-texture", "GL Texture", "The GL texture associated with this image", 0, G_MAXUINT, 0, flags));
}

LomurrImage *
lomurr_image_new (LomurrContext *context, guint flags, gpointer host_ptr, guint type, guint64 width,
    guint64 height, guint64 depth)
{
  g_return_val_if_fail (LOMURR_IS_CONTEXT (context), nullptr);
  // The context, flags and host-ptr properties are inherited from the buffer class, as is
  // GInitable. The arguments are variadic, so each one must have exactly the width of its
  // property: guint64 for the dimensions, guint for type and flags. A failed initialisation gives
  // NULL.
  return LOMURR_IMAGE (
      g_initable_new (LOMURR_TYPE_IMAGE, nullptr, lomurr_error_prepare (), "context", context, "flags", flags,
          "host-ptr", host_ptr, "type", type, "width", width, "height", height, "depth", depth, NULL));
}

LomurrImage *
lomurr_image_new_from_gl_texture (LomurrContext *context, guint flags, guint texture)
{
  g_return_val_if_fail (LOMURR_IS_CONTEXT (context), nullptr);
  // Type and dimensions are left out and start at 0; lomurr_image_create fills them in from the
  // texture.
  return LOMURR_IMAGE (g_initable_new (LOMURR_TYPE_IMAGE, nullptr, lomurr_error_prepare (), "context",
      context, "flags", flags, "gl-texture", texture, NULL));
}

// Only the texture's OpenGL name is kept and no reference to cogl_texture is taken, so the caller
// has to keep the texture alive as long as the image is used.
LomurrImage *
lomurr_image_new_from_cogl_texture (LomurrContext *context, guint flags, CoglTexture *cogl_texture)
{
  g_return_val_if_fail (LOMURR_IS_CONTEXT (context), nullptr);
  g_return_val_if_fail (cogl_texture != nullptr, nullptr);
  guint texture = 0;
  // Name 0 is refused as well, because lomurr_image_create would take it for a plain image and use
  // the empty descriptor.
  if (!cogl_texture_get_gl_texture (cogl_texture, &texture, nullptr) || texture == 0)
    {
      lomurr_error_check_opencl_internal (CL_INVALID_GL_OBJECT);
      return nullptr;
    }
  return lomurr_image_new_from_gl_texture (context, flags, texture);
}
