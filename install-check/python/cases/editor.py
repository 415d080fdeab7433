"""The editing widget as a Python program extends and colours it: a
subclass overriding the widget's virtual methods (each reproducer in an
interpreter of its own, run_alone, since a method written to the wrong
slot of the class ends the process), and the style messages, which Python
reaches through the namespace's overrides."""

import ctypes

from support import Case, run_alone

# What a reproducer of a virtual method starts with: a subclass of the
# widget overriding do_SLOT, which records the arguments it is called with
# (the text of "modified", which is there during the call only, read at its
# address then), an editor of that class, and emit(), which emits a signal
# with its arguments as the widget does in C (str and bytes as pointers to
# their bytes).
SUBCLASS = """
import ctypes
from support import wait_until
import gi
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk
Gtk = widgets()
calls = []


class Editor(lib.Jarnel):
    def do_{slot}(self, *arguments):
        if "{slot}" == "modified" and arguments[2]:
            arguments = arguments[:2] + (ctypes.string_at(arguments[2], arguments[3]),) + arguments[3:]
        calls.append(arguments)


editor = GObject.new(Editor)
calls.clear()
gobject = ctypes.CDLL("libgobject-2.0.so.0")
address = ctypes.pythonapi.PyCapsule_GetPointer
address.argtypes, address.restype = [ctypes.py_object, ctypes.c_char_p], ctypes.c_void_p


def emit(signal, *arguments):
    words = [ctypes.c_char_p(a.encode() if isinstance(a, str) else a) if isinstance(a, (str, bytes))
             else ctypes.c_int(a) for a in arguments]
    gobject.g_signal_emit_by_name(ctypes.c_void_p(address(editor.__gpointer__, None)), signal.encode(), *words)


def show():
    window = Gtk.Window()
    window.set_default_size(400, 300)
    window.add(editor)
    window.show_all()
    wait_until(editor.get_mapped, "the editor mapped")
    editor.grab_focus()


def press(keyval):
    event = Gdk.Event.new(Gdk.EventType.KEY_PRESS)
    event.key.window, event.key.keyval, event.key.send_event = editor.get_window(), keyval, 1
    event.set_device(Gdk.Display.get_default().get_default_seat().get_keyboard())
    editor.event(event)


def click(x, y):
    for kind in (Gdk.EventType.BUTTON_PRESS, Gdk.EventType.BUTTON_RELEASE):
        event = Gdk.Event.new(kind)
        event.button.window, event.button.x, event.button.y, event.button.button = editor.get_window(), x, y, 1
        event.set_device(Gdk.Display.get_default().get_default_seat().get_pointer())
        editor.event(event)


"""

# Each slot emitted with arguments (a None passes a NULL pointer, through
# Python's emit) and what the override is called with.
EMITTED = [
    ("style_needed", (3, 9)),
    ("char_added", (65,)),
    ("save_point_reached", ()),
    ("save_point_left", ()),
    ("modify_attempt_ro", ()),
    ("key", (65474, 2)),
    ("double_click", (4, 1)),
    ("update_ui", ()),
    ("modified", (1, 17, b"abc", 3, 1, 2, 1025, 1024)),
    ("modified", (1, 2048, None, 0, 0, 0, 0, 0), (1, 2048, 0, 0, 0, 0, 0, 0)),
    ("macro_record", (2306, 7, 8)),
    ("margin_click", (2, 5, 1)),
    ("need_shown", (5, 9)),
    ("painted", ()),
    ("user_list_selection", (4, "alpha")),
    ("user_list_selection", (4, None)),
    ("uri_dropped", ("file:///tmp/a.txt\n",)),
    ("uri_dropped", (None,)),
    ("dwell_start", (6,)),
    ("dwell_end", (7,)),
    ("zoom", ()),
    ("hot_spot_click", (8, 1)),
    ("hot_spot_double_click", (9, 2)),
    ("call_tip_click", (1,)),
    ("auto_completion_selection", ("wörd",)),
    ("auto_completion_selection", (None,)),
    ("indicator_click", (10, 4)),
    ("indicator_release", (11, 4)),
    ("auto_completion_cancelled", ()),
    ("auto_completion_char_deleted", ()),
]

