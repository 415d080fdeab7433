// The device wrapper where no sensor is needed: frame modes from the
// native modes, the property and signal definitions, and opening, which
// fails without a sensor attached.
#include <xesolde/loftan-device.h>

#include <gtest/gtest.h>

#include "main-loop.h"

#include <cstring>
#include <string>

namespace {

// Checks the device type and its frame-mode record on a machine with no sensor. The frame-mode
// tests fill records from libfreenect's own mode tables and compare them field by field. The
// property and signal tests query GObject's class data and also use instances made with
// g_object_new, which does not open hardware. The opening tests share one table of expected
// failures and run it through the synchronous constructor and then the asynchronous one, where a
// private main context carries the result back.
TEST (FrameMode, IsABoxedTypeThatCopiesTheWholeRecord)
{
  GType type = LOFTAN_TYPE_FRAME_MODE;
  EXPECT_TRUE (G_TYPE_IS_BOXED (type));
  EXPECT_STREQ (g_type_name (type), "LoftanFrameMode");

  // Padding included: the copy is of the whole record.
  LoftanFrameMode mode;
  // The pattern gives the padding bytes a known value, so the memcmp below can notice a copy made
  // field by field.
  std::memset (&mode, 0x5a, sizeof mode);
  mode.resolution = 2;
  mode.video_format = mode.depth_format = 5;
  mode.length = 1310720;
  mode.width = 1280;
  mode.height = 1024;
  mode.bits_per_pixel = 8;
  mode.padding_bits_per_pixel = 0;
  mode.frame_rate = 15;
  auto *copy = static_cast<LoftanFrameMode *> (g_boxed_copy (type, &mode));
  ASSERT_NE (copy, &mode);
  EXPECT_EQ (0, std::memcmp (copy, &mode, sizeof mode));
  // The copy belongs to the test and goes back through the free function registered with the type.
  g_boxed_free (type, copy);
}

TEST (FrameMode, FillsFromTheModesTheLibraryReports)
{
  struct Case {
    const char *name;
    freenect_frame_mode native;
    LoftanFrameMode expected;
  };
  // The three numbers after the first brace are resolution, video format and depth format; the
  // formats match because both come from one native value. The 11-bit depth mode has 11 data and 5
  // padding bits, so 16 bits per pixel and 640 * 480 * 2 = 614400 bytes. Medium infrared has 488
  // rows, not 480.
  const Case cases[] = {
    { "depth 11-bit", freenect_find_depth_mode (FREENECT_RESOLUTION_MEDIUM, FREENECT_DEPTH_11BIT),
        { 1, 0, 0, 640 * 480 * 2, 640, 480, 11, 5, 30 } },
    { "depth in millimetres", freenect_find_depth_mode (FREENECT_RESOLUTION_MEDIUM, FREENECT_DEPTH_MM),
        { 1, 5, 5, 640 * 480 * 2, 640, 480, 16, 0, 30 } },
    { "video RGB high", freenect_find_video_mode (FREENECT_RESOLUTION_HIGH, FREENECT_VIDEO_RGB),
        { 2, 0, 0, 1280 * 1024 * 3, 1280, 1024, 24, 0, 10 } },
    { "video infrared medium", freenect_find_video_mode (FREENECT_RESOLUTION_MEDIUM, FREENECT_VIDEO_IR_8BIT),
        { 1, 2, 2, 640 * 488, 640, 488, 8, 0, 30 } },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.name);
      // An unsupported combination would make the comparisons below meaningless, so the test stops
      // here.
      ASSERT_TRUE (c.native.is_valid);
      LoftanFrameMode *mode = loftan_frame_mode_new_from_native (&c.native);
      EXPECT_EQ (mode->resolution, c.expected.resolution);
      EXPECT_EQ (mode->video_format, c.expected.video_format);
      EXPECT_EQ (mode->depth_format, c.expected.depth_format);
      EXPECT_EQ (mode->length, c.expected.length);
      EXPECT_EQ (mode->width, c.expected.width);
      EXPECT_EQ (mode->height, c.expected.height);
      EXPECT_EQ (mode->bits_per_pixel, c.expected.bits_per_pixel);
      EXPECT_EQ (mode->padding_bits_per_pixel, c.expected.padding_bits_per_pixel);
      EXPECT_EQ (mode->frame_rate, c.expected.frame_rate);
      loftan_frame_mode_free (mode);
    }
}

