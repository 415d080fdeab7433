// A source buffer that owns a LovaneFile, reports cursor movement once per
// outermost user action and marks invalid characters.
#include "lovane-private.h"

// Extends GtkSourceBuffer with a file object, a title, a "cursor-moved" signal and a tag for
// invalid characters. Overridden text buffer handlers chain up first or keep a user action count,
// and the cursor signal is queued only while that count is 0. The queued signal is emitted from an
// idle callback, so several changes in a row end in one emission. The title is computed on demand
// from the file and the modified flag, and changes of either are announced through the "title"
// property.
struct _LovaneBufferPrivate {
  LovaneFile *file;
  // Created by the first call that marks invalid text and NULL until then. The buffer's tag table
  // owns it, so it is not released here.
  GtkTextTag *invalid_char_tag;
  // User actions now open; while it is above 0, changes and mark moves queue no cursor signal.
  gint n_nested_user_actions;
  // Source id of the pending idle callback, 0 when none is queued.
  guint idle_cursor_moved_id;
};

enum {
  PROP_0,
  PROP_TITLE
};

enum {
  SIGNAL_CURSOR_MOVED,
  N_SIGNALS
};

static guint signals[N_SIGNALS];

G_DEFINE_TYPE_WITH_PRIVATE (LovaneBuffer, lovane_buffer, GTK_SOURCE_TYPE_BUFFER)

namespace {

// Emits the queued signal from the main loop. Returning G_SOURCE_REMOVE destroys the source, so
// the id must be reset too: otherwise no later move could be queued and dispose would remove a
// source that is gone.
gboolean
idle_cursor_moved_cb (gpointer user_data)
{
  LovaneBuffer *buffer = LOVANE_BUFFER (user_data);
  g_signal_emit (buffer, signals[SIGNAL_CURSOR_MOVED], 0);
  buffer->priv->idle_cursor_moved_id = 0;
  return G_SOURCE_REMOVE;
}

// Queues one emission and does nothing while one is pending, so typing a character, which can both
// change the text and set the cursor mark, is reported once.
void
queue_cursor_moved (LovaneBuffer *buffer)
{
  if (buffer->priv->idle_cursor_moved_id != 0)
    return;
  // The callback gets the buffer without a reference, which is why dispose has to remove the
  // source. This priority runs ahead of GTK's redraw, so handlers can update widgets before the
  // next frame is drawn.
  buffer->priv->idle_cursor_moved_id
      = g_idle_add_full (G_PRIORITY_HIGH_IDLE, idle_cursor_moved_cb, buffer, NULL);
}

void
short_name_notify_cb (GObject *file, GParamSpec *pspec, gpointer user_data)
{
  (void) file;
  (void) pspec;
  g_object_notify (G_OBJECT (user_data), "title");
}

// Gives the tag the look of the scheme's error style. Without a scheme, or with one lacking that
// style, style stays NULL, and applying NULL clears what an earlier scheme had set on the tag.
void
update_invalid_char_tag_style (LovaneBuffer *buffer)
{
  if (!buffer->priv->invalid_char_tag)
    return;
  GtkSourceStyleScheme *scheme = gtk_source_buffer_get_style_scheme (GTK_SOURCE_BUFFER (buffer));
  GtkSourceStyle *style = NULL;
  if (scheme)
    style = gtk_source_style_scheme_get_style (scheme, "def:error");
  gtk_source_style_apply (style, buffer->priv->invalid_char_tag);
}

void
style_scheme_notify_cb (GObject *object, GParamSpec *pspec, gpointer user_data)
{
  (void) object;
  (void) pspec;
  update_invalid_char_tag_style (LOVANE_BUFFER (user_data));
}

} // namespace

