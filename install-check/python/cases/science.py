"""The science libraries: the OpenCL wrapper, the reconstruction library,
the skeleton tracker, the depth-sensor wrapper, the colorimeter driver
and the serial connections."""

import os

from support import Case, GLib, load

from gi.repository import GObject


class Lomurr(Case):
    namespace = "Lomurr-0.0"

    def test_a_status_code_is_an_error(self):
        with self.assertRaises(GLib.Error) as raised:
            self.lib.error_check_opencl(-30)  # CL_INVALID_VALUE
        self.assertEqual(raised.exception.message, "Invalid value")
        self.assertEqual(raised.exception.domain, GLib.quark_to_string(self.lib.error_quark()))

    def test_a_context_on_the_cpu_device(self):
        context = self.lib.Context.new_sync(1 << 1)  # CL_DEVICE_TYPE_CPU
        self.assertIsNotNone(context)
        self.assertGreater(context.get_num_devices(), 0)
        device = context.get_device_by_index(0)
        self.assertEqual(device.props.context, context)
        self.assertIsNotNone(device.get_default_queue())
        self.assertGreater(device.get_max_compute_units(), 0)


class Mutomo(Case):
    namespace = "Mutomo-0.0"

    def test_geometries_objects_and_a_missing_module(self):
        geometry = self.lib.ScanGeometry()
        geometry.volume_width, geometry.volume_height, geometry.n_angles, geometry.n_detectors = 4, 4, 2, 4
        geometry.scale = 1.0
        self.assertTrue(self.lib.geometry_valid(geometry))
        self.lib.geometry_reset(geometry)
        self.assertFalse(self.lib.geometry_valid(geometry))
        self.assertEqual(geometry.scale, 1.0)
        # The base types are abstract: Python makes a subclass of its own.
        for base in (self.lib.Projector, self.lib.Regularizer):
            self.assertTrue(base.__gtype__.is_abstract())
            with self.assertRaises(TypeError):
                base()

        class PlainRegularizer(self.lib.Regularizer):
            pass

        regularizer = PlainRegularizer()
        self.assertEqual(regularizer.props.max_iterations, 20)
        regularizer.props.max_iterations = 5
        self.assertEqual(regularizer.props.max_iterations, 5)
        os.environ["UFO_PLUGIN_PATH"] = "/nonexistent"
        ufo = load("Ufo-1.0")
        with self.assertRaises(GLib.Error):
            self.lib.plugin_manager_get_projector(ufo.PluginManager.new(), "none")


class Lozarn(Case):
    namespace = "Lozarn-0.0"

    def test_nobody_is_found_in_an_empty_depth_image(self):
        tracker = self.lib.Skeleton.new()
        self.assertEqual(tracker.props.dimension_reduction, 16)
        seen = []
        tracker.connect("notify::smoothing-factor", lambda *args: seen.append(True))
        tracker.props.smoothing_factor = 0.5
        self.assertTrue(seen)
        tracker.set_focus_point(1, 2, 3)
        self.assertEqual(tracker.get_focus_point(), (1, 2, 3))
        self.assertIsNone(tracker.track_joints_sync([0] * (40 * 30), 40, 30, None))


class Loftan(Case):
    namespace = "Loftan-0.0"

    def test_no_sensor_is_an_error(self):
        with self.assertRaises(GLib.Error) as raised:
            GObject.new(self.lib.Device, index=0).init(None)
        from gi.repository import Gio
        self.assertGError(raised.exception, "g-io-error-quark", Gio.IOErrorEnum.INVALID_ARGUMENT)


class Huey(Case):
    namespace = "Huey-0.0"

    def test_names_error_domains_and_a_fresh_context(self):
        self.assertEqual(self.lib.cmd_code_to_string(0x16), "measure-rgb")
        self.assertEqual(self.lib.rc_to_string(0xc0), "locked")
        self.assertEqual(GLib.quark_to_string(self.lib.device_error_quark()), "HueyError")
        self.assertEqual(GLib.quark_to_string(self.lib.Ctx.error_quark()), "huey_ctx_error")
        ctx = self.lib.Ctx.new()
        self.assertIsNone(ctx.get_device())
        self.assertIsNone(ctx.props.device)
        self.assertEqual(ctx.get_calibration_lcd().m00, 0.0)


class Loquet(Case):
    namespace = "Loquet-0.0"

    def test_a_missing_device_stays_closed(self):
        connection = self.lib.create_serial_connection()
        connection.open("/nonexistent/serial", 9600, 8, 1, self.lib.Parity.NONE, self.lib.FlowControl.NONE)
        self.assertFalse(connection.get_is_opened())
        self.assertFalse(connection.props.is_opened)
        self.assertEqual(connection.get_baud_rate(), 9600)
        bytes_in = self.lib.ByteStream.new(connection)
        self.assertEqual(bytes_in.read_bytes(), b"")
        stream = self.lib.StringStream.new(connection)
        stream.props.write_line_end = "\r\n"
        self.assertEqual(stream.get_write_line_end(), "\r\n")
        stream.write_line("AT")
