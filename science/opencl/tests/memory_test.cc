// Buffers and images on the CPU device: transfers, whole-object reads,
// creation errors, and the memory objects shared with OpenGL, which the
// CPU device does not offer.
#include "lomurr-test.h"

#include <cstdint>
#include <numeric>

namespace {

// Sends known bytes through buffers and images on the CPU queue and compares what comes back,
// along with the sizes and flags reported. Constructors and synchronous calls signal failure by
// null or false and leave the reason in the last-error slot, which last_error renders as text such
// as "-30: Invalid value". A later call can replace that error, so it is read directly after the
// call it belongs to. The asynchronous OpenGL calls pass their error to a callback from the main
// loop instead.
TEST_F (CpuTest, BufferTransfersAtAnOffset)
{
  LomurrBuffer *buffer = lomurr_buffer_new (context, CL_MEM_READ_WRITE, 64, nullptr);
  ASSERT_NE (buffer, nullptr) << last_error ();
  EXPECT_EQ (lomurr_buffer_get_context (buffer), context);

  // The 0xee filling makes bytes that a read failed to write stand out from both the zeros and the
  // data.
  std::vector<guint8> zeros (64, 0), data (16), back (64, 0xee);
  std::iota (data.begin (), data.end (), 100);
  ASSERT_TRUE (lomurr_buffer_write_sync (buffer, queue, zeros.data (), 64, 0, nullptr)) << last_error ();
  // The size comes before the offset: 16 bytes at offset 24 cover bytes 24 to 39.
  ASSERT_TRUE (lomurr_buffer_write_sync (buffer, queue, data.data (), 16, 24, nullptr)) << last_error ();
  ASSERT_TRUE (lomurr_buffer_read_sync (buffer, queue, back.data (), 64, 0, nullptr)) << last_error ();
  // Inside the written range byte 24 is 100 and byte 39 is 115, and the zeros on both sides show
  // that nothing spilled over.
  for (int i = 0; i < 64; i++)
    EXPECT_EQ (back[i], i >= 24 && i < 40 ? 100 + i - 24 : 0) << i;

  // The whole buffer, with its size.
  std::vector<guint8> all (64, 0xee);
  gsize size = 0;
  // No length is passed in, so the target must have room for the whole buffer, and the size comes
  // back through the pointer.
  ASSERT_TRUE (lomurr_buffer_read_all_sync (buffer, queue, all.data (), &size, nullptr));
  EXPECT_EQ (size, 64u);
  EXPECT_EQ (all, back);
  g_object_unref (buffer);
}

TEST_F (CpuTest, BufferCopiesHostMemoryReadOnly)
{
  // Read-only and copied from the host: a combination of two flags.
  std::vector<gint32> host = { 7, -3, 1 << 20, 42 };
  const guint flags = CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR;
  // Four 32-bit integers make the 16 bytes expected below.
  LomurrBuffer *buffer = lomurr_buffer_new (context, flags, host.size () * sizeof (gint32), host.data ());
  ASSERT_NE (buffer, nullptr) << last_error ();
  guint stored = 0;
  // The size property is written as 64 bits, so a narrower variable would be overrun.
  guint64 size = 0;
  g_object_get (buffer, "flags", &stored, "size", &size, NULL);
  EXPECT_EQ (stored, flags);
  EXPECT_EQ (size, 16u);
  cl_mem_flags runtime_flags = 0;
  clGetMemObjectInfo (
      lomurr_buffer_get_buffer (buffer), CL_MEM_FLAGS, sizeof runtime_flags, &runtime_flags, nullptr);
  EXPECT_EQ (runtime_flags, (cl_mem_flags) flags);

  std::vector<gint32> back (4, 0);
  ASSERT_TRUE (lomurr_buffer_read_sync (buffer, queue, back.data (), 16, 0, nullptr));
  EXPECT_EQ (back, host);
  g_object_unref (buffer);
}

TEST_F (CpuTest, BufferErrorsGoToTheLastErrorSlot)
{
  EXPECT_EQ (lomurr_buffer_new (context, CL_MEM_READ_WRITE, 0, nullptr), nullptr);
  EXPECT_EQ (last_error (), "-61: Invalid buffer size");

  // A host pointer without a flag that uses it.
  char host[8];
  EXPECT_EQ (lomurr_buffer_new (context, CL_MEM_READ_WRITE, 8, host), nullptr);
  EXPECT_EQ (last_error (), "-37: Invalid host pointer");

  LomurrBuffer *buffer = lomurr_buffer_new (context, CL_MEM_READ_WRITE, 16, nullptr);
  ASSERT_NE (buffer, nullptr);
  char target[16];
  // 8 bytes at offset 12 would end at 20 in a 16-byte buffer. The read at offset 8 further down
  // ends exactly at 16 and is the last one that fits.
  EXPECT_FALSE (lomurr_buffer_read_sync (buffer, queue, target, 8, 12, nullptr));
  EXPECT_EQ (last_error (), "-30: Invalid value");
  // A success clears the slot.
  EXPECT_TRUE (lomurr_buffer_read_sync (buffer, queue, target, 8, 8, nullptr));
  EXPECT_EQ (last_error (), "none");
  g_object_unref (buffer);
}

TEST_F (CpuTest, ListsBecomeArrays)
{
  // Starts at 99 so that the zero for an empty list must really have been written.
  guint count = 99;
  EXPECT_EQ (lomurr_buffer_list_to_array (nullptr, &count), nullptr);
  EXPECT_EQ (count, 0u);
  EXPECT_EQ (lomurr_event_list_to_array (nullptr, &count), nullptr);
  EXPECT_EQ (count, 0u);

  LomurrBuffer *a = lomurr_buffer_new (context, CL_MEM_READ_WRITE, 4, nullptr);
  LomurrBuffer *b = lomurr_buffer_new (context, CL_MEM_READ_WRITE, 4, nullptr);
  GList *list = g_list_append (g_list_append (nullptr, a), b);
  cl_mem *array = lomurr_buffer_list_to_array (list, &count);
  ASSERT_EQ (count, 2u);
  EXPECT_EQ (array[0], lomurr_buffer_get_buffer (a));
  EXPECT_EQ (array[1], lomurr_buffer_get_buffer (b));
  // The array belongs to the caller. Freeing it and the list cells leaves the buffers alone, so
  // they are released separately.
  g_free (array);
  g_list_free (list);
  g_object_unref (a);
  g_object_unref (b);
}

// An RGBA pattern of w x h x d pixels whose bytes tell where they lie.
std::vector<guint8>
pattern (size_t w, size_t h, size_t d)
{
  std::vector<guint8> pixels (w * h * d * 4);
  for (size_t z = 0; z < d; z++)
    for (size_t y = 0; y < h; y++)
      for (size_t x = 0; x < w; x++)
        {
          // Rows follow one another within a layer, and layers follow one another: at 8 x 4 x 3
          // the pixel x 1, y 2, z 1 has index (1 * 4 + 2) * 8 + 1 = 49 and starts at byte 196.
          guint8 *p = &pixels[((z * h + y) * w + x) * 4];
          // The casts would wrap at 256, but the sizes used below stay under that, so position and
          // bytes match one to one.
          p[0] = (guint8) x;
          p[1] = (guint8) y;
          p[2] = (guint8) z;
          p[3] = (guint8) (x ^ y);
        }
  return pixels;
}

TEST_F (CpuTest, ImagesReadWholeWithFourBytesAPixel)
{
  const struct {
    guint type;
    size_t w, h, d;
    // Four bytes a pixel: 64 * 32 * 4 = 8192 for the 2D cases and 8 * 4 * 3 * 4 = 384 for the 3D
    // one.
    gsize bytes;
  } cases[] = {
    // A 2D image counts one layer whatever its depth says.
    { CL_MEM_OBJECT_IMAGE2D, 64, 32, 0, 8192 },
    { CL_MEM_OBJECT_IMAGE2D, 64, 32, 5, 8192 },
    { CL_MEM_OBJECT_IMAGE3D, 8, 4, 3, 384 },
  };
  for (const auto &c : cases)
    {
      // A depth of 0 still needs one layer of pixels, or the host memory would be empty.
      std::vector<guint8> host = pattern (c.w, c.h, c.d ? c.d : 1);
      // With depth 5 the pattern holds five layers, 40960 bytes. Cutting it to the first 8192
      // gives the comparison below its expected content and leaves no further layers for the
      // constructor to read.
      if (c.type == CL_MEM_OBJECT_IMAGE2D)
        host.resize (c.w * c.h * 4);
      LomurrImage *image = lomurr_image_new (
          context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, host.data (), c.type, c.w, c.h, c.d);
      ASSERT_NE (image, nullptr) << last_error ();
      guint type = 0;
      guint64 width = 0, height = 0;
      g_object_get (image, "type", &type, "width", &width, "height", &height, NULL);
      EXPECT_EQ (type, c.type);
      EXPECT_EQ (width, c.w);
      EXPECT_EQ (height, c.h);

      std::vector<guint8> back (c.bytes, 0xee);
      gsize size = 0;
      // An image is also a buffer to the wrapper, so the whole-buffer read serves both, and the
      // cast only changes the pointer's type.
      ASSERT_TRUE (lomurr_buffer_read_all_sync (LOMURR_BUFFER (image), queue, back.data (), &size, nullptr))
          << last_error ();
      EXPECT_EQ (size, c.bytes);
      EXPECT_EQ (back, host);
      g_object_unref (image);
    }
}

TEST_F (CpuTest, ImageWithoutAType)
{
  EXPECT_EQ (lomurr_image_new (context, CL_MEM_READ_WRITE, nullptr, 0, 4, 4, 0), nullptr);
  GError *error = lomurr_error_get_last ();
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->domain, LOMURR_ERROR);
  // OpenCL's error codes are negative. The test asks for no particular one, so it does not depend
  // on which error the runtime picks for a missing type.
  EXPECT_LT (error->code, 0);
  g_error_free (error);
}

