/* One Kinect sensor: depth and video streams delivered as signals in the
 * application's main context, tilt motor, LED and accelerometer. */
#ifndef XESOLDE_LOFTAN_DEVICE_H
#define XESOLDE_LOFTAN_DEVICE_H

#include <gio/gio.h>
#include <xesolde/loftan-frame-mode.h>

G_BEGIN_DECLS

#define LOFTAN_TYPE_DEVICE (loftan_device_get_type ())
#define LOFTAN_DEVICE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOFTAN_TYPE_DEVICE, LoftanDevice))
#define LOFTAN_DEVICE_CLASS(klass) (G_TYPE_CHECK_CLASS_CAST ((klass), LOFTAN_TYPE_DEVICE, LoftanDeviceClass))
#define LOFTAN_IS_DEVICE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOFTAN_TYPE_DEVICE))
#define LOFTAN_IS_DEVICE_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), LOFTAN_TYPE_DEVICE))
#define LOFTAN_DEVICE_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), LOFTAN_TYPE_DEVICE, LoftanDeviceClass))

/* The device GObject; dropping the last reference stops the streams and
 * closes the sensor.  depth_frame and video_frame are the class handlers
 * of the "depth-frame" and "video-frame" signals, emitted each time a new
 * frame is ready in the thread-default main context of the caller that
 * started the first stream; read it there with the frame accessors below. */
typedef struct _LoftanDevice LoftanDevice;
typedef struct _LoftanDeviceClass LoftanDeviceClass;
typedef struct _LoftanDevicePrivate LoftanDevicePrivate;
struct _LoftanDevice {
  GObject parent_instance;
  LoftanDevicePrivate *priv;
};
struct _LoftanDeviceClass {
  GObjectClass parent_class;
  void (*depth_frame) (LoftanDevice *self);
  void (*video_frame) (LoftanDevice *self);
};
GType loftan_device_get_type (void) G_GNUC_CONST;
G_DEFINE_AUTOPTR_CLEANUP_FUNC (LoftanDevice, g_object_unref)

/**
 * loftan_device_new:
 * @index: the sensor's position among the connected ones, counted from 0
 * @flags: not used
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async) (nullable): called when done, or NULL
 * @user_data: (closure): the data handed to the callback
 *
 * Opens device @index on a worker thread; @callback runs in the calling
 * thread's default main context. @flags is not used.
 */
