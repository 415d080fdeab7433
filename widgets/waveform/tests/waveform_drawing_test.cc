// The waveform widget under a private Xvfb display, drawn onto image
// surfaces: where the curve of the readings lies, its colour over the white
// ground, and the model it shows.
#include <xepilgar/waveform-drawing.h>

#include "waveform-test-support.h"
#include "xvfb-environment.h"
#include "main-loop.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace waveform_test;

namespace {

test_support::XvfbEnvironment *xvfb = static_cast<test_support::XvfbEnvironment *> (
    ::testing::AddGlobalTestEnvironment (new test_support::XvfbEnvironment));

constexpr int W = 100;
constexpr int H = 50;
constexpr guint32 WHITE = 0xffffffff;
constexpr guint32 GREEN = 0xff33cc00; // (0.2, 0.8, 0.0), opaque

// Pixels of an image surface drawn by the widget.
class Picture {
  cairo_surface_t *surface;

public:
  explicit Picture (cairo_surface_t *s) : surface (s)
  {
    cairo_surface_flush (surface);
  }
  ~Picture ()
  {
    cairo_surface_destroy (surface);
  }
  Picture (const Picture &) = delete;
  Picture &operator= (const Picture &) = delete;

  int
  width () const
  {
    return cairo_image_surface_get_width (surface);
  }

  int
  height () const
  {
    return cairo_image_surface_get_height (surface);
  }

  guint32
  at (int x, int y) const
  {
    const unsigned char *row
        = cairo_image_surface_get_data (surface) + y * cairo_image_surface_get_stride (surface);
    return reinterpret_cast<const guint32 *> (row)[x];
  }

  // The rows of column x that are not white.
  std::vector<int>
  marked_rows (int x) const
  {
    std::vector<int> out;
    for (int y = 0; y < height (); y++)
      if (at (x, y) != WHITE)
        out.push_back (y);
    return out;
  }
};

class Drawing : public ::testing::Test {
protected:
  GtkWidget *window = nullptr;
  GtkWidget *drawing = nullptr;
  WaveformData *data = nullptr;
  GList *list = nullptr;

  void
  SetUp () override
  {
    ASSERT_TRUE (xvfb->ready) << "no X display from Xvfb";
    window = gtk_offscreen_window_new ();
    drawing = waveform_drawing_new ();
    gtk_widget_set_size_request (drawing, W, H);
    gtk_container_add (GTK_CONTAINER (window), drawing);
    gtk_widget_show_all (window);
    pump ();
    data = waveform_data_new ();
  }

  void
  TearDown () override
  {
    if (window)
      gtk_widget_destroy (window);
    g_clear_object (&data);
    g_list_free_full (list, (GDestroyNotify) waveform_level_reading_unref);
  }

  static void
  pump ()
  {
    while (gtk_events_pending ())
      gtk_main_iteration ();
  }

  // Gives the data rough readings of 100 ms with these first-channel
  // levels (and a second channel that is never drawn) and shows it.
  void
  show (const std::vector<double> &levels)
  {
    for (size_t i = 0; i < levels.size (); i++)
      {
        WaveformLevelReading *r = waveform_level_reading_new ();
        r->start_time = i * 100000000;
        r->end_time = (i + 1) * 100000000;
        const double second = 0;
        g_array_append_val (r->channel_readings, levels[i]);
        g_array_append_val (r->channel_readings, second);
        list = g_list_append (list, r);
      }
    ASSERT_TRUE (waveform_data_add (data, list));
    ASSERT_TRUE (waveform_drawing_set_model (WAVEFORM_DRAWING (drawing), data));
  }

  // The widget as it draws itself, optionally with only part of it to draw.
  Picture
  draw (const GdkRectangle *clip = nullptr)
  {
    cairo_surface_t *s = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, W, H);
    cairo_t *cr = cairo_create (s);
    cairo_set_source_rgba (cr, 0, 0, 0, 0);
    cairo_set_operator (cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint (cr);
    cairo_set_operator (cr, CAIRO_OPERATOR_OVER);
    if (clip)
      {
        cairo_rectangle (cr, clip->x, clip->y, clip->width, clip->height);
        cairo_clip (cr);
      }
    gtk_widget_draw (drawing, cr);
    cairo_destroy (cr);
    return Picture (s);
  }

  // The whole off-screen image, three widths wide: the draw handler on a
  // surface that reaches a widget width beyond either side.
  Picture
  whole_image ()
  {
    cairo_surface_t *s = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, 3 * W, H);
    cairo_t *cr = cairo_create (s);
    cairo_translate (cr, W, 0);
    EXPECT_TRUE (waveform_drawing_draw (drawing, cr));
    cairo_destroy (cr);
    return Picture (s);
  }
};

