// Fold regions hide whole lines; the fold renderer draws one line's marker.
#include "test-support.h"

namespace {

using namespace xebrant_testing;

class FoldsTest : public Test {
protected:
  GtkTextBuffer *buffer = nullptr;

  void
  SetUp () override
  {
    Test::SetUp ();
    buffer = gtk_text_buffer_new (NULL);
    gtk_text_buffer_set_text (buffer, "l0\nl1\nl2\nl3\nl4\nl5\nl6\n", -1);
  }
  void
  TearDown () override
  {
    g_clear_object (&buffer);
    Test::TearDown ();
  }

  // The lines whose first character is hidden.
  std::vector<int>
  hidden_lines ()
  {
    std::vector<int> out;
    for (int line = 0; line < gtk_text_buffer_get_line_count (buffer); line++)
      {
        GtkTextIter iter;
        gtk_text_buffer_get_iter_at_line (buffer, &iter, line);
        GSList *tags = gtk_text_iter_get_tags (&iter);
        for (GSList *l = tags; l; l = l->next)
          {
            gboolean invisible = FALSE;
            g_object_get (l->data, "invisible", &invisible, NULL);
            if (invisible)
              {
                out.push_back (line);
                break;
              }
          }
        g_slist_free (tags);
      }
    return out;
  }

  LovaneFoldRegion *
  region (int first, int last)
  {
    GtkTextIter s, e;
    gtk_text_buffer_get_iter_at_line (buffer, &s, first);
    gtk_text_buffer_get_iter_at_line (buffer, &e, last);
    return lovane_fold_region_new (buffer, &s, &e);
  }
};

TEST_F (FoldsTest, FoldingHidesAllButTheFirstLine)
{
  LovaneFoldRegion *r = region (2, 5);
  int notified = 0;
  g_signal_connect_swapped (r, "notify::folded", G_CALLBACK (+[] (int *n) { (*n)++; }), &notified);
  EXPECT_FALSE (lovane_fold_region_get_folded (r));
  lovane_fold_region_set_folded (r, TRUE);
  lovane_fold_region_set_folded (r, TRUE);
  EXPECT_EQ (notified, 1);
  EXPECT_EQ (hidden_lines (), std::vector<int> ({ 3, 4, 5 }));
  // Line 5's terminator is hidden too: line 6 starts visible.
  GtkTextIter iter;
  gtk_text_buffer_get_iter_at_line (buffer, &iter, 5);
  gtk_text_iter_forward_to_line_end (&iter);
  GSList *tags = gtk_text_iter_get_tags (&iter);
  EXPECT_EQ (g_slist_length (tags), 1u);
  g_slist_free (tags);

  // New bounds re-hide only the new range.
  GtkTextIter s, e;
  gtk_text_buffer_get_iter_at_line (buffer, &s, 2);
  gtk_text_buffer_get_iter_at_line (buffer, &e, 3);
  lovane_fold_region_set_bounds (r, &s, &e);
  EXPECT_EQ (hidden_lines (), std::vector<int> ({ 3 }));
  GtkTextIter bs, be;
  ASSERT_TRUE (lovane_fold_region_get_bounds (r, &bs, &be));
  EXPECT_EQ (gtk_text_iter_get_line (&bs), 2);
  EXPECT_EQ (gtk_text_iter_get_line (&be), 3);
  g_object_set (r, "folded", FALSE, NULL);
  EXPECT_EQ (notified, 2);
  EXPECT_TRUE (hidden_lines ().empty ());
  gint tags_before = gtk_text_tag_table_get_size (gtk_text_buffer_get_tag_table (buffer));
  lovane_fold_region_set_folded (r, TRUE);
  g_object_unref (r);
  // Disposing a folded region removes its tag and marks.
  EXPECT_TRUE (hidden_lines ().empty ());
  EXPECT_EQ (gtk_text_tag_table_get_size (gtk_text_buffer_get_tag_table (buffer)), tags_before);
}

TEST_F (FoldsTest, RegionAtTheBufferEnd)
{
  gtk_text_buffer_set_text (buffer, "a\nb\nc", -1);
  LovaneFoldRegion *r = region (0, 2);
  lovane_fold_region_set_folded (r, TRUE);
  EXPECT_EQ (hidden_lines (), std::vector<int> ({ 1, 2 }));
  g_object_unref (r);
}

TEST_F (FoldsTest, RefusedBoundsAndDestroyedBuffer)
{
  GtkTextIter s, e;
  gtk_text_buffer_get_iter_at_line_offset (buffer, &s, 1, 0);
  gtk_text_buffer_get_iter_at_line_offset (buffer, &e, 1, 2);
  LovaneFoldRegion *r = lovane_fold_region_new (buffer, &s, &e);
  EXPECT_TRUE (logged ("gtk_text_iter_get_line (start) < "
                       "gtk_text_iter_get_line (end)"));
  GtkTextIter a, b;
  EXPECT_FALSE (lovane_fold_region_get_bounds (r, &a, &b));
  g_object_unref (r);

  r = region (1, 3);
  int notified = 0;
  g_signal_connect_swapped (r, "notify::folded", G_CALLBACK (+[] (int *n) { (*n)++; }), &notified);
  g_clear_object (&buffer);
  EXPECT_EQ (lovane_fold_region_get_buffer (r), nullptr);
  lovane_fold_region_set_folded (r, TRUE);
  EXPECT_FALSE (lovane_fold_region_get_folded (r));
  EXPECT_EQ (notified, 0);
  EXPECT_FALSE (lovane_fold_region_get_bounds (r, &a, &b));
  g_object_unref (r);
}

// Draws one cell into a white image and returns which rows and columns have
// ink.
class Drawing {
public:
  cairo_surface_t *surface;
  int width, height;

