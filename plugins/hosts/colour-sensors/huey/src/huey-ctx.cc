/* The Huey context: the calibration a device holds in its registers, and
 * the turning of two rounds of raw counts into one XYZ reading.  */
#include <muchroa/huey-ctx.h>

#include <muchroa/huey-device.h>

#include "huey-private.h"

namespace {

// GObject zero-fills this block, so both pointers start as NULL. The context owns a reference on
// the device and the memory of the unlock string. huey_ctx_setup () fills the calibration fields
// and huey_ctx_take_sample () uses the matrices and the dark offset; calibration_value is only
// stored and handed out.
struct HueyCtxPrivate {
  CdMat3x3 calibration_crt;
  CdMat3x3 calibration_lcd;
  CdVec3 dark_offset;
  gchar *unlock_string;
  gfloat calibration_value;
  GUsbDevice *device;
};

enum {
  // GObject reserves property id 0, so real properties start at 1.
  PROP_0,
  PROP_DEVICE,
  PROP_LAST
};

/* The scale from the device's sensor units to XYZ.  */
constexpr gdouble HUEY_XYZ_POST_MULTIPLY_SCALE_FACTOR = 3.428;
/* The count the multipliers of the second reading aim the channels at.  */
constexpr gdouble HUEY_MEASURE_TARGET = 1000000.0;

// Same order as the count and multiplier arrays, so one index serves all three.
const char *const channel_names[3] = { "red", "green", "blue" };

} // namespace

// Generates huey_ctx_get_type (), the parent class pointer and the private data accessor. It also
// declares huey_ctx_init () and huey_ctx_class_init () as static at file scope, so those two must
// stay outside the anonymous namespace.
G_DEFINE_TYPE_WITH_PRIVATE (HueyCtx, huey_ctx, G_TYPE_OBJECT)

#define GET_PRIVATE(o) (static_cast<HueyCtxPrivate *> (huey_ctx_get_instance_private (o)))

GQuark
huey_ctx_error_quark (void)
{
  static GQuark quark = 0;
  if (!quark)
    quark = g_quark_from_static_string ("huey_ctx_error");
  return quark;
}

namespace {

/* A count of 0 would divide by zero; the device never measures one for
 * a channel that saw anything.  */
gboolean
check_counts (const guint32 count[3], GError **error)
{
  // Stops at the first zero channel: counts of 120, 0 and 95 report "a zero green count". The
  // error carries the device's domain, not the context's.
  for (guint i = 0; i < 3; i++)
    if (count[i] == 0)
      {
        g_set_error (error, HUEY_DEVICE_ERROR, 0, "the device returned a zero %s count", channel_names[i]);
        return FALSE;
      }
  return TRUE;
}

} // namespace

