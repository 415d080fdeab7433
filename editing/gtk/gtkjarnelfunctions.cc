// One function per editor message of the wrapper widget.
#include "gtkjarnel.h"

#include "JarnelWidget.h"

namespace {

// Turns the messages of an editor widget into plain functions that C code can call. Control takes
// one path: a function picks a message number, places its arguments in the two message slots and
// hands them to Send, which delivers the message and passes back the reply. The functions come in
// runs by argument shape: none, wParam alone, both slots, then lParam alone. The two at the end
// return newly allocated strings and so send their message twice, first for the length and then
// for the text. Nothing is stored here, so any state that links one call to another lives in the
// widget.
glong Send(GtkJarnel *self, guint message, gulong wParam, glong lParam) {
  // Nothing is checked or translated on this path: self goes straight into the JARNEL cast, and
  // the reply comes back as a raw glong whatever the message means by it. Each slot also has its
  // own signedness, wParam unsigned and lParam signed, so moving an argument from one slot to the
  // other changes how a negative value travels.
  return jarnel_send_message(JARNEL(self), message, wParam, lParam);
}

} // namespace

extern "C" {

// First of the functions that need no argument. Both slots are filled with 0, so the reply depends
// only on the message and on the widget's own state. These functions have C linkage, so their
// names are not mangled and cannot be overloaded; a variant with other parameters needs a new
// name, and renaming one breaks callers that link to it.
glong gtk_jarnel_get_length(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETLENGTH, 0, 0);
}

glong gtk_jarnel_get_current_pos(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETCURRENTPOS, 0, 0);
}

// Travels as its own message, apart from gtk_jarnel_get_current_pos. A caller that wants both
// values sends twice, and they belong together only if nothing changes the widget between the two
// calls.
glong gtk_jarnel_get_anchor(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETANCHOR, 0, 0);
}

// Sends the request without asking gtk_jarnel_can_redo first. A caller that wants to know
// beforehand, for instance to grey out a menu item, has to send that query itself.
glong gtk_jarnel_redo(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_REDO, 0, 0);
}

glong gtk_jarnel_select_all(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_SELECTALL, 0, 0);
}

glong gtk_jarnel_can_redo(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CANREDO, 0, 0);
}

// The reply is the plain integer form of the setting, in a glong and not a gboolean. It can go
// back through gtk_jarnel_set_undo_collection, whose gulong parameter takes it by implicit
// conversion.
glong gtk_jarnel_get_undo_collection(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETUNDOCOLLECTION, 0, 0);
}

// The function name and the message name differ here: white_space is WS in the constant. Search
// for VIEWWS to find both this getter and its setter.
glong gtk_jarnel_get_view_white_space(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETVIEWWS, 0, 0);
}

glong gtk_jarnel_get_end_styled(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETENDSTYLED, 0, 0);
}

// Reads the mode by its own message. Neither this call nor gtk_jarnel_set_eol_mode sends
// CONVERTEOLS, which is a separate request with an argument of its own.
glong gtk_jarnel_get_eol_mode(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETEOLMODE, 0, 0);
}

glong gtk_jarnel_get_buffered_draw(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETBUFFEREDDRAW, 0, 0);
}

glong gtk_jarnel_get_tab_width(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETTABWIDTH, 0, 0);
}

// The value comes back unscaled and without any range check, as the widget's number. Passing it to
// gtk_jarnel_set_sel_alpha needs no conversion beyond glong to gulong.
glong gtk_jarnel_get_sel_alpha(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETSELALPHA, 0, 0);
}

glong gtk_jarnel_get_sel_eol_filled(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETSELEOLFILLED, 0, 0);
}

// Takes no key, in contrast to gtk_jarnel_clear_cmd_key, which puts one key in wParam. The two are
// different messages, so this is not a loop over the other.
glong gtk_jarnel_clear_all_cmd_keys(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CLEARALLCMDKEYS, 0, 0);
}

glong gtk_jarnel_get_caret_period(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETCARETPERIOD, 0, 0);
}

// Sends the opening message and nothing more: no depth is counted here and no guard object closes
// the group. The caller has to reach gtk_jarnel_end_undo_action on each of its own exit paths,
// early returns included.
glong gtk_jarnel_begin_undo_action(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_BEGINUNDOACTION, 0, 0);
}

// Counterpart of gtk_jarnel_begin_undo_action. Because this layer remembers nothing, it cannot
// tell whether a begin came before it and forwards the message either way.
glong gtk_jarnel_end_undo_action(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_ENDUNDOACTION, 0, 0);
}

glong gtk_jarnel_get_whitespace_size(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETWHITESPACESIZE, 0, 0);
}

glong gtk_jarnel_get_max_line_state(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETMAXLINESTATE, 0, 0);
}

glong gtk_jarnel_get_caret_line_visible(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETCARETLINEVISIBLE, 0, 0);
}

// The colour comes back as a bare integer in whatever packing the widget uses. Nothing here
// converts it to a GDK colour, so the caller must unpack it, or hand it unchanged to
// gtk_jarnel_set_caret_line_back.
glong gtk_jarnel_get_caret_line_back(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETCARETLINEBACK, 0, 0);
}

// The auto_completion functions map to constants that begin with AUTOC, so this one sends
// AUTOCCANCEL. Look for that prefix when tracing a call from the C name to its message.
glong gtk_jarnel_auto_completion_cancel(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_AUTOCCANCEL, 0, 0);
}

glong gtk_jarnel_auto_completion_active(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_AUTOCACTIVE, 0, 0);
}

// The position is returned in the same glong that carries flags and colours elsewhere, so the type
// gives no hint of the meaning. Keep it in a glong or wider: a narrower variable could cut off a
// large position.
glong gtk_jarnel_auto_completion_pos_start(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_AUTOCPOSSTART, 0, 0);
}

glong gtk_jarnel_auto_completion_complete(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_AUTOCCOMPLETE, 0, 0);
}

// The separator comes back as an integer and not as a string. To use it as text, a caller must
// narrow it to a character and terminate it itself.
glong gtk_jarnel_auto_completion_get_separator(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_AUTOCGETSEPARATOR, 0, 0);
}

glong gtk_jarnel_auto_completion_get_cancel_at_start(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_AUTOCGETCANCELATSTART, 0, 0);
}

glong gtk_jarnel_auto_completion_get_choose_single(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_AUTOCGETCHOOSESINGLE, 0, 0);
}

glong gtk_jarnel_auto_completion_get_ignore_case(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_AUTOCGETIGNORECASE, 0, 0);
}

glong gtk_jarnel_auto_completion_get_auto_hide(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_AUTOCGETAUTOHIDE, 0, 0);
}

glong gtk_jarnel_auto_completion_get_drop_rest_of_word(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_AUTOCGETDROPRESTOFWORD, 0, 0);
}

// Clears without naming an image, whereas gtk_jarnel_register_image takes an image number in
// wParam. The constant has no AUTOC prefix although it sits among the auto completion messages.
glong gtk_jarnel_clear_registered_images(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CLEARREGISTEREDIMAGES, 0, 0);
}

glong gtk_jarnel_auto_completion_get_type_separator(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_AUTOCGETTYPESEPARATOR, 0, 0);
}

// Width and height limits are separate messages with separate setters, so changing one here never
// sends the other.
glong gtk_jarnel_auto_completion_get_max_width(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_AUTOCGETMAXWIDTH, 0, 0);
}

glong gtk_jarnel_auto_completion_get_max_height(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_AUTOCGETMAXHEIGHT, 0, 0);
}

glong gtk_jarnel_get_indent(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETINDENT, 0, 0);
}

glong gtk_jarnel_get_use_tabs(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETUSETABS, 0, 0);
}

// Spelled h_scroll_bar with underscores, while the vertical counterpart is
// gtk_jarnel_get_vscrollbar. Both spellings are part of the C interface, so callers must use them
// exactly as they stand.
glong gtk_jarnel_get_h_scroll_bar(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETHSCROLLBAR, 0, 0);
}

glong gtk_jarnel_get_indentation_guides(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETINDENTATIONGUIDES, 0, 0);
}

glong gtk_jarnel_get_highlight_guide(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETHIGHLIGHTGUIDE, 0, 0);
}

// Returns the code page as a number. The value has the right shape to be saved and later passed to
// gtk_jarnel_set_code_page, which puts it in wParam.
glong gtk_jarnel_get_code_page(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETCODEPAGE, 0, 0);
}

glong gtk_jarnel_get_caret_fore(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETCARETFORE, 0, 0);
}

glong gtk_jarnel_get_use_palette(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETUSEPALETTE, 0, 0);
}

// Start and end are fetched by two messages, so a caller that computes an end minus start length
// sends twice. For a start of 10 and an end of 15 the difference is 5, provided the selection did
// not move in between.
glong gtk_jarnel_get_selection_start(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETSELECTIONSTART, 0, 0);
}

glong gtk_jarnel_get_selection_end(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETSELECTIONEND, 0, 0);
}

glong gtk_jarnel_get_print_magnification(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETPRINTMAGNIFICATION, 0, 0);
}

glong gtk_jarnel_get_print_colour_mode(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETPRINTCOLOURMODE, 0, 0);
}

// The reply can be saved and given back through gtk_jarnel_set_first_visible_line. It is a
// different message from gtk_jarnel_scroll_caret, which takes no target.
glong gtk_jarnel_get_first_visible_line(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETFIRSTVISIBLELINE, 0, 0);
}

glong gtk_jarnel_get_line_count(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETLINECOUNT, 0, 0);
}

// The left and right margin values are read without an argument, but their setters put the new
// value in lParam and not in wParam. This pair is separate from the numbered margins, whose
// functions take a margin index first.
glong gtk_jarnel_get_margin_left(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETMARGINLEFT, 0, 0);
}

glong gtk_jarnel_get_margin_right(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETMARGINRIGHT, 0, 0);
}

// A query with no argument: reading the flag sends nothing that would reset it, so a caller can
// poll it as often as it likes from this side.
glong gtk_jarnel_get_modify(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETMODIFY, 0, 0);
}

glong gtk_jarnel_scroll_caret(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_SCROLLCARET, 0, 0);
}

// Goes through the same path as the others with a message named NULL. The NULL is part of the
// message name, not a null pointer, and self is still cast and used.
glong gtk_jarnel_null(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_NULL, 0, 0);
}

// Asks and does nothing more; gtk_jarnel_paste does not call it. The answer describes the moment
// of the call, so test it close to the paste it is meant to guard.
glong gtk_jarnel_can_paste(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CANPASTE, 0, 0);
}

glong gtk_jarnel_can_undo(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CANUNDO, 0, 0);
}