// Needed besides the mark-set handler because inserting or deleting text shifts the cursor without
// a "mark-set" signal.
static void
lovane_buffer_changed (GtkTextBuffer *text_buffer)
{
  LovaneBuffer *buffer = LOVANE_BUFFER (text_buffer);
  if (GTK_TEXT_BUFFER_CLASS (lovane_buffer_parent_class)->changed)
    GTK_TEXT_BUFFER_CLASS (lovane_buffer_parent_class)->changed (text_buffer);
  if (buffer->priv->n_nested_user_actions == 0)
    queue_cursor_moved (buffer);
}

static void
lovane_buffer_mark_set (GtkTextBuffer *text_buffer, const GtkTextIter *location, GtkTextMark *mark)
{
  LovaneBuffer *buffer = LOVANE_BUFFER (text_buffer);
  if (GTK_TEXT_BUFFER_CLASS (lovane_buffer_parent_class)->mark_set)
    GTK_TEXT_BUFFER_CLASS (lovane_buffer_parent_class)->mark_set (text_buffer, location, mark);
  // The handler runs for every mark set in the buffer, such as the other end of the selection;
  // only the insert mark is the cursor.
  if (buffer->priv->n_nested_user_actions == 0 && mark == gtk_text_buffer_get_insert (text_buffer))
    queue_cursor_moved (buffer);
}

static void
lovane_buffer_begin_user_action (GtkTextBuffer *text_buffer)
{
  LovaneBuffer *buffer = LOVANE_BUFFER (text_buffer);
  // Raised before chaining up, so that anything the parent's handler changes already counts as
  // part of the action.
  buffer->priv->n_nested_user_actions++;
  if (GTK_TEXT_BUFFER_CLASS (lovane_buffer_parent_class)->begin_user_action)
    GTK_TEXT_BUFFER_CLASS (lovane_buffer_parent_class)->begin_user_action (text_buffer);
}

// Chains up before lowering the count, so changes made by the parent's handler still belong to the
// action. The outermost end then queues one signal, without checking whether the cursor really
// moved.
static void
lovane_buffer_end_user_action (GtkTextBuffer *text_buffer)
{
  LovaneBuffer *buffer = LOVANE_BUFFER (text_buffer);
  LovaneBufferPrivate *priv = buffer->priv;
  if (GTK_TEXT_BUFFER_CLASS (lovane_buffer_parent_class)->end_user_action)
    GTK_TEXT_BUFFER_CLASS (lovane_buffer_parent_class)->end_user_action (text_buffer);
  // An end without a begin is logged and ignored; a negative count would never equal 0 at the
  // right moment again.
  g_return_if_fail (priv->n_nested_user_actions > 0);
  priv->n_nested_user_actions--;
  if (priv->n_nested_user_actions == 0)
    queue_cursor_moved (buffer);
}

static void
lovane_buffer_modified_changed (GtkTextBuffer *text_buffer)
{
  if (GTK_TEXT_BUFFER_CLASS (lovane_buffer_parent_class)->modified_changed)
    GTK_TEXT_BUFFER_CLASS (lovane_buffer_parent_class)->modified_changed (text_buffer);
  // The title starts with "*" while the buffer is modified, so it changes along with this flag.
  g_object_notify (G_OBJECT (text_buffer), "title");
}

static void
lovane_buffer_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case PROP_TITLE:
      // get_title returns a new string, so the value takes it over instead of copying it.
      g_value_take_string (value, lovane_buffer_get_title (LOVANE_BUFFER (object)));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

// Can run more than once, hence the checks and the reset fields. The file may outlive the buffer
// if others hold a reference, so the handler is disconnected before the buffer's own reference is
// dropped.
static void
lovane_buffer_dispose (GObject *object)
{
  LovaneBufferPrivate *priv = LOVANE_BUFFER (object)->priv;
  if (priv->file)
    {
      g_signal_handlers_disconnect_by_func (priv->file, (gpointer) short_name_notify_cb, object);
      g_clear_object (&priv->file);
    }
  if (priv->idle_cursor_moved_id)
    {
      g_source_remove (priv->idle_cursor_moved_id);
      priv->idle_cursor_moved_id = 0;
    }
  G_OBJECT_CLASS (lovane_buffer_parent_class)->dispose (object);
}

