/* The VHS glitch-fixing operation: keeps the last five input frames and
   replaces values that jump away from the recent past, smooths the
   replaced pixels with the row above, and drops every correction on a
   scene change. */

#include <gegl-plugin.h>
#include <gegl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The process step names its working copies f0 to f4 with fixed indices, so a value below 5 would
// make it read past the frame array.
constexpr int history_frames = 5;
constexpr int history_side = 1024;

enum {
  PROP_0,
  PROP_DAMPNESS
};

// Each slot owns one buffer reference, with the newest frame in slot 0. A nonzero reset makes the
// next processing call fill all five slots from its own input instead of shifting them.
struct MutapaHistory {
  GeglBuffer *frames[history_frames];
  int reset;
};

struct MutapaProperties {
  MutapaHistory *history;
  gdouble dampness;
};

// The parent must stay the first member, because GObject uses one pointer both as the parent type
// and as this one.
struct GeglOp {
  GeglOperationFilter parent_instance;
  MutapaProperties *properties;
};

struct GeglOpClass {
  GeglOperationFilterClass parent_class;
};

GType mutapa_type = 0;
gpointer mutapa_parent_class = nullptr;

const Babl *
rgba_float ()
{
  return babl_format ("RGBA float");
}

MutapaProperties *
properties_of (gpointer op)
{
  return static_cast<GeglOp *> (op)->properties;
}

void
free_history (MutapaHistory *history)
{
  for (GeglBuffer *frame : history->frames)
    g_object_unref (frame);
  g_free (history);
}

/* The history covers at least 1024 x 1024 pixels and every rectangle
   processed; a rectangle outside what it covers widens it and restarts
   it. */
MutapaHistory *
history_for (MutapaProperties *props, const GeglRectangle *r)
{
  GeglRectangle extent = { 0, 0, history_side, history_side };
  MutapaHistory *history = props->history;
  if (history == nullptr)
    {
      // The buffers take the union of the minimum square and the rectangle: 1920 x 1080 at the
      // origin gives 1920 x 1080, while 640 x 480 gives 1024 x 1024.
      gegl_rectangle_bounding_box (&extent, &extent, r);
      history = g_new0 (MutapaHistory, 1);
      for (GeglBuffer *&frame : history->frames)
        frame = gegl_buffer_new (&extent, rgba_float ());
      history->reset = 1;
      props->history = history;
      return history;
    }
  const GeglRectangle *have = gegl_buffer_get_extent (history->frames[0]);
  if (!gegl_rectangle_contains (have, r))
    {
      // Joining with the present extent lets the covered area grow but not shrink, so two
      // alternating rectangles widen it at most once.
      gegl_rectangle_bounding_box (&extent, have, r);
      for (GeglBuffer *frame : history->frames)
        gegl_buffer_set_extent (frame, &extent);
      history->reset = 1;
    }
  return history;
}

// The row above is read from the output, so a blended row feeds the next one and its colour fades
// downwards. With 0.5 above and 1.0 in the frame the result is 0.8 * 0.5 + 0.2 * 1.0 = 0.6. Alpha
// is blended too.
void
blend (float *out, const float *f0, size_t idx, size_t row, bool row_above)
{
  if (!row_above)
    {
      std::copy (f0 + idx, f0 + idx + 4, out + idx);
      return;
    }
  for (int c = 0; c < 4; c++)
    out[idx + c] = float (0.8 * out[idx - row + c] + 0.2 * f0[idx + c]);
}

