"""The editing widget as a Python program extends it: a subclass
overriding the widget's virtual methods, each reproducer in an interpreter
of its own (run_alone), since a method written to the wrong slot of the
class ends the process."""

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
    ("update_ui", "show()\ncalls.clear()\neditor.set_text('abc')\neditor.goto_pos(2)\n"
                  "wait_until(lambda: calls, 'update-ui')", "[()]"),
    ("painted", "show()\nwait_until(lambda: calls, 'painted')", "[()]"),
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