TEST_F (Drawing, WithoutModelPaintsWhite)
{
  LogCapture log;
  Picture picture = draw ();
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++)
      ASSERT_EQ (picture.at (x, y), WHITE) << x << "," << y;
  EXPECT_EQ (log.traces (), (std::vector<std::string>{ "TRUE", "drawing.", "There is no data." }));
}

// Whether a pixel belongs to the blue gradient under the curve.
bool
is_blue (guint32 p)
{
  const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
  return (p >> 24) == 0xff && b > g && g > r;
}

// A level, the rows its curve covers (line width 2 around
// y = (level + 80) / 80 * height, truncated) and the rows of gradient
// between the curve and the top edge.
struct LevelRow {
  const char *name;
  double level;
  std::vector<int> curve;
  int filled;
};

[[maybe_unused]] void
PrintTo (const LevelRow &c, std::ostream *os)
{
  *os << c.name;
}

class LevelRows : public Drawing, public ::testing::WithParamInterface<LevelRow> {};

TEST_P (LevelRows, ContinuousCurveAtItsHeightAcrossTheWidget)
{
  const LevelRow &c = GetParam ();
  show (std::vector<double> (80, c.level));
  LogCapture log;
  Picture shown = draw ();
  EXPECT_TRUE (log.has_trace ("Data is available."));
  // The first reading lies at x = 1 (the curve climbs to it from the top
  // edge through column 0 and 1); the curve runs on without a gap.
  for (int x = 2; x < W; x++)
    {
      SCOPED_TRACE ("column " + std::to_string (x));
      for (int y = 0; y < H; y++)
        {
          const bool on_curve = std::find (c.curve.begin (), c.curve.end (), y) != c.curve.end ();
          if (on_curve)
            EXPECT_EQ (shown.at (x, y), GREEN) << "row " << y;
          else if (y < c.filled)
            EXPECT_TRUE (is_blue (shown.at (x, y))) << "row " << y;
          else
            EXPECT_EQ (shown.at (x, y), WHITE) << "row " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Levels, LevelRows,
    ::testing::Values (LevelRow{ "Minus80AtTheTop", -80, { 0 }, 0 },
        LevelRow{ "BelowMinus80AtTheTop", -120, { 0 }, 0 },
        LevelRow{ "SilenceFloorAtTheTop", -DBL_MAX, { 0 }, 0 },
        LevelRow{ "ZeroAtTheBottom", 0, { H - 1 }, H - 1 },
        LevelRow{ "Minus40InTheMiddle", -40, { H / 2 - 1, H / 2 }, H / 2 - 1 },
        // 1.125 of the height: below the bottom edge.
        LevelRow{ "Plus10BelowTheBottom", 10, {}, H }),
    [] (const ::testing::TestParamInfo<LevelRow> &info) { return std::string (info.param.name); });

// The rows of column x that the curve's green covers.
std::vector<int>
green_rows (const Picture &p, int x)
{
  std::vector<int> out;
  for (int y = 0; y < p.height (); y++)
    if (p.at (x, y) == GREEN)
      out.push_back (y);
  return out;
}

TEST_F (Drawing, ReadingsInOrderFromTheWidgetsLeftEdge)
{
  std::vector<double> levels (30, -80);
  levels.resize (70, 0);
  show (levels);
  Picture image = whole_image ();
  // Reading k lies at x = 5k + 1 of the widget, which the image shows at
  // column W + 5k + 1; nothing lies left of the widget.
  for (int x = 0; x < W; x++)
    ASSERT_EQ (image.marked_rows (x), std::vector<int> ()) << "column " << x;
  for (int k = 0; k < 39; k++)
    {
      if (k == 29)
        continue; // the step itself
      SCOPED_TRACE ("reading " + std::to_string (k));
      EXPECT_EQ (green_rows (image, W + 5 * k + 1), std::vector<int>{ k < 30 ? 0 : H - 1 });
    }
  // The image holds the readings up to its right edge: 40 of them, the
  // last at column 296; later ones are not drawn.
  EXPECT_EQ (green_rows (image, 295), std::vector<int>{ H - 1 });
  for (int x = 296; x < 3 * W; x++)
    EXPECT_EQ (image.marked_rows (x), std::vector<int> ()) << "column " << x;
}

TEST_F (Drawing, ShortFileFillsTheLeftOfTheWidgetOnly)
{
  // Ten readings (one second of a file read in 100 ms steps) end at x = 46.
  std::vector<double> levels;
  for (int i = 0; i < 10; i++)
    levels.push_back (i % 2 ? 0 : -80);
  show (levels);
  Picture shown = draw ();
  for (int x = 1; x < 46; x++)
    EXPECT_FALSE (green_rows (shown, x).empty ()) << "column " << x;
  for (int x = 47; x < W; x++)
    EXPECT_EQ (shown.marked_rows (x), std::vector<int> ()) << "column " << x;
}

// The widget in a real top-level window of the X display, read back from
// the screen, in the default theme and in the high-contrast one.
class OnScreen : public Drawing, public ::testing::WithParamInterface<const char *> {
protected:
  void
  TearDown () override
  {
    g_object_set (gtk_settings_get_default (), "gtk-theme-name", "Adwaita", NULL);
    Drawing::TearDown ();
  }
};

TEST_P (OnScreen, ShowsTheCurveWhereItBelongs)
{
  g_object_set (gtk_settings_get_default (), "gtk-theme-name", GetParam (), NULL);
  std::vector<double> levels (10, -40);
  levels.resize (16, 0);
  show (levels);
  GtkWidget *toplevel = gtk_window_new (GTK_WINDOW_TOPLEVEL);
  g_object_ref (drawing);
  gtk_container_remove (GTK_CONTAINER (window), drawing);
  gtk_container_add (GTK_CONTAINER (toplevel), drawing);
  g_object_unref (drawing);
  gtk_widget_destroy (window);
  window = toplevel;
  bool drawn = false;
  // (Before the widget's own handler, which ends the emission.)
  g_signal_connect (drawing, "draw", G_CALLBACK (+[] (GtkWidget *, cairo_t *, gpointer flag) {
    *static_cast<bool *> (flag) = true;
    return FALSE;
  }),
      &drawn);
  gtk_widget_show_all (window);
  ASSERT_TRUE (poll_until ([&drawn] { return drawn; }, 10000));
  pump ();
  gdk_display_sync (gdk_display_get_default ());
  GtkAllocation allocation;
  gtk_widget_get_allocation (drawing, &allocation);
  GdkPixbuf *shot
      = gdk_pixbuf_get_from_window (gtk_widget_get_window (drawing), allocation.x, allocation.y, W, H);
  ASSERT_NE (shot, nullptr);
  const int channels = gdk_pixbuf_get_n_channels (shot);
  const int stride = gdk_pixbuf_get_rowstride (shot);
  const guchar *pixels = gdk_pixbuf_read_pixels (shot);
  auto rgb = [&] (int x, int y) {
    const guchar *p = pixels + y * stride + x * channels;
    return guint32 (p[0] << 16 | p[1] << 8 | p[2]);
  };
  // Readings 0-9 at -40 dB (x = 1 to 46), 10-15 at 0 dB (x = 51 to 76).
  for (int x = 2; x < 76; x++)
    {
      if (x > 46 && x < 51)
        continue; // the step
      const int row = x < 47 ? H / 2 : H - 1;
      EXPECT_EQ (rgb (x, row), GREEN & 0xffffff) << x;
      EXPECT_TRUE (is_blue (0xff000000 | rgb (x, row / 2))) << x;
      if (row < H - 1)
        {
          EXPECT_EQ (rgb (x, H - 1), WHITE & 0xffffff) << x;
        }
    }
  for (int x = 77; x < W; x++)
    for (int y = 0; y < H; y++)
      ASSERT_EQ (rgb (x, y), WHITE & 0xffffff) << x << "," << y;
  g_object_unref (shot);
}

INSTANTIATE_TEST_SUITE_P (Themes, OnScreen, ::testing::Values ("Adwaita", "HighContrast"),
    [] (const ::testing::TestParamInfo<const char *> &info) { return std::string (info.param); });

// The picture does not depend on where the widget sits in its window or on
// which part of it is redrawn.
TEST_F (Drawing, SamePictureBelowAnotherWidgetAndInPartialRedraws)
{
  std::vector<double> levels;
  for (int i = 0; i < 80; i++)
    levels.push_back (i % 3 == 0 ? -80 : i % 3 == 1 ? -40 : 0);
  show (levels);
  Picture alone = draw ();
  const GdkRectangle part = { 50, 10, 30, 20 };
  Picture partial = draw (&part);
  for (int y = part.y; y < part.y + part.height; y++)
    for (int x = part.x; x < part.x + part.width; x++)
      ASSERT_EQ (partial.at (x, y), alone.at (x, y)) << x << "," << y;

  GtkWidget *box = gtk_box_new (GTK_ORIENTATION_VERTICAL, 0);
  GtkWidget *above = gtk_drawing_area_new ();
  gtk_widget_set_size_request (above, W, 20);
  g_object_ref (drawing);
  gtk_container_remove (GTK_CONTAINER (window), drawing);
  gtk_box_pack_start (GTK_BOX (box), above, FALSE, FALSE, 0);
  gtk_box_pack_start (GTK_BOX (box), drawing, FALSE, FALSE, 0);
  g_object_unref (drawing);
  gtk_container_add (GTK_CONTAINER (window), box);
  gtk_widget_show_all (window);
  GtkAllocation allocation;
  gtk_widget_get_allocation (drawing, &allocation);
  // The new layout comes with the window's next frame.
  test_support::run_until ([&] {
    gtk_widget_get_allocation (drawing, &allocation);
    return allocation.y == 20;
  });
  ASSERT_EQ (allocation.y, 20);
  Picture below = draw ();
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++)
      ASSERT_EQ (below.at (x, y), alone.at (x, y)) << x << "," << y;
}

TEST_F (Drawing, SetModelChecksItsArguments)
{
  show (std::vector<double> (80, -80));
  LogCapture log;
  WaveformReader *reader = waveform_reader_new ();
  EXPECT_FALSE (waveform_drawing_set_model (WAVEFORM_DRAWING (drawing), (WaveformData *) reader));
  EXPECT_TRUE (log.has_critical ("WAVEFORM_IS_DATA (data_model)"));
  EXPECT_FALSE (waveform_drawing_set_model (WAVEFORM_DRAWING (drawing), nullptr));
  EXPECT_TRUE (log.has_critical ("data_model != NULL"));
  EXPECT_FALSE (waveform_drawing_set_model (nullptr, data));
  EXPECT_TRUE (log.has_critical ("self != NULL"));
  GtkWidget *label = gtk_label_new ("");
  g_object_ref_sink (label);
  EXPECT_FALSE (waveform_drawing_set_model ((WaveformDrawing *) label, data));
  EXPECT_TRUE (log.has_critical ("WAVEFORM_IS_DRAWING (self)"));
  g_object_unref (label);
  g_object_unref (reader);
  // The old model is still shown.
  EXPECT_EQ (draw ().at (0, 0), GREEN);
}

TEST_F (Drawing, SetModelQueuesARedraw)
{
  pump ();
  GdkWindow *toplevel = gtk_widget_get_window (window);
  cairo_region_destroy (gdk_window_get_update_area (toplevel));
  ASSERT_TRUE (waveform_drawing_set_model (WAVEFORM_DRAWING (drawing), data));
  cairo_region_t *update = gdk_window_get_update_area (toplevel);
  ASSERT_NE (update, nullptr);
  cairo_region_destroy (update);
}

TEST_F (Drawing, FinalizedModelIsForgotten)
{
  show (std::vector<double> (80, -80));
  g_clear_object (&data);
  LogCapture log;
  EXPECT_EQ (draw ().marked_rows (0), std::vector<int> ());
  EXPECT_TRUE (log.has_trace ("There is no data."));
}

TEST_F (Drawing, ReadingsWithoutValuesAreSilence)
{
  for (guint64 i = 0; i < 80; i++)
    {
      WaveformLevelReading *r = waveform_level_reading_new ();
      r->start_time = i * 100000000;
      r->end_time = (i + 1) * 100000000;
      list = g_list_append (list, r);
    }
  ASSERT_TRUE (waveform_data_add (data, list));
  ASSERT_TRUE (waveform_drawing_set_model (WAVEFORM_DRAWING (drawing), data));
  Picture image = whole_image ();
  for (int k = 0; k < 39; k++)
    EXPECT_EQ (image.marked_rows (W + 5 * k + 1), std::vector<int>{ 0 });
}

TEST_F (Drawing, IsADrawingAreaThatDrawsItself)
{
  EXPECT_STREQ (G_OBJECT_TYPE_NAME (drawing), "WaveformDrawing");
  EXPECT_TRUE (GTK_IS_DRAWING_AREA (drawing));
  EXPECT_EQ (GTK_WIDGET_GET_CLASS (drawing)->draw, waveform_drawing_draw);
  LogCapture log;
  EXPECT_FALSE (waveform_drawing_draw (nullptr, nullptr));
  GdkRectangle clip = { 0, 0, W, H };
  EXPECT_FALSE (waveform_drawing_waveform (nullptr, &clip));
  EXPECT_FALSE (waveform_drawing_waveform (drawing, nullptr));
  EXPECT_EQ (log.criticals ().size (), 3u);
  EXPECT_TRUE (waveform_drawing_waveform (drawing, &clip));
}

} // namespace
