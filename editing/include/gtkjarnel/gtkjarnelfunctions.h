/* One function per editor message of the wrapper widget: each sends its
 * message to the widget with jarnel_send_message() and returns the editor's
 * answer unchanged; a function described as answering 0 does its work and
 * returns 0.
 *
 * Arguments pass through unchanged as machine words: positions and lengths
 * in bytes, widths and coordinates in pixels, lines, columns and indexes
 * counted from 0, colours packed as 0x00BBGGRR, booleans as zero or non-zero
 * (boolean answers are exactly 0 or 1), strings and buffers as pointers.  The caller keeps
 * every string and buffer it passes: the editor reads or fills it during the
 * call only, and copies what it keeps.  A function that fills a buffer
 * answers the length it needs when the buffer is null; the caller makes the
 * buffer large enough.  Only the two functions at the end allocate what they
 * return.  A function that reads a string documents that word as one
 * ("(type utf8)"), so that the introspection data lets a language binding
 * pass its text there; a buffer the editor fills stays a plain word.
 *
 * The functions check nothing beyond the widget's type cast.  A failure
 * inside the editor comes back as the message's own answer, and the editor
 * records it in its status (gtk_jarnel_get_status(): 1 failure, 2 out of
 * memory), answering 0 for that call.  Call them on the thread that runs the
 * widget (the GTK main thread); change notifications may be emitted before a
 * function returns.
 * The header compiles as C and as C++. */
#ifndef GTK_JARNEL_FUNCTIONS_H
#define GTK_JARNEL_FUNCTIONS_H

#include <glib.h>

G_BEGIN_DECLS

/* Repeated here so the header can be included on its own; defined in gtkjarnel.h. */
typedef struct _GtkJarnel GtkJarnel;

/**
 * gtk_jarnel_get_length:
 * @self: the widget
 *
 * The document's length in bytes.
 */
glong gtk_jarnel_get_length(GtkJarnel *self);

/**
 * gtk_jarnel_get_current_pos:
 * @self: the widget
 *
 * The caret's position: the main caret, or the caret of the rectangular range when the selection is
 * rectangular.
 */
glong gtk_jarnel_get_current_pos(GtkJarnel *self);

/**
 * gtk_jarnel_get_anchor:
 * @self: the widget
 *
 * The anchor's position: the main anchor, or the anchor of the rectangular range when the selection
 * is rectangular.
 */
glong gtk_jarnel_get_anchor(GtkJarnel *self);

/**
 * gtk_jarnel_redo:
 * @self: the widget
 *
 * Redoes the last undone step; 0.
 */
glong gtk_jarnel_redo(GtkJarnel *self);

/**
 * gtk_jarnel_select_all:
 * @self: the widget
 *
 * Selects the whole document; 0.
 */
glong gtk_jarnel_select_all(GtkJarnel *self);

/**
 * gtk_jarnel_can_redo:
 * @self: the widget
 *
 * 1 when a step can be redone (there is one and the document is not read-only), else 0.
 */
glong gtk_jarnel_can_redo(GtkJarnel *self);

/**
 * gtk_jarnel_get_undo_collection:
 * @self: the widget
 *
 * 1 when changes are collected for undo, else 0.
 */
glong gtk_jarnel_get_undo_collection(GtkJarnel *self);

/**
 * gtk_jarnel_get_view_white_space:
 * @self: the widget
 *
 * How blanks are shown: a GtkJarnelWhiteSpace value.
 */
glong gtk_jarnel_get_view_white_space(GtkJarnel *self);

/**
 * gtk_jarnel_get_end_styled:
 * @self: the widget
 *
 * The first position that is not styled yet.
 */
glong gtk_jarnel_get_end_styled(GtkJarnel *self);

/**
 * gtk_jarnel_get_eol_mode:
 * @self: the widget
 *
 * The line end that typing inserts: a GtkJarnelEndOfLine value.
 */
glong gtk_jarnel_get_eol_mode(GtkJarnel *self);

/**
 * gtk_jarnel_get_buffered_draw:
 * @self: the widget
 *
 * 1 when drawing goes through an off-screen buffer first, else 0.
 */
glong gtk_jarnel_get_buffered_draw(GtkJarnel *self);

/**
 * gtk_jarnel_get_tab_width:
 * @self: the widget
 *
 * The document's tab width in columns.
 */
glong gtk_jarnel_get_tab_width(GtkJarnel *self);

/**
 * gtk_jarnel_get_sel_alpha:
 * @self: the widget
 *
 * The alpha (0-255, 256 for opaque drawing) of the selection's background.
 */
glong gtk_jarnel_get_sel_alpha(GtkJarnel *self);

/**
 * gtk_jarnel_get_sel_eol_filled:
 * @self: the widget
 *
 * 1 when the selection's background reaches to the right edge on lines whose end is selected, else
 * 0.
 */
glong gtk_jarnel_get_sel_eol_filled(GtkJarnel *self);

/**
 * gtk_jarnel_clear_all_cmd_keys:
 * @self: the widget
 *
 * Removes every key binding of the key map; 0.
 */
glong gtk_jarnel_clear_all_cmd_keys(GtkJarnel *self);

/**
 * gtk_jarnel_get_caret_period:
 * @self: the widget
 *
 * The caret's blink period in milliseconds (0: no blinking).
 */
glong gtk_jarnel_get_caret_period(GtkJarnel *self);

/**
 * gtk_jarnel_begin_undo_action:
 * @self: the widget
 *
 * Opens an undo group: the changes until the matching gtk_jarnel_end_undo_action() undo as one
 * step; groups nest.  0.
 */
glong gtk_jarnel_begin_undo_action(GtkJarnel *self);

/**
 * gtk_jarnel_end_undo_action:
 * @self: the widget
 *
 * Closes the undo group opened by gtk_jarnel_begin_undo_action(); 0.
 */
glong gtk_jarnel_end_undo_action(GtkJarnel *self);

/**
 * gtk_jarnel_get_whitespace_size:
 * @self: the widget
 *
 * The size in pixels of the dot drawn for a visible space.
 */
glong gtk_jarnel_get_whitespace_size(GtkJarnel *self);

/**
 * gtk_jarnel_get_max_line_state:
 * @self: the widget
 *
 * The number of lines for which line states are kept.
 */
glong gtk_jarnel_get_max_line_state(GtkJarnel *self);

/**
 * gtk_jarnel_get_caret_line_visible:
 * @self: the widget
 *
 * 1 when the caret's line has a background of its own, else 0.
 */
glong gtk_jarnel_get_caret_line_visible(GtkJarnel *self);

/**
 * gtk_jarnel_get_caret_line_back:
 * @self: the widget
 *
 * The background colour of the caret's line.
 */
glong gtk_jarnel_get_caret_line_back(GtkJarnel *self);

/**
 * gtk_jarnel_auto_completion_cancel:
 * @self: the widget
 *
 * Closes the autocompletion list without inserting anything; 0.
 */
glong gtk_jarnel_auto_completion_cancel(GtkJarnel *self);

/**
 * gtk_jarnel_auto_completion_active:
 * @self: the widget
 *
 * 1 while an autocompletion list is shown, else 0.
 */
glong gtk_jarnel_auto_completion_active(GtkJarnel *self);

/**
 * gtk_jarnel_auto_completion_pos_start:
 * @self: the widget
 *
 * The position the caret was at when the autocompletion list was shown.
 */
glong gtk_jarnel_auto_completion_pos_start(GtkJarnel *self);

/**
 * gtk_jarnel_auto_completion_complete:
 * @self: the widget
 *
 * Inserts the list's chosen item as if the user had chosen it and closes the list; 0.
 */
glong gtk_jarnel_auto_completion_complete(GtkJarnel *self);

/**
 * gtk_jarnel_auto_completion_get_separator:
 * @self: the widget
 *
 * The character that separates the items of an autocompletion list (a space unless changed).
 */
glong gtk_jarnel_auto_completion_get_separator(GtkJarnel *self);

/**
 * gtk_jarnel_auto_completion_get_cancel_at_start:
 * @self: the widget
 *
 * 1 when moving the caret before the list's start position closes the list, else 0.
 */
glong gtk_jarnel_auto_completion_get_cancel_at_start(GtkJarnel *self);

/**
 * gtk_jarnel_auto_completion_get_choose_single:
 * @self: the widget
 *
 * 1 when a list of one item is inserted at once instead of being shown, else 0.
 */
glong gtk_jarnel_auto_completion_get_choose_single(GtkJarnel *self);

/**
 * gtk_jarnel_auto_completion_get_ignore_case:
 * @self: the widget
 *
 * 1 when typed text matches list items ignoring case, else 0.
 */
glong gtk_jarnel_auto_completion_get_ignore_case(GtkJarnel *self);

/**
 * gtk_jarnel_auto_completion_get_auto_hide:
 * @self: the widget
 *
 * 1 when the list closes once no item matches the typed text, else 0.
 */
glong gtk_jarnel_auto_completion_get_auto_hide(GtkJarnel *self);

/**
 * gtk_jarnel_auto_completion_get_drop_rest_of_word:
 * @self: the widget
 *
 * 1 when choosing an item also deletes the word characters after the caret, else 0.
 */
glong gtk_jarnel_auto_completion_get_drop_rest_of_word(GtkJarnel *self);

/**
 * gtk_jarnel_clear_registered_images:
 * @self: the widget
 *
 * Forgets every image registered for autocompletion lists; 0.
 */
glong gtk_jarnel_clear_registered_images(GtkJarnel *self);

/**
 * gtk_jarnel_auto_completion_get_type_separator:
 * @self: the widget
 *
 * The character that separates an item of an autocompletion list from its image number.
 */
glong gtk_jarnel_auto_completion_get_type_separator(GtkJarnel *self);

/**
 * gtk_jarnel_auto_completion_get_max_width:
 * @self: the widget
 *
 * The widest an autocompletion list may be, in characters (0: as wide as its longest item).
 */
glong gtk_jarnel_auto_completion_get_max_width(GtkJarnel *self);

/**
 * gtk_jarnel_auto_completion_get_max_height:
 * @self: the widget
 *
 * The number of rows an autocompletion list shows at most.
 */
glong gtk_jarnel_auto_completion_get_max_height(GtkJarnel *self);

/**
 * gtk_jarnel_get_indent:
 * @self: the widget
 *
 * The document's indent size in columns (0: the tab width is used).
 */
glong gtk_jarnel_get_indent(GtkJarnel *self);

/**
 * gtk_jarnel_get_use_tabs:
 * @self: the widget
 *
 * 1 when indentation is made of tabs and spaces, 0 when of spaces only.
 */
glong gtk_jarnel_get_use_tabs(GtkJarnel *self);

/**
 * gtk_jarnel_get_h_scroll_bar:
 * @self: the widget
 *
 * 1 when the horizontal scroll bar is shown, else 0.
 */
glong gtk_jarnel_get_h_scroll_bar(GtkJarnel *self);

/**
 * gtk_jarnel_get_indentation_guides:
 * @self: the widget
 *
 * How indentation guides are drawn: a GtkJarnelIndentView value.
 */
glong gtk_jarnel_get_indentation_guides(GtkJarnel *self);

/**
 * gtk_jarnel_get_highlight_guide:
 * @self: the widget
 *
 * The indentation column whose guide is highlighted (0: none).
 */
glong gtk_jarnel_get_highlight_guide(GtkJarnel *self);

/**
 * gtk_jarnel_get_code_page:
 * @self: the widget
 *
 * The document's code page (0 for single-byte text, 65001 for UTF-8, or a double-byte page).
 */
glong gtk_jarnel_get_code_page(GtkJarnel *self);

/**
 * gtk_jarnel_get_caret_fore:
 * @self: the widget
 *
 * The caret's colour.
 */
glong gtk_jarnel_get_caret_fore(GtkJarnel *self);

/**
 * gtk_jarnel_get_use_palette:
 * @self: the widget
 *
 * Answers 0: the widget keeps no palette.
 */
glong gtk_jarnel_get_use_palette(GtkJarnel *self);

/**
 * gtk_jarnel_get_selection_start:
 * @self: the widget
 *
 * The start of the selection: of the main range, or of the rectangle when the selection is
 * rectangular.
 */
glong gtk_jarnel_get_selection_start(GtkJarnel *self);

/**
 * gtk_jarnel_get_selection_end:
 * @self: the widget
 *
 * The end of the selection: of the main range, or of the rectangle when the selection is
 * rectangular.
 */
glong gtk_jarnel_get_selection_end(GtkJarnel *self);

/**
 * gtk_jarnel_get_print_magnification:
 * @self: the widget
 *
 * The number of points added to every style's size when printing.
 */
glong gtk_jarnel_get_print_magnification(GtkJarnel *self);

/**
 * gtk_jarnel_get_print_colour_mode:
 * @self: the widget
 *
 * How colours are printed: a GtkJarnelPrintOption value.
 */
glong gtk_jarnel_get_print_colour_mode(GtkJarnel *self);

/**
 * gtk_jarnel_get_first_visible_line:
 * @self: the widget
 *
 * The display line shown at the top of the view.
 */
glong gtk_jarnel_get_first_visible_line(GtkJarnel *self);

/**
 * gtk_jarnel_get_line_count:
 * @self: the widget
 *
 * The number of lines of the document, at least 1.
 */
glong gtk_jarnel_get_line_count(GtkJarnel *self);

/**
 * gtk_jarnel_get_margin_left:
 * @self: the widget
 *
 * The blank space left of the text, in pixels.
 */
glong gtk_jarnel_get_margin_left(GtkJarnel *self);

/**
 * gtk_jarnel_get_margin_right:
 * @self: the widget
 *
 * The blank space right of the text, in pixels.
 */
glong gtk_jarnel_get_margin_right(GtkJarnel *self);

/**
 * gtk_jarnel_get_modify:
 * @self: the widget
 *
 * 1 when the document differs from its save point, else 0.
 */
glong gtk_jarnel_get_modify(GtkJarnel *self);

/**
 * gtk_jarnel_scroll_caret:
 * @self: the widget
 *
 * Scrolls the view so that the caret is visible, following the caret policies; 0.
 */
glong gtk_jarnel_scroll_caret(GtkJarnel *self);

/**
 * gtk_jarnel_null:
 * @self: the widget
 *
 * Does nothing (the command that a cleared key is bound to); 0.
 */
glong gtk_jarnel_null(GtkJarnel *self);

/**
 * gtk_jarnel_can_paste:
 * @self: the widget
 *
 * Answers 1 when pasted text can replace the selection (the document is not read-only and the
 * selection holds no protected text), else 0; the clipboard is not looked at.
 */
glong gtk_jarnel_can_paste(GtkJarnel *self);

/**
 * gtk_jarnel_can_undo:
 * @self: the widget
 *
 * 1 when a step can be undone (there is one and the document is not read-only), else 0.
 */
glong gtk_jarnel_can_undo(GtkJarnel *self);

/**
 * gtk_jarnel_empty_undo_buffer:
 * @self: the widget
 *
 * Forgets the undo and redo history; 0.
 */
glong gtk_jarnel_empty_undo_buffer(GtkJarnel *self);

/**
 * gtk_jarnel_undo:
 * @self: the widget
 *
 * Undoes the last step; 0.
 */
glong gtk_jarnel_undo(GtkJarnel *self);

/**
 * gtk_jarnel_cut:
 * @self: the widget
 *
 * Moves the selected text to the clipboard; 0.
 */
glong gtk_jarnel_cut(GtkJarnel *self);

/**
 * gtk_jarnel_copy:
 * @self: the widget
 *
 * Copies the selected text to the clipboard; 0.
 */
glong gtk_jarnel_copy(GtkJarnel *self);

/**
 * gtk_jarnel_paste:
 * @self: the widget
 *
 * Replaces the selection by the clipboard's text, which arrives later when the clipboard must be
 * asked for it; 0.
 */
glong gtk_jarnel_paste(GtkJarnel *self);

/**
 * gtk_jarnel_clear:
 * @self: the widget
 *
 * Deletes the selected text, or the character after the caret when nothing is selected; 0.
 */
glong gtk_jarnel_clear(GtkJarnel *self);

/**
 * gtk_jarnel_get_text_length:
 * @self: the widget
 *
 * The document's length in bytes.
 */
glong gtk_jarnel_get_text_length(GtkJarnel *self);

/**
 * gtk_jarnel_get_direct_function:
 * @self: the widget
 *
 * The address of the function that sends a message to an editor without going through GObject:
 * (editor pointer, message, first word, second word) to answer.  It belongs to the library; pair it
 * with gtk_jarnel_get_direct_pointer().
 */
glong gtk_jarnel_get_direct_function(GtkJarnel *self);

/**
 * gtk_jarnel_get_direct_pointer:
 * @self: the widget
 *
 * The editor pointer for the function of gtk_jarnel_get_direct_function(); it belongs to the widget
 * and is valid as long as the widget lives.
 */
glong gtk_jarnel_get_direct_pointer(GtkJarnel *self);