static void
lovane_buffer_class_init (LovaneBufferClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  GtkTextBufferClass *text_class = GTK_TEXT_BUFFER_CLASS (klass);
  object_class->get_property = lovane_buffer_get_property;
  object_class->dispose = lovane_buffer_dispose;
  text_class->changed = lovane_buffer_changed;
  text_class->mark_set = lovane_buffer_mark_set;
  text_class->begin_user_action = lovane_buffer_begin_user_action;
  text_class->end_user_action = lovane_buffer_end_user_action;
  text_class->modified_changed = lovane_buffer_modified_changed;
  // Read-only and computed, so GObject cannot notice a change; each place that affects the title
  // has to call g_object_notify itself.
  g_object_class_install_property (object_class, PROP_TITLE,
      g_param_spec_string ("title", "Title", "The buffer's title", NULL,
          (GParamFlags) (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
  signals[SIGNAL_CURSOR_MOVED] = g_signal_new ("cursor-moved", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_FIRST,
      G_STRUCT_OFFSET (LovaneBufferClass, cursor_moved), NULL, NULL, NULL, G_TYPE_NONE, 0);
}

static void
lovane_buffer_init (LovaneBuffer *buffer)
{
  buffer->priv = static_cast<LovaneBufferPrivate *> (lovane_buffer_get_instance_private (buffer));
  buffer->priv->file = lovane_file_new ();
  // connect_object ties the handler to the buffer's lifetime, so it cannot run with a buffer that
  // has been finalized.
  g_signal_connect_object (
      buffer->priv->file, "notify::short-name", G_CALLBACK (short_name_notify_cb), buffer, (GConnectFlags) 0);
}

LovaneBuffer *
lovane_buffer_new (void)
{
  return LOVANE_BUFFER (g_object_new (LOVANE_TYPE_BUFFER, NULL));
}

// The file stays owned by the buffer and the caller gets no reference of its own. Returns NULL
// once the buffer is disposed.
LovaneFile *
lovane_buffer_get_file (LovaneBuffer *buffer)
{
  g_return_val_if_fail (LOVANE_IS_BUFFER (buffer), NULL);
  return buffer->priv->file;
}

// TRUE only for a buffer that is empty, unmodified, without undo or redo history and without a
// file location. Being empty is not enough: after typing "a" and undoing it the count is 0 again,
// but redo is possible, so the result is FALSE.
gboolean
lovane_buffer_is_untouched (LovaneBuffer *buffer)
{
  g_return_val_if_fail (LOVANE_IS_BUFFER (buffer), FALSE);
  GtkTextBuffer *text_buffer = GTK_TEXT_BUFFER (buffer);
  GtkSourceBuffer *source_buffer = GTK_SOURCE_BUFFER (buffer);
  return gtk_text_buffer_get_char_count (text_buffer) == 0 && !gtk_text_buffer_get_modified (text_buffer)
         && !gtk_source_buffer_can_undo (source_buffer) && !gtk_source_buffer_can_redo (source_buffer)
         && (!buffer->priv->file || lovane_file_get_location (buffer->priv->file) == NULL);
}

// Builds a new string that the caller frees: the short name, then the parent folder in parentheses
// if there is one, with "*" in front when modified. A modified notes.txt whose folder is shown as
// ~/docs gives "*notes.txt (~/docs)"; without a location it is just "*" and the short name.
// Returns NULL after dispose.
gchar *
lovane_buffer_get_title (LovaneBuffer *buffer)
{
  g_return_val_if_fail (LOVANE_IS_BUFFER (buffer), NULL);
  LovaneFile *file = buffer->priv->file;
  if (!file)
    return NULL;
  const gchar *short_name = lovane_file_get_short_name (file);
  GFile *location = lovane_file_get_location (file);
  GFile *parent = location ? g_file_get_parent (location) : NULL;
  gchar *title;
  if (parent)
    {
      // A parse name is UTF-8 and fit for display, which a raw path need not be.
      gchar *parse_name = g_file_get_parse_name (parent);
      gchar *directory = _lovane_utils_replace_home_dir_with_tilde (parse_name);
      title = g_strdup_printf ("%s (%s)", short_name, directory);
      g_free (directory);
      g_free (parse_name);
      g_object_unref (parent);
    }
  else
    title = g_strdup (short_name);
  if (gtk_text_buffer_get_modified (GTK_TEXT_BUFFER (buffer)))
    {
      gchar *modified = g_strconcat ("*", title, NULL);
      g_free (title);
      title = modified;
    }
  return title;
}

LovaneSelectionType
lovane_buffer_get_selection_type (LovaneBuffer *buffer)
{
  g_return_val_if_fail (LOVANE_IS_BUFFER (buffer), LOVANE_SELECTION_TYPE_NO_SELECTION);
  GtkTextIter start, end;
  if (!gtk_text_buffer_get_selection_bounds (GTK_TEXT_BUFFER (buffer), &start, &end))
    return LOVANE_SELECTION_TYPE_NO_SELECTION;
  if (gtk_text_iter_get_line (&start) == gtk_text_iter_get_line (&end))
    return LOVANE_SELECTION_TYPE_ON_SAME_LINE;
  return LOVANE_SELECTION_TYPE_MULTIPLE_LINES;
}

// Tags the range from start to end as invalid, which _lovane_buffer_has_invalid_chars later looks
// for. The tag and the scheme handler are set up on the first call only, so buffers without such
// text carry neither.
void
_lovane_buffer_set_as_invalid_character (
    LovaneBuffer *buffer, const GtkTextIter *start, const GtkTextIter *end)
{
  g_return_if_fail (LOVANE_IS_BUFFER (buffer));
  g_return_if_fail (start != NULL);
  g_return_if_fail (end != NULL);
  LovaneBufferPrivate *priv = buffer->priv;
  GtkTextBuffer *text_buffer = GTK_TEXT_BUFFER (buffer);
  if (!priv->invalid_char_tag)
    {
      priv->invalid_char_tag = gtk_text_buffer_create_tag (text_buffer, NULL, NULL);
      update_invalid_char_tag_style (buffer);
      // The buffer is both the sender and the handler's data, so the connection ends with the
      // buffer and needs no disconnecting.
      g_signal_connect (buffer, "notify::style-scheme", G_CALLBACK (style_scheme_notify_cb), buffer);
    }
  GtkTextTagTable *table = gtk_text_buffer_get_tag_table (text_buffer);
  // Priorities run from 0 to the table size minus 1, so with 5 tags this one gets 4 and its look
  // wins over syntax highlighting. It is raised on each call because tags added since then were
  // placed above it.
  gtk_text_tag_set_priority (priv->invalid_char_tag, gtk_text_tag_table_get_size (table) - 1);
  gtk_text_buffer_apply_tag (text_buffer, priv->invalid_char_tag, start, end);
}

// Looks at the text rather than at whether the tag exists, so the answer becomes FALSE again once
// the marked text is deleted.
gboolean
_lovane_buffer_has_invalid_chars (LovaneBuffer *buffer)
{
  g_return_val_if_fail (LOVANE_IS_BUFFER (buffer), FALSE);
  GtkTextTag *tag = buffer->priv->invalid_char_tag;
  if (!tag)
    return FALSE;
  GtkTextIter start;
  gtk_text_buffer_get_start_iter (GTK_TEXT_BUFFER (buffer), &start);
  // The forward search below skips a toggle at its starting position, so a marked first character
  // has to be tested separately.
  if (gtk_text_iter_starts_tag (&start, tag))
    return TRUE;
  return gtk_text_iter_forward_to_tag_toggle (&start, tag);
}
