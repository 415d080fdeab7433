// libFuzzer harness of the readers of the files a connection is set up from.
// The first byte of the input picks the reader, the rest is the file:
//   0  a configuration: read from the user's configuration folder by name,
//      from its path and from memory; every setting is read back, the
//      configuration copied, saved and the saved file read again (it must
//      read: a configuration the library wrote is one it can read);
//   1  a key configuration: read as the file of a configuration of a
//      context, every group and every key of the file asked for its value
//      and comment, the text written out, loaded into a new configuration
//      of the context that is changed and stored, and the context listed;
//   2  the authentication types file of a share directory, read as a
//      connection reads it, then its types listed and looked up.
//
// Everything runs inside a private temporary folder: HOME points there, the
// current directory is there while an input is read, and a configuration
// whose "Logfile" holds a '/' (an absolute path or one that leaves the
// folder) is not read, since the reader makes that file's folder and opens
// the file for appending.  The check reads the file with the reader's own
// key-file options.
//
// Any critical, and a warning of GLib's own domains, ends the run like a
// sanitizer report: criticals are for calls made wrongly, and no file is to
// lead the readers to one.  The readers' own warnings about a bad file are
// their answer to it and are dropped.
#include <xevostra/lostrave.h>
#include <xevostra/lostrave_config.h>
#include <xevostra/lostrave_connection.h>
#include <xevostra/lostrave_key_config.h>

#include "lostrave_private.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <libgda/libgda.h>
#include <sanitizer/lsan_interface.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
char *folder;
std::string user_dir; // HOME/.lostrave2/conf.d
std::string context_dir;
std::string share_dir;
int start_directory = -1;

bool
is_glib_domain (const char *domain)
{
  return domain != nullptr
         && (g_str_equal (domain, "GLib") || g_str_equal (domain, "GLib-GObject")
             || g_str_equal (domain, "GLib-GIO") || g_str_equal (domain, "GModule"));
}

// The key-file reader of GLib 2.74 sets its own error twice for a value
// with a bad escape followed by an escape at the end of the line, and
// warns about itself; the first error stands, and the caller sees it.
bool
is_key_file_double_error (const char *message)
{
  return message != nullptr && strstr (message, "GError set over the top of a previous GError") != nullptr
         && strstr (message, "The overwriting error message was: Key file contains") != nullptr;
}

// GLib's own abort on a fatal message is a breakpoint trap, which the
// fuzzer does not catch: abort here so that it reports the input.
GLogWriterOutput
writer (GLogLevelFlags level, const GLogField *fields, gsize n, gpointer)
{
  const char *domain = nullptr;
  const char *message = nullptr;
  for (gsize i = 0; i < n; i++)
    if (g_str_equal (fields[i].key, "GLIB_DOMAIN"))
      domain = static_cast<const char *> (fields[i].value);
    else if (g_str_equal (fields[i].key, "MESSAGE"))
      message = static_cast<const char *> (fields[i].value);
  bool fault
      = (level & (G_LOG_FLAG_FATAL | G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL))
        || ((level & G_LOG_LEVEL_WARNING) && is_glib_domain (domain) && !is_key_file_double_error (message));
  if (fault)
    {
      g_log_writer_default (level, fields, n, nullptr);
      abort ();
    }
  return G_LOG_WRITER_HANDLED;
}

void
remove_tree (const char *path, bool keep_top)
{
  if (g_file_test (path, G_FILE_TEST_IS_DIR) && !g_file_test (path, G_FILE_TEST_IS_SYMLINK))
    {
      GDir *dir = g_dir_open (path, 0, nullptr);
      for (const char *n = dir ? g_dir_read_name (dir) : nullptr; n; n = g_dir_read_name (dir))
        {
          char *child = g_build_filename (path, n, nullptr);
          remove_tree (child, false);
          g_free (child);
        }
      if (dir)
        g_dir_close (dir);
      if (!keep_top)
        g_rmdir (path);
    }
  else
    g_remove (path);
}

void
remove_folder ()
{
  remove_tree (folder, false);
}

void
write_file (const std::string &path, const char *data, size_t size)
{
  if (!g_file_set_contents (path.c_str (), data, static_cast<gssize> (size), nullptr))
    abort ();
}