// Sends one message with no confirmation step. It is distinct from gtk_jarnel_set_undo_collection,
// and a caller that wants both effects has to make both calls in the order it needs.
glong gtk_jarnel_empty_undo_buffer(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_EMPTYUNDOBUFFER, 0, 0);
}

// The reply is whatever the widget gives for the message, not a success flag defined here. Use
// gtk_jarnel_can_undo beforehand if the outcome matters.
glong gtk_jarnel_undo(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_UNDO, 0, 0);
}

glong gtk_jarnel_cut(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CUT, 0, 0);
}

// One of several copy requests, each with its own message: this one and gtk_jarnel_copy_allow_line
// take no argument, while gtk_jarnel_copy_range and gtk_jarnel_copy_text say what to copy through
// both slots.
glong gtk_jarnel_copy(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_COPY, 0, 0);
}

glong gtk_jarnel_paste(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_PASTE, 0, 0);
}

glong gtk_jarnel_clear(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CLEAR, 0, 0);
}

// Uses another constant than gtk_jarnel_get_length. The two are kept as separate messages, so
// replacing one by the other changes what is sent even where the replies agree.
glong gtk_jarnel_get_text_length(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETTEXTLENGTH, 0, 0);
}

// The reply is an integer, so a caller that wants to use it as a function has to cast it to the
// proper pointer type itself. No type is attached to it here.
glong gtk_jarnel_get_direct_function(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETDIRECTFUNCTION, 0, 0);
}

// Returned as an integer like the direct function, and needing a cast in the same way. Fetch both
// from the same self, since each call asks the widget it was given.
glong gtk_jarnel_get_direct_pointer(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETDIRECTPOINTER, 0, 0);
}

glong gtk_jarnel_get_overtype(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETOVERTYPE, 0, 0);
}

glong gtk_jarnel_get_caret_width(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETCARETWIDTH, 0, 0);
}

// Closes the group of call tip queries and requests that need no text. The tip is opened by
// gtk_jarnel_call_tip_show, which takes a position and the address of the text.
glong gtk_jarnel_call_tip_cancel(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CALLTIPCANCEL, 0, 0);
}

glong gtk_jarnel_call_tip_active(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CALLTIPACTIVE, 0, 0);
}

glong gtk_jarnel_call_tip_pos_start(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CALLTIPPOSSTART, 0, 0);
}

glong gtk_jarnel_get_tab_indents(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETTABINDENTS, 0, 0);
}

glong gtk_jarnel_get_backspace_unindents(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETBACKSPACEUNINDENTS, 0, 0);
}

// The time is returned as a plain number with no unit applied or converted here, so compare it
// only with values in the form gtk_jarnel_set_mouse_dwell_time takes.
glong gtk_jarnel_get_mouse_dwell_time(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETMOUSEDWELLTIME, 0, 0);
}

glong gtk_jarnel_get_wrap_mode(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETWRAPMODE, 0, 0);
}

// Flags and their location are two settings with two messages each. Restoring a saved wrap display
// therefore takes both setters, not this value alone.
glong gtk_jarnel_get_wrap_visual_flags(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETWRAPVISUALFLAGS, 0, 0);
}

glong gtk_jarnel_get_wrap_visual_flags_location(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETWRAPVISUALFLAGSLOCATION, 0, 0);
}

glong gtk_jarnel_get_wrap_start_indent(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETWRAPSTARTINDENT, 0, 0);
}

glong gtk_jarnel_get_wrap_indent_mode(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETWRAPINDENTMODE, 0, 0);
}

glong gtk_jarnel_get_layout_cache(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETLAYOUTCACHE, 0, 0);
}

glong gtk_jarnel_get_scroll_width(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETSCROLLWIDTH, 0, 0);
}

// Tracking and width are independent messages: this reads the switch, while
// gtk_jarnel_get_scroll_width reads the number. Saving one does not save the other.
glong gtk_jarnel_get_scroll_width_tracking(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETSCROLLWIDTHTRACKING, 0, 0);
}

glong gtk_jarnel_get_end_at_last_line(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETENDATLASTLINE, 0, 0);
}

glong gtk_jarnel_get_vscrollbar(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETVSCROLLBAR, 0, 0);
}

glong gtk_jarnel_get_two_phase_draw(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETTWOPHASEDRAW, 0, 0);
}

glong gtk_jarnel_get_font_quality(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETFONTQUALITY, 0, 0);
}

glong gtk_jarnel_get_multi_paste(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETMULTIPASTE, 0, 0);
}

// Carries no line range, so what is joined depends on state the widget already holds. Its
// counterpart gtk_jarnel_lines_split does take a number in wParam.
glong gtk_jarnel_lines_join(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINESJOIN, 0, 0);
}

// Begins the run of caret commands. Each variant has a message of its own, with EXTEND in the
// constant for the extending form, and a command takes no count: moving three lines down means
// three calls.
glong gtk_jarnel_line_down(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINEDOWN, 0, 0);
}

glong gtk_jarnel_line_down_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINEDOWNEXTEND, 0, 0);
}

glong gtk_jarnel_line_up(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINEUP, 0, 0);
}

glong gtk_jarnel_line_up_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINEUPEXTEND, 0, 0);
}

glong gtk_jarnel_char_left(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CHARLEFT, 0, 0);
}

glong gtk_jarnel_char_left_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CHARLEFTEXTEND, 0, 0);
}

glong gtk_jarnel_char_right(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CHARRIGHT, 0, 0);
}

glong gtk_jarnel_char_right_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CHARRIGHTEXTEND, 0, 0);
}

// Word movement comes as several messages that differ only in their suffix, such as WORDLEFT,
// WORDLEFTEND and WORDPARTLEFT. When adding or editing one, check the whole suffix, since a wrong
// constant still compiles and sends a different command.
glong gtk_jarnel_word_left(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_WORDLEFT, 0, 0);
}

glong gtk_jarnel_word_left_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_WORDLEFTEXTEND, 0, 0);
}

glong gtk_jarnel_word_right(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_WORDRIGHT, 0, 0);
}

glong gtk_jarnel_word_right_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_WORDRIGHTEXTEND, 0, 0);
}

// Home has separate plain, display and wrap messages, each with an extending form. The choice is
// made by the caller through the function it calls; nothing here looks at the wrap mode to pick
// one.
glong gtk_jarnel_home(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_HOME, 0, 0);
}

glong gtk_jarnel_home_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_HOMEEXTEND, 0, 0);
}

glong gtk_jarnel_line_end(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINEEND, 0, 0);
}

glong gtk_jarnel_line_end_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINEENDEXTEND, 0, 0);
}

glong gtk_jarnel_document_start(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_DOCUMENTSTART, 0, 0);
}

glong gtk_jarnel_document_start_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_DOCUMENTSTARTEXTEND, 0, 0);
}

glong gtk_jarnel_document_end(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_DOCUMENTEND, 0, 0);
}

glong gtk_jarnel_document_end_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_DOCUMENTENDEXTEND, 0, 0);
}

glong gtk_jarnel_page_up(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_PAGEUP, 0, 0);
}

glong gtk_jarnel_page_up_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_PAGEUPEXTEND, 0, 0);
}

glong gtk_jarnel_page_down(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_PAGEDOWN, 0, 0);
}

glong gtk_jarnel_page_down_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_PAGEDOWNEXTEND, 0, 0);
}

// Sends a toggle message instead of reading gtk_jarnel_get_overtype and writing back the opposite,
// so one call is enough and there is no gap between the read and the write. Use
// gtk_jarnel_set_overtype when a known final state is needed.
glong gtk_jarnel_edit_toggle_overtype(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_EDITTOGGLEOVERTYPE, 0, 0);
}

glong gtk_jarnel_cancel(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CANCEL, 0, 0);
}

glong gtk_jarnel_delete_back(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_DELETEBACK, 0, 0);
}

// Sends the TAB command and takes no character or width. The tab settings are written by other
// functions, such as gtk_jarnel_set_tab_width and gtk_jarnel_set_use_tabs, and are not looked up
// here.
glong gtk_jarnel_tab(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_TAB, 0, 0);
}

glong gtk_jarnel_back_tab(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_BACKTAB, 0, 0);
}

glong gtk_jarnel_new_line(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_NEWLINE, 0, 0);
}

glong gtk_jarnel_form_feed(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_FORMFEED, 0, 0);
}

// The constant shortens visible_char to VC, so this sends VCHOME. The extending, wrap and
// rectangular forms follow the same pattern, and a search for VCHOME finds the whole group.
glong gtk_jarnel_visible_char_home(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_VCHOME, 0, 0);
}

glong gtk_jarnel_visible_char_home_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_VCHOMEEXTEND, 0, 0);
}

// Takes no step size. For an exact level, use gtk_jarnel_set_zoom, which puts the level in wParam.
glong gtk_jarnel_zoom_in(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_ZOOMIN, 0, 0);
}

glong gtk_jarnel_zoom_out(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_ZOOMOUT, 0, 0);
}

glong gtk_jarnel_del_word_left(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_DELWORDLEFT, 0, 0);
}

glong gtk_jarnel_del_word_right(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_DELWORDRIGHT, 0, 0);
}

glong gtk_jarnel_del_word_right_end(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_DELWORDRIGHTEND, 0, 0);
}

// Three line commands sit close together with different messages: this one, gtk_jarnel_line_delete
// and gtk_jarnel_line_copy. None takes a line number, so the caller must have the caret or
// selection where it belongs before calling.
glong gtk_jarnel_line_cut(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINECUT, 0, 0);
}

glong gtk_jarnel_line_delete(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINEDELETE, 0, 0);
}

glong gtk_jarnel_line_transpose(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINETRANSPOSE, 0, 0);
}

glong gtk_jarnel_line_duplicate(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINEDUPLICATE, 0, 0);
}

// Gives no range to convert, so the affected text follows from the widget's state at the time of
// the call. Set the selection first if a particular stretch is meant.
glong gtk_jarnel_lower_case(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LOWERCASE, 0, 0);
}

glong gtk_jarnel_upper_case(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_UPPERCASE, 0, 0);
}

glong gtk_jarnel_line_scroll_down(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINESCROLLDOWN, 0, 0);
}

glong gtk_jarnel_line_scroll_up(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINESCROLLUP, 0, 0);
}

// A message of its own and not gtk_jarnel_delete_back with an option, so a key binding that wants
// this behaviour must name this command.
glong gtk_jarnel_delete_back_not_line(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_DELETEBACKNOTLINE, 0, 0);
}

glong gtk_jarnel_home_display(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_HOMEDISPLAY, 0, 0);
}

glong gtk_jarnel_home_display_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_HOMEDISPLAYEXTEND, 0, 0);
}

