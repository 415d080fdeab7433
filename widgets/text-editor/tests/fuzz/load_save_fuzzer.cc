// libFuzzer harness of loading a file and saving it back untouched.
//
// The input is a file's contents.  It is loaded into a buffer as a new
// document is (the implicit trailing newline on), then, when the load
// succeeded, saved with what the load recorded.  The load either fails
// with an error that says why, leaving the file as it was, or the save
// succeeds and gives back the very bytes the file held.  The one change a
// save makes on purpose is that it writes every line terminator the way
// the first one was written: for a text whose terminators differ, only the
// success of the save is checked.
// A critical warning is fatal.
#include "lovane-private.h"

#include <glib/gstdio.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

std::string directory;
std::string path;

struct Outcome {
  bool done = false;
  bool ok = false;
  GError *error = nullptr;
};

void
loaded_cb (GObject *source, GAsyncResult *result, gpointer data)
{
  Outcome *o = static_cast<Outcome *> (data);
  o->ok = lovane_file_loader_load_finish (LOVANE_FILE_LOADER (source), result, &o->error);
  o->done = true;
}

void
saved_cb (GObject *source, GAsyncResult *result, gpointer data)
{
  Outcome *o = static_cast<Outcome *> (data);
  o->ok = lovane_file_saver_save_finish (LOVANE_FILE_SAVER (source), result, &o->error);
  o->done = true;
}

void
wait_for (const Outcome &o)
{
  while (!o.done)
    g_main_context_iteration (NULL, TRUE);
}

std::string
read_file ()
{
  gchar *contents = NULL;
  gsize length = 0;
  if (!g_file_get_contents (path.c_str (), &contents, &length, NULL))
    __builtin_trap ();
  std::string bytes (contents, length);
  g_free (contents);
  return bytes;
}

// Whether every line terminator of the UTF-8 text is the one a save
// writes for NEWLINE.
bool
terminators_are_all (const std::string &text, LovaneNewlineType newline)
{
  for (size_t i = 0; i < text.size (); i++)
    {
      LovaneNewlineType found;
      if (text[i] == '\n')
        found = LOVANE_NEWLINE_TYPE_LF;
      else if (text[i] == '\r' && i + 1 < text.size () && text[i + 1] == '\n')
        {
          found = LOVANE_NEWLINE_TYPE_CR_LF;
          i++;
        }
      else if (text[i] == '\r')
        found = LOVANE_NEWLINE_TYPE_CR;
      else
        continue;
      if (found != newline)
        return false;
    }
  return true;
}

// The text the file holds as the load read it: the bytes after the mark,
// decoded from the encoding it recorded.
bool
decoded_text (const std::string &bytes, LovaneFile *file, std::string *text)
{
  const char *charset = gtk_source_encoding_get_charset (lovane_file_get_encoding (file));
  size_t mark = 0;
  if (_lovane_file_get_bom (file))
    mark = g_ascii_strcasecmp (charset, "UTF-8") == 0 ? 3 : 2;
  if (mark > bytes.size ())
    return false;
  gsize written = 0;
  gchar *converted
      = g_convert (bytes.data () + mark, bytes.size () - mark, "UTF-8", charset, NULL, &written, NULL);
  if (!converted)
    return false;
  text->assign (converted, written);
  g_free (converted);
  return true;
}

void
set_up ()
{
  gchar *dir = g_dir_make_tmp ("xebrant-fuzz-XXXXXX", NULL);
  directory = dir;
  g_free (dir);
  path = directory + "/document.txt";
  std::string home = directory + "/home";
  g_mkdir_with_parents (home.c_str (), 0700);
  g_setenv ("HOME", home.c_str (), TRUE);
  g_setenv ("XDG_DATA_HOME", (home + "/.local/share").c_str (), TRUE);
  g_setenv ("XDG_CONFIG_HOME", (home + "/.config").c_str (), TRUE);
  g_setenv ("XDG_CACHE_HOME", (home + "/.cache").c_str (), TRUE);
  g_setenv ("GIO_USE_VFS", "local", TRUE);
  g_setenv ("GSETTINGS_BACKEND", "memory", TRUE);
  for (const char *domain : { "GLib", "GLib-GObject", "GLib-GIO", "Gtk", "GtkSourceView", "Lovane" })
    g_log_set_fatal_mask (domain, (GLogLevelFlags) (G_LOG_LEVEL_CRITICAL | G_LOG_FLAG_RECURSION));
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  static bool ready = false;
  if (!ready)
    {
      set_up ();
      ready = true;
    }
  const std::string bytes (reinterpret_cast<const char *> (data), size);
  if (!g_file_set_contents (path.c_str (), bytes.data (), (gssize) bytes.size (), NULL))
    __builtin_trap ();

  LovaneBuffer *buffer = lovane_buffer_new ();
  gtk_source_buffer_set_implicit_trailing_newline (GTK_SOURCE_BUFFER (buffer), TRUE);
  LovaneFile *file = lovane_buffer_get_file (buffer);
  GFile *location = g_file_new_for_path (path.c_str ());
  lovane_file_set_location (file, location);
  g_object_unref (location);

  LovaneFileLoader *loader = lovane_file_loader_new (buffer, file);
  Outcome load;
  lovane_file_loader_load_async (loader, G_PRIORITY_DEFAULT, NULL, NULL, NULL, NULL, loaded_cb, &load);
  wait_for (load);
  g_object_unref (loader);
  if (!load.ok)
    {
      // A refusal says why and leaves the file alone.
      if (!load.error || !load.error->message || !load.error->message[0] || read_file () != bytes)
        __builtin_trap ();
      g_error_free (load.error);
      g_object_unref (buffer);
      return 0;
    }
  if (load.error || !lovane_file_get_encoding (file))
    __builtin_trap ();

  std::string text;
  if (!decoded_text (bytes, file, &text))
    __builtin_trap ();
  const bool uniform = terminators_are_all (text, lovane_file_get_newline_type (file));

  LovaneFileSaver *saver = lovane_file_saver_new (buffer, file);
  Outcome save;
  lovane_file_saver_save_async (saver, G_PRIORITY_DEFAULT, NULL, NULL, NULL, NULL, saved_cb, &save);
  wait_for (save);
  g_object_unref (saver);
  if (!save.ok)
    __builtin_trap ();
  if (uniform && read_file () != bytes)
    __builtin_trap ();
  g_object_unref (buffer);
  return 0;
}
