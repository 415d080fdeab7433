// Draws the fold markers of one line: a boxed sign where a region starts,
// vertical lines through a region and a hook where it ends.
#include "lovane-private.h"

// The literal offsets 2.5 and 4.5 in the helpers below are worked out for this value. It is odd so
// that the sign has a middle pixel row and column; a change here means changing those offsets too.
#define SQUARE_SIZE 9

struct _LovaneGutterRendererFoldsPrivate {
  LovaneGutterRendererFoldsState state;
};

G_DEFINE_TYPE_WITH_PRIVATE (
    LovaneGutterRendererFolds, lovane_gutter_renderer_folds, GTK_SOURCE_TYPE_GUTTER_RENDERER)

namespace {

// Only adds to the path, as the other helpers do; the draw method strokes it all at once. The half
// pixels put a line of width 1 on pixel centres, which keeps it sharp. At y 0 and height 9 it runs
// from 0.5 to 8.5, and the square caps extend it to the full 0 to 9.
void
draw_vertical_line (cairo_t *cr, const GdkRectangle *area)
{
  gint cx = area->x + area->width / 2;
  cairo_move_to (cr, cx + 0.5, area->y + 0.5);
  cairo_rel_line_to (cr, 0, area->height - 1);
}

// Centres the box in the area: with a width of 20 the box starts 5 pixels in. Its strokes are 4
// long and cross at offset 4.5, the middle of the 9 pixels.
void
draw_sign (cairo_t *cr, const GdkRectangle *area, gboolean plus)
{
  gint sx = area->x + (area->width - SQUARE_SIZE) / 2;
  gint sy = area->y + (area->height - SQUARE_SIZE) / 2;
  cairo_rectangle (cr, sx + 0.5, sy + 0.5, SQUARE_SIZE - 1, SQUARE_SIZE - 1);
  cairo_move_to (cr, sx + 2.5, sy + 4.5);
  cairo_rel_line_to (cr, SQUARE_SIZE - 5, 0);
  if (plus)
    {
      cairo_move_to (cr, sx + 4.5, sy + 2.5);
      cairo_rel_line_to (cr, 0, SQUARE_SIZE - 5);
    }
}

// Goes down 4 pixels (9 / 2 in integers) to offset 4.5, then right to the edge of the area, so the
// hook turns at the height of a sign's middle stroke.
void
draw_end (cairo_t *cr, const GdkRectangle *area)
{
  gint cx = area->x + area->width / 2;
  cairo_move_to (cr, cx + 0.5, area->y + 0.5);
  cairo_rel_line_to (cr, 0, SQUARE_SIZE / 2);
  cairo_line_to (cr, area->x + area->width - 0.5, area->y + 4.5);
}

} // namespace

static void
lovane_gutter_renderer_folds_draw (GtkSourceGutterRenderer *renderer, cairo_t *cr,
    GdkRectangle *background_area, GdkRectangle *cell_area, GtkTextIter *start, GtkTextIter *end,
    GtkSourceGutterRendererState state)
{
  GTK_SOURCE_GUTTER_RENDERER_CLASS (lovane_gutter_renderer_folds_parent_class)
      ->draw (renderer, cr, background_area, cell_area, start, end, state);
  // In a smaller cell only the parent's drawing is shown. The check also keeps the heights
  // computed below from going negative.
  if (cell_area->height < SQUARE_SIZE || cell_area->width < SQUARE_SIZE)
    return;
  LovaneGutterRendererFoldsState fold = LOVANE_GUTTER_RENDERER_FOLDS (renderer)->priv->state;
  // A cell 20 high gives 5 above, 9 for the sign and 6 below; the odd pixel goes to the lower
  // part.
  gint m = (cell_area->height - SQUARE_SIZE) >> 1;
  GdkRectangle above = { cell_area->x, cell_area->y, cell_area->width, m };
  GdkRectangle sign = { cell_area->x, cell_area->y + m, cell_area->width, SQUARE_SIZE };
  GdkRectangle below = { cell_area->x, cell_area->y + m + SQUARE_SIZE, cell_area->width,
    cell_area->height - m - SQUARE_SIZE };
  cairo_save (cr);
  cairo_set_line_cap (cr, CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_width (cr, 1);
  // The state is a set of bits, so one line can both continue a region and start another.
  if (fold & (LOVANE_GUTTER_RENDERER_FOLDS_STATE_CONTINUE | LOVANE_GUTTER_RENDERER_FOLDS_STATE_END))
    draw_vertical_line (cr, &above);
  if (fold & LOVANE_GUTTER_RENDERER_FOLDS_STATE_START_FOLDED)
    draw_sign (cr, &sign, TRUE);
  else if (fold & LOVANE_GUTTER_RENDERER_FOLDS_STATE_START_OPENED)
    draw_sign (cr, &sign, FALSE);
  else
    {
      if (fold & LOVANE_GUTTER_RENDERER_FOLDS_STATE_CONTINUE)
        draw_vertical_line (cr, &sign);
      if (fold & LOVANE_GUTTER_RENDERER_FOLDS_STATE_END)
        draw_end (cr, &sign);
    }
  // A line that only ends a region, or only starts a folded one, gets nothing below its marker.
  if (fold & (LOVANE_GUTTER_RENDERER_FOLDS_STATE_START_OPENED | LOVANE_GUTTER_RENDERER_FOLDS_STATE_CONTINUE))
    draw_vertical_line (cr, &below);
  cairo_stroke (cr);
  cairo_restore (cr);
}

static void
lovane_gutter_renderer_folds_constructed (GObject *object)
{
  G_OBJECT_CLASS (lovane_gutter_renderer_folds_parent_class)->constructed (object);
  GtkSourceGutterRenderer *renderer = GTK_SOURCE_GUTTER_RENDERER (object);
  gtk_source_gutter_renderer_set_size (renderer, SQUARE_SIZE);
  gint ypad;
  // Reads the vertical padding first so that only the horizontal one changes.
  gtk_source_gutter_renderer_get_padding (renderer, NULL, &ypad);
  gtk_source_gutter_renderer_set_padding (renderer, 2, ypad);
}

static void
lovane_gutter_renderer_folds_class_init (LovaneGutterRendererFoldsClass *klass)
{
  G_OBJECT_CLASS (klass)->constructed = lovane_gutter_renderer_folds_constructed;
  GTK_SOURCE_GUTTER_RENDERER_CLASS (klass)->draw = lovane_gutter_renderer_folds_draw;
}

static void
lovane_gutter_renderer_folds_init (LovaneGutterRendererFolds *self)
{
  self->priv = static_cast<LovaneGutterRendererFoldsPrivate *> (
      lovane_gutter_renderer_folds_get_instance_private (self));
}

GtkSourceGutterRenderer *
lovane_gutter_renderer_folds_new (void)
{
  return GTK_SOURCE_GUTTER_RENDERER (g_object_new (LOVANE_TYPE_GUTTER_RENDERER_FOLDS, NULL));
}

void
lovane_gutter_renderer_folds_set_state (LovaneGutterRendererFolds *self, LovaneGutterRendererFoldsState state)
{
  g_return_if_fail (LOVANE_IS_GUTTER_RENDERER_FOLDS (self));
  // Only stores the value; the draw method reads it the next time it runs.
  self->priv->state = state;
}
