/* The query under the library's calls.  */
#ifndef MUSPEKA_OSP_DEVICE_PRIVATE_H
#define MUSPEKA_OSP_DEVICE_PRIVATE_H

#include <muspeka/osp-device.h>

G_BEGIN_DECLS

/**
 * osp_device_query:
 * @device: the opened spectrometer
 * @cmd: the command code, one of the OSP_CMD_ values
 * @data_in: (nullable): the immediate data, or NULL
 * @data_in_length: the number of bytes of @data_in, at most 16
 * @data_out: (out) (optional): where a new buffer with the reply's data is put (g_free() it), or
 *   NULL when no data is wanted
 * @data_out_length: (out) (optional): where the length of the reply's data is put
 * @error: where the error is put, or NULL
 *
 * Sends command @cmd with @data_in (at most 16 bytes) as immediate data. With @data_out the reply's
 * data comes back in a new buffer (free it with g_free) and its length in @data_out_length;
 * without, the device is told that no data is wanted.
 *
 * Returns: TRUE when the device accepted the command
 */
gboolean osp_device_query (GUsbDevice *device, guint32 cmd, const guint8 *data_in, gsize data_in_length,
    guint8 **data_out, gsize *data_out_length, GError **error);

G_END_DECLS

#endif
