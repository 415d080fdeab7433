/* A GTK widget that draws the loudness curve of a WaveformData: the first
 * channel of each rough reading, one reading every 5 pixels.  */
#ifndef XEPILGAR_WAVEFORM_DRAWING_H
#define XEPILGAR_WAVEFORM_DRAWING_H

#include <gtk/gtk.h>
#include <xepilgar/waveform-data.h>

G_BEGIN_DECLS

#define WAVEFORM_TYPE_DRAWING (waveform_drawing_get_type ())
#define WAVEFORM_DRAWING(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), WAVEFORM_TYPE_DRAWING, WaveformDrawing))
#define WAVEFORM_DRAWING_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), WAVEFORM_TYPE_DRAWING, WaveformDrawingClass))
#define WAVEFORM_IS_DRAWING(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), WAVEFORM_TYPE_DRAWING))
#define WAVEFORM_IS_DRAWING_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), WAVEFORM_TYPE_DRAWING))
#define WAVEFORM_DRAWING_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), WAVEFORM_TYPE_DRAWING, WaveformDrawingClass))

/* The widget (a GtkDrawingArea) and its class; nothing in them is public.
 * Use it from the GTK main thread only.  */
typedef struct _WaveformDrawing WaveformDrawing;
typedef struct _WaveformDrawingClass WaveformDrawingClass;
typedef struct _WaveformDrawingPrivate WaveformDrawingPrivate;
struct _WaveformDrawing {
  GtkDrawingArea parent_instance;
  WaveformDrawingPrivate *priv;
};
struct _WaveformDrawingClass {
  GtkDrawingAreaClass parent_class;
};

/* The type, and a new widget (a floating reference, as GTK widgets are)
 * with no model.  */
GType waveform_drawing_get_type (void) G_GNUC_CONST;
/**
 * waveform_drawing_new:
 *
 * A new widget (a floating reference, as GTK widgets are) with no model.
 *
 * Returns: (transfer floating): the widget
 */
GtkWidget *waveform_drawing_new (void);

/**
 * waveform_drawing_set_model:
 * @self: a #WaveformDrawing
 * @data_model: (transfer none): the model
 *
 * Shows data_model (no reference is taken; the widget forgets the model
 * when it is finalized) and queues a redraw.
 */
gboolean waveform_drawing_set_model (WaveformDrawing *self, WaveformData *data_model);

/**
 * waveform_drawing_draw:
 * @widget: the #WaveformDrawing
 * @cr: the cairo context to paint on
 *
 * The draw handler: renders the off-screen image and paints it.
 */
gboolean waveform_drawing_draw (GtkWidget *widget, cairo_t *cr);

/**
 * waveform_drawing_waveform:
 * @widget: the #WaveformDrawing
 * @clip: the area being redrawn, not NULL; the whole image is rendered
 *   whatever it covers
 *
 * Renders the off-screen image, three times as wide as the widget.
 */
gboolean waveform_drawing_waveform (GtkWidget *widget, GdkRectangle *clip);

G_END_DECLS

#endif
