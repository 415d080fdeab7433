"""The widgets and the editing component, in windows on the test
display: the editor, the spell-checking entry, the waveform, the image
view, the text-editor framework and the 3D scene."""

import os
import re

from support import Case, GLib, load, wait_until, widgets

from gi.repository import GObject


def shown(Gtk, widget):
    """WIDGET in a window on the display, mapped."""
    window = Gtk.Window()
    window.set_default_size(400, 300)
    window.add(widget)
    window.show_all()
    wait_until(widget.get_mapped, "the widget mapped")
    return window


class GtkJarnel(Case):
    namespace = "GtkJarnel-1.0"

    def test_text_is_set_searched_and_styled(self):
        Gtk = widgets()
        editor = self.lib.Jarnel.new()
        window = shown(Gtk, editor)
        text = "int x = 1;\nreturn x;\n"
        editor.set_text(text)
        self.assertEqual(editor.get_text(), text)
        self.assertEqual((editor.get_length(), editor.get_line_count()), (len(text), 3))
        self.assertEqual((editor.props.length, editor.props.line_count), (len(text), 3))
        # A search in the target narrows the target to the match.
        editor.set_target_start(0)
        editor.set_target_end(len(text))
        editor.set_search_flags(self.lib.JarnelSearchFlag.MATCH_CASE | self.lib.JarnelSearchFlag.WHOLE_WORD)
        self.assertEqual(editor.search_in_target("return"), 11)
        self.assertEqual((editor.get_target_start(), editor.props.target_end), (11, 17))
        self.assertEqual(editor.search_in_target("absent"), -1)
        self.assertEqual(editor.find_text("x", 0, len(text), self.lib.JarnelFindOption.WHOLEWORD), (True, 4, 5))
        # The C++ lexer styles the number (its style 4) and the identifier
        # (11).
        editor.set_lexer(self.lib.JarnelLexers.JARNEL_LEXER_CPP)
        editor.colourise(0, -1)
        self.assertEqual((editor.get_style_at(8), editor.get_style_at(4)), (4, 11))
        updates = []
        editor.connect("update-ui", lambda editor: updates.append(True))
        editor.goto_pos(5)
        wait_until(lambda: updates, "an update-ui notification")
        self.assertEqual(editor.props.current_pos, 5)
        window.destroy()

    def test_messages_take_strings(self):
        editor = self.lib.Jarnel.new()
        window = shown(widgets(), editor)
        text = "int x = 1;\nreturn x;\n"
        editor.set_text(text)
        # The lexer by its name; the keywords of list 0 style as words (the
        # C++ lexer's style 5), other names as identifiers (11).
        self.assertEqual(editor.set_lexer_language("cpp"), 0)
        self.assertEqual(editor.get_lexer_language(), "cpp")
        self.assertEqual(editor.set_keywords(0, "int return"), 0)
        editor.colourise(0, -1)
        self.assertEqual([editor.get_style_at(i) for i in (0, 4, 11)], [5, 11, 5])
        self.assertEqual(editor.set_keywords(0, "return"), 0)
        editor.colourise(0, -1)
        self.assertEqual([editor.get_style_at(i) for i in (0, 11)], [11, 5])
        # A property by name and value, read back as text and as a number.
        editor.set_lexer_property("fold", "1")
        self.assertEqual(editor.get_lexer_property("fold"), "1")
        self.assertEqual(editor.get_lexer_property_int("fold"), 1)
        # An unknown name chooses the lexer that styles nothing.
        editor.set_lexer_language("no-such-lexer")
        self.assertEqual(editor.get_lexer_language(), "null")
        window.destroy()

    def test_parameters_are_named_as_documented(self):
        # The two-word messages take their arguments by the names their
        # documentation gives, from Python as keywords too.
        numbered = [f"{method.get_name()}({argument.get_name()})"
                    for method in self.lib.Jarnel.__info__.get_methods() for argument in method.get_arguments()
                    if re.fullmatch(r"param\d+", argument.get_name())]
        self.assertEqual(numbered, [])
        widgets()
        editor = self.lib.Jarnel.new()
        editor.set_text("one\ntwo\n")
        handle = editor.marker_add(line=1, marker=3)
        self.assertEqual(editor.marker_line_from_handle(handle), 1)
        self.assertEqual(editor.marker_next(line=0, mask=1 << 3), 1)
        self.assertEqual(editor.set_visible_policy(policy=self.lib.JarnelCaretPolicy.SLOP, slop=2), 0)
        self.assertEqual(editor.count_characters(start=0, end=3), 3)

    def test_enums_by_name(self):
        self.assertEqual(self.lib.JarnelWrap.WORD, 1)
        self.assertEqual(self.lib.JarnelEndOfLine.LF, 2)
        self.assertEqual(self.lib.JarnelCaretStyle.BLOCK, 2)
        editor = self.lib.Jarnel.new()
        editor.props.fold_style = self.lib.JarnelFoldStyle.BOX
        self.assertEqual(editor.props.fold_style, self.lib.JarnelFoldStyle.BOX)
        self.assertEqual(editor.props.fold_style.value_nick, "box")


class Lojiva(Case):
    namespace = "Lojiva-0.0"

    def test_a_spell_entry_in_a_window(self):
        Gtk = widgets()
        entry = self.lib.SpellEntry.new()
        self.assertIsInstance(entry, Gtk.Entry)
        window = shown(Gtk, entry)
        seen = []
        entry.connect("notify::checked", lambda *args: seen.append(entry.props.checked))
        entry.set_checked(False)
        self.assertEqual(seen, [False])
        self.assertFalse(entry.is_checked())
        self.assertIsInstance(entry.get_languages(), list)
        with self.assertRaises(GLib.Error) as raised:
            entry.activate_language("xx_NOSUCH")
        self.assertEqual(raised.exception.domain, GLib.quark_to_string(self.lib.spell_error_quark()))
        window.destroy()


