/* What the context shares with the device functions.  */
#ifndef MUCHROA_HUEY_PRIVATE_H
#define MUCHROA_HUEY_PRIVATE_H

#include <muchroa/huey-device.h>

G_BEGIN_DECLS

/**
 * huey_device_measure_rgb:
 * @device: the opened Huey device
 * @multiplier: the multipliers of the red, green and blue channels
 * @count: where the red, green and blue counts are put
 * @error: where the error is put, or NULL
 *
 * The three colour-channel counts of one reading taken with the 16-bit multipliers @multiplier
 * (red, green, blue).
 *
 * Returns: TRUE when the three channels were read
 */
gboolean huey_device_measure_rgb (
    GUsbDevice *device, const guint16 multiplier[3], guint32 count[3], GError **error);

G_END_DECLS

#endif
