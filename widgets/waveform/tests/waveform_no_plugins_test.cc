// The reader where GStreamer has none of the elements its pipeline needs
// (the test runs with an empty plug-in folder).
#include <xepilgar/waveform-reader.h>

#include "waveform-test-support.h"

#include <gtest/gtest.h>

using namespace waveform_test;

TEST (ReaderWithoutPlugins, InitialisesGStreamerAndReportsTheMissingElements)
{
  LogCapture log;
  WaveformReader *reader = waveform_reader_new ();
  EXPECT_TRUE (log.has_trace ("Gstreamer is not initialised, initialising"));

  TempDir dir;
  ASSERT_TRUE (
      write_wav (dir.file ("in.wav"), 8000, 1, 800, [] (size_t, unsigned) { return int16_t (1000); }));
  testing::internal::CaptureStderr ();
  GError *error = nullptr;
  EXPECT_EQ (waveform_reader_get_levels (reader, dir.uri ("in.wav").c_str (), 0, 0, 0, &error), nullptr);
  EXPECT_EQ (testing::internal::GetCapturedStderr (), "One element could not be created. Exiting.\n");
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, WAVEFORM_READER_ERROR, WAVEFORM_READER_ERROR_ELEMENT));
  EXPECT_STREQ (error->message, "One of Gstreamer elements necessary for level reading could not be created. "
                                "Please check your Gstreamer installation.");
  g_error_free (error);
  // Also without an error location, and again.
  testing::internal::CaptureStderr ();
  EXPECT_EQ (waveform_reader_get_levels (reader, dir.uri ("in.wav").c_str (), 0, 0, 0, nullptr), nullptr);
  testing::internal::GetCapturedStderr ();
  g_object_unref (reader);
}