/**
 * gtk_jarnel_get_overtype:
 * @self: the widget
 *
 * 1 when typing overwrites the character after the caret, 0 when it inserts.
 */
glong gtk_jarnel_get_overtype(GtkJarnel *self);

/**
 * gtk_jarnel_get_caret_width:
 * @self: the widget
 *
 * The width of the line caret in pixels, 0 to 3.
 */
glong gtk_jarnel_get_caret_width(GtkJarnel *self);

/**
 * gtk_jarnel_call_tip_cancel:
 * @self: the widget
 *
 * Closes the call tip; 0.
 */
glong gtk_jarnel_call_tip_cancel(GtkJarnel *self);

/**
 * gtk_jarnel_call_tip_active:
 * @self: the widget
 *
 * 1 while a call tip is shown, else 0.
 */
glong gtk_jarnel_call_tip_active(GtkJarnel *self);

/**
 * gtk_jarnel_call_tip_pos_start:
 * @self: the widget
 *
 * The position the call tip was shown for.
 */
glong gtk_jarnel_call_tip_pos_start(GtkJarnel *self);

/**
 * gtk_jarnel_get_tab_indents:
 * @self: the widget
 *
 * 1 when the tab key in indentation indents the line instead of inserting a tab, else 0.
 */
glong gtk_jarnel_get_tab_indents(GtkJarnel *self);

/**
 * gtk_jarnel_get_backspace_unindents:
 * @self: the widget
 *
 * 1 when the backspace key in indentation removes one indentation level, else 0.
 */
glong gtk_jarnel_get_backspace_unindents(GtkJarnel *self);

/**
 * gtk_jarnel_get_mouse_dwell_time:
 * @self: the widget
 *
 * The time in milliseconds the pointer must rest before a dwell is reported (10000000: never).
 */
glong gtk_jarnel_get_mouse_dwell_time(GtkJarnel *self);

/**
 * gtk_jarnel_get_wrap_mode:
 * @self: the widget
 *
 * How long lines wrap: a GtkJarnelWrap value.
 */
glong gtk_jarnel_get_wrap_mode(GtkJarnel *self);

/**
 * gtk_jarnel_get_wrap_visual_flags:
 * @self: the widget
 *
 * The marks drawn at wrapped lines: GtkJarnelWrapVisualFlag bits.
 */
glong gtk_jarnel_get_wrap_visual_flags(GtkJarnel *self);

/**
 * gtk_jarnel_get_wrap_visual_flags_location:
 * @self: the widget
 *
 * Where the wrap marks stand: GtkJarnelWrapVisualLocation bits.
 */
glong gtk_jarnel_get_wrap_visual_flags_location(GtkJarnel *self);

/**
 * gtk_jarnel_get_wrap_start_indent:
 * @self: the widget
 *
 * The indentation, in multiples of the average character width, of the display lines that continue
 * a wrapped line.
 */
glong gtk_jarnel_get_wrap_start_indent(GtkJarnel *self);

/**
 * gtk_jarnel_get_wrap_indent_mode:
 * @self: the widget
 *
 * How continuation lines are indented: a GtkJarnelWrapIndentMode value.
 */
glong gtk_jarnel_get_wrap_indent_mode(GtkJarnel *self);

/**
 * gtk_jarnel_get_layout_cache:
 * @self: the widget
 *
 * Which line layouts are kept between draws: a GtkJarnelLineCache value.
 */
glong gtk_jarnel_get_layout_cache(GtkJarnel *self);

/**
 * gtk_jarnel_get_scroll_width:
 * @self: the widget
 *
 * The width in pixels that the horizontal scroll bar covers.
 */
glong gtk_jarnel_get_scroll_width(GtkJarnel *self);

/**
 * gtk_jarnel_get_scroll_width_tracking:
 * @self: the widget
 *
 * 1 when the scroll width grows to the widest line drawn, else 0.
 */
glong gtk_jarnel_get_scroll_width_tracking(GtkJarnel *self);

/**
 * gtk_jarnel_get_end_at_last_line:
 * @self: the widget
 *
 * 1 when scrolling stops with the last line at the bottom, 0 when it can go one page further.
 */
glong gtk_jarnel_get_end_at_last_line(GtkJarnel *self);

/**
 * gtk_jarnel_get_vscrollbar:
 * @self: the widget
 *
 * 1 when the vertical scroll bar is shown, else 0.
 */
glong gtk_jarnel_get_vscrollbar(GtkJarnel *self);

/**
 * gtk_jarnel_get_two_phase_draw:
 * @self: the widget
 *
 * 1 when a line's backgrounds are drawn before its text (so text may overhang), else 0.
 */
glong gtk_jarnel_get_two_phase_draw(GtkJarnel *self);

/**
 * gtk_jarnel_get_font_quality:
 * @self: the widget
 *
 * The anti-aliasing asked for fonts: a GtkJarnelFontQuality value.
 */
glong gtk_jarnel_get_font_quality(GtkJarnel *self);

/**
 * gtk_jarnel_get_multi_paste:
 * @self: the widget
 *
 * Whether pasting into several selections pastes into all of them: a GtkJarnelMultiPaste value.
 */
glong gtk_jarnel_get_multi_paste(GtkJarnel *self);

/**
 * gtk_jarnel_lines_join:
 * @self: the widget
 *
 * Joins the lines of the target range into one line; 0.
 */
glong gtk_jarnel_lines_join(GtkJarnel *self);

/**
 * gtk_jarnel_line_down:
 * @self: the widget
 *
 * Moves the caret one line down; 0.
 */
glong gtk_jarnel_line_down(GtkJarnel *self);

/**
 * gtk_jarnel_line_down_extend:
 * @self: the widget
 *
 * Moves the caret one line down, extending the selection; 0.
 */
glong gtk_jarnel_line_down_extend(GtkJarnel *self);

/**
 * gtk_jarnel_line_up:
 * @self: the widget
 *
 * Moves the caret one line up; 0.
 */
glong gtk_jarnel_line_up(GtkJarnel *self);

/**
 * gtk_jarnel_line_up_extend:
 * @self: the widget
 *
 * Moves the caret one line up, extending the selection; 0.
 */
glong gtk_jarnel_line_up_extend(GtkJarnel *self);

/**
 * gtk_jarnel_char_left:
 * @self: the widget
 *
 * Moves the caret one character left (to the selection's start when there is one); 0.
 */
glong gtk_jarnel_char_left(GtkJarnel *self);

/**
 * gtk_jarnel_char_left_extend:
 * @self: the widget
 *
 * Moves the caret one character left, extending the selection; 0.
 */
glong gtk_jarnel_char_left_extend(GtkJarnel *self);

/**
 * gtk_jarnel_char_right:
 * @self: the widget
 *
 * Moves the caret one character right (to the selection's end when there is one); 0.
 */
glong gtk_jarnel_char_right(GtkJarnel *self);

/**
 * gtk_jarnel_char_right_extend:
 * @self: the widget
 *
 * Moves the caret one character right, extending the selection; 0.
 */
glong gtk_jarnel_char_right_extend(GtkJarnel *self);

/**
 * gtk_jarnel_word_left:
 * @self: the widget
 *
 * Moves the caret to the start of the previous word; 0.
 */
glong gtk_jarnel_word_left(GtkJarnel *self);

/**
 * gtk_jarnel_word_left_extend:
 * @self: the widget
 *
 * Moves the caret to the start of the previous word, extending the selection; 0.
 */
glong gtk_jarnel_word_left_extend(GtkJarnel *self);

/**
 * gtk_jarnel_word_right:
 * @self: the widget
 *
 * Moves the caret to the start of the next word; 0.
 */
glong gtk_jarnel_word_right(GtkJarnel *self);

/**
 * gtk_jarnel_word_right_extend:
 * @self: the widget
 *
 * Moves the caret to the start of the next word, extending the selection; 0.
 */
glong gtk_jarnel_word_right_extend(GtkJarnel *self);

/**
 * gtk_jarnel_home:
 * @self: the widget
 *
 * Moves the caret to the start of its line; 0.
 */
glong gtk_jarnel_home(GtkJarnel *self);

/**
 * gtk_jarnel_home_extend:
 * @self: the widget
 *
 * Moves the caret to the start of its line, extending the selection; 0.
 */
glong gtk_jarnel_home_extend(GtkJarnel *self);

/**
 * gtk_jarnel_line_end:
 * @self: the widget
 *
 * Moves the caret to the end of its line (before the line end); 0.
 */
glong gtk_jarnel_line_end(GtkJarnel *self);

/**
 * gtk_jarnel_line_end_extend:
 * @self: the widget
 *
 * Moves the caret to the end of its line, extending the selection; 0.
 */
glong gtk_jarnel_line_end_extend(GtkJarnel *self);

/**
 * gtk_jarnel_document_start:
 * @self: the widget
 *
 * Moves the caret to the start of the document; 0.
 */
glong gtk_jarnel_document_start(GtkJarnel *self);

/**
 * gtk_jarnel_document_start_extend:
 * @self: the widget
 *
 * Moves the caret to the start of the document, extending the selection; 0.
 */
glong gtk_jarnel_document_start_extend(GtkJarnel *self);

/**
 * gtk_jarnel_document_end:
 * @self: the widget
 *
 * Moves the caret to the end of the document; 0.
 */
glong gtk_jarnel_document_end(GtkJarnel *self);

/**
 * gtk_jarnel_document_end_extend:
 * @self: the widget
 *
 * Moves the caret to the end of the document, extending the selection; 0.
 */
glong gtk_jarnel_document_end_extend(GtkJarnel *self);

/**
 * gtk_jarnel_page_up:
 * @self: the widget
 *
 * Moves the caret one page up; 0.
 */
glong gtk_jarnel_page_up(GtkJarnel *self);

/**
 * gtk_jarnel_page_up_extend:
 * @self: the widget
 *
 * Moves the caret one page up, extending the selection; 0.
 */
glong gtk_jarnel_page_up_extend(GtkJarnel *self);

/**
 * gtk_jarnel_page_down:
 * @self: the widget
 *
 * Moves the caret one page down; 0.
 */
glong gtk_jarnel_page_down(GtkJarnel *self);

/**
 * gtk_jarnel_page_down_extend:
 * @self: the widget
 *
 * Moves the caret one page down, extending the selection; 0.
 */
glong gtk_jarnel_page_down_extend(GtkJarnel *self);

/**
 * gtk_jarnel_edit_toggle_overtype:
 * @self: the widget
 *
 * Switches between inserting and overwriting; 0.
 */
glong gtk_jarnel_edit_toggle_overtype(GtkJarnel *self);

/**
 * gtk_jarnel_cancel:
 * @self: the widget
 *
 * Ends any mode: caret moves stop extending the selection, and an autocompletion list or call tip
 * closes; 0.
 */
glong gtk_jarnel_cancel(GtkJarnel *self);

/**
 * gtk_jarnel_delete_back:
 * @self: the widget
 *
 * Deletes the selection, or the character before the caret (joining lines at a line start); 0.
 */
glong gtk_jarnel_delete_back(GtkJarnel *self);

/**
 * gtk_jarnel_tab:
 * @self: the widget
 *
 * Indents the lines of a selection that spans lines; otherwise deletes the selected text and
 * inserts a tab (or spaces up to the next tab stop) at the caret, or indents the line when the
 * caret is in its indentation and tab indents is on.  0.
 */
glong gtk_jarnel_tab(GtkJarnel *self);

/**
 * gtk_jarnel_back_tab:
 * @self: the widget
 *
 * Removes one indentation level from the lines of a selection that spans lines; otherwise unindents
 * the caret's line when the caret is in its indentation and tab indents is on, else moves the caret
 * back to the previous tab stop.  0.
 */
glong gtk_jarnel_back_tab(GtkJarnel *self);

/**
 * gtk_jarnel_new_line:
 * @self: the widget
 *
 * Inserts a line end of the document's end-of-line mode at the caret; 0.
 */
glong gtk_jarnel_new_line(GtkJarnel *self);

/**
 * gtk_jarnel_form_feed:
 * @self: the widget
 *
 * Types a form feed character; 0.
 */
glong gtk_jarnel_form_feed(GtkJarnel *self);

/**
 * gtk_jarnel_visible_char_home:
 * @self: the widget
 *
 * Moves the caret to the line's first non-blank character, or to the line's start when it is
 * already there; 0.
 */
glong gtk_jarnel_visible_char_home(GtkJarnel *self);

/**
 * gtk_jarnel_visible_char_home_extend:
 * @self: the widget
 *
 * As gtk_jarnel_visible_char_home(), extending the selection; 0.
 */
glong gtk_jarnel_visible_char_home_extend(GtkJarnel *self);

/**
 * gtk_jarnel_zoom_in:
 * @self: the widget
 *
 * Raises the zoom level by one point, up to 20; 0.
 */
glong gtk_jarnel_zoom_in(GtkJarnel *self);

/**
 * gtk_jarnel_zoom_out:
 * @self: the widget
 *
 * Lowers the zoom level by one point, down to -10; 0.
 */
glong gtk_jarnel_zoom_out(GtkJarnel *self);

/**
 * gtk_jarnel_del_word_left:
 * @self: the widget
 *
 * Deletes from the start of the word before the caret to the caret; 0.
 */
glong gtk_jarnel_del_word_left(GtkJarnel *self);

/**
 * gtk_jarnel_del_word_right:
 * @self: the widget
 *
 * Deletes from the caret to the start of the next word; 0.
 */
glong gtk_jarnel_del_word_right(GtkJarnel *self);

/**
 * gtk_jarnel_del_word_right_end:
 * @self: the widget
 *
 * Deletes from the caret to the end of the next word; 0.
 */
glong gtk_jarnel_del_word_right_end(GtkJarnel *self);

/**
 * gtk_jarnel_line_cut:
 * @self: the widget
 *
 * Moves the lines of the selection, with their line ends, to the clipboard; 0.
 */
glong gtk_jarnel_line_cut(GtkJarnel *self);

/**
 * gtk_jarnel_line_delete:
 * @self: the widget
 *
 * Deletes the caret's line with its line end; 0.
 */
glong gtk_jarnel_line_delete(GtkJarnel *self);

/**
 * gtk_jarnel_line_transpose:
 * @self: the widget
 *
 * Swaps the caret's line with the line before it; 0.
 */
glong gtk_jarnel_line_transpose(GtkJarnel *self);

/**
 * gtk_jarnel_line_duplicate:
 * @self: the widget
 *
 * Inserts a copy of the caret's line after it; 0.
 */
glong gtk_jarnel_line_duplicate(GtkJarnel *self);

/**
 * gtk_jarnel_lower_case:
 * @self: the widget
 *
 * Turns the selected text into lower case; 0.
 */
glong gtk_jarnel_lower_case(GtkJarnel *self);

/**
 * gtk_jarnel_upper_case:
 * @self: the widget
 *
 * Turns the selected text into upper case; 0.
 */
glong gtk_jarnel_upper_case(GtkJarnel *self);

/**
 * gtk_jarnel_line_scroll_down:
 * @self: the widget
 *
 * Scrolls the view one line down, keeping the caret inside it; 0.
 */
glong gtk_jarnel_line_scroll_down(GtkJarnel *self);

/**
 * gtk_jarnel_line_scroll_up:
 * @self: the widget
 *
 * Scrolls the view one line up, keeping the caret inside it; 0.
 */
glong gtk_jarnel_line_scroll_up(GtkJarnel *self);

/**
 * gtk_jarnel_delete_back_not_line:
 * @self: the widget
 *
 * As gtk_jarnel_delete_back(), but never joins a line with the one before; 0.
 */
glong gtk_jarnel_delete_back_not_line(GtkJarnel *self);

/**
 * gtk_jarnel_home_display:
 * @self: the widget
 *
 * Moves the caret to the start of its display line (a wrapped line's part); 0.
 */
glong gtk_jarnel_home_display(GtkJarnel *self);

/**
 * gtk_jarnel_home_display_extend:
 * @self: the widget
 *
 * Moves the caret to the start of its display line, extending the selection; 0.
 */
glong gtk_jarnel_home_display_extend(GtkJarnel *self);

/**
 * gtk_jarnel_line_end_display:
 * @self: the widget
 *
 * Moves the caret to the end of its display line; 0.
 */
glong gtk_jarnel_line_end_display(GtkJarnel *self);

/**
 * gtk_jarnel_line_end_display_extend:
 * @self: the widget
 *
 * Moves the caret to the end of its display line, extending the selection; 0.
 */
glong gtk_jarnel_line_end_display_extend(GtkJarnel *self);

/**
 * gtk_jarnel_home_wrap:
 * @self: the widget
 *
 * Moves the caret to the start of its display line, or of its document line when it is already
 * there; 0.
 */
glong gtk_jarnel_home_wrap(GtkJarnel *self);

/**
 * gtk_jarnel_home_wrap_extend:
 * @self: the widget
 *
 * As gtk_jarnel_home_wrap(), extending the selection; 0.
 */
glong gtk_jarnel_home_wrap_extend(GtkJarnel *self);

/**
 * gtk_jarnel_line_end_wrap:
 * @self: the widget
 *
 * Moves the caret to the end of its display line, or of its document line when it is already there;
 * 0.
 */