TEST (FrameMode, WidensEachFieldWithItsSign)
{
  // The mode an unsupported combination gives is marked invalid; its
  // fields are still carried over as they are.
  freenect_frame_mode native = freenect_find_video_mode (FREENECT_RESOLUTION_LOW, FREENECT_VIDEO_RGB);
  native.resolution = FREENECT_RESOLUTION_HIGH;
  // Writing the video member of the union is enough: the conversion reads the shared value 6 into
  // both format fields.
  native.video_format = FREENECT_VIDEO_YUV_RAW;
  // Negative values expose a lost sign. The bit counts are 8-bit in the native mode, so -5 widened
  // without its sign would become 251. Each field gets its own number, which also reveals fields
  // that were swapped.
  native.bytes = -2;
  native.width = -3;
  native.height = -4;
  native.data_bits_per_pixel = -5;
  native.padding_bits_per_pixel = -6;
  native.framerate = -7;
  LoftanFrameMode mode;
  // A nonzero fill makes a field that the conversion forgot to set show up in the checks below.
  std::memset (&mode, 0x55, sizeof mode);
  loftan_frame_mode_set_from_native (&mode, &native);
  EXPECT_EQ (mode.resolution, 2);
  EXPECT_EQ (mode.video_format, 6);
  EXPECT_EQ (mode.depth_format, 6);
  EXPECT_EQ (mode.length, -2);
  EXPECT_EQ (mode.width, -3);
  EXPECT_EQ (mode.height, -4);
  EXPECT_EQ (mode.bits_per_pixel, -5);
  EXPECT_EQ (mode.padding_bits_per_pixel, -6);
  EXPECT_EQ (mode.frame_rate, -7);
}

TEST (DeviceProperties, HaveTheirRangesDefaultsAndFlags)
{
  // Taking a class reference runs the class initialiser, which must have happened before the
  // properties can be looked up. No instance is needed.
  auto *klass = static_cast<GObjectClass *> (g_type_class_ref (LOFTAN_TYPE_DEVICE));
  struct Case {
    const char *name;
    GType type;
    // Doubles hold these small int and uint limits exactly, so one set of columns serves the three
    // value types.
    double minimum, maximum, fallback;
    bool construct_only;
    const char *nick, *blurb;
  };
  const Case cases[] = {
    { "index", G_TYPE_INT, -1, 8, -1, true, "Device index", "The index of the device in the USB hub" },
    { "subdevices", G_TYPE_UINT, 0, 7, 3, true, "Subdevices",
        "Subdevices to activate from LoftanSubdevicesEnum" },
    { "led", G_TYPE_UINT, 0, 6, 0, false, "Led", "Status of the led" },
    { "tilt-angle", G_TYPE_DOUBLE, -31.0, 31.0, 0.0, false, "Tilt angle",
        "Vertical angle relative to the horizon" },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.name);
      GParamSpec *pspec = g_object_class_find_property (klass, c.name);
      ASSERT_NE (pspec, nullptr);
      // This has to hold before the branches below, which pick the param spec cast from the type
      // in the table.
      ASSERT_EQ (G_PARAM_SPEC_VALUE_TYPE (pspec), c.type);
      EXPECT_STREQ (g_param_spec_get_nick (pspec), c.nick);
      EXPECT_STREQ (g_param_spec_get_blurb (pspec), c.blurb);
      EXPECT_TRUE (pspec->flags & G_PARAM_READABLE);
      EXPECT_TRUE (pspec->flags & G_PARAM_WRITABLE);
      EXPECT_TRUE (pspec->flags & G_PARAM_STATIC_STRINGS);
      // The mask yields a flag bit rather than 0 or 1, so it is turned into a bool before the
      // comparison.
      EXPECT_EQ (bool (pspec->flags & G_PARAM_CONSTRUCT_ONLY), c.construct_only);
      if (c.type == G_TYPE_INT)
        {
          auto *p = G_PARAM_SPEC_INT (pspec);
          EXPECT_EQ (p->minimum, c.minimum);
          EXPECT_EQ (p->maximum, c.maximum);
          EXPECT_EQ (p->default_value, c.fallback);
        }
      else if (c.type == G_TYPE_UINT)
        {
          auto *p = G_PARAM_SPEC_UINT (pspec);
          EXPECT_EQ (p->minimum, c.minimum);
          EXPECT_EQ (p->maximum, c.maximum);
          EXPECT_EQ (p->default_value, c.fallback);
        }
      else
        {
          auto *p = G_PARAM_SPEC_DOUBLE (pspec);
          EXPECT_EQ (p->minimum, c.minimum);
          EXPECT_EQ (p->maximum, c.maximum);
          EXPECT_EQ (p->default_value, c.fallback);
        }
    }
  g_type_class_unref (klass);
}

