/* What the context shares with the device functions.  */
#ifndef MUCHROA_HUEY_PRIVATE_H
#define MUCHROA_HUEY_PRIVATE_H

#include <muchroa/huey-device.h>

G_BEGIN_DECLS

/* The three colour-channel counts of one reading taken with the 16-bit
 * multipliers MULTIPLIER (red, green, blue).  */
gboolean huey_device_measure_rgb (
    GUsbDevice *device, const guint16 multiplier[3], guint32 count[3], GError **error);

G_END_DECLS

#endif