glong gtk_jarnel_line_end_display(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINEENDDISPLAY, 0, 0);
}

glong gtk_jarnel_line_end_display_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINEENDDISPLAYEXTEND, 0, 0);
}

glong gtk_jarnel_home_wrap(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_HOMEWRAP, 0, 0);
}

glong gtk_jarnel_home_wrap_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_HOMEWRAPEXTEND, 0, 0);
}

glong gtk_jarnel_line_end_wrap(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINEENDWRAP, 0, 0);
}

glong gtk_jarnel_line_end_wrap_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINEENDWRAPEXTEND, 0, 0);
}

glong gtk_jarnel_visible_char_home_wrap(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_VCHOMEWRAP, 0, 0);
}

glong gtk_jarnel_visible_char_home_wrap_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_VCHOMEWRAPEXTEND, 0, 0);
}

glong gtk_jarnel_line_copy(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINECOPY, 0, 0);
}

glong gtk_jarnel_move_caret_inside_view(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_MOVECARETINSIDEVIEW, 0, 0);
}

// Reads only the setting for showing line ends. The mode that says which line end is used is a
// separate value, fetched by gtk_jarnel_get_eol_mode.
glong gtk_jarnel_get_view_eol(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETVIEWEOL, 0, 0);
}

// The document handle is returned as a glong, the same type that gtk_jarnel_set_doc_pointer,
// gtk_jarnel_add_ref_document and gtk_jarnel_release_document take. It can be passed on without a
// cast, but must not be narrowed to an int on the way.
glong gtk_jarnel_get_doc_pointer(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETDOCPOINTER, 0, 0);
}

glong gtk_jarnel_get_edge_column(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETEDGECOLUMN, 0, 0);
}

glong gtk_jarnel_get_edge_mode(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETEDGEMODE, 0, 0);
}

glong gtk_jarnel_get_edge_colour(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETEDGECOLOUR, 0, 0);
}

glong gtk_jarnel_lines_on_screen(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINESONSCREEN, 0, 0);
}

glong gtk_jarnel_selection_is_rectangle(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_SELECTIONISRECTANGLE, 0, 0);
}

glong gtk_jarnel_get_zoom(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETZOOM, 0, 0);
}

// Sends one message and returns the reply as a glong handle. This function does not also send
// SETDOCPOINTER, so showing the new document takes a further call, and nothing in this layer keeps
// the handle if the caller drops it.
glong gtk_jarnel_create_document(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CREATEDOCUMENT, 0, 0);
}

// The mask comes back whole. To change one bit, read it here, alter it and write the full result
// with gtk_jarnel_set_mod_event_mask: with a mask of 5, adding bit 2 means sending 7, not 2.
glong gtk_jarnel_get_mod_event_mask(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETMODEVENTMASK, 0, 0);
}

// Reads a value from the widget by message. It is separate from gtk_jarnel_grab_focus, which asks
// for the focus, and from gtk_jarnel_set_focus, which sends a value.
glong gtk_jarnel_get_focus(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETFOCUS, 0, 0);
}

glong gtk_jarnel_get_status(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETSTATUS, 0, 0);
}

glong gtk_jarnel_get_mouse_down_captures(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETMOUSEDOWNCAPTURES, 0, 0);
}

glong gtk_jarnel_get_cursor(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETCURSOR, 0, 0);
}

glong gtk_jarnel_get_control_char_symbol(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETCONTROLCHARSYMBOL, 0, 0);
}

glong gtk_jarnel_word_part_left(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_WORDPARTLEFT, 0, 0);
}

glong gtk_jarnel_word_part_left_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_WORDPARTLEFTEXTEND, 0, 0);
}

glong gtk_jarnel_word_part_right(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_WORDPARTRIGHT, 0, 0);
}

glong gtk_jarnel_word_part_right_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_WORDPARTRIGHTEXTEND, 0, 0);
}

glong gtk_jarnel_del_line_left(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_DELLINELEFT, 0, 0);
}

glong gtk_jarnel_del_line_right(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_DELLINERIGHT, 0, 0);
}

// The offset comes back signed, while gtk_jarnel_set_x_offset takes it as unsigned. A negative
// reply handed to the setter is converted on the way.
glong gtk_jarnel_get_x_offset(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETXOFFSET, 0, 0);
}

glong gtk_jarnel_choose_caret_x(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CHOOSECARETX, 0, 0);
}

glong gtk_jarnel_grab_focus(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GRABFOCUS, 0, 0);
}

glong gtk_jarnel_get_print_wrap_mode(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETPRINTWRAPMODE, 0, 0);
}

glong gtk_jarnel_get_hotspot_active_fore(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETHOTSPOTACTIVEFORE, 0, 0);
}

glong gtk_jarnel_get_hotspot_active_back(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETHOTSPOTACTIVEBACK, 0, 0);
}

glong gtk_jarnel_get_hotspot_active_underline(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETHOTSPOTACTIVEUNDERLINE, 0, 0);
}

glong gtk_jarnel_get_hotspot_single_line(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETHOTSPOTSINGLELINE, 0, 0);
}

// Takes no paragraph number and no count. The extending form is the next function, with a message
// of its own.
glong gtk_jarnel_para_down(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_PARADOWN, 0, 0);
}

glong gtk_jarnel_para_down_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_PARADOWNEXTEND, 0, 0);
}

glong gtk_jarnel_para_up(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_PARAUP, 0, 0);
}

glong gtk_jarnel_para_up_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_PARAUPEXTEND, 0, 0);
}

// Returns the mode as a number that fits gtk_jarnel_set_selection_mode. The rectangular commands
// that follow do not read this value here; they simply send messages with RECTEXTEND in the name.
glong gtk_jarnel_get_selection_mode(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETSELECTIONMODE, 0, 0);
}

// The rectangular variants are separate messages from the plain extending ones: this sends
// LINEDOWNRECTEXTEND, whereas gtk_jarnel_line_down_extend sends LINEDOWNEXTEND. The two constants
// differ by four letters, so compare them closely when editing.
glong gtk_jarnel_line_down_rect_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINEDOWNRECTEXTEND, 0, 0);
}

glong gtk_jarnel_line_up_rect_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINEUPRECTEXTEND, 0, 0);
}

glong gtk_jarnel_char_left_rect_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CHARLEFTRECTEXTEND, 0, 0);
}

glong gtk_jarnel_char_right_rect_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CHARRIGHTRECTEXTEND, 0, 0);
}

glong gtk_jarnel_home_rect_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_HOMERECTEXTEND, 0, 0);
}

glong gtk_jarnel_visible_char_home_rect_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_VCHOMERECTEXTEND, 0, 0);
}

glong gtk_jarnel_line_end_rect_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_LINEENDRECTEXTEND, 0, 0);
}

glong gtk_jarnel_page_up_rect_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_PAGEUPRECTEXTEND, 0, 0);
}

glong gtk_jarnel_page_down_rect_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_PAGEDOWNRECTEXTEND, 0, 0);
}

// The stuttered page commands have constants of their own, in up, down and extending forms. They
// are not built here from gtk_jarnel_page_up and gtk_jarnel_page_down.
glong gtk_jarnel_stuttered_page_up(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_STUTTEREDPAGEUP, 0, 0);
}

glong gtk_jarnel_stuttered_page_up_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_STUTTEREDPAGEUPEXTEND, 0, 0);
}

glong gtk_jarnel_stuttered_page_down(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_STUTTEREDPAGEDOWN, 0, 0);
}

glong gtk_jarnel_stuttered_page_down_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_STUTTEREDPAGEDOWNEXTEND, 0, 0);
}

glong gtk_jarnel_word_left_end(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_WORDLEFTEND, 0, 0);
}

glong gtk_jarnel_word_left_end_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_WORDLEFTENDEXTEND, 0, 0);
}

glong gtk_jarnel_word_right_end(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_WORDRIGHTEND, 0, 0);
}

glong gtk_jarnel_word_right_end_extend(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_WORDRIGHTENDEXTEND, 0, 0);
}

// Takes nothing, while gtk_jarnel_set_word_chars and gtk_jarnel_set_whitespace_chars each take a
// value in lParam. Because these are separate calls, the order in which a caller makes them can
// matter.
glong gtk_jarnel_set_chars_default(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_SETCHARSDEFAULT, 0, 0);
}

// Returns a number. The matching text comes from gtk_jarnel_auto_completion_get_current_text,
// which writes through an address given by the caller.
glong gtk_jarnel_auto_completion_get_current(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_AUTOCGETCURRENT, 0, 0);
}

glong gtk_jarnel_get_caret_sticky(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETCARETSTICKY, 0, 0);
}

// Flips in a single message. The reply is passed through as it comes and should not be read as the
// new state; ask gtk_jarnel_get_caret_sticky for that.
glong gtk_jarnel_toggle_caret_sticky(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_TOGGLECARETSTICKY, 0, 0);
}

glong gtk_jarnel_get_paste_convert_endings(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETPASTECONVERTENDINGS, 0, 0);
}

glong gtk_jarnel_selection_duplicate(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_SELECTIONDUPLICATE, 0, 0);
}

glong gtk_jarnel_get_caret_line_back_alpha(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETCARETLINEBACKALPHA, 0, 0);
}

glong gtk_jarnel_get_caret_style(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETCARETSTYLE, 0, 0);
}

// The indicator that this reads and gtk_jarnel_set_indicator_current writes is state in the
// widget. Code that changes it for a short job can save this reply and restore it afterwards, so
// that later callers find what they had set.
glong gtk_jarnel_get_indicator_current(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETINDICATORCURRENT, 0, 0);
}

glong gtk_jarnel_get_indicator_value(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETINDICATORVALUE, 0, 0);
}

glong gtk_jarnel_get_position_cache(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETPOSITIONCACHE, 0, 0);
}

glong gtk_jarnel_copy_allow_line(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_COPYALLOWLINE, 0, 0);
}

// The reply is an address in integer form. Nothing is copied or allocated here, in contrast to the
// two string functions at the end, so do not pass it to g_free on the strength of this call.
glong gtk_jarnel_get_character_pointer(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETCHARACTERPOINTER, 0, 0);
}

glong gtk_jarnel_get_keys_unicode(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETKEYSUNICODE, 0, 0);
}

glong gtk_jarnel_get_extra_ascent(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETEXTRAASCENT, 0, 0);
}

glong gtk_jarnel_get_extra_descent(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETEXTRADESCENT, 0, 0);
}

// Takes no line number, unlike gtk_jarnel_margin_set_text, which names its line in wParam.
glong gtk_jarnel_margin_text_clear_all(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_MARGINTEXTCLEARALL, 0, 0);
}

