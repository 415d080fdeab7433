/* The VHS glitch-fixing operation in GEGL graphs: frames made here, fed one
   after another through a buffer source into the operation, the output
   compared with the operation's arithmetic worked out here. */
#include <gegl-plugin.h>
#include <gegl.h>
#include <gmodule.h>
#include <gtest/gtest.h>

#include "temp-tree.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <mutex>
#include <vector>

namespace {

using Frame = std::vector<float>; /* RGBA float, row by row */

struct Size {
  int x, y, w, h;
};

void
init_gegl ()
{
  static std::once_flag once;
  std::call_once (once, [] {
    /* A private module folder: our module and the two of GEGL's own that
       hold the graph's plumbing (gegl:nop, gegl:buffer-source). */
    static const std::string dir = test_support::make_temp_tree ("media-gegl-XXXXXX");
    /* GEGL_PATH names the folder for as long as the process runs: it goes
       at exit. */
    std::atexit ([] { test_support::remove_tree (dir); });
    const std::string links[][2] = {
      { MEDIA_GEGL_MODULE_DIR "/mutapa.so", "mutapa.so" },
      { MEDIA_SYSTEM_GEGL_MODULE_DIR "/gegl-core.so", "gegl-core.so" },
      { MEDIA_SYSTEM_GEGL_MODULE_DIR "/gegl-common.so", "gegl-common.so" },
    };
    for (const auto &link : links)
      {
        std::string to = dir + "/" + link[1];
        if (symlink (link[0].c_str (), to.c_str ()) != 0)
          g_error ("cannot link %s", link[0].c_str ());
      }
    g_setenv ("GEGL_PATH", dir.c_str (), TRUE);
    g_setenv ("GEGL_THREADS", "1", TRUE);
    gegl_init (nullptr, nullptr);
  });
}

/* A chain: buffer source -> gegl:mutapa; each frame is blitted out of the
   operation's node over a rectangle. */
class Chain {
public:
  explicit Chain (double dampness = 0.95)
  {
    graph = gegl_node_new ();
    source = gegl_node_new_child (graph, "operation", "gegl:buffer-source", nullptr);
    op = gegl_node_new_child (graph, "operation", "gegl:mutapa", "dampness", dampness, nullptr);
    gegl_node_link (source, op);
  }

  ~Chain ()
  {
    g_object_unref (graph);
  }

  Frame
  run (const Frame &in, Size image, const GeglRectangle *roi = nullptr)
  {
    GeglRectangle extent = { 0, 0, image.w, image.h };
    GeglBuffer *buffer = gegl_buffer_new (&extent, babl_format ("RGBA float"));
    gegl_buffer_set (buffer, &extent, 0, babl_format ("RGBA float"), in.data (), GEGL_AUTO_ROWSTRIDE);
    gegl_node_set (source, "buffer", buffer, nullptr);
    g_object_unref (buffer);
    const GeglRectangle &r = roi != nullptr ? *roi : extent;
    Frame out (size_t (r.width) * r.height * 4);
    gegl_node_blit (
        op, 1.0, &r, babl_format ("RGBA float"), out.data (), GEGL_AUTO_ROWSTRIDE, GEGL_BLIT_DEFAULT);
    return out;
  }

