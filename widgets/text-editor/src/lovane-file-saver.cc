// Writes a LovaneBuffer to a replacement of the target file through
// newline conversion, character-set conversion and optional compression.
// The existing file stays as it was whenever the save fails.
#include "lovane-private.h"

#include <cstdlib>
#include <cstring>

// Saves through a chain of asynchronous steps that pass one GTask along: compare modification
// times, try the conversion, open the target, copy the text chunk by chunk, close, and read the
// new modification time. TaskData carries the state between steps; each step either starts the
// next or ends the task and drops its reference. A NOT_MOUNTED error leads through a single mount
// attempt back to the first step. The settings live in the saver, start from those of the
// LovaneFile, are locked against the setters while a save is pending, and are written back to the
// LovaneFile by save_finish.
#define WRITE_CHUNK_SIZE 8192

struct _LovaneFileSaverPrivate {
  // The buffer and the file are set as weak pointers, so either may turn NULL while a save is
  // running; the steps test them before use.
  GtkSourceBuffer *source_buffer;
  LovaneFile *file;
  // Owned. Without an explicit target it is taken from the LovaneFile once, at construction, and
  // does not follow later changes there.
  GFile *location;
  // Not owned. It is non-NULL from init on, since the setter turns NULL into UTF-8, and it is
  // compared with the UTF-8 encoding by pointer.
  const GtkSourceEncoding *encoding;
  GtkSourceNewlineType newline_type;
  GtkSourceCompressionType compression_type;
  LovaneFileSaverFlags flags;
  // The file began with a byte-order mark: so does the saved one, in a
  // Unicode encoding.
  gboolean bom;
  // An extra reference to the running task, non-NULL from save_async until save_finish; meanwhile
  // the setters and a second save_async refuse to work. The task in turn references the saver, so
  // the two keep each other alive until save_finish clears this field.
  GTask *task;
};

enum {
  PROP_0,
  PROP_BUFFER,
  PROP_FILE,
  PROP_LOCATION,
  PROP_ENCODING,
  PROP_NEWLINE_TYPE,
  PROP_COMPRESSION_TYPE,
  PROP_FLAGS,
  N_PROPERTIES
};

// Kept so that the setters can notify by GParamSpec without a lookup by name.
static GParamSpec *properties[N_PROPERTIES];

G_DEFINE_TYPE_WITH_PRIVATE (LovaneFileSaver, lovane_file_saver, G_TYPE_OBJECT)

GQuark
lovane_file_saver_error_quark (void)
{
  return g_quark_from_static_string ("gtk-source-file-saver-error");
}