// The offset is a setting of the whole widget as sent here, with no line in the arguments. The
// style of one line is read by gtk_jarnel_margin_get_style.
glong gtk_jarnel_margin_get_style_offset(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_MARGINGETSTYLEOFFSET, 0, 0);
}

glong gtk_jarnel_annotation_clear_all(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_ANNOTATIONCLEARALL, 0, 0);
}

glong gtk_jarnel_annotation_get_visible(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_ANNOTATIONGETVISIBLE, 0, 0);
}

glong gtk_jarnel_annotation_get_style_offset(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_ANNOTATIONGETSTYLEOFFSET, 0, 0);
}

// Multiple selection, typing into additional selections and the look of additional carets are
// separate switches, each with its own getter and setter. Reading one tells nothing about the
// others.
glong gtk_jarnel_get_multiple_selection(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETMULTIPLESELECTION, 0, 0);
}

glong gtk_jarnel_get_additional_selection_typing(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETADDITIONALSELECTIONTYPING, 0, 0);
}

glong gtk_jarnel_get_additional_carets_blink(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETADDITIONALCARETSBLINK, 0, 0);
}

glong gtk_jarnel_get_additional_carets_visible(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETADDITIONALCARETSVISIBLE, 0, 0);
}

// Gives the value to use with the functions that take a selection number in wParam. Neither this
// call nor those functions check that a number is in range, so read it afresh after selections are
// added or cleared.
glong gtk_jarnel_get_selections(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETSELECTIONS, 0, 0);
}

glong gtk_jarnel_clear_selections(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_CLEARSELECTIONS, 0, 0);
}

glong gtk_jarnel_get_main_selection(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETMAINSELECTION, 0, 0);
}

// Caret and virtual space are two separate values. A caller that saves a rectangular selection
// needs four reads: caret, anchor and the virtual space of each.
glong gtk_jarnel_get_rectangular_selection_caret(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETRECTANGULARSELECTIONCARET, 0, 0);
}

glong gtk_jarnel_get_rectangular_selection_anchor(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETRECTANGULARSELECTIONANCHOR, 0, 0);
}

glong gtk_jarnel_get_rectangular_selection_caret_virtual_space(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETRECTANGULARSELECTIONCARETVIRTUALSPACE, 0, 0);
}

glong gtk_jarnel_get_rectangular_selection_anchor_virtual_space(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE, 0, 0);
}

glong gtk_jarnel_get_virtual_space_options(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETVIRTUALSPACEOPTIONS, 0, 0);
}

glong gtk_jarnel_get_rectangular_selection_modifier(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETRECTANGULARSELECTIONMODIFIER, 0, 0);
}

glong gtk_jarnel_get_additional_sel_alpha(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETADDITIONALSELALPHA, 0, 0);
}

// The colour is read without an argument. Its setter takes it in wParam with no flag in front,
// which differs from gtk_jarnel_set_sel_fore.
glong gtk_jarnel_get_additional_caret_fore(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETADDITIONALCARETFORE, 0, 0);
}

glong gtk_jarnel_rotate_selection(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_ROTATESELECTION, 0, 0);
}

glong gtk_jarnel_swap_main_anchor_caret(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_SWAPMAINANCHORCARET, 0, 0);
}

// Switches recording on by message and stores nothing here, so this layer cannot say whether
// recording is active. The caller has to pair it with gtk_jarnel_stop_record.
glong gtk_jarnel_start_record(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_STARTRECORD, 0, 0);
}

glong gtk_jarnel_stop_record(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_STOPRECORD, 0, 0);
}

glong gtk_jarnel_get_style_bits_needed(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETSTYLEBITSNEEDED, 0, 0);
}

glong gtk_jarnel_get_case_sensitive_behaviour(GtkJarnel *self) {
  // The message is given as a literal number, so a search for the GTK_JARNEL_MSG_ prefix does not
  // find this call. The matching setter is written in the same way with 2634.
  return Send(self, 2635, 0, 0);
}

// From here on, functions take one gulong that travels in wParam while lParam stays 0. An argument
// of 1 becomes Send(self, GTK_JARNEL_MSG_SETUNDOCOLLECTION, 1, 0).
glong gtk_jarnel_set_undo_collection(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETUNDOCOLLECTION, param, 0);
}

// Takes a marker handle, not a line or a marker number. The parameter is an untyped gulong, so the
// compiler does not notice if one of the others is passed.
glong gtk_jarnel_marker_line_from_handle(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_MARKERLINEFROMHANDLE, param, 0);
}

glong gtk_jarnel_marker_delete_handle(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_MARKERDELETEHANDLE, param, 0);
}

glong gtk_jarnel_set_view_white_space(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETVIEWWS, param, 0);
}

// Line and position are both plain integers. Passing 10 here means a line and passing 10 to
// gtk_jarnel_goto_pos means a position, so a mix-up compiles and sends a valid but different
// request.
glong gtk_jarnel_goto_line(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GOTOLINE, param, 0);
}

glong gtk_jarnel_goto_pos(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GOTOPOS, param, 0);
}

// Sends only the anchor. To give both ends in one message, use gtk_jarnel_set_sel, where the
// anchor is the first argument.
glong gtk_jarnel_set_anchor(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETANCHOR, param, 0);
}

// The mode for the conversion is passed in and is not read from gtk_jarnel_get_eol_mode. A caller
// that wants existing text and later line ends to agree sends the same value here and to
// gtk_jarnel_set_eol_mode.
glong gtk_jarnel_convert_eols(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_CONVERTEOLS, param, 0);
}

glong gtk_jarnel_set_eol_mode(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETEOLMODE, param, 0);
}

glong gtk_jarnel_set_buffered_draw(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETBUFFEREDDRAW, param, 0);
}

// The width goes out unchecked and in wParam: a width of 4 is sent as 4, 0. As the type is
// unsigned, a negative width would arrive as a very large number and not as a negative one.
glong gtk_jarnel_set_tab_width(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETTABWIDTH, param, 0);
}

glong gtk_jarnel_set_code_page(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETCODEPAGE, param, 0);
}

glong gtk_jarnel_set_use_palette(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETUSEPALETTE, param, 0);
}

// Takes one number and no line. Deleting a marker from one line is gtk_jarnel_marker_delete, where
// the line comes first.
glong gtk_jarnel_marker_delete_all(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_MARKERDELETEALL, param, 0);
}

glong gtk_jarnel_marker_get(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_MARKERGET, param, 0);
}

// The name ends in _n although the setter is called gtk_jarnel_set_margin_type. Both send messages
// that end in TYPEN and take the margin index in wParam.
glong gtk_jarnel_get_margin_type_n(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETMARGINTYPEN, param, 0);
}

glong gtk_jarnel_get_margin_width_n(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETMARGINWIDTHN, param, 0);
}

// Here the C name lacks the _n, but the constant still ends in MASKN. The argument is the margin
// index, and the mask is the reply.
glong gtk_jarnel_get_margin_mask(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETMARGINMASKN, param, 0);
}

glong gtk_jarnel_get_margin_sensitive(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETMARGINSENSITIVEN, param, 0);
}

glong gtk_jarnel_set_sel_alpha(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETSELALPHA, param, 0);
}

glong gtk_jarnel_set_sel_eol_filled(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETSELEOLFILLED, param, 0);
}

// The colour itself travels in wParam, as the only argument. The functions with a use_colour flag
// put the flag in wParam and the colour in lParam, so the slot cannot be carried over from one
// kind to the other.
glong gtk_jarnel_set_caret_fore(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETCARETFORE, param, 0);
}

// The key must be given in the same encoded form as the key argument of gtk_jarnel_assign_cmd_key,
// since both go out in wParam without any change.
glong gtk_jarnel_clear_cmd_key(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_CLEARCMDKEY, param, 0);
}

glong gtk_jarnel_set_caret_period(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETCARETPERIOD, param, 0);
}

// The indicator number is the argument. These indic functions name their indicator on each call,
// so they do not depend on gtk_jarnel_set_indicator_current from this side.
glong gtk_jarnel_indic_get_style(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_INDICGETSTYLE, param, 0);
}

glong gtk_jarnel_indic_get_fore(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_INDICGETFORE, param, 0);
}

glong gtk_jarnel_indic_get_under(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_INDICGETUNDER, param, 0);
}

glong gtk_jarnel_set_whitespace_size(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETWHITESPACESIZE, param, 0);
}

// The argument is a line and the reply its state. Writing takes gtk_jarnel_set_line_state, with
// the same line in wParam and the state added in lParam.
glong gtk_jarnel_get_line_state(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETLINESTATE, param, 0);
}

glong gtk_jarnel_set_caret_line_visible(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETCARETLINEVISIBLE, param, 0);
}

glong gtk_jarnel_set_caret_line_back(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETCARETLINEBACK, param, 0);
}

// Expects the separator as a character code, not the address of a string. For a space in ASCII the
// value sent is 32.
glong gtk_jarnel_auto_completion_set_separator(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_AUTOCSETSEPARATOR, param, 0);
}

glong gtk_jarnel_auto_completion_set_cancel_at_start(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_AUTOCSETCANCELATSTART, param, 0);
}

glong gtk_jarnel_auto_completion_set_choose_single(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_AUTOCSETCHOOSESINGLE, param, 0);
}

glong gtk_jarnel_auto_completion_set_ignore_case(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_AUTOCSETIGNORECASE, param, 0);
}

glong gtk_jarnel_auto_completion_set_auto_hide(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_AUTOCSETAUTOHIDE, param, 0);
}

glong gtk_jarnel_auto_completion_set_drop_rest_of_word(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_AUTOCSETDROPRESTOFWORD, param, 0);
}

glong gtk_jarnel_auto_completion_set_type_separator(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_AUTOCSETTYPESEPARATOR, param, 0);
}

glong gtk_jarnel_auto_completion_set_max_width(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_AUTOCSETMAXWIDTH, param, 0);
}

glong gtk_jarnel_auto_completion_set_max_height(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_AUTOCSETMAXHEIGHT, param, 0);
}

// Indent and tab width are separate settings. Neither setter sends the other, so a caller that
// wants them equal has to make both calls.
glong gtk_jarnel_set_indent(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETINDENT, param, 0);
}

glong gtk_jarnel_set_use_tabs(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETUSETABS, param, 0);
}

glong gtk_jarnel_get_line_indentation(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETLINEINDENTATION, param, 0);
}

// Returns another value than gtk_jarnel_get_line_indentation, although the names are close: this
// asks for INDENTPOSITION, the other for INDENTATION. Both take the line in wParam.
glong gtk_jarnel_get_line_indent_position(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETLINEINDENTPOSITION, param, 0);
}