  GeglNode *graph, *source, *op;
};

/* The operation's arithmetic, for whole frames from image row 0. */
class Reference {
public:
  Frame
  run (const Frame &in, int w, int h)
  {
    size_t n = size_t (w) * h * 4;
    Frame f[5];
    Frame out = in;
    if (reset)
      {
        for (Frame &k : history)
          k = in;
        for (Frame &k : f)
          k = in;
        reset = false;
      }
    else
      {
        for (int k = 3; k >= 0; k--)
          {
            f[k + 1] = history[k];
            history[k + 1] = history[k];
          }
        f[0] = in;
        history[0] = in;
      }
    for (size_t i = 0; i < n; i++)
      if (std::fabs (f[0][i] - 0.2 * (f[2][i] + f[3][i] + f[4][i])) > 0.05)
        f[0][i] = (f[1][i] + f[2][i]) * 0.5;
    std::vector<int> c (w, 0);
    for (int y = 0; y < h - 1; y++)
      for (int x = 0; x < w; x++)
        {
          size_t i = (size_t (y) * w + x) * 4;
          float dr = f[0][i] - out[i], dg = f[0][i + 1] - out[i + 1], db = f[0][i + 2] - out[i + 2];
          double d = std::sqrt (dr * dr + dg * dg + db * db);
          bool do_blend = false;
          if (d <= 0.02)
            c[x]++;
          else if (c[x] <= 0)
            {
              do_blend = true;
              c[x]++;
            }
          else if (c[x] >= 2)
            {
              do_blend = true;
              c[x] = 0;
            }
          if (do_blend)
            for (int k = 0; k < 4; k++)
              out[i + k] = y <= 1 ? f[0][i + k] : float (0.8 * out[i - w * 4 + k] + 0.2 * f[0][i + k]);
        }
    double sum = 0;
    for (size_t p = 0; p < n / 4; p++)
      {
        size_t i = p * 4;
        float dr = f[0][i] - f[1][i], dg = f[0][i + 1] - f[1][i + 1], db = f[0][i + 2] - f[1][i + 2];
        sum += std::sqrt (dr * dr + dg * dg + db * db);
      }
    if (sum / double (n / 4) > 0.04)
      {
        out = in;
        reset = true;
        scene_changes++;
      }
    return out;
  }

  int scene_changes = 0;

private:
  Frame history[5];
  bool reset = true;
};

Frame
flat (int w, int h, float value)
{
  Frame f (size_t (w) * h * 4, value);
  for (size_t i = 3; i < f.size (); i += 4)
    f[i] = 1.0f;
  return f;
}

void
set_pixel (Frame &f, int w, int x, int y, float value)
{
  for (int c = 0; c < 3; c++)
    f[(size_t (y) * w + x) * 4 + c] = value;
}

float
pixel (const Frame &f, int w, int x, int y)
{
  return f[(size_t (y) * w + x) * 4];
}

/* Frames of slowly drifting grey with noise, glitch pixels and runs of
   them, a scene change at frame 6 (to a grey the correction leaves
   alone). */
std::vector<Frame>
sequence (int w, int h)
{
  std::vector<Frame> frames;
  guint32 state = 7;
  auto noise = [&state] {
    state = state * 1103515245u + 12345u;
    return float ((state >> 16) & 0x7fff) / 32768.0f;
  };
  for (int n = 0; n < 10; n++)
    {
      float base = n < 6 ? 0.3f + 0.004f * n : 0.2f;
      Frame f (size_t (w) * h * 4);
      for (size_t i = 0; i < f.size (); i++)
        f[i] = base + 0.03f * noise ();
      for (int g = 0; g < 6; g++)
        {
          int x = int (noise () * w), y = int (noise () * h);
          for (int k = 0; k < 1 + g % 3 && y + k < h; k++)
            set_pixel (f, w, x, y + k, base + 0.4f);
        }
      frames.push_back (f);
    }
  return frames;
}

void
expect_frames_near (const Frame &got, const Frame &want)
{
  ASSERT_EQ (got.size (), want.size ());
  size_t bad = 0;
  for (size_t i = 0; i < got.size (); i++)
    if (std::fabs (got[i] - want[i]) > 1e-6)
      bad++;
  EXPECT_EQ (bad, 0u);
}

class Mutapa : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    init_gegl ();
  }
};

