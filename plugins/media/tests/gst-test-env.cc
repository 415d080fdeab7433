/*
 * Builds a closed GStreamer set-up for the tests and runs pipelines in it. The set-up happens once
 * per process and must come before the other helpers, which use its temporary folder or need
 * GStreamer initialised. run_pipeline plays a description and polls the appsink and the bus until
 * the stream ends or fails. What it gathers goes back in a PipelineRun, which owns a reference to
 * each buffer and to the caps.
 */
#include "gst-test-env.h"
#include "temp-tree.h"

#include <gst/app/gstappsink.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace media_test {

namespace {

/* The system plug-ins the tests' pipelines use: the core elements
   (filesrc, queue), appsink and the MPEG audio parser. */
const char *const system_plugins[] = {
  "libgstcoreelements.so",
  "libgstapp.so",
  "libgstaudioparsers.so",
};

std::string dir;

} // namespace

const std::string &
work_dir ()
{
  return dir;
}

std::string
write_file (const std::string &name, const std::string &data)
{
  std::string path = dir + "/" + name;
  g_file_set_contents (path.c_str (), data.data (), data.size (), nullptr);
  return path;
}

void
init_gstreamer ()
{
  static std::once_flag once;
  std::call_once (once, [] {
    dir = test_support::make_temp_tree ("media-gst-XXXXXX");
    /* GStreamer reads the registry and the plug-ins through the folder for
       as long as the process runs: it goes at exit. */
    std::atexit ([] { test_support::remove_tree (dir); });
    std::string plugins = dir + "/system-plugins";
    g_mkdir (plugins.c_str (), 0700);
    for (const char *name : system_plugins)
      {
        std::string target = std::string (MEDIA_SYSTEM_GST_PLUGIN_DIR) + "/" + name;
        std::string link = plugins + "/" + name;
        // g_error ends the process, so no test runs against an incomplete plug-in set.
        if (symlink (target.c_str (), link.c_str ()) != 0)
          g_error ("cannot link %s", target.c_str ());
      }
    // GStreamer reads these variables while it initialises, so they are set before gst_init.
    g_setenv ("GST_PLUGIN_SYSTEM_PATH_1_0", plugins.c_str (), TRUE);
    g_setenv ("GST_PLUGIN_PATH_1_0", MEDIA_GST_PLUGIN_DIR, TRUE);
    g_setenv ("GST_REGISTRY_1_0", (dir + "/registry.bin").c_str (), TRUE);
    g_unsetenv ("GST_PLUGIN_PATH");
    g_unsetenv ("GST_PLUGIN_SYSTEM_PATH");

    std::string cfg = write_file ("wildmidi.cfg", "source " MEDIA_FREEPATS_CFG "\n");
    g_setenv ("WILDMIDI_CFG", cfg.c_str (), TRUE);
    g_setenv ("HOME", dir.c_str (), TRUE);
    gst_init (nullptr, nullptr);
  });
}

PipelineRun::~PipelineRun ()
{
  for (GstBuffer *buffer : buffers)
    gst_buffer_unref (buffer);
  if (caps != nullptr)
    gst_caps_unref (caps);
}

std::string
PipelineRun::bytes () const
{
  std::string out;
  for (GstBuffer *buffer : buffers)
    {
      GstMapInfo map;
      gst_buffer_map (buffer, &map, GST_MAP_READ);
      out.append (reinterpret_cast<const char *> (map.data), map.size);
      gst_buffer_unmap (buffer, &map);
    }
  return out;
}

// The wait is at most 30 seconds, and running out of time gives null just as the end of the stream
// does. The caller owns the sample.
GstSample *
pull (GstElement *appsink)
{
  return gst_app_sink_try_pull_sample (GST_APP_SINK (appsink), 30 * GST_SECOND);
}

PipelineRun
run_pipeline (const std::string &description)
{
  PipelineRun run;
  GError *error = nullptr;
  GstElement *pipeline = gst_parse_launch (description.c_str (), &error);
  if (pipeline == nullptr)
    {
      run.error = error->message;
      g_error_free (error);
      return run;
    }
  GstElement *sink = gst_bin_get_by_name (GST_BIN (pipeline), "sink");
  GstBus *bus = gst_element_get_bus (pipeline);
  gst_element_set_state (pipeline, GST_STATE_PLAYING);
  // Takes over the message. Later errors are dropped without touching the text of the first.
  auto take_error = [&run] (GstMessage *message) {
    if (run.error.empty ())
      {
        GError *err = nullptr;
        gchar *debug = nullptr;
        gst_message_parse_error (message, &err, &debug);
        run.error = err->message;
        run.error_debug = debug != nullptr ? debug : "";
        g_error_free (err);
        g_free (debug);
      }
    gst_message_unref (message);
  };
  // Each wait is a tenth of a second, so a pipeline that fails without giving a sample is soon
  // noticed at the bus. Samples go first: the bus is looked at only when none is ready.
  for (;;)
    {
      GstSample *sample = gst_app_sink_try_pull_sample (GST_APP_SINK (sink), GST_SECOND / 10);
      if (sample != nullptr)
        {
          if (run.caps == nullptr && gst_sample_get_caps (sample) != nullptr)
            run.caps = gst_caps_ref (gst_sample_get_caps (sample));
          // The buffer needs its own reference, because the sample's goes with the unref below.
          run.buffers.push_back (gst_buffer_ref (gst_sample_get_buffer (sample)));
          gst_sample_unref (sample);
          continue;
        }
      if (gst_app_sink_is_eos (GST_APP_SINK (sink)))
        {
          run.eos = true;
          break;
        }
      if (GstMessage *message = gst_bus_pop_filtered (bus, GST_MESSAGE_ERROR))
        {
          take_error (message);
          break;
        }
    }
  // Errors may still be queued after the end of the stream; they are recorded too, so a run can
  // have both eos and an error set.
  while (GstMessage *message = gst_bus_pop_filtered (bus, GST_MESSAGE_ERROR))
    take_error (message);
  // An element must be in the NULL state before its last reference goes.
  gst_element_set_state (pipeline, GST_STATE_NULL);
  gst_object_unref (bus);
  gst_object_unref (sink);
  gst_object_unref (pipeline);
  return run;
}

} // namespace media_test