glong gtk_jarnel_line_end_wrap(GtkJarnel *self);

/**
 * gtk_jarnel_line_end_wrap_extend:
 * @self: the widget
 *
 * As gtk_jarnel_line_end_wrap(), extending the selection; 0.
 */
glong gtk_jarnel_line_end_wrap_extend(GtkJarnel *self);

/**
 * gtk_jarnel_visible_char_home_wrap:
 * @self: the widget
 *
 * As gtk_jarnel_visible_char_home(), within the caret's display line when the line is wrapped; 0.
 */
glong gtk_jarnel_visible_char_home_wrap(GtkJarnel *self);

/**
 * gtk_jarnel_visible_char_home_wrap_extend:
 * @self: the widget
 *
 * As gtk_jarnel_visible_char_home_wrap(), extending the selection; 0.
 */
glong gtk_jarnel_visible_char_home_wrap_extend(GtkJarnel *self);

/**
 * gtk_jarnel_line_copy:
 * @self: the widget
 *
 * Copies the lines of the selection, with the last one's line end, to the clipboard; 0.
 */
glong gtk_jarnel_line_copy(GtkJarnel *self);

/**
 * gtk_jarnel_move_caret_inside_view:
 * @self: the widget
 *
 * Moves the caret into the lines shown when it is outside them; 0.
 */
glong gtk_jarnel_move_caret_inside_view(GtkJarnel *self);

/**
 * gtk_jarnel_get_view_eol:
 * @self: the widget
 *
 * 1 when line ends are drawn as visible marks, else 0.
 */
glong gtk_jarnel_get_view_eol(GtkJarnel *self);

/**
 * gtk_jarnel_get_doc_pointer:
 * @self: the widget
 *
 * The document the view shows.  No reference is added: take one with gtk_jarnel_add_ref_document()
 * to keep it beyond the view.
 */
glong gtk_jarnel_get_doc_pointer(GtkJarnel *self);

/**
 * gtk_jarnel_get_edge_column:
 * @self: the widget
 *
 * The column at which the long-line edge is marked.
 */
glong gtk_jarnel_get_edge_column(GtkJarnel *self);

/**
 * gtk_jarnel_get_edge_mode:
 * @self: the widget
 *
 * How long lines are marked: a GtkJarnelEdgeVisualStyle value.
 */
glong gtk_jarnel_get_edge_mode(GtkJarnel *self);

/**
 * gtk_jarnel_get_edge_colour:
 * @self: the widget
 *
 * The colour of the long-line edge mark.
 */
glong gtk_jarnel_get_edge_colour(GtkJarnel *self);

/**
 * gtk_jarnel_lines_on_screen:
 * @self: the widget
 *
 * The number of whole lines that fit in the text area.
 */
glong gtk_jarnel_lines_on_screen(GtkJarnel *self);

/**
 * gtk_jarnel_selection_is_rectangle:
 * @self: the widget
 *
 * 1 when the selection is rectangular, else 0.
 */
glong gtk_jarnel_selection_is_rectangle(GtkJarnel *self);

/**
 * gtk_jarnel_get_zoom:
 * @self: the widget
 *
 * The zoom level: points added to every style's size (-10 to 20 through the zoom keys).
 */
glong gtk_jarnel_get_zoom(GtkJarnel *self);

/**
 * gtk_jarnel_create_document:
 * @self: the widget
 *
 * A new empty document, with one reference that the caller owns: give it to
 * gtk_jarnel_set_doc_pointer() and drop the reference with gtk_jarnel_release_document().
 */
glong gtk_jarnel_create_document(GtkJarnel *self);

/**
 * gtk_jarnel_get_mod_event_mask:
 * @self: the widget
 *
 * Which document changes are reported: GtkJarnelModificationFlags bits.
 */
glong gtk_jarnel_get_mod_event_mask(GtkJarnel *self);

/**
 * gtk_jarnel_get_focus:
 * @self: the widget
 *
 * 1 when the editor takes itself as having the keyboard focus, else 0.
 */
glong gtk_jarnel_get_focus(GtkJarnel *self);

/**
 * gtk_jarnel_get_status:
 * @self: the widget
 *
 * The editor's error status: a GtkJarnelStatus value (0 ok, 1 failure, 2 out of memory); it stays
 * set until gtk_jarnel_set_status() clears it.
 */
glong gtk_jarnel_get_status(GtkJarnel *self);

/**
 * gtk_jarnel_get_mouse_down_captures:
 * @self: the widget
 *
 * 1 when pressing a button in the view captures the pointer until the release, else 0.
 */
glong gtk_jarnel_get_mouse_down_captures(GtkJarnel *self);

/**
 * gtk_jarnel_get_cursor:
 * @self: the widget
 *
 * The pointer shape forced over the text: a GtkJarnelCursorShape value (-1: the normal shapes).
 */
glong gtk_jarnel_get_cursor(GtkJarnel *self);

/**
 * gtk_jarnel_get_control_char_symbol:
 * @self: the widget
 *
 * The character drawn for control characters (below 32: drawn as their mnemonic).
 */
glong gtk_jarnel_get_control_char_symbol(GtkJarnel *self);

/**
 * gtk_jarnel_word_part_left:
 * @self: the widget
 *
 * Moves the caret to the previous word part (a change of case or an underscore); 0.
 */
glong gtk_jarnel_word_part_left(GtkJarnel *self);

/**
 * gtk_jarnel_word_part_left_extend:
 * @self: the widget
 *
 * Moves the caret to the previous word part, extending the selection; 0.
 */
glong gtk_jarnel_word_part_left_extend(GtkJarnel *self);

/**
 * gtk_jarnel_word_part_right:
 * @self: the widget
 *
 * Moves the caret to the next word part; 0.
 */
glong gtk_jarnel_word_part_right(GtkJarnel *self);

/**
 * gtk_jarnel_word_part_right_extend:
 * @self: the widget
 *
 * Moves the caret to the next word part, extending the selection; 0.
 */
glong gtk_jarnel_word_part_right_extend(GtkJarnel *self);

/**
 * gtk_jarnel_del_line_left:
 * @self: the widget
 *
 * Deletes from the start of the caret's line to the caret; 0.
 */
glong gtk_jarnel_del_line_left(GtkJarnel *self);

/**
 * gtk_jarnel_del_line_right:
 * @self: the widget
 *
 * Deletes from the caret to the end of its line (before the line end); 0.
 */
glong gtk_jarnel_del_line_right(GtkJarnel *self);

/**
 * gtk_jarnel_get_x_offset:
 * @self: the widget
 *
 * The horizontal scroll position in pixels.
 */
glong gtk_jarnel_get_x_offset(GtkJarnel *self);

/**
 * gtk_jarnel_choose_caret_x:
 * @self: the widget
 *
 * Takes the caret's present x as the column that vertical moves keep to; 0.
 */
glong gtk_jarnel_choose_caret_x(GtkJarnel *self);

/**
 * gtk_jarnel_grab_focus:
 * @self: the widget
 *
 * Gives the keyboard focus to the widget; 0.
 */
glong gtk_jarnel_grab_focus(GtkJarnel *self);

/**
 * gtk_jarnel_get_print_wrap_mode:
 * @self: the widget
 *
 * How long lines wrap when printing: a GtkJarnelWrap value (word or none).
 */
glong gtk_jarnel_get_print_wrap_mode(GtkJarnel *self);

/**
 * gtk_jarnel_get_hotspot_active_fore:
 * @self: the widget
 *
 * The foreground colour of an active hotspot.
 */
glong gtk_jarnel_get_hotspot_active_fore(GtkJarnel *self);

/**
 * gtk_jarnel_get_hotspot_active_back:
 * @self: the widget
 *
 * The background colour of an active hotspot.
 */
glong gtk_jarnel_get_hotspot_active_back(GtkJarnel *self);

/**
 * gtk_jarnel_get_hotspot_active_underline:
 * @self: the widget
 *
 * 1 when an active hotspot is underlined, else 0.
 */
glong gtk_jarnel_get_hotspot_active_underline(GtkJarnel *self);

/**
 * gtk_jarnel_get_hotspot_single_line:
 * @self: the widget
 *
 * 1 when a hotspot stops at a line end, else 0.
 */
glong gtk_jarnel_get_hotspot_single_line(GtkJarnel *self);

/**
 * gtk_jarnel_para_down:
 * @self: the widget
 *
 * Moves the caret to the start of the next paragraph (after a blank line); 0.
 */
glong gtk_jarnel_para_down(GtkJarnel *self);

/**
 * gtk_jarnel_para_down_extend:
 * @self: the widget
 *
 * Moves the caret to the next paragraph, extending the selection; 0.
 */
glong gtk_jarnel_para_down_extend(GtkJarnel *self);

/**
 * gtk_jarnel_para_up:
 * @self: the widget
 *
 * Moves the caret to the start of the paragraph, or of the previous one; 0.
 */
glong gtk_jarnel_para_up(GtkJarnel *self);

/**
 * gtk_jarnel_para_up_extend:
 * @self: the widget
 *
 * Moves the caret to the paragraph's start, extending the selection; 0.
 */
glong gtk_jarnel_para_up_extend(GtkJarnel *self);

/**
 * gtk_jarnel_get_selection_mode:
 * @self: the widget
 *
 * The selection mode: a GtkJarnelSelectionMode value.
 */
glong gtk_jarnel_get_selection_mode(GtkJarnel *self);

/**
 * gtk_jarnel_line_down_rect_extend:
 * @self: the widget
 *
 * Moves the caret one line down, extending a rectangular selection; 0.
 */
glong gtk_jarnel_line_down_rect_extend(GtkJarnel *self);

/**
 * gtk_jarnel_line_up_rect_extend:
 * @self: the widget
 *
 * Moves the caret one line up, extending a rectangular selection; 0.
 */
glong gtk_jarnel_line_up_rect_extend(GtkJarnel *self);

/**
 * gtk_jarnel_char_left_rect_extend:
 * @self: the widget
 *
 * Moves the caret one character left, extending a rectangular selection; 0.
 */
glong gtk_jarnel_char_left_rect_extend(GtkJarnel *self);

/**
 * gtk_jarnel_char_right_rect_extend:
 * @self: the widget
 *
 * Moves the caret one character right, extending a rectangular selection; 0.
 */
glong gtk_jarnel_char_right_rect_extend(GtkJarnel *self);

/**
 * gtk_jarnel_home_rect_extend:
 * @self: the widget
 *
 * Moves the caret to the start of its line, extending a rectangular selection; 0.
 */
glong gtk_jarnel_home_rect_extend(GtkJarnel *self);

/**
 * gtk_jarnel_visible_char_home_rect_extend:
 * @self: the widget
 *
 * As gtk_jarnel_visible_char_home(), extending a rectangular selection; 0.
 */
glong gtk_jarnel_visible_char_home_rect_extend(GtkJarnel *self);

/**
 * gtk_jarnel_line_end_rect_extend:
 * @self: the widget
 *
 * Moves the caret to the end of its line, extending a rectangular selection; 0.
 */
glong gtk_jarnel_line_end_rect_extend(GtkJarnel *self);

/**
 * gtk_jarnel_page_up_rect_extend:
 * @self: the widget
 *
 * Moves the caret one page up, extending a rectangular selection; 0.
 */
glong gtk_jarnel_page_up_rect_extend(GtkJarnel *self);

/**
 * gtk_jarnel_page_down_rect_extend:
 * @self: the widget
 *
 * Moves the caret one page down, extending a rectangular selection; 0.
 */
glong gtk_jarnel_page_down_rect_extend(GtkJarnel *self);

/**
 * gtk_jarnel_stuttered_page_up:
 * @self: the widget
 *
 * Moves the caret to the top line of the view, or one page up when it is already there; 0.
 */
glong gtk_jarnel_stuttered_page_up(GtkJarnel *self);

/**
 * gtk_jarnel_stuttered_page_up_extend:
 * @self: the widget
 *
 * As gtk_jarnel_stuttered_page_up(), extending the selection; 0.
 */
glong gtk_jarnel_stuttered_page_up_extend(GtkJarnel *self);

/**
 * gtk_jarnel_stuttered_page_down:
 * @self: the widget
 *
 * Moves the caret to the bottom line of the view, or one page down when it is already there; 0.
 */
glong gtk_jarnel_stuttered_page_down(GtkJarnel *self);

/**
 * gtk_jarnel_stuttered_page_down_extend:
 * @self: the widget
 *
 * As gtk_jarnel_stuttered_page_down(), extending the selection; 0.
 */
glong gtk_jarnel_stuttered_page_down_extend(GtkJarnel *self);

/**
 * gtk_jarnel_word_left_end:
 * @self: the widget
 *
 * Moves the caret to the end of the previous word; 0.
 */
glong gtk_jarnel_word_left_end(GtkJarnel *self);

/**
 * gtk_jarnel_word_left_end_extend:
 * @self: the widget
 *
 * Moves the caret to the end of the previous word, extending the selection; 0.
 */
glong gtk_jarnel_word_left_end_extend(GtkJarnel *self);

/**
 * gtk_jarnel_word_right_end:
 * @self: the widget
 *
 * Moves the caret to the end of the next word; 0.
 */
glong gtk_jarnel_word_right_end(GtkJarnel *self);

/**
 * gtk_jarnel_word_right_end_extend:
 * @self: the widget
 *
 * Moves the caret to the end of the next word, extending the selection; 0.
 */
glong gtk_jarnel_word_right_end_extend(GtkJarnel *self);

/**
 * gtk_jarnel_set_chars_default:
 * @self: the widget
 *
 * Restores the default word, blank and punctuation character classes; 0.
 */
glong gtk_jarnel_set_chars_default(GtkJarnel *self);

/**
 * gtk_jarnel_auto_completion_get_current:
 * @self: the widget
 *
 * The index of the item chosen in the autocompletion list, or -1 when none is.
 */
glong gtk_jarnel_auto_completion_get_current(GtkJarnel *self);

/**
 * gtk_jarnel_get_caret_sticky:
 * @self: the widget
 *
 * How the caret keeps its column on vertical moves: a GtkJarnelCaretSticky value.
 */
glong gtk_jarnel_get_caret_sticky(GtkJarnel *self);

/**
 * gtk_jarnel_toggle_caret_sticky:
 * @self: the widget
 *
 * Turns the sticky caret on when it was off, else off; 0.
 */
glong gtk_jarnel_toggle_caret_sticky(GtkJarnel *self);

/**
 * gtk_jarnel_get_paste_convert_endings:
 * @self: the widget
 *
 * 1 when pasted line ends are converted to the document's end-of-line mode, else 0.
 */
glong gtk_jarnel_get_paste_convert_endings(GtkJarnel *self);

/**
 * gtk_jarnel_selection_duplicate:
 * @self: the widget
 *
 * Inserts a copy of the selected text after it, or of the caret's line when nothing is selected; 0.
 */
glong gtk_jarnel_selection_duplicate(GtkJarnel *self);

/**
 * gtk_jarnel_get_caret_line_back_alpha:
 * @self: the widget
 *
 * The alpha (0-255, 256 for opaque drawing) of the caret line's background.
 */
glong gtk_jarnel_get_caret_line_back_alpha(GtkJarnel *self);

/**
 * gtk_jarnel_get_caret_style:
 * @self: the widget
 *
 * The caret's shape: a GtkJarnelCaretStyle value.
 */
glong gtk_jarnel_get_caret_style(GtkJarnel *self);

/**
 * gtk_jarnel_get_indicator_current:
 * @self: the widget
 *
 * The indicator that gtk_jarnel_indicator_fill_range() and gtk_jarnel_indicator_clear_range() work
 * on.
 */
glong gtk_jarnel_get_indicator_current(GtkJarnel *self);

/**
 * gtk_jarnel_get_indicator_value:
 * @self: the widget
 *
 * The value that gtk_jarnel_indicator_fill_range() fills with.
 */
glong gtk_jarnel_get_indicator_value(GtkJarnel *self);

/**
 * gtk_jarnel_get_position_cache:
 * @self: the widget
 *
 * The number of entries of the cache of measured text runs.
 */
glong gtk_jarnel_get_position_cache(GtkJarnel *self);

/**
 * gtk_jarnel_copy_allow_line:
 * @self: the widget
 *
 * Copies the selection to the clipboard, or the caret's whole line when nothing is selected; 0.
 */
glong gtk_jarnel_copy_allow_line(GtkJarnel *self);

/**
 * gtk_jarnel_get_character_pointer:
 * @self: the widget
 *
 * The document's text as one NUL-terminated block.  It belongs to the document and is valid only
 * until the document next changes; do not free or write it.
 */
glong gtk_jarnel_get_character_pointer(GtkJarnel *self);

/**
 * gtk_jarnel_get_keys_unicode:
 * @self: the widget
 *
 * 1 when keys are taken as Unicode characters, else 0.
 */
glong gtk_jarnel_get_keys_unicode(GtkJarnel *self);