TEST_F (Mutapa, ModuleAndOperationDescription)
{
  GModule *module = g_module_open (MEDIA_GEGL_MODULE_DIR "/mutapa.so", G_MODULE_BIND_LOCAL);
  ASSERT_NE (module, nullptr);
  gpointer query = nullptr, reg = nullptr;
  ASSERT_TRUE (g_module_symbol (module, "gegl_module_query", &query));
  ASSERT_TRUE (g_module_symbol (module, "gegl_module_register", &reg));
  auto info = reinterpret_cast<const GeglModuleInfo *(*) (GTypeModule *)> (query) (nullptr);
  EXPECT_EQ (info->abi_version, 0x000Au);
  g_module_close (module);

  ASSERT_TRUE (gegl_has_operation ("gegl:mutapa"));
  EXPECT_STREQ (gegl_operation_get_key ("gegl:mutapa", "title"), "vhs glitch fixer");
  EXPECT_STREQ (gegl_operation_get_key ("gegl:mutapa", "categories"), "video");
  EXPECT_STREQ (gegl_operation_get_key ("gegl:mutapa", "description"), "fixes vhs digitization glitches");

  GType type = g_type_from_name ("GeglOpmutapa_c");
  ASSERT_NE (type, G_TYPE_INVALID);
  EXPECT_TRUE (g_type_is_a (type, GEGL_TYPE_OPERATION_FILTER));
  /* The type's code comes from our module file. */
  auto *klass = static_cast<GeglOperationFilterClass *> (g_type_class_ref (type));
  Dl_info where = {};
  ASSERT_NE (dladdr (reinterpret_cast<void *> (klass->process), &where), 0);
  char *loaded = realpath (where.dli_fname, nullptr);
  EXPECT_STREQ (loaded, MEDIA_GEGL_MODULE_DIR "/mutapa.so");
  free (loaded);
  g_type_class_unref (klass);

  guint n = 0;
  GParamSpec **specs = gegl_operation_list_properties ("gegl:mutapa", &n);
  ASSERT_EQ (n, 1u);
  GParamSpec *p = specs[0];
  EXPECT_STREQ (p->name, "dampness");
  EXPECT_STREQ (g_param_spec_get_nick (p), "Dampness");
  EXPECT_STREQ (
      g_param_spec_get_blurb (p), "The value represents the contribution of the past to the new frame.");
  EXPECT_EQ (int (p->flags) & 0x3ff, 0x207);
  GParamSpecDouble *d = G_PARAM_SPEC_DOUBLE (p);
  EXPECT_EQ (d->minimum, 0.0);
  EXPECT_EQ (d->maximum, 1.0);
  EXPECT_EQ (d->default_value, 0.95);
  GeglParamSpecDouble *ui = GEGL_PARAM_SPEC_DOUBLE (p);
  EXPECT_EQ (ui->ui_minimum, 0.0);
  EXPECT_EQ (ui->ui_maximum, 1.0);
  EXPECT_EQ (ui->ui_step_small, 0.001);
  EXPECT_EQ (ui->ui_step_big, 0.1);
  EXPECT_EQ (ui->ui_digits, 3);
  g_free (specs);
}

/* GEGL sees the private module folder only. */
TEST_F (Mutapa, OnlyTheChosenModulesAreLoaded)
{
  EXPECT_TRUE (gegl_has_operation ("gegl:buffer-source"));
  EXPECT_FALSE (gegl_has_operation ("gegl:jpg-load"));
}

TEST_F (Mutapa, FirstFramePassesUnchanged)
{
  const int w = 9, h = 7;
  Frame in = sequence (w, h)[3];
  Chain chain;
  expect_frames_near (chain.run (in, { 0, 0, w, h }), in);
}

TEST_F (Mutapa, GlitchPixelTakesThePastValue)
{
  const int w = 8, h = 8;
  Chain chain;
  Frame grey = flat (w, h, 0.5f);
  for (int n = 0; n < 4; n++)
    chain.run (grey, { 0, 0, w, h });
  Frame glitch = grey;
  set_pixel (glitch, w, 3, 4, 0.9f);
  Frame out = chain.run (glitch, { 0, 0, w, h });
  EXPECT_FLOAT_EQ (pixel (out, w, 3, 4), 0.5f);
  expect_frames_near (out, grey);

  /* A glitch in the last row is corrected but never written out. */
  Frame last = grey;
  set_pixel (last, w, 2, h - 1, 0.9f);
  out = chain.run (last, { 0, 0, w, h });
  EXPECT_FLOAT_EQ (pixel (out, w, 2, h - 1), 0.9f);
}