class Waveform(Case):
    namespace = "Waveform-0.0"

    def test_readings_and_their_data(self):
        reading = self.lib.LevelReading.new()
        data = self.lib.Data.new()
        self.assertTrue(data.add([reading]))
        self.assertEqual(len(data.get()), 1)
        self.assertEqual(self.lib.Reader.get_end_time(reading), 0)

    def test_a_missing_file_is_an_error_and_the_drawing_shows(self):
        Gtk = widgets()
        reader = self.lib.Reader.new()
        with self.assertRaises(GLib.Error) as raised:
            reader.get_levels("file:///nonexistent/sound.ogg", 100000000, 0, 1000000000)
        self.assertEqual(raised.exception.domain, GLib.quark_to_string(self.lib.Reader.error_quark()))
        drawing = self.lib.Drawing.new()
        self.assertIsInstance(drawing, Gtk.DrawingArea)
        self.assertTrue(drawing.set_model(self.lib.Data.new()))
        shown(Gtk, drawing).destroy()


class Lozell(Case):
    namespace = "Lozell-0.0"

    def test_the_helper_and_the_view(self):
        Gtk = widgets()
        helper = self.lib.Helper.new()
        helper.set_autoscale_policy(self.lib.ViewAutoscale.DISABLED)
        helper.set_scale(1.5)
        helper.set_x(10)
        self.assertEqual((helper.get_scale(), helper.get_x()), (1.5, 10))
        view = self.lib.View.new()
        seen = []
        view.connect("notify::scale", lambda *args: seen.append(view.props.scale))
        view.props.scale = 2.0
        self.assertEqual(seen, [2.0])
        self.assertIsInstance(view, Gtk.DrawingArea)
        shown(Gtk, view).destroy()


class Lovane(Case):
    namespace = "Lovane-0.0"

    def test_a_file_its_metadata_and_a_buffer_loaded_from_it(self):
        Gtk = widgets()
        from gi.repository import Gio
        self.assertEqual(GLib.quark_to_string(self.lib.FileLoaderError.quark()), "lovane-file-loader-error")
        self.assertEqual(GLib.quark_to_string(self.lib.FileSaverError.quark()), "gtk-source-file-saver-error")
        self.assertEqual(self.lib.NewlineType.CR_LF.value_nick, "cr-lf")
        file = self.lib.File.new()
        self.assertEqual(file.get_short_name(), "Untitled File 1")
        self.assertIsNone(file.get_location())
        metadata = file.get_file_metadata()
        metadata.set("position", "42")
        self.assertEqual(metadata.get("position"), "42")
        path = os.path.join(os.getcwd(), "text.txt")
        with open(path, "w") as stream:
            stream.write("first\nsecond\n")
        file.set_location(Gio.File.new_for_path(path))
        buffer = self.lib.Buffer.new()
        loader = self.lib.FileLoader.new(buffer, file)
        loaded = []
        loader.load_async(GLib.PRIORITY_DEFAULT, None, None, None,
                          lambda loader, result: loaded.append(loader.load_finish(result)))
        wait_until(lambda: loaded, "the file loaded")
        self.assertEqual(loaded, [True])
        # The last newline is the buffer's implicit one.
        self.assertEqual(buffer.get_text(buffer.get_start_iter(), buffer.get_end_iter(), False), "first\nsecond")
        self.assertEqual(file.props.newline_type, self.lib.NewlineType.LF)
        view = self.lib.View.new()
        view.set_buffer(buffer)
        window = shown(Gtk, view)
        self.assertEqual(view.get_buffer(), buffer)
        window.destroy()

    def test_a_missing_file_is_an_error(self):
        widgets()
        from gi.repository import Gio
        file = self.lib.File.new()
        file.set_location(Gio.File.new_for_path("/nonexistent/text.txt"))
        buffer = self.lib.Buffer.new()
        loader = self.lib.FileLoader.new(buffer, file)
        errors = []

        def done(loader, result):
            try:
                loader.load_finish(result)
            except GLib.Error as error:
                errors.append(error)

        loader.load_async(GLib.PRIORITY_DEFAULT, None, None, None, done)
        wait_until(lambda: errors, "the load to fail")
        self.assertGError(errors[0], "g-io-error-quark", Gio.IOErrorEnum.NOT_FOUND)


class Lorisk(Case):
    namespace = "Lorisk-0.0"

    def test_geometry_a_model_from_json_and_a_scene(self):
        widgets()
        from gi.repository import Gdk
        box = self.lib.Geometry.new_box(1, 1, 1, 1, 1, 1)
        self.assertEqual((box.get_n_vertices(), box.get_n_faces()), (24, 12))
        loader = self.lib.Loader.new_from_json('{"vertices": [0, 0, 0, 1, 0, 0, 0, 1, 0], "faces": [0, 0, 1, 2]}', "")
        self.assertEqual(loader.get_geometry().get_n_faces(), 1)
        basic = self.lib.get_shader_from_library("basic")
        self.assertIn("ALPHATEST", basic.get_fragment_shader_text())
        scene = self.lib.Scene.new()
        scene.add_child(self.lib.PointLight.new(Gdk.RGBA(1, 1, 1, 1), 1, 0))
        scene.realize_objects()
        self.assertEqual(len(scene.get_lights()), 1)

    def test_bad_json_is_an_error(self):
        with self.assertRaises(GLib.Error):
            self.lib.Loader.new_from_json("{", "")
