/* The Spark spectrometer over its message protocol: 64-byte checksummed
 * packets on two bulk endpoints.
 *
 * Every call blocks on USB transfers on the caller's thread.  */
#ifndef MUSPEKA_OSP_DEVICE_H
#define MUSPEKA_OSP_DEVICE_H

#include <colord.h>
#include <gusb.h>

G_BEGIN_DECLS

/* Every error of the library has this domain and code 0; transfer errors
 * keep libgusb's domain and code.  */
#define OSP_DEVICE_ERROR (osp_device_error_quark ())
GQuark osp_device_error_quark (void);

/**
 * osp_device_open:
 * @device: the spectrometer's USB device, not yet opened
 * @error: where the error is put, or NULL
 *
 * Opens the device and claims its interface.
 */
gboolean osp_device_open (GUsbDevice *device, GError **error);
/**
 * osp_device_get_serial:
 * @device: the opened spectrometer
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the serial number
 */
gchar *osp_device_get_serial (GUsbDevice *device, GError **error);
/**
 * osp_device_get_fw_version:
 * @device: the opened spectrometer
 * @error: where the error is put, or NULL
 *
 * "major.minor".
 *
 * Returns: (transfer full) (nullable): the firmware version
 */
gchar *osp_device_get_fw_version (GUsbDevice *device, GError **error);
/**
 * osp_device_take_spectrum:
 * @device: the opened spectrometer
 * @error: where the error is put, or NULL
 *
 * A raw spectrum of 1024 values from 380 to 700 nm, each 0 to 1; free it
 * with cd_spectrum_free().
 *
 * Returns: (transfer full) (nullable): the spectrum
 */
CdSpectrum *osp_device_take_spectrum (GUsbDevice *device, GError **error);

/**
 * osp_cmd_to_string:
 * @cmd: a command code, one of the OSP_CMD_ values
 *
 * Static names of command codes and error numbers, or NULL.
 *
 * Returns: (transfer none) (nullable): the name of the command
 */
const gchar *osp_cmd_to_string (guint32 cmd);
/**
 * osp_error_code_to_string:
 * @error_code: an error number the device replied with
 *
 * Returns: (transfer none) (nullable): the name of the error
 */
const gchar *osp_error_code_to_string (guint16 error_code);

G_END_DECLS

#endif
