/* The media tests' GStreamer set-up: a private registry that sees our
   plug-ins and only the named system plug-ins, and helpers that run a
   pipeline and collect what an appsink receives. */
#ifndef MEDIA_GST_TEST_ENV_H
#define MEDIA_GST_TEST_ENV_H

#include <gst/gst.h>

#include <string>
#include <vector>

namespace media_test {

/* Once per process: makes a private folder holding links to the named
   system plug-in files, points GStreamer at it, at our build folder and at
   a private registry file, writes a patch configuration for the
   synthesiser and initialises GStreamer. */
void init_gstreamer ();

/* The private folder of this process (for test files). */
const std::string &work_dir ();

/* Writes DATA to a file in the private folder and returns its path. */
std::string write_file (const std::string &name, const std::string &data);

/* What a pipeline produced. */
struct PipelineRun {
  std::vector<GstBuffer *> buffers;
  GstCaps *caps = nullptr;
  bool eos = false;
  std::string error;       /* message of the first error */
  std::string error_debug; /* its debug text */
  ~PipelineRun ();
  std::string bytes () const;
};

/* Plays DESCRIPTION (its appsink named "sink") to the end or the first
   error. */
PipelineRun run_pipeline (const std::string &description);

/* Pulls the next sample from an appsink in a playing pipeline; null at the
   end. */
GstSample *pull (GstElement *appsink);

} // namespace media_test

#endif
