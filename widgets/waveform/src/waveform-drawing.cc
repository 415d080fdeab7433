// The waveform widget: every draw renders the rough readings into an
// off-screen image three times as wide as the widget, as a curve over a
// white ground, and paints it into the widget.
#include <xepilgar/waveform-drawing.h>

#include <cfloat>
#include <cmath>

struct _WaveformDrawingPrivate {
  // Not referenced: a weak pointer, cleared when the model is finalized.
  WaveformData *data_model;
  gint surface_x;
  gint surface_y;
  gint surface_width;
  gint surface_height;
  cairo_surface_t *surface;
};

G_DEFINE_TYPE_WITH_PRIVATE (WaveformDrawing, waveform_drawing, GTK_TYPE_DRAWING_AREA)

static void
forget_model (WaveformDrawingPrivate *priv)
{
  if (priv->data_model)
    g_object_remove_weak_pointer (G_OBJECT (priv->data_model), (gpointer *) &priv->data_model);
  priv->data_model = NULL;
}

static void
waveform_drawing_dispose (GObject *object)
{
  forget_model (WAVEFORM_DRAWING (object)->priv);
  G_OBJECT_CLASS (waveform_drawing_parent_class)->dispose (object);
}

static void
waveform_drawing_finalize (GObject *object)
{
  g_clear_pointer (&WAVEFORM_DRAWING (object)->priv->surface, cairo_surface_destroy);
  G_OBJECT_CLASS (waveform_drawing_parent_class)->finalize (object);
}

static void
waveform_drawing_class_init (WaveformDrawingClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = waveform_drawing_dispose;
  object_class->finalize = waveform_drawing_finalize;
  GTK_WIDGET_CLASS (klass)->draw = waveform_drawing_draw;
}

static void
waveform_drawing_init (WaveformDrawing *self)
{
  self->priv = static_cast<WaveformDrawingPrivate *> (waveform_drawing_get_instance_private (self));
  self->priv->surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, 0, 0);
}

GtkWidget *
waveform_drawing_new (void)
{
  return GTK_WIDGET (g_object_new (WAVEFORM_TYPE_DRAWING, NULL));
}

gboolean
waveform_drawing_set_model (WaveformDrawing *self, WaveformData *data_model)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (WAVEFORM_IS_DRAWING (self), FALSE);
  g_return_val_if_fail (data_model != NULL, FALSE);
  g_return_val_if_fail (WAVEFORM_IS_DATA (data_model), FALSE);
  WaveformDrawingPrivate *priv = self->priv;
  if (priv->data_model != data_model)
    {
      forget_model (priv);
      priv->data_model = data_model;
      g_object_add_weak_pointer (G_OBJECT (data_model), (gpointer *) &priv->data_model);
    }
  gtk_widget_queue_draw (GTK_WIDGET (self));
  return TRUE;
}

gboolean
waveform_drawing_draw (GtkWidget *widget, cairo_t *cr)
{
  g_return_val_if_fail (WAVEFORM_IS_DRAWING (widget), FALSE);
  g_return_val_if_fail (cr != NULL, FALSE);
  WaveformDrawingPrivate *priv = WAVEFORM_DRAWING (widget)->priv;

  GdkRectangle clip;
  const gboolean clipped = gdk_cairo_get_clip_rectangle (cr, &clip);
  g_debug ("%s", clipped ? "TRUE" : "FALSE");
  if (!clipped)
    {
      clip.x = 0;
      clip.y = 0;
      clip.width = gtk_widget_get_allocated_width (widget);
      clip.height = gtk_widget_get_allocated_height (widget);
    }
  waveform_drawing_waveform (widget, &clip);

  cairo_set_source_surface (cr, priv->surface, priv->surface_x, priv->surface_y);
  cairo_paint (cr);
  return TRUE;
}

// The height of a level in dB: -80 dB and below at the top edge, 0 dB at
// the bottom edge, up to +80 dB below it.
static int
level_y (gdouble v, int h)
{
  // Silence is reported as the most negative finite double; a value that
  // is not a number is drawn as silence too.
  if (v == -DBL_MAX || std::isnan (v))
    v = -80;
  return (int) ((CLAMP (v, -80.0, 80.0) + 80.0) / 80.0 * h);
}

gboolean
waveform_drawing_waveform (GtkWidget *widget, GdkRectangle *clip)
{
  g_return_val_if_fail (WAVEFORM_IS_DRAWING (widget), FALSE);
  g_return_val_if_fail (clip != NULL, FALSE);
  WaveformDrawingPrivate *priv = WAVEFORM_DRAWING (widget)->priv;

  g_debug ("drawing.");
  GtkAllocation allocation;
  gtk_widget_get_allocation (widget, &allocation);
  const int w = allocation.width;
  const int h = allocation.height;

  // The image covers a widget width on either side of the widget, in the
  // widget's own coordinates: the picture is the same whatever part of
  // the widget is redrawn.  The widget shows the middle third.
  priv->surface_x = -w;
  priv->surface_y = 0;
  priv->surface_width = 3 * w;
  priv->surface_height = h;
  cairo_surface_destroy (priv->surface);
  priv->surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, priv->surface_width, priv->surface_height);

  cairo_t *cr = cairo_create (priv->surface);
  cairo_set_line_width (cr, 2);
  cairo_set_antialias (cr, CAIRO_ANTIALIAS_SUBPIXEL);
  cairo_set_source_rgba (cr, 1, 1, 1, 1);
  cairo_rectangle (cr, 0, 0, priv->surface_width, h);
  cairo_fill (cr);
  cairo_new_path (cr);

  // The curve: the first reading at the widget's left edge (x = 1), one
  // reading every 5 pixels, each point joined to the one before; it
  // starts from the top edge (silence) just before the first reading.
  // The area between the curve and the top edge is the loudness.
  const int first_x = w + 1;
  int last_x = first_x - 1;
  cairo_path_t *curve = NULL;
  if (!priv->data_model)
    g_debug ("There is no data.");
  else
    {
      g_debug ("Data is available.");
      cairo_move_to (cr, first_x - 1, 0);
      int x = first_x;
      for (GList *l = waveform_data_get (priv->data_model); l && x <= priv->surface_width; l = l->next)
        {
          GArray *values = static_cast<WaveformLevelReading *> (l->data)->channel_readings;
          // A reading without channel values is drawn as silence.
          const gdouble v = values && values->len > 0 ? g_array_index (values, gdouble, 0) : -80.0;
          cairo_line_to (cr, x, level_y (v, h));
          last_x = x;
          x += 5;
        }
      curve = cairo_copy_path (cr);
      cairo_line_to (cr, last_x, 0);
      cairo_close_path (cr);
    }

  cairo_pattern_t *gradient = cairo_pattern_create_linear (0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba (gradient, 0.2, 114 / 255.0, 159 / 255.0, 207 / 255.0, 1);
  cairo_pattern_add_color_stop_rgba (gradient, 1.0, 52 / 255.0, 101 / 255.0, 164 / 255.0, 1);
  cairo_set_source (cr, gradient);
  cairo_fill (cr);
  if (curve)
    {
      cairo_append_path (cr, curve);
      cairo_path_destroy (curve);
    }
  cairo_set_source_rgba (cr, 0.2, 0.8, 0.0, 1);
  cairo_set_line_join (cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width (cr, 2);
  cairo_stroke (cr);

  cairo_pattern_destroy (gradient);
  cairo_destroy (cr);
  return TRUE;
}