CdColorXYZ *
huey_ctx_take_sample (HueyCtx *ctx, CdSensorCap cap, GError **error)
{
  g_return_val_if_fail (HUEY_IS_CTX (ctx), NULL);
  g_return_val_if_fail (error == NULL || *error == NULL, NULL);
  HueyCtxPrivate *priv = GET_PRIVATE (ctx);
  // A missing device counts as a caller's mistake: it logs a critical and returns NULL with the
  // error left unset.
  g_return_val_if_fail (G_USB_IS_DEVICE (priv->device), NULL);

  // Refused before any transfer, so the device is left alone.
  if (cap == CD_SENSOR_CAP_PROJECTOR)
    {
      g_set_error_literal (
          error, HUEY_CTX_ERROR, HUEY_CTX_ERROR_NO_SUPPORT, "Huey cannot measure in projector mode");
      return NULL;
    }

  /* A first reading with unit multipliers tells how bright each channel
   * is; the second is taken with multipliers that scale each channel to
   * about the same count.  */
  guint16 multiplier[3] = { 1, 1, 1 };
  guint32 count[3] = { 0, 0, 0 };
  if (!huey_device_measure_rgb (priv->device, multiplier, count, error))
    return NULL;
  g_debug ("initial values: red=%i, green=%i, blue=%i", count[0], count[1], count[2]);
  if (!check_counts (count, error))
    return NULL;

  for (guint i = 0; i < 3; i++)
    {
      // Integer division: a first count of 2000 gives a multiplier of 500. A channel that already
      // counts more than 1000000 would get 0, so it is raised to 1 below.
      multiplier[i] = static_cast<guint16> (static_cast<guint32> (HUEY_MEASURE_TARGET) / count[i]);
      if (multiplier[i] == 0)
        multiplier[i] = 1;
    }
  g_debug ("using multiplier factor: red=%i, green=%i, blue=%i", multiplier[0], multiplier[1], multiplier[2]);

  if (!huey_device_measure_rgb (priv->device, multiplier, count, error))
    return NULL;
  g_debug ("raw values: red=%i, green=%i, blue=%i", count[0], count[1], count[2]);
  // The second reading has overwritten the counts and they are divisors again below, so they need
  // their own check.
  if (!check_counts (count, error))
    return NULL;

  CdVec3 values;
  // v points into values, so the subtraction and the clamping below show through both names.
  gdouble *v = cd_vec3_get_data (&values);
  // The result is inversely proportional to the count, and the multiplier cancels its own effect.
  // With multiplier 500 and a count of 1000000 this gives 500 * 0.5 * 1000000 / 1000000 = 250, the
  // same as multiplier 1 with a count of 2000.
  for (guint i = 0; i < 3; i++)
    v[i] = static_cast<gdouble> (multiplier[i]) * 0.5 * HUEY_MEASURE_TARGET / count[i];
  g_debug ("scaled values: red=%0.6lf, green=%0.6lf, blue=%0.6lf", v[0], v[1], v[2]);

  cd_vec3_subtract (&values, &priv->dark_offset, &values);
  g_debug ("dark offset values: red=%0.6lf, green=%0.6lf, blue=%0.6lf", v[0], v[1], v[2]);
  // A channel darker than the dark offset would go negative and pull down the other components
  // through the matrix, so it is cut to 0 first.
  for (guint i = 0; i < 3; i++)
    if (v[i] < 0)
      v[i] = 0;

  const CdMat3x3 *matrix;
  // Plasma shares the CRT matrix. Every other kind that gets this far uses the LCD one.
  if (cap == CD_SENSOR_CAP_CRT || cap == CD_SENSOR_CAP_PLASMA)
    {
      g_debug ("using CRT calibration matrix");
      matrix = &priv->calibration_crt;
    }
  else
    {
      g_debug ("using LCD calibration matrix");
      matrix = &priv->calibration_lcd;
    }

  // A separate vector is needed: colord's matrix multiplication does not allow its source and
  // destination to be the same. The scalar multiplication after it may work in place.
  CdVec3 xyz;
  cd_mat33_vector_multiply (matrix, &values, &xyz);
  cd_vec3_scalar_multiply (&xyz, HUEY_XYZ_POST_MULTIPLY_SCALE_FACTOR, &xyz);
  g_debug ("finished values: red=%0.6lf, green=%0.6lf, blue=%0.6lf", xyz.v0, xyz.v1, xyz.v2);

  CdColorXYZ *sample = cd_color_xyz_new ();
  cd_color_xyz_set (sample, xyz.v0, xyz.v1, xyz.v2);
  return sample;
}

gboolean
huey_ctx_setup (HueyCtx *ctx, GError **error)
{
  g_return_val_if_fail (HUEY_IS_CTX (ctx), FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);
  HueyCtxPrivate *priv = GET_PRIVATE (ctx);
  g_return_val_if_fail (G_USB_IS_DEVICE (priv->device), FALSE);

  // The steps run in sequence and the first failure ends them. Fields read before it keep their
  // new values, so a context is ready for sampling only after TRUE.
  cd_mat33_clear (&priv->calibration_lcd);
  if (!huey_device_read_register_matrix (
          priv->device, HUEY_REG_CALIBRATION_LCD, &priv->calibration_lcd, error))
    return FALSE;
  g_autofree gchar *lcd = cd_mat33_to_string (&priv->calibration_lcd);
  g_debug ("device calibration LCD: %s", lcd);

  cd_mat33_clear (&priv->calibration_crt);
  if (!huey_device_read_register_matrix (
          priv->device, HUEY_REG_CALIBRATION_CRT, &priv->calibration_crt, error))
    return FALSE;
  g_autofree gchar *crt = cd_mat33_to_string (&priv->calibration_crt);
  g_debug ("device calibration CRT: %s", crt);

  if (!huey_device_read_register_float (
          priv->device, HUEY_REG_CALIBRATION_VALUE, &priv->calibration_value, error))
    return FALSE;
  if (!huey_device_read_register_vector (priv->device, HUEY_REG_DARK_OFFSET, &priv->dark_offset, error))
    return FALSE;

  /* The unlock string is read here too, so that the context has it to
   * hand.  */
  gchar *unlock = huey_device_get_unlock_string (priv->device, error);
  if (unlock == NULL)
    return FALSE;
  // The old string is freed only once the new one has been read, so a failed read keeps it.
  // Running the setup again does not leak, but it invalidates pointers returned earlier by
  // huey_ctx_get_unlock_string ().
  g_free (priv->unlock_string);
  priv->unlock_string = unlock;
  return TRUE;
}

