/* The spell-checking entry's error domain and language tables; no entry is
 * made, since that needs a display and loads every Enchant provider.  */
#include <string.h>
#include <xegontal/lojiva-spell-entry.h>

static void
quiet (const gchar *domain, GLogLevelFlags level, const gchar *message, gpointer data)
{
  (void) domain;
  (void) level;
  (void) message;
  (void) data;
}

int
main (void)
{
  /* The prefix has no iso-codes tables: each missing file is a warning. */
  g_log_set_handler ("Lojiva", G_LOG_LEVEL_WARNING, quiet, NULL);
  int ok = strcmp (g_quark_to_string (LOJIVA_SPELL_ERROR), "lojiva-spell-error-quark") == 0;
  codetable_init ();
  const gchar *language = NULL, *country = NULL;
  codetable_lookup ("pt_BR", &language, &country);
  ok = ok && language && country && lojiva_dll != NULL;
  codetable_free ();
  ok = ok && g_type_is_a (LOJIVA_TYPE_SPELL_ENTRY, GTK_TYPE_ENTRY);
  return ok ? 0 : 1;
}