/* The scene test compares the corrected frame with the previous input, so
   a scene change shows where the correction leaves the new frame alone:
   within 0.05 of 0.2 x (sum of three older frames), here 0.3 after 0.5. */
TEST_F (Mutapa, SceneChangePassesThroughAndRestartsTheHistory)
{
  const int w = 6, h = 5;
  Chain chain;
  for (int n = 0; n < 3; n++)
    chain.run (flat (w, h, 0.5f), { 0, 0, w, h });
  Frame scene = flat (w, h, 0.3f);
  set_pixel (scene, w, 1, 3, 0.32f);
  expect_frames_near (chain.run (scene, { 0, 0, w, h }), scene);
  /* The next frame refills the history with itself: nothing to correct. */
  Frame next = flat (w, h, 0.3f);
  set_pixel (next, w, 4, 2, 0.9f);
  expect_frames_near (chain.run (next, { 0, 0, w, h }), next);
}

/* A frame that jumps far everywhere is corrected towards the past instead,
   and is no scene change. */
TEST_F (Mutapa, LargeJumpEverywhereIsCorrected)
{
  const int w = 6, h = 5;
  Chain chain;
  Reference reference;
  for (int n = 0; n < 3; n++)
    chain.run (flat (w, h, 0.2f), { 0, 0, w, h }), reference.run (flat (w, h, 0.2f), w, h);
  Frame jump = flat (w, h, 0.8f);
  Frame out = chain.run (jump, { 0, 0, w, h });
  expect_frames_near (out, reference.run (jump, w, h));
  EXPECT_FLOAT_EQ (pixel (out, w, 3, 0), 0.2f);
}

TEST_F (Mutapa, SequenceFollowsTheArithmetic)
{
  struct Case {
    int w, h;
    double dampness;
  } cases[] = { { 16, 12, 0.95 }, { 5, 30, 0.95 }, { 16, 12, 0.1 } };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (::testing::Message () << c.w << "x" << c.h << " " << c.dampness);
      Chain chain (c.dampness);
      Reference reference;
      int frame = 0;
      for (const Frame &in : sequence (c.w, c.h))
        {
          SCOPED_TRACE (frame++);
          expect_frames_near (chain.run (in, { 0, 0, c.w, c.h }), reference.run (in, c.w, c.h));
        }
      EXPECT_GE (reference.scene_changes, 1);
    }
}

/* Columns past 8191 and frames past 1024 pixels are corrected like the
   others. */
TEST_F (Mutapa, WideFramesAreCorrectedEverywhere)
{
  struct Case {
    int w, h, x, y;
  } cases[] = { { 8300, 4, 8250, 2 }, { 40, 1100, 20, 1050 } };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (::testing::Message () << c.w << "x" << c.h);
      Chain chain;
      Frame grey = flat (c.w, c.h, 0.4f);
      for (int n = 0; n < 4; n++)
        chain.run (grey, { 0, 0, c.w, c.h });
      Frame glitch = grey;
      set_pixel (glitch, c.w, c.x, c.y, 0.95f);
      Frame out = chain.run (glitch, { 0, 0, c.w, c.h });
      EXPECT_FLOAT_EQ (pixel (out, c.w, c.x, c.y), 0.4f);
    }
}

/* A rectangle that starts below image row 1 smooths its first row with
   the corrected value, having no output row above it. */
TEST_F (Mutapa, RectangleBelowTheTopRows)
{
  const int w = 6, h = 12;
  Chain chain;
  GeglRectangle roi = { 0, 5, w, 4 };
  Frame grey = flat (w, h, 0.5f);
  for (int n = 0; n < 4; n++)
    chain.run (grey, { 0, 0, w, h }, &roi);
  Frame glitch = grey;
  set_pixel (glitch, w, 2, 5, 0.9f);
  Frame out = chain.run (glitch, { 0, 0, w, h }, &roi);
  EXPECT_FLOAT_EQ (pixel (out, w, 2, 0), 0.5f);
}

} // namespace