# Slots the widget calls for what the editor does, with what it does and
# the calls the override then has.  Flags: 1040 is before-insert by the
# user, 8209 an insertion by the user that starts an undo step; 2306 is the
# message CHARRIGHT; 65474 the key code of F5, which the editor does not use.
WIDGET_EMITS = [
    ("modified", "editor.set_text('abc')", "[(0, 1040, b'abc', 3, 0, 0, 0, 0), (0, 8209, b'abc', 3, 0, 0, 0, 0)]"),
    ("save_point_left", "editor.set_text('abc')", "[()]"),
    ("save_point_reached", "editor.set_text('abc')\neditor.set_save_point()", "[()]"),
    ("modify_attempt_ro", "editor.set_read_only(True)\neditor.replace_selection('x')", "[()]"),
    ("zoom", "editor.zoom_in()", "[()]"),
    ("macro_record", "editor.start_record()\neditor.char_right()", "[(2306, 0, 0)]"),
    ("style_needed", "editor.set_lexer(lib.JarnelLexers.JARNEL_LEXER_CONTAINER)\neditor.set_text('abc')\n"
                     "calls.clear()\neditor.colourise(0, -1)", "[(0, 3)]"),
    ("user_list_selection", "editor.user_list_show(1, 'alpha beta')\neditor.new_line()", "[(1, 'alpha')]"),
    ("char_added", "show()\npress(Gdk.KEY_a)", "[(97,)]"),
    ("key", "show()\npress(Gdk.KEY_F5)", "[(65474, 0)]"),
    ("margin_click", "show()\nclick(editor.get_margin_width_n(0) + editor.get_margin_width_n(1) + 6, 5)",
     "[(0, 0, 2)]"),
    # Drawing and updates may come more than once: the first is checked.
    ("update_ui", "show()\ncalls.clear()\neditor.set_text('abc')\neditor.goto_pos(2)\n"
                  "wait_until(lambda: calls, 'update-ui')\ndel calls[1:]", "[()]"),
    ("painted", "show()\nwait_until(lambda: calls, 'painted')\ndel calls[1:]", "[()]"),
]


class GtkJarnelSubclass(Case):
    namespace = "GtkJarnel-1.0"

    def assertOverrideCalled(self, slot, actions, expected):
        """A subclass overriding SLOT, made and then put through ACTIONS
        (Python statements, see SUBCLASS) in an interpreter of its own, has
        its override called with EXPECTED (a list of argument tuples)."""
        code = (SUBCLASS.replace("{slot}", slot) + actions
                + f"\nassert calls == {expected}, calls\nprint('override called', calls)")
        status, output = run_alone(self.namespace, code)
        self.assertEqual(status, 0, f"{code}\n{output}")
        self.assertIn("override called", output, f"{code}\n{output}")

    def test_the_class_record_lays_out_the_class(self):
        # The class record ends with the 26 slots, as the class GLib
        # allocates does, and the instance record with the widget's fields.
        from gi.repository import GObject
        query = GObject.type_query(self.lib.Jarnel)
        record = self.lib.Jarnel.__info__.get_class_struct()
        self.assertEqual(record.get_size(), query.class_size)
        slots = [field.get_offset() for field in record.get_fields()][-26:]
        word = ctypes.sizeof(ctypes.c_void_p)
        self.assertEqual(slots, [query.class_size - word * (26 - i) for i in range(26)])
        names = {vfunc.get_name() for vfunc in self.lib.Jarnel.__info__.get_vfuncs()}
        self.assertEqual(names, {field.get_name() for field in record.get_fields()[-26:]})
        self.assertEqual(self.lib.Jarnel.__info__.get_fields()[-1].get_offset(), query.instance_size - word)

    def test_every_override_is_called_with_the_emitted_arguments(self):
        for slot, arguments, *expected in EMITTED:
            expected = expected[0] if expected else arguments
            signal = slot.replace("_", "-")
            if any(isinstance(a, (str, bytes)) for a in arguments):
                emission = f"emit({signal!r}, *{arguments!r})"
            else:
                emission = f"editor.emit({signal!r}, *{arguments!r})"
            with self.subTest(slot=slot, arguments=arguments):
                self.assertOverrideCalled(slot, emission, [expected])

    def test_overrides_are_called_for_what_the_editor_does(self):
        for slot, actions, expected in WIDGET_EMITS:
            with self.subTest(slot=slot):
                self.assertOverrideCalled(slot, actions, expected)