  Drawing (LovaneGutterRendererFoldsState state, int w, int h) : width (w), height (h)
  {
    surface = cairo_image_surface_create (CAIRO_FORMAT_RGB24, w, h);
    cairo_t *cr = cairo_create (surface);
    cairo_set_source_rgb (cr, 1, 1, 1);
    cairo_paint (cr);
    cairo_set_source_rgb (cr, 0, 0, 0);
    GtkSourceGutterRenderer *renderer = lovane_gutter_renderer_folds_new ();
    g_object_ref_sink (renderer);
    lovane_gutter_renderer_folds_set_state (LOVANE_GUTTER_RENDERER_FOLDS (renderer), state);
    GdkRectangle area = { 0, 0, w, h };
    GtkTextBuffer *buffer = gtk_text_buffer_new (NULL);
    GtkTextIter s, e;
    gtk_text_buffer_get_bounds (buffer, &s, &e);
    GTK_SOURCE_GUTTER_RENDERER_GET_CLASS (renderer)->draw (
        renderer, cr, &area, &area, &s, &e, (GtkSourceGutterRendererState) 0);
    g_object_unref (buffer);
    g_object_unref (renderer);
    cairo_destroy (cr);
    cairo_surface_flush (surface);
  }
  ~Drawing ()
  {
    cairo_surface_destroy (surface);
  }