// Goes from one number to one number. The reverse needs two, so gtk_jarnel_find_column takes a
// line and a column.
glong gtk_jarnel_get_column(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETCOLUMN, param, 0);
}

glong gtk_jarnel_set_h_scroll_bar(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETHSCROLLBAR, param, 0);
}

glong gtk_jarnel_set_indentation_guides(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETINDENTATIONGUIDES, param, 0);
}

glong gtk_jarnel_set_highlight_guide(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETHIGHLIGHTGUIDE, param, 0);
}

glong gtk_jarnel_get_line_end_position(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETLINEENDPOSITION, param, 0);
}

// Moves one end only through its own message. gtk_jarnel_set_sel, gtk_jarnel_goto_pos and this
// function each send something different, so choose by the message and not by the similar names.
glong gtk_jarnel_set_current_pos(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETCURRENTPOS, param, 0);
}

glong gtk_jarnel_set_selection_start(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETSELECTIONSTART, param, 0);
}

glong gtk_jarnel_set_selection_end(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETSELECTIONEND, param, 0);
}

glong gtk_jarnel_set_print_magnification(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETPRINTMAGNIFICATION, param, 0);
}

glong gtk_jarnel_set_print_colour_mode(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETPRINTCOLOURMODE, param, 0);
}

glong gtk_jarnel_hide_selection(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_HIDESELECTION, param, 0);
}

// Inverse in argument and reply to gtk_jarnel_position_from_line: one takes a position and asks
// for a line, the other the opposite. Neither checks that the number exists in the document.
glong gtk_jarnel_line_from_position(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_LINEFROMPOSITION, param, 0);
}

glong gtk_jarnel_position_from_line(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_POSITIONFROMLINE, param, 0);
}

// Sends the wanted state directly, so repeated calls with the same argument send the same request.
// Repeated calls to gtk_jarnel_edit_toggle_overtype do not have that property.
glong gtk_jarnel_set_overtype(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETOVERTYPE, param, 0);
}

glong gtk_jarnel_set_caret_width(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETCARETWIDTH, param, 0);
}

glong gtk_jarnel_call_tip_set_back(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_CALLTIPSETBACK, param, 0);
}

glong gtk_jarnel_call_tip_set_fore(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_CALLTIPSETFORE, param, 0);
}

glong gtk_jarnel_call_tip_set_fore_hlt(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_CALLTIPSETFOREHLT, param, 0);
}

glong gtk_jarnel_call_tip_use_style(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_CALLTIPUSESTYLE, param, 0);
}

// Document lines and visible lines are two numberings, converted by this function and by
// gtk_jarnel_doc_line_from_visible. Convert before mixing results, because both are plain integers
// and the compiler cannot tell them apart.
glong gtk_jarnel_visible_from_doc_line(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_VISIBLEFROMDOCLINE, param, 0);
}

glong gtk_jarnel_doc_line_from_visible(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_DOCLINEFROMVISIBLE, param, 0);
}

glong gtk_jarnel_wrap_count(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_WRAPCOUNT, param, 0);
}

glong gtk_jarnel_get_fold_level(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETFOLDLEVEL, param, 0);
}

glong gtk_jarnel_get_fold_parent(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETFOLDPARENT, param, 0);
}

glong gtk_jarnel_get_line_visible(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETLINEVISIBLE, param, 0);
}

glong gtk_jarnel_get_fold_expanded(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETFOLDEXPANDED, param, 0);
}

// Takes only the line and leaves the new state to the widget. When the state must be known,
// gtk_jarnel_set_fold_expanded sends it as its second argument.
glong gtk_jarnel_toggle_fold(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_TOGGLEFOLD, param, 0);
}

// Differs from gtk_jarnel_ensure_visible_enforce_policy only in the message sent. Both take the
// line in wParam.
glong gtk_jarnel_ensure_visible(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_ENSUREVISIBLE, param, 0);
}

glong gtk_jarnel_set_fold_flags(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETFOLDFLAGS, param, 0);
}

glong gtk_jarnel_ensure_visible_enforce_policy(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_ENSUREVISIBLEENFORCEPOLICY, param, 0);
}

glong gtk_jarnel_set_tab_indents(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETTABINDENTS, param, 0);
}

glong gtk_jarnel_set_backspace_unindents(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETBACKSPACEUNINDENTS, param, 0);
}

glong gtk_jarnel_set_mouse_dwell_time(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETMOUSEDWELLTIME, param, 0);
}

glong gtk_jarnel_set_wrap_mode(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETWRAPMODE, param, 0);
}

// The flags replace the argument slot as a whole, since there is no separate add or remove call.
// To keep the flags already set, combine them with the reply of gtk_jarnel_get_wrap_visual_flags
// before sending.
glong gtk_jarnel_set_wrap_visual_flags(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETWRAPVISUALFLAGS, param, 0);
}

glong gtk_jarnel_set_wrap_visual_flags_location(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETWRAPVISUALFLAGSLOCATION, param, 0);
}

glong gtk_jarnel_set_wrap_start_indent(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETWRAPSTARTINDENT, param, 0);
}

glong gtk_jarnel_set_wrap_indent_mode(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETWRAPINDENTMODE, param, 0);
}

glong gtk_jarnel_set_layout_cache(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETLAYOUTCACHE, param, 0);
}

glong gtk_jarnel_set_scroll_width(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETSCROLLWIDTH, param, 0);
}

glong gtk_jarnel_set_scroll_width_tracking(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETSCROLLWIDTHTRACKING, param, 0);
}

glong gtk_jarnel_set_end_at_last_line(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETENDATLASTLINE, param, 0);
}

// Asks a question even though it sits among the setters: the argument selects what to measure and
// the height is the reply.
glong gtk_jarnel_text_height(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_TEXTHEIGHT, param, 0);
}

glong gtk_jarnel_set_vscrollbar(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETVSCROLLBAR, param, 0);
}

glong gtk_jarnel_set_two_phase_draw(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETTWOPHASEDRAW, param, 0);
}

glong gtk_jarnel_set_font_quality(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETFONTQUALITY, param, 0);
}

// The only argument is the line. For a relative movement, gtk_jarnel_line_scroll takes columns and
// lines instead.
glong gtk_jarnel_set_first_visible_line(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETFIRSTVISIBLELINE, param, 0);
}

glong gtk_jarnel_set_multi_paste(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETMULTIPASTE, param, 0);
}

// The argument is a number in wParam, while gtk_jarnel_lines_join takes none. No range is passed
// in either case, so both rely on state the widget holds.
glong gtk_jarnel_lines_split(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_LINESSPLIT, param, 0);
}

glong gtk_jarnel_line_length(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_LINELENGTH, param, 0);
}

// Names one brace, whereas gtk_jarnel_brace_highlight names two. If a caller signals no position
// with -1, it becomes 18446744073709551615 in a 64-bit gulong before it reaches Send.
glong gtk_jarnel_brace_bad_light(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_BRACEBADLIGHT, param, 0);
}

// Takes the position of a brace and returns the reply of the search. It sends no highlight
// message, so showing a match means passing both positions to gtk_jarnel_brace_highlight.
glong gtk_jarnel_brace_match(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_BRACEMATCH, param, 0);
}

glong gtk_jarnel_set_view_eol(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETVIEWEOL, param, 0);
}

glong gtk_jarnel_set_mod_event_mask(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETMODEVENTMASK, param, 0);
}

glong gtk_jarnel_set_edge_column(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETEDGECOLUMN, param, 0);
}

glong gtk_jarnel_set_edge_mode(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETEDGEMODE, param, 0);
}

glong gtk_jarnel_set_edge_colour(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETEDGECOLOUR, param, 0);
}

glong gtk_jarnel_use_pop_up(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_USEPOPUP, param, 0);
}

glong gtk_jarnel_set_zoom(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETZOOM, param, 0);
}

glong gtk_jarnel_set_focus(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETFOCUS, param, 0);
}

glong gtk_jarnel_set_status(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETSTATUS, param, 0);
}

glong gtk_jarnel_set_mouse_down_captures(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETMOUSEDOWNCAPTURES, param, 0);
}

glong gtk_jarnel_set_cursor(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETCURSOR, param, 0);
}

glong gtk_jarnel_set_control_char_symbol(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETCONTROLCHARSYMBOL, param, 0);
}

// A negative offset does not stay negative at this boundary. Passing -5 gives the unsigned value
// 18446744073709551611 where gulong has 64 bits, and that value is what goes into wParam.
glong gtk_jarnel_set_x_offset(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETXOFFSET, param, 0);
}

glong gtk_jarnel_set_print_wrap_mode(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETPRINTWRAPMODE, param, 0);
}

glong gtk_jarnel_set_hotspot_active_underline(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETHOTSPOTACTIVEUNDERLINE, param, 0);
}

glong gtk_jarnel_set_hotspot_single_line(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETHOTSPOTSINGLELINE, param, 0);
}

// A query, not a movement: it takes a position and returns another. To step through text, feed the
// reply into the next call and stop once it no longer changes or the limit is reached.
glong gtk_jarnel_position_before(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_POSITIONBEFORE, param, 0);
}

glong gtk_jarnel_position_after(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_POSITIONAFTER, param, 0);
}

glong gtk_jarnel_set_selection_mode(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETSELECTIONMODE, param, 0);
}

// The argument is a line, not a selection number. The functions with selection_n in the name take
// the selection number in the same slot.
glong gtk_jarnel_get_line_sel_start_position(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETLINESELSTARTPOSITION, param, 0);
}

glong gtk_jarnel_get_line_sel_end_position(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETLINESELENDPOSITION, param, 0);
}

glong gtk_jarnel_set_caret_sticky(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETCARETSTICKY, param, 0);
}

glong gtk_jarnel_set_paste_convert_endings(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETPASTECONVERTENDINGS, param, 0);
}

glong gtk_jarnel_set_caret_line_back_alpha(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETCARETLINEBACKALPHA, param, 0);
}

glong gtk_jarnel_set_caret_style(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETCARETSTYLE, param, 0);
}

// Chooses an indicator for calls that do not name one, such as gtk_jarnel_indicator_fill_range,
// whose two slots are already taken by start and length. Call this, and where needed
// gtk_jarnel_set_indicator_value, before filling.
glong gtk_jarnel_set_indicator_current(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETINDICATORCURRENT, param, 0);
}

glong gtk_jarnel_set_indicator_value(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETINDICATORVALUE, param, 0);
}

glong gtk_jarnel_indicator_all_on_for(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_INDICATORALLONFOR, param, 0);
}