// Whether the log file the configuration names stays in the folder.
bool
acceptable_config (const char *text)
{
  GKeyFile *kf = g_key_file_new ();
  bool ok = true;
  if (g_key_file_load_from_data (kf, text, strlen (text), G_KEY_FILE_KEEP_COMMENTS, nullptr))
    {
      gchar *log = g_key_file_get_string (kf, "LostraveDatabase", "Logfile", nullptr);
      ok = log == nullptr || strchr (log, '/') == nullptr;
      g_free (log);
    }
  g_key_file_free (kf);
  return ok;
}

void
read_settings (LostraveConfig *config)
{
  lostrave_config_get_database_name (config);
  lostrave_config_get_database_type (config);
  lostrave_config_get_database_username (config);
  lostrave_config_get_database_password (config);
  lostrave_config_get_database_host (config);
  lostrave_config_get_database_port (config);
  lostrave_config_get_blobdir (config);
  lostrave_config_get_logfile (config);
  lostrave_config_get_loglevel (config);
  lostrave_config_get_table_create (config);
  lostrave_config_get_table_update (config);
  lostrave_config_get_testunit (config);
  lostrave_config_get_lostrave_username (config);
  lostrave_config_get_lostrave_password (config);
  lostrave_config_get_authtype (config);
  lostrave_config_get_pamfile (config);
}

void
read_configuration (const char *text, size_t size)
{
  if (!acceptable_config (text))
    return;
  write_file (user_dir + "/input.conf", text, size);
  LostraveConfig *config = lostrave_config_new ();
  GError *error = nullptr;
  lostrave_config_read_file (config, "input.conf", TRUE, &error);
  g_clear_error (&error);
  read_settings (config);
  lostrave_config_read_file_at_path (config, (user_dir + "/input.conf").c_str (), &error);
  g_clear_error (&error);
  LostraveConfig *from_data = lostrave_config_new ();
  lostrave_config_read_data (from_data, text, &error);
  g_clear_error (&error);
  read_settings (from_data);
  g_object_unref (from_data);
  g_strfreev (lostrave_config_list_files (TRUE));

  LostraveConfig *copy = lostrave_config_copy (config);
  read_settings (copy);
  std::string saved = std::string (folder) + "/saved.conf";
  if (lostrave_config_save_file_at_path (copy, saved.c_str (), &error))
    {
      LostraveConfig *again = lostrave_config_new ();
      if (!lostrave_config_read_file_at_path (again, saved.c_str (), &error))
        {
          fprintf (stderr, "a saved configuration does not read: %s\n", error->message);
          abort ();
        }
      g_object_unref (again);
    }
  g_clear_error (&error);
  if (lostrave_config_save_file (config, "saved.conf", TRUE, &error))
    g_strfreev (lostrave_config_list_files (TRUE));
  g_clear_error (&error);
  g_object_unref (copy);
  g_object_unref (config);
}

void
ask_every_key (LostraveKeyConfig *config, const char *text)
{
  gint n = 0;
  gchar **groups = lostrave_key_config_list_groups (config, &n);
  for (gint i = 0; groups != nullptr && i < n; i++)
    lostrave_key_config_group_exists (config, groups[i]);
  g_strfreev (groups);
  // The keys, as the application that wrote the file knows them.
  GKeyFile *kf = g_key_file_new ();
  if (g_key_file_load_from_data (kf, text, strlen (text), G_KEY_FILE_KEEP_COMMENTS, nullptr))
    {
      gchar **names = g_key_file_get_groups (kf, nullptr);
      for (gchar **g = names; *g != nullptr; g++)
        {
          gchar **keys = g_key_file_get_keys (kf, *g, nullptr, nullptr);
          for (gchar **k = keys; k != nullptr && *k != nullptr; k++)
            {
              g_free (lostrave_key_config_get_value (config, *g, *k));
              g_free (lostrave_key_config_get_comment (config, *g, *k));
            }
          g_strfreev (keys);
        }
      g_strfreev (names);
    }
  g_key_file_free (kf);
}