  bool
  ink (int x, int y) const
  {
    unsigned char *data = cairo_image_surface_get_data (surface);
    int stride = cairo_image_surface_get_stride (surface);
    guint32 pixel = *reinterpret_cast<guint32 *> (data + y * stride + x * 4);
    return (pixel & 0xffffff) != 0xffffff;
  }
  bool
  row_has_ink (int y) const
  {
    for (int x = 0; x < width; x++)
      if (ink (x, y))
        return true;
    return false;
  }
};

TEST_F (FoldsTest, RendererSizeAndPadding)
{
  GtkSourceGutterRenderer *renderer = lovane_gutter_renderer_folds_new ();
  g_object_ref_sink (renderer);
  EXPECT_EQ (gtk_source_gutter_renderer_get_size (renderer), 9);
  gint xpad = 0, ypad = 0;
  gtk_source_gutter_renderer_get_padding (renderer, &xpad, &ypad);
  EXPECT_EQ (xpad, 2);
  g_object_unref (renderer);
}

TEST_F (FoldsTest, RendererInAViewGutter)
{
  GtkWidget *window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
  GtkWidget *view = lovane_view_new ();
  gtk_container_add (GTK_CONTAINER (window), view);
  GtkTextBuffer *vb = gtk_text_view_get_buffer (GTK_TEXT_VIEW (view));
  gtk_text_buffer_set_text (vb, "a\nb\nc\nd\n", -1);
  GtkSourceGutterRenderer *renderer = lovane_gutter_renderer_folds_new ();
  lovane_gutter_renderer_folds_set_state (
      LOVANE_GUTTER_RENDERER_FOLDS (renderer), LOVANE_GUTTER_RENDERER_FOLDS_STATE_START_OPENED);
  GtkSourceGutter *gutter = gtk_source_view_get_gutter (GTK_SOURCE_VIEW (view), GTK_TEXT_WINDOW_LEFT);
  ASSERT_TRUE (gtk_source_gutter_insert (gutter, renderer, 0));
  GtkTextIter s, e;
  gtk_text_buffer_get_iter_at_line (vb, &s, 0);
  gtk_text_buffer_get_iter_at_line (vb, &e, 2);
  LovaneFoldRegion *r = lovane_fold_region_new (vb, &s, &e);
  lovane_fold_region_set_folded (r, TRUE);
  gtk_widget_show_all (window);
  for (int i = 0; i < 50; i++)
    g_main_context_iteration (NULL, FALSE);
  gtk_widget_queue_draw (view);
  test_support::drain ();
  EXPECT_TRUE (lovane_fold_region_get_folded (r));
  g_object_unref (r);
  gtk_widget_destroy (window);
}

TEST_F (FoldsTest, RendererDrawsTheMarkers)
{
  // A 20-pixel cell: the sign's box spans rows 5 to 13 (m = 5), the area
  // below is 6 rows high.
  {
    Drawing d (LOVANE_GUTTER_RENDERER_FOLDS_STATE_START_OPENED, 9, 20);
    EXPECT_FALSE (d.row_has_ink (0));
    EXPECT_TRUE (d.row_has_ink (5));
    EXPECT_TRUE (d.row_has_ink (13));
    EXPECT_TRUE (d.row_has_ink (9)); // minus sign
    EXPECT_FALSE (d.ink (4, 7));     // no plus
    EXPECT_TRUE (d.ink (4, 16));     // line below
  }
  {
    Drawing d (LOVANE_GUTTER_RENDERER_FOLDS_STATE_START_FOLDED, 9, 20);
    EXPECT_TRUE (d.ink (4, 7)); // plus
    EXPECT_FALSE (d.row_has_ink (17));
    EXPECT_FALSE (d.row_has_ink (2));
  }
  {
    Drawing d ((LovaneGutterRendererFoldsState) (LOVANE_GUTTER_RENDERER_FOLDS_STATE_START_OPENED
                                                 | LOVANE_GUTTER_RENDERER_FOLDS_STATE_CONTINUE),
        9, 20);
    EXPECT_TRUE (d.ink (4, 1));  // above
    EXPECT_TRUE (d.ink (4, 16)); // below
    EXPECT_FALSE (d.ink (4, 7)); // minus, not plus
  }
  {
    Drawing d (LOVANE_GUTTER_RENDERER_FOLDS_STATE_END, 9, 20);
    EXPECT_TRUE (d.ink (4, 1));
    EXPECT_TRUE (d.ink (8, 9)); // the hook goes right
    EXPECT_FALSE (d.row_has_ink (17));
  }
  {
    // Too small: only the background.
    Drawing d (LOVANE_GUTTER_RENDERER_FOLDS_STATE_START_OPENED, 9, 8);
    for (int y = 0; y < 8; y++)
      EXPECT_FALSE (d.row_has_ink (y));
  }
}

} // namespace