class GtkJarnelStyles(Case):
    namespace = "GtkJarnel-1.0"

    def test_a_style_is_coloured_and_read_back(self):
        from support import widgets
        widgets()
        editor = self.lib.Jarnel.new()
        keyword = 5
        editor.style_set_fore(keyword, 0x0000C0)
        editor.style_set_back(keyword, 0xF0FFF0)
        editor.style_set_bold(keyword, True)
        editor.style_set_italic(keyword, True)
        editor.style_set_size(keyword, 14)
        editor.style_set_font(keyword, "Sans")
        editor.style_set_underline(keyword, True)
        editor.style_set_case(keyword, self.lib.JarnelCase.UPPER)
        editor.style_set_visible(keyword, False)
        self.assertEqual((editor.style_get_fore(keyword), editor.style_get_back(keyword)), (0x0000C0, 0xF0FFF0))
        self.assertEqual((editor.style_get_bold(keyword), editor.style_get_italic(keyword)), (1, 1))
        self.assertEqual((editor.style_get_size(keyword), editor.style_get_font(keyword)), (14, "Sans"))
        self.assertEqual((editor.style_get_underline(keyword), editor.style_get_case(keyword)),
                         (1, self.lib.JarnelCase.UPPER))
        self.assertEqual(editor.style_get_visible(keyword), 0)
        # The other styles keep the widget's defaults: its font in every
        # style, black on white.
        self.assertEqual((editor.style_get_fore(6), editor.style_get_back(6)), (0, 0xFFFFFF))
        self.assertEqual((editor.style_get_bold(6), editor.style_get_font(6)), (0, "!Monospace"))
        # The generic call reaches the same messages by number.
        messages = self.lib.JarnelMessages
        editor.send_message(messages.STYLESETFORE, 6, 0x123456)
        self.assertEqual(editor.send_message(messages.STYLEGETFORE, 6), 0x123456)
        # Every style takes the default style's settings; resetting the
        # default one brings back black on white.
        editor.style_set_fore(self.lib.JarnelStylesCommon.DEFAULT, 0x00FF00)
        editor.style_clear_all()
        self.assertEqual(editor.style_get_fore(keyword), 0x00FF00)
        editor.style_reset_default()
        self.assertEqual(editor.style_get_fore(self.lib.JarnelStylesCommon.DEFAULT), 0)

    def test_messages_that_take_addresses_are_refused(self):
        refused = [
            ("the font's buffer", "editor.send_message(lib.JarnelMessages.STYLEGETFONT, 5, 1)", "TypeError"),
            ("a text by address", "editor.send_message(lib.JarnelMessages.GETTEXT, 10, 1)", "ValueError"),
            ("a document", "editor.send_message(2376, 0, 1)", "ValueError"),
            ("a text for a number", "editor.style_set_fore(5, 'red')", "TypeError"),
            ("a number for a text", "editor.style_set_font(5, 1)", "TypeError"),
            ("a text with NUL", "editor.style_set_font(5, 'a\\0b')", "ValueError"),
            ("a negative style", "editor.style_get_fore(-1)", "OverflowError"),
            ("another widget", "lib.Jarnel.style_set_fore(widgets().Label(), 5, 1)", "TypeError"),
        ]
        for what, call, error in refused:
            with self.subTest(what):
                status, output = run_alone(self.namespace, f"widgets()\neditor = lib.Jarnel.new()\n{call}")
                self.assertEqual(status, 0, f"{call}\n{output}")
                self.assertTrue(output.startswith(f"raised {error} "), f"{call}\n{output}")
