/* The query under the library's calls.  */
#ifndef MUSPEKA_OSP_DEVICE_PRIVATE_H
#define MUSPEKA_OSP_DEVICE_PRIVATE_H

#include <muspeka/osp-device.h>

G_BEGIN_DECLS

/* Sends command CMD with DATA_IN (at most 16 bytes) as immediate data.
 * With DATA_OUT the reply's data comes back in a new buffer (free it with
 * g_free) and its length in DATA_OUT_LENGTH; without, the device is told
 * that no data is wanted.  */
gboolean osp_device_query (GUsbDevice *device, guint32 cmd, const guint8 *data_in, gsize data_in_length,
    guint8 **data_out, gsize *data_out_length, GError **error);

G_END_DECLS

#endif