glong gtk_jarnel_set_position_cache(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETPOSITIONCACHE, param, 0);
}

glong gtk_jarnel_set_keys_unicode(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETKEYSUNICODE, param, 0);
}

glong gtk_jarnel_indic_get_alpha(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_INDICGETALPHA, param, 0);
}

glong gtk_jarnel_set_extra_ascent(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETEXTRAASCENT, param, 0);
}

glong gtk_jarnel_set_extra_descent(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETEXTRADESCENT, param, 0);
}

glong gtk_jarnel_marker_symbol_defined(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_MARKERSYMBOLDEFINED, param, 0);
}

glong gtk_jarnel_margin_get_style(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_MARGINGETSTYLE, param, 0);
}

glong gtk_jarnel_margin_set_style_offset(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_MARGINSETSTYLEOFFSET, param, 0);
}

glong gtk_jarnel_annotation_get_style(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_ANNOTATIONGETSTYLE, param, 0);
}

glong gtk_jarnel_annotation_get_lines(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_ANNOTATIONGETLINES, param, 0);
}

glong gtk_jarnel_annotation_set_visible(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_ANNOTATIONSETVISIBLE, param, 0);
}

glong gtk_jarnel_annotation_set_style_offset(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_ANNOTATIONSETSTYLEOFFSET, param, 0);
}

glong gtk_jarnel_set_multiple_selection(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETMULTIPLESELECTION, param, 0);
}

glong gtk_jarnel_set_additional_selection_typing(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETADDITIONALSELECTIONTYPING, param, 0);
}

glong gtk_jarnel_set_additional_carets_blink(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETADDITIONALCARETSBLINK, param, 0);
}

glong gtk_jarnel_set_additional_carets_visible(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETADDITIONALCARETSVISIBLE, param, 0);
}

glong gtk_jarnel_set_main_selection(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETMAINSELECTION, param, 0);
}

// Here the argument is the number of a selection and the reply its caret. The setter keeps the
// number in wParam and adds the new caret in lParam.
glong gtk_jarnel_get_selection_n_caret(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETSELECTIONNCARET, param, 0);
}

glong gtk_jarnel_get_selection_n_anchor(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETSELECTIONNANCHOR, param, 0);
}

glong gtk_jarnel_get_selection_n_caret_virtual_space(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETSELECTIONNCARETVIRTUALSPACE, param, 0);
}

glong gtk_jarnel_get_selection_n_anchor_virtual_space(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETSELECTIONNANCHORVIRTUALSPACE, param, 0);
}

glong gtk_jarnel_get_selection_n_start(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETSELECTIONNSTART, param, 0);
}

glong gtk_jarnel_get_selection_n_end(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETSELECTIONNEND, param, 0);
}

// The rectangular selection is set one value at a time: caret, anchor and the virtual space of
// each. Between these calls the widget holds a mixture of old and new values.
glong gtk_jarnel_set_rectangular_selection_caret(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETRECTANGULARSELECTIONCARET, param, 0);
}

glong gtk_jarnel_set_rectangular_selection_anchor(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETRECTANGULARSELECTIONANCHOR, param, 0);
}

glong gtk_jarnel_set_rectangular_selection_caret_virtual_space(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, param, 0);
}

glong gtk_jarnel_set_rectangular_selection_anchor_virtual_space(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, param, 0);
}

glong gtk_jarnel_set_virtual_space_options(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETVIRTUALSPACEOPTIONS, param, 0);
}

glong gtk_jarnel_set_rectangular_selection_modifier(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETRECTANGULARSELECTIONMODIFIER, param, 0);
}

// Sends the colour alone in wParam. gtk_jarnel_set_sel_fore looks similar, but has a flag in that
// slot and the colour in lParam, so the same argument list does not fit both.
glong gtk_jarnel_set_additional_sel_fore(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETADDITIONALSELFORE, param, 0);
}

glong gtk_jarnel_set_additional_sel_back(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETADDITIONALSELBACK, param, 0);
}

glong gtk_jarnel_set_additional_sel_alpha(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETADDITIONALSELALPHA, param, 0);
}

glong gtk_jarnel_set_additional_caret_fore(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_SETADDITIONALCARETFORE, param, 0);
}

// The argument is named param but is sent with GETPROPERTYINT, and lParam is fixed at 0. Compare
// gtk_jarnel_get_lexer_property, which passes the address of the key in the same slot and returns
// text.
glong gtk_jarnel_get_lexer_property_int(GtkJarnel *self, gulong param) {
  return Send(self, GTK_JARNEL_MSG_GETPROPERTYINT, param, 0);
}

glong gtk_jarnel_set_case_sensitive_behaviour(GtkJarnel *self, gulong param) {
  // Setter for the value read with 2635, and also given as a literal. The two numbers differ by
  // one and nothing but the position of the functions ties them together, so take care not to swap
  // them.
  return Send(self, 2634, param, 0);
}

// From here both slots are used. The coordinates differ in signedness: a y of -5 stays -5, while
// an x of -5 turns into a very large unsigned number.
glong gtk_jarnel_position_from_point(GtkJarnel *self, gulong x, glong y) {
  return Send(self, GTK_JARNEL_MSG_POSITIONFROMPOINT, x, y);
}

glong gtk_jarnel_position_from_point_close(GtkJarnel *self, gulong x, glong y) {
  return Send(self, GTK_JARNEL_MSG_POSITIONFROMPOINTCLOSE, x, y);
}

// The size comes first and the address of the buffer second, as an integer that the caller has to
// cast. The buffer belongs to the caller and must really hold the size stated, since this function
// cannot compare the two.
glong gtk_jarnel_get_cur_line(GtkJarnel *self, gulong size, glong buffer) {
  return Send(self, GTK_JARNEL_MSG_GETCURLINE, size, buffer);
}

// Sent before the styling calls because it is the one that names a position.
// gtk_jarnel_set_styling and gtk_jarnel_set_styling_ex carry only a length and styles, so the
// place they apply to must already be known to the widget.
glong gtk_jarnel_start_styling(GtkJarnel *self, gulong position, glong mask) {
  return Send(self, GTK_JARNEL_MSG_STARTSTYLING, position, mask);
}

glong gtk_jarnel_set_styling(GtkJarnel *self, gulong length, glong style) {
  return Send(self, GTK_JARNEL_MSG_SETSTYLING, length, style);
}

glong gtk_jarnel_marker_define(GtkJarnel *self, gulong marker, glong symbol) {
  return Send(self, GTK_JARNEL_MSG_MARKERDEFINE, marker, symbol);
}

glong gtk_jarnel_marker_set_fore(GtkJarnel *self, gulong marker, glong colour) {
  return Send(self, GTK_JARNEL_MSG_MARKERSETFORE, marker, colour);
}

glong gtk_jarnel_marker_set_back(GtkJarnel *self, gulong marker, glong colour) {
  return Send(self, GTK_JARNEL_MSG_MARKERSETBACK, marker, colour);
}

// The line comes first and the marker second. The functions that define a marker's look, such as
// gtk_jarnel_marker_define, have the marker first, so the same number changes its slot between the
// two groups.
glong gtk_jarnel_marker_add(GtkJarnel *self, gulong line, glong marker) {
  return Send(self, GTK_JARNEL_MSG_MARKERADD, line, marker);
}

glong gtk_jarnel_marker_delete(GtkJarnel *self, gulong line, glong marker) {
  return Send(self, GTK_JARNEL_MSG_MARKERDELETE, line, marker);
}

// Takes a mask as its second argument where gtk_jarnel_marker_add takes a single marker, so a
// marker number should not be passed here unchanged.
glong gtk_jarnel_marker_next(GtkJarnel *self, gulong line, glong mask) {
  return Send(self, GTK_JARNEL_MSG_MARKERNEXT, line, mask);
}

glong gtk_jarnel_marker_previous(GtkJarnel *self, gulong line, glong mask) {
  return Send(self, GTK_JARNEL_MSG_MARKERPREVIOUS, line, mask);
}

// The image is passed as an address inside a glong. The caller casts it and must keep the data
// valid at least until the call returns; this layer makes no copy.
glong gtk_jarnel_marker_define_pixmap(GtkJarnel *self, gulong marker, glong xpm) {
  return Send(self, GTK_JARNEL_MSG_MARKERDEFINEPIXMAP, marker, xpm);
}

glong gtk_jarnel_marker_add_set(GtkJarnel *self, gulong line, glong markers) {
  return Send(self, GTK_JARNEL_MSG_MARKERADDSET, line, markers);
}

glong gtk_jarnel_marker_set_alpha(GtkJarnel *self, gulong marker, glong alpha) {
  return Send(self, GTK_JARNEL_MSG_MARKERSETALPHA, marker, alpha);
}

glong gtk_jarnel_set_margin_type(GtkJarnel *self, gulong margin, glong margin_type) {
  return Send(self, GTK_JARNEL_MSG_SETMARGINTYPEN, margin, margin_type);
}

glong gtk_jarnel_set_margin_width_n(GtkJarnel *self, gulong margin, glong width) {
  return Send(self, GTK_JARNEL_MSG_SETMARGINWIDTHN, margin, width);
}

glong gtk_jarnel_set_margin_mask(GtkJarnel *self, gulong margin, glong mask) {
  return Send(self, GTK_JARNEL_MSG_SETMARGINMASKN, margin, mask);
}

glong gtk_jarnel_set_margin_sensitive(GtkJarnel *self, gulong margin, glong sensitive) {
  return Send(self, GTK_JARNEL_MSG_SETMARGINSENSITIVEN, margin, sensitive);
}

// The first argument says whether the colour is to be used and the second is the colour. Passing
// the colour alone in first place would send it as the flag.
glong gtk_jarnel_set_sel_fore(GtkJarnel *self, gulong use_colour, glong colour) {
  return Send(self, GTK_JARNEL_MSG_SETSELFORE, use_colour, colour);
}

glong gtk_jarnel_set_sel_back(GtkJarnel *self, gulong use_colour, glong colour) {
  return Send(self, GTK_JARNEL_MSG_SETSELBACK, use_colour, colour);
}

glong gtk_jarnel_assign_cmd_key(GtkJarnel *self, gulong key, glong command) {
  return Send(self, GTK_JARNEL_MSG_ASSIGNCMDKEY, key, command);
}

// Sends the address of a run of styles, whereas gtk_jarnel_set_styling sends one style value. The
// array needs as many entries as the length says, because the length is the sole bound that
// travels with it.
glong gtk_jarnel_set_styling_ex(GtkJarnel *self, gulong length, glong styles) {
  return Send(self, GTK_JARNEL_MSG_SETSTYLINGEX, length, styles);
}