TEST (DeviceProperties, AnUnopenedDeviceKeepsTheValuesItIsGiven)
{
  // Before the device is open no command can be sent; the values are
  // kept and read back, and disposing the device closes nothing.
  auto *device = LOFTAN_DEVICE (g_object_new (
      LOFTAN_TYPE_DEVICE, "index", 2, "subdevices", 1u, "led", 4u, "tilt-angle", -12.5, nullptr));
  gint index = 0;
  guint subdevices = 0, led = 0;
  gdouble tilt = 0;
  g_object_get (
      device, "index", &index, "subdevices", &subdevices, "led", &led, "tilt-angle", &tilt, nullptr);
  EXPECT_EQ (index, 2);
  EXPECT_EQ (subdevices, 1u);
  EXPECT_EQ (led, 4u);
  EXPECT_EQ (tilt, -12.5);
  // Starts at a nonzero value so that the zero checked below must have been written by the call.
  gsize length = 99;
  EXPECT_EQ (loftan_device_get_depth_frame_raw (device, &length, nullptr), nullptr);
  EXPECT_EQ (length, 0u);
  // The length and error pointers are both optional here, and null for each is accepted.
  EXPECT_EQ (loftan_device_get_depth_frame_grayscale (device, nullptr, nullptr), nullptr);
  g_object_unref (device);
}

TEST (DeviceSignals, AreRunLastActionsWithoutArguments)
{
  // Signals are registered when the class is initialised, so this reference must come before the
  // lookups.
  auto *klass = g_type_class_ref (LOFTAN_TYPE_DEVICE);
  struct Case {
    const char *name;
    gsize slot;
  };
  const Case cases[] = {
    { "depth-frame", G_STRUCT_OFFSET (LoftanDeviceClass, depth_frame) },
    { "video-frame", G_STRUCT_OFFSET (LoftanDeviceClass, video_frame) },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.name);
      guint id = g_signal_lookup (c.name, LOFTAN_TYPE_DEVICE);
      // Zero is the lookup's answer for an unknown name; querying it would give no useful data.
      ASSERT_NE (id, 0u);
      GSignalQuery query;
      g_signal_query (id, &query);
      EXPECT_TRUE (query.signal_flags & G_SIGNAL_RUN_LAST);
      EXPECT_TRUE (query.signal_flags & G_SIGNAL_ACTION);
      EXPECT_EQ (query.return_type, G_TYPE_NONE);
      EXPECT_EQ (query.n_params, 0u);
    }
  g_type_class_unref (klass);
}

// Each class slot is the default handler of its signal.
int depth_slot_calls = 0;
// Kept at namespace scope because the class slots are plain function pointers, and a lambda
// converts to one only if it captures nothing.
int video_slot_calls = 0;

TEST (DeviceSignals, RunTheClassSlots)
{
  auto *klass = static_cast<LoftanDeviceClass *> (g_type_class_ref (LOFTAN_TYPE_DEVICE));
  // The class structure is shared by the instances of the type in this process, so the original
  // handlers are saved here and put back at the end; otherwise later tests would run the counting
  // ones.
  auto *saved_depth = klass->depth_frame;
  auto *saved_video = klass->video_frame;
  klass->depth_frame = [] (LoftanDevice *) { depth_slot_calls++; };
  klass->video_frame = [] (LoftanDevice *) { video_slot_calls += 10; };
  GObject *device = G_OBJECT (g_object_new (LOFTAN_TYPE_DEVICE, nullptr));
  g_signal_emit_by_name (device, "depth-frame");
  g_signal_emit_by_name (device, "video-frame");
  EXPECT_EQ (depth_slot_calls, 1);
  EXPECT_EQ (video_slot_calls, 10);
  g_object_unref (device);
  klass->depth_frame = saved_depth;
  klass->video_frame = saved_video;
  g_type_class_unref (klass);
}

