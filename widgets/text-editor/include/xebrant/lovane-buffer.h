/* A source buffer that owns its file and reports cursor movement.  */
#ifndef XEBRANT_LOVANE_BUFFER_H
#define XEBRANT_LOVANE_BUFFER_H

#include <gtksourceview/gtksource.h>
#include <xebrant/lovane-file.h>
#include <xebrant/lovane-types.h>

G_BEGIN_DECLS

#define LOVANE_TYPE_BUFFER (lovane_buffer_get_type ())
#define LOVANE_BUFFER(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOVANE_TYPE_BUFFER, LovaneBuffer))
#define LOVANE_IS_BUFFER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOVANE_TYPE_BUFFER))

/* The buffer's class handler of "cursor-moved" is @cursor_moved; the
 * class keeps room for later methods. */
typedef struct _LovaneBufferClass LovaneBufferClass;
typedef struct _LovaneBufferPrivate LovaneBufferPrivate;
struct _LovaneBuffer {
  GtkSourceBuffer parent;
  LovaneBufferPrivate *priv;
};
struct _LovaneBufferClass {
  GtkSourceBufferClass parent_class;
  void (*cursor_moved) (LovaneBuffer *buffer);
  gpointer padding[12];
};
GType lovane_buffer_get_type (void);
/**
 * lovane_buffer_new:
 *
 * Widgets and buffers of the framework are used from the GTK main thread.
 * A refused argument logs a critical warning and the call returns without
 * acting.
 *
 * A new empty buffer (transfer full) with a new LovaneFile of its own.
 * "cursor-moved" is emitted from a high-priority idle in the default main
 * context after the text or the cursor changed, once per user action.
 *
 * Returns: (transfer full): the new buffer
 */
LovaneBuffer *lovane_buffer_new (void);
/**
 * lovane_buffer_get_file:
 * @buffer: a #LovaneBuffer
 *
 * The buffer's file (transfer none, owned by the buffer).
 *
 * Returns: (transfer none): the file
 */
LovaneFile *lovane_buffer_get_file (LovaneBuffer *buffer);
/**
 * lovane_buffer_is_untouched:
 * @buffer: a #LovaneBuffer
 *
 * Whether the buffer is empty, unmodified, has nothing to undo or redo and its
 * file has no location.
 *
 * Returns: %TRUE when the buffer is untouched
 */
gboolean lovane_buffer_is_untouched (LovaneBuffer *buffer);
/**
 * lovane_buffer_get_title:
 * @buffer: a #LovaneBuffer
 *
 * The title to show: the file's short name, its folder in parentheses
 * (home written "~") when it has one, a leading "*" when modified.  A new
 * string (g_free()).
 *
 * Returns: (transfer full) (nullable): the title, or NULL once the buffer has lost its file
 */
gchar *lovane_buffer_get_title (LovaneBuffer *buffer);
/**
 * lovane_buffer_get_selection_type:
 * @buffer: a #LovaneBuffer
 *
 * Whether there is a selection and whether it spans several lines.
 *
 * Returns: the kind of selection
 */
LovaneSelectionType lovane_buffer_get_selection_type (LovaneBuffer *buffer);
/**
 * _lovane_buffer_set_as_invalid_character:
 * @buffer: a #LovaneBuffer
 * @start: the start of the text the loader could not convert
 * @end: the end of that text
 *
 * Marks the text between @start and @end as characters the loader could not
 * convert (drawn in the style scheme's error style), and whether any text is
 * so marked: the saver refuses such a buffer unless told to ignore them.
 */
void _lovane_buffer_set_as_invalid_character (
    LovaneBuffer *buffer, const GtkTextIter *start, const GtkTextIter *end);
/**
 * _lovane_buffer_has_invalid_chars:
 * @buffer: a #LovaneBuffer
 *
 * Whether any text of @buffer is marked as characters the loader could not
 * convert.
 *
 * Returns: %TRUE when some text is so marked
 */
gboolean _lovane_buffer_has_invalid_chars (LovaneBuffer *buffer);

/**
 * _lovane_utils_replace_home_dir_with_tilde:
 * @filename: a path, in the file name encoding
 *
 * @filename with the user's home folder written "~" (a new string).
 *
 * Returns: (transfer full): the result
 */
gchar *_lovane_utils_replace_home_dir_with_tilde (const gchar *filename);

G_END_DECLS

#endif