namespace {

// The state of one save, zero-filled when allocated and released together with the task by
// task_data_free.
struct TaskData {
  LovaneBufferInputStream *input_stream;
  GOutputStream *output_stream;
  // The modification time queried after the close; save_finish copies it into the LovaneFile.
  GFileInfo *info;
  gint64 total_size;
  GFileProgressCallback progress_cb;
  gpointer progress_cb_data;
  GDestroyNotify progress_cb_notify;
  // An error that waits here while the output is being closed; abandon_close_cb then hands it to
  // the task.
  GError *error;
  // The chunk buffer holds chunk_num_bytes bytes, of which the first chunk_bytes_written are
  // already out. The buffer must stay untouched until the two are equal, because pending writes
  // read straight from it.
  gssize chunk_num_bytes;
  gssize chunk_bytes_written;
  gchar chunk_buffer[WRITE_CHUNK_SIZE];
  // The target when this save made it: a save that fails removes it again.
  GFile *created;
  // Limits a save to one mount attempt; without it, a volume that still reports NOT_MOUNTED after
  // mounting would send the save round in circles.
  guint tried_mount : 1;
  // The saver's bom narrowed to what the chosen encoding can take, so it says whether this save
  // really writes a mark itself.
  guint bom : 1;
};

// Runs when the last reference to the task goes. The progress notify belongs here so that it runs
// once, whether the save succeeded, failed or never got started.
void
task_data_free (gpointer data)
{
  TaskData *d = static_cast<TaskData *> (data);
  g_clear_object (&d->input_stream);
  g_clear_object (&d->output_stream);
  g_clear_object (&d->info);
  g_clear_object (&d->created);
  if (d->progress_cb_notify)
    d->progress_cb_notify (d->progress_cb_data);
  g_clear_error (&d->error);
  g_free (d);
}

LovaneFileSaver *
saver_of (GTask *task)
{
  return LOVANE_FILE_SAVER (g_task_get_source_object (task));
}

TaskData *
data_of (GTask *task)
{
  return static_cast<TaskData *> (g_task_get_task_data (task));
}

// Takes over the error and the caller's reference to the task, so it has to be the last thing a
// step does with either.
void
fail (GTask *task, GError *error)
{
  g_task_return_error (task, error);
  g_object_unref (task);
}

void check_externally_modified (GTask *task);
void read_file_chunk (GTask *task);

void
abandon_close_cb (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  TaskData *data = data_of (task);
  // The result is ignored: the close was cancelled on purpose, and the error worth reporting is
  // the one already stored.
  g_output_stream_close_finish (G_OUTPUT_STREAM (source), result, NULL);
  // There was no file before: what was written of it goes.
  if (data->created)
    g_file_delete (data->created, NULL, NULL);
  if (data->error)
    {
      GError *error = data->error;
      // The task takes ownership of the error, so the field is emptied; otherwise task_data_free
      // would free it a second time.
      data->error = NULL;
      fail (task, error);
    }
  else
    {
      g_task_return_boolean (task, FALSE);
      g_object_unref (task);
    }
}

// Closes the output with a cancelled cancellable, so that the replacement
// is discarded; the task then ends with the pending error.
void
abandon_output (GTask *task)
{
  TaskData *data = data_of (task);
  // A fresh cancellable, not the task's own: that one may be NULL or not cancelled, and cancelling
  // it would affect whatever else the caller uses it for.
  GCancellable *cancellable = g_cancellable_new ();
  g_cancellable_cancel (cancellable);
  g_output_stream_close_async (
      data->output_stream, g_task_get_priority (task), cancellable, abandon_close_cb, task);
  g_object_unref (cancellable);
}

void
query_info_cb (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  TaskData *data = data_of (task);
  GError *error = NULL;
  // Kept in the task data until save_finish, which is where the LovaneFile is updated.
  data->info = g_file_query_info_finish (G_FILE (source), result, &error);
  if (error)
    {
      fail (task, error);
      return;
    }
  g_task_return_boolean (task, TRUE);
  g_object_unref (task);
}

void
close_output_cb (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  LovaneFileSaver *saver = saver_of (task);
  GError *error = NULL;
  if (!g_output_stream_close_finish (G_OUTPUT_STREAM (source), result, &error))
    {
      // The stream has already been through its close, so there is nothing left to abandon: only a
      // file made by this save is removed.
      TaskData *data = data_of (task);
      if (data->created)
        g_file_delete (data->created, NULL, NULL);
      fail (task, error);
      return;
    }
  // Asked only after the close, since until then writes and the final replacement can still change
  // the time. The stored value lets the next save tell its own write from a change made by another
  // program.
  g_file_query_info_async (saver->priv->location,
      G_FILE_ATTRIBUTE_TIME_MODIFIED "," G_FILE_ATTRIBUTE_TIME_MODIFIED_USEC, G_FILE_QUERY_INFO_NONE,
      g_task_get_priority (task), g_task_get_cancellable (task), query_info_cb, task);
}

void write_file_chunk (GTask *task);

void
write_file_chunk_cb (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  TaskData *data = data_of (task);
  GError *error = NULL;
  gssize written = g_output_stream_write_finish (G_OUTPUT_STREAM (source), result, &error);
  if (written < 0)
    {
      // Set aside rather than returned at once, because the output must first be closed in a way
      // that discards the replacement.
      data->error = error;
      abandon_output (task);
      return;
    }
  // A write may accept fewer bytes than offered. With 8192 in the chunk and 5000 written, the next
  // call sends the remaining 3192 from offset 5000, and only then is a new chunk read.
  data->chunk_bytes_written += written;
  if (data->chunk_bytes_written < data->chunk_num_bytes)
    {
      write_file_chunk (task);
      return;
    }
  // Reports the position in the text stream, not the bytes that reached the disk, so conversion
  // and compression do not distort it. A byte-order mark is not read from that stream and adds
  // nothing to the position.
  if (data->progress_cb)
    data->progress_cb (
        _lovane_buffer_input_stream_tell (data->input_stream), data->total_size, data->progress_cb_data);
  read_file_chunk (task);
}

// Sends the unwritten rest of the chunk; it serves both for a fresh chunk and for resuming after a
// short write.
void
write_file_chunk (GTask *task)
{
  TaskData *data = data_of (task);
  g_output_stream_write_async (data->output_stream, data->chunk_buffer + data->chunk_bytes_written,
      data->chunk_num_bytes - data->chunk_bytes_written, g_task_get_priority (task),
      g_task_get_cancellable (task), write_file_chunk_cb, task);
}

void
read_file_chunk (GTask *task)
{
  TaskData *data = data_of (task);
  GError *error = NULL;
  data->chunk_bytes_written = 0;
  // A synchronous read is enough here, as the text comes from the buffer in memory. It gives up to
  // 8192 bytes, 0 at the end of the text, and a negative count together with an error.
  data->chunk_num_bytes = g_input_stream_read (G_INPUT_STREAM (data->input_stream), data->chunk_buffer,
      WRITE_CHUNK_SIZE, g_task_get_cancellable (task), &error);
  if (error)
    {
      data->error = error;
      abandon_output (task);
      return;
    }
  if (data->chunk_num_bytes > 0)
    {
      write_file_chunk (task);
      return;
    }
  // Reached only when the read returned 0, so all the text has been written to the output chain.
  if (!g_input_stream_close (G_INPUT_STREAM (data->input_stream), g_task_get_cancellable (task), &error))
    {
      data->error = error;
      abandon_output (task);
      return;
    }
  // Unlike the close in abandon_output, this one completes the save: it flushes the converters and
  // lets GIO put the replacement in place.
  g_output_stream_close_async (
      data->output_stream, g_task_get_priority (task), g_task_get_cancellable (task), close_output_cb, task);
}

void mount_target (GTask *task, GError *cause);

// Whether a byte-order mark can begin a file in this encoding (the plain
// UTF-16 and UTF-32 sets write their own).
gboolean
takes_byte_order_mark (const GtkSourceEncoding *encoding)
{
  // Compared without regard to ASCII case, so "utf-8" matches too. "UTF-16" without a byte order
  // matches none of the entries.
  static const char *const sets[] = { "UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE" };
  const gchar *charset = gtk_source_encoding_get_charset (encoding);
  for (const char *set : sets)
    if (g_ascii_strcasecmp (charset, set) == 0)
      return TRUE;
  return FALSE;
}

// The output file is open (or could not be opened): build the output chain
// over it and start writing.
void
output_opened (GTask *task, GFileOutputStream *stream, GError *error)
{
  LovaneFileSaver *saver = saver_of (task);
  TaskData *data = data_of (task);
  if (error)
    {
      // The first NOT_MOUNTED goes to mount_target, which takes over both the error and the task;
      // a second one, after a mount, ends the save.
      if (g_error_matches (error, G_IO_ERROR, G_IO_ERROR_NOT_MOUNTED) && !data->tried_mount)
        mount_target (task, error);
      else
        fail (task, error);
      return;
    }
  GOutputStream *output = G_OUTPUT_STREAM (stream);
  // Each wrapper goes around the previous stream, so the one added last sees the text first: bytes
  // pass through character-set conversion, then gzip, then into the file. Adding them the other
  // way round would run the conversion over compressed data.
  if (saver->priv->compression_type == GTK_SOURCE_COMPRESSION_TYPE_GZIP)
    {
      GZlibCompressor *compressor = g_zlib_compressor_new (G_ZLIB_COMPRESSOR_FORMAT_GZIP, -1);
      GOutputStream *compressed = g_converter_output_stream_new (output, G_CONVERTER (compressor));
      g_object_unref (compressor);
      // The wrapping stream holds its own reference to the one below, so the local one can go;
      // closing the outer stream closes the inner ones as well.
      g_object_unref (output);
      output = compressed;
    }
  if (saver->priv->encoding != gtk_source_encoding_get_utf8 ())
    {
      GCharsetConverter *converter = g_charset_converter_new (
          gtk_source_encoding_get_charset (saver->priv->encoding), "UTF-8", &error);
      if (!converter)
        {
          // Nothing was written yet: discard the replacement.
          data->output_stream = output;
          // The stream is stored just above because abandon_output closes whatever output_stream
          // holds, including a gzip layer already in place.
          data->error = error;
          abandon_output (task);
          return;
        }
      GOutputStream *converted = g_converter_output_stream_new (output, G_CONVERTER (converter));
      g_object_unref (converter);
      g_object_unref (output);
      output = converted;
    }
  data->output_stream = output;
  // The goal for the progress callback, in the same unit as the stream position it is given.
  data->total_size = _lovane_buffer_input_stream_get_total_size (data->input_stream);
  if (data->bom)
    {
      // The mark goes in as the first character, converted as the text is.
      static const char mark[] = "\xef\xbb\xbf";
      // sizeof counts the closing NUL, so sizeof mark is 4 and 3 bytes are copied. They are U+FEFF
      // in UTF-8 and leave the converter as FF FE for UTF-16LE. The mark travels as a chunk of its
      // own, and write_file_chunk_cb then goes on to read the text.
      memcpy (data->chunk_buffer, mark, sizeof mark - 1);
      data->chunk_num_bytes = sizeof mark - 1;
      data->chunk_bytes_written = 0;
      write_file_chunk (task);
      return;
    }
  read_file_chunk (task);
}

void
replace_cb (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GError *error = NULL;
  GFileOutputStream *stream = g_file_replace_finish (G_FILE (source), result, &error);
  output_opened (G_TASK (user_data), stream, error);
}

void
replace_target (GTask *task, GFile *target)
{
  LovaneFileSaver *saver = saver_of (task);
  // The NULL etag turns off GIO's own check for changes; check_modified_cb has compared the
  // modification time before, where that was called for.
  g_file_replace_async (target, NULL, (saver->priv->flags & LOVANE_FILE_SAVER_FLAGS_CREATE_BACKUP) != 0,
      G_FILE_CREATE_NONE, g_task_get_priority (task), g_task_get_cancellable (task), replace_cb, task);
}

void
create_cb (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  GError *error = NULL;
  GFileOutputStream *stream = g_file_create_finish (G_FILE (source), result, &error);
  // False when error is NULL, so this also covers the successful case without a separate test.
  if (g_error_matches (error, G_IO_ERROR, G_IO_ERROR_EXISTS))
    {
      // Someone made it in the meantime: replace it as any other file.
      g_error_free (error);
      replace_target (task, G_FILE (source));
      return;
    }
  // Set only when the creation itself succeeded. That keeps the clean-up after a failure from
  // deleting a file that another program made.
  if (stream)
    data_of (task)->created = G_FILE (g_object_ref (source));
  output_opened (task, stream, error);
}

// Runs the whole text through the target character set before anything is
// written.  GIO writes some replacements in place (hard-linked files,
// dangling symbolic links, folders where no temporary file can be made),
// and there a conversion failure half-way would leave the original
// truncated.
gboolean
check_conversion (LovaneFileSaver *saver, GCancellable *cancellable, GError **error)
{
  // The text is already UTF-8 and passes through unconverted, so there is no conversion that could
  // fail.
  if (saver->priv->encoding == gtk_source_encoding_get_utf8 ())
    return TRUE;
  GCharsetConverter *converter
      = g_charset_converter_new (gtk_source_encoding_get_charset (saver->priv->encoding), "UTF-8", error);
  if (!converter)
    return FALSE;
  // A stream of its own over the same buffer: reading through the one in TaskData would use it up,
  // and nothing would be left to save.
  LovaneBufferInputStream *input = _lovane_buffer_input_stream_new (
      GTK_TEXT_BUFFER (saver->priv->source_buffer), saver->priv->newline_type,
      gtk_source_buffer_get_implicit_trailing_newline (saver->priv->source_buffer));
  gchar inbuf[WRITE_CHUNK_SIZE];
  // The output is thrown away, and each pass starts again at the front. 8192 ASCII letters become
  // 4 × 8192 = 32768 bytes in UTF-32 and just fill it; if a leading mark needs more room, the
  // inner loop goes round again for the rest.
  gchar outbuf[4 * WRITE_CHUNK_SIZE];
  gboolean ok = TRUE;
  for (;;)
    {
      gssize n = g_input_stream_read (G_INPUT_STREAM (input), inbuf, sizeof inbuf, cancellable, error);
      if (n < 0)
        {
          ok = FALSE;
          break;
        }
      // The empty read at the end is passed on as end of input, so the converter also gets to
      // finish its work and report an error there.
      GConverterFlags flags = n == 0 ? G_CONVERTER_INPUT_AT_END : G_CONVERTER_NO_FLAGS;
      gsize offset = 0;
      // The body has to run once even when n is 0, to deliver the end of input; a plain while loop
      // would skip it.
      do
        {
          gsize read = 0, written = 0;
          GConverterResult r = g_converter_convert (G_CONVERTER (converter), inbuf + offset, n - offset,
              outbuf, sizeof outbuf, flags, &read, &written, error);
          if (r == G_CONVERTER_ERROR)
            {
              ok = FALSE;
              break;
            }
          // The converter may take only part of the input in one call, so the next call starts
          // behind what it took.
          offset += read;
          if (r == G_CONVERTER_FINISHED)
            break;
        }
      while (offset < (gsize) n);
      if (!ok || n == 0)
        break;
    }
  g_input_stream_close (G_INPUT_STREAM (input), NULL, NULL);
  g_object_unref (input);
  g_object_unref (converter);
  return ok;
}

// GIO writes the replacement of a symbolic link in place: it truncates the
// file the link leads to before anything is written, so that a failed or
// cancelled save would leave that file cut short.  The replacement goes to
// the file the link leads to instead, which GIO replaces through a
// temporary file; the link itself stays as it is.
GFile *
replacement_target (GFile *location)
{
  GFile *target = NULL;
  // NULL for a location that has no local path; the test for a link is then skipped and the
  // location itself is used.
  gchar *path = g_file_get_path (location);
  if (path && g_file_test (path, G_FILE_TEST_IS_SYMLINK))
    {
      // A dangling link is left to GIO.
      if (char *real = realpath (path, NULL))
        {
          // The path has every link resolved, so a chain of links ends at the real file. realpath
          // allocates it with malloc, hence free and not g_free.
          target = g_file_new_for_path (real);
          free (real);
        }
    }
  g_free (path);
  return target ? target : G_FILE (g_object_ref (location));
}

// Settles everything that can fail early before the target is opened, then picks between creating
// and replacing. A file that turns up between the query and the creation is handled by create_cb.
void
begin_write (GTask *task)
{
  LovaneFileSaver *saver = saver_of (task);
  GError *error = NULL;
  // Has to come before the target is opened, while a failure still costs nothing.
  if (!check_conversion (saver, g_task_get_cancellable (task), &error))
    {
      fail (task, error);
      return;
    }
  GFile *target = replacement_target (saver->priv->location);
  // A file that does not exist yet is made (and known to be this save's
  // own, to be removed again if the save fails); GIO writes a new file
  // under its final name, so that a failure would leave part of it behind.
  // (Asked of local files only, where the answer comes at once.)
  bool missing = false;
  if (g_file_is_native (target))
    {
      // Links are not followed, so a dangling link counts as existing and goes to replace_target
      // instead of being created.
      GFileInfo *existing = g_file_query_info (
          target, G_FILE_ATTRIBUTE_STANDARD_TYPE, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, NULL, &error);
      missing = g_error_matches (error, G_IO_ERROR, G_IO_ERROR_NOT_FOUND);
      g_clear_error (&error);
      g_clear_object (&existing);
    }
  if (missing)
    g_file_create_async (target, G_FILE_CREATE_NONE, g_task_get_priority (task),
        g_task_get_cancellable (task), create_cb, task);
  else
    replace_target (task, target);
  // The asynchronous call keeps its own reference to the target while it runs.
  g_object_unref (target);
}

void
mount_cb (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  GError *error = NULL;
  if (!g_file_mount_enclosing_volume_finish (G_FILE (source), result, &error))
    {
      fail (task, error);
      return;
    }
  // Starts again at the first check instead of the step that failed: the failure may have come
  // from either the query or the opening, and the modification time may not have been compared
  // yet.
  check_externally_modified (task);
}

void
mount_target (GTask *task, GError *cause)
{
  LovaneFileSaver *saver = saver_of (task);
  TaskData *data = data_of (task);
  // Set before the mount begins, so that the retry sees it whatever the mount leads to.
  data->tried_mount = TRUE;
  // The error is owned here and not reported: the task will end with the result of the mount or of
  // the retry.
  g_error_free (cause);
  GMountOperation *operation = _lovane_file_create_mount_operation (saver->priv->file);
  g_file_mount_enclosing_volume (
      saver->priv->location, G_MOUNT_MOUNT_NONE, operation, g_task_get_cancellable (task), mount_cb, task);
  if (operation)
    g_object_unref (operation);
}

void
check_modified_cb (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  LovaneFileSaver *saver = saver_of (task);
  TaskData *data = data_of (task);
  GError *error = NULL;
  GFileInfo *info = g_file_query_info_finish (G_FILE (source), result, &error);
  if (error)
    {
      if (g_error_matches (error, G_IO_ERROR, G_IO_ERROR_NOT_MOUNTED) && !data->tried_mount)
        {
          mount_target (task, error);
          return;
        }
      // With no file at the target there is nothing to overwrite, so this counts as unmodified and
      // the save goes on.
      if (g_error_matches (error, G_IO_ERROR, G_IO_ERROR_NOT_FOUND))
        {
          g_error_free (error);
          begin_write (task);
          return;
        }
      fail (task, error);
      return;
    }
  gint64 old_time;
  // The save is refused only when an earlier time is on record and the file reports one. Any
  // difference counts, not just a later time: with 1000 on record, both 1001 and 999 are refused,
  // so an older copy put back in place is noticed too.
  if (saver->priv->file && _lovane_file_get_modification_time (saver->priv->file, &old_time)
      && g_file_info_has_attribute (info, G_FILE_ATTRIBUTE_TIME_MODIFIED)
      && _lovane_file_info_get_mtime (info) != old_time)
    {
      g_object_unref (info);
      fail (task, g_error_new_literal (LOVANE_FILE_SAVER_ERROR, LOVANE_FILE_SAVER_ERROR_EXTERNALLY_MODIFIED,
                      _ ("The file is externally modified.")));
      return;
    }
  g_object_unref (info);
  begin_write (task);
}

void
check_externally_modified (GTask *task)
{
  LovaneFileSaver *saver = saver_of (task);
  LovaneFileSaverPrivate *priv = saver->priv;
  gboolean save_as = FALSE;
  if (priv->file)
    {
      GFile *prev = lovane_file_get_location (priv->file);
      // Saving to another place, or for the first time. The time on record belongs to the previous
      // location and says nothing about this target, so it is not compared.
      save_as = prev == NULL || !g_file_equal (prev, priv->location);
    }
  if ((priv->flags & LOVANE_FILE_SAVER_FLAGS_IGNORE_MODIFICATION_TIME) || save_as)
    {
      begin_write (task);
      return;
    }
  g_file_query_info_async (priv->location,
      G_FILE_ATTRIBUTE_TIME_MODIFIED "," G_FILE_ATTRIBUTE_TIME_MODIFIED_USEC, G_FILE_QUERY_INFO_NONE,
      g_task_get_priority (task), g_task_get_cancellable (task), check_modified_cb, task);
}

} // namespace