void
read_key_configuration (const char *text, size_t size)
{
  GError *error = nullptr;
  LostraveKeyConfigFileContext *context = lostrave_key_config_file_context_new (context_dir.c_str (), &error);
  if (context == nullptr)
    abort ();
  write_file (context_dir + "/input.mcfg", text, size);
  LostraveKeyConfigFile *file = lostrave_key_config_file_new (context, "input.mcfg", &error);
  if (file == nullptr)
    abort ();
  LostraveKeyConfig *config = LOSTRAVE_KEY_CONFIG (file);
  ask_every_key (config, text);
  gchar *written = lostrave_key_config_to_data (config);

  LostraveKeyConfigFile *fresh = lostrave_key_config_file_new (context, "fresh", &error);
  if (fresh == nullptr)
    abort ();
  LostraveKeyConfig *other = LOSTRAVE_KEY_CONFIG (fresh);
  if (lostrave_key_config_load_from_data (other, written != nullptr ? written : text))
    {
      ask_every_key (other, written != nullptr ? written : text);
      gint n = 0;
      gchar **groups = lostrave_key_config_list_groups (other, &n);
      if (groups != nullptr && n > 0)
        {
          lostrave_key_config_set_value (other, groups[0], "added", "value\nwith a break");
          lostrave_key_config_set_comment (other, groups[0], "added", "a comment");
          if (n > 1)
            lostrave_key_config_delete_group (other, groups[n - 1]);
        }
      g_strfreev (groups);
      lostrave_key_config_store (other);
    }
  g_free (written);
  g_strfreev (lostrave_key_config_context_list_key_config (LOSTRAVE_KEY_CONFIG_CONTEXT (context), nullptr));
  g_object_unref (fresh);
  g_object_unref (file);
  g_object_unref (context);
  g_clear_error (&error);
}

void
read_auth_types (const char *text, size_t size)
{
  write_file (share_dir + "/lostrave_auth_types.xml", text, size);
  LostraveConnection *lorq = lostrave_connection_new ();
  lorq->priv->config = lostrave_config_new ();
  g_object_set (lorq->priv->config, "sharedir", share_dir.c_str (), nullptr);
  GError *error = nullptr;
  if (lostrave_core_connection_initialize_auth_types (lorq, &error))
    {
      guint n = 0;
      gchar **names = lostrave_connection_list_auth_types (lorq, &n);
      for (guint i = 0; i < n; i++)
        {
          gint id = lostrave_core_auth_type_id_from_name (lorq, names[i]);
          lostrave_core_connection_auth_type_by_id (lorq, id);
          lostrave_core_connection_auth_type_by_name (lorq, names[i]);
        }
      g_free (names);
    }
  g_clear_error (&error);
  g_object_unref (lorq);
}
// The database library's start-up parses its DTDs and drops some of the
// names it made of them; it runs once per process, before the library's
// own start-up (which calls it again, to no effect).
void
start_library ()
{
  __lsan_disable ();
  gda_init ();
  __lsan_enable ();
  lostrave_init ();
}
} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  g_log_set_writer_func (writer, nullptr, nullptr);
  folder = g_dir_make_tmp ("xevostra-config-fuzz-XXXXXX", nullptr);
  start_directory = open (".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder == nullptr || start_directory < 0)
    abort ();
  atexit (remove_folder);
  // Set before anything asks GLib for the home folder, which it keeps.
  g_setenv ("HOME", folder, TRUE);
  for (const char *v :
      { "LOSTRAVE_ENV_GLOBAL_CONFDIR", "LOSTRAVE_ENV_GLOBAL_SHAREDIR", "LOSTRAVE_ENV_GLOBAL_SCHEMA" })
    g_unsetenv (v);
  start_library ();
  if (g_strcmp0 (g_get_home_dir (), folder) != 0)
    abort ();
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  // The readers take text: a file ends at its first NUL for them all.
  std::string text (reinterpret_cast<const char *> (data) + 1, size - 1);
  text.resize (strlen (text.c_str ()));
  user_dir = std::string (folder) + "/.lostrave2/conf.d";
  context_dir = std::string (folder) + "/context";
  share_dir = std::string (folder) + "/share";
  for (const std::string &d : { user_dir, context_dir, share_dir })
    if (g_mkdir_with_parents (d.c_str (), 0700) != 0)
      abort ();
  if (chdir (folder) != 0)
    abort ();
  switch (data[0] % 3)
    {
    case 0:
      read_configuration (text.c_str (), text.size ());
      break;
    case 1:
      read_key_configuration (text.c_str (), text.size ());
      break;
    default:
      read_auth_types (text.c_str (), text.size ());
      break;
    }
  if (fchdir (start_directory) != 0)
    abort ();
  remove_tree (folder, true);
  return 0;
}