TEST_F (CpuTest, GlTextureImagesNeedSharing)
{
  EXPECT_EQ (lomurr_image_new_from_gl_texture (context, CL_MEM_READ_WRITE, 1), nullptr);
  EXPECT_EQ (last_error (), "-59: Invalid operation");
}

TEST_F (CpuTest, GlObjectAcquisition)
{
  // An empty list enqueues nothing and succeeds, also after an error.
  lomurr_error_check_opencl_internal (CL_INVALID_VALUE);
  // A null GList is the empty list. The error recorded just above must be gone afterwards, so
  // success clears the slot even when there was nothing to do.
  EXPECT_TRUE (lomurr_device_acquire_gl_objects_sync (device, nullptr, nullptr));
  EXPECT_EQ (last_error (), "none");
  EXPECT_TRUE (lomurr_device_release_gl_objects_sync (device, nullptr, nullptr));

  // A buffer: the CPU device cannot share with OpenGL.
  LomurrBuffer *buffer = lomurr_buffer_new (context, CL_MEM_READ_WRITE, 16, nullptr);
  // An ordinary buffer is enough, since the device is expected to refuse before it matters whether
  // the object came from OpenGL.
  GList *buffers = g_list_append (nullptr, buffer);
  EXPECT_FALSE (lomurr_device_acquire_gl_objects_sync (device, buffers, nullptr));
  EXPECT_EQ (last_error (), "-59: Invalid operation");
  EXPECT_FALSE (lomurr_device_release_gl_objects_sync (device, buffers, nullptr));
  EXPECT_EQ (last_error (), "-59: Invalid operation");

  // The asynchronous forms report through their events.
  struct Outcome {
    bool done = false;
    std::string error = "none";
  };
  // The lambda captures nothing, so it converts to the plain function pointer that
  // lomurr_event_then takes, and the outcome travels through the data pointer.
  const auto record = [] (LomurrEvent *, GError *error, gpointer data) {
    Outcome *outcome = static_cast<Outcome *> (data);
    if (error != nullptr)
      outcome->error = std::to_string (error->code) + ": " + error->message;
    outcome->done = true;
  };
  const struct {
    // Acquire and release share one signature, so a function pointer lets the same loop check
    // both, each with a buffer and with an empty list.
    LomurrEvent *(*call) (LomurrDevice *, GList *, GList *);
    GList *buffers;
    const char *error;
  } cases[] = {
    { lomurr_device_acquire_gl_objects, buffers, "-59: Invalid operation" },
    { lomurr_device_release_gl_objects, buffers, "-59: Invalid operation" },
    { lomurr_device_acquire_gl_objects, nullptr, "none" },
    { lomurr_device_release_gl_objects, nullptr, "none" },
  };
  for (const auto &c : cases)
    {
      LomurrEvent *event = c.call (device, c.buffers, nullptr);
      // An event is returned even for a refused call, so the error must be looked for in the
      // callback and not in the return value.
      ASSERT_NE (event, nullptr);
      // No queue is passed in: the call works on the device's default queue, which is the
      // fixture's.
      EXPECT_EQ (lomurr_event_get_queue (event), queue);
      Outcome outcome;
      lomurr_event_then (event, record, &outcome);
      pump_until (outcome.done);
      EXPECT_EQ (outcome.error, c.error);
      g_object_unref (event);
    }
  g_list_free (buffers);
  g_object_unref (buffer);
}

} // namespace