// One way of opening that must fail, with the error code and exact message that both opening tests
// expect.
struct OpenCase {
  const char *name;
  bool cancelled;
  GIOErrorEnum code;
  const char *message;
};

const OpenCase open_cases[] = {
  // No sensor is attached to this machine.
  { "no device", false, G_IO_ERROR_INVALID_ARGUMENT, "Failed to open Kinect device" },
  { "cancelled", true, G_IO_ERROR_CANCELLED, "Init kinect operation cancelled" },
};

TEST (DeviceOpen, FailsThroughTheInitable)
{
  for (const OpenCase &c : open_cases)
    {
      SCOPED_TRACE (c.name);
      // A fresh cancellable per case, since a cancelled one stays cancelled and would spoil the
      // next case.
      GCancellable *cancellable = g_cancellable_new ();
      if (c.cancelled)
        g_cancellable_cancel (cancellable);
      GError *error = nullptr;
      // Constructs the object and then runs its initialiser. On failure it returns null with the
      // error set, so there is no device to release.
      gpointer device = g_initable_new (LOFTAN_TYPE_DEVICE, cancellable, &error, "index", 0, nullptr);
      EXPECT_EQ (device, nullptr);
      // Stops the test on a missing error, because the following checks read its message.
      ASSERT_NE (error, nullptr);
      EXPECT_TRUE (g_error_matches (error, G_IO_ERROR, c.code)) << error->message;
      EXPECT_STREQ (error->message, c.message);
      g_error_free (error);
      g_object_unref (cancellable);
    }
}

// Carries the outcome from the callback back to the test. It lives on the test's stack and the
// callback gets its address, so the main context has to run until done is set before the record
// goes out of scope.
struct AsyncOpen {
  GMainContext *context;
  GThread *thread;
  bool done = false;
  bool in_caller_context = false;
  bool in_caller_thread = false;
  LoftanDevice *device = nullptr;
  GError *error = nullptr;
};

TEST (DeviceOpen, FailsThroughTheAsynchronousConstructor)
{
  for (const OpenCase &c : open_cases)
    {
      SCOPED_TRACE (c.name);
      // A private context of the caller's: the result must arrive there,
      // not in the global default context.
      AsyncOpen open;
      open.context = g_main_context_new ();
      open.thread = g_thread_self ();
      // Must precede the call below: GIO operations deliver their result to the context that is
      // the thread default when they start.
      g_main_context_push_thread_default (open.context);
      GCancellable *cancellable = g_cancellable_new ();
      if (c.cancelled)
        g_cancellable_cancel (cancellable);
      loftan_device_new (
          0, 0, cancellable,
          [] (GObject *, GAsyncResult *result, gpointer data) {
            auto *open = static_cast<AsyncOpen *> (data);
            // Both conditions matter: the private context must be the thread default and must also
            // be owned by this thread, as it is while being iterated.
            open->in_caller_context = g_main_context_get_thread_default () == open->context
                                      && g_main_context_is_owner (open->context);
            open->in_caller_thread = g_thread_self () == open->thread;
            // The finish call hands over either the device or the error, and done is set after it
            // so that the waiting test finds the outcome complete.
            open->device = loftan_device_new_finish (result, &open->error);
            open->done = true;
          },
          &open);
      // The callback may not run inside the constructor call; it has to wait until the context is
      // iterated.
      EXPECT_FALSE (open.done);
      EXPECT_TRUE (test_support::run_until (open.context, [&open] { return open.done; }));
      // Matches the push above, and comes only after the wait so that the context is still the
      // default while the callback runs.
      g_main_context_pop_thread_default (open.context);
      EXPECT_TRUE (open.in_caller_context);
      EXPECT_TRUE (open.in_caller_thread);
      EXPECT_EQ (open.device, nullptr);
      ASSERT_NE (open.error, nullptr);
      EXPECT_TRUE (g_error_matches (open.error, G_IO_ERROR, c.code)) << open.error->message;
      EXPECT_STREQ (open.error->message, c.message);
      g_error_free (open.error);
      g_object_unref (cancellable);
      g_main_context_unref (open.context);
    }
}

} // namespace