void loftan_device_new (
    gint index, guint32 flags, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * loftan_device_new_finish:
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 *
 * The opened device (a new reference) or NULL with @error set.
 *
 * Returns: (transfer full) (nullable): a new device
 */
LoftanDevice *loftan_device_new_finish (GAsyncResult *result, GError **error);

/**
 * loftan_device_start_depth_stream:
 * @self: a #LoftanDevice
 * @format: the depth format, a freenect_depth_format value
 * @error: where the error is put, or NULL
 *
 * @format is a freenect_depth_format.
 *
 * Returns: TRUE when the stream started, FALSE with @error set
 */
gboolean loftan_device_start_depth_stream (LoftanDevice *self, gint format, GError **error);
/**
 * loftan_device_stop_depth_stream:
 * @self: a #LoftanDevice
 * @error: where the error is put, or NULL
 *
 * Returns: TRUE when the stream stopped, FALSE with @error set
 */
gboolean loftan_device_stop_depth_stream (LoftanDevice *self, GError **error);
/**
 * loftan_device_start_video_stream:
 * @self: a #LoftanDevice
 * @resolution: the resolution, a freenect_resolution value
 * @format: the video format, a freenect_video_format value
 * @error: where the error is put, or NULL
 *
 * @resolution is a freenect_resolution, @format a freenect_video_format.
 *
 * Returns: TRUE when the stream started, FALSE with @error set
 */
gboolean loftan_device_start_video_stream (LoftanDevice *self, gint resolution, gint format, GError **error);
/**
 * loftan_device_stop_video_stream:
 * @self: a #LoftanDevice
 * @error: where the error is put, or NULL
 *
 * Returns: TRUE when the stream stopped, FALSE with @error set
 */
gboolean loftan_device_stop_video_stream (LoftanDevice *self, GError **error);

/**
 * loftan_device_get_depth_frame_raw:
 * @self: a #LoftanDevice
 * @length: (out) (optional): where the length in bytes is put
 * @mode: (out caller-allocates) (optional): where the frame mode is put
 *
 * The frame accessors return memory owned by the device, valid until the
 * next frame or conversion overwrites it and until the device is
 * finalized. @length and @mode may be NULL.
 *
 * Returns: (transfer none) (nullable): the depth frame, NULL before the depth stream is started
 */
guint8 *loftan_device_get_depth_frame_raw (LoftanDevice *self, gsize *length, LoftanFrameMode *mode);
/**
 * loftan_device_get_video_frame_raw:
 * @self: a #LoftanDevice
 * @length: (out) (optional): where the length in bytes is put
 * @mode: (out caller-allocates) (optional): where the frame mode is put
 *
 * Returns: (transfer none) (nullable): the video frame, NULL before the video stream is started
 */
guint8 *loftan_device_get_video_frame_raw (LoftanDevice *self, gsize *length, LoftanFrameMode *mode);
/**
 * loftan_device_get_depth_frame_grayscale:
 * @self: a #LoftanDevice
 * @length: (out) (optional): where the length in bytes is put
 * @mode: (out caller-allocates) (optional): where the frame mode is put
 *
 * The depth frame as 24-bit RGB grey levels.
 *
 * Returns: (transfer none) (nullable): the grey frame
 */
guint8 *loftan_device_get_depth_frame_grayscale (LoftanDevice *self, gsize *length, LoftanFrameMode *mode);
/**
 * loftan_device_get_video_frame_rgb:
 * @self: a #LoftanDevice
 * @length: (out) (optional): where the length in bytes is put
 * @mode: (out caller-allocates) (optional): where the frame mode is put
 *
 * The video frame as 24-bit RGB, or NULL for a format that has no such
 * conversion (Bayer, 10-bit infrared, raw YUV).
 *
 * Returns: (transfer none) (nullable): the RGB frame
 */
guint8 *loftan_device_get_video_frame_rgb (LoftanDevice *self, gsize *length, LoftanFrameMode *mode);

/**
 * loftan_device_set_tilt_angle:
 * @self: a #LoftanDevice
 * @angle: the angle to move to, in degrees from the horizontal
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async) (nullable): called when done, or NULL
 * @user_data: (closure): the data handed to the callback
 *
 * Moves the tilt motor to @angle degrees on the device's control thread
 * without blocking; @callback (may be NULL) runs in the calling thread's
 * default main context once the motor has stopped.  _finish returns FALSE
 * with @error set on failure or cancellation, or G_IO_ERROR_PENDING when
 * another tilt with a callback is still under way.  An angle the motor is
 * at already completes at once.
 */
void loftan_device_set_tilt_angle (LoftanDevice *self, gdouble angle, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * loftan_device_set_tilt_angle_finish:
 * @self: a #LoftanDevice
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 *
 * Returns: TRUE once the motor reached the angle
 */
gboolean loftan_device_set_tilt_angle_finish (LoftanDevice *self, GAsyncResult *result, GError **error);

/**
 * loftan_device_set_led:
 * @self: a #LoftanDevice
 * @led: the LED's colour or blinking, a freenect_led_options value
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async) (nullable): called when done, or NULL
 * @user_data: (closure): the data handed to the callback
 *
 * @led is a freenect_led_options value.
 */
void loftan_device_set_led (LoftanDevice *self, guint led, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * loftan_device_set_led_finish:
 * @self: a #LoftanDevice
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 *
 * Returns: TRUE when the LED was set, FALSE with @error set
 */
gboolean loftan_device_set_led_finish (LoftanDevice *self, GAsyncResult *result, GError **error);

/**
 * loftan_device_get_tilt_angle:
 * @self: a #LoftanDevice
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 *
 * Reads the motor's current angle on the control thread; @callback runs in
 * the calling thread's default main context.  _sync blocks the calling
 * thread until the reading is in.
 */
void loftan_device_get_tilt_angle (
    LoftanDevice *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * loftan_device_get_tilt_angle_finish:
 * @self: a #LoftanDevice
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 *
 * Degrees; 0 on error.
 *
 * Returns: the motor's angle in degrees
 */
gdouble loftan_device_get_tilt_angle_finish (LoftanDevice *self, GAsyncResult *result, GError **error);
/**
 * loftan_device_get_tilt_angle_sync:
 * @self: a #LoftanDevice
 * @cancellable: (nullable): the cancellable, or NULL
 * @error: where the error is put, or NULL
 *
 * Returns: the motor's angle in degrees, 0 on error
 */
gdouble loftan_device_get_tilt_angle_sync (LoftanDevice *self, GCancellable *cancellable, GError **error);

/**
 * loftan_device_get_accel:
 * @self: a #LoftanDevice
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 *
 * The accelerometer's raw counts.
 */
void loftan_device_get_accel (
    LoftanDevice *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * loftan_device_get_accel_finish:
 * @self: a #LoftanDevice
 * @x: (out) (optional): where the count on the X axis is put
 * @y: (out) (optional): where the count on the Y axis is put
 * @z: (out) (optional): where the count on the Z axis is put
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 *
 * Returns: TRUE with the counts stored, FALSE with @error set
 */
gboolean loftan_device_get_accel_finish (
    LoftanDevice *self, gdouble *x, gdouble *y, gdouble *z, GAsyncResult *result, GError **error);
/**
 * loftan_device_get_accel_sync:
 * @self: a #LoftanDevice
 * @x: (out) (optional): where the count on the X axis is put
 * @y: (out) (optional): where the count on the Y axis is put
 * @z: (out) (optional): where the count on the Z axis is put
 * @cancellable: (nullable): the cancellable, or NULL
 * @error: where the error is put, or NULL
 *
 * Returns: TRUE with the counts stored, FALSE with @error set
 */
gboolean loftan_device_get_accel_sync (
    LoftanDevice *self, gdouble *x, gdouble *y, gdouble *z, GCancellable *cancellable, GError **error);

G_END_DECLS

#endif