const CdMat3x3 *
huey_ctx_get_calibration_lcd (HueyCtx *ctx)
{
  g_return_val_if_fail (HUEY_IS_CTX (ctx), NULL);
  // Points into the context itself: valid as long as the context lives, with contents that change
  // when the setup runs again.
  return &GET_PRIVATE (ctx)->calibration_lcd;
}

const CdMat3x3 *
huey_ctx_get_calibration_crt (HueyCtx *ctx)
{
  g_return_val_if_fail (HUEY_IS_CTX (ctx), NULL);
  return &GET_PRIVATE (ctx)->calibration_crt;
}

const CdVec3 *
huey_ctx_get_dark_offset (HueyCtx *ctx)
{
  g_return_val_if_fail (HUEY_IS_CTX (ctx), NULL);
  return &GET_PRIVATE (ctx)->dark_offset;
}

gfloat
huey_ctx_get_calibration_value (HueyCtx *ctx)
{
  g_return_val_if_fail (HUEY_IS_CTX (ctx), -1.0f);
  return GET_PRIVATE (ctx)->calibration_value;
}

const gchar *
huey_ctx_get_unlock_string (HueyCtx *ctx)
{
  g_return_val_if_fail (HUEY_IS_CTX (ctx), NULL);
  return GET_PRIVATE (ctx)->unlock_string;
}

GUsbDevice *
huey_ctx_get_device (HueyCtx *ctx)
{
  g_return_val_if_fail (HUEY_IS_CTX (ctx), NULL);
  return GET_PRIVATE (ctx)->device;
}

void
huey_ctx_set_device (HueyCtx *ctx, GUsbDevice *device)
{
  g_return_if_fail (HUEY_IS_CTX (ctx));
  g_return_if_fail (device == NULL || G_USB_IS_DEVICE (device));
  // g_set_object () takes the new reference, drops the old one and returns TRUE only if the
  // pointer changed, so setting the same device again sends no notification from here. The
  // calibration is left as it was; a new device needs huey_ctx_setup () again.
  if (g_set_object (&GET_PRIVATE (ctx)->device, device))
    g_object_notify (G_OBJECT (ctx), "device");
}

namespace {

void
huey_ctx_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  HueyCtxPrivate *priv = GET_PRIVATE (HUEY_CTX (object));
  switch (prop_id)
    {
    case PROP_DEVICE:
      g_value_set_object (value, priv->device);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
      break;
    }
}

void
huey_ctx_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case PROP_DEVICE:
      // Goes through the public setter so that reference handling stays in one place. The cast
      // lets NULL through, which clears the device.
      huey_ctx_set_device (HUEY_CTX (object), G_USB_DEVICE (g_value_get_object (value)));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
      break;
    }
}

void
huey_ctx_dispose (GObject *object)
{
  // Dispose may run more than once; g_clear_object () sets the pointer to NULL, so a second run
  // does nothing.
  g_clear_object (&GET_PRIVATE (HUEY_CTX (object))->device);
  G_OBJECT_CLASS (huey_ctx_parent_class)->dispose (object);
}

void
huey_ctx_finalize (GObject *object)
{
  // Finalize runs once, after the last reference is gone, and g_free () accepts the NULL of a
  // context that was never set up.
  g_free (GET_PRIVATE (HUEY_CTX (object))->unlock_string);
  G_OBJECT_CLASS (huey_ctx_parent_class)->finalize (object);
}

} // namespace

static void
huey_ctx_class_init (HueyCtxClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->get_property = huey_ctx_get_property;
  object_class->set_property = huey_ctx_set_property;
  object_class->dispose = huey_ctx_dispose;
  object_class->finalize = huey_ctx_finalize;

  // G_PARAM_STATIC_STRINGS lets GObject keep the name without copying it, which a string literal
  // allows.
  g_object_class_install_property (object_class, PROP_DEVICE,
      g_param_spec_object ("device", NULL, NULL, G_USB_TYPE_DEVICE,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
}

static void
huey_ctx_init (HueyCtx *ctx)
{
  HueyCtxPrivate *priv = GET_PRIVATE (ctx);
  // Gives the getters defined zero values before the setup. Sampling with these cleared matrices
  // would yield an XYZ of 0, 0, 0.
  cd_mat33_clear (&priv->calibration_lcd);
  cd_mat33_clear (&priv->calibration_crt);
  cd_vec3_clear (&priv->dark_offset);
}

HueyCtx *
huey_ctx_new (void)
{
  return HUEY_CTX (g_object_new (HUEY_TYPE_CTX, NULL));
}