/**
 * gtk_jarnel_get_extra_ascent:
 * @self: the widget
 *
 * The pixels added above the text of every line.
 */
glong gtk_jarnel_get_extra_ascent(GtkJarnel *self);

/**
 * gtk_jarnel_get_extra_descent:
 * @self: the widget
 *
 * The pixels added below the text of every line.
 */
glong gtk_jarnel_get_extra_descent(GtkJarnel *self);

/**
 * gtk_jarnel_margin_text_clear_all:
 * @self: the widget
 *
 * Removes the margin text of every line; 0.
 */
glong gtk_jarnel_margin_text_clear_all(GtkJarnel *self);

/**
 * gtk_jarnel_margin_get_style_offset:
 * @self: the widget
 *
 * The number added to the styles of margin texts.
 */
glong gtk_jarnel_margin_get_style_offset(GtkJarnel *self);

/**
 * gtk_jarnel_annotation_clear_all:
 * @self: the widget
 *
 * Removes the annotation of every line; 0.
 */
glong gtk_jarnel_annotation_clear_all(GtkJarnel *self);

/**
 * gtk_jarnel_annotation_get_visible:
 * @self: the widget
 *
 * How annotations are shown: a GtkJarnelAnnotationVisible value.
 */
glong gtk_jarnel_annotation_get_visible(GtkJarnel *self);

/**
 * gtk_jarnel_annotation_get_style_offset:
 * @self: the widget
 *
 * The number added to the styles of annotations.
 */
glong gtk_jarnel_annotation_get_style_offset(GtkJarnel *self);

/**
 * gtk_jarnel_get_multiple_selection:
 * @self: the widget
 *
 * 1 when a control-click adds a selection instead of replacing it, else 0.
 */
glong gtk_jarnel_get_multiple_selection(GtkJarnel *self);

/**
 * gtk_jarnel_get_additional_selection_typing:
 * @self: the widget
 *
 * 1 when typing goes into every selection, 0 when only into the main one.
 */
glong gtk_jarnel_get_additional_selection_typing(GtkJarnel *self);

/**
 * gtk_jarnel_get_additional_carets_blink:
 * @self: the widget
 *
 * 1 when the additional carets blink, else 0.
 */
glong gtk_jarnel_get_additional_carets_blink(GtkJarnel *self);

/**
 * gtk_jarnel_get_additional_carets_visible:
 * @self: the widget
 *
 * 1 when the additional carets are drawn, else 0.
 */
glong gtk_jarnel_get_additional_carets_visible(GtkJarnel *self);

/**
 * gtk_jarnel_get_selections:
 * @self: the widget
 *
 * The number of selection ranges, at least 1.
 */
glong gtk_jarnel_get_selections(GtkJarnel *self);

/**
 * gtk_jarnel_clear_selections:
 * @self: the widget
 *
 * Leaves one empty selection at position 0; 0.
 */
glong gtk_jarnel_clear_selections(GtkJarnel *self);

/**
 * gtk_jarnel_get_main_selection:
 * @self: the widget
 *
 * The index of the main selection range.
 */
glong gtk_jarnel_get_main_selection(GtkJarnel *self);

/**
 * gtk_jarnel_get_rectangular_selection_caret:
 * @self: the widget
 *
 * The caret position of the rectangular selection.
 */
glong gtk_jarnel_get_rectangular_selection_caret(GtkJarnel *self);

/**
 * gtk_jarnel_get_rectangular_selection_anchor:
 * @self: the widget
 *
 * The anchor position of the rectangular selection.
 */
glong gtk_jarnel_get_rectangular_selection_anchor(GtkJarnel *self);

/**
 * gtk_jarnel_get_rectangular_selection_caret_virtual_space:
 * @self: the widget
 *
 * The virtual space, in columns past the line end, of the rectangular selection's caret.
 */
glong gtk_jarnel_get_rectangular_selection_caret_virtual_space(GtkJarnel *self);

/**
 * gtk_jarnel_get_rectangular_selection_anchor_virtual_space:
 * @self: the widget
 *
 * The virtual space, in columns past the line end, of the rectangular selection's anchor.
 */
glong gtk_jarnel_get_rectangular_selection_anchor_virtual_space(GtkJarnel *self);

/**
 * gtk_jarnel_get_virtual_space_options:
 * @self: the widget
 *
 * Where the caret may go past line ends: GtkJarnelVirtualSpace bits.
 */
glong gtk_jarnel_get_virtual_space_options(GtkJarnel *self);

/**
 * gtk_jarnel_get_rectangular_selection_modifier:
 * @self: the widget
 *
 * The key modifier that makes a mouse selection rectangular: a GtkJarnelKeyMod value.
 */
glong gtk_jarnel_get_rectangular_selection_modifier(GtkJarnel *self);

/**
 * gtk_jarnel_get_additional_sel_alpha:
 * @self: the widget
 *
 * The alpha (0-255, 256 for opaque drawing) of the additional selections' background.
 */
glong gtk_jarnel_get_additional_sel_alpha(GtkJarnel *self);

/**
 * gtk_jarnel_get_additional_caret_fore:
 * @self: the widget
 *
 * The colour of the additional carets.
 */
glong gtk_jarnel_get_additional_caret_fore(GtkJarnel *self);

/**
 * gtk_jarnel_rotate_selection:
 * @self: the widget
 *
 * Makes the next selection range the main one; 0.
 */
glong gtk_jarnel_rotate_selection(GtkJarnel *self);

/**
 * gtk_jarnel_swap_main_anchor_caret:
 * @self: the widget
 *
 * Exchanges the main selection's caret and anchor; 0.
 */
glong gtk_jarnel_swap_main_anchor_caret(GtkJarnel *self);

/**
 * gtk_jarnel_start_record:
 * @self: the widget
 *
 * Starts reporting the recordable messages as macro-record notifications; 0.
 */
glong gtk_jarnel_start_record(GtkJarnel *self);

/**
 * gtk_jarnel_stop_record:
 * @self: the widget
 *
 * Stops reporting messages for macro recording; 0.
 */
glong gtk_jarnel_stop_record(GtkJarnel *self);

/**
 * gtk_jarnel_get_style_bits_needed:
 * @self: the widget
 *
 * The number of style bits the current lexer needs.
 */
glong gtk_jarnel_get_style_bits_needed(GtkJarnel *self);

/**
 * gtk_jarnel_get_case_sensitive_behaviour:
 * @self: the widget
 *
 * Whether autocompletion matches respect case: a GtkJarnelCaseSensitiveBehaviour value.
 */
glong gtk_jarnel_get_case_sensitive_behaviour(GtkJarnel *self);

/**
 * gtk_jarnel_set_undo_collection:
 * @self: the widget
 * @param: non-zero to collect changes for undo, 0 to stop collecting them
 *
 * Turns collecting changes for undo on (param non-zero) or off; 0.
 */