gboolean
mutapa_process (GeglOperation *operation, GeglBuffer *input, GeglBuffer *output, const GeglRectangle *r, gint)
{
  MutapaProperties *props = properties_of (operation);
  const int w = r->width, h = r->height;
  // Leaving here keeps the history as it is and spares the mean at the end a division by zero.
  if (w <= 0 || h <= 0)
    return TRUE;
  const size_t pixels = size_t (w) * size_t (h);
  const Babl *format = rgba_float ();
  MutapaHistory *history = history_for (props, r);

  std::vector<float> frame[history_frames], out (pixels * 4);
  for (std::vector<float> &f : frame)
    f.resize (pixels * 4);
  auto get = [&] (GeglBuffer *buffer, std::vector<float> &to) {
    gegl_buffer_get (buffer, r, 1.0, format, to.data (), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
  };
  auto put = [&] (GeglBuffer *buffer, const std::vector<float> &from) {
    gegl_buffer_set (buffer, r, 0, format, from.data (), GEGL_AUTO_ROWSTRIDE);
  };

  /* History: uncorrected input frames, the newest first. */
  if (history->reset)
    {
      // With five equal frames the correction gives the same values back, the colour differences
      // are zero, and the input passes through unchanged.
      get (input, out);
      for (GeglBuffer *buffer : history->frames)
        put (buffer, out);
      for (std::vector<float> &f : frame)
        get (input, f);
      history->reset = 0;
    }
  else
    {
      // The shift starts at the old end, so each buffer is read before it is overwritten: slot 3
      // goes to slot 4, then 2 to 3, 1 to 2 and 0 to 1. The old content of slot 4 is lost, and
      // frame[1] to frame[4] end up holding the earlier inputs.
      for (int k = history_frames - 2; k >= 0; k--)
        {
          get (history->frames[k], frame[k + 1]);
          put (history->frames[k + 1], frame[k + 1]);
        }
      get (input, frame[0]);
      get (input, out);
      // Storing must come before the correction below changes frame[0] in place, or corrected
      // values would feed later comparisons.
      put (history->frames[0], frame[0]);
    }

  float *f0 = frame[0].data ();
  const float *f1 = frame[1].data (), *f2 = frame[2].data ();
  const float *f3 = frame[3].data (), *f4 = frame[4].data ();

  /* Values that jump away from the older frames take the mean of the two
     previous ones. */
  for (size_t i = 0; i < pixels * 4; i++)
    if (std::fabs (f0[i] - 0.2 * (f2[i] + f3[i] + f4[i])) > 0.05)
      f0[i] = (f1[i] + f2[i]) * 0.5;

  /* Corrected pixels are smoothed with the output row above, except where
     the counter of their column says the run before was corrected too. */
  std::vector<int> counter (w, 0);
  const size_t row = size_t (w) * 4;
  for (int y = 0; y + 1 < h; y++)
    for (int x = 0; x < w; x++)
      {
        size_t idx = (size_t (y) * w + x) * 4;
        // out still holds the plain input at this pixel, so the distance measures how far the
        // correction moved its colour; alpha does not count.
        float dr = f0[idx] - out[idx];
        float dg = f0[idx + 1] - out[idx + 1];
        float db = f0[idx + 2] - out[idx + 2];
        double d = std::sqrt (dr * dr + dg * dg + db * db);
        /* The blend reads the row above only inside the rectangle, and
           only below image row 1. */
        bool row_above = r->y + y > 1 && y > 0;
        // The counter picks the branch. From 0, a strongly changed pixel is blended and leaves 1;
        // at 1 the next such pixel takes neither branch and keeps its input. A pixel with little
        // change raises the count to 2, so the following strong change is blended and sets it back
        // to 0.
        int &c = counter[x];
        if (d <= 0.02)
          c++;
        else if (c <= 0)
          {
            blend (out.data (), f0, idx, row, row_above);
            c++;
          }
        else if (c >= 2)
          {
            blend (out.data (), f0, idx, row, row_above);
            c = 0;
          }
      }

  /* A frame far from the previous one is a new scene: no corrections,
     and the history restarts with the next frame. */
  double sum = 0;
  // f0 is already corrected here while f1 is the previous input, so the mean measures what change
  // remains after the correction.
  for (size_t p = 0; p < pixels; p++)
    {
      size_t idx = p * 4;
      float dr = f0[idx] - f1[idx];
      float dg = f0[idx + 1] - f1[idx + 1];
      float db = f0[idx + 2] - f1[idx + 2];
      sum += std::sqrt (dr * dr + dg * dg + db * db);
    }
  if (sum / double (pixels) > 0.04)
    {
      get (input, out);
      history->reset = 1;
    }

  put (output, out);
  return TRUE;
}

void
mutapa_prepare (GeglOperation *operation)
{
  gegl_operation_set_format (operation, "output", rgba_float ());
}

void
free_properties (gpointer data)
{
  g_free (properties_of (data));
}

GObject *
mutapa_constructor (GType type, guint n, GObjectConstructParam *params)
{
  // The parent constructor applies the construct property, so set_property runs before this
  // returns and needs the properties block that the instance initialiser made.
  GObject *object = G_OBJECT_CLASS (mutapa_parent_class)->constructor (type, n, params);
  // The object is its own data here: when GObject clears the data during finalisation,
  // free_properties finds the block through it.
  g_object_set_data_full (object, "chant-data", object, free_properties);
  return object;
}

void
mutapa_finalize (GObject *object)
{
  MutapaProperties *props = properties_of (object);
  if (props->history != nullptr)
    {
      free_history (props->history);
      props->history = nullptr;
    }
  // Chaining up comes last, since it clears the object data and with it frees props.
  G_OBJECT_CLASS (mutapa_parent_class)->finalize (object);
}

void
mutapa_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  if (prop_id == PROP_DAMPNESS)
    properties_of (object)->dampness = g_value_get_double (value);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
}

