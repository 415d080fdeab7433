// What the library's tests share: resources on the CPU device with their
// first command queue, the plug-in manager that finds our modules, and
// buffers filled from and read back into vectors.
#ifndef MUTOMO_TESTS_MUTOMO_TEST_H
#define MUTOMO_TESTS_MUTOMO_TEST_H

#ifndef CL_TARGET_OPENCL_VERSION
// Selects the OpenCL 1.2 interface. It has to be set before CL/cl.h is read, and the guard lets a
// value given by the build win.
#define CL_TARGET_OPENCL_VERSION 120
#endif
#include <CL/cl.h>
#include <mutomo/mutomo.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// Collects what g_print writes while it lives.
class PrintCapture {
public:
  PrintCapture ()
  {
    // The handler reads current (), so the instance is registered before the handler is installed;
    // the destructor undoes both in reverse. Only one capture may live at a time.
    current () = this;
    previous_ = g_set_print_handler (record);
  }
  ~PrintCapture ()
  {
    g_set_print_handler (previous_);
    current () = nullptr;
  }
  std::string text;

private:
  static PrintCapture *&
  current ()
  {
    // GLib's print handler takes no user data, so the static record () finds its instance through
    // this one slot.
    static PrintCapture *capture = nullptr;
    return capture;
  }
  static void
  record (const gchar *string)
  {
    current ()->text += string;
  }
  GPrintFunc previous_;
};

// Fixture base: a derived SetUp calls this one first and a derived TearDown calls it last, since
// the objects they make come from the manager and use the resources.
class ResourcesTest : public ::testing::Test {
protected:
  UfoResources *resources = nullptr;
  gpointer context = nullptr;
  gpointer queue = nullptr;
  UfoPluginManager *manager = nullptr;

  void
  SetUp () override
  {
    GError *error = nullptr;
    resources = ufo_resources_new (&error);
    ASSERT_NE (resources, nullptr) << error->message;
    context = ufo_resources_get_context (resources);
    GList *queues = ufo_resources_get_cmd_queues (resources);
    ASSERT_NE (queues, nullptr);
    queue = queues->data;
    // Only the list is freed; the queue taken from it is borrowed and is not released by the
    // fixture.
    g_list_free (queues);
    manager = ufo_plugin_manager_new ();
  }
  void
  TearDown () override
  {
    // g_clear_object skips null pointers, so this also works after a SetUp that stopped half-way.
    g_clear_object (&manager);
    g_clear_object (&resources);
  }

  // Values are row by row and must number width * height. The caller owns the result and unrefs
  // it.
  UfoBuffer *
  buffer (gsize width, gsize height, const std::vector<float> &values)
  {
    UfoRequisition requisition = {};
    requisition.n_dims = 2;
    requisition.dims[0] = width;
    requisition.dims[1] = height;
    UfoBuffer *b = ufo_buffer_new (&requisition, context);
    EXPECT_EQ (values.size (), width * height);
    ufo_fill_volume (b, values.data (), queue);
    return b;
  }

  std::vector<float>
  read (UfoBuffer *b)
  {
    const gfloat *host = ufo_buffer_get_host_array (b, queue);
    // The buffer size is in bytes, hence the division. The copy outlives the buffer.
    return std::vector<float> (host, host + ufo_buffer_get_size (b) / sizeof (gfloat));
  }

  // The sine/cosine table of a set of angles, as the reconstruction object
  // lays it out.
  UfoBuffer *
  table (const std::vector<float> &angles)
  {
    // Sines fill the first row and cosines the second: angles 0 and pi/2 give 0, 1, 1, 0.
    std::vector<float> values (2 * angles.size ());
    for (size_t i = 0; i < angles.size (); i++)
      {
        values[i] = std::sin (angles[i]);
        values[angles.size () + i] = std::cos (angles[i]);
      }
    return buffer (angles.size (), 2, values);
  }

  UfoProjector *
  joseph ()
  {
    GError *error = nullptr;
    UfoProjector *p = ufo_plugin_manager_get_projector (manager, "joseph", &error);
    EXPECT_NE (p, nullptr) << (error ? error->message : "");
    // EXPECT_NE records a failure but goes on, so null is returned here before p is used; callers
    // check for it.
    if (p == nullptr)
      return nullptr;
    ufo_projector_set_resources (p, resources);
    ufo_projector_initialize (p, &error);
    EXPECT_EQ (error, nullptr) << error->message;
    return p;
  }
};

#endif