glong gtk_jarnel_set_undo_collection(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_marker_line_from_handle:
 * @self: the widget
 * @param: a marker handle that gtk_jarnel_marker_add() returned
 *
 * The line of the marker with the handle that gtk_jarnel_marker_add() returned, or -1 when it is
 * gone.
 */
glong gtk_jarnel_marker_line_from_handle(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_marker_delete_handle:
 * @self: the widget
 * @param: a marker handle that gtk_jarnel_marker_add() returned
 *
 * Deletes the marker with the handle that gtk_jarnel_marker_add() returned; 0.
 */
glong gtk_jarnel_marker_delete_handle(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_view_white_space:
 * @self: the widget
 * @param: how blanks are shown, a GtkJarnelWhiteSpace value
 *
 * Sets how blanks are shown to param, a GtkJarnelWhiteSpace value; 0.
 */
glong gtk_jarnel_set_view_white_space(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_goto_line:
 * @self: the widget
 * @param: the line to go to, counted from 0
 *
 * Moves the caret to the start of line param with nothing selected, and scrolls it into view; 0.
 */
glong gtk_jarnel_goto_line(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_goto_pos:
 * @self: the widget
 * @param: the position to go to, in bytes from the document's start
 *
 * Moves the caret to position param with nothing selected, and scrolls it into view; 0.
 */
glong gtk_jarnel_goto_pos(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_anchor:
 * @self: the widget
 * @param: the anchor's new position, in bytes
 *
 * Moves the anchor to position param, keeping the caret; 0.
 */
glong gtk_jarnel_set_anchor(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_convert_eols:
 * @self: the widget
 * @param: the line end to convert to, a GtkJarnelEndOfLine value
 *
 * Converts every line end of the document to param, a GtkJarnelEndOfLine value; 0.
 */
glong gtk_jarnel_convert_eols(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_eol_mode:
 * @self: the widget
 * @param: the line end typing inserts, a GtkJarnelEndOfLine value
 *
 * Sets the line end that typing inserts to param, a GtkJarnelEndOfLine value (existing line ends
 * stay); 0.
 */
glong gtk_jarnel_set_eol_mode(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_buffered_draw:
 * @self: the widget
 * @param: non-zero to draw through an off-screen buffer, 0 to draw directly
 *
 * Draws through an off-screen buffer when param is non-zero; 0.
 */
glong gtk_jarnel_set_buffered_draw(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_tab_width:
 * @self: the widget
 * @param: the tab width in columns; 0 leaves it unchanged
 *
 * Sets the tab width to param columns (0 leaves it unchanged); 0.
 */
glong gtk_jarnel_set_tab_width(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_code_page:
 * @self: the widget
 * @param: the code page: 0 for single-byte text, 65001 for UTF-8, or a double-byte page
 *
 * Sets the document's code page to param (0 for single-byte text, 65001 for UTF-8, or a double-byte
 * page; a page the editor does not support is ignored); 0.
 */
glong gtk_jarnel_set_code_page(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_use_palette:
 * @self: the widget
 * @param: ignored
 *
 * Ignored: the widget keeps no palette; 0.
 */
glong gtk_jarnel_set_use_palette(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_marker_delete_all:
 * @self: the widget
 * @param: the marker number (0-31), or -1 for every marker
 *
 * Deletes every marker number param from every line (-1: all markers); 0.
 */
glong gtk_jarnel_marker_delete_all(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_marker_get:
 * @self: the widget
 * @param: the line, counted from 0
 *
 * The markers on line param, as a bit mask with bit n for marker n.
 */
glong gtk_jarnel_marker_get(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_margin_type_n:
 * @self: the widget
 * @param: the margin's number (0-4)
 *
 * The type of margin param (0-4): a GtkJarnelMarginType value.
 */
glong gtk_jarnel_get_margin_type_n(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_margin_width_n:
 * @self: the widget
 * @param: the margin's number (0-4)
 *
 * The width in pixels of margin param (0-4).
 */
glong gtk_jarnel_get_margin_width_n(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_margin_mask:
 * @self: the widget
 * @param: the margin's number (0-4)
 *
 * The marker mask of margin param (0-4): bit n set when marker n is drawn in it.
 */
glong gtk_jarnel_get_margin_mask(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_margin_sensitive:
 * @self: the widget
 * @param: the margin's number (0-4)
 *
 * 1 when clicks in margin param (0-4) are reported, else 0.
 */
glong gtk_jarnel_get_margin_sensitive(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_sel_alpha:
 * @self: the widget
 * @param: the alpha, 0 (transparent) to 255, or 256 for opaque drawing
 *
 * Sets the alpha of the selection's background, additional selections included, to param (0-255,
 * 256 for opaque drawing); 0.
 */
glong gtk_jarnel_set_sel_alpha(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_sel_eol_filled:
 * @self: the widget
 * @param: non-zero to fill to the right edge, 0 to stop at the line's end
 *
 * Makes the selection's background reach the right edge on lines whose end is selected when param
 * is non-zero; 0.
 */
glong gtk_jarnel_set_sel_eol_filled(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_caret_fore:
 * @self: the widget
 * @param: the colour, packed as 0x00BBGGRR
 *
 * Sets the caret's colour to param; 0.
 */
glong gtk_jarnel_set_caret_fore(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_clear_cmd_key:
 * @self: the widget
 * @param: the key: its key code in the low 16 bits, GtkJarnelKeyMod modifiers in the high 16
 *
 * Unbinds the key param (key code in the low 16 bits, GtkJarnelKeyMod modifiers in the high 16),
 * which then does nothing; 0.
 */
glong gtk_jarnel_clear_cmd_key(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_caret_period:
 * @self: the widget
 * @param: the blink period in milliseconds, 0 for a caret that does not blink
 *
 * Sets the caret's blink period to param milliseconds (0: no blinking); 0.
 */
glong gtk_jarnel_set_caret_period(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_indic_get_style:
 * @self: the widget
 * @param: the indicator's number (0-31)
 *
 * The style of indicator param (0-31): a GtkJarnelIndicatorStyle value.
 */
glong gtk_jarnel_indic_get_style(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_indic_get_fore:
 * @self: the widget
 * @param: the indicator's number (0-31)
 *
 * The colour of indicator param (0-31).
 */
glong gtk_jarnel_indic_get_fore(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_indic_get_under:
 * @self: the widget
 * @param: the indicator's number (0-31)
 *
 * 1 when indicator param (0-31) is drawn under the text, else 0.
 */
glong gtk_jarnel_indic_get_under(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_whitespace_size:
 * @self: the widget
 * @param: the dot's size in pixels
 *
 * Sets the size in pixels of the dot drawn for a visible space to param; 0.
 */
glong gtk_jarnel_set_whitespace_size(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_line_state:
 * @self: the widget
 * @param: the line, counted from 0
 *
 * The line state of line param (an integer lexers keep per line).
 */
glong gtk_jarnel_get_line_state(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_caret_line_visible:
 * @self: the widget
 * @param: non-zero to give the caret's line a background, 0 for none
 *
 * Gives the caret's line a background of its own when param is non-zero; 0.
 */
glong gtk_jarnel_set_caret_line_visible(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_caret_line_back:
 * @self: the widget
 * @param: the colour, packed as 0x00BBGGRR
 *
 * Sets the background colour of the caret's line to param; 0.
 */
glong gtk_jarnel_set_caret_line_back(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_auto_completion_set_separator:
 * @self: the widget
 * @param: the separator character, as its code
 *
 * Sets the character that separates the items of autocompletion lists to param; 0.
 */
glong gtk_jarnel_auto_completion_set_separator(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_auto_completion_set_cancel_at_start:
 * @self: the widget
 * @param: non-zero to close the list there, 0 to keep it
 *
 * Makes moving the caret before the list's start position close the list when param is non-zero; 0.
 */
glong gtk_jarnel_auto_completion_set_cancel_at_start(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_auto_completion_set_choose_single:
 * @self: the widget
 * @param: non-zero to insert a single item at once, 0 to show it
 *
 * Makes a list of one item be inserted at once, without being shown, when param is non-zero; 0.
 */
glong gtk_jarnel_auto_completion_set_choose_single(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_auto_completion_set_ignore_case:
 * @self: the widget
 * @param: non-zero to ignore case, 0 to match it
 *
 * Makes typed text match list items ignoring case when param is non-zero; 0.
 */
glong gtk_jarnel_auto_completion_set_ignore_case(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_auto_completion_set_auto_hide:
 * @self: the widget
 * @param: non-zero to close the list when nothing matches, 0 to keep it
 *
 * Makes the list close once no item matches when param is non-zero; 0.
 */
glong gtk_jarnel_auto_completion_set_auto_hide(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_auto_completion_set_drop_rest_of_word:
 * @self: the widget
 * @param: non-zero to delete the rest of the word, 0 to keep it
 *
 * Makes choosing an item delete the word characters after the caret when param is non-zero; 0.
 */
glong gtk_jarnel_auto_completion_set_drop_rest_of_word(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_auto_completion_set_type_separator:
 * @self: the widget
 * @param: the separator character, as its code
 *
 * Sets the character that separates an item from its image number to param; 0.
 */
glong gtk_jarnel_auto_completion_set_type_separator(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_auto_completion_set_max_width:
 * @self: the widget
 * @param: the width in characters, 0 for the longest item's
 *
 * Sets the widest an autocompletion list may be to param characters (0: as wide as its longest
 * item); 0.
 */
glong gtk_jarnel_auto_completion_set_max_width(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_auto_completion_set_max_height:
 * @self: the widget
 * @param: the number of rows
 *
 * Sets the number of rows an autocompletion list shows at most to param; 0.
 */
glong gtk_jarnel_auto_completion_set_max_height(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_indent:
 * @self: the widget
 * @param: the indent size in columns, 0 for the tab width
 *
 * Sets the indent size to param columns (0: the tab width); 0.
 */
glong gtk_jarnel_set_indent(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_use_tabs:
 * @self: the widget
 * @param: non-zero to indent with tabs and spaces, 0 with spaces only
 *
 * Makes indentation of tabs and spaces (param non-zero) or of spaces only; 0.
 */
glong gtk_jarnel_set_use_tabs(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_line_indentation:
 * @self: the widget
 * @param: the line, counted from 0
 *
 * The indentation of line param in columns.
 */
glong gtk_jarnel_get_line_indentation(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_line_indent_position:
 * @self: the widget
 * @param: the line, counted from 0
 *
 * The position after the indentation of line param.
 */
glong gtk_jarnel_get_line_indent_position(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_column:
 * @self: the widget
 * @param: the position, in bytes
 *
 * The column of position param, tabs expanded.
 */
glong gtk_jarnel_get_column(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_h_scroll_bar:
 * @self: the widget
 * @param: non-zero to show the scroll bar, 0 to hide it
 *
 * Shows the horizontal scroll bar when param is non-zero, else hides it; 0.
 */
glong gtk_jarnel_set_h_scroll_bar(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_indentation_guides:
 * @self: the widget
 * @param: how the guides are drawn, a GtkJarnelIndentView value
 *
 * Sets how indentation guides are drawn to param, a GtkJarnelIndentView value; 0.
 */
glong gtk_jarnel_set_indentation_guides(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_highlight_guide:
 * @self: the widget
 * @param: the guide's column, 0 for none
 *
 * Highlights the indentation guide at column param (0: none); 0.
 */
glong gtk_jarnel_set_highlight_guide(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_line_end_position:
 * @self: the widget
 * @param: the line, counted from 0
 *
 * The position at the end of line param, before its line end.
 */
glong gtk_jarnel_get_line_end_position(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_current_pos:
 * @self: the widget
 * @param: the caret's new position, in bytes
 *
 * Moves the caret to position param, keeping the anchor (so the text between becomes selected); 0.
 */
glong gtk_jarnel_set_current_pos(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_selection_start:
 * @self: the widget
 * @param: the selection's new start, in bytes
 *
 * Makes position param the selection's start: the anchor moves there, the caret stays unless it
 * would come before it; 0.
 */
glong gtk_jarnel_set_selection_start(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_selection_end:
 * @self: the widget
 * @param: the selection's new end, in bytes
 *
 * Makes position param the selection's end: the caret moves there, the anchor stays unless it would
 * come after it; 0.
 */
glong gtk_jarnel_set_selection_end(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_print_magnification:
 * @self: the widget
 * @param: the number of points added, which may be negative
 *
 * Adds param points to every style's size when printing; 0.
 */
glong gtk_jarnel_set_print_magnification(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_print_colour_mode:
 * @self: the widget
 * @param: how colours are printed, a GtkJarnelPrintOption value
 *
 * Sets how colours are printed to param, a GtkJarnelPrintOption value; 0.
 */
glong gtk_jarnel_set_print_colour_mode(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_hide_selection:
 * @self: the widget
 * @param: non-zero to draw the selection as unselected text, 0 to show it
 *
 * Draws the selection like unselected text when param is non-zero; 0.
 */
glong gtk_jarnel_hide_selection(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_line_from_position:
 * @self: the widget
 * @param: the position, in bytes
 *
 * The line that holds position param (0 for a negative position).
 */
glong gtk_jarnel_line_from_position(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_position_from_line:
 * @self: the widget
 * @param: the line, counted from 0; negative for the line of the selection's start
 *
 * The start of line param: -1 for a line beyond the line count; a negative param means the line of
 * the selection's start.
 */
glong gtk_jarnel_position_from_line(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_overtype:
 * @self: the widget
 * @param: non-zero to overwrite, 0 to insert
 *
 * Makes typing overwrite (param non-zero) or insert; 0.
 */
glong gtk_jarnel_set_overtype(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_caret_width:
 * @self: the widget
 * @param: the width in pixels, held to 0-3
 *
 * Sets the width of the line caret to param pixels, held to 0-3; 0.
 */
glong gtk_jarnel_set_caret_width(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_call_tip_set_back:
 * @self: the widget
 * @param: the colour, packed as 0x00BBGGRR
 *
 * Sets the call tip's background colour to param; 0.
 */
glong gtk_jarnel_call_tip_set_back(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_call_tip_set_fore:
 * @self: the widget
 * @param: the colour, packed as 0x00BBGGRR
 *
 * Sets the colour of the call tip's text to param; 0.
 */
glong gtk_jarnel_call_tip_set_fore(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_call_tip_set_fore_hlt:
 * @self: the widget
 * @param: the colour, packed as 0x00BBGGRR
 *
 * Sets the colour of the call tip's highlighted part to param; 0.
 */
glong gtk_jarnel_call_tip_set_fore_hlt(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_call_tip_use_style:
 * @self: the widget
 * @param: the width of a tab in pixels
 *
 * Draws call tips in the call-tip style, with tabs param pixels wide; 0.
 */
glong gtk_jarnel_call_tip_use_style(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_visible_from_doc_line:
 * @self: the widget
 * @param: the document line, counted from 0
 *
 * The display line that document line param starts at, hidden and wrapped lines counted.
 */
glong gtk_jarnel_visible_from_doc_line(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_doc_line_from_visible:
 * @self: the widget
 * @param: the display line, counted from 0
 *
 * The document line shown at display line param.
 */
glong gtk_jarnel_doc_line_from_visible(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_wrap_count:
 * @self: the widget
 * @param: the document line, counted from 0
 *
 * The number of display lines that document line param takes.
 */
glong gtk_jarnel_wrap_count(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_fold_level:
 * @self: the widget
 * @param: the line, counted from 0
 *
 * The fold level word of line param: the level in the low 12 bits (GtkJarnelFoldLevel BASE for
 * unindented text) with the WHITEFLAG and HEADERFLAG bits.
 */
glong gtk_jarnel_get_fold_level(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_fold_parent:
 * @self: the widget
 * @param: the line, counted from 0
 *
 * The fold header line that holds line param, or -1.
 */
glong gtk_jarnel_get_fold_parent(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_line_visible:
 * @self: the widget
 * @param: the line, counted from 0
 *
 * 1 when line param is shown (not in a contracted fold), else 0.
 */
glong gtk_jarnel_get_line_visible(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_fold_expanded:
 * @self: the widget
 * @param: the fold header line, counted from 0
 *
 * 1 when the fold of header line param is expanded, else 0.
 */
glong gtk_jarnel_get_fold_expanded(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_toggle_fold:
 * @self: the widget
 * @param: the fold header line, counted from 0
 *
 * Contracts the fold of header line param when it is expanded, else expands it; 0.
 */
glong gtk_jarnel_toggle_fold(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_ensure_visible:
 * @self: the widget
 * @param: the line, counted from 0
 *
 * Expands the folds that hide line param; 0.
 */
glong gtk_jarnel_ensure_visible(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_fold_flags:
 * @self: the widget
 * @param: how folds are drawn, GtkJarnelFoldFlag bits
 *
 * Sets how folds are drawn to param, GtkJarnelFoldFlag bits; 0.
 */
glong gtk_jarnel_set_fold_flags(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_ensure_visible_enforce_policy:
 * @self: the widget
 * @param: the line, counted from 0
 *
 * Expands the folds that hide line param and scrolls it into view by the visible policy; 0.
 */
glong gtk_jarnel_ensure_visible_enforce_policy(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_tab_indents:
 * @self: the widget
 * @param: non-zero for the tab key to indent, 0 to insert a tab
 *
 * Makes the tab key in indentation indent the line when param is non-zero; 0.
 */
glong gtk_jarnel_set_tab_indents(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_backspace_unindents:
 * @self: the widget
 * @param: non-zero for backspace to unindent, 0 to delete one character
 *
 * Makes the backspace key in indentation remove one indentation level when param is non-zero; 0.
 */
glong gtk_jarnel_set_backspace_unindents(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_mouse_dwell_time:
 * @self: the widget
 * @param: the time in milliseconds, 10000000 for never
 *
 * Sets the time the pointer must rest before a dwell is reported to param milliseconds (10000000:
 * never); 0.
 */
glong gtk_jarnel_set_mouse_dwell_time(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_wrap_mode:
 * @self: the widget
 * @param: how lines wrap, a GtkJarnelWrap value
 *
 * Sets how long lines wrap to param, a GtkJarnelWrap value (other values: no wrapping); 0.
 */
glong gtk_jarnel_set_wrap_mode(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_wrap_visual_flags:
 * @self: the widget
 * @param: the marks, GtkJarnelWrapVisualFlag bits
 *
 * Sets the marks drawn at wrapped lines to param, GtkJarnelWrapVisualFlag bits; 0.
 */
glong gtk_jarnel_set_wrap_visual_flags(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_wrap_visual_flags_location:
 * @self: the widget
 * @param: where the marks stand, GtkJarnelWrapVisualLocation bits
 *
 * Sets where the wrap marks stand to param, GtkJarnelWrapVisualLocation bits; 0.
 */
glong gtk_jarnel_set_wrap_visual_flags_location(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_wrap_start_indent:
 * @self: the widget
 * @param: the indent, in average character widths
 *
 * Indents the display lines that continue a wrapped line by param average character widths; 0.
 */
glong gtk_jarnel_set_wrap_start_indent(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_wrap_indent_mode:
 * @self: the widget
 * @param: the indent mode, a GtkJarnelWrapIndentMode value
 *
 * Sets how continuation lines are indented to param, a GtkJarnelWrapIndentMode value; 0.
 */
glong gtk_jarnel_set_wrap_indent_mode(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_layout_cache:
 * @self: the widget
 * @param: the layouts kept, a GtkJarnelLineCache value
 *
 * Sets which line layouts are kept between draws to param, a GtkJarnelLineCache value; 0.
 */
glong gtk_jarnel_set_layout_cache(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_scroll_width:
 * @self: the widget
 * @param: the width in pixels; 0 is ignored
 *
 * Sets the width the horizontal scroll bar covers to param pixels (0 is ignored); 0.
 */
glong gtk_jarnel_set_scroll_width(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_scroll_width_tracking:
 * @self: the widget
 * @param: non-zero to grow the width to the widest line drawn, 0 to keep it
 *
 * Makes the scroll width grow to the widest line drawn when param is non-zero; 0.
 */
glong gtk_jarnel_set_scroll_width_tracking(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_end_at_last_line:
 * @self: the widget
 * @param: 1 to stop at the last line, 0 to allow one page more
 *
 * Stops scrolling with the last line at the bottom (param 1) or lets it go one page further (0); 0.
 */
glong gtk_jarnel_set_end_at_last_line(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_text_height:
 * @self: the widget
 * @param: the line, counted from 0
 *
 * The height in pixels of line param (the same for every line).
 */
glong gtk_jarnel_text_height(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_vscrollbar:
 * @self: the widget
 * @param: non-zero to show the scroll bar, 0 to hide it
 *
 * Shows the vertical scroll bar when param is non-zero, else hides it; 0.
 */
glong gtk_jarnel_set_vscrollbar(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_two_phase_draw:
 * @self: the widget
 * @param: non-zero to draw backgrounds first, 0 to draw each run whole
 *
 * Draws a line's backgrounds before its text when param is non-zero; 0.
 */
glong gtk_jarnel_set_two_phase_draw(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_font_quality:
 * @self: the widget
 * @param: the anti-aliasing, a GtkJarnelFontQuality value
 *
 * Sets the anti-aliasing asked for fonts to param, a GtkJarnelFontQuality value; 0.
 */
glong gtk_jarnel_set_font_quality(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_first_visible_line:
 * @self: the widget
 * @param: the display line, counted from 0
 *
 * Scrolls so that display line param is at the top of the view; 0.
 */
glong gtk_jarnel_set_first_visible_line(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_multi_paste:
 * @self: the widget
 * @param: the paste mode, a GtkJarnelMultiPaste value
 *
 * Sets whether pasting into several selections pastes into all of them to param, a
 * GtkJarnelMultiPaste value; 0.
 */
glong gtk_jarnel_set_multi_paste(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_lines_split:
 * @self: the widget
 * @param: the widest a line may be, in pixels; 0 for the view's width
 *
 * Splits the lines of the target range so that none is wider than param pixels (0: the view's
 * width); 0.
 */
glong gtk_jarnel_lines_split(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_line_length:
 * @self: the widget
 * @param: the line, counted from 0
 *
 * The length of line param in bytes, its line end included (0 outside the document).
 */
glong gtk_jarnel_line_length(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_brace_bad_light:
 * @self: the widget
 * @param: the brace's position in bytes, or -1 for none
 *
 * Draws the brace at position param in the bad-brace style (-1: none); 0.
 */
glong gtk_jarnel_brace_bad_light(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_brace_match:
 * @self: the widget
 * @param: the brace's position, in bytes
 *
 * The position of the brace that matches the one at position param, or -1.
 */
glong gtk_jarnel_brace_match(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_view_eol:
 * @self: the widget
 * @param: non-zero to show line ends, 0 to hide them
 *
 * Draws line ends as visible marks when param is non-zero; 0.
 */
glong gtk_jarnel_set_view_eol(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_mod_event_mask:
 * @self: the widget
 * @param: the changes to report, GtkJarnelModificationFlags bits
 *
 * Reports only the document changes of param, GtkJarnelModificationFlags bits; 0.
 */
glong gtk_jarnel_set_mod_event_mask(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_edge_column:
 * @self: the widget
 * @param: the column, counted from 0
 *
 * Marks long lines from column param; 0.
 */
glong gtk_jarnel_set_edge_column(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_edge_mode:
 * @self: the widget
 * @param: how long lines are marked, a GtkJarnelEdgeVisualStyle value
 *
 * Sets how long lines are marked to param, a GtkJarnelEdgeVisualStyle value; 0.
 */
glong gtk_jarnel_set_edge_mode(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_edge_colour:
 * @self: the widget
 * @param: the colour, packed as 0x00BBGGRR
 *
 * Sets the colour of the long-line mark to param; 0.
 */
glong gtk_jarnel_set_edge_colour(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_use_pop_up:
 * @self: the widget
 * @param: non-zero to allow the context menu, 0 to suppress it
 *
 * Allows the context menu on a right click when param is non-zero; 0.
 */
glong gtk_jarnel_use_pop_up(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_zoom:
 * @self: the widget
 * @param: the number of points added, which may be negative
 *
 * Sets the zoom level to param points added to every style's size; 0.
 */
glong gtk_jarnel_set_zoom(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_focus:
 * @self: the widget
 * @param: non-zero when the editor has the focus, 0 when it has lost it
 *
 * Tells the editor that it has (param non-zero) or has lost the keyboard focus; 0.
 */
glong gtk_jarnel_set_focus(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_status:
 * @self: the widget
 * @param: the status, a GtkJarnelStatus value; 0 clears it
 *
 * Sets the error status to param, a GtkJarnelStatus value (0 clears it); 0.
 */
glong gtk_jarnel_set_status(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_mouse_down_captures:
 * @self: the widget
 * @param: non-zero to capture the pointer, 0 not to
 *
 * Makes pressing a button in the view capture the pointer until the release when param is non-zero;
 * 0.
 */
glong gtk_jarnel_set_mouse_down_captures(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_cursor:
 * @self: the widget
 * @param: the pointer shape, a GtkJarnelCursorShape value, or -1 for the normal shapes
 *
 * Forces the pointer shape over the text to param, a GtkJarnelCursorShape value (-1: the normal
 * shapes); 0.
 */
glong gtk_jarnel_set_cursor(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_control_char_symbol:
 * @self: the widget
 * @param: the character's code; below 32 control characters show their mnemonic
 *
 * Draws control characters as the character param (below 32: as their mnemonic); 0.
 */
glong gtk_jarnel_set_control_char_symbol(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_x_offset:
 * @self: the widget
 * @param: the horizontal scroll offset, in pixels
 *
 * Scrolls horizontally to param pixels; 0.
 */
glong gtk_jarnel_set_x_offset(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_print_wrap_mode:
 * @self: the widget
 * @param: GTK_JARNEL_WRAP_WORD to wrap, any other value for no wrapping
 *
 * Sets how long lines wrap when printing to param (GTK_JARNEL_WRAP_WORD, anything else no
 * wrapping); 0.
 */
glong gtk_jarnel_set_print_wrap_mode(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_hotspot_active_underline:
 * @self: the widget
 * @param: non-zero to underline, 0 not to
 *
 * Underlines an active hotspot when param is non-zero; 0.
 */
glong gtk_jarnel_set_hotspot_active_underline(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_hotspot_single_line:
 * @self: the widget
 * @param: non-zero to stop hotspots at line ends, 0 to let them run on
 *
 * Makes hotspots stop at line ends when param is non-zero; 0.
 */
glong gtk_jarnel_set_hotspot_single_line(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_position_before:
 * @self: the widget
 * @param: the position, in bytes
 *
 * The position of the character before position param, moving over a whole multi-byte character.
 */
glong gtk_jarnel_position_before(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_position_after:
 * @self: the widget
 * @param: the position, in bytes
 *
 * The position of the character after position param, moving over a whole multi-byte character.
 */
glong gtk_jarnel_position_after(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_selection_mode:
 * @self: the widget
 * @param: the mode, a GtkJarnelSelectionMode value
 *
 * Sets the selection mode to param, a GtkJarnelSelectionMode value; caret moves then extend a
 * selection of that kind until the mode is set again or cancelled.  Answers the mode in force.
 */
glong gtk_jarnel_set_selection_mode(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_line_sel_start_position:
 * @self: the widget
 * @param: the line, counted from 0
 *
 * The position where the selection starts on line param, or -1 when the line has none selected.
 */
glong gtk_jarnel_get_line_sel_start_position(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_line_sel_end_position:
 * @self: the widget
 * @param: the line, counted from 0
 *
 * The position where the selection ends on line param, or -1 when the line has none selected.
 */
glong gtk_jarnel_get_line_sel_end_position(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_caret_sticky:
 * @self: the widget
 * @param: the behaviour, a GtkJarnelCaretSticky value
 *
 * Sets how the caret keeps its column on vertical moves to param, a GtkJarnelCaretSticky value
 * (above 2 is ignored); 0.
 */
glong gtk_jarnel_set_caret_sticky(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_paste_convert_endings:
 * @self: the widget
 * @param: non-zero to convert line ends, 0 to paste them unchanged
 *
 * Converts pasted line ends to the document's end-of-line mode when param is non-zero; 0.
 */
glong gtk_jarnel_set_paste_convert_endings(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_caret_line_back_alpha:
 * @self: the widget
 * @param: the alpha, 0 (transparent) to 255, or 256 for opaque drawing
 *
 * Sets the alpha of the caret line's background to param (0-255, 256 for opaque drawing); 0.
 */
glong gtk_jarnel_set_caret_line_back_alpha(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_caret_style:
 * @self: the widget
 * @param: the shape, a GtkJarnelCaretStyle value
 *
 * Sets the caret's shape to param, a GtkJarnelCaretStyle value (above 2: the line caret); 0.
 */
glong gtk_jarnel_set_caret_style(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_indicator_current:
 * @self: the widget
 * @param: the indicator's number (0-31)
 *
 * Makes indicator param (0-31) the one that filling and clearing ranges work on; 0.
 */
glong gtk_jarnel_set_indicator_current(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_indicator_value:
 * @self: the widget
 * @param: the value filled with
 *
 * Sets the value that gtk_jarnel_indicator_fill_range() fills with to param; 0.
 */
glong gtk_jarnel_set_indicator_value(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_indicator_all_on_for:
 * @self: the widget
 * @param: the position, in bytes
 *
 * The indicators with a value at position param, as a bit mask with bit n for indicator n.
 */
glong gtk_jarnel_indicator_all_on_for(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_position_cache:
 * @self: the widget
 * @param: the number of cache entries
 *
 * Sets the number of entries of the cache of measured text runs to param; 0.
 */
glong gtk_jarnel_set_position_cache(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_keys_unicode:
 * @self: the widget
 * @param: non-zero to take keys as Unicode characters, 0 not to
 *
 * Takes keys as Unicode characters when param is non-zero; 0.
 */
glong gtk_jarnel_set_keys_unicode(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_indic_get_alpha:
 * @self: the widget
 * @param: the indicator's number (0-31)
 *
 * The fill alpha (0-255) of indicator param (0-31).
 */
glong gtk_jarnel_indic_get_alpha(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_extra_ascent:
 * @self: the widget
 * @param: the extra height in pixels, which may be negative
 *
 * Adds param pixels above the text of every line; 0.
 */
glong gtk_jarnel_set_extra_ascent(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_extra_descent:
 * @self: the widget
 * @param: the extra height in pixels, which may be negative
 *
 * Adds param pixels below the text of every line; 0.
 */
glong gtk_jarnel_set_extra_descent(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_marker_symbol_defined:
 * @self: the widget
 * @param: the marker's number (0-31)
 *
 * The symbol of marker param (0-31): a GtkJarnelMarkerSymbol value.
 */
glong gtk_jarnel_marker_symbol_defined(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_margin_get_style:
 * @self: the widget
 * @param: the line, counted from 0
 *
 * The style of the margin text of line param.
 */
glong gtk_jarnel_margin_get_style(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_margin_set_style_offset:
 * @self: the widget
 * @param: the number added to the style numbers
 *
 * Sets the number added to the styles of margin texts to param; 0.
 */
glong gtk_jarnel_margin_set_style_offset(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_annotation_get_style:
 * @self: the widget
 * @param: the line, counted from 0
 *
 * The style of the annotation of line param.
 */
glong gtk_jarnel_annotation_get_style(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_annotation_get_lines:
 * @self: the widget
 * @param: the line, counted from 0
 *
 * The number of lines the annotation of line param takes.
 */
glong gtk_jarnel_annotation_get_lines(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_annotation_set_visible:
 * @self: the widget
 * @param: how annotations are shown, a GtkJarnelAnnotationVisible value
 *
 * Sets how annotations are shown to param, a GtkJarnelAnnotationVisible value; 0.
 */
glong gtk_jarnel_annotation_set_visible(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_annotation_set_style_offset:
 * @self: the widget
 * @param: the number added to the style numbers
 *
 * Sets the number added to the styles of annotations to param; 0.
 */
glong gtk_jarnel_annotation_set_style_offset(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_multiple_selection:
 * @self: the widget
 * @param: non-zero to add selections, 0 to replace the selection
 *
 * Makes a control-click add a selection instead of replacing it when param is non-zero; 0.
 */
glong gtk_jarnel_set_multiple_selection(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_additional_selection_typing:
 * @self: the widget
 * @param: non-zero to type into every selection, 0 into the main one only
 *
 * Makes typing go into every selection when param is non-zero; 0.
 */
glong gtk_jarnel_set_additional_selection_typing(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_additional_carets_blink:
 * @self: the widget
 * @param: non-zero to make them blink, 0 not to
 *
 * Makes the additional carets blink when param is non-zero; 0.
 */
glong gtk_jarnel_set_additional_carets_blink(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_additional_carets_visible:
 * @self: the widget
 * @param: non-zero to draw them, 0 to hide them
 *
 * Draws the additional carets when param is non-zero; 0.
 */
glong gtk_jarnel_set_additional_carets_visible(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_main_selection:
 * @self: the widget
 * @param: the selection range's index, counted from 0
 *
 * Makes selection range param the main one; 0.
 */
glong gtk_jarnel_set_main_selection(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_selection_n_caret:
 * @self: the widget
 * @param: the selection range's index, counted from 0
 *
 * The caret position of selection range param.
 */
glong gtk_jarnel_get_selection_n_caret(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_selection_n_anchor:
 * @self: the widget
 * @param: the selection range's index, counted from 0
 *
 * The anchor position of selection range param.
 */
glong gtk_jarnel_get_selection_n_anchor(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_selection_n_caret_virtual_space:
 * @self: the widget
 * @param: the selection range's index, counted from 0
 *
 * The virtual space, in columns past the line end, of the caret of selection range param.
 */
glong gtk_jarnel_get_selection_n_caret_virtual_space(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_selection_n_anchor_virtual_space:
 * @self: the widget
 * @param: the selection range's index, counted from 0
 *
 * The virtual space, in columns past the line end, of the anchor of selection range param.
 */
glong gtk_jarnel_get_selection_n_anchor_virtual_space(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_selection_n_start:
 * @self: the widget
 * @param: the selection range's index, counted from 0
 *
 * The start (the lesser end) of selection range param.
 */
glong gtk_jarnel_get_selection_n_start(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_selection_n_end:
 * @self: the widget
 * @param: the selection range's index, counted from 0
 *
 * The end (the greater end) of selection range param.
 */
glong gtk_jarnel_get_selection_n_end(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_rectangular_selection_caret:
 * @self: the widget
 * @param: the caret's position, in bytes
 *
 * Makes the selection rectangular, with its caret at position param; 0.
 */
glong gtk_jarnel_set_rectangular_selection_caret(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_rectangular_selection_anchor:
 * @self: the widget
 * @param: the anchor's position, in bytes
 *
 * Makes the selection rectangular, with its anchor at position param; 0.
 */
glong gtk_jarnel_set_rectangular_selection_anchor(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_rectangular_selection_caret_virtual_space:
 * @self: the widget
 * @param: the columns past the line end
 *
 * Makes the selection rectangular, with its caret param columns past the line end; 0.
 */
glong gtk_jarnel_set_rectangular_selection_caret_virtual_space(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_rectangular_selection_anchor_virtual_space:
 * @self: the widget
 * @param: the columns past the line end
 *
 * Makes the selection rectangular, with its anchor param columns past the line end; 0.
 */
glong gtk_jarnel_set_rectangular_selection_anchor_virtual_space(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_virtual_space_options:
 * @self: the widget
 * @param: where virtual space is allowed, GtkJarnelVirtualSpace bits
 *
 * Sets where the caret may go past line ends to param, GtkJarnelVirtualSpace bits; 0.
 */
glong gtk_jarnel_set_virtual_space_options(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_rectangular_selection_modifier:
 * @self: the widget
 * @param: the modifier, a GtkJarnelKeyMod value
 *
 * Sets the key modifier that makes a mouse selection rectangular to param, a GtkJarnelKeyMod value;
 * 0.
 */
glong gtk_jarnel_set_rectangular_selection_modifier(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_additional_sel_fore:
 * @self: the widget
 * @param: the colour, packed as 0x00BBGGRR
 *
 * Sets the text colour of the additional selections to param; 0.
 */
glong gtk_jarnel_set_additional_sel_fore(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_additional_sel_back:
 * @self: the widget
 * @param: the colour, packed as 0x00BBGGRR
 *
 * Sets the background colour of the additional selections to param; 0.
 */
glong gtk_jarnel_set_additional_sel_back(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_additional_sel_alpha:
 * @self: the widget
 * @param: the alpha, 0 (transparent) to 255, or 256 for opaque drawing
 *
 * Sets the alpha of the additional selections' background to param (0-255, 256 for opaque drawing);
 * 0.
 */
glong gtk_jarnel_set_additional_sel_alpha(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_additional_caret_fore:
 * @self: the widget
 * @param: the colour, packed as 0x00BBGGRR
 *
 * Sets the colour of the additional carets to param; 0.
 */
glong gtk_jarnel_set_additional_caret_fore(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_get_lexer_property_int:
 * @self: the widget
 * @param: (type utf8) (transfer none): the property's name
 *
 * The value of the lexer property named by the string param, read as an integer after its
 * $(name) references are expanded; 0 when it is not set.
 *
 * Returns: the value, or 0
 */
glong gtk_jarnel_get_lexer_property_int(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_set_case_sensitive_behaviour:
 * @self: the widget
 * @param: the behaviour, a GtkJarnelCaseSensitiveBehaviour value
 *
 * Sets whether autocompletion matches respect case to param, a GtkJarnelCaseSensitiveBehaviour
 * value; 0.
 */
glong gtk_jarnel_set_case_sensitive_behaviour(GtkJarnel *self, gulong param);

/**
 * gtk_jarnel_position_from_point:
 * @self: the widget
 * @x: the x in pixels, relative to the view
 * @y: the y in pixels, relative to the view
 *
 * The document position nearest to the point (@x, @y), in pixels relative to the view;
 * never -1.
 */
glong gtk_jarnel_position_from_point(GtkJarnel *self, gulong x, glong y);

/**
 * gtk_jarnel_position_from_point_close:
 * @self: the widget
 * @x: the x in pixels, relative to the view
 * @y: the y in pixels, relative to the view
 *
 * The document position at the point (@x, @y), in pixels relative to the view, or -1 when
 * the point is not close to text.
 */
glong gtk_jarnel_position_from_point_close(GtkJarnel *self, gulong x, glong y);

/**
 * gtk_jarnel_get_cur_line: (skip)
 * @self: the widget
 * @size: the buffer's size in bytes
 * @buffer: a pointer to the buffer filled, or 0 to ask the size
 *
 * Copies the caret's line into the buffer @buffer of @size bytes (at most @size - 1 bytes and a
 * NUL) and answers the caret's offset in the line.  With a null buffer, answers the line's length
 * with its line end, plus 1.
 */
glong gtk_jarnel_get_cur_line(GtkJarnel *self, gulong size, glong buffer);

/**
 * gtk_jarnel_start_styling:
 * @self: the widget
 * @position: the position styling starts at, in bytes
 * @mask: the mask of the style bits that change
 *
 * Starts styling at position @position; only the style bits of the mask @mask change.  0.
 */
glong gtk_jarnel_start_styling(GtkJarnel *self, gulong position, glong mask);

/**
 * gtk_jarnel_set_styling:
 * @self: the widget
 * @length: the number of bytes to style
 * @style: the style number
 *
 * Styles the next @length bytes from the styling position with style @style and moves the styling
 * position past them; 0.
 */
glong gtk_jarnel_set_styling(GtkJarnel *self, gulong length, glong style);

/**
 * gtk_jarnel_marker_define:
 * @self: the widget
 * @marker: the marker's number (0-31)
 * @symbol: the symbol, a GtkJarnelMarkerSymbol value
 *
 * Sets the symbol of marker @marker (0-31) to @symbol, a GtkJarnelMarkerSymbol value; 0.
 */
glong gtk_jarnel_marker_define(GtkJarnel *self, gulong marker, glong symbol);

/**
 * gtk_jarnel_marker_set_fore:
 * @self: the widget
 * @marker: the marker's number (0-31)
 * @colour: the colour, packed as 0x00BBGGRR
 *
 * Sets the foreground (outline) colour of marker @marker to @colour; 0.
 */
glong gtk_jarnel_marker_set_fore(GtkJarnel *self, gulong marker, glong colour);

/**
 * gtk_jarnel_marker_set_back:
 * @self: the widget
 * @marker: the marker's number (0-31)
 * @colour: the colour, packed as 0x00BBGGRR
 *
 * Sets the background (fill) colour of marker @marker to @colour; 0.
 */
glong gtk_jarnel_marker_set_back(GtkJarnel *self, gulong marker, glong colour);

/**
 * gtk_jarnel_marker_add:
 * @self: the widget
 * @line: the line, counted from 0
 * @marker: the marker's number (0-31)
 *
 * Adds marker @marker (0-31) to line @line; answers the new marker's handle, or -1 when it could
 * not be added.
 */
glong gtk_jarnel_marker_add(GtkJarnel *self, gulong line, glong marker);

/**
 * gtk_jarnel_marker_delete:
 * @self: the widget
 * @line: the line, counted from 0
 * @marker: the marker's number (0-31), or -1 for every marker
 *
 * Deletes marker @marker from line @line; 0.
 */
glong gtk_jarnel_marker_delete(GtkJarnel *self, gulong line, glong marker);

/**
 * gtk_jarnel_marker_next:
 * @self: the widget
 * @line: the line the search starts at, counted from 0
 * @mask: the markers looked for, bit n for marker n
 *
 * The first line from line @line on that has a marker of the mask @mask, or -1.
 */
glong gtk_jarnel_marker_next(GtkJarnel *self, gulong line, glong mask);

/**
 * gtk_jarnel_marker_previous:
 * @self: the widget
 * @line: the line the search starts at, counted from 0
 * @mask: the markers looked for, bit n for marker n
 *
 * The first line from line @line back to line 0 that has a marker of the mask @mask, or -1.
 */
glong gtk_jarnel_marker_previous(GtkJarnel *self, gulong line, glong mask);

/**
 * gtk_jarnel_marker_define_pixmap: (skip)
 * @self: the widget
 * @marker: the marker
 * @xpm: (type utf8) (transfer none): the XPM image
 *
 * Makes marker @marker draw the XPM image in the string @xpm (the editor copies it); 0.
 *
 * Returns: 0
 */
glong gtk_jarnel_marker_define_pixmap(GtkJarnel *self, gulong marker, glong xpm);

/**
 * gtk_jarnel_marker_add_set:
 * @self: the widget
 * @line: the line, counted from 0
 * @markers: the markers to add, bit n for marker n
 *
 * Adds to line @line every marker whose bit is set in @markers; 0.
 */
glong gtk_jarnel_marker_add_set(GtkJarnel *self, gulong line, glong markers);

/**
 * gtk_jarnel_marker_set_alpha:
 * @self: the widget
 * @marker: the marker's number (0-31)
 * @alpha: the alpha, 0 (transparent) to 255, or 256 for opaque drawing
 *
 * Sets the alpha (0-255, 256 for opaque drawing) of background marker @marker to @alpha; 0.
 */
glong gtk_jarnel_marker_set_alpha(GtkJarnel *self, gulong marker, glong alpha);

/**
 * gtk_jarnel_set_margin_type:
 * @self: the widget
 * @margin: the margin's number (0-4)
 * @margin_type: the type, a GtkJarnelMarginType value
 *
 * Sets the type of margin @margin (0-4) to @margin_type, a GtkJarnelMarginType value; 0.
 */
glong gtk_jarnel_set_margin_type(GtkJarnel *self, gulong margin, glong margin_type);

/**
 * gtk_jarnel_set_margin_width_n:
 * @self: the widget
 * @margin: the margin's number (0-4)
 * @width: the width in pixels, 0 to hide the margin
 *
 * Sets the width of margin @margin (0-4) to @width pixels (0 hides it); 0.
 */
glong gtk_jarnel_set_margin_width_n(GtkJarnel *self, gulong margin, glong width);

/**
 * gtk_jarnel_set_margin_mask:
 * @self: the widget
 * @margin: the margin's number (0-4)
 * @mask: the markers drawn in it, bit n for marker n
 *
 * Sets the marker mask of margin @margin (0-4) to @mask: bit n shows marker n in it; 0.
 */
glong gtk_jarnel_set_margin_mask(GtkJarnel *self, gulong margin, glong mask);

/**
 * gtk_jarnel_set_margin_sensitive:
 * @self: the widget
 * @margin: the margin's number (0-4)
 * @sensitive: non-zero to report clicks, 0 not to
 *
 * Makes clicks in margin @margin (0-4) be reported when @sensitive is non-zero; 0.
 */
glong gtk_jarnel_set_margin_sensitive(GtkJarnel *self, gulong margin, glong sensitive);

/**
 * gtk_jarnel_set_sel_fore:
 * @self: the widget
 * @use_colour: non-zero to use the colour @colour, 0 for the text's own colour
 * @colour: the colour, packed as 0x00BBGGRR
 *
 * With @use_colour non-zero, draws selected text in colour @colour (additional selections too); with 0,
 * in its own colour.  0.
 */
glong gtk_jarnel_set_sel_fore(GtkJarnel *self, gulong use_colour, glong colour);

/**
 * gtk_jarnel_set_sel_back:
 * @self: the widget
 * @use_colour: non-zero to use the colour @colour, 0 for no background of its own
 * @colour: the colour, packed as 0x00BBGGRR
 *
 * With @use_colour non-zero, gives the selection the background colour @colour (additional selections
 * too); with 0, none of its own.  0.
 */
glong gtk_jarnel_set_sel_back(GtkJarnel *self, gulong use_colour, glong colour);

/**
 * gtk_jarnel_assign_cmd_key:
 * @self: the widget
 * @key: the key: its key code in the low 16 bits, GtkJarnelKeyMod modifiers in the high 16
 * @command: the number of the command message the key runs
 *
 * Binds the key @key (key code in the low 16 bits, GtkJarnelKeyMod modifiers in the high 16) to
 * the command message @command; 0.
 */
glong gtk_jarnel_assign_cmd_key(GtkJarnel *self, gulong key, glong command);

/**
 * gtk_jarnel_set_styling_ex:
 * @self: the widget
 * @length: the number of bytes to style
 * @styles: a pointer to @length style bytes, read during the call only
 *
 * Styles the next @length bytes from the styling position with the styles @styles (one byte each,
 * read during the call); 0.
 */
glong gtk_jarnel_set_styling_ex(GtkJarnel *self, gulong length, glong styles);

/**
 * gtk_jarnel_indic_set_style:
 * @self: the widget
 * @indicator: the indicator's number (0-31)
 * @style: the style, a GtkJarnelIndicatorStyle value
 *
 * Sets the style of indicator @indicator (0-31) to @style, a GtkJarnelIndicatorStyle value; 0.
 */
glong gtk_jarnel_indic_set_style(GtkJarnel *self, gulong indicator, glong style);

/**
 * gtk_jarnel_indic_set_fore:
 * @self: the widget
 * @indicator: the indicator's number (0-31)
 * @colour: the colour, packed as 0x00BBGGRR
 *
 * Sets the colour of indicator @indicator (0-31) to @colour; 0.
 */
glong gtk_jarnel_indic_set_fore(GtkJarnel *self, gulong indicator, glong colour);

/**
 * gtk_jarnel_indic_set_under:
 * @self: the widget
 * @indicator: the indicator's number (0-31)
 * @under: non-zero to draw it under the text, 0 over it
 *
 * Draws indicator @indicator (0-31) under the text when @under is non-zero; 0.
 */
glong gtk_jarnel_indic_set_under(GtkJarnel *self, gulong indicator, glong under);

/**
 * gtk_jarnel_set_whitespace_fore:
 * @self: the widget
 * @use_colour: non-zero to use the colour @colour, 0 for the style's colour
 * @colour: the colour, packed as 0x00BBGGRR
 *
 * With @use_colour non-zero, draws visible blanks in colour @colour; with 0, in their style's colour. 0.
 */
glong gtk_jarnel_set_whitespace_fore(GtkJarnel *self, gulong use_colour, glong colour);

/**
 * gtk_jarnel_set_whitespace_back:
 * @self: the widget
 * @use_colour: non-zero to use the colour @colour, 0 for the style's background
 * @colour: the colour, packed as 0x00BBGGRR
 *
 * With @use_colour non-zero, gives visible blanks the background colour @colour; with 0, their style's.
 * 0.
 */
glong gtk_jarnel_set_whitespace_back(GtkJarnel *self, gulong use_colour, glong colour);

/**
 * gtk_jarnel_set_line_state:
 * @self: the widget
 * @line: the line, counted from 0
 * @state: the new line state
 *
 * Sets the line state of line @line to @state; answers the previous state.
 */
glong gtk_jarnel_set_line_state(GtkJarnel *self, gulong line, glong state);

/**
 * gtk_jarnel_auto_completion_show:
 * @self: the widget
 * @typed: the number of characters typed
 * @items: (type utf8) (transfer none): the list's items
 *
 * Shows the autocompletion list of the string @items (items separated by the separator
 * character) for the @typed characters already typed before the caret; 0.
 *
 * Returns: 0
 */
glong gtk_jarnel_auto_completion_show(GtkJarnel *self, gulong typed, glong items);

/**
 * gtk_jarnel_user_list_show:
 * @self: the widget
 * @list_id: the list's number
 * @items: (type utf8) (transfer none): the list's items
 *
 * Shows the list of the string @items as user list number @list_id; choosing an item is
 * reported with the list's number, and nothing is inserted.  0.
 *
 * Returns: 0
 */
glong gtk_jarnel_user_list_show(GtkJarnel *self, gulong list_id, glong items);

/**
 * gtk_jarnel_register_image: (skip)
 * @self: the widget
 * @image: the image's number
 * @xpm: (type utf8) (transfer none): the XPM image
 *
 * Registers the XPM image in the string @xpm as image number @image for list items (the editor
 * copies it); 0.
 *
 * Returns: 0
 */
glong gtk_jarnel_register_image(GtkJarnel *self, gulong image, glong xpm);

/**
 * gtk_jarnel_set_line_indentation:
 * @self: the widget
 * @line: the line, counted from 0
 * @indentation: the indentation in columns
 *
 * Sets the indentation of line @line to @indentation columns; 0.
 */
glong gtk_jarnel_set_line_indentation(GtkJarnel *self, gulong line, glong indentation);

/**
 * gtk_jarnel_format_range: (skip)
 * @self: the widget
 * @draw: non-zero to draw the page, 0 to measure it only
 * @range: a pointer to the range record laid out
 *
 * Lays out one page of the range record @range for printing, drawing it when @draw is non-zero;
 * answers the first position of the next page.
 */
glong gtk_jarnel_format_range(GtkJarnel *self, gulong draw, glong range);

/**
 * gtk_jarnel_set_sel:
 * @self: the widget
 * @anchor: the anchor's position in bytes, negative for the caret's
 * @caret: the caret's position in bytes, negative for the document's end
 *
 * Selects from the anchor @anchor to the caret @caret (a negative caret means the document end, a
 * negative anchor the caret) and scrolls the caret into view; 0.
 */
glong gtk_jarnel_set_sel(GtkJarnel *self, gulong anchor, glong caret);

/**
 * gtk_jarnel_line_scroll:
 * @self: the widget
 * @columns: the columns to scroll by, negative to the left
 * @lines: the lines to scroll by, negative upwards
 *
 * Scrolls the view by @columns columns and @lines lines; answers 1.
 */
glong gtk_jarnel_line_scroll(GtkJarnel *self, gulong columns, glong lines);

/**
 * gtk_jarnel_call_tip_show:
 * @self: the widget
 * @position: the position
 * @text: (type utf8) (transfer none): the call tip's text
 *
 * Shows a call tip with the string @text (copied) next to position @position; 0.
 *
 * Returns: 0
 */
glong gtk_jarnel_call_tip_show(GtkJarnel *self, gulong position, glong text);

/**
 * gtk_jarnel_call_tip_set_hlt:
 * @self: the widget
 * @start: the offset in bytes of the first highlighted character of the tip's text
 * @end: the offset in bytes after the last highlighted character
 *
 * Highlights the characters from offset @start up to @end of the call tip's text; 0.
 */
glong gtk_jarnel_call_tip_set_hlt(GtkJarnel *self, gulong start, glong end);

/**
 * gtk_jarnel_set_fold_level:
 * @self: the widget
 * @line: the line, counted from 0
 * @level: the fold level word, as gtk_jarnel_get_fold_level() answers it
 *
 * Sets the fold level word of line @line to @level (see gtk_jarnel_get_fold_level()); answers the
 * previous level.
 */
glong gtk_jarnel_set_fold_level(GtkJarnel *self, gulong line, glong level);

/**
 * gtk_jarnel_get_last_child:
 * @self: the widget
 * @line: the fold header line, counted from 0
 * @level: the level taken for it, or -1 for the line's own level
 *
 * The last line of the fold that header line @line opens, taking @level as its level (-1: the
 * line's own level).
 */
glong gtk_jarnel_get_last_child(GtkJarnel *self, gulong line, glong level);

/**
 * gtk_jarnel_show_lines:
 * @self: the widget
 * @first_line: the first line, counted from 0
 * @last_line: the last line, counted from 0
 *
 * Shows the lines from @first_line to @last_line; 0.
 */
glong gtk_jarnel_show_lines(GtkJarnel *self, gulong first_line, glong last_line);

/**
 * gtk_jarnel_hide_lines:
 * @self: the widget
 * @first_line: the first line, counted from 0
 * @last_line: the last line, counted from 0
 *
 * Hides the lines from @first_line to @last_line (line 0 cannot be hidden); 0.
 */
glong gtk_jarnel_hide_lines(GtkJarnel *self, gulong first_line, glong last_line);

/**
 * gtk_jarnel_set_fold_expanded:
 * @self: the widget
 * @line: the fold header line, counted from 0
 * @expanded: non-zero for expanded, 0 for contracted
 *
 * Marks the fold of header line @line expanded (@expanded non-zero) or contracted, without showing or
 * hiding lines; 0.
 */
glong gtk_jarnel_set_fold_expanded(GtkJarnel *self, gulong line, glong expanded);

/**
 * gtk_jarnel_word_start_position:
 * @self: the widget
 * @position: the position, in bytes
 * @only_word_characters: non-zero to count word characters only
 *
 * The start of the word around position @position; with @only_word_characters non-zero only word characters count,
 * else a run of blanks or punctuation counts as a word too.
 */
glong gtk_jarnel_word_start_position(GtkJarnel *self, gulong position, glong only_word_characters);

/**
 * gtk_jarnel_word_end_position:
 * @self: the widget
 * @position: the position, in bytes
 * @only_word_characters: non-zero to count word characters only
 *
 * The end of the word around position @position; @only_word_characters as for gtk_jarnel_word_start_position().
 */
glong gtk_jarnel_word_end_position(GtkJarnel *self, gulong position, glong only_word_characters);

/**
 * gtk_jarnel_text_width:
 * @self: the widget
 * @style: the style
 * @text: (type utf8) (transfer none): the string to measure
 *
 * The width in pixels of the string @text drawn in style @style.
 *
 * Returns: the width in pixels
 */
glong gtk_jarnel_text_width(GtkJarnel *self, gulong style, glong text);

/**
 * gtk_jarnel_set_fold_margin_colour:
 * @self: the widget
 * @use_colour: non-zero to use the colour @colour, 0 for the default
 * @colour: the colour, packed as 0x00BBGGRR
 *
 * With @use_colour non-zero, gives the fold margin the background colour @colour; with 0, the default. 0.
 */
glong gtk_jarnel_set_fold_margin_colour(GtkJarnel *self, gulong use_colour, glong colour);

/**
 * gtk_jarnel_set_fold_margin_hi_colour:
 * @self: the widget
 * @use_colour: non-zero to use the colour @colour, 0 for the default
 * @colour: the colour, packed as 0x00BBGGRR
 *
 * With @use_colour non-zero, sets the fold margin's highlight colour to @colour; with 0, the default. 0.
 */
glong gtk_jarnel_set_fold_margin_hi_colour(GtkJarnel *self, gulong use_colour, glong colour);

/**
 * gtk_jarnel_brace_highlight:
 * @self: the widget
 * @first_brace: the first brace's position in bytes, or -1
 * @second_brace: the second brace's position in bytes, or -1
 *
 * Draws the braces at positions @first_brace and @second_brace in the brace-highlight style (-1: no highlight);
 * 0.
 */
glong gtk_jarnel_brace_highlight(GtkJarnel *self, gulong first_brace, glong second_brace);

/**
 * gtk_jarnel_set_visible_policy:
 * @self: the widget
 * @policy: the policy, GtkJarnelCaretPolicy bits
 * @slop: the slop, in lines
 *
 * Sets how far lines made visible are scrolled from the edges: GtkJarnelCaretPolicy bits @policy
 * with the slop @slop lines; 0.
 */
glong gtk_jarnel_set_visible_policy(GtkJarnel *self, gulong policy, glong slop);

/**
 * gtk_jarnel_set_x_caret_policy:
 * @self: the widget
 * @policy: the policy, GtkJarnelCaretPolicy bits
 * @slop: the slop, in pixels
 *
 * Sets how the view scrolls horizontally to keep the caret visible: GtkJarnelCaretPolicy bits
 * @policy with the slop @slop pixels; 0.
 */
glong gtk_jarnel_set_x_caret_policy(GtkJarnel *self, gulong policy, glong slop);

/**
 * gtk_jarnel_set_y_caret_policy:
 * @self: the widget
 * @policy: the policy, GtkJarnelCaretPolicy bits
 * @slop: the slop, in lines
 *
 * Sets how the view scrolls vertically to keep the caret visible: GtkJarnelCaretPolicy bits @policy
 * with the slop @slop lines; 0.
 */
glong gtk_jarnel_set_y_caret_policy(GtkJarnel *self, gulong policy, glong slop);

/**
 * gtk_jarnel_set_hotspot_active_fore:
 * @self: the widget
 * @use_colour: non-zero to use the colour @colour, 0 for the style's colour
 * @colour: the colour, packed as 0x00BBGGRR
 *
 * With @use_colour non-zero, draws an active hotspot in colour @colour; with 0, in its style's.  0.
 */
glong gtk_jarnel_set_hotspot_active_fore(GtkJarnel *self, gulong use_colour, glong colour);

/**
 * gtk_jarnel_set_hotspot_active_back:
 * @self: the widget
 * @use_colour: non-zero to use the colour @colour, 0 for the style's background
 * @colour: the colour, packed as 0x00BBGGRR
 *
 * With @use_colour non-zero, gives an active hotspot the background colour @colour; with 0, its style's.
 * 0.
 */
glong gtk_jarnel_set_hotspot_active_back(GtkJarnel *self, gulong use_colour, glong colour);

/**
 * gtk_jarnel_copy_range:
 * @self: the widget
 * @start: the range's start, in bytes
 * @end: the range's end, in bytes
 *
 * Copies the text from position @start to @end to the clipboard; 0.
 */
glong gtk_jarnel_copy_range(GtkJarnel *self, gulong start, glong end);

/**
 * gtk_jarnel_copy_text: (skip)
 * @self: the widget
 * @length: the number of bytes
 * @text: (type utf8) (transfer none): the text
 *
 * Copies the first @length bytes of the text @text to the clipboard; 0.
 *
 * Returns: 0
 */
glong gtk_jarnel_copy_text(GtkJarnel *self, gulong length, glong text);

/**
 * gtk_jarnel_find_column:
 * @self: the widget
 * @line: the line, counted from 0
 * @column: the column, tabs expanded
 *
 * The position on line @line at column @column, tabs expanded (the line's end when the line is
 * shorter).
 */
glong gtk_jarnel_find_column(GtkJarnel *self, gulong line, glong column);

/**
 * gtk_jarnel_indicator_fill_range:
 * @self: the widget
 * @start: the range's start, in bytes
 * @length: the range's length, in bytes
 *
 * Fills the @length bytes from position @start with the current indicator at the current value; 0.
 */
glong gtk_jarnel_indicator_fill_range(GtkJarnel *self, gulong start, glong length);

/**
 * gtk_jarnel_indicator_clear_range:
 * @self: the widget
 * @start: the range's start, in bytes
 * @length: the range's length, in bytes
 *
 * Clears the current indicator from the @length bytes from position @start; 0.
 */
glong gtk_jarnel_indicator_clear_range(GtkJarnel *self, gulong start, glong length);

/**
 * gtk_jarnel_indicator_value_at:
 * @self: the widget
 * @indicator: the indicator's number (0-31)
 * @position: the position, in bytes
 *
 * The value of indicator @indicator at position @position (0: not set).
 */
glong gtk_jarnel_indicator_value_at(GtkJarnel *self, gulong indicator, glong position);

/**
 * gtk_jarnel_indicator_start:
 * @self: the widget
 * @indicator: the indicator's number (0-31)
 * @position: the position, in bytes
 *
 * The start of the run of equal value of indicator @indicator that holds position @position.
 */
glong gtk_jarnel_indicator_start(GtkJarnel *self, gulong indicator, glong position);

/**
 * gtk_jarnel_indicator_end:
 * @self: the widget
 * @indicator: the indicator's number (0-31)
 * @position: the position, in bytes
 *
 * The end of the run of equal value of indicator @indicator that holds position @position.
 */
glong gtk_jarnel_indicator_end(GtkJarnel *self, gulong indicator, glong position);

/**
 * gtk_jarnel_indic_set_alpha:
 * @self: the widget
 * @indicator: the indicator's number (0-31)
 * @alpha: the alpha, 0 (transparent) to 255
 *
 * Sets the fill alpha of indicator @indicator (0-31) to @alpha (0-255; other values are ignored); 0.
 */
glong gtk_jarnel_indic_set_alpha(GtkJarnel *self, gulong indicator, glong alpha);

/**
 * gtk_jarnel_margin_set_text:
 * @self: the widget
 * @line: the line
 * @text: (type utf8) (transfer none) (nullable): the margin text, or NULL
 *
 * Sets the margin text of line @line to the string @text (null: removes it); the editor copies
 * it.  0.
 *
 * Returns: 0
 */
glong gtk_jarnel_margin_set_text(GtkJarnel *self, gulong line, glong text);

/**
 * gtk_jarnel_margin_get_text: (skip)
 * @self: the widget
 * @line: the line, counted from 0
 * @buffer: a pointer to the buffer filled, or 0 to ask the length
 *
 * Copies the margin text of line @line into the buffer @buffer (no NUL added) and answers its
 * length; with a null buffer only the length.
 */
glong gtk_jarnel_margin_get_text(GtkJarnel *self, gulong line, glong buffer);

/**
 * gtk_jarnel_margin_set_style:
 * @self: the widget
 * @line: the line, counted from 0
 * @style: the style number
 *
 * Styles all the margin text of line @line with style @style; 0.
 */
glong gtk_jarnel_margin_set_style(GtkJarnel *self, gulong line, glong style);

/**
 * gtk_jarnel_margin_set_styles:
 * @self: the widget
 * @line: the line, counted from 0
 * @styles: a pointer to the style bytes, one per character of the margin text, copied
 *
 * Styles the margin text of line @line with the styles @styles, one byte per character (copied); 0.
 */
glong gtk_jarnel_margin_set_styles(GtkJarnel *self, gulong line, glong styles);

/**
 * gtk_jarnel_margin_get_styles: (skip)
 * @self: the widget
 * @line: the line, counted from 0
 * @buffer: a pointer to the buffer filled with one style byte per character
 *
 * Copies the per-character styles of the margin text of line @line into the buffer @buffer and
 * answers their number (0 when the text has one style).
 */
glong gtk_jarnel_margin_get_styles(GtkJarnel *self, gulong line, glong buffer);

/**
 * gtk_jarnel_annotation_set_text:
 * @self: the widget
 * @line: the line
 * @text: (type utf8) (transfer none) (nullable): the annotation, or NULL
 *
 * Sets the annotation below line @line to the string @text (null: removes it); the editor
 * copies it.  0.
 *
 * Returns: 0
 */
glong gtk_jarnel_annotation_set_text(GtkJarnel *self, gulong line, glong text);

/**
 * gtk_jarnel_annotation_get_text: (skip)
 * @self: the widget
 * @line: the line, counted from 0
 * @buffer: a pointer to the buffer filled, or 0 to ask the length
 *
 * Copies the annotation of line @line into the buffer @buffer (no NUL added) and answers its
 * length; with a null buffer only the length.
 */
glong gtk_jarnel_annotation_get_text(GtkJarnel *self, gulong line, glong buffer);

/**
 * gtk_jarnel_annotation_set_style:
 * @self: the widget
 * @line: the line, counted from 0
 * @style: the style number
 *
 * Styles all the annotation of line @line with style @style; 0.
 */
glong gtk_jarnel_annotation_set_style(GtkJarnel *self, gulong line, glong style);

/**
 * gtk_jarnel_annotation_set_styles:
 * @self: the widget
 * @line: the line, counted from 0
 * @styles: a pointer to the style bytes, one per character of the annotation, copied
 *
 * Styles the annotation of line @line with the styles @styles, one byte per character (copied); 0.
 */
glong gtk_jarnel_annotation_set_styles(GtkJarnel *self, gulong line, glong styles);

/**
 * gtk_jarnel_annotation_get_styles: (skip)
 * @self: the widget
 * @line: the line, counted from 0
 * @buffer: a pointer to the buffer filled with one style byte per character
 *
 * Copies the per-character styles of the annotation of line @line into the buffer @buffer and
 * answers their number (0 when it has one style).
 */
glong gtk_jarnel_annotation_get_styles(GtkJarnel *self, gulong line, glong buffer);

/**
 * gtk_jarnel_add_undo_action:
 * @self: the widget
 * @token: the program's token for the step, reported back when it is undone or redone
 * @flags: flags: bit 0 set lets the step merge with the steps around it
 *
 * Adds an undo step of the program's own with the token @token, reported back when it is undone or
 * redone; bit 0 of @flags lets it merge with the steps around it.  0.
 */
glong gtk_jarnel_add_undo_action(GtkJarnel *self, gulong token, glong flags);

/**
 * gtk_jarnel_char_position_from_point:
 * @self: the widget
 * @x: the x in pixels, relative to the view
 * @y: the y in pixels, relative to the view
 *
 * The position of the character under the point (@x, @y), in pixels relative to the view;
 * never -1.
 */
glong gtk_jarnel_char_position_from_point(GtkJarnel *self, gulong x, glong y);

/**
 * gtk_jarnel_char_position_from_point_close:
 * @self: the widget
 * @x: the x in pixels, relative to the view
 * @y: the y in pixels, relative to the view
 *
 * The position of the character under the point (@x, @y), or -1 when the point is not on
 * text.
 */
glong gtk_jarnel_char_position_from_point_close(GtkJarnel *self, gulong x, glong y);

/**
 * gtk_jarnel_set_selection:
 * @self: the widget
 * @caret: the caret's position, in bytes
 * @anchor: the anchor's position, in bytes
 *
 * Makes the selection one range from the anchor @anchor to the caret @caret; 0.
 */
glong gtk_jarnel_set_selection(GtkJarnel *self, gulong caret, glong anchor);

/**
 * gtk_jarnel_add_selection:
 * @self: the widget
 * @caret: the caret's position, in bytes
 * @anchor: the anchor's position, in bytes
 *
 * Adds the range from the anchor @anchor to the caret @caret as the new main selection; 0.
 */
glong gtk_jarnel_add_selection(GtkJarnel *self, gulong caret, glong anchor);

/**
 * gtk_jarnel_set_selection_n_caret:
 * @self: the widget
 * @selection: the selection range's index, counted from 0
 * @caret: the caret's position, in bytes
 *
 * Moves the caret of selection range @selection to position @caret; 0.
 */
glong gtk_jarnel_set_selection_n_caret(GtkJarnel *self, gulong selection, glong caret);

/**
 * gtk_jarnel_set_selection_n_anchor:
 * @self: the widget
 * @selection: the selection range's index, counted from 0
 * @anchor: the anchor's position, in bytes
 *
 * Moves the anchor of selection range @selection to position @anchor; 0.
 */
glong gtk_jarnel_set_selection_n_anchor(GtkJarnel *self, gulong selection, glong anchor);

/**
 * gtk_jarnel_set_selection_n_caret_virtual_space:
 * @self: the widget
 * @selection: the selection range's index, counted from 0
 * @columns: the columns past the line end
 *
 * Puts the caret of selection range @selection @columns columns past the line end; 0.
 */
glong gtk_jarnel_set_selection_n_caret_virtual_space(GtkJarnel *self, gulong selection, glong columns);

/**
 * gtk_jarnel_set_selection_n_anchor_virtual_space:
 * @self: the widget
 * @selection: the selection range's index, counted from 0
 * @columns: the columns past the line end
 *
 * Puts the anchor of selection range @selection @columns columns past the line end; 0.
 */
glong gtk_jarnel_set_selection_n_anchor_virtual_space(GtkJarnel *self, gulong selection, glong columns);

/**
 * gtk_jarnel_set_selection_n_start:
 * @self: the widget
 * @selection: the selection range's index, counted from 0
 * @anchor: the anchor's position, in bytes
 *
 * Moves the anchor of selection range @selection to position @anchor; 0.
 */
glong gtk_jarnel_set_selection_n_start(GtkJarnel *self, gulong selection, glong anchor);

/**
 * gtk_jarnel_colourise:
 * @self: the widget
 * @start: the range's start, in bytes
 * @end: the range's end in bytes, or -1 for the document's end
 *
 * Styles the text from position @start to @end (-1: the document end) with the current lexer; 0.
 */
glong gtk_jarnel_colourise(GtkJarnel *self, gulong start, glong end);

/**
 * gtk_jarnel_set_lexer_property:
 * @self: the widget
 * @name: (type utf8) (transfer none): the property's name
 * @value: (type utf8) (transfer none): its value
 *
 * Sets the lexer property named by the string @name to the string @value (both copied),
 * restyling the text it affects; 0.
 *
 * Returns: 0
 */
glong gtk_jarnel_set_lexer_property(GtkJarnel *self, gulong name, glong value);

/**
 * gtk_jarnel_set_keywords:
 * @self: the widget
 * @keyword_list: the keyword list's number
 * @words: (type utf8) (transfer none): the words
 *
 * Sets the keyword list @keyword_list of the current lexer to the words of the string @words, separated
 * by blanks (copied); 0.
 *
 * Returns: 0
 */
glong gtk_jarnel_set_keywords(GtkJarnel *self, gulong keyword_list, glong words);

/**
 * gtk_jarnel_get_lexer_property_expanded: (skip)
 * @self: the widget
 * @name: (type utf8) (transfer none): the property's name
 * @buffer: the buffer, or 0
 *
 * Copies the value of the lexer property named by the string @name, its $(name) references
 * expanded, with a NUL into the buffer @buffer and answers its length; with a null buffer only
 * the length.
 *
 * Returns: the value's length
 */
glong gtk_jarnel_get_lexer_property_expanded(GtkJarnel *self, gulong name, glong buffer);

/**
 * gtk_jarnel_count_characters:
 * @self: the widget
 * @start: the range's start, in bytes
 * @end: the range's end, in bytes
 *
 * The number of characters, not bytes, from position @start to @end.
 */
glong gtk_jarnel_count_characters(GtkJarnel *self, gulong start, glong end);

/**
 * gtk_jarnel_set_word_chars:
 * @self: the widget
 * @param: (type utf8) (transfer none) (nullable): the word characters, or NULL
 *
 * Makes exactly the bytes of the string param word characters and every other printable byte
 * punctuation (null: no word characters at all); gtk_jarnel_set_chars_default() restores the
 * defaults.  0.
 *
 * Returns: 0
 */
glong gtk_jarnel_set_word_chars(GtkJarnel *self, glong param);

/**
 * gtk_jarnel_auto_completion_stops:
 * @self: the widget
 * @param: (type utf8) (transfer none): the characters
 *
 * Makes each character of the string param close the autocompletion list when typed; 0.
 *
 * Returns: 0
 */
glong gtk_jarnel_auto_completion_stops(GtkJarnel *self, glong param);

/**
 * gtk_jarnel_auto_completion_select:
 * @self: the widget
 * @param: (type utf8) (transfer none): the start of the item
 *
 * Chooses the first list item that starts with the string param; 0.
 *
 * Returns: 0
 */
glong gtk_jarnel_auto_completion_select(GtkJarnel *self, glong param);

/**
 * gtk_jarnel_auto_completion_set_fill_ups:
 * @self: the widget
 * @param: (type utf8) (transfer none): the characters
 *
 * Makes each character of the string param insert the chosen item when typed, then itself; 0.
 *
 * Returns: 0
 */
glong gtk_jarnel_auto_completion_set_fill_ups(GtkJarnel *self, glong param);

/**
 * gtk_jarnel_set_margin_left:
 * @self: the widget
 * @param: the space in pixels
 *
 * Sets the blank space left of the text to param pixels; 0.
 */
glong gtk_jarnel_set_margin_left(GtkJarnel *self, glong param);

/**
 * gtk_jarnel_set_margin_right:
 * @self: the widget
 * @param: the space in pixels
 *
 * Sets the blank space right of the text to param pixels; 0.
 */
glong gtk_jarnel_set_margin_right(GtkJarnel *self, glong param);

/**
 * gtk_jarnel_get_sel_text: (skip)
 * @self: the widget
 * @param: a pointer to the buffer filled, or 0 to ask the size
 *
 * Copies the selected text and a NUL into the buffer param and answers the bytes written, NUL
 * included (0 for an empty selection, which writes only the NUL).  With a null buffer, answers the
 * size the buffer needs (at least 1).
 */
glong gtk_jarnel_get_sel_text(GtkJarnel *self, glong param);

/**
 * gtk_jarnel_point_x_from_position:
 * @self: the widget
 * @param: the position, in bytes
 *
 * The x in pixels, relative to the view, of position param (0 for a negative position).
 */
glong gtk_jarnel_point_x_from_position(GtkJarnel *self, glong param);

/**
 * gtk_jarnel_point_y_from_position:
 * @self: the widget
 * @param: the position, in bytes
 *
 * The y in pixels, relative to the view, of the line of position param (0 for a negative position).
 */
glong gtk_jarnel_point_y_from_position(GtkJarnel *self, glong param);

/**
 * gtk_jarnel_set_doc_pointer: (skip)
 * @self: the widget
 * @param: the document, as gtk_jarnel_get_doc_pointer() or gtk_jarnel_create_document() answers it, or 0 for a new empty one
 *
 * Shows the document param in the view (null: a new empty document); the view takes its own
 * reference and drops the one on the document it showed.  0.
 */
glong gtk_jarnel_set_doc_pointer(GtkJarnel *self, glong param);

/**
 * gtk_jarnel_add_ref_document: (skip)
 * @self: the widget
 * @param: the document, as gtk_jarnel_get_doc_pointer() or gtk_jarnel_create_document() answers it
 *
 * Adds a reference to the document param; 0.
 */
glong gtk_jarnel_add_ref_document(GtkJarnel *self, glong param);

/**
 * gtk_jarnel_release_document: (skip)
 * @self: the widget
 * @param: the document, as gtk_jarnel_get_doc_pointer() or gtk_jarnel_create_document() answers it
 *
 * Drops a reference to the document param, which is freed with its last one; 0.
 */
glong gtk_jarnel_release_document(GtkJarnel *self, glong param);

/**
 * gtk_jarnel_set_whitespace_chars:
 * @self: the widget
 * @param: (type utf8) (transfer none) (nullable): the blank characters, or NULL
 *
 * Makes the bytes of the string param blank characters (null: nothing changes); 0.
 *
 * Returns: 0
 */
glong gtk_jarnel_set_whitespace_chars(GtkJarnel *self, glong param);

/**
 * gtk_jarnel_auto_completion_get_current_text: (skip)
 * @self: the widget
 * @param: a pointer to the buffer filled, or 0 to ask the length
 *
 * Copies the chosen item of the autocompletion list and a NUL into the buffer param and answers
 * its length (an empty string and 0 when no list is shown or nothing is chosen); with a null
 * buffer only the length.
 */
glong gtk_jarnel_auto_completion_get_current_text(GtkJarnel *self, glong param);

/**
 * gtk_jarnel_set_lexer_language:
 * @self: the widget
 * @param: (type utf8) (transfer none): the lexer's name
 *
 * Chooses the lexer named by the string param (for example "cpp"); an unknown name chooses the
 * "null" lexer, which styles nothing.  0.
 *
 * Returns: 0
 */
glong gtk_jarnel_set_lexer_language(GtkJarnel *self, glong param);

/**
 * gtk_jarnel_load_lexer_library:
 * @self: the widget
 * @param: (type filename) (transfer none): the library's path
 *
 * Loads the lexer library at the path param and registers its lexers; 0.
 *
 * Returns: 0
 */
glong gtk_jarnel_load_lexer_library(GtkJarnel *self, glong param);

/**
 * gtk_jarnel_get_lexer_language:
 * @self: the widget
 *
 * The name of the current lexer ("" when none is chosen), as a new string
 * that the caller frees with g_free().
 *
 * Returns: (transfer full): the lexer's name
 */
gchar *gtk_jarnel_get_lexer_language(GtkJarnel *self);

/**
 * gtk_jarnel_get_lexer_property:
 * @self: the widget
 * @key: the property's name
 *
 * The value of the lexer property named key ("" when it is not set), as a
 * new string that the caller frees with g_free(); NULL when no buffer for
 * it could be had.
 *
 * Returns: (transfer full) (nullable): the value, or NULL
 */
gchar *gtk_jarnel_get_lexer_property(GtkJarnel *self, const gchar *key);

G_END_DECLS

#endif