glong gtk_jarnel_indic_set_style(GtkJarnel *self, gulong indicator, glong style) {
  return Send(self, GTK_JARNEL_MSG_INDICSETSTYLE, indicator, style);
}

glong gtk_jarnel_indic_set_fore(GtkJarnel *self, gulong indicator, glong colour) {
  return Send(self, GTK_JARNEL_MSG_INDICSETFORE, indicator, colour);
}

glong gtk_jarnel_indic_set_under(GtkJarnel *self, gulong indicator, glong under) {
  return Send(self, GTK_JARNEL_MSG_INDICSETUNDER, indicator, under);
}

glong gtk_jarnel_set_whitespace_fore(GtkJarnel *self, gulong use_colour, glong colour) {
  return Send(self, GTK_JARNEL_MSG_SETWHITESPACEFORE, use_colour, colour);
}

glong gtk_jarnel_set_whitespace_back(GtkJarnel *self, gulong use_colour, glong colour) {
  return Send(self, GTK_JARNEL_MSG_SETWHITESPACEBACK, use_colour, colour);
}

glong gtk_jarnel_set_line_state(GtkJarnel *self, gulong line, glong state) {
  return Send(self, GTK_JARNEL_MSG_SETLINESTATE, line, state);
}

// The first argument is a number and the second the address of the item text. The items must be
// joined with the separator the widget is using, which can be read with
// gtk_jarnel_auto_completion_get_separator.
glong gtk_jarnel_auto_completion_show(GtkJarnel *self, gulong typed, glong items) {
  return Send(self, GTK_JARNEL_MSG_AUTOCSHOW, typed, items);
}

glong gtk_jarnel_user_list_show(GtkJarnel *self, gulong list_id, glong items) {
  return Send(self, GTK_JARNEL_MSG_USERLISTSHOW, list_id, items);
}

glong gtk_jarnel_register_image(GtkJarnel *self, gulong image, glong xpm) {
  return Send(self, GTK_JARNEL_MSG_REGISTERIMAGE, image, xpm);
}

glong gtk_jarnel_set_line_indentation(GtkJarnel *self, gulong line, glong indentation) {
  return Send(self, GTK_JARNEL_MSG_SETLINEINDENTATION, line, indentation);
}

// The range is a structure passed by address in a glong, so the caller casts it and fills it in
// beforehand. The draw flag goes in wParam.
glong gtk_jarnel_format_range(GtkJarnel *self, gulong draw, glong range) {
  return Send(self, GTK_JARNEL_MSG_FORMATRANGE, draw, range);
}

// The order is anchor, then caret. gtk_jarnel_set_selection has the opposite order: an anchor of 5
// with a caret of 10 is 5, 10 here and 10, 5 there. Swapped arguments compile without a warning.
glong gtk_jarnel_set_sel(GtkJarnel *self, gulong anchor, glong caret) {
  return Send(self, GTK_JARNEL_MSG_SETSEL, anchor, caret);
}

// Columns come before lines and are unsigned. Scrolling by -3 columns sends 18446744073709551613
// with a 64-bit gulong, while -3 lines go out as -3.
glong gtk_jarnel_line_scroll(GtkJarnel *self, gulong columns, glong lines) {
  return Send(self, GTK_JARNEL_MSG_LINESCROLL, columns, lines);
}

glong gtk_jarnel_call_tip_show(GtkJarnel *self, gulong position, glong text) {
  return Send(self, GTK_JARNEL_MSG_CALLTIPSHOW, position, text);
}

glong gtk_jarnel_call_tip_set_hlt(GtkJarnel *self, gulong start, glong end) {
  return Send(self, GTK_JARNEL_MSG_CALLTIPSETHLT, start, end);
}

glong gtk_jarnel_set_fold_level(GtkJarnel *self, gulong line, glong level) {
  return Send(self, GTK_JARNEL_MSG_SETFOLDLEVEL, line, level);
}

glong gtk_jarnel_get_last_child(GtkJarnel *self, gulong line, glong level) {
  return Send(self, GTK_JARNEL_MSG_GETLASTCHILD, line, level);
}

glong gtk_jarnel_show_lines(GtkJarnel *self, gulong first_line, glong last_line) {
  return Send(self, GTK_JARNEL_MSG_SHOWLINES, first_line, last_line);
}

glong gtk_jarnel_hide_lines(GtkJarnel *self, gulong first_line, glong last_line) {
  return Send(self, GTK_JARNEL_MSG_HIDELINES, first_line, last_line);
}

glong gtk_jarnel_set_fold_expanded(GtkJarnel *self, gulong line, glong expanded) {
  return Send(self, GTK_JARNEL_MSG_SETFOLDEXPANDED, line, expanded);
}

glong gtk_jarnel_word_start_position(GtkJarnel *self, gulong position, glong only_word_characters) {
  return Send(self, GTK_JARNEL_MSG_WORDSTARTPOSITION, position, only_word_characters);
}

glong gtk_jarnel_word_end_position(GtkJarnel *self, gulong position, glong only_word_characters) {
  return Send(self, GTK_JARNEL_MSG_WORDENDPOSITION, position, only_word_characters);
}

// The style number comes first, then the address of the text. No length is sent, so the text has
// to mark its own end.
glong gtk_jarnel_text_width(GtkJarnel *self, gulong style, glong text) {
  return Send(self, GTK_JARNEL_MSG_TEXTWIDTH, style, text);
}

glong gtk_jarnel_set_fold_margin_colour(GtkJarnel *self, gulong use_colour, glong colour) {
  return Send(self, GTK_JARNEL_MSG_SETFOLDMARGINCOLOUR, use_colour, colour);
}

glong gtk_jarnel_set_fold_margin_hi_colour(GtkJarnel *self, gulong use_colour, glong colour) {
  return Send(self, GTK_JARNEL_MSG_SETFOLDMARGINHICOLOUR, use_colour, colour);
}

glong gtk_jarnel_brace_highlight(GtkJarnel *self, gulong first_brace, glong second_brace) {
  return Send(self, GTK_JARNEL_MSG_BRACEHIGHLIGHT, first_brace, second_brace);
}

glong gtk_jarnel_set_visible_policy(GtkJarnel *self, gulong policy, glong slop) {
  return Send(self, GTK_JARNEL_MSG_SETVISIBLEPOLICY, policy, slop);
}

glong gtk_jarnel_set_x_caret_policy(GtkJarnel *self, gulong policy, glong slop) {
  return Send(self, GTK_JARNEL_MSG_SETXCARETPOLICY, policy, slop);
}

glong gtk_jarnel_set_y_caret_policy(GtkJarnel *self, gulong policy, glong slop) {
  return Send(self, GTK_JARNEL_MSG_SETYCARETPOLICY, policy, slop);
}

glong gtk_jarnel_set_hotspot_active_fore(GtkJarnel *self, gulong use_colour, glong colour) {
  return Send(self, GTK_JARNEL_MSG_SETHOTSPOTACTIVEFORE, use_colour, colour);
}

glong gtk_jarnel_set_hotspot_active_back(GtkJarnel *self, gulong use_colour, glong colour) {
  return Send(self, GTK_JARNEL_MSG_SETHOTSPOTACTIVEBACK, use_colour, colour);
}

// The second argument is an end, not a length. For text from 10 to 15 this takes 10, 15, whereas
// gtk_jarnel_indicator_fill_range takes 10, 5 for the same stretch.
glong gtk_jarnel_copy_range(GtkJarnel *self, gulong start, glong end) {
  return Send(self, GTK_JARNEL_MSG_COPYRANGE, start, end);
}

// Length first, text second. Counting too far would make the stated length larger than the text,
// and this function has no way to notice.
glong gtk_jarnel_copy_text(GtkJarnel *self, gulong length, glong text) {
  return Send(self, GTK_JARNEL_MSG_COPYTEXT, length, text);
}

glong gtk_jarnel_find_column(GtkJarnel *self, gulong line, glong column) {
  return Send(self, GTK_JARNEL_MSG_FINDCOLUMN, line, column);
}

glong gtk_jarnel_indicator_fill_range(GtkJarnel *self, gulong start, glong length) {
  return Send(self, GTK_JARNEL_MSG_INDICATORFILLRANGE, start, length);
}

glong gtk_jarnel_indicator_clear_range(GtkJarnel *self, gulong start, glong length) {
  return Send(self, GTK_JARNEL_MSG_INDICATORCLEARRANGE, start, length);
}

// The indicator is named first and the position second, so this query works without changing the
// current indicator. The same order holds for gtk_jarnel_indicator_start and
// gtk_jarnel_indicator_end.
glong gtk_jarnel_indicator_value_at(GtkJarnel *self, gulong indicator, glong position) {
  return Send(self, GTK_JARNEL_MSG_INDICATORVALUEAT, indicator, position);
}

glong gtk_jarnel_indicator_start(GtkJarnel *self, gulong indicator, glong position) {
  return Send(self, GTK_JARNEL_MSG_INDICATORSTART, indicator, position);
}

glong gtk_jarnel_indicator_end(GtkJarnel *self, gulong indicator, glong position) {
  return Send(self, GTK_JARNEL_MSG_INDICATOREND, indicator, position);
}

glong gtk_jarnel_indic_set_alpha(GtkJarnel *self, gulong indicator, glong alpha) {
  return Send(self, GTK_JARNEL_MSG_INDICSETALPHA, indicator, alpha);
}

glong gtk_jarnel_margin_set_text(GtkJarnel *self, gulong line, glong text) {
  return Send(self, GTK_JARNEL_MSG_MARGINSETTEXT, line, text);
}

// The buffer address is sent without a size, unlike gtk_jarnel_get_cur_line. The caller must
// therefore provide enough room for the line's margin text before calling.
glong gtk_jarnel_margin_get_text(GtkJarnel *self, gulong line, glong buffer) {
  return Send(self, GTK_JARNEL_MSG_MARGINGETTEXT, line, buffer);
}

glong gtk_jarnel_margin_set_style(GtkJarnel *self, gulong line, glong style) {
  return Send(self, GTK_JARNEL_MSG_MARGINSETSTYLE, line, style);
}

glong gtk_jarnel_margin_set_styles(GtkJarnel *self, gulong line, glong styles) {
  return Send(self, GTK_JARNEL_MSG_MARGINSETSTYLES, line, styles);
}

glong gtk_jarnel_margin_get_styles(GtkJarnel *self, gulong line, glong buffer) {
  return Send(self, GTK_JARNEL_MSG_MARGINGETSTYLES, line, buffer);
}

glong gtk_jarnel_annotation_set_text(GtkJarnel *self, gulong line, glong text) {
  return Send(self, GTK_JARNEL_MSG_ANNOTATIONSETTEXT, line, text);
}

