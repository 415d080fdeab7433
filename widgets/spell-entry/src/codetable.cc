// The iso-codes tables: language and country codes to their translated
// names.
#include <xegontal/lojiva-spell-entry.h>

#include <libintl.h>

#include "installation.h"

namespace {

// Reads two XML lists into hash tables, translating each name on the way in, and answers lookups
// by splitting a tag at its underscore. codetable_init has to run before any lookup, and names
// handed out become invalid at codetable_free. A lookup can add an entry, so it changes the shared
// tables and must not run alongside another.
GHashTable *iso_639_table = NULL;
GHashTable *iso_3166_table = NULL;

struct Parse {
  GHashTable *table;
  const char *element, *code_attribute, *domain;
};

void
start_element (GMarkupParseContext *, const gchar *element, const gchar **names, const gchar **values,
    gpointer data, GError **)
{
  // Names and values are parallel arrays ended by a NULL name, and their strings last only for
  // this callback, hence the copies.
  auto parse = static_cast<Parse *> (data);
  if (!g_str_equal (element, parse->element))
    return;
  const gchar *code = NULL, *name = NULL;
  for (int i = 0; names[i]; i++)
    if (g_str_equal (names[i], parse->code_attribute))
      code = values[i];
    else if (g_str_equal (names[i], "name"))
      name = values[i];
  // Entries lacking the code or the name are skipped. An empty name must not reach gettext, which
  // answers it with the catalogue's header. A repeated code replaces the earlier name.
  if (code && *code && name && *name)
    g_hash_table_insert (parse->table, g_strdup (code), g_strdup (g_dgettext (parse->domain, name)));
}

// The prefix whose share/ holds the tables and their translations: the
// installation's own when it has them, otherwise where iso-codes installs
// them.
gchar *
tables_prefix (void)
{
  gchar *root = lojiva_installation_directory ();
  if (root)
    {
      gchar *beside = g_build_filename (root, "share", "xml", "iso-codes", "iso_639.xml", NULL);
      gboolean found = g_file_test (beside, G_FILE_TEST_EXISTS);
      g_free (beside);
      if (found)
        return root;
      g_free (root);
    }
  return g_strdup (XEGONTAL_ISO_CODES_PREFIX);
}

void
load (Parse parse, const gchar *prefix, const char *file_name)
{
  gchar *path = g_build_filename (prefix, "share", "xml", "iso-codes", file_name, NULL);
  GError *error = NULL;
  GMappedFile *mapped = g_mapped_file_new (path, FALSE, &error);
  if (mapped)
    {
      GMarkupParser parser = {};
      parser.start_element = start_element;
      GMarkupParseContext *context
          = g_markup_parse_context_new (&parser, G_MARKUP_DEFAULT_FLAGS, &parse, NULL);
      // Ending the parse is skipped after a failure, because the error is already set and must not
      // be set twice. On success it still reports a document that stops too early.
      if (g_markup_parse_context_parse (context, g_mapped_file_get_contents (mapped),
              (gssize) g_mapped_file_get_length (mapped), &error))
        g_markup_parse_context_end_parse (context, &error);
      g_markup_parse_context_free (context);
      g_mapped_file_unref (mapped);
    }
  // A failure only warns: entries read before it stay, and codes that are missing fall back to
  // themselves in lookups.
  if (error)
    {
      g_warning ("%s: %s", path, error->message);
      g_error_free (error);
    }
  g_free (path);
}

} // namespace

void
codetable_init (void)
{
  g_return_if_fail (iso_639_table == NULL);
  g_return_if_fail (iso_3166_table == NULL);
  gchar *prefix = tables_prefix ();
  gchar *locale = g_build_filename (prefix, "share", "locale", NULL);
  // The domains must be bound before the files are loaded, since names are translated during
  // parsing.
  bindtextdomain ("iso_639", locale);
  bind_textdomain_codeset ("iso_639", "UTF-8");
  bindtextdomain ("iso_3166", locale);
  bind_textdomain_codeset ("iso_3166", "UTF-8");
  g_free (locale);
  iso_639_table = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
  iso_3166_table = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
  load ({ iso_639_table, "iso_639_entry", "iso_639_1_code", "iso_639" }, prefix, "iso_639.xml");
  load ({ iso_3166_table, "iso_3166_entry", "alpha_2_code", "iso_3166" }, prefix, "iso_3166.xml");
  g_free (prefix);
}

void
codetable_free (void)
{
  g_return_if_fail (iso_639_table != NULL);
  g_return_if_fail (iso_3166_table != NULL);
  g_clear_pointer (&iso_639_table, g_hash_table_unref);
  g_clear_pointer (&iso_3166_table, g_hash_table_unref);
}

// Entering an unknown code as its own name gives the caller a string owned by the table, which
// outlives the split parts freed after the lookup.
static const gchar *
lookup_or_enter (GHashTable *table, const gchar *code)
{
  auto name = static_cast<const gchar *> (g_hash_table_lookup (table, code));
  if (!name)
    {
      g_hash_table_insert (table, g_strdup (code), g_strdup (code));
      name = static_cast<const gchar *> (g_hash_table_lookup (table, code));
    }
  return name;
}

void
codetable_lookup (const gchar *language_code, const gchar **language_name, const gchar **country_name)
{
  g_return_if_fail (iso_639_table != NULL);
  g_return_if_fail (iso_3166_table != NULL);
  g_return_if_fail (language_code != NULL);
  // At most two parts: "pt_BR" gives "pt" and "BR", "en" leaves the second NULL, and "a_b_c" gives
  // "a" and "b_c".
  gchar **parts = g_strsplit (language_code, "_", 2);
  // An empty tag splits into no parts at all. The array is freed before the warning, which a plain
  // g_return_if_fail would not do.
  if (*parts == NULL)
    {
      g_strfreev (parts);
      g_return_if_fail_warning (G_LOG_DOMAIN, G_STRFUNC, "*parts != NULL");
      return;
    }
  if (language_name)
    *language_name = lookup_or_enter (iso_639_table, parts[0]);
  if (parts[1] && country_name)
    *country_name = lookup_or_enter (iso_3166_table, parts[1]);
  g_strfreev (parts);
}