void
mutapa_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  if (prop_id == PROP_DAMPNESS)
    g_value_set_double (value, properties_of (object)->dampness);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
}

void
mutapa_class_init (gpointer klass, gpointer)
{
  mutapa_parent_class = g_type_class_peek_parent (klass);
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  GeglOperationClass *operation_class = GEGL_OPERATION_CLASS (klass);
  GeglOperationFilterClass *filter_class = GEGL_OPERATION_FILTER_CLASS (klass);

  object_class->constructor = mutapa_constructor;
  object_class->finalize = mutapa_finalize;
  object_class->set_property = mutapa_set_property;
  object_class->get_property = mutapa_get_property;

  GParamSpec *pspec = gegl_param_spec_double ("dampness", "Dampness",
      "The value represents the contribution of the past to the new frame.", 0.0, 1.0, 0.95, 0.0, 1.0, 1.0,
      static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | GEGL_PARAM_PAD_INPUT));
  /* The user-interface steps and digits of a range up to 1. */
  GeglParamSpecDouble *ui = GEGL_PARAM_SPEC_DOUBLE (pspec);
  ui->ui_step_small = 0.001;
  ui->ui_step_big = 0.100;
  ui->ui_digits = 3;
  g_object_class_install_property (object_class, PROP_DAMPNESS, pspec);

  filter_class->process = mutapa_process;
  operation_class->prepare = mutapa_prepare;
  /* The history wants every frame whole, one after another: no splitting
     over threads. */
  operation_class->threaded = FALSE;
  gegl_operation_class_set_keys (operation_class, "name", "gegl:mutapa", "title", "vhs glitch fixer",
      "categories", "video", "description", "fixes vhs digitization glitches", nullptr);
}

void
mutapa_class_finalize (gpointer, gpointer)
{
}

// Zeroed memory gives a null history, which history_for takes as the sign to create the buffers.
void
mutapa_instance_init (GTypeInstance *instance, gpointer)
{
  reinterpret_cast<GeglOp *> (instance)->properties = g_new0 (MutapaProperties, 1);
}

const GeglModuleInfo module_info = { GEGL_MODULE_ABI_VERSION };

} // namespace

extern "C" {

// GEGL looks both functions up by name when it loads the module, so they need C linkage and must
// be exported.
G_MODULE_EXPORT const GeglModuleInfo *gegl_module_query (GTypeModule *);
G_MODULE_EXPORT gboolean gegl_module_register (GTypeModule *module);

const GeglModuleInfo *
gegl_module_query (GTypeModule *)
{
  return &module_info;
}

gboolean
gegl_module_register (GTypeModule *module)
{
  const GTypeInfo info = {
    sizeof (GeglOpClass),
    nullptr,
    nullptr,
    mutapa_class_init,
    mutapa_class_finalize,
    nullptr,
    sizeof (GeglOp),
    0,
    mutapa_instance_init,
    nullptr,
  };
  mutapa_type = g_type_module_register_type (
      module, GEGL_TYPE_OPERATION_FILTER, "GeglOpmutapa_c", &info, static_cast<GTypeFlags> (0));
  return TRUE;
}

} // extern "C"