glong gtk_jarnel_annotation_get_text(GtkJarnel *self, gulong line, glong buffer) {
  return Send(self, GTK_JARNEL_MSG_ANNOTATIONGETTEXT, line, buffer);
}

glong gtk_jarnel_annotation_set_style(GtkJarnel *self, gulong line, glong style) {
  return Send(self, GTK_JARNEL_MSG_ANNOTATIONSETSTYLE, line, style);
}

// Takes the address of several styles, while gtk_jarnel_annotation_set_style takes one style by
// value. The names differ by one letter and both parameters are glong, so the compiler accepts
// either in place of the other.
glong gtk_jarnel_annotation_set_styles(GtkJarnel *self, gulong line, glong styles) {
  return Send(self, GTK_JARNEL_MSG_ANNOTATIONSETSTYLES, line, styles);
}

glong gtk_jarnel_annotation_get_styles(GtkJarnel *self, gulong line, glong buffer) {
  return Send(self, GTK_JARNEL_MSG_ANNOTATIONGETSTYLES, line, buffer);
}

glong gtk_jarnel_add_undo_action(GtkJarnel *self, gulong token, glong flags) {
  return Send(self, GTK_JARNEL_MSG_ADDUNDOACTION, token, flags);
}

glong gtk_jarnel_char_position_from_point(GtkJarnel *self, gulong x, glong y) {
  return Send(self, GTK_JARNEL_MSG_CHARPOSITIONFROMPOINT, x, y);
}

glong gtk_jarnel_char_position_from_point_close(GtkJarnel *self, gulong x, glong y) {
  return Send(self, GTK_JARNEL_MSG_CHARPOSITIONFROMPOINTCLOSE, x, y);
}

// Caret first, anchor second, the same order as gtk_jarnel_add_selection. Code moved over from
// gtk_jarnel_set_sel has to swap its arguments.
glong gtk_jarnel_set_selection(GtkJarnel *self, gulong caret, glong anchor) {
  return Send(self, GTK_JARNEL_MSG_SETSELECTION, caret, anchor);
}

glong gtk_jarnel_add_selection(GtkJarnel *self, gulong caret, glong anchor) {
  return Send(self, GTK_JARNEL_MSG_ADDSELECTION, caret, anchor);
}

glong gtk_jarnel_set_selection_n_caret(GtkJarnel *self, gulong selection, glong caret) {
  return Send(self, GTK_JARNEL_MSG_SETSELECTIONNCARET, selection, caret);
}

glong gtk_jarnel_set_selection_n_anchor(GtkJarnel *self, gulong selection, glong anchor) {
  return Send(self, GTK_JARNEL_MSG_SETSELECTIONNANCHOR, selection, anchor);
}

glong gtk_jarnel_set_selection_n_caret_virtual_space(GtkJarnel *self, gulong selection, glong columns) {
  return Send(self, GTK_JARNEL_MSG_SETSELECTIONNCARETVIRTUALSPACE, selection, columns);
}

glong gtk_jarnel_set_selection_n_anchor_virtual_space(GtkJarnel *self, gulong selection, glong columns) {
  return Send(self, GTK_JARNEL_MSG_SETSELECTIONNANCHORVIRTUALSPACE, selection, columns);
}

glong gtk_jarnel_set_selection_n_start(GtkJarnel *self, gulong selection, glong anchor) {
  return Send(self, GTK_JARNEL_MSG_SETSELECTIONNSTART, selection, anchor);
}

glong gtk_jarnel_colourise(GtkJarnel *self, gulong start, glong end) {
  return Send(self, GTK_JARNEL_MSG_COLOURISE, start, end);
}

// Both arguments are addresses of strings in integer form, the name as gulong and the value as
// glong. The casts at the call site differ for that reason.
glong gtk_jarnel_set_lexer_property(GtkJarnel *self, gulong name, glong value) {
  return Send(self, GTK_JARNEL_MSG_SETPROPERTY, name, value);
}

glong gtk_jarnel_set_keywords(GtkJarnel *self, gulong keyword_list, glong words) {
  return Send(self, GTK_JARNEL_MSG_SETKEYWORDS, keyword_list, words);
}

// Writes to a buffer owned by the caller and allocates nothing, whereas
// gtk_jarnel_get_lexer_property sizes and allocates the result itself.
glong gtk_jarnel_get_lexer_property_expanded(GtkJarnel *self, gulong name, glong buffer) {
  return Send(self, GTK_JARNEL_MSG_GETPROPERTYEXPANDED, name, buffer);
}

glong gtk_jarnel_count_characters(GtkJarnel *self, gulong start, glong end) {
  // The third message given as a literal number. It forwards a start and an end, and the count is
  // the reply.
  return Send(self, 2633, start, end);
}

// From here the single argument goes in lParam and wParam is 0, the reverse of the earlier run.
// Sending it through wParam instead would still compile, but the value would arrive in the slot
// the message leaves at 0.
glong gtk_jarnel_set_word_chars(GtkJarnel *self, glong param) {
  return Send(self, GTK_JARNEL_MSG_SETWORDCHARS, 0, param);
}

glong gtk_jarnel_auto_completion_stops(GtkJarnel *self, glong param) {
  return Send(self, GTK_JARNEL_MSG_AUTOCSTOPS, 0, param);
}

glong gtk_jarnel_auto_completion_select(GtkJarnel *self, glong param) {
  return Send(self, GTK_JARNEL_MSG_AUTOCSELECT, 0, param);
}

glong gtk_jarnel_auto_completion_set_fill_ups(GtkJarnel *self, glong param) {
  return Send(self, GTK_JARNEL_MSG_AUTOCSETFILLUPS, 0, param);
}

glong gtk_jarnel_set_margin_left(GtkJarnel *self, glong param) {
  return Send(self, GTK_JARNEL_MSG_SETMARGINLEFT, 0, param);
}

glong gtk_jarnel_set_margin_right(GtkJarnel *self, glong param) {
  return Send(self, GTK_JARNEL_MSG_SETMARGINRIGHT, 0, param);
}

// A raw form of reading text: param is forwarded as it is and the reply returned. No memory is
// allocated, so a caller that passes an address has to own a large enough buffer.
glong gtk_jarnel_get_sel_text(GtkJarnel *self, glong param) {
  return Send(self, GTK_JARNEL_MSG_GETSELTEXT, 0, param);
}

// The position goes in lParam, although position arguments such as that of
// gtk_jarnel_position_before go in wParam. The x and y values need one call each.
glong gtk_jarnel_point_x_from_position(GtkJarnel *self, glong param) {
  return Send(self, GTK_JARNEL_MSG_POINTXFROMPOSITION, 0, param);
}

glong gtk_jarnel_point_y_from_position(GtkJarnel *self, glong param) {
  return Send(self, GTK_JARNEL_MSG_POINTYFROMPOSITION, 0, param);
}

glong gtk_jarnel_set_doc_pointer(GtkJarnel *self, glong param) {
  return Send(self, GTK_JARNEL_MSG_SETDOCPOINTER, 0, param);
}

// Adds a reference through the widget and records nothing here. The caller balances it with
// gtk_jarnel_release_document on the same handle, as no destructor or cleanup in this layer does
// so.
glong gtk_jarnel_add_ref_document(GtkJarnel *self, glong param) {
  return Send(self, GTK_JARNEL_MSG_ADDREFDOCUMENT, 0, param);
}

glong gtk_jarnel_release_document(GtkJarnel *self, glong param) {
  return Send(self, GTK_JARNEL_MSG_RELEASEDOCUMENT, 0, param);
}

glong gtk_jarnel_set_whitespace_chars(GtkJarnel *self, glong param) {
  return Send(self, GTK_JARNEL_MSG_SETWHITESPACECHARS, 0, param);
}

glong gtk_jarnel_auto_completion_get_current_text(GtkJarnel *self, glong param) {
  return Send(self, GTK_JARNEL_MSG_AUTOCGETCURRENTTEXT, 0, param);
}

// Takes the language name as an address cast to glong, while the getter below returns a gchar
// pointer. A string from that getter needs a cast before it can be passed back here.
glong gtk_jarnel_set_lexer_language(GtkJarnel *self, glong param) {
  return Send(self, GTK_JARNEL_MSG_SETLEXERLANGUAGE, 0, param);
}

glong gtk_jarnel_load_lexer_library(GtkJarnel *self, glong param) {
  return Send(self, GTK_JARNEL_MSG_LOADLEXERLIBRARY, 0, param);
}

// Returns a new string that the caller owns and frees with g_free. The widget is asked twice, so
// the language must not change between the two sends, or the length used for the allocation no
// longer fits the text.
gchar *gtk_jarnel_get_lexer_language(GtkJarnel *self) {
  // With 0 in lParam there is no buffer to write to, and the reply is used as the text length
  // without its terminator.
  const glong length = Send(self, GTK_JARNEL_MSG_GETLEXERLANGUAGE, 0, 0);
  // The extra byte holds the terminating zero: a length of 3 gives 4 bytes, and a length of 0
  // gives 1 byte, which is an empty string and not null. g_malloc0 ends the program if memory runs
  // out, so no null check follows.
  gchar *name = static_cast<gchar *>(g_malloc0(static_cast<gsize>(length) + 1));
  // Same message, now with the address of the buffer in lParam. The reply is dropped because the
  // size is already known, and the cast needs a glong wide enough to hold a pointer.
  Send(self, GTK_JARNEL_MSG_GETLEXERLANGUAGE, 0, reinterpret_cast<glong>(name));
  return name;
}

// Works in two sends like the language getter, with the key in wParam both times. The caller frees
// the result with g_free and must also handle null, which here means that the allocation failed.
gchar *gtk_jarnel_get_lexer_property(GtkJarnel *self, const gchar *key) {
  // The key is passed by address, so it has to stay valid and unchanged until the second send has
  // returned.
  const glong length = Send(self, GTK_JARNEL_MSG_GETPROPERTY, reinterpret_cast<gulong>(key), 0);
  // g_try_malloc0 returns null on failure where g_malloc0 would end the program, which is why this
  // function needs the check below. The zero fill also leaves the last byte as terminator: a
  // length of 5 gives 6 bytes.
  gchar *value = static_cast<gchar *>(g_try_malloc0(static_cast<gsize>(length) + 1));
  if (!value) {
    // Logged at GLib's debug level, which is normally not shown unless debug output is switched
    // on. The null result is thus the signal callers should rely on.
    g_debug("Unable to store value of property '%s'.", key);
    return nullptr;
  }
  // Reached only with a valid buffer. This send fills it, and its reply is ignored because the
  // length from the first send already fixed the size.
  Send(self, GTK_JARNEL_MSG_GETPROPERTY, reinterpret_cast<gulong>(key), reinterpret_cast<glong>(value));
  return value;
}

} // extern "C"
