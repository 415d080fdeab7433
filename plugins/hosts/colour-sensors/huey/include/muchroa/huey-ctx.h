/* A Huey colorimeter context: the calibration read from one device and the
 * turning of its raw colour-channel counts into XYZ readings.  */
#ifndef MUCHROA_HUEY_CTX_H
#define MUCHROA_HUEY_CTX_H

#include <glib-object.h>
/* colord's matrix header declares its functions without C linkage of its
 * own; give it that before the rest of colord includes it.  */
G_BEGIN_DECLS
#include <colord/cd-math.h>
G_END_DECLS
#include <colord.h>
#include <gusb.h>

G_BEGIN_DECLS

/* The context's error domain. */
#define HUEY_CTX_ERROR (huey_ctx_error_quark ())
GQuark huey_ctx_error_quark (void);

/* Codes of HUEY_CTX_ERROR.  */
#define HUEY_CTX_ERROR_NO_SUPPORT 1

/* A context adds no class methods.  It talks to the device with blocking
 * USB transfers: use it from one thread, away from a main loop that must
 * stay responsive.  new returns a context without a device (transfer
 * full, unref it). */
#define HUEY_TYPE_CTX (huey_ctx_get_type ())
G_DECLARE_DERIVABLE_TYPE (HueyCtx, huey_ctx, HUEY, CTX, GObject)
struct _HueyCtxClass {
  GObjectClass parent_class;
};
/**
 * huey_ctx_new:
 *
 * Returns: (transfer full): a new context
 */
HueyCtx *huey_ctx_new (void);

/**
 * huey_ctx_get_device:
 * @ctx: a #HueyCtx
 *
 * The device is borrowed; the setter keeps a reference of its own.
 *
 * Returns: (transfer none) (nullable): the device, NULL while none is set
 */
GUsbDevice *huey_ctx_get_device (HueyCtx *ctx);
/**
 * huey_ctx_set_device:
 * @ctx: a #HueyCtx
 * @device: (nullable): the device, or NULL
 */
void huey_ctx_set_device (HueyCtx *ctx, GUsbDevice *device);

/**
 * huey_ctx_setup:
 * @ctx: a #HueyCtx with its device set
 * @error: where the error is put, or NULL
 *
 * Reads the calibration matrices, the calibration value, the dark offset
 * and the unlock string from the device.  Run it before sampling.
 */
gboolean huey_ctx_setup (HueyCtx *ctx, GError **error);

/**
 * huey_ctx_get_calibration_lcd:
 * @ctx: a #HueyCtx
 *
 * Owned by the context.
 *
 * Returns: (transfer none): the calibration matrix for LCDs
 */
const CdMat3x3 *huey_ctx_get_calibration_lcd (HueyCtx *ctx);
/**
 * huey_ctx_get_calibration_crt:
 * @ctx: a #HueyCtx
 *
 * Returns: (transfer none): the calibration matrix for CRTs
 */
const CdMat3x3 *huey_ctx_get_calibration_crt (HueyCtx *ctx);
/**
 * huey_ctx_get_dark_offset:
 * @ctx: a #HueyCtx
 *
 * Returns: (transfer none): the dark offset
 */
const CdVec3 *huey_ctx_get_dark_offset (HueyCtx *ctx);
/**
 * huey_ctx_get_unlock_string:
 * @ctx: a #HueyCtx
 *
 * Returns: (transfer none) (nullable): the unlock string, NULL before the setup
 */
const gchar *huey_ctx_get_unlock_string (HueyCtx *ctx);
/**
 * huey_ctx_get_calibration_value:
 * @ctx: a #HueyCtx
 *
 * The calibration value read by huey_ctx_setup().
 *
 * Returns: the calibration value; -1 for a non-context
 */
gfloat huey_ctx_get_calibration_value (HueyCtx *ctx);

/**
 * huey_ctx_take_sample:
 * @ctx: a #HueyCtx with its device set, set up
 * @cap: the kind of display; CD_SENSOR_CAP_PROJECTOR fails with HUEY_CTX_ERROR_NO_SUPPORT
 * @error: where the error is put, or NULL
 *
 * One XYZ reading for the kind of display CAP names; free it with
 * cd_color_xyz_free().
 *
 * Returns: (transfer full) (nullable): the reading
 */
CdColorXYZ *huey_ctx_take_sample (HueyCtx *ctx, CdSensorCap cap, GError **error);

G_END_DECLS

#endif
