// libFuzzer harness of the XML configurator: the input is written to a file
// and read as a configuration document, then every logger the document made
// (and the root logger) logs one message at each level, so the appenders,
// layouts and filters built from its settings run.  After each input the
// configuration is reset, the loggers are dropped and the files the
// appenders wrote are removed, so inputs do not depend on each other.
//
// What a document may reach outside the process is limited here, not in the
// library:
// - every input runs with the current directory in a private temporary
//   folder (the directory changes back after it: give the fuzzer an absolute
//   -artifact_prefix, or a crashing input is written in that folder), and a
//   document is not configured at all when one of its "file" properties
//   holds a '/' (an absolute path or one that leaves the folder), so the
//   file appenders write only inside that folder;
// - the syslog appender sends datagrams and the document-database appender
//   connects to a server: a document naming either type is not configured.
// Both checks read the document the way the configurator does (same parser,
// same options, attributes through xmlGetProp), so entities or attribute
// defaults of a DTD cannot hide such a setting from them.
//
// A warning or a critical of GLib ends the run like a sanitizer report: the
// configurator is to refuse a bad setting with its own diagnostics.  Run it
// with -close_fd_mask=3 to keep those diagnostics and the console appenders'
// output out of the fuzzer's log.
#include <xehurst/xeltor.h>

#include <glib/gstdio.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

char *folder;
char *document;
int start_directory = -1;

void
remove_files ()
{
  GDir *dir = g_dir_open (folder, 0, nullptr);
  if (!dir)
    return;
  for (const char *n = g_dir_read_name (dir); n; n = g_dir_read_name (dir))
    {
      char *path = g_build_filename (folder, n, nullptr);
      g_remove (path);
      g_free (path);
    }
  g_dir_close (dir);
}

void
remove_folder ()
{
  remove_files ();
  g_rmdir (folder);
}

void
ignore_xml_error (void *, const char *, ...)
{
}

// Appender types that would leave the process.
bool
refused_type (const char *name)
{
  static const char *const refused[] = { "XeltorSyslogAppender", "XeltorCouchdbAppender" };
  GType type = g_type_from_name (name);
  if (!type)
    return false;
  for (const char *r : refused)
    {
      GType t = g_type_from_name (r);
      if (t && g_type_is_a (type, t))
        return true;
    }
  return false;
}

bool
has_char (xmlNodePtr node, const char *attribute, char c)
{
  xmlChar *value = xmlGetProp (node, BAD_CAST attribute);
  bool found = value && strchr (reinterpret_cast<char *> (value), c);
  xmlFree (value);
  return found;
}

bool
is_named (xmlNodePtr node, const char *name)
{
  xmlChar *value = xmlGetProp (node, BAD_CAST "name");
  bool same = value && strcmp (reinterpret_cast<char *> (value), name) == 0;
  xmlFree (value);
  return same;
}

// Whether the elements from NODE on (and below them) keep to the folder and
// to the process.
bool
acceptable (xmlNodePtr node)
{
  for (; node; node = node->next)
    {
      if (node->type != XML_ELEMENT_NODE)
        continue;
      xmlChar *type = xmlGetProp (node, BAD_CAST "type");
      bool refused = type && refused_type (reinterpret_cast<char *> (type));
      xmlFree (type);
      if (refused)
        return false;
      if (strcmp (reinterpret_cast<const char *> (node->name), "property") == 0 && is_named (node, "file")
          && has_char (node, "value", '/'))
        return false;
      if (!acceptable (node->children))
        return false;
    }
  return true;
}

bool
acceptable_document (const char *path)
{
  // The configurator's parser options.
  xmlSetGenericErrorFunc (nullptr, ignore_xml_error);
  xmlDocPtr doc = xmlReadFile (path, nullptr, XML_PARSE_NOBLANKS | XML_PARSE_NONET);
  xmlSetGenericErrorFunc (nullptr, nullptr);
  if (!doc)
    return true; // the configurator refuses it too
  bool ok = acceptable (xmlDocGetRootElement (doc));
  xmlFreeDoc (doc);
  return ok;
}

// GLib's own abort on a fatal message is a breakpoint trap, which the
// fuzzer does not catch: abort here so that it reports the input.
void
abort_on_warning (const char *domain, GLogLevelFlags level, const char *message, gpointer data)
{
  g_log_default_handler (domain, level, message, data);
  if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))
    abort ();
}

void
log_at_each_level (XeltorLogger *logger)
{
  xeltor_logger_trace (logger, "trace %d <&\"]]>", 1);
  xeltor_logger_debug (logger, "debug %s", "text\twith\ncontrols");
  xeltor_logger_info (logger, "info");
  xeltor_logger_warn (logger, "warn %u", 3u);
  xeltor_logger_error (logger, "%s", "");
  xeltor_logger_fatal (logger, "fatal %c", 'x');
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  g_unsetenv ("XELTOR_DEBUG");
  g_unsetenv ("XELTOR_PARSE_DTDVALID");
  g_unsetenv ("USERPROFILE");
  folder = g_dir_make_tmp ("xeltor-config-fuzz-XXXXXX", nullptr);
  start_directory = open (".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (!folder || start_directory < 0)
    abort ();
  atexit (remove_folder);
  document = g_build_filename (folder, "configuration.xml", nullptr);
  g_log_set_default_handler (abort_on_warning, nullptr);
  // Loads the modules.
  xeltor_log_manager_get_logger_repository ();
  xeltor_thread_set_name ("fuzz");
  xeltor_ndc_push ("outer");
  xeltor_ndc_push ("inner");
  xeltor_mdc_put ("user", "<%s>", "name");
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (!g_file_set_contents (
          document, reinterpret_cast<const char *> (data), static_cast<gssize> (size), nullptr)
      || chdir (folder) != 0)
    return 0;
  if (acceptable_document (document))
    {
      GError *error = nullptr;
      if (xeltor_dom_configurator_configure (document, &error))
        {
          // The hierarchy's array is rebuilt by the next call: keep the
          // loggers while they log.
          GPtrArray *loggers = g_ptr_array_new_with_free_func (g_object_unref);
          g_ptr_array_add (loggers, g_object_ref (xeltor_logger_get_root_logger ()));
          const GPtrArray *current = xeltor_log_manager_get_current_loggers ();
          for (guint i = 0; current && i < current->len && i < 16; i++)
            g_ptr_array_add (loggers, g_object_ref (current->pdata[i]));
          for (guint i = 0; i < loggers->len; i++)
            log_at_each_level (XELTOR_LOGGER (loggers->pdata[i]));
          g_ptr_array_unref (loggers);
        }
      g_clear_error (&error);
    }
  xeltor_log_manager_reset_configuration ();
  xeltor_hierarchy_clear (xeltor_log_manager_get_logger_repository ());
  xeltor_set_internal_debugging (FALSE);
  remove_files ();
  if (fchdir (start_directory) != 0)
    abort ();
  return 0;
}