static void
lovane_file_saver_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  LovaneFileSaver *saver = LOVANE_FILE_SAVER (object);
  LovaneFileSaverPrivate *priv = saver->priv;
  switch (prop_id)
    {
    case PROP_BUFFER:
      // Weak, so that a saver does not keep a closed document's buffer alive.
      _lovane_utils_set_weak ((GObject **) &priv->source_buffer, g_value_get_object (value));
      break;
    case PROP_FILE:
      _lovane_utils_set_weak ((GObject **) &priv->file, g_value_get_object (value));
      break;
    case PROP_LOCATION:
      // Construct-only, and at this point the constructed handler has not yet filled in a default.
      g_assert (priv->location == NULL);
      priv->location = G_FILE (g_value_dup_object (value));
      break;
    case PROP_ENCODING:
      lovane_file_saver_set_encoding (saver, (const GtkSourceEncoding *) g_value_get_boxed (value));
      break;
    case PROP_NEWLINE_TYPE:
      lovane_file_saver_set_newline_type (saver, (GtkSourceNewlineType) g_value_get_enum (value));
      break;
    case PROP_COMPRESSION_TYPE:
      lovane_file_saver_set_compression_type (saver, (GtkSourceCompressionType) g_value_get_enum (value));
      break;
    case PROP_FLAGS:
      lovane_file_saver_set_flags (saver, (LovaneFileSaverFlags) g_value_get_flags (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lovane_file_saver_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  LovaneFileSaverPrivate *priv = LOVANE_FILE_SAVER (object)->priv;
  switch (prop_id)
    {
    case PROP_BUFFER:
      g_value_set_object (value, priv->source_buffer);
      break;
    case PROP_FILE:
      g_value_set_object (value, priv->file);
      break;
    case PROP_LOCATION:
      g_value_set_object (value, priv->location);
      break;
    case PROP_ENCODING:
      g_value_set_boxed (value, priv->encoding);
      break;
    case PROP_NEWLINE_TYPE:
      g_value_set_enum (value, priv->newline_type);
      break;
    case PROP_COMPRESSION_TYPE:
      g_value_set_enum (value, priv->compression_type);
      break;
    case PROP_FLAGS:
      g_value_set_flags (value, priv->flags);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

// Runs after the construct properties are set, so the file's encoding, newline type and
// compression replace any values given to g_object_new. To save with others, call the setters
// after construction.
static void
lovane_file_saver_constructed (GObject *object)
{
  LovaneFileSaver *saver = LOVANE_FILE_SAVER (object);
  LovaneFileSaverPrivate *priv = saver->priv;
  if (priv->file)
    {
      lovane_file_saver_set_encoding (saver, lovane_file_get_encoding (priv->file));
      lovane_file_saver_set_newline_type (
          saver, (GtkSourceNewlineType) lovane_file_get_newline_type (priv->file));
      lovane_file_saver_set_compression_type (
          saver, (GtkSourceCompressionType) lovane_file_get_compression_type (priv->file));
      priv->bom = _lovane_file_get_bom (priv->file);
      // An explicit target wins over the file's own location. If both are missing, the saver is
      // still created, but save_async returns FALSE.
      if (!priv->location)
        {
          GFile *location = lovane_file_get_location (priv->file);
          if (location)
            priv->location = G_FILE (g_object_ref (location));
          else
            g_warning ("LovaneFileSaver: the LovaneFile's location is NULL. "
                       "Use lovane_file_saver_new_with_target().");
        }
    }
  G_OBJECT_CLASS (lovane_file_saver_parent_class)->constructed (object);
}

// Each call resets its field, so running dispose twice does no harm.
static void
lovane_file_saver_dispose (GObject *object)
{
  LovaneFileSaverPrivate *priv = LOVANE_FILE_SAVER (object)->priv;
  _lovane_utils_clear_weak ((GObject **) &priv->source_buffer);
  _lovane_utils_clear_weak ((GObject **) &priv->file);
  g_clear_object (&priv->location);
  g_clear_object (&priv->task);
  G_OBJECT_CLASS (lovane_file_saver_parent_class)->dispose (object);
}

static void
lovane_file_saver_class_init (LovaneFileSaverClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = lovane_file_saver_set_property;
  object_class->get_property = lovane_file_saver_get_property;
  object_class->constructed = lovane_file_saver_constructed;
  object_class->dispose = lovane_file_saver_dispose;
  GParamFlags once = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  // Construct properties get their defaults through the setters at creation. For the encoding that
  // default is NULL, which the setter turns into UTF-8.
  GParamFlags construct = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS);
  properties[PROP_BUFFER]
      = g_param_spec_object ("buffer", "LovaneBuffer", "The buffer to save", GTK_SOURCE_TYPE_BUFFER, once);
  properties[PROP_FILE]
      = g_param_spec_object ("file", "LovaneFile", "The document's file", LOVANE_TYPE_FILE, once);
  properties[PROP_LOCATION] = g_param_spec_object ("location", "Location", "The target", G_TYPE_FILE, once);
  properties[PROP_ENCODING] = g_param_spec_boxed (
      "encoding", "Encoding", "The target character set", GTK_SOURCE_TYPE_ENCODING, construct);
  properties[PROP_NEWLINE_TYPE] = g_param_spec_enum ("newline-type", "Newline type",
      "The line terminator written", GTK_SOURCE_TYPE_NEWLINE_TYPE, GTK_SOURCE_NEWLINE_TYPE_LF, construct);
  properties[PROP_COMPRESSION_TYPE]
      = g_param_spec_enum ("compression-type", "Compression type", "The compression written",
          GTK_SOURCE_TYPE_COMPRESSION_TYPE, GTK_SOURCE_COMPRESSION_TYPE_NONE, construct);
  properties[PROP_FLAGS] = g_param_spec_flags ("flags", "Flags", "The saver's flags",
      LOVANE_TYPE_FILE_SAVER_FLAGS, LOVANE_FILE_SAVER_FLAGS_NONE, construct);
  g_object_class_install_properties (object_class, N_PROPERTIES, properties);
}

static void
lovane_file_saver_init (LovaneFileSaver *saver)
{
  saver->priv = static_cast<LovaneFileSaverPrivate *> (lovane_file_saver_get_instance_private (saver));
  // Gives the field a valid encoding before any property is set, so the setter's comparison never
  // meets NULL.
  saver->priv->encoding = gtk_source_encoding_get_utf8 ();
}

LovaneFileSaver *
lovane_file_saver_new (LovaneBuffer *buffer, LovaneFile *file)
{
  g_return_val_if_fail (LOVANE_IS_BUFFER (buffer), NULL);
  g_return_val_if_fail (LOVANE_IS_FILE (file), NULL);
  return LOVANE_FILE_SAVER (g_object_new (LOVANE_TYPE_FILE_SAVER, "buffer", buffer, "file", file, NULL));
}

LovaneFileSaver *
lovane_file_saver_new_with_target (LovaneBuffer *buffer, LovaneFile *file, GFile *target_location)
{
  g_return_val_if_fail (LOVANE_IS_BUFFER (buffer), NULL);
  g_return_val_if_fail (LOVANE_IS_FILE (file), NULL);
  g_return_val_if_fail (G_IS_FILE (target_location), NULL);
  return LOVANE_FILE_SAVER (g_object_new (
      LOVANE_TYPE_FILE_SAVER, "buffer", buffer, "file", file, "location", target_location, NULL));
}

// The property accepts any GtkSourceBuffer, so the type is tested before the cast; a plain
// GtkSourceBuffer gives NULL here although it can be saved.
LovaneBuffer *
lovane_file_saver_get_buffer (LovaneFileSaver *saver)
{
  g_return_val_if_fail (LOVANE_IS_FILE_SAVER (saver), NULL);
  GtkSourceBuffer *buffer = saver->priv->source_buffer;
  return buffer && LOVANE_IS_BUFFER (buffer) ? LOVANE_BUFFER (buffer) : NULL;
}

LovaneFile *
lovane_file_saver_get_file (LovaneFileSaver *saver)
{
  g_return_val_if_fail (LOVANE_IS_FILE_SAVER (saver), NULL);
  return saver->priv->file;
}

GFile *
lovane_file_saver_get_location (LovaneFileSaver *saver)
{
  g_return_val_if_fail (LOVANE_IS_FILE_SAVER (saver), NULL);
  return saver->priv->location;
}

const GtkSourceEncoding *
lovane_file_saver_get_encoding (LovaneFileSaver *saver)
{
  g_return_val_if_fail (LOVANE_IS_FILE_SAVER (saver), NULL);
  return saver->priv->encoding;
}

GtkSourceNewlineType
lovane_file_saver_get_newline_type (LovaneFileSaver *saver)
{
  g_return_val_if_fail (LOVANE_IS_FILE_SAVER (saver), GTK_SOURCE_NEWLINE_TYPE_CR_LF);
  return saver->priv->newline_type;
}

GtkSourceCompressionType
lovane_file_saver_get_compression_type (LovaneFileSaver *saver)
{
  g_return_val_if_fail (LOVANE_IS_FILE_SAVER (saver), GTK_SOURCE_COMPRESSION_TYPE_NONE);
  return saver->priv->compression_type;
}

LovaneFileSaverFlags
lovane_file_saver_get_flags (LovaneFileSaver *saver)
{
  g_return_val_if_fail (LOVANE_IS_FILE_SAVER (saver), LOVANE_FILE_SAVER_FLAGS_NONE);
  return saver->priv->flags;
}

// NULL selects UTF-8. Refused while a save is pending, because the check, the output chain and
// save_finish each read this field at different times and must agree. The other setters are locked
// for the same reason.
void
lovane_file_saver_set_encoding (LovaneFileSaver *saver, const GtkSourceEncoding *encoding)
{
  g_return_if_fail (LOVANE_IS_FILE_SAVER (saver));
  g_return_if_fail (saver->priv->task == NULL);
  if (!encoding)
    encoding = gtk_source_encoding_get_utf8 ();
  if (saver->priv->encoding != encoding)
    {
      saver->priv->encoding = encoding;
      g_object_notify_by_pspec (G_OBJECT (saver), properties[PROP_ENCODING]);
    }
}

// The input stream takes the newline type when save_async starts, while save_finish reads it again
// for the LovaneFile; a change in between would record a type that was not written.
void
lovane_file_saver_set_newline_type (LovaneFileSaver *saver, GtkSourceNewlineType newline_type)
{
  g_return_if_fail (LOVANE_IS_FILE_SAVER (saver));
  g_return_if_fail (saver->priv->task == NULL);
  if (saver->priv->newline_type != newline_type)
    {
      saver->priv->newline_type = newline_type;
      g_object_notify_by_pspec (G_OBJECT (saver), properties[PROP_NEWLINE_TYPE]);
    }
}

// Read when the output is opened and again by save_finish, so it has to hold still between them. A
// notification goes out only on a real change.
void
lovane_file_saver_set_compression_type (LovaneFileSaver *saver, GtkSourceCompressionType compression_type)
{
  g_return_if_fail (LOVANE_IS_FILE_SAVER (saver));
  g_return_if_fail (saver->priv->task == NULL);
  if (saver->priv->compression_type != compression_type)
    {
      saver->priv->compression_type = compression_type;
      g_object_notify_by_pspec (G_OBJECT (saver), properties[PROP_COMPRESSION_TYPE]);
    }
}

// The flags are consulted at several steps of a save: for invalid characters, for the modification
// time and for the backup.
void
lovane_file_saver_set_flags (LovaneFileSaver *saver, LovaneFileSaverFlags flags)
{
  g_return_if_fail (LOVANE_IS_FILE_SAVER (saver));
  g_return_if_fail (saver->priv->task == NULL);
  if (saver->priv->flags != flags)
    {
      saver->priv->flags = flags;
      g_object_notify_by_pspec (G_OBJECT (saver), properties[PROP_FLAGS]);
    }
}

// Starts a save; only one may run per saver, and the next can start once save_finish has been
// called. The precondition checks at the top return without creating a task, so in those cases the
// callback is not called.
void
lovane_file_saver_save_async (LovaneFileSaver *saver, gint io_priority, GCancellable *cancellable,
    GFileProgressCallback progress_callback, gpointer progress_callback_data,
    GDestroyNotify progress_callback_notify, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (LOVANE_IS_FILE_SAVER (saver));
  g_return_if_fail (cancellable == NULL || G_IS_CANCELLABLE (cancellable));
  g_return_if_fail (saver->priv->task == NULL);
  LovaneFileSaverPrivate *priv = saver->priv;

  GTask *task = g_task_new (saver, cancellable, callback, user_data);
  g_task_set_priority (task, io_priority);
  TaskData *data = g_new0 (TaskData, 1);
  data->progress_cb = progress_callback;
  data->progress_cb_data = progress_callback_data;
  data->progress_cb_notify = progress_callback_notify;
  g_task_set_task_data (task, data, task_data_free);
  // One reference goes along the chain of steps and is dropped at its end; this second one marks
  // the saver as busy until save_finish.
  priv->task = G_TASK (g_object_ref (task));

  // Ends with FALSE and no error, so a caller must look at the return value of save_finish and not
  // just at the GError.
  if (!priv->source_buffer || !priv->file || !priv->location)
    {
      g_task_return_boolean (task, FALSE);
      g_object_unref (task);
      return;
    }
  // Refused before anything is opened, unless the caller has set the flag to save such text
  // anyway.
  if (!(priv->flags & LOVANE_FILE_SAVER_FLAGS_IGNORE_INVALID_CHARS) && LOVANE_IS_BUFFER (priv->source_buffer)
      && _lovane_buffer_has_invalid_chars (LOVANE_BUFFER (priv->source_buffer)))
    {
      fail (task, g_error_new_literal (LOVANE_FILE_SAVER_ERROR, LOVANE_FILE_SAVER_ERROR_INVALID_CHARS,
                      _ ("The buffer contains invalid characters.")));
      return;
    }
  // A mark found in the original is dropped for an encoding outside the list: a UTF-8 file with a
  // mark saved as ISO-8859-1 gets none.
  data->bom = priv->bom && takes_byte_order_mark (priv->encoding);
  data->input_stream = _lovane_buffer_input_stream_new (GTK_TEXT_BUFFER (priv->source_buffer),
      priv->newline_type, gtk_source_buffer_get_implicit_trailing_newline (priv->source_buffer));
  check_externally_modified (task);
}

// Has to be called after each save: it brings the LovaneFile and the buffer up to date and frees
// the saver for the next one. After a failure both keep their state, but the saver is released all
// the same.
gboolean
lovane_file_saver_save_finish (LovaneFileSaver *saver, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (LOVANE_IS_FILE_SAVER (saver), FALSE);
  g_return_val_if_fail (g_task_is_valid (result, saver), FALSE);
  LovaneFileSaverPrivate *priv = saver->priv;
  gboolean ok = g_task_propagate_boolean (G_TASK (result), error);
  if (ok)
    {
      // The task data lives as long as the task, which the caller's result keeps alive here.
      TaskData *data = data_of (G_TASK (result));
      if (priv->file)
        {
          LovaneFile *file = priv->file;
          // After a save to another target, the document belongs to that target from now on.
          lovane_file_set_location (file, priv->location);
          _lovane_file_set_encoding (file, priv->encoding);
          _lovane_file_set_newline_type (file, (LovaneNewlineType) priv->newline_type);
          _lovane_file_set_compression_type (file, (LovaneCompressionType) priv->compression_type);
          // Records whether a mark was written by this save, not whether the old file had one, so
          // that the next saver starts from what is on disk.
          _lovane_file_set_bom (file, data->bom);
          _lovane_file_set_externally_modified (file, FALSE);
          _lovane_file_set_deleted (file, FALSE);
          _lovane_file_set_readonly (file, FALSE);
          // Becomes the time that the next save compares with; without the update, that save would
          // take this one for a change from outside.
          if (data->info && g_file_info_has_attribute (data->info, G_FILE_ATTRIBUTE_TIME_MODIFIED))
            _lovane_file_set_modification_time (file, _lovane_file_info_get_mtime (data->info));
        }
      if (priv->source_buffer)
        gtk_text_buffer_set_modified (GTK_TEXT_BUFFER (priv->source_buffer), FALSE);
    }
  // Compared first, so that finishing with some other task does not unlock a saver whose own save
  // is still running.
  if (G_TASK (result) == priv->task)
    g_clear_object (&priv->task);
  return ok;
}
